// The terminal's own settings of the setup: system signals, index
// registers, clock, country, alarm list, terminal options and the language
// settings, with their encoders' checks and defaults.

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOSetupAlarm.h"
#include "encoders/TOSetupMultiLanguage.h"
#include "encoders/TOSetupUI.h"
#include "project/DSetupAlarm.h"
#include "project/DSetupClock.h"
#include "project/DSetupCountry.h"
#include "project/DSetupIndex.h"
#include "project/DSetupMultiLanguage.h"
#include "project/DSetupSystemSignals.h"
#include "project/DSetupUI.h"
#include "project/DTextLibrary.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/SectionText.h"
#include "tests/support/TestTerminal.h"
#include "tests/support/TextObjectProject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A terminal that is current while it lives, with the named encoder
// classes and a 40-column display.
struct SetupSettingsCurrentTerminal : TestTerminal {
    // SetCurrentTerminal hands back the terminal it replaces, and keeping that in previous lets
    // several instances nest. The encoder names are set in the body, so a setup object that takes
    // defaults from its encoder, such as the fonts of the multi-language setup, has to be built
    // after this constructor has finished.
    SetupSettingsCurrentTerminal(std::initializer_list<std::pair<int, const char*>> classes, int colors = 16)
        : previous(SetCurrentTerminal(this))
    {
        for (const auto& [slot, name] : classes)
            SetEncoderClass(slot, name);
        SetDisplay(new TDisplay(TDisplay::TYPE_GRAPHIC, 40, 16, 0, 320, 240, colors, 0, 0));
    }
    // Instances must end in the reverse order of their creation, as locals of one scope do.
    // Otherwise the pointer put back here could belong to a terminal that is already gone.
    ~SetupSettingsCurrentTerminal() override { SetCurrentTerminal(previous); }
    Terminal* previous;
};

bool SetupSettingsContains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string SetupSettingsPrinted(DBase& object)
{
    LinePrinter printer;
    // A failed printout is only recorded here, so the lines gathered so far are still returned and
    // can be shown in the messages of later checks.
    EXPECT_TRUE(object.PrintContents(&printer, nullptr, nullptr));
    std::string all;
    for (const std::string& line : printer.lines)
        all += line + "\n";
    return all;
}

// The caller's holder owns the table, and the returned pointer is good only until the holder is
// destroyed or used for another call, which frees the earlier table. This lets a test make a table
// inside an argument list and still have it freed at the end of its scope.
DTextLibraryTable* TableNumbered(std::unique_ptr<DTextLibraryTable>& holder, int number)
{
    holder = std::make_unique<DTextLibraryTable>(1);
    holder->m_No.SetValue(number);
    return holder.get();
}

} // namespace

// ----- multi-language setup

