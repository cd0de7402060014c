/*
 * Checks DTextBlock, a grid of static texts and dynamic objects, through rewrapping, normalising,
 * verifying, comparing, printing and storing. Tests typically build a block from objects at given
 * cells, call the operation under test and compare the layout, written as text@row,col with #n for
 * a dynamic object n cells long. With a width above 0 the cells wrap at that column; with width 0
 * a line break character ends a row, and many cases turn on that difference. Limits come from a
 * test terminal and encoder, and answers to message boxes from a scripted user, so both are set
 * before the call that needs them.
 */
#include "project/DTextBlock.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/File.h"
#include "screenobjects/DTxStatic.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TextBlockObjects.h"
#include "tests/support/TextBlockTerminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace textblocktest;

// Reads the findings by index until GetTestPoint reports that there are no more. The list is
// shared by the whole run, so a test takes its findings before it starts the next verification
// with SetVerifying.
std::vector<std::string> textBlockFindings()
{
    std::vector<std::string> out;
    CString text;
    DBase* object = nullptr;
    for (int i = 0; GetTestPoint(GetTestList(), i, text, object); ++i)
        out.emplace_back(text.c_str());
    return out;
}

// The encoder limits are static and outlive a test, hence the reset before each one. TearDown
// switches verification off even when an ASSERT has left the test early.
class TextBlockTest : public ::testing::Test {
protected:
    void SetUp() override { TextBlockTerminal::ResetEncoders(); }
    void TearDown() override { SetVerifying(0, 0); }

    // Replaces the fixture's block, so a reference from an earlier call is no longer valid. The
    // width is written straight to the field, not through SetBlockWidth, and the objects are added
    // in the order given, without sorting or normalising, so a test can start from an untidy
    // block.
    DTextBlock& Block(unsigned width, std::initializer_list<DTxObject*> objects, unsigned no = 3)
    {
        block = std::make_unique<DTextBlock>(no);
        block->m_BlockWidth.SetValue(int(width));
        for (DTxObject* o : objects)
            block->AddTail(o);
        return *block;
    }

    // The order of these members matters: the guard needs the terminal's address, and as members
    // are destroyed in reverse, the block goes first, while the terminal is still current.
    TextBlockTerminal terminal;
    CurrentTerminalGuard guard{&terminal};
    ScriptedUser user;
    std::unique_ptr<DTextBlock> block;
};

} // namespace

TEST_F(TextBlockTest, NewBlockTakesTheTextBlockDefaults)
{
    DTextBlock b(4);
    EXPECT_EQ(b.GetNo(), 4u);
    EXPECT_EQ(b.GetBlockWidth(), 0u);
    EXPECT_EQ(b.m_ScreenSize.GetValue(), DFScreenSize::Size8x40) << "the display's own grid";
    EXPECT_FALSE(b.m_ScreenSize.IsSupportedByTerminal()) << "no second screen size";
    EXPECT_TRUE(b.m_BlockWidth.IsSupportedByTerminal());
}

TEST_F(TextBlockTest, NarrowingKeepsTheFlowOfCellsAndMovesTheCaret)
{
    // With 40 columns, row 1, column 5 is cell 45, which with 20 columns is row 2, column 5. The
    // caret at cell 50 likewise moves from (1, 10) to (2, 10).
    DTextBlock& b = Block(40, {S("ABC", 1, 5)});
    unsigned row = 1, col = 10;
    b.SetBlockWidthWithCaret(20, row, col);
    EXPECT_EQ(layout(b), (std::vector<std::string>{"ABC@2,5"}));
    EXPECT_EQ(row, 2u);
    EXPECT_EQ(col, 10u);
    EXPECT_EQ(b.GetBlockWidth(), 20u);
    EXPECT_TRUE(b.IsModified());
}

TEST_F(TextBlockTest, WideningKeepsEveryCharacterAtItsCell)
{
    // Widening keeps row and column instead of the running cell number. The string covers (0, 15)
    // to (0, 19) and goes on at (1, 0), so it must be split there; left whole, its F would move up
    // to (0, 20).
    DTextBlock& b = Block(20, {S("ABCDEFGHIJ", 0, 15), C('Z', 2, 3)});
    b.SetBlockWidth(40);
    EXPECT_EQ(layout(b), (std::vector<std::string>{"ABCDE@0,15", "FGHIJ@1,0", "'Z'@2,3"}));
}

