// The picture of a graphic block in the documentation: made by the
// installed renderer, printed in the flow or over the terminal's place.
#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocPrintOptions.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "render/DibUtilities.h"
#include "tests/support/GraphicTerminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A formatter that keeps the pictures it draws.
struct GraphicBlockPicturePrinter : CPrintFormatter {
    // The base is built with a default geometry and the values 320 and 240, the same width and
    // height as the bitmap the test renderer makes.
    GraphicBlockPicturePrinter() : CPrintFormatter(CPrintGeometry{}, 0, 320, 240) {}
    int DrawBitmap(int, int, int, int width, int height, const Dib& bitmap) override
    {
        // Only the flow path filters by page here. DrawPicture below records each call, so an
        // empty list in the terminal's place means that the block itself held back.
        if (!IsCountingPages() && GetPageNo() == GetRequestedPage())
            pictures.push_back("flow " + std::to_string(width) + "x" + std::to_string(height) + " " +
                               std::to_string(bitmap.GetWidth()));
        return 1;
    }
    void DrawTextAt(Font, int, int, const char*) override {}
    void DrawPicture(const Dib& picture, const CPrintRect& r) override
    {
        pictures.push_back("at " + std::to_string(r.left) + "," + std::to_string(r.top) + "-" +
                           std::to_string(r.right) + "," + std::to_string(r.bottom) + " " +
                           std::to_string(picture.GetWidth()));
    }
    std::vector<std::string> pictures;
};

// The renderer is installed as a plain function pointer and carries no state, so its calls are
// counted in a global that the fixture's constructor resets.
int g_graphicBlockPictureCalls = 0;

Dib GraphicBlockPictureRender(DBlock*)
{
    ++g_graphicBlockPictureCalls;
    return CreateDib(320, 240, 8);
}

// Creates the contents only when the project has no block container yet, then hands the project
// back so that the call can stand inside a member initializer.
DProject* GraphicBlockPictureContents(DProject* project)
{
    if (!project->GetBlockContainer())
        project->CreateContents(0);
    return project;
}

struct GraphicBlockPictureTest : ::testing::Test {
    GraphicProject project;
    // Members are initialized in declaration order, so project must stay above block. The cast
    // gives null if block 7 is not a graphic one.
    DGraphicBlock* block = dynamic_cast<DGraphicBlock*>(
        GraphicBlockPictureContents(project.Get())->GetBlockContainer()->GetOrCreateBlock(7, 1));
    DocPrintOptions options;
    GraphicBlockPicturePrinter printer;

    GraphicBlockPictureTest() { g_graphicBlockPictureCalls = 0; }
    // The installed renderer outlives a test, so it is taken out again; otherwise the test that
    // expects no picture would depend on the order of the tests.
    ~GraphicBlockPictureTest() override { SetBlockPictureRenderer(nullptr); }
    // One real print run of page 1 with fresh page data. The pictures pile up in the printer, so a
    // test that prints twice clears them in between.
    void Print()
    {
        CPageData page;
        printer.SetCountingPages(0);
        printer.Restart();
        printer.SetRequestedPage(1);
        EXPECT_EQ(block->PrintContents(&printer, &page, &options), 1);
    }
};

} // namespace

TEST_F(GraphicBlockPictureTest, WithoutARendererThePrintOutGoesOnWithoutAPicture)
{
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->RenderBitmap().IsNull());
    Print();
    EXPECT_TRUE(printer.pictures.empty());
}

TEST_F(GraphicBlockPictureTest, ThePictureIsPrintedInTheFlowOrAtTheTerminalsPlace)
{
    SetBlockPictureRenderer(&GraphicBlockPictureRender);
    Print();
    EXPECT_EQ(printer.pictures, std::vector<std::string>{"flow 320x240 320"});

    printer.pictures.clear();
    options.DrawTerminal = 1;
    Print();
    EXPECT_EQ(printer.pictures, std::vector<std::string>{"at 0,0-320,240 320"});
    // The counter was not cleared between the two runs: one rendering for each Print makes 2.
    EXPECT_EQ(g_graphicBlockPictureCalls, 2);
}

TEST_F(GraphicBlockPictureTest, ThePictureIsMadeOnlyForThePageItStandsOn)
{
    SetBlockPictureRenderer(&GraphicBlockPictureRender);
    for (const int terminal : {0, 1}) {
        SCOPED_TRACE(terminal ? "at the terminal's place" : "in the flow");
        options.DrawTerminal = terminal;
        g_graphicBlockPictureCalls = 0;
        printer.pictures.clear();
        // The walk that counts the pages, then one for a page two later.
        CPageData page;
        printer.SetCountingPages(1);
        printer.Restart();
        EXPECT_EQ(block->PrintContents(&printer, &page, &options), 1);
        printer.SetCountingPages(0);
        printer.Restart();
        printer.SetRequestedPage(3);
        // The result is left unchecked because only the absence of a rendering matters for page 3.
        block->PrintContents(&printer, &page, &options);
        EXPECT_EQ(g_graphicBlockPictureCalls, 0);
        EXPECT_TRUE(printer.pictures.empty());
        // The page it stands on.
        Print();
        // Three walks have passed by now, but only the one for page 1 may have called the
        // renderer.
        EXPECT_EQ(g_graphicBlockPictureCalls, 1);
        EXPECT_EQ(printer.pictures.size(), 1u);
    }
}
