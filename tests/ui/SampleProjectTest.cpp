// The sample project that the README opens, as the program opens it with
// its own controller drivers: it passes the program's own project test.
#include "drivers/DriverManager.h"
#include "platform/base/Profile.h"
#include "platform/base/Registry.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/ShellCommands.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(SampleProjectTest, TheSampleProjectIsValid)
{
    FakeClock clock;
    ScratchFolder drivers("pnf-sample-drivers");
    fs::copy_file(PNF_CPULINK, drivers.Dir() / (std::string("cpulink") + kDriverLibraryExtension));
    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, GetDriverKeyPath()));
    ASSERT_TRUE(key.SetStringValue("Dir", drivers.Dir().string().c_str()));
    InvalidateDriverCache();

    const fs::path sample = fs::path(PNF_FIXTURE_DIR) / ".." / ".." / "docs" / "sample" / "plant.zpa";
    ScriptedUser user;
    user.Answer(IDOK);
    {
        ProgramRun run({sample.lexically_normal().string().c_str()});
        ASSERT_TRUE(run.Start());
        ASSERT_NE(GetActiveChildDocument(), nullptr) << "the sample opens";
        ASSERT_TRUE(user.Shown().empty()) << "and opens without a word: " << user.Shown().front().text.c_str();
        GetMainFrame()->SendMessage(WM_COMMAND, ID_PROJECT_TEST);
        PumpWindowMessages();
    }
    ASSERT_EQ(user.Shown().size(), 1u) << user.Shown().back().text.c_str();
    EXPECT_EQ(user.Shown()[0].text, CString("Project is valid"));
    InvalidateDriverCache();
}

} // namespace
