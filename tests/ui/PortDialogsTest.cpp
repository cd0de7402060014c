// The port dialogs of the setup driven through their controls: the line
// settings of a built-in port, the port selection and the no-protocol
// signals, on real terminal models.
#include "docmodel/ErrorRecord.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "project/DCommPort.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupExpansionPorts.h"
#include "tests/support/ModelsByName.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CDiaSetupPortParam.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Clicks a button of a dialog as the user's mouse would.
void PortDialogsClick(CDialog& d, int id)
{
    // Qt's click() runs the button's whole path, including the switching of a radio group and its
    // signals, and does nothing on a disabled button.
    auto* button = qobject_cast<QAbstractButton*>(FindControl(&d, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// Chooses the entry with that text in a combo box as the user would.
void PortDialogsChoose(CDialog& d, int id, const char* text)
{
    auto* combo = static_cast<CComboBox*>(d.GetDlgItem(id));
    // Searches the whole list for the full text; a negative result means there is no such entry,
    // and the assertion then names text and control.
    const int index = combo->FindStringExact(-1, text);
    ASSERT_GE(index, 0) << text << " in " << id;
    combo->SelectAsUser(index);
}

std::string PortDialogsText(CDialog& d, int id) { return std::string(d.GetDlgItemText(id)); }

// Gives each test a fresh project. UseModel comes first in a test, as the settings depend on the
// terminal model.
class PortDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        project_ = env_.NewProject();
        project_->CreateContents(0);
        // Latches on the first nonzero flag; a later 0 does not clear it.
        SetDocModifiedHandler([this](int flag) { modified_ = modified_ || flag; });
    }
    void TearDown() override
    {
        // The handler refers to this fixture and has to go before it does.
        SetDocModifiedHandler(nullptr);
        SetCurrentProject(nullptr);
    }
    void UseModel(const char* name)
    {
        // Ownership passes to the project, and the replaced terminal it returns is deleted here.
        // The modified flag is cleared last, so the exchange and the reset do not count as a
        // change.
        delete project_->SetTerminal(MakeModel(name).release(), 0);
        project_->GetSetup()->Reset();
        modified_ = false;
    }
    DSetup& TheSetup() { return *project_->GetSetup(); }
    // Port 2 gives the RS-422 settings, any other number the RS-232 ones.
    DPortConfig& Config(int port)
    {
        return *TheSetup().GetMemberAs<DPortConfig>(port == 2 ? DSetup::RS422_CONFIG : DSetup::RS232_CONFIG);
    }
    DPortSel& Selection() { return *TheSetup().GetMemberAs<DPortSel>(DSetup::PORT_SELECTION); }

    ScriptedUser user_;
    // Declared before project_, so it outlives the project it made.
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    bool modified_ = false;
};

TEST_F(PortDialogsTest, ParityRadiosStoreTheirValuesAndTheBuiltInPortsNeverShareAConnection)
{
    UseModel("VOXK610_600");
    // The steps below build on this start: port 1 on RS-232, port 2 on RS-422.
    ASSERT_EQ(Config(1).m_Connection.GetValue(), DPortConfig::RS232);
    ASSERT_EQ(Config(2).m_Connection.GetValue(), DPortConfig::RS422);
    // The text comes from a loose field set to RS485, so the combo entry is found by the program's
    // own wording.
    const CString rs485 = [] {
        DPortConfig::ConnectionField f;
        f.SetValue(DPortConfig::RS485);
        return f.GetText();
    }();
    // port, parity radio, its value, and each port's connection afterwards.
    struct Step {
        // The port whose dialog is opened in this step.
        int port;
        int radio;
        int parity;
        // What both ports must have after the step, not just the one that was edited.
        int connection1, connection2;
    };
    // RS-485 is chosen each time. Step 1 gives it to port 1. Step 2 gives it to port 2, and port 1
    // falls back to RS-232. Step 3 takes it back for port 1, and port 2 returns to RS-422.
    const Step steps[] = {
        {1, CDiaSetupPortParam::IDC_PARITY_EVEN, 3, DPortConfig::RS485, DPortConfig::RS422},
        {2, CDiaSetupPortParam::IDC_PARITY_ODD, 2, DPortConfig::RS232, DPortConfig::RS485},
        {1, CDiaSetupPortParam::IDC_PARITY_NONE, 1, DPortConfig::RS485, DPortConfig::RS422},
    };
    for (const Step& s : steps) {
        ScriptedDialogs dialogs;
        dialogs.Expect(CDiaSetupPortParam::IDD, IDOK, [&](CDialog& d) {
            EXPECT_EQ(std::string(d.GetWindowText()), s.port == 1 ? "Port1" : "Port2");
            EXPECT_TRUE(d.GetDlgItem(CDiaSetupPortParam::IDC_CONNECTION)->IsWindowEnabled());
            PortDialogsChoose(d, CDiaSetupPortParam::IDC_CONNECTION, rs485);
            PortDialogsClick(d, s.radio);
            PortDialogsClick(d, CDiaSetupPortParam::IDC_DATABITS_7);
            // With PNF_SHOT_DIR set, a picture of the dialog is saved there. The three steps use
            // one file name, so the last one stays.
            if (const char* dir = std::getenv("PNF_SHOT_DIR"))
                GrabWindow(&d).save(QString::fromUtf8(dir) + "/port-parameters.png");
        });
        ASSERT_TRUE(s.port == 1 ? RunPortParameters1Dialog() : RunPortParameters2Dialog());
        EXPECT_EQ(Config(s.port).m_Parity.GetValue(), s.parity) << s.port;
        EXPECT_EQ(Config(s.port).m_DataBits.GetValue(), 7u);
        EXPECT_EQ(Config(1).m_Connection.GetValue(), s.connection1) << s.port;
        EXPECT_EQ(Config(2).m_Connection.GetValue(), s.connection2) << s.port;
        EXPECT_TRUE(modified_);
    }

    // Cancel writes nothing and leaves the document alone.
    modified_ = false;
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupPortParam::IDD, IDCANCEL,
                   [](CDialog& d) { PortDialogsClick(d, CDiaSetupPortParam::IDC_PARITY_ODD); });
    // A cancelled dialog returns false. Parity is still 1 from the third step; had the click on
    // odd been stored, it would be 2.
    EXPECT_FALSE(RunPortParameters1Dialog());
    EXPECT_EQ(Config(1).m_Parity.GetValue(), 1);
    EXPECT_FALSE(modified_);
}

