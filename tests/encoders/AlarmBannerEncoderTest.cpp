// The K-series alarm banner encoders on the real models: the class each
// family hands out, the field checks, the records of the colour and the
// monochrome forms with the group number and the optional flags, the
// reader's start from the defaults, the size by difference, the preview,
// and the block reader naming a received banner's group.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrAlarmBanner.h"
#include "encoders/TOGraphicBlock.h"
#include "project/DAlarmGroup.h"
#include "project/DGraphicBlock.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/AlarmProject.h"
#include "tests/support/RecordingDrawing.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/terminals/ModelTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Fields = std::vector<std::string>;

namespace {

Fields alarmBannerEncoderFieldsOf(DGrAlarmBanner& o)
{
    RecordingTransferMessage m;
    m.BeginMessage(TC_SU);
    TOGrAlarmBanner* e = GetCurrentAlarmBannerEncoder();
    EXPECT_NE(e, nullptr);
    EXPECT_EQ(e ? e->Write(&m, &o) : 0, 1);
    return m.fields;
}

void alarmBannerEncoderReadInto(DGrAlarmBanner& o, const Fields& fields)
{
    std::string record;
    for (const std::string& f : fields)
        record += f + "\n";
    TransferMessage m;
    ASSERT_TRUE(ReceiveText(m, record));
    TOGrAlarmBanner* e = GetCurrentAlarmBannerEncoder();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Read(&m, &o), 1);
}

std::pair<int, std::string> alarmBannerEncoderVerified(DGrAlarmBanner& o)
{
    const DDataField* field = nullptr;
    const int code = GetCurrentAlarmBannerEncoder()->Verify(&o, field);
    return {code, field ? field->GetKeyword() : ""};
}

// Adds a group of that name at the end of the project's groups; answers
// its 1-based place.
int addGroup(const char* name)
{
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    DAlarmGroup group;
    group.m_GroupName.SetText(name, 0);
    EXPECT_TRUE(groups->AddGroupCopy(&group)) << name;
    return groups->GetCount();
}

AlarmTerminal::Options listLength(int length)
{
    AlarmTerminal::Options o;
    o.listLength = length;
    return o;
}

} // namespace

TEST(KAlarmBannerModels, EachFamilyHandsOutItsBanner)
{
    const std::pair<const char*, const char*> cases[] = {
        {"VOXK700_100", "TOGrAlarmBanner_K700"},     {"VOXK900_100", "TOGrAlarmBanner_K700"},
        {"VOXK300_100", "TOGrAlarmBanner_K300"},     {"VOXK900_400", "TOGrAlarmBanner_K900"},
        {"VOXK700_600", "TOGrAlarmBanner_K700_600"}, {"VOXK900_600", "TOGrAlarmBanner_K900_600"},
        {"VOXK300_600", "TOGrAlarmBanner_K300_600"}, {"VOXK410_620", "TOGrAlarmBanner_K700_620"}};
    for (const auto& [model, banner] : cases) {
        std::unique_ptr<Terminal> t = ModelOfClass(model);
        ASSERT_NE(t, nullptr) << model;
        EXPECT_EQ(EncoderClassOf(*t, kKindGrAlarmBanner), banner) << model;
    }
    // Made by no model, but there to be named.
    EXPECT_TRUE(HasEncoderFactory("TOGrAlarmBanner_K900_620"));
    EXPECT_TRUE(HasEncoderFactory("TOGrAlarmBanner_K300_620"));
}

