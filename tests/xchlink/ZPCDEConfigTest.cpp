// The link's settings: the configuration string, the server address forms,
// the histories in the user's settings, the controller names, and the
// record strings and rollback of the designer's interface.
#include "xchlink/ZPCDEInterface.h"

#include "drivers/DDriverConfig.h"
#include "platform/base/Registry.h"
#include "platform/base/ShellExecute.h"
#include "tests/support/TestDriver.h"
#include "xchlink/XchlinkSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Takes the queued error texts until none is left. Because the queue is emptied, each check in a
// test sees just what was reported since the previous one, and an empty result means that nothing
// was reported.
std::vector<std::string> ZPCDEConfigErrors(ZPCDEInterface& link)
{
    std::vector<std::string> errors;
    CString text;
    while (link.TakeNextError(text))
        errors.emplace_back(text);
    return errors;
}

// Writes the project list as one string so that a single comparison covers order, count and
// fields: name|model|path|id|controller|level, with a space after each project. It takes the lock
// itself; a caller may already hold it, since the lock is recursive.
std::string ZPCDEConfigProjects(ZPCDEInterface& link)
{
    ZPCDELockScope lock(link);
    std::string text;
    for (POSITION pos = link.m_listProjects.GetHeadPosition(); pos;) {
        const CMXCProject* p = link.m_listProjects.At(pos);
        text += std::string(p->GetName()) + "|" + std::string(p->GetPLCModel()) + "|" + std::string(p->GetPath()) +
                "|" + std::to_string(p->GetID()) + "|" + std::to_string(p->GetPLCID()) + "|" +
                std::to_string(p->GetLevel()) + " ";
    }
    return text;
}

// Builds an add request for a link's list. With audit 0 it is an ordinary request, with 1 an audit
// record, the difference that reading back and rollback depend on. Nothing here keeps or deletes
// the object after it is returned.
CMXCTag* ZPCDEConfigRequest(const char* name, int audit)
{
    auto* tag = new CMXCTag;
    tag->m_lChangeType = MXC_TAG_ADD;
    tag->m_strMXCName = name;
    tag->m_strIO = "D100";
    tag->m_lAudit = audit;
    return tag;
}

TEST(ZPCDEConfig, ServerAddressesTakeTheDefaultPortAndShowItsOffset)
{
    // A small number after the colon is an offset to the default port 3294, so srv:3 becomes 3294
    // + 3 = 3297. A large one such as 5000 is taken as the port itself, and a missing or empty
    // number gives the default.
    const std::pair<const char*, const char*> stored[] = {{"srv", "srv:3294"},
                                                          {"srv:3", "srv:3297"},
                                                          {"srv:2", "srv:3296"},
                                                          {"srv:5000", "srv:5000"},
                                                          {"srv:", "srv:3294"}};
    for (auto [typed, normal] : stored)
        EXPECT_EQ(normal, std::string(ZPCDEInterface::NormalServerAddress(typed))) << typed;
    // The reverse: 4317 - 3294 = 1023 is still shown as an offset, 5000 is beyond that range and
    // 80 lies below the default, so both are shown as they are.
    const std::pair<const char*, const char*> shown[] = {{"srv:3297", "srv:3"},    {"srv:3294", "srv"},
                                                         {"srv:4317", "srv:1023"}, {"srv:5000", "srv:5000"},
                                                         {"srv:80", "srv:80"},     {"srv", "srv"}};
    // The way back is not checked for ports below 1024: srv:80 is shown unchanged, but typed in
    // again it would count as an offset and give 3374. The colon is looked for first because
    // strchr finds none in "srv" and its result could not be used.
    for (auto [address, text] : shown) {
        EXPECT_EQ(text, std::string(ZPCDEInterface::ShownServerAddress(address))) << address;
        // What the user sees is stored as the same server again.
        if (CString(address).Find(':') > 0 && std::atoi(std::strchr(address, ':') + 1) >= 1024)
            EXPECT_EQ(address, std::string(ZPCDEInterface::NormalServerAddress(text))) << address;
    }

    // The setter already stores the full form, so the getter returns the port even when none was
    // typed.
    ZPCDEInterface link;
    link.PutServerAddress("plant");
    EXPECT_EQ("plant:3294", std::string(link.GetServerAddress()));
}

