// The dialogs the transfer dialog opens: the communication parameters and
// the TCP/IP login, and the silent project test.
#include "docmodel/CVerifyPoint.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Profile.h"
#include "platform/base/SerialPort.h"
#include "platform/ui/MessageLoop.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupNetConnections.h"
#include "project/DSetupNetServices.h"
#include "project/DZPPort.h"
#include "terminals/EncoderTable.h"
#include "tests/support/ModelsByName.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/UserSettingsFiles.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/ProjectTest.h"
#include "ui/setup/CDiaComParam.h"
#include "ui/setup/CDiaTCPIPTransfer.h"

#include <QComboBox>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

TEST(TcpTransferAddress, LeadingZerosOfTheLaterGroupsGo)
{
    const std::pair<const char*, const char*> cases[] = {
        {"192.168.001.010", "192.168.1.10"}, {"10.0.0.1", "10.0.0.1"},    {"010.1.1.1", "010.1.1.1"},
        {"192.168.000.1", "192.168.0.1"},    {"1.2.3.0", "1.2.3.0"},      {"", ""},
        {"host.example", "host.example"},    {"10.00.0.007", "10.0.0.7"},
    };
    for (auto [typed, stored] : cases)
        EXPECT_EQ(std::string(CleanHostAddress(typed)), stored) << typed;
}

// Each test gets a fresh project and an empty pair of device folders. What the tests set through
// free functions lies outside the fixture, so TearDown has to undo it. The members are destroyed
// in reverse order, which lets the project go before the environment that made it.
class TransferSetupDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // When this fails, SetUp returns and the test body is skipped, but TearDown still runs,
        // with project_ null.
        ASSERT_TRUE(InitWidgetLayer());
        project_ = env_.NewProject();
        project_->CreateContents(0);
        // No serial device unless a test makes some: the machine's own
        // would change what the port list shows.
        devices_ = devicesFolder_.Dir();
        // "dev" holds the device files themselves, "sys" a folder per device with its type file.
        // MakeDevice fills both.
        std::filesystem::create_directories(devices_ / "dev");
        std::filesystem::create_directories(devices_ / "sys");
        SetSerialDeviceFolders((devices_ / "dev").c_str(), (devices_ / "sys").c_str());
    }
    void TearDown() override
    {
        // The folders set in SetUp belong to this fixture's scratch folder, so the setting must
        // not outlive it.
        SetSerialDeviceFolders(nullptr, nullptr);
        // A test names com5 itself, and the dialog names com3 when a device is chosen. Without the
        // loop these names would carry over into the next test.
        for (int n = 1; n <= 9; ++n)
            SetSerialDevicePath(("com" + std::to_string(n)).c_str(), "");
        SetTransferSpeedSetManually(0);
        // The project is still alive here and dies only with the fixture, so the pointer to the
        // current project is dropped first.
        SetCurrentProject(nullptr);
    }
    // A device file, with the port type the kernel gives a ttyS port.
    std::string MakeDevice(const std::string& name, int type = -1)
    {
        // The temporary stream creates an empty file and closes it at the end of the statement.
        std::ofstream((devices_ / "dev" / name).string());
        // The default of -1 writes no type file, as for ttyUSB0. A 0 does write one, which is how
        // a port without a chip is described: MakeDevice("ttyS0", 4) leaves "4" in sys/ttyS0/type.
        if (type >= 0) {
            std::filesystem::create_directories(devices_ / "sys" / name);
            std::ofstream((devices_ / "sys" / name / "type").string()) << type << "\n";
        }
        return (devices_ / "dev" / name).string();
    }
    // Null when the project's terminal is not a TestTerminal. The callers use the result
    // unchecked, so this is for tests that keep the terminal the project was made with.
    TestTerminal* Model() { return dynamic_cast<TestTerminal*>(project_->GetTerminal()); }

    ScriptedUser user_;
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    ScratchFolder devicesFolder_{"serial-devices"};
    std::filesystem::path devices_;
};

