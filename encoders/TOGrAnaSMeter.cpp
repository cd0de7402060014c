#include "encoders/TOGrAnaSMeter.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "render/DrawLibBGeometry.h"
#include "screenobjects/DGrAnaMeters.h"
#include "terminals/Terminal.h"

#include <algorithm>

TOGrAnaSMeter* GetCurrentAnaSMeterEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrAnaSMeter*>(t->GetGrAnaSMeterEncoder()) : nullptr;
}

void TOGrAnaSMeter::SetDefaultSize(DBase* object)
{
    if (auto* o = dynamic_cast<DGrAnaSMeter*>(object)) {
        o->SetWidth(64);
        o->SetHeight(64);
    }
}

// ----- checks

int TOGrAnaSMeter::Verify(DGrAnaSMeter* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_IO, IsFieldApplicable(&o->m_IO), [&] { return CheckIO(o->m_IO); })
        .Step(o->m_Offset, IsFieldApplicable(&o->m_Offset), [&] { return CheckOffset(o->m_Offset); })
        .Step(o->m_Gain, IsFieldApplicable(&o->m_Gain), [&] { return CheckGain(o->m_Gain); })
        .Step(o->m_MinValue, IsFieldApplicable(&o->m_MinValue), [&] { return CheckMinValue(o->m_MinValue); })
        .Step(o->m_MaxValue, IsFieldApplicable(&o->m_MaxValue), [&] { return CheckMaxValue(o->m_MaxValue); })
        .Step(o->m_Frame, IsFieldApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_BgColor, IsBgColorSupported(&o->m_BgColor), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_ScaleColor, IsScaleColorSupported(&o->m_ScaleColor),
              [&] { return CheckScaleColor(o->m_ScaleColor); })
        .Step(o->m_NeedleColor, IsNeedleColorSupported(&o->m_NeedleColor),
              [&] { return CheckNeedleColor(o->m_NeedleColor); })
        .Range(o->m_MinValue, o->m_MaxValue, true)
        .Scale(o->m_ScaleDiv, o->m_ScaleTic, o->m_MinValue, o->m_MaxValue);
    return check.Code();
}

namespace {

int modelColor(Terminal* terminal, const DFColor& color) { return terminal ? terminal->ValidateColor(color) : 1001; }

} // namespace

