// Drawing library B on a screen: fonts and their magnifications, lines of
// a width with the dash pattern and the 8-bit wrap, boxes, the ellipse walk
// and arcs, numbers, dates and times, scales with degenerate settings, and
// the meters, clocks, trend axis and diagram.

#include "render/DrawLibB.h"

#include "render/DibUtilities.h"
#include "render/ScreenFacade.h"
#include "render/TerminalScreen.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeRenderModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <utility>

namespace {

using DrawLibBTestPoints = std::set<std::pair<int, int>>;

// A drawing pass over a 240 x 128 screen of background 0, library B's
// state back to its start afterwards.
struct DrawLibBTest : ScreenContext, ::testing::Test {
    static constexpr int kWidth = 240, kHeight = 128;
    FakeRenderModel model{kWidth, kHeight, 256};
    ColorScreen screen{kWidth, kHeight, 0};

    DrawLibBTest()
    {
        ScrSetColorScreen(&screen);
        ScrSetContext(this);
    }
    ~DrawLibBTest() override
    {
        ScrSetColorScreen(nullptr);
        ScrSetContext(nullptr);
        SetLineWidthB(1);
        SetLinePatternB(0);
        SelectCodePageB(437);
    }
    ColorScreen* GetScreen() override { return &screen; }

    DrawLibBTestPoints Points(int x1 = 0, int y1 = 0, int x2 = kWidth - 1, int y2 = kHeight - 1)
    {
        DrawLibBTestPoints points;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (screen.GetPixel(x, y) != 0)
                    points.insert({x, y});
        return points;
    }
    void Clear() { screen.Clear(); }
    // The points of a drawing made on a clear screen, the screen cleared
    // again afterwards.
    template <class Draw>
    DrawLibBTestPoints Drawn(Draw draw)
    {
        Clear();
        draw();
        DrawLibBTestPoints points = Points();
        Clear();
        return points;
    }
};

DrawLibBTestPoints DrawLibBTestBox(int x1, int y1, int x2, int y2)
{
    DrawLibBTestPoints points;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            points.insert({x, y});
    return points;
}

} // namespace

// ----- fonts

TEST_F(DrawLibBTest, FontsMagnifyTheEightByEightGlyph)
{
    const uint8_t* glyph = GetGlyph8x8B('A');
    ASSERT_NE(glyph, nullptr);
    struct Case {
        int font, sx, sy;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{3, 2, 1}, Case{4, 2, 2}, Case{5, 4, 4}}) {
        DrawLibBTestPoints expected;
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                if (glyph[row] & (0x80 >> col))
                    for (int dy = 0; dy < c.sy; ++dy)
                        for (int dx = 0; dx < c.sx; ++dx)
                            expected.insert({10 + c.sx * col + dx, 20 + c.sy * row + dy});
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Drawn([&] { DrawFontTextB(10, 20, "A", c.font); }), expected) << "font " << c.font;
    }
    // Font 5's cell is 32 x 32, and the next character starts 32 pixels on.
    int w = 0, h = 0;
    GetFontCellSizeB(5, w, h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    const DrawLibBTestPoints two = Drawn([&] { DrawFontTextB(0, 0, "AA", 5); });
    const DrawLibBTestPoints one = Drawn([&] { DrawFontTextB(32, 0, "A", 5); });
    for (const auto& p : one)
        EXPECT_TRUE(two.count(p)) << p.first << "," << p.second;
}

