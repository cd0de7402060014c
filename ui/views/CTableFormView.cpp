/*
 * Keeps a list control, a project container and a single working object in step for views that
 * edit a table of objects. Selecting a row copies its object into the working object and the
 * controls; the row buttons validate that working object and copy it back into the container, so
 * the controls do not edit a document object directly. After a change the list is updated, the
 * selection shown again, the document marked modified and the reference views told. Copies into
 * the container are bracketed by SetTextCopyMode, which returns to mode 2 afterwards. Deletion
 * hints go out while the object still exists, hints on additions after it is in place.
 */
#include "ui/views/CTableFormView.h"

#include "docmodel/CommonServices.h"
#include "docmodel/DContainer.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/COEListCtrl.h"
#include "platform/ui/FormView.h"
#include "platform/ui/WaitCursor.h"
#include "project/CLangTool.h"
#include "project/DProject.h"
#include "strings/blocklist.h"
#include "ui/framework/COEListCtrlUni.h"
#include "ui/framework/ObjectClipboard.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ObjectEditor.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <memory>
#include <string>

IMPLEMENT_DYNAMIC(CTableFormView, CFormViewGeneral)

namespace {

constexpr UINT kTableFormViewDeleteKey = 0x2E;

} // namespace

CTableFormView::CTableFormView(UINT templateId) : CFormViewGeneral(templateId)
{
    OnCommand(IDC_APPEND, [this] { OnAppend(); });
    OnCommand(IDC_INSERT, [this] { OnInsert(); });
    OnCommand(IDC_UPDATE, [this] { OnUpdateRow(); });
    OnCommand(IDC_DELETE, [this] { DeleteSelected(true); });
    OnCommand(ID_EDIT_CLEAR, [this] { DeleteSelected(true); });
    // The command is offered only while rows are selected, the same condition under which
    // DeleteSelected does anything.
    OnUpdateCommand(ID_EDIT_CLEAR, [this](CCmdUI& ui) {
        COEListCtrl* list = GetListCtrl();
        ui.Enable(list && list->IsWindow() && list->GetSelectedCount() > 0);
    });
}

// ---- the container by position

DBase* CTableFormView::GetRowObject(int position) const
{
    DContainer* container = const_cast<CTableFormView*>(this)->GetRowContainer();
    POSITION p = nullptr;
    return container ? container->GetAtIndex(position, p) : nullptr;
}

DBase* CTableFormView::AddRowCopy(const DBase* object)
{
    DContainer* container = GetRowContainer();
    if (!container || !object)
        return nullptr;
    // The copy has the same type as the source and stays owned here until the container accepts
    // it. If AddTail refuses, the copy is destroyed on return; after success release() leaves it
    // to the container.
    std::unique_ptr<DBase> copy(object->CreateSameType());
    copy->CopyFrom(object);
    if (!container->AddTail(copy.get()))
        return nullptr;
    return copy.release();
}

DBase* CTableFormView::InsertRowCopy(int position, const DBase* object)
{
    DContainer* container = GetRowContainer();
    POSITION p = nullptr;
    if (!container || !object)
        return nullptr;
    // With no object at the position, such as one past the end, the copy is appended instead.
    if (!container->GetAtIndex(position, p) || !p)
        return AddRowCopy(object);
    std::unique_ptr<DBase> copy(object->CreateSameType());
    copy->CopyFrom(object);
    if (!container->InsertBefore(p, copy.get()))
        return nullptr;
    return copy.release();
}

void CTableFormView::SetRowFrom(int position, const DBase* object)
{
    // Overwrites the object in place, so pointers to the row's object remain valid. A position
    // without an object is ignored.
    if (DBase* target = GetRowObject(position); target && object)
        target->CopyFrom(object);
}

void CTableFormView::KeepUnchangedTexts(DBase* row, DBase* work)
{
    if (DProject* project = GetCurrentProject(); project && row && work)
        project->KeepUnchangedTextEntries(row, work);
}

int CTableFormView::DeleteRowAt(int position)
{
    DContainer* container = GetRowContainer();
    POSITION p = nullptr;
    if (!container || !container->GetAtIndex(position, p) || !p)
        return 0;
    return container->DeleteAt(p);
}

// ---- the rows

void CTableFormView::addRow(int row, DBase* object)
{
    // The first column counts from 1, so row 0 shows "1". The list is used unchecked: callers have
    // to make sure that it exists.
    COEListCtrl* list = GetListCtrl();
    list->InsertItem(row, std::to_string(row + 1).c_str());
    WriteRowTexts(row, object);
}

