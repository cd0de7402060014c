/*
 * Edits text blocks cell by cell and compares the whole block with an expected layout after each
 * step. A layout lists the objects in order with row and column: AB@0,0 is a string, 'X'@0,3 a
 * single character, #2@0,8 a dynamic object two cells wide, and \r a line break. A block width of
 * 0 means rows end at line breaks; any other width wraps the text at that column. Most tests run a
 * table of cases through a fresh block from the fixture and pass a caret by reference, which the
 * edit moves. The fixture also puts in a recorder for the notices that edits send to open views.
 */
#include "project/DTextBlock.h"

#include "project/ShellServices.h"
#include "screenobjects/DTxStatic.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TextBlockObjects.h"
#include "tests/support/TextBlockTerminal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace textblocktest;
using TextBlockEditLayout = std::vector<std::string>;

// The notices the block sends to the open cross-reference and list views.
struct ViewNotices : ShellServices {
    // Notices are kept in the order they arrive, so a test can check their number as well as their
    // contents.
    void AnnounceToReferenceViews(int hint, DBase* object) override { notices.emplace_back(hint, object); }
    std::vector<std::pair<int, DBase*>> notices;
};

// Gives a test a current terminal, a scripted user and a recorder for view notices. The members
// are destroyed in reverse order, so the block goes first, while the terminal it may ask is still
// current.
class TextBlockEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Encoder limits are static and one test lowers them, so they are put back before a test
        // starts.
        TextBlockTerminal::ResetEncoders();
        previous = SetShellServices(&views);
    }
    // The recorder is a member of this fixture and dies with it, so the services that were set
    // before must return first.
    void TearDown() override { SetShellServices(previous); }

    // Replaces the block of an earlier call, so a reference from that call is no longer valid. The
    // modified flag is cleared last, so that building the block does not count as an edit.
    DTextBlock& Block(unsigned width, std::initializer_list<DTxObject*> objects)
    {
        block = std::make_unique<DTextBlock>(3);
        block->m_BlockWidth.SetValue(int(width));
        for (DTxObject* o : objects)
            block->AddTail(o);
        block->SetModified(0);
        return *block;
    }

    TextBlockTerminal terminal;
    CurrentTerminalGuard guard{&terminal};
    ScriptedUser user;
    ViewNotices views;
    ShellServices* previous = nullptr;
    std::unique_ptr<DTextBlock> block;
};

// Row and column are unsigned, like the references the edit methods change in place.
struct Caret {
    unsigned row, col;
    bool operator==(const Caret& other) const { return row == other.row && col == other.col; }
};

// Lets a failed comparison print the cell as "0,5".
std::ostream& operator<<(std::ostream& out, const Caret& c) { return out << c.row << "," << c.col; }

} // namespace

