/*
 * Checks an alarm banner object against terminals that offer it in different forms. An
 * AlarmProject built from the options has to exist first, because the banner takes its defaults,
 * its ranges and its list of written fields from the encoder of the current terminal. The checks
 * then go either through the object's own Verify or straight to the encoder, which also names the
 * field at fault. Text sections are read and written through an in-memory archive.
 */
#include "screenobjects/DGrAlarmBanner.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOGrAlarmBanner.h"
#include "platform/base/File.h"
#include "project/DAlarmGroup.h"
#include "project/Globals.h"
#include "tests/support/AlarmProject.h"
#include "tests/support/DocumentText.h"
#include "tests/support/LinePrinter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string alarmBannerS(const CString& text) { return std::string(text.c_str()); }

// Form 0 leaves the banner unsupported, form 1 has no group name, frame or colours, and form 2 is
// the one the group name and file tests need. A negative list length gives a project without alarm
// settings.
AlarmTerminal::Options banner(int form, int listLength = 5)
{
    AlarmTerminal::Options options;
    options.banner = form;
    options.listLength = listLength;
    return options;
}

// ReadText is called one level down, after two steps through the lines, so the text has to open
// with the section header followed by a key line.
bool alarmBannerReadSection(DBase& object, const std::string& text)
{
    TextArchive in;
    in.OpenText(text);
    in.NextLine();
    in.NextLine();
    in.EnterLevel();
    return object.ReadText(in) != 0;
}

std::string alarmBannerWritten(DBase& object)
{
    TextArchive out;
    out.OpenMemory();
    object.WriteText(out);
    out.Close();
    return out.GetWrittenText();
}

// The encoder returns 0 when it finds nothing and then leaves the field null. The null is turned
// into an empty string here, since a std::string must not be built from a null pointer.
std::pair<int, std::string> alarmBannerChecked(DGrAlarmBanner& o)
{
    const DDataField* field = nullptr;
    const int code = GetCurrentAlarmBannerEncoder()->Verify(&o, field);
    return {code, field ? field->GetKeyword() : ""};
}

} // namespace

TEST(AlarmBannerTest, DefaultsComeFromTheEncoderOnly)
{
    {
        AlarmProject project(banner(1));
        DGrAlarmBanner o;
        EXPECT_TRUE(o.IsSupportedByTerminal());
        EXPECT_EQ(o.m_ListLineNo.GetValue(), 1);
        EXPECT_EQ(o.m_Positions.GetValue(), 30);
        EXPECT_EQ(o.m_Ack.GetValue(), 1);
        EXPECT_EQ(o.m_ShowTime.GetValue(), 0);
        EXPECT_EQ(o.m_Frame.GetValue(), 0);
        EXPECT_EQ(o.GetCharCount(), 30);
        // An object of 0 positions still counts as one character wide, but it does not pass the
        // check. The object's Verify returns 1 for a good banner, the reverse of the encoder's 0.
        o.m_Positions.SetValue(0);
        EXPECT_EQ(o.GetCharCount(), 1);
        EXPECT_EQ(o.Verify(nullptr), 0);
        EXPECT_TRUE(o.CanHaveMoveFunc());
        EXPECT_FALSE(o.CanHaveEvent());
    }
    AlarmProject project(banner(0));
    DGrAlarmBanner o;
    EXPECT_FALSE(o.IsSupportedByTerminal());
    EXPECT_EQ(o.m_ListLineNo.GetValue(), 0);
    EXPECT_EQ(o.m_Positions.GetValue(), 0);
    EXPECT_EQ(o.m_Ack.GetValue(), 0);
    EXPECT_EQ(o.Verify(nullptr), 0);
    EXPECT_FALSE(o.m_ListLineNo.IsInRange(1));
}

