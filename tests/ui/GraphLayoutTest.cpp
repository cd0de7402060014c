// The layout, style and series commands of the graphic editing engine on a
// block of a 320 x 240 display, without a window: alignment against the
// last selected object, same size, even spacing, tiling, front and back
// order, grouping, the style setters with the project's defaults, and
// series built from pairs of like objects.
#include "docmodel/ObjectKinds.h"
#include "platform/ui/Dialog.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "screenobjects/DGrAnaBar.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrStaticText.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WidgetTest.h"
#include "ui/editors/CDiaCreateSeries.h"
#include "ui/editors/GraphBlockEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Stands in for the editor's window. Repainting does nothing and both modifier keys report as up,
// so a selection made through the engine cannot be changed by a key that happens to be held down.
class GraphLayoutWindow : public GraphEditorWindow {
public:
    void InvalidateWindowRect(const CRect*) override {}
    void RefreshStyleBar() override { ++styleRefreshes; }
    int IsShiftDown() override { return 0; }
    int IsCtrlDown() override { return 0; }
    int styleRefreshes = 0;
};

// DRect edges are inclusive: an object at x 10 with width 5 gives left 10 and right 14. The
// expected rectangles in these tests are written that way.
DRect GraphLayoutTestRect(const DGrObject* object)
{
    DRect r;
    object->GetRect(r);
    return r;
}

// Puts an editing engine on block 7 of a project. The helpers append objects at the tail of the
// block and select them in the same step, so the order of the calls fixes both the stacking (first
// call in front) and the selection (last call is the reference). Tests that need an unselected
// object call AddTail themselves.
class GraphLayoutTest : public ::testing::Test {
protected:
    GraphLayoutTest()
    {
        // The container is dereferenced just below, so a project that comes without one gets its
        // contents first.
        if (!project_.Get()->GetBlockContainer())
            project_.Get()->CreateContents(0);
        block_ = dynamic_cast<DGraphicBlock*>(project_.Get()->GetBlockContainer()->GetOrCreateBlock(7, 1));
        context_.Attach(nullptr, project_.Get(), block_, nullptr);
        context_.SetMargins(0, 0, 0, 0);
        // Built last because it takes the block pointer by value: block_ must already be set, and
        // the context attached to that block.
        editor_ = std::make_unique<GraphBlockEditor>(&window_, &context_, block_);
    }

public:
    // A rectangle at the tail (the back) of the block, selected after the
    // ones before it.
    DGrRectangle* Select(int x, int y, int w, int h)
    {
        auto* r = new DGrRectangle(x, y, w, h);
        block_->AddTail(r);
        editor_->AddToSelection(r);
        return r;
    }
    // Hands back the object's own type, so a caller can go on setting fields that DGrObject does
    // not have. Position and text may be set after the object is selected, because the commands
    // run later.
    template <class T>
    T* SelectNew(T* object)
    {
        block_->AddTail(object);
        editor_->AddToSelection(object);
        return object;
    }
    // Lists the block from head to tail, which is from front to back. Comparing the pointers shows
    // both the order and that no object was replaced by a copy.
    std::vector<DBase*> Order() const
    {
        std::vector<DBase*> order;
        POSITION p;
        for (DBase* child = block_->GetFirst(p); child; child = block_->GetNext(p))
            order.push_back(child);
        return order;
    }
    // Keeps the order of selection, which matters because the alignment commands use the last
    // entry as their reference.
    std::vector<DGrObject*> Selection() const
    {
        std::vector<DGrObject*> s;
        for (int i = 0; i < editor_->GetSelectionCount(); ++i)
            s.push_back(editor_->GetSelectedAt(i));
        return s;
    }
    // A bar graph of 16 x 16 pixels on a register.
    DGrAnaBar* Bar(int x, int y, const char* address)
    {
        auto* bar = SelectNew(new DGrAnaBar);
        bar->SetX(x);
        bar->SetY(y);
        bar->SetWidth(16);
        bar->SetHeight(16);
        SetAddress(bar->m_IO, address);
        return bar;
    }
    DGrStaticText* Text(int x, int y, const char* text)
    {
        auto* t = SelectNew(new DGrStaticText);
        t->SetX(x);
        t->SetY(y);
        t->m_Text.SetText(text, 0);
        return t;
    }
    // The new objects of the block (at its head) after a series, front to
    // back reversed: in the order they were made.
    std::vector<DGrObject*> Made(size_t before) const
    {
        // Needs at least `before` objects in the block, since the subtraction below is unsigned.
        std::vector<DBase*> order = Order();
        std::vector<DGrObject*> made;
        // New objects are put at the head, so the newest has index 0. With five objects and before
        // = 2 the loop visits 2, 1, 0, which is first made to last made. Testing before
        // decrementing lets the unsigned index stop at zero.
        for (size_t i = order.size() - before; i-- > 0;)
            made.push_back(static_cast<DGrObject*>(order[i]));
        return made;
    }

    GraphicProject project_;
    DGraphicBlock* block_ = nullptr;
    CScreenContext context_;
    GraphLayoutWindow window_;
    // Holds pointers to the window, the context and the block. It is declared after them and after
    // the project, so it is destroyed before them.
    std::unique_ptr<GraphBlockEditor> editor_;
    ScriptedUser user_;
};

} // namespace

