/*
 * Draws a percentage bar over a dialog's static control. Attach takes the control over and sets
 * range and colours, SetPos stores a clamped position and invalidates, and the next paint works
 * everything out again from the stored values.
 */
#include "ui/framework/CProgressBar.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_DYNAMIC(CProgressBar, CStatic)

namespace {

// The active caption colour, read once.
COLORREF defaultBarColor()
{
    static const COLORREF color = GetSysColor(COLOR_ACTIVECAPTION);
    return color;
}

} // namespace

CProgressBar::CProgressBar() : m_barColor(defaultBarColor()) {}

BOOL CProgressBar::Attach(UINT id, CWnd* dialog, UINT maximum, COLORREF barColor, COLORREF backColor)
{
    if (!SubclassDlgItem(id, dialog))
        return FALSE;
    EnableOwnPaint();
    m_max = maximum;
    m_barColor = barColor;
    m_backColor = backColor;
    Invalidate();
    return TRUE;
}

void CProgressBar::SetPos(UINT position)
{
    position = std::min(position, m_max);
    if (position == m_pos)
        return;
    m_pos = position;
    Invalidate();
}

void CProgressBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    CBrush black(RGB(0, 0, 0));
    dc.FrameRect(client, &black);
    CRect inner(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
    // A maximum of 0 would divide by zero below. The position is clamped again because Attach can
    // lower the maximum without touching it.
    UINT maximum = m_max ? m_max : 1;
    UINT pos = std::min(m_pos, maximum);
    int width = int(uint16_t(inner.Width()));
    // Multiplying first, in 64 bits, keeps the fraction: 50 of 200 over 198 pixels gives 9900 /
    // 200 = 49.
    int filledRight = inner.left + int(uint64_t(pos) * uint64_t(width) / maximum);
    char text[16];
    std::snprintf(text, sizeof text, "%3d%%", int(uint64_t(pos) * 100 / maximum));
    CSize extent = dc.GetTextExtent(text);
    int x = inner.left + (inner.Width() - extent.cx) / 2 + 1;
    int y = inner.top + (inner.Height() - extent.cy) / 2 + 1;
    CRect rest(filledRight, inner.top, inner.right, inner.bottom);
    CRect filled(inner.left, inner.top, filledRight, inner.bottom);
    dc.SetTextColor(m_barColor);
    dc.SetBkColor(m_backColor);
    // Both passes draw the same text at the same place, each clipped to its side of the fill edge.
    dc.ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, rest, text);
    dc.SetTextColor(m_backColor);
    dc.SetBkColor(m_barColor);
    dc.ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, filled, text);
}
