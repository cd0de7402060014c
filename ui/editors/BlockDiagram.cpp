// The diagram's model: building it from the project, the layout of the
// boxes as a tree under three roots, measuring, hit tests, and keeping it
// in step with changes of the project.
#include "ui/editors/BlockDiagram.h"

#include "docmodel/BlockReferences.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/DBase.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "project/BlockDiagramPrinting.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DBlockDiagramSettings.h"
#include "project/DKeyContainer.h"
#include "project/DProject.h"
#include "strings/editors.h"
#include "ui/shell/CPrintDeviceDC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Looks an item up by its address, not by its content. Together with the overload for owning lists
// below, it lets callers treat raw and unique_ptr lists alike.
template <class T>
bool blockDiagramContains(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T>
bool blockDiagramContains(const std::vector<std::unique_ptr<T>>& list, const T* item)
{
    return std::any_of(list.begin(), list.end(), [item](const std::unique_ptr<T>& own) { return own.get() == item; });
}

// Takes out every entry that points to the item and leaves the item itself alive. An item that is
// not in the list changes nothing.
template <class T>
void blockDiagramErase(std::vector<T*>& list, const T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Out of an owning list the item is destroyed.
template <class T>
void blockDiagramErase(std::vector<std::unique_ptr<T>>& list, const T* item)
{
    std::erase_if(list, [item](const std::unique_ptr<T>& own) { return own.get() == item; });
}

// A field that yields no font falls back to the block name font of a default settings object, for
// the number font as well as for the name font.
LOGFONT blockDiagramLogFont(const DFLOGFONT& field)
{
    LOGFONT font;
    if (!field.GetLogFont(font))
        DBlockDiagramSettings().m_BlockNameLOGFONT.GetLogFont(font);
    return font;
}

} // namespace

// ---------------------------------------------------------------- nodes

BlockNode::BlockNode(BlockDiagram* diagram, unsigned number, DBlock* block)
    : m_diagram(diagram), m_number(number), m_reached(block == nullptr), m_block(block)
{
    // A node without a block is a pseudo node: it starts out as reached, and its creator sets the
    // label.
    if (block) {
        m_label = block->m_Name.GetText();
        m_displaySignal = block->m_IODisplay.GetText();
    }
}

// The rectangle is filled in even for a hidden node; the result only says whether the node is
// visible. IsInsideRect relies on that and ignores the result.
bool BlockNode::GetRect(CRect& rect) const
{
    const BlockDiagram& d = *m_diagram;
    const int left = d.m_columnPitch * int(m_column) + d.m_originX;
    // Row 0 begins one box height below the origin. With a height of 36, a pitch of 72 and an
    // origin of 5, row 0 has its top at 41 and row 1 at 113.
    const int top = d.m_rowPitch * int(m_row) + d.m_originY + d.m_nodeHeight;
    rect.SetRect(left, top, left + d.m_nodeWidth, top + d.m_nodeHeight);
    return m_visible;
}

bool BlockNode::HitTest(CPoint point) const
{
    CRect r;
    return GetRect(r) && point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

// The box is 10 by 10, 3 in from the left edge and centred vertically: in a node 36 high it begins
// 18 - 5 = 13 below the top. There is none when AssignLevels counted no children, even if the node
// has outgoing references, for instance just one back to an ancestor.
bool BlockNode::GetExpandBoxRect(CRect& rect) const
{
    CRect node;
    if (!GetRect(node) || m_outgoing.empty() || m_childCount == 0)
        return false;
    const int top = node.top + m_diagram->m_nodeHeight / 2 - 5;
    rect.SetRect(node.left + 3, top, node.left + 3 + 10, top + 10);
    return true;
}

// Both corners must lie inside. As the right and bottom edges of the rectangle are exclusive, a
// node that ends exactly on them does not count as inside.
bool BlockNode::IsInsideRect(const CRect& rect) const
{
    CRect r;
    GetRect(r);
    auto inside = [&rect](int x, int y) {
        return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
    };
    return inside(r.left, r.top) && inside(r.right, r.bottom);
}

CString BlockNode::GetLabel() const
{
    // A pseudo node's label comes from the resources and is returned as it is, while a block's
    // name is kept in the OEM code page and needs converting. An unnamed block shows its number.
    if (!m_block)
        return m_label;
    if (m_label.IsEmpty())
        return FormatString("%u", m_number);
    return OemToAnsi(m_label.c_str());
}

// A named block gives back its stored text untouched, which spares it a round trip through two
// code pages. Pseudo labels and the number of an unnamed block are converted.
CString BlockNode::GetOemLabel() const
{
    return m_block && !m_label.IsEmpty() ? m_label : AnsiToOem(GetLabel().view());
}

// Walks depth first and gives the node the current level as column. A target is entered when its
// column is not smaller than the next level, so it moves to the shallowest column found, and among
// parents on the same column the last one keeps it. Ancestors lie on smaller columns and are not
// entered again, which ends the walk on cycles. m_level must be back at its old value on return.
void BlockNode::AssignLevels()
{
    BlockDiagram& d = *m_diagram;
    const unsigned rowBefore = d.m_rowCounter;
    m_column = d.m_level;
    m_row = d.m_rowCounter;
    m_childCount = 0;
    m_visible = true;
    d.m_deepest = std::max(d.m_deepest, d.m_level);
    ++d.m_level;
    if (m_expanded) {
        for (BlockReference* r : m_outgoing) {
            r->m_visited = true;
            BlockNode* to = r->m_toNode;
            // kNotPlaced has to compare above the real levels here, or targets that have no place
            // yet would not be entered.
            if (to && to->m_column >= d.m_level) {
                to->m_treeParent = this;
                to->AssignLevels();
            }
            // Tested again after the recursion: a target just placed sits exactly on this level
            // and counts as a child, one that sits on a smaller column does not. Two references to
            // the same target count twice.
            if (to && to->m_column >= d.m_level)
                ++m_childCount;
        }
    } else {
        // A collapsed node does not place its targets but still counts them, as GetExpandBoxRect
        // needs the count to offer the box that opens it again.
        for (BlockReference* r : m_outgoing)
            if (r->m_toNode && r->m_toNode->m_column >= d.m_level)
                ++m_childCount;
    }
    --d.m_level;
    // A node that placed nothing below it uses up a row; otherwise its children have done so and
    // it shares the row of the first. A parent with two leaves gives rows 0, 0 and 1.
    if (d.m_rowCounter == rowBefore)
        ++d.m_rowCounter;
}

// Numbers the rows afresh along the tree parents that AssignLevels chose. There a node entered
// from two parents used up rows twice; here it is placed under its one parent, so no gaps remain.
// It needs the finished m_treeParent links and must run after the level passes.
void BlockNode::PlaceTree()
{
    BlockDiagram& d = *m_diagram;
    const unsigned rowBefore = d.m_rowCounter;
    m_column = d.m_level;
    m_row = d.m_rowCounter;
    m_visible = true;
    d.m_deepest = std::max(d.m_deepest, d.m_level);
    if (m_expanded) {
        ++d.m_level;
        // The flags survive from the previous layout and would suppress children if they were not
        // reset first.
        for (BlockReference* r : m_outgoing)
            r->m_duplicate = false;
        for (size_t i = 0; i < m_outgoing.size(); ++i) {
            BlockReference* r = m_outgoing[i];
            BlockNode* to = r->m_toNode;
            if (!to || to->m_treeParent != this || r->m_duplicate)
                continue;
            to->PlaceTree();
            // Several references may lead to the same block. Marking the later ones keeps the
            // child from being placed again, which would move it to a new row and leave its first
            // one empty.
            for (size_t j = i + 1; j < m_outgoing.size(); ++j)
                if (m_outgoing[j]->m_toNode == to)
                    m_outgoing[j]->m_duplicate = true;
        }
        --d.m_level;
    }
    if (d.m_rowCounter == rowBefore)
        ++d.m_rowCounter;
}

// ----------------------------------------------------------- references

BlockReference::BlockReference(BlockDiagram* diagram, int kind, unsigned from, unsigned to, DBase* object)
    : m_diagram(diagram), m_kind(kind), m_from(from), m_to(to), m_object(object)
{
}

// The object is compared by address, so two references with the same kind and ends but from
// different objects are different references. SyncPending depends on this.
bool BlockReference::IsEqual(const BlockReference& other) const
{
    return m_kind == other.m_kind && m_from == other.m_from && m_to == other.m_to && m_object == other.m_object;
}

// Tests the straight connection between the ends, not the bends, so a routed line may leave the
// rectangle and still count as inside.
bool BlockReference::IsInsideRect(const CRect& rect) const
{
    if (!IsDrawn())
        return false;
    RoutePoint a, b;
    GetStraightEnds(a, b);
    auto inside = [&rect](const RoutePoint& p) {
        return p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom;
    };
    return inside(a) && inside(b);
}

bool BlockReference::HitTest(CPoint point) const
{
    if (m_kind == kUnreferencedLink || !IsDrawn())
        return false;
    std::vector<RoutePoint> points = m_bends;
    // Fewer than two bend points make no segment, so the straight connection is tested instead.
    if (points.size() < 2) {
        points.assign(2, RoutePoint());
        GetStraightEnds(points[0], points[1]);
    }
    auto distance = [](double dx, double dy) { return int(std::sqrt(dx * dx + dy * dy)); };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const double x1 = points[i].x, y1 = points[i].y, x2 = points[i + 1].x, y2 = points[i + 1].y;
        double a, b, c;
        // Each segment becomes the line ax + by + c = 0. Vertical ones are handled apart because
        // their slope would divide by zero.
        if (x1 == x2) {
            a = 1, b = 0, c = -x1;
        } else if (y1 == y2) {
            a = 0, b = 1, c = -y1;
        } else {
            const double m = (y2 - y1) / (x2 - x1);
            a = -m, b = 1, c = -(y2 - x2 * m);
        }
        // The distance is cut to an integer, so a point less than 4 units away from the line still
        // hits.
        const int line = int(std::fabs(a * point.x + b * point.y + c) / std::sqrt(a * a + b * b));
        if (line > 3)
            continue;
        const int mx = (points[i].x + points[i + 1].x) / 2;
        const int my = (points[i].y + points[i + 1].y) / 2;
        // The line above is endless; this limits it to the segment by a circle around its middle
        // with half its length as radius. For a segment from (0,0) to (100,0), the point (50,3)
        // hits, while (120,0) is 70 from the middle, more than 50, and misses.
        if (distance(point.x - mx, point.y - my) <= distance(points[i].x - mx, points[i].y - my))
            return true;
    }
    return false;
}

// -------------------------------------------------------------- diagram

BlockDiagram::BlockDiagram(DProject* project) : m_project(project)
{
    LoadSettings();
    m_highlightPen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    m_facePen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    m_shadowPen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    m_faceBrush.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    // The global node must exist before Build, whose layout hangs references on it without testing
    // the pointer. Nodes are held by unique_ptr, so the raw pointers to them stay valid while the
    // list grows.
    m_nodes.push_back(std::make_unique<BlockNode>(this, BlockNode::kNoBlock, nullptr));
    m_globalNode = m_nodes.back().get();
    m_globalNode->m_label = LoadResString(IDS_BLOCK_DIAGRAM_GLOBAL);
    Build();
}

BlockDiagram::~BlockDiagram()
{
    m_nameFont.DeleteObject();
    m_numberFont.DeleteObject();
}

// Installed as the block reference adder by InstallBlockDiagramServices. It takes the diagram as
// an argument because a static function has no object; a null diagram is ignored.
void BlockDiagram::AddReferenceOf(BlockDiagram* diagram, unsigned from, unsigned to, int kind, DBase* object)
{
    if (diagram)
        diagram->AddReference(from, to, kind, object);
}

// Without a project just the global node remains. The references may be collected in any order
// relative to their targets, since Relayout resolves their ends again once the nodes are there.
void BlockDiagram::Build()
{
    DBlockContainer* blocks = m_project ? m_project->GetBlockContainer() : nullptr;
    if (blocks) {
        POSITION p;
        for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p))
            if (auto* block = dynamic_cast<DBlock*>(b))
                m_nodes.push_back(std::make_unique<BlockNode>(this, block->GetNo(), block));
    }
    if (m_project)
        m_project->CollectBlockRefs(this);
    Relayout();
}

