/*
 * Draws on small one-bit and indexed-colour screens, then checks pixels, raw bits, the dirty
 * rectangle and the changed flag. No screen is handed a model; its colours depend on the
 * FakeRenderModel alive at that moment, so a test that needs one sets it up, flags included,
 * before building the screen.
 */
#include "render/TerminalScreen.h"

#include "render/DibUtilities.h"
#include "tests/support/FakeRenderModel.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The order is left, top, right, bottom. An undrawn screen gives an inverted rectangle, {width -
// 1, height - 1, 0, 0}, so that the first drawing can move all four edges by plain minimum and
// maximum.
std::array<int, 4> TerminalScreenTestDirty(TerminalScreen& screen)
{
    std::array<int, 4> r{};
    screen.GetDirtyRect(r[0], r[1], r[2], r[3]);
    return r;
}

} // namespace

TEST(TerminalScreenTest, AGreyBoxChangesOnlyItsBitsOfTheTopTwoRows)
{
    TerminalScreen screen(32, 8, 1);
    EXPECT_EQ(TerminalScreenTestDirty(screen), (std::array<int, 4>{31, 7, 0, 0}));
    EXPECT_EQ(screen.IsChanged(), 0);

    // The order is x1, x2, y1, y2, grey, and either pair may come reversed. Grey inks the pixels
    // where x + y is even: x 4 to 12 in row 0, x 3 to 11 in row 1.
    screen.FillBox(12, 3, 1, 0, 1);
    for (int x = 0; x < 32; ++x) {
        const bool row0 = x >= 4 && x <= 12 && x % 2 == 0;
        const bool row1 = x >= 3 && x <= 11 && x % 2 == 1;
        EXPECT_EQ(screen.TestPixel(x, 0), row0 ? 1 : 0) << "row 0, x " << x;
        EXPECT_EQ(screen.TestPixel(x, 1), row1 ? 1 : 0) << "row 1, x " << x;
        EXPECT_EQ(screen.TestPixel(x, 2), 0) << "row 2, x " << x;
    }
    // Bytes 2 and 3 of the top row are untouched paper.
    EXPECT_EQ(screen.GetBits()[7 * screen.GetStride() + 2], 0xFF);
    EXPECT_EQ(TerminalScreenTestDirty(screen), (std::array<int, 4>{3, 0, 12, 1}));
    EXPECT_EQ(screen.IsChanged(), 1);
}

TEST(TerminalScreenTest, BoxesOutsideTheScreenDrawNothingAndPartlyOutsideAreClamped)
{
    TerminalScreen screen(16, 16, 1);
    // Each box misses by one pixel: x ends at -1, y ends at -1, or x starts at 16 where the last
    // column is 15.
    screen.FillBox(-10, -1, 0, 5, 0);
    screen.FillBox(0, 5, -8, -1, 0);
    screen.FillBox(16, 20, 0, 5, 0);
    EXPECT_EQ(TerminalScreenTestDirty(screen), (std::array<int, 4>{15, 15, 0, 0}));
    EXPECT_EQ(screen.IsChanged(), 0);

    screen.FillBox(-4, 1, 14, 40, 0);
    EXPECT_EQ(TerminalScreenTestDirty(screen), (std::array<int, 4>{0, 14, 1, 15}));
    EXPECT_EQ(screen.TestPixel(1, 15), 1);
    EXPECT_EQ(screen.TestPixel(2, 15), 0);

    // A line of width 3 is a box centred on its row.
    screen.HLine(4, 6, 8, 3, 0);
    EXPECT_EQ(screen.TestPixel(5, 6), 0);
    EXPECT_EQ(screen.TestPixel(5, 7), 1);
    EXPECT_EQ(screen.TestPixel(5, 9), 1);
    EXPECT_EQ(screen.TestPixel(5, 10), 0);

    // The boxes above set the changed flag; without this reset the check below would see their
    // change instead of the two outside pixels.
    screen.ResetDirtyRect();
    screen.PutPixel(3, -1, 1);
    screen.SetPixel(-1, 3);
    EXPECT_EQ(screen.IsChanged(), 0);
    EXPECT_EQ(screen.TestPixel(-1, 3), 0);
}

