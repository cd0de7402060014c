/*
 * Turns mouse gestures and commands into changes of the graphic objects of one block and repaints
 * what they touch. A press stores its point, takes an undo step and may begin a resize or a band;
 * the first move begins a drag of existing or new objects, and the release finishes the gesture
 * and goes back to the pointer tool. m_state, m_tool, m_press, m_last and m_work carry the gesture
 * from one handler to the next. Changes pass through MarkModified, which also keeps the list of
 * drawn rectangles usable that DrawRect paints from.
 */
#include "ui/editors/GraphBlockEditor.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "render/ScreenFacade.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrObject.h"
#include "screenobjects/DGrShapes.h"
#include "strings/shapesandgroups.h"
#include "terminals/Terminal.h"
#include "ui/editors/CDiaSelectObject.h"
#include "ui/editors/EditorGridSettings.h"
#include "ui/editors/Toolboxes.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace {

constexpr int kGraphEditorHintObjectsChanged = 22;
constexpr int kGraphEditorHintDeleting = 18;
constexpr int kGraphEditorHintChanged = 19;
constexpr int kGraphEditorHintAdded = 20;
constexpr int kGraphEditorViewTest = 8;
constexpr int kGraphEditorViewCrossReference = 14;
// Invalidated areas reach this far beyond what changed, in window pixels.
constexpr int kGraphEditorInvalidateMargin = 10;

// Normalized because an object dragged upwards or to the left can have its corners swapped, while
// the unions and edge tests built on this need left <= right and top <= bottom.
DRect GraphEditorDrawRect(const DGrObject* object)
{
    DRect r;
    object->GetDrawRect(r);
    r.Normalize();
    return r;
}

// Both rectangles must be normalized. (0, 0, 10, 10) and (5, -3, 8, 20) give (0, -3, 10, 20).
DRect GraphEditorUnion(const DRect& a, const DRect& b)
{
    return DRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

// Reads the corners and writes them back, so that the object's geometry
// follows its fields again.
void GraphEditorRewriteCorners(DGrObject* object)
{
    DPoint a, b;
    object->GetCorners(a, b);
    object->SetCorners(a, b);
}

// GetHandleRect puts kinds 4, 5 and 10 below, to the right, and at the lower right of their
// anchor. snapAxis takes one pixel off for them, so that a far edge ends just before the grid line
// instead of on it.
int GraphEditorIsSnappingHandle(int kind) { return kind == 4 || kind == 5 || kind == 10; }

// The kinds whose rectangle the user drags out: a drag creates one in that
// rectangle, a click where it was pressed.
bool GraphEditorTakesDraggedRect(int kind) { return kind == kKindGrDiagram || kind == kKindGrTouchKey; }

} // namespace

DGrObject* GraphEditorWindow::ChooseObject(const std::vector<DGrObject*>& objects)
{
    // No toolbox over the dialog, and the hide undone however it ends.
    ToolboxHideGuard hidden;
    CDiaSelectObject dialog(objects);
    return dialog.DoModal() == IDOK ? dialog.GetChosen() : nullptr;
}

// Selection, current object and m_work are plain pointers into the old block, so they are dropped
// before the new one is taken. Setting the same block again returns at once and keeps selection
// and undo steps. The chosen tool survives the change.
void GraphBlockEditor::SetBlock(DGraphicBlock* block)
{
    if (block == m_block)
        return;
    m_selection.RemoveAll();
    ClearUndo();
    m_current = nullptr;
    m_work = nullptr;
    m_state = STATE_IDLE;
    m_buttonDown = 0;
    m_moved = 0;
    m_block = block;
    ForgetDrawnRects();
}

// ----- small helpers

int GraphBlockEditor::displayWidth() const { return GetDisplayWidth(); }

int GraphBlockEditor::displayHeight() const { return GetDisplayHeight(); }

// Without a window the key counts as not pressed, so the grid and selection rules still work.
int GraphBlockEditor::isShift() const { return m_window ? m_window->IsShiftDown() : 0; }

int GraphBlockEditor::isCtrl() const { return m_window ? m_window->IsCtrlDown() : 0; }

// The result may lie outside the display; callers that need a point on it pass it through clamped.
DPoint GraphBlockEditor::toTerminal(CPoint point) const
{
    return DPoint(m_context->WindowToTerminalX(point.x), m_context->WindowToTerminalY(point.y));
}

// At a width of 320, x = 400 becomes 319 and x = -5 becomes 0. The inner max keeps the upper bound
// from falling below 0 when the display has no size, since std::clamp needs its bounds in order.
DPoint GraphBlockEditor::clamped(DPoint p) const
{
    return DPoint(std::clamp(p.x, 0, std::max(0, displayWidth() - 1)),
                  std::clamp(p.y, 0, std::max(0, displayHeight() - 1)));
}

void GraphBlockEditor::updateViews(CObject* object)
{
    UpdateActiveDocViews(m_window ? m_window->GetSenderView() : nullptr, kGraphEditorHintObjectsChanged, object);
}

DBlock* GraphBlockEditor::GetEditedBlock() { return m_block; }

// ----- tools

void GraphBlockEditor::SetTool(int tool, int kind)
{
    EndTextEntry();
    m_tool = tool;
    m_kind = kind;
    m_state = STATE_IDLE;
    m_polylineRequested = 0;
    m_polylineRunning = 0;
}

void GraphBlockEditor::StartPolyline()
{
    SetTool(TOOL_CREATE, kKindGrLine);
    // Set after SetTool, which clears both polyline flags.
    m_polylineRequested = 1;
}

// ----- selection

DGrObject* GraphBlockEditor::GetFirstSelected() const
{
    // The head is the object that has been selected longest; the tail is the reference object that
    // GetHandleSquares marks.
    return m_selection.IsEmpty() ? nullptr : static_cast<DGrObject*>(m_selection.GetHead());
}

DGrObject* GraphBlockEditor::GetSelectedAt(int index) const
{
    POSITION p = m_selection.FindIndex(index);
    return p ? static_cast<DGrObject*>(m_selection.GetAt(p)) : nullptr;
}

// Returns 0 and leaves rect untouched when nothing is selected. The first object replaces the
// value rect had on entry and later ones widen it. It measures GetRect, not the drawn rectangle,
// because Group takes the new group's place from it.
int GraphBlockEditor::GetSelectionBounds(DRect& rect) const
{
    int found = 0;
    for (POSITION p = m_selection.GetHeadPosition(); p;) {
        auto* object = static_cast<DGrObject*>(m_selection.GetNext(p));
        DRect r;
        object->GetRect(r);
        r.Normalize();
        rect = found ? GraphEditorUnion(rect, r) : r;
        found = 1;
    }
    return found;
}

int GraphBlockEditor::IsSelected(const DGrObject* object) const { return object && m_selection.Find(object) ? 1 : 0; }

// Keeps the list free of duplicates and makes the newcomer both tail and current object. An object
// that is already selected keeps its place, and m_current stays as it was.
void GraphBlockEditor::AddToSelection(DGrObject* object)
{
    if (!object || IsSelected(object))
        return;
    m_selection.AddTail(object);
    m_current = object;
}

// m_current is cleared even when the object was not in the list. removeAndDelete and
// DeleteSelection rely on this to leave no pointer here to an object about to go.
void GraphBlockEditor::RemoveFromSelection(DGrObject* object)
{
    if (POSITION p = object ? m_selection.Find(object) : nullptr)
        m_selection.RemoveAt(p);
    if (m_current == object)
        m_current = nullptr;
}

