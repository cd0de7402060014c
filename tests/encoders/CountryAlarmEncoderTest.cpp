// The country and alarm setup encoders of the K series: the values each
// model accepts, their terminal codes, the alarm list's checks and size.

#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOSetupAlarm.h"
#include "encoders/TOSetupClock.h"
#include "encoders/UnicodeTableQuery.h"
#include "project/DSetupAlarm.h"
#include "project/DSetupCountry.h"
#include "project/Globals.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Hardware.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A model that is current while it lives, with the named encoder classes.
struct CountryAlarmEncoderModel : TestTerminal {
    // The model becomes current before its encoder classes are set. An entry with a null name is
    // skipped, which lets a table of cases describe a model without that encoder.
    CountryAlarmEncoderModel(std::initializer_list<std::pair<int, const char*>> classes)
        : previous(SetCurrentTerminal(this))
    {
        for (const auto& [slot, name] : classes)
            if (name)
                SetEncoderClass(slot, name);
    }
    // Puts back the terminal that was current before. Several models may live in one test because
    // C++ destroys them in reverse order of creation, so each one finds its own predecessor.
    ~CountryAlarmEncoderModel() override { SetCurrentTerminal(previous); }
    Terminal* previous;
};

// The cast gives null if the terminal has no country encoder or one of another class, so a wrong
// class name in a table of cases shows up as a null pointer.
TOSetupCountry* CountryOf(Terminal& t) { return dynamic_cast<TOSetupCountry*>(t.GetSetupCountryEncoder()); }
TOSetupAlarm* AlarmOf(Terminal& t) { return dynamic_cast<TOSetupAlarm*>(t.GetSetupAlarmEncoder()); }

// Checks the value through a field of its own, apart from a whole country setup, so the other
// settings have no part in the answer.
int CheckSet(TOSetupCountry& country, int value)
{
    DSetupCountry::CharacterSetField field;
    field.SetValue(value);
    return country.CheckCharacterSet(field);
}

int CheckLanguage(TOSetupCountry& country, int value)
{
    DSetupCountry::LanguageField field;
    field.SetValue(value);
    return country.CheckLanguage(field);
}

// A message-library table encoder that says whether its tables take
// Unicode texts.
struct Tables : TObject, UnicodeTableQuery {
    Tables(Terminal* t, int answer) : TObject(t), unicode(answer) {}
    int Write(TransferMessage*, DBase*) override { return 1; }
    int Read(TransferMessage*, DBase*) override { return 1; }
    int SupportsUnicode() override { return unicode; }
    int unicode;
};

} // namespace

// Acceptance and code are separate: TOSetupCountry_K700_200 refuses value 12 and still encodes it
// as 7. Codes also depend on the line, as 4 stands for value 10 on K700_510 but for value 5 on
// K300 and K700, so a code must be read by the same line that wrote it.
TEST(CountryEncoder, EachModelLineAcceptsItsOwnCharacterSetsUnderItsOwnCodes)
{
    // Character set: accepted (0) or not, and the code it travels as.
    const struct {
        const char* encoder;
        int value;
        int check;
        int code;
    } cases[] = {
        {"TOSetupCountry_K700_510", 5, kErrEntryNotValid, 0}, // Italian
        {"TOSetupCountry_K700_510", 12, 0, 7},                // Greek
        {"TOSetupCountry_K700_510", 10, 0, 4},                // Slavic
        {"TOSetupCountry_K700_200", 12, kErrEntryNotValid, 7},
        {"TOSetupCountry_K300_510", 12, 0, 7},
        {"TOSetupCountry_K300", 5, kErrEntryNotValid, 4},
        {"TOSetupCountry_K700", 5, 0, 4},
        {"TOSetupCountry_K700", 7, kErrEntryNotValid, 7}, // Cyrillic
        {"TOSetupCountry_K200_600", 8, 0, 6},             // Katakana
        {"TOSetupCountry_K200", 8, kErrEntryNotValid, 6},
        {"TOSetupCountry_K100", 6, 0, 5},
        {"TOSetupCountry", 8, 0, 6},
        {"TOSetupCountry_90", 7, kErrEntryNotValid, 7},
    };
    for (const auto& c : cases) {
        CountryAlarmEncoderModel m{{Terminal::ENC_SetupCountry, c.encoder}};
        TOSetupCountry* country = CountryOf(m);
        ASSERT_NE(country, nullptr) << c.encoder;
        EXPECT_EQ(CheckSet(*country, c.value), c.check) << c.encoder << " " << c.value;
        EXPECT_EQ(country->EncodeCharacterSet(c.value), c.code) << c.encoder << " " << c.value;
    }
    // The codes read back to the values; a code without a value gives the
    // first character set.
    CountryAlarmEncoderModel line{{Terminal::ENC_SetupCountry, "TOSetupCountry_K700_510"}};
    DSetupCountry::CharacterSetField set;
    // Runs through the values that survive the way to the code and back on this line. Value 5 is
    // left out because the line refuses it and encodes it as 0.
    for (int value : {1, 2, 3, 4, 6, 9, 10, 12, 13}) {
        CountryOf(line)->DecodeCharacterSet(CountryOf(line)->EncodeCharacterSet(value), set);
        EXPECT_EQ(set.GetValue(), value);
    }
    // The field still holds 13 from the loop, so the 1 expected below proves a reset to the first
    // character set.
    CountryOf(line)->DecodeCharacterSet(9, set);
    EXPECT_EQ(set.GetValue(), 1);
}

