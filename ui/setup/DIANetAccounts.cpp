/*
 * Edits the project's account list in place through a name list, two text fields and a check list
 * of rights. Append and Update read the controls into a scratch account and let it verify itself
 * before the project is touched. After each change the name list is rebuilt, and a posted
 * WM_SELECT_ACCOUNT reloads the fields from the selected row. m_selected points into the project's
 * list, so it has to be looked up again or cleared whenever the list or the selection changes.
 */
#include "ui/setup/DIANetAccounts.h"

#include "docmodel/ErrorRecord.h"
#include "encoders/TOSetupNetwork.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "project/DSetupNetConnections.h"
#include "strings/blocklist.h"
#include "strings/netsetup.h"
#include "strings/network.h"

#include <memory>

IMPLEMENT_DYNAMIC(DIANetAccounts, CDiaGeneral)

namespace {

// The labels of the four access rights, by index.
CString NetAccountsRightLabel(int right)
{
    switch (right) {
    case 0:
        return LoadResString(IDS_RIGHT_SERIAL_CONNECT);
    case 1:
        return LoadResString(IDS_RIGHT_ACCESS_TERMINAL_CONTROLLER);
    case 2:
        return LoadResString(IDS_RIGHT_FTP_WRITE);
    default:
        return LoadResString(IDS_RIGHT_FTP_READ);
    }
}

} // namespace

DIANetAccounts::DIANetAccounts(CWnd* parent) : CDiaGeneral(IDD, parent), m_accounts(GetSetupNetAccounts())
{
    CCmdTarget::OnCommand(IDC_APPEND, [this] { onAppend(); });
    CCmdTarget::OnCommand(IDC_UPDATE, [this] { onUpdate(); });
    CCmdTarget::OnCommand(IDC_DELETE, [this] { onDelete(); });
}

void DIANetAccounts::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_NAME, m_name);
    DDX_Text(dx, IDC_PASSWORD, m_password);
}

void DIANetAccounts::InitControls()
{
    CDiaGeneral::InitControls();
    // Without an encoder the text lengths stay unlimited here and the rights list stays empty.
    TOSetupNetAccount* encoder = GetNetAccountEncoder();
    if (encoder)
        for (int id : {IDC_NAME, IDC_PASSWORD})
            if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id)))
                edit->LimitText(encoder->GetMaxTextLength());
    m_list.SubclassDlgItem(IDC_ACCOUNTS, this);
    m_list.InsertColumn(0, "Accounts", LVCFMT_LEFT, 135);
    m_rights.SubclassDlgItem(IDC_RIGHTS, this);
    const DSetupNetAccount defaults;
    for (int right = 0; right < DSetupNetAccount::kRights; ++right) {
        if (!encoder || !encoder->IsAccessRightSupported(right))
            continue;
        const int row = m_rights.AddString(NetAccountsRightLabel(right));
        // Unsupported rights get no row, so row and right can differ: if right 1 is skipped, right
        // 2 may sit in row 1. The item data keeps the real index for every later read and write.
        m_rights.SetItemData(row, std::uintptr_t(right));
        int flag = 0;
        defaults.GetAccessRight(right, &flag);
        m_rights.SetCheck(row, flag ? 1 : 0);
    }
    fillAccounts();
    updateSelection();
    SetDirty(0);
}

// Compares the whole name, case included, and gives -1 when no row has it.
int DIANetAccounts::rowOf(const CString& name)
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetItemText(row, 0) == name)
            return row;
    return -1;
}

void DIANetAccounts::fillAccounts()
{
    m_list.DeleteAllItems();
    if (!m_accounts)
        return;
    POSITION p;
    for (DBase* a = m_accounts->GetFirst(p); a; a = m_accounts->GetNext(p)) {
        auto* account = dynamic_cast<DSetupNetAccount*>(a);
        if (!account)
            continue;
        // The list keeps its rows in ascending order of their text.
        const CString name = account->m_Username.GetText();
        // Goes past each name that sorts before or equal to the new one, ignoring case: with
        // "Anna" and "Carl" listed, "bob" stops at row 1. Names that compare equal keep their
        // project order.
        int row = 0;
        while (row < m_list.GetItemCount() && m_list.GetItemText(row, 0).CompareNoCase(name) <= 0)
            ++row;
        m_list.InsertItem(row, name);
    }
}

// Finds the account by the text of the selected row, so the list has to be filled first. No
// selected row or no account list gives nullptr.
void DIANetAccounts::updateSelection()
{
    const int row = m_list.GetSingleSelection();
    m_selected = row >= 0 && m_accounts ? m_accounts->FindAccount(m_list.GetItemText(row, 0)) : nullptr;
}

void DIANetAccounts::showSelection()
{
    updateSelection();
    // With nothing selected, the fields and checks show the values of a newly constructed account,
    // ready for an Append.
    const DSetupNetAccount fresh;
    const DSetupNetAccount& shown = m_selected ? *m_selected : fresh;
    SetDlgItemText(IDC_NAME, shown.m_Username.GetText());
    SetDlgItemText(IDC_PASSWORD, shown.m_Password.GetText());
    for (int row = 0; row < m_rights.GetCount(); ++row) {
        int flag = 0;
        shown.GetAccessRight(int(m_rights.GetItemData(row)), &flag);
        m_rights.SetCheck(row, flag ? 1 : 0);
    }
    SetDirty(0);
}