TEST_F(PortDialogsTest, PortsThatCannotSwitchConnectionAreNamedByTheirStandard)
{
    UseModel("VOXK700_400");
    for (int port : {1, 2}) {
        ScriptedDialogs dialogs;
        dialogs.Expect(CDiaSetupPortParam::IDD, IDOK, [port](CDialog& d) {
            EXPECT_EQ(std::string(d.GetWindowText()), port == 1 ? "RS-232C" : "RS-422");
            // The connection box and its label are both disabled on a model that cannot switch.
            EXPECT_FALSE(d.GetDlgItem(CDiaSetupPortParam::IDC_CONNECTION)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(CDiaSetupPortParam::IDC_CONNECTION_LABEL)->IsWindowEnabled());
            PortDialogsChoose(d, CDiaSetupPortParam::IDC_BAUD, "19200");
        });
        // Read before the dialog runs, to show that OK stores the new rate and leaves the
        // connection as it was.
        const int connection = Config(port).m_Connection.GetValue();
        ASSERT_TRUE(port == 1 ? RunPortParameters1Dialog() : RunPortParameters2Dialog());
        EXPECT_EQ(Config(port).m_Baudrate.GetValue(), 19200ul);
        EXPECT_EQ(Config(port).m_Connection.GetValue(), connection);
    }
}

