/*
 * Checks, defaults and code translations for the clock and the country settings. An edited field
 * goes through CheckField, which picks a check by keyword; VerifyObject checks a whole object and
 * stops at the first refusal. For the country, the base class does the work and asks virtual
 * methods for a bit set of accepted values and a table of terminal codes, so a model differs by
 * overriding those. The set decides what a user may choose, the table what is sent, and a value
 * added to one needs a matching entry in the other.
 */
#include "encoders/TOSetupClock.h"

#include "docmodel/DDataField.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/EncoderOfClass.h"
#include "encoders/FieldChecks.h"
#include "encoders/UnicodeTableQuery.h"
#include "project/DSetupClock.h"
#include "project/DSetupCountry.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

template class TOSetupOf<DSetupClock>;
template class TOSetupOf<DSetupCountry>;

namespace {

bool isDaylightSaving(const DDataField* field)
{
    for (const char* key : {"StartWDay", "StartOrderWDay", "StartMonth", "StartHour", "StartAdjust", "EndWDay",
                            "EndOrderWDay", "EndMonth", "EndHour", "EndAdjust"})
        if (IsFieldKeyword(field, key))
            return true;
    return false;
}

// Value <-> code of a translation; codes listed by value from 1, -1 for a
// value without a code.
int encodeBy(const int* codes, int count, int value)
{
    // Values count from 1, so value 5 reads codes[4]. A value outside the list and an entry of -1
    // both end as 0, which is also the code of value 1 in these tables, so decoding such a result
    // gives value 1.
    const int code = value >= 1 && value <= count ? codes[value - 1] : -1;
    return code < 0 ? 0 : code;
}

int decodeBy(const int* codes, int count, int code)
{
    // With kK700LanguageCodes, code 3 is found at index 4 and gives value 5. Code 0, or a code
    // that is not in the table, falls through to value 1.
    for (int v = 1; v <= count; ++v)
        if (codes[v - 1] == code && code != 0)
            return v;
    return 1;
}

// The tables below must list this many entries: a missing one would be filled with 0, a real code,
// instead of -1.
constexpr int kLanguageCount = 7;
constexpr int kCharacterSetCount = 13;

const int kLanguageCodes[kLanguageCount] = {0, 1, 2, 3, 4, -1, -1};
// No RAM language; American English 3.
const int kK700LanguageCodes[kLanguageCount] = {0, 1, 2, -1, 3, -1, -1};
// Spanish 4 and French 5 besides.
const int kK300LanguageCodes[kLanguageCount] = {0, 1, 2, -1, 3, 4, 5};
// The codes do not rise with the values: value 7 has code 7, value 8 has code 6, and value 11 has
// code 8.
const int kCharacterSetCodes[kCharacterSetCount] = {0, 1, 2, 3, 4, 5, 7, 6, -1, -1, 8, -1, -1};
// The same code can mean another value than in the table above: code 4 is value 5 there and value
// 10 here, so encoding and decoding must use the same table.
const int kK700LineCharacterSetCodes[kCharacterSetCount] = {0, 1, 2, 3, -1, 5, -1, -1, 6, 4, -1, 7, 8};

// Value v sets bit v and bit 0 stays unused: {1, 2, 3} gives 2 + 4 + 8 = 14. Values must stay
// below 32 to fit the set.
constexpr unsigned bits(std::initializer_list<int> values)
{
    unsigned set = 0;
    for (int v : values)
        set |= 1u << v;
    return set;
}

// The range test comes first because shifting by 32 or more, or by a negative count, is undefined.
// With the set 14, value 3 leaves 1 and passes, value 4 leaves 0 and is refused.
bool accepts(unsigned set, int value) { return value >= 1 && value < 32 && (set >> value & 1u) != 0; }

} // namespace

// ----- clock

