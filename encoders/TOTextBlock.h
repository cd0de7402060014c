#pragma once
// The text block encoders. Besides the header of a text block they answer
// the two fields of a text block (its width and its screen size), the
// limits of its text, and they decode every received block header (the
// model's header layout is known here). The body of a text block travels in
// one of three forms:
//   - a character stream with the dynamic objects embedded as records
//     between two record ends (the oldest models);
//   - the dynamic objects as records, then the static text as one record
//     per character (the VOX90 models);
//   - one record per object in block order (the K series; from the 110
//     generation on the static text goes as strings, one per row).

#include "docmodel/ErrorCodes.h"
#include "encoders/TOBlock.h"

class DFScreenSize;
class DTextBlock;
class DTxObject;
class DTxStaticChar;
class DTxStaticString;

class TOTextBlock : public TOBlock {
public:
    using TOBlock::TOBlock;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int IsFieldApplicable(const DDataField* field) override;
    int GetSize(const DBase*) override { return 19; }
    // Above the user range (system numbers too) kErrValueTooLarge, below it kErrValueTooSmall.
    int ValidateNo(const DDataField& number) override;
    // A new text block takes the text-block defaults.
    void SetDefaults(DBlock* block) override { ResetTextDefaults(block); }
    // The character stream.
    int WriteBody(TransferMessage* message, DBlock* block) override;
    int ReadBody(TransferMessage* message, DBlock* block) override;
    // Number, signals, width ("EOL" for 0), completion signal and reset,
    // status.
    int EncodeHeader(TransferMessage* message, DBlock* block) override;
    // Reads a received block header into block and tells whether it
    // belongs to a graphic block; 0 when its number is missing.
    int DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic) override;
    int GetRecordCount(DBlock* block) override { return CountTextRecords(block); }

    // "ScreenSize" applies where the display declares a second text-screen
    // size.
    virtual int SupportsScreenSize();
    virtual int SupportsBlockWidth() { return 1; }
    // The header check, then the width where it applies.
    virtual int VerifyTextBlock(DBlock* block, DDataField*& out);
    virtual int ValidateBlockWidth(const DDataField&) { return 0; }
    // kErrAccepted without a second screen size; 0 for Report, the display's own
    // grid and its second size; else kErrValueOutOfRange.
    virtual int ValidateScreenSize(const DDataField& size);
    // The longest row of an unwrapped block; 0 = no limit.
    virtual int GetMaxEolRowLength(DBlock*) { return 0; }
    // The last row the text may reach (it may end at column 0 of the row
    // after it).
    virtual int GetMaxRow() { return 65535; }
    virtual int GetTextLimit() { return 2047; }
    virtual int AllowsScrolling() { return 1; }
    // The model's block defaults, then width 0 and the display's own grid.
    virtual void ResetTextDefaults(DBlock* block);
    virtual int HasTextOption() { return 1; }
    // The type field of a header: 1 for a graphic or system block, else 0.
    virtual int EncodeBlockType(const DFScreenSize& size, int graphicOrSystem);
    // Back from the type field: the first screen size, and a graphic block
    // for any value but 0.
    virtual void DecodeBlockType(int value, DFScreenSize& size, int& isGraphic);
    // The record count of a block's header.
    virtual int CountTextRecords(DBlock*) { return 0; }

protected:
    // The type field by the block's screen size (1 for a graphic or system
    // block).
    int GetBlockTypeCode(DBlock* block) override;
    // The header fields of the oldest models (layout 1).
    int WriteBasicHeader(TransferMessage* message, DBlock* block);
    // The password (where it applies) and every block function key.
    int WritePasswordAndKeys(TransferMessage* message, DBlock* block);
    int ReadAllKeys(TransferMessage* message, DBlock* block);
    // Whether a static character travels: not a space, and not a line
    // break on a model that does not send them.
    int IsSentChar(char c);
    // The model's setup encoder sends line breaks (no setup encoder: it
    // does).
    int SendsLineBreaks();
    // The position after a character by the block's width rule.
    static void Advance(unsigned width, char c, unsigned& row, unsigned& col);
    // One character of the stream; a full frame is sent first.
    int WriteStreamChar(TransferMessage* message, char c);
    // A character of static text as the stream carries it.
    static char StreamChar(const TransferMessage* message, char c);
    // The records after the header up to the next mark; objects the block
    // takes are added in arrival order.
    int ReadRecords(TransferMessage* message, DBlock* block);
    // Adds an object read from the terminal; a static space is dropped.
    // Answers whether it was kept.
    int AddReceived(TransferMessage* message, DBlock* block, DBase* object);
};

