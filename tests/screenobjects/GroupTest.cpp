/*
 * Checks how a group places, finds, compares, copies, verifies and stores its members. A group
 * holds entries, and an entry holds one member together with the corners it had when it joined;
 * placing a member scales those remembered corners to the group's present rectangle. Box takes the
 * bar graph's place in the object factory, so members read back from a project file are Box
 * objects whose tags and counters the tests can inspect. The fixture installs that factory and a
 * 320 x 240 terminal before each test and restores the factory afterwards. Verification and the
 * conversion terminal are global switches, which the tests that set them also reset.
 */
#include "screenobjects/DGrGroup.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "project/Globals.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestEncoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A free-size member under the bar graph's kind, with a tag to tell members
// apart; static or not, and how big it is in the terminal.
class Box : public DGrDynFreeSize {
    // The serial macros let an archive store the class with the object and construct a Box when
    // reading it back, which the tests using ReadObject depend on.
    DECLARE_SERIAL(Box)
    DECLARE_FIELD_LEVEL(Box, DGrDynFreeSize)
public:
    // The keyword is what identifies the tag in the project file.
    struct TagField : DUnsigned {
        const char* GetKeyword() const override { return "Tag"; }
    };
    // Needed by the factory, by CreateSameType and by the archive, which construct a Box first and
    // fill it afterwards.
    Box() = default;
    // Right and bottom are inclusive, hence the 1 added: a box from 10 to 59 is 50 wide.
    Box(int left, int top, int right, int bottom, int tag = 0) : DGrDynFreeSize(left, top)
    {
        SetWidth(right - left + 1);
        SetHeight(bottom - top + 1);
        m_tag.SetValue(tag);
    }
    // Has to be the number under which the fixture replaces the factory; otherwise reading a
    // member would construct some other class and the casts to Box would be wrong.
    int GetTypeId() const override { return 30; }
    DBase* CreateSameType() const override { return new Box; }
    int IsStatic() const override { return isStatic; }
    int GetSize() const override { return size; }
    int Verify(void*) override
    {
        // Counted before the result is returned, so a test can tell whether a group's walk reached
        // this member even when it is invalid.
        ++verified;
        return valid;
    }
    // The offset of 100 makes the result name the member that answered and keeps it apart from the
    // 0 a group returns when no member is hit.
    int OpenProperties(const DPoint&) override { return 100 + m_tag.GetValue(); }
    void SetRect(const DRect& r) override
    {
        // Counts placements so that the nesting test can limit them; the base class still does the
        // actual placing.
        ++placed;
        DGrDynFreeSize::SetRect(r);
    }

    // Of these members only the tag is listed in EnumFields and so takes part in the project file.
    // The plain integers below are test controls and counters, which start at their defaults in a
    // Box that was read back.
    TagField m_tag;
    int isStatic = 1;
    int size = 0;
    int valid = 1;
    int verified = 0;
    int placed = 0;
};
IMPLEMENT_SERIAL(Box, DGrDynFreeSize, 0)
IMPLEMENT_FIELD_LEVEL(Box, DGrDynFreeSize)
int Box::EnumFields(DBase* o, int i, FieldRef& r) { return PickField(r, i, {&static_cast<Box*>(o)->m_tag}); }

DRect groupRectOf(const DGrObject* o)
{
    DRect r;
    o->GetRect(r);
    return r;
}

// The cast is unchecked, so this may be used only on objects known to be a Box, such as the leaves
// of the groups built here.
int tagOf(DBase* o) { return static_cast<Box*>(o)->m_tag.GetValue(); }

std::string groupWritten(DBase& o)
{
    TextArchive ar;
    ar.OpenMemory();
    EXPECT_TRUE(o.WriteText(ar));
    ar.Close();
    return ar.GetWrittenText();
}

// Reads a group section (the first line) as a block would.
void readInto(DBase& o, const std::string& text)
{
    TextArchive ar;
    // The closing [End] line gives the reader an end for the outermost section, which the written
    // text does not contain.
    ar.OpenText(text + "[End]\n");
    // The first call arrives at the section header and the second moves past it. ReadText expects
    // to start there, with the level already entered.
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    EXPECT_TRUE(o.ReadText(ar));
}

class GroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without an encoder for the bar graph kind the terminal would count each Box as
        // unsupported, which the terminal change test brings about on purpose.
        RegisterTestEncoder("TOGrAnaBar", "BG");
        terminal.SetEncoderClass(Terminal::ENC_GrAnaBar, "TOGrAnaBar");
        previous = ReplaceObjectFactory(30, []() -> DBase* { return new Box; });
    }
    // The factory table outlives the fixture, so the earlier factory is put back for tests that
    // need the real object.
    void TearDown() override { ReplaceObjectFactory(30, previous); }

    ContentTerminal terminal; // 320 x 240
    // Declared after the terminal so that it is destroyed first, while the terminal it refers to
    // still exists.
    CurrentTerminalGuard guard{&terminal};
    ObjectFactory previous = nullptr;
};

} // namespace

// Shows that sizes are computed from the remembered corners and not from the members' present
// ones. Scaling the present ones would add a rounding error at each step, and the original
// rectangles would not come back after the loop.
TEST_F(GroupTest, ResizingScalesFromTheRememberedRectangleWithoutDrift)
{
    DGrGroup group(10, 10, 100, 50);
    auto* member = new Box(10, 10, 59, 34);
    auto* right = new Box(60, 35, 109, 59);
    group.AddMember(member);
    group.AddMember(right);
    EXPECT_EQ(member->GetGroup(), &group);

    group.SetRect(DRect(10, 10, 209, 109));
    // Corners scale as points, not as widths: 10 + 98 + 0.5 is cut to 108, so a box 50 wide
    // becomes 99 wide when the group doubles. The bottom follows likewise, 10 + 100 * 24 / 50 +
    // 0.5 giving 58.
    EXPECT_EQ(groupRectOf(member), DRect(10, 10, 108, 58)); // trunc(10 + 200 * 49 / 100 + 0.5)
    for (int i = 0; i < 5; ++i) {
        group.SetRect(DRect(10, 10, 10 + 33 + i, 10 + 17 + i));
        group.SetRect(DRect(10, 10, 109 + 7 * i, 59));
    }
    group.SetRect(DRect(10, 10, 109, 59));
    EXPECT_EQ(groupRectOf(member), DRect(10, 10, 59, 34));
    EXPECT_EQ(groupRectOf(right), DRect(60, 35, 109, 59));

    // Moving the group moves the members; no width puts both edges at x.
    group.SetRect(DRect(100, 100, 199, 149));
    EXPECT_EQ(groupRectOf(right), DRect(150, 125, 199, 149));
    // Setting the width alone is followed by RecalcMembers, which places the members from the
    // group's current rectangle. With a width of 0 the scaled distance is 0 and each horizontal
    // edge falls on the group's x of 100.
    group.SetWidth(0);
    group.RecalcMembers();
    EXPECT_EQ(groupRectOf(member).left, 100);
    EXPECT_EQ(groupRectOf(member).right, 100);
    EXPECT_EQ(groupRectOf(right).left, 100);
}

TEST_F(GroupTest, AGroupRememberedWithoutSizeMovesItsMembersUnscaled)
{
    // Formed 0 wide and 0 high: there is nothing to scale by.
    DGrGroup group(10, 10, 0, 0);
    auto* member = new Box(10, 10, 20, 25);
    group.AddMember(member);
    // The group's corner moves by 20 and 30 and the member's corners move by the same amounts,
    // from 20, 25 to 40, 55. The group's new size of 50 by 50 has no effect on the member's size.
    group.SetRect(DRect(30, 40, 79, 89));
    EXPECT_EQ(groupRectOf(member), DRect(30, 40, 40, 55));
}

TEST_F(GroupTest, SetRectKeepsTheMembersDrawingInsideTheDisplay)
{
    DGrGroup group(10, 10, 100, 50);
    auto* member = new Box(10, 10, 109, 59);
    group.AddMember(member);
    // The rectangle would end at 379 and 269, so it is shifted back by 60 and 30 until it ends at
    // 319 and 239. Its size is kept.
    group.SetRect(DRect(280, 220, 379, 269));
    EXPECT_EQ(groupRectOf(member), DRect(220, 190, 319, 239));
    // Taller than the display: limited to its height.
    group.SetRect(DRect(0, 0, 99, 299));
    EXPECT_EQ(group.GetHeight(), 240);
    EXPECT_EQ(groupRectOf(member), DRect(0, 0, 99, 235)); // corners scale as points
}

