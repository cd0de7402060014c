// The modem settings and the dialogs of the two TCP/IP connections driven
// through their controls on real terminal models: the commands that open
// them, the address test, the serial connection's roles, login and script.
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupNetConnections.h"
#include "project/DSetupSerialServices.h"
#include "tests/support/ModelsByName.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CDlgSetupModem.h"
#include "ui/setup/DIASerialTCPIP.h"
#include "ui/setup/DIASetupTCPIPConn.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>

namespace {

// Works for push buttons, check boxes and radio buttons alike, since each is a QAbstractButton. Qt
// ignores click() on a disabled button, so a control in the wrong state shows up in the checks
// that follow the click.
void ConnectionDialogsClick(CDialog& d, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(FindControl(&d, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

void ConnectionDialogsChoose(CDialog& d, int id, const char* text)
{
    auto* combo = static_cast<CComboBox*>(d.GetDlgItem(id));
    // The -1 starts the search at the first entry. A text that is not in the list gives a negative
    // index and stops the helper before anything is selected.
    const int index = combo->FindStringExact(-1, text);
    ASSERT_GE(index, 0) << text << " in " << id;
    combo->SelectAsUser(index);
}

// The control must exist in the dialog, because the pointer is used without a test.
bool ConnectionDialogsEnabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != 0; }

// Gives each test a project with contents and a setup whose model UseModel can exchange. The
// dialogs are run by free functions on the current project, and the tests compare the setup before
// and after. Whether a dialog changed the document is read from modified_, which the handler
// installed in SetUp keeps up to date.
class ConnectionDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        project_ = env_.NewProject();
        project_->CreateContents(0);
        // The flag only accumulates: a later call with 0 does not clear it, so a test that wants
        // to watch one step sets it back to false first.
        SetDocModifiedHandler([this](int flag) { modified_ = modified_ || flag; });
    }
    void TearDown() override
    {
        // The handler captures this fixture, and the current project is the one project_ owns.
        // Both are withdrawn here, before the members are destroyed, so that nothing global points
        // at them afterwards.
        SetDocModifiedHandler(nullptr);
        SetCurrentProject(nullptr);
    }
    void UseModel(const char* name)
    {
        // SetTerminal hands back the terminal it replaces, which is deleted here, while the
        // project takes over the released new one. The setup is reset only after the exchange, so
        // that it is rebuilt under the new model.
        delete project_->SetTerminal(MakeModel(name).release(), 0);
        project_->GetSetup()->Reset();
        if (auto* c = Connections())
            c->AddMissingConnections();
        // Cleared last, because the steps above may themselves report a modification.
        modified_ = false;
    }
    DSetup& TheSetup() { return *project_->GetSetup(); }
    DSetupModem& Modem() { return *TheSetup().GetMemberAs<DSetupModem>(DSetup::MODEM); }
    DPortSel& Selection() { return *TheSetup().GetMemberAs<DPortSel>(DSetup::PORT_SELECTION); }
    // Returns a pointer, unlike its neighbours, because a model may have no network connections;
    // UseModel tests it for null.
    DSetupNetConnections* Connections()
    {
        return TheSetup().GetMemberAs<DSetupNetConnections>(DSetup::NETWORK_CONNECTIONS);
    }
    // Usable only on a model that has connections, and only for a number that exists, since
    // neither result is tested.
    DSetupNetConn& Connection(int n) { return *Connections()->FindConnection(n); }

    ScriptedUser user_;
    TestProjectEnvironment env_;
    // Declared after env_, so the project is destroyed before the environment that made it.
    std::unique_ptr<DProject> project_;
    bool modified_ = false;
};

TEST_F(ConnectionDialogsTest, ModemTimeOutIsHeldToItsRangeAndOkWritesTheCopy)
{
    UseModel("VOXK700_500");
    struct Case {
        const char* timeOut;
        bool taken;
    };
    // The range is 15 to 600 with both ends included, so 14 and 601 lie just outside. The refused
    // values come first: an accepted one stores "ATZ", after which the check that a refusal left
    // the init string alone could no longer hold.
    for (const Case c : {Case{"14", false}, Case{"601", false}, Case{"15", true}, Case{"600", true}}) {
        SCOPED_TRACE(c.timeOut);
        modified_ = false;
        user_.TolerateMessages();
        // The user keeps the messages of earlier passes, so a refusal is recognised by one more
        // than this count.
        const size_t messages = user_.Shown().size();
        bool open = false;
        ScriptedDialogs dialogs;
        dialogs.Expect(CDlgSetupModem::IDD, IDOK, [&](CDialog& d) {
            EXPECT_EQ(std::string(d.GetWindowText()), "Modem Setting");
            TypeInto(&d, CDlgSetupModem::IDC_INIT, "ATZ");
            // The tenth phone field, which is read back as m_PhoneNo[9].
            TypeInto(&d, CDlgSetupModem::IDC_PHONE_FIRST + 9, "0123");
            ConnectionDialogsClick(d, CDlgSetupModem::IDC_TONE);
            TypeInto(&d, CDlgSetupModem::IDC_TIMEOUT, c.timeOut);
            // OK is pressed inside the handler to see whether the dialog stays open. A refused one
            // is then cancelled here, so that the closing IDOK is not tried again on the same bad
            // value.
            d.PressButton(IDOK);
            open = !d.IsEnded();
            if (open)
                d.PressButton(IDCANCEL);
        });
        EXPECT_EQ(RunModemSettingsDialog(), c.taken);
        EXPECT_EQ(open, !c.taken);
        EXPECT_EQ(user_.Shown().size(), messages + (c.taken ? 0 : 1));
        EXPECT_EQ(modified_, c.taken);
        if (c.taken) {
            EXPECT_EQ(Modem().m_TimeOut.GetValue(), std::stoi(c.timeOut));
            EXPECT_EQ(std::string(Modem().m_Init.GetString()), "ATZ");
            EXPECT_EQ(std::string(Modem().m_PhoneNo[9].GetString()), "0123");
            EXPECT_EQ(Modem().m_DialMode.GetValue(), DSetupModem::Tone);
        } else {
            // A refused time-out holds back the other fields too, although their input was
            // acceptable: nothing typed reaches the setup unless OK succeeds.
            EXPECT_NE(std::string(Modem().m_Init.GetString()), "ATZ");
        }
    }
}

// Connection 1 on the model with the networking of the 500 firmware.
class EthernetConnectionTest : public ConnectionDialogsTest {
protected:
    void SetUp() override
    {
        ConnectionDialogsTest::SetUp();
        UseModel("VOXK700_500");
        // The port is chosen after UseModel, whose reset of the setup would otherwise come on top
        // of it. The flag is cleared once more because this change may set it.
        Selection().m_TCPIPConn1Port.SetPort(DPortSel::Ethernet_TP);
        modified_ = false;
    }
};

TEST_F(EthernetConnectionTest, TheCommandOpensTheDialogByThePortTheConnectionIsOn)
{
    ASSERT_TRUE(TCPIPConnectionAvailable(1));
    struct Case {
        int port;
        UINT dialog;
    };
    // Only the two serial ports lead to the serial dialog; a connection with no port gets the
    // Ethernet one, just as if it were on Ethernet.
    for (const Case c :
         {Case{DPortSel::Ethernet_TP, DIASetupTCPIPEthConn::IDD}, Case{DPortSel::None, DIASetupTCPIPEthConn::IDD},
          Case{DPortSel::RS232, DIASetupTCPIPSerConn::IDD}, Case{DPortSel::RS422, DIASetupTCPIPSerConn::IDD}}) {
        SCOPED_TRACE(c.port);
        Selection().m_TCPIPConn1Port.SetPort(c.port);
        // A new script for each pass, so the number of dialogs shown counts this port alone.
        ScriptedDialogs dialogs;
        dialogs.Expect(c.dialog, IDCANCEL);
        EXPECT_FALSE(RunTCPIPConnectionDialog(1));
        EXPECT_EQ(dialogs.Shown().size(), 1u);
    }
    // A model without the connections' port-selection entries: nothing.
    UseModel("VOXK300_100");
    EXPECT_FALSE(TCPIPConnectionAvailable(1));
    // Expects no dialog at all, and the list of shown ones must stay empty.
    ScriptedDialogs none;
    EXPECT_FALSE(RunTCPIPConnectionDialog(1));
    EXPECT_TRUE(none.Shown().empty());
}

TEST_F(EthernetConnectionTest, AnAddressIsTakenOnlyAsFourGroupsOfAtMost255)
{
    struct Case {
        const char* address;
        bool taken;
    };
    // The edges of the rule: a leading zero is allowed and kept as typed, 256 is one too many,
    // "1..2.3" has four groups but one is empty, and a leading blank or a trailing dot is refused.
    const Case cases[] = {
        {"192.168.1.20", true},   {"0.0.0.0", true},   {"010.1.1.1", true},
        {"192.168.1.256", false}, {"1.2.3", false},    {"1.2.3.4.5", false},
        {"1..2.3", false},        {" 1.2.3.4", false}, {"", false},
        {"1.2.3.4.", false},
    };
    // OK tests the other addresses as well, so they are given good values here. Otherwise an
    // address that should pass would be refused on account of an empty neighbour.
    Connection(1).m_Gateway.SetText("192.168.1.1");
    Connection(1).m_SubnetMask.SetText("255.255.255.0");
    Connection(1).m_DNS1.SetText("192.168.1.2");
    Connection(1).m_DNS2.SetText("192.168.1.3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // An answer is queued only for the cases that bring up the message box.
        if (!c.taken)
            user_.Answer(IDOK);
        const size_t before = user_.Shown().size();
        int focus = 0;
        ScriptedDialogs dialogs;
        dialogs.Expect(DIASetupTCPIPEthConn::IDD, IDOK, [&](CDialog& d) {
            ActivateDialog(&d);
            // Under "Manual" the address edit is enabled, which it must be for the refusal to put
            // the focus there.
            ConnectionDialogsChoose(d, DIASetupTCPIPEthConn::IDC_HOST, "Manual");
            // Pasted (or set) text passes the edit; the test on OK judges.
            auto* edit = qobject_cast<QLineEdit*>(FindControl(&d, DIASetupTCPIPEthConn::IDC_ADDRESS));
            edit->setText(QString::fromUtf8(c.address));
            d.PressButton(IDOK);
            // Read straight after OK, while the dialog is still open; the cancel below closes it.
            focus = FocusedControlId();
            if (!d.IsEnded())
                d.PressButton(IDCANCEL);
        });
        EXPECT_EQ(RunTCPIPConnectionDialog(1), c.taken);
        if (c.taken) {
            EXPECT_EQ(user_.Shown().size(), before);
            EXPECT_EQ(std::string(Connection(1).m_TerminalAddress.GetString()), c.address);
            EXPECT_TRUE(Connection(1).Verify(nullptr));
            EXPECT_TRUE(modified_);
        } else {
            ASSERT_EQ(user_.Shown().size(), before + 1);
            EXPECT_EQ(std::string(user_.Shown().back().text), "Bad IP address");
            EXPECT_EQ(focus, int(DIASetupTCPIPEthConn::IDC_ADDRESS));
            EXPECT_NE(std::string(Connection(1).m_TerminalAddress.GetString()), c.address);
        }
    }
}

TEST_F(EthernetConnectionTest, TheHostConfigurationDisablesEditsButOkStillTestsThemAll)
{
    Connection(1).m_TerminalAddress.SetText("10.0.0.5");
    Connection(1).m_SubnetMask.SetText("255.0.0.0");
    Connection(1).m_DNS1.SetText("10.0.0.1");
    Connection(1).m_DNS2.SetText("10.0.0.2");
    // The gateway is the only bad value. The other four are good, so the single refusal can come
    // from nowhere else.
    Connection(1).m_Gateway.SetText("");
    const int edits[] = {DIASetupTCPIPEthConn::IDC_ADDRESS, DIASetupTCPIPEthConn::IDC_SUBNET,
                         DIASetupTCPIPEthConn::IDC_GATEWAY, DIASetupTCPIPEthConn::IDC_DNS1,
                         DIASetupTCPIPEthConn::IDC_DNS2};
    // One answer for one refusal; the second OK, after the gateway has been filled in, must pass
    // without a message.
    user_.Answer(IDOK);
    int focus = 0;
    ScriptedDialogs dialogs;
    dialogs.Expect(DIASetupTCPIPEthConn::IDD, IDOK, [&](CDialog& d) {
        ActivateDialog(&d);
        ConnectionDialogsChoose(d, DIASetupTCPIPEthConn::IDC_HOST, "RARP");
        for (int id : edits)
            EXPECT_EQ(ConnectionDialogsEnabled(d, id), id != int(DIASetupTCPIPEthConn::IDC_ADDRESS)) << id;
        ConnectionDialogsChoose(d, DIASetupTCPIPEthConn::IDC_HOST, "DHCP");
        for (int id : edits)
            EXPECT_FALSE(ConnectionDialogsEnabled(d, id)) << id;
        // The empty gateway is refused although its edit is disabled.
        d.PressButton(IDOK);
        focus = FocusedControlId();
        EXPECT_FALSE(d.IsEnded());
        // Back to "Manual" to enable the gateway for typing, then to "DHCP" again, so that OK
        // stores a configuration whose edits are disabled together with the gateway typed before.
        ConnectionDialogsChoose(d, DIASetupTCPIPEthConn::IDC_HOST, "Manual");
        TypeInto(&d, DIASetupTCPIPEthConn::IDC_GATEWAY, "10.0.0.254");
        ConnectionDialogsChoose(d, DIASetupTCPIPEthConn::IDC_HOST, "DHCP");
    });
    EXPECT_TRUE(RunTCPIPConnectionDialog(1));
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text), "Bad IP address");
    // The address was good, so the refusal must not point the user at it.
    EXPECT_NE(focus, int(DIASetupTCPIPEthConn::IDC_ADDRESS));
    EXPECT_EQ(std::string(Connection(1).m_Gateway.GetString()), "10.0.0.254");
    EXPECT_EQ(std::string(Connection(1).m_ConfigurationType.GetText()), "DHCP");
}

