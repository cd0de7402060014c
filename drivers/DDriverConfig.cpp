#include "drivers/DDriverConfig.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(DDriverConfig, DBase, 0)
REGISTER_OBJECT_FACTORY(DDriverConfig, kKindDriver);

namespace {

bool Succeeded(int result) { return int16_t(result) > 0; }

} // namespace

void CConfigString::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_name << m_value;
    else
        ar >> m_name >> m_value;
}

bool CConfigString::IsTransferred() const { return m_name.Left(8).CompareNoCase("NoTrans_") != 0; }

DDriverConfig::DDriverConfig(int driverIndex) { m_DriverIndex.SetValue(driverIndex); }

DDriverConfig::DDriverConfig(const DDriverConfig& other, int driverIndex) : DBase(other)
{
    Assign(other);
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
            return 0;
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
    m_strings.clear();
    return DBase::ReadText(ar);
}

int DDriverConfig::ReadField(TextArchive& ar)
{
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
        if (Succeeded(driver->GetConfigurationString(uint16_t(i), name, value)))
            m_strings.emplace_back(name, value);
    }
    return 1;
}

int DDriverConfig::ApplyToDriver(PLCDriver* driver) const
{
    if (!driver)
        return 0;
    driver->StartConfigurationStrings();
    for (const CConfigString& s : m_strings)
        driver->SetConfigurationString(s.m_name, s.m_value);
    driver->EndConfigurationStrings();
    return 1;
}
