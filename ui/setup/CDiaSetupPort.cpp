/*
 * Edits the terminal's serial port, online and general operation settings through three modal
 * dialogs. The port dialog serves three variants with one layout: PreInitDialog loads the
 * project's port object into exchange members, InitControls greys or hides what does not apply,
 * Validate checks the entries and Apply writes them back. The other two dialogs instead describe
 * their fields in binding tables that the framework reads through GetBinding. The launchers at the
 * end refuse to run without a project setup. The dialogs hold plain pointers to setup objects they
 * do not own, so the setup must outlive them.
 */
#include "ui/setup/CDiaSetupPort.h"

#include "drivers/PLCDriver.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/DCommPort.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupOnline.h"
#include "project/DSetupUI.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "ui/framework/BindingTable.h"
#include "ui/framework/CharFilters.h"
#include "ui/framework/ComboFill.h"
#include "ui/setup/CDiaSetupPortParam.h"

#include <initializer_list>

IMPLEMENT_DYNAMIC(CDiaSetupPort, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaSetupOnline, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaSetupTerminal, CDiaGeneral)

namespace {

// Most characters the user can type into the station edit field; the network variant's station
// combo is not limited by it.
constexpr int kSetupPortStationLength = 5;
// Indexed by CDiaSetupPort::Variant (0, 1, 2), so the order must follow that enum. The constructor
// reduces unknown variants to kController, which keeps the index in range.
const char* const kSetupPortCaption[] = {"Controller communication", "Network", "Printer/Transp/NoProt"};

// Null when no project is open; the dialog constructor and the launchers test for that.
DSetup* SetupPortSetup()
{
    DProject* project = GetProject();
    return project ? project->GetSetup() : nullptr;
}

int SetupPortIsDigit(unsigned char c) { return c >= '0' && c <= '9' ? 1 : 0; }

// Ids without a control in the dialog are skipped, so one list can serve layouts that lack some of
// them.
void SetupPortEnable(CWnd* dialog, std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (CWnd* control = dialog->GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

void SetupPortShow(CWnd* dialog, std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (CWnd* control = dialog->GetDlgItem(id))
            control->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// Returns 0, the failure result of Validate, so a failed check can set the focus and leave in one
// statement.
int SetupPortFail(CWnd* dialog, int id)
{
    if (CWnd* control = dialog->GetDlgItem(id))
        control->SetFocus();
    return 0;
}

// Maps a stored value to the index of a two-button radio group whose first button stands for
// "first". With first = 7, a stored 7 gives 0 and 8 gives 1; 9 gives -1, which selects no button.
int SetupPortRadioIndex(unsigned long value, int first)
{
    const long index = long(value) - first;
    return index == 0 || index == 1 ? int(index) : -1;
}

CString SetupPortNumber(unsigned long value) { return FormatString("%lu", value); }

// A stored port the model does not offer (a new project's controller port
// is "None") would leave the port list without a choice: it starts on the
// port controller 1's driver asks for when that one is offered, else on the
// first offered port. The object changes only when the user presses OK.
void SetupPortStartOnOffered(CComboBox* combo, int portKind)
{
    // An empty list has nothing to select, and a choice already made must not be replaced.
    if (!combo || combo->GetCount() <= 0 || combo->GetCurSel() >= 0)
        return;
    // The wanted port is looked up by its text because the list may hold only some of the enum's
    // ports, so an enum value cannot serve as a list index.
    DCommPort::PortEnum wanted;
    wanted.SetValue(portKind == 1 ? DCommPort::PortRS232 : portKind == 2 ? DCommPort::PortRS422 : DCommPort::PortNone);
    if (portKind == 1 || portKind == 2)
        if (const int at = combo->FindStringExact(-1, wanted.GetText().c_str()); at >= 0) {
            combo->SetCurSel(at);
            return;
        }
    // Reached for other port kinds and when the wanted port is not in the list. The count was
    // tested above, so entry 0 exists.
    combo->SetCurSel(0);
}

// The port kind controller 1's driver gives as its default (1 RS-232C,
// 2 RS-422; 0 without a driver).
int SetupPortDriverKind()
{
    DProject* project = GetProject();
    PLCDriver* driver = project ? project->GetDriver(1) : nullptr;
    // GetDefaultSerialCommPar fills all five variables, but only the kind is used here. Without a
    // driver the kind keeps its initial 0, which SetupPortStartOnOffered treats as no preference.
    uint16_t kind = 0, dataBits = 8, stopBits = 1;
    uint32_t rate = 9600;
    char parity = 'N';
    if (driver)
        driver->GetDefaultSerialCommPar(kind, rate, dataBits, stopBits, parity);
    return kind;
}

} // namespace

// ---- Controller Communications

CDiaSetupPort::CDiaSetupPort(int variant, CWnd* parent) : CDiaSetupPort(variant, 0, parent) {}

// Any variant other than network or printer becomes kController, so later switches and the caption
// lookup see just the three known values.
CDiaSetupPort::CDiaSetupPort(int variant, int cardType, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_variant(variant == kNetwork || variant == kPrinter ? variant : kController),
      m_cardType(cardType)
{
    // All three ports are fetched whatever the variant, because applying the controller port can
    // also move the printer port. Without a setup the pointers stay null, and m_port with them;
    // the other methods test for that.
    if (DSetup* setup = SetupPortSetup()) {
        m_plc = setup->GetMemberAs<DPLCPort>(DSetup::CONTROLLER_PORT);
        m_net = setup->GetMemberAs<DNetPort>(DSetup::NETWORK_PORT);
        m_ptn = setup->GetMemberAs<DPTNPort>(DSetup::PRINTER_PORT);
    }
    // m_port is the variant's port seen through its base class and serves the fields the variants
    // share, while m_plc, m_net and m_ptn reach the station fields, which differ per port.
    m_port = m_variant == kNetwork   ? static_cast<DCommPort*>(m_net)
             : m_variant == kPrinter ? static_cast<DCommPort*>(m_ptn)
                                     : static_cast<DCommPort*>(m_plc);
    CWnd::OnCommand(IDC_USE_C24, [this] { OnUseC24(); });
}

// InitControls, Validate and Apply all ask this, so a port list that was left disabled is neither
// checked nor written back.
bool CDiaSetupPort::EditsPort() const
{
    return m_port && m_port->m_Port.IsSupportedByTerminal() && !(m_variant == kNetwork && m_cardType == kCardType3);
}

// Moves values between controls and members in the direction dx gives. Each radio group is named
// by its first button and exchanged as an index from 0, with -1 for no selection.
void CDiaSetupPort::DoDataExchange(CDataExchange* dx)
{
    DDX_CBString(dx, IDC_PORT, m_portText);
    DDX_CBString(dx, IDC_BAUD, m_baudText);
    DDX_CBString(dx, IDC_STATION_COMBO, m_stationText);
    DDX_Text(dx, IDC_STATION, m_station);
    DDX_Text(dx, IDC_THIS_NODE, m_thisNode);
    DDX_Check(dx, IDC_USE_C24, m_useC24);
    DDX_Radio(dx, IDC_PARITY_NONE, m_parity);
    DDX_Radio(dx, IDC_DATABITS_7, m_dataBits);
    DDX_Radio(dx, IDC_STOPBITS_1, m_stopBits);
}

// Fills the members for the line settings only; the caller has to bring them to the controls.
// PreInitDialog calls it with the project's port and OnUseC24 with a temporary one.
void CDiaSetupPort::LoadLine(const DCommPort& port)
{
    // An unsupported port or baud rate keeps the text the member already has, whereas the three
    // radio indexes below are always replaced.
    if (port.m_Port.IsSupportedByTerminal())
        m_portText = port.m_Port.GetText();
    if (port.m_Baudrate.IsSupportedByTerminal())
        m_baudText = port.m_Baudrate.GetText();
    m_parity = ParityValueToIndex(port.m_Parity.GetValue());
    m_dataBits = SetupPortRadioIndex(port.m_DataBits.GetValue(), 7);
    m_stopBits = SetupPortRadioIndex(port.m_StopBits.GetValue(), 1);
}

// Loads the project's values into the exchange members; the project itself is not changed.
// Stations are plain numbers for the controller and printer ports, but a list text for the network
// port.
void CDiaSetupPort::PreInitDialog()
{
    CDiaGeneral::PreInitDialog();
    if (!m_port)
        return;
    if (m_variant == kController) {
        if (m_plc->m_Station.IsSupportedByTerminal())
            m_station = SetupPortNumber(m_plc->m_Station.GetValue());
        if (m_plc->m_ThisNode.IsSupportedByTerminal())
            m_thisNode = SetupPortNumber(m_plc->m_ThisNode.GetValue());
        if (m_plc->m_UseAJ71.IsSupportedByTerminal())
            m_useC24 = m_plc->m_UseAJ71.GetValue() ? 1 : 0;
    } else if (m_variant == kNetwork) {
        if (m_net->m_Station.IsSupportedByTerminal())
            m_stationText = m_net->m_Station.GetText();
    } else if (m_ptn->m_Station.IsSupportedByTerminal()) {
        m_station = SetupPortNumber(m_ptn->m_Station.GetValue());
    }
    LoadLine(*m_port);
}

// Runs after the members are loaded. It fills the lists, then disables fields the terminal does
// not support and hides those the variant does not use.
void CDiaSetupPort::InitControls()
{
    CDiaGeneral::InitControls();
    if (CWnd* station = GetDlgItem(IDC_STATION))
        station->SendMessage(EM_LIMITTEXT, kSetupPortStationLength);
    if (!m_port)
        return;
    // The caption depends on the variant because all three share one dialog template.
    SetWindowText(kSetupPortCaption[m_variant]);
    auto* port = static_cast<CComboBox*>(GetDlgItem(IDC_PORT));
    if (EditsPort()) {
        port->ResetContent();
        // A false result means the stored port is not among the offered ones, so a starting entry
        // is chosen. Only the controller variant consults the driver; the others pass 0 and start
        // on the first entry.
        if (!FillAndSelectEnumCombo(port, m_port->m_Port))
            SetupPortStartOnOffered(port, m_variant == kController ? SetupPortDriverKind() : 0);
    } else {
        SetupPortEnable(this, {IDC_PORT, IDC_PORT_LABEL}, false);
    }
    switch (m_variant) {
    case kController: {
        const bool thisNode = m_plc->m_ThisNode.IsSupportedByTerminal() != 0;
        const bool station = m_plc->m_Station.IsSupportedByTerminal() != 0;
        SetupPortEnable(this, {IDC_THIS_NODE, IDC_THIS_NODE_LABEL}, thisNode);
        SetupPortEnable(this, {IDC_STATION, IDC_STATION_LABEL}, station);
        // When the terminal also has a field for its own node, the station number is the other
        // side's node, and the label says so.
        if (thisNode)
            SetDlgItemText(IDC_STATION_LABEL, "Remote node:");
        SetupPortEnable(this, {IDC_USE_C24}, m_plc->m_UseAJ71.IsSupportedByTerminal() != 0);
        // The station edit and the station combo are alternatives: the network variant shows the
        // combo, the other two the edit field.
        SetupPortShow(this, {IDC_STATION_COMBO}, false);
        SetupPortShow(this, {IDC_STATION, IDC_USE_C24, IDC_STATION_LABEL}, true);
        break;
    }
    case kNetwork: {
        // A network port whose connector is not edited here offers no 7
        // data bits.
        if (!EditsPort())
            SetupPortEnable(this, {IDC_DATABITS_7}, false);
        const bool station = m_net->m_Station.IsSupportedByTerminal() != 0;
        SetupPortEnable(this, {IDC_STATION_COMBO, IDC_STATION_LABEL}, station);
        // An unsupported station leaves the combo disabled, so its list is not filled either.
        if (station) {
            auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_STATION_COMBO));
            combo->ResetContent();
            FillAndSelectEnumCombo(combo, m_net->m_Station);
        }
        SetupPortShow(this, {IDC_STATION, IDC_USE_C24, IDC_THIS_NODE, IDC_THIS_NODE_LABEL}, false);
        break;
    }
    // The printer variant, which has neither an own node nor the C24 box.
    default:
        SetupPortShow(this, {IDC_THIS_NODE, IDC_THIS_NODE_LABEL, IDC_STATION_COMBO, IDC_USE_C24}, false);
        SetupPortEnable(this, {IDC_STATION, IDC_STATION_LABEL}, m_ptn->m_Station.IsSupportedByTerminal() != 0);
        break;
    }
    auto* baud = static_cast<CComboBox*>(GetDlgItem(IDC_BAUD));
    if (m_port->m_Baudrate.IsSupportedByTerminal()) {
        baud->ResetContent();
        FillAndSelectEnumCombo(baud, m_port->m_Baudrate);
    } else {
        SetupPortEnable(this, {IDC_BAUD, IDC_BAUD_LABEL}, false);
    }
    if (!m_port->m_Parity.IsSupportedByTerminal())
        SetupPortEnable(this, {IDC_PARITY_FRAME, IDC_PARITY_NONE, IDC_PARITY_EVEN, IDC_PARITY_ODD}, false);
    if (!m_port->m_DataBits.IsSupportedByTerminal())
        SetupPortEnable(this, {IDC_DATABITS_FRAME, IDC_DATABITS_7, IDC_DATABITS_8}, false);
    if (!m_port->m_StopBits.IsSupportedByTerminal())
        SetupPortEnable(this, {IDC_STOPBITS_FRAME, IDC_STOPBITS_1, IDC_STOPBITS_2}, false);
}

// Click handler of the C24 box, registered in the constructor. It replaces the station and line
// settings on screen with the defaults for the new connection.
void CDiaSetupPort::OnUseC24()
{
    if (!m_plc)
        return;
    // Reads the controls first. Otherwise the closing UpdateData(FALSE) would put old member
    // values over what the user has typed, for example in the own node field, and m_useC24 would
    // miss the click.
    UpdateData(TRUE);
    // The terminal's defaults for the chosen connection go into the
    // controls only; the project's port changes on OK.
    DPLCPort defaults;
    // The temporary port starts as a copy of the project's port and takes the new box state before
    // the defaults are applied, since they depend on that state.
    defaults.CopyFrom(m_plc);
    defaults.m_UseAJ71.SetValue(m_useC24);
    defaults.ApplyDefaultsKeepingUseAJ71();
    if (defaults.m_Station.IsSupportedByTerminal())
        m_station = SetupPortNumber(defaults.m_Station.GetValue());
    // Read back from the temporary port, so the box shows the state the defaults were made for.
    if (defaults.m_UseAJ71.IsSupportedByTerminal())
        m_useC24 = defaults.m_UseAJ71.GetValue() ? 1 : 0;
    LoadLine(defaults);
    UpdateData(FALSE);
    // After a click the box decides whether the station can be edited; until then InitControls has
    // gone by terminal support.
    SetupPortEnable(this, {IDC_STATION, IDC_STATION_LABEL}, m_useC24 != 0);
}

// Returns 1 when the entries may be applied. It stops at the first entry that fails and puts the
// focus there, and it changes nothing in the project. Without a port object it returns 0, so Apply
// is not reached with nothing to write to.
int CDiaSetupPort::Validate()
{
    if (!CDiaGeneral::Validate() || !m_port)
        return 0;
    switch (m_variant) {
    case kController:
        // Unsupported fields are skipped, because their controls are disabled and the user could
        // not correct them.
        if (m_plc->m_Station.IsSupportedByTerminal() && !m_plc->m_Station.IsValidText(m_station))
            return SetupPortFail(this, IDC_STATION);
        if (m_plc->m_UseAJ71.IsSupportedByTerminal() && !m_plc->m_UseAJ71.IsValidValue(m_useC24))
            return SetupPortFail(this, IDC_USE_C24);
        break;
    case kNetwork:
        if (m_net->m_Station.IsSupportedByTerminal() && !m_net->m_Station.IsValidText(m_stationText))
            return SetupPortFail(this, IDC_STATION_COMBO);
        break;
    default:
        if (m_ptn->m_Station.IsSupportedByTerminal() && !m_ptn->m_Station.IsValidText(m_station))
            return SetupPortFail(this, IDC_STATION);
        break;
    }
    if (EditsPort() && !m_port->m_Port.IsValidText(m_portText))
        return SetupPortFail(this, IDC_PORT);
    if (m_port->m_Baudrate.IsSupportedByTerminal() && !m_port->m_Baudrate.IsValidText(m_baudText))
        return SetupPortFail(this, IDC_BAUD);
    // ParityIndexToValue gives 0 when no button is selected, so the test for 0 below rejects a
    // missing choice before IsAllowed is asked.
    const int parity = ParityIndexToValue(m_parity);
    if (m_port->m_Parity.IsSupportedByTerminal() && (parity == 0 || !m_port->m_Parity.IsAllowed(parity)))
        return SetupPortFail(this, IDC_PARITY_FRAME);
    // The index is turned back into the number of bits and checked as text: index 1 becomes "8". A
    // missing selection (-1) is refused first, as it would otherwise be checked as "6".
    if (m_port->m_DataBits.IsSupportedByTerminal() &&
        (m_dataBits < 0 || !m_port->m_DataBits.IsValidText(FormatString("%d", m_dataBits + 7))))
        return SetupPortFail(this, IDC_DATABITS_FRAME);
    if (m_stopBits < -1 || m_stopBits > 1)
        return SetupPortFail(this, IDC_STOPBITS_FRAME);
    return 1;
}

// Writes the members into the project's port objects and relies on Validate having accepted them.
// Unsupported fields keep their stored values.
void CDiaSetupPort::Apply()
{
    CDiaGeneral::Apply();
    if (!m_port)
        return;
    switch (m_variant) {
    case kController:
        if (m_plc->m_Station.IsSupportedByTerminal())
            m_plc->m_Station.FromString(m_station);
        // Validate does not look at the own node, so its text is tested here; a text that fails
        // leaves the stored node unchanged.
        if (m_plc->m_ThisNode.IsSupportedByTerminal() && m_plc->m_ThisNode.IsValidText(m_thisNode))
            m_plc->m_ThisNode.FromString(m_thisNode);
        if (m_plc->m_UseAJ71.IsSupportedByTerminal())
            m_plc->m_UseAJ71.SetValue(m_useC24);
        if (EditsPort()) {
            // The new port must be stored before the comparison below, which looks for a clash
            // with it. If the controller moves to RS-232 while the printer port is there, the
            // printer port goes to RS-422, and the other way round. For other ports the printer
            // port stays where it is.
            m_plc->m_Port.FromString(m_portText);
            // The printer/transparent/no-protocol port goes to the other
            // built-in port.
            if (m_ptn && m_ptn->m_Port.GetValue() == m_plc->m_Port.GetValue()) {
                if (m_plc->m_Port.GetValue() == DCommPort::PortRS232)
                    m_ptn->m_Port.SetValue(DCommPort::PortRS422);
                else if (m_plc->m_Port.GetValue() == DCommPort::PortRS422)
                    m_ptn->m_Port.SetValue(DCommPort::PortRS232);
            }
        }
        break;
    case kNetwork:
        if (m_net->m_Station.IsSupportedByTerminal())
            m_net->m_Station.FromString(m_stationText);
        if (EditsPort())
            m_net->m_Port.FromString(m_portText);
        break;
    default:
        if (m_ptn->m_Station.IsSupportedByTerminal())
            m_ptn->m_Station.FromString(m_station);
        if (EditsPort())
            m_ptn->m_Port.FromString(m_portText);
        break;
    }
    if (m_port->m_Baudrate.IsSupportedByTerminal())
        m_port->m_Baudrate.FromString(m_baudText);
    if (m_port->m_Parity.IsSupportedByTerminal())
        m_port->m_Parity.SetValue(ParityIndexToValue(m_parity));
    // Reverses the index mapping of LoadLine: index 0 is stored as 7 and index 1 as 8.
    if (m_port->m_DataBits.IsSupportedByTerminal())
        m_port->m_DataBits.SetValue(unsigned(m_dataBits + 7));
    if (m_port->m_StopBits.IsSupportedByTerminal())
        m_port->m_StopBits.SetValue(unsigned(m_stopBits + 1));
}

// ---- Online Settings

CDiaSetupOnline::CDiaSetupOnline(CWnd* parent) : CDiaGeneral(IDD, parent), m_online(GetSetupOnline()) {}

// Describes the dialog's single setting: which field of the online setup belongs to which member
// and control. The index picks the row, and FillBinding's result goes back to the caller.
int CDiaSetupOnline::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<CDiaSetupOnline, DSetupOnline>;
    static constexpr Row rows[] = {
        {field<&DSetupOnline::m_OnlineTimeCh>, longMember<&CDiaSetupOnline::m_timeChannels>, IDC_TIME_CHANNELS}};
    return FillBinding(rows, index, *this, m_online, binding, this);
}

void CDiaSetupOnline::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, IDC_TIME_CHANNELS, m_timeChannels); }

