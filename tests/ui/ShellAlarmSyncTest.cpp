// The alarm tag synchronisation with the tag-server link's alarm import:
// what the program hands over, how the answer is merged into the alarms,
// groups and import projects by tag id, and the question the transfer asks
// when the program was started for synchronising by hand.
#include "docmodel/EditionTexts.h"
#include "docmodel/ErrorRecord.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/ui/IONamingDialogs.h"
#include "platform/base/Profile.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DAlarmImportProject.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "tests/support/AlarmProject.h"
#include "tests/support/FakeNamingComponents.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestProject.h"
#include "tests/support/WidgetTest.h"
#include "transfer/ui/CDiaTransfer.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ShellCommands.h"
#include "ui/views/AlarmSync.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The link's alarm import: records what it is handed, answers a run with
// what the test sets.
struct ShellAlarmSyncImport : CountedFake<IZPMXChange_AlarmImport> {
    // One import project as the link's calls carry it, with the name in UTF-8 so that the tests
    // can compare it with plain literals.
    struct Project {
        std::string name;
        int16_t autoImport = 0, station = 0, server = 0;
    };
    // Handed over, in order.
    std::vector<std::string> calls;
    // The sent lists are emptied by the matching Clear call, so after a second run they hold that
    // run's data only, while calls and runs grow over the whole test.
    std::vector<int> blocks;
    std::vector<Project> sentProjects;
    std::vector<MXCAlarm> sentAlarms;
    // Stays -1 until SetAlarmImportConfiguration is called, which tells "never handed over" from a
    // handed-over 0.
    int sentUseStack = -1;
    std::vector<int> runs; // DoAlarmImport's interactive flags
    // The answer of a run, or made by onRun from what was handed over.
    HRESULT runResult = S_OK;
    // Runs inside DoAlarmImport, after the program has handed over its data and before it reads
    // the answer. A test can therefore build alarms from sentAlarms here.
    std::function<void(ShellAlarmSyncImport&)> onRun;
    std::vector<Project> projects;
    std::vector<MXCAlarm> alarms;
    MXCAlarmAttributes defaults;
    int16_t useStack = 0;
    // Read positions of the two walks. The GetFirst calls set them back to 0, so a later run reads
    // the answer from its start again.
    size_t projectAt = 0, alarmAt = 0;
    // The walk over the returned alarms fails here (the link lost its
    // server, say).
    size_t failAt = size_t(-1);

