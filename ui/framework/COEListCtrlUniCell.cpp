/*
 * Edits the cells of a table of texts in several languages in place and writes the result to the
 * project's user or system texts. A double click or a typed character passes through StartEdit to
 * BeginEdit, which loads the text into the grid's members and lays an editor over the cell that
 * works on pointers to them. When the editor loses the focus it notifies the grid, whose EndEdit
 * stores the text, writes it and hides the editor. This can run inside the editor's own message
 * handler, so a posted message deletes the editor later. A row's item data is the text's index,
 * and a column's user value is its language.
 */
#include "ui/framework/COEListCtrlUniCell.h"

#include "docmodel/ErrorRecord.h"
#include "platform/base/CodePage.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DocView.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Window.h"
#include "project/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "ui/framework/OemText.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CEditItemUni, CUniCodeEdit)
IMPLEMENT_DYNAMIC(COEListCtrlUniCell, COEListCtrlUni)

namespace {

constexpr UINT kCellKeyEnter = 0x0D;
constexpr UINT kCellKeyEscape = 0x1B;
constexpr UINT kCellKeyDelete = 0x2E;
constexpr UINT kCellKeyLeft = 0x25;
constexpr UINT kCellKeyRight = 0x27;
constexpr UINT kCellKeyF2 = 0x71;
// The editor widens to its text and this much more.
constexpr int kCellEditSlack = 5;

CLangTool* cellLangTool()
{
    DProject* project = GetProject();
    return project ? project->GetLangTool() : nullptr;
}

} // namespace

// ---- the editor

CEditItemUni::CEditItemUni(int row, int column, CString* text, CStringW* wideText, int wide)
    : m_row(row), m_column(column), m_text(text), m_wideText(wideText)
{
    // Set before CreateOver, which picks the 8-bit or the 16-bit text by this mode. The editor
    // does not own either string; both have to outlive it.
    SetUnicodeMode(wide);
}

BOOL CEditItemUni::CreateOver(CWnd* grid, const CRect& cell, DWORD alignment, UINT id)
{
    if (!Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | alignment, cell, grid, id))
        return FALSE;
    if (GetUnicodeMode()) {
        SetWideText(*m_wideText);
    } else {
        // The text as loaded is kept, because StoreText hands it to the conversion back from the
        // control.
        m_original = *m_text;
        SetWindowText(OemTextForControl(m_original, this));
    }
    // The focus comes after the text is in place, as losing it again stores whatever the control
    // holds.
    SetFocus();
    SetSel(0, 0);
    return TRUE;
}

// Copies the control's text into the grid's string, unless Escape was pressed. A commit can run it
// twice, from onFocusLost and from EndEdit; the second run writes the same text again.
void CEditItemUni::StoreText()
{
    if (m_cancelled)
        return;
    if (GetUnicodeMode()) {
        *m_wideText = GetWideText();
        return;
    }
    *m_text = OemTextFromControl(GetWindowText(), this, m_original);
}

// Returns true when the key is used up. It is reached from PreTranslateMessage, from WindowProc
// and, in 16-bit mode, from the inner editor's messages.
bool CEditItemUni::onKey(UINT key)
{
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (key == kCellKeyEscape || key == kCellKeyEnter) {
        // Has to be set before the focus moves, since losing the focus runs StoreText at once.
        if (key == kCellKeyEscape)
            m_cancelled = 1;
        // The grid takes the focus back; the edit ends as it loses it.
        CWnd* grid = GetParent();
        if (grid)
            grid->SetFocus();
        // Usually the focus change above has already ended the edit, and m_ended turns this call
        // into nothing. It still ends the edit if no focus message came. The object is alive here
        // because EndEdit only retires it.
        onFocusLost();
        return true;
    }
    if (key == kCellKeyDelete) {
        int start = 0;
        int end = 0;
        GetSel(start, end);
        // Without a selection Delete takes the character after the caret: a caret at 3 selects 3
        // to 4, which is then removed.
        if (start == end)
            SetSel(start, start + 1, TRUE);
        DeleteSelection();
        return true;
    }
    if (ctrl) {
        // In 16-bit mode the inner editor holds the text and the selection, so the clipboard
        // messages must go there.
        CWnd* target = GetInnerEditor() ? static_cast<CWnd*>(GetInnerEditor()) : this;
        switch (key) {
        case 'C':
            target->SendMessage(WM_COPY);
            return true;
        case 'X':
            target->SendMessage(WM_CUT);
            return true;
        case 'V':
            target->SendMessage(WM_PASTE);
            return true;
        case 'A':
            SetSel(0, -1);
            return true;
        default:
            return false;
        }
    }
    return false;
}

