// Drawing library A's gauges, charts, dials and clocks: their layouts, the
// parts they draw, degenerate settings, and every kind drawn in both halves
// and saved as bitmaps for a look.

#include "render/DrawLibACharts.h"
#include "render/DrawLibADials.h"

#include "render/DibUtilities.h"
#include "render/DrawLibA.h"
#include "render/RasterGeometry.h"
#include "render/ScreenFacade.h"
#include "render/TerminalScreen.h"
#include "tests/support/FakeRenderModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

using DrawLibAObjectsTestPoints = std::set<std::pair<int, int>>;

// A drawing pass over a screen of background 0.
struct DrawLibAObjectsTest : ScreenContext, ::testing::Test {
    int width = 320, height = 240;
    FakeRenderModel model{320, 240, 256};
    std::unique_ptr<ColorScreen> screen = std::make_unique<ColorScreen>(320, 240, 0);

    DrawLibAObjectsTest()
    {
        ScrSetColorScreen(screen.get());
        ScrSetContext(this);
    }
    ~DrawLibAObjectsTest() override
    {
        ScrSetColorScreen(nullptr);
        ScrSetContext(nullptr);
        SetLineWidthA(1);
        SetLineWidth(1);
        SetPixelModeA(1);
    }
    ColorScreen* GetScreen() override { return screen.get(); }
    void Resize(int w, int h, bool monochrome)
    {
        width = w;
        height = h;
        model.width = w;
        model.height = h;
        model.monochrome = monochrome;
        model.colors = monochrome ? 2 : 256;
        screen = std::make_unique<ColorScreen>(w, h, 0);
        ScrSetColorScreen(screen.get());
    }
    DrawLibAObjectsTestPoints Points()
    {
        DrawLibAObjectsTestPoints points;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (screen->GetPixel(x, y) != 0)
                    points.insert({x, y});
        return points;
    }
    DrawLibAObjectsTestPoints Drawn(const std::function<void()>& draw)
    {
        screen->Clear();
        draw();
        DrawLibAObjectsTestPoints points = Points();
        screen->Clear();
        return points;
    }
};

} // namespace

// ----- bar graphs and sliders

TEST_F(DrawLibAObjectsTest, BarGraphLayouts)
{
    const ChartRectA r{10, 20, 60, 120};
    int font = -1;
    ChartRectA bar = LayoutBarGraphA(r, 0, 0, 0, 100, 10, 0, 0, font);
    EXPECT_EQ(bar.x1, 11);
    EXPECT_EQ(bar.y1, 21);
    EXPECT_EQ(bar.x2, 59);
    EXPECT_EQ(bar.y2, 119);
    // A vertical scale in the 6 x 8 font (height 100: class 1): half a line
    // at each end and the labels' room at the left; "100" fits 10 steps.
    bar = LayoutBarGraphAC(r, 1, 0, 0, 100, 10, 0, 0, font);
    EXPECT_EQ(font, 1);
    EXPECT_EQ(bar.y1, 21 + 4);
    EXPECT_EQ(bar.y2, 119 - 4);
    EXPECT_EQ(bar.x1, 11 + 3 * 6 + 4);
    // 50 steps do not fit in a line each: the font steps down to 0.
    LayoutBarGraphA(r, 1, 0, 0, 100, 2, 0, 0, font);
    EXPECT_EQ(font, 0);
    // Direction 4: the bar is the rectangle.
    bar = LayoutBarGraphA(r, 1, 1, 0, 100, 10, 4, 1, font);
    EXPECT_EQ(bar.x1, r.x1);
    EXPECT_EQ(bar.y2, r.y2);
}

TEST_F(DrawLibAObjectsTest, AScaledBarGraphDrawsItsAxesAndScale)
{
    const ChartRectA r{10, 20, 60, 120};
    int font = 0;
    const ChartRectA bar = LayoutBarGraphA(r, 1, 0, 0, 100, 10, 0, 0, font);
    const auto drawn = Drawn([&] { DrawBarGraphA(r, bar, 0, 1, 0, 0, 100, 5, 10, 0, font); });
    // The axis left of the bar and the base line below it.
    for (int y = bar.y1 - 1; y <= bar.y2 + 1; ++y)
        EXPECT_TRUE(drawn.count({bar.x1 - 1, y})) << y;
    for (int x = bar.x1; x <= bar.x2; ++x)
        EXPECT_TRUE(drawn.count({x, bar.y2 + 1})) << x;
    // Nothing inside the bar: its value is not drawn here.
    for (const auto& p : drawn)
        EXPECT_FALSE(p.first >= bar.x1 && p.first <= bar.x2 && p.second >= bar.y1 && p.second <= bar.y2);
}

