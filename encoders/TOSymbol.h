#pragma once
// The symbol encoders: what a terminal model says about the bitmap symbols
// of the project's symbol library. Each model creates one of the family:
// which symbol fields it uses, the defaults of a new symbol, the checks of
// a symbol and of its fields, the letter-case rule of symbol names, and the
// memory a symbol takes in the terminal. Three bitmap formats exist, one per
// display generation (one bit per pixel, four bit planes, LZO chunks); a
// symbol travels as the data of one symbol message in its model's format
// (Encode, Decode).
//
//   TOSymbol            one bit per pixel, names of 7 exact characters
//   TOSymbol_K700       four bit planes, mask colour, names of 8 upper-case
//                       characters (12 for a bitmap file name)
//   TOSymbol_K300       one bit per pixel, no mask colour
//   TOSymbol_K700_200   LZO chunks, colour count and mask colour
//   TOSymbol_K700_620   LZO chunks with a long name of up to 30 characters

#include "encoders/TObject.h"

#include <cstdint>
#include <vector>

class DDataField;
class DSymbol;

class TOSymbol : public TObject {
public:
    using TObject::TObject;

    // The symbol message's data, in the model's bitmap format.
    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // The symbol's size in terminal memory; without a symbol the size of
    // its header alone.
    int GetSize(const DBase* object) override;

    // The fields the model uses besides the name and the sizes.
    virtual int HasLongName() { return 0; }
    virtual int HasColorCount() { return 0; }
    virtual int HasMaskColor() { return 0; }

    // The symbol check: the name (kErrInvalidCharacter, out = the Name field), then the
    // size (kErrOwnText "Illegal symbol size" for a width or height of 0); 0 when
    // both pass.
    virtual int Validate(DSymbol* symbol, DDataField*& out);
    // A NbrOfColors value: kErrAccepted (not checked) on models without the field.
    virtual int CheckColorCount(int value);
    // A MaskColor value: kErrAccepted on models without the field.
    virtual int CheckMaskColor(int value);
    // 0 when every character of the name passes IsOemNameChar, else kErrInvalidCharacter.
    virtual int CheckName(const char* name);
    // A new symbol's defaults, and the reset of a symbol before it is read.
    virtual void SetDefaults(DSymbol* symbol);

    // Writes as much of the symbol's data as the message takes: 1 when the
    // data is complete, 0 when the caller is to send the frame and call
    // again with the next frame. Decode reads one received frame.
    // Decode answers 1, or 0 when it refuses damaged data (a size beyond
    // the display, a chunk that does not unpack to its rows); the symbol is
    // then left without a bitmap and the rest of its message is ignored.
    // This class sends one bit per pixel.
    virtual int Encode(TransferMessage* message, DSymbol* symbol);
    virtual int Decode(TransferMessage* message, DSymbol* symbol);

    // The longest name; fileName asks for the name of a bitmap file.
    virtual int GetMaxNameLength(int fileName);
    // 1 where symbol names are upper-cased when read and found without
    // regard to case.
    virtual int UpperCaseNames() { return 0; }
    // Where names are exact (UpperCaseNames 0): whether a name that matches
    // a built-in symbol without regard to case is upper-cased (1) or
    // lower-cased (0).
    virtual int UpperCaseBuiltInNames() { return 0; }
    // The highest colour index of the display (the limit of a 256-colour
    // symbol's mask colour).
    virtual int GetMaxColorIndex();
    virtual int GetMaxLongNameLength() { return 0; }

protected:
    // The display's colour count; 2 without a display.
    int GetDisplayColorCount();
    // Whether a received width and height fit the display (either way: a
    // portrait model turns it); a larger bitmap is refused unread.
    bool FitsDisplay(uint32_t width, uint32_t height);
    // The pixel term of the one-bit and four-plane formats: (x * y + 7) / 8
    // on a display of at most two colours, (x * y + 7) / 2 otherwise.
    int GetPixelSize(const DSymbol* symbol);
};

class TOSymbol_K700 : public TOSymbol {
public:
    using TOSymbol::TOSymbol;
    int GetSize(const DBase* object) override;
    int HasMaskColor() override { return 1; }
    // Four bit planes a row.
    int Encode(TransferMessage* message, DSymbol* symbol) override;
    int Decode(TransferMessage* message, DSymbol* symbol) override;
    // 0 for no mask colour (0xFFFF), else the terminal's colour check.
    int CheckMaskColor(int value) override;
    void SetDefaults(DSymbol* symbol) override;
    int GetMaxNameLength(int fileName) override { return fileName ? 12 : 8; }
    int UpperCaseNames() override { return 1; }
    int UpperCaseBuiltInNames() override { return 1; }
};

class TOSymbol_K300 : public TOSymbol_K700 {
public:
    using TOSymbol_K700::TOSymbol_K700;
    int HasMaskColor() override { return 0; }
    void SetDefaults(DSymbol* symbol) override;
    // One bit per pixel, as the two-colour displays before it.
    int Encode(TransferMessage* message, DSymbol* symbol) override { return TOSymbol::Encode(message, symbol); }
    int Decode(TransferMessage* message, DSymbol* symbol) override { return TOSymbol::Decode(message, symbol); }
};

class TOSymbol_K700_200 : public TOSymbol_K300 {
public:
    using TOSymbol_K300::TOSymbol_K300;
    int GetSize(const DBase* object) override;
    int HasColorCount() override { return 1; }
    int HasMaskColor() override { return 1; }
    // 0 for 16 and 256 colours (values 2 and 3), else kErrInvalidChoice.
    int CheckColorCount(int value) override;
    void SetDefaults(DSymbol* symbol) override;
    // LZO1X-1 chunks of whole rows, each chunk in frames of its own. A row
    // longer than a chunk is not sent (the header alone goes) and is
    // refused when received.
    int Encode(TransferMessage* message, DSymbol* symbol) override;
    int Decode(TransferMessage* message, DSymbol* symbol) override;
    // Uncompressed bytes one chunk may hold.
    virtual int GetChunkSize() { return 2500; }

    // The bytes of a row in the chunk format: (x + 1) / 2 for a 16-colour
    // symbol (two pixels a byte), x otherwise.
    static int GetRowBytes(const DSymbol* symbol);
    // Rows of one chunk: chunk size / row bytes, at least 1.
    int GetChunkRows(const DSymbol* symbol);
    // Packs rows [first, first + count) in the chunk format: a 16-colour
    // symbol two pixels a byte, the left one in the high nibble (an odd
    // width leaves the low nibble of a row's last byte 0); otherwise one
    // byte a pixel.
    static void PackRows(const DSymbol* symbol, int first, int count, std::vector<uint8_t>& out);
};

class TOSymbol_K700_620 : public TOSymbol_K700_200 {
public:
    using TOSymbol_K700_200::TOSymbol_K700_200;
    int GetSize(const DBase* object) override { return TOSymbol_K700_200::GetSize(object) + 30; }
    int HasLongName() override { return 1; }
    int GetMaxLongNameLength() override { return 30; }
};
