#include "ui/editors/Toolboxes.h"

#include "platform/base/ProcessState.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"

namespace {

int g_hidden = 0;

REGISTER_STATE_RESET("ui.editors.Toolboxes", [] { g_hidden = 0; });

// Shows or hides a bar, touching it only when its visibility changes.
void showBar(CMainFrame& frame, CControlBar& bar, int show, int setting)
{
    CMDIChildWnd* child = frame.MDIGetActive();
    bool visible = show && setting && child && !child->IsIconic();
    if (bool(bar.IsVisible()) != visible)
        frame.ShowControlBar(&bar, visible ? TRUE : FALSE, FALSE);
}

int activeViewKind()
{
    auto* child = dynamic_cast<CZPMdiChildWnd*>(GetActiveChildFrame());
    return child ? child->GetViewKind() : VIEW_NONE;
}

} // namespace

void ResetToolboxes() { g_hidden = 0; }

int AreToolboxesHidden() { return g_hidden > 0 ? 1 : 0; }

void HideToolboxes()
{
    if (g_hidden == 0)
        if (CMainFrame* frame = GetMainFrame())
            for (CPaletteBar* bar : {&frame->GetGraphicPalette(), &frame->GetTextPalette(), &frame->GetAlignPalette(),
                                     &frame->GetBlockPalette(), &frame->GetSymbolPalette()})
                if (bar->IsVisible())
                    frame->ShowControlBar(bar, FALSE, FALSE);
    ++g_hidden;
}

int RestoreToolboxes()
{
    if (g_hidden == 0)
        return 0;
    --g_hidden;
    int kind = activeViewKind();
    ShowTextToolbox(kind == VIEW_ALARMS || kind == VIEW_TEXT_EDITOR);
    ShowGraphicToolboxes(kind == VIEW_GRAPHIC_EDITOR);
    ShowBlockManagerToolbox(kind == VIEW_BLOCK_DIAGRAM);
    ShowSymbolToolbox(kind == VIEW_SYMBOL_EDITOR);
    return 1;
}

void ShowGraphicToolboxes(int show)
{
    CMainFrame* frame = GetMainFrame();
    if (g_hidden > 0 || !frame)
        return;
    showBar(*frame, frame->GetGraphicPalette(), show, frame->m_ShowGraphicBlockPalette);
    showBar(*frame, frame->GetAlignPalette(), show, frame->m_ShowAlignPalette);
}

void ShowTextToolbox(int show)
{
    CMainFrame* frame = GetMainFrame();
    if (g_hidden > 0 || !frame)
        return;
    showBar(*frame, frame->GetTextPalette(), show, frame->m_ShowTextBlockPalette);
}

void ShowBlockManagerToolbox(int show)
{
    CMainFrame* frame = GetMainFrame();
    if (g_hidden > 0 || !frame)
        return;
    showBar(*frame, frame->GetBlockPalette(), show, frame->m_ShowDiagramPalette);
}

void ShowSymbolToolbox(int show)
{
    CMainFrame* frame = GetMainFrame();
    if (g_hidden > 0 || !frame)
        return;
    showBar(*frame, frame->GetSymbolPalette(), show, frame->m_ShowSymbolEditorPalette);
}

void ShowRectToolbox(int show)
{
    CMainFrame* frame = GetMainFrame();
    if (g_hidden > 0 || !frame)
        return;
    showBar(*frame, frame->GetRectPalette(), show, frame->m_ShowGraphicBlockPalette);
}
