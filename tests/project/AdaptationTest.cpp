// The project adapted to its terminal, and the requests it hands to every
// part it owns.

#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/FieldsOfKind.h"
#include "docmodel/IORefRange.h"
#include "docmodel/ObjectTypeTable.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DIONamingContainer.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DTextBlock.h"
#include "project/DZPPrinterSetup.h"
#include "project/ShellServices.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "screenobjects/DGrAnaMeters.h"
#include "screenobjects/DGrDigText.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrTouchKey.h"
#include "screenobjects/DGrTrend.h"
#include "screenobjects/DTxDateTime.h"
#include "terminals/Hardware.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every field of one kind in the object, level by level.
template <class Field>
std::vector<Field*> FieldsOf(DBase* object, int kind)
{
    // The walk stops at the first level for which the object hands out no enumerator, so fields
    // come out by ascending level and, within a level, by index. The pointers lead into the object
    // itself and are good only while it lives. The cast is unchecked: Field must be the class that
    // belongs to the kind asked for.
    std::vector<Field*> out;
    for (short level = 0;; ++level) {
        FieldEnumerator e = object->GetFieldEnumerator(level);
        if (!e)
            break;
        FieldRef ref;
        for (int i = 0; e(object, i, ref); ++i)
            if (ref.field->IsKind(kind))
                out.push_back(static_cast<Field*>(ref.field));
    }
    return out;
}

std::vector<DFColor*> ColourFields(DBase* object) { return FieldsOf<DFColor>(object, FieldKind::Color); }

std::vector<DFFrame*> FrameFields(DBase* object) { return FieldsOf<DFFrame>(object, FieldKind::Frame); }

// Reaches only the colours the object lists at this moment; a colour it leaves out keeps its old
// value.
void SetColours(DBase* object, unsigned long value)
{
    for (DFColor* c : ColourFields(object))
        c->SetValue(value);
}

std::vector<unsigned long> Colours(DBase* object)
{
    std::vector<unsigned long> out;
    for (DFColor* c : ColourFields(object))
        out.push_back(c->GetValue());
    return out;
}

// The project is reduced twice in place, so the 256 colour case has to run first. After the 16
// colour case the line would hold 8 instead of 200, and the check that nothing changes at 256
// would fail.
TEST(AdaptationTest, ColoursBeyondThePaletteTakeTheNearestBasicColour)
{
    GraphicProject project;
    DProject* p = project.Get();
    ASSERT_TRUE(p->CreateContents(0));
    DGraphicBlock* block = dynamic_cast<DGraphicBlock*>(p->GetBlockContainer()->GetOrCreateBlock(1, 1));
    ASSERT_NE(nullptr, block);
    auto* high = new DGrLine(0, 0, 10, 10);
    auto* basic = new DGrLine(0, 20, 10, 10);
    auto* member = new DGrLine(0, 40, 10, 10);
    auto* group = new DGrGroup(0, 40, 10, 10);
    // The member sits in the group and not directly in the block, so its colour changes only if
    // the reduction goes down into groups.
    group->AddMember(member);
    block->AddTail(high);
    block->AddTail(basic);
    block->AddTail(group);
    // Without this check, a line that listed no colours would let the loops below pass without
    // comparing anything.
    ASSERT_FALSE(ColourFields(high).empty());
    SetColours(high, 200);
    SetColours(basic, 15);
    SetColours(member, 243);

    // With 16 colours the values 0 to 15 stay, so 15 is kept, while 200 becomes 8 and 243 becomes
    // 0.
    struct Case {
        int colours;
        unsigned long high, basic, member;
    } cases[] = {
        {256, 200, 15, 243}, // nothing to reduce
        {16, 8, 15, 0},
    };
    for (const Case& c : cases) {
        project.GetTerminal()->SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 40, 16, 0, 320, 240, c.colours, 0, 0));
        // The answer is true for 256 colours as well, where no value changes, so it does not tell
        // whether anything was reduced.
        EXPECT_TRUE(p->ReduceColours());
        for (unsigned long v : Colours(high))
            EXPECT_EQ(c.high, v) << c.colours;
        for (unsigned long v : Colours(basic))
            EXPECT_EQ(c.basic, v) << c.colours;
        for (unsigned long v : Colours(member))
            EXPECT_EQ(c.member, v) << c.colours << " (inside a group)";
    }
}

