/*
 * Keeps an ordered list of name and value strings for one controller slot and moves it between the
 * driver, the project archive and the text form. LoadFromDriver fills the list and ApplyToDriver
 * hands it back, while the print-out asks the driver afresh and does not use the list.
 * SetDriverIndex empties the list, so the index has to be set before strings are added. The free
 * functions at the end work on flat key-value records: look-ups and removal share FindConfigItem,
 * and number values go through ReadConfigNumber.
 */
#include "drivers/DDriverConfig.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocDriver.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/DocViews.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "strings/drivers.h"
#include "strings/project.h"

#include <string_view>

IMPLEMENT_SERIAL(DDriverConfig, DBase, 0)
REGISTER_OBJECT_FACTORY(DDriverConfig, kKindDriver);

namespace {

} // namespace

void CConfigString::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_name << m_value;
    else
        ar >> m_name >> m_value;
}

// The 8 is the length of the prefix, so the two must change together. "notrans_Port" is cut to
// "notrans_" and answers false; a shorter name such as "NoTrans" cannot match and counts as
// transferred.
bool CConfigString::IsTransferred() const { return m_name.Left(8).CompareNoCase("NoTrans_") != 0; }

DDriverConfig::DDriverConfig(int driverIndex) { m_DriverIndex.SetValue(driverIndex); }

DDriverConfig::DDriverConfig(const DDriverConfig& other, int driverIndex) : DBase(other)
{
    Assign(other);
    // Set after Assign, which also takes over the other's index. SetDriverIndex would not do here,
    // as it empties the list just copied.
    m_DriverIndex.SetValue(driverIndex);
}

int DDriverConfig::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* c = static_cast<DDriverConfig*>(object);
    return PickField(ref, index, {&c->m_DriverIndex});
}

FieldEnumerator DDriverConfig::GetFieldEnumerator(short level) const
{
    return level == 0 ? &DDriverConfig::EnumFields : level > 0 ? DBase::GetFieldEnumerator(short(level - 1)) : nullptr;
}

void DDriverConfig::Reset(int driverIndex)
{
    DBase::Reset();
    SetDriverIndex(driverIndex);
}

void DDriverConfig::SetDriverIndex(int index)
{
    m_DriverIndex.SetValue(index);
    m_strings.clear();
}

void DDriverConfig::Assign(const DDriverConfig& other)
{
    if (&other == this)
        return;
    m_DriverIndex.SetValue(other.m_DriverIndex.GetValue());
    m_strings = other.m_strings;
}

void DDriverConfig::CopyFrom(const DBase* source)
{
    DBase::CopyFrom(source);
    if (auto* c = dynamic_cast<const DDriverConfig*>(source))
        Assign(*c);
}

int DDriverConfig::IsEqual(const DBase* other)
{
    auto* o = dynamic_cast<const DDriverConfig*>(other);
    if (!o || !DBase::IsEqual(other) || o->GetDriverIndex() != GetDriverIndex())
        return ReportVerifyFailure(0);
    if (!IsVerifyDiffReport()) {
        if (o->m_strings.size() != m_strings.size())
            return ReportVerifyFailure(0, "Configuration string count differs");
        for (size_t i = 0; i < m_strings.size(); ++i)
            if (m_strings[i] != o->m_strings[i])
                return 0;
        return 1;
    }
    // Collecting the differences: strings are matched by name.
    auto transferred = [](const std::vector<CConfigString>& list) {
        int n = 0;
        for (const CConfigString& s : list)
            n += s.IsTransferred() ? 1 : 0;
        return n;
    };
    int result = 1;
    // The report stands to the left of && so that it is made even when result is already 0.
    // Strings that are not transferred stay out of both counts.
    if (transferred(m_strings) != transferred(o->m_strings))
        result = ReportVerifyFailure(0, "Configuration string count differs") && result;
    for (const CConfigString& theirs : o->m_strings) {
        if (!theirs.IsTransferred())
            continue;
        for (const CConfigString& mine : m_strings)
            if (mine.m_name == theirs.m_name && mine.m_value != theirs.m_value) {
                CString text = mine.m_name + "=" + mine.m_value + " != " + theirs.m_name + "=" + theirs.m_value;
                result = ReportVerifyFailure(0, text) && result;
            }
    }
    return result;
}

