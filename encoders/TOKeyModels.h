#pragma once
// The function-key encoders of the model generations. Each class derives
// from the one before it in its branch and changes what its models' keys
// can do (ValidateType), which fields they use and the record form of the
// "FK" and "EK" messages:
//   A  number, key text                         TOKey ... TOKey_90_11
//   B  A and the security level                 TOKey_K700, _K710, _K300
//   C  B, the I/O text with ';' and event code  TOKey_K700_200 ... _K700_400
//   D  C, and ';' and the event value           TOKey_K900_410, _K900_500
//   E  D, macros by number ("MACRO3")           TOKey_K900_600 (form D)
//   F  B, then the event code                   TOKey_K200, _TALVEN20, _K100, _K50
//   G  number, plain text, security level,
//      event code, event value                  TOKey_K200_600, _K100_600

#include "docmodel/ErrorCodes.h"
#include "encoders/TOKey.h"

// The record forms that TOKey's writer lays out.
namespace KeyForms {
// B: number, key text, security level.
inline constexpr TOKey::Form kB{true, false, false, false, false};
// C: B with ';' and the event code in the I/O text.
inline constexpr TOKey::Form kC{true, true, false, false, false};
// D: C with ';' and the event value; the newest generation also names
// macros by number ("MACRO3").
inline constexpr TOKey::Form kD{true, true, true, false, false};
// F: B, then the event code.
inline constexpr TOKey::Form kF{true, false, false, true, false};
// G: number, plain key text, security level, event code, event value.
inline constexpr TOKey::Form kG{true, false, false, true, true};
} // namespace KeyForms

// A branch whose keys travel in the record form F.
template <class Base, TOKey::Form F>
class TOKeyForm : public Base {
public:
    using Base::Base;
    int WriteFields(TransferMessage* message, DKey* key) override { return this->WriteForm(message, key, F); }
    int ReadFields(TransferMessage* message, DKey* key) override { return this->ReadForm(message, key, F); }
};

// Main on a model with one of the restrictions.
int IsRestrictedMain(const TObject& encoder, int type);
// The answer of the newest generation for the actions it adds (Append
// recipe, Run macro and, with recipe directories, the directory actions);
// -1 for the others.
int NewestGenerationAnswer(int type);

// A branch of the models with restrictions: no Main.
template <class Base>
class TOKeyRestrictingMain : public Base {
public:
    using Base::Base;
    int ValidateType(int type) override
    {
        return IsRestrictedMain(*this, type) ? kErrEntryNotValid : Base::ValidateType(type);
    }
};

// A branch of the newest generation: the actions it adds.
template <class Base>
class TOKeyNewestGeneration : public Base {
public:
    using Base::Base;
    int ValidateType(int type) override
    {
        const int newest = NewestGenerationAnswer(type);
        return newest >= 0 ? newest : Base::ValidateType(type);
    }
};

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

class TOKey_K700 : public TOKeyForm<TOKey_90_11, KeyForms::kB> {
public:
    using TOKeyForm::TOKeyForm;
    int ValidateType(int type) override;
    // Also value 0, event value "0" and the key type Momentary.
    void SetDefaults(DKey* key) override;
    void SetDefaultsFor(int, DKey* key) override { SetDefaults(key); }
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

class TOKey_K700_200 : public TOKeyForm<TOKey_K300, KeyForms::kC> {
public:
    using TOKeyForm::TOKeyForm;
    int HasIOEventType() override { return 1; }
    int HasValue() override { return 1; }
    int ValidateType(int type) override;
    // Momentary, Toggle, Set and Reset.
    int ValidateIOEventType(int type) override;
    int ValidateValue(int value) override { return value < 0 ? kErrValueTooSmall : 0; }
};

class TOKey_TALVEN30 : public TOKeyRestrictingMain<TOKey_K700_200> {
public:
    using TOKeyRestrictingMain::TOKeyRestrictingMain;
};

class TOKey_TALVEN70 : public TOKeyRestrictingMain<TOKey_K700_200> {
public:
    using TOKeyRestrictingMain::TOKeyRestrictingMain;
};

class TOKey_K700_400 : public TOKey_TALVEN70 {
public:
    using TOKey_TALVEN70::TOKey_TALVEN70;
    int ValidateType(int type) override;
};

class TOKey_K900_410 : public TOKeyForm<TOKey_K700_400, KeyForms::kD> {
public:
    using TOKeyForm::TOKeyForm;
    int HasEventValue() override { return 1; }
    // Every key type.
    int ValidateIOEventType(int type) override;
    // Any address the driver takes.
    int ValidateAddress(const DIOValue& io) override { return ValidateIO(io); }
};

class TOKey_K900_500 : public TOKey_K900_410 {
public:
    using TOKey_K900_410::TOKey_K900_410;
    int ValidateType(int type) override;
};

class TOKey_K900_600 : public TOKeyNewestGeneration<TOKey_K900_500> {
public:
    using TOKeyNewestGeneration::TOKeyNewestGeneration;
};

class TOKey_K200 : public TOKeyForm<TOKey_K700_200, KeyForms::kF> {
public:
    using TOKeyForm::TOKeyForm;
    int ValidateType(int type) override;
};

class TOKey_TALVEN20 : public TOKeyRestrictingMain<TOKey_K200> {
public:
    using TOKeyRestrictingMain::TOKeyRestrictingMain;
};

class TOKey_K200_600 : public TOKeyForm<TOKeyNewestGeneration<TOKey_TALVEN20>, KeyForms::kG> {
public:
    using TOKeyForm::TOKeyForm;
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

class TOKey_K100_600 : public TOKeyForm<TOKeyNewestGeneration<TOKey_K100>, KeyForms::kG> {
public:
    using TOKeyForm::TOKeyForm;
};

// The recipe settings of the current project allow recipe directories.
int RecipeDirectoriesEnabled();
