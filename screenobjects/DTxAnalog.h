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
    // The fields that ask the model's encoder; their rows are in DTxAnalog.cpp.
    ASKED_TYPE(IO, DisplayedAddress<DIOValue, true>);
    ASKED_TYPE(Position, DFPosition);
    ASKED_MEMBER(MinValue, DFMinValue);
    ASKED_MEMBER(MaxValue, DFMaxValue);
    ASKED_MEMBER(Offset, DFOffset);
    ASKED_MEMBER(Gain, DFGain);
    ASKED_TYPE(Decimal, DFDecimal);
    ASKED_MEMBER(Man, DFMan);
    ASKED_MEMBER(SecurityLevel, DFSecurityLevel);
    ASKED_MEMBER(ZeroFill, DBoolean, "ZeroFill");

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

    // The fields that ask the model's encoder; their rows are in DTxAnalog.cpp.
    ASKED_TYPE(IO, DisplayedAddress<DIOValue, true>);
    ASKED_TYPE(Position, DFPosition);
    ASKED_MEMBER(MinValue, DFMinValue);
    ASKED_MEMBER(MaxValue, DFMaxValue);
    ASKED_MEMBER(Offset, DFOffset);
    ASKED_MEMBER(Gain, DFGain);
    static EnumEntry kDirectionChoices[2];
    ASKED_CHOICE(Direction, DFDirection, "", kDirectionChoices, Left, -1);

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
