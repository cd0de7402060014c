/*
 * Tests a table of numeric cells that show consecutive registers: defaults, field checks, the
 * check of the whole table, size, references and print-outs. A test builds a ConsoleProject, with
 * options where needed, and then the table, which takes its defaults and limits from that
 * project's encoder. There are two levels of checking: IsValidText judges the text for one field,
 * and the encoder's Verify judges the fields together and names the first faulty one. The error
 * code and the verification mode lie outside the table, so tests that use them set or reset them.
 */
#include "screenobjects/DGrNumericTable.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/IORefRange.h"
#include "tests/screenobjects/ConsoleProject.h"
#include "tests/support/DocumentText.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Lists the addresses the object enters, in the order the range gives them. Nothing is sorted or
// merged here, so the order counts in the comparisons.
std::vector<std::string> numericTableReferences(DBase& object)
{
    IORefRange range;
    object.AddIOReferences(&range);
    std::vector<std::string> list;
    for (IORefEntry* e = range.GetFirstEntry(); e; e = range.GetNextEntry())
        list.emplace_back(e->GetAddress().c_str());
    return list;
}

// Both ends are included: registers(100, 111) gives twelve names, and registers(100, 100) gives
// one.
std::vector<std::string> registers(int from, int to)
{
    std::vector<std::string> list;
    for (int i = from; i <= to; ++i)
        list.push_back("D" + std::to_string(i));
    return list;
}

// The first failure of the encoder's whole-table check, as "code field".
std::string numericTableFinding(DGrNumericTable& table)
{
    // Starts as null, so a table without a finding gives just "0", while a faulty one gives a text
    // such as "1068 StartIO".
    const DDataField* offending = nullptr;
    const int code = GetCurrentNumericTableEncoder()->Verify(&table, offending);
    return std::to_string(code) + (offending ? std::string(" ") + offending->GetKeyword() : std::string());
}

} // namespace

TEST(NumericTableTest, ANewTableTakesTheEncodersDefaults)
{
    ConsoleProject project;
    DGrNumericTable table;
    EXPECT_TRUE(table.IsSupportedByTerminal());
    EXPECT_EQ(table.m_Positions.GetValue(), 5);
    EXPECT_EQ(table.m_Adjust.GetValue(), int(DFTextAdjust::Right));
    EXPECT_EQ(table.m_Gain.GetValue(), 1.0);
    EXPECT_EQ(table.m_TableFrame.GetValue(), int(DFFrame::Raised));
    EXPECT_EQ(table.m_ItemFrame.GetValue(), int(DFFrame::Raised));
    EXPECT_EQ(table.m_TextColor.GetValue(), 4);
    EXPECT_EQ(table.m_BgColor.GetValue(), 9);
    EXPECT_EQ(table.m_Rows.GetValue(), 2);
    EXPECT_EQ(table.m_Columns.GetValue(), 2);
    EXPECT_EQ(table.m_Direction.GetValue(), int(DGrNumericTable::Horizontal));
    EXPECT_EQ(table.m_Font.GetSizeText(), "6x8") << "the size class 1 font";
    EXPECT_EQ(table.GetFrame(), 1);
    // A table with no positions still counts one character per cell.
    table.m_Positions.SetValue(0);
    EXPECT_EQ(table.GetCharCount(), 1);

    ConsoleOptions none;
    // An empty class name leaves the terminal without an encoder for the table. The object can
    // still be created, but it has no width, refuses texts that are valid elsewhere and fails its
    // check.
    none.numericTable = "";
    ConsoleProject without(none);
    DGrNumericTable unsupported;
    EXPECT_FALSE(unsupported.IsSupportedByTerminal());
    EXPECT_EQ(unsupported.GetWidth(), 0);
    EXPECT_FALSE(unsupported.m_Rows.IsValidText("2"));
    EXPECT_FALSE(unsupported.m_Adjust.IsValidText("Center"));
    EXPECT_EQ(unsupported.Verify(nullptr), 0);
}

