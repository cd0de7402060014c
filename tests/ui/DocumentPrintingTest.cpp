// The documentation printed through a real device: a PDF file holds the
// pages the counting walk recorded, each with its header, and a bitmap
// stands on the page where the formatter put it; a macro that would break
// across a page starts on the next one.
#include "ui/dialogs/DocumentPrinting.h"
#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "platform/base/Exceptions.h"
#include "platform/base/PrintInfo.h"
#include "platform/ui/DocView.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WaitCursor.h"
#include "project/DBlockContainer.h"
#include "project/DKey.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/DZPPrinterSetup.h"
#include "project/ShellServices.h"
#include "render/DibUtilities.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/PdfPrint.h"
#include "tests/support/TestProject.h"
#include "ui/framework/PrintingWindows.h"
#include "ui/shell/CPrintDeviceDC.h"
#include "ui/shell/CViewBlockList.h"

#include <gtest/gtest.h>
#include <QImage>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A text block that notes whether it was printed under the wait cursor.
struct WaitWatchingBlock : DTextBlock {
    using DTextBlock::DTextBlock;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override
    {
        underWaitCursor = IsWaitCursorShown();
        return DTextBlock::PrintContents(formatter, page, options);
    }
    bool underWaitCursor = false;
};

struct DocumentPath : ShellServices {
    CString GetActiveDocumentPath() override { return "/plans/dryer.zpa"; }
};

class DocumentPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        ASSERT_FALSE(RunCommandOutput("command -v pdftotext pdftoppm").empty())
            << "poppler-utils (scripts/install-deps)";
        previousShell_ = SetShellServices(&shell_);
        previousMain_ = GetMain();
        SetMain(&main_);
        project_ = env_.NewProject();
        project_->CreateContents(0);
        dir_ = fs::temp_directory_path() / ("pnf-print-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        EndDocumentPrinting();
        project_.reset();
        SetMain(previousMain_);
        SetShellServices(previousShell_);
        fs::remove_all(dir_);
    }

    // A message table of many texts: a section of several pages.
    void AddTexts(int count)
    {
        auto* table = new DTextLibraryTable;
        table->m_No.SetValue(5);
        table->m_Descr.SetText("Alarms");
        for (int i = 1; i <= count; ++i) {
            auto* text = new DTextLibraryText;
            text->SetIndex(i);
            text->m_Text.SetText(("Message text number " + std::to_string(i)).c_str(), 1);
            table->Add(text);
        }
        project_->GetTextLibrary()->AddTail(table);
    }

    // Prints every page of the range into a PDF file; answers the range.
    std::pair<UINT, UINT> PrintToPdf(const fs::path& pdf) { return PrintDocumentationToPdf(pdf); }
    // The files beside the file's name that begin with it: its temporaries.
    static int Beside(const fs::path& file)
    {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            count += entry.path().filename().string().rfind(file.filename().string() + ".", 0) == 0;
        return count;
    }

    DocumentPath shell_;
    ShellServices* previousShell_ = nullptr;
    DMain* previousMain_ = nullptr;
    DMain main_;
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    fs::path dir_;
};

TEST_F(DocumentPrintingTest, APdfHoldsTheCountedPagesEachWithItsHeader)
{
    for (int number = 1; number <= 8; ++number)
        project_->GetBlockContainer()->AddTail(new DTextBlock(number));
    DocPrintOptions& o = main_.GetPrintOptions();
    o.Clear();
    o.PrintFlyLeaf = 1;
    o.PrintContents = 1;
    o.PrintAll = 1;
    const fs::path pdf = dir_ / "dryer.pdf";
    const auto [first, last] = PrintToPdf(pdf);
    ASSERT_EQ(first, 1u);
    ASSERT_GE(last, 10u) << "cover, contents and a page per block";
    EXPECT_EQ(Beside(pdf), 0) << "the temporary took the file's name";

    const std::vector<std::string> pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), size_t(last)) << "no page more than counted, no empty page at the end";
    for (UINT page = 1; page <= last; ++page) {
        const std::string mark = "Page:" + std::to_string(page) + "/" + std::to_string(last);
        EXPECT_NE(pages[page - 1].find(mark), std::string::npos) << mark << "\n" << pages[page - 1];
        EXPECT_NE(pages[page - 1].find("/plans/dryer.zpa"), std::string::npos) << page;
    }
    // Every block starts a page of its own: the blocks follow the cover
    // and the contents.
    EXPECT_NE(pages[2].find("Textblock 0: Main"), std::string::npos) << pages[2];
    EXPECT_NE(pages[last - 1].find("Textblock 8:"), std::string::npos) << pages[last - 1];
}

