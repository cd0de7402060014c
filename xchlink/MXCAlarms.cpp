/*
 * Copies and keeps the alarm records of the tag synchronisation. A map owns its alarms and an
 * alarm owns its node, so copying makes new objects all the way down; only an alarm's project
 * pointer is shared. Take and Add hand ownership out and in, while Lookup and After lend pointers
 * that end with the entry.
 */
#include "xchlink/MXCAlarms.h"

void CopyNodeMap(const CMXCNodeMap& from, CMXCNodeMap& to)
{
    // The two must be different maps: clearing first would empty the source as well.
    to.clear();
    for (const auto& [key, node] : from)
        to[key] = node ? std::make_unique<CMXCNode>(*node) : nullptr;
}

CMXCAlarm::CMXCAlarm(const CMXCAlarm& other) { *this = other; }

CMXCAlarm& CMXCAlarm::operator=(const CMXCAlarm& other)
{
    if (this == &other)
        return *this;
    m_pProject = other.m_pProject;
    m_pNode = other.m_pNode ? std::make_unique<CMXCNode>(*other.m_pNode) : nullptr;
    m_lTagID = other.m_lTagID;
    m_strIO = other.m_strIO;
    m_strAlarmText = other.m_strAlarmText;
    m_sAlarmWhenOn = other.m_sAlarmWhenOn;
    m_strIOAckNotify = other.m_strIOAckNotify;
    m_strIORemoteAck = other.m_strIORemoteAck;
    m_strAlarmGroup = other.m_strAlarmGroup;
    m_sInfoBlock = other.m_sInfoBlock;
    m_bAckRequired = other.m_bAckRequired;
    m_bHistory = other.m_bHistory;
    m_bToPrinter = other.m_bToPrinter;
    m_bReset = other.m_bReset;
    return *this;
}

void CMXCAlarmMap::Add(std::unique_ptr<CMXCAlarm> alarm)
{
    if (!alarm)
        return;
    // The key is the tag id at this moment; changing m_lTagID later does not move the entry.
    const int32_t key = alarm->m_lTagID;
    m_map[key] = std::move(alarm);
}

bool CMXCAlarmMap::Remove(int32_t tagId) { return m_map.erase(tagId) != 0; }

CMXCAlarm* CMXCAlarmMap::Lookup(int32_t tagId) const
{
    auto it = m_map.find(tagId);
    return it == m_map.end() ? nullptr : it->second.get();
}

std::unique_ptr<CMXCAlarm> CMXCAlarmMap::Take(int32_t tagId)
{
    auto it = m_map.find(tagId);
    if (it == m_map.end())
        return nullptr;
    std::unique_ptr<CMXCAlarm> taken = std::move(it->second);
    m_map.erase(it);
    return taken;
}

void CMXCAlarmMap::CopyFrom(const CMXCAlarmMap& other)
{
    if (this == &other)
        return;
    m_map.clear();
    // Add lets no null alarm in, so each one can be dereferenced.
    for (const auto& [key, alarm] : other.m_map)
        m_map[key] = std::make_unique<CMXCAlarm>(*alarm);
}

CMXCAlarm* CMXCAlarmMap::After(const int32_t* key) const
{
    // The key itself need not be present, so a walk survives the removal of its last alarm: with
    // ids 3 and 7, keys 3 and 5 both lead to 7.
    auto it = key ? m_map.upper_bound(*key) : m_map.begin();
    return it == m_map.end() ? nullptr : it->second.get();
}

void CMXCAlarmProject::CopyFrom(const CMXCAlarmProject& other)
{
    m_strName = other.m_strName;
    m_bAutoSync = other.m_bAutoSync;
    m_sStationNo = other.m_sStationNo;
    m_sTSNPServer = other.m_sTSNPServer;
}

bool CMXCAlarmProject::HasStation(bool useAlarmStack) const
{
    if (m_sStationNo == kMXCStationUndefined)
        return false;
    return !(m_sStationNo == kMXCStationHost && useAlarmStack);
}