bool TOSetupClock::IsFormatPattern(const char* text, const char* letters)
{
    if (!text || !*text)
        return false;
    bool seen[256] = {};
    // "YY" and "YYYY" pass, "YYY" and "MMMM" do not.
    const auto runOk = [](char letter, int length) { return length == 2 || (letter == 'Y' && length == 4); };
    char run = 0;
    int length = 0;
    // The loop has no end condition because the terminating zero must go through the body too: it
    // closes the last run, so that its length is checked before the text is accepted.
    for (const char* p = text;; ++p) {
        const char c = char(std::toupper(static_cast<unsigned char>(*p)));
        // A change of letter ends a run as well as a separator does, so "YYMMDD" is read as three
        // runs of two.
        if (run && c != run) {
            if (!runOk(run, length))
                return false;
            run = 0;
        }
        if (!*p)
            return true;
        // Digits are refused here, otherwise the next test would let them pass as separators.
        if (std::isdigit(static_cast<unsigned char>(c)))
            return false;
        if (!std::isalpha(static_cast<unsigned char>(c)))
            continue;
        if (!std::strchr(letters, c))
            return false;
        if (c != run) {
            // A letter may start one run only: in "YY-MM-YY" the second Y run finds its mark set
            // and fails.
            if (seen[static_cast<unsigned char>(c)])
                return false;
            seen[static_cast<unsigned char>(c)] = true;
            run = c;
            length = 0;
        }
        ++length;
    }
}

int TOSetupClock::HasIODump2()
{
    Terminal* terminal = GetTerminal();
    return terminal && terminal->Is600Generation() ? 1 : 0;
}

int TOSetupClock::CheckInterval(const DInteger& interval)
{
    // Zero passes, and 99999 is the largest interval accepted.
    if (interval.GetValue() < 0)
        return kErrValueTooSmall;
    // The setup record carries the interval in at most five digits.
    return interval.GetValue() >= kMaxRecordInterval ? kErrValueTooLarge : 0;
}

int TOSetupClock::CheckDateFormat(const DString& format)
{
    // Not every letter has to appear, so "MM-DD" passes. M is allowed here and in the time format
    // alike.
    return IsFormatPattern(format.GetString().c_str(), "YMD") ? 0 : kErrInvalidDateFormat;
}

int TOSetupClock::CheckTimeFormat(const DString& format)
{
    return IsFormatPattern(format.GetString().c_str(), "HMS") ? 0 : kErrInvalidTimeFormat;
}

int TOSetupClock::GetFormatMaxLength()
{
    // Without a terminal or a display the answer is 0, the same as GetMaxLength gives for fields
    // other than the two formats.
    Terminal* terminal = GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display ? display->GetColumns() : 0;
}

int TOSetupClock::IsFieldApplicable(const DDataField* field)
{
    if (isDaylightSaving(field))
        return HasDaylightSaving();
    // "Interval" is not in this group, so it stays applicable where HasIODump answers 0;
    // VerifyObject likewise checks it on all models.
    if (IsFieldKeyword(field, "UseTermClock") || IsFieldKeyword(field, "DumpToDevice") ||
        IsFieldKeyword(field, "IODump"))
        return HasIODump();
    if (IsFieldKeyword(field, "DumpToDevice2") || IsFieldKeyword(field, "IODump2") ||
        IsFieldKeyword(field, "Interval2"))
        return HasIODump2();
    return 1;
}

int TOSetupClock::CheckField(const DDataField* candidate)
{
    return FieldChecks(this, candidate)
        .For("IODump", &TOSetupClock::CheckIODump)
        .For("IODump2", &TOSetupClock::CheckIODump)
        .For("Interval", &TOSetupClock::CheckInterval)
        .For("Interval2", &TOSetupClock::CheckInterval)
        .For("DateFormat", &TOSetupClock::CheckDateFormat)
        .For("TimeFormat", &TOSetupClock::CheckTimeFormat);
}

int TOSetupClock::GetMaxLength(const DDataField* field)
{
    return IsFieldKeyword(field, "DateFormat") || IsFieldKeyword(field, "TimeFormat") ? GetFormatMaxLength() : 0;
}

