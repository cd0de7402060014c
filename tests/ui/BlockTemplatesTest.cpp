// Block and group templates: the name proposed, what a template file
// holds, how it is read back into a project, and the failures of both.
#include "docmodel/EditionTexts.h"
#include "drivers/DriverSelection.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/FileDialog.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/DSymbolContainer.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrShapes.h"
#include "screenobjects/DGrSymbols.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/GraphicTerminal.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/dialogs/CDlgBlockTemplates.h"
#include "ui/dialogs/CDlgGrGroupTemplates.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Ends with a null pointer. ARROW belongs to the terminal, so a block can show it although the
// project's symbol container has no such symbol.
const char* const kBlockTemplatesBuiltIn[] = {"ARROW", nullptr};

GraphicTerminal::Options BlockTemplatesTerminal()
{
    GraphicTerminal::Options options;
    // The options carry only a pointer to the name list, which is why that list is a constant of
    // the whole file and not a local here.
    options.symbolEncoder = "TOSymbol";
    options.builtInSymbols = kBlockTemplatesBuiltIn;
    return options;
}

// A project with the symbols PUMP and SPARE and the graphic block 3
// "Pump/Valve 1" showing PUMP and the built-in ARROW.
class BlockTemplatesTest : public ::testing::Test {
protected:
    BlockTemplatesTest() : project_(BlockTemplatesTerminal()), folder_("templates")
    {
        // The folders last used are static and would otherwise carry over from the test before.
        CDlgBlockTemplates::ResetFolders();
        DProject* p = project_.Get();
        if (!p->GetSymbolContainer())
            p->CreateContents(0);
        for (const char* name : {"PUMP", "SPARE"}) {
            DSymbol symbol;
            symbol.m_Name.SetText(name);
            // The bitmap starts blank; a later test colours one pixel to tell the project's PUMP
            // from the one in the file.
            symbol.CreateBlankBitmap(4, 2);
            p->GetSymbolContainer()->AddSymbol(&symbol);
        }
        block_ = p->GetBlockContainer()->GetOrCreateBlock(3, 1);
        block_->m_Name.FromString("Pump/Valve 1");
        // The objects refer to their symbols by name. ARROW is deliberately absent from the
        // container filled above.
        for (const char* name : {"PUMP", "ARROW"}) {
            auto* symbol = new DGrStaticSymbol(10, 10);
            symbol->m_Symbol.SetText(name);
            block_->AddTail(symbol);
        }
    }

    // Runs the dialog, answering its file dialog with the path (none:
    // Cancel); the file name it proposed.
    CString Run(CDlgBlockTemplates& dialog, const std::string& path, UINT kind)
    {
        CString proposed;
        ScriptedDialogs dialogs;
        // The handler runs inside DoModal, so the locals it refers to are still alive. It reads
        // the proposed name first, since setting the path overwrites that text.
        dialogs.Expect(kind, path.empty() ? IDCANCEL : IDOK, [&](CDialog& d) {
            auto& file = static_cast<CFileDialog&>(d);
            proposed = file.GetFileNameText();
            file.SetFileNameText(path.c_str());
        });
        dialog.DoModal();
        return proposed;
    }
    // The block saved into the file.
    bool Save(const std::string& path, CString* proposed = nullptr)
    {
        // The dialog takes the address of a pointer; with a local copy, block_ itself stays out of
        // its reach.
        DBlock* block = block_;
        CDlgBlockTemplates dialog(&block);
        // The mode is not passed in but follows from the block: this one has contents and is
        // saved, while the blank holder in Load makes the dialog open a file.
        EXPECT_TRUE(dialog.IsSaveMode());
        const CString name = Run(dialog, path, AFX_IDD_FILESAVE);
        if (proposed)
            *proposed = name;
        return dialog.IsSaved();
    }
    // The block read from the file (null when none was).
    std::unique_ptr<DBlock> Load(const std::string& path)
    {
        // The blank block only selects the load mode. It is declared before the dialog because the
        // dialog is given a pointer to it.
        DBlock holder;
        DBlock* pointer = &holder;
        CDlgBlockTemplates dialog(&pointer);
        EXPECT_FALSE(dialog.IsSaveMode());
        Run(dialog, path, AFX_IDD_FILEOPEN);
        // The loaded block must be taken out before the dialog goes at the end of this function;
        // from then on the caller owns it.
        return dialog.IsLoaded() ? dialog.TakeLoadedBlock() : nullptr;
    }

    GraphicProject project_;
    ScratchFolder folder_;
    ScriptedUser user_;
    DBlock* block_ = nullptr;
};

