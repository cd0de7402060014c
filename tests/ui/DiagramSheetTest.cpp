// The XY diagram's property sheet: the binding table and the Curves page
// follow how many curves the model draws; OK checks the six signal groups
// in page order, also on pages never shown, and brings the failing page
// to the front; the Access page and its groups exist only where the model
// has the cursor register; a graph name longer than the model's is refused
// as the page is left; the graphic block view opens the sheet.
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrDiagram.h"
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "screenobjects/DGrDiagram.h"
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
#include "ui/framework/CColorSelectButton.h"
#include "ui/sheets/DiaGrDiagram.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What the model offers of the diagram: one curve without the operator's
// side (the K700's encoder) or two with it (the K900's).
struct DiagramSheetOptions {
    // Read when the terminal is constructed, so it has to be set before the project is made.
    // refuseBar is read at each check of a value form.
    bool twoCurves = false;
    bool refuseBar = false;
};
// Global because the terminal and its encoders are made by factories that take no test settings.
// It outlives a test, so SetUp resets it.
DiagramSheetOptions g_diagramSheetOptions;

// Wraps either model's encoder, so the same refusal can be switched on for one curve or for two.
template <class Base>
struct DiagramSheetEncoder : Base {
    using Base::Base;
    // Only Bar is refused, and only while refuseBar is set; every other form gets the wrapped
    // encoder's own answer.
    int CheckValueForm(const DEnumerated& form) override
    {
        return g_diagramSheetOptions.refuseBar && form.GetValue() == DGrDiagram::Bar ? kErrEntryNotValid
                                                                                     : Base::CheckValueForm(form);
    }
};

class DiagramSheetTerminal : public GraphicTerminal {
public:
    // Both encoder names are registered each time and the option picks one for this terminal.
    // Changing twoCurves afterwards does not affect a terminal that already exists.
    DiagramSheetTerminal()
    {
        RegisterEncoderFactory("DiagramSheetOne",
                               [](Terminal* t) -> TObject* { return new DiagramSheetEncoder<TOGrDiagram_K700>(t); });
        RegisterEncoderFactory("DiagramSheetTwo",
                               [](Terminal* t) -> TObject* { return new DiagramSheetEncoder<TOGrDiagram_K900>(t); });
        SetEncoderClass(ENC_GrDiagram, g_diagramSheetOptions.twoCurves ? "DiagramSheetTwo" : "DiagramSheetOne");
    }
};

} // namespace

// A test makes a project with the wanted number of curves, puts a diagram in its block with
// AddDiagram and opens the sheet with Edit, whose steps run while the sheet is open. Refused OKs
// are recorded by PressRefusedOk, which leaves the sheet open for the next step.
class DiagramSheetTest : public ::testing::Test {
protected:
    using C = DiaGrDiagramCurves;
    using A = DiaGrDiagramDynamics;

    DiagramSheetTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // Both option sets are globals, so values left by an earlier test would otherwise shape
        // this one's terminal.
        g_diagramSheetOptions = {};
        GraphicTerminal::options = {};
        // The test terminal class is put behind both ids before the program starts, so the
        // projects made afterwards get it.
        for (int id : {int(TestProjectEnvironment::kTerminalId), 9})
            TerminalRegistry::RegisterModelClass(
                TerminalRegistry::GetClassNameById(id),
                []() -> std::unique_ptr<Terminal> { return std::make_unique<DiagramSheetTerminal>(); });
        ASSERT_TRUE(run_.Start());
        NewProject();
    }
    void TearDown() override { FlushDeferredDeletes(); }
    void NewProject(bool twoCurves = false)
    {
        // Must precede run_.NewProject, as the terminal's constructor reads the option while the
        // project is being made.
        g_diagramSheetOptions.twoCurves = twoCurves;
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        // doc_ and block_ are replaced with each new project; a diagram added before belongs to
        // the earlier one.
        block_ = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(1, 1);
        ASSERT_NE(block_, nullptr);
    }
    // The diagram goes into the block and the fixture does not delete it; the returned pointer is
    // for looking at the object while the block holds it.
    DGrDiagram* AddDiagram()
    {
        auto* diagram = new DGrDiagram();
        diagram->SetRect(DRect(10, 10, 150, 100));
        for (int k = 0; k < DGrDiagram::kCurves; ++k) {
            // Every curve gets addresses the driver accepts, so a refusal comes only from an
            // address that the test itself spoils.
            diagram->m_XIO[k].SetAddress(k == 0 ? "D1" : "D11");
            diagram->m_YIO[k].SetAddress(k == 0 ? "D2" : "D12");
        }
        block_->AddTail(diagram);
        diagram->ComputeSize();
        return diagram;
    }
    // Opens the diagram's sheet through its object; showAll: every page
    // is shown once and the first is in front.
    int Edit(DGrDiagram* diagram, const std::function<void(DiaGrDiagram&)>& steps, int answer = IDOK,
             bool showAll = true)
    {
        ScriptedDialogs dialogs;
        // The expectation gives 0 for the dialog id; the cast below is what makes sure that the
        // sheet opened is the diagram's.
        dialogs.Expect(0, answer, [&](CDialog& d) {
            auto* sheet = dynamic_cast<DiaGrDiagram*>(&d);
            ASSERT_NE(sheet, nullptr);
            // The pages are walked from last to first, with three pages 2, 1, 0, so the General
            // page ends up in front. Without showAll, pages not yet shown stay that way, which
            // some tests depend on.
            if (showAll)
                for (int i = sheet->GetPageCount() - 1; i >= 0; --i)
                    sheet->SetActivePage(i);
            steps(*sheet);
        });
        // The steps run inside this call, and the scripted answer ends the sheet. The tests expect
        // 1 after OK.
        const int ok = diagram->EditProperties(0);
        EXPECT_EQ(dialogs.Shown().size(), 1u);
        return ok;
    }
    // OK refused: the message, the page in front and the focused control.
    struct Refusal {
        std::string message;
        int page = -1;
        int focused = 0;
    };
    // Presses OK and records what the user would see, without judging it: the caller compares the
    // record, often after the sheet has closed.
    Refusal PressRefusedOk(DiaGrDiagram& sheet)
    {
        // Queued before the button is pressed, since the message box is answered from inside
        // PressButton.
        user_.Answer(IDOK);
        const size_t before = user_.Shown().size();
        sheet.PressButton(IDOK);
        Refusal r;
        EXPECT_FALSE(sheet.IsEnded());
        // If no new box came up the message stays empty, so a silent refusal is caught by the
        // caller's check.
        if (user_.Shown().size() > before)
            r.message = user_.Shown().back().text.c_str();
        r.page = sheet.GetActiveIndex();
        // The window's own focus widget is asked, which Qt keeps even when the window is not the
        // active one. Only the six signal address fields are looked for, by object name; focus
        // anywhere else leaves focused at 0.
        if (QWidget* focus = WidgetOf(sheet.GetActivePage())->window()->focusWidget())
            for (int id : {C::kIds[0].x.address, C::kIds[0].y.address, C::kIds[1].x.address, C::kIds[1].y.address,
                           int(A::IDC_GRAPH), int(A::IDC_CURSOR)})
                if (focus->objectName() == ControlObjectName(id))
                    r.focused = id;
        return r;
    }
    static bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != 0; }
    static std::string Address(const DIOValue& io) { return io.GetAddress().c_str(); }

    // Destroyed in reverse order, so the program run ends before the environment and the clock.
    // doc_ and block_ are plain pointers that own nothing.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    CZPWinDoc* doc_ = nullptr;
    DBlock* block_ = nullptr;
};

