// Drawing library A's shared machinery on a screen: lines in 8-bit steps
// and widths, boxes column by column or row by row, arcs by octants and
// their shades, the dotted zero and inverse cells, the scale through
// library A's fonts, text boxes, and the value, time and clock texts.

#include "render/DrawLibA.h"

#include "render/DrawLibB.h"
#include "render/FontTables.h"
#include "render/ScreenFacade.h"
#include "render/TerminalFonts.h"
#include "render/TerminalScreen.h"
#include "tests/support/FakeRenderModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace {

using DrawLibATestPoints = std::set<std::pair<int, int>>;

// A drawing pass over a 240 x 128 screen of background 0; library A's
// state back to its start afterwards.
struct DrawLibATest : ScreenContext, ::testing::Test {
    static constexpr int kWidth = 240, kHeight = 128;
    FakeRenderModel model{kWidth, kHeight, 256};
    ColorScreen screen{kWidth, kHeight, 0};

    DrawLibATest()
    {
        ScrSetColorScreen(&screen);
        ScrSetContext(this);
    }
    ~DrawLibATest() override
    {
        ScrSetColorScreen(nullptr);
        ScrSetContext(nullptr);
        ScrClearPatternClip();
        SetLineWidthA(1);
        SetLinePatternA(0);
        SetPixelModeA(1);
        SetLineWidth(1);
    }
    ColorScreen* GetScreen() override { return &screen; }

    DrawLibATestPoints Points(int x1 = 0, int y1 = 0, int x2 = kWidth - 1, int y2 = kHeight - 1)
    {
        DrawLibATestPoints points;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (screen.GetPixel(x, y) != 0)
                    points.insert({x, y});
        return points;
    }
    template <class Draw>
    DrawLibATestPoints Drawn(Draw draw)
    {
        screen.Clear();
        draw();
        DrawLibATestPoints points = Points();
        screen.Clear();
        return points;
    }
    // The 8 pixels of row y from x as a byte, the leftmost in bit 7.
    int RowByte(int x, int y)
    {
        int bits = 0;
        for (int c = 0; c < 8; ++c)
            bits |= (screen.GetPixel(x + c, y) != 0 ? 1 : 0) << (7 - c);
        return bits;
    }
};

} // namespace

// ----- lines and boxes

TEST_F(DrawLibATest, ASlantedLineTakesItsDistancesInEightBits)
{
    // 300 in 8 bits is 44: the walk ends at (44, 10).
    const DrawLibATestPoints line = Drawn([] { DrawLineA(0, 0, 300, 10, 0); });
    EXPECT_TRUE(line.count({44, 10}));
    EXPECT_TRUE(line.count({0, 0}));
    int right = 0;
    for (const auto& p : line)
        right = std::max(right, p.first);
    EXPECT_EQ(right, 44);
    EXPECT_EQ(line.size(), 45u);
}

TEST_F(DrawLibATest, WidthsOfStraightAndSlantedLines)
{
    SetLineWidthA(2);
    // Straight: y1 - 1 .. y1 (x1 - 1 .. x1 for vertical ones).
    EXPECT_EQ(Drawn([] { DrawLineA(10, 20, 30, 20, 0); }).size(), 42u);
    EXPECT_EQ(Points(10, 19, 30, 20).size(), 0u); // cleared by Drawn
    screen.Clear();
    DrawLineA(10, 20, 30, 20, 0);
    EXPECT_EQ(Points(10, 19, 30, 20).size(), 42u);
    screen.Clear();
    DrawLineA(50, 10, 50, 30, 0);
    EXPECT_EQ(Points(49, 10, 50, 30).size(), 42u);
    // Slanted: three pixels across every step.
    const DrawLibATestPoints slanted = Drawn([] { DrawLineA(10, 10, 40, 20, 0); });
    EXPECT_EQ(slanted.size(), 31u * 3u);
    for (int x = 10; x <= 40; ++x) {
        int across = 0;
        for (const auto& p : slanted)
            across += p.first == x;
        EXPECT_EQ(across, 3) << x;
    }
    // A grey slanted line draws every other step and leaves pattern 0.
    SetLineWidthA(1);
    EXPECT_EQ(Drawn([] { DrawLineA(0, 0, 15, 5, 1); }).size(), 8u);
    EXPECT_EQ(GetLinePatternA(), 0);
}

