// The objects' property sheets as the running program opens them: a
// double-click on a bar graph in its block's view opens "Bargraph", which
// edits a copy that Apply and OK write back and Cancel leaves; the
// owner's size follows once, however often Apply ran; a new object's
// sheet opens marked and with Apply enabled; what the user types as a
// sheet comes up lands in its first field; its Help and F1 say what the
// Help menu says; a name without its sheet opens nothing.
#include "screenobjects/ObjectSheets.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/Profile.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrAnaMeters.h"
#include "screenobjects/DGrAnaNumeric.h"
#include "screenobjects/DGrAnaSlide.h"
#include "screenobjects/DGrAscii.h"
#include "screenobjects/DGrClocks.h"
#include "screenobjects/DGrDigFill.h"
#include "screenobjects/DGrDigText.h"
#include "screenobjects/DGrJump.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/DGrMultipleChoice.h"
#include "screenobjects/DGrNumericTable.h"
#include "screenobjects/DGrOPC.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DGrSysMonitor.h"
#include "screenobjects/DGrTCPIPCmdPrompt.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "terminals/VoxModels.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphViewUser.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CDiaSelectObject.h"
#include "ui/editors/CViewGraph.h"
#include "ui/editors/GraphCommands.h"
#include "ui/sheets/DiaGrGeneralPages.h"
#include "ui/sheets/DiaGrListedPages.h"
#include "ui/sheets/DiaGrOPC.h"
#include "ui/sheets/DiaGrSysMonitor.h"
#include "ui/sheets/GraphicListedSheets.h"
#include "ui/sheets/GraphicSheets.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

class ObjectSheetsTest : public ::testing::Test {
protected:
    // Done in the constructor, so the profile key is set before SetUp starts the program and
    // writes its Terminal entry.
    ObjectSheetsTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    // Starts the program with a fresh project on a known terminal. A failed ASSERT here keeps the
    // test body from running, so the tests can use doc_ and block_ without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        // The terminal entry and the default selection are written before NewProject, so they are
        // in place when the project is made.
        ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK700_600"));
        TestProjectEnvironment::Selection().WriteDefault();
        // Chosen before the project is created, so that its window comes up as the block list,
        // from which OpenBlock later opens the block.
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        block_ = doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(1, 1);
        ASSERT_NE(block_, nullptr);
    }
    // An alarm banner of 10 positions at 20,20 in the block, sized.
    DGrAlarmBanner* AddBanner()
    {
        // The 10 positions set here are the value that the tests of refused input expect to find
        // unchanged.
        auto* banner = new DGrAlarmBanner(20, 20);
        block_->AddTail(banner);
        banner->ComputeSize();
        banner->m_Positions.SetValue(10);
        return banner;
    }
    // Block list > Open on the block.
    CViewGraph* OpenBlock()
    {
        // EXPECT does not stop the test, and ASSERT cannot be used in a function that returns a
        // value. Each caller therefore checks the result itself before using the view.
        CViewGraph* view = OpenGraphicBlockFromList(1);
        EXPECT_NE(view, nullptr);
        return view;
    }
    // The user double-clicks a terminal point of the view.
    void DoubleClick(CViewGraph* view, int x, int y) { DoubleClickTerminalPoint(view, x, y); }
    // The user clicks a terminal point of the view.
    void Click(CViewGraph* view, int x, int y)
    {
        // One terminal pixel covers zoom by zoom window pixels. Adding half the zoom aims at its
        // middle: with a zoom of 4, the click lands 2 pixels in from the left and top edge instead
        // of on the border to the neighbouring pixel.
        const int zoom = view->GetZoom();
        const QPointF p(view->GetContext().TerminalToWindowX(x) + zoom / 2,
                        view->GetContext().TerminalToWindowY(y) + zoom / 2);
        QWidget* w = WidgetOf(view);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt reports the buttons still held after the event, so the left button is listed for
            // the press and no longer for the release.
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
            QMouseEvent e(type, p, w->mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        }
    }
    // Reads the titles from the sheet's tab bar, left to right. A sheet without a tab bar gives an
    // empty list, which then fails the comparison in the test.
    static std::vector<std::string> PageTitles(CPropertySheet& sheet)
    {
        std::vector<std::string> titles;
        auto* bar = WidgetOf(&sheet)->findChild<QTabBar*>();
        for (int i = 0; bar && i < bar->count(); ++i)
            titles.push_back(bar->tabText(i).toStdString());
        return titles;
    }
    // Adds a bar 40 wide and 80 high at 20,20, so that the point 30,40, which tests double-click,
    // lies inside it. It joins the block before it is sized.
    DGrAnaBar* AddBar()
    {
        auto* bar = new DGrAnaBar(20, 20);
        bar->SetWidth(40);
        bar->SetHeight(80);
        block_->AddTail(bar);
        bar->ComputeSize();
        return bar;
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    // This and block_ point into the project made by SetUp and do not own it. Once that document
    // is closed, neither may be used.
    CZPWinDoc* doc_ = nullptr;
    DBlock* block_ = nullptr;
};

