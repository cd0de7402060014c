// The program's answer to the terminal drawing on symbols: a real model's
// built-in pictures converted for its display, measured and drawn.
#include "ui/shell/ShellRenderModel.h"
#include "project/DMain.h"
#include "project/DSymbolContainer.h"
#include "render/BuiltinSymbol.h"
#include "render/ScreenFacade.h"
#include "render/TerminalScreen.h"
#include "terminals/K700Models.h"
#include "tests/support/CurrentModel.h"

#include <gtest/gtest.h>

namespace {

// Runs symbol measuring and drawing against a ShellRenderModel while a K700 model is current. The
// constructor installs the answers as the render model, and the destructor puts the earlier one
// back for the tests that follow. One case checks sizes and that a built-in picture is converted
// once. The other draws a lamp onto a screen supplied through a ScreenContext and reads back its
// dirty rectangle and pixels.
struct ShellRenderModelTest : ::testing::Test {
    Current<VOXK700_100> model;
    ShellRenderModel answers;
    // Initialised before the constructor body runs, so it holds the earlier render model and not
    // answers.
    RenderModel* previous = GetRenderModel();

    ShellRenderModelTest() { SetRenderModel(&answers); }
    ~ShellRenderModelTest() override { SetRenderModel(previous); }
};

} // namespace

TEST_F(ShellRenderModelTest, ABuiltinSymbolMeasuresItsPictureAndIsConvertedOnce)
{
    int width = 0, height = 0;
    EXPECT_EQ(GetSymbolSize("LAMP0", width, height), 1);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 24);
    BuiltinSymbol* lamp = FindBuiltinSymbol("LAMP0");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp, FindBuiltinSymbol("LAMP0")) << "one record per model and symbol";
    EXPECT_EQ(lamp->GetMaskColor(), 11);
    GetSymbolSize("LAMP0", width, height);
    EXPECT_EQ(lamp->GetLoadCount(), 1);
    ASSERT_EQ(lamp->GetBitmap().GetBitCount(), 8);
    EXPECT_EQ(lamp->GetBitmap().GetWidth(), 24);

    GetSymbolSize("K700", width, height);
    EXPECT_EQ(height, 16);
    EXPECT_GT(width, 16);
    // An unknown name still writes both sizes: the K700 figures left in them become 10 by 10.
    GetSymbolSize("NOSUCH", width, height);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 10);
    GetSymbolSize("", width, height);
    EXPECT_EQ(width, 10);
}

TEST_F(ShellRenderModelTest, TheModelsLampIsDrawnOntoTheContextsScreen)
{
    struct Context : ScreenContext {
        ColorScreen screen{GetDisplayWidth(), GetDisplayHeight(), 0};
        ColorScreen* GetScreen() override { return &screen; }
    } context;
    ScrSetContext(&context);
    DrawSymbol("LAMP1", 100, 50, 0, 0);
    ScrSetContext(nullptr);
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    context.screen.GetDirtyRect(minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 100);
    EXPECT_EQ(minY, 50);
    // The far edges are inclusive: 100 + 24 - 1 = 123 and 50 + 24 - 1 = 73.
    EXPECT_EQ(maxX, 123);
    EXPECT_EQ(maxY, 73);
    EXPECT_NE(context.screen.GetPixel(112, 62), context.screen.GetBackground());
    EXPECT_EQ(context.screen.GetPixel(100, 50), context.screen.GetBackground()) << "the mask colour is left out";
}
