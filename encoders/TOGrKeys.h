#pragma once
// The encoders of the two key objects of graphic blocks: the key box (a
// column of key positions beside the screen, "KF") and the touch key (a
// button of a touch screen, "TK"), with their model classes. They give what
// a new object starts with, the limits, the rectangle rules, the checks of
// the fields and of the whole object, the download records both ways, the
// previews and the sizes in the terminal's memory. A model without a
// touch-key encoder has no touch screen.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrObject.h"

class DDataField;
class DDouble;
class DFColor;
class DGrKeyBox;
class DGrTouchKey;
class DIOValue;
struct DRect;
class DMultiLangString;

class TOGrKeyBox : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // Three coordinates, the overheads and 5; 2 less on a model without
    // object functions.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "KF"; }

    // ----- limits
    virtual int GetMaxPositions() { return 4; }
    // The height of one key position: the display height divided by 4 on a
    // display 240 pixels high, by 6 on one 480 high, else by 3.
    virtual int GetRowHeight();

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // Positions, then the background colour; the first failure with its
    // field.
    virtual int Verify(DGrKeyBox* object, const DDataField*& offending);
    // kErrValueTooLarge above the most positions.
    virtual int ValidatePositions(int positions);
    // Every colour is taken.
    virtual int ValidateBgColor(const DFColor&) { return kErrAccepted; }

    // The model's default background, as many positions as the model
    // shows, the top left corner, 41 pixels wide and as high as the
    // positions.
    virtual void ResetDefaults(DGrKeyBox* object);
    // Left, top, right, positions, background (where the record carries
    // it) and the dynamics number.
    virtual int WriteFields(TransferMessage* message, DGrKeyBox* object);
    // The defaults first, then the fields in their order; an empty field
    // keeps its value. 1 when the fields before the dynamics number were
    // there.
    virtual int ReadFields(TransferMessage* message, DGrKeyBox* object);
    virtual void Draw(DGrKeyBox* object);
    void SetDefaultSize(DBase* object) override;
    // The rectangle the object takes for a requested one: whole positions
    // (at least 1, at most the most), at least 10 pixels wide, the top left
    // corner kept; then stored.
    virtual void FitRect(DGrKeyBox* object, const DRect& requested);
    // The position, the stored width and the height of the positions.
    virtual void GetRect(const DGrKeyBox* object, DRect& out);

protected:
    // Whether the record carries the background colour.
    virtual bool SendsBgColor() const { return true; }
};

// The key box of the displays with six rows of keys.
class TOGrKeyBox_K900 : public TOGrKeyBox {
public:
    using TOGrKeyBox::TOGrKeyBox;
    int GetMaxPositions() override { return 6; }
};

// The key box of the monochrome K600 models: four positions of a quarter
// of the display's height each, no background colour in its record or
// preview, and a record reader that starts from the defaults.
class TOGrKeyBox_K600 : public TOGrKeyBox {
public:
    using TOGrKeyBox::TOGrKeyBox;

    int GetRowHeight() override;
    void Draw(DGrKeyBox* object) override;

protected:
    bool SendsBgColor() const override { return false; }
};

// The optional fields of a touch key form, one row per model family.
struct TouchKeyFields {
    // The event value and the value the key types send.
    bool values = false;
    // The symbol and its placement.
    bool symbol = false;
    // The text lines with their colour, placement and adjustment.
    bool text = false;
    // The limits, offset and gain of an entered value.
    bool entry = false;
};

