// Drawing of the diagram: boxes, reference lines and arrow heads, flat or
// raised, the selection marks, and the diagram's pages of the project
// documentation.
#include "ui/editors/BlockDiagram.h"

#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocPrintOptions.h"
#include "platform/base/ResourceStrings.h"
#include "project/DBlock.h"
#include "project/DProject.h"
#include "strings/documentation.h"
#include "ui/shell/CPrintDeviceDC.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes the pen off the DC again afterwards, so a caller's local pen can be destroyed. As usual in
// GDI, LineTo leaves out the end pixel.
void blockDrawingLine(CDC* dc, CPen* pen, CPoint from, CPoint to)
{
    CPen* previous = dc->SelectObject(pen);
    dc->MoveTo(from.x, from.y);
    dc->LineTo(to.x, to.y);
    dc->SelectObject(previous);
}

// The first point is read without a check, so the list must hold at least one; a single point
// draws nothing.
void blockDrawingPolyline(CDC* dc, CPen* pen, std::initializer_list<CPoint> points)
{
    CPen* previous = dc->SelectObject(pen);
    const CPoint* p = points.begin();
    dc->MoveTo(p->x, p->y);
    for (++p; p != points.end(); ++p)
        dc->LineTo(p->x, p->y);
    dc->SelectObject(previous);
}

CPoint blockDrawingShift(CPoint p, int dx, int dy) { return CPoint(p.x + dx, p.y + dy); }

} // namespace

// ---------------------------------------------------------------- nodes

