// The alarm tag synchronisation: I/O texts and alarm texts from the
// server's tags, and whole runs of the link (automatic and through the
// dialog as a user drives it) on both tag stores.
#include "xchlink/DiaAlarmImport.h"

#include "drivers/PLCDriver.h"
#include "platform/base/CodePage.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageLoop.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestDriver.h"
#include "tests/support/WidgetTest.h"
#include "tests/xchlink/TagServer.h"
#include "xchlink/CDEAdmin.h"
#include "xchlink/CDEBytes.h"
#include "xchlink/TagStore.h"
#include "xchlink/ZPCDEInterface.h"
#include "xchlink/ZPMXChange.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QWidget>

#include <atomic>
#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A global tag node as the server delivers it.
std::unique_ptr<CMXCNode> DiaAlarmImportGlobal(int32_t id, const char* device, int32_t address, const char* description,
                                               size_t length = kCDEGlobalTagSize)
{
    // The header and the data block start out zeroed, so a field that is not written below reads
    // as 0 or as an empty text. The data is built at full size even when a test asks for a short
    // block.
    unsigned char header[CDE_NODE_HEADER_SIZE] = {};
    CDEWriteInt32(header + kCDENodeId, id);
    CDEWriteInt32(header + kCDENodeClass, CDE_CLASS_GLOBAL_TAG);
    std::vector<unsigned char> data(kCDEGlobalTagSize, 0);
    CDEWriteText(data.data(), kCDEGlobalTagName, 70, "TAG");
    CDEWriteText(data.data(), kCDEGlobalTagDescription, 130, description);
    CDEWriteInt16(data.data() + kCDEGlobalTagTypeCode, 160);
    CDEWriteText(data.data(), kCDEGlobalTagDevice, 8, device);
    CDEWriteInt32(data.data() + kCDEGlobalTagAddress, address);
    // The length only shortens what the node is told about: the node gets the smaller of the two
    // sizes, so a caller cannot make it read past the buffer. A length of 120, for example, hides
    // whatever lies at offset 120 and beyond.
    return std::make_unique<CMXCNode>(header, 0, data.data(), int32_t(std::min(length, data.size())));
}

// An alarm tag node with its text, keyed by the global tag's id.
std::unique_ptr<CMXCNode> DiaAlarmImportAlarmTag(int32_t globalId, const std::string& text, size_t length = 608)
{
    // The node's own id stays 0 here. What ties it to its global tag is the id written into the
    // data at offset 76, and the tests file the node in m_mapAlarmTags under that same id.
    unsigned char header[CDE_NODE_HEADER_SIZE] = {};
    CDEWriteInt32(header + kCDENodeClass, 20000);
    std::vector<unsigned char> data(608, 0);
    CDEWriteInt32(data.data() + 76, globalId);
    // The text field runs from 280 for 326 bytes, so it ends at 606, exactly where the 16-bit type
    // code begins. Longer texts are cut, and a text of exactly 326 bytes leaves no terminating
    // zero in the field, which one of the tests below relies on.
    std::memcpy(data.data() + 280, text.data(), std::min(text.size(), size_t(326)));
    CDEWriteInt16(data.data() + 606, 160);
    return std::make_unique<CMXCNode>(header, 0, data.data(), int32_t(std::min(length, data.size())));
}

// These tests call the steps of a run directly on nodes built by hand, without a store or a login.
// The link member is there because a run needs one and takes its driver from it, and the scripted
// user answers the message boxes that would otherwise wait for a click.
class DiaAlarmImportTextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitWidgetLayer()); }

    ZPCDEInterface link;
    ScriptedUser user;
};

// Builds one alarm per row from the same global tag (device M, number 100) and varies the driver,
// the server number, the station and the alarm stack setting, so a differing I/O text can be put
// down to those four.
TEST_F(DiaAlarmImportTextTest, TheIOTextHasTheServersStationAndTheDriversBase)
{
    struct Case {
        bool driver;
        int16_t tsnp;
        int16_t station;
        bool stack;
        const char* io;
    };
    // Server 3 and station 5 give "3>05:M100", and the alarm stack appends "ALARM" to it. Server 0
    // or -1 leaves out the "3>" part, and the host station leaves out the station part. Without a
    // driver the number is written in hexadecimal: 100 becomes 64.
    const Case cases[] = {
        {true, 3, 5, false, "3>05:M100"},          {true, 3, 5, true, "3>05:M100ALARM"}, {true, 0, 0, false, "00:M100"},
        {true, 0, kMXCStationHost, false, "M100"}, {false, -1, 12, false, "12:M64"},
    };
    for (const Case& c : cases) {
        // The link outlives the loop's rounds, so the driver of the previous row has to go first.
        // Otherwise the last row, which has none, would still get the decimal form.
        link.m_pDriver.reset();
        if (c.driver) {
            link.m_pDriver = std::make_unique<PLCDriver>(TestDriverPath());
            ASSERT_TRUE(link.m_pDriver->SelectPLCModel("Test Serial", "TS-1"));
        }
        xchlink::CDiaAlarmImport run(link, true);
        // The key has to equal the id of the global tag passed to NewAlarmFromDefaults below,
        // since that is how the alarm tag is found again.
        run.m_mapAlarmTags[7] = DiaAlarmImportAlarmTag(7, "plain");
        run.m_bUseAlarmStack = c.stack;
        CMXCAlarmProject project;
        project.m_sTSNPServer = c.tsnp;
        project.m_sStationNo = c.station;
        auto alarm = run.NewAlarmFromDefaults(DiaAlarmImportGlobal(7, "M", 100, "Overheat"), &project);
        EXPECT_EQ(c.io, std::string(alarm->m_strIO)) << c.io;
        EXPECT_EQ(7, alarm->m_lTagID);
    }
}

