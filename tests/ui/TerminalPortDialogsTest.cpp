// The controller, network and printer port settings, the online settings
// and the terminal options, driven through their controls.
#include "docmodel/ErrorRecord.h"
#include "encoders/TOCommPorts.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "project/DCommPort.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupOnline.h"
#include "project/DSetupUI.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/ModelsByName.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CDiaSetupPort.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Presses a button as a user would, through QAbstractButton::click, so signals and check state
// follow and a disabled button does nothing. The ASSERT leaves just this helper when the control
// is no button; the calling script goes on.
void TerminalPortClick(CDialog& d, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(FindControl(&d, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// Selects a combo entry by its exact display text. The -1 starts the search at the top of the
// list, and a text that is not offered gives a negative index and fails here. The cast is
// unchecked, so the id must belong to a combo box.
void TerminalPortChoose(CDialog& d, int id, const char* text)
{
    auto* combo = static_cast<CComboBox*>(d.GetDlgItem(id));
    const int index = combo->FindStringExact(-1, text);
    ASSERT_GE(index, 0) << text << " in " << id;
    combo->SelectAsUser(index);
}

// The control is dereferenced straight away, so the id must exist in the dialog.
bool TerminalPortEnabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != 0; }

// A controller port reached through the controller maker's C24 module:
// with it the terminal's defaults are station 5, 19200, even parity, 7
// data bits and 2 stop bits; without it station 0 and the driver's line.
class TerminalPortC24Encoder : public TOPLCPort_K700 {
public:
    using TOPLCPort_K700::TOPLCPort_K700;
    // Makes the C24 check box usable; the plain K700 model in the first test shows it disabled.
    int IsUseAJ71Applicable() override { return 1; }
    // Works in two layers: the K700 defaults first, then five C24 values over them. The tick is
    // read before the base call, so the choice rests on what the caller set, whatever the base
    // does to the field.
    void SetDefaults(DBase* object) override
    {
        auto* port = dynamic_cast<DPLCPort*>(object);
        const bool c24 = port && port->m_UseAJ71.GetValue();
        TOPLCPort_K700::SetDefaults(object);
        // An object that is no DPLCPort also gives c24 false, so port is not null past this
        // return.
        if (!c24)
            return;
        port->m_Station.SetValue(5);
        port->m_Baudrate.SetValue(19200ul);
        port->m_Parity.SetValue(DFParity::Even);
        port->m_DataBits.SetValue(7);
        port->m_StopBits.SetValue(2);
    }
};

// Each test puts a model into the project, queues scripts for the dialogs to come, runs a dialog
// through its launcher and then compares the project's fields with what the script did.
class TerminalPortDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        project_ = env_.NewProject();
        project_->CreateContents(0);
        // The handler latches: one report sets modified_, and later reports with flag 0 do not
        // clear it. It captures this, so TearDown has to remove it before the fixture goes.
        SetDocModifiedHandler([this](int flag) { modified_ = modified_ || flag; });
    }
    // Runs while the members still exist, so the global handler and the current project are let go
    // before project_ deletes the object they refer to.
    void TearDown() override
    {
        SetDocModifiedHandler(nullptr);
        SetCurrentProject(nullptr);
    }
    void UseModel(Terminal* model)
    {
        // SetTerminal hands back the terminal it replaces, and the caller has to delete it; the
        // new one passes to the project.
        delete project_->SetTerminal(model, 0);
        // The setup is reset after the switch, so its values belong to the new model. Tests take
        // their Member references after this call.
        project_->GetSetup()->Reset();
        // Cleared last, as the switch and the reset may themselves report a change.
        modified_ = false;
    }
    // Returns a reference into the project's own setup, so a test holding it sees what OK stored.
    // The result of GetMemberAs is not checked: T must be the type that belongs to m.
    template <class T>
    T& Member(DSetup::Member m)
    {
        return *project_->GetSetup()->GetMemberAs<T>(m);
    }

    ScriptedUser user_;
    TestProjectEnvironment env_;
    // Declared after env_, so the project is destroyed before the environment it was made in.
    std::unique_ptr<DProject> project_;
    bool modified_ = false;
};

