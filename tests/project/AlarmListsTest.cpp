/*
 * Checks a project's alarm groups and alarm list through editing, verification, terminal changes,
 * uploads, print-outs and the project file. The global getters answer for the environment an
 * AlarmProject sets up, so one is created before they are used. Alarms and banners refer to their
 * group by name and not by pointer, which is why a renamed group has to be carried into them. On
 * groups and alarms, RemoveUnsupported(1) carries out the adaptation while 0 leaves the data
 * alone, and ChangeFrom supplies the terminal being left for as long as it is in scope.
 */
#include "docmodel/CPageData.h"
#include "docmodel/ErrorCodes.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOAlarmGroup.h"
#include "platform/base/File.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "screenobjects/DGrGroup.h"
#include "tests/support/AlarmProject.h"
#include "tests/support/DocumentText.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/RecordingTransferMessage.h"
#include "tests/support/ScriptedUser.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string alarmListsS(const CString& text) { return std::string(text.c_str()); }

// The callers pass the raw pointer of a temporary that is gone at the end of the statement. This
// works with the calls that store a copy, but not with AddTail, which puts the object itself into
// the list.
std::unique_ptr<DAlarmGroup> named(const char* name)
{
    auto group = std::make_unique<DAlarmGroup>();
    group->m_GroupName.SetText(name, 0);
    return group;
}

// Relies on GetGroupAt answering null past the last group, which ends the loop.
std::vector<std::string> names(const DAlarmGroupContainer& groups)
{
    std::vector<std::string> list;
    for (int i = 0; groups.GetGroupAt(i); ++i)
        list.push_back(alarmListsS(groups.GetGroupAt(i)->m_GroupName.GetText()));
    return list;
}

// Returns the alarm inside the list and not the local one, so tests can watch it change later. The
// group name is not checked against the existing groups.
DAlarm* addAlarm(DAlarmContainer& list, const char* io, const char* text, const char* group)
{
    DAlarm alarm;
    SetAddress(alarm.m_IOActive, io);
    alarm.AddStaticText(text, 0, 0);
    alarm.m_GroupName.SetText(group, 0);
    return list.AddAlarmCopy(&alarm);
}

// Reads one section; the archive stands on its first key line.
bool alarmListsReadSection(DBase& object, const std::string& text)
{
    TextArchive in;
    in.OpenText(text);
    // The first step reaches the section's header line and the second its first key line, so the
    // text must start with the header.
    in.NextLine();
    in.NextLine();
    in.EnterLevel();
    return object.ReadText(in) != 0;
}

// The terminal being replaced, for the time of a terminal change.
struct ChangeFrom {
    explicit ChangeFrom(const AlarmTerminal::Options& options) : old(AlarmTerminal::Make(options))
    {
        // The conversion terminal is one global pointer that this object does not own; old must
        // outlive the registration.
        SetConversionTerminal(old.get());
    }
    // Clears the pointer before old is destroyed. It sets null and not the former value, so two of
    // these must not overlap in time.
    ~ChangeFrom() { SetConversionTerminal(nullptr); }
    std::unique_ptr<AlarmTerminal> old;
};

// The number includes the default group, and 0 stands for a model without groups.
AlarmTerminal::Options withGroups(int most, bool color = true)
{
    AlarmTerminal::Options options;
    options.groups = most;
    options.color = color;
    return options;
}

} // namespace

// ----- the groups

