#pragma once
// The two dial instruments of graphic blocks, both showing one analog
// controller value with a needle over a scale: the speedometer, a circular
// dial over a chosen angle with an optional band of three colours and a
// needle, a bar or both as indicator, and the VU meter, a dial with a
// linear or logarithmic scale. Free-size objects whose defaults, fields on
// a model, checks and fitting come from the current terminal's encoders.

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

    // The analog signal; printed with its datatype.
    struct IOField : DIOValue {
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
        int IsDisplayedValue() const override { return 1; }
        int ShowsDatatype() const override { return 1; }
    };
    struct MinValueField : DFMinValue {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct MaxValueField : DFMaxValue {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    // The scale steps take every value alone; the object's check relates
    // them to the range.
    struct ScaleDivField : DFScaleDiv {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct ScaleTicField : DFScaleTic {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    // The degrees the scale covers.
    struct AngleField : DUnsigned {
        const char* GetKeyword() const override { return "Angle"; }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    struct OffsetField : DFOffset {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct GainField : DFGain {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct FrameField : DFFrame {
        int IsSupportedByTerminal() const override;
        int IsAllowed(int value) const override;
    };
    struct BgColorField : DFBgColor {
        DDataField* Clone() const override { return new BgColorField(*this); }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    // Also the object's foreground colour.
    struct ScaleColorField : DFScaleColor {
        DDataField* Clone() const override { return new ScaleColorField(*this); }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    struct NeedleColorField : DFNeedleColor {
        DDataField* Clone() const override { return new NeedleColorField(*this); }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    // Where the band's first and second colour zones end.
    struct BarValue1Field : DDouble {
        const char* GetKeyword() const override { return "BarValue1"; }
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct BarValue2Field : DDouble {
        const char* GetKeyword() const override { return "BarValue2"; }
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct IndicatorField : DEnumerated {
        const char* GetKeyword() const override { return "Indicator"; }
        int* GetValuePtr() const override { return &m_value; }
        const EnumArray& GetEnumArray() const override;
        int GetCount() const override { return 3; }
        int IsSupportedByTerminal() const override;
        int IsAllowed(int value) const override;
        mutable int m_value = Needle;
    };
    struct ShowBarField : DBoolean {
        const char* GetKeyword() const override { return "ShowBar"; }
        int IsSupportedByTerminal() const override;
    };
    // The band's three zones; in the field list only while ShowBar is set.
    template <int N>
    struct BarColorField : DFColor {
        const char* GetKeyword() const override;
        DDataField* Clone() const override { return new BarColorField(*this); }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };

    DGrAnaSMeter();
    DGrAnaSMeter(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    int CanHaveDigitalProperty() const override;
    int CanHaveAnalogProperty() const override;
    int CanHaveMoveFunc() const override;
    // The encoder's check, the check result, then the unconnected address.
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindGrAnaSMeter; }
    int EditProperties(int page) override { return EditInSheet("DiaGrAnaSMeter", page); }
    DBase* CreateSameType() const override { return new DGrAnaSMeter; }
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- graphic object operations
    // The encoder fits the rectangle to the dial.
    void SetRect(const DRect& r) override;
    void Draw() override;
    int GetBgColor(DFColor& out) const override;
    int GetFgColor(DFColor& out) const override;
    int SetBgColor(const DFColor& color) override;
    int SetFgColor(const DFColor& color) override;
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
    BarColorField<1> m_BarColor1;
    BarColorField<2> m_BarColor2;
    BarColorField<3> m_BarColor3;

private:
    void ApplyDefaults();
};

class DGrAnaVU : public DGrDynFontFreeSize {
    DECLARE_SERIAL(DGrAnaVU)
    DECLARE_FIELD_LEVEL(DGrAnaVU, DGrDynFontFreeSize)
public:
    struct IOField : DIOValue {
        int IsSupportedByTerminal() const override;
        int IsValidAddressText(const DIOValue& candidate) const override;
        int IsDisplayedValue() const override { return 1; }
        int ShowsDatatype() const override { return 1; }
    };
    struct MinValueField : DFMinValue {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct MaxValueField : DFMaxValue {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct ScaleDivField : DFScaleDiv {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct ScaleTicField : DFScaleTic {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct ValueFormField : DFValueForm {
        int IsSupportedByTerminal() const override;
        int IsAllowed(int value) const override;
    };
    struct OffsetField : DFOffset {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct GainField : DFGain {
        int IsSupportedByTerminal() const override;
        int IsInRange(double value) const override;
    };
    struct FrameField : DFFrame {
        int IsSupportedByTerminal() const override;
        int IsAllowed(int value) const override;
    };
    struct BgColorField : DFBgColor {
        DDataField* Clone() const override { return new BgColorField(*this); }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    // Also the object's foreground colour.
    struct ScaleColorField : DFScaleColor {
        DDataField* Clone() const override { return new ScaleColorField(*this); }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };
    struct NeedleColorField : DFNeedleColor {
        DDataField* Clone() const override { return new NeedleColorField(*this); }
        int IsSupportedByTerminal() const override;
        int IsInRange(int value) const override;
    };

    DGrAnaVU();
    DGrAnaVU(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    int CanHaveDigitalProperty() const override;
    int CanHaveAnalogProperty() const override;
    int CanHaveSizeFunc() const override;
    int CanHaveMoveFunc() const override;
    // The encoder's check, the check result, then the unconnected address.
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindGrAnaVU; }
    int EditProperties(int page) override { return EditInSheet("DiaGrAnaVU", page); }
    DBase* CreateSameType() const override { return new DGrAnaVU; }
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // ----- graphic object operations
    void SetRect(const DRect& r) override;
    // The encoder draws the preview.
    void Draw() override;
    int GetBgColor(DFColor& out) const override;
    int GetFgColor(DFColor& out) const override;
    int SetBgColor(const DFColor& color) override;
    int SetFgColor(const DFColor& color) override;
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
