/*
 * Fills a grid from the project's language tables and lets its cells be edited, refreshed and
 * searched. Cells are looked up through cellText, which takes the text index from the row's item
 * data and the language slot from the grid's column mapping, so FillList has to set both before a
 * cell can be resolved. m_mode chooses between user and system texts, and m_columns holds the
 * number of language columns from the last fill. Activation, a change of text kind and a refresh
 * hint all lead to FillList, which ends a running edit before it touches the rows.
 */
#include "ui/views/CViewTextLanguageLibrary.h"

#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WaitCursor.h"
#include "project/CLangTool.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/DUnicodeCharacters.h"
#include "strings/tableviews.h"
#include "ui/framework/UIRubberBand.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <string>

IMPLEMENT_DYNCREATE(CViewTextLanguageLibrary, CFormViewGeneral)

namespace {

constexpr UINT kLanguageViewEnter = 0x0D;
constexpr UINT kLanguageViewEscape = 0x1B;
constexpr UINT kLanguageViewLeft = 0x25;
constexpr UINT kLanguageViewRight = 0x27;
constexpr UINT kLanguageViewF2 = 0x71;
constexpr int kLanguageIndexWidth = 30;
constexpr int kLanguageColumnWidth = 80;

std::u16string languageViewWide(const CStringW& text) { return std::u16string(text.c_str(), size_t(text.GetLength())); }

} // namespace

CViewTextLanguageLibrary::CViewTextLanguageLibrary() : CFormViewGeneral(IDD)
{
    DProject* project = GetCurrentProject();
    CLangTool* tool = project ? project->GetLangTool() : nullptr;
    m_mode = tool && !tool->IsUserTexts() ? 1 : 0;
}

CString CViewTextLanguageLibrary::GetViewTitle() const { return LoadResString(IDS_APPLICATION_LANGUAGES_TITLE); }

void CViewTextLanguageLibrary::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_GRID, m_grid);
    DDX_Radio(dx, IDC_USER_TEXTS, m_mode);
}

void CViewTextLanguageLibrary::RegisterResizeControls()
{
    UIRubberBandDlgMgr* resize = GetResizeManager();
    if (!resize)
        return;
    resize->AddControlById(IDC_GRID, 0.0, 1.0, 0.0, 1.0);
    // The group box is the heading above the grid: it widens with it and
    // keeps its height, so that it never lies over the grid.
    resize->AddControlById(IDC_TEXTS_GROUP, 0.0, 1.0, 0.0, 0.0);
    resize->AddControlById(IDC_SIZE, 0.0, 0.0, 1.0, 0.0);
}

void CViewTextLanguageLibrary::SetDirty(bool flag)
{
    (void)flag;
    CFormViewGeneral::SetDirty(false);
}

DTextLibraryTable* CViewTextLanguageLibrary::languageTable(int slot) const
{
    DProject* project = GetCurrentProject();
    if (!project || slot < 0 || slot >= kLanguageSlots)
        return nullptr;
    return m_mode == 0 ? project->GetUserLanguageTable(slot) : project->GetSystemLanguageTable(slot);
}

// The text comes back in one of two forms: unicode non-zero means wideText is the one to read,
// zero means text, which is in the OEM code page. The row is a list position and not a text index.
bool CViewTextLanguageLibrary::cellText(int row, int column, CString& text, CStringW& wideText, int& unicode) const
{
    DProject* project = GetCurrentProject();
    const int slot = m_grid.GetColumnLanguage(column);
    if (!project || slot < 0 || row < 0 || row >= m_grid.GetItemCount())
        return false;
    const auto index = uint32_t(m_grid.GetItemData(row));
    return m_mode == 0 ? project->GetUserText(index, text, wideText, unicode, slot) != 0
                       : project->GetSystemText(index, text, wideText, unicode, slot) != 0;
}

// ---- the grid

