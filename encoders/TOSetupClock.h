#pragma once
// The encoders of the clock and of the country settings. Neither writes a
// record of its own: the terminal setup record carries the settings, the
// country's through the code translations below.

#include "encoders/TOSetupObject.h"

class DEnumerated;
class DIOValue;
class DInteger;
class DSetupClock;
class DSetupCountry;
class DString;

// The clock; the base is the VOX families' (no daylight saving).
class TOSetupClock : public WithoutRecord<TOSetupOf<DSetupClock>> {
public:
    using WithoutRecord::WithoutRecord;

    // By keyword through the queries below; 1 for any other field.
    int IsFieldApplicable(const DDataField* field) override;
    // The registers, intervals and formats by their checks; every
    // daylight-saving value is accepted.
    int CheckField(const DDataField* candidate) override;
    // The formats: the display's character columns.
    int GetMaxLength(const DDataField* field) override;
    // "IODump", "Interval", "DateFormat", "TimeFormat", "IODump2",
    // "Interval2"; the first error with its field.
    int VerifyObject(DSetupClock& clock, DDataField*& offending) override;
    // The controller's clock, no copies (interval 60), "YY-MM-DD",
    // "HH:MM:SS", and the European daylight-saving rule.
    void SetObjectDefaults(DSetupClock& clock) override;

    virtual int HasDaylightSaving() { return 0; }
    virtual int HasIODump() { return 1; }
    // The second copy needs a second controller.
    virtual int HasIODump2();

    // A word address, or empty.
    virtual int CheckIODump(const DIOValue& io) { return ValidateWordIO(io); }
    // Negative: kErrValueTooSmall; too long for the setup record (100000 and more):
    // kErrValueTooLarge.
    virtual int CheckInterval(const DInteger& interval);
    static constexpr long kMaxRecordInterval = 100000;
    virtual int CheckDateFormat(const DString& format);
    virtual int CheckTimeFormat(const DString& format);
    virtual int GetFormatMaxLength();

    // The pattern test of a format: runs of the letters (2 long, 4 for Y),
    // each letter once, any separator; an empty text fails. The letters
    // are taken in upper case.
    static bool IsFormatPattern(const char* text, const char* letters);
};

// The K-series and later: the daylight-saving rule too.
class TOSetupClock_K700 : public TOSetupClock {
public:
    using TOSetupClock::TOSetupClock;
    int HasDaylightSaving() override { return 1; }
};

// The country settings; the base is the VOX50 family's.
class TOSetupCountry : public WithoutRecord<TOSetupOf<DSetupCountry>> {
public:
    using WithoutRecord::WithoutRecord;

    // "Language" and "CharacterSet" (also the character sets of the
    // multi-language setup) by their checks.
    int CheckField(const DDataField* candidate) override;
    // The character set, then the language.
    int VerifyObject(DSetupCountry& country, DDataField*& offending) override;
    // English, Swedish character set.
    void SetObjectDefaults(DSetupCountry& country) override;

    // The accepted values (kErrEntryNotValid otherwise).
    virtual int CheckLanguage(const DEnumerated& language);
    virtual int CheckCharacterSet(const DEnumerated& characterSet);

    // The terminal's codes; a value without a code gives 0, a code
    // without a value gives the first value.
    virtual int EncodeLanguage(int language);
    virtual int EncodeCharacterSet(int characterSet);
    virtual int DecodeLanguage(int code, DEnumerated& language);
    virtual int DecodeCharacterSet(int code, DEnumerated& characterSet);

protected:
    // The values a model accepts, one bit per value (bit 1 for value 1).
    // Here languages 1 to 5 and character sets 1 to 8.
    virtual unsigned AcceptedLanguages();
    virtual unsigned AcceptedCharacterSets();
    // The codes by value (7 languages, 13 character sets); -1: no code.
    virtual const int* LanguageCodes();
    virtual const int* CharacterSetCodes();
    // Whether the model's message-library tables take Unicode texts, as
    // its table encoder tells. A model whose table encoder class no
    // factory makes cannot be judged and counts as taking them, so a
    // project's Unicode character set stays accepted.
    int SupportsUnicode();
};

// VOX10, VOX12: character sets 1 to 6.
class TOSetupCountry_10 : public TOSetupCountry {
public:
    using TOSetupCountry::TOSetupCountry;

protected:
    unsigned AcceptedCharacterSets() override;
};

// VOX90: character sets 1 to 6.
class TOSetupCountry_90 : public TOSetupCountry {
public:
    using TOSetupCountry::TOSetupCountry;

protected:
    unsigned AcceptedCharacterSets() override;
};

// The K700 family: no RAM language; American English is code 3.
class TOSetupCountry_K700 : public TOSetupCountry_90 {
public:
    using TOSetupCountry_90::TOSetupCountry_90;

protected:
    unsigned AcceptedLanguages() override;
    const int* LanguageCodes() override;
};

// K300: no Italian.
class TOSetupCountry_K300 : public TOSetupCountry_K700 {
public:
    using TOSetupCountry_K700::TOSetupCountry_K700;

protected:
    unsigned AcceptedCharacterSets() override;
};

class TOSetupCountry_K200 : public TOSetupCountry_K300 {
public:
    using TOSetupCountry_K300::TOSetupCountry_K300;
};

class TOSetupCountry_K100 : public TOSetupCountry_K200 {
public:
    using TOSetupCountry_K200::TOSetupCountry_K200;
};

// K200 from 600 on: Katakana too.
class TOSetupCountry_K200_600 : public TOSetupCountry_K200 {
public:
    using TOSetupCountry_K200::TOSetupCountry_K200;

protected:
    unsigned AcceptedCharacterSets() override;
};

// The K700 line from 200 on: Russian and Slavic, Unicode where the
// message-library tables take it, and the line's own character-set codes.
class TOSetupCountry_K700_200 : public TOSetupCountry_K700 {
public:
    using TOSetupCountry_K700::TOSetupCountry_K700;

protected:
    unsigned AcceptedCharacterSets() override;
    const int* CharacterSetCodes() override;
};

// K300 from 110 on: Spanish as system language (code 4).
class TOSetupCountry_K300_110 : public TOSetupCountry_K700_200 {
public:
    using TOSetupCountry_K700_200::TOSetupCountry_K700_200;

protected:
    unsigned AcceptedLanguages() override;
    const int* LanguageCodes() override;
};

// K300 from 510 on: French as system language (code 5), Greek.
class TOSetupCountry_K300_510 : public TOSetupCountry_K300_110 {
public:
    using TOSetupCountry_K300_110::TOSetupCountry_K300_110;

protected:
    unsigned AcceptedLanguages() override;
    unsigned AcceptedCharacterSets() override;
};

// K700 and K900 from 600 on: Greek.
class TOSetupCountry_K700_510 : public TOSetupCountry_K700_200 {
public:
    using TOSetupCountry_K700_200::TOSetupCountry_K700_200;

protected:
    unsigned AcceptedCharacterSets() override;
};
