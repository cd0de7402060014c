// The block manager's diagram: the tree layout under the start block, the
// global keys and the unreferenced blocks; box geometry and ports; routing
// around the boxes; arrow heads, hit tests, selection marks; and keeping in
// step with the project.
#include "ui/editors/BlockDiagram.h"

#include "docmodel/BlockReferences.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "project/DBlockContainer.h"
#include "project/DBlockDiagramSettings.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "screenobjects/DTxJump.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned kBlockDiagramNone = 0xFFFF;

RoutePoint blockDiagramBand(int x, int y, int xMin, int xMax)
{
    RoutePoint p(x, y);
    p.xMin = xMin;
    p.xMax = xMax;
    return p;
}

// Text as wide as its characters at five units each.
struct BlockDiagramStubMetric : BlockTextMetric {
    int GetAverageCharWidth() override { return 5; }
    int GetTextWidth(const CString& text) override { return 5 * text.GetLength(); }
};

class BlockDiagramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallBlockDiagramServices();
        project_ = env_.NewProject();
        project_->CreateContents(0);
    }
    void TearDown() override
    {
        diagram_.reset();
        project_.reset();
        UninstallBlockDiagramServices();
    }

    // Blocks 1..count besides block 0, and a diagram of them with the
    // references given as (from, to) pairs, laid out with the settings.
    BlockDiagram& Make(unsigned count, const std::vector<std::pair<unsigned, unsigned>>& jumps = {},
                       bool straight = false)
    {
        // Only the blocks of the case: the model's system blocks go.
        project_->GetBlockContainer()->DeleteAll();
        for (unsigned n = 0; n <= count; ++n)
            project_->GetBlockContainer()->AddTail(new DTextBlock(n));
        diagram_ = std::make_unique<BlockDiagram>(project_.get());
        diagram_->m_RefDrawStraight = straight;
        for (auto [from, to] : jumps)
            diagram_->AddReference(from, to, 1, nullptr);
        diagram_->Relayout();
        return *diagram_;
    }
    BlockNode& Node(unsigned number)
    {
        BlockNode* n = diagram_->FindNode(number);
        EXPECT_TRUE(n) << number;
        return *n;
    }
    // The reference of the list at the index as "x,y x,y ...".
    std::string Bends(size_t index) const
    {
        std::string text;
        for (const RoutePoint& p : diagram_->m_references.at(index)->m_bends)
            text += (text.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
        return text;
    }
    static std::string Cell(const BlockNode& n) { return std::to_string(n.m_column) + "/" + std::to_string(n.m_row); }

    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    std::unique_ptr<BlockDiagram> diagram_;
};

TEST_F(BlockDiagramTest, BlocksThatNothingReachesHangUnderUnrefInListOrder)
{
    BlockDiagram& d = Make(2);
    EXPECT_EQ(Cell(Node(0)), "0/0") << "block 0 alone forms the first tree";
    ASSERT_TRUE(d.m_unrefNode);
    EXPECT_EQ(d.m_unrefNode->GetLabel(), "Unref");
    EXPECT_EQ(d.m_globalNode->GetLabel(), "Global");
    ASSERT_EQ(d.m_unrefNode->m_outgoing.size(), 2u);
    EXPECT_EQ(d.m_unrefNode->m_outgoing[0]->m_kind, 7);
    EXPECT_EQ(d.m_unrefNode->m_outgoing[0]->m_toNode, &Node(1));
    EXPECT_EQ(d.m_unrefNode->m_outgoing[1]->m_toNode, &Node(2));
    EXPECT_TRUE(d.m_references.empty()) << "the links live with the Unref node only";
    // Start, Global and Unref rows, the Unref children beside and below it.
    EXPECT_EQ(Cell(*d.m_globalNode), "0/1");
    EXPECT_EQ(Cell(*d.m_unrefNode), "0/2");
    EXPECT_EQ(Cell(Node(1)), "1/2");
    EXPECT_EQ(Cell(Node(2)), "1/3");
    EXPECT_EQ(d.m_rowCount, 4u);
    EXPECT_EQ(d.m_deepest, 1u);

    // Once block 1 is reached from the start, Unref keeps block 2 only;
    // with nothing left the Unref node goes.
    d.AddReference(0, 1, 1, nullptr);
    d.Relayout();
    ASSERT_EQ(d.m_unrefNode->m_outgoing.size(), 1u);
    EXPECT_EQ(d.m_unrefNode->m_outgoing[0]->m_toNode, &Node(2));
    d.AddReference(1, 2, 1, nullptr);
    d.Relayout();
    EXPECT_EQ(d.m_unrefNode, nullptr);
    EXPECT_EQ(Cell(Node(2)), "2/0");
}