TEST(MultiLanguageSetupTest, NewObjectsAndTheirKeys)
{
    SetupSettingsCurrentTerminal t{{Terminal::ENC_SetupMultiLanguage, "TOSetupMultiLanguage"}};
    DSetupMultiLanguage setup;
    EXPECT_FALSE(setup.IsEnabled());
    for (int i = 0; i < DSetupMultiLanguage::kSlots; ++i) {
        EXPECT_EQ(setup.m_CharSet[i].GetValue(), 1);
        EXPECT_EQ(setup.m_SysLang[i].GetValue(), 0);
        EXPECT_EQ(setup.m_UnicodeLang[i].GetValue(), 0);
        EXPECT_EQ(setup.m_SystenLangFont[i].GetString(), "8x16");
    }
    // A script name handed out stays valid while the names are loaded again.
    const char* western = setup.m_UnicodeLang[0].GetItemText(8);
    ASSERT_NE(western, nullptr);
    for (int i = 0; i < 13; ++i)
        setup.m_UnicodeLang[3].GetItemText(i);
    EXPECT_STREQ(western, "Western European (Latin)");
    // This compares the pointers, not the characters. Asking for item 8 again must give the same
    // storage, not merely an equal text.
    EXPECT_EQ(western, setup.m_UnicodeLang[0].GetItemText(8));

    // A high slot gets a value other than its default 0, so the 4 read back further down must have
    // travelled through the text.
    setup.m_SysLang[9].SetValue(4);
    const std::string text = WrittenSection(setup);
    for (const char* line : {"Enable=FALSE\n", "CharSet_0=Swedish\n", "SysLang_9=4\n", "UnicodeLang_5=0\n",
                             "SystenLangFont_0=8x16\n", "SystenLangFont_9=8x16\n"})
        EXPECT_TRUE(SetupSettingsContains(text, line)) << line << " in\n" << text;

    DSetupMultiLanguage back;
    ASSERT_TRUE(ReadSection(back, text));
    EXPECT_EQ(back.m_SysLang[9].GetValue(), 4);
    EXPECT_TRUE(back.IsEqual(&setup));

    // Without the encoder the fonts have no size and none is accepted.
    SetupSettingsCurrentTerminal bare{{}};
    // Built while bare is current, this object finds no multi-language encoder. The same
    // constructor gave 8x16 in each slot while t was current.
    DSetupMultiLanguage without;
    EXPECT_EQ(without.m_SystenLangFont[0].GetString(), "");
    EXPECT_FALSE(without.m_SystenLangFont[0].IsValidText("8x16"));
}

TEST(MultiLanguageSetupTest, LanguagesBySlot)
{
    SetupSettingsCurrentTerminal t{{Terminal::ENC_SetupMultiLanguage, "TOSetupMultiLanguage"}};
    DSetupMultiLanguage setup;
    std::unique_ptr<DTextLibraryTable> a, b;
    DTextLibraryTable* first = TableNumbered(a, 1000);
    DTextLibraryTable* system = TableNumbered(b, 1202);

    // 12: the user-defined system language of slot 2.
    setup.m_SysLang[0].SetValue(12);
    // Starts at 1 so that the 0 expected below must have been written by the call.
    int builtIn = 1;
    // The stored 12 comes back as 2 with builtIn cleared, an offset of ten. The 3 set further down
    // comes back unchanged with builtIn set to 1, so the number alone does not tell a user-defined
    // language from a built-in one; callers need the flag as well.
    EXPECT_EQ(setup.GetSystemLanguage(first, builtIn), 2);
    EXPECT_EQ(builtIn, 0);
    // Table 1202 gives -1 just as a null table does, so a caller must test for a negative result
    // before using it as an index.
    EXPECT_EQ(setup.GetSystemLanguage(system, builtIn), -1);
    EXPECT_EQ(setup.GetSystemLanguage(nullptr, builtIn), -1);

    // 20 is refused for a table that does take 3, and 3 is refused for table 1202. Slot 0 still
    // holding 12 afterwards shows that a refused call writes nothing to it.
    EXPECT_FALSE(setup.SetSystemLanguage(first, 20));
    EXPECT_FALSE(setup.SetSystemLanguage(system, 3));
    EXPECT_EQ(setup.m_SysLang[0].GetValue(), 12);
    EXPECT_TRUE(setup.SetSystemLanguage(first, 3));
    EXPECT_EQ(setup.GetSystemLanguage(first, builtIn), 3);
    EXPECT_EQ(builtIn, 1);

    // The slot follows from the number of the table: 1000 gives 0, 1202 gives 2, and 1110 belongs
    // to no slot and gives -1. Table 1202 has a slot even though the calls above refuse it a
    // system language.
    EXPECT_EQ(DSetupMultiLanguage::GetLanguageSlot(system), 2);
    EXPECT_EQ(DSetupMultiLanguage::GetLanguageSlot(first), 0);
    std::unique_ptr<DTextLibraryTable> c;
    EXPECT_EQ(DSetupMultiLanguage::GetLanguageSlot(TableNumbered(c, 1110)), -1);

    // Names are matched without regard to case, so small letters still select character set 12.
    // The result is 0 here and also for the unknown name below, which leaves the 12 in place; the
    // return value therefore does not tell whether the name was found.
    EXPECT_EQ(setup.SetCharacterSetText("greek", first), 0);
    EXPECT_EQ(setup.GetCharacterSet(first), 12);
    EXPECT_EQ(setup.SetCharacterSetText("Klingon", first), 0);
    EXPECT_EQ(setup.GetCharacterSet(first), 12);
    // Setting a character set for table 1202 gives -1, but reading it gives 0. For reading, -1 is
    // the answer to a null table.
    EXPECT_EQ(setup.SetCharacterSetText("Greek", system), -1);
    EXPECT_EQ(setup.GetCharacterSet(system), 0);
    EXPECT_EQ(setup.GetCharacterSet(nullptr), -1);
    CString text;
    // With no table the text becomes the single byte 0xFF, so a caller cannot detect this case by
    // testing for an empty text.
    setup.GetCharacterSetText(text, nullptr);
    EXPECT_EQ(text, "\xFF");
}

