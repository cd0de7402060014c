// The commands of a project window and of the main frame as the running
// program offers them: start-up wiring, the menus, the tool bar, and what
// each command reaches.
#include "ui/shell/ShellCommands.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "drivers/DDriverConfig.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/ui/CDiaIOChange.h"
#include "drivers/ui/CDiaIOXReference.h"
#include "drivers/ui/IONamingDialogs.h"
#include "drivers/ZPMXChange.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ShellExecute.h"
#include "platform/ui/Bars.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/Print.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/WinApp.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "project/ShellServices.h"
#include "terminals/Terminal.h"
#include "tests/support/AlarmProject.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeNamingComponents.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "transfer/ui/CDiaTransfer.h"
#include "ui/dialogs/CDiaBlockHeader.h"
#include "ui/dialogs/ProjectTest.h"
#include "ui/editors/CSymbolView.h"
#include "ui/editors/GraphCommands.h"
#include "ui/framework/UnicodeTextFont.h"
#include "ui/setup/CDiaComParam.h"
#include "ui/setup/CDiaSetupBuffer.h"
#include "ui/setup/CDiaSetupPeripherals.h"
#include "ui/setup/CDiaSetupPortParam.h"
#include "ui/setup/DriverPortType.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CAboutDlg.h"
#include "ui/shell/CDiaProjSet.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CViewBlockList.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class ShellCommandsTest : public ::testing::Test {
protected:
    ShellCommandsTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        SetPendingViewKind(VIEW_BLOCK_LIST);
    }
    CZPWinDoc* NewProject()
    {
        run_.NewProject();
        return GetActiveChildDocument();
    }
    CViewBlockList* BlockList() { return dynamic_cast<CViewBlockList*>(FindView(VIEW_BLOCK_LIST, 0)); }

    FakeClock clock_;
    TestProjectEnvironment env_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    ProgramRun run_;
};

TEST_F(ShellCommandsTest, AnEditMadeInADialogMarksItsWindowAndClosingAsksToSave)
{
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag(FALSE);
    DBlock* block = doc->GetProject()->GetBlockContainer()->GetOrCreateBlock(5, 0);
    block->m_Name.FromString("Pumps");
    CViewBlockList* list = BlockList();
    ASSERT_NE(list, nullptr);
    list->Refill();
    COEListCtrl* rows = list->GetListCtrl();
    for (int i = 0; i < rows->GetItemCount(); ++i)
        rows->SelectItem(i, rows->GetItemData(i) == 5);
    list->UpdateButtons();
    dialogs_.Expect(CDiaBlockHeader::IDD, IDOK, [](CDialog& d) { TypeInto(&d, CDiaBlockHeader::IDC_NAME, "Tanks"); });
    list->PressButton(CViewBlockList::IDC_HEADER);
    EXPECT_EQ(block->m_Name.GetText(), CString("Tanks"));
    EXPECT_TRUE(doc->IsModified()) << "the header's OK marks the project window";

    // Closing asks; Cancel keeps the window.
    user_.Answer(IDCANCEL);
    GetActiveChildFrame()->SendMessage(WM_CLOSE);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].type & 0xF, UINT(MB_YESNOCANCEL));
    EXPECT_EQ(GetActiveChildDocument(), doc);
}

TEST_F(ShellCommandsTest, TheProgramsPassesReachItsWindowsUntilItEnds)
{
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    doc->SetPathName("/srv/projects/plant.zpa", FALSE);
    EXPECT_EQ(GetShellServices().GetActiveDocumentPath(), CString("/srv/projects/plant.zpa"));
    doc->SetModifiedFlag(FALSE);
    SetDocModified(1);
    EXPECT_TRUE(doc->IsModified());
    {
        ShellProgress progress("Checking", 10);
        EXPECT_NE(GetCurrentProgress(), nullptr) << "a progress dialog while the pass runs";
    }
    user_.Answer(IDOK);
    GetShellServices().ReportFailedLoad("/srv/glyphs.bin", "damaged");
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_NE(user_.Shown()[0].text.Find("/srv/glyphs.bin"), -1);
    EXPECT_NE(user_.Shown()[0].text.Find("damaged"), -1);

    run_.Stop();
    EXPECT_EQ(GetShellServices().GetActiveDocumentPath(), CString()) << "the defaults once the program ended";
}

// ---- keys, recent files, closing, print setup