// Runs each command on three rectangles selected in the order a, b, reference. The first two must
// land on their expected places, the reference must stay, and the whole command must count as one
// undo step.
TEST_F(GraphLayoutTest, AlignmentSizeAndTilingFollowTheLastSelectedObject)
{
    using E = GraphBlockEditor;
    struct Case {
        const char* name;
        // The commands share one signature, so a member pointer lets a single loop run them all.
        void (E::*command)();
        DRect a, b, reference;
        DRect aAfter, bAfter;
    };
    // Moves keep the size: aligning right puts the 20 pixel wide b at 34 - 19 = 15. Same width
    // grows a to 40 pixels, which from 300 would end at 339, so it shifts by 20 to 280..319. Same
    // size does this at the bottom too: 230 + 30 - 1 = 259 is 20 past row 239, so the top becomes
    // 210. Tiling starts one pixel past the reference, at 49 + 1 = 50, for a and b alike; b is not
    // placed after a.
    const Case cases[] = {
        {"left", &E::AlignLeft, {10, 0, 19, 9}, {40, 20, 49, 29}, {25, 40, 34, 49}, {25, 0, 34, 9}, {25, 20, 34, 29}},
        {"right", &E::AlignRight, {10, 0, 19, 9}, {40, 20, 59, 29}, {25, 40, 34, 49}, {25, 0, 34, 9}, {15, 20, 34, 29}},
        {"bottom", &E::AlignBottom, {0, 0, 9, 9}, {20, 0, 29, 19}, {40, 30, 49, 39}, {0, 30, 9, 39}, {20, 20, 29, 39}},
        // Centres by truncating division: (10 + 14) / 2 - (0 + 9) / 2 = 8.
        {"vertical centre",
         &E::AlignVerticalCenter,
         {0, 0, 9, 9},
         {20, 11, 29, 12},
         {40, 10, 49, 14},
         {0, 8, 9, 17},
         {20, 12, 29, 13}},
        {"horizontal centre",
         &E::AlignHorizontalCenter,
         {0, 0, 9, 9},
         {0, 20, 3, 29},
         {10, 40, 14, 49},
         {8, 0, 17, 9},
         {11, 20, 14, 29}},
        // A right edge past the last column moves the object left.
        {"same width",
         &E::MakeSameWidth,
         {300, 0, 309, 9},
         {0, 20, 4, 29},
         {0, 40, 39, 49},
         {280, 0, 319, 9},
         {0, 20, 39, 29}},
        {"same size",
         &E::MakeSameSize,
         {0, 230, 9, 239},
         {50, 0, 54, 4},
         {100, 100, 119, 129},
         {0, 210, 19, 239},
         {50, 0, 69, 29}},
        {"tile vertically",
         &E::TileVertical,
         {0, 0, 9, 9},
         {30, 5, 39, 24},
         {60, 40, 69, 49},
         {0, 50, 9, 59},
         {30, 50, 39, 69}},
        {"tile horizontally",
         &E::TileHorizontal,
         {0, 0, 9, 9},
         {5, 30, 24, 39},
         {40, 60, 49, 69},
         {50, 0, 59, 9},
         {50, 30, 69, 39}},
    };
    for (const Case& c : cases) {
        // The selection holds pointers to objects of the block, so it is emptied before the block
        // is.
        editor_->ClearSelection();
        block_->DeleteAll();
        DGrRectangle* a = Select(c.a.left, c.a.top, c.a.Width(), c.a.Height());
        DGrRectangle* b = Select(c.b.left, c.b.top, c.b.Width(), c.b.Height());
        DGrRectangle* reference = Select(c.reference.left, c.reference.top, c.reference.Width(), c.reference.Height());
        // Read after the objects are in place, so that the difference belongs to the command
        // alone.
        const int undo = editor_->GetUndoCount();
        ((*editor_).*c.command)();
        EXPECT_EQ(GraphLayoutTestRect(a), c.aAfter) << c.name;
        EXPECT_EQ(GraphLayoutTestRect(b), c.bAfter) << c.name;
        EXPECT_EQ(GraphLayoutTestRect(reference), c.reference) << c.name;
        EXPECT_EQ(editor_->GetUndoCount(), undo + 1) << c.name;
    }

    // One selected object: nothing, not even an undo step.
    editor_->ClearSelection();
    DGrRectangle* alone = Select(10, 10, 5, 5);
    const int undo = editor_->GetUndoCount();
    editor_->AlignLeft();
    editor_->TileVertical();
    EXPECT_EQ(GraphLayoutTestRect(alone), DRect(10, 10, 14, 14));
    EXPECT_EQ(editor_->GetUndoCount(), undo);
}

// A line has a start and an end, not just a bounding rectangle. Aligning must shift both corners
// by the same amount, or a rising line could come out falling.
TEST_F(GraphLayoutTest, AlignedLinesKeepTheirDirection)
{
    auto* line = SelectNew(new DGrLine);
    line->SetCorners(DPoint(0, 20), DPoint(20, 0));
    DPoint a, b;
    line->GetCorners(a, b);
    // Makes sure that the corners come back in the order they were set. Without this the checks
    // after the move would say nothing about direction.
    ASSERT_EQ(a, DPoint(0, 20));
    Select(50, 50, 10, 10);
    // The line's left edge is 0 and the reference's is 50, so both x values grow by 50 while the y
    // values 20 and 0 stay.
    editor_->AlignLeft();
    line->GetCorners(a, b);
    EXPECT_EQ(a, DPoint(50, 20));
    EXPECT_EQ(b, DPoint(70, 0));
}

