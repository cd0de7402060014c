/*
 * Drives the registry, profile and INI calls against real files and checks both what they answer
 * and what the files then hold. A typical test writes through a key, calls reload() to drop the
 * state in memory, and reads again, which tells stored data from cached data. Helpers change the
 * environment, take read rights away or make chosen file steps fail, to show that a refused or
 * broken write leaves the old file as it was. The two settings folders are found through
 * environment variables, so whatever changes those must also reset the process state.
 */
#include "platform/base/File.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"
#include "platform/base/Registry.h"
#include "platform/base/SettingsFile.h"
#include "tests/support/CreationMask.h"
#include "tests/support/DiskFaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps \r\n apart from \n, which several tests compare. A file that cannot be opened
// gives an empty string and no error.
std::string slurp(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Overwrites the file in place, as a foreign program might, and bypasses the store. The folder has
// to exist already.
void spit(const fs::path& p, const std::string& text)
{
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    // The old value is copied before the change, since setenv may make the memory getenv pointed
    // to invalid. A null value removes the variable for the test.
    EnvVar(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
        // State worked out from the old value must not answer for the new one, so it is dropped
        // after the change, here and again in the destructor.
        ResetProcessState();
    }
    ~EnvVar()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
        ResetProcessState();
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; the tests pass literals.
    const char* name_;
    // Without a value the variable was not set at all, which is not the same as set to an empty
    // text: the destructor then unsets it.
    std::optional<std::string> old_;
};

// Forgets everything the store holds in memory, so that the next read
// comes from the files.
void reload() { ResetProcessState(); }

// Runs body in a child process that is refused files the test made
// unreadable (as root it runs as "nobody", for whom the owner's rights do
// not hold) and answers the body's answer; 99 when the child could not run.
int withoutReadRights(const std::function<int()>& body)
{
    pid_t pid = fork();
    if (pid == 0) {
        // The group has to go first, because a process that has given up root may no longer change
        // its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(99);
        // _exit ends the child without running destructors or exit handlers, so it neither goes on
        // with the parent's tests nor writes out buffers copied by the fork. The answer has to fit
        // into the eight bits of an exit status and must not be 99.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal also counts as 99, so a crash cannot pass for the answer 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// A file that can be written but not read, in a folder anyone may write.
void makeUnreadable(const fs::path& file)
{
    // Both folders are opened up so that the file's own rights are what refuses the child:
    // "nobody" has to be able to pass the outer folder and to create files in the inner one.
    fs::permissions(file.parent_path(), fs::perms::all);
    fs::permissions(file.parent_path().parent_path(), fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
}

TEST(Registry, NamesAndValuesRoundTripExactly)
{
    struct Case {
        const char* name;
        const char* value;
    };
    // Among the rows are texts that the file's own syntax uses as well: separators, quotes, '@',
    // percent signs and the tags of typed values. "tagged" has to come back as the text
    // dword:0000002a with the type REG_SZ, not as the number 42.
    const Case cases[] = {
        {"Port", "COM1"},
        {"Name with spaces", "  leading and trailing blanks  "},
        {"back\\slash\\name", "C:\\Program Files\\Drivers\\drv.dll"},
        {"slash/and%percent", "100% / done"},
        {"@at", "@at the start"},
        {"equals=semi;[brackets]#hash", "a=b;c [d] #e"},
        {"quote\"d", "\"quoted\", with comma"},
        {"General", "10,20,30,40"},
        {"\xE4nderung", "Gr\xF6\xDF"
                        "e"}, // 8-bit text of the ANSI page
        // a file name in a folder the page cannot spell ("Папка", kept as
        // escapes: CodePage.h)
        {"File1", "/plans/\x1A"
                  "041F\x1A"
                  "0430\x1A"
                  "043F\x1A"
                  "043A\x1A"
                  "0430/plant.zpa"},
        {"tagged", "dword:0000002a"},
        {"tagged2", "str:hex:"},
        {"empty", ""},
        {"", "the unnamed value"},
    };
    const char* path = "Software\\Test Company\\Test Product\\Transfer communication";
    {
        CRegKey key;
        ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, path));
        for (const Case& c : cases)
            ASSERT_TRUE(key.SetStringValue(c.name, c.value)) << c.name;
        // The number lies above the signed 32-bit range, so a detour through a signed type that
        // loses it would show.
        ASSERT_TRUE(key.SetDWORDValue("Number", 0xFFFFFFFE));
        const BYTE bytes[] = {0, 1, 0xFF, '\\', ','};
        ASSERT_TRUE(key.SetBinaryValue("Bytes", bytes, sizeof bytes));
    }
    reload();
    CRegKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, path));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString got("unchanged");
        ASSERT_TRUE(key.QueryStringValue(c.name, got));
        EXPECT_EQ(got, c.value);
        EXPECT_EQ(key.QueryValueType(c.name), REG_SZ);
    }
    DWORD number = 0;
    EXPECT_TRUE(key.QueryDWORDValue("Number", number));
    EXPECT_EQ(number, 0xFFFFFFFEu);
    std::vector<BYTE> bytes;
    EXPECT_TRUE(key.QueryBinaryValue("Bytes", bytes));
    EXPECT_EQ(bytes, (std::vector<BYTE>{0, 1, 0xFF, '\\', ','}));

    // A value of another type, or a missing one, leaves the out-argument.
    CString text("unchanged");
    EXPECT_FALSE(key.QueryStringValue("Number", text));
    EXPECT_FALSE(key.QueryStringValue("Missing", text));
    EXPECT_FALSE(key.QueryDWORDValue("Port", number));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(key.QueryValueType("Missing"), REG_NONE);

    // The two beyond the table are "Number" and "Bytes". The unnamed value counts like the others,
    // and the failed lookups have added nothing.
    EXPECT_EQ(key.EnumValues().size(), std::size(cases) + 2);
}

TEST(Registry, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Maker\\Shared Files"));
    ASSERT_TRUE(key.SetStringValue("Dir", "/opt/drivers"));
    reload();

    CRegKey other;
    ASSERT_TRUE(other.Open(HKEY_CURRENT_USER, "SOFTWARE\\maker\\shared files"));
    // The path is told in the spelling the key was created with, not in the one it was opened by.
    EXPECT_EQ(other.GetPath(), "Software\\Maker\\Shared Files");
    CString dir;
    EXPECT_TRUE(other.QueryStringValue("DIR", dir));
    EXPECT_EQ(dir, "/opt/drivers");
    ASSERT_TRUE(other.SetStringValue("dir", "/srv/drivers"));
    // A second spelling has to lead into the existing key; a key of its own would show up later as
    // another entry below Software.
    ASSERT_TRUE(other.Create(HKEY_CURRENT_USER, "software\\MAKER\\Shared Files\\HMI Drivers"));

    reload();
    CRegKey shared;
    ASSERT_TRUE(shared.Open(HKEY_CURRENT_USER, "Software\\Maker\\Shared Files"));
    EXPECT_EQ(shared.EnumValues(), std::vector<CString>{"Dir"});
    EXPECT_TRUE(shared.QueryStringValue("Dir", dir));
    EXPECT_EQ(dir, "/srv/drivers");
    CRegKey software;
    ASSERT_TRUE(software.Open(HKEY_CURRENT_USER, "Software"));
    EXPECT_EQ(software.EnumKeys(), std::vector<CString>{"Maker"});
}

