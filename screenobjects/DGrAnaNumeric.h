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
    // The fields that ask the model's encoder: rows of kAsks (DGrAnaNumeric.cpp).
    enum AskRow : int {
        AskIO,
        AskPosition,
        AskMinValue,
        AskMaxValue,
        AskOffset,
        AskGain,
        AskDecimal,
        AskMan,
        AskAdjust,
        AskFrame,
        AskZeroFill,
        AskTextColor,
        AskBgColor,
        AskCount
    };
    static const FieldAsk kAsks[AskCount];
    template <class Base, int Row, TextLiteral Key = "", class Final = void>
    using Asked = AskedField<Base, DGrAnaNumeric, Row, Key, Final>;

    // The analog signal shown; printed with its datatype.
    using IOField = Asked<DisplayedAddress<DIOValue, true>, AskIO>;
    using PositionField = Asked<DFPosition, AskPosition>;
    ASKED_FIELD(MinValue, DFMinValue);
    ASKED_FIELD(MaxValue, DFMaxValue);
    ASKED_FIELD(Offset, DFOffset);
    ASKED_FIELD(Gain, DFGain);
    using DecimalField = Asked<DFDecimal, AskDecimal>;
    ASKED_FIELD(Man, DFMan);
    ASKED_FIELD(Adjust, DFTextAdjust);
    // Listed twice in the field list: the file, the binary form and the
    // comparison carry it twice.
    ASKED_FIELD(Frame, DFFrame);
    ASKED_FIELD(ZeroFill, DBoolean, "ZeroFill");
    // Also the object's foreground colour.
    ASKED_FIELD(TextColor, DFTextColor);
    ASKED_FIELD(BgColor, DFBgColor);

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