TEST_F(EthernetConnectionTest, AnAddressEditTakesDigitsAndDotsOnlyWithoutASound)
{
    ScriptedDialogs dialogs;
    dialogs.Expect(DIASetupTCPIPEthConn::IDD, IDCANCEL, [&](CDialog& d) {
        ConnectionDialogsChoose(d, DIASetupTCPIPEthConn::IDC_HOST, "Manual");
        const unsigned long beeps = GetMessageBeepCount();
        // Traced: 1, 9, dot, 2, dot and 3 pass, while a, x, the minus and the blank are dropped,
        // which leaves "19.2.3". Having three groups does not matter here, because the dialog is
        // cancelled and no address test runs.
        TypeInto(&d, DIASetupTCPIPEthConn::IDC_ADDRESS, "1a9.x2-.3 ");
        EXPECT_EQ(std::string(d.GetDlgItemText(DIASetupTCPIPEthConn::IDC_ADDRESS)), "19.2.3");
        EXPECT_EQ(GetMessageBeepCount(), beeps);
        // The gateway is a plain edit.
        TypeInto(&d, DIASetupTCPIPEthConn::IDC_GATEWAY, "gw");
        EXPECT_EQ(std::string(d.GetDlgItemText(DIASetupTCPIPEthConn::IDC_GATEWAY)), "gw");
    });
    EXPECT_FALSE(RunTCPIPConnectionDialog(1));
    // Typing changed the dialog's copy only, so cancelling leaves the document unmodified.
    EXPECT_FALSE(modified_);
}

