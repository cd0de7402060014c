#pragma once
// A view whose drawing is larger than its window: the drawing's size in
// pixels, the step of a scroll-bar arrow, and the scroll position that
// every device context of the view is shifted by. A scroll bar shows only
// while the window is smaller than the drawing in its direction.

#include "platform/ui/DocView.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();
    ~CScrollView() override;

    // The drawing's size and the line steps; the position is kept inside
    // the new ranges.
    void SetScrollSizes(const CSize& total, const CSize& line);
    CSize GetTotalSize() const { return m_total; }
    CSize GetLineSize() const { return m_line; }
    // Page steps: the window's size less a line.
    CSize GetPageSize() const;

    CPoint GetScrollPosition() const;
    // Moves to the position (kept inside the ranges) and repaints.
    void ScrollToPosition(CPoint position);

    // The origin of the drawing follows the scroll position.
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnHScroll(UINT code, UINT pos, CWnd* scrollBar) override;
    void OnVScroll(UINT code, UINT pos, CWnd* scrollBar) override;
    // The wheel scrolls three lines a notch (at most a page), up and down
    // where the vertical bar shows, else left and right.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The bars for the window's size: shown where needed, their ranges.
    void UpdateBars();
    // The scroll position moved by the amount given (positive: towards
    // the end of the drawing); the view repaints.
    virtual void OnScrolledBy(CSize moved);

private:
    void scrollBar(int bar, UINT code, int thumb);
    // Sets a bar's position (kept inside its range) and tells the view.
    void moveBar(int bar, int position);

    CSize m_total;
    CSize m_line{1, 1};
    bool m_updating = false;
};