// Follows a designer's existing alarm through CopyAlarm and then FillAlarmFromNode. The copy
// brings the designer's values, and the fill replaces the text, and the group where the alarm
// tag's text contains a dash.
TEST_F(DiaAlarmImportTextTest, TheAlarmTextAndGroupComeFromTheAlarmTagsText)
{
    struct Case {
        const char* tagText;
        const char* group;
        const char* text;
    };
    // What stands before the first dash becomes the group, so "-x-y" gives an empty group and not
    // "-x". If something follows that dash, the whole tag text goes in front of the description,
    // as in "Pumps-overload Overheat". If nothing follows it, or there is no dash, the description
    // stands alone.
    const Case cases[] = {
        {"no dash here", "Mine", "Overheat"},
        {"Pumps-", "Pumps", "Overheat"},
        {"Pumps-overload", "Pumps", "Pumps-overload Overheat"},
        {"-x-y", "", "-x-y Overheat"},
    };
    for (const Case& c : cases) {
        xchlink::CDiaAlarmImport run(link, true);
        run.m_mapAlarmTags[7] = DiaAlarmImportAlarmTag(7, c.tagText);
        CMXCAlarmProject project;
        // "Mine" survives only in the row without a dash, while the info block 12 must survive in
        // all four, because the server's tags have no say in it.
        CMXCAlarm mine;
        mine.m_strAlarmGroup = "Mine";
        mine.m_sInfoBlock = 12;
        auto alarm = run.CopyAlarm(mine, DiaAlarmImportGlobal(7, "M", 1, "Overheat"), &project);
        run.FillAlarmFromNode(*alarm);
        EXPECT_EQ(c.group, std::string(alarm->m_strAlarmGroup)) << c.tagText;
        EXPECT_EQ(c.text, std::string(alarm->m_strAlarmText)) << c.tagText;
        EXPECT_EQ(12, alarm->m_sInfoBlock);
    }
}

// Covers blocks shorter than their layout and fields without a terminating zero. In both cases
// reading has to stop at the nearer of the field's end and the block's end.
TEST_F(DiaAlarmImportTextTest, ShortDataBlocksAndTextsWithoutAnEndAreReadWithinTheirBlock)
{
    xchlink::CDiaAlarmImport run(link, true);
    // The alarm tag's block ends inside its text: the text stops there.
    run.m_mapAlarmTags[7] = DiaAlarmImportAlarmTag(7, std::string(400, 'G') + "-", 300);
    // A global tag cut short before its device and number.
    CMXCAlarmProject project;
    // Station 1 still gives "01:", but the block of 120 bytes ends before the device and the
    // number, so these read as an empty text and 0, hence "01:0". The description lies far enough
    // forward to be read whole. The alarm tag's 300 bytes leave 20 letters of its text and no
    // dash, so nothing is put before "Overheat".
    project.m_sStationNo = 1;
    auto alarm = run.NewAlarmFromDefaults(DiaAlarmImportGlobal(7, "M", 100, "Overheat", 120), &project);
    EXPECT_EQ("01:0", std::string(alarm->m_strIO));
    EXPECT_EQ("Overheat", std::string(alarm->m_strAlarmText));

    // A description that fills its field and an alarm text that fills its
    // own: each stops at its field's end.
    run.m_mapAlarmTags[8] = DiaAlarmImportAlarmTag(8, std::string(326, 'A'));
    // GetData's bytes go into a vector of the test's own, so the change has to be assigned back to
    // m_data. The memset covers all 130 bytes of the description and leaves no zero in it.
    // Anything read past the field would show as extra characters in the comparison.
    auto full = DiaAlarmImportGlobal(8, "D", 5, "");
    std::vector<unsigned char> data = full->GetData();
    std::memset(data.data() + kCDEGlobalTagDescription, 'd', 130);
    full->m_data = data;
    auto filled = run.NewAlarmFromDefaults(std::move(full), &project);
    EXPECT_EQ(std::string(130, 'd'), std::string(filled->m_strAlarmText));
    // The global node was moved into the run, so it is reached through the alarm's m_pNode from
    // here on.
    EXPECT_EQ(std::string(326, 'A'), std::string(run.GetAlarmTagText(*filled->m_pNode)));

    // A node without an alarm tag: "Node not found" and no text.
    user.Answer(IDOK);
    // No alarm tag is filed under 9, so the lookup misses. The answer has to be queued before the
    // call, because the message box opens inside GetAlarmTagText.
    CMXCNode stray = *DiaAlarmImportGlobal(9, "M", 1, "x");
    EXPECT_TRUE(run.GetAlarmTagText(stray).IsEmpty());
    ASSERT_EQ(1u, user.Shown().size());
    EXPECT_EQ("Node not found", std::string(user.Shown()[0].text));
}

// The same failure is provoked in both modes. The flag passed to MXC_DoAlarmImport decides the
// caption and whether a dialog opens.
TEST_F(DiaAlarmImportTextTest, AFailedReadReportsTheRunsModeAndTheDialogOpensEmpty)
{
    // No server: the controller list cannot be read.
    user.Answer(IDOK);
    EXPECT_FALSE(link.MXC_DoAlarmImport(false));
    ASSERT_EQ(1u, user.Shown().size());
    // A find result of 0 means the message starts with this text. The reason that may follow after
    // the line break is left open on purpose, as it depends on how the read failed.
    EXPECT_EQ(0u, std::string(user.Shown()[0].text)
                      .find("Failed to read data for Alarm Tag Synchronisation from "
                            "MXChange.\n"));
    EXPECT_EQ("Panelforge Automatic Alarm Tag Synchronisation", std::string(user.Shown()[0].caption));

    // The failed read does not keep the dialog from opening. The handler checks that both lists
    // are empty, and the dialog is then closed with Cancel, so this run returns false as well.
    ScriptedDialogs dialogs;
    dialogs.Expect(IDD_MXC_ALARM_IMPORT, IDCANCEL, [](CDialog& d) {
        auto& dialog = dynamic_cast<xchlink::CDiaAlarmImport&>(d);
        EXPECT_EQ(0, dialog.m_listProjectCtrl.GetItemCount());
        EXPECT_EQ(0, dialog.m_listAvailable.GetItemCount());
    });
    user.Answer(IDOK);
    EXPECT_FALSE(link.MXC_DoAlarmImport(true));
    // Shown keeps the boxes of the whole test, so the interactive run's message is the second
    // entry, at index 1.
    ASSERT_EQ(2u, user.Shown().size());
    EXPECT_EQ("Panelforge Alarm Tag Synchronisation", std::string(user.Shown()[1].caption));
}

// ===== whole runs on a store

// The names of the link nodes and of the tags below them in the designer
// project, deleted ones left out.
std::map<std::string, std::set<std::string>> DiaAlarmImportOnStore(TagServerClient& admin, int32_t project)
{
    // Reads the store with the admin's own login and not through the link under test, so it shows
    // what was really written. It goes two levels down: the project's children that are controller
    // links, then the children of each of those.
    std::map<std::string, std::set<std::string>> found;
    std::vector<CMXCNode> links;
    EXPECT_EQ(CDE_OK, admin.NodesWhere("Parent=" + std::to_string(project), links));
    for (const CMXCNode& link : links) {
        if (link.IsDeleted() || link.GetClassID() != CDE_CLASS_CONTROLLER_LINK)
            continue;
        // Indexing the map creates the entry before any tag is looked at. A link node without tags
        // therefore shows up as a name with an empty set, which is how a test can tell "link made,
        // no tags" from "no link".
        auto& names = found[std::string(link.GetName())];
        std::vector<CMXCNode> tags;
        EXPECT_EQ(CDE_OK, admin.NodesWhere("Parent=" + std::to_string(link.GetID()), tags));
        for (const CMXCNode& tag : tags)
            if (!tag.IsDeleted())
                names.insert(std::string(tag.GetName()));
    }
    return found;
}

