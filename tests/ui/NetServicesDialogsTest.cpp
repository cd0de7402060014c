// The network services on real terminal models: the list of services
// with its checks, and the settings dialogs reached from it.
#include "platform/base/Profile.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageLoop.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupNetConnections.h"
#include "project/DSetupNetServices.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CDiaSetupNetServiceLists.h"
#include "ui/setup/CDiaSetupNetServices.h"
#include "ui/setup/CDiaSetupNetServiceTranspMode.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Services = CDiaSetupNetServices;

// The services dialog must be the one passed in: the cast is dereferenced at once, and the other
// dialogs of these tests are reached with their own control ids.
CCheckListBox& NetServicesList(CDialog& d)
{
    return *dynamic_cast<CCheckListBox*>(d.GetDlgItem(Services::IDC_SERVICES));
}

// Finds the row by its text, so the tests need not know where sorting puts a service. A missing
// name records a failure that does not stop the test, and gives -1.
int NetServicesRow(CDialog& d, const char* name)
{
    CCheckListBox& list = NetServicesList(d);
    for (int row = 0; row < list.GetCount(); ++row) {
        CString text;
        list.GetText(row, text);
        if (text == name)
            return row;
    }
    ADD_FAILURE() << "no row " << name;
    return -1;
}

// A click on a row's check box.
void NetServicesToggle(CDialog& d, const char* name)
{
    // Goes to the Qt item beneath the list, so the dialog hears of the change from the widget.
    // Setting the check through CCheckListBox would be a call by the program, not the user's
    // action. The new state is the opposite of the present one, so the caller must know how the
    // service stands.
    auto* widget = qobject_cast<QListWidget*>(FindControl(&d, Services::IDC_SERVICES));
    QListWidgetItem* item = widget->item(NetServicesRow(d, name));
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// The row has to be selected first, because the Edit button is disabled until there is a
// selection. The script for the settings dialog must already be queued when this runs.
void NetServicesEdit(CDialog& d, const char* name)
{
    ClickListItem(&d, Services::IDC_SERVICES, NetServicesRow(d, name));
    d.PressButton(Services::IDC_EDIT);
}

std::string NetServicesText(CDialog& d, int id) { return std::string(d.GetDlgItemText(id).c_str()); }

// If the id is not a combo box the loop ends at once and the result is empty, so the comparison in
// the test fails with a readable difference.
std::vector<CString> NetServicesComboTexts(CDialog& d, int id)
{
    auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
    std::vector<CString> texts;
    for (int i = 0; combo && i < combo->GetCount(); ++i)
        texts.push_back(combo->GetLBText(i));
    return texts;
}

// Base of the service tests. Beside the project and the scripts it records in modified_ whether
// the document was reported as changed, which lets a test tell a cancelled dialog from an accepted
// one.
class NetServicesDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        project_ = env_.NewProject();
        project_->CreateContents(0);
        // Flags are gathered with "or", so a later report of 0 does not wipe out an earlier
        // change. UseModel is what clears the mark.
        SetDocModifiedHandler([this](int flag) { modified_ = modified_ || flag; });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture, so it must be removed before the fixture is
        // gone.
        SetDocModifiedHandler(nullptr);
        SetCurrentProject(nullptr);
    }
    template <class Model>
    void UseModel()
    {
        // The former terminal comes back from SetTerminal and is deleted here; the project keeps
        // the new one.
        delete project_->SetTerminal(new Model, 0);
        project_->GetSetup()->Reset();
        // Cleared last, so that reports made during the swap and the reset do not count as changes
        // by the dialog under test.
        modified_ = false;
    }
    template <class T>
    T& Service()
    {
        // T::KIND finds the service and the cast checks that its class is the one asked for, so
        // kind and type cannot drift apart unnoticed.
        auto* service = dynamic_cast<T*>(GetSetupNetServices()->FindService(T::KIND));
        EXPECT_NE(service, nullptr);
        return *service;
    }
    // The view through the base class, enough for the fields that services share, such as
    // m_Enabled and m_Port. Use Service when a test needs the fields of one class.
    DSetupNetService& Plain(int kind)
    {
        return *dynamic_cast<DSetupNetService*>(GetSetupNetServices()->FindService(kind));
    }
    DPortSel& Selection() { return *project_->GetSetup()->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION); }

    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    bool modified_ = false;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
};