TEST(KAlarmBannerChecks, PositionsIndexAndListLinePerFamily)
{
    {
        AlarmProject noList(listLength(0));
        CurrentModel model("VOXK900_400");
        DGrAlarmBanner banner;
        EXPECT_EQ(alarmBannerEncoderVerified(banner),
                  std::make_pair(kErrUndefinedAlarmLine, std::string("ListLineNo")));
    }
    AlarmProject project;
    struct Case {
        const char* model;
        int most;
    };
    for (const Case& c : {Case{"VOXK700_100", 62}, Case{"VOXK300_100", 48}, Case{"VOXK900_400", 101}}) {
        CurrentModel model(c.model);
        TOGrAlarmBanner* e = GetCurrentAlarmBannerEncoder();
        ASSERT_NE(e, nullptr) << c.model;
        EXPECT_EQ(e->CheckPositions(unsigned(c.most)), 0) << c.model;
        EXPECT_EQ(e->CheckPositions(unsigned(c.most + 1)), kErrValueTooLarge) << c.model;
        EXPECT_EQ(e->CheckPositions(0), kErrValueTooSmall) << c.model;
        EXPECT_EQ(e->CheckPositions(unsigned(-1)), kErrValueTooSmall) << c.model; // signed
        EXPECT_EQ(e->CheckIndex(8), 0) << c.model;
        EXPECT_EQ(e->CheckIndex(9), kErrValueOutOfRange) << c.model;
        // Any line of an existing list passes, even past its end.
        EXPECT_EQ(e->CheckListLineNo(99), 0) << c.model;
        DGrAlarmBanner banner;
        EXPECT_EQ(alarmBannerEncoderVerified(banner), std::make_pair(0, std::string())) << c.model;
    }
}

TEST(KAlarmBannerChecks, TheGroupIsWrittenByPlaceIgnoringCaseButChecksExactly)
{
    AlarmProject project;
    CurrentModel model("VOXK700_100");
    const int alarms = addGroup("ALARMS");
    const int spaced = addGroup("G P");
    DGrAlarmBanner banner;
    banner.m_GroupName.SetText("alarms", 0);
    EXPECT_EQ(alarmBannerEncoderFieldsOf(banner)[13], std::to_string(alarms));
    EXPECT_EQ(alarmBannerEncoderVerified(banner), std::make_pair(kErrUndefinedAlarmGroup, std::string("GroupName")));
    banner.m_GroupName.SetText("ALARMS", 0);
    EXPECT_EQ(alarmBannerEncoderVerified(banner).first, 0);
    banner.m_GroupName.SetText("G P", 0);
    EXPECT_EQ(alarmBannerEncoderFieldsOf(banner)[13], std::to_string(spaced));
    EXPECT_EQ(alarmBannerEncoderVerified(banner), std::make_pair(kErrInvalidCharacter, std::string("GroupName")));
    // No such group: written as none, still refused.
    banner.m_GroupName.SetText("NOWHERE", 0);
    EXPECT_EQ(alarmBannerEncoderFieldsOf(banner)[13], "0");
    EXPECT_EQ(alarmBannerEncoderVerified(banner).first, kErrUndefinedAlarmGroup);
}

TEST(KAlarmBannerRecords, TheColourRecordCarriesBackgroundGroupAndTheSwitchedOnFlags)
{
    AlarmProject project;
    CurrentModel model("VOXK700_100"); // 320 pixels wide, no resizable fonts
    const int alarms = addGroup("ALARMS");
    DGrAlarmBanner banner(10, 20);
    EXPECT_EQ(banner.m_Positions.GetValue(), 30);
    banner.m_ListLineNo.SetValue(3);
    banner.m_Index.SetValue(8);
    banner.m_ShowDate.SetValue(1);
    banner.m_BgColor.SetValue(4);
    banner.m_GroupName.SetText("ALARMS", 0);
    banner.m_SecurityLevel.SetValue(2);
    banner.m_ObjectId.SetValue(7);
    const Fields sent = alarmBannerEncoderFieldsOf(banner);
    EXPECT_EQ(sent, (Fields{"10", "20", "30", "3", "128", "0", "0", "1", "0", "1", "1", "1", "4",
                            std::to_string(alarms), "2", "7"}));

    // The reader starts from a new banner and keeps the group number for
    // the block reader; the name stays as the defaults left it.
    DGrAlarmBanner back;
    back.m_GroupName.SetText("OLD", 0);
    alarmBannerEncoderReadInto(back, sent);
    EXPECT_EQ(alarmBannerEncoderFieldsOf(back)[13], "0");
    EXPECT_EQ(back.m_receivedGroupNumber, uint32_t(alarms));
    EXPECT_EQ(back.m_Index.GetValue(), 8);
    EXPECT_EQ(back.m_BgColor.GetValue(), 4);
    EXPECT_EQ(back.m_ObjectId.GetValue(), 7u);

    Fields odd = sent;
    odd[4] = "130"; // the low bits are dropped
    odd[2] = "";    // the default
    odd[12] = "";
    alarmBannerEncoderReadInto(back, odd);
    EXPECT_EQ(back.m_Index.GetValue(), 8);
    EXPECT_EQ(back.m_Positions.GetValue(), 30);
    EXPECT_EQ(back.m_BgColor.GetValue(), 15);
    back.m_Index.SetValue(5);
    odd[4] = "";
    alarmBannerEncoderReadInto(back, odd);
    EXPECT_EQ(back.m_Index.GetValue(), 0);

    RecordingDrawing drawing;
    banner.Draw();
    ASSERT_EQ(drawing.calls.size(), 1u);
    EXPECT_EQ(drawing.calls[0].rfind("DrawAlarmBannerAC(10,20,1,30,1,", 0), 0u) << drawing.calls[0];
}