    // Both known interface ids lead to this same object and add a reference, which the asker has
    // to release: the fixture's TearDown expects the count to be back at 0.
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        *object = iid == IID_IUnknown || iid == IID_IZPMXChange_AlarmImport ? this : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    HRESULT ClearProjectList() override
    {
        sentProjects.clear();
        return note("ClearProjectList");
    }
    // The call is not noted in calls, unlike the Clear calls. The expected call order thus stays
    // the same however many projects, blocks or alarms are handed over.
    HRESULT AddProject(const CStringW& name, int16_t autoImport, int16_t station, int16_t server) override
    {
        sentProjects.push_back({Utf8(name), autoImport, station, server});
        return S_OK;
    }
    HRESULT GetFirstProject(CStringW& n, int16_t& a, int16_t& s, int16_t& t) override
    {
        projectAt = 0;
        return GetNextProject(n, a, s, t);
    }
    HRESULT GetNextProject(CStringW& name, int16_t& autoImport, int16_t& station, int16_t& server) override
    {
        // S_FALSE marks the end of the list and leaves the output arguments untouched. It is a
        // success code in COM, so a reader that tests only SUCCEEDED would not notice the end.
        if (projectAt >= projects.size())
            return S_FALSE;
        const Project& p = projects[projectAt++];
        name = CStringW(Utf8ToUtf16(p.name).c_str());
        autoImport = p.autoImport;
        station = p.station;
        server = p.server;
        return S_OK;
    }
    HRESULT ClearBlockList() override
    {
        blocks.clear();
        return note("ClearBlockList");
    }
    HRESULT AddBlock(int16_t number, const CStringW&) override
    {
        blocks.push_back(number);
        return S_OK;
    }
    HRESULT ClearTSNPServerList() override { return note("ClearTSNPServerList"); }
    // Noted, unlike the other Add calls, so a server handed over would show up in a test that
    // compares the complete call order.
    HRESULT AddTSNPServer(int16_t) override { return note("AddTSNPServer"); }
    HRESULT ClearAlarmList() override
    {
        sentAlarms.clear();
        return note("ClearAlarmList");
    }
    HRESULT AddAlarm(const MXCAlarm& alarm) override
    {
        sentAlarms.push_back(alarm);
        return S_OK;
    }
    HRESULT GetFirstAlarm(MXCAlarm& alarm) override
    {
        alarmAt = 0;
        return GetNextAlarm(alarm);
    }
    HRESULT GetNextAlarm(MXCAlarm& alarm) override
    {
        // Tested before the end of the list, and the position does not move on failure, so a
        // repeated read fails too. With failAt 1 and two alarms, the first read returns alarm 0
        // and moves to 1, and the second returns E_FAIL. The default value lies beyond every list
        // used here.
        if (alarmAt == failAt)
            return E_FAIL;
        if (alarmAt >= alarms.size())
            return S_FALSE;
        alarm = alarms[alarmAt++];
        return S_OK;
    }
    HRESULT SetDefaultAlarmAttributes(const MXCAlarmAttributes&) override { return note("SetDefaultAlarmAttributes"); }
    HRESULT GetDefaultAlarmAttributes(MXCAlarmAttributes& attributes) override
    {
        attributes = defaults;
        return S_OK;
    }
    HRESULT SetAlarmImportConfiguration(int16_t use) override
    {
        sentUseStack = use;
        return note("SetAlarmImportConfiguration");
    }
    HRESULT GetAlarmImportConfiguration(int16_t& use) override
    {
        use = useStack;
        return S_OK;
    }
    // The flag and the call are recorded first, then onRun may fill in the answer, and runResult
    // is read last, so onRun can still change it.
    HRESULT DoAlarmImport(int16_t interactive) override
    {
        runs.push_back(interactive);
        note("DoAlarmImport");
        if (onRun)
            onRun(*this);
        return runResult;
    }

private:
    HRESULT note(const char* call)
    {
        calls.push_back(call);
        return S_OK;
    }
};

// Builds an alarm the program never sent. Fields not set here keep the defaults of MXCAlarm.
MXCAlarm shellAlarmSyncReturned(int32_t tagId, const char* io, const char* text, const char* group)
{
    MXCAlarm a;
    a.tagId = tagId;
    a.io = CStringW(Utf8ToUtf16(io).c_str());
    a.text = CStringW(Utf8ToUtf16(text).c_str());
    a.group = CStringW(Utf8ToUtf16(group).c_str());
    return a;
}

// The project's alarms as "tag|signal|text|group".
std::vector<std::string> shellAlarmSyncRows(DAlarmContainer* alarms)
{
    std::vector<std::string> rows;
    // The walk ends at the first null from GetAlarmAt, so the rows come in container order and a
    // test can check positions as well as contents.
    for (int i = 0; DAlarm* a = alarms->GetAlarmAt(i); ++i)
        rows.push_back(std::to_string(a->m_TagID.GetValue()) + "|" + a->m_IOActive.GetText().c_str() + "|" +
                       a->RenderText(int(a->GetCapacity())).c_str() + "|" + a->m_GroupName.GetText().c_str());
    return rows;
}

