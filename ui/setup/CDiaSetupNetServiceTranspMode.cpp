/*
 * Runs the dialogs for transparent mode: a full one with controller, mode, time-out, port and
 * protocol, and a small one that sets a station number. RunTransparentModeDialog picks between
 * them from the port selection and the terminal. The full dialog works on copies of the service
 * and the configuration; Validate stores the controls into them and verifies the service's copy,
 * and Apply writes both back. The station dialog has no copy and writes to the port's setting in
 * OnOK. In the full dialog updateControls keeps the radios in line with the terminal, the ports in
 * use and the chosen controller's driver.
 */
#include "ui/setup/CDiaSetupNetServiceTranspMode.h"

#include "docmodel/ErrorRecord.h"
#include "drivers/PLCDriver.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/DCommPort.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "ui/framework/BindingTable.h"
#include "ui/framework/CharFilters.h"

#include <cstdlib>
#include <initializer_list>

IMPLEMENT_DYNAMIC(CDiaSetupNetServiceTranspMode, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaTranspMode, CDialog)

namespace {

// Null without a project, so callers test the result before asking for a member.
DSetup* TranspModeSetup()
{
    DProject* project = GetProject();
    return project ? project->GetSetup() : nullptr;
}

DPortSel* TranspModeSelection()
{
    DSetup* setup = TranspModeSetup();
    return setup ? setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr;
}

// Also false when there is no terminal, which spares callers that test.
bool TranspModeAsService()
{
    Terminal* terminal = GetTerminal();
    return terminal && terminal->Is600Generation();
}

// Two radios of a choice: index 1 is value 2, anything else value 1.
int TranspModeIndexToValue(unsigned index) { return index == 1 ? 2 : 1; }
// Stricter than the way back: 1 gives index 0, 2 gives index 1, and other values such as 0 give
// -1, which selects neither radio. If -1 is passed to TranspModeIndexToValue it is not 1, so it
// becomes value 1.
int TranspModeValueToIndex(unsigned value) { return value == 1 ? 0 : value == 2 ? 1 : -1; }

int TranspModeIsDigit(unsigned char c) { return c >= '0' && c <= '9' ? 1 : 0; }

// Ids that the template lacks are skipped, so a list may name controls that are not there.
void TranspModeEnable(CWnd* dialog, std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (CWnd* control = dialog->GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

void TranspModeCheck(CDialog* dialog, int id, bool on) { dialog->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }

} // namespace

// ---- Setup Transparent Mode

CDiaSetupNetServiceTranspMode::CDiaSetupNetServiceTranspMode(DSetupNetServiceTranspMode* service,
                                                             DSetupTranspCfg* config, int ipMode, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_service(service), m_config(config), m_ipMode(ipMode)
{
    // A null service leaves m_serviceCopy null, and that is what the exchange, Validate and Apply
    // test to leave the service out. The configuration's copy exists either way; it just keeps its
    // initial values when there is no configuration.
    if (service) {
        m_serviceCopy = std::make_unique<DSetupNetServiceTranspMode>();
        m_serviceCopy->CopyFrom(service);
    }
    if (config)
        m_configCopy.CopyFrom(config);
    // Taken once, when the dialog is built. It decides whether the user picks the controller or
    // whether it follows from the port selection.
    DPortSel* selection = TranspModeSelection();
    m_ethernet = selection && selection->IsTranspModeOnEthernet();
    for (UINT id : {IDC_CONTROLLER1, IDC_CONTROLLER2})
        CCmdTarget::OnCommand(id, [this] { onController(); });
}

// The rows point at the copies, not at the originals, so storing the bindings changes nothing in
// the project. A radio group is bound by its first button and stored as index plus 1: choosing
// IDC_TCP gives index 1 and therefore protocol 2.
int CDiaSetupNetServiceTranspMode::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Self = CDiaSetupNetServiceTranspMode;
    using Row = BindingRow<Self>;
    // The service's port and protocol only while the dialog has the service.
    static constexpr Row rows[] = {
        Row{field<&Self::m_configCopy, &DSetupTranspCfg::m_Mode>, longMember<&Self::m_mode>, IDC_TRANSPARENT}
            .maps(TranspModeIndexToValue, TranspModeValueToIndex)
            .items({IDC_PASSTHROUGH}),
        Row{field<&Self::m_configCopy, &DSetupTranspCfg::m_Controller>, longMember<&Self::m_controller>,
            IDC_CONTROLLER1}
            .maps(TranspModeIndexToValue, TranspModeValueToIndex)
            .items({IDC_CONTROLLER2}),
        {field<&Self::m_configCopy, &DSetupTranspCfg::m_TimeOut>, ulongMember<&Self::m_timeOut>, IDC_TIMEOUT},
        {field<&Self::m_serviceCopy, &DSetupNetServiceTranspMode::m_Port>, ulongMember<&Self::m_port>, IDC_PORT},
        Row{field<&Self::m_serviceCopy, &DSetupNetServiceTranspMode::m_Protocol>, longMember<&Self::m_protocol>,
            IDC_UDP}
            .maps(TranspModeIndexToValue, TranspModeValueToIndex)
            .items({IDC_TCP}),
    };
    return FillBinding(rows, index, *this, this, binding, this);
}

void CDiaSetupNetServiceTranspMode::DoDataExchange(CDataExchange* dx)
{
    DDX_Radio(dx, IDC_TRANSPARENT, m_mode);
    DDX_Radio(dx, IDC_CONTROLLER1, m_controller);
    DDX_Text(dx, IDC_TIMEOUT, m_timeOut);
    // A DDV check has to come right after the DDX call of its control, because a failure puts the
    // focus on the control exchanged last. A time-out of 0 is refused.
    DDV_MinMaxUInt(dx, m_timeOut, 1, 65535);
    if (m_serviceCopy) {
        DDX_Text(dx, IDC_PORT, m_port);
        DDX_Radio(dx, IDC_UDP, m_protocol);
    }
}

void CDiaSetupNetServiceTranspMode::InitControls()
{
    CDiaGeneral::InitControls();
    if (CWnd* port = GetDlgItem(IDC_PORT))
        SubclassEditProc(port, TranspModeIsDigit, false);
    updateControls();
    // Setting up the controls is not an edit by the user, so the dirty mark is cleared last.
    SetDirty(0);
}

// Picking a controller first proposes transparent mode; updateControls then falls back to
// passthrough if that controller's driver does not support it. The order matters, as the reverse
// would leave an unsupported mode checked.
void CDiaSetupNetServiceTranspMode::onController()
{
    TranspModeCheck(this, IDC_TRANSPARENT, true);
    TranspModeCheck(this, IDC_PASSTHROUGH, false);
    updateControls();
}

// Safe to call again after a change, since it derives the state anew from the project and the
// radios. The controller radios are settled first because the mode radios depend on which one is
// checked.
void CDiaSetupNetServiceTranspMode::updateControls()
{
    Terminal* terminal = GetTerminal();
    DProject* project = GetProject();
    DPortSel* selection = TranspModeSelection();
    const bool service = TranspModeAsService();
    // The controller on the other serial port, when transparent mode runs
    // on a serial port.
    if (!m_ethernet) {
        // A controller of 0, also used without a port selection, clears both radios. The choice
        // below is then 0, no driver is looked up and passthrough gets checked.
        const int controller = selection ? selection->GetTranspModeController() : 0;
        TranspModeCheck(this, IDC_CONTROLLER1, controller == 1);
        TranspModeCheck(this, IDC_CONTROLLER2, controller == 2);
    }
    TranspModeEnable(this, {IDC_CONTROLLER1}, m_ethernet && service);
    // Controller 2 can be picked only if the project has a second driver.
    TranspModeEnable(this, {IDC_CONTROLLER2}, m_ethernet && service && project && project->GetDriver(2));
    TranspModeEnable(this, {IDC_PORT, IDC_UDP, IDC_TCP}, m_ipMode != 0);
    // Read from the radios rather than from m_controller, because the member changes only during a
    // data exchange and would be out of date right after a click.
    const int chosen = IsDlgButtonChecked(IDC_CONTROLLER2) ? 2 : IsDlgButtonChecked(IDC_CONTROLLER1) ? 1 : 0;
    PLCDriver* driver = project && chosen ? project->GetDriver(chosen) : nullptr;
    const bool transparent = driver && driver->IsFunctionSupported(2);
    TranspModeEnable(this, {IDC_TRANSPARENT}, transparent);
    TranspModeEnable(this, {IDC_PASSTHROUGH, IDC_TIMEOUT}, service);
    // Works one way only: a driver that supports transparent mode enables the radio but does not
    // check it; onController does that.
    if (!transparent) {
        TranspModeCheck(this, IDC_PASSTHROUGH, true);
        TranspModeCheck(this, IDC_TRANSPARENT, false);
    }
    (void)terminal;
}

int CDiaSetupNetServiceTranspMode::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    // Verify looks at the copy, so the controls' values have to be stored into it first. Without a
    // service there is nothing more to verify.
    StoreBindings();
    if (!m_serviceCopy)
        return 1;
    if (m_serviceCopy->Verify(nullptr))
        return 1;
    DiaCtrlBinding bound;
    // The field that Verify refused is traced back to its control through the bindings. If it has
    // none, the focus stays where it is, and the result is 0 all the same.
    if (DDataField* offending = m_serviceCopy->GetOffendingField();
        offending && FindBindingByField(offending, bound) && bound.GetControl())
        bound.GetControl()->SetFocus();
    return 0;
}

// Writes each copy back as a whole and marks the target modified. Either target may be null and is
// then skipped.
void CDiaSetupNetServiceTranspMode::Apply()
{
    CDiaGeneral::Apply();
    if (m_service && m_serviceCopy) {
        m_service->CopyFrom(m_serviceCopy.get());
        m_service->SetModified(1);
    }
    if (m_config) {
        m_config->CopyFrom(&m_configCopy);
        m_config->SetModified(1);
    }
}

// ---- the station

CDiaTranspMode::CDiaTranspMode(CWnd* parent) : CDialog(IDD, parent) {}

namespace {

DPTNPort* TranspModePort()
{
    DSetup* setup = TranspModeSetup();
    return setup ? setup->GetMemberAs<DPTNPort>(DSetup::PRINTER_PORT) : nullptr;
}

} // namespace

BOOL CDiaTranspMode::OnInitDialog()
{
    // The station has to be loaded before the base call, which runs the first exchange and shows
    // m_station in the edit. Without a port the edit shows 0.
    if (DPTNPort* port = TranspModePort())
        m_station = unsigned(port->m_Station.GetValue());
    const BOOL result = CDialog::OnInitDialog();
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN)))
        spin->SetRange32(0, kLastStation);
    return result;
}

