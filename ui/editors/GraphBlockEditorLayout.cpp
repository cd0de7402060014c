// The layout commands of the graphic editing engine (alignment, same size,
// even spacing, tiling, front and back order, ungrouping) and the style of
// the selection with the project's defaults for new objects.
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrObject.h"
#include "ui/editors/GraphBlockEditor.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Sent through NotifyObject when an object has been placed and when a member leaves its group.
constexpr int kGraphLayoutHintChanged = 19;

// The object's rectangle with its corners in order.
DRect GraphLayoutRect(const DGrObject* object)
{
    DRect r;
    object->GetRect(r);
    r.Normalize();
    return r;
}

// This rectangle serves repainting, while edges to align are measured with GraphLayoutRect. The
// two come from different calls, so one can't stand in for the other.
DRect GraphLayoutDrawRect(const DGrObject* object)
{
    DRect r;
    object->GetDrawRect(r);
    r.Normalize();
    return r;
}

// Grows area to the smallest rectangle holding both. While any is 0 the content of area doesn't
// count: the first rectangle replaces it, so a default rectangle can't stretch the result.
void GraphLayoutInclude(DRect& area, int& any, const DRect& r)
{
    if (!any) {
        area = r;
        any = 1;
        return;
    }
    area = DRect(std::min(area.left, r.left), std::min(area.top, r.top), std::max(area.right, r.right),
                 std::max(area.bottom, r.bottom));
}

// A corner's coordinate moved with the edge it lies on, so that a line
// keeps its direction; with both corners on one coordinate the second
// follows the high edge.
int GraphLayoutMapAxis(int value, const int oldEdges[2], const int newEdges[2], bool second)
{
    // With old edges 10 and 20 and new edges 10 and 30, a corner at 20 goes to 30 and one at 10
    // stays. With both old edges at 10 and new edges 10 and 14, the first corner stays at 10 and
    // the second goes to 14, so a flat line can still be given an extent.
    if (value == oldEdges[1] && (value != oldEdges[0] || second))
        return value + newEdges[1] - oldEdges[1];
    return value + newEdges[0] - oldEdges[0];
}

// The sign is dropped so that the result is a length that can be added up or given to another
// object.
int GraphLayoutWidth(const DGrObject* object) { return std::abs(object->GetWidth()); }

int GraphLayoutHeight(const DGrObject* object) { return std::abs(object->GetHeight()); }

// A rectangle moved by dx, dy.
DRect GraphLayoutMoved(const DRect& r, int dx, int dy)
{
    return DRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

// The same width as the reference from the left edge, moved left so that
// it ends on the display's last column at the latest.
DRect GraphLayoutSameWidth(DRect r, int width, int displayWidth)
{
    // Edges are inclusive, hence the minus one: a width of 10 from column 5 ends at column 14.
    r.right = r.left + width - 1;
    if (r.right >= displayWidth) {
        // Both edges shift by the same amount, which keeps the width. On a display 100 wide, left
        // 95 and width 10 give right 104; the overshoot of 5 makes it 90 to 99.
        r.left -= r.right - (displayWidth - 1);
        r.right = displayWidth - 1;
    }
    return r;
}

// The same on the other axis: the top edge is kept unless the bottom would pass the last row, in
// which case the rectangle moves up.
DRect GraphLayoutSameHeight(DRect r, int height, int displayHeight)
{
    r.bottom = r.top + height - 1;
    if (r.bottom >= displayHeight) {
        r.top -= r.bottom - (displayHeight - 1);
        r.bottom = displayHeight - 1;
    }
    return r;
}

// Replaces a group by its members, at whatever depth, in the group's own order. The group itself
// is not put in the list, and an empty one adds nothing.
void GraphLayoutCollect(DGrObject* object, std::vector<DGrObject*>& out)
{
    auto* group = dynamic_cast<DGrGroup*>(object);
    if (!group || !object->IsGroup()) {
        out.push_back(object);
        return;
    }
    POSITION p;
    for (DGrObject* member = group->GetFirstObject(p); member; member = group->GetNextObject(p))
        GraphLayoutCollect(member, out);
}

} // namespace

