#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "platform/base/Dib.h"
#include "tests/support/RecordingPrintDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Body line height 10, characters 10 wide; the drawing area 1000 x 300 gives
// a first-page body from y 0 to 200 (ten lines kept for the header) and
// following bodies to 260.
CPrintGeometry geometry(int requestedPage = 1)
{
    CPrintGeometry g;
    g.drawRect = {0, 0, 1000, 300};
    g.bodyLineHeight = 10;
    g.boldLineHeight = 10;
    g.headingLineHeight = 15;
    g.titleLineHeight = 30;
    g.averageCharWidth = 10;
    g.requestedPage = requestedPage;
    return g;
}

// The device and print information of a job, made before the formatter.
struct Job {
    Job(int requestedPage, int bitBlt, CRect drawRect) : device(bitBlt)
    {
        info.m_nCurPage = UINT(requestedPage);
        info.m_rectDraw = drawRect;
    }
    RecordingPrintDevice device;
    CPrintInfo info;
};

// A formatter on the recording device (the same metrics as geometry()),
// keeping the lines of text it lays out with their page and position.
struct PrintFormatterRecorder : Job, CPrintFormatter {
    explicit PrintFormatterRecorder(int requestedPage = 1, int counting = 0, int bitBlt = 1,
                                    CRect drawRect = {0, 0, 1000, 300}, int displayWidth = 100)
        : Job(requestedPage, bitBlt, drawRect), CPrintFormatter(&device, &info, 0, displayWidth, 100)
    {
        SetCountingPages(counting);
    }
    void DrawTextAt(Font font, int x, int y, const char* text) override
    {
        drawn.push_back(std::to_string(GetPageNo()) + "@" + std::to_string(x) + "," + std::to_string(y) + ":" + text);
        CPrintFormatter::DrawTextAt(font, x, y, text);
    }
    std::vector<std::string> drawn;
};

} // namespace

TEST(PrintFormatterTest, GeometryAndPageControl)
{
    PrintFormatterRecorder f;
    EXPECT_EQ(f.GetCursorRect(), (CPrintRect{40, 0, 1000, 200})); // 4 characters of left margin
    EXPECT_TRUE(f.IsAtPageTop());
    f.NewPage(); // already at the top: nothing
    EXPECT_EQ(f.GetPageNo(), 1);
    f.Advance(10);
    EXPECT_FALSE(f.IsAtPageTop());
    f.NewPage();
    EXPECT_EQ(f.GetPageNo(), 2);
    EXPECT_EQ(f.GetCursorRect(), (CPrintRect{40, 0, 1000, 260}));
    EXPECT_TRUE(f.IsAtPageTop());
    EXPECT_FALSE(f.KeepPrinting()); // past the requested page 1
    f.SetCountingPages(1);
    EXPECT_TRUE(f.KeepPrinting());
    f.Restart();
    EXPECT_EQ(f.GetPageNo(), 1);
}

TEST(PrintFormatterTest, FieldsSeparatorsAndWrapping)
{
    PrintFormatterRecorder f;
    CColumnSpec columns;
    const int widths[] = {5, 10, 30};
    columns.Set(widths, 3);
    EXPECT_EQ(f.SetColumnsInChars(&columns), nullptr);
    EXPECT_EQ(*columns.GetAt(0), 90); // cumulative stops from the body's left edge
    EXPECT_EQ(*columns.GetAt(2), 490);
    EXPECT_EQ(columns.GetAt(3), nullptr);

    EXPECT_TRUE(f.PrintSeparator(1)); // at the top of a page: dropped
    EXPECT_TRUE(f.drawn.empty());
    EXPECT_EQ(f.GetCursorRect().top, 0);

    EXPECT_TRUE(f.PrintField("Label", "")); // empty value: nothing, no space
    EXPECT_EQ(f.GetCursorRect().top, 0);
    EXPECT_TRUE(f.PrintBoldField("Only", ""));
    EXPECT_EQ(f.drawn.back(), "1@40,0:Only\t");

    // The value column runs from stop 190 to 490: thirty characters with the
    // colon; a long value wraps at its last blank that fits.
    f.PrintField("Name", "alpha beta gamma delta epsilon zeta eta theta iota");
    ASSERT_GE(f.drawn.size(), 3u);
    EXPECT_EQ(f.drawn[1], "1@40,10:\tName\t:alpha beta gamma delta");
    EXPECT_EQ(f.drawn[2], "1@40,20:\t\tepsilon zeta eta theta iota");

    EXPECT_TRUE(f.PrintSeparator(1));
    EXPECT_EQ(f.device.drawn.back(), "line 40,35-1000,35 w1");
    EXPECT_EQ(f.GetCursorRect().top, 40);
    EXPECT_TRUE(f.PrintDoubleSeparator());
    EXPECT_EQ(f.device.drawn.back(), "line 40,45-1000,45 w3");
}

