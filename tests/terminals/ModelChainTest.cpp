/*
 * Checks the terminal model classes against two tables of expected identities: class name, dynamic
 * type, a base, model id, model name and version text. One table is driven through the registry by
 * id, the other through the class lookup by name, and both feed the same identity check. Further
 * tests compare an intermediate generation with its base and pair hidden ids with the flag that
 * opens them. The enable flags are static registry state that outlives a test, so each test that
 * creates models by id sets them first.
 */
#include "terminals/K300BranchModels.h"
#include "terminals/K700BranchModels.h"
#include "terminals/ModelClasses.h"
#include "terminals/TerminalRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

using IsA = bool (*)(const Terminal*);

// One expected row. The same row supplies both the lookup key and the values that the resulting
// model must report.
struct ChainCase {
    // Serves as the expected registry class name for created models and as the lookup key for the
    // classes that are found by name.
    const char* className;
    // Points at a type_info object, which has static storage duration, so the pointer stays valid
    // for the whole run.
    const std::type_info* type;
    IsA derivesFromBase;
    // Used in two ways: it is passed to the registry to create a model and is the value the model
    // must report itself. For the classes in the second table the model reports the id although
    // the registry creates nothing for it.
    int id;
    const char* modelName; // null: the registry name of the id
    const char* version;
};

// Builds a row from the class token itself, so the name string and the typeid can't drift apart.
// The lambda captures nothing, which is what lets it convert to the plain function pointer IsA.
// Its dynamic_cast yields null when Base is not among the object's bases, for example when
// VOXK200_400 no longer has TALVEN20_100 above it.
#define CHAIN(Cls, Base, Id, Name, Version)                                                                            \
    ChainCase                                                                                                          \
    {                                                                                                                  \
#Cls, &typeid(Cls), [](const Terminal* t) { return dynamic_cast<const Base*>(t) != nullptr; }, Id, Name,       \
                                                                                                    Version            \
    }

