/*
 * Collects the address, ports and login for a transfer. The constructor prefills them from the
 * project's own transfer fields and, where those are empty or 0, from the terminal setup in the
 * same project. OnOK compares the entries with that setup, asks the user to confirm where they
 * disagree, and only then writes to the project and to the caller's password string. The lookup
 * helpers yield null, 0 or an empty string when the project, its setup or a member is missing, so
 * the dialog also opens without a project.
 */
#include "ui/setup/CDiaTCPIPTransfer.h"

#include "docmodel/ObjectKinds.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/DPortSel.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupNetConnections.h"
#include "project/DSetupNetServices.h"
#include "project/TransferPassword.h"

#include "strings/transfer.h"

#include <memory>
#include <string>

IMPLEMENT_DYNAMIC(CDiaTCPIPTransfer, CDialog)

namespace {

constexpr int kMaxText = 30;
constexpr int kManualConfiguration = 0;
constexpr int kTerminalControllerRight = 1;

DSetup* SetupOf(DProject* project) { return project ? project->GetSetup() : nullptr; }

// The cast gives null when the member is of another type, so callers need only one null test for
// every way the lookup can fail.
template <class T>
T* MemberOf(DProject* project, DSetup::Member member)
{
    DSetup* setup = SetupOf(project);
    return setup ? dynamic_cast<T*>(setup->GetMember(member)) : nullptr;
}

DSetupNetConn* Connection(DProject* project, int number)
{
    auto* connections = MemberOf<DSetupNetConnections>(project, DSetup::NETWORK_CONNECTIONS);
    return connections ? connections->FindConnection(number) : nullptr;
}

// The port kind connection 1 or 2 is on (0: none).
int ConnectionPort(DProject* project, int number)
{
    auto* ports = MemberOf<DPortSel>(project, DSetup::PORT_SELECTION);
    if (!ports)
        return 0;
    // Any number other than 1 is treated as connection 2.
    return number == 1 ? ports->m_TCPIPConn1Port.GetPort() : ports->m_TCPIPConn2Port.GetPort();
}

CString ConnectionAddress(DProject* project, int number)
{
    DSetupNetConn* connection = Connection(project, number);
    return connection ? connection->m_TerminalAddress.GetText() : CString();
}

// The port of the project's network service of that kind; 0 when none.
unsigned ServicePort(DProject* project, int kind)
{
    auto* services = MemberOf<DSetupNetServices>(project, DSetup::NETWORK_SERVICES);
    auto* service = services ? dynamic_cast<DSetupNetService*>(services->FindService(kind)) : nullptr;
    return service ? unsigned(service->m_Port.GetValue()) : 0;
}

// The port edits take digits only.
class DigitsOnly : public CharFilter {
public:
    // -1 rejects the character; it cannot be mistaken for an accepted one, which is returned as
    // its own code.
    int OnChar(unsigned char c) override { return c >= '0' && c <= '9' ? c : -1; }
    CString Clean(const CString& text) override
    {
        // Drops everything but the digits and keeps their order: "80 80" becomes "8080".
        std::string digits;
        for (char c : std::string(text.c_str()))
            if (c >= '0' && c <= '9')
                digits += c;
        return CString(digits.c_str());
    }
};

// Both values mean no port: 0 comes from ConnectionPort when there is no port selection, None is a
// connection assigned to nothing.
bool IsOnAPort(int kind) { return kind != 0 && kind != DPortSel::None; }

bool IsEthernetPort(int kind)
{
    return kind == DPortSel::Ethernet_TP || kind == DPortSel::Ethernet_CX || kind == DPortSel::CFET;
}

} // namespace

CString CleanHostAddress(const CString& text)
{
    std::string s = text.c_str();
    // The index does not advance after an erase, so the character that moved up is tested too;
    // "001" loses both zeros this way.
    for (size_t i = 1; i < s.size();) {
        if (s[i] == '0' && s[i - 1] == '.' && i + 1 < s.size() && s[i + 1] != '.')
            s.erase(i, 1);
        else
            ++i;
    }
    return CString(s.c_str());
}

CDiaTCPIPTransfer::CDiaTCPIPTransfer(DProject* project, const char* caption, CString* password, int permission,
                                     CWnd* parent)
    : CDialog(IDD, parent), m_project(project), m_caption(caption ? caption : ""), m_passwordOut(password),
      m_permission(permission)
{
    if (!m_project)
        return;
    m_host = m_project->m_TCPIPAdress.GetString();
    if (m_host.IsEmpty())
        m_host = GetPanelAddress();
    // A port of 0 counts as not set and is replaced by the port of the matching network service,
    // which may itself be 0; OnInitDialog then sends the focus there.
    m_transferPort = unsigned(m_project->m_TCPIPTransferPort.GetValue());
    if (!m_transferPort)
        m_transferPort = ServicePort(m_project, kKindNetServiceAPLTR);
    m_controlPort = unsigned(m_project->m_TCPIPMACCtrlPort.GetValue());
    if (!m_controlPort)
        m_controlPort = ServicePort(m_project, kKindNetServiceTerminalCtl);
    m_user = m_project->m_Uid.GetString();
    // The password saved in the project; else one that an earlier build
    // moved into the user's settings store, which OK with "Save password in
    // project" puts back.
    m_password = m_project->m_Pwd.GetString();
    // The host is cleaned for the lookup because m_host itself is not cleaned until the first data
    // exchange.
    if (m_password.IsEmpty())
        m_password = GetStoredTransferPassword(CleanHostAddress(m_host).c_str(), m_user.c_str());
    // The box starts checked whenever a password was found, including one from the settings store.
    m_savePassword = m_password.IsEmpty() ? 0 : 1;
}

