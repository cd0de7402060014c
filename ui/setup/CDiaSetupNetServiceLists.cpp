/*
 * Implements the dialogs for an SMTP client, a TSNP client and a TSNP server, working on the copy
 * of the service that the base class provides. The two clients share a list of up to sixteen
 * numbered entries: every change goes into the copy first, the list is rebuilt from it, and a
 * posted message then brings the selection state up to date. Derived dialogs supply GetEntry and
 * react through OnEntrySelected and OnEntryFreed. The TSNP client also holds the project's default
 * station and keeps two combo boxes in step with the list. The server has no list but a client
 * count limited by the encoder.
 */
#include "ui/setup/CDiaSetupNetServiceLists.h"

#include "encoders/TOSetupNetwork.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "strings/blocklist.h"
#include "strings/netsetup.h"
#include "strings/project.h"
#include "ui/framework/BindingTable.h"
#include "ui/framework/CharFilters.h"
#include "ui/framework/ComboFill.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CDiaSetupNetServiceAddresses, CDiaSetupNetServiceBase)
IMPLEMENT_DYNAMIC(CDiaSetupNetServiceSMTPClient, CDiaSetupNetServiceAddresses)
IMPLEMENT_DYNAMIC(CDiaSetupNetServiceTSNPClient, CDiaSetupNetServiceAddresses)
IMPLEMENT_DYNAMIC(CDiaSetupNetServiceTSNPServer, CDiaSetupNetServiceBase)

namespace {

// Entries are numbered 1 to 16, and 0 stands for no entry throughout.
constexpr int kAddressListEntries = 16;

int AddressListIsDigit(unsigned char c) { return c >= '0' && c <= '9' ? 1 : 0; }

// Ids without a control are skipped.
void AddressListEnable(CWnd* dialog, std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (CWnd* control = dialog->GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

CString AddressListNumber(int number) { return CString(FormatString("%d", number).c_str()); }

} // namespace

// ===== the address list

CDiaSetupNetServiceAddresses::CDiaSetupNetServiceAddresses(UINT templateId, DSetupNetService* service, UINT listId,
                                                           UINT editId, UINT fullText, UINT deleteQuestion,
                                                           CWnd* parent)
    : CDiaSetupNetServiceBase(templateId, service, parent), m_listId(listId), m_editId(editId), m_fullText(fullText),
      m_deleteQuestion(deleteQuestion)
{
    // Wired in the constructor of the shared class, so both client dialogs get the three buttons
    // without code of their own.
    CCmdTarget::OnCommand(IDC_APPEND, [this] { AppendEntry(); });
    CCmdTarget::OnCommand(IDC_UPDATE, [this] { UpdateEntry(); });
    CCmdTarget::OnCommand(IDC_DELETE, [this] { DeleteEntry(); });
}

// Must run before FillList, since it attaches m_list to the control and creates the columns that
// FillList writes to.
void CDiaSetupNetServiceAddresses::SetupList(const char* secondColumn, int width)
{
    m_list.SubclassDlgItem(m_listId, this);
    m_list.InsertColumn(0, "Index", LVCFMT_LEFT, 38);
    m_list.InsertColumn(1, secondColumn, LVCFMT_LEFT, width);
}

void CDiaSetupNetServiceAddresses::FillList()
{
    m_list.DeleteAllItems();
    for (int number = 1; number <= kAddressListEntries; ++number) {
        DString* entry = GetEntry(number);
        // Unused entries get no row, so row and number differ: with entries 1 and 3 in use, row 0
        // is number 1 and row 1 is number 3.
        if (!entry || entry->GetText().IsEmpty())
            continue;
        const int row = m_list.InsertItem(m_list.GetItemCount(), AddressListNumber(number));
        m_list.SetItemText(row, 1, entry->GetText());
        // The number travels with the row; the other methods read it back from here instead of
        // computing it from the row.
        m_list.SetItemData(row, std::uintptr_t(number));
    }
}

BOOL CDiaSetupNetServiceAddresses::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Posted instead of called directly, so SelectEntry reads the selection after the list has
    // finished the current notification.
    if (header && UINT(wParam) == m_listId && header->code == OELN_SELCHANGED)
        PostMessage(WM_SELECT_ENTRY);
    return CDiaSetupNetServiceBase::OnNotify(wParam, lParam, result);
}

LRESULT CDiaSetupNetServiceAddresses::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SELECT_ENTRY) {
        SelectEntry();
        return 0;
    }
    return CDiaSetupNetServiceBase::WindowProc(message, wParam, lParam);
}

