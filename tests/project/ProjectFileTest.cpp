// Saving and loading project files.

#include "docmodel/DContainer.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/ProgressReporter.h"
#include "docmodel/TextArchive.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DIONaming.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "project/DAlarmContainer.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DDocHeader.h"
#include "project/DMain.h"
#include "project/DPassword.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupNetConnections.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/DZPPrinterSetup.h"
#include "screenobjects/DGrGroup.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/CreationMask.h"
#include "tests/support/FakeNamingComponents.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestSetup.h"
#include "tests/support/UserSettingsFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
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

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string ProjectFileStr(const CString& s) { return std::string(s); }

// What the load says of the lines after a closing line that goes on.
const std::string kGoesOnNotice =
    "The parts of the project after that line were read into it, as those before it were; the other lines after it "
    "are no part of the project: they are kept as they stand, and saving the project writes them back after that "
    "line.";

class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "pnf-project-files-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(tmpl.data()));
        dir_ = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path File(const char* name) const { return dir_ / name; }

    // A project as the document loads it: default-built, then the file.
    std::unique_ptr<DProject> Load(const fs::path& path, int expected = 1)
    {
        auto project = std::make_unique<DProject>();
        project->CreateContents(0);
        EXPECT_EQ(expected, project->LoadFromFile(path.string().c_str()));
        return project;
    }

    std::string Golden() const { return ReadText(fs::path(PNF_FIXTURE_DIR) / "project" / "basic.zpa"); }

    // The fixture of every kind as this program writes it now.
    std::string WrittenAllKinds()
    {
        EXPECT_EQ(PROJECT_SAVED, Load(fs::path(PNF_FIXTURE_DIR) / "project" / "all_kinds.zpa")
                                     ->SaveToFile(File("written.zpa").string().c_str()));
        SetCurrentProject(nullptr);
        return ReadText(File("written.zpa"));
    }

    // The same, read and written for a model as the program has it (the
    // test model keeps what its model cannot show as it stands).
    std::string WrittenAllKindsOn(const char* model)
    {
        std::string text = ReadText(fs::path(PNF_FIXTURE_DIR) / "project" / "all_kinds.zpa");
        text.replace(text.find("\nTerminal=VOXK700_100\n"), 22, std::string("\nTerminal=") + model + "\n");
        WriteText(File("model.zpa"), text);
        EXPECT_EQ(PROJECT_SAVED, Load(File("model.zpa"))->SaveToFile(File("written.zpa").string().c_str()));
        SetCurrentProject(nullptr);
        return ReadText(File("written.zpa"));
    }

    TestProjectEnvironment env_;
    ScriptedUser user_;
    fs::path dir_;
};

TEST_F(ProjectFileTest, GoldenFileLoadsAndSavesToTheSameBytes)
{
    fs::path in = File("in.zpa"), out = File("out.zpa");
    WriteText(in, Golden());
    auto project = Load(in);
    EXPECT_EQ(nullptr, GetProject()); // the load restores the current project

    EXPECT_EQ(3, project->m_LineWidth.GetValue());
    EXPECT_EQ(2, project->m_Pattern.GetValue());
    EXPECT_EQ("operator", ProjectFileStr(project->m_Uid.GetString()));
    EXPECT_EQ(0, project->m_UseAlarmStack.GetValue());
    EXPECT_EQ(3, project->m_DefaultTSNPStation.GetValue());
    EXPECT_EQ("Line plant 3\nsecond shift", ProjectFileStr(project->m_Doc.GetString()));
    ASSERT_NE(nullptr, project->GetTerminal());
    EXPECT_EQ(27, project->GetTerminal()->GetModelId());
    ASSERT_NE(nullptr, project->GetDriver(1));
    ASSERT_NE(nullptr, project->GetDriver(2));
    CString protocol, model;
    project->GetDriver(2)->GetSelectedPLCModel(protocol, model);
    EXPECT_EQ("TS-3", ProjectFileStr(model));

    // The driver configurations reach the drivers.
    CString key, value;
    ASSERT_TRUE(project->GetDriver(1)->GetConfigurationString(0, key, value) & 0xFFFF);
    EXPECT_EQ("Station", ProjectFileStr(key));
    EXPECT_EQ("5", ProjectFileStr(value));
    project->GetDriver(2)->GetConfigurationString(0, key, value);
    EXPECT_EQ("2", ProjectFileStr(value));

    // The message library, with texts in pieces, escapes and UTF-16.
    DTextLibrary* library = project->GetTextLibrary();
    ASSERT_EQ(3, library->GetCount());
    auto* pump = dynamic_cast<DTextLibraryTextLang*>(library->GetTableAt(0)->FindText(1));
    ASSERT_NE(nullptr, pump);
    EXPECT_EQ("Pump \"A\" \\ on\r\nsecond line", ProjectFileStr(pump->m_Text.GetString()));
    auto* greek = dynamic_cast<DTextLibraryTextLang*>(library->GetTableAt(1)->FindText(1));
    ASSERT_NE(nullptr, greek);
    EXPECT_EQ(CStringW(u"\u0391B"), greek->m_TextW.GetValue());
    auto* alarm = dynamic_cast<DTextLibraryText*>(library->GetTableAt(2)->FindText(3));
    ASSERT_NE(nullptr, alarm);
    EXPECT_EQ(73, alarm->m_Text.GetText().GetLength());

    // The documentation header and page setup; the two prompt switches
    // share one key and are read in field order.
    EXPECT_EQ("D-4711", ProjectFileStr(project->GetDocHeader()->m_DrawNo.GetString()));
    EXPECT_EQ("logo.png", ProjectFileStr(project->GetDocHeader()->m_Logo.GetString()));
    DZPPrinterSetup* page = project->GetPrinterSetup();
    EXPECT_EQ(DZPPrinterSetup::SizeSmall, page->m_HeaderSize.GetValue());
    EXPECT_EQ(DZPPrinterSetup::LocationTop, page->m_HeaderLocation.GetValue());
    EXPECT_EQ(1, page->m_BoldPrompt.GetValue());
    EXPECT_EQ(0, page->m_BoldPromptGraphics.GetValue());

    EXPECT_EQ(PROJECT_SAVED, project->SaveToFile(out.string().c_str()));
    EXPECT_EQ(Golden(), ReadText(out));
}

// Text and graphic blocks: static strings and characters (quotes and line
// breaks escaped, a long text on two lines), the end mark, an unwrapped
// block, status options each kind of block takes, and sections of kinds the
// program has no class for. The load adapts the blocks to the model:
// everything here is the model's own and saves back as read.
TEST_F(ProjectFileTest, BlocksLoadAndSaveToTheSameBytes)
{
    const std::string text = ReadText(fs::path(PNF_FIXTURE_DIR) / "project" / "blocks.zpa");
    fs::path in = File("in.zpa"), out = File("out.zpa");
    WriteText(in, text);
    user_.Answer(IDOK); // parts this version cannot edit
    auto project = Load(in);
    DBlockContainer* blocks = project->GetBlockContainer();
    ASSERT_NE(nullptr, blocks);
    auto* main = dynamic_cast<DTextBlock*>(blocks->FindBlock(0));
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(40u, main->GetBlockWidth());
    EXPECT_EQ(5, main->GetCount());
    EXPECT_EQ(3, main->m_StatusWord.GetValue()); // cursor off, at the first input object
    auto* lines = dynamic_cast<DTextBlock*>(blocks->FindBlock(5));
    ASSERT_NE(nullptr, lines);
    EXPECT_EQ(3u, lines->GetLastRow());
    ASSERT_NE(nullptr, blocks->FindBlock(7));
    EXPECT_TRUE(blocks->FindBlock(7)->IsGraphicBlock());
    EXPECT_EQ(12, blocks->FindBlock(7)->m_StatusWord.GetValue()); // main menu and alarm keys off

    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(out.string().c_str()));
    EXPECT_EQ(text, ReadText(out));

    // The block list of the documentation.
    DocPrintOptions options;
    LinePrinter printer;
    SetCurrentProject(project.get());
    EXPECT_TRUE(blocks->PrintContents(&printer, nullptr, &options));
    SetCurrentProject(nullptr);
    for (const char* line : {"Block list", "\t  0\tText\tMain", "\t  5\tText\tLines", "\t  7\tGraphic\tPumps",
                             "\t999\tSystem\tFunction keys"})
        EXPECT_TRUE(printer.Has(line)) << line;
}