void CViewTextLanguageLibrary::FillList(bool rebuild)
{
    DProject* project = GetCurrentProject();
    if (!project || !m_grid.IsWindow())
        return;
    CWaitCursor wait;
    project->BuildLanguageMaps();
    CLangChange* change = project->GetLangChange();
    // The test clears the mark as well, so a language change remakes the columns in one fill and
    // later fills keep them.
    const bool layoutChanged = change && change->TestAndClear(CLangChange::LANGUAGES);
    const bool columns = rebuild || layoutChanged;

    m_grid.EndEdit(true);
    m_grid.SetRedraw(FALSE);
    std::vector<int> widths;
    if (columns) {
        // Runs from the last column down, so that a deletion doesn't shift the columns still to
        // come. Inserting at the front turns the widths back into left-to-right order: columns 3,
        // 2 and 1 are visited, and widths[0] ends up as the width of column 1.
        for (int c = m_grid.GetColumnCount() - 1; c >= 1; --c) {
            widths.insert(widths.begin(), m_grid.GetColumnWidth(c));
            m_grid.DeleteColumn(c);
        }
        if (rebuild) {
            if (m_grid.GetColumnCount() > 0)
                m_grid.DeleteColumn(0);
            m_grid.InsertColumn(0, LoadResString(IDS_LANGUAGE_INDEX_COLUMN), LVCFMT_LEFT, kLanguageIndexWidth);
        }
    }
    // Clears the 16-bit marks and the columns' languages: both are set
    // again below.
    const int focused = m_grid.GetFocusedRow();
    m_grid.DeleteAllItems();

    std::vector<int> slots;
    // Slots without a table get no column, so columns are numbered without gaps while slots may
    // have them: tables in slots 0, 2 and 5 give columns 1, 2 and 3. A column therefore has to go
    // through GetColumnLanguage to find its slot.
    for (int slot = 0; slot < kLanguageSlots; ++slot) {
        DTextLibraryTable* table = languageTable(slot);
        if (!table)
            continue;
        const int column = int(slots.size()) + 1;
        slots.push_back(slot);
        if (table->IsUnicode())
            m_grid.SetColumnUnicode(column - 1);
        if (columns)
            m_grid.InsertLanguageColumn(slot, column, OemToAnsi(table->m_Descr.GetText().view()).c_str(), LVCFMT_LEFT,
                                        kLanguageColumnWidth);
        else
            m_grid.SetColumnLanguage(column, slot);
    }
    m_columns = int(slots.size());

    // The rows: the text indexes of the first language, in order (index 0
    // only among the system texts).
    if (DTextLibraryTable* first = m_columns > 0 ? languageTable(slots.front()) : nullptr) {
        // An index that exists only in a later language gets no row, since the first language
        // alone decides the rows.
        std::vector<DBase*> children;
        first->CollectChildren(children);
        std::vector<uint32_t> indexes;
        for (DBase* child : children)
            if (auto* text = dynamic_cast<DTextLibraryTextBase*>(child); text && (m_mode != 0 || text->GetIndex() != 0))
                indexes.push_back(text->GetIndex());
        std::sort(indexes.begin(), indexes.end());
        int row = 0;
        for (uint32_t index : indexes) {
            m_grid.InsertItem(row, std::to_string(index).c_str());
            // Has to precede the column loop: cellText reads the index back from the item data of
            // this row.
            m_grid.SetItemData(row, index);
            for (int column = 1; column <= m_columns; ++column) {
                CString cell;
                CStringW wide;
                int unicode = 0;
                if (!cellText(row, column, cell, wide, unicode))
                    continue;
                if (unicode)
                    m_grid.SetItemTextW(row, column, wide);
                else
                    m_grid.SetItemText(row, column, OemToAnsi(cell.view()).c_str());
            }
            ++row;
        }
    }
    // Old widths return by position, not by language. With saved widths 90 and 120 and now three
    // columns, the first two take 90 and 120 and the third keeps the 80 it was inserted with.
    if (columns && !rebuild)
        for (int c = 1; c <= m_columns && c - 1 < int(widths.size()); ++c)
            m_grid.SetColumnWidth(c, widths[size_t(c - 1)]);
    // Fewer languages can leave the current column past the end, for example column 4 when three
    // are left; it then goes back to the first language.
    if (m_grid.GetCurrentColumn() > m_columns)
        m_grid.SetHighlightColumn(1);
    // No return lies between switching redraw off and this line; an exit added in between would
    // leave the grid unpainted.
    m_grid.SetRedraw(TRUE);
    if (m_grid.GetItemCount() > 0)
        m_grid.SelectCell(focused >= 0 && focused < m_grid.GetItemCount() ? focused : 0, -1);
    UpdateSizeLine();
    m_grid.Invalidate();
}