// Runs the synchronisation on an alarm project whose naming talks to the fake link. SetUp starts
// the program, makes the project current and attaches the link; TearDown detaches it while link
// and import still exist.
class ShellAlarmSyncTest : public ::testing::Test {
protected:
    ShellAlarmSyncTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    void SetUp() override
    {
        ASSERT_TRUE(run_.Start());
        SetCurrentProject(project_.Get());
        // The flag is sticky: a later call with 0 does not clear it. A test that wants to watch
        // one run only has to reset it before that run.
        SetDocModifiedHandler([this](int flag) { modified_ = modified_ || flag; });
        naming_ = project_.Get()->GetIONaming(project_.Get()->GetCurrentController());
        ASSERT_NE(naming_, nullptr);
        link_.alarmImport = &import_;
        naming_->SetLink(&link_);
        alarms_ = project_.Get()->GetAlarmContainer();
    }
    void TearDown() override
    {
        // The link is released before the count is checked, so references held only as long as the
        // link is attached do not count as left over.
        naming_->ReleaseLink();
        EXPECT_EQ(import_.refs, 0) << "every reference of the alarm import is given back";
    }
    // The container receives a copy, so the local alarm may end with this call. A failing ASSERT
    // leaves only this helper; the calling test goes on.
    void AddAlarm(uint32_t tagId, const char* io, const char* text, const char* group)
    {
        DAlarm alarm;
        alarm.m_TagID.SetValue(tagId);
        alarm.m_IOActive.FromString(io);
        alarm.m_GroupName.FromString(group);
        alarm.AddStaticText(text, 0, 0);
        ASSERT_NE(alarms_->AddAlarmCopy(&alarm), nullptr);
    }

    // Members are destroyed in reverse order: the import and the link go before the program run,
    // and the project goes last.
    AlarmProject project_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
    ProgramRun run_{{"-syncalarms"}};
    FakeLink link_;
    ShellAlarmSyncImport import_;
    IONamingDrvInt* naming_ = nullptr;
    DAlarmContainer* alarms_ = nullptr;
    bool modified_ = false;
};

