#pragma once
// The multiple choice encoder: the "ML" record of a text that a register
// chooses among eight on a graphic block, in the form of the first graphic
// terminals, what a new multiple choice starts with, the limit of its
// texts, the checks of its fields and of the whole object, and its
// preview. The K-series classes send "GM" records of their own and
// override the size, the defaults and the preview.

#include "docmodel/ErrorCodes.h"
#include "encoders/KTextColors.h"
#include "encoders/TOGrObject.h"

class DBoolean;
class DDataField;
class DEnumerated;
class DFColor;
class DGrMultipleChoice;
class DIOValue;
class DMultiLangString;

class TOGrMultipleChoice : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 82; }
    const char* GetRecordCode() override { return "ML"; }

    // ----- fields the model has
    virtual int IsFrameSupported() { return 1; }
    virtual int IsTextColorSupported() { return 0; }
    virtual int IsBgColorSupported() { return 0; }
    virtual int IsRightAdjustAllowed() { return 0; }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // Left and Center; Right only where IsRightAdjustAllowed.
    virtual int CheckAdjust(const DEnumerated& adjust);
    // IO, BgColor and TextColor where the model has them, the security
    // level where the model has levels, Frame where it applies, Adjust,
    // then the eight texts in order; the first failure with its field.
    virtual int Verify(DGrMultipleChoice* object, const DDataField*& offending);
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckTextColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckBgColor(const DFColor&) { return kErrAccepted; }
    // Every choice may be maneuverable.
    virtual int CheckMan(const DBoolean&) { return 0; }
    // kErrStringTooLong above the text limit, else kErrInvalidCharacter for a control character or the
    // record end.
    virtual int CheckChoiceText(const DMultiLangString& text);
    // The driver's check, then kErrIONotWord for a set address that is not analog.
    virtual int CheckIO(const DIOValue& io);

    // ----- defaults, record, preview, limits
    // No address, left, no frame, no texts, no choice maneuverable.
    virtual void SetDefaults(DGrMultipleChoice* object);
    // X, Y, IO and its type code, the eight texts, the eight Man flags,
    // font, adjust code, Frame, ObjectId.
    virtual int Encode(TransferMessage* message, DGrMultipleChoice* object);
    // The same fields back; a field that is missing or arrives empty keeps
    // the object's value.
    virtual int Decode(TransferMessage* message, DGrMultipleChoice* object);
    // The eight texts cut to 7 characters; with none the first shows as
    // "MULTX".
    virtual void Draw(DGrMultipleChoice* object);
    // The longest choice text.
    virtual int GetMaxTextLength() { return 7; }
    // Whether the record carries the text width in cells (the models that
    // align to the right).
    virtual int SupportsTextWidth() { return IsRightAdjustAllowed(); }

protected:
    // The fields every form starts with: X, Y, IO and its type code, the
    // texts, the Man flags, font, adjust code and Frame.
    int EncodeChoices(TransferMessage* message, DGrMultipleChoice* object);
    void DecodeChoices(KeepingReader& read, DGrMultipleChoice* object);
};

// The K700 form, record "GM": colours, security level, the text width and,
// where fonts are resizable, the edges. The size counts what differs from
// a new multiple choice.
class TOGrMultipleChoice_K700 : public WithKTextColors<TOGrMultipleChoice> {
public:
    using WithKTextColors::WithKTextColors;

    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "GM"; }
    // The base values, then (0, 0), font 1, centred, framed, the model's
    // colours and level 0.
    void SetDefaults(DGrMultipleChoice* object) override;
    int Encode(TransferMessage* message, DGrMultipleChoice* object) override;
    int Decode(TransferMessage* message, DGrMultipleChoice* object) override;
    // Choices without a text pass none; with no text at all the first
    // shows as "MULTX" (framed only with Unicode texts).
    void Draw(DGrMultipleChoice* object) override;
    int GetMaxTextLength() override { return 30; }
};

// The monochrome form: no colours, unframed when new.
class TOGrMultipleChoice_K300 : public TOGrMultipleChoice_K700 {
public:
    using TOGrMultipleChoice_K700::TOGrMultipleChoice_K700;

    void SetDefaults(DGrMultipleChoice* object) override;

protected:
    bool HasColorFields() const override { return false; }
};

// Firmware 6.10: right alignment and the text width.
class TOGrMultipleChoice_K700_610 : public RightAdjusted<TOGrMultipleChoice_K700> {
public:
    using RightAdjusted::RightAdjusted;
};

class TOGrMultipleChoice_K300_610 : public RightAdjusted<TOGrMultipleChoice_K300> {
public:
    using RightAdjusted::RightAdjusted;
};

// The multiple choice encoder of the current terminal; null without one.
TOGrMultipleChoice* GetCurrentGrMultipleChoiceEncoder();