TEST_F(DrawLibAObjectsTest, SliderFontsStepDownUntilTheLabelsFit)
{
    struct Case {
        int width, font, left;
    };
    // 0 to 1000 by 100: "1000" must fit a tenth of the track.
    for (const Case& c : {Case{120, 0, 11}, Case{600, 3, 17}}) {
        int font = -1;
        const ChartRectA track = LayoutSliderA({0, 0, c.width - 1, 60}, 0, 1000, 100, 1, 0, font);
        EXPECT_EQ(font, c.font) << c.width;
        EXPECT_EQ(track.x1, c.left) << c.width;
        EXPECT_EQ(track.x2, c.width - 1 - c.left) << c.width;
    }
    // Without a major step the first font stays.
    int font = -1;
    LayoutSliderA({0, 0, 119, 60}, 0, 1000, 0, 1, 0, font);
    EXPECT_EQ(font, 1);
    // The colour half's track ends a pixel above the bottom unframed.
    EXPECT_EQ(LayoutSliderAC({0, 0, 119, 60}, 0, 1000, 100, 1, 0, font).y2, 59);
}

// ----- trends and diagrams

TEST_F(DrawLibAObjectsTest, TrendTimeLabelsAndTheirSeconds)
{
    const ChartRectA area{40, 10, 280, 100};
    const TrendTimeA every60{600, 60, 0}, every30{600, 30, 0};
    // The axis ends at the sample moment, 23:00:00.
    EXPECT_STREQ(DrawTrendTimeAxisA(0, 319, area, 102, every60, kTrendSampleEndA, 1, 0, 0).c_str(), "23:00");
    EXPECT_STREQ(DrawTrendTimeAxisA(0, 319, area, 102, every30, kTrendSampleEndA, 0, 0, 0).c_str(), "23:00:00");
    // The trend leaves the seconds out from a 60-second label interval on:
    // its labels are the axis's without seconds.
    auto trend = [&](long interval) {
        return Drawn([&] { DrawTrendA({0, 0, 319, 130}, area, 0, 100, 0, 0, 0, {600, interval, 0}, 1, 0, 0); });
    };
    EXPECT_EQ(trend(60), Drawn([&] {
                  ScrEraseRect(area.x1, area.y1, area.x2, area.y2);
                  DrawLineA(area.x1 - 1, area.y2 + 1, area.x2 + 1, area.y2 + 1, 0);
                  DrawTrendTimeAxisA(0, 319, area, area.y2 + 2, every60, kTrendSampleEndA, 1, 0, 0);
              }));
    EXPECT_NE(trend(30), Drawn([&] {
                  DrawLineA(area.x1 - 1, area.y2 + 1, area.x2 + 1, area.y2 + 1, 0);
                  DrawTrendTimeAxisA(0, 319, area, area.y2 + 2, every30, kTrendSampleEndA, 1, 0, 0);
              }));
    // A span or intervals of 0, or an interval above the span: no labels.
    EXPECT_STREQ(DrawTrendTimeAxisA(0, 319, area, 102, {0, 60, 60}, kTrendSampleEndA, 1, 0, 0).c_str(), "");
    EXPECT_STREQ(DrawTrendTimeAxisA(0, 319, area, 102, {600, 0, 0}, kTrendSampleEndA, 1, 0, 0).c_str(), "");
    EXPECT_STREQ(DrawTrendTimeAxisA(0, 319, area, 102, {60, 600, 0}, kTrendSampleEndA, 1, 0, 0).c_str(), "");
}