TEST_F(GroupTest, MembershipOperations)
{
    DGrGroup outer(0, 0, 100, 100);
    DGrGroup* inner = new DGrGroup(0, 0, 50, 50);
    auto* a = new Box(0, 0, 9, 9, 1);
    auto* b = new Box(20, 20, 29, 29, 2);
    auto* c = new Box(40, 40, 49, 49, 3);
    auto* d = new Box(60, 60, 69, 69, 4);
    inner->AddMember(b);
    inner->AddMember(c);
    outer.AddMember(inner);
    outer.AddMember(d);
    // Placed ahead of inner and d, which makes a the first entry and therefore the last leaf in
    // the reversed order checked below.
    outer.AddMemberFirst(a);
    EXPECT_EQ(outer.GetEntryCount(), 3);
    // Three entries hold four leaves, because inner counts through its members b and c and not as
    // a leaf itself.
    EXPECT_EQ(outer.CountLeaves(), 4);
    EXPECT_EQ(b->GetGroup(), inner);
    EXPECT_EQ(inner->GetGroup(), &outer);
    EXPECT_EQ(b->GetParent()->GetParent(), inner); // member -> entry -> group

    // Leaves depth first, from the last member to the first.
    std::vector<DBase*> leaves;
    outer.CollectLeaves(leaves);
    std::vector<int> order;
    for (DBase* o : leaves)
        order.push_back(tagOf(o));
    EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1}));

    // The innermost member under a point; the member opens its properties.
    EXPECT_EQ(outer.FindObjectAt(DPoint(25, 25)), b);
    EXPECT_EQ(outer.FindObjectAt(DPoint(35, 35)), nullptr); // inside the inner group's box, on no member
    EXPECT_EQ(outer.OpenProperties(DPoint(65, 65)), 104);
    EXPECT_EQ(outer.OpenProperties(DPoint(90, 5)), 0);

    // Removing: only direct members, or deep.
    EXPECT_EQ(outer.RemoveMember(b), 0);
    EXPECT_EQ(outer.RemoveMemberDeep(b), 1);
    EXPECT_EQ(outer.CountLeaves(), 3);

    // A replacement keeps the remembered corners of the replaced member.
    auto* e = new Box(200, 200, 209, 209, 5);
    EXPECT_EQ(outer.ReplaceMember(d, e), 1);
    EXPECT_EQ(e->GetGroup(), &outer);
    outer.RecalcMembers();
    EXPECT_EQ(groupRectOf(e), DRect(60, 60, 69, 69));
    DGrGroup empty;
    EXPECT_EQ(empty.ReplaceMember(d, e), 0);

    // Ungrouping hands the members back.
    std::vector<DGrObject*> members;
    POSITION p;
    for (DGrObject* m = outer.GetFirstObject(p); m; m = outer.GetNextObject(p))
        members.push_back(m);
    outer.RemoveAll(0);
    EXPECT_EQ(outer.GetEntryCount(), 0);
    ASSERT_EQ(members.size(), 3u);
    for (DGrObject* m : members) {
        EXPECT_EQ(m->GetGroup(), nullptr);
        EXPECT_EQ(m->GetParent(), nullptr);
        delete m;
    }
}

