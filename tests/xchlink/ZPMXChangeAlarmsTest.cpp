// The link's alarm-import interface without a server: what the designer
// hands over comes back in a fixed order, replaced by tag id, with its
// texts converted both ways.
#include "xchlink/ZPMXChange.h"

#include "platform/base/CodePage.h"
#include "xchlink/MXCAlarms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The link object's alarm-import interface, released with the holder.
struct ZPMXChangeAlarmsLink {
    // Takes two references: AddRef for the object itself and the one QueryInterface adds for the
    // interface it returns. If the query fails, alarms stays null; the expectation here does not
    // stop the test, so the test has to check the pointer before using it.
    ZPMXChangeAlarmsLink()
    {
        object = new CZPMXChange;
        object->AddRef();
        void* found = nullptr;
        EXPECT_EQ(S_OK, object->QueryInterface(IID_IZPMXChange_AlarmImport, &found));
        // The cast is valid because the void pointer came from a query for this very interface;
        // asking for another identifier would make it wrong.
        alarms = static_cast<IZPMXChange_AlarmImport*>(found);
    }
    ~ZPMXChangeAlarmsLink()
    {
        // Gives back both references, the interface first, so that the object still exists while
        // its interface is released.
        if (alarms)
            alarms->Release();
        object->Release();
    }
    // A copy would release the same two references a second time.
    ZPMXChangeAlarmsLink(const ZPMXChangeAlarmsLink&) = delete;
    ZPMXChangeAlarmsLink& operator=(const ZPMXChangeAlarmsLink&) = delete;

    CZPMXChange* object = nullptr;
    IZPMXChange_AlarmImport* alarms = nullptr;
};

// Reads the text in the current ANSI code page. Expected values go through the same conversion as
// the input, so the comparisons hold on whatever page is set.
CStringW ZPMXChangeAlarmsWide(const char* text) { return MultiByteToWide(GetAnsiCodePage(), text); }

// Builds an alarm that differs only in id, address, text and info block; the other values are
// fixed, and the tests below compare against them.
MXCAlarm ZPMXChangeAlarmsAlarm(int32_t id, const char* io, const char* text, int16_t infoBlock)
{
    MXCAlarm alarm;
    alarm.tagId = id;
    alarm.io = ZPMXChangeAlarmsWide(io);
    alarm.text = ZPMXChangeAlarmsWide(text);
    alarm.alarmWhenOn = 0;
    alarm.ioAckNotify = ZPMXChangeAlarmsWide("M7");
    alarm.reset = 1;
    alarm.ioRemoteAck = ZPMXChangeAlarmsWide("M8");
    alarm.group = ZPMXChangeAlarmsWide("Pumps");
    alarm.infoBlock = infoBlock;
    alarm.ackRequired = 1;
    alarm.history = 0;
    alarm.toPrinter = 1;
    return alarm;
}