void BlockNode::Draw(CDC* dc, int& depth)
{
    // Draws this box, then walks down the tree: a visible child whose m_treeParent is this node
    // draws itself before the arrow leading to it, so the head lies on top of the child's box. The
    // depth is shared by reference, raised around the children and lowered again, so it is the
    // level of the node being drawn.
    BlockDiagram& d = *m_diagram;
    // A walk deeper than there are nodes has met a loop of tree parents.
    if (depth > int(d.m_nodes.size()))
        return;
    CFont* previousFont = dc->SelectObject(&d.m_nameFont);
    CRect r;
    GetRect(r);
    const int l = r.left, t = r.top, rr = r.right, b = r.bottom;

    COLORREF fill;
    if (d.m_Block3DLook)
        fill = GetSysColor(COLOR_BTNFACE);
    else if (!m_block)
        fill = d.m_ColorBlockPseudo;
    else if (m_block->IsSystemBlock())
        fill = d.m_ColorBlockSystem;
    else if (m_block->IsGraphicBlock())
        fill = d.m_ColorBlockGraph;
    else
        fill = d.m_ColorBlockText;
    CBrush fillBrush(fill);
    dc->SetBkColor(fill);
    CBrush* previousBrush = dc->SelectObject(d.m_Block3DLook ? &d.m_faceBrush : &fillBrush);
    // Outlined with the pen already on the DC, the black one that BlockDiagram::Draw selects; so
    // are the expand box and its sign further down.
    dc->Rectangle(l, t, rr, b);
    dc->SelectObject(previousBrush);

    CPen bevelShadow(PS_SOLID, 2, GetSysColor(COLOR_BTNSHADOW));
    CPen bevelLight(PS_SOLID, 2, RGB(255, 255, 255));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    if (d.m_Block3DLook) {
        // Light comes from the top left: the right and bottom edges take the shadow pen, the top
        // and left edges the white one.
        blockDrawingPolyline(dc, &bevelShadow, {CPoint(rr - 2, t + 1), CPoint(rr - 2, b - 2), CPoint(l + 1, b - 2)});
        blockDrawingPolyline(dc, &bevelLight, {CPoint(rr - 2, t + 1), CPoint(l + 1, t + 1), CPoint(l + 1, b - 2)});
    }
    const COLORREF previousText = dc->SetTextColor(d.m_ColorBlockTextName);
    const int box = d.m_boxSize;
    const bool numbers = d.m_BlockDrawNo || d.m_BlockDrawIO;
    if (d.m_BlockDrawName) {
        // The name starts right of the expand box's strip. With t = 100 and m_nameHeight 12 the
        // name cell runs from 103 to 115, the raised divider lies at 116 and 117, and the number
        // row starts at 119.
        const CRect n(l + box + 7, t + 3, rr - 3, t + 3 + d.m_nameHeight);
        dc->SetTextColor(d.m_ColorBlockTextName);
        dc->ExtTextOut(n.left + 1, t + 3, ETO_CLIPPED, n, GetLabel().c_str());
        if (d.m_Block3DLook) {
            blockDrawingLine(dc, &d.m_shadowPen, CPoint(n.left - 2, t + 2), CPoint(n.left - 2, b - 2));
            blockDrawingLine(dc, &d.m_highlightPen, CPoint(n.left - 1, t + 2), CPoint(n.left - 1, b - 2));
        } else {
            blockDrawingLine(dc, &black, CPoint(n.left - 2, t + 2), CPoint(n.left - 2, b - 2));
        }
        if (numbers) {
            if (d.m_Block3DLook) {
                blockDrawingLine(dc, &d.m_shadowPen, CPoint(n.left + 1, n.bottom + 1), CPoint(rr - 2, n.bottom + 1));
                blockDrawingLine(dc, &d.m_highlightPen, CPoint(n.left + 1, n.bottom + 2), CPoint(rr - 2, n.bottom + 2));
            } else {
                blockDrawingLine(dc, &black, CPoint(n.left + 1, n.bottom + 1), CPoint(rr - 1, n.bottom + 1));
            }
        }
    }
    if (numbers) {
        const CRect s = d.m_BlockDrawName ? CRect(l + box + 7, t + d.m_nameHeight + 7, rr - 3, b - 3)
                                          : CRect(l + box + 7, t + 3, rr - 3, t + 3 + d.m_numberHeight);
        // The font to go back to was saved on entry, so this selection needs no saving of its own.
        dc->SelectObject(&d.m_numberFont);
        dc->SetTextColor(d.m_ColorBlockTextNo);
        const CString number = m_block ? FormatString("%u", m_number) : CString();
        const CString signal = m_displaySignal;
        if (d.m_BlockDrawNo && d.m_BlockDrawIO) {
            dc->ExtTextOut(s.left + 1, s.top, ETO_CLIPPED, s, number.c_str());
            // The number gets the left third, the signal the rest. At the default width of 210
            // with l = 15 and m_boxSize 0 the row spans 22 to 222, so x is 22 + 66 + 2 = 90 and
            // the divider lies at 88 and 89.
            const int x = s.left + (s.right - s.left) / 3 + 2;
            if (d.m_Block3DLook) {
                blockDrawingLine(dc, &d.m_shadowPen, CPoint(x - 2, s.top - 1), CPoint(x - 2, b - 2));
                blockDrawingLine(dc, &d.m_highlightPen, CPoint(x - 1, s.top), CPoint(x - 1, b - 2));
            } else {
                blockDrawingLine(dc, &black, CPoint(x - 2, s.top - 1), CPoint(x - 2, b - 1));
            }
            dc->ExtTextOut(x + 1, s.top, ETO_CLIPPED, CRect(x, s.top, s.right, s.bottom), signal.c_str());
        } else {
            dc->ExtTextOut(s.left + 1, s.top, ETO_CLIPPED, s, (d.m_BlockDrawNo ? number : signal).c_str());
        }
    }
    dc->SetTextColor(previousText);
    CRect expand;
    if (GetExpandBoxRect(expand)) {
        dc->Rectangle(expand.left, expand.top, expand.right, expand.bottom);
        const int middle = (expand.top + expand.bottom) / 2;
        const int centre = (expand.left + expand.right) / 2;
        dc->MoveTo(expand.left + 2, middle);
        dc->LineTo(expand.right - 2, middle);
        // The bar alone is a minus for an open node; the upright added here makes it a plus for a
        // collapsed one.
        if (!m_expanded) {
            dc->MoveTo(centre, expand.top + 2);
            dc->LineTo(centre, expand.bottom - 2);
        }
    }
    if (m_expanded) {
        ++depth;
        // Several references may lead to the same child; this list keeps its subtree from being
        // drawn once per reference. The test of m_treeParent leaves a node reached from several
        // places to one parent.
        std::vector<BlockNode*> drawn;
        for (BlockReference* ref : m_outgoing) {
            BlockNode* to = ref->m_toNode;
            if (to && to != this && to->m_treeParent == this && to->m_visible &&
                std::find(drawn.begin(), drawn.end(), to) == drawn.end()) {
                drawn.push_back(to);
                to->Draw(dc, depth);
            }
            ref->Draw(dc);
        }
        --depth;
    } else {
        // The subtree is folded away, but a target still visible elsewhere in the tree gets its
        // line.
        for (BlockReference* ref : m_outgoing)
            if (ref->m_toNode && ref->m_toNode->m_visible)
                ref->Draw(dc);
    }
    dc->SelectObject(previousFont);
}

