// Project files on the real models: the load adapts the project to its
// model, and what the model has comes back byte for byte.

#include "platform/base/File.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/ShellServices.h"
#include "screenobjects/DTxStatic.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string modelFileFixture()
{
    const std::vector<unsigned char> data =
        CFile::ReadAll((std::string(PNF_FIXTURE_DIR) + "/project/blocks.zpa").c_str());
    return std::string(data.begin(), data.end());
}

// The fixture's text with another model's name.
std::string modelFileOn(const std::string& model)
{
    std::string text = modelFileFixture();
    const size_t at = text.find("Terminal=VOXK700_100");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        text.replace(at, 20, "Terminal=" + model);
    return text;
}

// A project as the document loads it, from the text.
std::unique_ptr<DProject> modelFileLoad(const std::string& text)
{
    const std::string in =
        (std::filesystem::temp_directory_path() / ("pnf-model-in-" + std::to_string(getpid()) + ".zpa")).string();
    CFile::WriteAll(in.c_str(), text.data(), text.size());
    auto project = std::make_unique<DProject>();
    project->CreateContents(0);
    const int loaded = project->LoadFromFile(in.c_str());
    std::filesystem::remove(in);
    EXPECT_EQ(loaded, 1);
    return loaded == 1 ? std::move(project) : nullptr;
}

std::string modelFileSave(DProject& project)
{
    const std::string out =
        (std::filesystem::temp_directory_path() / ("pnf-model-out-" + std::to_string(getpid()) + ".zpa")).string();
    EXPECT_EQ(project.SaveToFile(out.c_str()), PROJECT_SAVED);
    const std::vector<unsigned char> saved = CFile::ReadAll(out.c_str());
    std::filesystem::remove(out);
    return std::string(saved.begin(), saved.end());
}

// The text of a text block's fixed characters, in block order.
std::string modelFileStaticText(DBlock* block)
{
    std::string text;
    POSITION p;
    for (DBase* o = block ? block->GetFirst(p) : nullptr; o; o = block->GetNext(p)) {
        if (auto* s = dynamic_cast<DTxStaticString*>(o))
            text += s->m_Text.GetText().c_str();
        else if (auto* c = dynamic_cast<DTxStaticChar*>(o))
            text += c->GetChar();
    }
    return text;
}

int modelFileCountKind(DBlock* block, int kind)
{
    int count = 0;
    POSITION p;
    for (DBase* o = block ? block->GetFirst(p) : nullptr; o; o = block->GetNext(p))
        count += o->GetTypeId() == kind ? 1 : 0;
    return count;
}

// The shell's progress dialogs, by title.
struct ModelFileShell : ShellServices {
    std::vector<std::string> titles;
    std::unique_ptr<ProgressReporter> OpenProgress(const char* title, uint64_t, bool) override
    {
        titles.push_back(title);
        return nullptr;
    }
};

} // namespace

