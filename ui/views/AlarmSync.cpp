#include "ui/views/AlarmSync.h"

#include "docmodel/ErrorRecord.h"
#include "drivers/IONamingDrvInt.h"
#include "drivers/ZPMXChange.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DAlarmImportProject.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupNetServices.h"
#include "project/Globals.h"
#include "project/ShellServices.h"
#include "screenobjects/DTxStatic.h"
#include "strings/alarms.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/ViewManager.h"

#include <vector>

namespace {

// Station numbers of returned projects that are never kept: 0xFFFE always,
// 0xFFFF while the alarm stack is in use.
constexpr int kAlarmSyncNoStation = 0xFFFE;
constexpr int kAlarmSyncStackStation = 0xFFFF;

// The alarm text as the terminal shows it.
CString alarmSyncText(DAlarm& alarm) { return alarm.RenderText(int(alarm.GetCapacity())); }

// The attributes of an alarm other than its tag id, signal and text.
MXCAlarmAttributes alarmSyncAttributes(const DAlarm& alarm)
{
    MXCAlarmAttributes a;
    a.alarmWhenOn = int16_t(alarm.m_AlarmOnFalling.GetValue() ? 0 : 1);
    a.ioAckNotify = OemToWide(alarm.m_IOAck.GetText().view());
    a.reset = int16_t(alarm.m_AckIOReset.GetValue());
    a.ioRemoteAck = OemToWide(alarm.m_IORemoteAck.GetText().view());
    a.group = OemToWide(alarm.m_GroupName.GetText().view());
    a.infoBlock = int16_t(alarm.m_BlockNo.GetValue());
    a.ackRequired = int16_t(alarm.m_Acknowledge.GetValue());
    a.history = int16_t(alarm.m_History.GetValue());
    a.toPrinter = int16_t(alarm.m_Printer.GetValue());
    return a;
}

void alarmSyncApplyAttributes(DAlarm& alarm, const MXCAlarmAttributes& a)
{
    alarm.m_AlarmOnFalling.SetValue(a.alarmWhenOn ? 0 : 1);
    alarm.m_IOAck.FromString(WideToOemText(a.ioAckNotify.view()).c_str());
    alarm.m_AckIOReset.SetValue(a.reset ? 1 : 0);
    alarm.m_IORemoteAck.FromString(WideToOemText(a.ioRemoteAck.view()).c_str());
    alarm.m_GroupName.FromString(WideToOemText(a.group.view()).c_str());
    // A group name from a tag ("Kühler-...") is kept as the project keeps
    // its group names.
    KeepGroupNameInCapitals(alarm.m_GroupName);
    alarm.m_BlockNo.SetValue(a.infoBlock);
    alarm.m_Acknowledge.SetValue(a.ackRequired ? 1 : 0);
    alarm.m_History.SetValue(a.history ? 1 : 0);
    alarm.m_Printer.SetValue(a.toPrinter ? 1 : 0);
}

// The alarm's text objects replaced by one static string at column 0.
void alarmSyncSetText(DAlarm& alarm, const CString& text)
{
    alarm.DeleteAll();
    alarm.m_Text.SetText(text.c_str());
    if (!text.IsEmpty())
        alarm.AppendObject(std::make_unique<DTxStaticString>(text, 0, 0));
    alarm.UpdateLength();
}

// A new alarm holding what the link returned.
std::unique_ptr<DAlarm> alarmSyncNewAlarm(const MXCAlarm& returned)
{
    auto alarm = std::make_unique<DAlarm>();
    alarm->m_TagID.SetValue(uint32_t(returned.tagId));
    alarm->m_IOActive.FromString(WideToOemText(returned.io.view()).c_str());
    alarmSyncApplyAttributes(*alarm, returned);
    alarmSyncSetText(*alarm, WideToOemText(returned.text.view()));
    return alarm;
}

// Whether the project's alarm already holds every returned value.
bool alarmSyncSame(DAlarm& mine, DAlarm& returned)
{
    const MXCAlarmAttributes a = alarmSyncAttributes(mine), b = alarmSyncAttributes(returned);
    return mine.m_IOActive.GetText() == returned.m_IOActive.GetText() && a.ioAckNotify == b.ioAckNotify &&
           a.ioRemoteAck == b.ioRemoteAck && a.group == b.group && a.alarmWhenOn == b.alarmWhenOn &&
           a.reset == b.reset && a.infoBlock == b.infoBlock && a.ackRequired == b.ackRequired &&
           a.history == b.history && a.toPrinter == b.toPrinter && alarmSyncText(mine) == alarmSyncText(returned);
}

// The link's alarm-import interface, released when it goes.
struct AlarmSyncLink {
    explicit AlarmSyncLink(IZPMXChange_AlarmImport* l) : link(l) {}
    ~AlarmSyncLink()
    {
        if (link)
            link->Release();
    }
    AlarmSyncLink(const AlarmSyncLink&) = delete;
    AlarmSyncLink& operator=(const AlarmSyncLink&) = delete;
    IZPMXChange_AlarmImport* link;
};

IONamingDrvInt* alarmSyncNaming(DProject* project)
{
    return project ? project->GetIONaming(project->GetCurrentController()) : nullptr;
}

bool alarmSyncSwitchOn()
{
    CZPWinApp* app = GetApp();
    return app && app->IsAlarmSyncEnabled();
}

// Whether a silent run has anything to do: an alarm-import project marked
// for automatic import, or an alarm that came from the tag server.
bool alarmSyncHasWork(DAlarmImportProjectContainer& importProjects, DAlarmContainer& alarms)
{
    POSITION p;
    for (DBase* b = importProjects.GetFirst(p); b; b = importProjects.GetNext(p))
        if (static_cast<DAlarmImportProject*>(b)->m_AutoImport.GetValue() != 0)
            return true;
    for (int i = 0; DAlarm* alarm = alarms.GetAlarmAt(i); ++i)
        if (alarm->m_TagID.GetValue() > 0)
            return true;
    return false;
}

// The link is told the project as it stands: its TSNP servers, blocks,
// alarm-import projects, alarms and alarm defaults, in this order.
void alarmSyncTellProject(IZPMXChange_AlarmImport& link, DProject& project,
                          DAlarmImportProjectContainer& importProjects, DAlarmContainer& alarms, DAlarm& defaults)
{
    link.ClearTSNPServerList();
    if (DSetup* setup = project.GetSetup())
        if (auto* services = dynamic_cast<DSetupNetServices*>(setup->GetMember(DSetup::NETWORK_SERVICES)))
            if (auto* client =
                    dynamic_cast<DSetupNetServiceTSNPClient*>(services->FindService(kKindNetServiceTSNPClnt)))
                for (int number = 1; number <= 16; ++number)
                    if (client->IsServerConfigured(number))
                        link.AddTSNPServer(int16_t(number));
    link.ClearBlockList();
    if (DBlockContainer* blocks = project.GetBlockContainer()) {
        POSITION p;
        for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p)) {
            auto* block = static_cast<DBlock*>(b);
            link.AddBlock(int16_t(block->GetNo()), OemToWide(block->m_Name.GetText().view()));
        }
    }
    link.ClearProjectList();
    POSITION p;
    for (DBase* b = importProjects.GetFirst(p); b; b = importProjects.GetNext(p)) {
        auto* entry = static_cast<DAlarmImportProject*>(b);
        link.AddProject(OemToWide(entry->m_ProjectName.GetText().view()), int16_t(entry->m_AutoImport.GetValue()),
                        int16_t(entry->m_StationNo.GetValue()), int16_t(entry->m_TSNPServer.GetValue()));
    }
    link.ClearAlarmList();
    for (int i = 0; DAlarm* alarm = alarms.GetAlarmAt(i); ++i) {
        if (alarm->m_TagID.GetValue() == 0)
            continue;
        MXCAlarm sent;
        static_cast<MXCAlarmAttributes&>(sent) = alarmSyncAttributes(*alarm);
        sent.tagId = int32_t(alarm->m_TagID.GetValue());
        sent.io = OemToWide(alarm->m_IOActive.GetText().view());
        sent.text = OemToWide((alarmSyncText(*alarm)).view());
        link.AddAlarm(sent);
    }
    link.SetDefaultAlarmAttributes(alarmSyncAttributes(defaults));
    link.SetAlarmImportConfiguration(int16_t(project.m_UseAlarmStack.GetValue()));
}

