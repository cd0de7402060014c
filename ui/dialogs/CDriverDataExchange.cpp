/*
 * Runs the modal dialog that lists the project's data exchanges and edits them through one working
 * copy, m_work. OnInitDialog binds the controls and adds a row per exchange, whose pointer becomes
 * the row's item data. Selecting a single row copies its exchange into m_work and the controls.
 * Adding and updating go the other way, through storeControls and then verifyWork, before the
 * container is touched. The four address groups are attached to fields of m_work, so they follow
 * it without being attached again.
 */
#include "ui/dialogs/CDriverDataExchange.h"

#include "docmodel/ErrorRecord.h"
#include "encoders/TODDX.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "strings/lists.h"
#include "terminals/Terminal.h"
#include "ui/framework/OemText.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

IMPLEMENT_DYNAMIC(CDriverDataExchange, CDialog)

namespace {

// The list's width in the template: until the dialog is laid out the
// list is narrower.
constexpr int kDataExchangeListWidth = 736;

// The model's address text is in the OEM code page and is converted for the list.
CString dataExchangeAddressText(const DIOValue& io) { return OemToAnsi(io.FormatWithController(0).view()); }

CString dataExchangeNumberText(unsigned value)
{
    CString text;
    text.Format("%u", value);
    return text;
}

} // namespace

CDriverDataExchange::CDriverDataExchange(CWnd* parent) : CDialog(IDD, parent)
{
    DProject* project = GetProject();
    // Without a project the container stays null: the list comes up empty and OnAdd returns at
    // once.
    m_container = project ? project->GetDDXContainer() : nullptr;
    // Each direction starts in its own controller: area and trigger 1 in
    // controller 1, those of 2 in controller 2 (controller 1 when the
    // project has no second driver).
    m_work.m_Trigg1_2.SetDriverSlot(1);
    m_work.m_Area1.SetDriverSlot(1);
    m_work.m_Trigg2_1.SetDriverSlot(2);
    m_work.m_Area2.SetDriverSlot(2);
}

void CDriverDataExchange::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Text(dx, IDC_INTERVAL1_2, m_interval1_2);
    DDV_MinMaxInt(dx, m_interval1_2, 0, 65535);
    DDX_Text(dx, IDC_INTERVAL2_1, m_interval2_1);
    DDV_MinMaxInt(dx, m_interval2_1, 0, 65535);
    // The radio index counts from IDC_DIGITAL, so 0 is bits and 1 is registers. That is the
    // reverse of the model's m_DigitalChannel, where nonzero means bits, hence the conversions in
    // showSelection and storeControls.
    DDX_Radio(dx, IDC_DIGITAL, m_mode);
    DDX_Text(dx, IDC_SIZE, m_size);
    DDV_MinMaxInt(dx, m_size, 1, 255);
}

