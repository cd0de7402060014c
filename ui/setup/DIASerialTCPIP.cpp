/*
 * Moves the settings of one serial connection between a DSetupNetConn and the controls of four
 * dialogs. Each fills its controls in InitControls and writes to the connection it was given only
 * in Apply. The addressing and PPP dialogs collect and test their entries in ValidateAndApply
 * before the base class continues, while the script dialog tests a scratch connection in Validate.
 * The given pointer is not owned and has to outlive the dialog; with a null one the dialogs still
 * open, but Apply stores nothing.
 */
#include "ui/setup/DIASerialTCPIP.h"

#include "docmodel/DFTCPIPAddress.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "ui/framework/CharFilters.h"
#include "ui/setup/DIASetupTCPIPConn.h"

#include <cstdlib>
#include <initializer_list>

IMPLEMENT_DYNAMIC(DIASerialTCPIP, CDiaGeneral)
IMPLEMENT_DYNAMIC(DIASerialTCPIPModem, CDiaGeneral)
IMPLEMENT_DYNAMIC(DIASerialTCPIPLogonScript, CDiaGeneral)
IMPLEMENT_DYNAMIC(CDiaSetupPPPAdvanced, CDiaGeneral)

namespace {

const TCPIPAddressControls kSerialTCPIPIds = {DIASerialTCPIP::IDC_HOST,   DIASerialTCPIP::IDC_ADDRESS,
                                              DIASerialTCPIP::IDC_SUBNET, DIASerialTCPIP::IDC_GATEWAY,
                                              DIASerialTCPIP::IDC_DNS1,   DIASerialTCPIP::IDC_DNS2};

// An id without a control in the dialog is passed over.
void SerialTCPIPEnable(CWnd* dialog, std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (CWnd* control = dialog->GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

void SerialTCPIPSetCheck(CWnd* dialog, int id, int on)
{
    if (auto* button = static_cast<CButton*>(dialog->GetDlgItem(id)))
        button->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

// A missing control reads as 0, and so does any state other than BST_CHECKED.
int SerialTCPIPChecked(CWnd* dialog, int id)
{
    auto* button = static_cast<CButton*>(dialog->GetDlgItem(id));
    return button && button->GetCheck() == BST_CHECKED ? 1 : 0;
}

int SerialTCPIPIsDigit(unsigned char c) { return c >= '0' && c <= '9' ? 1 : 0; }

} // namespace

// ---- TCP/IP Settings

DIASerialTCPIP::DIASerialTCPIP(DSetupNetConn* connection, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_connection(connection)
{
    // Copies the whole connection, not just the addresses, because Apply later writes the whole
    // copy back. A null connection leaves m_own with its default values.
    if (connection)
        m_own.CopyFrom(connection);
    // The host choice decides which address edits can be used, so they are enabled anew at each
    // change of it.
    OnNotify(IDC_HOST, CBN_SELCHANGE, [this] { EnableTCPIPAddresses(this, kSerialTCPIPIds); });
}

void DIASerialTCPIP::DoDataExchange(CDataExchange* dx)
{
    const int ids[] = {IDC_ADDRESS, IDC_SUBNET, IDC_GATEWAY, IDC_DNS1, IDC_DNS2};
    // Ties each edit to its CIPEdit, whose subclassing installs the digit-and-dot filter. The
    // order of ids fixes which slot of m_edits belongs to which address.
    for (int i = 0; i < 5; ++i)
        DDX_Control(dx, ids[i], m_edits[i]);
}

void DIASerialTCPIP::InitControls()
{
    CDiaGeneral::InitControls();
    LoadTCPIPAddresses(this, kSerialTCPIPIds, m_own);
    // Cleared last, so that filling the controls does not leave the dialog marked as changed.
    SetDirty(0);
}

int DIASerialTCPIP::ValidateAndApply()
{
    if (!UpdateData(TRUE))
        return 0;
    // The entries go into m_own before they are tested. If the check fails, m_own keeps the
    // refused text, but the caller's connection is untouched and the base class does not go on to
    // Apply.
    StoreTCPIPAddresses(this, kSerialTCPIPIds, m_own);
    if (!CheckTCPIPAddresses(this, kSerialTCPIPIds, m_own))
        return 0;
    return CDiaGeneral::ValidateAndApply();
}

void DIASerialTCPIP::Apply()
{
    CDiaGeneral::Apply();
    // Overwrites every copied setting, so a change made to the connection elsewhere while this
    // dialog is open would be lost.
    if (m_connection)
        m_connection->CopyFrom(&m_own);
}

// ---- Modem setup

DIASerialTCPIPModem::DIASerialTCPIPModem(DSetupNetConn* connection, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_connection(connection)
{
    CCmdTarget::OnCommand(IDC_ENABLE, [this] { enableEdits(); });
}

void DIASerialTCPIPModem::InitControls()
{
    CDiaGeneral::InitControls();
    // The idle edit accepts typed digits only, since Apply reads its text as a decimal number.
    if (CWnd* idle = GetDlgItem(IDC_IDLE))
        SubclassEditProc(idle, SerialTCPIPIsDigit, false);
    if (m_connection) {
        SerialTCPIPSetCheck(this, IDC_ENABLE, m_connection->m_ModemEnabled.GetValue());
        SetDlgItemText(IDC_IDLE, FormatString("%d", m_connection->m_ModemDisconnectIdle.GetValue()));
        SetDlgItemText(IDC_PHONE, m_connection->m_ModemTelephoneNumber.GetString());
        SetDlgItemText(IDC_SETUP_STRING, m_connection->m_ModemSetupString.GetString());
    }
    // Runs after the check box is loaded, because it takes the state of the edits from that box.
    enableEdits();
    SetDirty(0);
}

// Disabling an edit keeps its text, so Apply still stores the idle time, phone number and setup
// string while the modem is switched off.
void DIASerialTCPIPModem::enableEdits()
{
    SerialTCPIPEnable(this, {IDC_IDLE, IDC_PHONE, IDC_SETUP_STRING}, SerialTCPIPChecked(this, IDC_ENABLE) != 0);
}

void DIASerialTCPIPModem::Apply()
{
    CDiaGeneral::Apply();
    if (!m_connection)
        return;
    m_connection->m_ModemEnabled.SetValue(SerialTCPIPChecked(this, IDC_ENABLE));
    // An empty edit is stored as 0, since strtoul finds no digits in it.
    m_connection->m_ModemDisconnectIdle.SetValue(int(std::strtoul(GetDlgItemText(IDC_IDLE).c_str(), nullptr, 10)));
    m_connection->m_ModemTelephoneNumber.SetText(GetDlgItemText(IDC_PHONE));
    m_connection->m_ModemSetupString.SetText(GetDlgItemText(IDC_SETUP_STRING));
}

// ---- Logon Script

DIASerialTCPIPLogonScript::DIASerialTCPIPLogonScript(DSetupNetConn* connection, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_connection(connection)
{
}

void DIASerialTCPIPLogonScript::InitControls()
{
    CDiaGeneral::InitControls();
    CString text;
    // Empty rows are left out of the text. A script in rows 0 and 2 shows as two adjoining lines,
    // and OK then stores it in rows 0 and 1.
    if (m_connection)
        for (const auto& row : m_connection->m_LogonScript)
            if (!row.GetString().IsEmpty())
                text += row.GetString() + "\r\n";
    SetDlgItemText(IDC_SCRIPT, text);
    SetDirty(0);
}

// Splits the text at each '\n' and drops a '\r' before it. For "ab\r\ncd", the first pass ends at
// index 3, takes "ab\r" and stores "ab"; the next starts at 4 and stores "cd". Used on a scratch
// connection by Validate and on the real one by Apply, so both see the same rows.
void DIASerialTCPIPLogonScript::storeLines(DSetupNetConn& connection)
{
    // Emptied first, so a script that has become shorter leaves no old lines behind it.
    for (auto& row : connection.m_LogonScript)
        row.SetText("");
    const CString text = GetDlgItemText(IDC_SCRIPT);
    int row = 0;
    int start = 0;
    // Lines beyond the last row are not stored. A blank line typed between others takes up a row
    // of its own.
    while (row < DSetupNetConn::kScriptRows && start < text.GetLength()) {
        int end = start;
        while (end < text.GetLength() && text[end] != '\n')
            ++end;
        CString line = text.Mid(start, end - start);
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
            line = line.Left(line.GetLength() - 1);
        connection.m_LogonScript[row++].SetText(line.Left(kLineLength));
        // Steps over the '\n'; after a last line without one, start lies past the end and the loop
        // stops.
        start = end + 1;
    }
}

int DIASerialTCPIPLogonScript::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    if (!m_connection)
        return 1;
    // The terminal's check on a scratch copy: only a refused script line
    // keeps the dialog open (the copy's other settings are the serial
    // dialog's to judge).
    DSetupNetConn scratch;
    scratch.CopyFrom(m_connection);
    storeLines(scratch);
    if (scratch.Verify(nullptr))
        return 1;
    // The offending field is recognised by its address, so the loop must refer to scratch's own
    // rows; a copied row would never match.
    for (const auto& row : scratch.m_LogonScript)
        if (scratch.GetOffendingField() == &row) {
            if (CWnd* edit = GetDlgItem(IDC_SCRIPT))
                edit->SetFocus();
            return 0;
        }
    // Verify failed on a setting outside the script, which does not keep this dialog open.
    return 1;
}

void DIASerialTCPIPLogonScript::Apply()
{
    CDiaGeneral::Apply();
    if (m_connection)
        storeLines(*m_connection);
}

// ---- Advanced PPP Settings

CDiaSetupPPPAdvanced::CDiaSetupPPPAdvanced(DSetupNetConn* connection, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_connection(connection)
{
    // Later edits go to this copy, which Apply writes back whole.
    if (connection)
        m_own.CopyFrom(connection);
    // Both request boxes share one handler, which sets both address edits from the current checks.
    for (int id : {IDC_REQUEST_REMOTE, IDC_REQUEST_LOCAL})
        CCmdTarget::OnCommand(UINT(id), [this] { enableEdits(); });
}

void CDiaSetupPPPAdvanced::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_REMOTE, m_remote);
    DDX_Control(dx, IDC_LOCAL, m_local);
}

void CDiaSetupPPPAdvanced::InitControls()
{
    CDiaGeneral::InitControls();
    SerialTCPIPSetCheck(this, IDC_VJ, m_own.m_UseVJCompression.GetValue());
    SerialTCPIPSetCheck(this, IDC_REQUEST_REMOTE, m_own.m_RequestRemoteAddress.GetValue());
    SerialTCPIPSetCheck(this, IDC_REMOTE_GATEWAY, m_own.m_UseRemoteAsGW.GetValue());
    SerialTCPIPSetCheck(this, IDC_REQUEST_LOCAL, m_own.m_RequestLocalAddress.GetValue());
    SetDlgItemText(IDC_REMOTE, m_own.m_RequestedRemoteAddress.GetString());
    SetDlgItemText(IDC_LOCAL, m_own.m_RequestedLocalAddress.GetString());
    // Needs the request boxes loaded above, as it reads their checks to enable the edits.
    enableEdits();
    SetDirty(0);
}

void CDiaSetupPPPAdvanced::enableEdits()
{
    SerialTCPIPEnable(this, {IDC_REMOTE}, SerialTCPIPChecked(this, IDC_REQUEST_REMOTE) != 0);
    SerialTCPIPEnable(this, {IDC_LOCAL}, SerialTCPIPChecked(this, IDC_REQUEST_LOCAL) != 0);
}

int CDiaSetupPPPAdvanced::ValidateAndApply()
{
    if (!UpdateData(TRUE))
        return 0;
    // All settings are taken into m_own before the first test, so a refused address does not
    // depend on what was stored last; the caller's connection changes only in Apply.
    m_own.m_UseVJCompression.SetValue(SerialTCPIPChecked(this, IDC_VJ));
    m_own.m_RequestRemoteAddress.SetValue(SerialTCPIPChecked(this, IDC_REQUEST_REMOTE));
    m_own.m_UseRemoteAsGW.SetValue(SerialTCPIPChecked(this, IDC_REMOTE_GATEWAY));
    m_own.m_RequestLocalAddress.SetValue(SerialTCPIPChecked(this, IDC_REQUEST_LOCAL));
    m_own.m_RequestedRemoteAddress.SetText(GetDlgItemText(IDC_REMOTE));
    m_own.m_RequestedLocalAddress.SetText(GetDlgItemText(IDC_LOCAL));
    // An address is tested only while its request box is checked; otherwise its text is stored as
    // it stands, even if empty. When both are bad, the remote one is reported first and the local
    // one only on the next OK.
    if (m_own.m_RequestRemoteAddress.GetValue() &&
        !DFTCPIPAddress::IsValidAddress(m_own.m_RequestedRemoteAddress.GetString())) {
        ReportBadIPAddress(this, IDC_REMOTE);
        return 0;
    }
    if (m_own.m_RequestLocalAddress.GetValue() &&
        !DFTCPIPAddress::IsValidAddress(m_own.m_RequestedLocalAddress.GetString())) {
        ReportBadIPAddress(this, IDC_LOCAL);
        return 0;
    }
    return CDiaGeneral::ValidateAndApply();
}

void CDiaSetupPPPAdvanced::Apply()
{
    CDiaGeneral::Apply();
    // Writes back the full copy, including the settings this dialog does not show, as they were
    // when it was constructed.
    if (m_connection)
        m_connection->CopyFrom(&m_own);
}