CString CDiaTCPIPTransfer::GetPanelAddress() const
{
    for (int number : {1, 2})
        if (IsOnAPort(ConnectionPort(m_project, number)))
            return ConnectionAddress(m_project, number);
    return CString();
}

CString CDiaTCPIPTransfer::GetSecondConnectionAddress() const
{
    return IsOnAPort(ConnectionPort(m_project, 2)) ? ConnectionAddress(m_project, 2) : CString();
}

bool CDiaTCPIPTransfer::HasManualEthernetConnection() const
{
    // Both conditions must hold for the same connection; a manual one on a serial port next to an
    // automatic one on Ethernet does not count.
    for (int number : {1, 2}) {
        DSetupNetConn* connection = Connection(m_project, number);
        if (connection && IsEthernetPort(ConnectionPort(m_project, number)) &&
            connection->m_ConfigurationType.GetValue() == kManualConfiguration)
            return true;
    }
    return false;
}

BOOL CDiaTCPIPTransfer::OnInitDialog()
{
    SetWindowText(m_caption.c_str());
    // The base class moves the prefilled members into the controls; the limits, filters and focus
    // below are set afterwards.
    CDialog::OnInitDialog();
    for (int id : {IDC_HOST, IDC_USER, IDC_PASSWORD})
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id)))
            edit->LimitText(kMaxText);
    for (int id : {IDC_CONTROL_PORT, IDC_TRANSFER_PORT})
        if (CWnd* edit = GetDlgItem(id))
            SetCharFilter(edit, std::make_shared<DigitsOnly>());
    // Picks the first entry still missing, in this order; 0 means that all are filled.
    int focus = 0;
    if (m_host.IsEmpty())
        focus = IDC_HOST;
    else if (!m_controlPort)
        focus = IDC_CONTROL_PORT;
    else if (!m_transferPort)
        focus = IDC_TRANSFER_PORT;
    else if (m_user.IsEmpty())
        focus = IDC_USER;
    else if (m_password.IsEmpty())
        focus = IDC_PASSWORD;
    if (CWnd* control = focus ? GetDlgItem(focus) : nullptr) {
        control->SetFocus();
        // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
        // focus to the first control.
        return FALSE;
    }
    return TRUE;
}

void CDiaTCPIPTransfer::DoDataExchange(CDataExchange* dx)
{
    // Cleaned before the exchange so that the edit shows the short form, and again after it so
    // that typed text is shortened before OnOK compares it.
    m_host = CleanHostAddress(m_host);
    DDX_Text(dx, IDC_HOST, m_host);
    DDX_Text(dx, IDC_CONTROL_PORT, m_controlPort);
    DDX_Text(dx, IDC_TRANSFER_PORT, m_transferPort);
    DDX_Text(dx, IDC_USER, m_user);
    DDX_Text(dx, IDC_PASSWORD, m_password);
    DDX_Check(dx, IDC_SAVE_PASSWORD, m_savePassword);
    m_host = CleanHostAddress(m_host);
}

void CDiaTCPIPTransfer::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (HasManualEthernetConnection()) {
        const CString panel = GetPanelAddress();
        // An address matching either connection raises no question. Otherwise anything but Yes
        // returns with the dialog still open and nothing stored.
        if (!(m_host == panel) && !(m_host == GetSecondConnectionAddress())) {
            CString question = LoadResString(IDS_CHANGE_PANEL_ADDRESS);
            question += "\n";
            question += LoadResString(IDS_CHANGE_ADDRESS_FROM);
            question += "\t";
            question += m_host;
            question += "\n";
            question += LoadResString(IDS_CHANGE_ADDRESS_TO);
            question += "\t";
            question += panel;
            if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
        }
    }
    // The rights are looked at only if the caller asked for mode switching. A user who is not
    // among the project's accounts passes without a warning.
    auto* accounts = m_permission ? MemberOf<DSetupNetAccounts>(m_project, DSetup::NETWORK_ACCOUNTS) : nullptr;
    if (DSetupNetAccount* account = accounts ? accounts->FindAccount(m_user.c_str()) : nullptr) {
        int allowed = 0;
        if (account->GetAccessRight(kTerminalControllerRight, &allowed) && !allowed) {
            CString warning = LoadResString(IDS_THE_USER);
            warning += " ";
            warning += m_user;
            warning += " ";
            warning += LoadResString(IDS_NO_SWITCH_PERMISSION);
            if (AfxMessageBox(warning.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                return;
        }
    }
    if (m_project) {
        m_project->m_TCPIPAdress.SetText(m_host.c_str());
        m_project->m_TCPIPTransferPort.SetValue(int(m_transferPort));
        m_project->m_TCPIPMACCtrlPort.SetValue(int(m_controlPort));
        m_project->m_Uid.SetText(m_user.c_str());
        // With the box cleared, a password saved in the project earlier is erased.
        m_project->m_Pwd.SetText(m_savePassword ? m_password.c_str() : "");
    }
    // Handed over whether or not it is saved, so the caller can use it for this transfer.
    if (m_passwordOut)
        *m_passwordOut = m_password;
    CDialog::OnOK();
}
