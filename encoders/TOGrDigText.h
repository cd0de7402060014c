#pragma once
// The digital text encoder's base: what a new digital text starts with,
// the limit of its two texts, the checks of its fields and of the whole
// object. The record, the terminal size, the drawing and the K-series
// forms are added with the encoder's model classes; until then no model
// creates it.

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

    // ----- limits
    // The longest off or on text.
    virtual int GetMaxTextLength() { return 7; }
    // Whether the model sends the character count with the object, and
    // so can align the text to the right.
    virtual int HasFixedCharCount() { return 0; }

    // ----- fields the model has
    virtual int IsTextColorApplicable(const DDataField*) { return 0; }
    virtual int IsBgColorApplicable(const DDataField*) { return 0; }

    // ----- checks: 0 (or 1001) when valid, else the error code
    // IO, TextOn, TextOff, Frame, TextColor, BgColor (each where the model
    // has it), the security level where the model has levels, then Adjust;
    // the first failure with its field.
    virtual int Validate(DGrDigText* object, const DDataField*& offending);
    // The driver's check, then 1010 for a set address that is not a bit.
    virtual int CheckIO(const DIOValue& io);
    // 1015 above the text limit, else 1043 for a control character.
    virtual int CheckTextOff(const DMultiLangString& text);
    virtual int CheckTextOn(const DMultiLangString& text);
    // Left and Center; Right only where the model has a fixed count.
    virtual int CheckAdjust(const DEnumerated& adjust);
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckTextColor(const DFColor&) { return 1001; }
    virtual int CheckBgColor(const DFColor&) { return 1001; }

    // No address, no texts, left, not maneuverable, no frame.
    virtual void SetDefaults(DGrDigText* object);
};

// The digital text encoder of the current terminal; null without one.
TOGrDigText* GetCurrentGrDigTextEncoder();
