// The block manager window as the user works it: opened from the View menu,
// zoomed, boxes selected by click and rubber band, tips over boxes and
// lines, the context menu by where the click fell, and a dragged
// connection that makes a jump object kept in the project file.
#include "platform/ui/WinApp.h"
#include "ui/editors/CViewBlockDiagram.h"

#include "docmodel/DFFont.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/Profile.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DBlockDiagramSettings.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "screenobjects/DGrJump.h"
#include "screenobjects/DTxJump.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/HintRecorder.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockChange.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/editors/BlockDiagram.h"
#include "ui/editors/BlockDiagramSettings.h"
#include "ui/framework/ObjectClipboard.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Fixture that runs the whole program on a new project and opens the block manager. Tests send
// command ids to the main frame and mouse or key events to the view's widget, then check the
// outcome twice: in the project, through doc_, and in the drawn model, through Diagram().
// Coordinates come in two kinds, logical ones for node rectangles and client ones for the mouse,
// and At() turns the first into the second. A test that closes the window or the document has to
// fetch view_ and doc_ anew before using the helpers again.
class BlockDiagramViewTest : public ::testing::Test {
protected:
    // Runs before SetUp, so the profile key is in place when run_.Start() brings the program up.
    BlockDiagramViewTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        // A graphic model with the program's own jump encoder.
        GraphicTerminal::options = GraphicTerminal::Options();
        // The jump test expects a font whose size text is "Resizable". The options are static and
        // have to be set before NewProject makes its terminal.
        GraphicTerminal::options.resizableFonts = true;
        ProjectTestTerminal::graphicDisplay = 1;
        // Both ids get the same factory, so the project has a GraphicTerminal whichever of the two
        // models it starts with. This has to precede NewProject.
        for (int id : {int(TestProjectEnvironment::kTerminalId), 9})
            TerminalRegistry::RegisterModelClass(
                TerminalRegistry::GetClassNameById(id),
                []() -> std::unique_ptr<Terminal> { return std::make_unique<GraphicTerminal>(); });
        // A failed ASSERT here ends SetUp, and gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(run_.Start());
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        // Graphic blocks 0 and 1, nothing leading from one to the other.
        DBlockContainer* blocks = doc_->GetProject()->GetBlockContainer();
        // Removing first matters: if the new project already had a block under the number,
        // GetOrCreateBlock could hand that one back, whatever its kind. The second argument 1
        // makes a graphic block, 0 a text block.
        for (unsigned no : {0u, 1u}) {
            blocks->RemoveBlock(no);
            blocks->GetOrCreateBlock(no, 1);
        }
        // The window opens after the blocks exist, so it finds them on its own. Tests that add a
        // block later must send a view hint before they ask for its box.
        GetMainFrame()->SendMessage(WM_COMMAND, ID_VIEW_BLOCK_MANAGER);
        PumpWindowMessages();
        // The cast gives null both when no such view exists and when it has another type, so one
        // check covers both.
        view_ = dynamic_cast<CViewBlockDiagram*>(FindView(VIEW_BLOCK_DIAGRAM, 0));
        ASSERT_NE(view_, nullptr);
        auto* frame = dynamic_cast<CMDIChildWnd*>(view_->GetParentFrame());
        ASSERT_NE(frame, nullptr);
        // A fixed size keeps client points written as plain numbers, such as (700, 500) further
        // down, inside the window.
        frame->MoveWindow(0, 0, 900, 700);
        PumpWindowMessages();
    }

    // graphicDisplay is static and would otherwise stay set for tests of other fixtures in the
    // same process.
    void TearDown() override { ProjectTestTerminal::graphicDisplay = 0; }

    // Goes through view_ on each call, so it follows when a test puts a reopened view there. view_
    // must not be null.
    BlockDiagram& Diagram() { return *view_->GetDiagram(); }
    // The client point of a logical point.
    QPoint At(CPoint logical)
    {
        // The view converts with the state it has at this moment, so take points right before the
        // mouse action rather than keeping them across a change of zoom or layout.
        const CPoint p = view_->LogicalToClient(logical);
        return QPoint(p.x, p.y);
    }
    // Gives the client point in the middle of a block's box. The block must already be in the
    // diagram, since the result of FindNode is used unchecked.
    QPoint Centre(unsigned number)
    {
        CRect r;
        EXPECT_TRUE(Diagram().FindNode(number)->GetRect(r));
        return At(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    // Presses, moves by way of the halfway point and releases, all in client points. QTest
    // delivers these events directly, so the effect can be checked on return without pumping
    // messages.
    void Drag(QPoint from, QPoint to)
    {
        QWidget* w = WidgetOf(view_);
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, (from + to) / 2);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }
    // Sends the command to the main frame, as a menu would, which passes it on to the active
    // window. A test that opened another window has to activate the block manager again first.
    void Command(UINT id)
    {
        GetMainFrame()->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }
    bool Enabled(UINT id)
    {
        // Asks the view itself for the command's state. enabled starts as false, so a command that
        // no handler answers for counts as disabled.
        struct Probe : CCmdUI {
            void Enable(BOOL on) override { enabled = on != FALSE; }
            bool enabled = false;
        } probe;
        probe.m_nID = id;
        view_->OnCmdMsg(id, &probe);
        return probe.enabled;
    }

    // Members are destroyed in reverse order, so the running program goes before the environment
    // and the clock it was started with.
    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    CZPWinDoc* doc_ = nullptr;
    // Not owned: the window belongs to the program, and closing it leaves this pointer dangling
    // until it is looked up again.
    CViewBlockDiagram* view_ = nullptr;
};