TEST(AlarmGroupTest, ANewProjectHoldsTheDefaultGroupWithTheModelsColours)
{
    // On a colour model the default group starts with palette values, for example 4 behind 15 for
    // an active alarm. Without colour all eight fields hold 65535.
    struct Case {
        bool color;
        std::vector<unsigned> colours; // active, acknowledged, inactive, normal: background/foreground
    };
    const Case cases[] = {{true, {4, 15, 4, 14, 7, 14, 7, 0}},
                          {false, {65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535}}};
    for (const Case& c : cases) {
        AlarmProject project(withGroups(16, c.color));
        DAlarmGroupContainer* groups = GetAlarmGroupContainer();
        ASSERT_TRUE(groups);
        ASSERT_EQ(names(*groups), std::vector<std::string>{"DEFAULT"});
        const DAlarmGroup* g = groups->GetGroupAt(0);
        const std::vector<unsigned> colours = {
            unsigned(g->m_ActiveBgColor.GetValue()),   unsigned(g->m_ActiveFgColor.GetValue()),
            unsigned(g->m_AckBgColor.GetValue()),      unsigned(g->m_AckFgColor.GetValue()),
            unsigned(g->m_InactiveBgColor.GetValue()), unsigned(g->m_InactiveFgColor.GetValue()),
            unsigned(g->m_NormalBgColor.GetValue()),   unsigned(g->m_NormalFgColor.GetValue())};
        EXPECT_EQ(colours, c.colours) << c.color;
        // The colours are written only where the display has them.
        EXPECT_EQ(Contains(WrittenFields(*groups->GetGroupAt(0)), "ActiveBgColor="), c.color);
    }
    // Even without groups the project has a group container; it is just empty.
    AlarmProject without(withGroups(0));
    EXPECT_EQ(GetAlarmGroupContainer()->GetCount(), 0);
}

TEST(AlarmGroupTest, NamesAreUniqueIgnoringCaseAndReadUpperCased)
{
    AlarmProject project;
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    // Refused with null, since the new project already holds "DEFAULT".
    EXPECT_EQ(groups->AddGroupCopy(named("default").get()), nullptr);
    ASSERT_TRUE(groups->AddGroupCopy(named("TANKS").get()));
    // Inserting at 1 moves TANKS to index 2. The refused "Tanks" after it shows that the
    // uniqueness rule holds for inserting as well as for appending.
    ASSERT_TRUE(groups->InsertGroupCopyAt(1, named("PUMPS").get()));
    EXPECT_EQ(groups->InsertGroupCopyAt(0, named("Tanks").get()), nullptr);
    EXPECT_EQ(names(*groups), (std::vector<std::string>{"DEFAULT", "PUMPS", "TANKS"}));
    EXPECT_EQ(groups->FindGroup("pumps"), groups->GetGroupAt(1));
    // FindGroupW goes by the wide text, which is set here first. Unlike FindGroup it respects
    // case, so "pumps" is not found.
    groups->GetGroupAt(1)->m_GroupName.SetWText(CStringW(u"PUMPS"), 1);
    EXPECT_EQ(groups->FindGroupW(CStringW(u"PUMPS")), groups->GetGroupAt(1));
    EXPECT_EQ(groups->FindGroupW(CStringW(u"pumps")), nullptr);
    // With three groups the last valid index is 2; for 3 the getter answers null and the deletion
    // 0.
    EXPECT_EQ(groups->GetGroupAt(3), nullptr);
    EXPECT_EQ(groups->DeleteGroupAt(3), 0);

    // Here 0 means that the default group was removed and -1 that there was none, so the result
    // must not be read as true or false.
    EXPECT_EQ(groups->RemoveDefaultGroup(), 0);
    EXPECT_EQ(groups->RemoveDefaultGroup(), -1);
    groups->AddDefaultGroup(); // only into an empty list
    EXPECT_EQ(names(*groups), (std::vector<std::string>{"PUMPS", "TANKS"}));

    DAlarmGroup read;
    // Reading from text turns the name into upper case, and the type name then shows the converted
    // form.
    ASSERT_TRUE(alarmListsReadSection(read, "[AlarmGroup]\nGroupName=pumps\nIOActive=M1\n"));
    EXPECT_EQ(alarmListsS(read.m_GroupName.GetText()), "PUMPS");
    CString type;
    read.GetTypeName(type);
    EXPECT_EQ(alarmListsS(type), "Alarm Group PUMPS");
}