// ----- the common frame

void GraphBlockEditor::placeObject(DGrObject* object, const DRect& to, DRect& area, int& anyArea)
{
    // Read before the corners change, since the place the object leaves has to be repainted too.
    const DRect before = GraphLayoutDrawRect(object);
    // An object that can't be edited keeps its place and isn't marked modified, but its views and
    // its area are still refreshed.
    if (object->IsEditable()) {
        const DRect from = GraphLayoutRect(object);
        const int oldX[2] = {from.left, from.right}, newX[2] = {to.left, to.right};
        const int oldY[2] = {from.top, from.bottom}, newY[2] = {to.top, to.bottom};
        DPoint a, b;
        object->GetCorners(a, b);
        // Each corner is mapped on its own instead of setting a rectangle. A line from (10,20) to
        // (30,5) moved right by 5 becomes (15,20) to (35,5) and still rises; a normalized
        // rectangle would lose which end was which.
        object->SetCorners(
            DPoint(GraphLayoutMapAxis(a.x, oldX, newX, false), GraphLayoutMapAxis(a.y, oldY, newY, false)),
            DPoint(GraphLayoutMapAxis(b.x, oldX, newX, true), GraphLayoutMapAxis(b.y, oldY, newY, true)));
        MarkModified(object);
    }
    updateViews(object);
    NotifyObject(object, kGraphLayoutHintChanged);
    GraphLayoutInclude(area, anyArea, before);
    GraphLayoutInclude(area, anyArea, GraphLayoutDrawRect(object));
}

// The shared pass of the align, same size and tile commands. The object at the selection's tail is
// the reference and stays put; rule receives the ordered rectangle of each other object and
// returns where it should go. With fewer than two objects nothing happens, and no undo step is
// made.
template <class Rule>
void GraphBlockEditor::placeOthers(Rule rule)
{
    if (!m_block || m_selection.GetCount() < 2)
        return;
    PushUndo();
    POSITION p = m_selection.GetTailPosition();
    // GetPrev also steps p past the tail, so the loop below starts with the object before the
    // reference. The rectangle is a copy and stays fixed for the whole pass.
    const DRect reference = GraphLayoutRect(static_cast<DGrObject*>(m_selection.GetPrev(p)));
    DRect area;
    int any = 0;
    while (p) {
        auto* object = static_cast<DGrObject*>(m_selection.GetPrev(p));
        placeObject(object, rule(GraphLayoutRect(object), reference, object), area, any);
    }
    if (any)
        InvalidateTerminalRect(area);
}

void GraphBlockEditor::AlignLeft()
{
    placeOthers([](const DRect& r, const DRect& ref, DGrObject*) { return GraphLayoutMoved(r, ref.left - r.left, 0); });
}

void GraphBlockEditor::AlignRight()
{
    placeOthers(
        [](const DRect& r, const DRect& ref, DGrObject*) { return GraphLayoutMoved(r, ref.right - r.right, 0); });
}

void GraphBlockEditor::AlignTop()
{
    placeOthers([](const DRect& r, const DRect& ref, DGrObject*) { return GraphLayoutMoved(r, 0, ref.top - r.top); });
}

void GraphBlockEditor::AlignBottom()
{
    placeOthers(
        [](const DRect& r, const DRect& ref, DGrObject*) { return GraphLayoutMoved(r, 0, ref.bottom - r.bottom); });
}

// Moves objects up or down until their middles share a row. Halves are rounded separately: a
// reference from 10 to 20 has its middle at 15, an object from 0 to 5 at 2, so it moves by 13 to
// 13 to 18, whose middle is again 15.
void GraphBlockEditor::AlignVerticalCenter()
{
    placeOthers([](const DRect& r, const DRect& ref, DGrObject*) {
        return GraphLayoutMoved(r, 0, (ref.top + ref.bottom) / 2 - (r.top + r.bottom) / 2);
    });
}

