// The default contents that the models give a new alarm block or
// system-monitor block: title, key field labels, the block's own keys and,
// on the graphic models, the objects around the list or the monitor.

#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DProject.h"
#include "screenobjects/DGrKeyBox.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrSymbols.h"
#include "screenobjects/DGrSysMonitor.h"
#include "screenobjects/DGrTouchKey.h"
#include "screenobjects/DKeyField.h"
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "terminals/VoxModels.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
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

// Reads back what a fill left in the block, so that a test can compare whole vectors instead of
// single fields. The labels argument says how many upper and lower texts to read, counted from 0;
// it must not exceed what the key field holds, because the loop does no range check. Tests that
// look just at the keys pass 0 and get empty label vectors.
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
    // The container is walked with a POSITION cursor, where GetFirst sets it, GetNext moves it on
    // and null ends the walk. The pairs keep the list order, so a comparison of keys also checks
    // the order in which the block holds them.
    for (DBase* k = block.GetLocalKeys()->GetFirst(p); k; k = block.GetLocalKeys()->GetNext(p)) {
        // The cast is unchecked and relies on the local key list of a block holding nothing but
        // DKey objects.
        auto* key = static_cast<DKey*>(k);
        c.keys.emplace_back(key->m_No.GetValue(), key->m_Type.GetValue());
    }
    c.objects = block.GetCount();
    return c;
}

// Gives each test its own project with a replaceable terminal. The environment is declared before
// the project, so the project is destroyed first, while the environment that made it still exists.
// CreateContents runs in the constructor, before a test reaches for the block container.
class SystemBlockDefaultsTest : public testing::Test {
protected:
    SystemBlockDefaultsTest() : project_(env_.NewProject()) { project_->CreateContents(0); }

    // The project's terminal becomes the model (the project owns it).
    Terminal& Use(Terminal* model)
    {
        // SetTerminal hands back a terminal that this call must delete. A reference obtained from
        // an earlier Use must therefore not be touched after the next one; the loops below fetch a
        // new reference in each round.
        delete project_->SetTerminal(model, 0);
        return *model;
    }
    DBlockContainer& Blocks() { return *project_->GetBlockContainer(); }

private:
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
};

// Takes the whole route from project to model: GetOrCreateBlock makes block 990 and the current
// model fills it, with no direct call of a fill function. The rows differ in the labels, the key
// types and the key numbers.
TEST_F(SystemBlockDefaultsTest, TheK300LineLabelsItsAlarmBlockAndGivesItKeys)
{
    const Labels empty6(6, "");
    // Each model is wrapped in a lambda, so it is built when its own round starts and goes
    // straight to the project. A key pair is number and type, in list order. Where the third label
    // changes from "-" to "INFO", the third key's type changes from 20 to 25. The two K600 rows
    // hold the types of the VOXK300_110 row under numbers that are 8 higher, so 2 to 7 become 10
    // to 15.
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
        // The removal just above matters from the second round on: the block of the round before
        // would otherwise still be there under 990, and the lookup could return it with the
        // previous model's labels and keys.
        DBlock* block = Blocks().GetOrCreateBlock(990, 1);
        ASSERT_NE(block, nullptr) << t.GetName().c_str();
        EXPECT_TRUE(block->IsGraphicBlock());
        // All six label pairs are read, so a text written to the wrong position shows up as well
        // as a missing one.
        const Contents got = ContentsOf(*block, 6);
        EXPECT_EQ(got.name, "Alarms") << t.GetName().c_str();
        EXPECT_EQ(got.size, 1u) << t.GetName().c_str();
        EXPECT_EQ(got.upper, empty6) << t.GetName().c_str();
        EXPECT_EQ(got.lower, c.lower) << t.GetName().c_str();
        EXPECT_EQ(got.keys, c.keys) << t.GetName().c_str();
        // These models express their defaults through labels and keys alone; no screen object may
        // appear on the block.
        EXPECT_EQ(got.objects, 0) << t.GetName().c_str();
    }
}

