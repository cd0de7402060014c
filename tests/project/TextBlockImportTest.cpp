/*
 * Checks how a text block in the older text format is read into a DTextBlock, by comparing header
 * values, layout, notes and the stream's final position. Each test first sets up a
 * TextObjectProject; most then build an Import, which moves a stream to the block's header, runs
 * ImportOldFormat once and keeps stream, block and notes for inspection. Layout strings read as
 * text@row,col, with #n for an object n cells long and quotes round a single static character.
 * ImportOldFormat returns true when it stops with entries left in the stream and false when the
 * stream has ended.
 */
#include "project/DTextBlock.h"

#include "docmodel/TextLineStream.h"
#include "platform/base/File.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "screenobjects/DTxAnalog.h"
#include "tests/support/TextBlockObjects.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace textblocktest;
using TextBlockImportLayout = std::vector<std::string>;

std::string textBlockImportS(const CString& text) { return std::string(text.c_str()); }

std::string fixture(const char* name)
{
    // The path is a temporary string, but it lives until ReadAll has returned, so the pointer from
    // c_str() stays valid for the call.
    std::vector<unsigned char> data = CFile::ReadAll((std::string(PNF_FIXTURE_DIR) + "/project/" + name).c_str());
    return std::string(data.begin(), data.end());
}

// A stream standing on the first section named TextBlock.
TextLineStream atBlock(const std::string& text)
{
    // ReadEntry moves on one entry at a time, so the loop leaves the stream on the section header
    // with nothing after it read. Text without a TextBlock section gives a stream at its end.
    TextLineStream in(text);
    while (in.ReadEntry())
        if (in.IsSection() && in.GetSection() == "TextBlock")
            break;
    return in;
}

// The import runs in the constructor body because block and notes, declared after the stream,
// exist only by then. The stream is kept since its position after the import is part of the
// result.
struct Import {
    explicit Import(const std::string& text) : in(atBlock(text)) { result = block.ImportOldFormat(in, &notes); }
    TextLineStream in;
    DTextBlock block;
    std::vector<CString> notes;
    bool result = false;

    // Plain strings let a test compare the whole list at once and see both lists printed when they
    // differ.
    std::vector<std::string> Notes() const
    {
        std::vector<std::string> out;
        for (const CString& n : notes)
            out.push_back(textBlockImportS(n));
        return out;
    }
};

} // namespace

// In the third row one blank and the five characters a\bqc fill columns 0 to 5, so the object of
// three cells starts at column 6 and the line break stands at column 9.
TEST(TextBlockImportTest, AnOlderBlockReadsItsHeaderKeysObjectsAndRows)
{
    TextObjectProject project;
    Import import(fixture("older_text_block.txt"));
    EXPECT_TRUE(import.result);
    DTextBlock& b = import.block;
    EXPECT_EQ(b.GetNo(), 12u);
    EXPECT_EQ(textBlockImportS(b.m_Name.GetString()), "Pumps");
    EXPECT_EQ(textBlockImportS(b.m_IODisplay.GetAddress()), "D10");
    EXPECT_EQ(textBlockImportS(b.m_IOPrinter.GetAddress()), "D11");
    EXPECT_EQ(textBlockImportS(b.m_IOPrCompl.GetAddress()), "D12");
    EXPECT_EQ(b.m_PrComplIOReset.GetValue(), 1);
    EXPECT_EQ(b.m_StatusWord.GetValue(), 5);
    EXPECT_EQ(textBlockImportS(b.m_Password.GetString()), "abc");
    EXPECT_EQ(b.GetBlockWidth(), 0u);

    DKeyContainer* keys = b.GetLocalKeys();
    ASSERT_EQ(keys->GetCount(), 2);
    // ASSERT rather than EXPECT, because the next line dereferences what FindKey returned.
    ASSERT_TRUE(keys->FindKey(3));
    EXPECT_EQ(keys->FindKey(3)->m_Type.GetValue(), int(KeyAction::PageDown));
    ASSERT_TRUE(keys->FindKey(4));
    EXPECT_EQ(textBlockImportS(keys->FindKey(4)->m_IO.GetAddress()), "D40");

    // The rows: "abcdef", object 7 (five cells), " x" and a line break; a
    // row of four blanks moves the cell only; an unknown handle places
    // nothing and the row goes on; escapes; the indent of the block's depth
    // is not text. Then the static text is normalised.
    EXPECT_EQ(layout(b),
              (TextBlockImportLayout{"abcdef@0,0", "#5@0,6", "x\\r     tail\\r a\\bqc@0,12", "#3@2,6", "'\\r'@2,9"}));
    // Column 6 is the first cell of object 7, straight after the six letters. The cast also checks
    // that the object was built as a numeric.
    auto* numeric = dynamic_cast<DTxAnaNumeric*>(b.ObjectAt(0, 6));
    ASSERT_TRUE(numeric);
    EXPECT_EQ(textBlockImportS(numeric->m_IO.GetAddress()), "D100");

    EXPECT_EQ(import.Notes(), (std::vector<std::string>{
                                  "Text block 12: a text row names object 00099, which the block does not hold.",
                                  "Text block 12: 1 object(s) that no text row places were left out.",
                              }));
    // The stream stands on the next block.
    EXPECT_TRUE(import.in.IsSection());
    EXPECT_EQ(textBlockImportS(import.in.GetSection()), "TextBlock");
}