// Connection 1 on the first serial port.
class SerialConnectionTest : public ConnectionDialogsTest {
protected:
    // A helper and not a SetUp, because the tests choose different models. As on Ethernet, the
    // port follows the reset and the flag is cleared last.
    void UseSerialModel(const char* name)
    {
        UseModel(name);
        Selection().m_TCPIPConn1Port.SetPort(DPortSel::RS232);
        modified_ = false;
    }
};

TEST_F(SerialConnectionTest, ClientClearsTheRequestedAddressesAndServerBringsBackTheLastConfirmed)
{
    UseSerialModel("VOXK700_500");
    // This is the project's own connection. The handler looks at the dialog's copy through
    // GetCopy, and the two agree again only after OK.
    DSetupNetConn& c = Connection(1);
    c.m_ActAsServer.SetValue(1);
    c.m_RequestedRemoteAddress.SetText("192.168.5.1");
    c.m_RequestedLocalAddress.SetText("192.168.5.2");
    // The old addresses remember the last confirmed pair. They start equal to the requested ones,
    // so the first return to the server role has something to bring back.
    c.m_OldRequestedRemoteAddress.SetText("192.168.5.1");
    c.m_OldRequestedLocalAddress.SetText("192.168.5.2");
    ScriptedDialogs dialogs;
    dialogs.Expect(DIASetupTCPIPSerConn::IDD, IDOK, [&](CDialog& d) {
        auto& serial = static_cast<DIASetupTCPIPSerConn&>(d);
        ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_CLIENT);
        EXPECT_EQ(std::string(serial.GetCopy().m_RequestedRemoteAddress.GetString()), "0.0.0.0");
        EXPECT_EQ(std::string(serial.GetCopy().m_RequestedLocalAddress.GetString()), "0.0.0.0");
        ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_SERVER);
        EXPECT_EQ(std::string(serial.GetCopy().m_RequestedRemoteAddress.GetString()), "192.168.5.1");
        EXPECT_EQ(std::string(serial.GetCopy().m_RequestedLocalAddress.GetString()), "192.168.5.2");
        // Addresses confirmed in the PPP settings while a server are the
        // ones the next return to the server role brings back.
        dialogs.Expect(CDiaSetupPPPAdvanced::IDD, IDOK, [](CDialog& a) {
            ConnectionDialogsClick(a, CDiaSetupPPPAdvanced::IDC_REQUEST_REMOTE);
            // The check box may already be on, in which case the first click turned it off. The
            // state of the edit tells, and a second click makes sure the address can be typed.
            if (!a.GetDlgItem(CDiaSetupPPPAdvanced::IDC_REMOTE)->IsWindowEnabled())
                ConnectionDialogsClick(a, CDiaSetupPPPAdvanced::IDC_REQUEST_REMOTE);
            TypeInto(&a, CDiaSetupPPPAdvanced::IDC_REMOTE, "10.1.1.1");
        });
        ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_ADVANCED);
        ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_CLIENT);
        ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_BOTH);
        EXPECT_EQ(std::string(serial.GetCopy().m_RequestedRemoteAddress.GetString()), "10.1.1.1");
        ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_CLIENT);
    });
    EXPECT_TRUE(RunTCPIPConnectionDialog(1));
    EXPECT_EQ(c.m_ActAsServer.GetValue(), 0);
    EXPECT_EQ(std::string(c.m_RequestedRemoteAddress.GetString()), "0.0.0.0");
    // The remembered address is stored along with the rest although the connection ends as a
    // client, so a later switch to server can still find it.
    EXPECT_EQ(std::string(c.m_OldRequestedRemoteAddress.GetString()), "10.1.1.1");
    EXPECT_TRUE(modified_);
}

