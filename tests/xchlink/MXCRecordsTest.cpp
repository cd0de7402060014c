/*
 * Checks the text form in which tags and projects are stored: entries of key, '=' and value, each
 * closed by the byte 5. The round-trip tests write a record with ToString, read it into a second
 * one with FromString and compare the fields as well as the text written again. The other tests
 * use hand-written texts or small records to pin down gaps in the project numbers, empty text,
 * copying, and numbers that do not fit 32 bits.
 */
#include "xchlink/MXCRecords.h"

#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The keys of a record text in their order.
std::vector<std::string> RecordsTestKeys(const CString& text)
{
    std::vector<std::string> keys;
    const std::string s(text);
    size_t at = 0;
    while (at < s.size()) {
        const size_t end = s.find('\x05', at);
        EXPECT_NE(std::string::npos, end) << "entry without its end byte";
        const std::string item = s.substr(at, end - at);
        // Without a '=' the find gives npos and the whole item counts as the key; "1_ID=1001"
        // gives "1_ID".
        keys.push_back(item.substr(0, item.find('=')));
        at = end + 1;
    }
    return keys;
}

size_t RecordsTestIndex(const std::vector<std::string>& keys, const std::string& key)
{
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return i;
    // ADD_FAILURE does not stop the test, so the size returned below is only good for comparing
    // positions, not for indexing.
    ADD_FAILURE() << key << " not written";
    return keys.size();
}

TEST(MXCTagRecord, TwelveProjectsRoundTripInKeyOrder)
{
    CMXCTag tag;
    tag.m_strLocalName = "Pump";
    tag.m_strMXCName = "PUMP_1";
    tag.m_strOldMXCName = "PUMP_OLD";
    tag.m_strIO = "D100";
    tag.m_strDevice = "D";
    tag.m_lIOAddr = -1;
    tag.m_strDescription = "feed pump";
    tag.m_lChangeType = MXC_TAG_UPD;
    tag.m_lDatatype = 16;
    tag.m_lPLCID = 201;
    tag.m_lMXCID = 7;
    tag.m_lAudit = 1;
    tag.m_strRemark = "checked";
    // The third value is the day of the week, so the date is 4 March and the text must read
    // 2026-03-04 05:06:07.
    tag.m_time = MXCTime{2026, 3, 0, 4, 5, 6, 7, 0};
    for (int i = 1; i <= 12; ++i)
        tag.m_listProjects.AddTail(
            new CMXCProject(FormatString("P%d", i), FormatString("/p/%d", i), 1000 + i, 200 + i, i % 3, "FX"));

    const CString text = tag.ToString();
    const std::vector<std::string> keys = RecordsTestKeys(text);
    const std::vector<std::string> head{"LN",         "MXCN",   "OLDMXCN", "IO",      "DATATYPE", "IOADDR", "DESCR",
                                        "CTYPE",      "DTYPE",  "M_PLCID", "M_ID",    "AUDIT",    "REMARK", "TIME",
                                        "1_PROJECTS", "1_PATH", "1_ID",    "1_PLCID", "1_LEVEL"};
    // Must stop the test when it fails: the next line takes begin() + head.size(), which would run
    // past the end of a shorter list.
    ASSERT_GE(keys.size(), head.size());
    EXPECT_EQ(head, std::vector<std::string>(keys.begin(), keys.begin() + long(head.size())));
    // 14 entries of the tag itself and five for each project, 74 in all.
    EXPECT_EQ(14u + 12u * 5u, keys.size());
    // "1_ID" is also the tail of "11_ID", and "2_PLCID" of "12_PLCID". Projects must follow their
    // numeric order; sorted as text, 12 would come before 2.
    EXPECT_LT(RecordsTestIndex(keys, "1_ID"), RecordsTestIndex(keys, "11_ID"));
    EXPECT_LT(RecordsTestIndex(keys, "2_PLCID"), RecordsTestIndex(keys, "12_PLCID"));
    EXPECT_NE(std::string::npos, std::string(text).find("TIME=2026-03-04 05:06:07\x05"));
    EXPECT_NE(std::string::npos, std::string(text).find("IOADDR=-1\x05"));

    CMXCTag back;
    back.FromString(text);
    // Writing the record again also covers the fields that have no check of their own below.
    EXPECT_EQ(std::string(back.ToString()), std::string(text));
    EXPECT_EQ(-1, back.m_lIOAddr);
    EXPECT_EQ("PUMP_1", std::string(back.m_strMXCName));
    EXPECT_EQ("PUMP_OLD", std::string(back.m_strOldMXCName));
    // The text holds no day of the week.
    back.m_time.wDayOfWeek = tag.m_time.wDayOfWeek;
    EXPECT_EQ(tag.m_time, back.m_time);
    ASSERT_EQ(12, back.m_listProjects.GetCount());
    // FindIndex counts from 0, so 10 is the project made with i = 11: id 1000 + 11, PLC id 200 +
    // 11, level 11 % 3 = 2.
    POSITION pos = back.m_listProjects.FindIndex(10);
    const CMXCProject* eleventh = back.m_listProjects.At(pos);
    EXPECT_EQ("P11", std::string(eleventh->GetName()));
    EXPECT_EQ("/p/11", std::string(eleventh->GetPath()));
    EXPECT_EQ(1011, eleventh->GetID());
    EXPECT_EQ(211, eleventh->GetPLCID());
    EXPECT_EQ(2, eleventh->GetLevel());
}