// The two rounds depend on each other. The stored "old" makes the box come up checked in the
// first; OK with the box unchecked empties m_Pwd, so in the second it comes up unchecked. That
// round checks it, and "secret" is stored. The caller gets the password in both.
TEST_F(TransferSetupDialogsTest, TheLoginGoesToTheProjectAndThePasswordOnlyToTheCaller)
{
    project_->m_Pwd.SetText("old");
    for (int save : {0, 1}) {
        ScriptedDialogs dialogs;
        dialogs.Expect(CDiaTCPIPTransfer::IDD, IDOK, [&](CDialog& d) {
            EXPECT_EQ(std::string(d.GetWindowText()), "Transfer login");
            EXPECT_EQ(d.IsDlgButtonChecked(CDiaTCPIPTransfer::IDC_SAVE_PASSWORD), save ? 0u : 1u)
                << "checked while a password is stored";
            TypeInto(&d, CDiaTCPIPTransfer::IDC_HOST, "192.168.001.010");
            // The "x" is dropped while typing, which leaves 2001.
            TypeInto(&d, CDiaTCPIPTransfer::IDC_CONTROL_PORT, "2x001");
            TypeInto(&d, CDiaTCPIPTransfer::IDC_TRANSFER_PORT, "2002");
            TypeInto(&d, CDiaTCPIPTransfer::IDC_USER, "op");
            TypeInto(&d, CDiaTCPIPTransfer::IDC_PASSWORD, "secret");
            d.CheckDlgButton(CDiaTCPIPTransfer::IDC_SAVE_PASSWORD, UINT(save));
            // A picture is saved only when the variable names a folder. The result of the save is
            // not checked, so it has no effect on the outcome of the test.
            if (const char* dir = std::getenv("PNF_SHOT_DIR"))
                GrabWindow(&d).save(QString::fromUtf8(dir) + "/tcpip-transfer.png");
        });
        CString password;
        // The last argument is the permission that the test of the account warning varies; with 0
        // no warning comes up.
        CDiaTCPIPTransfer login(project_.get(), "Transfer login", &password, 0);
        ASSERT_EQ(login.DoModal(), IDOK);
        EXPECT_EQ(std::string(password), "secret");
        EXPECT_EQ(std::string(project_->m_TCPIPAdress.GetString()), "192.168.1.10");
        EXPECT_EQ(project_->m_TCPIPMACCtrlPort.GetValue(), 2001) << "the port takes digits only";
        EXPECT_EQ(project_->m_TCPIPTransferPort.GetValue(), 2002);
        EXPECT_EQ(std::string(project_->m_Uid.GetString()), "op");
        EXPECT_EQ(std::string(project_->m_Pwd.GetString()), save ? "secret" : "");
    }

    // Cancel writes nothing and hands back no password.
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaTCPIPTransfer::IDD, IDCANCEL,
                   [](CDialog& d) { TypeInto(&d, CDiaTCPIPTransfer::IDC_USER, "other"); });
    // A new, empty string, so that a password handed back in spite of Cancel would show.
    CString password;
    CDiaTCPIPTransfer login(project_.get(), "Transfer login", &password, 0);
    EXPECT_EQ(login.DoModal(), IDCANCEL);
    EXPECT_TRUE(password.IsEmpty());
    EXPECT_EQ(std::string(project_->m_Uid.GetString()), "op");
}

