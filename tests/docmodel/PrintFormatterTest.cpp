#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "platform/base/Dib.h"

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

struct Recorder : CPrintFormatter {
    explicit Recorder(int requestedPage = 1, int counting = 0) : CPrintFormatter(geometry(requestedPage), 0, 100, 100)
    {
        SetCountingPages(counting);
    }
    void DrawTextAt(Font, int x, int y, const char* text) override
    {
        drawn.push_back(std::to_string(GetPageNo()) + "@" + std::to_string(x) + "," + std::to_string(y) + ":" + text);
    }
    void DrawRule(int, int y, int, int thickness) override
    {
        drawn.push_back("rule" + std::to_string(thickness) + "@" + std::to_string(y));
    }
    void DrawBitmap(int, int, int, int width, int height, const Dib&) override
    {
        drawn.push_back("bitmap" + std::to_string(width) + "x" + std::to_string(height) + "@" +
                        std::to_string(GetPageNo()) + "," + std::to_string(GetCursorRect().top));
    }
    std::vector<std::string> drawn;
};

} // namespace

TEST(PrintFormatterTest, GeometryAndPageControl)
{
    Recorder f;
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
    Recorder f;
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
    EXPECT_EQ(f.drawn.back(), "rule1@35");
    EXPECT_EQ(f.GetCursorRect().top, 40);
}

TEST(PrintFormatterTest, SplitCutsWordsWithoutBlanksAndKeepsColumns)
{
    Recorder f;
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

TEST(PrintFormatterTest, BlocksMoveToTheNextPageWhole)
{
    Recorder f(2);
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
    Recorder r;
    ASSERT_DOUBLE_EQ(r.GetBitmapScale(), 3.6);
    Dib bitmap;
    EXPECT_TRUE(r.PrintBitmap(0, 0, 0, 30, 40, bitmap));
    EXPECT_EQ(r.GetCursorRect().top, 174);
    // It does not fit again: page 2, past the requested page.
    EXPECT_FALSE(r.PrintBitmap(0, 0, 0, 30, 40, bitmap));
    EXPECT_EQ(r.GetPageNo(), 2);
    EXPECT_EQ(r.drawn, std::vector<std::string>{"bitmap30x40@1,0"});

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
    Recorder counting(1, 1);
    EXPECT_TRUE(child->NeedsOutput(&counting));
    EXPECT_TRUE(child->MarkStart(&counting));
    EXPECT_FALSE(child->MarkStart(&counting));
    counting.Advance(50);
    counting.NewPage();
    counting.Advance(30);
    EXPECT_TRUE(child->MarkEnd(&counting));

    // A pass for page 3 skips the child and jumps to its recorded end.
    Recorder page3(3);
    EXPECT_FALSE(child->NeedsOutput(&page3));
    EXPECT_EQ(page3.GetPageNo(), 2);
    EXPECT_EQ(page3.GetCursorRect().top, 30);
    // A pass for page 2 lays it out from its recorded start.
    Recorder page2(2);
    page2.Advance(10);
    EXPECT_TRUE(child->NeedsOutput(&page2));
    EXPECT_EQ(page2.GetPageNo(), 1);

    CPageData copy(root);
    EXPECT_EQ(copy.GetChild(0)->GetEndPage(), 2);
    copy = copy;
    EXPECT_EQ(copy.GetChildCount(), 1);
}