TEST_F(ShellCommandsTest, TheKeysOfAProjectWindowReachTheirCommands)
{
    CZPWinDoc* first = NewProject();
    ASSERT_NE(first, nullptr);
    CViewBlockList* list = BlockList();
    ASSERT_NE(list, nullptr);
    QWidget* rows = FindControl(list, CViewBlockList::IDC_BLOCKS);
    ASSERT_NE(rows, nullptr);
    QApplication::setActiveWindow(rows->window());
    rows->setFocus();
    // Ctrl+C with the first block selected copies it: Paste becomes possible.
    list->Refill();
    list->GetListCtrl()->SelectItem(0, true);
    list->UpdateButtons();
    QTest::keyClick(rows, Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();
    CCmdUI paste;
    paste.m_nID = ID_EDIT_PASTE; // Paste
    paste.DoUpdate(GetMainFrame(), true);
    EXPECT_TRUE(paste.m_enabled) << "Ctrl+C copied the block";
    // Ctrl+N opens a second project while the first is open.
    dialogs_.Expect(CDiaProjSet::IDD, IDOK);
    QTest::keyClick(rows, Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_NE(GetActiveChildDocument(), first);
    EXPECT_EQ(GetMain()->GetCount(), 2);
}

TEST_F(ShellCommandsTest, RecentFilesAreListedCloseClosesAndPrintSetupIsKept)
{
    run_.App().AddToRecentFileList("/srv/projects/boiler.zpa");
    run_.App().AddToRecentFileList("/srv/projects/plant.zpa");
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    CMenu* file = CMenu::FromHandle(GetActiveChildFrame()->m_hMenuShared)->GetSubMenu(0);
    GetMainFrame()->UpdateMenuCmdUI(file);
    std::vector<std::string> recent;
    for (int i = 0; i < file->GetMenuItemCount(); ++i) {
        const UINT id = file->GetMenuItemID(i);
        if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE4) {
            CString text;
            file->GetMenuString(UINT(i), text, MF_BYPOSITION);
            recent.push_back(text.c_str());
            EXPECT_FALSE(file->GetMenuState(UINT(i), MF_BYPOSITION) & MF_GRAYED);
        }
    }
    EXPECT_EQ(recent, (std::vector<std::string>{"&1 /srv/projects/plant.zpa", "&2 /srv/projects/boiler.zpa"}));

    // Print Setup's choice is where the next print dialog starts.
    dialogs_.Expect(IDD_PRINT_PLATFORM, IDOK, [](CDialog& d) {
        auto* box = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_PRINT_PRINTER));
        ASSERT_NE(box, nullptr);
        box->SetCurSel(box->GetCount() - 1); // the PDF file
    });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP);
    EXPECT_TRUE(run_.App().HasPrintSetupChoice());
    EXPECT_EQ(CPrintDialog(FALSE).GetDeviceName(), CString());

    // File > Close asks about the unsaved project; No closes it.
    user_.Answer(IDNO);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(GetActiveChildDocument(), nullptr);
    EXPECT_EQ(GetMain()->GetCount(), 0);
}

// ---- project test, bitmap editor, poll, controller configuration

TEST(ProjectTestCommand, AFailedTestListsItsFindingsWhenThereIsNoTestView)
{
    ScriptedUser user;
    AlarmProject project;
    GetAlarmGroupContainer()->GetGroupAt(0)->m_GroupName.SetText("A.B", 0);
    user.Answer(IDOK);
    EXPECT_EQ(TestProject(project.Get(), 1), 0);
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].caption, CString("Test result"));
    EXPECT_FALSE(user.Shown()[0].text.IsEmpty()) << "the findings are listed";
    EXPECT_EQ(GetTestList(), nullptr) << "and the list is gone";
}

TEST_F(ShellCommandsTest, TheBitmapEditorFallsBackToPaintThenTheFileManager)
{
    std::vector<std::string> asked;
    int failures = 0;
    ProgramStarter previous = SetProgramStarter([&](const char* program, const char* argument) {
        asked.push_back(std::string(program) + (argument ? std::string(" ") + argument : ""));
        return failures-- > 0 ? 2 : 42;
    });
    WriteProfileString("Settings", "GraphEditorFile", "/opt/missing/editor");
    failures = 2;
    CZPWinDoc::StartBitmapEditor();
    EXPECT_EQ(asked, (std::vector<std::string>{"/opt/missing/editor", "MSPaint", "xdg-open ."}));
    asked.clear();
    failures = 0;
    CZPWinDoc::StartBitmapEditor();
    EXPECT_EQ(asked, (std::vector<std::string>{"/opt/missing/editor"}));
    SetProgramStarter(previous);
    // Started for real, a program that is not there fails.
    EXPECT_LE(ShellOpenProgram("/nonexistent/pnf-editor"), 32);
    EXPECT_GT(ShellOpenProgram("true"), 32);
}

// The language tool bar's box shows the languages of the project in
// front: a new project without language tables shows none, not the
// language of the project shown before.
TEST_F(ShellCommandsTest, TheLanguageBoxShowsOnlyTheLanguagesOfTheProjectInFront)
{
    CZPWinDoc* first = NewProject();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(0, first->GetProject()->AddUserLanguage(nullptr, "English"));
    ASSERT_EQ(1, first->GetProject()->AddUserLanguage(nullptr, "German"));
    CMainFrame* frame = GetMainFrame();
    CComboBox& box = frame->GetLanguageCombo();
    frame->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
    EXPECT_EQ(box.GetWindowText(), "German");

    CZPWinDoc* second = NewProject();
    ASSERT_NE(second, nullptr);
    ASSERT_FALSE(second->GetProject()->IsMultiLanguageEnabled());
    frame->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
    EXPECT_EQ(box.GetWindowText(), "");
    EXPECT_EQ(box.GetCount(), 0);
    EXPECT_FALSE(box.IsWindowEnabled());

    SetCurrentProject(first->GetProject());
    frame->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
    EXPECT_EQ(box.GetWindowText(), "German") << "the first project's languages come back";
    EXPECT_EQ(box.GetCount(), 2);
}