// Brings m_selected, m_selectedRow and the edit in line with the list. Runs from the posted
// message, both after a click and after the list was rebuilt.
void CDiaSetupNetServiceAddresses::SelectEntry()
{
    m_selectionChanged = 0;
    const int row = m_list.GetSingleSelection();
    // Without a selection the row is negative and the number 0, which leaves m_selected null.
    const int number = row >= 0 ? int(m_list.GetItemData(row)) : 0;
    m_selected = number >= 1 && number <= kAddressListEntries ? GetEntry(number) : nullptr;
    // With nothing selected the edit keeps its text, so what the user typed can still be appended.
    // Loading an entry is no change by the user, hence the reset of the dirty mark.
    if (m_selected) {
        SetDlgItemText(m_editId, m_selected->GetText());
        SetDirty(0);
    }
    m_selectedRow = row;
    // Called last so that the derived dialog finds the new selection already in place.
    OnEntrySelected();
}

void CDiaSetupNetServiceAddresses::AppendEntry()
{
    CString text = GetDlgItemText(m_editId);
    text.Trim();
    DString* free = nullptr;
    // Takes the lowest free number: with 1, 2 and 4 in use the text becomes entry 3. An entry that
    // GetEntry cannot supply is passed over.
    for (int number = 1; number <= kAddressListEntries && !free; ++number)
        if (DString* entry = GetEntry(number); entry && entry->GetText().IsEmpty())
            free = entry;
    // With no free entry the user gets a message, and neither the list nor the edit changes.
    if (!free) {
        AfxMessageBox(LoadResString(m_fullText).c_str(), MB_OK);
        return;
    }
    // An empty text leaves the entry free, and FillList then shows no row for it.
    free->SetText(text);
    FillList();
    SetDirty(0);
    // Marks a selection update as pending until SelectEntry clears it.
    m_selectionChanged = 1;
    PostMessage(WM_SELECT_ENTRY);
}

void CDiaSetupNetServiceAddresses::UpdateEntry()
{
    // With no entry selected there is nothing to replace, so the text is added as a new entry.
    if (!m_selected) {
        AppendEntry();
        return;
    }
    // Row and number are read before FillList, which deletes the rows together with the numbers
    // stored in them.
    const int row = m_selectedRow;
    const int number = row >= 0 ? int(m_list.GetItemData(row)) : 0;
    CString text = GetDlgItemText(m_editId);
    text.Trim();
    m_selected->SetText(text);
    // Clearing the text amounts to deleting the entry, so the derived dialog is told here as it is
    // in DeleteEntry.
    if (text.IsEmpty())
        OnEntryFreed(number);
    FillList();
    SetDirty(0);
    // Selects the same position, not the same entry. If entries 1, 3 and 5 were listed and 3 was
    // emptied, row 1 now shows entry 5.
    m_list.SelectSingle(row);
    m_selectionChanged = 1;
    PostMessage(WM_SELECT_ENTRY);
}

