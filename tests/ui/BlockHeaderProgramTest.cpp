// The block header and the block creation dialog in the running program on
// real models: a graphic block's header filled in from the block list and
// renumbered, kept by File > Save; an open text editor following the
// screen size chosen in its block's header; new blocks made from the block
// manager's menu, its context menu and a connection dropped on empty space.
#include "docmodel/EditionTexts.h"
#include "drivers/DriverSelection.h"
#include "platform/base/Profile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DMacro.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrJump.h"
#include "screenobjects/DTxJump.h"
#include "terminals/K300BranchModels.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/editors/BlockDiagram.h"
#include "ui/editors/CViewBlockDiagram.h"
#include "ui/editors/CViewText.h"
#include "ui/framework/CDiaColor.h"
#include "ui/sheets/CColorSelect.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using ProgramHeader = CDiaBlockHeader;

// The K300 (40 x 8, second size 20 x 4) with the test driver.
class BlockHeaderProgramK300 : public VOXK300_100 {
public:
    // Accepts whatever driver is stored, so the choice does not depend on the drivers this model
    // would normally take.
    int AcceptsStoredDriver(const DriverSelection&) const override { return 1; }
    // Fills in the test driver's file, title and family, and returns 1 to say that there is a
    // default.
    int GetDefaultDriver(CString& file, CString& title, CString& family) const override
    {
        file = "testdrv";
        title = "Test Serial";
        family = "TS-3";
        return 1;
    }
};

// The fixture runs the whole program. StartOn brings up a project and its block list, Select and
// Command act on them like a user, and SaveCloseAndOpen passes the project through a file. Dialog
// scripts are queued in dialogs_ before the action that opens the dialog.
class BlockHeaderProgramTest : public ::testing::Test {
protected:
    // The profile key has to be in place before StartOn writes the model's name to the profile.
    BlockHeaderProgramTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }

    // The program with a new project on the model, showing the block list.
    void StartOn(const char* model)
    {
        // The order counts: the program starts, then the model, the default driver selection and
        // the wanted view are set, and then NewProject uses them. Setting them later would not
        // affect the project just made.
        ASSERT_TRUE(run_.Start());
        ASSERT_TRUE(WriteProfileString("General", "Terminal", model));
        TestProjectEnvironment::Selection().WriteDefault();
        SetPendingViewKind(VIEW_BLOCK_LIST);
        run_.NewProject();
        doc_ = GetActiveChildDocument();
        ASSERT_NE(doc_, nullptr);
        // FindView gives a general view; the cast yields null if the view is missing or of another
        // class, and the ASSERT stops there.
        list_ = dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0));
        ASSERT_NE(list_, nullptr);
    }
    DProject* Project() const { return doc_->GetProject(); }
    DBlockContainer* Blocks() const { return Project()->GetBlockContainer(); }
    // Selects the row of one block. The list is refilled first because tests add blocks straight
    // to the container; if no row carries the number, nothing is selected.
    void Select(unsigned no)
    {
        list_->Refill();
        COEListCtrl* rows = list_->GetListCtrl();
        // Drops the earlier selection, so the header button acts on the one block asked for.
        rows->SelectItem(-1, false);
        for (int i = 0; i < rows->GetItemCount(); ++i)
            if (rows->GetItemData(i) == no)
                rows->SelectItem(i, true);
        // The rows were selected by code, so the buttons are brought up to date by hand before one
        // of them is pressed.
        list_->UpdateButtons();
    }
    // SendMessage returns when the command has been handled; the pump then deals with messages the
    // command left in the queue.
    void Command(UINT id)
    {
        GetMainFrame()->SendMessage(WM_COMMAND, id);
        PumpWindowMessages();
    }
    // Saves under a name in the run's own folder, closes the document and loads the file again.
    // doc_ and list_ are not updated, so a caller goes on with the returned document, which is
    // null if opening failed.
    CZPWinDoc* SaveCloseAndOpen()
    {
        const std::string project = (run_.Folder() / "header.zpa").string();
        // The path is captured by value, so the script keeps its own copy until the save dialog
        // runs it.
        dialogs_.Expect(AFX_IDD_FILESAVE, IDOK,
                        [project](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(project.c_str()); });
        Command(ID_FILE_SAVE);
        doc_->OnCloseDocument();
        PumpWindowMessages();
        return dynamic_cast<CZPWinDoc*>(run_.App().OpenDocumentFile(project.c_str()));
    }
    // Clicks at the left edge, where the radio's mark is, since the centre of a wide radio can lie
    // beyond its text.
    static void ClickRadio(CDialog& d, int id)
    {
        QWidget* radio = FindControl(&d, id);
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        PumpWindowMessages();
    }
    // The colour dialog's answer: a click on the grid's cell of the colour.
    static ScriptedDialogs::Steps PickColor(int color)
    {
        // The colour is captured by value because PickColor has returned long before the dialog
        // opens and runs the script.
        return [color](CDialog& d) {
            auto* grid = dynamic_cast<CColorSelect*>(d.GetDlgItem(CDiaColor::IDC_GRID));
            ASSERT_NE(grid, nullptr);
            // The colour is first turned into its cell, then into the cell's rectangle; the click
            // goes five pixels inside the upper left corner.
            const CRect r = grid->GetCellRect(grid->CellOfColor(color));
            QTest::mouseClick(WidgetOf(grid), Qt::LeftButton, {}, QPoint(r.left + 5, r.top + 5));
        };
    }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ProgramRun run_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    // doc_ and list_ are borrowed from the running program and are set by StartOn.
    CZPWinDoc* doc_ = nullptr;
    CViewBlockList* list_ = nullptr;
};

