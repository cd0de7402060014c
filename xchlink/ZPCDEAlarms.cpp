// The lists the designer hands over for the alarm tag synchronisation and
// reads back afterwards: its controller projects, blocks, TSNP server
// stations, alarms, default attributes and the alarm-stack setting.

#include "xchlink/ZPCDEInterface.h"

void ZPCDEInterface::MXC_ClearProjectList()
{
    ZPCDELockScope lock(*this);
    m_listAlarmProjects.clear();
    // The read position goes back with the list: left at 3, a later MXC_GetProject(false) would
    // pass over the first three projects of a refilled list.
    m_nAlarmProjectPos = 0;
}

void ZPCDEInterface::MXC_AddProject(const char* name, int16_t autoImport, int16_t stationNo, int16_t tsnpServer)
{
    // The entry is built before the lock is taken, so the lock covers just the append.
    auto project = std::make_unique<CMXCAlarmProject>();
    project->m_strName = name;
    project->m_bAutoSync = autoImport;
    project->m_sStationNo = stationNo;
    project->m_sTSNPServer = tsnpServer;
    ZPCDELockScope lock(*this);
    m_listAlarmProjects.push_back(std::move(project));
}

// Steps through the list with a position kept in the object, so two interleaved readers would
// split the projects between them. At the end it returns false and leaves the outputs as they
// were.
bool ZPCDEInterface::MXC_GetProject(bool first, CString& name, int16_t& autoImport, int16_t& stationNo,
                                    int16_t& tsnpServer)
{
    ZPCDELockScope lock(*this);
    if (first)
        m_nAlarmProjectPos = 0;
    if (m_nAlarmProjectPos >= m_listAlarmProjects.size())
        return false;
    const CMXCAlarmProject& project = *m_listAlarmProjects[m_nAlarmProjectPos++];
    name = project.m_strName;
    autoImport = project.m_bAutoSync;
    stationNo = project.m_sStationNo;
    tsnpServer = project.m_sTSNPServer;
    return true;
}

void ZPCDEInterface::MXC_ClearBlockList()
{
    ZPCDELockScope lock(*this);
    m_listBlocks.clear();
}

void ZPCDEInterface::MXC_AddBlock(int16_t blockNo, const char* name)
{
    ZPCDELockScope lock(*this);
    m_listBlocks.push_back(std::make_unique<CMXCBlock>(blockNo, name));
}

void ZPCDEInterface::MXC_ClearTSNPServerList()
{
    ZPCDELockScope lock(*this);
    m_listTSNPServers.clear();
}

void ZPCDEInterface::MXC_AddTSNPServer(int16_t station)
{
    ZPCDELockScope lock(*this);
    m_listTSNPServers.push_back(std::make_unique<CMXCTSNPServer>(station));
}

void ZPCDEInterface::MXC_ClearAlarmList()
{
    ZPCDELockScope lock(*this);
    m_mapAlarms.DeleteAll();
    m_bAlarmWalked = false;
}

void ZPCDEInterface::MXC_AddAlarm(const CMXCAlarm& alarm)
{
    auto copy = std::make_unique<CMXCAlarm>(alarm);
    // The stored copy drops the project pointer, so the map holds no link back into the caller's
    // projects.
    copy->m_pProject = nullptr;
    ZPCDELockScope lock(*this);
    m_mapAlarms.Add(std::move(copy));
}

bool ZPCDEInterface::MXC_GetAlarm(bool first, CMXCAlarm& alarm)
{
    ZPCDELockScope lock(*this);
    if (first)
        m_bAlarmWalked = false;
    // The walk resumes from the last tag id rather than from a held iterator, so alarms may be
    // added between calls. The flag marks a walk that has not begun, which an id value alone could
    // not show.
    const CMXCAlarm* next = m_mapAlarms.After(m_bAlarmWalked ? &m_lAlarmPos : nullptr);
    if (!next)
        return false;
    m_bAlarmWalked = true;
    m_lAlarmPos = next->m_lTagID;
    alarm = *next;
    return true;
}

void ZPCDEInterface::MXC_SetDefaultAlarmAttributes(const CMXCAlarm& defaults)
{
    ZPCDELockScope lock(*this);
    m_alarmDefaults = defaults;
    // The defaults serve as a template, so they are kept without the project and node of the alarm
    // they came from.
    m_alarmDefaults.m_pProject = nullptr;
    m_alarmDefaults.m_pNode.reset();
}

CMXCAlarm ZPCDEInterface::MXC_GetDefaultAlarmAttributes()
{
    ZPCDELockScope lock(*this);
    return m_alarmDefaults;
}
