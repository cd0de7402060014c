#pragma once
// The function-key encoders of the model generations. Each class derives
// from the one before it in its branch and changes what its models' keys
// can do (ValidateType), which fields they use and the record form of the
// "FK" and "EK" messages:
//   A  number, key text                         TOKey ... TOKey_90_11
//   B  A and the security level                 TOKey_K700, _K710, _K300
//   C  B, the I/O text with ';' and event code  TOKey_K700_200 ... _K700_400
//   D  C, and ';' and the event value           TOKey_K900_410, _K900_500
//   E  D, macros by number ("MACRO3")           TOKey_K900_600
//   F  B, then the event code                   TOKey_K200, _TALVEN20, _K100, _K50
//   G  number, plain text, security level,
//      event code, event value                  TOKey_K200_600, _K100_600

#include "encoders/TOKey.h"

class TOKey_50_3 : public TOKey {
public:
    using TOKey::TOKey;
    int ValidateType(int type) override;
};

class TOKey_90 : public TOKey_50_3 {
public:
    using TOKey_50_3::TOKey_50_3;
    int ValidateType(int type) override;
};

class TOKey_90_11 : public TOKey_90 {
public:
    using TOKey_90::TOKey_90;
    int HasBlockNo() override { return 1; }
    int ValidateType(int type) override;
    // The number, and the terminal's own functions of keys 14-18.
    void SetDefaultsFor(int number, DKey* key) override;
};

class TOKey_K700 : public TOKey_90_11 {
public:
    using TOKey_90_11::TOKey_90_11;
    int ValidateType(int type) override;
    // Also value 0, event value "0" and the key type Momentary.
    void SetDefaults(DKey* key) override;
    void SetDefaultsFor(int, DKey* key) override { SetDefaults(key); }
    int WriteFields(TransferMessage* message, DKey* key) override;
    int ReadFields(TransferMessage* message, DKey* key) override;
};

class TOKey_K710 : public TOKey_K700 {
public:
    using TOKey_K700::TOKey_K700;
    int ValidateType(int type) override;
};

class TOKey_K300 : public TOKey_K710 {
public:
    using TOKey_K710::TOKey_K710;
    int ValidateType(int type) override;
};

class TOKey_K700_200 : public TOKey_K300 {
public:
    using TOKey_K300::TOKey_K300;
    int HasIOEventType() override { return 1; }
    int HasValue() override { return 1; }
    int ValidateType(int type) override;
    // Momentary, Toggle, Set and Reset.
    int ValidateIOEventType(int type) override;
    int ValidateValue(int value) override { return value < 0 ? 1003 : 0; }
    int WriteFields(TransferMessage* message, DKey* key) override;
    int ReadFields(TransferMessage* message, DKey* key) override;
};

class TOKey_TALVEN30 : public TOKey_K700_200 {
public:
    using TOKey_K700_200::TOKey_K700_200;
    int ValidateType(int type) override;
};

class TOKey_TALVEN70 : public TOKey_K700_200 {
public:
    using TOKey_K700_200::TOKey_K700_200;
    int ValidateType(int type) override;
};

class TOKey_K700_400 : public TOKey_TALVEN70 {
public:
    using TOKey_TALVEN70::TOKey_TALVEN70;
    int ValidateType(int type) override;
};

class TOKey_K900_410 : public TOKey_K700_400 {
public:
    using TOKey_K700_400::TOKey_K700_400;
    int HasEventValue() override { return 1; }
    // Every key type.
    int ValidateIOEventType(int type) override;
    // Any address the driver takes.
    int ValidateAddress(const DIOValue& io) override { return ValidateIO(io); }
    int WriteFields(TransferMessage* message, DKey* key) override;
    int ReadFields(TransferMessage* message, DKey* key) override;
};

class TOKey_K900_500 : public TOKey_K900_410 {
public:
    using TOKey_K900_410::TOKey_K900_410;
    int ValidateType(int type) override;
};

class TOKey_K900_600 : public TOKey_K900_500 {
public:
    using TOKey_K900_500::TOKey_K900_500;
    int ValidateType(int type) override;
    int WriteFields(TransferMessage* message, DKey* key) override { return WriteFields600(message, key); }
    int ReadFields(TransferMessage* message, DKey* key) override { return ReadFields600(message, key); }
};

class TOKey_K200 : public TOKey_K700_200 {
public:
    using TOKey_K700_200::TOKey_K700_200;
    int ValidateType(int type) override;
    int WriteFields(TransferMessage* message, DKey* key) override;
    int ReadFields(TransferMessage* message, DKey* key) override;
};

class TOKey_TALVEN20 : public TOKey_K200 {
public:
    using TOKey_K200::TOKey_K200;
    int ValidateType(int type) override;
};

class TOKey_K200_600 : public TOKey_TALVEN20 {
public:
    using TOKey_TALVEN20::TOKey_TALVEN20;
    int ValidateType(int type) override;
    int WriteFields(TransferMessage* message, DKey* key) override { return WriteFields200_600(message, key); }
    int ReadFields(TransferMessage* message, DKey* key) override { return ReadFields200_600(message, key); }
};

class TOKey_K100 : public TOKey_K200 {
public:
    using TOKey_K200::TOKey_K200;
    int ValidateType(int type) override;
};

class TOKey_K50 : public TOKey_K100 {
public:
    using TOKey_K100::TOKey_K100;
    int ValidateType(int type) override;
};

class TOKey_K100_600 : public TOKey_K100 {
public:
    using TOKey_K100::TOKey_K100;
    int ValidateType(int type) override;
    int WriteFields(TransferMessage* message, DKey* key) override { return WriteFields200_600(message, key); }
    int ReadFields(TransferMessage* message, DKey* key) override { return ReadFields200_600(message, key); }
};

// The recipe settings of the current project allow recipe directories.
int RecipeDirectoriesEnabled();