// The alarm-import projects as the link returns them take the place of
// the project's; the document is marked modified when they differ. With
// no project returned the project's stay.
void alarmSyncTakeImportProjects(IZPMXChange_AlarmImport& link, DAlarmImportProjectContainer& importProjects,
                                 bool stack)
{
    CStringW name;
    int16_t autoImport = 0, station = 0, server = 0;
    HRESULT hr = link.GetFirstProject(name, autoImport, station, server);
    if (hr != S_OK)
        return;
    std::unique_ptr<DAlarmImportProjectContainer> before(
        static_cast<DAlarmImportProjectContainer*>(importProjects.CreateSameType()));
    before->CopyFrom(&importProjects);
    importProjects.DeleteAll();
    for (; hr == S_OK; hr = link.GetNextProject(name, autoImport, station, server)) {
        const int stationNo = int(uint16_t(station));
        if (stationNo == kAlarmSyncNoStation || (stack && stationNo == kAlarmSyncStackStation))
            continue;
        auto* entry = new DAlarmImportProject;
        entry->m_ProjectName.FromString(WideToOemText(name.view()).c_str());
        entry->m_AutoImport.SetValue(autoImport ? 1 : 0);
        entry->m_StationNo.SetValue(stationNo);
        entry->m_TSNPServer.SetValue(server);
        if (!importProjects.AddTail(entry))
            delete entry;
    }
    if (!importProjects.IsEqual(before.get()))
        SetDocModified(1);
}

