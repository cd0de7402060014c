#pragma once
// The progress window with one line of status text and a Cancel button,
// shown while a long operation runs on the user-interface thread (the
// driver download from the internet, the driver update). It waits like a
// modal dialog, its owner disabled, but is modeless: the operation keeps
// control and pumps messages through it. The newest one is the current
// one, which the free functions below reach from code that holds no
// pointer to it.

#include "platform/ui/Dialog.h"

class CDiaProgressText : public CDialog {
    DECLARE_DYNAMIC(CDiaProgressText)
public:
    enum : UINT { IDD = 483, IDC_PROGRESS_TEXT = 1086 };

    // Disables the owner (when it is enabled), shows the window with the
    // title, becomes the current progress window and pumps once.
    explicit CDiaProgressText(const char* title, CWnd* parent = nullptr);
    ~CDiaProgressText() override;

    // The text the next pump shows.
    void SetPendingText(const char* text);
    // Shows the pending text when it differs from the shown one, then
    // serves waiting messages: count of them, or with 0 those that wait.
    // A pump from inside a pumped message does nothing.
    void Pump(UINT count = 0);

    BOOL IsCancelled() const { return m_cancelled; }
    const CString& GetTitle() const { return m_title; }
    const CString& GetShownText() const { return m_shownText; }
    const CString& GetPendingText() const { return m_pendingText; }

    BOOL OnInitDialog() override;
    // Marks the operation cancelled and hides the window; the operation
    // decides when to stop, and its owner destroys this object.
    void OnCancel() override;

private:
    CString m_title;
    CString m_shownText;
    CString m_pendingText;
    int m_busy = 0;
    int m_cancelled = 0;
    // The window this one disabled (a handle: it may go first).
    HWND m_owner = nullptr;
};

// The current progress window, or null.
CDiaProgressText* GetCurrentProgressText();

// On the current progress window; without one they do nothing.
// SetProgressTitle sets its title and pumps; SetProgressText sets the text
// of the next pump; PumpProgress pumps.
void SetProgressTitle(const char* text);
void SetProgressText(const char* text);
void PumpProgress();
// Whether the user cancelled the current progress window; 1 when none
// exists, so that a loop polling it ends once the window is gone.
int IsProgressCancelled();
