/*
 * Implements the speedometer and the VU meter on top of the current terminal's encoders, which
 * supply defaults, checks, fitting and drawing. The two differ in their field lists: the
 * speedometer's changes length with its own ShowBar value, while the VU meter's is fixed. They
 * also differ in construction, since a new speedometer is laid out at once and its rectangle
 * shrunk or moved to the dial, which needs the encoder's defaults in place first. Both print
 * either one compact row, with a shared range text, or a list of single fields.
 */
#include "screenobjects/DGrAnaMeters.h"

#include "docmodel/ChildSections.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/FieldKeyTable.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrAnaSMeter.h"
#include "encoders/TOGrAnaVU.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/instruments.h"

IMPLEMENT_SERIAL(DGrAnaSMeter, DGrDynFontFreeSize, 0)
IMPLEMENT_SERIAL(DGrAnaVU, DGrDynFontFreeSize, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrAnaSMeter, DGrDynFontFreeSize)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrAnaVU, DGrDynFontFreeSize)
REGISTER_OBJECT_FACTORY(DGrAnaSMeter, kKindGrAnaSMeter);
REGISTER_OBJECT_FACTORY(DGrAnaVU, kKindGrAnaVU);

namespace {

// The settings text of the list form: "min - max scaling".
CString rangeText(const DDouble& min, const DDouble& max, const DDouble& offset, const DDouble& gain)
{
    // The space before the scaling is added even when FormatOffsetGain returns an empty text, so
    // the result can end in a space.
    return min.GetText() + " - " + max.GetText() + " " +
           DBlockObject::FormatOffsetGain(offset.GetValue(), gain.GetValue());
}

using grAnaSMeterAsk = EncoderAsks<&GetCurrentAnaSMeterEncoder>;

using grAnaVUAsk = EncoderAsks<&GetCurrentAnaVUEncoder>;

} // namespace

// Values start at 0 here, unlike the bar graph's indicator choices, so a zero value means Needle.
EnumEntry DGrAnaSMeter::kIndicatorChoices[3] = {
    {DGrAnaSMeter::Needle, "Needle", 21321},
    {DGrAnaSMeter::Bar, "Bar", 21322},
    {DGrAnaSMeter::Both, "Both", 21323},
};

// ----- speedometer fields

int DGrAnaSMeter::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // The list is chosen anew on each call from the object's present ShowBar. ShowBar therefore
    // has to stand before the colours: a read that walks the list sets it as the sixteenth entry,
    // and only then do entries seventeen to nineteen appear. ListingEveryField gives all nineteen
    // whatever the object holds.
    auto* o = static_cast<DGrAnaSMeter*>(object);
    // The list ends after ShowBar while the band is off, so the bar colours
    // are then neither written nor read, archived or compared.
    if (o->m_ShowBar.GetValue() || ListingEveryField())
        return GrowingListField(
            ref, PickField(ref, index,
                           {&o->m_IO, &o->m_MinValue, &o->m_MaxValue, &o->m_ScaleDiv, &o->m_ScaleTic, &o->m_Angle,
                            &o->m_Offset, &o->m_Gain, &o->m_Frame, &o->m_BgColor, &o->m_ScaleColor, &o->m_NeedleColor,
                            &o->m_BarValue1, &o->m_BarValue2, &o->m_Indicator, &o->m_ShowBar, &o->m_BarColor1,
                            &o->m_BarColor2, &o->m_BarColor3}));
    // These sixteen entries must match the start of the longer list in content and order.
    // Otherwise switching ShowBar would change which field an index stands for.
    return GrowingListField(
        ref, PickField(ref, index,
                       {&o->m_IO, &o->m_MinValue, &o->m_MaxValue, &o->m_ScaleDiv, &o->m_ScaleTic, &o->m_Angle,
                        &o->m_Offset, &o->m_Gain, &o->m_Frame, &o->m_BgColor, &o->m_ScaleColor, &o->m_NeedleColor,
                        &o->m_BarValue1, &o->m_BarValue2, &o->m_Indicator, &o->m_ShowBar}));
}