TEST_F(BlockDiagramTest, ACycleOutsideTheStartTreeHangsByItsBusierMember)
{
    // 1 -> 2, 2 -> 1 and 2 -> 0: block 2 has more references out.
    BlockDiagram& d = Make(2, {{1, 2}, {2, 1}, {2, 0}});
    ASSERT_TRUE(d.m_unrefNode);
    ASSERT_EQ(d.m_unrefNode->m_outgoing.size(), 1u);
    EXPECT_EQ(d.m_unrefNode->m_outgoing[0]->m_toNode, &Node(2));
    EXPECT_EQ(Node(1).m_treeParent, &Node(2));
    EXPECT_EQ(Node(1).m_column, Node(2).m_column + 1);
    EXPECT_EQ(Node(1).m_row, Node(2).m_row) << "the first child shares its parent's row";
}

TEST_F(BlockDiagramTest, TwoJumpsToOneBlockPlaceItOnceAndRouteBoth)
{
    BlockDiagram& d = Make(1, {{0, 1}, {0, 1}});
    EXPECT_EQ(Cell(Node(1)), "1/0");
    EXPECT_EQ(d.m_rowCount, 2u) << "start row and Global row only";
    ASSERT_EQ(d.m_references.size(), 2u);
    for (const auto& r : d.m_references) {
        EXPECT_TRUE(r->m_visited);
        EXPECT_EQ(r->m_bends.size(), 2u);
    }
    EXPECT_NE(Bends(0), Bends(1)) << "the second line takes the next port slot";
}

TEST_F(BlockDiagramTest, AGlobalKeyHangsUnderGlobal)
{
    auto* key = new DKey(3);
    key->m_Type.SetValue(KeyAction::BlockJump);
    key->m_BlockNo.SetValue(5);
    project_->GetKeyContainer()->AddTail(key);
    BlockDiagram& d = Make(5);
    ASSERT_EQ(d.m_globalNode->m_outgoing.size(), 1u);
    const BlockReference* r = d.m_globalNode->m_outgoing[0];
    EXPECT_EQ(r->m_from, kBlockDiagramNone);
    EXPECT_EQ(r->m_to, 5u);
    EXPECT_EQ(r->m_kind, 2);
    EXPECT_EQ(r->m_object, key);
    EXPECT_EQ(r->m_fromNode, d.m_globalNode);
    EXPECT_EQ(Cell(Node(5)), "1/1") << "beside the Global node";
    for (const BlockReference* link : d.m_unrefNode->m_outgoing)
        EXPECT_NE(link->m_to, 5u);

    // The key jumps elsewhere: the global references follow.
    key->m_BlockNo.SetValue(4);
    EXPECT_TRUE(d.RefreshGlobalKeys());
    ASSERT_EQ(d.m_globalNode->m_outgoing.size(), 1u);
    EXPECT_EQ(d.m_globalNode->m_outgoing[0]->m_to, 4u);
    ASSERT_EQ(d.m_references.size(), 1u);
}

TEST_F(BlockDiagramTest, ACollapsedNodeHidesWhatOnlyItReachesAndKeepsItsBox)
{
    // 0 -> 1 -> 2 and 1 -> 4; 0 -> 3 -> 5 -> 4 reaches 4 one level deeper,
    // so 4 stays under 1.
    BlockDiagram& d = Make(5, {{0, 1}, {1, 2}, {1, 4}, {0, 3}, {3, 5}, {5, 4}});
    EXPECT_EQ(Node(4).m_treeParent, &Node(1));
    EXPECT_EQ(Cell(Node(4)), "2/1");
    Node(1).m_expanded = false;
    d.Relayout();
    EXPECT_FALSE(Node(2).m_visible);
    EXPECT_EQ(d.NodeAt(CPoint(2 * 250 + 20, 30)), nullptr) << "nothing left where 2 stood";
    EXPECT_TRUE(Node(4).m_visible) << "the expanded branch of 3 reaches it";
    EXPECT_EQ(Node(4).m_treeParent, &Node(5));
    EXPECT_EQ(Node(4).m_column, 3u);
    CRect box;
    ASSERT_TRUE(Node(1).GetExpandBoxRect(box));
    EXPECT_EQ(Node(1).m_childCount, 2u);
    EXPECT_EQ(d.ExpandBoxAt(CPoint(box.left + 1, box.top + 1)), &Node(1));
    EXPECT_FALSE(d.IsCellRangeOccupied(2, 0, 2, 0));
    // Expanded again, everything is back in place.
    Node(1).m_expanded = true;
    d.Relayout();
    EXPECT_TRUE(Node(2).m_visible);
    EXPECT_EQ(Node(4).m_treeParent, &Node(1));
}