void BlockNode::DrawHandles(CDC* dc) const
{
    for (int type = 0; type < 8; ++type)
        BlockDiagram::DrawMark(dc, GetPortPoint(type).Point(), type);
}

// ----------------------------------------------------------- references

void BlockReference::Draw(CDC* dc) const
{
    if (!IsDrawn() || m_bends.size() < 2)
        return;
    const BlockDiagram& d = *m_diagram;
    // The last segment is left for the arrow: with five bends this draws 0-1, 1-2 and 2-3 and the
    // arrow takes 3-4. Adding to i avoids subtracting from the unsigned size.
    for (size_t i = 0; i + 2 < m_bends.size(); ++i) {
        if (d.m_Ref3DLook)
            d.Draw3DSegment(dc, m_bends[i].Point(), m_bends[i + 1].Point());
        else
            d.DrawSegment(dc, m_bends[i].Point(), m_bends[i + 1].Point());
    }
    const CPoint s = m_bends[m_bends.size() - 2].Point();
    const CPoint e = m_bends.back().Point();
    if (d.m_Ref3DLook)
        d.Draw3DArrowSegment(dc, s, e, 6.0, 45);
    else
        d.DrawArrowSegment(dc, s, e, 6.0, 45);
}

void BlockReference::DrawHandles(CDC* dc) const
{
    if (!IsDrawn())
        return;
    if (m_bends.size() < 2) {
        RoutePoint a, b;
        GetStraightEnds(a, b);
        BlockDiagram::DrawMark(dc, a.Point(), 8);
        BlockDiagram::DrawMark(dc, b.Point(), 8);
        return;
    }
    for (const RoutePoint& p : m_bends)
        BlockDiagram::DrawMark(dc, p.Point(), 8);
}

// ------------------------------------------------------------- diagram

void BlockDiagram::Draw(CDC* dc)
{
    if (!dc)
        return;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* previous = dc->SelectObject(&pen);
    for (BlockNode* root : {m_startNode, m_globalNode, m_unrefNode}) {
        int depth = 0;
        if (root)
            root->Draw(dc, depth);
    }
    dc->SelectObject(previous);
}

void BlockDiagram::DrawSelection(CDC* dc)
{
    // Besides drawing, this drops the selection of nodes that are not visible and of references
    // that were not visited. The marks invert what lies under them, so a second call over the same
    // picture takes them off again.
    for (const auto& n : m_nodes) {
        if (!n->m_visible)
            n->m_selected = false;
        else if (n->m_selected)
            n->DrawHandles(dc);
    }
    for (const auto& r : m_references) {
        if (!r->m_visited)
            r->m_selected = false;
        else if (r->m_selected)
            r->DrawHandles(dc);
    }
}