TEST(NumericTableTest, FieldValuesAreCheckedByTheEncoder)
{
    ConsoleProject project;
    DGrNumericTable table;
    // Names a field of the one table shared by all cases, the text tried on it and the code
    // expected when it is refused.
    struct Case {
        DDataField* field;
        const char* text;
        int code; // 0: accepted
    };
    // The pairs mark the limits: 20 positions are accepted and 21 are not, and 3 columns are
    // accepted and 0 are not. Zero is too small for the gain but fine for the offset. A register
    // D100 passes as a word, and M100 does not.
    const Case cases[] = {
        {&table.m_Positions, "0", kErrValueTooSmall},
        {&table.m_Positions, "20", 0},
        {&table.m_Positions, "21", kErrValueTooLarge},
        {&table.m_Decimals, "0", 0},
        {&table.m_Decimals, "21", kErrValueTooLarge},
        {&table.m_Gain, "0", kErrValueTooSmall},
        {&table.m_Offset, "0", 0},
        {&table.m_MinValue, "1e39", kErrAbsoluteTooLarge},
        {&table.m_Rows, "0", kErrValueTooSmall},
        {&table.m_Columns, "0", kErrValueTooSmall},
        {&table.m_Columns, "3", 0},
        {&table.m_StartIO, "D100", 0},
        {&table.m_StartIO, "M100", kErrIONotWord},
        {&table.m_TableFrame, "Inset", 0},
        {&table.m_TextColor, "16", kErrIllegalColor},
        {&table.m_Direction, "Vertical", 0},
        {&table.m_Adjust, "Center", 0},
    };
    for (const Case& c : cases) {
        // Clears the code of the case before, so that a refusal that sets no code cannot pass on
        // an old one.
        SetErrorCode(0);
        EXPECT_EQ(c.field->IsValidText(c.text), c.code ? 0 : 1) << c.field->GetKeyword() << "=" << c.text;
        if (c.code) {
            EXPECT_EQ(GetErrorCode(), c.code) << c.field->GetKeyword() << "=" << c.text;
        }
    }
}

TEST(NumericTableTest, TheCheckFindsTheLastRegisterTheRangeAndTheFit)
{
    // A change is applied to a fresh table with default values, so the cases do not influence each
    // other. The expected text has the form that numericTableFinding returns.
    struct Check {
        const char* what;
        std::function<void(DGrNumericTable&)> change;
        const char* expected;
    };
    const Check cases[] = {
        {"defaults", [](DGrNumericTable&) {}, "0"},
        // 2 x 2 from D9996 end at D9999, the driver's last register.
        {"ends on the last register", [](DGrNumericTable& t) { SetAddress(t.m_StartIO, "D9996"); }, "0"},
        {"ends past it", [](DGrNumericTable& t) { SetAddress(t.m_StartIO, "D9997"); }, "1068 StartIO"},
        {"equal limits",
         [](DGrNumericTable& t) {
             // A range of a single value is allowed: the minimum is refused when it is above the
             // maximum, not when it equals it.
             t.m_MinValue.SetValue(5);
             t.m_MaxValue.SetValue(5);
         },
         "0"},
        {"maximum below the minimum",
         [](DGrNumericTable& t) {
             // With 10 above 5 both limits could be blamed; the finding names MinValue.
             t.m_MinValue.SetValue(10);
             t.m_MaxValue.SetValue(5);
         },
         "1006 MinValue"},
        {"gain before the range",
         [](DGrNumericTable& t) {
             t.m_Gain.SetValue(0);
             t.m_MinValue.SetValue(10);
         },
         "1003 Gain"},
        {"no rows", [](DGrNumericTable& t) { t.m_Rows.SetValue(0); }, "1003 Rows"},
        // Framed cells of 5 characters in 6x8: 40 columns of 45 pixels
        // are too wide, 40 rows of 23 pixels too high; a fixed font
        // reports the width first.
        {"too large both ways",
         [](DGrNumericTable& t) {
             // Both directions are too large here, and the width is named. The next case leaves
             // the columns at 2, so the rows are the finding.
             t.m_Columns.SetValue(40);
             t.m_Rows.SetValue(40);
         },
         "1004 Columns"},
        {"too many rows", [](DGrNumericTable& t) { t.m_Rows.SetValue(40); }, "1004 Rows"},
    };
    ConsoleProject project;
    for (const Check& c : cases) {
        DGrNumericTable table;
        c.change(table);
        EXPECT_EQ(numericTableFinding(table), c.expected) << c.what;
    }
}