TEST_F(BlockDiagramTest, BoxesAndPortsFollowTheConstructionMetrics)
{
    BlockDiagram& d = Make(1, {{0, 0}, {0, 1}});
    CRect r;
    ASSERT_TRUE(Node(0).GetRect(r));
    EXPECT_EQ(r, CRect(15, 25, 225, 45));
    EXPECT_EQ(d.NodeAt(CPoint(15, 25)), &Node(0));
    EXPECT_EQ(d.NodeAt(CPoint(225, 30)), nullptr) << "the right edge is outside";
    CRect box;
    ASSERT_TRUE(Node(0).GetExpandBoxRect(box));
    EXPECT_EQ(box, CRect(18, 30, 28, 40));
    EXPECT_EQ(Node(0).m_childCount, 1u) << "the jump to itself is no child";
    // The self jump loops above the right half into the top.
    EXPECT_EQ(Bends(0), "225,35 235,35 235,15 215,15 215,25");

    // Right side: the centre, 5 below, 5 above; then back to the centre
    // once 10 more would leave the side.
    d.m_Ref3DLook = false;
    std::fill(std::begin(Node(0).m_ports), std::end(Node(0).m_ports), 0u);
    std::vector<int> ys;
    for (int i = 0; i < 4; ++i)
        ys.push_back(Node(0).AllocatePort(1).y);
    EXPECT_EQ(ys, (std::vector<int>{35, 40, 30, 35}));
    const RoutePoint left = Node(0).AllocatePort(3);
    EXPECT_EQ(left.x, 15);
    EXPECT_EQ(left.y, 35);
    EXPECT_EQ(left.yMin, 25);
    EXPECT_EQ(left.yMax, 45);
    EXPECT_EQ(Node(0).AllocatePort(3).y, 40);
    const RoutePoint corner = Node(0).AllocatePort(6);
    EXPECT_EQ(corner.x, 225);
    EXPECT_EQ(corner.y, 45);
}

TEST_F(BlockDiagramTest, DirectNeighboursGetOneSegmentAndBlockedRowsDetourBelow)
{
    // 0 -> 1 -> 2 fill row 0; 0 -> 3 busies row 1; 2 -> 0 has block 1 in
    // its way.
    BlockDiagram& d = Make(3, {{0, 1}, {1, 2}, {0, 3}, {2, 0}});
    EXPECT_EQ(Cell(Node(2)), "2/0");
    EXPECT_EQ(Cell(Node(3)), "1/1");
    EXPECT_EQ(Bends(0), "225,35 265,35") << "right port to left port";
    EXPECT_EQ(Bends(1), "475,35 515,35");
    // Down the gap beside 0 into the row-1 box: 0 -> 3 is L-free below.
    EXPECT_EQ(d.m_references[2]->m_bends.size(), 3u);
    // Below the row through the middle of the gap (vgap 10).
    EXPECT_EQ(Bends(3), "620,45 620,50 125,50 125,45") << "block 0's bottom centre went to 0 -> 3";
    EXPECT_EQ(d.m_references[3]->m_bends[1].yMin, 45);
    EXPECT_EQ(d.m_references[3]->m_bends[1].yMax, 55);

    // Straight mode: the nearest ports, one segment each; the self loop
    // still loops.
    d.m_RefDrawStraight = true;
    d.AddReference(3, 3, 1, nullptr);
    d.Relayout();
    for (size_t i = 0; i < 3; ++i) {
        RoutePoint a, b;
        d.m_references[i]->GetStraightEnds(a, b);
        EXPECT_EQ(Bends(i), std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(b.x) + "," +
                                std::to_string(b.y))
            << i;
    }
    EXPECT_EQ(Bends(0), "225,35 265,35");
    // 2 -> 0 would lie on 0 -> 1 and 1 -> 2: it moves up by 5.
    EXPECT_EQ(Bends(3), "515,30 225,30");
    EXPECT_EQ(d.m_references[4]->m_bends.size(), 5u);
}

