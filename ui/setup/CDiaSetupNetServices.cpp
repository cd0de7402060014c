/*
 * Shows the terminal's network services as a check list and opens the settings dialog that fits a
 * chosen service. The list dialog writes its check marks straight to the project's services, while
 * a settings dialog edits a copy made by CDiaSetupNetServiceBase. There, Validate gathers bindings
 * and register groups into the copy and verifies it, and Apply copies it back over the service.
 * The derived dialogs mainly add their controls, their exchange and a binding table.
 * RunNetServiceDialog is the one place that maps a service's type to its dialog, so a service with
 * more settings than a port needs a case there.
 */
#include "ui/setup/CDiaSetupNetServices.h"

#include "docmodel/ObjectTypeTable.h"
#include "platform/base/CodePage.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupNetConnections.h"
#include "project/DSetupSerialServices.h"
#include "project/Globals.h"
#include "ui/framework/BindingTable.h"
#include "ui/framework/CharFilters.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/ComboFill.h"
#include "ui/setup/CDiaSetupNetServiceLists.h"
#include "ui/setup/CDiaSetupNetServiceTranspMode.h"

IMPLEMENT_DYNAMIC(CDiaSetupNetServices, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaSetupNetServiceBase, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaSetupNetServiceGeneral, CDiaSetupNetServiceBase)
IMPLEMENT_DYNAMIC(CDiaSetupNetServiceTermCtrl, CDiaSetupNetServiceBase)
IMPLEMENT_DYNAMIC(CDiaSetupNetServiceWWWServer, CDiaSetupNetServiceBase)
IMPLEMENT_DYNAMIC(CDiaSetupNetServiceFTPServer, CDiaSetupNetServiceBase)

namespace {

int NetServicesIsDigit(unsigned char c) { return c >= '0' && c <= '9' ? 1 : 0; }

// Number edits take digits only.
void NetServicesDigitsOnly(CWnd* dialog, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (CWnd* edit = dialog->GetDlgItem(id))
            SubclassEditProc(edit, NetServicesIsDigit, false);
}

DSetup* NetServicesSetup()
{
    DProject* project = GetProject();
    return project ? project->GetSetup() : nullptr;
}

// Switching transparent mode off frees the TCP/IP connection's port it
// held.
void NetServicesReleaseTransparentPort()
{
    DSetup* setup = NetServicesSetup();
    auto* selection = setup ? setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr;
    if (!selection)
        return;
    // The port is given up only when connection 1 or 2 has the same value. If transparent mode and
    // connection 2 both hold 3, transparent mode goes to None and the connection keeps 3; a port
    // that neither connection uses is left alone.
    const int port = selection->m_TranspModePort.GetValue();
    if (port == selection->m_TCPIPConn1Port.GetValue() || port == selection->m_TCPIPConn2Port.GetValue())
        selection->m_TranspModePort.SetValue(DPortSel::None);
}

} // namespace

// ===== the list of services

CDiaSetupNetServices::CDiaSetupNetServices(CWnd* parent) : CDiaGeneral(IDD, parent)
{
    // The Edit button and a double click on a row lead to the same method, which therefore has to
    // cope with a missing selection itself.
    CCmdTarget::OnCommand(IDC_EDIT, [this] { onEdit(); });
    OnNotify(IDC_SERVICES, LBN_SELCHANGE, [this] { onSelectionChange(); });
    OnNotify(IDC_SERVICES, LBN_DBLCLK, [this] { onEdit(); });
}

