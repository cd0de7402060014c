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

    // The fields that ask the model's encoder; their rows are in DGrAnaBar.cpp.

    // The analog signal shown; printed with its datatype.
    ASKED_TYPE(IO, DisplayedAddress<DIOValue, true>);
    ASKED_MEMBER(MinValue, DFMinValue);
    ASKED_MEMBER(MaxValue, DFMaxValue);
    static EnumEntry kDirectionChoices[4];
    ASKED_CHOICE(Direction, DFDirection, "", kDirectionChoices, Up);
    ASKED_MEMBER(Scale, DBoolean, "Scale");
    ASKED_MEMBER(Box, DBoolean, "Box");
    static EnumEntry kIndicatorChoices[4];
    ASKED_CHOICE(Indicator, DEnumerated, "Indicator", kIndicatorChoices, MinMax);
    ASKED_MEMBER(ScaleDiv, DFScaleDiv);
    ASKED_MEMBER(ScaleTic, DFScaleTic);
    ASKED_MEMBER(Pattern, DFPattern);
    ASKED_MEMBER(Offset, DFOffset);
    ASKED_MEMBER(Gain, DFGain);
    ASKED_MEMBER(Frame, DFFrame);
    ASKED_MEMBER(BgColor, DFBgColor);
    // Also the object's foreground colour.
    ASKED_MEMBER(ScaleColor, DFScaleColor);
    ASKED_MEMBER(FillColor, DFColor, "FillColor");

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
    // The analog signal asks the model's encoder; its row is in DGrAnaBar.cpp.
    ASKED_TYPE(IO, DisplayedAddress<DIOValue, true>);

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
