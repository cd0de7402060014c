#include "encoders/TOGrTrend.h"

#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/InstrumentChecks.h"
#include "platform/base/ResourceStrings.h"
#include "project/DBlock.h"
#include "project/Globals.h"
#include "render/DrawLibBGeometry.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGeometry.h"
#include "screenobjects/DGrTrend.h"
#include "strings/shapesandgroups.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

bool trendFailed(int code) { return code != 0 && code != kErrAccepted; }

// The display's height in pixels, the most scale steps a chart can show.
int displayHeight(Terminal* t)
{
    TDisplay* d = t ? t->GetDisplay() : nullptr;
    return d ? d->GetHeight() : 0;
}

} // namespace

TOGrTrend* GetCurrentTrendEncoder() { return CurrentEncoder<TOGrTrend>(&Terminal::GetGrTrendEncoder); }

// ----- size and defaults

int TOGrTrend::GetSize(const DBase* object)
{
    auto* o = dynamic_cast<const DGrTrend*>(object);
    if (!o)
        return 58;
    int channels = 0;
    const int count = std::min(GetChannelCount(), DGrTrend::kCurves);
    for (int i = 0; i < count; ++i)
        if (!o->m_IO[i].IsEmpty())
            ++channels;
    const int samples = o->m_XSampleCount.GetValue();
    const int blocks = (samples + 199) / 200;
    return blocks * channels * 1200 + 58;
}

void TOGrTrend::SetDefaultSize(DBase* object)
{
    if (auto* o = dynamic_cast<DGrTrend*>(object)) {
        o->SetWidth(100);
        o->SetHeight(50);
    }
}

void TOGrTrend::SetDefaults(DGrTrend* o)
{
    CString ignored;
    for (int i = 0; i < DGrTrend::kCurves; ++i) {
        o->m_IO[i].AssignText(ignored, "");
        o->m_Gain[i].SetValue(1.0);
        o->m_Offset[i].SetValue(0.0);
    }
    o->m_MinValue.SetValue(0.0);
    o->m_MaxValue.SetValue(100.0);
    o->m_ValueForm.SetValue(DFValueForm::Linear);
    o->m_XSampleInt.SetText("00:00:10");
    o->m_XSampleCount.SetValue(100);
    o->m_XTimeRange.SetText("00:04:00");
    o->m_YScale.SetValue(DGrTrend::ScaleRight);
    o->m_ScaleDiv.SetValue(20.0);
    o->m_ScaleTic.SetValue(10.0);
    o->m_TimeScaleDiv.SetText("00:02:00");
    o->m_TimeScaleTic.SetText("00:00:30");
    o->m_Frame.SetValue(DFFrame::NoFrame);
}

bool TOGrTrend::IsDatatypeAllowed(unsigned long datatype)
{
    return datatype == IODatatype::Signed16 || datatype == IODatatype::Bcd16;
}

// ----- field checks

int TOGrTrend::CheckEraseTrendDataIO(const DIOValue& io) { return ValidateBitIO(io); }

int TOGrTrend::CheckChannelIO(const DIOValue& io)
{
    if (int error = ValidateIO(io))
        return error;
    if (io.IsEmpty())
        return 0;
    const uint32_t datatype = io.GetDatatype();
    return io.IsDatatypeSupported(datatype) && IsDatatypeAllowed(datatype) ? 0 : kErrIONotWord;
}

int TOGrTrend::CheckTimeText(DFTimeHMS& time)
{
    int h = 0, m = 0, s = 0;
    if (!ParseTimeTriplet(time.GetString(), h, m, s, ':') || h > 23 || m > 59 || s > 59)
        return kErrInvalidTime;
    const CString normal = FormatTimeTriplet(h, m, s, ':');
    if (normal != time.GetString())
        time.SetText(normal);
    return 0;
}

int TOGrTrend::CheckSampleInterval(DFTimeHMS& time)
{
    if (int error = CheckTimeText(time))
        return error;
    return time.GetSeconds() == 0 ? kErrInvalidTime : 0;
}