TEST(AlarmGroupTest, VerificationNamesTheFirstFailingField)
{
    struct Case {
        bool color;
        const char* name;
        const char* io;
        int colour; // ActiveFgColor
        int code;
        const char* field;
    };
    // The names show the limits: an underscore is allowed, a dot or backslash is not, and nine
    // characters are too many. Colour 16 lies just past the last basic colour and counts only on a
    // colour model. The last row has a blank name, a bad colour and a word address at once, and
    // the address is the one reported.
    const Case cases[] = {
        {true, "LINE_A", "M1", 15, 0, ""},
        {true, "PUMP.1", "", 15, kErrInvalidCharacter, "GroupName"},
        {true, "A\\B", "", 15, kErrInvalidCharacter, "GroupName"},
        {true, "ABCDEFGHI", "", 15, kErrStringTooLong, "GroupName"},
        {true, "", "", 15, kErrMustNotBeBlank, "GroupName"},
        {true, "ABC", "", 16, kErrIllegalColor, "ActiveFgColor"},
        {false, "ABC", "", 16, 0, ""},
        {true, "", "D10", 16, kErrIONotBit, "IOActive"}, // the signals first
    };
    for (const Case& c : cases) {
        AlarmProject project(withGroups(16, c.color));
        DAlarmGroup group;
        group.m_GroupName.SetText(c.name, 0);
        SetAddress(group.m_IOActive, c.io);
        group.m_ActiveFgColor.SetValue(c.colour);
        // Stays null when nothing fails, which the comparison below turns into an empty keyword.
        DDataField* field = nullptr;
        EXPECT_EQ(GetCurrentAlarmGroupEncoder()->Verify(&group, field), c.code) << c.name << " " << c.io;
        EXPECT_EQ(field ? field->GetKeyword() : std::string(), c.field) << c.name;
        // The two checks answer the opposite way round: the encoder returns 0 for a good group,
        // the group itself returns 1.
        EXPECT_EQ(group.Verify(nullptr), c.code == 0 ? 1 : 0) << c.name;
    }
}

TEST(AlarmGroupTest, ColoursPastThePaletteAreReducedInTheDefaultGroup)
{
    AlarmProject project;
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    ASSERT_TRUE(groups->AddGroupCopy(named("PUMPS").get()));
    groups->GetGroupAt(0)->m_ActiveBgColor.SetValue(200);
    groups->GetGroupAt(0)->m_NormalFgColor.SetValue(12);
    // Same value as in the default group, but here it must survive: 200 becomes 8 in group 0 and
    // stays 200 in group 1. The 12 is within the palette and is kept.
    groups->GetGroupAt(1)->m_ActiveBgColor.SetValue(200);
    project.Get()->ReduceColours();
    EXPECT_EQ(groups->GetGroupAt(0)->m_ActiveBgColor.GetValue(), 8);
    EXPECT_EQ(groups->GetGroupAt(0)->m_NormalFgColor.GetValue(), 12);
    EXPECT_EQ(groups->GetGroupAt(1)->m_ActiveBgColor.GetValue(), 200);
}

TEST(AlarmGroupTest, RenamingCarriesAlarmsAndBannersAlong)
{
    AlarmTerminal::Options options;
    // Chooses a banner that has a group field; with the base banner the names would not follow, as
    // the next test shows.
    options.banner = 2;
    AlarmProject project(options);
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    ASSERT_TRUE(groups->AddGroupCopy(named("PUMPS").get()));
    DAlarmContainer* alarms = GetAlarmContainer();
    DAlarm* member = addAlarm(*alarms, "M1", "Pump 1", "PUMPS");
    // Differs from the group's name in case only. Renaming compares exactly, so this alarm keeps
    // "Pumps" although FindGroup would accept it.
    DAlarm* otherCase = addAlarm(*alarms, "M2", "Pump 2", "Pumps");
    DAlarm* otherGroup = addAlarm(*alarms, "M3", "Tank", "DEFAULT");

    // One banner on the block, one inside a group of objects.
    auto* block = new DGraphicBlock;
    block->m_No.SetValue(3);
    ASSERT_TRUE(GetBlockContainer()->AddTail(block));
    auto* loose = new DGrAlarmBanner(10, 10);
    loose->m_GroupName.SetText("PUMPS", 0);
    ASSERT_TRUE(block->AddTail(loose));
    auto* grouped = new DGrAlarmBanner(10, 40);
    grouped->m_GroupName.SetText("PUMPS", 0);
    // Has no group name and must not be given one by the renaming.
    auto* other = new DGrAlarmBanner(10, 80);
    auto* objects = new DGrGroup;
    ASSERT_TRUE(objects->AddMember(grouped));
    ASSERT_TRUE(objects->AddMember(other));
    ASSERT_TRUE(block->AddTail(objects));

    // The new state is a copy of the old group with two fields changed. SetGroupAt takes over all
    // of it, so the signal M9 arrives along with the name, and the group keeps its place in the
    // list.
    DAlarmGroup renamed(*groups->GetGroupAt(1));
    renamed.m_GroupName.SetText("TANKS", 0);
    SetAddress(renamed.m_IOUnAck, "M9");
    EXPECT_EQ(groups->SetGroupAt(1, &renamed), groups->GetGroupAt(1));
    EXPECT_EQ(alarmListsS(groups->GetGroupAt(1)->m_IOUnAck.GetAddress()), "M9");
    EXPECT_EQ(alarmListsS(member->m_GroupName.GetText()), "TANKS");
    EXPECT_EQ(alarmListsS(otherCase->m_GroupName.GetText()), "Pumps");
    EXPECT_EQ(alarmListsS(otherGroup->m_GroupName.GetText()), "DEFAULT");
    EXPECT_EQ(alarmListsS(loose->m_GroupName.GetText()), "TANKS");
    EXPECT_EQ(alarmListsS(grouped->m_GroupName.GetText()), "TANKS");
    EXPECT_EQ(alarmListsS(other->m_GroupName.GetText()), "");
    // Two groups exist, so index 2 is past the end and nothing is set.
    EXPECT_EQ(groups->SetGroupAt(2, &renamed), nullptr);
}

