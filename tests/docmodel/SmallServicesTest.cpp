/*
 * Tests the intrusive ring list, the stop watch, the comma list, the small common services and the
 * project limit questions. The list tests link Item objects into a TList and turn it into a string
 * of digits, so one comparison covers content and order. Where code asks the user, a ScriptedUser
 * takes the answers first, gives them out as the boxes come up and keeps the requests in Shown.
 * Some switches and the profile setting outlive a single call, so the order of steps within a test
 * matters.
 */
#include "docmodel/CCommaList.h"
#include "docmodel/CommonServices.h"
#include "docmodel/EditionTexts.h"
#include "docmodel/StopWatch.h"
#include "docmodel/TLink.h"
#include "project/DProject.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/TestTerminal.h"

#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list knows only TLink, so the value sits in a derived type and is reached by a cast. Single
// digits keep the joined strings unambiguous.
struct Item : TLink {
    explicit Item(int v) : value(v) {}
    int value;
};

std::string Values(const TList& list)
{
    std::string s;
    TList::Iterator next(list);
    while (TLink* link = next())
        s += std::to_string(static_cast<Item*>(link)->value);
    return s;
}

// Follows Prev from the last link, so it tests the backward pointers; a link inserted with only
// its forward side set would pass Values and fail here.
std::string ValuesBackwards(const TList& list)
{
    std::string s;
    for (TLink* link = list.Last(); link; link = link->Prev())
        s += std::to_string(static_cast<Item*>(link)->value);
    return s;
}

TEST(RingList, InsertUnlinkAndNavigate)
{
    TList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.IsHead());

    Item a(1), b(2), c(3), d(4);
    EXPECT_FALSE(a.IsHead());
    EXPECT_EQ(a.Next(), nullptr);
    list.Append(&b);  // at the end
    list.Prepend(&a); // at the front
    list.Append(&d);
    // The argument is the link that moves: c goes in front of d, which turns 1, 2, 4 into 1, 2, 3,
    // 4.
    d.InsertBefore(&c);
    EXPECT_EQ(Values(list), "1234");
    EXPECT_EQ(ValuesBackwards(list), "4321");
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.At(1), &a);
    EXPECT_EQ(list.At(4), &d);
    EXPECT_EQ(list.At(5), nullptr);
    EXPECT_EQ(a.Prev(), nullptr) << "the head is no neighbour";
    EXPECT_EQ(d.Next(), nullptr);

    EXPECT_EQ(b.Unlink(), &b);
    EXPECT_FALSE(b.IsLinked());
    EXPECT_EQ(Values(list), "134");
    b.Unlink(); // unlinking twice is harmless
    a.InsertAfter(&b);
    EXPECT_EQ(Values(list), "1234");
}

TEST(RingList, InsertingALinkOfAnotherListMovesIt)
{
    TList one, two;
    Item a(1), b(2), c(3);
    one.Append(&a);
    one.Append(&b);
    two.Append(&c);
    // b is still in one at this point. Append takes it out there first, so one drops to a count of
    // 1 and two becomes 3, 2.
    two.Append(&b);
    EXPECT_EQ(Values(one), "1");
    EXPECT_EQ(Values(two), "32");
    EXPECT_EQ(one.Count(), 1);
    EXPECT_EQ(two.Count(), 2);
    c.InsertBefore(&c); // onto itself: nothing changes
    EXPECT_EQ(Values(two), "32");
}

TEST(RingList, TakeAllKeepsTheOrderAndEmptiesTheSource)
{
    TList target, source;
    Item x(8), y(9), a(1), b(2), c(3);
    target.Append(&x);
    target.Append(&y);
    source.Append(&a);
    source.Append(&b);
    source.Append(&c);
    y.TakeAllBefore(source);
    EXPECT_EQ(Values(target), "81239");
    EXPECT_TRUE(source.IsEmpty());

    source.TakeAllAfter(target); // back again, behind the head: at the front
    EXPECT_EQ(Values(source), "81239");
    EXPECT_TRUE(target.IsEmpty());

    // Append moves x out of source, which leaves 1, 2, 3, 9 there and 8 alone in target. Taking
    // those four behind x restores the full order.
    target.Append(&x);
    x.TakeAllAfter(source); // x itself is in source: it stays put
    EXPECT_EQ(Values(target), "81239");
    EXPECT_EQ(ValuesBackwards(target), "93218");
}

TEST(RingList, DestructionAndUnlinkAllLeaveNoDanglingLinks)
{
    Item a(1), b(2);
    {
        // This list dies before its links do and must detach them, or a and b would keep pointers
        // into a dead head.
        TList list;
        list.Append(&a);
        list.Append(&b);
    }
    EXPECT_FALSE(a.IsLinked());
    EXPECT_FALSE(b.IsLinked());

    TList list;
    list.Append(&a);
    {
        Item temp(7);
        list.Append(&temp);
        list.Append(&b);
    }
    EXPECT_EQ(Values(list), "12") << "a destroyed link leaves its list";

    std::vector<int> seen;
    list.UnlinkAll([&](TLink* link) { seen.push_back(static_cast<Item*>(link)->value); });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(a.IsLinked());

    TList owning;
    owning.Append(new Item(5));
    owning.Append(new Item(6));
    // A list does not own its links, so the callback deletes them. UnlinkAll therefore may not
    // touch a link again once it has passed it to the callback.
    owning.UnlinkAll([](TLink* link) { delete link; });
    EXPECT_TRUE(owning.IsEmpty());
}

