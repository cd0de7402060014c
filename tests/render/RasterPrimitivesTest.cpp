/*
 * Checks the raster drawing routines pixel by pixel, and with them the sine table, shade colours,
 * number texts and display clipping. The fixture is itself the drawing context: it installs itself
 * and its screen, so a test just calls a routine and reads the screen back. Many shapes are
 * compared as whole sets of points, which catches stray pixels as well as missing ones. The line
 * width lives outside the fixture and would otherwise carry over from one test to the next.
 */
#include "render/RasterPrimitives.h"

#include "render/DrawLibBGeometry.h"
#include "render/ScreenFacade.h"
#include "render/TerminalScreen.h"
#include "tests/support/FakeRenderModel.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using RasterPrimitivesTestPoints = std::set<std::pair<int, int>>;

// A drawing pass over a 40 x 40 colour screen of background 0.
struct RasterPrimitivesTest : ScreenContext, ::testing::Test {
    FakeRenderModel model{40, 40, 256};
    ColorScreen screen{40, 40, 0};

    RasterPrimitivesTest()
    {
        ScrSetColorScreen(&screen);
        ScrSetContext(this);
    }
    // The installed pointers refer to this object and its screen, so they are withdrawn before
    // both are destroyed.
    ~RasterPrimitivesTest() override
    {
        ScrSetColorScreen(nullptr);
        ScrSetContext(nullptr);
        SetLineWidth(1);
    }
    ColorScreen* GetScreen() override { return &screen; }

    // Gathers the coordinates holding exactly this colour; asking for 0 would also return the
    // untouched background.
    RasterPrimitivesTestPoints Points(int color)
    {
        RasterPrimitivesTestPoints points;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (screen.GetPixel(x, y) == color)
                    points.insert({x, y});
        return points;
    }
    // Both corners are included: Box(5, 4, 15, 6) is 11 x 3 = 33 points. A reversed range gives an
    // empty set, so the upper left corner comes first.
    static RasterPrimitivesTestPoints Box(int x1, int y1, int x2, int y2)
    {
        RasterPrimitivesTestPoints points;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                points.insert({x, y});
        return points;
    }
};

} // namespace

// The width runs from -(w / 2) to w / 2 across the line, one fewer below
// for an even width; slanted lines walk Bresenham steps of w pixels, and a
// single point is one such step.
TEST_F(RasterPrimitivesTest, LinesTakeTheCurrentWidth)
{
    struct Case {
        int width, x1, y1, x2, y2;
        RasterPrimitivesTestPoints expected;
    };
    // Ties on a slanted line stay on the side of its start. From (10, 10) to (14, 12) the exact
    // height at x = 11 is 10.5 and row 10 is taken; drawn backwards, the line takes row 11 there.
    const Case cases[] = {
        {3, 5, 5, 15, 5, Box(5, 4, 15, 6)},
        {4, 5, 5, 15, 5, Box(5, 3, 15, 6)},
        {1, 15, 5, 5, 5, Box(5, 5, 15, 5)},
        {2, 5, 20, 5, 10, Box(4, 10, 5, 20)},
        {1, 10, 10, 14, 12, {{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 12}}},
        {1, 10, 10, 12, 14, {{10, 10}, {10, 11}, {11, 12}, {11, 13}, {12, 14}}},
        {1, 14, 12, 10, 10, {{14, 12}, {13, 12}, {12, 11}, {11, 11}, {10, 10}}},
        {3, 20, 20, 20, 20, Box(20, 19, 20, 21)},
        {3, 20, 20, 21, 20, Box(20, 19, 21, 21)},
    };
    for (const Case& c : cases) {
        // The cases share colour 9, so pixels left by the case before would join the set.
        screen.Clear();
        SetLineWidth(c.width);
        DrawLine(c.x1, c.y1, c.x2, c.y2, 9);
        EXPECT_EQ(Points(9), c.expected) << "width " << c.width << " (" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", "
                                         << c.y2 << ")";
    }
    SetLineWidth(1);
    DrawLine(0, 0, 30, 0, 254);
    EXPECT_TRUE(Points(254).empty());
}

// With width 3 the edge at x = 10 covers 9 to 11 and the one at 20 covers 19 to 21, leaving a hole
// from 12 to 18; rows 10 and 18 leave 12 to 16 in the same way.
TEST_F(RasterPrimitivesTest, AWideOutlineClosesItsCorners)
{
    SetLineWidth(3);
    DrawRectOutline(10, 10, 20, 18, 5);
    RasterPrimitivesTestPoints expected = Box(9, 9, 21, 19);
    for (const auto& p : Box(12, 12, 18, 16))
        expected.erase(p);
    EXPECT_EQ(Points(5), expected);
    EXPECT_EQ(GetLineWidth(), 3);

    screen.Clear();
    SetLineWidth(1);
    DrawRectOutline(10, 10, 20, 18, 5);
    RasterPrimitivesTestPoints thin = Box(10, 10, 20, 18);
    for (const auto& p : Box(11, 11, 19, 17))
        thin.erase(p);
    EXPECT_EQ(Points(5), thin);
}

