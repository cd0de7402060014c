/*
 * Fills, copies and frees the records of the tag-server link and turns tags and projects into
 * key-value texts and back. ToString and FromString of a class must agree on their keys, since the
 * text is stored; FromString fills the record in place and learns from MXCNumber whether its
 * numbers can be used. The lists hold bare pointers: a tag owns the projects in its list, copies
 * them one by one and deletes them in its destructor. A node keeps a copy of its header bytes, and
 * its getters decode fields from that copy.
 */
#include "xchlink/MXCRecords.h"

#include "drivers/DDriverConfig.h"
#include "platform/base/Clock.h"
#include "xchlink/CDEBytes.h"

#include <cstdio>
#include <cstring>
#include <ctime>

MXCTime MXCTime::Now()
{
    const std::time_t now = GetClock().Now();
    std::tm local{};
    localtime_r(&now, &local);
    MXCTime t;
    // The C library counts years from 1900 and months from 0: a tm_year of 100 becomes 2000, a
    // tm_mon of 0 becomes 1.
    t.wYear = int16_t(local.tm_year + 1900);
    t.wMonth = int16_t(local.tm_mon + 1);
    t.wDayOfWeek = int16_t(local.tm_wday);
    t.wDay = int16_t(local.tm_mday);
    t.wHour = int16_t(local.tm_hour);
    t.wMinute = int16_t(local.tm_min);
    t.wSecond = int16_t(local.tm_sec);
    return t;
}

namespace {

// A number of a record text, read as the configuration functions read it
// (0 for no entry); false, naming the entry in bad, when it holds no number,
// one that does not fit 32 bits, or anything but blanks after its digits:
// such a value is refused, never taken as 0, wrapped or cut ("12abc" is no
// 12).
bool MXCNumber(const char* text, const char* key, int32_t* value, CString* bad)
{
    const CString item = GetConfigText(text, key, "");
    size_t end = 0;
    int32_t number = 0;
    ConfigNumber read = ReadConfigNumber(item.view(), number, &end);
    // After the number only spaces and tabs may follow: for "12 7" the search starts at position
    // 2, finds the 7 and the entry is refused, while "12 " passes.
    if (read == ConfigNumber::read && item.view().find_first_not_of(" \t", end) != std::string_view::npos)
        read = ConfigNumber::unreadable;
    if (read == ConfigNumber::read) {
        *value = number;
        return true;
    }
    // Only the first bad entry is named, so one bad can be passed through all reads of a record.
    // The value is left untouched on failure, which is why callers start it at 0.
    if (bad && bad->IsEmpty())
        *bad = FormatString("%s=%s is %s", key, item.c_str(),
                            read == ConfigNumber::unreadable ? "not a number" : "out of range");
    return false;
}

} // namespace

// ===== CMXCProject

CMXCProject::CMXCProject(const char* name, const char* path, long id, long plcId, int level, const char* plcModel)
    : m_strPLCModel(plcModel), m_strName(name), m_strPath(path), m_lID(id), m_nLevel(level), m_lPLCID(plcId)
{
}

void CMXCProject::CopyFrom(const CMXCProject& other)
{
    m_strPLCModel = other.m_strPLCModel;
    m_strName = other.m_strName;
    m_strPath = other.m_strPath;
    m_lID = other.m_lID;
    m_nLevel = other.m_nLevel;
    m_lPLCID = other.m_lPLCID;
    m_strDriverPath = other.m_strDriverPath;
    m_strTerminal = other.m_strTerminal;
}

CString CMXCProject::ToString() const
{
    CString text;
    AppendConfigText(text, "PROJECTS", m_strName);
    // PATH has to precede DRIVERPATH, and ID has to precede PLCID, by the key order rule given in
    // CMXCTag::ToString.
    AppendConfigText(text, "PATH", m_strPath);
    AppendConfigText(text, "PLCMODEL", m_strPLCModel);
    AppendConfigText(text, "DRIVERPATH", m_strDriverPath);
    AppendConfigText(text, "TERMINAL", m_strTerminal);
    AppendConfigLong(text, "ID", m_lID);
    AppendConfigLong(text, "PLCID", m_lPLCID);
    AppendConfigInt(text, "LEVEL", m_nLevel);
    return text;
}

