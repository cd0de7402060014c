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

    // The fields that ask the model's encoder; their rows are in DGrAnaMeters.cpp.

    // The analog signal; printed with its datatype.
    ASKED_TYPE(IO, DisplayedAddress<DIOValue, true>);
    ASKED_MEMBER(MinValue, DFMinValue);
    ASKED_MEMBER(MaxValue, DFMaxValue);
    // The scale steps take every value alone; the object's check relates
    // them to the range.
    ASKED_MEMBER(ScaleDiv, DFScaleDiv);
    ASKED_MEMBER(ScaleTic, DFScaleTic);
    // The degrees the scale covers.
    ASKED_MEMBER(Angle, DUnsigned, "Angle");
    ASKED_MEMBER(Offset, DFOffset);
    ASKED_MEMBER(Gain, DFGain);
    ASKED_MEMBER(Frame, DFFrame);
    ASKED_MEMBER(BgColor, DFBgColor);
    // Also the object's foreground colour.
    ASKED_MEMBER(ScaleColor, DFScaleColor);
    ASKED_MEMBER(NeedleColor, DFNeedleColor);
    // Where the band's first and second colour zones end.
    ASKED_MEMBER(BarValue1, DDouble, "BarValue1");
    ASKED_MEMBER(BarValue2, DDouble, "BarValue2");
    static EnumEntry kIndicatorChoices[3];
    ASKED_CHOICE(Indicator, DEnumerated, "Indicator", kIndicatorChoices, Needle);
    ASKED_MEMBER(ShowBar, DBoolean, "ShowBar");
    // The band's three zones; in the field list only while ShowBar is set.
    ASKED_MEMBER(BarColor1, DFColor, "BarColor1");
    ASKED_MEMBER(BarColor2, DFColor, "BarColor2");
    ASKED_MEMBER(BarColor3, DFColor, "BarColor3");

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
    // The fields that ask the model's encoder; their rows are in DGrAnaMeters.cpp.
    ASKED_TYPE(IO, DisplayedAddress<DIOValue, true>);
    ASKED_MEMBER(MinValue, DFMinValue);
    ASKED_MEMBER(MaxValue, DFMaxValue);
    ASKED_MEMBER(ScaleDiv, DFScaleDiv);
    ASKED_MEMBER(ScaleTic, DFScaleTic);
    ASKED_MEMBER(ValueForm, DFValueForm);
    ASKED_MEMBER(Offset, DFOffset);
    ASKED_MEMBER(Gain, DFGain);
    // Listed twice in the field list: the file, the binary form and the
    // comparison carry it twice.
    ASKED_MEMBER(Frame, DFFrame);
    ASKED_MEMBER(BgColor, DFBgColor);
    // Also the object's foreground colour.
    ASKED_MEMBER(ScaleColor, DFScaleColor);
    ASKED_MEMBER(NeedleColor, DFNeedleColor);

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