// Appends without looking for duplicates. While CollectPending runs, the reference goes to the
// pending list, where SyncPending decides whether it is kept, so the returned pointer may be
// short-lived then.
BlockReference* BlockDiagram::AddReference(unsigned from, unsigned to, int kind, DBase* object)
{
    auto& list = m_collectToPending ? m_pending : m_references;
    list.push_back(std::make_unique<BlockReference>(this, kind, from, to, object));
    BlockReference* r = list.back().get();
    ResolveNodes(r);
    return r;
}

void BlockDiagram::ResolveNodes(BlockReference* r) const
{
    // Pseudo nodes carry kNoBlock too, so a plain search would find the global node. The source
    // stays null instead, which is how AttachGlobalReferences recognises a reference it still has
    // to attach. An unknown block number also gives null.
    r->m_fromNode = r->m_from == BlockNode::kNoBlock ? nullptr : FindNode(r->m_from);
    r->m_toNode = FindNode(r->m_to);
}

BlockNode* BlockDiagram::FindNode(unsigned number) const
{
    for (const auto& n : m_nodes)
        if (n->m_number == number)
            return n.get();
    return nullptr;
}

// Rebuilds reachability and positions from m_nodes and m_references. The order matters: the start
// block claims what it reaches, then the global references, and the Unref node gets the candidates
// that are left. Places can be given only after that, and routes only after the places.
void BlockDiagram::Relayout()
{
    m_startNode = nullptr;
    m_candidates.clear();
    for (const auto& n : m_nodes) {
        if (n->m_number == 0)
            m_startNode = n.get();
        n->m_reached = false;
        // Candidates are the blocks not yet known to be reachable. Block 0 is the start node and a
        // root itself, so it is not among them.
        if (n->m_number != 0 && n->m_number != BlockNode::kNoBlock)
            m_candidates.push_back(n.get());
    }
    for (const auto& r : m_references)
        ResolveNodes(r.get());
    if (m_startNode)
        MarkReachable(m_startNode);
    AttachGlobalReferences();
    AttachUnreferencedBlocks();
    PlaceNodes();
    RouteAll();
}