TEST_F(TextBlockTest, StaticTextIsNormalised)
{
    const std::string longText(300, 'x');
    // The limit for joining is 8 empty cells: AB ends in column 1, so CD in column 10 leaves 8 and
    // is merged, while in column 11 it leaves 9 and stays apart. A string holds at most 255
    // characters; the other 45 of the 300 start at cell 255, which is row 6, column 15 with 40
    // columns.
    struct Case {
        const char* what;
        unsigned width;
        std::vector<DTxObject*> objects;
        std::vector<std::string> expected;
    } cases[] = {
        {"8 empty cells: merged", 40, {S("AB", 0, 0), S("CD", 0, 10)}, {"AB        CD@0,0"}},
        {"9 empty cells: apart", 40, {S("AB", 0, 0), S("CD", 0, 11)}, {"AB@0,0", "CD@0,11"}},
        {"a run of 9 blanks splits", 40, {S("AB         CD", 0, 0)}, {"AB@0,0", "CD@0,11"}},
        {"a run of 8 stays", 40, {S("AB        CD", 0, 0)}, {"AB        CD@0,0"}},
        {"one character: a static character", 40, {S("X", 0, 4)}, {"'X'@0,4"}},
        {"blanks at the ends", 40, {S("  AB  ", 0, 3)}, {"AB@0,5"}},
        {"only blanks", 40, {S("   ", 0, 3)}, {}},
        {"two characters", 40, {C('A', 0, 0), C('B', 0, 2)}, {"A B@0,0"}},
        {"character before a string", 40, {C('A', 0, 0), S("BC", 0, 3)}, {"A  BC@0,0"}},
        {"a blank character", 40, {C(' ', 0, 0), C('B', 0, 20)}, {"'B'@0,20"}},
        {"across the row end", 40, {S("AB", 0, 38), S("CD", 1, 2)}, {"AB  CD@0,38"}},
        {"a dynamic object parts runs", 40, {S("AB", 0, 0), D(2, 0, 3), S("CD", 0, 6)}, {"AB@0,0", "#2@0,3", "CD@0,6"}},
        {"longer than 255",
         40,
         {S(longText.c_str(), 0, 0)},
         {std::string(255, 'x') + "@0,0", std::string(45, 'x') + "@6,15"}},
        {"line breaks join lines", 0, {S("ab", 0, 0), C('\x0D', 0, 2), S("cd", 1, 0)}, {"ab\\rcd@0,0"}},
        {"rows without a line break stay apart", 0, {S("ab", 0, 0), S("cd", 1, 0)}, {"ab@0,0", "cd@1,0"}},
    };
    for (Case& c : cases) {
        DTextBlock& b = Block(c.width, {});
        // The table only holds pointers. Each object is handed to the block of its own case here,
        // so it must not be used in two cases.
        for (DTxObject* o : c.objects)
            b.AddTail(o);
        EXPECT_TRUE(b.AdjustAllText(1)) << c.what;
        EXPECT_EQ(layout(b), c.expected) << c.what;
    }
}

TEST_F(TextBlockTest, FlagZeroBreaksStringsIntoCharacters)
{
    // A and B fill the last two columns of row 0, the blank falls on (1, 0) and leaves no object,
    // and C lands on (1, 1).
    DTextBlock& b = Block(4, {S("AB C", 0, 2)});
    EXPECT_TRUE(b.AdjustAllText(0));
    EXPECT_EQ(layout(b), (std::vector<std::string>{"'A'@0,2", "'B'@0,3", "'C'@1,1"}));
}

