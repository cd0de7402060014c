/*
 * Owner-draws a list box and keeps two tables beside it, marks and help ids, both keyed by entry
 * index. DrawItem consults the marks on each paint to choose the text colour, and DeleteItem drops
 * the mark of an entry that goes.
 */
#include "ui/sheets/COEListBox.h"

#include "platform/ui/Gdi.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(COEListBox, CListBox)

void COEListBox::SetMark(int index, int flag)
{
    // Marks are stored in 16 bits, so index 65536 would wrap round to 0 and mark the wrong entry.
    if (index < 0 || index >= GetCount() || index > 0xFFFF)
        return;
    const int at = FindMark(index);
    // Marking twice adds no second record, which lets one erase remove the mark completely.
    if (flag && at < 0)
        m_marks.push_back(uint16_t(index));
    else if (!flag && at >= 0)
        m_marks.erase(m_marks.begin() + at);
}

int COEListBox::FindMark(int index) const
{
    auto it = std::find(m_marks.begin(), m_marks.end(), index);
    return it == m_marks.end() ? -1 : int(it - m_marks.begin());
}

void COEListBox::SetItemHelpId(int index, int helpId) { m_helpIds[index] = helpId; }

int COEListBox::GetItemHelpId(int index) const
{
    auto it = m_helpIds.find(index);
    return it == m_helpIds.end() ? 0 : it->second;
}

void COEListBox::DrawItem(DRAWITEMSTRUCT* item)
{
    const int count = GetCount();
    // Unsigned: the -1 of an empty list draws nothing either.
    if (!item || !item->pDC || count == LB_ERR || unsigned(item->itemID) >= unsigned(count))
        return;
    CDC* dc = item->pDC;
    CString text;
    GetText(item->itemID, text);
    const COLORREF textColor = dc->GetTextColor();
    const COLORREF backColor = dc->GetBkColor();
    const bool marked = FindMark(item->itemID) >= 0;
    if (marked)
        dc->SetTextColor(RGB(255, 0, 0));
    // The plain background is painted first, so a highlight left from an earlier selection
    // disappears.
    dc->FillSolidRect(item->rcItem, backColor);
    if (item->itemState & ODS_SELECTED) {
        // Red wins over white: a marked entry stays red on the highlight colour.
        if (!marked)
            dc->SetTextColor(RGB(255, 255, 255));
        dc->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
        dc->FillSolidRect(item->rcItem, GetSysColor(COLOR_HIGHLIGHT));
    }
    if (!text.IsEmpty()) {
        CRect rect = item->rcItem;
        dc->DrawText(text.c_str(), rect, DT_SINGLELINE | DT_NOCLIP);
    }
    // The device context is handed in by the caller, so the colours are put back as they were
    // found.
    dc->SetTextColor(textColor);
    dc->SetBkColor(backColor);
}

void COEListBox::DeleteItem(DELETEITEMSTRUCT* item)
{
    if (item)
        SetMark(item->itemID, 0);
}