TEST_F(BlockDiagramViewTest, TheViewMenuOpensOneBlockManagerShowingEveryBlock)
{
    auto* frame = static_cast<CZPMdiChildWnd*>(view_->GetParentFrame());
    EXPECT_EQ(frame->GetViewKind(), VIEW_BLOCK_DIAGRAM);
    EXPECT_EQ(frame->GetHelpId(), 334u);
    EXPECT_NE(frame->GetWindowText().Find("Block Manager"), -1);
    ASSERT_NE(Diagram().FindNode(0), nullptr);
    ASSERT_NE(Diagram().FindNode(1), nullptr);
    // A second time the window comes forward instead of a new one.
    Command(ID_VIEW_BLOCK_MANAGER);
    // The same pointer proves that no second view replaced the first. For editors the number
    // passed to FindView is the block's; the block manager is looked up with 0.
    EXPECT_EQ(FindView(VIEW_BLOCK_DIAGRAM, 0), view_);
    // A block made elsewhere joins the diagram.
    doc_->GetProject()->GetBlockContainer()->GetOrCreateBlock(7, 0);
    // The container was changed directly, so the test sends the hint itself. The block has to
    // exist before the hint names it.
    BlockNumberHint hint(7);
    UpdateActiveDocViews(nullptr, HINT_BLOCK_CREATED, &hint);
    EXPECT_NE(Diagram().FindNode(7), nullptr);
}

TEST_F(BlockDiagramViewTest, TheWindowComesBackWhereItWasClosedOrTakesThreeQuartersOfTheMainWindow)
{
    CFrameWnd* frame = view_->GetParentFrame();
    const CString title = frame->GetWindowText();
    // Closes the window, stores a position under its title and opens it again. The close comes
    // first because closing writes the window's own position, which would overwrite the stored
    // one. Both view_ and frame are replaced on the way.
    const auto reopen = [&](const char* stored) {
        frame->SendMessage(WM_CLOSE);
        PumpWindowMessages();
        WriteProfileString("Position", title.c_str(), stored);
        Command(ID_VIEW_BLOCK_MANAGER);
        view_ = dynamic_cast<CViewBlockDiagram*>(FindView(VIEW_BLOCK_DIAGRAM, 0));
        // An EXPECT, because gtest's ASSERT macros return without a value and this lambda returns
        // a rectangle. Callers check frame before they rely on the result.
        EXPECT_NE(view_, nullptr);
        frame = view_ ? view_->GetParentFrame() : nullptr;
        CRect r;
        if (frame)
            frame->GetWindowRect(r);
        return r;
    };
    // Neither entry describes a placement, so both must lead to the default size.
    for (const char* nothing : {"", "damaged"}) {
        const CRect r = reopen(nothing);
        ASSERT_NE(frame, nullptr);
        const CRect room = GetMainFrame()->GetMDIClientRect();
        // Guards the comparison below: with an empty client area, three quarters of nothing would
        // match too easily.
        ASSERT_GT(room.Height(), 100);
        // Multiplied before dividing, in whole numbers: a width of 1001 gives 3003 / 4 = 750.
        EXPECT_EQ(r.Width(), room.Width() * 3 / 4) << nothing;
        EXPECT_EQ(r.Height(), room.Height() * 3 / 4) << nothing;
    }
    // Closed, it leaves its place behind, and a minimised one comes back restored.
    const CRect r = reopen("2,-1,-1,-1,-1,30,40,430,340");
    ASSERT_NE(frame, nullptr);
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(frame->GetWindowPlacement(&placement));
    // The last four numbers of the entry are left, top, right and bottom of the normal rectangle,
    // hence the width of 430 - 30 = 400 below.
    EXPECT_EQ(placement.rcNormalPosition, CRect(30, 40, 430, 340));
    EXPECT_EQ(r.Width(), 400);
    EXPECT_FALSE(frame->IsIconic());
}

