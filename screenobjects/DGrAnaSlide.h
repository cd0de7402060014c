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

    // The fields that ask the model's encoder; their rows are in DGrAnaSlide.cpp.

    // The analog signal; printed with its datatype.
    ASKED_TYPE(IO, DisplayedAddress<DIOValue, true>);
    ASKED_MEMBER(MinValue, DFMinValue);
    ASKED_MEMBER(MaxValue, DFMaxValue);
    static EnumEntry kDirectionChoices[2];
    ASKED_CHOICE(Direction, DFDirection, "", kDirectionChoices, Up);
    ASKED_MEMBER(Man, DFMan);
    // The scale steps take every value alone; the object's check relates
    // them to the range.
    ASKED_MEMBER(ScaleDiv, DFScaleDiv);
    ASKED_MEMBER(ScaleTic, DFScaleTic);
    ASKED_MEMBER(Offset, DFOffset);
    ASKED_MEMBER(Gain, DFGain);
    ASKED_MEMBER(Frame, DFFrame);
    ASKED_MEMBER(BgColor, DFBgColor);
    // Also the object's foreground colour.
    ASKED_MEMBER(ScaleColor, DFScaleColor);
    ASKED_MEMBER(ButtonColor, DFColor, "ButtonColor");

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
