/*
 * Supplies the defaults of the block diagram settings and takes the settings through copying,
 * comparison, text files and binary archives. One list, EnumFields, serves all of these, so a new
 * setting has to be added there as well as to SetDefaults. The constructor and Reset both end in
 * SetDefaults.
 */
#include "project/DBlockDiagramSettings.h"

#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

IMPLEMENT_SERIAL(DBlockDiagramSettings, DBase, 0)
REGISTER_OBJECT_FACTORY(DBlockDiagramSettings, kKindBlockDiagramSettings);

namespace {

// Red takes the lowest byte, so Rgb(0, 0, 255) gives 0xFF0000. Each part must lie in 0 to 255, or
// its bits run into the next one.
COLORREF Rgb(int red, int green, int blue) { return COLORREF(red | (green << 8) | (blue << 16)); }

} // namespace

DBlockDiagramSettings::DBlockDiagramSettings() { SetDefaults(); }

void DBlockDiagramSettings::SetDefaults()
{
    m_Block3DLook.SetValue(1);
    m_BlockDrawName.SetValue(1);
    m_BlockDrawNo.SetValue(0);
    m_BlockDrawIO.SetValue(0);
    m_ColorBlockGraph.SetColor(Rgb(255, 0, 0));
    m_ColorBlockText.SetColor(Rgb(0, 255, 0));
    m_ColorBlockSystem.SetColor(Rgb(0, 0, 255));
    m_ColorBlockPseudo.SetColor(Rgb(255, 255, 255));
    m_ColorBlockTextName.SetColor(Rgb(0, 0, 0));
    m_ColorBlockTextNo.SetColor(Rgb(0, 0, 0));
    m_RefDrawToHigher.SetValue(0);
    m_RefDrawToSame.SetValue(0);
    m_RefDrawToLower.SetValue(1);
    m_Ref3DLook.SetValue(1);
    m_RefDrawStraight.SetValue(1);
    m_ColorRefText.SetColor(Rgb(0, 0, 0));
    // Asked only at this moment: a later change of terminal leaves the stored value alone until
    // SetDefaults runs again.
    Terminal* terminal = GetTerminal();
    m_EditInsertKeyField.SetValue(terminal ? terminal->InsertsKeyFieldByDefault() : 1);
    m_EditDelKeyField.SetValue(1);
    m_EditDelRef.SetValue(1);
    m_Scale.SetValue(100);
    m_OpenNewBlock.SetValue(1);
}

int DBlockDiagramSettings::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // Copying, text output and archives use this same list, so they too find no fields while the
    // report is on.
    if (IsVerifyDiffReportOn())
        return 0;
    auto* s = static_cast<DBlockDiagramSettings*>(object);
    // The name colour must stay before the number colour: both have the same keyword, and only
    // their order tells them apart.
    return PickField(ref, index, {&s->m_BlockNameLOGFONT,   &s->m_BlockNoLOGFONT,
                                  &s->m_Block3DLook,        &s->m_BlockDrawName,
                                  &s->m_BlockDrawNo,        &s->m_BlockDrawIO,
                                  &s->m_ColorBlockGraph,    &s->m_ColorBlockText,
                                  &s->m_ColorBlockSystem,   &s->m_ColorBlockPseudo,
                                  &s->m_ColorBlockTextName, &s->m_ColorBlockTextNo,
                                  &s->m_RefDrawToHigher,    &s->m_RefDrawToSame,
                                  &s->m_RefDrawToLower,     &s->m_Ref3DLook,
                                  &s->m_RefDrawStraight,    &s->m_ColorRefText,
                                  &s->m_EditInsertKeyField, &s->m_EditDelKeyField,
                                  &s->m_EditDelRef,         &s->m_Scale,
                                  &s->m_OpenNewBlock});
}

// Level 0 is this class; level 1 becomes level 0 of DBase, and so on down. A negative level gives
// null.
FieldEnumerator DBlockDiagramSettings::GetFieldEnumerator(short level) const
{
    return level == 0  ? &DBlockDiagramSettings::EnumFields
           : level > 0 ? DBase::GetFieldEnumerator(short(level - 1))
                       : nullptr;
}

void DBlockDiagramSettings::CopyFrom(const DBase* source)
{
    DBase::CopyFrom(source);
    CopyFieldsWith(this, source, &DBlockDiagramSettings::EnumFields);
}

int DBlockDiagramSettings::IsEqual(const DBase* other)
{
    // The type test must come first, because EnumFields casts its object without checking it.
    int result = DBase::IsSameType(other);
    if (result)
        result = CompareFieldsWith(this, other, &DBlockDiagramSettings::EnumFields);
    return ReportVerifyFailure(result);
}

int DBlockDiagramSettings::WriteFields(TextArchive& ar)
{
    return DBase::WriteFields(ar) && WriteFieldsWith(ar, this, &DBlockDiagramSettings::EnumFields);
}

int DBlockDiagramSettings::ReadField(TextArchive& ar)
{
    // Own fields get the line first; DBase is asked only when none of them takes it.
    return ReadFieldWith(ar, this, &DBlockDiagramSettings::EnumFields) || DBase::ReadField(ar);
}

void DBlockDiagramSettings::Serialize(CArchive& ar)
{
    // The base part comes first for loading and storing alike, as one function does both.
    DBase::Serialize(ar);
    SerializeFieldsWith(ar, this, &DBlockDiagramSettings::EnumFields);
}

void DBlockDiagramSettings::Reset()
{
    DBase::Reset();
    SetDefaults();
}