// The signal, the range, the scale steps, the angle, the scaling and the frame have no support
// test of their own. From the background colour on, each row also asks the encoder whether the
// model has the field.
const FieldAsk DGrAnaSMeter::AskIO = grAnaSMeterAsk::Listed<&TOGrAnaSMeter::CheckIO>();
const FieldAsk DGrAnaSMeter::AskMinValue = grAnaSMeterAsk::Listed<&TOGrAnaSMeter::CheckMinValue>();
const FieldAsk DGrAnaSMeter::AskMaxValue = grAnaSMeterAsk::Listed<&TOGrAnaSMeter::CheckMaxValue>();
const FieldAsk DGrAnaSMeter::AskScaleDiv = grAnaSMeterAsk::Listed<grAnaSMeterAsk::Unchecked>();
const FieldAsk DGrAnaSMeter::AskScaleTic = grAnaSMeterAsk::Listed<grAnaSMeterAsk::Unchecked>();
const FieldAsk DGrAnaSMeter::AskAngle = grAnaSMeterAsk::Listed<&TOGrAnaSMeter::CheckAngle>();
const FieldAsk DGrAnaSMeter::AskOffset = grAnaSMeterAsk::Listed<&TOGrAnaSMeter::CheckOffset>();
const FieldAsk DGrAnaSMeter::AskGain = grAnaSMeterAsk::Listed<&TOGrAnaSMeter::CheckGain>();
const FieldAsk DGrAnaSMeter::AskFrame = grAnaSMeterAsk::Listed<&TOGrAnaSMeter::CheckFrame>();
const FieldAsk DGrAnaSMeter::AskBgColor =
    grAnaSMeterAsk::Row<&TOGrAnaSMeter::IsBgColorSupported, &TOGrAnaSMeter::CheckBgColor>();
const FieldAsk DGrAnaSMeter::AskScaleColor =
    grAnaSMeterAsk::Row<&TOGrAnaSMeter::IsScaleColorSupported, &TOGrAnaSMeter::CheckScaleColor>();
const FieldAsk DGrAnaSMeter::AskNeedleColor =
    grAnaSMeterAsk::Row<&TOGrAnaSMeter::IsNeedleColorSupported, &TOGrAnaSMeter::CheckNeedleColor>();
// The zone limits depend on the encoder's answer alone. They stay in the field list while the band
// is off, so their values are kept with the object.
const FieldAsk DGrAnaSMeter::AskBarValue1 =
    grAnaSMeterAsk::Row<&TOGrAnaSMeter::IsBarValue1Supported, &TOGrAnaSMeter::CheckBarValue1>();
const FieldAsk DGrAnaSMeter::AskBarValue2 =
    grAnaSMeterAsk::Row<&TOGrAnaSMeter::IsBarValue2Supported, &TOGrAnaSMeter::CheckBarValue2>();
const FieldAsk DGrAnaSMeter::AskIndicator =
    grAnaSMeterAsk::Row<&TOGrAnaSMeter::IsIndicatorSupported, &TOGrAnaSMeter::CheckIndicator>();
// Only support is asked; no value check is named for the flag.
const FieldAsk DGrAnaSMeter::AskShowBar = grAnaSMeterAsk::Row<&TOGrAnaSMeter::IsShowBarSupported>();
// Two conditions govern the band colours: the encoder's support, asked here, and ShowBar, which
// decides in EnumFields whether they are listed at all.
const FieldAsk DGrAnaSMeter::AskBarColor1 =
    grAnaSMeterAsk::Row<&TOGrAnaSMeter::IsBarColor1Supported, &TOGrAnaSMeter::CheckBarColor1>();
const FieldAsk DGrAnaSMeter::AskBarColor2 =
    grAnaSMeterAsk::Row<&TOGrAnaSMeter::IsBarColor2Supported, &TOGrAnaSMeter::CheckBarColor2>();
const FieldAsk DGrAnaSMeter::AskBarColor3 =
    grAnaSMeterAsk::Row<&TOGrAnaSMeter::IsBarColor3Supported, &TOGrAnaSMeter::CheckBarColor3>();

// ----- the speedometer

DGrAnaSMeter::DGrAnaSMeter() { ApplyDefaults(); }

// The position must reach the base first, because ApplyDefaults reads the rectangle back to lay
// out the dial.
DGrAnaSMeter::DGrAnaSMeter(int x, int y) : DGrDynFontFreeSize(x, y) { ApplyDefaults(); }

