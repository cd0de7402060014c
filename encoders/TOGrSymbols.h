#pragma once
// The encoders of the three symbol objects of graphic blocks (static,
// digital and multiple symbol) and the encoder base of the command button:
// what a new object starts with, the checks of the symbol names and
// addresses and of the whole object, and for the symbol objects their
// records in a graphic block's message and their size in terminal memory.
// The first graphic terminals (VOX90) use the base classes; the K-series
// classes add the scaled size (as right and bottom edges, 0 when unscaled)
// and read a record over the object's defaults, keeping what arrives empty.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrObject.h"

class DDataField;
class DGrDigSymbol;
class DGrMultiSymbol;
class DGrOPC;
class DGrStaticSymbol;
class DGrSymbolObject;
class DIOValue;
class KeepingReader;

// 0 for an empty name or one that exists (a built-in symbol of the model
// or a symbol of the project's library), else kErrSymbolNotFound.
int CheckSymbolName(const char* name);

class TOGrStaticSymbol : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 12; }
    const char* GetRecordCode() override { return "SY"; }

    // The symbol check, with Symbol as the field.
    virtual int Validate(DGrStaticSymbol* object, const DDataField*& offending);
    // kErrFieldBlank when empty; a bitmap file name (where the model takes them) of
    // symbol-name characters before ".BMP" and at most 12 characters
    // (kErrInvalidCharacter, kErrStringTooLong); else symbol-name characters (kErrInvalidCharacter), the model's
    // longest name (kErrStringTooLong) and a symbol that exists (kErrSymbolNotFound).
    virtual int CheckSymbol(const char* name);
    // No symbol.
    virtual void SetDefaults(DGrStaticSymbol* object);
    // X, Y, Symbol, ObjectId.
    virtual int WriteRecord(TransferMessage* message, DGrStaticSymbol* object);
    // X, Y and Symbol as they arrive; a terminal sends one more field
    // before the object number, which keeps its value when it arrives
    // empty.
    virtual int ReadRecord(TransferMessage* message, DGrStaticSymbol* object);
};

// The scaled static symbol of the K-series ("SB"): the edges of the scaled
// size follow the name where the model scales symbols.
class TOGrStaticSymbol_K700 : public TOGrStaticSymbol {
public:
    using TOGrStaticSymbol::TOGrStaticSymbol;
    // Position, the name, the edges, the digital property and the object
    // sizes.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "SB"; }
    int WriteRecord(TransferMessage* message, DGrStaticSymbol* object) override;
    int ReadRecord(TransferMessage* message, DGrStaticSymbol* object) override;
};

class TOGrDigSymbol : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 24; }
    const char* GetRecordCode() override { return "DS"; }

    // IO, SymbolOff, SymbolOn, then kErrFieldBlank on SymbolOff when both names are
    // empty; the first failure with its field.
    virtual int Validate(DGrDigSymbol* object, const DDataField*& offending);
    virtual int CheckSymbolOn(const char* name) { return CheckSymbolName(name); }
    virtual int CheckSymbolOff(const char* name) { return CheckSymbolName(name); }
    // The driver's check, then kErrIONotBit for a set address that is not a bit.
    virtual int CheckIO(const DIOValue& io) { return ValidateBitIO(io); }
    // No address, no symbols, not maneuverable, level 0.
    virtual void SetDefaults(DGrDigSymbol* object);
    // X, Y, the address and its type code, SymbolOff, SymbolOn, Man.
    virtual int WriteRecord(TransferMessage* message, DGrDigSymbol* object);
    // The same fields, each stored as it arrives.
    virtual int ReadRecord(TransferMessage* message, DGrDigSymbol* object);
};

class TOGrDigSymbol_K700 : public TOGrDigSymbol {
public:
    using TOGrDigSymbol::TOGrDigSymbol;
    int GetSize(const DBase* object) override;
    // The checks of the base, then the security level where the model has
    // levels.
    int Validate(DGrDigSymbol* object, const DDataField*& offending) override;
    // The base's defaults at position 0, 0.
    void SetDefaults(DGrDigSymbol* object) override;
    // The base's fields, the security level, the edges and a 0 where the
    // model scales symbols, then ObjectId.
    int WriteRecord(TransferMessage* message, DGrDigSymbol* object) override;
    int ReadRecord(TransferMessage* message, DGrDigSymbol* object) override;
};