// The handles are invalidated first because their squares are worked out from the selection, which
// is empty a line later.
void GraphBlockEditor::ClearSelection()
{
    invalidateHandles();
    m_selection.RemoveAll();
    m_current = nullptr;
}

void GraphBlockEditor::SelectAll()
{
    if (!m_block)
        return;
    // Selecting changes nothing in the block: it costs no undo step.
    invalidateHandles();
    // Each object is asked once whether it is selected already, against a
    // set of the selection before: a search of the growing selection for
    // every object would cost the square of the block's objects.
    std::unordered_set<const CObject*> selected;
    for (POSITION p = m_selection.GetHeadPosition(); p;)
        selected.insert(m_selection.GetNext(p));
    POSITION p;
    for (DBase* child = m_block->GetFirst(p); child; child = m_block->GetNext(p)) {
        auto* object = dynamic_cast<DGrObject*>(child);
        // The second value of insert says whether the object was new to the set, so one lookup
        // both tests and records it. Members of a group are passed over: the selection takes the
        // group as a whole.
        if (object && !object->GetGroup() && selected.insert(object).second) {
            m_selection.AddTail(object);
            m_current = object;
        }
    }
    invalidateHandles();
    if (m_window)
        m_window->RefreshStyleBar();
}

// Searches in order of selection, so of two overlapping selected objects the one selected earlier
// is returned, whichever lies in front.
DGrObject* GraphBlockEditor::FindSelectedAt(DPoint point) const
{
    for (POSITION p = m_selection.GetHeadPosition(); p;) {
        auto* object = static_cast<DGrObject*>(m_selection.GetNext(p));
        if (object->HitTest(point))
            return object;
    }
    return nullptr;
}

int GraphBlockEditor::hasSelectedAt(DPoint point) const { return FindSelectedAt(point) ? 1 : 0; }

// Repeated clicks on one spot walk down through overlapping objects. With A above B the first
// click selects A, the second goes on from A and selects B, and the third finds nothing below B
// and starts at the top again with A.
void GraphBlockEditor::ClickSelect(DPoint point, int shift)
{
    if (!m_block)
        return;
    DGrObject* selected = FindSelectedAt(point);
    DGrObject* found = nullptr;
    POSITION p = nullptr;
    if (selected) {
        // The search goes on down the stack from the selected object.
        p = m_block->Find(selected);
        found = m_block->FindNextAt(point, p, true);
    }
    if (!found)
        found = m_block->FindFirstAt(point, p, true);
    invalidateHandles();
    if (!shift) {
        m_selection.RemoveAll();
        m_current = nullptr;
    }
    // When the search comes back to the object that was already selected, the click deselects it:
    // a plain click through the RemoveAll above, a Shift click by taking out just that object.
    // With Shift, a newly found object joins the others.
    if (found) {
        if (found != selected)
            AddToSelection(found);
        else if (shift)
            RemoveFromSelection(found);
    }
    invalidateHandles();
}

void GraphBlockEditor::SelectInRect(const DRect& rect)
{
    if (!m_block)
        return;
    POSITION p;
    // Goes from the last child to the first, which is the order of painting, so the frontmost of
    // the added objects ends at the tail.
    for (DBase* child = m_block->GetLast(p); child; child = m_block->GetPrev(p)) {
        auto* object = dynamic_cast<DGrObject*>(child);
        if (object && !object->GetGroup() && object->IsInsideRect(rect) && !IsSelected(object))
            AddToSelection(object);
    }
    // The current object stays the reference.
    DGrObject* current = m_current;
    if (POSITION at = current ? m_selection.Find(current) : nullptr) {
        m_selection.RemoveAt(at);
        m_selection.AddTail(current);
        m_current = current;
    }
    invalidateHandles();
}

// The first object whose AddIOReferences returns 0 ends the walk with 0, and what earlier objects
// added is not taken back here. An empty selection gives 1.
int GraphBlockEditor::CollectSelectionIO(IORefRange* range)
{
    for (POSITION p = m_selection.GetHeadPosition(); p;)
        if (!static_cast<DGrObject*>(m_selection.GetNext(p))->AddIOReferences(range))
            return 0;
    return 1;
}

// ----- handles

CRect GraphBlockEditor::GetHandleRect(int kind, DPoint anchor) const
{
    const int zx = m_context->GetZoomX(), zy = m_context->GetZoomY();
    int x = m_context->TerminalToWindowX(anchor.x);
    int y = m_context->TerminalToWindowY(anchor.y);
    // When zoomed, one terminal pixel covers several window pixels, and the anchor moves within
    // it: to the middle for handles centred on that axis, to the last pixel for those on the right
    // or bottom. At zoom 4 an x of 40 becomes 42 for kind 3 and 43 for kind 5.
    if (zx > 1) {
        if ((kind >= 1 && kind <= 4) || kind == 11 || kind == 12)
            x += zx / 2;
        else if (kind == 5 || kind == 8 || kind == 10)
            x += zx - 1;
    }
    if (zy > 1) {
        if (kind == 4 || kind == 9 || kind == 10)
            y += zy - 1;
        else if (kind != 3 && kind != 7 && kind != 8)
            y += zy / 2;
    }
    // The square is 7 window pixels wide and at first centred, from x - 3 to x + 3. The cases push
    // it outwards until its inner edge touches the anchor: kind 6 covers x - 6 to x, kind 5 covers
    // x to x + 6. Kinds without a case stay centred.
    int left = x - 3, top = y - 3;
    switch (kind) {
    case 3:
        top = y - 6;
        break;
    case 4:
        top = y;
        break;
    case 5:
        left = x;
        break;
    case 6:
        left = x - 6;
        break;
    case 7:
        left = x - 6;
        top = y - 6;
        break;
    case 8:
        left = x;
        top = y - 6;
        break;
    case 9:
        left = x - 6;
        top = y;
        break;
    case 10:
        left = x;
        top = y;
        break;
    default:
        break;
    }
    return CRect(left, top, left + 7, top + 7);
}

// Works in window pixels because the squares keep their size at every zoom. Group members are
// skipped as they show no handles. The first hit in order of selection wins; without one the
// result is null and kind is 0.
DGrObject* GraphBlockEditor::HitTestHandles(CPoint point, int& kind) const
{
    kind = 0;
    for (POSITION p = m_selection.GetHeadPosition(); p;) {
        auto* object = static_cast<DGrObject*>(m_selection.GetNext(p));
        if (object->GetGroup())
            continue;
        int handleKind = 0;
        DPoint anchor;
        for (int i = 0; object->GetHandle(i, handleKind, anchor); ++i) {
            const CRect r = GetHandleRect(handleKind, anchor);
            if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
                kind = handleKind;
                return object;
            }
        }
    }
    return nullptr;
}

// The flag of a square is 1 for the object at the tail of the selection, the reference, so that
// the painter can tell it from the rest.
std::vector<GraphHandleSquare> GraphBlockEditor::GetHandleSquares() const
{
    std::vector<GraphHandleSquare> squares;
    const CObject* reference = m_selection.IsEmpty() ? nullptr : m_selection.GetTail();
    for (POSITION p = m_selection.GetHeadPosition(); p;) {
        auto* object = static_cast<DGrObject*>(m_selection.GetNext(p));
        if (object->GetGroup())
            continue;
        int kind = 0;
        DPoint anchor;
        for (int i = 0; object->GetHandle(i, kind, anchor); ++i)
            squares.push_back({GetHandleRect(kind, anchor), object == reference ? 1 : 0});
    }
    return squares;
}

