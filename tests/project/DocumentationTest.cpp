// The printed documentation of a project: its options, its drawing header
// and page setup, and the print-out of the project's sections.

#include "docmodel/CPageData.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocPrintOptions.h"
#include "platform/base/CodePage.h"
#include "platform/base/Profile.h"
#include "project/DDocHeader.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/DZPPrinterSetup.h"
#include "project/ShellServices.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Takes the length from the CString instead of looking for the end of the text, so a text that
// holds a zero byte is compared whole.
std::string DocumentationStr(const CString& text) { return std::string(text.c_str(), size_t(text.GetLength())); }

// The two keys are written before the DMain is constructed, and no load call stands between
// construction and the checks, so the root must pick them up by itself. PrintTo and PrintCompact
// come from the profile, while PrintLeds, Macros and viewXRef have no stored key and show their
// defaults.
TEST(DocumentationOptionsTest, TheRootReadsTheStoredOptionsOverTheDefaults)
{
    WriteProfileInt("Settings", "PrintTo", 50);
    WriteProfileInt("Settings", "PrintCompact", 1);
    DMain root;
    const DocPrintOptions& o = root.GetPrintOptions();
    EXPECT_EQ(50, o.PrintTo);
    EXPECT_EQ(1, o.PrintCompact);
    EXPECT_EQ(1, o.PrintLeds) << "a missing key gives its default";
    EXPECT_EQ(0, o.Macros);
    EXPECT_EQ(nullptr, o.viewXRef);
    // A null key drops the whole Settings section, as the Windows profile call does. Without it
    // the two stored values would reach tests that run later in the same process.
    WriteProfileString("Settings", nullptr, nullptr);
}

TEST(DocHeaderTest, ResetKeepsTheLogoAndTextsHaveTheirLimits)
{
    DDocHeader header;
    for (const auto& text : header.m_Text)
        EXPECT_TRUE(text.GetString().IsEmpty());
    // The fields are filled before the reset. Empty fields would pass the checks below even if
    // Reset did nothing.
    header.m_Text[0].SetText("first");
    header.m_Sign.SetText("EK");
    header.m_Logo.SetText("logo.png");
    header.Reset();
    EXPECT_TRUE(header.m_Text[0].GetString().IsEmpty());
    EXPECT_TRUE(header.m_Sign.GetString().IsEmpty());
    EXPECT_EQ("logo.png", DocumentationStr(header.m_Logo.GetString()));

    // Pairs a field with the longest text it accepts. The first and last of the twelve text lines
    // stand for the whole array.
    struct Case {
        const DDataField* field;
        int longest;
    } cases[] = {{&header.m_Text[0], 16},
                 {&header.m_Text[11], 16},
                 {&header.m_Project, 30},
                 {&header.m_System, 13},
                 {&header.m_DrawNo, 19}};
    // Tries the exact edge of each limit: for m_DrawNo a text of 19 letters must be valid and one
    // of 20 must not. The temporary string lives until the call returns, so its c_str() stays
    // valid that long.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.field->IsValidText(std::string(size_t(c.longest), 'x').c_str())) << c.field->GetKeyword();
        EXPECT_FALSE(c.field->IsValidText(std::string(size_t(c.longest + 1), 'x').c_str())) << c.field->GetKeyword();
    }
}

TEST(PrinterSetupTest, ResetRestoresTheDefaults)
{
    DZPPrinterSetup setup;
    // Each field is moved off its default first, so that the values checked after Reset can only
    // have come from the reset.
    setup.m_HeaderSize.SetValue(DZPPrinterSetup::SizeSmall);
    setup.m_HeaderLocation.SetValue(DZPPrinterSetup::LocationNone);
    setup.m_BoldPromptGraphics.SetValue(0);
    setup.Reset();
    EXPECT_EQ(DZPPrinterSetup::SizeLarge, setup.m_HeaderSize.GetValue());
    EXPECT_EQ(DZPPrinterSetup::LocationBottom, setup.m_HeaderLocation.GetValue());
    EXPECT_EQ(1, setup.m_BoldPromptGraphics.GetValue());
    // A setup holding just its defaults must also pass its own check, else a new project would
    // fail verification from the start.
    EXPECT_TRUE(setup.Verify(nullptr));
}

