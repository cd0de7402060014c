// A project file with a section of every kind of document object: read and
// written back byte for byte, and every kind through its binary form.

#include "docmodel/DContainer.h"
#include "docmodel/DFuncContainer.h"
#include "docmodel/DMapContainer.h"
#include "docmodel/ObjectTypeTable.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "platform/base/Archive.h"
#include "platform/base/File.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DBlockDiagramSettings.h"
#include "project/DDocHeader.h"
#include "project/DDriverDataExchange.h"
#include "project/DKeyContainer.h"
#include "project/DLED.h"
#include "project/DLogger.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DPassword.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupExpansionPorts.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DSymbolContainer.h"
#include "project/DTextLibrary.h"
#include "project/DTextStripContainer.h"
#include "project/DTimeChannel.h"
#include "project/DZPPrinterSetup.h"
#include "screenobjects/DGrDigText.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrStaticText.h"
#include "screenobjects/DKeyField.h"
#include "terminals/EncoderTable.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/FakeNamingComponents.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string WholeProjectText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path WholeProjectFixture() { return fs::path(PNF_FIXTURE_DIR) / "project" / "all_kinds.zpa"; }

// The terminal of the whole project: the graphic test terminal (a colour
// display, the program's encoders of the graphic objects and their
// functions) with the program's base encoders of the project's lists; the
// setup families name a class the program does not have, so that nothing
// judges those settings and every field of theirs is written back as read.
class WholeProjectTerminal : public GraphicTerminal {
public:
    WholeProjectTerminal()
    {
        SetEncoderClass(EncoderTable::SECURITY_LEVEL_FIELD, "TFSecurityLevel");
        for (auto [slot, name] : {std::pair{ENC_TimeChannel, "TOTimeChannel"},
                                  {ENC_Key, "TOKey"},
                                  {ENC_Alarm, "TOAlarm_K700_400"},
                                  {ENC_LED, "TOLED"},
                                  {ENC_AlarmGroup, "TOAlarmGroup_K710"},
                                  {ENC_Password, "TOPassword"},
                                  {ENC_DDX, "TODDX"},
                                  {ENC_Kkey, "TOKkey"},
                                  {ENC_Logger, "TOLogger"},
                                  {ENC_MacroEventContainer, "TOMacroEventContainer"},
                                  {ENC_MacroKey, "TOMacroKey"},
                                  {ENC_GrAlarmBanner, "TOGrAlarmBanner"},
                                  {ENC_GrDiagram, "TOGrDiagram"},
                                  {ENC_GrNumericTable, "TOGrNumericTable"},
                                  {ENC_GrSysMonitor, "TOGrSysMonitor"},
                                  {ENC_GrTCPIPCmdPrompt, "TOGrTCPIPCmdPrompt"}})
            SetEncoderClass(slot, name);
        SetLedCount(8);
        for (int slot = 0; slot < ENC_COUNT; ++slot)
            if (!HasEncoderClass(slot))
                SetEncoderClass(slot, "TOUnbuiltInThisProgram");
    }
};