// Spacing sorts by position, not by selection. The gap is the distance from the first start to the
// last start, less the sizes of all but the last object, divided by the number of gaps. The
// division truncates, and laying the objects out from the first one lets the last one drift
// inwards.
TEST_F(GraphLayoutTest, SpacingEvenlyKeepsTheEndsAndLosesTheFractionsAtTheBottom)
{
    // Both arrays are in selection order: middle, top, bottom. The objects are 10 high, so with
    // ends at 0 and 101 the gap is (101 - 20) / 2 = 40. The middle goes to 0 + 10 + 40 = 50 and
    // the bottom to 50 + 10 + 40 = 100, one less than it had.
    struct Case {
        int ys[3];
        int expected[3];
    };
    // Selected out of order: the middle one first.
    for (const Case& c :
         {Case{{50, 0, 100}, {50, 0, 100}}, Case{{50, 0, 101}, {50, 0, 100}}, Case{{70, 0, 100}, {50, 0, 100}}}) {
        editor_->ClearSelection();
        block_->DeleteAll();
        DGrRectangle* r[3];
        // A different x for each rectangle shows that vertical spacing leaves the columns alone.
        for (int i = 0; i < 3; ++i)
            r[i] = Select(10 * i, c.ys[i], 5, 10);
        editor_->SpaceEvenlyVertical();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(r[i]->GetY(), c.expected[i]) << c.ys[0] << "," << c.ys[1] << "," << c.ys[2] << " #" << i;
            EXPECT_EQ(r[i]->GetX(), 10 * i);
        }
    }
    // Horizontally with widths: gap (200 - 0 - (20 + 30 + 10)) / 3 = 46;
    // the right one moves in by the lost fractions.
    editor_->ClearSelection();
    block_->DeleteAll();
    DGrRectangle* left = Select(0, 0, 20, 5);
    DGrRectangle* right = Select(200, 0, 10, 5);
    // The two middle objects overlap, so their left edges 30 and 31 decide who comes first. From
    // there mid1 is at 20 + 46 = 66, mid2 at 66 + 30 + 46 = 142 and the right one at 142 + 10 + 46
    // = 198.
    DGrRectangle* mid1 = Select(30, 0, 30, 5);
    DGrRectangle* mid2 = Select(31, 9, 10, 5);
    editor_->SpaceEvenlyHorizontal();
    EXPECT_EQ(left->GetX(), 0);
    EXPECT_EQ(mid1->GetX(), 66);
    EXPECT_EQ(mid2->GetX(), 142);
    EXPECT_EQ(right->GetX(), 198);

    // Two objects are not spaced.
    editor_->ClearSelection();
    // The four rectangles from above are still in the block but no longer selected; just the two
    // selected here count.
    DGrRectangle* one = Select(0, 0, 5, 5);
    Select(0, 100, 5, 5);
    const int undo = editor_->GetUndoCount();
    editor_->SpaceEvenlyVertical();
    EXPECT_EQ(one->GetY(), 0);
    EXPECT_EQ(editor_->GetUndoCount(), undo);
}

// The selected a and c are separated by the unselected b. Moving must gather them at one end as a
// before c, and leave b before d, in both directions.
TEST_F(GraphLayoutTest, FrontAndBackKeepTheMovedObjectsInTheirOrder)
{
    DGrRectangle* a = Select(0, 0, 5, 5);
    auto* b = new DGrRectangle(10, 0, 5, 5);
    block_->AddTail(b);
    DGrRectangle* c = Select(20, 0, 5, 5);
    auto* d = new DGrRectangle(30, 0, 5, 5);
    block_->AddTail(d);
    // Adding objects may have marked the block, so the flag is cleared to let the last check speak
    // for the moves.
    block_->SetModified(0);

    editor_->MoveToBack();
    EXPECT_EQ(Order(), (std::vector<DBase*>{b, d, a, c}));
    editor_->MoveToFront();
    EXPECT_EQ(Order(), (std::vector<DBase*>{a, c, b, d}));
    // The new order is saved with the block.
    EXPECT_TRUE(block_->IsModified());
}

