/*
 * Runs InstallCabinet on real files in a scratch folder and checks both its answer and what is
 * left on disk. A test builds the cabinet's bytes with WriteCabinet, passes them to the fixture's
 * Install, then compares file contents and the whole tree with what should be there. The rule
 * behind the failure tests is all or nothing: a cabinet that is refused, or that fails halfway,
 * leaves the old driver's contents in place and no new file or folder behind. The fixture's
 * constructor lays down the starting state for each test.
 */
#include "platform/base/Cabinet.h"
#include "tests/support/CabinetWriter.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Two target folders side by side: "drivers" for the libraries and
// "manual" for the rest, with an old driver in place.
class CabinetTest : public ::testing::Test {
protected:
    CabinetTest() : scratch("pnf-cabinet")
    {
        // Only "drivers" exists at the start. "manual" is left out, so the first test can see the
        // installer make it.
        fs::create_directories(Path("drivers"));
        ScratchFolder::Spit(Path("drivers/drv.so"), "old driver");
    }

    std::string Path(const char* name) const { return scratch.Path(name); }

    CabinetPlacement Placement() const
    {
        // The last four characters are compared without regard to case: "Guide.PDF" goes to
        // "manual", while "drv.so" ends in "v.so" and goes to "drivers". Only the folder is
        // returned. The lambda holds this, so it must not outlive the fixture.
        return [this](const CString& name) {
            return CString(Path(name.Right(4).CompareNoCase(".pdf") == 0 ? "manual" : "drivers").c_str());
        };
    }

    bool Install(const std::string& bytes, CString& error, const CabinetLimits& limits = CabinetLimits())
    {
        ScratchFolder::Spit(Path("update.cab"), bytes);
        return InstallCabinet(
            Path("update.cab").c_str(), Placement(), [this](const CString& t) { told.push_back(t.str()); }, error,
            limits);
    }

    // Every file and folder below the scratch folder but the cabinet.
    std::set<std::string> Tree() const
    {
        std::set<std::string> names;
        // The walk yields folders as well as files, so a temporary folder left behind shows up as
        // an extra name.
        for (const auto& e : fs::recursive_directory_iterator(Path("")))
            names.insert(fs::relative(e.path(), Path("")).string());
        names.erase("update.cab");
        return names;
    }

    ScratchFolder scratch;
    // Target paths as the installer reported them. Install only appends, so the paths of several
    // calls would add up.
    std::vector<std::string> told;
};

TEST_F(CabinetTest, PlacesEveryFileAndReplacesTheOldOne)
{
    CString error;
    // A cabinet data block unpacks to at most 32768 bytes, so the 70000 bytes of big.so need at
    // least three.
    ASSERT_TRUE(Install(
        WriteCabinet({{"drv.so", "new driver"}, {"Guide.PDF", "%PDF"}, {"big.so", std::string(70000, 'b')}}), error))
        << error.c_str();
    EXPECT_EQ(ScratchFolder::Slurp(Path("drivers/drv.so")), "new driver");
    EXPECT_EQ(ScratchFolder::Slurp(Path("manual/Guide.PDF")), "%PDF");
    EXPECT_EQ(ScratchFolder::Slurp(Path("drivers/big.so")), std::string(70000, 'b'));
    // The manual folder was made; no temporary folder stays.
    EXPECT_EQ(Tree(),
              (std::set<std::string>{"drivers", "drivers/drv.so", "drivers/big.so", "manual", "manual/Guide.PDF"}));
    // The reports come in the cabinet's order, not sorted by folder or name.
    EXPECT_EQ(told,
              (std::vector<std::string>{Path("drivers/drv.so"), Path("manual/Guide.PDF"), Path("drivers/big.so")}));
}

