#include "screenobjects/DGrAnaMeters.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrAnaSMeter.h"
#include "encoders/TOGrAnaVU.h"
#include "platform/base/Archive.h"
#include "platform/base/ResourceStrings.h"
#include "project/DFunc.h"
#include "strings/instruments.h"

IMPLEMENT_SERIAL(DGrAnaSMeter, DGrDynFontFreeSize, 0)
IMPLEMENT_SERIAL(DGrAnaVU, DGrDynFontFreeSize, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrAnaSMeter, DGrDynFontFreeSize)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrAnaVU, DGrDynFontFreeSize)
REGISTER_OBJECT_FACTORY(DGrAnaSMeter, kKindGrAnaSMeter);
REGISTER_OBJECT_FACTORY(DGrAnaVU, kKindGrAnaVU);

namespace {

EnumEntry g_anaMetersIndicator[] = {
    {DGrAnaSMeter::Needle, "Needle", 21321},
    {DGrAnaSMeter::Bar, "Bar", 21322},
    {DGrAnaSMeter::Both, "Both", 21323},
};

// A check's answer as the validity of a value: 0 and 1001 pass; without
// an encoder nothing does.
template <class Check>
int meterChecked(Check check)
{
    TOGrAnaSMeter* e = GetCurrentAnaSMeterEncoder();
    return e ? SetErrorCode(check(e)) : 0;
}

int meterApplies(const DDataField* field)
{
    TOGrAnaSMeter* e = GetCurrentAnaSMeterEncoder();
    return e && e->IsFieldApplicable(field) ? 1 : 0;
}

// Whether the model's speedometer has a field it asks about by name.
int meterHas(int (TOGrAnaSMeter::*query)(const DDataField*), const DDataField* field)
{
    TOGrAnaSMeter* e = GetCurrentAnaSMeterEncoder();
    return e && (e->*query)(field) ? 1 : 0;
}

template <class Check>
int vuChecked(Check check)
{
    TOGrAnaVU* e = GetCurrentAnaVUEncoder();
    return e ? SetErrorCode(check(e)) : 0;
}

int vuApplies(const DDataField* field)
{
    TOGrAnaVU* e = GetCurrentAnaVUEncoder();
    return e && e->IsFieldApplicable(field) ? 1 : 0;
}

int vuHas(int (TOGrAnaVU::*query)(const DDataField*), const DDataField* field)
{
    TOGrAnaVU* e = GetCurrentAnaVUEncoder();
    return e && (e->*query)(field) ? 1 : 0;
}

// The settings text of the list form: "min - max scaling".
CString rangeText(const DDouble& min, const DDouble& max, const DDouble& offset, const DDouble& gain)
{
    return min.GetText() + " - " + max.GetText() + " " +
           DBlockObject::FormatOffsetGain(offset.GetValue(), gain.GetValue());
}

} // namespace

// ----- speedometer fields

int DGrAnaSMeter::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrAnaSMeter*>(object);
    // The list ends after ShowBar while the band is off, so the bar colours
    // are then neither written nor read, archived or compared.
    if (o->m_ShowBar.GetValue())
        return PickField(ref, index,
                         {&o->m_IO, &o->m_MinValue, &o->m_MaxValue, &o->m_ScaleDiv, &o->m_ScaleTic, &o->m_Angle,
                          &o->m_Offset, &o->m_Gain, &o->m_Frame, &o->m_BgColor, &o->m_ScaleColor, &o->m_NeedleColor,
                          &o->m_BarValue1, &o->m_BarValue2, &o->m_Indicator, &o->m_ShowBar, &o->m_BarColor1,
                          &o->m_BarColor2, &o->m_BarColor3});
    return PickField(ref, index,
                     {&o->m_IO, &o->m_MinValue, &o->m_MaxValue, &o->m_ScaleDiv, &o->m_ScaleTic, &o->m_Angle,
                      &o->m_Offset, &o->m_Gain, &o->m_Frame, &o->m_BgColor, &o->m_ScaleColor, &o->m_NeedleColor,
                      &o->m_BarValue1, &o->m_BarValue2, &o->m_Indicator, &o->m_ShowBar});
}

int DGrAnaSMeter::IOField::IsSupportedByTerminal() const { return meterApplies(this); }

