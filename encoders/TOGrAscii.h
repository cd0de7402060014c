#pragma once
// The ASCII encoder: the "AS" record of a string that the controller holds
// in consecutive registers (two characters a register) on a graphic block,
// in the form of the first graphic terminals, what a new ASCII object
// starts with, the checks of its fields and of the whole object, and its
// preview. The K-series classes override the record, the size, the
// defaults, the positions check and the preview.

#include "docmodel/ErrorCodes.h"
#include "encoders/KTextColors.h"
#include "encoders/TOGrObject.h"

class DDataField;
class DEnumerated;
class DFColor;
class DGrAscii;
class DIOValue;
class DUnsigned;

class TOGrAscii : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 12; }
    const char* GetRecordCode() override { return "AS"; }

    // ----- fields the model has
    virtual int IsTextColorSupported() { return 0; }
    virtual int IsBgColorSupported() { return 0; }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // IO, Positions, BgColor, TextColor (each where the model has it), the
    // security level where the model has levels, Adjust, then the string's
    // last register (kErrEndIOOutOfBounds on IO); the first failure with its field. The
    // frame is not checked.
    virtual int Verify(DGrAscii* object, const DDataField*& offending);
    // Left and Center; Right only where IsRightAdjustAllowed.
    virtual int CheckAdjust(const DEnumerated& adjust);
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckTextColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckBgColor(const DFColor&) { return kErrAccepted; }
    // kErrValueTooSmall below 1, kErrValueTooLarge above 45.
    virtual int CheckPositions(const DUnsigned& positions);
    // The driver's check; kErrIONotWord for a set address that is not a register
    // or not of a single-word data type.
    virtual int CheckIO(const DIOValue& io);
    // Where the model lets addresses carry data types and the address's
    // driver describes its type, whether that is a single 16-bit word;
    // otherwise true.
    virtual int IsSingleWordDatatype(const DIOValue& io);
    virtual int IsRightAdjustAllowed() { return 0; }

    // ----- defaults, record, preview
    // No address, 8 positions, left, not maneuverable, no frame.
    virtual void SetDefaults(DGrAscii* object);
    // X, Y, IO and its type code, Positions, Man, adjust code, font, Frame.
    virtual int Encode(TransferMessage* message, DGrAscii* object);
    // The same fields back; a field that is missing or arrives empty keeps
    // the object's value.
    virtual int Decode(TransferMessage* message, DGrAscii* object);
    virtual void Draw(DGrAscii* object);

    // Whether the record carries the text width in cells (the models that
    // align to the right).
    virtual int SupportsTextWidth() { return IsRightAdjustAllowed(); }
    // kErrEndIOOutOfBounds when the register (positions - 1) / 2 on from io cannot be
    // reached or the driver refuses it.
    int CheckEndRegister(const DIOValue& io, int positions);
};

// The K700 form: colours, security level and, where fonts are resizable,
// the edges; no text width. The size counts what differs from a new ASCII
// object.
class TOGrAscii_K700 : public WithKTextColors<TOGrAscii> {
public:
    using WithKTextColors::WithKTextColors;

    int GetSize(const DBase* object) override;
    // kErrValueTooSmall below 1; up to 62, and up to 80 on a display 640 pixels wide or
    // wider; kErrValueTooLarge above.
    int CheckPositions(const DUnsigned& positions) override;
    // The base values, then not maneuverable, framed, the model's colours,
    // level 0 and font 1.
    void SetDefaults(DGrAscii* object) override;
    int Encode(TransferMessage* message, DGrAscii* object) override;
    int Decode(TransferMessage* message, DGrAscii* object) override;
    void Draw(DGrAscii* object) override;
};

// The monochrome form: no colours, unframed when new.
class TOGrAscii_K300 : public TOGrAscii_K700 {
public:
    using TOGrAscii_K700::TOGrAscii_K700;

    void SetDefaults(DGrAscii* object) override;

protected:
    bool HasColorFields() const override { return false; }
};

// Firmware 6.10: right alignment (the record carries no text width).
class TOGrAscii_K700_610 : public RightAdjusted<TOGrAscii_K700> {
public:
    using RightAdjusted::RightAdjusted;
};

class TOGrAscii_K300_610 : public RightAdjusted<TOGrAscii_K300> {
public:
    using RightAdjusted::RightAdjusted;
};

// The ASCII encoder of the current terminal; null without one.
TOGrAscii* GetCurrentGrAsciiEncoder();