// Every document object of a project, by kind (the first of each kind met
// in file order).
class WholeProjectObjects {
public:
    explicit WholeProjectObjects(DProject& project)
    {
        Add(&project);
        for (int slot : {1, 2, 8}) {
            Add(project.GetDriverConfig(slot));
            if (IONamingDrvInt* naming = project.GetIONaming(slot)) {
                Add(GetNameListOf(naming));
                Add(naming->GetTemplateAlarm());
                Add(naming->GetAlarmImportProjects());
            }
        }
    }
    const std::map<int, DBase*>& ByKind() const { return m_byKind; }
    const std::set<DBase*>& All() const { return m_seen; }

private:
    void Add(DBase* object)
    {
        if (!object || !m_seen.insert(object).second)
            return;
        m_byKind.emplace(object->GetTypeId(), object);
        Add(object->GetDynamics());
        if (auto* project = dynamic_cast<DProject*>(object)) {
            Add(project->GetSetup());
            Add(project->GetTextLibrary());
            Add(project->GetPassword());
            Add(project->GetBlockContainer());
            Add(project->GetTimeChContainer());
            Add(project->GetAlarmContainer());
            Add(project->GetKeyContainer());
            Add(project->GetLEDContainer());
            Add(project->GetSymbolContainer());
            Add(project->GetAlarmGroupContainer());
            Add(project->GetDocHeader());
            Add(project->GetPrinterSetup());
            Add(project->GetBlockDiagramSettings());
            Add(project->GetTextStripContainer());
            Add(project->GetMacrosContainer());
            Add(project->GetSetupRecipeSignals());
            Add(project->GetDDXContainer());
            Add(project->GetLoggerContainer());
        }
        if (auto* block = dynamic_cast<DBlock*>(object))
            Add(block->GetKeyField());
        if (auto* ports = dynamic_cast<DSetupExpansionPorts*>(object)) {
            Add(&ports->m_PBDP[0]);
            Add(&ports->m_PBDP[1]);
            Add(&ports->m_XP128E);
            Add(&ports->m_XP64E);
            Add(&ports->m_Memory);
        }
        if (auto* setup = dynamic_cast<DSetup*>(object))
            for (int m = 0; m < DSetup::MEMBER_COUNT; ++m)
                Add(setup->GetMember(DSetup::Member(m)));
        if (auto* container = dynamic_cast<DContainer*>(object)) {
            POSITION p = nullptr;
            for (DBase* child = container->GetFirst(p); child; child = container->GetNext(p))
                Add(child);
        }
        if (auto* map = dynamic_cast<DMapContainer*>(object)) {
            POSITION p = nullptr;
            for (DBase* child = map->GetFirstAny(p); child; child = map->GetNextAny(p))
                Add(child);
        }
        if (auto* group = dynamic_cast<DGrGroup*>(object))
            for (int i = 0; i < group->GetEntryCount(); ++i) {
                Add(group->GetEntryAt(i));
                Add(group->GetEntryAt(i)->GetMember());
            }
    }

    std::set<DBase*> m_seen;
    std::map<int, DBase*> m_byKind;
};

class WholeProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        user_.TolerateMessages();
        GraphicTerminal::options = GraphicTerminal::Options();
        GraphicTerminal::options.touchKeys = true;
        GraphicTerminal::options.symbolEncoder = "TOSymbol";
        ProjectTestTerminal::graphicDisplay = 1;
        TerminalRegistry::RegisterModelClass(
            TerminalRegistry::GetClassNameById(TestProjectEnvironment::kTerminalId),
            []() -> std::unique_ptr<Terminal> { return std::make_unique<WholeProjectTerminal>(); });
        std::string tmpl = (fs::temp_directory_path() / "pnf-whole-project-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(tmpl.data()));
        dir_ = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::unique_ptr<DProject> Load(const fs::path& path)
    {
        auto project = std::make_unique<DProject>();
        project->CreateContents(0);
        EXPECT_EQ(1, project->LoadFromFile(path.string().c_str()));
        return project;
    }

    TestProjectEnvironment env_;
    ScriptedUser user_;
    // The tag-server link: the alarm-import settings travel in its section.
    FakeLink link_;
    RegisteredComponent component_{CLSID_ZPMXChange, static_cast<IZPMXChange*>(&link_)};
    fs::path dir_;
};

TEST_F(WholeProjectTest, EveryKindIsReadAndWrittenBackByteForByte)
{
    const std::string text = WholeProjectText(WholeProjectFixture());
    ASSERT_FALSE(text.empty());
    auto project = Load(WholeProjectFixture());
    // Every section was read by its class: none is kept for want of one.
    EXPECT_TRUE(user_.Shown().empty());

    const fs::path out = dir_ / "out.zpa";
    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(out.string().c_str()));
    EXPECT_EQ(text, WholeProjectText(out));
}

