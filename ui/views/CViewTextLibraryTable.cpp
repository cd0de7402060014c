/*
 * Shows and edits the texts of one library table, which it remembers by number and not by pointer.
 * table() looks it up again for each use and gives null once the table is gone, which the methods
 * test for. A row position is an index into the list that texts() collects and sorts on each call,
 * so adding or deleting a text can shift the positions after it. Several copies run under a mode
 * set by SetTextCopyMode, which goes back to 2 afterwards.
 */
#include "ui/views/CViewTextLibraryTable.h"

#include "docmodel/CommonServices.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Frame.h"
#include "project/DProject.h"
#include "strings/blocklist.h"
#include "strings/project.h"
#include "strings/tableviews.h"
#include "ui/framework/BindingTable.h"
#include "ui/framework/ObjectClipboard.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <cstdint>
#include <memory>

// A dynamically created view gets no constructor arguments, so the constructor below takes its
// table number from GetPendingViewTarget; whoever opens the view has to set that beforehand.
IMPLEMENT_DYNCREATE(CViewTextLibraryTable, CTextLibraryFormView)

CViewTextLibraryTable::CViewTextLibraryTable()
    : CTextLibraryFormView(IDD, IDC_NUMBER, IDC_TEXT), m_tableNo(GetPendingViewTarget())
{
}

DTextLibraryTable* CViewTextLibraryTable::table() const
{
    DProject* project = GetCurrentProject();
    DTextLibrary* library = project ? project->GetTextLibrary() : nullptr;
    const int at = library ? library->IndexOfTable(uint32_t(m_tableNo)) : -1;
    return at >= 0 ? library->GetTableAt(at) : nullptr;
}

CString CViewTextLibraryTable::GetViewTitle() const
{
    DTextLibraryTable* shown = table();
    // A deleted table still gives a title, with the number and an empty name.
    const CString name = shown ? OemToAnsi(shown->m_Descr.GetText().view()) : CString();
    return FormatString(LoadResString(IDS_MESSAGE_TABLE_TITLE).c_str(), m_tableNo, name.c_str());
}

int CViewTextLibraryTable::GetTableViewKind() const { return VIEW_MESSAGE_LIBRARY_TABLE; }

CString CViewTextLibraryTable::GetDeleteQuestion() const { return LoadResString(IDS_DELETE_TEXTS_QUESTION); }

void CViewTextLibraryTable::ResetWorkingObject()
{
    const DTextLibraryText fresh;
    // Copy mode 0 applies to this one copy; 2 is the mode that each method here which changes it
    // puts back at the end.
    SetTextCopyMode(0);
    m_work.CopyFrom(&fresh);
    SetTextCopyMode(2);
}

int CViewTextLibraryTable::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Self = CViewTextLibraryTable;
    using Row = BindingRow<Self, DTextLibraryText>;
    static constexpr Row rows[] = {
        {field<&DTextLibraryText::m_No>, member<&Self::m_numberText>, IDC_NUMBER},
        {field<&DTextLibraryText::m_Text>, textMember<&Self::m_text, &Self::m_textW, &Self::m_unicode>, IDC_TEXT},
    };
    return FillBinding(rows, index, *this, &m_work, binding, nullptr);
}

void CViewTextLibraryTable::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_TABLE_LIST, m_list);
    DDX_Control(dx, IDC_TEXT, m_textEdit);
    DDX_Text(dx, IDC_NUMBER, m_numberText);
    DDX_Text(dx, IDC_TEXT, m_text);
    DDX_UniText(dx, IDC_TEXT, m_textW, m_textEdit);
}

void CViewTextLibraryTable::InitControls()
{
    InitBindings();
    m_list.InsertColumn(0, LoadResString(IDS_BLOCK_LIST_NO), LVCFMT_LEFT, 30);
    m_list.InsertColumn(1, LoadResString(IDS_TEXT_LIBRARY_TEXT), LVCFMT_LEFT, 100);
    FillList();
    if (m_list.GetItemCount() > 0)
        m_list.SelectSingle(0);
    SetDirty(false);
    ShowSelection();
    FocusFirstEdit();
}

void CViewTextLibraryTable::RegisterResizeControls()
{
    UIRubberBandDlgMgr* resize = GetResizeManager();
    if (!resize)
        return;
    for (int id : {int(IDC_ADD), int(IDC_UPDATE), int(IDC_DELETE), int(IDC_EXIT)})
        resize->AddControlById(id, 1.0, 0.0, 0.0, 0.0);
    resize->AddControlById(IDC_TEXT, 0.0, 1.0, 0.0, 0.0);
    resize->AddControlById(IDC_TABLE_LIST, 0.0, 1.0, 0.0, 1.0);
}

