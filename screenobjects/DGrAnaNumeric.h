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
    using MinValueField = Asked<DFMinValue, AskMinValue>;
    using MaxValueField = Asked<DFMaxValue, AskMaxValue>;
    using OffsetField = Asked<DFOffset, AskOffset>;
    using GainField = Asked<DFGain, AskGain>;
    using DecimalField = Asked<DFDecimal, AskDecimal>;
    using ManField = Asked<DFMan, AskMan>;
    using AdjustField = Asked<DFTextAdjust, AskAdjust>;
    using FrameField = Asked<DFFrame, AskFrame>;
    using ZeroFillField = Asked<DBoolean, AskZeroFill, "ZeroFill">;
    // Also the object's foreground colour.
    using TextColorField = Asked<DFTextColor, AskTextColor>;
    using BgColorField = Asked<DFBgColor, AskBgColor>;

    DGrAnaNumeric();
    DGrAnaNumeric(int x, int y);

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    unsigned GetDynFunctions() const override { return TakesAll; }
    // The encoder's check, the check result, then the unconnected address.
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DGrAnaNumeric, kKindGrAnaNumeric, "DiaGrAnaNumeric")
    int RemoveUnsupported(int apply) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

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
    MinValueField m_MinValue;
    MaxValueField m_MaxValue;
    OffsetField m_Offset;
    GainField m_Gain;
    DecimalField m_Decimals;
    ManField m_Man;
    AdjustField m_Adjust;
    // Listed twice in the field list: the file, the binary form and the
    // comparison carry it twice.
    FrameField m_Frame;
    ZeroFillField m_ZeroFill;
    TextColorField m_TextColor;
    BgColorField m_BgColor;
    DFSecurityLevel m_SecurityLevel;

private:
    void ApplyDefaults();
};
