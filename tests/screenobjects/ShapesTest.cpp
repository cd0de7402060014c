/*
 * Checks how lines, rectangles, arcs and ellipses place themselves on a 320 x 240 display, answer
 * hits and handles, read and write their file lines, and turn into transfer records and back. The
 * shapes are handed no project or terminal and look up the current one themselves, so a test first
 * changes that shared state (product version, program identity, conversion terminal, a second
 * project) and only then calls the shape. Validation and records go through the encoder for the
 * shape's type, while Verify also leaves its result in the global error code. The program identity
 * and the conversion terminal are put back by the tests that change them.
 */
#include "screenobjects/DGrShapes.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrShapes.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "tests/support/DocumentText.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/RecordingTransferMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

DRect shapesRectOf(const DGrObject& o)
{
    DRect r;
    o.GetRect(r);
    return r;
}

DRect shapesDrawRectOf(const DGrObject& o)
{
    DRect r;
    o.GetDrawRect(r);
    return r;
}

// The width has to be set before the corners, because SetCorners keeps room for it on the display:
// with width 3 a line asked for at y 0 ends up at y 2.
std::unique_ptr<DGrLine> lineFrom(DPoint a, DPoint b, int width = 1)
{
    auto line = std::make_unique<DGrLine>();
    line->m_LineWidth.SetValue(width);
    line->SetCorners(a, b);
    return line;
}

// Each entry in lines must end with a newline, since [End] is appended directly. The archive is
// moved into the section before ReadText, which then sees just the field lines.
void shapesReadLines(DBase& o, const char* section, const std::string& lines)
{
    TextArchive ar;
    ar.OpenText(std::string("[") + section + "]\n" + lines + "[End]\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    o.ReadText(ar);
}

// GoogleTest builds a new fixture for each test, so a product version set in one test's project is
// gone in the next.
class ShapesTest : public ::testing::Test {
protected:
    GraphicProject project; // 320 x 240, the shape encoders of the first generation
};

} // namespace

// The sign of an extent gives the direction and its size counts both end pixels: from x 10 to 0
// are 11 columns, hence -11, and from y 20 to 8 are 13 rows, hence -13. Ends on the same column or
// row give 0, not 1. m_x stays at the start point (10), while GetX returns the left edge (0) and
// GetWidth the size without its sign.
TEST_F(ShapesTest, ALineKeepsItsStartAndASignedInclusiveExtent)
{
    struct Case {
        DPoint a, b;
        int xSize, ySize, x, y, width, height;
    };
    for (const Case& c : {Case{{10, 10}, {0, 10}, -11, 0, 0, 10, 11, 0}, Case{{0, 10}, {10, 10}, 11, 0, 0, 10, 11, 0},
                          Case{{5, 20}, {5, 8}, 0, -13, 5, 8, 0, 13}, Case{{5, 5}, {7, 9}, 3, 5, 5, 5, 3, 5}}) {
        const auto owner = lineFrom(c.a, c.b);
        const DGrLine& line = *owner;
        EXPECT_EQ(line.m_x.GetValue(), c.a.x);
        EXPECT_EQ(line.m_xSize.GetValue(), c.xSize);
        EXPECT_EQ(line.m_ySize.GetValue(), c.ySize);
        EXPECT_EQ(line.GetX(), c.x);
        EXPECT_EQ(line.GetY(), c.y);
        EXPECT_EQ(line.GetWidth(), c.width);
        EXPECT_EQ(line.GetHeight(), c.height);
        DPoint start, end;
        line.GetCorners(start, end);
        EXPECT_EQ(start, c.a);
        EXPECT_EQ(end, c.b);
        EXPECT_EQ(shapesRectOf(line), DRect(c.a, c.b)); // not normalised
    }
}

