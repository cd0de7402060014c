// The driver choice of controller 1 or 2 over the test driver libraries:
// an unchanged choice changes nothing, a first driver that cannot serve
// with a second one drops controller 2.
#include "ui/setup/ControllerDriverChoice.h"
#include "docmodel/ErrorRecord.h"
#include "drivers/DDriverConfig.h"
#include "drivers/DriverManager.h"
#include "drivers/DriverSelection.h"
#include "platform/base/Registry.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "ui/setup/CDiaSelectPLC.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The project's model with the two serial ports a serial driver needs,
// taking the drivers as they are installed (so the serial protocol's
// interface versions count), of the family that also lists a driver that
// cannot say which terminals it serves.
class ControllerDriverChoiceTerminal : public ProjectTestTerminal {
public:
    using ProjectTestTerminal::ProjectTestTerminal;
    CString GetDriverFamily() const override { return "K-series"; }
    // The kind alone decides: 2 and 3 answer 1, anything else 0, so a driver that asks for another
    // kind of port finds none here.
    int IsPortKindAvailable(int kind) override { return kind == 2 || kind == 3 ? 1 : 0; }
    int SupportsDriverDownload() const override { return 0; }
};

class ControllerDriverChoiceTest : public ::testing::Test {
protected:
    // The terminal class is registered before the project is made, so that the project can be
    // built on it. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        RegisterTestTerminalClass<ControllerDriverChoiceTerminal>();
        project_ = env_.NewProject(true);
        project_->CreateContents(0);
        // The flag only latches: a later call with 0 does not clear it. The handler is installed
        // after CreateContents, so changes made while the project is being filled are not counted.
        SetDocModifiedHandler([this](int flag) { modified_ = modified_ || flag; });
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture, which is destroyed after TearDown, so it
        // has to be taken out here.
        SetDocModifiedHandler(nullptr);
        SetCurrentProject(nullptr);
    }
    // The library without the optional exports, beside the test driver.
    std::filesystem::path InstallDriverWithoutOptionalExports()
    {
        CRegKey key;
        EXPECT_TRUE(key.Create(HKEY_LOCAL_MACHINE, GetDriverKeyPath()));
        CString dir;
        EXPECT_TRUE(key.QueryStringValue("Dir", dir));
        const std::filesystem::path path =
            std::filesystem::path(dir.c_str()) / (std::string("testdrv_nooptional") + kDriverLibraryExtension);
        std::filesystem::copy_file(TestDriverWithoutOptionalExportsPath(), path,
                                   std::filesystem::copy_options::overwrite_existing);
        // This comes after the copy, so that a driver list gathered earlier is not used in place
        // of the directory's new content.
        InvalidateDriverCache();
        return path;
    }
    // Gives what the project wrote into the selection; the id that the call also fills in is
    // dropped. If nothing is written, the result is a default-constructed selection.
    DriverSelection Selection(int slot)
    {
        int id = 0;
        DriverSelection s;
        project_->GetDriverSelection(id, s, slot);
        return s;
    }

    // Members are destroyed in reverse order, so the project goes before the environment and the
    // scripted user it was run with.
    ScriptedUser user_;
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    bool modified_ = false;
};

TEST_F(ControllerDriverChoiceTest, OkWithoutAChangeReturnsTrueAndChangesNothing)
{
    const DriverSelection first = Selection(1), second = Selection(2);
    // The raw pointers are kept only to compare identity afterwards. The ASSERT on the second one
    // keeps the later comparison from passing as null against null.
    PLCDriver* const drivers[2] = {project_->GetDriver(1), project_->GetDriver(2)};
    ASSERT_NE(drivers[1], nullptr);
    DDriverConfig config;
    // A copy is taken, because a pointer to the project's own configuration would show any change
    // on both sides of the comparison.
    config.CopyFrom(project_->GetDriverConfig(1));
    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSelectPLC::IDD, IDOK);
    EXPECT_TRUE(SelectControllerDriver(1));
    EXPECT_EQ(Selection(1), first);
    EXPECT_EQ(Selection(2), second);
    EXPECT_EQ(project_->GetDriver(1), drivers[0]) << "not installed again";
    EXPECT_EQ(project_->GetDriver(2), drivers[1]);
    EXPECT_TRUE(config.IsEqual(project_->GetDriverConfig(1)));
    EXPECT_TRUE(user_.Shown().empty());
    // Cancel gives false, which the caller can tell from an OK that changed nothing.
    dialogs.Expect(CDiaSelectPLC::IDD, IDCANCEL);
    EXPECT_FALSE(SelectControllerDriver(2));
}