// Saves the project with and without the password, loads it into a second project and opens the
// login there, so what is checked comes from the file and not from memory.
TEST_F(TransferSetupDialogsTest, APasswordSavedInTheProjectComesBackWithItsBoxChecked)
{
    ScratchFolder folder("pnf-login");
    const std::string path = folder.Path("login.zpa");
    // Taken before the first login and compared after both rounds, so a write to the user's
    // settings in either round would show.
    const auto settings = UserSettingsFiles();
    for (int save : {1, 0}) {
        ScriptedDialogs dialogs;
        dialogs.Expect(CDiaTCPIPTransfer::IDD, IDOK, [&](CDialog& d) {
            TypeInto(&d, CDiaTCPIPTransfer::IDC_HOST, "10.0.0.5");
            TypeInto(&d, CDiaTCPIPTransfer::IDC_USER, "op");
            TypeInto(&d, CDiaTCPIPTransfer::IDC_PASSWORD, "secret");
            d.CheckDlgButton(CDiaTCPIPTransfer::IDC_SAVE_PASSWORD, UINT(save));
        });
        CString typed;
        CDiaTCPIPTransfer login(project_.get(), "Transfer login", &typed, 0);
        ASSERT_EQ(login.DoModal(), IDOK);
        ASSERT_EQ(project_->SaveToFile(path.c_str()), PROJECT_SAVED);
        const std::string text = ScratchFolder::Slurp(path);
        // The line breaks on both sides make this match the whole line, so "Pwd=secret" cannot
        // pass for an empty password.
        EXPECT_NE(text.find(save ? "\nPwd=secret\n" : "\nPwd=\n"), std::string::npos) << save;
        // A file that holds the password may be read and written by its owner alone, mode 0600.
        // The mask leaves only the permission bits to compare.
        if (save)
            EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

        auto loaded = std::make_unique<DProject>();
        loaded->CreateContents(0);
        ASSERT_EQ(loaded->LoadFromFile(path.c_str()), 1);
        EXPECT_EQ(std::string(loaded->m_Pwd.GetString()), save ? "secret" : "");
        ScriptedDialogs again;
        again.Expect(CDiaTCPIPTransfer::IDD, IDCANCEL, [&](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(CDiaTCPIPTransfer::IDC_SAVE_PASSWORD), UINT(save));
            EXPECT_EQ(std::string(d.GetDlgItemText(CDiaTCPIPTransfer::IDC_PASSWORD)), save ? "secret" : "");
        });
        CDiaTCPIPTransfer reopened(loaded.get(), "Transfer login", &typed, 0);
        EXPECT_EQ(reopened.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(settings, UserSettingsFiles()) << "the user's settings are not the password's place";

    // A password that an earlier build moved into the user's settings is
    // offered again, and OK with the box checked puts it back.
    ASSERT_TRUE(WriteProfileString("Transfer Passwords", "10.0.0.5|op", "moved"));
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaTCPIPTransfer::IDD, IDOK,
                   [](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(CDiaTCPIPTransfer::IDC_SAVE_PASSWORD), 1u); });
    CString typed;
    CDiaTCPIPTransfer login(project_.get(), "Transfer login", &typed, 0);
    ASSERT_EQ(login.DoModal(), IDOK);
    EXPECT_EQ(std::string(project_->m_Pwd.GetString()), "moved");
    // Takes the test's own entry out again, so that a later login for the same host and user is
    // not offered it.
    WriteProfileString("Transfer Passwords", nullptr, nullptr);
}