TEST_F(DrawLibBTest, TheSmallFontAndTheCodeRanges)
{
    const uint8_t* glyph = GetGlyph5x5B('B');
    ASSERT_NE(glyph, nullptr);
    DrawLibBTestPoints expected;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col)
            if (glyph[row] & (0x08 >> col))
                expected.insert({3 + col, 4 + row});
    EXPECT_EQ(Drawn([&] { DrawCharB(3, 4, 'B', 0); }), expected);

    // Codes 30 and 31 are two different triangles of the 8x8 table only;
    // codes outside the tables and unknown fonts draw nothing.
    ASSERT_NE(GetGlyph8x8B(30), nullptr);
    ASSERT_NE(GetGlyph8x8B(31), nullptr);
    EXPECT_FALSE(Drawn([&] { DrawCharB(0, 0, 30, 1); }).empty());
    EXPECT_NE(Drawn([&] { DrawCharB(0, 0, 30, 1); }), Drawn([&] { DrawCharB(0, 0, 31, 1); }));
    for (unsigned code : {0u, 29u, 255u, 300u})
        EXPECT_TRUE(Drawn([&] { DrawCharB(0, 0, code, 1); }).empty()) << code;
    EXPECT_EQ(GetGlyph5x5B(31), nullptr);
    EXPECT_TRUE(Drawn([&] { DrawCharB(0, 0, 'A', 6); }).empty());

    // 850 has other letters than 437 in the upper half.
    const DrawLibBTestPoints in437 = Drawn([&] { DrawCharB(0, 0, 0x9B, 1); });
    SelectCodePageB(850);
    EXPECT_NE(Drawn([&] { DrawCharB(0, 0, 0x9B, 1); }), in437);
    SelectCodePageB(1252);
    EXPECT_EQ(Drawn([&] { DrawCharB(0, 0, 0x9B, 1); }), in437);
}

TEST_F(DrawLibBTest, ATextFieldIsBlankedAndCutToItsLength)
{
    screen.FillBoxColor(0, kWidth - 1, 0, kHeight - 1, 1, 0);
    DrawPlainTextFieldB(10, 10, 1, 2, "ABC");
    // Box: 2 x 8 - 1 wide, 8 - 1 high, ends inclusive.
    const DrawLibBTestPoints inside = Points(10, 10, 25, 17);
    const DrawLibBTestPoints ab = Drawn([&] { DrawFontTextB(10, 10, "AB", 1); });
    EXPECT_EQ(inside, ab);
}

// ----- lines and areas

TEST_F(DrawLibBTest, LinesTakeTheWidthAndTheDashPattern)
{
    SetLineWidthB(3);
    EXPECT_EQ(Drawn([&] { DrawLineB(10, 20, 30, 20); }), DrawLibBTestBox(10, 19, 30, 21));
    // A 45-degree line of width 3: three pixels across each step.
    const DrawLibBTestPoints slanted = Drawn([&] { DrawLineB(10, 10, 20, 20); });
    EXPECT_EQ(slanted.size(), 33u);
    for (int k = 0; k <= 10; ++k)
        for (int o = -1; o <= 1; ++o)
            EXPECT_TRUE(slanted.count({10 + k, 10 + k + o})) << k << " " << o;

    SetLineWidthB(1);
    SetLinePatternB(1);
    EXPECT_EQ(GetLinePatternB(), 1);
    EXPECT_EQ(GetLinePatternByteB(3), 0xAA);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(GetDashFlagB(k), k % 2 == 0) << k;
    // The dash flags run along the steps: every other point of the line.
    const DrawLibBTestPoints dashed = Drawn([&] { DrawLineB(10, 10, 20, 20); });
    EXPECT_EQ(dashed.size(), 6u);
    EXPECT_TRUE(dashed.count({10, 10}));
    EXPECT_FALSE(dashed.count({11, 11}));
    SetLinePatternB(2);
    EXPECT_EQ(GetLinePatternByteB(3), 0x55);
    EXPECT_FALSE(GetDashFlagB(0));
    SetLinePatternB(0);
    EXPECT_EQ(GetLinePatternByteB(3), 0xFF);
    EXPECT_EQ(GetLinePatternByteB(1), 0xAA);
}

TEST_F(DrawLibBTest, ASlantedLineWrapsAtTwoHundredFiftySixAsOnTheTerminal)
{
    ColorScreen wide{300, 40, 0};
    ScrSetColorScreen(&wide);
    DrawLineB(250, 0, 260, 10);
    ScrSetColorScreen(&screen);
    int wrapped = 0, beyond = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x)
            if (wide.GetPixel(x, y)) {
                wrapped += x <= 4;
                beyond += x >= 256;
            }
    EXPECT_EQ(wrapped, 5);
    EXPECT_EQ(beyond, 0);
}