// Uses the selection and geometry of the moment. A change of either therefore needs a call before
// it, to wipe the old squares, and one after it, to show the new.
void GraphBlockEditor::invalidateHandles()
{
    if (!m_window)
        return;
    for (const GraphHandleSquare& square : GetHandleSquares()) {
        CRect r = square.rect;
        m_window->InvalidateWindowRect(&r);
    }
}

void GraphBlockEditor::ToggleSelectionHandles()
{
    m_handlesShown = m_handlesShown ? 0 : 1;
    invalidateHandles();
}

int GraphBlockEditor::GetBandRect(CRect& rect) const
{
    // The band runs from m_press to m_last, in whichever direction it was dragged, and exists just
    // while the button is down.
    if (m_state != STATE_BAND || !m_buttonDown)
        return 0;
    const int x1 = m_context->TerminalToWindowX(m_press.x), y1 = m_context->TerminalToWindowY(m_press.y);
    const int x2 = m_context->TerminalToWindowX(m_last.x), y2 = m_context->TerminalToWindowY(m_last.y);
    // One window pixel more on the right and bottom covers the corners.
    rect = CRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
    return 1;
}

// ----- grid

DPoint GraphBlockEditor::SnapPoint(DPoint point) const
{
    const EditorGridSettings& grid = GetEditorGrid();
    if (!grid.IsOn() || isShift())
        return point;
    DPoint p(SnapX(point.x), SnapY(point.y));
    // Rounding to the nearest line can leave the display: with a width of 320 and a step of 8, x =
    // 318 snaps to 320 and is brought back to 312.
    if (p.x >= displayWidth())
        p.x -= grid.GetStepX();
    if (p.y >= displayHeight())
        p.y -= grid.GetStepY();
    return p;
}

int GraphBlockEditor::SnapX(int x) const { return snapAxis(x, GetEditorGrid().GetStepX()); }

int GraphBlockEditor::SnapY(int y) const { return snapAxis(y, GetEditorGrid().GetStepY()); }

// Adding half a step before cutting off the remainder rounds to the nearest multiple: with a step
// of 8, 11 becomes 8 and 12 becomes 16. During a resize by handle kind 4, 5 or 10 the 16 becomes
// 15. IsOn also rules out a step of 0 before the division.
int GraphBlockEditor::snapAxis(int value, int step) const
{
    if (!GetEditorGrid().IsOn() || isShift())
        return value;
    value += step / 2;
    value -= value % step;
    if (m_state == STATE_RESIZING && GraphEditorIsSnappingHandle(m_handle))
        --value;
    return value;
}

// m_work is set while one object is resized, created, or dragged without having been selected, and
// then stands alone. Otherwise the whole selection is what moves.
std::vector<DGrObject*> GraphBlockEditor::GetMovingObjects() const
{
    std::vector<DGrObject*> moving;
    if (m_work) {
        moving.push_back(m_work);
        return moving;
    }
    for (POSITION p = m_selection.GetHeadPosition(); p;)
        moving.push_back(static_cast<DGrObject*>(m_selection.GetNext(p)));
    return moving;
}

// Shows the gesture at the point and returns the point it really stands for. For a move, that
// point is corrected to keep the objects on the display and on the grid, and OnLButtonUp hands it
// to finishMove so that the result matches the image. Other states return the point unchanged.
DPoint GraphBlockEditor::TrackDrag(DPoint point)
{
    switch (m_state) {
    case STATE_MOVING: {
        const std::vector<DGrObject*> moving = GetMovingObjects();
        if (moving.empty())
            break;
        DRect u = GraphEditorDrawRect(moving.front());
        for (DGrObject* object : moving)
            u = GraphEditorUnion(u, GraphEditorDrawRect(object));
        const int width = displayWidth(), height = displayHeight();
        int dx = point.x - m_press.x, dy = point.y - m_press.y;
        bool stoppedRight = false, stoppedBottom = false;
        // The limits apply to the union of the moving objects, so they keep their distances when
        // one reaches the edge. With u.left at 10 a dx of -25 is cut to -10.
        if (u.left + dx < 0)
            dx = -u.left;
        if (u.right + dx > width - 1) {
            dx = width - 1 - u.right;
            stoppedRight = true;
        }
        if (u.top + dy < 0)
            dy = -u.top;
        if (u.bottom + dy > height - 1) {
            dy = height - 1 - u.bottom;
            stoppedBottom = true;
        }
        const EditorGridSettings& grid = GetEditorGrid();
        // The union's left and top edges snap, not the pointer: with a step of 8, u.left 10 and dx
        // 9, the edge would be at 19, goes back to 16, and dx becomes 6. An axis stopped at the
        // right or bottom is left alone, or snapping would pull the objects away from the edge
        // again.
        if (grid.IsOn() && !isShift()) {
            if (!stoppedRight) {
                const int left = u.left + dx;
                dx = left - left % grid.GetStepX() - u.left;
            }
            if (!stoppedBottom) {
                const int top = u.top + dy;
                dy = top - top % grid.GetStepY() - u.top;
            }
        }
        point = DPoint(m_press.x + dx, m_press.y + dy);
        if (m_window)
            m_window->DrawDragImage(m_press, point);
        break;
    }
    case STATE_BAND: {
        // The band of the last point goes, the new one comes.
        CRect old;
        if (m_window && GetBandRect(old))
            m_window->InvalidateWindowRect(&old);
        // GetBandRect reads m_last, so the new point is put there for the measurement and then
        // taken out again; OnMouseMove stores it for good.
        const DPoint saved = m_last;
        m_last = point;
        CRect band;
        if (m_window && GetBandRect(band))
            m_window->InvalidateWindowRect(&band);
        m_last = saved;
        break;
    }
    case STATE_RESIZING:
    case STATE_CREATING:
        if (m_window)
            m_window->DrawDragImage(m_press, point);
        break;
    default:
        break;
    }
    return point;
}

// With the grid off, Shift holds a move to the axis with the longer distance: pressed at (50, 50),
// a point of (80, 60) becomes (80, 50). Equal distances give a vertical move. With the grid on,
// Shift suspends the snapping instead.
void GraphBlockEditor::oneAxis(DPoint& point) const
{
    if (m_state != STATE_MOVING || !isShift() || GetEditorGrid().IsOn())
        return;
    if (std::abs(point.y - m_press.y) < std::abs(point.x - m_press.x))
        point.y = m_press.y;
    else
        point.x = m_press.x;
}

// ----- changes

void GraphBlockEditor::MarkModified(DGrObject* object)
{
    // The editor's own change of one of the block's objects keeps the
    // other objects' drawn rectangles; that object is measured again.
    // (The next paint checks that the block holds the same children.)
    const bool held = m_drawnKnown && m_drawnChanges == GetProjectChangeCount();
    // held was worked out before these calls because they may change the project's change count,
    // after which the kept list would look outdated.
    if (object)
        object->SetModified(1);
    if (m_block)
        m_block->SetModified(1);
    SetDocModified(1);
    auto entry =
        std::find_if(m_drawn.begin(), m_drawn.end(), [object](const DrawnChild& d) { return d.object == object; });
    // A newly added object or a member of a group has no entry of its own in the list, and without
    // an object it is unknown what changed. The whole list is then dropped and measured again at
    // the next paint.
    if (!held || !object || entry == m_drawn.end()) {
        ForgetDrawnRects();
        return;
    }
    entry->stale = true;
    // Taking over the new count keeps the list valid across the change just made; the stale mark
    // makes DrawRect measure this one object before it uses the entry.
    m_drawnChanges = GetProjectChangeCount();
}