// The same code means different languages on different lines: 3 is value 4 for TOSetupCountry but
// value 5 for TOSetupCountry_K700. A refused value may still have a code, like 7 on K300_110 with
// code 5, so encoding is no substitute for the check.
TEST(CountryEncoder, SystemLanguagesAndTheirCodes)
{
    const struct {
        const char* encoder;
        int value;
        int check;
        int code;
    } cases[] = {
        {"TOSetupCountry", 4, 0, 3}, // RAM
        {"TOSetupCountry_10", 4, 0, 3},
        {"TOSetupCountry_90", 5, 0, 4}, // American English
        {"TOSetupCountry_K700", 4, kErrEntryNotValid, 0},
        {"TOSetupCountry_K700", 5, 0, 3},
        {"TOSetupCountry_K300_510", 4, kErrEntryNotValid, 0},
        {"TOSetupCountry_K300_110", 6, 0, 4},                 // Spanish
        {"TOSetupCountry_K300_110", 7, kErrEntryNotValid, 5}, // French
        {"TOSetupCountry_K300_510", 7, 0, 5},
        {"TOSetupCountry_K700_510", 6, kErrEntryNotValid, 0},
    };
    for (const auto& c : cases) {
        CountryAlarmEncoderModel m{{Terminal::ENC_SetupCountry, c.encoder}};
        TOSetupCountry* country = CountryOf(m);
        ASSERT_NE(country, nullptr) << c.encoder;
        EXPECT_EQ(CheckLanguage(*country, c.value), c.check) << c.encoder << " " << c.value;
        EXPECT_EQ(country->EncodeLanguage(c.value), c.code) << c.encoder << " " << c.value;
    }
    CountryAlarmEncoderModel k300{{Terminal::ENC_SetupCountry, "TOSetupCountry_K300_510"}};
    DSetupCountry::LanguageField language;
    CountryOf(k300)->DecodeLanguage(5, language);
    EXPECT_EQ(language.GetValue(), 7);
    for (int code : {9, 0}) {
        // Set to something other than 1 before each read, so that falling back to the first
        // language can be told from a field left untouched.
        language.SetValue(3);
        CountryOf(k300)->DecodeLanguage(code, language);
        EXPECT_EQ(language.GetValue(), 1) << code;
    }
    CountryAlarmEncoderModel k700{{Terminal::ENC_SetupCountry, "TOSetupCountry_K700"}};
    // The line reads its own code 3 as value 5, the counterpart of the encoding in the table
    // above.
    CountryOf(k700)->DecodeLanguage(3, language);
    EXPECT_EQ(language.GetValue(), 5);
}