TEST(ModelProjectFileTest, TheLoadTakesAwayWhatTheModelLacksAndOnlyShowsItChecks)
{
    TestProjectEnvironment env;
    TerminalRegistry::RegisterModelClass("VOXK700_100",
                                         []() -> std::unique_ptr<Terminal> { return std::make_unique<VOXK700_100>(); });
    // The K700 1.00 has no library texts in text blocks; its graphic blocks
    // take the key options (3 and 4) but not the cursor options (1 and 2);
    // its system blocks are 990 (graphic), 991 and 997.
    std::string text = modelFileOn("VOXK700_100");
    const std::string lines = "            Text=\"first\\rsecond\\r\\rfourth\"\n";
    ASSERT_NE(text.find(lines), std::string::npos);
    text.insert(text.find(lines) + lines.size(), "\n"
                                                 "            [[[[TxLibText]]]]\n"
                                                 "            Row=5\n"
                                                 "            Col=0\n"
                                                 "            IO=D300\n"
                                                 "            No=3\n"
                                                 "            Positions=12\n");
    const size_t status = text.find("StatusWord=12");
    ASSERT_NE(status, std::string::npos);
    text.replace(status, 13, "StatusWord=15");

    ScriptedUser user; // no question and no message
    ModelFileShell shell;
    ShellServices* previous = SetShellServices(&shell);
    std::unique_ptr<DProject> project = modelFileLoad(text);
    SetShellServices(previous);
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(user.Shown().empty());
    EXPECT_NE(std::find(shell.titles.begin(), shell.titles.end(), "Checking project..."), shell.titles.end());

    DBlockContainer* blocks = project->GetBlockContainer();
    DBlock* main = blocks->FindBlock(0);
    DBlock* unwrapped = blocks->FindBlock(5);
    DBlock* graphic = blocks->FindBlock(7);
    ASSERT_TRUE(main && unwrapped && graphic);
    EXPECT_EQ(modelFileCountKind(unwrapped, kKindTxLibText), 0);
    EXPECT_EQ(modelFileStaticText(unwrapped), "first\rsecond\r\rfourth");
    EXPECT_EQ(graphic->m_StatusWord.GetValue(), 12);
    // The model has no block width: the rows of the wrapped block become
    // lines, and its static character stays.
    auto* wrapped = dynamic_cast<DTextBlock*>(main);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->GetBlockWidth(), 0u);
    const std::string fixed = modelFileStaticText(main);
    EXPECT_NE(fixed.find("forty-eight"), std::string::npos) << fixed;
    EXPECT_NE(fixed.find('*'), std::string::npos) << fixed;
    EXPECT_EQ(modelFileCountKind(main, kKindTxAnaNumeric), 1);
    EXPECT_EQ(main->m_StatusWord.GetValue(), 3);
    // The model's own system blocks in place of the file's others.
    for (unsigned no : {998u, 999u})
        EXPECT_EQ(blocks->FindBlock(no), nullptr) << no;
    ASSERT_NE(blocks->FindBlock(990), nullptr);
    EXPECT_TRUE(blocks->FindBlock(990)->IsGraphicBlock());
    EXPECT_NE(blocks->FindBlock(997), nullptr);

    // What the load left is the model's own: it comes back byte for byte.
    const std::string saved = modelFileSave(*project);
    std::unique_ptr<DProject> again = modelFileLoad(saved);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(modelFileSave(*again), saved);
}

// Every model: a project this program saved for the model loads and saves
// to the same bytes (the adaptation of the load takes nothing the model
// has). One case per model, so that the shards share them out.
class ModelProjectFileEveryModel : public ::testing::TestWithParam<int> {};

TEST_P(ModelProjectFileEveryModel, LoadsItsOwnSavedProjectToTheSameBytes)
{
    EnableAllModels();
    const std::string name = TerminalRegistry::GetClassNameById(GetParam());
    TestProjectEnvironment env;
    ScriptedUser user;
    user.TolerateMessages();
    // The test projects stand their own model in for these two.
    if (name == "VOXK700_100")
        TerminalRegistry::RegisterModelClass(
            "VOXK700_100", []() -> std::unique_ptr<Terminal> { return std::make_unique<VOXK700_100>(); });
    if (name == "VOXK50_100")
        TerminalRegistry::RegisterModelClass(
            "VOXK50_100", []() -> std::unique_ptr<Terminal> { return std::make_unique<VOXK50_100>(); });
    std::unique_ptr<DProject> first = modelFileLoad(modelFileOn(name));
    ASSERT_NE(first, nullptr) << name;
    ASSERT_EQ(ModelClassOf(*first->GetTerminal()), name);
    const std::string saved = modelFileSave(*first);
    std::unique_ptr<DProject> second = modelFileLoad(saved);
    ASSERT_NE(second, nullptr) << name;
    EXPECT_EQ(modelFileSave(*second), saved) << name;
}

INSTANTIATE_TEST_SUITE_P(ModelProjectFileTest, ModelProjectFileEveryModel, ::testing::ValuesIn(kCreatedIds),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Model" + std::to_string(info.param);
                         });