// Angles count three units to a degree, so 1080 is a full turn and 270 a right angle. Larger
// angles wrap around, as 1350 = 1080 + 270, and negative ones change the sign.
TEST_F(RasterPrimitivesTest, TheSineTableAndItsProducts)
{
    struct Case {
        int angle, sine;
    };
    const Case cases[] = {{0, 0},        {1, 189},      {90, 16329},      {270, 32767},   {-270, -32767},
                          {540, 0},      {810, -32767}, {1080, 0},        {1081, 189},    {-1, -189},
                          {1350, 32767}, {-1080, 0},    {-32768, -27519}, {32767, 27622}, {360, 28314}};
    for (const Case& c : cases) {
        EXPECT_EQ(TableSine(c.angle), c.sine) << "angle " << c.angle;
        EXPECT_EQ(SinB(c.angle), c.sine) << "angle " << c.angle;
    }
    EXPECT_EQ(TableSine(1350), TableSine(270));
    // Products are cut towards zero: 100 * 16329 / 32767 is 49.8 and gives 49, and -100 gives -49,
    // not -50. The full 100 at angle 0 rules out a divisor of 32768, which would cut 99.997 to 99.
    EXPECT_EQ(ScaleBySin(100, 90), 49);
    EXPECT_EQ(ScaleBySin(-100, 90), -49);
    EXPECT_EQ(ScaleByCos(100, 0), 100);
    EXPECT_EQ(ScaleByCosDeg(100, 60), 49);
    EXPECT_EQ(ScaleBySinDeg(100, 30), 49);
    EXPECT_EQ(SinDeg(90), 32767);
    EXPECT_EQ(CosDeg(180), -32767);
}

// As y grows downwards, the angle turns clockwise on the screen: 270 points down, 540 left and 810
// up. The end point comes back in x and y even when the flag before the colour is 0 and nothing is
// drawn.
TEST_F(RasterPrimitivesTest, ARadiusEndsAtThePointOfItsAngle)
{
    int x = 0, y = 0;
    DrawRadiusEx(20, 20, 10, 270, x, y, 0, 9);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(20, 30));
    EXPECT_TRUE(Points(9).empty());
    DrawRadiusEx(20, 20, 10, 540, x, y, 1, 9);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, 20));
    EXPECT_EQ(Points(9), Box(10, 20, 20, 20));
    screen.Clear();
    DrawRadius(20, 20, 10, 810, 9);
    EXPECT_EQ(Points(9), Box(20, 10, 20, 20));
}

TEST_F(RasterPrimitivesTest, ShadesOnColourAndMonochromeDisplays)
{
    struct Case {
        int color, light, dark;
        bool monochrome;
    };
    const Case cases[] = {
        {0, 8, 0, false},  {6, 14, 0, false},  {7, 15, 8, false},   {8, 7, 0, false},
        {9, 15, 1, false}, {15, 15, 7, false}, {250, 15, 7, false}, {16, 15, 8, false},
        {0, 7, 0, true},   {15, 15, 7, true},  {4, 15, 0, true},    {250, 15, 7, true},
    };
    for (const Case& c : cases) {
        model.monochrome = c.monochrome;
        // -1 is no shade, so an output left unwritten fails the comparison.
        int light = -1, dark = -1;
        GetShadeColors(c.color, light, dark);
        EXPECT_EQ(light, c.light) << "colour " << c.color << " monochrome " << c.monochrome;
        EXPECT_EQ(dark, c.dark) << "colour " << c.color << " monochrome " << c.monochrome;
    }
    EXPECT_EQ(ReduceColor(250), 15);
    EXPECT_EQ(ReduceColor(242), 0);
    EXPECT_EQ(ReduceColor(11), 11);
}