TEST_F(GroupTest, StaticnessSizeAndChecksFollowTheMembers)
{
    DGrGroup empty;
    EXPECT_EQ(empty.GetSize(), 0);
    EXPECT_EQ(empty.Verify(nullptr), 1);
    EXPECT_EQ(empty.IsStatic(), 1);

    DGrGroup group(0, 0, 100, 100);
    auto* a = new Box(0, 0, 9, 9);
    auto* b = new Box(20, 20, 29, 29);
    auto* c = new Box(40, 40, 49, 49);
    // The group's size is the sum of its members' sizes, 5 + 7 + 0 = 12, and a single member that
    // is not static makes the whole group not static.
    a->size = 5;
    b->size = 7;
    b->isStatic = 0;
    a->valid = 0;
    group.AddMember(a);
    group.AddMember(b);
    group.AddMember(c);
    EXPECT_EQ(group.GetSize(), 12);
    EXPECT_EQ(group.IsStatic(), 0);
    EXPECT_EQ(group.ContainsStaticText(), 0);

    // Outside a verification run the first failure ends the walk.
    EXPECT_EQ(group.Verify(nullptr), 0);
    EXPECT_EQ(b->verified, 0);
    // During a verification run the walk goes on past the failure of a, so c is reached, while the
    // result is still 0. The switch is global and must be turned off again for later checks.
    SetVerifying(1, 0);
    EXPECT_EQ(group.Verify(nullptr), 0);
    SetVerifying(0, 0);
    EXPECT_EQ(c->verified, 1);
}

TEST_F(GroupTest, ComparisonCountsAndOrdersTheEntries)
{
    auto makeGroup = [](std::vector<int> tags) {
        auto g = std::make_unique<DGrGroup>(0, 0, 100, 100);
        for (int t : tags)
            g->AddMember(new Box(t, t, t + 9, t + 9, t));
        return g;
    };
    auto three = makeGroup({1, 2, 3});
    auto four = makeGroup({1, 2, 3, 4});
    auto same = makeGroup({1, 2, 3});
    // The members are the same, but entries are compared in order, so exchanging two of them is
    // enough to make the groups differ.
    auto reordered = makeGroup({2, 1, 3});
    EXPECT_EQ(three->IsEqual(same.get()), 1);
    EXPECT_EQ(three->IsEqual(reordered.get()), 0);

    StartVerifyList();
    // Reporting is on for this one comparison only. The entry is filed under three, the object
    // whose IsEqual was called.
    SetVerifyDiffReport(1);
    EXPECT_EQ(three->IsEqual(four.get()), 0);
    SetVerifyDiffReport(0);
    bool reported = false;
    // The list is searched instead of checked at a fixed position, so additional entries do not
    // matter.
    for (int i = 0; i < GetVerifyPointCount(GetVerifyList()); ++i) {
        CString description, message;
        DBase* object = nullptr;
        GetVerifyPoint(GetVerifyList(), i, description, message, object);
        reported = reported || (message == "Number of objects differ" && object == three.get());
    }
    EXPECT_TRUE(reported);
    EndVerifyList();
}

TEST_F(GroupTest, CopiesAreDeepAndIndependent)
{
    DGrGroup original(0, 0, 100, 100);
    auto* inner = new DGrGroup(0, 0, 50, 50);
    auto* nestedMember = new Box(10, 10, 19, 19, 7);
    inner->AddMember(nestedMember);
    original.AddMember(inner);
    original.AddMember(new Box(60, 60, 69, 69, 8));
    original.m_Name.SetText("Pumps");

    std::unique_ptr<DBase> copyBase(original.CreateSameType());
    auto* copy = static_cast<DGrGroup*>(copyBase.get());
    copy->CopyFrom(&original);
    EXPECT_EQ(copy->IsEqual(&original), 1);
    EXPECT_EQ(copy->CountLeaves(), 2);

    POSITION p;
    // The nested group must be a new object that refers to the copy as its group. If it still
    // referred to the original, later moves and removals would act on the wrong group.
    auto* copiedInner = static_cast<DGrGroup*>(copy->GetFirstObject(p));
    ASSERT_NE(copiedInner, inner);
    EXPECT_EQ(copiedInner->GetGroup(), copy);
    DGrObject* copiedMember = copiedInner->GetFirstObject(p);
    ASSERT_NE(copiedMember, nestedMember);
    EXPECT_EQ(copiedMember->GetGroup(), copiedInner);

    // Changing the original's nested tag leaves the copy at 7, and the comparison then fails,
    // which shows that IsEqual descends into nested groups too.
    nestedMember->m_tag.SetValue(99);
    EXPECT_EQ(tagOf(copiedMember), 7);
    EXPECT_EQ(copy->IsEqual(&original), 0);
}