// Block 5 becomes block 7 in its header. The test plants a reference to 5 in each kind of place
// listed below, then checks the reloaded file, so a reference that was changed in memory but not
// saved would fail too.
TEST_F(BlockHeaderProgramTest, AGraphicBlocksHeaderAndNewNumberAreKeptWithEveryReference)
{
    // An ASSERT inside StartOn leaves StartOn alone; this wrapper makes its failure end the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(StartOn("VOXK700_600"));
    Blocks()->GetOrCreateBlock(2, 1)->m_Name.FromString("Pumps");
    DBlock* five = Blocks()->GetOrCreateBlock(5, 1);
    five->m_Name.FromString("Tank");
    // References to 5: a jump inside a group, a text jump, a local and a
    // global key, a macro step; and a jump to 4 that stays.
    DBlock* three = Blocks()->GetOrCreateBlock(3, 1);
    // The jump sits inside a group, so the renumbering has to look into groups and not just at the
    // block's direct objects.
    auto* grouped = new DGrJump(40, 40);
    grouped->m_BlockNo.FromString("5");
    auto* group = new DGrGroup(40, 40, 20, 10);
    group->AddMember(grouped);
    // The raw pointers are handed over to the group and the block; nothing in the test deletes
    // them.
    three->AddTail(group);
    // This jump is the counter-example: it names 4 and must still name 4 after 5 has become 7.
    auto* other = new DGrJump(0, 0);
    other->m_BlockNo.FromString("4");
    three->AddTail(other);
    auto* text = new DTxJump;
    text->m_BlockNo.FromString("5");
    Blocks()->GetOrCreateBlock(4, 0)->AddTail(text);
    // Key 3 is global to the project and key 1 is local to block 3; the same numbers are used to
    // find them after loading.
    for (DKey* key : {Project()->GetKeyContainer()->FindOrCreate(3), three->GetLocalKeys()->FindOrCreate(1)}) {
        key->m_Type.SetValue(KeyAction::BlockJump);
        key->m_BlockNo.FromString("5");
    }
    auto* macro = new DMacroEventContainer;
    auto* step = new DMacroKey;
    step->m_Type.SetValue(KeyAction::BlockJump);
    step->m_BlockNo.FromString("5");
    macro->AddTail(step);
    Project()->GetMacrosContainer()->AddTail(macro);

    // Done after the blocks have been made, since Select refills the list from the container.
    Select(5);
    dialogs_.Expect(ProgramHeader::IDD, IDOK, [this](CDialog& d) {
        TypeInto(&d, ProgramHeader::kSignalIds[ProgramHeader::DisplaySignal].address, "D10");
        TypeInto(&d, ProgramHeader::kSignalIds[ProgramHeader::PrintSignal].address, "D11");
        ChooseComboEntry(&d, ProgramHeader::IDC_LEVEL, "3");
        ASSERT_TRUE(d.GetDlgItem(ProgramHeader::IDC_BACKGROUND)->IsWindowEnabled());
        QTest::mouseClick(FindControl(&d, ProgramHeader::IDC_BACKGROUND), Qt::LeftButton);
        // Typing the number makes the name follow: 2 has to show "Pumps".
        TypeInto(&d, ProgramHeader::IDC_BACKGROUND_NO, "2");
        EXPECT_EQ(ComboEntryShown(&d, ProgramHeader::IDC_BACKGROUND_NAME), "Pumps");
        ASSERT_TRUE(d.GetDlgItem(ProgramHeader::IDC_CURSOR_COLOR)->IsWindowEnabled());
        // The script's result is IDCANCEL, yet colour 9 is expected in the file: the click on the
        // cell must itself make the choice. The script is queued here, inside the header's own,
        // because the colour dialog opens from the next click.
        dialogs_.Expect(CDiaColor::IDD, IDCANCEL, PickColor(9));
        QTest::mouseClick(FindControl(&d, ProgramHeader::IDC_CURSOR_COLOR), Qt::LeftButton);
        ASSERT_TRUE(d.GetDlgItem(ProgramHeader::IDC_THICKNESS)->IsWindowEnabled());
        TypeInto(&d, ProgramHeader::IDC_THICKNESS, "2");
        // The new number takes effect with the header's OK, along with the other fields.
        TypeInto(&d, ProgramHeader::IDC_NUMBER, "7");
    });
    list_->PressButton(CViewBlockList::IDC_HEADER);
    // The order shows the nesting: the header first, then the colour dialog opened from it.
    ASSERT_EQ(dialogs_.Shown(), (std::vector<UINT>{ProgramHeader::IDD, CDiaColor::IDD}));
    // The same block object carries the new number; it was not replaced by another one. This is
    // checked before the document is closed, while the pointer is still good.
    ASSERT_EQ(five->GetNo(), 7u);

    // The block, key and macro pointers from above belong to the document closed here, so from now
    // on each object is looked up in the reloaded project.
    CZPWinDoc* again = SaveCloseAndOpen();
    ASSERT_NE(again, nullptr);
    DProject* project = again->GetProject();
    DBlockContainer* blocks = project->GetBlockContainer();
    // Number 5 must be free: the block was moved to 7, not copied.
    EXPECT_EQ(blocks->FindBlock(5), nullptr);
    DBlock* seven = blocks->FindBlock(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->m_Name.GetText(), CString("Tank"));
    EXPECT_EQ(seven->m_IODisplay.GetAddress(), CString("D10"));
    EXPECT_EQ(seven->m_IOPrinter.GetAddress(), CString("D11"));
    EXPECT_EQ(seven->m_SecurityLevel.GetValue(), 3u);
    EXPECT_EQ(seven->m_PreloadBlock.GetValue(), 1);
    EXPECT_EQ(seven->m_PreloadBlockNo.GetValue(), 2u);
    EXPECT_EQ(seven->m_CursorColor.GetValue(), 9u);
    EXPECT_EQ(seven->m_CursorThickness.GetValue(), 2u);

    // Every reference that named 5 names 7.
    POSITION p;
    DBlock* keptThree = blocks->FindBlock(3);
    ASSERT_NE(keptThree, nullptr);
    std::vector<CString> jumps;
    // The block's own walk stops at the group itself, so its members need an inner walk with a
    // position of their own. The prefix "group " tells the two kinds of jump apart in the result.
    for (DBase* o = keptThree->GetFirst(p); o; o = keptThree->GetNext(p)) {
        if (auto* g = dynamic_cast<DGrGroup*>(o)) {
            POSITION q;
            for (DGrObject* member = g->GetFirstObject(q); member; member = g->GetNextObject(q))
                if (auto* jump = dynamic_cast<DGrJump*>(member))
                    jumps.push_back("group " + jump->m_BlockNo.GetText());
        } else if (auto* jump = dynamic_cast<DGrJump*>(o)) {
            jumps.push_back(jump->m_BlockNo.GetText());
        }
    }
    // The order is that of insertion: the group was added before the plain jump.
    EXPECT_EQ(jumps, (std::vector<CString>{"group 7", "4"}));
    DBlock* four = blocks->FindBlock(4);
    ASSERT_NE(four, nullptr);
    // The text jump is the one object put into block 4, so the first object is enough.
    auto* keptText = dynamic_cast<DTxJump*>(four->GetFirst(p));
    ASSERT_NE(keptText, nullptr);
    EXPECT_EQ(keptText->m_BlockNo.GetText(), CString("7"));
    ASSERT_NE(project->GetKeyContainer()->FindKey(3), nullptr);
    EXPECT_EQ(project->GetKeyContainer()->FindKey(3)->m_BlockNo.GetText(), CString("7"));
    ASSERT_NE(keptThree->GetLocalKeys()->FindKey(1), nullptr);
    EXPECT_EQ(keptThree->GetLocalKeys()->FindKey(1)->m_BlockNo.GetText(), CString("7"));
    auto* keptMacro = dynamic_cast<DMacroEventContainer*>(project->GetMacrosContainer()->GetFirst(p));
    ASSERT_NE(keptMacro, nullptr);
    auto* keptStep = dynamic_cast<DMacroKey*>(keptMacro->GetFirst(p));
    ASSERT_NE(keptStep, nullptr);
    EXPECT_EQ(keptStep->m_BlockNo.GetText(), CString("7"));
}

