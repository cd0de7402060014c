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
#include "screenobjects/AskedChoice.h"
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
    ASKED_FIELD(MinValue, DFMinValue);
    ASKED_FIELD(MaxValue, DFMaxValue);
    // The scale steps take every value alone; the object's check relates
    // them to the range.
    ASKED_FIELD(ScaleDiv, DFScaleDiv);
    ASKED_FIELD(ScaleTic, DFScaleTic);
    // The degrees the scale covers.
    ASKED_FIELD(Angle, DUnsigned, "Angle");
    ASKED_FIELD(Offset, DFOffset);
    ASKED_FIELD(Gain, DFGain);
    ASKED_FIELD(Frame, DFFrame);
    ASKED_FIELD(BgColor, DFBgColor);
    // Also the object's foreground colour.
    ASKED_FIELD(ScaleColor, DFScaleColor);
    ASKED_FIELD(NeedleColor, DFNeedleColor);
    // Where the band's first and second colour zones end.
    ASKED_FIELD(BarValue1, DDouble, "BarValue1");
    ASKED_FIELD(BarValue2, DDouble, "BarValue2");
    static EnumEntry kIndicatorChoices[3];
    using IndicatorField = AskedChoice<DEnumerated, DGrAnaSMeter, AskIndicator, "Indicator", kIndicatorChoices, Needle>;
    ASKED_FIELD(ShowBar, DBoolean, "ShowBar");
    // The band's three zones; in the field list only while ShowBar is set.
    ASKED_FIELD(BarColor1, DFColor, "BarColor1");
    ASKED_FIELD(BarColor2, DFColor, "BarColor2");
    ASKED_FIELD(BarColor3, DFColor, "BarColor3");

    DGrAnaSMeter();
    DGrAnaSMeter(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesMove; }
    // Verify: the encoder's check, the check result, then the unconnected address.
    DECLARE_ENCODED_KIND(DGrAnaSMeter, kKindGrAnaSMeter, "DiaGrAnaSMeter")

    // ----- graphic object operations
    // The encoder fits the rectangle to the dial.
    void SetRect(const DRect& r) override;
    void Draw() override;
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_ScaleColor; }
    int GetNameId() const override { return IDS_SPEEDOMETER; }

    IOField m_IO;
    IndicatorField m_Indicator;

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
    ASKED_FIELD(MinValue, DFMinValue);
    ASKED_FIELD(MaxValue, DFMaxValue);
    ASKED_FIELD(ScaleDiv, DFScaleDiv);
    ASKED_FIELD(ScaleTic, DFScaleTic);
    ASKED_FIELD(ValueForm, DFValueForm);
    ASKED_FIELD(Offset, DFOffset);
    ASKED_FIELD(Gain, DFGain);
    // Listed twice in the field list: the file, the binary form and the
    // comparison carry it twice.
    ASKED_FIELD(Frame, DFFrame);
    ASKED_FIELD(BgColor, DFBgColor);
    // Also the object's foreground colour.
    ASKED_FIELD(ScaleColor, DFScaleColor);
    ASKED_FIELD(NeedleColor, DFNeedleColor);

    DGrAnaVU();
    DGrAnaVU(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesSize | TakesMove; }
    // Verify: the encoder's check, the check result, then the unconnected address.
    DECLARE_ENCODED_KIND(DGrAnaVU, kKindGrAnaVU, "DiaGrAnaVU")

    // ----- graphic object operations
    void SetRect(const DRect& r) override;
    // The encoder draws the preview.
    void Draw() override;
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_ScaleColor; }
    int GetNameId() const override { return IDS_VU_METER; }

    IOField m_IO;

private:
    void ApplyDefaults();
};