TEST_F(DrawLibBTest, RectanglesFramesAndCheckeredFills)
{
    SetLineWidthB(1);
    DrawLibBTestPoints outline = DrawLibBTestBox(5, 5, 15, 12);
    for (const auto& p : DrawLibBTestBox(6, 6, 14, 11))
        outline.erase(p);
    EXPECT_EQ(Drawn([&] { DrawRectangleB(5, 5, 15, 12); }), outline);

    const DrawLibBTestPoints frame = Drawn([&] { DrawFrame3DB(0, 0, 20, 20); });
    EXPECT_TRUE(frame.count({2, 2}));   // the inner rectangle
    EXPECT_TRUE(frame.count({19, 10})); // the shadow
    EXPECT_FALSE(frame.count({1, 10}));

    SetLinePatternB(1);
    const DrawLibBTestPoints fill = Drawn([&] { FillBoxB(10, 10, 19, 13); });
    EXPECT_EQ(GetLinePatternB(), 1) << "the pattern number is put back";
    EXPECT_EQ(fill.size(), 20u);
    for (const auto& [x, y] : fill)
        EXPECT_EQ((x + y) % 2, 0) << x << "," << y;
    SetLinePatternB(0);
    EXPECT_EQ(Drawn([&] { FillBoxB(10, 10, 19, 13); }), DrawLibBTestBox(10, 10, 19, 13));
}

TEST_F(DrawLibBTest, TheEllipseWalk)
{
    const DrawLibBTestPoints circle = Drawn([&] { DrawEllipseB(10, 10, 3, 1.0f); });
    const DrawLibBTestPoints expected = {{9, 7},  {10, 7},  {11, 7},  {8, 8},  {12, 8},  {7, 9},  {7, 10},  {7, 11},
                                         {13, 9}, {13, 10}, {13, 11}, {8, 12}, {12, 12}, {9, 13}, {10, 13}, {11, 13}};
    EXPECT_EQ(circle, expected);

    // Half as wide as high; a width of 3 draws three rings; width 0 and a
    // ratio of 0 draw nothing.
    const DrawLibBTestPoints narrow = Drawn([&] { DrawEllipseB(50, 50, 10, 2.0f); });
    EXPECT_TRUE(narrow.count({50, 40}));
    EXPECT_TRUE(narrow.count({55, 50}));
    EXPECT_FALSE(narrow.count({56, 50}));
    SetLineWidthB(3);
    // (The walk ends a pixel inside the radius on the horizontal axis.)
    const DrawLibBTestPoints rings = Drawn([&] { DrawEllipseB(50, 50, 10, 1.0f); });
    for (int x : {58, 59, 60})
        EXPECT_TRUE(rings.count({x, 50})) << x;
    SetLineWidthB(0);
    EXPECT_TRUE(Drawn([&] { DrawEllipseB(50, 50, 10, 1.0f); }).empty());
    SetLineWidthB(1);
    EXPECT_TRUE(Drawn([&] { DrawEllipseB(50, 50, 10, 0.0f); }).empty());
    EXPECT_TRUE(Drawn([&] { DrawEllipseB(50, 50, 100000, 1.0f); }).empty());

    // Filled: every point inside the outline.
    const DrawLibBTestPoints filled = Drawn([&] { FillEllipseB(10, 10, 3, 1.0f); });
    for (const auto& p : expected)
        EXPECT_TRUE(filled.count(p));
    EXPECT_TRUE(filled.count({10, 10}));
    EXPECT_FALSE(filled.count({7, 7}));
}

TEST_F(DrawLibBTest, ArcsRunClockwiseOnTheScreen)
{
    const DrawLibBTestPoints quarter = Drawn([&] { DrawArcB(50, 50, 20, 0, 90, 1.0f); });
    ASSERT_FALSE(quarter.empty());
    for (const auto& [x, y] : quarter) {
        EXPECT_GE(x, 50);
        EXPECT_GE(y, 50);
    }
    EXPECT_TRUE(quarter.count({69, 50}));
    EXPECT_TRUE(quarter.count({50, 70}));
    // Across the wrap: from 315 to 45 degrees, the right-hand side.
    for (const auto& [x, y] : Drawn([&] { DrawArcB(50, 50, 20, 315, 45, 1.0f); }))
        EXPECT_GT(x, 50) << y;
    const DrawLibBTestPoints whole = Drawn([&] { DrawArcB(50, 50, 20, 0, 360, 1.0f); });
    EXPECT_EQ(whole, Drawn([&] { DrawEllipseB(50, 50, 20, 1.0f); }));
}

