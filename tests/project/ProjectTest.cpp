// The document root, the global accessors, the project object and its
// terminal and driver slots.

#include "drivers/IONamingDrvInt.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Profile.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TestProject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Gives the assertions a std::string, so that a comparison with a literal is by content and a
// failure prints readable text.
std::string ProjectStr(const CString& s) { return std::string(s); }

// Uses plain TEST rather than the fixture, so no project environment is built and nothing is
// current. The pointer accessors then answer null, while the display width and height fall back to
// 1 instead of 0. Callers can rely on these fallbacks but must check the pointers.
TEST(Accessors, WithoutAProjectEverythingIsMissing)
{
    EXPECT_EQ(nullptr, GetProject());
    EXPECT_EQ(nullptr, GetTerminal());
    EXPECT_EQ(nullptr, GetDriver(1));
    EXPECT_EQ(nullptr, GetIONaming(1));
    EXPECT_EQ(nullptr, GetDriverConfig(1));
    EXPECT_EQ(nullptr, GetTextLibrary());
    EXPECT_EQ(1, GetDisplayWidth());
    EXPECT_EQ(1, GetDisplayHeight());
    EXPECT_EQ(0, GetDisplayGrayFlag());
}

// Both members are built anew for each test, env_ before user_, and destroyed in the reverse order
// after the test body. Projects held in local variables of a test are therefore gone before the
// environment is.
class ProjectTest : public ::testing::Test {
protected:
    TestProjectEnvironment env_;
    ScriptedUser user_;
};

TEST_F(ProjectTest, AccessorsReachTheCurrentProject)
{
    auto project = env_.NewProject();
    EXPECT_EQ(project.get(), GetProject());
    EXPECT_EQ(project->GetTerminal(), GetTerminal());
    // Two null pointers would compare equal on the next line, so this check is what proves that
    // slot 1 is filled.
    ASSERT_NE(nullptr, GetDriver(1));
    EXPECT_EQ(project->GetDriver(1), GetDriver(1));
    EXPECT_EQ(nullptr, GetDriver(2));
    EXPECT_EQ(nullptr, GetDriver(3));
    EXPECT_EQ(nullptr, GetIONaming(4));
    EXPECT_EQ(nullptr, GetDriverConfig(0));
    // Slot 8 has an I/O naming although this project was made with a single driver, whereas slot 4
    // has none. A naming therefore does not imply a driver in the same slot.
    ASSERT_NE(nullptr, GetIONaming(8));
    EXPECT_EQ(8, GetIONaming(8)->GetSlot());
    EXPECT_EQ(240, GetDisplayWidth());
    EXPECT_EQ(64, GetScreenHeight());

    // While receiving, slot 2 falls back to the driver of slot 1.
    project->SetReceiving(1);
    EXPECT_EQ(project->GetDriver(1), GetDriver(2));
    project->SetReceiving(0);
    // The fallback lasts only as long as the receiving flag is set; slot 2 itself was never
    // filled.
    EXPECT_EQ(nullptr, GetDriver(2));

    // SetCurrentProject returns the pointer it replaces, so a caller can put it back later. Only
    // the global pointer changes: the project stays alive in its smart pointer, and the accessors
    // find its terminal again once it is restored.
    DProject* previous = SetCurrentProject(nullptr);
    EXPECT_EQ(project.get(), previous);
    EXPECT_EQ(nullptr, GetTerminal());
    EXPECT_EQ(nullptr, SetCurrentProject(previous));
    EXPECT_EQ(project.get(), GetProject());
    EXPECT_EQ(project->GetTerminal(), GetTerminal());

    // A deleted project is no longer current.
    project.reset();
    EXPECT_EQ(nullptr, GetProject());
}