// The objects of a part and their descendants that are marked modified.
int ProjectFileModifiedObjects(DBase* object)
{
    if (!object)
        return 0;
    int count = object->IsModified();
    std::vector<DBase*> children;
    if (auto* container = dynamic_cast<DContainer*>(object))
        container->CollectChildren(children);
    for (DBase* child : children)
        count += ProjectFileModifiedObjects(child);
    return count;
}

// A load changes nothing the file holds: the project keeps the file's
// ModTime, and neither it nor any block or object is marked modified.
TEST_F(ProjectFileTest, ALoadKeepsTheFilesModTimeAndLeavesTheProjectUnmodified)
{
    for (const char* fixture : {"basic.zpa", "blocks.zpa", "all_kinds.zpa"}) {
        SCOPED_TRACE(fixture);
        const std::string text = ReadText(fs::path(PNF_FIXTURE_DIR) / "project" / fixture);
        WriteText(File("in.zpa"), text);
        user_.TolerateMessages();
        auto project = Load(File("in.zpa"));
        EXPECT_EQ("20240312", ProjectFileStr(project->m_ModTime.GetText()));
        EXPECT_EQ(0, project->IsModified());
        EXPECT_EQ(0, ProjectFileModifiedObjects(project->GetBlockContainer()));
        EXPECT_EQ(0, ProjectFileModifiedObjects(project->GetAlarmContainer()));
    }
}

TEST_F(ProjectFileTest, SaveLoadSaveIsByteIdentical)
{
    auto project = env_.NewProject(true);
    ASSERT_TRUE(project->CreateContents(0));
    PLCDriver* driver = project->GetDriver(1);
    driver->StartConfigurationStrings();
    driver->SetConfigurationString("Station", "7");
    driver->EndConfigurationStrings();
    project->m_Uid.SetText("op");
    project->m_TCPIPTransferPort.SetValue(1234);
    project->m_Doc.SetText("a=b\\c");
    project->GetIONaming(1)->ConnectNameProvider("C:\\names\\plant.csv");
    SetCurrentProject(nullptr);
    fs::path first = File("first.zpa"), second = File("second.zpa");
    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(first.string().c_str()));

    auto loaded = Load(first);
    EXPECT_EQ("C:\\names\\plant.csv", ProjectFileStr(loaded->m_IONaming.GetString()));
    CString source;
    loaded->GetIONaming(1)->GetNameSource(source);
    EXPECT_EQ("C:\\names\\plant.csv", ProjectFileStr(source));
    ASSERT_EQ(PROJECT_SAVED, loaded->SaveToFile(second.string().c_str()));
    EXPECT_EQ(ReadText(first), ReadText(second));
    EXPECT_NE(std::string::npos, ReadText(first).find("\nPLCModel2=TS-2\n"));
    EXPECT_NE(std::string::npos, ReadText(first).find("    [[Driver]]\n    DriverIndex=1\n    Station=7\n"));
}

TEST_F(ProjectFileTest, TheProjectSectionIsFoundWhateverComesBefore)
{
    std::string body = Golden().substr(Golden().find("[Project]") + 9);
    struct Case {
        const char* name;
        std::string text;
        int loads;
    };
    const Case cases[] = {
        {"lower case", "x\ny\n[project]" + body, 1},
        {"mixed case and lines before", "anything\n\nKey=1\n[Other]\nA=1\n[pROJECT]" + body, 1},
        {"no header lines", "[PROJECT]" + body, 1},
        {"no project section", "[Projects]" + body, 0},
        {"empty file", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = File("case.zpa");
        WriteText(path, c.text);
        auto project = Load(path, c.loads);
        if (c.loads) {
            EXPECT_EQ("operator", ProjectFileStr(project->m_Uid.GetString()));
        }
    }
    auto missing = Load(File("missing.zpa"), 0);
}

TEST_F(ProjectFileTest, DamagedFilesLoadWithoutHangingOrCrashing)
{
    std::string golden = Golden();
    // Each damaged file either loads or is refused; none hangs or crashes.
    struct Case {
        std::string text;
        int loads;
    };
    const Case damaged[] = {
        {golden + "    [[[[[[\n]]]]\n=\n==\n    [[Driver]]]\n        [[[Driver]]]\n        DriverIndex=2\n        x\n",
         1},
        {golden + "    [[Driver]]\n    DriverIndex=\n    =5\n    " + std::string(5000, 'K') + "=1\n", 1},
        {golden.substr(0, golden.find("Terminal=")), 0}, // cut before "Terminal"
        {std::string("[Project]\n") + std::string(3000, '[') + "\n", 0},
    };
    user_.TolerateMessages();
    for (const Case& c : damaged) {
        WriteText(File("d.zpa"), c.text);
        auto project = std::make_unique<DProject>();
        project->CreateContents(0);
        EXPECT_EQ(c.loads, project->LoadFromFile(File("d.zpa").string().c_str()));
    }
}

TEST_F(ProjectFileTest, UnknownTerminalFailsWithItsMessage)
{
    std::string text = Golden();
    text.replace(text.find("Terminal=VOXK700_100"), 20, "Terminal=NoSuchPanel");
    WriteText(File("t.zpa"), text);
    user_.Answer(IDOK);
    Load(File("t.zpa"), 0);
    ASSERT_EQ(1u, user_.Shown().size());
    EXPECT_EQ("Project contains unknown terminal", ProjectFileStr(user_.Shown()[0].text));
}

TEST_F(ProjectFileTest, GroupsNestedDeeperThanTheEditorFormsAreRefusedWithTheirMessage)
{
    // The graphic block's rectangle inside groups nested depth deep, the
    // section brackets counting the levels as a save writes them.
    const std::string blocks = ReadText(fs::path(PNF_FIXTURE_DIR) / "project" / "blocks.zpa");
    const std::string leaf = "            [[[[GrRectangle]]]]\n";
    const size_t at = blocks.find(leaf);
    ASSERT_NE(std::string::npos, at);
    const auto nested = [&](int depth) {
        std::string text = blocks.substr(0, at);
        const auto section = [&text](int level, const char* keyword) {
            text.append(size_t(level), '[').append(keyword).append(size_t(level), ']').append("\n");
        };
        for (int i = 0; i < depth; ++i) {
            section(4 + 2 * i, "GrGroup");
            text += "x=10\ny=20\nxSize=30\nySize=40\nxOrg=10\nyOrg=20\nxOrgSize=30\nyOrgSize=40\n\n";
            section(5 + 2 * i, "GrGroupObject");
            text += "xOrgTL=10\nyOrgTL=20\nxOrgBR=39\nyOrgBR=59\n\n";
        }
        section(4 + 2 * depth, "GrRectangle");
        return text + blocks.substr(at + leaf.size());
    };
    struct Case {
        int depth, loads;
    } cases[] = {{DGrGroup::kMaxNesting, 1}, {DGrGroup::kMaxNesting + 1, 0}, {1000, 0}};
    user_.TolerateMessages(); // the fixture's parts this version cannot edit
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const size_t before = user_.Shown().size();
        WriteText(File("nested.zpa"), nested(c.depth));
        Load(File("nested.zpa"), c.loads);
        int refusals = 0;
        for (size_t i = before; i < user_.Shown().size(); ++i)
            refusals +=
                ProjectFileStr(user_.Shown()[i].text) == "Groups nest at most 64 deep: these would nest deeper.";
        EXPECT_EQ(c.loads ? 0 : 1, refusals);
    }
}

