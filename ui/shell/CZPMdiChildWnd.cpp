#include "ui/shell/CZPMdiChildWnd.h"

#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DocView.h"
#include "project/DMain.h"
#include "strings/shell.h"
#include "strings/transfer.h"
#include "ui/editors/Toolboxes.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"

IMPLEMENT_DYNCREATE(CZPMdiChildWnd, CMDIChildWnd)

namespace {

// The form views: they keep edits until they are taken, and ask before
// their window closes with edits pending.
bool isFormKind(int kind)
{
    return (kind >= VIEW_BLOCK_LIST && kind <= VIEW_SYMBOL_MANAGER) ||
           (kind >= VIEW_ALARM_GROUPS && kind <= VIEW_LANGUAGE_LIBRARY) || kind == VIEW_NAME_LIST;
}

// Shows or hides the toolbox of a view kind.
void showToolboxOf(int kind, int show)
{
    switch (kind) {
    case VIEW_ALARMS:
    case VIEW_TEXT_EDITOR:
        ShowTextToolbox(show);
        break;
    case VIEW_GRAPHIC_EDITOR:
        ShowGraphicToolboxes(show);
        break;
    case VIEW_BLOCK_DIAGRAM:
        ShowBlockManagerToolbox(show);
        break;
    case VIEW_SYMBOL_EDITOR:
        ShowSymbolToolbox(show);
        break;
    default:
        break;
    }
}

// The toolbox group a kind belongs to (text editors and alarms share one).
int toolboxGroup(int kind) { return kind == VIEW_ALARMS ? VIEW_TEXT_EDITOR : kind; }

} // namespace

CZPMdiChildWnd::CZPMdiChildWnd() : m_viewKind(GetPendingViewKind()) {}

BOOL CZPMdiChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_helpId = resourceId;
    return CMDIChildWnd::LoadFrame(resourceId, style | WS_CHILD, parent, context);
}

void CZPMdiChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(TRUE);
    CDocument* doc = GetActiveDocument();
    CView* view = GetActiveView();
    if (!(GetStyle() & FWS_ADDTOTITLE) || !addToTitle || !doc || !view)
        return;
    auto* shown = dynamic_cast<ProjectView*>(view);
    CString text;
    switch (m_viewKind) {
    case VIEW_LANGUAGE_XREF:
        text = LoadResString(IDS_LANGUAGE_XREF);
        break;
    case VIEW_LOGGERS:
        text = LoadResString(IDS_DATA_LOGGING);
        break;
    default:
        text = shown && m_viewKind >= VIEW_BLOCK_LIST && m_viewKind < VIEW_NONE ? shown->GetViewTitle()
                                                                                : LoadResString(IDS_UNDEFINED);
        break;
    }
    CString title = doc->GetTitle() + ":" + text;
    if (shown && shown->HasUnsavedChanges())
        title += " *";
    if (GetWindowText() != title)
        SetWindowText(title);
}

BOOL CZPMdiChildWnd::QueryCloseView()
{
    auto* shown = dynamic_cast<ProjectView*>(GetActiveView());
    if (!shown)
        return TRUE;
    if (isFormKind(m_viewKind)) {
        if (!shown->HasUnsavedChanges())
            return TRUE;
        if (MessageBoxWithCaption(LoadResString(IDS_CHANGES_DISCARDED), LoadResString(IDS_DISCARD_CHANGES),
                                  MB_YESNO | MB_ICONQUESTION) == IDYES)
            return TRUE;
        if (CView* view = GetActiveView())
            view->SetFocus();
        return FALSE;
    }
    if (m_viewKind == VIEW_BLOCK_DIAGRAM || m_viewKind == VIEW_SYMBOL_EDITOR)
        return shown->QueryCloseView();
    return TRUE;
}

void CZPMdiChildWnd::OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd)
{
    if (activate) {
        // The current project follows the active project window.
        if (auto* doc = dynamic_cast<CZPWinDoc*>(GetActiveDocument()); doc && doc->GetProject())
            SetCurrentProject(doc->GetProject());
        if (!AreToolboxesHidden() && !IsIconic())
            showToolboxOf(m_viewKind, 1);
        if (CWnd* frame = GetMDIFrame())
            frame->PostMessage(WM_REBUILD_MENU);
    } else {
        // A toolbox stays when the next window needs it too.
        auto* next = dynamic_cast<CZPMdiChildWnd*>(activateWnd);
        bool keeps = next && next != this && next->IsWindowVisible() &&
                     toolboxGroup(next->GetViewKind()) == toolboxGroup(m_viewKind);
        if (!keeps)
            showToolboxOf(m_viewKind, 0);
    }
    CMDIChildWnd::OnMDIActivate(activate, activateWnd, deactivateWnd);
}

void CZPMdiChildWnd::OnSize(UINT type, int cx, int cy)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    if (frame && frame->MDIGetActive() == this && !AreToolboxesHidden())
        showToolboxOf(m_viewKind, IsIconic() ? 0 : 1);
    CMDIChildWnd::OnSize(type, cx, cy);
}
