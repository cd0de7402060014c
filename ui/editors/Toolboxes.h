#pragma once
// The floating toolboxes of the editors: shown only while a view of their
// kind is active and their setting is on, and hidden while a dialog or
// property sheet is open. Hides nest: the bars come back when the last
// dialog has closed.

// Hides every visible toolbox (when none is hidden yet) and counts.
void HideToolboxes();
// 0 when nothing is hidden; otherwise counts down and shows the toolboxes
// of the active view's kind, which takes effect at 0.
int RestoreToolboxes();
// 1 while hides are pending.
int AreToolboxesHidden();

// Each shows its bar when show is set, its setting is on and an active
// child frame that is not minimised exists; else hides it. Nothing happens
// while hides are pending.
void ShowGraphicToolboxes(int show);
void ShowTextToolbox(int show);
void ShowBlockManagerToolbox(int show);
void ShowSymbolToolbox(int show);
void ShowRectToolbox(int show);

// When nothing is hidden: refills the main frame's font combo box with the
// font sizes (redrawing it once), then shows or hides each toolbox for the
// active view's kind.
void UpdateToolboxes();

// Hides the toolboxes for its lifetime: one restore for its one hide,
// whichever way the scope is left.
class ToolboxHideGuard {
public:
    ToolboxHideGuard() { HideToolboxes(); }
    ~ToolboxHideGuard() { RestoreToolboxes(); }
    ToolboxHideGuard(const ToolboxHideGuard&) = delete;
    ToolboxHideGuard& operator=(const ToolboxHideGuard&) = delete;
};

// Sets the hide counter back to 0 (process state).
void ResetToolboxes();
