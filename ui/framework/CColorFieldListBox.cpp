#include "ui/framework/CColorFieldListBox.h"

#include "platform/ui/Gdi.h"
#include "project/DColorScheme.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CColorFieldListBox, CListBox)

int CColorFieldListBox::CompareItems(const char* a, const char* b)
{
    const int c = std::strcmp(a ? a : "", b ? b : "");
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CColorFieldListBox::AddEntry(const char* text, std::uintptr_t entry)
{
    int at = GetCount();
    for (int i = 0; i < GetCount(); ++i) {
        CString other;
        GetText(i, other);
        if (CompareItems(text, other.c_str()) < 0) {
            at = i;
            break;
        }
    }
    const int index = InsertString(at, text);
    if (index >= 0)
        SetItemData(index, entry);
    return index;
}

void CColorFieldListBox::DrawItem(DRAWITEMSTRUCT* item)
{
    if (!item || !item->pDC || item->itemID < 0)
        return;
    CDC& dc = *item->pDC;
    const CRect& r = item->rcItem;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const int square = r.Height();

    // The text part: the row without the square at its right end.
    CRect text(r.left, r.top, r.right - square, r.bottom);
    dc.FillSolidRect(text, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc.SetBkColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CString caption;
    GetText(item->itemID, caption);
    CRect textArea = text;
    textArea.left += 2;
    dc.DrawText(caption.c_str(), textArea, DT_LEFT | DT_VCENTER | DT_SINGLELINE);

    CRect swatch(r.right - square, r.top, r.right, r.bottom);
    dc.FillSolidRect(swatch, GetSysColor(COLOR_WINDOW));
    if (m_scheme) {
        Terminal* terminal = GetTerminal();
        TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
        COLORREF color = RGB(255, 255, 255);
        if (display) {
            const TColorRGB c = display->GetColorOf(m_scheme->GetColor(int(item->itemData)));
            color = RGB(c.red, c.green, c.blue);
        }
        swatch.InflateRect(-1, -1);
        CBrush fill(color);
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush* oldBrush = dc.SelectObject(&fill);
        CPen* oldPen = dc.SelectObject(&black);
        dc.Rectangle(swatch.left, swatch.top, swatch.right, swatch.bottom);
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
    if (item->itemState & ODS_FOCUS)
        dc.DrawFocusRect(r);
}