int CViewTextLibraryTable::Validate()
{
    DiaCtrlBinding failed;
    if (!ValidateBindings(failed)) {
        if (CWnd* control = failed.GetControl())
            control->SetFocus();
        return 0;
    }
    StoreBindings();
    if (m_work.Verify(nullptr))
        return 1;
    m_textEdit.SetFocus();
    return 0;
}

// ---- the rows

void CViewTextLibraryTable::PrepareFill()
{
    // WriteRowTexts and the edit field both follow this flag, so it has to be settled before the
    // rows are written.
    m_unicode = PrepareTextColumn(m_list, 1);
    m_textEdit.SetUnicodeMode(m_unicode ? 1 : 0);
}

void CViewTextLibraryTable::WriteRowTexts(int row, DBase* object)
{
    auto* text = dynamic_cast<DTextLibraryText*>(object);
    if (!text)
        return;
    m_list.SetItemData(row, text->GetIndex());
    m_list.SetItemText(row, 0, FormatString("%u", text->GetIndex()));
    if (m_unicode)
        m_list.SetItemTextW(row, 1, text->m_Text.GetWText());
    else
        m_list.SetItemText(row, 1, OemToAnsi(text->m_Text.GetText().view()));
}

void CViewTextLibraryTable::LoadControls()
{
    LoadBindings();
    UpdateData(FALSE);
    UpdateEnabling();
}

long CViewTextLibraryTable::NumberAt(int position)
{
    auto* text = dynamic_cast<DTextLibraryText*>(GetRowObject(position));
    return text ? long(text->GetIndex()) : -1;
}

// The pointers still belong to the table, so they end with the text they point to, for example in
// DeleteRowAt.
std::vector<DTextLibraryText*> CViewTextLibraryTable::texts() const
{
    std::vector<DTextLibraryText*> found;
    DTextLibraryTable* shown = table();
    if (!shown)
        return found;
    std::vector<DBase*> children;
    shown->CollectChildren(children);
    for (DBase* child : children)
        if (auto* text = dynamic_cast<DTextLibraryText*>(child))
            found.push_back(text);
    std::sort(found.begin(), found.end(),
              [](const DTextLibraryText* a, const DTextLibraryText* b) { return a->GetIndex() < b->GetIndex(); });
    return found;
}

// Builds and sorts the whole list for a single lookup. A position outside it gives null, which
// NumberAt turns into -1.
DBase* CViewTextLibraryTable::GetRowObject(int position) const
{
    const std::vector<DTextLibraryText*> all = texts();
    return position >= 0 && size_t(position) < all.size() ? all[size_t(position)] : nullptr;
}

bool CViewTextLibraryTable::hasRoom() const
{
    DTextLibraryTable* shown = table();
    // Strictly less: with a maximum of 3, two texts leave room for one more and three leave none.
    return shown && int(texts().size()) < shown->GetMaxTextCount();
}

// ---- the texts on the object clipboard (only while the list has the focus)

void CViewTextLibraryTable::copySelection()
{
    DTextLibraryTable copies;
    for (int position : selectedRows())
        if (auto* text = dynamic_cast<DTextLibraryText*>(GetRowObject(position))) {
            auto* copy = new DTextLibraryText;
            copy->CopyFrom(text);
            // Add takes the copy over if it succeeds; a refused copy still belongs to this method
            // and is deleted here.
            if (!copies.Add(copy))
                delete copy;
        }
    CopyTextTableToClipboard(this, &copies, 1);
    SetDocModified(1);
}

void CViewTextLibraryTable::OnEditCopy()
{
    if (!listHasFocus())
        return CTextLibraryFormView::OnEditCopy();
    if (!selectedRows().empty())
        copySelection();
}

void CViewTextLibraryTable::OnEditCut()
{
    if (!listHasFocus())
        return CTextLibraryFormView::OnEditCut();
    if (selectedRows().empty())
        return;
    copySelection();
    DeleteSelected(false);
}