TEST_F(DiagramSheetTest, TheBindingTableAndTheCurvesPageFollowTheCurvesDrawn)
{
    // The model's second curve: the table's last five rows.
    const std::vector<std::string> curve2 = {"RegCount 1 553 552 4", "ValueForm 1 404 549 3", "CurveColor 1 573 0 9",
                                             "Man 2 399 0 3", "GraphName 1 978 977 1"};
    for (bool two : {false, true}) {
        SCOPED_TRACE(two ? "two curves" : "one curve");
        // The number of curves is fixed when the terminal is made, so each pass needs its own
        // project.
        NewProject(two);
        DGrDiagram* diagram = AddDiagram();
        std::vector<std::string> rows;
        Edit(
            diagram,
            [&](DiaGrDiagram& sheet) {
                DiaCtrlBinding b;
                // GetBinding returns false past the last row, so the loop takes the table whatever
                // its length.
                for (int i = 0; sheet.GetBinding(i, b); ++i)
                    rows.push_back(BindingRow(sheet, b));
                EXPECT_EQ(sheet.access != nullptr, two) << "the Access page goes with the cursor register";
                EXPECT_EQ(sheet.CursorGroup() != nullptr, two);
                EXPECT_EQ(sheet.GraphGroup() != nullptr, two);
                // Curve 2's 18 controls are disabled with one curve.
                for (int id :
                     {553, 552, 573, 978, 977, 345, 537, 347, 556, 1060, 1352, 348, 557, 346, 555, 404, 549, 554})
                    EXPECT_EQ(Enabled(sheet.curves, id), two) << id;
                // Controls of the first curve, enabled with both models, which shows that the
                // disabling above is limited to curve 2.
                for (int id : {551, 547, 548, 342, 540, 569})
                    EXPECT_TRUE(Enabled(sheet.curves, id)) << id;
            },
            IDCANCEL);
        // The first 21 rows are common, and the second curve adds five more, 26 in all. It is an
        // ASSERT because the checks below index into the rows.
        ASSERT_EQ(rows.size(), two ? 26u : 21u);
        // The sampled rows have the same positions for both models, so the second curve's rows
        // must come at the end and not in between.
        EXPECT_EQ(rows[0], "XMaxValue 0 227 156 8");
        EXPECT_EQ(rows[10], "Frame 0 404 196 3");
        EXPECT_EQ(rows[13], "CurveThickness 1 405 405 3");
        EXPECT_EQ(rows[17], "ValueForm 1 403 547 3");
        if (two)
            EXPECT_EQ(std::vector<std::string>(rows.begin() + 21, rows.end()), curve2);
    }
}

TEST_F(DiagramSheetTest, OkChecksTheSignalsInPageOrderAlsoOnPagesNeverShown)
{
    NewProject(true);
    DGrDiagram* diagram = AddDiagram();
    // A known value, different from the 55 typed later, so that a write during a refused OK would
    // show.
    diagram->m_XMaxValue.SetValue(100);
    // Stored addresses the driver refuses: curve 1's X and Y.
    diagram->m_XIO[0].SetAddress("Q!7");
    // Both bad addresses are already in the object before the sheet opens, so OK has to find them
    // without anyone having typed on the Curves page.
    diagram->m_YIO[0].SetAddress("Q!8");
    std::vector<Refusal> refusals;
    double xMaxWhileRefused = 0;
    EXPECT_EQ(Edit(
                  diagram,
                  [&](DiaGrDiagram& sheet) {
                      // OK straight from the General page: Curves comes to
                      // the front, nothing is written.
                      TypeInto(sheet.general, 227, "55");
                      refusals.push_back(PressRefusedOk(sheet));
                      // Read from the object while the sheet is still open: 55 stands in the
                      // field, but 100 must still be stored.
                      xMaxWhileRefused = diagram->m_XMaxValue.GetValue();
                      // Curves now shown: X1, then Y1, then curve 2.
                      refusals.push_back(PressRefusedOk(sheet));
                      // One field is corrected at a time, so each further refusal moves on to the
                      // next bad group.
                      TypeInto(sheet.curves, C::kIds[0].x.address, "D1");
                      refusals.push_back(PressRefusedOk(sheet));
                      TypeInto(sheet.curves, C::kIds[0].y.address, "D2");
                      TypeInto(sheet.curves, C::kIds[1].x.address, "Q!9");
                      refusals.push_back(PressRefusedOk(sheet));
                      TypeInto(sheet.curves, C::kIds[1].x.address, "D21");
                      // The Access page's groups last, current graph first.
                      sheet.SetActivePage(sheet.access);
                      // The cursor is spoiled before the graph, yet the graph must be reported
                      // first: the order of the check counts, not the order of typing.
                      TypeInto(sheet.access, A::IDC_CURSOR, "Q!5");
                      TypeInto(sheet.access, A::IDC_GRAPH, "Q!6");
                      // Back on the first page, so the refusal has to bring the Access page to the
                      // front by itself.
                      sheet.SetActivePage(0);
                      refusals.push_back(PressRefusedOk(sheet));
                      TypeInto(sheet.access, A::IDC_GRAPH, "D30");
                      refusals.push_back(PressRefusedOk(sheet));
                      // The last bad address is gone, so the scripted OK that ends the steps is
                      // accepted and Edit returns 1.
                      TypeInto(sheet.access, A::IDC_CURSOR, "D31");
                  },
                  IDOK, false),
              1);
    ASSERT_EQ(refusals.size(), 6u);
    EXPECT_FALSE(refusals[0].message.empty()) << "the group's message";
    EXPECT_EQ(xMaxWhileRefused, 100) << "nothing written";
    const int pageOfAccess = 2; // no Font page on this model
    // The first two entries are equal because OK is pressed twice with nothing corrected, first
    // with the Curves page never shown and then with it in front.
    const std::vector<std::pair<int, int>> expected = {{1, C::kIds[0].x.address},    {1, C::kIds[0].x.address},
                                                       {1, C::kIds[0].y.address},    {1, C::kIds[1].x.address},
                                                       {pageOfAccess, A::IDC_GRAPH}, {pageOfAccess, A::IDC_CURSOR}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(refusals[i].message.empty());
        EXPECT_EQ(refusals[i].page, expected[i].first);
        EXPECT_EQ(refusals[i].focused, expected[i].second);
    }
    // Only the accepted OK writes, and it stores the page that was never touched again together
    // with the corrected addresses.
    EXPECT_EQ(diagram->m_XMaxValue.GetValue(), 55);
    EXPECT_EQ(Address(diagram->m_XIO[0]), "D1");
    EXPECT_EQ(Address(diagram->m_XIO[1]), "D21");
    EXPECT_EQ(Address(diagram->m_CurrentCurveIO), "D30");
    EXPECT_EQ(Address(diagram->m_CurrentCursorIO), "D31");
}

