#pragma once
// The jump encoder's base: what a new jump button starts with, the limits
// of its text, positions and target number, the checks of its fields and
// of the whole object. The record, the terminal size, the drawing and the
// K-series forms are added with the encoder's model classes; until then no
// model creates it.

#include "encoders/TOGrObject.h"

class DDataField;
class DEnumerated;
class DFColor;
class DGrJump;
class DUnsigned;

class TOGrJump : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    // ----- limits
    // The longest button text, and the most positions.
    virtual int GetMaxTextLength() { return 18; }
    // The digits of a target number the property sheet takes.
    virtual int GetMaxBlockNoLength() { return 3; }
    // Whether the model sends the character count with the object, and
    // so can align the text to the right.
    virtual int HasFixedCharCount() { return 0; }

    // ----- fields the model has
    virtual int IsTextColorApplicable(const DDataField*) { return 0; }
    virtual int IsBgColorApplicable(const DDataField*) { return 0; }

    // ----- checks: 0 (or 1001) when valid, else the error code
    // Positions, Frame, BgColor and TextColor where the model has them,
    // Adjust, then a text longer than the limit (1015 on Text); the first
    // failure with its field. The target number is not checked.
    virtual int Validate(DGrJump* object, const DDataField*& offending);
    // 1021 for 0, 1004 above the text limit.
    virtual int CheckPositions(const DUnsigned& positions);
    // Left and Center; Right only where the model has a fixed count.
    virtual int CheckAdjust(const DEnumerated& adjust);
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckTextColor(const DFColor&) { return 1001; }
    virtual int CheckBgColor(const DFColor&) { return 1001; }

    // Block 0, 10 positions, centred, raised, no text.
    virtual void SetDefaults(DGrJump* object);
};

// The jump encoder of the current terminal; null without one.
TOGrJump* GetCurrentGrJumpEncoder();
