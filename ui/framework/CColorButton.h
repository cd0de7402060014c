#pragma once
// A push button painted in colours of the caller's choice: face, caption
// and frame, with their own colours while it is disabled. The "I/O" button
// paints itself the same way with the colours of its controller.

#include "platform/ui/Controls.h"

#include <functional>

class CBitmap;
class CDC;

// The colours of a painted button; darkEdge is the dark side of a frame of
// one ring.
struct ButtonPaintColors {
    COLORREF text = 0;
    COLORREF face = 0;
    COLORREF disabledText = 0;
    COLORREF disabledFace = 0;
    COLORREF darkEdge = 0;
};

// Paints a button into the rectangle: the face, a raised frame of
// frameWidth rings, the caption centred; with the focus a focus rectangle,
// and pressed (focused and selected) a pressed frame of one ring. state
// holds the ODS_* flags.
void PaintColorButton(CDC& dc, const CRect& rect, const CString& caption, UINT state, const ButtonPaintColors& colors,
                      int frameWidth);

// The owner-drawn buttons' common steps: the item state (disabled,
// focused, pushed), the paint handler, and drawing the whole button into a
// new bitmap of its size in its font (for tests that look at the pixels).
// draw is the button's DrawItem.
UINT OwnerDrawButtonState(const CButton& button);
void PaintOwnerDrawButton(CButton& button, const std::function<void(DRAWITEMSTRUCT*)>& draw);
void DrawOwnerDrawButtonInto(CButton& button, CBitmap& bitmap, const std::function<void(DRAWITEMSTRUCT*)>& draw);

class CColorButton : public CButton {
    DECLARE_DYNAMIC(CColorButton)
public:
    // Takes over the dialog's control of that id and paints it with these
    // colours; FALSE when there is no such control.
    BOOL Attach(UINT id, CWnd* parent, COLORREF text, COLORREF face, COLORREF disabledText, COLORREF disabledFace,
                int frameWidth);

    virtual void DrawItem(DRAWITEMSTRUCT* item);
    // The button as it is now (enabled, focus, pressed) painted into a
    // bitmap of its size.
    void DrawInto(CBitmap& bitmap);

    void PreSubclassWindow() override;
    void OnPaint() override;

private:
    UINT currentState() const;

    ButtonPaintColors m_colors;
    int m_frameWidth = 1;
};