TEST_F(CabinetTest, RefusesHostileAndDamagedCabinetsAndKeepsTheOldDriver)
{
    // Serves twice: cut short by 8 bytes as the truncated case, and whole as the control at the
    // end.
    const std::string good = WriteCabinet({{"drv.so", "new driver"}, {"other.so", "other"}});
    struct Case {
        const char* what;
        std::string bytes;
        CabinetLimits limits;
    };
    CabinetLimits twoEntries;
    twoEntries.maxEntries = 2;
    CabinetLimits small;
    // Two entries of 600 bytes each stay below 1000, but their sum of 1200 does not: the limit
    // counts the cabinet as a whole.
    small.maxUnpackedBytes = 1000;
    // In all cases but the last the first entry is drv.so, so an installer that replaced files
    // before it had checked the rest would lose the old driver.
    const std::vector<Case> cases = {
        {"parent folder", WriteCabinet({{"drv.so", "new"}, {"../x.so", "evil"}}), {}},
        {"absolute", WriteCabinet({{"drv.so", "new"}, {"/x.so", "evil"}}), {}},
        {"backslash", WriteCabinet({{"drv.so", "new"}, {"sub\\x.so", "evil"}}), {}},
        {"drive", WriteCabinet({{"drv.so", "new"}, {"C:x.so", "evil"}}), {}},
        {"empty name", WriteCabinet({{"drv.so", "new"}, {"", "evil"}}), {}},
        {"control character", WriteCabinet({{"drv.so", "new"}, {"x\n.so", "evil"}}), {}},
        {"twice", WriteCabinet({{"drv.so", "new"}, {"drv.so", "newer"}}), {}},
        {"oversized entry", WriteCabinet({{"drv.so", "new"}, {"x.so", "evil", int64_t(300) << 20}}), {}},
        {"over the unpacked limit", WriteCabinet({{"drv.so", std::string(600, 'a')}, {"x.so", std::string(600, 'b')}}),
         small},
        {"too many entries", WriteCabinet({{"drv.so", "new"}, {"a.so", "a"}, {"b.so", "b"}}), twoEntries},
        {"truncated", good.substr(0, good.size() - 8), {}},
        {"claims more than it holds", WriteCabinet({{"drv.so", "new"}, {"x.so", "evil", 5000}}), {}},
        {"spanned", WriteCabinet({{"drv.so", "new"}}, {2}), {}},
        {"not a cabinet", "PK\3\4 a zip file", {}},
    };
    // The cases share one scratch folder, so anything a refused cabinet left behind would also
    // fail the cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString error;
        EXPECT_FALSE(Install(c.bytes, error, c.limits));
        EXPECT_FALSE(error.IsEmpty());
        EXPECT_EQ(ScratchFolder::Slurp(Path("drivers/drv.so")), "old driver");
        EXPECT_EQ(Tree(), (std::set<std::string>{"drivers", "drivers/drv.so"}));
    }
    // The same names, well formed, go through.
    CString error;
    EXPECT_TRUE(Install(good, error)) << error.c_str();
    EXPECT_EQ(ScratchFolder::Slurp(Path("drivers/drv.so")), "new driver");
}

TEST_F(CabinetTest, AFailureWhileReplacingPutsBackWhatWasReplaced)
{
    // The second target is a folder: the first file, already replaced, gets
    // its old contents back.
    fs::create_directories(Path("drivers/blocked.so"));
    CString error;
    EXPECT_FALSE(Install(WriteCabinet({{"drv.so", "new driver"}, {"new.so", "new"}, {"blocked.so", "x"}}), error));
    EXPECT_EQ(ScratchFolder::Slurp(Path("drivers/drv.so")), "old driver");
    // new.so had no old file to put back, so undoing its placement means removing it.
    EXPECT_EQ(Tree(), (std::set<std::string>{"drivers", "drivers/drv.so", "drivers/blocked.so"}));
}

TEST_F(CabinetTest, AFileThatCannotReachTheDiskReplacesNothing)
{
    // Unpacked files are synced before they take the old ones' place.
    FileFaultInjector fault(FileStep::sync, 1, EIO, "drv.so");
    CString error;
    EXPECT_FALSE(Install(WriteCabinet({{"drv.so", "new driver"}}), error));
    // Shows that the install failed at the injected sync error and not for some other reason.
    EXPECT_TRUE(fault.Fired());
    EXPECT_NE(error.Find("drv.so"), -1) << error.c_str();
    EXPECT_EQ(ScratchFolder::Slurp(Path("drivers/drv.so")), "old driver");
    EXPECT_EQ(Tree(), (std::set<std::string>{"drivers", "drivers/drv.so"}));
}

TEST_F(CabinetTest, ALinkInTheTargetsPlaceIsReplacedNotFollowed)
{
    ScratchFolder::Spit(Path("outside.so"), "outside");
    fs::remove(Path("drivers/drv.so"));
    // The link takes the old driver's name, which had to be removed first because create_symlink
    // fails on an existing path. Writing through the link would change outside.so.
    fs::create_symlink(Path("outside.so"), Path("drivers/drv.so"));
    CString error;
    ASSERT_TRUE(Install(WriteCabinet({{"drv.so", "new driver"}}), error)) << error.c_str();
    EXPECT_EQ(ScratchFolder::Slurp(Path("outside.so")), "outside");
    EXPECT_FALSE(fs::is_symlink(Path("drivers/drv.so")));
    EXPECT_EQ(ScratchFolder::Slurp(Path("drivers/drv.so")), "new driver");
}

} // namespace
