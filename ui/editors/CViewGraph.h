#pragma once
// The window in which one graphic block is edited: it shows the block at a
// zoom of 1 to 16 as the terminal shows it, inside margins, holds the
// editing engine and the display context, hands the engine the mouse, the
// keys and the scroll bars, paints the engine's feedback (handles, band,
// drag images, caret) over the block, runs the editor's commands and
// follows the document's update hints.

#include "platform/base/Dib.h"
#include "ui/editors/CScreenContext.h"
#include "ui/editors/CViewBlockEditor.h"
#include "ui/editors/GraphBlockEditor.h"

#include <map>
#include <memory>

class DGraphicBlock;
class TerminalPainter;

class CViewGraph : public CViewBlockEditor, public GraphEditorWindow {
    DECLARE_DYNCREATE(CViewGraph)
public:
    enum { kMinZoom = 1, kMaxZoom = 16, kInitialZoom = 2, kMargin = 10 };

    CViewGraph();
    ~CViewGraph() override;

    GraphBlockEditor& GetEngine() { return *m_engine; }
    CScreenContext& GetContext() { return m_context; }
    int GetZoom() const { return m_context.GetZoomX(); }
    // Sets the zoom (limited to 1 .. 16) with its margins, fits the frame
    // and keeps the selection (or the old centre) in the middle.
    void ApplyZoom(int zoom);
    // The status bar text of a window point ("x, y"), as a move shows it.
    CString GetCoordinatesText(CPoint point) const;
    // The cursor over a window point: an IDC_* value, or 1 for the
    // program's cross and 2 for its text cursor.
    int GetCursorKindAt(CPoint point);
    // The point that the keyboard moves and presses at (window pixels).
    CPoint GetKeyboardCursor() const { return m_cursor; }
    // The terminal rectangle the latest paint redrew (empty before the
    // first, or when the paint asked for nothing of the display).
    CRect GetLastRedrawnRect() const { return m_lastRedrawn; }
    void RefreshStyleBar() override;
    // A command of the main frame's style bar (pattern, line width and font
    // combo boxes 20012 to 20014, block, foreground and background colour
    // buttons 20020 to 20022), which the frame forwards when this view is
    // active; the value is the one the control shows.
    void OnStyleCommand(UINT id);

    // CViewBlockEditor
    CString GetTitleText() const override;
    void SetBlock(DBlock* block) override;
    DBlock* GetBlock() const override;
    int AddSelectionIOReferences(IORefRange* range) override;
    int GetToolTipText(CPoint point, CRect& tool, CString& text, int& objectId) override;
    int ShowsBackgroundBlock() const override { return m_showBackground; }

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    BOOL OnCmdMsg(UINT id, CCmdUI* pUI) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnHScroll(UINT code, UINT pos, CWnd* scrollBar) override;
    void OnVScroll(UINT code, UINT pos, CWnd* scrollBar) override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnDestroy() override;

private:
    // GraphEditorWindow
    void InvalidateWindowRect(const CRect* rect) override;
    void UpdateWindowNow() override;
    void ScrollWindowBy(int dx, int dy) override;
    void SetScrollBar(int bar, int show, int max, int pos) override;
    void ShowCaretAt(const CRect& rect) override;
    void HideCaret() override;
    void PrepareDragImages(int state) override;
    void FreeDragImages() override;
    void DrawDragImage(DPoint press, DPoint current) override;
    void ReleaseMouseCapture() override;
    int IsShiftDown() override;
    int IsCtrlDown() override;
    CView* GetSenderView() override { return this; }
    int ShowsBackgroundBlock() override { return m_showBackground; }

    void onMouseMove(UINT flags, CPoint point);
    // The terminal's front panel when the project shows it around the
    // display; null otherwise.
    TerminalPainter* panelPainter() const;
    // The terminal point under a window point, also left of and above the
    // display (where the panel lies).
    CPoint panelPoint(CPoint point) const;
    // 1 when a key, LED or strip of the shown panel lies under the point.
    int hitsPanel(CPoint point) const;
    void setMargins();
    void fitFrame(int shrink);
    void registerCommands();
    void addTool(UINT id, int tool, int kind, int filled, int frame, int needsKind, int needsColors);
    int canEdit() const;
    int terminalHasKind(int kind) const;
    int displayColors() const;
    void drawFrame(CDC* dc);
    void drawGrid(CDC* dc);
    void drawFeedback(CDC* dc);
    // Asks for the window area of the moving image at the drag's offset.
    void invalidateMovingImage();
    void moveKeyboardCursor(int dx, int dy);
    void toggleToolbox(int align);
    void registerLayoutCommands();
    // Edit > Copy, Cut, Paste and the create-symbol tool.
    void registerClipboardCommands();
    // The selection as the block shows it, as a picture on the clipboard.
    void putSelectionPicture();
    // One handle per standard cursor kind for the life of the view.
    HCURSOR standardCursor(int which);

    CScreenContext m_context;
    std::unique_ptr<GraphBlockEditor> m_engine;
    std::map<int, HCURSOR> m_cursors;
    DGraphicBlock* m_block = nullptr;
    // The moving objects drawn alone while they are dragged, with the
    // terminal rectangle they covered.
    Dib m_movingImage;
    DRect m_movingBounds;
    int m_movingTransparent = 0;
    int m_dragging = 0;
    int m_dragShown = 0;
    DPoint m_dragPress, m_dragCurrent;
    int m_showBackground = 1;
    UINT m_mouseFlags = 0;
    CPoint m_cursor;
    CRect m_caret;
    int m_caretShown = 0;
    int m_sizeNesting = 0;
    int m_lastCursor = 0;
    CRect m_lastRedrawn{0, 0, -1, -1};
};
