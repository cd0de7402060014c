/*
 * Checks how a character-cell object works out where it ends, which cells it covers and how it
 * describes itself. The length comes from the object, while the line width, the wrapping and the
 * line break character come from its parent. A test therefore adds a Numeric to a block, an alarm
 * or a plain container with AddTail before asking for positions. Rows and columns count from 0;
 * only the description text counts from 1.
 */
#include "screenobjects/DTxObject.h"

#include "docmodel/ObjectTypeTable.h"
#include "project/DBlock.h"
#include "tests/support/ContentTerminal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A text block stand-in: a block of the text block's kind with its width.
class TextObjectWidthBlock : public DBlock {
    DECLARE_FIELD_LEVEL(TextObjectWidthBlock, DBlock)
public:
    struct BlockwidthField : DUnsigned {
        const char* GetKeyword() const override { return "Blockwidth"; }
    };
    // The width goes through int because the field is set with a signed value. A width of 0 gives
    // a block whose lines do not wrap.
    explicit TextObjectWidthBlock(unsigned width, unsigned no = 7) : DBlock(no) { m_width.SetValue(int(width)); }
    int GetTypeId() const override { return 5; }
    BlockwidthField m_width;
};
IMPLEMENT_FIELD_LEVEL(TextObjectWidthBlock, DBlock)
int TextObjectWidthBlock::EnumFields(DBase* o, int i, FieldRef& r)
{
    return PickField(r, i, {&static_cast<TextObjectWidthBlock*>(o)->m_width});
}

// An alarm stand-in.
struct AlarmLike : DContainer {
    int GetTypeId() const override { return 6; }
};

// A dynamic object of a given length under the analog numeric's kind.
struct Numeric : DTxDynamic {
    Numeric(unsigned row, unsigned col, unsigned n) : DTxDynamic(row, col), length(n) {}
    int GetTypeId() const override { return 62; }
    unsigned GetLength() const override { return length; }
    unsigned length;
};

// Packs row and column into a pair so that one expectation compares both and prints both on
// failure.
std::pair<unsigned, unsigned> endOf(const DTxObject& o) { return {o.GetEndRow(), o.GetEndCol()}; }

} // namespace

TEST(TextObjectTest, EndPositionWrapsAtTheBlockWidth)
{
    TextObjectWidthBlock block(40);
    struct Case {
        unsigned row, col, length, endRow, endCol;
    };
    // The end is the cell after the last one. At width 40, column 37 plus 5 is 42, so the end is
    // one row down at column 2. Column 37 plus 3 is exactly 40, which gives column 0 of the next
    // row, not column 40. A length of 0 ends where it starts.
    for (const Case& c : {Case{2, 37, 5, 3, 2}, Case{2, 37, 3, 3, 0}, Case{4, 39, 1, 5, 0}, Case{0, 0, 0, 0, 0}}) {
        auto* o = new Numeric(c.row, c.col, c.length);
        block.AddTail(o);
        EXPECT_EQ(endOf(*o), std::make_pair(c.endRow, c.endCol)) << c.col << "+" << c.length;
    }
    Numeric* last = nullptr;
    POSITION p;
    // GetFirst sets the position and GetNext moves it on. Every child here is a Numeric, which the
    // static_cast relies on, and just one case starts at column 39.
    for (DBase* c = block.GetFirst(p); c; c = block.GetNext(p))
        if (static_cast<Numeric*>(c)->GetCol() == 39)
            last = static_cast<Numeric*>(c);
    ASSERT_TRUE(last);
    // The argument is the position being judged: (5,0) lies after the object, (4,38) before it.
    // The object covers the single cell (4,39).
    EXPECT_TRUE(last->IsAfter(5, 0));
    EXPECT_TRUE(last->Contains(4, 39));
    EXPECT_TRUE(last->IsBefore(4, 38));
    EXPECT_FALSE(last->IntersectsBox(0, 0, 10, 38)); // columns end at 38
    EXPECT_TRUE(last->IntersectsBox(0, 0, 10, 39));
}