// Goes from three loose objects to a group and back, then repeats the ungrouping with a group
// built by hand in the opposite member order. The block's size is compared after each step, so
// grouping must neither add to it nor lose a member's share.
TEST_F(GraphLayoutTest, GroupAndUngroupKeepTheBlockSizeAndTheMembersOrder)
{
    DGrRectangle* m1 = Select(0, 0, 10, 10);
    DGrRectangle* m2 = Select(20, 0, 10, 10);
    DGrRectangle* m3 = Select(40, 0, 10, 10);
    auto* other = new DGrRectangle(100, 100, 10, 10);
    block_->AddTail(other);
    // Brings the stored size up to date first; the later comparisons would otherwise start from a
    // stale value.
    block_->ComputeSize();
    const int size = block_->GetSize();
    ASSERT_GT(size, 0);

    auto* group = dynamic_cast<DGrGroup*>(editor_->Group());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Order(), (std::vector<DBase*>{group, other}));
    EXPECT_EQ(block_->GetSize(), size);
    EXPECT_EQ(Selection(), std::vector<DGrObject*>{group});
    // The group spans its members: from x 0 to 40 + 10 - 1 = 49, and y 0 to 9. The unselected
    // object at 100, 100 has no part in it.
    EXPECT_EQ(GraphLayoutTestRect(group), DRect(0, 0, 49, 9));

    // The members were taken from the back: ungrouping puts each at the
    // front in member order, which gives the old order back.
    editor_->Ungroup();
    EXPECT_EQ(Order(), (std::vector<DBase*>{m1, m2, m3, other}));
    EXPECT_EQ(Selection(), (std::vector<DGrObject*>{m3, m2, m1}));
    EXPECT_EQ(block_->GetSize(), size);
    // Leaving a group has to clear the member's link to it and make the block the parent again, or
    // the object would point at a group that is no longer in the block.
    EXPECT_EQ(m1->GetGroup(), nullptr);
    EXPECT_EQ(m1->GetParent(), block_);

    // A group of M1, M2, M3: M3 ends in front, all three selected.
    editor_->ClearSelection();
    auto* made = new DGrGroup(0, 0, 50, 10);
    for (DGrObject* m : {static_cast<DGrObject*>(m1), static_cast<DGrObject*>(m2), static_cast<DGrObject*>(m3)}) {
        // RemoveAt unlinks the object without destroying it, as the next line goes on using it.
        // Taking it out first keeps it from being in the block and in the group at once.
        block_->RemoveAt(block_->Find(m));
        made->AddMember(m);
    }
    // The group stands behind the other object here, yet its members come out in front of it:
    // ungrouping puts them at the head of the block, not at the group's place.
    block_->AddTail(made);
    editor_->AddToSelection(made);
    editor_->Ungroup();
    EXPECT_EQ(Order(), (std::vector<DBase*>{m3, m2, m1, other}));
    EXPECT_EQ(Selection(), (std::vector<DGrObject*>{m1, m2, m3}));
    EXPECT_EQ(block_->GetSize(), size);

    // Ungrouping an object that is not a group only clears the selection.
    editor_->ClearSelection();
    editor_->AddToSelection(other);
    editor_->Ungroup();
    EXPECT_EQ(editor_->GetSelectionCount(), 0);
    // The object that was not a group is still there, next to the three former members.
    EXPECT_EQ(block_->GetCount(), 4);
}

namespace {

// A block that takes no group.
class GraphLayoutRefusingBlock : public DGraphicBlock {
public:
    // A result of 0 tells the caller that the child was not taken. Other kinds go on to the real
    // block, so that members can still be put back.
    int AddHead(DBase* child) override
    {
        return child && child->GetTypeId() == kKindGrGroup ? 0 : DGraphicBlock::AddHead(child);
    }
};

} // namespace

// By the time the block refuses the group, its members may already have been taken out. The
// command must return null with both objects in the block, selected and belonging to no group.
TEST_F(GraphLayoutTest, AGroupTheBlockRefusesLeavesTheSelection)
{
    GraphLayoutRefusingBlock refusing;
    // A second editor on its own block; it shares the fixture's window and context. Being declared
    // after the block, it goes away before it.
    GraphBlockEditor editor(&window_, &context_, &refusing);
    auto* a = new DGrRectangle(0, 0, 5, 5);
    auto* b = new DGrRectangle(10, 0, 5, 5);
    refusing.AddTail(a);
    refusing.AddTail(b);
    editor.AddToSelection(a);
    editor.AddToSelection(b);
    EXPECT_EQ(editor.Group(), nullptr);
    EXPECT_EQ(refusing.GetCount(), 2);
    EXPECT_EQ(editor.GetSelectionCount(), 2);
    EXPECT_EQ(a->GetGroup(), nullptr);
}

// The setters differ in what they do to the project's defaults while objects are selected: a
// pattern or a colour leaves them alone, a line width replaces them. The steps build on each
// other, as the objects selected for the pattern stay selected for the width and the colour.
TEST_F(GraphLayoutTest, StyleSettersChangeTheSelectionOrTheDefaults)
{
    DProject* project = project_.Get();
    // Starts from solid and three pixels, so that both the pattern and the width that dashing
    // forces are visible changes.
    project->m_Pattern.SetValue(DFPattern::Solid);
    project->m_LineWidth.SetValue(3);

    // Nothing selected: only the default.
    DFPattern dashed;
    dashed.SetValue(DFPattern::Dashed);
    editor_->SetPattern(dashed);
    EXPECT_EQ(project->m_Pattern.GetValue(), unsigned(DFPattern::Dashed));
    // A dashed line is one pixel wide.
    EXPECT_EQ(project->m_LineWidth.GetValue(), 1u);

    // Selected objects take it; the default stays.
    project->m_Pattern.SetValue(DFPattern::Solid);
    DGrRectangle* a = Select(0, 0, 10, 10);
    auto* group = new DGrGroup(20, 0, 10, 10);
    auto* member = new DGrRectangle(20, 0, 10, 10);
    // The member is reached through the group alone, as it is not selected itself. This shows that
    // a style passes down to the members.
    group->AddMember(member);
    SelectNew(group);
    block_->SetModified(0);
    editor_->SetPattern(dashed);
    DFPattern pattern;
    ASSERT_TRUE(a->GetPattern(pattern));
    EXPECT_EQ(pattern.GetValue(), unsigned(DFPattern::Dashed));
    // The variable still holds Dashed from the rectangle above, so the return value must be
    // checked: a failed call could leave the old value and look like a match.
    ASSERT_TRUE(member->GetPattern(pattern));
    EXPECT_EQ(pattern.GetValue(), unsigned(DFPattern::Dashed));
    EXPECT_EQ(project->m_Pattern.GetValue(), unsigned(DFPattern::Solid));
    EXPECT_TRUE(block_->IsModified());

    // A line width other than 1 makes the default solid, and is always the
    // default.
    project->m_Pattern.SetValue(DFPattern::Dashed);
    DFLineWidth width;
    width.SetValue(4);
    // The rectangle and the group are still selected here, which is what tells this default apart
    // from the pattern's.
    editor_->SetLineWidth(width);
    EXPECT_EQ(project->m_LineWidth.GetValue(), 4u);
    EXPECT_EQ(project->m_Pattern.GetValue(), unsigned(DFPattern::Solid));

    // Colours of selected objects leave the default alone.
    const unsigned fgDefault = project->m_DefaultObjectFgColor.GetValue();
    editor_->SetFgColor(DFColor(5));
    DFColor fg;
    ASSERT_TRUE(a->GetFgColor(fg));
    EXPECT_EQ(fg.GetValue(), 5u);
    EXPECT_EQ(project->m_DefaultObjectFgColor.GetValue(), fgDefault);
}

