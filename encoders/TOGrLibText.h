#pragma once
// The message encoders: the "DL" record of a text of the project's message
// library that a register's value picks, on a graphic block. Every model
// writes the same record; which of its optional groups travel (colours,
// security level, index range, the resizable font's box and style) follows
// from the model. They give a new message its defaults, say which fields
// the model has, check them one by one and as a whole, count the object's
// size and draw its preview.

#include "encoders/KTextColors.h"
#include "encoders/TOGrObject.h"

class DDataField;
class DEnumerated;
class DFColor;
class DGrLibText;
class DIOValue;
class DUnsigned;

class TOGrLibText : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // 1 for every field that differs from a new message (by the field's
    // cost), the two per-object overheads and 1.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "DL"; }

    // ----- fields the model has
    // The security level and the range of text numbers where
    // HasLevelAndRange.
    virtual int IsEndIndexSupported() { return HasLevelAndRange(); }
    virtual int IsStartIndexSupported() { return HasLevelAndRange(); }
    virtual int IsSecurityLevelSupported() { return HasLevelAndRange(); }
    virtual int IsPositionsSupported() { return 1; }
    virtual int IsFrameSupported() { return 1; }
    // Where the model has colours.
    virtual int IsTextColorSupported() { return ModelHasColor(); }
    virtual int IsBgColorSupported() { return ModelHasColor(); }
    virtual int IsRightAdjustAllowed() { return 0; }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // Left and Center; Right only where IsRightAdjustAllowed.
    virtual int CheckAdjust(const DEnumerated& adjust);
    // IO, BgColor, TextColor, Frame, No, Positions, StartIndex, EndIndex
    // (each where the model has it), Adjust, then the range of text
    // numbers: EndIndex below StartIndex kErrMinNotBelowMax, more than 64 numbers kErrValueOutOfRange,
    // both on StartIndex; the first failure with its field.
    virtual int Verify(DGrLibText* object, const DDataField*& offending);
    // kErrValueTooLarge above 65535.
    virtual int CheckEndIndex(const DUnsigned& index);
    virtual int CheckStartIndex(const DUnsigned& index);
    // kErrValueOutOfRange above 40 (150 where the model has the multi-language setup); 0
    // gives kErrZeroPositions while the library-index system signal holds an address.
    virtual int CheckPositions(const DUnsigned& positions);
    virtual int CheckFrame(const DEnumerated& frame);
    // The model's palette check.
    virtual int CheckTextColor(const DFColor& color) { return ModelCheckColor(color); }
    virtual int CheckBgColor(const DFColor& color) { return ModelCheckColor(color); }
    // kErrUndefinedMessageLibrary when the project's message library has no table of the number;
    // any number without a library.
    virtual int CheckLibraryTable(const DUnsigned& number);
    // The driver's check, then kErrIONotWord for a set address that is not analog.
    virtual int CheckIO(const DIOValue& io);

    // ----- defaults, record, preview
    // No address, centred, no frame, table 0, font number 1, index range 0
    // to 0.
    virtual void SetDefaults(DGrLibText* object);
    // X, Y, IO and its type code, No, Positions, font, adjust code, Frame,
    // [BgColor, TextColor], [SecurityLevel], [StartIndex], [EndIndex],
    // [right, bottom, font style], ObjectId.
    virtual int Encode(TransferMessage* message, DGrLibText* object);
    // The same fields back; a field that is missing or arrives empty keeps
    // the object's value. A resizable font takes the received box.
    virtual int Decode(TransferMessage* message, DGrLibText* object);
    virtual void Draw(DGrLibText* object);

protected:
    virtual int GetMaxPositions();
    // Whether the model's form has the security level and the range of
    // text numbers (firmware 4.00 on).
    virtual bool HasLevelAndRange() const { return false; }
};

// The K300 models from firmware 4.00: with the security level and the
// range of text numbers.
class TOGrLibText_K300_400 : public TOGrLibText {
public:
    using TOGrLibText::TOGrLibText;

protected:
    bool HasLevelAndRange() const override { return true; }
};

// Firmware 6.10: also aligned to the right.
class TOGrLibText_K300_610 : public RightAdjusted<TOGrLibText_K300_400> {
public:
    using RightAdjusted::RightAdjusted;
};

// The first colour models: a new message takes the model's colours and a
// frame, and the preview is drawn in colour.
class TOGrLibText_K700_120z : public TOGrLibText {
public:
    using TOGrLibText::TOGrLibText;

    void SetDefaults(DGrLibText* object) override;
    void Draw(DGrLibText* object) override;
};

// The later K-series models from firmware 4.00: with the security level and
// the range of text numbers.
class TOGrLibText_K700_400 : public TOGrLibText_K700_120z {
public:
    using TOGrLibText_K700_120z::TOGrLibText_K700_120z;

protected:
    bool HasLevelAndRange() const override { return true; }
};

// Firmware 6.10: also aligned to the right.
class TOGrLibText_K700_610 : public RightAdjusted<TOGrLibText_K700_400> {
public:
    using RightAdjusted::RightAdjusted;
};

// The message encoder of the current terminal; null without one.
TOGrLibText* GetCurrentGrLibTextEncoder();
