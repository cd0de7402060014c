// The trend's property sheet: its binding table follows the model (whole
// or real Y values, the curves it draws); the General page filters and
// converts what is typed; OK checks the signals, the name and the curves
// in the order the pages show them and brings the failing page to the
// front; curves the model does not draw take nothing; the Y-range
// registers have their own page only on models without object dynamics;
// the graphic block view opens the sheet on a double-click.
#include "docmodel/DDataField.h"
#include "docmodel/EditionTexts.h"
#include "encoders/TOGrTrend.h"
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DLogger.h"
#include "project/DProject.h"
#include "screenobjects/DGrTrend.h"
#include "terminals/EncoderFactory.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/BindingRows.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/GraphViewUser.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CViewGraph.h"
#include "ui/sheets/CDiaOffsetGainCalc.h"
#include "ui/sheets/DiaDynamics.h"
#include "ui/sheets/DiaGrTrend.h"
#include "ui/sheets/ObjectSheet.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What the model offers of the trend.
struct TrendSheetOptions {
    // Curves from this index on are disabled on the Curves page and get no rows in the binding
    // table.
    int curves = 2;
    // Chooses between the whole-number and the real edits for the Y limits and scale marks.
    bool integer = true;
    bool gridColor = false;
    bool registers = true;
};
// Global because the factory builds the encoder from a terminal alone. The encoder reads it at
// every call, so a change also reaches an encoder that already exists.
TrendSheetOptions g_trendSheetOptions;

// A trend encoder whose answers come from the options or are fixed to yes. Tests can then vary one
// capability while all the other controls stay available.
struct TrendSheetEncoder : TOGrTrend {
    using TOGrTrend::TOGrTrend;
    // Reports success without touching the message, so nothing is really transferred.
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    int GetChannelCount() override { return g_trendSheetOptions.curves; }
    // The form number also tells the sheet how Y values are edited: 1 goes with whole numbers, 0
    // with real ones.
    int GetOffsetGainCalcForm() override { return g_trendSheetOptions.integer ? 1 : 0; }
    int IsGridColorSupported() override { return g_trendSheetOptions.gridColor; }
    int IsYMaxValueIOSupported() override { return g_trendSheetOptions.registers; }
    int IsYMinValueIOSupported() override { return g_trendSheetOptions.registers; }
    int IsEraseTrendDataIOSupported() override { return 1; }
    int IsSampleFullIOSupported() override { return 1; }
    int IsSampleFullLimitSupported() override { return 1; }
    int IsEnableIOSupported() override { return 1; }
    int IsNameSupported() override { return 1; }
    int IsFrameSupported() override { return 1; }
    int IsGridSupported() override { return 1; }
    int IsGainSupported() override { return 1; }
    int IsOffsetSupported() override { return 1; }
    int IsPlotColorSupported() override { return 1; }
    int IsScaleColorSupported() override { return 1; }
    int IsBgColorSupported() override { return 1; }
};

class TrendSheetTerminal : public GraphicTerminal {
public:
    TrendSheetTerminal()
    {
        // The factory has to be known under this name before a trend's encoder is made, because
        // SetEncoderClass below refers to it by name only. Each new terminal registers the same
        // factory again.
        RegisterEncoderFactory("TrendSheetEncoder", [](Terminal* t) -> TObject* { return new TrendSheetEncoder(t); });
        SetEncoderClass(ENC_GrTrend, "TrendSheetEncoder");
    }
};

} // namespace

