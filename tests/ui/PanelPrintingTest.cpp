// The front panel in the printed documentation: the text-strip sheet at
// real size and the panel around the start screen on the cover, printed
// into a PDF file and measured on the page's picture.
#include "docmodel/DocPrintOptions.h"
#include "platform/base/PrintInfo.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/DTextStrip.h"
#include "project/DTextStripContainer.h"
#include "project/ShellServices.h"
#include "render/FontCaches.h"
#include "render/PanelPainters.h"
#include "terminals/Hardware.h"
#include "tests/support/PagePictures.h"
#include "tests/support/PdfPrint.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/DocumentPrinting.h"
#include "ui/shell/ShellPanelModel.h"
#include "ui/shell/ShellTerminalRendering.h"

#include <gtest/gtest.h>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct PanelPrintingTestPath : ShellServices {
    CString GetActiveDocumentPath() override { return "/plans/press.zpa"; }
};

// Keeps a page picture in panel-prints/ under PNF_SHOT_DIR when a run asks
// for pictures (the pages are in the test's own folder in any case).
void PanelPrintingTestKeep(const QImage& page, const char* name)
{
    if (const char* dir = std::getenv("PNF_SHOT_DIR")) {
        const fs::path folder = fs::path(dir) / "panel-prints";
        fs::create_directories(folder);
        page.save(QString::fromStdString((folder / name).string()));
    }
}

class PanelPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        ASSERT_FALSE(RunCommandOutput("command -v pdftotext pdftoppm").empty()) << "poppler-utils";
        previousShell_ = SetShellServices(&shell_);
        previousMain_ = GetMain();
        SetMain(&main_);
        project_ = env_.NewProject();
        project_->CreateContents(0);
        terminal_ = static_cast<TestTerminal*>(project_->GetTerminal());
        terminal_->SetDisplay(new TDisplay(2, 40, 30, 75, 320, 240, 16, 0, 0));
        SetPanelModel(&panelModel_);
        InstallStripPrinter();
        dir_ = fs::temp_directory_path() / ("pnf-panel-print-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        main_.GetPrintOptions().Clear();
    }
    void TearDown() override
    {
        EndDocumentPrinting();
        DTextStripContainer::SetStripPrinter(nullptr);
        SetPanelModel(nullptr);
        project_.reset();
        SetMain(previousMain_);
        SetShellServices(previousShell_);
        fs::remove_all(dir_);
    }

    // Prints every page into a PDF file and each page as a picture at 300
    // dots per inch; answers the page count.
    int PrintPages(const fs::path& pdf)
    {
        const UINT pages = PrintDocumentationToPdf(pdf).second;
        EXPECT_TRUE(
            RunCommandOutput("pdftoppm -r 300 -png '" + pdf.string() + "' '" + (dir_ / "page").string() + "'").empty());
        return int(pages);
    }
    QImage Page(int number, int count)
    {
        const std::string digits =
            count >= 10 ? (number < 10 ? "0" : "") + std::to_string(number) : std::to_string(number);
        return QImage(QString::fromStdString((dir_ / ("page-" + digits + ".png")).string()));
    }

    PanelPrintingTestPath shell_;
    ShellServices* previousShell_ = nullptr;
    DMain* previousMain_ = nullptr;
    DMain main_;
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    TestTerminal* terminal_ = nullptr;
    ShellPanelModel panelModel_;
    fs::path dir_;
};

