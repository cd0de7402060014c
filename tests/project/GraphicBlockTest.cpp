/*
 * Checks how a graphic block accepts, reads, searches, compares, verifies, converts, prints and
 * groups its objects, and which encoder supplies a block's defaults. Small drawing objects with a
 * visible tag or text stand in the block's list, and the tests read back their order, mostly
 * through the tags. What the block allows depends on the current terminal, so the fixture makes a
 * test terminal current before a test body runs, and some tests put another model over it with a
 * second guard. Verification mode, the conversion terminal and the object factories are shared
 * state beyond a single block, so whoever sets them puts them back.
 */
#include "project/DGraphicBlock.h"

#include "docmodel/CPageData.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOBlock.h"
#include "encoders/TOGraphicBlock.h"
#include "project/Globals.h"
#include "screenobjects/DGrBases.h"
#include "screenobjects/DGrGroup.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/ContentTerminal.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/TestEncoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A dynamic object (not static) of the rectangle's kind with a size.
struct GraphicBlockBox : DGrDynFreeSize {
    // All arguments have defaults so that CreateSameType can build a blank box; the tag tells
    // boxes apart when they share a place.
    GraphicBlockBox(int x = 0, int y = 0, int tag = 0) : DGrDynFreeSize(x, y) { m_tag.SetValue(tag); }
    struct TagField : DUnsigned {
        const char* GetKeyword() const override { return "Tag"; }
    };
    int GetTypeId() const override { return 55; }
    DBase* CreateSameType() const override { return new GraphicBlockBox; }
    int IsEqual(const DBase* other) override
    {
        auto* b = dynamic_cast<const GraphicBlockBox*>(other);
        // The tag takes part in the comparison, so two boxes at the same place with tags 8 and 9
        // are different objects. The outcome passes through ReportVerifyFailure instead of being
        // returned directly.
        return ReportVerifyFailure(DGrDynFreeSize::IsEqual(other) && b && b->m_tag.GetValue() == m_tag.GetValue());
    }
    // Returns whatever the test has set, so a block can be made oversized with a single object.
    int GetSize() const override { return size; }
    int PrintContents(CPrintFormatter* f, CPageData*, const DocPrintOptions*) override
    {
        return f->PrintLine(CString("box ") + m_tag.GetText());
    }
    TagField m_tag;
    int size = 0;
};

// A static shape of the ellipse's kind.
struct Oval : DGrShape {
    // Every oval is 5 by 5, so only its place tells one from another.
    Oval(int x = 0, int y = 0)
    {
        m_x.SetValue(x);
        m_y.SetValue(y);
        m_xSize.SetValue(5);
        m_ySize.SetValue(5);
    }
    int GetTypeId() const override { return 45; }
    DBase* CreateSameType() const override { return new Oval; }
};

// A static text whose characters are its "Text" line.
struct Label : DGrDynText {
    struct TextField : DString {
        const char* GetKeyword() const override { return "Text"; }
    };
    int GetTypeId() const override { return 57; }
    DBase* CreateSameType() const override { return new Label; }
    // An empty "Text" line gives a count of 0, which is the case the reading test needs.
    int GetCharCount() const override { return m_text.GetString().GetLength(); }
    int ReadField(TextArchive& ar) override
    {
        // The label's own field is tried first; any line it does not take goes on to the base
        // class. The lambda's cast holds because the object passed in is this label.
        return ReadFieldWith(
                   ar, this,
                   [](DBase* o, int i, FieldRef& r) { return PickField(r, i, {&static_cast<Label*>(o)->m_text}); }) ||
               DGrDynText::ReadField(ar);
    }
    TextField m_text;
};

// A model that draws its objects in list order only.
struct ListOrderTerminal : ContentTerminal {
    int DrawsStaticObjectsFirst() const override { return 0; }
};

class GraphicBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three encoder classes are registered, but only two are assigned to the test terminal
        // below. The ellipse is left out on purpose for the type test, and tests that need it
        // assign it to their own model. The lambda may keep the name pointer because it points to
        // a string literal.
        for (const char* name : {"TOGrRectangle", "TOGrStaticText", "TOGrEllipse"})
            RegisterEncoderFactory(name, [name](Terminal* t) -> TObject* { return new TestEncoder(t, name, "XX"); });
        terminal.SetEncoderClass(Terminal::ENC_GrRectangle, "TOGrRectangle");
        terminal.SetEncoderClass(Terminal::ENC_GrStaticText, "TOGrStaticText");
        // Objects of type 57 read from text are now created as Label. The former factory is kept
        // so that TearDown can put it back for other tests.
        previous57 = ReplaceObjectFactory(57, []() -> DBase* { return new Label; });
    }
    void TearDown() override { ReplaceObjectFactory(57, previous57); }

    ContentTerminal terminal;
    // Declared after the terminal, so it is destroyed first and the terminal is still alive when
    // the guard lets go of it.
    CurrentTerminalGuard guard{&terminal};
    ObjectFactory previous57 = nullptr;
};

