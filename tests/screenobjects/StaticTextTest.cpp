/*
 * Exercises static strings, static characters and the end-of-block mark: editing, writing and
 * reading back, library references, layout, splitting and checking. For a round trip, fields()
 * writes an object into a memory archive, and readBack() puts a section around that text and reads
 * it into a second object. Escapes can thus be compared both in their file form and as characters.
 * Layout tests place objects in a block whose width decides where rows break. Library tests keep a
 * TestTextIndex in scope while the texts are used, since a text is given only the number of its
 * entry.
 */
#include "screenobjects/DTxStatic.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "project/DBlock.h"
#include "tests/support/TestTextIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A text block stand-in of a given width.
class StaticTextWidthBlock : public DBlock {
    DECLARE_FIELD_LEVEL(StaticTextWidthBlock, DBlock)
public:
    struct BlockwidthField : DUnsigned {
        const char* GetKeyword() const override { return "Blockwidth"; }
    };
    // Tests pass 0 for a block that does not wrap; a width of 10 makes rows break after column 9.
    explicit StaticTextWidthBlock(unsigned width) : DBlock(1) { m_width.SetValue(int(width)); }
    int GetTypeId() const override { return 5; }
    BlockwidthField m_width;
};
IMPLEMENT_FIELD_LEVEL(StaticTextWidthBlock, DBlock)
int StaticTextWidthBlock::EnumFields(DBase* o, int i, FieldRef& r)
{
    // The enumerator is handed a plain DBase, so the cast holds only for an object of this class.
    // The list names just the field declared at this level.
    return PickField(r, i, {&static_cast<StaticTextWidthBlock*>(o)->m_width});
}

std::string staticTextText(const DTxStaticString& s)
{
    // The length is passed along so that a zero character inside the text would not cut the copy
    // short.
    return std::string(s.GetText().c_str(), size_t(s.GetText().GetLength()));
}

std::string fields(DBase& o)
{
    TextArchive ar;
    ar.OpenMemory();
    // EXPECT reports a failed write but lets the helper go on, so the caller still gets whatever
    // text was written.
    EXPECT_TRUE(o.WriteFields(ar));
    ar.Close();
    return ar.GetWrittenText();
}

void readBack(DBase& o, const std::string& written, const char* section)
{
    TextArchive ar;
    // The written text must end with a line feed, or [End] would be joined to the last field's
    // line.
    ar.OpenText(std::string("[") + section + "]\n" + written + "[End]\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    // The result is not looked at here; callers compare the fields of the object instead.
    o.ReadText(ar);
}

} // namespace

TEST(StaticTextTest, EditingPadsDeletesAndSplits)
{
    DTxStaticString s("ab", 0, 0);
    // Position 5 lies beyond the two characters, so positions 2 to 4 are filled with blanks and X
    // lands at 5.
    s.InsertChar(5, 'X');
    EXPECT_EQ(staticTextText(s), "ab   X");
    s.SetCharAt(1, 'B');
    EXPECT_EQ(staticTextText(s), "aB   X");

    DTxStaticString five("abcde", 0, 0);
    // A count that runs past the end is cut down: from position 3 of five characters only "de" can
    // go, and the call still returns true. Position 3 of the remaining three has nothing behind
    // it, so the next call returns false.
    EXPECT_TRUE(five.DeleteChars(3, 10));
    EXPECT_EQ(staticTextText(five), "abc");
    EXPECT_FALSE(five.DeleteChars(3, 1));
    EXPECT_EQ(staticTextText(five), "abc");

    DTxStaticString abc("abc", 2, 4);
    // A split at the end would leave an empty tail, so there is no new object. A split at 0 is
    // allowed: the whole text moves to the tail, which starts at the old cell (2,4), and the
    // original stays behind empty. The caller owns the tail.
    EXPECT_EQ(abc.SplitAt(3), nullptr);
    std::unique_ptr<DTxStaticString> tail(abc.SplitAt(0));
    ASSERT_TRUE(tail);
    EXPECT_EQ(staticTextText(*tail), "abc");
    EXPECT_EQ(tail->GetRow(), 2u);
    EXPECT_EQ(tail->GetCol(), 4u);
    EXPECT_EQ(staticTextText(abc), "");
}