class TOGrTouchKey : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // What differs from a fresh key, the overheads and 1.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "TK"; }

    // ----- fields the model has: those of its row of Fields (the others
    // apply wherever the encoder exists)
    virtual int SupportsMaxValue() { return Fields().entry; }
    virtual int SupportsMinValue() { return Fields().entry; }
    virtual int SupportsGain() { return Fields().entry; }
    virtual int SupportsOffset() { return Fields().entry; }
    virtual int SupportsAdjust() { return Fields().text; }
    virtual int SupportsTextColor() { return Fields().text; }
    virtual int SupportsTextPosition() { return Fields().text; }
    virtual int SupportsText() { return Fields().text; }
    virtual int SupportsSymbolPosition() { return Fields().symbol; }
    virtual int SupportsSymbol() { return Fields().symbol; }
    virtual int SupportsEventValue() { return Fields().values; }
    virtual int SupportsValue() { return Fields().values; }
    // The longest text the model shows on a key; 0 where it shows none.
    virtual int GetMaxTextLength() { return 0; }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // Type, Symbol (where the model has it), ButtonType, the security
    // level (where the model has levels), BgColor; then for a block jump
    // BlockNo, for every other action IOEvent and, for an I/O action, the
    // address: kErrNoIO when empty, the address check, kErrAnalogEventDigitalIO/kErrDigitalEventAnalogIO (on IOEvent)
    // when key type and address kind do not match; last a symbol that
    // with its margin does not fit the display (kErrSymbolTooBig on Symbol). The first
    // failure with its field.
    virtual int Verify(DGrTouchKey* object, const DDataField*& offending);
    virtual int ValidateMaxValue(const DDouble& value);
    virtual int ValidateMinValue(const DDouble& value);
    virtual int ValidateOffset(const DDouble& value);
    // kErrValueTooSmall for 0, else the real range.
    virtual int ValidateGain(const DDouble& value);
    // Empty, or a symbol of the model or the project's library (else kErrSymbolNotFound).
    virtual int ValidateSymbol(const char* name);
    // The key types 1 to 4 (else kErrEntryNotValid).
    virtual int ValidateIOEvent(int keyType);
    // kErrValueTooSmall below 0.
    virtual int ValidateValue(int value);
    virtual int ValidateBgColor(const DFColor& color);
    // 1 Circular, 2 Rectangular, 3 Invisible (else kErrEntryNotValid).
    virtual int ValidateButtonType(int buttonType);
    // A user block or a system block of the model (else kErrInvalidBlockNumber).
    virtual int ValidateBlockNo(int blockNo);
    // The actions 1 to 8, 11 to 13 and 15 to 21 (else kErrEntryNotValid).
    virtual int ValidateType(int action);
    // The driver's check; then bit addresses only (kErrIONotBit).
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

    // The record: each field that equals a fresh key's goes out empty, the
    // action always; the model's optional fields follow. 0 at the first
    // field that does not fit.
    virtual int WriteFields(TransferMessage* message, DGrTouchKey* object);
    // The defaults, then the fields in record order; an empty field keeps
    // the default.
    virtual int ReadFields(TransferMessage* message, DGrTouchKey* object);
    virtual void Draw(DGrTouchKey* object);

    // ----- the action and the codes of the record
    // The name the terminal knows an action by ("RET", "PGUP" ...); empty
    // for the I/O, block and macro actions, which carry a value, and for
    // an unknown action.
    static const char* GetActionName(int action);
    // A received action text: a name of the table, "BL..." a block jump,
    // "MACRO..." a macro; any other text is an I/O address.
    static int ParseActionName(const char* text);
    // The keyword of a key type; empty for an unknown one.
    static const char* MapIOEventValue(int ioEvent);
    // Circular 2, rectangular 1, invisible 0; and back.
    static int EncodeButtonType(int buttonType);
    static int DecodeButtonType(int code);
    // Momentary 0, the others one less than their value; and back.
    static int EncodeIOEvent(int ioEvent);
    static int DecodeIOEvent(int code);
    // The placements 1 to 10 as 0 to 9, anything else -1; and back.
    static int EncodePosition(int placement);
    static int DecodePosition(int code);

protected:
    // The optional fields of the model's form: none here.
    virtual TouchKeyFields Fields() const { return {}; }
    // The action field of the record.
    CString ActionText(const DGrTouchKey& object) const;
};

// The generations of the touch key, each adding actions, key types or
// fields to the one before.
class TOGrTouchKey_K710_200 : public TOGrTouchKey {
public:
    using TOGrTouchKey::TOGrTouchKey;
    // Adds the alarm info and the memory-card actions (22 to 28).
    int ValidateType(int action) override;
};

class TOGrTouchKey_K710_400 : public TOGrTouchKey_K710_200 {
public:
    using TOGrTouchKey_K710_200::TOGrTouchKey_K710_200;
    // Adds the change of the login password (14).
    int ValidateType(int action) override;
};

class TOGrTouchKey_K910_500 : public TOGrTouchKey_K710_400 {
public:
    using TOGrTouchKey_K710_400::TOGrTouchKey_K710_400;
    // Adds connect and disconnect, and the appending of recipes where the
    // user's setting "General"/"AppendRecipe" says "Yes".
    int ValidateType(int action) override;
};

class TOGrTouchKey_K910_600 : public TOGrTouchKey_K910_500 {
public:
    using TOGrTouchKey_K910_500::TOGrTouchKey_K910_500;
    // Adds recipe append and macros, and the recipe directory actions
    // where the project's recipes have directories.
    int ValidateType(int action) override;
    // Adds the grouped and the analog key types (5 to 8).
    int ValidateIOEvent(int keyType) override;
    // Any address the driver takes; the key type must fit its kind.
    int ValidateIO(const DIOValue& io) override;

protected:
    TouchKeyFields Fields() const override { return {.values = true}; }
};

// The touch key with a symbol, five text lines and an entered value.
class TOGrTouchKey_K910_620 : public TOGrTouchKey_K910_600 {
public:
    using TOGrTouchKey_K910_600::TOGrTouchKey_K910_600;
    int GetMaxTextLength() override { return 40; }
    // Adds the input of a value (9).
    int ValidateIOEvent(int keyType) override;

protected:
    TouchKeyFields Fields() const override { return {.values = true, .symbol = true, .text = true, .entry = true}; }
};

class TOGrTouchKey_TALVEN41_420 : public TOGrTouchKey_K910_620 {
public:
    using TOGrTouchKey_K910_620::TOGrTouchKey_K910_620;
    // White keys.
    void ResetDefaults(DGrTouchKey* object) override;
};

// The encoders of the current terminal; null without one.
TOGrKeyBox* GetCurrentGrKeyBoxEncoder();
TOGrTouchKey* GetCurrentGrTouchKeyEncoder();