void CDiaSetupNetServices::InitControls()
{
    CDiaGeneral::InitControls();
    // The list has to be attached to its control before rows are added through it.
    m_list.SubclassDlgItem(IDC_SERVICES, this);
    if (DSetupNetServices* services = GetSetupNetServices()) {
        POSITION p;
        for (DBase* s = services->GetFirst(p); s; s = services->GetNext(p)) {
            auto* service = dynamic_cast<DSetupNetService*>(s);
            if (!service)
                continue;
            CString name;
            GetTypeDisplayName(service->GetTypeId(), name);
            // The type's display name is in the OEM character set and is converted for the ANSI
            // list box. Using the row that AddString returns puts the id and the check mark on the
            // right entry wherever it was inserted.
            const int row = m_list.AddString(OemToAnsi(name.view()));
            // The row remembers the service's type id instead of a pointer; ValidateAndApply and
            // onEdit look the service up again with FindService, so one that has gone is simply
            // skipped.
            m_list.SetItemData(row, std::uintptr_t(service->GetTypeId()));
            m_list.SetCheck(row, service->IsEnabled() ? 1 : 0);
        }
    }
    // Gives the Edit button its first state; later changes come through the selection
    // notification.
    onSelectionChange();
}

void CDiaSetupNetServices::onSelectionChange()
{
    if (CWnd* edit = GetDlgItem(IDC_EDIT))
        edit->EnableWindow(m_list.GetCurSel() >= 0 ? TRUE : FALSE);
}

// Compares each row's check mark with its service and writes only the differences, so untouched
// services are not marked modified. There is no copy in between: the values are in the project
// once the loop has run. The base's result is returned.
int CDiaSetupNetServices::ValidateAndApply()
{
    DSetupNetServices* services = GetSetupNetServices();
    for (int row = 0; services && row < m_list.GetCount(); ++row) {
        auto* service = dynamic_cast<DSetupNetService*>(services->FindService(int(m_list.GetItemData(row))));
        if (!service)
            continue;
        // Only a check state of 1 counts as on; an indeterminate state of 2 would be taken as off.
        const int on = m_list.GetCheck(row) == 1 ? 1 : 0;
        if (on == (service->IsEnabled() ? 1 : 0))
            continue;
        service->SetModified(1);
        service->m_Enabled.SetValue(on);
        // Runs only on the change from on to off, because rows without a change have already been
        // skipped.
        if (!on && service->GetTypeId() == kKindNetServiceTransparentMode)
            NetServicesReleaseTransparentPort();
    }
    return CDiaGeneral::ValidateAndApply();
}

void CDiaSetupNetServices::onEdit()
{
    const int row = m_list.GetCurSel();
    const int kind = row >= 0 ? int(m_list.GetItemData(row)) : 0;
    // The check marks are stored before the settings dialog opens, because that dialog copies the
    // whole service, m_Enabled included, and writes it all back. Row and kind are read beforehand.
    // The marks stay stored whatever the user then does in the settings dialog.
    ValidateAndApply();
    // Without a selection kind is 0 and nothing opens. The test relies on the service kinds lying
    // in one run from kKindNetServiceAPLTR to kKindNetServiceWWWSvr; a kind added outside that run
    // could not be edited from here.
    if (row < 0 || kind < kKindNetServiceAPLTR || kind > kKindNetServiceWWWSvr)
        return;
    DSetupNetServices* services = GetSetupNetServices();
    if (auto* service = services ? dynamic_cast<DSetupNetService*>(services->FindService(kind)) : nullptr)
        RunNetServiceDialog(service);
}

bool RunNetServicesDialog()
{
    CDiaSetupNetServices dialog;
    return dialog.DoModal() == IDOK;
}

