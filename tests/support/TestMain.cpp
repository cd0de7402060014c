// The main of every test program: settings, and the home folder where the
// toolkit keeps its own state (the file dialog's history), go to fresh
// temporary folders, emptied before each test; process-wide state is reset
// before each test.
#include "platform/base/ProcessState.h"
#include "tests/support/WidgetTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The settings folders and the home of the run; emptied before each test.
std::vector<std::string>& settingsDirs()
{
    static std::vector<std::string> dirs;
    return dirs;
}

class ResetEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        for (const std::string& dir : settingsDirs()) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
            std::filesystem::create_directories(dir);
        }
        ResetProcessState();
        InstallUnexpectedDialogFailure();
        ForgetClipboard();
    }
};

std::string makeTempRoot()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "pnf-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        std::abort();
    return tmpl;
}

} // namespace

int main(int argc, char** argv)
{
    static const std::string root = makeTempRoot();
    std::filesystem::create_directories(root + "/user");
    std::filesystem::create_directories(root + "/machine");
    const std::string home = root + "/home";
    std::filesystem::create_directories(home);
    settingsDirs() = {root + "/user", root + "/machine", home};
    // Windows open on the offscreen platform unless a test run says else.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("PNF_CONFIG_HOME", (root + "/user").c_str(), 1);
    setenv("PNF_SYSTEM_CONFIG_DIR", (root + "/machine").c_str(), 1);
    // The Western code pages, whatever the machine's locale; a test that
    // needs others sets them.
    setenv("PNF_CODE_PAGES", "1252,850", 1);
    // Nothing a test does lands in the account's own home.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEachTest);
    int rc = RUN_ALL_TESTS();
    // What the last test left (caches, windows' state) goes as it would
    // before a next test, so that the leak check sees only real leaks.
    ResetProcessState();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return rc;
}
