#pragma once
// The pixel editor of one bitmap symbol of the project (view kind 15). It
// edits a working copy of the symbol's picture at a whole zoom with the
// paint tools, a rectangular selection that can float, eight undo steps,
// mirror, flip, rotate, invert and resize, and the clipboard, and stores
// the picture into the project's symbol on "Update" or when its window
// closes.

#include "docmodel/DFColor.h"
#include "platform/base/GdiTypes.h"
#include "platform/base/Object.h"
#include "platform/ui/ScrollView.h"
#include "project/DSymbol.h"
#include "ui/shell/ViewManager.h"

#include <deque>
#include <memory>

class DProject;

// One undo step: a copy of the working picture and its size.
class CUndoInfo : public CObject {
public:
    explicit CUndoInfo(const Dib& picture);
    Dib m_picture;
    int m_width = 0;
    int m_height = 0;
};

class CSymbolView : public CScrollView, public ProjectView {
    DECLARE_DYNCREATE(CSymbolView)
public:
    enum Tool : int {
        TOOL_NONE = 0,
        TOOL_DROPPER = 1,
        TOOL_POINTER = 2,
        TOOL_PEN = 3,
        TOOL_BRUSH = 4,
        TOOL_SELECT = 5,
        TOOL_LINE = 6,
        TOOL_POLYLINE = 7,
        TOOL_RECTANGLE = 8,
        TOOL_FILLED_RECTANGLE = 9,
        TOOL_ELLIPSE = 10,
        TOOL_FILLED_ELLIPSE = 11,
        TOOL_ARC = 12,
        TOOL_FILL = 13,
        TOOL_TEXT = 14,
    };
    enum : UINT {
        ID_DROPPER = 30183,
        ID_POINTER = 30129,
        ID_PEN = 30131,
        ID_BRUSH = 30144,
        ID_SELECT = 30130,
        ID_LINE = 30132,
        ID_POLYLINE = 30145,
        ID_RECTANGLE = 30133,
        ID_FILLED_RECTANGLE = 30142,
        ID_ELLIPSE = 30134,
        ID_FILLED_ELLIPSE = 30143,
        ID_ARC = 30135,
        ID_FILL = 30141,
        ID_TEXT = 30146,
        ID_MIRROR = 30136,
        ID_FLIP = 30137,
        ID_ROTATE_RIGHT = 30138,
        ID_INVERT = 30139,
        ID_RESIZE = 30140,
        ID_ZOOM_IN = 30061,
        ID_ZOOM_OUT = 30062,
        ID_TOOLBOX = 30068,
        ID_UNDO = 57643,
        ID_COPY = 57634,
        ID_CUT = 57635,
        ID_PASTE = 57637,
    };
    enum : int { kMaxZoom = 10, kMaxUndo = 8, kMargin = 10 };
    // The cursors over the picture: the dropper's, the pen's, the others'.
    enum : UINT { IDC_SYMBOL_DEFAULT = 381, IDC_SYMBOL_PEN = 382, IDC_SYMBOL_DROPPER = 383 };
    enum : UINT { kHelpId = 381 };

    CSymbolView();
    ~CSymbolView() override;

    // ---- what the project window asks
    CString GetViewTitle() const override { return GetTitleText(); }
    BOOL QueryCloseView() override { return SaveModified(); }
    // "Symbol Editor: " and the symbol's long name or name (OEM).
    CString GetTitleText() const;

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // ---- commands
    void SetTool(int tool);
    void PushUndo();
    void Undo();
    void DropSelection();
    void OnMirror();
    void OnFlip();
    void OnRotateRight();
    void OnInvert();
    void OnResize();
    void OnZoomIn();
    void OnZoomOut();
    void OnCopy();
    void OnCut();
    void OnPaste();
    void TakeForegroundColor();
    void TakeBackgroundColor();
    void ReadLineWidth();
    // Stores the picture into the project's symbol of that name (or a new
    // one); 0, with the reason shown and the changes kept, when it cannot.
    int UpdateSymbol();
    // The close question: TRUE lets the window close.
    BOOL SaveModified();

    // ---- the state
    int GetZoom() const { return m_zoom; }
    int GetTool() const { return m_tool; }
    int GetUndoCount() const { return int(m_undo.size()); }
    const Dib& GetPicture() const { return m_picture; }
    int GetImageWidth() const { return m_width; }
    int GetImageHeight() const { return m_height; }
    bool IsModified() const { return m_modified; }
    int GetForeground() const { return int(m_foreground.GetValue()); }
    int GetBackground() const { return int(m_background.GetValue()); }
    void SetForeground(int color) { m_foreground.SetValue(color); }
    void SetBackground(int color) { m_background.SetValue(color); }
    void SetLineWidth(int width) { m_lineWidth = width; }
    bool HasSelection() const { return m_selectionPresent; }
    bool IsSelectionFloating() const { return m_selectionFloating; }
    const CRect& GetSelection() const { return m_selection; }
    const Dib& GetSelectionPicture() const { return m_selectionPicture; }
    const DSymbol& GetSymbol() const { return m_symbolCopy; }
    DSymbol* GetSymbolRef() const { return m_symbolRef; }
    const LOGFONT& GetTextFont() const { return m_textFont; }
    // The client point in the middle of an image pixel.
    CPoint PixelToClient(int x, int y) const;
    // The image pixel under a client point; false off the picture.
    bool ClientToPixel(CPoint client, CPoint& pixel) const;

    // The zoom a picture opens at on a display of that size.
    static int StartZoom(int width, int height, int displayWidth, int displayHeight);

private:
    void loadPicture(const Dib& bitmap);
    void updateScrollSizes();
    void setPicture(Dib picture);
    void markModified();
    int displayWidth() const;
    int displayHeight() const;
    int displayColors() const;
    bool colorCurves() const;
    // The colour of the pixel matched to the display's palette.
    int dropperColor(CPoint pixel) const;
    void drawShape(Dib& dib, int tool, CPoint from, CPoint to);
    void drawText(CPoint at, const CString& text);
    void scaleTo(int width, int height);
    void pressAt(UINT flags, CPoint point, bool right);
    void releaseAt(CPoint point);
    void moveTo(UINT flags, CPoint point);
    void endPolyline(CPoint point);
    void showPenColors();
    void installCommands();
    void closeFrame();

    DSymbol* m_symbolRef = nullptr;
    DSymbol m_symbolCopy;
    DProject* m_project = nullptr;
    int m_width = 0;
    int m_height = 0;
    Dib m_picture;
    Dib m_selectionPicture;
    std::deque<std::unique_ptr<CUndoInfo>> m_undo;
    bool m_dragging = false;
    bool m_rightDragging = false;
    bool m_polylineActive = false;
    bool m_modified = false;
    CPoint m_pressPoint;
    CPoint m_currentPoint;
    CPoint m_previousPoint;
    bool m_selectionPresent = false;
    bool m_selectionFloating = false;
    bool m_selectionDragging = false;
    CPoint m_grabOffset;
    int m_lineWidth = 1;
    DFColor m_foreground{1};
    DFColor m_background{15};
    int m_zoom = 1;
    LOGFONT m_textFont;
    bool m_spaceDown = false;
    CRect m_selection;
    int m_tool = TOOL_POINTER;
    // The pointer's last place on the client (keys move it).
    CPoint m_pointer;
    bool m_moved = false;
};
