#pragma once
// A view of the active project window that records the update hints it
// hears, for tests of what a command tells the other views.

#include "platform/ui/DocView.h"
#include "ui/shell/ViewManager.h"

#include <vector>

class HintRecorderView : public CView, public ProjectView {
    DECLARE_DYNCREATE(HintRecorderView)
public:
    CString GetViewTitle() const override { return "Recorder"; }
    int GetViewTarget() const override { return 900; }
    void OnUpdate(CView* sender, LPARAM hint, CObject* object) override;

    std::vector<int> hints;
    // The block number each hint carried; -1 for a hint without one.
    std::vector<int> numbers;
    // Whether the wait cursor was up when each hint came.
    std::vector<bool> waiting;
};

// Opens the recorder in a window of its own in the active project window,
// with nothing recorded yet.
HintRecorderView* OpenHintRecorder();
