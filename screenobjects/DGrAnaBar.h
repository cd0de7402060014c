#pragma once
// The two graphic objects that show one analog value: the bar graph, a
// free-size bar filled between a minimum and a maximum with an optional
// scale, box, frame and min/max indicators, and the analog fill, a point
// from which the terminal fills the enclosed area by the value. Their
// defaults, the fields they have on a model and every value check come
// from the current terminal's encoder of their kind.

#include "docmodel/AskedField.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/AskedChoice.h"
#include "screenobjects/DGrBases.h"
#include "strings/graphicobjects.h"

class DGrAnaBar : public DGrDynFontFreeSize {
    DECLARE_SERIAL(DGrAnaBar)
    DECLARE_FIELD_LEVEL(DGrAnaBar, DGrDynFontFreeSize)
public:
    enum : int { Up = 1, Down = 2, Right = 3, Left = 4 };
    enum : int { None = 1, MinMax = 2, Max = 3, Min = 4 };

    // The fields that ask the model's encoder: rows of kAsks (DGrAnaBar.cpp).
    enum AskRow : int {
        AskIO,
        AskMinValue,
        AskMaxValue,
        AskDirection,
        AskScale,
        AskBox,
        AskIndicator,
        AskScaleDiv,
        AskScaleTic,
        AskPattern,
        AskOffset,
        AskGain,
        AskFrame,
        AskBgColor,
        AskScaleColor,
        AskFillColor,
        AskCount
    };
    static const FieldAsk kAsks[AskCount];
    template <class Base, int Row, TextLiteral Key = "", class Final = void>
    using Asked = AskedField<Base, DGrAnaBar, Row, Key, Final>;

    // The analog signal shown; printed with its datatype.
    using IOField = Asked<DisplayedAddress<DIOValue, true>, AskIO>;
    ASKED_FIELD(MinValue, DFMinValue);
    ASKED_FIELD(MaxValue, DFMaxValue);
    static EnumEntry kDirectionChoices[4];
    using DirectionField = AskedChoice<DFDirection, DGrAnaBar, AskDirection, "", kDirectionChoices, Up>;
    ASKED_FIELD(Scale, DBoolean, "Scale");
    ASKED_FIELD(Box, DBoolean, "Box");
    static EnumEntry kIndicatorChoices[4];
    using IndicatorField = AskedChoice<DEnumerated, DGrAnaBar, AskIndicator, "Indicator", kIndicatorChoices, MinMax>;
    ASKED_FIELD(ScaleDiv, DFScaleDiv);
    ASKED_FIELD(ScaleTic, DFScaleTic);
    ASKED_FIELD(Pattern, DFPattern);
    ASKED_FIELD(Offset, DFOffset);
    ASKED_FIELD(Gain, DFGain);
    ASKED_FIELD(Frame, DFFrame);
    ASKED_FIELD(BgColor, DFBgColor);
    // Also the object's foreground colour.
    ASKED_FIELD(ScaleColor, DFScaleColor);
    ASKED_FIELD(FillColor, DFColor, "FillColor");

    DGrAnaBar();
    DGrAnaBar(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesSize | TakesMove; }
    // Verify: the encoder's check, the check result, then the unconnected address.
    DECLARE_ENCODED_KIND(DGrAnaBar, kKindGrAnaBar, "DiaGrAnaBar")

    // ----- graphic object operations
    void SetRect(const DRect& r) override;
    void GetDrawRect(DRect& out) const override;
    void Draw() override;
    int GetPattern(DFPattern& out) const override;
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_ScaleColor; }
    int SetPattern(const DFPattern& pattern) override;
    int GetNameId() const override { return IDS_BARGRAPH; }

    IOField m_IO;
    DirectionField m_Direction;
    IndicatorField m_Indicator;

private:
    void ApplyDefaults();
};

class DGrAnaFill : public DGrDynFixSize {
    DECLARE_SERIAL(DGrAnaFill)
    DECLARE_FIELD_LEVEL(DGrAnaFill, DGrDynFixSize)
public:
    // The fields that ask the model's encoder: rows of kAsks (DGrAnaBar.cpp).
    enum AskRow : int { AskIO, AskCount };
    static const FieldAsk kAsks[AskCount];
    template <class Base, int Row, TextLiteral Key = "", class Final = void>
    using Asked = AskedField<Base, DGrAnaFill, Row, Key, Final>;

    using IOField = Asked<DisplayedAddress<DIOValue, true>, AskIO>;

    DGrAnaFill();
    DGrAnaFill(int x, int y);

    // ----- document object operations
    void Reset() override;
    DECLARE_ENCODED_KIND(DGrAnaFill, kKindGrAnaFill, "DiaGrAnaFill")

    // ----- graphic object operations: the fill point with a 5 x 5 marker
    bool IntersectsRect(const DRect& r) const override;
    bool IntersectsRect(int left, int top, int right, int bottom) const override;
    bool HitTest(const DPoint& p) const override { return HitTest(p.x, p.y); }
    bool HitTest(int x, int y) const override;
    bool GetHandle(int index, int& cursorKind, DPoint& position) const override;
    void GetDrawRect(DRect& out) const override;
    void Draw() override;
    int GetNameId() const override { return IDS_ANALOG_FILLER; }

    IOField m_IO;

private:
    void ApplyDefaults();
};
