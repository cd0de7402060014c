/*
 * Moves the link's connection and project data between the members of ZPCDEInterface, the
 * designer's configuration string and the registry. GetConfigurationString and
 * PutConfigurationString turn the members and the project list into named values and back;
 * MXC_GetString and MXC_PutString hand that string to and from the designer, along with single
 * audit and project records. The members are shared with the worker, so they are accessed under
 * ZPCDELockScope, and what a server call or registry write needs is copied out first. Some paths
 * take the lock while they already hold it, so it has to stay re-entrant.
 */
#include "xchlink/ZPCDEInterface.h"

#include "drivers/DDriverConfig.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Registry.h"
#include "platform/base/ShellExecute.h"
#include "xchlink/XchlinkSettings.h"

#include <cstdlib>

namespace {

// Also the base for small port numbers, which NormalServerAddress reads as offsets from it.
constexpr unsigned kZPCDEConfigDefaultPort = 3294;
constexpr size_t kZPCDEConfigHistory = 6;
// The section name is appended directly, so the closing backslash is needed.
constexpr const char* kZPCDEConfigKey = "Software\\Ostrels\\MXChange\\xchlink\\";

// The port of "host:port" when the colon stands after the first place;
// false without one or without a number behind it.
bool ZPCDEConfigPort(const CString& address, int& colon, unsigned long& port)
{
    // Set even when the function returns false, and NormalServerAddress relies on that to cut off
    // a port that is not a number.
    colon = address.Find(':');
    if (colon <= 0)
        return false;
    const char* digits = address.c_str() + colon + 1;
    // strtoul alone would accept blanks and a sign, and "-1" would turn into a huge port.
    if (*digits < '0' || *digits > '9')
        return false;
    char* end = nullptr;
    // Text behind the digits is ignored: "host:80abc" gives 80.
    port = std::strtoul(digits, &end, 10);
    return true;
}

// Keeps the newest value in front and each value once. A known value moves to the front without
// changing the length; a seventh new one pushes the oldest out.
void ZPCDEConfigHistory(std::list<CString>& history, const CString& value)
{
    for (auto it = history.begin(); it != history.end(); ++it)
        if (*it == value) {
            history.erase(it);
            history.push_front(value);
            // Must leave at once, because the iterator is no longer valid after the erase.
            return;
        }
    history.push_front(value);
    if (history.size() > kZPCDEConfigHistory)
        history.pop_back();
}

} // namespace

// A missing key and a missing value both give the default. The key is just opened, so reading does
// not create it.
CString GetXchlinkSetting(const char* section, const char* entry, const char* defaultValue)
{
    CRegKey key;
    CString value;
    if (key.Open(HKEY_CURRENT_USER, CString(kZPCDEConfigKey) + section) && key.QueryStringValue(entry, value))
        return value;
    return defaultValue;
}

int GetXchlinkSettingInt(const char* section, const char* entry, int defaultValue)
{
    CRegKey key;
    DWORD value = 0;
    // The cast undoes the one in WriteXchlinkSettingInt, so -1, stored as FFFFFFFF, comes back as
    // -1.
    if (key.Open(HKEY_CURRENT_USER, CString(kZPCDEConfigKey) + section) && key.QueryDWORDValue(entry, value))
        return int(value);
    return defaultValue;
}

void WriteXchlinkSetting(const char* section, const char* entry, const char* value)
{
    CRegKey key;
    // Create also makes a section that does not exist yet, so the first write needs no
    // preparation.
    if (key.Create(HKEY_CURRENT_USER, CString(kZPCDEConfigKey) + section))
        key.SetStringValue(entry, value);
}

void WriteXchlinkSettingInt(const char* section, const char* entry, int value)
{
    CRegKey key;
    if (key.Create(HKEY_CURRENT_USER, CString(kZPCDEConfigKey) + section))
        key.SetDWORDValue(entry, DWORD(value));
}

// ===== the configuration string