// One editor stays open while the header changes its block's size twice. After each change its
// measures are compared with those of an editor opened anew, which serves as the reference.
TEST_F(BlockHeaderProgramTest, AnOpenTextEditorTakesTheScreenSizeChosenInItsHeader)
{
    // StartOn picks the model by this name, so the test's model must be registered under it before
    // StartOn is called.
    TerminalRegistry::RegisterModelClass(
        "VOXK300_100", []() -> std::unique_ptr<Terminal> { return std::make_unique<BlockHeaderProgramK300>(); });
    ASSERT_NO_FATAL_FAILURE(StartOn("VOXK300_100"));
    // Makes the main window large enough for the editor frames whose widths are compared below.
    GetMainFrame()->MoveWindow(0, 0, 1400, 1000);
    auto* block = dynamic_cast<DTextBlock*>(Blocks()->GetOrCreateBlock(3, 0));
    ASSERT_NE(block, nullptr);
    block->m_ScreenSize.SetValue(DFScreenSize::Size8x40);
    // Opens block 3 through the list and returns its editor, or null if no text editor for it is
    // found.
    const auto open = [this] {
        Select(3);
        list_->SendMessage(WM_COMMAND, CViewBlockList::IDC_OPEN);
        PumpWindowMessages();
        return dynamic_cast<CViewText*>(FindView(VIEW_TEXT_EDITOR, 3));
    };
    // What the editor shows: cell width, screen columns, frame width.
    struct Shown {
        int cell, cols, width;
    };
    // The width is that of the whole frame around the editor, not of the text area, so a panel
    // drawn around the text counts.
    const auto shown = [](CViewText* view) {
        CRect r;
        view->GetParentFrame()->GetWindowRect(r);
        return Shown{view->GetCellWidth(), view->GetEditor().GetVisibleCols(), r.Width()};
    };
    // Changes the size by the way a user takes: select the block, open its header, click one
    // radio, OK.
    const auto header = [this](int radio) {
        Select(3);
        dialogs_.Expect(ProgramHeader::IDD, IDOK, [radio](CDialog& d) { ClickRadio(d, radio); });
        list_->PressButton(CViewBlockList::IDC_HEADER);
    };
    // The editor after the header's OK against one opened anew.
    const auto reopened = [&open, &shown](CViewText* view) {
        // This closes the editor passed in, so the caller's pointer must not be used afterwards;
        // the caller fetches the new editor with open(). If none opens, the zeros returned make
        // the comparisons fail.
        view->GetParentFrame()->SendMessage(WM_CLOSE);
        PumpWindowMessages();
        CViewText* fresh = open();
        return fresh ? shown(fresh) : Shown{};
    };

    CViewText* view = open();
    ASSERT_NE(view, nullptr);
    const Shown wide = shown(view);
    // The block starts with the display's own size, 40 columns by 8 rows.
    EXPECT_EQ(wide.cols, 40);

    // "4x20": the cells of the second size, twenty of them to a row.
    header(ProgramHeader::IDC_SCREEN_SECOND);
    ASSERT_EQ(block->m_ScreenSize.GetValue(), int(DFScreenSize::Size4x20));
    // The same view object has to be there still: the open editor adapts and is not replaced. It
    // also makes sure that view is valid for the measuring below.
    ASSERT_EQ(FindView(VIEW_TEXT_EDITOR, 3), view);
    const Shown small = shown(view);
    EXPECT_EQ(small.cols, 20);
    // The second size has its own cells, so fewer columns alone would not be enough.
    EXPECT_NE(small.cell, wide.cell);
    // The frame as wide as a new editor's, give or take a scroll bar.
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    view = open();
    // small was measured before this call, which closes the editor it came from.
    const Shown smallAnew = reopened(view);
    EXPECT_EQ(small.cell, smallAnew.cell);
    EXPECT_EQ(small.cols, smallAnew.cols);
    EXPECT_NEAR(small.width, smallAnew.width, bar);

    // "Report": no panel around it, so the frame takes the block's width.
    view = open();
    header(ProgramHeader::IDC_SCREEN_REPORT);
    ASSERT_EQ(block->m_ScreenSize.GetValue(), int(DFScreenSize::Report));
    // Measured first, because reopened closes this editor on the next line.
    const Shown report = shown(view);
    const Shown reportAnew = reopened(view);
    EXPECT_EQ(report.cell, reportAnew.cell);
    EXPECT_NEAR(report.width, reportAnew.width, bar);
    // Each width may be off by one scroll bar, so the difference has to exceed two bars before it
    // proves that the panel is gone.
    EXPECT_GT(small.width - report.width, 2 * bar) << "the panel's frame is gone";
}