// The two ports start on different connectors, controller on RS422 and printer on RS232. Choosing
// RS232 for the controller makes them trade places.
TEST_F(TerminalPortDialogsTest, TheControllerPortMovesThePrinterPortOffItsConnector)
{
    UseModel(MakeModel("VOXK700_100").release());
    auto& plc = Member<DPLCPort>(DSetup::CONTROLLER_PORT);
    auto& ptn = Member<DPTNPort>(DSetup::PRINTER_PORT);
    plc.m_Port.SetValue(DCommPort::PortRS422);
    ptn.m_Port.SetValue(DCommPort::PortRS232);
    // The combo is searched by display text, so the text is taken from the field itself, and kept
    // as a copy before the dialog changes that field.
    const CString rs232 = ptn.m_Port.GetText();
    ScriptedDialogs dialogs;
    // The script is queued first because the launcher returns only after the dialog has closed.
    dialogs.Expect(CDiaSetupPort::IDD, IDOK, [&](CDialog& d) {
        EXPECT_EQ(std::string(d.GetWindowText()), "Controller communication");
        // Looks at the control's own style bit, which does not depend on whether the dialog around
        // it is showing.
        EXPECT_FALSE(d.GetDlgItem(CDiaSetupPort::IDC_STATION_COMBO)->GetStyle() & WS_VISIBLE);
        EXPECT_FALSE(TerminalPortEnabled(d, CDiaSetupPort::IDC_USE_C24)) << "no C24 module on this model";
        TerminalPortChoose(d, CDiaSetupPort::IDC_PORT, rs232);
        TerminalPortClick(d, CDiaSetupPort::IDC_PARITY_EVEN);
        // Pictures are saved just when the environment variable is set. The result of save is
        // ignored, so a bad directory does not fail the test.
        if (const char* dir = std::getenv("PNF_SHOT_DIR"))
            GrabWindow(&d).save(QString::fromUtf8(dir) + "/controller-port.png");
    });
    ASSERT_TRUE(RunControllerPortDialog());
    EXPECT_EQ(plc.m_Port.GetValue(), DCommPort::PortRS232);
    // Nobody touched the printer port: OK in the controller's dialog moved it to the connector
    // that had become free.
    EXPECT_EQ(ptn.m_Port.GetValue(), DCommPort::PortRS422);
    EXPECT_EQ(plc.m_Parity.GetValue(), DFParity::Even);
    EXPECT_TRUE(modified_);

    // The printer port's own dialog: its parity odd is stored as 2; Cancel
    // leaves everything.
    dialogs.Expect(CDiaSetupPort::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(std::string(d.GetWindowText()), "Printer/Transp/NoProt");
        // The same dialog template serves both ports; here the C24 box is hidden, while the
        // controller's dialog shows it disabled.
        EXPECT_FALSE(d.GetDlgItem(CDiaSetupPort::IDC_USE_C24)->GetStyle() & WS_VISIBLE);
        TerminalPortClick(d, CDiaSetupPort::IDC_PARITY_ODD);
    });
    ASSERT_TRUE(RunPrinterPortDialog());
    EXPECT_EQ(ptn.m_Parity.GetValue(), DFParity::Odd);
    // The latch is still set from the confirmed dialogs, so it must be cleared before the Cancel
    // case can prove anything.
    modified_ = false;
    dialogs.Expect(CDiaSetupPort::IDD, IDCANCEL,
                   [](CDialog& d) { TerminalPortClick(d, CDiaSetupPort::IDC_PARITY_NONE); });
    EXPECT_FALSE(RunPrinterPortDialog());
    EXPECT_EQ(ptn.m_Parity.GetValue(), DFParity::Odd);
    EXPECT_FALSE(modified_);
}