// Clearing the list also drops its selection, so the closing ShowSelection normally loads a
// default object. Callers that want a row selected have to select it after this returns.
void CTableFormView::FillList()
{
    COEListCtrl* list = GetListCtrl();
    if (!list || !list->IsWindow())
        return;
    list->DeleteAllItems();
    PrepareFill();
    if (DContainer* container = GetRowContainer()) {
        int row = 0;
        POSITION p;
        for (DBase* object = container->GetFirst(p); object; object = container->GetNext(p))
            addRow(row++, object);
    }
    ShowSelection();
}

std::vector<int> CTableFormView::selectedRows()
{
    std::vector<int> rows;
    COEListCtrl* list = GetListCtrl();
    if (!list || !list->IsWindow())
        return rows;
    for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED))
        rows.push_back(RowPosition(row));
    // A view that sorts its rows can yield positions out of order: rows 0 and 1 showing positions
    // 4 and 2 give 2, 4 here. Callers take front() as the lowest position and delete from the
    // back, so both depend on this sort.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Overwrites the working object, so edits not yet applied are lost. With no row or several rows
// selected it becomes a new default object, since there is no single object to show.
void CTableFormView::ShowSelection()
{
    COEListCtrl* list = GetListCtrl();
    const int selected = list && list->IsWindow() ? list->GetSelectedCount() : 0;
    // A missing list gives a count of 0, so the list pointer is not used in that case.
    DBase* shown = selected == 1 ? GetRowObject(RowPosition(list->GetSingleSelection())) : nullptr;
    if (shown)
        GetWorkingObject()->CopyFrom(shown);
    else
        ResetWorkingObject();
    EnableForSelection(selected);
    LoadControls();
    // Cleared after the controls are loaded, so that filling them does not count as an edit by the
    // user.
    SetDirty(false);
    SetDefaultButton(GetSelectionDefaultButton());
}

bool CTableFormView::PrepareTextColumn(COEListCtrlUni& list, int subItem)
{
    DProject* project = GetCurrentProject();
    const bool unicode = project && project->UseUnicodeTexts();
    if (unicode)
        list.SetColumnUnicode(subItem - 1);
    return unicode;
}

void CTableFormView::SelectRow(int row)
{
    COEListCtrl* list = GetListCtrl();
    list->SelectSingle(row);
    ShowSelection();
    // The row may no longer exist: after the last of three rows is deleted, row 2 is asked for in
    // a list of two, and there is nothing to scroll to.
    if (row >= 0 && row < list->GetItemCount())
        list->EnsureVisible(row, FALSE);
}

void CTableFormView::SelectObject(DBase* object)
{
    DContainer* container = GetRowContainer();
    COEListCtrl* list = GetListCtrl();
    if (!container || !object || !list || !list->IsWindow())
        return;
    POSITION p = nullptr;
    // The search is for the container's own object; one it does not hold gives a negative position
    // and leaves the selection alone.
    const int position = container->IndexOf(object, p);
    if (position >= 0)
        SelectRow(RowOfPosition(position));
}

void CTableFormView::ShowPendingObject()
{
    if (DBase* object = TakeViewObjectToShow(GetTableViewKind()))
        SelectObject(object);
}

void CTableFormView::SetDefaultButton(int id) { SendMessage(DM_SETDEFID, WPARAM(id)); }

// Append, insert and paste copy in mode 1 and an update in mode 0. The mode lives in the project's
// language tool, so each caller puts 2 back at once, before it looks at whether the copy
// succeeded.
void CTableFormView::SetTextCopyMode(int mode)
{
    DProject* project = GetCurrentProject();
    if (CLangTool* tool = project ? project->GetLangTool() : nullptr)
        tool->SetCopyMode(mode);
}

void CTableFormView::TellReferenceViews(int hint, DBase* object)
{
    // The update goes out only when at least one of these two views is open.
    if (FindView(VIEW_IO_XREF, 0) || FindView(VIEW_TEST_RESULTS, 0))
        UpdateActiveDocViews(this, hint, object);
}

// ---- the row buttons

void CTableFormView::OnAppend()
{
    COEListCtrl* list = GetListCtrl();
    if (!list || !GetRowContainer())
        return;
    if (!CheckProjectMemoryForObject(GetCurrentProject(), GetWorkingObject()) || !ValidateAndApply())
        return;
    SetTextCopyMode(1);
    DBase* added = AddRowCopy(GetWorkingObject());
    SetTextCopyMode(2);
    if (!added)
        return;
    // The object went to the container's tail, so its row is the current item count and the rows
    // above need no refill.
    const int row = list->GetItemCount();
    addRow(row, added);
    list->SelectSingle(row);
    list->EnsureVisible(row, FALSE);
    SetDirty(false);
    ShowSelection();
    FocusFirstEdit();
    SetDocModified(1);
    TellReferenceViews(HINT_BLOCK_OBJECTS_CHANGED, added);
    // ShowSelection has just set the default button for a selected row. Append takes its place so
    // that Enter can add the next object.
    SetDefaultButton(IDC_APPEND);
}