TEST(AdaptationTest, ColoursAreReducedWhereAKindListsThemForThisObject)
{
    // A speedometer lists its band's colours only while the band shows: the
    // walk must not take the first speedometer's list for the other's.
    for (const bool bandFirst : {false, true}) {
        // Each order gets a project of its own, because the reduction overwrites the colours it is
        // tested with.
        GraphicProject project;
        DProject* p = project.Get();
        ASSERT_TRUE(p->CreateContents(0));
        DGraphicBlock* block = dynamic_cast<DGraphicBlock*>(p->GetBlockContainer()->GetOrCreateBlock(1, 1));
        ASSERT_NE(nullptr, block);
        auto* plain = new DGrAnaSMeter(0, 0);
        auto* band = new DGrAnaSMeter(0, 100);
        band->m_ShowBar.SetValue(1);
        // Both orders are needed. If the first meter's list were reused, band first would wrongly
        // reduce the plain meter's bar colour, and plain first would leave the band's bar colours
        // at 200.
        block->AddTail(bandFirst ? band : plain);
        block->AddTail(bandFirst ? plain : band);
        // The fields are set by name and not through SetColours, which would skip the bar colours
        // the plain meter does not list, and those must start at 200 too.
        for (DGrAnaSMeter* meter : {plain, band})
            for (DFColor* c : {static_cast<DFColor*>(&meter->m_BgColor), static_cast<DFColor*>(&meter->m_BarColor1),
                               static_cast<DFColor*>(&meter->m_BarColor3)})
                c->SetValue(200);
        project.GetTerminal()->SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 40, 16, 0, 320, 240, 16, 0, 0));
        EXPECT_TRUE(p->ReduceColours());
        EXPECT_EQ(8u, plain->m_BgColor.GetValue()) << bandFirst;
        EXPECT_EQ(200u, plain->m_BarColor1.GetValue()) << bandFirst << ": not listed, kept as it is";
        EXPECT_EQ(8u, band->m_BgColor.GetValue()) << bandFirst;
        EXPECT_EQ(8u, band->m_BarColor1.GetValue()) << bandFirst;
        EXPECT_EQ(8u, band->m_BarColor3.GetValue()) << bandFirst;
    }
}

TEST(AdaptationTest, ObjectsNoEncoderCanJudgeStayAndOthersAreJudged)
{
    // The model names a touch key encoder class that no factory makes, and
    // has no shapes at all.
    GraphicTerminal::Options options;
    options.touchKeys = true;
    options.touchKeyClass = "NotInThisProgram";
    options.shapes = false;
    GraphicProject project(options);
    DProject* p = project.Get();
    ASSERT_TRUE(p->CreateContents(0));
    DGraphicBlock* block = dynamic_cast<DGraphicBlock*>(p->GetBlockContainer()->GetOrCreateBlock(1, 1));
    ASSERT_NE(nullptr, block);
    auto* key = new DGrTouchKey;
    // A position other than the default, so that the check at the end can tell the kept key from
    // one that was reset.
    key->SetX(30);
    auto* waiting = new DGrTouchKey;
    auto* group = new DGrGroup(0, 40, 10, 10);
    // The group mixes a touch key that cannot be judged with a line the model does not support, so
    // it has to lose one member and still survive itself.
    group->AddMember(waiting);
    group->AddMember(new DGrLine(0, 40, 10, 10));
    block->AddTail(key);
    block->AddTail(group);
    block->AddTail(new DGrLine(0, 0, 10, 10));

    // Passing 0 asks for a report; the removal is left to AdaptToTerminal(1) below. The same
    // question asked again afterwards must be answered with no, although both touch keys are still
    // there.
    EXPECT_TRUE(block->RemoveUnsupported(0)) << "the line is reported";
    p->AdaptToTerminal(1);
    EXPECT_FALSE(block->RemoveUnsupported(0)) << "what no encoder can judge is not reported";
    ASSERT_EQ(2, block->GetCount()) << "the line went, the key and the group stayed";
    POSITION pos;
    // GetFirst sets pos and GetNext goes on from it, so these calls must keep their order.
    EXPECT_EQ(key, block->GetFirst(pos));
    EXPECT_EQ(30, key->GetX()) << "kept as it was read";
    EXPECT_EQ(group, block->GetNext(pos));
    EXPECT_EQ(1, group->CountLeaves()) << "the group keeps its touch key and loses its line";
}