// A project on the model whose alarm banner takes the plain encoder's
// limits (at most 40 positions, no group, frame or background).
class ObjectSheetsPlainBannerTest : public ObjectSheetsTest {
protected:
    void SetUp() override
    {
        ObjectSheetsTest::SetUp();
        // SetTerminal hands back a terminal that the caller has to delete, and the project goes on
        // with the new one. The base SetUp must have run first, since doc_ comes from it.
        delete doc_->GetProject()->SetTerminal(new VOX90_110, 0);
    }
};

} // namespace

// The callback given to Expect runs while the sheet is open, inside the DoubleClick call further
// down. That is why everything to be done in the sheet is queued before the click that opens it.
TEST_F(ObjectSheetsTest, ADoubleClickOnABarGraphOpensItsSheetOnACopy)
{
    DGrAnaBar* bar = AddBar();
    // Starts unchecked, so that the first click in the sheet is certain to turn it on.
    bar->m_Box.SetValue(0);
    CViewGraph* view = OpenBlock();
    ASSERT_NE(view, nullptr);

    std::vector<std::string> titles;
    std::string caption;
    ScriptedDialogs dialogs;
    // The property sheets are expected under id 0, while dialogs such as the system monitor's are
    // expected under their own IDD. The second argument is the answer that closes the sheet if the
    // callback has left it open.
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        auto* sheet = dynamic_cast<DiaGrAnaBar*>(&d);
        // Inside a callback, a failed ASSERT leaves only the callback. The test itself goes on, so
        // the values collected here are checked again after the double-click.
        ASSERT_NE(sheet, nullptr);
        caption = sheet->GetWindowText().c_str();
        titles = PageTitles(*sheet);
        // The sheet must work on another object than the bar, or Cancel would have nothing to fall
        // back to.
        EXPECT_NE(sheet->GetEditedObject(), bar);
        EXPECT_EQ(sheet->GetEditedObject()->GetParent(), bar->GetParent()) << "the copy asks the owner";
        // Box checked and applied: the object has it, the sheet stays open.
        QWidget* box = FindControl(sheet->general, 396);
        // Clicks 6 pixels in from the left at half height, on the check mark itself, because the
        // control may be wider than its mark and text.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_TRUE(sheet->IsDirty());
        sheet->PressButton(ID_APPLY_NOW);
        // Read from the bar while the sheet is still open, which shows that Apply writes at once
        // and does not wait for the sheet to close.
        EXPECT_EQ(bar->m_Box.GetValue(), 1);
        EXPECT_FALSE(sheet->IsDirty());
        EXPECT_FALSE(sheet->IsEnded());
        // Changed again, then cancelled: the applied state stays.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    });
    DoubleClick(view, 30, 40);
    ASSERT_EQ(dialogs.Shown().size(), 1u) << "the double-click opens the sheet";
    // A search from the end that is limited to position 0 can match only at the start, so this
    // tests for a prefix.
    EXPECT_EQ(caption.rfind("Bargraph", 0), 0u) << caption;
    // The free-size objects' font is no model's: no Font page.
    EXPECT_EQ(titles, (std::vector<std::string>{"General", "Dynamics"}));
    // Apply wrote 1 to the bar. The second click set only the copy back to 0, and Cancel dropped
    // that.
    EXPECT_EQ(bar->m_Box.GetValue(), 1);
}

TEST_F(ObjectSheetsTest, OkWritesTheCopyBackAndCancelWithoutApplyLeavesTheObject)
{
    DGrAnaBar* bar = AddBar();
    bar->m_MaxValue.SetValue(100.0);
    // Cancel goes first, so both passes start with 100 in the bar. The other way round, the 250
    // written by OK would still be there when Cancel is checked.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        ScriptedDialogs dialogs;
        dialogs.Expect(0, answer, [&](CDialog& d) {
            auto* sheet = dynamic_cast<DiaGrAnaBar*>(&d);
            ASSERT_NE(sheet, nullptr);
            TypeInto(sheet->general, DiaGrGeneralPage::IDC_MAX, "250");
        });
        // The return value tells how the sheet ended: 1 after OK, 0 after Cancel.
        EXPECT_EQ(bar->EditProperties(0), answer == IDOK ? 1 : 0);
        EXPECT_EQ(bar->m_MaxValue.GetValue(), answer == IDOK ? 250.0 : 100.0);
    }
}