void BlockDiagram::ComputeArrowHead(CPoint start, CPoint end, double length, double angle, CPoint& base, CPoint& wing1,
                                    CPoint& wing2)
{
    // The base lies length units back from the tip, the wings w to each side of it; dividing by
    // 360 instead of 180 halves the angle. For (0, 50) to (100, 50) with length 6 and angle 45, w
    // is 6 * tan 22.5 = 2.49, the base is (94, 50) and the wings are (93, 48) and (93, 52).
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double l = std::sqrt(dx * dx + dy * dy);
    const double w = length * std::tan(angle * 3.141592 / 360);
    // A line no longer than the head has no room for one, so all three points collapse onto the
    // tip. With a positive length this also catches start == end, which would divide by zero
    // below.
    if (l <= length) {
        base = wing1 = wing2 = end;
        return;
    }
    const double ux = dx / l, uy = dy / l;
    const double nx = (start.y - end.y) / l, ny = (end.x - start.x) / l;
    base = CPoint(int(end.x - ux * length), int(end.y - uy * length));
    wing1 = CPoint(int(base.x - w * nx - 0.5), int(base.y - w * ny + 0.5));
    wing2 = CPoint(int(base.x + w * nx - 0.5), int(base.y + w * ny + 0.5));
}

void BlockDiagram::DrawSegment(CDC* dc, CPoint start, CPoint end) const
{
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    blockDrawingLine(dc, &black, start, end);
}

void BlockDiagram::Draw3DSegment(CDC* dc, CPoint s, CPoint e) const
{
    int dx, dy;
    // dx, dy is the side the highlight goes to; the shadow takes the opposite one. A line from
    // (10, 50) to (90, 50) gets its highlight at y = 49, the face at 50 and the shadow at 51.
    // Taking vertical lines out here also keeps zero out of the divisor below.
    if (s.y == e.y) {
        dx = 0, dy = -1;
    } else if (s.x == e.x) {
        dx = -1, dy = 0;
    } else {
        const int v = int(std::atan(double((e.y - s.y) / (e.x - s.x))) * 360 * 0.3183129378642148);
        if (v >= -44 && v <= 0)
            dx = 1, dy = -1;
        else if (v >= 1 && v <= 22)
            dx = 0, dy = -1;
        else if (v >= 23 && v <= 67)
            dx = -1, dy = -1;
        else if (v >= -66 && v <= -45)
            dx = -1, dy = 1;
        else
            dx = -1, dy = 0;
    }
    CPen* face = const_cast<CPen*>(&m_facePen);
    blockDrawingLine(dc, face, s, e);
    blockDrawingLine(dc, const_cast<CPen*>(&m_highlightPen), blockDrawingShift(s, dx, dy),
                     blockDrawingShift(e, dx, dy));
    blockDrawingLine(dc, const_cast<CPen*>(&m_shadowPen), blockDrawingShift(s, -dx, -dy),
                     blockDrawingShift(e, -dx, -dy));
}

void BlockDiagram::DrawArrowSegment(CDC* dc, CPoint start, CPoint end, double length, double angle) const
{
    CPoint base, w1, w2;
    ComputeArrowHead(start, end, length, angle, base, w1, w2);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(0, 0, 0));
    CPen* previousPen = dc->SelectObject(&pen);
    CBrush* previousBrush = dc->SelectObject(&brush);
    dc->MoveTo(start.x, start.y);
    dc->LineTo(base.x, base.y);
    const CPoint triangle[] = {w1, w2, end};
    dc->Polygon(triangle, 3);
    dc->SelectObject(previousBrush);
    dc->SelectObject(previousPen);
}

void BlockDiagram::Draw3DArrowSegment(CDC* dc, CPoint start, CPoint end, double length, double angle) const
{
    CPoint base, w1, w2;
    ComputeArrowHead(start, end, length, angle, base, w1, w2);
    Draw3DSegment(dc, start, base);
    CPen* face = const_cast<CPen*>(&m_facePen);
    CPen* light = const_cast<CPen*>(&m_highlightPen);
    CPen* shadow = const_cast<CPen*>(&m_shadowPen);
    CPen* previousPen = dc->SelectObject(face);
    CBrush* previousBrush = dc->SelectObject(const_cast<CBrush*>(&m_faceBrush));
    const CPoint triangle[] = {w1, w2, end};
    dc->Polygon(triangle, 3);
    dc->SelectObject(previousBrush);
    dc->SelectObject(previousPen);
    // The head is lit from the top left too, so the light wing depends on the direction.
    // ComputeArrowHead puts wing1 below the shaft for a line going left, right of it going down,
    // left of it going up and above it going right. The last branch also takes slanted lines.
    if (start.y == end.y && end.x < start.x) {
        blockDrawingPolyline(dc, light, {w2, end});
        blockDrawingPolyline(dc, shadow, {end, w1, w2});
    } else if (start.x == end.x && end.y > start.y) {
        blockDrawingPolyline(dc, light, {end, w2, w1});
        blockDrawingPolyline(dc, shadow, {w1, end});
    } else if (start.x == end.x && end.y < start.y) {
        blockDrawingPolyline(dc, light, {end, w1});
        blockDrawingPolyline(dc, shadow, {w1, w2, end});
    } else {
        blockDrawingPolyline(dc, light, {w2, w1, end});
        blockDrawingPolyline(dc, shadow, {end, w2});
    }
}

