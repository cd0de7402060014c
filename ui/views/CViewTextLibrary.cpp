/*
 * Supplies the table-specific steps for a list form whose common handling sits in
 * CTextLibraryFormView. A table travels from the controls through the bindings into m_work, and
 * AddWorkingCopy hands m_work to the project's text library; LoadControls goes the other way.
 * Language tables live in the same library, so ShowsObject and AddRowCopy sort them out by number.
 */
#include "ui/views/CViewTextLibrary.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "encoders/TOTextLibrary.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "project/DProject.h"
#include "strings/blocklist.h"
#include "strings/project.h"
#include "strings/tableviews.h"
#include "terminals/Terminal.h"
#include "ui/framework/BindingTable.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNCREATE(CViewTextLibrary, CTextLibraryFormView)

CViewTextLibrary::CViewTextLibrary() : CTextLibraryFormView(IDD, IDC_NUMBER, IDC_NAME)
{
    OnCommand(IDC_EDIT_TABLE, [this] { OnEditTable(); });
}

CString CViewTextLibrary::GetViewTitle() const { return LoadResString(IDS_MESSAGE_LIBRARY); }

int CViewTextLibrary::GetTableViewKind() const { return VIEW_MESSAGE_LIBRARY; }

CString CViewTextLibrary::GetDeleteQuestion() const { return LoadResString(IDS_DELETE_LIBRARIES_QUESTION); }

int CViewTextLibrary::GetChangeHint() const { return HINT_MESSAGE_TABLES; }

DTextLibrary* CViewTextLibrary::library()
{
    DProject* project = GetCurrentProject();
    return project ? project->GetTextLibrary() : nullptr;
}

DContainer* CViewTextLibrary::GetRowContainer() { return library(); }

// Copies a newly built table into m_work, which stays the same object for callers that hold the
// pointer from GetWorkingObject.
void CViewTextLibrary::ResetWorkingObject()
{
    const DTextLibraryTable fresh;
    m_work.CopyFrom(&fresh);
}

// Each row ties a field of m_work to a member and its control. A new field needs a row here and an
// exchange line in DoDataExchange, or its control and its member drift apart.
int CViewTextLibrary::GetBinding(int index, DiaCtrlBinding& binding)
{
    using Row = BindingRow<CViewTextLibrary, DTextLibraryTable>;
    static constexpr Row rows[] = {
        {field<&DTextLibraryTable::m_No>, member<&CViewTextLibrary::m_numberText>, IDC_NUMBER},
        {field<&DTextLibraryTable::m_Descr>, member<&CViewTextLibrary::m_name>, IDC_NAME},
    };
    return FillBinding(rows, index, *this, &m_work, binding, nullptr);
}

void CViewTextLibrary::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_TABLE_LIST, m_list);
    DDX_Control(dx, IDC_NAME, m_nameEdit);
    DDX_Text(dx, IDC_NUMBER, m_numberText);
    DDX_Text(dx, IDC_NAME, m_name);
}

// A missing project, terminal or encoder gives 0, and InitControls then sets no limit on the name.
int CViewTextLibrary::GetNameLimit()
{
    DProject* project = GetCurrentProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    auto* encoder = terminal ? dynamic_cast<TOTextLibraryTable*>(terminal->GetEncoder(kKindTextLibraryTable)) : nullptr;
    return encoder ? encoder->GetMaxDescrLength() : 0;
}

void CViewTextLibrary::InitControls()
{
    InitBindings();
    if (const int limit = GetNameLimit(); limit > 0)
        m_nameEdit.LimitText(limit);
    // The columns have to exist before FillList, because WriteRowTexts writes into columns 0 and
    // 1.
    m_list.InsertColumn(0, LoadResString(IDS_BLOCK_LIST_NO), LVCFMT_LEFT, 30);
    m_list.InsertColumn(1, LoadResString(IDS_LIBRARY_NAME_COLUMN), LVCFMT_LEFT, 100);
    FillList();
    if (m_list.GetItemCount() > 0)
        m_list.SelectSingle(0);
    SetDirty(false);
    ShowSelection();
    FocusFirstEdit();
    ShowPendingObject();
}

void CViewTextLibrary::RegisterResizeControls()
{
    UIRubberBandDlgMgr* resize = GetResizeManager();
    if (!resize)
        return;
    for (int id : {int(IDC_ADD), int(IDC_UPDATE), int(IDC_EDIT_TABLE), int(IDC_DELETE), int(IDC_EXIT)})
        resize->AddControlById(id, 1.0, 0.0, 0.0, 0.0);
    resize->AddControlById(IDC_NAME, 0.0, 1.0, 0.0, 0.0);
    resize->AddControlById(IDC_TABLE_LIST, 0.0, 1.0, 0.0, 1.0);
}