TEST(AlarmBannerTest, TheBaseEncoderChecksLineAndPositions)
{
    struct Case {
        int listLength; // negative: no alarm settings
        unsigned line;
        unsigned positions;
        int code;
        const char* field;
    };
    const Case cases[] = {
        {5, 5, 30, 0, ""},
        {5, 0, 30, kErrUndefinedAlarmLine, "ListLineNo"},
        {5, 6, 30, kErrUndefinedAlarmLine, "ListLineNo"},
        {-1, 1, 30, kErrUndefinedAlarmLine, "ListLineNo"},
        {5, 1, 0, kErrValueTooSmall, "Positions"},
        {5, 1, 40, 0, ""},
        {5, 1, 41, kErrValueTooLarge, "Positions"},
        {5, 9, 41, kErrUndefinedAlarmLine, "ListLineNo"}, // the line first
    };
    for (const Case& c : cases) {
        AlarmProject project(banner(1, c.listLength));
        DGrAlarmBanner o;
        o.m_ListLineNo.SetValue(int(c.line));
        o.m_Positions.SetValue(int(c.positions));
        EXPECT_EQ(alarmBannerChecked(o), std::make_pair(c.code, std::string(c.field))) << c.line << " " << c.positions;
        EXPECT_EQ(o.Verify(nullptr), c.code == 0 ? 1 : 0);
    }
    AlarmProject project(banner(1));
    DGrAlarmBanner o;
    EXPECT_TRUE(o.m_Index.IsInRange(3));
    EXPECT_FALSE(o.m_Index.IsInRange(4));
    EXPECT_EQ(GetErrorCode(), kErrValueOutOfRange);
    o.m_Index.SetValue(9); // the index is checked by its field only
    EXPECT_EQ(alarmBannerChecked(o).first, 0);
}

TEST(AlarmBannerTest, AGroupNameNamesAGroupExactly)
{
    AlarmProject project(banner(2));
    DGrAlarmBanner o;
    // Reading turns the name into capitals, while SetText below keeps "Grp" as given. That is why
    // the two do not match until the group itself is renamed.
    ASSERT_TRUE(alarmBannerReadSection(o, "[GrAlarmBanner]\nx=0\nGroupName=grp\nListLineNo=2\n"));
    EXPECT_EQ(alarmBannerS(o.m_GroupName.GetText()), "GRP");
    EXPECT_EQ(alarmBannerChecked(o), std::make_pair(kErrUndefinedAlarmGroup, std::string("GroupName")));

    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    DAlarmGroup grp;
    grp.m_GroupName.SetText("Grp", 0);
    ASSERT_TRUE(groups->AddGroupCopy(&grp));
    EXPECT_EQ(alarmBannerChecked(o).first, kErrUndefinedAlarmGroup); // not exactly
    // Index 0 already holds a group of the project, so the added one is at 1. The rename has to go
    // to that entry and not to the local grp.
    groups->GetGroupAt(1)->m_GroupName.SetText("GRP", 0);
    EXPECT_EQ(alarmBannerChecked(o).first, 0);

    // A found name holds no blank; an empty one means all groups.
    groups->GetGroupAt(1)->m_GroupName.SetText("G P", 0);
    o.m_GroupName.SetText("G P", 0);
    // The lookup comes before the character check: this name is found, and only its blank is
    // refused.
    EXPECT_EQ(alarmBannerChecked(o).first, kErrInvalidCharacter);
    o.m_GroupName.SetText("", 0);
    EXPECT_EQ(alarmBannerChecked(o).first, 0);
    // Deleting from the end keeps the remaining index valid. With no groups left an empty name
    // still passes, but a given name no longer does.
    groups->DeleteGroupAt(1);
    groups->DeleteGroupAt(0);
    EXPECT_EQ(alarmBannerChecked(o).first, 0);
    o.m_GroupName.SetText("DEFAULT", 0);
    EXPECT_EQ(alarmBannerChecked(o).first, kErrUndefinedAlarmGroup);
}