TEST_F(NetServicesDialogsTest, TheListShowsTheModelsServicesSortedWithTheirChecks)
{
    UseModel<VOXK300_400>();
    // One service is set on and another off, so that both states of a check are seen whatever the
    // model's defaults are.
    Plain(kKindNetServiceTerminalCtl).m_Enabled.SetValue(1);
    Plain(kKindNetServiceTSNPSvr).m_Enabled.SetValue(0);
    dialogs_.Expect(Services::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_EQ(
            ListTexts(&d, Services::IDC_SERVICES),
            (std::vector<CString>{"Application transfer server", "Terminal Controller", "TSNP Client", "TSNP Server"}));
        CCheckListBox& list = NetServicesList(d);
        // The item data holds the kind, which still names the service after sorting has moved its
        // row.
        EXPECT_EQ(list.GetItemData(NetServicesRow(d, "TSNP Server")), std::uintptr_t(kKindNetServiceTSNPSvr));
        EXPECT_EQ(list.GetCheck(NetServicesRow(d, "Terminal Controller")), 1);
        EXPECT_EQ(list.GetCheck(NetServicesRow(d, "TSNP Server")), 0);
        // "&Edit..." waits for a row.
        EXPECT_FALSE(d.GetDlgItem(Services::IDC_EDIT)->IsWindowEnabled());
        ClickListItem(&d, Services::IDC_SERVICES, 0);
        EXPECT_TRUE(d.GetDlgItem(Services::IDC_EDIT)->IsWindowEnabled());
    });
    RunNetServicesDialog();

    // A model without network services lists none.
    UseModel<VOXK300_100>();
    dialogs_.Expect(Services::IDD, IDOK,
                    [](CDialog& d) { EXPECT_TRUE(ListTexts(&d, Services::IDC_SERVICES).empty()); });
    EXPECT_TRUE(RunNetServicesDialog());
}

TEST_F(NetServicesDialogsTest, APortIsCheckedByTheTerminalWithTheFocusOnItsEdit)
{
    UseModel<VOXK900_500>();
    // One OK for each refused port, 0 and 10000.
    user_.Answer(IDOK);
    user_.Answer(IDOK);
    // Scripts are queued in the order the dialogs open: the list first, then the settings dialog
    // that its Edit button brings up.
    dialogs_.Expect(Services::IDD, IDOK, [](CDialog& d) { NetServicesEdit(d, "Application transfer server"); });
    dialogs_.Expect(CDiaSetupNetServiceGeneral::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(std::string(d.GetWindowText().c_str()), "Setup Service");
        ActivateDialog(&d);
        // A value just below the range and one above it. After a refusal the dialog stays open, so
        // the next value is typed over the last.
        for (const char* refused : {"0", "10000"}) {
            TypeInto(&d, CDiaSetupNetServiceGeneral::IDC_PORT, refused);
            d.PressButton(IDOK);
            EXPECT_FALSE(d.IsEnded()) << refused;
            // The refusal must put the focus back on the port edit; the dialog was activated above
            // so that there is a focus to look at.
            EXPECT_EQ(FocusedControlId(), int(CDiaSetupNetServiceGeneral::IDC_PORT));
        }
        // Letters never reach the edit.
        TypeInto(&d, CDiaSetupNetServiceGeneral::IDC_PORT, "60x10");
        // The x is dropped and the digits on both sides of it stay, which leaves 6010 for the OK
        // that ends the script.
        EXPECT_EQ(NetServicesText(d, CDiaSetupNetServiceGeneral::IDC_PORT), "6010");
    });
    EXPECT_TRUE(RunNetServicesDialog());
    // Checked before the two boxes are indexed. A third box would mean that 6010 was refused as
    // well.
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(std::string(user_.Shown()[0].text.c_str()), "Value is too small");
    EXPECT_EQ(std::string(user_.Shown()[1].text.c_str()), "Value is too large");
    EXPECT_EQ(Plain(kKindNetServiceAPLTR).m_Port.GetValue(), 6010u);
    EXPECT_TRUE(Plain(kKindNetServiceAPLTR).Verify(nullptr));
    EXPECT_TRUE(modified_);
}