// Fills the node's outgoing list and strikes its targets off the candidates, but not the node
// itself; the caller does that. Setting m_reached before going deeper ends the recursion on
// cycles. References already listed are kept, so repeated layouts do not double them.
void BlockDiagram::MarkReachable(BlockNode* node)
{
    node->m_reached = true;
    for (const auto& r : m_references) {
        if (r->m_fromNode != node)
            continue;
        if (!blockDiagramContains(node->m_outgoing, r.get()))
            node->m_outgoing.push_back(r.get());
        if (r->m_toNode && r->m_toNode != node && !r->m_toNode->m_reached)
            blockDiagramErase(m_candidates, r->m_toNode);
    }
    // The list may grow while the walk goes deeper: index, not iterator.
    for (size_t i = 0; i < node->m_outgoing.size(); ++i) {
        BlockNode* to = node->m_outgoing[i]->m_toNode;
        if (to && !to->m_reached)
            MarkReachable(to);
    }
}

// Hangs references without a source node under the global node and marks what they lead to as
// reachable. A reference whose target block does not exist matches no node and stays unattached.
void BlockDiagram::AttachGlobalReferences()
{
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        BlockNode* n = m_nodes[i].get();
        for (const auto& r : m_references) {
            if ((r->m_fromNode && r->m_fromNode != m_globalNode) || r->m_toNode != n)
                continue;
            if (!r->m_fromNode) {
                r->m_fromNode = m_globalNode;
                if (!blockDiagramContains(m_globalNode->m_outgoing, r.get()))
                    m_globalNode->m_outgoing.push_back(r.get());
            }
            blockDiagramErase(m_candidates, n);
            MarkReachable(n);
        }
    }
}