TEST(AlarmBannerTest, AllGroupsIsAnEmptyNameAfterATerminalChange)
{
    AlarmProject project(banner(2));
    std::unique_ptr<AlarmTerminal> old = AlarmTerminal::Make(banner(2));
    SetConversionTerminal(old.get());
    DGrAlarmBanner all, named;
    all.m_GroupName.SetText("ALL", 0);
    named.m_GroupName.SetText("ALLE", 0);
    all.RemoveUnsupported(0);
    EXPECT_EQ(alarmBannerS(all.m_GroupName.GetText()), "ALL");
    all.RemoveUnsupported(1);
    named.RemoveUnsupported(1);
    // The conversion terminal is shared state that refers to the object owned by old, so it is
    // cleared before old is destroyed at the end of the test.
    SetConversionTerminal(nullptr);
    EXPECT_EQ(alarmBannerS(all.m_GroupName.GetText()), "");
    EXPECT_EQ(all.m_GroupName.GetLibIndex(), 0u);
    EXPECT_EQ(alarmBannerS(named.m_GroupName.GetText()), "ALLE");
}

TEST(AlarmBannerTest, FieldsOfOtherFormsAreNeitherWrittenNorPrinted)
{
    AlarmProject project(banner(1));
    DGrAlarmBanner o;
    // SetValue and SetText store a value even if the terminal has no such field. These three would
    // show up in the output if the writer went by content instead of by support.
    o.m_GroupName.SetText("PUMPS", 0);
    o.m_Frame.SetValue(1);
    o.m_BgColor.SetValue(3);
    const std::string fields = WrittenFields(o);
    for (const char* key : {"GroupName=", "Frame=", "BgColor=", "ShowActiveOnly=", "SortDescending="})
        EXPECT_FALSE(Contains(fields, key)) << key;
    EXPECT_TRUE(Contains(fields, "\nPositions=30\n")) << fields;

    LinePrinter full;
    ASSERT_TRUE(o.PrintContents(&full, nullptr, nullptr));
    EXPECT_TRUE(full.Has("\tPositions\t:30")) << ::testing::PrintToString(full.lines);
    EXPECT_TRUE(full.Has("\tAcknowledge\t:YES")) << ::testing::PrintToString(full.lines);
    for (const std::string& line : full.lines)
        EXPECT_TRUE(line.find("Group name") == std::string::npos && line.find("Frame") == std::string::npos) << line;

    LinePrinter compact(1);
    ASSERT_TRUE(o.PrintContents(&compact, nullptr, nullptr));
    ASSERT_EQ(compact.lines.size(), 1u);
    EXPECT_NE(compact.lines[0].find("ALARM BANNER"), std::string::npos) << compact.lines[0];
    EXPECT_NE(compact.lines[0].find("1 0 30"), std::string::npos) << compact.lines[0];
}

TEST(AlarmBannerTest, AHandWrittenSectionReadsAndWritesUnchanged)
{
    AlarmProject project(banner(2));
    std::vector<unsigned char> data =
        CFile::ReadAll((std::string(PNF_FIXTURE_DIR) + "/screenobjects/alarm_banner.txt").c_str());
    // The comparison below covers the whole fixture, including key order and line ends. It needs
    // form 2, as form 1 would drop the group name and the frame on writing.
    const std::string text(data.begin(), data.end());
    DGrAlarmBanner o;
    ASSERT_TRUE(alarmBannerReadSection(o, text));
    EXPECT_EQ(alarmBannerS(o.m_GroupName.GetText()), "PUMPS");
    EXPECT_EQ(o.m_Frame.GetValue(), 2);
    EXPECT_EQ(alarmBannerWritten(o), text);
    DGrAlarmBanner copy;
    copy.CopyFrom(&o);
    EXPECT_TRUE(copy.IsEqual(&o));
    // This makes a difference only because the fixture sets ShowDate to something other than 0.
    copy.m_ShowDate.SetValue(0);
    EXPECT_FALSE(copy.IsEqual(&o));
}
