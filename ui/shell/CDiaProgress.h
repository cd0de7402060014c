#pragma once
// The cancellable progress window of a long operation on the user-interface
// thread (loading and saving a project, checks, exports). It disables its
// owner like a modal dialog, but the running operation keeps control and
// pumps messages through it. One progress dialog at a time is the current
// one: the project reader and writer and other deep code reach it through
// the document model's progress seam and the free functions below.

#include "docmodel/ProgressReporter.h"
#include "platform/ui/Dialog.h"
#include "ui/framework/CProgressBar.h"

#include <cstdint>

class CDiaProgress : public CDialog, public ProgressReporter {
    DECLARE_DYNAMIC(CDiaProgress)
public:
    enum : UINT { IDD = 397, IDC_PROGRESS_BAR = 442, PUMP_TIMER = 1 };
    // The longest a position waits for its messages to be pumped.
    static constexpr uint64_t kPumpInterval = 20;

    // Creates and shows the window at once, its owner disabled (the main
    // window without a parent). With makeCurrent it becomes the current
    // progress dialog unless another one is. Made while a window paints,
    // it has no window and pumps nothing.
    CDiaProgress(BOOL makeCurrent, CWnd* parent = nullptr);
    ~CDiaProgress() override;

    // The value that means 100 %; 0 counts as 1. Set before the first
    // position.
    void SetRange(uint64_t range) { m_range = range; }
    uint64_t GetRange() const { return m_range; }
    uint64_t GetPosition() const { return m_position; }

    // Shows a position and pumps the waiting messages when the bar moved or
    // kPumpInterval milliseconds passed since the last pump; nothing at all
    // when it equals the last position.
    void SetPos(uint64_t position) override;
    // As SetPos, but throws CFileException (cause none) once cancelled.
    void SetPosCheckCancel(uint64_t position) override;
    void StepBy(int delta);
    void Advance(int delta) override { StepBy(delta); }
    void SetCaption(const char* text) override { SetWindowText(text); }

    void EnableCancel(BOOL enable);
    BOOL IsCancelled() const { return m_cancelled; }
    // Dispatches waiting messages: count passes, 0 until none waits. A
    // pump already running (a nested call) returns at once.
    void PumpMessages(UINT count);

    CProgressBar& GetBar() { return m_bar; }

    int OnCreate() override;
    void OnDestroy() override;
    BOOL OnInitDialog() override;
    // Only marks the dialog cancelled: the operation decides what to do
    // and the owner ends the dialog.
    void OnCancel() override;

private:
    BOOL m_makeCurrent;
    BOOL m_cancelEnabled = FALSE;
    BOOL m_cancelled = FALSE;
    uint64_t m_range = 100;
    uint64_t m_position = 0;
    UINT m_pumpedPercent = 0; // the bar at the last pump, and its time
    uint64_t m_pumpedAt = 0;
    bool m_pumping = false;
    CWnd* m_disabledOwner = nullptr;
    CProgressBar m_bar;
};

// The current progress dialog, or null.
CDiaProgress* GetCurrentProgressDialog();

// On the current progress dialog. Without one they do nothing and answer
// TRUE. ProgressSetPos throws CFileException once the user has cancelled
// and answers FALSE when the update failed; ProgressStep answers FALSE once
// cancelled.
BOOL ProgressSetPos(uint64_t position);
BOOL ProgressStep(int delta);
void ProgressSetText(const char* text);