TEST_F(DrawLibAObjectsTest, TrendLayoutsLeaveRoomForLabels)
{
    int font = -1;
    const ChartRectA r{0, 0, 239, 149};
    // Height 150: class 2 (8 x 8); time labels of 8 characters half out.
    ChartRectA a = LayoutTrendA(r, 0, 100, 0, 0, 0, 10, font);
    EXPECT_EQ(font, 2);
    EXPECT_EQ(a.x1, 32);
    EXPECT_EQ(a.y2, 149 - 8 - 7);
    // Both scales, framed: at least the labels' room, 5 further in.
    a = LayoutTrendA(r, 0, 1000, 3, 1, 1, 100, font);
    EXPECT_GE(a.x1, 4 * 8 + 5 + 5);
    EXPECT_LE(a.x2, 239 - 4 * 8 - 5 - 5);
    // The colour half has two label rows, and less with the alarm strip.
    EXPECT_EQ(LayoutTrendAC(r, 0, 100, 0, 0, 0, 10, 1, font).y2, 149 - 2 * 8 - 9 - 31);
}

TEST_F(DrawLibAObjectsTest, ADiagramWithOnlyAnXStepDrawsTheBaseLineAndTheXScale)
{
    DiagramAxesA axes;
    axes.yMin = 0, axes.yMax = 100, axes.xMin = 0, axes.xMax = 50, axes.xMinor = 5, axes.xMajor = 10;
    const ChartRectA r{10, 10, 200, 110};
    int font = -1;
    const ChartRectA a = LayoutDiagramA(r, axes, 0, font);
    EXPECT_LT(a.x1, a.x2);
    EXPECT_LT(a.y1, a.y2);
    ScaleRecord x;
    x.x1 = a.x1, x.y1 = a.y2 + 1, x.x2 = a.x2, x.y2 = a.y2 + 1;
    x.min = 0, x.max = 50, x.minorStep = 5, x.majorStep = 10, x.direction = 4, x.font = uint8_t(font);
    EXPECT_EQ(Drawn([&] { DrawDiagramA(r, a, axes, 0, font); }), Drawn([&] {
                  DrawLineA(a.x1 - 1, a.y2 + 1, a.x2 + 1, a.y2 + 1, 0);
                  DrawScaleA(x);
              }));
    // The colour grid: vertical lines at the x minor steps inside the area,
    // none horizontal without a y step.
    screen->Clear();
    DrawDiagramGridAC(a, axes, 9);
    int vertical = 0;
    for (int xx = a.x1 + 1; xx < a.x2; ++xx)
        vertical += screen->GetPixel(xx, (a.y1 + a.y2) / 2) == 9;
    EXPECT_EQ(vertical, 9);
    EXPECT_EQ(screen->GetPixel((a.x1 + a.x2) / 2 + 1, a.y1 + 1), 0);
}

// ----- dials

TEST_F(DrawLibAObjectsTest, DialSpansAndSpeedometerBoxes)
{
    const DialSpanA d270 = DialSpanOfA(270);
    EXPECT_EQ(d270.start, 405);
    EXPECT_EQ(d270.end, 135);
    const DialSpanA d360 = DialSpanOfA(360);
    EXPECT_EQ(d360.start, 270);
    EXPECT_EQ(d360.end, 267);
    ChartRectA box;
    int font = -1;
    // 180 degrees and more: the whole square's width, from the top down to
    // below the centre.
    ASSERT_EQ(LayoutSpeedometerA(20, 20, 50, 270, box, font), 1);
    EXPECT_EQ(font, GetSizeClass(100));
    EXPECT_EQ(box.x1, 20);
    EXPECT_EQ(box.x2, 120);
    EXPECT_EQ(box.y1, 20);
    EXPECT_GT(box.y2, 70);
    // 90 degrees: from the start ray's end to the end ray's.
    ASSERT_EQ(LayoutSpeedometerA(20, 20, 50, 90, box, font), 1);
    EXPECT_EQ(box.x1, 70 + ScaleByCos(50, DialSpanOfA(90).start));
    EXPECT_EQ(box.x2, 70 + ScaleByCos(50, DialSpanOfA(90).end));
    // A centre off the display fails; the colour half checks only when
    // asked.
    EXPECT_EQ(LayoutSpeedometerA(300, 20, 50, 270, box, font), 0);
    EXPECT_EQ(LayoutSpeedometerAC(300, 20, 50, 270, box, font, 1), 0);
    EXPECT_EQ(LayoutSpeedometerAC(300, 20, 50, 270, box, font, 0), 1);
}

