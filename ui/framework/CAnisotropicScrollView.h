#pragma once
// A view that draws in logical units of a fixed number per centimetre,
// zooms in percent and scrolls in logical units. The subclass sets the
// units per centimetre and the document size; the view keeps the extents
// on the screen, the scroll bars and the mapping of its device contexts.

#include "platform/ui/DocView.h"
#include "platform/ui/Gdi.h"

class CAnisotropicScrollView : public CView {
    DECLARE_DYNAMIC(CAnisotropicScrollView)
public:
    CAnisotropicScrollView();
    ~CAnisotropicScrollView() override;

    // The size of the drawing in logical units (with the page and line
    // steps: a tenth and a hundredth of it).
    void SetDocSize(int width, int height);
    // The size on the screen at the current zoom, from the screen's pixels
    // per centimetre; then the scroll bars and a full repaint.
    void RecalcExtents();
    void SetZoom(int percent, BOOL redraw);
    int GetZoom() const { return m_nZoom; }
    // Logical units to pixels at the zoom, without an origin.
    void PrepareMapping(CDC* dc);
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;

    // The scroll positions in logical units.
    CPoint GetScrollPosition() const;
    // Clamps to the scroll ranges, moves the chosen positions and the
    // content with them, repaints at once.
    void ScrollTo(int x, int y, BOOL moveX, BOOL moveY);

    CSize GetDocSize() const { return CSize(m_nDocWidth, m_nDocHeight); }
    CSize GetExtent() const { return CSize(m_nExtentWidth, m_nExtentHeight); }
    CSize GetPageStep() const { return CSize(m_nPageX, m_nPageY); }
    CSize GetLineStep() const { return CSize(m_nLineX, m_nLineY); }
    CSize GetPixelsPerCm() const { return CSize(m_nPixelsPerCmX, m_nPixelsPerCmY); }
    int GetUnitsPerCm() const { return m_nUnitsPerCm; }

    void OnHScroll(UINT code, UINT pos, CWnd* scrollBar) override;
    void OnVScroll(UINT code, UINT pos, CWnd* scrollBar) override;
    void OnSize(UINT type, int cx, int cy) override;

protected:
    // Shows the bars the extents need and sets their ranges.
    void UpdateScrollBars();

    int m_nDocWidth = 0;
    int m_nDocHeight = 0;
    int m_nExtentWidth = 0;
    int m_nExtentHeight = 0;
    int m_nPageX = 0;
    int m_nPageY = 0;
    int m_nLineX = 0;
    int m_nLineY = 0;
    int m_nUpdating = 0;
    int m_nPixelsPerCmX = 0;
    int m_nPixelsPerCmY = 0;
    // Logical units of one centimetre at 100 %; the subclass sets it.
    int m_nUnitsPerCm = 0;
    int m_nZoom = 100;

private:
    void ScrollBy(int bar, UINT code, int thumb);
    // Logical units to pixels at the zoom for a device of that resolution.
    void MapCentimetres(CDC* dc, int pixelsPerCmX, int pixelsPerCmY) const;
    // Moves the painted content by a change of the positions (logical).
    void ScrollContent(int dx, int dy);
    // Pixels of one centimetre at the zoom (at least 1).
    int ZoomedPixelsPerCm(int pixelsPerCm) const;
};
