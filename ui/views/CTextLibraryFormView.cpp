/*
 * Runs a form in which a typed number decides what may be done with the object being edited:
 * stored as a new one or written back over the selected one. Changes of the number edit and of the
 * list's selection both end in UpdateEnabling, which reads the two afresh and sets the buttons,
 * the edits and the default button. FillList records the container position behind each row, and
 * adding and updating reach their objects through that record, so the list has to be refilled
 * after the container changes and before its rows are used again.
 */
#include "ui/views/CTextLibraryFormView.h"

#include "docmodel/CommonServices.h"
#include "docmodel/DContainer.h"
#include "docmodel/ErrorRecord.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "project/DProject.h"
#include "ui/shell/ViewManager.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

// Type information without creation by the framework: the class has pure virtual methods, so views
// derive from it.
IMPLEMENT_DYNAMIC(CTextLibraryFormView, CTableFormView)

CTextLibraryFormView::CTextLibraryFormView(UINT templateId, int numberId, int textId)
    : CTableFormView(templateId), m_numberId(numberId), m_textId(textId)
{
    OnCommand(IDC_ADD, [this] { OnAdd(); });
}

// Spaces around the number are passed over, other characters left behind it make the text invalid:
// " 12 " gives 12, while "12a" and an empty edit give false. A sign is accepted, so "-3" gives -3,
// and whether such a number may be used is for IsNumberFree to say.
bool CTextLibraryFormView::ParseNumber(long& number)
{
    CWnd* edit = GetDlgItem(m_numberId);
    if (!edit)
        return false;
    const CString text = edit->GetWindowText();
    const char* begin = text.c_str();
    while (*begin == ' ')
        ++begin;
    if (!*begin)
        return false;
    char* end = nullptr;
    // strtol reports a number out of range through errno and does not clear it, so an older error
    // left there would turn down a good number.
    errno = 0;
    number = std::strtol(begin, &end, 10);
    while (end && *end == ' ')
        ++end;
    return errno == 0 && end && !*end;
}

void CTextLibraryFormView::FillList()
{
    COEListCtrl* list = GetListCtrl();
    if (!list || !list->IsWindow())
        return;
    list->DeleteAllItems();
    PrepareFill();
    m_positions.clear();
    int row = 0;
    // The position counts the container's objects, the row just those shown: if ShowsObject
    // refuses the middle one of three, rows 0 and 1 stand for positions 0 and 2.
    for (int position = 0; DBase* object = GetRowObject(position); ++position)
        if (ShowsObject(object)) {
            m_positions.push_back(position);
            list->InsertItem(row, "");
            WriteRowTexts(row, object);
            ++row;
        }
    ShowSelection();
}

int CTextLibraryFormView::RowPosition(int row)
{
    return row >= 0 && size_t(row) < m_positions.size() ? m_positions[size_t(row)] : -1;
}

int CTextLibraryFormView::RowOfPosition(int position)
{
    for (size_t row = 0; row < m_positions.size(); ++row)
        if (m_positions[row] == position)
            return int(row);
    return -1;
}

// The count is kept for UpdateEnabling, which falls back on it while the list has no window to
// ask.
void CTextLibraryFormView::EnableForSelection(int selected)
{
    m_selected = selected;
    if (CWnd* button = GetDlgItem(IDC_DELETE))
        button->EnableWindow(selected > 0 ? TRUE : FALSE);
    UpdateEnabling();
}

// With the object numbered 5 selected, a typed 5 enables Update; a typed 7 enables Add if
// IsNumberFree accepts it, and otherwise neither. When neither applies, the default button stays
// what it was.
void CTextLibraryFormView::UpdateEnabling()
{
    COEListCtrl* list = GetListCtrl();
    const int selected = list && list->IsWindow() ? list->GetSelectedCount() : m_selected;
    long number = 0;
    const bool parsed = ParseNumber(number);
    const bool add = parsed && IsNumberFree(number);
    const int single = selected == 1 && list && list->IsWindow() ? list->GetSingleSelection() : -1;
    const bool update = single >= 0 && parsed && NumberAt(RowPosition(single)) == number;
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    enable(IDC_ADD, add);
    enable(IDC_UPDATE, update);
    enable(IDC_EDIT_TABLE, selected == 1);
    enable(m_numberId, selected < 2);
    enable(m_textId, selected < 2);
    if (add)
        m_defaultButton = IDC_ADD;
    else if (update)
        m_defaultButton = IDC_UPDATE;
    SetDefaultButton(m_defaultButton);
}