// ----- numbers, dates and times

TEST(DrawLibBGeometry, SineWrapsBothWays)
{
    EXPECT_EQ(SinB(-1), SinB(1079));
    EXPECT_EQ(SinB(810), -32767);
    EXPECT_EQ(SinB(270), 32767);
    EXPECT_EQ(SinB(1080 + 90), SinB(90));
}

TEST(DrawLibBText, SecondsSplitAsTheCLibraryDoes)
{
    for (int64_t seconds : {int64_t(0), int64_t(946767600), int64_t(951782400), int64_t(2147483647)}) {
        const std::time_t t = std::time_t(seconds);
        std::tm expected{};
        gmtime_r(&t, &expected);
        const DateTimeB got = SecondsToDateB(seconds);
        EXPECT_EQ(int(got.year), expected.tm_year + 1900) << seconds;
        EXPECT_EQ(int(got.month), expected.tm_mon + 1) << seconds;
        EXPECT_EQ(int(got.day), expected.tm_mday) << seconds;
        EXPECT_EQ(int(got.hour), expected.tm_hour) << seconds;
        EXPECT_EQ(int(got.minute), expected.tm_min) << seconds;
        EXPECT_EQ(int(got.second), expected.tm_sec) << seconds;
        EXPECT_EQ(int(got.weekday), expected.tm_wday) << seconds;
    }
}

TEST(DrawLibBText, AnalogValuesByTypeAndFlags)
{
    struct Case {
        int width, decimals, type;
        float offset, scale;
        uint32_t value;
        unsigned flags;
        char fill;
        const char* text;
    };
    const Case cases[] = {
        {1, 0, 8, 0, 1, 0x00000001u, 0, ' ', "0"},       // a positive denormal
        {4, 0, 8, 0, 1, 0xFF800000u, 0, '_', "___0"},    // beyond the largest negative
        {6, 1, 0, 1, 2, uint32_t(-5), 0, '_', "__-9.0"}, // scaled and offset
        {5, 0, 1, 0, 1, 0x12345u, 0, ' ', " 9029"},      // the low 16 bits
        {5, 0, 7, 0, 1, 0x1234u, 0, '0', "01234"},       // BCD
        {3, 0, 3, 0, 1, 123456u, 0, ' ', "123"},         // cut at the width
        {10, 0, 0, 0, 1, 0xFFFFFFFFu, 4 | 0x20, ' ', "4294967295"},
        {4, 0, 0, 0, 1, 0xFFFFFFFFu, 4 | 0x10, '*', "**-1"},
        {6, 2, 0, 5, 10, 7u, 4, ' ', "  7.00"},       // raw: no scale nor offset
        {4, 0, 0, 0, 1, 0x8000u, 4 | 1, ' ', "-327"}, // the signed low 16 bits, cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            std::string(
                FormatAnalogValueB(c.width, c.decimals, c.type, c.offset, c.scale, c.value, c.flags, c.fill).c_str()),
            c.text)
            << c.type << " " << std::hex << c.value;
    // Widths and decimals far beyond any field stay inside the text.
    EXPECT_LE(std::string(FormatAnalogValueB(100000, 100000, 0, 0, 1, 1, 0, ' ').c_str()).size(), 64u);
}

TEST(DrawLibBText, DatePatternsFillFromTheEnd)
{
    DateTimeB when;
    when.year = 2024, when.month = 3, when.day = 7, when.hour = 9, when.minute = 5, when.second = 4;
    CString date, time;
    FillDateTimePatternsB(when, "DD.MM.YY", "HH:MM:SS", date, time);
    EXPECT_EQ(std::string(date.c_str()), "07.03.24");
    EXPECT_EQ(std::string(time.c_str()), " 9:05:04");
    when.weekday = 4;
    EXPECT_EQ(std::string(FormatClockTextB(1, 0, 0, &when).c_str()), "Th");
}

