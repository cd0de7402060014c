/*
 * Lays tool bar buttons out in columns by setting the wrap style on the last button of each row.
 */
#include "ui/framework/CPaletteBar.h"

#include "platform/ui/Frame.h"

IMPLEMENT_DYNAMIC(CPaletteBar, CToolBar)

CPaletteBar::CPaletteBar() { m_borders = CRect(5, 5, 5, 5); }

void CPaletteBar::SetColumns(int n)
{
    if (n < 1)
        return;
    m_nColumns = n;
    for (int i = 0; i < GetCount(); ++i) {
        UINT style = GetButtonStyle(i);
        // With n = 3, buttons 2, 5 and 8 wrap; the others lose a wrap left from an earlier column
        // count.
        SetButtonStyle(i, (i + 1) % n == 0 ? (style | TBBS_WRAPPED) : (style & ~TBBS_WRAPPED));
    }
    Invalidate();
    if (CFrameWnd* frame = GetDockingFrame())
        frame->RecalcLayout();
}
