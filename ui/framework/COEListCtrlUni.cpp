/*
 * Adds 16-bit texts to a list that keeps 8-bit texts, by holding the real texts in stores beside
 * it and drawing the marked columns from them. A fill first deletes all rows, then marks its
 * columns, then sets the cells, since deleting all rows also clears the marks and the font flag.
 * Sub-items count from 1 but marks and stores from 0, so sub-item 1 belongs to index 0.
 */
#include "ui/framework/COEListCtrlUni.h"

#include "platform/base/CodePage.h"
#include "ui/framework/UnicodeTextFont.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(COEListCtrlUni, COEListCtrl)

namespace {

// A store that holds no entry for a row grows this far past it.
constexpr int kListUniStoreGrowth = 256;

// Makes store[row] valid and grows in steps: row 0 of an empty store gives 256 entries, row 300 of
// 256 entries gives 556. The row must not be negative, as it would turn into a huge size; the
// callers test that first.
void listUniEnsureEntry(std::vector<CStringW>& store, int row)
{
    if (size_t(row) >= store.size())
        store.resize(size_t(row) + kListUniStoreGrowth);
}

} // namespace

COEListCtrlUni::COEListCtrlUni() { resetColumns(); }

void COEListCtrlUni::resetColumns()
{
    std::fill(std::begin(m_unicode), std::end(m_unicode), 0);
    std::fill(std::begin(m_userValue), std::end(m_userValue), -1);
    // Only the flag is cleared. The font object stays until MakeUnicodeFont replaces it, so a
    // window that uses it keeps a valid font.
    m_fontMade = 0;
}

// Sub-item 1 maps to m_texts[0] and sub-item 20 to m_texts[19]. Sub-item 0, the row label, has no
// store and gives null.
std::vector<CStringW>* COEListCtrlUni::storeOf(int subItem)
{
    return subItem >= 1 && subItem <= kUnicodeColumns ? &m_texts[subItem - 1] : nullptr;
}

const std::vector<CStringW>* COEListCtrlUni::storeOf(int subItem) const
{
    return subItem >= 1 && subItem <= kUnicodeColumns ? &m_texts[subItem - 1] : nullptr;
}

void COEListCtrlUni::SetColumnUnicode(int i)
{
    if (i < 0 || i >= kUnicodeColumns)
        return;
    // Set before the font is made, because MakeUnicodeFont does nothing while no column is marked.
    m_unicode[i] = 1;
    MakeUnicodeFont();
}

int COEListCtrlUni::IsColumnUnicode(int i) const { return i >= 0 && i < kUnicodeColumns ? m_unicode[i] : 0; }

CStringW COEListCtrlUni::GetUnicodeText(int row, int subItem) const
{
    const std::vector<CStringW>* store = storeOf(subItem);
    if (!store || row < 0 || size_t(row) >= store->size())
        return CStringW();
    return (*store)[size_t(row)];
}

// Does not mark the column. Unless SetColumnUnicode has done so, DrawSubItem leaves the cell to
// the base class, which knows only the placeholder.
int COEListCtrlUni::SetItemTextW(int row, int subItem, const CStringW& text)
{
    std::vector<CStringW>* store = storeOf(subItem);
    if (!store || row < 0)
        return 0;
    SetItemText(row, subItem, CString('W', text.GetLength()).c_str());
    listUniEnsureEntry(*store, row);
    (*store)[size_t(row)] = text;
    return 1;
}

int COEListCtrlUni::InsertItem(int row, const char* text, int image)
{
    // The list appends a row past its end: the text entry goes where the
    // row went, so the rows after it stay aligned.
    int inserted = COEListCtrl::InsertItem(row, text, image);
    if (inserted >= 0) {
        std::vector<CStringW>& store = m_texts[0];
        // The store may be shorter than the list; it has to reach the row before an iterator to
        // that place can be formed.
        listUniEnsureEntry(store, inserted);
        store.insert(store.begin() + inserted, MultiByteToWide(GetAnsiCodePage(), text ? text : ""));
    }
    return inserted;
}

BOOL COEListCtrlUni::DeleteItem(int row)
{
    // The list goes first, so a deletion it refuses leaves the store as it was and both stay
    // aligned.
    BOOL deleted = COEListCtrl::DeleteItem(row);
    std::vector<CStringW>& store = m_texts[0];
    if (deleted && row >= 0 && size_t(row) < store.size())
        store.erase(store.begin() + row);
    return deleted;
}

void COEListCtrlUni::MakeUnicodeFont()
{
    // A list without a Unicode column draws nothing in the font: it asks
    // the user for none.
    if (m_fontMade || std::find(std::begin(m_unicode), std::end(m_unicode), 1) == std::end(m_unicode))
        return;
    MakeUnicodeTextLogFont(m_unicodeLogFont, GetUnicodeTextFontFace());
    // Frees the font of an earlier fill so that the same member can take the new one.
    m_unicodeFont.DeleteObject();
    m_unicodeFont.CreateFontIndirect(&m_unicodeLogFont);
    // Before the window exists the font is made but not handed to it.
    if (GetSafeHwnd()) {
        SetFont(&m_unicodeFont, TRUE);
        // The rows take the height of the new font.
        RemeasureItems();
    }
    m_fontMade = 1;
}

// The column marks and user values go with the rows, so a refill has to set them again before it
// counts on them.
BOOL COEListCtrlUni::DeleteAllItems()
{
    resetColumns();
    return COEListCtrl::DeleteAllItems();
}

// Column 0 gives index -1, which counts as not Unicode, so the row label is drawn by the base
// class.
void COEListCtrlUni::DrawSubItem(CDC& dc, int row, int column, const CRect& cell)
{
    if (!IsColumnUnicode(column - 1)) {
        COEListCtrl::DrawSubItem(dc, row, column, cell);
        return;
    }
    // The font is chosen for this cell only and put back afterwards, as the caller draws the other
    // cells with the same device context. ETO_OPAQUE also paints the cell's background, so no
    // separate fill is needed.
    CFont* old = m_fontMade ? dc.SelectObject(&m_unicodeFont) : nullptr;
    dc.ExtTextOutW(cell.left + 2, cell.top + 1, ETO_OPAQUE | ETO_CLIPPED, cell, GetUnicodeText(row, column));
    if (old)
        dc.SelectObject(old);
}
