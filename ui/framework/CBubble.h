#pragma once
// The program's tool-tip window: a light-yellow pop-up that its user
// places and fills itself (tree items, colour buttons, the key-panel
// picture). It appears a moment after it was asked for, and while it is
// visible its owner frame shows the bubble's status-bar message.
//
// Callers set the owner (normally their parent frame) before showing the
// bubble and hide it when the mouse leaves the item the text belongs to.

#include "platform/ui/Window.h"

class CBubble : public CWnd {
    DECLARE_DYNAMIC(CBubble)
public:
    // The timer that shows the bubble, and its wait.
    enum : UINT { BUBBLE_SHOW_TIMER = 2010, BUBBLE_SHOW_DELAY = 500 };
    // The platform's idle prompt, sent to the owner when the bubble hides.
    enum : UINT { BUBBLE_IDLE_MESSAGE = 0xE001 };

    CBubble();
    ~CBubble() override;

    // Makes the window (and, once per process, the window class, the
    // bubble font and the line height); 0 when it cannot be made.
    virtual BOOL Create();
    // Fills the bubble with the text and places it at (x, y) in screen
    // coordinates (a negative x centres it on |x|); shows it after the
    // wait, or at once when it is already visible. statusMessage is the
    // string id the owner shows meanwhile.
    void Show(int x, int y, const char* text, UINT statusMessage);
    void Hide();
    BOOL DestroyWindow() override;

    int IsCreated() const { return m_created; }
    int IsShown() const { return m_shown; }
    // -1 without a timer, 1 while the show timer is pending.
    int GetTimerState() const { return m_timerState; }
    UINT GetStatusMessage() const { return m_statusMessage; }
    // The height of every bubble: the font's height and external leading
    // and six thin borders.
    static int GetLineHeight();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnTimer(UINT id) override;

private:
    void FitToText();
    void Appear();

    int m_created = 0;
    int m_shown = 0;
    int m_timerState = -1;
    UINT m_statusMessage = 0;
};