TEST_F(ControllerDriverChoiceTest, AFirstDriverThatCannotServeWithASecondDropsControllerTwo)
{
    InstallDriverWithoutOptionalExports();
    const DriverSelection second = Selection(2);
    bool dropped = false;
    // The protocols of both libraries are listed; each is tried in turn.
    for (int protocol = 0; protocol < 4; ++protocol) {
        SCOPED_TRACE(protocol);
        // An earlier pass may have dropped controller 2, so each pass starts again with both
        // drivers in place.
        project_->SetTerminalAndDrivers(TestProjectEnvironment::kTerminalId, TestProjectEnvironment::Selection(),
                                        second);
        ASSERT_NE(project_->GetDriver(2), nullptr);
        ScriptedDialogs dialogs;
        dialogs.Expect(CDiaSelectPLC::IDD, IDOK, [protocol](CDialog& d) {
            ClickListItem(&d, CDiaSelectPLC::IDC_PROTOCOL, protocol);
            ClickListItem(&d, CDiaSelectPLC::IDC_MODEL, 0);
        });
        EXPECT_TRUE(SelectControllerDriver(1));
        // The checks below work in both directions: with testdrv_nooptional chosen, driver 2 must
        // be null and its selection empty; with any other driver, both must still be there.
        const bool alone = std::string(Selection(1).GetDriver()) == "testdrv_nooptional";
        EXPECT_EQ(project_->GetDriver(2) == nullptr, alone) << Selection(1).GetDriver().c_str();
        EXPECT_EQ(Selection(2).IsEmpty(), alone);
        dropped = dropped || alone;
    }
    // Without this the test would also pass if no pass had chosen the library that drops
    // controller 2.
    EXPECT_TRUE(dropped);
}

TEST_F(ControllerDriverChoiceTest, APreviousDriverThatCannotBeOpenedLeavesTheAddressesAsTheyAreAndSaysSo)
{
    const std::filesystem::path library = InstallDriverWithoutOptionalExports();
    const DriverSelection gone("testdrv_nooptional", "Test Serial", "TS-1");
    ASSERT_TRUE(project_->SetTerminalAndDrivers(TestProjectEnvironment::kTerminalId, gone, DriverSelection()));
    ASSERT_EQ(Selection(1), gone);
    // The library goes only after the project has taken the selection, which leaves a valid
    // previous choice whose driver can no longer be opened.
    std::filesystem::remove(library);
    InvalidateDriverCache();

    ScriptedDialogs dialogs;
    dialogs.Expect(CDiaSelectPLC::IDD, IDOK, [](CDialog& d) {
        ClickListItem(&d, CDiaSelectPLC::IDC_PROTOCOL, 0);
        ClickListItem(&d, CDiaSelectPLC::IDC_MODEL, 0);
    });
    // The answer is queued beforehand because the box comes up inside SelectControllerDriver.
    user_.Answer(IDOK);
    // The message does not stop the choice: the call still returns true and the new driver is in
    // place.
    EXPECT_TRUE(SelectControllerDriver(1));
    EXPECT_EQ(std::string(Selection(1).GetDriver()), "testdrv");
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text),
              "The previous driver could not be opened: the I/O addresses were not converted.");
    EXPECT_TRUE(modified_);
}

} // namespace