void CDiaSetupNetServiceAddresses::DeleteEntry()
{
    if (!m_selected)
        return;
    // The second button, No, is the default, so pressing Enter does not delete.
    if (MessageBoxWithCaption(LoadResString(m_deleteQuestion).c_str(), LoadResString(IDS_DELETE_CAPTION).c_str(),
                              MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING) != IDYES)
        return;
    const int row = m_selectedRow;
    const int number = row >= 0 ? int(m_list.GetItemData(row)) : 0;
    // The range check covers the case of no row, where the number is 0. Deleting empties the text;
    // the numbers of the other entries stay as they are.
    if (DString* entry = number >= 1 && number <= kAddressListEntries ? GetEntry(number) : nullptr) {
        entry->SetText("");
        OnEntryFreed(number);
    }
    // OnEntryFreed has run by now, so the rebuilt controls already reflect what the derived dialog
    // changed.
    FillList();
    m_list.SelectSingle(row);
    m_selectionChanged = 1;
    PostMessage(WM_SELECT_ENTRY);
}

// ===== the SMTP client

CDiaSetupNetServiceSMTPClient::CDiaSetupNetServiceSMTPClient(DSetupNetServiceSMTPClient* service, CWnd* parent)
    : CDiaSetupNetServiceAddresses(IDD, service, IDC_ADDRESSES, IDC_ADDRESS, IDS_SMTP_ADDRESSES_FULL,
                                   IDS_DELETE_ADDRESS_QUESTION, parent)
{
}

DString* CDiaSetupNetServiceSMTPClient::GetEntry(int number)
{
    DSetupNetServiceSMTPClient::EmailAddressField* entry = nullptr;
    // The pointer is used only when GetAddress reports success. It points into the copy, so edits
    // to the list stay in the dialog's own data.
    return Copy<DSetupNetServiceSMTPClient>().GetAddress(number, entry) ? entry : nullptr;
}

void CDiaSetupNetServiceSMTPClient::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_PORT, m_port);
    DDX_Text(dx, IDC_MAIL_SERVER, m_mailServer);
    // Each length check directly follows the exchange of its own text, because the check refers to
    // the control exchanged last.
    DDV_MaxChars(dx, m_mailServer, kTextLength);
    DDX_Text(dx, IDC_DOMAIN, m_domain);
    DDV_MaxChars(dx, m_domain, kTextLength);
    DDX_Text(dx, IDC_MY_ADDRESS, m_myAddress);
    DDV_MaxChars(dx, m_myAddress, kTextLength);
    DDX_CBString(dx, IDC_CONNECTION, m_connection);
}

int CDiaSetupNetServiceSMTPClient::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Service = DSetupNetServiceSMTPClient;
    using Self = CDiaSetupNetServiceSMTPClient;
    using Row = BindingRow<Self, Service>;
    static constexpr Row rows[] = {
        Row{field<&Service::m_Port>, ulongMember<&Self::m_port>, IDC_PORT}.items({1316}),
        Row{field<&Service::m_MailServer>, member<&Self::m_mailServer>, IDC_MAIL_SERVER}.items({1368}),
        Row{field<&Service::m_MyDomainName>, member<&Self::m_domain>, IDC_DOMAIN}.items({1369}),
        Row{field<&Service::m_MyEmailAddress>, member<&Self::m_myAddress>, IDC_MY_ADDRESS}.items({1370}),
        Row{field<&Service::m_Connection>, member<&Self::m_connection>, IDC_CONNECTION}.items({1371}),
    };
    // Bound to the copy that also holds the address list, so settings and list are kept together.
    return FillBinding(rows, index, *this, &Copy<Service>(), binding, this);
}

void CDiaSetupNetServiceSMTPClient::InitControls()
{
    CDiaGeneral::InitControls();
    if (CWnd* port = GetDlgItem(IDC_PORT))
        SubclassEditProc(port, AddressListIsDigit, false);
    for (int id : {IDC_MAIL_SERVER, IDC_DOMAIN, IDC_MY_ADDRESS})
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id)))
            edit->LimitText(kTextLength);
    SetupList("Email Addresses", 190);
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION)))
        FillAndSelectEnumCombo(combo, Copy<DSetupNetServiceSMTPClient>().m_Connection);
    FillList();
    // Comes last so that filling the controls does not count as a change by the user.
    SetDirty(0);
}