TEST_F(TextBlockTest, OverlapsFoundAfterLoadingAreDeletedAndReported)
{
    // The answer is queued before the reading, because ReadText itself shows the message about
    // overlaps.
    user.Answer(IDOK);
    DTextBlock b;
    TextArchive ar;
    ar.OpenText("[TextBlock]\n"
                "No=3\n"
                "Blockwidth=40\n"
                "    [[TxStaticString]]\n"
                "    Row=0\n"
                "    Col=0\n"
                "    Text=\"ABCDEF\"\n"
                "    [[TxStaticString]]\n"
                "    Row=0\n"
                "    Col=2\n"
                "    Text=\"XY\"\n"
                "    [[TxStaticString]]\n"
                "    Row=1\n"
                "    Col=0\n"
                "    Text=\"GH\"\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    EXPECT_TRUE(b.ReadText(ar));
    // XY lies in columns 2 and 3, inside ABCDEF, and the object that comes later in the file is
    // the one deleted. The message counts rows and columns from 1, so (0, 2) is reported as 1,3.
    EXPECT_EQ(layout(b), (std::vector<std::string>{"ABCDEF@0,0", "GH@1,0"}));
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(std::string(user.Shown()[0].caption.c_str()), "Inconsistency in text block 3");
    EXPECT_EQ(std::string(user.Shown()[0].text.c_str()),
              "Overlapping texts or objects found in the textblock. 1 text(s) or object(s) have been deleted to "
              "make the block consistent. First occurence at 1,3.");
}

TEST_F(TextBlockTest, FileRoundTripKeepsTheLayout)
{
    DTextBlock& b = Block(40, {S("Hello", 0, 2), D(3, 1, 0), C('\x0D', 2, 0)});
    b.m_Name.SetText("Start");
    TextArchive out;
    out.OpenMemory();
    ASSERT_TRUE(b.WriteText(out));
    out.Close();
    const std::string text = out.GetWrittenText();
    EXPECT_NE(text.find("Blockwidth=40"), std::string::npos) << text;

    DTextBlock back;
    TextArchive in;
    in.OpenText(text);
    in.NextLine();
    in.NextLine();
    in.EnterLevel();
    EXPECT_TRUE(back.ReadText(in));
    EXPECT_EQ(back.GetBlockWidth(), 40u);
    // The field comes back as the analog numeric of its kind, at its cell;
    // without that kind's encoder it has no length of its own.
    EXPECT_EQ(layout(back), (std::vector<std::string>{"Hello@0,2", "#0@1,0", "'\\r'@2,0"}));
}

TEST_F(TextBlockTest, UnwrappingFollowsTheCellsUntilALineBreak)
{
    // Without a line break between them, rows 0 and 1 become one line: CD at cell 20 stays at
    // column 20 and the break follows at 22. EF comes after the break and so starts row 1 at
    // column 0.
    DTextBlock& b = Block(20, {S("AB", 0, 0), S("CD", 1, 0), C('\x0D', 1, 2), S("EF", 1, 3)});
    b.SetBlockWidth(0);
    EXPECT_EQ(layout(b), (std::vector<std::string>{"AB@0,0", "CD@0,20", "'\\r'@0,22", "EF@1,0"}));
}

TEST_F(TextBlockTest, WrappingStartsEveryLineOnANewRow)
{
    DTextBlock& b = Block(0, {S("Hello", 0, 0), C('\x0D', 0, 5), S("World", 1, 0), S("x", 3, 2)});
    b.SetBlockWidth(40);
    EXPECT_EQ(layout(b), (std::vector<std::string>{"Hello@0,0", "'\\r'@0,5", "World@1,0", "x@3,2"}));

    // A string's own line breaks are dropped and its lines follow each
    // other; the caret keeps its character.
    DTextBlock& s = Block(0, {S("ab\x0D"
                                "cd",
                                0, 0)});
    // The caret stands on the d, the second character of the string's second line. Once the break
    // is dropped, that d is the fourth character of row 0.
    unsigned row = 1, col = 1;
    s.SetBlockWidthWithCaret(40, row, col);
    EXPECT_EQ(layout(s), (std::vector<std::string>{"abcd@0,0"}));
    EXPECT_EQ(row, 0u);
    EXPECT_EQ(col, 3u);
}

TEST_F(TextBlockTest, RowTextShowsTextAndPlaceholders)
{
    // The field covers four cells and shows as a # followed by three dashes, starting at column 6.
    DTextBlock& b = Block(40, {S("Temp", 0, 1), D(4, 0, 6), S("end", 2, 0)});
    char text[101];
    ASSERT_TRUE(b.GetRowText(0, 0, 99, text, int(sizeof text)));
    EXPECT_STREQ(text, " Temp #---");
    ASSERT_TRUE(b.GetRowText(1, 0, 99, text, int(sizeof text)));
    EXPECT_STREQ(text, "");
    // Both column bounds are included: columns 2 to 4 of the row hold e, m and p.
    ASSERT_TRUE(b.GetRowText(0, 2, 4, text, int(sizeof text)));
    EXPECT_STREQ(text, "emp");
    EXPECT_FALSE(b.GetRowText(3, 0, 99, text, int(sizeof text))) << "after the last object";
    // The size counts the closing null, so a buffer of 4 takes three characters. Row 1 above shows
    // that an empty row before the last object still succeeds with empty text.
    ASSERT_TRUE(b.GetRowText(0, 0, 99, text, 4));
    EXPECT_STREQ(text, " Te") << "cut to the buffer";
}

TEST_F(TextBlockTest, RowEndsOfAnUnwrappedBlock)
{
    // The literal is split after \x0D because c, d, e and f are hex digits and would otherwise be
    // read as part of the escape. The end column is the one after the last used cell: ab in
    // columns 3 and 4 gives 5, and the field in columns 6 and 7 gives 8. A row past the last one
    // gives 0.
    DTextBlock& b = Block(0, {S("ab\x0D"
                                "cdef",
                                0, 3),
                              D(2, 1, 6), C('\x0D', 1, 8), S("z", 2, 0)});
    EXPECT_EQ(b.GetRowEndCol(0), 5u) << "the line break uses no cell";
    EXPECT_EQ(b.GetRowEndCol(1), 8u);
    EXPECT_EQ(b.GetRowEndCol(2), 1u);
    EXPECT_EQ(b.GetRowEndCol(5), 0u);
    EXPECT_EQ(b.GetLastRow(), 2u);
}

TEST_F(TextBlockTest, LengthChangesShiftTheRestOfTheRow)
{
    auto* field = new Field(2, 0, 0);
    DTextBlock& b = Block(0, {field, S("ab", 0, 3), S("cd", 1, 0)});
    // The field grows from 2 cells to 5, so ab moves by 3, from column 3 to column 6. The gap of
    // one cell is kept and row 1 is not touched. The second call finds no change and returns
    // false.
    field->next = 5;
    EXPECT_TRUE(b.RecalcObjectLengths());
    EXPECT_EQ(layout(b), (std::vector<std::string>{"#5@0,0", "ab@0,6", "cd@1,0"}));
    EXPECT_FALSE(b.RecalcObjectLengths());
}

TEST_F(TextBlockTest, StringsSplitAtTheirLineBreaks)
{
    DTextBlock& b = Block(0, {S("ab\x0D\x0D"
                                "cd",
                                0, 0),
                              C('\x0D', 2, 2), D(1, 3, 0)});
    // The two breaks leave row 1 empty, so cd lands on row 2. The separate line break character at
    // (2, 2) disappears as well, and the dynamic object keeps its cell.
    b.SplitStringsAtLineBreaks();
    EXPECT_EQ(layout(b), (std::vector<std::string>{"ab@0,0", "cd@2,0", "#1@3,0"}));
    EXPECT_EQ(b.CountDynamicObjects(), 1);
}

TEST_F(TextBlockTest, ObjectsSortByPositionStably)
{
    // The texts a and b share a cell on purpose: they must come out in the order they were added.
    DTextBlock& b = Block(40, {S("c", 1, 0), S("a", 0, 5), S("b", 0, 5), S("z", 0, 0)});
    b.SortByPosition();
    EXPECT_EQ(layout(b), (std::vector<std::string>{"z@0,0", "a@0,5", "b@0,5", "c@1,0"}));
}

TEST_F(TextBlockTest, TypeableCharacters)
{
    // The argument is an int, so values outside a byte can be asked for: 255 is accepted, while 0
    // and 256 on either side of the range are refused.
    for (int c : {1, 4, 8, 13, 20, 22, 32, 65, 255})
        EXPECT_TRUE(DTextBlock::IsTypeableChar(c)) << c;
    for (int c : {0, 2, 3, 5, 7, 21, 256})
        EXPECT_FALSE(DTextBlock::IsTypeableChar(c)) << c;
}

TEST_F(TextBlockTest, VerificationRunChecksObjectsRowsAndRowLengths)
{
    // Eight dynamic objects exceed the limit of 7 by one; the static text would make it nine if it
    // counted. Before SetVerifying the same block passes, because the limits are checked only
    // during a verification run.
    terminal.maxObjects = 7;
    DTextBlock& b = Block(40, {S("static text does not count", 0, 5)});
    for (unsigned i = 1; i <= 8; ++i)
        b.AddTail(D(1, i, 0));
    EXPECT_TRUE(b.Verify(nullptr)) << "outside a verification run";
    SetVerifying(1, 0);
    EXPECT_FALSE(b.Verify(nullptr));
    std::vector<std::string> found = textBlockFindings();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("Too many objects used in block  (8 objects) Max is 7."), std::string::npos) << found[0];
    // RemoveAt hands the object back to the caller, who has to delete it.
    delete b.RemoveAt(b.Find(b.Last()));
    SetVerifying(1, 0);
    EXPECT_TRUE(b.Verify(nullptr)) << "7 objects";

    // With a row limit of 3 and ten columns, ten characters at (3, 0) end exactly where row 4
    // begins and pass, while the eleventh stands on (4, 0) and fails. With width 0 the limit
    // applies to each line of a string: 16 characters pass, and the 17 after the line break fail
    // although the string's first line is short.
    struct Case {
        const char* what;
        unsigned width;
        std::vector<DTxObject*> objects;
        const char* finding; // null: passes
    } cases[] = {
        {"ends at the start of the row after the limit", 10, {S("0123456789", 3, 0)}, nullptr},
        {"reaches into that row", 10, {S("01234567890", 3, 0)}, "Too many rows"},
        {"a row of the longest length", 0, {S("0123456789ABCDEF", 0, 0)}, nullptr},
        {"a longer row",
         0,
         {S("ab\x0D"
            "0123456789ABCDEFG",
            0, 0)},
         "Too many columns"},
    };
    TestTextBlockEncoder::limits.maxRow = 3;
    TestTextBlockEncoder::limits.maxEolRowLength = 16;
    for (Case& c : cases) {
        DTextBlock& r = Block(c.width, {});
        for (DTxObject* o : c.objects)
            r.AddTail(o);
        SetVerifying(1, 0);
        EXPECT_EQ(r.Verify(nullptr), c.finding ? 0 : 1) << c.what;
        found = textBlockFindings();
        if (c.finding) {
            // ASSERT, because the next line reads the first entry and there may be none.
            ASSERT_EQ(found.size(), 1u) << c.what;
            EXPECT_NE(found[0].find(c.finding), std::string::npos) << c.what << ": " << found[0];
        } else {
            EXPECT_TRUE(found.empty()) << c.what;
        }
    }
}