// Calls the fill directly on a block outside the project, which lets the test prepare the keys
// beforehand. The fill must clear the numbers it assigns before adding its own keys, and must
// leave other numbers as they are.
TEST_F(SystemBlockDefaultsTest, FillingAgainReplacesTheKeysItAssigns)
{
    Terminal& t = Use(new VOXK300_100);
    DGraphicBlock block(990);
    // A key the block had under an assigned number, twice over, and one
    // of its own.
    DKey old(3), extra(9);
    old.m_Type.SetValue(KeyAction::Main);
    // The list gets heap copies because old and extra live on the stack. Two copies under number 3
    // show that the fill removes duplicates too, not just the first key it finds.
    block.GetLocalKeys()->AddTail(new DKey(old));
    block.GetLocalKeys()->AddTail(new DKey(old));
    extra.m_Type.SetValue(KeyAction::Main);
    block.GetLocalKeys()->AddTail(new DKey(extra));
    ASSERT_EQ(t.FillAlarmBlockDefaults(&block), 1);
    // The second call starts from a block that is already filled. If the fill merely appended, the
    // numbers 2 to 7 would now be there twice.
    ASSERT_EQ(t.FillAlarmBlockDefaults(&block), 1);
    // Traced through: the keys start as 3, 3 and 9, each of type Main, which shows as 8. Both keys
    // 3 give way to a single {3, 5}, the numbers 2 and 4 to 7 are added, and {9, 8} survives both
    // fills.
    EXPECT_EQ(ContentsOf(block, 0).keys, (Keys{{2, 23}, {3, 5}, {4, 20}, {5, 19}, {6, 7}, {7, 2}, {9, 8}}));
}

// The text models write some of the four label pairs and some of the keys, so this test prepares
// the block with recognisable values first. What comes back then tells three outcomes apart:
// written, emptied and left as it was.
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
        // The markers make an untouched label differ from an emptied one. In the VOXK200_100 row
        // the first three upper labels come back as "" because the fill cleared them, while the
        // fourth is still "u" and its lower partner still "l".
        for (int i = 0; i < 4; ++i) {
            field.m_Upper[i] = "u";
            field.m_Lower[i] = "l";
        }
        // Key 2 lies among the numbers that the rules deal with and key 9 lies outside them. On
        // VOXK100_400 key 2 turns from type 8 into type 5, on TALVEN20_100 it is gone, and key 9
        // keeps its type 8 in each row.
        for (int no : {2, 9}) {
            DKey key(no);
            key.m_Type.SetValue(KeyAction::Main);
            block.GetLocalKeys()->AddTail(new DKey(key));
        }
        // A return of 1 says that the model recognised the block and filled it. The assertion
        // stops the test here, since the comparisons below mean nothing for an unfilled block.
        ASSERT_EQ(t.FillTextSystemBlockDefaults(&block), 1) << t.GetName().c_str();
        const Contents got = ContentsOf(block, 4);
        EXPECT_EQ(got.name, "Alarms") << t.GetName().c_str();
        EXPECT_EQ(got.size, 1u) << t.GetName().c_str();
        EXPECT_EQ(got.upper, c.upper) << t.GetName().c_str();
        EXPECT_EQ(got.lower, c.lower) << t.GetName().c_str();
        EXPECT_EQ(got.keys, c.keys) << t.GetName().c_str();
    }
}

