/*
 * Scrolls and zooms a drawing measured in logical units, with m_nUnitsPerCm units to the
 * centimetre. SetDocSize stores the size and scroll steps, RecalcExtents turns size and zoom into
 * pixel extents, and UpdateScrollBars derives the bars and their ranges from those. Scroll
 * positions are logical units too, so OnPrepareDC and ScrollContent convert them to pixels through
 * the same mapping. The extents stay as they were after SetDocSize until RecalcExtents runs.
 */
#include "ui/framework/CAnisotropicScrollView.h"

#include "platform/ui/Print.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CAnisotropicScrollView, CView)

CAnisotropicScrollView::CAnisotropicScrollView() = default;

CAnisotropicScrollView::~CAnisotropicScrollView() = default;

void CAnisotropicScrollView::SetDocSize(int width, int height)
{
    m_nDocWidth = width;
    m_nDocHeight = height;
    m_nPageX = width / 10;
    m_nPageY = height / 10;
    m_nLineX = width / 100;
    m_nLineY = height / 100;
}

void CAnisotropicScrollView::RecalcExtents()
{
    CScreenDC screen;
    int widthMm = screen.GetDeviceCaps(HORZSIZE);
    int heightMm = screen.GetDeviceCaps(VERTSIZE);
    // Ten millimetres make the centimetre: 1920 pixels over 480 mm give 40 pixels per cm. A device
    // that reports no size gives 0, which UpdateScrollBars and MapCentimetres check for.
    m_nPixelsPerCmX = widthMm > 0 ? screen.GetDeviceCaps(HORZRES) * 10 / widthMm : 0;
    m_nPixelsPerCmY = heightMm > 0 ? screen.GetDeviceCaps(VERTRES) * 10 / heightMm : 0;
    if (m_nUnitsPerCm > 0) {
        // For example, 2000 units at 100 units and 40 pixels per cm are 800 pixels, and 400 at a
        // zoom of 50 percent.
        m_nExtentWidth = int(m_nZoom * (double(m_nDocWidth) * m_nPixelsPerCmX / m_nUnitsPerCm) * 0.01);
        m_nExtentHeight = int(m_nZoom * (double(m_nDocHeight) * m_nPixelsPerCmY / m_nUnitsPerCm) * 0.01);
    } else {
        // Without units there is no drawing to measure.
        m_nExtentWidth = 0;
        m_nExtentHeight = 0;
    }
    // A negative document height would give a negative extent, which could not be compared with
    // the client height.
    m_nExtentHeight = std::abs(m_nExtentHeight);
    if (IsWindow()) {
        UpdateScrollBars();
        Invalidate();
    }
}

void CAnisotropicScrollView::SetZoom(int percent, BOOL redraw)
{
    m_nZoom = percent;
    RecalcExtents();
    // RecalcExtents has already invalidated the window; this only makes the painting happen now
    // instead of with the next paint message.
    if (redraw && IsWindow())
        UpdateWindow();
}

int CAnisotropicScrollView::ZoomedPixelsPerCm(int pixelsPerCm) const
{
    // At least 1, because the scroll range is divided by it: a zoom of 1 percent at 40 pixels per
    // cm would round down to 0.
    return std::max(1, m_nZoom * pixelsPerCm / 100);
}

void CAnisotropicScrollView::UpdateScrollBars()
{
    if (m_nUpdating || m_nPixelsPerCmX == 0 || m_nPixelsPerCmY == 0)
        return;
    // Showing or hiding a bar resizes the client area, which can come back here through OnSize;
    // the flag makes that inner call return.
    m_nUpdating = 1;
    CRect client;
    GetClientRect(client);
    int width = client.Width();
    int height = client.Height();
    CPoint pos = GetScrollPosition();
    bool needH = false;
    bool needV = false;
    // A bar takes room from the other direction, so the checks repeat until nothing changes. With
    // a client of 400 x 300, an extent of 410 x 290 and bars 17 wide, the horizontal bar leaves a
    // height of 283, and the next pass adds the vertical one. Each flag is set once at most, so
    // the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        if (!needV && (height < m_nExtentHeight || pos.y != 0)) {
            needV = true;
            width -= GetSystemMetrics(SM_CXVSCROLL);
            changed = true;
        }
        if (!needH && (width < m_nExtentWidth || pos.x != 0)) {
            needH = true;
            height -= GetSystemMetrics(SM_CYHSCROLL);
            changed = true;
        }
    }
    EnableScrollBarCtrl(SB_HORZ, needH);
    EnableScrollBarCtrl(SB_VERT, needV);
    // The range counts whole centimetres of the excess; a part of one
    // makes a whole, so that the far edge of the drawing can be reached.
    auto range = [this](int shown, int extent, int position, int pixelsPerCm) {
        // Everything fits here, and the bar exists only because the view is still scrolled; ending
        // the range at the position leaves a way back to 0.
        if (shown >= extent)
            return position;
        int perCm = ZoomedPixelsPerCm(pixelsPerCm);
        // With 383 of 1000 pixels shown and 40 pixels per cm, the excess of 617 rounds up to 16
        // cm, or 1600 units at 100 per cm.
        return (extent - shown + perCm - 1) / perCm * m_nUnitsPerCm;
    };
    SetScrollRange(SB_HORZ, 0, needH ? range(width, m_nExtentWidth, pos.x, m_nPixelsPerCmX) : 0);
    SetScrollRange(SB_VERT, 0, needV ? range(height, m_nExtentHeight, pos.y, m_nPixelsPerCmY) : 0);
    m_nUpdating = 0;
}