// A load lets the objects of its blocks compute their lengths once the
// whole file is read: a date object takes its length from the clock
// settings of the file even where they come after the blocks.
TEST(AdaptationTest, ALoadMeasuresDatesByTheClockSettingsOfTheFile)
{
    TextObjectTerminal::Options options;
    options.dateFormat = "YYYY-MM-DD";
    options.timeFormat = "HH:MM";
    TextObjectProject project(options);
    DProject* p = project.Get();
    auto* block = dynamic_cast<DTextBlock*>(p->GetBlockContainer()->GetOrCreateBlock(1, 0));
    ASSERT_NE(nullptr, block);
    auto* date = new DTxDateTime;
    // Only the date part is shown, so the length depends on the date format alone: "YYYY-MM-DD"
    // gives 10.
    date->m_Weekday.SetValue(0);
    date->m_Date.SetValue(1);
    date->m_Time.SetValue(0);
    // Setting the parts does not count on the length following by itself; it is computed here,
    // before the object is placed in the block.
    date->UpdateSize();
    ASSERT_EQ(10u, date->GetLength());
    unsigned row = 0, col = 0;
    ASSERT_TRUE(block->InsertObjectAt(row, col, date));

    std::string folder = (std::filesystem::temp_directory_path() / "pnf-adaptation-XXXXXX").string();
    // mkdtemp replaces the six X in place, which is why it gets the string's own writable buffer.
    // From here on folder holds the real name.
    ASSERT_NE(nullptr, mkdtemp(folder.data()));
    const std::string file = folder + "/p.zpa";
    ASSERT_EQ(PROJECT_SAVED, p->SaveToFile(file.c_str()));
    std::stringstream read;
    read << std::ifstream(file).rdbuf();
    std::string text = read.str();
    // The setup's section moves to the end of the project's, before the
    // line that closes the file.
    const size_t from = text.find("    [[Setup]]\n");
    ASSERT_NE(std::string::npos, from);
    // The search finds the line break before the next section's header, and the added 1 steps over
    // it. The range cut out therefore consists of whole lines, and the next header still starts a
    // line.
    const size_t to = text.find("\n    [[", from + 1) + 1;
    // If the setup did not carry the date format, the moved section would prove nothing about the
    // length.
    ASSERT_NE(std::string::npos, text.find("DateFormat=YYYY-MM-DD", from));
    const std::string setup = text.substr(from, to - from);
    text.erase(from, to - from);
    text.insert(text.rfind("; end of project file\n"), "\n" + setup);
    // The stream is a temporary that is closed at the end of this statement, so the whole text is
    // in the file before the load opens it.
    std::ofstream(file, std::ios::trunc) << text;

    ScriptedUser user;
    user.TolerateMessages();
    auto loaded = std::make_unique<DProject>();
    loaded->CreateContents(0);
    ASSERT_EQ(1, loaded->LoadFromFile(file.c_str()));
    // The checks below look only at the loaded project, so the folder can go as soon as the load
    // has succeeded.
    std::filesystem::remove_all(folder);
    // FindBlock is used instead of GetOrCreateBlock, so that a block missing from the file fails
    // the test and is not replaced by an empty one.
    auto* readBlock = dynamic_cast<DTextBlock*>(loaded->GetBlockContainer()->FindBlock(1));
    ASSERT_NE(nullptr, readBlock);
    POSITION pos;
    auto* readDate = dynamic_cast<DTxDateTime*>(readBlock->GetFirst(pos));
    ASSERT_NE(nullptr, readDate);
    EXPECT_EQ(10u, readDate->GetLength());
}

TEST(AdaptationTest, AWalkHoldingTheFrameFieldsJudgesEachObjectsFramesAsAlone)
{
    // Kinds whose frames lie at other levels, one kind twice, in turn; 5
    // is no frame of the model's.
    GraphicProject project;
    // Each call builds new objects with the same starting values. The two runs then differ only in
    // whether the field lists are held, and the first cannot leave adapted frames to the second.
    const auto adapted = [](bool held) {
        std::vector<std::unique_ptr<DGrObject>> objects;
        objects.push_back(std::make_unique<DGrDigText>(0, 0));
        objects.push_back(std::make_unique<DGrRectangle>(0, 0, 20, 20));
        objects.push_back(std::make_unique<DGrAlarmBanner>(0, 0));
        objects.push_back(std::make_unique<DGrDigText>(0, 0));
        objects.push_back(std::make_unique<DGrTrend>(0, 0));
        // The count runs on across the objects, so the frames get 1, 5, 1, 5 and so on in walk
        // order, wherever one object ends.
        int n = 0;
        for (auto& o : objects)
            for (DFFrame* frame : FrameFields(o.get()))
                frame->SetValue(n++ % 2 ? 5 : 1);
        // Declared after the objects and so destroyed before them. When filled, it spans the
        // adaptation and the reading back of every object.
        std::optional<FieldsOfKindHeld> frames;
        if (held)
            frames.emplace(FieldKind::Frame);
        std::vector<int> values;
        for (auto& o : objects) {
            o->RemoveUnsupported(1);
            for (DFFrame* frame : FrameFields(o.get()))
                values.push_back(frame->GetValue());
        }
        return values;
    };
    const std::vector<int> alone = adapted(false);
    // Makes sure there are frames to compare; two empty lists would be equal as well.
    ASSERT_GE(alone.size(), 5u);
    EXPECT_EQ(std::count(alone.begin(), alone.end(), 5), 0) << "every frame of 5 was judged";
    EXPECT_EQ(adapted(true), alone);
}