TEST_F(BlockTemplatesTest, TheProposedNameKeepsOnlyFileNameCharacters)
{
    // The slash, the colon and blanks are dropped and the underscore and digits stay, so "a:b c_9"
    // becomes "abc_9". An empty name gives an empty proposal and no substitute.
    struct {
        const char* oem;
        const char* name;
    } const cases[] = {
        {"Pump/Valve 1", "PumpValve1"},
        {"a:b c_9", "abc_9"},
        // The capitals A and O with diaeresis and A with ring stay, their
        // small forms go (OEM 850 in, window code page out).
        {"\x8E\x8F\x99\x84\x86\x94", "\xC4\xC5\xD6"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDlgBlockTemplates::ProposedFileName(c.oem), CString(c.name)) << c.oem;
}

TEST_F(BlockTemplatesTest, AFileHoldsTheBlockUnderItsNumberAndTheUserSymbolsItShows)
{
    const std::string path = folder_.Path("PUMP.zpt");
    CString proposed;
    ASSERT_TRUE(Save(path, &proposed));
    EXPECT_EQ(proposed, CString("PumpValve1"));
    // Path("") ends with a separator and the remembered folder has none, so the last character is
    // cut off before comparing.
    EXPECT_EQ(CDlgBlockTemplates::BlockFolder(),
              CString(folder_.Path("").c_str()).Left(int(folder_.Path("").size()) - 1));
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "; VOX Programmer import/export file, format 2");
    // The literal above pins the wording; this line ties the same wording to the edition's text
    // 12.
    EXPECT_EQ(CString(first.c_str()), GetEditionText(12));

    // One block section, of the graphic block.
    int blocks = 0;
    // A graphic block header counts 1 and any other block header 100, so a total of 1 proves one
    // graphic block and nothing else; with a text block beside it the sum would be 101. Lines with
    // four opening brackets are skipped.
    for (std::string line; std::getline(in, line);)
        if (line.find("Block]]]") != std::string::npos && line.find("[[[[") == std::string::npos)
            blocks += line.find("[[[GraphicBlock]]]") != std::string::npos ? 1 : 100;
    EXPECT_EQ(blocks, 1);

    DProject read;
    read.CreateContents(0);
    // Removes the blocks the new project may have started with, so that those found later come
    // from the file.
    read.GetBlockContainer()->DeleteAll();
    {
        // The load runs with the new project as the current one. The scope closes before the
        // checks, which puts the fixture's project back, as the last expectation demands.
        CurrentScope<DProject> scope(SetCurrentProject, &read);
        ASSERT_TRUE(read.LoadFromFile(path.c_str()));
    }
    DBlock* only = read.GetBlockContainer()->FindBlock(3);
    ASSERT_NE(only, nullptr);
    // Both symbol objects are in the block, ARROW's too: leaving a built-in symbol out of the file
    // does not remove the object that shows it.
    EXPECT_EQ(only->GetCount(), 2);
    EXPECT_NE(read.GetSymbolContainer()->FindSymbol("PUMP"), nullptr);
    EXPECT_EQ(read.GetSymbolContainer()->FindSymbol("SPARE"), nullptr) << "not shown by the block";
    EXPECT_EQ(read.GetSymbolContainer()->FindSymbol("ARROW"), nullptr) << "built into the model";
    EXPECT_EQ(GetProject(), project_.Get());
}

TEST_F(BlockTemplatesTest, ALoadedTemplateIsACopyAndKeepsTheProjectsOwnSymbol)
{
    const std::string path = folder_.Path("PUMP.zpt");
    ASSERT_TRUE(Save(path));
    // The project's PUMP changes, and its SPARE goes, before the load.
    DSymbolContainer* symbols = project_.Get()->GetSymbolContainer();
    // The file holds PUMP with a blank bitmap, so the 5 at (0, 0) exists in the project alone. A
    // load that replaced the symbol would wipe it out.
    symbols->FindSymbol("PUMP")->SetPixel(0, 0, 5);
    ASSERT_EQ(symbols->FindSymbol("PUMP")->GetPixel(0, 0), 5);
    symbols->DeleteSymbol(symbols->FindSymbol("SPARE"));
    // Taken after SPARE is deleted: the load must neither add a second PUMP nor bring SPARE back.
    const int count = symbols->GetCount();

    std::unique_ptr<DBlock> loaded = Load(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsGraphicBlock());
    EXPECT_EQ(loaded->GetNo(), 3u);
    EXPECT_EQ(loaded->m_Name.GetText(), CString("Pump/Valve 1"));
    EXPECT_EQ(loaded->GetCount(), 2);
    std::vector<CString> shown;
    POSITION p;
    // The static cast relies on the fixture having put only static symbols into the block. The
    // names are raised to upper case so that the check does not hang on the case they come back
    // in.
    for (DBase* object = loaded->GetFirst(p); object; object = loaded->GetNext(p))
        shown.push_back(CString(static_cast<DGrStaticSymbol*>(object)->m_Symbol.GetString()).MakeUpper());
    EXPECT_EQ(shown, (std::vector<CString>{"PUMP", "ARROW"}));
    EXPECT_EQ(symbols->GetCount(), count);
    EXPECT_EQ(symbols->FindSymbol("PUMP")->GetPixel(0, 0), 5) << "the project's symbol stays";
    EXPECT_EQ(GetProject(), project_.Get());
    EXPECT_TRUE(user_.Shown().empty());
}

