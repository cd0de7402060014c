#pragma once
// The block encoders: what a terminal model says about block headers
// (which header fields apply, their defaults and checks, the status
// options, the block check) and how a block message is framed. The
// model's general block encoder answers for every block; the graphic, text
// and system block encoders add what is particular to their kind. The
// download records are each model's own.

#include "docmodel/ErrorCodes.h"
#include "encoders/TObject.h"

class DBlock;
class DDataField;
class DKeyField;

// What a model's key encoder offers the block headers: the key record of
// one block function key (the block's own key of that number, or a default
// key carrying only the number) and its reading back into the block.
class TOKeyRecords {
public:
    virtual ~TOKeyRecords() = default;
    virtual int WriteBlockKey(TransferMessage* message, DBlock* block, int number) = 0;
    // Reads one key record into the block's key of the number it names;
    // 0 when the block cannot hold that key.
    virtual int ReadBlockKey(TransferMessage* message, DBlock* block) = 0;
};

class TOBlock : public TObject {
public:
    using TObject::TObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // Whether a header field applies on the model (by the field's key):
    // the answer of the field's Supports operation.
    int IsFieldApplicable(const DDataField* field) override;
    // The header size in terminal memory, asked of the block's kind encoder.
    int GetSize(const DBase* object) override;

    // ----- the header fields the model has
    virtual int SupportsRecipeDirectory();
    virtual int SupportsMailAttach() { return 0; }
    virtual int SupportsMailTo() { return 0; }
    virtual int SupportsMailComplIOReset() { return 0; }
    virtual int SupportsIOMailCompl() { return 0; }
    virtual int SupportsMailToSignal() { return 0; }
    // The fields a kind encoder answers for its own blocks (the block field
    // asks the encoder of its block's kind).
    virtual int SupportsCursorThickness() { return 0; }
    virtual int SupportsCursorColor() { return 0; }
    virtual int SupportsPreloadBlockNo() { return 0; }
    virtual int SupportsPreloadBlock() { return 0; }
    virtual int SupportsBlockName() { return 0; }
    virtual int SupportsStatusWord() { return 1; }
    virtual int SupportsPrComplIOReset() { return 1; }
    virtual int SupportsIOPrCompl() { return 1; }
    virtual int SupportsIOPrinter() { return 1; }
    virtual int SupportsIODisplay() { return 1; }
    virtual int SupportsFgColor() { return 0; }
    virtual int SupportsBgColor() { return 0; }
    virtual int SupportsPassword() { return 0; }

    // Whether status option 0..9 may be set on the block of that number.
    virtual int IsStatusOptionAllowed(int option, unsigned blockNo);
    // The header check: the first error code, with its field in out.
    virtual int Verify(DBlock* block, DDataField*& out);

    // ----- the checks of the header fields: 0 (or kErrAccepted) when valid
    virtual int ValidateRecipeDirectory(const DDataField&) { return 0; }
    virtual int ValidateMailTo(const DDataField& mailTo);
    virtual int ValidateIOMailCompl(const DDataField& io) { return ValidateBitAddress(io); }
    virtual int ValidateMailToSignal(const DDataField& io) { return ValidateBitAddress(io); }
    virtual int ValidateCursorThickness(const DDataField& thickness);
    virtual int ValidateCursorColor(const DDataField& color);
    virtual int ValidatePreloadBlockNo(const DDataField& number);
    virtual int ValidateFgColor(const DDataField&) { return kErrAccepted; }
    virtual int ValidateBgColor(const DDataField&) { return kErrAccepted; }
    virtual int ValidatePassword(const DDataField& password);
    virtual int ValidateStatusWord(const DDataField&) { return 0; }
    virtual int ValidatePrComplIOReset(const DDataField&) { return 0; }
    virtual int ValidateIOPrCompl(const DDataField& io) { return ValidateBitAddress(io); }
    virtual int ValidateIOPrinter(const DDataField& io) { return ValidateBitAddress(io); }
    virtual int ValidateIODisplay(const DDataField& io) { return ValidateBitAddress(io); }
    virtual int ValidateBlockName(const DDataField& name);
    virtual int ValidateNo(const DDataField& number);
    // The check of one header field value by its key.
    virtual int ValidateField(const DDataField& candidate);