TEST(Registry, KeysAreCreatedEnumeratedAndDeleted)
{
    CRegKey drivers;
    // Opening never creates: the missing key is refused and the object stays closed until Create
    // makes the key.
    EXPECT_FALSE(drivers.Open(HKEY_LOCAL_MACHINE, "Software\\Maker\\Shared Files\\HMI Drivers"));
    EXPECT_FALSE(drivers.IsOpen());
    ASSERT_TRUE(drivers.Create(HKEY_LOCAL_MACHINE, "Software\\Maker\\Shared Files\\HMI Drivers"));
    CRegKey fonts;
    ASSERT_TRUE(fonts.Create(HKEY_LOCAL_MACHINE, "Software\\Maker\\Shared Files\\Terminal Fonts"));
    reload();

    // An empty key exists; subkeys and values are listed by name.
    CRegKey shared;
    ASSERT_TRUE(shared.Open(HKEY_LOCAL_MACHINE, "Software\\Maker\\Shared Files"));
    EXPECT_EQ(shared.EnumKeys(), (std::vector<CString>{"HMI Drivers", "Terminal Fonts"}));
    EXPECT_TRUE(shared.EnumValues().empty());
    CString name;
    EXPECT_TRUE(shared.EnumKey(1, name));
    EXPECT_EQ(name, "Terminal Fonts");
    EXPECT_FALSE(shared.EnumKey(2, name));
    ASSERT_TRUE(drivers.Open(shared, "HMI Drivers"));
    ASSERT_TRUE(drivers.SetStringValue("Dir", "/opt/d"));
    ASSERT_TRUE(drivers.SetStringValue("Extra", "/opt/x/drv.so"));
    EXPECT_TRUE(drivers.EnumValue(0, name));
    EXPECT_EQ(name, "Dir");

    // Deleting the last value keeps the key; deleting a key takes its subtree.
    EXPECT_TRUE(drivers.DeleteValue("dir"));
    // The call before took the value away under another spelling, so there is nothing left to
    // delete and the answer is false.
    EXPECT_FALSE(drivers.DeleteValue("Dir"));
    EXPECT_TRUE(drivers.DeleteValue("Extra"));
    reload();
    EXPECT_TRUE(drivers.Open(HKEY_LOCAL_MACHINE, "Software\\Maker\\Shared Files\\HMI Drivers"));
    // The object is both parent and target here, so its old path has to be read before the new one
    // is put in. Afterwards it stands for Sub\Deeper, which gives the deletion below a subtree to
    // take along.
    ASSERT_TRUE(drivers.Create(drivers, "Sub\\Deeper"));
    ASSERT_TRUE(drivers.SetDWORDValue("x", 1));

    CRegKey maker;
    ASSERT_TRUE(maker.Open(HKEY_LOCAL_MACHINE, "Software\\Maker"));
    // Deletes by a path of two parts in another spelling. The second call finds nothing and
    // answers false, so a repeated deletion can be told from a first one.
    EXPECT_TRUE(maker.RecurseDeleteKey("shared files\\hmi drivers"));
    EXPECT_FALSE(maker.RecurseDeleteKey("Shared Files\\HMI Drivers"));
    reload();
    EXPECT_FALSE(drivers.Open(HKEY_LOCAL_MACHINE, "Software\\Maker\\Shared Files\\HMI Drivers\\Sub"));
    ASSERT_TRUE(shared.Open(HKEY_LOCAL_MACHINE, "Software\\Maker\\Shared Files"));
    EXPECT_EQ(shared.EnumKeys(), std::vector<CString>{"Terminal Fonts"});
    EXPECT_TRUE(maker.RecurseDeleteKey("Shared Files"));
    reload();
    EXPECT_TRUE(maker.Open(HKEY_LOCAL_MACHINE, "Software\\Maker")); // left empty, still there
    EXPECT_TRUE(maker.EnumKeys().empty());
}

TEST(Registry, ScopesLiveInTheirOwnRelocatableFiles)
{
    fs::path user = GetUserSettingsDir().c_str();
    fs::path machine = GetMachineSettingsDir().c_str();
    // Both variables must be set before the test runs, since a null from getenv cannot be compared
    // with a string. The folder named by the program's own variable is used as it is, with nothing
    // appended.
    EXPECT_EQ(user.string(), std::getenv("PNF_CONFIG_HOME"));
    EXPECT_EQ(machine.string(), std::getenv("PNF_SYSTEM_CONFIG_DIR"));

    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Scope"));
    ASSERT_TRUE(key.SetStringValue("Who", "user"));
    ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, "Software\\Scope"));
    ASSERT_TRUE(key.SetStringValue("Who", "machine"));
    // Class entries have no file of their own: what is written here is read back below through
    // HKEY_LOCAL_MACHINE under Software\Classes. The unnamed value is written with an empty name
    // and read with a null one, and both mean the same value.
    ASSERT_TRUE(key.Create(HKEY_CLASSES_ROOT, "Test.Component\\CLSID"));
    ASSERT_TRUE(key.SetStringValue("", "{0}"));
    // The text is already in the file although nothing was closed or flushed explicitly, and
    // before any reload.
    EXPECT_NE(slurp(user / "registry.ini").find("user"), std::string::npos);
    EXPECT_NE(slurp(machine / "registry.ini").find("machine"), std::string::npos);

    reload();
    CString who;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, "Software\\Scope"));
    EXPECT_TRUE(key.QueryStringValue("Who", who));
    EXPECT_EQ(who, "user");
    ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, "Software\\Scope"));
    EXPECT_TRUE(key.QueryStringValue("Who", who));
    EXPECT_EQ(who, "machine");
    ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, "Software\\Classes\\Test.Component\\CLSID"));
    EXPECT_TRUE(key.QueryStringValue(nullptr, who));
    EXPECT_EQ(who, "{0}");

    // Without the program's own variable the user scope follows XDG.
    fs::path xdg = user / "xdg";
    {
        EnvVar noOwn("PNF_CONFIG_HOME", nullptr);
        EnvVar base("XDG_CONFIG_HOME", xdg.c_str());
        // Under the XDG folder the program takes a subfolder "pnf", as other programs keep their
        // settings there too. The store in it starts empty, so the key of the first folder is not
        // found.
        EXPECT_EQ(fs::path(GetUserSettingsDir().c_str()), xdg / "pnf");
        EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, "Software\\Scope"));
        ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Scope"));
        ASSERT_TRUE(key.SetStringValue("Who", "xdg"));
    }
    EXPECT_NE(slurp(xdg / "pnf" / "registry.ini").find("xdg"), std::string::npos);
    // The block's end has put the variables back, so the first folder answers again with "user". A
    // store that still held the XDG folder's state would say "xdg".
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, "Software\\Scope"));
    EXPECT_TRUE(key.QueryStringValue("Who", who));
    EXPECT_EQ(who, "user");
}