// Every class the registry creates, with its direct base.
const ChainCase kCreated[] = {
    CHAIN(VOX12, VOX10, 3, "12", "Unknown terminal!"),
    CHAIN(VOXK700_100, VOX90_110, 27, "K700", "K700 V1.00"),
    CHAIN(VOXK700_110, VOXK700_100, 28, "K700", "K700 V1.10"),
    CHAIN(VOXK700_120, VOXK700_110, 29, "K700", "K700 V1.20"),
    CHAIN(VOXK300_100, VOXK700_120, 16, "K300", "K300 V1.00"),
    CHAIN(VOXK200_100, VOXK300_100, 14, "K200", "K200 V1.00"),
    CHAIN(VOXK200_400, TALVEN20_100, 15, "K200", "K200 V4.00"),
    CHAIN(VOXK100_400, VOXK200_400, 10, "K100", "K100 V4.00"),
    CHAIN(VOXK100_600, VOXK100_400, 51, "K100", "K100 V6.00"),
    CHAIN(VOXK150_400, VOXK100_400, 11, "K150", "K150 V4.00"),
    CHAIN(VOXK150ET_410, VOXK150_400, 13, "K150ET", "K150 ET V4.10"),
    CHAIN(VOXK150ET_600, VOXK150ET_410, 52, "K150ET", "K150 ET V6.00"),
    CHAIN(VOXK150_600, VOXK150_400, 12, "K150", "K150 V6.00"),
    CHAIN(VOXK50_100, VOXK100_400, 9, "K50", "K50 V1.00"),
    CHAIN(VOXK200_600, VOXK200_400, 53, "K200", "K200 V6.00"),
    CHAIN(VOXK200_620, VOXK200_600, 75, "K200", "K200 V6.20"),
    CHAIN(VOXK300_110, VOXK300_100, 17, "K300", "K300 V1.10"),
    CHAIN(VOXK300_400, TALVEN30_100, 18, "K300", "K300 V4.00"),
    CHAIN(VOXK300_500, VOXK300_400, 43, "K300", "K300 V5.00"),
    CHAIN(VOXK300_510, VOXK300_500, 50, "K300", "K300 V5.10"),
    CHAIN(VOXK300_600, VOXK300_510, 54, "K300", "K300 V6.00"),
    CHAIN(VOXK300_610, VOXK300_600, 62, "K300", "K300 V6.10"),
    CHAIN(VOXK600_400, VOXK300_400, 21, "K600", "K600 V4.00"),
    CHAIN(VOXK600_500, VOXK600_400, 44, "K600", "K600 V5.00"),
    CHAIN(VOXK600_600, VOXK600_500, 55, "K600", "K600 V6.00"),
    CHAIN(VOXK600T_600, VOXK600_600, 22, "K600", "K600T V6.00"),
    CHAIN(VOXK600T_610, VOXK600T_600, 64, "K600", "K600T V6.10"),
    CHAIN(VOXK600_610, VOXK600_600, 63, "K600", "K600 V6.10"),
    CHAIN(VOXK700_120z, VOXK700_120, 30, "K700", "K700 V1.20z"),
    CHAIN(VOXK700_200, VOXK700_120z, 31, "K700", "K700 V2.00"),
    CHAIN(VOXK700_400, VOXK700_200, 32, "K700", "K700 V4.00"),
    CHAIN(VOXK700_500, VOXK700_400, 45, "K700", "K700 V5.00"),
    CHAIN(VOXK700_600, VOXK700_500, 56, "K700", "K700 V6.00"),
    CHAIN(VOXK700_610, VOXK700_600, 69, "K700", "K700 V6.10"),
    CHAIN(VOXK710_200, VOXK700_200, 35, "K710", "K710 V2.00"),
    CHAIN(VOXK710_400, VOXK710_200, 36, "K710", "K710 V4.00"),
    CHAIN(VOXK710_500, VOXK710_400, 46, "K710", "K710 V5.00"),
    CHAIN(VOXK710_600, VOXK710_500, 57, "K710", "K710 V6.00"),
    CHAIN(VOXK610_600, VOXK710_600, 23, nullptr, "K610 V6.00"),
    CHAIN(VOXK610PORTRAIT_600, VOXK610_600, 24, nullptr, "K610 V6.00"),
    CHAIN(VOXK610PORTRAIT_610, VOXK610PORTRAIT_600, 66, nullptr, "K610 V6.10"),
    CHAIN(VOXK610_610, VOXK610_600, 65, nullptr, "K610 V6.10"),
    CHAIN(VOXK615_600, VOXK610_600, 25, nullptr, "K615 V6.00"),
    CHAIN(VOXK615PORTRAIT_600, VOXK615_600, 26, nullptr, "K615 V6.00"),
    CHAIN(VOXK615PORTRAIT_610, VOXK615PORTRAIT_600, 68, nullptr, "K615 V6.10"),
    CHAIN(VOXK615_610, VOXK615_600, 67, nullptr, "K615 V6.10"),
    CHAIN(VOXK410_620, VOXK615_620, 19, nullptr, "K410 V6.20"),
    CHAIN(VOXK410PORTRAIT_620, VOXK410_620, 20, nullptr, "K410 V6.20"),
    CHAIN(VOXK710_610, VOXK710_600, 70, "K710", "K710 V6.10"),
    CHAIN(VOXK900_100, VOXK700_200, 37, "K900", "K900 V1.00"),
    CHAIN(VOXK900_400, VOXK900_100, 38, "K900", "K900 V4.00"),
    CHAIN(VOXK900_410, VOXK900_400, 39, "K900", "K900 V4.10"),
    CHAIN(VOXK900_500, VOXK900_410, 47, "K900", "K900 V5.00"),
    CHAIN(VOXK900_600, VOXK900_500, 58, "K900", "K900 V6.00"),
    CHAIN(VOXK900_610, VOXK900_600, 71, "K900", "K900 V6.10"),
    CHAIN(VOXK900_VT, VOXK900_400, 42, "K900", "K900VT"),
    CHAIN(VOXK900_VT_500, VOXK900_VT, 49, "K900", "K900VT V5.00"),
    CHAIN(VOXK900_VT_600, VOXK900_VT_500, 59, "K900", "K900VT V6.00"),
    CHAIN(VOXK900_VT_610, VOXK900_VT_600, 73, "K900", "K900VT V6.10"),
    CHAIN(VOXK910_400, VOXK900_400, 40, "K910", "K910 V4.00"),
    CHAIN(VOXK910_500, VOXK910_400, 48, "K910", "K910 V5.00"),
    CHAIN(VOXK910_600, VOXK910_500, 60, "K910", "K910 V6.00"),
    CHAIN(VOXK910WEMO_600, VOXK910_600, 61, "K910", "K910/WEMO V6.00"),
    CHAIN(VOXK910WEMO_610, VOXK910WEMO_600, 74, "K910", "K910WEMO V6.10"),
    CHAIN(VOXK910_610, VOXK910_600, 72, "K910", "K910 V6.10"),
    CHAIN(VOXK710_110, VOXK700_110, 33, "K710", "K710 V1.10"),
    CHAIN(VOXK710_120, VOXK710_110, 34, "K710", "K710 V1.20"),
};

