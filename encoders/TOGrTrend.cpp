#include "encoders/TOGrTrend.h"

#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/ResourceStrings.h"
#include "project/Globals.h"
#include "screenobjects/DGrTrend.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cmath>

namespace {

bool failed(int code) { return code != 0 && code != 1001; }

// The display's height in pixels, the most scale steps a chart can show.
int displayHeight(Terminal* t)
{
    TDisplay* d = t ? t->GetDisplay() : nullptr;
    return d ? d->GetHeight() : 0;
}

} // namespace

TOGrTrend* GetCurrentTrendEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrTrend*>(t->GetGrTrendEncoder()) : nullptr;
}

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
    return io.IsDatatypeSupported(datatype) && IsDatatypeAllowed(datatype) ? 0 : 1012;
}

int TOGrTrend::CheckTimeText(DFTimeHMS& time)
{
    int h = 0, m = 0, s = 0;
    if (!ParseTimeTriplet(time.GetString(), h, m, s, ':') || h > 23 || m > 59 || s > 59)
        return 1046;
    const CString normal = FormatTimeTriplet(h, m, s, ':');
    if (normal != time.GetString())
        time.SetText(normal);
    return 0;
}

int TOGrTrend::CheckSampleInterval(DFTimeHMS& time)
{
    if (int error = CheckTimeText(time))
        return error;
    return time.GetSeconds() == 0 ? 1046 : 0;
}

int TOGrTrend::CheckTimeRange(DFTimeHMS& time) { return CheckSampleInterval(time); }

int TOGrTrend::CheckSampleCount(const DUnsigned& count)
{
    const int n = count.GetValue();
    return n == 0 ? 1021 : n > 4800 ? 1004 : 0;
}

int TOGrTrend::CheckValueForm(const DEnumerated& form)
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

int TOGrTrend::CheckYScale(const DEnumerated& scale)
{
    const int v = scale.GetValue();
    return v >= DGrTrend::ScaleOff && v <= DGrTrend::ScaleBoth ? 0 : 1005;
}

// ----- the whole trend

int TOGrTrend::Verify(DGrTrend* o, const DDataField*& offending)
{
    auto fails = [&](int code, const DDataField& field) {
        if (!failed(code))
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
        return maxValue < minValue ? 1006 : 1049;
    }
    if (GetSize(o) > GetMaxSize()) {
        offending = &o->m_XSampleCount;
        return 1028;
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
        return 1051;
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
    if (error == 1052 || error == 1053) {
        SetErrorCode(1074);
        SetErrorText(LoadResString(error == 1052 ? 472 : 471));
        error = 1074;
    }
    return error;
}

// ----- the VOX90 form with enable signal and name

int TOGrTrend_90_11::CheckEnableIO(const DIOValue& io) { return ValidateBitIO(io); }

int TOGrTrend_90_11::CheckName(const DString& name)
{
    const CString& text = name.GetString();
    if (text == "DATABUFF")
        return 1005;
    if (text.GetLength() >= 9)
        return 1015;
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_')
            return 1043;
    }
    return 0;
}