TEST(MultiLanguageSetupTest, FontSizesAndCommands)
{
    using Font = DSetupMultiLanguage::FontField;
    const struct {
        const char* text;
        int command;
    } cases[] = {{"8x8", 30276}, {"8x16", 30277}, {"12x16", 30278}, {"16x8", 30279}, {"16x16", 30280}};
    // Each size is taken from text to command and back again, so a change to one mapping without
    // the other fails here.
    for (const auto& c : cases) {
        EXPECT_EQ(Font::GetCommand(c.text), c.command);
        Font font;
        font.SetFromCommand(c.command);
        EXPECT_EQ(font.GetString(), c.text);
    }
    // Unknown input falls back to 8x16 in both directions: the text 32x32 gets the command 30277,
    // and the command 12345 gets the text 8x16.
    EXPECT_EQ(Font::GetCommand("32x32"), 30277);
    Font font;
    font.SetFromCommand(12345);
    EXPECT_EQ(font.GetString(), "8x16");

    // The conversions above ran before this test had a terminal of its own. IsValidText depends on
    // the encoder for the sizes, so the terminal has to be current first; without an encoder even
    // 8x16 is refused.
    SetupSettingsCurrentTerminal t{{Terminal::ENC_SetupMultiLanguage, "TOSetupMultiLanguage"}};
    EXPECT_TRUE(font.IsValidText("12x16"));
    // The match is exact: 8X16 fails on its capital letter alone. 32x32 is refused here, whereas
    // GetCommand quietly turns it into 8x16.
    for (const char* bad : {"32x32", "6x8", "5x5", "8X16"}) {
        EXPECT_FALSE(font.IsValidText(bad)) << bad;
        EXPECT_EQ(GetErrorCode(), kErrEntryNotValid);
    }
}

// ----- terminal options