// A new project's controller port is "None", which no model offers: the
// port list starts on an offered port (the first, as the test driver asks
// for none), and only OK stores it.
TEST_F(TerminalPortDialogsTest, AControllerPortOfNoneStartsOnAnOfferedPort)
{
    struct Case {
        const char* model;
        int offered;
    };
    // The two models differ in their first port, so a fixed preset could not pass both rounds.
    for (const Case& c : {Case{"VOXK700_600", DCommPort::PortRS232}, Case{"VOX10", DCommPort::PortRS422}}) {
        UseModel(MakeModel(c.model).release());
        auto& plc = Member<DPLCPort>(DSetup::CONTROLLER_PORT);
        // The case depends on a stored port of None, which the reset in UseModel has to leave.
        ASSERT_EQ(plc.m_Port.GetValue(), DCommPort::PortNone) << c.model;
        // A free-standing field used as a translator: it turns the expected number into the text
        // the combo shows.
        DCommPort::PortEnum offered;
        offered.SetValue(c.offered);
        ScriptedDialogs dialogs;
        // Queues two scripts with the same checks. The first run below takes the Cancel, the
        // second the OK, and both start from None because Cancel stored nothing.
        for (int answer : {IDCANCEL, IDOK})
            dialogs.Expect(CDiaSetupPort::IDD, answer, [&](CDialog& d) {
                auto* port = static_cast<CComboBox*>(d.GetDlgItem(CDiaSetupPort::IDC_PORT));
                EXPECT_GE(port->GetCurSel(), 0) << c.model;
                EXPECT_EQ(std::string(port->GetWindowText()), std::string(offered.GetText())) << c.model;
            });
        EXPECT_FALSE(RunControllerPortDialog());
        EXPECT_EQ(plc.m_Port.GetValue(), DCommPort::PortNone) << c.model << ": Cancel keeps the stored port";
        EXPECT_TRUE(RunControllerPortDialog()) << c.model;
        // The script never touches the list, so the stored value is the preselected port.
        EXPECT_EQ(plc.m_Port.GetValue(), c.offered) << c.model;
    }
}