TEST_F(BlockDiagramTest, DetoursOnOneColumnBoundaryArePushedApart)
{
    // Column 1 holds 1, 2, 3 under each other; 1 -> 3 and 3 -> 1 both run
    // down the boundary right of the column, past block 2.
    BlockDiagram& d = Make(3, {{0, 1}, {0, 2}, {0, 3}, {1, 3}, {3, 1}});
    EXPECT_EQ(Cell(Node(1)), "1/0");
    EXPECT_EQ(Cell(Node(3)), "1/2");
    const BlockReference& down = *d.m_references[3];
    const BlockReference& up = *d.m_references[4];
    ASSERT_EQ(down.m_bends.size(), 4u);
    ASSERT_EQ(up.m_bends.size(), 4u);
    EXPECT_EQ(down.m_bends[1].x, 500) << "the boundary between columns 1 and 2";
    EXPECT_EQ(down.m_bends[2].x, 500);
    EXPECT_EQ(up.m_bends[1].x, 495) << "the second line moved 5 to the left";
    EXPECT_EQ(up.m_bends[2].x, 495);
    EXPECT_EQ(up.m_bends[1].xMin, 475);
    EXPECT_EQ(up.m_bends[1].xMax, 515);

    // Routing again gives the same lines: the last layout's lines are no
    // obstacles to the next.
    const std::string before = Bends(3) + "|" + Bends(4);
    d.RouteAll();
    EXPECT_EQ(Bends(3) + "|" + Bends(4), before);

    // A line that would leave its band jumps to the band's far end.
    BlockReference other(&d, 1, 1, 2, nullptr);
    other.m_bends = {RoutePoint(476, 0), RoutePoint(476, 100)};
    RoutePoint a = blockDiagramBand(476, 10, 475, 515), b = blockDiagramBand(476, 50, 475, 515);
    EXPECT_TRUE(other.SeparateSegment(a, b, other));
    EXPECT_EQ(a.x, 515);
    EXPECT_EQ(b.x, 515);
}

TEST_F(BlockDiagramTest, ArrowHeadsSitOnTheLastSegmentAndCollapseOnShortOnes)
{
    struct Case {
        CPoint start, end;
        CPoint base, wing1, wing2;
    };
    const Case cases[] = {
        {{0, 0}, {20, 0}, {14, 0}, {13, -1}, {13, 2}},
        {{0, 0}, {0, 20}, {0, 14}, {1, 14}, {-2, 14}},
        {{0, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 0}},
        {{0, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}},
    };
    for (const Case& c : cases) {
        CPoint base, w1, w2;
        BlockDiagram::ComputeArrowHead(c.start, c.end, 6.0, 45, base, w1, w2);
        EXPECT_EQ(base, c.base) << c.end.x << "," << c.end.y;
        EXPECT_EQ(w1, c.wing1) << c.end.x << "," << c.end.y;
        EXPECT_EQ(w2, c.wing2) << c.end.x << "," << c.end.y;
    }
}

TEST_F(BlockDiagramTest, MeasuringWidensEveryBoxToTheLongestName)
{
    BlockDiagram& d = Make(2);
    BlockDiagramStubMetric metric;
    d.Measure(metric);
    // Ten average characters (50) + 20; rows twice the box height (name
    // height 11 + 6).
    EXPECT_EQ(d.m_nodeWidth, 70);
    EXPECT_EQ(d.m_columnPitch, 105);
    EXPECT_EQ(d.m_nodeHeight, 17);
    EXPECT_EQ(d.m_rowPitch, 34);
    Node(2).m_label = "A rather long block name"; // 24 characters: 120 + 5
    d.Measure(metric);
    EXPECT_EQ(d.m_nodeWidth, 145);
    EXPECT_EQ(d.m_columnPitch, 217) << "1.5 times the width, truncated";
    CRect one, two;
    Node(1).GetRect(one);
    Node(2).GetRect(two);
    EXPECT_EQ(one.Width(), two.Width());
    // The number line adds its height and the separator's room.
    d.m_BlockDrawNo = true;
    d.Measure(metric);
    EXPECT_EQ(d.m_nodeHeight, 11 + 10 + 11);
}

