/*
 * Carries the serial, modem and TCP/IP transfer settings of one DZPPort through a dialog.
 * PreInitDialog turns the port's values into text and radio members, InitControls fills the port
 * and rate lists and drops choices the terminal lacks, Validate checks the members and Apply
 * writes them back. FindPorts pairs COM names with the machine's devices in m_ports, which Apply
 * reads again to store a new pairing. UpdateEnabling works from the controls themselves, not the
 * members, and runs after a change of protocol or manual speed. The manual-speed flag lives in a
 * file-level variable, outside the port.
 */
#include "ui/setup/CDiaComParam.h"

#include "docmodel/ErrorRecord.h"
#include "platform/base/SerialPort.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DZPPort.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CDiaComParam, CDiaGeneral)

namespace {

int g_manualSpeed = 0;

// Candidates for the rate list; InitControls leaves out those the port's IsInRange refuses.
constexpr unsigned long kBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600};

// A rate typed as digits only; 0 for anything else.
unsigned long ParseRate(const CString& text)
{
    const char* s = text.c_str();
    if (!*s)
        return 0;
    // One foreign character rejects the whole text: "9600 " gives 0, where strtoul alone would
    // stop at the blank and return 9600.
    for (const char* p = s; *p; ++p)
        if (*p < '0' || *p > '9')
            return 0;
    return std::strtoul(s, nullptr, 10);
}

// The value of a port text ("COM3", or "COM3 (/dev/ttyUSB0)" as the list
// shows a port with its device, gives 3); 0 when it names no port.
int PortValue(const CString& text)
{
    for (int value = 1; value <= 9; ++value) {
        const CString name = FormatString("COM%d", value);
        // The blank and bracket must follow the digit directly, so "COM12" is not taken for COM1.
        if (text == name || (text.Left(name.GetLength() + 2) == name + " (" && text.Right(1) == ")"))
            return value;
    }
    return 0;
}

// Key under which the device path of a port name is looked up and stored, in lower case unlike the
// text shown: 3 gives "com3".
CString PortDeviceSetting(int value) { return FormatString("com%d", value); }

} // namespace

int IsTransferSpeedSetManually() { return g_manualSpeed; }

void SetTransferSpeedSetManually(int on) { g_manualSpeed = on ? 1 : 0; }

// Dereferences GetMain(), so the main object must exist by now; RunCommParametersDialog tests that
// first.
CDiaComParam::CDiaComParam(CWnd* parent) : CDiaComParam(GetMain()->GetTransferPort(), parent) {}

// Keeps a pointer to the port, which therefore has to outlive the dialog.
CDiaComParam::CDiaComParam(DZPPort& port, CWnd* parent) : CDiaGeneral(IDD, parent), m_port(&port)
{
    CWnd::OnCommand(IDC_MANUAL_SPEED, [this] { OnManualSpeed(); });
    CWnd::OnCommand(IDC_USE_TCPIP, [this] { UpdateEnabling(); });
    CWnd::OnCommand(IDC_USE_SERIAL, [this] { UpdateEnabling(); });
    // Modem has its own handler because it may also have to raise the rate; the other two
    // protocols just refresh the controls.
    CWnd::OnCommand(IDC_USE_MODEM, [this] { OnModem(); });
}

// Can be null, so each caller tests it and treats a missing terminal as one without the optional
// features.
Terminal* CDiaComParam::Model() const { return GetTerminal(); }

void CDiaComParam::DoDataExchange(CDataExchange* dx)
{
    DDX_CBString(dx, IDC_PORT, m_portText);
    DDX_CBString(dx, IDC_BAUD, m_baudText);
    DDX_Text(dx, IDC_TIMEOUT, m_timeout);
    DDX_Text(dx, IDC_RETRIES, m_retries);
    DDX_Radio(dx, IDC_PARITY_NONE, m_parity);
    DDX_Radio(dx, IDC_DATABITS_8, m_dataBits);
    DDX_Radio(dx, IDC_STOPBITS_1, m_stopBits);
    DDX_Check(dx, IDC_MANUAL_SPEED, m_manual);
    // The radio value is the button's position in its group, so kTcp, kSerial and kModem must keep
    // the order of the buttons.
    DDX_Radio(dx, IDC_USE_TCPIP, m_protocol);
}

