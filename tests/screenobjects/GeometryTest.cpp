/*
 * Checks rectangle arithmetic and the behaviour screen objects build on it: hit tests, dragging,
 * fitting into the display, series, sorting and storage. Right and bottom edges belong to a
 * rectangle, so a width is right - left + 1, and most expected numbers follow from that. The
 * fixture makes a 320 by 240 terminal current for each of its tests, because the limiting code
 * fits objects into that display.
 */
#include "tests/screenobjects/ScreenObjects.h"

#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "project/DGraphicBlock.h"
#include "project/Globals.h"
#include "tests/support/ContentTerminal.h"

#include <gtest/gtest.h>

namespace {

DRect geometryRectOf(const DGrObject& o)
{
    DRect r;
    o.GetRect(r);
    return r;
}

// The terminal is declared before the guard that points to it. Members are destroyed in reverse
// order, so the guard ends while the terminal still exists; swapping the two would break that.
class GeometryTest : public ::testing::Test {
protected:
    ContentTerminal terminal;
    CurrentTerminalGuard guard{&terminal};
};

} // namespace

TEST(RectTest, IntersectionIsStrictAndTakesTheCommonPart)
{
    struct Case {
        DRect a, b;
        bool hit;
        DRect common;
    };
    // Sharing an edge is not enough: columns 0 to 10 and 10 to 20 have column 10 in common and
    // still miss, while a start at 9 hits and leaves 9 to 10. After a miss the rectangle must be
    // unchanged.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 10, 10}}, // share a column only
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false, {0, 0, 10, 10}}, // share a row only
        {{0, 0, 10, 10}, {9, 0, 20, 10}, true, {9, 0, 10, 10}},
        {{5, 5, 30, 30}, {0, 0, 10, 40}, true, {5, 5, 10, 30}},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, false, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        // Intersect overwrites the rectangle it is called on, so it works on a copy.
        DRect r = c.a;
        EXPECT_EQ(r.Intersect(c.b), c.hit);
        EXPECT_EQ(r, c.common);
    }
}

TEST(RectTest, NormalizeIncludeAndSizes)
{
    DRect r(10, 20, 0, 5);
    r.Normalize();
    EXPECT_EQ(r, DRect(0, 5, 10, 20));
    EXPECT_EQ(r.Width(), 11);
    EXPECT_EQ(r.Height(), 16);
    EXPECT_EQ(DRect(DPoint(3, 4)).Width(), 1); // one pixel

    r.IncludePoint(DPoint(-2, 30));
    EXPECT_EQ(r, DRect(-2, 5, 10, 30));
    r.IncludeRect(DRect(0, 0, 40, 6));
    EXPECT_EQ(r, DRect(-2, 0, 40, 30));
    // Setting the width moves the right edge only: -2 + 5 - 1 = 2.
    r.SetWidth(5);
    EXPECT_EQ(r.right, 2);
    r.Offset(DPoint(1, 1));
    r.OffsetBack(DPoint(3, 3));
    // One forward and three back is a net shift of -2 on both axes, so (-2,0)-(2,30) becomes
    // (-4,-2)-(0,28).
    EXPECT_EQ(r, DRect(-4, -2, 0, 28));
}

TEST_F(GeometryTest, HitTestIncludesTheEdgesOfTheDrawnRectangle)
{
    TestBox box(10, 20, 11, 6); // (10,20)-(20,25)
    EXPECT_TRUE(box.HitTest(20, 25));
    EXPECT_TRUE(box.HitTest(DPoint(10, 20)));
    EXPECT_FALSE(box.HitTest(21, 25));
    EXPECT_FALSE(box.HitTest(20, 26));
    // Hit tests use the drawn rectangle, now columns 9 to 21, and not the stored position.
    // Intersection uses it too but stays strict, so a rectangle starting at column 21 does not
    // count.
    box.margin = 1; // drawn one pixel wider on both sides
    EXPECT_TRUE(box.HitTest(21, 25));
    EXPECT_TRUE(box.IntersectsRect(20, 0, 40, 30));
    EXPECT_FALSE(box.IntersectsRect(DRect(21, 0, 40, 30))); // only the drawn edge column
}

TEST_F(GeometryTest, HandlesSitOnCornersAndEdgeMiddles)
{
    TestBox box(10, 20, 11, 7); // right 20, bottom 26
    // Handles are numbered row by row from the top left, and the kind is a separate code. Middles
    // are halfway between the edges: (10 + 20) / 2 = 15 and (20 + 26) / 2 = 23.
    const struct {
        int kind;
        DPoint at;
    } expected[8] = {{7, {10, 20}}, {3, {15, 20}}, {8, {20, 20}}, {6, {10, 23}},
                     {5, {20, 23}}, {9, {10, 26}}, {4, {15, 26}}, {10, {20, 26}}};
    for (int i = 0; i < 8; ++i) {
        int kind = -1;
        DPoint at;
        ASSERT_TRUE(box.GetHandle(i, kind, at));
        EXPECT_EQ(kind, expected[i].kind) << i;
        EXPECT_EQ(at, expected[i].at) << i;
    }
    // Recognisable values show that a refused index leaves both output parameters untouched.
    int kind = 99;
    DPoint at(-7, -7);
    EXPECT_FALSE(box.GetHandle(8, kind, at));
    EXPECT_FALSE(box.GetHandle(-1, kind, at));
    EXPECT_EQ(kind, 99);
    EXPECT_EQ(at, DPoint(-7, -7));
}

