/*
 * Exercises the list that holds a project's blocks by number: which blocks a new list starts with,
 * how blocks are made, found, removed and compared, and how the list is sent, received, verified,
 * printed and read from text. The fixture makes a test terminal current before any list is built,
 * since the terminal decides the kind and width of block 0 and how many blocks are allowed. Most
 * tests start from DBlockContainer(1), which has the system blocks but no block 0. Sending and
 * receiving leave their trace in a shared record log, and checks leave theirs in global lists that
 * the helpers turn into vectors.
 */
#include "project/DBlockContainer.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "platform/base/CLocale.h"
#include "project/DGraphicBlock.h"
#include "project/DTextBlock.h"
#include "screenobjects/DGrBases.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TextBlockTerminal.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Gives the numbers in list order and does not sort them, so comparing the result also checks that
// the list keeps its blocks in order.
std::vector<unsigned> numbers(const DBlockContainer& list)
{
    std::vector<unsigned> out;
    POSITION p = nullptr;
    for (DBase* b = list.GetFirst(p); b; b = list.GetNext(p))
        out.push_back(static_cast<DBlock*>(b)->GetNo());
    return out;
}

// Collects the messages of the current verify list, asking by index until no entry is left. It has
// to run before EndVerifyList.
std::vector<std::string> verifyMessages()
{
    std::vector<std::string> out;
    CString description, message;
    DBase* object = nullptr;
    for (int i = 0; GetVerifyPoint(GetVerifyList(), i, description, message, object); ++i)
        out.emplace_back(message.c_str());
    return out;
}

std::vector<std::string> blockContainerFindings()
{
    std::vector<std::string> out;
    CString text;
    DBase* object = nullptr;
    for (int i = 0; GetTestPoint(GetTestList(), i, text, object); ++i)
        out.emplace_back(text.c_str());
    return out;
}

// Puts data into the message as a received frame with that frame number.
void Receive(TransferMessage& m, const std::string& data, int frameNumber)
{
    // Builds the frame with the sending side and copies it into the receive buffer, so the parser
    // gets a frame in the real format without a connection. The frame number must be set before
    // BuildFrame. A failed ASSERT in here leaves this helper only; the calling test goes on.
    m.BeginMessage(TC_SU);
    ASSERT_TRUE(m.AppendField(data.c_str(), false));
    m.SetFrameNumber(frameNumber);
    m.BuildFrame();
    const uint8_t* s = m.SendFrame().buffer;
    const int length = m.FrameLength(s);
    std::memcpy(m.ReceivedFrame().buffer, s, size_t(length));
    // The copy covers just the frame's length, so the end mark is added behind it by hand.
    m.ReceivedFrame().buffer[length] = 0;
    ASSERT_TRUE(m.ParseFrame());
    ASSERT_EQ(m.GetFrameNumber(), frameNumber);
}

// A graphic object of a free size.
struct BlockContainerBox : DGrDynFreeSize {
    BlockContainerBox(int x, int y, int w, int h) : DGrDynFreeSize(x, y)
    {
        SetWidth(w);
        SetHeight(h);
    }
    int GetTypeId() const override { return 55; }
};

class BlockContainerTest : public ::testing::Test {
protected:
    void SetUp() override { TextBlockTerminal::ResetEncoders(); }
    // Both settings are global. Resetting them here covers tests that end early on a failed ASSERT
    // as well.
    void TearDown() override
    {
        SetVerifying(0, 0);
        SetVerifyDiffReport(0);
    }

    TextBlockTerminal terminal;
    // Declared after the terminal because it takes its address. Members are destroyed in reverse
    // order, so the guard goes before the terminal it points to.
    CurrentTerminalGuard guard{&terminal};
    ScriptedUser user;
};

} // namespace