std::string DiaAlarmImportNarrow(const CStringW& text)
{
    return std::string(WideToMultiByte(GetAnsiCodePage(), text.view()));
}
CStringW DiaAlarmImportWide(const char* text) { return MultiByteToWide(GetAnsiCodePage(), text); }

// The part of MXCAlarm that the tests compare, with the wide texts already turned into narrow ones
// so that they can be checked against plain literals.
struct DiaAlarmImportBack {
    int32_t tagId;
    std::string io;
    std::string text;
    std::string group;
    int16_t alarmWhenOn;
    int16_t infoBlock;
};

std::vector<DiaAlarmImportBack> DiaAlarmImportAlarms(IZPMXChange_AlarmImport& link)
{
    // The walk ends at the first result other than S_OK, whether that means the end of the list or
    // an error. A broken walk thus looks like a short list, which is why callers check the size
    // before they index.
    std::vector<DiaAlarmImportBack> alarms;
    MXCAlarm a;
    for (HRESULT hr = link.GetFirstAlarm(a); hr == S_OK; hr = link.GetNextAlarm(a))
        alarms.push_back({a.tagId, DiaAlarmImportNarrow(a.io), DiaAlarmImportNarrow(a.text),
                          DiaAlarmImportNarrow(a.group), a.alarmWhenOn, a.infoBlock});
    return alarms;
}

std::vector<std::string> DiaAlarmImportProjects(IZPMXChange_AlarmImport& link)
{
    // Gives each project as name, automatic flag, station and server joined by slashes, for
    // example "PLC1/1/1/0". The numbers are written as they are stored, so station 7 appears as 7
    // and not 07, and an undefined station as -2.
    std::vector<std::string> projects;
    CStringW name;
    int16_t autoImport = 0, station = 0, server = 0;
    for (HRESULT hr = link.GetFirstProject(name, autoImport, station, server); hr == S_OK;
         hr = link.GetNextProject(name, autoImport, station, server))
        projects.push_back(DiaAlarmImportNarrow(name) + "/" + std::to_string(autoImport) + "/" +
                           std::to_string(station) + "/" + std::to_string(server));
    return projects;
}

// Long enough that "LCC " and the name together pass the 69 characters a link's name gets: the
// link node keeps 65 characters of the name, while the project list has to hand back all of it.
const std::string kDiaAlarmImportLongName = "Filling line controller with a name longer than sixty-five characters";

// Runs the link against a filled store, one kind of store per parameter. SetUp fills it through
// the admin's login, and the link logs in with the backend's second account. A test then hands
// over the designer's lists with HandOver, calls DoAlarmImport, and checks both the lists that
// come back and the store itself.
class DiaAlarmImportStoreTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitWidgetLayer());
        // The timings are global to the process, so the short interval chosen here would reach
        // later tests if TearDown did not put the defaults back.
        GetStoreTimings().pollIntervalMs = 50;
        // The local store gets a file in this test's own scratch folder, and the other parameter
        // uses the shared server. An empty server name stops SetUp before a login is tried.
        backend = std::string(GetParam()) == "sqlite" ? LocalTagServer(scratch.Path("data")) : SharedTagServer();
        ASSERT_FALSE(backend.server.empty());
        ASSERT_EQ(CDE_OK, admin.Connect(backend, backend.first, CDE_PACKAGE_DATABASE, "host"));
        ASSERT_EQ(CDE_OK, CDEAddController(admin, "PLC1", 200, &plc1));
        // One text for each way a group can be found: no dash, a dash at the end, and a dash with
        // more text behind it. They go with ALARM0 to ALARM2 in this order, at M100 to M102.
        const char* texts[] = {"plain text", "Pumps-", "Valves-open"};
        for (int i = 0; i < 3; ++i) {
            CDEGlobalTag tag;
            tag.name = "ALARM" + std::to_string(i);
            tag.controllerId = plc1;
            tag.typeCode = 160;
            tag.device = "M";
            tag.address = 100 + i;
            tag.description = "Overheat " + std::to_string(i);
            // The global tag has to be added first, because the alarm tag on the next line refers
            // to it by the id that is returned here.
            ASSERT_EQ(CDE_OK, CDEAddGlobalTag(admin, tag, &globals[i]));
            ASSERT_EQ(CDE_OK, CDEAddAlarmTag(admin, "MM" + std::to_string(i), globals[i], 160, texts[i], nullptr));
        }
        // A plain tag of the controller is no alarm.
        CDEGlobalTag plain;
        plain.name = "SPEED";
        plain.controllerId = plc1;
        plain.typeCode = 30;
        plain.device = "D";
        plain.address = 5;
        ASSERT_EQ(CDE_OK, CDEAddGlobalTag(admin, plain, nullptr));
        ASSERT_EQ(CDE_OK, CDEAddController(admin, kDiaAlarmImportLongName, 201, &plcLong));
        CDEGlobalTag longTag;
        longTag.name = "LEVEL";
        longTag.controllerId = plcLong;
        longTag.typeCode = 160;
        longTag.device = "M";
        longTag.address = 7;
        ASSERT_EQ(CDE_OK, CDEAddGlobalTag(admin, longTag, &globalLong));
        ASSERT_EQ(CDE_OK, CDEAddAlarmTag(admin, "MMLEVEL", globalLong, 160, "Tank-", nullptr));
        // The designer project, without links to these controllers.
        std::string block(580, '\0');
        CDEWriteText(reinterpret_cast<unsigned char*>(block.data()), 0, 256, "Line");
        // The project starts without link nodes, so a first run has to make them itself. Its id is
        // kept because the checks on the store start from it.
        ASSERT_EQ(CDE_OK, CDEAddNode(admin, CDERootNode(admin), "Line", 1, CDE_CLASS_PROJECT, block, &project));

        // Two references are held from here on: the one from AddRef and the one that
        // QueryInterface adds for the interface it returns. TearDown gives back both.
        object = new CZPMXChange;
        object->AddRef();
        void* found = nullptr;
        ASSERT_EQ(S_OK, object->QueryInterface(IID_IZPMXChange_AlarmImport, &found));
        alarms = static_cast<IZPMXChange_AlarmImport*>(found);
        ZPCDEInterface& link = *object->GetConnection();
        link.m_pDriver = std::make_unique<PLCDriver>(TestDriverPath());
        ASSERT_TRUE(link.m_pDriver->SelectPLCModel("Test Serial", "TS-1"));
        // The login data is written under the connection's lock, so whoever takes that lock sees
        // either none of it or the full set. m_bShouldBeConnected is the request to connect.
        link.EnterLock("test");
        link.m_strServer = backend.server.c_str();
        link.m_strDatabaseName = backend.database.c_str();
        link.m_strUserName = backend.second.user.c_str();
        link.m_strPassword = backend.second.password.c_str();
        link.m_strZPProject = "Line";
        link.m_lPLCID = plc1;
        link.m_bShouldBeConnected = 1;
        link.LeaveLock("test");
        // No call here makes the connection; it comes about by itself once the settings are in.
        // The tests need a connected link, so SetUp waits for the status bit before it lets them
        // start.
        ASSERT_TRUE(TagServerEventually([&] { return (link.MXC_GetStatus() & MXC_STATUS_IS_CONNECTED) != 0; }));
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp stopped it halfway, so either pointer can
        // still be null.
        if (alarms)
            alarms->Release();
        if (object)
            object->Release();
        GetStoreTimings() = StoreTimings();
    }
    ZPCDEInterface& Link() { return *object->GetConnection(); }

    // The designer's side before a run: PLC1 on station 1, the long one on
    // station 2, one project the server does not have.
    void HandOver(int16_t useStack = 0)
    {
        // After the name come the automatic flag, the station and the server number. "Ghost" is
        // there to show what becomes of a project that has no controller on the server: a
        // successful run drops it, and a failed write leaves it in the list.
        alarms->ClearProjectList();
        alarms->AddProject(DiaAlarmImportWide("PLC1"), 1, 1, 0);
        alarms->AddProject(DiaAlarmImportWide(kDiaAlarmImportLongName.c_str()), 1, 2, 0);
        alarms->AddProject(DiaAlarmImportWide("Ghost"), 1, 3, 0);
        MXCAlarmAttributes defaults;
        defaults.alarmWhenOn = 1;
        defaults.group = DiaAlarmImportWide("DEFAULT");
        // -1 stands for no info block; the dialog shows it as the empty entry. The tests tell it
        // from the 9 or 11 that a designer's alarm gets.
        defaults.infoBlock = -1;
        alarms->SetDefaultAlarmAttributes(defaults);
        alarms->SetAlarmImportConfiguration(useStack);
    }

    // Declared first and so destroyed last: the local store's file lies in this folder, and the
    // admin's client has to be gone before the folder is.
    ScratchFolder scratch{"diaalarmimport"};
    TagServerBackend backend;
    TagServerClient admin;
    int32_t plc1 = 0;
    int32_t plcLong = 0;
    int32_t globals[3] = {};
    int32_t globalLong = 0;
    int32_t project = 0;
    CZPMXChange* object = nullptr;
    IZPMXChange_AlarmImport* alarms = nullptr;
    ScriptedUser user;
    ScriptedDialogs dialogs;
};