// Lists the block from head to tail as numbers: a box gives its tag, anything else its negated
// type id. An oval shows as -45 and a group as -47, so one vector shows both kinds and order.
std::vector<int> tags(DGraphicBlock& block)
{
    std::vector<int> out;
    POSITION p;
    for (DBase* c = block.GetFirst(p); c; c = block.GetNext(p)) {
        auto* b = dynamic_cast<GraphicBlockBox*>(c);
        out.push_back(b ? b->m_tag.GetValue() : -c->GetTypeId());
    }
    return out;
}

} // namespace

TEST_F(GraphicBlockTest, SystemAndAlarmNumbersLimitDeletingAndEditing)
{
    struct Case {
        unsigned no;
        int canDelete, canEdit;
    };
    // Number 992 may be neither deleted nor edited, 990 may be edited but not deleted, and 5
    // allows both.
    for (const Case& c : {Case{992, 0, 0}, Case{990, 0, 1}, Case{5, 1, 1}}) {
        DGraphicBlock block(c.no);
        EXPECT_EQ(block.CanDelete(), c.canDelete) << c.no;
        EXPECT_EQ(block.CanEdit(), c.canEdit) << c.no;
    }
}

TEST_F(GraphicBlockTest, AcceptsGraphicKindsTheTerminalHas)
{
    DGraphicBlock block;
    EXPECT_EQ(block.AcceptsType(55), 1);
    EXPECT_EQ(block.AcceptsType(45), 0); // no ellipse encoder
    EXPECT_EQ(block.AcceptsType(47), 1); // groups always
    EXPECT_EQ(block.AcceptsType(44), 0);
    EXPECT_EQ(block.AcceptsType(48), 0);
    EXPECT_EQ(block.AcceptsType(62), 0); // a text-block object
}

TEST_F(GraphicBlockTest, EmptyStaticTextsAreDroppedWhenRead)
{
    const std::string text = "[GraphicBlock]\nNo=2\n"
                             "    [[GrStaticText]]\n    x=1\n    Text=\n"
                             "    [[GrStaticText]]\n    x=2\n    Text=AB\n"
                             "[End]\n";
    TextArchive ar;
    ar.OpenText(text);
    ar.NextLine();
    ar.NextLine();
    ar.EnterLevel();
    DGraphicBlock block;
    EXPECT_TRUE(block.ReadText(ar));
    ASSERT_EQ(block.GetCount(), 1);
    // The count alone would not show which text was dropped; x=2 proves that the one with
    // characters stayed.
    EXPECT_EQ(static_cast<DGrObject*>(block.First())->GetX(), 2);
}

// The head of the list lies on top: every search finds the object drawn on
// top first and each next one goes further down.
TEST_F(GraphicBlockTest, SearchesFindTheObjectOnTopFirstAndGoDown)
{
    DGraphicBlock block;
    block.AddTail(new GraphicBlockBox(0, 0, 1));
    block.AddTail(new GraphicBlockBox(200, 0, 2));
    block.AddTail(new GraphicBlockBox(20, 20, 3));
    // Null becomes 0, so a finished search can be compared like a hit. For that reason the tags
    // start at 1.
    auto tag = [](DGrObject* o) { return o ? int(dynamic_cast<GraphicBlockBox*>(o)->m_tag.GetValue()) : 0; };
    // The position carries the state of a search from the First call to the Next calls, so the
    // same variable must be handed on. Each new First call starts over with it.
    POSITION p = nullptr;
    // Point 30,30 lies in box 1, which starts at 0,0, and in box 3, which starts at 20,20. Box 2
    // starts at x 200 and is passed over.
    EXPECT_EQ(tag(block.FindFirstAt(DPoint(30, 30), p, false)), 1);
    EXPECT_EQ(tag(block.FindNextAt(DPoint(30, 30), p, false)), 3);
    EXPECT_EQ(tag(block.FindNextAt(DPoint(30, 30), p, false)), 0);

    EXPECT_EQ(tag(block.FindFirstTouching(DRect(40, 40, 60, 60), p, false)), 1);
    EXPECT_EQ(tag(block.FindNextTouching(DRect(40, 40, 60, 60), p, false)), 3);
    EXPECT_EQ(tag(block.FindNextTouching(DRect(40, 40, 60, 60), p, false)), 0);

    // This rectangle encloses all three boxes, so the results follow the plain list order 1, 2, 3.
    EXPECT_EQ(tag(block.FindFirstInside(DRect(0, 0, 319, 100), p, false)), 1);
    EXPECT_EQ(tag(block.FindNextInside(DRect(0, 0, 319, 100), p, false)), 2);
    EXPECT_EQ(tag(block.FindNextInside(DRect(0, 0, 319, 100), p, false)), 3);
    EXPECT_EQ(tag(block.FindNextInside(DRect(0, 0, 319, 100), p, false)), 0);
}