// The golden file with sections the program has no class for: a setup
// member (the disk, its class taken away) and sections a setup does not
// have, a password section, a section of a newer program with a
// subsection, tag-server link sections in any letter case, a section of a
// kind that does not belong under the project and a stray subsection of a
// driver configuration.
std::string WithUnreadableSections(const std::string& golden)
{
    std::string text = golden;
    const size_t firstDriver = text.find("\n    [[Driver]]");
    text.insert(firstDriver, "\n        [[[SetupRecipeSignals]]]\n        IOStart=M5\n\n        [[[SetupDisk]]]\n"
                             "        Extension=LOG\n\n        [[[Gadget]]]\n        Size=2\n");
    const size_t secondDriver = text.find("\n    [[Driver]]", text.find("DriverIndex=1"));
    text.insert(secondDriver, "\n            [[[[Stray]]]]\n            Deep=1\n");
    // After the last part, before the closing line.
    const std::string closing = "\n; end of project file\n";
    EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
    text.insert(text.size() - closing.size(),
                "\n    [[mxchange]]\n    Config_1=abc\n\n    [[Gizmo]]\n    Size=3\n"
                "\n    [[Future]]\n    Key=a = b\n\n        [[[Part]]]\n        Key=2\n        Free text line\n"
                "\n    [[Project]]\n    Uid=intruder\n");
    // A line of a kept part may hold any byte, a zero byte too.
    text.replace(text.find("Free text line"), 14, std::string("Free text\0line", 14));
    return text;
}

TEST_F(ProjectFileTest, SectionsTheProgramCannotReadAreKeptInTheirPlaces)
{
    ClassWithdrawn noDisk(kKindSetupDisk);
    const std::string text = WithUnreadableSections(Golden());
    WriteText(File("in.zpa"), text);
    user_.Answer(IDOK);
    auto project = Load(File("in.zpa"));
    // Said once, in the program's words.
    ASSERT_EQ(1u, user_.Shown().size());
    EXPECT_EQ("This project holds parts that this version of the program cannot show or edit. They are kept "
              "unchanged and saved with the project.",
              ProjectFileStr(user_.Shown()[0].text));
    EXPECT_EQ("operator", ProjectFileStr(project->m_Uid.GetString()));
    EXPECT_EQ(5, project->GetKeptSections().GetCount());
    CString key, value;
    ASSERT_TRUE(project->GetDriver(2)->GetConfigurationString(0, key, value) & 0xFFFF);
    EXPECT_EQ("2", ProjectFileStr(value));

    // Saved back byte for byte; a save, load and save cycle keeps them.
    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(File("out.zpa").string().c_str()));
    EXPECT_EQ(text, ReadText(File("out.zpa")));
    user_.Answer(IDOK);
    auto again = Load(File("out.zpa"));
    EXPECT_EQ(2u, user_.Shown().size());
    ASSERT_EQ(PROJECT_SAVED, again->SaveToFile(File("again.zpa").string().c_str()));
    EXPECT_EQ(text, ReadText(File("again.zpa")));

    // A copy of the project keeps them as well.
    DProject copy;
    copy.CreateContents(0);
    copy.Assign(*again);
    SetCurrentProject(nullptr);
    ASSERT_EQ(PROJECT_SAVED, copy.SaveToFile(File("copy.zpa").string().c_str()));
    EXPECT_EQ(text, ReadText(File("copy.zpa")));
}

TEST_F(ProjectFileTest, NameListsAndLinkSectionsGoToTheirSlots)
{
    // The link outlives the projects that hold it.
    FakeLink link;
    link.records[MXC_RECORD_CONFIG] = {u"A=1\x05", u"B=2\x05"};
    RegisteredComponent component(CLSID_ZPMXChange, static_cast<IZPMXChange*>(&link));
    std::string text = Golden();
    const std::string linkSection = "\n    [[MXChange]]\n    Config_2=B=2\x05\n    Config_1=A=1\x05\n";
    text.insert(text.find("\n    [[Text library]]"), linkSection);
    WriteText(File("in.zpa"), text);
    {
        auto project = Load(File("in.zpa"));
        EXPECT_TRUE(user_.Shown().empty());
        ASSERT_TRUE(project->GetIONaming(1)->HasLink());
        EXPECT_FALSE(project->GetIONaming(2)->HasLink());
        EXPECT_EQ((std::vector<std::string>{"3:A=1\x05", "3:B=2\x05"}), link.put);

        // Entries of slot 2's list are saved in its section and come back.
        DIONaming entry;
        entry.SetAddressText("D7");
        entry.SetNameText("Level");
        ASSERT_NE(nullptr, GetNameListOf(project->GetIONaming(2))->AddEntry(entry));
        ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(File("out.zpa").string().c_str()));
    }
    EXPECT_EQ(0, link.refs);
    const std::string saved = ReadText(File("out.zpa"));
    // The link section stands where it was read, in index order.
    EXPECT_NE(std::string::npos, saved.find("    DriverIndex=8\n\n    [[MXChange]]\n    Config_1=A=1\x05\n"
                                            "    Config_2=B=2\x05\n"))
        << saved;
    auto back = Load(File("out.zpa"));
    CString address;
    EXPECT_TRUE(GetNameListOf(back->GetIONaming(2))->NameToIO("Level", address));
    EXPECT_EQ("D7", ProjectFileStr(address));
    EXPECT_EQ(0, GetNameListOf(back->GetIONaming(1))->GetCount());
    EXPECT_EQ(2, GetNameListOf(back->GetIONaming(2))->GetDriverIndex());
}

TEST_F(ProjectFileTest, ReadableFilesLoadWithoutTheMessage)
{
    // A configuration of a slot the project does not have is read and
    // dropped; it is no reason to tell the user anything.
    std::string text = Golden() + "\n    [[Driver]]\n    DriverIndex=3\n    Station=9\n";
    WriteText(File("s.zpa"), text);
    auto project = Load(File("s.zpa"));
    EXPECT_TRUE(user_.Shown().empty());
    for (int slot : {1, 2, 8}) {
        DDriverConfig* config = project->GetDriverConfig(slot);
        for (int i = 0; i < config->GetCount(); ++i)
            EXPECT_NE("9", ProjectFileStr(config->GetAt(i).m_value));
    }
    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(File("again.zpa").string().c_str()));
    EXPECT_EQ(Golden(), ReadText(File("again.zpa")));
}

TEST_F(ProjectFileTest, LineBreaksInTextsCannotForgeLines)
{
    for (const char* brk : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(brk));
        auto project = env_.NewProject();
        SetCurrentProject(nullptr);
        const std::string forged = std::string("op") + brk + "Terminal=NoSuchModel" + brk + "[[Future]]";
        project->m_Uid.SetText(forged.c_str());
        ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(File("f.zpa").string().c_str()));
        const std::string saved = ReadText(File("f.zpa"));
        EXPECT_EQ(std::string::npos, saved.find('\r'));
        EXPECT_EQ(std::string::npos, saved.find("\nTerminal=NoSuchModel"));

        auto loaded = Load(File("f.zpa"));
        EXPECT_TRUE(user_.Shown().empty());
        EXPECT_EQ(27, loaded->GetTerminal()->GetModelId());
        const std::string blanks = std::string(std::strlen(brk), ' ');
        EXPECT_EQ("op" + blanks + "Terminal=NoSuchModel" + blanks + "[[Future]]",
                  ProjectFileStr(loaded->m_Uid.GetString()));
    }
}

// A driver configuration that cannot write itself.
struct UnwritableConfig : DDriverConfig {
    int WriteText(TextArchive&) override { return 0; }
};

TEST_F(ProjectFileTest, APartThatCannotBeWrittenKeepsThePreviousFileAndVersion)
{
    const ObjectFactory previous = ReplaceObjectFactory(112, []() -> DBase* { return new UnwritableConfig; });
    auto project = env_.NewProject();
    project->CreateContents(0);
    ReplaceObjectFactory(112, previous);
    SetCurrentProject(nullptr);
    WriteText(File("keep.zpa"), Golden());
    project->m_ProductVersion.SetText("0.9");

    user_.Answer(IDYES);
    EXPECT_THROW(project->SaveToFile(File("keep.zpa").string().c_str()), CArchiveException);
    EXPECT_EQ(Golden(), ReadText(File("keep.zpa")));
    EXPECT_EQ("0.9", ProjectFileStr(project->m_ProductVersion.GetString()));
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));

    // The next save asks again.
    user_.Answer(IDNO);
    EXPECT_EQ(PROJECT_NOT_SAVED, project->SaveToFile(File("keep.zpa").string().c_str()));
    EXPECT_EQ(2u, user_.Shown().size());
}