// Covers the refusals, which have two causes. Either the block number is not the one the fill is
// for, as with 991 for the alarm fill of VOXK300_100, or the model does not fill even 990 through
// that function, as with VOXK50_100. Both must return 0 and change nothing.
TEST_F(SystemBlockDefaultsTest, AFillLeavesOtherBlocksAlone)
{
    struct Case {
        std::function<Terminal*()> model;
        // A pointer to a member of Terminal lets a row choose which of the three fills to call on
        // the model it creates.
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
        // The name is set before the call, so a fill that writes the title first and refuses
        // afterwards would be noticed.
        block.m_Name.FromString("mine");
        EXPECT_EQ((t.*c.fill)(&block), 0) << t.GetName().c_str() << " " << c.no;
        const Contents got = ContentsOf(block, 6);
        EXPECT_EQ(got.name, "mine");
        EXPECT_TRUE(got.keys.empty());
        EXPECT_EQ(got.lower, Labels(6, ""));
    }
}

// The objects of a graphic block in list order, by kind.
template <class T>
std::vector<T*> ObjectsOf(const DBlock& block)
{
    // Collects by dynamic_cast, so objects of classes derived from T are included and others are
    // skipped. The pointers still belong to the block and must not outlive it.
    std::vector<T*> out;
    POSITION p;
    for (DBase* o = block.GetFirst(p); o; o = block.GetNext(p))
        if (auto* t = dynamic_cast<T*>(o))
            out.push_back(t);
    return out;
}

// Reduces the static symbols to name, x and y. The order is that of the block's list, where later
// objects stand in front, so the expected tables read from the last symbol made to the first.
std::vector<std::tuple<std::string, int, int>> SymbolsOf(const DBlock& block)
{
    std::vector<std::tuple<std::string, int, int>> out;
    for (DGrStaticSymbol* s : ObjectsOf<DGrStaticSymbol>(block))
        out.emplace_back(s->m_Symbol.GetString().c_str(), s->GetX(), s->GetY());
    return out;
}

// The model answers to 992 and not to 990 in this fill. The refused block is checked for objects
// and keys before the accepted one is examined.
TEST_F(SystemBlockDefaultsTest, TheK900PutsItsSystemMonitorBesideAKeyBox)
{
    Terminal& t = Use(new VOXK900_100);
    // The alarm fill is not the system monitor's.
    DGraphicBlock alarms(990);
    EXPECT_EQ(t.FillGraphicSystemBlockDefaults(&alarms), 0);
    EXPECT_EQ(alarms.GetCount(), 0);
    EXPECT_EQ(alarms.GetLocalKeys()->GetCount(), 0);

    DGraphicBlock monitor(992);
    ASSERT_EQ(t.FillGraphicSystemBlockDefaults(&monitor), 1);
    EXPECT_EQ(std::string(monitor.m_Name.GetText().c_str()), "System Monitor");
    const auto boxes = ObjectsOf<DGrKeyBox>(monitor);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->m_Positions.GetValue(), 6);
    // The box starts at 613 and the monitor checked below is 612 pixels wide, so the two widths
    // have to change together or the monitor would reach under the box.
    EXPECT_EQ(boxes[0]->GetX(), 640 - 27);
    // Made last, the monitor stands first.
    POSITION pos;
    // GetAtIndex also sets a position, which the test has no use for. The cast proves the kind of
    // the first object, and the assertion guards the dereferences that follow.
    auto* sysMonitor = dynamic_cast<DGrSysMonitor*>(monitor.GetAtIndex(0, pos));
    ASSERT_NE(sysMonitor, nullptr);
    EXPECT_EQ(sysMonitor->GetWidth(), 640 - 28);
    EXPECT_EQ(sysMonitor->GetHeight(), 480);
    // The colours are asked of the model rather than written as numbers, so the test checks that
    // the fill uses the model's defaults, whatever they are.
    EXPECT_EQ(sysMonitor->m_BgColor.GetValue(), t.GetDefaultColor1());
    EXPECT_EQ(sysMonitor->m_TextColor.GetValue(), t.GetDefaultColor2());
    // The magnifiers on the centres of positions 0 and 1 (80 pixels each).
    const std::vector<std::tuple<std::string, int, int>> magnifiers = {{"MAGNIFY", 619, 110}, {"MAGNIFY", 619, 30}};
    // Six positions on 480 pixels make 80 each, with centres at 40 and 120. Both symbols start 10
    // pixels above their centre, at 30 and 110. The one at 110 comes first because it was made
    // later.
    EXPECT_EQ(SymbolsOf(monitor), magnifiers);
    EXPECT_EQ(ContentsOf(monitor, 0).keys, (Keys{{7, KeyAction::ZoomUp}, {8, KeyAction::ZoomDown}}));
}