int DDriverConfig::WriteFields(TextArchive& ar)
{
    int result = DBase::WriteFieldsWith(ar, this, &DDriverConfig::EnumFields);
    for (const CConfigString& s : m_strings)
        result = result && ar.WriteValue(s.m_name, s.m_value);
    return result;
}

int DDriverConfig::ReadText(TextArchive& ar)
{
    // ReadField only appends, so the old strings must go first, or reading into a filled object
    // would add to them.
    m_strings.clear();
    return DBase::ReadText(ar);
}

int DDriverConfig::ReadField(TextArchive& ar)
{
    // Known fields come first. Only a key that neither this class nor the base class takes becomes
    // a string, which keeps the DriverIndex line out of the list.
    if (DBase::ReadFieldWith(ar, this, &DDriverConfig::EnumFields) || DBase::ReadField(ar))
        return 1;
    char key[256];
    if (!ar.GetKey(key, int(sizeof key)))
        return 0;
    m_strings.emplace_back(key, ar.GetValueText());
    return 1;
}

void DDriverConfig::Serialize(CArchive& ar)
{
    DBase::Serialize(ar);
    DBase::SerializeFieldsWith(ar, this, &DDriverConfig::EnumFields);
    if (ar.IsStoring()) {
        ar << WORD(m_strings.size());
        for (CConfigString& s : m_strings)
            s.Serialize(ar);
    } else {
        WORD count = 0;
        ar >> count;
        for (WORD i = 0; i < count; ++i) {
            CConfigString s;
            s.Serialize(ar);
            m_strings.push_back(s);
        }
    }
}

int DDriverConfig::LoadFromDriver(PLCDriver* driver)
{
    if (!driver)
        return 0;
    m_strings.clear();
    int count = driver->GetNoOfConfigurationStrings();
    for (int i = 0; i < count; ++i) {
        CString name, value;
        // A string the driver fails to give is skipped, so places in the list can differ from the
        // driver's indexes: when index 1 of 0 to 2 fails, the driver's string 2 is stored at place
        // 1.
        if (DriverSucceeded(driver->GetConfigurationString(uint16_t(i), name, value)))
            m_strings.emplace_back(name, value);
    }
    UpdateActiveDocViews(kHintDriverConfigReloaded);
    return 1;
}

int DDriverConfig::ApplyToDriver(PLCDriver* driver) const
{
    if (!driver)
        return 0;
    // The strings go to the driver between a start and an end call, in list order and including
    // those named NoTrans_. The result says only whether there was a driver.
    driver->StartConfigurationStrings();
    for (const CConfigString& s : m_strings)
        driver->SetConfigurationString(s.m_name, s.m_value);
    driver->EndConfigurationStrings();
    return 1;
}

int DDriverConfig::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    auto* driver = dynamic_cast<PLCDriver*>(GetCurrentDriver(GetDriverIndex()));
    if (!formatter || !driver)
        return 1;
    int result = formatter->PrintHeading(
        FormatString("%s %d", LoadResString(IDS_DRIVER_CONFIGURATION).c_str(), GetDriverIndex()));
    const int count = driver->GetNoOfConfigurationStrings();
    for (int i = 0; result && i < count; ++i) {
        CString name, value;
        if (DriverSucceeded(driver->GetConfigurationString(uint16_t(i), name, value)))
            result = formatter->PrintLine("\t" + name + "\t" + value, 2);
    }
    return result;
}

// ===== key-value records

void AppendConfigInt(CString& record, const char* key, int value) { AppendConfigLong(record, key, value); }

void AppendConfigLong(CString& record, const char* key, long value)
{
    AppendConfigText(record, key, FormatString("%ld", value));
}

// Adds an item at the end without looking for an earlier one: key "ID" and text "12" add ID=12 and
// the end byte. Look-ups take the first item of a key, so replacing a value needs RemoveConfigItem
// first.
void AppendConfigText(CString& record, const char* key, const char* text)
{
    record += key ? key : "";
    record += '=';
    // The item end inside a value would end the item there and make the
    // rest of the value an item of its own.
    for (const char* c = text ? text : ""; *c; ++c)
        if (*c != kConfigItemEnd)
            record += *c;
    record += kConfigItemEnd;
}

