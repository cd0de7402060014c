// The block manager's diagram in the printed documentation: its section
// and contents line, fitted to the page or tiled over pages at a fixed
// scale, read back from a PDF file.
#include "ui/editors/BlockDiagram.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocPrintOptions.h"
#include "platform/base/PrintInfo.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/ShellServices.h"
#include "screenobjects/DTxJump.h"
#include "tests/support/PdfPrint.h"
#include "tests/support/TestProject.h"
#include "ui/dialogs/DocumentPrinting.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct BlockDiagramPrintPath : ShellServices {
    CString GetActiveDocumentPath() override { return "/plans/boiler.zpa"; }
};

class BlockDiagramPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        ASSERT_FALSE(RunCommandOutput("command -v pdftotext pdftoppm").empty()) << "poppler-utils";
        InstallBlockDiagramServices();
        previousShell_ = SetShellServices(&shell_);
        previousMain_ = GetMain();
        SetMain(&main_);
        project_ = env_.NewProject();
        project_->CreateContents(0);
        project_->GetBlockContainer()->DeleteAll();
        dir_ = fs::temp_directory_path() / ("pnf-diagram-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        DocPrintOptions& o = main_.GetPrintOptions();
        o.Clear();
        o.PrintContents = 1;
        o.PrintBlockDiagram = 1;
    }
    void TearDown() override
    {
        EndDocumentPrinting();
        project_.reset();
        SetMain(previousMain_);
        SetShellServices(previousShell_);
        UninstallBlockDiagramServices();
        fs::remove_all(dir_);
    }

    // A block with a name that jumps to the blocks given.
    void AddBlock(unsigned number, const char* name, std::vector<unsigned> jumps = {})
    {
        auto* block = new DTextBlock(number);
        block->m_Name.SetText(name);
        for (unsigned to : jumps) {
            auto* jump = new DTxJump;
            jump->m_BlockNo.SetValue(int(to));
            block->AddTail(jump);
        }
        project_->GetBlockContainer()->AddTail(block);
    }

    // Prints every page into a PDF file and answers each page's text.
    std::vector<std::string> PrintPages(const fs::path& pdf)
    {
        PrintDocumentationToPdf(pdf);
        return PdfPageTexts(pdf);
    }

    BlockDiagramPrintPath shell_;
    ShellServices* previousShell_ = nullptr;
    DMain* previousMain_ = nullptr;
    DMain main_;
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    fs::path dir_;
};

TEST_F(BlockDiagramPrintTest, TheDiagramPrintsUnderItsTitleAndIsListedInTheContents)
{
    AddBlock(0, "Boiler", {1, 2});
    AddBlock(1, "Pumps", {2});
    AddBlock(2, "Valves");
    AddBlock(3, "Spare");
    const fs::path pdf = dir_ / "boiler.pdf";
    const std::vector<std::string> pages = PrintPages(pdf);
    ASSERT_EQ(pages.size(), 2u) << "contents and one page of diagram";
    EXPECT_NE(pages[0].find("Block Manager"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find(" 2\n"), std::string::npos) << "its first page" << pages[0];
    for (const char* text : {"Block Manager", "Boiler", "Pumps", "Valves", "Spare", "Global", "Unref"})
        EXPECT_NE(pages[1].find(text), std::string::npos) << text << "\n" << pages[1];

    // The raised boxes stand on the page in the button face colour, below
    // the title.
    ASSERT_TRUE(RunCommandOutput("pdftoppm -r 75 -f 2 -l 2 -png -singlefile '" + pdf.string() + "' '" +
                                 (dir_ / "page").string() + "'")
                    .empty());
    QImage image(QString::fromStdString((dir_ / "page.png").string()));
    ASSERT_FALSE(image.isNull());
    const QRgb face = QColor(GetRValue(GetSysColor(COLOR_BTNFACE)), GetGValue(GetSysColor(COLOR_BTNFACE)),
                             GetBValue(GetSysColor(COLOR_BTNFACE)))
                          .rgb();
    // Rows holding a stretch of box face, and the first row of dark ink
    // (the title's letters).
    int faces = 0, firstFace = image.height(), firstInk = image.height();
    for (int y = 0; y < image.height(); ++y) {
        int inRow = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            if ((pixel.rgb() & 0xFFFFFF) == (face & 0xFFFFFF))
                ++inRow;
            else if (pixel.red() < 100 && pixel.green() < 100 && pixel.blue() < 100)
                firstInk = std::min(firstInk, y);
        }
        faces += inRow;
        if (inRow >= 20)
            firstFace = std::min(firstFace, y);
    }
    EXPECT_GT(faces, 500) << "six boxes";
    EXPECT_GT(firstFace, firstInk + 5) << "the title stands above the boxes";
}

TEST_F(BlockDiagramPrintTest, FittingLowersTheScaleUntilTheDiagramFits)
{
    // A chain of twelve blocks: twelve columns, far wider than a page.
    for (unsigned n = 0; n < 12; ++n)
        AddBlock(n, "Chain", n < 11 ? std::vector<unsigned>{n + 1} : std::vector<unsigned>{});
    BlockDiagram diagram(project_.get());
    ASSERT_EQ(diagram.m_deepest, 11u);
    CPrintGeometry geometry;
    CPrintFormatter formatter(geometry, 0, 0, 0);
    formatter.SetCountingPages(1);
    diagram.PrintDiagram(&formatter, 0);
    // 300 dots per inch: 118 per 10 mm; 12 columns of 250 units on the
    // page's body.
    const int width = formatter.GetBodyRect().right - formatter.GetBodyRect().left;
    auto printed = [](int units, int scale) { return int(double(units) * 118 * scale / 100 / 36); };
    ASSERT_GT(diagram.m_printScale, 1);
    EXPECT_LT(diagram.m_printScale, 100);
    EXPECT_LE(printed(12 * 250, diagram.m_printScale), width);
    EXPECT_GT(printed(12 * 250, diagram.m_printScale + 1), width) << "the largest scale that fits";

    // A fixed scale keeps it.
    CPrintFormatter fixed(geometry, 0, 0, 0);
    fixed.SetCountingPages(1);
    diagram.PrintDiagram(&fixed, 40);
    EXPECT_EQ(diagram.m_printScale, 40);
}

TEST_F(BlockDiagramPrintTest, AtAFixedScaleTilesWithoutABoxAreLeftOut)
{
    // Columns 0 to 11 in the first row; sixty blocks that nothing reaches
    // in column 1 below it. The boxes are measured on the page: a few
    // columns and a few dozen rows to a page.
    for (unsigned n = 0; n < 12; ++n)
        AddBlock(n, "Chain", n < 11 ? std::vector<unsigned>{n + 1} : std::vector<unsigned>{});
    for (unsigned n = 10; n < 70; ++n)
        AddBlock(n, "Loose");
    main_.GetPrintOptions().BlockDiagramScale = 100;
    const std::vector<std::string> pages = PrintPages(dir_ / "tiles.pdf");
    std::string all;
    for (const std::string& p : pages)
        all += p;
    EXPECT_NE(all.find("Block Manager (1, 2)"), std::string::npos) << all;
    EXPECT_NE(all.find("Block Manager (2, 1)"), std::string::npos) << "the loose blocks' column";
    EXPECT_EQ(all.find("Block Manager (2, 2)"), std::string::npos) << "nothing there";
    EXPECT_EQ(all.find("Block Manager (1, 1)"), std::string::npos) << "the first tile has the plain title";
}

} // namespace