void DGrAnaSMeter::ApplyDefaults()
{
    // What a speedometer keeps on a terminal without its encoder.
    m_Indicator.SetValue(Needle);
    // Set before the encoder is asked, so these values remain when there is none and the encoder
    // can still replace them when there is.
    m_Frame.SetValue(DFFrame::NoFrame);
    // The pointer is fetched once because three calls below use it. Without an encoder the
    // rectangle stays as the base constructor set it.
    TOGrAnaSMeter* e = GetCurrentAnaSMeterEncoder();
    if (!e)
        return;
    // Has to precede the layout: ComputeCentre and LayoutMeter are handed this object and should
    // find its defaults already set.
    e->SetDefaults(this);
    // The rectangle becomes the box of the dial it holds. A speedometer
    // made for a read takes its rectangle from its section's lines, and the
    // load's adaptation lays its dial out in that rectangle.
    if (IsMadeForRead())
        return;
    // r is the rectangle the object has now; box receives the one that fits the dial.
    DRect r, box;
    GetRect(r);
    DPoint centre;
    int radius = 0;
    // ComputeCentre turns r into a centre and a radius, and LayoutMeter turns those into box. If
    // either fails, box is not used and the rectangle stays unchanged. SetRect runs during
    // construction, so this class's own version is called, and it passes box through the encoder's
    // FitRect once more.
    if (e->ComputeCentre(this, r, centre, radius) && e->LayoutMeter(this, box, centre, radius))
        SetRect(box);
}

DEFINE_ADDRESSED_KIND_CHECKS(DGrAnaSMeter, DGrObject, GetCurrentAnaSMeterEncoder, TOGrAnaSMeter::Verify)

void DGrAnaSMeter::SetRect(const DRect& r)
{
    // The stored rectangle can differ from r, since the encoder fits it to the dial. A caller that
    // needs the final size has to read it back. Only the fallback hands r on unchanged.
    if (!ByEncoder<&GetCurrentAnaSMeterEncoder, &TOGrAnaSMeter::FitRect>(this, r))
        DGrObject::SetRect(r);
}

// The result of ByEncoder is dropped, so without an encoder nothing is drawn and no error is
// raised.
void DGrAnaSMeter::Draw() { ByEncoder<&GetCurrentAnaSMeterEncoder, &TOGrAnaSMeter::Draw>(this); }

int DGrAnaSMeter::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // A missing formatter counts as a failed print.
    if (!formatter)
        return 0;
    if (formatter->IsCompact())
        return PrintRow(formatter, IDS_SPEEDOMETER, m_IO.FormatWithController(0),
                        rangeText(m_MinValue, m_MaxValue, m_Offset, m_Gain), "");
    // A failing line ends the chain with 0, and the lines after it are not tried. The indicator is
    // printed by its text, the other settings through their field objects. The band's flag, limits
    // and colours have no line.
    return PrintHeading(formatter, IDS_SPEEDOMETER) &&
                   PrintIOFieldById(formatter, IDS_SMETER_ANALOG_SIGNAL, m_IO, "") &&
                   formatter->PrintDataFieldById(IDS_SMETER_SCALE_DIVISION, &m_ScaleDiv) &&
                   formatter->PrintDataFieldById(IDS_SMETER_SCALE_TICKS, &m_ScaleTic) &&
                   formatter->PrintDataFieldById(IDS_SMETER_MINIMUM_VALUE, &m_MinValue) &&
                   formatter->PrintDataFieldById(IDS_SMETER_MAXIMUM_VALUE, &m_MaxValue) &&
                   formatter->PrintDataFieldById(IDS_SMETER_ANGLE, &m_Angle) &&
                   formatter->PrintDataFieldById(IDS_SMETER_OFFSET, &m_Offset) &&
                   formatter->PrintDataFieldById(IDS_SMETER_GAIN, &m_Gain) &&
                   formatter->PrintFieldById(IDS_INDICATOR, m_Indicator.GetText()) &&
                   PrintFrameField(formatter, IDS_SMETER_FRAME, m_Frame)
               ? 1
               : 0;
}

// ----- VU meter fields

int DGrAnaVU::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrAnaVU*>(object);
    // m_Frame is both the ninth and the thirteenth entry. Removing either would shorten the list,
    // and removing the earlier one would also shift the colours. When a read fills both entries,
    // the later one decides the frame.
    return PickField(ref, index,
                     {&o->m_IO, &o->m_MinValue, &o->m_MaxValue, &o->m_ScaleDiv, &o->m_ScaleTic, &o->m_ValueForm,
                      &o->m_Offset, &o->m_Gain, &o->m_Frame, &o->m_BgColor, &o->m_ScaleColor, &o->m_NeedleColor,
                      &o->m_Frame});
}