TEST_F(ProjectFileTest, OlderFilesAreRecognised)
{
    std::string text = Golden();
    for (const std::string& key :
         {std::string("ProductVersion=") + PNF_VERSION_TEXT + "\n", std::string("SupportsLoadable=TRUE\n")})
        text.erase(text.find(key), key.size());
    WriteText(File("old.zpa"), text);
    struct Caption : ProgressReporter {
        void SetPos(uint64_t) override {}
        void SetPosCheckCancel(uint64_t) override {}
        void Advance(int) override {}
        void SetCaption(const char* text) override { captions.emplace_back(text); }
        std::vector<std::string> captions;
    } progress;
    ProgressReporter* before = SetCurrentProgress(&progress);
    auto project = Load(File("old.zpa"));
    SetCurrentProgress(before);
    EXPECT_EQ("an older version", ProjectFileStr(project->m_ProductVersion.GetString()));
    EXPECT_EQ(0, project->m_SupportsLoadable.GetValue());
    EXPECT_EQ(std::vector<std::string>{"Reading... (an older version file)"}, progress.captions);

    // A file of this version reads without a caption.
    progress.captions.clear();
    SetCurrentProgress(&progress);
    Load(File("golden.zpa"), 0);
    WriteText(File("golden.zpa"), Golden());
    Load(File("golden.zpa"));
    SetCurrentProgress(before);
    EXPECT_TRUE(progress.captions.empty());
}

TEST_F(ProjectFileTest, VersionQuestion)
{
    fs::path path = File("v.zpa");
    WriteText(path, "previous contents");
    auto project = env_.NewProject();
    SetCurrentProject(nullptr);

    // The same version: no question.
    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(path.string().c_str()));
    EXPECT_TRUE(user_.Shown().empty());
    std::string saved = ReadText(path);

    // Another version: No leaves the file alone and reports it unsaved.
    project->m_ProductVersion.SetText("0.9");
    user_.Answer(IDNO);
    EXPECT_EQ(PROJECT_NOT_SAVED, project->SaveToFile(path.string().c_str()));
    ASSERT_EQ(1u, user_.Shown().size());
    EXPECT_EQ(std::string("File was created with 0.9.\nFile will be saved as a ") + PNF_VERSION_TEXT +
                  " file.\nDo you still want to save?",
              ProjectFileStr(user_.Shown()[0].text));
    EXPECT_EQ(saved, ReadText(path));
    EXPECT_EQ("0.9", ProjectFileStr(project->m_ProductVersion.GetString()));
    EXPECT_EQ(nullptr, GetProject());

    // Yes converts it.
    user_.Answer(IDYES);
    EXPECT_EQ(PROJECT_SAVED, project->SaveToFile(path.string().c_str()));
    EXPECT_EQ(2u, user_.Shown().size());
    EXPECT_EQ(PNF_VERSION_TEXT, ProjectFileStr(project->m_ProductVersion.GetString()));
    EXPECT_EQ(saved, ReadText(path));
}

TEST_F(ProjectFileTest, AFileWithASavedTransferPasswordIsTheOwnersAlone)
{
    auto project = env_.NewProject();
    SetCurrentProject(nullptr);
    const fs::path path = File("secret.zpa");
    auto othersRights = [&] { return fs::status(path).permissions() & (fs::perms::group_all | fs::perms::others_all); };

    // Without a password the file gets the usual rights; an existing file
    // keeps its own.
    const CreationMask mask(022);
    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(path.string().c_str()));
    EXPECT_EQ(othersRights(), fs::perms::group_read | fs::perms::others_read);

    // With one, the file (new or replaced) is readable by its owner only.
    project->m_Pwd.SetText("secret");
    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(path.string().c_str()));
    EXPECT_EQ(othersRights(), fs::perms::none);
    fs::remove(path);
    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(path.string().c_str()));
    EXPECT_EQ(othersRights(), fs::perms::none);
    EXPECT_NE(std::string::npos, ReadText(path).find("\nPwd=secret\n"));
}

TEST_F(ProjectFileTest, AFailedWriteLeavesThePreviousFile)
{
    // The write fails at the end of a small file, and in the middle of a
    // large one, whose first megabytes the temporary file already took.
    struct Case {
        size_t doc;
        rlim_t limit;
    };
    for (const Case& c : {Case{4096, 512}, Case{3u << 20, 3u << 19}}) {
        SCOPED_TRACE(c.doc);
        fs::path path = File("keep.zpa");
        WriteText(path, Golden());
        auto project = env_.NewProject();
        SetCurrentProject(nullptr);
        project->m_Doc.SetText(std::string(c.doc, 'x').c_str());

        // Writes beyond the limit fail (the platform's file-size limit).
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = c.limit;
        setrlimit(RLIMIT_FSIZE, &small);
        bool thrown = false;
        try {
            project->SaveToFile(path.string().c_str());
        } catch (CFileException&) {
            thrown = true;
        }
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_TRUE(thrown);
        EXPECT_EQ(Golden(), ReadText(path));
        int files = 0;
        for (auto& entry : fs::directory_iterator(dir_)) {
            (void)entry;
            ++files;
        }
        EXPECT_EQ(1, files); // no temporary file left behind
        EXPECT_EQ(nullptr, GetProject());
    }
}

TEST_F(ProjectFileTest, AFileCutShortIsToldFromAWholeOne)
{
    // (This test's model cannot read every part of the file: it says so.)
    user_.TolerateMessages();
    const std::string whole = ReadText(fs::path(PNF_FIXTURE_DIR) / "project" / "all_kinds.zpa");
    auto lineAfter = [&](const char* text, size_t from = 0) {
        const size_t at = whole.find(text, from);
        EXPECT_NE(at, std::string::npos) << text;
        return at == std::string::npos ? whole.size() : at + 1;
    };
    const size_t alarms = lineAfter("\n    [[AlarmContainer]]");
    const size_t secondAlarm = lineAfter("\n\n        [[[Alarm]]]", lineAfter("\n\n        [[[Alarm]]]", alarms));
    struct Case {
        const char* where;
        size_t cut;
        const char* told; // in the message; null: whole
    };
    const Case cases[] = {
        {"inside a line", 12000, "in the middle of a line"},
        {"inside the project's own lines", lineAfter("\nCtrlUnit="), "before any of its parts"},
        {"before the block list", lineAfter("\n\n    [[BlockContainer]]"), "\"Password\""},
        {"between two alarms", secondAlarm, "\"AlarmContainer\""},
        {"before the last part", lineAfter("\n\n    [[LoggerContainer]]"), "\"DriverDataExchangeContainer\""},
        {"after the last line", whole.size(), nullptr},
    };
    ASSERT_NE(whole[12000 - 1], '\n');
    for (const Case& c : cases) {
        const fs::path path = File("cut.zpa");
        WriteText(path, whole.substr(0, c.cut));
        auto project = Load(path);
        const std::string damage = ProjectFileStr(project->GetLoadDamage());
        if (!c.told) {
            EXPECT_EQ(damage, "") << c.where;
            continue;
        }
        EXPECT_EQ(damage.rfind("The file " + path.string() + " is damaged or incomplete: it ends ", 0), 0u)
            << c.where << ": " << damage;
        EXPECT_NE(damage.find(c.told), std::string::npos) << c.where << ": " << damage;
    }

    // A whole file of an older version, which wrote fewer parts, opens as
    // before.
    std::string older = whole.substr(0, lineAfter("\n\n    [[MacrosContainer]]"));
    const std::string version = std::string("ProductVersion=") + PNF_VERSION_TEXT;
    older.replace(older.find(version), version.size(), "ProductVersion=3.05");
    const fs::path path = File("older.zpa");
    WriteText(path, older);
    EXPECT_EQ(ProjectFileStr(Load(path)->GetLoadDamage()), "");
}

