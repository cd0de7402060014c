#pragma once
// The analog numeric encoders: the number of one analog value in a
// terminal font, in the VOX90 form, the K700 form with colours and the
// K300 form without them. They give a new analog numeric its defaults, say
// which fields the model has, check them, write and read the "NU" record,
// size it in terminal memory and draw the preview.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrInstrument.h"

class DDataField;
class DDouble;
class DEnumerated;
class DFColor;
class DGrAnaNumeric;
class DIOValue;
class DUnsigned;

class TOGrAnaNumeric : public TOGrInstrument {
public:
    using TOGrInstrument::TOGrInstrument;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 30; }
    const char* GetRecordCode() override { return "NU"; }

    // ----- fields the model has
    virtual int IsBgColorApplicable(const DDataField*) { return 0; }
    virtual int IsTextColorApplicable(const DDataField*) { return 0; }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // IO, Offset, Gain, MinValue, MaxValue, Frame, TextColor, BgColor and
    // the security level, the first failure with its field; then a maximum
    // below the minimum (kErrMinNotBelowMax on MinValue).
    virtual int Validate(DGrAnaNumeric* object, const DDataField*& offending);
    virtual int CheckBgColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckTextColor(const DFColor&) { return kErrAccepted; }
    // Up to the display's character columns, at most 20 (kErrValueTooLarge above).
    virtual int CheckDecimals(const DUnsigned& decimals);
    // 1 up to the same limit (kErrValueTooSmall below, kErrValueTooLarge above).
    virtual int CheckPositions(const DUnsigned& positions);
    // The alignment takes every value.
    int CheckAdjust(const DEnumerated&) { return DefaultFalseQuery(nullptr); }

    virtual void SetDefaults(DGrAnaNumeric* object);
    // The terminal knows centred or not: "Center" travels as 1, any other
    // alignment as 0 and comes back as "Right".
    virtual int WriteRecord(TransferMessage* message, DGrAnaNumeric* object);
    virtual int ReadRecord(TransferMessage* message, DGrAnaNumeric* object);
    virtual void Draw(DGrAnaNumeric* object);

    // The most positions and decimals: the display's character columns,
    // at most 20.
    int GetPositionLimit() const;
};

// The colour family of the K series.
class TOGrAnaNumeric_K700 : public TOGrAnaNumeric {
public:
    using TOGrAnaNumeric::TOGrAnaNumeric;

    // Only what differs from a new analog numeric takes room.
    int GetSize(const DBase* object) override;
    int IsBgColorApplicable(const DDataField*) override { return ModelHasColor(); }
    int IsTextColorApplicable(const DDataField*) override { return ModelHasColor(); }
    int CheckBgColor(const DFColor& color) override { return ModelCheckColor(color); }
    int CheckTextColor(const DFColor& color) override { return ModelCheckColor(color); }
    // The VOX90 defaults at the origin, framed, the model's colours,
    // security level 0, font 1.
    void SetDefaults(DGrAnaNumeric* object) override;
    // The VOX90 fields, the colours, the security level, the box of a
    // resizable font and the object id.
    int WriteRecord(TransferMessage* message, DGrAnaNumeric* object) override;
    // From a new object's defaults; an empty field keeps the default.
    int ReadRecord(TransferMessage* message, DGrAnaNumeric* object) override;
    void Draw(DGrAnaNumeric* object) override;

protected:
    int WriteK(TransferMessage* message, DGrAnaNumeric* object, bool colors);
    int ReadK(TransferMessage* message, DGrAnaNumeric* object, bool colors);
    // The colours in the record and the preview; the monochrome models
    // have none.
    virtual bool HasColorFields() const { return true; }
};

// The monochrome family: no colours in the record, no frame by default.
class TOGrAnaNumeric_K300 : public TOGrAnaNumeric_K700 {
public:
    using TOGrAnaNumeric_K700::TOGrAnaNumeric_K700;

    void SetDefaults(DGrAnaNumeric* object) override;

protected:
    bool HasColorFields() const override { return false; }
};

// The analog numeric encoder of the current terminal; null without one.
TOGrAnaNumeric* GetCurrentAnaNumericEncoder();