// ---- Terminal Options

CDiaSetupTerminal::CDiaSetupTerminal(CWnd* parent) : CDiaGeneral(IDD, parent), m_ui(GetSetupUI()) {}

namespace {

// The trend and delimiter radios count from 0 while their stored values count from 1. Index 2, the
// comma button, is stored as 3 and comes back as 2; a stored 0 gives -1, no selection.
int SetupTerminalIndexToValue(unsigned index) { return int(index) + 1; }
int SetupTerminalValueToIndex(unsigned value) { return int(value) - 1; }

} // namespace

// One row per setting, each tying a DSetupUI field to a dialog member and a main control. A new
// setting needs a row here as well as a line in DoDataExchange.
int CDiaSetupTerminal::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Self = CDiaSetupTerminal;
    using Row = BindingRow<Self, DSetupUI>;
    // The items() lists name further controls that belong to a row, such as its label or radio
    // buttons. The maps() pair converts between radio index and stored value and has to be given
    // in that order.
    static constexpr Row rows[] = {
        Row{field<&DSetupUI::m_ScreenSaveTime>, ushortMember<&Self::m_screenSave>, IDC_SCREEN_SAVE}.items(
            {IDC_SCREEN_SAVE_LABEL}),
        {field<&DSetupUI::m_Beep>, longMember<&Self::m_beep>, IDC_BEEP},
        {field<&DSetupUI::m_Repeat>, longMember<&Self::m_repeat>, IDC_REPEAT},
        {field<&DSetupUI::m_WindowColor>, member<&Self::m_windowColor>, IDC_WINDOW_COLOR},
        {field<&DSetupUI::m_FgColor>, member<&Self::m_fgColor>, IDC_FG_COLOR},
        {field<&DSetupUI::m_BgColor>, member<&Self::m_bgColor>, IDC_BG_COLOR},
        Row{field<&DSetupUI::m_KeyDelayTime>, ushortMember<&Self::m_keyDelay>, IDC_KEY_DELAY}.items(
            {IDC_KEY_DELAY_LABEL}),
        Row{field<&DSetupUI::m_TrendStorage>, longMember<&Self::m_trend>, IDC_TREND_FRAME}
            .maps(SetupTerminalIndexToValue, SetupTerminalValueToIndex)
            .items({IDC_TREND_CHANGED, IDC_TREND_ALL}),
        Row{field<&DSetupUI::m_Delimiter>, longMember<&Self::m_delimiter>, IDC_DELIMITER_FRAME}
            .maps(SetupTerminalIndexToValue, SetupTerminalValueToIndex)
            .items({IDC_DELIMITER_TAB, IDC_DELIMITER_SEMICOLON, IDC_DELIMITER_COMMA}),
    };
    return FillBinding(rows, index, *this, m_ui, binding, this);
}

