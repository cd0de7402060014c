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

    // The fields that ask the model's encoder; their rows are in DGrTrend.cpp.

    // The signal of one curve; "IO_n" in the file, a plain "IO" is curve 1.
    ASKED_TYPE(CurveIO, DisplayedAddress<DIOValue, true>);
    // The registers of the Y range: signed or BCD 16-bit only.
    ASKED_MEMBER(YMinValueIO, DIOValue, "YMinValueIO");
    ASKED_MEMBER(YMaxValueIO, DIOValue, "YMaxValueIO");
    ASKED_MEMBER(EnableIO, DIOValue, "EnableIO");
    ASKED_MEMBER(SampleFullIO, DIOValue, "SampleFullIO");
    ASKED_MEMBER(EraseTrendDataIO, DIOValue, "EraseTrendDataIO");
    // The Y range and scale; older files wrote them with a "Y" in front.
    ASKED_TYPE(MinValue, OldKeyword<DFMinValue, "YMinValue">);
    ASKED_TYPE(MaxValue, OldKeyword<DFMaxValue, "YMaxValue">);
    ASKED_TYPE(ScaleDiv, OldKeyword<DFScaleDiv, "YScaleDiv">);
    ASKED_TYPE(ScaleTic, OldKeyword<DFScaleTic, "YScaleTic">);
    ASKED_MEMBER(ValueForm, DFValueForm);
    static EnumEntry kYScaleChoices[4];
    ASKED_CHOICE(YScale, DEnumerated, "YScale", kYScaleChoices, ScaleRight);
    // The four times of the trend, "hh:mm:ss".
    ASKED_TYPE(SampleInt, DFTimeHMS, "XSampleInt");
    ASKED_TYPE(TimeRange, DFTimeHMS, "XTimeRange");
    // A time of the scale, first held to the length of the model's names.
    template <const FieldAsk& Row, TextLiteral Key>
    struct ScaleTimeField : Asked<Row, DFTimeHMS, Key, ScaleTimeField<Row, Key>> {
        int IsValidText(const char* text) const override
        {
            return this->IsShortEnough(text) ? Asked<Row, DFTimeHMS, Key, ScaleTimeField>::IsValidText(text) : 0;
        }
    };
    static const FieldAsk AskTimeScaleDiv, AskTimeScaleTic;
    using TimeScaleDivField = ScaleTimeField<AskTimeScaleDiv, "TimeScaleDiv">;
    using TimeScaleTicField = ScaleTimeField<AskTimeScaleTic, "TimeScaleTic">;
    ASKED_TYPE(SampleCount, DUnsigned, "XSampleCount");
    ASKED_MEMBER(SampleFullLimit, DUnsigned, "SampleFullLimit");
    ASKED_MEMBER(Name, DFName);
    ASKED_MEMBER(Frame, DFFrame);
    ASKED_MEMBER(BgColor, DFBgColor);
    // Also the object's foreground colour.
    ASKED_MEMBER(ScaleColor, DFScaleColor);
    ASKED_TYPE(PlotColor, DFColor, "PlotColor");
    ASKED_TYPE(Gain, DFGain);
    ASKED_TYPE(Offset, DFOffset);
    ASKED_MEMBER(Grid, DFGrid);
    ASKED_MEMBER(GridColor, DFGridColor);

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
