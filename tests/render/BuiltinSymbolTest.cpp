/*
 * Draws named symbols on an in-memory colour screen and reads single pixels back to check
 * placement, stretching, transparency and locking. The fixture is itself the drawing context: it
 * registers its screen and itself globally, and DrawSymbol, which gets only a name and
 * coordinates, finds its target that way. Names are looked up in the fake model, so a symbol has
 * to be added there before it is drawn. One test checks the built-in pictures directly, without a
 * screen, and the last one draws a whole scene and passes it through a bitmap file.
 */
#include "render/BuiltinSymbol.h"

#include "render/BuiltinSymbolPictures.h"
#include "render/DibUtilities.h"
#include "render/ScreenFacade.h"
#include "render/TerminalScreen.h"
#include "tests/support/FakeRenderModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// A 4 x 3 library bitmap: index 5 everywhere but a mask pixel (index 9) at
// (0, 0) and index 0 at (1, 0).
Dib BuiltinSymbolTestBitmap()
{
    Dib dib = CreateDib(4, 3, 8);
    FillDib(dib, 5);
    // The fill comes first because it would overwrite these two pixels. Index 9 serves as the mask
    // in the tests that pass 9, and index 0 is the one left out on two-colour displays.
    SetDibPixel(dib, 0, 0, 9);
    SetDibPixel(dib, 1, 0, 0);
    return dib;
}

// A drawing pass on a colour screen of the model's display, background 3.
struct BuiltinSymbolTestPass : ScreenContext, ::testing::Test {
    // Declared before the screen, so the screen is destroyed first and the model outlives it.
    FakeRenderModel model;
    std::unique_ptr<ColorScreen> screen;

    BuiltinSymbolTestPass() { Open(); }
    ~BuiltinSymbolTestPass() override
    {
        // The destructor body runs before the members are destroyed, so both global pointers are
        // cleared while the screen still exists.
        ScrSetColorScreen(nullptr);
        ScrSetContext(nullptr);
    }
    void Open(int background = 3)
    {
        // Size comes from the model at this moment, so a test that changes the model has to call
        // Open again. The assignment frees the former screen, which is why the new pointer is
        // registered directly afterwards.
        screen = std::make_unique<ColorScreen>(model.width, model.height, background);
        ScrSetColorScreen(screen.get());
        ScrSetContext(this);
    }
    ColorScreen* GetScreen() override { return screen.get(); }
    int Pixel(int x, int y) { return screen->GetPixel(x, y); }
};

} // namespace

TEST_F(BuiltinSymbolTestPass, ASymbolIsDrawnWholeOrNotAtAll)
{
    model.AddLibrary("BOX", BuiltinSymbolTestBitmap(), 9);
    // Ending exactly at the right and bottom edges fits.
    DrawSymbol("BOX", 316, 237, 0, 0);
    EXPECT_EQ(Pixel(319, 239), 5);
    EXPECT_EQ(Pixel(316, 237), 3) << "the mask colour is left out";
    EXPECT_EQ(Pixel(317, 237), 0);

    // Besides the pixels, Clear takes back the changed mark left by the draw above; the zero
    // checks below depend on that.
    screen->Clear();
    struct Place {
        int x, y;
    };
    // The first two places are one pixel too far: 317 + 4 = 321 on a width of 320, and 238 + 3 =
    // 241 on a height of 240. The others start one pixel outside.
    for (const Place p : {Place{317, 0}, Place{0, 238}, Place{-1, 0}, Place{0, -1}}) {
        DrawSymbol("BOX", p.x, p.y, 0, 0);
        EXPECT_EQ(screen->IsChanged(), 0) << p.x << "," << p.y;
    }
    // Right 0 draws the natural size although bottom is given.
    DrawSymbol("BOX", 10, 10, 0, 100);
    // At natural size the box covers x 10 to 13 and y 10 to 12, so the next two points lie just
    // below and just right of it.
    EXPECT_EQ(Pixel(13, 12), 5);
    EXPECT_EQ(Pixel(13, 13), 3);
    EXPECT_EQ(Pixel(14, 12), 3);
    // Unknown names and names without a picture draw nothing.
    screen->Clear();
    model.AddLibrary("EMPTY", Dib(), 9);
    DrawSymbol("NOSUCH", 0, 0, 0, 0);
    DrawSymbol("EMPTY", 0, 0, 0, 0);
    DrawSymbol("", 0, 0, 0, 0);
    EXPECT_EQ(screen->IsChanged(), 0);
}