TEST_F(SerialConnectionTest, TheBaseConnectionRulesDisableBothBootAndTheSignals)
{
    struct Case {
        const char* model;
        bool withSignals;
    };
    for (const Case m : {Case{"VOXK700_400", false}, Case{"VOXK700_500", true}}) {
        SCOPED_TRACE(m.model);
        UseSerialModel(m.model);
        // Starts as a client, because the server role disables the connect signal and would hide
        // what the model allows.
        Connection(1).m_ActAsServer.SetValue(0);
        ScriptedDialogs dialogs;
        dialogs.Expect(DIASetupTCPIPSerConn::IDD, IDCANCEL, [&](CDialog& d) {
            // These six controls follow the model: disabled on the first one, enabled on the
            // second.
            for (int id : {DIASetupTCPIPSerConn::IDC_BOTH, DIASetupTCPIPSerConn::IDC_CONNECT_AT_BOOT,
                           DIASetupTCPIPSerConn::IDC_CONNECT, DIASetupTCPIPSerConn::IDC_CONNECT_BUTTON,
                           DIASetupTCPIPSerConn::IDC_CONNECTED, DIASetupTCPIPSerConn::IDC_CONNECTED_BUTTON})
                EXPECT_EQ(ConnectionDialogsEnabled(d, id), m.withSignals) << id;
            // A server keeps neither login nor connect signal.
            ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_PAP);
            EXPECT_TRUE(ConnectionDialogsEnabled(d, DIASetupTCPIPSerConn::IDC_USER));
            EXPECT_TRUE(ConnectionDialogsEnabled(d, DIASetupTCPIPSerConn::IDC_ACCOUNTS));
            ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_SERVER);
            EXPECT_FALSE(ConnectionDialogsEnabled(d, DIASetupTCPIPSerConn::IDC_USER));
            EXPECT_FALSE(ConnectionDialogsEnabled(d, DIASetupTCPIPSerConn::IDC_CONNECT));
            ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_CLIENT);
            ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_NONE);
            EXPECT_FALSE(ConnectionDialogsEnabled(d, DIASetupTCPIPSerConn::IDC_PASSWORD));
            EXPECT_FALSE(ConnectionDialogsEnabled(d, DIASetupTCPIPSerConn::IDC_ACCOUNTS));
            // The password never shows in the clear.
            auto* password = qobject_cast<QLineEdit*>(FindControl(&d, DIASetupTCPIPSerConn::IDC_PASSWORD));
            ASSERT_NE(password, nullptr);
            EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        });
        EXPECT_FALSE(RunTCPIPConnectionDialog(1));
    }
}