TEST(TerminalScreenTest, TheColourTableIsTheDisplaysWithReverseSwappingInkAndPaper)
{
    FakeRenderModel model(64, 32, 2);
    {
        TerminalScreen screen(8, 8, 1);
        EXPECT_EQ(screen.GetBitmap().GetColor(1).rgbBlue, 3);
        EXPECT_EQ(screen.GetBits()[0], 0xFF) << "paper background";
    }
    model.reverse = true;
    TerminalScreen reversed(8, 8, 0);
    EXPECT_EQ(reversed.GetBitmap().GetColor(0).rgbBlue, 3);
    EXPECT_EQ(reversed.GetBitmap().GetColor(1).rgbBlue, 0);
    EXPECT_EQ(reversed.GetBits()[0], 0x00) << "ink background";

    // Reverse swaps nothing on a colour display.
    FakeRenderModel colour(64, 32, 256);
    colour.reverse = true;
    ColorScreen screen(8, 8, 4);
    EXPECT_EQ(screen.GetBitmap().GetColor(1).rgbBlue, 3);
    EXPECT_EQ(screen.GetBitmap().GetColor(255).rgbRed, 255);
    EXPECT_EQ(screen.GetBackground(), 4);
    EXPECT_EQ(screen.GetPixel(7, 7), 4);
}

TEST(TerminalScreenTest, AMonochromeDisplayDithersPixelsButNotBoxes)
{
    FakeRenderModel model(64, 32, 16);
    model.monochrome = true;
    ColorScreen screen(16, 16, 15);
    // Colour 7 becomes 15 where x + y is odd and 0 where it is even. Colour 0 stays 0, even at the
    // odd x of 3.
    screen.SetPixelColor(1, 0, 7);
    screen.SetPixelColor(2, 0, 7);
    EXPECT_EQ(screen.GetPixel(1, 0), 15);
    EXPECT_EQ(screen.GetPixel(2, 0), 0);
    screen.SetPixelColor(3, 0, 0);
    EXPECT_EQ(screen.GetPixel(3, 0), 0);

    screen.FillBoxColor(4, 8, 4, 6, 7, 0);
    EXPECT_EQ(screen.GetPixel(5, 5), 7);
    screen.HLine(0, 5, 10, 1, 7);
    EXPECT_EQ(screen.GetPixel(0, 10), 0);
    EXPECT_EQ(screen.GetPixel(1, 10), 15);

    // A grey background clears to the checkerboard.
    ColorScreen grey(4, 4, 7);
    // The phase is the opposite of SetPixelColor's: 0 + 3 is odd and holds 0, 1 + 3 is even and
    // holds 15.
    EXPECT_EQ(grey.GetPixel(0, 3), 0);
    EXPECT_EQ(grey.GetPixel(1, 3), 15);
}

TEST(TerminalScreenTest, AColourScreenMapsItsBackgroundAndIgnoresOutsidePixels)
{
    {
        FakeRenderModel twoColours(64, 32, 2);
        ColorScreen screen(8, 8, 0);
        EXPECT_EQ(screen.GetBackground(), 1);
    }
    // The two-colour model went out of scope with its block, so index 9 falls back to 0.
    ColorScreen noModel(8, 8, 9);
    EXPECT_EQ(noModel.GetBackground(), 0);

    FakeRenderModel model;
    ColorScreen screen(20, 10, 3);
    screen.PutPixel(2, -1, 1);
    EXPECT_EQ(screen.GetPixel(-1, 2), 0);
    EXPECT_EQ(screen.IsChanged(), 0);

    // A run that passes the screen's edge is dropped whole; one inside is drawn.
    screen.HLine(15, 25, 2, 1, 9);
    screen.VLine(4, -1, 5, 1, 9);
    EXPECT_EQ(screen.IsChanged(), 0);
    // Ends given in reverse are accepted: rows 1 to 5 are drawn.
    screen.VLine(4, 5, 1, 1, 9);
    EXPECT_EQ(screen.GetPixel(4, 1), 9);
    EXPECT_EQ(screen.GetPixel(4, 5), 9);
    EXPECT_EQ(screen.GetPixel(4, 6), 3);

    // A checkered line of width 2: index 0 where x + y is odd.
    screen.HLineColor(10, 12, 8, 2, 5, 1);
    EXPECT_EQ(screen.GetPixel(10, 7), 0);
    EXPECT_EQ(screen.GetPixel(11, 7), 5);
    EXPECT_EQ(screen.GetPixel(10, 8), 5);
    EXPECT_EQ(screen.GetPixel(10, 9), 3);

    // EraseRect takes x1, y1, x2, y2, unlike FillBox, and puts the background 3 back over the 9
    // drawn earlier. ErasePixel writes 15 instead.
    screen.EraseRect(4, 1, 4, 5);
    EXPECT_EQ(screen.GetPixel(4, 3), 3);
    screen.ErasePixel(0, 0);
    EXPECT_EQ(screen.GetPixel(0, 0), 15);
}