TEST_F(GroupTest, ProjectFileNestsEntriesAndMembersAndKeepsWhatItCannotRead)
{
    DGrGroup group(10, 20, 100, 50);
    group.m_Name.SetText("G1");
    auto* inner = new DGrGroup(10, 20, 40, 40);
    inner->AddMember(new Box(10, 20, 29, 39, 1));
    group.AddMember(inner);
    group.AddMember(new Box(60, 20, 109, 69, 2));
    const std::string text = groupWritten(group);

    // The group, its entries one bracket deeper, their members deeper again.
    EXPECT_EQ(text.rfind("[GrGroup]\n", 0), 0u);
    const size_t entry = text.find("\n    [[GrGroupObject]]\n");
    const size_t nested = text.find("\n        [[[GrGroup]]]\n");
    const size_t leaf = text.find("\n                [[[[[GrAnaBar]]]]]\n");
    EXPECT_NE(entry, std::string::npos);
    EXPECT_LT(entry, nested);
    EXPECT_LT(nested, leaf);
    EXPECT_NE(text.find("    xOrgTL=10\n"), std::string::npos);
    EXPECT_NE(text.find("xOrgSize=100\n"), std::string::npos);

    DGrGroup back;
    readInto(back, text);
    EXPECT_EQ(back.CountLeaves(), 2);
    EXPECT_EQ(back.IsEqual(&group), 1);
    EXPECT_EQ(groupWritten(back), text);

    // A member of a kind this program does not build, one of a kind the
    // model has no encoder for, and a stray section, come back as they
    // stood.
    const size_t cut = text.find("\n    [[GrGroupObject]]", entry + 1);
    const std::string odd = text.substr(0, cut) +
                            "\n    [[GrGroupObject]]\n    CreateTime=20200101\n    ModTime=20200101\n    Doc=\n"
                            "    ObjectId=0\n    xOrgTL=1\n    yOrgTL=2\n    xOrgBR=3\n    yOrgBR=4\n"
                            "\n        [[[GrFutureKind]]]\n        Speed=3\n"
                            "\n    [[GrGroupObject]]\n    CreateTime=20200101\n    ModTime=20200101\n    Doc=\n"
                            "    ObjectId=0\n    xOrgTL=5\n    yOrgTL=6\n    xOrgBR=7\n    yOrgBR=8\n"
                            "\n        [[[GrJump]]]\n        x=5\n        y=6\n        BlockNo=4\n        Text=Back\n"
                            "\n    [[Remark]]\n    Text=kept\n" +
                            text.substr(cut);
    DGrGroup kept;
    readInto(kept, odd);
    // The two entries whose members could not be read count as entries but add no leaves; the
    // Remark section is not an entry at all. Writing must put all three pieces back at their old
    // positions, so the whole text is compared.
    EXPECT_EQ(kept.GetEntryCount(), 4);
    EXPECT_EQ(kept.CountLeaves(), 2);
    EXPECT_EQ(kept.HasUnreadEntries(), 1);
    EXPECT_EQ(groupWritten(kept), odd);
}

TEST_F(GroupTest, ArchiveFormKeepsEntriesMembersAndReferences)
{
    DGrGroup group(10, 20, 100, 50);
    auto* inner = new DGrGroup(10, 20, 40, 40);
    inner->AddMember(new Box(10, 20, 29, 39, 1));
    group.AddMember(inner);
    group.AddMember(new Box(60, 20, 109, 69, 2));

    CMemFile file;
    {
        // The block ends the storing archive, which flushes its buffer into the file before the
        // file is rewound and read.
        CArchive ar(&file, CArchive::store);
        group.Serialize(ar);
    }
    file.SeekToBegin();
    DGrGroup back;
    {
        CArchive ar(&file, CArchive::load);
        back.Serialize(ar);
    }
    EXPECT_EQ(back.IsEqual(&group), 1);
    POSITION p;
    auto* backInner = dynamic_cast<DGrGroup*>(back.GetFirstObject(p));
    ASSERT_NE(backInner, nullptr);
    // The links to the enclosing group have to be restored at both levels after loading, since
    // moving and removing members depend on them.
    EXPECT_EQ(backInner->GetGroup(), &back);
    EXPECT_EQ(backInner->GetFirstObject(p)->GetGroup(), backInner);
    // The group itself was not archived through its entries.
    EXPECT_EQ(back.GetEntryAt(0)->GetParent(), &back);
}