TEST_F(ObjectSheetsTest, TheOwnerTakesASizeChangeOnceWhetherAppliedOrNot)
{
    // The box costs the terminal two bytes less: each click changes the
    // size by 2.
    struct Case {
        const char* steps;
        bool applyBetween;
        int answer;
    };
    // Each row clicks control 396 once and control 397 once, and applyBetween puts an Apply
    // between the two. The first two rows therefore have one change already in the object when the
    // sheet ends, and the third has none.
    const Case cases[] = {
        {"applied, then changed back and OK", true, IDOK},
        {"applied, then changed back and cancelled", true, IDCANCEL},
        {"changed twice, OK", false, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // Every row adds another bar and the earlier ones stay in the block. That is why the check
        // compares differences from a starting point and not totals.
        DGrAnaBar* bar = AddBar();
        bar->m_Box.SetValue(1);
        // Sizes the bar again with the box on, so that both starting sizes below include it.
        bar->ComputeSize();
        const int blockBefore = block_->GetSize();
        const int barBefore = bar->GetSize();
        ScriptedDialogs dialogs;
        dialogs.Expect(0, c.answer, [&](CDialog& d) {
            auto* sheet = dynamic_cast<DiaGrAnaBar*>(&d);
            ASSERT_NE(sheet, nullptr);
            QWidget* box = FindControl(sheet->general, 396);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            if (c.applyBetween)
                sheet->PressButton(ID_APPLY_NOW);
            // The scale switched on as well before the end.
            QWidget* scale = FindControl(sheet->general, 397);
            QTest::mouseClick(scale, Qt::LeftButton, {}, QPoint(6, scale->height() / 2));
        });
        bar->EditProperties(0);
        // If a change already applied were counted again at the end, the block would move by that
        // change twice and the bar only once. With the box's 2 bytes, the two differences would
        // then be 2 apart.
        EXPECT_EQ(block_->GetSize() - blockBefore, bar->GetSize() - barBefore)
            << "the block's total follows the object's own change once";
        // Without this, a sheet that changed nothing would pass the check above with 0 on both
        // sides.
        EXPECT_NE(bar->GetSize(), barBefore);
    }
}

TEST_F(ObjectSheetsTest, ANewObjectsSheetOpensMarkedWithApplyEnabled)
{
    // This object is in no block, so the sheet has to open without an owner.
    DGrAnaNumeric number;
    std::string caption;
    bool applyEnabled = false;
    ScriptedDialogs dialogs;
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        caption = d.GetWindowText().c_str();
        applyEnabled = d.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled();
    });
    // Argument 1 opens the sheet for a new object, and the other tests pass 0 for an existing one.
    // Cancel answers 0 here as well.
    EXPECT_EQ(number.EditProperties(1), 0);
    EXPECT_EQ(caption, "Analog numeric *");
    EXPECT_TRUE(applyEnabled);
    // A sheet name the program does not know opens nothing.
    EXPECT_EQ(RunObjectSheet("DiaGrNoSuchSheet", &number, 0), 0);
}

TEST_F(ObjectSheetsTest, TheSystemMonitorDialogWritesItsColoursOnOkOnly)
{
    auto* monitor = new DGrSysMonitor;
    block_->AddTail(monitor);
    monitor->m_BgColor.SetValue(3);
    // Cleared after the colour is set and the object is added, so that the flag read in the loop
    // can come only from the dialog.
    monitor->SetModified(0);
    // The flag is cleared once, before the loop, so Cancel has to go first. After OK it stays set,
    // and a Cancel that followed would seem to have modified the object.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        std::string caption;
        std::vector<std::string> buttons;
        ScriptedDialogs dialogs;
        dialogs.Expect(DiaGrSysMonitor::IDD, answer, [&](CDialog& d) {
            caption = d.GetWindowText().c_str();
            // The casts turn both ids into plain int, so that the list has a single element type.
            for (int id : {int(DiaGrSysMonitor::IDC_BG), int(DiaGrSysMonitor::IDC_TEXT)})
                buttons.push_back(d.GetDlgItem(id)->GetWindowText().c_str());
        });
        EXPECT_EQ(monitor->EditProperties(0), answer == IDOK ? 1 : 0);
        EXPECT_EQ(caption, "System Monitor");
        EXPECT_EQ(buttons, (std::vector<std::string>{"BG", "Text"}));
        // OK without a change still writes the colours back.
        EXPECT_EQ(monitor->IsModified() != 0, answer == IDOK);
        // The colour is the same after both passes: OK writes back the value it read, so only the
        // modified flag tells the two apart.
        EXPECT_EQ(monitor->m_BgColor.GetValue(), 3);
    }
}