TEST(KAlarmBannerRecords, TheMonochromeRecordSendsAllAsNoneAndActiveOnlyBeforeTheObjectId)
{
    AlarmProject project;
    addGroup("ALL");
    {
        CurrentModel model("VOXK300_100");
        DGrAlarmBanner banner;
        EXPECT_EQ(banner.m_Frame.GetValue(), 0);
        banner.m_GroupName.SetText("ALL", 0);
        banner.m_ObjectId.SetValue(9);
        // No background: the group follows the frame.
        EXPECT_EQ(alarmBannerEncoderFieldsOf(banner),
                  (Fields{"0", "0", "30", "1", "0", "0", "0", "0", "0", "1", "1", "0", "0", "0", "9"}));
        RecordingDrawing drawing;
        banner.Draw();
        ASSERT_EQ(drawing.calls.size(), 1u);
        EXPECT_EQ(drawing.calls[0].rfind("DrawAlarmBannerA(0,0,1,30,0,", 0), 0u) << drawing.calls[0];
    }
    {
        // Searched like any name on the colour models.
        CurrentModel model("VOXK700_100");
        DGrAlarmBanner banner;
        banner.m_GroupName.SetText("ALL", 0);
        EXPECT_EQ(alarmBannerEncoderFieldsOf(banner)[13], std::to_string(GetAlarmGroupContainer()->GetCount()));
    }
    {
        CurrentModel model("VOXK300_600"); // active only and repeat count
        DGrAlarmBanner banner;
        banner.m_ShowActiveOnly.SetValue(1);
        banner.m_ObjectId.SetValue(9);
        const Fields sent = alarmBannerEncoderFieldsOf(banner);
        ASSERT_GE(sent.size(), 15u);
        EXPECT_EQ(Fields(sent.begin() + 13, sent.begin() + 15), (Fields{"0", "1"})); // security level, active only
        EXPECT_EQ(Fields(sent.end() - 2, sent.end()), (Fields{"9", "0"}));           // object id, repeat count
        DGrAlarmBanner back;
        alarmBannerEncoderReadInto(back, sent);
        EXPECT_EQ(back.m_ShowActiveOnly.GetValue(), 1);
        EXPECT_EQ(back.m_ObjectId.GetValue(), 9u);
        EXPECT_EQ(alarmBannerEncoderFieldsOf(back), sent);
    }
    {
        CurrentModel model("VOXK700_600"); // the flags after the object id
        DGrAlarmBanner banner;
        banner.m_ShowActiveOnly.SetValue(1);
        banner.m_ShowRepeatCount.SetValue(1);
        banner.m_ObjectId.SetValue(9);
        const Fields sent = alarmBannerEncoderFieldsOf(banner);
        EXPECT_EQ(Fields(sent.end() - 3, sent.end()), (Fields{"9", "1", "1"}));
        DGrAlarmBanner back;
        alarmBannerEncoderReadInto(back, sent);
        EXPECT_EQ(back.m_ShowRepeatCount.GetValue(), 1);
        EXPECT_EQ(alarmBannerEncoderFieldsOf(back), sent);
    }
}