TEST(AlarmGroupTest, BannersWithoutAGroupFieldKeepTheirName)
{
    AlarmProject project; // the base banner
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    auto* block = new DGraphicBlock;
    ASSERT_TRUE(GetBlockContainer()->AddTail(block));
    auto* banner = new DGrAlarmBanner;
    banner->m_GroupName.SetText("DEFAULT", 0);
    ASSERT_TRUE(block->AddTail(banner));
    // The group itself is renamed, but the banner's stored name stays as it was because this
    // model's banner has no group field.
    groups->SetGroupAt(0, named("MAIN").get());
    EXPECT_EQ(alarmListsS(groups->GetGroupAt(0)->m_GroupName.GetText()), "MAIN");
    EXPECT_EQ(alarmListsS(banner->m_GroupName.GetText()), "DEFAULT");
}

TEST(AlarmGroupTest, TerminalChangeKeepsTheFirstGroupsAndAddsTheDefault)
{
    {
        AlarmProject project(withGroups(4));
        DAlarmGroupContainer* groups = GetAlarmGroupContainer();
        // Adding does not enforce the model's limit: with the default group there are six groups
        // on a model for four. Only the adaptation cuts the list, keeping the first four and
        // dropping D and E.
        for (const char* name : {"A", "B", "C", "D", "E"})
            ASSERT_TRUE(groups->AddGroupCopy(named(name).get()));
        ChangeFrom sixteen(withGroups(16));
        EXPECT_EQ(groups->GetCount(), 6);
        groups->RemoveUnsupported(1);
        EXPECT_EQ(names(*groups), (std::vector<std::string>{"DEFAULT", "A", "B", "C"}));
    }
    {
        AlarmProject project(withGroups(16));
        DAlarmGroupContainer* groups = GetAlarmGroupContainer();
        ASSERT_EQ(groups->RemoveDefaultGroup(), 0);
        {
            // The old terminal had groups, so an empty list is left empty. The inner block ends
            // this change before the next one registers its own terminal.
            ChangeFrom grouped(withGroups(5));
            EXPECT_EQ(groups->RemoveUnsupported(1), 0);
            EXPECT_EQ(groups->GetCount(), 0);
        }
        // Coming from a model without groups, the empty list does get the default group. Passing 0
        // only answers that there is something to do, and the count stays 0 until the call with 1.
        ChangeFrom ungrouped(withGroups(0));
        EXPECT_EQ(groups->RemoveUnsupported(0), 1);
        EXPECT_EQ(groups->GetCount(), 0);
        EXPECT_EQ(groups->RemoveUnsupported(1), 1);
        EXPECT_EQ(names(*groups), std::vector<std::string>{"DEFAULT"});
    }
    {
        // A model without groups drops them.
        AlarmProject project(withGroups(0));
        DAlarmGroupContainer* groups = GetAlarmGroupContainer();
        auto* kept = new DAlarmGroup;
        kept->m_GroupName.SetText("OLD", 0);
        ASSERT_TRUE(groups->AddTail(kept));
        ChangeFrom grouped(withGroups(16));
        groups->RemoveUnsupported(1);
        EXPECT_EQ(groups->GetCount(), 0);
    }
}