// The style bar needs one value for each property and a mark where the selected objects differ.
// Here the colour is equal, the line width differs, and the pattern was left as both were created.
TEST_F(GraphLayoutTest, TheCommonStyleMarksWhatTheSelectionDisagreesOn)
{
    DGrRectangle* a = Select(0, 0, 10, 10);
    DGrRectangle* b = Select(20, 0, 10, 10);
    a->SetFgColor(DFColor(3));
    b->SetFgColor(DFColor(3));
    DFLineWidth one, two;
    one.SetValue(1);
    two.SetValue(2);
    a->SetLineWidth(one);
    b->SetLineWidth(two);

    GraphSelectionStyle style = editor_->GetSelectionStyle();
    EXPECT_EQ(style.fgColor.GetValue(), 3u);
    EXPECT_FALSE(style.fgColorMixed);
    EXPECT_TRUE(style.lineWidthMixed);
    EXPECT_FALSE(style.patternMixed);
    // A rectangle has no font: the project's default shows, not mixed.
    EXPECT_FALSE(style.fontMixed);
    EXPECT_TRUE(style.font.IsEqual(project_.Get()->m_Font));

    // One object never disagrees with itself or with the defaults.
    editor_->RemoveFromSelection(b);
    // The style is a snapshot taken at the call, so it has to be asked for again after the
    // selection changes.
    style = editor_->GetSelectionStyle();
    EXPECT_FALSE(style.lineWidthMixed);
    EXPECT_EQ(style.lineWidth.GetValue(), 1u);
}

namespace {

// A text-like object whose font choice refits its width, as texts do.
class GraphLayoutFontBox : public DGrRectangle {
public:
    GraphLayoutFontBox() : DGrRectangle(10, 10, 40, 20) {}
    // Returning 1 says that the object has a font; a plain rectangle takes no part in the font
    // comparison.
    int GetFont(DFFont& out) const override
    {
        out.CopyFrom(font);
        return 1;
    }
    int SetFont(const DFFont& f) override
    {
        font.CopyFrom(f);
        // Stands for the refit. Whatever the font, the box becomes 90 wide, so a rectangle from 10
        // to 99 shows that the change of width was kept, and one from 10 to 49 that it was undone.
        SetWidth(90);
        return 1;
    }
    DFFont font;
};

} // namespace

// A fixed font may resize the object, and a group around it must follow. With a resizable font the
// object keeps the rectangle it had. In both cases the font also becomes the project's default,
// although objects are selected. The fixture is not used because the terminal option has to be
// given when the project is made.
TEST(GraphLayoutFontTest, AResizableFontKeepsTheDrawnPlaceAndRenewsTheGroup)
{
    GraphicTerminal::Options options;
    options.resizableFonts = true;
    GraphicProject project(options);
    if (!project.Get()->GetBlockContainer())
        project.Get()->CreateContents(0);
    auto* block = dynamic_cast<DGraphicBlock*>(project.Get()->GetBlockContainer()->GetOrCreateBlock(7, 1));
    CScreenContext context;
    context.Attach(nullptr, project.Get(), block, nullptr);
    GraphLayoutWindow window;
    GraphBlockEditor editor(&window, &context, block);
    auto* loose = new GraphLayoutFontBox;
    auto* member = new GraphLayoutFontBox;
    // Moves the member into the rectangle that the group is created with below, so the group fits
    // it before any font is set.
    member->SetY(50);
    auto* group = new DGrGroup(10, 50, 40, 20);
    group->AddMember(member);
    block->AddTail(loose);
    block->AddTail(group);
    editor.AddToSelection(loose);
    editor.AddToSelection(group);

    DFFont fixed;
    fixed.FromString("Standard,8x16");
    editor.SetFont(fixed);
    EXPECT_EQ(GraphLayoutTestRect(loose), DRect(10, 10, 99, 29));
    // The group takes its grown member in.
    EXPECT_EQ(GraphLayoutTestRect(group), DRect(10, 50, 99, 69));
    EXPECT_TRUE(project.Get()->m_Font.IsEqual(fixed));

    DFFont resizable;
    resizable.FromString("Standard,Resizable");
    // Stops here if the text was not read as a resizable font, since the remaining checks depend
    // on that path.
    ASSERT_TRUE(resizable.IsResizable());
    // Undoes the growth to 90 from the fixed font. Otherwise a width of 90 set again could not be
    // told from one that was kept.
    loose->SetWidth(40);
    editor.SetFont(resizable);
    EXPECT_EQ(GraphLayoutTestRect(loose), DRect(10, 10, 49, 29));
    EXPECT_TRUE(loose->font.IsResizable());
    EXPECT_TRUE(project.Get()->m_Font.IsResizable());
}

