#pragma once
// The block encoders: what a terminal model says about block headers
// (which header fields apply, their defaults and checks, the status
// options, the block check). The model's general block encoder answers for
// every block; the graphic, text and system block encoders add what is
// particular to their kind. The download records are each model's own.

#include "encoders/TObject.h"

class DBlock;
class DDataField;

class TOBlock : public TObject {
public:
    using TObject::TObject;

    virtual int GetMaxBlockSize() { return 65535; }
    virtual int GetMaxNameLength() { return 30; }
    // Characters editors allow for block numbers and cursor thickness.
    virtual int GetNumberDigits() { return 3; }
    // The bit mask of status option 1..9 and, in type, the option type;
    // 0 for an index outside 1..9.
    virtual int GetStatusOption(int index, unsigned blockNo, int& type);
    virtual int IsStatusOptionApplicable(int type, unsigned blockNo);
    // Whether a header field applies on the model (by the field's key).
    int IsFieldApplicable(const DDataField* field) override;
    virtual void SetDefaults(DBlock* block);
    // The check of one header field value: 0 (or 1001) when valid, else
    // the error code.
    virtual int ValidateField(const DDataField& candidate);
    // The header check: the first error code, with its field in out.
    virtual int Verify(DBlock* block, DDataField*& out);

protected:
    // Checks an address field: empty passes, else the driver must accept
    // it (1009) and it must be a bit address (1010).
    static int ValidateBitAddress(const DDataField& candidate);
};

// The encoder of graphic blocks: also answers the cursor and background
// block fields of a graphic block.
class TOGraphicBlock : public TOBlock {
public:
    using TOBlock::TOBlock;
    int IsFieldApplicable(const DDataField* field) override;
};

// The encoder of text blocks: besides the header it answers the two fields
// of a text block (its width and its screen size), the limits of its text
// and the decoding of every received block header (the model's header
// layout is known here).
class TOTextBlock : public TOBlock {
public:
    using TOBlock::TOBlock;
    int IsFieldApplicable(const DDataField* field) override;
    // A new text block takes the text-block defaults.
    void SetDefaults(DBlock* block) override { ResetTextDefaults(block); }

    // Reads the header of a received block message into block and tells
    // whether it belongs to a graphic block; 0 when it cannot be read. The
    // header layouts are the models' own: this family knows none.
    virtual int DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic);
    // "ScreenSize" applies where the display declares a second text-screen
    // size; "Blockwidth" applies on every model of the family.
    virtual int SupportsScreenSize();
    virtual int SupportsBlockWidth() { return 1; }
    // The header check, then the width where it applies.
    virtual int VerifyTextBlock(DBlock* block, DDataField*& out);
    virtual int ValidateBlockWidth(const DDataField& width);
    // 1001 without a second screen size; 0 for Report, the display's own
    // grid and its second size; else 1002.
    virtual int ValidateScreenSize(const DDataField& size);
    // The longest row of an unwrapped block; 0 = no limit.
    virtual int GetMaxEolRowLength(DBlock* block);
    // The last row the text may reach (it may end at column 0 of the row
    // after it); 0 = no limit.
    virtual int GetMaxRow() { return 65535; }
    virtual int GetTextLimit() { return 2047; }
    virtual int AllowsScrolling() { return 1; }
    // The model's block defaults, then width 0 and the display's own grid.
    virtual void ResetTextDefaults(DBlock* block);
};

// The encoder of system blocks.
class TOSystemBlock : public TOBlock {
public:
    using TOBlock::TOBlock;
};

// The block encoders of the current terminal; null without one.
TOBlock* GetCurrentBlockEncoder();
TOBlock* GetCurrentGraphicBlockEncoder();
TOBlock* GetCurrentTextBlockEncoder();
TOBlock* GetCurrentSystemBlockEncoder();

// The key-field encoder: labels next to the terminal's keys.
class DKeyField;
class TOKeyField : public TObject {
public:
    using TObject::TObject;

    virtual void SetDefaults(DKeyField* field);
    // The first error of Size, the Upper labels, then the Lower labels.
    virtual int Verify(DKeyField* field, DDataField*& out);
    virtual int IsSizeApplicable() { return 1; }
    virtual int IsShowEmptyApplicable() { return 1; }
    virtual int IsUpperApplicable() { return 1; }
    virtual int IsLowerApplicable() { return 1; }
    virtual int CheckSize(const DDataField&) { return 0; }
    virtual int CheckShowEmpty(const DDataField&) { return 0; }
    virtual int CheckUpper(const DDataField&) { return 0; }
    virtual int CheckLower(const DDataField&) { return 0; }
    virtual int GetMaxTextLength() { return 6; }
};

TOKeyField* GetCurrentKeyFieldEncoder();
