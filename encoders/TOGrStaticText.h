#pragma once
// The static text encoders: the "GX" record of a fixed line of text on a
// graphic block, in the VOX90 form, the K700 form with colours and the K300
// form without them; the _610 firmware classes add alignment and frame (and
// on the K700 family a background). They give a new text its defaults, say
// which fields the model has and check the text.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrObject.h"

class DDataField;
class DEnumerated;
class DFColor;
class DGrStaticText;
class DMultiLangString;

class TOGrStaticText : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 35; }
    const char* GetRecordCode() override { return "GX"; }

    // ----- fields the model has
    virtual int IsFrameSupported() { return HasFrameAndAdjust(); }
    virtual int IsAdjustSupported() { return HasFrameAndAdjust(); }
    virtual int IsBgColorSupported() { return 0; }
    virtual int IsTextColorSupported() { return 0; }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // kErrAccepted where the model has no frame (background); else the terminal's.
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckBgColor(const DFColor& color);
    // The text, the text colour where it applies, and a framed text no
    // longer than the frame leaves room for (kErrStringTooLong).
    virtual int Verify(DGrStaticText* object, const DDataField*& offending);
    virtual int CheckTextColor(const DFColor&) { return kErrAccepted; }
    // kErrFieldBlank empty, kErrStringTooLong longer than GetMaxTextLength, kErrInvalidCharacter a control
    // character or the record end.
    virtual int CheckText(const DMultiLangString& text);

    // ----- defaults, record, limits
    virtual void SetDefaults(DGrStaticText* object);
    virtual int Encode(TransferMessage* message, DGrStaticText* object);
    virtual int Decode(TransferMessage* message, DGrStaticText* object);
    // The current text in the object's font.
    virtual void Draw(DGrStaticText* object);
    // The display's character columns.
    virtual int GetMaxTextLength();

protected:
    // Whether the model's form has the frame and the adjustment (firmware
    // 6.10 on).
    virtual bool HasFrameAndAdjust() const { return false; }
};

class TOGrStaticText_K700 : public TOGrStaticText {
public:
    using TOGrStaticText::TOGrStaticText;

    // What the record carries, by the fields the model has.
    int GetSize(const DBase* object) override;
    int IsTextColorSupported() override;
    int CheckTextColor(const DFColor& color) override;
    void SetDefaults(DGrStaticText* object) override;
    int Encode(TransferMessage* message, DGrStaticText* object) override;
    int Decode(TransferMessage* message, DGrStaticText* object) override;
    // A text box where fonts are resizable, else a plain line without
    // background.
    void Draw(DGrStaticText* object) override;
    int GetMaxTextLength() override { return 64; }

protected:
    // The record with or without the two colours.
    int EncodeWith(TransferMessage* message, DGrStaticText* object, bool colors);
    int DecodeWith(TransferMessage* message, DGrStaticText* object, bool colors);
    // The colours in the record and the preview; the monochrome models
    // have none.
    virtual bool HasColorFields() const { return true; }
};

class TOGrStaticText_K300 : public TOGrStaticText_K700 {
public:
    using TOGrStaticText_K700::TOGrStaticText_K700;

    int GetMaxTextLength() override { return 46; }

protected:
    bool HasColorFields() const override { return false; }
};

class TOGrStaticText_K700_610 : public TOGrStaticText_K700 {
public:
    using TOGrStaticText_K700::TOGrStaticText_K700;

    int IsBgColorSupported() override { return 1; }

protected:
    bool HasFrameAndAdjust() const override { return true; }
};

class TOGrStaticText_K300_610 : public TOGrStaticText_K300 {
public:
    using TOGrStaticText_K300::TOGrStaticText_K300;

protected:
    bool HasFrameAndAdjust() const override { return true; }
};

// The static text encoder of the current terminal; null without one.
TOGrStaticText* GetCurrentStaticTextEncoder();