// The same pair of projects is compared in both modes. A plain Compare counts the header; with the
// difference report switched on the header is passed over, but the page setup still counts.
TEST(DocHeaderTest, ProjectsDifferingInTheirHeaderOnlyCompareEqualInADifferenceReport)
{
    // Declared before the projects so that it is destroyed after them.
    TestProjectEnvironment env;
    auto a = env.NewProject();
    auto b = env.NewProject();
    a->CreateContents(0);
    b->CreateContents(0);
    b->GetDocHeader()->m_Text[3].SetText("other");
    b->GetDocHeader()->m_Project.SetText("Dryer");
    EXPECT_FALSE(a->Compare(*b)) << "a plain comparison sees the header";

    StartVerifyList();
    SetVerifyDiffReport(1);
    EXPECT_TRUE(a->Compare(*b));
    // Equal must also mean silent: the skipped header may not leave a point in the list.
    EXPECT_EQ(0, GetVerifyPointCount(GetVerifyList()));
    // The switch is global, not part of a project. It has to go back to 0 or later comparisons
    // would also ignore the header.
    SetVerifyDiffReport(0);
    EndVerifyList();

    b->GetPrinterSetup()->m_HeaderSize.SetValue(DZPPrinterSetup::SizeSmall);
    SetVerifyDiffReport(1);
    EXPECT_FALSE(a->Compare(*b)) << "the page setup is compared";
    SetVerifyDiffReport(0);

    // Assign takes over the header too, although the difference report ignores it: both the text
    // "other" and the small header size arrive in the copy.
    DProject copy;
    copy.CreateContents(0);
    copy.Assign(*b);
    EXPECT_EQ("other", DocumentationStr(copy.GetDocHeader()->m_Text[3].GetString()));
    EXPECT_EQ(DZPPrinterSetup::SizeSmall, copy.GetPrinterSetup()->m_HeaderSize.GetValue());
}

// ----- the print-out

// A formatter that keeps what it draws with the page it lands on.
struct PagePrinter : CPrintFormatter {
    // The page count ends up in the geometry, where a header text such as "Page:1/3" finds its
    // total. It defaults to 1 for tests that do not look at the total.
    explicit PagePrinter(int pageCount = 1) : CPrintFormatter(Geometry(pageCount), 0, 240, 64) {}
    // Static because it supplies an argument for the base class constructor, at a point where this
    // object's own members do not exist yet.
    static CPrintGeometry Geometry(int pageCount)
    {
        CPrintGeometry g;
        g.pageCount = pageCount;
        return g;
    }
    // Notes the formatter's page number at the moment of drawing. The list is not emptied by
    // Restart or NewPage here, so it gathers the texts of a whole print job in drawing order.
    void DrawTextAt(Font, int x, int y, const char* text) override { texts.push_back({GetPageNo(), x, y, text}); }
    // Lines carry no page number. A test that draws a second page has to clear the list first, or
    // the lines of both pages mix.
    void DrawLine(int x1, int y1, int x2, int y2) override { lines.push_back({x1, y1, x2, y2}); }
    // The page a text was drawn on; 0 when it was not drawn.
    int PageOf(const std::string& text) const
    {
        // Matches the whole text, not a part of it, and gives the page of the first match if the
        // text was drawn several times.
        for (const Text& t : texts)
            if (t.text == text)
                return t.page;
        return 0;
    }
    struct Text {
        int page, x, y;
        std::string text;
    };
    struct Line {
        int x1, y1, x2, y2;
    };
    std::vector<Text> texts;
    std::vector<Line> lines;
};

// The two passes of a print job: count the pages, then draw each one.
int PrintAll(DProject& project, PagePrinter& f, const DocPrintOptions& options)
{
    // With counting on, the project is laid out from the first page, and the page number the
    // formatter stops at is the page count. This pass also fills the root page with the start
    // pages of the sections.
    f.SetCountingPages(1);
    f.Restart();
    EXPECT_TRUE(project.PrintContents(&f, &f.GetRootPage(), &options));
    // Has to be read before the loop, whose first Restart sets the formatter back.
    const int pages = f.GetPageNo();
    f.SetCountingPages(0);
    // Each page comes from a full run through the project with one page requested, so a job of 3
    // pages calls PrintContents 4 times, counting pass included. The same root page serves all
    // runs.
    for (int page = 1; page <= pages; ++page) {
        f.Restart();
        f.SetRequestedPage(page);
        project.PrintContents(&f, &f.GetRootPage(), &options);
    }
    return pages;
}