void GraphBlockEditor::NotifyObject(DGrObject* object, int hint)
{
    if (!object)
        return;
    if (!FindView(kGraphEditorViewTest, 0) && !FindView(kGraphEditorViewCrossReference, 0))
        return;
    // A group is taken apart, nested groups included, so the views are told about the single
    // objects and not about the group.
    if (auto* group = dynamic_cast<DGrGroup*>(object)) {
        POSITION p;
        for (DGrObject* member = group->GetFirstObject(p); member; member = group->GetNextObject(p))
            NotifyObject(member, hint);
        return;
    }
    UpdateActiveDocViews(nullptr, hint, object);
}

void GraphBlockEditor::InvalidateTerminalRect(const DRect& rect)
{
    if (!m_window)
        return;
    DRect r = rect;
    r.Normalize();
    CRect w = m_context->TerminalToWindowRect(CRect(r.left, r.top, r.right, r.bottom));
    // The margin also covers the handle squares, which reach 6 window pixels beyond an anchor on
    // the object's edge.
    w = CRect(w.left - kGraphEditorInvalidateMargin, w.top - kGraphEditorInvalidateMargin,
              w.right + 1 + kGraphEditorInvalidateMargin, w.bottom + 1 + kGraphEditorInvalidateMargin);
    m_window->InvalidateWindowRect(&w);
}

void GraphBlockEditor::InvalidateAll()
{
    InvalidateTerminalRect(DRect(0, 0, m_visibleWidth - 1, m_visibleHeight - 1));
    if (m_window)
        m_window->InvalidateWindowRect(nullptr);
}

void GraphBlockEditor::InvalidateObject(const DGrObject* object)
{
    if (object)
        InvalidateTerminalRect(GraphEditorDrawRect(object));
}

void GraphBlockEditor::applyDefaults(DGrObject* object, int refit) const
{
    DProject* project = GetProject();
    if (!project || !object)
        return;
    object->SetFgColor(project->m_DefaultObjectFgColor);
    object->SetBgColor(project->m_DefaultObjectBgColor);
    // Applied after the two default colours so that they do not overwrite what the scheme sets.
    if (project->HasColorScheme())
        object->ApplyColorScheme();
    object->SetLineWidth(project->m_LineWidth);
    object->SetPattern(project->m_Pattern);
    if (refit)
        object->SetFont(project->m_Font);
    else
        object->SetFontNoRefit(project->m_Font);
}

// Returns an object that the caller owns until a block takes it. The smart pointer gives it up
// after the cast has succeeded, so an object of a non-graphic kind is destroyed here and the
// result is null.
DGrObject* GraphBlockEditor::createObject(int kind, int refit) const
{
    std::unique_ptr<DBase> made = CreateObjectByTypeId(kind);
    auto* object = dynamic_cast<DGrObject*>(made.get());
    if (!object)
        return nullptr;
    made.release();
    applyDefaults(object, refit);
    return object;
}

// The selection forgets the object first because it holds a plain pointer. An object found in the
// block is left to the block's DeleteAt; one that never got there is deleted directly.
void GraphBlockEditor::removeAndDelete(DGrObject* object)
{
    if (!object)
        return;
    RemoveFromSelection(object);
    if (m_block)
        if (POSITION p = m_block->Find(object)) {
            m_block->DeleteAt(p);
            return;
        }
    delete object;
}

// The common end of a gesture. It also returns to the pointer tool, so a creating tool serves for
// one object and must be chosen again for the next.
void GraphBlockEditor::returnToIdle()
{
    m_state = STATE_IDLE;
    if (m_window)
        m_window->FreeDragImages();
    m_buttonDown = 0;
    m_moved = 0;
    m_work = nullptr;
    m_handlesShown = 1;
    invalidateHandles();
    m_tool = TOOL_POINTER;
}

// ----- the press

void GraphBlockEditor::OnLButtonDown(CPoint windowPoint)
{
    if (!m_block)
        return;
    // While a polyline runs, a press ends the segment before it. endPolylineSegment clears
    // m_buttonDown, so the code below goes on and starts the next segment at the same spot.
    if (m_polylineRunning)
        endPolylineSegment(clamped(toTerminal(windowPoint)));
    if (m_buttonDown)
        return;
    DPoint point = toTerminal(windowPoint);
    int handleKind = 0;
    DGrObject* handleObject = m_tool == TOOL_POINTER ? HitTestHandles(windowPoint, handleKind) : nullptr;
    const int width = displayWidth(), height = displayHeight();
    // The handle of an object at the edge can lie outside the display, so a press on a handle is
    // left where it is.
    if (!handleObject && (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height)) {
        if (m_tool == TOOL_POINTER || m_tool == TOOL_BLOCK_SELECT) {
            // The band may start one pixel outside the display.
            point.x = std::clamp(point.x, -1, width);
            point.y = std::clamp(point.y, -1, height);
        } else {
            point = clamped(point);
        }
    }
    EndTextEntry();
    m_handlesShown = 0;
    invalidateHandles();
    m_buttonDown = 1;
    m_press = m_last = point;
    m_pressRect = DRect(point);
    // Taken at the press because the first move may already add a new object or copies to the
    // block, long before the release.
    PushUndo();

    switch (m_tool) {
    case TOOL_BLOCK_SELECT:
    case TOOL_SYMBOL:
        m_state = STATE_BAND;
        break;
    case TOOL_CREATE:
        // finishPolyline groups whatever is selected, so earlier selections must go before the
        // first segment is drawn.
        if (m_polylineRequested && !m_polylineRunning) {
            ClearSelection();
            m_polylineRunning = 1;
        }
        m_press = m_last = SnapPoint(point);
        m_pressRect = DRect(m_press);
        if (GraphEditorTakesDraggedRect(m_kind))
            break; // the first move or the release decides
        // Kinds with a property sheet are finished inside this call. For a primitive it leaves the
        // button down and the state idle, so that the first move creates the object through
        // startMove.
        createAtPress(m_press);
        return;
    case TOOL_POINTER:
        if (handleObject) {
            // A resize concerns the one object whose handle was hit, even when several are
            // selected.
            m_work = handleObject;
            m_handle = handleKind;
            m_state = STATE_RESIZING;
            if (m_window)
                m_window->PrepareDragImages(STATE_RESIZING);
        }
        break;
    default:
        break;
    }
    TrackDrag(m_press);
    if (m_window)
        m_window->RefreshStyleBar();
}

