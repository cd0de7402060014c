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

// The encoder of text blocks.
class TOTextBlock : public TOBlock {
public:
    using TOBlock::TOBlock;
    int IsFieldApplicable(const DDataField* field) override;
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