TEST(StopWatch, CountsMillisecondsAcrossATimerWrap)
{
    FakeClock clock;
    clock.Advance(0xFFFFFFFFull - 1000000 - 50); // 50 ms before the 32-bit wrap
    StopWatch watch;
    // A 32-bit tick count is now smaller than at the start; the difference has to be taken modulo
    // 2^32 to give 120.
    clock.Advance(120);
    EXPECT_EQ(watch.GetElapsed(), 120u);
    EXPECT_EQ(watch.Restart(), 1);
    EXPECT_EQ(watch.GetElapsed(), 0u);
    PlatformSleep(30);
    EXPECT_EQ(watch.GetElapsed(), 30u);
}

TEST(CommaList, SortedNumberTexts)
{
    // Only the order changes, by number; the pieces themselves are kept as typed. An empty text
    // has no pieces, while "7," has two.
    struct Case {
        const char* text;
        const char* sorted;
        int count;
    } cases[] = {
        {"10,2,33", "2,10,33", 3}, {"5,5,1", "1,5,5", 3}, {"", "", 0},
        {"7,", ",7", 2},       // trailing comma: one empty piece (value 0)
        {" 3,1", "1, 3", 2},   // no trimming; " 3" still counts as 3
        {"x,2,1", "x,1,2", 3}, // no number counts as 0
        {"-4,0,-9", "-9,-4,0", 3},
    };
    for (const auto& c : cases) {
        CCommaList list(c.text);
        EXPECT_EQ(list.ToString(), CString(c.sorted)) << c.text;
        EXPECT_EQ(list.GetCount(), c.count) << c.text;
    }

    CCommaList list("10,2,33");
    list.AddSorted("010"); // equal value: after the entry already there
    EXPECT_EQ(list.ToString(), CString("2,10,010,33"));
    ASSERT_NE(list.Find("010"), nullptr);
    // Find and Remove compare whole texts, not numbers: "3" does not match "33", and removing "10"
    // leaves "010" although both count as 10.
    EXPECT_EQ(list.Find("3"), nullptr);
    EXPECT_EQ(list.Remove("10"), 1);
    EXPECT_EQ(list.Remove("10"), 0);
    EXPECT_EQ(list.GetText(), CString("2,010,33"));
}

TEST(CommonServices, StrictSuccessBoxesAndSwitches)
{
    // 0 and 2 pass while 1 fails like the negative codes, so a plain test for a non-negative
    // result would not do.
    EXPECT_EQ(IsStrictSuccess(0), 1);
    EXPECT_EQ(IsStrictSuccess(2), 1);
    EXPECT_EQ(IsStrictSuccess(1), 0);
    EXPECT_EQ(IsStrictSuccess(-1), 0);
    EXPECT_EQ(IsStrictSuccess(INT32_MIN), 0);

    ScriptedUser user;
    user.Answer(IDOK);
    user.Answer(IDOK);
    ShowErrorBox("Disk full", "Save");
    EXPECT_EQ(ShowWarningBox("Careful", "Check"), IDOK);
    ASSERT_EQ(user.Shown().size(), 2u);
    EXPECT_EQ(user.Shown()[0].caption, CString("Save"));
    EXPECT_EQ(user.Shown()[0].type & MB_ICONMASK, unsigned(MB_ICONERROR));
    EXPECT_EQ(user.Shown()[1].type & MB_ICONMASK, unsigned(MB_ICONWARNING));

    EXPECT_EQ(IsSizeAccounting(), 1);
    EXPECT_EQ(GetSymbolSizeSwitch(), 1);
    SetSizeAccounting(0);
    SetSymbolSizeSwitch(0);
    EXPECT_EQ(IsSizeAccounting(), 0);
    EXPECT_EQ(GetSymbolSizeSwitch(), 0);
    // Both switches start at 1 and belong to the process state, so this puts them back and later
    // tests find the defaults.
    ResetProcessState();
    EXPECT_EQ(IsSizeAccounting(), 1);
    EXPECT_EQ(GetSymbolSizeSwitch(), 1);
}

