#include "encoders/TOGrAnaVU.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "screenobjects/DGrAnaMeters.h"
#include "terminals/Terminal.h"

TOGrAnaVU* GetCurrentAnaVUEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrAnaVU*>(t->GetGrAnaVUEncoder()) : nullptr;
}

void TOGrAnaVU::SetDefaultSize(DBase* object)
{
    if (auto* o = dynamic_cast<DGrAnaVU*>(object)) {
        o->SetWidth(93);
        o->SetHeight(49);
    }
}

int TOGrAnaVU::Validate(DGrAnaVU* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_ValueForm, IsFieldApplicable(&o->m_ValueForm), [&] { return CheckValueForm(o->m_ValueForm); })
        .Step(o->m_Offset, IsFieldApplicable(&o->m_Offset), [&] { return CheckOffset(o->m_Offset); })
        .Step(o->m_Gain, IsFieldApplicable(&o->m_Gain), [&] { return CheckGain(o->m_Gain); })
        .Step(o->m_MinValue, IsFieldApplicable(&o->m_MinValue), [&] { return CheckMinValue(o->m_MinValue); })
        .Step(o->m_MaxValue, IsFieldApplicable(&o->m_MaxValue), [&] { return CheckMaxValue(o->m_MaxValue); })
        .Step(o->m_Frame, IsFieldApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_BgColor, IsBgColorApplicable(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_ScaleColor, IsScaleColorApplicable(&o->m_ScaleColor),
              [&] { return CheckScaleColor(o->m_ScaleColor); })
        .Step(o->m_NeedleColor, IsNeedleColorApplicable(&o->m_NeedleColor),
              [&] { return CheckNeedleColor(o->m_NeedleColor); })
        .Range(o->m_MinValue, o->m_MaxValue, true)
        .Scale(o->m_ScaleDiv, o->m_ScaleTic, o->m_MinValue, o->m_MaxValue);
    return check.Code();
}

int TOGrAnaVU::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }
int TOGrAnaVU::CheckMaxValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrAnaVU::CheckMinValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrAnaVU::CheckOffset(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }

int TOGrAnaVU::CheckGain(const DDouble& value)
{
    return value.GetValue() == 0.0 ? 1003 : CheckDoubleRange(value.GetValue());
}

int TOGrAnaVU::CheckValueForm(const DEnumerated& form)
{
    switch (form.GetValue()) {
    case DFValueForm::Linear:
        return 0;
    case DFValueForm::Logarithmic:
        return 1001;
    default:
        return 1005;
    }
}

int TOGrAnaVU::CheckIO(const DIOValue& io) { return ValidateWordIO(io); }

void TOGrAnaVU::SetDefaults(DGrAnaVU* o)
{
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_MinValue.SetValue(0);
    o->m_MaxValue.SetValue(100);
    o->m_Offset.SetValue(0);
    o->m_Gain.SetValue(1);
    o->m_ScaleDiv.SetValue(20);
    o->m_ScaleTic.SetValue(10);
    o->m_ValueForm.SetValue(DFValueForm::Linear);
    o->m_Frame.SetValue(DFFrame::Raised);
}

void TOGrAnaVU::SetRect(DGrAnaVU* o, const DRect& r)
{
    const int minWidth =
        6 * GeneralNumberLength(o->m_MaxValue.GetValue()) + 12 + (o->m_Frame.GetValue() != DFFrame::NoFrame ? 4 : 0);
    DRect fitted = r;
    if (fitted.Width() < minWidth)
        fitted.SetWidth(minWidth);
    o->DGrObject::SetRect(fitted);
}