TEST_F(TextBlockEditTest, TypingOverwritesCellsAndKeepsTheRowsInStep)
{
    // The caret is given before and after the edit, because a line break or the last column moves
    // it to another row.
    struct Case {
        const char* what;
        unsigned width;
        std::vector<DTxObject*> objects;
        Caret at;
        char c;
        bool ok;
        TextBlockEditLayout expected;
        Caret caret;
    };
    // The objects are made once with the table and handed to one block, so a case can't be run
    // twice. Typing overwrites, so text moves just when a line break comes or goes. A break at
    // column 3 of ABCDEF replaces D: E and F start row 1, and the object at column 8 lands at 8 -
    // 4 = 4. The next case is the way back, from 1,4 to 0,8.
    std::vector<Case> cases = {
        {"a blank on an empty cell", 0, {S("AB", 0, 0)}, {0, 5}, ' ', true, {"AB@0,0"}, {0, 6}},
        {"a blank between objects", 0, {S("AB", 0, 0), D(2, 0, 8)}, {0, 4}, ' ', true, {"AB@0,0", "#2@0,8"}, {0, 5}},
        {"a blank over a character removes it", 40, {C('X', 0, 3)}, {0, 3}, ' ', true, {}, {0, 4}},
        {"a blank in a string", 40, {S("ABC", 0, 0)}, {0, 2}, ' ', true, {"AB@0,0"}, {0, 3}},
        {"a letter replaces", 40, {S("ABC", 0, 0)}, {0, 1}, 'x', true, {"AxC@0,0"}, {0, 2}},
        {"the same letter", 40, {C('X', 0, 3)}, {0, 3}, 'X', true, {"'X'@0,3"}, {0, 4}},
        {"a free cell before an object", 40, {D(2, 0, 8)}, {0, 6}, 'q', true, {"'q'@0,6", "#2@0,8"}, {0, 7}},
        {"after the text", 40, {S("AB", 0, 0)}, {0, 3}, 'q', true, {"AB q@0,0"}, {0, 4}},
        {"the last column wraps the caret", 10, {}, {0, 9}, 'q', true, {"'q'@0,9"}, {1, 0}},
        {"a dynamic object refuses", 40, {D(3, 0, 2)}, {0, 3}, 'x', false, {"#3@0,2"}, {0, 3}},
        {"a line break in a string splits the row",
         0,
         {S("ABCDEF", 0, 0), D(2, 0, 8)},
         {0, 3},
         '\x0D',
         true,
         {"ABC\\rEF@0,0", "#2@1,4"},
         {1, 0}},
        {"a letter over that line break joins the rows",
         0,
         {S("ABC\x0D"
            "EF",
            0, 0),
          D(2, 1, 4)},
         {0, 3},
         'D',
         true,
         {"ABCDEF@0,0", "#2@0,8"},
         {0, 4}},
        {"a line break over a character",
         0,
         {C('X', 0, 3), S("YZ", 0, 5), D(1, 1, 0)},
         {0, 3},
         '\x0D',
         true,
         {"\\r YZ@0,3", "#1@2,0"},
         {1, 0}},
        {"a letter over a line-break character",
         0,
         {S("AB", 0, 0), C('\x0D', 0, 2), S("CD", 1, 0), D(1, 2, 0)},
         {0, 2},
         'x',
         true,
         {"ABxCD@0,0", "#1@1,0"},
         {0, 3}},
        {"a line break on a free cell takes the rest of the row down",
         0,
         {S("AB", 0, 0), D(2, 0, 8)},
         {0, 4},
         '\x0D',
         true,
         {"AB  \\r@0,0", "#2@1,3"},
         {1, 0}},
    };
    for (Case& c : cases) {
        // Block takes an initializer list, which can't be made from a vector, so the objects are
        // added afterwards. Adding them must not set the modified flag, or the refusing case below
        // would fail.
        DTextBlock& b = Block(c.width, {});
        for (DTxObject* o : c.objects)
            b.AddTail(o);
        Caret caret = c.at;
        // The caret is a copy of the case's start cell. On a refusal it has to stay where it was.
        EXPECT_EQ(b.TypeChar(caret.row, caret.col, c.c), c.ok) << c.what;
        EXPECT_EQ(layout(b), c.expected) << c.what;
        EXPECT_EQ(caret, c.caret) << c.what;
        // An accepted character counts as a change even if the layout stays the same, such as a
        // blank on an empty cell.
        EXPECT_EQ(b.IsModified(), c.ok) << c.what;
    }
}