// Room is needed only across the line: the flat one moves in y and keeps x 0 to 50, the upright
// one moves in x and keeps y 0 to 100. Around the line the outline takes (width + 1) / 2 before
// and width / 2 after, so width 3 at y 2 covers rows 0 to 3.
TEST_F(ShapesTest, ALineStaysOnTheDisplayWithRoomForItsWidth)
{
    const auto thickLine = lineFrom({0, 0}, {50, 0}, 3);
    const DGrLine& thick = *thickLine;
    DPoint start, end;
    thick.GetCorners(start, end);
    EXPECT_EQ(start, DPoint(0, 2)); // top margin (3 + 1) / 2
    EXPECT_EQ(end, DPoint(50, 2));
    EXPECT_EQ(shapesDrawRectOf(thick), DRect(0, 0, 50, 3));

    const auto tallLine = lineFrom({319, 0}, {319, 100}, 4);
    const DGrLine& tall = *tallLine;
    tall.GetCorners(start, end);
    EXPECT_EQ(start.x, 317); // right margin 4 / 2 inside the last column
    EXPECT_EQ(shapesDrawRectOf(tall), DRect(315, 0, 319, 100));

    // Both ends are clamped separately, so the slope may change. Width 1 needs no margin and can
    // use the outermost pixels 0, 319 and 239.
    const auto thinLine = lineFrom({-5, 300}, {400, -1});
    const DGrLine& thin = *thinLine;
    thin.GetCorners(start, end);
    EXPECT_EQ(start, DPoint(0, 239));
    EXPECT_EQ(end, DPoint(319, 0));
}

// A thin line is hit up to 4 pixels away, so y 14 hits the line at y 10 and y 15 misses.
TEST_F(ShapesTest, HitsNearTheLineAndBetweenItsEnds)
{
    const auto flatLine = lineFrom({0, 10}, {100, 10});
    const DGrLine& flat = *flatLine;
    EXPECT_TRUE(flat.HitTest(50, 14));
    EXPECT_FALSE(flat.HitTest(50, 15));
    EXPECT_FALSE(flat.HitTest(103, 10)); // in the band, past the end
    EXPECT_TRUE(flat.HitTest(DPoint(100, 10)));

    // The distance is taken at right angles to the line, not along x: (53, 50) is 3 / sqrt(2),
    // about 2.1 pixels away, and (58, 50) is 8 / sqrt(2), about 5.7.
    const auto slantedLine = lineFrom({0, 0}, {100, 100});
    const DGrLine& slanted = *slantedLine;
    EXPECT_TRUE(slanted.HitTest(53, 50));  // 2 pixels off
    EXPECT_FALSE(slanted.HitTest(58, 50)); // 5 pixels off
    // This point lies exactly on the line's extension, so only the check against the ends can
    // reject it.
    EXPECT_FALSE(lineFrom({0, 0}, {100, 100}, 1)->HitTest(103, 103));
    EXPECT_TRUE(lineFrom({0, 50}, {100, 50}, 10)->HitTest(50, 59)); // width 10: band of 9
}

// GetHandle takes an index (0, 1) and hands out a kind (1 for the start, 2 for the end);
// MoveHandle takes that kind. Mixing them up moves the wrong end.
TEST_F(ShapesTest, ALineHasTwoHandles)
{
    const auto lineOwner = lineFrom({10, 10}, {60, 40});
    DGrLine& line = *lineOwner;
    int kind = 0;
    DPoint p;
    ASSERT_TRUE(line.GetHandle(0, kind, p));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(p, DPoint(10, 10));
    ASSERT_TRUE(line.GetHandle(1, kind, p));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(p, DPoint(60, 40));
    EXPECT_FALSE(line.GetHandle(2, kind, p));

    // Moving the end to the left of the start must not swap the two: the start stays at (10, 10)
    // and the extent turns negative.
    EXPECT_TRUE(line.MoveHandle(2, DPoint(0, 40)));
    DPoint start, end;
    line.GetCorners(start, end);
    EXPECT_EQ(start, DPoint(10, 10));
    EXPECT_EQ(end, DPoint(0, 40));
    EXPECT_FALSE(line.MoveHandle(7, DPoint(5, 5)));
}