BOOL CEditItemUni::PreTranslateMessage(MSG* msg)
{
    // Enter, Escape, Delete and the Ctrl keys are the edit's, not the
    // dialog's or the menus'.
    if (msg->message == WM_KEYDOWN && onKey(UINT(msg->wParam)))
        return TRUE;
    return CUniCodeEdit::PreTranslateMessage(msg);
}

// Lets the editor grow with its text up to the grid's right edge; it does not shrink again.
void CEditItemUni::widenToText()
{
    CWnd* grid = GetParent();
    if (!grid || !IsWindow())
        return;
    CString text;
    // Measured like the list's placeholder, as one "W" for each 16-bit character, in the grid's
    // font.
    if (GetUnicodeMode())
        text = CString('W', GetWideText().GetLength());
    else
        GetWindowText(text);
    CClientDC dc(grid);
    CFont* old = grid->GetFont() ? dc.SelectObject(grid->GetFont()) : nullptr;
    const int wanted = dc.GetTextExtent(text.c_str()).cx + kCellEditSlack;
    if (old)
        dc.SelectObject(old);
    CRect rect;
    GetWindowRect(rect);
    grid->ScreenToClient(rect);
    if (wanted <= rect.Width())
        return;
    CRect client;
    grid->GetClientRect(client);
    // For example, an editor from 300 to 380 whose text needs 125 would reach 425; in a client
    // area 400 wide it ends at 400.
    rect.right = std::min(rect.left + wanted, client.right);
    MoveWindow(rect);
}

// Ends the edit once, however the focus goes. The grid's answer hides this window, which can bring
// another focus loss, so m_ended is set before anything else happens.
void CEditItemUni::onFocusLost()
{
    if (m_ended)
        return;
    m_ended = true;
    StoreText();
    auto* grid = dynamic_cast<COEListCtrlUniCell*>(GetParent());
    if (!grid)
        return;
    // The end of the edit, as the list tells its parent of it: the grid
    // takes it first. Nothing of the edit is touched after this.
    NMLVDISPINFO info;
    info.hdr.hwndFrom = grid->GetSafeHwnd();
    info.hdr.idFrom = std::uintptr_t(COEListCtrlUniCell::IDC_CELL_EDIT);
    info.hdr.code = LVN_ENDLABELEDITA;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = m_row;
    info.item.iSubItem = m_column;
    // A null text tells the grid that the edit was cancelled. In 16-bit mode the 8-bit text serves
    // only as the sign to commit; the grid fetches the real text through StoreText.
    info.item.pszText = m_cancelled ? nullptr : const_cast<char*>(m_text->c_str());
    info.item.cchTextMax = m_text->GetLength();
    grid->SendMessage(OCM_NOTIFY, WPARAM(grid->GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
}

bool CEditItemUni::OnInnerEditorMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    // False lets the inner editor go on with its own handling of the lost focus.
    if (message == WM_KILLFOCUS) {
        onFocusLost();
        return false;
    }
    if (message == WM_KEYDOWN && onKey(UINT(wParam))) {
        DiscardCurrentKey();
        return true;
    }
    return false;
}

LRESULT CEditItemUni::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KILLFOCUS: {
        // The control finishes its own work on the lost focus first, because onFocusLost hides the
        // window.
        LRESULT result = CUniCodeEdit::WindowProc(message, wParam, lParam);
        // In 16-bit mode the inner editor has the focus: the outer edit
        // losing it ends nothing.
        if (!GetInnerEditor())
            onFocusLost();
        return result;
    }
    case WM_KEYDOWN:
        if (onKey(UINT(wParam))) {
            DiscardCurrentKey();
            return 0;
        }
        break;
    case WM_KEYUP: {
        // The base class runs first, so that the width is measured after it has dealt with the
        // key.
        LRESULT result = CUniCodeEdit::WindowProc(message, wParam, lParam);
        widenToText();
        return result;
    }
    default:
        break;
    }
    return CUniCodeEdit::WindowProc(message, wParam, lParam);
}

// ---- the grid

COEListCtrlUniCell::COEListCtrlUniCell() { SetHighlightColumn(1); }

