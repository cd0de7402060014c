#pragma once
// The encoder bases of the three symbol objects of graphic blocks (static,
// digital and multiple symbol) and of the command button: what a new object
// starts with, the checks of the symbol names and addresses and of the
// whole object. The records, the terminal sizes and the model classes are
// added with the encoders' model families; until then no model creates
// them.

#include "encoders/TOGrObject.h"

class DDataField;
class DGrDigSymbol;
class DGrMultiSymbol;
class DGrOPC;
class DGrStaticSymbol;
class DIOValue;

// 0 for an empty name or one that exists (a built-in symbol of the model
// or a symbol of the project's library), else 1018.
int CheckSymbolName(const char* name);

class TOGrStaticSymbol : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    // The symbol check, with Symbol as the field.
    virtual int Validate(DGrStaticSymbol* object, const DDataField*& offending);
    // 1040 when empty; a bitmap file name (where the model takes them) of
    // symbol-name characters before ".BMP" and at most 12 characters
    // (1043, 1015); else symbol-name characters (1043), the model's longest
    // name (1015) and a symbol that exists (1018).
    virtual int CheckSymbol(const char* name);
    // No symbol.
    virtual void SetDefaults(DGrStaticSymbol* object);
};

class TOGrDigSymbol : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    // IO, SymbolOff, SymbolOn, then 1040 on SymbolOff when both names are
    // empty; the first failure with its field.
    virtual int Validate(DGrDigSymbol* object, const DDataField*& offending);
    virtual int CheckSymbolOn(const char* name) { return CheckSymbolName(name); }
    virtual int CheckSymbolOff(const char* name) { return CheckSymbolName(name); }
    // The driver's check, then 1010 for a set address that is not a bit.
    virtual int CheckIO(const DIOValue& io) { return ValidateBitIO(io); }
    // No address, no symbols, not maneuverable, level 0.
    virtual void SetDefaults(DGrDigSymbol* object);
};

class TOGrMultiSymbol : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    // Whether the model moves the object vertically by IOMoveY.
    virtual int HasIOMoveY() { return 0; }
    // IO, IOMove, the 16 symbols in order, then 1040 on the first symbol
    // when all are empty (and IOMoveY where the model has it); the first
    // failure with its field.
    virtual int Validate(DGrMultiSymbol* object, const DDataField*& offending);
    virtual int CheckSymbol(const char* name) { return CheckSymbolName(name); }
    virtual int CheckIOMoveY(const DIOValue&) { return 1001; }
    virtual int CheckIOMove(const DIOValue& io) { return CheckAnalogIO(io); }
    virtual int CheckIO(const DIOValue& io) { return CheckAnalogIO(io); }
    // No addresses, no symbols.
    virtual void SetDefaults(DGrMultiSymbol* object);
    // The driver's check, then 1012 for a set address that is not a word.
    virtual int CheckAnalogIO(const DIOValue& io) { return ValidateWordIO(io); }
    // The symbols that travel before the object number, and the symbols
    // the model offers.
    virtual int GetRecordSymbolCount() { return 8; }
    virtual int GetSymbolCount() { return 8; }
};

class TOGrOPC : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    // IO, CommandIO, SymbolOff, SymbolOn, the security level (where the
    // model has levels), then 1040 on SymbolOff when both names are empty;
    // the first failure with its field.
    virtual int Validate(DGrOPC* object, const DDataField*& offending);
    // Exactly four hexadecimal digits: 1016 for fewer characters, 1015 for
    // more, 1043 for another character.
    virtual int ValidateMask(const char* mask);
    virtual int ValidateSymbolOn(const char* name) { return CheckSymbolName(name); }
    virtual int ValidateSymbolOff(const char* name) { return CheckSymbolName(name); }
    // The driver's check, then 1012 for a set address that is not a word.
    virtual int ValidateCommandIO(const DIOValue& io) { return ValidateWordIO(io); }
    virtual int ValidateStatusIO(const DIOValue& io) { return ValidateWordIO(io); }
    // No addresses, mask "0000", no symbols, level 0, codes 0, not
    // maneuverable.
    virtual void InitDefaults(DGrOPC* object);
};

// The encoders of the current terminal; null without one.
TOGrStaticSymbol* GetCurrentGrStaticSymbolEncoder();
TOGrDigSymbol* GetCurrentGrDigSymbolEncoder();
TOGrMultiSymbol* GetCurrentGrMultiSymbolEncoder();
TOGrOPC* GetCurrentGrOPCEncoder();
