#pragma once
// The two dial instruments of graphic blocks, both showing one analog
// controller value with a needle over a scale: the speedometer, a circular
// dial over a chosen angle with an optional band of three colours and a
// needle, a bar or both as indicator, and the VU meter, a dial with a
// linear or logarithmic scale. Free-size objects whose defaults, fields on
// a model, checks and fitting come from the current terminal's encoders.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/instruments.h"

class DGrAnaSMeter : public DGrDynFontFreeSize {
    DECLARE_SERIAL(DGrAnaSMeter)
    DECLARE_FIELD_LEVEL(DGrAnaSMeter, DGrDynFontFreeSize)
public:
    enum : int { Needle = 0, Bar = 1, Both = 2 };

    // The fields that ask the model's encoder: rows of kAsks (DGrAnaMeters.cpp).
    enum AskRow : int {
        AskIO,
        AskMinValue,
        AskMaxValue,
        AskScaleDiv,
        AskScaleTic,
        AskAngle,
        AskOffset,
        AskGain,
        AskFrame,
        AskBgColor,
        AskScaleColor,
        AskNeedleColor,
        AskBarValue1,
        AskBarValue2,
        AskIndicator,
        AskShowBar,
        AskBarColor1,
        AskBarColor2,
        AskBarColor3,
        AskCount
    };
    static const FieldAsk kAsks[AskCount];
    template <class Base, int Row, TextLiteral Key = "", class Final = void>
    using Asked = AskedField<Base, DGrAnaSMeter, Row, Key, Final>;

    // The analog signal; printed with its datatype.
    using IOField = Asked<DisplayedAddress<DIOValue, true>, AskIO>;
    using MinValueField = Asked<DFMinValue, AskMinValue>;
    using MaxValueField = Asked<DFMaxValue, AskMaxValue>;
    // The scale steps take every value alone; the object's check relates
    // them to the range.
    using ScaleDivField = Asked<DFScaleDiv, AskScaleDiv>;
    using ScaleTicField = Asked<DFScaleTic, AskScaleTic>;
    // The degrees the scale covers.
    using AngleField = Asked<DUnsigned, AskAngle, "Angle">;
    using OffsetField = Asked<DFOffset, AskOffset>;
    using GainField = Asked<DFGain, AskGain>;
    using FrameField = Asked<DFFrame, AskFrame>;
    using BgColorField = Asked<DFBgColor, AskBgColor>;
    // Also the object's foreground colour.
    using ScaleColorField = Asked<DFScaleColor, AskScaleColor>;
    using NeedleColorField = Asked<DFNeedleColor, AskNeedleColor>;
    // Where the band's first and second colour zones end.
    using BarValue1Field = Asked<DDouble, AskBarValue1, "BarValue1">;
    using BarValue2Field = Asked<DDouble, AskBarValue2, "BarValue2">;
    struct IndicatorField : Asked<DEnumerated, AskIndicator, "Indicator", IndicatorField> {
        int* GetValuePtr() const override { return &m_value; }
        const EnumArray& GetEnumArray() const override;
        int GetCount() const override { return 3; }
        mutable int m_value = Needle;
    };
    using ShowBarField = Asked<DBoolean, AskShowBar, "ShowBar">;
    // The band's three zones; in the field list only while ShowBar is set.
    using BarColor1Field = Asked<DFColor, AskBarColor1, "BarColor1">;
    using BarColor2Field = Asked<DFColor, AskBarColor2, "BarColor2">;
    using BarColor3Field = Asked<DFColor, AskBarColor3, "BarColor3">;

    DGrAnaSMeter();
    DGrAnaSMeter(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesMove; }
    // The encoder's check, the check result, then the unconnected address.
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DGrAnaSMeter, kKindGrAnaSMeter, "DiaGrAnaSMeter")
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- graphic object operations
    // The encoder fits the rectangle to the dial.
    void SetRect(const DRect& r) override;
    void Draw() override;
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_ScaleColor; }
    int GetNameId() const override { return IDS_SPEEDOMETER; }

    IOField m_IO;
    MinValueField m_MinValue;
    MaxValueField m_MaxValue;
    ScaleDivField m_ScaleDiv;
    ScaleTicField m_ScaleTic;
    AngleField m_Angle;
    OffsetField m_Offset;
    GainField m_Gain;
    FrameField m_Frame;
    BgColorField m_BgColor;
    ScaleColorField m_ScaleColor;
    NeedleColorField m_NeedleColor;
    BarValue1Field m_BarValue1;
    BarValue2Field m_BarValue2;
    IndicatorField m_Indicator;
    ShowBarField m_ShowBar;
    BarColor1Field m_BarColor1;
    BarColor2Field m_BarColor2;
    BarColor3Field m_BarColor3;

private:
    void ApplyDefaults();
};

class DGrAnaVU : public DGrDynFontFreeSize {
    DECLARE_SERIAL(DGrAnaVU)
    DECLARE_FIELD_LEVEL(DGrAnaVU, DGrDynFontFreeSize)
public:
    // The fields that ask the model's encoder: rows of kAsks (DGrAnaMeters.cpp).
    enum AskRow : int {
        AskIO,
        AskMinValue,
        AskMaxValue,
        AskScaleDiv,
        AskScaleTic,
        AskValueForm,
        AskOffset,
        AskGain,
        AskFrame,
        AskBgColor,
        AskScaleColor,
        AskNeedleColor,
        AskCount
    };
    static const FieldAsk kAsks[AskCount];
    template <class Base, int Row, TextLiteral Key = "", class Final = void>
    using Asked = AskedField<Base, DGrAnaVU, Row, Key, Final>;

    using IOField = Asked<DisplayedAddress<DIOValue, true>, AskIO>;
    using MinValueField = Asked<DFMinValue, AskMinValue>;
    using MaxValueField = Asked<DFMaxValue, AskMaxValue>;
    using ScaleDivField = Asked<DFScaleDiv, AskScaleDiv>;
    using ScaleTicField = Asked<DFScaleTic, AskScaleTic>;
    using ValueFormField = Asked<DFValueForm, AskValueForm>;
    using OffsetField = Asked<DFOffset, AskOffset>;
    using GainField = Asked<DFGain, AskGain>;
    using FrameField = Asked<DFFrame, AskFrame>;
    using BgColorField = Asked<DFBgColor, AskBgColor>;
    // Also the object's foreground colour.
    using ScaleColorField = Asked<DFScaleColor, AskScaleColor>;
    using NeedleColorField = Asked<DFNeedleColor, AskNeedleColor>;

    DGrAnaVU();
    DGrAnaVU(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesSize | TakesMove; }
    // The encoder's check, the check result, then the unconnected address.
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DGrAnaVU, kKindGrAnaVU, "DiaGrAnaVU")
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- graphic object operations
    void SetRect(const DRect& r) override;
    // The encoder draws the preview.
    void Draw() override;
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_ScaleColor; }
    int GetNameId() const override { return IDS_VU_METER; }

    IOField m_IO;
    MinValueField m_MinValue;
    MaxValueField m_MaxValue;
    ScaleDivField m_ScaleDiv;
    ScaleTicField m_ScaleTic;
    ValueFormField m_ValueForm;
    OffsetField m_Offset;
    GainField m_Gain;
    // Listed twice in the field list: the file, the binary form and the
    // comparison carry it twice.
    FrameField m_Frame;
    BgColorField m_BgColor;
    ScaleColorField m_ScaleColor;
    NeedleColorField m_NeedleColor;

private:
    void ApplyDefaults();
};