TEST(TerminalOptionsTest, ChecksAndPrintoutFollowTheFamily)
{
    {
        // The block ends the first terminal and its setup before the second family is tried, so no
        // value set here carries over.
        SetupSettingsCurrentTerminal base{{Terminal::ENC_SetupUI, "TOSetupUI"}};
        DSetupUI ui;
        EXPECT_EQ(ui.m_TrendStorage.GetValue(), DSetupUI::TrendStorageField::StoreChanged);
        EXPECT_EQ(ui.m_Delimiter.GetValue(), DSetupUI::DelimiterField::Semicolon);
        // 60 is refused under this encoder but passes under TOSetupUI_90 below, so the limit
        // belongs to the encoder and not to the field.
        ui.m_Luminance.SetValue(60);
        EXPECT_FALSE(ui.Verify(nullptr));
        EXPECT_EQ(GetErrorCode(), kErrEntryNotValid);
        EXPECT_EQ(ui.GetOffendingField(), &ui.m_Luminance);
        // The luminance must be valid again before the speed is tried, or it could still be what
        // makes Verify fail. For the speed 255 passes and 256 does not, and the error code is a
        // different one from that of the luminance.
        ui.m_Luminance.SetValue(50);
        ui.m_Speed.SetValue(256);
        EXPECT_FALSE(ui.Verify(nullptr));
        EXPECT_EQ(GetErrorCode(), kErrValueOutOfRange);
        ui.m_Speed.SetValue(255);
        EXPECT_TRUE(ui.Verify(nullptr));
        const std::string printed = SetupSettingsPrinted(ui);
        EXPECT_FALSE(SetupSettingsContains(printed, "Display color")) << printed;
        EXPECT_TRUE(SetupSettingsContains(printed, "Keyboard beep"));
    }
    SetupSettingsCurrentTerminal vox90{{Terminal::ENC_SetupUI, "TOSetupUI_90"}};
    DSetupUI ui;
    ui.m_Luminance.SetValue(60);
    EXPECT_TRUE(ui.Verify(nullptr));
    // The luminance of 60 has just passed, so a failure now can come only from the screen save
    // time.
    ui.m_ScreenSaveTime.SetValue(100);
    EXPECT_FALSE(ui.Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrEntryNotValid);
    ui.m_ScreenSaveTime.SetValue(99);
    const std::string printed = SetupSettingsPrinted(ui);
    // This family prints the display color that the first one left out, and leaves out the
    // luminance although it has been set to 60.
    EXPECT_TRUE(SetupSettingsContains(printed, "Display color")) << printed;
    EXPECT_TRUE(SetupSettingsContains(printed, "NORMAL"));
    EXPECT_FALSE(SetupSettingsContains(printed, "Screen luminance"));
}

TEST(TerminalOptionsTest, RecordFormsOfDelimiterAndTrendStorage)
{
    SetupSettingsCurrentTerminal t{{Terminal::ENC_SetupUI, "TOSetupUI"}};
    TOSetupUI encoder(&t);
    DSetupUI ui;
    CString text;
    // 7 is no known delimiter and comes out as a tab, the same text as value 1.
    for (const auto& [value, expected] : {std::pair{1, "\t"}, {2, ";"}, {3, ","}, {7, "\t"}}) {
        ui.m_Delimiter.SetValue(value);
        encoder.GetDelimiterText(text, ui.m_Delimiter);
        EXPECT_EQ(text, expected);
    }
    ui.m_Delimiter.SetValue(2);
    // An unknown text returns 0 and leaves the field at 2, while a known one returns 1 and is
    // stored. Setting 2 beforehand replaces the 7 left by the loop, so an untouched field can be
    // recognised.
    EXPECT_EQ(encoder.DecodeDelimiterText("|", ui.m_Delimiter), 0);
    EXPECT_EQ(ui.m_Delimiter.GetValue(), 2);
    EXPECT_EQ(encoder.DecodeDelimiterText(",", ui.m_Delimiter), 1);
    EXPECT_EQ(ui.m_Delimiter.GetValue(), 3);
    ui.m_TrendStorage.SetValue(2);
    // The record holds this setting one lower than the field does: 2 is encoded as 1, and a
    // decoded 0 becomes 1.
    EXPECT_EQ(encoder.EncodeTrendStorage(ui.m_TrendStorage), 1);
    encoder.DecodeTrendStorage(0, ui.m_TrendStorage);
    EXPECT_EQ(ui.m_TrendStorage.GetValue(), 1);
    EXPECT_EQ(encoder.EncodeTrendStorage(ui.m_TrendStorage), 0);
}

// ----- clock, country and index registers

