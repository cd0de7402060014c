// The object registry over all its rows: each kind creates an object of its
// own class that answers its own kind and keyword.

#include "docmodel/DBase.h"
#include "docmodel/ObjectTypeTable.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DCommPort.h"
#include "project/DProject.h"
#include "project/DSetupNetServices.h"
#include "project/DTextLibrary.h"
#include "terminals/Terminal.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// Kind -> class each factory creates; 93 creates none.
const std::map<int, std::string> kObjectRegistryClasses = {
    {1, "DMain"},
    {3, "DGraphicBlock"},
    {4, "DSystemBlock"},
    {5, "DTextBlock"},
    {6, "DAlarm"},
    {7, "DAlarmGroup"},
    {8, "DKey"},
    {9, "DLED"},
    {10, "DPassword"},
    {11, "DDriverDataExchange"},
    {12, "DDDXContainer"},
    {13, "DKkey"},
    {14, "DKkeyContainer"},
    {15, "DProject"},
    {16, "DSymbol"},
    {17, "DTimeChannel"},
    {18, "DContainer"},
    {19, "DAlarmContainer"},
    {20, "DAlarmGroupContainer"},
    {21, "DBlockContainer"},
    {22, "DKeyContainer"},
    {23, "DLEDContainer"},
    {24, "DSymbolContainer"},
    {25, "DTimeChContainer"},
    {26, "DMacrosContainer"},
    {27, "DMacroEventContainer"},
    {29, "DGrAlarmBanner"},
    {30, "DGrAnaBar"},
    {31, "DGrAnaFill"},
    {32, "DGrAnaNumeric"},
    {33, "DGrAnaSlide"},
    {34, "DGrAnaSMeter"},
    {35, "DGrAnaVU"},
    {36, "DGrArc"},
    {37, "DGrAscii"},
    {38, "DGrClockAnalog"},
    {39, "DGrClockDigital"},
    {40, "DGrDiagram"},
    {41, "DGrDigFill"},
    {42, "DGrDigSymbol"},
    {43, "DGrDigText"},
    {45, "DGrEllipse"},
    {46, "DGrJump"},
    {47, "DGrGroup"},
    {48, "DGrGroupObject"},
    {49, "DGrKeyBox"},
    {50, "DGrLine"},
    {51, "DGrMultipleChoice"},
    {52, "DGrMultiSymbol"},
    {53, "DGrNumericTable"},
    {54, "DGrOPC"},
    {55, "DGrRectangle"},
    {56, "DGrStaticSymbol"},
    {57, "DGrStaticText"},
    {58, "DGrTouchKey"},
    {59, "DGrSysMonitor"},
    {60, "DGrTrend"},
    {61, "DGrTCPIPCmdPrompt"},
    {62, "DTxAnaNumeric"},
    {63, "DTxAnaBar"},
    {64, "DTxDateTime"},
    {65, "DTxDigText"},
    {66, "DTxEndOfBlock"},
    {67, "DTxJump"},
    {68, "DTxMultipleChoice"},
    {69, "DTxStaticChar"},
    {70, "DTxStaticString"},
    {71, "DTxText"},
    {72, "DSetup"},
    {73, "DSetupAlarm"},
    {74, "DSetupClock"},
    {75, "DSetupCountry"},
    {76, "DSetupDataBuffert"},
    {77, "DSetupDisk"},
    {78, "DSetupIndex"},
    {81, "DSetupModem"},
    {82, "DSetupOnline"},
    {83, "DSetupPrinter"},
    {85, "DSetupSystemSignals"},
    {86, "DSetupRecipeSignals"},
    {87, "DSetupTranspCfg"},
    {88, "DSetupUI"},
    {89, "DSetupExpansionPorts"},
    {90, "DSetupCardPBDP"},
    {91, "DSetupCardXP128E"},
    {92, "DSetupCardXP64E"},
    {94, "DSetupCardMemory"},
    {95, "DSetupNoProt"},
    {96, "DDocHeader"},
    {98, "DZPPrinterSetup"},
    {99, "DNetPort"},
    {100, "DPLCPort"},
    {101, "DPTNPort"},
    {102, "DKeyField"},
    {103, "DGrLibText"},
    {104, "DTxLibText"},
    {105, "DTextLibrary"},
    {106, "DTextLibraryTable"},
    {107, "DTextLibraryText"},
    {108, "DTextLibraryTextLang"},
    {109, "DBlockDiagramSettings"},
    {110, "DTextStrip"},
    {111, "DTextStripContainer"},
    {112, "DDriverConfig"},
    {113, "DIONaming"},
    {114, "DIONamingContainer"},
    {115, "DPortConfig"},
    {116, "DPortConfig"},
    {117, "DPortSel"},
    {118, "DSetupNetServices"},
    {119, "DSetupNetService"},
    {120, "DSetupNetService"},
    {121, "DSetupNetServiceTSNPServer"},
    {122, "DSetupNetServiceTSNPClient"},
    {123, "DSetupNetServiceTermCtrl"},
    {124, "DSetupNetServiceTranspMode"},
    {125, "DSetupNetServiceFTPServer"},
    {126, "DSetupNetService"},
    {127, "DSetupNetServiceSMTPClient"},
    {128, "DSetupNetService"},
    {129, "DSetupNetServiceWWWServer"},
    {130, "DSetupNetConnections"},
    {131, "DSetupNetConn"},
    {132, "DSetupNetAccounts"},
    {133, "DSetupNetAccount"},
    {134, "DAlarmImportProject"},
    {135, "DAlarmImportProjectContainer"},
    {136, "DEvent"},
    {137, "DDigProp"},
    {138, "DAnaProp"},
    {139, "DFuncContainer"},
    {140, "DSizeFunc"},
    {141, "DMoveFunc"},
    {142, "DSetupMultiLanguage"},
    {143, "DMacroKey"},
    {144, "DLoggerContainer"},
    {145, "DLogger"},
};