bool CMXCProject::FromString(const char* text, CString* bad)
{
    m_strName = GetConfigText(text, "PROJECTS", "");
    m_strPath = GetConfigText(text, "PATH", "");
    int32_t id = 0;
    int32_t plcId = 0;
    int32_t level = 0;
    bool fits = MXCNumber(text, "ID", &id, bad);
    // The call stands left of && so that it runs even after an earlier failure; the remaining
    // numbers are still read.
    fits = MXCNumber(text, "PLCID", &plcId, bad) && fits;
    fits = MXCNumber(text, "LEVEL", &level, bad) && fits;
    m_lID = id;
    m_lPLCID = plcId;
    m_nLevel = level;
    m_strPLCModel = GetConfigText(text, "PLCMODEL", "");
    m_strTerminal = GetConfigText(text, "TERMINAL", "");
    m_strDriverPath = GetConfigText(text, "DRIVERPATH", "");
    return fits;
}

void CMXCProjectList::DeleteAll()
{
    // Each entry is unlinked before it is deleted. The list's destructor does not do this, so
    // whoever holds the list must call it, as ~CMXCTag does.
    while (!IsEmpty())
        delete static_cast<CMXCProject*>(RemoveHead());
}

// ===== CMXCTag

CMXCTag::CMXCTag() : m_time(MXCTime::Now()) {}

CMXCTag::CMXCTag(const CMXCTag& other) : CObject() { CopyFrom(other); }