// Runs the program with a project on the test terminal and edits trends in its block 1. A test
// sets options, adds a trend, and passes Edit the steps to perform while the sheet is open.
class TrendSheetTest : public ::testing::Test {
protected:
    // Set in the constructor so that the profile key is in place before SetUp starts the program.
    TrendSheetTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // Both option sets are global and outlive a test, so each test starts again from the
        // defaults.
        g_trendSheetOptions = {};
        GraphicTerminal::options = {};
        // Both ids get the test terminal under their registered class names. This comes before the
        // program starts, so the terminals created from then on are of this class.
        for (int id : {int(TestProjectEnvironment::kTerminalId), 9})
            TerminalRegistry::RegisterModelClass(
                TerminalRegistry::GetClassNameById(id),
                []() -> std::unique_ptr<Terminal> { return std::make_unique<TrendSheetTerminal>(); });
        ASSERT_TRUE(run_.Start());
        NewProject();
    }
    // Runs the pending deletions while the program, environment and clock members still exist.
    void TearDown() override { FlushDeferredDeletes(); }
    // A project on the terminal as the options now say.
    void NewProject()
    {
        // Has to be set before the project is created, since it tells which view the new document
        // opens with.
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        // doc_ and block_ point into the newest project and are not owned. After another
        // NewProject(), a trend from the earlier one must not be used; add a new one.
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        block_ = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(1, 1);
        ASSERT_NE(block_, nullptr);
    }
    DGrTrend* AddTrend(const char* name = "")
    {
        auto* trend = new DGrTrend(10, 10);
        // From the corner at 10,10 the trend reaches 130,90. The double-click test relies on this
        // when it clicks at 40,40.
        trend->SetWidth(120);
        trend->SetHeight(80);
        trend->m_Name.SetText(name);
        // The trend now belongs to the block's list; tests keep the bare pointer and do not delete
        // it.
        block_->AddTail(trend);
        trend->ComputeSize();
        return trend;
    }
    // Opens the trend's sheet through its object; the steps run with
    // every page shown once and the first in front.
    int Edit(DGrTrend* trend, const std::function<void(DiaGrTrend&)>& steps, int answer = IDOK, bool showAll = true)
    {
        // Must exist before EditProperties, which opens the sheet and returns only once it has
        // closed.
        ScriptedDialogs dialogs;
        // The sheet is expected under id 0, so the cast below is what proves that it is the
        // trend's sheet.
        dialogs.Expect(0, answer, [&](CDialog& d) {
            auto* sheet = dynamic_cast<DiaGrTrend*>(&d);
            ASSERT_NE(sheet, nullptr);
            // Goes from the last page down to page 0, so each page has been shown and General ends
            // up in front. With showAll false, pages not yet shown stay that way, which one test
            // needs.
            if (showAll)
                for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
                    sheet->SetActivePage(i);
            steps(*sheet);
        });
        const int ok = trend->EditProperties(0);
        // Catches a sheet that never opened, in which case the steps did not run and their checks
        // would be missed. A dialog opened from inside the steps needs its own ScriptedDialogs.
        EXPECT_EQ(dialogs.Shown().size(), 1u);
        return ok;
    }
    static bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != 0; }
    // Not hidden (the sheet itself need not be on screen).
    static bool Shown(CWnd* page, int id) { return !FindControl(page, id)->isHidden(); }
    // The control the page's window gives the keys to.
    static bool Focused(CWnd* page, int id)
    {
        // Asks the window for its focus widget instead of asking the control for hasFocus(), which
        // would also need the window to be active.
        QWidget* control = FindControl(page, id);
        return control && control->window()->focusWidget() == control;
    }
    static bool Checked(CWnd* page, int id) { return page->GetDlgItem(id)->SendMessage(BM_GETCHECK) == BST_CHECKED; }
    static std::string Text(CWnd* page, int id) { return page->GetDlgItem(id)->GetWindowText().c_str(); }
    // Keys typed into an edit, as the user types them.
    static void Keys(CWnd* page, int id, const char* keys)
    {
        auto* edit = qobject_cast<QLineEdit*>(FindControl(page, id));
        ASSERT_NE(edit, nullptr);
        // With everything selected, the first accepted key replaces the old text. The keys arrive
        // one by one, so the edit's filter sees each of them, which setting the text directly
        // would bypass.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }

    // The clock and the environment are declared before run_, so they exist before the program run
    // and outlive it.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    CZPWinDoc* doc_ = nullptr;
    DBlock* block_ = nullptr;
};