// A clock object shows the time of the program's clock: each picture drawn
// at one moment of it shows the same, however long the drawing takes.
TEST(DrawLibBText, TheClockShowsTheProgramsTime)
{
    FakeClock clock;
    clock.SetCalendar(981173106); // 2001-02-03 04:05:06 UTC
    auto local = [&clock] {
        const std::time_t now = clock.Now();
        std::tm tm{};
        localtime_r(&now, &tm);
        DateTimeB when;
        when.year = unsigned(tm.tm_year + 1900), when.month = unsigned(tm.tm_mon + 1), when.day = unsigned(tm.tm_mday);
        when.hour = unsigned(tm.tm_hour), when.minute = unsigned(tm.tm_min), when.second = unsigned(tm.tm_sec);
        when.weekday = unsigned(tm.tm_wday);
        return std::string(FormatClockTextB(1, 1, 1, &when).c_str());
    };
    const std::string first = local();
    EXPECT_EQ(std::string(FormatClockTextB(1, 1, 1).c_str()), first);
    clock.Advance(1000);
    EXPECT_NE(local(), first);
    EXPECT_EQ(std::string(FormatClockTextB(1, 1, 1).c_str()), local());
}

// ----- scales and objects

TEST_F(DrawLibBTest, ScalesSpreadTicksAndSkipDegenerateSteps)
{
    ScaleB s;
    s.x1 = 20, s.y1 = 100, s.x2 = 120, s.y2 = 100;
    s.min = 0, s.max = 100, s.minorStep = 10, s.labelStep = 50;
    s.direction = 2;
    int widest = 0;
    const DrawLibBTestPoints ticks = Drawn([&] { widest = DrawScaleB(s); });
    EXPECT_EQ(widest, 3);
    for (int x = 20; x <= 120; x += 10)
        EXPECT_TRUE(ticks.count({x, 98})) << x; // minor ticks: 2 pixels above
    EXPECT_TRUE(ticks.count({70, 97}));         // label ticks: 3
    EXPECT_FALSE(ticks.count({30, 97}));

    // Nothing for an empty range, a step of 0, a step beyond the range or
    // more ticks than pixels; no division by zero on the way.
    for (auto change :
         {+[](ScaleB& b) { b.max = b.min; }, +[](ScaleB& b) { b.minorStep = b.labelStep = 0; },
          +[](ScaleB& b) { b.minorStep = b.labelStep = -5; }, +[](ScaleB& b) { b.minorStep = b.labelStep = 0.001; }}) {
        ScaleB bad = s;
        change(bad);
        EXPECT_TRUE(Drawn([&] { DrawScaleB(bad); }).empty());
    }
    // A step above the range: only the first tick and label.
    ScaleB wide = s;
    wide.minorStep = wide.labelStep = 1000;
    EXPECT_TRUE(Drawn([&] { DrawScaleB(wide); }).count({20, 97}));
}

TEST_F(DrawLibBTest, AMultipleChoiceShowsItsFirstText)
{
    const char* texts[8] = {"", "", "", "Open", "Closed", "", "", ""};
    const DrawLibBTestPoints shown = Drawn([&] { DrawMultipleChoiceB(10, 10, texts, 1, 0, 0); });
    EXPECT_EQ(shown, Drawn([&] { DrawFontTextB(10, 10, "Open", 1); }));
    EXPECT_FALSE(shown.empty());
}

TEST_F(DrawLibBTest, TheTimeAxisBlanksItsBandAndLabelsBackFromElevenPm)
{
    // The band: from x1 - 20 (not below 0) to x2 + 20 (not beyond 239).
    screen.FillBoxColor(0, kWidth - 1, 0, kHeight - 1, 1, 0);
    DrawTimeAxisB(10, 230, 50, 0, 0, 0, 0);
    EXPECT_TRUE(Points(0, 51, 239, 58).empty());
    EXPECT_EQ(Points(0, 59, 239, 59).size(), 240u);
    Clear();
    screen.FillBoxColor(0, kWidth - 1, 0, kHeight - 1, 1, 0);
    DrawTimeAxisB(40, 200, 50, 0, 0, 0, 1);
    DrawLibBTestPoints outside = DrawLibBTestBox(0, 51, 27, 58);
    outside.merge(DrawLibBTestBox(213, 51, 239, 58));
    EXPECT_EQ(Points(0, 51, 239, 58), outside);
    Clear();

    // Labels 80 pixels apart: 23:00:00 at the right end and 22:59:30
    // before it; with a major step of a minute the seconds go.
    auto label = [&](int x, const char* text) { return Drawn([&] { DrawTextCentredXB(x, 54, text, 0); }); };
    auto region = [&](int x) { return Points(x - 25, 54, x + 25, 58); };
    DrawTimeAxisB(40, 200, 50, 60, 30, 10, 0);
    const DrawLibBTestPoints right = region(200), before = region(120);
    EXPECT_EQ(right, label(200, "23:00:00"));
    EXPECT_EQ(before, label(120, "22:59:30"));
    DrawTimeAxisB(40, 200, 50, 120, 60, 0, 0);
    const DrawLibBTestPoints shortRight = region(200), shortBefore = region(120);
    EXPECT_EQ(shortRight, label(200, "23:00"));
    EXPECT_EQ(shortBefore, label(120, "22:59"));
    // The major ticks are 3 pixels, the minor ones 2.
    Clear();
    DrawTimeAxisB(40, 200, 50, 60, 30, 10, 0);
    EXPECT_TRUE(screen.GetPixel(200, 53));
    EXPECT_TRUE(screen.GetPixel(174, 52));
    EXPECT_FALSE(screen.GetPixel(174, 53));
}

