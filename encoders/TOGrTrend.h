#pragma once
// The trend encoders: what a model offers of the trend, the chart of up to
// six analog signals over time. They say which fields the model has, check
// each field and the whole trend, give a new trend its defaults, size it in
// terminal memory, find its plot area and write and read the "TR" record.
// It also fits a trend the editor places or resizes to a plot area that
// has room, and draws its preview.

#include "docmodel/ErrorCodes.h"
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
class KeepingReader;
class TerminalDrawing;
struct DRect;

// The optional fields of a trend form, one row per model family; the
// colours follow from the model's display.
struct TrendFields {
    bool enableIOAndName = false;
    // The frame and the curves' gain and offset; such forms take no value
    // form.
    bool frameAndScaling = false;
    bool grid = false;
    bool sampleCount = true;
    // The sample-full signal and limit.
    bool sampleFull = false;
    // The Y range from registers.
    bool yRangeIO = false;
    bool eraseIO = false;
};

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

    // ----- fields the model has: those of its row of Fields, and no
    // colours in the base
    virtual int IsEraseTrendDataIOSupported() { return Fields().eraseIO; }
    virtual int IsSampleFullIOSupported() { return Fields().sampleFull; }
    virtual int IsSampleFullLimitSupported() { return Fields().sampleFull; }
    virtual int IsYMaxValueIOSupported() { return Fields().yRangeIO; }
    virtual int IsYMinValueIOSupported() { return Fields().yRangeIO; }
    virtual int IsFrameSupported() { return Fields().frameAndScaling; }
    virtual int IsGridColorSupported() { return 0; }
    virtual int IsGridSupported() { return Fields().grid; }
    virtual int IsGainSupported() { return Fields().frameAndScaling; }
    virtual int IsOffsetSupported() { return Fields().frameAndScaling; }
    virtual int IsPlotColorSupported() { return 0; }
    virtual int IsScaleColorSupported() { return 0; }
    virtual int IsBgColorSupported() { return 0; }
    virtual int IsTimeScaleDivSupported() { return 1; }
    virtual int IsTimeScaleTicSupported() { return 1; }
    virtual int IsTimeRangeSupported() { return 1; }
    virtual int IsSampleCountSupported() { return Fields().sampleCount; }
    virtual int IsSampleIntervalSupported() { return 1; }
    virtual int IsValueFormSupported() { return !Fields().frameAndScaling; }
    virtual int IsYScaleSupported() { return 1; }
    virtual int IsEnableIOSupported() { return Fields().enableIOAndName; }
    virtual int IsChannelIOSupported() { return 1; }
    virtual int IsNameSupported() { return Fields().enableIOAndName; }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // The whole trend; the first failing check with its field.
    virtual int Verify(DGrTrend* object, const DDataField*& offending);
    // A set address the driver does not call digital gives kErrIONotBit.
    virtual int CheckEraseTrendDataIO(const DIOValue& io);
    virtual int CheckSampleFullIO(const DIOValue&) { return kErrAccepted; }
    virtual int CheckSampleFullLimit(const DUnsigned&) { return kErrAccepted; }
    virtual int CheckYMaxValueIO(const DIOValue&) { return kErrAccepted; }
    virtual int CheckYMinValueIO(const DIOValue&) { return kErrAccepted; }
    virtual int CheckGridColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckGrid(const DDataField&) { return kErrAccepted; }
    virtual int CheckFrame(const DEnumerated&) { return kErrAccepted; }
    virtual int CheckGain(const DDouble&) { return kErrAccepted; }
    virtual int CheckOffset(const DDouble&) { return kErrAccepted; }
    virtual int CheckPlotColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckScaleColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckBgColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckTimeScaleDiv(DFTimeHMS& time) { return CheckTimeText(time); }
    virtual int CheckTimeScaleTic(DFTimeHMS& time) { return CheckTimeText(time); }
    // A valid time that is not all zero.
    virtual int CheckTimeRange(DFTimeHMS& time);
    virtual int CheckSampleCount(const DUnsigned& count);
    virtual int CheckSampleInterval(DFTimeHMS& time);
    // Linear only; kErrEntryNotValid for a value outside the table.
    virtual int CheckValueForm(const DEnumerated& form);
    // kErrEntryNotValid outside 1..4.
    virtual int CheckYScale(const DEnumerated& scale);
    virtual int CheckEnableIO(const DIOValue&) { return kErrAccepted; }
    // The driver's check, then kErrIONotWord for a set address whose datatype the
    // curve field refuses.
    virtual int CheckChannelIO(const DIOValue& io);
    virtual int CheckName(const DString&) { return kErrAccepted; }

    // One to three numbers separated by ':' (hours up to 23, minutes and
    // seconds up to 59), else kErrInvalidTime; a valid text is rewritten "hh:mm:ss".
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
    // The optional fields of the model's form: none here.
    virtual TrendFields Fields() const { return {}; }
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
    // A set address the driver does not call digital gives kErrIONotBit.
    int CheckEnableIO(const DIOValue& io) override;
    // "DATABUFF" is the terminal's own (kErrEntryNotValid); 9 characters or more give
    // kErrStringTooLong, any character but letters, digits and '_' kErrInvalidCharacter.
    int CheckName(const DString& name) override;
    // The record ends with the enable signal and the name.
    int Encode(TransferMessage* message, DGrTrend* object) override;
    int Decode(TransferMessage* message, DGrTrend* object) override;