TEST_F(NetServicesDialogsTest, SwitchingTransparentModeOffFreesTheConnectionsPortOnly)
{
    UseModel<VOXK900_500>();
    // The port that transparent mode holds before it is switched off, and the one expected
    // afterwards.
    struct Case {
        int transparent;
        int expected;
    };
    Selection().m_TCPIPConn1Port.SetValue(DPortSel::None);
    Selection().m_TCPIPConn2Port.SetValue(DPortSel::RS232);
    // Connection 2 sits on RS232. Transparent mode on RS232 shares that port and must fall back to
    // None; on RS422 it shares with no connection and keeps its setting.
    for (const Case c : {Case{DPortSel::RS232, DPortSel::None}, Case{DPortSel::RS422, DPortSel::RS422}}) {
        SCOPED_TRACE(c.transparent);
        // Set again in each pass, because the toggle would otherwise switch the service back on
        // the second time.
        Plain(kKindNetServiceTransparentMode).m_Enabled.SetValue(1);
        Selection().m_TranspModePort.SetValue(c.transparent);
        dialogs_.Expect(Services::IDD, IDOK, [](CDialog& d) { NetServicesToggle(d, "Transparent Mode"); });
        EXPECT_TRUE(RunNetServicesDialog());
        EXPECT_FALSE(Plain(kKindNetServiceTransparentMode).IsEnabled());
        EXPECT_EQ(Selection().m_TranspModePort.GetValue(), c.expected);
    }
}

TEST_F(NetServicesDialogsTest, ChecksBeforeEditStayAndAnOffServiceIsVerifiedAsIfOn)
{
    UseModel<VOXK900_500>();
    DSetupNetService& ftp = Plain(kKindNetServiceFTPSvr);
    // Both services start off: FTP to show that its settings are verified all the same, the
    // terminal controller so that the toggle turns it on.
    ftp.m_Enabled.SetValue(0);
    Plain(kKindNetServiceTerminalCtl).m_Enabled.SetValue(0);
    // For the box that refuses control port 0.
    user_.Answer(IDOK);
    // The list itself is cancelled at the end. The toggle comes before Edit, and that order is
    // what makes the check stay.
    dialogs_.Expect(Services::IDD, IDCANCEL, [](CDialog& d) {
        NetServicesToggle(d, "Terminal Controller");
        NetServicesEdit(d, "FTP Server");
    });
    dialogs_.Expect(CDiaSetupNetServiceFTPServer::IDD, IDOK, [](CDialog& d) {
        // Port 0 is refused although the service is off.
        TypeInto(&d, CDiaSetupNetServiceFTPServer::IDC_CONTROL_PORT, "0");
        d.PressButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
        TypeInto(&d, CDiaSetupNetServiceFTPServer::IDC_CONTROL_PORT, "2121");
        TypeInto(&d, CDiaSetupNetServiceFTPServer::IDC_PRE_LOGIN, "Welcome");
        d.CheckDlgButton(CDiaSetupNetServiceFTPServer::IDC_REQUEST_LOGIN, BST_CHECKED);
    });
    // False, since the list was cancelled, yet the toggle and the accepted FTP settings are both
    // in the project below.
    EXPECT_FALSE(RunNetServicesDialog());
    EXPECT_TRUE(Plain(kKindNetServiceTerminalCtl).IsEnabled());
    auto& server = Service<DSetupNetServiceFTPServer>();
    // Accepting the settings must not switch the service on: verifying it as if on leaves the
    // stored flag at 0.
    EXPECT_FALSE(server.IsEnabled());
    EXPECT_EQ(server.m_Port.GetValue(), 2121u);
    EXPECT_EQ(std::string(server.m_PreLoginText.GetText().c_str()), "Welcome");
    EXPECT_TRUE(server.m_RequestLogin.GetValue());
}