TEST_F(DrawLibATest, ANarrowBoxIsFilledColumnByColumn)
{
    // The pattern clip drops a line whose start lies outside: with x = 0
    // outside, columns 1 to 3 of a narrow box remain, and nothing of a wide
    // box whose rows all start at x = 0.
    ScrSetPatternClip(1, 0, kWidth - 1, kHeight - 1);
    const DrawLibATestPoints narrow = Drawn([] { FillBoxA(0, 0, 3, 20, 1); });
    EXPECT_EQ(narrow.size(), 31u); // a checker over 3 x 21 pixels
    for (const auto& p : narrow)
        EXPECT_GE(p.first, 1);
    EXPECT_TRUE(Drawn([] { FillBoxA(0, 0, 20, 3, 1); }).empty());
    // Solid, and the corners in any order.
    ScrClearPatternClip();
    EXPECT_EQ(Drawn([] { FillBoxA(3, 20, 0, 0, 0); }).size(), 84u);
    EXPECT_EQ(GetLinePatternA(), 0);
}

TEST_F(DrawLibATest, FramesSingleAndDouble)
{
    const DrawLibATestPoints plain = Drawn([] { Draw3DFrameA(10, 10, 30, 20, 0, 1); });
    EXPECT_EQ(plain.size(), 2u * 21u + 2u * 9u);
    const DrawLibATestPoints frame = Drawn([] { Draw3DFrameA(10, 10, 30, 20, 0, 3); });
    // The outer ring, the ring 2 in, and the shadow lines at x2 - 1 and
    // y2 - 1.
    EXPECT_TRUE(frame.count({29, 12}));
    EXPECT_TRUE(frame.count({20, 19}));
    EXPECT_TRUE(frame.count({12, 12}));
    EXPECT_FALSE(frame.count({11, 11}));
    // Erase clears the box first; the line width is 1 for the call.
    screen.FillBoxColor(0, kWidth - 1, 0, kHeight - 1, 1, 0);
    SetLineWidthA(3);
    Draw3DFrameA(10, 10, 30, 20, 1, 1);
    EXPECT_EQ(Points(10, 10, 30, 20), plain);
    EXPECT_EQ(GetLineWidthA(), 3);
}

// ----- ellipses and arcs

TEST_F(DrawLibATest, ArcsKeepToTheirOctants)
{
    const DrawLibATestPoints circle = Drawn([] { DrawEllipseA(100, 60, 30, 1.0f, 0); });
    EXPECT_EQ(Drawn([] { DrawArcA(100, 60, 30, 0, 360, 1.0f, 0); }), circle);
    int lowest = 0;
    const DrawLibATestPoints quarter = Drawn([&] { lowest = DrawArcA(100, 60, 30, 0, 90, 1.0f, 0); });
    EXPECT_EQ(lowest, 90);
    // The walk meets the x axis at 29 (library B's walk).
    EXPECT_TRUE(quarter.count({129, 60}));
    EXPECT_TRUE(quarter.count({100, 90}));
    for (const auto& p : quarter) {
        EXPECT_GE(p.first, 100);
        EXPECT_GE(p.second, 60);
        EXPECT_TRUE(circle.count(p));
    }
    // An arc over the top (225 to 315 degrees) reaches no lower than the
    // points of its ends.
    const DrawLibATestPoints top = Drawn([&] { lowest = DrawArcA(100, 60, 30, 225, 315, 1.0f, 0); });
    EXPECT_TRUE(top.count({100, 30}));
    EXPECT_LE(lowest, 60 - 20);
    for (const auto& p : top)
        EXPECT_LE(std::abs(p.first - 100), 22) << p.first << "," << p.second;
    // Inverting: the ellipse's doubly plotted axis points cancel.
    SetPixelModeA(2);
    const DrawLibATestPoints inverted = Drawn([] { DrawEllipseA(100, 60, 30, 1.0f, 0); });
    SetPixelModeA(1);
    EXPECT_FALSE(inverted.count({100, 30}));
    EXPECT_TRUE(circle.count({100, 30}));
}