int DGrAnaSMeter::IOField::IsValidAddressText(const DIOValue& candidate) const
{
    return meterChecked([&](TOGrAnaSMeter* e) { return e->CheckIO(candidate); });
}

int DGrAnaSMeter::MinValueField::IsSupportedByTerminal() const { return meterApplies(this); }

int DGrAnaSMeter::MinValueField::IsInRange(double value) const
{
    return meterChecked([&](TOGrAnaSMeter* e) { return e->CheckMinValue(DFMinValue(value)); });
}

int DGrAnaSMeter::MaxValueField::IsSupportedByTerminal() const { return meterApplies(this); }

int DGrAnaSMeter::MaxValueField::IsInRange(double value) const
{
    return meterChecked([&](TOGrAnaSMeter* e) { return e->CheckMaxValue(DFMaxValue(value)); });
}

int DGrAnaSMeter::ScaleDivField::IsSupportedByTerminal() const { return meterApplies(this); }

int DGrAnaSMeter::ScaleDivField::IsInRange(double) const
{
    return meterChecked([](TOGrAnaSMeter* e) { return e->DefaultFalseQuery(nullptr); });
}

int DGrAnaSMeter::ScaleTicField::IsSupportedByTerminal() const { return meterApplies(this); }

int DGrAnaSMeter::ScaleTicField::IsInRange(double) const
{
    return meterChecked([](TOGrAnaSMeter* e) { return e->DefaultFalseQuery(nullptr); });
}

int DGrAnaSMeter::AngleField::IsSupportedByTerminal() const { return meterApplies(this); }

int DGrAnaSMeter::AngleField::IsInRange(int value) const
{
    return meterChecked([&](TOGrAnaSMeter* e) { return e->CheckAngle(value); });
}

int DGrAnaSMeter::OffsetField::IsSupportedByTerminal() const { return meterApplies(this); }

int DGrAnaSMeter::OffsetField::IsInRange(double value) const
{
    return meterChecked([&](TOGrAnaSMeter* e) { return e->CheckOffset(DFOffset(value)); });
}

int DGrAnaSMeter::GainField::IsSupportedByTerminal() const { return meterApplies(this); }

int DGrAnaSMeter::GainField::IsInRange(double value) const
{
    return meterChecked([&](TOGrAnaSMeter* e) { return e->CheckGain(DFGain(value)); });
}

int DGrAnaSMeter::FrameField::IsSupportedByTerminal() const { return meterApplies(this); }

int DGrAnaSMeter::FrameField::IsAllowed(int value) const
{
    const DFFrame candidate(value);
    return meterChecked([&](TOGrAnaSMeter* e) { return e->CheckFrame(candidate); });
}

int DGrAnaSMeter::BgColorField::IsSupportedByTerminal() const
{
    return meterHas(&TOGrAnaSMeter::IsBgColorSupported, this);
}

int DGrAnaSMeter::BgColorField::IsInRange(int value) const
{
    return meterChecked([&](TOGrAnaSMeter* e) { return e->CheckBgColor(DFBgColor(value)); });
}

int DGrAnaSMeter::ScaleColorField::IsSupportedByTerminal() const
{
    return meterHas(&TOGrAnaSMeter::IsScaleColorSupported, this);
}

int DGrAnaSMeter::ScaleColorField::IsInRange(int value) const
{
    return meterChecked([&](TOGrAnaSMeter* e) { return e->CheckScaleColor(DFScaleColor(value)); });
}

int DGrAnaSMeter::NeedleColorField::IsSupportedByTerminal() const
{
    return meterHas(&TOGrAnaSMeter::IsNeedleColorSupported, this);
}

int DGrAnaSMeter::NeedleColorField::IsInRange(int value) const
{
    return meterChecked([&](TOGrAnaSMeter* e) { return e->CheckNeedleColor(DFNeedleColor(value)); });
}

int DGrAnaSMeter::BarValue1Field::IsSupportedByTerminal() const
{
    return meterHas(&TOGrAnaSMeter::IsBarValue1Supported, this);
}

int DGrAnaSMeter::BarValue1Field::IsInRange(double value) const
{
    BarValue1Field candidate;
    candidate.SetValue(value);
    return meterChecked([&](TOGrAnaSMeter* e) { return e->CheckBarValue1(candidate); });
}

int DGrAnaSMeter::BarValue2Field::IsSupportedByTerminal() const
{
    return meterHas(&TOGrAnaSMeter::IsBarValue2Supported, this);
}