TEST_F(PanelPrintingTest, TheStripSheetPrintsAtRealSize)
{
    std::unique_ptr<TerminalPainter> k700(TerminalPainter_K700::Create(nullptr));
    terminal_->SetPainter(k700.get());
    // Strip 7, the first of the lower row: yellow, two lines.
    DTextStrip strip(7);
    strip.m_ColorBg.SetColor(RGB(255, 255, 0));
    strip.m_Text.SetText("Pump 1\r\nStart");
    DTextStripContainer* strips = project_->GetTextStripContainer();
    ASSERT_EQ(1, strips->SetStrip(7, strip));
    DocPrintOptions& o = main_.GetPrintOptions();
    o.PrintTextStrips = 1;

    const fs::path pdf = dir_ / "strips.pdf";
    const int pages = PrintPages(pdf);
    ASSERT_EQ(1, pages);
    const std::string text = RunCommandOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    EXPECT_NE(std::string::npos, text.find("Text strips")) << text;
    EXPECT_NE(std::string::npos, text.find("Pump 1")) << text;
    EXPECT_NE(std::string::npos, text.find("Start")) << text;

    // The label (10.2, 12.2)-(27.1, 24.2) mm with its one-millimetre edge,
    // 20 mm down the sheet, on a page whose device origin lies 10 mm in.
    const QImage page = Page(1, pages);
    ASSERT_FALSE(page.isNull());
    const ColorBox yellow =
        FindColorBox(page, [](const QColor& c) { return c.red() > 230 && c.green() > 230 && c.blue() < 40; });
    ASSERT_FALSE(yellow.empty());
    const double mm = 300 / 25.4;
    EXPECT_NEAR(10 + 10.2 - 1, yellow.left / mm, 0.3);
    EXPECT_NEAR(10 + 12.2 + 20 - 1, yellow.top / mm, 0.3);
    EXPECT_NEAR(10 + 27.1 + 1, (yellow.right + 1) / mm, 0.3);
    EXPECT_NEAR(10 + 24.2 + 20 + 1, (yellow.bottom + 1) / mm, 0.3);
    PanelPrintingTestKeep(page, "k700-strips.png");
}