TEST_F(DrawLibAObjectsTest, AVUScaleTicksAndLabels)
{
    const ChartRectA sr{40, 30, 200, 100};
    const DialScaleA plain{0, 20, 1, 0}, labelled{0, 20, 1, 5};
    int ticks = 0;
    const auto shortOnly = Drawn([&] { ticks = DrawVUScaleA(20, 220, sr, plain, 1, 0); });
    EXPECT_EQ(ticks, 21);
    const auto withLong = Drawn([&] { ticks = DrawVUScaleA(20, 220, sr, labelled, 1, 0); });
    EXPECT_EQ(ticks, 21);
    // The long ticks lengthen five of them and carry labels.
    for (const auto& p : shortOnly)
        EXPECT_TRUE(withLong.count(p));
    EXPECT_GT(withLong.size(), shortOnly.size() + 5 * 2);
    // A tick's pixels: one more below size 3, two below 5, else three.
    EXPECT_EQ(Drawn([] { DrawVUTickA(100, 100, 2, 810, nullptr, 0); }).size(), 2u);
    EXPECT_EQ(Drawn([] { DrawVUTickA(100, 100, 4, 810, nullptr, 0); }).size(), 3u);
    EXPECT_EQ(Drawn([] { DrawVUTickA(100, 100, 5, 700, nullptr, 0); }).size(), 4u);
}

TEST_F(DrawLibAObjectsTest, TheVUArcLiesOnFifteenSeventeenthsOfTheScaleWidth)
{
    // Scale 40..159 (119 wide, 7 x 17): radius 105; centre x 120 (the
    // middle of 20..220), y = scale top 5 + 105 + 1, so that the arc's
    // peak is the pixel below the top. The arc runs from 236 to 304 degrees.
    const DialScaleA noTicks{0, 100, 0, 0};
    const auto arc = Drawn([&] { DrawVUScaleA(20, 220, {40, 5, 159, 100}, noTicks, 1, 0); });
    EXPECT_EQ(arc, Drawn([] { DrawArcA(120, 111, 105, 236, 304, 1.0f, 0); }));
    EXPECT_TRUE(arc.count({120, 6}));
    for (const auto& [x, y] : arc)
        EXPECT_GE(y, 6) << x;
}

TEST_F(DrawLibAObjectsTest, ClockMarksByRadiusAndTheHandsAtTenPastEleven)
{
    // Unframed: the marks lie at the radius itself. The 4 o'clock mark
    // (120 degrees) and the minute dot at 96 degrees.
    auto at = [](int cx, int cy, int r, int degrees) {
        return std::pair{cx + ScaleByCos(r, degrees * 3), cy + ScaleBySin(r, degrees * 3)};
    };
    const auto small = Drawn([] { DrawClockDialA(100, 100, 30, 0, 0); });
    const auto four = at(100, 100, 30, 30);
    EXPECT_TRUE(small.count(four));
    EXPECT_FALSE(small.count({four.first + 1, four.second}));
    EXPECT_FALSE(small.count(at(100, 100, 30, 36)));
    const auto large = Drawn([] { DrawClockDialA(100, 100, 40, 0, 0); });
    const auto fourLarge = at(100, 100, 40, 30);
    EXPECT_TRUE(large.count({fourLarge.first - 1, fourLarge.second - 1}));
    EXPECT_TRUE(large.count({fourLarge.first + 1, fourLarge.second + 1}));
    EXPECT_TRUE(large.count(at(100, 100, 40, 36)));
    // The minute hand points at 2 o'clock (table angle 990), the hour hand
    // just past 11 (735).
    const int r = 40;
    const int minuteLength = (r - 8) * 80 / 100, hourLength = (r - 8) * 53 / 100;
    EXPECT_TRUE(large.count({100 + ScaleByCos(minuteLength - 1, 990), 100 + ScaleBySin(minuteLength - 1, 990)}));
    EXPECT_TRUE(large.count({100 + ScaleByCos(hourLength - 1, 735), 100 + ScaleBySin(hourLength - 1, 735)}));
    // A redraw of the same hours and minutes without seconds draws nothing.
    ClockStateA state{11, 10, 20};
    EXPECT_TRUE(Drawn([&] { DrawClockHandsA(60, 60, 40, 0, 11, 10, 30, state, 0); }).empty());
}