TEST_F(SerialConnectionTest, TheScriptKeepsTenLinesAndTheTerminalsLimitsRefuseTooLongAScript)
{
    UseSerialModel("VOXK700_500");
    DSetupNetConn& c = Connection(1);
    // Only the overlong line brings up a message; the scripts after it must pass without one.
    user_.Answer(IDOK);
    ScriptedDialogs dialogs;
    dialogs.Expect(DIASetupTCPIPSerConn::IDD, IDOK, [&](CDialog& d) {
        auto& serial = static_cast<DIASetupTCPIPSerConn&>(d);
        // A line of 32 characters is refused with the terminal's text.
        dialogs.Expect(DIASerialTCPIPLogonScript::IDD, IDCANCEL, [&](CDialog& s) {
            s.SetDlgItemText(DIASerialTCPIPLogonScript::IDC_SCRIPT, std::string(32, 'x').c_str());
            s.PressButton(IDOK);
            EXPECT_FALSE(s.IsEnded());
        });
        ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_USE_SCRIPT);
        ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_EDIT_SCRIPT);
        // Twelve lines, one of them blank: the first ten are kept.
        dialogs.Expect(DIASerialTCPIPLogonScript::IDD, IDOK, [](CDialog& s) {
            s.SetDlgItemText(DIASerialTCPIPLogonScript::IDC_SCRIPT,
                             "l0\r\nl1\r\n\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7\r\nl8\r\nl9\r\nl10\r\nl11\r\n");
        });
        ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_EDIT_SCRIPT);
        // The blank line takes a place of its own among the ten: l0, l1, blank, l3 and so on put
        // l9 at index 9, and l10 and l11 are dropped.
        EXPECT_EQ(std::string(serial.GetCopy().m_LogonScript[2].GetString()), "");
        EXPECT_EQ(std::string(serial.GetCopy().m_LogonScript[9].GetString()), "l9");
        // The script shows again without its blank line.
        dialogs.Expect(DIASerialTCPIPLogonScript::IDD, IDCANCEL, [](CDialog& s) {
            // Four lines of two characters and a line feed make the 12 compared here. The blank
            // third line is missing from the display, and the control gives back "\n" where "\r\n"
            // was set.
            EXPECT_EQ(std::string(s.GetDlgItemText(DIASerialTCPIPLogonScript::IDC_SCRIPT)).substr(0, 12),
                      "l0\nl1\nl3\nl4\n");
        });
        ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_EDIT_SCRIPT);
    });
    EXPECT_TRUE(RunTCPIPConnectionDialog(1));
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text), "String is too long");
    EXPECT_EQ(std::string(c.m_LogonScript[1].GetString()), "l1");
    // The last script dialog showed the text without the blank line but was cancelled, so the
    // stored script still has its empty third entry.
    EXPECT_EQ(std::string(c.m_LogonScript[2].GetString()), "");
    EXPECT_EQ(std::string(c.m_LogonScript[3].GetString()), "l3");
    EXPECT_EQ(std::string(c.m_LogonScript[9].GetString()), "l9");
    EXPECT_EQ(c.m_UseLogonScript.GetValue(), 1);
}

