#pragma once
// The MDI child frame of a project window. Every child carries the kind of
// view it shows; the main frame rebuilds its menu by it.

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
    CZPMdiChildWnd();

    int GetViewKind() const { return m_viewKind; }
    // The kind that the next child frame takes when it is created.
    static void SetNextViewKind(int kind);
    static int GetNextViewKind();

    void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd) override;

private:
    int m_viewKind;
};
