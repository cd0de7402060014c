/*
 * Paints the link state as an icon in one status bar pane. The first draw of that pane while it is
 * enabled registers the painted bitmap and cuts it into an image list; later draws reuse the list
 * and pick an image by the connected flag.
 */
#include "ui/framework/CIconStatusBar.h"

IMPLEMENT_DYNAMIC(CIconStatusBar, CStatusBar)

namespace {

// Two images of 24 x 24 pixels on the mask colour: the link online (a green
// disc with a white link) and offline (a grey disc with a red bar).
void paintStatusIcons(CDC& dc, int width, int height)
{
    // This background must stay the same colour as the mask given to Create in DrawItem, or the
    // area around the discs would no longer be transparent.
    dc.FillSolidRect(CRect(0, 0, width, height), RGB(0, 128, 128));
    const COLORREF disc[2] = {RGB(30, 150, 60), RGB(150, 150, 150)};
    for (int i = 0; i < 2; ++i) {
        int x = i * 24;
        CBrush brush(disc[i]);
        CPen pen(PS_SOLID, 1, RGB(60, 60, 60));
        CBrush* oldBrush = dc.SelectObject(&brush);
        CPen* oldPen = dc.SelectObject(&pen);
        dc.Ellipse(x + 3, 1, x + 20, 18);
        // The old objects go back before the brush and pen are destroyed at the end of the pass,
        // since GDI cannot delete an object still selected into a DC.
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
        if (i == 0) {
            dc.FillSolidRect(CRect(x + 6, 8, x + 17, 11), RGB(255, 255, 255));
            dc.FillSolidRect(CRect(x + 6, 6, x + 9, 13), RGB(255, 255, 255));
            dc.FillSolidRect(CRect(x + 14, 6, x + 17, 13), RGB(255, 255, 255));
        } else {
            dc.FillSolidRect(CRect(x + 6, 8, x + 17, 11), RGB(200, 30, 30));
        }
    }
}

} // namespace

void RegisterStatusIcons() { RegisterBitmapResource(IDB_STATUS_ICONS, 48, 24, paintStatusIcons); }

CIconStatusBar::CIconStatusBar() = default;

void CIconStatusBar::DrawItem(CDC* dc, int index, const CRect& rect)
{
    if (GetItemID(index) != ID_INDICATOR_MXCHANGE || (GetPaneStyle(index) & SBPS_DISABLED))
        return;
    // The flag stays false when Create fails, so the next draw tries again.
    if (!m_imagesMade) {
        RegisterStatusIcons();
        m_imagesMade = m_images.Create(IDB_STATUS_ICONS, 24, 0, RGB(0, 128, 128)) != 0;
    }
    m_images.Draw(dc, m_bConnected ? 0 : 1, CPoint(rect.left, rect.top), ILD_TRANSPARENT);
}