TEST_F(NetServicesDialogsTest, CancelLeavesTheServiceAndTheWwwAccountsStartEmpty)
{
    UseModel<VOXK900_500>();
    auto& www = Service<DSetupNetServiceWWWServer>();
    www.m_UserName.SetText("op");
    auto* account = new DSetupNetAccount;
    account->m_Username.SetText("op");
    // The container gets the pointer itself, and the test does not delete the account afterwards.
    GetSetupNetAccounts()->AddTail(account);
    dialogs_.Expect(CDiaSetupNetServiceWWWServer::IDD, IDCANCEL, [](CDialog& d) {
        // The blank entry stands before the accounts and is the way to choose none of them.
        EXPECT_EQ(NetServicesComboTexts(d, CDiaSetupNetServiceWWWServer::IDC_ACCOUNT),
                  (std::vector<CString>{"", "op"}));
        EXPECT_EQ(ComboEntryShown(&d, CDiaSetupNetServiceWWWServer::IDC_ACCOUNT), "op");
        // A real change is made before the cancel. Without it the unchanged name afterwards would
        // prove nothing.
        ChooseComboEntry(&d, CDiaSetupNetServiceWWWServer::IDC_ACCOUNT, "");
    });
    EXPECT_FALSE(RunNetServiceDialog(&www));
    EXPECT_EQ(std::string(www.m_UserName.GetText().c_str()), "op");
    // Nothing was reported since UseModel, neither by the direct setup above nor by the cancelled
    // dialog.
    EXPECT_FALSE(modified_);

    // The same choice ended with OK, which now does clear the name.
    dialogs_.Expect(CDiaSetupNetServiceWWWServer::IDD, IDOK,
                    [](CDialog& d) { ChooseComboEntry(&d, CDiaSetupNetServiceWWWServer::IDC_ACCOUNT, ""); });
    EXPECT_TRUE(RunNetServiceDialog(&www));
    EXPECT_TRUE(www.m_UserName.GetText().IsEmpty());
}

TEST_F(NetServicesDialogsTest, TheTerminalControlServiceShowsAndTakesItsPortAndAuthentication)
{
    using Dialog = CDiaSetupNetServiceTermCtrl;
    UseModel<VOXK900_500>();
    // A service of its own on the stack, not the project's. The dialog works on the pointer it is
    // given, so the test builds the dialog directly and reads the result from this object.
    DSetupNetServiceTermCtrl service;
    service.m_Port.SetValue(2000);
    service.m_RequestAuthentication.SetValue(0);
    dialogs_.Expect(Dialog::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(NetServicesText(d, Dialog::IDC_PORT), "2000");
        // Starts at 0, so the single click below must turn it to 1.
        EXPECT_EQ(d.IsDlgButtonChecked(Dialog::IDC_AUTHENTICATION), 0u);
        TypeInto(&d, Dialog::IDC_PORT, "2001");
        qobject_cast<QAbstractButton*>(FindControl(&d, Dialog::IDC_AUTHENTICATION))->click();
    });
    Dialog dialog(&service);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(service.m_Port.GetValue(), 2001u);
    EXPECT_TRUE(service.m_RequestAuthentication.GetValue());
}

// ---- the address lists

using Smtp = CDiaSetupNetServiceSMTPClient;

std::vector<std::string> NetServicesRows(CDialog& d, int id)
{
    auto& list = *dynamic_cast<COEListCtrl*>(d.GetDlgItem(id));
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows.push_back(std::string(list.GetItemText(i, 0).c_str()) + "|" + list.GetItemText(i, 1).c_str());
    return rows;
}

void NetServicesClickRow(CDialog& d, int id, int row)
{
    dynamic_cast<COEListCtrl*>(d.GetDlgItem(id))->ClickRow(row);
    PumpWindowMessages();
}

