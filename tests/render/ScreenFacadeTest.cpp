/*
 * Checks the drawing calls that go to the installed screen: which colours and clip rectangles hold
 * pixels back, how lines, frames and bitmaps behave at their limits, and what is left without a
 * screen. The fixture serves as the drawing context and installs itself together with its screen,
 * because lines need both. Background 3 differs from the colours drawn, so an untouched pixel can
 * be told from one painted 0 or 1.
 */
#include "render/ScreenFacade.h"

#include "render/DibUtilities.h"
#include "render/DrawLibAState.h"
#include "render/TerminalScreen.h"
#include "tests/support/FakeRenderModel.h"

#include <gtest/gtest.h>

namespace {

// A drawing pass over a 64 x 64 colour screen of background 3.
struct ScreenFacadeTestPass : ScreenContext, ::testing::Test {
    FakeRenderModel model;
    ColorScreen screen{64, 64, 3};

    ScreenFacadeTestPass()
    {
        ScrSetColorScreen(&screen);
        ScrSetContext(this);
    }
    ~ScreenFacadeTestPass() override
    {
        ScrSetColorScreen(nullptr);
        ScrSetContext(nullptr);
    }
    ColorScreen* GetScreen() override { return &screen; }

    // The rows of column x holding the colour.
    std::vector<int> Column(int x, int color)
    {
        std::vector<int> rows;
        for (int y = 0; y < 64; ++y)
            if (screen.GetPixel(x, y) == color)
                rows.push_back(y);
        return rows;
    }
};

} // namespace

TEST_F(ScreenFacadeTestPass, TransparentDrawsNothingAndFramesDraw253As255)
{
    ScrPutPixel(5, 5, 254);
    ScrHLine(0, 6, 10, 254);
    ScrFillBox(0, 0, 10, 10, 254);
    EXPECT_EQ(screen.IsChanged(), 0);

    ScrFrame(2, 2, 8, 8, 253);
    EXPECT_EQ(screen.GetPixel(2, 5), 255);
    EXPECT_EQ(screen.GetPixel(5, 2), 255);
    EXPECT_EQ(screen.GetPixel(5, 8), 255);
    EXPECT_EQ(screen.GetPixel(5, 5), 3);
}

TEST_F(ScreenFacadeTestPass, TheColourClipTestsOnlyAVerticalLinesStart)
{
    ScrSetColorClip(10, 10, 20, 20);
    ScrVLine(5, 12, 4, 9);
    EXPECT_TRUE(Column(5, 9).empty());
    // The start (15, 12) lies inside the clip, so the line runs its full 40 rows, 12 to 51,
    // although the clip ends at 20.
    ScrVLine(15, 12, 40, 9);
    const std::vector<int> rows = Column(15, 9);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 12);
    EXPECT_EQ(rows.back(), 51);

    ScrPutPixel(30, 30, 9);
    EXPECT_EQ(screen.GetPixel(30, 30), 3);
    // Horizontal lines are not clipped.
    ScrHLine(30, 30, 40, 9);
    EXPECT_EQ(screen.GetPixel(40, 30), 9);

    ScrClearColorClip();
    ScrPutPixel(30, 31, 9);
    EXPECT_EQ(screen.GetPixel(30, 31), 9);
}

TEST_F(ScreenFacadeTestPass, AFrameTwoRowsHighIsItsTwoSides)
{
    // The two sides already fill both rows, and no top or bottom edge joins them.
    ScrFrame(10, 20, 14, 21, 6);
    EXPECT_EQ(Column(10, 6), (std::vector<int>{20, 21}));
    EXPECT_EQ(Column(14, 6), (std::vector<int>{20, 21}));
    for (int x = 11; x <= 13; ++x)
        EXPECT_TRUE(Column(x, 6).empty()) << x;
}

TEST_F(ScreenFacadeTestPass, LinesOfAWidthAreStraightOnly)
{
    // The result tells whether the line was drawn: a slanted one is refused with 0, and the
    // upright one of width 3 at x = 4 covers columns 3 to 5.
    EXPECT_EQ(ScrLineOfWidth(0, 0, 10, 5, 1, 0), 0);
    EXPECT_EQ(screen.IsChanged(), 0);
    EXPECT_EQ(ScrLineOfWidth(4, 10, 4, 20, 3, 0), 1);
    EXPECT_EQ(screen.GetPixel(3, 15), 1);
    EXPECT_EQ(screen.GetPixel(5, 15), 1);
    EXPECT_EQ(screen.GetPixel(6, 15), 3);
}

