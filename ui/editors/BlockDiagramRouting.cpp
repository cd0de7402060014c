// Routing of the diagram's references: where a line leaves and enters its
// boxes, its right-angled way around the boxes of the grid, and pushing
// apart lines that would lie on top of each other.
#include "ui/editors/BlockDiagram.h"

#include <algorithm>
#include <cmath>

namespace {

// A point at (x, y) that slides within the bands given.
RoutePoint blockRoutingPoint(int x, int y, int xMin, int xMax, int yMin, int yMax)
{
    // The limits may come in either order; they are sorted because SeparateSegment steps down to
    // the minimum and then jumps to the maximum.
    RoutePoint p(x, y);
    p.xMin = std::min(xMin, xMax);
    p.xMax = std::max(xMin, xMax);
    p.yMin = std::min(yMin, yMax);
    p.yMax = std::max(yMin, yMax);
    return p;
}

// The corner of an L-shaped line: across like the target's end, along
// like the source's.
RoutePoint blockRoutingCorner(const RoutePoint& source, const RoutePoint& target, int x, int y)
{
    return blockRoutingPoint(x, y, target.xMin, target.xMax, source.yMin, source.yMax);
}

// Answers whether two spans share a coordinate, whichever way round their ends are given. Touching
// counts: 0-10 and 10-20 overlap, 0-10 and 11-20 do not.
bool blockRoutingOverlap(int a1, int a2, int b1, int b2)
{
    return std::max(std::min(a1, a2), std::min(b1, b2)) <= std::min(std::max(a1, a2), std::max(b1, b2));
}

} // namespace

// A side's port may slide along its side but not off it, so one axis of its band is a single
// value; the corners cannot slide at all. A type outside 0 to 6 gives the bottom-left corner.
RoutePoint BlockNode::GetPortPoint(int type) const
{
    CRect r;
    GetRect(r);
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    switch (type) {
    case 0:
        return blockRoutingPoint(cx, r.top, r.left, r.right, r.top, r.top);
    case 1:
        return blockRoutingPoint(r.right, cy, r.right, r.right, r.top, r.bottom);
    case 2:
        return blockRoutingPoint(cx, r.bottom, r.left, r.right, r.bottom, r.bottom);
    case 3:
        return blockRoutingPoint(r.left, cy, r.left, r.left, r.top, r.bottom);
    case 4:
        return RoutePoint(r.left, r.top);
    case 5:
        return RoutePoint(r.right, r.top);
    case 6:
        return RoutePoint(r.right, r.bottom);
    default:
        return RoutePoint(r.left, r.bottom);
    }
}

RoutePoint BlockNode::AllocatePort(int side)
{
    if (side < 0 || side > 3)
        return GetPortPoint(side);
    const RoutePoint centre = GetPortPoint(side);
    CRect r;
    GetRect(r);
    // Sides 0 and 2 run along x, 1 and 3 along y.
    const bool alongX = side == 0 || side == 2;
    const int inset = m_diagram->m_Ref3DLook ? 3 : 2;
    const int spanStart = (alongX ? r.left : r.top) + (m_diagram->m_Ref3DLook ? 1 : 0);
    const int spanEnd = (alongX ? r.right : r.bottom) - inset;
    const int middle = alongX ? centre.x : centre.y;
    int offset = 0;
    int place = middle;
    // Just the number of ports handed out is stored, so the sequence is replayed from the centre:
    // +5, -5, +10 and so on. A place off the side falls back to the centre and the steps restart.
    // On a right side from 100 to 120 the places are 110, 115 and 105; then 120 is too far and
    // gives 110, which comes once more before 115 returns.
    for (unsigned k = 1; k <= m_ports[side]; ++k) {
        offset = -offset + (k % 2 ? 5 : 0);
        place = middle + offset;
        if (place < spanStart || place > spanEnd) {
            offset = 0;
            place = middle;
        }
    }
    ++m_ports[side];
    RoutePoint p = centre;
    (alongX ? p.x : p.y) = place;
    return p;
}

// Lower means a target in a later column, higher one in an earlier column. A reference of a block
// to itself stays in its column and so follows m_RefDrawToSame.
bool BlockReference::IsDrawn() const
{
    if (!m_fromNode || !m_toNode)
        return false;
    const unsigned cs = m_fromNode->m_column;
    const unsigned ct = m_toNode->m_column;
    return (cs < ct && m_diagram->m_RefDrawToLower) || (ct < cs && m_diagram->m_RefDrawToHigher) ||
           (cs == ct && m_diagram->m_RefDrawToSame);
}