// Every cut near the end of a file this program wrote, at a line end or
// inside a line, is told, whichever part it falls in; the whole file is
// whole, with or without the line feed after its last line.
TEST_F(ProjectFileTest, EveryCutOfTheLastLinesOfAWrittenFileIsTold)
{
    user_.TolerateMessages();
    const std::string whole = WrittenAllKinds();
    ASSERT_EQ(whole.back(), '\n');
    // The cuts: after each of the last 60 lines, before its line feed, and
    // in its middle.
    std::vector<size_t> cuts;
    size_t lineEnd = whole.size() - 1;
    for (int line = 0; line < 60; ++line) {
        const size_t begin = whole.rfind('\n', lineEnd - 1) + 1;
        cuts.insert(cuts.end(), {lineEnd + 1, lineEnd, begin + (lineEnd - begin) / 2});
        lineEnd = begin - 1;
    }
    // They reach into the last part's logger, and before the last part.
    ASSERT_LT(lineEnd, whole.rfind("Name=Pressures"));
    ASSERT_LT(lineEnd, whole.rfind("[[LoggerContainer]]"));
    ASSERT_GT(lineEnd, whole.rfind("[[DriverDataExchangeContainer]]"));
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    const fs::path path = File("cut.zpa");
    for (size_t cut : cuts) {
        WriteText(path, whole.substr(0, cut));
        const std::string damage = ProjectFileStr(Load(path)->GetLoadDamage());
        SetCurrentProject(nullptr);
        if (cut + 1 >= whole.size())
            EXPECT_EQ(damage, "") << "the whole file, " << whole.size() - cut << " line feed(s) short";
        else
            EXPECT_EQ(damage.rfind("The file " + path.string() + " is damaged or incomplete: it ends ", 0), 0u)
                << "cut after byte " << cut << " of " << whole.size() << ": \""
                << whole.substr(whole.rfind('\n', cut - 1) + 1, cut - whole.rfind('\n', cut - 1) - 1) << "\"";
    }
}

// The end of a file is judged as its version ended it, whatever blanks,
// tabs, carriage returns and empty lines follow its last line. A file of
// 1.1.0 or later is whole when its last line that is not blank is the
// closing line. A file of an earlier version of this program, written
// before the closing line, is whole when it ends as that writer ended it:
// with the key line its logger part writes last and that line's line feed;
// any other end of it is a cut (but one after a whole logger, and the empty
// line before the next, which cannot be told from the end). The older
// line's files are judged by where they end alone.
TEST_F(ProjectFileTest, TheEndOfAFileIsJudgedAsItsVersionEndedIt)
{
    user_.TolerateMessages();
    const std::string written = WrittenAllKinds(); // with a logger
    const std::string closing = "\n; end of project file\n";
    ASSERT_EQ(written.substr(written.size() - closing.size()), closing);
    const std::string unclosed = written.substr(0, written.size() - closing.size() + 1);
    const auto withVersion = [](std::string text, const char* version) {
        const std::string key = "\nProductVersion=";
        const size_t at = text.find(key) + key.size();
        return text.replace(at, text.find('\n', at) - at, version);
    };
    // As the versions before the closing line wrote them: the 1.0.0 sample,
    // and the fixture with its logger, whose last key ends the file.
    const std::string earlier = ReadText(fs::path(PNF_FIXTURE_DIR) / "project" / "plant-1.0.0.zpa");
    ASSERT_EQ(earlier.find("; end of project file"), std::string::npos);
    const std::string earlierWithLogger = withVersion(written.substr(0, written.size() - closing.size()), "1.0.0");
    ASSERT_EQ(earlierWithLogger.substr(earlierWithLogger.rfind("\n        ", earlierWithLogger.size() - 2)),
              "\n        SampleFullIO_Name=\n");
    const std::string sample = ReadText(fs::path(PNF_FIXTURE_DIR "/../../docs/sample/plant.zpa"));
    ASSERT_NE(sample.find("\nProductVersion=1.1.0\n"), std::string::npos);
    const auto before = [&](const std::string& text, const char* ending) {
        return std::string(text).insert(text.size() - 1, ending);
    };
    struct Case {
        std::string what;
        std::string text;
        const char* told; // in the message; null: whole
    };
    std::vector<Case> cases = {
        {"a 1.0.0 file", earlier, nullptr},
        {"a 1.0.0 file with a logger", earlierWithLogger, nullptr},
        {"a 0.9.0 file", withVersion(earlier, "0.9.0"), nullptr},
        {"the sample as the previous build wrote it", sample, nullptr},
        {"a 1.0.0 file without its last part", earlier.substr(0, earlier.find("\n    [[LoggerContainer]]") + 1),
         "\"DriverDataExchangeContainer\""},
        {"a 1.0.0 file with an empty line after its last key", earlierWithLogger + "\n", nullptr},
        {"the 1.0.0 sample with empty lines after it", earlier + "\n\n", nullptr},
        {"the 1.0.0 sample with blank lines after it", earlier + "    \n\t\r\n \t", nullptr},
        {"a 1.0.0 file cut inside its last line, blank lines after", earlier.substr(0, earlier.size() - 3) + "\n\n",
         "\"LoggerContainer\""},
        {"this version's file without its closing line", unclosed, "\"LoggerContainer\""},
        {"a 1.1.0 file without it", withVersion(unclosed, "1.1.0"), "\"LoggerContainer\""},
        {"a 2.0.0 file without it", withVersion(unclosed, "2.0.0"), "\"LoggerContainer\""},
        {"an older line's file", withVersion(unclosed, "3.12"), nullptr},
        {"a 1.1.0 file with a line of blanks after it", sample + "    \n", nullptr},
        {"a 1.1.0 file with a tab after it", sample + "\t", nullptr},
        {"a 1.1.0 file with a line of a tab after it", sample + "\t\n", nullptr},
        {"a 1.1.0 file with four blanks on it", before(sample, "    "), nullptr},
        {"a 1.1.0 file with many blanks and a tab on it", before(sample, "          \t"), nullptr},
        {"a 1.1.0 file with a carriage return on it", before(sample, "\r"), nullptr},
        {"a 1.1.0 file with empty lines after it", sample + "\n\n\r\n\n", nullptr},
        {"a 1.1.0 file with all of them", before(sample, " \t ") + " \n\t\t\r\n\n   ", nullptr},
        {"a 2.0.0 file with blanks after it", withVersion(written, "2.0.0") + "\n \t\n", nullptr},
        {"a 0.9.0 file with empty lines after it", withVersion(earlier, "0.9.0") + "\n\n", nullptr},
        {"an older line's file with blank lines after it", withVersion(earlier, "3.12") + "  \n\n\t", nullptr},
    };
    // Every line end of the 1.0.0 sample's logger part before its last one,
    // and of the logger file's logger from the empty line before it on.
    const auto cutsFrom = [&](const std::string& text, size_t from, const char* what) {
        for (size_t lf = text.find('\n', from); lf + 1 < text.size(); lf = text.find('\n', lf + 1)) {
            // A cut after the empty line before a logger: the end of a whole
            // logger, as far as anyone can tell.
            const size_t end = text.find_last_not_of('\n', lf) + 1;
            const bool beforeALogger = lf > end && text.compare(end, 22, "\n\n        [[[Logger]]]") == 0;
            cases.push_back({std::string(what) + " cut after \"" +
                                 text.substr(text.rfind('\n', lf - 1) + 1, lf - text.rfind('\n', lf - 1) - 1) +
                                 "\" (byte " + std::to_string(lf + 1) + ")",
                             text.substr(0, lf + 1), beforeALogger ? nullptr : "\"LoggerContainer\""});
        }
    };
    const size_t casesBefore = cases.size();
    cutsFrom(earlier, earlier.find("\n    [[LoggerContainer]]") + 1, "the 1.0.0 file");
    ASSERT_EQ(cases.size() - casesBefore, 4u) << "the header and three of the part's four keys";
    cutsFrom(earlierWithLogger, earlierWithLogger.rfind("\n\n        [[[Logger]]]") + 1, "the 1.0.0 logger file");
    ASSERT_GT(cases.size() - casesBefore, 40u);
    for (const Case& c : cases) {
        const fs::path path = File("judged.zpa");
        WriteText(path, c.text);
        const std::string damage = ProjectFileStr(Load(path)->GetLoadDamage());
        SetCurrentProject(nullptr);
        if (!c.told)
            EXPECT_EQ(damage, "") << c.what;
        else
            EXPECT_NE(damage.find(c.told), std::string::npos) << c.what << ": " << damage;
    }

    // A whole file that goes on after its closing line is whole, and the
    // load says what follows that line; a file cut short says nothing of
    // the kind.
    const fs::path path = File("goes-on.zpa");
    for (const std::string& after : {std::string("X=1\n"), std::string("\n  \n    [[BlockContainer]]\nY")}) {
        WriteText(path, sample + after);
        auto project = Load(path);
        EXPECT_EQ(ProjectFileStr(project->GetLoadDamage()), "") << after;
        const std::string first = after.substr(after.find_first_not_of(" \n"));
        EXPECT_EQ(ProjectFileStr(project->GetLoadNotice()),
                  "The file " + path.string() + " goes on after the line that closes every file of this program (\"" +
                      first.substr(0, first.find('\n')) + "\" follows it). " + kGoesOnNotice)
            << after;
        SetCurrentProject(nullptr);
    }
    WriteText(path, withVersion(unclosed, "1.1.0"));
    EXPECT_EQ(ProjectFileStr(Load(path)->GetLoadNotice()), "");
    SetCurrentProject(nullptr);
}

