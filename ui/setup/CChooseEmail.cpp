/*
 * Splits a comma-separated list of address numbers into chosen, free and unusable ones, and shows
 * the result in a two-list dialog or a list box. The dialog edits its own copy, m_list, beside the
 * rows: OnAdd and OnRemove change both together, FillLists rebuilds the rows from m_list, and
 * Apply alone writes the caller's text. Both windows use chooseEmailSplit, so a number is classed
 * the same way in each.
 */
#include "ui/setup/CChooseEmail.h"

#include "platform/base/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "project/DSetupNetServices.h"

#include <string>

IMPLEMENT_DYNAMIC(CChooseEmail, CDiaGeneral)

namespace {

constexpr int kChooseEmailAddresses = 16;
const char* const kChooseEmailEmpty = "<empty>";
const char* const kChooseEmailIllegal = "<illegal>";

CString chooseEmailNumber(int number) { return CString(std::to_string(number).c_str()); }

// Takes the numbers of addresses from the scratch list: each address that
// it names (calls add with number and address), then each number 1 to 16
// without an address ("<empty>"); what is left is illegal.
template <class Add, class Other>
void chooseEmailSplit(DSetupNetServiceSMTPClient* smtp, CCommaList& scratch, Add add, Other other)
{
    // Each number handled is removed from scratch, so what is left tells the caller about illegal
    // entries. With addresses for 2 and 3 and the text "2,5,99", add gets 2, other gets 3, add
    // gets 5 as an empty one, and 99 stays. Without a service the first loop is skipped, and 1 to
    // 16 all count as empty.
    DSetupNetServiceSMTPClient::EmailAddressField* entry = nullptr;
    int number = 0;
    for (bool more = smtp && smtp->GetFirstAddress(entry, number); more; more = smtp->GetNextAddress(entry, number)) {
        if (scratch.Remove(chooseEmailNumber(number)))
            add(number, entry->GetText());
        else
            other(number, entry->GetText());
    }
    for (int n = 1; n <= kChooseEmailAddresses && !scratch.IsEmpty(); ++n)
        if (scratch.Remove(chooseEmailNumber(n)))
            add(n, CString(kChooseEmailEmpty));
}

} // namespace

DSetupNetServiceSMTPClient* FindEmailService()
{
    DSetupNetServices* services = GetSetupNetServices();
    return services ? dynamic_cast<DSetupNetServiceSMTPClient*>(services->FindService(DSetupNetServiceSMTPClient::KIND))
                    : nullptr;
}

// The text is held by reference until Apply, so the caller's string must outlive the dialog.
CChooseEmail::CChooseEmail(CString& text, CWnd* parent)
    : CDiaGeneral(IDD, parent), m_text(text), m_list(text.c_str()), m_smtp(FindEmailService())
{
    CWnd::OnCommand(IDC_ADD, [this] { OnAdd(); });
    CWnd::OnCommand(IDC_REMOVE, [this] { OnRemove(); });
}

BOOL CChooseEmail::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->code == NM_DBLCLK && (int(wParam) == IDC_PREDEFINED || int(wParam) == IDC_CHOSEN)) {
        if (int(wParam) == IDC_PREDEFINED)
            OnAdd();
        else
            OnRemove();
        *result = 0;
        return TRUE;
    }
    return CDiaGeneral::OnNotify(wParam, lParam, result);
}

void CChooseEmail::DoDataExchange(CDataExchange* dx)
{
    CDiaGeneral::DoDataExchange(dx);
    DDX_Control(dx, IDC_ADD, m_add);
    DDX_Control(dx, IDC_REMOVE, m_remove);
    DDX_Control(dx, IDC_PREDEFINED, m_predefined);
    DDX_Control(dx, IDC_CHOSEN, m_chosen);
}

BOOL CChooseEmail::OnInitDialog()
{
    CDiaGeneral::OnInitDialog();
    return TRUE;
}