TEST_F(BlockDiagramViewTest, ZoomStepsByTwentyWithinItsLimitsAndIsKeptInTheSettings)
{
    struct Case {
        int from;
        UINT command;
        int to;
    };
    // 30061 zooms in and 30062 zooms out. A step leads to the next multiple of 20 rather than
    // adding 20: 30 goes up to 40, not 50, and 35 goes down to 20, not 15. The ends are 20 and
    // 200, where a further step changes nothing.
    const Case cases[] = {{100, 30061, 120}, {180, 30061, 200}, {200, 30061, 200}, {35, 30062, 20},
                          {30, 30061, 40},   {20, 30062, 20},   {21, 30062, 20}};
    for (const Case& c : cases) {
        // Sets the start value directly, which also allows values between the steps, such as 35 or
        // 21, that the commands themselves would not reach.
        view_->SetZoom(c.from, FALSE);
        Command(c.command);
        EXPECT_EQ(view_->GetZoom(), c.to) << c.from;
        EXPECT_EQ(int(doc_->GetProject()->GetBlockDiagramSettings()->m_Scale.GetValue()), c.to) << c.from;
    }
    view_->SetZoom(200, FALSE);
    // At the upper limit only the way back is offered.
    EXPECT_FALSE(Enabled(30061));
    EXPECT_TRUE(Enabled(30062));
}

TEST_F(BlockDiagramViewTest, ClicksAndTheRubberBandSelectWhatTheyCover)
{
    QWidget* w = WidgetOf(view_);
    BlockNode* zero = Diagram().FindNode(0);
    BlockNode* one = Diagram().FindNode(1);
    // Starts with nothing selected, so the click has to select box 1 and nothing else for
    // GetSingleSelectedNode to return it.
    QTest::mouseClick(w, Qt::LeftButton, {}, Centre(1));
    EXPECT_TRUE(one->m_selected);
    EXPECT_EQ(view_->GetSingleSelectedNode(), one);
    // A click on the selected box clears the selection.
    QTest::mouseClick(w, Qt::LeftButton, {}, Centre(1));
    EXPECT_FALSE(one->m_selected);

    // A band around box 0 only, then one that cuts through it.
    CRect r0;
    zero->GetRect(r0);
    // The band runs 4 logical units outside box 0 on every side. It selects the box because it
    // encloses it completely.
    Drag(At(CPoint(r0.left - 4, r0.top - 4)), At(CPoint(r0.right + 4, r0.bottom + 4)));
    EXPECT_TRUE(zero->m_selected);
    EXPECT_FALSE(one->m_selected);
    // This band stops at the middle of the box. Touching is not enough, and the new band also
    // drops the selection left by the one before.
    Drag(At(CPoint(r0.left - 4, r0.top - 4)), At(CPoint((r0.left + r0.right) / 2, r0.bottom + 4)));
    EXPECT_FALSE(zero->m_selected);

    // Ctrl+Delete deletes nothing; select all selects the visible boxes.
    Command(30151);
    EXPECT_TRUE(zero->m_selected && one->m_selected);
    // Both boxes are selected at this point, so a Delete that ignored the Ctrl key would have
    // something to remove.
    QTest::keyClick(w, Qt::Key_Delete, Qt::ControlModifier);
    PumpWindowMessages();
    EXPECT_NE(doc_->GetProject()->GetBlockContainer()->FindBlock(1), nullptr);
}

TEST_F(BlockDiagramViewTest, TipsNameTheBoxOrLineUnderTheCursor)
{
    // The name is changed behind the view's back, so the refresh on the next line is what brings
    // it into the diagram.
    doc_->GetProject()->GetBlockContainer()->FindBlock(1)->m_Name.FromString("PUMPS");
    UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
    CObject* item = nullptr;
    CRect r1;
    Diagram().FindNode(1)->GetRect(r1);
    // GetTipText takes logical points, unlike the mouse helpers. The text is made of the block's
    // kind, its number and its name.
    EXPECT_EQ(view_->GetTipText(CPoint(r1.left + 2, r1.top + 2), item), CString("Graphic block 1 - PUMPS"));
    EXPECT_EQ(item, Diagram().FindNode(1));
    EXPECT_EQ(CViewBlockDiagram::GetNodeText(Diagram().m_globalNode),
              CString("Root object for globally referenced blocks"));
    // item still points to box 1 from the call above, so the null below shows that a miss clears
    // it.
    EXPECT_TRUE(view_->GetTipText(CPoint(-100, -100), item).IsEmpty());
    EXPECT_EQ(item, nullptr);
}