TEST_F(DrawLibAObjectsTest, DegenerateSettingsDrawNothingOfTheirScales)
{
    // max = min, a step above the range, a count of 256 that wraps to 0.
    for (const DialScaleA& s : {DialScaleA{5, 5, 1, 1}, DialScaleA{0, 10, 20, 50}, DialScaleA{0, 256, 1, 0}}) {
        EXPECT_TRUE(Drawn([&] { DrawDialScaleA(100, 100, 50, 810, s, 0); }).empty()) << s.max << " " << s.minor;
        // More ticks than the arc's 204 table angles count as none too.
        EXPECT_EQ(DrawVUScaleA(20, 220, {40, 30, 200, 100}, s, 1, 0), 0) << s.max << " " << s.minor;
    }
    // The objects with such settings draw their frames and nothing breaks.
    const ChartRectA r{10, 10, 150, 110};
    int font = 0;
    for (float step : {0.0f, 1e-30f, 1e30f}) {
        const ChartRectA bar = LayoutBarGraphA(r, 1, 1, 3, 3, step, 2, 1, font);
        DrawBarGraphA(r, bar, 1, 1, 1, 3, 3, step, step, 2, font);
        const ChartRectA track = LayoutSliderAC(r, 3, 3, step, 0, 1, font);
        DrawSliderAC(r, track, font, 3, 3, step, step, 0, 1, 1, 7, 0, 7);
        DiagramAxesA axes{3, 3, step, step, 3, 3, step, step};
        const ChartRectA a = LayoutDiagramA(r, axes, 1, font);
        DrawDiagramAC(r, a, axes, 1, font, 7, 0, 1, 9);
        const ChartRectA area = LayoutTrendAC(r, 3, 3, 3, 0, 1, step, 0, font);
        DrawTrendAC(r, area, 3, 3, step, step, 3, {0, 0, 0}, 1, 1, 1, font, TrendColorsA{}, 0);
        DrawSpeedometerAC(80, 60, r, 40, 270, {3, 3, step, step}, 1, 1, font, SpeedometerColorsA{}, 1);
        DrawVUMeterAC(r, LayoutVUMeterAC(r, 3, 3, step, 1, font), 1, {3, 3, step, step}, 1, 1, font, 7, 0, 4);
    }
}

// ----- every kind in both halves, saved for a look