TEST_F(DocumentPrintingTest, TheCountingWalkRunsUnderTheWaitCursor)
{
    auto* block = new WaitWatchingBlock(3);
    project_->GetBlockContainer()->AddTail(block);
    DocPrintOptions& o = main_.GetPrintOptions();
    o.Clear();
    o.PrintAll = 1;
    CDC dc;
    ASSERT_TRUE(dc.CreatePdfDC((dir_ / "wait.pdf").string().c_str()));
    CPrintInfo info;
    BeginDocumentPrinting(&dc, &info);
    EXPECT_TRUE(block->underWaitCursor);
    EXPECT_FALSE(IsWaitCursorShown());
    // The printing's device wrapper goes before the device context it uses.
    EndDocumentPrinting();
    dc.AbortDoc();
}

TEST_F(DocumentPrintingTest, TheHeaderFollowsItsLocation)
{
    AddTexts(80);
    DocPrintOptions& o = main_.GetPrintOptions();
    o.Clear();
    o.PrintTextLibrary = 1;
    struct Case {
        int location;
        bool header;
    } cases[] = {{DZPPrinterSetup::LocationTop, true},
                 {DZPPrinterSetup::LocationBottom, true},
                 {DZPPrinterSetup::LocationNone, false}};
    for (const Case& c : cases) {
        project_->GetPrinterSetup()->m_HeaderLocation.SetValue(c.location);
        const fs::path pdf = dir_ / ("location" + std::to_string(c.location) + ".pdf");
        const auto range = PrintToPdf(pdf);
        const std::vector<std::string> pages = PdfPageTexts(pdf);
        ASSERT_EQ(pages.size(), size_t(range.second)) << c.location;
        const std::string& text = pages[0];
        const size_t header = text.find("Page:1/");
        const size_t body = text.find("Message library");
        EXPECT_EQ(header != std::string::npos, c.header) << c.location;
        ASSERT_NE(body, std::string::npos) << c.location;
        if (c.header) {
            EXPECT_EQ(header < body, c.location == DZPPrinterSetup::LocationTop) << c.location;
        }
    }
}

TEST_F(DocumentPrintingTest, TheBlockListViewPrintsTheDocumentationWithoutAsking)
{
    DocPrintOptions& o = main_.GetPrintOptions();
    o.Clear();
    o.PrintFlyLeaf = 1;
    o.PrintContents = 1;
    o.PrintAll = 1;
    CViewBlockList view;
    CDocument document;
    document.m_bAutoDelete = false;
    document.SetPathName((dir_ / "dryer.zpa").string().c_str(), FALSE);
    document.AddView(&view);
    const fs::path pdf = dir_ / "direct.pdf";
    EXPECT_TRUE(RunDirectPrintCommand(&view, pdf.string().c_str()));
    document.RemoveView(&view);
    EXPECT_EQ(GetDocumentPrintFormatter(), nullptr) << "the job's formatter is gone";
    const std::vector<std::string> pages = PdfPageTexts(pdf);
    ASSERT_GE(pages.size(), 3u);
    EXPECT_NE(pages[0].find("DRYER"), std::string::npos) << pages[0];
    const std::string last = "Page:" + std::to_string(pages.size()) + "/" + std::to_string(pages.size());
    EXPECT_NE(pages.back().find(last), std::string::npos) << pages.back();
}

