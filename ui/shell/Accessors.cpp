/*
 * Walks from the main window down to the active frame, view and document, handing a null on at
 * each step, and keeps the transfer flag.
 */
#include "ui/shell/Accessors.h"

#include "platform/base/ProcessState.h"
#include "platform/ui/DocView.h"
#include "platform/ui/WinApp.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"

// A main window of another class gives null too.
CMainFrame* GetMainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

CMDIChildWnd* GetActiveChildFrame()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->MDIGetActive() : nullptr;
}

CView* GetActiveChildView()
{
    CMDIChildWnd* child = GetActiveChildFrame();
    return child ? child->GetActiveView() : nullptr;
}

CZPWinDoc* GetActiveChildDocument()
{
    CMDIChildWnd* child = GetActiveChildFrame();
    // Null also when the active document is of another class.
    return child ? dynamic_cast<CZPWinDoc*>(child->GetActiveDocument()) : nullptr;
}

namespace {

bool g_transferRunning = false;

REGISTER_STATE_RESET("ui.shell.TransferRunning", [] { g_transferRunning = false; });

} // namespace

void SetTransferRunning(bool running) { g_transferRunning = running; }

bool IsTransferRunning() { return g_transferRunning; }