TEST(Registry, WritesKeepOtherValuesAndReportFailure)
{
    // Two writers with their own view of the file (as after a reload in
    // between) lose nothing of each other.
    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Keep"));
    ASSERT_TRUE(key.SetStringValue("First", "1"));
    reload();
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, "Software\\Keep"));
    // This write comes from a store that has just read the file anew, so "First" survives only if
    // the whole content is carried over and not just the change.
    ASSERT_TRUE(key.SetStringValue("Second", "2"));
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Other"));
    reload();
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, "Software\\Keep"));
    EXPECT_EQ(key.EnumValues(), (std::vector<CString>{"First", "Second"}));

    // A machine scope that cannot be written (its folder would lie below a
    // plain file) refuses writes and says so.
    fs::path blocker = fs::path(GetUserSettingsDir().c_str()) / "plain-file";
    spit(blocker, "x");
    // Rights alone would not stop root, but even root cannot make a folder below a plain file, so
    // the refusal does not depend on who runs the test.
    EnvVar machine("PNF_SYSTEM_CONFIG_DIR", (blocker / "machine").c_str());
    EXPECT_FALSE(key.Create(HKEY_LOCAL_MACHINE, "Software\\Denied"));
    // The key was open on Software\Keep. A failed Create leaves it closed rather than on its
    // former place, where later writes would land unnoticed.
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(key.Open(HKEY_LOCAL_MACHINE, "Software"));
}

// Counts the writes of the settings files (each replaces its file whole);
// fails none.
struct SettingsWrites : FileFaultInjector {
    // Watches the chmod step, which one rewrite of the file passes once, so one changed value
    // raises the count by one.
    SettingsWrites() : FileFaultInjector(FileStep::chmod, 0, 0, "/registry.ini") {}
};

TEST(Registry, WhatIsStoredAlreadyIsNotWrittenAgain)
{
    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Same"));
    const std::vector<BYTE> bytes{1, 2, 3};
    // Create is part of the sequence, since opening a key that exists must not cost a write
    // either. The chain stops at the first call that fails and answers false.
    auto writeAll = [&] {
        return key.Create(HKEY_CURRENT_USER, "Software\\Same") && key.SetStringValue("Text", "large value") &&
               key.SetStringValue("Tagged", "dword:1") && key.SetDWORDValue("Number", 7) &&
               key.SetBinaryValue("Bytes", bytes.data(), bytes.size()) && WriteProfileString("Same", "Entry", "1");
    };
    ASSERT_TRUE(writeAll());
    const std::string before = slurp(fs::path(GetUserSettingsDir().c_str()) / "registry.ini");
    // The first round compares with the values still in memory, the second with those parsed from
    // the file. A value that read back in another form would count as changed in the second round
    // only.
    for (bool fresh : {false, true}) {
        if (fresh)
            reload(); // what another run finds
        SettingsWrites writes;
        EXPECT_TRUE(writeAll()) << fresh;
        EXPECT_EQ(writes.Seen(), 0) << fresh;
    }
    // The counterpart to the zeros above: one real change, 7 to 8, has to count as exactly one
    // write, which shows that the counter does see writes.
    SettingsWrites writes;
    EXPECT_TRUE(key.SetDWORDValue("Number", 8));
    EXPECT_EQ(writes.Seen(), 1);
    EXPECT_NE(slurp(fs::path(GetUserSettingsDir().c_str()) / "registry.ini"), before);
}

TEST(Registry, HeldChangesAreWrittenOnceOverWhatTheFileHoldsThen)
{
    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Held"));
    ASSERT_TRUE(key.SetStringValue("Gone", "old"));
    ASSERT_TRUE(key.SetStringValue("Theirs", "old"));
    const fs::path file = fs::path(GetUserSettingsDir().c_str()) / "registry.ini";
    // Begins after the preparing writes, so the count starts at zero with the holds.
    SettingsWrites writes;
    {
        SettingsWritesHeld outer;
        {
            // Holds nest: the end of the inner one must not write, and the changes wait for the
            // end of the outer one. The count is therefore still 0 after the inner block and 1
            // after the outer.
            SettingsWritesHeld inner;
            CRegKey sub;
            ASSERT_TRUE(sub.Create(key, "Sub\\Deeper"));
            ASSERT_TRUE(key.SetStringValue("Text", "1"));
            ASSERT_TRUE(key.SetDWORDValue("Number", 7));
            ASSERT_TRUE(key.DeleteValue("Gone"));
            EXPECT_FALSE(key.DeleteValue("Gone")) << "no longer there";
            ASSERT_TRUE(WriteProfileString("Held", "Entry", "x"));
        }
        // Another program changes the file meanwhile.
        std::string content = slurp(file);
        // Ten characters are replaced by ten, so the file keeps its length and its size alone
        // would not give the change away.
        const size_t at = content.find("Theirs=old");
        ASSERT_NE(at, std::string::npos);
        spit(file, content.replace(at, 10, "Theirs=new"));
        // Every read sees both.
        CString text;
        ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, "Software\\Held"));
        EXPECT_TRUE(key.QueryStringValue("Text", text));
        EXPECT_EQ(text, "1");
        EXPECT_TRUE(key.QueryStringValue("Theirs", text));
        EXPECT_EQ(text, "new");
        EXPECT_FALSE(key.QueryStringValue("Gone", text));
        EXPECT_EQ(key.EnumKeys(), (std::vector<CString>{"Sub"}));
        EXPECT_EQ(writes.Seen(), 0);
    }
    // A single write carries the new key, two values, the deletion and the profile entry. It is
    // laid over the file as it was edited meanwhile, so "Theirs" stays "new" although the store
    // had once read "old".
    EXPECT_EQ(writes.Seen(), 1);
    reload();
    CString text;
    DWORD number = 0;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, "Software\\Held"));
    EXPECT_TRUE(key.QueryStringValue("Text", text));
    EXPECT_EQ(text, "1");
    EXPECT_TRUE(key.QueryDWORDValue("Number", number));
    EXPECT_EQ(number, 7u);
    EXPECT_TRUE(key.QueryStringValue("Theirs", text));
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(key.QueryStringValue("Gone", text));
    CRegKey sub;
    EXPECT_TRUE(sub.Open(key, "Sub\\Deeper"));
    EXPECT_EQ(GetProfileString("Held", "Entry"), "x");

    // A hold that changed nothing writes nothing.
    {
        SettingsWritesHeld held;
        EXPECT_TRUE(key.SetStringValue("Text", "1"));
    }
    EXPECT_EQ(writes.Seen(), 1);
}