TEST_F(GraphicBlockTest, ComparisonCountsMatchesByPlaceAndReportsMovedObjects)
{
    DGraphicBlock project(7), received(7);
    for (int i = 0; i < 4; ++i) {
        project.AddTail(new GraphicBlockBox(10 * i, 0, i));
        received.AddTail(new GraphicBlockBox(10 * i, 0, i));
    }
    EXPECT_TRUE(project.IsEqual(&received));

    // Two objects at one place match in either order.
    project.AddTail(new GraphicBlockBox(100, 100, 8));
    project.AddTail(new GraphicBlockBox(100, 100, 9));
    received.AddTail(new GraphicBlockBox(100, 100, 9));
    received.AddTail(new GraphicBlockBox(100, 100, 8));
    EXPECT_TRUE(project.IsEqual(&received));

    // Now 7 objects stand against the project's 6, and the extra one has no partner at 300,200.
    received.AddTail(new GraphicBlockBox(300, 200, 5)); // not in the project
    EXPECT_FALSE(project.IsEqual(&received));
    // The messages are collected only between StartVerifyList and EndVerifyList, and with
    // difference reporting switched on. The same comparison as above is repeated just to gather
    // them.
    StartVerifyList();
    SetVerifyDiffReport(1);
    EXPECT_FALSE(project.IsEqual(&received));
    std::vector<std::string> messages;
    for (int i = 0; i < GetVerifyPointCount(GetVerifyList()); ++i) {
        CString description, message;
        DBase* object = nullptr;
        GetVerifyPoint(GetVerifyList(), i, description, message, object);
        // The text is copied into a std::string, so it can still be checked after the list has
        // been ended.
        messages.emplace_back(message.c_str());
    }
    SetVerifyDiffReport(0);
    EndVerifyList();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Block 7:Different number of objects in graphic block");
    EXPECT_EQ(messages[1],
              "Block 7:Undefined object found in the terminal has been moved or doesn't exist in the project.");
}

TEST_F(GraphicBlockTest, OversizedBlocksFailOnlyInAVerificationRun)
{
    DGraphicBlock block(3);
    auto* big = new GraphicBlockBox;
    big->size = 70000;
    block.AddTail(big);
    // Outside a verification run even the size of 70000 passes, so the same call gives 1 here and
    // 0 between the two SetVerifying calls.
    EXPECT_EQ(block.Verify(nullptr), 1);
    SetVerifying(1, 0);
    EXPECT_EQ(block.Verify(nullptr), 0);
    SetVerifying(0, 0);
}

// A model that allows two dynamic objects in one block.
struct TwoObjectTerminal : ContentTerminal {
    int GetMaxObjectsPerBlock() const override { return 2; }
};

