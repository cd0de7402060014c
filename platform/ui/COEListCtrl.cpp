/*
 * Extends a report-style list with selection helpers, one parent notice per user selection change,
 * and its own row drawing with shortened texts and a highlighted column. Selection notices from
 * the list pass through the reflect handler, which asks the parent for permission and notes that a
 * change happened; the window procedure tells the parent once the outermost message is done. Two
 * depth counters steer this: one for nested messages, one for changes made by program, which stay
 * silent. A small companion class saves selected row indices and selects them again later.
 */
#include "platform/ui/COEListCtrl.h"

#include "platform/ui/Gdi.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(COEListCtrl, CListCtrl)

namespace {

// A shortened cell text, its dots included, holds less than this.
constexpr int kCellBuffer = 256;
constexpr const char* kDots = "...";

} // namespace

// ---- selection ----

int COEListCtrl::SelectSingle(int row)
{
    // Refused while a program change is running, for example from inside the handling of a list
    // message. Row -1 is accepted and just clears the selection, so a result of -1 can mean either
    // case.
    if (m_programChangeDepth > 0 || row < -1 || row >= GetItemCount())
        return -1;
    ProgramChange change(*this);
    // Old selection and focus go first, so that a single row ends up marked; rows without either
    // state are not touched.
    for (int i = GetNextItem(-1, LVNI_ALL); i >= 0; i = GetNextItem(i, LVNI_ALL))
        if (GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED))
            SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 0 && !SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED))
        SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return row;
}

int COEListCtrl::GetSingleSelection()
{
    // A second selected row makes the answer -1, just as no selection does: rows 2 and 5 selected
    // give -1, row 5 alone gives 5.
    int first = GetNextItem(-1, LVNI_SELECTED);
    if (first < 0 || GetNextItem(first, LVNI_SELECTED) >= 0)
        return -1;
    return first;
}

int COEListCtrl::GetFirstSelected() { return GetNextItem(-1, LVNI_SELECTED); }

int COEListCtrl::GetSelectedItems(int maximum, int* indices)
{
    int n = 0;
    if (!indices)
        return 0;
    // Indices come out in the order of the list, and the walk stops at the caller's maximum, so
    // the array needs room for that many.
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0 && n < maximum; i = GetNextItem(i, LVNI_SELECTED))
        indices[n++] = i;
    return n;
}

int COEListCtrl::SelectItem(int row, bool select)
{
    ProgramChange change(*this);
    UINT state = select ? UINT(LVIS_SELECTED) : 0u;
    if (row >= 0)
        return SetItemState(row, state, LVIS_SELECTED);
    // A negative row means the whole list. The loop has no count: it ends when setting the state
    // fails for the index past the last row.
    for (int i = 0; SetItemState(i, state, LVIS_SELECTED); ++i) {
    }
    return 1;
}

int COEListCtrl::SelectItems(int count, const int* indices)
{
    ProgramChange change(*this);
    int n = 0;
    // Negative indices are skipped because SelectItem would take them as the whole list. Rows
    // already selected stay selected.
    for (int k = 0; indices && k < count; ++k)
        if (indices[k] >= 0 && SelectItem(indices[k], true))
            ++n;
    return n;
}

int COEListCtrl::GetSelectedCount()
{
    int n = 0;
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED))
        ++n;
    return n;
}

int COEListCtrl::GetItemCountAll()
{
    int n = 0;
    for (int i = GetNextItem(-1, LVNI_ALL); i >= 0; i = GetNextItem(i, LVNI_ALL))
        ++n;
    return n;
}

int COEListCtrl::SetItemGreyed(int row, bool grey)
{
    return SetItemState(row, grey ? UINT(OELIS_GREYED) : 0u, OELIS_GREYED);
}

int COEListCtrl::SetHighlightColumn(int column)
{
    // A negative or unchanged column alters nothing, so passing -1 simply reads the current one.
    if (column >= 0 && column != m_highlightColumn) {
        m_highlightColumn = column;
        Invalidate();
    }
    return m_highlightColumn;
}

// ---- messages and the parent's protocol ----