// Three runs on the same project, each building on the result of the one before: a merge with
// every kind of change, a repeat without changes, and a switch to the alarm stack.
TEST_F(ShellAlarmSyncTest, TheAnswerIsMergedByTagId)
{
    AddAlarm(0, "M1", "Local", "DEFAULT");
    AddAlarm(5, "M5", "Pump", "DEFAULT");
    AddAlarm(6, "M6", "Fan", "DEFAULT");
    AddAlarm(7, "M7", "Old", "DEFAULT");
    // The link keeps 5 as it was sent, changes 6, drops 7 and adds 9 (and
    // one without a tag id).
    import_.onRun = [](ShellAlarmSyncImport& link) {
        // The three are 5, 6 and 7 in project order, so index 1 below is tag id 6. A failing
        // ASSERT leaves only the lambda and is still reported.
        ASSERT_EQ(link.sentAlarms.size(), 3u);
        // Starting from the sent alarm keeps its other fields equal, so text and group alone make
        // it count as updated.
        MXCAlarm changed = link.sentAlarms[1];
        changed.text = CStringW(u"Fan stopped");
        changed.group = CStringW(u"Motors");
        link.alarms = {link.sentAlarms[0], changed, shellAlarmSyncReturned(9, "M9", "Valve", "Valves"),
                       shellAlarmSyncReturned(0, "M0", "Nobody", "")};
    };
    // The casts are needed: 0xFFFE is 65534, too large for int16_t, and braces reject such a
    // narrowing. As int16_t the two stations are -2 and -1.
    import_.projects = {{"Line 1", 1, 3, 0}, {"None", 0, int16_t(0xFFFE), 0}, {"Stack", 0, int16_t(0xFFFF), 2}};
    user_.Answer(IDOK);
    // The first argument reaches DoAlarmImport as its interactive flag, the second asks for the
    // closing summary. Further down, (0, 1) runs the link silently and still shows a message,
    // while (0, 0) shows none.
    EXPECT_EQ(ImportAlarmsFromController(1, 1), 0);

    // Handed over in order; the alarm without a tag id is never sent.
    EXPECT_EQ(import_.calls,
              (std::vector<std::string>{"ClearTSNPServerList", "ClearBlockList", "ClearProjectList", "ClearAlarmList",
                                        "SetDefaultAlarmAttributes", "SetAlarmImportConfiguration", "DoAlarmImport"}));
    EXPECT_EQ(import_.runs, std::vector<int>{1});
    ASSERT_EQ(import_.sentAlarms.size(), 3u);
    EXPECT_EQ(import_.sentAlarms[0].tagId, 5);
    EXPECT_EQ(Utf8(import_.sentAlarms[0].text), "Pump");
    EXPECT_EQ(Utf8(import_.sentAlarms[0].io), "M5");
    EXPECT_FALSE(import_.blocks.empty());

    // Kept, updated (one static text now), deleted, added; tag id 0 left
    // alone and a returned alarm without a tag id ignored. The groups the
    // tags name are kept in capitals, as every group name is.
    EXPECT_EQ(shellAlarmSyncRows(alarms_), (std::vector<std::string>{"0|M1|Local|DEFAULT", "5|M5|Pump|DEFAULT",
                                                                     "6|M6|Fan stopped|MOTORS", "9|M9|Valve|VALVES"}));
    EXPECT_EQ(alarms_->GetAlarmAt(2)->GetCount(), 1);
    DAlarmGroupContainer* groups = project_.Get()->GetAlarmGroupContainer();
    for (const char* named : {"MOTORS", "VALVES"}) {
        const DAlarmGroup* group = groups->FindGroup(named);
        ASSERT_NE(group, nullptr) << named;
        EXPECT_EQ(group->m_GroupName.GetText(), CString(named)) << "the alarms' own name";
    }
    ASSERT_EQ(user_.Shown().size(), 1u);
    // Deleted is 7, added is 9, updated is 6. The unchanged 5 and the two alarms with tag id 0
    // count nowhere.
    EXPECT_EQ(std::string(user_.Shown()[0].text),
              "Panelforge Alarm Tag Synchronisation made changes to the project:\n1 alarms were deleted.\n"
              "1 alarms were added.\n1 alarms were updated.");
    EXPECT_TRUE(modified_);
    // The station 0xFFFE is never kept; 0xFFFF is, without the alarm stack.
    std::vector<std::string> kept;
    // The pointer is used again after the later runs, so the test also relies on a synchronisation
    // refilling this container and not replacing it.
    auto* projects = static_cast<DAlarmImportProjectContainer*>(naming_->GetAlarmImportProjects());
    POSITION p;
    for (DBase* b = projects->GetFirst(p); b; b = projects->GetNext(p))
        kept.push_back(static_cast<DAlarmImportProject*>(b)->m_ProjectName.GetText().c_str());
    EXPECT_EQ(kept, (std::vector<std::string>{"Line 1", "Stack"}));

    // The same answer again, automatically: nothing changes, nothing is
    // said, the project stays unmodified.
    modified_ = false;
    import_.projects = {{"Line 1", 1, 3, 0}, {"Stack", 0, int16_t(0xFFFF), 2}};
    import_.onRun = [](ShellAlarmSyncImport& link) { link.alarms = link.sentAlarms; };
    EXPECT_EQ(ImportAlarmsFromController(0, 0), 0);
    EXPECT_EQ(import_.runs, (std::vector<int>{1, 0}));
    EXPECT_EQ(user_.Shown().size(), 1u);
    EXPECT_FALSE(modified_);
    // Tag ids 5, 6 and 9 from the answer, plus the local alarm that was not sent.
    EXPECT_EQ(shellAlarmSyncRows(alarms_).size(), 4u);

    // With the alarm stack in use the 0xFFFF station goes.
    import_.useStack = 1;
    // The answer still holds "Stack" with station 0xFFFF; only useStack differs from the run
    // before. One of the two kept projects therefore has to go.
    EXPECT_EQ(ImportAlarmsFromController(0, 0), 0);
    EXPECT_EQ(project_.Get()->m_UseAlarmStack.GetValue(), 1);
    EXPECT_EQ(projects->GetCount(), 1);
    EXPECT_TRUE(modified_) << "the import projects changed";
}