TEST_F(ProjectTest, DefaultsAndTheFieldsThatSetDefaultsKeeps)
{
    auto project = env_.NewProject();
    EXPECT_EQ(1, project->m_SupportsLoadable.GetValue());
    EXPECT_EQ("Standard,8x8", ProjectStr(project->m_Font.GetText()));
    EXPECT_EQ(1, project->m_Pattern.GetValue());
    EXPECT_EQ(7, project->m_TextBlockFontSize.GetValue());
    EXPECT_EQ(2, project->m_GraphBlockZoom.GetValue());
    EXPECT_EQ(0, project->m_DefaultObjectBgColor.GetValue());
    EXPECT_EQ(15, project->m_DefaultObjectFgColor.GetValue());
    EXPECT_EQ(1, project->m_UseAlarmStack.GetValue());
    EXPECT_EQ(ProjectStr(GetProgramIdentity().productVersion), ProjectStr(project->m_ProductVersion.GetString()));

    // Each value set here differs from its default, so a kept field can be told from a reset one.
    // Night and 5 survive SetDefaults, while the zoom goes from 9 back to 2, the uid becomes empty
    // and the controller returns from 2 to 1.
    project->m_ColorScheme.SetText("Night");
    project->m_DefaultTSNPStation.SetValue(5);
    project->m_GraphBlockZoom.SetValue(9);
    project->m_Uid.SetText("someone");
    project->SetCurrentController(2);
    Terminal* terminal = project->GetTerminal();
    project->SetDefaults();
    EXPECT_EQ("Night", ProjectStr(project->m_ColorScheme.GetString()));
    EXPECT_EQ(5, project->m_DefaultTSNPStation.GetValue());
    EXPECT_EQ(2, project->m_GraphBlockZoom.GetValue());
    EXPECT_EQ("", ProjectStr(project->m_Uid.GetString()));
    EXPECT_EQ(1, project->GetCurrentController());
    // The live objects are kept.
    EXPECT_EQ(terminal, project->GetTerminal());
    EXPECT_NE(nullptr, project->GetDriver(1));
}

TEST_F(ProjectTest, DefaultConstructorTakesTheRegistryDefaults)
{
    struct Case {
        const char* terminal; // "General"/"Terminal"
        const char* model;    // the stored default driver's model
        int accepts;          // the model accepts the stored driver
        int expectedId;
        const char* expectedModel;
        const char* storedAfter; // the default's model afterwards
    };
    // Only the refused driver changes what is stored: in the last row TS-2 is replaced by TS-3. In
    // the second and third rows the project also ends up with TS-3, but the stored model stays
    // TS-2 or empty.
    const Case cases[] = {
        {"VOXK700_100", "TS-2", 1, 27, "TS-2", "TS-2"},
        {"NoSuchModel", "TS-2", 1, 9, "TS-3", "TS-2"},  // not offered: the catalogue's first, with its own driver
        {"VOXK700_100", "", 1, 27, "TS-3", ""},         // an incomplete default: the model's
        {"VOXK700_100", "TS-2", 0, 27, "TS-3", "TS-3"}, // refused: the model's, stored as default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terminal + std::string(" ") + c.model);
        // The profile entry, the stored driver and the acceptance flag must all be in place before
        // the project is constructed, because the default constructor takes its terminal and
        // driver from them.
        WriteProfileString("General", "Terminal", c.terminal);
        DriverSelection("testdrv", "Test Serial", c.model).WriteDefault();
        ProjectTestTerminal::acceptsStoredDriver = c.accepts;
        DProject project;
        ASSERT_TRUE(project.IsValidObject());
        EXPECT_EQ(c.expectedId, project.GetTerminal()->GetModelId());
        int id = 0;
        DriverSelection selection;
        EXPECT_EQ(1, project.GetDriverSelection(id, selection, 1));
        EXPECT_EQ(c.expectedModel, ProjectStr(selection.GetModel()));
        // Read back from the store rather than from the project, which shows whether the
        // constructor wrote a new default.
        DriverSelection stored;
        stored.ReadDefault();
        EXPECT_EQ(c.storedAfter, ProjectStr(stored.GetModel()));
    }
}

TEST_F(ProjectTest, WithoutAnyDriverTheProjectIsInvalid)
{
    // The driver has to go before the project is requested. With none left to fall back on,
    // creation fails with a message, and the failed project becomes neither current nor a member
    // of the document root.
    env_.RemoveDriver();
    user_.TolerateMessages();
    DMain main;
    EXPECT_EQ(0, main.NewProjectFor(TestProjectEnvironment::kTerminalId, TestProjectEnvironment::Selection()));
    EXPECT_EQ(nullptr, GetProject());
    EXPECT_EQ(0, main.GetCount());
    // Calling back() on an empty list would be undefined, so the test stops here if no message was
    // shown.
    ASSERT_FALSE(user_.Shown().empty());
    EXPECT_NE(std::string::npos,
              ProjectStr(user_.Shown().back().text).find("no other driver supporting this terminal"));
}