int TOGrAnaSMeter::CheckBarValue2(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrAnaSMeter::CheckBarValue1(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrAnaSMeter::CheckBarColor3(const DFColor& color) { return modelColor(GetTerminal(), color); }
int TOGrAnaSMeter::CheckBarColor2(const DFColor& color) { return modelColor(GetTerminal(), color); }
int TOGrAnaSMeter::CheckBarColor1(const DFColor& color) { return modelColor(GetTerminal(), color); }
int TOGrAnaSMeter::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }
int TOGrAnaSMeter::CheckNeedleColor(const DFColor& color) { return modelColor(GetTerminal(), color); }
int TOGrAnaSMeter::CheckScaleColor(const DFColor& color) { return modelColor(GetTerminal(), color); }
int TOGrAnaSMeter::CheckBgColor(const DFColor& color) { return modelColor(GetTerminal(), color); }

int TOGrAnaSMeter::CheckAngle(int degrees) { return degrees < 1 ? 1005 : degrees > 360 ? 1004 : 0; }

int TOGrAnaSMeter::CheckMaxValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrAnaSMeter::CheckMinValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrAnaSMeter::CheckOffset(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }

int TOGrAnaSMeter::CheckGain(const DDouble& value)
{
    return value.GetValue() == 0.0 ? 1003 : CheckDoubleRange(value.GetValue());
}

int TOGrAnaSMeter::CheckIndicator(const DEnumerated& indicator) { return CheckDoubleRange(indicator.GetValue()); }

int TOGrAnaSMeter::CheckIO(const DIOValue& io) { return ValidateWordIO(io); }

void TOGrAnaSMeter::SetDefaults(DGrAnaSMeter* o)
{
    CString ignored;
    o->m_IO.AssignText(ignored, "");
    o->m_MinValue.SetValue(0);
    o->m_MaxValue.SetValue(100);
    o->m_Offset.SetValue(0);
    o->m_Gain.SetValue(1);
    o->m_ScaleDiv.SetValue(20);
    o->m_ScaleTic.SetValue(10);
    o->m_Angle.SetValue(300);
    o->m_Frame.SetValue(DFFrame::NoFrame);
    o->m_ShowBar.SetValue(0);
    o->m_BarColor1.SetValue(11);
    o->m_BarColor2.SetValue(15);
    o->m_BarColor3.SetValue(12);
    o->m_BarValue1.SetValue(10);
    o->m_BarValue2.SetValue(90);
    o->m_Indicator.SetValue(DGrAnaSMeter::Needle);
}

// ----- geometry

int TOGrAnaSMeter::GetFrameMargin(const DGrAnaSMeter* o) { return o->m_Frame.GetValue() != DFFrame::NoFrame ? 4 : 0; }

int TOGrAnaSMeter::GetMinimumSide(const DGrAnaSMeter* o)
{
    int cellWidth = 0, cellHeight = 0;
    GetFontCellSizeB(0, cellWidth, cellHeight);
    const int labels =
        GetScaleLabelWidthB(o->m_MinValue.GetValue(), o->m_MaxValue.GetValue(), o->m_ScaleDiv.GetValue());
    return 2 * (cellWidth * (labels + 1) + (o->m_Frame.GetValue() != DFFrame::NoFrame ? 4 : 0));
}

bool TOGrAnaSMeter::ComputeCentre(const DGrAnaSMeter* o, const DRect& r, DPoint& centre, int& radius)
{
    const int a = GetFrameMargin(o);
    radius = o->m_Angle.GetValue() < 180 ? r.bottom - r.top - 2 * a - 3 : (r.right - r.left - 2 * a) / 2;
    centre = DPoint((r.left + r.right) / 2, r.top + radius + a);
    DRect box;
    if (!LayoutMeter(o, box, centre, radius))
        return false;
    // The dial's box starts where the rectangle does.
    centre.x += r.left - box.left;
    centre.y += r.top - box.top;
    return true;
}

bool TOGrAnaSMeter::LayoutMeter(const DGrAnaSMeter*, DRect&, const DPoint&, int)
{
    // The dial layout of the rendering library is not there yet: no dial
    // can be laid out, and the fitting leaves the rectangle as it was.
    return false;
}

void TOGrAnaSMeter::FitRect(DGrAnaSMeter* o, const DRect& requested)
{
    const int W = ModelDisplayWidth(GetTerminal()), H = ModelDisplayHeight(GetTerminal());
    DRect r = requested;
    // A pure height change scales the width by the whole-number ratio; an
    // object without height keeps its width.
    const int oldHeight = o->GetHeight();
    if (r.Width() == o->GetWidth() && r.Height() != oldHeight && oldHeight > 0)
        r.SetWidth(r.Height() / oldHeight * r.Width());
    if (r.Width() % 2 == 0)
        r.right += 1;
    const int b = GetMinimumSide(o);
    if (r.Width() < b || r.Height() < b) {
        r.SetWidth(b);
        r.SetHeight(b);
    }
    // Back inside the display.
    if (r.right >= W) {
        r.left -= r.right - (W - 1);
        r.right = W - 1;
    }
    if (r.bottom >= H) {
        r.top -= r.bottom - (H - 1);
        r.bottom = H - 1;
    }
    if (r.left < 0) {
        r.right -= r.left;
        r.left = 0;
    }
    if (r.top < 0) {
        r.bottom -= r.top;
        r.top = 0;
    }

    DPoint centre;
    int radius = 0;
    if (!ComputeCentre(o, r, centre, radius))
        return;
    // Grow the dial from its radius until it covers the minimum size, or
    // shrink it while it does not fit the display; a radius that shrinks
    // to nothing ends the search.
    bool shrunk = false;
    DRect box;
    while (radius >= 0 && radius <= W + H && LayoutMeter(o, box, centre, radius)) {
        if (box.Width() > W || box.Height() > H) {
            --radius;
            shrunk = true;
        } else if (shrunk || (box.Width() >= b && box.Height() >= b)) {
            o->DGrObject::SetRect(box);
            return;
        } else {
            ++radius;
        }
    }
}