TEST_F(ObjectSheetsTest, EveryGraphicKindOpensItsSheetFromADoubleClickAndANewOneFromItsTool)
{
    // Tool 0: the shapes are drawn and the static text typed in place,
    // without a sheet.
    struct Case {
        const char* caption;
        // Makes the object on demand, so the table can stay constant and the object is created
        // only when its place is worked out.
        std::function<DGrObject*()> make;
        UINT tool;
    };
    const Case cases[] = {
        {"Alarmbanner",
         [] {
             auto* banner = new DGrAlarmBanner;
             banner->m_Positions.SetValue(4);
             return banner;
         },
         ID_GRAPH_ALARM_BANNER},
        {"Bargraph", [] { return new DGrAnaBar; }, ID_GRAPH_ANA_BAR},
        {"Analog fill", [] { return new DGrAnaFill; }, ID_GRAPH_ANA_FILL},
        {"Analog numeric", [] { return new DGrAnaNumeric; }, ID_GRAPH_ANA_NUMERIC},
        {"Slide", [] { return new DGrAnaSlide; }, ID_GRAPH_ANA_SLIDE},
        {"Speedometer", [] { return new DGrAnaSMeter; }, ID_GRAPH_ANA_SMETER},
        {"VU-meter", [] { return new DGrAnaVU; }, ID_GRAPH_ANA_VU},
        {"Arc", [] { return new DGrArc; }, 0},
        {"ASCII", [] { return new DGrAscii; }, ID_GRAPH_ASCII},
        {"Analog clock", [] { return new DGrClockAnalog; }, ID_GRAPH_CLOCK_ANALOG},
        {"Digital clock", [] { return new DGrClockDigital; }, ID_GRAPH_CLOCK_DIGITAL},
        {"Digital fill", [] { return new DGrDigFill; }, ID_GRAPH_DIG_FILL},
        {"Digital text", [] { return new DGrDigText; }, ID_GRAPH_DIG_TEXT},
        {"Ellipse", [] { return new DGrEllipse; }, 0},
        {"Key field", [] { return new DGrKeyBox; }, ID_GRAPH_KEY_BOX},
        {"Message", [] { return new DGrLibText; }, ID_GRAPH_LIB_TEXT},
        {"Line", [] { return new DGrLine; }, 0},
        {"Jump to another block", [] { return new DGrJump; }, ID_GRAPH_JUMP},
        {"Multiple choice", [] { return new DGrMultipleChoice; }, ID_GRAPH_MULTIPLE_CHOICE},
        {"Analog numeric table", [] { return new DGrNumericTable; }, ID_GRAPH_NUMERIC_TABLE},
        {"Rectangle", [] { return new DGrRectangle; }, 0},
        {"Static text",
         [] {
             auto* text = new DGrStaticText;
             text->m_Text.FromString("PUMP");
             return text;
         },
         0},
        {"TCP/IP Command Prompt", [] { return new DGrTCPIPCmdPrompt; }, ID_GRAPH_TCPIP_CMD_PROMPT},
    };
    // One object a case, side by side in rows as wide as the display.
    TDisplay* display = GetTerminal() ? GetTerminal()->GetDisplay() : nullptr;
    // A missing terminal and a terminal without a display both end up as null here, and the layout
    // below cannot do without the display's width.
    ASSERT_NE(display, nullptr);
    const int width = display->GetWidth();
    std::vector<DPoint> places;
    int x = 0, y = 0, rowHeight = 0;
    for (const Case& c : cases) {
        DGrObject* object = c.make();
        // Asks for one common size and then reads the rectangle back. The layout goes by what was
        // read back, in case a kind keeps a size of its own.
        object->SetRect(DRect(0, 0, 40, 30));
        DRect r;
        object->GetRect(r);
        // Starts a new row when the object would pass the right edge. On a display 320 wide, an
        // object 40 wide at x 300 would need 340, so it moves to x 0, below the tallest object of
        // the finished row plus a gap of 4.
        if (x + r.Width() > width) {
            x = 0;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        // The right and bottom edges belong to the rectangle, hence the minus 1: an object 40 wide
        // placed at 44 covers 44 to 83.
        object->SetRect(DRect(x, y, x + r.Width() - 1, y + r.Height() - 1));
        block_->AddTail(object);
        object->ComputeSize();
        places.push_back(DPoint(x, y));
        // The gap keeps the objects apart, so that a double-click meets just one of them. Where
        // two overlap, the choice dialog would come up first.
        x += r.Width() + 4;
        rowHeight = std::max(rowHeight, r.Height());
    }
    // An empty spot: right of the last object when its row has room,
    // else below the last row.
    const DPoint empty = x < width - 1 ? DPoint(x, y) : DPoint(10, y + rowHeight + 10);
    // The spot has to be on the display, or the clicks with the tools would miss the block.
    ASSERT_LT(empty.y, display->GetHeight());
    CViewGraph* view = OpenBlock();
    ASSERT_NE(view, nullptr);
    // Counts by index because places runs parallel to cases: entry i of one belongs to entry i of
    // the other.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.caption);
        std::string caption;
        ScriptedDialogs dialogs;
        dialogs.Expect(0, IDCANCEL, [&](CDialog& d) { caption = d.GetWindowText().c_str(); });
        // One pixel in from the top left corner, so the point is inside the object and not on its
        // edge.
        DoubleClick(view, places[i].x + 1, places[i].y + 1);
        EXPECT_EQ(caption, c.caption) << "the double-click opens the object's sheet";
        if (!c.tool)
            continue;
        // The tool, then a click where the block is empty: a new object's
        // sheet; cancelled, nothing is added.
        const int count = block_->GetCount();
        // Emptied, so the next check sees the title of the second sheet and not what the
        // double-click left here.
        caption.clear();
        dialogs.Expect(0, IDCANCEL, [&](CDialog& d) { caption = d.GetWindowText().c_str(); });
        // Picks the tool as its menu or toolbar command would. Messages are pumped before the
        // click, so that the view has the tool when the click arrives.
        GetMainFrame()->SendMessage(WM_COMMAND, c.tool);
        PumpWindowMessages();
        Click(view, empty.x, empty.y);
        // The added " *" is the mark of a new object's sheet, which separates it from the sheet of
        // the object double-clicked above.
        EXPECT_EQ(caption, std::string(c.caption) + " *");
        EXPECT_EQ(block_->GetCount(), count);
        // Goes back to the pointer, so that the next row's double-click opens an existing object
        // and does not start placing a new one.
        GetMainFrame()->SendMessage(WM_COMMAND, ID_GRAPH_POINTER /* the pointer */);
        PumpWindowMessages();
    }
}

