// The link's alarm-import interface: each method hands its values to the
// connection object, texts converted to and from the link's 8-bit texts.

#include "platform/base/CodePage.h"
#include "xchlink/ZPCDEInterface.h"
#include "xchlink/ZPMXChange.h"

namespace {

CString ZPMXChangeAlarmsAnsi(const CStringW& text) { return WideToMultiByte(GetAnsiCodePage(), text.view()); }
CStringW ZPMXChangeAlarmsWide(const CString& text) { return MultiByteToWide(GetAnsiCodePage(), text.view()); }

// Leaves tag id, I/O name and alarm text alone, because default attributes have none; AddAlarm
// sets those itself. A new attribute has to be added here and in ZPMXChangeAlarmsToAttributes, or
// it is lost in one direction.
void ZPMXChangeAlarmsFromAttributes(const MXCAlarmAttributes& from, CMXCAlarm& to)
{
    to.m_sAlarmWhenOn = from.alarmWhenOn;
    to.m_strIOAckNotify = ZPMXChangeAlarmsAnsi(from.ioAckNotify);
    to.m_bReset = from.reset;
    to.m_strIORemoteAck = ZPMXChangeAlarmsAnsi(from.ioRemoteAck);
    to.m_strAlarmGroup = ZPMXChangeAlarmsAnsi(from.group);
    to.m_sInfoBlock = from.infoBlock;
    to.m_bAckRequired = from.ackRequired;
    to.m_bHistory = from.history;
    to.m_bToPrinter = from.toPrinter;
}

// Also called with a whole MXCAlarm, whose attribute part it fills, so single alarms and the
// defaults are converted alike.
void ZPMXChangeAlarmsToAttributes(const CMXCAlarm& from, MXCAlarmAttributes& to)
{
    to.alarmWhenOn = from.m_sAlarmWhenOn;
    to.ioAckNotify = ZPMXChangeAlarmsWide(from.m_strIOAckNotify);
    to.reset = from.m_bReset;
    to.ioRemoteAck = ZPMXChangeAlarmsWide(from.m_strIORemoteAck);
    to.group = ZPMXChangeAlarmsWide(from.m_strAlarmGroup);
    to.infoBlock = from.m_sInfoBlock;
    to.ackRequired = from.m_bAckRequired;
    to.history = from.m_bHistory;
    to.toPrinter = from.m_bToPrinter;
}

// Shared by GetFirstProject and GetNextProject, which differ only in the flag. No position is kept
// here, so the connection has to know where a walk stands.
HRESULT ZPMXChangeAlarmsGetProject(ZPCDEInterface* link, bool first, CStringW& name, int16_t& autoImport,
                                   int16_t& stationNo, int16_t& tsnpServer)
{
    // The name is emptied even when S_FALSE follows. The three numbers go straight to the
    // connection, and without one they keep the caller's values.
    name = CStringW();
    CString text;
    if (!link || !link->MXC_GetProject(first, text, autoImport, stationNo, tsnpServer))
        return S_FALSE;
    name = ZPMXChangeAlarmsWide(text);
    return S_OK;
}

HRESULT ZPMXChangeAlarmsGetAlarm(ZPCDEInterface* link, bool first, MXCAlarm& alarm)
{
    // The alarm is read into a local, so on S_FALSE the caller's structure is left wholly
    // untouched, unlike the name in ZPMXChangeAlarmsGetProject.
    CMXCAlarm found;
    if (!link || !link->MXC_GetAlarm(first, found))
        return S_FALSE;
    alarm.tagId = found.m_lTagID;
    alarm.io = ZPMXChangeAlarmsWide(found.m_strIO);
    alarm.text = ZPMXChangeAlarmsWide(found.m_strAlarmText);
    ZPMXChangeAlarmsToAttributes(found, alarm);
    return S_OK;
}

} // namespace

HRESULT CZPMXChange::ClearProjectList()
{
    if (!m_link)
        return S_FALSE;
    // S_OK from this and the other clear and add methods means only that a connection was there to
    // take the call; no outcome is reported back.
    m_link->MXC_ClearProjectList();
    return S_OK;
}

HRESULT CZPMXChange::AddProject(const CStringW& name, int16_t autoImport, int16_t stationNo, int16_t tsnpServer)
{
    if (!m_link)
        return S_FALSE;
    m_link->MXC_AddProject(ZPMXChangeAlarmsAnsi(name), autoImport, stationNo, tsnpServer);
    return S_OK;
}

HRESULT CZPMXChange::GetFirstProject(CStringW& name, int16_t& autoImport, int16_t& stationNo, int16_t& tsnpServer)
{
    // A walk starts here and goes on with GetNextProject until S_FALSE, which a missing connection
    // also gives.
    return ZPMXChangeAlarmsGetProject(m_link.get(), true, name, autoImport, stationNo, tsnpServer);
}