TEST(Registry, AChangeByAnotherProgramIsSeenAtTheNextRead)
{
    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Seen"));
    ASSERT_TRUE(key.SetStringValue("Value", "first"));
    CString text;
    ASSERT_TRUE(key.QueryStringValue("Value", text));
    EXPECT_EQ(text, "first");
    // Another instance of the program writes the file.
    const fs::path file = fs::path(GetUserSettingsDir().c_str()) / "registry.ini";
    std::string content = slurp(file);
    const size_t at = content.find("first");
    ASSERT_NE(at, std::string::npos);
    // Goes past the store, which has "first" in memory from the read above and must notice that
    // the file is no longer the one it read.
    spit(file, content.replace(at, 5, "second"));
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, "Software\\Seen"));
    ASSERT_TRUE(key.QueryStringValue("Value", text));
    EXPECT_EQ(text, "second");
    // Our own change is not lost to the cached state either.
    ASSERT_TRUE(key.SetStringValue("Other", "x"));
    ASSERT_TRUE(key.QueryStringValue("Value", text));
    EXPECT_EQ(text, "second");
}

TEST(Registry, AFileThatCannotBeReadIsNeverReplaced)
{
    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Keep"));
    ASSERT_TRUE(key.SetStringValue("First", "1"));
    const fs::path file = fs::path(GetUserSettingsDir().c_str()) / "registry.ini";
    const std::string before = slurp(file);
    makeUnreadable(file);
    // Neither a new key nor a value of a key that was open before is
    // written: either would replace the file by the one change.
    int answer = withoutReadRights([&key] {
        // The fork has copied the parent's state, so the child drops it and has to try the file
        // itself. The answers tell the cases apart: 1 for an accepted registry change, 2 for an
        // accepted profile change, 0 when all were refused.
        reload();
        CRegKey created;
        if (created.Create(HKEY_CURRENT_USER, "Software\\New") || key.SetStringValue("Second", "2"))
            return 1;
        return WriteProfileString("General", "Any", "value") ? 2 : 0;
    });
    // The rights come back before the checks, because slurp has to read the file in this process.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(slurp(file), before);
}

TEST(Registry, LineBreaksInNamesAndValuesAddNothing)
{
    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Lines"));
    // Put into the file as it is, this text would end its line, open the section [Software] and
    // leave Injected=1 there. The counts below rule that out: two values in this key and none in
    // Software.
    const char* forged = "a\n[Software]\nInjected=1\r\nb";
    ASSERT_TRUE(key.SetStringValue("Value", forged));
    ASSERT_TRUE(key.SetStringValue(forged, "name"));
    reload();
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, "Software\\Lines"));
    CString value;
    ASSERT_TRUE(key.QueryStringValue("Value", value));
    EXPECT_EQ(value, forged);
    ASSERT_TRUE(key.QueryStringValue(forged, value));
    EXPECT_EQ(value, "name");
    EXPECT_EQ(key.EnumValues().size(), 2u);
    CRegKey software;
    ASSERT_TRUE(software.Open(HKEY_CURRENT_USER, "Software"));
    EXPECT_TRUE(software.EnumValues().empty());
}

TEST(Registry, AChangeIsWrittenOnlyOverAFileReadWhole)
{
    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Keep"));
    ASSERT_TRUE(key.SetStringValue("First", "1"));
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Other"));
    ASSERT_TRUE(key.SetDWORDValue("Second", 2));
    const fs::path file = fs::path(GetUserSettingsDir().c_str()) / "registry.ini";
    const std::string before = slurp(file);
    {
        // Every read of the file fails half-way, for the reads the store
        // kept and for those of a change.
        FileFaultInjector fault(FileStep::read, 1, EIO, "registry.ini", true);
        // The reload comes after the fault is in place, so that the store's own next read fails as
        // well and no complete copy in memory can hide the broken file.
        reload();
        CRegKey created;
        EXPECT_FALSE(created.Create(HKEY_CURRENT_USER, "Software\\New"));
        EXPECT_FALSE(key.SetStringValue("Third", "3"));
        EXPECT_FALSE(WriteProfileString("General", "Any", "value"));
        EXPECT_TRUE(fault.Fired());
    }
    EXPECT_EQ(slurp(file), before);
    reload();
    // Looks at the other key as well: a write based on half a file could have kept the beginning
    // and lost the rest.
    DWORD second = 0;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, "Software\\Other"));
    EXPECT_TRUE(key.QueryDWORDValue("Second", second));
    EXPECT_EQ(second, 2u);
}