// ----- series

TEST_F(GraphLayoutTest, ASeriesStepsPositionsAndAddressesFromThePair)
{
    // The positions and addresses are in the order the objects are made; `adjusted` says whether
    // the message about moved objects is expected.
    struct Case {
        int direction;
        int x[3];
        const char* io[3];
        bool adjusted;
    };
    // The bars at 10 and 30 give a step of 20, so forward continues 50, 70, 90. Backward would
    // give -10, -30, -50, and each is held at 0 instead. The addresses go on counting down even
    // when the position is limited.
    const Case cases[] = {
        {GraphBlockEditor::SERIES_FORWARD, {50, 70, 90}, {"D12", "D13", "D14"}, false},
        // Towards the left from the first bar: limited at the left edge.
        {GraphBlockEditor::SERIES_BACKWARD, {0, 0, 0}, {"D9", "D8", "D7"}, true},
    };
    for (const Case& c : cases) {
        editor_->ClearSelection();
        block_->DeleteAll();
        DGrAnaBar* first = Bar(10, 40, "D10");
        DGrAnaBar* second = Bar(30, 40, "D11");
        std::vector<DGrObject*> pairs, unpaired;
        // Pairs come as a flat list, two neighbours to a pair, with the left object first.
        // BuildSeries takes the list in this form.
        ASSERT_TRUE(editor_->FindSeriesPairs(GraphBlockEditor::SERIES_COLUMNS, pairs, unpaired));
        EXPECT_EQ(pairs, (std::vector<DGrObject*>{first, second}));
        EXPECT_TRUE(unpaired.empty());

        user_.TolerateMessages();
        // The messages add up over the cases because they share one scripted user, so the check
        // looks at the increase.
        const size_t shown = user_.Shown().size();
        editor_->BuildSeries(GraphBlockEditor::SERIES_COLUMNS, c.direction, 3, pairs);
        std::vector<DGrObject*> made = Made(2);
        ASSERT_EQ(made.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(made[size_t(i)]->GetX(), c.x[i]) << c.direction << " #" << i;
            EXPECT_EQ(made[size_t(i)]->GetY(), 40);
            EXPECT_EQ(std::string(static_cast<DGrAnaBar*>(made[size_t(i)])->m_IO.GetAddress().c_str()), c.io[i])
                << c.direction << " #" << i;
        }
        // The new objects join the selection after the pair, in the order they were made.
        EXPECT_EQ(Selection(), (std::vector<DGrObject*>{first, second, made[0], made[1], made[2]}));
        ASSERT_EQ(user_.Shown().size(), shown + (c.adjusted ? 1 : 0));
        if (c.adjusted) {
            EXPECT_EQ(user_.Shown().back().text, "Position for one or more objects were adjusted.");
            EXPECT_EQ(user_.Shown().back().caption, "Create series");
        }
    }
}

// The pairs have steps of 34 - 10 = 24 and 30 - 10 = 20. The wider one applies to both, so a2
// moves from 30 to 34, and from y 12 to its partner's 10. With a count of zero this lining up is
// all that happens.
TEST_F(GraphLayoutTest, PairsAreLinedUpToTheWidestStepAndCountZeroOnlyLinesUp)
{
    DGrAnaBar* a1 = Bar(10, 10, "D1");
    DGrAnaBar* a2 = Bar(30, 12, "D2");
    DGrAnaBar* b1 = Bar(10, 60, "D20");
    DGrAnaBar* b2 = Bar(34, 60, "D21");
    std::vector<DGrObject*> pairs, unpaired;
    ASSERT_TRUE(editor_->FindSeriesPairs(GraphBlockEditor::SERIES_COLUMNS, pairs, unpaired));
    EXPECT_EQ(pairs, (std::vector<DGrObject*>{a1, a2, b1, b2}));
    // Cuts the selection down to one object, so that the last check shows BuildSeries selecting
    // the pairs itself.
    editor_->ClearSelection();
    editor_->AddToSelection(a1);
    editor_->BuildSeries(GraphBlockEditor::SERIES_COLUMNS, GraphBlockEditor::SERIES_FORWARD, 0, pairs);
    EXPECT_EQ(a2->GetX(), 34);
    EXPECT_EQ(a2->GetY(), 10);
    EXPECT_EQ(b2->GetX(), 34);
    EXPECT_EQ(block_->GetCount(), 4);
    EXPECT_EQ(Selection(), (std::vector<DGrObject*>{a1, a2, b1, b2}));
}

