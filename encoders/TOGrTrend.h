#pragma once
// The trend encoders: what a model offers of the trend, the chart of up to
// six analog signals over time. They say which fields the model has, check
// each field and the whole trend, give a new trend its defaults, size it in
// terminal memory, find its plot area and write and read the "TR" record.
// It also fits a trend the editor places or resizes to a plot area that
// has room, and draws its preview.

#include "encoders/TOGrObject.h"

class DDataField;
class DDouble;
class DEnumerated;
class DFColor;
class DFTimeHMS;
class DGrTrend;
class DIOValue;
class DString;
class DUnsigned;
struct DRect;

class TOGrTrend : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // Only what the curves store takes room: 1200 bytes per curve and
    // started block of 200 samples, beside 58 for the trend itself.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "TR"; }
    // 100 x 50.
    void SetDefaultSize(DBase* object) override;

    // ----- fields the model has
    virtual int IsEraseTrendDataIOSupported() { return 0; }
    virtual int IsSampleFullIOSupported() { return 0; }
    virtual int IsSampleFullLimitSupported() { return 0; }
    virtual int IsYMaxValueIOSupported() { return 0; }
    virtual int IsYMinValueIOSupported() { return 0; }
    virtual int IsFrameSupported() { return 0; }
    virtual int IsGridColorSupported() { return 0; }
    virtual int IsGridSupported() { return 0; }
    virtual int IsGainSupported() { return 0; }
    virtual int IsOffsetSupported() { return 0; }
    virtual int IsPlotColorSupported() { return 0; }
    virtual int IsScaleColorSupported() { return 0; }
    virtual int IsBgColorSupported() { return 0; }
    virtual int IsTimeScaleDivSupported() { return 1; }
    virtual int IsTimeScaleTicSupported() { return 1; }
    virtual int IsTimeRangeSupported() { return 1; }
    virtual int IsSampleCountSupported() { return 1; }
    virtual int IsSampleIntervalSupported() { return 1; }
    virtual int IsValueFormSupported() { return 1; }
    virtual int IsYScaleSupported() { return 1; }
    virtual int IsEnableIOSupported() { return 0; }
    virtual int IsChannelIOSupported() { return 1; }
    virtual int IsNameSupported() { return 0; }

    // ----- checks: 0 (or 1001) when valid, else the error code
    // The whole trend; the first failing check with its field.
    virtual int Verify(DGrTrend* object, const DDataField*& offending);
    // A set address the driver does not call digital gives 1010.
    virtual int CheckEraseTrendDataIO(const DIOValue& io);
    virtual int CheckSampleFullIO(const DIOValue&) { return 1001; }
    virtual int CheckSampleFullLimit(const DUnsigned&) { return 1001; }
    virtual int CheckYMaxValueIO(const DIOValue&) { return 1001; }
    virtual int CheckYMinValueIO(const DIOValue&) { return 1001; }
    virtual int CheckGridColor(const DFColor&) { return 1001; }
    virtual int CheckGrid(const DDataField&) { return 1001; }
    virtual int CheckFrame(const DEnumerated&) { return 1001; }
    virtual int CheckGain(const DDouble&) { return 1001; }
    virtual int CheckOffset(const DDouble&) { return 1001; }
    virtual int CheckPlotColor(const DFColor&) { return 1001; }
    virtual int CheckScaleColor(const DFColor&) { return 1001; }
    virtual int CheckBgColor(const DFColor&) { return 1001; }
    virtual int CheckTimeScaleDiv(DFTimeHMS& time) { return CheckTimeText(time); }
    virtual int CheckTimeScaleTic(DFTimeHMS& time) { return CheckTimeText(time); }
    // A valid time that is not all zero.
    virtual int CheckTimeRange(DFTimeHMS& time);
    virtual int CheckSampleCount(const DUnsigned& count);
    virtual int CheckSampleInterval(DFTimeHMS& time);
    // Linear only; 1005 for a value outside the table.
    virtual int CheckValueForm(const DEnumerated& form);
    // 1005 outside 1..4.
    virtual int CheckYScale(const DEnumerated& scale);
    virtual int CheckEnableIO(const DIOValue&) { return 1001; }
    // The driver's check, then 1012 for a set address whose datatype the
    // curve field refuses.
    virtual int CheckChannelIO(const DIOValue& io);
    virtual int CheckName(const DString&) { return 1001; }

    // One to three numbers separated by ':' (hours up to 23, minutes and
    // seconds up to 59), else 1046; a valid text is rewritten "hh:mm:ss".
    virtual int CheckTimeText(DFTimeHMS& time);
    virtual int GetMaxSize() { return 65535; }
    virtual void SetDefaults(DGrTrend* object);
    virtual int GetMaxNameLength() { return 8; }
    // The form of the offset and gain calculator of the curves page.
    virtual int GetOffsetGainCalcForm() { return 1; }
    // Curves of one trend: 2 here, 6 from the models that draw six.
    virtual int GetChannelCount() { return 2; }
    // Trend objects a project may hold; 0 for no limit.
    virtual int GetMaxTrendCount() { return 0; }
    // Signed 16-bit (2) and BCD 16-bit (1024).
    virtual bool IsDatatypeAllowed(unsigned long datatype);

    // ----- record
    // Reals travel as their whole part, times as seconds; the reader
    // stores every field as it came.
    virtual int Encode(TransferMessage* message, DGrTrend* object);
    virtual int Decode(TransferMessage* message, DGrTrend* object);
    // Logaritm 1, else 0; YScale None 0, Left 1, Right 2, Both 3.
    virtual int ValueFormToCode(int form);
    virtual int YScaleToCode(int scale);
    virtual int ValueFormFromCode(int code);
    virtual int YScaleFromCode(int code);
    // The chart inside the trend: room for the time labels below and on
    // both sides, and for the value labels beside a scale.
    virtual void ComputePlotArea(const DGrTrend* object, int& left, int& top, int& right, int& bottom);
    // The scales and time axis as the terminal draws them.
    virtual void Draw(DGrTrend* object);
    // Takes a rectangle the editor asks for: moved inside the display, then
    // grown down and to the right (up and to the left at the display's
    // edge) until its plot area has room. A rectangle that cannot get a
    // plot area within the display is refused and the trend keeps its own.
    virtual void FitRect(DGrTrend* object, const DRect& r);

protected:
    // The plot area of the trend laid out in the rectangle: the raster
    // library's layout where one is installed, else the rule of
    // ComputePlotArea. False when there is none.
    bool LayoutPlotArea(const DGrTrend* object, const DRect& r, DRect& area);
};

// The VOX90 form with an enable signal and a name; every trend takes the
// same room.
class TOGrTrend_90_11 : public TOGrTrend {
public:
    using TOGrTrend::TOGrTrend;

    int GetSize(const DBase*) override { return 70; }
    int IsEnableIOSupported() override { return 1; }
    int IsNameSupported() override { return 1; }
    // A set address the driver does not call digital gives 1010.
    int CheckEnableIO(const DIOValue& io) override;
    // "DATABUFF" is the terminal's own (1005); 9 characters or more give
    // 1015, any character but letters, digits and '_' 1043.
    int CheckName(const DString& name) override;
    // The record ends with the enable signal and the name.
    int Encode(TransferMessage* message, DGrTrend* object) override;
    int Decode(TransferMessage* message, DGrTrend* object) override;
};

// The trend encoder of the current terminal; null without one.
TOGrTrend* GetCurrentTrendEncoder();
