/*
 * Draws the rows of an owner-drawn list, with text at tab stops on the left and a colour square on
 * the right. WindowProc keeps a pixel copy of the tab stops when they are set, and DrawItem lays
 * out the text with that copy. CompareItem supplies the sort order, so DrawItem finds the colour
 * through the row's item data and not through its position.
 */
#include "ui/framework/CColorFieldListBox.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/Gdi.h"
#include "project/DColorScheme.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CColorFieldListBox, CListBox)

void CColorFieldListBox::PreSubclassWindow()
{
    // One row: the font's height and its external leading.
    CClientDC dc(this);
    TEXTMETRIC tm;
    if (dc.GetTextMetrics(&tm))
        SetItemHeight(0, UINT(tm.tmHeight + tm.tmExternalLeading));
}

LRESULT CColorFieldListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LB_SETTABSTOPS) {
        // The stops come in dialog units; the rows are drawn in pixels of
        // the dialog the list stands on.
        const auto* stops = reinterpret_cast<const int*>(lParam);
        // A new set replaces the old one; a count of 0 or a null array leaves no stops. Horizontal
        // dialog units are quarters of the base width, so a stop of 40 at a base width of 6
        // becomes 60 pixels.
        m_tabStops.clear();
        for (WPARAM i = 0; stops && i < wParam; ++i) {
            CRect r(stops[i], 0, 0, 0);
            if (CWnd* parent = GetParent())
                MapDialogRect(parent, &r);
            m_tabStops.push_back(r.left);
        }
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

int CColorFieldListBox::CompareItem(COMPAREITEMSTRUCT* item)
{
    if (!item)
        return 0;
    // Bytes decide, so "B" (66) sorts before "a" (97). A null text counts as empty.
    const int c = std::strcmp(item->itemText1 ? item->itemText1 : "", item->itemText2 ? item->itemText2 : "");
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void CColorFieldListBox::DrawItem(DRAWITEMSTRUCT* item)
{
    if (!item || !item->pDC || item->itemID < 0)
        return;
    CDC& dc = *item->pDC;
    const CRect& r = item->rcItem;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    // In a row of 200 by 16 the text gets 184 pixels, and the swatch, inset by one pixel, is 14 by
    // 14.
    const int square = r.Height();

    // The swatch's colour: the scheme colour of the row through the
    // display's palette.
    COLORREF color = RGB(255, 255, 255);
    Terminal* terminal = GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    if (m_scheme && display) {
        const TColorRGB c = display->GetColorOf(m_scheme->GetColor(int(item->itemData)));
        color = RGB(c.red, c.green, c.blue);
    }

    // The text part: the row without the square at its right end.
    const CRect text(r.left, r.top, r.right - square, r.bottom);
    const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    dc.FillSolidRect(text, back);
    dc.FillSolidRect(CRect(r.right - square, r.top, r.right, r.bottom), GetSysColor(COLOR_WINDOW));
    dc.SetBkColor(back);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CString caption;
    GetText(item->itemID, caption);
    dc.SaveDC();
    dc.IntersectClipRect(text.left, text.top, text.right, text.bottom);
    dc.TabbedTextOut(text.left, text.top, caption.c_str(), int(m_tabStops.size()),
                     m_tabStops.empty() ? nullptr : m_tabStops.data(), text.left);
    // The clip has to go before the swatch is drawn, which lies wholly outside the text rectangle
    // and would not appear.
    dc.RestoreDC(-1);

    if (m_scheme) {
        CRect swatch(r.right - square, r.top, r.right, r.bottom);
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