TEST_F(NetServicesDialogsTest, SmtpAddressesFillTheLowestFreeNumberUpToSixteen)
{
    UseModel<VOXK900_500>();
    auto& smtp = Service<DSetupNetServiceSMTPClient>();
    // Takes all sixteen numbers, so that the first append in the dialog has none left.
    for (int i = 1; i <= 16; ++i)
        smtp.AddAddress(("a" + std::to_string(i) + "@plant.example").c_str());
    // OK for the box about the maximum, then Yes for the question before the delete.
    user_.Answer(IDOK);
    user_.Answer(IDYES);
    dialogs_.Expect(Smtp::IDD, IDOK, [this](CDialog& d) {
        TypeInto(&d, Smtp::IDC_ADDRESS, "b@plant.example");
        d.PressButton(Smtp::IDC_APPEND);
        EXPECT_EQ(user_.Shown().back().text, CString("Maximum number of predefined  addresses are 16."));
        EXPECT_EQ(user_.Shown().back().caption, CString());
        // The refused address must not have been added as a seventeenth row.
        EXPECT_EQ(NetServicesRows(d, Smtp::IDC_ADDRESSES).size(), 16u);
        // Delete number 3, then append: it takes number 3 again.
        NetServicesClickRow(d, Smtp::IDC_ADDRESSES, 2);
        EXPECT_EQ(NetServicesText(d, Smtp::IDC_ADDRESS), "a3@plant.example");
        d.PressButton(Smtp::IDC_DELETE);
        PumpWindowMessages();
        // Rows count from 0, so number 3 was in row 2. The list leaves out the freed number, and
        // number 4 moves up into its row.
        EXPECT_EQ(NetServicesRows(d, Smtp::IDC_ADDRESSES)[2], "4|a4@plant.example");
        TypeInto(&d, Smtp::IDC_ADDRESS, "  new@plant.example ");
        d.PressButton(Smtp::IDC_APPEND);
        PumpWindowMessages();
        // The blanks around the typed address are gone, and the new entry stands in row 2 again
        // because it took number 3 and not the end of the list.
        EXPECT_EQ(NetServicesRows(d, Smtp::IDC_ADDRESSES)[2], "3|new@plant.example");
        // An emptied entry is freed.
        NetServicesClickRow(d, Smtp::IDC_ADDRESSES, 0);
        // Row 0 is number 1. A text of blanks counts as empty, so the update takes the row away
        // without a question; the two answers are already used up.
        TypeInto(&d, Smtp::IDC_ADDRESS, " ");
        d.PressButton(Smtp::IDC_UPDATE);
        PumpWindowMessages();
        EXPECT_EQ(NetServicesRows(d, Smtp::IDC_ADDRESSES).front(), "2|a2@plant.example");
    });
    EXPECT_TRUE(RunNetServiceDialog(&smtp));
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(user_.Shown()[1].caption, CString("Delete"));
    DSetupNetServiceSMTPClient::EmailAddressField* entry = nullptr;
    // A freed number can still be looked up: GetAddress succeeds and gives an entry whose text is
    // empty.
    ASSERT_TRUE(smtp.GetAddress(1, entry));
    EXPECT_TRUE(entry->GetText().IsEmpty());
    ASSERT_TRUE(smtp.GetAddress(3, entry));
    EXPECT_EQ(entry->GetText(), CString("new@plant.example"));
}

using Client = CDiaSetupNetServiceTSNPClient;