// Picks the dialog by type id and confirms the class with a cast, so an object whose id and class
// disagree yields false instead of a dialog. False therefore means cancelled, null or mismatched,
// and true means the user left with OK.
bool RunNetServiceDialog(DSetupNetService* service)
{
    if (!service)
        return false;
    auto run = [](auto& dialog) { return dialog.DoModal() == IDOK; };
    switch (service->GetTypeId()) {
    case kKindNetServiceTSNPSvr:
        if (auto* s = dynamic_cast<DSetupNetServiceTSNPServer*>(service)) {
            CDiaSetupNetServiceTSNPServer dialog(s);
            return run(dialog);
        }
        return false;
    case kKindNetServiceTSNPClnt:
        if (auto* s = dynamic_cast<DSetupNetServiceTSNPClient*>(service)) {
            CDiaSetupNetServiceTSNPClient dialog(s);
            return run(dialog);
        }
        return false;
    case kKindNetServiceTerminalCtl:
        if (auto* s = dynamic_cast<DSetupNetServiceTermCtrl*>(service)) {
            CDiaSetupNetServiceTermCtrl dialog(s);
            return run(dialog);
        }
        return false;
    case kKindNetServiceTransparentMode:
        if (auto* s = dynamic_cast<DSetupNetServiceTranspMode*>(service)) {
            DSetup* setup = NetServicesSetup();
            // The configuration may be null, and the dialog then edits the service alone. The
            // final 1 enables port and protocol, since here the user is editing the service
            // itself.
            CDiaSetupNetServiceTranspMode dialog(
                s, setup ? setup->GetMemberAs<DSetupTranspCfg>(DSetup::TRANSPARENT_CONFIG) : nullptr, 1);
            return run(dialog);
        }
        return false;
    case kKindNetServiceFTPSvr:
        if (auto* s = dynamic_cast<DSetupNetServiceFTPServer*>(service)) {
            CDiaSetupNetServiceFTPServer dialog(s);
            return run(dialog);
        }
        return false;
    case kKindNetServiceSMTPClnt:
        if (auto* s = dynamic_cast<DSetupNetServiceSMTPClient*>(service)) {
            CDiaSetupNetServiceSMTPClient dialog(s);
            return run(dialog);
        }
        return false;
    case kKindNetServiceWWWSvr:
        if (auto* s = dynamic_cast<DSetupNetServiceWWWServer*>(service)) {
            CDiaSetupNetServiceWWWServer dialog(s);
            return run(dialog);
        }
        return false;
    // Kinds without a case of their own get the dialog that edits the port only.
    default: {
        CDiaSetupNetServiceGeneral dialog(service);
        return run(dialog);
    }
    }
}

// ===== what the settings dialogs share

CDiaSetupNetServiceBase::CDiaSetupNetServiceBase(UINT templateId, DSetupNetService* service, CWnd* parent)
    : CDiaGeneral(templateId, parent), m_service(service)
{
    // The copy is created with the service's own type, so derived dialogs can reach their extra
    // fields through Copy and the field found by Verify matches their bindings. The service must
    // not be null; RunNetServiceDialog has ruled that out before.
    m_copy.reset(static_cast<DSetupNetService*>(service->CreateSameType()));
    m_copy->CopyFrom(service);
}

CDiaSetupNetServiceBase::~CDiaSetupNetServiceBase() = default;

// The register groups see the command first, but they do not consume it: the base handles it in
// any case and its result is the one returned.
BOOL CDiaSetupNetServiceBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    for (int i = 0; i < GetIOGroupCount(); ++i)
        if (CIOControls* group = GetIOGroup(i))
            group->OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

// The cheap checks come first: the dialog's own, then each register group, which takes the focus
// if it refuses. Only then are bindings and groups stored and the copy verified as a whole. The
// service itself is not touched here, so a refusal has nothing to undo.
int CDiaSetupNetServiceBase::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    for (int i = 0; i < GetIOGroupCount(); ++i)
        if (CIOControls* group = GetIOGroup(i); group && !group->ValidateWithFocus())
            return 0;
    StoreBindings();
    for (int i = 0; i < GetIOGroupCount(); ++i)
        if (CIOControls* group = GetIOGroup(i))
            group->UpdateData(1);
    // A switched-off service is checked as the terminal would run it.
    const int enabled = m_copy->m_Enabled.GetValue();
    m_copy->m_Enabled.SetValue(1);
    const int valid = m_copy->Verify(nullptr);
    // Put back before the result is looked at, so both outcomes keep the user's setting. A service
    // that is off goes from 0 to 1 for the check and back to 0; without this line Apply would
    // switch it on.
    m_copy->m_Enabled.SetValue(enabled);
    if (valid) {
        OnVerified();
        return 1;
    }
    DiaCtrlBinding bound;
    // Verify may fail without naming a field, or name one that has no control here. Validation
    // fails just the same, only the focus is not moved.
    if (DDataField* offending = m_copy->GetOffendingField();
        offending && FindBindingByField(offending, bound) && bound.GetControl())
        bound.GetControl()->SetFocus();
    return 0;
}