// The outgoing list holds raw pointers into m_unrefLinks, so it is emptied before the links are
// destroyed.
void BlockDiagram::DeleteUnrefLinks()
{
    if (m_unrefNode)
        m_unrefNode->m_outgoing.clear();
    m_unrefLinks.clear();
}

// Each round hangs one candidate under the Unref node and lets MarkReachable strike off its
// successors. The pick is erased every time, so the loop ends. Links are rebuilt from nothing on
// each layout.
void BlockDiagram::AttachUnreferencedBlocks()
{
    DeleteUnrefLinks();
    while (!m_candidates.empty()) {
        BlockNode* pick = nullptr;
        for (BlockNode* c : m_candidates) {
            const bool referenced =
                std::any_of(m_references.begin(), m_references.end(), [c](const auto& r) { return r->m_toNode == c; });
            if (!referenced) {
                pick = c;
                break;
            }
        }
        // Every remaining candidate is referenced, as in a cycle, so the one with the most
        // references to other blocks is taken, and the first on a tie. With 5 to 6, 6 to 5 and 6
        // to 7, block 6 counts 2 against 1 and 0, and it brings 5 and 7 along.
        if (!pick) {
            size_t most = 0;
            pick = m_candidates.front();
            for (BlockNode* c : m_candidates) {
                const size_t n = size_t(std::count_if(m_references.begin(), m_references.end(), [c](const auto& r) {
                    return r->m_fromNode == c && r->m_toNode && r->m_toNode != c;
                }));
                if (n > most) {
                    most = n;
                    pick = c;
                }
            }
        }
        if (!m_unrefNode) {
            m_nodes.push_back(std::make_unique<BlockNode>(this, BlockNode::kNoBlock, nullptr));
            m_unrefNode = m_nodes.back().get();
            m_unrefNode->m_label = LoadResString(IDS_BLOCK_DIAGRAM_UNREF);
        }
        auto link = std::make_unique<BlockReference>(this, BlockReference::kUnreferencedLink, BlockNode::kNoBlock,
                                                     pick->m_number, nullptr);
        // The ends are set by hand because ResolveNodes would leave the source null. The link is
        // kept in m_unrefLinks, apart from the project's references, so ReferenceAt and
        // RemoveReference do not find it.
        link->m_fromNode = m_unrefNode;
        link->m_toNode = pick;
        const bool known = std::any_of(m_unrefNode->m_outgoing.begin(), m_unrefNode->m_outgoing.end(),
                                       [&link](const BlockReference* r) { return r->IsEqual(*link); });
        if (!known) {
            m_unrefNode->m_outgoing.push_back(link.get());
            m_unrefLinks.push_back(std::move(link));
        }
        blockDiagramErase(m_candidates, pick);
        MarkReachable(pick);
    }
    // The Unref node exists only while something hangs on it. It is destroyed here, so the pointer
    // must be cleared before PlaceNodes uses it as a root.
    if (m_unrefNode && m_unrefNode->m_outgoing.empty()) {
        blockDiagramErase(m_nodes, m_unrefNode);
        m_unrefNode = nullptr;
    }
}