TEST(Registry, AChangeThatCannotBeMadeDurableIsAFailure)
{
    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Keep"));
    ASSERT_TRUE(key.SetStringValue("First", "1"));
    const fs::path file = fs::path(GetUserSettingsDir().c_str()) / "registry.ini";
    const std::string before = slurp(file);
    struct Case {
        FileStep step;
        int err;
        const char* reason;
    };
    // Each round breaks another step of replacing the file. The reason expected in the message is
    // the system's text for that error number, in lower case.
    for (const Case c :
         {Case{FileStep::write, ENOSPC, "no space left on device"}, Case{FileStep::sync, EIO, "input/output error"},
          Case{FileStep::close, EIO, "input/output error"}, Case{FileStep::chmod, EPERM, "operation not permitted"}}) {
        FileFaultInjector fault(c.step, 1, c.err, "registry.ini", true);
        EXPECT_FALSE(key.SetStringValue("First", "changed")) << int(c.step);
        // A key that could not be written is not opened, and leaves no mark
        // behind that a later write would store.
        CRegKey refused;
        EXPECT_FALSE(refused.Create(HKEY_CURRENT_USER, "Software\\Refused")) << int(c.step);
        EXPECT_FALSE(refused.IsOpen());
        EXPECT_FALSE(refused.Open(HKEY_CURRENT_USER, "Software\\Refused"));
        EXPECT_TRUE(fault.Fired());
        // What the store shows is what the file holds.
        CString first;
        // The refused "changed" must not linger in memory: the store answers "1", the same as the
        // untouched file.
        EXPECT_TRUE(key.QueryStringValue("First", first));
        EXPECT_EQ(first, "1");
        EXPECT_EQ(slurp(file), before);
        // The failure is kept, with the file and the reason, until taken.
        EXPECT_EQ(TakeSettingsWriteFailure(),
                  CString(("The settings could not be saved in " + file.string() + ": " + c.reason + ".").c_str()));
        // Two changes failed in this round, yet the second call is empty: one call clears the
        // failure, and they do not queue up.
        EXPECT_EQ(TakeSettingsWriteFailure(), CString());
    }
    ASSERT_TRUE(key.SetStringValue("Later", "2"));
    EXPECT_EQ(TakeSettingsWriteFailure(), CString());
    // The changes a hold kept fail as they are written at its end.
    {
        FileFaultInjector fault(FileStep::write, 1, ENOSPC, "registry.ini", true);
        {
            // Within the hold the change is only noted, so setting it succeeds. The write is tried
            // when this inner block ends, which is why the fault has to outlive the hold.
            SettingsWritesHeld held;
            EXPECT_TRUE(key.SetStringValue("Held", "3"));
        }
        EXPECT_TRUE(fault.Fired());
        EXPECT_NE(TakeSettingsWriteFailure().Find(": no space left on device."), -1);
    }
    // The machine-wide scope is the installation's: a user who may not
    // write it is not told.
    {
        // The fault is given the machine file's full path because both scopes use the name
        // registry.ini.
        FileFaultInjector fault(FileStep::write, 1, EACCES, GetMachineSettingsDir().str() + "/registry.ini", true);
        CRegKey machine;
        EXPECT_FALSE(machine.Create(HKEY_LOCAL_MACHINE, "Software\\Shared"));
        EXPECT_TRUE(fault.Fired());
        EXPECT_EQ(TakeSettingsWriteFailure(), CString());
    }
    // Only "Keep" is there: the key refused in each of the four rounds was not carried along when
    // "Later" was written successfully.
    CRegKey software;
    ASSERT_TRUE(software.Open(HKEY_CURRENT_USER, "Software"));
    EXPECT_EQ(software.EnumKeys(), (std::vector<CString>{"Keep"}));

    // On a full disk too.
    const int answer = RunOnSmallDisk(64 * 1024, [](const std::string& folder) {
        EnvVar home("PNF_CONFIG_HOME", folder.c_str());
        CRegKey kept;
        if (!kept.Create(HKEY_CURRENT_USER, "Software\\Keep") || !kept.SetStringValue("First", "1"))
            return 1;
        const std::string written = slurp(fs::path(folder) / "registry.ini");
        // The disk is filled only after the first write, so there is an old file to preserve. The
        // value that follows is as large as the whole disk and cannot fit.
        FillDisk(folder);
        if (kept.SetStringValue("Big", std::string(64 * 1024, 'x').c_str()))
            return 2;
        if (TakeSettingsWriteFailure().Find(": no space left on device.") < 0)
            return 4;
        return slurp(fs::path(folder) / "registry.ini") == written ? 0 : 3;
    });
    // Where no small disk can be had, this part is passed over and the rest of the test still
    // counts.
    if (answer != kNoSmallDisk)
        EXPECT_EQ(answer, 0);
}

TEST(Registry, TheUserFileIsReadableByItsOwnerOnly)
{
    // A mask of 022 lets a new file be readable by all, so the owner-only rights of the user file
    // have to come from the store and not from the mask of whoever runs the test.
    const CreationMask mask(022);
    CRegKey key;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, "Software\\Secret"));
    ASSERT_TRUE(key.SetStringValue("Password", "tag server"));
    ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, "Software\\Shared"));
    ASSERT_TRUE(key.SetStringValue("Dir", "/opt/drivers"));
    const fs::path user = fs::path(GetUserSettingsDir().c_str()) / "registry.ini";
    const fs::path machine = fs::path(GetMachineSettingsDir().c_str()) / "registry.ini";
    EXPECT_EQ(fs::status(user).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // The machine-wide settings are for every account to read.
    EXPECT_EQ(fs::status(machine).permissions() & fs::perms::others_read, fs::perms::others_read);

    // A file an earlier version left readable to all is made private by
    // the next change.
    fs::permissions(user,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, "Software\\Secret"));
    ASSERT_TRUE(key.SetStringValue("Password", "changed"));
    EXPECT_EQ(fs::status(user).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(Registry, WithoutHomeTheUserScopeIsTheAccountsHome)
{
    EnvVar noOwn("PNF_CONFIG_HOME", nullptr);
    EnvVar noXdg("XDG_CONFIG_HOME", nullptr);
    EnvVar noHome("HOME", nullptr);
    // The account database does not depend on the environment, so it still names a home when HOME
    // is gone. With all three variables unset, ".config/pnf" is appended to that home.
    const struct passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(fs::path(GetUserSettingsDir().c_str()), fs::path(account->pw_dir) / ".config" / "pnf");
}

TEST(Registry, FilesOfEarlierVersionsReadAsTheyWere)
{
    // As the store wrote them before: sections, escaped keys, quoted and
    // escaped values, typed forms and comments.
    const fs::path file = fs::path(GetUserSettingsDir().c_str()) / "registry.ini";
    fs::create_directories(file.parent_path());
    // The names are escaped in two layers: %255C reads as %5C and that as a backslash inside the
    // name, apart from the plain backslashes that separate keys. The last line holds no value and
    // only makes the empty key exist.
    spit(file, "; comment\n"
               "[Software]\n"
               "Ostrels\\Shared%20Files\\Value=plain text\n"
               "Ostrels\\Shared%20Files\\Quoted=\"a, b; c=d \"\n"
               "Ostrels\\Shared%20Files\\Escaped=tab\\there\\nline \\\"q\\\" \\\\ \\x41\\0x\n"
               "Ostrels\\Shared%20Files\\Number=dword:0000002a\n"
               "Ostrels\\Shared%20Files\\At=@@at\n"
               "Ostrels\\Shared%20Files\\List=one, two\n"
               "Ostrels\\Shared%20Files\\Name%255Cwith%252Fslashes=x\n"
               "Ostrels\\Shared%20Files\\%U00FC%UD83D%UDE00=wide \xC3\xBC\n"
               "Ostrels\\Empty\\@key=\n");
    reload();
    CRegKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, "Software\\Ostrels\\Shared Files"));
    auto text = [&](const char* name) {
        CString value;
        EXPECT_TRUE(key.QueryStringValue(name, value)) << name;
        // The length is passed because "Escaped" holds a zero byte, where a conversion from
        // c_str() alone would stop. Its 23 characters count that zero and the x behind it.
        return std::string(value.c_str(), size_t(value.GetLength()));
    };
    EXPECT_EQ(text("Value"), "plain text");
    EXPECT_EQ(text("Quoted"), "a, b; c=d ");
    EXPECT_EQ(text("Escaped"), std::string("tab\there\nline \"q\" \\ A\0x", 23));
    EXPECT_EQ(text("At"), "@at");
    // An unquoted comma separates items and the blank after it is dropped, so "one, two" reads as
    // "one,two"; the quoted value above keeps its blanks.
    EXPECT_EQ(text("List"), "one,two");
    EXPECT_EQ(text("Name\\with/slashes"), "x");
    DWORD number = 0;
    EXPECT_TRUE(key.QueryDWORDValue("Number", number));
    EXPECT_EQ(number, 42u);
    // The eighth is the entry with the %U name, whose text is not compared here. The key below
    // "Empty" does not count.
    EXPECT_EQ(key.EnumValues().size(), 8u);
    CRegKey empty;
    EXPECT_TRUE(empty.Open(HKEY_CURRENT_USER, "Software\\Ostrels\\Empty"));

    // A change keeps every other value as it read.
    std::vector<std::string> before;
    // Type and name together are kept as one text, so a value that came back with another type
    // would also break the comparison after the change.
    for (const CString& name : key.EnumValues())
        before.push_back(std::to_string(key.QueryValueType(name)) + name.c_str());
    // The text gathers what needs quoting or escaping: blanks at both ends, a comma, '@', a
    // control character, a backslash and a quote. The literal is split because \x01 would
    // otherwise take the digit 1 into the escape.
    ASSERT_TRUE(key.SetStringValue("New", " spaced, @odd\t\x01"
                                          "1 \\ \"; "));
    reload();
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, "Software\\Ostrels\\Shared Files"));
    EXPECT_EQ(text("New"), " spaced, @odd\t\x01"
                           "1 \\ \"; ");
    EXPECT_EQ(text("Escaped"), std::string("tab\there\nline \"q\" \\ A\0x", 23));
    EXPECT_EQ(text("Quoted"), "a, b; c=d ");
    EXPECT_EQ(text("At"), "@at");
    EXPECT_EQ(text("List"), "one,two");
    EXPECT_EQ(text("Name\\with/slashes"), "x");
    std::vector<std::string> after;
    for (const CString& name : key.EnumValues())
        if (name != "New")
            after.push_back(std::to_string(key.QueryValueType(name)) + name.c_str());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(empty.Open(HKEY_CURRENT_USER, "Software\\Ostrels\\Empty"));
}