// Two runs in a row on the same store. The first starts from nothing and has to make the links and
// the tags. The second finds them there and must change nothing in the store, while it keeps what
// the designer set on an alarm.
TEST_P(DiaAlarmImportStoreTest, AnAutomaticRunTakesEveryAlarmTagAndKeepsTheDesignersAttributesAfterwards)
{
    HandOver();
    // An alarm of the designer whose tag the server does not have goes.
    alarms->AddAlarm(MXCAlarm{{}, 99999, DiaAlarmImportWide("M1"), DiaAlarmImportWide("gone")});
    ASSERT_EQ(S_OK, alarms->DoAlarmImport(0));

    const std::string longLink = ("LCC " + kDiaAlarmImportLongName).substr(0, 69);
    const auto stored = DiaAlarmImportOnStore(admin, project);
    // SPEED is missing from the expected set although it belongs to PLC1, since no alarm tag
    // refers to it. The long controller's link appears under its cut name.
    EXPECT_EQ((std::map<std::string, std::set<std::string>>{{"LCC PLC1", {"ALARM0", "ALARM1", "ALARM2"}},
                                                            {longLink, {"LEVEL"}}}),
              stored);
    EXPECT_EQ(69u, longLink.size());

    auto back = DiaAlarmImportAlarms(*alarms);
    ASSERT_EQ(4u, back.size());
    // Decimal for the test driver's M, station 1 in front.
    EXPECT_EQ(globals[0], back[0].tagId);
    // The number stays 100 because SetUp gave the link a driver. The first alarm's tag text has no
    // dash, so its group is the default one, and the next two take theirs from the text before the
    // dash.
    EXPECT_EQ("01:M100", back[0].io);
    EXPECT_EQ("Overheat 0", back[0].text);
    EXPECT_EQ("DEFAULT", back[0].group);
    EXPECT_EQ("01:M101", back[1].io);
    EXPECT_EQ("Overheat 1", back[1].text);
    EXPECT_EQ("Pumps", back[1].group);
    EXPECT_EQ("01:M102", back[2].io);
    EXPECT_EQ("Valves-open Overheat 2", back[2].text);
    EXPECT_EQ("Valves", back[2].group);
    EXPECT_EQ("02:M7", back[3].io);
    EXPECT_EQ((std::vector<std::string>{"PLC1/1/1/0", kDiaAlarmImportLongName + "/1/2/0"}),
              DiaAlarmImportProjects(*alarms));

    // The next run reads the choice back: the designer's attributes of a
    // chosen tag stay, its texts come from the server.
    HandOver();
    // Each value here differs from the default, so its origin can be seen afterwards. The group,
    // the 0 and the 9 have to come back, while "old" has to give way to the I/O text built from
    // the server's tag. The neighbour without such an alarm stays at -1.
    MXCAlarm mine;
    mine.tagId = globals[0];
    mine.io = DiaAlarmImportWide("old");
    mine.alarmWhenOn = 0;
    mine.infoBlock = 9;
    mine.group = DiaAlarmImportWide("Mine");
    alarms->AddAlarm(mine);
    ASSERT_EQ(S_OK, alarms->DoAlarmImport(0));
    back = DiaAlarmImportAlarms(*alarms);
    ASSERT_EQ(4u, back.size());
    EXPECT_EQ("01:M100", back[0].io);
    EXPECT_EQ("Mine", back[0].group);
    EXPECT_EQ(0, back[0].alarmWhenOn);
    EXPECT_EQ(9, back[0].infoBlock);
    EXPECT_EQ(-1, back[1].infoBlock);
    EXPECT_EQ(stored, DiaAlarmImportOnStore(admin, project));
}