TEST_F(BlockContainerTest, NewListHoldsMainAndTheSystemBlocks)
{
    TextBlockTerminal graphic(40, 8, true);
    {
        // Replaces the fixture's terminal up to the end of this scope. The lists built after it
        // see the text terminal again, where block 0 is a text block.
        CurrentTerminalGuard current(&graphic);
        DBlockContainer list;
        EXPECT_EQ(numbers(list), (std::vector<unsigned>{0, 990, 991, 998, 999}));
        DBlock* main = list.FindBlock(0);
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->IsGraphicBlock());
        EXPECT_EQ(std::string(main->m_Name.GetString().c_str()), "Main");
        EXPECT_TRUE(list.FindBlock(990)->IsSystemBlock());
        EXPECT_EQ(std::string(list.FindBlock(990)->m_Name.GetString().c_str()), "Alarms");
        // The argument 1 leaves out block 0; the four system blocks are there either way.
        EXPECT_EQ(numbers(DBlockContainer(1)), (std::vector<unsigned>{990, 991, 998, 999}));
    }

    DBlockContainer list;
    auto* text = dynamic_cast<DTextBlock*>(list.FindBlock(0));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetBlockWidth(), 40u) << "as wide as the display";

    // Once the display has an alternative screen size, block 0 is no longer given the display's 40
    // columns, and its width stays 0.
    terminal.GetDisplay()->SetAltScreenSize(20, 4);
    DBlockContainer withScreenSize;
    EXPECT_EQ(static_cast<DTextBlock*>(withScreenSize.FindBlock(0))->GetBlockWidth(), 0u);
}

TEST_F(BlockContainerTest, BlocksAreMadeByKindAndKeptInOrder)
{
    int documentChanges = 0;
    // Installed before the list is built, so that changes reported by the constructor would be
    // counted. The lambda holds a reference to a local variable, so the handler has to be removed
    // before the test ends.
    SetDocModifiedHandler([&](int flag) { documentChanges += flag; });
    DBlockContainer list;
    EXPECT_EQ(documentChanges, 0) << "a new list changes no document";
    // A number that is taken by a block of the other kind gives null, and the existing block is
    // not replaced. For system blocks the kind asked for is ignored.
    EXPECT_EQ(list.GetOrCreateBlock(0, 1), nullptr) << "0 is a text block";
    EXPECT_EQ(list.GetOrCreateBlock(0, 0), list.FindBlock(0));
    EXPECT_EQ(list.GetOrCreateBlock(990, 1), list.FindBlock(990)) << "a system block whatever is asked";

    ASSERT_TRUE(list.GetOrCreateBlock(7, 1));
    ASSERT_TRUE(list.GetOrCreateBlock(3, 0));
    DBlock* five = list.GetOrCreateBlock(5, 1);
    ASSERT_TRUE(five);
    EXPECT_TRUE(five->IsGraphicBlock());
    // Blocks 7, 3 and 5 were made in that order, and each was put at its place by number.
    EXPECT_EQ(numbers(list), (std::vector<unsigned>{0, 3, 5, 7, 990, 991, 998, 999}));
    EXPECT_EQ(list.IndexOfBlock(5), 2);
    EXPECT_EQ(list.IndexOfBlock(6), -1);
    EXPECT_TRUE(list.IsModified());
    // One for each of the three blocks made. Finding an existing block and the refused request
    // above report nothing.
    EXPECT_EQ(documentChanges, 3);
    SetDocModifiedHandler(nullptr);

    DGraphicBlock header;
    header.m_StatusWord.SetValue(4);
    // The new block takes its header values, such as the status word 4, from the given block, but
    // its number from the first argument.
    DBlock* eight = list.GetOrCreateBlockFrom(8, 1, &header);
    EXPECT_EQ(eight->GetNo(), 8u);
    EXPECT_EQ(eight->m_StatusWord.GetValue(), 4);

    EXPECT_TRUE(list.RemoveBlock(5));
    EXPECT_FALSE(list.RemoveBlock(5));
    EXPECT_EQ(list.FindBlock(5), nullptr);
}

