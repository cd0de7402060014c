#pragma once
// The records of the tag-server link: tags (requests, notices and audit
// records), designer projects, controllers, servers and node copies, and
// the lists that hold them. Tag and project records travel as key-value
// record texts (the designer keeps them in its project file), so their
// text form is a stored format.

#include "platform/base/Collections.h"
#include "platform/base/CString.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <vector>

// Kinds of a tag request or notice.
enum : int32_t {
    MXC_TAG_ADD = 1,
    MXC_TAG_DEL = 2,
    MXC_TAG_UPD = 3,
};

// A local time with the fields of the platform's system time.
struct MXCTime {
    int16_t wYear = 0;
    int16_t wMonth = 0;
    int16_t wDayOfWeek = 0;
    int16_t wDay = 0;
    int16_t wHour = 0;
    int16_t wMinute = 0;
    int16_t wSecond = 0;
    int16_t wMilliseconds = 0;

    // The local time of the program's clock.
    static MXCTime Now();
    bool operator==(const MXCTime&) const = default;
};

// A designer project on the server, or one that a tag belongs to.
class CMXCProject : public CObject {
public:
    CMXCProject() = default;
    CMXCProject(const char* name, const char* path, long id, long plcId, int level, const char* plcModel);
    CMXCProject(const CMXCProject& other) : CObject() { CopyFrom(other); }
    CMXCProject& operator=(const CMXCProject& other)
    {
        CopyFrom(other);
        return *this;
    }
    void CopyFrom(const CMXCProject& other);

    CString ToString() const;
    // False, naming the entry in bad, when a number does not fit its
    // 32-bit field: the record is then not to be used.
    bool FromString(const char* text, CString* bad = nullptr);

    const CString& GetName() const { return m_strName; }
    const CString& GetPath() const { return m_strPath; }
    long GetID() const { return m_lID; }
    long GetPLCID() const { return m_lPLCID; }
    int GetLevel() const { return m_nLevel; }
    const CString& GetPLCModel() const { return m_strPLCModel; }

    CString m_strPLCModel;
    CString m_strName;
    CString m_strPath;
    long m_lID = 0;
    int m_nLevel = 0;
    long m_lPLCID = 0;
    CString m_strDriverPath;
    CString m_strTerminal;
};

// Project records; the holder deletes them with DeleteAll.
class CMXCProjectList : public CObList {
public:
    CMXCProjectList() : CObList(10) {}
    void DeleteAll();
    CMXCProject* At(POSITION& position) const { return static_cast<CMXCProject*>(GetNext(position)); }
};

// One tag as the link and the server see it.
class CMXCTag : public CObject {
public:
    CMXCTag();
    CMXCTag(const CMXCTag& other);
    CMXCTag& operator=(const CMXCTag& other);
    ~CMXCTag() override;
    void CopyFrom(const CMXCTag& other);

    CString ToString() const;
    // False, naming the entry in bad, when a number does not fit its
    // 32-bit field: the record is then not to be used.
    bool FromString(const char* text, CString* bad = nullptr);

    int32_t m_lMXCID = 0;    // M_ID: the tag's node on the server
    CString m_strDevice;     // DATATYPE
    int32_t m_lIOAddr = 0;   // IOADDR
    CString m_strOldMXCName; // OLDMXCN
    CMXCProjectList m_listProjects;
    int32_t m_lDatatype = 0;    // DTYPE
    int32_t m_lCDEDatatype = 0; // the server's type code (not in the text)
    int32_t m_lCDETagValue = 0; // (not in the text)
    int32_t m_lPLCID = 0;       // M_PLCID
    int32_t m_lTagID = 0;       // the global tag's id (not in the text)
    CString m_strIO;            // IO
    CString m_strLocalName;     // LN
    CString m_strDescription;   // DESCR
    CString m_strMXCName;       // MXCN
    CString m_strRemark;        // REMARK
    int32_t m_lChangeType = 0;  // CTYPE
    MXCTime m_time;             // TIME
    int32_t m_lAudit = 0;       // AUDIT
};

// Tag records, deleted with the list.
class CMXCTagList : public CObList {
public:
    CMXCTagList() : CObList(10) {}
    ~CMXCTagList() override { DeleteAll(); }
    void DeleteAll();
    CMXCTag* At(POSITION& position) const { return static_cast<CMXCTag*>(GetNext(position)); }
};

// A controller node of the server.
class CMXCPLCType : public CObject {
public:
    CMXCPLCType(const char* name, long id) : m_strName(name), m_lID(id) {}
    long GetID() const { return m_lID; }
    const CString& GetName() const { return m_strName; }

    CString m_strName;
    long m_lID = 0;
};

// A tag server found on the network.
class CMXCServer : public CObject {
public:
    CMXCServer(const char* name, const char* second, const char* activeDatabase)
        : m_strName(name), m_strSecond(second), m_strActiveDatabase(activeDatabase)
    {
    }
    const CString& GetName() const { return m_strName; }
    const CString& GetActiveDatabase() const { return m_strActiveDatabase; }
    // Moves the texts into the entry, taking them from the list's tail.
    void AddDatabases(std::vector<CString>& databases);

    CString m_strName;
    CString m_strSecond;
    CString m_strActiveDatabase;
    int32_t m_nDatabases = 0;
    std::vector<CString> m_databases;
};

// Server entries; the server dialog takes them out, so the list deletes
// nothing.
class CMXCServerList : public CObList {
public:
    void DeleteContents() {}
};

// A copy of one server node: its 90-byte header and its data block.
class CMXCNode : public CObject {
public:
    static constexpr int kHeaderSize = 90;

    CMXCNode() = default;
    CMXCNode(const unsigned char* header, int32_t extra, const unsigned char* data, int32_t length);
    CMXCNode(const CMXCNode& other) = default;
    CMXCNode& operator=(const CMXCNode& other) = default;

    CString GetName() const;
    int16_t GetLevel() const;
    int32_t GetID() const;
    int32_t GetClassID() const;
    bool IsDeleted() const;
    bool HasData() const { return !m_data.empty(); }
    const std::vector<unsigned char>& GetData() const { return m_data; }

    unsigned char m_header[kHeaderSize] = {};
    int32_t m_lExtra = 0;
    std::vector<unsigned char> m_data;
};