// The classes that stand in the chain but that the registry never creates.
const ChainCase kBasesOnly[] = {
    CHAIN(VOX50_230, Terminal, 5, "50", "Unknown terminal!"),
    CHAIN(VOX10, VOX50_230, 1, "10", "Unknown terminal!"),
    CHAIN(VOX10_21X, VOX10, 2, "10", "Unknown terminal!"),
    CHAIN(VOX50_300, VOX50_230, 6, "50", "Unknown terminal!"),
    CHAIN(VOX90_100, VOX50_300, 7, "90", "Unknown terminal!"),
    CHAIN(VOX90_110, VOX90_100, 8, "90", "Unknown terminal!"),
    CHAIN(TALVEN20_100, VOXK200_100, 89, nullptr, "TALVEN 20 V1.00"),
    CHAIN(TALVEN30_100, VOXK300_110, 91, nullptr, "TALVEN 30 V1.00"),
    CHAIN(VOXK700_121p, VOXK700_120z, 86, "K700", "K700 V1.21p"),
};

void EnableAllModels()
{
    // Flags are numbered from 1, so the loop includes FLAG_COUNT itself.
    for (int f = 1; f <= TerminalRegistry::FLAG_COUNT; ++f)
        TerminalRegistry::SetEnableFlag(f, 1);
}

// Uses only EXPECT checks, so one call reports every mismatch of a model, each labelled with the
// class name. The caller must have ruled out null before it dereferences the model.
void ExpectIdentity(const Terminal& t, const ChainCase& c)
{
    // typeid on a reference to a polymorphic object gives the dynamic type, so a model of a
    // derived or base class fails here even if its id and texts agree.
    EXPECT_EQ(typeid(t), *c.type) << c.className;
    EXPECT_TRUE(c.derivesFromBase(&t)) << c.className;
    EXPECT_EQ(t.GetModelId(), c.id) << c.className;
    // A row such as VOXK610_600 gives no name, so the expected value is whatever the registry
    // holds for id 23; a row with "K700" demands exactly that text.
    const CString name = c.modelName ? CString(c.modelName) : TerminalRegistry::GetNameById(c.id);
    EXPECT_EQ(t.GetModelName(), name) << c.className;
    EXPECT_EQ(t.GetVersionText(), c.version) << c.className;
}

TEST(ModelChain, EveryCreatedIdMakesItsClassInTheChain)
{
    EnableAllModels();
    int created = 0;
    for (const ChainCase& c : kCreated) {
        std::unique_ptr<Terminal> t(TerminalRegistry::CreateTerminal(c.id));
        // Stops the test on null, because the next step dereferences the pointer.
        ASSERT_NE(t, nullptr) << c.className;
        ExpectIdentity(*t, c);
        // Compares characters, since both sides are C strings and their addresses may differ.
        EXPECT_STREQ(TerminalRegistry::GetClassNameById(c.id), c.className);
        // The name maps back to the id (id 33 answers its earlier alias).
        EXPECT_EQ(TerminalRegistry::FindIdByName(t->GetName()), c.id) << c.className;
        ++created;
    }
    // Ties the loop to the size of the table: adding or removing a row means changing this number
    // too.
    EXPECT_EQ(created, 67);
    // Id 33 is made as class VOXK710_110 yet carries the name VOXK710_100, so an object's name and
    // its class name are separate things.
    std::unique_ptr<Terminal> k710(TerminalRegistry::CreateTerminal(33));
    EXPECT_EQ(k710->GetName(), "VOXK710_100");
    std::unique_ptr<Terminal> k900(TerminalRegistry::CreateTerminal(37));
    EXPECT_EQ(k900->GetName(), "VOXK900_100");
}