TEST_F(BlockDiagramViewTest, TheContextMenuFollowsWhatLiesUnderTheRightClick)
{
    std::vector<CString> firsts;
    // Takes the place of the real popup, which would wait for a user. Returning 0 means that no
    // command was chosen, and the first entry's text is enough to tell the menus apart.
    PopupMenuHandler previous = SetPopupMenuHandler([&firsts](CMenu& menu) -> UINT {
        CString text;
        menu.GetMenuString(0, text, MF_BYPOSITION);
        firsts.push_back(text);
        return 0;
    });
    QWidget* w = WidgetOf(view_);
    // Moves 2000 pixels right and down to get far beyond the boxes, so the click falls on empty
    // ground.
    QTest::mouseClick(w, Qt::RightButton, {}, At(CPoint(-50, -50)) + QPoint(2000, 2000));
    QTest::mouseClick(w, Qt::RightButton, {}, Centre(1));
    // Put back before the first ASSERT: the handler refers to the local vector, and an early
    // return would leave it installed after the vector is gone.
    SetPopupMenuHandler(previous);
    ASSERT_EQ(firsts.size(), 2u);
    EXPECT_EQ(firsts[0], CString("Add &block"));
    EXPECT_EQ(firsts[1], CString("&Delete block"));
    // The box under the click became the selection.
    EXPECT_TRUE(Diagram().FindNode(1)->m_selected);
}

TEST_F(BlockDiagramViewTest, ADraggedBlockJumpMakesAJumpObjectKeptInTheFile)
{
    Command(30114);
    // Without this mode the drag below would not draw a connection, and the later checks would
    // fail for a misleading reason.
    ASSERT_EQ(view_->GetToolMode(), int(CViewBlockDiagram::ModeBlockJump));
    Drag(Centre(0), Centre(1));
    auto* block = dynamic_cast<DGraphicBlock*>(doc_->GetProject()->GetBlockContainer()->FindBlock(0));
    ASSERT_NE(block, nullptr);
    POSITION p;
    // Block 0 was empty, so the first object is the one the drag made. GetFirst also sets p.
    auto* jump = dynamic_cast<DGrJump*>(block->GetFirst(p));
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(int(jump->m_BlockNo.GetValue()), 1);
    EXPECT_EQ(jump->GetX(), 0);
    EXPECT_EQ(jump->GetY(), 0);
    DFFont made;
    jump->GetFont(made);
    EXPECT_EQ(made.GetSizeText(), CString("Resizable"));
    // The diagram shows the arrow from 0 to 1.
    bool arrow = false;
    // Searches all references instead of relying on a position in the list. Only a link of kind 1
    // leading from block 0 to block 1 counts.
    for (const auto& r : Diagram().m_references)
        arrow = arrow || (r->m_kind == 1 && r->m_from == 0 && r->m_to == 1);
    EXPECT_TRUE(arrow);
    // A drag from the global node in this mode starts nothing.
    const size_t before = Diagram().m_references.size();
    CRect g;
    ASSERT_TRUE(Diagram().m_globalNode->GetRect(g));
    // The drag ends on a valid target, so the start on the global node is what must prevent a new
    // reference.
    Drag(At(CPoint(g.left + 3, g.top + 3)), Centre(1));
    EXPECT_EQ(Diagram().m_references.size(), before);

    // File > Save, close, open: the jump is in the file, the arrow back.
    const std::string project = (run_.Folder() / "jumps.zpa").string();
    ScriptedDialogs dialogs;
    // Scripted before the command, because the file dialog opens and closes within it. The
    // callback fills in the name and IDOK then ends the dialog.
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK,
                   [&project](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(project.c_str()); });
    Command(ID_FILE_SAVE);
    // From here on doc_, view_, block and jump point to objects of the closed document. Each is
    // fetched again before its next use.
    doc_->OnCloseDocument();
    PumpWindowMessages();
    doc_ = dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(project.c_str()));
    ASSERT_NE(doc_, nullptr);
    block = dynamic_cast<DGraphicBlock*>(doc_->GetProject()->GetBlockContainer()->FindBlock(0));
    ASSERT_NE(block, nullptr);
    jump = dynamic_cast<DGrJump*>(block->GetFirst(p));
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(int(jump->m_BlockNo.GetValue()), 1);
    // The jump shows its target's number as its text, and that text comes back from the file too.
    EXPECT_EQ(jump->m_Text.GetText(), CString("1"));
    DFFont font;
    jump->GetFont(font);
    EXPECT_EQ(font.GetSizeText(), CString("Resizable"));
    Command(ID_VIEW_BLOCK_MANAGER);
    view_ = dynamic_cast<CViewBlockDiagram*>(FindView(VIEW_BLOCK_DIAGRAM, 0));
    ASSERT_NE(view_, nullptr);
    // Reset, or the arrow found before saving would make the check below pass by itself.
    arrow = false;
    for (const auto& r : Diagram().m_references)
        arrow = arrow || (r->m_kind == 1 && r->m_from == 0 && r->m_to == 1);
    EXPECT_TRUE(arrow);
}