// Ties the three colour button objects to their controls ahead of the base class step, because
// DoDataExchange works through these objects rather than through control ids.
void CDiaSetupTerminal::PreInitDialog()
{
    m_windowButton.SubclassDlgItem(IDC_WINDOW_COLOR, this);
    m_fgButton.SubclassDlgItem(IDC_FG_COLOR, this);
    m_bgButton.SubclassDlgItem(IDC_BG_COLOR, this);
    CDiaGeneral::PreInitDialog();
}

void CDiaSetupTerminal::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_SCREEN_SAVE, m_screenSave);
    DDX_Check(dx, IDC_BEEP, m_beep);
    DDX_Check(dx, IDC_REPEAT, m_repeat);
    DDX_Text(dx, IDC_KEY_DELAY, m_keyDelay);
    DDX_Radio(dx, IDC_TREND_CHANGED, m_trend);
    DDX_Radio(dx, IDC_DELIMITER_TAB, m_delimiter);
    struct Pair {
        CColorSelectButton* button;
        DFColor* member;
    };
    // Colours have no DDX call here, so the direction is tested by hand: saving reads each button
    // into its member, loading sets each button from it.
    for (Pair p : {Pair{&m_windowButton, &m_windowColor}, Pair{&m_fgButton, &m_fgColor}, Pair{&m_bgButton, &m_bgColor}})
        if (dx->m_bSaveAndValidate)
            p.member->SetValue(p.button->GetColor().GetValue());
        else
            p.button->SetColor(*p.member);
}