// Makes an object at a point without a drag. Static text goes over to text entry, a primitive is
// left to the drag, and other kinds open their sheet before they join the block. While the sheet
// is open, m_pending and m_pendingObject let ApplyFromSheet add the object early, which m_applied
// then reports back here.
void GraphBlockEditor::createAtPress(DPoint point)
{
    if (m_kind == kKindGrStaticText) {
        // A throw-away text tells the height of the default font's cells.
        std::unique_ptr<DGrObject> probe(createObject(kKindGrStaticText, 0));
        DFFont font;
        const int cell = probe && probe->GetFont(font) ? int(font.GetCellHeight()) : 0;
        // Moves the text up so that its line fits: with a height of 240 and cells of 16, a press
        // at y = 235 gives 224.
        point.y = std::min(point.y, displayHeight() - cell);
        ClearSelection();
        BeginTextEntry(point, 1);
        // Typing goes on without the button; with the flag cleared, OnLButtonUp ignores the
        // release that follows.
        m_buttonDown = 0;
        return;
    }
    DGrObject* object = createObject(m_kind, 0);
    if (!object || object->IsPrimitive()) {
        // Primitives are made by dragging.
        delete object;
        TrackDrag(m_press);
        if (m_window)
            m_window->RefreshStyleBar();
        return;
    }
    object->SetX(point.x);
    object->SetY(point.y);
    // During the sheet the object has the block as its parent without being its child. The parent
    // is cleared again before AddHead, here and in ApplyFromSheet.
    object->SetParent(m_block);
    object->SetEditor(this);
    m_pending = 1;
    m_applied = 0;
    m_pendingObject = object;
    m_sheetObject = object;
    InvalidateAll();
    const int ok = object->EditProperties(1);
    m_pending = 0;
    m_pendingObject = nullptr;
    // After an Apply the block holds the object, so a sheet that is then cancelled must not delete
    // it.
    bool kept = m_applied != 0;
    if (ok) {
        object->RefitRect();
        object->ComputeSize();
        bool added = m_applied != 0;
        // When Apply has added the object already, it must not go into the block a second time.
        if (!added && CheckBlockMemory(object->GetSize())) {
            object->SetParent(nullptr);
            added = m_block->AddHead(object) != 0;
        }
        if (added) {
            kept = true;
            GraphEditorRewriteCorners(object);
            object->ComputeSize();
            m_block->ComputeSize();
            MarkModified(object);
            updateViews(object);
            ClearSelection();
            AddToSelection(object);
            InvalidateObject(object);
            NotifyObject(object, kGraphEditorHintAdded);
        }
    }
    if (!kept)
        delete object;
    else
        object->SetEditor(nullptr);
    // ApplyFromSheet reads this pointer, so it must not outlive the deleted object.
    if (m_sheetObject == object && !kept)
        m_sheetObject = nullptr;
    returnToIdle();
    if (m_window)
        m_window->RefreshStyleBar();
}

// ----- the move

void GraphBlockEditor::OnMouseMove(CPoint windowPoint)
{
    if (!m_block)
        return;
    DPoint point = toTerminal(windowPoint);
    // At zoom 4 several window positions fall on the same terminal pixel; going from one to
    // another is no move.
    if (point == m_last)
        return;
    // Pointer moves are not clamped here because TrackDrag limits the objects themselves, and a
    // resize clamps its target in finishResize.
    if (m_state != STATE_RESIZING && m_tool != TOOL_POINTER)
        point = clamped(point);
    oneAxis(point);
    // A pointer drag that began over no object becomes a band. The tool is changed along with the
    // state because OnLButtonUp tests both; returnToIdle brings the pointer back.
    if (m_buttonDown && m_tool == TOOL_POINTER && m_state == STATE_IDLE) {
        POSITION p;
        if (!m_block->FindFirstAt(m_press, p, false)) {
            m_tool = TOOL_BLOCK_SELECT;
            m_state = STATE_BAND;
        }
    }
    if (m_state == STATE_BAND && m_buttonDown) {
        EnsureVisible(point.x, point.y);
        if (m_window)
            m_window->UpdateWindowNow();
    }
    if (m_buttonDown && !m_moved && m_state == STATE_IDLE) {
        startMove(point);
        if (!m_buttonDown)
            return; // finished as a release
    }
    // Set even when startMove could begin nothing, so that a failed start is not tried again with
    // every further move.
    if (m_buttonDown)
        m_moved = 1;
    if (m_state != STATE_IDLE && m_state != STATE_TYPING)
        TrackDrag(point);
    m_last = point;
}

DProject* GraphBlockEditor::GetBlockProject() const { return m_context ? m_context->GetProject() : nullptr; }

// The copy goes to the head of the block, which is painted last, so it lies in front. On failure
// copy is null, and an object the block refused has been deleted.
int GraphBlockEditor::duplicate(DGrObject* source, DGrObject*& copy)
{
    copy = nullptr;
    DBase* made = source->CreateSameType();
    copy = dynamic_cast<DGrObject*>(made);
    if (!copy) {
        delete made;
        return 0;
    }
    copy->CopyFrom(source);
    if (!m_block->AddHead(copy)) {
        delete copy;
        copy = nullptr;
        return 0;
    }
    MarkModified(copy);
    return 1;
}

// Decides on the first move what the drag does: the create tool starts a new object, the pointer
// moves the object under the press or the selection, copied first when Ctrl is down. When nothing
// can be started the state stays idle, which the release recognises.
void GraphBlockEditor::startMove(DPoint point)
{
    if (m_tool == TOOL_CREATE) {
        DGrObject* object = createObject(m_kind, 1);
        if (!object)
            return;
        if (m_kind == kKindGrEllipse || m_kind == kKindGrRectangle)
            if (auto* shape = dynamic_cast<DGrShape*>(object))
                shape->m_Filled.SetValue(m_filled);
        if (m_kind == kKindGrRectangle)
            if (auto* rectangle = dynamic_cast<DGrRectangle*>(object))
                rectangle->m_Frame.SetValue(m_frameStyle);
        // The object starts with both corners on the press point; finishCreate gives it its real
        // extent.
        object->SetCorners(m_press, m_press);
        object->ComputeSize();
        // From here on the block holds the unfinished object, so finishCreate must take it out
        // again if it is not wanted.
        if (!m_block->AddHead(object)) {
            delete object;
            return;
        }
        MarkModified(object);
        updateViews(object);
        m_work = object;
        m_state = STATE_CREATING;
        if (m_window)
            m_window->PrepareDragImages(STATE_CREATING);
        return;
    }
    if (m_tool != TOOL_POINTER)
        return;
    const int ctrl = isCtrl();
    // An object that was not selected is dragged alone through m_work. The selection stays as it
    // is until finishMove.
    if (!hasSelectedAt(m_press)) {
        POSITION p;
        DGrObject* object = m_block->FindFirstAt(m_press, p, true);
        if (!object)
            return;
        if (ctrl) {
            DGrObject* copy = nullptr;
            if (!CheckBlockMemory(object->GetSize()) || !duplicate(object, copy))
                return;
            object = copy;
        }
        m_work = object;
    } else if (ctrl) {
        // The sizes are added up before the first copy, so a shortage of memory is noticed while
        // nothing has been copied yet.
        long total = 0;
        for (POSITION p = m_selection.GetHeadPosition(); p;)
            total += static_cast<DGrObject*>(m_selection.GetNext(p))->GetSize();
        if (!CheckBlockMemory(total)) {
            // Converted back to window pixels because OnLButtonUp expects a window point. It
            // clears m_buttonDown, by which OnMouseMove sees that the gesture is over.
            OnLButtonUp(CPoint(m_context->TerminalToWindowX(point.x), m_context->TerminalToWindowY(point.y)));
            return;
        }
        // Collected apart because adding the copies to the selection right away would lengthen the
        // very list being walked.
        std::vector<DGrObject*> copies;
        for (POSITION p = m_selection.GetHeadPosition(); p;) {
            DGrObject* copy = nullptr;
            if (duplicate(static_cast<DGrObject*>(m_selection.GetNext(p)), copy))
                copies.push_back(copy);
        }
        m_selection.RemoveAll();
        m_current = nullptr;
        for (DGrObject* copy : copies)
            AddToSelection(copy);
    }
    m_state = STATE_MOVING;
    if (m_window)
        m_window->PrepareDragImages(STATE_MOVING);
}