CString ZPCDEInterface::GetConfigurationString()
{
    ZPCDELockScope lock(*this);
    CString text;
    AppendConfigText(text, "USERNAME", m_strUserName);
    AppendConfigText(text, "PASSWORD", m_strPassword);
    AppendConfigText(text, "SERVER", m_strServer);
    AppendConfigText(text, "PLCPROJECT", m_strPLCProject);
    AppendConfigText(text, "ZPPROJECT", m_strZPProject);
    AppendConfigText(text, "DATABASNAME", m_strDatabaseName);
    AppendConfigInt(text, "SHOULDBECONNECTED", m_bShouldBeConnected);
    AppendConfigInt(text, "PLCID", m_lPLCID);
    AppendConfigLong(text, "PARENTID", m_lParentID);
    AppendConfigText(text, "DRIVERPATH", m_strDriverPath);
    AppendConfigText(text, "PROTOCOL", m_strProtocol);
    AppendConfigText(text, "PLCMODEL", m_strPLCModel);
    AppendConfigText(text, "TERMINAL", m_strTerminal);
    // The projects are numbered from 1 without gaps, as in "1_PROJECTS" and "2_PROJECTS", because
    // the reader stops at the first number it does not find.
    int n = 1;
    for (POSITION pos = m_listProjects.GetHeadPosition(); pos; ++n) {
        const CMXCProject* project = m_listProjects.At(pos);
        const CString prefix = FormatString("%d_", n);
        AppendConfigText(text, prefix + "PROJECTS", project->GetName());
        AppendConfigText(text, prefix + "PLCMODELLIST", project->GetPLCModel());
        AppendConfigText(text, prefix + "PATH", project->GetPath());
        AppendConfigLong(text, prefix + "ID", project->GetID());
        AppendConfigLong(text, prefix + "PLCID", project->GetPLCID());
        AppendConfigInt(text, prefix + "LEVEL", project->GetLevel());
    }
    return text;
}

// Replaces the members and the whole project list with what the string holds; an absent value
// becomes its default, not the earlier one.
void ZPCDEInterface::PutConfigurationString(const char* text)
{
    {
        ZPCDELockScope lock(*this);
        m_strUserName = GetConfigText(text, "USERNAME", "");
        m_strPassword = GetConfigText(text, "PASSWORD", "");
        m_strServer = GetConfigText(text, "SERVER", "");
        m_strPLCProject = GetConfigText(text, "PLCPROJECT", "");
        const CString project = GetConfigText(text, "ZPPROJECT", "");
        // Compared before the member is overwritten below. A changed project on a live connection
        // sets the two flags for a reconnect.
        if (m_bIsConnected && project != m_strZPProject) {
            m_bEvent = 1;
            m_bReconnect = 1;
        }
        m_strZPProject = project;
        m_strDatabaseName = GetConfigText(text, "DATABASNAME", "");
        m_strDriverPath = GetConfigText(text, "DRIVERPATH", "");
        m_strProtocol = GetConfigText(text, "PROTOCOL", "");
        m_strPLCModel = GetConfigText(text, "PLCMODEL", "");
        m_strTerminal = GetConfigText(text, "TERMINAL", "");
        m_lPLCID = GetConfigInt(text, "PLCID", 0);
        // A missing parent id becomes -1, unlike the other numbers, which become 0.
        m_lParentID = int32_t(GetConfigLong(text, "PARENTID", -1));
        // The string holds the whole list: read twice (a save and a load
        // offline) it must not double.
        m_listProjects.DeleteAll();
        for (int n = 1;; ++n) {
            const CString prefix = FormatString("%d_", n);
            const CString name = GetConfigText(text, prefix + "PROJECTS", "");
            // An absent or empty name ends the list, so a project stored without a name would hide
            // those behind it.
            if (name.IsEmpty())
                break;
            m_listProjects.AddTail(
                new CMXCProject(name, GetConfigText(text, prefix + "PATH", ""), GetConfigLong(text, prefix + "ID", 0),
                                GetConfigLong(text, prefix + "PLCID", 0), GetConfigInt(text, prefix + "LEVEL", 0),
                                GetConfigText(text, prefix + "PLCMODELLIST", "")));
        }
    }
    // Comes after the block, when server, user and projects are complete, and the waiting threads
    // are woken last to act on them.
    PutShouldBeConnected(GetConfigInt(text, "SHOULDBECONNECTED", 0));
    m_wake.notify_all();
}

