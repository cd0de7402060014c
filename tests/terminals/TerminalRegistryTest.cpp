/*
 * Checks how the terminal registry turns names into ids, ids into names or class names, and ids
 * into terminal objects. Ten enable flags decide whether certain models can be found, named or
 * created, and the three questions do not always give the same answer for a model. Creation also
 * needs a factory registered for the model's class. Flags and factories are static state of the
 * registry, so a test that counts on a hidden model needs its flag to be 0 when it starts.
 */
#include "terminals/TerminalRegistry.h"

#include "platform/base/Profile.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An id of 0 means not found, and that is also the answer for an empty or null name. Several names
// can lead to one id: 37 is found here as TRM900_100, while the reverse lookup calls it
// VOXK900_100.
TEST(TerminalRegistry, FindsNamesInAnyCaseAndSkipsHiddenModels)
{
    struct Case {
        const char* name;
        int id;
    } cases[] = {
        {"vOxK700_100", 27},
        {"VOXK700_100", 27},
        {"VOX 10 4k", 2},
        {"vox 10 4K", 2},
        {"TRM900_100", 37},
        {"VOX 50  2.0", 5},
        {"LX555_100", 209},
        {"VOXK700_120z", 0},     // hidden until flag 1
        {"VOXK150ET_600", 0},    // hidden until flag 3
        {"ZRB-12", 0},           // hidden until flag 5
        {"VOXK910WEMO_610", 74}, // flag 6 hides 74 only from creation
        {"VOXK700", 0},
        {"", 0},
        {nullptr, 0},
    };
    // The message replaces a null name by text, because a null character pointer must not be
    // written to a stream.
    for (const Case& c : cases)
        EXPECT_EQ(TerminalRegistry::FindIdByName(c.name), c.id) << (c.name ? c.name : "(null)");
}

TEST(TerminalRegistry, EnableFlagsRevealHiddenModels)
{
    struct Case {
        int flag;
        const char* name;
        int id;
    } cases[] = {
        {1, "VOXK700_120z", 30},    {2, "VOXK150_400", 11},   {3, "VOXK150ET_410", 13}, {3, "VOXK150ET_600", 52},
        {4, "VOXK600T_600", 22},    {4, "VOXK600T_610", 64},  {5, "VOX 12", 3},         {5, "ZRB-12", 3},
        {6, "VOXK910WEMO_600", 61}, {7, "TALVEN30_420", 129}, {8, "TALVEN71_300", 105}, {9, "RW90_4_210", 162},
        {10, "RW12_200", 143},
    };
    for (const Case& c : cases) {
        // Clears the flag that the previous row left on, so each row starts with all its models
        // hidden.
        for (int f = 1; f <= TerminalRegistry::FLAG_COUNT; ++f)
            TerminalRegistry::SetEnableFlag(f, 0);
        EXPECT_EQ(TerminalRegistry::FindIdByName(c.name), 0) << c.name;
        TerminalRegistry::SetEnableFlag(c.flag, 1);
        EXPECT_EQ(TerminalRegistry::FindIdByName(c.name), c.id) << c.name;
        // Another flag does not reveal it.
        TerminalRegistry::SetEnableFlag(c.flag, 0);
        // Picks the next flag and wraps at the end: with ten flags, 1 gives 2 and 10 gives 1.
        TerminalRegistry::SetEnableFlag(c.flag % TerminalRegistry::FLAG_COUNT + 1, 1);
        EXPECT_EQ(TerminalRegistry::FindIdByName(c.name), 0) << c.name;
    }
}

// A lookup by id does not fail: ids that are unknown, negative or hidden all give the name
// VOXK300_100. A caller cannot tell from that name alone whether the id was known.
TEST(TerminalRegistry, NamesById)
{
    struct Case {
        int id;
        const char* name;
    } cases[] = {
        {27, "VOXK700_100"},     {33, "VOXK710_100"}, {37, "VOXK900_100"}, {86, "SORBEX-2000"},
        {5, "VOX50_230"},        {209, "LX555_100"},  {0, "VOXK300_100"},  {41, "VOXK300_100"},
        {210, "VOXK300_100"},    {-3, "VOXK300_100"}, {30, "VOXK300_100"}, // hidden
        {74, "VOXK910WEMO_610"},                                           // not hidden for names
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalRegistry::GetNameById(c.id), c.name) << c.id;

    // The same id 30 gave the fallback name in the table above; its own name appears once the flag
    // is set.
    TerminalRegistry::SetEnableFlag(1, 1);
    EXPECT_EQ(TerminalRegistry::GetNameById(30), "VOXK700_120z");
}

// Counts its constructions, which lets the creation test prove that a refused request built
// nothing. The counter is static and has to be set to 0 before counting.
struct ModelStub : TestTerminal {
    static int created;
    ModelStub() { ++created; }
};
int ModelStub::created = 0;

std::unique_ptr<Terminal> CreateStub() { return std::make_unique<ModelStub>(); }