protected:
    TrendFields Fields() const override { return {.enableIOAndName = true}; }
};

// The K-series trends from the K700 on: frame, grid, scaling and colours
// (where the model has colours), times normalised rather than refused, a
// name unique among the project's trends and data loggers, the terminal
// size by difference with the sample store, and the colour preview.
class TOGrTrend_K700 : public TOGrTrend_90_11 {
public:
    using TOGrTrend_90_11::TOGrTrend_90_11;

    // Only what differs from a new trend takes room, plus the samples.
    int GetSize(const DBase* object) override;
    int IsGridColorSupported() override;
    int IsPlotColorSupported() override;
    int IsScaleColorSupported() override;
    int IsBgColorSupported() override;

    int CheckGridColor(const DFColor& color) override;
    int CheckGrid(const DDataField&) override { return 0; }
    int CheckFrame(const DEnumerated& frame) override;
    // kErrValueTooSmall for 0.
    int CheckGain(const DDouble& value) override;
    int CheckOffset(const DDouble& value) override;
    int CheckPlotColor(const DFColor& color) override;
    int CheckScaleColor(const DFColor& color) override;
    int CheckBgColor(const DFColor& color) override;
    // kErrNotPositive for 0, kErrValueTooLarge above the model's most samples.
    int CheckSampleCount(const DUnsigned& count) override;
    int CheckValueForm(const DEnumerated&) override { return kErrAccepted; }
    // The VOX90 name rules, kErrFieldBlank for an empty name, then kErrNameNotUnique when another
    // trend or a data logger of the project has the name.
    int CheckName(const DString& name) override;
    // Hours above 99 become 99, minutes and seconds above 59 become 59.
    int CheckTimeText(DFTimeHMS& time) override;
    void SetDefaults(DGrTrend* object) override;
    int GetOffsetGainCalcForm() override { return 0; }
    int Encode(TransferMessage* message, DGrTrend* object) override;
    int Decode(TransferMessage* message, DGrTrend* object) override;
    // The record carries no plot area.
    void ComputePlotArea(const DGrTrend*, int&, int&, int&, int&) override {}
    // The colour preview; the layout's label font is kept in the object.
    void Draw(DGrTrend* object) override;
    // Moved inside the display, then grown down and to the right until the
    // curve area is not empty.
    void FitRect(DGrTrend* object, const DRect& r) override;

    // Bytes of sample storage: a 644-byte block per curve with an address
    // and started hundred samples.
    virtual int GetSampleBufferSize(const DGrTrend* object);
    virtual int GetMaxSampleCount() { return 4800; }

protected:
    TrendFields Fields() const override { return {.enableIOAndName = true, .frameAndScaling = true, .grid = true}; }
    // The fields every K record starts with, up to the frame; the sample
    // count only where the record has it.
    int EncodeCommon(TransferMessage* message, DGrTrend* object, bool sampleCount);
    void DecodeCommon(KeepingReader& read, DGrTrend* object, bool sampleCount);
    // The curve area of a rectangle as the preview lays it out.
    virtual bool LayOutCurveArea(DGrTrend* object, const DRect& r, DRect& area, int& font);
    // The preview's rectangle and curve area, the layout's label font kept
    // in the object; null without a drawing.
    TerminalDrawing* LayOutPreview(DGrTrend* object, DRect& r, DRect& area, int& font);
    int IsTouchModel();
};

// The K710: the K700's trend and preview.
class TOGrTrend_K710 : public TOGrTrend_K700 {
public:
    using TOGrTrend_K700::TOGrTrend_K700;
};