TEST(PrintFormatterTest, SplitCutsWordsWithoutBlanksAndKeepsColumns)
{
    PrintFormatterRecorder f;
    CColumnSpec columns;
    const int stops[] = {100, 200};
    columns.Set(stops, 2);
    f.SetColumns(&columns);
    // Mode 2: a cell without blanks is cut at the character.
    std::vector<CString> lines = f.SplitByColumns(40, "abcdefghijkl\tx", 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "abcdef\tx");
    EXPECT_EQ(lines[1], "ghijkl\t");
    // Other modes cut what does not fit.
    lines = f.SplitByColumns(40, "abcdefghijkl\tx", 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "abcdef\tx");
    // Without stops the whole text is one cell up to the right margin.
    f.SetColumns(nullptr);
    lines = f.SplitByColumns(40, std::string(200, 'y').c_str(), 2);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].GetLength(), 96);
}

// A long value wraps into many lines; each line measures about what it
// holds (a cut one character at a time from the remainder's end measured
// the whole remainder again and again at every line).
TEST(PrintFormatterTest, ALongValueWrapsInWorkThatGrowsOnlyWithIt)
{
    struct Measured : PrintFormatterRecorder {
        int GetTextExtent(Font font, const char* text, int length) const override
        {
            measured += length;
            return PrintFormatterRecorder::GetTextExtent(font, text, length);
        }
        mutable long long measured = 0;
    };
    Measured f;
    CColumnSpec columns;
    const int widths[] = {5, 10, 30};
    columns.Set(widths, 3);
    f.SetColumnsInChars(&columns);
    std::string value;
    while (value.size() < 4000)
        value += "pressure ";
    f.SetCountingPages(1);
    f.PrintField("Notes", value.c_str());
    EXPECT_LT(f.measured, 20 * long(value.size()));
    // The lines are those of the cut from the end: whole words, each line
    // as full as the column allows.
    const std::vector<CString> lines = f.SplitByColumns(40, ("\tNotes\t:" + value).c_str(), 2);
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(lines[0], "\tNotes\t:pressure pressure pressure");
    EXPECT_EQ(lines[1], "\t\tpressure pressure pressure");
}

TEST(PrintFormatterTest, BlocksMoveToTheNextPageWhole)
{
    PrintFormatterRecorder f(2);
    for (int i = 0; i < 19; ++i)
        f.PrintLine("x");
    EXPECT_EQ(f.GetPageNo(), 1);
    EXPECT_TRUE(f.drawn.empty()); // page 1 is not the requested one
    CColumnSpec columns;
    const int stops[] = {100};
    columns.Set(stops, 1);
    f.SetColumns(&columns);
    EXPECT_TRUE(f.PrintLine("long long long long", 2)); // four lines do not fit: new page
    EXPECT_EQ(f.GetPageNo(), 2);
    ASSERT_EQ(f.drawn.size(), 4u);
    EXPECT_EQ(f.drawn[0], "2@40,0:long");
}