// The table has 17 rows for the trend itself and three for each drawn curve: gain, offset and plot
// colour. That gives 17 + 2 * 3 = 23 rows for two curves, 20 for one and 35 for six.
TEST_F(TrendSheetTest, TheBindingTableFollowsTheModelsScaleAndCurves)
{
    using G = DiaGrTrendGeneral;
    // Whole-number limits on a model that draws two curves: the table row
    // by row.
    const std::vector<std::string> integerTwo = {"MaxValue 0 692 154 5",
                                                 "MinValue 0 691 153 5",
                                                 "ScaleDiv 0 528 157 6",
                                                 "ScaleTic 0 690 158 6",
                                                 "TimeScaleDiv 0 237 164 1",
                                                 "TimeScaleTic 0 238 165 1",
                                                 "XSampleCount 0 235 162 6",
                                                 "XSampleInt 0 234 161 1",
                                                 "XTimeRange 0 236 163 1",
                                                 "YScale 0 408 404 3",
                                                 "Name 0 328 313 1",
                                                 "GridColor 0 571 0 9",
                                                 "BgColor 0 570 0 9",
                                                 "Grid 0 588 0 3",
                                                 "ScaleColor 0 572 0 9",
                                                 "Frame 0 409 196 3",
                                                 "SampleFullLimit 0 239 166 6",
                                                 "Gain 1 235 164 8",
                                                 "Offset 1 234 163 8",
                                                 "PlotColor 1 880 0 9",
                                                 "Gain 1 237 166 8",
                                                 "Offset 1 236 165 8",
                                                 "PlotColor 1 1468 0 9"};
    struct Case {
        int curves;
        bool integer;
        size_t rows;
    };
    for (const Case& c : {Case{2, true, 23}, Case{1, true, 20}, Case{6, false, 35}}) {
        SCOPED_TRACE(std::to_string(c.curves) + (c.integer ? " integer" : " real"));
        // No new project is needed: the encoder reads these options live, and each pass adds its
        // own trend.
        g_trendSheetOptions.curves = c.curves;
        g_trendSheetOptions.integer = c.integer;
        DGrTrend* trend = AddTrend();
        std::vector<std::string> rows;
        Edit(
            trend,
            [&](DiaGrTrend& sheet) {
                // The rows have to be collected while the sheet is open. GetBinding returns zero
                // past the last row, which ends the loop.
                DiaCtrlBinding b;
                for (int i = 0; sheet.GetBinding(i, b); ++i)
                    rows.push_back(BindingRow(sheet, b));
                // The General page has two sets of edits for the same four values, and exactly one
                // set may be visible. The next loop checks that the other is hidden.
                for (int id : {G::IDC_INT_MIN, G::IDC_INT_MAX, G::IDC_INT_DIV, G::IDC_INT_TIC})
                    EXPECT_EQ(Shown(sheet.general, id), c.integer) << id;
                for (int id : {G::IDC_MIN, G::IDC_MAX, G::IDC_DIV, G::IDC_TIC})
                    EXPECT_EQ(Shown(sheet.general, id), !c.integer) << id;
            },
            IDCANCEL);
        EXPECT_EQ(rows.size(), c.rows);
        if (c.curves == 2)
            EXPECT_EQ(rows, integerTwo);
        // Real limits change only the first four rows, which then name other controls and another
        // value kind. The size check keeps a short table from being indexed past its end.
        if (!c.integer && rows.size() >= 4) {
            EXPECT_EQ(rows[0], "MaxValue 0 225 154 8");
            EXPECT_EQ(rows[1], "MinValue 0 224 153 8");
            EXPECT_EQ(rows[2], "ScaleDiv 0 228 157 7");
            EXPECT_EQ(rows[3], "ScaleTic 0 229 158 7");
            // The last row is the sixth curve's plot colour, so the per-curve rows run to the end
            // of the model's curves.
            EXPECT_EQ(rows.back(), "PlotColor 1 884 0 9");
        }
    }
}