TEST_F(ObjectSheetsTest, AnAlarmBannersSheetAppliesKeepsAndRefusesItsPositions)
{
    DGrAlarmBanner* banner = AddBanner();
    CViewGraph* view = OpenBlock();
    ASSERT_NE(view, nullptr);
    // The rectangle is read from the banner instead of being written down here, because the
    // double-click has to land inside whatever size it has.
    DRect r;
    banner->GetRect(r);

    // Double-clicked: 20 applied, the sheet stays open and clean; 25 and
    // Cancel: the object keeps 20.
    std::vector<std::string> titles;
    std::string caption, afterApply;
    ScriptedDialogs dialogs;
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        auto* sheet = dynamic_cast<DiaGrAlarmBanner*>(&d);
        ASSERT_NE(sheet, nullptr);
        caption = sheet->GetWindowText().c_str();
        titles = PageTitles(*sheet);
        // Control 222 holds the number of positions, as the checks on m_Positions show.
        TypeInto(sheet->general, 222, "20");
        sheet->PressButton(ID_APPLY_NOW);
        EXPECT_EQ(banner->m_Positions.GetValue(), 20u);
        // Taken between Apply and the next typing, since a further change could bring the mark
        // back.
        afterApply = sheet->GetWindowText().c_str();
        EXPECT_FALSE(sheet->IsEnded());
        // Left unapplied on purpose: only the copy has 25 when Cancel ends the sheet.
        TypeInto(sheet->general, 222, "25");
    });
    DoubleClick(view, r.left + 1, r.top + 1);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(caption, "Alarmbanner");
    EXPECT_EQ(afterApply, "Alarmbanner") << "no mark after Apply";
    // The pages depend on the terminal. General always comes first and Dynamics last, and Font and
    // Access appear between them only if the model supports what they edit. For Access, either the
    // security level or the acknowledgement is enough.
    std::vector<std::string> expected = {"General"};
    if (banner->m_Font.IsSupportedByTerminal())
        expected.push_back("Font");
    if (banner->m_SecurityLevel.IsSupportedByTerminal() || banner->m_Ack.IsSupportedByTerminal())
        expected.push_back("Access");
    expected.push_back("Dynamics");
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(banner->m_Positions.GetValue(), 20u);

    // 0 and OK: refused with the positions focused, nothing written.
    int focused = 0;
    // Queued ahead, because the refusal shows a message box that waits for its answer inside the
    // press of OK.
    user_.Answer(IDOK);
    // The OK is pressed inside the callback and is refused, so the sheet is still open afterwards.
    // The Cancel given here is what finally closes it, which makes EditProperties answer 0.
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        auto* sheet = dynamic_cast<DiaGrAlarmBanner*>(&d);
        ASSERT_NE(sheet, nullptr);
        TypeInto(sheet->general, 222, "0");
        sheet->PressButton(IDOK);
        EXPECT_FALSE(sheet->IsEnded());
        // The control the sheet gives the focus to.
        focused = WidgetOf(sheet)->focusWidget() == FindControl(sheet->general, 222) ? 222 : -1;
    });
    EXPECT_EQ(banner->EditProperties(0), 0);
    ASSERT_FALSE(user_.Shown().empty());
    EXPECT_EQ(std::string(user_.Shown().back().text.c_str()), "Value is too small");
    EXPECT_EQ(std::string(user_.Shown().back().caption.c_str()), "Entry is not valid");
    EXPECT_EQ(focused, 222);
    EXPECT_EQ(banner->m_Positions.GetValue(), 20u);
}

