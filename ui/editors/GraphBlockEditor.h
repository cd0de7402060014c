#pragma once
// The editing engine of one graphic block editor window. It owns the
// selection, the current tool and the interaction state, and turns the
// mouse and keys that its view hands it (in window pixels) into selecting,
// moving, resizing and creating graphic objects, typing static texts and
// scrolling. All geometry inside the engine is in terminal pixels; only
// the handle squares, the band and the caret are in window pixels.
//
// The engine never paints: the handle squares, the band and the line
// being drawn are feedback that the view paints over the block from the
// geometry the engine gives; the engine invalidates what changes.

#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFFont.h"
#include "docmodel/DFKeywordTypes.h"
#include "platform/base/Collections.h"
#include "platform/ui/Gdi.h"
#include "screenobjects/DGeometry.h"
#include "ui/editors/CScreenContext.h"
#include "ui/editors/CZPObjectIterator.h"

#include <memory>
#include <vector>

class CView;
class DBase;
class DContainer;
class DGrGroup;
class DGrObject;
class DGrStaticText;
class DGraphicBlock;
class DProject;
class DSymbol;
class Dib;
class IORefRange;
class UndoInfo;

// What the engine asks of the window it works in.
class GraphEditorWindow {
public:
    virtual ~GraphEditorWindow() = default;
    // Repaints a window rectangle later, without erasing (null: all).
    virtual void InvalidateWindowRect(const CRect* rect) = 0;
    // Paints what is invalid now.
    virtual void UpdateWindowNow() {}
    // Moves the painted content by window pixels.
    virtual void ScrollWindowBy(int dx, int dy) { (void)dx, (void)dy; }
    // Shows (with its range 0 .. max and position) or hides a scroll bar
    // (SB_HORZ, SB_VERT).
    virtual void SetScrollBar(int bar, int show, int max, int pos) { (void)bar, (void)show, (void)max, (void)pos; }
    // The caret of text entry: shown over a window rectangle, or hidden.
    virtual void ShowCaretAt(const CRect& rect) { (void)rect; }
    virtual void HideCaret() {}
    // The images of a drag in state 1, 2 or 3, and their end.
    virtual void PrepareDragImages(int state) { (void)state; }
    virtual void FreeDragImages() {}
    // One drag step: the moving objects drawn at the offset of the
    // current point from the press point (state 1), or the work object
    // with its new corners (states 2 and 3).
    virtual void DrawDragImage(DPoint press, DPoint current) { (void)press, (void)current; }
    virtual void RefreshStyleBar() {}
    virtual void ReleaseMouseCapture() {}
    // The modifier keys of the input being handled.
    virtual int IsShiftDown() = 0;
    virtual int IsCtrlDown() = 0;
    // The view that sends the update hints (null: none).
    virtual CView* GetSenderView() { return nullptr; }
    // The view's show-background-block switch.
    virtual int ShowsBackgroundBlock() { return 1; }
    // Lets the user pick one of several objects ("Select object to edit");
    // null on Cancel.
    virtual DGrObject* ChooseObject(const std::vector<DGrObject*>& objects);
    // Asks the name of a new symbol ("Create symbol", "Name:"); 0 on
    // Cancel.
    virtual int AskSymbolName(CString& name);
};

// The common style of the selection for the style bar: each value with a
// flag set when the objects that have the property disagree.
struct GraphSelectionStyle {
    DFFont font;
    DFPattern pattern;
    DFLineWidth lineWidth;
    DFColor bgColor;
    DFColor fgColor;
    int fontMixed = 0;
    int patternMixed = 0;
    int lineWidthMixed = 0;
    int bgColorMixed = 0;
    int fgColorMixed = 0;
};

// One handle square of a selected object, in window pixels (right and
// bottom exclusive).
struct GraphHandleSquare {
    CRect rect;
    // The square belongs to the reference object (the last selected).
    int reference = 0;
};

class GraphBlockEditor : public ScreenContextEditor {
public:
    enum Tool : int { TOOL_POINTER = 1, TOOL_BLOCK_SELECT = 2, TOOL_SYMBOL = 3, TOOL_CREATE = 4 };
    enum State : int {
        STATE_IDLE = 0,
        STATE_MOVING = 1,
        STATE_RESIZING = 2,
        STATE_CREATING = 3,
        STATE_BAND = 4,
        STATE_TYPING = 5,
    };
    enum { kMaxUndo = 10 };

    GraphBlockEditor(GraphEditorWindow* window, CScreenContext* context, DGraphicBlock* block);
    virtual ~GraphBlockEditor();
    GraphBlockEditor(const GraphBlockEditor&) = delete;
    GraphBlockEditor& operator=(const GraphBlockEditor&) = delete;