// The sideways counterpart: objects move left or right until their middles share a column.
void GraphBlockEditor::AlignHorizontalCenter()
{
    placeOthers([](const DRect& r, const DRect& ref, DGrObject*) {
        return GraphLayoutMoved(r, (ref.left + ref.right) / 2 - (r.left + r.right) / 2, 0);
    });
}

void GraphBlockEditor::MakeSameWidth()
{
    // Checked here as well as in placeOthers because the tail is read before that call, and an
    // empty list has none.
    if (m_selection.IsEmpty())
        return;
    const int width = GraphLayoutWidth(static_cast<DGrObject*>(m_selection.GetTail()));
    const int display = displayWidth();
    placeOthers([&](const DRect& r, const DRect&, DGrObject*) { return GraphLayoutSameWidth(r, width, display); });
}

void GraphBlockEditor::MakeSameHeight()
{
    if (m_selection.IsEmpty())
        return;
    const int height = GraphLayoutHeight(static_cast<DGrObject*>(m_selection.GetTail()));
    const int display = displayHeight();
    placeOthers([&](const DRect& r, const DRect&, DGrObject*) { return GraphLayoutSameHeight(r, height, display); });
}

void GraphBlockEditor::MakeSameSize()
{
    if (m_selection.IsEmpty())
        return;
    const auto* reference = static_cast<DGrObject*>(m_selection.GetTail());
    const int width = GraphLayoutWidth(reference), height = GraphLayoutHeight(reference);
    const int displayW = displayWidth(), displayH = displayHeight();
    placeOthers([&](const DRect& r, const DRect&, DGrObject*) {
        // The width step touches the horizontal edges alone and the height step the vertical ones,
        // so each keeps its own display limit and their order doesn't matter.
        return GraphLayoutSameHeight(GraphLayoutSameWidth(r, width, displayW), height, displayH);
    });
}

// The added one puts the top edge on the row after the reference's last: a reference from 10 to 19
// gives a top of 20.
void GraphBlockEditor::TileVertical()
{
    placeOthers(
        [](const DRect& r, const DRect& ref, DGrObject*) { return GraphLayoutMoved(r, 0, ref.bottom + 1 - r.top); });
}

void GraphBlockEditor::TileHorizontal()
{
    placeOthers(
        [](const DRect& r, const DRect& ref, DGrObject*) { return GraphLayoutMoved(r, ref.right + 1 - r.left, 0); });
}

// ----- even spacing

void GraphBlockEditor::SpaceEvenlyVertical() { spaceEvenly(1); }

void GraphBlockEditor::SpaceEvenlyHorizontal() { spaceEvenly(0); }

