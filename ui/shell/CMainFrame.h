#pragma once
// The program's MDI main window.

#include "platform/ui/Frame.h"

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();

    int OnCreate() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override { CMDIFrameWnd::OnUpdateFrameTitle(addToTitle); }

    // The menu rebuild (WM_REBUILD_MENU): the view kind of the active
    // child (19 without one) and the menu bar drawn anew.
    void OnRebuildMenu();
    int GetMenuViewKind() const { return m_menuViewKind; }

private:
    int m_menuViewKind = -1;
};