TEST_F(GroupTest, TerminalChangeDropsWhatTheTerminalLacks)
{
    DGrGroup group(0, 0, 100, 100);
    group.AddMember(new Box(0, 0, 9, 9, 1));
    group.AddMember(new DGrGroup(20, 20, 10, 10)); // no leaves
    group.AddMember(new Box(40, 40, 49, 49, 2));
    ContentTerminal conversion;
    CurrentTerminalGuard current(&terminal);
    SetConversionTerminal(&conversion);

    // With 0 the call only reports that something would be dropped, so the three entries remain;
    // with 1 it drops them.
    EXPECT_EQ(group.RemoveUnsupported(0), 1);
    EXPECT_EQ(group.GetEntryCount(), 3);
    EXPECT_EQ(group.RemoveUnsupported(1), 1);
    EXPECT_EQ(group.GetEntryCount(), 2); // the empty nested group went

    // This terminal has no encoder for the bar graph kind, so both remaining Box members are
    // unsupported and the group ends up empty.
    ContentTerminal withoutBars;
    CurrentTerminalGuard lacking(&withoutBars);
    EXPECT_EQ(group.RemoveUnsupported(0), 1);
    EXPECT_EQ(group.GetEntryCount(), 2);
    EXPECT_EQ(group.RemoveUnsupported(1), 1);
    EXPECT_EQ(group.GetEntryCount(), 0);
    // The conversion terminal is a local object and is deregistered before it is destroyed.
    SetConversionTerminal(nullptr);
}

namespace {

// Groups nested depth deep around one member, each formed around the next.
std::unique_ptr<DGrGroup> nestedGroups(int depth, Box*& leaf)
{
    // The member and all the groups cover the same area, 10 to 49 by 10 to 29. The loop forms
    // depth - 1 groups and the outer one completes the count; leaf points into the returned tree.
    leaf = new Box(10, 10, 49, 29);
    DGrObject* inner = leaf;
    for (int i = 1; i < depth; ++i) {
        auto* g = new DGrGroup(10, 10, 40, 20);
        g->AddMember(inner);
        inner = g;
    }
    auto outer = std::make_unique<DGrGroup>(10, 10, 40, 20);
    outer->AddMember(inner);
    return outer;
}

// A group section nested depth deep as the project file writes it, the
// section brackets counting the levels.
std::string nestedGroupText(int depth)
{
    std::string text;
    const auto section = [&text](int level, const char* keyword) {
        text.append(size_t(level), '[').append(keyword).append(size_t(level), ']').append("\n");
    };
    // Each group takes two levels, one for itself and one for its entry. At depth 2 the groups are
    // on levels 1 and 3, the entries on 2 and 4, and the bar graph on 5.
    for (int i = 0; i < depth; ++i) {
        section(2 * i + 1, "GrGroup");
        text += "xOrg=10\nyOrg=10\nxOrgSize=40\nyOrgSize=20\nx=10\ny=10\nxSize=40\nySize=20\n";
        section(2 * i + 2, "GrGroupObject");
        text += "xOrgTL=10\nyOrgTL=10\nxOrgBR=49\nyOrgBR=29\n";
    }
    section(2 * depth + 1, "GrAnaBar");
    text += "x=10\ny=10\nxSize=40\nySize=20\n";
    return text;
}

} // namespace

TEST_F(GroupTest, NestedGroupsPlaceEachMemberOncePerMove)
{
    // Each level placed its members twice for every placement of its own:
    // 14 levels placed the innermost member 2^14 times.
    Box* leaf = nullptr;
    std::unique_ptr<DGrGroup> outer = nestedGroups(14, leaf);
    EXPECT_EQ(outer->GetNestingDepth(), 14);
    // Reset here so that placements made while the groups were being formed do not count.
    leaf->placed = 0;
    outer->SetRect(DRect(100, 50, 139, 69));
    EXPECT_LE(leaf->placed, 2);
    EXPECT_EQ(groupRectOf(leaf), DRect(100, 50, 139, 69));

    // Past the display's corner: each level keeps the drawing inside.
    leaf->placed = 0;
    // The rectangle ends at 339 and 249, so it is shifted back by 20 and 10. The correction may
    // cost additional placements, but their number must not grow with the nesting.
    outer->SetRect(DRect(300, 230, 339, 249));
    EXPECT_LE(leaf->placed, 4);
    EXPECT_EQ(groupRectOf(leaf), DRect(280, 220, 319, 239));
    // Outside a move a direct placement still places every member.
    leaf->SetRect(DRect(0, 0, 9, 9));
    outer->RecalcMembers();
    EXPECT_EQ(groupRectOf(leaf), DRect(280, 220, 319, 239));
}