void CAnisotropicScrollView::PrepareMapping(CDC* dc) { MapCentimetres(dc, m_nPixelsPerCmX, m_nPixelsPerCmY); }

void CAnisotropicScrollView::MapCentimetres(CDC* dc, int pixelsPerCmX, int pixelsPerCmY) const
{
    // The mapping mode comes first, since the extents can be set freely only in the anisotropic
    // mode. One centimetre of units then maps to one zoomed centimetre of pixels.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(m_nUnitsPerCm, m_nUnitsPerCm);
    int x = m_nZoom * pixelsPerCmX / 100;
    int y = m_nZoom * pixelsPerCmY / 100;
    if (x != 0 && y != 0)
        dc->SetViewportExt(x, y);
}

void CAnisotropicScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    int pixelsX = m_nPixelsPerCmX;
    int pixelsY = m_nPixelsPerCmY;
    // A printer has its own resolution, so the screen's pixels per cm would give the wrong scale
    // on paper.
    if (dc->IsPrinting()) {
        int widthMm = dc->GetDeviceCaps(HORZSIZE);
        int heightMm = dc->GetDeviceCaps(VERTSIZE);
        pixelsX = widthMm > 0 ? dc->GetDeviceCaps(HORZRES) * 10 / widthMm : 0;
        pixelsY = heightMm > 0 ? dc->GetDeviceCaps(VERTRES) * 10 / heightMm : 0;
    }
    MapCentimetres(dc, pixelsX, pixelsY);
    // The scroll offset applies to the screen only; a printout does not depend on where the view
    // is scrolled. The conversion needs the mapping set just above.
    if (!dc->IsPrinting()) {
        CPoint pos = GetScrollPosition();
        CSize origin(pos.x, pos.y);
        dc->LPtoDP(&origin);
        dc->SetViewportOrg(-origin.cx, -origin.cy);
    }
    CView::OnPrepareDC(dc, info);
}

CPoint CAnisotropicScrollView::GetScrollPosition() const
{
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

void CAnisotropicScrollView::ScrollTo(int x, int y, BOOL moveX, BOOL moveY)
{
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    GetScrollRange(SB_HORZ, &minX, &maxX);
    GetScrollRange(SB_VERT, &minY, &maxY);
    x = std::clamp(x, 0, std::max(0, maxX));
    y = std::clamp(y, 0, std::max(0, maxY));
    CPoint was = GetScrollPosition();
    if (moveX)
        SetScrollPos(SB_HORZ, x);
    if (moveY)
        SetScrollPos(SB_VERT, y);
    // The positions are read back, so a direction that was not to move gives a difference of 0.
    // Going from 200 to 500 gives -300, which moves the content left or up.
    CPoint now = GetScrollPosition();
    ScrollContent(was.x - now.x, was.y - now.y);
    UpdateWindow();
}

void CAnisotropicScrollView::ScrollContent(int dx, int dy)
{
    CSize change(dx, dy);
    CClientDC dc(this);
    PrepareMapping(&dc);
    dc.LPtoDP(&change);
    ScrollWindow(change.cx, change.cy);
}

void CAnisotropicScrollView::ScrollBy(int bar, UINT code, int thumb)
{
    int minPos = 0, maxPos = 0;
    GetScrollRange(bar, &minPos, &maxPos);
    if (maxPos <= 0)
        return;
    const int line = bar == SB_HORZ ? m_nLineX : m_nLineY;
    const int page = bar == SB_HORZ ? m_nPageX : m_nPageY;
    const int current = GetScrollPos(bar);
    int next = current;
    switch (code) {
    case SB_LINEUP:
        next = current - line;
        break;
    case SB_LINEDOWN:
        next = current + line;
        break;
    case SB_PAGEUP:
        next = current - page;
        break;
    case SB_PAGEDOWN:
        next = current + page;
        break;
    case SB_THUMBTRACK:
        next = thumb;
        break;
    case SB_TOP:
        next = 0;
        break;
    case SB_BOTTOM:
        next = maxPos;
        break;
    // Other codes, such as the end of a scroll or the release of the thumb, change nothing; the
    // thumb was already followed while it was dragged.
    default:
        return;
    }
    next = std::clamp(next, 0, maxPos);
    if (next == current)
        return;
    ScrollContent(bar == SB_HORZ ? current - next : 0, bar == SB_VERT ? current - next : 0);
    // The position must be set before UpdateWindow, because OnPrepareDC reads it to place the
    // drawing.
    SetScrollPos(bar, next);
    Invalidate();
    UpdateWindow();
}

void CAnisotropicScrollView::OnHScroll(UINT code, UINT pos, CWnd*) { ScrollBy(SB_HORZ, code, int(pos)); }

void CAnisotropicScrollView::OnVScroll(UINT code, UINT pos, CWnd*) { ScrollBy(SB_VERT, code, int(pos)); }

void CAnisotropicScrollView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    // A new client size changes both which bars are needed and how far they reach.
    UpdateScrollBars();
}