// For files from version 3.12 and below a negative extent is stretched by 2 when read, so -12
// becomes -14, while the positive 5 stays. Version text that is no number and the program's own
// version get no correction.
TEST_F(ShapesTest, OlderFilesStoredNegativeLineExtentsShort)
{
    struct Case {
        const char* version;
        int xSize, ySize;
    };
    // The copy keeps the text alive for the whole loop, because the last case holds only a pointer
    // into it.
    const std::string program = GetProgramIdentity().fileVersion.c_str();
    // Versions compare by their numbers: 10.1 and 3.12.1 are newer than
    // 3.12, 2.99 older.
    for (const Case& c : {Case{"3.05", -14, 5}, Case{"3.12", -14, 5}, Case{"3", -14, 5}, Case{"2.99", -14, 5},
                          Case{"3.20", -12, 5}, Case{"10.1", -12, 5}, Case{"12", -12, 5}, Case{"3.12.1", -12, 5},
                          Case{"an older version", -12, 5}, Case{program.c_str(), -12, 5}}) {
        // The version must be in the project before the lines are read, since the correction is
        // made during reading.
        project.Get()->m_ProductVersion.SetText(c.version);
        DGrLine line;
        shapesReadLines(line, "GrLine", "x=20\ny=20\nxSize=-12\nySize=5\nLineWidth=1\n");
        EXPECT_EQ(line.m_xSize.GetValue(), c.xSize) << c.version;
        EXPECT_EQ(line.m_ySize.GetValue(), c.ySize) << c.version;
    }
}

TEST_F(ShapesTest, ALaterReleaseReadsThisProgramsOwnFilesAsTheyStand)
{
    // A file an earlier release of this program wrote, read by later ones:
    // its version is below 3.12 by the numbers, yet it is no old-line file.
    const ProgramIdentity before = GetProgramIdentity();
    project.Get()->m_ProductVersion.SetText("1.0.0");
    for (const char* release : {"1.0.1", "2.0.0", "3.13.0"}) {
        // Starting from a copy leaves the rest of the identity as it was, so the release number is
        // all that differs between the passes.
        ProgramIdentity later = before;
        later.productVersion = later.fileVersion = release;
        SetProgramIdentity(later);
        DGrLine line;
        // Both extents are negative here, so a wrongly applied correction would show in either of
        // them.
        shapesReadLines(line, "GrLine", "x=20\ny=20\nxSize=-12\nySize=-3\nLineWidth=1\n");
        EXPECT_EQ(line.m_xSize.GetValue(), -12) << release;
        EXPECT_EQ(line.m_ySize.GetValue(), -3) << release;
    }
    // The identity is global and outlives the fixture; left changed, it would affect the tests
    // that run afterwards.
    SetProgramIdentity(before);
}

// A line that sticks out is moved before it is shortened: columns 300 to 349 become 270 to 319
// with the width still 50. Only the line of 600, which cannot fit, is cut to 0 to 319.
TEST_F(ShapesTest, ASmallerDisplayPullsLinesBackInside)
{
    GraphicTerminal big; // not current: the model converted from
    big.SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 80, 60, 0, 640, 480, 2, 0, 0));
    DGrLine right(300, 10, 50, 0); // to the right, past column 319
    DGrLine left(400, 20, -60, 0); // right to left, from column 400
    DGrLine across(0, 30, 600, 0); // wider than the display
    DGrLine inside(10, 10, 20, 20);
    SetConversionTerminal(&big);
    // With 0 the call reports nothing and leaves the line as it is, which is why the next call
    // with 1 still finds something to change.
    EXPECT_EQ(right.RemoveUnsupported(0), 0);
    EXPECT_EQ(right.RemoveUnsupported(1), 1);
    EXPECT_EQ(right.GetEnd().x, 319);
    EXPECT_EQ(right.GetWidth(), 50);
    EXPECT_EQ(left.RemoveUnsupported(1), 1);
    EXPECT_EQ(left.m_x.GetValue(), 319);
    EXPECT_EQ(across.RemoveUnsupported(1), 1);
    EXPECT_EQ(shapesRectOf(across), DRect(0, 30, 319, 30));
    inside.m_FgColor.SetValue(0);
    // The return value covers the geometry and not the colour: it is 0 here although the
    // foreground colour is replaced.
    EXPECT_EQ(inside.RemoveUnsupported(1), 0);
    EXPECT_EQ(inside.m_FgColor.GetValue(), project.GetTerminal()->GetDefaultColor2()); // from two colours
    // The pointer must be cleared before the local terminal is destroyed at the end of the test.
    SetConversionTerminal(nullptr);
}