// Pairing depends on kind, on lying in the same row or column, and for texts on the wording: equal
// texts pair, and so do texts that differ in a number at the end.
TEST_F(GraphLayoutTest, PairingByKindRowAndText)
{
    struct Case {
        const char* name;
        // The lambdas reach the helpers through a GraphLayoutTest reference. C++ does not grant a
        // derived test class protected access that way, so the helpers are public.
        std::function<void(GraphLayoutTest&)> select;
        int found;
        // These count objects, not pairs: 2 and 1 mean one pair and one object left over.
        size_t pairs, unpaired;
    };
    // Finding a pair is reported as success even if an object is left over, as with three in a
    // row, so a caller has to look at both lists. In the last case the average is (10 + 30 + 200)
    // / 3 = 80, and the banner appears in neither list.
    const Case cases[] = {
        {"three in a row", [](GraphLayoutTest& t) { t.Bar(10, 0, "D1"), t.Bar(30, 0, "D2"), t.Bar(50, 0, "D3"); }, 1, 2,
         1},
        {"different rows", [](GraphLayoutTest& t) { t.Bar(10, 0, "D1"), t.Bar(30, 100, "D2"); }, 0, 0, 2},
        {"different kinds", [](GraphLayoutTest& t) { t.Bar(10, 0, "D1"), t.Select(30, 0, 10, 10); }, 0, 0, 2},
        {"numbered texts", [](GraphLayoutTest& t) { t.Text(10, 0, "Level 9"), t.Text(100, 0, "Level 10"); }, 1, 2, 0},
        {"dashed numbers", [](GraphLayoutTest& t) { t.Text(10, 0, "Tank-7"), t.Text(100, 0, "Tank-12"); }, 1, 2, 0},
        {"one numbered", [](GraphLayoutTest& t) { t.Text(10, 0, "Level"), t.Text(100, 0, "Level 1"); }, 0, 0, 2},
        {"same plain text", [](GraphLayoutTest& t) { t.Text(10, 0, "Pump"), t.Text(100, 0, "Pump"); }, 1, 2, 0},
        // The banner is not paired, but its x (200) lifts the average to
        // 80, so that both bars lie left of it and find no partner.
        {"banner in the average",
         [](GraphLayoutTest& t) {
             t.Bar(10, 0, "D1"), t.Bar(30, 0, "D2");
             t.SelectNew(new DGrAlarmBanner)->SetX(200);
         },
         0, 0, 2},
    };
    for (const Case& c : cases) {
        editor_->ClearSelection();
        block_->DeleteAll();
        c.select(*this);
        std::vector<DGrObject*> pairs, unpaired;
        EXPECT_EQ(editor_->FindSeriesPairs(GraphBlockEditor::SERIES_COLUMNS, pairs, unpaired), c.found) << c.name;
        EXPECT_EQ(pairs.size(), c.pairs) << c.name;
        EXPECT_EQ(unpaired.size(), c.unpaired) << c.name;
    }

    // Rows: the same bars one above the other pair, side by side not.
    editor_->ClearSelection();
    block_->DeleteAll();
    Bar(10, 10, "D1");
    // The bar is two pixels out of line with the one above it; such a small offset still counts as
    // the same column.
    Bar(12, 40, "D2");
    std::vector<DGrObject*> pairs, unpaired;
    EXPECT_TRUE(editor_->FindSeriesPairs(GraphBlockEditor::SERIES_ROWS, pairs, unpaired));
    EXPECT_FALSE(editor_->FindSeriesPairs(GraphBlockEditor::SERIES_COLUMNS, pairs, unpaired));
}

namespace {

// Answers the series dialog as a user: orientation, direction and count
// typed, then the button.
struct GraphLayoutSeriesUser {
    // The defaults ask for three columns to the right and press OK. A test changes single fields
    // between dialogs, since the handler reads them each time one opens.
    int columns = 1, backward = 0, button = IDOK;
    const char* count = "3";
    int seen = 0;
    ModalDialogHandler previous;
    GraphLayoutSeriesUser()
    {
        // The handler keeps a pointer to this object, so it must be taken back before the object
        // goes. The destructor does that by restoring the handler found here.
        previous = SetModalDialogHandler([this](CDialog& dialog) {
            ++seen;
            // The orientation is pressed like a real click, so that the dialog reacts to it. The
            // direction buttons are set one by one, leaving exactly one of them checked.
            dialog.PressButton(columns ? CDiaCreateSeries::IDC_COLUMNS : CDiaCreateSeries::IDC_ROWS);
            dialog.CheckDlgButton(CDiaCreateSeries::IDC_FORWARD, backward ? 0 : 1);
            dialog.CheckDlgButton(CDiaCreateSeries::IDC_BACKWARD, backward ? 1 : 0);
            dialog.SetDlgItemText(CDiaCreateSeries::IDC_COUNT, count);
            return button;
        });
    }
    ~GraphLayoutSeriesUser() { SetModalDialogHandler(previous); }
};

} // namespace

// Takes the command through its four outcomes: an object left over, no pair, cancel, and success.
// The dialog comes up each time, even when no series can follow.
TEST_F(GraphLayoutTest, TheCommandTellsWhyNoSeriesWasMade)
{
    GraphLayoutSeriesUser dialog;
    user_.TolerateMessages();

    // An unpaired bar: the message, and nothing changes.
    DGrAnaBar* a = Bar(10, 0, "D1");
    Bar(30, 0, "D2");
    Bar(50, 0, "D3");
    // Two of the three bars do form a pair, but the one left over stops the whole command before
    // anything is built or recorded for undo.
    editor_->CreateSeries();
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, "Object not part of a pair found.");
    EXPECT_EQ(user_.Shown()[0].caption, "Create series");
    EXPECT_EQ(block_->GetCount(), 3);
    EXPECT_EQ(editor_->GetUndoCount(), 0);

    // Nothing pairs.
    editor_->ClearSelection();
    editor_->AddToSelection(a);
    editor_->CreateSeries();
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(user_.Shown()[1].text, "No pairs found.");

    // Cancel: nothing at all.
    editor_->AddToSelection(static_cast<DGrObject*>(Order()[1]));
    // The selection is now the first two bars, a valid pair, so the cancel button alone is the
    // reason that nothing happens.
    dialog.button = IDCANCEL;
    editor_->CreateSeries();
    EXPECT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(block_->GetCount(), 3);

    // OK with a pair: three more bars.
    dialog.button = IDOK;
    editor_->CreateSeries();
    EXPECT_EQ(block_->GetCount(), 6);
    // The pair and the three new bars.
    EXPECT_EQ(editor_->GetSelectionCount(), 5);
    EXPECT_EQ(dialog.seen, 4);
}