// The groups are read once more after the base has applied its part, so the copy is complete
// before it replaces the service's contents. Copying earlier would lose the registers last
// entered.
void CDiaSetupNetServiceBase::Apply()
{
    CDiaGeneral::Apply();
    for (int i = 0; i < GetIOGroupCount(); ++i)
        if (CIOControls* group = GetIOGroup(i))
            group->UpdateData(1);
    m_service->CopyFrom(m_copy.get());
    m_service->SetModified(1);
}

// ===== a port only

CDiaSetupNetServiceGeneral::CDiaSetupNetServiceGeneral(DSetupNetService* service, CWnd* parent)
    : CDiaSetupNetServiceBase(IDD, service, parent)
{
}

void CDiaSetupNetServiceGeneral::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_PORT, m_port); }

int CDiaSetupNetServiceGeneral::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<CDiaSetupNetServiceGeneral, DSetupNetService>;
    static constexpr Row rows[] = {
        {field<&DSetupNetService::m_Port>, ulongMember<&CDiaSetupNetServiceGeneral::m_port>, IDC_PORT}};
    // The port belongs to the common service class, so the copy can be bound without a cast; the
    // dialogs with further fields go through Copy to get the derived type.
    return FillBinding(rows, index, *this, m_copy.get(), binding, this);
}

void CDiaSetupNetServiceGeneral::InitControls()
{
    NetServicesDigitsOnly(this, {IDC_PORT});
    // Clears the dirty mark once the controls are set up, so that only later input counts as a
    // change.
    SetDirty(0);
}

// ===== terminal control

CDiaSetupNetServiceTermCtrl::CDiaSetupNetServiceTermCtrl(DSetupNetServiceTermCtrl* service, CWnd* parent)
    : CDiaSetupNetServiceBase(IDD, service, parent)
{
}

void CDiaSetupNetServiceTermCtrl::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_PORT, m_port);
    DDX_Check(dx, IDC_AUTHENTICATION, m_authentication);
}

int CDiaSetupNetServiceTermCtrl::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Service = DSetupNetServiceTermCtrl;
    using Self = CDiaSetupNetServiceTermCtrl;
    using Row = BindingRow<Self, Service>;
    // The fields are those of the derived service class, m_Port included, so one table covers both
    // inherited and own settings. A setting added to the dialog needs a row here as well as a line
    // in DoDataExchange.
    static constexpr Row rows[] = {
        {field<&Service::m_Port>, ulongMember<&Self::m_port>, IDC_PORT},
        {field<&Service::m_RequestAuthentication>, longMember<&Self::m_authentication>, IDC_AUTHENTICATION},
    };
    return FillBinding(rows, index, *this, &Copy<Service>(), binding, this);
}

void CDiaSetupNetServiceTermCtrl::InitControls()
{
    NetServicesDigitsOnly(this, {IDC_PORT});
    SetDirty(0);
}

// ===== the WWW server

CDiaSetupNetServiceWWWServer::CDiaSetupNetServiceWWWServer(DSetupNetServiceWWWServer* service, CWnd* parent)
    : CDiaSetupNetServiceBase(IDD, service, parent)
{
}

void CDiaSetupNetServiceWWWServer::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_PORT, m_port);
    DDX_CBString(dx, IDC_ACCOUNT, m_account);
}

int CDiaSetupNetServiceWWWServer::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Service = DSetupNetServiceWWWServer;
    using Self = CDiaSetupNetServiceWWWServer;
    using Row = BindingRow<Self, Service>;
    // The account is bound by its name, not by its position in the combo box, so adding or
    // reordering accounts does not change which one the server uses.
    static constexpr Row rows[] = {
        {field<&Service::m_Port>, ulongMember<&Self::m_port>, IDC_PORT},
        {field<&Service::m_UserName>, member<&Self::m_account>, IDC_ACCOUNT},
    };
    return FillBinding(rows, index, *this, &Copy<Service>(), binding, this);
}