int DGrAnaSMeter::BarValue2Field::IsInRange(double value) const
{
    BarValue2Field candidate;
    candidate.SetValue(value);
    return meterChecked([&](TOGrAnaSMeter* e) { return e->CheckBarValue2(candidate); });
}

const EnumArray& DGrAnaSMeter::IndicatorField::GetEnumArray() const
{
    static const EnumArray a(g_anaMetersIndicator, int(std::size(g_anaMetersIndicator)));
    return PrepareEnumArray(a);
}

int DGrAnaSMeter::IndicatorField::IsSupportedByTerminal() const
{
    return meterHas(&TOGrAnaSMeter::IsIndicatorSupported, this);
}

int DGrAnaSMeter::IndicatorField::IsAllowed(int value) const
{
    IndicatorField candidate;
    candidate.m_value = value;
    return meterChecked([&](TOGrAnaSMeter* e) { return e->CheckIndicator(candidate); });
}

int DGrAnaSMeter::ShowBarField::IsSupportedByTerminal() const
{
    return meterHas(&TOGrAnaSMeter::IsShowBarSupported, this);
}

template <>
const char* DGrAnaSMeter::BarColorField<1>::GetKeyword() const
{
    return "BarColor1";
}
template <>
const char* DGrAnaSMeter::BarColorField<2>::GetKeyword() const
{
    return "BarColor2";
}
template <>
const char* DGrAnaSMeter::BarColorField<3>::GetKeyword() const
{
    return "BarColor3";
}

template <int N>
int DGrAnaSMeter::BarColorField<N>::IsSupportedByTerminal() const
{
    constexpr auto query = N == 1   ? &TOGrAnaSMeter::IsBarColor1Supported
                           : N == 2 ? &TOGrAnaSMeter::IsBarColor2Supported
                                    : &TOGrAnaSMeter::IsBarColor3Supported;
    return meterHas(query, this);
}

template <int N>
int DGrAnaSMeter::BarColorField<N>::IsInRange(int value) const
{
    return meterChecked([&](TOGrAnaSMeter* e) {
        const DFColor color(value);
        return N == 1 ? e->CheckBarColor1(color) : N == 2 ? e->CheckBarColor2(color) : e->CheckBarColor3(color);
    });
}

template struct DGrAnaSMeter::BarColorField<1>;
template struct DGrAnaSMeter::BarColorField<2>;
template struct DGrAnaSMeter::BarColorField<3>;

// ----- the speedometer

DGrAnaSMeter::DGrAnaSMeter() { ApplyDefaults(); }

DGrAnaSMeter::DGrAnaSMeter(int x, int y) : DGrDynFontFreeSize(x, y) { ApplyDefaults(); }

void DGrAnaSMeter::ApplyDefaults()
{
    // What a speedometer keeps on a terminal without its encoder.
    m_Indicator.SetValue(Needle);
    m_Frame.SetValue(DFFrame::NoFrame);
    TOGrAnaSMeter* e = GetCurrentAnaSMeterEncoder();
    if (!e)
        return;
    e->SetDefaults(this);
    // The rectangle becomes the box of the dial it holds.
    DRect r, box;
    GetRect(r);
    DPoint centre;
    int radius = 0;
    if (e->ComputeCentre(this, r, centre, radius) && e->LayoutMeter(this, box, centre, radius))
        SetRect(box);
}

int DGrAnaSMeter::IsSupportedByTerminal() const { return GetCurrentAnaSMeterEncoder() ? 1 : 0; }

int DGrAnaSMeter::CanHaveDigitalProperty() const { return TerminalSupportsFunctionKind(137); }
int DGrAnaSMeter::CanHaveAnalogProperty() const { return TerminalSupportsFunctionKind(138); }
int DGrAnaSMeter::CanHaveMoveFunc() const { return TerminalSupportsFunctionKind(141); }

int DGrAnaSMeter::Verify(void*)
{
    int result = 0;
    if (TOGrAnaSMeter* e = GetCurrentAnaSMeterEncoder()) {
        const DDataField* offending = nullptr;
        result = SetErrorCode(e->Verify(this, offending));
    }
    result = LogCheckResult(result);
    return VerifyIOSet(m_IO) && result ? 1 : 0;
}