// Keys a hand-edited file can hold that the store never writes itself: a
// change elsewhere keeps each of them as the store read it.
TEST(Registry, OddKeysOfAFileSurviveAChangeElsewhere)
{
    const fs::path file = fs::path(GetUserSettingsDir().c_str()) / "registry.ini";
    fs::create_directories(file.parent_path());
    // The first name ends in a backslash, the separator between keys, so it is not a plain value
    // name. The second is an ordinary neighbour that has to survive as well.
    spit(file, "[Gelerl]\r\nLanguag\\ = \"English\"\r\nPlain=1\r\n");
    reload();
    auto seen = [] {
        std::vector<std::string> out;
        CRegKey key;
        // Looks in both places where such an entry could appear and lists whatever is found with
        // path, name, type and text. A path that does not open adds nothing, so the list shows
        // where the entry was read.
        for (const char* path : {"Gelerl", "Gelerl\\Languag"})
            if (key.Open(HKEY_CURRENT_USER, path))
                for (const CString& name : key.EnumValues()) {
                    CString text;
                    key.QueryStringValue(name, text);
                    out.push_back(std::string(path) + "|" + name.c_str() + "|" +
                                  std::to_string(key.QueryValueType(name)) + "|" + text.c_str());
                }
        return out;
    };
    const std::vector<std::string> before = seen();
    // Makes sure that both lines were found; two empty lists would be equal too.
    EXPECT_EQ(before.size(), 2u);
    CRegKey own;
    // The change goes to a key unrelated to the odd ones, yet it rewrites the file they stand in.
    ASSERT_TRUE(own.Create(HKEY_CURRENT_USER, "Software\\FuzzOwn"));
    ASSERT_TRUE(own.SetStringValue("k", "v"));
    reload();
    EXPECT_EQ(seen(), before) << slurp(file);
}

// Values of a file as other writers of the INI form leave them: lists of
// items, quotes, escapes and the typed forms beginning with '@'.
TEST(SettingsFile, ValuesReadItemByItem)
{
    struct Case {
        const char* raw; // after the '='
        const char* value;
    };
    // Items are split at commas outside quotes, unescaped, and joined again with a bare comma. In
    // the long row with '@' the five items give "a", "@b", nothing, the two bytes of one UTF-8
    // letter, and, for a form not known, its own text.
    const Case cases[] = {
        {"a, b ,c", "a,b,c"},        // blanks at item ends go
        {"\"a \", \" b\"", "a , b"}, // unless quoted
        {"\"a\"b  ", "ab  "},        // an item with a quote keeps them all
        {"a \\x20 ", "a  "},         // an escape keeps the blanks before it
        {"\"a,b\", c", "a,b,c"},     // a comma inside quotes is text
        {"\"a, b", "a, b"},          // a quote left open runs to the end
        {",,x,", ",,x,"},            // empty items
        {"  \t ", ""},
        {"\\101\\7z", "A\az"}, // octal
        {"a\\xg\\qb", "agb"},  // \x without digits, unknown escapes: nothing
        {"x\\\r\ny", "xy"},    // an escaped line end
        {"Gr\xC3\xBCn, \xD0\x96", "Gr\xC3\xBCn,\xD0\x96"},
        {"@String(a),@@b,@Invalid(),@ByteArray(\\xc3\\xbc), @Other(x)", "a,@b,,\xC3\xBC,@Other(x)"},
        {"@String(x, y)", "@String(x,y)"}, // the form is per item
        {"@String(x)  ", "x"},
        {"\"@String(q)\"", "q"},
        {"\xEF\xBB\xBFx", "\xEF\xBB\xBFx"}, // U+FEFF is text, not a byte order mark
        // a byte that is not UTF-8 reads as U+FFFD and takes nothing along
        {"a\xC3,b", "a\xEF\xBF\xBD,b"},
        {"\xC3\\tb", "\xEF\xBF\xBD\tb"},
    };
    for (const Case& c : cases) {
        const SettingsFile::Values values = SettingsFile::Parse(std::string("[S]\nk=") + c.raw);
        // Section and name are joined by '/' into one key. The assertion stands before at(), which
        // throws for a key that is missing.
        ASSERT_EQ(values.count("S/k"), 1u) << c.raw;
        EXPECT_EQ(values.at("S/k").toStdString(), c.value) << c.raw;
    }
}

// What the store writes it reads back, whatever the text begins with.
TEST(SettingsFile, ValuesRoundTripThroughTheFileText)
{
    // The texts begin with U+FEFF, which a reader might drop as a byte order mark, or with '@',
    // which marks typed forms; the last adds empty items, quotes and a blank at the end.
    for (const QString& value :
         {QStringLiteral("\uFEFF"), QStringLiteral("\uFEFFa, b"), QStringLiteral(" \uFEFF"), QStringLiteral("@\uFEFF"),
          QStringLiteral("@String(x)"), QStringLiteral("a,,\"b\", @@c ")}) {
        const SettingsFile::Values values{{QStringLiteral("S/k"), value}};
        const std::string text = SettingsFile::Format(values, {});
        // The whole map is compared, so a text that broke into a second entry would fail as well.
        EXPECT_EQ(SettingsFile::Parse(text), values) << text;
    }
}