// Arcs get even sizes and ellipses odd ones, and a size of the wrong parity grows by one: 10 to 30
// is 21 wide and becomes 22 for the arc, 10 to 29 is 20 wide and becomes 21 for the ellipse.
TEST_F(ShapesTest, ArcsAndEllipsesKeepTheirParity)
{
    DGrArc arc;
    EXPECT_EQ(arc.m_StartAngle.GetValue(), 180);
    EXPECT_EQ(arc.m_EndAngle.GetValue(), 360);
    arc.SetRect(DRect(10, 10, 30, 30));
    EXPECT_EQ(arc.GetWidth(), 22);
    EXPECT_EQ(arc.GetHeight(), 22);
    DGrEllipse ellipse;
    ellipse.SetRect(DRect(10, 10, 29, 29));
    EXPECT_EQ(ellipse.GetWidth(), 21);
    EXPECT_EQ(ellipse.GetHeight(), 21);

    // A thick outline needs height: 2 * (8 / 2) + 1, then made even (odd).
    arc.m_LineWidth.SetValue(8);
    // The asked height is 3 but the outline needs 9, which the arc rounds up to 10; the ellipse
    // below can keep 9.
    arc.SetRect(DRect(10, 10, 30, 12));
    EXPECT_EQ(arc.GetHeight(), 10);
    ellipse.m_LineWidth.SetValue(8);
    ellipse.SetRect(DRect(10, 10, 30, 12));
    EXPECT_EQ(ellipse.GetHeight(), 9);
}

TEST_F(ShapesTest, DrawnRectanglesOfTheCurves)
{
    DGrEllipse ellipse(10, 20, 21, 11);
    EXPECT_EQ(shapesDrawRectOf(ellipse), DRect(10, 20, 30, 30));
    // Around the centre (20, 25) the horizontal radius grows from 10 to 12, giving 8 to 32. The
    // vertical one follows by the aspect, 12 * 0.5 = 6, giving 19 to 31, so the outline adds only
    // one row above and below.
    ellipse.m_LineWidth.SetValue(3);
    EXPECT_EQ(shapesDrawRectOf(ellipse), DRect(8, 19, 32, 31)); // radius 6, aspect 0.5

    // From 45 to 200 degrees: the ends and the quarter points 90 and 180,
    // on a circle of radius 50 round (49, 49).
    DGrArc arc(0, 0, 100, 100);
    arc.m_StartAngle.SetValue(45);
    arc.m_EndAngle.SetValue(200);
    // Angles run clockwise on the screen because y grows downwards, which puts 90 degrees at the
    // bottom. The right edge is 49 + 50 * cos(45) = 84.4, so 84, and the top is 49 + 50 * sin(200)
    // = 31.9, so 32.
    const DRect d = shapesDrawRectOf(arc);
    EXPECT_EQ(d.left, -1);   // 180 degrees
    EXPECT_EQ(d.bottom, 99); // 90 degrees
    EXPECT_EQ(d.top, 32);    // 200 degrees is the highest point
    EXPECT_EQ(d.right, 84);  // 45 degrees is the rightmost point
    arc.m_StartAngle.SetValue(0);
    arc.m_EndAngle.SetValue(360);
    EXPECT_EQ(shapesDrawRectOf(arc), DRect(-1, -1, 99, 99));
}

