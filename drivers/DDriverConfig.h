#pragma once
// The configuration strings of one controller driver as the project keeps
// them: saved in the project file and handed back to the driver when the
// project is loaded or copied. Only names and values; their meaning is the
// driver's.

#include "docmodel/DBase.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <string_view>
#include <vector>

class PLCDriver;

class CConfigString : public CObject {
public:
    CConfigString() = default;
    CConfigString(const char* name, const char* value) : m_name(name ? name : ""), m_value(value ? value : "") {}
    CConfigString(const CConfigString& other) : CObject(), m_name(other.m_name), m_value(other.m_value) {}
    CConfigString& operator=(const CConfigString& other)
    {
        m_name = other.m_name;
        m_value = other.m_value;
        return *this;
    }
    bool operator==(const CConfigString& other) const { return m_name == other.m_name && m_value == other.m_value; }
    bool operator!=(const CConfigString& other) const { return !(*this == other); }
    void Serialize(CArchive& ar) override;
    // False for names that begin with "NoTrans_" (any letter case): such
    // strings are left out of difference reports.
    bool IsTransferred() const;

    CString m_name;
    CString m_value;
};

class DDriverConfig : public DBase {
    DECLARE_SERIAL(DDriverConfig)
public:
    struct DriverIndexField : DInteger {
        const char* GetKeyword() const override { return "DriverIndex"; }
        // The project keeps one for each of its slots 1, 2 and 8; no other
        // index names a controller.
        int GetMin() const override { return 1; }
        int GetMax() const override { return 8; }
        int IsInRange(int value) const override { return IsDriverSlot(value); }
    };
    static bool IsDriverSlot(int value) { return value == 1 || value == 2 || value == 8; }

    explicit DDriverConfig(int driverIndex = 1);
    DDriverConfig(const DDriverConfig& other, int driverIndex);

    // ----- document object
    static int EnumFields(DBase* object, int index, FieldRef& ref);
    FieldEnumerator GetFieldEnumerator(short level) const override;
    void CopyFrom(const DBase* source) override;
    int IsEqual(const DBase* other) override;
    int IsSupportedByTerminal() const override { return 1; }
    int GetTypeId() const override { return kKindDriver; }
    // The index line, then one "name=value" line per string.
    int WriteFields(TextArchive& ar) override;
    // Empties the list; every key line that is no field becomes a string.
    int ReadText(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    void Serialize(CArchive& ar) override;
    DBase* CreateSameType() const override { return new DDriverConfig(1); }
    // "Driver configuration <index>", then a line of name and value for
    // every string that the project's driver of the slot reports now (not
    // the stored list); nothing without that driver.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    using DBase::Reset;
    virtual void Reset(int driverIndex);

    int GetDriverIndex() const { return m_DriverIndex.GetValue(); }
    // Sets the index and empties the list.
    void SetDriverIndex(int index);
    int GetCount() const { return int(m_strings.size()); }
    const CConfigString& GetAt(int index) const { return m_strings[size_t(index)]; }
    void Add(const char* name, const char* value) { m_strings.emplace_back(name, value); }
    void Assign(const DDriverConfig& other);

    // False without a driver. Loading updates the active document's views.
    int LoadFromDriver(PLCDriver* driver);
    int ApplyToDriver(PLCDriver* driver) const;

    DriverIndexField m_DriverIndex;

private:
    std::vector<CConfigString> m_strings;
};

// Key-value records: items of key, '=', value and the byte 0x05, one after
// the other (the tag-server link keeps its configuration in one).
inline constexpr char kConfigItemEnd = 0x05;
void AppendConfigInt(CString& record, const char* key, int value);
void AppendConfigLong(CString& record, const char* key, long value);
// A value loses its 0x05 bytes.
void AppendConfigText(CString& record, const char* key, const char* text);
// The value of the first item of the key: a key matches only a whole item
// key (at the record's start or after 0x05), so "ID" does not find
// "PLCID=". Numbers are read as far as they go (an empty value is 0); the
// default answers only when the key has no item.
int GetConfigInt(const char* record, const char* key, int defaultValue);
// A number value as every reader of these records takes it: optional
// blanks, an optional sign, the decimal digits up to the first other
// character; an empty value is 0. A value without digits is unreadable,
// one beyond 32 bits out of range: neither gives a value. A number read
// ends where end says (when asked for).
enum class ConfigNumber { read, unreadable, outOfRange };
ConfigNumber ReadConfigNumber(std::string_view text, int32_t& value, size_t* end = nullptr);
long GetConfigLong(const char* record, const char* key, long defaultValue);
CString GetConfigText(const char* record, const char* key, const char* defaultValue);
// The record without the key's items; false (and the record unchanged)
// when it has none.
bool RemoveConfigItem(CString& record, const char* key);