// Keeps the top object in place and sets the others at equal gaps after it, with position and
// extent taken on the axis chosen by vertical. At least three objects are needed, as two have
// nothing between them to spread. The same names serve the horizontal case, where top means
// leftmost.
void GraphBlockEditor::spaceEvenly(int vertical)
{
    const int count = m_selection.GetCount();
    if (!m_block || count <= 2)
        return;
    PushUndo();
    auto pos = [vertical](const DGrObject* o) { return vertical ? o->GetY() : o->GetX(); };
    auto extent = [vertical](const DGrObject* o) { return vertical ? GraphLayoutHeight(o) : GraphLayoutWidth(o); };
    std::vector<DGrObject*> selected;
    for (POSITION p = m_selection.GetHeadPosition(); p;)
        selected.push_back(static_cast<DGrObject*>(m_selection.GetNext(p)));

    // The top object: the smallest position, the first on ties.
    DGrObject* top = selected.front();
    for (DGrObject* o : selected)
        if (pos(o) < pos(top))
            top = o;
    // The bottom object: the lowest other than the top one, the first on
    // ties.
    DGrObject* bottom = selected.front();
    // If the front object is also the top one, the next object replaces it whatever its position.
    // That way top and bottom differ even when all positions are equal.
    for (size_t i = 1; i < selected.size(); ++i)
        if (bottom == top || (pos(selected[i]) > pos(bottom) && selected[i] != top))
            bottom = selected[i];
    // The middle objects by position (equal ones in selection order), then
    // the bottom one.
    std::vector<DGrObject*> ordered;
    long long extents = extent(top);
    for (DGrObject* o : selected) {
        if (o == top || o == bottom)
            continue;
        // Inserting before the first object with a greater position keeps the list sorted and puts
        // equal ones after those already there.
        auto at = std::find_if(ordered.begin(), ordered.end(), [&](DGrObject* e) { return pos(e) > pos(o); });
        ordered.insert(at, o);
        extents += extent(o);
    }
    ordered.push_back(bottom);
    // The bottom object's own extent is left out because its position is its near edge. Positions
    // 0, 30 and 100 with extents 10, 20 and 10 give (100 - 0 - 30) / 2 = 35. The fraction is cut
    // off, and the gap is negative when the objects need more room than there is.
    const int gap = int(double(pos(bottom) - pos(top) - extents) / double(count - 1));

    DRect area;
    int any = 0;
    long long placed = 0;
    int k = 1;
    for (DGrObject* o : ordered) {
        // In that example the middle object goes to 0 + 10 + 35 = 45 and the bottom one to 0 + 10
        // + 70 + 20 = 100, where it was. When the gap was cut, the bottom object shifts by the few
        // pixels lost.
        const int target = int(pos(top) + extent(top) + static_cast<long long>(k) * gap + placed);
        const int delta = target - pos(o);
        const DRect r = GraphLayoutRect(o);
        placeObject(o, vertical ? GraphLayoutMoved(r, 0, delta) : GraphLayoutMoved(r, delta, 0), area, any);
        placed += extent(o);
        ++k;
    }
    if (any)
        InvalidateTerminalRect(area);
}

// ----- front and back

void GraphBlockEditor::MoveToFront() { moveInOrder(1); }

void GraphBlockEditor::MoveToBack() { moveInOrder(0); }

// Takes the selected objects in the block's order, not the order of selection. They are gathered
// before the list is changed, so the walk doesn't meet objects that have already moved.
void GraphBlockEditor::moveInOrder(int toFront)
{
    if (!m_block)
        return;
    std::vector<DGrObject*> moving;
    POSITION p;
    for (DBase* child = m_block->GetFirst(p); child; child = m_block->GetNext(p))
        if (auto* object = dynamic_cast<DGrObject*>(child); object && IsSelected(object))
            moving.push_back(object);
    if (moving.empty())
        return;
    PushUndo();
    // Taken in the order that keeps them in theirs.
    if (toFront)
        std::reverse(moving.begin(), moving.end());
    // In a block A B C D with B and D selected, moving to the front takes D, then B, giving B D A
    // C; moving to the back takes B, then D, giving A C B D.
    for (DGrObject* object : moving) {
        // RemoveAt unlinks the object without deleting it, since the same pointer is added again
        // right after.
        m_block->RemoveAt(m_block->Find(object));
        if (toFront)
            m_block->AddHead(object);
        else
            m_block->AddTail(object);
    }
    // The order is saved with the block.
    MarkModified(nullptr);
    updateViews(nullptr);
    InvalidateAll();
    if (m_window)
        m_window->RefreshStyleBar();
}

// ----- groups

void GraphBlockEditor::Ungroup()
{
    if (!m_block || m_selection.IsEmpty())
        return;
    // Just the first selected object is considered. It is fetched before the selection is emptied,
    // and the selection is emptied even if that object turns out not to be a group.
    auto* first = static_cast<DGrObject*>(m_selection.GetHead());
    // Called while the old selection still exists; the call near the end covers the handles of the
    // new one.
    invalidateHandles();
    m_selection.RemoveAll();
    m_current = nullptr;
    auto* group = first->IsGroup() ? dynamic_cast<DGrGroup*>(first) : nullptr;
    // The group must stand directly in the block. If it isn't found there, no undo step is made
    // and nothing is ungrouped.
    POSITION at = group ? m_block->Find(group) : nullptr;
    if (at) {
        PushUndo();
        // Kept as a copy, because the group is gone by the time the area is repainted.
        const DRect area = GraphLayoutDrawRect(group);
        std::vector<DGrObject*> members;
        POSITION p;
        for (DGrObject* member = group->GetFirstObject(p); member; member = group->GetNextObject(p))
            members.push_back(member);
        // The group's size is read before its members are taken out.
        m_block->AddSize(-group->GetSize());
        // The members are handed back unlinked before the block takes
        // them, so that the group's deletion leaves them alone.
        group->RemoveAll(0);
        for (DGrObject* member : members) {
            m_block->AddHead(member);
            AddToSelection(member);
            NotifyObject(member, kGraphLayoutHintChanged);
        }
        m_block->DeleteAt(m_block->Find(group));
        MarkModified(nullptr);
        updateViews(nullptr);
        InvalidateTerminalRect(area);
    }
    invalidateHandles();
    if (m_window)
        m_window->RefreshStyleBar();
}

