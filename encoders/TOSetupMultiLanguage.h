#pragma once
// The multi-language setup encoder: checks and defaults of the language
// settings, and their two parts of the terminal setup record (the first:
// switching, the control register, the character sets and system languages
// of the ten language slots; the second: the Unicode scripts and the system
// font sizes). The character sets travel as the country encoder's codes.

#include "encoders/TOSetupObject.h"

#include "platform/base/CString.h"

class DIOValue;
class DSetupMultiLanguage;

class TOSetupMultiLanguage : public TOSetupOf<DSetupMultiLanguage> {
public:
    using TOSetupOf::TOSetupOf;

    int Write(TransferMessage* message, DBase* object) override { return Encode(message, object); }
    int Read(TransferMessage* message, DBase* object) override { return Decode(message, object); }
    // The register by CheckIO, a font size by CheckFont, the character
    // sets by the country encoder; other values are accepted.
    int CheckField(const DDataField* candidate) override;
    // The register, then each slot's font size; the first error with its
    // field.
    int VerifyObject(DSetupMultiLanguage& setup, DDataField*& offending) override;
    // Switching off.
    void SetObjectDefaults(DSetupMultiLanguage& setup) override;

    // "Enable", the register, ten character-set codes, ten "SysLang": 0 at
    // the first field that does not fit.
    int Encode(TransferMessage* message, DBase* object);
    // Ten "UnicodeLang", ten font codes.
    int EncodeExtended(TransferMessage* message, DBase* object);
    // The same fields back; an empty field keeps the value. 1.
    int Decode(TransferMessage* message, DBase* object);
    int DecodeExtended(TransferMessage* message, DBase* object);

    // A word address, or empty.
    int CheckIO(const DIOValue& io) { return ValidateWordIO(io); }
    // "8x8", "8x16", "12x16", "16x8" or "16x16" exactly (kErrEntryNotValid otherwise).
    int CheckFont(const DDataField& font);
    int GetLanguageCount() { return 10; }
    void GetDefaultFont(CString& font) { font = "8x16"; }
};
