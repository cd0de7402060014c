/*
 * Shows a one-line yellow pop-up, after a wait unless it is already visible. Create has to succeed
 * first, since Show does nothing without a window. Show fills, sizes and places the window, then
 * either displays it or starts a timer whose tick, handled in OnTimer, displays it. m_timerState
 * and m_shown carry the progress between these calls, and Hide resets both. The font and the line
 * height are shared by the bubbles of the process.
 */
#include "ui/framework/CBubble.h"

#include "platform/base/Clock.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/WinApp.h"

#include <cstdlib>
#include <memory>

namespace {
// Shared by every bubble of the process, made by the first Create.
struct BubbleShared {
    CString className;
    std::unique_ptr<CBrush> background;
    std::unique_ptr<CFont> font;
    int lineHeight = 0;
};

BubbleShared& bubbleShared()
{
    static BubbleShared shared;
    return shared;
}

constexpr COLORREF kBubbleBackground = RGB(255, 255, 208);

// The bubble font is the platform tool tip's: a tip control is made under
// the main window for the purpose and destroyed again.
bool bubbleMakeFont(BubbleShared& shared)
{
    if (shared.font)
        return true;
    CToolTipCtrl tip;
    if (!tip.Create(AfxGetMainWnd()))
        return false;
    LOGFONT logFont{};
    CFont* tipFont = tip.GetFont();
    // The description is copied out while the tip still exists. The bubbles get a font of their
    // own made from it, so nothing depends on the tip's font after DestroyWindow.
    bool ok = tipFont && tipFont->GetLogFont(&logFont);
    tip.DestroyWindow();
    if (!ok)
        return false;
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(&logFont))
        return false;
    shared.font = std::move(font);
    return true;
}
} // namespace

IMPLEMENT_DYNAMIC(CBubble, CWnd)

CBubble::CBubble() = default;

CBubble::~CBubble()
{
    if (IsWindow())
        DestroyWindow();
}

int CBubble::GetLineHeight() { return bubbleShared().lineHeight; }

BOOL CBubble::Create()
{
    BubbleShared& shared = bubbleShared();
    // An empty name means that no Create has got past this block. It is set after the brush
    // succeeds, so a failed brush is tried again by the next Create.
    if (shared.className.IsEmpty()) {
        auto brush = std::make_unique<CBrush>();
        if (!brush->CreateSolidBrush(kBubbleBackground))
            return FALSE;
        shared.background = std::move(brush);
        shared.className = "Bubble";
    }
    if (!CreateEx(WS_EX_TOOLWINDOW, shared.className.c_str(), "", WS_POPUP | WS_BORDER, CRect(), nullptr, 0))
        return FALSE;
    EnableOwnPaint();
    if (!bubbleMakeFont(shared)) {
        CWnd::DestroyWindow();
        return FALSE;
    }
    SetFont(shared.font.get(), FALSE);
    // Zero means not yet measured. A 13-pixel font without leading and 1-pixel borders give 13 + 0
    // + 6 * 1 = 19.
    if (shared.lineHeight == 0) {
        CClientDC dc(this);
        dc.SelectObject(shared.font.get());
        TEXTMETRIC metrics;
        dc.GetTextMetrics(&metrics);
        shared.lineHeight = int(metrics.tmHeight + metrics.tmExternalLeading) + 6 * GetSystemMetrics(SM_CYBORDER);
    }
    m_created = 1;
    return TRUE;
}

void CBubble::FitToText()
{
    CClientDC dc(this);
    dc.SelectObject(bubbleShared().font.get());
    int width = dc.GetTextExtent(GetWindowText().c_str()).cx + 6 * GetSystemMetrics(SM_CXBORDER);
    SetWindowPos(nullptr, 0, 0, width, GetLineHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBubble::Show(int x, int y, const char* text, UINT statusMessage)
{
    if (!IsWindow())
        return;
    // The order matters: the window is hidden while it changes, FitToText measures the text just
    // set, and the centring and clamping below need the new width.
    ShowWindow(SW_HIDE);
    SetWindowText(text ? text : "");
    FitToText();
    PlatformSleep(100);

    CRect rect;
    GetWindowRect(rect);
    // With x = -400 and a width of 100 the left edge lands at 400 - 50 = 350.
    if (x < 0)
        x = std::abs(x) - rect.Width() / 2;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (x + rect.Width() > screenWidth)
        x = screenWidth - rect.Width();
    if (y + rect.Height() > screenHeight)
        y = screenHeight - rect.Height();
    // Clamped last, so a bubble larger than the screen keeps its left and top edges in view.
    x = x < 0 ? 0 : x;
    y = y < 0 ? 0 : y;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);

    m_statusMessage = statusMessage;
    if (m_shown) {
        Appear();
        return;
    }
    // A pending timer keeps running: the new text, place and message are used, but the wait still
    // counts from the earlier request.
    if (m_timerState == 1)
        return;
    // Without a timer nothing would end the wait, so the bubble appears now.
    if (SetTimer(BUBBLE_SHOW_TIMER, BUBBLE_SHOW_DELAY) == 0) {
        Appear();
        m_shown = 1;
        return;
    }
    m_timerState = 1;
}

void CBubble::Appear()
{
    ShowWindow(SW_SHOWNOACTIVATE);
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_SETMESSAGESTRING, m_statusMessage);
}

void CBubble::OnTimer(UINT id)
{
    if (id != BUBBLE_SHOW_TIMER)
        return;
    KillTimer(BUBBLE_SHOW_TIMER);
    // A tick can already be queued when Hide kills the timer; the state is then -1 and the tick is
    // dropped.
    if (m_timerState != 1)
        return;
    m_timerState = -1;
    Appear();
    m_shown = 1;
}

void CBubble::Hide()
{
    if (IsWindow()) {
        ShowWindow(SW_HIDE);
        KillTimer(BUBBLE_SHOW_TIMER);
    }
    m_timerState = -1;
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_SETMESSAGESTRING, BUBBLE_IDLE_MESSAGE);
    m_shown = 0;
}

BOOL CBubble::DestroyWindow()
{
    m_created = 0;
    m_shown = 0;
    m_timerState = -1;
    return CWnd::DestroyWindow();
}

LRESULT CBubble::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        if (CWnd* owner = GetOwner())
            return owner->SendMessage(message, wParam, lParam);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

BOOL CBubble::OnEraseBkgnd(CDC* dc)
{
    CRect rect;
    GetClientRect(rect);
    dc->FillSolidRect(rect, kBubbleBackground);
    return TRUE;
}

void CBubble::OnPaint()
{
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(rect);
    OnEraseBkgnd(&dc);
    // The thin border of the pop-up.
    CBrush border(RGB(0, 0, 0));
    dc.FrameRect(rect, &border);
    dc.SelectObject(bubbleShared().font.get());
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(GetWindowText().c_str(), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
