#pragma once
// The trend: a chart of up to six analog signals that the terminal samples
// at a fixed interval, with a Y range from constants or from two registers,
// scales, grid and colours, and three signals that enable the sampling,
// report a full sample store and erase it. Its name identifies the stored
// data and is unique among the project's trends and data loggers. Which
// fields a model has, their defaults and every check come from the current
// terminal's trend encoder.

#include "docmodel/AskedField.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFTimeHMS.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/AskedChoice.h"
#include "screenobjects/DGrBases.h"
#include "strings/shapesandgroups.h"

#include <functional>

class DGrTrend : public DGrDynFontFreeSize {
    DECLARE_SERIAL(DGrTrend)
    DECLARE_FIELD_LEVEL(DGrTrend, DGrDynFontFreeSize)
public:
    static constexpr int kCurves = 6;
    enum : int { ScaleOff = 1, ScaleLeft = 2, ScaleRight = 3, ScaleBoth = 4 };

    // The fields that ask the model's encoder: rows of kAsks (DGrTrend.cpp).
    enum AskRow : int {
        AskCurveIO,
        AskYMinValueIO,
        AskYMaxValueIO,
        AskEnableIO,
        AskSampleFullIO,
        AskEraseTrendDataIO,
        AskMinValue,
        AskMaxValue,
        AskScaleDiv,
        AskScaleTic,
        AskValueForm,
        AskYScale,
        AskFrame,
        AskBgColor,
        AskScaleColor,
        AskPlotColor,
        AskGain,
        AskOffset,
        AskGrid,
        AskGridColor,
        AskSampleInt,
        AskTimeRange,
        AskTimeScaleDiv,
        AskTimeScaleTic,
        AskSampleCount,
        AskSampleFullLimit,
        AskName,
        AskCount
    };
    static const FieldAsk kAsks[AskCount];
    template <class Base, int Row, TextLiteral Key = "", class Final = void>
    using Asked = AskedField<Base, DGrTrend, Row, Key, Final>;

    // The signal of one curve; "IO_n" in the file, a plain "IO" is curve 1.
    using CurveIOField = Asked<DisplayedAddress<DIOValue, true>, AskCurveIO>;
    // The registers of the Y range: signed or BCD 16-bit only.
    ASKED_FIELD(YMinValueIO, DIOValue, "YMinValueIO");
    ASKED_FIELD(YMaxValueIO, DIOValue, "YMaxValueIO");
    ASKED_FIELD(EnableIO, DIOValue, "EnableIO");
    ASKED_FIELD(SampleFullIO, DIOValue, "SampleFullIO");
    ASKED_FIELD(EraseTrendDataIO, DIOValue, "EraseTrendDataIO");
    // The Y range and scale; older files wrote them with a "Y" in front.
    using MinValueField = Asked<OldKeyword<DFMinValue, "YMinValue">, AskMinValue>;
    using MaxValueField = Asked<OldKeyword<DFMaxValue, "YMaxValue">, AskMaxValue>;
    using ScaleDivField = Asked<OldKeyword<DFScaleDiv, "YScaleDiv">, AskScaleDiv>;
    using ScaleTicField = Asked<OldKeyword<DFScaleTic, "YScaleTic">, AskScaleTic>;
    ASKED_FIELD(ValueForm, DFValueForm);
    static EnumEntry kYScaleChoices[4];
    using YScaleField = AskedChoice<DEnumerated, DGrTrend, AskYScale, "YScale", kYScaleChoices, ScaleRight>;
    // The four times of the trend, "hh:mm:ss".
    using SampleIntField = Asked<DFTimeHMS, AskSampleInt, "XSampleInt">;
    using TimeRangeField = Asked<DFTimeHMS, AskTimeRange, "XTimeRange">;
    // A time of the scale, first held to the length of the model's names.
    template <int Row, TextLiteral Key>
    struct ScaleTimeField : Asked<DFTimeHMS, Row, Key, ScaleTimeField<Row, Key>> {
        int IsValidText(const char* text) const override
        {
            return this->IsShortEnough(text) ? Asked<DFTimeHMS, Row, Key, ScaleTimeField>::IsValidText(text) : 0;
        }
    };
    using TimeScaleDivField = ScaleTimeField<AskTimeScaleDiv, "TimeScaleDiv">;
    using TimeScaleTicField = ScaleTimeField<AskTimeScaleTic, "TimeScaleTic">;
    using SampleCountField = Asked<DUnsigned, AskSampleCount, "XSampleCount">;
    ASKED_FIELD(SampleFullLimit, DUnsigned, "SampleFullLimit");
    ASKED_FIELD(Name, DFName);
    ASKED_FIELD(Frame, DFFrame);
    ASKED_FIELD(BgColor, DFBgColor);
    // Also the object's foreground colour.
    ASKED_FIELD(ScaleColor, DFScaleColor);
    using PlotColorField = Asked<DFColor, AskPlotColor, "PlotColor">;
    using GainField = Asked<DFGain, AskGain>;
    using OffsetField = Asked<DFOffset, AskOffset>;
    ASKED_FIELD(Grid, DFGrid);
    ASKED_FIELD(GridColor, DFGridColor);

    DGrTrend();
    DGrTrend(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesSize | TakesMove; }
    // The encoder's check, the check result, then the connection: in a
    // verification run at least one of the model's curves has a signal.
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DGrTrend, kKindGrTrend, "DiaGrTrend")
    // Clears the curves past the model's count and, where the trend can
    // have analog properties, turns the Y-range registers into the
    // properties MINVAL and MAXVAL.
    int RemoveUnsupported(int remove) override;
    // The scheme's six plot colours on a colour display.
    int ApplyColorScheme() override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- graphic object operations
    // The encoder fits the rectangle to a plot area with room.
    void SetRect(const DRect& r) override;
    void Draw() override;
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_ScaleColor; }
    int GetNameId() const override { return IDS_TREND; }

    // Whether the name of the edited trend or data logger is already taken
    // by another trend in a graphic block (grouped ones too) or by another
    // data logger; the stored object itself never counts, nor does an
    // empty name.
    static bool IsTrendNameUsed(const DBase* stored, const DBase* edited);
    // The project's data loggers are asked through this lookup: whether a
    // logger other than the stored object carries the name. The logger
    // list installs it; without one no logger holds any name.
    using LoggerNameLookup = std::function<bool(const DBase* stored, const CString& name)>;
    static void SetLoggerNameLookup(LoggerNameLookup lookup);
    // The calculator form of the curves page; 0 without an encoder.
    int GetPageVariant() const;

    CurveIOField m_IO[kCurves];
    MinValueField m_MinValue;
    MaxValueField m_MaxValue;
    SampleIntField m_XSampleInt;
    SampleCountField m_XSampleCount;
    TimeRangeField m_XTimeRange;
    YScaleField m_YScale;
    ScaleDivField m_ScaleDiv;
    ScaleTicField m_ScaleTic;
    TimeScaleDivField m_TimeScaleDiv;
    TimeScaleTicField m_TimeScaleTic;
    PlotColorField m_PlotColor[kCurves];
    GainField m_Gain[kCurves];
    OffsetField m_Offset[kCurves];

private:
    void ApplyDefaults();
    // Moves a Y-range register into a new analog property of the keyword
    // whose title is the string.
    void MoveRegisterToProperty(DIOValue& io, unsigned titleId);
};