// What a file holds after its closing line and no part of the project
// takes goes back after that line when the project is saved, as it stood: a
// stray key line, a section of no part, a whole second project. A part of
// the project there is read into it. Saved again, the file is the same.
TEST_F(ProjectFileTest, WhatFollowsTheClosingLineGoesBackWhenSaved)
{
    user_.TolerateMessages();
    const std::string written = WrittenAllKinds();
    const std::string closing = "; end of project file\n";
    ASSERT_EQ(written.substr(written.size() - closing.size() - 1), "\n" + closing);
    const size_t beforeClosing = written.size() - closing.size() - 1;
    const struct {
        const char* what;
        std::string after;     // the file: written, then this
        std::string kept;      // after the closing line of the file saved
        std::string inProject; // a part read into the project (written after the last)
    } cases[] = {
        {"a key line", "X=1\n", "X=1\n", ""},
        {"a section of no part of the project", "[Project]\nA=1\n", "[Project]\nA=1\n", ""},
        {"a whole second project", written, written, ""},
        {"lines, a part of the project, a section of none", "X=1\n\n    [[Foo]]\n    Z=1\n[Other]\nB=2\n",
         "X=1\n[Other]\nB=2\n", "\n    [[Foo]]\n    Z=1\n"},
    };
    const fs::path in = File("goes-on.zpa"), out = File("saved.zpa"), again = File("again.zpa");
    for (const auto& c : cases) {
        WriteText(in, written + c.after);
        auto project = Load(in);
        const std::string first = c.after.substr(0, std::min<size_t>(c.after.find('\n'), 40));
        EXPECT_EQ(ProjectFileStr(project->GetLoadNotice()),
                  "The file " + in.string() + " goes on after the line that closes every file of this program (\"" +
                      first + "\" follows it). " + kGoesOnNotice)
            << c.what;
        ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(out.string().c_str())) << c.what;
        SetCurrentProject(nullptr);
        project.reset();
        EXPECT_EQ(ReadText(out), std::string(written).insert(beforeClosing, c.inProject) + c.kept) << c.what;
        auto reopened = Load(out);
        ASSERT_EQ(PROJECT_SAVED, reopened->SaveToFile(again.string().c_str())) << c.what;
        SetCurrentProject(nullptr);
        EXPECT_EQ(ReadText(again), ReadText(out)) << c.what;
    }
}

// The parts a file does not hold (an older program wrote fewer, a file cut
// short lost some) are those of a new project of the file's model, whatever
// model the program would make a new project for, and a file of an older
// program, which kept its controller settings in its setup, has them
// settled on the model's ports: saved and opened again, the project is the
// same.
TEST_F(ProjectFileTest, AFileOpenedSavedAndOpenedAgainIsTheSame)
{
    user_.TolerateMessages();
    // A new project would be of a text model; the file is of a model as the
    // program has it (this test's model of the environment is a stand-in).
    WriteProfileString("General", "Terminal", "VOXK50_100");
    std::string whole = ReadText(fs::path(PNF_FIXTURE_DIR) / "project" / "all_kinds.zpa");
    whole.replace(whole.find("\nTerminal=VOXK700_100\n"), 22, "\nTerminal=VOXK700_110\n");
    auto before = [&](const char* text) {
        const size_t at = whole.find(text);
        EXPECT_NE(at, std::string::npos) << text;
        return whole.substr(0, at == std::string::npos ? whole.size() : at + 1);
    };
    std::string older = whole;
    older.replace(older.find("\nSupportsLoadable=TRUE\n"), 23, "\nSupportsLoadable=FALSE\n");
    // The file's alarm block is a system block, which this model has as a
    // graphic one: the new block takes its header, with an option of a
    // system block's status that a graphic alarm block does not take.
    std::string header = whole;
    const size_t alarms = header.find("No=990\n        Name=Alarms\n");
    header.replace(header.find("StatusWord=0\n", alarms), 13, "StatusWord=5\n");
    // The system monitor draws wider than a portrait model's display.
    std::string portrait = whole;
    portrait.replace(portrait.find("\nTerminal=VOXK700_110\n"), 22, "\nTerminal=VOXK610PORTRAIT_600\n");
    struct Case {
        const char* where;
        std::string text;
    };
    const Case cases[] = {
        {"the model alone", "[Project]\nProductVersion=" PNF_VERSION_TEXT "\nTerminal=VOXK700_110\n"},
        {"the project's own lines alone", before("\n\n    [[")},
        {"before the block list", before("\n\n    [[BlockContainer]]")},
        {"before the last part", before("\n\n    [[LoggerContainer]]")},
        {"an older program's", older},
        {"with a status option the model does not take", header},
        {"a drawing wider than a portrait display", portrait},
    };
    for (const Case& c : cases) {
        WriteText(File("cut.zpa"), c.text);
        auto project = Load(File("cut.zpa"));
        ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(File("first.zpa").string().c_str())) << c.where;
        project.reset();
        SetCurrentProject(nullptr);
        const std::string first = ReadText(File("first.zpa"));
        EXPECT_NE(first.find("No=990\n        Name=Alarms\n"), std::string::npos) << c.where;
        // Without a block list of its own, the file's Main block is a new
        // project's: a graphic one on this model.
        if (c.text.find("[[BlockContainer]]") == std::string::npos) {
            const size_t list = first.find("\n    [[BlockContainer]]\n");
            const size_t block = first.find("[[[", list);
            EXPECT_EQ("[[[GraphicBlock]]]", first.substr(block, 18)) << c.where;
            EXPECT_EQ(first.find("No=", block), first.find("No=0\n", block)) << c.where;
        }
        ASSERT_EQ(PROJECT_SAVED, Load(File("first.zpa"))->SaveToFile(File("second.zpa").string().c_str())) << c.where;
        const std::string second = ReadText(File("second.zpa"));
        if (first != second) {
            const auto [a, b] = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
            ADD_FAILURE() << c.where << ": saved again, the project differs from \""
                          << first.substr(first.rfind('\n', a - first.begin()) + 1, 80) << "\" on";
        }
    }
}