// The path has a folder, a blank, small letters and an extension, so one name tests the whole
// derivation of the cover title: "/plans/dryer line.zpa" becomes "DRYER LINE".
struct DocumentPath : ShellServices {
    CString GetActiveDocumentPath() override { return "/plans/dryer line.zpa"; }
};

// Gives each test a fresh project, a known document path and cleared print options, so a test
// switches on just the parts it wants to see. Members are destroyed in reverse order: the project
// goes before the environment that made it, and the shell object goes last.
class PrintOutTest : public ::testing::Test {
protected:
    PrintOutTest()
    {
        previous_ = SetShellServices(&shell_);
        project_ = env_.NewProject();
        project_->CreateContents(0);
        options_.Clear();
    }
    // Runs before the members are destroyed, so the global pointer no longer refers to shell_ when
    // shell_ ceases to exist.
    ~PrintOutTest() override { SetShellServices(previous_); }

    // Adds table 5 with the single text 1, enough for the message library to count as filled.
    // Table and text are handed to their lists and not deleted here.
    void AddMessageTable()
    {
        auto* table = new DTextLibraryTable;
        table->m_No.SetValue(5);
        table->m_Descr.SetText("Alarms");
        auto* text = new DTextLibraryText;
        text->SetIndex(1);
        text->m_Text.SetText("Overheat", 1);
        table->Add(text);
        project_->GetTextLibrary()->AddTail(table);
    }

    DocumentPath shell_;
    ShellServices* previous_ = nullptr;
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    DocPrintOptions options_;
};

TEST_F(PrintOutTest, TheCoverAloneIsOnePage)
{
    options_.PrintFlyLeaf = 1;
    PagePrinter f;
    EXPECT_EQ(1, PrintAll(*project_, f, options_));
    // PrintAll has gone through the project twice by now, once to count and once to draw. A count
    // of 1 shows that the second run did not add another child for the cover.
    EXPECT_EQ(1, f.GetRootPage().GetChildCount());
    EXPECT_EQ(1, f.PageOf("DRYER LINE")) << "the file name without folder and extension, in capitals";
}

TEST_F(PrintOutTest, SectionsComeInOrderAndTheContentsGiveTheirFirstPages)
{
    AddMessageTable();
    options_.PrintFlyLeaf = 1;
    options_.PrintContents = 1;
    options_.PrintAll = 1;
    options_.PrintTextLibrary = 1;
    options_.PrintSetup = 1;
    PagePrinter f;
    // The contents page comes before the sections it names, so the page numbers on it can only
    // stem from an earlier run: the counting pass finds them and the drawing pass prints them.
    const int pages = PrintAll(*project_, f, options_);

    // Cover, contents and one child per section, in the order of the lines.
    // (The test terminal takes no setup: the setup is not printed.)
    const char* titles[] = {"Blocks", "Message library"};
    CPageData& root = f.GetRootPage();
    ASSERT_EQ(4, root.GetChildCount());
    // Child 0 is the cover and child 1 the contents, so the sections begin at child 2.
    int previousStart = root.GetChild(1)->GetStartPage();
    for (int i = 0; i < 2; ++i) {
        const int start = root.GetChild(2 + i)->GetStartPage();
        EXPECT_GT(start, previousStart) << titles[i] << " starts a page after the section before it";
        EXPECT_LE(start, pages);
        // A contents line is the title between two tabs, then the page. If the blocks start on
        // page 3, the line is "\tBlocks\t3". It is looked for on page 2, as the cover takes page
        // 1.
        const std::string line = std::string("\t") + titles[i] + "\t" + std::to_string(start);
        EXPECT_EQ(2, f.PageOf(line)) << line;
        previousStart = start;
    }
    // The pages the lines name hold the sections.
    EXPECT_EQ(root.GetChild(2)->GetStartPage(), f.PageOf("Textblock 0: Main"));
    // The heading is searched as a whole text, so the contents line, which has tabs and a number
    // around the same words, does not match.
    EXPECT_EQ(root.GetChild(3)->GetStartPage(), f.PageOf("Message library"));
}