void CTableFormView::OnInsert()
{
    COEListCtrl* list = GetListCtrl();
    const int position = list ? list->GetSingleSelection() : -1;
    if (position < 0 || !GetRowContainer())
        return;
    if (!CheckProjectMemoryForObject(GetCurrentProject(), GetWorkingObject()) || !ValidateAndApply())
        return;
    SetTextCopyMode(1);
    DBase* added = InsertRowCopy(position, GetWorkingObject());
    SetTextCopyMode(2);
    if (!added)
        return;
    // The rows behind the insertion are renumbered, so the whole list is filled again. Inserting
    // at position 2 gives the new object the number 3, and the row that had 3 now shows 4.
    FillList();
    SelectRow(position);
    FocusFirstEdit();
    SetDocModified(1);
    TellReferenceViews(HINT_BLOCK_OBJECTS_CHANGED, added);
}

// Writes the working object over the selected row and then moves on to the next row, so that a
// table can be worked through from top to bottom. The row keeps its place and number, so only its
// texts are written again.
void CTableFormView::OnUpdateRow()
{
    COEListCtrl* list = GetListCtrl();
    const int position = list ? list->GetSingleSelection() : -1;
    if (position < 0 || !GetRowObject(position) || !ValidateAndApply())
        return;
    // This has to come before SetRowFrom, which overwrites the entries the working texts are
    // compared with.
    KeepUnchangedTexts(GetRowObject(position), GetWorkingObject());
    SetTextCopyMode(0);
    SetRowFrom(position, GetWorkingObject());
    SetTextCopyMode(2);
    DBase* changed = GetRowObject(position);
    WriteRowTexts(position, changed);
    TellReferenceViews(HINT_SETUP_APPLIED, changed);
    // Past the last row the selection stays where it is.
    list->SelectSingle(position + 1);
    SetDirty(false);
    ShowSelection();
    SetDocModified(1);
}

void CTableFormView::DeleteSelected(bool confirm)
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    CWaitCursor wait;
    // The second button, No, is the default, so a stray Enter does not delete anything.
    if (confirm && MessageBoxWithCaption(GetDeleteQuestion(), LoadResString(IDS_DELETE_CAPTION),
                                         MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    // Deleting from the back keeps the remaining positions valid. For positions 1 and 3, removing
    // 1 first would move the object at 3 to 2, and the next deletion would hit the wrong one.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (DBase* object = GetRowObject(*it))
            TellReferenceViews(HINT_OBJECT_DELETING, object);
        DeleteRowAt(*it);
    }
    FillList();
    SelectRow(rows.front());
    FocusFirstEdit();
    SetDocModified(1);
}

// ---- the object clipboard

bool CTableFormView::listHasFocus() const
{
    COEListCtrl* list = const_cast<CTableFormView*>(this)->GetListCtrl();
    CWnd* focus = GetFocusWindow();
    // Window handles are compared, since two wrapper objects can stand for the same window.
    return list && list->IsWindow() && focus && focus->GetSafeHwnd() == list->GetSafeHwnd();
}

void CTableFormView::copySelection()
{
    DContainer* container = GetRowContainer();
    const std::vector<int> rows = selectedRows();
    if (!container || rows.empty())
        return;
    // The container makes an empty list of its own type to carry the selection. It is owned here
    // until the method returns.
    std::unique_ptr<DBase> made(container->CreateSameType());
    auto* copies = dynamic_cast<DContainer*>(made.get());
    if (!copies)
        return;
    // A new list may start with a stand-in entry (the alarm groups'
    // "DEFAULT"): only the selected objects go on the clipboard.
    copies->DeleteAll();
    for (int row : rows) {
        DBase* object = GetRowObject(row);
        if (!object)
            continue;
        // The list gets copies, so the document's objects remain in their own container. A copy
        // the list refuses is destroyed at the end of the pass.
        std::unique_ptr<DBase> copy(object->CreateSameType());
        copy->CopyFrom(object);
        if (copies->AddTail(copy.get()))
            copy.release();
    }
    CopyContainerToClipboard(this, copies, 1);
    SetDocModified(1);
}

