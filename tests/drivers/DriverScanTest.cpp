// Finding the installed drivers through the machine-wide driver key, and
// opening a project's driver.

#include "drivers/DriverManager.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Profile.h"
#include "platform/base/Registry.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalRegistry.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

CString g_family;

class FamilyTerminal : public TestTerminal {
public:
    CString GetDriverFamily() const override { return g_family; }
};

class DriverScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "pnf-drivers-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        ASSERT_TRUE(key_.Create(HKEY_LOCAL_MACHINE, GetDriverKeyPath()));
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Copies a built library into the driver folder under a file name.
    std::string install(const char* from, const char* name)
    {
        fs::path to = dir_ / name;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        return to.string();
    }
    void setDir(const char* valueName = "Dir") { key_.SetStringValue(valueName, dir_.string().c_str()); }

    std::vector<std::string> scan(int terminalId = 0)
    {
        std::vector<CString> list;
        int n = ScanDrivers(list, terminalId);
        EXPECT_EQ(n, static_cast<int>(list.size()));
        return {list.begin(), list.end()};
    }

    fs::path dir_;
    CRegKey key_;
};

TEST_F(DriverScan, OfTwoCopiesOfOneDriverTheHigherVersionStays)
{
    struct Case {
        const char* inFolder;   // found first
        const char* registered; // found second
        bool folderCopyStays;
    };
    const Case cases[] = {
        {OldTestDriverPath(), TestDriverPath(), false}, // 1.5 then 2.0
        {TestDriverPath(), OldTestDriverPath(), true},  // 2.0 then 1.5: 2.0 stays although 0 < 5
        {TestDriverPath(), TestDriverPath(), true},     // equal: the first found stays
    };
    setDir();
    for (const auto& c : cases) {
        InvalidateDriverCache();
        std::string copy = install(c.inFolder, "testdrv.so");
        key_.SetStringValue("Second", c.registered);
        EXPECT_EQ(scan(), std::vector<std::string>{c.folderCopyStays ? copy : std::string(c.registered)})
            << c.inFolder << " / " << c.registered;
    }
}

TEST_F(DriverScan, OnlyLibrariesOfTheDriverFolderAreTriedAndTheFirstScanReports)
{
    std::ofstream(dir_ / "broken.so") << "not a library";
    std::ofstream(dir_ / "notes.txt") << "not a library either";
    fs::create_directory(dir_ / "folder.so");
    std::string good = install(TestDriverWithoutOptionalExportsPath(), "testdrv_nooptional.so");
    setDir("dir"); // the folder value in another letter case is still the folder
    key_.SetStringValue("Gone", "/nonexistent/gone.so");

    ScriptedUser user;
    user.TolerateMessages();
    EXPECT_EQ(scan(), std::vector<std::string>{good});
    ASSERT_EQ(user.Shown().size(), 2u);
    EXPECT_EQ(std::string(user.Shown()[0].text), "Failed to find registered driver /nonexistent/gone.so");
    EXPECT_EQ(std::string(user.Shown()[1].text),
              "Failed to load driver " + (dir_ / "broken.so").string() +
                  ". Please check that the file is a valid driver and that DLL files needed by the "
                  "driver are correctly installed.");

    // Later scans are silent.
    EXPECT_EQ(scan(), std::vector<std::string>{good});
    EXPECT_EQ(user.Shown().size(), 2u);
    EXPECT_EQ(std::string(GetDriverDirectory()), dir_.string());
}