TEST_F(ShellAlarmSyncTest, ThePollStaysAwayFromTheLinkWhileItSynchronises)
{
    AddAlarm(5, "M5", "Pump", "DEFAULT");
    // With a connected link the poll has a reason to ask it, so silence during the run comes from
    // the synchronisation.
    link_.status = MXC_STATUS_CONNECTED;
    // The one-second timer fires while the link's dialog runs.
    std::vector<std::string> during;
    import_.onRun = [&](ShellAlarmSyncImport& link) {
        link.alarms = link.sentAlarms;
        // Cleared directly before the poll, so that during holds the poll's own calls and none
        // from the hand-over.
        link_.calls.clear();
        naming_->PollChanges();
        during = link_.calls;
    };
    user_.TolerateMessages();
    EXPECT_EQ(ImportAlarmsFromController(1, 1), 0);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(during.empty()) << during.front();
    // Afterwards the poll runs again.
    link_.calls.clear();
    naming_->PollChanges();
    ASSERT_FALSE(link_.calls.empty());
    EXPECT_EQ(link_.calls.front(), "GetStatus");
}

TEST_F(ShellAlarmSyncTest, ARunWithNothingToSynchroniseOrAFailedImportChangesNothing)
{
    // Silent, with no tag-id alarm and no automatic import project: the
    // link is not even asked.
    AddAlarm(0, "M1", "Local", "DEFAULT");
    // The result 1 means that no run took place. A run that was started gives 0, even when the
    // import fails, as below.
    EXPECT_EQ(ImportAlarmsFromController(0, 1), 1);
    EXPECT_TRUE(import_.calls.empty());
    EXPECT_TRUE(user_.Shown().empty());

    // A failed import run by hand: the project stays, the user hears that
    // nothing changed.
    AddAlarm(5, "M5", "Pump", "DEFAULT");
    // S_FALSE would pass a SUCCEEDED test. Taken as success, the empty answer would read as "tag
    // id 5 is gone" and delete the alarm.
    import_.runResult = S_FALSE;
    import_.alarms.clear();
    user_.Answer(IDOK);
    EXPECT_EQ(ImportAlarmsFromController(0, 1), 0);
    EXPECT_EQ(import_.runs, std::vector<int>{0});
    EXPECT_EQ(shellAlarmSyncRows(alarms_).size(), 2u) << "the tag-id alarm is not deleted";
    ASSERT_EQ(user_.Shown().size(), 1u);
    EXPECT_EQ(std::string(user_.Shown()[0].text),
              "Panelforge Alarm Tag Synchronisation made no changes to the project.");
    EXPECT_FALSE(modified_);
}

TEST_F(ShellAlarmSyncTest, ALinkFailingWhileItHandsBackTheAlarmsDeletesNothingAndIsShown)
{
    AddAlarm(5, "M5", "Pump", "DEFAULT");
    AddAlarm(6, "M6", "Fan", "DEFAULT");
    EXPECT_EQ(IsAlarmSyncAvailable(), 1);
    // The first alarm comes back, the second read fails: a list cut short
    // must not delete the alarm it would have held.
    import_.onRun = [](ShellAlarmSyncImport& link) { link.alarms = link.sentAlarms; };
    import_.failAt = 1;
    link_.errors = {u"Connection to the server lost"};
    std::vector<CString> shown;
    // The callback reads the rows while the dialog is open; the list belongs to the dialog and
    // cannot be read after the import returns.
    dialogs_.Expect(CDiaMXChangeErrors::IDD, IDOK, [&](CDialog& d) {
        auto& errors = static_cast<CDiaMXChangeErrors&>(d).GetList();
        for (int row = 0; row < errors.GetItemCount(); ++row)
            shown.push_back(errors.GetItemText(row, 0));
    });
    EXPECT_EQ(ImportAlarmsFromController(0, 1), 0);
    EXPECT_EQ(shellAlarmSyncRows(alarms_), (std::vector<std::string>{"5|M5|Pump|DEFAULT", "6|M6|Fan|DEFAULT"}));
    EXPECT_TRUE(user_.Shown().empty()) << "no summary of changes that were not made";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Connection to the server lost");
}

// Stands outside the fixture, which always starts the program with the switch. The two results
// have opposite senses: 1 means nothing was run, 0 means not available.
TEST(ShellAlarmSyncSwitchTest, WithoutTheSwitchNothingIsAttemptedOrOffered)
{
    TestProjectEnvironment env;
    ProgramRun run;
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(ImportAlarmsFromController(1, 1), 1);
    EXPECT_EQ(IsAlarmSyncAvailable(), 0);
}

