/*
 * Implements the two clock objects by passing defaults, checks, drawing and the analog fit to the
 * current encoder, while field lists, copying, comparing, archiving and printing stay here. Each
 * class names its own fields once, in EnumFields, and the digital clock's copy, compare, text and
 * binary archive methods all work from that list. The digital clock also keeps m_length, a value
 * derived from its weekday, date and time fields. Code that changes one of those three has to call
 * UpdateSize afterwards, as construction, loading and the property sheet do here.
 */
#include "screenobjects/DGrClocks.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrClocks.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/content.h"
#include "strings/instruments.h"

IMPLEMENT_SERIAL(DGrClockAnalog, DGrSquareSize, 0)
IMPLEMENT_SERIAL(DGrClockDigital, DGrDynText, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrClockAnalog, DGrSquareSize)
REGISTER_OBJECT_FACTORY(DGrClockAnalog, kKindGrClockAnalog);
REGISTER_OBJECT_FACTORY(DGrClockDigital, kKindGrClockDigital);

namespace {

using grClockAnalogAsk = EncoderAsks<&GetCurrentClockAnalogEncoder>;

using grClockDigitalAsk = EncoderAsks<&GetCurrentClockDigitalEncoder>;

} // namespace

// ----- analog clock fields

int DGrClockAnalog::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // The cast is unchecked, so the object passed in must really be a DGrClockAnalog.
    auto* o = static_cast<DGrClockAnalog*>(object);
    // An index selects by position, so reordering this list renumbers the fields for whatever
    // walks it.
    return PickField(ref, index, {&o->m_Seconds, &o->m_Frame, &o->m_BgColor, &o->m_ScaleColor, &o->m_HandColor});
}

const FieldAsk DGrClockAnalog::AskSeconds = grClockAnalogAsk::Listed<>();
const FieldAsk DGrClockAnalog::AskFrame = grClockAnalogAsk::Listed<&TOGrClockAnalog::ValidateFrame>();
const FieldAsk DGrClockAnalog::AskBgColor =
    grClockAnalogAsk::Row<&TOGrClockAnalog::IsBgColorSupported, &TOGrClockAnalog::ValidateBgColor>();
const FieldAsk DGrClockAnalog::AskScaleColor =
    grClockAnalogAsk::Row<&TOGrClockAnalog::IsScaleColorSupported, &TOGrClockAnalog::ValidateScaleColor>();
const FieldAsk DGrClockAnalog::AskHandColor =
    grClockAnalogAsk::Row<&TOGrClockAnalog::IsHandColorSupported, &TOGrClockAnalog::ValidateHandColor>();

// ----- the analog clock

DGrClockAnalog::DGrClockAnalog() { ApplyDefaults(); }

DGrClockAnalog::DGrClockAnalog(int x, int y) : DGrSquareSize(x, y) { ApplyDefaults(); }

void DGrClockAnalog::ApplyDefaults() { ByEncoder<&GetCurrentClockAnalogEncoder, &TOGrClockAnalog::InitDefaults>(this); }

DEFINE_ENCODED_KIND_CHECKS(DGrClockAnalog, DGrObject, GetCurrentClockAnalogEncoder)

int DGrClockAnalog::Verify(void*)
{
    return LogCheckResult(CheckedByEncoder<&GetCurrentClockAnalogEncoder, &TOGrClockAnalog::Validate>(this)) ? 1 : 0;
}

void DGrClockAnalog::SetRect(const DRect& r)
{
    // The encoder gets the first chance to fit the rectangle; the plain square fit runs only when
    // FitSquare yields zero, so the two never both apply.
    if (!ByEncoder<&GetCurrentClockAnalogEncoder, &TOGrClockAnalog::FitSquare>(this, r))
        DGrSquareSize::SetRect(r);
}

void DGrClockAnalog::Draw() { ByEncoder<&GetCurrentClockAnalogEncoder, &TOGrClockAnalog::Draw>(this); }

int DGrClockAnalog::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    // Compact output is a single row with the name alone; the settings appear only in the long
    // form.
    if (formatter->IsCompact())
        return PrintRow(formatter, IDS_ANALOG_CLOCK, "", "", "");
    // The chain stops at the first line that fails to print, and the result is then 0.
    return PrintHeading(formatter, IDS_ANALOG_CLOCK) &&
                   PrintYesNoLineById(formatter, IDS_ACLOCK_SECONDS, m_Seconds.GetValue()) &&
                   PrintFrameField(formatter, IDS_ACLOCK_FRAME, m_Frame)
               ? 1
               : 0;
}

// ----- digital clock fields

int DGrClockDigital::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrClockDigital*>(object);
    // m_length is left out because it is derived: it is neither archived nor compared, and has to
    // be rebuilt after a load. The security level is listed although it has no encoder row below.
    return PickField(ref, index,
                     {&o->m_Weekday, &o->m_Time, &o->m_Date, &o->m_Man, &o->m_Frame, &o->m_TextColor, &o->m_BgColor,
                      &o->m_SecurityLevel, &o->m_AMPM});
}

const FieldAsk DGrClockDigital::AskWeekday = grClockDigitalAsk::Listed<>();
const FieldAsk DGrClockDigital::AskTime = grClockDigitalAsk::Listed<>();
const FieldAsk DGrClockDigital::AskDate = grClockDigitalAsk::Listed<>();
const FieldAsk DGrClockDigital::AskMan = grClockDigitalAsk::Listed<>();
const FieldAsk DGrClockDigital::AskFrame = grClockDigitalAsk::Listed<&TOGrClockDigital::ValidateFrame>();
const FieldAsk DGrClockDigital::AskTextColor =
    grClockDigitalAsk::Row<&TOGrClockDigital::IsTextColorSupported, &TOGrClockDigital::ValidateTextColor>();