// Tries all 8 by 8 port pairs and keeps the closest. A tie stays with the pair found first, and
// side centres come before corners: for level boxes 40 apart, right centre to left centre wins
// over the equally long corner pairs. Without a target the line is a stub of 10 units to the
// right.
void BlockReference::GetStraightEnds(RoutePoint& start, RoutePoint& end) const
{
    if (!m_fromNode) {
        start = end = RoutePoint();
        return;
    }
    if (!m_toNode) {
        start = m_fromNode->GetPortPoint(1);
        end = RoutePoint(start.x + 10, start.y);
        return;
    }
    double best = 32767;
    start = m_fromNode->GetPortPoint(1);
    end = m_toNode->GetPortPoint(3);
    for (int i = 0; i < 8; ++i) {
        const RoutePoint a = m_fromNode->GetPortPoint(i);
        for (int j = 0; j < 8; ++j) {
            const RoutePoint b = m_toNode->GetPortPoint(j);
            const double d = std::hypot(double(a.x - b.x), double(a.y - b.y));
            if (d < best) {
                best = d;
                start = a;
                end = b;
            }
        }
    }
}

// Pass 0 routes what needs no way around other boxes, pass 1 the rest, so bends from pass 0 must
// survive into pass 1. An unvisited reference is left without bends and is therefore not drawn.
void BlockReference::Route(int pass)
{
    if (pass == 0)
        m_bends.clear();
    if (!m_visited || !m_fromNode)
        return;
    const size_t before = m_bends.size();
    if (m_fromNode == m_toNode) {
        if (pass != 0)
            return;
        CRect r;
        m_fromNode->GetRect(r);
        const int h = (r.bottom - r.top) / 2;
        const int cy = (r.top + r.bottom) / 2;
        // A loop over the top right corner. A box of 15-225 by 100-120 has h = 10 and gives (225,
        // 110), (235, 110), (235, 90), (215, 90), (215, 100). The bands of these points have no
        // width, so SeparateOverlaps leaves them in place.
        m_bends = {RoutePoint(r.right, cy), RoutePoint(r.right + h, cy), RoutePoint(r.right + h, r.top - h),
                   RoutePoint(r.right - h, r.top - h), RoutePoint(r.right - h, r.top)};
    } else if (m_diagram->m_RefDrawStraight) {
        if (pass != 0 || !m_toNode)
            return;
        RoutePoint a, b;
        GetStraightEnds(a, b);
        m_bends = {a, b};
    } else if (m_toNode) {
        RouteOrthogonal(pass);
    }
    if (m_bends.size() != before || (pass == 0 && !m_bends.empty()))
        SeparateOverlaps();
}