class TOGrMultiSymbol : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 75; }
    const char* GetRecordCode() override { return "MS"; }

    // Whether the model moves the object vertically by IOMoveY.
    virtual int HasIOMoveY() { return 0; }
    // IO, IOMove, the 16 symbols in order, then kErrFieldBlank on the first symbol
    // when all are empty (and IOMoveY where the model has it); the first
    // failure with its field.
    virtual int Validate(DGrMultiSymbol* object, const DDataField*& offending);
    virtual int CheckSymbol(const char* name) { return CheckSymbolName(name); }
    virtual int CheckIOMoveY(const DIOValue&) { return kErrAccepted; }
    virtual int CheckIOMove(const DIOValue& io) { return CheckAnalogIO(io); }
    virtual int CheckIO(const DIOValue& io) { return CheckAnalogIO(io); }
    // No addresses, no symbols.
    virtual void SetDefaults(DGrMultiSymbol* object);
    // The driver's check, then kErrIONotWord for a set address that is not a word.
    virtual int CheckAnalogIO(const DIOValue& io) { return ValidateWordIO(io); }
    // The symbols that travel before the object number, and the symbols
    // the model offers.
    virtual int GetRecordSymbolCount() { return 8; }
    virtual int GetSymbolCount() { return 8; }
    // X, Y, IO and IOMove each with its type code, symbols 1 to 8, two
    // zeros, ObjectId.
    virtual int WriteRecord(TransferMessage* message, DGrMultiSymbol* object);
    // The same fields, each stored as it arrives (the zeros skipped; an
    // empty object number keeps its value).
    virtual int ReadRecord(TransferMessage* message, DGrMultiSymbol* object);
};

// The K-series multiple symbol, moved vertically too by IOMoveY.
class TOGrMultiSymbol_K700 : public TOGrMultiSymbol {
public:
    using TOGrMultiSymbol::TOGrMultiSymbol;
    int HasIOMoveY() override { return 1; }
    int CheckIOMoveY(const DIOValue& io) override { return CheckAnalogIO(io); }
    // What differs from a new multiple symbol of the model, and the object
    // sizes.
    int GetSize(const DBase* object) override;
    // X, Y, IO and its type code, the IOMove and IOMoveY texts, the type
    // code of IOMove, the first symbols, the edges where the model scales
    // symbols, ObjectId, then the symbols after the first run.
    int WriteRecord(TransferMessage* message, DGrMultiSymbol* object) override;
    int ReadRecord(TransferMessage* message, DGrMultiSymbol* object) override;

protected:
    // The addresses of the record: IO, IOMove and IOMoveY with their type
    // codes in the model's order.
    virtual int WriteAddresses(TransferMessage* message, DGrMultiSymbol* object);
    virtual void ReadAddresses(KeepingReader& read, DGrMultiSymbol* object);
};

// IOMove and IOMoveY each followed by its own type code.
class TOGrMultiSymbol_K300 : public TOGrMultiSymbol_K700 {
public:
    using TOGrMultiSymbol_K700::TOGrMultiSymbol_K700;

protected:
    int WriteAddresses(TransferMessage* message, DGrMultiSymbol* object) override;
    void ReadAddresses(KeepingReader& read, DGrMultiSymbol* object) override;
};

// Sixteen symbols: the last eight after the object number.
class TOGrMultiSymbol_K700_620 : public TOGrMultiSymbol_K700 {
public:
    using TOGrMultiSymbol_K700::TOGrMultiSymbol_K700;
    int GetSymbolCount() override { return 16; }
};

class TOGrOPC : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // 1, the cost of each value that differs from a new button, both object
    // overheads and 1.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "OP"; }

    // IO, CommandIO, SymbolOff, SymbolOn, the security level (where the
    // model has levels), Mask, CodeOff, CodeOn, then kErrFieldBlank on SymbolOff when
    // both names are empty; the first failure with its field.
    virtual int Validate(DGrOPC* object, const DDataField*& offending);
    // Exactly four hexadecimal digits: kErrStringTooShort for fewer characters, kErrStringTooLong for
    // more, kErrInvalidCharacter for another character.
    virtual int ValidateMask(const char* mask);
    virtual int ValidateSymbolOn(const char* name) { return CheckSymbolName(name); }
    virtual int ValidateSymbolOff(const char* name) { return CheckSymbolName(name); }
    // The driver's check, then kErrIONotWord for a set address that is not a word.
    virtual int ValidateCommandIO(const DIOValue& io) { return ValidateWordIO(io); }
    virtual int ValidateStatusIO(const DIOValue& io) { return ValidateWordIO(io); }
    // A command code travels in five digits: kErrValueTooLarge from 100000 on.
    virtual int ValidateCode(unsigned code) { return code >= 100000 ? kErrValueTooLarge : 0; }
    // No addresses, mask "0000", no symbols, level 0, codes 0, not
    // maneuverable.
    virtual void InitDefaults(DGrOPC* object);
    // Position, IO and its type code, SymbolOff, SymbolOn, Man,
    // SecurityLevel, Mask as a number, CommandIO, CodeOff, CodeOn, [right,
    // bottom where the model scales symbols], ObjectId. A value equal to a
    // new button's goes as an empty field.
    virtual int WriteRecord(TransferMessage* message, DGrOPC* object);
    // A field that arrives empty keeps the object's value. 1 when every
    // field up to CodeOn was there.
    virtual int ReadRecord(TransferMessage* message, DGrOPC* object);
};

// The encoders of the current terminal; null without one.
TOGrStaticSymbol* GetCurrentGrStaticSymbolEncoder();
TOGrDigSymbol* GetCurrentGrDigSymbolEncoder();
TOGrMultiSymbol* GetCurrentGrMultiSymbolEncoder();
TOGrOPC* GetCurrentGrOPCEncoder();
