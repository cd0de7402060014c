// The transparent mode's dialogs on real terminal models: the network one
// with its controller and mode rules, the station dialog of the older
// models, and the launcher's choice between them.
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "project/DCommPort.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupSerialServices.h"
#include "tests/support/ModelsByName.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CDiaSetupNetServiceTranspMode.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

namespace {

bool TransparentModeEnabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != 0; }
// Compares with BST_CHECKED, so an unchecked or indeterminate button counts as not checked.
bool TransparentModeChecked(CDialog& d, int id) { return d.IsDlgButtonChecked(id) == BST_CHECKED; }

// One arrow of the station's up-down control, as the mouse clicks it.
void TransparentModeStep(CDialog& d, bool up)
{
    QWidget* spin = FindControl(&d, CDiaTranspMode::IDC_SPIN);
    ASSERT_NE(spin, nullptr);
    // The spin control has two tool buttons, the up arrow first and the down arrow second. The
    // size check guards the index below. A failed ASSERT leaves only this helper, so the calling
    // test goes on and its next station check fails too.
    const auto arrows = spin->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    // click() runs the connected slots before it returns, so the caller can read the new station
    // text at once.
    arrows[up ? 0 : 1]->click();
}

class TransparentModeDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        project_ = env_.NewProject();
        project_->CreateContents(0);
        // The flag is sticky: a later report with 0 does not clear it. Only UseModel or a test
        // sets it back to false.
        SetDocModifiedHandler([this](int flag) { modified_ = modified_ || flag; });
    }
    void TearDown() override
    {
        // The handler captured this fixture, so it must go before the fixture is destroyed.
        SetDocModifiedHandler(nullptr);
        // project_ is destroyed after TearDown, so the current-project pointer is cleared first
        // and cannot dangle.
        SetCurrentProject(nullptr);
    }
    void UseModel(const char* name)
    {
        // release() gives the new terminal to the project. SetTerminal hands back the one it
        // replaces, which is deleted here.
        delete project_->SetTerminal(MakeModel(name).release(), 0);
        // The setup is reset once the new terminal is in place, and the flag is cleared last, so
        // neither step counts as a change made by a dialog.
        project_->GetSetup()->Reset();
        modified_ = false;
    }
    DSetup& TheSetup() { return *project_->GetSetup(); }
    // Dereferenced without a check, so this and Config() are only for models whose setup has the
    // member.
    DPortSel& Selection() { return *TheSetup().GetMemberAs<DPortSel>(DSetup::PORT_SELECTION); }
    DSetupTranspCfg& Config() { return *TheSetup().GetMemberAs<DSetupTranspCfg>(DSetup::TRANSPARENT_CONFIG); }

    TestProjectEnvironment env_;
    // Declared after env_, so the project is destroyed before the environment that made it.
    std::unique_ptr<DProject> project_;
    bool modified_ = false;
};

