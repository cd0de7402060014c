#pragma once
// The jump encoder: the "JM" record of a jump button on a graphic block,
// in the form of the first graphic terminals, what a new button starts
// with, the limits of its text, positions and target number, the checks of
// its fields and of the whole object, and its preview. The K-series
// classes override the record, the size, the defaults and the preview.

#include "docmodel/ErrorCodes.h"
#include "encoders/KTextColors.h"
#include "encoders/TOGrObject.h"

class DDataField;
class DEnumerated;
class DFColor;
class DGrJump;
class DUnsigned;

class TOGrJump : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 30; }
    const char* GetRecordCode() override { return "JM"; }

    // ----- fields the model has
    virtual int IsTextColorSupported() { return 0; }
    virtual int IsBgColorSupported() { return 0; }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // Left and Center; Right only where IsRightAdjustAllowed.
    virtual int CheckAdjust(const DEnumerated& adjust);
    // Positions, Frame, BgColor and TextColor where the model has them,
    // Adjust, then the text: longer than the most positions kErrStringTooLong, holding
    // a control character or the record end kErrInvalidCharacter; the first failure with
    // its field. The target number is not checked.
    virtual int Verify(DGrJump* object, const DDataField*& offending);
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckTextColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckBgColor(const DFColor&) { return kErrAccepted; }
    // kErrNotPositive for 0, kErrValueTooLarge above GetMaxPositions.
    virtual int CheckPositions(const DUnsigned& positions);

    // ----- defaults, record, preview, limits
    // Block 0, 10 positions, centred, raised, no text.
    virtual void SetDefaults(DGrJump* object);
    // X, Y, BlockNo, the constant 1, font, Positions, adjust code, Text,
    // Frame.
    virtual int Encode(TransferMessage* message, DGrJump* object);
    // The same fields back (the constant is dropped); a field that is
    // missing or arrives empty keeps the object's value.
    virtual int Decode(TransferMessage* message, DGrJump* object);
    virtual void Draw(DGrJump* object);
    // The most positions, and the longest text.
    virtual int GetMaxPositions() { return 18; }
    // The digits of a target number the property sheet takes.
    virtual int GetBlockNoLength() { return 3; }
    virtual int IsRightAdjustAllowed() { return 0; }
    // Whether the record carries the text width in cells (the models that
    // align to the right).
    virtual int SupportsTextWidth() { return IsRightAdjustAllowed(); }
};

// The K700 form: colours, the text width and, where fonts are resizable,
// the edges. The size counts what differs from a new jump.
class TOGrJump_K700 : public WithKTextColors<TOGrJump> {
public:
    using WithKTextColors::WithKTextColors;

    int GetSize(const DBase* object) override;
    // The base values, then the model's colours and font 1.
    void SetDefaults(DGrJump* object) override;
    int Encode(TransferMessage* message, DGrJump* object) override;
    int Decode(TransferMessage* message, DGrJump* object) override;
    // An empty text shows as "JUMP" (framed only with Unicode texts).
    void Draw(DGrJump* object) override;
    int GetMaxPositions() override { return 30; }
};

// The monochrome form: no colours, wider texts.
class TOGrJump_K300 : public TOGrJump_K700 {
public:
    using TOGrJump_K700::TOGrJump_K700;

    int GetMaxPositions() override { return 46; }

protected:
    bool HasColorFields() const override { return false; }
};

// Firmware 6.10: right alignment and the text width.
class TOGrJump_K700_610 : public RightAdjusted<TOGrJump_K700> {
public:
    using RightAdjusted::RightAdjusted;
};

class TOGrJump_K300_610 : public RightAdjusted<TOGrJump_K300> {
public:
    using RightAdjusted::RightAdjusted;
};

// The jump encoder of the current terminal; null without one.
TOGrJump* GetCurrentGrJumpEncoder();