// The question about memory comes up for each new object. Refusing it ends the series of the
// current pair, and the next pair is still tried.
TEST_F(GraphLayoutTest, ARefusedMemoryQuestionEndsThatPairsSeries)
{
    // A project already over its memory: every new object is asked for.
    project_.GetTerminal()->memorySize = 1;
    Bar(10, 0, "D1");
    Bar(30, 0, "D2");
    Bar(10, 50, "D10");
    Bar(30, 50, "D11");
    std::vector<DGrObject*> pairs, unpaired;
    ASSERT_TRUE(editor_->FindSeriesPairs(GraphBlockEditor::SERIES_COLUMNS, pairs, unpaired));
    const int before = block_->GetCount();

    // The first pair: yes, then no; the second pair: no at once.
    user_.Answer(IDYES);
    user_.Answer(IDNO);
    user_.Answer(IDNO);
    // Five objects are wanted for each pair. The first pair gets one object and stops at its
    // second question, and the other stops at its first. That makes three questions and one new
    // bar.
    editor_->BuildSeries(GraphBlockEditor::SERIES_COLUMNS, GraphBlockEditor::SERIES_FORWARD, 5, pairs);
    EXPECT_EQ(user_.PendingAnswers(), 0);
    EXPECT_EQ(user_.Shown().size(), 3u);
    EXPECT_EQ(block_->GetCount(), before + 1);
}

// Works on the real dialog from inside the modal handler: the labels follow the orientation, a
// count outside the range is refused, and the accepted values end up in the dialog's fields.
TEST_F(GraphLayoutTest, TheDialogSwitchesItsLabelsAndRefusesANegativeCount)
{
    struct Step {
        int id;
        const char* forward;
        const char* backward;
        const char* label;
    };
    int runs = 0;
    ModalDialogHandler previous = SetModalDialogHandler([&](CDialog& d) {
        ++runs;
        // The cast to a reference throws if any other dialog comes up, so the wrong one cannot go
        // unnoticed.
        auto& dialog = dynamic_cast<CDiaCreateSeries&>(d);
        // Opened as for rows, down/right checked.
        EXPECT_TRUE(dialog.IsDlgButtonChecked(CDiaCreateSeries::IDC_ROWS));
        EXPECT_TRUE(dialog.IsDlgButtonChecked(CDiaCreateSeries::IDC_FORWARD));
        EXPECT_EQ(dialog.GetDlgItemText(CDiaCreateSeries::IDC_COUNT_LABEL), "Number of new rows:");
        // Starts with columns because the dialog opens for rows, so the first press is already a
        // change. It also ends with columns, which the orientation check after DoModal relies on.
        for (const Step& s : {Step{CDiaCreateSeries::IDC_COLUMNS, "Right", "Left", "Number of new columns:"},
                              Step{CDiaCreateSeries::IDC_ROWS, "Down", "Up", "Number of new rows:"},
                              Step{CDiaCreateSeries::IDC_COLUMNS, "Right", "Left", "Number of new columns:"}}) {
            dialog.PressButton(s.id);
            EXPECT_EQ(dialog.GetDlgItemText(CDiaCreateSeries::IDC_FORWARD), s.forward);
            EXPECT_EQ(dialog.GetDlgItemText(CDiaCreateSeries::IDC_BACKWARD), s.backward);
            EXPECT_EQ(dialog.GetDlgItemText(CDiaCreateSeries::IDC_COUNT_LABEL), s.label);
        }
        // A negative count: the message, and the dialog stays open.
        dialog.SetDlgItemText(CDiaCreateSeries::IDC_COUNT, "-2");
        dialog.PressButton(IDOK);
        EXPECT_FALSE(dialog.IsEnded());
        // Zero is the lowest count allowed. It replaces the refused text before the handler
        // returns OK, so the stored count is 0.
        dialog.SetDlgItemText(CDiaCreateSeries::IDC_COUNT, "0");
        return IDOK;
    });
    // Queued before the dialog runs, because the message about the count appears while DoModal is
    // still busy.
    user_.Answer(IDOK);
    // The argument is the highest count accepted, and the message quotes it.
    CDiaCreateSeries dialog(320);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Put back before the checks: the handler refers to local variables, and a failing ASSERT
    // would leave the test early.
    SetModalDialogHandler(previous);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, "Please enter a number of new rows or columns from 0 to 320.");
    EXPECT_EQ(dialog.m_orientation, GraphBlockEditor::SERIES_COLUMNS);
    EXPECT_EQ(dialog.m_direction, GraphBlockEditor::SERIES_FORWARD);
    EXPECT_EQ(dialog.m_count, 0);
}