TEST_F(PrintOutTest, AnEmptyPartGivesNeitherSectionNorContentsLine)
{
    // The library is asked for but AddMessageTable is not called, so the one child left is the
    // contents page.
    options_.PrintContents = 1;
    options_.PrintTextLibrary = 1;
    PagePrinter f;
    PrintAll(*project_, f, options_);
    EXPECT_EQ(1, f.GetRootPage().GetChildCount());
    // Searches inside each text, because a contents line would hold the title between tabs and an
    // exact comparison would miss it.
    for (const auto& t : f.texts)
        EXPECT_EQ(std::string::npos, t.text.find("Message library")) << t.text;
}

TEST_F(PrintOutTest, TheProjectTestLeavesTheUsersListAndSwitchAlone)
{
    CTestPointArray mine;
    // One known point makes a change visible: an emptied list would count 0, and a list that took
    // the print-out's findings could count more than 1.
    AddTestPoint(&mine, "found before", nullptr);
    CTestPointArray* before = SetTestList(&mine);
    options_.PrintTestList = 1;
    // Both states of the switch are tried, since code that simply turned it off after the check
    // would pass with 0 and fail with 1.
    for (int verifying : {0, 1}) {
        SetVerifying(verifying, 1);
        PagePrinter f;
        PrintAll(*project_, f, options_);
        EXPECT_EQ(&mine, GetTestList());
        EXPECT_EQ(verifying, IsVerifying());
        EXPECT_EQ(1, GetTestPointCount(&mine));
    }
    SetVerifying(0, 1);
    // The list mine is a local variable, so the global pointer must leave it before the function
    // ends.
    SetTestList(before);
}

// ----- the drawing header

// The x positions of the vertical lines, in units from the box's left
// edge, with the line they start on.
std::vector<std::pair<int, int>> VerticalLines(const PagePrinter& f, int left, int top, int unit, int line)
{
    // Turns device positions into cells by whole-number division. A line at left + 65 * unit whose
    // upper end is at top + 4 * line gives {65, 4}. The smaller y is taken, so the drawing
    // direction does not matter, and sorting removes the drawing order.
    std::vector<std::pair<int, int>> out;
    for (const auto& l : f.lines)
        if (l.x1 == l.x2)
            out.push_back({(l.x1 - left) / unit, (std::min(l.y1, l.y2) - top) / line});
    std::sort(out.begin(), out.end());
    return out;
}

TEST(DocHeaderDrawingTest, TheFirstPageHasTheLargeBoxAndOthersTheSmallOne)
{
    TestProjectEnvironment env;
    auto project = env.NewProject();
    project->CreateContents(0);
    DDocHeader header;
    header.m_Sign.SetText("EK");

    // A total of 3 pages is given from outside; just pages 1 and 2 are drawn.
    PagePrinter f(3);
    f.SetCountingPages(0);
    const int u = f.GetTextWidth("0");
    const int L = f.GetLineHeight();
    const int left = f.GetBodyRect().left;
    header.DrawHeader(&f);
    const int largeTop = f.GetDrawRect().bottom - 8 * L;
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {21, 0}, {36, 0}, {65, 4}, {76, 0}}),
              VerticalLines(f, left, largeTop, u, L));
    EXPECT_EQ(1, f.PageOf("Page:1/3")) << "no blanks in the page text";
    EXPECT_EQ(1, f.PageOf("EK"));

    // Lines have no page, so those of the large box must go before the small one is drawn. The
    // texts can stay, as each knows its page.
    f.lines.clear();
    f.Advance(L);
    f.NewPage();
    header.DrawHeader(&f);
    // The small box is 2 lines high. Its first divider stands at 24 instead of 21, and all five
    // lines begin at the top.
    const int smallTop = f.GetDrawRect().bottom - 2 * L;
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {24, 0}, {36, 0}, {65, 0}, {76, 0}}),
              VerticalLines(f, left, smallTop, u, L));
    EXPECT_EQ(2, f.PageOf("Page:2/3"));
}

