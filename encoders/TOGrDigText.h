#pragma once
// The digital text encoder: the "DT" record of a text that a bit chooses
// between two on a graphic block, in the form of the first graphic
// terminals, what a new digital text starts with, the limit of its two
// texts, the checks of its fields and of the whole object, and its
// preview. The K-series classes override the record, the size, the
// defaults and the preview.

#include "docmodel/ErrorCodes.h"
#include "encoders/KTextColors.h"
#include "encoders/TOGrObject.h"

class DDataField;
class DEnumerated;
class DFColor;
class DGrDigText;
class DIOValue;
class DMultiLangString;

class TOGrDigText : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 27; }
    const char* GetRecordCode() override { return "DT"; }

    // ----- fields the model has
    virtual int IsBgColorSupported() { return 0; }
    virtual int IsTextColorSupported() { return 0; }
    virtual int IsRightAdjustAllowed() { return 0; }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // Left and Center; Right only where IsRightAdjustAllowed.
    virtual int CheckAdjust(const DEnumerated& adjust);
    // IO, TextOn, TextOff, Frame, TextColor, BgColor (each where the model
    // has it), the security level where the model has levels, then Adjust;
    // the first failure with its field.
    virtual int Verify(DGrDigText* object, const DDataField*& offending);
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckBgColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckTextColor(const DFColor&) { return kErrAccepted; }
    // kErrStringTooLong above the text limit, else kErrInvalidCharacter for a control character.
    virtual int CheckTextOff(const DMultiLangString& text);
    virtual int CheckTextOn(const DMultiLangString& text);
    // The driver's check, then kErrIONotBit for a set address that is not a bit.
    virtual int CheckIO(const DIOValue& io);

    // ----- defaults, record, preview, limits
    // No address, no texts, left, not maneuverable, no frame.
    virtual void SetDefaults(DGrDigText* object);
    // X, Y, IO and its type code, TextOff, TextOn, font, adjust code, Man,
    // Frame.
    virtual int Encode(TransferMessage* message, DGrDigText* object);
    // The same fields back; a field that is missing or arrives empty keeps
    // the object's value.
    virtual int Decode(TransferMessage* message, DGrDigText* object);
    // Both texts; with neither the off text shows as "DIGTX".
    virtual void Draw(DGrDigText* object);
    // The longest off or on text.
    virtual int GetMaxTextLength() { return 7; }
    // Whether the record carries the text width in cells (the models that
    // align to the right).
    virtual int SupportsTextWidth() { return IsRightAdjustAllowed(); }
};

// The K700 form: colours, security level, the text width and, where fonts
// are resizable, the edges; a record read starts from a new object's
// values. The size counts what differs from a new digital text.
class TOGrDigText_K700 : public WithKTextColors<TOGrDigText> {
public:
    using WithKTextColors::WithKTextColors;

    int GetSize(const DBase* object) override;
    // The base values, then the model's colours, level 0, framed, font 1
    // at (0, 0).
    void SetDefaults(DGrDigText* object) override;
    int Encode(TransferMessage* message, DGrDigText* object) override;
    int Decode(TransferMessage* message, DGrDigText* object) override;
    // Neither text: "DIGTX" as the on text (framed only with Unicode
    // texts).
    void Draw(DGrDigText* object) override;
    int GetMaxTextLength() override { return 30; }
};

// The monochrome form: no colours, unframed when new.
class TOGrDigText_K300 : public TOGrDigText_K700 {
public:
    using TOGrDigText_K700::TOGrDigText_K700;

    void SetDefaults(DGrDigText* object) override;

protected:
    bool HasColorFields() const override { return false; }
};

// Firmware 6.10: right alignment and the text width.
class TOGrDigText_K700_610 : public RightAdjusted<TOGrDigText_K700> {
public:
    using RightAdjusted::RightAdjusted;
};

class TOGrDigText_K300_610 : public RightAdjusted<TOGrDigText_K300> {
public:
    using RightAdjusted::RightAdjusted;
};

// The digital text encoder of the current terminal; null without one.
TOGrDigText* GetCurrentGrDigTextEncoder();