// ----- the release

void GraphBlockEditor::OnLButtonUp(CPoint windowPoint)
{
    // A polyline goes on while the button is up; its segments end with the next press or with the
    // double click.
    if (m_polylineRunning || !m_buttonDown || !m_block)
        return;
    DPoint point = toTerminal(windowPoint);
    if (m_tool == TOOL_SYMBOL || m_tool == TOOL_CREATE)
        point = clamped(point);
    oneAxis(point);
    if (m_state == STATE_BAND) {
        CRect band;
        if (m_window && GetBandRect(band))
            m_window->InvalidateWindowRect(&band);
    } else if (m_state == STATE_MOVING || m_state == STATE_RESIZING || m_state == STATE_CREATING) {
        point = TrackDrag(point);
    }

    // The order of these branches matters. A resize is finished even when the pointer did not
    // move. Otherwise a release on the press point is a click, also for a band of no size or a
    // move brought back to its start, unless an object is being created.
    if (m_state == STATE_RESIZING) {
        finishResize(point);
    } else if (m_tool == TOOL_CREATE && m_state == STATE_IDLE && GraphEditorTakesDraggedRect(m_kind)) {
        // Still idle means that no move has created an object, so this was a plain click.
        createAtPress(m_press);
    } else if (m_state != STATE_CREATING && point == m_press) {
        ClickSelect(point, isShift());
        if (m_state == STATE_MOVING)
            InvalidateAll();
    } else if (m_state == STATE_CREATING) {
        finishCreate(point);
    } else if (m_tool == TOOL_SYMBOL && m_state == STATE_BAND) {
        DRect band(m_press, point);
        band.Normalize();
        // Released before the name is asked for, because the question needs the mouse.
        if (m_window)
            m_window->ReleaseMouseCapture();
        CreateSymbolFromArea(band);
        // The name question painted over a block still in its band state.
        InvalidateAll();
    } else if (m_tool == TOOL_BLOCK_SELECT && m_state == STATE_BAND) {
        DRect band(m_press, point);
        band.Normalize();
        ClearSelection();
        SelectInRect(band);
    } else if (m_state == STATE_MOVING) {
        finishMove(point);
    } else {
        // The gesture started nothing, so the undo step of the press would stand for no change.
        DropLastUndo();
    }
    if (m_window)
        m_window->ReleaseMouseCapture();
    returnToIdle();
    if (m_window)
        m_window->RefreshStyleBar();
}

void GraphBlockEditor::finishResize(DPoint point)
{
    DGrObject* object = m_work;
    if (!object)
        return;
    DPoint target = point;
    int kind = 0;
    DPoint anchor;
    // The handle's own anchor is moved by the dragged distance, so a press beside its centre
    // causes no jump. With the anchor at 40, a press at 42, a release at 52 and a step of 8, the
    // moved anchor is 50 and snaps to 48, or to 47 for the kinds that stop before the line.
    for (int i = 0; object->GetHandle(i, kind, anchor); ++i)
        if (kind == m_handle) {
            const DPoint moved(anchor.x + point.x - m_press.x, anchor.y + point.y - m_press.y);
            target = clamped(DPoint(SnapX(moved.x), SnapY(moved.y)));
            break;
        }
    if (!object->IsEditable())
        return;
    // Taken before the change; without it the object's old picture would stay on the screen where
    // the new one does not cover it.
    const DRect before = GraphEditorDrawRect(object);
    object->MoveHandle(m_handle, target);
    object->ComputeSize();
    m_block->ComputeSize();
    MarkModified(object);
    updateViews(object);
    NotifyObject(object, kGraphEditorHintChanged);
    InvalidateTerminalRect(before);
    InvalidateObject(object);
}

// The object has been in the block since startMove, so success just confirms it, while a cancelled
// sheet or a lack of memory removes and deletes it.
void GraphBlockEditor::finishCreate(DPoint point)
{
    DGrObject* object = m_work;
    if (!object)
        return;
    if (GetEditorGrid().IsOn())
        point = SnapPoint(point);
    object->SetCorners(m_press, point);
    object->SetEditor(this);
    // The object is in the block already, so an Apply from its sheet must skip the step that adds
    // a pending one.
    m_pending = 0;
    InvalidateAll();
    int ok = 1;
    if (!object->IsPrimitive()) {
        ok = object->EditProperties(1);
        // The sheet of a new object gives it its kind's default size; a
        // dragged one keeps the rectangle it was dragged to.
        if (ok)
            object->SetCorners(m_press, point);
    }
    object->SetEditor(nullptr);
    object->ComputeSize();
    // Asked after the sheet, because what was entered there can change the object's size.
    if (ok && CheckBlockMemory(object->GetSize())) {
        GraphEditorRewriteCorners(object);
        MarkModified(object);
        updateViews(object);
        ClearSelection();
        AddToSelection(object);
        InvalidateObject(object);
        NotifyObject(object, kGraphEditorHintAdded);
    } else {
        InvalidateObject(object);
        removeAndDelete(object);
    }
    m_work = nullptr;
}

void GraphBlockEditor::finishMove(DPoint point)
{
    // The point has been through TrackDrag, so this one offset already respects the display's
    // edges and the grid and fits all moving objects alike.
    const DPoint offset(point.x - m_press.x, point.y - m_press.y);
    std::vector<DGrObject*> moving = GetMovingObjects();
    for (auto it = moving.rbegin(); it != moving.rend(); ++it) {
        DGrObject* object = *it;
        const DRect before = GraphEditorDrawRect(object);
        // An object that is not editable keeps its corners, though its area is still repainted and
        // the views still hear of it.
        if (object->IsEditable()) {
            DPoint a, b;
            object->GetCorners(a, b);
            a += offset;
            b += offset;
            object->SetCorners(a, b);
            object->ComputeSize();
            MarkModified(object);
        }
        updateViews(object);
        InvalidateTerminalRect(before);
        InvalidateObject(object);
        NotifyObject(object, kGraphEditorHintChanged);
    }
    m_block->ComputeSize();
    // m_work is set when the dragged object was not selected before. It then replaces the
    // selection, or joins it when Shift is down.
    if (DGrObject* work = m_work) {
        if (!isShift()) {
            m_selection.RemoveAll();
            m_current = nullptr;
        }
        AddToSelection(work);
    }
}

// ----- poly-lines

void GraphBlockEditor::endPolylineSegment(DPoint point)
{
    // A finished segment joins the selection, which is how Group later finds the parts of the
    // polyline. A press that was not followed by a move has no m_work, and then just the gesture
    // is reset.
    if (m_work && m_state == STATE_CREATING) {
        point = SnapPoint(point);
        m_work->SetCorners(m_press, point);
        m_work->ComputeSize();
        MarkModified(m_work);
        AddToSelection(m_work);
        InvalidateObject(m_work);
        updateViews(m_work);
    }
    if (m_window)
        m_window->FreeDragImages();
    m_state = STATE_IDLE;
    m_work = nullptr;
    m_buttonDown = 0;
    m_moved = 0;
}