TEST_F(TextBlockEditTest, InsertionsShiftTheFollowingText)
{
    // The inserted object is made at 0,0; the insertion gives it the caret's cell.
    struct Case {
        const char* what;
        unsigned width;
        std::vector<DTxObject*> objects;
        Caret at;
        DTxObject* inserted;
        TextBlockEditLayout expected;
        Caret caret;
    };
    // In the wrapped case the object takes cells 0,8, 0,9 and 1,0, so the rest of the string goes
    // on at 1,1 and the object at 2,0 moves three cells to 2,3. A blank character leaves no object
    // behind but still shifts what follows, from column 4 to 5. An insertion below the text first
    // adds a line break for each row it has to pass.
    std::vector<Case> cases = {
        {"a dynamic object splits a string",
         0,
         {S("ABCDEF", 0, 0), D(1, 0, 9)},
         {0, 2},
         D(3, 0, 0),
         {"AB@0,0", "#3@0,2", "CDEF@0,5", "#1@0,12"},
         {0, 5}},
        {"the split string wraps on",
         10,
         {S("ABCDEFGHIJKL", 0, 0), D(1, 2, 0)},
         {0, 8},
         D(3, 0, 0),
         {"ABCDEFGH@0,0", "#3@0,8", "IJKL@1,1", "#1@2,3"},
         {1, 1}},
        {"at a string's first cell", 40, {S("ABC", 0, 3)}, {0, 3}, D(2, 0, 0), {"#2@0,3", "ABC@0,5"}, {0, 5}},
        {"a string into a string",
         0,
         {S("ABEF", 0, 0), D(1, 0, 6)},
         {0, 2},
         S("CD", 0, 0),
         {"ABCDEF@0,0", "#1@0,8"},
         {0, 4}},
        {"a string with a line break",
         0,
         {S("ABEF", 0, 0), D(1, 0, 6)},
         {0, 2},
         S("C\x0D"
           "D",
           0, 0),
         {"ABC\\rDEF@0,0", "#1@1,5"},
         {1, 1}},
        {"a character before an object", 40, {D(2, 0, 1)}, {0, 1}, C('x', 0, 0), {"'x'@0,1", "#2@0,2"}, {0, 2}},
        {"a blank character is not kept", 40, {D(2, 0, 4)}, {0, 1}, C(' ', 0, 0), {"#2@0,5"}, {0, 2}},
        {"three rows below the text",
         0,
         {S("AB", 0, 0)},
         {3, 0},
         D(2, 0, 0),
         {"AB@0,0", "'\\r'@0,2", "'\\r'@1,0", "'\\r'@2,0", "#2@3,0"},
         {3, 2}},
        {"beyond the text of a row",
         0,
         {S("AB\x0D"
            "CD",
            0, 0)},
         {0, 5},
         D(2, 0, 0),
         {"AB@0,0", "#2@0,5", "\\rCD@0,7"},
         {0, 7}},
    };
    for (Case& c : cases) {
        DTextBlock& b = Block(c.width, {});
        for (DTxObject* o : c.objects)
            b.AddTail(o);
        Caret caret = c.at;
        // Success is asserted because the layout and the caret mean nothing after a refusal.
        ASSERT_TRUE(b.InsertObjectAt(caret.row, caret.col, c.inserted)) << c.what;
        EXPECT_EQ(layout(b), c.expected) << c.what;
        // The caret ends behind the inserted object: for "C", a break and "D" at 0,2 that is 1,1.
        EXPECT_EQ(caret, c.caret) << c.what;
        EXPECT_TRUE(b.IsModified()) << c.what;
    }
}

TEST_F(TextBlockEditTest, InsertionIsRefusedInsideADynamicObjectAndPastTheLastRow)
{
    // The object covers columns 2 to 5, so column 3 lies inside it.
    DTextBlock& b = Block(0, {D(4, 0, 2)});
    // A refused object stays with the caller, so the pointer here keeps it and frees it.
    auto inserted = std::make_unique<Field>(1);
    Caret caret{0, 3};
    EXPECT_FALSE(b.InsertObjectAt(caret.row, caret.col, inserted.get()));
    EXPECT_FALSE(b.InsertStaticChar(caret.row, caret.col, 'x'));
    EXPECT_EQ(caret, (Caret{0, 3}));
    // At the first cell an insertion goes in front of the object and does not split it.
    EXPECT_TRUE(b.CanInsertAt(0, 2, false)) << "the object's first cell";
    // The same cell is neither free nor static, so being allowed to insert there does not mean
    // being allowed to overwrite.
    EXPECT_FALSE(b.IsFreeOrStaticAt(0, 2, true));
    EXPECT_EQ(layout(b), (TextBlockEditLayout{"#4@0,2"}));

    // The limit names the last row itself: row 5 can still be made, row 6 can't.
    TestTextBlockEncoder::limits.textLimit = 5;
    EXPECT_FALSE(b.PrepareCell(6, 0)) << "rows past the model's last row are not made";
    EXPECT_TRUE(b.PrepareCell(5, 0));
    // The rows down to 5 now exist although no text was typed there.
    EXPECT_EQ(b.GetLastRow(), 5u);
}