TEST_F(GraphicBlockTest, DynamicObjectsBeyondTheModelsLimitFailInAVerificationRun)
{
    TwoObjectTerminal limited;
    // This terminal replaces the fixture's as the current one, so it needs its own encoder classes
    // for boxes and ovals.
    limited.SetEncoderClass(Terminal::ENC_GrRectangle, "TOGrRectangle");
    limited.SetEncoderClass(Terminal::ENC_GrEllipse, "TOGrEllipse");
    CurrentTerminalGuard current(&limited);
    DGraphicBlock block(3);
    block.AddTail(new GraphicBlockBox(0, 0, 1));
    block.AddTail(new GraphicBlockBox(0, 0, 2));
    for (int i = 0; i < 3; ++i)
        block.AddTail(new Oval(i, i)); // static objects do not count
    EXPECT_EQ(block.GetMaxObjects(), 2);

    SetVerifying(1, 0);
    // Five objects are in the block, but only the two boxes count, which is exactly the limit and
    // leaves no finding.
    EXPECT_EQ(block.Verify(nullptr), 1);
    EXPECT_EQ(GetTestPointCount(GetTestList()), 0);
    // The third box makes 3 against a maximum of 2, and the next Verify leaves one finding that
    // names both numbers and points to the block.
    block.AddTail(new GraphicBlockBox(0, 0, 3));
    EXPECT_EQ(block.Verify(nullptr), 0);
    ASSERT_EQ(GetTestPointCount(GetTestList()), 1);
    CString finding;
    DBase* object = nullptr;
    GetTestPoint(GetTestList(), 0, finding, object);
    EXPECT_NE(finding.Find("Too many objects used in block  (3 objects) Max is 2."), -1) << finding.c_str();
    EXPECT_EQ(object, &block);
    SetVerifying(0, 0);

    // Outside a verification run the limit is not checked; without a limit
    // (the test terminal's 0) neither.
    EXPECT_EQ(block.Verify(nullptr), 1);
    // Makes the fixture's terminal current again on top of the limited one. Guards are destroyed
    // in reverse order, so the nesting unwinds correctly at the end of the test.
    CurrentTerminalGuard unlimited(&terminal);
    SetVerifying(1, 0);
    EXPECT_EQ(block.Verify(nullptr), 1);
    SetVerifying(0, 0);
}

TEST_F(GraphicBlockTest, StatusOptionsTheModelLacksAreCleared)
{
    // The base graphic encoder offers option 3 (no touch keys) but neither
    // option 1, nor 7 or 8, nor 9 (no multi-language setup).
    DGraphicBlock block(3);
    // Option n is bit n-1, so this sets options 1, 3, 7 and 8, or 197 in all. Only option 3 with
    // the value 4 may remain.
    block.m_StatusWord.SetValue(1 | 4 | 64 | 128);
    block.RemoveUnsupported(1);
    EXPECT_EQ(block.m_StatusWord.GetValue(), 4);
}

TEST_F(GraphicBlockTest, ToAListOrderTerminalDynamicObjectsMoveToTheFront)
{
    ListOrderTerminal listOrder; // becomes current; the test terminal draws in two passes
    listOrder.SetEncoderClass(Terminal::ENC_GrRectangle, "TOGrRectangle");
    listOrder.SetEncoderClass(Terminal::ENC_GrEllipse, "TOGrEllipse");
    CurrentTerminalGuard current(&listOrder);
    DGraphicBlock block(3);
    block.AddTail(new Oval(0, 0));
    block.AddTail(new GraphicBlockBox(0, 0, 1));
    block.AddTail(new Oval(5, 5));
    block.AddTail(new GraphicBlockBox(0, 0, 2));
    // Without a conversion terminal there is nothing to reorder, although ovals and boxes are
    // mixed.
    EXPECT_EQ(block.RemoveUnsupported(0), 0);
    SetConversionTerminal(&terminal);
    // Argument 0 only asks whether something would change. The call with 1 still returns 1
    // afterwards, which it could not if the first had already moved the objects.
    EXPECT_EQ(block.RemoveUnsupported(0), 1);
    EXPECT_EQ(block.RemoveUnsupported(1), 1);
    SetConversionTerminal(nullptr);
    // Each dynamic object goes to the head in turn: box 1 first, then box 2 in front of it. The
    // boxes therefore end up reversed, while the ovals stay as they were.
    EXPECT_EQ(tags(block), (std::vector<int>{2, 1, -45, -45}));
    EXPECT_EQ(static_cast<DGrObject*>(block.Last())->GetX(), 5); // statics keep their order
}