TEST_F(DiagramSheetTest, OnOneCurveTheSecondCurvesAddressesAreNeitherCheckedNorChanged)
{
    DGrDiagram* diagram = AddDiagram();
    // An address the driver refuses, on a curve this model does not draw. Were it checked, OK
    // would raise a box.
    diagram->m_XIO[1].SetAddress("Q!7");
    diagram->m_CurrentCursorIO.SetAddress("Q!6");
    // Both passes edit the same diagram, and they type 60 and then 70, so the second write can be
    // told from the first.
    for (bool showAll : {false, true}) {
        SCOPED_TRACE(showAll ? "pages shown" : "pages never shown");
        EXPECT_EQ(Edit(
                      diagram, [&](DiaGrDiagram& sheet) { TypeInto(sheet.general, 227, showAll ? "70" : "60"); }, IDOK,
                      showAll),
                  1);
        // The streamed text is evaluated only if the check fails, so back() is not called on an
        // empty list.
        EXPECT_TRUE(user_.Shown().empty()) << user_.Shown().back().text.c_str();
        EXPECT_EQ(diagram->m_XMaxValue.GetValue(), showAll ? 70 : 60);
        EXPECT_EQ(Address(diagram->m_XIO[1]), "Q!7");
        // The valid address of the second curve must also stay as it was, not just the refused
        // one.
        EXPECT_EQ(Address(diagram->m_YIO[1]), "D12");
        EXPECT_EQ(Address(diagram->m_CurrentCursorIO), "Q!6") << "no Access page: the cursor group is not stored";
    }
}

TEST_F(DiagramSheetTest, EachCurvesValueFormFollowsWhatTheModelAllows)
{
    // Set in the test body because SetUp resets the options; NewProject changes only twoCurves and
    // leaves this one standing.
    g_diagramSheetOptions.refuseBar = true;
    NewProject(true);
    DGrDiagram* diagram = AddDiagram();
    Edit(
        diagram,
        [&](DiaGrDiagram& sheet) {
            for (int k = 0; k < 2; ++k) {
                // Line stays enabled beside the refused Bar, so the forms are asked for one by one
                // and not switched off as a group.
                EXPECT_TRUE(Enabled(sheet.curves, C::kIds[k].line)) << k;
                EXPECT_FALSE(Enabled(sheet.curves, C::kIds[k].bar)) << k;
            }
            // Each curve's binding names its own radios.
            for (int k = 0; k < 2; ++k) {
                DiaCtrlBinding b;
                // The binding is looked up by the address of the field, so the pointer is taken
                // from the object the sheet is editing.
                ASSERT_TRUE(
                    sheet.FindBindingByField(&static_cast<DGrDiagram*>(sheet.GetEditedObject())->m_ValueForm[k], b));
                EXPECT_EQ(b.GetDependentId(0), C::kIds[k].line);
                EXPECT_EQ(b.GetDependentId(1), C::kIds[k].bar);
            }
        },
        IDCANCEL);
}