TEST_F(BuiltinSymbolTestPass, AStretchedSymbolKeepsItsIndexesAndItsMask)
{
    model.AddLibrary("BOX", BuiltinSymbolTestBitmap(), 9);
    DrawSymbol("BOX", 20, 30, 27, 35); // 8 x 6: each pixel doubled
    // Source pixel (0, 0) is the mask and now covers x 20 to 21, y 30 to 31; source pixel (1, 0)
    // covers x 22 to 23. Right and bottom are inclusive: 27 - 20 + 1 = 8 columns.
    EXPECT_EQ(Pixel(20, 30), 3);
    EXPECT_EQ(Pixel(21, 31), 3);
    EXPECT_EQ(Pixel(22, 30), 0);
    EXPECT_EQ(Pixel(23, 31), 0);
    EXPECT_EQ(Pixel(27, 35), 5);
    EXPECT_EQ(Pixel(28, 35), 3);
    EXPECT_EQ(Pixel(27, 36), 3);
    // A stretch past the display draws nothing.
    screen->Clear();
    // Right is inclusive, so 320 is one past the last column, 319.
    DrawSymbol("BOX", 300, 0, 320, 5);
    EXPECT_EQ(screen->IsChanged(), 0);
}

TEST_F(BuiltinSymbolTestPass, TransparencyFollowsTheDisplayAndTheMask)
{
    // Without a mask colour index 255 is left out.
    Dib bitmap = BuiltinSymbolTestBitmap();
    SetDibPixel(bitmap, 2, 0, 255);
    model.AddLibrary("NOMASK", std::move(bitmap), -1);
    DrawSymbol("NOMASK", 0, 0, 0, 0);
    // With mask -1 index 9 is an ordinary colour and gets drawn, while 255 at (2, 0) leaves the
    // background 3.
    EXPECT_EQ(Pixel(0, 0), 9);
    EXPECT_EQ(Pixel(1, 0), 0);
    EXPECT_EQ(Pixel(2, 0), 3);

    // On two colours index 0 is left out whatever the mask.
    model.colors = 2;
    // The screen is rebuilt after the colour count changes. Background 0 was asked for, but the
    // two-colour screen reports 1, so a left-out pixel shows as 1.
    Open(0);
    ASSERT_EQ(screen->GetBackground(), 1);
    model.AddLibrary("BOX", BuiltinSymbolTestBitmap(), 9);
    DrawSymbol("BOX", 0, 0, 0, 0);
    // Index 9 is drawn here although it is the symbol's mask; only index 0 at (1, 0) gives way to
    // the background.
    EXPECT_EQ(Pixel(0, 0), 9);
    EXPECT_EQ(Pixel(1, 0), 1);
    EXPECT_EQ(Pixel(2, 0), 5);
}

TEST_F(BuiltinSymbolTestPass, ABuiltinSymbolIsConvertedOnceAndLockedOnlyWhileDrawn)
{
    BuiltinSymbol& lamp = model.AddBuiltin("LAMP0", 287, 11);
    // Measuring already needs the picture, so it causes the one conversion counted below. Later
    // measurements and draws reuse the result, and no lock remains.
    int width = lamp.GetWidth(), height = lamp.GetHeight();
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 24);
    EXPECT_EQ(lamp.GetWidth(), 24);
    EXPECT_EQ(model.conversions, 1);
    EXPECT_EQ(lamp.GetLockCount(), 0);

    DrawSymbol("LAMP0", 10, 10, 0, 0);
    DrawSymbol("LAMP0", 40, 10, 0, 0);
    EXPECT_EQ(model.conversions, 1);
    EXPECT_EQ(lamp.GetLockCount(), 0);
    EXPECT_EQ(Pixel(10, 10), 3) << "the corner is the mask colour";
    // (22, 22) is 12 pixels into the 24 x 24 lamp in both directions, its middle. (52, 22) is the
    // same spot of the second lamp.
    EXPECT_EQ(Pixel(22, 22), 8) << "an unlit lamp is dark grey";
    EXPECT_NE(Pixel(52, 22), 3);

    // Locks are counted: two loads need two releases, and a release with no lock left returns 0
    // instead of going below zero.
    EXPECT_EQ(lamp.Load(), 1);
    EXPECT_EQ(lamp.Load(), 1);
    EXPECT_EQ(lamp.GetLockCount(), 2);
    EXPECT_EQ(lamp.Release(), 1);
    EXPECT_EQ(lamp.Release(), 1);
    EXPECT_EQ(lamp.Release(), 0);

    // A resource id without a picture fails to load and measures 0.
    BuiltinSymbol& missing = model.AddBuiltin("GHOST", 99999, 9);
    EXPECT_EQ(missing.Load(), 0);
    EXPECT_EQ(missing.GetWidth(), 0);
    DrawSymbol("GHOST", 0, 0, 0, 0);
    EXPECT_EQ(missing.GetLockCount(), 0);
}