TEST_F(TerminalPortDialogsTest, UseC24LoadsTheDefaultsOfThatConnectionIntoTheControlsOnly)
{
    // The factory must be known under this name before a terminal naming it is put into the
    // project.
    RegisterEncoderFactory("TOPLCPort_C24Test", [](Terminal* t) -> TObject* { return new TerminalPortC24Encoder(t); });
    auto* model = new TestTerminal;
    model->SetEncoderClass(Terminal::ENC_PLCPort, "TOPLCPort_C24Test");
    UseModel(model);
    auto& plc = Member<DPLCPort>(DSetup::CONTROLLER_PORT);
    // The box starts clear, so the first click ticks it and the second clears it.
    ASSERT_EQ(plc.m_UseAJ71.GetValue(), 0);
    plc.m_Port.SetValue(DCommPort::PortRS232);
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupPort::IDD, IDCANCEL, [&](CDialog& d) {
        EXPECT_TRUE(TerminalPortEnabled(d, CDiaSetupPort::IDC_USE_C24));
        // The tick reloads the controls from SetDefaults with the C24 flag set: station 5, 19200,
        // even, 7 and 2.
        TerminalPortClick(d, CDiaSetupPort::IDC_USE_C24);
        EXPECT_EQ(std::string(d.GetDlgItemText(CDiaSetupPort::IDC_STATION)), "5");
        EXPECT_EQ(std::string(d.GetDlgItemText(CDiaSetupPort::IDC_BAUD)), "19200");
        EXPECT_TRUE(d.IsDlgButtonChecked(CDiaSetupPort::IDC_PARITY_EVEN));
        EXPECT_TRUE(d.IsDlgButtonChecked(CDiaSetupPort::IDC_DATABITS_7));
        EXPECT_TRUE(d.IsDlgButtonChecked(CDiaSetupPort::IDC_STOPBITS_2));
        EXPECT_TRUE(TerminalPortEnabled(d, CDiaSetupPort::IDC_STATION));
        // plc refers to the live project, which still holds station 0 while the edit shows 5.
        EXPECT_EQ(plc.m_Station.GetValue(), 0u) << "the project waits for OK";
        // A station number never takes more than five characters.
        TypeInto(&d, CDiaSetupPort::IDC_STATION, "1234567");
        EXPECT_EQ(std::string(d.GetDlgItemText(CDiaSetupPort::IDC_STATION)), "12345");
        // Clearing the box loads the defaults again, so the typed 12345 gives way to 0 and the
        // station is locked.
        TerminalPortClick(d, CDiaSetupPort::IDC_USE_C24);
        EXPECT_EQ(std::string(d.GetDlgItemText(CDiaSetupPort::IDC_STATION)), "0");
        EXPECT_FALSE(TerminalPortEnabled(d, CDiaSetupPort::IDC_STATION));
        EXPECT_FALSE(TerminalPortEnabled(d, CDiaSetupPort::IDC_STATION_LABEL));
    });
    EXPECT_FALSE(RunControllerPortDialog());
    EXPECT_EQ(plc.m_UseAJ71.GetValue(), 0);
    EXPECT_FALSE(modified_);

    // Ticked and confirmed: the module, station and line are stored; a
    // station the encoder refuses keeps the dialog open on its edit.
    dialogs.Expect(CDiaSetupPort::IDD, IDOK, [](CDialog& d) {
        TerminalPortClick(d, CDiaSetupPort::IDC_USE_C24);
        TypeInto(&d, CDiaSetupPort::IDC_STATION, "40");
        // The focus check needs the dialog to be the active window.
        ActivateDialog(&d);
        // OK is pressed inside the script to see the refusal of 40. The IDOK given to Expect
        // closes the dialog later, once the station is 7.
        d.PressButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusedControlId(), int(CDiaSetupPort::IDC_STATION));
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(FocusedControlId(), int(CDiaSetupPort::IDC_STATION));
        TypeInto(&d, CDiaSetupPort::IDC_STATION, "7");
    });
    // Answers the box raised by station 40. It is queued in time, as the script does not run
    // before the next line.
    user_.Answer(IDOK);
    ASSERT_TRUE(RunControllerPortDialog());
    EXPECT_EQ(std::string(user_.Shown().at(0).text), "Value is too large");
    EXPECT_EQ(plc.m_UseAJ71.GetValue(), 1);
    // The typed 7 replaces the default 5, while parity and data bits below keep the defaults
    // loaded by the tick.
    EXPECT_EQ(plc.m_Station.GetValue(), 7u);
    EXPECT_EQ(plc.m_Parity.GetValue(), DFParity::Even);
    EXPECT_EQ(plc.m_DataBits.GetValue(), 7u);
}

TEST_F(TerminalPortDialogsTest, TheNetworkPortOfACardOfTypeThreeLeavesThePortAlone)
{
    UseModel(MakeModel("VOXK700_110").release());
    auto& net = Member<DNetPort>(DSetup::NETWORK_PORT);
    ASSERT_TRUE(net.IsSupportedByTerminal());
    // Remembered to show that OK on a dialog with a locked port writes back no other port.
    const int port = net.m_Port.GetValue();
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupPort::IDD, IDOK, [](CDialog& d) {
        EXPECT_EQ(std::string(d.GetWindowText()), "Network");
        EXPECT_FALSE(TerminalPortEnabled(d, CDiaSetupPort::IDC_PORT));
        EXPECT_FALSE(TerminalPortEnabled(d, CDiaSetupPort::IDC_DATABITS_7));
        // The network station is picked from a list, so the combo takes the place the controller's
        // dialog gives to the edit.
        EXPECT_TRUE(d.GetDlgItem(CDiaSetupPort::IDC_STATION_COMBO)->GetStyle() & WS_VISIBLE);
        TerminalPortChoose(d, CDiaSetupPort::IDC_STATION_COMBO, "Master");
    });
    // Built directly, because the launcher further down opens the dialog with the port unlocked.
    CDiaSetupPort card(CDiaSetupPort::kNetwork, CDiaSetupPort::kCardType3, nullptr);
    ASSERT_EQ(card.DoModal(), IDOK);
    EXPECT_EQ(net.m_Station.GetValue(), DNetPort::Master);
    EXPECT_EQ(net.m_Port.GetValue(), port);

    // Through the launcher the port is edited.
    dialogs.Expect(CDiaSetupPort::IDD, IDCANCEL,
                   [](CDialog& d) { EXPECT_TRUE(TerminalPortEnabled(d, CDiaSetupPort::IDC_PORT)); });
    EXPECT_FALSE(RunNetworkPortDialog());
    // A terminal that loads drivers has no network port dialog.
    UseModel(MakeModel("VOXK700_600").release());
    // No script is queued here: the launcher must answer false without opening a dialog.
    EXPECT_FALSE(RunNetworkPortDialog());
}