// Each ring's top-right corner takes the top-left colour and its
// bottom-left corner the bottom-right colour; the line width is 1 inside
// and comes back afterwards.
TEST_F(RasterPrimitivesTest, ABevelledFrameOnAColourDisplay)
{
    SetLineWidth(5);
    Draw3DFrame(0, 0, 9, 9, 7, 0, 2, 1);
    EXPECT_EQ(GetLineWidth(), 5);
    // Colour 7 has the shades 15 and 8, and depth 2 gives the rings 0 to 9 and 1 to 8. On the
    // inner ring's left side (1, 7) is therefore light, while its corner (1, 8) is already dark.
    for (auto [x, y] : {std::pair{0, 0}, {5, 0}, {9, 0}, {8, 1}, {0, 5}, {1, 1}, {1, 7}})
        EXPECT_EQ(screen.GetPixel(x, y), 15) << x << ", " << y;
    for (auto [x, y] : {std::pair{0, 9}, {9, 9}, {1, 8}, {9, 5}, {8, 8}, {8, 2}})
        EXPECT_EQ(screen.GetPixel(x, y), 8) << x << ", " << y;
    EXPECT_EQ(screen.GetPixel(2, 2), 0);

    // Sunken, filled, with the corners given the other way round.
    Draw3DFrame(29, 29, 20, 20, 2, 1, 1, 0);
    EXPECT_EQ(screen.GetPixel(20, 20), 0);
    EXPECT_EQ(screen.GetPixel(29, 20), 0);
    EXPECT_EQ(screen.GetPixel(20, 29), 10);
    EXPECT_EQ(screen.GetPixel(29, 29), 10);
    EXPECT_EQ(Points(2), Box(21, 21, 28, 28));
}

TEST_F(RasterPrimitivesTest, ABevelledFrameOnAMonochromeDisplayIsOutlinedInTheContrast)
{
    model.monochrome = true;
    Draw3DFrame(10, 10, 20, 20, 0, 1, 3, 1);
    // The right column and bottom row at 19 join the outlines at 18 and 20 into an edge three
    // pixels thick. At the top and left, 11 stays a gap between the outlines at 10 and 12.
    RasterPrimitivesTestPoints expected = Box(10, 10, 20, 20);
    for (const auto& p : Box(11, 11, 19, 19))
        expected.erase(p);
    for (const auto& p : Box(12, 12, 18, 18))
        if (p.first == 12 || p.first == 18 || p.second == 12 || p.second == 18)
            expected.insert(p);
    for (int i = 11; i <= 19; ++i) {
        expected.insert({19, i});
        expected.insert({i, 19});
    }
    EXPECT_EQ(Points(15), expected);

    // Any other depth: the filled box in a single outline.
    screen.Clear();
    Draw3DFrame(10, 10, 20, 20, 15, 1, 2, 1);
    EXPECT_EQ(Points(15), Box(11, 11, 19, 19));
}

TEST_F(RasterPrimitivesTest, AButtonIsTwoFilledBevels)
{
    // The inner bevel runs from 3 to 17 and is shaded the opposite way to the outer one. A last
    // argument of 2 exchanges light and dark.
    Draw3DButton(0, 0, 20, 20, 1, 1);
    EXPECT_EQ(screen.GetPixel(0, 0), 9);
    EXPECT_EQ(screen.GetPixel(20, 20), 0);
    EXPECT_EQ(screen.GetPixel(3, 3), 0);
    EXPECT_EQ(screen.GetPixel(17, 17), 9);
    EXPECT_EQ(screen.GetPixel(2, 2), 1);
    EXPECT_EQ(screen.GetPixel(10, 10), 1);

    Draw3DButton(0, 0, 20, 20, 1, 2);
    EXPECT_EQ(screen.GetPixel(0, 0), 0);
    EXPECT_EQ(screen.GetPixel(3, 3), 9);
}

TEST_F(RasterPrimitivesTest, NumberFields)
{
    struct Case {
        int value, width, unsignedDigits;
        char fill;
        const char* text;
    };
    // Only the low 16 bits count: 70000 - 65536 = 4464. A number too long for its field loses its
    // last digits, so 123 in width 2 gives 12.
    const Case cases[] = {
        {42, 5, 0, '0', "00042"},     {123, 2, 0, '0', "12"}, {-5, 4, 0, ' ', "  -5"}, {-1, 6, 1, ' ', " 65535"},
        {70000, 6, 0, '*', "**4464"}, {0, 3, 1, '.', "..0"},  {7, 0, 0, '0', ""},
    };
    for (const Case& c : cases) {
        char text[16];
        FormatNumberField(c.value, text, c.width, c.unsignedDigits, c.fill);
        EXPECT_STREQ(text, c.text) << c.value << " in " << c.width;
    }
    char digits[8];
    FormatUnsigned(0, digits);
    EXPECT_STREQ(digits, "0");
    FormatUnsigned(-2, digits);
    EXPECT_STREQ(digits, "65534");
}

TEST_F(RasterPrimitivesTest, ARectangleIsClippedToTheDisplay)
{
    int x1 = -4, y1 = 3, x2 = 50, y2 = 39;
    ClipRectToDisplay(x1, y1, x2, y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 3);
    EXPECT_EQ(x2, 39);
    EXPECT_EQ(y2, 39);

    // With present off even 50 and 60 become 0, instead of stopping at the last pixel, 39.
    model.present = false;
    x1 = -4, y1 = -3, x2 = 50, y2 = 60;
    ClipRectToDisplay(x1, y1, x2, y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(x2, 0);
    EXPECT_EQ(y2, 0);
}