// Unlike a line, a rectangle of width 3 needs one pixel on each side. Only edges without that room
// move: the bottom at 100 stays and its outline is drawn down to 101.
TEST_F(ShapesTest, RectanglesKeepHalfTheirOutlineOnTheDisplay)
{
    DGrRectangle rect;
    rect.m_LineWidth.SetValue(3);
    rect.SetRect(DRect(0, 0, 319, 100));
    EXPECT_EQ(shapesRectOf(rect), DRect(1, 1, 318, 100));
    EXPECT_EQ(shapesDrawRectOf(rect), DRect(0, 0, 319, 101));
    rect.m_LineWidth.SetValue(4); // lead 2, trail 1
    rect.SetRect(DRect(0, 0, 319, 239));
    EXPECT_EQ(shapesRectOf(rect), DRect(2, 2, 318, 238));
    EXPECT_EQ(shapesDrawRectOf(rect), DRect(0, 0, 319, 239));
}

// A rectangle without width or height (as a new one is made) at the corner
// of the display: the outline's room moves it in, and it must not come out
// turned inside out at a negative position.
TEST_F(ShapesTest, AnEmptyRectangleAtTheCornerIsMovedInsideTheDisplay)
{
    for (int apply : {1, 2}) { // a second adaptation changes nothing more
        DGrRectangle rect(0, 0, 0, 0);
        rect.m_LineWidth.SetValue(3);
        for (int i = 0; i < apply; ++i)
            rect.RemoveUnsupported(1);
        EXPECT_EQ(rect.m_x.GetValue(), 1) << apply;
        EXPECT_EQ(rect.m_y.GetValue(), 1) << apply;
        EXPECT_EQ(rect.m_xSize.GetValue(), 0) << apply;
        EXPECT_EQ(rect.m_ySize.GetValue(), 0) << apply;
        const DRect d = shapesDrawRectOf(rect);
        EXPECT_GE(d.left, 0) << apply;
        EXPECT_GE(d.top, 0) << apply;
    }

    // Clamping one edge past the other leaves an empty rectangle, not a
    // negative one, at the right edge too.
    DGrRectangle edge(319, 100, 1, 1);
    edge.m_LineWidth.SetValue(3);
    // With width 3 the right edge may be 318 at most, which is left of the asked left edge 319.
    // The inclusive width must then end at 0 or more.
    edge.SetRect(DRect(319, 100, 319, 100));
    EXPECT_GE(edge.m_xSize.GetValue(), 0);
    EXPECT_LE(shapesDrawRectOf(edge).right, 319);
}