COEListCtrlUniCell::~COEListCtrlUniCell()
{
    // An open editor goes without writing its text.
    m_retired.clear();
    m_editor.reset();
}

// Languages are kept under the column number itself, not one less as the Unicode marks are.
// Columns 0 to 19 can therefore have a language, while sub-items 1 to 20 can be Unicode.
// DeleteAllItems sets the languages back to -1.
int COEListCtrlUniCell::InsertLanguageColumn(int language, int column, const char* heading, int format, int width)
{
    if (column >= 0 && column < kUnicodeColumns)
        m_userValue[column] = language;
    return InsertColumn(column, heading, format, width);
}

// -1 means no language; BeginEdit then loads no text and writeText writes none.
int COEListCtrlUniCell::GetColumnLanguage(int column) const
{
    return column >= 0 && column < kUnicodeColumns ? m_userValue[column] : -1;
}

void COEListCtrlUniCell::SetColumnLanguage(int column, int language)
{
    if (column >= 0 && column < kUnicodeColumns)
        m_userValue[column] = language;
}

// Returns the column in force afterwards. The test asks for the cell in row 0, so the change
// depends on that row having one. Column 0 holds the row headings and cannot become current, and
// choosing the same column again sends no hint to the views.
int COEListCtrlUniCell::SetCurrentColumn(int column)
{
    CRect cell;
    if (!IsWindow() || !GetSubItemRect(0, column, LVIR_BOUNDS, cell) || column <= 0 || column >= GetColumnCount() ||
        column == GetCurrentColumn())
        return GetCurrentColumn();
    SetHighlightColumn(column);
    Invalidate();
    UpdateActiveDocViews(nullptr, HINT_LANGUAGE_LIBRARY, nullptr);
    return column;
}

// A column of -1 keeps the current one. The answer is 1 only if the row ended up selected, focused
// and visible.
int COEListCtrlUniCell::SelectCell(int row, int column)
{
    if (column != -1)
        SetCurrentColumn(column);
    // Three separate variables, so that EnsureVisible runs even when the selection failed.
    const bool selected = SelectSingle(row) >= 0;
    const bool focused = (GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) != 0;
    const bool visible = EnsureVisible(row, FALSE) != FALSE;
    Invalidate();
    return selected && focused && visible ? 1 : 0;
}

int COEListCtrlUniCell::GetFocusedRow() const { return GetNextItem(-1, LVNI_FOCUSED); }

bool COEListCtrlUniCell::IsUserTexts() const
{
    CLangTool* tool = cellLangTool();
    // Without a project or language tool the user texts are meant.
    return !tool || tool->IsUserTexts();
}

void COEListCtrlUniCell::SetUserTexts(bool user)
{
    // An open edit is written before the switch, because writeText asks IsUserTexts for its target
    // and the text would otherwise land in the other library.
    EndEdit(true);
    if (CLangTool* tool = cellLangTool())
        tool->SetUserTexts(user ? 1 : 0);
}

void COEListCtrlUniCell::RefreshViews(CView* sender)
{
    UpdateActiveDocViews(sender, HINT_REFRESH, nullptr);
    UpdateActiveDocViews(nullptr, HINT_ALARM_GROUPS_CHANGED, nullptr);
    UpdateActiveDocViews(sender, HINT_MESSAGE_TABLES, nullptr);
}

// ---- editing

void COEListCtrlUniCell::StartEdit(UINT typed)
{
    const int row = GetSingleSelection();
    const int column = GetCurrentColumn();
    if (m_editor) {
        // Compared before EndEdit, which sets the edit's row and column to -1.
        const bool same = m_editRow == row && m_editColumn == column;
        EndEdit(true);
        // A second double click on the cell closes its editor.
        if (same)
            return;
    }
    // A negative row means there is no single selected row, and no editor opens.
    if (row >= 0)
        BeginEdit(row, column, kMaxCellText, typed);
}