TEST_F(TextBlockTest, TooManyRowsForTheEditor)
{
    // The row limit, not the last row the caret may reach.
    TestTextBlockEncoder::limits.maxRow = 2;
    // The string fills row 2 and ends where row 3 begins, which the limit of 2 still allows; the x
    // at (3, 0) is the first to break it. CheckRows returns true when there are too many rows, and
    // only then shows its message.
    DTextBlock& b = Block(10, {S("0123456789", 2, 0)});
    EXPECT_FALSE(b.HasTooManyRows());
    EXPECT_FALSE(b.CheckRows());
    b.AddTail(S("x", 3, 0));
    EXPECT_TRUE(b.HasTooManyRows());
    user.Answer(IDOK);
    EXPECT_TRUE(b.CheckRows());
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(std::string(user.Shown()[0].text.c_str()), "Too many rows\nYou must delete some rows.");
}

TEST_F(TextBlockTest, ComparisonGoesByCharactersAndReportsTheFirstDifference)
{
    DTextBlock& mine = Block(40, {S("AB CD", 0, 0), D(2, 1, 0)});
    auto theirs = std::make_unique<DTextBlock>(3);
    theirs->m_BlockWidth.SetValue(40);
    theirs->AddTail(C('A', 0, 0));
    theirs->AddTail(S("B", 0, 1));
    theirs->AddTail(S("CD", 0, 3));
    theirs->AddTail(D(2, 1, 0));
    EXPECT_TRUE(mine.IsEqual(theirs.get())) << "pieces and blanks do not matter";

    // Index 2 counts from 0 and is the string CD, added third, which makes the static_cast valid.
    POSITION p = nullptr;
    auto* cd = static_cast<DTxStaticString*>(theirs->GetAtIndex(2, p));
    cd->SetText("CX");
    // The list must be started before the comparison and read before EndVerifyList, so the
    // messages are copied out first. Reporting of differences is on for this one call only. CX
    // differs from CD in column 4 of row 0, reported from 1 as 1, 5.
    StartVerifyList();
    SetVerifyDiffReport(1);
    EXPECT_FALSE(mine.IsEqual(theirs.get()));
    SetVerifyDiffReport(0);
    CVerifyPointArray* list = GetVerifyList();
    std::vector<std::string> messages;
    CString description, message;
    DBase* object = nullptr;
    for (int i = 0; GetVerifyPoint(list, i, description, message, object); ++i)
        messages.emplace_back(message.c_str());
    EndVerifyList();
    EXPECT_EQ(messages, (std::vector<std::string>{"Textblock 3: 1, 5", "Contents in textblock 3"}));

    cd->SetText("CD");
    theirs->m_BlockWidth.SetValue(20);
    EXPECT_FALSE(mine.IsEqual(theirs.get())) << "another width is another header";
}