// Tries both sides of the limit in one sheet: 41 is refused and leaves the sheet usable, then 40
// is accepted and ends it.
TEST_F(ObjectSheetsPlainBannerTest, FortyOnePositionsAreRefusedAsTooLargeAndFortyTaken)
{
    DGrAlarmBanner* banner = AddBanner();
    CViewGraph* view = OpenBlock();
    ASSERT_NE(view, nullptr);
    DRect r;
    banner->GetRect(r);

    int focused = 0;
    // Noted inside the callback, because the object holds 40 by the time the double-click returns
    // and would no longer show what the refusal left.
    unsigned positionsAfterRefusal = 0;
    // Both start at the value that fails the test, so a callback that never runs or leaves early
    // cannot pass unnoticed.
    bool refusedEnded = true, ended = false;
    user_.Answer(IDOK);
    ScriptedDialogs dialogs;
    dialogs.Expect(0, IDOK, [&](CDialog& d) {
        auto* sheet = dynamic_cast<DiaGrAlarmBanner*>(&d);
        ASSERT_NE(sheet, nullptr);
        TypeInto(sheet->general, 222, "41");
        sheet->PressButton(IDOK);
        refusedEnded = sheet->IsEnded();
        // Asks the sheet for its own focus widget, not the application, so the answer does not
        // depend on the sheet's window being active.
        focused = WidgetOf(sheet)->focusWidget() == FindControl(sheet->general, 222) ? 222 : -1;
        positionsAfterRefusal = banner->m_Positions.GetValue();
        // The most the model takes.
        TypeInto(sheet->general, 222, "40");
        // The same sheet takes the second OK, which shows that a refusal does not spoil it for a
        // corrected entry.
        sheet->PressButton(IDOK);
        ended = sheet->IsEnded();
    });
    DoubleClick(view, r.left + 1, r.top + 1);
    ASSERT_EQ(dialogs.Shown().size(), 1u) << "the double-click opens the sheet";
    EXPECT_FALSE(refusedEnded);
    // Exactly one message: 41 raised it, and 40 must not add another.
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text.c_str()), "Value is too large");
    EXPECT_EQ(std::string(user_.Shown()[0].caption.c_str()), "Entry is not valid");
    EXPECT_EQ(focused, 222);
    EXPECT_EQ(positionsAfterRefusal, 10u) << "nothing written";
    EXPECT_TRUE(ended);
    EXPECT_EQ(banner->m_Positions.GetValue(), 40u);
}

