#pragma once
// The MDI child frame of a project window. Every child shows one view of
// the project document and carries the kind of that view: the main frame
// builds its menu by it, the document asks by it before closing, and the
// view manager (ViewManager.h) finds views by it.

#include "platform/ui/Frame.h"

// View kinds of the child frames.
enum ViewKind : int {
    VIEW_BLOCK_LIST = 0,
    VIEW_FUNCTION_KEYS = 1,
    VIEW_LEDS = 2,
    VIEW_ALARMS = 3,
    VIEW_TIME_CHANNELS = 4,
    VIEW_SYMBOL_MANAGER = 5,
    VIEW_TEXT_EDITOR = 6,
    VIEW_GRAPHIC_EDITOR = 7,
    VIEW_TEST_RESULTS = 8,
    VIEW_ALARM_GROUPS = 9,
    VIEW_MESSAGE_LIBRARY = 10,
    VIEW_MESSAGE_LIBRARY_TABLE = 11,
    VIEW_LANGUAGE_LIBRARY = 12,
    VIEW_BLOCK_DIAGRAM = 13,
    VIEW_IO_XREF = 14,
    VIEW_SYMBOL_EDITOR = 15,
    VIEW_NAME_LIST = 16,
    VIEW_LANGUAGE_XREF = 17,
    VIEW_LOGGERS = 18,
    VIEW_NONE = 19, // no child frame
};

class CZPMdiChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CZPMdiChildWnd)
public:
    // Takes the pending view kind (SetPendingViewKind).
    CZPMdiChildWnd();

    int GetViewKind() const { return m_viewKind; }
    void SetHelpId(UINT id) { m_helpId = id; }
    UINT GetHelpId() const { return m_helpId; }

    BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    // "<document title>:<view title>", with " *" while the view holds
    // unsaved edits; set only when it changed.
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    // May the frame close now: a form view with unsaved edits asks first.
    BOOL QueryCloseView();

    // The current project follows the active window; the editors'
    // toolboxes follow its kind.
    void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd) override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    int m_viewKind;
    UINT m_helpId = 0;
};