TEST_F(ShapesTest, ChecksOfTheShapes)
{
    // A code of 0 stands for a valid shape, and an empty offending text means that no single field
    // is blamed, as for a pattern that does not go with the width.
    struct Case {
        const char* name;
        int lineWidth;
        int pattern;
        int start, end;
        int code;
        const char* offending;
    };
    for (const Case& c : {
             Case{"width 0", 0, DFPattern::Solid, 0, 90, kErrInvalidLineWidth, "LineWidth"},
             Case{"width 11", 11, DFPattern::Solid, 0, 90, kErrInvalidLineWidth, "LineWidth"},
             Case{"width 10", 10, DFPattern::Solid, 0, 90, 0, ""},
             Case{"thick dashed", 2, DFPattern::Dashed, 0, 90, kErrLineWidthWithPattern, ""},
             Case{"thin dashed", 1, DFPattern::Dashed, 0, 90, 0, ""},
             Case{"angles reversed", 1, DFPattern::Solid, 270, 90, kErrMinNotBelowMax, ""},
             Case{"angles equal", 1, DFPattern::Solid, 90, 90, kErrMinNotBelowMax, ""},
         }) {
        DGrRectangle rect(10, 10, 20, 20);
        DGrLine line(10, 10, 20, 20);
        DGrEllipse ellipse(10, 10, 21, 21);
        DGrArc arc(10, 10, 20, 20);
        arc.m_StartAngle.SetValue(c.start);
        arc.m_EndAngle.SetValue(c.end);
        // Only the arc has angles, so in the two angle cases the other three shapes must still
        // pass.
        const bool angles = c.code == kErrMinNotBelowMax;
        for (DGrPrimitive* p : {static_cast<DGrPrimitive*>(&rect), static_cast<DGrPrimitive*>(&line),
                                static_cast<DGrPrimitive*>(&ellipse), static_cast<DGrPrimitive*>(&arc)}) {
            p->m_LineWidth.SetValue(c.lineWidth);
            p->m_Pattern.SetValue(c.pattern);
        }
        const DDataField* offending = nullptr;
        // The pointer is captured by reference, so each call gives the field named by the latest
        // Validate.
        auto field = [&] { return std::string(offending ? offending->GetKeyword() : ""); };
        EXPECT_EQ(GetCurrentRectangleEncoder()->Validate(&rect, offending), angles ? 0 : c.code) << c.name;
        EXPECT_EQ(field(), angles ? "" : c.offending) << c.name;
        EXPECT_EQ(GetCurrentLineEncoder()->Validate(&line, offending), angles ? 0 : c.code) << c.name;
        EXPECT_EQ(GetCurrentEllipseEncoder()->Validate(&ellipse, offending), angles ? 0 : c.code) << c.name;
        EXPECT_EQ(GetCurrentArcEncoder()->Validate(&arc, offending), c.code) << c.name;
        EXPECT_EQ(field(), c.offending) << c.name;
        EXPECT_EQ(arc.Verify(nullptr), c.code ? 0 : 1) << c.name;
        // This must directly follow Verify, which sets the code to 0 on success as well; an error
        // from the case before must not remain.
        EXPECT_EQ(GetErrorCode(), c.code) << c.name;
    }
}

TEST_F(ShapesTest, WhatTheShapesMayCarryAndWhereTheyAreSupported)
{
    DGrLine line;
    DGrRectangle rect;
    DGrArc arc;
    DGrEllipse ellipse;
    for (DGrObject* o : {static_cast<DGrObject*>(&line), static_cast<DGrObject*>(&rect), static_cast<DGrObject*>(&arc),
                         static_cast<DGrObject*>(&ellipse)}) {
        // Lines and rectangles can have their size driven by a function; arcs and ellipses cannot.
        const bool sized = o == &line || o == &rect;
        EXPECT_EQ(o->IsSupportedByTerminal(), 1);
        EXPECT_EQ(o->CanHaveDigitalProperty(), 1);
        EXPECT_EQ(o->CanHaveAnalogProperty(), 1);
        EXPECT_EQ(o->CanHaveMoveFunc(), 1);
        EXPECT_EQ(o->CanHaveSizeFunc(), sized ? 1 : 0) << o->GetTypeId();
        EXPECT_EQ(o->CanHaveEvent(), 0);
        EXPECT_EQ(o->IsStatic(), 1);
    }
    GraphicTerminal::Options bare;
    bare.shapes = false;
    // Creating this project makes it the current one, so the shapes made below meet a terminal
    // without shape support, and Verify fails for that reason alone.
    GraphicProject other(bare);
    EXPECT_EQ(DGrLine().IsSupportedByTerminal(), 0);
    EXPECT_EQ(DGrArc().Verify(nullptr), 0);
}