TEST_F(DrawLibATest, AShadedRaisedCircleIsLightAtTheUpperLeft)
{
    int light = 0, dark = 0;
    GetShadeColors(7, light, dark);
    ASSERT_NE(light, dark);
    DrawShadedArcAC(100, 60, 40, 0, 360, 7, 1.0f, 1);
    int lights = 0, darks = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int c = screen.GetPixel(x, y);
            if (c == 0)
                continue;
            const double angle = std::atan2(double(y - 60), double(x - 100)) * 180.0 / 3.14159265358979;
            const double a = angle < 0 ? angle + 360.0 : angle;
            if (a > 137 && a < 313) {
                EXPECT_EQ(c, light) << x << "," << y;
                ++lights;
            } else if (a < 133 || a > 317) {
                EXPECT_EQ(c, dark) << x << "," << y;
                ++darks;
            }
        }
    EXPECT_GT(lights, 100);
    EXPECT_GT(darks, 100);
    // Sunken, the shades change places; monochrome, one colour.
    screen.Clear();
    DrawShadedArcAC(100, 60, 40, 0, 360, 7, 1.0f, 0);
    EXPECT_EQ(screen.GetPixel(61, 60), dark);
    EXPECT_EQ(screen.GetPixel(139, 60), light);
    model.monochrome = true;
    EXPECT_EQ(Drawn([] { DrawShadedArcAC(100, 60, 40, 0, 360, 7, 1.0f, 1); }),
              Drawn([] { DrawArcAC(100, 60, 40, 0, 360, 7, 1.0f); }));
}

// ----- fonts

TEST_F(DrawLibATest, TheZeroCarriesItsDot)
{
    DrawCharA(10, 10, '0', 2);
    EXPECT_EQ(RowByte(10, 13), 0xD6);
    DrawOemChar(30, 10, '0', 2, 254, 1);
    EXPECT_EQ(RowByte(30, 13), kFontTable8x8Base['0' - 32][3]);
    EXPECT_NE(RowByte(30, 13), 0xD6);
    // 8 x 16 (rows 6 and 7) and 6 x 8 (row 3, drawn from bit 5): the dot
    // joins the plain row, inside the columns of the plain glyph.
    const auto inkColumns = [](const uint8_t* rows, int count) {
        int all = 0;
        for (int i = 0; i < count; ++i)
            all |= rows[i];
        return all;
    };
    DrawCharA(50, 10, '0', 3);
    const uint8_t* plain16 = kFontTable8x16Base['0' - 32];
    for (int row : {6, 7}) {
        EXPECT_NE(RowByte(50, 10 + row), plain16[row]) << row;
        EXPECT_EQ(RowByte(50, 10 + row) & plain16[row], plain16[row]) << row;
        EXPECT_EQ(RowByte(50, 10 + row) & ~inkColumns(plain16, 16), 0) << row;
    }
    DrawCharA(70, 10, '0', 1);
    const uint8_t* plain8 = kFontTable6x8Base['0' - 32];
    EXPECT_NE(RowByte(70, 13), plain8[3] << 2);
    EXPECT_EQ(RowByte(70, 13) & (plain8[3] << 2), plain8[3] << 2);
    EXPECT_EQ(RowByte(70, 13) & ~(inkColumns(plain8, 8) << 2), 0);
    // Other characters are the built-in fonts' glyphs.
    EXPECT_EQ(GetGlyphA(kGlyph8x8, 'A'), GetFamilyGlyph(kGlyph8x8, 'A'));
}

TEST_F(DrawLibATest, CellsOfTheEightFontsAndTheirMagnification)
{
    struct Case {
        int font, width, height;
    };
    for (const Case& c : {Case{0, 5, 5}, Case{1, 6, 8}, Case{2, 8, 8}, Case{3, 8, 16}, Case{4, 16, 8}, Case{5, 12, 16},
                          Case{6, 16, 16}, Case{7, 32, 32}}) {
        int w = -1, h = -1;
        GetFontCellSizeA(c.font, w, h);
        EXPECT_EQ(w, c.width) << c.font;
        EXPECT_EQ(h, c.height) << c.font;
        // Every glyph stays inside its cell, and the "I" reaches both halves.
        const DrawLibATestPoints drawn = Drawn([&] { DrawCharA(0, 0, 'M', c.font); });
        ASSERT_FALSE(drawn.empty()) << c.font;
        for (const auto& p : drawn) {
            EXPECT_LT(p.first, c.width) << c.font;
            EXPECT_LT(p.second, c.height) << c.font;
        }
    }
    // Font 5 doubles the 6 x 8 glyph both ways.
    const DrawLibATestPoints small = Drawn([] { DrawCharA(0, 0, 'M', 1); });
    EXPECT_EQ(Drawn([] { DrawCharA(0, 0, 'M', 5); }).size(), small.size() * 4u);
    int w = 7, h = 9;
    GetFontCellSizeA(8, w, h);
    EXPECT_EQ(w, 7);
    EXPECT_TRUE(Drawn([] { DrawCharA(0, 0, 'M', 8); }).empty());
}