TEST_F(SerialConnectionTest, ARefusedAddressOfTheTcpIpSettingsLeavesNothingBehind)
{
    UseSerialModel("VOXK700_500");
    DSetupNetConn& c = Connection(1);
    c.m_TerminalAddress.SetText("10.0.0.5");
    user_.Answer(IDOK);
    ScriptedDialogs dialogs;
    dialogs.Expect(DIASetupTCPIPSerConn::IDD, IDOK, [&](CDialog& d) {
        auto& serial = static_cast<DIASetupTCPIPSerConn&>(d);
        dialogs.Expect(DIASerialTCPIP::IDD, IDCANCEL, [](CDialog& t) {
            ConnectionDialogsChoose(t, DIASerialTCPIP::IDC_HOST, "Manual");
            // The last group is above 255, so OK refuses it and the dialog ends by IDCANCEL.
            TypeInto(&t, DIASerialTCPIP::IDC_ADDRESS, "10.0.0.300");
            t.PressButton(IDOK);
            EXPECT_FALSE(t.IsEnded());
        });
        ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_TCPIP);
        // Neither the refused address nor the "Manual" choice made OK succeed, so the outer
        // dialog's copy keeps the address it started with.
        EXPECT_EQ(std::string(serial.GetCopy().m_TerminalAddress.GetString()), "10.0.0.5");
        // The modem's settings follow its check box.
        dialogs.Expect(DIASerialTCPIPModem::IDD, IDOK, [](CDialog& m) {
            ConnectionDialogsClick(m, DIASerialTCPIPModem::IDC_ENABLE);
            // The phone edit is enabled only while the modem is, so it shows which way the click
            // went; a second click turns the modem on if it had been on before.
            const bool on = m.GetDlgItem(DIASerialTCPIPModem::IDC_PHONE)->IsWindowEnabled() != 0;
            if (!on)
                ConnectionDialogsClick(m, DIASerialTCPIPModem::IDC_ENABLE);
            // The letter does not reach the stored value, which is read back as the number 12.
            TypeInto(&m, DIASerialTCPIPModem::IDC_IDLE, "12x");
            TypeInto(&m, DIASerialTCPIPModem::IDC_PHONE, "555");
        });
        ConnectionDialogsClick(d, DIASetupTCPIPSerConn::IDC_MODEM);
    });
    // The refusal inside the address dialog does not spoil the outer one: its OK stores the
    // modem's settings together with the unchanged address.
    EXPECT_TRUE(RunTCPIPConnectionDialog(1));
    // at() throws on an empty list, so a refusal without a message fails the test and does not
    // read past the end.
    EXPECT_EQ(std::string(user_.Shown().at(0).text), "Bad IP address");
    EXPECT_EQ(std::string(c.m_TerminalAddress.GetString()), "10.0.0.5");
    EXPECT_EQ(c.m_ModemEnabled.GetValue(), 1);
    EXPECT_EQ(c.m_ModemDisconnectIdle.GetValue(), 12);
    EXPECT_EQ(std::string(c.m_ModemTelephoneNumber.GetString()), "555");
}

} // namespace
