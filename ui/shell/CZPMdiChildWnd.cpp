#include "ui/shell/CZPMdiChildWnd.h"

#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DocView.h"
#include "platform/ui/Icons.h"
#include "project/DMain.h"
#include "strings/shell.h"
#include "strings/transfer.h"
#include "ui/editors/Toolboxes.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellImages.h"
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

// The icon of a view kind; the frame's own for the kinds without one.
UINT iconOf(int kind, UINT frameResource)
{
    switch (kind) {
    case VIEW_BLOCK_LIST:
        return IDI_BLOCK_LIST;
    case VIEW_FUNCTION_KEYS:
        return IDI_FUNCTION_KEYS;
    case VIEW_LEDS:
        return IDI_LEDS;
    case VIEW_ALARMS:
    case VIEW_ALARM_GROUPS:
        return IDI_ALARMS;
    case VIEW_TIME_CHANNELS:
        return IDI_TIME_CHANNELS;
    case VIEW_SYMBOL_MANAGER:
        return IDI_SYMBOL_MANAGER;
    case VIEW_TEXT_EDITOR:
        return IDI_TEXT_BLOCK;
    case VIEW_GRAPHIC_EDITOR:
        return IDI_GRAPHIC_BLOCK;
    case VIEW_TEST_RESULTS:
        return IDI_TEST_RESULTS;
    case VIEW_BLOCK_DIAGRAM:
        return IDI_BLOCK_DIAGRAM;
    case VIEW_SYMBOL_EDITOR:
        return IDI_SYMBOL_EDITOR;
    case VIEW_NAME_LIST:
        return IDI_NAME_LIST;
    default:
        return frameResource;
    }
}

// The toolbox group a kind belongs to (text editors and alarms share one).
int toolboxGroup(int kind) { return kind == VIEW_ALARMS ? VIEW_TEXT_EDITOR : kind; }

} // namespace

CZPMdiChildWnd::CZPMdiChildWnd() : m_viewKind(GetPendingViewKind()) {}

BOOL CZPMdiChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_helpId = resourceId;
    if (!CMDIChildWnd::LoadFrame(resourceId, style | WS_CHILD, parent, context))
        return FALSE;
    RegisterShellImages();
    SetWindowIcon(this, LoadIconResource(iconOf(m_viewKind, resourceId)));
    return TRUE;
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
    // Form views and the texts of the string table are ANSI texts; the
    // editors name their blocks and symbols as the terminal stores them,
    // in the OEM page. The title shows both in the ANSI page.
    CString text;
    switch (m_viewKind) {
    case VIEW_LANGUAGE_XREF:
        text = AnsiToOem(LoadResString(IDS_LANGUAGE_XREF).view());
        break;
    case VIEW_LOGGERS:
        text = AnsiToOem(LoadResString(IDS_DATA_LOGGING).view());
        break;
    default:
        if (!shown || m_viewKind < VIEW_BLOCK_LIST || m_viewKind >= VIEW_NONE)
            text = LoadResString(IDS_UNDEFINED);
        else if (isFormKind(m_viewKind))
            text = AnsiToOem(shown->GetViewTitle().view());
        else
            text = shown->GetViewTitle();
        break;
    }
    text = OemToAnsi(text.view());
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
    // A form view asks its own question about the edits it holds (and on
    // No gives the keyboard back to the control that had it); the symbol
    // editor and the block diagram ask about their picture and diagram.
    if (isFormKind(m_viewKind) || m_viewKind == VIEW_BLOCK_DIAGRAM || m_viewKind == VIEW_SYMBOL_EDITOR)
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