TEST_F(TextBlockEditTest, PreparingACellPadsAnUnwrappedBlock)
{
    // Set before the characters are made, because their sizes come from this encoder.
    terminal.SetEncoderClass(Terminal::ENC_TxStaticChar, "TOTxStaticChar_K700");
    DTxStaticChar blank(' '), lineBreak('\x0D');
    // With a size of 0 the expected sums below would all be 0 and prove nothing.
    ASSERT_GT(blank.GetSize(), 0) << "the model sizes static characters";
    struct Case {
        const char* what;
        std::vector<DTxObject*> objects;
        Caret cell;
        int size;
        TextBlockEditLayout expected;
    };
    // The target cell itself is not filled. For 0,5 the text ends at column 2, so blanks go to 2,
    // 3 and 4 and the line break moves to 5. A line-break character of its own is moved instead,
    // which costs nothing. For 2,4 two line breaks are added, but no blanks on the new last row.
    std::vector<Case> cases = {
        {"blanks up to the cell",
         {S("AB\x0D"
            "CD",
            0, 0)},
         {0, 5},
         3 * blank.GetSize(),
         {"AB   \\rCD@0,0"}},
        {"on a later row of the string",
         {S("AB\x0D"
            "CD\x0D",
            0, 0)},
         {1, 4},
         2 * blank.GetSize(),
         {"AB\\rCD  \\r@0,0"}},
        {"a line break moves",
         {S("AB", 0, 0), C('\x0D', 0, 2), S("CD", 1, 0)},
         {0, 6},
         0,
         {"AB@0,0", "'\\r'@0,6", "CD@1,0"}},
        {"rows below", {S("AB", 0, 0)}, {2, 4}, 2 * lineBreak.GetSize(), {"AB@0,0", "'\\r'@0,2", "'\\r'@1,0"}},
        {"a cell that exists", {S("AB", 0, 0)}, {0, 1}, 0, {"AB@0,0"}},
    };
    for (Case& c : cases) {
        DTextBlock& b = Block(0, {});
        for (DTxObject* o : c.objects)
            b.AddTail(o);
        // The size has to be asked before the cell is prepared; afterwards the cell exists and the
        // answer would be 0.
        EXPECT_EQ(b.SizeToPrepare(c.cell.row, c.cell.col), c.size) << c.what;
        EXPECT_TRUE(b.PrepareCell(c.cell.row, c.cell.col)) << c.what;
        EXPECT_EQ(layout(b), c.expected) << c.what;
    }
    DTextBlock& wrapped = Block(10, {S("AB", 0, 0)});
    // In a wrapped block all cells of a row exist without padding, so the call succeeds and adds
    // nothing.
    EXPECT_TRUE(wrapped.PrepareCell(4, 5));
    EXPECT_EQ(layout(wrapped), (TextBlockEditLayout{"AB@0,0"}));
}

