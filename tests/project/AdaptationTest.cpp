// The project adapted to its terminal, and the requests it hands to every
// part it owns.

#include "docmodel/DFColor.h"
#include "docmodel/IORefRange.h"
#include "docmodel/ObjectTypeTable.h"
#include "drivers/DDriverConfig.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DZPPrinterSetup.h"
#include "project/ShellServices.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrShapes.h"
#include "terminals/Hardware.h"
#include "tests/support/GraphicTerminal.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every colour field of the object, level by level.
std::vector<DFColor*> ColourFields(DBase* object)
{
    std::vector<DFColor*> out;
    for (short level = 0;; ++level) {
        FieldEnumerator e = object->GetFieldEnumerator(level);
        if (!e)
            break;
        FieldRef ref;
        for (int i = 0; e(object, i, ref); ++i)
            if (ref.field->IsKind(FieldKind::Color))
                out.push_back(static_cast<DFColor*>(ref.field));
    }
    return out;
}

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
    group->AddMember(member);
    block->AddTail(high);
    block->AddTail(basic);
    block->AddTail(group);
    ASSERT_FALSE(ColourFields(high).empty());
    SetColours(high, 200);
    SetColours(basic, 15);
    SetColours(member, 243);

    struct Case {
        int colours;
        unsigned long high, basic, member;
    } cases[] = {
        {256, 200, 15, 243}, // nothing to reduce
        {16, 8, 15, 0},
    };
    for (const Case& c : cases) {
        project.GetTerminal()->SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 40, 16, 0, 320, 240, c.colours, 0, 0));
        EXPECT_TRUE(p->ReduceColours());
        for (unsigned long v : Colours(high))
            EXPECT_EQ(c.high, v) << c.colours;
        for (unsigned long v : Colours(basic))
            EXPECT_EQ(c.basic, v) << c.colours;
        for (unsigned long v : Colours(member))
            EXPECT_EQ(c.member, v) << c.colours << " (inside a group)";
    }
}

// A setup whose answers the test chooses, and a page setup that counts
// the requests it gets.
struct AnsweringSetup : DSetup {
    static inline int ioAnswer = 1;
    int AddIOReferences(IORefRange*) override { return ioAnswer; }
    int CollectBlockRefs(BlockDiagram*) override { return 1; }
};
struct CountingConfig : DDriverConfig {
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

class FanOutTest : public ::testing::Test {
protected:
    FanOutTest()
    {
        setup_ = ReplaceObjectFactory(DSetup::KIND, []() -> DBase* { return new AnsweringSetup; });
        page_ = ReplaceObjectFactory(DZPPrinterSetup::KIND, []() -> DBase* { return new CountingPageSetup; });
        config_ = ReplaceObjectFactory(112, []() -> DBase* { return new CountingConfig; });
        project_ = env_.NewProject();
        project_->CreateContents(0);
    }
    ~FanOutTest() override
    {
        ReplaceObjectFactory(DSetup::KIND, setup_);
        ReplaceObjectFactory(DZPPrinterSetup::KIND, page_);
        ReplaceObjectFactory(112, config_);
    }
    TestProjectEnvironment env_;
    ObjectFactory setup_ = nullptr, page_ = nullptr, config_ = nullptr;
    std::unique_ptr<DProject> project_;
};

TEST_F(FanOutTest, IOReferencesStopAtTheFirstRefusalAndBlockReferencesAskEveryPart)
{
    // The setup comes first, the driver configurations last.
    IORefRange range;
    AnsweringSetup::ioAnswer = 0;
    CountingConfig::asked = 0;
    EXPECT_FALSE(project_->AddIOReferences(&range));
    EXPECT_EQ(0, CountingConfig::asked) << "no part after a refusal is asked";
    AnsweringSetup::ioAnswer = 1;
    EXPECT_TRUE(project_->AddIOReferences(&range));
    EXPECT_EQ(3, CountingConfig::asked);

    CountingPageSetup::asked = 0;
    EXPECT_TRUE(project_->CollectBlockRefs(nullptr)) << "one part answering is enough";
    EXPECT_EQ(1, CountingPageSetup::asked) << "the parts after it are asked too";
}

} // namespace