// ===== the accessors

CString ZPCDEInterface::GetServerAddress()
{
    ZPCDELockScope lock(*this);
    return m_strServer;
}

void ZPCDEInterface::PutServerAddress(const char* address)
{
    // Needs no member, so it is worked out before the lock is taken.
    const CString normal = NormalServerAddress(address);
    ZPCDELockScope lock(*this);
    m_strServer = normal;
}

// The setters made from this store a null text as an empty one. The server address has its own
// setter because it is brought to its stored form first.
#define ZPCDE_TEXT_SETTER(Put, member)                                                                                 \
    void ZPCDEInterface::Put(const char* value)                                                                        \
    {                                                                                                                  \
        ZPCDELockScope lock(*this);                                                                                    \
        member = value ? value : "";                                                                                   \
    }

ZPCDE_TEXT_SETTER(PutUserName, m_strUserName)
ZPCDE_TEXT_SETTER(PutPassword, m_strPassword)
ZPCDE_TEXT_SETTER(PutPLCProjectName, m_strPLCProject)
ZPCDE_TEXT_SETTER(PutZPProjectName, m_strZPProject)
ZPCDE_TEXT_SETTER(PutHostName, m_strHostName)
ZPCDE_TEXT_SETTER(PutDatabaseName, m_strDatabaseName)
#undef ZPCDE_TEXT_SETTER

CString ZPCDEInterface::GetPLCProjectName()
{
    ZPCDELockScope lock(*this);
    return m_strPLCProject;
}

void ZPCDEInterface::PutPLCID(int32_t id)
{
    ZPCDELockScope lock(*this);
    m_lPLCID = id;
}

// Gives an address the form with a full port in which it is stored: "srv" becomes "srv:3294",
// "srv:5" becomes "srv:3299" and "srv:4000" stays. Applying it again changes nothing, since the
// ports it makes are above 1023.
CString ZPCDEInterface::NormalServerAddress(const char* address)
{
    const CString text = address ? address : "";
    int colon = 0;
    unsigned long port = 0;
    if (text.Find(':') <= 0)
        return text + FormatString(":%u", kZPCDEConfigDefaultPort);
    if (!ZPCDEConfigPort(text, colon, port))
        return text.Left(colon) + FormatString(":%u", kZPCDEConfigDefaultPort);
    // A number below 1024 counts as an offset from the default port, not as a port of its own.
    if (port < 1024)
        port += kZPCDEConfigDefaultPort;
    return text.Left(colon) + FormatString(":%lu", port);
}

// The reverse of NormalServerAddress for display: "srv:3294" is shown as "srv", "srv:3299" as
// "srv:5" and "srv:4317" as "srv:1023". An address without a readable port is shown unchanged.
CString ZPCDEInterface::ShownServerAddress(const char* address)
{
    const CString text = address ? address : "";
    int colon = 0;
    unsigned long port = 0;
    if (!ZPCDEConfigPort(text, colon, port))
        return text;
    if (port == kZPCDEConfigDefaultPort)
        return text.Left(colon);
    // Only an offset that the stored form reads back as one: a port of
    // 4318 or more stands as it is.
    if (port > kZPCDEConfigDefaultPort && port - kZPCDEConfigDefaultPort < 1024)
        return text.Left(colon) + FormatString(":%lu", port - kZPCDEConfigDefaultPort);
    return text;
}

// ===== histories and the user's settings

void ZPCDEInterface::AddUserToHistory()
{
    ZPCDELockScope lock(*this);
    ZPCDEConfigHistory(m_listUserHistory, m_strUserName);
}

void ZPCDEInterface::AddServerToHistory()
{
    ZPCDELockScope lock(*this);
    ZPCDEConfigHistory(m_listServerHistory, m_strServer);
}