class TOTextBlock_50_3 : public TOTextBlock {
public:
    using TOTextBlock::TOTextBlock;
    int SupportsPassword() override { return 1; }
    int GetSize(const DBase*) override { return 44; }
    // The basic header, the password, the block keys.
    int EncodeHeader(TransferMessage* message, DBlock* block) override;
    int DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic) override;
};

// No print signals, no password; rows of a fixed width.
class TOTextBlock_10 : public WithoutPrintSignals<TOTextBlock> {
public:
    using WithoutPrintSignals::WithoutPrintSignals;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
    // kErrEntryNotValid for width 0.
    int ValidateBlockWidth(const DDataField& width) override;
};

class TOTextBlock_12 : public TOTextBlock_10 {
public:
    using TOTextBlock_10::TOTextBlock_10;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
};

class TOTextBlock_40 : public WithoutPrintSignals<TOTextBlock> {
public:
    using WithoutPrintSignals::WithoutPrintSignals;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
    int ValidateBlockWidth(const DDataField& width) override;
};

// The VOX90 models: the dynamic objects as records, then the static text.
class TOTextBlock_90 : public TOTextBlock_50_3 {
public:
    using TOTextBlock_50_3::TOTextBlock_50_3;
    int Write(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 51; }
    int ReadBody(TransferMessage* message, DBlock* block) override { return ReadRecords(message, block); }
    // Layout of the VOX50_300 with the block type and 1 after it.
    int EncodeHeader(TransferMessage* message, DBlock* block) override;
    int DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic) override;
    // 150 for an unwrapped block.
    int GetMaxEolRowLength(DBlock* block) override;
    virtual int WriteRecords(TransferMessage* message, DBlock* block);
};

class TOTextBlock_90_11 : public TOTextBlock_90 {
public:
    using TOTextBlock_90::TOTextBlock_90;
};

// The K series: one record per object in block order.
class TOTextBlock_K700 : public TOTextBlock_90_11 {
public:
    using TOTextBlock_90_11::TOTextBlock_90_11;
    int Write(TransferMessage* message, DBase* object) override;
    // Against a default text block.
    int GetSize(const DBase* object) override;
    int SupportsBgColor() override;
    int SupportsFgColor() override;
    int ValidateBgColor(const DDataField& color) override;
    int ValidateFgColor(const DDataField& color) override;
    int SupportsPassword() override { return 0; }
    int ValidatePassword(const DDataField&) override { return kErrAccepted; }
    int SupportsBlockWidth() override { return 0; }
    int GetMaxBlockSize() override { return 32000; }
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
    int HasTextOption() override { return 0; }
    // The K-series header: the common fields, eight keys, type and count.
    int EncodeHeader(TransferMessage* message, DBlock* block) override;
    int DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic) override;
    // The header check, the colours and the security level; a check that
    // does not apply on the model (kErrAccepted) lets the next one run.
    int VerifyTextBlock(DBlock* block, DDataField*& out) override;
    void ResetTextDefaults(DBlock* block) override;
    // Objects, line breaks not counted, strings by their characters that
    // are neither blanks nor line breaks.
    int CountTextRecords(DBlock* block) override;

protected:
    // A received K header up to its block keys: the block takes the text
    // defaults, the common fields and its keys (the first eight where
    // firstEight, else all). 0 without a message or block, or when the keys
    // were not read.
    int ReadKHeaderAndKeys(TransferMessage* message, DBlock* block, bool firstEight);
    // The static text of one object: static characters (this generation)
    // or static strings (later ones).
    virtual int WriteStaticChar(TransferMessage* message, DTxStaticChar* c);
    virtual int WriteStaticString(TransferMessage* message, DTxStaticString* s);
    // The type and the count back; the type decides "graphic".
    void ReadTypeAndCount(TransferMessage* message, DBlock* block, int& isGraphic);
    // One record and its size to the progress.
    int WriteCounted(TransferMessage* message, DBase* object, int size);
};