// A highlighted menu item shows its prompt in the status bar, as a tool-bar
// button under the pointer does; the idle prompt comes back when the menu
// closes.
TEST_F(ShellCommandsTest, AHighlightedMenuItemShowsItsPromptInTheStatusBar)
{
    ASSERT_NE(NewProject(), nullptr);
    auto* bar = qobject_cast<QMainWindow*>(WidgetOf(GetMainFrame()))->menuBar();
    auto* status = dynamic_cast<CStatusBar*>(GetMainFrame()->GetControlBar(AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(bar && status);
    // Edit > Select all, once the menu is open (its items are made again
    // as it opens).
    auto selectAllOf = [](QMenu* popup) -> QAction* {
        for (QAction* item : popup->actions())
            if (item->data().toUInt() == 30151)
                return item;
        return nullptr;
    };
    QMenu* edit = nullptr;
    for (QAction* top : bar->actions())
        if (top->menu() && selectAllOf(top->menu()))
            edit = top->menu();
    ASSERT_NE(edit, nullptr);
    edit->popup(QPoint(0, 0));
    PumpWindowMessages();
    QAction* selectAll = selectAllOf(edit);
    ASSERT_NE(selectAll, nullptr);
    selectAll->hover();
    EXPECT_EQ(status->GetPaneText(0), "Select all objects");
    edit->hide();
    PumpWindowMessages();
    EXPECT_EQ(status->GetPaneText(0), LoadResString(AFX_IDS_IDLEMESSAGE));
}

TEST_F(ShellCommandsTest, ThePollMakesEveryProjectCurrentInTurnThenThePreviousOne)
{
    CZPWinDoc* first = NewProject();
    CZPWinDoc* second = NewProject();
    ASSERT_TRUE(first && second);
    // Each slot's link records the project current while it is polled.
    std::vector<std::pair<DProject*, int>> polled;
    std::vector<std::unique_ptr<FakeLink>> links;
    for (CZPWinDoc* doc : {first, second})
        for (int slot : {1, 2, 8})
            if (IONamingDrvInt* naming = doc->GetProject()->GetIONaming(slot)) {
                links.push_back(std::make_unique<FakeLink>());
                links.back()->status = MXC_STATUS_AUDITS_WAITING;
                links.back()->onAudits = [&polled, slot] { polled.emplace_back(GetProject(), slot); };
                naming->SetLink(links.back().get());
            }
    ASSERT_EQ(links.size(), 6u) << "both projects have names in slots 1, 2 and 8";
    SetCurrentProject(first->GetProject());
    GetMainFrame()->OnTimer(1);
    EXPECT_EQ(polled, (std::vector<std::pair<DProject*, int>>{{first->GetProject(), 1},
                                                              {first->GetProject(), 2},
                                                              {first->GetProject(), 8},
                                                              {second->GetProject(), 1},
                                                              {second->GetProject(), 2},
                                                              {second->GetProject(), 8}}));
    EXPECT_EQ(GetProject(), first->GetProject()) << "the previous project is current again";
    for (CZPWinDoc* doc : {first, second})
        for (int slot : {1, 2, 8})
            if (IONamingDrvInt* naming = doc->GetProject()->GetIONaming(slot))
                naming->ReleaseLink();
}

TEST_F(ShellCommandsTest, ControllerOneOfTheIOConfigurationRunsTheDriversDialogOnTheThreePortKinds)
{
    // The test driver confirms only the offer of the three port kinds, and
    // then sets its "Variant" to 1.
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    DProject* project = doc->GetProject();
    DDriverConfig* config = project->GetDriverConfig(1);
    config->LoadFromDriver(project->GetDriver(1));
    auto variant = [config] {
        for (int i = 0; i < config->GetCount(); ++i)
            if (config->GetAt(i).m_name == "Variant")
                return std::string(config->GetAt(i).m_value.c_str());
        return std::string();
    };
    ASSERT_EQ(variant(), "0");
    doc->SetModifiedFlag(FALSE);
    GetMainFrame()->SendMessage(WM_COMMAND, ID_IO_CONFIG_CONTROLLER1);
    EXPECT_EQ(variant(), "1") << "the project holds the driver's new string";
    EXPECT_TRUE(doc->IsModified());
    // Saved, the file holds it.
    const std::string path = (run_.Folder() / "plant.zpa").string();
    ASSERT_TRUE(doc->SaveProject(path.c_str()));
    std::ifstream saved(path);
    std::string contents((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(contents.find("Variant=1"), std::string::npos);
    // Confirmed again without a change: the project stays unmodified.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(SelectDriverPortType(1));
    EXPECT_FALSE(doc->IsModified());
    // No driver in slot 2: nothing to configure.
    EXPECT_FALSE(SelectDriverPortType(2));
}

// ---- every menu item and tool-bar button

// What an enabled command does when run, or why it is disabled.
enum class Reach {
    Dialog,  // its dialog (template id) opens
    View,    // a view of that kind is open afterwards
    Check,   // its check mark turns over (run twice)
    Message, // a message box
    Window,  // one more project window
    Program, // an outside program is started
    Skip,    // run by its own tests (new, close, exit, printing, clipboard)
    Rule,    // disabled by its update rule in this state
    Missing, // disabled: the program has no dialog or view for it
};
struct Expected {
    Reach reach;
    UINT value = 0;
};

std::map<UINT, Expected> projectWindowCommandList();

// The outcome of each command with a project window on the block list of a
// new test project (one driver, no multi-language texts, no panel picture).
const std::map<UINT, Expected>& projectWindowCommands()
{
    static const std::map<UINT, Expected> table = [] {
        std::map<UINT, Expected> t = projectWindowCommandList();
        // The Object and Layout popups of the graphic block editor wait in
        // the window's menu, disabled on the block list.
        for (UINT id : {ID_GRAPH_POINTER,
                        ID_GRAPH_BLOCK_SELECT,
                        ID_GRAPH_CREATE_SYMBOL,
                        ID_GRAPH_LINE,
                        ID_GRAPH_POLYLINE,
                        ID_GRAPH_ELLIPSE,
                        ID_GRAPH_FILLED_ELLIPSE,
                        ID_GRAPH_RECTANGLE,
                        ID_GRAPH_FILLED_RECTANGLE,
                        ID_GRAPH_RAISED_RECTANGLE,
                        ID_GRAPH_INSET_RECTANGLE,
                        ID_GRAPH_RAISED_FILLED_RECTANGLE,
                        ID_GRAPH_INSET_FILLED_RECTANGLE,
                        ID_GRAPH_ARC,
                        ID_GRAPH_STATIC_SYMBOL,
                        ID_GRAPH_STATIC_TEXT,
                        ID_GRAPH_JUMP,
                        ID_GRAPH_KEY_BOX,
                        ID_GRAPH_TOUCH_KEY,
                        ID_GRAPH_DIG_TEXT,
                        ID_GRAPH_DIG_SYMBOL,
                        ID_GRAPH_DIG_FILL,
                        ID_GRAPH_ANA_NUMERIC,
                        ID_GRAPH_ANA_BAR,
                        ID_GRAPH_ANA_VU,
                        ID_GRAPH_TREND,
                        ID_GRAPH_ANA_SLIDE,
                        ID_GRAPH_ANA_SMETER,
                        ID_GRAPH_DIAGRAM,
                        ID_GRAPH_ANA_FILL,
                        ID_GRAPH_NUMERIC_TABLE,
                        ID_GRAPH_MULTI_SYMBOL,
                        ID_GRAPH_MULTIPLE_CHOICE,
                        ID_GRAPH_ASCII,
                        ID_GRAPH_CLOCK_ANALOG,
                        ID_GRAPH_CLOCK_DIGITAL,
                        ID_GRAPH_OPC,
                        ID_GRAPH_ALARM_BANNER,
                        ID_GRAPH_LIB_TEXT,
                        ID_GRAPH_TCPIP_CMD_PROMPT,
                        ID_GRAPH_ALIGN_LEFT,
                        ID_GRAPH_ALIGN_RIGHT,
                        ID_GRAPH_ALIGN_TOP,
                        ID_GRAPH_ALIGN_BOTTOM,
                        ID_GRAPH_ALIGN_VERTICAL_CENTER,
                        ID_GRAPH_ALIGN_HORIZONTAL_CENTER,
                        ID_GRAPH_SAME_WIDTH,
                        ID_GRAPH_SAME_HEIGHT,
                        ID_GRAPH_SAME_SIZE,
                        ID_GRAPH_SPACE_VERTICALLY,
                        ID_GRAPH_SPACE_HORIZONTALLY,
                        ID_GRAPH_TILE_VERTICALLY,
                        ID_GRAPH_TILE_HORIZONTALLY,
                        ID_GRAPH_MOVE_TO_FRONT,
                        ID_GRAPH_MOVE_TO_BACK,
                        ID_GRAPH_GROUP,
                        ID_GRAPH_UNGROUP,
                        ID_GRAPH_CREATE_SERIES})
            t.emplace(id, Expected{Reach::Rule});
        // And the Object popup of the text block editor.
        for (UINT id : {30021, 30067, 30022, 30023, 30024, 30025, 30026, 30111})
            t.emplace(id, Expected{Reach::Rule});
        // So do the tools and transforms of the symbol editor's Draw popup.
        for (UINT id :
             {CSymbolView::ID_POINTER, CSymbolView::ID_DROPPER, CSymbolView::ID_PEN, CSymbolView::ID_BRUSH,
              CSymbolView::ID_SELECT, CSymbolView::ID_LINE, CSymbolView::ID_POLYLINE, CSymbolView::ID_RECTANGLE,
              CSymbolView::ID_FILLED_RECTANGLE, CSymbolView::ID_ELLIPSE, CSymbolView::ID_FILLED_ELLIPSE,
              CSymbolView::ID_ARC, CSymbolView::ID_FILL, CSymbolView::ID_TEXT, CSymbolView::ID_MIRROR,
              CSymbolView::ID_FLIP, CSymbolView::ID_ROTATE_RIGHT, CSymbolView::ID_INVERT, CSymbolView::ID_RESIZE})
            t.emplace(id, Expected{Reach::Rule});
        return t;
    }();
    return table;
}

std::map<UINT, Expected> projectWindowCommandList()
{
    return {
        // File
        {ID_FILE_NEW, {Reach::Skip}}, // New: its own test
        {ID_FILE_OPEN, {Reach::Dialog, AFX_IDD_FILEOPEN}},
        {ID_FILE_CLOSE, {Reach::Skip}}, // Close: its own test
        {ID_FILE_SAVE, {Reach::Dialog, AFX_IDD_FILESAVE}},
        {ID_FILE_SAVE_AS, {Reach::Dialog, AFX_IDD_FILESAVE}},
        {ID_IO_NAMING, {Reach::Dialog, CDiaMelsecIONaming::IDD}},
        {ID_DOCUMENT_HEADER, {Reach::Dialog, CDiaDocumentHeader::IDD}},
        {ID_FILE_PRINT, {Reach::Skip}}, // printing: its own tests
        {ID_FILE_PRINT_PREVIEW, {Reach::Skip}},
        {ID_FILE_PRINT_SETUP, {Reach::Dialog, IDD_PRINT_PLATFORM}},
        {ID_FILE_MRU_FILE1, {Reach::Rule}}, // no recent files yet
        {ID_APP_EXIT, {Reach::Skip}},
        // Edit: the block list's clipboard, by its own tests
        {ID_EDIT_CUT, {Reach::Skip}},
        {ID_EDIT_COPY, {Reach::Skip}},
        {ID_EDIT_PASTE, {Reach::Skip}},
        // the graphic block editor's commands, disabled on the block list
        {ID_GRAPH_SELECT_ALL, {Reach::Rule}},
        {ID_GRAPH_ZOOM_IN, {Reach::Rule}},
        {ID_GRAPH_ZOOM_OUT, {Reach::Rule}},
        {ID_GRAPH_GRID, {Reach::Rule}},
        {ID_GRAPH_SHOW_BACKGROUND, {Reach::Rule}},
        {ID_GRAPH_TOOLBOX, {Reach::Rule}},
        {ID_GRAPH_ALIGN_TOOLBOX, {Reach::Rule}},
        {ID_GRAPH_GRID_SETTINGS, {Reach::Rule}},
        // View
        {ID_VIEW_BLOCK_LIST, {Reach::View, VIEW_BLOCK_LIST}},
        {ID_VIEW_BLOCK_MANAGER, {Reach::Skip}}, // the block manager: its own tests
        // the block manager's Block Manager popup, disabled on the block list
        {30113, {Reach::Rule}},
        {30108, {Reach::Rule}},
        {30114, {Reach::Rule}},
        {30115, {Reach::Rule}},
        {30116, {Reach::Rule}},
        {30118, {Reach::Rule}},
        {30119, {Reach::Rule}},
        {30112, {Reach::Rule}},
        {30153, {Reach::Rule}},
        {ID_VIEW_IO_XREF, {Reach::Dialog, CDiaIOXReference::IDD}}, // Cancel: no view
        {ID_VIEW_NAME_LIST, {Reach::View, VIEW_NAME_LIST}},
        {59392, {Reach::Check}},
        {30177, {Reach::Check}},
        {30179, {Reach::Check}},
        {59393, {Reach::Check}},
        {ID_TOOL_TIPS, {Reach::Check}},
        {ID_SHOW_TERMINAL, {Reach::Rule}}, // the model has no panel picture
        {ID_USE_BLOCK_LIST, {Reach::Check}},
        {ID_USE_TERMINAL_FONT, {Reach::Check}},
        {ID_CHOOSE_UNICODE_FONT, {Reach::Dialog, IDD_FONT_PLATFORM}},
        {ID_GRAPH_EDITOR, {Reach::Dialog, CDiaGrahpEdit::IDD}},
        // Functions
        {ID_VIEW_ALARMS, {Reach::Rule}},          // the model has no alarms: the view's own test
        {ID_VIEW_ALARM_GROUPS, {Reach::Rule}},    // the model has no alarm groups: the view's own test
        {ID_VIEW_FUNCTION_KEYS, {Reach::Rule}},   // nor function keys
        {ID_VIEW_LEDS, {Reach::Rule}},            // nor LEDs
        {ID_VIEW_TIME_CHANNELS, {Reach::Rule}},   // nor time channels
        {ID_VIEW_SYMBOL_MANAGER, {Reach::Rule}},  // the model has no symbols
        {ID_VIEW_MESSAGE_LIBRARY, {Reach::Rule}}, // nor message libraries
        {ID_VIEW_DATA_LOGGER, {Reach::Rule}},     // nor data loggers
        {ID_MACROS, {Reach::Rule}},               // nor macros
        {ID_DATA_EXCHANGE, {Reach::Rule}},        // nor data exchange
        {ID_BLOCK_HEADER, {Reach::Rule}},         // the block list shows no single block
        {ID_BITMAP_EDITOR, {Reach::Program}},
        {ID_IO_CHANGE, {Reach::Dialog, CDiaIOChange::IDD}},
        {ID_TSNP_STATION_CHANGE, {Reach::Dialog, CDiaTSNPStationChange::IDD}},
        {ID_PROJECT_TEST, {Reach::Message}},
        {ID_EDIT_LANGUAGES, {Reach::Rule}},     // multi-language is off
        {ID_VIEW_LANGUAGE_XREF, {Reach::Rule}}, // multi-language is off
        {ID_LANGUAGE_SETUP, {Reach::Rule}},     // the test model has no multi-language settings
        {ID_NEW_LANGUAGE, {Reach::Rule}},
        {ID_LANGUAGE_EXPORT, {Reach::Rule}}, // no multi-language texts
        {ID_LANGUAGE_IMPORT, {Reach::Rule}},
        {ID_SHOW_LANGUAGE_INDEX, {Reach::Rule}},
        {ID_REUSE_INDEX, {Reach::Rule}},
        // Setup
        {ID_PROJECT_SETTINGS, {Reach::Dialog, 184}},
        {ID_SETUP_COUNTRY, {Reach::Rule}}, // the test model has no encoder of its settings
        {ID_SETUP_SYSTEM_SIGNALS, {Reach::Rule}},
        {ID_SETUP_INDEX, {Reach::Rule}},
        {ID_DATE_TIME_FORMAT, {Reach::Rule}}, // the test model has no clock setup: its own test
        {ID_SETUP_ONLINE, {Reach::Rule}},
        {ID_SETUP_TERMINAL, {Reach::Rule}},
        {ID_SETUP_ALARM, {Reach::Rule}}, // the test model has no alarm list: its own test
        {ID_SETUP_PASSWORDS, {Reach::Rule}},
        {ID_RECIPE_SETTINGS, {Reach::Rule}}, // the test model has no recipes: their own test
        {ID_SETUP_DATA_BUFFER, {Reach::Rule}},
        {ID_DISK_SETTINGS, {Reach::Rule}}, // the model has no disk
        {ID_SETUP_MODEM, {Reach::Rule}},   // the test model has no modem
        {ID_SETUP_CONTROLLER_PORT, {Reach::Rule}},
        {ID_SETUP_PRINTER_PORT, {Reach::Rule}},
        {ID_SETUP_NETWORK_PORT, {Reach::Rule}},
        {ID_SETUP_PRINTER, {Reach::Rule}},
        {ID_SETUP_NO_PROTOCOL, {Reach::Rule}},
        {ID_SETUP_PORT1, {Reach::Dialog, CDiaSetupPortParam::IDD}},
        {ID_SETUP_PORT2, {Reach::Dialog, CDiaSetupPortParam::IDD}},
        {ID_SETUP_PORT_SELECTION, {Reach::Dialog, CDiaSetupPortSelection::IDD}},
        {ID_SETUP_EXPANSION_SLOTS, {Reach::Rule}}, // the test model has no expansion slots: their own test
        {ID_SETUP_PERIPHERALS, {Reach::Dialog, CDiaSetupPeripherals::IDD}},
        {ID_NETWORK_SERVICES, {Reach::Rule}},  // nor network services
        {ID_NETWORK_ACCOUNTS, {Reach::Rule}},  // nor user accounts
        {ID_TCPIP_CONNECTION1, {Reach::Rule}}, // no TCP/IP connections on the test model
        {ID_TCPIP_CONNECTION2, {Reach::Rule}},
        {ID_IO_CONFIG_CONTROLLER1, {Reach::Skip}}, // the driver's dialog: its own test
        {ID_IO_CONFIG_CONTROLLER2, {Reach::Rule}}, // no driver in slot 2
        // Transfer
        {ID_TRANSFER_PROJECT, {Reach::Dialog, CDiaTransfer::IDD}},
        {ID_EXPORT_TRANSFER_FILE, {Reach::Dialog, AFX_IDD_FILESAVE}},
        {ID_COMM_SETTINGS, {Reach::Dialog, CDiaComParam::IDD}},
        // Window
        {ID_WINDOW_NEW, {Reach::Window}},
        {ID_WINDOW_CASCADE, {Reach::Skip}}, // arrangement only
        {ID_WINDOW_TILE_HORZ, {Reach::Skip}},
        // Help
        {30170, {Reach::Dialog, 542}},                // the tip of the day
        {ID_CONTROLLER_HELP, {Reach::Message}},       // the driver's help: none is installed here
        {ID_DRIVERS_FROM_INTERNET, {Reach::Message}}, // refused while a project is open
        {ID_DRIVERS_FROM_DISK, {Reach::Message}},
        {ID_APP_ABOUT, {Reach::Dialog, 100}},
        // tool bars
        {ID_EDIT_UNDO, {Reach::Missing}}, // undo
        {ID_CONTEXT_HELP, {Reach::Skip}}, // context help: its own test
        {ID_FIND, {Reach::Rule}},         // Find: the block list cannot be searched
        {ID_CONTROLLER_1, {Reach::Skip}}, // controller slots: their own test
        {ID_CONTROLLER_2, {Reach::Rule}},
        {ID_CONTROLLER_INTERNAL, {Reach::Rule}}, // always disabled
    };
}

// The same without a project window (the main frame's own menu).
const std::map<UINT, Expected>& frameCommands()
{
    static const std::map<UINT, Expected> table = {
        {ID_FILE_NEW, {Reach::Skip}},
        {ID_FILE_OPEN, {Reach::Dialog, AFX_IDD_FILEOPEN}},
        {ID_FILE_PRINT_SETUP, {Reach::Dialog, IDD_PRINT_PLATFORM}},
        {ID_FILE_MRU_FILE1, {Reach::Rule}},
        {ID_APP_EXIT, {Reach::Skip}},
        {59392, {Reach::Check}},
        {59393, {Reach::Check}},
        {ID_USE_BLOCK_LIST, {Reach::Check}},
        {ID_USE_TERMINAL_FONT, {Reach::Check}},
        {ID_CHOOSE_UNICODE_FONT, {Reach::Dialog, IDD_FONT_PLATFORM}},
        {ID_GRAPH_EDITOR, {Reach::Dialog, CDiaGrahpEdit::IDD}},
        {ID_MENU_LANGUAGE, {Reach::Dialog, 546}},
        {30170, {Reach::Dialog, 542}},
        {ID_DRIVERS_FROM_INTERNET, {Reach::Skip}}, // the driver download: its own test
        {ID_DRIVERS_FROM_DISK, {Reach::Dialog, AFX_IDD_FILEOPEN}},
        {ID_APP_ABOUT, {Reach::Dialog, 100}},
        // tool bars
        {ID_FILE_SAVE, {Reach::Rule}},
        {ID_EDIT_CUT, {Reach::Rule}},
        {ID_EDIT_COPY, {Reach::Rule}},
        {ID_EDIT_PASTE, {Reach::Rule}},
        {ID_EDIT_UNDO, {Reach::Missing}},
        {ID_CONTEXT_HELP, {Reach::Skip}},
        {ID_FIND, {Reach::Rule}}, // no view to search
        {ID_FILE_PRINT, {Reach::Rule}},
        {ID_PROJECT_TEST, {Reach::Rule}},
        {ID_TRANSFER_PROJECT, {Reach::Rule}},
        {ID_VIEW_BLOCK_LIST, {Reach::Rule}},
        {ID_BLOCK_HEADER, {Reach::Rule}},
        {ID_BITMAP_EDITOR, {Reach::Rule}},
        {ID_CONTROLLER_1, {Reach::Rule}},
        {ID_CONTROLLER_2, {Reach::Rule}},
        {ID_CONTROLLER_INTERNAL, {Reach::Rule}},
        {ID_EDIT_LANGUAGES, {Reach::Rule}}, // no project: no languages
        {ID_SHOW_LANGUAGE_INDEX, {Reach::Rule}},
        {ID_REUSE_INDEX, {Reach::Rule}},
        {ID_LANGUAGE_EXPORT, {Reach::Rule}},
        {ID_LANGUAGE_IMPORT, {Reach::Rule}},
        {ID_LANGUAGE_SETUP, {Reach::Rule}},
        {ID_VIEW_LANGUAGE_XREF, {Reach::Rule}},
    };
    return table;
}

struct ShownCommand {
    UINT id;
    std::string where;
    bool enabled;
    bool checked;
};

// Every command of a menu and its popups, as the user sees them when the
// popup opens (its update handlers run first).
void collectMenu(CFrameWnd* frame, CMenu* menu, const std::string& where, std::vector<ShownCommand>& out)
{
    frame->UpdateMenuCmdUI(menu);
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(UINT(i), text, MF_BYPOSITION);
        const UINT id = menu->GetMenuItemID(i);
        const UINT state = menu->GetMenuState(UINT(i), MF_BYPOSITION);
        if (id == UINT(-1)) {
            if (!(state & MF_GRAYED))
                collectMenu(frame, menu->GetSubMenu(i), where + " > " + text.c_str(), out);
        } else if (id != 0) {
            out.push_back({id, where + " > " + text.c_str(), !(state & MF_GRAYED), (state & MF_CHECKED) != 0});
        }
    }
}

void collectBar(CFrameWnd* frame, CToolBar& bar, const std::string& where, std::vector<ShownCommand>& out)
{
    bar.OnUpdateCmdUI(frame, TRUE);
    for (int i = 0; i < bar.GetCount(); ++i) {
        UINT id = 0, style = 0;
        int image = 0;
        bar.GetButtonInfo(i, id, style, image);
        if (id == 0 || (style & TBBS_SEPARATOR))
            continue;
        out.push_back(
            {id, where + " button " + std::to_string(id), !(style & TBBS_DISABLED), (style & TBBS_CHECKED) != 0});
    }
}

class CommandTableTest : public ShellCommandsTest {
protected:
    void SetUp() override
    {
        ShellCommandsTest::SetUp();
        previousStarter_ = SetProgramStarter([this](const char* program, const char*) {
            started_.push_back(program);
            return 42;
        });
    }
    void TearDown() override { SetProgramStarter(previousStarter_); }

    bool IsChecked(UINT id)
    {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(GetMainFrame(), true);
        return ui.m_checkChanged && ui.m_check == 1;
    }
    int ChildCount()
    {
        int n = 0;
        for (auto& t : run_.App().GetDocTemplates())
            for (CDocument* d : t->GetDocuments())
                for (CView* v : d->GetViews())
                    n += v != nullptr;
        return n;
    }

    void Walk(const std::vector<ShownCommand>& shown, const std::map<UINT, Expected>& table)
    {
        CMainFrame* frame = GetMainFrame();
        for (const ShownCommand& c : shown) {
            SCOPED_TRACE(c.where);
            auto it = table.find(c.id);
            ASSERT_NE(it, table.end()) << "command " << c.id << " has no expected outcome";
            const Expected e = it->second;
            if (e.reach == Reach::Rule || e.reach == Reach::Missing) {
                EXPECT_FALSE(c.enabled) << "command " << c.id << " should be disabled";
                continue;
            }
            if (e.reach == Reach::Skip)
                continue;
            EXPECT_TRUE(c.enabled) << "command " << c.id << " should be enabled";
            if (!c.enabled)
                continue;
            switch (e.reach) {
            case Reach::Dialog: {
                const size_t before = dialogs_.Shown().size();
                dialogs_.Expect(e.value, IDCANCEL);
                frame->SendMessage(WM_COMMAND, c.id);
                ASSERT_EQ(dialogs_.Shown().size(), before + 1) << "command " << c.id << " showed no dialog";
                EXPECT_EQ(dialogs_.Shown().back(), e.value);
                break;
            }
            case Reach::View:
                frame->SendMessage(WM_COMMAND, c.id);
                EXPECT_NE(FindView(int(e.value), 0), nullptr);
                break;
            case Reach::Check: {
                const bool before = IsChecked(c.id);
                frame->SendMessage(WM_COMMAND, c.id);
                EXPECT_NE(IsChecked(c.id), before) << "command " << c.id << " kept its check mark";
                frame->SendMessage(WM_COMMAND, c.id);
                EXPECT_EQ(IsChecked(c.id), before);
                break;
            }
            case Reach::Message: {
                const size_t before = user_.Shown().size();
                user_.Answer(IDOK);
                frame->SendMessage(WM_COMMAND, c.id);
                EXPECT_EQ(user_.Shown().size(), before + 1) << "command " << c.id << " showed no message";
                break;
            }
            case Reach::Window: {
                const int before = ChildCount();
                frame->SendMessage(WM_COMMAND, c.id);
                EXPECT_EQ(ChildCount(), before + 1);
                break;
            }
            case Reach::Program: {
                const size_t before = started_.size();
                frame->SendMessage(WM_COMMAND, c.id);
                EXPECT_EQ(started_.size(), before + 1);
                break;
            }
            default:
                break;
            }
        }
    }

    std::vector<std::string> started_;
    ProgramStarter previousStarter_;
};

TEST_F(CommandTableTest, EveryMenuItemAndButtonOfAProjectWindowReachesWhatItNames)
{
    CZPWinDoc* doc = NewProject();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(BlockList(), nullptr);
    CMainFrame* frame = GetMainFrame();
    std::vector<ShownCommand> shown;
    collectMenu(frame, CMenu::FromHandle(GetActiveChildFrame()->m_hMenuShared), "menu", shown);
    collectBar(frame, frame->GetStandardBar(), "standard", shown);
    collectBar(frame, frame->GetControllerBar(), "controller", shown);
    collectBar(frame, frame->GetLanguageBar(), "language", shown);
    ASSERT_GT(shown.size(), 90u);
    Walk(shown, projectWindowCommands());
}

TEST_F(CommandTableTest, EveryMenuItemAndButtonWithoutAProjectWindowReachesWhatItNames)
{
    CMainFrame* frame = GetMainFrame();
    std::vector<ShownCommand> shown;
    collectMenu(frame, frame->GetMenu(), "menu", shown);
    collectBar(frame, frame->GetStandardBar(), "standard", shown);
    collectBar(frame, frame->GetControllerBar(), "controller", shown);
    collectBar(frame, frame->GetLanguageBar(), "language", shown);
    Walk(shown, frameCommands());
}

} // namespace