TEST_F(PanelPrintingTest, AK900SheetOnAPortraitPageIsTurned)
{
    std::unique_ptr<TerminalPainter> k900(TerminalPainter_K900::Create(nullptr));
    terminal_->SetPainter(k900.get());
    DTextStrip strip(11);
    strip.m_ColorBg.SetColor(RGB(255, 255, 0));
    strip.m_Text.SetText("Pump 1");
    ASSERT_EQ(1, project_->GetTextStripContainer()->SetStrip(11, strip));
    main_.GetPrintOptions().PrintTextStrips = 1;
    const fs::path pdf = dir_ / "turned.pdf";
    const int pages = PrintPages(pdf);
    ASSERT_EQ(1, pages);
    const QImage page = Page(1, pages);
    PanelPrintingTestKeep(page, "k900-strips.png");
    // Strip 11's label (21.5, 11.75)-(40.5, 23.75) mm, 37 mm along and 20
    // mm across the sheet, turned: (31.75, 58.5)-(43.75, 77.5) mm.
    const ColorBox yellow =
        FindColorBox(page, [](const QColor& c) { return c.red() > 230 && c.green() > 230 && c.blue() < 40; });
    ASSERT_FALSE(yellow.empty());
    const double mm = 300 / 25.4;
    EXPECT_NEAR(10 + 31.75 - 1, yellow.left / mm, 0.3);
    EXPECT_NEAR(10 + 58.5 - 1, yellow.top / mm, 0.3);
    // The sheet's frame line runs along the label's edge here.
    EXPECT_NEAR(10 + 43.75 + 1, (yellow.right + 1) / mm, 0.5);
    EXPECT_NEAR(10 + 77.5 + 1, (yellow.bottom + 1) / mm, 0.3);
    // The text runs down the label: its ink is taller than wide (the
    // columns the sheet's frame lines cross are left out).
    ColorBox ink;
    const int height = yellow.bottom - yellow.top + 1;
    for (int x = yellow.left; x <= yellow.right; ++x) {
        int dark = 0;
        for (int y = yellow.top; y <= yellow.bottom; ++y)
            dark += page.pixelColor(x, y).green() < 100;
        if (dark == 0 || dark > height * 8 / 10)
            continue;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        for (int y = yellow.top; y <= yellow.bottom; ++y)
            if (page.pixelColor(x, y).green() < 100) {
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    }
    ASSERT_FALSE(ink.empty());
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
}

TEST_F(PanelPrintingTest, TheCoverShowsThePanelAroundTheStartScreen)
{
    // The start screen is a text block: navy, "HHHH" in yellow at row 2,
    // column 3, in the terminal's own font.
    CTextFontCache textFonts;
    CFontCache fonts;
    ShellTerminalRendering rendering(textFonts, fonts);
    SetTerminalRendering(&rendering);
    std::unique_ptr<TerminalPainter> k700(TerminalPainter_K700::Create(nullptr));
    terminal_->SetPainter(k700.get());
    auto* start = dynamic_cast<DTextBlock*>(project_->GetBlockContainer()->GetOrCreateBlock(0, 0));
    ASSERT_TRUE(start);
    start->m_BgColor.SetValue(1);
    start->m_FgColor.SetValue(14);
    unsigned row = 2, col = 3;
    ASSERT_TRUE(start->InsertStaticString(row, col, "HHHH"));
    DocPrintOptions& o = main_.GetPrintOptions();
    o.PrintFlyLeaf = 1;
    o.DrawTerminal = 1;
    const fs::path pdf = dir_ / "cover.pdf";
    const int pages = PrintPages(pdf);
    SetTerminalRendering(nullptr);
    ASSERT_EQ(1, pages);
    const QImage page = Page(1, pages);
    ASSERT_FALSE(page.isNull());
    PanelPrintingTestKeep(page, "k700-cover.png");
    // The panel's body is its light grey; the screen, in the block's
    // background, is 320 x 240 terminal pixels at the panel's scale.
    TDisplay* display = terminal_->GetDisplay();
    const TColorRGB bg = display->GetColorOf(start->m_BgColor), fg = display->GetColorOf(start->m_FgColor);
    ASSERT_NE(bg, fg);
    auto distance = [](const QColor& c, const TColorRGB& to) {
        return std::abs(c.red() - to.red) + std::abs(c.green() - to.green) + std::abs(c.blue() - to.blue);
    };
    const ColorBox body = FindColorBox(page, [](const QColor& c) {
        return c.red() >= 196 && c.red() <= 204 && c.green() >= 196 && c.green() <= 204 && c.blue() >= 192 &&
               c.blue() <= 200;
    });
    const ColorBox screen = FindColorBox(page, [&](const QColor& c) { return distance(c, bg) < 30; });
    ASSERT_FALSE(body.empty());
    ASSERT_FALSE(screen.empty());
    const int scale = int(std::lround((screen.right - screen.left + 1) / 320.0));
    EXPECT_GE(scale, 2);
    EXPECT_NEAR(320 * scale, screen.right - screen.left + 1, 2);
    EXPECT_NEAR(240 * scale, screen.bottom - screen.top + 1, 2);
    // The body starts inside the panel's two-pixel edge.
    EXPECT_NEAR(128 * scale, screen.left - body.left, 3 * scale);
    EXPECT_NEAR(126 * scale, screen.top - body.top, 3 * scale);

    // The text's ink (nearer its colour than the background: the page's
    // picture is smoothed) fills the cells of row 2, columns 3 to 6, 8 x 8
    // terminal pixels each.
    const QImage inside = page.copy(screen.left, screen.top, screen.width(), screen.height());
    const ColorBox ink = FindColorBox(
        inside, [&](const QColor& c) { return distance(c, fg) < distance(c, bg); }, 1);
    ASSERT_FALSE(ink.empty());
    const int cell = 8 * scale;
    EXPECT_GE(ink.left, 3 * cell - scale);
    EXPECT_LT(ink.right, 7 * cell);
    EXPECT_GT(ink.right - ink.left, 3 * cell);
    EXPECT_GE(ink.top, 2 * cell - scale);
    EXPECT_LT(ink.bottom, 3 * cell);
}

} // namespace
