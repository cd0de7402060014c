/*
 * Shows the view's tip when two independent flags agree: the view wants it and the user's option
 * is on. Activate and SetTipWanted each store their own flag and pass the result to the base
 * control. RelayEvent lets mouse messages through and turns typing into a withdrawn wish.
 */
#include "ui/framework/CDataTipCtrl.h"

IMPLEMENT_DYNAMIC(CDataTipCtrl, CToolTipCtrl)

CDataTipCtrl::CDataTipCtrl() = default;

CDataTipCtrl::~CDataTipCtrl() = default;

BOOL CDataTipCtrl::Create(CWnd* toolWindow, DWORD style)
{
    if (!toolWindow || !toolWindow->IsWindow() || !CToolTipCtrl::Create(toolWindow, style))
        return FALSE;
    if (!AddTool(toolWindow, LPSTR_TEXTCALLBACK)) {
        DestroyWindow();
        return FALSE;
    }
    m_toolWindow = toolWindow->GetSafeHwnd();
    // Setting a maximum width also makes a tool tip honour line breaks in its text.
    SetMaxTipWidth(0x7FFF);
    SetDelayTime(TTDT_AUTOPOP, 0x7FFF);
    SetDelayTime(TTDT_INITIAL, 200);
    SetDelayTime(TTDT_RESHOW, 200);
    return TRUE;
}

void CDataTipCtrl::RelayEvent(MSG* msg)
{
    if (!msg || !m_toolWindow || msg->hwnd != m_toolWindow)
        return;
    switch (msg->message) {
    case WM_CANCELMODE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
        // The wish stays cleared until the view calls SetTipWanted again.
        SetTipWanted(0);
        return;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        CToolTipCtrl::RelayEvent(msg);
        return;
    default:
        return;
    }
}

void CDataTipCtrl::Activate(int enabled)
{
    m_enabled = enabled;
    CToolTipCtrl::Activate(m_enabled && m_wanted);
}

void CDataTipCtrl::SetTipWanted(int wanted)
{
    m_wanted = wanted;
    // With the option off, a wish is only remembered, and a later Activate(1) shows it;
    // withdrawing one always reaches the control.
    if (m_enabled || !wanted)
        CToolTipCtrl::Activate(wanted != 0);
}
