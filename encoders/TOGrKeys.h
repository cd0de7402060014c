#pragma once
// The encoder bases of the two key objects of graphic blocks: the key box
// (a column of key positions beside the screen) and the touch key (a
// button of a touch screen). They give what a new object starts with, the
// limits, the key box's rectangle rule and the checks of the fields and of
// the whole object. The records, the terminal sizes, the drawing and the
// model classes are added with the encoders' model families; until then no
// model creates them.

#include "encoders/TOGrObject.h"

class DDataField;
class DDouble;
class DFColor;
class DGrKeyBox;
class DGrTouchKey;
class DIOValue;
class DRect;

class TOGrKeyBox : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    // ----- limits
    virtual int GetMaxPositions() { return 4; }
    // The height of one key position: the display height divided by 4 on a
    // display 240 pixels high, by 6 on one 480 high, else by 3.
    virtual int GetRowHeight();

    // ----- checks: 0 (or 1001) when valid, else the error code
    // Positions, then the background colour; the first failure with its
    // field.
    virtual int Verify(DGrKeyBox* object, const DDataField*& offending);
    // 1004 above the most positions.
    virtual int ValidatePositions(int positions);
    // Every colour is taken.
    virtual int ValidateBgColor(const DFColor&) { return 1001; }

    // The model's default background, 4 positions, the top left corner, 41
    // pixels wide and as high as the positions.
    virtual void ResetDefaults(DGrKeyBox* object);
    void SetDefaultSize(DBase* object) override;
    // The rectangle the object takes for a requested one: whole positions
    // (at least 1, at most the most), at least 10 pixels wide, the top left
    // corner kept; then stored.
    virtual void FitRect(DGrKeyBox* object, const DRect& requested);
    // The position, the stored width and the height of the positions.
    virtual void GetRect(const DGrKeyBox* object, DRect& out);
};

class TOGrTouchKey : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    // ----- fields the model has (the others apply wherever the encoder
    // exists)
    virtual int SupportsMaxValue() { return 0; }
    virtual int SupportsMinValue() { return 0; }
    virtual int SupportsGain() { return 0; }
    virtual int SupportsOffset() { return 0; }
    virtual int SupportsAdjust() { return 0; }
    virtual int SupportsTextColor() { return 0; }
    virtual int SupportsTextPosition() { return 0; }
    virtual int SupportsText() { return 0; }
    virtual int SupportsSymbolPosition() { return 0; }
    virtual int SupportsSymbol() { return 0; }
    virtual int SupportsEventValue() { return 0; }
    virtual int SupportsValue() { return 0; }
    // The longest text the model shows on a key; 0 where it shows none.
    virtual int GetMaxTextLength() { return 0; }

    // ----- checks: 0 (or 1001) when valid, else the error code
    // Type, Symbol (where the model has it), ButtonType, the security
    // level (where the model has levels), BgColor; then for a block jump
    // BlockNo, for every other action IOEvent and, for an I/O action, the
    // address: 1031 when empty, the address check, 1076/1077 (on IOEvent)
    // when key type and address kind do not match; last a symbol that
    // with its margin does not fit the display (1019 on Symbol). The first
    // failure with its field.
    virtual int Verify(DGrTouchKey* object, const DDataField*& offending);
    virtual int ValidateMaxValue(const DDouble& value);
    virtual int ValidateMinValue(const DDouble& value);
    virtual int ValidateOffset(const DDouble& value);
    // 1003 for 0, else the real range.
    virtual int ValidateGain(const DDouble& value);
    // Empty, or a symbol of the model or the project's library (else 1018).
    virtual int ValidateSymbol(const char* name);
    // The key types 1 to 4 (else 1005).
    virtual int ValidateIOEvent(int keyType);
    // 1003 below 0.
    virtual int ValidateValue(int value);
    virtual int ValidateBgColor(const DFColor& color);
    // 1 Circular, 2 Rectangular, 3 Invisible (else 1005).
    virtual int ValidateButtonType(int buttonType);
    // A user block or a system block of the model (else 1048).
    virtual int ValidateBlockNo(int blockNo);
    // The actions 1 to 8, 11 to 13 and 15 to 21 (else 1005).
    virtual int ValidateType(int action);
    // The driver's check; then bit addresses only (1010).
    int ValidateIO(const DIOValue& io) override;

    // The rectangle the object takes for a requested one: widened and
    // heightened to hold the longest text (at most the text limit) in its
    // font, the text lines and the symbol, with a 12-pixel margin where
    // they need one; 12 x 12 at least. Then stored.
    virtual void FitRect(DGrTouchKey* object, const DRect& requested);

    // Action I/O, block 0, the top left corner, 41 x 41 pixels, colour 7,
    // rectangular, no address, momentary, level 0, EventValue "0", the
    // entry limits -32768 to 32767, offset 0, gain 1.
    virtual void ResetDefaults(DGrTouchKey* object);
};

// The encoders of the current terminal; null without one.
TOGrKeyBox* GetCurrentGrKeyBoxEncoder();
TOGrTouchKey* GetCurrentGrTouchKeyEncoder();