TEST_F(DrawLibATest, InverseAndOpaqueCells)
{
    // Inverse over an opaque cell: the cell in ink, the glyph in colour 0.
    const DrawLibATestPoints glyph = Drawn([] { DrawCharA(10, 10, 'A', 2); });
    const DrawLibATestPoints inverse = Drawn([] { DrawCharA(10, 10, 'A', 0xC0 | 2); });
    EXPECT_EQ(inverse.size() + glyph.size(), 64u);
    for (const auto& p : glyph)
        EXPECT_FALSE(inverse.count(p));
    // Inverse alone XORs: twice is nothing; the mode is back at 1.
    screen.Clear();
    DrawCharA(10, 10, 'A', 0x80 | 2);
    DrawCharA(10, 10, 'A', 0x80 | 2);
    EXPECT_TRUE(Points().empty());
    EXPECT_EQ(GetPixelModeA(), 1);
    // An inverse text: the run's box in ink, the characters cut out.
    const DrawLibATestPoints text = Drawn([] { DrawOemTextA(10, 10, "AB", 0x80 | 2); });
    EXPECT_EQ(text.size(), 128u - Drawn([] { DrawOemTextA(10, 10, "AB", 2); }).size());
}

// ----- scale

TEST_F(DrawLibATest, TheScaleDrawsLikeTheRasterScaleInLibraryAFonts)
{
    ScaleRecord s;
    s.x1 = 40, s.y1 = 10, s.x2 = 40, s.y2 = 110;
    s.min = 0, s.max = 100, s.minorStep = 10, s.majorStep = 50;
    s.direction = 0, s.color = 1;
    // The 5 x 5 font is the same in both: the same pixels.
    for (uint8_t direction : {uint8_t(0), uint8_t(4)}) {
        s.direction = direction;
        s.font = 0;
        const DrawLibATestPoints raster = Drawn([&] { DrawScale(s); });
        EXPECT_EQ(Drawn([&] { DrawScaleA(s); }), raster) << int(direction);
    }
    // In the 8 x 8 font the labels' zeros carry their dots.
    s.direction = 0;
    s.font = 2;
    EXPECT_NE(Drawn([&] { DrawScaleA(s); }), Drawn([&] { DrawScale(s); }));
    // A degenerate range draws nothing.
    s.max = s.min;
    EXPECT_TRUE(Drawn([&] { DrawScaleA(s); }).empty());
}

// ----- text boxes

TEST_F(DrawLibATest, TextBoxesAlignInTheirLength)
{
    char out[16];
    AlignTextInBoxA(out, "abc", 5, 2);
    EXPECT_STREQ(out, "  abc");
    AlignTextInBoxA(out, "abc", 5, 0);
    EXPECT_STREQ(out, "abc  ");
    AlignTextInBoxA(out, "abcdefg", 5, 2);
    EXPECT_STREQ(out, "abcde");

    // Left in font 2, unframed: the text at the corner; right: two cells on.
    const DrawLibATestPoints left = Drawn([] { DrawTextBoxA(10, 10, 2, 5, 0, "abc", 0, 0, 0, 0, 0); });
    EXPECT_EQ(left, Drawn([] { DrawOemTextA(10, 10, "abc", 2); }));
    EXPECT_EQ(Drawn([] { DrawTextBoxA(10, 10, 2, 5, 2, "abc", 0, 0, 0, 0, 0); }),
              Drawn([] { DrawOemTextA(26, 10, "abc", 2); }));
    // The frame pass draws the double frame of the measured box alone.
    int x1 = 10, y1 = 10, x2 = 0, y2 = 0;
    MeasureTextA(x1, y1, x2, y2, 2, 5, 1, 1);
    EXPECT_EQ(Drawn([] { DrawTextBoxA(10, 10, 2, 5, 0, nullptr, 1, 0, 0, 0, 1); }),
              Drawn([&] { Frame3DA(10, 10, x2, y2); }));
    // The colour half fills its text area in the colour.
    screen.Clear();
    DrawTextBoxAC(10, 10, 2, 5, 0, "abc", 0, 4, 1, 0, 0, 0, 0);
    EXPECT_EQ(screen.GetPixel(10 + 8 * 4, 10), 4);
}

// ----- value, time and clock texts