    virtual int GetMaxBlockSize() { return 65535; }
    // The model's defaults of a new block: ResetBlockFields, white
    // background and cursor, black text, a cursor 1 thick.
    virtual void SetDefaults(DBlock* block);
    // Number 0, no name, signals, reset flag, status, password or
    // background block.
    static void ResetBlockFields(DBlock& block);
    virtual int WriteBody(TransferMessage*, DBlock*) { return 1; }
    virtual int ReadBody(TransferMessage*, DBlock*) { return 1; }
    // The header record of the block, by its kind's encoder.
    virtual int EncodeHeader(TransferMessage* message, DBlock* block);
    // Reads a received block header (the model's text-block encoder knows
    // the layout) and tells whether it is a graphic block.
    virtual int DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic);
    virtual int EncodeMailTail(TransferMessage* message, DBlock* block);
    virtual int DecodeMailTail(TransferMessage* message, DBlock* block);
    virtual int GetMaxNameLength() { return 30; }
    // Characters editors allow for block numbers.
    virtual int GetMaxNumberLength() { return 3; }
    virtual int EncodeBlockKeys(TransferMessage*, DBlock*) { return 1; }
    virtual int DecodeBlockKeys(TransferMessage*, DBlock*) { return 1; }
    // The record count of the header.
    virtual int GetRecordCount(DBlock* block);

    // Begins a "TX" message with the header and the start mark; false when
    // either did not fit.
    int BeginBlockMessage(TransferMessage* message, DBlock* block);
    // The end mark and the last frame; false when a send failed.
    int EndBlockMessage(TransferMessage* message, DBlock* block);
    // The bit mask of status option 1..9 and, in option, the option it
    // stands for on this block (7 or 8 share one bit); 0 outside 1..9.
    int GetStatusOptionBit(int index, unsigned blockNo, int& option);

    // ----- header fields as the layouts write them; each false when the
    // field did not fit or its text cannot travel
    static int WriteText(TransferMessage* message, const DDataField& field);
    static int WriteIO(TransferMessage* message, const DDataField& io);
    // Key records first..last of the model's block function keys (last
    // capped to the model's last key); fails without a key encoder.
    int WriteKeys(TransferMessage* message, DBlock* block, int first, int last);
    int ReadKeys(TransferMessage* message, DBlock* block, int first, int last);
    // The model's first and last block function key; false without any.
    int GetBlockKeyRange(int& first, int& last);
    // The status word as its decimal text.
    static int WriteStatus(TransferMessage* message, const DBlock* block);
    // The fields the K-series headers open with: number, name, the colours
    // on colour models, the display and printer signals, the completion
    // signal with its reset flag, the status word and the security level.
    int WriteKHeaderStart(TransferMessage* message, DBlock* block);
    // Reads them back; a field that arrives empty keeps the block's value.
    void ReadKHeaderStart(TransferMessage* message, DBlock* block);
    // One object record (code, fields, record end; with leadingEnd a record
    // end before it too). A record that does not fit is cut back and
    // written again whole in the next frame of the message; one that does
    // not fit even an empty frame fails the message (state 38) instead of
    // sending empty frames for ever.
    int WriteObjectRecord(TransferMessage* message, DBase* object, int leadingEnd = 0);
    // The size the model's encoder of the object's kind gives it; 0 without
    // one.
    int GetEncoderSize(const DBase* object);
    // The model's general block encoder when it is not this one.
    TOBlock* GetGeneralEncoder();
    // The general block defaults (the model's block encoder's, else the
    // root's); false without a block.
    bool SetGeneralDefaults(DBlock* block);