TEST(ZPMXChangeAlarms, ListsComeBackInAFixedOrderAndAlarmsAreReplacedByTagId)
{
    ZPMXChangeAlarmsLink link;
    ASSERT_NE(nullptr, link.alarms);
    IZPMXChange_AlarmImport& a = *link.alarms;

    CStringW name;
    int16_t autoImport = 0, station = 0, server = 0;
    // An empty list answers S_FALSE, which COM counts as success. Callers must compare with S_OK
    // and not merely test for failure.
    EXPECT_EQ(S_FALSE, a.GetFirstProject(name, autoImport, station, server));
    EXPECT_EQ(S_OK, a.AddProject(ZPMXChangeAlarmsWide("PLC1"), 1, 5, 3));
    // The literal is split because a hexadecimal escape takes in every hexadecimal digit that
    // follows: the f of the next part would otherwise become part of the character's code.
    EXPECT_EQ(S_OK, a.AddProject(ZPMXChangeAlarmsWide("Pr\xfc"
                                                      "fstand"),
                                 0, -2, 0));
    ASSERT_EQ(S_OK, a.GetFirstProject(name, autoImport, station, server));
    EXPECT_EQ(ZPMXChangeAlarmsWide("PLC1"), name);
    EXPECT_EQ((std::vector<int>{1, 5, 3}), (std::vector<int>{autoImport, station, server}));
    ASSERT_EQ(S_OK, a.GetNextProject(name, autoImport, station, server));
    EXPECT_EQ(ZPMXChangeAlarmsWide("Pr\xfc"
                                   "fstand"),
              name);
    EXPECT_EQ((std::vector<int>{0, -2, 0}), (std::vector<int>{autoImport, station, server}));
    EXPECT_EQ(S_FALSE, a.GetNextProject(name, autoImport, station, server));
    // Running off the end also clears the name, so the last project cannot be mistaken for another
    // one.
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(S_OK, a.ClearProjectList());
    EXPECT_EQ(S_FALSE, a.GetFirstProject(name, autoImport, station, server));

    // Alarms: in ascending tag id whatever the order of adding; a second
    // alarm of an id replaces the first.
    for (int32_t id : {30, 10, 20})
        EXPECT_EQ(S_OK, a.AddAlarm(ZPMXChangeAlarmsAlarm(id, "M100", "first", 2)));
    // Replaces the alarm of tag 10 with other address, text and info block, so the checks below
    // can tell the second version from the first.
    EXPECT_EQ(S_OK, a.AddAlarm(ZPMXChangeAlarmsAlarm(10, "05:M1",
                                                     "Pumpe \xfc"
                                                     "berhitzt",
                                                     -1)));
    std::vector<int32_t> ids;
    MXCAlarm back;
    // Tag 10 was added second but comes first, as the order is by id. The result is kept because
    // the loop further down continues from this call.
    HRESULT hr = a.GetFirstAlarm(back);
    ASSERT_EQ(S_OK, hr);
    EXPECT_EQ(ZPMXChangeAlarmsWide("05:M1"), back.io);
    EXPECT_EQ(ZPMXChangeAlarmsWide("Pumpe \xfc"
                                   "berhitzt"),
              back.text);
    EXPECT_EQ(-1, back.infoBlock);
    EXPECT_EQ(ZPMXChangeAlarmsWide("M7"), back.ioAckNotify);
    EXPECT_EQ(ZPMXChangeAlarmsWide("M8"), back.ioRemoteAck);
    EXPECT_EQ(ZPMXChangeAlarmsWide("Pumps"), back.group);
    EXPECT_EQ((std::vector<int>{0, 1, 1, 0, 1}),
              (std::vector<int>{back.alarmWhenOn, back.reset, back.ackRequired, back.history, back.toPrinter}));
    // Begins with the alarm already fetched and stores its id before asking for the next, so 10 is
    // neither lost nor listed twice. Three ids from four additions show that the replacement added
    // no entry.
    for (; hr == S_OK; hr = a.GetNextAlarm(back))
        ids.push_back(back.tagId);
    EXPECT_EQ((std::vector<int32_t>{10, 20, 30}), ids);
    EXPECT_EQ(S_FALSE, a.GetNextAlarm(back));
    EXPECT_EQ(S_OK, a.ClearAlarmList());
    EXPECT_EQ(S_FALSE, a.GetFirstAlarm(back));

    // Defaults and the alarm-stack setting.
    MXCAlarmAttributes defaults = ZPMXChangeAlarmsAlarm(0, "", "", 4);
    EXPECT_EQ(S_OK, a.SetDefaultAlarmAttributes(defaults));
    MXCAlarmAttributes read;
    ASSERT_EQ(S_OK, a.GetDefaultAlarmAttributes(read));
    EXPECT_EQ(4, read.infoBlock);
    EXPECT_EQ(ZPMXChangeAlarmsWide("Pumps"), read.group);
    EXPECT_EQ(ZPMXChangeAlarmsWide("M7"), read.ioAckNotify);
    // Starts at a value that was never set, so the 1 read back must come from the link.
    int16_t stack = 7;
    EXPECT_EQ(S_OK, a.SetAlarmImportConfiguration(1));
    ASSERT_EQ(S_OK, a.GetAlarmImportConfiguration(stack));
    EXPECT_EQ(1, stack);
}

TEST(ZPMXChangeAlarms, AControllerProjectHasAStationUnlessUndefinedOrTheHostUnderTheAlarmStack)
{
    struct Case {
        int16_t station;
        bool stack;
        // Whether the project counts as having a station.
        bool has;
    };
    // The host station is the one case here that appears with both settings: it counts without the
    // alarm stack and not with it. The ordinary numbers 0 and 63 count.
    const Case cases[] = {{kMXCStationUndefined, false, false},
                          {kMXCStationHost, false, true},
                          {kMXCStationHost, true, false},
                          {0, true, true},
                          {63, false, true}};
    for (const Case& c : cases) {
        CMXCAlarmProject project;
        project.m_sStationNo = c.station;
        EXPECT_EQ(c.has, project.HasStation(c.stack)) << c.station << " " << c.stack;
    }

    // A project copy takes the settings only.
    CMXCAlarmProject project;
    project.m_strName = "PLC1";
    project.m_sStationNo = 4;
    project.m_bAutoSync = 0;
    project.m_sTSNPServer = 2;
    project.m_lPLCID = 77;
    auto alarm = std::make_unique<CMXCAlarm>();
    alarm->m_lTagID = 5;
    alarm->m_pNode = std::make_unique<CMXCNode>();
    // The map takes over the alarm and the local pointer is null afterwards, which is why it is
    // looked up by its tag id from here on.
    project.m_mapSelected.Add(std::move(alarm));
    const CMXCAlarmProject copy(project);
    EXPECT_EQ("PLC1", std::string(copy.m_strName));
    // The last value is the controller's id: it was 77 in the source and is 0 in the copy, so it
    // does not count among the settings.
    EXPECT_EQ((std::vector<int>{4, 0, 2, 0}),
              (std::vector<int>{copy.m_sStationNo, copy.m_bAutoSync, copy.m_sTSNPServer, copy.m_lPLCID}));
    EXPECT_TRUE(copy.m_mapSelected.IsEmpty());
    // An alarm copy owns a node of its own.
    const CMXCAlarm alarmCopy(*project.m_mapSelected.Lookup(5));
    ASSERT_NE(nullptr, alarmCopy.m_pNode);
    // Two separate nodes let either alarm be changed or destroyed without touching the other's.
    EXPECT_NE(project.m_mapSelected.Lookup(5)->m_pNode.get(), alarmCopy.m_pNode.get());
}

} // namespace