TEST_F(BlockDiagramTest, HitsNeedThreeUnitsOfADrawnLine)
{
    BlockDiagram& d = Make(1, {{0, 1}});
    ASSERT_EQ(Bends(0), "225,35 265,35");
    EXPECT_EQ(d.ReferenceAt(CPoint(245, 38)), d.m_references[0].get());
    EXPECT_EQ(d.ReferenceAt(CPoint(245, 32)), d.m_references[0].get());
    EXPECT_EQ(d.ReferenceAt(CPoint(245, 39)), nullptr);
    EXPECT_EQ(d.ReferenceAt(CPoint(275, 35)), nullptr) << "past the end of the segment";
    // A link from Unref is never hit.
    BlockDiagram& u = Make(1);
    ASSERT_TRUE(u.m_unrefNode);
    const BlockReference* link = u.m_unrefNode->m_outgoing.at(0);
    ASSERT_GE(link->m_bends.size(), 2u);
    EXPECT_FALSE(link->HitTest(link->m_bends[0].Point()));
}

TEST_F(BlockDiagramTest, ReferencesToDeeperLevelsCanBeLeftOut)
{
    BlockDiagram& d = Make(1, {{0, 1}, {1, 0}, {1, 1}});
    BlockReference* down = d.m_references[0].get();
    BlockReference* up = d.m_references[1].get();
    BlockReference* self = d.m_references[2].get();
    EXPECT_TRUE(down->IsDrawn());
    EXPECT_FALSE(up->IsDrawn()) << "references up are off by default";
    EXPECT_FALSE(self->IsDrawn());
    d.m_RefDrawToLower = false;
    d.m_RefDrawToHigher = true;
    d.m_RefDrawToSame = true;
    EXPECT_FALSE(down->IsDrawn());
    EXPECT_TRUE(up->IsDrawn());
    EXPECT_TRUE(self->IsDrawn());
    // The line down lies on y 35, the one up on the next port slot.
    ASSERT_EQ(Bends(1), "265,40 225,40");
    EXPECT_EQ(d.ReferenceAt(CPoint(245, 35)), nullptr) << "the line down is not hit";
    EXPECT_EQ(d.ReferenceAt(CPoint(245, 40)), up);
    EXPECT_FALSE(down->IsInsideRect(CRect(0, 0, 1000, 1000)));
    EXPECT_TRUE(up->IsInsideRect(CRect(0, 0, 1000, 1000)));

    // Marks invert what is below them; a reference that is not drawn gets
    // none.
    ASSERT_TRUE(InitWidgetLayer());
    CDC screen;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 400, 100));
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, 400, 100, WHITENESS);
    down->m_selected = true;
    d.DrawSelection(&dc);
    EXPECT_EQ(bitmap.GetPixel(225, 35), RGB(255, 255, 255));
    down->m_selected = false;
    up->m_selected = true;
    d.DrawSelection(&dc);
    const CPoint end = up->m_bends.back().Point();
    EXPECT_EQ(bitmap.GetPixel(end.x, end.y), RGB(0, 0, 0));
    EXPECT_EQ(bitmap.GetPixel(end.x - 3, end.y), RGB(255, 255, 255)) << "a mark is 4 units wide";
    d.DrawSelection(&dc);
    EXPECT_EQ(bitmap.GetPixel(end.x, end.y), RGB(255, 255, 255)) << "drawn twice, it is gone";
    // A node's marks stand outside its box, one per port.
    Node(1).m_selected = true;
    up->m_selected = false;
    d.DrawSelection(&dc);
    CRect box;
    Node(1).GetRect(box);
    EXPECT_EQ(bitmap.GetPixel((box.left + box.right) / 2, box.top - 2), RGB(0, 0, 0));
    EXPECT_EQ(bitmap.GetPixel((box.left + box.right) / 2, box.top + 1), RGB(255, 255, 255));
}

