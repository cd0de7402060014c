/*
 * Keeps two scroll bars in step with a drawing that may be larger than its window, and shifts the
 * drawing by their positions. SetScrollSizes and OnSize lead to UpdateBars, which decides what
 * bars are needed and sets their ranges. Arrow, page and thumb codes, the wheel and
 * ScrollToPosition work out a wanted position, clamp it and hand it to moveBar. That compares the
 * bar before and after, and calls OnScrolledBy only for a real move. The position lives in the
 * bars themselves, so OnPrepareDC reads it back from there when it sets the origin.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/Gdi.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CScrollView, CView)

CScrollView::CScrollView() = default;

CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(const CSize& total, const CSize& line)
{
    m_total = CSize(std::max(0, total.cx), std::max(0, total.cy));
    // A line step is at least 1, so an arrow click or a wheel notch cannot work out to no
    // movement.
    m_line = CSize(std::max(1, line.cx), std::max(1, line.cy));
    if (IsWindow()) {
        UpdateBars();
        Invalidate();
    }
}

// A page keeps one line of the old view in sight: a client 200 wide with a line of 20 pages by
// 180. In a window 30 wide the difference would be 10, so the page stays at one line, 20.
CSize CScrollView::GetPageSize() const
{
    CRect client;
    GetClientRect(client);
    return CSize(std::max(m_line.cx, client.Width() - m_line.cx), std::max(m_line.cy, client.Height() - m_line.cy));
}

CPoint CScrollView::GetScrollPosition() const
{
    if (!IsWindow())
        return CPoint(0, 0);
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

void CScrollView::ScrollToPosition(CPoint position)
{
    if (!IsWindow())
        return;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    GetScrollRange(SB_HORZ, &minX, &maxX);
    GetScrollRange(SB_VERT, &minY, &maxY);
    moveBar(SB_HORZ, std::clamp(int(position.x), 0, std::max(0, maxX)));
    moveBar(SB_VERT, std::clamp(int(position.y), 0, std::max(0, maxY)));
}

void CScrollView::moveBar(int bar, int position)
{
    const int was = GetScrollPos(bar);
    SetScrollPos(bar, position);
    const int now = GetScrollPos(bar);
    if (now != was)
        OnScrolledBy(bar == SB_HORZ ? CSize(now - was, 0) : CSize(0, now - was));
}

void CScrollView::OnScrolledBy(CSize) { Invalidate(); }

// The position is read before the ranges change and put back, clamped, afterwards, so a growing
// window pulls the drawing along instead of showing space past its end.
void CScrollView::UpdateBars()
{
    if (m_updating || !IsWindow())
        return;
    // Changing the bars can lead back here through OnSize; the flag turns such a nested call away.
    m_updating = true;
    // The bars stand over the window's edges: what they cover is not seen.
    CRect client;
    GetClientRect(client);
    int width = client.Width();
    int height = client.Height();
    bool needH = false;
    bool needV = false;
    // One bar takes room from the other direction, so the test repeats until nothing changes. With
    // bars 17 thick, a 100x100 client and a 95x200 drawing: the vertical bar leaves a width of 83,
    // now less than 95, so the horizontal bar comes too. The ranges end at 12 and 117.
    for (bool changed = true; changed;) {
        changed = false;
        if (!needV && height < m_total.cy) {
            needV = true;
            width -= GetSystemMetrics(SM_CXVSCROLL);
            changed = true;
        }
        if (!needH && width < m_total.cx) {
            needH = true;
            height -= GetSystemMetrics(SM_CYHSCROLL);
            changed = true;
        }
    }
    EnableScrollBarCtrl(SB_HORZ, needH);
    EnableScrollBarCtrl(SB_VERT, needV);
    const CPoint was = GetScrollPosition();
    const int maxX = needH ? m_total.cx - width : 0;
    const int maxY = needV ? m_total.cy - height : 0;
    SetScrollRange(SB_HORZ, 0, std::max(0, maxX));
    SetScrollRange(SB_VERT, 0, std::max(0, maxY));
    // Cleared before the moves, so that an OnScrolledBy override may change the sizes again.
    m_updating = false;
    moveBar(SB_HORZ, std::clamp(int(was.x), 0, std::max(0, maxX)));
    moveBar(SB_VERT, std::clamp(int(was.y), 0, std::max(0, maxY)));
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    // A printer's context keeps its own origin; the scroll position concerns the screen alone.
    if (!dc->IsPrinting()) {
        const CPoint position = GetScrollPosition();
        dc->SetViewportOrg(-position.x, -position.y);
    }
    CView::OnPrepareDC(dc, info);
}

void CScrollView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    UpdateBars();
}

void CScrollView::OnHScroll(UINT code, UINT pos, CWnd*) { scrollBar(SB_HORZ, code, int(pos)); }

void CScrollView::OnVScroll(UINT code, UINT pos, CWnd*) { scrollBar(SB_VERT, code, int(pos)); }

void CScrollView::scrollBar(int bar, UINT code, int thumb)
{
    int minPos = 0, maxPos = 0;
    GetScrollRange(bar, &minPos, &maxPos);
    const int line = bar == SB_HORZ ? m_line.cx : m_line.cy;
    const int page = bar == SB_HORZ ? GetPageSize().cx : GetPageSize().cy;
    const int current = GetScrollPos(bar);
    int next = current;
    switch (code) {
    case SB_LINEUP:
        next -= line;
        break;
    case SB_LINEDOWN:
        next += line;
        break;
    case SB_PAGEUP:
        next -= page;
        break;
    case SB_PAGEDOWN:
        next += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        next = thumb;
        break;
    case SB_TOP:
        next = 0;
        break;
    case SB_BOTTOM:
        next = maxPos;
        break;
    default:
        return;
    }
    moveBar(bar, std::clamp(next, 0, std::max(0, maxPos)));
}

LRESULT CScrollView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_MOUSEWHEEL)
        return CView::WindowProc(message, wParam, lParam);
    const int bar = IsScrollBarShown(SB_VERT) ? SB_VERT : IsScrollBarShown(SB_HORZ) ? SB_HORZ : -1;
    if (bar < 0)
        return 0;
    // The wheel's turn is the signed high word: 0xFF88 is -120, one notch towards the user.
    const int delta = int(short((wParam >> 16) & 0xFFFF));
    const int line = bar == SB_VERT ? m_line.cy : m_line.cx;
    const int page = bar == SB_VERT ? GetPageSize().cy : GetPageSize().cx;
    // Multiplying first keeps part notches: with a line of 20, a delta of 120 gives 60 pixels and
    // a delta of 40 gives 20.
    const int step = std::min(std::abs(delta) * 3 * line / 120, page);
    int minPos = 0, maxPos = 0;
    GetScrollRange(bar, &minPos, &maxPos);
    const int was = GetScrollPos(bar);
    moveBar(bar, std::clamp(was + (delta > 0 ? -step : step), 0, std::max(0, maxPos)));
    // The result says whether the view moved; at the end of the range it is 0.
    return GetScrollPos(bar) != was ? 1 : 0;
}