TEST(NumericTableTest, AResizableFontReportsTheRowsWhenBothDoNotFit)
{
    ConsoleOptions options;
    options.resizableFonts = true;
    ConsoleProject project(options);
    DGrNumericTable table;
    table.m_Font.SetSize(DFFont::ResizableText());
    // The sums below hold for the resizable size alone, so the test stops if the font did not take
    // it.
    ASSERT_TRUE(table.m_Font.IsResizable());
    // 5 positions in frames: a column takes 5 x 5 + 4 + 10 pixels, a row
    // 9 + 10, the table frame 10 more; the display is 320 x 240.
    table.m_Columns.SetValue(9);
    // A column takes 39 pixels and a row 19. Nine columns need 9 * 39 + 10 = 361 of 320 pixels,
    // while twelve rows need 12 * 19 + 10 = 238 of 240, so the width alone is at fault.
    table.m_Rows.SetValue(12);
    EXPECT_EQ(numericTableFinding(table), "1004 Columns");
    // Thirteen rows need 257 pixels. Now neither direction fits, and the rows are named instead of
    // the columns, the reverse of what a fixed font gives.
    table.m_Rows.SetValue(13);
    EXPECT_EQ(numericTableFinding(table), "1004 Rows");
    // Seven columns need 283 pixels and fit, which leaves the rows as the one fault.
    table.m_Columns.SetValue(7);
    EXPECT_EQ(numericTableFinding(table), "1004 Rows");
    table.m_Rows.SetValue(12);
    EXPECT_EQ(numericTableFinding(table), "0");
}

TEST(NumericTableTest, TheSizeComesFromTheCellsAndTheRectangleChoosesTheFont)
{
    ConsoleProject project;
    DGrNumericTable table;
    // Framed cells of 5 characters in 6x8: 40 x 18 pixels, 4 apart, and
    // the table frame's 10.
    EXPECT_EQ(table.GetWidth(), 98);
    // Two columns of 40 + 4 and the frame's 10 make 98, and two rows of 18 + 4 with the same 10
    // make 54.
    EXPECT_EQ(table.GetHeight(), 54);
    // 32x32 cells would make the table 356 wide, 16x16 ones 196.
    table.SetRect(DRect(10, 20, 209, 119));
    // From 10 to 209 is 200 pixels with both edges counted. That is enough for 196 but not for
    // 356, so the larger of the two fonts is passed over.
    EXPECT_EQ(table.m_Font.GetSizeText(), "16x16");
    EXPECT_EQ(table.GetX(), 10);
    EXPECT_EQ(table.GetY(), 20);
    // Now the rectangle is 195 wide, one pixel less than the 16x16 table needs, and the choice
    // falls to a narrower font.
    table.SetRect(DRect(10, 20, 204, 119));
    EXPECT_EQ(table.m_Font.GetSizeText(), "8x16") << "16x8 cells are as wide as 16x16 ones";
    // Placed past the display's corner, the table is moved back inside.
    table.SetRect(DRect(300, 230, 400, 330));
    // The right and bottom edges end exactly at the display's 320 x 240, so the table is moved no
    // further than it has to be.
    EXPECT_EQ(table.GetX() + table.GetWidth(), 320);
    EXPECT_EQ(table.GetY() + table.GetHeight(), 240);
}

