#include "encoders/TOGrAnaSMeter.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "render/DrawLibBGeometry.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrAnaMeters.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdint>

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

bool TOGrAnaSMeter::LayoutMeter(const DGrAnaSMeter* o, DRect& out, const DPoint& centre, int radius)
{
    TerminalDrawing* d = GetTerminalDrawing();
    return d && d->LayoutSpeedometerB(centre.x, centre.y, radius, o->m_Angle.GetValue(), o->m_Frame.GetValue(),
                                      out.left, out.top, out.right, out.bottom) != 0;
}

namespace {

// The area the terminal draws dials in.
constexpr int kDialAreaWidth = 240;
constexpr int kDialAreaHeight = 128;

} // namespace

bool TOGrAnaSMeter::ComputeOccupiedRect(const DGrAnaSMeter* o, int& left, int& top, int& right, int& bottom)
{
    TerminalDrawing* d = GetTerminalDrawing();
    DRect r;
    o->GetRect(r);
    DPoint c;
    int radius = 0;
    if (!d || !ComputeCentre(o, r, c, radius))
        return false;
    if (c.x < 0 || c.x >= kDialAreaWidth || c.y < 0 || c.y >= kDialAreaHeight)
        return false;
    // Angles in library B's table steps, three to the degree; 810 points
    // up, 270 down.
    const int f = int16_t(3 * o->m_Angle.GetValue());
    const int g = f / 2;
    int h = f < 542 ? g + 810 : g - 270;
    int startX = 0, startY = 0, downX = 0, downY = 0;
    d->PolarPointB(c.x, c.y, radius, 810 - g, startX, startY, 0);
    d->PolarPointB(c.x, c.y, radius, 270, downX, downY, 0);
    bottom = std::max(radius + startY + c.y - downY + 1, c.y + 3);
    if (f >= 540) {
        left = c.x - radius;
        right = c.x + radius;
    } else {
        if (h == 810 - g)
            h -= 3;
        int endX = 0, endY = 0;
        d->PolarPointB(c.x, c.y, radius, h, endX, endY, 0);
        left = startX;
        right = endX;
    }
    top = c.y - radius;
    if (GetFrameMargin(o)) {
        left -= 4;
        top -= 4;
        right += 4;
        bottom += 4;
    }
    return left >= 0 && right < kDialAreaWidth && top >= 0 && bottom < kDialAreaHeight;
}

// ----- record and preview

int TOGrAnaSMeter::Write(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DGrAnaSMeter*>(object);
    return o ? Encode(message, o) : 0;
}

int TOGrAnaSMeter::Read(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DGrAnaSMeter*>(object);
    return o ? Decode(message, o) : 0;
}

int TOGrAnaSMeter::Encode(TransferMessage* m, DGrAnaSMeter* o)
{
    DRect r;
    o->GetRect(r);
    DPoint centre;
    int radius = 0;
    if (!ComputeCentre(o, r, centre, radius)) {
        centre = DPoint(0, 0);
        radius = 0;
    }
    DRect occupied;
    if (!ComputeOccupiedRect(o, occupied.left, occupied.top, occupied.right, occupied.bottom))
        occupied = DRect(0, 0, 0, 0);
    Terminal* t = GetTerminal();
    return m->WriteInt(centre.x) && m->WriteInt(centre.y) && m->WriteInt(occupied.left) && m->WriteInt(occupied.top) &&
                   m->WriteInt(occupied.right) && m->WriteInt(occupied.bottom) &&
                   m->WriteString(IOAddressToText(o->m_IO)) && m->WriteInt(t ? t->GetIOType(o->m_IO) : 0) &&
                   m->WriteDouble(o->m_MinValue.GetValue()) && m->WriteDouble(o->m_MaxValue.GetValue()) &&
                   m->WriteDouble(o->m_ScaleDiv.GetValue()) && m->WriteDouble(o->m_ScaleTic.GetValue()) &&
                   m->WriteDouble(o->m_Offset.GetValue()) && m->WriteDouble(o->m_Gain.GetValue()) &&
                   m->WriteInt(o->m_Angle.GetValue()) && m->WriteUInt(uint32_t(std::max(radius, 0))) &&
                   m->WriteInt(o->m_Frame.GetValue())
               ? 1
               : 0;
}

int TOGrAnaSMeter::Decode(TransferMessage* m, DGrAnaSMeter* o)
{
    int32_t cx = 0, cy = 0, ignored = 0;
    m->ReadInt(cx);
    m->ReadInt(cy);
    for (int i = 0; i < 4; ++i)
        m->ReadInt(ignored); // the occupied rectangle follows from the dial
    CString address;
    m->ReadString(address);
    CString assigned;
    o->m_IO.AssignText(assigned, TextToIOAddress(address));
    int32_t type = 0;
    m->ReadInt(type);
    if (Terminal* t = GetTerminal())
        t->SetIOType(o->m_IO, type);
    for (DDouble* value : {static_cast<DDouble*>(&o->m_MinValue), static_cast<DDouble*>(&o->m_MaxValue),
                           static_cast<DDouble*>(&o->m_ScaleDiv), static_cast<DDouble*>(&o->m_ScaleTic),
                           static_cast<DDouble*>(&o->m_Offset), static_cast<DDouble*>(&o->m_Gain)}) {
        double v = 0;
        m->ReadDouble(v);
        value->SetValue(v);
    }
    int32_t angle = 0, frame = 0;
    uint32_t radius = 0;
    m->ReadInt(angle);
    m->ReadUInt(radius);
    m->ReadInt(frame);
    o->m_Angle.SetValue(angle);
    o->m_Frame.SetValue(frame);
    DRect box;
    if (LayoutMeter(o, box, DPoint(cx, cy), int(std::min<uint32_t>(radius, 0x7FFF))))
        o->DGrObject::SetRect(box);
    return 1;
}

void TOGrAnaSMeter::Draw(DGrAnaSMeter* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    DRect r;
    o->GetRect(r);
    o->DGrObject::SetRect(r); // within the display
    o->GetRect(r);
    DPoint centre;
    int radius = 0;
    DRect box;
    if (!ComputeCentre(o, r, centre, radius) || !LayoutMeter(o, box, centre, radius))
        return;
    d->DrawSpeedometerB(centre.x, centre.y, radius, box.left, box.top, box.right, box.bottom, o->m_Angle.GetValue(),
                        o->m_MinValue.GetValue(), o->m_MaxValue.GetValue(), o->m_ScaleDiv.GetValue(),
                        o->m_ScaleTic.GetValue(), o->m_Frame.GetValue());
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
    MoveRectIntoDisplay(r, W, H);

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