// Nodes that no root reaches through expanded nodes keep kNotPlaced and stay invisible.
void BlockDiagram::PlaceNodes()
{
    for (const auto& n : m_nodes) {
        n->m_column = n->m_row = BlockNode::kNotPlaced;
        n->m_visible = false;
    }
    if (m_startNode)
        m_startNode->m_column = m_startNode->m_row = 0;
    for (const auto& r : m_references)
        r->m_visited = false;
    BlockNode* roots[] = {m_startNode, m_globalNode, m_unrefNode};
    // The second pass starts from the columns of the first and corrects the child counts. If A
    // leads to B and X, and B to X, the first pass puts X on column 2 and counts it for B, then
    // moves it to column 1 under A; in the second pass B no longer counts it and loses its expand
    // box.
    for (int pass = 0; pass < 2; ++pass) {
        m_level = m_rowCounter = m_deepest = 0;
        for (BlockNode* root : roots)
            if (root)
                root->AssignLevels();
    }
    m_rowCount = m_rowCounter;
    m_level = m_rowCounter = m_deepest = 0;
    for (BlockNode* root : roots)
        if (root)
            root->PlaceTree();
    m_rowCount = m_rowCounter;
}

void BlockDiagram::Measure(CDC* dc)
{
    struct DcMetric : BlockTextMetric {
        CDC* dc;
        explicit DcMetric(CDC* d) : dc(d) {}
        int GetAverageCharWidth() override
        {
            TEXTMETRIC tm;
            dc->GetTextMetrics(&tm);
            return int(tm.tmAveCharWidth);
        }
        int GetTextWidth(const CString& text) override { return dc->GetTextExtent(text.c_str()).cx; }
    };
    // The old fonts must be released before new ones are created in the same objects. This happens
    // without a device context too, which then leaves the sizes as they were.
    m_nameFont.DeleteObject();
    m_numberFont.DeleteObject();
    m_nameFont.CreateFontIndirect(&m_nameLogFont);
    m_numberFont.CreateFontIndirect(&m_numberLogFont);
    if (!dc)
        return;
    CFont* previous = dc->SelectObject(&m_nameFont);
    DcMetric metric(dc);
    Measure(metric);
    // The previous font goes back before returning, because a font still selected in a device
    // context must not be deleted.
    dc->SelectObject(previous);
}

// Derives the layout sizes from the labels and fonts. With an average width of 7 and a widest
// label of 100, the box is max(70, 107) + 20 = 127 wide and the column pitch is 190. Name and
// number fonts of 13 give a height of 13 + 10 + 13 = 36 and a row pitch of 72. With neither text
// shown the height is 16.
void BlockDiagram::Measure(BlockTextMetric& metric)
{
    const int average = metric.GetAverageCharWidth();
    int w0 = 10 * average;
    for (const auto& n : m_nodes)
        w0 = std::max(w0, metric.GetTextWidth(n->GetLabel()) + average);
    // A negative lfHeight is a character height and a positive one a cell height; the size is
    // wanted without the sign.
    const int nameHeight = std::abs(int(m_nameLogFont.lfHeight));
    const int numberHeight = std::abs(int(m_numberLogFont.lfHeight));
    m_boxSize = 10;
    int h = 6;
    if (m_BlockDrawName)
        h = nameHeight + (m_BlockDrawNo || m_BlockDrawIO ? 10 : 6);
    if (m_BlockDrawNo || m_BlockDrawIO)
        h += numberHeight;
    h = std::max(h, 16);
    const int w = w0 + 20;
    const bool changed =
        h != m_nodeHeight || w != m_nodeWidth || nameHeight != m_nameHeight || numberHeight != m_numberHeight;
    m_nodeHeight = h;
    m_nodeWidth = w;
    m_nameHeight = nameHeight;
    m_numberHeight = numberHeight;
    m_rowPitch = 2 * h;
    m_columnPitch = int(w * 1.5);
    m_originX = 15;
    m_originY = 5;
    // Routing waits until the pitches and the origin are set, and is skipped when the sizes are
    // the same as before.
    if (changed)
        RouteAll();
}

