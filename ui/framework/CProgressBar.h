#pragma once
// A progress bar made from a static control of a dialog: a black frame, the
// filled part in the bar colour and the percentage centred, inverted where
// the bar has passed.

#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"

class CProgressBar : public CStatic {
    DECLARE_DYNAMIC(CProgressBar)
public:
    CProgressBar();

    // Takes over the dialog's control; 0 when there is no such control.
    BOOL Attach(UINT id, CWnd* dialog, UINT maximum, COLORREF barColor, COLORREF backColor);
    // Clamped to the maximum; repaints only when it changed.
    void SetPos(UINT position);
    UINT GetPos() const { return m_pos; }
    UINT GetMax() const { return m_max; }

    void OnPaint() override;

private:
    UINT m_max = 100;
    UINT m_pos = 0;
    COLORREF m_barColor;
    COLORREF m_backColor = RGB(255, 255, 255);
};
