// The driver list, the version comparison and where the files of a driver
// cabinet go.
#include "drivers/DriverUpdate.h"
#include "drivers/DriverManager.h"
#include "platform/base/Cabinet.h"
#include "platform/base/Registry.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(DriverUpdateList, ReadsEveryLineIntoItsFields)
{
    // A SHA-256 digest has 64 hexadecimal digits; the upper case letters let the test see that the
    // parser lowers them.
    const std::string digest(64, 'A');
    struct Case {
        std::string line;
        DriverListRow row;
    };
    // Fields are separated by tabs, so names and locations may hold spaces. Missing fields at the
    // end stay empty, and the digest loses its "sha256:" prefix.
    const Case cases[] = {
        {"servolink", {"servolink", "", "", "", ""}},
        {"servolink\tServo amplifier", {"servolink", "Servo amplifier", "", "", ""}},
        {"servolink\tServo amplifier\t3.10.13\tdrivers/servo link.cab",
         {"servolink", "Servo amplifier", "3.10.13", "drivers/servo link.cab", ""}},
        {"a\tb\t1.0.0\thttps://x/a.cab\tsha256:" + digest,
         {"a", "b", "1.0.0", "https://x/a.cab", CString(std::string(64, 'a').c_str())}},
        // A fifth field that is not a digest gives none and leaves the
        // location alone.
        {"a\tb\t1.0.0\ta.cab\tsha256:1234", {"a", "b", "1.0.0", "a.cab", ""}},
        {"a\tb\t1.0.0\ta.cab\tmd5:" + digest, {"a", "b", "1.0.0", "a.cab", ""}},
        {"", {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        // Adds the input line to each failure message below, since the comparisons alone would not
        // tell which case failed.
        SCOPED_TRACE(c.line);
        DriverListRow row = ParseDriverListLine(CString(c.line.c_str()));
        EXPECT_EQ(row.name, c.row.name);
        EXPECT_EQ(row.description, c.row.description);
        EXPECT_EQ(row.version, c.row.version);
        EXPECT_EQ(row.location, c.row.location);
        EXPECT_EQ(row.digest, c.row.digest);
    }

    ScratchFolder scratch("pnf-driverlist");
    // Mixes line ends with a blank line and a last line that has no line end, each of which could
    // cost or add a row.
    ScratchFolder::Spit(scratch.Path("drivers.zpd"), "one\td\t1.0.0\tone.cab\r\ntwo\r\n\r\nthree\td");
    std::vector<DriverListRow> rows;
    ASSERT_TRUE(ReadDriverList(scratch.Path("drivers.zpd").c_str(), rows));
    // The blank line counts as a row with an empty name, so "three" stands at index 3. The
    // assertion stops the test before the indexes below could run past the end.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].location, "one.cab");
    EXPECT_EQ(rows[1].name, "two");
    EXPECT_EQ(rows[2].name, "");
    EXPECT_EQ(rows[3].description, "d");
    EXPECT_FALSE(ReadDriverList(scratch.Path("missing.zpd").c_str(), rows));
}

TEST(DriverUpdateVersions, NewerComparesMajorMinorAndBuildInOrder)
{
    struct Case {
        const char* offered;
        const char* installed;
        bool newer;
    };
    // The three parts compare as numbers, so 300 is greater than 3, and text after them is
    // ignored. Missing parts count as 0: "4" is 4.0.0, and "Not installed" acts as 0.0.0, which an
    // offered 0.0.0 does not beat.
    const Case cases[] = {
        {"3.10.13", "3.10.12 Beta", true},
        {"3.10.13", "3.10.13 ", false},
        {"3.10.12", "3.10.13 ", false},
        // A minor of 256 does not spill into the major.
        {"2.0.0", "1.256.0 ", true},
        {"1.2.3", "1.2.300 ", false},
        {"1.0.0", "Not installed", true},
        {"0.0.0", "Not installed", false},
        {"", "Not installed", false},
        {"4", "3.99.99 ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerDriverVersion(c.offered, c.installed), c.newer) << c.offered << " against " << c.installed;

    // A fourth part of 0 marks a beta; otherwise the text ends in a space, as in the installed
    // versions above. Minor and build get at least two digits, so 3.1.2 becomes "3.01.02 ".
    EXPECT_EQ(FormatInstalledDriverVersion(FileVersion{3, 10, 13, 0}), "3.10.13 Beta");
    EXPECT_EQ(FormatInstalledDriverVersion(FileVersion{3, 1, 2, 5}), "3.01.02 ");
}

TEST(DriverUpdateCabinet, AnArchiversCabinetGoesToTheDriverManualAndDemoFolders)
{
    // The shell returns a nonzero status when the command is not found, so the test is skipped
    // rather than failed on such a machine.
    if (std::system("gcab --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "gcab is not installed: this test makes its cabinet with it";
    ScratchFolder scratch("pnf-drivercab");
    std::filesystem::create_directories(scratch.Path("content"));
    std::filesystem::create_directories(scratch.Path("program"));
    std::filesystem::create_directories(scratch.Path("installed"));
    ScratchFolder::Spit(scratch.Path("content/drv.so"), std::string(5000, 'd'));
    // The space and the upper case extension check that the name survives packing and that the
    // target is chosen without regard to case.
    ScratchFolder::Spit(scratch.Path("content/Drv Guide.PDF"), "%PDF-1.4");
    ScratchFolder::Spit(scratch.Path("content/demo.zip"), "PK");
    ScratchFolder::Spit(scratch.Path("content/readme.Txt"), "read me");
    const std::string cab = scratch.Path("drv.cab");
    // The command runs inside the content folder and is given bare names, so the cabinet's entries
    // carry no folder that would be added to the target.
    ASSERT_EQ(std::system(("cd '" + scratch.Path("content") + "' && gcab -c -z -n '" + cab +
                           "' drv.so 'Drv Guide.PDF' demo.zip readme.Txt")
                              .c_str()),
              0);

    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, GetDriverKeyPath()));
    // This value sets the driver folder, which is where files that are neither manuals nor demo
    // files go.
    key.SetStringValue("Dir", scratch.Path("installed").c_str());
    // Removes the value when the test is left, also through a failed ASSERT, so that later tests
    // do not scan a deleted folder. It is declared after the key and therefore runs while the key
    // is still open.
    struct DirCleanup {
        CRegKey& key;
        ~DirCleanup() { key.DeleteValue("Dir"); }
    } dirCleanup{key};
    EXPECT_EQ(GetDriverScanFolder(), CString(scratch.Path("installed").c_str()));

    const CString program(scratch.Path("program").c_str());
    CString error;
    // The callback is asked for a folder by file name. Neither program/manual nor program/demo
    // exists yet, so installing has to create them.
    ASSERT_TRUE(InstallCabinet(
        cab.c_str(), [&](const CString& name) { return DriverUpdateTargetFolder(name, program); }, nullptr, error))
        << error.c_str();
    EXPECT_EQ(ScratchFolder::Slurp(scratch.Path("installed/drv.so")), std::string(5000, 'd'));
    EXPECT_EQ(ScratchFolder::Slurp(scratch.Path("program/manual/Drv Guide.PDF")), "%PDF-1.4");
    EXPECT_EQ(ScratchFolder::Slurp(scratch.Path("program/demo/demo.zip")), "PK");
    EXPECT_EQ(ScratchFolder::Slurp(scratch.Path("program/demo/readme.Txt")), "read me");
    // Without a program folder a manual has nowhere to go.
    EXPECT_EQ(DriverUpdateTargetFolder("a.pdf", CString()), "");

    ScratchFolder::Spit(scratch.Path("abc"), "abc");
    // This is the published SHA-256 of the three bytes "abc". It is in lower case, like the digest
    // parsed from the driver list, so the two can be compared as texts.
    EXPECT_EQ(DriverCabinetDigest(scratch.Path("abc").c_str()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A file that cannot be read gives an empty text, which is distinct from the digest of an
    // empty file.
    EXPECT_EQ(DriverCabinetDigest(scratch.Path("missing").c_str()), "");
}

} // namespace