BlockNode* BlockDiagram::NodeAt(CPoint point) const
{
    for (const auto& n : m_nodes)
        if (n->HitTest(point))
            return n.get();
    return nullptr;
}

BlockNode* BlockDiagram::ExpandBoxAt(CPoint point) const
{
    for (const auto& n : m_nodes) {
        CRect r;
        if (n->GetExpandBoxRect(r) && point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return n.get();
    }
    return nullptr;
}

BlockReference* BlockDiagram::ReferenceAt(CPoint point) const
{
    for (const auto& r : m_references)
        if (r->HitTest(point))
            return r.get();
    return nullptr;
}

// Descends along tree parents through expanded nodes, so blocks hidden under a collapsed node
// occupy nothing. The range includes both of its ends.
bool BlockDiagram::WalkOccupied(const BlockNode* node, unsigned c1, unsigned r1, unsigned c2, unsigned r2) const
{
    if (node->m_column >= c1 && node->m_column <= c2 && node->m_row >= r1 && node->m_row <= r2)
        return true;
    if (!node->m_expanded)
        return false;
    for (const BlockReference* r : node->m_outgoing)
        if (r->m_toNode && r->m_toNode->m_treeParent == node && r->m_toNode != node &&
            WalkOccupied(r->m_toNode, c1, r1, c2, r2))
            return true;
    return false;
}

bool BlockDiagram::AnyNodeInRange(unsigned c1, unsigned r1, unsigned c2, unsigned r2) const
{
    for (const BlockNode* root : {m_startNode, m_globalNode, m_unrefNode})
        if (root && WalkOccupied(root, c1, r1, c2, r2))
            return true;
    return false;
}

// The corners may come in any order: (4,2) and (1,5) become columns 1 to 4 and rows 2 to 5.
bool BlockDiagram::IsCellRangeOccupied(unsigned c1, unsigned r1, unsigned c2, unsigned r2) const
{
    return AnyNodeInRange(std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2));
}

// ------------------------------------------------ keeping in step

void BlockDiagram::DestroyReference(BlockReference* reference)
{
    // Nodes hold raw pointers to the reference, so these go first. Afterwards the caller's pointer
    // is dangling, and callers that walk a list collect the references beforehand.
    for (const auto& n : m_nodes)
        blockDiagramErase(n->m_outgoing, reference);
    blockDiagramErase(m_references, reference);
}

// A known number is refreshed instead. RefreshBlock comes back here only when there is no node, so
// the two cannot call each other endlessly.
bool BlockDiagram::AddBlock(unsigned number)
{
    if (FindNode(number))
        return RefreshBlock(number);
    DBlockContainer* blocks = m_project ? m_project->GetBlockContainer() : nullptr;
    DBlock* block = blocks ? blocks->FindBlock(number) : nullptr;
    if (!block)
        return false;
    // The node does not exist yet, so these references have no source node until Relayout resolves
    // them.
    block->CollectBlockRefs(this);
    m_nodes.push_back(std::make_unique<BlockNode>(this, number, block));
    Relayout();
    return true;
}

bool BlockDiagram::RemoveBlock(unsigned number)
{
    BlockNode* node = FindNode(number);
    if (!node || node->IsPseudo())
        return false;
    // References from other blocks outlive the removed one with a null target, and Relayout
    // connects them again if a block of that number returns. Those that leave the block are
    // destroyed with it.
    for (const auto& r : m_references)
        if (r->m_toNode == node)
            r->m_toNode = nullptr;
    std::vector<BlockReference*> leaving;
    for (const auto& r : m_references)
        if (r->m_fromNode == node)
            leaving.push_back(r.get());
    for (BlockReference* r : leaving)
        DestroyReference(r);
    // The Unref node's link to it goes too.
    if (m_unrefNode) {
        auto toNode = [node](const auto& link) { return link->m_toNode == node; };
        std::erase_if(m_unrefNode->m_outgoing, toNode);
        std::erase_if(m_unrefLinks, toNode);
    }
    // The node is about to be destroyed, so no tree parent may still point to it.
    for (const auto& n : m_nodes)
        if (n->m_treeParent == node)
            n->m_treeParent = nullptr;
    if (node == m_startNode)
        m_startNode = nullptr;
    blockDiagramErase(m_nodes, node);
    Relayout();
    return true;
}

// Gathers the object's present references without touching the diagram's own. The flag must be off
// again afterwards, or later references would land in the pending list. A null object leaves the
// list empty, and SyncPending then removes everything the node had.
void BlockDiagram::CollectPending(DBase* object)
{
    m_collectToPending = true;
    if (object)
        object->CollectBlockRefs(this);
    m_collectToPending = false;
}

