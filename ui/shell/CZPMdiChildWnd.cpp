#include "ui/shell/CZPMdiChildWnd.h"

#include "platform/base/ProcessState.h"
#include "platform/ui/DocView.h"
#include "project/DMain.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CZPWinDoc.h"

IMPLEMENT_DYNCREATE(CZPMdiChildWnd, CMDIChildWnd)

namespace {

int g_nextViewKind = VIEW_BLOCK_DIAGRAM;

[[maybe_unused]] const bool g_registered =
    RegisterStateReset("ui.shell.NextViewKind", [] { g_nextViewKind = VIEW_BLOCK_DIAGRAM; });

} // namespace

CZPMdiChildWnd::CZPMdiChildWnd() : m_viewKind(g_nextViewKind) {}

void CZPMdiChildWnd::SetNextViewKind(int kind) { g_nextViewKind = kind; }

int CZPMdiChildWnd::GetNextViewKind() { return g_nextViewKind; }

void CZPMdiChildWnd::OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd)
{
    CMDIChildWnd::OnMDIActivate(activate, activateWnd, deactivateWnd);
    if (!activate)
        return;
    // The current project follows the active project window.
    if (auto* doc = dynamic_cast<CZPWinDoc*>(GetActiveDocument()); doc && doc->GetProject())
        SetCurrentProject(doc->GetProject());
    if (CWnd* frame = GetMDIFrame())
        frame->PostMessage(WM_REBUILD_MENU);
}