TEST_F(BlockTemplatesTest, TheAddressesOfAnotherProtocolComeInTheProjectsNotation)
{
    // Saved where the serial protocol, counting in decimal, drives
    // controller 1 ...
    block_->m_IODisplay.SetDriverSlot(1);
    block_->m_IODisplay.SetAddress("D16");
    block_->m_IOPrinter.SetDriverSlot(1);
    block_->m_IOPrinter.SetAddress("M20");
    const std::string path = folder_.Path("PUMP.zpt");
    // The save has to come before the change of driver below, since the addresses must go into the
    // file in the decimal notation.
    ASSERT_TRUE(Save(path));
    // ... read where the network protocol, counting in base 16, does.
    DProject* project = project_.Get();
    project->SetDriverBySelection(DriverSelection("testdrv", "Test Net", "TN-1"), 1);
    int model = 0;
    DriverSelection now;
    project->GetDriverSelection(model, now, 1);
    // Makes sure the change of driver took; otherwise the address checks would fail without
    // showing why.
    ASSERT_EQ(now.GetProtocol(), CString("Test Net"));
    std::unique_ptr<DBlock> loaded = Load(path);
    ASSERT_NE(loaded, nullptr);
    // The notation changes, not the place addressed: decimal 16 is 10 in base 16, and decimal 20
    // is 14.
    EXPECT_EQ(loaded->m_IODisplay.GetAddress(), CString("D10"));
    EXPECT_EQ(loaded->m_IOPrinter.GetAddress(), CString("M14"));
    EXPECT_EQ(GetProject(), project);

    // The same protocol again: the addresses as they were written.
    project->SetDriverBySelection(TestProjectEnvironment::Selection(), 1);
    // The same file is read a second time. The first load converted only its own copy, so with the
    // decimal protocol back the address is D16 once more.
    loaded = Load(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_IODisplay.GetAddress(), CString("D16"));
}

TEST_F(BlockTemplatesTest, AFailedWriteIsReportedAndLeavesTheOldFileAndTheProject)
{
    const std::string path = folder_.Path("PUMP.zpt");
    {
        std::ofstream old(path);
        old << "old";
    }
    {
        // Makes writing to the PUMP file fail as on a full disk. The inner scope ends the fault
        // before the old file is read back.
        FileFaultInjector full(FileStep::write, 1, ENOSPC, "PUMP", true);
        // The answer is queued before the save because the message box comes up while the save
        // runs.
        user_.Answer(IDOK);
        EXPECT_FALSE(Save(path));
        // Proves that the save failed on the injected fault and did not give up earlier for
        // another reason.
        EXPECT_TRUE(full.Fired());
    }
    ASSERT_EQ(user_.Shown().size(), 1u) << "the failure is reported";
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The old text is still whole, so the failed save has neither emptied nor partly overwritten
    // the target.
    EXPECT_EQ(text, "old");
    EXPECT_EQ(GetProject(), project_.Get());
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path("")))
        EXPECT_EQ(entry.path().filename(), "PUMP.zpt") << "no temporary file is left";
}

TEST_F(BlockTemplatesTest, FilesThatAreNoTemplatesAreRefused)
{
    // Not a project file: nothing said.
    const std::string text = folder_.Path("notes.zpt");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(text) << "[Project]\nTerminal=VOXK700_100\n";
    EXPECT_EQ(Load(text), nullptr);
    EXPECT_TRUE(user_.Shown().empty());

    // A project without blocks.
    const std::string empty = folder_.Path("empty.zpt");
    {
        DProject blockless(TestProjectEnvironment::kTerminalId, TestProjectEnvironment::Selection());
        blockless.CreateContents(1);
        // CreateContents may bring blocks of its own; they are deleted so that the file is a valid
        // project with nothing to offer as a template.
        blockless.GetBlockContainer()->DeleteAll();
        ASSERT_EQ(blockless.SaveToFile(empty.c_str()), PROJECT_SAVED);
    }
    // The second project is gone by now. Load and the last check of this test count on the
    // fixture's project being the current one.
    SetCurrentProject(project_.Get());
    user_.Answer(IDOK);
    EXPECT_EQ(Load(empty), nullptr);
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(user_.Shown()[0].text, CString("The template was not valid!"));
    // Compared with the whole mask, because the icon value 0x30 has two bits: the error icon,
    // 0x10, would also give a result other than zero.
    EXPECT_EQ(user_.Shown()[0].type & MB_ICONEXCLAMATION, unsigned(MB_ICONEXCLAMATION));

    // A file that cannot be read.
    const std::string path = folder_.Path("PUMP.zpt");
    // The template is written before the read fault is set up, so the file itself is sound and
    // only reading it fails.
    ASSERT_TRUE(Save(path));
    {
        FileFaultInjector unreadable(FileStep::read, 1, EIO, "PUMP", true);
        user_.Answer(IDOK);
        EXPECT_EQ(Load(path), nullptr);
    }
    // The messages add up over the test: the first came from the project without blocks, so this
    // one has index 1.
    ASSERT_EQ(user_.Shown().size(), 2u);
    EXPECT_EQ(user_.Shown()[1].text, CString("The template is not readable!"));
    EXPECT_EQ(GetProject(), project_.Get());
}