// Checks the geometry of the seven touch keys on several screen sizes, using the alarm fill for
// 990 and the system fill for 992.
TEST_F(SystemBlockDefaultsTest, TheTouchModelsStackSevenKeysDownTheRightEdge)
{
    struct Case {
        std::function<Terminal*()> model;
        unsigned block;
        // In each row x plus width gives the right edge of the screen: 293 + 27 and 278 + 42 are
        // 320, 598 + 42 is 640, and 213 + 27 is 240.
        int x, width;
        // The bottoms are inclusive, so the last one on a 480 pixel screen is 479. The heights are
        // not all equal: 68, 137, 206 rises by 69, but 412 to 479 is 67. VOXK710_200 is the
        // exception with even steps of 34, ending at 7 * 34 = 238.
        std::vector<int> bottoms;
        int color;
    } cases[] = {
        {[] { return new VOXK710_200; }, 990, 293, 27, {34, 68, 102, 136, 170, 204, 238}, 3},
        {[] { return new VOXK710_400; }, 992, 278, 42, {34, 69, 104, 138, 172, 206, 239}, 7},
        {[] { return new VOXK910_400; }, 990, 598, 42, {68, 137, 206, 275, 344, 412, 479}, 7},
        {[] { return new VOXK910_610; }, 992, 598, 42, {68, 137, 206, 275, 344, 412, 479}, 7},
        {[] { return new VOXK610PORTRAIT_610; }, 990, 213, 27, {45, 91, 137, 183, 229, 274, 319}, 7},
        {[] { return new VOXK615_600; }, 992, 293, 27, {34, 69, 103, 137, 171, 205, 239}, 7},
        {[] { return new VOXK410_620; }, 990, 293, 27, {34, 69, 103, 137, 171, 205, 239}, 15},
    };
    for (const Case& c : cases) {
        Terminal& t = Use(c.model());
        DGraphicBlock block(c.block);
        ASSERT_EQ(c.block == 990 ? t.FillAlarmBlockDefaults(&block) : t.FillGraphicSystemBlockDefaults(&block), 1)
            << t.GetName().c_str();
        auto keys = ObjectsOf<DGrTouchKey>(block);
        std::reverse(keys.begin(), keys.end()); // made from the top down
        std::vector<int> bottoms;
        for (DGrTouchKey* k : keys) {
            bottoms.push_back(k->GetBottom());
            EXPECT_EQ(k->GetX(), c.x) << t.GetName().c_str();
            EXPECT_EQ(k->GetWidth(), c.width) << t.GetName().c_str();
            EXPECT_EQ(k->m_BgColor.GetValue(), c.color) << t.GetName().c_str();
        }
        EXPECT_EQ(bottoms, c.bottoms) << t.GetName().c_str();
        // The title and the block's own background are compared for the alarm block alone; for 992
        // the test stops at the keys.
        if (c.block == 990) {
            EXPECT_EQ(std::string(block.m_Name.GetText().c_str()), "Alarms");
            EXPECT_EQ(block.m_BgColor.GetValue(), c.color) << t.GetName().c_str();
        }
    }
}

