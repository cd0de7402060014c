#pragma once
// The slider of graphic blocks: an analog controller value shown as the
// position of a button on a scaled track, upwards or to the right; when
// maneuverable the operator moves the button to write a new value. A
// free-size object whose defaults, fields on a model, checks and smallest
// size come from the current terminal's slider encoder.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/AskedChoice.h"
#include "screenobjects/DGrBases.h"
#include "strings/instruments.h"

class DGrAnaSlide : public DGrDynFontFreeSize {
    DECLARE_SERIAL(DGrAnaSlide)
    DECLARE_FIELD_LEVEL(DGrAnaSlide, DGrDynFontFreeSize)
public:
    enum : int { Up = 1, Right = 2 };

    // The fields that ask the model's encoder: rows of kAsks (DGrAnaSlide.cpp).
    enum AskRow : int {
        AskIO,
        AskMinValue,
        AskMaxValue,
        AskDirection,
        AskMan,
        AskScaleDiv,
        AskScaleTic,
        AskOffset,
        AskGain,
        AskFrame,
        AskBgColor,
        AskScaleColor,
        AskButtonColor,
        AskCount
    };
    static const FieldAsk kAsks[AskCount];
    template <class Base, int Row, TextLiteral Key = "", class Final = void>
    using Asked = AskedField<Base, DGrAnaSlide, Row, Key, Final>;

    // The analog signal; printed with its datatype.
    using IOField = Asked<DisplayedAddress<DIOValue, true>, AskIO>;
    ASKED_FIELD(MinValue, DFMinValue);
    ASKED_FIELD(MaxValue, DFMaxValue);
    static EnumEntry kDirectionChoices[2];
    using DirectionField = AskedChoice<DFDirection, DGrAnaSlide, AskDirection, "", kDirectionChoices, Up>;
    ASKED_FIELD(Man, DFMan);
    // The scale steps take every value alone; the object's check relates
    // them to the range.
    ASKED_FIELD(ScaleDiv, DFScaleDiv);
    ASKED_FIELD(ScaleTic, DFScaleTic);
    ASKED_FIELD(Offset, DFOffset);
    ASKED_FIELD(Gain, DFGain);
    ASKED_FIELD(Frame, DFFrame);
    ASKED_FIELD(BgColor, DFBgColor);
    // Also the object's foreground colour.
    ASKED_FIELD(ScaleColor, DFScaleColor);
    ASKED_FIELD(ButtonColor, DFColor, "ButtonColor");

    DGrAnaSlide();
    DGrAnaSlide(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesAll; }
    // Verify: the encoder's check, the check result, then the unconnected address.
    DECLARE_ENCODED_KIND(DGrAnaSlide, kKindGrAnaSlide, "DiaGrAnaSlide")

    // ----- graphic object operations
    void SetRect(const DRect& r) override;
    // The encoder draws the preview.
    void Draw() override;
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_ScaleColor; }
    int GetNameId() const override { return IDS_SLIDE; }

    IOField m_IO;
    DirectionField m_Direction;
    DFSecurityLevel m_SecurityLevel;

private:
    void ApplyDefaults();
};