TEST(TextObjectTest, ParentsDecideWidthWrappingAndLineBreak)
{
    TextObjectWidthBlock unwrapped(0);
    auto* wide = new Numeric(3, 10, 50);
    unwrapped.AddTail(wide);
    EXPECT_TRUE(wide->IsUnwrapped());
    EXPECT_EQ(endOf(*wide), std::make_pair(3u, 60u));
    char row[64];
    std::fill(row, row + 64, '.');
    // Row 3, columns 0 to 63 with both ends included, so the buffer needs 64 characters. Cells 10
    // to 59 are drawn and the others keep what the caller put there.
    wide->GetRowCells(row, 3, 0, 63);
    EXPECT_EQ(std::string(row, 12), "..........#-");
    EXPECT_EQ(row[59], '-');
    EXPECT_EQ(row[60], '.');
    EXPECT_EQ(wide->GetLineBreakChar(), '\x0D');

    AlarmLike alarm;
    auto* inAlarm = new Numeric(0, 30, 12);
    alarm.AddTail(inAlarm);
    // An alarm also gives width 0, yet its object does not count as unwrapped, so the width alone
    // does not tell the two cases apart.
    EXPECT_EQ(inAlarm->GetLineWidth(), 0u);
    EXPECT_FALSE(inAlarm->IsUnwrapped());
    EXPECT_EQ(endOf(*inAlarm), std::make_pair(0u, 42u));
    EXPECT_EQ(inAlarm->GetLineBreakChar(), '\x0A');

    DContainer other;
    auto* elsewhere = new Numeric(0, 0, 3);
    other.AddTail(elsewhere);
    // A parent that is neither a text block nor an alarm gives width 1, and no parent at all gives
    // 0.
    EXPECT_EQ(elsewhere->GetLineWidth(), 1u);
    Numeric loose(0, 0, 3);
    EXPECT_EQ(loose.GetLineWidth(), 0u);
}

TEST(TextObjectTest, PlaceholderCellsWrapAtTheBlockWidth)
{
    TextObjectWidthBlock block(10);
    auto* o = new Numeric(1, 8, 4);
    block.AddTail(o);
    char first[10], second[10];
    std::fill(first, first + 10, '.');
    std::fill(second, second + 10, '.');
    // Four cells from (1,8) at width 10 are (1,8), (1,9), (2,0) and (2,1). The '#' marks just the
    // first cell of the object, so the second row starts with '-'.
    o->GetRowCells(first, 1, 0, 9);
    o->GetRowCells(second, 2, 0, 9);
    EXPECT_EQ(std::string(first, 10), "........#-");
    EXPECT_EQ(std::string(second, 10), "--........");

    // A damaged length (from a file or a terminal) draws a full row and
    // returns at once instead of walking four billion cells.
    auto* damaged = new Numeric(0, 0, 0xFFFFFFFFu);
    block.AddTail(damaged);
    std::fill(second, second + 10, '.');
    damaged->GetRowCells(second, 2, 0, 9);
    EXPECT_EQ(std::string(second, 10), "----------");

    char text[5];
    Numeric six(0, 0, 6);
    // The limit counts cells without the terminator, hence five bytes for a limit of 4. The six
    // cells are cut to four.
    EXPECT_EQ(six.GetDisplayText(text, 4), 4);
    EXPECT_EQ(std::string(text), "#---");
}

TEST(TextObjectTest, RangeTestIgnoresTheOrderOfTheCorners)
{
    TextObjectWidthBlock block(40);
    auto* o = new Numeric(2, 10, 5); // cells (2,10)..(2,14)
    block.AddTail(o);
    struct Case {
        unsigned r1, c1, r2, c2;
        bool hit;
    };
    // Column 14 is the last cell covered, so a range from column 15 misses, and one that ends at
    // column 9 stops a cell short.
    for (const Case& c :
         {Case{2, 12, 2, 20, true}, Case{2, 15, 2, 20, false}, Case{0, 0, 2, 9, false}, Case{0, 0, 2, 10, true}}) {
        EXPECT_EQ(o->IntersectsRange(c.r1, c.c1, c.r2, c.c2), c.hit) << c.r1 << "," << c.c1;
        EXPECT_EQ(o->IntersectsRange(c.r2, c.c2, c.r1, c.c1), c.hit) << "reversed";
    }
}

TEST(TextObjectTest, DescriptionShowsPositionsFromOne)
{
    CString name;
    // The name is looked up in the same table the object uses, so the test holds whatever the
    // display text is.
    GetTypeDisplayName(62, name);
    TextObjectWidthBlock block(40, 7);
    auto* o = new Numeric(0, 0, 1);
    block.AddTail(o);
    EXPECT_EQ(o->GetDescription(), CString("Block 7: ") + name + ", [1,1]");

    CString alarmName;
    GetTypeDisplayName(6, alarmName);
    AlarmLike alarm;
    auto* a = new Numeric(0, 4, 1);
    alarm.AddTail(a);
    // The alarm's name stands apart from the object's, as a block's does.
    EXPECT_EQ(a->GetDescription(), alarmName + ": " + name + ", [1,5]");
    // Without a parent the description has no prefix.
    Numeric loose(2, 3, 1);
    EXPECT_EQ(loose.GetDescription(), name + ", [3,4]");
}

TEST(TextObjectTest, PositionIsComparedAndCopied)
{
    Numeric a(2, 3, 1), b(2, 3, 1);
    EXPECT_TRUE(a.IsEqual(&b));
    b.SetCol(4);
    EXPECT_FALSE(a.IsEqual(&b));
    Numeric c(0, 0, 1);
    // Both objects have length 1, so the column changed above is what the assignment has to carry
    // over.
    c = b;
    EXPECT_EQ(c.GetCol(), 4u);
    EXPECT_TRUE(c.IsEqual(&b));
}