// A group whose stored rectangle is damaged (away from its members, out of
// the display, of no or of negative size) is settled by the first open:
// saved and opened again, the project is the same, whether or not the
// project's languages have their texts laid out at the open.
TEST_F(ProjectFileTest, AGroupWithDamagedGeometryIsSettledByTheFirstOpen)
{
    user_.TolerateMessages();
    const std::string whole = ReadText(fs::path(PNF_FIXTURE_DIR) / "project" / "all_kinds.zpa");
    const std::string indent(12, ' ');
    auto geometry = [&](std::initializer_list<int> values) {
        std::string lines;
        auto value = values.begin();
        for (const char* key : {"x", "y", "xSize", "ySize", "xOrg", "yOrg", "xOrgSize", "yOrgSize"})
            lines += indent + key + "=" + std::to_string(*value++) + "\n";
        return lines;
    };
    const std::string stored = geometry({40, 40, 21, 11, 40, 40, 21, 11});
    ASSERT_NE(whole.find("[[[[GrGroup]]]]"), std::string::npos);
    ASSERT_NE(whole.find(stored, whole.find("[[[[GrGroup]]]]")), std::string::npos);
    struct Case {
        const char* where;
        std::string lines;
    };
    const Case cases[] = {
        {"away from its members", geometry({100, 100, 21, 11, 40, 40, 21, 11})},
        {"beyond the display", geometry({5000, 5000, 21, 11, 40, 40, 21, 11})},
        {"at a negative place", geometry({-50, -50, 21, 11, 40, 40, 21, 11})},
        {"larger than the display", geometry({40, 40, 32767, 32767, 40, 40, 21, 11})},
        {"of no size", geometry({40, 40, 0, 0, 40, 40, 21, 11})},
        {"of a negative size", geometry({40, 40, -21, -11, 40, 40, 21, 11})},
        {"remembered with no size", geometry({40, 40, 21, 11, 40, 40, 0, 0})},
        {"remembered away from its members", geometry({40, 40, 21, 11, 4000, 4000, 21, 11})},
    };
    const std::string enabled = "\n        Enable=TRUE\n";
    ASSERT_NE(whole.find(enabled), std::string::npos);
    for (const std::string& languages : {enabled, std::string("\n        Enable=FALSE\n")}) {
        for (const Case& c : cases) {
            std::string text = whole;
            text.replace(text.find(stored, text.find("[[[[GrGroup]]]]")), stored.size(), c.lines);
            text.replace(text.find(enabled), enabled.size(), languages);
            if (languages != enabled)
                for (size_t at; (at = text.find("\n        Lang=TRUE\n")) != std::string::npos;)
                    text.replace(at, 19, "\n        Lang=FALSE\n");
            WriteText(File("damaged.zpa"), text);
            ASSERT_EQ(PROJECT_SAVED, Load(File("damaged.zpa"))->SaveToFile(File("first.zpa").string().c_str()))
                << c.where;
            SetCurrentProject(nullptr);
            ASSERT_EQ(PROJECT_SAVED, Load(File("first.zpa"))->SaveToFile(File("second.zpa").string().c_str()))
                << c.where;
            SetCurrentProject(nullptr);
            const std::string first = ReadText(File("first.zpa")), second = ReadText(File("second.zpa"));
            if (first != second) {
                const size_t at = size_t(std::mismatch(first.begin(), first.end(), second.begin(), second.end()).first -
                                         first.begin());
                ADD_FAILURE() << "a group " << c.where << languages << "differs when saved again, on \""
                              << first.substr(first.rfind('\n', at) + 1, 40) << "\"";
            }
        }
    }
}

// Laying a block's texts out as lines, a load joins a line break to the
// text before it: the line break's library entry, which the file's text
// referred to, is then held by no text and is not saved. The entries that
// the file holds for no text stay, whatever they hold. Saved and opened
// again, the project is the same.
TEST_F(ProjectFileTest, ALineBreakEntryALoadLeavesToNoTextIsNotSaved)
{
    user_.TolerateMessages();
    // The texts of the saved library (by number) and the numbers referred to.
    auto library = [](const std::string& saved, std::set<std::string>& referred) {
        std::map<std::string, std::string> entries;
        std::istringstream lines(saved);
        std::string line, number;
        bool inEntry = false;
        while (std::getline(lines, line)) {
            line.erase(0, line.find_first_not_of(' '));
            if (line.empty() || line[0] == '[')
                inEntry = line == "[[[[Text language library text]]]]";
            else if (inEntry && line.rfind("No=", 0) == 0)
                entries[number = line.substr(3)];
            else if (inEntry && line.rfind("Text=", 0) == 0)
                entries[number] = line.substr(5);
            else if (const size_t at = line.find("=@") != std::string::npos     ? line.find("=@") + 2
                                       : line.find("=\"@") != std::string::npos ? line.find("=\"@") + 3
                                                                                : std::string::npos;
                     at != std::string::npos)
                referred.insert(line.substr(at, line.find_first_not_of("0123456789", at) - at));
        }
        return entries;
    };
    std::string saved[2];
    fs::path from = fs::path(PNF_FIXTURE_DIR) / "project" / "line_breaks.zpa";
    for (int i = 0; i < 2; ++i) {
        const fs::path to = File(i == 0 ? "first.zpa" : "second.zpa");
        ASSERT_EQ(PROJECT_SAVED, Load(from)->SaveToFile(to.string().c_str()));
        SetCurrentProject(nullptr);
        saved[i] = ReadText(to);
        from = to;
    }
    std::set<std::string> referred;
    const std::map<std::string, std::string> entries = library(saved[0], referred);
    const std::map<std::string, std::string> expected = {{"0", ""}, {"1", "Level\\r"}, {"3", "Spare"}, {"4", "\\r"}};
    EXPECT_EQ(expected, entries);
    EXPECT_EQ(std::set<std::string>{"1"}, referred);
    EXPECT_TRUE(saved[0] == saved[1]) << "a load and a save change nothing";
}

// A file written without text-library references, opened for a model
// whose texts are library entries: a text that has no entry yet, of a
// text field or a static text, keeps its own text through a save and
// another open.
TEST_F(ProjectFileTest, ATextWithoutALibraryEntryIsSavedWithItsOwnText)
{
    user_.TolerateMessages();
    std::string text = ReadText(fs::path(PNF_FIXTURE_DIR) / "project" / "all_kinds.zpa");
    text.replace(text.find("\nTerminal=VOXK700_100\n"), 22, "\nTerminal=VOXK700_600\n");
    ASSERT_NE(text.find("\n        Enable=TRUE\n"), std::string::npos); // the project's languages are on
    WriteText(File("plain.zpa"), text);
    for (const char* path : {"plain.zpa", "first.zpa"}) {
        auto project = Load(File(path));
        const fs::path out = File(std::string(path) == "plain.zpa" ? "first.zpa" : "second.zpa");
        ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(out.string().c_str()));
        project.reset();
        SetCurrentProject(nullptr);
        const std::string saved = ReadText(out);
        for (const char* line : {" TextOn=RUNNING\n", " TextOff=STOP\n", " Text_0=OFF\n", " Text_7=ALARM\n",
                                 " Text=\"first\\rsecond\\r\\rfourth\"\n"})
            EXPECT_NE(saved.find(line), std::string::npos) << out << ":" << line;
        // Laying the texts out for the model (its text blocks are lines)
        // leaves no library entry that no text holds.
        std::set<std::string> entries, held;
        const std::regex entry("\\[Text language library text\\]\\]\\]\\]\n(?:[^\n]*\n)*? *No=([0-9]+)\n"),
            reference("=\"?@([0-9]+)\"?\n");
        for (std::sregex_iterator m(saved.begin(), saved.end(), entry), end; m != end; ++m)
            entries.insert((*m)[1]);
        for (std::sregex_iterator m(saved.begin(), saved.end(), reference), end; m != end; ++m)
            held.insert((*m)[1]);
        entries.erase("0");
        entries.erase("1"); // the file's own entry, held by nothing of the fixture
        EXPECT_FALSE(entries.empty()) << out;
        for (const std::string& n : entries)
            EXPECT_TRUE(held.count(n)) << out << ": entry " << n << " is held by no text";
    }
}

TEST_F(ProjectFileTest, ASavedTransferPasswordStaysInTheProjectAndNowhereElse)
{
    auto project = env_.NewProject();
    SetCurrentProject(nullptr);
    project->m_TCPIPAdress.SetText("10.0.0.5");
    project->m_Uid.SetText("op");
    project->m_Pwd.SetText("secret");
    const fs::path path = File("login.zpa");
    const auto settings = UserSettingsFiles();
    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(path.string().c_str()));
    ASSERT_NE(std::string::npos, ReadText(path).find("\nPwd=secret\n"));

    // The load keeps it, and the next save writes it again.
    auto loaded = Load(path);
    EXPECT_EQ("secret", ProjectFileStr(loaded->m_Pwd.GetString()));
    EXPECT_FALSE(loaded->IsModified());
    ASSERT_EQ(PROJECT_SAVED, loaded->SaveToFile(path.string().c_str()));
    EXPECT_NE(std::string::npos, ReadText(path).find("\nPwd=secret\n"));
    EXPECT_EQ(fs::perms::none, fs::status(path).permissions() & (fs::perms::group_all | fs::perms::others_all));
    EXPECT_EQ(settings, UserSettingsFiles()) << "neither the load nor the save writes the user's settings";
    SetCurrentProject(nullptr);
}