// What a merge of the returned alarms did to the project's.
struct AlarmSyncCounts {
    int deleted = 0;
    int added = 0;
    int updated = 0;
    bool Any() const { return deleted || added || updated; }
};

// The project's tag-server alarms made those returned, matched by tag id:
// an alarm the link no longer holds is deleted, one that differs takes the
// returned values, and a returned alarm the project lacks is added.
AlarmSyncCounts alarmSyncMerge(DAlarmContainer& alarms, const CAlarmList& returned)
{
    AlarmSyncCounts counts;
    for (int i = 0; DAlarm* alarm = alarms.GetAlarmAt(i);) {
        const uint32_t id = alarm->m_TagID.GetValue();
        DAlarm* theirs = id ? returned.Lookup(id) : nullptr;
        if (!id) {
            ++i;
        } else if (!theirs) {
            alarms.DeleteAlarmAt(i);
            ++counts.deleted;
        } else {
            if (!alarmSyncSame(*alarm, *theirs)) {
                alarm->m_IOActive.FromString(theirs->m_IOActive.GetText().c_str());
                alarmSyncApplyAttributes(*alarm, alarmSyncAttributes(*theirs));
                alarmSyncSetText(*alarm, alarmSyncText(*theirs));
                ++counts.updated;
            }
            ++i;
        }
    }
    std::map<uint32_t, DAlarm*> mine;
    for (int i = 0; DAlarm* alarm = alarms.GetAlarmAt(i); ++i)
        if (alarm->m_TagID.GetValue())
            mine[alarm->m_TagID.GetValue()] = alarm;
    for (const auto& [id, alarm] : returned.Alarms())
        if (!mine.count(id) && alarms.AddAlarmCopy(alarm.get()))
            ++counts.added;
    return counts;
}

// The groups that the synchronised alarms name and the project lacks are
// made; true when one was.
bool alarmSyncAddNamedGroups(DProject& project, DAlarmContainer& alarms)
{
    DAlarmGroupContainer* groups = project.GetAlarmGroupContainer();
    if (!groups)
        return false;
    bool added = false;
    for (int i = 0; DAlarm* alarm = alarms.GetAlarmAt(i); ++i) {
        const CString group = alarm->m_GroupName.GetText();
        if (!alarm->m_TagID.GetValue() || group.IsEmpty() || groups->FindGroup(group.c_str()))
            continue;
        groups->RemoveDefaultGroup();
        DAlarmGroup newGroup;
        newGroup.m_GroupName.FromString(group.c_str());
        if (groups->AddGroupCopy(&newGroup))
            added = true;
    }
    return added;
}

} // namespace

CAlarmList::CAlarmList() = default;