TEST(Profile, SectionsLiveUnderTheCompanyAndProductKey)
{
    SetProfileKey("Test Company", "Test Product");
    EXPECT_EQ(GetProfileKeyPath(), "Software\\Test Company\\Test Product");
    EXPECT_EQ(GetProfileString("General", "Terminal"), "");
    EXPECT_EQ(GetProfileString("General", "Language_DLL", "EXE"), "EXE");
    EXPECT_EQ(GetProfileInt("Settings", "OctalTranslation", 7), 7);

    ASSERT_TRUE(WriteProfileString("Transfer communication", "Port", "COM2"));
    ASSERT_TRUE(WriteProfileInt("General", "UseOemFont", -1));
    // The backslash belongs to the entry's name. Taken as a separator it would make a key "Block
    // 12: Main" with a value "Sub".
    ASSERT_TRUE(WriteProfileString("Position", "Block 12: Main\\Sub", "1,2,3,4,5,6,7,8,9"));
    ASSERT_TRUE(WriteProfileString("General", "Count", "12 apples"));
    ASSERT_TRUE(WriteProfileString("General", "NotANumber", "many"));
    reload();
    // The reload resets the process state, so company and product are named again before sections
    // are looked up.
    SetProfileKey("Test Company", "Test Product");

    CRegKey key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, "Software\\Test Company\\Test Product\\Transfer communication"));
    CString port;
    EXPECT_TRUE(key.QueryStringValue("Port", port));
    EXPECT_EQ(port, "COM2");
    EXPECT_EQ(GetProfileString("transfer communication", "port", "x"), "COM2");
    // The number comes back signed, as -1 and not as a large positive value.
    EXPECT_EQ(GetProfileInt("General", "UseOemFont", 0), -1);
    EXPECT_EQ(GetProfileString("General", "UseOemFont", "text"), "text"); // a number is not a text
    // A text is read as a number as far as its digits go: "12 apples" gives 12, while "many" has
    // none and gives the default 5.
    EXPECT_EQ(GetProfileInt("General", "Count", 0), 12);
    EXPECT_EQ(GetProfileInt("General", "NotANumber", 5), 5);
    EXPECT_EQ(GetProfileString("Position", "Block 12: Main\\Sub"), "1,2,3,4,5,6,7,8,9");

    // Null value deletes an entry, null entry the whole section.
    ASSERT_TRUE(WriteProfileString("General", "Count", nullptr));
    EXPECT_EQ(GetProfileInt("General", "Count", 0), 0);
    // Deleting "Count" left its neighbour alone; only the call with a null entry takes the whole
    // section.
    EXPECT_EQ(GetProfileInt("General", "UseOemFont", 0), -1);
    ASSERT_TRUE(WriteProfileString("General", nullptr, nullptr));
    EXPECT_EQ(GetProfileInt("General", "UseOemFont", 0), 0);
    EXPECT_EQ(GetProfileString("Transfer communication", "Port"), "COM2");

    // Another company word is another key.
    SetProfileKey("Other", "Test Product");
    EXPECT_EQ(GetProfileString("Transfer communication", "Port"), "");
}

// A section read once answers as the store did then: names without regard
// to case, text values only, the default for what it does not hold; what
// the store gains later is not in it.
TEST(Profile, ASectionReadOnceAnswersAsTheStoreDid)
{
    ASSERT_TRUE(WriteProfileString("Passwords", "srv|op", "secret"));
    ASSERT_TRUE(WriteProfileString("Passwords", "Other|Op", "other"));
    ASSERT_TRUE(WriteProfileInt("Passwords", "number", 5));
    // The section is read here, before "later" is written, so that entry is in the store but not
    // in this copy.
    const ProfileSection section("Passwords");
    const ProfileSection missing("No such section");
    ASSERT_TRUE(WriteProfileString("Passwords", "later", "new"));
    struct Case {
        const char* entry;
        const char* expected;
    };
    for (const Case& c : {Case{"srv|op", "secret"}, Case{"SRV|OP", "secret"}, Case{"other|op", "other"},
                          Case{"number", "none"}, Case{"srv", "none"}, Case{"later", "none"}, Case{nullptr, "none"}}) {
        // A null char pointer must not be streamed into the failure message, so it is replaced by
        // a text first.
        const char* entry = c.entry ? c.entry : "(null)";
        EXPECT_EQ(section.GetString(c.entry, "none"), c.expected) << entry;
        // Copy and store have to agree except on "later", which only the store holds. The null
        // entry is tried on the copies alone.
        if (c.entry && std::string(c.entry) != "later")
            EXPECT_EQ(GetProfileString("Passwords", c.entry, "none"), c.expected) << entry << ", from the store";
        EXPECT_EQ(missing.GetString(c.entry, "none"), "none") << entry;
    }
    // "srv" is just the beginning of a stored name and does not match it; without a given default
    // the answer is empty.
    EXPECT_EQ(section.GetString("srv"), "");
}

TEST(Profile, YesNoConvention)
{
    ASSERT_TRUE(WriteProfileYesNo("Settings", "UseDirectInternetConnection", true));
    EXPECT_EQ(GetProfileString("Settings", "UseDirectInternetConnection"), "Yes");
    EXPECT_TRUE(GetProfileYes("Settings", "UseDirectInternetConnection"));
    ASSERT_TRUE(WriteProfileYesNo("Settings", "UseDirectInternetConnection", false));
    EXPECT_EQ(GetProfileString("Settings", "UseDirectInternetConnection"), "No");
    EXPECT_FALSE(GetProfileYes("Settings", "UseDirectInternetConnection", true));

    struct Case {
        const char* stored;
        bool yes;
    };
    for (const Case& c :
         {Case{"Yes", true}, Case{"yes", false}, Case{"YES", false}, Case{"Yes ", false}, Case{"1", false}}) {
        ASSERT_TRUE(WriteProfileString("General", "K150_400", c.stored));
        // The default is true on purpose: a stored text other than exactly "Yes" has to give
        // false, and the default counts only when the entry is missing.
        EXPECT_EQ(GetProfileYes("General", "K150_400", true), c.yes) << c.stored;
    }
    EXPECT_TRUE(GetProfileYes("General", "Missing", true));
    EXPECT_FALSE(GetProfileYes("General", "Missing"));
}

class PrivateProfile : public ::testing::Test {
protected:
    // Worked out anew for each test, as gtest builds a fixture object per test. It is only a path;
    // a test that needs content writes the file first.
    fs::path file = fs::path(GetUserSettingsDir().c_str()) / "Scheme One.clr";
};

