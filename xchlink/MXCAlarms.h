#pragma once
// The records of the alarm tag synchronisation: the designer's alarms, the
// controller projects whose alarm tags it may use, its blocks and TSNP
// server stations, and the item of one row of the synchronisation's tag
// lists. Maps keep their keys in ascending order, so every walk over them
// has one fixed order.

#include "platform/base/CString.h"
#include "xchlink/MXCRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// The nodes an enumeration delivered, by node id (an alarm tag with a data
// block by its tag id), in ascending order.
using CMXCNodeMap = std::map<int32_t, std::unique_ptr<CMXCNode>>;

// A deep copy of a node map.
void CopyNodeMap(const CMXCNodeMap& from, CMXCNodeMap& to);

class CMXCAlarmProject;

// One designer alarm and the global tag it watches.
class CMXCAlarm {
public:
    CMXCAlarm() = default;
    // Copies every field; the tag node as a new node.
    CMXCAlarm(const CMXCAlarm& other);
    CMXCAlarm& operator=(const CMXCAlarm& other);
    ~CMXCAlarm() = default;

    // Not owned: the controller project the alarm belongs to.
    CMXCAlarmProject* m_pProject = nullptr;
    std::unique_ptr<CMXCNode> m_pNode;
    int32_t m_lTagID = 0;
    CString m_strIO;
    CString m_strAlarmText;
    // 1: alarm while the signal is on.
    int16_t m_sAlarmWhenOn = 0;
    CString m_strIOAckNotify;
    CString m_strIORemoteAck;
    CString m_strAlarmGroup;
    // Block number of the info block; -1 for none.
    int16_t m_sInfoBlock = 0;
    int16_t m_bAckRequired = 0;
    int16_t m_bHistory = 0;
    int16_t m_bToPrinter = 0;
    int16_t m_bReset = 0;
};

// Alarms by tag id, owned.
class CMXCAlarmMap {
public:
    using Map = std::map<int32_t, std::unique_ptr<CMXCAlarm>>;

    // Stores the alarm under its own tag id, deleting the one it replaces.
    void Add(std::unique_ptr<CMXCAlarm> alarm);
    // Removes and deletes; false when the key is not there.
    bool Remove(int32_t tagId);
    CMXCAlarm* Lookup(int32_t tagId) const;
    // Removes without deleting; null when the key is not there.
    std::unique_ptr<CMXCAlarm> Take(int32_t tagId);
    void DeleteAll() { m_map.clear(); }
    // Replaces the contents by copies of the other map's alarms.
    void CopyFrom(const CMXCAlarmMap& other);
    int GetCount() const { return int(m_map.size()); }
    bool IsEmpty() const { return m_map.empty(); }
    Map::const_iterator begin() const { return m_map.begin(); }
    Map::const_iterator end() const { return m_map.end(); }
    // The first alarm with a tag id above the key (from the start with
    // none); null after the last.
    CMXCAlarm* After(const int32_t* key) const;

private:
    Map m_map;
};

// Station numbers of a controller project besides 0 to 63.
inline constexpr int16_t kMXCStationHost = -1;
inline constexpr int16_t kMXCStationUndefined = -2;

// One controller project of the synchronisation.
class CMXCAlarmProject {
public:
    CMXCAlarmProject() = default;
    // Copies the settings only (name, automatic flag, station, TSNP
    // server); the maps stay empty.
    CMXCAlarmProject(const CMXCAlarmProject& other) { CopyFrom(other); }
    CMXCAlarmProject& operator=(const CMXCAlarmProject&) = delete;
    void CopyFrom(const CMXCAlarmProject& other);

    // False for an undefined station, and for the host while the alarm
    // stack is used.
    bool HasStation(bool useAlarmStack) const;

    // TSNP server station to go through; 0 or less: none.
    int16_t m_sTSNPServer = 0;
    // Copies of the alarms selected when the data were read.
    CMXCAlarmMap m_mapSnapshot;
    // The controller's alarm tags that are not selected, by node id.
    CMXCNodeMap m_mapAvailable;
    CMXCAlarmMap m_mapSelected;
    int32_t m_lPLCID = 0;
    CString m_strName;
    int16_t m_bAutoSync = 1;
    int16_t m_sStationNo = kMXCStationUndefined;
};

using CMXCAlarmProjectList = std::vector<std::unique_ptr<CMXCAlarmProject>>;

// A designer block offered as info block.
class CMXCBlock {
public:
    CMXCBlock(int16_t number, const char* name) : m_sBlockNo(number), m_strName(name) {}
    int16_t m_sBlockNo = 0;
    CString m_strName;
};

// A TSNP server station of the designer.
class CMXCTSNPServer {
public:
    explicit CMXCTSNPServer(int16_t station) : m_sStationNo(station) {}
    int16_t m_sStationNo = 0;
};

// The item data of one row of the synchronisation's tag lists; none of it
// is owned.
class CAlarmTagItem {
public:
    CAlarmTagItem(CMXCAlarmProject* project, CMXCNode* node, CMXCAlarm* alarm)
        : m_pProject(project), m_pNode(node), m_pAlarm(alarm)
    {
    }
    CMXCAlarmProject* m_pProject = nullptr;
    CMXCNode* m_pNode = nullptr;
    // None in the list of available tags.
    CMXCAlarm* m_pAlarm = nullptr;
};