void CDiaSetupNetServiceWWWServer::InitControls()
{
    CDiaGeneral::InitControls();
    NetServicesDigitsOnly(this, {IDC_PORT});
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_ACCOUNT));
    if (!combo)
        return;
    combo->ResetContent();
    combo->AddString("");
    // Offers the user names of the accounts set up in the project. Without an account list the
    // loop is skipped and the rest of the setup still runs.
    if (DSetupNetAccounts* accounts = GetSetupNetAccounts()) {
        POSITION p;
        for (DBase* a = accounts->GetFirst(p); a; a = accounts->GetNext(p))
            if (auto* account = dynamic_cast<DSetupNetAccount*>(a))
                combo->AddString(account->m_Username.GetText());
    }
    // Has to follow the filling: ResetContent drops entries and selection, and a name can be
    // selected only once it is in the list. The name comes from the copy.
    SelectComboByFieldText(combo, Copy<DSetupNetServiceWWWServer>().m_UserName);
    SetDirty(0);
}

// ===== the FTP server

CDiaSetupNetServiceFTPServer::CDiaSetupNetServiceFTPServer(DSetupNetServiceFTPServer* service, CWnd* parent)
    : CDiaSetupNetServiceBase(IDD, service, parent)
{
}

void CDiaSetupNetServiceFTPServer::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_CONTROL_PORT, m_port);
    DDX_Text(dx, IDC_DATA_PORT, m_dataPort);
    DDX_Text(dx, IDC_PRE_LOGIN, m_preLogin);
    // The length check directly follows the exchange of its own edit, so a failure leads the user
    // to the right text. The same holds for the second one below.
    DDV_MaxChars(dx, m_preLogin, kLoginTextLength);
    DDX_Text(dx, IDC_POST_LOGIN, m_postLogin);
    DDV_MaxChars(dx, m_postLogin, kLoginTextLength);
    DDX_Check(dx, IDC_REQUEST_LOGIN, m_requestLogin);
    DDX_Text(dx, IDC_TIMEOUT, m_timeOut);
}

int CDiaSetupNetServiceFTPServer::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Service = DSetupNetServiceFTPServer;
    using Self = CDiaSetupNetServiceFTPServer;
    using Row = BindingRow<Self, Service>;
    // The control port is the service's common m_Port, while the data port is a field of the FTP
    // service alone. Mixing up the two rows would swap the ports without any type error, as both
    // are bound the same way.
    static constexpr Row rows[] = {
        {field<&Service::m_Port>, ulongMember<&Self::m_port>, IDC_CONTROL_PORT},
        {field<&Service::m_DataPort>, ulongMember<&Self::m_dataPort>, IDC_DATA_PORT},
        {field<&Service::m_PreLoginText>, member<&Self::m_preLogin>, IDC_PRE_LOGIN},
        {field<&Service::m_PostLoginText>, member<&Self::m_postLogin>, IDC_POST_LOGIN},
        {field<&Service::m_RequestLogin>, longMember<&Self::m_requestLogin>, IDC_REQUEST_LOGIN},
        {field<&Service::m_ConnectionTimeOut>, longMember<&Self::m_timeOut>, IDC_TIMEOUT},
    };
    return FillBinding(rows, index, *this, &Copy<Service>(), binding, this);
}

void CDiaSetupNetServiceFTPServer::InitControls()
{
    // The time-out is filtered like the two ports, so a sign or a decimal point cannot be typed
    // into it.
    NetServicesDigitsOnly(this, {IDC_CONTROL_PORT, IDC_DATA_PORT, IDC_TIMEOUT});
    // Stops typing at the limit. The edit's own limit does not apply to text set by the program,
    // so DoDataExchange checks the length again with the same constant; the two must stay equal.
    for (int id : {IDC_PRE_LOGIN, IDC_POST_LOGIN})
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id)))
            edit->LimitText(kLoginTextLength);
    SetDirty(0);
}