CMXCTag& CMXCTag::operator=(const CMXCTag& other)
{
    // CopyFrom empties this tag's project list before it walks the other's, so copying a tag onto
    // itself would lose its projects. CopyFrom has no such check of its own.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CMXCTag::~CMXCTag() { m_listProjects.DeleteAll(); }

void CMXCTag::CopyFrom(const CMXCTag& other)
{
    m_lMXCID = other.m_lMXCID;
    m_strDevice = other.m_strDevice;
    m_lIOAddr = other.m_lIOAddr;
    m_strOldMXCName = other.m_strOldMXCName;
    m_listProjects.DeleteAll();
    // At takes the position by reference and steps it on, so the loop needs no increment.
    for (POSITION pos = other.m_listProjects.GetHeadPosition(); pos;)
        m_listProjects.AddTail(new CMXCProject(*other.m_listProjects.At(pos)));
    m_lDatatype = other.m_lDatatype;
    m_lCDEDatatype = other.m_lCDEDatatype;
    m_lCDETagValue = other.m_lCDETagValue;
    m_lPLCID = other.m_lPLCID;
    m_lTagID = other.m_lTagID;
    m_strIO = other.m_strIO;
    m_strLocalName = other.m_strLocalName;
    m_strDescription = other.m_strDescription;
    m_strMXCName = other.m_strMXCName;
    m_strRemark = other.m_strRemark;
    m_lChangeType = other.m_lChangeType;
    m_time = other.m_time;
    m_lAudit = other.m_lAudit;
}

CString CMXCTag::ToString() const
{
    // A key that ends another key comes first: MXCN before OLDMXCN, 1_ID
    // before 11_ID.
    CString text;
    AppendConfigText(text, "LN", m_strLocalName);
    AppendConfigText(text, "MXCN", m_strMXCName);
    AppendConfigText(text, "OLDMXCN", m_strOldMXCName);
    AppendConfigText(text, "IO", m_strIO);
    AppendConfigText(text, "DATATYPE", m_strDevice);
    AppendConfigLong(text, "IOADDR", m_lIOAddr);
    AppendConfigText(text, "DESCR", m_strDescription);
    AppendConfigLong(text, "CTYPE", m_lChangeType);
    AppendConfigLong(text, "DTYPE", m_lDatatype);
    AppendConfigLong(text, "M_PLCID", m_lPLCID);
    AppendConfigLong(text, "M_ID", m_lMXCID);
    AppendConfigLong(text, "AUDIT", m_lAudit);
    AppendConfigText(text, "REMARK", m_strRemark);
    AppendConfigText(text, "TIME",
                     FormatString("%04d-%02d-%02d %02d:%02d:%02d", m_time.wYear, m_time.wMonth, m_time.wDay,
                                  m_time.wHour, m_time.wMinute, m_time.wSecond));
    // Projects are numbered from 1 without gaps because FromString stops at the first number that
    // has no name; a project with an empty name would hide those after it. The model, driver path
    // and terminal of a project are not written.
    int n = 1;
    for (POSITION pos = m_listProjects.GetHeadPosition(); pos; ++n) {
        const CMXCProject* project = m_listProjects.At(pos);
        AppendConfigText(text, FormatString("%d_PROJECTS", n), project->m_strName);
        AppendConfigText(text, FormatString("%d_PATH", n), project->m_strPath);
        AppendConfigLong(text, FormatString("%d_ID", n), project->m_lID);
        AppendConfigLong(text, FormatString("%d_PLCID", n), project->m_lPLCID);
        AppendConfigInt(text, FormatString("%d_LEVEL", n), project->m_nLevel);
    }
    return text;
}

bool CMXCTag::FromString(const char* text, CString* bad)
{
    bool fits = true;
    // Reads one number and notes a failure in fits without stopping, so a bad number leaves 0 in
    // its field and the rest of the record is still filled.
    auto number = [&](const char* key) {
        int32_t value = 0;
        fits = MXCNumber(text, key, &value, bad) && fits;
        return value;
    };
    m_strLocalName = GetConfigText(text, "LN", "");
    m_strMXCName = GetConfigText(text, "MXCN", "");
    m_strOldMXCName = GetConfigText(text, "OLDMXCN", "");
    m_strIO = GetConfigText(text, "IO", "");
    m_strDevice = GetConfigText(text, "DATATYPE", "");
    m_lIOAddr = number("IOADDR");
    m_strDescription = GetConfigText(text, "DESCR", "");
    m_lChangeType = number("CTYPE");
    m_lDatatype = number("DTYPE");
    m_lPLCID = number("M_PLCID");
    m_lMXCID = number("M_ID");
    m_lAudit = number("AUDIT");
    m_strRemark = GetConfigText(text, "REMARK", "");
    const CString time = GetConfigText(text, "TIME", "");
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The time is taken only when all six parts are read; otherwise m_time keeps its former value,
    // which in a new tag is the time of its making. The text carries no weekday or milliseconds,
    // so those two fields are never changed here.
    if (std::sscanf(time, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) == 6) {
        m_time.wYear = int16_t(year);
        m_time.wMonth = int16_t(month);
        m_time.wDay = int16_t(day);
        m_time.wHour = int16_t(hour);
        m_time.wMinute = int16_t(minute);
        m_time.wSecond = int16_t(second);
    }
    m_listProjects.DeleteAll();
    for (int n = 1;; ++n) {
        const CString name = GetConfigText(text, FormatString("%d_PROJECTS", n), "");
        if (name.IsEmpty())
            break;
        // Read into locals first, because the order in which function arguments are evaluated is
        // not fixed: this way bad names the first failing entry in the order id, controller id,
        // level.
        const int32_t id = number(FormatString("%d_ID", n));
        const int32_t plcId = number(FormatString("%d_PLCID", n));
        const int32_t level = number(FormatString("%d_LEVEL", n));
        m_listProjects.AddTail(
            new CMXCProject(name, GetConfigText(text, FormatString("%d_PATH", n), ""), id, plcId, level, ""));
    }
    // On false the record has already been overwritten and its old projects are gone, so the
    // caller cannot fall back on the earlier contents.
    return fits;
}

void CMXCTagList::DeleteAll()
{
    // Deleting a tag also deletes its projects, through its destructor.
    while (!IsEmpty())
        delete static_cast<CMXCTag*>(RemoveHead());
}

// ===== CMXCServer

void CMXCServer::AddDatabases(std::vector<CString>& databases)
{
    // Taking from the tail reverses the order: a, b, c are appended as c, b, a, and the caller's
    // list ends up empty. m_nDatabases is not changed here.
    while (!databases.empty()) {
        m_databases.push_back(std::move(databases.back()));
        databases.pop_back();
    }
}

// ===== CMXCNode

CMXCNode::CMXCNode(const unsigned char* header, int32_t extra, const unsigned char* data, int32_t length)
    : m_lExtra(extra)
{
    // The caller's header must hold at least kHeaderSize bytes. A null data pointer or a length of
    // 0 or less gives a node without data, for which HasData is false.
    std::memcpy(m_header, header, kHeaderSize);
    if (data && length > 0)
        m_data.assign(data, data + length);
}

// Nothing is cached by these getters: a change to m_header shows in the next call.
CString CMXCNode::GetName() const { return CDEReadText(m_header, kCDENodeName, kCDENodeNameSize); }
int16_t CMXCNode::GetLevel() const { return CDEReadInt16(m_header + kCDENodeLevel); }
int32_t CMXCNode::GetID() const { return CDEReadInt32(m_header + kCDENodeId); }
int32_t CMXCNode::GetClassID() const { return CDEReadInt32(m_header + kCDENodeClass); }
bool CMXCNode::IsDeleted() const { return CDEReadInt16(m_header + kCDENodeDeleted) != 0; }