TEST(ZPCDEConfig, TheConfigurationStringRestoresEverySettingAndTheProjectsOnce)
{
    ZPCDEInterface written;
    {
        ZPCDELockScope lock(written);
        written.m_strUserName = "designer1";
        written.m_strPassword = "secret";
        written.m_strServer = "plant:3295";
        written.m_strPLCProject = "Press";
        written.m_strZPProject = "Line";
        written.m_strDatabaseName = "tags";
        // Left at 0 so that the link reading this string does not set out to connect to the server
        // named in it.
        written.m_bShouldBeConnected = 0;
        written.m_lPLCID = 201;
        written.m_lParentID = 77;
        written.m_strDriverPath = "/opt/drivers/cpulink.so";
        written.m_strProtocol = "CPU port";
        written.m_strPLCModel = "MelsecA2SH";
        written.m_strTerminal = "VOXK910_600";
        // The two projects share a name and differ in controller, so a reading that told projects
        // apart by name alone would lose one of them.
        written.m_listProjects.AddTail(new CMXCProject("Line", "lines/a", 10, 201, 1, "MelsecA2SH"));
        written.m_listProjects.AddTail(new CMXCProject("Line", "lines/b", 11, 202, 2, "FX2n"));
    }
    const CString text = written.GetConfigurationString();
    EXPECT_EQ("designer1", std::string(GetConfigText(text, "USERNAME", "?")));
    // Project keys carry a number counted from 1, so 2_LEVEL belongs to the second project. The
    // "?" is the answer for a missing key and cannot be confused with a value that is present but
    // empty.
    EXPECT_EQ("2", std::string(GetConfigText(text, "2_LEVEL", "?")));

    ZPCDEInterface read;
    read.PutConfigurationString(text);
    // A second reading (a save and a load offline) keeps one list.
    read.PutConfigurationString(text);
    {
        ZPCDELockScope lock(read);
        EXPECT_EQ("designer1", std::string(read.m_strUserName));
        EXPECT_EQ("secret", std::string(read.m_strPassword));
        EXPECT_EQ("plant:3295", std::string(read.m_strServer));
        EXPECT_EQ("Press", std::string(read.m_strPLCProject));
        EXPECT_EQ("Line", std::string(read.m_strZPProject));
        EXPECT_EQ("tags", std::string(read.m_strDatabaseName));
        EXPECT_EQ(201, read.m_lPLCID);
        EXPECT_EQ(77, read.m_lParentID);
        EXPECT_EQ("/opt/drivers/cpulink.so", std::string(read.m_strDriverPath));
        EXPECT_EQ("CPU port", std::string(read.m_strProtocol));
        EXPECT_EQ("MelsecA2SH", std::string(read.m_strPLCModel));
        EXPECT_EQ("VOXK910_600", std::string(read.m_strTerminal));
        // The driver's path is restored, but reading the settings does not load the driver.
        EXPECT_EQ(nullptr, read.m_pDriver.get());
    }
    EXPECT_EQ("Line|MelsecA2SH|lines/a|10|201|1 Line|FX2n|lines/b|11|202|2 ", ZPCDEConfigProjects(read));
    // Writing out what was read gives the same text, so neither a setting nor the order of the
    // projects was lost on the way.
    EXPECT_EQ(text, read.GetConfigurationString());

    // An object without settings writes all thirteen keys.
    ZPCDEInterface empty;
    const CString none = empty.GetConfigurationString();
    for (const char* key : {"USERNAME", "PASSWORD", "SERVER", "PLCPROJECT", "ZPPROJECT", "DATABASNAME",
                            "SHOULDBECONNECTED", "PLCID", "PARENTID", "DRIVERPATH", "PROTOCOL", "PLCMODEL", "TERMINAL"})
        EXPECT_NE("?", std::string(GetConfigText(none, key, "?"))) << key;
}

