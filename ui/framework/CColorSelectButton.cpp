/*
 * Lets the user pick a palette colour with a button that shows the current one in a child swatch
 * and its index in a bubble. CColorSelectButton holds the colour, and the CColorField on it reads
 * that same object through a pointer. A mouse release, the space key or a click leads to
 * ChooseColor, which runs the dialog and, after a change, marks the parent modified and sends the
 * command. The modeless variant splits this: a click sends the command, and ChooseColorFor runs
 * the dialog. The scheme variant also refreshes a preview. DDX_ColorSelect copies the colour
 * between a button and a dialog's data.
 */
#include "ui/framework/CColorSelectButton.h"

#include "platform/base/Dib.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WinApp.h"
#include "project/Globals.h"
#include "strings/sheets.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/framework/CColorButton.h"
#include "ui/framework/CDiaColor.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CPropertySheetGeneral.h"
#include "ui/views/CFormViewGeneral.h"

#include <utility>

IMPLEMENT_DYNAMIC(CColorField, CWnd)
IMPLEMENT_DYNAMIC(CColorSelectButton, CButton)
IMPLEMENT_DYNAMIC(CColorSelectButtonModeLess, CColorSelectButton)
IMPLEMENT_DYNAMIC(CColorSchemeSelectButton, CColorSelectButton)

namespace {

// The colour index that stands for no colour.
constexpr unsigned kColorSelectButtonNone = 0xFFFF;
// The caption is padded up to the button's width less this.
constexpr int kColorSelectButtonCaptionRoom = 15;
// The swatch's distance from the button's edges.
constexpr int kColorSelectButtonInset = 5;

TDisplay* colorSelectButtonDisplay()
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

// Packs a point the way mouse messages do: (-3, 5) becomes 0x0005FFFD, and the sign comes back
// when WindowProc reads the halves as short.
LPARAM colorSelectButtonPoint(CPoint p) { return LPARAM(((p.y & 0xFFFF) << 16) | (p.x & 0xFFFF)); }

// The parent learns that the user changed something on it.
void colorSelectButtonMarkModified(CWnd* parent)
{
    if (auto* dialog = dynamic_cast<CDiaGeneral*>(parent))
        dialog->SetDirty(1);
    else if (auto* page = dynamic_cast<CPropertyPageGeneral*>(parent))
        page->MarkModified(1);
    else if (auto* view = dynamic_cast<CFormViewGeneral*>(parent))
        view->SetDirty(true);
}

} // namespace

// ---- the swatch

void CColorField::SetColor(const DFColor* color)
{
    // The address is kept, not the colour, so the DFColor has to outlive the field or be replaced
    // by null first.
    m_color = color;
    if (IsWindow())
        Invalidate();
}

void CColorField::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    TDisplay* display = colorSelectButtonDisplay();
    if (m_color && display) {
        // One pixel in the display's colours whose value is the colour's
        // index, stretched over the field.
        Dib pixel = Dib::Create(1, 1, 8);
        if (pixel) {
            for (uint32_t i = 0; i < 256; ++i) {
                const TColorRGB c = display->GetPaletteColor(int(i));
                pixel.SetColor(i, RGBQUAD{c.blue, c.green, c.red, 0});
            }
            const unsigned index = m_color->GetValue();
            // An index above 255 has no entry in the 256-colour table. Its colour goes into entry
            // 0 and the pixel points there: 300 is drawn through entry 0, but 7 through entry 7.
            if (index > 255) {
                const TColorRGB c = display->GetColorOf(*m_color);
                pixel.SetColor(0, RGBQUAD{c.blue, c.green, c.red, 0});
            }
            pixel.GetBits()[0] = uint8_t(index > 255 ? 0 : index);
            dc.StretchDIBits(0, 0, client.Width(), client.Height(), 0, 0, 1, 1, pixel);
        }
    }
    CBrush black(RGB(0, 0, 0));
    dc.FrameRect(client, &black);
}

void CColorField::PassToParent(UINT message, UINT flags, CPoint point)
{
    // The same message at the same coordinates.
    if (CWnd* parent = GetParent())
        parent->SendMessage(message, flags, colorSelectButtonPoint(point));
    // SendMessage returns after the parent has handled the message, which for a release can
    // include the whole colour dialog. The field may have been destroyed by then.
    if (IsWindow())
        Invalidate();
}

void CColorField::OnLButtonDown(UINT flags, CPoint point) { PassToParent(WM_LBUTTONDOWN, flags, point); }

void CColorField::OnLButtonUp(UINT flags, CPoint point) { PassToParent(WM_LBUTTONUP, flags, point); }

// ---- the button

CColorSelectButton::CColorSelectButton() : m_color(int(kColorSelectButtonNone)) {}

CColorSelectButton::~CColorSelectButton()
{
    if (m_bubble.IsWindow())
        m_bubble.DestroyWindow();
}

BOOL CColorSelectButton::DestroyWindow()
{
    // The bubble is a pop-up made without a parent, so it does not go away with the button's child
    // windows.
    if (m_bubble.IsWindow())
        m_bubble.DestroyWindow();
    return CButton::DestroyWindow();
}

