// The setup encoders' field checks by field: each field an encoder checks
// reaches its own check through CheckField, and a field it does not check
// is accepted.

#include "docmodel/DDataField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOCommPorts.h"
#include "encoders/TOSetupAlarm.h"
#include "encoders/TOSetupCards.h"
#include "encoders/TOSetupClock.h"
#include "encoders/TOSetupModem.h"
#include "encoders/TOSetupMultiLanguage.h"
#include "encoders/TOSetupOnline.h"
#include "encoders/TOSetupPrinter.h"
#include "encoders/TOSetupStorage.h"
#include "encoders/TOSetupUI.h"
#include "project/DCommPort.h"
#include "project/DProject.h"
#include "project/DSetupAlarm.h"
#include "project/DSetupClock.h"
#include "project/DSetupCountry.h"
#include "project/DSetupDisk.h"
#include "project/DSetupExpansionPorts.h"
#include "project/DSetupMultiLanguage.h"
#include "project/DSetupNoProt.h"
#include "project/DSetupPrinter.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DSetupSerialServices.h"
#include "project/DSetupUI.h"
#include "project/Globals.h"
#include "terminals/EncoderFactory.h"
#include "terminals/Terminal.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The encoder class and the field class a check member takes.
template <class Check>
struct SetupFieldChecksMember;
// Owner and Field are deduced from the pointer's type, so Owner is the class that declares the
// member, even when the pointer is written through a derived class. The primary template has no
// body: a check with another result, a second argument or a by-value argument does not compile
// here and needs a lambda in the table instead.
template <class Owner, class Field>
struct SetupFieldChecksMember<int (Owner::*)(const Field&)> {
    using Encoder = Owner;
    using Type = Field;
};

// A check called as it stands, on the field it is given.
using SetupFieldChecksDirect = int (*)(TObject& encoder, const DDataField& field);
// The check is a template argument rather than a call argument, so each instantiation is an
// ordinary function with the signature of SetupFieldChecksDirect. That lets checks of unrelated
// encoder and field classes stand in one column of a table.
template <auto check>
int SetupFieldChecksCall(TObject& encoder, const DDataField& field)
{
    using M = SetupFieldChecksMember<decltype(check)>;
    // Both casts are to references, so a row that pairs a check with the wrong encoder or field
    // class throws std::bad_cast and fails the test instead of passing unnoticed. The call through
    // the member pointer still dispatches virtually: a check named by its base class runs the
    // override of the encoder that was created.
    return (dynamic_cast<typename M::Encoder&>(encoder).*check)(dynamic_cast<const typename M::Type&>(field));
}

// A value of the sweep put into a field of any class.
void SetupFieldChecksPut(DDataField& field, const std::string& text)
{
    // AssignText needs somewhere to write, but the sweep does not look at it. Both sides of the
    // comparison judge whatever the field holds afterwards, so a text the field does not take is
    // no failure here.
    CString ignored;
    // The first class that matches decides how the text is stored, and FromString serves fields of
    // none of the listed classes. Texts that are not numbers still give a number: atoi turns "8x8"
    // into 8 and "M5", "a b" and the empty text into 0, while strtoul wraps "-1" round to the
    // largest unsigned long.
    if (auto* io = dynamic_cast<DIOValue*>(&field))
        io->AssignText(ignored, text.c_str());
    else if (auto* string = dynamic_cast<DString*>(&field))
        string->SetText(text.c_str());
    else if (auto* enumerated = dynamic_cast<DEnumerated*>(&field))
        enumerated->SetValue(std::atoi(text.c_str()));
    else if (auto* number = dynamic_cast<DUnsigned*>(&field))
        number->SetValue(std::atoi(text.c_str()));
    else if (auto* rate = dynamic_cast<DUnsignedLong*>(&field))
        rate->SetValue(std::strtoul(text.c_str(), nullptr, 10));
    else if (auto* integer = dynamic_cast<DInteger*>(&field))
        integer->SetValue(std::atoi(text.c_str()));
    else
        field.FromString(text.c_str());
}