// Rectangles and lines send their inclusive end points: 10 + 30 - 1 = 39, and 50 - 11 + 1 = 40 for
// the line to the left. Arcs send centre and radii, here 10 + 20 / 2 - 1 = 19 with the vertical
// radius 5 before the horizontal 10. Pattern and line width close each record.
TEST_F(ShapesTest, FirstGenerationRecords)
{
    struct Case {
        const char* name;
        std::unique_ptr<DGrPrimitive> shape;
        const char* code;
        const char* record;
        int size;
    };
    auto filled = std::make_unique<DGrRectangle>(10, 20, 30, 40);
    filled->m_Filled.SetValue(1);
    auto line = std::make_unique<DGrLine>(50, 10, -11, 0);
    line->m_Pattern.SetValue(DFPattern::Dashed);
    Case cases[] = {
        {"rectangle", std::make_unique<DGrRectangle>(10, 20, 30, 40), "SQ", "10\n20\n39\n59\n0\n1\n", 7},
        {"filled rectangle", std::move(filled), "FS", "10\n20\n39\n59\n0\n1\n", 7},
        {"line", std::move(line), "LI", "50\n10\n40\n10\n1\n1\n", 7},
        {"ellipse", std::make_unique<DGrEllipse>(10, 20, 1, 11), "CI", "10\n20\n5\n1\n0\n1\n", 7},
        {"arc", std::make_unique<DGrArc>(10, 20, 20, 10), "AR", "19\n24\n5\n10\n180\n360\n0\n1\n", 11},
    };
    Terminal* t = project.GetTerminal();
    for (Case& c : cases) {
        TObject* e = t->GetEncoder(c.shape->GetTypeId());
        ASSERT_NE(e, nullptr) << c.name;
        // The code depends on the object and not just its type: a filled rectangle has the same
        // record text as an empty one and differs only by FS instead of SQ.
        EXPECT_EQ(std::string(e->GetRecordCodeOf(c.shape.get())), c.code) << c.name;
        EXPECT_EQ(e->GetSize(c.shape.get()), c.size) << c.name;
        TransferMessage m;
        m.BeginMessage(TC_SU);
        ASSERT_EQ(e->Write(&m, c.shape.get()), 1) << c.name;
        EXPECT_EQ(SentText(m), c.record) << c.name;

        ASSERT_TRUE(ReceiveText(m, c.record));
        // CreateSameType returns a new object that the caller has to delete.
        std::unique_ptr<DBase> back(c.shape->CreateSameType());
        ASSERT_EQ(e->Read(&m, back.get()), 1);
        auto* shape = static_cast<DGrPrimitive*>(back.get());
        // The ellipse is 1 wide, which halves to radius 0 and is sent as 1. Reading gives 2 * 1 +
        // 1 = 3 columns, 10 to 12, so this rectangle cannot match the original.
        if (c.shape->GetTypeId() == 45) {
            EXPECT_EQ(shapesRectOf(*shape), DRect(10, 20, 12, 30)) << "radius 1 comes back 3 wide";
        } else {
            EXPECT_EQ(shapesRectOf(*shape), shapesRectOf(*c.shape)) << c.name;
            EXPECT_EQ(shape->m_Pattern.GetValue(), c.shape->m_Pattern.GetValue()) << c.name;
        }
    }
}

// A value set on the object is not enough for a line in the file: Frame is 1 here and still left
// out, because the terminal model must support the field.
TEST_F(ShapesTest, TheFileHoldsTheFieldsTheModelHas)
{
    DGrRectangle rect(10, 20, 30, 40);
    rect.m_Frame.SetValue(1);
    const std::string text = WrittenFields(rect);
    EXPECT_FALSE(Contains(text, "Frame=")); // no frame on this model
    EXPECT_TRUE(Contains(text, "LineWidth=1\nPattern=Solid\nFilled=FALSE\n"));

    DGrArc arc(10, 20, 30, 40);
    // An angle other than the default 180 shows that reading really fills the field, as the fresh
    // arc below starts with 180.
    arc.m_StartAngle.SetValue(30);
    const std::string arcText = WrittenFields(arc);
    EXPECT_TRUE(Contains(arcText, "Filled") == false);
    EXPECT_TRUE(Contains(arcText, "StartAngle=30\nEndAngle=360\n"));
    DGrArc back;
    shapesReadLines(back, "GrArc", arcText);
    EXPECT_EQ(back.IsEqual(&arc), 1);
    EXPECT_EQ(WrittenFields(back), arcText);
}