TEST(ZPCDEConfig, MissingKeysTakeTheirDefaults)
{
    ZPCDEInterface link;
    link.PutShouldBeConnected(1);
    {
        ZPCDELockScope lock(link);
        link.m_lParentID = 5;
        link.m_listProjects.AddTail(new CMXCProject("Old", "", 1, 1, 1, ""));
    }
    CString text;
    AppendConfigText(text, "SERVER", "plant");
    // Numbered 2 with no 1 before it: reading stops at the first number that is missing, so this
    // project is not taken.
    AppendConfigText(text, "2_PROJECTS", "Skipped");
    link.PutConfigurationString(text);
    EXPECT_EQ(0, link.GetShouldBeConnected());
    ZPCDELockScope lock(link);
    // The parent falls back to -1 while the controller falls back to 0. Values from before do not
    // survive a string that lacks their key, and the same goes for the old project list, which
    // ends up empty.
    EXPECT_EQ(-1, link.m_lParentID);
    EXPECT_EQ(0, link.m_lPLCID);
    // The string's text is taken as it stands, without the port that PutServerAddress would add.
    EXPECT_EQ("plant", std::string(link.m_strServer));
    EXPECT_TRUE(link.m_listProjects.IsEmpty());
}

TEST(ZPCDEConfig, ANewProjectWhileConnectedAsksTheWorkerToReconnect)
{
    ZPCDEInterface link;
    // Held throughout (the lock is recursive): the worker, which would take
    // the link down as not wanted and not reachable, waits until the end.
    ZPCDELockScope lock(link);
    // Set by hand to act as a connected link; there is no server behind it.
    link.m_bIsConnected = 1;
    link.m_strZPProject = "Line";
    // The same project name again must not ask for a reconnect, even though the other settings in
    // this string are missing. Only the second string, with a different name, does.
    CString same;
    AppendConfigText(same, "ZPPROJECT", "Line");
    link.PutConfigurationString(same);
    EXPECT_EQ(0, link.m_bReconnect);
    CString other;
    AppendConfigText(other, "ZPPROJECT", "Press");
    link.PutConfigurationString(other);
    EXPECT_EQ(1, link.m_bReconnect);
    EXPECT_EQ(1, link.m_bEvent);
}

TEST(ZPCDEConfig, HistoriesKeepSixAndGoToTheUsersSettingsWithoutAPassword)
{
    ZPCDEInterface link;
    // Seven names for six places: the newest stands in front and u1, the oldest, drops out.
    for (const char* user : {"u1", "u2", "u3", "u4", "u5", "u6", "u7"}) {
        link.PutUserName(user);
        link.AddUserToHistory();
    }
    EXPECT_EQ((std::list<CString>{"u7", "u6", "u5", "u4", "u3", "u2"}), link.m_listUserHistory);
    // A name already in the history moves to the front and is not entered twice, so the count
    // stays at six and no other name is lost.
    link.PutUserName("u4");
    link.AddUserToHistory();
    EXPECT_EQ((std::list<CString>{"u4", "u7", "u6", "u5", "u3", "u2"}), link.m_listUserHistory);

    link.PutServerAddress("plant");
    link.AddServerToHistory();
    link.PutPassword("TopSecret9");
    link.PutPLCProjectName("Press");
    link.PutZPProjectName("Line");
    link.SaveSettings();
    // The entries are numbered from 0 in the order of the list: u4, used last, is at 0 and u2 at
    // 5. Just one server was entered, so the place with number 1 reads as empty.
    EXPECT_EQ("u4", std::string(GetXchlinkSetting("Username", "0CDEUsername")));
    EXPECT_EQ("u2", std::string(GetXchlinkSetting("Username", "5CDEUsername")));
    EXPECT_EQ("plant:3294", std::string(GetXchlinkSetting("Server name", "0Server")));
    EXPECT_EQ("", std::string(GetXchlinkSetting("Server name", "1Server")));
    EXPECT_EQ("Press", std::string(GetXchlinkSetting("PLCProject name", "PLCProject")));
    EXPECT_EQ("Line", std::string(GetXchlinkSetting("ZPProject", "ZPProjectName")));
    CRegKey key;
    EXPECT_TRUE(key.Open(HKEY_CURRENT_USER, "Software\\Ostrels\\MXChange\\xchlink\\Username"));

    // Looks through the whole settings file, so the password would be found under any key if
    // written as plain text. Finding u4 first proves that the file was there and had been written,
    // without which the search for the password would mean nothing.
    std::ifstream file(std::string(GetUserSettingsDir()) + "/registry.ini");
    std::stringstream all;
    all << file.rdbuf();
    EXPECT_NE(std::string::npos, all.str().find("u4"));
    EXPECT_EQ(std::string::npos, all.str().find("TopSecret9"));
}