TEST(ClockSetupTest, EuropeanRuleAndFormats)
{
    SetupSettingsCurrentTerminal t{{Terminal::ENC_SetupClock, "TOSetupClock"}};
    DSetupClock clock;
    EXPECT_EQ(clock.m_StartWDay.GetValue(), DFWDay::Sunday);
    EXPECT_EQ(clock.m_StartOrderWDay.GetValue(), DFOrderWDay::Last);
    EXPECT_EQ(clock.m_StartMonth.GetValue(), 3);
    EXPECT_EQ(clock.m_StartHour.GetValue(), 2);
    EXPECT_DOUBLE_EQ(clock.m_StartAdjust.GetValue(), 1.0);
    EXPECT_EQ(clock.m_EndWDay.GetValue(), DFWDay::Sunday);
    EXPECT_EQ(clock.m_EndOrderWDay.GetValue(), DFOrderWDay::Last);
    EXPECT_EQ(clock.m_EndMonth.GetValue(), 10);
    EXPECT_EQ(clock.m_EndHour.GetValue(), 3);
    EXPECT_DOUBLE_EQ(clock.m_EndAdjust.GetValue(), -1.0);
    // The VOX clock has no daylight saving: neither written nor asked.
    EXPECT_FALSE(clock.m_StartMonth.IsSupportedByTerminal());
    EXPECT_FALSE(SetupSettingsContains(WrittenSection(clock), "StartMonth"));

    const struct {
        const char* text;
        bool date;
        bool time;
    } formats[] = {
        {"YY-MM-DD", true, false}, {"DD/MM/YYYY", true, false}, {"yy.mm.dd", true, false},  {"MM DD", true, false},
        {"Y-MM-DD", false, false}, {"YYYYY", false, false},     {"YY-MM-YY", false, false}, {"YY-MM-D1", false, false},
        {"", false, false},        {"HH:MM:SS", false, true},   {"hh:mm", false, true},     {"MM:SS", false, true},
        {"H:MM:SS", false, false}, {"YYMMDD", true, false},     {"HHMMSS", false, true},    {"YYY-MM-DD", false, false},
        {"HH:MM", false, true},
    };
    // Each text is put to both fields, so a date layout must also fail as a time and the reverse.
    // Small letters and layouts without separators pass, such as hh:mm and YYMMDD. A single letter
    // for a part, three or five Y, a part given twice as in YY-MM-YY, a digit and an empty text
    // fail in both.
    for (const auto& f : formats) {
        EXPECT_EQ(clock.m_DateFormat.IsValidText(f.text) != 0, f.date) << f.text;
        EXPECT_EQ(clock.m_TimeFormat.IsValidText(f.text) != 0, f.time) << f.text;
    }
    // The date format is changed to a lone Y as well, yet the error code and the offending field
    // must be those of the interval.
    clock.m_Interval.SetValue(-1);
    clock.m_DateFormat.SetText("Y");
    EXPECT_FALSE(clock.Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrValueTooSmall);
    EXPECT_EQ(clock.GetOffendingField(), &clock.m_Interval);
}

TEST(ClockSetupTest, DaylightSavingLinesOfTheK700Clock)
{
    SetupSettingsCurrentTerminal t{{Terminal::ENC_SetupClock, "TOSetupClock_K700"}};
    DSetupClock clock;
    // Every day and every week of the month is a value of the rule, the
    // first ones too.
    for (const char* day : {"Sunday", "Monday", "Saturday"})
        EXPECT_TRUE(clock.m_StartWDay.IsValidText(day)) << day;
    for (const char* order : {"First", "Second", "Last"})
        EXPECT_TRUE(clock.m_EndOrderWDay.IsValidText(order)) << order;
    EXPECT_TRUE(clock.Verify(nullptr)) << "the defaults hold";
    // May differs from the default March, so the line found in the text must come from this value.
    // It also shows that months are written by name, not by number.
    clock.m_StartMonth.SetValue(5);
    const std::string text = WrittenSection(clock);
    EXPECT_TRUE(SetupSettingsContains(text, "StartMonth=May\n")) << text;
    EXPECT_TRUE(SetupSettingsContains(text, "EndAdjust="));

    std::string empty = text;
    // 14 is the length of "StartMonth=May", so only the name of the month is cut and the line
    // break after it stays. If the line were not there, find would give npos and replace would
    // throw, since the check above does not stop the test.
    empty.replace(empty.find("StartMonth=May"), 14, "StartMonth=");
    DSetupClock back;
    ASSERT_TRUE(ReadSection(back, empty));
    // An empty value is read as month 0 and does not fall back to the default 3. The end month,
    // whose line was not touched, is still 10.
    EXPECT_EQ(back.m_StartMonth.GetValue(), 0);
    EXPECT_EQ(back.m_EndMonth.GetValue(), 10);
    // Printing has to cope with a start month of 0: the daylight saving part still appears, with
    // the name of the end month.
    const std::string printed = SetupSettingsPrinted(back);
    EXPECT_TRUE(SetupSettingsContains(printed, "Daylight savings")) << printed;
    EXPECT_TRUE(SetupSettingsContains(printed, "October"));
}