TEST_F(WholeProjectTest, TextsThatLookLikeLibraryReferencesComeBackAsTyped)
{
    // The multi-language texts of several kinds, each as the user typed it
    // (no message library in this project).
    auto texts = [](DProject& project) {
        const std::map<int, DBase*> byKind = WholeProjectObjects(project).ByKind();
        auto of = [&]<class T>(int kind, T*) { return dynamic_cast<T*>(byKind.at(kind)); };
        auto* digital = of(kKindGrDigText, static_cast<DGrDigText*>(nullptr));
        auto* keyField = of(kKindKeyField, static_cast<DKeyField*>(nullptr));
        return std::vector<DMultiLangString*>{
            &of(kKindGrStaticText, static_cast<DGrStaticText*>(nullptr))->m_Text,
            &of(kKindTimeChannel, static_cast<DTimeChannel*>(nullptr))->m_Text,
            &of(kKindAlarmGroup, static_cast<DAlarmGroup*>(nullptr))->m_GroupName,
            &digital->m_TextOn,
            &digital->m_TextOff,
            &keyField->m_Upper[0],
        };
    };
    const fs::path out = dir_ / "typed.zpa";
    // (Group names are upper case.)
    for (const char* typed : {"@0", "@12", "@4294967295", "@12 PUMPS"}) {
        auto project = Load(WholeProjectFixture());
        SetCurrentProject(project.get());
        for (DMultiLangString* text : texts(*project))
            text->SetText(typed, 1);
        SetCurrentProject(nullptr);
        ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(out.string().c_str()));
        const std::string written = WholeProjectText(out);
        const bool reference = std::strcmp(typed, "@12 PUMPS") != 0;
        EXPECT_EQ(written.find(std::string("=") + typed + "\n") == std::string::npos, reference)
            << typed << ": only what reads as a reference is marked";
        auto back = Load(out);
        SetCurrentProject(back.get());
        for (DMultiLangString* text : texts(*back)) {
            EXPECT_EQ(std::string(text->GetText()), typed) << text->GetKeyword();
            EXPECT_EQ(text->GetLibIndex(), 0u) << text->GetKeyword();
        }
        SetCurrentProject(nullptr);
    }

    // A file that writes a reference unmarked, as earlier files do, still
    // names the library entry.
    std::string earlier = WholeProjectText(WholeProjectFixture());
    const size_t at = earlier.find("\n    [[TimeChContainer]]");
    const size_t text = earlier.find("\n        Text=Night shift\n", at);
    ASSERT_NE(text, std::string::npos);
    earlier.replace(text, earlier.find('\n', text + 1) - text, "\n        Text=@12");
    const fs::path path = dir_ / "earlier.zpa";
    std::ofstream(path, std::ios::binary) << earlier;
    auto project = Load(path);
    EXPECT_EQ(texts(*project)[1]->GetLibIndex(), 12u);
}

TEST_F(WholeProjectTest, TheFileHoldsEveryKindThatHasAFactory)
{
    std::set<int> inFile;
    const std::regex header(R"(^ *\[+([^\]]+)\]+$)");
    std::istringstream lines(WholeProjectText(WholeProjectFixture()));
    for (std::string line; std::getline(lines, line);)
        if (std::smatch m; std::regex_match(line, m, header))
            inFile.insert(GetTypeIdFromKeyword(m[1].str().c_str()));

    auto project = Load(WholeProjectFixture());
    const std::map<int, DBase*> loaded = WholeProjectObjects(*project).ByKind();
    int count = 0;
    const ObjectTypeRow* rows = GetObjectTypeRows(&count);
    for (int i = 0; i < count; ++i) {
        const int kind = rows[i].kind;
        // The root of a program run holds the projects, and no part of a
        // project takes a plain container: neither stands in a project file.
        if (!CreateObjectByTypeId(kind) || kind == kKindMain || kind == kKindContainer)
            continue;
        EXPECT_TRUE(inFile.count(kind)) << "no section " << rows[i].keyword;
        EXPECT_TRUE(loaded.count(kind)) << "not read: " << rows[i].keyword;
    }
}