void CDiaTranspMode::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_STATION, m_station);
    DDV_MinMaxUInt(dx, m_station, 0, kLastStation);
}

BOOL CDiaTranspMode::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (wParam != IDC_SPIN || !header || header->code != UDN_DELTAPOS)
        return CDialog::OnNotify(wParam, lParam, result);
    // Steps from the number in the edit, not from the spin's own position, so a typed value
    // counts. It wraps at both ends: 0 with a step of -1 gives -1 and becomes 32, and 32 with a
    // step of 1 gives 33 and becomes 0. Text that is not a number counts as 0.
    const auto* step = reinterpret_cast<NMUPDOWN*>(lParam);
    int station = std::atoi(GetDlgItemText(IDC_STATION).c_str()) + step->iDelta;
    if (station < 0)
        station = kLastStation;
    else if (station > kLastStation)
        station = 0;
    SetDlgItemText(IDC_STATION, FormatString("%d", station));
    *result = 0;
    return TRUE;
}

void CDiaTranspMode::OnOK()
{
    // A failed exchange or range check keeps the dialog open. The port's own check of the text
    // follows, as it may refuse a station that lies within 0 to 32.
    if (!UpdateData(TRUE))
        return;
    DPTNPort* port = TranspModePort();
    const CString text = FormatString("%u", m_station);
    if (port && !port->m_Station.IsValidText(text)) {
        // The refusal names its reason.
        ShowPendingValidationError();
        if (CWnd* edit = GetDlgItem(IDC_STATION))
            edit->SetFocus();
        return;
    }
    // An unchanged station is not written, so pressing OK without an edit does not mark the
    // document modified.
    if (port && unsigned(port->m_Station.GetValue()) != m_station) {
        port->m_Station.SetValue(int(m_station));
        SetDocModified(1);
    }
    EndDialog(IDOK);
}