// ===== the TSNP client

CDiaSetupNetServiceTSNPClient::CDiaSetupNetServiceTSNPClient(DSetupNetServiceTSNPClient* service, CWnd* parent)
    : CDiaSetupNetServiceAddresses(IDD, service, IDC_SERVERS, IDC_ADDRESS, IDS_TSNP_SERVERS_FULL,
                                   IDS_DELETE_TSNP_SERVER_QUESTION, parent)
{
    if (DProject* project = GetProject())
        m_defaultStation = int(project->m_DefaultTSNPStation.GetValue());
    CCmdTarget::OnCommand(IDC_CLOCK_SYNC, [this] { enableClockServer(); });
    CCmdTarget::OnNotify(IDC_DEFAULT_SERVER, CBN_SELCHANGE, [this] { onDefaultServer(); });
}

DString* CDiaSetupNetServiceTSNPClient::GetEntry(int number)
{
    DSetupNetServiceTSNPClient::TSNPServer* entry = nullptr;
    return Copy<DSetupNetServiceTSNPClient>().GetServer(number, entry) ? entry : nullptr;
}

// The default server combo box is missing here on purpose: onDefaultServer keeps its value as a
// number.
void CDiaSetupNetServiceTSNPClient::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_PORT, m_port);
    DDX_Check(dx, IDC_CLOCK_SYNC, m_clockSync);
    DDX_CBString(dx, IDC_CLOCK_SERVER, m_clockServer);
}

int CDiaSetupNetServiceTSNPClient::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Service = DSetupNetServiceTSNPClient;
    using Self = CDiaSetupNetServiceTSNPClient;
    using Row = BindingRow<Self, Service>;
    static constexpr Row rows[] = {
        Row{field<&Service::m_Port>, ulongMember<&Self::m_port>, IDC_PORT}.items({1316}),
        {field<&Service::m_ClockSync>, longMember<&Self::m_clockSync>, IDC_CLOCK_SYNC},
        {field<&Service::m_ClockServer>, member<&Self::m_clockServer>, IDC_CLOCK_SERVER},
    };
    return FillBinding(rows, index, *this, &Copy<Service>(), binding, this);
}

void CDiaSetupNetServiceTSNPClient::InitControls()
{
    CDiaGeneral::InitControls();
    if (CWnd* port = GetDlgItem(IDC_PORT))
        SubclassEditProc(port, AddressListIsDigit, false);
    SetupList("TSNP Server", 112);
    // Calls the override below, which fills the two combo boxes along with the list.
    FillList();
    enableClockServer();
    // If the exchange left no text, the number stored in the copy is shown. This must follow
    // FillList, which resets the combo box and puts the earlier text back.
    if (auto* clock = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CLOCK_SERVER)); clock && clock->GetWindowText().IsEmpty())
        clock->SetWindowText(AddressListNumber(int(Copy<DSetupNetServiceTSNPClient>().m_ClockServer.GetValue())));
    auto& copy = Copy<DSetupNetServiceTSNPClient>();
    const UINT ids[2][4] = {{IDC_DATA_LABEL, IDC_DATA_EDIT, IDC_DATA_BUTTON, IDC_DATA_NAME},
                            {IDC_CTRL_LABEL, IDC_CTRL_EDIT, IDC_CTRL_BUTTON, IDC_CTRL_NAME}};
    // Both register groups edit values inside the copy.
    DIOValue* values[2] = {&copy.m_DataRegIO, &copy.m_CtrlRegIO};
    for (int i = 0; i < 2; ++i) {
        m_ioEdits[i].SubclassDlgItem(ids[i][1], this);
        m_ioButtons[i].SubclassDlgItem(ids[i][2], this);
        m_io[i].Init(GetDlgItem(ids[i][0]), &m_ioEdits[i], &m_ioButtons[i], nullptr, nullptr, GetDlgItem(ids[i][3]),
                     values[i]);
    }
    // Nothing is selected at the start, so Update and Delete begin disabled.
    enableEntryButtons();
    SetDirty(0);
}