TEST(CountrySetupTest, ValuesByName)
{
    SetupSettingsCurrentTerminal t{{Terminal::ENC_SetupCountry, "TOSetupCountry"}};
    DSetupCountry country;
    EXPECT_EQ(country.m_Language.GetValue(), 1);
    // 13 is written as the name Unicode, so the reader has to find the number again from the name.
    country.m_CharacterSet.SetValue(13);
    const std::string text = WrittenSection(country);
    EXPECT_TRUE(SetupSettingsContains(text, "CharacterSet=Unicode\n")) << text;
    DSetupCountry back;
    ASSERT_TRUE(ReadSection(back, text));
    EXPECT_EQ(back.m_CharacterSet.GetValue(), 13);
    EXPECT_EQ(back.m_CharacterSet.GetText(), "Unicode");
    // The VOX50 country takes character sets 1 to 8 only, and its check
    // comes first.
    back.m_Language.SetValue(6);
    // Both fields are wrong now, and one Verify names only one of them. The language 6 is reported
    // only after the character set has been brought down to 8.
    EXPECT_FALSE(back.Verify(nullptr));
    EXPECT_EQ(back.GetOffendingField(), &back.m_CharacterSet);
    back.m_CharacterSet.SetValue(8);
    EXPECT_FALSE(back.Verify(nullptr));
    EXPECT_EQ(back.GetOffendingField(), &back.m_Language);
}

TEST(IndexSetupTest, OnlyTheModelsRegistersAreWrittenAndPrinted)
{
    DSetupIndex index;
    // Register i gets the address D(10 + i), so an address found later tells which register it
    // came from.
    for (int i = 0; i < DSetupIndex::kRegisters; ++i)
        index.m_IO[i].SetAddress(("D" + std::to_string(10 + i)).c_str());
    {
        SetupSettingsCurrentTerminal t{{Terminal::ENC_SetupIndex, "TOSetupIndex"}};
        // Reset clears only the registers this encoder supports: 0 to 2 become empty, while
        // register 3 keeps D13 and the higher ones keep theirs. Those addresses are not written
        // under this terminal, but they stay in the object.
        index.Reset();
        const std::string text = WrittenSection(index);
        EXPECT_TRUE(SetupSettingsContains(text, "IO_0=\n")) << text;
        EXPECT_TRUE(SetupSettingsContains(text, "IO_2=\n"));
        EXPECT_FALSE(SetupSettingsContains(text, "IO_3"));
        for (int i = 3; i < DSetupIndex::kRegisters; ++i)
            EXPECT_EQ(index.m_IO[i].GetAddress(), ("D" + std::to_string(10 + i)).c_str());
    }
    // The same object now meets an encoder with more registers. Register 7 still holds 10 + 7 =
    // D17 from the start, because the Reset above passed it by.
    SetupSettingsCurrentTerminal k700{{Terminal::ENC_SetupIndex, "TOSetupIndex_K700"}};
    EXPECT_TRUE(SetupSettingsContains(WrittenSection(index), "IO_7=D17\n"));
}

// ----- system signals and alarm list