TEST_F(ProjectTest, MainAdoptsValidProjectsOnly)
{
    DMain main;
    EXPECT_EQ(1, main.AcceptsType(15));
    EXPECT_EQ(0, main.AcceptsType(21));
    EXPECT_EQ(0, main.AcceptsType(1));
    ASSERT_EQ(1, main.NewProjectFor(TestProjectEnvironment::kTerminalId, TestProjectEnvironment::Selection()));
    ASSERT_NE(nullptr, GetProject());
    POSITION pos = nullptr;
    // The newest entry in the root's list and the current project are the same object, so one call
    // both stores the project and makes it current.
    EXPECT_EQ(GetProject(), main.GetLast(pos));
    EXPECT_EQ(1, main.GetCount());
}

TEST_F(ProjectTest, GraphicTerminalsGiveTheModelsObjectColours)
{
    for (int graphic : {0, 1}) {
        // Set before the project is made, since the colours depend on the terminal model. With 0
        // the project keeps the general defaults 0 and 15; with 1 it has the model's 9 and 4 once
        // CreateContents has run.
        ProjectTestTerminal::graphicDisplay = graphic;
        auto project = env_.NewProject();
        EXPECT_TRUE(project->CreateContents(0));
        EXPECT_EQ(graphic ? 9 : 0, project->m_DefaultObjectBgColor.GetValue());
        EXPECT_EQ(graphic ? 4 : 15, project->m_DefaultObjectFgColor.GetValue());
    }
}

TEST_F(ProjectTest, ProjectsThatDifferOnlyInTheirOwnFieldsCompareEqual)
{
    auto a = env_.NewProject();
    auto b = env_.NewProject();
    // The zoom is now 5 against the default 2 in the other project, and the terminal text differs
    // too. IsEqual ignores both, so it cannot be used to detect changes to these fields.
    b->m_GraphBlockZoom.SetValue(5);
    b->m_Terminal.SetText("Other");
    EXPECT_TRUE(a->IsEqual(b.get()));
}

TEST_F(ProjectTest, TheProjectOwnsItsMessageLibrary)
{
    auto a = env_.NewProject();
    auto b = env_.NewProject();
    // The library does not exist until CreateContents has run, so code working on a bare project
    // must expect null.
    EXPECT_EQ(nullptr, a->GetTextLibrary());
    ASSERT_TRUE(a->CreateContents(0));
    ASSERT_TRUE(b->CreateContents(0));
    ASSERT_NE(nullptr, a->GetTextLibrary());
    // The second project was created last and is the current one, so the global accessor answers
    // with its library and not with that of the first.
    EXPECT_EQ(b->GetTextLibrary(), GetTextLibrary());
    ASSERT_NE(nullptr, a->GetLangChange());
    // Creating the contents leaves the TEXTS change flag raised. This call also clears it, so a
    // second query would not see the same change again.
    EXPECT_TRUE(a->GetLangChange()->TestAndClear(CLangChange::TEXTS));

    auto* table = new DTextLibraryTable;
    table->m_No.SetValue(4);
    // The table is handed over to the library and is not deleted by the test. One extra table in
    // one project is enough to make the two unequal.
    a->GetTextLibrary()->AddTail(table);
    EXPECT_FALSE(a->IsEqual(b.get()));
    b->Assign(*a);
    ASSERT_EQ(1, b->GetTextLibrary()->GetCount());
    // Assign copies the table itself and not just its pointer, so each library has its own object
    // while the contents compare equal.
    EXPECT_NE(table, b->GetTextLibrary()->GetTableAt(0));
    EXPECT_TRUE(a->IsEqual(b.get()));
}