// The load sizes what it read once, after the adaptation and the colour
// scheme: every object is sized as a sizing walk of the loaded project
// sizes it.
TEST_F(WholeProjectTest, ALoadLeavesEveryObjectSizedAsASizingWalkSizesIt)
{
    auto project = Load(WholeProjectFixture());
    const WholeProjectObjects objects(*project);
    std::map<DBase*, int> loaded;
    for (DBase* object : objects.All())
        loaded[object] = object->GetSize();
    EXPECT_GT(project->GetSize(), 0);
    SetCurrentProject(project.get());
    project->ComputeSize();
    for (DBase* object : objects.All())
        EXPECT_EQ(object->GetSize(), loaded[object]) << object->GetKeyword();
    SetCurrentProject(nullptr);
}

TEST_F(WholeProjectTest, EveryKindComparesEqualThroughItsBinaryForm)
{
    auto project = Load(WholeProjectFixture());
    SetCurrentProject(project.get());
    const WholeProjectObjects objects(*project);
    for (auto [kind, object] : objects.ByKind()) {
        if (kind == kKindProject)
            continue;
        SCOPED_TRACE(object->GetKeyword());
        // A free copy: the binary form of an object names its parent.
        std::unique_ptr<DBase> copy(object->CreateSameType());
        ASSERT_NE(nullptr, copy);
        copy->CopyFrom(object);
        EXPECT_TRUE(copy->IsEqual(object)) << "copy";

        // The archive creates an object by its class; an owner archives in
        // place the parts it always has (the RS-422 configuration among
        // them: a new configuration is an RS-232C one).
        const bool inPlace = !copy->IsSerializable() || kind == kKindRS422;
        CMemFile file;
        std::unique_ptr<DBase> read;
        try {
            {
                CArchive ar(&file, CArchive::store);
                if (inPlace)
                    copy->Serialize(ar);
                else
                    ar.WriteObject(copy.get());
            }
            file.SeekToBegin();
            CArchive ar(&file, CArchive::load);
            if (inPlace) {
                read.reset(object->CreateSameType());
                read->Serialize(ar);
            } else {
                read.reset(dynamic_cast<DBase*>(ar.ReadObject(nullptr)));
            }
        } catch (CException&) {
            ADD_FAILURE() << object->GetRuntimeClass()->m_lpszClassName << ": refused at " << file.GetPosition()
                          << " of " << file.GetLength();
            continue;
        }
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(kind, read->GetTypeId());
        EXPECT_TRUE(read->IsEqual(object)) << "read back";
        EXPECT_EQ(file.GetLength(), file.GetPosition()) << "read to its end";
    }
    SetCurrentProject(nullptr);
}

TEST_F(WholeProjectTest, TheWholeProjectComparesEqualThroughItsBinaryForm)
{
    auto project = Load(WholeProjectFixture());
    // The document's project is the current one while it is stored.
    SetCurrentProject(project.get());
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(project.get());
    }
    file.SeekToBegin();
    std::unique_ptr<CObject> back;
    {
        CArchive ar(&file, CArchive::load);
        back.reset(ar.ReadObject(RUNTIME_CLASS(DProject)));
    }
    auto* read = dynamic_cast<DProject*>(back.get());
    ASSERT_NE(nullptr, read);
    SetCurrentProject(nullptr);

    // It saves to the same file; then it compares equal (a comparison
    // purges the other project's unused texts: the file comes first).
    const fs::path out = dir_ / "again.zpa";
    ASSERT_EQ(PROJECT_SAVED, read->SaveToFile(out.string().c_str()));
    EXPECT_EQ(WholeProjectText(WholeProjectFixture()), WholeProjectText(out));
    SetCurrentProject(project.get());
    project->PurgeUnusedTexts();
    EXPECT_TRUE(project->IsEqual(read));
    SetCurrentProject(nullptr);
}

} // namespace