protected:
    // Empty passes, else the driver must accept it (kErrInvalidIO) and it must be a
    // bit address (kErrIONotBit).
    int ValidateBitAddress(const DDataField& candidate);
    // kErrInvalidCharacter when a text holds a character that ends a field or a record on
    // the wire, else 0.
    static int ValidateWireText(const DDataField& text);
    // The size of a K-series header against a default block of its kind.
    int ComputeHeaderSize(const DBlock* block, const DBlock& defaults);
    // A key of the block is not the default key of its number (action,
    // the address of an I/O key, the security level where the model has
    // levels).
    static int HasOwnBlockKeys(const DBlock* block, bool securityLevels);
    // The type field of a K-series header where the model sends it, then
    // the record count.
    int WriteTypeAndCount(TransferMessage* message, DBlock* block);
    // The value of that type field; the graphic and text block encoders
    // answer for their blocks.
    virtual int GetBlockTypeCode(DBlock*) { return 1; }
    // The K-series header up to its record count: the opening fields, the
    // block's keys (the first eight only, where the rest follow the cursor
    // fields), the type field and the record count.
    int WriteKHeaderAndKeys(TransferMessage* message, DBlock* block, bool firstEight);
    // What follows the record count where the block has a cursor colour:
    // the colour, the cursor thickness, the preload block, the keys from the
    // ninth on, then the general encoder's mail tail.
    int WriteCursorKeysAndMailTail(TransferMessage* message, DBlock* block);
    // The block's key-field object where the model has key-field keys,
    // then the general encoder's mail tail; fails without a general encoder.
    int WriteKeyFieldAndMailTail(TransferMessage* message, DBlock* block);
    // Reads them back; a missing general encoder reads no tail.
    void ReadKeyFieldAndMailTail(TransferMessage* message, DBlock* block);
    void ReadGeneralMailTail(TransferMessage* message, DBlock* block);

private:
    // The block's key field where the model has key-field keys, else null.
    DKeyField* KeyFieldOnModel(DBlock* block);
    // The model's block keys first..last (capped to its key range) one by
    // one through its key encoder: 1 when every move succeeded or the range
    // is empty, 0 without a key encoder.
    template <class Move>
    int MoveKeys(int first, int last, Move move);
};

// ----- the models' general block encoders

class TOBlock_50_3 : public TOBlock {
public:
    using TOBlock::TOBlock;
    int SupportsPassword() override { return 1; }
};

// A family without print signals on top of its base.
template <class Base>
class WithoutPrintSignals : public Base {
public:
    using Base::Base;
    int SupportsPrComplIOReset() override { return 0; }
    int SupportsIOPrCompl() override { return 0; }
    int SupportsIOPrinter() override { return 0; }
};

class TOBlock_10 : public WithoutPrintSignals<TOBlock> {
public:
    using WithoutPrintSignals::WithoutPrintSignals;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
};

class TOBlock_12 : public TOBlock_10 {
public:
    using TOBlock_10::TOBlock_10;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
};

class TOBlock_40 : public WithoutPrintSignals<TOBlock> {
public:
    using WithoutPrintSignals::WithoutPrintSignals;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
};

// Named blocks with their own colours.
class TOBlock_K700 : public TOBlock {
public:
    using TOBlock::TOBlock;
    int SupportsBlockName() override { return 1; }
    int SupportsFgColor() override;
    int SupportsBgColor() override;
    int ValidateFgColor(const DDataField& color) override { return ValidateCursorColor(color); }
    int ValidateBgColor(const DDataField& color) override { return ValidateCursorColor(color); }
    int ValidatePassword(const DDataField&) override { return kErrAccepted; }
};

class TOBlock_K700_110 : public TOBlock_K700 {
public:
    using TOBlock_K700::TOBlock_K700;
    void SetDefaults(DBlock* block) override;
};

class TOBlock_K700_120 : public TOBlock_K700_110 {
public:
    using TOBlock_K700_110::TOBlock_K700_110;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
};

class TOBlock_K300 : public TOBlock_K700_120 {
public:
    using TOBlock_K700_120::TOBlock_K700_120;
    void SetDefaults(DBlock* block) override;
};

class TOBlock_K200 : public TOBlock_K300 {
public:
    using TOBlock_K300::TOBlock_K300;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
    // A name fills at most one row of the display.
    int GetMaxNameLength() override;
};

class TOBlock_K100 : public TOBlock_K200 {
public:
    using TOBlock_K200::TOBlock_K200;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
};

// The mail fields of the block header.
template <class Base>
class TOBlockWithMail : public Base {
public:
    using Base::Base;
    int SupportsMailAttach() override { return 1; }
    int SupportsMailTo() override { return 1; }
    int SupportsMailComplIOReset() override { return 1; }
    int SupportsIOMailCompl() override { return 1; }
    int SupportsMailToSignal() override { return 1; }
};