void GraphBlockEditor::finishPolyline(DPoint point)
{
    m_polylineRequested = 0;
    m_polylineRunning = 0;
    endPolylineSegment(point);
    if (m_window)
        m_window->ReleaseMouseCapture();
    if (DGrObject* group = Group()) {
        // The segments have already left the block for the group, so removing a group that does
        // not fit takes the whole polyline out of the block.
        if (!CheckBlockMemory(group->GetSize())) {
            InvalidateObject(group);
            removeAndDelete(group);
        }
    }
    m_kind = 0;
    m_tool = TOOL_POINTER;
    m_handlesShown = 1;
    invalidateHandles();
    if (m_window)
        m_window->RefreshStyleBar();
}

// Replaces the selected objects by one group at the head of the block and selects it. Null means
// that nothing was selected, that a group is nested too deeply, or that the block refused the new
// group; the objects then stay where they are.
DGrObject* GraphBlockEditor::Group()
{
    DRect u;
    if (!m_block || !GetSelectionBounds(u))
        return nullptr;
    // A file may hold no deeper nesting than the editor forms.
    for (POSITION p = m_selection.GetHeadPosition(); p;) {
        auto* nested = dynamic_cast<DGrGroup*>(static_cast<DGrObject*>(m_selection.GetNext(p)));
        if (nested && nested->GetNestingDepth() >= DGrGroup::kMaxNesting) {
            CString text;
            text.Format(LoadResString(IDS_GROUPS_NESTED_TOO_DEEP).c_str(), DGrGroup::kMaxNesting);
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return nullptr;
        }
    }
    invalidateHandles();
    auto* group = new DGrGroup(u.left, u.top, u.Width(), u.Height());
    PushUndo();
    if (!m_block->AddHead(group)) {
        delete group;
        return nullptr;
    }
    POSITION p;
    for (DBase* child = m_block->GetLast(p); child;) {
        auto* object = dynamic_cast<DGrObject*>(child);
        POSITION here = p;
        // The step to the next child comes before the removal below, which takes away the position
        // the walk would continue from.
        child = m_block->GetPrev(p);
        if (!object || object == group || !IsSelected(object))
            continue;
        group->AddMember(object);
        RemoveFromSelection(object);
        // here is the position from before the walk moved on; when it is null, the object is
        // searched for. The object joins the group before it leaves the block, so it has a holder
        // throughout.
        m_block->RemoveAt(here ? here : m_block->Find(object));
        NotifyObject(object, kGraphEditorHintChanged);
    }
    MarkModified(group);
    updateViews(group);
    m_selection.RemoveAll();
    AddToSelection(group);
    m_block->AddSize(group->GetSize());
    invalidateHandles();
    return group;
}

// ----- double click and Enter

void GraphBlockEditor::recomputeGroup(DGrGroup* group)
{
    // The group forgets its members, takes the union of their places as
    // its own rectangle and takes them again at their present corners.
    std::vector<DGrObject*> members;
    POSITION p;
    for (DGrObject* m = group->GetFirstObject(p); m; m = group->GetNextObject(p))
        members.push_back(m);
    if (members.empty())
        return;
    const DRect bounds = group->GetMembersRect();
    // The members are taken in again below, so they must survive this call; the list above keeps
    // track of them meanwhile. The bounds were measured before, while the group still had its
    // members.
    group->RemoveAll(0);
    group->SetRect(bounds);
    for (DGrObject* m : members)
        group->AddMember(m);
    group->RememberRect();
}

// A single hit is returned without asking. With several, the window lets the user choose, and null
// means that the choice was cancelled or that there is no window.
DGrObject* GraphBlockEditor::chooseObjectAt(DPoint point)
{
    std::vector<DBase*> all;
    m_block->CollectChildren(all);
    std::vector<DGrObject*> hit;
    for (DBase* child : all)
        if (auto* object = dynamic_cast<DGrObject*>(child); object && object->HitTest(point))
            hit.push_back(object);
    if (hit.empty())
        return nullptr;
    if (hit.size() == 1)
        return hit.front();
    return m_window ? m_window->ChooseObject(hit) : nullptr;
}

void GraphBlockEditor::editObject(DGrObject* object, DPoint point, int atPoint)
{
    PushUndo();
    m_handlesShown = 0;
    invalidateHandles();
    // While the sheet is open the button counts as pressed, so OnLButtonDown starts no new
    // gesture.
    m_buttonDown = 1;
    object->SetEditor(this);
    m_sheetObject = object;
    InvalidateAll();
    const DRect before = GraphEditorDrawRect(object);
    int ok = 0;
    if (object->IsEditable())
        ok = atPoint ? object->OpenProperties(point) : object->EditProperties(0);
    object->SetEditor(nullptr);
    if (ok) {
        // Done before the repaint because an edited member can change the rectangle of its group.
        RecomputeGroup(object);
        GraphEditorRewriteCorners(object);
        MarkModified(object);
        updateViews(object);
        InvalidateTerminalRect(before);
        InvalidateObject(object);
        NotifyObject(object, kGraphEditorHintChanged);
        // A member of a group is not selected after its edit: it shows no handles, and the
        // selection deals with whole groups.
        if (!object->GetGroup()) {
            m_selection.RemoveAll();
            m_current = nullptr;
            AddToSelection(object);
        }
    } else {
        // Nothing has changed since the newest undo step, which is the one pushed above or, after
        // an Apply, the one that ApplyFromSheet pushed. Dropping it leaves the steps of applied
        // changes in place.
        DropLastUndo();
    }
    m_buttonDown = 0;
    m_handlesShown = 1;
    invalidateHandles();
}

void GraphBlockEditor::OnLButtonDblClk(CPoint windowPoint)
{
    if (!m_block)
        return;
    const DPoint point = toTerminal(windowPoint);
    // The double click is the end of a polyline, so it is tested before any object under the
    // pointer is opened.
    if (m_polylineRunning) {
        finishPolyline(clamped(point));
        return;
    }
    if (m_state == STATE_TYPING) {
        EndTextEntry();
        m_tool = TOOL_POINTER;
    }
    if (DGrObject* object = chooseObjectAt(point))
        editObject(object, point, 1);
}

void GraphBlockEditor::EditFirstSelected()
{
    if (!m_block)
        return;
    // Enter brings no point of its own, so the last pointer position ends the polyline.
    if (m_polylineRunning) {
        finishPolyline(clamped(m_last));
        return;
    }
    if (m_state == STATE_TYPING) {
        EndTextEntry();
        m_tool = TOOL_POINTER;
        return;
    }
    if (DGrObject* object = GetFirstSelected()) {
        DRect r;
        object->GetRect(r);
        editObject(object, r.TopLeft(), 0);
    }
}

// ----- delete

void GraphBlockEditor::DeleteSelection()
{
    if (!m_block)
        return;
    if (m_state == STATE_TYPING) {
        deleteTypedChar();
        return;
    }
    if (m_selection.IsEmpty())
        return;
    PushUndo();
    invalidateHandles();
    // The head leaves the selection before CanDelete is asked, so the loop ends even when an
    // object refuses. Such an object stays in the block, no longer selected. The views are told
    // first, while the object still exists.
    while (!m_selection.IsEmpty()) {
        auto* object = static_cast<DGrObject*>(m_selection.GetHead());
        NotifyObject(object, kGraphEditorHintDeleting);
        RemoveFromSelection(object);
        if (object->CanDelete()) {
            if (POSITION p = m_block->Find(object)) {
                // Measured before DeleteAt, since the object cannot be asked afterwards. For the
                // same reason updateViews gets null.
                const DRect area = GraphEditorDrawRect(object);
                m_block->DeleteAt(p);
                m_block->SetModified(1);
                SetDocModified(1);
                updateViews(nullptr);
                InvalidateTerminalRect(area);
            }
        }
    }
    if (m_window)
        m_window->RefreshStyleBar();
}

