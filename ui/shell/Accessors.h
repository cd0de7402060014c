#pragma once
// The application's windows as every part of the program reaches them.
// Only on the user-interface thread, after the main frame exists.

#include "platform/ui/Window.h"

class CMainFrame;
class CMDIChildWnd;
class CView;
class CZPWinDoc;

// Messages of the shell posted on the message pump.
enum : UINT {
    // The main frame rebuilds its menu for the active view kind.
    WM_REBUILD_MENU = WM_USER + 1,
};

// The application's main window; null before it exists.
CMainFrame* GetMainFrame();
// The main frame's active MDI child, its active view and that view's
// document; null when there is none.
CMDIChildWnd* GetActiveChildFrame();
CView* GetActiveChildView();
CZPWinDoc* GetActiveChildDocument();

// Whether a transfer runs: idle processing and some system commands wait
// while it does.
void SetTransferRunning(bool running);
bool IsTransferRunning();