// The login of a project on a networking model: connection 1 on an
// Ethernet port set up by hand at 192.168.1.20, connection 2 on the
// terminal's RS-232 port at 10.0.0.2, and the network services' ports
// cleared so that only the project's own ports count.
class TransferLoginOnANetworkTest : public TransferSetupDialogsTest {
protected:
    void SetUp() override
    {
        // Has to come first, as it creates the project that the lines below change.
        TransferSetupDialogsTest::SetUp();
        // SetTerminal takes over the new model and returns the one it replaces, which the caller
        // has to delete.
        delete project_->SetTerminal(MakeModel("VOXK700_500").release(), 0);
        DSetup& setup = *project_->GetSetup();
        // The setup is reset with the new model in place, and its members are looked up only
        // afterwards, so no pointer from before the reset is used.
        setup.Reset();
        auto* connections = setup.GetMemberAs<DSetupNetConnections>(DSetup::NETWORK_CONNECTIONS);
        ASSERT_NE(connections, nullptr);
        // Connection(n) dereferences what FindConnection returns, so the connections must exist
        // before its first use below.
        connections->AddMissingConnections();
        Connection(1).m_TerminalAddress.SetText("192.168.1.20");
        Connection(1).m_ConfigurationType.SetValue(0);
        Connection(2).m_TerminalAddress.SetText("10.0.0.2");
        Ports().m_TCPIPConn1Port.SetPort(DPortSel::Ethernet_TP);
        Ports().m_TCPIPConn2Port.SetPort(DPortSel::RS232);
        // The services may be absent, as a whole or one by one; what is not there is passed over.
        if (auto* services = setup.GetMemberAs<DSetupNetServices>(DSetup::NETWORK_SERVICES))
            for (int kind : {kKindNetServiceAPLTR, kKindNetServiceTerminalCtl})
                if (auto* service = dynamic_cast<DSetupNetService*>(services->FindService(kind)))
                    service->m_Port.SetValue(0);
    }
    // Connections count from 1. The number must be one that exists, since the result of the search
    // is not tested for null.
    DSetupNetConn& Connection(int n)
    {
        return *project_->GetSetup()->GetMemberAs<DSetupNetConnections>(DSetup::NETWORK_CONNECTIONS)->FindConnection(n);
    }
    DPortSel& Ports() { return *project_->GetSetup()->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION); }
    // The account of that user with or without the right to switch the
    // terminal between RUN and TRANSFER.
    void AddAccount(const char* user, bool mayControl)
    {
        // The ASSERT lines return from this helper only: the calling test is marked as failed but
        // runs on.
        auto* accounts = project_->GetSetup()->GetMemberAs<DSetupNetAccounts>(DSetup::NETWORK_ACCOUNTS);
        ASSERT_NE(accounts, nullptr);
        // The unique_ptr keeps the account until the list has accepted it, so a failed ASSERT on
        // the way frees it.
        std::unique_ptr<DBase> created = CreateObjectByTypeId(DSetupNetAccount::KIND);
        auto* account = dynamic_cast<DSetupNetAccount*>(created.get());
        ASSERT_NE(account, nullptr);
        account->m_Username.SetText(user);
        account->SetAccessRight(1, mayControl ? 1 : 0);
        // The return value tells whether the model has right 1 at all; the flag only receives its
        // setting.
        int flag = -1;
        ASSERT_TRUE(account->GetAccessRight(1, &flag)) << "the model has the right";
        ASSERT_TRUE(accounts->AddTail(account));
        // The list owns the account from here on; without the release it would be deleted twice.
        created.release();
    }
    // Types the login and presses OK; true when the dialog closed.
    static bool TransferLoginConfirm(CDialog& d, const char* host, const char* user)
    {
        TypeInto(&d, CDiaTCPIPTransfer::IDC_HOST, host);
        TypeInto(&d, CDiaTCPIPTransfer::IDC_CONTROL_PORT, "2001");
        TypeInto(&d, CDiaTCPIPTransfer::IDC_TRANSFER_PORT, "2002");
        TypeInto(&d, CDiaTCPIPTransfer::IDC_USER, user);
        ActivateDialog(&d);
        d.PressButton(IDOK);
        return d.IsEnded();
    }
};

