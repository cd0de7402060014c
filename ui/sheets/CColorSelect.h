#pragma once
// The grid of colour cells from which the user picks a terminal colour. It
// edits one colour field in place (the host owns the field) and tells its
// parent with command 20025 when a cell was clicked. Its layout follows the
// current terminal's display: two, three, sixteen or 255 cells, or the
// 30-cell layout of the displays with the palette variant, whose
// spacer cells cannot be chosen.

#include "platform/ui/Window.h"
#include "ui/framework/CBubble.h"

#include <vector>

class DFColor;

class CColorSelect : public CWnd {
    DECLARE_DYNAMIC(CColorSelect)
public:
    // The command the grid sends its parent after a click on a cell.
    enum : UINT { ID_SELECTED_NEW_COLOR = 20025 };
    // The timer that notices the mouse leaving while the tip shows.
    enum : UINT { TIP_TIMER = 1, TIP_TIMER_PERIOD = 100 };

    explicit CColorSelect(DFColor* color);
    ~CColorSelect() override;

    CSize GetGridSize() const;
    CSize GetCellSize() const { return CSize(m_cellWidth, m_cellHeight); }
    void SetColorField(DFColor* color) { m_color = color; }

    int GetCellCount() const { return m_cells; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    // The palette index shown at a position of the grid (positions past
    // the last cell come from the table too); 0 outside.
    int GetCellColor(int cell) const;
    bool CanChoose(int cell) const;
    // The first cell showing the colour; -1 when none does.
    int CellOfColor(int color) const;
    CRect GetCellRect(int cell) const;
    // The cell under a point of the client area; -1 outside the cells.
    int CellAt(CPoint point) const;
    int GetFocusedCell() const { return m_focused; }
    int GetInitialCell() const { return m_initial; }
    // Whether a click or Space changed the field's value.
    int IsChanged() const { return m_changed; }
    CBubble& GetTip() { return m_tip; }
    // The tip's text; empty while no tip is asked for.
    const CString& GetTipText() const { return m_tipText; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnTimer(UINT id) override;
    BOOL DestroyWindow() override;

private:
    int CurrentColor() const;
    void SetCurrentColor(int color);
    void MoveFocus(int step);
    void InvalidateCell(int cell, int grow = 0);
    void OnMouseMove(CPoint point);
    void UpdateTip(CPoint point);
    void DrawCellFrame(CDC& dc, int cell, bool pressed) const;

    DFColor* m_color = nullptr;
    const int* m_table = nullptr;
    std::vector<unsigned char> m_choosable;
    int m_cells = 0;
    int m_columns = 1;
    int m_rows = 0;
    int m_cellWidth = 20;
    int m_cellHeight = 20;
    int m_gap = 0;
    int m_focused = -1;
    int m_initial = -1;
    int m_changed = 0;
    bool m_pressed = false;
    bool m_paletteVariant = false;
    bool m_hasFocus = false;
    CBubble m_tip;
    CString m_tipText;
    bool m_mouseInside = false;
    CPoint m_lastMouse{-1, -1};
};