// Numbers across the ranges the checks draw, addresses of a word and a
// bit and a wrong one, texts good and bad (a space, too long), fonts.
const std::string kSetupFieldChecksSweep[] = {
    "-1",    "0",       "1",      "2",     "3",   "4",        "5",
    "7",     "8",       "9",      "12",    "16",  "31",       "32",
    "33",    "99",      "100",    "128",   "600", "4800",     "9600",
    "14400", "57600",   "115200", "65535", "",    "D100",     "M5",
    "Q99",   "DEFAULT", "a b",    "8x8",   "5x5", "YY-MM-DD", std::string(60, 'x')};

// Shared ground for both tests: a project of its own for each test, the test terminal, and
// encoders made by class name, so that a table can name them as text.
class SetupFieldChecks : public ::testing::Test {
protected:
    // The terminal is fetched only after the project has been made. A failed assertion here makes
    // GoogleTest skip the test body, so the tests use project_ and terminal_ without checking them
    // again.
    void SetUp() override
    {
        project_ = env_.NewProject();
        ASSERT_TRUE(project_);
        // The cast is unchecked and relies on the environment installing a TestTerminal; the
        // assertion below catches only a missing terminal, not one of another class.
        terminal_ = static_cast<TestTerminal*>(GetTerminal());
        ASSERT_TRUE(terminal_);
    }
    // The caller owns the encoder returned. The result is null when the class name yields no setup
    // encoder, so callers assert on it before use.
    std::unique_ptr<TOSetupObject> Make(const char* className)
    {
        auto* made = dynamic_cast<TOSetupObject*>(CreateEncoderByClassName(className, terminal_));
        // ASSERT_NE cannot be used in a function that returns a value, because it expands to a
        // plain return. The failure is recorded here with the class name, and the caller's
        // ASSERT_TRUE ends the test.
        EXPECT_NE(made, nullptr) << className;
        return std::unique_ptr<TOSetupObject>(made);
    }

    // Members are destroyed in reverse order, so the project goes before the environment that made
    // it. Keep env_ declared first.
    TestProjectEnvironment env_;
    std::unique_ptr<DProject> project_;
    // Borrowed from GetTerminal() and not deleted by the fixture.
    TestTerminal* terminal_ = nullptr;
};

} // namespace

