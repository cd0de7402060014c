#include "ui/shell/CMainFrame.h"

#include "ui/shell/Accessors.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinApp.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

CMainFrame::CMainFrame() = default;

int CMainFrame::OnCreate()
{
    if (CMDIFrameWnd::OnCreate() == -1)
        return -1;
    if (CZPWinApp* app = GetApp())
        SetTitle(app->GetFileDescription());
    return 0;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_REBUILD_MENU) {
        OnRebuildMenu();
        return 0;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

void CMainFrame::OnRebuildMenu()
{
    auto* child = dynamic_cast<CZPMdiChildWnd*>(MDIGetActive());
    m_menuViewKind = child ? child->GetViewKind() : VIEW_NONE;
    if (child)
        OnUpdateFrameMenu(nullptr);
    DrawMenuBar();
}