namespace {

// Where the value of the key's first item starts, and where its item
// started; npos when the record has no item of the key.
struct ConfigItem {
    size_t begin = std::string_view::npos;
    size_t value = std::string_view::npos;
};

// Goes from item to item and compares whole keys. With PLCID=3 and ID=7, each followed by its end
// byte, key "ID" fails on the first item and matches the second: begin is 8, value is 11. A last
// item without an end byte runs to the end of the record.
ConfigItem FindConfigItem(std::string_view record, std::string_view key)
{
    size_t at = 0;
    while (at <= record.size()) {
        const size_t end = std::min(record.find(kConfigItemEnd, at), record.size());
        const std::string_view item = record.substr(at, end - at);
        if (item.size() > key.size() && item.substr(0, key.size()) == key && item[key.size()] == '=')
            return {at, at + key.size() + 1};
        at = end + 1;
    }
    return {};
}

std::string_view ValueAt(std::string_view record, size_t value)
{
    const size_t end = std::min(record.find(kConfigItemEnd, value), record.size());
    return record.substr(value, end - value);
}

} // namespace

// Writes value and end only when it answers read, so the caller's variables keep their contents on
// a failure. "12x" reads as 12 with end at 2; "x12" is unreadable.
ConfigNumber ReadConfigNumber(std::string_view text, int32_t& value, size_t* end)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // Only a text of no characters at all is taken as 0 here. One of blanks alone goes on and is
    // unreadable for want of digits.
    if (i == text.size() && i == 0) {
        value = 0;
        if (end)
            *end = 0;
        return ConfigNumber::read;
    }
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const size_t digits = i;
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The range check after each digit keeps the 64-bit magnitude far from overflowing. Its
        // limit is one above INT32_MAX because "-2147483648" is a valid 32-bit number; the same
        // digits without the minus sign are refused after the loop.
        magnitude = magnitude * 10 + (text[i] - '0');
        // Further digits cannot bring it back into range.
        if (magnitude > int64_t(INT32_MAX) + 1)
            return ConfigNumber::outOfRange;
    }
    if (i == digits)
        return ConfigNumber::unreadable;
    const int64_t number = negative ? -magnitude : magnitude;
    if (number > INT32_MAX)
        return ConfigNumber::outOfRange;
    value = int32_t(number);
    if (end)
        *end = i;
    return ConfigNumber::read;
}

int GetConfigInt(const char* record, const char* key, int defaultValue)
{
    return int(GetConfigLong(record, key, defaultValue));
}

long GetConfigLong(const char* record, const char* key, long defaultValue)
{
    const std::string_view text = record ? record : "";
    const ConfigItem item = FindConfigItem(text, key ? key : "");
    if (item.value == std::string_view::npos)
        return defaultValue;
    int32_t value = 0;
    // An item that exists but cannot be read gives 0, not the default: ID=abc answers 0 whatever
    // defaultValue is.
    return ReadConfigNumber(ValueAt(text, item.value), value) == ConfigNumber::read ? value : 0;
}

CString GetConfigText(const char* record, const char* key, const char* defaultValue)
{
    const std::string_view text = record ? record : "";
    const ConfigItem item = FindConfigItem(text, key ? key : "");
    if (item.value == std::string_view::npos)
        return CString(defaultValue ? defaultValue : "");
    return CString(ValueAt(text, item.value));
}

bool RemoveConfigItem(CString& record, const char* key)
{
    bool removed = false;
    for (;;) {
        // Taken anew in each pass, since Delete changes the text that the view refers to.
        const std::string_view text = record.view();
        const ConfigItem item = FindConfigItem(text, key ? key : "");
        if (item.begin == std::string_view::npos)
            return removed;
        const size_t end = std::min(text.find(kConfigItemEnd, item.value), text.size());
        // The end byte goes with its item. With A=1 and ID=7, each followed by its end byte, ID
        // begins at 4 and its end byte is at 8, so 5 characters go. The inner minimum covers a
        // last item without an end byte.
        record.Delete(int(item.begin), int(std::min(end + 1, text.size()) - item.begin));
        removed = true;
    }
}