// Brings the node's references in line with the pending ones and answers whether anything changed.
// Unchanged references keep their objects, so pointers to them stay valid. If the node has a and b
// and the pending list b and c, then a is destroyed, c moves over and the second b is dropped.
bool BlockDiagram::SyncPending(BlockNode* node)
{
    bool changed = false;
    std::vector<BlockReference*> gone;
    for (BlockReference* r : node->m_outgoing)
        if (std::none_of(m_pending.begin(), m_pending.end(), [r](const auto& p) { return p->IsEqual(*r); }))
            gone.push_back(r);
    for (BlockReference* r : gone) {
        DestroyReference(r);
        changed = true;
    }
    for (auto& p : m_pending) {
        const bool known = std::any_of(node->m_outgoing.begin(), node->m_outgoing.end(),
                                       [&p](const BlockReference* r) { return r->IsEqual(*p); });
        if (known)
            continue;
        // The raw pointer is taken before the move empties p. As the list grows here, a pending
        // duplicate is found as known and added once.
        node->m_outgoing.push_back(p.get());
        m_references.push_back(std::move(p));
        changed = true;
    }
    // The ones the node has already go.
    m_pending.clear();
    return changed;
}

// Compares the node with its block and answers whether anything changed; without a change the
// costly Relayout is skipped. A block gone from the project removes its node, and a new one gets a
// node through AddBlock.
bool BlockDiagram::RefreshBlock(unsigned number)
{
    BlockNode* node = FindNode(number);
    DBlockContainer* blocks = m_project ? m_project->GetBlockContainer() : nullptr;
    DBlock* block = blocks ? blocks->FindBlock(number) : nullptr;
    if (!node)
        return block ? AddBlock(number) : false;
    if (!block)
        return RemoveBlock(number);
    const CString name = block->m_Name.GetText();
    const CString signal = block->m_IODisplay.GetText();
    bool changed = node->m_number != block->GetNo() || node->m_label != name;
    if (!changed)
        changed = node->m_displaySignal != signal;
    node->m_number = block->GetNo();
    node->m_label = name;
    node->m_displaySignal = signal;
    node->m_block = block;
    CollectPending(block);
    if (SyncPending(node))
        changed = true;
    if (changed)
        Relayout();
    return changed;
}

bool BlockDiagram::RefreshGlobalKeys()
{
    CollectPending(m_project ? m_project->GetKeyContainer() : nullptr);
    // The new references enter the global node's list here, but their source is set only in
    // Relayout, which sees that they are listed and does not add them twice.
    SyncPending(m_globalNode);
    Relayout();
    return true;
}

bool BlockDiagram::RemoveReference(BlockReference* reference)
{
    // The pointer is just compared and not followed, so one to a reference already destroyed is
    // refused unless its address is in use again.
    if (!blockDiagramContains(m_references, reference))
        return false;
    DestroyReference(reference);
    Relayout();
    return true;
}

// ------------------------------------------------------------- settings

void BlockDiagram::LoadSettings()
{
    DBlockDiagramSettings defaults;
    const DBlockDiagramSettings* s = m_project ? m_project->GetBlockDiagramSettings() : nullptr;
    // Without a project or its settings the defaults apply. The values are copied, so a later
    // change of the settings shows only after another call, and neither sizes nor routes are
    // updated here.
    if (!s)
        s = &defaults;
    m_nameLogFont = blockDiagramLogFont(s->m_BlockNameLOGFONT);
    m_numberLogFont = blockDiagramLogFont(s->m_BlockNoLOGFONT);
    m_Block3DLook = s->m_Block3DLook.GetValue() != 0;
    m_BlockDrawName = s->m_BlockDrawName.GetValue() != 0;
    m_BlockDrawNo = s->m_BlockDrawNo.GetValue() != 0;
    m_BlockDrawIO = s->m_BlockDrawIO.GetValue() != 0;
    m_ColorBlockGraph = s->m_ColorBlockGraph.GetColor();
    m_ColorBlockText = s->m_ColorBlockText.GetColor();
    m_ColorBlockSystem = s->m_ColorBlockSystem.GetColor();
    m_ColorBlockPseudo = s->m_ColorBlockPseudo.GetColor();
    m_ColorBlockTextName = s->m_ColorBlockTextName.GetColor();
    m_ColorBlockTextNo = s->m_ColorBlockTextNo.GetColor();
    m_RefDrawToHigher = s->m_RefDrawToHigher.GetValue() != 0;
    m_RefDrawToSame = s->m_RefDrawToSame.GetValue() != 0;
    m_RefDrawToLower = s->m_RefDrawToLower.GetValue() != 0;
    m_Ref3DLook = s->m_Ref3DLook.GetValue() != 0;
    m_RefDrawStraight = s->m_RefDrawStraight.GetValue() != 0;
    m_ColorRefText = s->m_ColorRefText.GetColor();
    m_EditInsertKeyField = s->m_EditInsertKeyField.GetValue() != 0;
    m_EditDelKeyField = s->m_EditDelKeyField.GetValue() != 0;
    m_EditDelRef = s->m_EditDelRef.GetValue() != 0;
    m_OpenNewBlock = s->m_OpenNewBlock.GetValue() != 0;
}