    // Another block (or none): selection, work object and snapshots go.
    void SetBlock(DGraphicBlock* block);
    DGraphicBlock* GetBlock() const { return m_block; }
    CScreenContext* GetContext() const { return m_context; }
    // The project of the edited block (the screen context's); null without
    // a context.
    DProject* GetBlockProject() const;

    // ----- tools
    void SetTool(int tool, int kind);
    void StartPolyline();
    int GetTool() const { return m_tool; }
    int GetKind() const { return m_kind; }
    int GetFilled() const { return m_filled; }
    void SetFilled(int filled) { m_filled = filled ? 1 : 0; }
    int GetFrameStyle() const { return m_frameStyle; }
    void SetFrameStyle(int frame) { m_frameStyle = frame; }
    int IsPolylineRequested() const { return m_polylineRequested; }
    int IsPolylineRunning() const { return m_polylineRunning; }
    int IsButtonDown() const { return m_buttonDown; }
    DGrObject* GetWorkObject() const { return m_work; }
    DPoint GetPressPoint() const { return m_press; }
    int GetHandleKind() const { return m_handle; }

    // ----- mouse (window points)
    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);
    void OnLButtonDblClk(CPoint point);

    // ----- keys
    // Enter: finishes a poly-line, ends typing, or edits the first
    // selected object.
    void EditFirstSelected();
    // Delete: the selection, or a character while typing.
    void DeleteSelection();

    // ----- selection
    int GetSelectionCount() const { return m_selection.GetCount(); }
    DGrObject* GetFirstSelected() const;
    DGrObject* GetSelectedAt(int index) const;
    // The union of the selected objects' rectangles; 0 when none is
    // selected.
    int GetSelectionBounds(DRect& rect) const;
    int IsSelected(const DGrObject* object) const;
    void AddToSelection(DGrObject* object);
    void RemoveFromSelection(DGrObject* object);
    void ClearSelection();
    void SelectAll();
    void ClickSelect(DPoint point, int shift);
    void SelectInRect(const DRect& rect);
    // The selected objects' I/O references; 0 at the first failure.
    int CollectSelectionIO(IORefRange* range);

    // ----- handles and hit tests
    // The handle square of a kind at a terminal anchor.
    CRect GetHandleRect(int kind, DPoint anchor) const;
    // The first selected object with a handle square under the window
    // point, and the handle kind; null when none.
    DGrObject* HitTestHandles(CPoint point, int& kind) const;
    // The first selected object (in selection order) under the terminal
    // point.
    DGrObject* FindSelectedAt(DPoint point) const;
    // The squares of every selected object's handles (group members
    // skipped), the last selected being the reference.
    std::vector<GraphHandleSquare> GetHandleSquares() const;
    // Erases or draws the handles of the selection (the view paints them
    // while they are shown and no button is down).
    void ToggleSelectionHandles();
    int AreHandlesShown() const { return m_handlesShown; }
    // The band of state 4, from the press point to the last point, in
    // window pixels (right and bottom exclusive); 0 outside a band.
    int GetBandRect(CRect& rect) const;

    // ----- grid
    DPoint SnapPoint(DPoint point) const;
    int SnapX(int x) const;
    int SnapY(int y) const;
    // The drag feedback for a point; in state 1 the point the move uses.
    DPoint TrackDrag(DPoint point);
    // The moving objects of state 1: the work object alone, or the
    // selection.
    std::vector<DGrObject*> GetMovingObjects() const;

    // ----- changes
    void MarkModified(DGrObject* object);
    // Tells the test and cross-reference views about an object (hints 18,
    // 19, 20); members of a group one by one.
    virtual void NotifyObject(DGrObject* object, int hint);
    // An Apply in the property sheet of an object that this engine edits.
    int ApplyFromSheet(const DRect& rect, DGrObject* object);
    // The sheet framework's hook, installed by the program.
    static int ApplyFromSheetHook(GraphBlockEditor* editor, DGrObject* object, const DRect& savedRect);
    // Combines the selection into a group in front; the group or null.
    DGrObject* Group();
    // The first selected object, when it is a group, gives way to its
    // members, which come to the front selected.
    void Ungroup();
    // The member's group, and every group around it, takes its members
    // again at their present places.
    void RecomputeGroup(DGrObject* member);

    // ----- layout: the reference is the last selected object, which
    // never moves; nothing happens below two selected objects
    void AlignLeft();
    void AlignRight();
    void AlignTop();
    void AlignBottom();
    void AlignVerticalCenter();
    void AlignHorizontalCenter();
    void MakeSameWidth();
    void MakeSameHeight();
    void MakeSameSize();
    // These two need three selected objects or more.
    void SpaceEvenlyVertical();
    void SpaceEvenlyHorizontal();
    void TileVertical();
    void TileHorizontal();
    void MoveToFront();
    void MoveToBack();

    // ----- style of the selection (groups by their members) and the
    // project's defaults for new objects
    void SetPattern(const DFPattern& pattern);
    void SetLineWidth(const DFLineWidth& width);
    void SetFont(const DFFont& font);
    void SetFgColor(const DFColor& color);
    void SetBgColor(const DFColor& color);
    GraphSelectionStyle GetSelectionStyle() const;

    // ----- series of objects from pairs of like objects
    enum SeriesOrientation : int { SERIES_ROWS = 0, SERIES_COLUMNS = 1 };
    enum SeriesDirection : int { SERIES_FORWARD = 0, SERIES_BACKWARD = 1 };
    // Asks for the series and builds it.
    void CreateSeries();
    // The selection as pairs (first, second, first, second ...) and the
    // objects left without a partner; 1 when a pair was found.
    int FindSeriesPairs(int orientation, std::vector<DGrObject*>& pairs, std::vector<DGrObject*>& unpaired) const;
    // Count new objects beyond each pair; the pairs and the new objects
    // become the selection, and the user hears of limited positions, empty
    // I/O values and invalid objects.
    void BuildSeries(int orientation, int direction, int count, const std::vector<DGrObject*>& pairs);

    // ----- undo and block size
    int PushUndo();
    int DropLastUndo();
    int Undo();
    int CanUndo() const { return m_undo.empty() ? 0 : 1; }
    void ClearUndo();
    int GetUndoCount() const { return int(m_undo.size()); }
    // 1 when the bytes may be added to the block (the user may be asked).
    int CheckBlockMemory(long bytes);

    // ----- the object clipboard and new symbols
    // The selected objects in the block's order, with copies of the
    // symbols they show, as the clipboard's objects; the writer's result.
    // The caller has emptied the clipboard when it wants to.
    int CopySelection();
    // The copy, then the selection deleted; 1 when both happened.
    int CutSelection();
    // The clipboard's objects inserted in front and selected; the reader's
    // result, 0 when the block may not be changed.
    int Paste();
    // Merges the container's symbols into the project, then inserts copies
    // of its objects in front, selected, offset from objects they would
    // cover exactly; 0 when the block may not grow by them. The container
    // keeps what it had but its symbols.
    int InsertObjects(DContainer* container);
    // A new symbol of the picture with the name the user gives (a name the
    // project has gets the picture instead); null on Cancel or when the
    // project has no room.
    DSymbol* CreateSymbolFromImage(const Dib& picture);
    // The same for a terminal rectangle of the block as it is drawn; the
    // symbol records where it came from.
    DSymbol* CreateSymbolFromArea(const DRect& rect);
    // A picture pasted from the clipboard: a new symbol and a static
    // symbol object showing it at the back of the block; 1 when added.
    int InsertPicture(const Dib& picture);

    // ----- text entry
    void BeginTextEntry(DPoint point, int searchExisting);
    void TypeChar(char c);
    void EndTextEntry();
    void CaretLeft();
    void CaretRight();
    void CaretHome();
    void CaretEnd();
    void Backspace();
    void ToggleOverwrite();
    int GetCaret() const { return m_caret; }
    int IsOverwrite() const { return m_overwrite; }
    // The caret over the text being typed, in window pixels; 0 outside
    // typing.
    int GetCaretRect(CRect& rect) const;

    // ----- scrolling
    int GetScrollX() const { return m_scrollX; }
    int GetScrollY() const { return m_scrollY; }
    int GetVisibleWidth() const { return m_visibleWidth; }
    int GetVisibleHeight() const { return m_visibleHeight; }
    // The largest scroll position of an axis (0: nothing to scroll).
    int GetMaxScroll(int vertical) const;
    // SB_LINEUP .. SB_BOTTOM and SB_THUMBPOSITION on one axis.
    void Scroll(int vertical, int code, int thumb);
    void ScrollTo(int x, int y);
    void SetVisibleSize(int width, int height);
    void EnsureVisible(int x, int y);
    // Set while the view handles a scroll message of that axis, so that
    // its bar is not shown or hidden from inside it.
    void EnterScrollMessage(int vertical);
    void LeaveScrollMessage(int vertical);
    // Shows or hides the bars as the scroll range asks.
    void UpdateScrollBars();

    // ----- the repaint of a terminal rectangle (the display context's)
    void DrawRect(const CRect& rect, int selectionOnly) override;
    // The objects' drawn rectangles are measured again at the next paint
    // (the block changed in a way no change mark tells).
    void ForgetDrawnRects() { m_drawnKnown = false; }
    DBlock* GetEditedBlock() override;
    int GetState() override { return m_state; }
    void SetState(int state) override { m_state = state; }
    void InvalidateTerminalRect(const DRect& rect);
    void InvalidateAll();
    void InvalidateObject(const DGrObject* object);