void CTextLibraryFormView::FocusFirstEdit()
{
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(m_numberId))) {
        edit->SetFocus();
        edit->SetSel(0, -1);
    }
}

BOOL CTextLibraryFormView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL result = CTableFormView::OnCommand(wParam, lParam);
    if (int(wParam & 0xFFFF) == m_numberId && ((wParam >> 16) & 0xFFFF) == EN_CHANGE)
        UpdateEnabling();
    return result;
}

void CTextLibraryFormView::RefreshLengths()
{
    DProject* project = GetCurrentProject();
    if (project && project->RecalcObjectLengths())
        UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
}

void CTextLibraryFormView::OnAdd()
{
    if (!ValidateAndApply())
        return;
    long number = 0;
    if (!ParseNumber(number) || !IsNumberFree(number) ||
        !CheckProjectMemoryForObject(GetCurrentProject(), GetWorkingObject()))
        return;
    DBase* added = AddWorkingCopy();
    if (!added)
        return;
    // The refill leaves no row selected and the form empty.
    FillList();
    // The new object is looked up by its pointer, since its row depends on its place in the
    // container and on what ShowsObject lets through.
    for (int row = 0; row < GetListCtrl()->GetItemCount(); ++row)
        if (GetRowObject(RowPosition(row)) == added) {
            if (SelectsAddedRow())
                SelectRow(row);
            else
                GetListCtrl()->EnsureVisible(row, FALSE);
        }
    SetDirty(false);
    FocusFirstEdit();
    SetDocModified(1);
    TellReferenceViews(HINT_BLOCK_OBJECTS_CHANGED, added);
    RefreshLengths();
    m_defaultButton = IDC_ADD;
    SetDefaultButton(IDC_ADD);
}

void CTextLibraryFormView::OnUpdateRow()
{
    COEListCtrl* list = GetListCtrl();
    const int row = list ? list->GetSingleSelection() : -1;
    if (row < 0 || !GetRowObject(RowPosition(row)) || !ValidateAndApply())
        return;
    // Has to run before SetRowFrom, while the row still holds its old object to compare with.
    KeepUnchangedTexts(GetRowObject(RowPosition(row)), GetWorkingObject());
    // Mode 0 is meant for this one copy; leaving the method before the mode is set back to 2 would
    // change how later texts are copied.
    SetTextCopyMode(0);
    SetRowFrom(RowPosition(row), GetWorkingObject());
    SetTextCopyMode(2);
    DBase* changed = GetRowObject(RowPosition(row));
    WriteRowTexts(row, changed);
    TellReferenceViews(HINT_SETUP_APPLIED, changed);
    // The row after it (past the last row the selection stays).
    list->SelectSingle(row + 1 < list->GetItemCount() ? row + 1 : row);
    SetDirty(false);
    ShowSelection();
    SetDocModified(1);
    FocusFirstEdit();
    if (const int hint = GetChangeHint())
        UpdateActiveDocViews(this, hint, changed);
    RefreshLengths();
    m_defaultButton = IDC_UPDATE;
    SetDefaultButton(IDC_UPDATE);
}

// The base class may end without deleting, so an unchanged row count is taken as nothing done. The
// first selected row is noted beforehand because the deleted rows take the selection with them.
void CTextLibraryFormView::DeleteSelected(bool confirm)
{
    COEListCtrl* list = GetListCtrl();
    if (selectedRows().empty())
        return;
    const int firstRow = list->GetNextItem(-1, LVNI_SELECTED);
    const int before = list->GetItemCount();
    CTableFormView::DeleteSelected(confirm);
    const int count = GetListCtrl()->GetItemCount();
    if (count == before)
        return;
    if (count > 0)
        SelectRow(RowAfterDelete(firstRow, count));
    FocusFirstEdit();
    if (const int hint = GetChangeHint())
        UpdateActiveDocViews(this, hint, nullptr);
    RefreshLengths();
    m_defaultButton = IDC_UPDATE;
    SetDefaultButton(IDC_UPDATE);
}