TEST_F(GeometryTest, MovingHandlesKeepsAtLeastTwoPixels)
{
    struct Case {
        int kind;
        DPoint p;
        DRect result;
    };
    // A dragged edge stops one pixel before the opposite one, which leaves two pixels. With the
    // bottom at 26, a top dragged to 100 ends at 25; with the right edge at 20, a left edge
    // dragged to 30 ends at 19. Edge handles ignore the other coordinate.
    const Case cases[] = {
        {3, {15, 100}, {10, 25, 20, 26}}, // top edge dragged below the bottom
        {10, {0, 0}, {10, 20, 11, 21}},   // bottom-right dragged above and left
        {1, {0, 0}, {0, 0, 20, 26}},      {5, {40, 0}, {10, 20, 40, 26}},
        {6, {30, 0}, {19, 20, 20, 26}},   {8, {25, 5}, {10, 5, 25, 26}},
    };
    for (const Case& c : cases) {
        TestBox box(10, 20, 11, 7);
        EXPECT_TRUE(box.MoveHandle(c.kind, c.p)) << c.kind;
        EXPECT_EQ(geometryRectOf(box), c.result) << c.kind;
    }
    TestBox box(10, 20, 11, 7);
    // Kinds 0 and 11 lie just outside the known codes. They are refused and must not alter the
    // rectangle.
    EXPECT_FALSE(box.MoveHandle(0, DPoint(0, 0)));
    EXPECT_FALSE(box.MoveHandle(11, DPoint(0, 0)));
    EXPECT_EQ(geometryRectOf(box), DRect(10, 20, 20, 26));
}

TEST_F(GeometryTest, AFixedWidthKindDraggedByItsLeftEdgeMovesInstead)
{
    FixedWidthBox box(100, 20, 0, 10); // (100,20)-(119,29)
    // A left edge at 60 would ask for columns 60 to 119. The width is put back to 20, so the left
    // edge returns to 119 - 20 + 1 = 100.
    EXPECT_TRUE(box.MoveHandle(6, DPoint(60, 20)));
    // The right edge stays where it was asked to be; the width stays 20.
    EXPECT_EQ(geometryRectOf(box), DRect(100, 20, 119, 29));
    EXPECT_TRUE(box.MoveHandle(9, DPoint(50, 40)));
    EXPECT_EQ(box.GetRight(), 119);
    EXPECT_EQ(box.GetBottom(), 40);
}

TEST_F(GeometryTest, SetRectLimitsShrinksAndMovesIntoTheDisplay)
{
    TestBox box;
    box.margin = 2; // the drawing is 4 pixels wider than the position
    // Asks for 400 columns on a display of 320. The margin needs 2 on each side, which leaves 320
    // - 4 = 316 for the stored width.
    box.SetRect(DRect(10, 10, 409, 19));
    EXPECT_EQ(box.GetWidth(), 316);
    DRect drawn;
    box.GetDrawRect(drawn);
    EXPECT_GE(drawn.left, 0);
    EXPECT_LE(drawn.right, 319);

    TestBox tall;
    // This one fits by size, so it is only moved: 60 rows ending at 239 start at 180, and 10
    // columns start at 0.
    tall.SetRect(DRect(-5, 200, 4, 259)); // partly outside left and bottom
    EXPECT_EQ(geometryRectOf(tall), DRect(0, 180, 9, 239));
}

TEST_F(GeometryTest, TerminalChangeFitsTheObjectIntoTheNewDisplay)
{
    TestBox box(300, 200, 100, 60);
    // With 0 the call only reports and leaves the box outside the display; with 1, below, it moves
    // the box inside and keeps its size.
    EXPECT_EQ(box.RemoveUnsupported(0), 0); // nothing to report without frames
    EXPECT_EQ(geometryRectOf(box), DRect(300, 200, 399, 259));
    box.RemoveUnsupported(1);
    EXPECT_TRUE(box.IsInsideRect(0, 0, 319, 239));
    EXPECT_EQ(box.GetWidth(), 100);
    EXPECT_EQ(box.GetHeight(), 60);
}

TEST_F(GeometryTest, TwoColourProjectsTakeTheNewModelsColours)
{
    ContentTerminal mono(320, 240, 2);
    SetConversionTerminal(&mono);
    TestBox box;
    box.m_fg = 1;
    box.RemoveUnsupported(1);
    EXPECT_EQ(box.m_fg, 0); // a fresh box's colour
    // Ends the conversion, after which the same call keeps the colour. It also stops the global
    // from pointing at a local terminal.
    SetConversionTerminal(nullptr);
    box.m_fg = 1;
    box.RemoveUnsupported(1);
    EXPECT_EQ(box.m_fg, 1);
}