// Pastes before a single selected row, in place of several selected rows, or at the end when none
// is selected.
void CTableFormView::pasteObjects()
{
    const int kind = GetClipboardKind();
    DContainer* container = GetRowContainer();
    if (!container || !ClipboardHasObject(this, kind))
        return;
    std::unique_ptr<DContainer> pasted(PasteContainerFromClipboard(this, kind));
    // Both checks come before any row is deleted, so a paste that fails here leaves the table as
    // it was.
    if (!pasted || !CheckProjectMemoryForObject(GetCurrentProject(), pasted.get()))
        return;
    const std::vector<int> rows = selectedRows();
    if (rows.size() > 1)
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            if (DBase* object = GetRowObject(*it))
                TellReferenceViews(HINT_OBJECT_DELETING, object);
            DeleteRowAt(*it);
        }
    int at = rows.empty() ? -1 : rows.front();
    // The texts come from another project, or another time of this one:
    // they come in as texts, not as references into a message library.
    SetTextCopyMode(1);
    POSITION p;
    for (DBase* object = pasted->GetFirst(p); object; object = pasted->GetNext(p)) {
        // Advancing the position keeps the pasted order. With B and D selected in A B C D E, the
        // deletion leaves A C E; P and Q then go in at 1 and 2, giving A P Q C E.
        DBase* added = at < 0 ? AddRowCopy(object) : InsertRowCopy(at++, object);
        if (added)
            TellReferenceViews(HINT_BLOCK_OBJECTS_CHANGED, added);
    }
    SetTextCopyMode(2);
    FillList();
    if (!rows.empty())
        SelectRow(rows.front());
    SetDocModified(1);
}

void CTableFormView::OnEditCopy()
{
    if (!listHasFocus())
        return CFormViewGeneral::OnEditCopy();
    copySelection();
}

void CTableFormView::OnEditCut()
{
    if (!listHasFocus())
        return CFormViewGeneral::OnEditCut();
    if (selectedRows().empty())
        return;
    // Copying has to come first, since it reads the objects that the deletion removes. Cutting
    // asks no question.
    copySelection();
    DeleteSelected(false);
}

void CTableFormView::OnEditPaste()
{
    if (!listHasFocus())
        return CFormViewGeneral::OnEditPaste();
    pasteObjects();
}

void CTableFormView::OnUpdateEditCopy(CCmdUI& ui)
{
    if (!listHasFocus())
        return CFormViewGeneral::OnUpdateEditCopy(ui);
    ui.Enable(!selectedRows().empty());
}

void CTableFormView::OnUpdateEditCut(CCmdUI& ui)
{
    if (!listHasFocus())
        return CFormViewGeneral::OnUpdateEditCut(ui);
    ui.Enable(!selectedRows().empty());
}

void CTableFormView::OnUpdateEditPaste(CCmdUI& ui)
{
    if (!listHasFocus())
        return CFormViewGeneral::OnUpdateEditPaste(ui);
    ui.Enable(ClipboardHasObject(this, GetClipboardKind()) != 0);
}

// ---- what the other views and the list say

int CTableFormView::AddSelectionIOReferences(IORefRange* range)
{
    // Stops with 0 at the first object that reports failure. An empty selection counts as success
    // and returns 1.
    for (int row : selectedRows())
        if (DBase* object = GetRowObject(row); object && !object->AddIOReferences(range))
            return 0;
    return 1;
}

void CTableFormView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    (void)sender;
    COEListCtrl* list = GetListCtrl();
    if (!list || !list->IsWindow())
        return;
    switch (hint) {
    case HINT_REFRESH: {
        CListSelection kept(list);
        // The selection is taken before FillList clears it and restored afterwards. The second
        // ShowSelection is needed because the one inside FillList ran before the rows were
        // selected again.
        kept.Take();
        FillList();
        kept.Restore();
        ShowSelection();
        break;
    }
    case HINT_IO_NAMES_CHANGED:
        ReloadIOGroups();
        break;
    case HINT_SHOW_OBJECT:
        // A hint object of another type becomes null in the cast, and SelectObject ignores null.
        SelectObject(dynamic_cast<DBase*>(hintObject));
        break;
    case HINT_DISPLAY_FONTS:
        RefreshUnicodeFonts();
        break;
    default:
        break;
    }
}

BOOL CTableFormView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    COEListCtrl* list = GetListCtrl();
    const int listId = list && list->IsWindow() ? list->GetDlgCtrlID() : int(IDC_TABLE_LIST);
    // Notifications from other controls go to the base class; wParam carries the id of the sender.
    if (!header || int(wParam) != listId)
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    switch (header->code) {
    case LVN_KEYDOWN:
        if (reinterpret_cast<NMLVKEYDOWN*>(lParam)->wVKey == kTableFormViewDeleteKey)
            DeleteSelected(true);
        *result = 0;
        return TRUE;
    // A result of 1 refuses the change and 0 lets it go on. The question comes at this point
    // because ShowSelection replaces the working object once the selection has changed.
    case OELN_SELCHANGING:
        *result = ConfirmDiscard() ? 0 : 1;
        return TRUE;
    case OELN_SELCHANGED:
        ShowSelection();
        *result = 0;
        return TRUE;
    default:
        return CFormViewGeneral::OnNotify(wParam, lParam, result);
    }
}