void CDiaComParam::PreInitDialog()
{
    CDiaGeneral::PreInitDialog();
    DZPPort& port = *m_port;
    // A rate the terminal does not take is corrected in the settings
    // themselves, also when the dialog is then cancelled.
    port.m_Baudrate.MakeValid();
    m_portText = FormatString("COM%d", port.m_ZPPort.GetValue());
    m_baudText = FormatString("%lu", port.m_Baudrate.GetValue());
    m_timeout = unsigned(port.m_Timeout.GetValue());
    m_retries = unsigned(port.m_Retries.GetValue());
    switch (port.m_Parity.GetValue()) {
    case DFParity::None:
        m_parity = 0;
        break;
    case DFParity::Odd:
        m_parity = 2;
        break;
    case DFParity::Even:
        m_parity = 1;
        break;
    default:
        // -1 stands for no button, so a parity the dialog cannot show is not passed off as one of
        // the three.
        m_parity = -1;
        break;
    }
    // Only 8 has a button. Any other length becomes -1, which Apply turns into 7.
    m_dataBits = port.m_DataBits.GetValue() == 8 ? 0 : -1;
    const int stop = port.m_StopBits.GetValue();
    m_stopBits = stop == 1 ? 0 : stop == 2 ? 1 : -1;
    m_manual = g_manualSpeed;
    Terminal* model = Model();
    const int minimum = model ? model->GetDefaultBaudRate() : 2400;
    // A modem needs at least the terminal's default rate. With 1200 stored and a default of 9600
    // the dialog opens on "9600"; unlike MakeValid above, this changes just the text, and the port
    // follows in Apply.
    if (model && model->SupportsModemTransfer() && port.GetProtocol() == DZPPort::ProtocolModem &&
        port.m_Baudrate.GetValue() < static_cast<unsigned long>(minimum))
        m_baudText = FormatString("%d", minimum);
    switch (port.GetProtocol()) {
    case DZPPort::ProtocolTCPIP:
        m_protocol = kTcp;
        break;
    case DZPPort::ProtocolModem:
        m_protocol = kModem;
        break;
    default:
        m_protocol = kSerial;
        break;
    }
}

void CDiaComParam::InitControls()
{
    CDiaGeneral::InitControls();
    DZPPort& port = *m_port;
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PORT))) {
        // Has to run before the list is filled, since list and m_ports are walked with the same
        // index.
        FindPorts();
        combo->ResetContent();
        const int stored = PortValue(m_portText);
        int selected = 0;
        for (size_t i = 0; i < m_ports.size(); ++i) {
            combo->AddString(PortText(m_ports[i]).c_str());
            if (m_ports[i].value == stored)
                selected = int(i);
        }
        // The stored port, or the first one when its device is gone.
        if (!m_ports.empty()) {
            combo->SetCurSel(selected);
            // The member gets the same text as the list, device included, so that PortValue and
            // Apply work on the port really shown.
            m_portText = PortText(m_ports[size_t(selected)]);
        }
    }
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_BAUD))) {
        combo->ResetContent();
        for (unsigned long rate : kBaudRates)
            if (port.m_Baudrate.IsInRange(rate))
                combo->AddString(FormatString("%lu", rate).c_str());
        combo->SelectString(-1, m_baudText.c_str());
    }
    Terminal* model = Model();
    // Unchecks the box but leaves g_manualSpeed alone; Apply skips it too for such a terminal, so
    // the choice survives for one that can switch speed.
    if (!model || !model->SupportsSpeedSwitch()) {
        CheckDlgButton(IDC_MANUAL_SPEED, 0);
        GetDlgItem(IDC_MANUAL_SPEED)->EnableWindow(FALSE);
    }
    if (!model || !model->SupportsModemTransfer()) {
        // A stored modem protocol falls back to serial here, before UpdateEnabling derives the
        // state of the other controls from it.
        if (ProtocolChoice() == kModem)
            SelectProtocol(kSerial);
        GetDlgItem(IDC_USE_MODEM)->EnableWindow(FALSE);
    }
    UpdateEnabling();
}

int CDiaComParam::ProtocolChoice() const
{
    if (IsDlgButtonChecked(IDC_USE_TCPIP))
        return kTcp;
    if (IsDlgButtonChecked(IDC_USE_MODEM))
        return kModem;
    // Serial is also the answer when no button is checked.
    return kSerial;
}