TEST_F(BlockDiagramTest, TheProjectsObjectsReportTheirJumpsAndChangesFollow)
{
    auto* jump = new DTxJump;
    jump->m_BlockNo.SetValue(2);
    project_->GetBlockContainer()->DeleteAll();
    auto* zero = new DTextBlock(0);
    zero->AddTail(jump);
    project_->GetBlockContainer()->AddTail(zero);
    project_->GetBlockContainer()->AddTail(new DTextBlock(1));
    project_->GetBlockContainer()->AddTail(new DTextBlock(2));
    diagram_ = std::make_unique<BlockDiagram>(project_.get());
    BlockDiagram& d = *diagram_;
    ASSERT_EQ(d.m_references.size(), 1u);
    EXPECT_EQ(d.m_references[0]->m_object, jump);
    EXPECT_EQ(d.m_references[0]->m_kind, 1);
    EXPECT_EQ(Cell(Node(2)), "1/0");
    EXPECT_EQ(Node(1).m_treeParent, d.m_unrefNode);

    // Nothing changed: no relayout asked for.
    EXPECT_FALSE(d.RefreshBlock(0));
    // Renamed: new label, laid out again.
    Node(2).m_column = 7;
    auto* two = project_->GetBlockContainer()->FindBlock(2);
    two->m_Name.SetText("Pumps");
    EXPECT_TRUE(d.RefreshBlock(2));
    EXPECT_EQ(Node(2).GetLabel(), "Pumps");
    EXPECT_EQ(Node(2).m_column, 1u) << "laid out again";
    // Only the display signal changed: a change as well.
    two->m_IODisplay.Assign("D100");
    ASSERT_FALSE(two->m_IODisplay.GetText().IsEmpty());
    EXPECT_TRUE(d.RefreshBlock(2));
    EXPECT_EQ(Node(2).m_displaySignal, two->m_IODisplay.GetText());
    // The jump now leads to block 1: the old reference goes, a new one
    // comes, and block 1 leaves the Unref node.
    jump->m_BlockNo.SetValue(1);
    EXPECT_TRUE(d.RefreshBlock(0));
    ASSERT_EQ(d.m_references.size(), 1u);
    EXPECT_EQ(d.m_references[0]->m_to, 1u);
    EXPECT_EQ(Node(0).m_outgoing.size(), 1u);
    EXPECT_EQ(Node(1).m_treeParent, &Node(0));

    // A new block joins with its references; a removed one takes its own
    // references along and leaves the others without a target.
    auto* three = new DTextBlock(3);
    auto* back = new DTxJump;
    back->m_BlockNo.SetValue(0);
    three->AddTail(back);
    project_->GetBlockContainer()->AddTail(three);
    EXPECT_TRUE(d.AddBlock(3));
    EXPECT_FALSE(d.AddBlock(9)) << "no such block";
    ASSERT_EQ(d.m_references.size(), 2u);
    EXPECT_TRUE(d.RemoveBlock(1));
    EXPECT_EQ(d.FindNode(1), nullptr);
    EXPECT_EQ(d.m_references[0]->m_toNode, nullptr);
    EXPECT_FALSE(d.m_references[0]->IsDrawn());
    EXPECT_TRUE(d.m_references[0]->m_bends.empty()) << "a reference without a target is not routed";
    EXPECT_TRUE(d.RemoveBlock(3));
    ASSERT_EQ(d.m_references.size(), 1u);
    EXPECT_FALSE(d.RemoveBlock(3));
    BlockReference* left = d.m_references[0].get();
    EXPECT_TRUE(d.RemoveReference(left));
    EXPECT_TRUE(Node(0).m_outgoing.empty());
    EXPECT_TRUE(d.m_references.empty());
    BlockReference stranger(&d, 1, 0, 1, nullptr);
    EXPECT_FALSE(d.RemoveReference(&stranger)) << "not one of the diagram's: left alone";
}

TEST_F(BlockDiagramTest, TheSettingsMirrorReadsAndWritesTheProjects)
{
    DBlockDiagramSettings* s = project_->GetBlockDiagramSettings();
    ASSERT_TRUE(s);
    s->m_RefDrawStraight.SetValue(0);
    s->m_ColorBlockGraph.SetColor(RGB(1, 2, 3));
    s->m_OpenNewBlock.SetValue(0);
    BlockDiagram& d = Make(0);
    EXPECT_FALSE(d.m_RefDrawStraight);
    EXPECT_EQ(d.m_ColorBlockGraph, RGB(1, 2, 3));
    EXPECT_FALSE(d.m_OpenNewBlock);
    EXPECT_EQ(d.m_nameLogFont.lfHeight, -11);
    d.m_BlockDrawIO = true;
    d.m_nameLogFont.lfHeight = -14;
    d.StoreSettings();
    EXPECT_EQ(s->m_BlockDrawIO.GetValue(), 1);
    LOGFONT font;
    ASSERT_TRUE(s->m_BlockNameLOGFONT.GetLogFont(font));
    EXPECT_EQ(font.lfHeight, -14);
}

} // namespace