// Gives each test its own environment and a new project, since GoogleTest builds a fresh fixture
// object for every test.
class ObjectRegistryTest : public ::testing::Test {
protected:
    // Only the block list test reads project_ by name; the others just run with it in place.
    void SetUp() override { project_ = env_.NewProject(); }

    // Declared before project_ so that it is destroyed after it: members go in reverse order, and
    // the project must not outlive the environment that made it.
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
};

// Walks the table row by row and sends each kind through the factory, the keyword lookup and
// CreateSameType, so that table, factories and classes cannot drift apart.
TEST_F(ObjectRegistryTest, EveryRowCreatesAnObjectOfItsOwnClassAndKind)
{
    int count = 0;
    const ObjectTypeRow* rows = GetObjectTypeRows(&count);
    // The codes run from 1 to 145 with seven gaps (2, 28, 44, 79, 80, 84, 97), which leaves 138
    // rows. A new row needs this number, the class map and its size below changed together.
    ASSERT_EQ(138, count);
    for (int i = 0; i < count; ++i) {
        const ObjectTypeRow& row = rows[i];
        // Adds the row's keyword to any failure reported in this pass, as the checks themselves
        // mostly show bare numbers.
        SCOPED_TRACE(row.keyword);
        std::unique_ptr<DBase> object = CreateObjectByTypeId(row.kind);
        const auto expected = kObjectRegistryClasses.find(row.kind);
        // A row that the map lacks must be kind 93. A row added without a map entry therefore
        // fails here rather than being skipped silently.
        if (expected == kObjectRegistryClasses.end()) {
            EXPECT_EQ(93, row.kind);
            EXPECT_EQ(nullptr, object);
            // There is no object to look at, so the checks below, which dereference it, must not
            // run.
            continue;
        }
        ASSERT_NE(nullptr, object) << "no factory";
        EXPECT_EQ(row.kind, object->GetTypeId());
        EXPECT_EQ(expected->second, object->GetRuntimeClass()->m_lpszClassName);
        // Compares the characters; EXPECT_EQ on two plain C strings would compare their addresses.
        EXPECT_STREQ(row.keyword, object->GetKeyword());
        // The way back from keyword to kind. If two kinds shared a keyword, the lookup could
        // answer only one of them and the other row would fail here.
        EXPECT_EQ(row.kind, GetTypeIdFromKeyword(row.keyword));
        // A factory hands out a free object.
        EXPECT_EQ(nullptr, object->GetParent());
        // The same type again is of the same class and kind.
        std::unique_ptr<DBase> same(object->CreateSameType());
        ASSERT_NE(nullptr, same);
        // The class alone would not do: 119 and 120 are both DSetupNetService, so a copy made from
        // the class only could come back with the wrong kind.
        EXPECT_EQ(row.kind, same->GetTypeId());
        EXPECT_EQ(expected->second, same->GetRuntimeClass()->m_lpszClassName);
    }
    // 138 rows less kind 93. Together with the lookups above, this shows up a map entry left
    // behind after its row was removed.
    EXPECT_EQ(137u, kObjectRegistryClasses.size());
}

TEST_F(ObjectRegistryTest, TheBlockListComesWithItsMainAndSystemBlocks)
{
    std::unique_ptr<DBase> object = CreateObjectByTypeId(21);
    // Borrowed from object, which keeps ownership. The cast also gives null if the factory
    // returned nothing, so the one check below covers both cases.
    auto* list = dynamic_cast<DBlockContainer*>(object.get());
    ASSERT_NE(nullptr, list);
    ASSERT_NE(nullptr, list->FindBlock(0));
    // The terminal decides which numbers are system blocks, so the expected set is asked for here
    // instead of being written out.
    Terminal* terminal = project_->GetTerminal();
    int systemBlocks = 0;
    for (int no = 1; no <= 999; ++no) {
        if (!terminal->IsSystemBlockNo(no))
            continue;
        ++systemBlocks;
        // Has to be an ASSERT, because the next line dereferences the block.
        ASSERT_NE(nullptr, list->FindBlock(unsigned(no))) << no;
        EXPECT_TRUE(list->FindBlock(unsigned(no))->IsSystemBlock()) << no;
    }
    // Without this, a terminal that names no system blocks would let the loop pass without having
    // checked anything.
    EXPECT_GT(systemBlocks, 0);
    // One more for block 0. With three system blocks the list must hold four, so an extra or
    // doubled block fails even though each lookup succeeded.
    EXPECT_EQ(systemBlocks + 1, list->GetCount());
}