TEST_F(TransferLoginOnANetworkTest, AnotherHostThanTheConnectionsAddressesAsksToChangeThePanelsAddress)
{
    struct Case {
        const char* host;
        int configuration; // 0 by hand, 3 DHCP
        bool asked;
    };
    for (Case c : {Case{"192.168.1.20", 0, false}, Case{"10.0.0.2", 0, false}, Case{"192.168.1.99", 0, true},
                   Case{"192.168.1.99", 3, false}}) {
        SCOPED_TRACE(std::string(c.host) + " configuration " + std::to_string(c.configuration));
        Connection(1).m_ConfigurationType.SetValue(c.configuration);
        // The case before has stored its host. An empty address makes a write in spite of No
        // visible.
        project_->m_TCPIPAdress.SetText("");
        // The list of messages grows over all cases, so its present size is the index of this
        // case's first message.
        const size_t shown = user_.Shown().size();
        ScriptedDialogs dialogs;
        dialogs.Expect(CDiaTCPIPTransfer::IDD, IDOK, [&](CDialog& d) {
            if (!c.asked) {
                EXPECT_TRUE(TransferLoginConfirm(d, c.host, "op"));
                return;
            }
            // Each press of OK asks anew and uses up one answer: No for the first press, Yes for
            // the second. That is why two messages are expected below. The typed entries are still
            // in the dialog at the second press.
            user_.Answer(IDNO);
            EXPECT_FALSE(TransferLoginConfirm(d, c.host, "op")) << "No keeps the dialog open";
            EXPECT_EQ(std::string(project_->m_TCPIPAdress.GetString()), "") << "nothing written";
            user_.Answer(IDYES);
            d.PressButton(IDOK);
            EXPECT_TRUE(d.IsEnded());
        });
        CString password;
        CDiaTCPIPTransfer login(project_.get(), "Transfer", &password, 0);
        ASSERT_EQ(login.DoModal(), IDOK);
        EXPECT_EQ(std::string(project_->m_TCPIPAdress.GetString()), c.host);
        ASSERT_EQ(user_.Shown().size(), shown + (c.asked ? 2 : 0));
        if (c.asked) {
            const MessageBoxRequest& question = user_.Shown()[shown];
            EXPECT_EQ(std::string(question.text),
                      "Do you want to change the IP address of the panel?\nfrom\t192.168.1.99\nto\t192.168.1.20");
            EXPECT_EQ(question.type, unsigned(MB_YESNO | MB_ICONQUESTION));
        }
    }
}

// The warning needs both a permission of 1 and an account without the right. User names are
// compared with their case: "Op" matches no account, and a user without an account is not warned
// about.
TEST_F(TransferLoginOnANetworkTest, AUserWithoutTheRightToSwitchTheTerminalIsWarnedWhenSwitchingIsAsked)
{
    AddAccount("op", false);
    AddAccount("boss", true);
    struct Case {
        int permission;
        const char* user;
        bool warned;
    };
    for (Case c : {Case{1, "op", true}, Case{0, "op", false}, Case{1, "Op", false}, Case{1, "boss", false}}) {
        SCOPED_TRACE(std::string(c.user) + " permission " + std::to_string(c.permission));
        project_->m_Uid.SetText("");
        const size_t shown = user_.Shown().size();
        ScriptedDialogs dialogs;
        dialogs.Expect(CDiaTCPIPTransfer::IDD, IDOK, [&](CDialog& d) {
            if (!c.warned) {
                // The host is connection 1's own address, so the question about the panel's
                // address cannot come up and disturb the count of messages.
                EXPECT_TRUE(TransferLoginConfirm(d, "192.168.1.20", c.user));
                return;
            }
            user_.Answer(IDNO);
            EXPECT_FALSE(TransferLoginConfirm(d, "192.168.1.20", c.user)) << "No keeps the dialog open";
            EXPECT_EQ(std::string(project_->m_Uid.GetString()), "") << "nothing written";
            user_.Answer(IDYES);
            d.PressButton(IDOK);
            EXPECT_TRUE(d.IsEnded());
        });
        CString password;
        // The permission goes in here; with 0 even "op" is let through without a warning.
        CDiaTCPIPTransfer login(project_.get(), "Transfer", &password, c.permission);
        ASSERT_EQ(login.DoModal(), IDOK);
        EXPECT_EQ(std::string(project_->m_Uid.GetString()), c.user);
        ASSERT_EQ(user_.Shown().size(), shown + (c.warned ? 2 : 0));
        if (c.warned) {
            const MessageBoxRequest& warning = user_.Shown()[shown];
            EXPECT_EQ(std::string(warning.text),
                      "The user op has not permission to switch the terminal between RUN and TRANSFER.\n"
                      "The terminal will not allow switch to run when the transfer is finished.\nProceed?");
            EXPECT_EQ(warning.type, unsigned(MB_YESNO | MB_ICONEXCLAMATION));
        }
    }
}