// Static text as strings, one record per row.
class TOTextBlock_K700_110 : public TOTextBlock_K700 {
public:
    using TOTextBlock_K700::TOTextBlock_K700;
    int HasTextOption() override { return 1; }
    void ResetTextDefaults(DBlock* block) override;
    // Strings count the rows they take.
    int CountTextRecords(DBlock* block) override;

protected:
    int WriteStaticChar(TransferMessage* message, DTxStaticChar* c) override;
    int WriteStaticString(TransferMessage* message, DTxStaticString* s) override;
};

class TOTextBlock_K700_120 : public TOTextBlock_K700_110 {
public:
    using TOTextBlock_K700_110::TOTextBlock_K700_110;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
};

// Cursor and background-block fields and the rest of the keys in the
// header.
class TOTextBlock_K700_200 : public TOTextBlock_K700_120 {
public:
    using TOTextBlock_K700_120::TOTextBlock_K700_120;
    int GetSize(const DBase* object) override;
    int ValidatePreloadBlockNo(const DDataField&) override { return kErrAccepted; }
    int EncodeHeader(TransferMessage* message, DBlock* block) override;
    int DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic) override;
};

class TOTextBlock_K610_600 : public TOTextBlock_K700_200 {
public:
    using TOTextBlock_K700_200::TOTextBlock_K700_200;
    void ResetTextDefaults(DBlock* block) override;
};

class TOTextBlock_TALVEN41_420 : public TOTextBlock_K610_600 {
public:
    using TOTextBlock_K610_600::TOTextBlock_K610_600;
    void ResetTextDefaults(DBlock* block) override;
};

// The K900 generation: the header is the general block encoder's.
class TOTextBlock_K900 : public TOTextBlock_K700_200 {
public:
    using TOTextBlock_K700_200::TOTextBlock_K700_200;
    int EncodeHeader(TransferMessage* message, DBlock* block) override;
    int DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic) override;
};

// All keys in the header, the key field and the mail tail; the type tells
// the text screen size.
class TOTextBlock_K300 : public TOTextBlock_K700_120 {
public:
    using TOTextBlock_K700_120::TOTextBlock_K700_120;
    int SupportsBlockWidth() override { return 0; }
    int EncodeHeader(TransferMessage* message, DBlock* block) override;
    int DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic) override;
    // 0 for a graphic or system block; a text block 2 on the display's
    // second screen size, else 1.
    int EncodeBlockType(const DFScreenSize& size, int graphicOrSystem) override;
    void DecodeBlockType(int value, DFScreenSize& size, int& isGraphic) override;
    void ResetTextDefaults(DBlock* block) override;
};

class TOTextBlock_K200 : public TOTextBlock_K300 {
public:
    using TOTextBlock_K300::TOTextBlock_K300;
    int GetMaxBlockSize() override { return 10000; }
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
    void ResetTextDefaults(DBlock* block) override;
};

class TOTextBlock_K100 : public TOTextBlock_K200 {
public:
    using TOTextBlock_K200::TOTextBlock_K200;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
    void ResetTextDefaults(DBlock* block) override;
};

// One row of 16 characters: number, keys, type and count in the header.
class TOTextBlock_K50 : public TOTextBlock_K100 {
public:
    using TOTextBlock_K100::TOTextBlock_K100;
    int IsStatusOptionAllowed(int, unsigned) override { return 0; }
    int SupportsBlockWidth() override { return 1; }
    int ValidateBlockWidth(const DDataField& width) override;
    int SupportsStatusWord() override { return 0; }
    int SupportsPrComplIOReset() override { return 0; }
    int SupportsIOPrCompl() override { return 0; }
    int SupportsIOPrinter() override { return 0; }
    int SupportsIODisplay() override { return 0; }
    int SupportsPassword() override { return 0; }
    int GetMaxEolRowLength(DBlock*) override { return 16; }
    int GetMaxRow() override { return 1; }
    int GetTextLimit() override { return 1; }
    int AllowsScrolling() override { return 0; }
    int EncodeHeader(TransferMessage* message, DBlock* block) override;
    void ResetTextDefaults(DBlock* block) override;
};

class TOTextBlock_TALVEN10 : public TOTextBlock_K100 {
public:
    using TOTextBlock_K100::TOTextBlock_K100;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
};

class TOTextBlock_TALVEN20 : public TOTextBlock_K200 {
public:
    using TOTextBlock_K200::TOTextBlock_K200;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
};
