// The commands of a project window and of the main frame as the running
// program offers them: start-up wiring, the menus, the tool bar, and what
// each command reaches.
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
    paste.m_nID = 57637; // Paste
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
        for (UINT id :
             {30027, 30028, 30029, 30030, 30124, 30031, 30065, 30032, 30066, 30082, 30076, 30083, 30077, 30033, 30034,
              30035, 30057, 30084, 30085, 30036, 30037, 30038, 30039, 30040, 30041, 30042, 30043, 30044, 30070, 30075,
              30148, 30045, 30046, 30047, 30048, 30049, 30086, 30071, 30109, 30185, 30088, 30089, 30090, 30091, 30092,
              30093, 30095, 30096, 30097, 30098, 30099, 30102, 30103, 30100, 30101, 30104, 30105, 30123})
            t.emplace(id, Expected{Reach::Rule});
        // And the Object popup of the text block editor.
        for (UINT id : {30021, 30067, 30022, 30023, 30024, 30025, 30026, 30111})
            t.emplace(id, Expected{Reach::Rule});
        // So do the tools and transforms of the symbol editor's Draw popup.
        for (UINT id : {30129, 30183, 30131, 30144, 30130, 30132, 30145, 30133, 30142, 30134, 30143, 30135, 30141,
                        30146, 30136, 30137, 30138, 30139, 30140})
            t.emplace(id, Expected{Reach::Rule});
        return t;
    }();
    return table;
}

std::map<UINT, Expected> projectWindowCommandList()
{
    return {
        // File
        {57600, {Reach::Skip}}, // New: its own test
        {57601, {Reach::Dialog, AFX_IDD_FILEOPEN}},
        {57602, {Reach::Skip}}, // Close: its own test
        {57603, {Reach::Dialog, AFX_IDD_FILESAVE}},
        {57604, {Reach::Dialog, AFX_IDD_FILESAVE}},
        {30164, {Reach::Dialog, CDiaMelsecIONaming::IDD}},
        {30060, {Reach::Dialog, CDiaDocumentHeader::IDD}},
        {57607, {Reach::Skip}}, // printing: its own tests
        {57609, {Reach::Skip}},
        {57606, {Reach::Dialog, IDD_PRINT_PLATFORM}},
        {57616, {Reach::Rule}}, // no recent files yet
        {57665, {Reach::Skip}},
        // Edit: the block list's clipboard, by its own tests
        {57635, {Reach::Skip}},
        {57634, {Reach::Skip}},
        {57637, {Reach::Skip}},
        // the graphic block editor's commands, disabled on the block list
        {30151, {Reach::Rule}},
        {30061, {Reach::Rule}},
        {30062, {Reach::Rule}},
        {30074, {Reach::Rule}},
        {30147, {Reach::Rule}},
        {30068, {Reach::Rule}},
        {30106, {Reach::Rule}},
        {30072, {Reach::Rule}},
        // View
        {30020, {Reach::View, VIEW_BLOCK_LIST}},
        {30107, {Reach::Skip}}, // the block manager: its own tests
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
        {30121, {Reach::Dialog, CDiaIOXReference::IDD}}, // Cancel: no view
        {30157, {Reach::View, VIEW_NAME_LIST}},
        {59392, {Reach::Check}},
        {30177, {Reach::Check}},
        {30179, {Reach::Check}},
        {59393, {Reach::Check}},
        {30152, {Reach::Check}},
        {30125, {Reach::Rule}}, // the model has no panel picture
        {30149, {Reach::Check}},
        {30182, {Reach::Check}},
        {30197, {Reach::Dialog, IDD_FONT_PLATFORM}},
        {30069, {Reach::Dialog, CDiaGrahpEdit::IDD}},
        // Functions
        {30015, {Reach::Rule}}, // the model has no alarms: the view's own test
        {30078, {Reach::Rule}}, // the model has no alarm groups: the view's own test
        {30013, {Reach::Rule}}, // nor function keys
        {30014, {Reach::Rule}}, // nor LEDs
        {30016, {Reach::Rule}}, // nor time channels
        {30055, {Reach::Rule}}, // the model has no symbols
        {30094, {Reach::Rule}}, // nor message libraries
        {30289, {Reach::Rule}}, // nor data loggers
        {30172, {Reach::Rule}}, // nor macros
        {30174, {Reach::Rule}}, // nor data exchange
        {30019, {Reach::Rule}}, // the block list shows no single block
        {30017, {Reach::Program}},
        {30122, {Reach::Dialog, CDiaIOChange::IDD}},
        {30184, {Reach::Dialog, CDiaTSNPStationChange::IDD}},
        {30064, {Reach::Message}},
        {30211, {Reach::Rule}}, // multi-language is off
        {30254, {Reach::Rule}}, // multi-language is off
        {30251, {Reach::Rule}}, // the test model has no multi-language settings
        {30288, {Reach::Rule}},
        {30212, {Reach::Rule}}, // no multi-language texts
        {30249, {Reach::Rule}},
        {30196, {Reach::Rule}},
        {30284, {Reach::Rule}},
        // Setup
        {30058, {Reach::Dialog, 184}},
        {30001, {Reach::Rule}}, // the test model has no encoder of its settings
        {30004, {Reach::Rule}},
        {30003, {Reach::Rule}},
        {30011, {Reach::Rule}}, // the test model has no clock setup: its own test
        {30000, {Reach::Rule}},
        {30002, {Reach::Rule}},
        {30005, {Reach::Rule}}, // the test model has no alarm list: its own test
        {30079, {Reach::Rule}},
        {30173, {Reach::Rule}}, // the test model has no recipes: their own test
        {30059, {Reach::Rule}},
        {30073, {Reach::Rule}}, // the model has no disk
        {30155, {Reach::Rule}}, // the test model has no modem
        {30006, {Reach::Rule}},
        {30007, {Reach::Rule}},
        {30009, {Reach::Rule}},
        {30008, {Reach::Rule}},
        {30018, {Reach::Rule}},
        {30158, {Reach::Dialog, CDiaSetupPortParam::IDD}},
        {30159, {Reach::Dialog, CDiaSetupPortParam::IDD}},
        {30160, {Reach::Dialog, CDiaSetupPortSelection::IDD}},
        {30087, {Reach::Rule}}, // the test model has no expansion slots: their own test
        {30161, {Reach::Dialog, CDiaSetupPeripherals::IDD}},
        {30180, {Reach::Rule}}, // nor network services
        {30181, {Reach::Rule}}, // nor user accounts
        {30126, {Reach::Rule}}, // no TCP/IP connections on the test model
        {30127, {Reach::Rule}},
        {30300, {Reach::Skip}}, // the driver's dialog: its own test
        {30301, {Reach::Rule}}, // no driver in slot 2
        // Transfer
        {30051, {Reach::Dialog, CDiaTransfer::IDD}},
        {30285, {Reach::Dialog, AFX_IDD_FILESAVE}},
        {30054, {Reach::Dialog, CDiaComParam::IDD}},
        // Window
        {57648, {Reach::Window}},
        {57650, {Reach::Skip}}, // arrangement only
        {57651, {Reach::Skip}},
        // Help
        {30170, {Reach::Dialog, 542}}, // the tip of the day
        {30167, {Reach::Message}},     // the driver's help: none is installed here
        {30165, {Reach::Message}},     // refused while a project is open
        {30166, {Reach::Message}},
        {57664, {Reach::Dialog, 100}},
        // tool bars
        {57643, {Reach::Missing}}, // undo
        {57669, {Reach::Skip}},    // context help: its own test
        {30255, {Reach::Rule}},    // Find: the block list cannot be searched
        {30175, {Reach::Skip}},    // controller slots: their own test
        {30176, {Reach::Rule}},
        {30290, {Reach::Rule}}, // always disabled
    };
}