TEST_F(BlockDiagramViewTest, ALineEndingOnEmptySpaceOffersANewBlockAndLeadsToIt)
{
    Diagram().m_OpenNewBlock = false;
    Command(30114);
    // From the Unref node nothing starts.
    const size_t before = Diagram().m_references.size();
    CRect unref;
    ASSERT_TRUE(Diagram().m_unrefNode->GetRect(unref));
    // The jump tool is active and box 1 is a valid end, so only the starting node can rule the
    // connection out.
    Drag(At(CPoint(unref.left + 3, unref.top + 3)), Centre(1));
    EXPECT_EQ(Diagram().m_references.size(), before);

    ScriptedDialogs dialogs;
    // Plays the user in the dialog that the drag brings up: number 4, a name, the graphic kind,
    // then OK.
    dialogs.Expect(CDiaBlockHeaderCreate::IDD, IDOK, [](CDialog& d) {
        TypeInto(&d, CDiaBlockHeaderCreate::IDC_NUMBER, "4");
        TypeInto(&d, CDiaBlockHeaderCreate::IDC_NAME, "VALVES");
        // Clicks near the left edge, on the button's indicator. The centre of a wide control may
        // lie past its label, where Qt ignores the click.
        QTest::mouseClick(FindControl(&d, CDiaBlockHeaderCreate::IDC_GRAPHIC), Qt::LeftButton, {}, QPoint(6, 6));
    });
    // Empty space, right below.
    const QPoint empty(700, 500);
    CObject* under = nullptr;
    // Makes sure that the layout really left this point free. The tip lookup wants logical
    // coordinates, so the client point is converted first.
    ASSERT_TRUE(view_->GetTipText(view_->ClientToLogical(CPoint(empty.x(), empty.y())), under).IsEmpty());
    Drag(Centre(0), empty);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    ASSERT_NE(doc_->GetProject()->GetBlockContainer()->FindBlock(4), nullptr);
    EXPECT_NE(Diagram().FindNode(4), nullptr);
    POSITION p;
    auto* jump = dynamic_cast<DGrJump*>(doc_->GetProject()->GetBlockContainer()->FindBlock(0)->GetFirst(p));
    ASSERT_NE(jump, nullptr);
    // The jump leads to the number typed in the dialog, so it can only have been completed after
    // the block was created.
    EXPECT_EQ(int(jump->m_BlockNo.GetValue()), 4);
    bool arrow = false;
    for (const auto& r : Diagram().m_references)
        arrow = arrow || (r->m_kind == 1 && r->m_from == 0 && r->m_to == 4);
    EXPECT_TRUE(arrow);
}