// Works outwards from the innermost group, so each outer group is recomputed after the one it
// contains. A null member, or one in no group, does nothing.
void GraphBlockEditor::RecomputeGroup(DGrObject* member)
{
    // A group inside a group widens (or narrows) the outer one as well.
    for (DGrGroup* group = member ? member->GetGroup() : nullptr; group; group = group->GetGroup())
        recomputeGroup(group);
}

// ----- style

std::vector<DGrObject*> GraphBlockEditor::styleObjects() const
{
    // Styles are set on and read from single objects, so groups are opened up here. The order is
    // that of the selection, from its head.
    std::vector<DGrObject*> objects;
    for (POSITION p = m_selection.GetHeadPosition(); p;)
        GraphLayoutCollect(static_cast<DGrObject*>(m_selection.GetNext(p)), objects);
    return objects;
}

// Offers a setting to each selected object under one undo step. The setter gets the object and its
// drawn rectangle from before the change, and returns whether the object took the setting. The
// result is 0 when nothing is selected or no object took it, which the pattern and color commands
// use to decide whether to change the project's default.
template <class Setter>
int GraphBlockEditor::applyStyle(Setter setter)
{
    const std::vector<DGrObject*> objects = styleObjects();
    if (objects.empty() || !m_block)
        return 0;
    PushUndo();
    int taken = 0;
    for (DGrObject* object : objects) {
        const DRect before = GraphLayoutDrawRect(object);
        if (!setter(object, before))
            continue;
        taken = 1;
        MarkModified(object);
        updateViews(object);
        // The old place and the new one are both repainted, as a setting such as the font can
        // change the object's size.
        InvalidateTerminalRect(before);
        InvalidateObject(object);
    }
    return taken;
}

// The project's default pattern changes when no selected object took the new one. The default
// width is set to 1 for a dashed pattern in either case.
void GraphBlockEditor::SetPattern(const DFPattern& pattern)
{
    const int taken = applyStyle([&](DGrObject* o, const DRect&) { return o->SetPattern(pattern) != 0; });
    if (DProject* project = GetProject()) {
        if (!taken)
            project->m_Pattern.SetValue(pattern.GetValue());
        // A dashed line is drawn one pixel wide.
        if (pattern.GetValue() == DFPattern::Dashed)
            project->m_LineWidth.SetValue(1);
    }
    if (m_window)
        m_window->RefreshStyleBar();
}

// Unlike the pattern and colors, the width becomes the project's default even when selected
// objects took it.
void GraphBlockEditor::SetLineWidth(const DFLineWidth& width)
{
    applyStyle([&](DGrObject* o, const DRect&) {
        if (!o->SetLineWidth(width))
            return false;
        // The corners are set to their own values once the width has changed, so that anything
        // SetCorners works out from them follows the new width.
        DPoint a, b;
        o->GetCorners(a, b);
        o->SetCorners(a, b);
        return true;
    });
    if (DProject* project = GetProject()) {
        project->m_LineWidth.SetValue(width.GetValue());
        // Only one pixel wide lines are drawn dashed.
        if (width.GetValue() != 1)
            project->m_Pattern.SetValue(DFPattern::Solid);
    }
    if (m_window)
        m_window->RefreshStyleBar();
}