TEST_F(SystemBlockDefaultsTest, TheTouchModelsPlaceTheirSymbolsForTheirOrientation)
{
    // This reference is good until the loop below calls Use again, which replaces the terminal;
    // the symbols are therefore compared first.
    Terminal& portrait = Use(new VOXK610PORTRAIT_610);
    DGraphicBlock tall(990);
    ASSERT_EQ(portrait.FillAlarmBlockDefaults(&tall), 1);
    // Listed from the bottom up. With the key bottoms 45, 91, 137, 183, 229, 274 and 319 of this
    // model, A_DOWN at 290 falls in the seventh key, WATCH at 236 in the sixth, MAGNIFY at 150 in
    // the fourth, ACK at 106 in the third and A_UP at 61 in the second.
    const std::vector<std::tuple<std::string, int, int>> upright = {
        {"A_DOWN", 220, 290}, {"WATCH", 217, 236}, {"MAGNIFY", 219, 150}, {"ACK", 218, 106}, {"A_UP", 220, 61}};
    EXPECT_EQ(SymbolsOf(tall), upright);
    // The frame colour follows the model: 7 on the K610, 15 on the K410.
    for (auto [model, color] : {std::pair<Terminal*, int>{new VOXK610_600, 7}, {new VOXK410_620, 15}}) {
        Terminal& t = Use(model);
        DGraphicBlock block(990);
        ASSERT_EQ(t.FillAlarmBlockDefaults(&block), 1);
        for (DGrRectangle* r : ObjectsOf<DGrRectangle>(block))
            EXPECT_EQ(r->m_FgColor.GetValue(), color) << t.GetName().c_str();
    }
}

// The two models share the layout and differ in one function: VOXK700_110 has an ACK symbol and
// type 5 on key 5, while VOXK700_600 lacks that symbol and has type 25 there.
TEST_F(SystemBlockDefaultsTest, TheK700AlarmBlockHasItsKeyBoxAndKeys)
{
    struct Case {
        std::function<Terminal*()> model;
        std::vector<std::tuple<std::string, int, int>> symbols;
        Keys keys;
    } cases[] = {
        {[] { return new VOXK700_110; },
         {{"WATCH", 297, 191}, {"ACK", 298, 20}, {"MAGNIFY", 299, 140}, {"MAGNIFY", 299, 80}},
         {{5, 5}, {6, 19}, {7, 20}, {8, 7}}},
        {[] { return new VOXK700_600; },
         {{"WATCH", 297, 191}, {"MAGNIFY", 299, 140}, {"MAGNIFY", 299, 80}},
         {{5, 25}, {6, 19}, {7, 20}, {8, 7}}},
    };
    for (const Case& c : cases) {
        Terminal& t = Use(c.model());
        // Through the project, which makes 990 a graphic system block.
        Blocks().RemoveBlock(990);
        // The second argument is 0 here and 1 in the K300 test; the block comes back filled by the
        // model either way.
        DBlock* block = Blocks().GetOrCreateBlock(990, 0);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(SymbolsOf(*block), c.symbols) << t.GetName().c_str();
        EXPECT_EQ(ContentsOf(*block, 0).keys, c.keys) << t.GetName().c_str();
        EXPECT_EQ(block->m_BgColor.GetValue(), 3);
        const auto boxes = ObjectsOf<DGrKeyBox>(*block);
        ASSERT_EQ(boxes.size(), 1u);
        // Four positions go with the four keys 5 to 8. The magnifiers at 80 and 140 are one
        // position of 60 pixels apart.
        EXPECT_EQ(boxes[0]->m_Positions.GetValue(), 4);
        // The last line made (the minus on the second magnifier) stands
        // first, the filled frame last.
        auto lines = ObjectsOf<DGrLine>(*block);
        ASSERT_EQ(lines.size(), 3u);
        // The stroke lies 7 pixels below the top of the magnifier at 140, which is the one made
        // later and so the first of the two in the symbol list.
        EXPECT_EQ(lines[0]->GetY(), 147);
        POSITION pos;
        EXPECT_NE(dynamic_cast<DGrRectangle*>(block->GetAtIndex(block->GetCount() - 1, pos)), nullptr);
    }
}

} // namespace