// Shows the sizes in whole kB, rounded down: 2047 of 65536 bytes reads as 1/64. Without a table
// for the current column the line is set to an empty text, which removes the former figures.
void CViewTextLanguageLibrary::UpdateSizeLine()
{
    CString line;
    const int slot = m_grid.GetColumnLanguage(m_grid.GetCurrentColumn());
    if (DTextLibraryTable* table = m_grid.GetCurrentColumn() <= m_columns ? languageTable(slot) : nullptr) {
        long used = long(table->GetSize());
        DProject* project = GetCurrentProject();
        if (table->IsUnicode() && project && project->GetUnicodeCharacters())
            used += long(project->GetUnicodeCharacters()->GetSize());
        const long most = long(table->GetMaxLanguageSize());
        line = FormatString("%s %ld/%ld kB", LoadResString(IDS_LANGUAGE_SIZE).c_str(), used / 1024, most / 1024);
    }
    if (CWnd* size = GetDlgItem(IDC_SIZE))
        size->SetWindowText(line);
}

void CViewTextLanguageLibrary::ShowTexts(int which)
{
    if (which == m_mode)
        return;
    m_grid.SetUserTexts(which == 0);
    m_mode = which;
    for (int id : {int(IDC_USER_TEXTS), int(IDC_SYSTEM_TEXTS)})
        if (auto* radio = dynamic_cast<CButton*>(GetDlgItem(id)))
            radio->SetCheck((id == IDC_USER_TEXTS) == (which == 0) ? BST_CHECKED : BST_UNCHECKED);
    DProject* project = GetCurrentProject();
    // The new kind may have tables in other slots. This mark makes FillList remake the language
    // columns, though it is called without rebuild and so keeps the index column and the widths.
    if (CLangChange* change = project ? project->GetLangChange() : nullptr)
        change->Set(CLangChange::LANGUAGES);
    FillList(false);
}

BOOL CViewTextLanguageLibrary::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    // BN_CLICKED is 0, the same high word a menu command carries, so the control ids decide
    // whether the message is taken here.
    if (((wParam >> 16) & 0xFFFF) == BN_CLICKED && (id == IDC_USER_TEXTS || id == IDC_SYSTEM_TEXTS)) {
        ShowTexts(id == IDC_USER_TEXTS ? 0 : 1);
        return TRUE;
    }
    return CFormViewGeneral::OnCommand(wParam, lParam);
}

BOOL CViewTextLanguageLibrary::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && m_grid.IsWindow()) {
        const UINT key = UINT(msg->wParam);
        // True only while the grid itself has the focus. With the cell editor focused, Enter, F2
        // and the arrow keys go on to the base class.
        const bool inGrid = GetFocusWindow() == &m_grid;
        // Tested without inGrid, as the focus is in the editor during an edit; the grid gets it
        // back afterwards.
        if (key == kLanguageViewEscape && m_grid.GetEditor()) {
            m_grid.EndEdit(false);
            m_grid.SetFocus();
            return TRUE;
        }
        if (inGrid && (key == kLanguageViewEnter || key == kLanguageViewF2)) {
            m_grid.StartEdit(0);
            return TRUE;
        }
        if (inGrid && (key == kLanguageViewLeft || key == kLanguageViewRight)) {
            m_grid.EndEdit(true);
            m_grid.SetCurrentColumn(m_grid.GetCurrentColumn() + (key == kLanguageViewLeft ? -1 : 1));
            return TRUE;
        }
    }
    return CFormViewGeneral::PreTranslateMessage(msg);
}

void CViewTextLanguageLibrary::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    CFormViewGeneral::OnActivateView(activate, activateView, deactiveView);
    if (!m_grid.IsWindow())
        return;
    if (activate) {
        FillList(false);
        return;
    }
    if (DProject* project = GetCurrentProject())
        project->AdjustMultiLanguageTexts();
    m_grid.EndEdit(true);
    m_grid.RefreshViews(this);
}

void CViewTextLanguageLibrary::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    (void)hintObject;
    if (!m_grid.IsWindow())
        return;
    if (hint == HINT_LANGUAGE_LIBRARY) {
        UpdateSizeLine();
    } else if (hint == HINT_REFRESH && sender != this) {
        // The texts changed elsewhere (an import, another view, another
        // language chosen): the grid shows them as they are now. Building
        // the language maps makes the first language current: the one
        // chosen stays.
        DProject* project = GetCurrentProject();
        const int current = project ? project->GetCurrentUserLanguageSlot() : -1;
        m_grid.EndEdit(true);
        FillList(false);
        // The slot is checked again, since its table may be gone.
        if (project && current >= 0 && project->GetUserLanguageTable(current))
            project->SetCurrentUserLanguage(current, 0);
    } else if (hint == HINT_DISPLAY_FONTS) {
        m_grid.MakeUnicodeFont();
        m_grid.Invalidate();
    }
}

void CViewTextLanguageLibrary::OnDestroy()
{
    // The edit ends while the window and the grid still exist.
    m_grid.EndEdit(true);
    CFormViewGeneral::OnDestroy();
}