TEST_F(NetServicesDialogsTest, TheTsnpDefaultServerFallsBackToNoneWhenItsEntryIsDeleted)
{
    UseModel<VOXK300_400>();
    auto& client = Service<DSetupNetServiceTSNPClient>();
    client.AddServer("192.168.0.10");
    client.AddServer("192.168.0.11");
    // Makes the second server the default, the one that the script deletes.
    project_->m_DefaultTSNPStation.SetValue(2);
    user_.Answer(IDYES);
    dialogs_.Expect(Client::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(ComboEntryShown(&d, Client::IDC_DEFAULT_SERVER), "2");
        EXPECT_EQ(NetServicesComboTexts(d, Client::IDC_DEFAULT_SERVER), (std::vector<CString>{"None", "1", "2"}));
        // "&Update" and "&Delete" wait for an entry.
        EXPECT_FALSE(d.GetDlgItem(Client::IDC_DELETE)->IsWindowEnabled());
        // Row 1 is server 2, since the rows count from 0 and the servers from 1.
        NetServicesClickRow(d, Client::IDC_SERVERS, 1);
        EXPECT_TRUE(d.GetDlgItem(Client::IDC_DELETE)->IsWindowEnabled());
        d.PressButton(Client::IDC_DELETE);
        PumpWindowMessages();
        // The combo box must drop the deleted number at once, while the dialog is still open, and
        // not merely on OK.
        EXPECT_EQ(ComboEntryShown(&d, Client::IDC_DEFAULT_SERVER), "None");
    });
    EXPECT_TRUE(RunNetServiceDialog(&client));
    // "None" is stored as 0, which is free for this because the servers are numbered from 1.
    EXPECT_EQ(project_->m_DefaultTSNPStation.GetValue(), 0u);
    EXPECT_FALSE(client.IsServerConfigured(2));
}

// One arrow of the clients' up-down control.
void NetServicesStep(CDialog& d, bool up)
{
    // The arrows are found as the tool buttons inside the control: index 0 is up and index 1 is
    // down. Their number is checked before either is used.
    const auto arrows = FindControl(&d, CDiaSetupNetServiceTSNPServer::IDC_SPIN)->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    arrows[up ? 0 : 1]->click();
}

TEST_F(NetServicesDialogsTest, TheTsnpServerClientsWrapAtTheModelsLimit)
{
    using Server = CDiaSetupNetServiceTSNPServer;
    // The model comes from a function because each pass needs a terminal of its own to hand to the
    // project. The maximum is text, as it is compared with what the edit shows.
    struct Case {
        std::function<Terminal*()> make;
        const char* maximum;
        bool clock;
    };
    for (const Case& c :
         {Case{[] { return new VOXK300_400; }, "20", true}, Case{[] { return new VOXK150ET_410; }, "3", true},
          Case{[] { return new VOXK900_500; }, "20", false}}) {
        SCOPED_TRACE(c.maximum);
        // Does by hand what UseModel does, since that template needs the model as a type and here
        // it is known at run time.
        delete project_->SetTerminal(c.make(), 0);
        project_->GetSetup()->Reset();
        auto& server = Service<DSetupNetServiceTSNPServer>();
        // Starts at the lowest number, so the very first step down has to wrap.
        server.m_MaxClients.SetValue(1);
        dialogs_.Expect(Server::IDD, IDOK, [&c](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(Server::IDC_CLOCK_SERVER)->IsWindowEnabled() != 0, c.clock);
            // With a limit of 20 the edit goes from 1 down to 20, up to 1 and up to 2; with a
            // limit of 3 it goes 1, 3, 1, 2. The last value is the one saved, so both models end
            // at 2.
            NetServicesStep(d, false);
            EXPECT_EQ(NetServicesText(d, Server::IDC_MAX_CLIENTS), c.maximum);
            NetServicesStep(d, true);
            EXPECT_EQ(NetServicesText(d, Server::IDC_MAX_CLIENTS), "1");
            NetServicesStep(d, true);
        });
        EXPECT_TRUE(RunNetServiceDialog(&server));
        EXPECT_EQ(server.m_MaxClients.GetValue(), 2u);
    }
}

} // namespace