int TOSetupClock::VerifyObject(DSetupClock& clock, DDataField*& offending)
{
    // A field of a copy the model lacks is skipped, so a value left in it cannot make the clock
    // fail.
    const bool second = HasIODump2() != 0;
    const struct {
        bool asked;
        DDataField* field;
    } steps[] = {
        {HasIODump() != 0, &clock.m_IODump}, {true, &clock.m_Interval},  {true, &clock.m_DateFormat},
        {true, &clock.m_TimeFormat},         {second, &clock.m_IODump2}, {second, &clock.m_Interval2},
    };
    // The order of the table decides which field is reported when several are wrong.
    for (const auto& step : steps)
        if (step.asked)
            if (const int code = CheckField(step.field)) {
                offending = step.field;
                return code;
            }
    return 0;
}

void TOSetupClock::SetObjectDefaults(DSetupClock& clock)
{
    // AssignText wants a string argument; what it holds afterwards is not looked at.
    CString ignored;
    clock.m_UseTermClock.SetValue(0);
    clock.m_DumpToDevice.SetValue(0);
    clock.m_IODump.AssignText(ignored, "");
    clock.m_Interval.SetValue(60);
    clock.m_DumpToDevice2.SetValue(0);
    clock.m_IODump2.AssignText(ignored, "");
    clock.m_Interval2.SetValue(60);
    clock.m_DateFormat.SetText("YY-MM-DD");
    clock.m_TimeFormat.SetText("HH:MM:SS");
    clock.m_StartWDay.SetValue(DFWDay::Sunday);
    clock.m_StartOrderWDay.SetValue(DFOrderWDay::Last);
    clock.m_StartMonth.SetValue(3);
    clock.m_StartHour.SetValue(2);
    // The two adjustments cancel out: 1.0 at the start in month 3, -1.0 at the end in month 10.
    clock.m_StartAdjust.SetValue(1.0);
    clock.m_EndWDay.SetValue(DFWDay::Sunday);
    clock.m_EndOrderWDay.SetValue(DFOrderWDay::Last);
    clock.m_EndMonth.SetValue(10);
    clock.m_EndHour.SetValue(3);
    clock.m_EndAdjust.SetValue(-1.0);
}

// ----- country

int TOSetupCountry::CheckLanguage(const DEnumerated& language)
{
    // The set holds values, not terminal codes, and value 0 is refused along with those outside
    // the set.
    return accepts(AcceptedLanguages(), language.GetValue()) ? 0 : kErrEntryNotValid;
}

int TOSetupCountry::CheckCharacterSet(const DEnumerated& characterSet)
{
    return accepts(AcceptedCharacterSets(), characterSet.GetValue()) ? 0 : kErrEntryNotValid;
}

unsigned TOSetupCountry::AcceptedLanguages() { return bits({1, 2, 3, 4, 5}); }

unsigned TOSetupCountry::AcceptedCharacterSets() { return bits({1, 2, 3, 4, 5, 6, 7, 8}); }

const int* TOSetupCountry::LanguageCodes() { return kLanguageCodes; }

const int* TOSetupCountry::CharacterSetCodes() { return kCharacterSetCodes; }

int TOSetupCountry::SupportsUnicode()
{
    Terminal* terminal = GetTerminal();
    if (!terminal)
        return 0;
    TObject* tables = terminal->GetTextLibraryTableEncoder();
    // A missing encoder gives a null cast and reaches the last line; an encoder that exists but
    // cannot answer the query counts as not supporting Unicode.
    if (auto* query = dynamic_cast<UnicodeTableQuery*>(tables))
        return query->SupportsUnicode() ? 1 : 0;
    return !tables && terminal->WasLastEncoderMissing() ? 1 : 0;
}