BOOL CDriverDataExchange::OnInitDialog()
{
    // DDX_Control in DoDataExchange binds m_list, which the code below uses, so the base
    // initialisation has to come first.
    CDialog::OnInitDialog();
    for (auto [edit, id] : {std::pair{&m_area1Edit, IDC_AREA1}, std::pair{&m_area2Edit, IDC_AREA2},
                            std::pair{&m_trigg1_2Edit, IDC_TRIGG1_2}, std::pair{&m_trigg2_1Edit, IDC_TRIGG2_1}})
        edit->SubclassDlgItem(id, this);
    for (auto [button, id] :
         {std::pair{&m_area1Button, IDC_AREA1_IO}, std::pair{&m_area2Button, IDC_AREA2_IO},
          std::pair{&m_trigg1_2Button, IDC_TRIGG1_2_IO}, std::pair{&m_trigg2_1Button, IDC_TRIGG2_1_IO}})
        button->SubclassDlgItem(id, this);
    for (auto [combo, id] : {std::pair{&m_area1Index, IDC_AREA1_INDEX}, std::pair{&m_area1Type, IDC_AREA1_TYPE},
                             std::pair{&m_area2Index, IDC_AREA2_INDEX}, std::pair{&m_area2Type, IDC_AREA2_TYPE}})
        combo->SubclassDlgItem(id, this);
    // The triggers pass null for the index and type combo boxes, which only the areas have. The
    // last argument is the field of m_work that the group edits.
    m_trigg1_2.Attach(nullptr, &m_trigg1_2Edit, &m_trigg1_2Button, nullptr, nullptr, GetDlgItem(IDC_TRIGG1_2_NAME),
                      &m_work.m_Trigg1_2);
    m_trigg2_1.Attach(nullptr, &m_trigg2_1Edit, &m_trigg2_1Button, nullptr, nullptr, GetDlgItem(IDC_TRIGG2_1_NAME),
                      &m_work.m_Trigg2_1);
    m_area1.Attach(nullptr, &m_area1Edit, &m_area1Button, &m_area1Index, &m_area1Type, GetDlgItem(IDC_AREA1_NAME),
                   &m_work.m_Area1);
    m_area2.Attach(nullptr, &m_area2Edit, &m_area2Button, &m_area2Index, &m_area2Type, GetDlgItem(IDC_AREA2_NAME),
                   &m_work.m_Area2);

    // Columns in 36ths of the list's width, the rest to the first.
    CRect client;
    m_list.GetClientRect(client);
    const int width = std::max(int(client.Width()), kDataExchangeListWidth);
    // The shares 3, 4, 4, 3, 6, 5, 6 and 5 add up to 36. At a width of 736, w is 20 and r is 16:
    // the first column gets 60 + 16 - 4 = 72 and the columns together take 732, four less than the
    // list.
    const int w = width / 36;
    const int r = width % 36;
    m_list.DeleteAllItems();
    const std::pair<UINT, int> columns[] = {
        {IDS_DDX_MODE, 3 * w + r - 4}, {IDS_DDX_AREA_1, 4 * w},       {IDS_DDX_AREA_2, 4 * w},
        {IDS_DDX_SIZE, 3 * w},         {IDS_DDX_TRIGGER_1_2, 6 * w},  {IDS_DDX_INTERVAL_1_2, 5 * w},
        {IDS_DDX_TRIGGER_2_1, 6 * w},  {IDS_DDX_INTERVAL_2_1, 5 * w},
    };
    int column = 0;
    for (auto [text, columnWidth] : columns)
        m_list.InsertColumn(column++, LoadResString(text), LVCFMT_LEFT, columnWidth);
    // The loop ends at the first null from GetAt, so the rows start out in container order.
    if (m_container)
        for (int i = 0; DDriverDataExchange* exchange = m_container->GetAt(i); ++i)
            FillRow(m_list.InsertItem(m_list.GetItemCount(), CString()), exchange);

    if (m_list.GetItemCount() > 0) {
        m_list.SelectSingle(0);
        showSelection();
    } else {
        // With no exchange to show, the controls take the starting values of the members and of
        // m_work: intervals 0, size 1, registers.
        UpdateData(FALSE);
        for (CIOControls* group : {&m_trigg1_2, &m_trigg2_1, &m_area1, &m_area2})
            group->UpdateData(0);
    }
    UpdateButtons();
    return TRUE;
}

// Serves new and existing rows alike. The exchange must be the container's own object, not m_work,
// because its pointer is kept as item data and later looked up in the container. A negative row,
// as from a failed insertion, is ignored.
void CDriverDataExchange::FillRow(int row, DDriverDataExchange* exchange)
{
    if (row < 0 || !exchange)
        return;
    m_list.SetItemText(row, 0, LoadResString(exchange->m_DigitalChannel.GetValue() ? IDS_DDX_DIGITAL : IDS_DDX_ANALOG));
    m_list.SetItemText(row, 1, dataExchangeAddressText(exchange->m_Area1));
    m_list.SetItemText(row, 2, dataExchangeAddressText(exchange->m_Area2));
    m_list.SetItemText(row, 3, dataExchangeNumberText(exchange->m_Size.GetValue()));
    m_list.SetItemText(row, 4, dataExchangeAddressText(exchange->m_Trigg1_2));
    m_list.SetItemText(row, 5, dataExchangeNumberText(exchange->m_Interval1_2.GetValue()));
    m_list.SetItemText(row, 6, dataExchangeAddressText(exchange->m_Trigg2_1));
    m_list.SetItemText(row, 7, dataExchangeNumberText(exchange->m_Interval2_1.GetValue()));
    m_list.SetItemData(row, reinterpret_cast<std::uintptr_t>(exchange));
}

// Has to run after anything that changes the selection or the number of rows. OnUpdate changes
// neither and does without it.
void CDriverDataExchange::UpdateButtons()
{
    const int selected = m_list.GetSelectedCount();
    if (CWnd* update = GetDlgItem(IDC_UPDATE))
        update->EnableWindow(selected == 1 ? TRUE : FALSE);
    if (CWnd* remove = GetDlgItem(IDC_DELETE))
        remove->EnableWindow(selected >= 1 ? TRUE : FALSE);
    if (CWnd* add = GetDlgItem(IDC_ADD))
        add->EnableWindow(m_list.GetItemCount() < kMaxExchanges ? TRUE : FALSE);
}

