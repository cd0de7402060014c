// The dialogs the transfer dialog opens: the communication parameters and
// the TCP/IP login, and the silent project test.
#include "docmodel/CVerifyPoint.h"
#include "platform/ui/MessageLoop.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DZPPort.h"
#include "project/TransferPassword.h"
#include "terminals/EncoderTable.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/ProjectTest.h"
#include "ui/setup/CDiaComParam.h"
#include "ui/setup/CDiaTCPIPTransfer.h"

#include <QComboBox>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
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

class TransferSetupDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        project_ = env_.NewProject();
        project_->CreateContents(0);
    }
    void TearDown() override
    {
        SetTransferSpeedSetManually(0);
        SetCurrentProject(nullptr);
    }
    TestTerminal* Model() { return dynamic_cast<TestTerminal*>(project_->GetTerminal()); }

    ScriptedUser user_;
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
};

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
            TypeInto(&d, CDiaTCPIPTransfer::IDC_CONTROL_PORT, "2x001");
            TypeInto(&d, CDiaTCPIPTransfer::IDC_TRANSFER_PORT, "2002");
            TypeInto(&d, CDiaTCPIPTransfer::IDC_USER, "op");
            TypeInto(&d, CDiaTCPIPTransfer::IDC_PASSWORD, "secret");
            d.CheckDlgButton(CDiaTCPIPTransfer::IDC_SAVE_PASSWORD, UINT(save));
            if (const char* dir = std::getenv("PNF_SHOT_DIR"))
                GrabWindow(&d).save(QString::fromUtf8(dir) + "/tcpip-transfer.png");
        });
        CString password;
        CDiaTCPIPTransfer login(project_.get(), "Transfer login", &password, 0);
        ASSERT_EQ(login.DoModal(), IDOK);
        EXPECT_EQ(std::string(password), "secret");
        EXPECT_EQ(std::string(project_->m_TCPIPAdress.GetString()), "192.168.1.10");
        EXPECT_EQ(project_->m_TCPIPMACCtrlPort.GetValue(), 2001) << "the port takes digits only";
        EXPECT_EQ(project_->m_TCPIPTransferPort.GetValue(), 2002);
        EXPECT_EQ(std::string(project_->m_Uid.GetString()), "op");
        EXPECT_EQ(std::string(project_->m_Pwd.GetString()), "") << "never in the project";
        EXPECT_EQ(std::string(GetStoredTransferPassword("192.168.1.10", "op")), save ? "secret" : "");
    }

    // Cancel writes nothing and hands back no password.
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaTCPIPTransfer::IDD, IDCANCEL,
                   [](CDialog& d) { TypeInto(&d, CDiaTCPIPTransfer::IDC_USER, "other"); });
    CString password;
    CDiaTCPIPTransfer login(project_.get(), "Transfer login", &password, 0);
    EXPECT_EQ(login.DoModal(), IDCANCEL);
    EXPECT_TRUE(password.IsEmpty());
    EXPECT_EQ(std::string(project_->m_Uid.GetString()), "op");
}

TEST_F(TransferSetupDialogsTest, CommunicationParametersFollowTheModel)
{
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
    CDiaComParam cancelled(port);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(port.m_Timeout.GetValue(), 2500);
}

// A model that transfers over a modem from 9600 baud on.
class TransferSetupModemModel : public TestTerminal {
public:
    int SupportsModemTransfer() const override { return 1; }
    int GetDefaultBaudRate() const override { return 9600; }
};

TEST_F(TransferSetupDialogsTest, AModemTransferShowsItsLowestRateAndRefusesALowerOne)
{
    auto* model = new TransferSetupModemModel;
    model->SetEncoderClass(Terminal::ENC_ZPPort, "TOZPPort");
    delete project_->SetTerminal(model, 0);
    DZPPort port;
    port.m_Baudrate.SetValue(2400);
    port.SetProtocol(DZPPort::ProtocolModem);
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaComParam::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(CDiaComParam::IDC_USE_MODEM));
        EXPECT_EQ(std::string(d.GetDlgItemText(CDiaComParam::IDC_BAUD)), "9600") << "the modem's lowest rate";
        auto* baud = qobject_cast<QComboBox*>(FindControl(&d, CDiaComParam::IDC_BAUD));
        ASSERT_NE(baud, nullptr);
        const int index = baud->findText("4800");
        ASSERT_GE(index, 0);
        baud->setCurrentIndex(index);
        Q_EMIT baud->activated(index);
        ActivateDialog(&d);
        d.PressButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusedControlId(), int(CDiaComParam::IDC_BAUD));
    });
    user_.Answer(IDOK);
    CDiaComParam dialog(port);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text), "Baudrate setting to low");
    EXPECT_EQ(port.m_Baudrate.GetValue(), 2400ul) << "Cancel keeps the settings";
}

TEST_F(TransferSetupDialogsTest, ARateTheModelDoesNotTakeIsCorrectedEvenOnCancel)
{
    Model()->SetEncoderClass(Terminal::ENC_ZPPort, "TOZPPort");
    DZPPort port;
    port.m_Baudrate.SetValue(300);
    ASSERT_FALSE(port.m_Baudrate.IsInRange(300));
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaComParam::IDD, IDCANCEL, [](CDialog&) {});
    CDiaComParam dialog(port);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(port.m_Baudrate.IsInRange(port.m_Baudrate.GetValue()));
    EXPECT_NE(port.m_Baudrate.GetValue(), 300ul);
}

TEST_F(TransferSetupDialogsTest, ASilentProjectTestShowsNothingAndLeavesNoList)
{
    // The test project is valid; a silent test asks nothing either way and
    // leaves collection off.
    EXPECT_NE(TestProject(project_.get(), 0), 0);
    EXPECT_TRUE(user_.Shown().empty());
    EXPECT_EQ(IsVerifying(), 0);
    EXPECT_EQ(GetTestList(), nullptr);

    user_.Answer(IDOK);
    EXPECT_NE(TestProject(project_.get(), 1), 0);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text), "Project is valid");
    EXPECT_EQ(std::string(user_.Shown()[0].caption), "Test result");
}

} // namespace