void BlockDiagram::StoreSettings() const
{
    DBlockDiagramSettings* s = m_project ? m_project->GetBlockDiagramSettings() : nullptr;
    if (!s)
        return;
    int size = 0;
    LOGFONT unused;
    // The size of the stored font record is read first and handed back with the new font, so that
    // the field is written in the size it had.
    s->m_BlockNameLOGFONT.GetLogFont(unused, &size);
    s->m_BlockNameLOGFONT.SetLogFont(m_nameLogFont, size);
    s->m_BlockNoLOGFONT.GetLogFont(unused, &size);
    s->m_BlockNoLOGFONT.SetLogFont(m_numberLogFont, size);
    s->m_Block3DLook.SetValue(m_Block3DLook);
    s->m_BlockDrawName.SetValue(m_BlockDrawName);
    s->m_BlockDrawNo.SetValue(m_BlockDrawNo);
    s->m_BlockDrawIO.SetValue(m_BlockDrawIO);
    s->m_ColorBlockGraph.SetColor(m_ColorBlockGraph);
    s->m_ColorBlockText.SetColor(m_ColorBlockText);
    s->m_ColorBlockSystem.SetColor(m_ColorBlockSystem);
    s->m_ColorBlockPseudo.SetColor(m_ColorBlockPseudo);
    s->m_ColorBlockTextName.SetColor(m_ColorBlockTextName);
    s->m_ColorBlockTextNo.SetColor(m_ColorBlockTextNo);
    s->m_RefDrawToHigher.SetValue(m_RefDrawToHigher);
    s->m_RefDrawToSame.SetValue(m_RefDrawToSame);
    s->m_RefDrawToLower.SetValue(m_RefDrawToLower);
    s->m_Ref3DLook.SetValue(m_Ref3DLook);
    s->m_RefDrawStraight.SetValue(m_RefDrawStraight);
    s->m_ColorRefText.SetColor(m_ColorRefText);
    s->m_EditInsertKeyField.SetValue(m_EditInsertKeyField);
    s->m_EditDelKeyField.SetValue(m_EditDelKeyField);
    s->m_EditDelRef.SetValue(m_EditDelRef);
    s->m_OpenNewBlock.SetValue(m_OpenNewBlock);
}

// ------------------------------------------------------------- services

namespace {

// The documentation's own diagram, laid out on the print device (as it
// stands: the measuring leaves the device's mapping as it was).
std::shared_ptr<BlockDiagram> blockDiagramForPrint(DProject* project, CPrintFormatter* formatter)
{
    // Without a print device the diagram is returned laid out but not measured for it.
    auto diagram = std::make_shared<BlockDiagram>(project);
    auto* device = formatter ? dynamic_cast<CPrintDeviceDC*>(formatter->GetDevice()) : nullptr;
    if (CDC* dc = device ? device->GetDC() : nullptr) {
        dc->SaveDC();
        diagram->Measure(dc);
        dc->RestoreDC(-1);
    }
    return diagram;
}

int blockDiagramPrintSection(BlockDiagram* diagram, CPrintFormatter* formatter, CPageData* page,
                             const DocPrintOptions* options)
{
    // Without a diagram nothing is printed and the answer is 1.
    return diagram ? diagram->PrintPages(formatter, page, options) : 1;
}

} // namespace

// Hands the document side its ways into the diagram: the function that receives references, and
// the pair that makes and prints the documentation's diagram.
void InstallBlockDiagramServices()
{
    SetBlockReferenceAdder(&BlockDiagram::AddReferenceOf);
    BlockDiagramPrinting routines;
    routines.make = &blockDiagramForPrint;
    routines.print = &blockDiagramPrintSection;
    SetBlockDiagramPrinting(routines);
}

// Takes back both registrations, so that no pointer to the functions here stays behind.
void UninstallBlockDiagramServices()
{
    SetBlockReferenceAdder(nullptr);
    SetBlockDiagramPrinting(BlockDiagramPrinting());
}