// A template file cut short is refused and said so: the block it offered
// would lack what the file lost.
TEST_F(BlockTemplatesTest, ATemplateFileCutShortIsRefusedAndSaidSo)
{
    const std::string whole = ScratchFolder::Slurp(PNF_FIXTURE_DIR "/project/blocks.zpa");
    const std::string intact = folder_.Path("Main.zpt");
    ScratchFolder::Spit(intact, whole);
    // The counter-check: uncut, the file loads with its five objects and no message, so the
    // refusal further down can only come from the cut.
    std::unique_ptr<DBlock> main = Load(intact);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->m_Name.GetText(), CString("Main"));
    EXPECT_EQ(main->GetCount(), 5);
    ASSERT_TRUE(user_.Shown().empty());

    // The file up to its 329th line: inside the block "Main", before its
    // objects.
    size_t cut = 0;
    // Each round moves to the start of the next line, so after 329 rounds cut is the length of the
    // first 329 lines with their line ends. With "a\nb\n" it would go 2, then 4. The fixture must
    // have that many lines: past the last one find gives npos, and adding 1 would start again at
    // 0.
    for (int line = 0; line < 329; ++line)
        cut = whole.find('\n', cut) + 1;
    const std::string path = folder_.Path("cut.zpt");
    ScratchFolder::Spit(path, whole.substr(0, cut));
    user_.Answer(IDOK);
    EXPECT_EQ(Load(path), nullptr) << "no block is offered from the file";
    ASSERT_EQ(user_.Shown().size(), 1u);
    const std::string said = user_.Shown()[0].text.str();
    // The message must name the file by its full path as well as say what is wrong with it.
    EXPECT_NE(said.find(path + " is damaged or incomplete"), std::string::npos) << said;
    EXPECT_NE(said.find("No template is taken from it."), std::string::npos) << said;
    EXPECT_EQ(user_.Shown()[0].type & MB_ICONEXCLAMATION, unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(GetProject(), project_.Get());
}

TEST_F(BlockTemplatesTest, AGroupWithMembersIsSavedAndAnEmptyOneOpensALibrary)
{
    // As with blocks, the contents choose the mode: a group without members opens a library. The
    // group and the pointer to it serve the loading dialog further down too, so they live to the
    // end of the test.
    DGrGroup empty;
    DGrGroup* none = &empty;
    CDlgGrGroupTemplates opening(&none);
    EXPECT_FALSE(opening.IsSaveMode());

    auto group = std::make_unique<DGrGroup>(20, 20, 10, 10);
    group->AddMember(new DGrRectangle(20, 20, 10, 10));
    group->AddMember(new DGrRectangle(25, 25, 5, 5));
    DGrGroup* selected = group.get();
    const std::string path = folder_.Path("valves.zpl");
    {
        CDlgGrGroupTemplates saving(&selected);
        EXPECT_TRUE(saving.IsSaveMode());
        // Run works here because the group dialog is also a CDlgBlockTemplates. Where a block
        // proposes its name, the text here starts out empty.
        EXPECT_EQ(Run(saving, path, AFX_IDD_FILESAVE), CString()) << "a library proposes no name";
        ASSERT_TRUE(saving.IsSaved());
    }
    EXPECT_EQ(group->CountLeaves(), 2) << "the caller's group stays whole";
    CDlgGrGroupTemplates loading(&none);
    Run(loading, path, AFX_IDD_FILEOPEN);
    ASSERT_TRUE(loading.IsLoaded());
    // The library comes back as a block, and the saved group is its first object with both
    // rectangles still inside.
    std::unique_ptr<DBlock> loaded = loading.TakeLoadedBlock();
    POSITION p;
    auto* first = dynamic_cast<DGrGroup*>(loaded->GetFirst(p));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CountLeaves(), 2);
    // Groups have a remembered folder of their own, apart from the one for blocks; it too has no
    // separator at the end.
    EXPECT_EQ(CDlgBlockTemplates::GroupFolder(), CString(std::filesystem::path(path).parent_path().c_str()));
}

} // namespace