// The item data is only compared with the container's pointers, not dereferenced, so a row whose
// exchange has left the container gives null.
DDriverDataExchange* CDriverDataExchange::rowExchange(int row)
{
    auto* exchange = reinterpret_cast<DDriverDataExchange*>(m_list.GetItemData(row));
    return indexOf(exchange) >= 0 ? exchange : nullptr;
}

// Searches by identity, not by content: two exchanges with equal values keep separate indexes.
// Gives -1 for null, for a missing container and for an exchange that is not in it.
int CDriverDataExchange::indexOf(DDriverDataExchange* exchange)
{
    if (!m_container || !exchange)
        return -1;
    for (int i = 0; DDriverDataExchange* at = m_container->GetAt(i); ++i)
        if (at == exchange)
            return i;
    return -1;
}

// With no row or several rows selected the controls keep what they show, so typed values survive
// until a single row is selected. From then on they are replaced by that row's exchange.
void CDriverDataExchange::showSelection()
{
    if (m_list.GetSelectedCount() != 1)
        return;
    DDriverDataExchange* exchange = rowExchange(m_list.GetFirstSelected());
    if (!exchange)
        return;
    m_current = exchange;
    m_work.CopyFrom(exchange);
    m_interval1_2 = int(m_work.m_Interval1_2.GetValue());
    m_interval2_1 = int(m_work.m_Interval2_1.GetValue());
    m_size = int(m_work.m_Size.GetValue());
    m_mode = m_work.m_DigitalChannel.GetValue() ? 0 : 1;
    UpdateData(FALSE);
    for (CIOControls* group : {&m_trigg1_2, &m_trigg2_1, &m_area1, &m_area2})
        group->UpdateData(0);
}

// Works in three steps: the edits into the members with their range checks, the address groups'
// own validation, then everything into m_work. The exchange in the container is not touched here,
// so a refusal leaves the project as it was.
bool CDriverDataExchange::storeControls()
{
    if (!UpdateData(TRUE))
        return false;
    // An address the driver refuses is told, never replaced by the one
    // the group held before; what the model refuses, its check tells.
    ClearError();
    // A refused group stops the store only when ShowLastError also returns true. Otherwise the
    // loop goes on and verifyWork decides. ClearError above keeps an older error from being
    // reported here.
    for (CIOControls* group : {&m_trigg1_2, &m_trigg2_1, &m_area1, &m_area2})
        if (!group->Validate(1) && ShowLastError()) {
            group->GetAddressEdit()->SetFocus();
            return false;
        }
    // A separate loop, so that this transfer starts only after the four groups have been through
    // validation.
    for (CIOControls* group : {&m_trigg1_2, &m_trigg2_1, &m_area1, &m_area2})
        group->UpdateData(1);
    // The range checks in DoDataExchange have already ruled out negative numbers, so the casts to
    // unsigned cannot wrap.
    m_work.m_Interval1_2.SetValue(unsigned(m_interval1_2));
    m_work.m_Interval2_1.SetValue(unsigned(m_interval2_1));
    m_work.m_Size.SetValue(unsigned(m_size));
    m_work.m_DigitalChannel.SetValue(m_mode == 0 ? 1 : 0);
    return true;
}

// Matches by address, so it finds only fields of m_work itself, not those of an exchange in the
// container. Null and fields without an entry, such as m_DigitalChannel, give null.
CWnd* CDriverDataExchange::controlOf(const DDataField* field)
{
    const std::pair<const DDataField*, int> controls[] = {
        {&m_work.m_Trigg1_2, IDC_TRIGG1_2},
        {&m_work.m_Trigg2_1, IDC_TRIGG2_1},
        {&m_work.m_Area1, IDC_AREA1},
        {&m_work.m_Area2, IDC_AREA2},
        {&m_work.m_Interval1_2, IDC_INTERVAL1_2},
        {&m_work.m_Interval2_1, IDC_INTERVAL2_1},
        {&m_work.m_Size, IDC_SIZE},
    };
    for (auto [at, id] : controls)
        if (at == field)
            return GetDlgItem(id);
    return nullptr;
}