TEST_F(BlockDiagramViewTest, TheSettingsSheetEditsTheLookAndOkKeepsItInTheProject)
{
    using Block = CPtyPgBlockDiagramBlock;
    std::vector<CString> titles;
    // Each of these starts with the opposite of the value expected after the command. If the
    // callback did not run, or left early at its ASSERT, the checks at the end would fail instead
    // of passing by default.
    bool applyShown = true;
    bool rowsWhileRaised = true;
    bool rowsWhileFlat = false;
    bool keyFieldEnabled = true;
    UINT keyFieldTicked = 1;
    COLORREF afterCancel = 0;
    ScriptedDialogs dialogs;
    // The sheet is expected under the id 0. The callback runs while the sheet is open inside
    // Command, so it collects results in the locals above.
    dialogs.Expect(0, IDOK, [&](CDialog& d) {
        auto* sheet = dynamic_cast<CDiaBlockDiagramSettings*>(&d);
        ASSERT_NE(sheet, nullptr);
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            titles.push_back(sheet->GetPage(i)->GetCaption());
        CWnd* apply = sheet->GetDlgItem(ID_APPLY_NOW);
        // A button that is missing and one that is hidden both count as not shown.
        applyShown = apply && apply->IsWindowVisible();
        // "3D effects" greys the four colour rows at once, and brings them
        // back.
        Block& block = sheet->m_block;
        // Samples a label, swatch or choose button from each of the four colour rows, with the
        // first row checked in full.
        auto rowsEnabled = [&block] {
            bool all = true;
            for (int id : {Block::IDC_GRAPH_LABEL, Block::IDC_GRAPH_SWATCH, Block::IDC_GRAPH_CHOOSE,
                           Block::IDC_TEXT_SWATCH, Block::IDC_SYSTEM_CHOOSE, Block::IDC_PSEUDO_LABEL})
                all = all && block.GetDlgItem(id)->IsWindowEnabled();
            return all;
        };
        // The box's first state comes from the project's settings, so it is clicked only if
        // unticked. The click at the end of this step then leaves it unticked, which is the value
        // OK must store.
        if (!block.IsDlgButtonChecked(Block::IDC_3D))
            QTest::mouseClick(FindControl(&block, Block::IDC_3D), Qt::LeftButton, {}, QPoint(6, 6));
        rowsWhileRaised = rowsEnabled();
        QTest::mouseClick(FindControl(&block, Block::IDC_3D), Qt::LeftButton, {}, QPoint(6, 6));
        rowsWhileFlat = rowsEnabled();
        // A colour dialog cancelled leaves the colour.
        const COLORREF before = block.m_ColorBlockGraph;
        // Added while the sheet is open, because the colour dialog comes up on top of it. It is
        // the second of the two dialogs counted below.
        dialogs.Expect(IDD_COLOR_PLATFORM, IDCANCEL);
        block.SendMessage(WM_COMMAND, Block::IDC_GRAPH_CHOOSE);
        afterCancel = block.m_ColorBlockGraph == before ? 1 : 0;
        // No function keys on this model: the key-field options are grey
        // and unticked.
        sheet->SetActivePage(2);
        keyFieldEnabled = sheet->m_edit.GetDlgItem(CPtyPgBlockDiagramEdit::IDC_INSERT_KEY_FIELD)->IsWindowEnabled();
        keyFieldTicked = sheet->m_edit.IsDlgButtonChecked(CPtyPgBlockDiagramEdit::IDC_INSERT_KEY_FIELD);
        EXPECT_TRUE(sheet->m_edit.GetDlgItem(CPtyPgBlockDiagramEdit::IDC_DEL_REF)->IsWindowEnabled());
        // Straight lines.
        sheet->SetActivePage(1);
        // CheckDlgButton sets a single button and does not clear its neighbours, so both halves of
        // the choice are set by hand.
        sheet->m_reference.CheckDlgButton(CPtyPgBlockDiagramReference::IDC_BENDS, 0);
        sheet->m_reference.CheckDlgButton(CPtyPgBlockDiagramReference::IDC_STRAIGHT, 1);
    });
    DBlockDiagramSettings* settings = doc_->GetProject()->GetBlockDiagramSettings();
    // Starts from 0, so that the 1 read after OK can only come from the sheet.
    settings->m_RefDrawStraight.SetValue(0);
    Command(30153);
    ASSERT_EQ(dialogs.Shown().size(), 2u);
    EXPECT_EQ(titles, (std::vector<CString>{"Block", "Reference", "Edit"}));
    EXPECT_FALSE(applyShown);
    EXPECT_FALSE(rowsWhileRaised);
    EXPECT_TRUE(rowsWhileFlat);
    EXPECT_EQ(afterCancel, 1u);
    EXPECT_FALSE(keyFieldEnabled);
    EXPECT_EQ(keyFieldTicked, 0u);
    // OK: the project and the diagram have the new look.
    EXPECT_EQ(settings->m_RefDrawStraight.GetValue(), 1);
    EXPECT_EQ(settings->m_Block3DLook.GetValue(), 0);
    EXPECT_TRUE(Diagram().m_RefDrawStraight);
    EXPECT_FALSE(Diagram().m_Block3DLook);
}