TEST(AlarmGroupTest, AnAlarmWithoutGroupJoinsTheDefaultGroup)
{
    AlarmProject project;
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    DAlarm alarm;
    // With 0 the alarm answers 0 and stays without a group, although the call with 1 right after
    // it does change it.
    EXPECT_EQ(alarm.RemoveUnsupported(0), 0);
    EXPECT_EQ(alarmListsS(alarm.m_GroupName.GetText()), "");
    EXPECT_EQ(alarm.RemoveUnsupported(1), 1);
    EXPECT_EQ(alarmListsS(alarm.m_GroupName.GetText()), "DEFAULT");

    // Without "DEFAULT" the first group; an empty list gets "DEFAULT" back.
    ASSERT_TRUE(groups->AddGroupCopy(named("PUMPS").get()));
    groups->RemoveDefaultGroup();
    DAlarm second;
    second.RemoveUnsupported(1);
    EXPECT_EQ(alarmListsS(second.m_GroupName.GetText()), "PUMPS");
    // The list is now empty, so adapting the third alarm changes two things: the alarm's name and
    // the group list, which gets its default group back.
    groups->DeleteGroupAt(0);
    DAlarm third;
    third.RemoveUnsupported(1);
    EXPECT_EQ(alarmListsS(third.m_GroupName.GetText()), "DEFAULT");
    EXPECT_EQ(names(*groups), std::vector<std::string>{"DEFAULT"});

    DAlarm tanks;
    tanks.m_GroupName.SetText("TANKS", 0);
    // Only a blank name is filled in. A name that no group carries is kept, and the alarm reports
    // no change.
    EXPECT_EQ(tanks.RemoveUnsupported(1), 0);
    EXPECT_EQ(alarmListsS(tanks.m_GroupName.GetText()), "TANKS");

    // Created while the first project is still in scope; from here on the alarm is adapted to this
    // model, which has no groups to join.
    AlarmProject ungrouped(withGroups(0));
    DAlarm alone;
    EXPECT_EQ(alone.RemoveUnsupported(1), 0);
    EXPECT_EQ(alarmListsS(alone.m_GroupName.GetText()), "");
}

TEST(AlarmGroupTest, UploadAddsANewNameOnceAndSetsTheCurrentGroup)
{
    AlarmProject project;
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    RecordingTransferMessage message;
    // The second "PUMPS" and the existing "DEFAULT" also succeed and become the current group, but
    // neither adds an entry, so two groups remain at the end.
    for (const char* received : {"PUMPS", "PUMPS", "DEFAULT"}) {
        ASSERT_TRUE(ReceiveText(message, received));
        EXPECT_EQ(groups->Upload(&message), 1) << received;
        EXPECT_EQ(message.m_state, 16);
        EXPECT_EQ(alarmListsS(message.m_currentGroupName.GetText()), received);
    }
    EXPECT_EQ(names(*groups), (std::vector<std::string>{"DEFAULT", "PUMPS"}));
    // A record that cannot be read adds nothing and fails.
    ASSERT_TRUE(ReceiveText(message, ""));
    // Unlike a known name, which returns 1 without adding, an unreadable record returns 0.
    EXPECT_EQ(groups->Upload(&message), 0);
    EXPECT_EQ(groups->GetCount(), 2);
}

// ----- the alarm list

TEST(AlarmListTest, TheOrderCountsOnlyOnModelsWithoutGroups)
{
    // The lists hold the same two alarms in opposite order. With groups they count as equal,
    // without groups they do not.
    for (int most : {16, 0}) {
        AlarmProject project(withGroups(most));
        DAlarmContainer first, second;
        addAlarm(first, "M1", "Pump", "DEFAULT");
        addAlarm(first, "M2", "Tank", "DEFAULT");
        addAlarm(second, "M2", "Tank", "DEFAULT");
        addAlarm(second, "M1", "Pump", "DEFAULT");
        EXPECT_EQ(first.IsEqual(&second), most ? 1 : 0) << most;
        // Both lists keep their order and their alarms.
        EXPECT_EQ(alarmListsS(first.GetAlarmAt(0)->m_IOActive.GetAddress()), "M1");
        EXPECT_EQ(alarmListsS(second.GetAlarmAt(0)->m_IOActive.GetAddress()), "M2");
        // The parents show that comparing did not leave an alarm in the other list.
        EXPECT_EQ(first.GetAlarmAt(1)->GetParent(), &first);
        EXPECT_EQ(second.GetAlarmAt(1)->GetParent(), &second);

        // Three alarms against two differ on both models, so ignoring the order does not mean
        // ignoring the count.
        addAlarm(second, "M3", "Valve", "DEFAULT");
        EXPECT_EQ(first.IsEqual(&second), 0);
    }
}