TEST(ProjectLimits, MemoryQuestion)
{
    ScriptedUser user;
    // The arguments are current size, added size and limit. Only a sum above the limit asks; 5000
    // + 100 equals 5100 and passes.
    EXPECT_EQ(CheckProjectMemorySize(5000, 100, 5100), 1) << "fits exactly: no question";

    user.Answer(IDYES);
    EXPECT_EQ(CheckProjectMemorySize(5000, 20000, 16000), 1);
    user.Answer(IDNO);
    EXPECT_EQ(CheckProjectMemorySize(5000, 100, 5050), 0);
    ASSERT_EQ(user.Shown().size(), 2u);

    const MessageBoxRequest& k = user.Shown()[0];
    // Numbers above 10240 are shown in kbytes, each rounded up by itself: 20000 / 1024 gives 20,
    // the sum 25000 gives 25 and the limit 16000 gives 16.
    EXPECT_EQ(k.text, CString("You are about to add 20 kbytes to the project. This would make the project "
                              "size 25 kbytes. Maximum project size in this terminal is  16 kbytes. Add the "
                              "bytes?"));
    EXPECT_EQ(k.caption, CString("Project memory full!"));
    EXPECT_EQ(k.type, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));

    EXPECT_EQ(user.Shown()[1].text,
              CString("You are about to add 100 bytes to the project. This would make the project size 5100 . "
                      "Maximum project size in this terminal is  5050 . Add the bytes?"));

    // 10240 is still bytes, 10241 already kbytes (rounded up).
    user.Answer(IDNO);
    CheckProjectMemorySize(0, 10241, 10240);
    EXPECT_EQ(user.Shown()[2].text,
              CString("You are about to add 11 kbytes to the project. This would make the project size 11 "
                      "kbytes. Maximum project size in this terminal is  10240 . Add the bytes?"));

    WriteProfileInt("General", "DisableSizeWarnings", 1);
    EXPECT_EQ(CheckProjectMemorySize(5000, 20000, 16000), 1);
    EXPECT_EQ(user.Shown().size(), 3u) << "no question with the warnings off";
}

// A project of a set size.
struct SizedProject : DProject {
    int size = 0;
    int GetSize() const override { return size; }
};

// A document object of a set terminal size.
struct SizedObject : DBase {
    int size = 0;
    int GetSize() const override { return size; }
};

TEST(ProjectLimits, ProjectMemoryOfTheProjectsTerminal)
{
    ScriptedUser user;
    // The project's default model is left without a class, so that the new
    // project opens no default driver (none is installed here).
    TerminalModelEntry first;
    ASSERT_EQ(GetTerminalModel(0, first), 1);
    TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(first.modelId), nullptr);
    SizedProject project;
    auto* terminal = new TestTerminal;
    terminal->memorySize = 16000;
    // SetTerminal returns the terminal it replaces, and the caller deletes that one. The new
    // terminal is left to the project.
    delete project.SetTerminal(terminal, 0);
    project.size = 5000;

    EXPECT_EQ(CheckProjectMemory(&project, 11000), 1);
    SizedObject object;
    object.size = 11000;
    EXPECT_EQ(CheckProjectMemoryForObject(&project, &object), 1);
    EXPECT_TRUE(user.Shown().empty());

    user.Answer(IDNO);
    EXPECT_EQ(CheckProjectMemory(&project, 20000), 0);
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_NE(user.Shown()[0].text.Find("size 25 kbytes"), -1);
    // One byte more gives 16001 and brings up the question, so the object's own GetSize feeds the
    // same check.
    object.size = 11001;
    user.Answer(IDYES);
    EXPECT_EQ(CheckProjectMemoryForObject(&project, &object), 1);
    EXPECT_EQ(user.Shown().size(), 2u);

    EXPECT_EQ(CheckProjectMemory(nullptr, 1000000), 1);
}

TEST(ProjectLimits, BlockCountQuestion)
{
    ScriptedUser user;
    // The arguments are current count, blocks to add and limit, where -1 stands for no limit.
    EXPECT_EQ(CheckBlockCountLimit(500, 10, -1), 1) << "no limit";
    EXPECT_EQ(CheckBlockCountLimit(20, 0, 20), 1);
    EXPECT_EQ(CheckBlockCountLimit(21, 0, 20), 0) << "n = 0 compares and never asks";
    EXPECT_EQ(CheckBlockCountLimit(18, 2, 20), 1);
    EXPECT_TRUE(user.Shown().empty());

    user.Answer(IDNO);
    EXPECT_EQ(CheckBlockCountLimit(19, 2, 20), 0);
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(user.Shown()[0].text,
              CString("You are about to add 2 blocks to the project. This would make the number of blocks 21 . "
                      "Maximum number of blocks in this terminal is  20 . Add the blocks?"));
    EXPECT_EQ(user.Shown()[0].caption, CString("Block limit exceeded"));
    EXPECT_EQ(user.Shown()[0].type, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    user.Answer(IDYES);
    EXPECT_EQ(CheckBlockCountLimit(19, 2, 20), 1);

    WriteProfileInt("General", "DisableSizeWarnings", 1);
    // No answer is queued here; the setting turns the question into a plain yes.
    EXPECT_EQ(CheckBlockCountLimit(19, 2, 20), 1);
    EXPECT_EQ(CheckBlockCountLimit(21, 0, 20), 0) << "the comparison ignores the switch";
}

} // namespace