// The block manager on a graphic model, opened from the View menu.
class BlockHeaderProgramManagerTest : public BlockHeaderProgramTest {
protected:
    // Brings up the block manager with two plain blocks, 0 and 1, so that the diagram has known
    // boxes and much empty space.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartOn("VOXK700_600"));
        for (unsigned no : {0u, 1u}) {
            // The blocks from CreateContents are removed and made anew as graphic blocks without
            // their former contents.
            Blocks()->RemoveBlock(no);
            Blocks()->GetOrCreateBlock(no, 1);
        }
        Command(ID_VIEW_BLOCK_MANAGER);
        view_ = dynamic_cast<CViewBlockDiagram*>(FindView(VIEW_BLOCK_DIAGRAM, 0));
        ASSERT_NE(view_, nullptr);
        // A fixed size keeps the point from Empty() clear of the boxes, whatever size the frame
        // opened with.
        view_->GetParentFrame()->MoveWindow(0, 0, 900, 700);
        PumpWindowMessages();
    }
    // The diagram counts in logical units, the mouse in pixels of the window; this converts
    // between them.
    QPoint At(CPoint logical)
    {
        const CPoint p = view_->LogicalToClient(logical);
        return QPoint(p.x, p.y);
    }
    // Gives the middle of a block's box in window pixels. The block must already have a box in the
    // diagram, since the node is used without a null check.
    QPoint Centre(unsigned number)
    {
        CRect r;
        EXPECT_TRUE(view_->GetDiagram()->FindNode(number)->GetRect(r));
        return At(CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    // A point of the window where no box is.
    QPoint Empty() const
    {
        // The point lies 30 pixels in from the lower right corner.
        QWidget* w = WidgetOf(view_);
        return QPoint(w->width() - 30, w->height() - 30);
    }
    // "Create new block": the name and number typed, OK.
    ScriptedDialogs::Steps Create(const char* name, const char* number)
    {
        // Only the pointers are captured and the script runs later, so the texts must live until
        // then; string literals do.
        return [name, number](CDialog& d) {
            TypeInto(&d, ProgramHeader::IDC_NAME, name);
            TypeInto(&d, ProgramHeader::IDC_NUMBER, number);
        };
    }

    CViewBlockDiagram* view_ = nullptr;
};

// Three ways lead to the same creation dialog. The steps build on each other: block 8 from the
// first is where the third starts its drag, and the Cancel in the second leaves number 9 free for
// the third.
TEST_F(BlockHeaderProgramManagerTest, TheMenuTheContextMenuAndADroppedConnectionCreateBlocks)
{
    // Block manager > "Add block": a taken number is refused, then block 8.
    user_.Answer(IDOK);
    dialogs_.Expect(CDiaBlockHeaderCreate::IDD, IDOK, [this](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), CString("Create new block"));
        // Create returns a script; the second pair of brackets runs it at once on this dialog.
        // Number 1 is taken since SetUp.
        Create("Mixer", "1")(d);
        d.PressButton(IDOK);
        ASSERT_EQ(user_.Shown().size(), 1u);
        EXPECT_EQ(user_.Shown()[0].text, CString("Selected block already exists!"));
        EXPECT_EQ(user_.Shown()[0].caption, CString("Warning"));
        EXPECT_TRUE(static_cast<CDiaBlockHeaderCreate&>(d).IsWindow()) << "the dialog stays";
        // Only the number is corrected. The name "Mixer" typed before the refusal must still be
        // there when the scripted OK makes the block.
        TypeInto(&d, ProgramHeader::IDC_NUMBER, "8");
    });
    Command(30108);
    DBlock* mixer = Blocks()->FindBlock(8);
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->m_Name.GetText(), CString("Mixer"));
    // On this graphic model the new block is a graphic one without the type being chosen.
    EXPECT_TRUE(mixer->IsGraphicBlock());
    EXPECT_NE(view_->GetDiagram()->FindNode(8), nullptr);
    EXPECT_NE(FindView(VIEW_GRAPHIC_EDITOR, 8), nullptr) << "the new block's editor opens";
    // The new editor is closed and the diagram activated again, so the mouse steps below reach the
    // block manager.
    if (CView* editor = FindView(VIEW_GRAPHIC_EDITOR, 8))
        editor->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpWindowMessages();
    ActivateView(VIEW_BLOCK_DIAGRAM, 0, TRUE);

    // The context menu over empty space: "Add block", then Cancel.
    PopupMenuHandler previous = SetPopupMenuHandler([](CMenu&) -> UINT { return 30108; });
    dialogs_.Expect(CDiaBlockHeaderCreate::IDD, IDCANCEL, Create("Spare", "9"));
    // The handler set above answers the menu with the "Add block" command, so no real menu waits
    // for input during this click.
    QTest::mouseClick(WidgetOf(view_), Qt::RightButton, {}, Empty());
    // Restored at once, so later context menus are not answered by this test's handler.
    SetPopupMenuHandler(previous);
    PumpWindowMessages();
    EXPECT_EQ(Blocks()->FindBlock(9), nullptr);

    // A block jump dragged from block 8 to empty space makes block 9 and
    // the jump to it.
    Command(30114);
    // Queued before the drag, because the dialog opens when the connection is dropped on empty
    // space.
    dialogs_.Expect(CDiaBlockHeaderCreate::IDD, IDOK, Create("Drain", "9"));
    QWidget* w = WidgetOf(view_);
    const QPoint from = Centre(8);
    const QPoint to = Empty();
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    // The move goes by way of the midpoint, so the drag is seen as movement before the button is
    // released.
    QTest::mouseMove(w, (from + to) / 2);
    QTest::mouseMove(w, to);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    PumpWindowMessages();
    ASSERT_NE(Blocks()->FindBlock(9), nullptr);
    EXPECT_EQ(Blocks()->FindBlock(9)->m_Name.GetText(), CString("Drain"));
    POSITION p;
    // Block 8 was created empty, so its first object has to be the jump made by the drag.
    auto* jump = dynamic_cast<DGrJump*>(mixer->GetFirst(p));
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(int(jump->m_BlockNo.GetValue()), 9);
    // The first dialog counts once although OK was pressed twice in it: the refusal kept it open
    // and did not start a new one.
    EXPECT_EQ(dialogs_.Shown(),
              (std::vector<UINT>{CDiaBlockHeaderCreate::IDD, CDiaBlockHeaderCreate::IDD, CDiaBlockHeaderCreate::IDD}));
}

} // namespace