// ---- the launcher

bool RunTransparentModeDialog()
{
    DSetup* setup = TranspModeSetup();
    DPortSel* selection = TranspModeSelection();
    Terminal* terminal = GetTerminal();
    if (!setup || !terminal)
        return false;
    // Passed on as ipMode, so it also decides whether port and protocol can be edited. A terminal
    // that only satisfies TranspModeAsService gets the same dialog with those controls disabled.
    const int overTCPIP = selection && selection->TranspModeSharesTCPIPPort() ? 1 : 0;
    if (overTCPIP || TranspModeAsService()) {
        auto* services = setup->GetMemberAs<DSetupNetServices>(DSetup::NETWORK_SERVICES);
        auto* service =
            services ? dynamic_cast<DSetupNetServiceTranspMode*>(services->FindService(kKindNetServiceTransparentMode))
                     : nullptr;
        // The service may be null here when the list has no transparent mode entry; the dialog
        // then edits the configuration alone.
        CDiaSetupNetServiceTranspMode dialog(service, setup->GetMemberAs<DSetupTranspCfg>(DSetup::TRANSPARENT_CONFIG),
                                             overTCPIP);
        return dialog.DoModal() == IDOK;
    }
    const CString model = terminal->GetModelName();
    if (model == "50" || model == "90") {
        CDiaTranspMode dialog;
        return dialog.DoModal() == IDOK;
    }
    return false;
}