// This checks routing, not the verdicts themselves: the expected code comes from calling the check
// directly, so a changed limit inside a check does not break the test, while a field sent to the
// wrong check does.
TEST_F(SetupFieldChecks, EachCheckedFieldReachesItsOwnCheck)
{
    // The table below keeps pointers into these objects, so they have to outlive it.
    DSetupDisk disk;
    DSetupDataBuffert buffer;
    DSetupRecipeSignals recipes;
    DSetupPrinter printer;
    DSetupModem modem;
    DSetupCardMemory memory;
    DSetupClock clock;
    DSetupCountry country;
    DSetupNoProt noProtocol;
    DSetupMultiLanguage languages;
    // Several port encoders share this one object, and a field keeps the last sweep value when its
    // row ends. Rows such as the two on m_Port do not disturb each other because the field under
    // test is written anew before each comparison.
    DPLCPort controller;
    DNetPort network;
    DSetupAlarm alarm;
    DSetupUI ui;
    using Printer = TOSetupPrinter;
    const struct {
        const char* className;
        DDataField* field;
        // A plain function pointer, which a lambda converts to only if it captures nothing. The
        // lambdas therefore take what they need from their arguments or from GetTerminal().
        SetupFieldChecksDirect check;
    } cases[] = {
        {"TOSetupDisk_K300", &disk.m_Size, SetupFieldChecksCall<&TOSetupDisk::CheckSize>},
        {"TOSetupDataBuffert", &buffer.m_IOControl, SetupFieldChecksCall<&TOSetupDataBuffert::CheckIOControl>},
        {"TOSetupDataBuffert", &buffer.m_IORead, SetupFieldChecksCall<&TOSetupDataBuffert::CheckIORead>},
        {"TOSetupDataBuffert", &buffer.m_Size, SetupFieldChecksCall<&TOSetupDataBuffert::CheckSize>},
        {"TOSetupRecipeSignals", &recipes.m_Directory[0],
         SetupFieldChecksCall<&TOSetupRecipeSignals::CheckDirectoryName>},
        {"TOSetupPrinter", &printer.m_Handshake, SetupFieldChecksCall<&Printer::CheckHandshake>},
        {"TOSetupPrinter", &printer.m_NewLine, SetupFieldChecksCall<&Printer::CheckNewLine>},
        {"TOSetupPrinter", &printer.m_PageLength, SetupFieldChecksCall<&Printer::CheckPageLength>},
        {"TOSetupPrinter", &printer.m_GrSize, SetupFieldChecksCall<&Printer::CheckGrSize>},
        {"TOSetupPrinter", &printer.m_GrOrientation, SetupFieldChecksCall<&Printer::CheckGrOrientation>},
        {"TOSetupPrinter", &printer.m_TextOrientation, SetupFieldChecksCall<&Printer::CheckTextOrientation>},
        {"TOSetupPrinter", &printer.m_PrinterType, SetupFieldChecksCall<&Printer::CheckPrinterType>},
        {"TOSetupPrinter", &printer.m_PrinterPort, SetupFieldChecksCall<&Printer::CheckPrinterPort>},
        {"TOSetupPrinter", &printer.m_PaperType, SetupFieldChecksCall<&Printer::CheckPaperType>},
        {"TOSetupPrinter", &printer.m_ScreenDump, SetupFieldChecksCall<&Printer::CheckScreenDump>},
        {"TOSetupPrinter", &printer.m_IOPrinterDisable, SetupFieldChecksCall<&Printer::CheckIOPrinterDisable>},
        {"TOSetupModem", &modem.m_ControlBlockReg, SetupFieldChecksCall<&TOSetupModem::CheckControlBlockReg>},
        {"TOSetupModem", &modem.m_Init, SetupFieldChecksCall<&TOSetupModem::CheckInit>},
        {"TOSetupModem", &modem.m_PhoneNo[0], SetupFieldChecksCall<&TOSetupModem::CheckPhoneNo>},
        {"TOSetupModem", &modem.m_DialMode, SetupFieldChecksCall<&TOSetupModem::CheckDialMode>},
        {"TOSetupCardMemory", &memory.m_Use, SetupFieldChecksCall<&TOSetupCardMemory::CheckUse>},
        {"TOSetupCardMemory", &memory.m_Manufacturer, SetupFieldChecksCall<&TOSetupCardMemory::CheckManufacturer>},
        {"TOSetupCardMemory", &memory.m_Size, SetupFieldChecksCall<&TOSetupCardMemory::CheckSize>},
        {"TOSetupClock", &clock.m_IODump, SetupFieldChecksCall<&TOSetupClock::CheckIODump>},
        {"TOSetupClock", &clock.m_IODump2, SetupFieldChecksCall<&TOSetupClock::CheckIODump>},
        {"TOSetupClock", &clock.m_Interval, SetupFieldChecksCall<&TOSetupClock::CheckInterval>},
        {"TOSetupClock", &clock.m_Interval2, SetupFieldChecksCall<&TOSetupClock::CheckInterval>},
        {"TOSetupClock", &clock.m_DateFormat, SetupFieldChecksCall<&TOSetupClock::CheckDateFormat>},
        {"TOSetupClock", &clock.m_TimeFormat, SetupFieldChecksCall<&TOSetupClock::CheckTimeFormat>},
        {"TOSetupCountry_K700", &country.m_Language, SetupFieldChecksCall<&TOSetupCountry::CheckLanguage>},
        {"TOSetupCountry_K700", &country.m_CharacterSet, SetupFieldChecksCall<&TOSetupCountry::CheckCharacterSet>},
        {"TOSetupNoProt", &noProtocol.m_NoProtOn, SetupFieldChecksCall<&TOSetupNoProt::CheckOn>},
        {"TOSetupNoProt", &noProtocol.m_NoProtCtrl, SetupFieldChecksCall<&TOSetupNoProt::CheckCtrl>},
        {"TOSetupMultiLanguage", &languages.m_IO, SetupFieldChecksCall<&TOSetupMultiLanguage::CheckIO>},
        {"TOSetupMultiLanguage", &languages.m_SystenLangFont[1],
         SetupFieldChecksCall<&TOSetupMultiLanguage::CheckFont>},
        // The character set of a language is the country encoder's check.
        {"TOSetupMultiLanguage", &languages.m_CharSet[1],
         [](TObject&, const DDataField& field) {
             // The encoder argument goes unused, because the verdict belongs to another encoder.
             // It is looked up when the row runs, not when the table is built, so registering the
             // country encoder after the table is early enough.
             return dynamic_cast<TOSetupCountry&>(*GetTerminal()->GetSetupCountryEncoder())
                 .CheckCharacterSet(dynamic_cast<const DEnumerated&>(field));
         }},
        // The serial lines: the design tool's own port, then the port
        // families with their stations.
        {"TOZPPort_12", &controller.m_DataBits, SetupFieldChecksCall<&TOPortObject::CheckDataBits>},
        {"TOZPPort_12", &controller.m_StopBits, SetupFieldChecksCall<&TOPortObject::CheckStopBits>},
        {"TOZPPort_12", &controller.m_Parity, SetupFieldChecksCall<&TOPortObject::CheckParity>},
        {"TOZPPort_12", &controller.m_Baudrate, SetupFieldChecksCall<&TOPortObject::CheckBaudrate>},
        {"TOZPPort_12", &controller.m_Port, SetupFieldChecksCall<&TOPortObject::CheckPort>},
        {"TOPLCPort_10", &controller.m_Port, SetupFieldChecksCall<&TOPLCPort::CheckPort>},
        {"TOPLCPort_K700", &controller.m_Baudrate, SetupFieldChecksCall<&TOPLCPort::CheckBaudrate>},
        {"TOPLCPort_K700", &controller.m_Station, SetupFieldChecksCall<&TOPLCPort::CheckStation>},
        {"TOPLCPort_K700", &controller.m_ThisNode, SetupFieldChecksCall<&TOPLCPort::CheckThisNode>},
        {"TONetPort", &network.m_Station, SetupFieldChecksCall<&TONetPort::CheckStation>},
        // The alarm list: the clear signal and the backlight by their own
        // checks, the other signals as bits, the symbol and the mail
        // setting among 1 to 4, the colour by the model.
        {"TOSetupAlarm_K700_200", &alarm.m_IOListClear, SetupFieldChecksCall<&TOSetupAlarm::CheckIOListClear>},
        {"TOSetupAlarm_K700_200", &alarm.m_IOActive, SetupFieldChecksCall<&TObject::ValidateBitIO>},
        {"TOSetupAlarm_K700_200", &alarm.m_IOEnableAlarms, SetupFieldChecksCall<&TObject::ValidateBitIO>},
        {"TOSetupAlarm_K700_200", &alarm.m_Backlight, SetupFieldChecksCall<&TOSetupAlarm::CheckBacklight>},
        {"TOSetupAlarm_K700_200", &alarm.m_SendEmail,
         [](TObject&, const DDataField& field) {
             // The rule is written out here instead of calling a member. It reads the value back
             // from the field, so it judges what was stored: 4 gives 0, while 0 or 5 gives
             // kErrEntryNotValid.
             const int value = dynamic_cast<const DEnumerated&>(field).GetValue();
             return value >= 1 && value <= 4 ? 0 : kErrEntryNotValid;
         }},
        {"TOSetupAlarm_K200", &alarm.m_ListLength,
         [](TObject& encoder, const DDataField& field) {
             // CheckListLength is called with the number and not with the field, so
             // SetupFieldChecksCall, which passes the field itself, does not fit.
             return dynamic_cast<TOSetupAlarm&>(encoder).CheckListLength(
                 dynamic_cast<const DUnsigned&>(field).GetValue());
         }},
        {"TOSetupAlarm_K700_200", &alarm.m_AlarmCursorColor,
         [](TObject&, const DDataField& field) {
             return GetTerminal()->ValidateColor(dynamic_cast<const DFColor&>(field));
         }},
        {"TOSetupAlarm_K700_200", &alarm.m_DefaultFont, SetupFieldChecksCall<&TOSetupAlarm::CheckDefaultFont>},
        {"TOSetupUI", &ui.m_BgColor, SetupFieldChecksCall<&TOSetupUI::CheckColor>},
        {"TOSetupUI", &ui.m_WindowColor, SetupFieldChecksCall<&TOSetupUI::CheckColor>},
        {"TOSetupUI", &ui.m_Luminance, SetupFieldChecksCall<&TOSetupUI::CheckLuminance>},
        {"TOSetupUI", &ui.m_Speed, SetupFieldChecksCall<&TOSetupUI::CheckSpeed>},
        {"TOSetupUI", &ui.m_ScreenSaveTime, SetupFieldChecksCall<&TOSetupUI::CheckScreenSaveTime>},
    };
    // Must come before the loop, since the m_CharSet row asks the terminal for its country encoder
    // and casts it to TOSetupCountry.
    terminal_->SetEncoderClass(Terminal::ENC_SetupCountry, "TOSetupCountry_K700");
    for (const auto& c : cases) {
        // A new encoder for each row keeps any state of one encoder out of the next row.
        auto encoder = Make(c.className);
        ASSERT_TRUE(encoder);
        // Each check refuses some value of the sweep, so a field that
        // reaches no check, or another one, shows.
        bool refused = false;
        for (const std::string& value : kSetupFieldChecksSweep) {
            SetupFieldChecksPut(*c.field, value);
            // Taken from the same encoder and the same stored value as the CheckField call below,
            // so the two must agree on the exact error code and not merely on pass or fail.
            const int expected = c.check(*encoder, *c.field);
            // Stays true once set. With a check like TOPortObject::CheckDataBits, "8" gives 0 and
            // leaves it false, then "9" gives kErrEntryNotValid and sets it.
            refused = refused || expected != 0;
            EXPECT_EQ(encoder->CheckField(c.field), expected)
                << c.className << " " << c.field->GetKeyword() << " '" << value << "'";
        }
        // Without a refusal, a CheckField that simply answered 0 would agree throughout. A new row
        // whose check accepts the whole sweep needs a value it refuses added to
        // kSetupFieldChecksSweep.
        EXPECT_TRUE(refused) << c.className << " " << c.field->GetKeyword();
    }
}

