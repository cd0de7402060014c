#include "project/DSetupMultiLanguage.h"

#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(DSetupMultiLanguage, DSetupObject, 0)
REGISTER_OBJECT_FACTORY(DSetupMultiLanguage, kKindSetupMultiLanguage);

DSetupMultiLanguage::DSetupMultiLanguage() { ApplyDefaultsOfKind(KIND); }

int DSetupMultiLanguage::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* s = static_cast<DSetupMultiLanguage*>(object);
    return PickField(ref, index, {&s->m_Enable});
}

FieldEnumerator DSetupMultiLanguage::GetFieldEnumerator(short level) const
{
    return level == 0  ? &DSetupMultiLanguage::EnumFields
           : level > 0 ? DSetupObject::GetFieldEnumerator(short(level - 1))
                       : nullptr;
}

void DSetupMultiLanguage::CopyFrom(const DBase* source)
{
    DSetupObject::CopyFrom(source);
    CopyFieldsWith(this, source, &DSetupMultiLanguage::EnumFields);
    if (auto* other = dynamic_cast<const DSetupMultiLanguage*>(source); other && other != this)
        m_keptLines = other->m_keptLines;
}

int DSetupMultiLanguage::IsEqual(const DBase* other)
{
    int result = DSetupObject::IsEqual(other);
    if (result || (IsVerifyDiffReportOn() && IsSameType(other)))
        result = CompareFieldsWith(this, other, &DSetupMultiLanguage::EnumFields) && result;
    return ReportVerifyFailure(result);
}

int DSetupMultiLanguage::WriteFields(TextArchive& ar)
{
    if (!DSetupObject::WriteFields(ar) || !WriteFieldsWith(ar, this, &DSetupMultiLanguage::EnumFields))
        return 0;
    for (const auto& [key, value] : m_keptLines)
        if (!ar.WriteValue(key.c_str(), value.c_str()))
            return 0;
    return 1;
}

int DSetupMultiLanguage::ReadText(TextArchive& ar)
{
    m_keptLines.clear();
    return DSetupObject::ReadText(ar);
}

int DSetupMultiLanguage::ReadField(TextArchive& ar)
{
    if (ReadFieldWith(ar, this, &DSetupMultiLanguage::EnumFields) || DSetupObject::ReadField(ar))
        return 1;
    const CString key = ar.GetKeyText();
    if (key.IsEmpty())
        return 0;
    m_keptLines.emplace_back(key.c_str(), ar.GetValueText().c_str());
    return 1;
}

void DSetupMultiLanguage::Serialize(CArchive& ar)
{
    DSetupObject::Serialize(ar);
    SerializeFieldsWith(ar, this, &DSetupMultiLanguage::EnumFields);
}

int DSetupMultiLanguage::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    return formatter ? PrintFields(formatter) : 1;
}