TEST_F(ProjectFileTest, AFileHoldingAnyPasswordIsTheOwnersAlone)
{
    const CreationMask mask(022);
    const fs::path path = File("secret.zpa");
    auto othersRights = [&] { return fs::status(path).permissions() & (fs::perms::group_all | fs::perms::others_all); };
    struct Case {
        const char* what;
        std::function<void(DProject&)> set;
    };
    auto member = [](DProject& p, DSetup::Member m) { return static_cast<DContainer*>(p.GetSetup()->GetMember(m)); };
    const Case cases[] = {
        {"transfer", [](DProject& p) { p.m_Pwd.SetText("secret"); }},
        {"level", [](DProject& p) { p.GetPassword()->m_Password[3].SetText("1234"); }},
        {"RUN/PROG", [](DProject& p) { p.GetPassword()->m_PasswordRunProg.SetText("1234"); }},
        {"connection",
         [&](DProject& p) {
             auto* c = new DSetupNetConn;
             c->m_Password.SetText("secret");
             member(p, DSetup::NETWORK_CONNECTIONS)->AddTail(c);
         }},
        {"account",
         [&](DProject& p) {
             auto* a = new DSetupNetAccount;
             a->m_Username.SetText("op");
             a->m_Password.SetText("secret");
             member(p, DSetup::NETWORK_ACCOUNTS)->AddTail(a);
         }},
        {"block",
         [](DProject& p) {
             DBlock* block = p.GetBlockContainer()->FindBlock(0);
             ASSERT_NE(block, nullptr);
             block->m_Password.SetText("4711");
         }},
    };
    for (const Case& c : cases) {
        auto project = env_.NewProject();
        project->CreateContents(0);
        ASSERT_NE(project->GetPassword(), nullptr);
        SetCurrentProject(nullptr);
        fs::remove(path);
        // Without a password the file gets the usual rights.
        ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(path.string().c_str())) << c.what;
        EXPECT_EQ(othersRights(), fs::perms::group_read | fs::perms::others_read) << c.what;
        // With one, the file (new or replaced) is readable by its owner only.
        c.set(*project);
        EXPECT_TRUE(project->HoldsSecret()) << c.what;
        ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(path.string().c_str())) << c.what;
        EXPECT_EQ(othersRights(), fs::perms::none) << c.what;
        fs::remove(path);
        ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(path.string().c_str())) << c.what;
        EXPECT_EQ(othersRights(), fs::perms::none) << c.what;
    }
}

// Where the key lines of the object whose section holds the text position
// end: before the first empty line or section header after it.
size_t EndOfKeyLines(const std::string& text, size_t position)
{
    size_t line = text.find('\n', position) + 1;
    while (line < text.size()) {
        const size_t first = text.find_first_not_of(" \t", line);
        if (first == std::string::npos || text[first] == '\n' || text[first] == '[')
            break;
        line = text.find('\n', line) + 1;
    }
    return line;
}

// A key line that no field of its object takes (a key of a newer program, a
// line without "=") stays with its object: saved, it stands after the
// object's own key lines, before its dynamics, as it was read and in its
// order. The file is otherwise the one saved without it, and saving it
// again changes nothing.
TEST_F(ProjectFileTest, KeyLinesNoFieldTakesStayWithTheirObject)
{
    user_.TolerateMessages();
    const std::string written = WrittenAllKindsOn("VOXK700_110");
    const struct {
        const char* what;
        const char* section; // the object's header, the first after ...
        const char* after;   // ... this text
        const char* before;  // the line the lines are put before (null: after the last)
        std::string lines;
    } cases[] = {
        {"an alarm", "[[[Alarm]]]", "[[AlarmContainer]]", "        TagID=", "        FutureKey=7\n"},
        {"the project's own section", "[Project]", "", "Uid=", "FutureKey=7\n"},
        {"a graphic object", "[[[[GrRectangle]]]]", "", "            x=", "            FutureKey=7\n"},
        {"a line without an equals sign", "[[[[TxStaticChar]]]]", "",
         "            Row=", "            A note without a key\n"},
        {"an object with dynamics, lines as they stand", "[[[[GrStaticText]]]]", "[[[[GrAnaFill]]]]",
         "            x=", "\tZeta = 1  \n            Alpha=\t2\n            Text_9=x\n            Key=a\rb\n"},
        // (after the lines it keeps already: the model lacks some settings)
        {"a setup member", "[[[SetupClock]]]", "", nullptr, "        Remark without a key\n"},
    };
    const fs::path in = File("in.zpa"), out = File("out.zpa"), again = File("again.zpa");
    for (const auto& c : cases) {
        const size_t section = written.find(c.section, written.find(c.after));
        ASSERT_NE(section, std::string::npos) << c.what;
        const size_t at =
            c.before ? written.find(std::string("\n") + c.before, section) + 1 : EndOfKeyLines(written, section);
        ASSERT_NE(at, 0u) << c.what;
        std::string text = written;
        text.insert(at, c.lines);
        std::string expected = written;
        expected.insert(c.before ? EndOfKeyLines(written, at) : at, c.lines);
        WriteText(in, text);
        ASSERT_EQ(PROJECT_SAVED, Load(in)->SaveToFile(out.string().c_str())) << c.what;
        SetCurrentProject(nullptr);
        EXPECT_EQ(expected, ReadText(out)) << c.what;
        ASSERT_EQ(PROJECT_SAVED, Load(out)->SaveToFile(again.string().c_str())) << c.what;
        SetCurrentProject(nullptr);
        EXPECT_EQ(expected, ReadText(again)) << c.what;
    }
}

// A key that a field takes on one model only (a diagram's second curve) is
// kept on a model of one curve. On a model of two curves the field writes
// the key, and the kept line is not written as well (its stale value would
// win the next time the file is read): whether the project changes its
// model, or the file is opened for that model, where the field reads it.
TEST_F(ProjectFileTest, AKeptLineGivesWayToTheFieldThatTakesItsKey)
{
    user_.TolerateMessages();
    std::string text = WrittenAllKindsOn("VOXK700_110");
    // The diagram's own key lines in a file, and how many of them set the
    // key of the second curve's count.
    const auto curveCounts = [](const std::string& file) {
        const size_t header = file.find("[[[[GrDiagram]]]]");
        std::vector<std::string> found;
        EXPECT_NE(header, std::string::npos);
        if (header == std::string::npos)
            return found;
        const std::string lines = file.substr(header, EndOfKeyLines(file, header) - header);
        for (size_t at = lines.find("\n            RegCount_1="); at != std::string::npos;
             at = lines.find("\n            RegCount_1=", at + 1))
            found.push_back(lines.substr(at + 1, lines.find('\n', at + 1) - at - 1));
        return found;
    };
    ASSERT_TRUE(curveCounts(text).empty());
    text.insert(text.find("            x=", text.find("[[[[GrDiagram]]]]")), "            RegCount_1=30\n");
    WriteText(File("one-curve.zpa"), text);
    auto project = Load(File("one-curve.zpa"));
    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(File("kept.zpa").string().c_str()));
    const std::string kept = ReadText(File("kept.zpa"));
    EXPECT_EQ(curveCounts(kept), std::vector<std::string>{"            RegCount_1=30"});

    // The model changes to one of two curves.
    SetCurrentProject(project.get());
    ASSERT_TRUE(project->SetTerminalAndDrivers(TerminalRegistry::FindIdByName("VOXK900_100"),
                                               TestProjectEnvironment::Selection("TS-2"),
                                               TestProjectEnvironment::Selection("TS-3")));
    project->AdaptToTerminal(1);
    ASSERT_EQ(PROJECT_SAVED, project->SaveToFile(File("changed.zpa").string().c_str()));
    SetCurrentProject(nullptr);
    project.reset();
    EXPECT_EQ(curveCounts(ReadText(File("changed.zpa"))).size(), 1u);

    // The file of one curve opened for a model of two.
    std::string twoCurves = kept;
    twoCurves.replace(twoCurves.find("\nTerminal=VOXK700_110\n"), 22, "\nTerminal=VOXK900_100\n");
    WriteText(File("two-curves.zpa"), twoCurves);
    ASSERT_EQ(PROJECT_SAVED, Load(File("two-curves.zpa"))->SaveToFile(File("read.zpa").string().c_str()));
    SetCurrentProject(nullptr);
    EXPECT_EQ(curveCounts(ReadText(File("read.zpa"))), std::vector<std::string>{"            RegCount_1=30"});
}

} // namespace