// Copies the histories and names under the lock and writes them after it is released, so slow
// registry access does not hold up the other threads.
void ZPCDEInterface::SaveSettings()
{
    std::list<CString> users;
    std::list<CString> servers;
    CString plcProject;
    CString zpProject;
    {
        ZPCDELockScope lock(*this);
        users = m_listUserHistory;
        servers = m_listServerHistory;
        plcProject = m_strPLCProject;
        zpProject = m_strZPProject;
    }
    // The entries count from 0 with the newest first, so "0CDEUsername" holds the user added last.
    int n = 0;
    for (auto it = users.begin(); it != users.end() && n < int(kZPCDEConfigHistory); ++it, ++n)
        WriteXchlinkSetting("Username", FormatString("%dCDEUsername", n), *it);
    n = 0;
    for (auto it = servers.begin(); it != servers.end() && n < int(kZPCDEConfigHistory); ++it, ++n)
        WriteXchlinkSetting("Server name", FormatString("%dServer", n), *it);
    WriteXchlinkSetting("PLCProject name", "PLCProject", plcProject);
    WriteXchlinkSetting("ZPProject", "ZPProjectName", zpProject);
}

// ===== the controller

bool ZPCDEInterface::SetProjectInfo(const char* driverPath, const char* protocol, const char* model,
                                    const char* terminal)
{
    ZPCDELockScope lock(*this);
    // Asked again for the same four values, it keeps the driver already loaded.
    if (m_pDriver && m_strDriverPath == driverPath && m_strProtocol == protocol && m_strPLCModel == model &&
        m_strTerminal == terminal)
        return true;
    // The old driver has to go first: the assignment alone would create the new one while the old
    // one still exists.
    m_pDriver.reset();
    m_pDriver = std::make_unique<PLCDriver>(driverPath);
    // The model is selected just when the driver reports itself valid.
    if (m_pDriver->IsValid())
        m_pDriver->SelectPLCModel(protocol, model);
    m_strDriverPath = driverPath;
    m_strProtocol = protocol;
    m_strPLCModel = model;
    m_strTerminal = terminal;
    return m_pDriver != nullptr;
}

int ZPCDEInterface::MXC_DisplayTagEditor()
{
    // The tag editor of this installation, if one is set up.
    const CString command = GetXchlinkSetting("Tag editor", "Command");
    // Without a configured command nothing is started, and the result is still 1.
    if (!command.IsEmpty())
        ShellOpenProgram(command);
    return 1;
}

// The first type with the id wins; an unknown id gives an empty name.
CString ZPCDEInterface::GetPLCNameFromId(long id)
{
    ZPCDELockScope lock(*this);
    for (POSITION pos = m_listPLCTypes.GetHeadPosition(); pos;) {
        const auto* type = static_cast<const CMXCPLCType*>(m_listPLCTypes.GetNext(pos));
        if (type->GetID() == id)
            return type->GetName();
    }
    return CString();
}

// The reverse lookup, where 0 stands for an unknown name.
long ZPCDEInterface::GetPLCIdFromPLCName(const char* name)
{
    ZPCDELockScope lock(*this);
    for (POSITION pos = m_listPLCTypes.GetHeadPosition(); pos;) {
        const auto* type = static_cast<const CMXCPLCType*>(m_listPLCTypes.GetNext(pos));
        if (type->GetName() == name)
            return type->GetID();
    }
    return 0;
}

// ===== the designer's interface

int ZPCDEInterface::MXC_Configure()
{
    // An interface without dialogs is treated like a cancelled one.
    if (!m_dialogs || !m_dialogs->Configure(*this)) {
        QueueError("Cancel");
        return 1;
    }
    CString server;
    CString user;
    CString password;
    CString project;
    {
        // Read after the dialog has closed, so the copies hold what it stored, and the connection
        // attempt can run without the lock.
        ZPCDELockScope lock(*this);
        server = m_strServer;
        user = m_strUserName;
        password = m_strPassword;
        project = m_strZPProject;
    }
    PutNewConnect(1);
    const tCDEErrCode result = NewConnect(server, user, password, project);
    // Cleared before the result is looked at, so the flag does not outlast a failed attempt.
    PutNewConnect(0);
    if (result != CDE_OK) {
        CheckErrorMessage(result);
        return 1;
    }
    return 0;
}