// The counterpart of the test above: there is no check to compare with, so the expected answer is
// always 0, whatever the field holds.
TEST_F(SetupFieldChecks, AFieldTheEncoderDoesNotCheckIsAccepted)
{
    DSetupUI ui;
    DSetupClock clock;
    DSetupMultiLanguage languages;
    DSetupDisk disk;
    DPLCPort controller;
    const struct {
        const char* className;
        DDataField* field;
    } cases[] = {
        {"TOSetupUI", &ui.m_Beep},
        {"TOSetupUI", &ui.m_Delimiter},
        {"TOSetupClock", &clock.m_UseTermClock},
        {"TOSetupClock", &clock.m_StartMonth},
        {"TOSetupMultiLanguage", &languages.m_Enable},
        {"TOSetupDisk", &disk.m_Extension},
        // The design tool's own port has no station.
        {"TOZPPort_12", &controller.m_Station},
        // A field of the class a check takes, but of another keyword.
        {"TOSetupNoProt", &clock.m_IODump},
        {"TOSetupUI", &controller.m_Port},
    };
    for (const auto& c : cases) {
        auto encoder = Make(c.className);
        ASSERT_TRUE(encoder);
        // A single value would prove little, as a misrouted field shows only on a value the other
        // check refuses. If m_IODump reached the no-protocol checks by its class, "D100" would
        // fail as the on signal with kErrIONotBit, or "M5" as the control register with
        // kErrIONotWord.
        for (const std::string& value : kSetupFieldChecksSweep) {
            SetupFieldChecksPut(*c.field, value);
            EXPECT_EQ(encoder->CheckField(c.field), 0) << c.className << " " << c.field->GetKeyword() << " " << value;
        }
        // No field at all counts as nothing to check: each encoder must answer 0 without
        // dereferencing the pointer.
        EXPECT_EQ(encoder->CheckField(nullptr), 0) << c.className;
    }
}