TEST(TerminalRegistry, CreatesTheModelClassOfAnId)
{
    EXPECT_STREQ(TerminalRegistry::GetClassNameById(27), "VOXK700_100");
    EXPECT_STREQ(TerminalRegistry::GetClassNameById(3), "VOX12");
    EXPECT_STREQ(TerminalRegistry::GetClassNameById(42), "VOXK900_VT");
    EXPECT_STREQ(TerminalRegistry::GetClassNameById(75), "VOXK200_620");
    // Having a name does not imply having a class: 5 and 209 can both be found by name and still
    // give null here.
    for (int id : {0, 1, 2, 4, 5, 6, 7, 8, 41, 76, 86, 90, 209})
        EXPECT_EQ(TerminalRegistry::GetClassNameById(id), nullptr) << id;

    // A class without a factory creates nothing.
    TerminalRegistry::RegisterModelClass("VOXK700_100", nullptr);
    EXPECT_EQ(TerminalRegistry::CreateTerminal(27), nullptr);

    // Registering VOXK700_100 again replaces the null factory from above. VOX50_230 gets a factory
    // as well, although its id 5 has no class, to show that the factory alone is not enough.
    for (const char* cls : {"VOXK700_100", "VOX12", "VOXK910WEMO_610", "VOX50_230"})
        TerminalRegistry::RegisterModelClass(cls, &CreateStub);
    ModelStub::created = 0;

    std::unique_ptr<Terminal> t(TerminalRegistry::CreateTerminal(27));
    EXPECT_NE(t, nullptr);
    std::unique_ptr<Terminal> byName(TerminalRegistry::CreateTerminalByName("voxk700_100"));
    EXPECT_NE(byName, nullptr);
    EXPECT_EQ(ModelStub::created, 2);

    // Ids outside the created set, hidden ids and unknown names give null
    // without creating anything.
    for (int id : {5, 90, 0, 3, 74})
        EXPECT_EQ(TerminalRegistry::CreateTerminal(id), nullptr) << id;
    // The ids 3 and 74 were refused just above although their factories are registered, because
    // flags 5 and 6 are off. Creation by name follows the same rules as creation by id.
    EXPECT_EQ(TerminalRegistry::CreateTerminalByName("VOX50_230"), nullptr);
    EXPECT_EQ(TerminalRegistry::CreateTerminalByName("nonsense"), nullptr);
    EXPECT_EQ(ModelStub::created, 2);

    // The WEMO 6.10 model is found by name but only created with flag 6.
    EXPECT_EQ(TerminalRegistry::FindIdByName("VOXK910WEMO_610"), 74);
    TerminalRegistry::SetEnableFlag(6, 1);
    std::unique_ptr<Terminal> wemo(TerminalRegistry::CreateTerminal(74));
    EXPECT_NE(wemo, nullptr);
    TerminalRegistry::SetEnableFlag(5, 1);
    std::unique_ptr<Terminal> vox12(TerminalRegistry::CreateTerminal(3));
    EXPECT_NE(vox12, nullptr);
}

// Tries the numbers directly below and above the range 1 to 10. The final loop makes sure that
// neither write landed on a neighbouring flag.
TEST(TerminalRegistry, FlagNumbersOutsideTheTenAreIgnored)
{
    TerminalRegistry::SetEnableFlag(0, 1);
    TerminalRegistry::SetEnableFlag(11, 1);
    EXPECT_EQ(TerminalRegistry::GetEnableFlag(0), 0);
    EXPECT_EQ(TerminalRegistry::GetEnableFlag(11), 0);
    for (int f = 1; f <= TerminalRegistry::FLAG_COUNT; ++f)
        EXPECT_EQ(TerminalRegistry::GetEnableFlag(f), 0) << f;
}

// A terminal passes its model id to the registry for its name, so id 41 ends in the fallback name
// too.
TEST(TerminalRegistry, ModelNameComesFromTheRegistry)
{
    TestTerminal t;
    t.modelId = 33;
    EXPECT_EQ(t.GetName(), "VOXK710_100");
    t.modelId = 41;
    EXPECT_EQ(t.GetName(), "VOXK300_100");
}

} // namespace

namespace {

TEST(TerminalRegistry, EnableFlagsComeFromTheHiddenModelSwitches)
{
    // Only the exact text "Yes" sets a flag; a missing entry counts as "No".
    WriteProfileString("General", "K700_120z", "Yes");
    // Differs from the accepted text by case alone, and the next entry by a trailing blank; both
    // leave their flags at 0.
    WriteProfileString("General", "K150_400", "yes");
    WriteProfileString("General", "K600T", "Yes ");
    WriteProfileString("General", "K910WEMO", "Yes");
    WriteProfileString("General", "RW-90/4", "Yes");
    WriteProfileString("General", "RW-12", "No");
    TerminalRegistry::SetEnableFlag(2, 1); // overwritten by the load

    TerminalRegistry::LoadEnableFlags();
    // Flag f is at index f - 1, so the ones stand for flags 1, 6 and 9. Flag 2 was on before the
    // load and must be 0 afterwards.
    const int expected[TerminalRegistry::FLAG_COUNT] = {1, 0, 0, 0, 0, 1, 0, 0, 1, 0};
    for (int f = 1; f <= TerminalRegistry::FLAG_COUNT; ++f)
        EXPECT_EQ(TerminalRegistry::GetEnableFlag(f), expected[f - 1]) << f;
    EXPECT_EQ(TerminalRegistry::FindIdByName("VOXK700_120z"), 30);
    EXPECT_EQ(TerminalRegistry::FindIdByName("RW90_4_200"), 155);
    EXPECT_EQ(TerminalRegistry::FindIdByName("VOXK150_400"), 0);
}

} // namespace