LRESULT COEListCtrl::notifyParent(int code)
{
    CWnd* parent = GetParent();
    // Without a parent the answer is 0, which the veto question reads as consent.
    if (!parent)
        return 0;
    NMHDR header;
    header.hwndFrom = GetSafeHwnd();
    header.idFrom = std::uintptr_t(GetDlgCtrlID());
    header.code = code;
    return parent->SendMessage(WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

LRESULT COEListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Counts nesting, since handling one message can send others to this same window. List
    // messages also raise the program depth, so selection changes they cause are not reported as
    // the user's.
    ++m_messageDepth;
    bool listMessage = message >= LVM_FIRST && message <= LVM_LAST;
    if (listMessage)
        ++m_programChangeDepth;
    LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
    if (listMessage)
        --m_programChangeDepth;
    // The column count that drawing relies on is kept here, from the results of successful inserts
    // and deletes.
    if (message == LVM_INSERTCOLUMNA && result >= 0)
        ++m_columnCount;
    else if (message == LVM_DELETECOLUMN && result && m_columnCount > 0)
        --m_columnCount;
    // Back at the outermost message, the veto answer expires and a noted change is reported once,
    // however many rows it touched.
    if (--m_messageDepth == 0) {
        m_vetoAsked = 0;
        if (m_changePending) {
            // Cleared before the call: the depth is already 0, so a message the parent sends back
            // to the list from its handler would otherwise report the same change again.
            m_changePending = 0;
            notifyParent(OELN_SELCHANGED);
        }
    }
    return result;
}

bool COEListCtrl::isUserSelectionChange(const NMHDR* header) const
{
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(header);
    // The exclusive-or keeps the bits that differ, so a change of another state, such as greyed,
    // does not count.
    return m_programChangeDepth == 0 && (nm->uChanged & LVIF_STATE) &&
           ((nm->uOldState ^ nm->uNewState) & (LVIS_SELECTED | LVIS_FOCUSED));
}

BOOL COEListCtrl::OnNotifyReflect(NMHDR* header, LRESULT* result)
{
    if (header->code == LVN_ITEMCHANGING) {
        *result = 0;
        if (isUserSelectionChange(header)) {
            // Moving a selection can raise several of these notices, one row losing it and another
            // gaining it. The parent is asked at the first and its answer holds for the rest, so
            // the move is not half allowed. A result of 1 blocks the change.
            if (!m_vetoAsked) {
                m_vetoAsked = 1;
                m_changeAllowed = notifyParent(OELN_SELCHANGING) == 0 ? 1 : 0;
            }
            *result = m_changeAllowed ? 0 : 1;
        }
        return TRUE;
    }
    if (header->code == LVN_ITEMCHANGED) {
        // Only noted here; the parent hears of it from WindowProc, when the list has finished the
        // whole change.
        if (isUserSelectionChange(header) && !m_changePending)
            m_changePending = 1;
        *result = 0;
        return TRUE;
    }
    return FALSE;
}

void COEListCtrl::PreSubclassWindow()
{
    // The list asks for its row height again, now in this control's
    // measure.
    RemeasureItems();
    CListCtrl::PreSubclassWindow();
}

BOOL COEListCtrl::OnMeasureItemReflect(MEASUREITEMSTRUCT* item)
{
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    if (font)
        dc.SelectObject(old);
    // Four pixels are added to the font's line: a height of 13 with no external leading gives rows
    // of 17.
    item->itemHeight = UINT(tm.tmHeight + tm.tmExternalLeading + 4);
    return TRUE;
}

// ---- drawing ----

CString COEListCtrl::FitCellText(CDC& dc, const CString& text, int cellWidth)
{
    // A text that fits is shown whole, however long: a cell never cuts a
    // text without the dots that say so.
    int width = cellWidth - 4;
    if (dc.GetTextExtent(text.c_str()).cx <= width)
        return text;
    int dots = dc.GetTextExtent(kDots).cx;
    // Tries ever shorter prefixes. The start is capped at 252 characters, which with three dots
    // makes 255, below the limit of 256. In a cell 60 wide, 56 are usable; if the dots take 9, the
    // prefix may take 47.
    for (int n = std::min(text.GetLength() - 1, kCellBuffer - 4); n >= 1; --n) {
        CString prefix = text.Left(n);
        if (dc.GetTextExtent(prefix.c_str()).cx + dots <= width)
            return prefix + kDots;
    }
    // Not even one character and the dots fit: the cell clips the text.
    return text;
}

void COEListCtrl::drawCell(CDC& dc, const CString& text, const CRect& cell)
{
    CString shown = FitCellText(dc, text, cell.Width());
    // The opaque flag fills the cell with the current background colour, which is how DrawItem
    // colours a column. The offset of 2 is half of the 4 that FitCellText holds back.
    dc.ExtTextOut(cell.left + 2, cell.top + 1, ETO_OPAQUE | ETO_CLIPPED, cell, shown.c_str());
}

void COEListCtrl::DrawSubItem(CDC& dc, int row, int column, const CRect& cell)
{
    drawCell(dc, GetItemText(row, column), cell);
}

void COEListCtrl::DrawItem(DRAWITEMSTRUCT* item)
{
    CDC* dc = item->pDC;
    int row = item->itemID;
    if (!dc || row < 0)
        return;
    CRect client;
    GetClientRect(client);
    CRect rowRect = item->rcItem;
    // Widened to the client edge so that the background also covers the space right of the last
    // column.
    rowRect.right = std::max(rowRect.right, client.right);
    CRect label;
    CRect icon;
    GetItemRect(row, &label, LVIR_LABEL);
    GetItemRect(row, &icon, LVIR_ICON);

    UINT state = GetItemState(row, LVIS_STATEMASK);
    bool selected = (state & LVIS_SELECTED) != 0;
    COLORREF background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    COLORREF columnColor = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_3DLIGHT);
    COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    // Comes after the selection colours, so a greyed row keeps grey text even when selected.
    if (state & OELIS_GREYED)
        text = GetSysColor(COLOR_GRAYTEXT);

    COLORREF oldText = dc->SetTextColor(text);
    dc->FillSolidRect(rowRect, background);
    COLORREF oldBack = dc->SetBkColor(background);

    if (CImageList* images = GetImageList(LVSIL_SMALL)) {
        LVITEM info;
        info.mask = LVIF_IMAGE;
        info.iItem = row;
        if (SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info)) && info.iImage >= 0)
            images->Draw(dc, info.iImage, CPoint(icon.left, icon.top), ILD_TRANSPARENT);
    }

    if (m_columnCount > 0) {
        if (m_highlightColumn == 0)
            dc->SetBkColor(columnColor);
        // The first column uses the label rectangle, which leaves the icon's place free; later
        // columns are placed by adding up widths.
        drawCell(*dc, GetItemText(row, 0), label);
        int left = rowRect.left + GetColumnWidth(0);
        for (int i = 1; i < m_columnCount; ++i) {
            int width = GetColumnWidth(i);
            if (i == m_highlightColumn)
                dc->SetBkColor(columnColor);
            else if (i == m_highlightColumn + 1)
                dc->SetBkColor(background);
            DrawSubItem(*dc, row, i, CRect(left, rowRect.top, left + width, rowRect.bottom));
            left += width;
        }
    }
    if (item->itemState & ODS_FOCUS)
        dc->DrawFocusRect(item->rcItem);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
}

// ---- CListSelection ----

CListSelection::CListSelection(COEListCtrl* list) : m_list(list) { Take(); }

int CListSelection::Take()
{
    // The earlier snapshot is dropped first, so an empty selection or a missing list leaves a
    // count of 0.
    m_indices.reset();
    m_count = 0;
    if (!m_list)
        return 0;
    int n = m_list->GetSelectedCount();
    if (n > 0) {
        m_indices = std::make_unique<int[]>(size_t(n));
        m_count = m_list->GetSelectedItems(n, m_indices.get());
    }
    return GetCount();
}

int CListSelection::Restore()
{
    if (!m_list)
        return GetCount();
    // An empty snapshot needs its own branch, as SelectItems with a count of 0 would leave the
    // present selection standing. Rows are remembered by index, so inserting or deleting rows in
    // between makes the indices point at other rows.
    if (m_count > 0)
        m_list->SelectItems(m_count, m_indices.get());
    else
        m_list->SelectItem(-1, false);
    return GetCount();
}

int CListSelection::GetAt(int i) const { return i >= 0 && i < m_count ? m_indices[size_t(i)] : -1; }