const FieldAsk DGrClockDigital::AskBgColor =
    grClockDigitalAsk::Row<&TOGrClockDigital::IsBgColorSupported, &TOGrClockDigital::ValidateBgColor>();
// This row names a support check but no validation, unlike the colours, which name both.
const FieldAsk DGrClockDigital::AskAMPM = grClockDigitalAsk::Row<&TOGrClockDigital::IsAMPMSupported>();

// ----- the digital clock: the display length follows every change

void DGrClockDigital::CopyFrom(const DBase* source)
{
    if (!source || source == this)
        return;
    DGrDynText::CopyFrom(source);
    CopyFieldsWith(this, source, &DGrClockDigital::EnumFields);
    // The length is not in the field list, so it needs its own copy, taken only when the source is
    // also a digital clock.
    if (auto* s = dynamic_cast<const DGrClockDigital*>(source))
        m_length = s->m_length;
    ComputeSize();
}

int DGrClockDigital::IsEqual(const DBase* other)
{
    int result = DGrDynText::IsEqual(other);
    // Once the base fields differ, the own fields are compared only if differences are being
    // reported and the types match. The comparison stands left of && so that it still runs when
    // result is 0; the answer stays 0 either way.
    if (result || (IsVerifyDiffReportOn() && IsSameType(other)))
        result = CompareFieldsWith(this, other, &DGrClockDigital::EnumFields) && result;
    return ReportVerifyFailure(result);
}

int DGrClockDigital::WriteFields(TextArchive& ar)
{
    return DGrDynText::WriteFields(ar) && WriteFieldsWith(ar, this, &DGrClockDigital::EnumFields);
}

int DGrClockDigital::ReadField(TextArchive& ar)
{
    // Own fields are tried first, then the base's; 0 means that neither level took the field.
    if (!ReadFieldWith(ar, this, &DGrClockDigital::EnumFields) && !DGrDynText::ReadField(ar))
        return 0;
    // Runs after each field read, so the length is right whatever order the fields arrive in.
    UpdateSize();
    return 1;
}

void DGrClockDigital::Serialize(CArchive& ar)
{
    // Base fields come before own fields for both storing and loading; changing the order would
    // misread existing archives.
    DGrDynText::Serialize(ar);
    SerializeFieldsWith(ar, this, &DGrClockDigital::EnumFields);
    if (ar.IsLoading())
        UpdateSize();
}

DGrClockDigital::DGrClockDigital() { ApplyDefaults(); }

DGrClockDigital::DGrClockDigital(int x, int y) : DGrDynText(x, y) { ApplyDefaults(); }

void DGrClockDigital::ApplyDefaults()
{
    ByEncoder<&GetCurrentClockDigitalEncoder, &TOGrClockDigital::InitDefaults>(this);
    // Must follow InitDefaults, which may change the parts shown.
    UpdateSize();
}

void DGrClockDigital::UpdateSize()
{
    // The arguments run weekday, date, time, whereas the field list has time before date.
    m_length = ClockTextLength(m_Weekday.GetValue(), m_Date.GetValue(), m_Time.GetValue());
}

int DGrClockDigital::EditProperties(int page)
{
    // When the sheet returns 0, the length is left as it was.
    if (!EditInSheet("DiaGrClockDigital", page))
        return 0;
    UpdateSize();
    return 1;
}

DEFINE_ENCODED_KIND_CHECKS(DGrClockDigital, DGrObject, GetCurrentClockDigitalEncoder)

int DGrClockDigital::Verify(void*)
{
    return LogCheckResult(CheckedByEncoder<&GetCurrentClockDigitalEncoder, &TOGrClockDigital::Validate>(this)) ? 1 : 0;
}

int DGrClockDigital::GetCharCount() const
{
    // The count comes from the encoder, not directly from m_length; the 1 passed along equals the
    // base class's count.
    return AnsweredByEncoder<&GetCurrentClockDigitalEncoder, &TOGrClockDigital::GetTextCells>(1, this);
}

void DGrClockDigital::Draw() { ByEncoder<&GetCurrentClockDigitalEncoder, &TOGrClockDigital::Draw>(this); }

int DGrClockDigital::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact()) {
        // The compact row's last column is filled only for a maneuverable clock and is empty
        // otherwise.
        const CString man = m_Man.GetValue() ? LoadResString(IDS_MAN) : CString();
        return PrintRow(formatter, IDS_DIGITAL_CLOCK, "", "", man);
    }
    return PrintHeading(formatter, IDS_DIGITAL_CLOCK) &&
                   PrintYesNoLineById(formatter, IDS_DCLOCK_DAY_OF_WEEK, m_Weekday.GetValue()) &&
                   PrintYesNoLineById(formatter, IDS_DCLOCK_DATE, m_Date.GetValue()) &&
                   PrintYesNoLineById(formatter, IDS_DCLOCK_TIME, m_Time.GetValue()) &&
                   PrintYesNoLineById(formatter, IDS_DCLOCK_AMPM_CLOCK, m_AMPM.GetValue()) &&
                   PrintYesNoLineById(formatter, IDS_DCLOCK_MANEUVERABLE, m_Man.GetValue()) &&
                   PrintFrameField(formatter, IDS_DCLOCK_FRAME, m_Frame) &&
                   formatter->PrintFieldById(IDS_DCLOCK_FONT_SIZE, m_Font.GetCurrentSizeText()) &&
                   formatter->PrintDataFieldById(IDS_DCLOCK_SECURITY_LEVEL, &m_SecurityLevel)
               ? 1
               : 0;
}
