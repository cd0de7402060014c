#pragma once
// The multiple choice encoder's base: what a new multiple choice starts
// with, the limit of its eight texts, the checks of its fields and of the
// whole object. The record, the terminal size, the drawing and the
// K-series forms are added with the encoder's model classes; until then
// no model creates it.

#include "encoders/TOGrObject.h"

class DDataField;
class DEnumerated;
class DFColor;
class DGrMultipleChoice;
class DIOValue;
class DMultiLangString;

class TOGrMultipleChoice : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    // ----- limits
    // The longest choice text.
    virtual int GetMaxTextLength() { return 7; }
    // Whether the model sends the character count with the object, can
    // align the text to the right and widens it for text properties.
    virtual int HasFixedCharCount() { return 0; }

    // ----- fields the model has
    virtual int IsFrameApplicable(const DDataField*) { return 1; }
    virtual int IsTextColorApplicable(const DDataField*) { return 0; }
    virtual int IsBgColorApplicable(const DDataField*) { return 0; }

    // ----- checks: 0 (or 1001) when valid, else the error code
    // IO, BgColor and TextColor where the model has them, the security
    // level where the model has levels, Frame where it applies, Adjust,
    // then the eight texts in order; the first failure with its field.
    virtual int Validate(DGrMultipleChoice* object, const DDataField*& offending);
    // The driver's check, then 1012 for a set address that is not analog.
    virtual int CheckIO(const DIOValue& io);
    // 1015 above the text limit, else 1043 for a control character.
    virtual int CheckText(const DMultiLangString& text);
    // Left and Center; Right only where the model has a fixed count.
    virtual int CheckAdjust(const DEnumerated& adjust);
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckTextColor(const DFColor&) { return 1001; }
    virtual int CheckBgColor(const DFColor&) { return 1001; }

    // No address, left, no frame, no texts, no choice maneuverable.
    virtual void SetDefaults(DGrMultipleChoice* object);
};

// The multiple choice encoder of the current terminal; null without one.
TOGrMultipleChoice* GetCurrentGrMultipleChoiceEncoder();