// Each project lacks one of the two conditions: PLC1 has a station but no automatic flag, and the
// other has the flag but the undefined station -2. The run still succeeds, yet it writes nothing
// and yields no alarms.
TEST_P(DiaAlarmImportStoreTest, AProjectWithoutAutomaticSynchronisationOrStationStaysAsRead)
{
    alarms->ClearProjectList();
    alarms->AddProject(DiaAlarmImportWide("PLC1"), 0, 1, 0);
    alarms->AddProject(DiaAlarmImportWide(kDiaAlarmImportLongName.c_str()), 1, -2, 0);
    ASSERT_EQ(S_OK, alarms->DoAlarmImport(0));
    EXPECT_TRUE(DiaAlarmImportOnStore(admin, project).empty());
    EXPECT_TRUE(DiaAlarmImportAlarms(*alarms).empty());
    // Every controller of the server comes back, with the run's settings.
    EXPECT_EQ((std::vector<std::string>{"PLC1/0/1/0", kDiaAlarmImportLongName + "/1/-2/0"}),
              DiaAlarmImportProjects(*alarms));
}

// A refused add for want of a controller link is answered by making the link node and trying once
// more. The hook refuses the second try too, so the run has to give up there and not go round
// again or move on to the next controller.
TEST_P(DiaAlarmImportStoreTest, ASecondMissingLinkEndsTheWriteUnderTheConnectionsLock)
{
    HandOver();
    alarms->AddAlarm(MXCAlarm{{}, 99999, DiaAlarmImportWide("M1"), DiaAlarmImportWide("kept")});
    std::atomic<int> adds{0};
    std::atomic<int> unlocked{0};
    ZPCDEInterface& link = Link();
    // The hook is asked by the name of the call, and any result other than CDE_OK stands in for
    // the store's own answer. Calls other than AddCDEtags go through, so the link node really gets
    // made.
    link.SetFaults([&](const char* call) {
        if (std::string(call) != "AddCDEtags")
            return CDE_OK;
        ++adds;
        // Another thread cannot take the connection's lock meanwhile.
        const bool free = std::async(std::launch::async, [&] {
                              // The attempt has to come from a thread of its own, since a lock may
                              // well let its present holder in again and would then look free. A
                              // lock that was obtained is released at once, and get() waits for
                              // the attempt to end before the hook returns.
                              const bool got = link.m_lock.try_lock();
                              if (got)
                                  link.m_lock.unlock();
                              return got;
                          }).get();
        unlocked += free ? 1 : 0;
        return CDE_NO_CONTROLLER_LINK;
    });
    user.Answer(IDOK);
    EXPECT_EQ(S_FALSE, alarms->DoAlarmImport(0));
    // The hook refers to locals of this test by reference, so it has to be taken out before they
    // go, and before anything else uses the link.
    link.SetFaults(nullptr);
    EXPECT_EQ(2, adds.load());
    EXPECT_EQ(0, unlocked.load());
    ASSERT_EQ(1u, user.Shown().size());
    EXPECT_EQ(0u, std::string(user.Shown()[0].text)
                      .find("Failed to write data for Alarm Tag Synchronisation to "
                            "MXChange.\n"));
    EXPECT_EQ("Panelforge Automatic Alarm Tag Synchronisation", std::string(user.Shown()[0].caption));
    // The link node was made once; nothing else changed.
    EXPECT_EQ((std::map<std::string, std::set<std::string>>{{"LCC PLC1", {}}}), DiaAlarmImportOnStore(admin, project));
    // Unlike after a successful run, the alarm without a tag is still there and so is "Ghost": the
    // designer's lists are replaced only when the write went through.
    const auto back = DiaAlarmImportAlarms(*alarms);
    ASSERT_EQ(1u, back.size());
    EXPECT_EQ("kept", back[0].text);
    EXPECT_EQ(3u, DiaAlarmImportProjects(*alarms).size());
}

// The entries of a combo box of the dialog.
std::vector<CString> DiaAlarmImportCombo(CDialog& d, int id)
{
    // A control that is missing or is not a combo box gives an empty vector rather than a crash,
    // so the comparison in the test reports it.
    std::vector<CString> entries;
    auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(id));
    for (int i = 0; combo && i < combo->GetCount(); ++i)
        entries.push_back(combo->GetLBText(i));
    return entries;
}

// The rows of a list of the dialog, their cells joined by '|'.
std::vector<std::string> DiaAlarmImportRows(COEListCtrl& list, int columns)
{
    // An empty cell leaves two bars next to each other, as in "MM+|PLC1|Yes||01", where the fourth
    // column has no text.
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::string text;
        for (int column = 0; column < columns; ++column)
            text += (column ? "|" : "") + std::string(list.GetItemText(row, column));
        rows.push_back(text);
    }
    return rows;
}

bool DiaAlarmImportEnabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled(); }

// Qt's click() does nothing on a disabled button, so a test that clicks one sees no change. On a
// check box it flips the present state, so the result depends on what was shown before.
void DiaAlarmImportClick(CDialog& d, int id) { qobject_cast<QAbstractButton*>(FindControl(&d, id))->click(); }