TEST_F(TextBlockEditTest, DeletingARangeClosesTheGap)
{
    // The start has an expected value of its own because the deletion may move it back to the
    // first cell of a dynamic object.
    struct Case {
        const char* what;
        unsigned width;
        std::vector<DTxObject*> objects;
        Caret start, end;
        TextBlockEditLayout expected;
        Caret newStart;
    };
    // The end cell is not part of the range: 0,1 to 0,3 removes B and C, and D closes up to column
    // 1. A dynamic object that is touched goes whole, so a start at column 4 drops back to 3 and
    // an end at 5 grows to 7. Cells are counted across rows in a wrapped block: the range 8 to 11
    // goes, and the object at 2,0 moves from cell 20 to 17, which is 1,7.
    std::vector<Case> cases = {
        {"characters of a row", 0, {S("ABCDEF", 0, 0), D(1, 0, 8)}, {0, 1}, {0, 3}, {"ADEF@0,0", "#1@0,6"}, {0, 1}},
        {"a start inside a dynamic object takes it whole",
         40,
         {S("AB", 0, 0), D(4, 0, 3), S("CD", 0, 8)},
         {0, 4},
         {0, 5},
         {"AB  CD@0,0"},
         {0, 3}},
        {"an end inside a dynamic object takes it whole",
         40,
         {S("AB", 0, 0), D(4, 0, 3), S("CD", 0, 8)},
         {0, 1},
         {0, 4},
         {"A CD@0,0"},
         {0, 1}},
        {"across a line break",
         0,
         {S("ABC\x0D"
            "DEF",
            0, 0),
          D(1, 1, 5)},
         {0, 2},
         {1, 1},
         {"ABEF@0,0", "#1@0,6"},
         {0, 2}},
        {"from beyond the end of a row",
         0,
         {S("ABCDEFGH\x0D", 0, 0), D(2, 1, 0)},
         {0, 5},
         {0, 20},
         {"ABCDE@0,0", "#2@0,5"},
         {0, 5}},
        {"a line break stays when the range ends before it",
         0,
         {S("ABCD\x0D", 0, 0), D(2, 1, 0)},
         {0, 1},
         {0, 3},
         {"AD\\r@0,0", "#2@1,0"},
         {0, 1}},
        {"across the row end of a wrapped block",
         10,
         {S("ABCDEFGHIJKL", 0, 0), D(1, 2, 0)},
         {0, 8},
         {1, 1},
         {"ABCDEFGHL@0,0", "#1@1,7"},
         {0, 8}},
        {"a string that starts in the range keeps its rest",
         40,
         {S("AB", 0, 0), D(1, 0, 3), S("XYZ", 0, 6)},
         {0, 3},
         {0, 7},
         {"AB YZ@0,0"},
         {0, 3}},
    };
    for (Case& c : cases) {
        DTextBlock& b = Block(c.width, {});
        for (DTxObject* o : c.objects)
            b.AddTail(o);
        Caret start = c.start, end = c.end;
        // All four values are passed from copies, so the table keeps the cells the case was
        // written with.
        EXPECT_TRUE(b.DeleteRange(start.row, start.col, end.row, end.col)) << c.what;
        EXPECT_EQ(layout(b), c.expected) << c.what;
        EXPECT_EQ(start, c.newStart) << c.what;
    }
}

TEST_F(TextBlockEditTest, DeletedAndPastedObjectsAreAnnouncedToTheViews)
{
    DTextBlock& b = Block(40, {S("AB", 0, 0), D(4, 0, 3), C('x', 0, 9)});
    // Kept for the comparison below and not dereferenced there, since the object is gone by then.
    DBase* dynamic = b.GetAt(b.Find(b.ObjectAt(0, 3)));
    Caret caret{0, 5};
    // Column 5 lies inside the object on columns 3 to 6, so all four cells go. The x moves from 9
    // to 5 and becomes part of the string.
    ASSERT_TRUE(b.DeleteChar(caret.row, caret.col));
    EXPECT_EQ(caret, (Caret{0, 3})) << "the caret goes to the object's first cell";
    EXPECT_EQ(layout(b), (TextBlockEditLayout{"AB   x@0,0"}));
    ASSERT_EQ(views.notices.size(), 1u) << "static text is not announced";
    EXPECT_EQ(views.notices[0], std::make_pair(ShellServices::kHintObjectDeleting, dynamic));

    // Past the end of the text nothing is deleted.
    Caret start{0, 7}, end{0, 9};
    // The text now ends at column 5, so the range from 7 to 9 is empty.
    EXPECT_FALSE(b.DeleteRange(start.row, start.col, end.row, end.col));

    DTextBlock source(4);
    source.AddTail(D(2, 0, 0));
    // The marker tells how far the block reaches; at 0,2 it makes the pasted block two cells long.
    source.AddTail(new DTxEndOfBlock(0, 2));
    views.notices.clear();
    Caret at{0, 1};
    ASSERT_TRUE(b.PasteBlock(at.row, at.col, &source));
    // The paste splits "AB". B and what follows it move two cells, from column 1 to 3, and the
    // lone A is kept as a character object.
    EXPECT_EQ(layout(b), (TextBlockEditLayout{"'A'@0,0", "#2@0,1", "B   x@0,3"}));
    ASSERT_EQ(views.notices.size(), 1u);
    EXPECT_EQ(views.notices[0].first, ShellServices::kHintBlockObjectsChanged);
    // The notice names the object that is now in this block, not the one in the source.
    EXPECT_EQ(views.notices[0].second, b.ObjectAt(0, 1));
    EXPECT_EQ(at, (Caret{0, 3}));
}