TEST_F(GeometryTest, SeriesRepeatsTheStepAndClampsAtTheDisplay)
{
    TestBox a(10, 10, 20, 10), b(30, 10, 20, 10);
    // Both flags start as true, so the checks below prove that the call itself clears them.
    bool reserved = true, clamped = true;
    // The step between the two boxes is 20, so the next one lands at 30 + 20 = 50. The caller owns
    // the result.
    std::unique_ptr<DGrObject> next(a.CreateNextInSeries(&a, &b, reserved, clamped));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetX(), 50);
    EXPECT_EQ(next->GetY(), 10);
    EXPECT_FALSE(reserved);
    EXPECT_FALSE(clamped);

    TestBox c(200, 10, 20, 10), d(290, 10, 20, 10);
    // A step of 90 would lead to 380; a box 20 wide can start at 300 at most.
    next.reset(c.CreateNextInSeries(&c, &d, reserved, clamped));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetX(), 300); // flush with the right edge
    EXPECT_TRUE(clamped);

    FixedWidthBox other(90, 90);
    // Two different kinds define no step, so the second object is copied in place.
    next.reset(c.CreateNextInSeries(&c, &other, reserved, clamped));
    ASSERT_TRUE(next); // a copy of the current object at its place
    EXPECT_EQ(next->GetX(), 90);
    EXPECT_FALSE(clamped);
    EXPECT_EQ(c.CreateNextInSeries(nullptr, &d, reserved, clamped), nullptr);
}

TEST_F(GeometryTest, DescriptionNamesTheBlockAndPosition)
{
    CString name;
    GetTypeDisplayName(55, name);
    auto* box = new TestBox(40, 16);
    EXPECT_EQ(CString(box->GetDescription()), CString("Block -1: ") + name + ", [40,16]");
    EXPECT_EQ(box->CanDelete(), 0);

    DGraphicBlock block(12);
    // Belonging to a block gives the description its number and makes the box deletable; without a
    // block it showed -1.
    block.AddTail(box);
    EXPECT_EQ(box->DBase::GetTypeName(), CString("Block 12: ") + name + ", [40,16]");
    EXPECT_EQ(box->CanDelete(), 1);
    block.SetNo(992); // the system monitor's block
    EXPECT_EQ(box->IsEditable(), 0);
}

TEST_F(GeometryTest, SortOrderIsRowThenColumnThenKind)
{
    // Box b is further left than a but lies in a lower row, so a comes first: the row outranks the
    // column.
    TestBox a(5, 10), b(0, 20), c(6, 10);
    FixedWidthBox d(5, 10);
    EXPECT_LT(DGrObject::CompareForSort(&a, &b), 0);
    EXPECT_LT(DGrObject::CompareForSort(&a, &c), 0);
    EXPECT_LT(DGrObject::CompareForSort(&d, &a), 0); // kind 41 before 55
    EXPECT_EQ(DGrObject::CompareForSort(&a, &a), 0);
}

TEST_F(GeometryTest, PositionTravelsThroughTextAndArchive)
{
    TestBox box(-7, 123);
    TextArchive out;
    out.OpenMemory();
    ASSERT_TRUE(box.WriteFields(out));
    out.Close();
    const std::string text = out.GetWrittenText();
    EXPECT_NE(text.find("x=-7"), std::string::npos);
    EXPECT_LT(text.find("x=-7"), text.find("y=123"));

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        box.Serialize(ar);
    }
    file.SeekToBegin();
    TestBox copy;
    {
        CArchive ar(&file, CArchive::load);
        copy.Serialize(ar);
    }
    EXPECT_EQ(copy.GetX(), -7);
    EXPECT_EQ(copy.GetY(), 123);
    EXPECT_TRUE(copy == box);
    copy.SetX(0);
    EXPECT_FALSE(copy == box);
}

TEST(BlockObjectTest, OffsetGainAndOnOffTexts)
{
    struct Case {
        double offset, gain;
        const char* text;
    };
    // An offset of 0 is left out together with its plus sign, so (0, 2) gives "2*X", while a gain
    // of 1 is still written out.
    for (const Case& c :
         {Case{10, 0.5, "10+0.5*X"}, Case{0, 2, "2*X"}, Case{0, 0, ""}, Case{-5, 1, "-5+1*X"}, Case{3, 0, "3+"}})
        EXPECT_EQ(std::string(DBlockObject::FormatOffsetGain(c.offset, c.gain).c_str()), c.text);
    // Each text is right-aligned to 8 characters, and state 0 comes first although its text is the
    // second argument.
    EXPECT_EQ(std::string(DBlockObject::FormatOnOffTexts("ON", "OFF").c_str()), "0[     OFF] 1[      ON]");
}

TEST(BlockObjectTest, ToolTipIsTheKindNameWithoutAddresses)
{
    TestBox box;
    CString name;
    GetTypeDisplayName(55, name);
    EXPECT_EQ(box.GetToolTipText(), name);
}