// Drives the dialog the way a user does: a project without a station blocks both the selection of
// its tags and OK, then gets its station, and a tag of another project is moved back. What the run
// leaves in the store and in the lists is checked after the dialog has closed.
TEST_P(DiaAlarmImportStoreTest, AnInteractiveRunMovesATagBackAndRemovesItFromTheStore)
{
    HandOver();
    ASSERT_EQ(S_OK, alarms->DoAlarmImport(0));
    // A controller the designer names in no project comes later.
    int32_t plc9 = 0;
    ASSERT_EQ(CDE_OK, CDEAddController(admin, "PLC9", 202, &plc9));
    CDEGlobalTag tag;
    tag.name = "ALARM9";
    tag.controllerId = plc9;
    tag.typeCode = 160;
    tag.device = "M";
    tag.address = 9;
    int32_t global9 = 0;
    ASSERT_EQ(CDE_OK, CDEAddGlobalTag(admin, tag, &global9));
    ASSERT_EQ(CDE_OK, CDEAddAlarmTag(admin, "MM9", global9, 160, "", nullptr));
    // The designer's list is handed over again without PLC9, so the dialog knows that controller
    // from the server only and shows its station as "Undefined".
    HandOver();

    dialogs.Expect(IDD_MXC_ALARM_IMPORT, IDOK, [&](CDialog& d) {
        auto& dialog = dynamic_cast<xchlink::CDiaAlarmImport&>(d);
        EXPECT_EQ("VOX Programmer+ Alarm Tag Synchronisation", std::string(d.GetWindowText()));
        EXPECT_EQ((std::vector<std::string>{"MM+|PLC1|Yes||01", "MM+|" + kDiaAlarmImportLongName + "|Yes||02",
                                            "MM+|PLC9|Yes||Undefined"}),
                  DiaAlarmImportRows(dialog.m_listProjectCtrl, 5));
        EXPECT_EQ("Station no. (MNet...)", std::string(dialog.m_listProjectCtrl.GetColumnHeading(4)));
        EXPECT_EQ(0, dialog.m_listAvailable.GetItemCount());
        // These five act on a chosen project or on chosen tags, so they stay disabled until a
        // project row is clicked.
        for (int id : {IDC_MXC_AI_PROPERTIES, IDC_MXC_AI_SELECT, IDC_MXC_AI_DESELECT, IDC_MXC_AI_SELECT_ALL,
                       IDC_MXC_AI_DESELECT_ALL})
            EXPECT_FALSE(DiaAlarmImportEnabled(d, id)) << id;

        // The project nobody named: none of its tags selected, and none
        // can be while it has no station.
        dialog.m_listProjectCtrl.ClickRow(2);
        EXPECT_EQ(std::vector<std::string>{"ALARM9|M9||"}, DiaAlarmImportRows(dialog.m_listAvailable, 4));
        EXPECT_EQ(0, dialog.m_listSelected.GetItemCount());
        EXPECT_TRUE(DiaAlarmImportEnabled(d, IDC_MXC_AI_PROPERTIES));
        EXPECT_TRUE(DiaAlarmImportEnabled(d, IDC_MXC_AI_SELECT_ALL));
        dialog.m_listAvailable.ClickRow(0);
        EXPECT_TRUE(DiaAlarmImportEnabled(d, IDC_MXC_AI_SELECT));
        // Each answer is queued before the button that brings up the message. A refused selection
        // leaves the tag in the available list, and a refused OK leaves the dialog open.
        user.Answer(IDOK);
        d.PressButton(IDC_MXC_AI_SELECT);
        ASSERT_EQ(1u, user.Shown().size());
        EXPECT_EQ("Projects must have a station number", std::string(user.Shown()[0].text));
        EXPECT_EQ(1, dialog.m_listAvailable.GetItemCount());
        user.Answer(IDOK);
        d.PressButton(IDOK);
        ASSERT_EQ(2u, user.Shown().size());
        EXPECT_EQ("All projects must have a station number", std::string(user.Shown()[1].text));
        EXPECT_FALSE(d.IsEnded());

        // Its properties, by double-click: station 07.
        dialogs.Expect(IDD_MXC_PROJECT_PROPERTIES, IDOK, [](CDialog& p) {
            EXPECT_EQ("MXChange GX IEC Developer Project properties", std::string(p.GetWindowText()));
            EXPECT_EQ("PLC9", std::string(p.GetDlgItemText(IDC_MXC_PP_NAME)));
            EXPECT_EQ("MM+", std::string(p.GetDlgItemText(IDC_MXC_PP_TYPE)));
            TypeInto(&p, IDC_MXC_PP_STATION, "07");
        });
        // The properties dialog opens inside this call, while the outer dialog's handler is still
        // running, so what to do with it has to be laid down beforehand. The "07" typed there
        // shows in the row at once and comes back as station 7 at the end.
        dialog.m_listProjectCtrl.OnLButtonDblClk(0, CPoint(5, 5));
        EXPECT_EQ("MM+|PLC9|Yes||07", DiaAlarmImportRows(dialog.m_listProjectCtrl, 5)[2]);

        // PLC1: its three tags are selected; ALARM1 goes back with "<".
        dialog.m_listProjectCtrl.ClickRow(0);
        EXPECT_EQ((std::vector<std::string>{"ALARM0|M100|plain text|Overheat 0", "ALARM1|M101|Pumps-|Overheat 1",
                                            "ALARM2|M102|Valves-open|Overheat 2"}),
                  DiaAlarmImportRows(dialog.m_listSelected, 4));
        // With every tag of PLC1 selected there is nothing left to select, so the two "all"
        // buttons are in opposite states.
        EXPECT_TRUE(DiaAlarmImportEnabled(d, IDC_MXC_AI_DESELECT_ALL));
        EXPECT_FALSE(DiaAlarmImportEnabled(d, IDC_MXC_AI_SELECT_ALL));
        dialog.m_listSelected.ClickRow(1);
        EXPECT_TRUE(DiaAlarmImportEnabled(d, IDC_MXC_AI_ALARM_GROUP));
        EXPECT_EQ("Pumps", std::string(d.GetDlgItemText(IDC_MXC_AI_ALARM_GROUP)));
        d.PressButton(IDC_MXC_AI_DESELECT);
        EXPECT_EQ(std::vector<std::string>{"ALARM1|M101|Pumps-|Overheat 1"},
                  DiaAlarmImportRows(dialog.m_listAvailable, 4));
        EXPECT_EQ(2, dialog.m_listSelected.GetItemCount());
        // The moved tag took the selection with it, and without a chosen alarm the group field is
        // disabled again.
        EXPECT_FALSE(DiaAlarmImportEnabled(d, IDC_MXC_AI_ALARM_GROUP));
    });
    ASSERT_EQ(S_OK, alarms->DoAlarmImport(1));
    // Still the two messages from before: the final OK raises none, since PLC9 has its station by
    // now.
    EXPECT_EQ(2u, user.Shown().size());

    const std::string longLink = ("LCC " + kDiaAlarmImportLongName).substr(0, 69);
    // ALARM1 is gone from the store, and there is no link for PLC9 because none of its tags was
    // selected. PLC9 nevertheless joins the designer's project list below.
    EXPECT_EQ((std::map<std::string, std::set<std::string>>{{"LCC PLC1", {"ALARM0", "ALARM2"}}, {longLink, {"LEVEL"}}}),
              DiaAlarmImportOnStore(admin, project));
    std::vector<int32_t> ids;
    for (const auto& alarm : DiaAlarmImportAlarms(*alarms))
        ids.push_back(alarm.tagId);
    EXPECT_EQ((std::vector<int32_t>{globals[0], globals[2], globalLong}), ids);
    EXPECT_EQ((std::vector<std::string>{"PLC1/1/1/0", kDiaAlarmImportLongName + "/1/2/0", "PLC9/1/7/0"}),
              DiaAlarmImportProjects(*alarms));
}