void BlockReference::RouteOrthogonal(int pass)
{
    BlockDiagram& d = *m_diagram;
    BlockNode* f = m_fromNode;
    BlockNode* t = m_toNode;
    const unsigned cf = f->m_column, rf = f->m_row, ct = t->m_column, rt = t->m_row;
    const int hgap = d.m_columnPitch - d.m_nodeWidth;
    const int vgap = d.m_rowPitch - d.m_nodeHeight;
    // Mind the order: this takes both columns, then both rows, while IsCellRangeOccupied takes
    // corner by corner.
    auto isFree = [&d](unsigned c1, unsigned c2, unsigned r1, unsigned r2) {
        return !d.IsCellRangeOccupied(c1, r1, c2, r2);
    };
    CRect fr, tr;
    f->GetRect(fr);
    t->GetRect(tr);
    // Bands of the gaps beside and between the boxes.
    auto rightGap = [&](const CRect& r, int x, const RoutePoint& along) {
        return blockRoutingPoint(x, along.y, r.right, r.right + hgap, along.yMin, along.yMax);
    };
    auto leftGap = [&](const CRect& r, int x, const RoutePoint& along) {
        return blockRoutingPoint(x, along.y, r.left - hgap, r.left, along.yMin, along.yMax);
    };
    auto gapBelow = [&](const CRect& r, const RoutePoint& along, int y) {
        return blockRoutingPoint(along.x, y, along.xMin, along.xMax, r.bottom, r.bottom + vgap);
    };
    auto gapAbove = [&](const CRect& r, const RoutePoint& along, int y) {
        return blockRoutingPoint(along.x, y, along.xMin, along.xMax, r.top - vgap, r.top);
    };
    // A detour down (or up) a column boundary and along a row gap.
    auto detour = [&](const RoutePoint& start, bool right, bool aboveTarget, int targetSide) {
        // Both formulas lead to the same column boundary. With the default sizes hgap is 40: a
        // right edge at 225 gives 225 + 40 - 15 = 250, and a left edge at 265 gives 265 - 15 =
        // 250.
        const int x = right ? start.x + hgap - d.m_originX : start.x - d.m_originX;
        RoutePoint p1 = right ? rightGap(fr, x, start) : leftGap(fr, x, start);
        RoutePoint end = t->AllocatePort(targetSide);
        // The last stretch runs through the middle of the row gap on the target's side that faces
        // the source, by default 5 units off the box.
        const int y = aboveTarget ? end.y - vgap / 2 : end.y + vgap / 2;
        RoutePoint p2 = aboveTarget ? gapAbove(tr, p1, y) : gapBelow(tr, p1, y);
        p2.xMin = p1.xMin, p2.xMax = p1.xMax;
        RoutePoint p3 = aboveTarget ? gapAbove(tr, end, y) : gapBelow(tr, end, y);
        m_bends = {start, p1, p2, p3, end};
    };
    // An L-shaped line: the corner at (target x, source y) or (source x,
    // target y).
    auto lShape = [&](int sourceSide, int targetSide, bool cornerAtTargetX) {
        // Ports are taken here, after a shape has been chosen, so that a rejected shape uses up no
        // place on a side.
        const RoutePoint a = f->AllocatePort(sourceSide);
        const RoutePoint b = t->AllocatePort(targetSide);
        RoutePoint corner = cornerAtTargetX ? blockRoutingCorner(a, b, b.x, a.y)
                                            : blockRoutingPoint(a.x, b.y, a.xMin, a.xMax, b.yMin, b.yMax);
        m_bends = {a, corner, b};
    };

    if (rf == rt && ct > cf) {
        // Neighbours are tested first because the range between them would be reversed. Both
        // passes return here though only pass 0 routes; pass 1 would otherwise take new ports for
        // a line that already has its own.
        if (ct == cf + 1 || isFree(cf + 1, ct - 1, rf, rf)) {
            if (pass == 0) {
                const RoutePoint a = f->AllocatePort(1);
                RoutePoint b = t->AllocatePort(3);
                // The target's port may have been given another place than the source's; taking
                // over the source's height keeps the line level.
                b.y = a.y;
                m_bends = {a, b};
            }
            return;
        }
    } else if (rf == rt && cf > ct) {
        if (cf == ct + 1 || isFree(ct + 1, cf - 1, rf, rf)) {
            if (pass == 0) {
                const RoutePoint a = f->AllocatePort(3);
                RoutePoint b = t->AllocatePort(1);
                b.y = a.y;
                m_bends = {a, b};
            }
            return;
        }
    } else if (cf == ct && rt > rf) {
        if (rt == rf + 1 || isFree(cf, cf, rf + 1, rt - 1)) {
            if (pass == 0) {
                const RoutePoint a = f->AllocatePort(2);
                RoutePoint b = t->AllocatePort(0);
                b.x = a.x;
                m_bends = {a, b};
            }
            return;
        }
    } else if (cf == ct && rf > rt) {
        if (rf == rt + 1 || isFree(cf, cf, rt + 1, rf - 1)) {
            if (pass == 0) {
                const RoutePoint a = f->AllocatePort(0);
                RoutePoint b = t->AllocatePort(2);
                b.x = a.x;
                m_bends = {a, b};
            }
            return;
        }
    }
    // Lines with bends wait for pass 1, so the straight ones have already taken the places nearest
    // the centres.
    if (pass != 1)
        return;
    if (rf == rt) {
        // Below the row, through the middle of the gap.
        const RoutePoint a = f->AllocatePort(2);
        const RoutePoint b = t->AllocatePort(2);
        // Both ends leave from the bottom sides: an edge at 120 with the default vgap of 10 puts
        // the line at y = 125.
        const int y = a.y + vgap / 2;
        m_bends = {a, gapBelow(fr, a, y), gapBelow(tr, b, y), b};
        return;
    }
    if (cf == ct) {
        // Down the column boundary on the right.
        const RoutePoint a = f->AllocatePort(1);
        const int x = a.x + hgap - d.m_originX;
        const RoutePoint p1 = rightGap(fr, x, a);
        const RoutePoint b = t->AllocatePort(1);
        // Shares the x band of p1, so the long upright segment can slide as a whole within the
        // gap.
        const RoutePoint p2 = blockRoutingPoint(x, b.y, p1.xMin, p1.xMax, b.yMin, b.yMax);
        m_bends = {a, p1, p2, b};
        return;
    }
    // Each direction tries two L shapes, then falls back to the detour. The cells tested are those
    // the line crosses, the corner included, without the two boxes. From column 2, row 1 to column
    // 0, row 3 the first shape needs columns 0-1 of row 1 and rows 1-2 of column 0; the second
    // needs rows 2-3 of column 2 and columns 1-2 of row 3.
    if (ct < cf && rf < rt) { // down-left
        if (isFree(ct, cf - 1, rf, rf) && isFree(ct, ct, rf, rt - 1))
            lShape(3, 0, true);
        else if (isFree(cf, cf, rf + 1, rt) && isFree(ct + 1, cf, rt, rt))
            lShape(2, 1, false);
        else
            detour(f->AllocatePort(3), false, true, 0);
    } else if (cf < ct && rt < rf) { // up-right
        if (isFree(cf + 1, ct, rf, rf) && isFree(ct, ct, rt + 1, rf))
            lShape(1, 2, true);
        else if (isFree(cf, cf, rt, rf - 1) && isFree(cf, ct - 1, rt, rt))
            lShape(0, 3, false);
        else
            detour(f->AllocatePort(1), true, false, 2);
    } else if (cf < ct && rf < rt) { // down-right
        // A target below is entered from the top by the first shape and by the detour; the second
        // shape comes in from the side.
        if (isFree(cf + 1, ct, rf, rf) && isFree(ct, ct, rf, rt - 1))
            lShape(1, 0, true);
        else if (isFree(cf, cf, rf + 1, rt) && isFree(cf, ct - 1, rt, rt))
            lShape(2, 3, false);
        else
            detour(f->AllocatePort(1), true, true, 0);
    } else { // up-left
        if (isFree(ct, cf - 1, rf, rf) && isFree(ct, ct, rt + 1, rf))
            lShape(3, 2, true);
        else if (isFree(cf, cf, rt, rf - 1) && isFree(ct + 1, cf, rt, rt))
            lShape(0, 1, false);
        else
            detour(f->AllocatePort(3), false, false, 2);
    }
}