TEST(NumericTableTest, TheTableEntersEveryCellsRegister)
{
    ConsoleProject project;
    DGrNumericTable table;
    SetAddress(table.m_StartIO, "D100");
    table.m_Rows.SetValue(3);
    table.m_Columns.SetValue(4);
    // Three rows of four cells make twelve registers, D100 to D111, one after the other.
    EXPECT_EQ(numericTableReferences(table), registers(100, 111));
    // With no rows or no columns the start register is still entered, just as for a single cell,
    // so the reference to it is not lost.
    for (auto [rows, columns] : {std::pair{1, 1}, {0, 4}, {3, 0}}) {
        table.m_Rows.SetValue(rows);
        table.m_Columns.SetValue(columns);
        EXPECT_EQ(numericTableReferences(table), registers(100, 100)) << rows << " x " << columns;
    }
}

TEST(NumericTableTest, AnEmptyStartIsAFindingOfAVerificationRun)
{
    ConsoleProject project;
    DGrNumericTable table;
    // Outside a verification run a table without a start address passes. The same table fails as
    // soon as the mode is on.
    EXPECT_EQ(table.Verify(nullptr), 1);
    // The list is started before the mode is switched on, so it is ready when Verify reports the
    // empty start.
    StartVerifyList();
    SetVerifying(1, 1);
    EXPECT_EQ(table.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrNoIO);
    // Switches the mode off again, as it would otherwise stay on for the tests that follow.
    SetVerifying(0, 1);
}

TEST(NumericTableTest, WithoutAColourDisplayTheColoursAreNeitherWrittenNorChecked)
{
    for (bool color : {true, false}) {
        ConsoleOptions options;
        options.color = color;
        ConsoleProject project(options);
        DGrNumericTable table;
        table.m_TextColor.SetValue(40); // beyond the 16 colours
        // The value 40 is out of range in both rounds. With colour it is written and then found by
        // the check; without colour the line is left out and the same value brings no finding.
        const std::string written = WrittenFields(table);
        EXPECT_EQ(Contains(written, "TextColor="), color) << written;
        EXPECT_EQ(Contains(written, "BgColor="), color) << written;
        EXPECT_EQ(numericTableFinding(table), color ? "1034 TextColor" : "0");
    }
}

TEST(NumericTableTest, PrintOuts)
{
    ConsoleProject project;
    DGrNumericTable table;
    LinePrinter compact(1);
    ASSERT_TRUE(table.PrintContents(&compact, nullptr, nullptr));
    // The row begins with the title and the position. The start address is empty, so two tabs
    // follow each other. Then come 2 rows, 2 columns and 5 positions, the value limits and the
    // gain of 1 as "1*X".
    ASSERT_EQ(compact.lines.size(), 1u);
    // One blank after the scaling: Man is off.
    EXPECT_EQ(compact.lines[0], "ANALOG NUMERIC TABLE\t[  0,  0]\t\t2,2,5,0 -32768 - 32767 1*X \t");

    SetAddress(table.m_StartIO, "D100");
    table.m_Man.SetValue(1);
    LinePrinter full;
    ASSERT_TRUE(table.PrintContents(&full, nullptr, nullptr));
    std::string all;
    // The labels are searched in the joined lines, so neither their order nor the line they stand
    // in matters.
    for (const std::string& line : full.lines)
        all += line + "\n";
    for (const char* label : {"Start IO", "Rows", "Columns", "IO Direction", "Positions", "Font size", "Table frame",
                              "Item frame", "Zero fill", "Adjustment"})
        EXPECT_TRUE(Contains(all, label)) << label << "\n" << all;
    // The full form lists the frames and the font but has no line for either colour.
    EXPECT_FALSE(Contains(all, "color")) << all;
}