HRESULT CZPMXChange::GetNextProject(CStringW& name, int16_t& autoImport, int16_t& stationNo, int16_t& tsnpServer)
{
    return ZPMXChangeAlarmsGetProject(m_link.get(), false, name, autoImport, stationNo, tsnpServer);
}

HRESULT CZPMXChange::ClearBlockList()
{
    if (!m_link)
        return S_FALSE;
    m_link->MXC_ClearBlockList();
    return S_OK;
}

HRESULT CZPMXChange::AddBlock(int16_t blockNo, const CStringW& name)
{
    if (!m_link)
        return S_FALSE;
    // The block number is handed on without a range check here.
    m_link->MXC_AddBlock(blockNo, ZPMXChangeAlarmsAnsi(name));
    return S_OK;
}

HRESULT CZPMXChange::ClearTSNPServerList()
{
    if (!m_link)
        return S_FALSE;
    m_link->MXC_ClearTSNPServerList();
    return S_OK;
}

HRESULT CZPMXChange::AddTSNPServer(int16_t server)
{
    if (!m_link)
        return S_FALSE;
    m_link->MXC_AddTSNPServer(server);
    return S_OK;
}

HRESULT CZPMXChange::ClearAlarmList()
{
    if (!m_link)
        return S_FALSE;
    m_link->MXC_ClearAlarmList();
    return S_OK;
}

HRESULT CZPMXChange::AddAlarm(const MXCAlarm& alarm)
{
    if (!m_link)
        return S_FALSE;
    CMXCAlarm added;
    added.m_lTagID = alarm.tagId;
    added.m_strIO = ZPMXChangeAlarmsAnsi(alarm.io);
    added.m_strAlarmText = ZPMXChangeAlarmsAnsi(alarm.text);
    // Completes the alarm before it is handed over; the three fields above are the ones this
    // helper does not cover.
    ZPMXChangeAlarmsFromAttributes(alarm, added);
    m_link->MXC_AddAlarm(added);
    return S_OK;
}

HRESULT CZPMXChange::GetFirstAlarm(MXCAlarm& alarm) { return ZPMXChangeAlarmsGetAlarm(m_link.get(), true, alarm); }

HRESULT CZPMXChange::GetNextAlarm(MXCAlarm& alarm) { return ZPMXChangeAlarmsGetAlarm(m_link.get(), false, alarm); }

HRESULT CZPMXChange::SetDefaultAlarmAttributes(const MXCAlarmAttributes& attributes)
{
    if (!m_link)
        return S_FALSE;
    // Tag id, I/O name and alarm text stay as CMXCAlarm's constructor leaves them, since defaults
    // describe no particular tag.
    CMXCAlarm defaults;
    ZPMXChangeAlarmsFromAttributes(attributes, defaults);
    m_link->MXC_SetDefaultAlarmAttributes(defaults);
    return S_OK;
}

HRESULT CZPMXChange::GetDefaultAlarmAttributes(MXCAlarmAttributes& attributes)
{
    if (!m_link)
        return S_FALSE;
    // The conversion is done within the same expression, so it works whether the connection
    // returns a reference or a temporary.
    ZPMXChangeAlarmsToAttributes(m_link->MXC_GetDefaultAlarmAttributes(), attributes);
    return S_OK;
}

HRESULT CZPMXChange::SetAlarmImportConfiguration(int16_t useAlarmStack)
{
    if (!m_link)
        return S_FALSE;
    // This setting is a field of the connection that is written directly, not through one of its
    // methods, so the lock has to be taken here. It is held until the method returns.
    ZPCDELockScope lock(*m_link);
    m_link->m_bUseAlarmStack = useAlarmStack;
    return S_OK;
}

HRESULT CZPMXChange::GetAlarmImportConfiguration(int16_t& useAlarmStack)
{
    if (!m_link)
        return S_FALSE;
    // Pairs with the lock in SetAlarmImportConfiguration, so a read cannot overlap a write made
    // there.
    ZPCDELockScope lock(*m_link);
    useAlarmStack = int16_t(m_link->m_bUseAlarmStack);
    return S_OK;
}

HRESULT CZPMXChange::DoAlarmImport(int16_t interactive)
{
    // Any non-zero value asks for the interactive form, so 1 and -1 act alike and 0 does not.
    // S_FALSE stands both for a missing connection and for an import that reported false.
    return m_link && m_link->MXC_DoAlarmImport(interactive != 0) ? S_OK : S_FALSE;
}