TEST_F(DrawLibBTest, ClockMarksGrowWithTheDial)
{
    // Radius 25: the 3 o'clock mark is a 3 x 3 block at radius 22, and
    // minute dots lie between the marks.
    const DrawLibBTestPoints large = Drawn([&] { DrawAnalogClockB(60, 60, 25, 0); });
    const int at22 = 60 + MulCosDegB(22, 0);
    for (const auto& p : DrawLibBTestBox(at22 - 1, 59, at22 + 1, 61))
        EXPECT_TRUE(large.count(p)) << p.first << "," << p.second;
    EXPECT_TRUE(large.count({60 + MulCosDegB(22, 6), 60 + MulSinDegB(22, 6)}));
    // Radius 15: single pixels, no minute dots.
    const DrawLibBTestPoints small = Drawn([&] { DrawAnalogClockB(60, 60, 15, 0); });
    const int at12 = 60 + MulCosDegB(12, 0);
    EXPECT_TRUE(small.count({at12, 60}));
    EXPECT_FALSE(small.count({at12 + 1, 60}));
    EXPECT_FALSE(small.count({at12, 61}));
    EXPECT_FALSE(small.count({60 + MulCosDegB(12, 6), 60 + MulSinDegB(12, 6)}));
    // Framed: the frame's circle, and the dial two pixels smaller (radius
    // 20: blocks).
    const DrawLibBTestPoints framed = Drawn([&] { DrawAnalogClockB(60, 60, 22, 1); });
    for (const auto& p : Drawn([&] { DrawEllipseB(60, 60, 22, 1.0f); }))
        EXPECT_TRUE(framed.count(p)) << p.first << "," << p.second;
    const int at17 = 60 + MulCosDegB(17, 0);
    EXPECT_TRUE(framed.count({at17 + 1, 61}));
}

TEST_F(DrawLibBTest, TheVUArcLiesOnFifteenSeventeenthsOfTheDialWidth)
{
    // Dial area 40..159 (119 wide, 7 x 17): radius 105; centre x 100 (the
    // middle of the object 0..200), y = top 5 + 105 + 1, so that the arc's
    // peak is the pixel below the top. The arc runs from 236 to 304 degrees.
    const DrawLibBTestPoints arc = Drawn([&] { DrawVUMeterB(0, 0, 200, 120, 40, 5, 159, 100, 0, 0, 100, 0, 0, 0, 0); });
    EXPECT_EQ(arc, Drawn([&] { DrawArcB(100, 111, 105, 236, 304, 1.0f); }));
    EXPECT_TRUE(arc.count({100, 6}));
    EXPECT_TRUE(Points(0, 0, kWidth - 1, 5).empty());
}