// Opens the editor over a cell and returns it, or null if one is open already, the cell cannot be
// shown, the typed character is refused or the window cannot be made. The grid keeps the
// ownership.
CEditItemUni* COEListCtrlUniCell::BeginEdit(int row, int column, int maxLength, UINT typed)
{
    if (m_editor || !EnsureVisible(row, TRUE))
        return nullptr;
    CRect cell;
    if (!GetSubItemRect(row, column, LVIR_BOUNDS, cell))
        return nullptr;
    CRect client;
    GetClientRect(client);
    // A cell that starts outside the view is scrolled to the left edge. With a client width of
    // 600, a cell at 700 scrolls by 700 and one at -150 scrolls back by 150; both then start at 0.
    if (cell.left < 0 || cell.left > client.right) {
        Scroll(CSize(cell.left, 0));
        cell.right -= cell.left;
        cell.left = 0;
    }
    // Cut at the edge of the view: a column 200 wide that starts at 500 in a client area of 600
    // gives an editor 100 wide.
    cell.right = std::min(cell.left + GetColumnWidth(column), client.right);

    LVCOLUMN info;
    GetColumn(column, &info);
    const DWORD alignment = info.fmt == LVCFMT_RIGHT    ? DWORD(ES_RIGHT)
                            : info.fmt == LVCFMT_CENTER ? DWORD(ES_CENTER)
                                                        : 0;

    m_text.Empty();
    m_wideText = CStringW();
    m_editWide = 0;
    DProject* project = GetProject();
    // The item data and not the row number names the text, so the row order does not matter here.
    const auto index = uint32_t(GetItemData(row));
    const int language = GetColumnLanguage(column);
    const bool found = project && language >= 0 &&
                       (IsUserTexts() ? project->GetUserText(index, m_text, m_wideText, m_editWide, language)
                                      : project->GetSystemText(index, m_text, m_wideText, m_editWide, language));
    // A text that was not found is edited as an empty one, without leftovers from the lookup.
    if (!found) {
        m_text.Empty();
        m_wideText = CStringW();
    }
    if (typed) {
        // The typed character (UTF-16) begins the text; an 8-bit
        // language's text cannot take a character its code pages lack.
        const auto unit = char16_t(typed);
        if (!m_editWide && !IsOemTextCharacter(unit)) {
            // The default character 0 makes the first byte 0 when the ANSI code page lacks the
            // character. The refusal then names the ANSI page, otherwise the OEM page.
            const bool inAnsi = WideToMultiByte(GetAnsiCodePage(), std::u16string_view(&unit, 1), 0)[0] != 0;
            RefuseCharacter(this, unit, inAnsi ? GetOemCodePage() : GetAnsiCodePage());
            // Leaves before the scroll bars are hidden and the editor exists, so neither has to be
            // restored.
            return nullptr;
        }
        // Both forms are set, since the editor reads just the one that fits its mode. The 8-bit
        // text is kept in the OEM code page, which is why it goes through ANSI to OEM.
        m_wideText = CStringW(1, unit);
        m_text = AnsiToOem(WideToMultiByte(GetAnsiCodePage(), std::u16string_view(&unit, 1)).view());
    }
    m_editRow = row;
    m_editColumn = column;
    m_editor = std::make_unique<CEditItemUni>(row, column, &m_text, &m_wideText, m_editWide);
    // The bars stay hidden while the editor is open; EndEdit and the failure path below show them
    // again.
    ShowScrollBars(FALSE);
    // Moves the cell from the rows' coordinates to those of the grid window, in which the editor
    // is a child. With an origin of (0, 18) a cell top of 36 becomes 54.
    const CPoint origin = GetRowsOrigin();
    cell.SetRect(cell.left + origin.x, cell.top + origin.y, cell.right + origin.x, cell.bottom + origin.y);
    if (!m_editor->CreateOver(this, cell, alignment, IDC_CELL_EDIT)) {
        m_editor.reset();
        ShowScrollBars(TRUE);
        return nullptr;
    }
    // In 16-bit mode the inner editor takes the input, so it needs the limit as well.
    m_editor->LimitText(maxLength);
    if (CUniEdit* inner = m_editor->GetInnerEditor())
        inner->LimitText(maxLength);
    // A typed character is already the whole text, so a selection from 1 on puts the caret behind
    // it and the next key continues. Otherwise all is selected and the first key replaces the old
    // text.
    if (typed)
        m_editor->SetSel(1, -1);
    else
        m_editor->SetSel(0, -1);
    return m_editor.get();
}