void CDiaSetupNetServiceTSNPClient::FillList()
{
    auto* defaults = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DEFAULT_SERVER));
    auto* clock = dynamic_cast<CComboBox*>(GetDlgItem(IDC_CLOCK_SERVER));
    // Saved before ResetContent, which clears the text along with the entries. It is put back
    // afterwards even if its number is no longer listed.
    const CString clockText = clock ? clock->GetWindowText() : CString();
    // The list must be rebuilt first, because the combo boxes are filled from its rows.
    CDiaSetupNetServiceAddresses::FillList();
    if (!defaults || !clock)
        return;
    defaults->ResetContent();
    clock->ResetContent();
    // The entry for no server carries 0, the same value m_defaultStation uses for none.
    defaults->SetItemData(defaults->AddString(LoadResString(IDS_NONE)), 0);
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const int number = int(m_list.GetItemData(row));
        const CString text = AddressListNumber(number);
        defaults->SetItemData(defaults->AddString(text), std::uintptr_t(number));
        clock->AddString(text);
    }
    clock->SetWindowText(clockText);
    // Starts on the entry for none and moves if the default is listed. With servers 1 and 3 and
    // default 3, the entries carry 0, 1 and 3, and index 2 is selected.
    defaults->SetCurSel(0);
    for (int i = 0; i < defaults->GetCount(); ++i)
        if (int(defaults->GetItemData(i)) == m_defaultStation)
            defaults->SetCurSel(i);
}

void CDiaSetupNetServiceTSNPClient::onDefaultServer()
{
    auto* defaults = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DEFAULT_SERVER));
    const int index = defaults ? defaults->GetCurSel() : -1;
    // The entry's data is the server number; its index would be wrong as soon as the numbers have
    // gaps.
    m_defaultStation = index >= 0 ? int(defaults->GetItemData(index)) : 0;
}

// Called before the list is rebuilt, so the combo box for the default server already shows none
// after its server was deleted or emptied.
void CDiaSetupNetServiceTSNPClient::OnEntryFreed(int number)
{
    // The default station must name a server that exists.
    if (number == m_defaultStation)
        m_defaultStation = 0;
}

void CDiaSetupNetServiceTSNPClient::OnEntrySelected() { enableEntryButtons(); }

void CDiaSetupNetServiceTSNPClient::enableEntryButtons()
{
    // Append is not included: it needs no selection.
    AddressListEnable(this, {IDC_UPDATE, IDC_DELETE}, m_selected != nullptr);
}

void CDiaSetupNetServiceTSNPClient::enableClockServer()
{
    // Asks the check box itself, since m_clockSync is not updated until the next exchange.
    AddressListEnable(this, {IDC_CLOCK_SERVER}, IsDlgButtonChecked(IDC_CLOCK_SYNC) == BST_CHECKED);
}

// Writes the default station straight to the project, because the service copy does not contain
// it.
void CDiaSetupNetServiceTSNPClient::OnVerified()
{
    if (DProject* project = GetProject())
        project->m_DefaultTSNPStation.SetValue(unsigned(m_defaultStation));
}

// ===== the TSNP server

CDiaSetupNetServiceTSNPServer::CDiaSetupNetServiceTSNPServer(DSetupNetServiceTSNPServer* service, CWnd* parent)
    : CDiaSetupNetServiceBase(IDD, service, parent)
{
}

int CDiaSetupNetServiceTSNPServer::maxClients() const
{
    TOSetupNetService* encoder = GetNetServiceEncoder();
    // Without an encoder a single client is allowed, which makes the valid range 1 to 1.
    return encoder ? encoder->GetMaxClients() : 1;
}