TEST_F(ProjectTest, AssignGivesTheCopyItsOwnTerminalAndDrivers)
{
    // The argument true gives a project with two drivers, TS-1 in slot 1 and TS-2 in slot 2. The
    // copy starts with TS-3, so finding TS-1 in it afterwards proves that Assign replaced its
    // driver.
    auto source = env_.NewProject(true);
    source->m_Uid.SetText("operator");
    source->m_IONaming2.SetText("names.csv");
    auto copy =
        std::make_unique<DProject>(TestProjectEnvironment::kTerminalId, TestProjectEnvironment::Selection("TS-3"));
    copy->Assign(*source);
    EXPECT_EQ("operator", ProjectStr(copy->m_Uid.GetString()));
    EXPECT_EQ("names.csv", ProjectStr(copy->m_IONaming2.GetString()));
    ASSERT_NE(nullptr, copy->GetDriver(1));
    ASSERT_NE(nullptr, copy->GetDriver(2));
    EXPECT_NE(source->GetDriver(1), copy->GetDriver(1));
    EXPECT_NE(source->GetTerminal(), copy->GetTerminal());
    int id = 0;
    DriverSelection s1, s2;
    copy->GetDriverSelection(id, s1, 1);
    copy->GetDriverSelection(id, s2, 2);
    EXPECT_EQ("TS-1", ProjectStr(s1.GetModel()));
    EXPECT_EQ("TS-2", ProjectStr(s2.GetModel()));
    // With the source destroyed, the copy must still answer from its own drivers. It is made
    // current explicitly so that the global GetDriver looks at it.
    source.reset();
    SetCurrentProject(copy.get());
    EXPECT_NE(nullptr, GetDriver(2));
    CString protocol, model;
    copy->GetDriver(2)->GetSelectedPLCModel(protocol, model);
    EXPECT_EQ("TS-2", ProjectStr(model));
}

TEST_F(ProjectTest, SecondSlotExistsOnlyOnModelsThatTakeTwoDrivers)
{
    ProjectTestTerminal::secondController = 0;
    auto project = env_.NewProject();
    // release() gives up the test's ownership for slots 2 and 8 even though the model refuses the
    // driver and the slot stays empty. Slot 5 below is different, so the driver is passed with
    // get() and the unique_ptr still deletes it.
    EXPECT_EQ(nullptr, project->SetDriver(OpenTestDriver().release(), 1, 2));
    EXPECT_EQ(nullptr, project->GetDriver(2));
    EXPECT_EQ(nullptr, project->SetDriver(OpenTestDriver().release(), 1, 8));
    EXPECT_EQ(nullptr, project->GetDriver(8));
    // Another slot: nothing happens, the caller keeps the driver.
    std::unique_ptr<PLCDriver> spare = OpenTestDriver();
    EXPECT_EQ(nullptr, project->SetDriver(spare.get(), 1, 5));

    // Slot 1 hands the previous driver back unless told to delete it.
    PLCDriver* first = project->GetDriver(1);
    PLCDriver* replacement = OpenTestDriver().release();
    // The second argument 0 asks for the old driver back instead of having it deleted, so the
    // caller now owns it and has to delete it. The I/O naming of the slot follows to the new
    // driver.
    EXPECT_EQ(first, project->SetDriver(replacement, 0, 1));
    delete first;
    EXPECT_EQ(replacement, project->GetDriver(1));
    EXPECT_EQ(replacement, project->GetIONaming(1)->GetDriver());
}

TEST_F(ProjectTest, SameSelectionsKeepTheDriverObjects)
{
    auto project = env_.NewProject(true);
    PLCDriver* d1 = project->GetDriver(1);
    PLCDriver* d2 = project->GetDriver(2);
    Terminal* before = project->GetTerminal();
    ASSERT_EQ(1, project->SetTerminalAndDrivers(TestProjectEnvironment::kTerminalId,
                                                TestProjectEnvironment::Selection("TS-1"),
                                                TestProjectEnvironment::Selection("TS-2")));
    EXPECT_EQ(d1, project->GetDriver(1));
    EXPECT_EQ(d2, project->GetDriver(2));
    // The terminal is rebuilt even when nothing in the selections changed, unlike the drivers.
    // Code that holds a terminal pointer must fetch it again after this call.
    EXPECT_NE(before, project->GetTerminal());
    EXPECT_EQ(project->GetTerminal(), GetTerminal());

    // A changed selection opens a new driver; an unknown model id changes
    // nothing.
    ASSERT_EQ(1, project->SetTerminalAndDrivers(TestProjectEnvironment::kTerminalId,
                                                TestProjectEnvironment::Selection("TS-3"), DriverSelection()));
    EXPECT_NE(nullptr, project->GetDriver(1));
    // An empty selection for slot 2 clears the driver that was there.
    EXPECT_EQ(nullptr, project->GetDriver(2));
    CString protocol, model;
    project->GetDriver(1)->GetSelectedPLCModel(protocol, model);
    EXPECT_EQ("TS-3", ProjectStr(model));
    Terminal* current = project->GetTerminal();
    EXPECT_EQ(0, project->SetTerminalAndDrivers(999, TestProjectEnvironment::Selection(), DriverSelection()));
    EXPECT_EQ(current, project->GetTerminal());
}