TEST_F(DrawLibATest, ValueTexts)
{
    struct Case {
        ValueFormatA f;
        const char* text;
    };
    auto make = [](uint32_t value, int width, int decimals, int type) {
        ValueFormatA f;
        f.value = value;
        f.width = width;
        f.decimals = decimals;
        f.type = type;
        return f;
    };
    ValueFormatA packed = make(0x1234, 9, 4, 7);
    packed.fraction = 0x5678;
    ValueFormatA packedAnalog = packed;
    packedAnalog.analog = true;
    packedAnalog.decimals = 6;
    packedAnalog.width = 11;
    ValueFormatA scaled = make(uint32_t(-5), 6, 1, 0); // -5 * 2 + 0.5
    scaled.scale = 2;
    scaled.offset = 0.5f;
    scaled.fill = '-';
    ValueFormatA raw = make(0xFFFFFFFF, 4, 0, 2);
    raw.flags = 4 | 1;
    ValueFormatA rawLong = make(70000, 7, 0, 2);
    rawLong.flags = 4 | 0x10;
    for (const Case& c : {
             Case{packed, "1234.5678"},
             Case{packedAnalog, "  1234.5678"},
             Case{make(0x00000001, 3, 0, 8), "  0"},
             Case{make(0x3FC00000, 4, 0, 8), " 1.5"},
             Case{make(0x3FC00000, 5, 2, 13), " 1.50"},
             Case{make(0xFFFF, 6, 0, 0), "    -1"},
             Case{make(0xFFFF, 6, 0, 1), " 65535"},
             Case{scaled, "---9.5"},
             Case{raw, "  -1"},
             Case{rawLong, "  70000"},
             Case{make(123456, 3, 0, 2), "123"},
         })
        EXPECT_STREQ(FormatValueA(c.f).c_str(), c.text) << c.text;
    EXPECT_STREQ(ZeroFillA("  -12").c_str(), "-0012");
    EXPECT_STREQ(ZeroFillA("   12").c_str(), "00012");
}

TEST_F(DrawLibATest, TimeTexts)
{
    struct Case {
        double seconds;
        int width, decimals;
        bool three, first;
        const char* text;
    };
    for (const Case& c : {
             Case{90061, 20, 0, false, false, "1 01:01:01"},
             Case{3661, 20, 0, false, false, "01:01:01"},
             Case{172800, 20, 0, false, false, "2"},
             Case{0, 20, 0, false, false, ""},
             Case{90061, 20, 0, true, false, "001 01:01:01"},
             Case{90061.25, 20, 2, false, false, "1 01:01:01.25"},
             Case{90061, 5, 0, false, true, "1 01:"},
             Case{90061, 5, 0, false, false, "01:01"},
             Case{-5, 20, 0, false, false, ""},
         })
        EXPECT_STREQ(FormatTimeValueA(c.seconds, c.width, c.decimals, c.three, c.first).c_str(), c.text)
            << c.seconds << " " << c.width;
    // Through the value form: type 19 scales its seconds, 20 has three-digit
    // days.
    ValueFormatA f;
    f.value = 1800;
    f.scale = 2;
    f.width = 12;
    f.type = 19;
    EXPECT_STREQ(FormatValueA(f).c_str(), "01:00:00");
    f.type = 20;
    EXPECT_STREQ(FormatValueA(f).c_str(), "000 01:00:00");
}

TEST_F(DrawLibATest, ClockTextsInTwelveHourMode)
{
    DateTimeB when;
    when.hour = 13;
    when.minute = 5;
    when.second = 9;
    when.weekday = 1;
    EXPECT_STREQ(FormatClockTextA(1, 0, 1, 1, &when).c_str(), "Mo  1:05:09p");
    EXPECT_STREQ(FormatClockTextA(0, 0, 1, 0, &when).c_str(), "13:05:09");
    when.hour = 0;
    EXPECT_STREQ(FormatClockTextA(0, 0, 1, 1, &when).c_str(), "12:05:09a");
    EXPECT_STREQ(FormatClockTextA(1, 0, 0, 1, &when).c_str(), "Mo");
    // Hours of whole days count on; without, the time of day.
    EXPECT_STREQ(FormatHoursAC(90061, 0, 1).c_str(), "25:01:01");
    EXPECT_STREQ(FormatHoursAC(90061, 1, 0).c_str(), " 1:01");
    EXPECT_STREQ(FormatTimeOfDayA(90061, 0).c_str(), " 1:01:01");
}