// Every row text goes into the same small block, with handle 7 five cells wide and handle 2 three.
// In the wrapped case, a to j fill the ten columns of row 0, k and l take (1, 0) and (1, 1), the
// object covers (1, 2) to (1, 4), and xy starts at (1, 5).
TEST(TextBlockImportTest, RowsAreLaidOutCellByCell)
{
    TextObjectProject project;
    struct Case {
        const char* what;
        const char* header;
        const char* rows;
        TextBlockImportLayout expected;
    };
    // The objects stand after the rows that name them, so the cells of a row can be settled only
    // once the objects have been read too.
    const char* objects = "[[Analog]]\nHandle=7\nPositions=5\n[[Analog]]\nHandle=2\nPositions=3\n";
    // A # takes exactly five digits: #0000212 is handle 2 followed by the text 12, while #9 and a
    // bare # vanish and leave the text around them. A tab moves one cell just as a blank does, so
    // the four characters before #00002 put it in column 4. A lone backslash at the end of a row
    // is dropped.
    const Case cases[] = {
        // Before normalising, " x" and the line break stand at (0, 11) and
        // the next row starts at (1, 0).
        {"the object's cells", "", "abcdef#00007 x\\r\nQ\n", {"abcdef@0,0", "#5@0,6", "x\\rQ@0,12"}},
        {"a wrapped block", "BlockType=10\n", "abcdefghijkl#00002xy\n", {"abcdefghijkl@0,0", "#3@1,2", "xy@1,5"}},
        {"escapes", "", "a\\\\b\\qc\\\n", {"a\\bqc@0,0"}},
        {"blanks and tabs move the cell", "", " \t  #00002\n", {"#3@0,4"}},
        {"an unknown handle", "", "ab#00009cd\n", {"abcd@0,0"}},
        {"fewer than five digits", "", "ab#9 cd#\n", {"ab cd@0,0"}},
        {"more than five digits", "", "#0000212\n", {"#3@0,0", "12@0,3"}},
    };
    for (const Case& c : cases) {
        // The \e line closes the rows. The blank line after it is needed, since a section directly
        // after \e ends the import, as the next test shows.
        const std::string text =
            std::string("[TextBlock]\nBlockNo=5\n") + c.header + "[[Text]]\nText=\n" + c.rows + "\\e\n\n" + objects;
        Import import(text);
        EXPECT_FALSE(import.result) << c.what << ": the stream ended";
        EXPECT_EQ(layout(import.block), c.expected) << c.what;
    }
}

