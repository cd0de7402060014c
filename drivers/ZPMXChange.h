#pragma once
// The interfaces of the tag-server link, the in-process component that
// keeps a project's I/O names and alarms in step with a tag server. The
// program creates it by class id through the component layer and calls it
// on the user-interface thread only; the link serves the server on a
// thread of its own. Only S_OK counts as success.

#include "platform/base/Component.h"
#include "platform/base/CString.h"

#include <cstdint>

inline const CLSID CLSID_ZPMXChange = GuidFromString("{7EB23ACE-B1CC-11D2-BB05-006097650FEB}");
inline const IID IID_IZPMXChange = GuidFromString("{7EB23ACD-B1CC-11D2-BB05-006097650FEB}");
inline const IID IID_IZPMXChange_Tag = GuidFromString("{B7946AD0-DADE-11D3-BAAF-006008D0085F}");
inline const IID IID_IZPMXChange_AlarmImport = GuidFromString("{43A5EE60-D309-11D3-BAA7-006008D0085F}");

// Bits of the status word.
enum : int32_t {
    MXC_STATUS_CONNECTED = 0x02,
    MXC_STATUS_AUDITS_WAITING = 0x04,
    MXC_STATUS_NOTIFICATIONS_WAITING = 0x08,
    MXC_STATUS_ERRORS_WAITING = 0x10,
    MXC_STATUS_LOGIN_FAILED = 0x20,
    MXC_STATUS_EVENT = 0x40, // cleared when read
};

// Kinds of tag requests and notifications: 1, 3 and 4 add or change a tag,
// 2 and 11 delete one.
enum : int32_t {
    MXC_TAG_ADDED = 1,
    MXC_TAG_DELETED = 2,
    MXC_TAG_CHANGED = 3,
    MXC_TAG_RENAMED = 4,
    MXC_TAG_REMOVED = 11,
};

// Record types of GetString and PutString.
enum : int32_t {
    MXC_RECORD_AUDIT = 1,
    MXC_RECORD_PROJECT = 2,
    MXC_RECORD_CONFIG = 3,
};

class IZPMXChange : public IUnknown {
public:
    virtual HRESULT GetStatus(int32_t& status) = 0;
    // The link's configuration dialog; S_OK when the configuration was
    // taken.
    virtual HRESULT Configure() = 0;
    // Queues a tag request for the next commit.
    virtual HRESULT Tag(int32_t kind, const CStringW& localName, const CStringW& mxName, const CStringW& previousMxName,
                        const CStringW& address, const CStringW& comment, int32_t datatype) = 0;
    // The next tag change the server reported; S_FALSE when none is left.
    virtual HRESULT GetNextNotify(int32_t& kind, CStringW& localName, CStringW& mxName, CStringW& address,
                                  CStringW& comment, int32_t& datatype) = 0;
    // The next queued error text; S_FALSE when none is left.
    virtual HRESULT GetNextError(CStringW& text) = 0;
    virtual HRESULT Commit() = 0;
    virtual HRESULT Rollback() = 0;
    // The link's settings as text records of a type; fails past the last.
    virtual HRESULT GetString(int32_t type, int32_t index, CStringW& text) = 0;
    virtual HRESULT PutString(int32_t type, const CStringW& text) = 0;
    virtual HRESULT DisplayAudits() = 0;
    virtual HRESULT DisplayTagEditor(const CStringW& text) = 0;
    virtual HRESULT SetProjectInfo(const CStringW& driverPath, const CStringW& protocol, const CStringW& model,
                                   const CStringW& terminal) = 0;

protected:
    ~IZPMXChange() = default;
};

// The same requests and notifications with the server's tag id.
class IZPMXChange_Tag : public IUnknown {
public:
    virtual HRESULT Tag2(int32_t kind, int32_t tagId, const CStringW& localName, const CStringW& mxName,
                         const CStringW& previousMxName, const CStringW& address, const CStringW& comment,
                         int32_t datatype) = 0;
    virtual HRESULT GetNextNotify2(int32_t& kind, int32_t& tagId, CStringW& localName, CStringW& mxName,
                                   CStringW& address, CStringW& comment, int32_t& datatype) = 0;

protected:
    ~IZPMXChange_Tag() = default;
};

// The attributes an alarm takes from the alarm synchronisation (and the
// defaults it gives imported alarms): alarm when the signal is on, the
// acknowledge notification and remote acknowledge signals, reset on
// acknowledge, group, information block, acknowledge required, history,
// to printer.
struct MXCAlarmAttributes {
    int16_t alarmWhenOn = 1;
    CStringW ioAckNotify;
    int16_t reset = 0;
    CStringW ioRemoteAck;
    CStringW group;
    int16_t infoBlock = 0;
    int16_t ackRequired = 0;
    int16_t history = 0;
    int16_t toPrinter = 0;
};

// One synchronised alarm: its tag id, signal and text with the attributes.
struct MXCAlarm : MXCAlarmAttributes {
    int32_t tagId = 0;
    CStringW io;
    CStringW text;
};

// The alarm synchronisation of the link. The designer hands over its
// TSNP server stations, blocks, alarm-import projects, synchronised alarms,
// default attributes and alarm-stack setting, lets the link run the
// synchronisation, and reads the projects, defaults and alarms back. S_OK
// is success; S_FALSE ends a Get...First/Next walk.
class IZPMXChange_AlarmImport : public IUnknown {
public:
    virtual HRESULT ClearProjectList() = 0;
    virtual HRESULT AddProject(const CStringW& name, int16_t autoImport, int16_t stationNo, int16_t tsnpServer) = 0;
    virtual HRESULT GetFirstProject(CStringW& name, int16_t& autoImport, int16_t& stationNo, int16_t& tsnpServer) = 0;
    virtual HRESULT GetNextProject(CStringW& name, int16_t& autoImport, int16_t& stationNo, int16_t& tsnpServer) = 0;
    virtual HRESULT ClearBlockList() = 0;
    virtual HRESULT AddBlock(int16_t blockNo, const CStringW& name) = 0;
    virtual HRESULT ClearTSNPServerList() = 0;
    virtual HRESULT AddTSNPServer(int16_t server) = 0;
    virtual HRESULT ClearAlarmList() = 0;
    // An alarm of the same tag id is replaced.
    virtual HRESULT AddAlarm(const MXCAlarm& alarm) = 0;
    virtual HRESULT GetFirstAlarm(MXCAlarm& alarm) = 0;
    virtual HRESULT GetNextAlarm(MXCAlarm& alarm) = 0;
    virtual HRESULT SetDefaultAlarmAttributes(const MXCAlarmAttributes& attributes) = 0;
    virtual HRESULT GetDefaultAlarmAttributes(MXCAlarmAttributes& attributes) = 0;
    virtual HRESULT SetAlarmImportConfiguration(int16_t useAlarmStack) = 0;
    virtual HRESULT GetAlarmImportConfiguration(int16_t& useAlarmStack) = 0;
    // Runs the synchronisation (in the link's dialog when interactive);
    // S_OK when it was carried out.
    virtual HRESULT DoAlarmImport(int16_t interactive) = 0;

protected:
    ~IZPMXChange_AlarmImport() = default;
};
