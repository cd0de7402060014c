// The program's rendering gives the terminal models their front-panel
// painters from the painter cache.
#include "ui/shell/ShellTerminalRendering.h"
#include "render/FontCaches.h"
#include "render/PanelPainters.h"
#include "terminals/K700BranchModels.h"
#include "terminals/K700Models.h"

#include <gtest/gtest.h>

// Creates two K700 models while a ShellTerminalRendering is installed: both must get the same
// painter, with one use counted per model and none left once the models are gone.
TEST(ShellTerminalRenderingTest, ModelsShareTheirPanelPainterThroughTheCache)
{
    CTextFontCache textFonts;
    CFontCache fonts;
    ShellTerminalRendering rendering(textFonts, fonts);
    SetTerminalRendering(&rendering);
    // Declared outside the block so that its use count can still be asked for after both models
    // are destroyed.
    TerminalPainter* painter = nullptr;
    {
        VOXK700_100 a;
        VOXK700_400 b;
        painter = a.GetPainter();
        EXPECT_NE(nullptr, dynamic_cast<TerminalPainter_K700*>(painter));
        EXPECT_EQ(painter, b.GetPainter());
        EXPECT_EQ(2, GetTerminalPainterUseCount(painter));
    }
    EXPECT_EQ(0, GetTerminalPainterUseCount(painter));
    EXPECT_EQ(0, rendering.ReleaseTerminalPainter(nullptr));
    SetTerminalRendering(nullptr);
}