TEST_F(TransferLoginOnANetworkTest, TheFirstMissingEntryTakesTheFocusAndTheHostFallsBackToTheConnections)
{
    struct Case {
        const char* what;
        int conn1Port;    // the port connection 1 is on
        const char* host; // stored in the project
        int controlPort, transferPort;
        const char* user;
        const char* shownHost;
        int focus;
    };
    // The order matters: "no address" takes connection 2 off its port and nothing puts it back, so
    // the case that needs its address stands before it. The later cases bring their own host.
    const Case cases[] = {
        {"connection 1's address", DPortSel::Ethernet_TP, "", 0, 0, "", "192.168.1.20",
         CDiaTCPIPTransfer::IDC_CONTROL_PORT},
        {"connection 2's address", DPortSel::None, "", 0, 0, "", "10.0.0.2", CDiaTCPIPTransfer::IDC_CONTROL_PORT},
        {"no address", DPortSel::None, "", 0, 0, "", "", CDiaTCPIPTransfer::IDC_HOST},
        {"stored host", DPortSel::None, "10.1.1.1", 2001, 0, "", "10.1.1.1", CDiaTCPIPTransfer::IDC_TRANSFER_PORT},
        {"ports", DPortSel::None, "10.1.1.1", 2001, 2002, "", "10.1.1.1", CDiaTCPIPTransfer::IDC_USER},
        {"user", DPortSel::None, "10.1.1.1", 2001, 2002, "focususer", "10.1.1.1", CDiaTCPIPTransfer::IDC_PASSWORD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ports().m_TCPIPConn1Port.SetPort(c.conn1Port);
        if (std::string(c.what) == "no address")
            Ports().m_TCPIPConn2Port.SetPort(DPortSel::None);
        project_->m_TCPIPAdress.SetText(c.host);
        project_->m_TCPIPMACCtrlPort.SetValue(c.controlPort);
        project_->m_TCPIPTransferPort.SetValue(c.transferPort);
        project_->m_Uid.SetText(c.user);
        ScriptedDialogs dialogs;
        dialogs.Expect(CDiaTCPIPTransfer::IDD, IDCANCEL, [&](CDialog& d) {
            ActivateDialog(&d);
            EXPECT_EQ(std::string(d.GetDlgItemText(CDiaTCPIPTransfer::IDC_HOST)), c.shownHost);
            EXPECT_EQ(FocusedControlId(), c.focus);
        });
        // No string is passed for the password, as these logins end with Cancel.
        CDiaTCPIPTransfer login(project_.get(), "Transfer", nullptr, 0);
        EXPECT_EQ(login.DoModal(), IDCANCEL);
    }
}

// The port starts with values the dialog has to replace: TCP/IP, even parity and two stop bits. OK
// must write the serial line, no parity and one stop bit, although the handler touches only the
// timeout and the retries.
TEST_F(TransferSetupDialogsTest, CommunicationParametersFollowTheModel)
{
    // The tests that open CDiaComParam name this encoder on their model before the dialog is
    // created.
    Model()->SetEncoderClass(Terminal::ENC_ZPPort, "TOZPPort");
    DZPPort port;
    port.m_ZPPort.SetValue(2);
    port.m_Baudrate.SetValue(9600);
    port.m_Parity.SetValue(DFParity::Even);
    port.m_StopBits.SetValue(2);
    port.SetProtocol(DZPPort::ProtocolTCPIP);

    // A model without TCP/IP connections: the stored TCP/IP choice gives
    // way to the serial line; without "Speed set manually" the line is
    // always no parity and one stop bit.
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaComParam::IDD, IDOK, [](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(CDiaComParam::IDC_USE_SERIAL));
        EXPECT_FALSE(d.GetDlgItem(CDiaComParam::IDC_USE_TCPIP)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(CDiaComParam::IDC_USE_MODEM)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(CDiaComParam::IDC_PARITY_EVEN)->IsWindowEnabled());
        EXPECT_TRUE(d.IsDlgButtonChecked(CDiaComParam::IDC_PARITY_NONE));
        EXPECT_EQ(std::string(d.GetDlgItemText(CDiaComParam::IDC_PORT)), "COM2");
        TypeInto(&d, CDiaComParam::IDC_TIMEOUT, "2500");
        TypeInto(&d, CDiaComParam::IDC_RETRIES, "5");
        if (const char* dir = std::getenv("PNF_SHOT_DIR"))
            GrabWindow(&d).save(QString::fromUtf8(dir) + "/comm-parameters.png");
    });
    CDiaComParam dialog(port);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(port.GetProtocol(), DZPPort::ProtocolSerial);
    EXPECT_EQ(port.m_Parity.GetValue(), DFParity::None);
    EXPECT_EQ(port.m_StopBits.GetValue(), 1);
    EXPECT_EQ(port.m_DataBits.GetValue(), 8);
    EXPECT_EQ(port.m_ZPPort.GetValue(), 2);
    EXPECT_EQ(port.m_Timeout.GetValue(), 2500);
    EXPECT_EQ(port.m_Retries.GetValue(), 5);
    EXPECT_EQ(IsTransferSpeedSetManually(), 0);

    // Cancel writes nothing.
    dialogs.Expect(CDiaComParam::IDD, IDCANCEL, [](CDialog& d) { TypeInto(&d, CDiaComParam::IDC_TIMEOUT, "99"); });
    // Opened on the port the first dialog has written, so the timeout to be kept is 2500 and not a
    // default.
    CDiaComParam cancelled(port);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(port.m_Timeout.GetValue(), 2500);
}

