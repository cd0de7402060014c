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

    // The fields that ask the model's encoder; their rows are in DGrNumericTable.cpp.

    // The first register; printed with its datatype.
    ASKED_TYPE(StartIO, DisplayedAddress<DIOValueNumTable, true>, "StartIO");
    ASKED_TYPE(Position, DFPosition);
    ASKED_MEMBER(MinValue, DFMinValue);
    ASKED_MEMBER(MaxValue, DFMaxValue);
    ASKED_MEMBER(Offset, DFOffset);
    ASKED_MEMBER(Gain, DFGain);
    ASKED_TYPE(Decimal, DFDecimal);
    ASKED_MEMBER(Man, DFMan);
    // Every alignment is valid.
    ASKED_MEMBER(Adjust, DFTextAdjust);
    // The frame round the table: the object's frame.
    ASKED_MEMBER(TableFrame, DFFrame, "TableFrame");
    // The frame of every cell.
    ASKED_MEMBER(ItemFrame, DFFrame, "ItemFrame");
    ASKED_MEMBER(ZeroFill, DBoolean, "ZeroFill");
    // Also the object's foreground colour.
    ASKED_MEMBER(TextColor, DFTextColor);
    ASKED_MEMBER(BgColor, DFBgColor);
    // Where the model has the table and security levels.
    ASKED_MEMBER(SecurityLevel, DFSecurityLevel);
    ASKED_MEMBER(Columns, DUnsigned, "Columns");
    ASKED_MEMBER(Rows, DUnsigned, "Rows");
    // The order in which the registers fill the cells; every order is
    // valid.
    static EnumEntry kDirectionChoices[2];
    ASKED_CHOICE(Direction, DFDirection, "", kDirectionChoices, Vertical);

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
    void Draw() override;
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

protected:
    // The table measures itself (GetWidth, GetHeight), not as a text.
    void GetExtent(int& width, int& height) const override
    {
        width = GetWidth();
        height = GetHeight();
    }
};