TEST_F(DocumentPrintingTest, AMacroThatWouldBreakAcrossAPageStartsOnTheNextOne)
{
    // Thirty macros of seven steps each fill several pages. A step jumps to
    // block 100 x macro + step, so each printed line tells its macro.
    const int macros = 30, steps = 7;
    for (int m = 1; m <= macros; ++m) {
        DMacroEventContainer macro;
        macro.m_Name.SetText(("MACRO" + std::to_string(m)).c_str());
        for (int s = 1; s <= steps; ++s) {
            DMacroKey step;
            step.SetNo(s);
            step.m_Type.SetValue(KeyAction::BlockJump);
            step.m_BlockNo.SetValue(100 * m + s);
            macro.AddStepCopy(step);
        }
        ASSERT_NE(project_->GetMacrosContainer()->AddCopy(macro), nullptr) << m;
    }
    DocPrintOptions& o = main_.GetPrintOptions();
    o.Clear();
    o.Macros = 1;
    const fs::path pdf = dir_ / "macros.pdf";
    const auto range = PrintToPdf(pdf);
    const std::vector<std::string> pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), size_t(range.second));
    ASSERT_GE(pages.size(), 3u) << "the list crosses page breaks";

    // The page that holds a line, by its exact words (or -1 when none does).
    auto pageOf = [&pages](const std::string& words) {
        for (size_t p = 0; p < pages.size(); ++p) {
            std::istringstream in(pages[p]);
            std::vector<std::string> tokens{std::istream_iterator<std::string>(in), {}};
            for (size_t t = 0; t + 1 < tokens.size(); ++t)
                if (tokens[t] + " " + tokens[t + 1] == words)
                    return int(p);
        }
        return -1;
    };
    int lastPage = -1;
    for (int m = 1; m <= macros; ++m) {
        const int name = pageOf("Macro: MACRO" + std::to_string(m));
        ASSERT_GE(name, 0) << m;
        for (int s = 1; s <= steps; ++s) {
            const std::string target = std::to_string(100 * m + s);
            EXPECT_EQ(pageOf(target + " ***"), name) << "macro " << m << " step " << s << " left its macro's page";
        }
        lastPage = name;
    }
    EXPECT_GE(lastPage, 2) << "the macros went on over more than one page break";
}

// A device that keeps where the bitmaps went.
struct PlacingDevice : CPrintDeviceDC {
    using CPrintDeviceDC::CPrintDeviceDC;
    void PaintDib(int left, int top, int right, int bottom, const Dib& dib, int sl, int st, int sr, int sb) override
    {
        placed = CRect(left, top, right, bottom);
        CPrintDeviceDC::PaintDib(left, top, right, bottom, dib, sl, st, sr, sb);
    }
    CRect placed;
};

// A PDF file that cannot be made is known before anything is drawn, with
// its reason.
TEST_F(DocumentPrintingTest, APdfThatCannotBeMadeSaysWhy)
{
    fs::create_directory(dir_ / "taken.pdf");
    std::fclose(std::fopen((dir_ / "plain").string().c_str(), "w"));
    const struct {
        fs::path pdf;
        int cause;
        const char* says;
    } cases[] = {
        {dir_ / "missing" / "plant.pdf", CFileException::noFolder, " cannot be made: its folder does not exist."},
        {dir_ / "taken.pdf", CFileException::isFolder, " is a folder, not a file."},
        {dir_ / "plain" / "plant.pdf", CFileException::badPath, " contains an incorrect path."},
    };
    for (const auto& c : cases) {
        CDC dc;
        CFileException error;
        EXPECT_FALSE(dc.CreatePdfDC(c.pdf.string().c_str(), &error)) << c.pdf;
        EXPECT_EQ(error.m_cause, c.cause) << c.pdf;
        EXPECT_EQ(error.GetErrorMessage(), CString((c.pdf.string() + c.says).c_str()));
        EXPECT_FALSE(dc.IsPrinting());
    }
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    // One that can is written beside its name, and nothing is left when
    // the job is abandoned or its DC goes before it ended.
    {
        CDC dc;
        ASSERT_TRUE(dc.CreatePdfDC((dir_ / "plant.pdf").string().c_str()));
        EXPECT_EQ(Beside(dir_ / "plant.pdf"), 1);
        EXPECT_EQ(dc.AbortDoc(), 1);
        EXPECT_EQ(Beside(dir_ / "plant.pdf"), 0);
        ASSERT_TRUE(dc.CreatePdfDC((dir_ / "plant.pdf").string().c_str()));
        EXPECT_GT(dc.StartDoc("plant"), 0);
    }
    EXPECT_EQ(Beside(dir_ / "plant.pdf"), 0);
    EXPECT_FALSE(fs::exists(dir_ / "plant.pdf"));
    // A pipe is refused at once: the print never waits for a reader.
    ASSERT_EQ(::mkfifo((dir_ / "pipe").string().c_str(), 0600), 0);
    CDC pipe;
    CFileException error;
    EXPECT_FALSE(pipe.CreatePdfDC((dir_ / "pipe").string().c_str(), &error));
    EXPECT_EQ(error.m_cause, CFileException::notAFile);
    EXPECT_EQ(error.GetReason(), CString("it is not a file"));
}