TEST(DriverScanWithoutKey, WithoutTheDriverKeyThereAreNoDrivers)
{
    ScriptedUser user; // and nothing to report
    std::vector<CString> list{"stale"};
    EXPECT_EQ(ScanDrivers(list, 0), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(std::string(GetDriverDirectory()), "");
    EXPECT_EQ(OpenFirstDriver(0), nullptr);
}

TEST_F(DriverScan, TerminalFamilyFiltersTheList)
{
    std::string complete = install(TestDriverPath(), "testdrv.so");
    std::string noOptional = install(TestDriverWithoutOptionalExportsPath(), "testdrv_nooptional.so");
    setDir();
    TerminalRegistry::RegisterModelClass(TerminalRegistry::GetClassNameById(16), []() -> std::unique_ptr<Terminal> {
        return std::make_unique<FamilyTerminal>();
    });
    struct Case {
        const char* family;
        std::vector<std::string> listed;
    };
    const std::vector<Case> cases = {
        {"K-series", {complete, noOptional}}, // a driver that cannot tell is kept only here
        {"K50 v1.0", {complete}},
        {"Other", {}},
    };
    for (const auto& c : cases) {
        g_family = c.family;
        EXPECT_EQ(scan(16), c.listed) << c.family;
    }

    // Id 0 names no model: the current project's terminal, if any.
    EXPECT_EQ(scan(0), (std::vector<std::string>{complete, noOptional}));
    FamilyTerminal current;
    g_family = "K50 v1.0";
    SetCurrentTerminalLookup([&current] { return static_cast<Terminal*>(&current); });
    EXPECT_EQ(scan(0), std::vector<std::string>{complete});
}

TEST_F(DriverScan, DriversOfAnotherEditionAreLeftOut)
{
    std::string complete = install(TestDriverPath(), "testdrv.so");
    std::string noOptional = install(TestDriverWithoutOptionalExportsPath(), "testdrv_nooptional.so");
    setDir();
    // The test driver claims the word it is given: 0 claims no edition, and
    // as it offers MELSEC naming it does not fit while bit 0 is clear.
    SetDriverAppFlags(0);
    EXPECT_EQ(scan(), std::vector<std::string>{noOptional});
    SetDriverAppFlags(0x01);
    EXPECT_EQ(scan(), (std::vector<std::string>{complete, noOptional}));
}

TEST_F(DriverScan, OpeningDrivers)
{
    install(TestDriverPath(), "testdrv.so");
    setDir();

    std::unique_ptr<PLCDriver> d(OpenSelectedDriver(DriverSelection("TESTDRV", "Test Net", "TN-1"), 0));
    ASSERT_NE(d, nullptr);
    CString protocol, model;
    d->GetSelectedPLCModel(protocol, model);
    EXPECT_EQ(std::string(protocol) + "/" + std::string(model), "Test Net/TN-1");
    EXPECT_EQ(OpenSelectedDriver(DriverSelection("testdrv", "Test Net", "TS-1"), 0), nullptr);
    EXPECT_EQ(OpenSelectedDriver(DriverSelection("otherdrv", "Test Net", "TN-1"), 0), nullptr);

    EXPECT_TRUE(DriverSelection("testdrv", "Test Serial", "TS-3").IsAvailable());
    EXPECT_FALSE(DriverSelection("testdrv", "Test Serial", "").IsAvailable());
    EXPECT_FALSE(DriverSelection("testdrv", "Test Serial", "TS-9").IsAvailable());

    std::unique_ptr<PLCDriver> first(OpenFirstDriver(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->GetFileTitle()), "testdrv");

    // By the terminal driver's id: the protocol whose first model reports it.
    std::unique_ptr<PLCDriver> byId(FindDriverByInfoId(0x01000201));
    ASSERT_NE(byId, nullptr);
    byId->GetSelectedPLCModel(protocol, model);
    EXPECT_EQ(std::string(protocol), "Test Net");
    EXPECT_EQ(FindDriverByInfoId(0x7FFFFFFF), nullptr);

    // Legacy model names that are not installed open nothing.
    EXPECT_EQ(OpenLegacyDriverByName("A2A", 0, 0, 0, 0), nullptr);
    EXPECT_EQ(OpenLegacyDriverByNameAndText("", "", 0, 0, 0), nullptr);
}

// Runs the body with the current folder changed, and changes it back.
template <typename F>
void inFolder(const fs::path& folder, F body)
{
    fs::path previous = fs::current_path();
    fs::current_path(folder);
    body();
    fs::current_path(previous);
}

TEST_F(DriverScan, RelativeDriverPathsOfTheSettingsAreRefused)
{
    // Libraries in the current folder, named relatively by the settings.
    fs::create_directory(dir_ / "drivers");
    install(TestDriverPath(), "drivers/testdrv.so");
    install(TestDriverPath(), "extra.so");
    key_.SetStringValue("Dir", "drivers");
    key_.SetStringValue("Extra", "extra.so");

    ScriptedUser user;
    user.TolerateMessages();
    inFolder(dir_, [&] { EXPECT_EQ(scan(), std::vector<std::string>{}); });
    ASSERT_EQ(user.Shown().size(), 1u);
    EXPECT_EQ(std::string(user.Shown()[0].text), "Failed to find registered driver extra.so");

    // The same libraries by absolute paths are found.
    key_.SetStringValue("Dir", (dir_ / "drivers").c_str());
    key_.SetStringValue("Extra", (dir_ / "extra.so").c_str());
    EXPECT_EQ(scan(), (std::vector<std::string>{(dir_ / "drivers/testdrv.so").string(), (dir_ / "extra.so").string()}));
}

TEST_F(DriverScan, TheBuiltInDriverIsOpenedByItsFullPathOnly)
{
    // Without a built-in driver in its folder there is none, even when the
    // current folder holds a library of that name.
    fs::create_directory(dir_ / "program");
    install(TestDriverPath(), "DRVAP.so");
    SetInternalDriverFolder((dir_ / "program").c_str());
    EXPECT_EQ(std::string(GetInternalDriverPath()), (dir_ / "program/DRVAP.so").string());
    inFolder(dir_, [] { EXPECT_EQ(OpenInternalDriver(), nullptr); });

    install(TestDriverPath(), "program/DRVAP.so");
    std::unique_ptr<PLCDriver> driver = OpenInternalDriver();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(std::string(driver->GetFileTitle()), "DRVAP");

    // By default the folder is the program's own.
    SetInternalDriverFolder(nullptr);
    EXPECT_EQ(fs::path(GetInternalDriverPath().c_str()), fs::read_symlink("/proc/self/exe").parent_path() / "DRVAP.so");
}

TEST(DriverSelectionDefault, ReadsAndWritesTheUserDefault)
{
    DriverSelection none;
    none.ReadDefault();
    EXPECT_TRUE(none.IsEmpty());

    DriverSelection("testdrv", "Test Serial", "TS-2").WriteDefault();
    DriverSelection read;
    read.ReadDefault();
    EXPECT_TRUE(read == DriverSelection("testdrv", "Test Serial", "TS-2"));

    // A default of an older program names a combined driver.
    WriteProfileString("General", "DefaultPLCDriverName", "DRVAD");
    WriteProfileString("General", "DefaultPLCProtocol", "Melsec A PB");
    read.ReadDefault();
    EXPECT_EQ(std::string(read.GetDriver()), "DRVAB");
}

} // namespace

TEST(DriverScanWithoutKey, WithoutAFolderInTheSettingsTheProgramsOwnDriversServe)
{
    std::string tmpl = (fs::temp_directory_path() / "pnf-program-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path program = tmpl;
    fs::create_directory(program / "drivers");
    fs::copy_file(TestDriverPath(), program / "drivers" / "testdrv.so");
    SetInternalDriverFolder(program.string().c_str());
    std::vector<CString> list;
    EXPECT_EQ(ScanDrivers(list, 0), 1);
    EXPECT_EQ(std::string(list.empty() ? "" : list[0].c_str()), (program / "drivers" / "testdrv.so").string());

    // A folder in the settings is taken instead.
    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, GetDriverKeyPath()));
    key.SetStringValue("Dir", (program / "elsewhere").string().c_str());
    EXPECT_EQ(ScanDrivers(list, 0), 0);
    SetInternalDriverFolder(nullptr);
    std::error_code ec;
    fs::remove_all(program, ec);
}
