/*
 * Tests two text objects that point to something else in the project: the jump, which names a
 * block, and the message, which names a library table. A message takes its length from its
 * positions, or from the longest text of its table while the positions are 0. The encoder's checks
 * depend on the terminal's options and on the tables present, so each test sets these up before it
 * asks. Two tests replace a callback shared by the whole process and put the earlier one back at
 * the end.
 */
#include "docmodel/BlockReferences.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOTxAnaNumeric.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "screenobjects/DTxJump.h"
#include "screenobjects/ObjectSheets.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives the code together with the keyword of the blamed field, or an empty keyword if none is
// named. The encoder is fetched on every call, so it belongs to the project alive at that moment.
std::pair<int, std::string> textJumpMessageChecked(DTxLibText& o)
{
    DDataField* field = nullptr;
    const int code = GetCurrentTxLibTextEncoder()->Verify(&o, field);
    return {code, field ? field->GetKeyword() : ""};
}

// The recorder below is a plain function with no place for a context, so it shares this list with
// the test.
std::vector<std::string>& textJumpMessageReferences()
{
    static std::vector<std::string> list;
    return list;
}

// Turns a reference from block 4 to block 7 of kind 1 into "4->7 kind 1". The diagram and the
// object are ignored.
void textJumpMessageRecord(BlockDiagram*, unsigned source, unsigned target, int kind, DBase*)
{
    textJumpMessageReferences().push_back(std::to_string(source) + "->" + std::to_string(target) + " kind " +
                                          std::to_string(kind));
}

} // namespace

TEST(TextJumpTest, AJumpIsOneCellAndNamesItsTarget)
{
    TextObjectProject project;
    DTxJump jump;
    EXPECT_EQ(jump.m_BlockNo.GetValue(), 0);
    jump.m_BlockNo.SetValue(12);
    EXPECT_EQ(jump.GetLength(), 1u);
    // Three digits although 12 has two, so the width is not taken from the number itself.
    EXPECT_EQ(jump.GetBlockNoDigits(), 3);
    EXPECT_EQ(jump.Verify(nullptr), 1); // the target need not exist

    LinePrinter missing(1);
    ASSERT_TRUE(jump.PrintContents(&missing, nullptr, nullptr));
    ASSERT_EQ(missing.lines.size(), 1u);
    // Block 12 does not exist yet, so the column for its name stays empty. Once it is created and
    // named below, the same jump prints the name.
    EXPECT_NE(missing.lines[0].find("JUMP\t[  1,  1]\t\t\t->12"), std::string::npos) << missing.lines[0];

    DBlock* target = GetBlockContainer()->GetOrCreateBlock(12, 0);
    ASSERT_TRUE(target);
    target->m_Name.SetText("Pumps");
    LinePrinter named(1);
    ASSERT_TRUE(jump.PrintContents(&named, nullptr, nullptr));
    EXPECT_NE(named.lines[0].find("\tPumps\t->12"), std::string::npos) << named.lines[0];
    LinePrinter detailed;
    ASSERT_TRUE(jump.PrintContents(&detailed, nullptr, nullptr));
    EXPECT_TRUE(detailed.Has("\tJump->\t:12 Pumps")) << ::testing::PrintToString(detailed.lines);
}

TEST(TextJumpTest, AJumpReportsItsReferenceFromTheHoldingBlock)
{
    TextObjectProject project;
    // The list outlives the test, so entries from an earlier run in the same process are removed
    // first.
    textJumpMessageReferences().clear();
    BlockReferenceAdder previous = SetBlockReferenceAdder(&textJumpMessageRecord);
    DTextBlock block;
    // The source in the recorded reference is the number of the holding block; the jump itself
    // knows only its target.
    block.SetNo(4);
    auto* jump = new DTxJump;
    jump->m_BlockNo.SetValue(7);
    block.AddTail(jump);
    // The cast only supplies a pointer to pass along. The object behind it is not a BlockDiagram,
    // so no callback used here may look into it.
    block.CollectBlockRefs(reinterpret_cast<BlockDiagram*>(&block));
    SetBlockReferenceAdder(previous);
    EXPECT_EQ(textJumpMessageReferences(), std::vector<std::string>{"4->7 kind 1"});
}

TEST(TextMessageTest, PositionsAreLimitedByTheModel)
{
    {
        TextObjectProject project;
        // A new message refers to table 0, so that table must exist; otherwise the encoder could
        // complain about the library instead of the positions.
        project.AddLibraryTable(0, {"Text"});
        DTxLibText o;
        // The limit depends on the model: 40 is the last value accepted here, and 150 with the
        // multi-language option below.
        o.m_Positions.SetValue(40);
        EXPECT_EQ(textJumpMessageChecked(o).first, 0);
        o.m_Positions.SetValue(41);
        EXPECT_EQ(textJumpMessageChecked(o), std::make_pair(kErrValueOutOfRange, std::string("Positions")));
        EXPECT_FALSE(o.m_Positions.IsValid());
    }
    TextObjectTerminal::Options options;
    options.multiLanguage = true;
    TextObjectProject project(options);
    project.AddLibraryTable(0, {"Text"});
    DTxLibText o;
    o.m_Positions.SetValue(150);
    EXPECT_EQ(textJumpMessageChecked(o).first, 0);
    o.m_Positions.SetValue(151);
    EXPECT_EQ(textJumpMessageChecked(o), std::make_pair(kErrValueOutOfRange, std::string("Positions")));
}