TEST(PrintFormatterTest, BitmapsTakeTheirScaledHeightAndBreakThePage)
{
    // Scale: ((1000 - 40 - 2) - 10) / 100 = 9, x 0.8 on a page wider than
    // high, x 0.5: 3.6; 40 pixels need 144 + a line + 20 = 174.
    PrintFormatterRecorder r;
    ASSERT_DOUBLE_EQ(r.GetBitmapScale(), 3.6);
    Dib bitmap = Dib::Create(30, 40, 8);
    EXPECT_TRUE(r.PrintBitmap(0, 0, 0, 30, 40, bitmap));
    EXPECT_EQ(r.GetCursorRect().top, 174);
    // It does not fit again: page 2, past the requested page.
    EXPECT_FALSE(r.PrintBitmap(0, 0, 0, 30, 40, bitmap));
    EXPECT_EQ(r.GetPageNo(), 2);
    // Centred on the body below a line and 20 units: 108 x 144 at x 40 +
    // (960 - 108) / 2. Only the bitmap on the requested page is drawn.
    EXPECT_EQ(r.device.drawn, (std::vector<std::string>{"white 464,28 110x146", "dib 466,30-574,174 from 0,0-29,39"}));

    CPrintGeometry g = geometry();
    g.canDrawBitmaps = 0;
    CPrintFormatter plain(g, 0, 100, 100);
    EXPECT_TRUE(plain.PrintBitmap(0, 0, 0, 30, 40, bitmap));
    EXPECT_EQ(plain.GetCursorRect().top, 0);
}

