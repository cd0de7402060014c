#include "encoders/TOGrClocks.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "project/SetupLookups.h"
#include "screenobjects/DGrClocks.h"
#include "terminals/Terminal.h"

#include <algorithm>

TOGrClockAnalog* GetCurrentClockAnalogEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrClockAnalog*>(t->GetGrClockAnalogEncoder()) : nullptr;
}

TOGrClockDigital* GetCurrentClockDigitalEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrClockDigital*>(t->GetGrClockDigitalEncoder()) : nullptr;
}

int ClockTextLength(int weekday, int date, int time)
{
    int dateLength = 0, timeLength = 0;
    if (!GetClockFormatLengths(dateLength, timeLength))
        return 0;
    int length = 0, parts = 0;
    if (weekday) {
        length += 2;
        ++parts;
    }
    if (date) {
        length += dateLength;
        ++parts;
    }
    if (time) {
        length += timeLength;
        ++parts;
    }
    return parts > 0 ? length + parts - 1 : 0;
}

// ----- analog clock

void TOGrClockAnalog::SetDefaultSize(DBase* object)
{
    if (auto* o = dynamic_cast<DGrClockAnalog*>(object))
        o->SetWidth(64);
}

int TOGrClockAnalog::Validate(DGrClockAnalog* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_Frame, 1, [&] { return ValidateFrame(o->m_Frame); })
        .Step(o->m_BgColor, IsBgColorSupported(&o->m_BgColor), [&] { return ValidateBgColor(o->m_BgColor); })
        .Step(o->m_ScaleColor, IsScaleColorSupported(&o->m_ScaleColor),
              [&] { return ValidateScaleColor(o->m_ScaleColor); })
        .Step(o->m_HandColor, IsHandColorSupported(&o->m_HandColor), [&] { return ValidateHandColor(o->m_HandColor); });
    return check.Code();
}

int TOGrClockAnalog::ValidateFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

void TOGrClockAnalog::InitDefaults(DGrClockAnalog* o)
{
    o->m_Seconds.SetValue(1);
    o->m_Frame.SetValue(DFFrame::NoFrame);
}

void TOGrClockAnalog::FitSquare(DGrClockAnalog* o, const DRect& r)
{
    const int W = ModelDisplayWidth(GetTerminal()), H = ModelDisplayHeight(GetTerminal());
    int w = r.Width(), h = r.Height();
    if (w < GetMinimumSide() || h < GetMinimumSide())
        w = h = GetMinimumSide();
    else if (w > W || h > H)
        w = h = std::min(W, H);
    const int rw = w / 2, rh = h / 2, current = o->GetWidth() / 2;
    int half = std::max(rw, rh);
    DRect placed = r;
    placed.left = std::min(placed.left, W - 2 * half - GetEdgeGap());
    placed.top = std::min(placed.top, H - 2 * half - GetEdgeGap());
    // The edge the user moved decides.
    if (rw != current)
        half = rw;
    else if (rh != current)
        half = rh;
    // A face of 2 x half + 1 pixels must fit the display's smaller side.
    half = std::max(0, std::min(half, (std::min(W, H) - 1) / 2));
    placed.left = std::max(placed.left, 0);
    placed.top = std::max(placed.top, 0);
    placed.SetWidth(2 * half + 1);
    placed.SetHeight(2 * half + 1);
    o->DGrSquareSize::SetRect(placed);
}

// ----- digital clock

int TOGrClockDigital::Validate(DGrClockDigital* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_Frame, 1, [&] { return ValidateFrame(o->m_Frame); })
        .Step(o->m_BgColor, IsBgColorSupported(&o->m_BgColor), [&] { return ValidateBgColor(o->m_BgColor); })
        .Step(o->m_TextColor, IsTextColorSupported(&o->m_TextColor), [&] { return ValidateTextColor(o->m_TextColor); })
        .SecurityLevel(o->m_SecurityLevel);
    return check.Code();
}

int TOGrClockDigital::ValidateFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

void TOGrClockDigital::InitDefaults(DGrClockDigital* o)
{
    o->m_Date.SetValue(0);
    o->m_Time.SetValue(1);
    o->m_Weekday.SetValue(0);
    o->m_Man.SetValue(0);
    o->m_Frame.SetValue(DFFrame::Raised);
    o->m_AMPM.SetValue(0);
}

int TOGrClockDigital::GetTextCells(const DGrClockDigital* o)
{
    const int length = ClockTextLength(o->m_Weekday.GetValue(), o->m_Date.GetValue(), o->m_Time.GetValue());
    return std::max(length, 1);
}