// Hands out one record by type and index: 1 for audit records, 2 for projects, 3 for the
// configuration string. The designer can count the index up from 0 until the result is 1.
int ZPCDEInterface::MXC_GetString(int type, int index, CString& text)
{
    ZPCDELockScope lock(*this);
    text.Empty();
    switch (type) {
    case 1: {
        if (index < 0)
            return 1;
        int n = 0;
        for (POSITION pos = m_listTagRequest.GetHeadPosition(); pos;) {
            const auto* tag = static_cast<const CMXCTag*>(m_listTagRequest.GetNext(pos));
            // n advances for audit records alone, because the first test cuts off the second. With
            // audits at queue places 1 and 3, index 1 returns the one at place 3.
            if (tag->m_lAudit != 1 || n++ != index)
                continue;
            text = tag->ToString();
            if (text.IsEmpty())
                QueueError("String is empty");
            return 0;
        }
        return 1;
    }
    case 2: {
        if (m_listProjects.IsEmpty())
            QueueError("No Projects in list");
        if (index < 0 || index >= m_listProjects.GetCount())
            return 1;
        POSITION pos = m_listProjects.FindIndex(index);
        text = m_listProjects.At(pos)->ToString();
        if (text.IsEmpty()) {
            QueueError("String is empty");
            return 1;
        }
        return 0;
    }
    case 3:
        // There is a single configuration string, so an index above 0 ends the enumeration.
        if (index > 0)
            return 1;
        text = GetConfigurationString();
        if (text.IsEmpty()) {
            QueueError("String is empty");
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// Takes back the records that MXC_GetString gave out, with the same type numbers. A refused record
// is reported through the error queue and still returns 0; 1 means an unknown type.
int ZPCDEInterface::MXC_PutString(int type, const char* text)
{
    switch (type) {
    case 1: {
        // A record whose number does not fit its field is refused whole
        // (and said so), never taken with the number wrapped.
        auto tag = std::make_unique<CMXCTag>();
        CString bad;
        if (!tag->FromString(text, &bad)) {
            QueueError(FormatString("The audit record of the tag %s was not taken: %s", tag->m_strMXCName.c_str(),
                                    bad.c_str()));
            return 0;
        }
        ZPCDELockScope lock(*this);
        // MXC_GetString reads from the head, so appending restores the records in their former
        // order. At the tail they are also sent before requests queued later.
        m_listTagRequest.AddTail(tag.release());
        return 0;
    }
    case 2: {
        auto project = std::make_unique<CMXCProject>();
        CString bad;
        if (!project->FromString(text, &bad)) {
            QueueError(
                FormatString("The project record %s was not taken: %s", project->GetName().c_str(), bad.c_str()));
            return 0;
        }
        ZPCDELockScope lock(*this);
        // The configuration string brought the list already: a record of a
        // listed name and controller is not added twice.
        for (POSITION pos = m_listProjects.GetHeadPosition(); pos;) {
            const CMXCProject* listed = m_listProjects.At(pos);
            // The list stays as it is, and the new record is freed on return.
            if (listed->GetName() == project->GetName() && listed->GetPLCID() == project->GetPLCID())
                return 0;
        }
        m_listProjects.AddTail(project.release());
        return 0;
    }
    case 3:
        PutConfigurationString(text);
        return 0;
    default:
        return 1;
    }
}

// Drops the requests not yet sent but keeps the audit records, which stand for changes the server
// did not take in an earlier commit.
void ZPCDEInterface::MXC_Rollback()
{
    {
        ZPCDELockScope lock(*this);
        // Each record is taken from the tail once and a kept one goes to the head, so after the
        // full round the kept ones stand in their old order.
        for (int n = m_listTagRequest.GetCount(); n > 0; --n) {
            auto* tag = static_cast<CMXCTag*>(m_listTagRequest.RemoveTail());
            if (tag->m_lAudit == 1)
                m_listTagRequest.AddHead(tag);
            else
                delete tag;
        }
    }
    EmptyUncommitedTagNotifyList();
}