TEST(PageDataTest, RecordsAndSkipsByRecordedPages)
{
    CPageData root;
    EXPECT_EQ(root.GetChild(1), nullptr); // beyond the count: nothing added
    CPageData* child = root.GetChild(0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(root.GetChildCount(), 1);

    // Counting pass: the child starts on page 1 and ends on page 2.
    PrintFormatterRecorder counting(1, 1);
    EXPECT_TRUE(child->NeedsOutput(&counting));
    EXPECT_TRUE(child->MarkStart(&counting));
    EXPECT_FALSE(child->MarkStart(&counting));
    counting.Advance(50);
    counting.NewPage();
    counting.Advance(30);
    EXPECT_TRUE(child->MarkEnd(&counting));

    // A pass for page 3 skips the child and jumps to its recorded end.
    PrintFormatterRecorder page3(3);
    EXPECT_FALSE(child->NeedsOutput(&page3));
    EXPECT_EQ(page3.GetPageNo(), 2);
    EXPECT_EQ(page3.GetCursorRect().top, 30);
    // A pass for page 2 lays it out from its recorded start.
    PrintFormatterRecorder page2(2);
    page2.Advance(10);
    EXPECT_TRUE(child->NeedsOutput(&page2));
    EXPECT_EQ(page2.GetPageNo(), 1);

    CPageData copy(root);
    EXPECT_EQ(copy.GetChild(0)->GetEndPage(), 2);
    const CPageData& self = copy;
    copy = self;
    EXPECT_EQ(copy.GetChildCount(), 1);
}

TEST(PrintFormatterTest, TheDeviceGivesTheFontsAndTheLineHeights)
{
    PrintFormatterRecorder f;
    // Arial at 10, 30, 10 and 15 points on a 72 dpi device, body regular.
    EXPECT_EQ(f.device.fonts,
              (std::vector<std::string>{"Arial 10 400", "Arial 30 700", "Arial 10 700", "Arial 15 700"}));
    EXPECT_EQ(f.GetLineHeight(), 10);
    EXPECT_EQ(f.GetLineHeight(CPrintFormatter::FONT_TITLE), 30);
    EXPECT_EQ(f.GetDrawRect(), (CPrintRect{0, 0, 1000, 300}));
    EXPECT_TRUE(f.CanDrawBitmaps());
    EXPECT_TRUE(f.CanDrawLines());
    {
        PrintFormatterRecorder gone;
    }
    RecordingPrintDevice device;
    CPrintInfo info;
    {
        CPrintFormatter scoped(&device, &info, 0, 1, 1);
    }
    EXPECT_EQ(device.deleted, (std::vector<int>{0, 1, 2, 3})) << "the formatter deletes its fonts";
    EXPECT_EQ(CPrintFormatter::FormatNumber(-250), "-250");
}

TEST(PrintFormatterTest, FitsIsStrict)
{
    // The first-page body ends at 200.
    struct Case {
        int top, height;
        bool fits;
    } cases[] = {{0, 199, true}, {0, 200, false}, {150, 49, true}, {150, 50, false}, {190, 0, true}};
    for (const Case& c : cases) {
        PrintFormatterRecorder f;
        f.Advance(c.top);
        EXPECT_EQ(f.Fits(c.height), c.fits) << c.top << "+" << c.height;
    }
}

TEST(PrintFormatterTest, ACellBreaksAtABlankOnlyAfterItsSecondCharacter)
{
    // A cell five characters wide.
    PrintFormatterRecorder f;
    CColumnSpec columns;
    const int stops[] = {90};
    columns.Set(stops, 1);
    f.SetColumns(&columns);
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab cdef", {"ab", "cdef"}},     // the blank at 2 takes the cut
        {"a bcdef", {"a bcd", "ef"}},    // the blank at 1 is too early: cut at the character
        {"abcdefg", {"abcde", "fg"}},    // no blank
        {"abcd efgh", {"abcd", "efgh"}}, // the cut falls on the blank: the next line skips it
        {"abcde", {"abcde"}},            // fits
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const CString& line : f.SplitByColumns(40, c.text, 2))
            got.emplace_back(line.c_str());
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST(PrintFormatterTest, TheBitmapScaleFollowsThePageAndTheDisplay)
{
    // The body is 1000 - 40 wide: (958 - 10) / display width, whole, then
    // x 0.8 on a page wider than high, then x 0.5; 0 becomes 1.
    struct Case {
        CRect page;
        int displayWidth;
        double scale;
    } cases[] = {
        {{0, 0, 1000, 1400}, 100, 4.5}, // portrait
        {{0, 0, 1000, 300}, 100, 3.6},  // landscape
        {{0, 0, 1000, 1400}, 2000, 1},  // a display wider than the page
        {{0, 0, 1000, 1400}, 474, 1},   // a whole 2 halves to 1
        {{0, 0, 1000, 1400}, 475, 1},   // 1 halves to 0.5 ... and stays 0.5
    };
    cases[4].scale = 0.5;
    for (const Case& c : cases) {
        PrintFormatterRecorder f(1, 0, 1, c.page, c.displayWidth);
        EXPECT_DOUBLE_EQ(f.GetBitmapScale(), c.scale) << c.page.bottom << " " << c.displayWidth;
    }
}

TEST(PageDataTest, ANodeOnTheRequestedPageIsLaidOutFromItsStartNeverBackward)
{
    // Counted: the node starts on page 2 at 100 and ends on page 3.
    CPageData node;
    {
        PrintFormatterRecorder counting(1, 1);
        counting.Advance(10);
        counting.NewPage();
        counting.Advance(100);
        node.MarkStart(&counting);
        counting.NewPage();
        counting.Advance(30);
        node.MarkEnd(&counting);
    }
    struct Case {
        int page, top;
        bool output;
        int afterPage, afterTop;
    } cases[] = {
        {2, 0, true, 2, 100},   // above the start: forward to it
        {1, 50, true, 2, 100},  // an earlier page: forward to it
        {2, 150, true, 2, 150}, // below the start: stays
    };
    for (const Case& c : cases) {
        PrintFormatterRecorder f(2);
        f.GetPageState().page = c.page;
        f.Advance(c.top);
        EXPECT_EQ(node.NeedsOutput(&f), c.output) << c.page << "@" << c.top;
        EXPECT_EQ(f.GetPageNo(), c.afterPage) << c.page << "@" << c.top;
        EXPECT_EQ(f.GetCursorRect().top, c.afterTop) << c.page << "@" << c.top;
    }
}

TEST(PrintFormatterTest, WithoutPensTheCountingAndPrintingWalksRecordTheSamePages)
{
    // A walk of lines, separators and fields long enough for four pages;
    // the position after each output is kept.
    auto walk = [](PrintFormatterRecorder& f) {
        std::vector<std::pair<int, int>> positions;
        CColumnSpec columns;
        int widths[] = {9, 26, 13};
        columns.Set(widths, 3);
        f.Restart();
        f.SetColumnsInChars(&columns);
        for (int i = 0; i < 30; ++i) {
            f.PrintHeading("Heading");
            f.PrintSeparator(1);
            f.PrintField("Name", "a value long enough to wrap onto a second line of its column");
            f.PrintDoubleSeparator();
            f.PrintBold("bold");
            positions.push_back({f.GetPageNo(), f.GetCursorRect().top});
        }
        f.SetColumns(nullptr);
        return positions;
    };
    PrintFormatterRecorder counting(1, 1, 0);
    const auto counted = walk(counting);
    ASSERT_GE(counted.back().first, 4);
    for (int page = 1; page <= counted.back().first; ++page) {
        PrintFormatterRecorder printing(page, 0, 0);
        EXPECT_EQ(walk(printing), counted) << "page " << page;
        EXPECT_FALSE(printing.CanDrawLines());
        for (const std::string& d : printing.device.drawn)
            EXPECT_EQ(d.rfind("line", 0), std::string::npos) << d;
    }
    // The separators are characters: 960 / 10 of them on the text row.
    PrintFormatterRecorder f(1, 0, 0);
    f.PrintLine("x");
    f.PrintSeparator(1);
    f.PrintDoubleSeparator();
    EXPECT_TRUE(f.device.Has("text 40,10:" + std::string(96, '-')));
    EXPECT_TRUE(f.device.Has("text 40,20:" + std::string(96, '=')));
}

TEST(PrintFormatterTest, LinesWithoutPensAreMadeOfCharacters)
{
    PrintFormatterRecorder f(1, 0, 0);
    f.DrawLine(100, 0, 100, 35);
    EXPECT_EQ(f.device.drawn, (std::vector<std::string>{"text 100,0:+", "text 100,10:!", "text 100,20:!",
                                                        "text 100,30:!", "text 100,35:+"}));
    f.device.drawn.clear();
    f.DrawLine(0, 5, 25, 5);
    EXPECT_EQ(f.device.drawn, (std::vector<std::string>{"text 0,5:+", "text 10,5:-", "text 20,5:-", "text 25,5:+"}));
    PrintFormatterRecorder pens;
    pens.DrawLine(0, 5, 25, 5);
    EXPECT_EQ(pens.device.drawn, (std::vector<std::string>{"line 0,5-25,5 w1"}));
}

TEST(PrintFormatterTest, AFramedBitmapStandsAtTheFirstStopWithRulersEvery50Pixels)
{
    // Scale 3.6: a 100 x 60 bitmap is 360 x 216; ticks every 180 units.
    PrintFormatterRecorder f;
    CColumnSpec columns;
    const int stops[] = {90};
    columns.Set(stops, 1);
    f.SetColumns(&columns);
    Dib bitmap = Dib::Create(100, 60, 8);
    EXPECT_TRUE(f.PrintBitmap(1, 0, 0, 100, 60, bitmap));
    // x = left 40 + stop 90 - 4 characters; y = a line and 20 below the top.
    const int x = 90, y = 30;
    auto line = [](int x1, int y1, int x2, int y2) {
        return "line " + std::to_string(x1) + "," + std::to_string(y1) + "-" + std::to_string(x2) + "," +
               std::to_string(y2) + " w1";
    };
    const std::vector<std::string> expected = {
        line(x - 2, y - 2, x + 362, y - 2),
        line(x + 362, y - 2, x + 362, y + 218),
        line(x - 2, y + 218, x + 362, y + 218),
        line(x - 2, y - 2, x - 2, y + 218),
        line(x, y - 20, x, y),
        "text 85,0:0", // label centred on its tick, a line and 20 above the bitmap
        line(x + 180, y - 20, x + 180, y),
        "text 260,0:50",
        line(x - 20, y, x, y),
        "text 50,25:0", // left of the tick, 30 units off
        line(x - 20, y + 180, x, y + 180),
        "text 40,205:50",
        "dib 90,30-450,246 from 0,0-99,59",
    };
    ASSERT_GE(f.device.drawn.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(f.device.drawn.begin() + 1, f.device.drawn.end()), expected);
    // The space taken is the bitmap's height, a line and 20.
    EXPECT_EQ(f.GetCursorRect().top, 216 + 10 + 20);
}