void CDiaComParam::SelectProtocol(int choice)
{
    // Sets all three buttons, because CheckDlgButton changes one button and does not clear its
    // neighbours.
    CheckDlgButton(IDC_USE_TCPIP, choice == kTcp);
    CheckDlgButton(IDC_USE_SERIAL, choice == kSerial);
    CheckDlgButton(IDC_USE_MODEM, choice == kModem);
}

void CDiaComParam::FindPorts()
{
    // Each port name reaches the device its setting names ("COM1" is
    // /dev/ttyS0 unless set otherwise). The machine's devices that no name
    // reaches yet take the free names; without any device every name is
    // offered.
    const DZPPort& port = *m_port;
    m_ports.clear();
    const std::vector<CString> devices = ListSerialDevices();
    std::vector<bool> reached(devices.size(), false);
    for (int value = 1; value <= 9; ++value) {
        if (!port.m_ZPPort.IsAllowed(value))
            continue;
        // First pass: names whose configured path matches a device present. With /dev/ttyS0 and
        // /dev/ttyUSB0 found and COM1 set to /dev/ttyS0, this adds COM1 and leaves the second
        // device over.
        const CString path = SerialDevicePath(PortDeviceSetting(value).c_str());
        for (size_t i = 0; i < devices.size(); ++i)
            if (!reached[i] && devices[i] == path) {
                reached[i] = true;
                m_ports.push_back({value, path});
                break;
            }
    }
    int next = 1;
    for (size_t i = 0; i < devices.size(); ++i) {
        if (reached[i])
            continue;
        auto taken = [this](int value) {
            return std::any_of(m_ports.begin(), m_ports.end(), [value](const Port& p) { return p.value == value; });
        };
        // Second pass: each device left over takes the lowest allowed name not in m_ports. In the
        // example COM1 is taken, so /dev/ttyUSB0 becomes COM2 if the port allows 2. A name whose
        // configured device is absent counts as free.
        while (next <= 9 && (!port.m_ZPPort.IsAllowed(next) || taken(next)))
            ++next;
        // Names have run out; the remaining devices are not offered.
        if (next > 9)
            break;
        m_ports.push_back({next++, devices[i]});
    }
    // The second pass can fill gaps below names already added, so the list is put back in number
    // order.
    std::sort(m_ports.begin(), m_ports.end(), [](const Port& a, const Port& b) { return a.value < b.value; });
    if (m_ports.empty())
        for (int value = 1; value <= 9; ++value)
            if (port.m_ZPPort.IsAllowed(value))
                m_ports.push_back({value, CString()});
}

CString CDiaComParam::PortText(const Port& port)
{
    // PortValue reads this form back; change the two together.
    const CString name = FormatString("COM%d", port.value);
    return port.device.IsEmpty() ? name : name + " (" + port.device + ")";
}

void CDiaComParam::UpdateEnabling()
{
    Terminal* model = Model();
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on);
    };
    // Without a net connection encoder TCP/IP cannot be chosen. The fallback to serial comes
    // before the protocol is read below, so the rest sees the corrected choice.
    if (!model || !model->GetSetupNetConnectionEncoder()) {
        if (ProtocolChoice() == kTcp)
            SelectProtocol(kSerial);
        enable(IDC_USE_TCPIP, false);
    }
    const int protocol = ProtocolChoice();
    // Must precede the reading of the box below: a modem then counts as not manual and gets the
    // fixed line settings.
    if (protocol == kModem)
        CheckDlgButton(IDC_MANUAL_SPEED, 0);
    const bool manual = IsDlgButtonChecked(IDC_MANUAL_SPEED) != 0;
    // Without manual speed the line is put back to no parity and one stop bit, also when the
    // stored settings differ.
    if (!manual) {
        CheckDlgButton(IDC_PARITY_NONE, 1);
        CheckDlgButton(IDC_PARITY_EVEN, 0);
        CheckDlgButton(IDC_PARITY_ODD, 0);
        CheckDlgButton(IDC_STOPBITS_1, 1);
        CheckDlgButton(IDC_STOPBITS_2, 0);
    }
    enable(IDC_MANUAL_SPEED, protocol == kSerial && model && model->SupportsSpeedSwitch());
    // Both serial and modem run over a port; with TCP/IP only the time-out stays editable.
    const bool line = protocol != kTcp;
    for (int id :
         {IDC_PORT, IDC_PORT_LABEL, IDC_BAUD, IDC_BAUD_LABEL, IDC_RETRIES, IDC_RETRIES_LABEL, IDC_PARITY_FRAME,
          IDC_DATABITS_FRAME, IDC_STOPBITS_FRAME, IDC_PARITY_NONE, IDC_DATABITS_8, IDC_STOPBITS_1, IDC_PROTOCOL_GROUP})
        enable(id, line);
    // These depart from the fixed line settings, so they need manual speed as well as a port.
    for (int id : {IDC_PARITY_EVEN, IDC_PARITY_ODD, IDC_STOPBITS_2})
        enable(id, manual && line);
    enable(IDC_TIMEOUT, true);
    enable(IDC_TIMEOUT_LABEL, true);
}

