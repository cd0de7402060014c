#pragma once
// The analog numeric of graphic blocks: an analog controller value shown as
// Offset + Gain x value in a terminal font, with a fixed number of positions
// and decimals; when maneuverable the operator enters a new value through
// it. Its size follows from its font and its positions. Defaults, the
// fields a model has and every check come from the current terminal's
// analog numeric encoder.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/DGrBases.h"
#include "strings/instruments.h"

class DGrAnaNumeric : public DGrDynText {
    DECLARE_SERIAL(DGrAnaNumeric)
    DECLARE_FIELD_LEVEL(DGrAnaNumeric, DGrDynText)
public:
    // The fields that ask the model's encoder; their rows are in DGrAnaNumeric.cpp.

    // The analog signal shown; printed with its datatype.
    ASKED_TYPE(IO, DisplayedAddress<DIOValue, true>);
    ASKED_TYPE(Position, DFPosition);
    ASKED_MEMBER(MinValue, DFMinValue);
    ASKED_MEMBER(MaxValue, DFMaxValue);
    ASKED_MEMBER(Offset, DFOffset);
    ASKED_MEMBER(Gain, DFGain);
    ASKED_TYPE(Decimal, DFDecimal);
    ASKED_MEMBER(Man, DFMan);
    ASKED_MEMBER(Adjust, DFTextAdjust);
    // Listed twice in the field list: the file, the binary form and the
    // comparison carry it twice.
    ASKED_MEMBER(Frame, DFFrame);
    ASKED_MEMBER(ZeroFill, DBoolean, "ZeroFill");
    // Also the object's foreground colour.
    ASKED_MEMBER(TextColor, DFTextColor);
    ASKED_MEMBER(BgColor, DFBgColor);

    DGrAnaNumeric();
    DGrAnaNumeric(int x, int y);

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesAll; }
    // Verify: the encoder's check, the check result, then the unconnected address.
    DECLARE_ENCODED_KIND(DGrAnaNumeric, kKindGrAnaNumeric, "DiaGrAnaNumeric")

    // ----- graphic object operations
    void Draw() override;
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_TextColor; }
    int GetNameId() const override { return IDS_GRAPHIC_ANALOG_NUMERIC; }

    // ----- text geometry: the positions, at least one
    int GetCharCount() const override;
    int GetFrame() const override { return m_Frame.GetValue(); }

    IOField m_IO;
    PositionField m_Positions;
    DecimalField m_Decimals;
    DFSecurityLevel m_SecurityLevel;

private:
    void ApplyDefaults();
};