TEST_F(PortDialogsTest, ASharedPortMovesTheOtherFunctionAtOnce)
{
    UseModel("VOXK700_600");
    DPortSel& selection = Selection();
    const CString printerBefore = selection.m_PrinterPort.GetText();
    const CString controller = selection.m_PLCPort.GetText();
    // The two functions must start on different ports, or there would be nothing to push away.
    ASSERT_NE(printerBefore, controller);
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupPortSelection::IDD, IDOK, [&](CDialog& d) {
        EXPECT_EQ(PortDialogsText(d, CDiaSetupPortSelection::IDC_PLC1), std::string(controller));
        // The printer onto the controller's port: the controller goes at once.
        PortDialogsChoose(d, CDiaSetupPortSelection::IDC_PRINTER, controller);
        // The box of the controller changes while the dialog is open, but the project keeps the
        // old printer port until OK.
        EXPECT_EQ(PortDialogsText(d, CDiaSetupPortSelection::IDC_PRINTER), std::string(controller));
        EXPECT_NE(PortDialogsText(d, CDiaSetupPortSelection::IDC_PLC1), std::string(controller));
        EXPECT_EQ(std::string(selection.m_PrinterPort.GetText()), std::string(printerBefore))
            << "the project's selection waits for OK";
        if (const char* dir = std::getenv("PNF_SHOT_DIR"))
            GrabWindow(&d).save(QString::fromUtf8(dir) + "/port-selection.png");
    });
    ASSERT_TRUE(RunPortSelectionDialog());
    // After OK both changes have reached the project: the printer has the port and the controller
    // has left it.
    EXPECT_EQ(std::string(selection.m_PrinterPort.GetText()), std::string(controller));
    EXPECT_NE(std::string(selection.m_PLCPort.GetText()), std::string(controller));
}

TEST_F(PortDialogsTest, BothControllersOnOneSerialPortAreRefused)
{
    // Replaces the project from SetUp, so contents and model have to be set up again for the new
    // one.
    project_ = env_.NewProject(true);
    project_->CreateContents(0);
    UseModel("VOXK700_600");
    DPortSel& selection = Selection();
    // Both ports are set in the project beforehand, so the clash is there when the dialog opens.
    selection.m_PLCPort.SetValue(DPortSel::RS232);
    selection.m_PLC2Port.SetValue(DPortSel::RS232);
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupPortSelection::IDD, IDCANCEL, [](CDialog& d) {
        ActivateDialog(&d);
        // OK is pressed inside the script and must be refused: the dialog stays open with the
        // focus on the first controller's box. The script's own IDCANCEL then closes it.
        d.PressButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusedControlId(), int(CDiaSetupPortSelection::IDC_PLC1));
    });
    // Queued before the dialog runs, because the message appears while OK is being handled.
    user_.Answer(IDOK);
    EXPECT_FALSE(RunPortSelectionDialog());
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text), "Can't be same as the other one") << user_.Shown()[0].caption;
    EXPECT_FALSE(modified_);
}

TEST_F(PortDialogsTest, ANoProtocolPairIsStoredOnlyWhenBothAddressesPass)
{
    UseModel("VOXK700_100");
    auto* live = TheSetup().GetMemberAs<DSetupNoProt>(DSetup::NO_PROTOCOL);
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(live->m_NoProtCtrl.IsSupportedByTerminal());
    // The texts before the dialog, to compare with after the refused attempt.
    const CString ctrl = live->m_NoProtCtrl.GetText(), on = live->m_NoProtOn.GetText();

    // A good control register and a refused on signal: nothing reaches the
    // project, not even after Cancel.
    ScriptedDialogs dialogs;
    // The control register is good and the on signal is not. Storing the first before checking the
    // second would leave half a pair in the project.
    dialogs.Expect(CDiaSetupNoProt::IDD, IDCANCEL, [](CDialog& d) {
        TypeInto(&d, CDiaSetupNoProt::IDC_CTRL, "D200");
        TypeInto(&d, CDiaSetupNoProt::IDC_ON, "X1");
        ActivateDialog(&d);
        d.PressButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
    });
    user_.Answer(IDOK);
    EXPECT_FALSE(RunNoProtocolModeDialog());
    // One message for the one refused address.
    EXPECT_EQ(user_.Shown().size(), 1u) << "the driver's reason";
    EXPECT_EQ(live->m_NoProtCtrl.GetText(), ctrl);
    EXPECT_EQ(live->m_NoProtOn.GetText(), on);
    EXPECT_FALSE(modified_);

    // The same script takes a second entry. This time both addresses pass, so OK closes the dialog
    // and the pair is stored together.
    dialogs.Expect(CDiaSetupNoProt::IDD, IDOK, [](CDialog& d) {
        TypeInto(&d, CDiaSetupNoProt::IDC_CTRL, "D200");
        TypeInto(&d, CDiaSetupNoProt::IDC_ON, "M5");
    });
    EXPECT_TRUE(RunNoProtocolModeDialog());
    EXPECT_EQ(std::string(live->m_NoProtCtrl.GetText()), "D200");
    EXPECT_EQ(std::string(live->m_NoProtOn.GetText()), "M5");
    EXPECT_TRUE(modified_);
}

} // namespace