TEST_F(ObjectRegistryTest, ConstructorArgumentsTheTableNames)
{
    // Moves the object into a shared_ptr because dynamic_pointer_cast has no form for unique_ptr.
    // The cast result shares ownership, so the object outlives the temporary returned here; if the
    // cast fails, the temporary deletes it.
    auto created = [](int kind) { return std::shared_ptr<DBase>(CreateObjectByTypeId(kind).release()); };
    auto table = std::dynamic_pointer_cast<DTextLibraryTable>(created(106));
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(0, table->IsLanguage());
    auto driver = std::dynamic_pointer_cast<DDriverConfig>(created(112));
    ASSERT_NE(nullptr, driver);
    EXPECT_EQ(1, driver->GetDriverIndex());
    auto name = std::dynamic_pointer_cast<DIONaming>(created(113));
    ASSERT_NE(nullptr, name);
    EXPECT_EQ(1, name->GetDriverSlot());
    auto names = std::dynamic_pointer_cast<DIONamingContainer>(created(114));
    ASSERT_NE(nullptr, names);
    EXPECT_EQ(1, names->GetDriverIndex());
}

TEST_F(ObjectRegistryTest, SharedClassesDifferByTheirKind)
{
    for (int kind : {115, 116}) {
        std::unique_ptr<DBase> object = CreateObjectByTypeId(kind);
        auto* port = dynamic_cast<DPortConfig*>(object.get());
        ASSERT_NE(nullptr, port) << kind;
        EXPECT_EQ(kind, port->GetTypeId());
    }
    // The reference object for the whole loop: each of the other kinds is compared with it, and
    // its fields are copied from it.
    std::unique_ptr<DBase> first = CreateObjectByTypeId(119);
    for (int kind : {120, 126, 128}) {
        std::unique_ptr<DBase> object = CreateObjectByTypeId(kind);
        auto* service = dynamic_cast<DSetupNetService*>(object.get());
        ASSERT_NE(nullptr, service) << kind;
        EXPECT_EQ(kind, service->GetTypeId());
        // Compares pointers, so both must return the very same runtime class object and not merely
        // one of the same name.
        EXPECT_EQ(first->GetRuntimeClass(), service->GetRuntimeClass());
        // With the class shown to be the same, the kind has to count in the comparison by itself.
        EXPECT_FALSE(service->IsEqual(first.get())) << "another kind";
        // Given the other's kind by a copy of its fields they are equal.
        DSetupNetService other(kind);
        // other is built with the loop's kind, say 120, and then takes its fields from the 119
        // object. service differs from first but must equal other, so the copy may not carry over
        // what set first apart.
        other.CopyFrom(first.get());
        EXPECT_TRUE(service->IsEqual(&other)) << kind;
    }
}

TEST_F(ObjectRegistryTest, CodesAndKeywordsWithoutARowCreateNothing)
{
    // The seven gaps inside the table, then codes just outside it (0, 146, -1) and one far beyond,
    // which would catch a lookup that indexes by kind without a range check.
    for (int kind : {0, 2, 28, 44, 79, 80, 84, 97, 146, -1, 1000}) {
        EXPECT_EQ(nullptr, CreateObjectByTypeId(kind)) << kind;
        EXPECT_EQ(nullptr, GetKeywordOfType(kind)) << kind;
        // Declared inside the loop so that the text from one pass cannot satisfy the check of the
        // next.
        CString name;
        // The result 0 reports that there is no such kind, yet the name is still filled in, so
        // callers can show it without testing the result.
        EXPECT_EQ(0, GetTypeDisplayName(kind, name)) << kind;
        EXPECT_EQ("Undefined", std::string(name)) << kind;
        // Registration depends on the table too: a factory cannot bring in a kind that has no row.
        EXPECT_FALSE(RegisterObjectFactory(kind, []() -> DBase* { return nullptr; })) << kind;
    }
    // Keywords are matched with their blanks, ignoring case only.
    for (const char* keyword : {"Textlibrary", "TextLibraryTable", "Text  library", "GrDynText", "Kind44", ""})
        EXPECT_EQ(0, GetTypeIdFromKeyword(keyword)) << keyword;
    EXPECT_EQ(108, GetTypeIdFromKeyword("TEXT LANGUAGE LIBRARY TEXT"));
    // Kept out of the loop above because 93 does have a row; it lacks only a factory.
    EXPECT_EQ(nullptr, CreateObjectByTypeId(93));
}

} // namespace