// ---- find

int CViewTextLanguageLibrary::BeginFind(SearchRequest& request)
{
    if (!m_searchMade) {
        m_search = SearchRequest();
        m_search.direction = 1;
        m_search.enableWholeWord = m_search.enableCurrentLanguage = m_search.enableMatchCase = 1;
        m_search.enableUp = m_search.enableDown = 1;
        m_searchMade = true;
    }
    // Text handed in by the caller wins. Otherwise the current cell's text is proposed, and if
    // that cell has none, the text of the previous search stays.
    if (!request.text.IsEmpty() || !request.wideText.IsEmpty()) {
        m_search.text = request.text;
        m_search.wideText = request.wideText;
        m_search.unicode = request.unicode;
    } else {
        CString text;
        CStringW wide;
        int unicode = 0;
        if (cellText(m_grid.GetFocusedRow(), m_grid.GetCurrentColumn(), text, wide, unicode)) {
            m_search.unicode = unicode;
            if (unicode)
                m_search.wideText = wide;
            else
                m_search.text = text;
        }
    }
    CSearchView* dialog = request.dialog;
    request = m_search;
    request.dialog = dialog;
    return 1;
}

bool CViewTextLanguageLibrary::cellMatches(const SearchRequest& request, int row, int column) const
{
    CString text;
    CStringW wide;
    int unicode = 0;
    if (!cellText(row, column, text, wide, unicode))
        return false;
    if (request.dialog)
        return unicode ? request.dialog->MatchText(wide) : request.dialog->MatchText(text.c_str());
    SearchRequest asked = request;
    // Both sides are brought to wide text with the same code page, so an OEM search text can match
    // a Unicode cell and the other way round.
    if (!request.unicode)
        asked.wideText = MultiByteToWide(GetOemCodePage(), request.text.view());
    return CSearchView::Matches(asked,
                                languageViewWide(unicode ? wide : MultiByteToWide(GetOemCodePage(), text.view())));
}

int CViewTextLanguageLibrary::FindNext(SearchRequest& request)
{
    CSearchView* dialog = request.dialog;
    m_search = request;
    m_search.dialog = dialog;
    m_searchMade = true;
    const int rows = m_grid.GetItemCount();
    if (rows == 0 || m_columns == 0)
        return 0;
    int startColumn = m_grid.GetCurrentColumn();
    if (startColumn < 1 || startColumn > m_columns)
        startColumn = 1;
    const bool oneColumn = request.currentLanguageOnly != 0;
    const int firstColumn = oneColumn ? startColumn : 1;
    const int lastColumn = oneColumn ? startColumn : m_columns;
    const int step = request.direction < 0 ? -1 : 1;
    int startRow = m_grid.GetFocusedRow();
    // With no focused row the start lies just outside the list, so the first step lands on row 0
    // going down or on the last row going up.
    if (startRow < 0)
        startRow = step > 0 ? -1 : rows;
    // The stop row is the one just behind the start, wrapped at the ends. With 10 rows, a start at
    // row 4 stops at 3 going down and at 5 going up; a start at 0 going down stops at 9.
    int stopRow = startRow - step;
    if (stopRow < 0)
        stopRow = rows - 1;
    else if (stopRow >= rows)
        stopRow = 0;

    int row = startRow;
    int column = startColumn;
    bool backAtStart = false;
    // Each pass ends at the stop row: at most every column twice.
    for (long guard = 2L * rows * (m_columns + 1) + 2; guard > 0; --guard) {
        row += step;
        // Past the last row the search goes on at the top of the next column. With three columns
        // and a start in column 2 the order is 2, 3, 1, 2; the last visit covers the rows up to
        // the stop row.
        if (row >= rows) {
            row = 0;
            column = column + 1 > lastColumn ? firstColumn : column + 1;
            backAtStart = backAtStart || column == startColumn;
        } else if (row < 0) {
            row = rows - 1;
            column = column - 1 < firstColumn ? lastColumn : column - 1;
            backAtStart = backAtStart || column == startColumn;
        }
        if (cellMatches(m_search, row, column)) {
            // Selecting the hit makes it the start of the next call, and the size line follows as
            // the column may have changed.
            m_grid.SelectCell(row, column);
            UpdateSizeLine();
            return 1;
        }
        // Tested after the match, so the stop row is searched too. Without backAtStart a search
        // over several columns could end too early, on first meeting this row in the next column.
        if (row == stopRow && (oneColumn || backAtStart))
            return 0;
    }
    return 0;
}