TEST(SystemSignalsSetupTest, NoProtocolControlIsNotCompared)
{
    SetupSettingsCurrentTerminal t{{Terminal::ENC_SetupSystemSignals, "TOSetupSystemSignals_300"}};
    DSetupSystemSignals a, b;
    // Only this address differs at first, and the objects still count as equal. The address set
    // next in m_IONewDisplay shows that other fields are compared. Code that must notice a change
    // of m_IONoProtCtrl cannot rely on IsEqual.
    a.m_IONoProtCtrl.SetAddress("D1");
    EXPECT_TRUE(a.IsEqual(&b));
    a.m_IONewDisplay.SetAddress("D2");
    EXPECT_FALSE(a.IsEqual(&b));
    // Both are written all the same.
    EXPECT_TRUE(SetupSettingsContains(WrittenSection(a), "IONoProtCtrl=D1"));

    // The commands text is as long as the display is wide.
    EXPECT_TRUE(a.m_Commands.IsValidText(std::string(40, 'x').c_str()));
    // One more than the 40 columns the helper's constructor gives its display; a change of that
    // width moves this limit.
    EXPECT_FALSE(a.m_Commands.IsValidText(std::string(41, 'x').c_str()));
    EXPECT_EQ(GetErrorCode(), kErrStringTooLong);
}

TEST(AlarmSetupTest, CodesOfFontAndEmail)
{
    DSetupAlarm alarm;
    // None of these codes selects a font of its own, so each falls back to 8x8. Code 2 does not
    // work both ways: GetDefaultFontCode gives 2 for 12x16 further down, but setting 2 gives 8x8.
    for (int code : {2, 9, -1}) {
        alarm.SetDefaultFontCode(code);
        EXPECT_EQ(alarm.m_DefaultFont.GetString(), "8x8") << code;
    }
    alarm.SetDefaultFontCode(6);
    EXPECT_EQ(alarm.m_DefaultFont.GetString(), "32x32");
    EXPECT_EQ(alarm.GetDefaultFontCode(), 6);
    alarm.m_DefaultFont.SetText("12x16");
    EXPECT_EQ(alarm.GetDefaultFontCode(), 2);

    const struct {
        int value;
        int code;
    } emails[] = {{1, 0}, {2, 1}, {3, 3}, {4, 2}};
    // The code is not simply the value less one: 1 and 2 give 0 and 1, but 3 gives 3 and 4 gives
    // 2.
    for (const auto& e : emails) {
        alarm.m_SendEmail.SetValue(e.value);
        EXPECT_EQ(alarm.GetSendEmailCode(), e.code);
        // 0 is the value of no row, so what is found after SetSendEmailCode must come from that
        // call and not from the SetValue above.
        alarm.m_SendEmail.SetValue(0);
        alarm.SetSendEmailCode(e.code);
        EXPECT_EQ(alarm.m_SendEmail.GetValue(), e.value);
    }
}

TEST(AlarmSetupTest, AListInKilobytesBecomesAListOfAlarms)
{
    // The current terminal is the model the setup comes from, and the conversion terminal set
    // below is the one it goes to. The change of unit shows only when the two are compared, so
    // both must be in place before RemoveUnsupported is called.
    SetupSettingsCurrentTerminal k700{{Terminal::ENC_SetupAlarm, "TOSetupAlarm_K700"}};
    DSetupAlarm alarm;
    EXPECT_EQ(alarm.m_ListLength.GetValue(), 1);
    alarm.m_ListLength.SetValue(7);

    TestTerminal vox;
    vox.SetEncoderClass(Terminal::ENC_SetupAlarm, "TOSetupAlarm_90_11");
    SetConversionTerminal(&vox);
    // With 0 the call only reports that something would change, and the 7 stays. With 1 it makes
    // the change, and the 7 becomes 32.
    EXPECT_TRUE(alarm.RemoveUnsupported(0));
    EXPECT_EQ(alarm.m_ListLength.GetValue(), 7);
    EXPECT_TRUE(alarm.RemoveUnsupported(1));
    EXPECT_EQ(alarm.m_ListLength.GetValue(), 32);

    // The other way the length stays.
    SetupSettingsCurrentTerminal other{{Terminal::ENC_SetupAlarm, "TOSetupAlarm_90_11"}};
    TestTerminal kb;
    kb.SetEncoderClass(Terminal::ENC_SetupAlarm, "TOSetupAlarm_K700");
    SetConversionTerminal(&kb);
    // The first conversion left 32 here, so the length is put back to 7 to start both directions
    // from the same number.
    alarm.m_ListLength.SetValue(7);
    EXPECT_FALSE(alarm.RemoveUnsupported(1));
    EXPECT_EQ(alarm.m_ListLength.GetValue(), 7);
    // The conversion terminal is global and points at a local of this test, so it must be cleared
    // before that local is gone. The checks above do not leave the test when they fail, so this
    // line is still reached.
    SetConversionTerminal(nullptr);
}

