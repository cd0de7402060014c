#pragma once
// The text-block objects that show an analog value: the analog numeric
// (the value as a number in a run of cells) and the bar graph (the value as
// a bar of cells). The value shown is value × Gain + Offset within MinValue
// and MaxValue. Defaults, which fields apply and the checks come from the
// terminal's encoder of the kind.

#include "docmodel/AskedField.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/AskedChoice.h"
#include "screenobjects/DTxObject.h"

class TextLineStream;

class DTxAnaNumeric : public DTxDynamic {
    DECLARE_SERIAL(DTxAnaNumeric)
    DECLARE_FIELD_LEVEL(DTxAnaNumeric, DTxDynamic)
public:
    // The fields that ask the model's encoder: rows of kAsks (DTxAnalog.cpp).
    enum AskRow : int {
        AskIO,
        AskPosition,
        AskMinValue,
        AskMaxValue,
        AskOffset,
        AskGain,
        AskDecimal,
        AskMan,
        AskSecurityLevel,
        AskZeroFill,
        AskCount
    };
    static const FieldAsk kAsks[AskCount];
    template <class Base, int Row, TextLiteral Key = "", class Final = void>
    using Asked = AskedField<Base, DTxAnaNumeric, Row, Key, Final>;

    using IOField = Asked<DisplayedAddress<DIOValue, true>, AskIO>;
    using PositionField = Asked<DFPosition, AskPosition>;
    ASKED_FIELD(MinValue, DFMinValue);
    ASKED_FIELD(MaxValue, DFMaxValue);
    ASKED_FIELD(Offset, DFOffset);
    ASKED_FIELD(Gain, DFGain);
    using DecimalField = Asked<DFDecimal, AskDecimal>;
    ASKED_FIELD(Man, DFMan);
    ASKED_FIELD(SecurityLevel, DFSecurityLevel);
    ASKED_FIELD(ZeroFill, DBoolean, "ZeroFill");

    DTxAnaNumeric();

    void Reset() override;
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DTxAnaNumeric, kKindTxAnaNumeric, "DiaTxAnaNumeric")
    int RemoveUnsupported(int remove) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    unsigned GetLength() const override { return unsigned(m_Positions.GetValue()); }

    // The order of the alarm comparison: the address, then Positions,
    // MinValue, MaxValue, Offset, Gain, Decimals, Man and SecurityLevel.
    bool IsLess(const DTxAnaNumeric& other) const;
    // Neither less than nor equal to the other.
    bool IsGreater(const DTxAnaNumeric& other) const;

    // Reads an "Analog" section of the earlier format: the key lines after
    // the header up to the next section. handle is the object's number in
    // the rows of its block. The stream's state after the last line read.
    bool ReadBlockImport(TextLineStream& in, int& handle);

    IOField m_IO;
    PositionField m_Positions;
    DecimalField m_Decimals;

private:
    void ApplyDefaults();
};

class DTxAnaBar : public DTxDynamic {
    DECLARE_SERIAL(DTxAnaBar)
    DECLARE_FIELD_LEVEL(DTxAnaBar, DTxDynamic)
public:
    enum Direction : int { Left = 1, Right = 2 };

    // The fields that ask the model's encoder: rows of kAsks (DTxAnalog.cpp).
    enum AskRow : int { AskIO, AskPosition, AskMinValue, AskMaxValue, AskOffset, AskGain, AskDirection, AskCount };
    static const FieldAsk kAsks[AskCount];
    template <class Base, int Row, TextLiteral Key = "", class Final = void>
    using Asked = AskedField<Base, DTxAnaBar, Row, Key, Final>;

    using IOField = Asked<DisplayedAddress<DIOValue, true>, AskIO>;
    using PositionField = Asked<DFPosition, AskPosition>;
    ASKED_FIELD(MinValue, DFMinValue);
    ASKED_FIELD(MaxValue, DFMaxValue);
    ASKED_FIELD(Offset, DFOffset);
    ASKED_FIELD(Gain, DFGain);
    static EnumEntry kDirectionChoices[2];
    using DirectionField = AskedChoice<DFDirection, DTxAnaBar, AskDirection, "", kDirectionChoices, Left, -1>;

    DTxAnaBar();

    void Reset() override;
    int Verify(void* context) override;
    DECLARE_SHEET_KIND(DTxAnaBar, kKindTxAnaBar, "DiaTxAnaBarGraph")
    int RemoveUnsupported(int remove) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    unsigned GetLength() const override { return unsigned(m_Positions.GetValue()); }

    // Reads a "Bar graph" section of the earlier format (see the analog
    // numeric).
    bool ReadBlockImport(TextLineStream& in, int& handle);

    IOField m_IO;
    PositionField m_Positions;
    DirectionField m_Direction;

private:
    void ApplyDefaults();
};