// The font becomes the project's default whether or not an object took it.
void GraphBlockEditor::SetFont(const DFFont& font)
{
    const int resizable = font.IsResizable();
    applyStyle([&](DGrObject* o, const DRect& before) {
        if (!o->SetFont(font))
            return false;
        // A resizable font fills the place the object had.
        if (resizable)
            o->SetRect(before);
        // Done after the font and rectangle are final, because the enclosing groups are recomputed
        // around the member.
        RecomputeGroup(o);
        return true;
    });
    if (DProject* project = GetProject())
        project->m_Font.CopyFrom(font);
    if (m_window)
        m_window->RefreshStyleBar();
}

// With objects selected that take the color, the default stays as it is. It changes when nothing
// is selected or when all selected objects refuse.
void GraphBlockEditor::SetFgColor(const DFColor& color)
{
    const int taken = applyStyle([&](DGrObject* o, const DRect&) { return o->SetFgColor(color) != 0; });
    if (DProject* project = GetProject(); project && !taken)
        project->m_DefaultObjectFgColor.SetValue(color.GetValue());
    if (m_window)
        m_window->RefreshStyleBar();
}

// Follows the same rule as the foreground color, with a default of its own.
void GraphBlockEditor::SetBgColor(const DFColor& color)
{
    const int taken = applyStyle([&](DGrObject* o, const DRect&) { return o->SetBgColor(color) != 0; });
    if (DProject* project = GetProject(); project && !taken)
        project->m_DefaultObjectBgColor.SetValue(color.GetValue());
    if (m_window)
        m_window->RefreshStyleBar();
}

// Starts from the project's defaults, which remain for any attribute no selected object has.
// Otherwise the value reported is that of the last object having it, and the mixed flag tells that
// the objects disagree.
GraphSelectionStyle GraphBlockEditor::GetSelectionStyle() const
{
    GraphSelectionStyle style;
    if (DProject* project = GetProject()) {
        style.font.CopyFrom(project->m_Font);
        style.pattern.SetValue(project->m_Pattern.GetValue());
        style.lineWidth.SetValue(project->m_LineWidth.GetValue());
        style.bgColor.SetValue(project->m_DefaultObjectBgColor.GetValue());
        style.fgColor.SetValue(project->m_DefaultObjectFgColor.GetValue());
    }
    // These flags keep the first object from being compared with the project's default, which
    // would report a mix for a single object.
    int hadFont = 0, hadPattern = 0, hadWidth = 0, hadBg = 0, hadFg = 0;
    for (DGrObject* object : styleObjects()) {
        DFFont font;
        if (object->GetFont(font)) {
            if (hadFont && !font.IsEqual(style.font))
                style.fontMixed = 1;
            style.font.CopyFrom(font);
            hadFont = 1;
        }
        DFPattern pattern;
        if (object->GetPattern(pattern)) {
            if (hadPattern && pattern.GetValue() != style.pattern.GetValue())
                style.patternMixed = 1;
            style.pattern.SetValue(pattern.GetValue());
            hadPattern = 1;
        }
        DFLineWidth width;
        if (object->GetLineWidth(width)) {
            // Comparing with the previous object is enough, as the flag is never cleared: widths
            // 1, 3, 1 set it at the second object and end with a width of 1. The other attributes
            // work the same way.
            if (hadWidth && width.GetValue() != style.lineWidth.GetValue())
                style.lineWidthMixed = 1;
            style.lineWidth.SetValue(width.GetValue());
            hadWidth = 1;
        }
        DFColor bg;
        if (object->GetBgColor(bg)) {
            if (hadBg && bg.GetValue() != style.bgColor.GetValue())
                style.bgColorMixed = 1;
            style.bgColor.SetValue(bg.GetValue());
            hadBg = 1;
        }
        DFColor fg;
        if (object->GetFgColor(fg)) {
            if (hadFg && fg.GetValue() != style.fgColor.GetValue())
                style.fgColorMixed = 1;
            style.fgColor.SetValue(fg.GetValue());
            hadFg = 1;
        }
    }
    return style;
}