// The names follow from the devices: com5 is already taken by ttyUSB0, so ttyS0, ttyS10 and
// ttyACM0 get COM1, COM2 and COM3. ttyS1 is left out because of its type 0, and ttyprintk does not
// appear either.
TEST_F(TransferSetupDialogsTest, ThePortListShowsTheMachinesSerialDevices)
{
    Model()->SetEncoderClass(Terminal::ENC_ZPPort, "TOZPPort");
    const std::string s0 = MakeDevice("ttyS0", 4);
    MakeDevice("ttyS1", 0); // listed by the kernel, no chip behind it
    const std::string s10 = MakeDevice("ttyS10", 4);
    const std::string usb = MakeDevice("ttyUSB0");
    const std::string acm = MakeDevice("ttyACM0");
    MakeDevice("ttyprintk");
    // Has to be set before the dialog opens, since the list is built from the names given by then.
    ASSERT_TRUE(SetSerialDevicePath("com5", usb.c_str()));
    DZPPort port;
    port.m_ZPPort.SetValue(5);

    // The named device keeps its name; the others take the free ones; the
    // stored port is selected. Choosing another device names it.
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaComParam::IDD, IDOK, [&](CDialog& d) {
        // The whole list is compared, so a device too many or another order fails as well.
        EXPECT_EQ(ListTexts(&d, CDiaComParam::IDC_PORT),
                  (std::vector<CString>{("COM1 (" + s0 + ")").c_str(), ("COM2 (" + s10 + ")").c_str(),
                                        ("COM3 (" + acm + ")").c_str(), ("COM5 (" + usb + ")").c_str()}));
        EXPECT_EQ(ComboEntryShown(&d, CDiaComParam::IDC_PORT), "COM5 (" + usb + ")");
        ChooseComboEntry(&d, CDiaComParam::IDC_PORT, ("COM3 (" + acm + ")").c_str());
    });
    CDiaComParam dialog(port);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(port.m_ZPPort.GetValue(), 3);
    // OK has done two things: the port number is stored in the port, and the name com3 now stands
    // for that device outside the dialog too.
    EXPECT_EQ(std::string(SerialDevicePath("com3")), acm);

    // A stored port whose device is gone gives way to the first one.
    port.m_ZPPort.SetValue(7);
    // No device has the name com7, so COM1 is shown. OK without any choice then writes 1 over the
    // stored 7.
    dialogs.Expect(CDiaComParam::IDD, IDOK,
                   [&](CDialog& d) { EXPECT_EQ(ComboEntryShown(&d, CDiaComParam::IDC_PORT), "COM1 (" + s0 + ")"); });
    CDiaComParam again(port);
    ASSERT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(port.m_ZPPort.GetValue(), 1);
}