// Shifts both ends together by 5 towards the smaller coordinate and, where that would pass the
// minimum, jumps to the maximum. An upright segment at 250 in a band of 225-265 goes 245, 240 and
// so on to 225, then to 265. Segments at right angles are skipped, so crossings remain.
bool BlockReference::SeparateSegment(RoutePoint& a, RoutePoint& b, const BlockReference& other) const
{
    bool moved = false;
    for (size_t i = 0; i + 1 < other.m_bends.size(); ++i) {
        const RoutePoint& p = other.m_bends[i];
        const RoutePoint& q = other.m_bends[i + 1];
        const bool vertical = a.x == b.x;
        if (vertical != (p.x == q.x))
            continue;
        if (vertical) {
            if (p.x != a.x || !blockRoutingOverlap(a.y, b.y, p.y, q.y))
                continue;
            if (a.x - 5 < a.xMin) {
                a.x = a.xMax;
                b.x = b.xMax;
            } else {
                a.x -= 5;
                b.x -= 5;
            }
        } else {
            if (p.y != a.y || !blockRoutingOverlap(a.x, b.x, p.x, q.x))
                continue;
            if (a.y - 5 < a.yMin) {
                a.y = a.yMax;
                b.y = b.yMax;
            } else {
                a.y -= 5;
                b.y -= 5;
            }
        }
        moved = true;
    }
    return moved;
}

void BlockReference::SeparateOverlaps()
{
    const BlockDiagram& d = *m_diagram;
    // Pushing a segment off one line can put it on another, so the sweep repeats until nothing
    // moves; five rounds bound it when there is no free place.
    for (int sweep = 0; sweep < 5; ++sweep) {
        bool moved = false;
        for (size_t i = 0; i + 1 < m_bends.size(); ++i) {
            for (const auto& other : d.m_references)
                if (other.get() != this && SeparateSegment(m_bends[i], m_bends[i + 1], *other)) {
                    moved = true;
                    break;
                }
            // The links of the Unref node are kept out of m_references and have to be looked at
            // separately.
            if (d.m_unrefNode)
                for (const BlockReference* other : d.m_unrefNode->m_outgoing)
                    if (other != this && SeparateSegment(m_bends[i], m_bends[i + 1], *other)) {
                        moved = true;
                        break;
                    }
        }
        if (!moved)
            break;
    }
}

void BlockDiagram::RouteAll()
{
    // AllocatePort counts up from these, so a new routing has to start from zero.
    for (const auto& n : m_nodes)
        std::fill(std::begin(n->m_ports), std::end(n->m_ports), 0u);
    std::vector<BlockReference*> all;
    for (const auto& r : m_references)
        all.push_back(r.get());
    if (m_unrefNode)
        all.insert(all.end(), m_unrefNode->m_outgoing.begin(), m_unrefNode->m_outgoing.end());
    // Lines of an earlier layout are no obstacles to this one.
    for (BlockReference* r : all)
        r->m_bends.clear();
    // The pass is the outer loop, so that pass 1 starts when the straight lines are in place.
    // Within a pass the order of the list decides who gives way: the later line to the earlier.
    for (int pass = 0; pass < 2; ++pass)
        for (BlockReference* r : all)
            r->Route(pass);
}