// ---- the question before a transfer

class ShellAlarmSyncTransferTest : public ::testing::Test {
protected:
    ShellAlarmSyncTransferTest() { SetProfileKey(GetBrandString(18), "Panelforge"); }
    // There is no ProgramRun member here, because each case starts its own program with its own
    // arguments.
    TestProjectEnvironment env_;
    ScriptedUser user_;
    ScriptedDialogs dialogs_;
};

TEST_F(ShellAlarmSyncTransferTest, TheTransferAsksOnlyWhenStartedForSynchronisingByHand)
{
    struct Case {
        const char* what;
        std::vector<CString> args;
        bool offered; // the link offers the alarm import
        int answer;   // 0: no question expected
    } cases[] = {
        {"no switch", {}, true, 0},
        {"automatic synchronisation", {"-syncalarms"}, true, 0},
        {"a link without alarm import", {"-syncalarmsman"}, false, 0},
        {"by hand, No", {"-syncalarmsman"}, true, IDNO},
        {"by hand, Yes", {"-syncalarmsman"}, true, IDYES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run(c.args);
        ASSERT_TRUE(run.Start());
        // Expected dialogs and answers are queued before the command is sent, since SendMessage
        // returns only after the modal dialogs it opens have closed.
        dialogs_.Expect(CDiaProjSet::IDD, IDOK);
        GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        CZPWinDoc* doc = GetActiveChildDocument();
        ASSERT_NE(doc, nullptr);
        DProject* project = doc->GetProject();
        IONamingDrvInt* naming = project->GetIONaming(project->GetCurrentController());
        ASSERT_NE(naming, nullptr);
        // Work for a silent run: an import project marked automatic.
        auto* automatic = new DAlarmImportProject;
        // Without this mark a silent run on a project without tag-id alarms ends before it asks
        // the link, and the Yes case would record no run.
        automatic->m_AutoImport.SetValue(1);
        naming->CreateAlarmSettings();
        static_cast<DAlarmImportProjectContainer*>(naming->GetAlarmImportProjects())->AddTail(automatic);
        FakeLink link;
        ShellAlarmSyncImport import;
        if (c.offered)
            link.alarmImport = &import;
        naming->SetLink(&link);

        // The scripted user serves all cases and its list keeps growing, so only the boxes from
        // this index on belong to the current case.
        const size_t before = user_.Shown().size();
        // Answers are used in order: first the question, then, after Yes, the summary box.
        if (c.answer)
            user_.Answer(c.answer);
        if (c.answer == IDYES)
            user_.Answer(IDOK); // the synchronisation made no changes
        dialogs_.Expect(CDiaTransfer::IDD, IDCANCEL);
        GetMainFrame()->SendMessage(WM_COMMAND, ID_TRANSFER_PROJECT);
        ASSERT_FALSE(dialogs_.Shown().empty());
        EXPECT_EQ(dialogs_.Shown().back(), UINT(CDiaTransfer::IDD)) << "the transfer follows";
        const std::vector<MessageBoxRequest> shown(user_.Shown().begin() + long(before), user_.Shown().end());
        if (!c.answer) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(std::string(shown[0].text), "Do You want to synchronize alarms?");
            // The low four bits of the type hold the button set and the next four the icon, so
            // each is masked out before it is compared.
            EXPECT_EQ(shown[0].type & 0xF, UINT(MB_YESNO));
            EXPECT_EQ(shown[0].type & 0xF0, UINT(MB_ICONINFORMATION));
        }
        EXPECT_EQ(import.runs, c.answer == IDYES ? std::vector<int>{0} : std::vector<int>{}) << "silent, by hand";
        // Link and import are locals of this loop pass and end before the program run does, so the
        // naming has to let go of them here.
        naming->ReleaseLink();
        // A modified project asks whether to save when it closes, and no answer is queued for that
        // question.
        doc->SetModifiedFlag(FALSE);
    }
}

} // namespace
