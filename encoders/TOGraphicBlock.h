#pragma once
// The graphic block encoders: the header layouts of graphic blocks and the
// block's objects, one record each, fill objects last; a received graphic
// block's objects are read back.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOBlock.h"

#include <climits>

class TOGraphicBlock : public TOBlock {
public:
    using TOBlock::TOBlock;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 51; }
    int SupportsPassword() override { return 1; }
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
    int ValidateNo(const DDataField& number) override;
    // Layout 4: the VOX90 header.
    int EncodeHeader(TransferMessage* message, DBlock* block) override;
    int GetRecordCount(DBlock* block) override { return CountRecords(block); }
    void SetDefaults(DBlock* block) override { ResetGraphicDefaults(block); }

    virtual int VerifyGraphicBlock(DBlock* block, DDataField*& out) { return Verify(block, out); }
    virtual void ResetGraphicDefaults(DBlock* block);
    // The header, the objects (fill objects in a second pass), the end.
    virtual int WriteBlock(TransferMessage* message, DBlock* block);
    // The object records after a received header, up to the next mark.
    virtual int ReadObjects(TransferMessage* message, DBlock* block);
    virtual int IsKSeriesEncoder() { return 0; }
    // Every object counts 1 and each of its object functions 1 more.
    virtual int CountRecords(DBlock* block);

protected:
    // One object record; retried in a fresh frame when the frame is full.
    int WriteObject(TransferMessage* message, DBase* object);
    // Status options 0, 3, 4 and 9 as the block encoder rules them.
    int IsSharedOptionAllowed(int option, unsigned blockNo);
};

class TOGraphicBlock_90_11 : public TOGraphicBlock {
public:
    using TOGraphicBlock::TOGraphicBlock;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
};

class TOGraphicBlock_K700 : public TOGraphicBlock_90_11 {
public:
    using TOGraphicBlock_90_11::TOGraphicBlock_90_11;
    int GetSize(const DBase* object) override;
    int SupportsBgColor() override;
    int ValidateBgColor(const DDataField& color) override;
    int SupportsPassword() override { return 0; }
    int ValidatePassword(const DDataField&) override { return kErrAccepted; }
    int GetMaxBlockSize() override { return INT_MAX; } // no limit
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
    // Layout 5.
    int EncodeHeader(TransferMessage* message, DBlock* block) override;
    void ResetGraphicDefaults(DBlock* block) override;
    int IsKSeriesEncoder() override { return 1; }

protected:
    // The type field of layouts 5, 7 and 9: 0 where the display has a
    // second screen size, else 1.
    int GetBlockTypeCode(DBlock* block) override;
};

class TOGraphicBlock_K700_110 : public TOGraphicBlock_K700 {
public:
    using TOGraphicBlock_K700::TOGraphicBlock_K700;
    void ResetGraphicDefaults(DBlock* block) override;
};

class TOGraphicBlock_K700_120 : public TOGraphicBlock_K700_110 {
public:
    using TOGraphicBlock_K700_110::TOGraphicBlock_K700_110;
    int IsStatusOptionAllowed(int option, unsigned blockNo) override;
};

class TOGraphicBlock_K700_200 : public TOGraphicBlock_K700_120 {
public:
    using TOGraphicBlock_K700_120::TOGraphicBlock_K700_120;
    int SupportsPreloadBlockNo() override { return 1; }
    int SupportsPreloadBlock() override { return 1; }
    int SupportsCursorThickness() override;
    int SupportsCursorColor() override;
    int ValidatePreloadBlockNo(const DDataField& number) override;
    int GetSize(const DBase* object) override;
    // Layout 9.
    int EncodeHeader(TransferMessage* message, DBlock* block) override;
};

class TOGraphicBlock_K300 : public TOGraphicBlock_K700_120 {
public:
    using TOGraphicBlock_K700_120::TOGraphicBlock_K700_120;
    // Layout 7.
    int EncodeHeader(TransferMessage* message, DBlock* block) override;
    void ResetGraphicDefaults(DBlock* block) override;
};

// The K900 generation: the header is the general block encoder's.
class TOGraphicBlock_K900 : public TOGraphicBlock_K700_200 {
public:
    using TOGraphicBlock_K700_200::TOGraphicBlock_K700_200;
    int EncodeHeader(TransferMessage* message, DBlock* block) override;
    int DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic) override;
};