TEST(CountryEncoder, UnicodeWhereTheMessageLibraryTablesTakeIt)
{
    // The factories are registered under the names that the cases below use as encoder classes, so
    // this has to come before the models that ask for them.
    RegisterEncoderFactory("TablesWithUnicode", [](Terminal* t) -> TObject* { return new Tables(t, 1); });
    RegisterEncoderFactory("TablesWithoutUnicode", [](Terminal* t) -> TObject* { return new Tables(t, 0); });
    const struct {
        const char* tables;
        int check;
    } cases[] = {
        {"TablesWithUnicode", 0},
        {"TablesWithoutUnicode", kErrEntryNotValid},
        {nullptr, kErrEntryNotValid},
        // A table encoder class that no factory makes cannot tell: the
        // character set stays accepted.
        {"TOTextLibraryTable_NotMadeHere", 0},
    };
    // Whether Unicode is accepted depends on two encoders of one model, the country encoder asking
    // the table encoder. With no table class set it is refused. The code 8 does not depend on the
    // answer and is expected even where the check refuses the value.
    for (const auto& c : cases) {
        CountryAlarmEncoderModel m{{Terminal::ENC_SetupCountry, "TOSetupCountry_K700_510"},
                                   {Terminal::ENC_TextLibraryTable, c.tables}};
        EXPECT_EQ(CheckSet(*CountryOf(m), 13), c.check) << (c.tables ? c.tables : "none");
        EXPECT_EQ(CountryOf(m)->EncodeCharacterSet(13), 8);
    }
    // Outside the K700 line Unicode is never a character set.
    CountryAlarmEncoderModel k200{{Terminal::ENC_SetupCountry, "TOSetupCountry_K200_600"},
                                  {Terminal::ENC_TextLibraryTable, "TablesWithUnicode"}};
    EXPECT_EQ(CheckSet(*CountryOf(k200), 13), kErrEntryNotValid);
}

// On the K300 and K200 lines a list needs a length of at least 1, and the upper limits differ: 31
// is too long for K300 but fine for K200, which refuses 101. The K700 line takes 0 as well as
// 99999.
TEST(AlarmEncoder, ListLengthBoundsPerLine)
{
    const struct {
        const char* encoder;
        int length;
        int check;
    } cases[] = {
        {"TOSetupAlarm_K300", 0, kErrValueTooSmall},
        {"TOSetupAlarm_K200", 0, kErrValueTooSmall},
        {"TOSetupAlarm_K300", 31, kErrValueTooLarge},
        {"TOSetupAlarm_K200", 31, 0},
        {"TOSetupAlarm_K200", 101, kErrValueTooLarge},
        {"TOSetupAlarm_K300_600", 30, 0},
        {"TOSetupAlarm_K700", 0, 0},
        {"TOSetupAlarm_K700_600", 99999, 0},
    };
    for (const auto& c : cases) {
        CountryAlarmEncoderModel m{{Terminal::ENC_SetupAlarm, c.encoder}};
        DSetupAlarm alarm;
        alarm.m_ListLength.SetValue(c.length);
        // CheckField is handed the field alone and has to find out which check belongs to it, here
        // the one for the list length.
        EXPECT_EQ(AlarmOf(m)->CheckField(&alarm.m_ListLength), c.check) << c.encoder << " " << c.length;
    }
}

TEST(AlarmEncoder, MemoryOfTheList)
{
    CountryAlarmEncoderModel k700{{Terminal::ENC_SetupAlarm, "TOSetupAlarm_K700_600"}};
    DSetupAlarm alarm;
    alarm.m_ListLength.SetValue(1);
    // The size is a fixed 108 bytes plus 2048 for each unit of length, so a length of 1 gives
    // 2156. Without an alarm setup there is nothing to store and the size is 0.
    EXPECT_EQ(AlarmOf(k700)->GetSize(&alarm), 2156);
    EXPECT_EQ(AlarmOf(k700)->GetSize(nullptr), 0);
    // The largest length the field holds still has its size.
    alarm.m_ListLength.SetValue(65535);
    // The result is 134215788, far beyond 16 bits though well within a 32-bit int, so the product
    // must not be formed in a narrower type.
    EXPECT_EQ(AlarmOf(k700)->GetSize(&alarm), 108 + 2048 * 65535);
    // The setup record carries five digits: a longer list is refused on
    // every line that takes any length.
    CountryAlarmEncoderModel base{{Terminal::ENC_SetupAlarm, "TOSetupAlarm"}};
    for (TOSetupAlarm* encoder : {AlarmOf(k700), AlarmOf(base)}) {
        EXPECT_EQ(encoder->CheckListLength(99999), 0);
        EXPECT_EQ(encoder->CheckListLength(100000), kErrValueTooLarge);
    }

    // The older line has another formula, with 8 for a length of 1, and the base class reports 0
    // for the same list.
    CountryAlarmEncoderModel vox{{Terminal::ENC_SetupAlarm, "TOSetupAlarm_90_11"}};
    alarm.m_ListLength.SetValue(1);
    EXPECT_EQ(AlarmOf(vox)->GetSize(&alarm), 8);
    EXPECT_EQ(AlarmOf(base)->GetSize(&alarm), 0);
}