TEST_F(BlockDiagramViewTest, CancelOfTheSettingsSheetChangesNoSetting)
{
    DBlockDiagramSettings* settings = doc_->GetProject()->GetBlockDiagramSettings();
    DBlockDiagramSettings before;
    // A separate copy to compare with, since settings points to the live object that the sheet
    // could change.
    before.CopyFrom(settings);
    const bool straight = Diagram().m_RefDrawStraight;
    const bool raised = Diagram().m_Block3DLook;
    // Clears what the fixture's own changes left, so that the check at the end speaks for the
    // sheet alone.
    doc_->SetModifiedFlag(FALSE);
    ScriptedDialogs dialogs;
    dialogs.Expect(0, IDCANCEL, [&](CDialog& d) {
        auto* sheet = dynamic_cast<CDiaBlockDiagramSettings*>(&d);
        ASSERT_NE(sheet, nullptr);
        // Something changed on every page first.
        QTest::mouseClick(FindControl(&sheet->m_block, CPtyPgBlockDiagramBlock::IDC_3D), Qt::LeftButton, {},
                          QPoint(6, 6));
        sheet->SetActivePage(1);
        // The changes are relative to what the sheet shows, so they are real changes whatever the
        // defaults are: with straight lines ticked, bends become 1 and straight 0, and the other
        // way round.
        const int straightNow = sheet->m_reference.IsDlgButtonChecked(CPtyPgBlockDiagramReference::IDC_STRAIGHT);
        sheet->m_reference.CheckDlgButton(CPtyPgBlockDiagramReference::IDC_BENDS, straightNow);
        sheet->m_reference.CheckDlgButton(CPtyPgBlockDiagramReference::IDC_STRAIGHT, !straightNow);
        sheet->SetActivePage(2);
        sheet->m_edit.CheckDlgButton(CPtyPgBlockDiagramEdit::IDC_DEL_REF,
                                     !sheet->m_edit.IsDlgButtonChecked(CPtyPgBlockDiagramEdit::IDC_DEL_REF));
    });
    Command(30153);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_TRUE(settings->IsEqual(&before));
    // The diagram keeps its own copies of the look, so they are checked apart from the project's
    // settings.
    EXPECT_EQ(Diagram().m_RefDrawStraight, straight);
    EXPECT_EQ(Diagram().m_Block3DLook, raised);
    EXPECT_FALSE(doc_->IsModified());
}

TEST_F(BlockDiagramViewTest, DeleteAsksFirstAndTakesTheJumpsIntoTheBlockWithIt)
{
    Command(30114);
    Drag(Centre(0), Centre(1));
    // Makes sure that there is a jump to lose; otherwise the zero count at the end would prove
    // nothing.
    ASSERT_EQ(doc_->GetProject()->GetBlockContainer()->FindBlock(0)->GetCount(), 1);
    QWidget* w = WidgetOf(view_);
    QTest::mouseClick(w, Qt::LeftButton, {}, Centre(1));
    ScriptedUser user;
    // The answer is queued before the key press, as the question is asked and answered while the
    // key is handled.
    user.Answer(IDNO);
    QTest::keyClick(w, Qt::Key_Delete);
    PumpWindowMessages();
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text, CString("Selected items will be deleted. Proceed?"));
    EXPECT_EQ(user.Shown()[0].caption, CString("Delete"));
    EXPECT_NE(doc_->GetProject()->GetBlockContainer()->FindBlock(1), nullptr);
    user.Answer(IDYES);
    // No second click is needed: answering No left box 1 selected.
    QTest::keyClick(w, Qt::Key_Delete);
    PumpWindowMessages();
    EXPECT_EQ(doc_->GetProject()->GetBlockContainer()->FindBlock(1), nullptr);
    EXPECT_EQ(Diagram().FindNode(1), nullptr);
    // The jump in block 0 went with it.
    EXPECT_EQ(doc_->GetProject()->GetBlockContainer()->FindBlock(0)->GetCount(), 0);
}