// Makes the write fail after the dialog has read the store, then checks which of the dialog's
// results are kept. The alarm stack setting is, and the lists stay as they were handed over.
TEST_P(DiaAlarmImportStoreTest, AFailedWriteKeepsTheListsAndStoresTheAlarmStackSetting)
{
    HandOver();
    ASSERT_EQ(S_OK, alarms->DoAlarmImport(0));
    const auto before = DiaAlarmImportOnStore(admin, project);
    HandOver();
    dialogs.Expect(IDD_MXC_ALARM_IMPORT, IDOK, [&](CDialog& d) {
        auto& dialog = dynamic_cast<xchlink::CDiaAlarmImport&>(d);
        // Someone else takes ALARM1 out of the designer project meanwhile.
        const int32_t projects[] = {project, 0};
        // The list of project ids ends with a 0. The tag goes after the dialog has filled its
        // lists, so the dialog still shows ALARM1, and the run's own attempt to remove it meets a
        // tag that is no longer there.
        ASSERT_EQ(CDE_OK, admin.DeleteCDEtag(CDE_SYNCHRONOUS, nullptr, "ALARM1", 0, plc1, projects, 1000));
        dialog.m_listProjectCtrl.ClickRow(0);
        dialog.m_listSelected.ClickRow(1);
        d.PressButton(IDC_MXC_AI_DESELECT);
        DiaAlarmImportClick(d, IDC_MXC_AI_USE_ALARM_STACK);
        user.Answer(IDOK);
    });
    EXPECT_EQ(S_FALSE, alarms->DoAlarmImport(1));
    ASSERT_EQ(1u, user.Shown().size());
    EXPECT_EQ("Failed to write data for Alarm Tag Synchronisation to MXChange.\nTag ALARM1 was not found in every "
              "project",
              std::string(user.Shown()[0].text));
    EXPECT_EQ("Panelforge Alarm Tag Synchronisation", std::string(user.Shown()[0].caption));
    // The type also carries the button flags, so the mask takes out the icon part before the
    // comparison.
    EXPECT_EQ(MB_ICONERROR, user.Shown()[0].type & MB_ICONMASK);
    int16_t stack = 0;
    ASSERT_EQ(S_OK, alarms->GetAlarmImportConfiguration(stack));
    EXPECT_EQ(1, stack);
    // Four alarms although ALARM1 was deselected, and "Ghost" below: the choice made in the dialog
    // is dropped along with the failed write.
    EXPECT_EQ(4u, DiaAlarmImportAlarms(*alarms).size());
    EXPECT_EQ((std::vector<std::string>{"PLC1/1/1/0", kDiaAlarmImportLongName + "/1/2/0", "Ghost/1/3/0"}),
              DiaAlarmImportProjects(*alarms));
    (void)before;
}

// Two dialogs in turn. The first changes the default attributes and is cancelled, the second
// changes one alarm and is confirmed, so the two sets of controls can be told apart by what comes
// back.
TEST_P(DiaAlarmImportStoreTest, TheDefaultsAndTheChosenAlarmAreEditedInPlace)
{
    HandOver();
    alarms->ClearBlockList();
    alarms->AddBlock(20, DiaAlarmImportWide("Zeta"));
    alarms->AddBlock(11, DiaAlarmImportWide("Alpha"));
    ASSERT_EQ(S_OK, alarms->DoAlarmImport(0));
    HandOver();

    // Cancel: the default values changed stay; nothing is written.
    dialogs.Expect(IDD_MXC_ALARM_IMPORT, IDCANCEL, [&](CDialog& d) {
        // Qt gives a control the keyboard focus only in an active window, and the check of the I/O
        // text further down hangs on the focus moving.
        ActivateDialog(&d);
        // The blocks were added as Zeta, then Alpha, but the list is sorted by name with the empty
        // entry in front.
        EXPECT_EQ(std::vector<CString>({"", "Alpha", "Zeta"}), DiaAlarmImportCombo(d, IDC_MXC_AI_DEF_INFO_BLOCK));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_MXC_AI_DEF_ON));
        DiaAlarmImportClick(d, IDC_MXC_AI_DEF_ACK_REQUIRED);
        DiaAlarmImportClick(d, IDC_MXC_AI_DEF_OFF);
        ChooseComboEntry(&d, IDC_MXC_AI_DEF_INFO_BLOCK, "Zeta");
        TypeInto(&d, IDC_MXC_AI_DEF_ACK_NOTIFY, "M5");
        // A text the driver refuses: the message, and the focus back.
        TypeInto(&d, IDC_MXC_AI_DEF_REMOTE_ACK, "Q5");
        // The text is checked when the control loses the focus, so the focus is first put there
        // and then moved on. The message opens inside that second setFocus, which is why its
        // answer is queued before it, and afterwards the focus has to be back on the refused text.
        FindControl(&d, IDC_MXC_AI_DEF_REMOTE_ACK)->setFocus();
        user.Answer(IDOK);
        FindControl(&d, IDC_MXC_AI_DEF_ACK_NOTIFY)->setFocus();
        ASSERT_EQ(1u, user.Shown().size());
        EXPECT_EQ(0u, std::string(user.Shown()[0].text).find("I/O validation error:"));
        EXPECT_EQ("Panelforge Alarm Tag Synchronisation", std::string(user.Shown()[0].caption));
        EXPECT_EQ(IDC_MXC_AI_DEF_REMOTE_ACK, FocusedControlId());
        TypeInto(&d, IDC_MXC_AI_DEF_REMOTE_ACK, "");
    });
    // Cancel gives S_FALSE, yet the changed defaults are kept: Off makes alarmWhenOn 0, the
    // acknowledgement is 1, and "Zeta" stands for block 20. The group was not touched and stays
    // "DEFAULT".
    EXPECT_EQ(S_FALSE, alarms->DoAlarmImport(1));
    MXCAlarmAttributes defaults;
    ASSERT_EQ(S_OK, alarms->GetDefaultAlarmAttributes(defaults));
    EXPECT_EQ((std::vector<int>{0, 1, 20}),
              (std::vector<int>{defaults.alarmWhenOn, defaults.ackRequired, defaults.infoBlock}));
    EXPECT_EQ("M5", DiaAlarmImportNarrow(defaults.ioAckNotify));
    EXPECT_EQ("DEFAULT", DiaAlarmImportNarrow(defaults.group));

    // The chosen alarm: its controls show it and change it; two chosen
    // clear and disable them.
    dialogs.Expect(IDD_MXC_ALARM_IMPORT, IDOK, [&](CDialog& d) {
        auto& dialog = dynamic_cast<xchlink::CDiaAlarmImport&>(d);
        dialog.m_listProjectCtrl.ClickRow(0);
        dialog.m_listSelected.ClickRow(0);
        // The chosen alarm's controls have the ids of the default controls plus a fixed offset. On
        // is checked here although the default was just turned off, because the alarm got its
        // value in the earlier run.
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_MXC_AI_DEF_ON + IDC_MXC_AI_ALARM_OFFSET));
        EXPECT_EQ("", ComboEntryShown(&d, IDC_MXC_AI_DEF_INFO_BLOCK + IDC_MXC_AI_ALARM_OFFSET));
        DiaAlarmImportClick(d, IDC_MXC_AI_DEF_HISTORY + IDC_MXC_AI_ALARM_OFFSET);
        ChooseComboEntry(&d, IDC_MXC_AI_DEF_INFO_BLOCK + IDC_MXC_AI_ALARM_OFFSET, "Alpha");
        // With the control key the click adds the second row to the selection. No single alarm can
        // be shown then, so the controls are cleared and disabled, and that clearing must not
        // reach either alarm.
        dialog.m_listSelected.ClickRow(1, MK_CONTROL);
        EXPECT_FALSE(DiaAlarmImportEnabled(d, IDC_MXC_AI_DEF_HISTORY + IDC_MXC_AI_ALARM_OFFSET));
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_MXC_AI_DEF_ON + IDC_MXC_AI_ALARM_OFFSET));
        EXPECT_EQ("", std::string(d.GetDlgItemText(IDC_MXC_AI_ALARM_GROUP)));
    });
    ASSERT_EQ(S_OK, alarms->DoAlarmImport(1));
    MXCAlarm first;
    ASSERT_EQ(S_OK, alarms->GetFirstAlarm(first));
    EXPECT_EQ(globals[0], first.tagId);
    // The history flag and block 11 set before the second row was added are still on the first
    // alarm, while the second alarm keeps its 0.
    EXPECT_EQ(1, first.history);
    EXPECT_EQ(11, first.infoBlock);
    MXCAlarm second;
    ASSERT_EQ(S_OK, alarms->GetNextAlarm(second));
    EXPECT_EQ(0, second.history);
}