TEST_F(DrawLibAObjectsTest, EveryKindInBothHalvesOnAColourAndAMonochromeScreen)
{
    struct Screen {
        int width, height;
        bool monochrome;
        const char* name;
    };
    for (const Screen& s : {Screen{320, 240, false, "colour"}, Screen{240, 64, true, "monochrome"}}) {
        for (int colour = 0; colour < 2; ++colour) {
            Resize(s.width, s.height, s.monochrome);
            const int w = s.width, h = s.height;
            const ChartRectA cells[6] = {{0, 0, w / 3 - 2, h / 2 - 2},         {w / 3, 0, 2 * w / 3 - 2, h / 2 - 2},
                                         {2 * w / 3, 0, w - 1, h / 2 - 2},     {0, h / 2, w / 3 - 2, h - 1},
                                         {w / 3, h / 2, 2 * w / 3 - 2, h - 1}, {2 * w / 3, h / 2, w - 1, h - 1}};
            int font = 0;
            std::set<int> drawnCells;
            auto check = [&](int i) {
                const ChartRectA& c = cells[i];
                for (int y = c.y1; y <= c.y2; ++y)
                    for (int x = c.x1; x <= c.x2; ++x)
                        if (screen->GetPixel(x, y) != 0)
                            drawnCells.insert(i);
            };
            const DialScaleA scale{0, 100, 10, 50};
            // Bar graph, slider, trend, diagram, speedometer and VU meter,
            // then a clock over the speedometer's cell on a fresh screen.
            if (colour) {
                ChartRectA bar = LayoutBarGraphAC(cells[0], 1, 1, 0, 100, 50, 0, 1, font);
                DrawBarGraphAC(cells[0], bar, 1, 1, 1, 0, 100, 10, 50, 0, font, 7, 0);
                ChartRectA track = LayoutSliderAC(cells[1], 0, 100, 50, 1, 1, font);
                DrawSliderAC(cells[1], track, font, 0, 100, 10, 50, 1, 1, 1, 7, 0, 7);
                ChartRectA area = LayoutTrendAC(cells[2], 0, 100, 1, 1, 1, 50, 0, font);
                TrendColorsA tc;
                tc.frame = 7, tc.scale = 0, tc.text = 0, tc.grid = 8;
                for (int i = 0; i < 6; ++i)
                    tc.curves[i] = static_cast<unsigned char>(9 + i);
                DrawTrendAC(cells[2], area, 0, 100, 10, 50, 1, {600, 120, 60}, 1, 1, 1, font, tc, 0);
                DiagramAxesA axes{0, 100, 10, 50, 0, 50, 5, 25};
                area = LayoutDiagramA(cells[3], axes, 1, font);
                DrawDiagramAC(cells[3], area, axes, 1, font, 7, 0, 1, 8);
                SpeedometerColorsA sc;
                sc.frame = 7, sc.scale = 0, sc.needle = 12, sc.zones[0] = 10, sc.zones[1] = 14, sc.zones[2] = 12;
                sc.limits[0] = 60, sc.limits[1] = 80;
                const ChartRectA& m = cells[4];
                const int r = std::min(m.x2 - m.x1, m.y2 - m.y1) / 2;
                DrawSpeedometerAC(m.x1 + r, m.y1 + r, m, r, 270, scale, 1, 1, GetSizeClass(2 * r), sc, 0);
                ChartRectA dial = LayoutVUMeterAC(cells[5], 0, 100, 50, 1, font);
                DrawVUMeterAC(cells[5], dial, 1, scale, 1, 1, font, 7, 0, 12);
            } else {
                ChartRectA bar = LayoutBarGraphA(cells[0], 1, 1, 0, 100, 50, 0, 1, font);
                DrawBarGraphA(cells[0], bar, 1, 1, 1, 0, 100, 10, 50, 0, font);
                ChartRectA track = LayoutSliderA(cells[1], 0, 100, 50, 1, 1, font);
                DrawSliderA(cells[1], track, font, 0, 100, 10, 50, 1, 1, 1);
                ChartRectA area = LayoutTrendA(cells[2], 0, 100, 1, 1, 1, 50, font);
                DrawTrendA(cells[2], area, 0, 100, 10, 50, 1, {600, 120, 60}, 1, 1, font);
                DiagramAxesA axes{0, 100, 10, 50, 0, 50, 5, 25};
                area = LayoutDiagramA(cells[3], axes, 1, font);
                DrawDiagramA(cells[3], area, axes, 1, font);
                const ChartRectA& m = cells[4];
                const int r = std::min(m.x2 - m.x1, m.y2 - m.y1) / 2;
                DrawSpeedometerA(m.x1 + r, m.y1 + r, m, r, 270, scale, 1, 1, GetSizeClass(2 * r));
                ChartRectA dial = LayoutVUMeterA(cells[5], 0, 100, 50, 1, font);
                DrawVUMeterA(cells[5], dial, 1, scale, 1, 1, font);
            }
            for (int i = 0; i < 6; ++i)
                check(i);
            EXPECT_EQ(drawnCells.size(), 6u) << s.name << " " << colour;
            const std::string half = colour ? "AC" : "A";
            EXPECT_EQ(
                SaveDibFile(screen->GetBitmap(), ("drawlib-a-" + std::string(s.name) + "-" + half + ".bmp").c_str()),
                0);
            // The clock on its own screen.
            screen->Clear();
            const int r = std::min(w, h) / 2 - 1;
            if (colour)
                DrawAnalogClockAC(w / 2, h / 2, r, 1, 1, 7, 0);
            else
                DrawClockDialA(w / 2, h / 2, r, 1, 1);
            EXPECT_FALSE(Points().empty());
            EXPECT_EQ(SaveDibFile(screen->GetBitmap(),
                                  ("drawlib-a-" + std::string(s.name) + "-clock-" + half + ".bmp").c_str()),
                      0);
        }
    }
}
