/*
 * Holds one label strip as a set of fields: number, text, font, colours and alignment. EnumFields
 * is the single list of these fields, and copying, comparing, archiving and text input and output
 * walk it, so a member added there takes part in each of them. SetDefaults gives the starting
 * state for construction and Reset, and IsEmpty tells the strip container which strips need no
 * entry.
 */
#include "project/DTextStrip.h"

#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(DTextStrip, DBase, 0)
REGISTER_OBJECT_FACTORY(DTextStrip, kKindTextStrip);

namespace {

EnumEntry g_vertical[] = {
    {DTextStrip::Top, "Top", 10354},
    {DTextStrip::Middle, "Center", 10355},
    {DTextStrip::Bottom, "Bottom", 10356},
};

} // namespace

const EnumArray& DTextStrip::VertAdjustField::GetEnumArray() const
{
    static const EnumArray a(g_vertical, int(sizeof g_vertical / sizeof g_vertical[0]));
    return PrepareEnumArray(a);
}

DTextStrip::DTextStrip(int number) : DTextStrip() { m_No.SetValue(number); }

int DTextStrip::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // Copying, comparing and archiving use this list too, so they see the fields only while the
    // flag is off.
    if (IsVerifyDiffReportOn()) {
        ref.Reset();
        return 0;
    }
    auto* o = static_cast<DTextStrip*>(object);
    return PickField(
        ref, index,
        {&o->m_No, &o->m_Adjust, &o->m_TextLOGFONT, &o->m_ColorText, &o->m_ColorBg, &o->m_Text, &o->m_VertAdjust});
}

FieldEnumerator DTextStrip::GetFieldEnumerator(short level) const
{
    // Level 0 is this class's own list, level 1 becomes level 0 of DBase, and a negative level
    // gives null.
    return level == 0 ? &DTextStrip::EnumFields : level > 0 ? DBase::GetFieldEnumerator(short(level - 1)) : nullptr;
}

void DTextStrip::Serialize(CArchive& ar)
{
    DBase::Serialize(ar);
    SerializeFieldsWith(ar, this, &DTextStrip::EnumFields);
}

void DTextStrip::Reset()
{
    DBase::Reset();
    SetDefaults();
}

void DTextStrip::CopyFrom(const DBase* source)
{
    if (!source || source == this)
        return;
    DBase::CopyFrom(source);
    CopyFieldsWith(this, source, &DTextStrip::EnumFields);
}

int DTextStrip::IsEqual(const DBase* other)
{
    return IsSameType(other) && CompareFieldsWith(this, other, &DTextStrip::EnumFields) ? 1 : 0;
}

int DTextStrip::WriteFields(TextArchive& ar)
{
    return DBase::WriteFields(ar) && WriteFieldsWith(ar, this, &DTextStrip::EnumFields) ? 1 : 0;
}

int DTextStrip::ReadField(TextArchive& ar)
{
    // The strip's own fields are tried first; DBase is asked only when none of them took the
    // entry.
    return ReadFieldWith(ar, this, &DTextStrip::EnumFields) || DBase::ReadField(ar) ? 1 : 0;
}

void DTextStrip::SetDefaults()
{
    m_No.SetValue(0);
    m_Adjust.SetValue(DFTextAdjust::Left);
    m_ColorText.SetText("0,0,0");
    m_ColorBg.SetText("255,255,255");
    m_Text.SetText("");
}

// Font, text colour and alignment do not count: a strip that differs only in these is still empty,
// and SetStrip does not keep it.
int DTextStrip::IsEmpty() const { return m_Text.GetString().IsEmpty() && m_ColorBg.GetString() == "255,255,255"; }