TEST_F(TextBlockEditTest, ACopiedRangePastesBackAtTheSameRelativeCells)
{
    // The copied layout includes the end-of-block marker, shown as an object one cell wide.
    struct Case {
        const char* what;
        unsigned width;
        std::vector<DTxObject*> objects;
        Caret start, end;
        TextBlockEditLayout copied;
        Caret caretAfter;
    };
    // Without wrapping, the first row moves left by the start column and later rows keep their
    // columns: the object at 0,4 becomes 0,3, the one at 1,4 stays. With wrapping, cells are
    // counted through: from 0,6 the X at 1,3 is seven cells away and lands at 0,7. A start inside
    // a dynamic object goes back to its first cell, so C moves from 8 to 8 - 3 = 5.
    std::vector<Case> cases = {
        {"unwrapped",
         0,
         {S("AB", 0, 0), D(3, 0, 4),
          S("CD\x0D"
            "EF",
            0, 8),
          D(2, 1, 4), S("GH", 1, 8)},
         {0, 1},
         {1, 6},
         {"'B'@0,0", "#3@0,3", "CD\\rEF@0,7", "#2@1,4", "#1@1,6"},
         {1, 6}},
        {"wrapped",
         10,
         {S("ABCDEFGH", 0, 0), D(3, 0, 8), S("XY", 1, 3)},
         {0, 6},
         {1, 4},
         {"GH@0,0", "#3@0,2", "'X'@0,7", "#1@0,8"},
         {0, 8}},
        {"the start inside a dynamic object",
         40,
         {S("AB", 0, 0), D(4, 0, 3), S("CD", 0, 8)},
         {0, 5},
         {0, 9},
         {"#4@0,0", "'C'@0,5", "#1@0,6"},
         {0, 6}},
    };
    for (Case& c : cases) {
        DTextBlock& b = Block(c.width, {});
        for (DTxObject* o : c.objects)
            b.AddTail(o);
        // The copy is a new block that belongs to the caller.
        std::unique_ptr<DTextBlock> copy(b.CopyRange(c.start.row, c.start.col, c.end.row, c.end.col));
        ASSERT_TRUE(copy) << c.what;
        EXPECT_EQ(copy->GetBlockWidth(), c.width) << c.what;
        EXPECT_EQ(layout(*copy), c.copied) << c.what;
        const TextBlockEditLayout before = layout(b);

        DTextBlock target(7);
        // The target gets the same width, or the cells would fall into other rows.
        target.m_BlockWidth.SetValue(int(c.width));
        Caret caret{0, 0};
        ASSERT_TRUE(target.PasteBlock(caret.row, caret.col, copy.get())) << c.what;
        TextBlockEditLayout pasted = c.copied;
        pasted.pop_back(); // the end-of-block marker stays in the copy
        EXPECT_EQ(layout(target), pasted) << c.what;
        // The caret ends at the cell of the end marker, since the paste began at 0,0.
        EXPECT_EQ(caret, c.caretAfter) << c.what;
        EXPECT_EQ(layout(b), before) << c.what << ": the copy leaves the block alone";
    }
}

TEST_F(TextBlockEditTest, PastingIntoARowMovesItsRest)
{
    DTextBlock& b = Block(0, {S("ABCD", 0, 0), D(1, 0, 6), C('\x0D', 0, 7), S("EF", 1, 0)});
    DTextBlock source(4);
    source.m_BlockWidth.SetValue(0);
    source.AddTail(S("xy\x0D"
                     "z",
                     0, 0));
    source.AddTail(D(2, 1, 2));
    // The marker at 1,4 tells where the moved rest of the row goes on.
    source.AddTail(new DTxEndOfBlock(1, 4));
    Caret caret{0, 2};
    ASSERT_TRUE(b.PasteBlock(caret.row, caret.col, &source));
    // The rest of row 0 from column 2 goes to 1,4, a shift of two columns: the object moves from 6
    // to 8 and the line break from 7 to 9. The break then joins with EF to one string.
    EXPECT_EQ(layout(b), (TextBlockEditLayout{"ABxy\\rz@0,0", "#2@1,2", "CD@1,4", "#1@1,8", "\\rEF@1,9"}));
    EXPECT_EQ(caret, (Caret{1, 4}));
    // Three objects, the end marker included, so the paste worked with copies.
    EXPECT_EQ(source.GetCount(), 3) << "the source is not consumed";
}