TEST_F(BlockContainerTest, ListsCompareByNumber)
{
    auto make = [](std::vector<unsigned> blocks) {
        auto list = std::make_unique<DBlockContainer>(1);
        for (unsigned no : blocks)
            list->GetOrCreateBlock(no, 0)->m_StatusWord.SetValue(int(no));
        return list;
    };
    auto a = make({1, 2, 4});
    auto b = make({4, 1, 2});
    EXPECT_TRUE(a->IsEqual(b.get()));

    // Stored in another order, the lists still match.
    DBase* four = b->RemoveAt(b->Find(b->FindBlock(4)));
    // RemoveAt hands the block back without deleting it, so it can go in again at the head. The
    // list now starts with 4, and the comparison has to pair blocks by number, not by position.
    b->AddHead(four);
    EXPECT_TRUE(a->IsEqual(b.get()));

    auto c = make({1, 3, 4});
    EXPECT_FALSE(a->IsEqual(c.get())) << "a number held by one list only";
    StartVerifyList();
    // With the report on, the comparison does not stop at the first difference: 2 is missing in
    // one list and 3 in the other, and both are named, in number order.
    SetVerifyDiffReport(1);
    EXPECT_FALSE(a->IsEqual(c.get()));
    const std::vector<std::string> messages = verifyMessages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Block 2 is in one block list only");
    EXPECT_EQ(messages[1], "Block 3 is in one block list only");
    EndVerifyList();

    auto d = make({1, 2});
    StartVerifyList();
    // The report is still on. Three user blocks stand against two, and the differing count is the
    // first message.
    EXPECT_FALSE(a->IsEqual(d.get()));
    EXPECT_EQ(verifyMessages().front(), "Different number of blocks");
    EndVerifyList();
}

TEST_F(BlockContainerTest, ChosenBlocksAreSent)
{
    DBlockContainer list(1);
    for (unsigned no : {1u, 3u, 5u, 7u, 9u})
        list.GetOrCreateBlock(no, no == 5);
    // Mode 2 sends the blocks from 3 to 7 with both ends included. Mode 0 sends nothing even with
    // a range of 0 to 999, and mode 1 sends the whole list, system blocks too, whatever the range
    // says.
    struct Case {
        int mode, from, to;
        std::vector<std::string> sent;
    } cases[] = {
        {2, 3, 7, {"write 3", "write 5", "write 7"}},
        {0, 0, 999, {}},
        {1,
         0,
         0,
         {"write 1", "write 3", "write 5", "write 7", "write 9", "write 990", "write 991", "write 998", "write 999"}},
    };
    for (const Case& c : cases) {
        BlockRecordLog().clear();
        TransferMessage message;
        EXPECT_TRUE(list.DownloadSelected(&message, c.mode, c.from, c.to));
        EXPECT_EQ(BlockRecordLog(), c.sent) << c.mode;
        // The message ends in the same state when nothing was sent.
        EXPECT_EQ(message.m_state, 7);
    }
}

TEST_F(BlockContainerTest, ReceivedFramesGoIntoTheirBlock)
{
    DBlockContainer list(1);
    TransferMessage message;

    // The first frame of a block starts with its number, its kind (0 text, 1 graphic) and its
    // width, and the data follows the \x05. The literal is split there because a, b and c are hex
    // digits and would otherwise be read as part of the escape.
    Receive(message,
            "5\n0\n40\n\x05"
            "abc\n",
            0);
    EXPECT_TRUE(list.Upload(&message));
    auto* five = dynamic_cast<DTextBlock*>(list.FindBlock(5));
    ASSERT_TRUE(five);
    EXPECT_EQ(five->GetBlockWidth(), 40u);
    EXPECT_EQ(message.m_itemNumber, 5);
    EXPECT_EQ(message.m_state, 7);

    // Frame number 1 carries data without a header, and it goes to block 5, which the frame before
    // opened.
    Receive(message, "def\n", 1);
    EXPECT_TRUE(list.Upload(&message));

    Receive(message,
            "6\n1\n0\n\x05"
            "ghi\n",
            0);
    EXPECT_TRUE(list.Upload(&message));
    EXPECT_TRUE(list.FindBlock(6)->IsGraphicBlock());
    EXPECT_EQ(BlockRecordLog(), (std::vector<std::string>{"read 5 abc", "read 5 def", "read 6 ghi"}));

    // A new list has had no first frame, so there is no block the data could go to. The upload
    // fails and leaves the failure in the message's state.
    DBlockContainer fresh(1);
    Receive(message, "jkl\n", 1);
    EXPECT_FALSE(fresh.Upload(&message)) << "a continuation without a block";
    EXPECT_EQ(message.m_state, TS_MEMORY_FAILED);

    Receive(message, "5\n1\n0\n\x05", 0);
    EXPECT_FALSE(list.Upload(&message)) << "block 5 is a text block";
    EXPECT_EQ(message.m_state, TS_MEMORY_FAILED);
}