TEST(KAlarmBannerSize, ANewBannerCostsSixAndDifferencesAddTheirCost)
{
    AlarmProject project;
    struct Case {
        const char* model;
        int positions;
    };
    // The 600 generation adds the text box and the optional flags.
    for (const Case& c : {Case{"VOXK700_100", 30}, Case{"VOXK900_100", 70}, Case{"VOXK300_100", 30},
                          Case{"VOXK700_600", 30}, Case{"VOXK410_620", 30}}) {
        CurrentModel model(c.model);
        TOGrAlarmBanner* e = GetCurrentAlarmBannerEncoder();
        DGrAlarmBanner banner;
        EXPECT_EQ(banner.m_Positions.GetValue(), c.positions) << c.model;
        EXPECT_EQ(e->GetSize(&banner), 6) << c.model;
        // Fewer positions: a narrower box too where the model sends it.
        Terminal* t = GetTerminal();
        const int box = t->SupportsResizableFonts() ? t->GetCoordinateSize() + 1 : 0;
        banner.m_Positions.SetValue(20);
        EXPECT_EQ(e->GetSize(&banner), 8 + box) << c.model;
        banner.m_ListLineNo.SetValue(2);
        banner.m_GroupName.SetText("X", 0);
        EXPECT_EQ(e->GetSize(&banner), 8 + box + 3 + 2) << c.model;
        banner.m_ShowRepeatCount.SetValue(1);
        const int repeat = e->IsShowRepeatCountSupported() ? 2 : 0;
        EXPECT_EQ(e->GetSize(&banner), 13 + box + repeat) << c.model;
        // The sort order is sent where it is switched on, never counted.
        banner.m_SortDescending.SetValue(1);
        EXPECT_EQ(e->GetSize(&banner), 13 + box + repeat) << c.model;
    }
}

TEST(KAlarmBannerReceive, TheGroupNumberNamesAProjectGroupOrNoneWhenPastTheLast)
{
    AlarmProject project;
    CurrentModel model("VOXK700_100");
    const int alarms = addGroup("ALARMS");
    auto* blocks = dynamic_cast<TOGraphicBlock*>(GetTerminal()->GetEncoder(kKindGraphicBlock));
    ASSERT_NE(blocks, nullptr);
    const std::string head = "AB\n10\n20\n30\n1\n0\n0\n0\n0\n0\n1\n1\n1\n15\n";
    TransferMessage m;
    ASSERT_TRUE(ReceiveText(m, head + std::to_string(alarms) + "\n0\n0\n#" + head + std::to_string(alarms + 1) +
                                   "\n0\n0\n#\x07"));
    DGraphicBlock block(5);
    ASSERT_EQ(blocks->ReadObjects(&m, &block), 1);
    ASSERT_EQ(block.GetCount(), 2);
    POSITION p = nullptr;
    // The last to arrive stands first: the unknown number names nothing.
    auto* unknown = dynamic_cast<DGrAlarmBanner*>(block.GetFirst(p));
    auto* known = dynamic_cast<DGrAlarmBanner*>(block.GetNext(p));
    ASSERT_TRUE(unknown && known);
    EXPECT_EQ(std::string(known->m_GroupName.GetText()), "ALARMS");
    EXPECT_EQ(known->m_receivedGroupNumber, 0u);
    EXPECT_EQ(m.m_skippedRecords, 0);
    // A group not received yet may still come: the number waits.
    EXPECT_EQ(std::string(unknown->m_GroupName.GetText()), "");
    EXPECT_EQ(unknown->m_receivedGroupNumber, uint32_t(alarms + 1));
    // At the end of the receive a number past the last group names none.
    unknown->m_GroupName.SetText("STALE", 0);
    EXPECT_FALSE(unknown->TakeReceivedGroup(GetAlarmGroupContainer()));
    EXPECT_EQ(std::string(unknown->m_GroupName.GetText()), "");
    EXPECT_EQ(unknown->m_receivedGroupNumber, 0u);
    unknown->m_receivedGroupNumber = uint32_t(-1); // never read past the list
    EXPECT_FALSE(unknown->TakeReceivedGroup(GetAlarmGroupContainer()));
    unknown->m_receivedGroupNumber = uint32_t(alarms);
    EXPECT_TRUE(unknown->TakeReceivedGroup(GetAlarmGroupContainer()));
    EXPECT_EQ(std::string(unknown->m_GroupName.GetText()), "ALARMS");
}