void BlockDiagram::DrawMark(CDC* dc, CPoint p, int placement)
{
    // Mark rectangles relative to the point. Entries 0 to 7 follow the port types and lie on the
    // outer side of the box; entry 8 is centred, for bends. Placement 4 at (100, 50) covers 96 to
    // 100 by 46 to 50.
    static const int offsets[9][4] = {{-2, -4, 2, 0}, {0, -2, 4, 2}, {-2, 0, 2, 4}, {-4, -2, 0, 2}, {-4, -4, 0, 0},
                                      {0, -4, 4, 0},  {0, 0, 4, 4},  {-4, 0, 0, 4}, {-2, -2, 2, 2}};
    const int* o = offsets[std::clamp(placement, 0, 8)];
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(0, 0, 0));
    CPen* previousPen = dc->SelectObject(&pen);
    CBrush* previousBrush = dc->SelectObject(&brush);
    // With a black pen and brush this mode inverts the pixels, so the mark shows on light and dark
    // ground, and drawing it again removes it.
    const int previousMix = dc->SetROP2(R2_NOTXORPEN);
    dc->Rectangle(p.x + o[0], p.y + o[1], p.x + o[2], p.y + o[3]);
    dc->SetROP2(previousMix);
    dc->SelectObject(previousBrush);
    dc->SelectObject(previousPen);
}

// ------------------------------------------------------------- printing

void BlockDiagram::PrintTile(CPrintFormatter* f, CDC* dc, CSize resolution, int scale, int firstColumn, int firstRow,
                             int columns, int rows, int offsetY)
{
    const CPrintRect& area = f->GetCursorRect();
    dc->SaveDC();
    // The mode has to come first, as fixed modes such as MM_TEXT ignore the extents. 36 units then
    // cover one centimetre at the scale: 118 pixels per cm at 50 % map them to 59 pixels. The
    // lower limit of 1 keeps an extent from becoming zero.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(36, 36);
    dc->SetWindowOrg(m_columnPitch * firstColumn, m_rowPitch * firstRow + m_nodeHeight);
    dc->SetViewportExt(std::max(1, resolution.cx * scale / 100), std::max(1, resolution.cy * scale / 100));
    dc->SetViewportOrg(area.left, area.top + offsetY);
    // Clipping keeps a tile from printing its neighbour's cells: with 3 columns of 250 the first
    // tile ends at x = 750, where the next begins. Fitting to the page passes 0 columns and rows
    // and is not clipped.
    if (columns > 0 && rows > 0)
        dc->IntersectClipRect(m_columnPitch * firstColumn, m_rowPitch * firstRow + m_nodeHeight,
                              m_columnPitch * (firstColumn + columns), m_rowPitch * (firstRow + rows) + m_nodeHeight);
    Draw(dc);
    dc->RestoreDC(-1);
}

