// The default contents that the models give a new alarm block or
// system-monitor block: title, key field labels, the block's own keys and,
// on the graphic models, the objects around the list or the monitor.

#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DProject.h"
#include "screenobjects/DKeyField.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "terminals/VoxModels.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Keys = std::vector<std::pair<int, int>>;
using Labels = std::vector<std::string>;

// What a fill gave a block, in comparable form.
struct Contents {
    std::string name;
    unsigned long size = 0;
    Labels upper, lower;
    Keys keys;
    int objects = 0;
};

Contents ContentsOf(const DBlock& block, int labels)
{
    Contents c;
    c.name = block.m_Name.GetText().c_str();
    const DKeyField& field = *block.GetKeyField();
    c.size = field.m_Size.GetValue();
    for (int i = 0; i < labels; ++i) {
        c.upper.push_back(field.m_Upper[i].GetText().c_str());
        c.lower.push_back(field.m_Lower[i].GetText().c_str());
    }
    POSITION p;
    for (DBase* k = block.GetLocalKeys()->GetFirst(p); k; k = block.GetLocalKeys()->GetNext(p)) {
        auto* key = static_cast<DKey*>(k);
        c.keys.emplace_back(key->m_No.GetValue(), key->m_Type.GetValue());
    }
    c.objects = block.GetCount();
    return c;
}

class SystemBlockDefaultsTest : public testing::Test {
protected:
    SystemBlockDefaultsTest() : project_(env_.NewProject()) { project_->CreateContents(0); }

    // The project's terminal becomes the model (the project owns it).
    Terminal& Use(Terminal* model)
    {
        delete project_->SetTerminal(model, 0);
        return *model;
    }
    DBlockContainer& Blocks() { return *project_->GetBlockContainer(); }

private:
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
};

TEST_F(SystemBlockDefaultsTest, TheK300LineLabelsItsAlarmBlockAndGivesItKeys)
{
    const Labels empty6(6, "");
    struct Case {
        std::function<Terminal*()> model;
        Labels lower;
        Keys keys;
    } cases[] = {
        {[] { return new VOXK300_100; },
         {"", "ACK", "-", "+", "TIME", "EXIT"},
         {{2, 23}, {3, 5}, {4, 20}, {5, 19}, {6, 7}, {7, 2}}},
        {[] { return new VOXK300_110; },
         {"", "ACK", "INFO", "+", "TIME", "EXIT"},
         {{2, 23}, {3, 5}, {4, 25}, {5, 19}, {6, 7}, {7, 2}}},
        {[] { return new VOXK300_400; },
         {"", "ACK", "INFO", "+", "TIME", "EXIT"},
         {{2, 23}, {3, 5}, {4, 25}, {5, 19}, {6, 7}, {7, 2}}},
        {[] { return new VOXK300_610; },
         {"", "ACK", "INFO", "+", "TIME", "EXIT"},
         {{2, 23}, {3, 5}, {4, 25}, {5, 19}, {6, 7}, {7, 2}}},
        {[] { return new TALVEN30_100; },
         {"", "INFO", "-", "+", "TIME", "EXIT"},
         {{2, 23}, {3, 25}, {4, 20}, {5, 19}, {6, 7}, {7, 2}}},
        {[] { return new VOXK600_400; },
         {"", "ACK", "INFO", "+", "TIME", "EXIT"},
         {{10, 23}, {11, 5}, {12, 25}, {13, 19}, {14, 7}, {15, 2}}},
        {[] { return new VOXK600T_610; },
         {"", "ACK", "INFO", "+", "TIME", "EXIT"},
         {{10, 23}, {11, 5}, {12, 25}, {13, 19}, {14, 7}, {15, 2}}},
    };
    for (const Case& c : cases) {
        Terminal& t = Use(c.model());
        // The project makes the block as a graphic system block and lets
        // the model fill it.
        Blocks().RemoveBlock(990);
        DBlock* block = Blocks().GetOrCreateBlock(990, 1);
        ASSERT_NE(block, nullptr) << t.GetName().c_str();
        EXPECT_TRUE(block->IsGraphicBlock());
        const Contents got = ContentsOf(*block, 6);
        EXPECT_EQ(got.name, "Alarms") << t.GetName().c_str();
        EXPECT_EQ(got.size, 1u) << t.GetName().c_str();
        EXPECT_EQ(got.upper, empty6) << t.GetName().c_str();
        EXPECT_EQ(got.lower, c.lower) << t.GetName().c_str();
        EXPECT_EQ(got.keys, c.keys) << t.GetName().c_str();
        EXPECT_EQ(got.objects, 0) << t.GetName().c_str();
    }
}