TEST_F(GroupTest, ANestingDeeperThanTheEditorFormsIsRefusedWhenRead)
{
    ScriptedUser user;
    user.TolerateMessages();
    DGrGroup deepest;
    // A nesting of exactly kMaxNesting is still accepted, without any message to the user.
    readInto(deepest, nestedGroupText(DGrGroup::kMaxNesting));
    EXPECT_EQ(deepest.GetNestingDepth(), DGrGroup::kMaxNesting);
    EXPECT_EQ(deepest.CountLeaves(), 1);
    EXPECT_TRUE(user.Shown().empty());

    // One level deeper is refused before its members are read (each level
    // of the text costs more brackets: a file 10,000 deep runs to 400 MB).
    const std::string text = nestedGroupText(DGrGroup::kMaxNesting + 1) + "[End]\n";
    // The steps of readInto are repeated here because that helper expects ReadText to succeed,
    // while this text has to be refused with 0 and exactly one message.
    TextArchive ar;
    ar.OpenText(text);
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    DGrGroup tooDeep;
    EXPECT_EQ(tooDeep.ReadText(ar), 0);
    ASSERT_EQ(user.Shown().size(), 1u);
    // Find returns -1 when the text is absent, so the message must name the limit of 64.
    EXPECT_NE(user.Shown().back().text.Find("64 deep"), -1) << user.Shown().back().text.c_str();

    // The clipboard's binary form: refused with an archive error.
    for (int depth : {DGrGroup::kMaxNesting, DGrGroup::kMaxNesting + 1, 1000}) {
        Box* leaf = nullptr;
        std::unique_ptr<DGrGroup> group = nestedGroups(depth, leaf);
        CMemFile file;
        {
            CArchive store(&file, CArchive::store);
            group->Serialize(store);
        }
        file.SeekToBegin();
        DGrGroup back;
        CArchive load(&file, CArchive::load);
        if (depth <= DGrGroup::kMaxNesting) {
            back.Serialize(load);
            EXPECT_EQ(back.GetNestingDepth(), depth);
        } else {
            EXPECT_THROW(back.Serialize(load), CArchiveException);
        }
    }
}

TEST_F(GroupTest, GeometryNoDisplayHoldsIsRefusedFromTheArchive)
{
    // A paste of 842084864 + 1915881472 overflowed the right edge.
    struct Case {
        const char* what;
        // A plain function pointer suffices because the lambdas below capture nothing.
        void (*spoil)(Box&);
        bool refused;
    };
    const Case cases[] = {
        {"x", [](Box& b) { b.SetX(842084864); }, true},
        {"y", [](Box& b) { b.SetY(-40000); }, true},
        {"width", [](Box& b) { b.SetWidth(1915881472); }, true},
        {"height", [](Box& b) { b.SetHeight(32768); }, true},
        {"the edges of the range", [](Box& b) { b.SetX(-32768), b.SetWidth(32767); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Box box(0, 0, 9, 9);
        // The setters accept the values as they are, so the refusal has to come from reading the
        // archive. The permitted values run from -32768 to 32767, and a height of 32768 is one too
        // many.
        c.spoil(box);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            // WriteObject stores the class along with the data, so that ReadObject can construct
            // the Box itself; this is the path an object takes inside an archive.
            ar.WriteObject(&box);
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        if (c.refused) {
            EXPECT_THROW(ar.ReadObject(nullptr), CArchiveException);
        } else {
            // ReadObject returns a newly constructed object that the caller owns, hence the
            // unique_ptr.
            std::unique_ptr<CObject> back(ar.ReadObject(nullptr));
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(static_cast<Box*>(back.get())->GetX(), box.GetX());
        }
    }
}