// ----- property sheet Apply

int GraphBlockEditor::ApplyFromSheet(const DRect& rect, DGrObject* object)
{
    if (!m_block)
        return 0;
    // The first Apply for a new object puts it into the block, as OK would. Clearing m_pending
    // keeps a second Apply from adding it again, and m_applied tells createAtPress that the block
    // has it.
    if (m_pending && m_pendingObject) {
        DGrObject* added = m_pendingObject;
        m_pending = 0;
        added->ComputeSize();
        added->SetParent(nullptr);
        if (!CheckBlockMemory(added->GetSize()) || !m_block->AddHead(added)) {
            // Gives the object back the parent it had, since the sheet stays open on it.
            added->SetParent(m_block);
            return 0;
        }
        GraphEditorRewriteCorners(added);
        added->ComputeSize();
        m_block->ComputeSize();
        m_applied = 1;
    }
    // Normally one round. When the applied object differs from the one the sheet was opened for,
    // both are refreshed; when either is null, just the other.
    for (DGrObject* each : {object, m_sheetObject}) {
        if (!each)
            continue;
        // A member moved by the sheet takes its group along, as OK does.
        RecomputeGroup(each);
        GraphEditorRewriteCorners(each);
        InvalidateTerminalRect(rect);
        MarkModified(each);
        updateViews(each);
        InvalidateObject(each);
        if (each == object && m_sheetObject && m_sheetObject != object)
            continue;
        break;
    }
    NotifyObject(m_sheetObject ? m_sheetObject : object, kGraphEditorHintChanged);
    // Pushed after the change, so that whatever the still open sheet does next has an undo step of
    // its own.
    PushUndo();
    InvalidateAll();
    return 1;
}

int GraphBlockEditor::ApplyFromSheetHook(GraphBlockEditor* editor, DGrObject* object, const DRect& savedRect)
{
    return editor ? editor->ApplyFromSheet(savedRect, object) : 0;
}

// ----- the repaint of a terminal rectangle

namespace {

// The rectangle an object draws, widened by the square around its
// position point (a fill is drawn where that square meets the area): an
// object whose kept rectangle misses an area draws nothing inside it.
DRect keptDrawRect(const DGrObject* object)
{
    DRect r;
    object->GetDrawRect(r);
    r.Normalize();
    // An object at (10, 10) that draws just that one point gets (7, 7, 13, 13): two pixels for the
    // square and one for the strict test.
    const int x = object->GetX(), y = object->GetY();
    // One pixel more all round: the area's test is strict, and an object
    // whose edge row is the area's own still draws into it.
    return DRect(std::min(r.left, x - 2) - 1, std::min(r.top, y - 2) - 1, std::max(r.right, x + 2) + 1,
                 std::max(r.bottom, y + 2) + 1);
}

} // namespace

bool GraphBlockEditor::drawnRectsHold() const
{
    if (!m_drawnKnown || !m_block || m_drawnChanges != GetProjectChangeCount())
        return false;
    // The block still holds the same children in the same order.
    auto d = m_drawn.begin();
    POSITION p;
    // Walks list and block side by side. A child too many or a different one ends the walk with
    // false, and entries left over at the end mean that children are gone. The kept pointers are
    // compared and not followed, because their objects may no longer exist.
    for (DBase* child = m_block->GetLast(p); child; child = m_block->GetPrev(p), ++d)
        if (d == m_drawn.end() || d->child != child)
            return false;
    return d == m_drawn.end();
}

void GraphBlockEditor::keepDrawnRects()
{
    if (drawnRectsHold())
        return;
    m_drawn.clear();
    POSITION p;
    for (DBase* child = m_block->GetLast(p); child; child = m_block->GetPrev(p)) {
        DrawnChild d;
        d.child = child;
        // Children that are not graphic objects get an entry too, with a null object, because
        // drawnRectsHold compares the complete sequence.
        d.object = dynamic_cast<DGrObject*>(child);
        if (d.object)
            d.rect = keptDrawRect(d.object);
        m_drawn.push_back(d);
    }
    m_drawnKnown = true;
    m_drawnChanges = GetProjectChangeCount();
}

void GraphBlockEditor::DrawRect(const CRect& rect, int selectionOnly)
{
    if (!m_block)
        return;
    // The context's screen is put in place just when no colour screen is set, and taken away at
    // the end. A paint inside another one leaves the outer one's screen alone.
    const bool restore = ScrGetColorScreen() == nullptr && m_context->GetScreen();
    if (restore)
        ScrSetColorScreen(m_context->GetScreen());
    std::vector<DGrObject*> leftOut;
    // The range test depends on the order of the state constants. During these gestures the
    // objects from GetMovingObjects are left out of the picture.
    if (m_state >= STATE_MOVING && m_state <= STATE_BAND)
        leftOut = GetMovingObjects();
    auto skipped = [&](const DGrObject* o) { return std::find(leftOut.begin(), leftOut.end(), o) != leftOut.end(); };

    // The objects to draw, back to front.
    auto collect = [&](DBlock* block, std::vector<DGrObject*>& out) {
        // Restricts the edited block to its selected objects, whatever rect says. The preload
        // block is not affected.
        if (selectionOnly && block == m_block) {
            POSITION p;
            for (DBase* child = block->GetLast(p); child; child = block->GetPrev(p)) {
                auto* o = dynamic_cast<DGrObject*>(child);
                if (o && !o->GetGroup() && IsSelected(o))
                    out.push_back(o);
            }
            return;
        }
        if (block == m_block) {
            // A paint of the whole display measures every object again.
            if (rect.left <= 0 && rect.top <= 0 && rect.right >= displayWidth() - 1 &&
                rect.bottom >= displayHeight() - 1)
                ForgetDrawnRects();
            // Returns at once while the list still holds, so a small repaint does not measure the
            // whole block.
            keepDrawnRects();
            const DRect area(rect.left, rect.top, rect.right, rect.bottom);
            for (DrawnChild& d : m_drawn) {
                if (!d.object)
                    continue;
                // MarkModified leaves the measuring to this point, so several changes between two
                // paints cost one measurement.
                if (d.stale) {
                    d.rect = keptDrawRect(d.object);
                    d.stale = false;
                }
                // An object drawn that leaves the area untouched changes
                // none of its pixels.
                DRect near = d.rect;
                if (near.Intersect(area))
                    out.push_back(d.object);
            }
            return;
        }
        CScreenContext::CollectBackToFront(block, rect, out);
    };
    std::vector<DGrObject*> preloadObjects, ownObjects;
    // The kept rectangles belong to the edited block, so the preload block's objects are searched
    // for anew at each paint.
    if (DBlock* preload = CScreenContext::FindPreloadBlock(m_block, GetBlockContainer(),
                                                           !m_window || m_window->ShowsBackgroundBlock()))
        collect(preload, preloadObjects);
    collect(m_block, ownObjects);
    // Taken out after the collecting, so the kept list stays complete and needs no rebuilding when
    // the drag ends.
    for (auto* list : {&preloadObjects, &ownObjects})
        list->erase(std::remove_if(list->begin(), list->end(), skipped), list->end());
    CScreenContext::DrawLayered(preloadObjects, ownObjects);
    if (restore)
        ScrSetColorScreen(nullptr);
}