void CDiaSetupNetServiceTSNPServer::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_PORT, m_port);
    // In this dialog IDC_CLOCK_SERVER is a check box; in the TSNP client it is the combo box for
    // the server's number.
    DDX_Check(dx, IDC_CLOCK_SERVER, m_clockSync);
    DDX_Text(dx, IDC_MAX_CLIENTS, m_maxClients);
    // The upper limit is asked from the encoder each time, the same source the spin button uses.
    DDV_MinMaxUInt(dx, m_maxClients, 1, unsigned(maxClients()));
}

int CDiaSetupNetServiceTSNPServer::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Service = DSetupNetServiceTSNPServer;
    using Self = CDiaSetupNetServiceTSNPServer;
    using Row = BindingRow<Self, Service>;
    static constexpr Row rows[] = {
        Row{field<&Service::m_Port>, ulongMember<&Self::m_port>, IDC_PORT}.items({1313}),
        {field<&Service::m_ClockSync>, longMember<&Self::m_clockSync>, IDC_CLOCK_SERVER},
        {field<&Service::m_MaxClients>, ulongMember<&Self::m_maxClients>, IDC_MAX_CLIENTS},
    };
    return FillBinding(rows, index, *this, &Copy<Service>(), binding, this);
}

void CDiaSetupNetServiceTSNPServer::InitControls()
{
    CDiaGeneral::InitControls();
    for (int id : {IDC_PORT, IDC_MAX_CLIENTS})
        if (CWnd* edit = GetDlgItem(id))
            SubclassEditProc(edit, AddressListIsDigit, false);
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN)))
        spin->SetRange32(1, maxClients());
    TOSetupNetService* encoder = GetNetServiceEncoder();
    // The encoder decides whether this server can synchronise clocks; without an encoder the check
    // box stays disabled.
    AddressListEnable(this, {IDC_CLOCK_SERVER},
                      encoder && encoder->IsServerClockSyncApplicable(&Copy<DSetupNetServiceTSNPServer>().m_ClockSync));
    m_ioEdit.SubclassDlgItem(IDC_DATA_EDIT, this);
    m_ioButton.SubclassDlgItem(IDC_DATA_BUTTON, this);
    m_io.Init(GetDlgItem(IDC_DATA_LABEL), &m_ioEdit, &m_ioButton, nullptr, nullptr, GetDlgItem(IDC_DATA_NAME),
              &Copy<DSetupNetServiceTSNPServer>().m_DataRegIO);
    SetDirty(0);
}

BOOL CDiaSetupNetServiceTSNPServer::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Handles just the step of the spin button and leaves other notifications to the base class.
    if (wParam != IDC_SPIN || !header || header->code != UDN_DELTAPOS)
        return CDiaSetupNetServiceBase::OnNotify(wParam, lParam, result);
    const auto* step = reinterpret_cast<NMUPDOWN*>(lParam);
    const int maximum = maxClients();
    // Steps from the text on the screen, so a count just typed is respected. An empty text counts
    // as 0.
    int clients = std::atoi(GetDlgItemText(IDC_MAX_CLIENTS).c_str()) + step->iDelta;
    // The count wraps round: with a maximum of 8, a step up from 8 gives 1 and a step down from 1
    // gives 8.
    if (clients < 1)
        clients = maximum;
    else if (clients > maximum)
        clients = 1;
    SetDlgItemText(IDC_MAX_CLIENTS, AddressListNumber(clients));
    // Member and binding are updated by hand here, since setting the text alone would leave both
    // at the old count until the next exchange.
    m_maxClients = unsigned(clients);
    StoreBindings();
    *result = 0;
    // TRUE reports the notification as handled; the zero result lets the spin button carry out its
    // own change of position.
    return TRUE;
}
