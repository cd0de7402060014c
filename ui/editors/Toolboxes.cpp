/*
 * Keeps the editors' tool bars in step with the active child frame and with a count of pending
 * hides. UpdateToolboxes and RestoreToolboxes look up the active view's kind and pass a show flag
 * to the per-kind functions, which combine it with the main frame's settings in showBar. The
 * per-kind functions return at once while the count is above zero, so an update behind an open
 * dialog brings no bar back.
 */
#include "ui/editors/Toolboxes.h"

#include "docmodel/DFFont.h"
#include "platform/base/ProcessState.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/editors/CViewGraph.h"
#include "ui/framework/ComboFill.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"

namespace {

// Hides not yet matched by a restore. It does not drop below 0, because RestoreToolboxes stops
// there.
int g_hidden = 0;

REGISTER_STATE_RESET("ui.editors.Toolboxes", [] { g_hidden = 0; });

// Shows or hides a bar, touching it only when its visibility changes.
void showBar(CMainFrame& frame, CControlBar& bar, int show, int setting)
{
    CMDIChildWnd* child = frame.MDIGetActive();
    // Without an active child, or with a minimised one, the bar is hidden whatever the flag and
    // the setting say.
    bool visible = show && setting && child && !child->IsIconic();
    if (bool(bar.IsVisible()) != visible)
        frame.ShowControlBar(&bar, visible ? TRUE : FALSE, FALSE);
}

int activeViewKind()
{
    auto* child = dynamic_cast<CZPMdiChildWnd*>(GetActiveChildFrame());
    return child ? child->GetViewKind() : VIEW_NONE;
}

// The bars of the active view's kind shown, the others hidden.
void showForActiveView()
{
    // VIEW_NONE matches none of the kinds below, so without a suitable child frame these bars are
    // all hidden.
    const int kind = activeViewKind();
    ShowTextToolbox(kind == VIEW_ALARMS || kind == VIEW_TEXT_EDITOR);
    ShowGraphicToolboxes(kind == VIEW_GRAPHIC_EDITOR);
    ShowBlockManagerToolbox(kind == VIEW_BLOCK_DIAGRAM);
    ShowSymbolToolbox(kind == VIEW_SYMBOL_EDITOR);
}

} // namespace

void ResetToolboxes() { g_hidden = 0; }

int AreToolboxesHidden() { return g_hidden > 0 ? 1 : 0; }

void HideToolboxes()
{
    // Only the outermost hide touches the bars; a nested one finds them hidden already.
    if (g_hidden == 0)
        if (CMainFrame* frame = GetMainFrame())
            for (CPaletteBar* bar : {&frame->GetGraphicPalette(), &frame->GetTextPalette(), &frame->GetAlignPalette(),
                                     &frame->GetBlockPalette(), &frame->GetSymbolPalette()})
                if (bar->IsVisible())
                    frame->ShowControlBar(bar, FALSE, FALSE);
    // Counted even without a main frame, so that the matching restore still balances.
    ++g_hidden;
}

int RestoreToolboxes()
{
    if (g_hidden == 0)
        return 0;
    --g_hidden;
    // With two hides pending, the first restore leaves 1 and the calls made here return early; the
    // second leaves 0 and the bars appear.
    showForActiveView();
    return 1;
}

void UpdateToolboxes()
{
    CMainFrame* frame = GetMainFrame();
    if (g_hidden > 0 || !frame)
        return;
    CComboBox& fonts = frame->GetFontCombo();
    // Redrawing stays off while the list is emptied and refilled, and must be turned on again
    // afterwards or the combo box would stop painting.
    fonts.SetRedraw(FALSE);
    fonts.ResetContent();
    DFFont font;
    FillComboWithEnumTexts(&fonts, font);
    fonts.SetRedraw(TRUE);
    showForActiveView();
}

void ShowGraphicToolboxes(int show)
{
    CMainFrame* frame = GetMainFrame();
    if (g_hidden > 0 || !frame)
        return;
    showBar(*frame, frame->GetGraphicPalette(), show, frame->m_ShowGraphicBlockPalette);
    // The style (pattern) combo box serves displays of fewer than 3 colours.
    if (frame->GetGraphicPalette().IsVisible()) {
        // Without a terminal or a display the combo box is disabled.
        Terminal* terminal = GetTerminal();
        TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
        frame->GetPatternCombo().EnableWindow(display && display->GetColorCount() < 3 ? TRUE : FALSE);
    }
    // The align toolbox serves two or more selected objects, and not while
    // a poly-line is drawn.
    auto* child = dynamic_cast<CZPMdiChildWnd*>(GetActiveChildFrame());
    auto* view = child ? dynamic_cast<CViewGraph*>(child->GetActiveView()) : nullptr;
    // One selected object gives a count of 1 and hides the align bar; a second one lets it appear.
    const bool aligning = view && view->GetEngine().GetSelectionCount() >= 2 && !view->GetEngine().IsPolylineRunning();
    showBar(*frame, frame->GetAlignPalette(), show && aligning, frame->m_ShowAlignPalette);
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
    // Uses the same setting as the graphic palette, so turning that off applies to both bars.
    showBar(*frame, frame->GetRectPalette(), show, frame->m_ShowGraphicBlockPalette);
}