// As with the speedometer, only the colour rows ask whether the model has the field; the others
// name just a check, or none for the scale steps.
const FieldAsk DGrAnaVU::AskIO = grAnaVUAsk::Listed<&TOGrAnaVU::CheckIO>();
const FieldAsk DGrAnaVU::AskMinValue = grAnaVUAsk::Listed<&TOGrAnaVU::CheckMinValue>();
const FieldAsk DGrAnaVU::AskMaxValue = grAnaVUAsk::Listed<&TOGrAnaVU::CheckMaxValue>();
const FieldAsk DGrAnaVU::AskScaleDiv = grAnaVUAsk::Listed<grAnaVUAsk::Unchecked>();
const FieldAsk DGrAnaVU::AskScaleTic = grAnaVUAsk::Listed<grAnaVUAsk::Unchecked>();
const FieldAsk DGrAnaVU::AskValueForm = grAnaVUAsk::Listed<&TOGrAnaVU::CheckValueForm>();
const FieldAsk DGrAnaVU::AskOffset = grAnaVUAsk::Listed<&TOGrAnaVU::CheckOffset>();
const FieldAsk DGrAnaVU::AskGain = grAnaVUAsk::Listed<&TOGrAnaVU::CheckGain>();
const FieldAsk DGrAnaVU::AskFrame = grAnaVUAsk::Listed<&TOGrAnaVU::CheckFrame>();
const FieldAsk DGrAnaVU::AskBgColor = grAnaVUAsk::Row<&TOGrAnaVU::IsBgColorApplicable, &TOGrAnaVU::CheckBgColor>();
const FieldAsk DGrAnaVU::AskScaleColor =
    grAnaVUAsk::Row<&TOGrAnaVU::IsScaleColorApplicable, &TOGrAnaVU::CheckScaleColor>();
const FieldAsk DGrAnaVU::AskNeedleColor =
    grAnaVUAsk::Row<&TOGrAnaVU::IsNeedleColorApplicable, &TOGrAnaVU::CheckNeedleColor>();

// ----- the VU meter

DGrAnaVU::DGrAnaVU() { ApplyDefaults(); }

DGrAnaVU::DGrAnaVU(int x, int y) : DGrDynFontFreeSize(x, y) { ApplyDefaults(); }

// Needs no layout step after the encoder's defaults, so the rectangle is left alone here unless
// SetDefaults changes it, and a meter made for a read takes the same path.
void DGrAnaVU::ApplyDefaults()
{
    // What a VU meter keeps on a terminal without its encoder.
    m_ValueForm.SetValue(0);
    m_Frame.SetValue(DFFrame::NoFrame);
    ByEncoder<&GetCurrentAnaVUEncoder, &TOGrAnaVU::SetDefaults>(this);
}

DEFINE_ADDRESSED_KIND_CHECKS(DGrAnaVU, DGrObject, GetCurrentAnaVUEncoder, TOGrAnaVU::Validate)

void DGrAnaVU::SetRect(const DRect& r)
{
    // The encoder may adapt the rectangle; the fallback stores it through DGrObject directly.
    if (!ByEncoder<&GetCurrentAnaVUEncoder, &TOGrAnaVU::SetRect>(this, r))
        DGrObject::SetRect(r);
}

void DGrAnaVU::Draw() { ByEncoder<&GetCurrentAnaVUEncoder, &TOGrAnaVU::Draw>(this); }

int DGrAnaVU::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    // Uses the same range text as the speedometer, so both kinds line up in the compact list.
    if (formatter->IsCompact())
        return PrintRow(formatter, IDS_VU_METER, m_IO.FormatWithController(0),
                        rangeText(m_MinValue, m_MaxValue, m_Offset, m_Gain), "");
    // Stops at the first failing line, like the speedometer's list. The value form, the frame and
    // the colours are not among the lines.
    return PrintHeading(formatter, IDS_VU_METER) && PrintIOFieldById(formatter, IDS_VU_ANALOG_SIGNAL, m_IO, "") &&
                   formatter->PrintDataFieldById(IDS_VU_SCALE_DIVISION, &m_ScaleDiv) &&
                   formatter->PrintDataFieldById(IDS_VU_SCALE_TICKS, &m_ScaleTic) &&
                   formatter->PrintDataFieldById(IDS_VU_MINIMUM_VALUE, &m_MinValue) &&
                   formatter->PrintDataFieldById(IDS_VU_MAXIMUM_VALUE, &m_MaxValue) &&
                   formatter->PrintDataFieldById(IDS_VU_OFFSET, &m_Offset) &&
                   formatter->PrintDataFieldById(IDS_VU_GAIN, &m_Gain)
               ? 1
               : 0;
}