// A path too long for its cell loses its beginning, never its file name,
// and the text ends before the line that closes its cell. However long the
// path, drawing the header measures about what its cells hold (cutting one
// character at a time measured the path's length times itself), and a
// letter the code page lacks (held as several bytes) is never cut in two.
TEST(DocHeaderDrawingTest, ALongProjectPathLosesItsBeginningNotItsFileName)
{
    // Adds up how many characters are measured and keeps the longest single request. Both counters
    // are mutable because GetTextExtent is const.
    struct MeasuredPrinter : PagePrinter {
        using PagePrinter::PagePrinter;
        int GetTextExtent(Font font, const char* text, int length) const override
        {
            // The sum covers the whole header and is held against four times the path's length,
            // with 1000 as the least length: 4000 for the 62-byte path, 15440 for one of 3860
            // bytes.
            measured += length;
            longest = std::max(longest, length);
            return PagePrinter::GetTextExtent(font, text, length);
        }
        mutable long long measured = 0;
        mutable int longest = 0;
    };
    struct Path : ShellServices {
        CString path;
        CString GetActiveDocumentPath() override { return path; }
    } shell;
    ShellServices* previous = SetShellServices(&shell);
    TestProjectEnvironment env;
    auto project = env.NewProject();
    project->CreateContents(0);
    DDocHeader header;
    // Adds whole folder names until the path has at least 3841 bytes, then the file name. With
    // "plant hall/" that takes 350 folders: 1 + 350 * 11 + 9 = 3860 bytes.
    auto repeated = [](const char* folder) {
        std::string path = "/";
        while (path.size() < 3841)
            path += folder;
        return path + "dryer.zpa";
    };
    for (const std::string& utf8 : {std::string("/home/engineer/projects/2026/plant/north hall/line 4/dryer.zpa"),
                                    repeated("plant hall/"), repeated("图纸/")}) {
        // The shell hands out file names in the program's own encoding, so the UTF-8 text is
        // converted first and the original kept for comparing.
        shell.path = FileNameFromUtf8(utf8);
        for (bool firstPage : {true, false}) {
            MeasuredPrinter f(2);
            f.SetCountingPages(0);
            if (!firstPage) {
                f.Advance(f.GetLineHeight());
                f.NewPage();
            }
            header.DrawHeader(&f);
            // Calling rfind with position 0 tests for a beginning: it looks at the start of the
            // text and nowhere else.
            auto drawn = std::find_if(f.texts.begin(), f.texts.end(),
                                      [](const PagePrinter::Text& t) { return t.text.rfind("Project: ", 0) == 0; });
            ASSERT_NE(drawn, f.texts.end());
            // The dots must follow the label directly, which shows that the cut was made at the
            // front of the path.
            EXPECT_EQ(0u, drawn->text.find("Project: ...")) << drawn->text;
            const std::string shown = AnsiToUtf8(drawn->text.substr(std::string("Project: ...").size()));
            ASSERT_GE(shown.size(), std::string("/dryer.zpa").size()) << drawn->text;
            // What is shown must be the tail of the original, byte for byte. Half a letter at the
            // cut would not convert back to the same bytes.
            EXPECT_EQ(utf8.substr(utf8.size() - shown.size()), shown) << "whole letters of the path's end";
            // The text ends before the line that closes its cell.
            int cellEnd = f.GetDrawRect().right;
            // Starts from the page edge and moves left to the nearest vertical line that lies
            // right of the text and crosses its height. Dividers of other rows fail the height
            // test.
            for (const auto& l : f.lines)
                if (l.x1 == l.x2 && l.x1 > drawn->x && std::min(l.y1, l.y2) <= drawn->y &&
                    std::max(l.y1, l.y2) >= drawn->y)
                    cellEnd = std::min(cellEnd, l.x1);
            EXPECT_LE(drawn->x + f.GetTextWidth(drawn->text.c_str()), cellEnd) << drawn->text;
            // The work grows with the path at most, and nothing much longer
            // than the page's width holds is measured (a device takes long
            // over a long text).
            EXPECT_LT(f.measured, 4 * std::max(shell.path.GetLength(), 1000)) << utf8.size();
            // With a page 1000 wide and an average letter of 10 the limit would be 2 * 100 + 16 =
            // 216 characters in one request, however long the path is.
            EXPECT_LE(f.longest, 2 * (f.GetDrawRect().right / f.GetAverageCharWidth()) + 16) << utf8.size();
        }
    }
    SetShellServices(previous);
}

} // namespace