// Press is listed for 201 and 203, and looking up its id gives the first. Upper and lower case
// count as different. An unknown id gives an empty name and an unknown name gives 0.
TEST(ZPCDEConfig, ControllerNamesAndIdsComeFromTheStoresList)
{
    ZPCDEInterface link;
    {
        ZPCDELockScope lock(link);
        link.m_listPLCTypes.AddTail(new CMXCPLCType("Press", 201));
        link.m_listPLCTypes.AddTail(new CMXCPLCType("Line", 202));
        link.m_listPLCTypes.AddTail(new CMXCPLCType("Press", 203));
    }
    EXPECT_EQ("Line", std::string(link.GetPLCNameFromId(202)));
    EXPECT_EQ("", std::string(link.GetPLCNameFromId(999)));
    EXPECT_EQ(201, link.GetPLCIdFromPLCName("Press"));
    EXPECT_EQ(0, link.GetPLCIdFromPLCName("press"));
}

// The first argument selects the record: 1 for audit records, 2 for projects, 3 for the
// configuration. For these a get answers 0 when it delivered and 1 when it did not, the opposite
// of MXC_Tag, where 1 means queued.
TEST(ZPCDEConfig, TheRecordStringsOfTheDesignersInterface)
{
    ZPCDEInterface link;
    CString text;
    EXPECT_EQ(1, link.MXC_PutString(7, "X=1\x05"));
    EXPECT_EQ(0, link.MXC_GetString(9, 0, text));
    EXPECT_EQ("", std::string(text));

    // Projects: none listed.
    EXPECT_EQ(1, link.MXC_GetString(2, 0, text));
    EXPECT_EQ(std::vector<std::string>{"No Projects in list"}, ZPCDEConfigErrors(link));
    // A project record of a listed name and controller is not added twice.
    const CString line = CMXCProject("Line", "a", 10, 201, 1, "FX2n").ToString();
    const CString press = CMXCProject("Line", "b", 11, 202, 1, "FX2n").ToString();
    // The third record repeats the first and is answered with 0 like the others, so the caller is
    // not told that it was left out. The same name on controller 202 is a separate project and is
    // added.
    for (const CString* record : {&line, &press, &line})
        EXPECT_EQ(0, link.MXC_PutString(2, *record));
    EXPECT_EQ("Line|FX2n|a|10|201|1 Line|FX2n|b|11|202|1 ", ZPCDEConfigProjects(link));
    EXPECT_EQ(0, link.MXC_GetString(2, 1, text));
    EXPECT_EQ(std::string(press), std::string(text));
    // An index behind the last project ends the reading quietly. The error text seen above belongs
    // to a list with no projects at all; the check at the end of the test finds no further one.
    EXPECT_EQ(1, link.MXC_GetString(2, 2, text));

    // Audit records count from the head, the other requests skipped.
    {
        ZPCDELockScope lock(link);
        // The ordinary request comes first on purpose: index 0 has to pass over it and deliver the
        // audit record behind it.
        link.m_listTagRequest.AddTail(ZPCDEConfigRequest("Request", 0));
        link.m_listTagRequest.AddTail(ZPCDEConfigRequest("Audit", 1));
    }
    ASSERT_EQ(0, link.MXC_GetString(1, 0, text));
    CMXCTag audit;
    audit.FromString(text);
    EXPECT_EQ("Audit", std::string(audit.m_strMXCName));
    EXPECT_EQ(1, link.MXC_GetString(1, 1, text));
    EXPECT_EQ(1, link.MXC_GetString(1, -1, text));
    // An audit record put back goes to the tail.
    EXPECT_EQ(0, link.MXC_PutString(1, text));
    EXPECT_EQ(3, link.m_listTagRequest.GetCount());

    // The configuration: index 0 only.
    EXPECT_EQ(0, link.MXC_GetString(3, 0, text));
    // The configuration holds the projects put in one by one above, numbered from 1.
    EXPECT_EQ("Line", std::string(GetConfigText(text, "1_PROJECTS", "")));
    EXPECT_EQ(1, link.MXC_GetString(3, 1, text));
    EXPECT_TRUE(ZPCDEConfigErrors(link).empty());
}