int DGrAnaSMeter::RemoveUnsupported(int apply)
{
    const int changed = DGrObject::RemoveUnsupported(apply);
    return ResetUnsupportedFields(apply, this, &DGrAnaSMeter::EnumFields) || changed ? 1 : 0;
}

void DGrAnaSMeter::SetRect(const DRect& r)
{
    if (TOGrAnaSMeter* e = GetCurrentAnaSMeterEncoder())
        e->FitRect(this, r);
    else
        DGrObject::SetRect(r);
}

void DGrAnaSMeter::Draw()
{
    if (TOGrAnaSMeter* e = GetCurrentAnaSMeterEncoder())
        e->Draw(this);
}

int DGrAnaSMeter::GetBgColor(DFColor& out) const
{
    out.SetValue(m_BgColor.GetValue());
    return 1;
}

int DGrAnaSMeter::GetFgColor(DFColor& out) const
{
    out.SetValue(m_ScaleColor.GetValue());
    return 1;
}

int DGrAnaSMeter::SetBgColor(const DFColor& color)
{
    m_BgColor.SetValue(color.GetValue());
    return 1;
}

int DGrAnaSMeter::SetFgColor(const DFColor& color)
{
    m_ScaleColor.SetValue(color.GetValue());
    return 1;
}

int DGrAnaSMeter::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact())
        return PrintRow(formatter, IDS_SPEEDOMETER, m_IO.FormatWithController(0),
                        rangeText(m_MinValue, m_MaxValue, m_Offset, m_Gain), "");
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
    return PickField(ref, index,
                     {&o->m_IO, &o->m_MinValue, &o->m_MaxValue, &o->m_ScaleDiv, &o->m_ScaleTic, &o->m_ValueForm,
                      &o->m_Offset, &o->m_Gain, &o->m_Frame, &o->m_BgColor, &o->m_ScaleColor, &o->m_NeedleColor,
                      &o->m_Frame});
}

int DGrAnaVU::IOField::IsSupportedByTerminal() const { return vuApplies(this); }

int DGrAnaVU::IOField::IsValidAddressText(const DIOValue& candidate) const
{
    return vuChecked([&](TOGrAnaVU* e) { return e->CheckIO(candidate); });
}

int DGrAnaVU::MinValueField::IsSupportedByTerminal() const { return vuApplies(this); }

int DGrAnaVU::MinValueField::IsInRange(double value) const
{
    return vuChecked([&](TOGrAnaVU* e) { return e->CheckMinValue(DFMinValue(value)); });
}

int DGrAnaVU::MaxValueField::IsSupportedByTerminal() const { return vuApplies(this); }

int DGrAnaVU::MaxValueField::IsInRange(double value) const
{
    return vuChecked([&](TOGrAnaVU* e) { return e->CheckMaxValue(DFMaxValue(value)); });
}

int DGrAnaVU::ScaleDivField::IsSupportedByTerminal() const { return vuApplies(this); }

int DGrAnaVU::ScaleDivField::IsInRange(double) const
{
    return vuChecked([](TOGrAnaVU* e) { return e->DefaultFalseQuery(nullptr); });
}

int DGrAnaVU::ScaleTicField::IsSupportedByTerminal() const { return vuApplies(this); }

int DGrAnaVU::ScaleTicField::IsInRange(double) const
{
    return vuChecked([](TOGrAnaVU* e) { return e->DefaultFalseQuery(nullptr); });
}

int DGrAnaVU::ValueFormField::IsSupportedByTerminal() const { return vuApplies(this); }

int DGrAnaVU::ValueFormField::IsAllowed(int value) const
{
    DFValueForm candidate;
    candidate.SetValue(value);
    return vuChecked([&](TOGrAnaVU* e) { return e->CheckValueForm(candidate); });
}

int DGrAnaVU::OffsetField::IsSupportedByTerminal() const { return vuApplies(this); }

int DGrAnaVU::OffsetField::IsInRange(double value) const
{
    return vuChecked([&](TOGrAnaVU* e) { return e->CheckOffset(DFOffset(value)); });
}

int DGrAnaVU::GainField::IsSupportedByTerminal() const { return vuApplies(this); }

int DGrAnaVU::GainField::IsInRange(double value) const
{
    return vuChecked([&](TOGrAnaVU* e) { return e->CheckGain(DFGain(value)); });
}

int DGrAnaVU::FrameField::IsSupportedByTerminal() const { return vuApplies(this); }