TEST(AlarmListTest, IndexOperations)
{
    AlarmProject project;
    DAlarmContainer list;
    addAlarm(list, "M1", "Pump", "");
    addAlarm(list, "M3", "Valve", "");
    DAlarm tank;
    SetAddress(tank.m_IOActive, "M2");
    // The list becomes M1, M2, M3, and the next insertion makes it M1, M2, M3, M2. The same local
    // alarm can be used twice because each call stores its own copy, and an equal alarm is not
    // refused.
    ASSERT_TRUE(list.InsertAlarmCopyAt(1, &tank));
    ASSERT_TRUE(list.InsertAlarmCopyAt(9, &tank)); // past the end: appended
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(alarmListsS(list.GetAlarmAt(1)->m_IOActive.GetAddress()), "M2");
    EXPECT_EQ(alarmListsS(list.GetAlarmAt(3)->m_IOActive.GetAddress()), "M2");
    EXPECT_EQ(list.DeleteAlarmAt(3), 1);
    // The first deletion left three alarms, so the same index is now past the end and nothing is
    // deleted.
    EXPECT_EQ(list.DeleteAlarmAt(3), 0);
    EXPECT_EQ(list.GetAlarmAt(3), nullptr);
    DAlarm changed(*list.GetAlarmAt(0));
    changed.m_Printer.SetValue(1);
    // The copy is written into the alarm already standing at the index, whose pointer is returned;
    // an index past the end gives null instead.
    EXPECT_EQ(list.SetAlarmAt(0, &changed), list.GetAlarmAt(0));
    EXPECT_EQ(list.GetAlarmAt(0)->m_Printer.GetValue(), 1);
    EXPECT_EQ(list.SetAlarmAt(5, &changed), nullptr);
}

TEST(AlarmListTest, UploadAppendsAlarmsAndContinuesTheLastOne)
{
    AlarmProject project;
    DAlarmContainer* alarms = GetAlarmContainer();
    RecordingTransferMessage message;
    ASSERT_TRUE(ReceiveText(message, "x"));
    EXPECT_EQ(alarms->Upload(&message), 1);
    EXPECT_EQ(message.m_state, 8);
    ASSERT_EQ(alarms->GetCount(), 1);
    // The message remembers the alarm in the list and not a separate copy, so the pointer depends
    // on that alarm staying there.
    EXPECT_EQ(message.m_lastAlarm, alarms->GetAlarmAt(0));
}

TEST(AlarmListTest, TheProjectCheckChecksAlarmsAndGroups)
{
    // 0 is the sound project for comparison, 1 spoils an alarm text and 2 a group name. Each round
    // starts with a new project, so only one fault is present at a time.
    for (int broken : {0, 1, 2}) {
        AlarmProject project;
        DAlarm* alarm = addAlarm(*GetAlarmContainer(), "M1", "Pump", "DEFAULT");
        if (broken == 1)
            alarm->AddStaticText("far too long for the alarm text here", 10, 0);
        // Setting the text directly does not check it, so the dot gets into the name and is found
        // only by the project check.
        if (broken == 2)
            GetAlarmGroupContainer()->GetGroupAt(0)->m_GroupName.SetText("A.B", 0);
        EXPECT_EQ(project.Get()->Verify(nullptr), broken ? 0 : 1) << broken;
    }
}

// ----- print-outs