TEST(ZPCDEConfig, ARecordWithANumberOutOfRangeIsRefusedAndReported)
{
    ZPCDEInterface link;
    CMXCTag tag;
    tag.m_strMXCName = "Pump1";
    tag.m_lAudit = 1;
    CString text = tag.ToString();
    // Starts from a proper record and changes one number, so that nothing else in it can be the
    // cause of the refusal. The value is far above 2147483647, the largest a signed 32-bit integer
    // holds.
    text.Replace("IOADDR=0", "IOADDR=99999999999");
    // The answer is 0 although the record is refused; the unchanged list and the error text are
    // what show it.
    EXPECT_EQ(0, link.MXC_PutString(1, text));
    EXPECT_EQ(0, link.m_listTagRequest.GetCount());
    EXPECT_EQ(std::vector<std::string>{"The audit record of the tag Pump1 was not taken: IOADDR=99999999999 is out of "
                                       "range"},
              ZPCDEConfigErrors(link));

    // 4294967296 is 2 to the power 32, which would become 0 if cut to 32 bits and pass for a valid
    // id. It has to be refused before such a cut.
    EXPECT_EQ(0, link.MXC_PutString(2, "PROJECTS=Line\x05ID=4294967296\x05"));
    EXPECT_EQ(0, link.m_listProjects.GetCount());
    EXPECT_EQ(std::vector<std::string>{"The project record Line was not taken: ID=4294967296 is out of range"},
              ZPCDEConfigErrors(link));
}

TEST(ZPCDEConfig, ATagNameOrCommentLongerThanTheServerTakesIsRefusedNotCut)
{
    ZPCDEInterface link;
    // Exactly at the limit of 69, so it is queued. MXC_Tag answers 1 for a queued request and 0
    // for a refused one.
    const std::string longest(CDE_NAME_LIMIT, 'N');
    EXPECT_EQ(1, link.MXC_Tag(MXC_TAG_UPD, 0, "n", longest.c_str(), "", "D100", "", 2));
    EXPECT_TRUE(ZPCDEConfigErrors(link).empty());
    const std::string name(500, 'N');
    EXPECT_EQ(0, link.MXC_Tag(MXC_TAG_UPD, 0, "n", name.c_str(), "", "D100", "", 2));
    // The old name is held to the same limit as the new one, and each refusal leaves its own error
    // text, hence the two below.
    EXPECT_EQ(0, link.MXC_Tag(MXC_TAG_UPD, 0, "n", "Pump", name.c_str(), "D100", "", 2));
    EXPECT_EQ(1, link.m_listTagRequest.GetCount());
    const std::vector<std::string> errors = ZPCDEConfigErrors(link);
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ("The tag " + name + " was not queued: its name is 500 characters long, the server takes at most 69",
              errors[0]);

    // Nor is a comment that the server's description would cut.
    const std::string comment(CDE_DESCRIPTION_LIMIT + 1, 'c');
    // Without its first character the comment has 129 characters and just fits; the whole one has
    // 130 and is refused.
    EXPECT_EQ(1, link.MXC_Tag(MXC_TAG_UPD, 0, "n", "Pump", "Pump", "D100", comment.substr(1).c_str(), 2));
    EXPECT_EQ(0, link.MXC_Tag(MXC_TAG_UPD, 0, "n", "Pump", "Pump", "D100", comment.c_str(), 2));
    EXPECT_EQ(std::vector<std::string>{"The tag Pump was not queued: its comment is 130 characters long, the server "
                                       "takes at most 129"},
              ZPCDEConfigErrors(link));
    // The tag with the longest name and the one with the longest comment; none of the refused
    // requests left an entry.
    EXPECT_EQ(2, link.m_listTagRequest.GetCount());
}