TEST_F(SystemBlockDefaultsTest, FillingAgainReplacesTheKeysItAssigns)
{
    Terminal& t = Use(new VOXK300_100);
    DGraphicBlock block(990);
    // A key the block had under an assigned number, twice over, and one
    // of its own.
    DKey old(3), extra(9);
    old.m_Type.SetValue(KeyAction::Main);
    block.GetLocalKeys()->AddTail(new DKey(old));
    block.GetLocalKeys()->AddTail(new DKey(old));
    extra.m_Type.SetValue(KeyAction::Main);
    block.GetLocalKeys()->AddTail(new DKey(extra));
    ASSERT_EQ(t.FillAlarmBlockDefaults(&block), 1);
    ASSERT_EQ(t.FillAlarmBlockDefaults(&block), 1);
    EXPECT_EQ(ContentsOf(block, 0).keys, (Keys{{2, 23}, {3, 5}, {4, 20}, {5, 19}, {6, 7}, {7, 2}, {9, 8}}));
}

TEST_F(SystemBlockDefaultsTest, TheTextTerminalsFillTheirAlarmSystemBlock)
{
    struct Case {
        std::function<Terminal*()> model;
        Labels upper, lower;
        Keys keys;
    } cases[] = {
        // The labels the rule does not name keep what the block had ("u",
        // "l").
        {[] { return new VOXK100_400; },
         {"u", "u", "u", "u"},
         {"l", "ACK", "INFO", "EXIT"},
         {{2, 5}, {3, 7}, {4, 2}, {9, 8}}},
        {[] { return new VOXK150ET_600; },
         {"u", "u", "u", "u"},
         {"l", "ACK", "INFO", "EXIT"},
         {{2, 8}, {3, 5}, {4, 7}, {5, 2}, {9, 8}}},
        {[] { return new VOXK200_100; },
         {"", "", "", "u"},
         {"ACK", "TIME", "EXIT", "l"},
         {{2, 5}, {3, 7}, {4, 2}, {9, 8}}},
        {[] { return new VOXK200_600; },
         {"", "", "", "u"},
         {"ACK", "TIME", "EXIT", "l"},
         {{2, 5}, {3, 7}, {4, 2}, {9, 8}}},
        // The TALVEN 20 takes key 2 away.
        {[] { return new TALVEN20_100; }, {"u", "", "", "u"}, {"l", "TIME", "EXIT", "l"}, {{3, 7}, {4, 2}, {9, 8}}},
    };
    for (const Case& c : cases) {
        Terminal& t = Use(c.model());
        DSystemBlock block(990);
        DKeyField& field = *block.GetKeyField();
        for (int i = 0; i < 4; ++i) {
            field.m_Upper[i] = "u";
            field.m_Lower[i] = "l";
        }
        for (int no : {2, 9}) {
            DKey key(no);
            key.m_Type.SetValue(KeyAction::Main);
            block.GetLocalKeys()->AddTail(new DKey(key));
        }
        ASSERT_EQ(t.FillTextSystemBlockDefaults(&block), 1) << t.GetName().c_str();
        const Contents got = ContentsOf(block, 4);
        EXPECT_EQ(got.name, "Alarms") << t.GetName().c_str();
        EXPECT_EQ(got.size, 1u) << t.GetName().c_str();
        EXPECT_EQ(got.upper, c.upper) << t.GetName().c_str();
        EXPECT_EQ(got.lower, c.lower) << t.GetName().c_str();
        EXPECT_EQ(got.keys, c.keys) << t.GetName().c_str();
    }
}

TEST_F(SystemBlockDefaultsTest, AFillLeavesOtherBlocksAlone)
{
    struct Case {
        std::function<Terminal*()> model;
        int (Terminal::*fill)(DBlock*);
        unsigned no;
    } cases[] = {
        {[] { return new VOXK300_100; }, &Terminal::FillAlarmBlockDefaults, 991},
        {[] { return new VOXK300_100; }, &Terminal::FillGraphicSystemBlockDefaults, 990},
        {[] { return new VOXK200_400; }, &Terminal::FillTextSystemBlockDefaults, 992},
        {[] { return new VOXK50_100; }, &Terminal::FillTextSystemBlockDefaults, 990},
        {[] { return new VOX50_230; }, &Terminal::FillAlarmBlockDefaults, 990},
    };
    for (const Case& c : cases) {
        Terminal& t = Use(c.model());
        DGraphicBlock block(c.no);
        block.m_Name.FromString("mine");
        EXPECT_EQ((t.*c.fill)(&block), 0) << t.GetName().c_str() << " " << c.no;
        const Contents got = ContentsOf(block, 6);
        EXPECT_EQ(got.name, "mine");
        EXPECT_TRUE(got.keys.empty());
        EXPECT_EQ(got.lower, Labels(6, ""));
    }
}

} // namespace
