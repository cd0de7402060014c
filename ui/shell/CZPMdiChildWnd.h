#pragma once
// The MDI child frame of a project window. Every child carries the kind of
// view it shows; the main frame rebuilds its menu by it.

#include "platform/ui/Frame.h"

// View kinds of the child frames.
enum ViewKind : int {
    VIEW_BLOCK_LIST = 0,
    VIEW_BLOCK_DIAGRAM = 13,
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