// A model that transfers over a modem from 9600 baud on.
class TransferSetupModemModel : public TestTerminal {
public:
    int SupportsModemTransfer() const override { return 1; }
    // The dialog takes this rate as the lowest for a modem: it shows 9600 in place of a lower
    // stored rate and refuses 4800.
    int GetDefaultBaudRate() const override { return 9600; }
};

// Three rates are in play: 2400 is stored, 9600 is shown on opening, and 4800 is chosen and
// refused. The refusal keeps the dialog open with the focus on the rate, and the Cancel that
// follows leaves 2400 in the port.
TEST_F(TransferSetupDialogsTest, AModemTransferShowsItsLowestRateAndRefusesALowerOne)
{
    auto* model = new TransferSetupModemModel;
    model->SetEncoderClass(Terminal::ENC_ZPPort, "TOZPPort");
    // The project owns the model from here on, and the terminal it replaces is deleted.
    delete project_->SetTerminal(model, 0);
    DZPPort port;
    port.m_Baudrate.SetValue(2400);
    port.SetProtocol(DZPPort::ProtocolModem);
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaComParam::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(CDiaComParam::IDC_USE_MODEM));
        EXPECT_EQ(std::string(d.GetDlgItemText(CDiaComParam::IDC_BAUD)), "9600") << "the modem's lowest rate";
        auto* baud = qobject_cast<QComboBox*>(FindControl(&d, CDiaComParam::IDC_BAUD));
        // Inside the handler an ASSERT leaves only the handler; the test itself goes on after
        // DoModal.
        ASSERT_NE(baud, nullptr);
        const int index = baud->findText("4800");
        ASSERT_GE(index, 0);
        baud->setCurrentIndex(index);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        Q_EMIT baud->activated(index);
        ActivateDialog(&d);
        d.PressButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusedControlId(), int(CDiaComParam::IDC_BAUD));
    });
    // The message comes up while DoModal is running, so its answer has to be ready beforehand.
    user_.Answer(IDOK);
    CDiaComParam dialog(port);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text), "Baudrate setting to low");
    EXPECT_EQ(port.m_Baudrate.GetValue(), 2400ul) << "Cancel keeps the settings";
}

// Here Cancel does not bring the old value back, unlike the 2400 in the modem test: 300 lies
// outside the range of the field and is replaced by a rate within it.
TEST_F(TransferSetupDialogsTest, ARateTheModelDoesNotTakeIsCorrectedEvenOnCancel)
{
    Model()->SetEncoderClass(Terminal::ENC_ZPPort, "TOZPPort");
    DZPPort port;
    port.m_Baudrate.SetValue(300);
    // Makes sure of the premise: if 300 were in range, the test would show nothing.
    ASSERT_FALSE(port.m_Baudrate.IsInRange(300));
    ScriptedDialogs dialogs;
    // The handler does nothing, so the correction comes from opening and closing the dialog alone.
    dialogs.Expect(CDiaComParam::IDD, IDCANCEL, [](CDialog&) {});
    CDiaComParam dialog(port);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Which rate replaces 300 is left open; it only has to be one the field accepts.
    EXPECT_TRUE(port.m_Baudrate.IsInRange(port.m_Baudrate.GetValue()));
    EXPECT_NE(port.m_Baudrate.GetValue(), 300ul);
}

TEST_F(TransferSetupDialogsTest, ASilentProjectTestShowsNothingAndLeavesNoList)
{
    // The test project is valid; a silent test asks nothing either way and
    // leaves collection off.
    EXPECT_NE(TestProject(project_.get(), 0), 0);
    // No answer has been prepared for the silent run, and no message may have been recorded.
    EXPECT_TRUE(user_.Shown().empty());
    EXPECT_EQ(IsVerifying(), 0);
    EXPECT_EQ(GetTestList(), nullptr);

    // The same project tested with 1 instead of 0 reports its result in one message box, which
    // needs this answer. The contrast shows that the silence above comes from the argument and not
    // from the project.
    user_.Answer(IDOK);
    EXPECT_NE(TestProject(project_.get(), 1), 0);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text), "Project is valid");
    EXPECT_EQ(std::string(user_.Shown()[0].caption), "Test result");
}

} // namespace