TEST_F(DrawLibBTest, DegenerateDialsDrawNoScale)
{
    // The VU meter, the speedometer, the trend (its time axis over the same
    // range) and the diagram, each with one range and steps.
    struct Scale {
        double min, max, tic, division;
    };
    const char* names[] = {"VU meter", "speedometer", "trend", "diagram"};
    auto drawn = [&](const Scale& s) {
        return std::array{
            Drawn([&] { DrawVUMeterB(10, 10, 110, 70, 20, 21, 100, 58, 0, s.min, s.max, s.tic, s.division, 0, 0); }),
            Drawn([&] { DrawSpeedometerB(170, 60, 30, 140, 30, 200, 70, 180, s.min, s.max, s.division, s.tic, 0); }),
            Drawn([&] {
                DrawTrendB(int(s.min), int(s.max), 3, 30, 80, 200, 110, long(s.max - s.min), long(s.division),
                           long(s.tic), int(s.division), int(s.tic), 0);
            }),
            Drawn([&] {
                DrawDiagramB(30, 80, 200, 110, s.min, s.max, s.division, s.tic, s.min, s.max, s.division, s.tic);
            })};
    };
    // Without steps: the outline alone, which a sound scale adds to.
    const auto outline = drawn({0, 100, 0, 0});
    const auto scaled = drawn({0, 100, 10, 50});
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(outline[i].empty()) << names[i];
        EXPECT_GT(scaled[i].size(), outline[i].size()) << names[i];
        EXPECT_TRUE(std::includes(scaled[i].begin(), scaled[i].end(), outline[i].begin(), outline[i].end()))
            << names[i];
    }
    // Negative steps, more ticks than pixels, an empty range and an
    // inverted one: the outline, and nothing of the scale.
    for (const Scale& s :
         {Scale{0, 100, -10, -50}, Scale{0, 100, 0.001, 0.001}, Scale{50, 50, 10, 50}, Scale{100, 0, 10, 50}}) {
        const auto degenerate = drawn(s);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(degenerate[i], outline[i]) << names[i] << " " << s.min << ".." << s.max << " by " << s.tic;
    }
}

TEST_F(DrawLibBTest, TheDiagramsPlotAreaLeavesRoomForItsLabels)
{
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_EQ(LayoutDiagramB(10, 10, 110, 60, -100, 1000, 0, 50, l, t, r, b), 1);
    EXPECT_EQ(t, 13);
    EXPECT_EQ(b, 51);
    EXPECT_EQ(l, 10 + 4 * 5 + 4); // "1000"
    EXPECT_EQ(r, 110 - 2 * 5 / 2);
    ASSERT_EQ(LayoutTrendB(0, 100, 1, 10, 10, 200, 100, 0, l, t, r, b), 1);
    EXPECT_EQ(l, 30);
    EXPECT_EQ(r, 180);
    EXPECT_EQ(t, 13);
    EXPECT_EQ(b, 92);
    ASSERT_EQ(LayoutTrendB(0, 100000, 3, 10, 10, 200, 100, 1, l, t, r, b), 1);
    EXPECT_EQ(l, 10 + 30 + 4);
    EXPECT_EQ(r, 200 - 30 - 3);
}

// The four pictures on one 240 x 128 screen, saved when PNF_SHOT_DIR names
// a folder.
TEST_F(DrawLibBTest, AMeterAClockATrendAndADiagramOnOneScreen)
{
    int l = 0, t = 0, r = 0, b = 0;
    LayoutSpeedometerB(40, 36, 30, 180, 1, l, t, r, b);
    DrawSpeedometerB(40, 36, 30, l, t, r, b, 180, 0, 100, 20, 10, 1);
    DrawAnalogClockB(105, 30, 24, 1);
    LayoutTrendB(0, 100, 1, 135, 2, 238, 62, 0, l, t, r, b);
    DrawTrendB(0, 100, 1, l, t, r, b, 600, 300, 60, 50, 10, 0);
    LayoutDiagramB(2, 66, 120, 125, 0, 100, 0, 100, l, t, r, b);
    DrawDiagramB(l, t, r, b, 0, 100, 50, 10, 0, 100, 50, 10);
    LayoutVUMeterB(125, 66, 238, 125, 1, 0, 100, l, t, r, b);
    DrawVUMeterB(125, 66, 238, 125, l, t, r, b, 1, 0, 100, 10, 50, 1, 0);
    EXPECT_GT(Points().size(), 500u);
    if (const char* dir = std::getenv("PNF_SHOT_DIR"))
        EXPECT_EQ(SaveDibFile(screen.GetBitmap(), (std::string(dir) + "/library-b.bmp").c_str()), 0);
}