// Writes the edited text to the project first and to the list only once the project has taken it,
// so a refused text does not appear in the cell. It needs m_editRow and m_editColumn, which
// EndEdit clears only afterwards. A column without a language or a row that is gone writes
// nothing.
bool COEListCtrlUniCell::writeText()
{
    DProject* project = GetProject();
    const int language = GetColumnLanguage(m_editColumn);
    if (!project || language < 0 || m_editRow < 0 || m_editRow >= GetItemCount())
        return false;
    const auto index = uint32_t(GetItemData(m_editRow));
    const bool user = IsUserTexts();
    // A translation of its own: no editor's undo takes it back.
    TextAuthorScope author(project, this);
    if (m_editWide) {
        const int done = user ? project->SetUserTextW(index, m_wideText, language)
                              : project->SetSystemTextW(index, m_wideText, language);
        if (!done)
            return false;
        SetItemTextW(m_editRow, m_editColumn, m_wideText);
    } else {
        const int done =
            user ? project->SetUserText(index, m_text, language) : project->SetSystemText(index, m_text, language);
        if (!done)
            return false;
        // The project keeps the 8-bit text in OEM, the list shows it in ANSI.
        SetItemText(m_editRow, m_editColumn, OemToAnsi(m_text.c_str()).c_str());
    }
    // The languages view keeps its columns: only a text changed.
    if (CLangChange* change = project->GetLangChange())
        change->TestAndClear(CLangChange::LANGUAGES);
    RefreshViews(dynamic_cast<CView*>(GetParent()));
    SetDocModified(1);
    return true;
}

// Closes the open editor; commit false drops its text. Without an open editor it does nothing, so
// callers need not ask first.
void COEListCtrlUniCell::EndEdit(bool commit)
{
    if (!m_editor)
        return;
    // Taken out of m_editor at the start: hiding the window can make it lose the focus, which
    // leads back here through onFocusLost and OnNotifyReflect. The inner call then finds no editor
    // and returns, and the text is written once.
    std::unique_ptr<CEditItemUni> editor = std::move(m_editor);
    if (commit) {
        // StoreText fills m_text or m_wideText, from which writeText reads.
        editor->StoreText();
        writeText();
    }
    // The editor may be ending from its own focus handler: it is hidden
    // now and deleted once that handler has returned.
    editor->ShowWindow(SW_HIDE);
    if (CUniEdit* inner = editor->GetInnerEditor())
        inner->ShowWindow(SW_HIDE);
    m_retired.push_back(std::move(editor));
    // Posted and not sent, so the deletion waits until the current handler is done.
    PostMessage(WM_DELETE_EDITOR);
    m_editRow = -1;
    m_editColumn = -1;
    ShowScrollBars(TRUE);
    Invalidate();
}

void COEListCtrlUniCell::deleteRetired()
{
    // Moved to a local list first, because destroying a window can send messages that come back to
    // the grid and add to m_retired.
    std::vector<std::unique_ptr<CEditItemUni>> retired = std::move(m_retired);
    for (auto& editor : retired)
        if (editor->IsWindow())
            editor->DestroyWindow();
}

// Takes the editor's end notice, in which a null text stands for cancel. TRUE marks it as handled,
// and it does not reach the base class.
BOOL COEListCtrlUniCell::OnNotifyReflect(NMHDR* header, LRESULT* result)
{
    if (header && header->code == LVN_ENDLABELEDITA) {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
        EndEdit(info->item.pszText != nullptr);
        *result = 0;
        return TRUE;
    }
    return COEListCtrlUni::OnNotifyReflect(header, result);
}

void COEListCtrlUniCell::onLButtonDown(CPoint point)
{
    // Taking the focus normally ends an open edit already; the EndEdit below covers an editor that
    // did not have it.
    if (GetFocusWindow() != this)
        SetFocus();
    EndEdit(true);
    LVHITTESTINFO hit;
    hit.pt = point;
    // A click on the row heading, sub-item 0, passes -1 and so selects the row but keeps the
    // current column.
    if (SubItemHitTest(&hit) >= 0)
        SelectCell(hit.iItem, hit.iSubItem > 0 ? hit.iSubItem : -1);
}

LRESULT COEListCtrlUniCell::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        // The casts to short keep the sign: 0xFFFF becomes -1, a point just outside the window.
        onLButtonDown(CPoint(int(short(lParam & 0xFFFF)), int(short((lParam >> 16) & 0xFFFF))));
        return 0;
    case WM_LBUTTONDBLCLK:
        StartEdit(0);
        return 0;
    case WM_CHAR:
        // A control character (Backspace, Return, Escape, Ctrl with a
        // letter) opens nothing.
        if (wParam >= 0x20 && wParam != 0x7F)
            StartEdit(UINT(wParam));
        // Characters do not reach the base class, whether they opened an editor or not.
        return 0;
    case WM_DELETE_EDITOR:
        deleteRetired();
        return 0;
    default:
        return COEListCtrlUni::WindowProc(message, wParam, lParam);
    }
}