TEST_F(ProjectTest, AnUnopenableSelectionGetsTheFirstDriverWithAMessage)
{
    auto project = env_.NewProject();
    // The answer has to be queued before the call, because the message comes up while the driver
    // is being selected.
    user_.Answer(IDOK);
    EXPECT_EQ(1, project->SetDriverBySelection(DriverSelection("nodriver", "P", "M"), 1));
    ASSERT_EQ(1u, user_.Shown().size());
    // The text shows the selection as driver, protocol and model, the last two each with a dash in
    // front: nodriver, P and M become "nodriver -P -M".
    EXPECT_EQ("The driver nodriver -P -M could not be instantiated. Selecting another one.",
              ProjectStr(user_.Shown()[0].text));
    EXPECT_NE(nullptr, project->GetDriver(1));

    // Slot 2 with an empty selection stays empty, silently.
    EXPECT_EQ(0, project->SetDriverBySelection(DriverSelection(), 2));
    EXPECT_EQ(1u, user_.Shown().size());
}

TEST_F(ProjectTest, DriverDescription)
{
    auto project = env_.NewProject();
    CString terminal, description;
    EXPECT_EQ(1, project->GetDriverDescription(terminal, description, 1));
    EXPECT_FALSE(terminal.IsEmpty());
    // Protocol and model names and the version: the minor number with two
    // digits, the build only when it is not 0.
    EXPECT_EQ("Test Serial Protocol/TS One 2.05.7", ProjectStr(description));
    // A result of 0 is no failure here: the driver is in slot 2, as the description below shows.
    // The call that had to substitute another driver in slot 1 returned 1.
    ASSERT_EQ(0, project->SetDriverBySelection(DriverSelection("testdrv", "Test Net", "TN-1"), 2));
    EXPECT_EQ(1, project->GetDriverDescription(terminal, description, 2));
    // The minor number 0 still takes two digits, giving 1.00, and the build 2 follows because it
    // is not 0.
    EXPECT_EQ("Test Network/TN One 1.00.2", ProjectStr(description));
    project->SetDriver(nullptr, 1, 2);
    EXPECT_EQ(0, project->GetDriverDescription(terminal, description, 2));
    // The text from the previous call is cleared when the slot is empty, so a caller never sees
    // the description of a removed driver.
    EXPECT_EQ("", ProjectStr(description));
}

TEST_F(ProjectTest, TheProjectOwnsItsBlockList)
{
    auto project = env_.NewProject();
    // Creating the contents makes the block list together with block 0, the text block named Main.
    ASSERT_TRUE(project->CreateContents(0));
    DBlockContainer* blocks = project->GetBlockContainer();
    ASSERT_NE(nullptr, blocks);
    EXPECT_EQ(blocks, GetBlockContainer());
    EXPECT_EQ(project.get(), blocks->GetParent());
    DBlock* main = blocks->FindBlock(0);
    ASSERT_NE(nullptr, main);
    EXPECT_TRUE(main->IsTextBlock()) << "a text display";
    EXPECT_EQ("Main", ProjectStr(main->m_Name.GetString()));

    // Block 4 exists only in the first project, so finding it in the copy below shows that Assign
    // brought it over.
    blocks->GetOrCreateBlock(4, 0);
    auto copy = env_.NewProject();
    ASSERT_TRUE(copy->CreateContents(0));
    copy->Assign(*project);
    ASSERT_NE(nullptr, copy->GetBlockContainer()->FindBlock(4));
    EXPECT_NE(blocks->FindBlock(4), copy->GetBlockContainer()->FindBlock(4));
    EXPECT_TRUE(project->Compare(*copy));
    // Removing the block from the copy leaves the first project's block in place, and that one
    // difference makes Compare fail.
    copy->GetBlockContainer()->RemoveBlock(4);
    EXPECT_FALSE(project->Compare(*copy));
}

} // namespace
