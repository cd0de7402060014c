#pragma once
// The numeric table of graphic blocks: Rows x Columns cells, one controller
// register each, read from consecutive registers starting at StartIO and
// filling the cells in the order Direction gives. All cells share one
// number format (positions, decimals, offset and gain, a range, alignment,
// zero fill), a frame per cell and a frame round the table; when
// maneuverable the operator enters values. Its size comes from the font,
// the positions and the cell counts. Defaults, the fields a model has and
// every check come from the current terminal's numeric table encoder.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/AskedChoice.h"
#include "screenobjects/DGrBases.h"
#include "strings/diagramtables.h"

class DGrNumericTable : public DGrDynText {
    DECLARE_SERIAL(DGrNumericTable)
    DECLARE_FIELD_LEVEL(DGrNumericTable, DGrDynText)
public:
    enum : int { Vertical = 1, Horizontal = 2 };

    // The fields that ask the model's encoder: rows of kAsks (DGrNumericTable.cpp).
    enum AskRow : int {
        AskStartIO,
        AskPosition,
        AskMinValue,
        AskMaxValue,
        AskOffset,
        AskGain,
        AskDecimal,
        AskMan,
        AskAdjust,
        AskTableFrame,
        AskItemFrame,
        AskZeroFill,
        AskTextColor,
        AskBgColor,
        AskSecurityLevel,
        AskColumns,
        AskRows,
        AskDirection,
        AskCount
    };
    static const FieldAsk kAsks[AskCount];
    template <class Base, int Row, TextLiteral Key = "", class Final = void>
    using Asked = AskedField<Base, DGrNumericTable, Row, Key, Final>;

    // The first register; printed with its datatype.
    using StartIOField = Asked<DisplayedAddress<DIOValueNumTable, true>, AskStartIO, "StartIO">;
    using PositionField = Asked<DFPosition, AskPosition>;
    ASKED_FIELD(MinValue, DFMinValue);
    ASKED_FIELD(MaxValue, DFMaxValue);
    ASKED_FIELD(Offset, DFOffset);
    ASKED_FIELD(Gain, DFGain);
    using DecimalField = Asked<DFDecimal, AskDecimal>;
    ASKED_FIELD(Man, DFMan);
    // Every alignment is valid.
    ASKED_FIELD(Adjust, DFTextAdjust);
    // The frame round the table: the object's frame.
    ASKED_FIELD(TableFrame, DFFrame, "TableFrame");
    // The frame of every cell.
    ASKED_FIELD(ItemFrame, DFFrame, "ItemFrame");
    ASKED_FIELD(ZeroFill, DBoolean, "ZeroFill");
    // Also the object's foreground colour.
    ASKED_FIELD(TextColor, DFTextColor);
    ASKED_FIELD(BgColor, DFBgColor);
    // Where the model has the table and security levels.
    ASKED_FIELD(SecurityLevel, DFSecurityLevel);
    ASKED_FIELD(Columns, DUnsigned, "Columns");
    ASKED_FIELD(Rows, DUnsigned, "Rows");
    // The order in which the registers fill the cells; every order is
    // valid.
    static EnumEntry kDirectionChoices[2];
    using DirectionField = AskedChoice<DFDirection, DGrNumericTable, AskDirection, "", kDirectionChoices, Vertical>;

    DGrNumericTable();

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesAll; }
    // Verify: the encoder's check, the check result, then the unconnected address.
    DECLARE_ENCODED_KIND(DGrNumericTable, kKindGrNumericTable, "DiaGrNumericTable")
    // StartIO and the Rows x Columns - 1 registers after it.
    int AddIOReferences(IORefRange* range) override;

    // ----- graphic object operations
    int GetWidth() const override;
    int GetHeight() const override;
    void SetRect(const DRect& r) override;
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_TextColor; }
    int GetNameId() const override { return IDS_NUMERIC_TABLE; }

    // ----- text geometry: the positions of a cell, at least one
    int GetCharCount() const override;
    int GetFrame() const override { return m_TableFrame.GetValue(); }

    StartIOField m_StartIO;
    PositionField m_Positions;
    DecimalField m_Decimals;
    DirectionField m_Direction;
};
