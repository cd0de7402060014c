/*
 * Paints push buttons in colours chosen by the caller and supplies owner-draw steps that other
 * buttons can share. OwnerDrawButtonState turns the control's live state into ODS_* flags.
 * PaintOwnerDrawButton and DrawOwnerDrawButtonInto pack that state, a device context and the
 * client rectangle into a DRAWITEMSTRUCT for a callback. CColorButton passes its DrawItem, which
 * ends in PaintColorButton, so the screen and a bitmap get the same drawing.
 */
#include "ui/framework/CColorButton.h"

#include "platform/ui/Gdi.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CColorButton, CButton)

void PaintColorButton(CDC& dc, const CRect& rect, const CString& caption, UINT state, const ButtonPaintColors& colors,
                      int frameWidth)
{
    const bool disabled = (state & ODS_DISABLED) != 0;
    auto face = [&] { dc.FillSolidRect(rect, disabled ? colors.disabledFace : colors.face); };
    // w rings from the outside in; w < 0 is pressed.
    auto frame = [&](int w) {
        const int rings = w < 0 ? -w : w;
        const bool pressed = w < 0;
        for (int i = 0; i < rings; ++i) {
            COLORREF light, dark;
            if (rings == 1) {
                light = RGB(255, 255, 255);
                dark = colors.darkEdge;
            } else {
                // Both sides get darker inwards. With two rings the light greys are 255 and 63 / 2
                // + 192 = 223, the dark ones 255 / 2 = 127 and 255 / 3 = 85.
                const int l = (63 / (i + 1) + 192) & 0xFF;
                const int d = (255 / (i + 2)) & 0xFF;
                light = RGB(l, l, l);
                dark = RGB(d, d, d);
            }
            const COLORREF topLeft = pressed ? dark : light;
            COLORREF bottomRight = pressed ? light : dark;
            if (pressed && rings > 1 && i == rings - 1)
                bottomRight = RGB(1, 1, 1);
            const CRect r(rect.left + i, rect.top + i, rect.right - i, rect.bottom - i);
            if (r.Width() <= 0 || r.Height() <= 0)
                break;
            CPen tl(PS_SOLID, 1, topLeft);
            CPen br(PS_SOLID, 1, bottomRight);
            CPen* oldPen = dc.SelectObject(&tl);
            dc.MoveTo(r.left, r.top);
            dc.LineTo(r.right, r.top);
            dc.MoveTo(r.left, r.top);
            dc.LineTo(r.left, r.bottom);
            dc.SelectObject(&br);
            // Starting one pixel in keeps the bottom-left corner in the top-left colour; the right
            // side does the same for the top-right corner. LineTo leaves out its end pixel, so the
            // line stays inside the rectangle.
            dc.MoveTo(r.left + 1, r.bottom - 1);
            dc.LineTo(r.right, r.bottom - 1);
            dc.MoveTo(r.right - 1, r.top + 1);
            dc.LineTo(r.right - 1, r.bottom);
            // The two pens end with this pass of the loop and must not be selected in the device
            // context when they are deleted.
            dc.SelectObject(oldPen);
        }
    };
    auto text = [&](COLORREF colour) {
        dc.SetTextColor(colour);
        dc.SetBkMode(TRANSPARENT);
        CRect r = rect;
        dc.DrawText(caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };

    face();
    frame(frameWidth);
    text(disabled ? colors.disabledText : colors.text);
    const CRect focus(rect.left + 4, rect.top + 4, rect.right - 4, rect.bottom - 4);
    if (state & ODS_FOCUS) {
        dc.DrawFocusRect(focus);
        if (state & ODS_SELECTED) {
            // The face covers the raised frame and the first focus rectangle. DrawFocusRect
            // inverts pixels, so a second one drawn straight over the first would erase it.
            face();
            frame(-1);
            text(disabled ? colors.disabledText : colors.text);
            dc.DrawFocusRect(focus);
        }
    } else if (disabled) {
        text(colors.disabledText);
    }
}

BOOL CColorButton::Attach(UINT id, CWnd* parent, COLORREF text, COLORREF face, COLORREF disabledText,
                          COLORREF disabledFace, int frameWidth)
{
    // The colours are stored before the control is taken over, so a paint that follows at once
    // already finds them.
    m_colors.text = text;
    m_colors.face = face;
    m_colors.disabledText = disabledText;
    m_colors.disabledFace = disabledFace;
    m_colors.darkEdge = GetSysColor(COLOR_BTNSHADOW);
    m_frameWidth = frameWidth;
    return SubclassDlgItem(id, parent) ? TRUE : FALSE;
}

void CColorButton::PreSubclassWindow() { EnableOwnPaint(); }

UINT OwnerDrawButtonState(const CButton& button)
{
    UINT state = 0;
    const UINT s = button.GetState();
    if (!button.IsWindowEnabled())
        state |= ODS_DISABLED;
    if (s & BST_FOCUS)
        state |= ODS_FOCUS;
    if (s & BST_PUSHED)
        state |= ODS_SELECTED;
    return state;
}

void PaintOwnerDrawButton(CButton& button, const std::function<void(DRAWITEMSTRUCT*)>& draw)
{
    CPaintDC dc(&button);
    // Filled in here rather than by a WM_DRAWITEM through the parent. pDC points to a local, so
    // the callback must not keep it.
    DRAWITEMSTRUCT d;
    d.CtlID = UINT(button.GetDlgCtrlID());
    d.itemID = 0;
    d.itemState = OwnerDrawButtonState(button);
    d.pDC = &dc;
    button.GetClientRect(d.rcItem);
    draw(&d);
}

void DrawOwnerDrawButtonInto(CButton& button, CBitmap& bitmap, const std::function<void(DRAWITEMSTRUCT*)>& draw)
{
    CRect r;
    button.GetClientRect(r);
    // A button without an area still gets a bitmap of 1 by 1.
    bitmap.CreateCompatibleBitmap(nullptr, std::max(r.Width(), 1), std::max(r.Height(), 1));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    if (CFont* font = button.GetFont())
        dc.SelectObject(font);
    DRAWITEMSTRUCT d;
    d.CtlID = UINT(button.GetDlgCtrlID());
    d.itemID = 0;
    d.itemState = OwnerDrawButtonState(button);
    d.pDC = &dc;
    d.rcItem = r;
    draw(&d);
}

UINT CColorButton::currentState() const { return OwnerDrawButtonState(*this); }

void CColorButton::DrawItem(DRAWITEMSTRUCT* item)
{
    if (!item || !item->pDC)
        return;
    // The caption is the window text, at most 512 characters of it.
    PaintColorButton(*item->pDC, item->rcItem, GetWindowText().Left(512), item->itemState, m_colors, m_frameWidth);
}

void CColorButton::OnPaint()
{
    PaintOwnerDrawButton(*this, [this](DRAWITEMSTRUCT* d) { DrawItem(d); });
}

void CColorButton::DrawInto(CBitmap& bitmap)
{
    DrawOwnerDrawButtonInto(*this, bitmap, [this](DRAWITEMSTRUCT* d) { DrawItem(d); });
}