void CChooseEmail::InitControls()
{
    CDiaGeneral::InitControls();
    for (COEListCtrl* list : {&m_predefined, &m_chosen}) {
        list->InsertColumn(0, "Index", LVCFMT_LEFT, 38);
        list->InsertColumn(1, "Email Addresses", LVCFMT_LEFT, 120);
    }
    FillLists();
}

void CChooseEmail::addRow(COEListCtrl& list, int number, const CString& address)
{
    // Rows sort as text, not by value, so 10 comes before 2. Number 0, used for the illegal row,
    // gets an empty index and goes to the top.
    const CString index = number ? chooseEmailNumber(number) : CString();
    int row = 0;
    while (row < list.GetItemCount() && list.GetItemText(row, 0).Compare(index) <= 0)
        ++row;
    row = list.InsertItem(row, index);
    list.SetItemText(row, 1, address);
    list.SetItemData(row, std::uintptr_t(number));
}

void CChooseEmail::FillLists()
{
    // The split uses up its list, so it works on a copy and m_list keeps its entries, illegal ones
    // included.
    CCommaList scratch = m_list;
    m_predefined.DeleteAllItems();
    m_chosen.DeleteAllItems();
    chooseEmailSplit(
        m_smtp, scratch, [this](int number, const CString& address) { addRow(m_chosen, number, address); },
        [this](int number, const CString& address) { addRow(m_predefined, number, address); });
    if (!scratch.IsEmpty())
        addRow(m_chosen, 0, kChooseEmailIllegal);
}

void CChooseEmail::OnAdd()
{
    CListSelection selection(&m_predefined);
    const int count = selection.Take();
    // The limit is checked for the whole selection before a row moves: 6 chosen and 3 selected
    // make 9, and nothing is added.
    if (count + m_chosen.GetItemCount() > kMaxChosen) {
        AfxMessageBox("Max 8 addresses", MB_OK);
        return;
    }
    // Going backwards through the selection keeps the remaining row positions valid while rows are
    // deleted.
    for (int i = count - 1; i >= 0; --i) {
        const int row = selection.GetAt(i);
        const int number = int(m_predefined.GetItemData(row));
        const CString address = m_predefined.GetItemText(row, 1);
        m_predefined.DeleteItem(row);
        addRow(m_chosen, number, address);
        m_list.AddSorted(chooseEmailNumber(number));
        SetDirty(1);
        m_changed = true;
    }
}

void CChooseEmail::OnRemove()
{
    CListSelection selection(&m_chosen);
    const int count = selection.Take();
    for (int i = count - 1; i >= 0; --i) {
        const int row = selection.GetAt(i);
        const int number = int(m_chosen.GetItemData(row));
        const CString address = m_chosen.GetItemText(row, 1);
        m_chosen.DeleteItem(row);
        if (address == kChooseEmailIllegal) {
            // The illegal entries cannot be told apart: all recipients go.
            m_list.RemoveAll();
            // Both lists are rebuilt here, which makes the rest of the selection stale, so the
            // loop ends.
            FillLists();
            m_changed = true;
            return;
        }
        m_list.Remove(chooseEmailNumber(number));
        if (number != 0) {
            // A row without an address moves over too, and can be added back until FillLists runs
            // again.
            addRow(m_predefined, number, address);
            SetDirty(1);
            m_changed = true;
        }
    }
}

void CChooseEmail::Apply()
{
    CDiaGeneral::Apply();
    m_text = m_list.GetText();
}

void CEmailListBox::Fill(const char* text)
{
    CCommaList scratch(text ? text : "");
    ResetContent();
    m_smtp = FindEmailService();
    auto add = [this](int, const CString& address) { AddString(address); };
    // Addresses that the text does not name are dropped here, as the box shows recipients only.
    chooseEmailSplit(m_smtp, scratch, add, [](int, const CString&) {});
    if (!scratch.IsEmpty())
        AddString(kChooseEmailIllegal);
}