// The controller on the other serial port selects the radio button, and that controller's driver
// decides whether Transparent can be chosen. With PLC 1 on RS422 the mode stays Transparent; with
// PLC 2 on RS422 it falls back to Passthrough.
TEST_F(TransparentModeDialogsTest, OnASerialPortTheControllerOppositeIsChosenAndItsDriverDecidesTheMode)
{
    UseModel("VOXK700_600");
    Selection().m_TranspModePort.SetPort(DPortSel::RS232);
    // Neither connection uses a port, so the transparent port on RS232 is a plain serial one and
    // the IP controls stay disabled.
    Selection().m_TCPIPConn1Port.SetPort(DPortSel::None);
    Selection().m_TCPIPConn2Port.SetPort(DPortSel::None);
    struct Case {
        int plc1, plc2;
        int controllerRadio;
        bool transparent;
        int mode;
    };
    // Controller 1's test driver takes function 2; slot 2 has no driver.
    for (const Case c : {Case{DPortSel::RS422, DPortSel::None, CDiaSetupNetServiceTranspMode::IDC_CONTROLLER1, true,
                              DSetupTranspCfg::Transparent},
                         Case{DPortSel::None, DPortSel::RS422, CDiaSetupNetServiceTranspMode::IDC_CONTROLLER2, false,
                              DSetupTranspCfg::Passthrough}}) {
        SCOPED_TRACE(c.controllerRadio);
        Selection().m_PLCPort.SetPort(c.plc1);
        Selection().m_PLC2Port.SetPort(c.plc2);
        // Both cases start from Transparent, so a Passthrough result in the second can only come
        // from the dialog.
        Config().m_Mode.SetValue(DSetupTranspCfg::Transparent);
        modified_ = false;
        ScriptedUser user;
        // Queued for the message box that the refused time-out brings up.
        user.Answer(IDOK);
        ScriptedDialogs dialogs;
        dialogs.Expect(CDiaSetupNetServiceTranspMode::IDD, IDOK, [&](CDialog& d) {
            EXPECT_EQ(std::string(d.GetWindowText()), "Setup Transparent Mode");
            // Not on a TCP/IP connection: no IP settings.
            for (int id : {CDiaSetupNetServiceTranspMode::IDC_PORT, CDiaSetupNetServiceTranspMode::IDC_UDP,
                           CDiaSetupNetServiceTranspMode::IDC_TCP})
                EXPECT_FALSE(TransparentModeEnabled(d, id)) << id;
            EXPECT_TRUE(TransparentModeChecked(d, c.controllerRadio));
            // Both controller buttons are disabled: the choice follows from the ports and is not
            // the user's.
            EXPECT_FALSE(TransparentModeEnabled(d, CDiaSetupNetServiceTranspMode::IDC_CONTROLLER1));
            EXPECT_FALSE(TransparentModeEnabled(d, CDiaSetupNetServiceTranspMode::IDC_CONTROLLER2));
            EXPECT_EQ(TransparentModeEnabled(d, CDiaSetupNetServiceTranspMode::IDC_TRANSPARENT), c.transparent);
            EXPECT_EQ(TransparentModeChecked(d, CDiaSetupNetServiceTranspMode::IDC_PASSTHROUGH), !c.transparent);
            // A time-out of 0 is refused by the range; 30 is taken.
            TypeInto(&d, CDiaSetupNetServiceTranspMode::IDC_TIMEOUT, "0");
            d.PressButton(IDOK);
            // The refused OK leaves the dialog open, so the 30 can still be typed before the
            // scripted IDOK closes it.
            EXPECT_FALSE(d.IsEnded());
            TypeInto(&d, CDiaSetupNetServiceTranspMode::IDC_TIMEOUT, "30");
        });
        EXPECT_TRUE(RunTransparentModeDialog());
        EXPECT_EQ(user.Shown().size(), 1u);
        EXPECT_EQ(Config().m_TimeOut.GetValue(), 30);
        EXPECT_EQ(Config().m_Mode.GetValue(), c.mode);
        EXPECT_TRUE(modified_);
    }
}

// Stations run from 0 to 32. One step down from 0 gives 32, one step up from there gives 0 again,
// and two more give 2, which is what OK stores.
TEST_F(TransparentModeDialogsTest, TheStationWrapsAtBothEndsAndOkStoresIt)
{
    UseModel("VOX50_230");
    // On this model the station belongs to the printer port's object. The pointer is kept to read
    // the stored value after the dialog has closed.
    auto* port = TheSetup().GetMemberAs<DPTNPort>(DSetup::PRINTER_PORT);
    ASSERT_NE(port, nullptr);
    port->m_Station.SetValue(0);
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaTranspMode::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(std::string(d.GetDlgItemText(CDiaTranspMode::IDC_STATION)), "0");
        TransparentModeStep(d, false);
        EXPECT_EQ(std::string(d.GetDlgItemText(CDiaTranspMode::IDC_STATION)), "32");
        TransparentModeStep(d, true);
        EXPECT_EQ(std::string(d.GetDlgItemText(CDiaTranspMode::IDC_STATION)), "0");
        TransparentModeStep(d, true);
        TransparentModeStep(d, true);
        EXPECT_EQ(std::string(d.GetDlgItemText(CDiaTranspMode::IDC_STATION)), "2");
    });
    EXPECT_TRUE(RunTransparentModeDialog());
    EXPECT_EQ(port->m_Station.GetValue(), 2);
    EXPECT_TRUE(modified_);
}

// No dialog is expected here, so the launcher has to return false without opening one.
TEST_F(TransparentModeDialogsTest, AModelWithoutTransparentModeDialogsOpensNothing)
{
    UseModel("VOXK300_100");
    ScriptedDialogs dialogs;
    EXPECT_FALSE(RunTransparentModeDialog());
    EXPECT_TRUE(dialogs.Shown().empty());
}

} // namespace