int TOGrTrend::CheckTimeRange(DFTimeHMS& time) { return CheckSampleInterval(time); }

int TOGrTrend::CheckSampleCount(const DUnsigned& count)
{
    const int n = count.GetValue();
    return n == 0 ? kErrNotPositive : n > 4800 ? kErrValueTooLarge : 0;
}

int TOGrTrend::CheckValueForm(const DEnumerated& form) { return CheckLinearValueForm(form); }

int TOGrTrend::CheckYScale(const DEnumerated& scale)
{
    const int v = scale.GetValue();
    return v >= DGrTrend::ScaleOff && v <= DGrTrend::ScaleBoth ? 0 : kErrEntryNotValid;
}

// ----- the whole trend

int TOGrTrend::Verify(DGrTrend* o, const DDataField*& offending)
{
    auto fails = [&](int code, const DDataField& field) {
        if (!trendFailed(code))
            return false;
        offending = &field;
        return true;
    };
    int code = 0;
    auto check = [&](int result, const DDataField& field) {
        code = result;
        return fails(result, field);
    };

    const int channels = std::min(GetChannelCount(), DGrTrend::kCurves);
    for (int i = 0; i < channels; ++i) {
        if (check(CheckChannelIO(o->m_IO[i]), o->m_IO[i]) ||
            (IsPlotColorSupported() && check(CheckPlotColor(o->m_PlotColor[i]), o->m_PlotColor[i])) ||
            (IsOffsetSupported() && check(CheckOffset(o->m_Offset[i]), o->m_Offset[i])) ||
            (IsGainSupported() && check(CheckGain(o->m_Gain[i]), o->m_Gain[i])))
            return code;
    }
    if ((IsYScaleSupported() && check(CheckYScale(o->m_YScale), o->m_YScale)) ||
        (IsValueFormSupported() && check(CheckValueForm(o->m_ValueForm), o->m_ValueForm)) ||
        check(CheckSampleInterval(o->m_XSampleInt), o->m_XSampleInt) ||
        check(CheckTimeRange(o->m_XTimeRange), o->m_XTimeRange) ||
        check(CheckTimeScaleTic(o->m_TimeScaleTic), o->m_TimeScaleTic) ||
        check(CheckTimeScaleDiv(o->m_TimeScaleDiv), o->m_TimeScaleDiv) ||
        (IsFrameSupported() && check(CheckFrame(o->m_Frame), o->m_Frame)) ||
        (IsBgColorSupported() && check(CheckBgColor(o->m_BgColor), o->m_BgColor)) ||
        (IsScaleColorSupported() && check(CheckScaleColor(o->m_ScaleColor), o->m_ScaleColor)) ||
        (IsGridSupported() && check(CheckGrid(o->m_Grid), o->m_Grid)) ||
        (IsGridColorSupported() && check(CheckGridColor(o->m_GridColor), o->m_GridColor)) ||
        (IsNameSupported() && check(CheckName(o->m_Name), o->m_Name)))
        return code;

    const double minValue = o->m_MinValue.GetValue();
    const double maxValue = o->m_MaxValue.GetValue();
    if (maxValue < minValue || maxValue == minValue) {
        offending = &o->m_MinValue;
        return maxValue < minValue ? kErrMinNotBelowMax : kErrMinEqualsMax;
    }
    if (GetSize(o) > GetMaxSize()) {
        offending = &o->m_XSampleCount;
        return kErrObjectTooLarge;
    }
    if (check(CheckSampleCount(o->m_XSampleCount), o->m_XSampleCount))
        return code;

    // The value scale over the whole numbers the terminal works with.
    const int height = displayHeight(GetTerminal());
    {
        const DFScaleDiv div(std::trunc(o->m_ScaleDiv.GetValue()));
        const DFScaleTic tic(std::trunc(o->m_ScaleTic.GetValue()));
        const DFMinValue low(std::trunc(minValue));
        const DFMaxValue high(std::trunc(maxValue));
        const DDataField* at = nullptr;
        if (int error = CheckScaleRange(div, tic, low, high, at, height)) {
            offending = at == &div ? static_cast<const DDataField*>(&o->m_ScaleDiv) : &o->m_ScaleTic;
            return error;
        }
    }

    // The time scale, in seconds.
    const int range = o->m_XTimeRange.GetSeconds();
    const int ticSeconds = o->m_TimeScaleTic.GetSeconds();
    if (ticSeconds > range) {
        offending = &o->m_TimeScaleTic;
        return kErrScaleTicTooLarge;
    }
    const DFScaleDiv div(o->m_TimeScaleDiv.GetSeconds());
    const DFScaleTic tic(ticSeconds);
    const DFMinValue zero(0.0);
    const DFMaxValue whole(range);
    const DDataField* at = nullptr;
    int error = CheckScaleRange(div, tic, zero, whole, at, height);
    if (error == 0)
        return 0;
    offending = at == &div   ? static_cast<const DDataField*>(&o->m_TimeScaleDiv)
                : at == &tic ? static_cast<const DDataField*>(&o->m_TimeScaleTic)
                             : &o->m_XTimeRange;
    if (error == kErrTooManyScaleDivisions || error == kErrTooManyScaleTics) {
        SetErrorCode(kErrOwnText);
        SetErrorText(LoadResString(error == kErrTooManyScaleDivisions ? IDS_TREND_TOO_MANY_SCALE_TICKS
                                                                      : IDS_TREND_TOO_MANY_SCALE_DIVISIONS));
        error = kErrOwnText;
    }
    return error;
}