// Each edit filters in its own way while keys arrive, and OK stores the filtered text. The stored
// scale and frame choices must show as checked buttons first.
TEST_F(TrendSheetTest, TheGeneralPageFiltersConvertsAndShowsTheStoredChoices)
{
    using G = DiaGrTrendGeneral;
    DGrTrend* trend = AddTrend("OLD");
    trend->m_YScale.SetValue(DGrTrend::ScaleBoth);
    trend->m_Frame.SetValue(2);
    // Differs from the -15 expected later, so the final check proves that OK wrote the value.
    trend->m_MinValue.SetValue(-5);
    EXPECT_EQ(Edit(trend,
                   [&](DiaGrTrend& sheet) {
                       sheet.SetActivePage(0);
                       EXPECT_TRUE(Checked(sheet.general, G::IDC_YSCALE_BOTH)) << "Left+Right";
                       EXPECT_TRUE(Checked(sheet.general, G::IDC_FRAME_SUNKEN));
                       // The point is dropped and the remaining keys close up, so -1.5 becomes -15
                       // and not -1.
                       Keys(sheet.general, G::IDC_INT_MIN, "-1.5");
                       EXPECT_EQ(Text(sheet.general, G::IDC_INT_MIN), "-15") << "no decimal point";
                       // Only the letters a and x are dropped. Digits, colons and the space stay
                       // in place, leaving 00:01: 5.
                       Keys(sheet.general, G::IDC_SAMPLE_INT, "0a0:0x1: 5");
                       EXPECT_EQ(Text(sheet.general, G::IDC_SAMPLE_INT), "00:01: 5");
                       Keys(sheet.general, G::IDC_NAME, "tank1");
                       EXPECT_EQ(Text(sheet.general, G::IDC_NAME), "TANK1");
                   }),
              1);
    EXPECT_EQ(std::string(trend->m_Name.GetString().c_str()), "TANK1");
    EXPECT_EQ(trend->m_MinValue.GetValue(), -15);
}