void CColorSelectButton::Prepare()
{
    // The button paints its face and swatch itself and follows the mouse
    // for the bubble.
    EnableOwnPaint();
    TrackMouseMoves(TRUE);
    if (!m_bubble.IsWindow())
        m_bubble.Create();
}

int CColorSelectButton::OnCreate()
{
    Prepare();
    return CButton::OnCreate();
}

void CColorSelectButton::PreSubclassWindow() { Prepare(); }

void CColorSelectButton::SetColor(const DFColor& color)
{
    const bool changed = color.GetValue() != m_color.GetValue();
    m_color.SetValue(color.GetValue());
    m_field.SetColor(&m_color);
    if (changed)
        RefreshSwatch();
}

void CColorSelectButton::CreateSwatch()
{
    // Set before the early return below, so a button too small for a swatch is not tried again at
    // the next paint.
    m_swatchCreated = true;
    CRect r;
    GetClientRect(r);
    CString caption = GetWindowText();
    if (!caption.IsEmpty()) {
        // Blanks push the centred caption to the left, clear of the swatch.
        CClientDC dc(this);
        const int room = r.Width() - kColorSelectButtonCaptionRoom;
        // At a width of 100 the room is 85: a 40-pixel caption with 4-pixel blanks gets 12 of them
        // and reaches 88. The padded text becomes the window text.
        while (dc.GetTextExtent(caption.c_str()).cx < room)
            caption += " ";
        SetWindowText(caption);
        // On a button of 100 by 24 the swatch runs from 100 - 24 + 5 = 81 to 95 across and from 5
        // to 19 down, a square of 14.
        r.left = r.right - r.Height() + kColorSelectButtonInset;
    } else {
        r.left += kColorSelectButtonInset;
    }
    r.top += kColorSelectButtonInset;
    r.right -= kColorSelectButtonInset;
    r.bottom -= kColorSelectButtonInset;
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    m_field.SetColor(&m_color);
    m_field.Create(nullptr, "", WS_CHILD | WS_VISIBLE, r, this, IDC_SWATCH);
}

void CColorSelectButton::ShowSwatchAsState()
{
    if (!m_field.IsWindow())
        return;
    const bool show = IsWindowEnabled() && m_color.GetValue() != kColorSelectButtonNone;
    if ((m_field.IsWindowVisible() != FALSE) != show)
        m_field.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CColorSelectButton::RefreshSwatch()
{
    ShowSwatchAsState();
    if (m_field.IsWindow())
        m_field.Invalidate();
    if (IsWindow())
        Invalidate();
}

void CColorSelectButton::OnPaint()
{
    // This comes before the caption is read below, because creating the swatch may pad it.
    if (!m_swatchCreated)
        CreateSwatch();
    ShowSwatchAsState();
    ButtonPaintColors colors;
    colors.text = GetSysColor(COLOR_BTNTEXT);
    colors.face = GetSysColor(COLOR_BTNFACE);
    colors.disabledText = GetSysColor(COLOR_GRAYTEXT);
    colors.disabledFace = GetSysColor(COLOR_BTNFACE);
    colors.darkEdge = GetSysColor(COLOR_BTNSHADOW);
    const CString caption = GetWindowText();
    PaintOwnerDrawButton(
        *this, [&](DRAWITEMSTRUCT* d) { PaintColorButton(*d->pDC, d->rcItem, caption, d->itemState, colors, 2); });
}

LRESULT CColorSelectButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ENABLE:
        RefreshSwatch();
        return 0;
    case WM_LBUTTONDOWN:
        // The tip makes room for what the click opens.
        m_bubble.Hide();
        m_bubbleText.Empty();
        m_pressed = true;
        m_released = false;
        return CButton::WindowProc(message, wParam, lParam);
    case WM_MOUSEMOVE:
        OnMouseMove(UINT(wParam), CPoint(int(short(lParam & 0xFFFF)), int(short((lParam >> 16) & 0xFFFF))));
        return 0;
    default:
        return CButton::WindowProc(message, wParam, lParam);
    }
}

void CColorSelectButton::OnLButtonUp(UINT flags, CPoint point)
{
    // A release whose press did not start on this button is ignored.
    if (!m_pressed)
        return;
    // Cleared before the dialog opens, so a release that arrives meanwhile does nothing.
    m_pressed = false;
    m_released = true;
    (void)flags, (void)point;
    ChooseColor();
}

void CColorSelectButton::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    if (key != ' ') {
        CButton::OnKeyUp(key, repeat, flags);
        return;
    }
    m_released = true;
    ChooseColor();
}

BOOL CColorSelectButton::OnChildNotify(UINT code)
{
    // The click action ran on the release itself; a click without one (a
    // mnemonic, a click by the program) runs it here. The parent does not
    // see the click.
    if (code != BN_CLICKED)
        return FALSE;
    // Reading and clearing the flag in one step lets a release suppress at most one click.
    if (!std::exchange(m_released, false))
        ChooseColor();
    return TRUE;
}