class TOBlock_K700_500 : public TOBlockWithMail<TOBlock_K700_120> {
public:
    using TOBlockWithMail<TOBlock_K700_120>::TOBlockWithMail;
};

class TOBlock_K300_500 : public TOBlockWithMail<TOBlock_K300> {
public:
    using TOBlockWithMail<TOBlock_K300>::TOBlockWithMail;
};

class TOBlock_K610_600 : public TOBlock_K700_500 {
public:
    using TOBlock_K700_500::TOBlock_K700_500;
    void SetDefaults(DBlock* block) override;
};

class TOBlock_TALVEN41_420 : public TOBlock_K610_600 {
public:
    using TOBlock_K610_600::TOBlock_K610_600;
    void SetDefaults(DBlock* block) override;
};

// The K900 generation writes and reads the whole header itself (layout 8).
class TOBlock_K900 : public TOBlock_K700_120 {
public:
    using TOBlock_K700_120::TOBlock_K700_120;
    int EncodeHeader(TransferMessage* message, DBlock* block) override;
    int DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic) override;
    int EncodeBlockKeys(TransferMessage* message, DBlock* block) override;
    int DecodeBlockKeys(TransferMessage* message, DBlock* block) override;
};

class TOBlock_K900_500 : public TOBlockWithMail<TOBlock_K900> {
public:
    using TOBlockWithMail<TOBlock_K900>::TOBlockWithMail;
};

// The encoders of system blocks: blocks whose numbers the terminal keeps
// for its own screens. The project holds only their settings; a system
// block goes as a block message of its header alone (the text-block
// header), and reading one takes no field. Its size in terminal memory is
// fixed on the VOX models (0 while it holds no signal, password or key)
// and counts what differs from a new system block on the K-series.
class TOSystemBlock : public TOBlock {
public:
    using TOBlock::TOBlock;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // Without a block the fixed size; with one 0 while its display and
    // printer signals and its password are empty and it has no own key,
    // else the fixed size.
    int GetSize(const DBase* object) override;
    // A system block holds no objects.
    int GetRecordCount(DBlock*) override { return 0; }
    int ValidateNo(const DDataField& number) override;

    // kErrInvalidBlockNumber for a number the model does not keep for a system block.
    virtual int CheckBlockNumber(int number);
    // ResetBlockFields.
    virtual void ResetFields(DBlock* block);
    // The "TX" message with the header, the start mark and the end mark;
    // 1 when it was sent.
    virtual int WriteBlock(TransferMessage* message, DBlock* block);
    virtual int ReadBlock(TransferMessage*, DBlock*) { return 1; }

protected:
    virtual int GetFixedSize() { return 19; }
};

class TOSystemBlock_50_3 : public TOSystemBlock {
public:
    using TOSystemBlock::TOSystemBlock;
    int SupportsPassword() override { return 1; }

protected:
    int GetFixedSize() override { return 44; }
};

class TOSystemBlock_90 : public TOSystemBlock_50_3 {
public:
    using TOSystemBlock_50_3::TOSystemBlock_50_3;

protected:
    int GetFixedSize() override { return 51; }
};

class TOSystemBlock_K700 : public TOSystemBlock_90 {
public:
    using TOSystemBlock_90::TOSystemBlock_90;
    // Twice the record, block and list overheads and 1; with a block, what
    // differs from a new system block (the whole block key set once any of
    // its keys is the block's own); then the two object sizes and 1.
    int GetSize(const DBase* object) override;
};

// No print signals and no password.
class TOSystemBlock_10 : public WithoutPrintSignals<TOSystemBlock> {
public:
    using WithoutPrintSignals::WithoutPrintSignals;
};

class TOSystemBlock_40 : public TOSystemBlock_10 {
public:
    using TOSystemBlock_10::TOSystemBlock_10;
};

// The block encoders of the current terminal; null without one.
TOBlock* GetCurrentBlockEncoder();
TOBlock* GetCurrentGraphicBlockEncoder();
TOBlock* GetCurrentTextBlockEncoder();
TOBlock* GetCurrentSystemBlockEncoder();
