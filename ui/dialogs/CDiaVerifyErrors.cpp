/*
 * Fills a two-column list from the verify points when the dialog opens, and turns the selected
 * rows into tab-separated text for the clipboard. OnInitDialog stores the column indexes that
 * GetSelectedText later reads, so text can be taken only after the list is set up. The point array
 * is borrowed, and the modal call in RunVerifyErrorsDialog returns before the caller's reference
 * can go.
 */
#include "ui/dialogs/CDiaVerifyErrors.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WaitCursor.h"
#include "strings/verifyerrors.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNAMIC(CDiaVerifyErrors, CDialog)

CDiaVerifyErrors::CDiaVerifyErrors(CVerifyPointArray* list, CWnd* parent) : CDialog(IDD, parent), m_points(list) {}

void CDiaVerifyErrors::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_LIST, m_list); }

BOOL CDiaVerifyErrors::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    // Until the dialog is laid out the list has no width of its own: it
    // then counts as the width the dialog gives it (345 units).
    CRect client, designed(0, 0, kListWidthUnits, 1);
    m_list.GetClientRect(client);
    MapDialogRect(designed);
    const int width = std::max(int(client.Width()), int(designed.Width()));
    // Both columns share the width less 20 pixels: 520 gives 250 each. A width below 20 gives 0,
    // not a negative column.
    const int half = std::max(0, width - 20) / 2;
    m_objectColumn = m_list.InsertColumn(0, LoadResString(IDS_VERIFY_OBJECT_COLUMN), LVCFMT_LEFT, half);
    m_errorColumn = m_list.InsertColumn(1, LoadResString(IDS_VERIFY_ERROR_COLUMN), LVCFMT_LEFT, half);
    // Redrawing stays off while the rows go in; any exit added before it is switched on again
    // would leave the list frozen.
    m_list.SetRedraw(FALSE);
    CWaitCursor wait;
    m_list.DeleteAllItems();
    // An empty slot ends the listing.
    for (int i = 0; m_points && m_points->GetAt(i); ++i) {
        const CVerifyPoint* point = m_points->GetAt(i);
        // The text and data below go to the row InsertItem returns, not to i.
        const int row = m_list.InsertItem(m_list.GetItemCount(), point->GetDescription());
        m_list.SetItemText(row, m_errorColumn, point->GetMessage());
        // The row keeps the object's bare address and does not own the object.
        m_list.SetItemData(row, reinterpret_cast<std::uintptr_t>(point->GetObject()));
    }
    m_list.SetRedraw(TRUE);
    return TRUE;
}

BOOL CDiaVerifyErrors::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // WM_COMMAND packs the control's id in the low word and the notification code in the high
    // word.
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (id == IDC_COPY_SELECTED && code == BN_CLICKED) {
        OnCopySelected();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

CString CDiaVerifyErrors::GetSelectedText()
{
    CListSelection selection(&m_list);
    selection.Take();
    CString text;
    for (int i = 0; i < selection.GetCount(); ++i) {
        const int row = selection.GetAt(i);
        text += m_list.GetItemText(row, m_objectColumn);
        text += "\t";
        text += m_list.GetItemText(row, m_errorColumn);
        text += "\r\n";
    }
    return text;
}

void CDiaVerifyErrors::OnCopySelected()
{
    // Nothing selected puts an empty text: the clipboard's text is
    // replaced whatever the selection.
    const CString text = GetSelectedText();
    // When clearing fails, no text is set.
    if (!ClearClipboard())
        return;
    SetClipboardText(text);
}

void RunVerifyErrorsDialog(CVerifyPointArray& list)
{
    CDiaVerifyErrors dialog(&list);
    dialog.DoModal();
}
