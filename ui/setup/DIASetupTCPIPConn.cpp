/*
 * Edits one TCP/IP connection of the current project in one of two modal dialogs, picked by the
 * port the connection sits on. Both dialogs fill a private DSetupNetConn in the constructor and
 * look the project's connection up again by number when they write back, so a cancelled dialog
 * leaves it alone. The Ethernet dialog stores, checks and writes in one ValidateAndApply. The
 * serial dialog splits this over Validate, Apply and UpdateViews, and meanwhile keeps storing its
 * controls into the copy, because the copy decides which controls are enabled. Its controls must
 * therefore be loaded once before the first store, which m_loaded enforces.
 */
#include "ui/setup/DIASetupTCPIPConn.h"

#include "docmodel/DFTCPIPAddress.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "ui/framework/ComboFill.h"
#include "ui/framework/OemText.h"
#include "ui/setup/DIASerialTCPIP.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ViewManager.h"

#include <initializer_list>

IMPLEMENT_DYNAMIC(DIASetupTCPIPEthConn, CDiaGeneral)
IMPLEMENT_DYNAMIC(DIASetupTCPIPSerConn, CDiaGeneral)

namespace {

// Null when no project is open; the lookups below pass that null on instead of failing.
DSetup* TCPIPConnSetup()
{
    DProject* project = GetProject();
    return project ? project->GetSetup() : nullptr;
}

// Searches the project afresh on each call, so no dialog holds a pointer into the project while it
// is open. Null when the project, its connection list or the number is missing.
DSetupNetConn* TCPIPConnLive(int number)
{
    DSetup* setup = TCPIPConnSetup();
    auto* connections = setup ? setup->GetMemberAs<DSetupNetConnections>(DSetup::NETWORK_CONNECTIONS) : nullptr;
    return connections ? connections->FindConnection(number) : nullptr;
}

// The number is tested before the choice below, which would otherwise take any number but 1, say
// 3, for connection 2.
DPortSel::PortField* TCPIPConnPortField(int number)
{
    DSetup* setup = TCPIPConnSetup();
    DPortSel* selection = setup ? setup->GetMemberAs<DPortSel>(DSetup::PORT_SELECTION) : nullptr;
    if (!selection || (number != 1 && number != 2))
        return nullptr;
    // The casts give both arms of the conditional the same pointer type.
    return number == 1 ? static_cast<DPortSel::PortField*>(&selection->m_TCPIPConn1Port)
                       : static_cast<DPortSel::PortField*>(&selection->m_TCPIPConn2Port);
}

// An ID without a control in the dialog is skipped.
void TCPIPConnEnable(CWnd* dialog, std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (CWnd* control = dialog->GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

void TCPIPConnSetCheck(CWnd* dialog, int id, bool on)
{
    if (auto* button = static_cast<CButton*>(dialog->GetDlgItem(id)))
        button->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

// A missing button counts as unchecked, so role() falls back to the client when the role buttons
// are not there.
bool TCPIPConnChecked(CWnd* dialog, int id)
{
    auto* button = static_cast<CButton*>(dialog->GetDlgItem(id));
    return button && button->GetCheck() == BST_CHECKED;
}

// A text field (OEM) shown in the edit, and the edit's text stored back into
// the field it was filled from: the letters the user left keep their
// bytes.
void TCPIPConnShowText(CWnd* dialog, int id, const DString& field)
{
    if (CWnd* edit = dialog->GetDlgItem(id))
        edit->SetWindowText(OemTextForControl(field.GetString(), edit));
}

// The field's present text goes along as the reference for the conversion, so it has to be the
// field the edit was filled from.
void TCPIPConnTakeText(CWnd* dialog, int id, DString& field)
{
    if (CWnd* edit = dialog->GetDlgItem(id))
        field.SetText(OemTextFromControl(edit->GetWindowText(), edit, field.GetString()));
}

} // namespace

// ---- the addressing controls

void LoadTCPIPAddresses(CDialog* dialog, const TCPIPAddressControls& ids, const DSetupNetConn& connection)
{
    if (auto* host = static_cast<CComboBox*>(dialog->GetDlgItem(ids.host))) {
        host->ResetContent();
        FillAndSelectEnumCombo(host, connection.m_ConfigurationType);
    }
    dialog->SetDlgItemText(ids.gateway, connection.m_Gateway.GetString());
    dialog->SetDlgItemText(ids.address, connection.m_TerminalAddress.GetString());
    dialog->SetDlgItemText(ids.dns1, connection.m_DNS1.GetString());
    dialog->SetDlgItemText(ids.dns2, connection.m_DNS2.GetString());
    dialog->SetDlgItemText(ids.subnet, connection.m_SubnetMask.GetString());
    // Comes after the list is filled, because the enabling reads the selected type back from the
    // list's text and not from the connection.
    EnableTCPIPAddresses(dialog, ids);
}

void EnableTCPIPAddresses(CDialog* dialog, const TCPIPAddressControls& ids)
{
    // A temporary field turns the list's text into its number, so nothing is stored in a
    // connection here. Value 0 enables all five edits; value 1 gives the first call true and the
    // second false, so only the address is disabled; 2 or more disables all five.
    DSetupNetConn::NetConfiguration type;
    type.FromString(dialog->GetDlgItemText(ids.host));
    const int value = type.GetValue();
    TCPIPConnEnable(dialog, {ids.subnet, ids.gateway, ids.dns1, ids.dns2}, value == 0 || value == 1);
    TCPIPConnEnable(dialog, {ids.address}, value == 0);
}

// Takes the disabled edits too and checks nothing, so the connection may hold a bad address
// afterwards. CheckTCPIPAddresses is the step that finds it.
void StoreTCPIPAddresses(CDialog* dialog, const TCPIPAddressControls& ids, DSetupNetConn& connection)
{
    connection.m_ConfigurationType.FromString(dialog->GetDlgItemText(ids.host));
    connection.m_Gateway.SetText(dialog->GetDlgItemText(ids.gateway));
    connection.m_TerminalAddress.SetText(dialog->GetDlgItemText(ids.address));
    connection.m_DNS1.SetText(dialog->GetDlgItemText(ids.dns1));
    connection.m_DNS2.SetText(dialog->GetDlgItemText(ids.dns2));
    connection.m_SubnetMask.SetText(dialog->GetDlgItemText(ids.subnet));
}

void ReportBadIPAddress(CDialog* dialog, int id)
{
    AfxMessageBox("Bad IP address", MB_OK | MB_ICONWARNING);
    if (CWnd* control = dialog->GetDlgItem(id))
        control->SetFocus();
}

// Looks at the texts in the connection, not at the edits, so StoreTCPIPAddresses must run first or
// the check judges old values.
int CheckTCPIPAddresses(CDialog* dialog, const TCPIPAddressControls& ids, const DSetupNetConn& connection)
{
    // Pairs each stored address with the edit that gets the focus if it is refused. The order of
    // the rows is the order of the checks, and the fields are held by reference, so no address is
    // copied.
    const struct {
        const DFTCPIPAddress& field;
        int id;
    } order[] = {
        {connection.m_Gateway, ids.gateway}, {connection.m_TerminalAddress, ids.address}, {connection.m_DNS1, ids.dns1},
        {connection.m_DNS2, ids.dns2},       {connection.m_SubnetMask, ids.subnet},
    };
    for (const auto& o : order)
        if (!DFTCPIPAddress::IsValidAddress(o.field.GetString())) {
            ReportBadIPAddress(dialog, o.id);
            return 0;
        }
    return 1;
}

// ---- TCP/IP Network Connection

const TCPIPAddressControls DIASetupTCPIPEthConn::kIds = {IDC_HOST,    IDC_ADDRESS, IDC_SUBNET,
                                                         IDC_GATEWAY, IDC_DNS1,    IDC_DNS2};

// Without a connection of this number in the project the copy keeps its defaults and gets just the
// number, which ValidateAndApply later uses for its lookup.
DIASetupTCPIPEthConn::DIASetupTCPIPEthConn(int number, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_copy(std::make_unique<DSetupNetConn>())
{
    if (DSetupNetConn* live = TCPIPConnLive(number))
        m_copy->CopyFrom(live);
    else
        m_copy->m_ConnectionNumber.SetValue(number);
    // A new type changes which edits are enabled and leaves their texts alone, so switching back
    // and forth loses no typed address.
    OnNotify(IDC_HOST, CBN_SELCHANGE, [this] { EnableTCPIPAddresses(this, kIds); });
}

DIASetupTCPIPEthConn::~DIASetupTCPIPEthConn() = default;

// Ties four of the address edits to their CIPEdit members. The gateway has no member and is
// reached by its control ID alone.
void DIASetupTCPIPEthConn::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_ADDRESS, m_address);
    DDX_Control(dx, IDC_SUBNET, m_subnet);
    DDX_Control(dx, IDC_DNS1, m_dns1);
    DDX_Control(dx, IDC_DNS2, m_dns2);
}

void DIASetupTCPIPEthConn::InitControls()
{
    CDiaGeneral::InitControls();
    TCPIPConnShowText(this, IDC_NAME, m_copy->m_ConnectionName);
    for (CIPEdit* edit : {&m_address, &m_subnet, &m_dns1, &m_dns2})
        edit->LimitText(15);
    LoadTCPIPAddresses(this, kIds, *m_copy);
    // Comes last, so that filling the controls does not count as a change by the user.
    SetDirty(0);
}

// Stores everything in the copy first and checks the copy afterwards. A refused address returns 0
// before the project is touched; the copy then holds the refused text, and the next attempt stores
// over it.
int DIASetupTCPIPEthConn::ValidateAndApply()
{
    if (!UpdateData(TRUE))
        return 0;
    TCPIPConnTakeText(this, IDC_NAME, m_copy->m_ConnectionName);
    StoreTCPIPAddresses(this, kIds, *m_copy);
    if (!CheckTCPIPAddresses(this, kIds, *m_copy))
        return 0;
    // If the connection is no longer found, nothing is written and the result is still that of the
    // base class.
    if (DSetupNetConn* live = TCPIPConnLive(int(m_copy->m_ConnectionNumber.GetValue())))
        live->CopyFrom(m_copy.get());
    return CDiaGeneral::ValidateAndApply();
}

// ---- Serial TCP/IP Connection

DIASetupTCPIPSerConn::DIASetupTCPIPSerConn(int number, CWnd* parent) : CDiaGeneral(IDD, parent), m_number(number)
{
    if (DSetupNetConn* live = TCPIPConnLive(number))
        m_copy.CopyFrom(live);
    else
        m_copy.m_ConnectionNumber.SetValue(number);
    OnNotify(IDC_PROTOCOL, CBN_SELCHANGE, [this] { refresh(); });
    CCmdTarget::OnCommand(IDC_CLIENT, [this] { onRole(kClient); });
    CCmdTarget::OnCommand(IDC_SERVER, [this] { onRole(kServer); });
    CCmdTarget::OnCommand(IDC_BOTH, [this] { onRole(kBoth); });
    // These buttons only affect what is stored and enabled, so they share the plain refresh. The
    // role buttons need onRole, because a role also changes the requested addresses.
    for (int id : {IDC_NONE, IDC_PAP, IDC_CHAP, IDC_USE_SCRIPT})
        CCmdTarget::OnCommand(UINT(id), [this] { refresh(); });
    // The TCP/IP and modem dialogs get the controls stored into the copy before they open. The
    // script dialog starts from the copy as it was last stored; text typed since then stays in the
    // edits until the next store.
    CCmdTarget::OnCommand(IDC_TCPIP, [this] { runSubDialog<DIASerialTCPIP>(true); });
    CCmdTarget::OnCommand(IDC_MODEM, [this] { runSubDialog<DIASerialTCPIPModem>(true); });
    CCmdTarget::OnCommand(IDC_EDIT_SCRIPT, [this] { runSubDialog<DIASerialTCPIPLogonScript>(false); });
    CCmdTarget::OnCommand(IDC_ADVANCED, [this] { onAdvanced(); });
    // Hands the command to the main window. SendMessage returns only when the command has been
    // handled.
    CCmdTarget::OnCommand(IDC_ACCOUNTS, [] {
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, WPARAM(ID_NETWORK_ACCOUNTS), 0);
    });
}

// Both signal groups see the command before the base class does. Their results are not used, so
// the command goes on to the handlers registered in the constructor.
BOOL DIASetupTCPIPSerConn::OnCommand(WPARAM wParam, LPARAM lParam)
{
    for (CIOControls& group : m_signals)
        group.OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

int DIASetupTCPIPSerConn::role() const
{
    // TCPIPConnChecked takes a non-const window; the cast only serves that call, and nothing is
    // changed through it.
    auto* self = const_cast<DIASetupTCPIPSerConn*>(this);
    if (TCPIPConnChecked(self, IDC_SERVER))
        return kServer;
    if (TCPIPConnChecked(self, IDC_BOTH))
        return kBoth;
    return kClient;
}

void DIASetupTCPIPSerConn::LoadBindings()
{
    // Before InitControls has set up the signal groups there is nothing to load into.
    if (!m_loaded)
        return;
    TCPIPConnShowText(this, IDC_NAME, m_copy.m_ConnectionName);
    TCPIPConnSetCheck(this, IDC_USE_SCRIPT, m_copy.m_UseLogonScript.GetValue() != 0);
    TCPIPConnSetCheck(this, IDC_CONNECT_AT_BOOT, m_copy.m_ConnectAtBoot.GetValue() != 0);
    TCPIPConnShowText(this, IDC_USER, m_copy.m_UserName);
    TCPIPConnShowText(this, IDC_PASSWORD, m_copy.m_Password);
    // The argument gives the direction: 0 shows the copy's signals in the controls, 1 in
    // StoreBindings takes them back.
    for (CIOControls& group : m_signals)
        group.UpdateData(0);
    const int security = m_copy.m_Security.GetValue();
    TCPIPConnSetCheck(this, IDC_NONE, security != DSetupNetConn::PAP && security != DSetupNetConn::CHAP);
    TCPIPConnSetCheck(this, IDC_PAP, security == DSetupNetConn::PAP);
    TCPIPConnSetCheck(this, IDC_CHAP, security == DSetupNetConn::CHAP);
    // The stored number is the Role value itself: 0 checks the client, 1 the server, 2 both. Any
    // other number checks none of them, which role() reads as client.
    const int server = int(m_copy.m_ActAsServer.GetValue());
    TCPIPConnSetCheck(this, IDC_CLIENT, server == kClient);
    TCPIPConnSetCheck(this, IDC_SERVER, server == kServer);
    TCPIPConnSetCheck(this, IDC_BOTH, server == kBoth);
    if (auto* protocol = static_cast<CComboBox*>(GetDlgItem(IDC_PROTOCOL))) {
        // onAdvanced loads a second time, so the list is emptied before it is filled again.
        protocol->ResetContent();
        FillAndSelectEnumCombo(protocol, m_copy.m_SerialProtocol);
    }
}

void DIASetupTCPIPSerConn::StoreBindings()
{
    // Until the first load the controls show nothing of the copy, and storing them would overwrite
    // the connection's values with blanks.
    if (!m_loaded)
        return;
    TCPIPConnTakeText(this, IDC_NAME, m_copy.m_ConnectionName);
    m_copy.m_UseLogonScript.SetValue(TCPIPConnChecked(this, IDC_USE_SCRIPT) ? 1 : 0);
    m_copy.m_ConnectAtBoot.SetValue(TCPIPConnChecked(this, IDC_CONNECT_AT_BOOT) ? 1 : 0);
    TCPIPConnTakeText(this, IDC_USER, m_copy.m_UserName);
    TCPIPConnTakeText(this, IDC_PASSWORD, m_copy.m_Password);
    for (CIOControls& group : m_signals)
        group.UpdateData(1);
    m_copy.m_Security.SetValue(TCPIPConnChecked(this, IDC_PAP)    ? DSetupNetConn::PAP
                               : TCPIPConnChecked(this, IDC_CHAP) ? DSetupNetConn::CHAP
                                                                  : DSetupNetConn::NoSecurity);
    m_copy.m_ActAsServer.SetValue(role());
    m_copy.m_SerialProtocol.FromString(GetDlgItemText(IDC_PROTOCOL));
}

void DIASetupTCPIPSerConn::InitControls()
{
    CDiaGeneral::InitControls();
    struct Ids {
        UINT label, edit, button, name;
        DIOValue* value;
    };
    // Ties the four controls of a signal to its field in the copy. The groups get the addresses of
    // these fields, so m_copy has to stay in place while the dialog lives. Index 0 is the connect
    // signal and 1 the connected signal, as refresh() expects.
    const Ids ids[2] = {
        {IDC_CONNECT_LABEL, IDC_CONNECT, IDC_CONNECT_BUTTON, IDC_CONNECT_NAME, &m_copy.m_ConnectSignal},
        {IDC_CONNECTED_LABEL, IDC_CONNECTED, IDC_CONNECTED_BUTTON, IDC_CONNECTED_NAME, &m_copy.m_ConnectedSignal}};
    for (int i = 0; i < 2; ++i) {
        m_signalEdits[i].SubclassDlgItem(ids[i].edit, this);
        m_signalButtons[i].SubclassDlgItem(ids[i].button, this);
        m_signals[i].Init(GetDlgItem(int(ids[i].label)), &m_signalEdits[i], &m_signalButtons[i], nullptr, nullptr,
                          GetDlgItem(int(ids[i].name)), ids[i].value);
    }
    TOSetupNetConnection* encoder = GetNetConnectionEncoder();
    // The encoder sets the longest user name and password. Without an encoder the length is 0 and
    // the edits get no limit.
    const int longest = encoder ? encoder->GetMaxTextLength() : 0;
    for (int id : {IDC_USER, IDC_PASSWORD})
        if (auto* edit = static_cast<CEdit*>(GetDlgItem(id)); edit && longest > 0)
            edit->LimitText(longest);
    // Set before LoadBindings, which would otherwise return at once. The load must in turn come
    // before refresh(), because refresh() begins by storing the controls into the copy.
    m_loaded = true;
    LoadBindings();
    refresh();
    SetDirty(0);
}

// Stores first and then decides from the copy, so the enabling matches what the controls show now.
// A caller that has changed the copy behind the controls must run LoadBindings before this, or the
// change is overwritten.
void DIASetupTCPIPSerConn::refresh()
{
    StoreBindings();
    Terminal* terminal = GetTerminal();
    TOSetupNetConnection* encoder = GetNetConnectionEncoder();
    const int r = role();
    const bool ppp = m_copy.m_SerialProtocol.GetValue() == 0;
    const int security = m_copy.m_Security.GetValue();
    const bool bootUsed = encoder && encoder->IsConnectAtBootApplicable(&m_copy.m_ConnectAtBoot);

    TCPIPConnEnable(this, {IDC_MODEM}, terminal && terminal->GetSetupModemEncoder());
    TCPIPConnEnable(this, {IDC_USER, IDC_USER_LABEL, IDC_PASSWORD, IDC_PASSWORD_LABEL},
                    r != kServer && !(ppp && security == DSetupNetConn::NoSecurity));
    // The connect signal depends on the role as well as on the encoder, the connected signal on
    // the encoder alone.
    m_signals[0].Enable(r != kServer && encoder && encoder->IsConnectSignalApplicable(&m_copy.m_ConnectSignal));
    m_signals[1].Enable(encoder && encoder->IsConnectedSignalApplicable(&m_copy.m_ConnectedSignal));
    TCPIPConnEnable(this, {IDC_PPP_FRAME, IDC_NONE, IDC_PAP, IDC_CHAP, IDC_ADVANCED}, ppp);
    TCPIPConnEnable(this, {IDC_EDIT_SCRIPT}, m_copy.m_UseLogonScript.GetValue() != 0);
    // Connecting at boot is for a client or both. The "both" button itself depends only on whether
    // the encoder finds the setting applicable.
    TCPIPConnEnable(this, {IDC_CONNECT_AT_BOOT}, r != kServer && bootUsed);
    TCPIPConnEnable(this, {IDC_BOTH}, bootUsed);
    TCPIPConnEnable(this, {IDC_ACCOUNTS}, security == DSetupNetConn::PAP || security == DSetupNetConn::CHAP);
}

void DIASetupTCPIPSerConn::onRole(int r)
{
    if (r == kClient) {
        m_copy.m_RequestedRemoteAddress.SetText("0.0.0.0");
        m_copy.m_RequestedLocalAddress.SetText("0.0.0.0");
    } else {
        m_copy.m_RequestedRemoteAddress.SetText(m_copy.m_OldRequestedRemoteAddress.GetString());
        m_copy.m_RequestedLocalAddress.SetText(m_copy.m_OldRequestedLocalAddress.GetString());
    }
    refresh();
}

// The sub-dialog gets this dialog's copy and not the project's connection, so its changes reach
// the project only when this dialog is applied. True, with the dialog marked as changed, only
// after OK.
template <class SubDialog>
bool DIASetupTCPIPSerConn::runSubDialog(bool storeFirst)
{
    if (storeFirst)
        StoreBindings();
    SubDialog dialog(&m_copy, this);
    if (dialog.DoModal() != IDOK)
        return false;
    SetDirty(1);
    return true;
}

void DIASetupTCPIPSerConn::onAdvanced()
{
    if (!runSubDialog<CDiaSetupPPPAdvanced>(true))
        return;
    // The sub-dialog may have changed values that are shown here too. They must be loaded into the
    // controls before refresh(), which would otherwise store the old control states over them.
    LoadBindings();
    refresh();
    const int r = role();
    // Remembers the requested addresses for onRole. A client's are left out, because the
    // remembered pair serves the other roles.
    if (r == kServer || r == kBoth) {
        m_copy.m_OldRequestedLocalAddress.SetText(m_copy.m_RequestedLocalAddress.GetString());
        m_copy.m_OldRequestedRemoteAddress.SetText(m_copy.m_RequestedRemoteAddress.GetString());
    }
}

// The base class checks first, then the connect and the connected signal; the first refusal ends
// the check.
int DIASetupTCPIPSerConn::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    for (CIOControls& group : m_signals)
        if (!group.ValidateWithFocus())
            return 0;
    return 1;
}

void DIASetupTCPIPSerConn::Apply()
{
    CDiaGeneral::Apply();
    // Looks the connection up by the number in the copy; if it is gone, the edits are dropped.
    if (DSetupNetConn* live = TCPIPConnLive(int(m_copy.m_ConnectionNumber.GetValue())))
        live->CopyFrom(&m_copy);
}

void DIASetupTCPIPSerConn::UpdateViews()
{
    // The views are given the project's connection and not the copy, so this belongs after Apply
    // has written it.
    if (DSetupNetConn* live = TCPIPConnLive(m_number))
        UpdateActiveDocViews(nullptr, HINT_SETUP_APPLIED, live);
}

// ---- the commands of the two connections

bool TCPIPConnectionAvailable(int number)
{
    // False as well for a number other than 1 or 2 and when no project is open, since there is no
    // field then.
    DPortSel::PortField* field = TCPIPConnPortField(number);
    return field && field->IsSupportedByTerminal();
}

bool RunTCPIPConnectionDialog(int number)
{
    // Also guards the dereference below: a true result means the port field exists.
    if (!TCPIPConnectionAvailable(number))
        return false;
    const int port = TCPIPConnPortField(number)->GetPort();
    // Any port other than these two, not just an Ethernet one, leads to the Ethernet dialog.
    if (port == DPortSel::RS232 || port == DPortSel::RS422) {
        DIASetupTCPIPSerConn dialog(number);
        return dialog.DoModal() == IDOK;
    }
    DIASetupTCPIPEthConn dialog(number);
    return dialog.DoModal() == IDOK;
}