TEST(TextBlockImportTest, WhatTheBlockCannotTakeIsToldAndTheRestKept)
{
    TextObjectProject project;
    // One unbroken run that is too long for its row; none of it is kept, not even the part that
    // would fit. The string must outlive the table, which holds only a pointer to its characters.
    const std::string longRow = "[TextBlock]\nBlockNo=4\n[[Text]]\nText=\n" + std::string(65540, 'x') + "\n\\e\n";
    struct Case {
        const char* what;
        const char* text;
        bool result;
        unsigned no, width, status;
        TextBlockImportLayout layout;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"numbers that do not fit",
         "[TextBlock]\nBlockNo=99999999999999999999\nBlockType=-3\nStatusWord=70000\n",
         false,
         0,
         0,
         0,
         {},
         {"Line 2: the value of BlockNo does not fit and was ignored.",
          "Line 3: the value of BlockType does not fit and was ignored.",
          "Line 4: the value of StatusWord does not fit and was ignored."}},
        {"an unknown section stops the reading; the rows read are kept",
         "[TextBlock]\nBlockNo=4\nStatusWord=2\n[[Text]]\nText=\nab\n\\e\n\n[[Gauge]]\nStatusWord=7\n",
         true,
         4,
         0,
         2,
         {"ab@0,0"},
         {"Line 9: '[[Gauge]]' does not belong in text block 4; the import of the block stops there."}},
        {"a section right after the rows",
         "[TextBlock]\nBlockNo=4\n[[Text]]\nText=\nab\n\\e\n[[Analog]]\nHandle=1\n",
         true,
         4,
         0,
         0,
         {"ab@0,0"},
         {"Line 7: '[[Analog]]' does not belong in text block 4; the import of the block stops there."}},
        {"rows without their end",
         "[TextBlock]\nBlockNo=4\n[[Text]]\nText=\nab\n",
         false,
         4,
         0,
         0,
         {"ab@0,0"},
         {"Text block 4: the text rows end without their closing line."}},
        {"an object without a handle",
         "[TextBlock]\nBlockNo=4\n[[Digital]]\nIO=M1\n",
         false,
         4,
         0,
         0,
         {},
         {"Text block 4: 1 object(s) that no text row places were left out."}},
        {"an object that reaches past the last column",
         "[TextBlock]\nBlockNo=4\n[[Text]]\nText=\nab#00001cd\n\\e\n\n[[Analog]]\nHandle=1\nPositions=65535\n",
         false,
         4,
         0,
         0,
         {"ab@0,0"},
         {"Text block 4: the text runs past the last cell a block can hold; the rest was left out."}},
        {"text that reaches past the last column",
         longRow.c_str(),
         false,
         4,
         0,
         0,
         {},
         {"Text block 4: the text runs past the last cell a block can hold; the rest was left out."}},
        {"the next block at the same depth ends this one quietly",
         "[TextBlock]\nBlockNo=4\n[TextBlock]\nBlockNo=5\n",
         true,
         4,
         0,
         0,
         {},
         {}},
    };
    for (const Case& c : cases) {
        Import import(c.text);
        EXPECT_EQ(import.result, c.result) << c.what;
        EXPECT_EQ(import.block.GetNo(), c.no) << c.what;
        EXPECT_EQ(import.block.GetBlockWidth(), c.width) << c.what;
        EXPECT_EQ(unsigned(import.block.m_StatusWord.GetValue()), c.status) << c.what;
        EXPECT_EQ(layout(import.block), c.layout) << c.what;
        EXPECT_EQ(import.Notes(), c.notes) << c.what;
    }
}

TEST(TextBlockImportTest, OnlyATextBlockSectionIsRead)
{
    TextObjectProject project;
    TextLineStream in("[Key]\nKeyName=F1\n");
    ASSERT_TRUE(in.ReadEntry());
    DTextBlock block(3);
    // The list for notes is optional. The result is true because the stream still stands on the
    // Key section, and the block keeps the number from its constructor.
    EXPECT_TRUE(block.ImportOldFormat(in));
    EXPECT_EQ(block.GetNo(), 3u);
    ASSERT_TRUE(in.ReadEntry()) << "nothing was read";
    EXPECT_TRUE(in.IsKey("KeyName"));
}

TEST(TextBlockImportTest, ASystemBlockKeepsItsHeaderAndKeysButNoObjects)
{
    TextObjectProject project;
    // Block 990 passes over the first Analog section and stops after its rows, so the second
    // Analog section is not reached.
    Import import("[TextBlock]\nBlockNo=990\nBlockName=Alarms\n[[TxtFKeys]]\n[[[Key]]]\nKeyName=F2\nIO=RET\n"
                  "[[Analog]]\nHandle=1\nPositions=2\n[[Text]]\nText=\nab#00001\n\\e\n\n[[Analog]]\nHandle=2\n");
    EXPECT_TRUE(import.result);
    EXPECT_EQ(import.block.GetNo(), 990u);
    EXPECT_EQ(textBlockImportS(import.block.m_Name.GetString()), "Alarms");
    EXPECT_EQ(import.block.GetLocalKeys()->GetCount(), 1);
    EXPECT_EQ(import.block.GetCount(), 0);
    // The objects and rows left out here are not reported, unlike those of the ordinary blocks
    // above.
    EXPECT_TRUE(import.notes.empty());
    // The reading ended at the rows.
    EXPECT_TRUE(import.in.IsBlank());
}