// ----- the VOX90 form with enable signal and name

int TOGrTrend_90_11::CheckEnableIO(const DIOValue& io) { return ValidateBitIO(io); }

int TOGrTrend_90_11::CheckName(const DString& name)
{
    const CString& text = name.GetString();
    if (text == "DATABUFF")
        return kErrEntryNotValid;
    if (text.GetLength() >= 9)
        return kErrStringTooLong;
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_')
            return kErrInvalidCharacter;
    }
    return 0;
}

// ----- record

namespace {

// The whole part of a real as the terminal takes it, held within int.
int wholePart(double value)
{
    if (!(value == value))
        return 0;
    return int(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

int digitsOf(int value) { return int(std::to_string(value).size()); }

// The number of the graphic block that holds the object, groups passed.
int blockNumberOf(const DBase* object)
{
    for (const DBase* p = object ? object->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* block = dynamic_cast<const DBlock*>(p))
            return int(block->GetNo());
    return 0;
}

int readSeconds(TransferMessage* m)
{
    int32_t v = 0;
    m->ReadMagnitude(v);
    return std::max(v, 0); // a count past the int range is no time
}

CString trendReadAddress(TransferMessage* m)
{
    CString text;
    m->ReadString(text);
    return TextToIOAddress(text);
}

} // namespace

IMPLEMENT_RECORD_IO(TOGrTrend, DGrTrend, Encode, Decode)

int TOGrTrend::ValueFormToCode(int form) { return form == DFValueForm::Logarithmic ? 1 : 0; }

int TOGrTrend::YScaleToCode(int scale)
{
    return scale >= DGrTrend::ScaleLeft && scale <= DGrTrend::ScaleBoth ? scale - 1 : 0;
}

int TOGrTrend::ValueFormFromCode(int code) { return code == 1 ? DFValueForm::Logarithmic : DFValueForm::Linear; }

int TOGrTrend::YScaleFromCode(int code) { return code >= 1 && code <= 3 ? code + 1 : DGrTrend::ScaleOff; }

namespace {

// The plot area of a trend in the rectangle r: the labels' room taken off,
// in cells of the small built-in font, asked once.
DRect plotAreaIn(const DGrTrend* o, const DRect& r, int scaleCode)
{
    static const int kCell = [] {
        int w = 0, h = 0;
        GetFontCellSizeB(0, w, h);
        return w << 8 | h;
    }();
    const int w = kCell >> 8, h = kCell & 0xFF;
    const int n =
        std::max(digitsOf(wholePart(o->m_MinValue.GetValue())), digitsOf(wholePart(o->m_MaxValue.GetValue())));
    const int label = (o->m_TimeScaleDiv.GetSeconds() >= 60 ? 5 : 8) * w;
    DRect area(r.left + label / 2, r.top + 3, r.right - label / 2, r.bottom - h - 3);
    if (scaleCode == 1 || scaleCode == 3)
        area.left = std::max(area.left, r.left + n * w + 4);
    if (scaleCode == 2 || scaleCode == 3)
        area.right = std::min(area.right, r.right - n * w - 3);
    return area;
}

// Time labels without seconds.
int shortLabels(const DGrTrend* o) { return o->m_TimeScaleDiv.GetSeconds() > 59 ? 1 : 0; }

} // namespace

void TOGrTrend::ComputePlotArea(const DGrTrend* o, int& left, int& top, int& right, int& bottom)
{
    const DRect area =
        plotAreaIn(o, DRect(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom()), YScaleToCode(o->m_YScale.GetValue()));
    left = area.left;
    top = area.top;
    right = area.right;
    bottom = area.bottom;
}

bool TOGrTrend::LayoutPlotArea(const DGrTrend* o, const DRect& r, DRect& area)
{
    const int axes = YScaleToCode(o->m_YScale.GetValue());
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d) {
        area = plotAreaIn(o, r, axes);
        return true;
    }
    return d->LayoutTrendB(wholePart(o->m_MinValue.GetValue()), wholePart(o->m_MaxValue.GetValue()), axes, r.left,
                           r.top, r.right, r.bottom, shortLabels(o), area.left, area.top, area.right, area.bottom) != 0;
}

void TOGrTrend::FitRect(DGrTrend* o, const DRect& requested)
{
    Terminal* t = GetTerminal();
    const int W = ModelDisplayWidth(t), H = ModelDisplayHeight(t);
    DRect r = requested;
    r.Normalize();
    if (W <= 0 || H <= 0) {
        o->DGrObject::SetRect(r); // no display to fit into
        return;
    }
    MoveRectIntoDisplay(r, W, H);
    r.right = std::min(r.right, W - 1); // never wider or higher than the display
    r.bottom = std::min(r.bottom, H - 1);
    // Each step grows the rectangle by a pixel inside the display, so the
    // search ends once the rectangle fills it.
    DRect area;
    while (LayoutPlotArea(o, r, area)) {
        const bool lowEnough = area.top < area.bottom, wideEnough = area.left < area.right;
        if (lowEnough && wideEnough) {
            o->DGrObject::SetRect(r);
            return;
        }
        if (!GrowTowardsRoom(r, !lowEnough, !wideEnough, W, H))
            return;
    }
}

void TOGrTrend::Draw(DGrTrend* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    const DRect r(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom());
    DRect area;
    if (!LayoutPlotArea(o, r, area))
        return;
    d->DrawTrendB(wholePart(o->m_MinValue.GetValue()), wholePart(o->m_MaxValue.GetValue()),
                  YScaleToCode(o->m_YScale.GetValue()), r.left, r.top, r.right, r.bottom, area.left, area.top,
                  area.right, area.bottom, o->m_XTimeRange.GetSeconds(), o->m_TimeScaleDiv.GetSeconds(),
                  o->m_TimeScaleTic.GetSeconds(), wholePart(o->m_ScaleDiv.GetValue()),
                  wholePart(o->m_ScaleTic.GetValue()), shortLabels(o));
}

int TOGrTrend::Encode(TransferMessage* m, DGrTrend* o)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    ComputePlotArea(o, left, top, right, bottom);
    Terminal* t = GetTerminal();
    auto channel = [&](const DIOValue& io) {
        return m->WriteString(IOAddressToText(io)) && m->WriteInt(t ? t->GetIOType(io) : 0);
    };
    return m->WriteInt(o->GetX()) && m->WriteInt(o->GetY()) && m->WriteInt(o->GetRight()) &&
                   m->WriteInt(o->GetBottom()) && m->WriteInt(left) && m->WriteInt(top) && m->WriteInt(right) &&
                   m->WriteInt(bottom) && m->WriteInt(blockNumberOf(o)) &&
                   m->WriteInt(wholePart(o->m_MinValue.GetValue())) &&
                   m->WriteInt(wholePart(o->m_MaxValue.GetValue())) && m->WriteLong(o->m_XSampleInt.GetSeconds()) &&
                   m->WriteInt(o->m_XSampleCount.GetValue()) && m->WriteLong(o->m_XTimeRange.GetSeconds()) &&
                   m->WriteInt(YScaleToCode(o->m_YScale.GetValue())) &&
                   m->WriteInt(wholePart(o->m_ScaleDiv.GetValue())) &&
                   m->WriteInt(wholePart(o->m_ScaleTic.GetValue())) && m->WriteLong(o->m_TimeScaleDiv.GetSeconds()) &&
                   m->WriteLong(o->m_TimeScaleTic.GetSeconds()) && channel(o->m_IO[0]) && channel(o->m_IO[1]) &&
                   m->WriteInt(ValueFormToCode(o->m_ValueForm.GetValue())) && m->WriteInt(o->m_Frame.GetValue())
               ? 1
               : 0;
}