TEST_F(TextBlockTest, AnotherModelAdaptsWidthScreenSizeAndLineBreaks)
{
    // A width of the model takes the display's columns.
    DTextBlock& a = Block(20, {S("ABC", 1, 5)});
    // Going from 20 to 40 columns is a widening, so the text keeps its row and column.
    a.RemoveUnsupported(1);
    EXPECT_EQ(a.GetBlockWidth(), 40u);
    EXPECT_EQ(layout(a), (std::vector<std::string>{"ABC@1,5"}));

    // Without widths the rows become lines.
    TestTextBlockEncoder::limits.blockWidthApplies = 0;
    DTextBlock& b = Block(40, {S("AB", 0, 0), S("CD", 2, 3)});
    // Going from row 0 to row 2 takes two line breaks, and column 3 becomes three blanks. The
    // pieces are then joined into one string.
    b.RemoveUnsupported(1);
    EXPECT_EQ(b.GetBlockWidth(), 0u);
    EXPECT_EQ(layout(b), (std::vector<std::string>{"AB\\r\\r   CD@0,0"}));

    // A model that refuses width 0 gets the display's width; line breaks go.
    TestTextBlockEncoder::limits.blockWidthApplies = 1;
    TestTextBlockEncoder::limits.zeroWidthRefused = 1;
    DTextBlock& c = Block(0, {S("AB", 0, 0), D(1, 0, 3), C('\x0D', 0, 4), S("CD", 1, 0)});
    // Width 0 becomes 40 and the line break character is removed, but CD stays on row 1, as each
    // line starts a row of its own. Both limits are set again above because the earlier part
    // changed one of them.
    c.RemoveUnsupported(1);
    EXPECT_EQ(c.GetBlockWidth(), 40u);
    EXPECT_EQ(layout(c), (std::vector<std::string>{"AB@0,0", "#1@0,3", "CD@1,0"}));
}

