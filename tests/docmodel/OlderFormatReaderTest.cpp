/*
 * Checks the line reader for sectioned key=value text and the keyword lookup. ReadEntry classifies
 * the next line, and section and depth last until another section line replaces them; ReadLine
 * takes a line without classifying it. Both answer false at the end of the input. The lookups
 * depend on their order, because a search begins at the last hit.
 */
#include "docmodel/KeywordTable.h"
#include "docmodel/TextLineStream.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextLineStreamTest, SplitsSectionsKeysAndOtherLines)
{
    // The depth is the number of opening brackets, and both kinds of line end occur.
    TextLineStream in("[TextBlock]\r\n  [[Bar graph]]\n\tIO = D100\nPositions=-12\n \t\nrow text\n");
    ASSERT_TRUE(in.ReadEntry());
    EXPECT_TRUE(in.IsSection());
    EXPECT_EQ(in.GetSection(), "TextBlock");
    EXPECT_EQ(in.GetDepth(), 1);

    ASSERT_TRUE(in.ReadEntry());
    EXPECT_TRUE(in.IsSection());
    EXPECT_EQ(in.GetSection(), "Bar graph");
    EXPECT_EQ(in.GetDepth(), 2);

    ASSERT_TRUE(in.ReadEntry());
    EXPECT_FALSE(in.IsSection());
    EXPECT_TRUE(in.HasKey());
    EXPECT_TRUE(in.IsKey("io"));
    // The blank after the equals sign belongs to the value.
    EXPECT_EQ(in.GetValue(), " D100");
    // The section stays the one read last.
    EXPECT_EQ(in.GetSection(), "Bar graph");
    EXPECT_EQ(in.GetDepth(), 2);

    ASSERT_TRUE(in.ReadEntry());
    // Despite the name, the number comes back whole, not reduced to 0 or 1.
    EXPECT_EQ(in.GetValueBool(), -12);

    // A line of blanks counts as an entry and is not skipped.
    ASSERT_TRUE(in.ReadEntry());
    EXPECT_TRUE(in.IsBlank());
    ASSERT_TRUE(in.ReadEntry());
    EXPECT_FALSE(in.IsBlank());
    EXPECT_FALSE(in.HasKey());
    EXPECT_EQ(in.GetValue(), "row text");
    EXPECT_FALSE(in.ReadEntry());
}

TEST(TextLineStreamTest, ReadsLinesOfAnyLengthWhole)
{
    // A line far longer than any fixed buffer stays one line.
    const std::string longValue(5000, 'x');
    TextLineStream in("Text=" + longValue + "\n  [Text]=kept raw\nNext=1");
    ASSERT_TRUE(in.ReadEntry());
    EXPECT_EQ(in.GetValue().GetLength(), 5000);

    // Brackets, equals sign and leading blanks all stay in the value.
    ASSERT_TRUE(in.ReadLine());
    EXPECT_FALSE(in.IsSection());
    EXPECT_FALSE(in.HasKey());
    EXPECT_EQ(in.GetValue(), "  [Text]=kept raw");

    ASSERT_TRUE(in.ReadEntry()); // the last line has no line end
    EXPECT_TRUE(in.IsKey("Next"));
    EXPECT_FALSE(in.ReadEntry());
    EXPECT_FALSE(in.ReadLine());
}

TEST(TextLineStreamTest, AMissingFileGivesAnEmptyStream)
{
    TextLineStream in;
    EXPECT_FALSE(in.Open("/nonexistent/older.prj"));
    EXPECT_FALSE(in.ReadEntry());
}

TEST(KeywordTableTest, SearchesFromTheLastHitWithoutRegardToCase)
{
    KeywordTable table{{"Handle", 0}, {"IO", 1}, {"Positions", 2}};
    EXPECT_EQ(table.Find("io"), 1);
    EXPECT_EQ(table.Find("HANDLE"), 0); // wraps around
    EXPECT_EQ(table.Find("Positions"), 2);
    EXPECT_EQ(table.Find("Gain"), -1);
    // A miss does not keep later searches from finding their word.
    EXPECT_EQ(table.Find("Handle"), 0);
}