// ---- drawing

void COEListCtrlUniCell::PreSubclassWindow()
{
    COEListCtrlUni::PreSubclassWindow();
    // BeginEdit reads the typed character as one UTF-16 unit, so the window has to receive its
    // characters in that form.
    SetUnicodeCharacters(this, true);
}

// Draws a whole row: the background, the image, the cells from column 1 on and the row heading
// last.
void COEListCtrlUniCell::DrawItem(DRAWITEMSTRUCT* item)
{
    CDC* dc = item->pDC;
    const int row = int(item->itemID);
    if (!dc || row < 0)
        return;
    CRect client;
    GetClientRect(client);
    CRect rowRect = item->rcItem;
    // Stretched to the view's edge, so that the area right of the last column is painted too.
    rowRect.right = std::max(rowRect.right, client.right);
    const UINT state = GetItemState(row, LVIS_STATEMASK);
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    const COLORREF text = GetSysColor((state & OELIS_GREYED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    const COLORREF oldText = dc->SetTextColor(text);
    const COLORREF oldBack = dc->SetBkColor(background);
    dc->FillSolidRect(rowRect, background);
    if (CImageList* images = GetImageList(LVSIL_SMALL)) {
        CRect icon;
        GetItemRect(row, &icon, LVIR_ICON);
        LVITEM info;
        info.mask = LVIF_IMAGE;
        info.iItem = row;
        if (SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info)) && info.iImage >= 0)
            images->Draw(dc, info.iImage, CPoint(icon.left, icon.top), ILD_TRANSPARENT);
    }
    // Focus counts if the draw request says so, or if the row has the focus state while the grid
    // holds the keyboard focus.
    const bool rowFocused = (item->itemState & ODS_FOCUS) || ((state & LVIS_FOCUSED) && GetFocusWindow() == this);
    const int count = GetColumnCount();
    // The cells start after column 0, whose width is skipped here because it is drawn below as the
    // heading.
    int left = rowRect.left + (count > 0 ? GetColumnWidth(0) : 0);
    for (int i = 1; i < count; ++i) {
        const int width = GetColumnWidth(i);
        const CRect cell(left, rowRect.top, left + width, rowRect.bottom);
        DrawSubItem(*dc, row, i, cell);
        if (i == GetCurrentColumn() && rowFocused) {
            // Two frames, one inside the other, give the current cell a border two pixels thick in
            // the text colour.
            CBrush frame(text);
            CRect outer = cell;
            dc->FrameRect(outer, &frame);
            outer.InflateRect(-1, -1);
            dc->FrameRect(outer, &frame);
        } else {
            const COLORREF light = GetSysColor(COLOR_3DLIGHT);
            // Grid lines run along the bottom and the right: a cell of (100, 20, 180, 36) gets a
            // horizontal line at y = 34 and a vertical one at x = 178.
            const CRect line(cell.left, cell.top - 1, cell.right - 1, cell.bottom - 1);
            dc->FillSolidRect(CRect(line.left, line.bottom - 1, line.right, line.bottom), light);
            dc->FillSolidRect(CRect(line.right - 1, line.top, line.right, line.bottom), light);
        }
        left += width;
    }
    if (count > 0) {
        CRect heading(rowRect.left, rowRect.top, rowRect.left + GetColumnWidth(0), rowRect.bottom);
        heading.InflateRect(-1, -1);
        dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
        dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
        dc->ExtTextOut(heading.left + 2, heading.top + 1, ETO_OPAQUE | ETO_CLIPPED, heading,
                       FitCellText(*dc, GetItemText(row, 0), heading.Width()).c_str());
        // With a row of (0, 0) to (80, 16) the text area is (1, 1, 79, 15) and the raised border
        // (-2, 0, 80, 16). Its left side falls outside the row, and its other sides lie on the
        // cell's edges.
        heading.SetRect(heading.left - 3, heading.top - 1, heading.right + 1, heading.bottom + 1);
        dc->Draw3dRect(heading, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    }
    // The device context belongs to the caller, so its colours are put back.
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
}