TEST_F(PrivateProfile, ReadsSectionsAndKeysWithoutRegardToCase)
{
    // [Other] comes first and has the same key with 99, so a search that ignored sections would
    // answer 99 instead of 3. The blanks around the name and the value do not belong to them.
    spit(file, "; colour scheme\r\n"
               "[Other]\r\n"
               "NumberOfColors=99\r\n"
               "\r\n"
               "[ColorScheme]\r\n"
               "  NumberOfColors = 3 \r\n"
               "Text=\"quoted value\"\r\n"
               "Negative=-4\r\n"
               "Word=blue\r\n"
               "Partly=12px\r\n"
               "Empty=\r\n");
    const char* p = file.c_str();
    EXPECT_EQ(GetPrivateProfileInt("colorscheme", "numberofcolors", 0, p), 3);
    EXPECT_EQ(GetPrivateProfileString("ColorScheme", "Text", "", p), "quoted value");
    // An entry that is there but empty answers with its empty text, not with the default. As a
    // number the same entry has no digits, so the default 7 is given further down.
    EXPECT_EQ(GetPrivateProfileString("ColorScheme", "Empty", "dflt", p), "");
    EXPECT_EQ(GetPrivateProfileString("ColorScheme", "Missing", "dflt", p), "dflt");
    EXPECT_EQ(GetPrivateProfileString("NoSection", "Text", "dflt", p), "dflt");
    EXPECT_EQ(GetPrivateProfileInt("ColorScheme", "Negative", 0, p), -4);
    EXPECT_EQ(GetPrivateProfileInt("ColorScheme", "Word", 7, p), 7);
    EXPECT_EQ(GetPrivateProfileInt("ColorScheme", "Partly", 7, p), 12);
    EXPECT_EQ(GetPrivateProfileInt("ColorScheme", "Empty", 7, p), 7);
    // A file that does not exist is no error for a reader: the default comes back.
    EXPECT_EQ(GetPrivateProfileInt("ColorScheme", "NumberOfColors", 0, (file.string() + "x").c_str()), 0);
}

TEST_F(PrivateProfile, WritesChangeOnlyTheirLine)
{
    const char* p = file.c_str();
    // A missing file is created.
    ASSERT_TRUE(WritePrivateProfileString("ColorScheme", "NumberOfColors", "2", p));
    // A new file gets \r\n line ends, whereas the existing file below uses \n and keeps it, also
    // for the lines added to it.
    EXPECT_EQ(slurp(file), "[ColorScheme]\r\nNumberOfColors=2\r\n");

    spit(file, "; keep me\n"
               "[ColorScheme]\n"
               "NumberOfColors=2\n"
               "Text=1\n"
               "\n"
               "[Other]\n"
               "a=b\n");
    ASSERT_TRUE(WritePrivateProfileString("colorscheme", "numberofcolors", "3", p));
    ASSERT_TRUE(WritePrivateProfileString("ColorScheme", "Block", "5", p));
    ASSERT_TRUE(WritePrivateProfileString("New Section", "k", "v", p));
    ASSERT_TRUE(WritePrivateProfileString("Other", "a", nullptr, p));
    // Deleting an entry that is not there counts as success and changes nothing.
    ASSERT_TRUE(WritePrivateProfileString("Other", "missing", nullptr, p));
    // The changed line stays in its place but takes the caller's spelling of the name. "Block"
    // goes behind the last entry of its section and before the empty line, and the new section
    // goes to the end after an empty line.
    EXPECT_EQ(slurp(file), "; keep me\n"
                           "[ColorScheme]\n"
                           "numberofcolors=3\n"
                           "Text=1\n"
                           "Block=5\n"
                           "\n"
                           "[Other]\n"
                           "\n"
                           "[New Section]\n"
                           "k=v\n");
    // A section goes with its header, its entries and the empty lines up to the next header. The
    // comment above the first header belongs to no section and stays.
    ASSERT_TRUE(WritePrivateProfileString("Other", nullptr, nullptr, p));
    ASSERT_TRUE(WritePrivateProfileString("ColorScheme", nullptr, nullptr, p));
    EXPECT_EQ(slurp(file), "; keep me\n"
                           "[New Section]\n"
                           "k=v\n");
    EXPECT_EQ(GetPrivateProfileString("New Section", "K", "", p), "v");

    // A file that cannot be written is reported, not half-written.
    fs::path blocked = file / "below-a-file.ini";
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", blocked.c_str()));
}

TEST_F(PrivateProfile, ALastLineCutAfterItsCarriageReturnReadsTheSameAfterAWrite)
{
    const char* p = file.c_str();
    // The lone \r is half a line end. The write turns it into a whole \n before it adds the empty
    // line and [T], so the quoted value still reads as v.
    spit(file, "[S]\nk=\"v\"\r");
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", p), "v");
    ASSERT_TRUE(WritePrivateProfileString("T", "n", "1", p));
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", p), "v");
    EXPECT_EQ(slurp(file), "[S]\nk=\"v\"\n\n[T]\nn=1\n");
}

TEST_F(PrivateProfile, AFileThatCannotBeReadIsLeftAlone)
{
    const char* p = file.c_str();
    const std::string text = "[Kept]\nvalue=1\n";
    spit(file, text);

    // Held by a writer of this program.
    int holder = open(p, O_RDONLY);
    ASSERT_GE(holder, 0);
    // A flock lock belongs to one opening of the file, so it also stands against a second opening
    // in the same process. The write has to give up rather than wait, since the lock is released
    // only after it returns.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    EXPECT_FALSE(WritePrivateProfileString("Other", "k", "v", p));
    close(holder);
    EXPECT_EQ(slurp(file), text);

    // Refused to the reader.
    makeUnreadable(file);
    // Only 0 passes: 1 means that the write was accepted and 99 that the child could not run.
    int answer = withoutReadRights([p] { return WritePrivateProfileString("Other", "k", "v", p) ? 1 : 0; });
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(slurp(file), text);
}

TEST_F(PrivateProfile, TextsThatWouldNotStayOneLineAreRefused)
{
    const char* p = file.c_str();
    const std::string text = "[S]\nk=v\n";
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each row would change the structure if written as it is: a line break begins a new line, and
    // ']' ends the section name early. "forged=key" with the value 1 would read back as the entry
    // "forged" with the value "key=1".
    const Case cases[] = {
        {"S", "k", "x\n[Forged]\nkey=1"}, {"S", "k", "cut\r"},  {"S", "new\nforged", "1"},
        {"S", "forged=key", "1"},         {"S]\n[T", "k", "1"}, {"S]x", "k", "1"},
    };
    for (const Case& c : cases) {
        // Written anew for every row, so a row that did get through cannot spoil the next
        // comparison.
        spit(file, text);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, p)) << c.key << "=" << c.value;
        EXPECT_EQ(slurp(file), text);
    }
    // A value that holds a zero byte reads whole.
    spit(file, std::string("[S]\nk=a\0b\n", 10));
    // The lengths 10 and 3 are given because a string made from the literal alone would end at the
    // zero byte.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", p), CString(std::string("a\0b", 3)));
}

} // namespace