private:
    DPoint toTerminal(CPoint point) const;
    DPoint clamped(DPoint point) const;
    int displayWidth() const;
    int displayHeight() const;
    int isShift() const;
    // A value on one axis moved to the nearest grid line of that step.
    int snapAxis(int value, int step) const;
    int isCtrl() const;
    void updateViews(CObject* object = nullptr);
    void returnToIdle();
    void applyDefaults(DGrObject* object, int refit) const;
    DGrObject* createObject(int kind, int refit) const;
    void createAtPress(DPoint point);
    void startMove(DPoint point);
    int duplicate(DGrObject* source, DGrObject*& copy);
    void finishResize(DPoint point);
    void finishCreate(DPoint point);
    void finishMove(DPoint point);
    void removeAndDelete(DGrObject* object);
    void endPolylineSegment(DPoint point);
    void finishPolyline(DPoint point);
    DGrObject* chooseObjectAt(DPoint point);
    void editObject(DGrObject* object, DPoint point, int atPoint);
    void oneAxis(DPoint& point) const;
    int hasSelectedAt(DPoint point) const;
    void invalidateHandles();
    void recomputeGroup(DGrGroup* group);
    // The layout frame: every selected object but the reference, from the
    // one selected before it backwards, placed by the rule (own ordered
    // rectangle, reference's) that answers its new rectangle.
    template <class Rule>
    void placeOthers(Rule rule);
    // Gives an object a new ordered rectangle through its corners (when it
    // may be edited), notifies and widens the area to invalidate.
    void placeObject(DGrObject* object, const DRect& to, DRect& area, int& anyArea);
    void spaceEvenly(int vertical);
    void moveInOrder(int toFront);
    // The selected objects with groups given as their members.
    std::vector<DGrObject*> styleObjects() const;
    // Runs the setter on every style object; 1 when one took the value.
    template <class Setter>
    int applyStyle(Setter setter);
    DGrStaticText* typedText() const;
    void deleteTypedChar();
    int cellWidth() const;
    int cellHeight() const;
    void placeCaret();
    int storeTypedText(const CString& text);
    void scrollBy(int vertical, int delta);
    int scrollRange(int vertical) const;
    // The kept rectangles (below) hold for this paint of the block.
    bool drawnRectsHold() const;
    void keepDrawnRects();

    GraphEditorWindow* m_window;
    DGrObject* m_current = nullptr;
    int m_scrollX = 0;
    int m_visibleWidth = 0;
    int m_scrollY = 0;
    int m_visibleHeight = 0;
    int m_tool = TOOL_POINTER;
    int m_state = STATE_IDLE;
    int m_filled = 0;
    int m_frameStyle = 0;
    int m_caret = 0;
    int m_kind = 32;
    DGraphicBlock* m_block;
    CScreenContext* m_context;
    DGrObject* m_work = nullptr;
    DPoint m_press;
    DPoint m_last;
    DRect m_pressRect;
    int m_handle = 0;
    int m_buttonDown = 0;
    int m_moved = 0;
    int m_overwrite = 0;
    int m_scrollNesting[2] = {0, 0};
    int m_scrollBarPending[2] = {0, 0};
    CObList m_selection;
    std::vector<std::unique_ptr<UndoInfo>> m_undo;
    // The block's children back to front, each graphic object with the
    // rectangle it draws (widened by the square around its position point,
    // which a fill answers for), kept between paints while the project's
    // change count stands but for the editor's own marked changes, whose
    // objects are measured again at the next paint: a small damaged area
    // then asks only the objects near it instead of measuring the block.
    struct DrawnChild {
        DBase* child = nullptr;
        DGrObject* object = nullptr;
        DRect rect;
        bool stale = false;
    };
    std::vector<DrawnChild> m_drawn;
    bool m_drawnKnown = false;
    unsigned long long m_drawnChanges = 0;
    int m_applied = 0;
    int m_pending = 0;
    DGrObject* m_pendingObject = nullptr;
    DGrObject* m_sheetObject = nullptr;
    int m_polylineRequested = 0;
    int m_polylineRunning = 0;
    CZPObjectIterator m_iterator;
    int m_handlesShown = 1;
};