// The K700 line gains settings step by step: the backlight with 200, the cursor colour with 400,
// the other three with 600. K300_600 has those last three but neither backlight nor cursor colour.
// Clearing the list by an address is common to the six classes.
TEST(AlarmEncoder, SettingsEachLineHas)
{
    const char* const keys[] = {"Backlight",   "AlarmCursorColor", "SendEmail",
                                "DefaultFont", "IOEnableAlarms",   "IOListClear"};
    const struct {
        const char* encoder;
        const char* has; // one letter per key above
    } cases[] = {
        {"TOSetupAlarm_K700", "000001"},     {"TOSetupAlarm_K700_200", "100001"}, {"TOSetupAlarm_K700_400", "110001"},
        {"TOSetupAlarm_K700_600", "111111"}, {"TOSetupAlarm_K300", "000001"},     {"TOSetupAlarm_K300_600", "001111"},
    };
    for (const auto& c : cases) {
        CountryAlarmEncoderModel m{{Terminal::ENC_SetupAlarm, c.encoder}};
        DSetupAlarm alarm;
        // Has to stay in the order of the keys above and of the digits in each case, since one
        // index runs through all three.
        const DDataField* fields[] = {&alarm.m_Backlight,   &alarm.m_AlarmCursorColor, &alarm.m_SendEmail,
                                      &alarm.m_DefaultFont, &alarm.m_IOEnableAlarms,   &alarm.m_IOListClear};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(fields[i]->IsSupportedByTerminal(), c.has[i] - '0') << c.encoder << " " << keys[i];
        // Every line from K700 on counts kilobytes and starts at one.
        EXPECT_EQ(AlarmOf(m)->IsListSizeInKilobytes(), 1) << c.encoder;
        EXPECT_EQ(alarm.m_ListLength.GetValue(), 1) << c.encoder;
    }
}

TEST(AlarmEncoder, BacklightAndFontChecks)
{
    CountryAlarmEncoderModel m{{Terminal::ENC_SetupAlarm, "TOSetupAlarm_K700_200"}};
    DSetupAlarm alarm;
    alarm.m_Backlight.SetValue(4);
    EXPECT_EQ(AlarmOf(m)->CheckField(&alarm.m_Backlight), kErrEntryNotValid);
    alarm.m_Backlight.SetValue(3);
    EXPECT_EQ(AlarmOf(m)->CheckField(&alarm.m_Backlight), 0);
    // Before the K700_200 line the backlight is not checked.
    CountryAlarmEncoderModel k700{{Terminal::ENC_SetupAlarm, "TOSetupAlarm_K700"}};
    alarm.m_Backlight.SetValue(4);
    // A field without a check gives kErrAccepted and not 0, so callers can tell "not checked" from
    // "checked and valid". Both let the value 4 stand.
    EXPECT_EQ(AlarmOf(k700)->CheckField(&alarm.m_Backlight), kErrAccepted);

    CountryAlarmEncoderModel k600{{Terminal::ENC_SetupAlarm, "TOSetupAlarm_K700_600"}};
    // Created while the K700_600 model is current, the line that has a default font setting.
    DSetupAlarm fresh;
    EXPECT_EQ(fresh.m_DefaultFont.GetString(), "8x16");
    // The size is compared without regard to the case of the x, so "8X16" passes like "8x16".
    for (const char* font : {"12x16", "16x8", "32x32", "8X16"})
        EXPECT_EQ(fresh.CheckDefaultFont(font), 0) << font;
    // CheckDefaultFont answers 1 for a refused font. 16x16 is refused although 16x8 and 32x32 are
    // accepted, so a font has to match as a pair and not by its width or height alone.
    for (const char* font : {"5x5", "16x16"})
        EXPECT_EQ(fresh.CheckDefaultFont(font), 1) << font;
}