TEST(MXCTagRecord, ReadingStopsAtTheFirstGapAndDefaultsTheRest)
{
    // The last check compares the time set while reading with one taken afterwards, which needs a
    // clock that does not move in between.
    FakeClock clock;
    CMXCTag tag;
    // The literal is split after each \x05 because a hex escape takes in all hex digits that
    // follow: "\x051" would be read as one escape.
    tag.FromString("1_PROJECTS=A\x05"
                   "1_PATH=/a\x05"
                   "3_PROJECTS=C\x05");
    // Number 2 is missing, so reading ends after project 1 and "C" is not taken.
    ASSERT_EQ(1, tag.m_listProjects.GetCount());
    EXPECT_EQ("A", std::string(static_cast<CMXCProject*>(tag.m_listProjects.GetHead())->GetName()));

    CMXCTag empty;
    // Values other than the defaults, to show that reading an empty text resets the fields instead
    // of leaving them alone.
    empty.m_lIOAddr = 9;
    empty.m_strLocalName = "x";
    empty.FromString("");
    EXPECT_EQ(0, empty.m_lIOAddr);
    EXPECT_TRUE(empty.m_strLocalName.IsEmpty());
    EXPECT_EQ(0, empty.m_listProjects.GetCount());
    EXPECT_EQ(MXCTime::Now(), empty.m_time);
}

TEST(MXCTagRecord, CopiesOwnTheirProjects)
{
    CMXCTag tag;
    tag.m_listProjects.AddTail(new CMXCProject("A", "", 1, 2, 1, ""));
    CMXCTag copy(tag);
    // If the copy shared its project objects with the original, the new name would show up in
    // both.
    static_cast<CMXCProject*>(copy.m_listProjects.GetHead())->m_strName = "B";
    EXPECT_EQ("A", std::string(static_cast<CMXCProject*>(tag.m_listProjects.GetHead())->GetName()));
}

TEST(MXCProjectRecord, WritesAllEightEntriesAndReadsOwnKeys)
{
    // A project on its own writes its keys without a number, and three more than inside a tag:
    // PLCMODEL, DRIVERPATH and TERMINAL. The literal breaks before DRIVERPATH because D is a hex
    // digit and would join the \x05.
    EXPECT_EQ(std::string("PROJECTS=\x05PATH=\x05PLCMODEL=\x05"
                          "DRIVERPATH=\x05TERMINAL=\x05ID=0\x05PLCID=0\x05LEVEL=0\x05"),
              std::string(CMXCProject().ToString()));

    CMXCProject project("Line", "/srv/line", 12, 345, 1, "FX3U");
    project.m_strDriverPath = "cpulink";
    project.m_strTerminal = "VOXK700_110";
    CMXCProject back;
    back.FromString(project.ToString());
    EXPECT_EQ(12, back.GetID());
    EXPECT_EQ(345, back.GetPLCID());
    EXPECT_EQ(1, back.GetLevel());
    EXPECT_EQ(std::string(project.ToString()), std::string(back.ToString()));
}

TEST(MXCTagRecord, NumbersOutsideTheirFieldOrUnreadableAreRefused)
{
    // Each entry on its own: whether it reads and fits 32 bits, and the
    // value read.
    const struct {
        const char* text;
        bool fits;
        // Compared only where fits is true; the 0 of the refused rows is not looked at.
        int32_t address;
    } cases[] = {
        {"IOADDR=2147483647\x05", true, 2147483647},
        {"IOADDR=-2147483648\x05", true, INT32_MIN},
        {"IOADDR=12 \x05", true, 12},
        {"IOADDR=-7\t\x05", true, -7},
        {"IOADDR=\x05", true, 0},
        {"IOADDR= 7\x05", true, 7},
        {"IOADDR=+7\x05", true, 7},
        {"IOADDR=\t -7\x05", true, -7},
        {"IOADDR=2147483648\x05", false, 0},
        {"IOADDR=-2147483649\x05", false, 0},
        {"IOADDR=99999999999\x05", false, 0},
        {"IOADDR=999999999999999999999999\x05", false, 0},
        {"IOADDR=seven\x05", false, 0},
        {"IOADDR=+\x05", false, 0},
        {"IOADDR=- 7\x05", false, 0},
        {"IOADDR= \x05", false, 0},
        {"IOADDR=12abc\x05", false, 0},
        {"IOADDR=12 7\x05", false, 0},
        {"IOADDR=0x1F\x05", false, 0},
        {"IOADDR=7.5\x05", false, 0},
    };
    // The rows sit on both sides of the 32-bit limits. Blanks and tabs may surround a number but
    // not split it, and an empty value reads as 0 while a lone blank is refused.
    for (const auto& c : cases) {
        CMXCTag tag;
        CString bad;
        EXPECT_EQ(c.fits, tag.FromString(c.text, &bad)) << c.text;
        // A refused entry must be named in the message; strlen - 1 leaves out its end byte, so
        // "IOADDR=seven" is searched for.
        if (c.fits)
            EXPECT_EQ(c.address, tag.m_lIOAddr) << c.text;
        else
            EXPECT_NE(std::string::npos, std::string(bad).find(std::string(c.text, std::strlen(c.text) - 1)))
                << std::string(bad);
    }
    // Every number of the record is checked, the projects' too.
    for (const char* text : {"M_PLCID=4294967297\x05", "CTYPE=-3000000000\x05",
                             "1_PROJECTS=A\x05"
                             "1_ID=4294967296\x05"}) {
        // Cut to 32 bits, 4294967297 would become 1 and 4294967296 would become 0, both looking
        // like ordinary ids, so reading has to report them.
        CMXCTag tag;
        EXPECT_FALSE(tag.FromString(text)) << text;
    }
    CMXCProject project;
    CString bad;
    EXPECT_FALSE(project.FromString("PROJECTS=Line\x05PLCID=99999999999\x05", &bad));
    EXPECT_EQ("PLCID=99999999999 is out of range", std::string(bad));
}

} // namespace