BOOL DIANetAccounts::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The reload is posted, not called, so it runs after the list has finished this notification;
    // until then m_selected still names the earlier account.
    if (header && wParam == IDC_ACCOUNTS && header->code == OELN_SELCHANGED)
        PostMessage(WM_SELECT_ACCOUNT);
    return CDiaGeneral::OnNotify(wParam, lParam, result);
}

LRESULT DIANetAccounts::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SELECT_ACCOUNT) {
        showSelection();
        return 0;
    }
    return CDiaGeneral::WindowProc(message, wParam, lParam);
}

// Fills only the scratch account, so a refused entry leaves the project as it was. The name is
// trimmed before it is stored and later compared; the password is taken as typed. Rights without a
// row keep the scratch account's default.
bool DIANetAccounts::readControls(DSetupNetAccount& scratch)
{
    UpdateData(TRUE);
    m_name.Trim();
    scratch.m_Username.SetText(m_name);
    scratch.m_Password.SetText(m_password);
    for (int row = 0; row < m_rights.GetCount(); ++row)
        scratch.SetAccessRight(int(m_rights.GetItemData(row)), m_rights.GetCheck(row) == 1 ? 1 : 0);
    if (scratch.Verify(nullptr))
        return true;
    ShowLastError();
    return false;
}

// Expects a verified scratch account and a non-null m_accounts; both callers test for these first.
void DIANetAccounts::appendAccount(const DSetupNetAccount& scratch)
{
    if (m_accounts->FindAccount(scratch.m_Username.GetText())) {
        AfxMessageBox(LoadResString(IDS_ACCOUNT_EXISTS).c_str(), MB_OK);
        return;
    }
    auto account = std::make_unique<DSetupNetAccount>();
    account->CopyFrom(&scratch);
    // release() gives up ownership to the list, which keeps the raw pointer.
    m_accounts->AddTail(account.release());
    m_accounts->SetModified(1);
    fillAccounts();
    SetDirty(0);
    PostMessage(WM_SELECT_ACCOUNT);
}

void DIANetAccounts::onAppend()
{
    DSetupNetAccount scratch;
    if (m_accounts && readControls(scratch))
        appendAccount(scratch);
}

void DIANetAccounts::onUpdate()
{
    DSetupNetAccount scratch;
    if (!m_accounts || !readControls(scratch))
        return;
    // With no account selected, Update works as Append, including its test for an existing name.
    if (!m_selected) {
        appendAccount(scratch);
        return;
    }
    const CString name = scratch.m_Username.GetText();
    // The lookup would find the selected account itself when its name is unchanged, so only a new
    // name is tested. Saving "ann" as "ann" passes; renaming it to "bob" is refused if "bob"
    // exists.
    if (name != m_selected->m_Username.GetText() && m_accounts->FindAccount(name)) {
        AfxMessageBox(LoadResString(IDS_ACCOUNT_EXISTS).c_str(), MB_OK);
        return;
    }
    // Copying into the existing object keeps its place in the project's list and keeps m_selected
    // valid.
    m_selected->CopyFrom(&scratch);
    m_accounts->SetModified(1);
    fillAccounts();
    // The rebuild discarded the old rows, and a new name may sort elsewhere, so the row is
    // searched again.
    m_list.SelectSingle(rowOf(name));
    updateSelection();
    SetDirty(0);
    PostMessage(WM_SELECT_ACCOUNT);
}

void DIANetAccounts::onDelete()
{
    if (!m_selected || !m_accounts)
        return;
    // "No" is the default button, so a stray Enter deletes nothing.
    if (MessageBoxWithCaption(LoadResString(IDS_DELETE_ACCOUNT_QUESTION).c_str(),
                              LoadResString(IDS_DELETE_CAPTION).c_str(),
                              MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING) != IDYES)
        return;
    // Read before the rebuild, which discards the rows and their selection.
    const int row = m_list.GetSingleSelection();
    if (POSITION p = m_accounts->Find(m_selected))
        m_accounts->DeleteAt(p);
    // Cleared at once so that nothing below can reach the removed account.
    m_selected = nullptr;
    m_accounts->SetModified(1);
    fillAccounts();
    SetDirty(0);
    const int count = m_list.GetItemCount();
    // Selects the account that moved into the freed row, or the last one. Of three accounts,
    // deleting row 0 selects row 0 again; deleting row 2 leaves a count of 2 and selects row 1.
    if (count > 0)
        m_list.SelectSingle(row < count ? row : count - 1);
    updateSelection();
    PostMessage(WM_SELECT_ACCOUNT);
}

void DIANetAccounts::OnOK()
{
    // Every change is in the project already.
    RestoreOwnToolboxes();
    CDialog::OnOK();
}

bool RunNetAccountsDialog()
{
    DIANetAccounts dialog;
    return dialog.DoModal() == IDOK;
}