int TOGrTrend::Decode(TransferMessage* m, DGrTrend* o)
{
    o->SetX(ReadWholeNumber(m));
    o->SetY(ReadWholeNumber(m));
    o->SetRight(ReadWholeNumber(m));
    o->SetBottom(ReadWholeNumber(m));
    for (int i = 0; i < 5; ++i)
        ReadWholeNumber(m); // the plot area and the block follow from the rest
    o->m_MinValue.SetValue(ReadWholeNumber(m));
    o->m_MaxValue.SetValue(ReadWholeNumber(m));
    o->m_XSampleInt.SetSeconds(readSeconds(m));
    o->m_XSampleCount.SetValue(ReadWholeNumber(m));
    o->m_XTimeRange.SetSeconds(readSeconds(m));
    o->m_YScale.SetValue(YScaleFromCode(ReadWholeNumber(m)));
    o->m_ScaleDiv.SetValue(ReadWholeNumber(m));
    o->m_ScaleTic.SetValue(ReadWholeNumber(m));
    o->m_TimeScaleDiv.SetSeconds(readSeconds(m));
    o->m_TimeScaleTic.SetSeconds(readSeconds(m));
    Terminal* t = GetTerminal();
    for (int i = 0; i < 2; ++i) {
        CString assigned;
        o->m_IO[i].AssignText(assigned, trendReadAddress(m));
        const int type = ReadWholeNumber(m);
        if (t)
            t->SetIOType(o->m_IO[i], type);
    }
    o->m_ValueForm.SetValue(ValueFormFromCode(ReadWholeNumber(m)));
    o->m_Frame.SetValue(ReadWholeNumber(m));
    return 1;
}

int TOGrTrend_90_11::Encode(TransferMessage* m, DGrTrend* o)
{
    return TOGrTrend::Encode(m, o) && m->WriteString(IOAddressToText(o->m_EnableIO)) &&
                   m->WriteString(o->m_Name.GetString())
               ? 1
               : 0;
}

int TOGrTrend_90_11::Decode(TransferMessage* m, DGrTrend* o)
{
    TOGrTrend::Decode(m, o);
    CString assigned, name;
    o->m_EnableIO.AssignText(assigned, trendReadAddress(m));
    m->ReadString(name);
    o->m_Name.SetText(name);
    return 1;
}