TEST_F(ScreenFacadeTestPass, PatternLinesFollowLibraryAsPatternAndPixelsItsMode)
{
    ScrHLinePattern(0, 0, 3);
    EXPECT_EQ(screen.GetPixel(1, 0), 1);
    SetLinePatternA(1);
    ScrHLinePattern(0, 1, 3);
    EXPECT_EQ(screen.GetPixel(0, 1), 0);
    EXPECT_EQ(screen.GetPixel(1, 1), 1);

    ScrSetPatternClip(0, 0, 9, 9);
    ScrPlotPixel(20, 20);
    EXPECT_EQ(screen.GetPixel(20, 20), 3);
    // Mode 2 inverts what is on the screen: the pixel set to 0 becomes 1, and the background 3
    // becomes 0.
    SetPixelModeA(2);
    screen.SetPixelColor(5, 5, 0);
    ScrPlotPixel(5, 5);
    ScrPlotPixel(6, 5);
    EXPECT_EQ(screen.GetPixel(5, 5), 1);
    EXPECT_EQ(screen.GetPixel(6, 5), 0);

    ScrFillBox(40, 40, 42, 41, 8);
    // Erasing brings back the background 3, not 0.
    ScrEraseRect(41, 40, 42, 41);
    EXPECT_EQ(screen.GetPixel(40, 41), 8);
    EXPECT_EQ(screen.GetPixel(41, 41), 3);
}

// Runs outside the fixture, so at first neither a screen nor a context is installed.
TEST(ScreenFacadeTest, WithoutScreensNothingIsDrawnAndPixelsReadZero)
{
    ColorScreen screen(16, 16, 3);
    EXPECT_EQ(ScrGetPixel(1, 1), 0);
    SetPixelModeA(2);
    ScrPlotPixel(1, 1);
    EXPECT_EQ(ScrLineOfWidth(0, 0, 0, 5, 1, 0), 0);
    // A colour screen without a context takes single pixels but no lines.
    ScrSetColorScreen(&screen);
    ScrHLine(0, 0, 5, 9);
    ScrVLine(0, 0, 5, 9);
    EXPECT_EQ(screen.IsChanged(), 0);
    ScrPutPixel(2, 2, 9);
    EXPECT_EQ(ScrGetPixel(2, 2), 9);
    // Setting a draw mode returns the one before it.
    EXPECT_EQ(ScrSetDrawMode(4), 0u);
    EXPECT_EQ(ScrGetDrawMode(), 4u);
    // The screen is a local, so its pointer is withdrawn before it goes out of scope.
    ScrSetColorScreen(nullptr);
}

TEST_F(ScreenFacadeTestPass, ABitmapPastAnyEdgeIsNotDrawnAtAll)
{
    Dib symbol = CreateDib(4, 4, 8);
    FillDib(symbol, 9);
    SetDibPixel(symbol, 1, 1, 0);
    struct Place {
        int x, y;
        bool drawn;
    };
    // At 61 the bitmap would cover 61 to 64, one past the last pixel 63; at 60 it just fits.
    for (const Place p : {Place{-1, 10, false}, Place{10, -2, false}, Place{61, 10, false}, Place{10, 61, false},
                          Place{60, 60, true}, Place{0, 0, true}}) {
        const ColorScreen fresh(64, 64, 3);
        // Without this the 15 pixels drawn at (60, 60) would be counted again for (0, 0).
        screen.Clear();
        DrawDib(p.x, p.y, 4, 4, symbol, 0);
        int painted = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                painted += screen.GetPixel(x, y) == 9;
        EXPECT_EQ(painted, p.drawn ? 15 : 0) << p.x << "," << p.y;
        EXPECT_EQ(screen.IsChanged(), p.drawn ? 1 : 0) << p.x << "," << p.y;
        // CompareDibs gives 1 for equal bitmaps, so a refused bitmap must leave the screen
        // identical to a fresh one.
        EXPECT_EQ(CompareDibs(fresh.GetBitmap(), screen.GetBitmap()), p.drawn ? 0 : 1) << p.x << "," << p.y;
    }
}
