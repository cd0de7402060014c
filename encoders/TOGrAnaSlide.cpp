#include "encoders/TOGrAnaSlide.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "screenobjects/DGrAnaSlide.h"
#include "terminals/Terminal.h"

#include <algorithm>

TOGrAnaSlide* GetCurrentAnaSlideEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrAnaSlide*>(t->GetGrAnaSlideEncoder()) : nullptr;
}

void TOGrAnaSlide::SetDefaultSize(DBase* object)
{
    auto* o = dynamic_cast<DGrAnaSlide*>(object);
    if (!o)
        return;
    const bool right = o->m_Direction.GetValue() == DGrAnaSlide::Right;
    o->SetWidth(right ? 120 : 40);
    o->SetHeight(right ? 35 : 100);
}

int TOGrAnaSlide::Validate(DGrAnaSlide* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_Direction, IsFieldApplicable(&o->m_Direction), [&] { return CheckDirection(o->m_Direction); })
        .Step(o->m_Offset, IsFieldApplicable(&o->m_Offset), [&] { return CheckOffset(o->m_Offset); })
        .Step(o->m_Gain, IsFieldApplicable(&o->m_Gain), [&] { return CheckGain(o->m_Gain); })
        .Step(o->m_MinValue, IsFieldApplicable(&o->m_MinValue), [&] { return CheckMinValue(o->m_MinValue); })
        .Step(o->m_MaxValue, IsFieldApplicable(&o->m_MaxValue), [&] { return CheckMaxValue(o->m_MaxValue); })
        .Step(o->m_Frame, IsFieldApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_BgColor, IsBgColorApplicable(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_ScaleColor, IsScaleColorApplicable(&o->m_ScaleColor),
              [&] { return CheckScaleColor(o->m_ScaleColor); })
        .Step(o->m_ButtonColor, IsButtonColorApplicable(&o->m_ButtonColor),
              [&] { return CheckButtonColor(o->m_ButtonColor); })
        .SecurityLevel(o->m_SecurityLevel)
        .Range(o->m_MinValue, o->m_MaxValue, true)
        .Scale(o->m_ScaleDiv, o->m_ScaleTic, o->m_MinValue, o->m_MaxValue);
    return check.Code();
}

int TOGrAnaSlide::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }
int TOGrAnaSlide::CheckMaxValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrAnaSlide::CheckMinValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrAnaSlide::CheckOffset(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }

int TOGrAnaSlide::CheckGain(const DDouble& value)
{
    return value.GetValue() == 0.0 ? 1003 : CheckDoubleRange(value.GetValue());
}

int TOGrAnaSlide::CheckDirection(const DEnumerated& direction)
{
    const int d = direction.GetValue();
    return d == DGrAnaSlide::Up || d == DGrAnaSlide::Right ? 0 : 1005;
}

int TOGrAnaSlide::CheckIO(const DIOValue& io) { return ValidateWordIO(io); }

void TOGrAnaSlide::SetDefaults(DGrAnaSlide* o)
{
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_MinValue.SetValue(0);
    o->m_MaxValue.SetValue(100);
    o->m_Offset.SetValue(0);
    o->m_Gain.SetValue(1);
    o->m_ScaleDiv.SetValue(20);
    o->m_ScaleTic.SetValue(10);
    o->m_Man.SetValue(0);
    o->m_Direction.SetValue(DGrAnaSlide::Up);
    o->m_Frame.SetValue(DFFrame::Raised);
}

void TOGrAnaSlide::SetRect(DGrAnaSlide* o, const DRect& r)
{
    const bool scale = o->m_ScaleDiv.GetValue() != 0.0;
    const bool framed = o->m_Frame.GetValue() != DFFrame::NoFrame;
    int minWidth = 0, minHeight = 0;
    if (o->m_Direction.GetValue() == DGrAnaSlide::Right) {
        minWidth = 24;
        minHeight = (scale ? 11 : 5) + (framed ? 10 : 0);
    } else {
        const int label = scale ? GeneralNumberLength(o->m_MaxValue.GetValue()) : 0;
        minWidth = (label + 1) * 6 + (framed ? 6 : 0);
        minHeight = 24;
    }
    DRect fitted = r;
    if (fitted.Width() < minWidth)
        fitted.SetWidth(minWidth);
    if (fitted.Height() < minHeight)
        fitted.SetHeight(minHeight);
    o->DGrObject::SetRect(fitted);
}