int DGrAnaVU::FrameField::IsAllowed(int value) const
{
    const DFFrame candidate(value);
    return vuChecked([&](TOGrAnaVU* e) { return e->CheckFrame(candidate); });
}

int DGrAnaVU::BgColorField::IsSupportedByTerminal() const { return vuHas(&TOGrAnaVU::IsBgColorApplicable, this); }

int DGrAnaVU::BgColorField::IsInRange(int value) const
{
    return vuChecked([&](TOGrAnaVU* e) { return e->CheckBgColor(DFBgColor(value)); });
}

int DGrAnaVU::ScaleColorField::IsSupportedByTerminal() const { return vuHas(&TOGrAnaVU::IsScaleColorApplicable, this); }

int DGrAnaVU::ScaleColorField::IsInRange(int value) const
{
    return vuChecked([&](TOGrAnaVU* e) { return e->CheckScaleColor(DFScaleColor(value)); });
}

int DGrAnaVU::NeedleColorField::IsSupportedByTerminal() const
{
    return vuHas(&TOGrAnaVU::IsNeedleColorApplicable, this);
}

int DGrAnaVU::NeedleColorField::IsInRange(int value) const
{
    return vuChecked([&](TOGrAnaVU* e) { return e->CheckNeedleColor(DFNeedleColor(value)); });
}

// ----- the VU meter

DGrAnaVU::DGrAnaVU() { ApplyDefaults(); }

DGrAnaVU::DGrAnaVU(int x, int y) : DGrDynFontFreeSize(x, y) { ApplyDefaults(); }

void DGrAnaVU::ApplyDefaults()
{
    // What a VU meter keeps on a terminal without its encoder.
    m_ValueForm.SetValue(0);
    m_Frame.SetValue(DFFrame::NoFrame);
    if (TOGrAnaVU* e = GetCurrentAnaVUEncoder())
        e->SetDefaults(this);
}

int DGrAnaVU::IsSupportedByTerminal() const { return GetCurrentAnaVUEncoder() ? 1 : 0; }

int DGrAnaVU::CanHaveDigitalProperty() const { return TerminalSupportsFunctionKind(137); }
int DGrAnaVU::CanHaveAnalogProperty() const { return TerminalSupportsFunctionKind(138); }
int DGrAnaVU::CanHaveSizeFunc() const { return TerminalSupportsFunctionKind(140); }
int DGrAnaVU::CanHaveMoveFunc() const { return TerminalSupportsFunctionKind(141); }

int DGrAnaVU::Verify(void*)
{
    int result = 0;
    if (TOGrAnaVU* e = GetCurrentAnaVUEncoder()) {
        const DDataField* offending = nullptr;
        result = SetErrorCode(e->Validate(this, offending));
    }
    result = LogCheckResult(result);
    return VerifyIOSet(m_IO) && result ? 1 : 0;
}

int DGrAnaVU::RemoveUnsupported(int apply)
{
    const int changed = DGrObject::RemoveUnsupported(apply);
    return ResetUnsupportedFields(apply, this, &DGrAnaVU::EnumFields) || changed ? 1 : 0;
}

void DGrAnaVU::SetRect(const DRect& r)
{
    if (TOGrAnaVU* e = GetCurrentAnaVUEncoder())
        e->SetRect(this, r);
    else
        DGrObject::SetRect(r);
}

void DGrAnaVU::Draw()
{
    if (TOGrAnaVU* e = GetCurrentAnaVUEncoder())
        e->Draw(this);
}

int DGrAnaVU::GetBgColor(DFColor& out) const
{
    out.SetValue(m_BgColor.GetValue());
    return 1;
}

int DGrAnaVU::GetFgColor(DFColor& out) const
{
    out.SetValue(m_ScaleColor.GetValue());
    return 1;
}

int DGrAnaVU::SetBgColor(const DFColor& color)
{
    m_BgColor.SetValue(color.GetValue());
    return 1;
}

int DGrAnaVU::SetFgColor(const DFColor& color)
{
    m_ScaleColor.SetValue(color.GetValue());
    return 1;
}

int DGrAnaVU::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact())
        return PrintRow(formatter, IDS_VU_METER, m_IO.FormatWithController(0),
                        rangeText(m_MinValue, m_MaxValue, m_Offset, m_Gain), "");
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