void CDiaSetupTerminal::InitControls()
{
    CDiaGeneral::InitControls();
    // Both fields hold plain numbers, so the filter lets only the digits 0 to 9 be typed; a minus
    // sign or a decimal point is refused.
    for (int id : {IDC_SCREEN_SAVE, IDC_KEY_DELAY})
        if (CWnd* edit = GetDlgItem(id))
            SubclassEditProc(edit, SetupPortIsDigit, false);
    Terminal* terminal = GetTerminal();
    // Key delay and key repeat cannot be edited on a touch screen terminal. Without a terminal
    // object the controls stay enabled.
    if (terminal && terminal->HasTouchScreen())
        SetupPortEnable(this, {IDC_KEY_DELAY, IDC_KEY_DELAY_LABEL, IDC_REPEAT}, false);
}

// ---- launchers

namespace {

// Builds the dialog on the stack and runs it modally. The setup is tested first because the dialog
// constructors take their pointers from it. Cancel and a missing setup both give false.
template <class Dialog, class... Args>
bool SetupPortRun(Args... args)
{
    if (!SetupPortSetup())
        return false;
    Dialog dialog(args...);
    return dialog.DoModal() == IDOK;
}

} // namespace

bool RunControllerPortDialog() { return SetupPortRun<CDiaSetupPort>(int(CDiaSetupPort::kController)); }
bool RunPrinterPortDialog() { return SetupPortRun<CDiaSetupPort>(int(CDiaSetupPort::kPrinter)); }

bool RunNetworkPortDialog()
{
    Terminal* terminal = GetTerminal();
    // The terminal pointer is tested first, since the two questions after it are put to that
    // object.
    if (!terminal || !terminal->GetNetPortEncoder() || terminal->SupportsDriverDownload())
        return false;
    // No card type is passed, so it counts as 0 and EditsPort goes by the terminal's support
    // alone.
    return SetupPortRun<CDiaSetupPort>(int(CDiaSetupPort::kNetwork));
}

bool RunOnlineSettingsDialog() { return SetupPortRun<CDiaSetupOnline>(); }
bool RunTerminalOptionsDialog() { return SetupPortRun<CDiaSetupTerminal>(); }