// The state of a command in the main frame's menu as the user sees it when
// its popups open: 1 enabled, 0 grayed (or in a grayed popup), -1 absent.
int NetServicesMenuState(CFrameWnd* frame, CMenu* menu, UINT command)
{
    // Brings the items of this menu up to date before their states are read. The recursion does
    // the same for every popup it enters.
    frame->UpdateMenuCmdUI(menu);
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        // Asked by position, because a popup has no command id to ask by.
        const UINT state = menu->GetMenuState(UINT(i), MF_BYPOSITION);
        const UINT id = menu->GetMenuItemID(i);
        if (id == command)
            return (state & MF_GRAYED) ? 0 : 1;
        // GetMenuItemID gives -1 for a popup. A popup without the command also answers -1, and the
        // search then goes on with the next item; a grayed popup makes the command count as grayed
        // even if it is enabled itself.
        if (id == UINT(-1))
            if (const int found = NetServicesMenuState(frame, menu->GetSubMenu(i), command); found >= 0)
                return (state & MF_GRAYED) ? 0 : found;
    }
    return -1;
}

// Through the program: Setup > Network > Services... on a new project of
// the model, a port changed, File > Save, close and open again.
TEST(NetServicesProgramTest, AChangedPortIsSavedAndReadBackAndTheTerminalAcceptsIt)
{
    TestProjectEnvironment env;
    ProgramRun run;
    ScriptedDialogs dialogs;
    ASSERT_TRUE(run.Start());
    // The model and the default selection are written before the new project is made, so that the
    // project starts with them.
    ASSERT_TRUE(WriteProfileString("General", "Terminal", "VOXK900_500"));
    TestProjectEnvironment::Selection().WriteDefault();
    run.NewProject();
    CZPWinDoc* doc = GetActiveChildDocument();
    ASSERT_NE(doc, nullptr);

    // The model has services, accounts and recipes.
    for (UINT command : {ID_NETWORK_SERVICES, ID_NETWORK_ACCOUNTS, ID_RECIPE_SETTINGS})
        EXPECT_EQ(NetServicesMenuState(GetMainFrame(), GetMainFrame()->GetMenu(), command), 1) << command;

    // Both scripts are queued before the command is sent, the list first and then the port dialog
    // it opens.
    dialogs.Expect(Services::IDD, IDOK, [](CDialog& d) { NetServicesEdit(d, "Application transfer server"); });
    dialogs.Expect(CDiaSetupNetServiceGeneral::IDD, IDOK,
                   [](CDialog& d) { TypeInto(&d, CDiaSetupNetServiceGeneral::IDC_PORT, "6010"); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_NETWORK_SERVICES);
    PumpWindowMessages();
    // Stops the test if either dialog did not come up, since saving and reading back would then
    // prove nothing.
    ASSERT_EQ(dialogs.Shown(), (std::vector<UINT>{Services::IDD, CDiaSetupNetServiceGeneral::IDD}));
    EXPECT_TRUE(doc->IsModified());

    const std::string path = (run.Folder() / "network.zpa").string();
    // The new project has no file name yet, so saving brings up the file dialog and the script
    // supplies the path.
    dialogs.Expect(AFX_IDD_FILESAVE, IDOK,
                   [&](CDialog& d) { static_cast<CFileDialog&>(d).SetFileNameText(path.c_str()); });
    GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    PumpWindowMessages();
    // Closing ends the life of the document, so doc must not be used again until it is set from
    // the reopened file.
    doc->OnCloseDocument();
    PumpWindowMessages();
    doc = dynamic_cast<CZPWinDoc*>(run.App().OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    // Looked up anew, because the service has to come from the project that was read from the
    // file.
    auto* service = dynamic_cast<DSetupNetService*>(GetSetupNetServices()->FindService(kKindNetServiceAPLTR));
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->m_Port.GetValue(), 6010u);
    EXPECT_TRUE(service->Verify(nullptr));

    // A model without network services or accounts.
    delete doc->GetProject()->SetTerminal(new VOXK300_100, 0);
    // The commands must be grayed, 0, and not absent, -1: the menu keeps its items when the model
    // cannot use them.
    for (UINT command : {ID_NETWORK_SERVICES, ID_NETWORK_ACCOUNTS})
        EXPECT_EQ(NetServicesMenuState(GetMainFrame(), GetMainFrame()->GetMenu(), command), 0) << command;
}