bool CColorSelectButton::RunColorDialog(bool& dirty)
{
    // The dialog works on a copy, so a cancelled choice leaves the button's colour as it was.
    DFColor chosen(int(m_color.GetValue()));
    if (!CDiaColor::Choose(chosen, GetParent(), dirty))
        return false;
    m_color.SetValue(chosen.GetValue());
    RefreshSwatch();
    return true;
}

void CColorSelectButton::SendCommand()
{
    if (m_commandId)
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, m_commandId, 0);
}

void CColorSelectButton::ChooseColor()
{
    bool dirty = false;
    // Accepting the dialog without a change neither marks the parent nor sends the command.
    if (!RunColorDialog(dirty) || !dirty)
        return;
    colorSelectButtonMarkModified(GetParent());
    SendCommand();
}

void CColorSelectButton::OnMouseMove(UINT flags, CPoint point)
{
    if (flags & MK_LBUTTON) {
        RefreshSwatch();
        return;
    }
    CPoint screen = point;
    ClientToScreen(screen);
    CRect window;
    GetWindowRect(window);
    const bool inside =
        screen.x >= window.left && screen.x < window.right && screen.y >= window.top && screen.y < window.bottom;
    // Mouse messages can come without movement. Going on for them would hide the bubble and
    // restart its wait, although the cursor is at rest.
    if (inside == m_hover && screen == m_lastCursor)
        return;
    if (inside && !m_hover) {
        // Once the cursor is outside, the button may get no further mouse message, so a timer
        // checks for that while the cursor is on it.
        SetTimer(HOVER_TIMER, HOVER_TIMER_PERIOD);
        m_timer = true;
    } else if (!inside && m_hover) {
        KillTimer(HOVER_TIMER);
        m_timer = false;
    }
    m_hover = inside;
    m_lastCursor = screen;
    // The tip follows the cursor while it rests on the button.
    m_bubble.Hide();
    m_bubbleText.Empty();
    if (!inside)
        return;
    m_bubbleText = LoadResString(IDS_PALETTE_INDEX) + " " + m_color.GetText();
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    // One level further up: for a button on a dialog, the bubble's status messages go to the
    // dialog's owner or, without one, to its parent.
    m_bubble.SetOwner(owner ? (owner->GetOwner() ? owner->GetOwner() : owner->GetParent()) : nullptr);
    m_bubble.Show(screen.x, screen.y + GetSystemMetrics(SM_CYCURSOR) / 2, m_bubbleText, IDS_PALETTE_INDEX);
}

void CColorSelectButton::OnTimer(UINT id)
{
    if (id != HOVER_TIMER)
        return;
    CPoint cursor;
    GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(window);
    if (cursor.x >= window.left && cursor.x < window.right && cursor.y >= window.top && cursor.y < window.bottom)
        return;
    ScreenToClient(cursor);
    // A move at a point outside makes OnMouseMove stop this timer and hide the bubble.
    SendMessage(WM_MOUSEMOVE, 0, colorSelectButtonPoint(cursor));
}

// ---- the palette's button

bool CColorSelectButtonModeLess::ChooseColorFor()
{
    bool dirty = false;
    if (!RunColorDialog(dirty))
        return false;
    // The result tells that the dialog was accepted, with or without a change. The parent is
    // marked just for a change, and if GetMarkDirty agrees; no command is sent from here.
    if (dirty && GetMarkDirty())
        if (auto* dialog = dynamic_cast<CDiaGeneral*>(GetParent()))
            dialog->SetDirty(1);
    return true;
}

void CColorSelectButtonModeLess::OnLButtonUp(UINT flags, CPoint point)
{
    // The call goes past CColorSelectButton to the plain button, so the release leads to a click
    // and OnChildNotify and not to the colour dialog.
    m_pressed = false;
    CButton::OnLButtonUp(flags, point);
}

void CColorSelectButtonModeLess::OnKeyUp(UINT key, UINT repeat, UINT flags) { CButton::OnKeyUp(key, repeat, flags); }

BOOL CColorSelectButtonModeLess::OnChildNotify(UINT code)
{
    // A click sends the button's command to the main window.
    if (code != BN_CLICKED)
        return FALSE;
    SendCommand();
    return TRUE;
}

void DDX_ColorSelect(CDataExchange* dx, int id, DFColor& color)
{
    // When the id has no button of this class, nothing is copied and color stays as it was.
    auto* button = dx && dx->m_pDlgWnd ? dynamic_cast<CColorSelectButton*>(dx->m_pDlgWnd->GetDlgItem(id)) : nullptr;
    if (!button)
        return;
    if (dx->m_bSaveAndValidate)
        color.SetValue(button->GetColor().GetValue());
    else
        button->SetColor(color);
}

void CColorSchemeSelectButton::ChooseColor()
{
    // The preview is redrawn even after a cancelled dialog. When m_dialog is null or has no
    // preview interface, the cast gives null and nothing is refreshed.
    CColorSelectButton::ChooseColor();
    if (auto* preview = dynamic_cast<IColorSchemePreview*>(m_dialog))
        preview->RefreshPreview();
}