TEST_F(GraphicBlockTest, PrintListsObjectsBottomMostFirst)
{
    DGraphicBlock block(4);
    block.AddTail(new GraphicBlockBox(0, 10, 1));
    block.AddTail(new GraphicBlockBox(0, 50, 2));
    block.AddTail(new GraphicBlockBox(5, 10, 3));
    LinePrinter full;
    CPageData page;
    EXPECT_TRUE(block.PrintContents(&full, &page, nullptr));
    std::vector<std::string> boxes;
    for (const std::string& l : full.lines)
        if (l.rfind("box ", 0) == 0)
            boxes.push_back(l);
    // Box 2 at y 50 comes first. Boxes 3 and 1 share y 10 and are printed with 3, at x 5, ahead of
    // 1, at x 0, so this is not the list order.
    EXPECT_EQ(boxes, (std::vector<std::string>{"box 2", "box 3", "box 1"}));
    EXPECT_FALSE(full.Has("TYPE\tCOORD\tSIGNAL\tNAME\tPARAMETERS"));

    LinePrinter compact(1);
    EXPECT_TRUE(block.PrintContents(&compact, &page, nullptr));
    EXPECT_TRUE(compact.Has("TYPE\tCOORD\tSIGNAL\tNAME\tPARAMETERS\t"));

    // A block without objects must print no table heading and must leave the printer's column
    // setup as it found it; the pointer saved below is compared after printing.
    DGraphicBlock empty(5);
    LinePrinter none(1);
    CColumnSpec* before = none.GetColumns();
    EXPECT_TRUE(empty.PrintContents(&none, &page, nullptr));
    EXPECT_FALSE(none.Has("TYPE\tCOORD\tSIGNAL\tNAME\tPARAMETERS\t"));
    EXPECT_EQ(none.GetColumns(), before);
}

namespace {

// Block encoders that note which of them set a block's defaults.
std::vector<std::string> g_defaultsBy;

// Wraps any block encoder: it notes its name, then lets the base set the defaults as usual. Write
// and Read are stubs that report success, since these tests transfer nothing.
template <class Base>
struct NotingDefaults : Base {
    using Base::Base;
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    void SetDefaults(DBlock* block) override
    {
        g_defaultsBy.push_back(name);
        Base::SetDefaults(block);
    }
    const char* name = "";
};

template <class Base>
TObject* makeNoting(Terminal* t, const char* name)
{
    // The inherited constructors take only the terminal, so the name is set afterwards and must be
    // there before the first SetDefaults call.
    auto* e = new NotingDefaults<Base>(t);
    e->name = name;
    return e;
}

} // namespace

TEST(BlockDefaultsTest, EachBlockTakesItsOwnEncodersDefaultsOnce)
{
    ContentTerminal terminal;
    RegisterEncoderFactory("NotingBlock", [](Terminal* t) { return makeNoting<TOBlock>(t, "block"); });
    RegisterEncoderFactory("NotingGraphic", [](Terminal* t) { return makeNoting<TOGraphicBlock>(t, "graphic"); });
    RegisterEncoderFactory("NotingSystem", [](Terminal* t) { return makeNoting<TOSystemBlock>(t, "system"); });
    terminal.SetEncoderClass(Terminal::ENC_Block, "NotingBlock");
    terminal.SetEncoderClass(Terminal::ENC_GraphicBlock, "NotingGraphic");
    terminal.SetEncoderClass(Terminal::ENC_SystemBlock, "NotingSystem");
    // The blocks below are made without being given a terminal, so this one has to be current,
    // with its three encoder classes assigned, before the loop starts.
    CurrentTerminalGuard guard(&terminal);

    struct Case {
        // Holds a function instead of a finished block, so that construction happens inside the
        // loop, after the notes have been cleared.
        std::function<std::unique_ptr<DBase>()> make;
        const char* by;
    };
    const Case cases[] = {
        {[] { return std::make_unique<DBlock>(); }, "block"},
        {[] { return std::make_unique<DBlock>(5u); }, "block"},
        {[] { return std::make_unique<DGraphicBlock>(); }, "graphic"},
        {[] { return std::make_unique<DGraphicBlock>(5u); }, "graphic"},
        {[] { return std::make_unique<DSystemBlock>(); }, "system"},
        {[] { return std::make_unique<DSystemBlock>(990u); }, "system"},
    };
    for (const Case& c : cases) {
        g_defaultsBy.clear();
        // The block is dropped at once; only what its construction noted is of interest.
        c.make();
        // Comparing the whole vector checks the name and the count together. A graphic block that
        // also took the plain block's defaults would give two entries and fail.
        EXPECT_EQ(g_defaultsBy, std::vector<std::string>{c.by});
    }
}

namespace {

// Builds a group from new objects, adding them in the order given. The calls can be nested,
// because a group is itself a DGrObject.
DGrGroup* groupOf(std::initializer_list<DGrObject*> members)
{
    auto* g = new DGrGroup(0, 0, 100, 100);
    for (DGrObject* m : members)
        g->AddMember(m);
    return g;
}

} // namespace