TEST(AlarmListPrintTest, CompactFormsNumberFromOne)
{
    AlarmProject project;
    DAlarmGroupContainer* groups = GetAlarmGroupContainer();
    SetAddress(groups->GetGroupAt(0)->m_IOActive, "M5");
    DAlarmContainer* alarms = GetAlarmContainer();
    addAlarm(*alarms, "M1", "Pump", "DEFAULT");

    // The argument 1 selects the compact form; the printer made without it further down gives the
    // full form, with one labelled line per field.
    LinePrinter compact(1);
    CPageData page;
    ASSERT_TRUE(groups->PrintContents(&compact, &page, nullptr));
    EXPECT_TRUE(compact.Has("Alarm groups")) << ::testing::PrintToString(compact.lines);
    EXPECT_TRUE(compact.Has("NO NAME\tACTIVE SIGNAL\tUNACKED SIGNAL\tGROUP ACK. SIGNAL\t"))
        << ::testing::PrintToString(compact.lines);
    // Title, column heads and one line for the only group.
    ASSERT_EQ(compact.lines.size(), 3u);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with the number, name and signal.
    EXPECT_EQ(compact.lines[2].rfind("   1 DEFAULT\tM5", 0), 0u) << compact.lines[2];

    LinePrinter list(1);
    CPageData listPage;
    ASSERT_TRUE(alarms->PrintContents(&list, &listPage, nullptr));
    EXPECT_TRUE(list.Has("ALARMS")) << ::testing::PrintToString(list.lines);
    // Needed before lines.back(), which must not be called on an empty list.
    ASSERT_FALSE(list.lines.empty());
    EXPECT_EQ(list.lines.back().rfind("   1\tPump", 0), 0u) << list.lines.back();

    LinePrinter full;
    CPageData fullPage;
    ASSERT_TRUE(groups->PrintContents(&full, &fullPage, nullptr));
    EXPECT_TRUE(full.Has("\tGroup Name   1\t:DEFAULT")) << ::testing::PrintToString(full.lines);
    EXPECT_TRUE(full.Has("\tActive signal\t:M5")) << ::testing::PrintToString(full.lines);

    DAlarmContainer empty;
    LinePrinter none(1);
    CPageData nonePage;
    // An empty list counts as printed, with result 1, but writes no line, not even the title.
    EXPECT_EQ(empty.PrintContents(&none, &nonePage, nullptr), 1);
    EXPECT_TRUE(none.lines.empty());
}

// ----- the project file

TEST(AlarmListFileTest, AHandWrittenProjectLoadsAndSavesUnchanged)
{
    AlarmTerminal::Options options;
    options.banner = 2;
    AlarmProject environment(options);
    ScriptedUser user;
    const std::string in = std::string(PNF_FIXTURE_DIR) + "/project/alarms.zpa";
    // Read as raw bytes, so the comparison at the end also covers line endings and spacing.
    const std::vector<unsigned char> data = CFile::ReadAll(in.c_str());
    const std::string text(data.begin(), data.end());

    // A second project beside the one in the environment. Its containers are therefore taken from
    // the project itself and not from the global getters.
    auto project = std::make_unique<DProject>();
    project->CreateContents(0);
    ASSERT_EQ(project->LoadFromFile(in.c_str()), 1);
    DAlarmContainer* alarms = project->GetAlarmContainer();
    DAlarmGroupContainer* groups = project->GetAlarmGroupContainer();
    ASSERT_EQ(alarms->GetCount(), 2);
    EXPECT_EQ(alarmListsS(alarms->GetAlarmAt(0)->m_GroupName.GetText()), "PUMPS");
    EXPECT_EQ(names(*groups), (std::vector<std::string>{"DEFAULT", "PUMPS"}));
    EXPECT_EQ(alarmListsS(groups->GetGroupAt(1)->m_IOActive.GetAddress()), "M10");
    DBlock* block = project->GetBlockContainer()->FindBlock(7);
    ASSERT_TRUE(block);
    POSITION p = nullptr;
    auto* banner = dynamic_cast<DGrAlarmBanner*>(block->GetFirst(p));
    ASSERT_TRUE(banner);
    EXPECT_EQ(alarmListsS(banner->m_GroupName.GetText()), "PUMPS");

    // The process number keeps test runs going on at the same time from writing to the same file.
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("pnf-alarms-" + std::to_string(getpid()) + ".zpa");
    ASSERT_EQ(project->SaveToFile(out.string().c_str()), PROJECT_SAVED);
    const std::vector<unsigned char> saved = CFile::ReadAll(out.string().c_str());
    // Removed before the comparison, so a difference in the text does not leave the file behind.
    std::filesystem::remove(out);
    EXPECT_EQ(std::string(saved.begin(), saved.end()), text);
}