// Checks in two stages: first the controls, then the model's own rules on m_work. StoreBindings
// comes between them, so m_work already holds the new values when Verify refuses them. On failure
// the focus goes to the control concerned.
int CViewTextLibrary::Validate()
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
    // The model refuses the number (a language table's) or the name.
    if (CWnd* control = GetDlgItem(m_work.m_Descr.IsValid() ? IDC_NUMBER : IDC_NAME))
        control->SetFocus();
    return 0;
}

// ---- the rows

bool CViewTextLibrary::ShowsObject(DBase* object)
{
    auto* table = dynamic_cast<DTextLibraryTable*>(object);
    // Number 999 is shown, 1000 is not; an object of another type isn't shown either.
    return table && long(table->GetNumber()) < kFirstLanguageTable;
}

void CViewTextLibrary::WriteRowTexts(int row, DBase* object)
{
    auto* table = dynamic_cast<DTextLibraryTable*>(object);
    if (!table)
        return;
    m_list.SetItemText(row, 0, FormatString("%u", table->GetNumber()));
    m_list.SetItemText(row, 1, OemToAnsi(table->m_Descr.GetText().view()));
}

void CViewTextLibrary::LoadControls()
{
    LoadBindings();
    UpdateData(FALSE);
    UpdateEnabling();
}

long CViewTextLibrary::NumberAt(int position)
{
    auto* table = dynamic_cast<DTextLibraryTable*>(GetRowObject(position));
    // -1 stands for a position without a table; OnEditTable tests for it.
    return table ? long(table->GetNumber()) : -1;
}

bool CViewTextLibrary::IsNumberFree(long number)
{
    // A number the model refuses is free too: Add then tells why.
    DTextLibrary* tables = library();
    return tables && tables->IndexOfTable(uint32_t(number)) < 0;
}

// Stays at the first deleted row, or moves to the last one if that row is gone: firstSelected 5
// with rowCount 5 gives 4. An empty list gives -1.
int CViewTextLibrary::RowAfterDelete(int firstSelected, int rowCount) { return std::min(firstSelected, rowCount - 1); }

DBase* CViewTextLibrary::AddWorkingCopy()
{
    DTextLibrary* tables = library();
    return tables ? tables->FindOrInsertTable(&m_work) : nullptr;
}

DBase* CViewTextLibrary::AddRowCopy(const DBase* object)
{
    DTextLibrary* tables = library();
    auto* table = dynamic_cast<const DTextLibraryTable*>(object);
    // A language table is refused, as it would enter the library without showing up in this list.
    if (!tables || !table || long(table->GetNumber()) >= kFirstLanguageTable)
        return nullptr;
    // A table of that number takes the pasted one's name and texts.
    const int at = tables->IndexOfTable(table->GetNumber());
    if (at >= 0)
        return tables->SetTableAt(at, table);
    return tables->FindOrInsertTable(table);
}

// The position has no effect: the table's number decides whether it replaces a table or is added.
DBase* CViewTextLibrary::InsertRowCopy(int position, const DBase* object)
{
    (void)position;
    return AddRowCopy(object);
}

void CViewTextLibrary::SetRowFrom(int position, const DBase* object)
{
    DTextLibrary* tables = library();
    // Replaces by position, while AddRowCopy looks for the table by its number.
    if (auto* table = dynamic_cast<const DTextLibraryTable*>(object); tables && table)
        tables->SetTableAt(position, table);
}

int CViewTextLibrary::DeleteRowAt(int position)
{
    DTextLibrary* tables = library();
    return tables ? tables->DeleteTableAt(position) : 0;
}

// ---- the table view

void CViewTextLibrary::OnEditTable()
{
    // A list row isn't a library position, because tables can be left out of the list, so
    // RowPosition translates before the number is read.
    const int row = m_list.GetSingleSelection();
    const long number = row >= 0 ? NumberAt(RowPosition(row)) : -1;
    if (number >= 0)
        OpenTextLibraryTableView(int(number));
}

BOOL CViewTextLibrary::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // The double click goes by the selection and not by the point clicked, so with nothing
    // selected it opens nothing.
    if (header && int(wParam) == IDC_TABLE_LIST && header->code == NM_DBLCLK) {
        OnEditTable();
        *result = 0;
        return TRUE;
    }
    return CTextLibraryFormView::OnNotify(wParam, lParam, result);
}

void CViewTextLibrary::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    if (sender == this)
        return;
    // Fonts are dealt with here; the other hints go to the base class.
    if (hint == HINT_DISPLAY_FONTS) {
        RefreshUnicodeFonts();
        return;
    }
    CTextLibraryFormView::OnUpdate(sender, hint, hintObject);
}

void CViewTextLibrary::RefreshUnicodeFonts()
{
    if (m_nameEdit.IsWindow())
        m_nameEdit.ApplyTerminalFont();
}