TEST_F(BlockContainerTest, ObjectsOutsideTheDisplayMoveBackIn)
{
    TextBlockTerminal graphic(40, 8, true);
    CurrentTerminalGuard current(&graphic);
    DBlockContainer list(1);
    DBlock* block = list.GetOrCreateBlock(1, 1);
    // The right edge counts the last column covered: 220 + 101 - 1 = 320. The second box starts
    // one further right and ends at 321, the smallest overshoot there can be.
    auto* onEdge = new BlockContainerBox(220, 10, 101, 20); // right edge 320
    auto* beyond = new BlockContainerBox(221, 50, 101, 20);
    block->AddTail(onEdge);
    block->AddTail(beyond);
    list.MoveObjectsIntoScreen();
    DRect r;
    onEdge->GetRect(r);
    EXPECT_EQ(r.left, 220) << "ending on the display width is not moved";
    beyond->GetRect(r);
    EXPECT_LE(r.right, 320);
    EXPECT_LT(r.left, 221);
}

TEST_F(BlockContainerTest, ChecksOfAVerificationRun)
{
    // The four system blocks alone fill this limit. Adding block 0 makes five, and taking 999 away
    // brings the list back to four, which passes.
    terminal.maxBlocks = 4;
    DBlockContainer list(1);
    EXPECT_TRUE(list.Verify(nullptr)) << "outside a verification run";
    SetVerifying(1, 0);
    EXPECT_FALSE(list.Verify(nullptr));
    std::vector<std::string> found = blockContainerFindings();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("Block 0 is missing"), std::string::npos) << found[0];

    list.GetOrCreateBlock(0, 0);
    // The run is started again before each check. The single finding expected below means that the
    // missing block 0 of the run before is no longer listed.
    SetVerifying(1, 0);
    EXPECT_FALSE(list.Verify(nullptr)) << "5 blocks where 4 are allowed";
    found = blockContainerFindings();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("Block limit exceeded"), std::string::npos) << found[0];

    list.RemoveBlock(999);
    SetVerifying(1, 0);
    EXPECT_TRUE(list.Verify(nullptr));
}

TEST_F(BlockContainerTest, BlockListPrintOut)
{
    DBlockContainer list;
    list.GetOrCreateBlock(12, 1)->m_Name.SetText("Pumps");
    DocPrintOptions options;
    options.PrintBlockList = 1;
    // Everything else is off, so the block list is chosen by its own flag alone, which the last
    // lines switch off again.
    options.PrintAll = 0;
    LinePrinter printer;
    EXPECT_TRUE(list.IsSelectedForPrint(&printer, &options));
    EXPECT_TRUE(list.PrintContents(&printer, nullptr, &options));
    EXPECT_TRUE(printer.Has("Block list")) << ::testing::PrintToString(printer.lines);
    // Numbers are set right in three places, followed by the kind and the name. System blocks show
    // System instead of Text or Graphic.
    EXPECT_TRUE(printer.Has("\t  0\tText\tMain"));
    EXPECT_TRUE(printer.Has("\t 12\tGraphic\tPumps"));
    EXPECT_TRUE(printer.Has("\t990\tSystem\tAlarms"));

    options.PrintBlockList = 0;
    EXPECT_FALSE(list.IsSelectedForPrint(&printer, &options));
}