TEST_F(TextBlockEditTest, SearchHintsStayValidWhenObjectsGo)
{
    DTextBlock& b = Block(40, {S("AB", 0, 0), D(2, 0, 4), D(2, 0, 8), D(2, 0, 12)});
    // The hints remember objects near which a later search may start. They are set on the objects
    // at 12 and 8, and the second of these is removed below.
    b.SetSearchHintA(0, 12);
    b.SetSearchHintB(0, 8);
    // The object covers columns 12 and 13, so a search from 13 still finds it.
    EXPECT_EQ(b.FindFrom(0, 13), b.ObjectAt(0, 12));
    // Objects removed through the plain list operations take their hints
    // with them.
    b.DeleteAt(b.Find(b.ObjectAt(0, 8)));
    b.DeleteAt(b.Find(b.ObjectAt(0, 4)));
    // ObjectAt wants an object on the very cell, while FindFrom goes on to the next one, here at
    // column 12.
    EXPECT_EQ(b.ObjectAt(0, 9), nullptr);
    EXPECT_EQ(b.FindFrom(0, 9), b.ObjectAt(0, 12));
    EXPECT_EQ(b.ObjectAt(0, 1), b.FindFrom(0, 0));
    EXPECT_TRUE(b.DeleteObject(b.ObjectAt(0, 12)));
    // The cell is empty now, so the lookup gives null and the deletion answers false.
    EXPECT_FALSE(b.DeleteObject(b.ObjectAt(0, 12)));
    EXPECT_EQ(layout(b), (TextBlockEditLayout{"AB@0,0"}));
}

TEST_F(TextBlockEditTest, CaretSteps)
{
    struct Case {
        unsigned width;
        Caret from;
        int count;
        Caret to;
    };
    // One block serves all cases; the width alone is changed, which decides how the same cells are
    // stepped through.
    DTextBlock& b = Block(0, {S("ABCDE\x0D", 0, 0), S("XY", 1, 0)});
    // With width 10, cell 8 + 3 = 11 is 1,1, and stepping back past the start stops at 0,0.
    // Without wrapping a step to the right has no limit, but a step left from 1,0 goes to 0,5, the
    // cell of the line break that ends row 0.
    const Case cases[] = {
        {10, {0, 8}, 3, {1, 1}}, {10, {1, 1}, -3, {0, 8}}, {10, {0, 1}, -5, {0, 0}},
        {0, {0, 8}, 3, {0, 11}}, {0, {1, 0}, -1, {0, 5}},
    };
    for (const Case& c : cases) {
        b.m_BlockWidth.SetValue(int(c.width));
        Caret caret = c.from;
        b.AdvanceCell(caret.row, caret.col, c.count);
        EXPECT_EQ(caret, c.to) << c.width << " " << c.from << " " << c.count;
    }
    Caret next{};
    b.m_BlockWidth.SetValue(10);
    // Column 9 is the last of ten, so the next cell starts the following row.
    b.NextCell(0, 9, 'x', next.row, next.col);
    EXPECT_EQ(next, (Caret{1, 0}));
    b.NextCell(0, 4, '\x0D', next.row, next.col);
    EXPECT_EQ(next, (Caret{0, 5})) << "a line break is a cell in a wrapped block";
    b.m_BlockWidth.SetValue(0);
    b.NextCell(0, 4, '\x0D', next.row, next.col);
    EXPECT_EQ(next, (Caret{1, 0}));
    // Without wrapping the cell may lie far behind the text of its row.
    b.NextCell(0, 40, 'x', next.row, next.col);
    EXPECT_EQ(next, (Caret{0, 41}));

    // An unwrapped row has no last column.
    EXPECT_TRUE(b.IsValidCell(0, 70));
    b.m_BlockWidth.SetValue(10);
    // Columns run from 0 to width - 1, so 10 is the first one outside.
    EXPECT_FALSE(b.IsValidCell(0, 10));
    EXPECT_FALSE(b.IsValidCell(-1, 0));
}