TEST_F(TerminalPortDialogsTest, OnlineAndTerminalOptionsGoThroughTheirBindings)
{
    UseModel(MakeModel("VOXK700_100").release());
    auto& online = Member<DSetupOnline>(DSetup::ONLINE);
    ASSERT_TRUE(online.m_OnlineTimeCh.IsSupportedByTerminal());
    // The click toggles, so the expected result is worked out from the start value: 0 becomes 1,
    // anything else becomes 0.
    const int timeChannels = online.m_OnlineTimeCh.GetValue();
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSetupOnline::IDD, IDOK,
                   [](CDialog& d) { TerminalPortClick(d, CDiaSetupOnline::IDC_TIME_CHANNELS); });
    ASSERT_TRUE(RunOnlineSettingsDialog());
    EXPECT_EQ(online.m_OnlineTimeCh.GetValue(), timeChannels ? 0 : 1);

    // A model with trend storage and an FTP delimiter.
    UseModel(MakeModel("VOXK700_600").release());
    auto& options = Member<DSetupUI>(DSetup::TERMINAL_OPTIONS);
    ASSERT_TRUE(options.m_TrendStorage.IsSupportedByTerminal());
    ASSERT_TRUE(options.m_Delimiter.IsSupportedByTerminal());

    dialogs.Expect(CDiaSetupTerminal::IDD, IDOK, [](CDialog& d) {
        // The x is dropped while typing, so 1 and 5 join to 15.
        TypeInto(&d, CDiaSetupTerminal::IDC_SCREEN_SAVE, "1x5");
        TerminalPortClick(d, CDiaSetupTerminal::IDC_TREND_ALL);
        TerminalPortClick(d, CDiaSetupTerminal::IDC_DELIMITER_COMMA);
        if (const char* dir = std::getenv("PNF_SHOT_DIR"))
            GrabWindow(&d).save(QString::fromUtf8(dir) + "/terminal-options.png");
    });
    ASSERT_TRUE(RunTerminalOptionsDialog());
    EXPECT_EQ(options.m_ScreenSaveTime.GetValue(), 15u) << "digits only";
    EXPECT_EQ(options.m_TrendStorage.GetValue(), DSetupUI::TrendStorageField::StoreAll);
    EXPECT_EQ(options.m_Delimiter.GetValue(), DSetupUI::DelimiterField::Comma);

    // A touch terminal: no key delay, no key repeat.
    UseModel(MakeModel("VOXK610_600").release());
    // Cancel is enough, as just the enabled states are looked at.
    dialogs.Expect(CDiaSetupTerminal::IDD, IDCANCEL, [](CDialog& d) {
        EXPECT_FALSE(TerminalPortEnabled(d, CDiaSetupTerminal::IDC_KEY_DELAY));
        EXPECT_FALSE(TerminalPortEnabled(d, CDiaSetupTerminal::IDC_KEY_DELAY_LABEL));
        EXPECT_FALSE(TerminalPortEnabled(d, CDiaSetupTerminal::IDC_REPEAT));
    });
    EXPECT_FALSE(RunTerminalOptionsDialog());
}

} // namespace