TEST_F(BlockContainerTest, ListReadFromAFileIsInNumberOrder)
{
    DBlockContainer list(1);
    TextArchive ar;
    // The numbers are out of order on purpose, and the unknown section in between has to be
    // skipped together with its x line.
    ar.OpenText("[BlockContainer]\n"
                "    [[TextBlock]]\n"
                "    No=7\n"
                "    [[Unknown]]\n"
                "    x=1\n"
                "    [[GraphicBlock]]\n"
                "    No=2\n"
                "    [[TextBlock]]\n"
                "    No=9\n"
                "    [[GraphicBlock]]\n"
                "    No=5\n"
                "    [[TextBlock]]\n"
                "    No=1\n"
                "[After]\n");
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    EXPECT_TRUE(list.ReadText(ar));
    // The system blocks the list was built with are gone, so reading replaces the content instead
    // of adding to it. It stops at the next section of the outer level, as the line below checks.
    EXPECT_EQ(numbers(list), (std::vector<unsigned>{1, 2, 5, 7, 9}));
    EXPECT_EQ(std::string(ar.GetSectionName().c_str()), "After");
}

TEST_F(BlockContainerTest, BlocksTheNewModelHasNoRoomForAreDropped)
{
    DBlockContainer list(1);
    list.GetOrCreateBlock(4, 0);
    // AddTail puts a block in as it is, without the choice of kind by number that GetOrCreateBlock
    // makes. That way the list can hold 993 and 995, which this model does not have, and comes to
    // seven blocks.
    list.AddTail(new DSystemBlock(993));
    list.AddTail(new DGraphicBlock(995));
    EXPECT_TRUE(list.RemoveUnsupported(0));
    EXPECT_EQ(numbers(list).size(), 7u) << "asking changes nothing";
    EXPECT_TRUE(list.RemoveUnsupported(1));
    EXPECT_EQ(numbers(list), (std::vector<unsigned>{4, 990, 991, 998, 999}));
    // Nothing is left to remove, so the result tells whether blocks went in this call.
    EXPECT_FALSE(list.RemoveUnsupported(1));
}

// The check of a load hands each block that stays to the next step right
// after the block's own check, and never a block that goes: the system
// block that takes the place of a user block at its number gets that
// block's header as it was read. Once blocks went, every block meets the
// step again.
TEST_F(BlockContainerTest, OnlyTheBlocksThatStayMeetTheStepAfterTheirCheck)
{
    DBlockContainer list(1);
    list.GetOrCreateBlock(4, 0);
    // A graphic block at a number that belongs to a system block. The list already has its own
    // 990, so the number is held twice until the check.
    auto* misplaced = new DGraphicBlock(990);
    misplaced->m_BgColor.SetValue(200);
    list.AddTail(misplaced);
    list.AddTail(new DGraphicBlock(995));
    std::vector<unsigned> met;
    // A step that reduces the colours of user blocks, as a load does.
    EXPECT_TRUE(list.RemoveUnsupportedThen([&](DBlock* b) {
        // Notes each block the step meets, in order. 995 is missing from the expected numbers, and
        // 990 appears once in each of the two passes, as the system block.
        met.push_back(b->GetNo());
        if (!b->IsSystemBlock() && b->m_BgColor.GetValue() > 15)
            b->m_BgColor.SetValue(8);
    }));
    EXPECT_EQ(numbers(list), (std::vector<unsigned>{4, 990, 991, 998, 999}));
    EXPECT_EQ(met, (std::vector<unsigned>{4, 990, 991, 998, 999, 4, 990, 991, 998, 999}));
    ASSERT_TRUE(list.FindBlock(990)->IsSystemBlock());
    // Had the misplaced block reached the step before it went, its 200 would have become 8, and
    // the system block would have taken over that 8.
    EXPECT_EQ(list.FindBlock(990)->m_BgColor.GetValue(), 200u) << "the header of the block that went, unreduced";

    met.clear();
    EXPECT_FALSE(list.RemoveUnsupportedThen([&](DBlock* b) { met.push_back(b->GetNo()); }));
    EXPECT_EQ(met, (std::vector<unsigned>{4, 990, 991, 998, 999})) << "nothing went: each block once";
}
