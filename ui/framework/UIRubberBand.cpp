/*
 * Holds the designed rectangle and growth shares of each registered control, and turns a new
 * client size into new positions. AddControl measures a control once; OnSize takes the growth
 * against the designed client area, asks Layout for the wanted rectangle and moves the control
 * when it stands elsewhere. As Layout starts from the registered rectangle every time, rounding
 * does not add up over many size changes.
 */
#include "ui/framework/UIRubberBand.h"

#include "platform/ui/Controls.h"

UIRubberBandCtrl::UIRubberBandCtrl(HWND control, const CRect& initial, double moveX, double growX, double moveY,
                                   double growY)
    : m_initial(initial), m_control(control), m_moveX(moveX), m_growX(growX), m_moveY(moveY), m_growY(growY)
{
}

CRect UIRubberBandCtrl::Layout(int dx, int dy) const
{
    CRect r = m_initial;
    if (dx > 0) {
        if (m_moveX > 0) {
            // The share is cut to whole pixels: with dx 15 and a share of 0.5, both edges move 7,
            // so the width stays. A grow share of 0.5 then takes the right edge 7 further.
            int move = int(m_moveX * dx);
            r.left += move;
            r.right += move;
        }
        if (m_growX > 0)
            r.right += int(dx * m_growX);
    }
    if (dy > 0) {
        if (m_moveY > 0) {
            int move = int(m_moveY * dy);
            r.top += move;
            r.bottom += move;
        }
        if (m_growY > 0)
            r.bottom += int(m_growY * dy);
    }
    return r;
}

UIRubberBandDlgMgr::UIRubberBandDlgMgr(CWnd* window, const CRect& initialClient)
    : m_window(window), m_initialClient(initialClient)
{
    m_controls.reserve(10);
}

UIRubberBandDlgMgr::~UIRubberBandDlgMgr() = default;

bool UIRubberBandDlgMgr::currentRect(CWnd* control, CRect& rect) const
{
    if (!control || !control->IsWindow())
        return false;
    // Moving a combo box sets its height with the list opened, so that rectangle is measured; the
    // closed one would shrink the list when OnSize moves it.
    if (GetWindowClassName(control).CompareNoCase("combobox") != 0 ||
        !control->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&rect)))
        control->GetWindowRect(rect);
    if (m_window)
        m_window->ScreenToClient(rect);
    return true;
}

BOOL UIRubberBandDlgMgr::AddControl(HWND control, double moveX, double growX, double moveY, double growY)
{
    CRect rect;
    if (!currentRect(CWnd::FromHandle(control), rect))
        return FALSE;
    m_controls.push_back(std::make_unique<UIRubberBandCtrl>(control, rect, moveX, growX, moveY, growY));
    return TRUE;
}

BOOL UIRubberBandDlgMgr::AddControl(CWnd* control, double moveX, double growX, double moveY, double growY)
{
    return control ? AddControl(control->GetSafeHwnd(), moveX, growX, moveY, growY) : FALSE;
}

BOOL UIRubberBandDlgMgr::AddControlById(int id, double moveX, double growX, double moveY, double growY)
{
    return m_window ? AddControl(m_window->GetDlgItem(id), moveX, growX, moveY, growY) : FALSE;
}

int UIRubberBandDlgMgr::OnSize(UINT, int cx, int cy)
{
    const int dx = cx - m_initialClient.Width();
    const int dy = cy - m_initialClient.Height();
    int moved = 0;
    for (const auto& c : m_controls) {
        CWnd* control = CWnd::FromHandle(c->GetControl());
        CRect now;
        if (!currentRect(control, now))
            continue;
        CRect want = c->Layout(dx, dy);
        if (want == now)
            continue;
        control->MoveWindow(want, TRUE);
        ++moved;
    }
    return moved;
}