TEST(StaticTextTest, LongTextsTravelInQuotedPiecesWithEscapes)
{
    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += char('A' + i % 26);
    DTxStaticString s(sixty.c_str(), 1, 2);
    const std::string written = fields(s);
    // Sixty characters are written as a piece of 48 and one of 12, hence two Text lines and no
    // third.
    const size_t first = written.find("Text=\""), second = written.find("Text=\"", first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(written.find("Text=\"", second + 1), std::string::npos);
    // The offset 6 skips the opening Text=" and the 49 characters are the 48 of the piece plus its
    // closing quote.
    EXPECT_EQ(written.substr(first + 6, 49), sixty.substr(0, 48) + "\"");
    DTxStaticString back;
    readBack(back, written, "TxStaticString");
    EXPECT_EQ(staticTextText(back), sixty);
    EXPECT_EQ(back.GetCol(), 2u);

    DTxStaticString special("a\x0D\"\\b", 0, 0);
    const std::string escaped = fields(special);
    // Undoing the C++ escapes, the file holds a\r\"\\b between the quotes: carriage return, quote
    // and backslash each become two characters.
    EXPECT_NE(escaped.find("Text=\"a\\r\\\"\\\\b\""), std::string::npos) << escaped;
    DTxStaticString again;
    readBack(again, escaped, "TxStaticString");
    EXPECT_EQ(staticTextText(again), "a\x0D\"\\b");

    DTxStaticChar c('\x0D', 0, 3);
    DTxStaticChar cback;
    readBack(cback, fields(c), "TxStaticChar");
    EXPECT_EQ(cback.GetChar(), '\x0D');
    EXPECT_EQ(cback.GetCol(), 3u);
}

TEST(StaticTextTest, LineFeedsAreEscapedInTheFile)
{
    DTxStaticString s("a\nb", 0, 0);
    const std::string written = fields(s);
    // The file is read line by line, so a raw line feed would break the field in two.
    EXPECT_NE(written.find("Text=\"a\\nb\""), std::string::npos) << written;
    DTxStaticString back;
    readBack(back, written, "TxStaticString");
    EXPECT_EQ(staticTextText(back), "a\nb");

    DTxStaticChar c('\n', 0, 0);
    // A single character is written without quotes: backslash and n, then the real end of the
    // line.
    EXPECT_NE(fields(c).find("Char=\\n\n"), std::string::npos) << fields(c);
    DTxStaticChar cback;
    readBack(cback, fields(c), "TxStaticChar");
    EXPECT_EQ(cback.GetChar(), '\n');

    // Outside the library a text that merely starts like a reference stays
    // a text.
    DTxStaticString plain("@12 pumps", 0, 0);
    DTxStaticString plainBack;
    readBack(plainBack, fields(plain), "TxStaticString");
    EXPECT_EQ(staticTextText(plainBack), "@12 pumps");
    // Index 0 means that the text belongs to no library entry.
    EXPECT_EQ(plainBack.m_Text.GetLibIndex(), 0u);
}

TEST(StaticTextTest, PlainTextsThatLookLikeReferencesComeBackUnchanged)
{
    // Outside the library "@0" and "@12" are the string's own texts: they
    // are written with the at sign escaped, and read back as they were.
    for (const char* text : {"@0", "@12", "@4294967295"}) {
        DTxStaticString s(text, 0, 0);
        const std::string written = fields(s);
        // Adding 1 to the pointer skips the at sign, so for "@12" the expected line is
        // Text="\@12".
        EXPECT_NE(written.find(std::string("Text=\"\\@") + (text + 1) + "\"\n"), std::string::npos) << written;
        DTxStaticString back;
        readBack(back, written, "TxStaticString");
        EXPECT_EQ(staticTextText(back), text);
        EXPECT_EQ(back.m_Text.GetLibIndex(), 0u) << text;
        // Writing the copy again must give the same lines, so repeated saving does not pile up
        // escapes.
        EXPECT_EQ(fields(back), written) << text;
    }
    // Not every at sign: a text that does not read as a reference.
    EXPECT_NE(fields(*std::make_unique<DTxStaticString>("@12 pumps", 0, 0)).find("Text=\"@12 pumps\""),
              std::string::npos);

    // A file that writes the reference form unescaped (as every file of
    // the earlier program does) still names the library entry.
    DTxStaticString earlier;
    readBack(earlier, "Row=0\nCol=0\nText=\"@12\"\n", "TxStaticString");
    EXPECT_EQ(earlier.m_Text.GetLibIndex(), 12u);

    // In the library the reference is written as it stands.
    TestTextIndex index;
    index.Put(12, "Hello");
    DTxStaticString entry;
    entry.m_Text.SetLibIndex(12);
    EXPECT_NE(fields(entry).find("Text=\"@12\"\n"), std::string::npos) << fields(entry);
}

TEST(StaticTextTest, LibraryEntriesInTheFileAndInEditing)
{
    TestTextIndex index;
    // The second language is copied before entry 12 exists, so its text has to be set separately
    // below.
    index.languages.push_back(index.languages[0]);
    index.Put(12, "Hello");
    index.languages[1].entries[12].text = "Bonjour!";
    DTxStaticString s;
    s.m_Text.SetLibIndex(12);
    EXPECT_NE(fields(s).find("Text=\"@12\""), std::string::npos) << fields(s);
    DTxStaticString back;
    readBack(back, fields(s), "TxStaticString");
    EXPECT_EQ(back.m_Text.GetLibIndex(), 12u);
    EXPECT_EQ(staticTextText(back), "Hello");

    // The layout makes room for the longest language; character access
    // stays within the current one.
    EXPECT_EQ(s.GetLength(), 8u);
    EXPECT_EQ(s.GetCurrentTextLength(), 5);
    // Position 6 is inside the 8 places of "Bonjour!" but past the 5 characters of "Hello", so no
    // character is found there, while position 7 still has a cell in the layout.
    EXPECT_EQ(s.GetCharAt(6), 0);
    char buffer[20] = {};
    EXPECT_EQ(s.GetDisplayText(buffer, sizeof buffer), 5);
    unsigned row = 0, col = 0;
    EXPECT_TRUE(s.IndexToCellFor(0, 7, row, col));
    EXPECT_EQ(col, 7u);

    // Splitting leaves the shared entry whole.
    DTxStaticString* tail = s.SplitAt(2);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(staticTextText(s), "He");
    EXPECT_EQ(staticTextText(*tail), "llo");
    // After the split s shows "He", yet the entry still reads "Hello": the cut changes the string
    // and not the library text.
    EXPECT_EQ(std::string(index.TextOf(12).c_str()), "Hello");
    delete tail;

    DTxStaticChar c;
    // This test puts no entry 4 into the index; the reference is written by its number alone, and
    // without quotes.
    c.m_Text.SetLibIndex(4);
    EXPECT_NE(fields(c).find("Char=@4\n"), std::string::npos) << fields(c);
    DTxStaticChar cback;
    readBack(cback, fields(c), "TxStaticChar");
    EXPECT_EQ(cback.m_Text.GetLibIndex(), 4u);
}

TEST(StaticTextTest, LineLayoutInAnUnwrappedBlock)
{
    StaticTextWidthBlock block(0);
    // The literal is in two parts because c, d and e are hex digits and would otherwise be read as
    // part of \x0D.
    auto* s = new DTxStaticString("ab\x0D"
                                  "cde",
                                  2, 4);
    block.AddTail(s);
    // "ab" takes columns 4 and 5 of row 2, the carriage return moves on to row 3, and "cde" fills
    // columns 0 to 2. The end column is one past the last character.
    EXPECT_EQ(s->GetEndRow(), 3u);
    EXPECT_EQ(s->GetEndCol(), 3u);
    int index = -1;
    EXPECT_TRUE(s->CellToIndex(3, 1, index));
    // The carriage return counts as index 2, so c is 3 and d, at column 1, is 4.
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(s->CellToIndex(2, 7, index));
    EXPECT_EQ(s->GetRowLength(3), 3);

    auto* c = new DTxStaticChar('\x0D', 5, 9);
    block.AddTail(c);
    EXPECT_EQ(c->GetEndRow(), 6u);
    EXPECT_EQ(c->GetEndCol(), 0u);
}

TEST(StaticTextTest, FlowingLayoutWrapsAtTheWidth)
{
    StaticTextWidthBlock block(10);
    auto* s = new DTxStaticString("0123456789AB", 0, 5);
    block.AddTail(s);
    // Columns 5 to 9 of row 0 take "01234", and the other seven characters go to row 1.
    EXPECT_EQ(s->GetEndRow(), 1u);
    EXPECT_EQ(s->GetEndCol(), 7u);
    CString row1;
    ASSERT_TRUE(s->GetRowText(1, row1));
    EXPECT_EQ(row1, "56789AB");
    char cells[10];
    // The dots show which cells GetRowCells leaves alone: it fills only those the text covers. The
    // last two arguments are the first and last column, both included.
    std::fill(cells, cells + 10, '.');
    s->GetRowCells(cells, 1, 0, 9);
    EXPECT_EQ(std::string(cells, 10), "56789AB...");

    StaticTextWidthBlock forty(40);
    auto* c = new DTxStaticChar('Z', 3, 39);
    forty.AddTail(c);
    char row[40];
    std::fill(row, row + 40, '.');
    c->GetRowCells(row, 3, 0, 39);
    EXPECT_EQ(row[39], 'Z');
}

TEST(StaticTextTest, SplittingIntoLinesDropsEmptyLines)
{
    StaticTextWidthBlock block(0);
    auto* s = new DTxStaticString("ab\x0D\x0D"
                                  "cd",
                                  1, 2);
    block.AddTail(s);
    CObList lines;
    s->SplitIntoLines(lines);
    ASSERT_EQ(lines.GetCount(), 2);
    auto* first = static_cast<DTxStaticString*>(lines.GetHead());
    auto* last = static_cast<DTxStaticString*>(lines.GetTail());
    EXPECT_EQ(staticTextText(*first), "ab");
    EXPECT_EQ(first->GetRow(), 1u);
    EXPECT_EQ(staticTextText(*last), "cd");
    // The empty row 2 yields no string, but it still counts, so "cd" keeps row 3. It starts at
    // column 0, as the indent of 2 applies to the first row only.
    EXPECT_EQ(last->GetRow(), 3u);
    EXPECT_EQ(last->GetCol(), 0u);
    EXPECT_EQ(staticTextText(*s), "ab\x0D\x0D"
                                  "cd"); // the original is untouched
    // The list holds bare pointers, so the new strings must be deleted here. GetNext moves p on
    // before the string it returned is deleted.
    for (POSITION p = lines.GetHeadPosition(); p;)
        delete static_cast<DTxStaticString*>(lines.GetNext(p));
}

TEST(StaticTextTest, ControlCharactersFailTheCheckWithTheirCell)
{
    DTxStaticString s("ab\x07", 1, 2);
    EXPECT_EQ(s.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrInvalidCharacter);
    // The bad character is at index 2 of a text that starts at row 1, column 2, so its cell is
    // (1,4); the message counts from 1 and says [2,5].
    EXPECT_NE(std::string(GetErrorText().c_str()).find("code=0x07 at [2,5]"), std::string::npos)
        << GetErrorText().c_str();
    // A carriage return is a control character too, but it passes as a line break.
    DTxStaticString fine("a\x0D"
                         "b",
                         0, 0);
    EXPECT_EQ(fine.Verify(nullptr), 1);
    DTxStaticChar bell('\x01', 0, 0);
    EXPECT_EQ(bell.Verify(nullptr), 0);
    DTxEndOfBlock end;
    EXPECT_EQ(end.IsEndOfBlock(), 1);
    EXPECT_EQ(end.IsSupportedByTerminal(), 1);
}