// Three mistakes are planted at once and mended one at a time. OK then refuses the erase signal on
// page 0, the name on page 0 and the curve signal on page 1, in that order, before it goes
// through.
TEST_F(TrendSheetTest, OkChecksSignalsNameAndCurvesInPageOrder)
{
    using G = DiaGrTrendGeneral;
    using C = DiaGrTrendCurves;
    DLogger logger;
    logger.m_Name.SetText("TANKS");
    // The container gets a copy, so the local logger may go out of scope. Its name is what the
    // trend's name will clash with.
    doc_->GetProject()->GetLoggerContainer()->AddLoggerCopy(&logger);
    DGrTrend* trend = AddTrend("LEVEL");
    std::vector<std::string> messages;
    std::vector<int> pages;
    std::vector<bool> focused;
    // Page and control that must have the focus after the first, second and third refusal.
    const int expectedFocus[][2] = {{0, G::IDC_ERASE}, {0, G::IDC_NAME}, {1, C::kIds[1].address}};
    auto refused = [&](DiaGrTrend& sheet) {
        // The answer is queued first because the message box opens and closes inside PressButton.
        user_.Answer(IDOK);
        sheet.PressButton(IDOK);
        ASSERT_FALSE(sheet.IsEnded());
        messages.emplace_back(user_.Shown().back().text.c_str());
        pages.push_back(sheet.GetActiveIndex());
        // The number of results so far tells which refusal this is. The remainder keeps the index
        // within the table's three rows.
        const int* expected = expectedFocus[focused.size() % 3];
        focused.push_back(Focused(sheet.GetPage(expected[0]), expected[1]));
    };
    EXPECT_EQ(Edit(trend,
                   [&](DiaGrTrend& sheet) {
                       // A refused curve signal and a refused erase signal:
                       // the General page's group is checked first.
                       TypeInto(sheet.curves, C::kIds[1].address, "Q!7");
                       TypeInto(sheet.general, G::IDC_ERASE, "Q!8");
                       TypeInto(sheet.general, G::IDC_NAME, "TANKS");
                       // Curves is put in front before the first OK, so finding page 0 active
                       // afterwards shows that the check itself switched pages.
                       sheet.SetActivePage(1);
                       refused(sheet);
                       TypeInto(sheet.general, G::IDC_ERASE, "M2");
                       refused(sheet);
                       TypeInto(sheet.general, G::IDC_NAME, "LEVEL");
                       // The same in reverse: General is in front, and the refused curve signal
                       // has to bring up page 1.
                       sheet.SetActivePage(0);
                       refused(sheet);
                       // Mends the last mistake, so the scripted IDOK can close the sheet and Edit
                       // returns 1.
                       TypeInto(sheet.curves, C::kIds[1].address, "D4");
                   }),
              1);
    // An ASSERT, because messages[1] is read next.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1], "Name is not unique");
    EXPECT_EQ(pages, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(focused, (std::vector<bool>{true, true, true})) << "the failing control has the focus";
    EXPECT_EQ(std::string(trend->m_IO[1].GetAddress().c_str()), "D4");
    EXPECT_EQ(std::string(trend->m_Name.GetString().c_str()), "LEVEL") << "its own name passes";
}

// OK on a sheet whose other pages were never opened must not overwrite their signals with empty
// text. Only the name on the General page changes.
TEST_F(TrendSheetTest, APageNeverShownKeepsItsSignals)
{
    DGrTrend* trend = AddTrend();
    // This signal is edited on the Curves page and the next one on the page with the Y-range
    // registers, so neither belongs to General.
    trend->m_IO[1].SetAddress("D9");
    trend->m_YMinValueIO.SetAddress("D3");
    EXPECT_EQ(
        Edit(
            trend, [](DiaGrTrend& sheet) { TypeInto(sheet.general, DiaGrTrendGeneral::IDC_NAME, "T2"); }, IDOK, false),
        1);
    EXPECT_EQ(std::string(trend->m_IO[1].GetAddress().c_str()), "D9");
    EXPECT_EQ(std::string(trend->m_YMinValueIO.GetAddress().c_str()), "D3");
    EXPECT_EQ(std::string(trend->m_Name.GetString().c_str()), "T2");
}

// Indexes start at 0, so with two curves the entries 0 and 1 are enabled and 2 is the first one
// the model does not draw.
TEST_F(TrendSheetTest, CurvesTheModelDoesNotDrawTakeNothing)
{
    using C = DiaGrTrendCurves;
    DGrTrend* trend = AddTrend();
    // A known start value, so that a 7 taken over from the disabled edit would show.
    trend->m_Offset[2].SetValue(0);
    Edit(trend, [&](DiaGrTrend& sheet) {
        for (int k = 0; k < C::kCurves; ++k) {
            SCOPED_TRACE(k + 1);
            for (int id : {C::kIds[k].address, C::kIds[k].offset, C::kIds[k].gain, C::kIds[k].calc, C::kIds[k].box})
                EXPECT_EQ(Enabled(sheet.curves, id), k < 2) << id;
            EXPECT_EQ(Enabled(sheet.curves, C::kIds[k].color), k < 2) << "a colour display";
        }
        // Text that reaches the disabled edits all the same.
        sheet.curves->SetDlgItemText(C::kIds[2].offset, "7");
        // SetDlgItemText also writes to a disabled control, so OK has to skip these curves itself
        // and cannot rely on the edits being empty.
        sheet.curves->SetDlgItemText(C::kIds[2].address, "D1");
        // Without a grid colour curve 1 is drawn solid, curve 2 dashed.
        EXPECT_TRUE(Shown(sheet.curves, C::kIds[0].line));
        // Each of the two curves has both a solid and a dashed sample; one is shown and the other
        // hidden.
        EXPECT_FALSE(Shown(sheet.curves, C::kIds[0].dashed));
        EXPECT_TRUE(Shown(sheet.curves, C::kIds[1].dashed));
        EXPECT_FALSE(Shown(sheet.curves, C::kIds[1].line));
        EXPECT_EQ(Text(sheet.curves, C::kIds[1].dashed), "- - - - - - - -");
    });
    // Edit closed the sheet with OK, so values were stored, yet curve 3 kept its offset of 0 and
    // its empty address.
    EXPECT_EQ(trend->m_Offset[2].GetValue(), 0);
    EXPECT_TRUE(trend->m_IO[2].GetAddress().IsEmpty());

    // A monochrome model with a grid colour: no colour buttons, no samples.
    GraphicTerminal::options.color = false;
    // The terminal and encoder options are set before NewProject(), so the new terminal is built
    // with them. The trend is then added again because the old one belongs to the earlier project.
    g_trendSheetOptions.gridColor = true;
    g_trendSheetOptions.curves = 6;
    NewProject();
    trend = AddTrend();
    Edit(
        trend,
        [&](DiaGrTrend& sheet) {
            for (int k = 0; k < C::kCurves; ++k)
                EXPECT_FALSE(Enabled(sheet.curves, C::kIds[k].color)) << k;
            // With six curves the last one takes a signal, so the disabled colour buttons above
            // come from the monochrome model and not from the curve count.
            EXPECT_TRUE(Enabled(sheet.curves, C::kIds[5].address));
            for (int k : {0, 1}) {
                EXPECT_FALSE(Shown(sheet.curves, C::kIds[k].line));
                EXPECT_FALSE(Shown(sheet.curves, C::kIds[k].dashed));
            }
        },
        IDCANCEL);
}

// The calculator must get the limits as they stand on the General page, not as stored in the
// trend. The stored maximum is 80 and the typed one 90, so the expected limits are -20 and 90.
TEST_F(TrendSheetTest, CalcHandsTheCurvesTheGeneralPagesLimits)
{
    using Calculator = CDiaOffsetGainCalc;
    for (bool integer : {true, false}) {
        SCOPED_TRACE(integer ? "integer" : "real");
        g_trendSheetOptions.integer = integer;
        DGrTrend* trend = AddTrend();
        trend->m_MinValue.SetValue(-20);
        trend->m_MaxValue.SetValue(80);
        // Filled while the calculator is open, since its texts are gone once it closes.
        std::vector<std::string> limits;
        Edit(
            trend,
            [&](DiaGrTrend& sheet) {
                // Typed on the General page, then Calc on curve 2.
                sheet.SetActivePage(0);
                // Only the edit that matches the model's number form is visible, so the typed
                // limit has to go there.
                TypeInto(sheet.general, integer ? DiaGrTrendGeneral::IDC_INT_MAX : DiaGrTrendGeneral::IDC_MAX, "90");
                sheet.SetActivePage(1);
                // A second script for the calculator, nested in the sheet's. It must be ready
                // before the command below, which opens the calculator.
                ScriptedDialogs calc;
                calc.Expect(Calculator::IDD, IDCANCEL, [&](CDialog& d) {
                    limits.emplace_back(d.GetDlgItemText(Calculator::IDC_PANEL_LOWER).c_str());
                    limits.emplace_back(d.GetDlgItemText(Calculator::IDC_PANEL_UPPER).c_str());
                });
                // Imitates a button click: the low 16 bits carry the control id, the next 16 the
                // notification code, and LPARAM the button's window handle. SendMessage returns
                // only after the command is handled, so the limits are filled by then.
                sheet.curves->SendMessage(
                    WM_COMMAND, WPARAM(UINT(DiaGrTrendCurves::kIds[1].calc) | (UINT(BN_CLICKED) << 16)),
                    LPARAM(sheet.curves->GetDlgItem(DiaGrTrendCurves::kIds[1].calc)->GetSafeHwnd()));
            },
            IDCANCEL);
        // Both number forms give the same text: the real limits also appear without decimals.
        EXPECT_EQ(limits, (std::vector<std::string>{"-20", "90"}));
    }
}

// The last page is the trend's own register page without object dynamics, and the common dynamics
// page with them.
TEST_F(TrendSheetTest, TheYRangeRegistersHaveTheirOwnPageOnlyWithoutObjectDynamics)
{
    for (bool functions : {false, true}) {
        SCOPED_TRACE(functions ? "object dynamics" : "no object dynamics");
        // Set before NewProject(), which creates the terminal that reads it.
        GraphicTerminal::options.functions = functions;
        NewProject();
        DGrTrend* trend = AddTrend();
        trend->m_YMinValueIO.SetAddress("D7");
        bool own = false, common = false;
        Edit(trend, [&](DiaGrTrend& sheet) {
            // The page under test is found by position as the last one, and the casts below tell
            // which of the two kinds it is.
            CPropertyPage* last = sheet.GetPage(sheet.GetPageCount() - 1);
            own = dynamic_cast<DiaGrTrendDynamics*>(last) != nullptr;
            common = dynamic_cast<DiaDynamics*>(last) != nullptr;
            // Typed only on the trend's own page. With the common page the register is left alone,
            // so D7 must survive OK.
            if (own)
                TypeInto(last, DiaGrTrendDynamics::IDC_MIN, "D5");
        });
        EXPECT_EQ(own, !functions);
        EXPECT_EQ(common, functions);
        EXPECT_EQ(std::string(trend->m_YMinValueIO.GetAddress().c_str()), functions ? "D7" : "D5");
    }
}

// Checks the way from the block list through the graphic view to the sheet, and then that Apply
// writes to the trend at once while Cancel drops only what was typed after it.
TEST_F(TrendSheetTest, ADoubleClickInTheBlockViewOpensTheTrendsSheet)
{
    using C = DiaGrTrendCurves;
    DGrTrend* trend = AddTrend("LEVEL");
    // Starts at 1, so the later 2.5 can only come from Apply.
    trend->m_Gain[1].SetValue(1);
    // Block list > Open on the block.
    auto* view = OpenGraphicBlockFromList(1);
    ASSERT_NE(view, nullptr);

    // Kept outside the callback so that they can be checked after the sheet has closed.
    std::string caption, appliedName;
    double appliedGain = 0;
    ScriptedDialogs dialogs;
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        auto* sheet = dynamic_cast<DiaGrTrend*>(&d);
        ASSERT_NE(sheet, nullptr);
        caption = sheet->GetWindowText().c_str();
        TypeInto(sheet->general, DiaGrTrendGeneral::IDC_NAME, "FLOW");
        sheet->SetActivePage(1);
        TypeInto(sheet->curves, C::kIds[1].gain, "2.5");
        // Apply writes the pages to the trend but leaves the sheet open, so the trend is read
        // here, before the next change.
        sheet->PressButton(ID_APPLY_NOW);
        appliedName = trend->m_Name.GetString().c_str();
        appliedGain = trend->m_Gain[1].GetValue();
        // Changed again, then cancelled.
        TypeInto(sheet->curves, C::kIds[1].gain, "4");
    });
    // The user double-clicks inside the trend.
    DoubleClickTerminalPoint(view, 40, 40);
    // An ASSERT, because the values below are filled only if the sheet really opened.
    ASSERT_EQ(dialogs.Shown().size(), 1u) << "the double-click opens the trend's sheet";
    // rfind from position 0 finds the word only at the very start, so the caption may continue
    // after it.
    EXPECT_EQ(caption.rfind("Trend", 0), 0u) << caption;
    EXPECT_EQ(appliedName, "FLOW");
    EXPECT_EQ(appliedGain, 2.5);
    // The 4 typed after Apply is lost, and the gain does not go back to the original 1 either.
    EXPECT_EQ(trend->m_Gain[1].GetValue(), 2.5) << "Cancel keeps what Apply wrote";
}