void CDiaComParam::OnManualSpeed()
{
    UpdateData(TRUE);
    UpdateEnabling();
}

void CDiaComParam::OnModem()
{
    UpdateEnabling();
    // Brings a typed rate into m_baudText before it is compared; UpdateEnabling has already
    // settled the buttons.
    UpdateData(TRUE);
    Terminal* model = Model();
    if (!model || !model->SupportsModemTransfer())
        return;
    const unsigned long minimum = static_cast<unsigned long>(model->GetDefaultBaudRate());
    // ParseRate gives 0 for text that is no number, so such text is replaced by the minimum too.
    if (ParseRate(m_baudText) < minimum) {
        m_baudText = FormatString("%lu", minimum);
        // The terminal's default rate may be missing from the list; then it is written into the
        // combo as text.
        if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_BAUD)))
            if (combo->SelectString(-1, m_baudText.c_str()) < 0)
                combo->SetWindowText(m_baudText.c_str());
    }
}

int CDiaComParam::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    DZPPort& port = *m_port;
    const unsigned long rate = ParseRate(m_baudText);
    if (!port.m_Baudrate.IsValidText(m_baudText.c_str())) {
        GetDlgItem(IDC_BAUD)->SetFocus();
        return 0;
    }
    const int portValue = PortValue(m_portText);
    // The name is rebuilt from its number, because the shown text may carry the device in
    // brackets.
    if (!portValue || !port.m_ZPPort.IsValidText(FormatString("COM%d", portValue).c_str())) {
        GetDlgItem(IDC_PORT)->SetFocus();
        return 0;
    }
    Terminal* model = Model();
    // Checked again here because the rate can be lowered after the modem button was pressed.
    if (m_protocol == kModem && model && rate < static_cast<unsigned long>(model->GetDefaultBaudRate())) {
        SetErrorCode(kErrBaudRateTooLow);
        GetDlgItem(IDC_BAUD)->SetFocus();
        return 0;
    }
    return 1;
}

void CDiaComParam::Apply()
{
    CDiaGeneral::Apply();
    DZPPort& port = *m_port;
    // Relies on Validate having accepted the text, as ParseRate would store 0 for a bad one.
    port.m_Baudrate.SetValue(ParseRate(m_baudText));
    port.m_Timeout.SetValue(int(m_timeout));
    port.m_Retries.SetValue(int(m_retries));
    const int portValue = PortValue(m_portText);
    port.m_ZPPort.SetValue(portValue);
    // A device that took a free port name keeps it.
    for (const Port& p : m_ports)
        if (p.value == portValue && !p.device.IsEmpty() &&
            SerialDevicePath(PortDeviceSetting(portValue).c_str()) != p.device)
            SetSerialDevicePath(PortDeviceSetting(portValue).c_str(), p.device.c_str());
    // A choice of -1 is stored as 0, here and for the stop bits.
    port.m_Parity.SetValue(m_parity == 0   ? DFParity::None
                           : m_parity == 1 ? DFParity::Even
                           : m_parity == 2 ? DFParity::Odd
                                           : 0);
    port.m_DataBits.SetValue(m_dataBits == 0 ? 8 : 7);
    port.m_StopBits.SetValue(m_stopBits == 0 ? 1 : m_stopBits == 1 ? 2 : 0);
    Terminal* model = Model();
    // The flag is shared by the whole program run, so a terminal without speed switching must not
    // reset it.
    if (model && model->SupportsSpeedSwitch())
        g_manualSpeed = m_manual ? 1 : 0;
    port.SetProtocol(m_protocol == kTcp     ? DZPPort::ProtocolTCPIP
                     : m_protocol == kModem ? DZPPort::ProtocolModem
                                            : DZPPort::ProtocolSerial);
}

bool RunCommParametersDialog()
{
    if (!GetMain())
        return false;
    CDiaComParam dialog;
    return dialog.DoModal() == IDOK;
}