// ----- settings of encoder classes that no factory makes

TEST(SetupSettingsTest, AnUnbuiltEncoderKeepsEverySetting)
{
    // The names are set, but no encoder object can be made from them. With nothing to say what the
    // model supports, the fields set below are still written, and Verify finds nothing to refuse.
    SetupSettingsCurrentTerminal t{{Terminal::ENC_SetupAlarm, "TOSetupAlarm_NotMadeHere"},
                                   {Terminal::ENC_SetupSystemSignals, "TOSetupSystemSignals_NotMadeHere"}};
    DSetupAlarm alarm;
    alarm.m_AlarmCursorColor.SetValue(5);
    alarm.m_IOEnableAlarms.SetAddress("M4");
    DSetupSystemSignals signals;
    signals.m_IODimBackLight.SetAddress("D9");
    const std::string alarmText = WrittenSection(alarm);
    EXPECT_TRUE(SetupSettingsContains(alarmText, "AlarmCursorColor=5")) << alarmText;
    EXPECT_TRUE(SetupSettingsContains(alarmText, "IOEnableAlarms=M4"));
    EXPECT_TRUE(SetupSettingsContains(WrittenSection(signals), "IODimBackLight=D9"));
    EXPECT_TRUE(alarm.Verify(nullptr));

    // A change of model keeps what cannot be judged.
    TestTerminal next;
    next.SetEncoderClass(Terminal::ENC_SetupAlarm, "TOSetupAlarm_NotMadeHere");
    SetConversionTerminal(&next);
    // The 1 asks for changes to be made and not just reported, so the cursor color of 5 is really
    // put at risk here.
    alarm.RemoveUnsupported(1);
    SetConversionTerminal(nullptr);
    EXPECT_EQ(alarm.m_AlarmCursorColor.GetValue(), 5);
}

namespace {

// The display register is a 16-bit register, binary or BCD; the other
// signals take whatever the driver and the terminal take.
TEST(SystemSignalsDatatypes, TheDisplayRegisterTakesOnlySixteenBitRegisters)
{
    TextObjectProject env;
    DSetupSystemSignals signals;
    // Both signals get the same address, so a difference in their answers comes from the signal
    // and not from the register.
    signals.m_IODisplay.SetAddress("D100");
    signals.m_IOVFLum.SetAddress("D100");
    for (uint32_t type : {IODatatype::Signed16, IODatatype::Bcd16})
        EXPECT_EQ(1, signals.m_IODisplay.IsDatatypeSupported(type)) << type;
    // Unsigned16 is refused for the display register although it is sixteen bits wide: the width
    // alone is not enough. m_IOVFLum takes all three types at the same address, which shows that
    // the refusal is the display register's own.
    for (uint32_t type : {IODatatype::Unsigned16, IODatatype::Signed32, IODatatype::Unsigned32}) {
        EXPECT_EQ(0, signals.m_IODisplay.IsDatatypeSupported(type)) << type;
        EXPECT_EQ(1, signals.m_IOVFLum.IsDatatypeSupported(type)) << type;
    }
}

} // namespace