// A setup whose answers the test chooses, and a page setup that counts
// the requests it gets.
struct AnsweringSetup : DSetup {
    // The project makes its setup through a factory and the test holds no pointer to it, so the
    // answer is static.
    static inline int ioAnswer = 1;
    int AddIOReferences(IORefRange*) override { return ioAnswer; }
    // The only replaced part that answers yes to the block request; the page setup and the name
    // lists below answer 0.
    int CollectBlockRefs(BlockDiagram*) override { return 1; }
};
struct CountingConfig : DDriverConfig {
    // Shared by all configurations and never reset by the class, so a test has to zero it before
    // counting.
    static inline int asked = 0;
    int AddIOReferences(IORefRange*) override
    {
        ++asked;
        return 1;
    }
};
struct CountingPageSetup : DZPPrinterSetup {
    static inline int asked = 0;
    int CollectBlockRefs(BlockDiagram*) override
    {
        ++asked;
        return 0;
    }
};

// A name list that counts both requests; it comes last in both.
struct CountingNameList : DIONamingContainer {
    static inline int ioAsked = 0, blocksAsked = 0;
    int AddIOReferences(IORefRange*) override
    {
        ++ioAsked;
        return 1;
    }
    int CollectBlockRefs(BlockDiagram*) override
    {
        ++blocksAsked;
        return 0;
    }
};

class FanOutTest : public ::testing::Test {
protected:
    FanOutTest()
    {
        // The factories must be exchanged before CreateContents, so that the parts it makes are of
        // the replaced classes. Each call returns the former factory, which the destructor puts
        // back.
        setup_ = ReplaceObjectFactory(DSetup::KIND, []() -> DBase* { return new AnsweringSetup; });
        page_ = ReplaceObjectFactory(DZPPrinterSetup::KIND, []() -> DBase* { return new CountingPageSetup; });
        config_ = ReplaceObjectFactory(112, []() -> DBase* { return new CountingConfig; });
        names_ = ReplaceObjectFactory(DIONamingContainer::KIND, []() -> DBase* { return new CountingNameList; });
        project_ = env_.NewProject();
        project_->CreateContents(0);
    }
    ~FanOutTest() override
    {
        // This body runs before the members are destroyed, so the former factories are back while
        // the project still exists. Without it, later tests in the same process would get these
        // classes.
        ReplaceObjectFactory(DSetup::KIND, setup_);
        ReplaceObjectFactory(DZPPrinterSetup::KIND, page_);
        ReplaceObjectFactory(112, config_);
        ReplaceObjectFactory(DIONamingContainer::KIND, names_);
    }
    TestProjectEnvironment env_;
    ObjectFactory setup_ = nullptr, page_ = nullptr, config_ = nullptr, names_ = nullptr;
    // Declared after env_ and therefore destroyed first, while the environment it was made in
    // still stands.
    std::unique_ptr<DProject> project_;
};

TEST_F(FanOutTest, IOReferencesStopAtTheFirstRefusalAndBlockReferencesAskEveryPart)
{
    // The setup comes first, the driver configurations last.
    IORefRange range;
    // The setup is asked first and answers 0, so both counters must stay at 0.
    AnsweringSetup::ioAnswer = 0;
    CountingConfig::asked = 0;
    CountingNameList::ioAsked = 0;
    EXPECT_FALSE(project_->AddIOReferences(&range));
    EXPECT_EQ(0, CountingConfig::asked) << "no part after a refusal is asked";
    EXPECT_EQ(0, CountingNameList::ioAsked);
    AnsweringSetup::ioAnswer = 1;
    EXPECT_TRUE(project_->AddIOReferences(&range));
    EXPECT_EQ(3, CountingConfig::asked);
    EXPECT_EQ(2, CountingNameList::ioAsked) << "the name lists of both controllers, not the internal one";

    CountingPageSetup::asked = 0;
    CountingNameList::blocksAsked = 0;
    // The setup answers 1 and the counting parts 0. The true result together with the counts below
    // shows that a yes does not end this walk, while a no ends the other one.
    EXPECT_TRUE(project_->CollectBlockRefs(nullptr)) << "one part answering is enough";
    EXPECT_EQ(1, CountingPageSetup::asked) << "the parts after it are asked too";
    EXPECT_EQ(3, CountingNameList::blocksAsked) << "all three name lists";
}

} // namespace