// A K700 V1.10 project whose two symbols were imported in the symbol
// manager and whose block 1 holds a command button showing them.
TEST_F(ObjectSheetsTest, AProjectsCommandButtonOpensOnItsSymbolsAndTheirSize)
{
    // Closes the project made by SetUp. From here on doc_ and block_ are stale, so the block is
    // looked up again in the document opened below.
    doc_->OnCloseDocument();
    PumpWindowMessages();
    const auto path = run_.Folder() / "symbols.zpa";
    // Works on a copy in the run's own folder, so that opening the project cannot change the
    // fixture.
    std::filesystem::copy_file(std::filesystem::path(PNF_FIXTURE_DIR) / "project" / "symbols.zpa", path);
    // Set again for this document, as SetUp did for its own, because OpenBlock starts from the
    // block list.
    SetPendingViewKind(VIEW_BLOCK_LIST);
    ASSERT_NE(run_.App().OpenDocumentFile(path.string().c_str()), nullptr);
    CViewGraph* view = OpenBlock();
    ASSERT_NE(view, nullptr);
    DBlock* block = GetActiveChildDocument()->GetProject()->GetBlockContainer()->FindBlock(1);
    ASSERT_NE(block, nullptr);
    auto* button = dynamic_cast<DGrOPC*>(block->First());
    ASSERT_NE(button, nullptr);
    DRect r;
    button->GetRect(r);
    EXPECT_EQ(r.Width(), 32) << "the symbols' natural size";
    EXPECT_EQ(r.Height(), 24);

    std::vector<std::string> offered, shown;
    int headingHeight = 0, gapBelowHeading = 0, rowHeight = 0;
    ScriptedDialogs dialogs;
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        auto* sheet = dynamic_cast<DiaGrOPC*>(&d);
        ASSERT_NE(sheet, nullptr);
        auto* off = static_cast<CComboBox*>(sheet->general->GetDlgItem(DiaGrOBCGeneral::IDC_OFF));
        // Reads at most two entries, because only the order at the top of the list matters here.
        // The second condition keeps a shorter list from being read past its end.
        for (int i = 0; i < 2 && i < off->GetCount(); ++i)
            offered.push_back(off->GetLBText(i).c_str());
        // The texts are collected in the order of these ids, and the expected list below follows
        // the same order.
        for (int id : {int(DiaGrOBCGeneral::IDC_MASK), int(DiaGrOBCGeneral::IDC_OFF), int(DiaGrOBCGeneral::IDC_ON),
                       int(DiaGrOBCGeneral::IDC_X_SIZE), int(DiaGrOBCGeneral::IDC_Y_SIZE)})
            shown.push_back(sheet->general->GetDlgItem(id)->GetWindowText().c_str());
        // Positions and heights are final only after the page has been shown and laid out. Hence
        // the sheet is shown, the page made active and the events processed before anything is
        // measured.
        WidgetOf(sheet)->show();
        sheet->SetActivePage(sheet->access);
        QApplication::processEvents();
        QWidget* heading = FindControl(sheet->access, DiaGrOBCInput::IDC_OPTIONS);
        QWidget* check = FindControl(sheet->access, 336);
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(check, nullptr);
        headingHeight = heading->height();
        // In Qt, bottom() is the last row that still belongs to the rectangle: a heading at y 0
        // with height 20 has bottom 19, so a check box at y 20 gives a gap of 1.
        gapBelowHeading = check->y() - heading->geometry().bottom();
        rowHeight = check->height();
    });
    DoubleClick(view, r.left + 1, r.top + 1);
    ASSERT_EQ(dialogs.Shown().size(), 1u) << "the double-click opens the sheet";
    // The project's symbols come first in the lists.
    EXPECT_EQ(offered, (std::vector<std::string>{"VALVE0", "VALVE1"}));
    // The last two are the width and height of the symbols, the same 32 and 24 that the object's
    // rectangle gave above.
    EXPECT_EQ(shown, (std::vector<std::string>{"1A2B", "VALVE0", "VALVE1", "32", "24"}));
    // "Input options" heads the page's rows instead of standing as an
    // empty box above them.
    EXPECT_LE(headingHeight, 2 * rowHeight);
    // Less than one row between the heading and the first check box means that no other row would
    // fit there.
    EXPECT_LT(gapBelowHeading, rowHeight);
}