void CViewTextLibraryTable::OnEditPaste()
{
    if (!listHasFocus())
        return CTextLibraryFormView::OnEditPaste();
    std::unique_ptr<DBase> pasted(PasteObjectFromClipboard(this, kClipboardKind));
    auto* from = dynamic_cast<DTextLibraryTable*>(pasted.get());
    // These tests come before the deletion below, so a paste that can't go ahead leaves the
    // selected rows in place.
    if (!from || !table() || !CheckProjectMemoryForObject(GetCurrentProject(), from))
        return;
    const std::vector<int> rows = selectedRows();
    // Several selected rows are replaced by the paste, a single one is kept. Deleting from the end
    // keeps the earlier positions valid: for rows 2, 3 and 5, removing 5 first leaves 2 and 3
    // where they were.
    if (rows.size() > 1)
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            DeleteRowAt(*it);
    std::vector<DBase*> children;
    from->CollectChildren(children);
    // In key order, so if the table fills up, the lower new keys have gone in and the higher ones
    // are left out.
    std::sort(children.begin(), children.end(),
              [from](const DBase* a, const DBase* b) { return from->GetKeyOf(a) < from->GetKeyOf(b); });
    // Pasted texts come in as texts, not as references into the library.
    SetTextCopyMode(1);
    for (DBase* child : children)
        AddRowCopy(child);
    SetTextCopyMode(2);
    // Read before FillList writes the rows anew; a row that no longer exists is not selected.
    const int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
    FillList();
    if (focused >= 0 && focused < m_list.GetItemCount())
        SelectRow(focused);
    RefreshLengths();
    SetDocModified(1);
}

bool CViewTextLibraryTable::IsNumberFree(long number)
{
    DTextLibraryTable* shown = table();
    // An unused number is still not free when the table is full.
    return shown && number >= 0 && number <= long(UINT32_MAX) && !shown->FindText(uint32_t(number)) && hasRoom();
}

int CViewTextLibraryTable::RowAfterDelete(int, int) { return 0; }

DBase* CViewTextLibraryTable::AddWorkingCopy()
{
    DTextLibraryTable* shown = table();
    if (!shown)
        return nullptr;
    // A new text takes the text only, not a reference into the library.
    SetTextCopyMode(1);
    DBase* added = shown->FindOrAddText(&m_work);
    SetTextCopyMode(2);
    return added;
}

DBase* CViewTextLibraryTable::AddRowCopy(const DBase* object)
{
    DTextLibraryTable* shown = table();
    auto* text = dynamic_cast<const DTextLibraryText*>(object);
    if (!shown || !text)
        return nullptr;
    // A number that exists is updated, which works in a full table too; only a new number needs
    // room.
    if (shown->FindText(text->GetIndex()))
        return shown->UpdateText(text);
    return hasRoom() ? shown->FindOrAddText(text) : nullptr;
}

// The position can't be honoured, because texts() orders the rows by index.
DBase* CViewTextLibraryTable::InsertRowCopy(int position, const DBase* object)
{
    (void)position;
    return AddRowCopy(object);
}

// The text's own number picks the text to update; the position plays no part.
void CViewTextLibraryTable::SetRowFrom(int position, const DBase* object)
{
    DTextLibraryTable* shown = table();
    (void)position;
    if (auto* text = dynamic_cast<const DTextLibraryText*>(object); shown && text)
        shown->UpdateText(text);
}

int CViewTextLibraryTable::DeleteRowAt(int position)
{
    DTextLibraryTable* shown = table();
    // The position is turned into a number first, since the table deletes by number; -1 means
    // there is nothing to delete.
    const long number = NumberAt(position);
    return shown && number >= 0 ? shown->DeleteText(uint32_t(number)) : 0;
}

// ---- what the other views say

void CViewTextLibraryTable::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    (void)hintObject;
    if (sender == this || !m_list.IsWindow())
        return;
    if (hint == HINT_DISPLAY_FONTS) {
        RefreshUnicodeFonts();
        return;
    }
    if (hint != HINT_REFRESH && hint != HINT_MESSAGE_TABLES)
        return;
    if (!table()) {
        // The table was deleted: its view goes with it.
        SetDirty(false);
        // Posted, not sent, so that the frame closes after this call has returned and the view
        // isn't destroyed while it is still running.
        if (CFrameWnd* frame = GetParentFrame())
            frame->PostMessage(WM_CLOSE);
        return;
    }
    // The selection is taken before the refill and restored after it, as FillList writes the rows
    // anew.
    CListSelection kept(&m_list);
    kept.Take();
    FillList();
    kept.Restore();
    ShowSelection();
    // The title carries the table's name, which another view may have changed.
    if (CFrameWnd* frame = GetParentFrame())
        frame->OnUpdateFrameTitle(TRUE);
}

void CViewTextLibraryTable::RefreshUnicodeFonts()
{
    if (m_textEdit.IsWindow())
        m_textEdit.RefreshFonts();
    m_list.MakeUnicodeFont();
    m_list.Invalidate();
}