// A block cut or deleted here while its editor is open takes the editor
// with it: the editor never shows (or paints) a block that is gone.
TEST_F(BlockDiagramViewTest, ABlockCutOrDeletedClosesItsEditor)
{
    // The first round uses the fixture's block 1. That round removes it, so the second creates it
    // again and refreshes the diagram to get its box back.
    for (bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut" : "deleted");
        DBlockContainer* blocks = doc_->GetProject()->GetBlockContainer();
        if (!blocks->FindBlock(1)) {
            blocks->GetOrCreateBlock(1, 1);
            UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
        }
        ASSERT_TRUE(OpenGraphicBlockView(1));
        PumpWindowMessages();
        ASSERT_NE(FindView(VIEW_GRAPHIC_EDITOR, 1), nullptr);
        // Opening the editor made it the active window. The block manager has to be in front again
        // for the cut command to reach it.
        ASSERT_TRUE(ActivateView(VIEW_BLOCK_DIAGRAM, 0, TRUE));
        QWidget* w = WidgetOf(view_);
        QTest::mouseClick(w, Qt::LeftButton, {}, Centre(1));
        ScriptedUser user;
        if (cut) {
            Command(ID_EDIT_CUT);
        } else {
            // Only deleting asks for confirmation. Cutting runs without a scripted answer.
            user.Answer(IDYES);
            QTest::keyClick(w, Qt::Key_Delete);
        }
        PumpWindowMessages();
        // Closed windows may still wait for their deferred deletion. Carrying it out now makes
        // sure that the editor is really gone before the lookup.
        FlushDeferredDeletes();
        ASSERT_EQ(blocks->FindBlock(1), nullptr);
        EXPECT_EQ(FindView(VIEW_GRAPHIC_EDITOR, 1), nullptr) << "the editor of the block is closed";
    }
}

TEST_F(BlockDiagramViewTest, CopiedBlocksPasteUnderANewNumberWithOneRefresh)
{
    // No block selected: only the picture goes.
    view_->ClearSelection();
    Command(ID_EDIT_COPY);
    EXPECT_FALSE(GetClipboardDib().IsNull());
    EXPECT_FALSE(ClipboardHasObject(view_, kKindBlockContainer));
    Command(30151);
    Command(ID_EDIT_COPY);
    // The pair to the check above: with blocks selected, the block container travels on the
    // clipboard as well.
    ASSERT_TRUE(ClipboardHasObject(view_, kKindBlockContainer));
    // Both numbers are taken: each asks for another.
    ScriptedDialogs dialogs;
    // Answered in the order in which the blocks are pasted, so the first gets 5 and the second 6.
    // The number is captured by value because each callback runs after its loop pass has ended.
    for (const char* number : {"5", "6"})
        dialogs.Expect(CDiaBlockChange::IDD, IDOK,
                       [number](CDialog& d) { TypeInto(&d, CDiaBlockChange::IDC_NEW_NO, number); });
    // Opened just before the paste, so the copying leaves no hints in it. It becomes the active
    // window, which is why the block manager is activated again before the paste.
    HintRecorderView* recorder = OpenHintRecorder();
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(ActivateView(VIEW_BLOCK_DIAGRAM, 0, TRUE));
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(dialogs.Shown().size(), 2u);
    // Each placed block is announced, then one refresh.
    EXPECT_EQ(recorder->hints, (std::vector<int>{HINT_BLOCK_CREATED, HINT_BLOCK_CREATED, HINT_REFRESH}));
    // The refresh carries no block number and is recorded as -1.
    EXPECT_EQ(recorder->numbers, (std::vector<int>{5, 6, -1}));
    DBlockContainer* blocks = doc_->GetProject()->GetBlockContainer();
    ASSERT_NE(blocks->FindBlock(5), nullptr);
    EXPECT_TRUE(blocks->FindBlock(6) && blocks->FindBlock(6)->IsGraphicBlock());
    EXPECT_NE(Diagram().FindNode(6), nullptr);
}

TEST_F(BlockDiagramViewTest, ATextBlockGetsItsJumpWhereItsTextEnds)
{
    DBlockContainer* blocks = doc_->GetProject()->GetBlockContainer();
    auto* text = dynamic_cast<DTextBlock*>(blocks->GetOrCreateBlock(2, 0));
    ASSERT_NE(text, nullptr);
    unsigned row = 0;
    unsigned col = 0;
    // "Tank" fills columns 0 to 3 of row 0, so the first free place, where the jump must go, is
    // column 4.
    ASSERT_TRUE(text->InsertStaticString(row, col, "Tank"));
    BlockNumberHint hint(2);
    UpdateActiveDocViews(nullptr, HINT_BLOCK_CREATED, &hint);
    Command(30114);
    Drag(Centre(2), Centre(1));
    DTxJump* jump = nullptr;
    POSITION p;
    // The static text lies in the same block, so the loop picks the jump out by its type.
    for (DBase* o = text->GetFirst(p); o; o = text->GetNext(p))
        if (auto* j = dynamic_cast<DTxJump*>(o))
            jump = j;
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(int(jump->m_BlockNo.GetValue()), 1);
    EXPECT_EQ(jump->GetRow(), 0u);
    EXPECT_EQ(jump->GetCol(), 4u);
}

} // namespace