TEST(TextMessageTest, ALengthIsNeededWhileTheLibraryIndexSignalIsSet)
{
    struct Case {
        bool applies;
        const char* address;
        int code;
    };
    // An error needs both conditions, a library index signal that applies to the model and an
    // address set for it. With either one missing, 0 positions are accepted.
    for (const Case& c : {Case{true, "D50", kErrZeroPositions}, Case{true, "", 0}, Case{false, "D50", 0}}) {
        TextObjectTerminal::Options options;
        options.systemSignals = true;
        options.libraryIndexApplies = c.applies;
        options.libraryIndex = c.address;
        TextObjectProject project(options);
        project.AddLibraryTable(0, {"Text"});
        DTxLibText o;
        EXPECT_EQ(textJumpMessageChecked(o), std::make_pair(c.code, std::string(c.code ? "Positions" : "")))
            << c.address;
        // A single position is enough to satisfy the check in all three cases.
        o.m_Positions.SetValue(1);
        EXPECT_EQ(textJumpMessageChecked(o).first, 0);
    }
}

TEST(TextMessageTest, TheRangeIsCheckedOnTheStartIndex)
{
    TextObjectProject project;
    project.AddLibraryTable(0, {"Text"});
    DTxLibText o;
    // The range is checked even though this terminal does not support the field.
    EXPECT_FALSE(o.m_StartIndex.IsSupportedByTerminal());
    o.m_StartIndex.SetValue(10);
    // From 10 to 73 is 64 entries, the most accepted; 74 would make 65. An end of 9 lies below the
    // start. StartIndex is blamed in both cases, although only the end was changed.
    const std::pair<int, int> cases[] = {{73, 0}, {74, kErrValueOutOfRange}, {9, kErrMinNotBelowMax}};
    for (auto [end, code] : cases) {
        o.m_EndIndex.SetValue(end);
        EXPECT_EQ(textJumpMessageChecked(o), std::make_pair(code, std::string(code ? "StartIndex" : ""))) << end;
    }
}

TEST(TextMessageTest, WithoutPositionsTheTableGivesTheLength)
{
    TextObjectProject project;
    project.AddLibraryTable(3, {"Pump on", "Level too high", "Idle", "Twelve chars"});
    DTxLibText o;
    o.m_No.SetValue(3);
    o.UpdateSize();
    // No positions are set, so the longest text counts: "Level too high" has 14 characters.
    EXPECT_EQ(o.GetLength(), 14u);
    EXPECT_EQ(textJumpMessageChecked(o).first, 0);

    // A table with only empty texts still gives the object one cell.
    project.AddLibraryTable(4, {"", ""});
    o.m_No.SetValue(4);
    o.UpdateSize();
    EXPECT_EQ(o.GetLength(), 1u);

    o.m_No.SetValue(5); // no such table
    o.UpdateSize();
    EXPECT_EQ(o.GetLength(), 1u);
    // The length alone does not show that the table is missing, since it is 1 here too; the
    // encoder's check does.
    EXPECT_EQ(textJumpMessageChecked(o), std::make_pair(kErrUndefinedMessageLibrary, std::string("No")));
    EXPECT_EQ(o.Verify(nullptr), 0);
    EXPECT_EQ(GetErrorCode(), kErrUndefinedMessageLibrary);

    // Positions that are set take precedence, so the missing table no longer matters for the
    // length.
    o.m_Positions.SetValue(6);
    o.UpdateSize();
    EXPECT_EQ(o.GetLength(), 6u);
}

TEST(TextMessageTest, PrintOutsNameTheTable)
{
    TextObjectProject project;
    project.AddLibraryTable(3, {"Pump on"});
    DTxLibText o;
    o.m_No.SetValue(3);
    o.m_Positions.SetValue(8);
    LinePrinter compact(1);
    ASSERT_TRUE(o.PrintContents(&compact, nullptr, nullptr));
    EXPECT_NE(compact.lines[0].find("MESSAGE\t[  1,  1]\t"), std::string::npos) << compact.lines[0];
    // The compact row gives the table's name and then its number; the detailed line below has them
    // the other way round.
    EXPECT_NE(compact.lines[0].find("\tTable 3\t3"), std::string::npos) << compact.lines[0];
    LinePrinter detailed;
    ASSERT_TRUE(o.PrintContents(&detailed, nullptr, nullptr));
    EXPECT_TRUE(detailed.Has("\tLibrary number\t:3 Table 3")) << ::testing::PrintToString(detailed.lines);
    EXPECT_TRUE(detailed.Has("\tPositions\t:8")) << ::testing::PrintToString(detailed.lines);
}

TEST(TextMessageTest, AnAcceptedSheetRecomputesTheLength)
{
    TextObjectProject project;
    DTxLibText o;
    o.m_Positions.SetValue(3);
    o.UpdateSize();
    // Static so that the lambda can reach them without a capture, as the runner is passed as a
    // plain function.
    static std::string opened;
    static int answer;
    // On every run, repeats in one process included.
    opened.clear();
    answer = 0;
    ObjectSheetRunner previous = SetObjectSheetRunner([](const char* sheet, DBase* object, int) -> int {
        opened = sheet;
        // The field is changed before the answer is given, so it holds 9 even when the sheet is
        // cancelled. Only the stored length tells the two answers apart.
        static_cast<DTxLibText*>(object)->m_Positions.SetValue(9);
        return answer;
    });
    EXPECT_EQ(o.EditProperties(0), 0);
    EXPECT_EQ(opened, "DiaTxLibText");
    EXPECT_EQ(o.GetLength(), 3u); // a cancelled sheet leaves the length
    // The positions are already 9 from the first call; what is new is the accepted answer, which
    // makes EditProperties recompute the length.
    answer = 1;
    EXPECT_EQ(o.EditProperties(0), 1);
    EXPECT_EQ(o.GetLength(), 9u);
    // Put back so that later tests do not run this lambda.
    SetObjectSheetRunner(previous);
}