TEST_F(TextBlockTest, PrintOutShowsTheRows)
{
    DTextBlock& b = Block(40, {S("Hello", 0, 0), S("World", 1, 2)});
    LinePrinter printer;
    EXPECT_TRUE(b.PrintContents(&printer, nullptr, nullptr));
    // Row numbers are printed from 1, and the blanks before World stand for its column 2.
    EXPECT_TRUE(printer.Has("\t  1|Hello")) << ::testing::PrintToString(printer.lines);
    EXPECT_TRUE(printer.Has("\t  2|  World"));
}

TEST_F(TextBlockTest, BinaryFormCarriesFieldsAndObjectsAndDropsOverlaps)
{
    // lap starts at column 4, inside Hello, which covers columns 2 to 6. The screen size is set to
    // something other than the default of a new block, so that finding it after loading shows that
    // it was stored.
    DTextBlock& b = Block(40, {S("Hello", 0, 2), S("lap", 0, 4), C('!', 1, 0)});
    b.m_ScreenSize.SetValue(DFScreenSize::Size4x20);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        user.Answer(IDOK); // the overlap found after storing
        b.Serialize(ar);
    }
    // The storing archive has gone out of scope by now, so what it buffered is in the file before
    // the rewind.
    file.SeekToBegin();
    DTextBlock back;
    {
        CArchive ar(&file, CArchive::load);
        // The overlap was written to the file before it was found, so loading meets it again and
        // needs an answer of its own.
        user.Answer(IDOK);
        back.Serialize(ar);
    }
    EXPECT_EQ(back.GetNo(), 3u);
    EXPECT_EQ(back.GetBlockWidth(), 40u);
    EXPECT_EQ(back.m_ScreenSize.GetValue(), DFScreenSize::Size4x20);
    EXPECT_EQ(layout(back), (std::vector<std::string>{"Hello@0,2", "'!'@1,0"}));
}