// The same without a project window (the main frame's own menu).
const std::map<UINT, Expected>& frameCommands()
{
    static const std::map<UINT, Expected> table = {
        {57600, {Reach::Skip}},
        {57601, {Reach::Dialog, AFX_IDD_FILEOPEN}},
        {57606, {Reach::Dialog, IDD_PRINT_PLATFORM}},
        {57616, {Reach::Rule}},
        {57665, {Reach::Skip}},
        {59392, {Reach::Check}},
        {59393, {Reach::Check}},
        {30149, {Reach::Check}},
        {30182, {Reach::Check}},
        {30197, {Reach::Dialog, IDD_FONT_PLATFORM}},
        {30069, {Reach::Dialog, CDiaGrahpEdit::IDD}},
        {30168, {Reach::Dialog, 546}},
        {30170, {Reach::Dialog, 542}},
        {30165, {Reach::Skip}}, // the driver download: its own test
        {30166, {Reach::Dialog, AFX_IDD_FILEOPEN}},
        {57664, {Reach::Dialog, 100}},
        // tool bars
        {57603, {Reach::Rule}},
        {57635, {Reach::Rule}},
        {57634, {Reach::Rule}},
        {57637, {Reach::Rule}},
        {57643, {Reach::Missing}},
        {57669, {Reach::Skip}},
        {30255, {Reach::Rule}}, // no view to search
        {57607, {Reach::Rule}},
        {30064, {Reach::Rule}},
        {30051, {Reach::Rule}},
        {30020, {Reach::Rule}},
        {30019, {Reach::Rule}},
        {30017, {Reach::Rule}},
        {30175, {Reach::Rule}},
        {30176, {Reach::Rule}},
        {30290, {Reach::Rule}},
        {30211, {Reach::Rule}}, // no project: no languages
        {30196, {Reach::Rule}},
        {30284, {Reach::Rule}},
        {30212, {Reach::Rule}},
        {30249, {Reach::Rule}},
        {30251, {Reach::Rule}},
        {30254, {Reach::Rule}},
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
