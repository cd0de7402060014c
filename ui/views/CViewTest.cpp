/*
 * Lists the findings of the project test and leads from a finding to its object. The list shows
 * the text, while m_records owns the Record that a row's item data points to, so a row and its
 * record have to come and go together. A record's object pointer may outlast the object;
 * IsRecordValid() tells whether it may still be used, and OnUpdate() removes rows whose object is
 * gone. UpdateButtons() keeps Edit in step with the selection.
 */
#include "ui/views/CViewTest.h"

#include "docmodel/DBase.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WaitCursor.h"
#include "strings/tableviews.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/ObjectEditor.h"

#include <algorithm>
#include <exception>

IMPLEMENT_DYNCREATE(CViewTest, CFormViewGeneral)

CViewTest::CViewTest() : CFormViewGeneral(IDD)
{
    SetTrackChanges(false);
    OnCommand(IDC_EDIT, [this] { OnEdit(); });
}

CViewTest::~CViewTest() = default;

CString CViewTest::GetViewTitle() const { return LoadResString(IDS_TEST_RESULT_TITLE); }

void CViewTest::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_LIST, m_list); }

void CViewTest::RegisterResizeControls()
{
    CRect client;
    m_list.GetClientRect(client);
    // Leaves 20 pixels of the list's width free but keeps the column at least 20 wide: a width of
    // 300 gives 280, one of 30 gives 20.
    m_list.InsertColumn(0, LoadResString(IDS_ERROR_MESSAGE_COLUMN), LVCFMT_LEFT, std::max(20, client.Width() - 20));
    UIRubberBandDlgMgr* resize = GetResizeManager();
    if (!resize)
        return;
    resize->AddControlById(IDC_EXIT, 1.0, 0.0, 1.0, 0.0);
    resize->AddControlById(IDC_EDIT, 1.0, 0.0, 0.0, 0.0);
    resize->AddControlById(IDC_LIST, 0.0, 1.0, 0.0, 1.0);
}

// ---- the rows

void CViewTest::Clear()
{
    // The rows go before the records, so that no row points to a freed record.
    if (m_list.IsWindow())
        m_list.DeleteAllItems();
    m_records.clear();
    UpdateButtons();
}

void CViewTest::AddRow(const char* text, DBase* object)
{
    if (!m_list.IsWindow())
        return;
    auto record = std::make_unique<Record>();
    record->object = object;
    record->typeId = object ? object->GetTypeId() : 0;
    const int row = m_list.InsertItem(m_list.GetItemCount(), text ? text : "");
    if (row < 0)
        return;
    // The address is taken before the move empties the pointer. It stays good when the vector
    // grows, because the records themselves do not move.
    m_list.SetItemData(row, std::uintptr_t(record.get()));
    m_records.push_back(std::move(record));
}

void CViewTest::CloseFrame()
{
    // Posted, not sent, so the caller can finish its work before the frame closes.
    if (CFrameWnd* frame = GetParentFrame())
        frame->PostMessage(WM_CLOSE);
}

CViewTest::Record* CViewTest::recordOf(int row) const
{
    return row < 0 ? nullptr : reinterpret_cast<Record*>(m_list.GetItemData(row));
}

// The record pointer is fetched while the row still exists. The record is freed here, so a caller
// must not use its own pointer to it afterwards.
void CViewTest::removeRow(int row)
{
    Record* record = recordOf(row);
    m_list.DeleteItem(row);
    auto at = std::find_if(m_records.begin(), m_records.end(), [record](auto& r) { return r.get() == record; });
    if (at != m_records.end())
        m_records.erase(at);
}

bool CViewTest::IsRecordValid(const Record& record)
{
    if (!record.object)
        return true;
    // An address can be taken by a new object later, which the type check can reveal: recorded
    // type 5 and present type 9 give false.
    return IsLiveObject(record.object) && record.object->GetTypeId() == record.typeId;
}

// ---- commands

void CViewTest::UpdateButtons()
{
    if (CWnd* edit = GetDlgItem(IDC_EDIT))
        edit->EnableWindow(m_list.IsWindow() && recordOf(m_list.GetSingleSelection()) ? TRUE : FALSE);
}

void CViewTest::OnEdit()
{
    const int row = m_list.GetSingleSelection();
    Record* record = recordOf(row);
    if (!record) {
        UpdateButtons();
        return;
    }
    if (!IsRecordValid(*record)) {
        // The row goes before the message appears, because the box handles other messages while it
        // is open.
        removeRow(row);
        UpdateButtons();
        AfxMessageBox(LoadResString(IDS_OBJECT_NOT_FOUND).c_str(), MB_ICONEXCLAMATION);
        return;
    }
    if (!record->object)
        return;
    try {
        OpenObjectEditor(record->object, TRUE);
    } catch (const std::exception&) {
        removeRow(row);
        UpdateButtons();
    }
}

BOOL CViewTest::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || int(wParam) != IDC_LIST)
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    switch (header->code) {
    case NM_DBLCLK:
        OnEdit();
        *result = 0;
        return TRUE;
    case OELN_SELCHANGED:
        UpdateButtons();
        *result = 0;
        return TRUE;
    default:
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    }
}

void CViewTest::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    CFormViewGeneral::OnActivateView(activate, activateView, deactiveView);
    if (activate)
        UpdateButtons();
}

void CViewTest::OnEditCopy()
{
    if (!m_list.IsWindow() || m_list.GetSelectedCount() == 0)
        return;
    CWaitCursor wait;
    CString text;
    // Two selected rows reading A and B are copied as two lines, the last one also ending in a
    // line break.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        text += m_list.GetItemText(row, 0) + "\r\n";
    ClearClipboard();
    SetClipboardText(text);
}

void CViewTest::OnUpdateEditCopy(CCmdUI& ui) { ui.Enable(m_list.IsWindow() && m_list.GetSelectedCount() > 0); }

void CViewTest::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    (void)sender;
    if (!m_list.IsWindow())
        return;
    switch (hint) {
    case HINT_BLOCK_CREATED:
    case HINT_BLOCK_REPLACED:
    case HINT_REFRESH:
    case HINT_TERMINAL_CHANGED:
    case HINT_PROJECT_SETTINGS:
    case HINT_SETUP_CHANGED:
        // Goes from the last row up: removing row 3 moves row 4 into its place, which has been
        // looked at already.
        for (int row = m_list.GetItemCount() - 1; row >= 0; --row)
            if (Record* record = recordOf(row); record && !IsRecordValid(*record))
                removeRow(row);
        break;
    case HINT_OBJECT_DELETING:
    case HINT_DIAGRAM_CHANGED_2: {
        // The object still lives while the hint is heard.
        const DBase* gone = dynamic_cast<const DBase*>(hintObject);
        // Compared by address, since IsRecordValid() would still accept an object that is alive. A
        // hint without a DBase removes nothing.
        for (int row = m_list.GetItemCount() - 1; row >= 0; --row)
            if (Record* record = recordOf(row); record && gone && record->object == gone)
                removeRow(row);
        break;
    }
    default:
        return;
    }
    UpdateButtons();
}