CAlarmList::~CAlarmList() = default;

bool CAlarmList::Add(std::unique_ptr<DAlarm> alarm)
{
    const uint32_t id = alarm ? alarm->m_TagID.GetValue() : 0;
    if (!id)
        return false;
    m_alarms[id] = std::move(alarm);
    return true;
}

DAlarm* CAlarmList::Lookup(uint32_t tagId) const
{
    auto it = m_alarms.find(tagId);
    return it == m_alarms.end() ? nullptr : it->second.get();
}

int IsAlarmSyncAvailable()
{
    if (!alarmSyncSwitchOn())
        return 0;
    DProject* project = GetProject();
    IONamingDrvInt* naming = alarmSyncNaming(project);
    return naming && naming->OffersAlarmImport() ? 1 : 0;
}

int ImportAlarmsFromController(int interactive, int manual)
{
    if (!alarmSyncSwitchOn())
        return 1;
    DProject* project = GetProject();
    IONamingDrvInt* naming = alarmSyncNaming(project);
    AlarmSyncLink held(naming ? naming->QueryAlarmImport() : nullptr);
    if (held.link)
        naming->CreateAlarmSettings();
    IZPMXChange_AlarmImport* link = held.link;
    DAlarmContainer* alarms = project ? project->GetAlarmContainer() : nullptr;
    auto* importProjects =
        naming ? dynamic_cast<DAlarmImportProjectContainer*>(naming->GetAlarmImportProjects()) : nullptr;
    auto* defaults = naming ? dynamic_cast<DAlarm*>(naming->GetTemplateAlarm()) : nullptr;
    if (!link || !alarms || !importProjects || !defaults)
        return 1;
    // A silent run looks for work first.
    if (!interactive && !alarmSyncHasWork(*importProjects, *alarms))
        return 1;

    // No poll calls into the link until the run is over.
    IONamingPollPause pause;
    alarmSyncTellProject(*link, *project, *importProjects, *alarms, *defaults);

    // The link's run; when it succeeds, its results come back into the
    // project.
    if (link->DoAlarmImport(int16_t(interactive ? 1 : 0)) == S_OK) {
        int16_t useStack = 0;
        if (link->GetAlarmImportConfiguration(useStack) == S_OK)
            project->m_UseAlarmStack.SetValue(useStack ? 1 : 0);
        alarmSyncTakeImportProjects(*link, *importProjects, project->m_UseAlarmStack.GetValue() != 0);
        MXCAlarmAttributes attributes;
        if (link->GetDefaultAlarmAttributes(attributes) == S_OK)
            alarmSyncApplyAttributes(*defaults, attributes);

        // The returned alarms. The walk ends with S_FALSE; anything else
        // is the link failing, and a list cut short would delete alarms.
        CAlarmList returned;
        MXCAlarm next;
        HRESULT hr = link->GetFirstAlarm(next);
        for (; hr == S_OK; hr = link->GetNextAlarm(next))
            returned.Add(alarmSyncNewAlarm(next));
        if (hr != S_FALSE) {
            if (IZPMXChange* errors = naming->GetLink())
                GetIONamingServices().ShowMXChangeErrors(errors);
            return 0;
        }

        const AlarmSyncCounts counts = alarmSyncMerge(*alarms, returned);
        const bool groupsAdded = alarmSyncAddNamedGroups(*project, *alarms);
        if (counts.Any() || groupsAdded) {
            GetShellServices().UpdateActiveDocViews(HINT_REFRESH);
            GetShellServices().UpdateActiveDocViews(HINT_ALARM_GROUPS_CHANGED);
        }
        if (counts.Any()) {
            CString text;
            text.Format(LoadResString(IDS_ALARM_SYNC_CHANGES).c_str(), !interactive && !manual ? "Automatic " : "",
                        counts.deleted, counts.added, counts.updated);
            AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
            SetDocModified(1);
            return 0;
        }
    }
    // Nothing changed: a run asked for by hand but without the link's
    // dialogs says so.
    if (manual && !interactive)
        AfxMessageBox(LoadResString(IDS_ALARM_SYNC_NO_CHANGES).c_str(), MB_OK | MB_ICONINFORMATION);
    return 0;
}