int BlockDiagram::PrintDiagram(CPrintFormatter* f, int scale)
{
    if (!f)
        return 1;
    const CString title = LoadResString(IDS_BLOCK_MANAGER);
    if (!f->PrintHeading(title))
        return 0;
    auto* device = dynamic_cast<CPrintDeviceDC*>(f->GetDevice());
    CDC* dc = device ? device->GetDC() : nullptr;
    // Pixels per 10 mm; without a device, the formatter's resolution.
    CSize res(f->GetPixelsPerInchX() * 100 / 254, f->GetPixelsPerInchX() * 100 / 254);
    // Pixels over millimetres times 10, for each axis: 2480 pixels on 210 mm give 118. The tests
    // for a positive size guard the divisions.
    if (dc && dc->GetDeviceCaps(HORZSIZE) > 0 && dc->GetDeviceCaps(VERTSIZE) > 0)
        res = CSize(dc->GetDeviceCaps(HORZRES) * 10 / dc->GetDeviceCaps(HORZSIZE),
                    dc->GetDeviceCaps(VERTRES) * 10 / dc->GetDeviceCaps(VERTSIZE));
    auto printed = [](int units, int perCm, int s) { return int(double(units) * perCm * s / 100 / 36); };
    // Drawing happens on the requested page alone; otherwise the code below just advances, so that
    // pages are counted the same way as they are printed.
    auto due = [f] { return !f->IsCountingPages() && f->GetPageNo() == f->GetRequestedPage(); };
    const CPrintRect area = f->GetCursorRect();
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // Zero or less asks for a fit: the scale starts at 100, so a small diagram is not enlarged,
    // and drops until both extents fit or 1 is reached. Four columns of 250 at 118 pixels per cm
    // on a width of 2000 pixels end at 61 %, if the rows fit too.
    if (scale <= 0) {
        const int extentX = int(m_deepest + 1) * m_columnPitch;
        const int extentY = int(m_rowCount + 1) * m_rowPitch;
        scale = 100;
        while (scale > 1 && (printed(extentX, res.cx, scale) > width || printed(extentY, res.cy, scale) > height))
            --scale;
        m_printScale = scale;
        if (due() && dc)
            PrintTile(f, dc, res, scale, 0, 0, 0, 0, device->GetOffsetY());
        f->Advance(height);
        return f->KeepPrinting();
    }
    m_printScale = scale;
    // A cell larger than the page still gets a page of its own.
    const int columns = std::max(1, width / std::max(1, printed(m_columnPitch, res.cx, scale)));
    const int rows = std::max(1, height / std::max(1, printed(m_rowPitch, res.cy, scale)));
    // m_deepest counts as the last column's index, m_rowCount as a number of rows, hence the two
    // roundings: deepest column 4 with 2 columns a page gives 3 tiles across, 45 rows with 20 a
    // page give 3 down.
    const int tileColumns = int(m_deepest) / columns + 1;
    const int tileRows = std::max(1, (int(m_rowCount) + rows - 1) / rows);
    bool first = true;
    for (int tr = 0; tr < tileRows && f->KeepPrinting(); ++tr) {
        for (int tc = 0; tc < tileColumns && f->KeepPrinting(); ++tc) {
            const unsigned c1 = unsigned(tc * columns), r1 = unsigned(tr * rows);
            // The range includes both ends, hence the - 1. A tile without nodes gets no page.
            if (!AnyNodeInRange(c1, r1, c1 + unsigned(columns) - 1, r1 + unsigned(rows) - 1))
                continue;
            // The first tile printed shares the page with the title, even when empty tiles were
            // skipped before it. The page break must come before due is asked, which compares the
            // page number.
            if (!first) {
                f->NewPage();
                f->PrintHeading(title + FormatString(" (%d, %d)", tr + 1, tc + 1));
            }
            first = false;
            if (due() && dc)
                PrintTile(f, dc, res, scale, int(c1), int(r1), columns, rows, device->GetOffsetY());
            f->Advance(f->GetCursorRect().bottom - f->GetCursorRect().top);
        }
    }
    return f->KeepPrinting();
}

int BlockDiagram::PrintPages(CPrintFormatter* f, CPageData* page, const DocPrintOptions* options)
{
    if (!f || !page || !options || !options->PrintBlockDiagram)
        return 1;
    // The page break comes before MarkStart, so that the start is marked on the page where the
    // diagram begins.
    if (page->NeedsOutput(f)) {
        if (!f->IsAtPageTop())
            f->NewPage();
        page->MarkStart(f);
        PrintDiagram(f, options->BlockDiagramScale);
        page->MarkEnd(f);
    }
    return page->KeepPrinting(f) ? 1 : 0;
}
