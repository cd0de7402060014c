/*
 * Tests the date-and-time text object, and the plain text object after it, against a terminal
 * whose settings come from a TextObjectProject. Each test builds the project first, sets the
 * object's fields directly, and then asks for the length, the encoder's verdict or the printed
 * lines. After changing the date object's parts the tests call UpdateSize before reading the
 * length, because that length is a stored value.
 */
#include "docmodel/ErrorRecord.h"
#include "encoders/TOTxDateTime.h"
#include "encoders/TOTxText.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "screenobjects/DTxDateTime.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextDateTimeTest, ANewObjectShowsTheTimeAndNeedsOnePart)
{
    TextObjectProject project;
    DTxDateTime o;
    EXPECT_EQ(o.m_Time.GetValue(), 1);
    EXPECT_EQ(o.m_Weekday.GetValue(), 0);
    EXPECT_EQ(o.m_Date.GetValue(), 0);
    EXPECT_EQ(o.Verify(nullptr), 1);

    o.m_Time.SetValue(0);
    o.UpdateSize();
    EXPECT_EQ(o.GetLength(), 0u);
    DDataField* field = nullptr;
    // With all three parts off there is no single field to blame, so the encoder gives the code
    // and leaves the field pointer null.
    EXPECT_EQ(GetCurrentTxDateTimeEncoder()->Verify(&o, field), kErrNoOptionSelected);
    EXPECT_EQ(field, nullptr);
    // The object's own Verify answers only 1 or 0; the reason has to be fetched from the error
    // record afterwards.
    EXPECT_EQ(o.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrNoOptionSelected);
}

TEST(TextDateTimeTest, TheLengthFollowsTheClockFormats)
{
    TextObjectTerminal::Options options;
    options.dateFormat = "YY-MM-DD";
    options.timeFormat = "HH:MM:SS";
    TextObjectProject project(options);
    DTxDateTime o;
    EXPECT_EQ(o.GetLength(), 8u); // the time only
    struct Case {
        int weekday, date, time;
        unsigned length;
    };
    // Parts that are shown are separated by one cell: 2 for the weekday, 1, 8 for the date, 1 and
    // 8 for the time make 20. Weekday and time alone make 2 + 1 + 8 = 11, and a single part has no
    // separator.
    for (const Case& c : {Case{1, 1, 1, 20}, Case{1, 0, 1, 11}, Case{1, 0, 0, 2}, Case{0, 1, 0, 8}, Case{0, 0, 0, 0}}) {
        o.m_Weekday.SetValue(c.weekday);
        o.m_Date.SetValue(c.date);
        o.m_Time.SetValue(c.time);
        o.UpdateSize();
        EXPECT_EQ(o.GetLength(), c.length) << c.weekday << c.date << c.time;
    }

    // A longer date format lengthens the objects once the block recomputes
    // them; a line read from the project file recomputes at once.
    DTextBlock block;
    block.SetBlockWidth(40);
    auto* shown = new DTxDateTime;
    shown->m_Date.SetValue(1);
    shown->m_Time.SetValue(0);
    shown->UpdateSize();
    block.AddTail(shown);
    project.SetDateFormat("YYYY-MM-DD");
    // Still the 8 cells stored under YY-MM-DD. The new format counts only after
    // RecalcObjectLengths, which gives 10 for YYYY-MM-DD.
    EXPECT_EQ(shown->GetLength(), 8u);
    block.RecalcObjectLengths();
    EXPECT_EQ(shown->GetLength(), 10u);
}

TEST(TextDateTimeTest, WithoutClockSettingsTheObjectTakesNoCells)
{
    TextObjectProject project;
    DTxDateTime o;
    o.m_Weekday.SetValue(1);
    o.UpdateSize();
    EXPECT_EQ(o.GetLength(), 0u);
    // The dots are markers: if GetRowCells wrote even one cell, the comparison below would show
    // it.
    char cells[4] = {'.', '.', '.', 0};
    o.GetRowCells(cells, 0, 0, 2);
    EXPECT_STREQ(cells, "...");
    EXPECT_EQ(o.GetEndCol(), 0u);
}

TEST(TextDateTimeTest, PrintOutListsThePartsShown)
{
    TextObjectProject project;
    DTxDateTime o;
    o.m_Time.SetValue(0);
    o.m_Date.SetValue(1);
    o.m_Man.SetValue(1);
    // An argument of 1 asks for the compact form, one row per object; the default printer gets the
    // detailed form with a line for each field.
    LinePrinter compact(1);
    ASSERT_TRUE(o.PrintContents(&compact, nullptr, nullptr));
    ASSERT_EQ(compact.lines.size(), 1u);
    EXPECT_NE(compact.lines[0].find("DATE AND TIME \t[  1,  1]\t\t\tDate MAN"), std::string::npos) << compact.lines[0];
    LinePrinter detailed;
    ASSERT_TRUE(o.PrintContents(&detailed, nullptr, nullptr));
    EXPECT_TRUE(detailed.Has("\tDay of the week \t:NO")) << ::testing::PrintToString(detailed.lines);
    EXPECT_TRUE(detailed.Has("\tDate \t:YES")) << ::testing::PrintToString(detailed.lines);
}

TEST(TextObjectKindTest, PositionsReachOverEveryCellOfTheDisplay)
{
    TextObjectProject project;
    DTxText o;
    EXPECT_EQ(o.GetLength(), 8u);
    DDataField* field = nullptr;
    // The two limits and the first value beyond each. The field's own valid mark must agree with
    // the code every time.
    const std::pair<int, int> cases[] = {{1, 0}, {320, 0}, {321, kErrValueTooLarge}, {0, kErrValueTooSmall}};
    for (auto [positions, code] : cases) {
        o.m_Positions.SetValue(positions);
        EXPECT_EQ(GetCurrentTxTextEncoder()->Verify(&o, field), code) << positions;
        EXPECT_EQ(o.m_Positions.IsValid(), code == 0 ? 1 : 0) << positions;
    }
    // Even without positions the object holds its first cell.
    EXPECT_EQ(o.GetLength(), 1u);

    // The loop left 0 positions behind, which is an error of its own, so a good value is restored
    // before the address is tested.
    o.m_Positions.SetValue(8);
    CString ignored;
    o.m_IO.AssignText(ignored, "M2");
    EXPECT_EQ(GetCurrentTxTextEncoder()->Verify(&o, field), kErrIONotWord);
    EXPECT_EQ(field, &o.m_IO);
}

TEST(TextObjectKindTest, CompactRowShowsManInTheSecondText)
{
    TextObjectProject project;
    DTxText o;
    o.m_Man.SetValue(1);
    LinePrinter compact(1);
    ASSERT_TRUE(o.PrintContents(&compact, nullptr, nullptr));
    EXPECT_NE(compact.lines[0].find("TEXT\t[  1,  1]\t\tMAN\t"), std::string::npos) << compact.lines[0];
}