TEST_F(DiagramSheetTest, AGraphNameLongerThanFortyIsRefusedAsThePageIsLeft)
{
    NewProject(true);
    DGrDiagram* diagram = AddDiagram();
    // Exactly at the limit: 40 characters must be accepted and 41 refused.
    const std::string forty(40, 'N');
    EXPECT_EQ(Edit(diagram,
                   [&](DiaGrDiagram& sheet) {
                       sheet.SetActivePage(1);
                       TypeInto(sheet.curves, C::kIds[1].name, (forty + "X").c_str());
                       // Leaving the page raises the box, so the answer has to be ready before
                       // page 0 is asked for.
                       user_.Answer(IDOK);
                       sheet.SetActivePage(0);
                       EXPECT_EQ(sheet.GetActiveIndex(), 1) << "the page is not left";
                       ASSERT_FALSE(user_.Shown().empty());
                       // Only the limit is looked for in the message, not its wording.
                       EXPECT_NE(std::string(user_.Shown().back().text.c_str()).find("40"), std::string::npos);
                       TypeInto(sheet.curves, C::kIds[1].name, forty.c_str());
                       sheet.SetActivePage(0);
                       EXPECT_EQ(sheet.GetActiveIndex(), 0);
                   }),
              1);
    // The name of 40 characters is stored whole, without losing its last one.
    EXPECT_EQ(std::string(diagram->m_GraphName[1].GetString().c_str()), forty);
}

TEST_F(DiagramSheetTest, ADoubleClickInTheBlockViewOpensTheDiagramsSheet)
{
    DGrDiagram* diagram = AddDiagram();
    // A start value other than the 5 chosen later, so that the color check proves a change.
    diagram->m_CurveColor[0].SetValue(1);
    auto* view = OpenGraphicBlockFromList(1);
    ASSERT_NE(view, nullptr);

    std::string caption;
    double appliedMax = 0;
    int appliedColor = 0;
    ScriptedDialogs dialogs;
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        auto* sheet = dynamic_cast<DiaGrDiagram*>(&d);
        ASSERT_NE(sheet, nullptr);
        caption = sheet->GetWindowText().c_str();
        TypeInto(sheet->general, 227, "250");
        sheet->SetActivePage(1);
        static_cast<CColorSelectButton*>(sheet->curves->GetControl(C::kIds[0].color))->SetColor(DFColor(5));
        // Apply writes to the object and keeps the sheet open, so the two values are read back at
        // once, before anything ends it.
        sheet->PressButton(ID_APPLY_NOW);
        appliedMax = diagram->m_XMaxValue.GetValue();
        appliedColor = int(diagram->m_CurveColor[0].GetValue());
        // Typed after Apply and then dropped by the scripted Cancel, so the stored count must
        // still be 10.
        TypeInto(sheet->curves, C::kIds[0].count, "7");
    });
    // The point lies inside the rectangle AddDiagram gave the diagram, so the double-click hits
    // it.
    DoubleClickTerminalPoint(view, 60, 50);
    ASSERT_EQ(dialogs.Shown().size(), 1u) << "the double-click opens the diagram's sheet";
    // rfind with position 0 can match only at the start, so this checks that the caption begins
    // with the word.
    EXPECT_EQ(caption.rfind("Diagram", 0), 0u) << caption;
    EXPECT_EQ(appliedMax, 250);
    EXPECT_EQ(appliedColor, 5);
    EXPECT_EQ(diagram->m_RegCount[0].GetValue(), 10u) << "Cancel keeps what Apply wrote, nothing after";
}
