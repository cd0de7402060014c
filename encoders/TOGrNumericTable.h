#pragma once
// The numeric table encoder's base: what a new table starts with, the
// limits and checks of its fields, the check of the whole table (the last
// register, the range and the fit on the display), its pixel size, the
// placing in a rectangle, the "NT" record, the size in terminal memory and
// the preview; the K600 form measures and draws with library A.

#include "encoders/TOGrObject.h"

class DDataField;
class DDouble;
class DEnumerated;
class DFColor;
class DFFont;
class DGrNumericTable;
class DIOValue;
class DUnsigned;
struct DRect;

class TOGrNumericTable : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // Counted over what differs from a new table, then both object
    // overheads and 1.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "NT"; }

    // ----- fields the model has
    virtual int IsBgColorSupported() { return ModelHasColor(); }
    virtual int IsTextColorSupported() { return ModelHasColor(); }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // The field checks in the model's order (StartIO, Offset, Gain,
    // MinValue, MaxValue, the frames, the colours, the security level,
    // Columns, Rows, Direction), the last register (kErrEndIOOutOfBounds on StartIO), a
    // maximum below the minimum (kErrMinNotBelowMax on MinValue), then the fit on the
    // display (kErrValueTooLarge on Columns or Rows).
    virtual int Verify(DGrNumericTable* object, const DDataField*& offending);
    // kErrValueTooSmall for 0.
    virtual int CheckRows(const DUnsigned& rows);
    virtual int CheckColumns(const DUnsigned& columns);
    // Every order is valid.
    virtual int CheckDirection(const DEnumerated&) { return 0; }
    virtual int CheckItemFrame(const DEnumerated& frame);
    virtual int CheckTableFrame(const DEnumerated& frame);
    virtual int CheckBgColor(const DFColor& color) { return ModelCheckColor(color); }
    virtual int CheckTextColor(const DFColor& color) { return ModelCheckColor(color); }
    virtual int CheckMaxValue(const DDouble& value);
    virtual int CheckMinValue(const DDouble& value);
    // kErrValueTooSmall for 0.
    virtual int CheckGain(const DDouble& value);
    virtual int CheckOffset(const DDouble& value);
    // Up to the display's character columns, at most 20 (kErrValueTooLarge above).
    virtual int CheckDecimals(const DUnsigned& decimals);
    // 1 up to the same limit (kErrValueTooSmall below, kErrValueTooLarge above).
    virtual int CheckPositions(const DUnsigned& positions);
    // The driver's check, then kErrIONotWord for a set address that is not a single
    // word.
    virtual int CheckStartIO(const DIOValue& io);
    // Whether the controller driver calls the address's datatype a single
    // 16-bit word (always on models without driver datatypes).
    virtual int IsSingleWordDatatype(const DIOValue& io);
    // Horizontal 1, Vertical 0; back, any code but 0 is Horizontal.
    virtual int DirectionToCode(int direction);
    virtual int DirectionFromCode(int code);

    virtual void SetDefaults(DGrNumericTable* object);

    // ----- record
    // The cells, the position, the first register, the number format, the
    // frames, the colours where the model has them, the security level, the
    // resizable font's box where the model has such fonts and the object
    // number.
    virtual int Encode(TransferMessage* message, DGrNumericTable* object);
    // Starts from the defaults; a field that arrives empty keeps them.
    virtual int Decode(TransferMessage* message, DGrNumericTable* object);
    virtual void Draw(DGrNumericTable* object);

    // ----- geometry
    virtual int GetWidth(const DGrNumericTable* object);
    virtual int GetHeight(const DGrNumericTable* object);
    // Places the table at r's top-left: a resizable font takes r's size
    // within the display and the table's least size, a fixed font is the
    // largest the model accepts with which the table fits r and the display
    // width; then the table is moved inside the display.
    virtual void FitRect(DGrNumericTable* object, const DRect& r);

    // The most positions and decimals: the display's character columns,
    // at most 20.
    int GetPositionLimit() const;

protected:
    // The box of one table cell of chars characters in the font, with the
    // cell frame when framed: its left, top, right and bottom.
    void GetCellBox(const DFFont& font, int chars, int framed, int& left, int& top, int& right, int& bottom) const;
};

// The table of the monochrome K600 models: measured with library A in a
// fixed font and drawn with it, without colours.
class TOGrNumericTable_K600 : public TOGrNumericTable {
public:
    using TOGrNumericTable::TOGrNumericTable;

    void Draw(DGrNumericTable* object) override;
    int GetWidth(const DGrNumericTable* object) override;
    int GetHeight(const DGrNumericTable* object) override;

private:
    // Library A's box of one value in the table's font, started at
    // (left, top).
    void MeasureCell(const DGrNumericTable* object, int left, int top, int& right, int& bottom) const;
};

// The numeric table encoder of the current terminal; null without one.
TOGrNumericTable* GetCurrentNumericTableEncoder();
