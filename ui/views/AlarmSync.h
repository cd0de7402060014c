#pragma once
// The alarm tag synchronisation: the project's alarms exchanged with the
// alarm tags of a tag server through the alarm-import interface of the
// current controller's tag-server link. The project's view (TSNP server
// stations, blocks, alarm-import projects, the synchronised alarms, the
// default attributes and the alarm-stack setting) goes to the link, the
// link runs the synchronisation (in its own dialog, or silently), and what
// it answers is merged into the project by tag id: alarms are added,
// updated or deleted, missing alarm groups are created, and a summary is
// shown.

#include "platform/base/CString.h"

#include <cstdint>
#include <map>
#include <memory>

class DAlarm;

// The alarms a synchronisation returned, by tag id; it owns them. An alarm
// with tag id 0 is never held.
class CAlarmList {
public:
    CAlarmList();
    ~CAlarmList();
    CAlarmList(const CAlarmList&) = delete;
    CAlarmList& operator=(const CAlarmList&) = delete;

    // False (and nothing held) for tag id 0; an alarm of the same id
    // replaces the one held.
    bool Add(std::unique_ptr<DAlarm> alarm);
    DAlarm* Lookup(uint32_t tagId) const;
    const std::map<uint32_t, std::unique_ptr<DAlarm>>& Alarms() const { return m_alarms; }

private:
    std::map<uint32_t, std::unique_ptr<DAlarm>> m_alarms;
};

// Runs the synchronisation with the current controller's link: interactive
// in the link's dialog, or silently; manual when the user asked for it.
// 1 when nothing was attempted (no "-syncalarms" switch, no link offering
// it, nothing to synchronise in a silent run), otherwise 0. A link that
// fails while it hands back the alarms leaves the project as it was and
// its errors are shown.
int ImportAlarmsFromController(int interactive, int manual);

// 1 when the program runs with "-syncalarms" and the current controller's
// link offers the alarm synchronisation.
int IsAlarmSyncAvailable();