TEST(ZPCDEConfig, RollbackKeepsTheAuditRecordsInTheirOrder)
{
    ZPCDEInterface link;
    {
        ZPCDELockScope lock(link);
        // Ordinary requests stand at both ends and between the audit records, so the rollback has
        // to remove from the head, the middle and the tail without losing its place in the list.
        for (auto [name, audit] : {std::pair{"r1", 0}, {"a1", 1}, {"r2", 0}, {"a2", 1}, {"r3", 0}})
            link.m_listTagRequest.AddTail(ZPCDEConfigRequest(name, audit));
        link.m_listUnCommitedTagNotify.AddTail(ZPCDEConfigRequest("n", 0));
    }
    link.MXC_Rollback();
    ZPCDELockScope lock(link);
    std::vector<std::string> left;
    for (POSITION pos = link.m_listTagRequest.GetHeadPosition(); pos;)
        left.emplace_back(link.m_listTagRequest.At(pos)->m_strMXCName);
    EXPECT_EQ((std::vector<std::string>{"a1", "a2"}), left);
    // Notices fetched but not committed are dropped by the rollback as well.
    EXPECT_TRUE(link.m_listUnCommitedTagNotify.IsEmpty());
}

TEST(ZPCDEConfig, ACancelledConfigurationIsQueuedAsCancel)
{
    ZPCDEInterface link;
    // No answer to the dialog is prepared here. The call still answers 1, so the queued text is
    // what tells the designer's side that nothing was configured.
    EXPECT_EQ(1, link.MXC_Configure());
    EXPECT_EQ(std::vector<std::string>{"Cancel"}, ZPCDEConfigErrors(link));
}

TEST(ZPCDEConfig, TheTagEditorStartsOnlyTheCommandSetUp)
{
    std::vector<std::string> started;
    // Records the program instead of starting it. The answer 33 follows the rule of ShellExecute
    // that values above 32 mean success.
    ProgramStarter previous = SetProgramStarter([&](const char* program, const char*) {
        started.emplace_back(program);
        return 33;
    });
    ZPCDEInterface link;
    EXPECT_EQ(1, link.MXC_DisplayTagEditor());
    EXPECT_TRUE(started.empty());
    WriteXchlinkSetting("Tag editor", "Command", "/usr/bin/tageditor");
    // The answer is 1 with and without a command, so the recorded starts are what tell the two
    // cases apart.
    EXPECT_EQ(1, link.MXC_DisplayTagEditor());
    EXPECT_EQ(std::vector<std::string>{"/usr/bin/tageditor"}, started);
    WriteXchlinkSetting("Tag editor", "Command", "");
    // The starter is shared by the process and refers to the local vector above, so the previous
    // one has to be back before this test returns.
    SetProgramStarter(previous);
}

TEST(ZPCDEConfig, ProjectInformationLoadsTheDriverOnlyWhenItChanges)
{
    ZPCDEInterface link;
    EXPECT_TRUE(link.SetProjectInfo(PNF_TESTDRIVER, "P", "M", "VOXK910_600"));
    const PLCDriver* first = link.m_pDriver.get();
    ASSERT_NE(nullptr, first);
    // With the same path the driver object must be the same one, not a new one loaded from the
    // same file; the pointers are compared for that reason.
    EXPECT_TRUE(link.SetProjectInfo(PNF_TESTDRIVER, "P", "M", "VOXK910_600"));
    EXPECT_EQ(first, link.m_pDriver.get());
    // A driver that does not load leaves a wrapper without a driver.
    EXPECT_TRUE(link.SetProjectInfo("/nonexistent/driver.so", "P", "M", "VOXK910_600"));
    ZPCDELockScope lock(link);
    // The settings are taken over even when the driver fails to load, and the call still answers
    // true, so its result does not say whether a driver is there.
    EXPECT_EQ("/nonexistent/driver.so", std::string(link.m_strDriverPath));
    EXPECT_EQ("VOXK910_600", std::string(link.m_strTerminal));
}

} // namespace