// ===== the project properties

TEST(DiaMXChangeProjectProperties, TheStationAndServerTextsBecomeNumbersOnOK)
{
    ASSERT_TRUE(InitWidgetLayer());
    ZPCDEInterface link;
    // These two fill the server list of the dialog. The texts typed below need not be among them,
    // as the row with server 9 shows.
    link.m_listTSNPServers.push_back(std::make_unique<CMXCTSNPServer>(4));
    link.m_listTSNPServers.push_back(std::make_unique<CMXCTSNPServer>(12));
    struct Case {
        const char* station;
        const char* server;
        int16_t stationNo;
        int16_t serverNo;
    };
    // A number at the start of the text counts and the rest is ignored, so "63 and more" gives 63
    // and "9x" gives 9. "Host" becomes -1. A negative or unreadable station falls back to -2, the
    // undefined one, and a server that is empty, 0 or negative becomes 0.
    const Case cases[] = {{"Host", "4", -1, 4}, {"Undefined", "", -2, 0}, {"07", "12", 7, 12},
                          {"-3", "-1", -2, 0},  {"x", "0", -2, 0},        {"63 and more", "9x", 63, 9}};
    for (const Case& c : cases) {
        CMXCAlarmProject project;
        project.m_strName = "PLC1";
        // Station 5 has to appear as "05" when the dialog opens, and each row then types over it,
        // so no expected value is simply the one it started with.
        project.m_sStationNo = 5;
        ScriptedDialogs dialogs;
        dialogs.Expect(IDD_MXC_PROJECT_PROPERTIES, IDOK, [&](CDialog& d) {
            EXPECT_EQ("05", std::string(d.GetDlgItemText(IDC_MXC_PP_STATION)));
            EXPECT_TRUE(d.IsDlgButtonChecked(IDC_MXC_PP_AUTO));
            TypeInto(&d, IDC_MXC_PP_STATION, c.station);
            TypeInto(&d, IDC_MXC_PP_TSNP, c.server);
            DiaAlarmImportClick(d, IDC_MXC_PP_AUTO);
        });
        CDiaMXChangeProjectProperties dialog(link, project, false, nullptr);
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ(c.stationNo, project.m_sStationNo) << c.station;
        EXPECT_EQ(c.serverNo, project.m_sTSNPServer) << c.server;
        // The box was checked at the start without the test setting it, so one click turns the
        // automatic synchronisation off.
        EXPECT_EQ(0, project.m_bAutoSync);
    }

    // The lists; with the alarm stack no "Host"; Cancel changes nothing.
    for (bool stack : {false, true}) {
        CMXCAlarmProject project;
        project.m_sStationNo = -1;
        project.m_sTSNPServer = 12;
        ScriptedDialogs dialogs;
        dialogs.Expect(IDD_MXC_PROJECT_PROPERTIES, IDCANCEL, [&](CDialog& d) {
            const std::vector<CString> stations = DiaAlarmImportCombo(d, IDC_MXC_PP_STATION);
            // "Undefined", "Host" and the stations 00 to 63 make 1 + 1 + 64 = 66 entries, and
            // without "Host" there are 65.
            ASSERT_EQ(stack ? 65u : 66u, stations.size());
            EXPECT_EQ("Undefined", std::string(stations[0]));
            EXPECT_EQ(stack ? "00" : "Host", std::string(stations[1]));
            EXPECT_EQ("63", std::string(stations.back()));
            // The servers are sorted as text, so "12" comes before "4", with the empty entry for
            // no server in front.
            EXPECT_EQ(std::vector<CString>({"", "12", "4"}), DiaAlarmImportCombo(d, IDC_MXC_PP_TSNP));
            EXPECT_EQ("12", std::string(d.GetDlgItemText(IDC_MXC_PP_TSNP)));
            TypeInto(&d, IDC_MXC_PP_STATION, "09");
        });
        CDiaMXChangeProjectProperties dialog(link, project, stack, nullptr);
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        // The typed "09" is dropped by Cancel. The host station -1 also survives in the round with
        // the alarm stack, where the list does not offer it.
        EXPECT_EQ(-1, project.m_sStationNo);
        EXPECT_EQ(12, project.m_sTSNPServer);
    }
}

// Runs each TEST_P of the suite once per store. The strings reach SetUp through GetParam, where
// "sqlite" picks the local store and the other value the shared server.
INSTANTIATE_TEST_SUITE_P(Stores, DiaAlarmImportStoreTest, ::testing::Values("sqlite", "postgres"), TagServerName);

} // namespace