TEST_F(GraphicBlockTest, GroupsHandInTheirMembersAndGoWhenEmpty)
{
    DGraphicBlock block(3);
    block.AddTail(new GraphicBlockBox(0, 0, 1));
    // This group holds a box and an inner group of two boxes, so collecting has to go down two
    // levels.
    block.AddTail(
        groupOf({new GraphicBlockBox(0, 0, 2), groupOf({new GraphicBlockBox(0, 0, 3), new GraphicBlockBox(0, 0, 4)})}));
    block.AddTail(new DGrGroup(5, 5, 10, 10));
    block.AddTail(groupOf({new DGrGroup(5, 5, 10, 10)}));
    std::vector<DBase*> objects;
    block.CollectChildren(objects);
    std::vector<int> collected;
    for (DBase* o : objects)
        collected.push_back(static_cast<GraphicBlockBox*>(o)->m_tag.GetValue());
    // Members come out in the reverse of the order they were added: the inner group first with 4
    // and 3, then 2. The two groups without boxes add nothing, so the cast above meets boxes only.
    EXPECT_EQ(collected, (std::vector<int>{1, 4, 3, 2}));

    EXPECT_EQ(block.RemoveUnsupported(1), 1);
    // Of four top-level objects, box 1 and the first group stay. The group that holds nothing but
    // an empty group counts as empty too.
    EXPECT_EQ(block.GetCount(), 2); // both groups without leaves went
}

TEST_F(GraphicBlockTest, ToAListOrderTerminalDynamicGroupsAreDissolvedInPlace)
{
    ListOrderTerminal listOrder;
    listOrder.SetEncoderClass(Terminal::ENC_GrRectangle, "TOGrRectangle");
    listOrder.SetEncoderClass(Terminal::ENC_GrEllipse, "TOGrEllipse");
    CurrentTerminalGuard current(&listOrder);
    DGraphicBlock block(3);
    block.AddTail(new Oval(0, 0));
    block.AddTail(groupOf({new GraphicBlockBox(0, 0, 1), groupOf({new GraphicBlockBox(0, 0, 2), new Oval(1, 1)})}));
    block.AddTail(groupOf({new Oval(2, 2)})); // static: stays a group
    block.AddTail(new GraphicBlockBox(0, 0, 3));
    SetConversionTerminal(&terminal);
    EXPECT_EQ(block.RemoveUnsupported(1), 1);
    SetConversionTerminal(nullptr);
    // Dissolving both nested levels leaves boxes 1 and 2 and the inner oval in the block. Moving
    // each box to the head in turn gives 3, 2, 1, followed by the statics in their old order, with
    // the all-static group last.
    EXPECT_EQ(tags(block), (std::vector<int>{3, 2, 1, -45, -45, -47}));
    POSITION p;
    for (DBase* c = block.GetFirst(p); c; c = block.GetNext(p)) {
        // A freed member must belong directly to the block and must no longer refer to the group
        // that was dissolved.
        EXPECT_EQ(c->GetParent(), &block);
        EXPECT_EQ(static_cast<DGrObject*>(c)->GetGroup(), nullptr);
    }
}

TEST_F(GraphicBlockTest, ReapplyingFontsRemembersGroupMembersAsTheyNowAre)
{
    DGraphicBlock block(3);
    auto* label = new Label;
    label->m_text.SetText("abcd");
    DGrGroup* group = groupOf({label});
    block.AddTail(group);
    // The move and the longer text make what the group remembered at grouping time out of date,
    // which is what ReapplyFonts has to bring up to date.
    group->SetX(4);
    label->m_text.SetText("abcdefgh"); // wider now than when grouped
    // The flags are cleared after the setup, so a set flag at the end could only come from
    // ReapplyFonts, which must not make the block or the label look edited.
    block.SetModified(0);
    group->SetModified(0);
    label->SetModified(0);

    block.ReapplyFonts();
    DPoint tl, br, orgTl, orgBr;
    label->GetCorners(tl, br);
    group->GetEntryAt(0)->GetOrgCorners(orgTl, orgBr);
    EXPECT_EQ(orgBr, br);
    EXPECT_EQ(group->m_xOrg.GetValue(), 4);
    // A member's parent is its entry in the group, not the group itself, and this link must
    // survive the refresh.
    EXPECT_EQ(label->GetParent(), group->GetEntryAt(0));
    EXPECT_EQ(block.IsModified(), 0);
    EXPECT_EQ(label->IsModified(), 0);
}