// The monochrome K300: no grid, sample count, enable signal or name; at
// most 10 trends in a project.
class TOGrTrend_K300 : public TOGrTrend_K700 {
public:
    using TOGrTrend_K700::TOGrTrend_K700;

    void SetDefaults(DGrTrend* object) override;
    int Encode(TransferMessage* message, DGrTrend* object) override;
    int Decode(TransferMessage* message, DGrTrend* object) override;
    void Draw(DGrTrend* object) override;
    int GetMaxTrendCount() override { return 10; }

protected:
    TrendFields Fields() const override { return {.frameAndScaling = true, .sampleCount = false}; }
};

// The K600 (and the K300 with historical trends): the K300 with name,
// sample count, enable signal, the Y range from registers and the
// sample-full and erase signals.
class TOGrTrend_K600 : public TOGrTrend_K300 {
public:
    using TOGrTrend_K300::TOGrTrend_K300;

    // The record holds five digits: kErrValueTooLarge from 100000 on.
    int CheckSampleFullLimit(const DUnsigned& limit) override;
    int Encode(TransferMessage* message, DGrTrend* object) override;
    int Decode(TransferMessage* message, DGrTrend* object) override;

protected:
    TrendFields Fields() const override
    {
        return {
            .enableIOAndName = true, .frameAndScaling = true, .sampleFull = true, .yRangeIO = true, .eraseIO = true};
    }
};

// Six curves, the Y range from registers and the sample-full signal, no
// size limit, and a sample store per curve by the datatype's width.
class TOGrTrend_K700_200 : public TOGrTrend_K700 {
public:
    using TOGrTrend_K700::TOGrTrend_K700;

    // The driver's check, then kErrIONotBit for a set address that is not digital.
    int CheckSampleFullIO(const DIOValue& io) override;
    // The record holds five digits: kErrValueTooLarge from 100000 on.
    int CheckSampleFullLimit(const DUnsigned& limit) override;
    // The driver's check; kErrDoubleWordUnsupported for a double word, kErrIONotWord for anything else
    // that is not a 16-bit word.
    int CheckYMaxValueIO(const DIOValue& io) override;
    int CheckYMinValueIO(const DIOValue& io) override;
    int GetSampleBufferSize(const DGrTrend* object) override;
    int GetMaxSize() override;
    int Encode(TransferMessage* message, DGrTrend* object) override;
    int Decode(TransferMessage* message, DGrTrend* object) override;
    void Draw(DGrTrend* object) override;
    int GetChannelCount() override { return 6; }

protected:
    TrendFields Fields() const override
    {
        return {.enableIOAndName = true, .frameAndScaling = true, .grid = true, .sampleFull = true, .yRangeIO = true};
    }
    bool LayOutCurveArea(DGrTrend* object, const DRect& r, DRect& area, int& font) override;
};

class TOGrTrend_K700_400 : public TOGrTrend_K700_200 {
public:
    using TOGrTrend_K700_200::TOGrTrend_K700_200;

protected:
    TrendFields Fields() const override
    {
        return {.enableIOAndName = true,
                .frameAndScaling = true,
                .grid = true,
                .sampleFull = true,
                .yRangeIO = true,
                .eraseIO = true};
    }
};

class TOGrTrend_K700_500 : public TOGrTrend_K700_400 {
public:
    using TOGrTrend_K700_400::TOGrTrend_K700_400;

    int GetMaxSampleCount() override { return 13000; }
    void SetDefaults(DGrTrend* object) override;
};

class TOGrTrend_K700_600 : public TOGrTrend_K700_500 {
public:
    using TOGrTrend_K700_500::TOGrTrend_K700_500;

    int GetMaxSampleCount() override { return 65534; }
};

// Curves of any datatype but the two the terminal cannot sample.
class TOGrTrend_WithDataType : public TOGrTrend_K700_600 {
public:
    using TOGrTrend_K700_600::TOGrTrend_K700_600;

    int GetMaxSampleCount() override { return 65534; }
    bool IsDatatypeAllowed(unsigned long datatype) override;
};

class TOGrTrend_TALVEN41_420 : public TOGrTrend_WithDataType {
public:
    using TOGrTrend_WithDataType::TOGrTrend_WithDataType;

    void SetDefaults(DGrTrend* object) override;
};

// The trend encoder of the current terminal; null without one.
TOGrTrend* GetCurrentTrendEncoder();