// Builds each class through its creator function, without going through an id. All flags are on
// beforehand, so a null from the registry can't be put down to a hidden model.
TEST(ModelChain, BasesAreBuiltButNotCreatedForTheirIds)
{
    EnableAllModels();
    for (const ChainCase& c : kBasesOnly) {
        TerminalCreateFn create = FindBuiltInModelClass(c.className);
        // The result is called as a function next, so a null must end the test here.
        ASSERT_NE(create, nullptr) << c.className;
        std::unique_ptr<Terminal> t(create());
        ExpectIdentity(*t, c);
        EXPECT_EQ(TerminalRegistry::CreateTerminal(c.id), nullptr) << c.className;
    }
    // The TALVEN generations answer ids the name table does not hold: their
    // model name is the registry's default name.
    std::unique_ptr<Terminal> talven(FindBuiltInModelClass("TALVEN20_100")());
    EXPECT_EQ(talven->GetModelName(), "VOXK300_100");
    // SORBEX-2000 is the first name of id 86.
    std::unique_ptr<Terminal> sorbex(FindBuiltInModelClass("VOXK700_121p")());
    EXPECT_EQ(sorbex->GetName(), "SORBEX-2000");
    // VOXK615_620 is a real class, constructed directly in the next test, but the lookup does not
    // offer it. A name without its generation, and a null name, also give null.
    EXPECT_EQ(FindBuiltInModelClass("VOXK615_620"), nullptr);
    EXPECT_EQ(FindBuiltInModelClass("VOXK700"), nullptr);
    EXPECT_EQ(FindBuiltInModelClass(nullptr), nullptr);
}

// Both objects are constructed directly. By the table VOXK615_610 answers id 67 and "K615 V6.10",
// so VOXK615_620 must answer the same, while VOXK410_620, derived from it, answers id 19 and "K410
// V6.20".
TEST(ModelChain, TheK615GenerationBetweenK615AndK410AddsNothing)
{
    VOXK615_620 k615;
    VOXK615_610 base;
    EXPECT_EQ(k615.GetModelId(), base.GetModelId());
    EXPECT_EQ(k615.GetVersionText(), base.GetVersionText());
    EXPECT_EQ(k615.GetModelName(), base.GetModelName());
}

TEST(ModelChain, HiddenModelsAreCreatedOnlyWithTheirFlag)
{
    // Pairs a flag with an id it opens. One flag can open several ids: flag 3 covers both 13 and
    // 52.
    struct Case {
        int flag;
        int id;
    } cases[] = {{1, 30}, {2, 11}, {3, 13}, {3, 52}, {4, 22}, {4, 64}, {5, 3}, {6, 61}, {6, 74}};
    for (const Case& c : cases) {
        // Clears every flag for each case, so that the flag set by the previous case can't open
        // this id.
        for (int f = 1; f <= TerminalRegistry::FLAG_COUNT; ++f)
            TerminalRegistry::SetEnableFlag(f, 0);
        EXPECT_EQ(TerminalRegistry::CreateTerminal(c.id), nullptr) << c.id;
        // With the others still at 0, success below shows that this single flag is enough, and
        // that it takes effect on the next creation call. After the last case flag 6 stays on and
        // the rest stay off.
        TerminalRegistry::SetEnableFlag(c.flag, 1);
        std::unique_ptr<Terminal> t(TerminalRegistry::CreateTerminal(c.id));
        ASSERT_NE(t, nullptr) << c.id;
        EXPECT_EQ(t->GetModelId(), c.id);
    }
}

} // namespace