TEST(BuiltinSymbolPictures, EverySymbolOfTheModelsHasAPictureOnItsMaskColour)
{
    // Resource ids of the model tables, the emblems included.
    const int ids[] = {304, 305, 306, 307, 308, 309, 310, 292, 293, 298, 299, 314,   311, 294, 295, 287,
                       288, 278, 279, 280, 281, 301, 302, 312, 313, 283, 284, 289,   296, 297, 300, 326,
                       327, 285, 328, 568, 579, 332, 389, 28,  416, 171, 205, 32248, 80,  59,  66,  77};
    for (int id : ids) {
        Dib picture = LoadSymbolPicture(id, 11);
        ASSERT_FALSE(picture.IsNull()) << id;
        EXPECT_EQ(picture.GetBitCount(), 8);
        EXPECT_EQ(GetDibPixel(picture, 0, 0), 11) << id;
        // Both loops stop at the first pixel that differs from the mask, which proves the picture
        // is not blank.
        bool drawn = false;
        for (int y = 0; y < picture.GetHeight() && !drawn; ++y)
            for (int x = 0; x < picture.GetWidth() && !drawn; ++x)
                drawn = GetDibPixel(picture, x, y) != 11;
        EXPECT_TRUE(drawn) << id;
    }
    EXPECT_TRUE(LoadSymbolPicture(1, 11).IsNull());
    // Without a mask colour the corner is index 7, so the background of a picture depends on the
    // mask passed in.
    EXPECT_EQ(GetDibPixel(LoadSymbolPicture(287, -1), 0, 0), 7);
}

TEST_F(BuiltinSymbolTestPass, ASceneOfFramesABoxAndSymbolsIsWrittenForTheEye)
{
    model.AddBuiltin("LAMP0", 287, 11);
    model.AddBuiltin("LAMP1", 288, 11);
    model.AddBuiltin("K700", 285, 9);
    model.AddBuiltin("TOGLSW2", 314, -1);
    Dib library = CreateDib(16, 16, 8);
    FillDib(library, 4);
    for (int i = 0; i < 16; ++i) {
        SetDibPixel(library, i, i, 14);
        SetDibPixel(library, 15 - i, i, 14);
    }
    model.AddLibrary("CROSS", std::move(library), -1);

    ScrFrame(4, 4, 315, 235, 0);
    ScrFrame(10, 10, 150, 100, 1);
    ScrFillBox(20, 20, 140, 90, 7);
    DrawSymbol("LAMP0", 30, 30, 0, 0);
    DrawSymbol("LAMP1", 60, 30, 0, 0);
    // 90 to 137 and 30 to 77 are 48 pixels each, twice the lamp's 24. The stretched cross below is
    // 48 pixels as well, three times its 16.
    DrawSymbol("LAMP0", 90, 30, 137, 77);
    DrawSymbol("K700", 170, 20, 0, 0);
    DrawSymbol("TOGLSW2", 170, 50, 0, 0);
    DrawSymbol("CROSS", 200, 50, 0, 0);
    DrawSymbol("CROSS", 200, 80, 247, 127);
    EXPECT_EQ(Pixel(20, 20), 7);
    // This is pixel (10, 8) of the cross at (200, 50). In row 8 the diagonals lie at x 8 and 7, so
    // the fill colour 4 is expected.
    EXPECT_EQ(Pixel(210, 58), 4);

    // The standard 16 colours in place of the test model's, for the eye.
    const Dib standard = LoadSymbolPicture(287, 11);
    // Only colour table entries change; the pixel indexes checked above stay as drawn.
    for (uint32_t i = 0; i < 16; ++i)
        screen->GetBitmap().SetColor(i, standard.GetColor(i));
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pnf-symbol-scene-" + std::to_string(::getpid()) + ".bmp");
    ASSERT_EQ(SaveDibFile(screen->GetBitmap(), path.c_str()), 0);
    Dib back = LoadDibFile(path.c_str());
    // A mismatch here does not end the test, so the file is still removed below unless
    // PNF_KEEP_SCENES is set.
    EXPECT_EQ(CompareDibs(back, screen->GetBitmap()), 1);
    if (!std::getenv("PNF_KEEP_SCENES"))
        std::filesystem::remove(path);
}