// A file in the print-out's place that cannot be read is not known to be a
// PDF: the print-out is refused with the reason it cannot be read, nobody
// is asked to replace it, and it stays as it was.
TEST_F(DocumentPrintingTest, AnOutputThatCannotBeReadIsRefusedWithItsReason)
{
    CViewBlockList view;
    CDocument document;
    document.m_bAutoDelete = false;
    document.SetPathName((dir_ / "dryer.zpa").string().c_str(), FALSE);
    document.AddView(&view);
    const fs::path pdf = dir_ / "unreadable.pdf";
    std::FILE* old = std::fopen(pdf.string().c_str(), "w");
    ASSERT_NE(old, nullptr);
    std::fputs("%PDF-1.4 old", old);
    std::fclose(old);
    PrintFailure failure;
    {
        FileFaultInjector unreadable(FileStep::read, 1, EIO, "unreadable.pdf", true);
        EXPECT_FALSE(RunDirectPrintCommand(&view, pdf.string().c_str(), &failure));
    }
    document.RemoveView(&view);
    EXPECT_EQ(failure.GetReason(), CString("input/output error"));
    EXPECT_EQ(failure.file.m_strFileName, CString(pdf.string().c_str()));
    EXPECT_EQ(fs::file_size(pdf), 12u);
    EXPECT_EQ(Beside(pdf), 0);
}