TEST_F(ObjectSheetsTest, ASheetOpensWithItsFirstFieldTakingTheKeyboard)
{
    // What the user types as a sheet comes up lands in its first field, and
    // Return then places the object with it: an analog numeric opened by a
    // double-click, a new key field from its tool.
    auto* number = new DGrAnaNumeric(20, 20);
    block_->AddTail(number);
    number->ComputeSize();
    DRect r;
    number->GetRect(r);
    CViewGraph* view = OpenBlock();
    ASSERT_NE(view, nullptr);

    // What one sheet reports: the control that had the focus when it came up, and whether Return
    // ended it.
    struct Typed {
        int focused = 0;
        bool ended = false;
    };
    // The sheet shown as the user meets it; the keys typed where the focus
    // is, then Return.
    auto typeIntoSheet = [](CDialog& sheet, const char* keys, Typed& typed) {
        // The sheet must be active before the focus is asked for, and the focus is noted before
        // typing, since the keys may move it.
        ActivateDialog(&sheet);
        typed.focused = FocusedControlId();
        // No control is named here. If the focus were elsewhere, the text would end up in the
        // wrong place and the value checks below would fail.
        TypeAtFocus(keys);
        PressKeyAtFocus(Qt::Key_Return);
        typed.ended = sheet.IsEnded();
    };
    Typed address, fields;
    ScriptedDialogs dialogs;
    // Cancel is only the way out if Return fails to end the sheet. When Return does end it, the
    // value is written in spite of the answer given here.
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) { typeIntoSheet(d, "D77", address); });
    DoubleClick(view, r.left + 1, r.top + 1);
    EXPECT_EQ(address.focused, int(DiaGrGeneralPage::IDC_ADDRESS)) << "the analog signal";
    EXPECT_TRUE(address.ended) << "Return is OK";
    EXPECT_EQ(std::string(number->m_IO.GetAddress().c_str()), "D77");

    // Counted before the tool is used, so that the one added object can be told from those already
    // in the block.
    const int count = block_->GetCount();
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) { typeIntoSheet(d, "4", fields); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_GRAPH_KEY_BOX);
    PumpWindowMessages();
    Click(view, 200, 100);
    EXPECT_EQ(fields.focused, 625) << "the number of fields";
    EXPECT_TRUE(fields.ended);
    ASSERT_EQ(block_->GetCount(), count + 1) << "the key field is placed";
    DGrKeyBox* keys = nullptr;
    // Walks the block until the first key field is found. The cast gives null for every other
    // kind, so keys stays null if there is none, and the ASSERT below stops the test before it is
    // used.
    POSITION at = nullptr;
    for (DBase* o = block_->GetFirst(at); o && !keys; o = block_->GetNext(at))
        keys = dynamic_cast<DGrKeyBox*>(o);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->m_Positions.GetValue(), 4u);

    // A text inside a rectangle, chosen in "Select object to edit" by a
    // double-click on its line: what is typed replaces the text.
    auto* frame = new DGrRectangle(20, 120, 120, 80);
    // The rectangle goes in before the text and surrounds it: it starts at 20,120 and measures 120
    // by 80, and the text lies from 30,130 to 90,140. The point 35,135 is inside both, which is
    // what brings up the choice.
    block_->AddTail(frame);
    auto* text = new DGrStaticText;
    text->m_Text.FromString("Level");
    text->SetRect(DRect(30, 130, 90, 140));
    block_->AddTail(text);
    text->ComputeSize();
    Typed replaced;
    dialogs.Expect(CDiaSelectObject::IDD, IDCANCEL, [&](CDialog& d) {
        ActivateDialog(&d);
        // Row 1 is the second line of the list, the text. The last argument makes it a
        // double-click, which both chooses the line and closes the dialog.
        ClickListItem(&d, CDiaSelectObject::IDC_OBJECTS, 1, true);
    });
    // Expected dialogs are used up in the order they were queued, so the choice has to be queued
    // before the sheet that follows from it.
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) { typeIntoSheet(d, "Niveau", replaced); });
    DoubleClick(view, 35, 135);
    // Counts all the dialogs of this test: the number's sheet, the key field's sheet, the choice
    // and the text's sheet.
    EXPECT_EQ(dialogs.Shown().size(), 4u) << "the choice, then the text's sheet";
    EXPECT_EQ(replaced.focused, 296) << "the text";
    EXPECT_TRUE(replaced.ended);
    // The old text is gone entirely, with nothing of "Level" before or after the new word. So the
    // field must come up with its content selected.
    EXPECT_EQ(text->m_Text.GetText(), CString("Niveau"));
    // The message is read only if the check fails, and then the list has a first entry. On
    // success, front() is not called on the empty list.
    EXPECT_TRUE(user_.Shown().empty()) << user_.Shown().front().text.c_str();
}

TEST_F(ObjectSheetsTest, HelpAndF1OnASheetSayWhatTheHelpMenuSays)
{
    AddBar();
    CViewGraph* view = OpenBlock();
    ASSERT_NE(view, nullptr);
    // Allows the messages that come up in this test without an answer being queued for each.
    user_.TolerateMessages();
    // The program's help command: no help is installed beside the program.
    GetMainFrame()->SendMessage(WM_COMMAND, ID_HELP);
    PumpWindowMessages();
    ASSERT_EQ(user_.Shown().size(), 1u);
    // The menu's message serves as the reference that the two texts from the sheet are compared
    // with.
    const std::string noHelp = user_.Shown()[0].text.c_str();
    // Only the beginning is checked, and the rest of the sentence is left open.
    EXPECT_EQ(noHelp.rfind("No help is installed for ", 0), 0u) << noHelp;

    // The sheet's Help button, then F1 in its first field.
    ScriptedDialogs dialogs;
    // The sheet is activated first, because F1 is sent to whatever has the focus.
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        ActivateDialog(&d);
        QWidget* help = FindControl(&d, IDHELP);
        ASSERT_NE(help, nullptr);
        QTest::mouseClick(help, Qt::LeftButton);
        PressKeyAtFocus(Qt::Key_F1);
        // Neither way of asking for help may close the sheet. The Cancel queued with it does that
        // afterwards.
        EXPECT_FALSE(d.IsEnded());
    });
    DoubleClick(view, 30, 40);
    // One message from the menu, one from the button and one from F1. This is an ASSERT because
    // the next two lines read entries 1 and 2.
    ASSERT_EQ(user_.Shown().size(), 3u) << "Help and F1 each tell it";
    EXPECT_EQ(std::string(user_.Shown()[1].text.c_str()), noHelp);
    EXPECT_EQ(std::string(user_.Shown()[2].text.c_str()), noHelp);
}