int TOSetupCountry::CheckField(const DDataField* candidate)
{
    return FieldChecks(this, candidate)
        .For("Language", &TOSetupCountry::CheckLanguage)
        .For("CharacterSet", &TOSetupCountry::CheckCharacterSet)
        .For("CharSet", &TOSetupCountry::CheckCharacterSet);
}

int TOSetupCountry::VerifyObject(DSetupCountry& country, DDataField*& offending)
{
    if (const int code = CheckCharacterSet(country.m_CharacterSet)) {
        offending = &country.m_CharacterSet;
        return code;
    }
    if (const int code = CheckLanguage(country.m_Language)) {
        offending = &country.m_Language;
        return code;
    }
    return 0;
}

void TOSetupCountry::SetObjectDefaults(DSetupCountry& country)
{
    country.m_Language.SetValue(DSetupCountry::LanguageField::English);
    country.m_CharacterSet.SetValue(DSetupCountry::CharacterSetField::Swedish);
}

int TOSetupCountry::EncodeLanguage(int language) { return encodeBy(LanguageCodes(), kLanguageCount, language); }

int TOSetupCountry::EncodeCharacterSet(int characterSet)
{
    return encodeBy(CharacterSetCodes(), kCharacterSetCount, characterSet);
}

int TOSetupCountry::DecodeLanguage(int code, DEnumerated& language)
{
    // An unlisted code is not reported: the field gets value 1 and the answer is still 1.
    language.SetValue(decodeBy(LanguageCodes(), kLanguageCount, code));
    return 1;
}

int TOSetupCountry::DecodeCharacterSet(int code, DEnumerated& characterSet)
{
    characterSet.SetValue(decodeBy(CharacterSetCodes(), kCharacterSetCount, code));
    return 1;
}

unsigned TOSetupCountry_10::AcceptedCharacterSets() { return bits({1, 2, 3, 4, 5, 6}); }

unsigned TOSetupCountry_90::AcceptedCharacterSets() { return bits({1, 2, 3, 4, 5, 6}); }

// Value 4 is left out because its entry in kK700LanguageCodes is -1; accepting it would send code
// 0, the code of value 1.
unsigned TOSetupCountry_K700::AcceptedLanguages() { return bits({1, 2, 3, 5}); }

const int* TOSetupCountry_K700::LanguageCodes() { return kK700LanguageCodes; }

unsigned TOSetupCountry_K300::AcceptedCharacterSets() { return bits({1, 2, 3, 4, 6}); }

unsigned TOSetupCountry_K200_600::AcceptedCharacterSets() { return bits({1, 2, 3, 4, 6, 8}); }

unsigned TOSetupCountry_K700_200::AcceptedCharacterSets()
{
    // Value 13 has code 8 in this line's table and depends on the terminal, so the set is worked
    // out anew on each call.
    return bits({1, 2, 3, 4, 6, 9, 10}) | (SupportsUnicode() ? bits({13}) : 0u);
}

const int* TOSetupCountry_K700_200::CharacterSetCodes() { return kK700LineCharacterSetCodes; }

// Value 6 is sent as code 4 from the table below.
unsigned TOSetupCountry_K300_110::AcceptedLanguages() { return bits({1, 2, 3, 5, 6}); }

const int* TOSetupCountry_K300_110::LanguageCodes() { return kK300LanguageCodes; }

unsigned TOSetupCountry_K300_510::AcceptedLanguages() { return bits({1, 2, 3, 5, 6, 7}); }

unsigned TOSetupCountry_K300_510::AcceptedCharacterSets()
{
    // TOSetupCountry_K300_110 has no set of its own, so this reaches the one of
    // TOSetupCountry_K700_200, including the Unicode test. Value 12 has code 7 there.
    return TOSetupCountry_K300_110::AcceptedCharacterSets() | bits({12});
}

unsigned TOSetupCountry_K700_510::AcceptedCharacterSets()
{
    return TOSetupCountry_K700_200::AcceptedCharacterSets() | bits({12});
}