// The first check only tells whether m_work passes. On failure the encoder checks it again to
// learn which field was refused. Without a terminal or a matching encoder the error is still
// shown, but no control gets the focus.
bool CDriverDataExchange::verifyWork()
{
    if (m_work.Verify(nullptr))
        return true;
    // The model's check names the field it refused.
    DProject* project = GetProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    auto* encoder = terminal ? dynamic_cast<TODDX*>(terminal->GetDDXEncoder()) : nullptr;
    const DDataField* offending = nullptr;
    if (encoder) {
        // The second check may set an error of its own, so the first one's code and text are saved
        // and put back for ShowLastError.
        const CString text = GetErrorText();
        const int code = GetErrorCode();
        encoder->Verify(&m_work, offending);
        SetErrorCode(code);
        SetErrorText(text.c_str());
    }
    if (CWnd* control = controlOf(offending))
        control->SetFocus();
    ShowLastError();
    // The focus is set again because showing the message can take it away.
    if (CWnd* control = controlOf(offending))
        control->SetFocus();
    return false;
}

// The conditions run from left to right: a full list or missing container ends the call before the
// controls are read or a message appears.
void CDriverDataExchange::OnAdd()
{
    if (!m_container || m_list.GetItemCount() >= kMaxExchanges || !storeControls() || !verifyWork())
        return;
    // The container gets its own copy, so m_work stays free for further edits. The row must point
    // at the returned object.
    DDriverDataExchange* added = m_container->AddExchangeCopy(&m_work);
    if (!added)
        return;
    m_current = added;
    SetDocModified(1);
    FillRow(m_list.InsertItem(m_list.GetItemCount(), CString()), added);
    UpdateButtons();
}

// m_container needs no check here: rowExchange gives a non-null exchange only if it was found in
// the container.
void CDriverDataExchange::OnUpdate()
{
    if (m_list.GetSelectedCount() != 1)
        return;
    const int row = m_list.GetFirstSelected();
    DDriverDataExchange* exchange = rowExchange(row);
    if (!exchange || !storeControls() || !verifyWork())
        return;
    // The index is looked up from the pointer instead of being taken from the row number. The same
    // pointer is used again for FillRow, so this counts on SetAt keeping the object at that index.
    m_container->SetAt(indexOf(exchange), &m_work);
    m_current = exchange;
    SetDocModified(1);
    FillRow(row, exchange);
}

void CDriverDataExchange::OnDelete()
{
    // The selected rows are recorded first, because deleting rows changes the list's own
    // selection.
    CListSelection selection(&m_list);
    selection.Take();
    // From the last selected row up, so that the rows above keep their
    // places.
    for (int i = selection.GetCount() - 1; i >= 0; --i) {
        const int row = selection.GetAt(i);
        // The item data has to be read before the row goes, as it is the link from the row to its
        // exchange.
        DDriverDataExchange* exchange = rowExchange(row);
        m_list.DeleteItem(row);
        if (!exchange)
            continue;
        // The pointer is dropped before DeleteAt, so m_current does not go on naming a removed
        // exchange.
        if (exchange == m_current)
            m_current = nullptr;
        m_container->DeleteAt(indexOf(exchange));
        SetDocModified(1);
    }
    UpdateButtons();
}

BOOL CDriverDataExchange::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The address groups see every command first, in a fixed order.
    for (CIOControls* group : {&m_trigg1_2, &m_trigg2_1, &m_area1, &m_area2})
        if (group->OnCommand(wParam, lParam))
            return TRUE;
    // The low word is the control's id and the high word its notification code: 0x000002E8 is id
    // 744, IDC_ADD, with code 0, BN_CLICKED.
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (code == BN_CLICKED && id == IDC_ADD)
        return OnAdd(), TRUE;
    if (code == BN_CLICKED && id == IDC_UPDATE)
        return OnUpdate(), TRUE;
    if (code == BN_CLICKED && id == IDC_DELETE)
        return OnDelete(), TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDriverDataExchange::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && int(wParam) == IDC_LIST && header->code == OELN_SELCHANGING) {
        *result = 0; // every change is allowed
        return TRUE;
    }
    // Runs after the selection has settled, so showSelection and UpdateButtons see the new count.
    if (header && int(wParam) == IDC_LIST && header->code == OELN_SELCHANGED) {
        showSelection();
        UpdateButtons();
        *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void RunDataExchangeDialog(CWnd* parent)
{
    // The result of DoModal is not needed: the buttons have already changed the project by the
    // time the dialog closes.
    CDriverDataExchange dialog(parent);
    dialog.DoModal();
}