// An output that takes no more bytes fails the document when it ends, with
// the system's reason; a device takes the output itself (nothing is made
// beside it).
TEST_F(DocumentPrintingTest, APdfThatCannotBeWrittenSaysWhy)
{
    CDC dc;
    ASSERT_TRUE(dc.CreatePdfDC("/dev/full"));
    ASSERT_GT(dc.StartDoc("full"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(100, 100, "a page that finds no room");
    ASSERT_GT(dc.EndPage(), 0);
    EXPECT_EQ(dc.EndDoc(), SP_ERROR);
    CFileException error;
    ASSERT_TRUE(dc.GetOutputError(error));
    EXPECT_EQ(error.m_cause, CFileException::diskFull);
    EXPECT_EQ(error.m_lOsError, ENOSPC);
    EXPECT_EQ(error.m_strFileName, CString("/dev/full"));
    EXPECT_EQ(error.GetReason(), CString("no space left on device"));
    EXPECT_FALSE(fs::exists("/dev/full.part"));
    // A device that takes everything: the document ends whole.
    CDC null;
    ASSERT_TRUE(null.CreatePdfDC("/dev/null"));
    ASSERT_GT(null.StartDoc("null"), 0);
    ASSERT_GT(null.StartPage(), 0);
    ASSERT_GT(null.EndPage(), 0);
    EXPECT_EQ(null.EndDoc(), 1);
    EXPECT_FALSE(null.GetOutputError(error));
}

// A PDF file is written as the project is saved: each DC into a temporary
// of its own beside the file, which replaces the file when its document
// ends whole. Two documents to one name at once leave the one that ended
// last, whole; a link stays a link and its target is written; a file that
// nobody may write is refused.
TEST_F(DocumentPrintingTest, APdfFileIsReplacedWholeAsTheProjectIsSaved)
{
    const auto onePage = [](CDC& dc, const char* text) {
        ASSERT_GT(dc.StartDoc(text), 0);
        ASSERT_GT(dc.StartPage(), 0);
        dc.TextOut(100, 100, text);
        ASSERT_GT(dc.EndPage(), 0);
    };
    const fs::path pdf = dir_ / "same.pdf";
    {
        CDC first, second;
        ASSERT_TRUE(first.CreatePdfDC(pdf.string().c_str()));
        ASSERT_TRUE(second.CreatePdfDC(pdf.string().c_str()));
        onePage(first, "job one");
        onePage(second, "job two");
        EXPECT_EQ(second.EndDoc(), 1);
        EXPECT_EQ(first.EndDoc(), 1);
    }
    std::vector<std::string> pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("job one"), std::string::npos) << pages[0];
    EXPECT_EQ(Beside(pdf), 0);

    fs::create_symlink("same.pdf", dir_ / "link.pdf");
    {
        CDC dc;
        ASSERT_TRUE(dc.CreatePdfDC((dir_ / "link.pdf").string().c_str()));
        onePage(dc, "through the link");
        EXPECT_EQ(dc.EndDoc(), 1);
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.pdf"));
    pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("through the link"), std::string::npos) << pages[0];

    fs::permissions(pdf, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    CDC readOnly;
    CFileException error;
    EXPECT_FALSE(readOnly.CreatePdfDC(pdf.string().c_str(), &error));
    EXPECT_EQ(error.GetReason(), CString("permission denied"));
    EXPECT_EQ(PdfPageTexts(pdf), pages);
    EXPECT_EQ(Beside(pdf), 0);
}

TEST_F(DocumentPrintingTest, APrintedBitmapStandsWhereTheFormatterPutsIt)
{
    const fs::path pdf = dir_ / "bitmap.pdf";
    CDC dc;
    ASSERT_TRUE(dc.CreatePdfDC(pdf.string().c_str()));
    CPrintInfo info;
    info.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    PlacingDevice device(&dc);
    ASSERT_EQ(dc.StartDoc("Bitmap"), 1);
    ASSERT_EQ(dc.StartPage(), 1);
    {
        CPrintFormatter f(&device, &info, 0, 320, 240);
        f.SetCountingPages(0);
        // A 40 x 30 bitmap of one red colour.
        Dib bitmap = CreateDib(40, 30, 8);
        bitmap.SetColor(1, RGBQUAD{0, 0, 255, 0});
        FillDib(bitmap, 1);
        f.PrintLine("Before the bitmap");
        EXPECT_TRUE(f.PrintBitmap(0, 0, 0, 40, 30, bitmap));
    }
    ASSERT_EQ(dc.EndDoc(), 1);
    const CRect r = device.placed;
    ASSERT_GT(r.Width(), 40);

    // At the PDF's own 300 dpi the page's pixels are device units, moved by
    // the 10 mm margin.
    ASSERT_TRUE(
        RunCommandOutput("pdftoppm -r 300 -png -singlefile '" + pdf.string() + "' '" + (dir_ / "page").string() + "'")
            .empty());
    QImage page(QString::fromStdString((dir_ / "page.png").string()));
    ASSERT_FALSE(page.isNull());
    const int margin = int(10 / 25.4 * 300 + 0.5);
    auto at = [&](int x, int y) { return page.pixelColor(x + margin, y + margin); };
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (auto [x, y] : {std::pair{r.left + 3, r.top + 3}, std::pair{cx, cy}, std::pair{r.right - 3, r.bottom - 3}}) {
        const QColor c = at(x, y);
        EXPECT_TRUE(c.red() > 200 && c.green() < 60 && c.blue() < 60) << x << "," << y << " " << c.name().toStdString();
    }
    for (auto [x, y] : {std::pair{r.left - 12, cy}, std::pair{r.right + 12, cy}, std::pair{cx, r.bottom + 12}}) {
        const QColor c = at(x, y);
        EXPECT_TRUE(c.red() > 200 && c.green() > 200 && c.blue() > 200) << x << "," << y;
    }
}

} // namespace
