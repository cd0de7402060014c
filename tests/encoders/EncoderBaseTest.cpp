/*
 * Checks the routines that record encoders share: turning addresses into sent text and back, the
 * reset flag's one-field and two-field forms, range checks, code tables, and the making of
 * encoders by class name. The address tests open a project first, because driver slots and the
 * number base come from it, and pick the full or device form through a static switch on the test
 * terminal. Write tests compare the raw record text; read tests push a hand-written record through
 * build, copy and parse, then read its fields in order.
 */
#include "docmodel/DDataField.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFFont.h"
#include "docmodel/DFSecurityLevel.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "drivers/DriverSelection.h"
#include "encoders/TObject.h"
#include "encoders/TOGrObject.h"
#include "encoders/TOTxObject.h"
#include "platform/base/Profile.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "screenobjects/DTxStatic.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/TestDriver.h"
#include "tests/support/TestProject.h"
#include "tests/support/TestTerminal.h"
#include "transfer/TransferMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::string EncoderBaseSent(const TransferMessage& m)
{
    // The length is passed along, so the text is compared byte for byte, line feeds included, and
    // needs no closing zero.
    return std::string(reinterpret_cast<const char*>(m.SendFrame().data), m.GetDataLength());
}

// Makes data readable as a received record.
void EncoderBaseReceive(TransferMessage& m, const std::string& data)
{
    m.BeginMessage(TC_SU);
    // With false nothing is added behind the text, so data has to carry the line feed of each
    // field itself. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(m.AppendField(data.c_str(), false));
    m.BuildFrame();
    const uint8_t* s = m.SendFrame().buffer;
    // The length is read from the built frame, so BuildFrame has to come first. The copy takes the
    // whole frame from buffer, not just the record at data, because ParseFrame works on the frame.
    const int len = m.FrameLength(s);
    std::memcpy(m.ReceivedFrame().buffer, s, size_t(len));
    m.ReceivedFrame().buffer[len] = 0;
    ASSERT_TRUE(m.ParseFrame());
}

struct Flag : DBoolean {
    explicit Flag(bool value = false) : DBoolean(value) {}
    const char* GetKeyword() const override { return "Reset"; }
};

struct Real : DDouble {
    explicit Real(double value = 0.0) : DDouble(value) {}
    const char* GetKeyword() const override { return "Real"; }
};

DIOValue Address(const char* text)
{
    // The result of AssignText is not looked at, so a text such as "X1" still yields a value,
    // which the validation tests need.
    DIOValue v;
    CString out;
    v.AssignText(out, text);
    return v;
}

// A project on the test terminal with the test driver in slots 1 and 2 (and
// 8 when asked); slot 1 can take the test driver's network protocol, whose
// addresses count in base 16 and whose reset datatype has no prefix.
class EncoderBase : public ::testing::Test {
protected:
    // hexDriver swaps the driver in slot 1, internal adds one in slot 8, and second = false leaves
    // controller 2 without a driver. The form switch ownIOForm is not set here; a test that
    // depends on a certain form sets it after this call.
    void Open(bool hexDriver = false, bool internal = false, bool second = true)
    {
        // Static, so it is written in both cases; otherwise a 1 from an earlier Open would carry
        // over.
        ProjectTestTerminal::builtInDriver = internal ? 1 : 0;
        project_ = env_.NewProject(second);
        ASSERT_TRUE(project_);
        if (hexDriver) {
            project_->SetDriverBySelection(DriverSelection("testdrv", "Test Net", "TN-1"), 1);
            // The octal cases mean something only with a driver that counts in base 16, so a
            // selection that did not take effect shows up here and not as a puzzling address text
            // later.
            ASSERT_EQ(GetDriver(1)->AddressBase("M1"), 16);
        }
        // release() gives up the smart pointer's hold, so the project receives a raw pointer that
        // the temporary no longer deletes.
        if (internal)
            project_->SetDriver(OpenTestDriver().release(), 1, 8);
    }

    TestProjectEnvironment env_;
    // Declared after env_, so it is destroyed first and the environment outlasts the project made
    // from it.
    std::unique_ptr<DProject> project_;
};

TEST_F(EncoderBase, AddressTextsOfARecord)
{
    // The internal driver is needed for the D100@8 row, which names slot 8.
    Open(false, true);
    struct Case {
        int fullForm;
        const char* address;
        const char* sent;
    } cases[] = {
        {1, "D100@2", "D100@2"},
        {1, "D100@8", "D100@8"},
        {1, "D100", "D100"},
        {1, "", ""},
        {1, "LD100@2", "LD100@2"}, // the full form keeps the datatype
        {0, "D100@2", "D100"},     // the device form sends neither slot
        {0, "LD100", "D100"},      // nor datatype
        {0, "9>D3", "9>D3"},       // but keeps the station
        {0, "", ""},
    };
    for (const Case& c : cases) {
        ProjectTestTerminal::ownIOForm = c.fullForm;
        EXPECT_EQ(std::string(IOAddressToText(Address(c.address))), c.sent) << c.address << " " << c.fullForm;
    }
}

// The digits are read as octal and sent as hexadecimal: M17 is 1*8 + 7 = 15, sent as Mf, and D777
// is 511, sent as D1ff. Three things must hold together: a base 16 driver, the setting on, and the
// device form. The last three rows each take one of them away.
TEST_F(EncoderBase, OctalTranslationOfHexadecimalDrivers)
{
    struct Case {
        bool hexDriver;
        int setting;
        int fullForm;
        const char* address;
        const char* sent;
    } cases[] = {
        {true, 1, 0, "M17", "Mf"},   {true, 1, 0, "D777", "D1ff"},
        {true, 1, 0, "M19", "M1"},   // reading stops at the first non-octal digit
        {true, 0, 0, "M17", "M17"},  // setting off
        {false, 1, 0, "M17", "M17"}, // decimal driver
        {true, 1, 1, "M17", "M17"},  // full form: never translated
    };
    for (const Case& c : cases) {
        Open(c.hexDriver);
        WriteProfileInt("Settings", "OctalTranslation", c.setting);
        // The setting changes between rows while the test runs, so a value remembered from the
        // first row would fail here.
        EXPECT_EQ(IsOctalTranslationOn(), c.setting);
        ProjectTestTerminal::ownIOForm = c.fullForm;
        EXPECT_EQ(std::string(IOAddressToText(Address(c.address))), c.sent) << c.address;
        // Ends the old project before the next Open. Assigning over it would build the new project
        // while the old one still exists and destroy the old one afterwards.
        project_.reset();
    }
}

TEST_F(EncoderBase, ReceivedAddressTexts)
{
    Open();
    // An empty text gets no suffix, so an unset address stays unset.
    EXPECT_EQ(std::string(TextToIOAddress("")), "");
    EXPECT_EQ(std::string(TextToIOAddress("D100")), "D100@1");
    EXPECT_EQ(std::string(TextToIOAddress("D100@1")), "D100@1"); // not "@1" twice
    EXPECT_EQ(std::string(TextToIOAddress("D100@2")), "D100@2");
    project_->SetCurrentController(2);
    // The same text that gained "@1" above comes back bare once controller 2 is current.
    EXPECT_EQ(std::string(TextToIOAddress("D100")), "D100");
    project_.reset();

    // A controller without a driver falls back to controller 1.
    Open(false, false, false);
    EXPECT_EQ(std::string(TextToIOAddress("D100@2")), "D100@1");
    project_.reset();

    // The octal translation back, behind the suffix, in the device form.
    Open(true);
    WriteProfileInt("Settings", "OctalTranslation", 1);
    ProjectTestTerminal::ownIOForm = 0;
    // The reverse of the sending case: hexadecimal f is 15, octal 17, and 1ff is 511, octal 777.
    // Only the number is converted; "@1" is added behind it.
    EXPECT_EQ(std::string(TextToIOAddress("Mf")), "M17@1");
    EXPECT_EQ(std::string(TextToIOAddress("M1ff")), "M777@1");
    WriteProfileInt("Settings", "OctalTranslation", 0);
    EXPECT_EQ(std::string(TextToIOAddress("Mf")), "Mf@1");
}

TEST_F(EncoderBase, ASentAddressReadsBackAsItWasSent)
{
    // With the octal translation on and a driver counting in base 16, an
    // address goes out and comes back unchanged in either form: the full
    // form travels untranslated both ways.
    struct Case {
        int fullForm;
        const char* address;
        const char* sent;
    } cases[] = {
        {0, "M17", "Mf"}, {0, "D777", "D1ff"}, {1, "M17", "M17"}, {1, "D777", "D777"}, {1, "Mf", "Mf"},
    };
    Open(true);
    WriteProfileInt("Settings", "OctalTranslation", 1);
    for (const Case& c : cases) {
        ProjectTestTerminal::ownIOForm = c.fullForm;
        const CString sent = IOAddressToText(Address(c.address));
        EXPECT_EQ(std::string(sent), c.sent) << c.address << " " << c.fullForm;
        // The sent text itself is fed back, so both directions are tested against each other. The
        // one difference allowed is the "@1" that reading adds.
        EXPECT_EQ(std::string(TextToIOAddress(sent)), std::string(c.address) + "@1") << c.address << " " << c.fullForm;
    }
    WriteProfileInt("Settings", "OctalTranslation", 0);
    // The form switch is static and outlives this test's project, so it is put back by hand, like
    // the setting above.
    ProjectTestTerminal::ownIOForm = 0;
}

TEST_F(EncoderBase, IOChecks)
{
    Open();
    // A null terminal is enough here, since the checks depend on the address and the project's
    // drivers.
    TOGrDynFontFreeSize encoder(nullptr);
    struct Case {
        const char* address;
        int io, bit, word;
    } cases[] = {
        {"", 0, 0, 0},
        {"D100", 0, kErrIONotBit, 0},
        {"M5", 0, 0, kErrIONotWord},
        {"D100@2", 0, kErrIONotBit, 0},
        {"X1", kErrInvalidIO, kErrInvalidIO, kErrInvalidIO},
    };
    for (const Case& c : cases) {
        DIOValue io = Address(c.address);
        // An empty address passes all three checks. D100 is a word and fails only the bit check,
        // M5 is a bit and fails only the word check, while X1 fails all three with the general
        // error, not with a bit or word error.
        EXPECT_EQ(encoder.ValidateIO(io), c.io) << c.address;
        EXPECT_EQ(encoder.ValidateBitIO(io), c.bit) << c.address;
        EXPECT_EQ(encoder.ValidateWordIO(io), c.word) << c.address;
        // Being set says only that there is a text: X1 counts as set although it is invalid.
        EXPECT_EQ(TObject::IsIOSet(io), c.address[0] ? 1 : 0);
    }
    project_.reset();
    // Without a controller driver every set address is invalid.
    EXPECT_EQ(encoder.ValidateIO(Address("D100")), kErrInvalidIO);
    EXPECT_EQ(encoder.ValidateIO(Address("")), 0);
}

TEST_F(EncoderBase, ResetFlagInOneField)
{
    // No reset prefix: a trailing "R".
    Open(true);
    {
        DIOValue io = Address("M5");
        Flag set(true), clear(false);
        TransferMessage m;
        m.BeginMessage(TC_SU);
        ASSERT_EQ(TObject::WriteResetIO(&m, io, set), 1);
        // The same io is written again and gives a plain M5, so the trailing "R" went into the
        // record only and not into the address.
        ASSERT_EQ(TObject::WriteResetIO(&m, io, clear), 1);
        DIOValue none;
        // The empty field is still written with its line feed, which keeps later fields in their
        // places for a reader that goes by order.
        ASSERT_EQ(TObject::WriteResetIO(&m, none, set), 1); // no address, no lone "R"
        EXPECT_EQ(EncoderBaseSent(m), "M5R\nM5\n\n");

        EncoderBaseReceive(m, "M6R\nM7\n\n");
        DIOValue back;
        Flag flag(false);
        EXPECT_EQ(TObject::ReadResetIO(&m, back, flag), 1);
        EXPECT_EQ(std::string(back.GetAddress()), "M6");
        // The slot is held apart from the address text, which is why GetAddress gives M6 without a
        // suffix.
        EXPECT_EQ(back.GetDriverSlot(1), 1);
        EXPECT_EQ(flag.GetValue(), 1);
        EXPECT_EQ(TObject::ReadResetIO(&m, back, flag), 1);
        EXPECT_EQ(std::string(back.GetAddress()), "M7");
        EXPECT_EQ(flag.GetValue(), 0);
        // The last read left the flag at 0, so it is raised first; otherwise keeping it and
        // clearing it would look the same.
        flag.SetValue(1);
        EXPECT_EQ(TObject::ReadResetIO(&m, back, flag), 1); // empty: both kept
        EXPECT_EQ(std::string(back.GetAddress()), "M7");
        EXPECT_EQ(flag.GetValue(), 1);
    }
    project_.reset();

    // A reset prefix: the reset becomes the address's datatype.
    Open();
    // The full form is the one that keeps a datatype; the device form sends LD100 as D100.
    ProjectTestTerminal::ownIOForm = 1;
    {
        DIOValue io = Address("M5");
        Flag set(true);
        TransferMessage m;
        m.BeginMessage(TC_SU);
        ASSERT_EQ(TObject::WriteResetIO(&m, io, set), 1);
        EXPECT_EQ(EncoderBaseSent(m), "RM5\n");
        // Unlike the trailing "R", the prefix changes the caller's address: io was M5 before the
        // write and is RM5 after it.
        EXPECT_EQ(std::string(io.GetAddress()), "RM5");

        EncoderBaseReceive(m, "RM6\nM7\n");
        DIOValue back;
        Flag flag(false);
        TObject::ReadResetIO(&m, back, flag);
        EXPECT_EQ(std::string(back.GetAddress()), "RM6");
        EXPECT_EQ(flag.GetValue(), 1);
        TObject::ReadResetIO(&m, back, flag);
        // An address without the prefix clears the flag; only an empty field leaves it alone.
        EXPECT_EQ(std::string(back.GetAddress()), "M7");
        EXPECT_EQ(flag.GetValue(), 0);
    }
}

TEST_F(EncoderBase, ResetFlagAsSecondField)
{
    Open(true);
    DIOValue io = Address("M5");
    Flag set(true), clear(false);
    TransferMessage m;
    m.BeginMessage(TC_SU);
    ASSERT_EQ(TObject::WriteResetIOPair(&m, io, set), 1);
    ASSERT_EQ(TObject::WriteResetIOPair(&m, io, clear), 1);
    // The second field is 4 for a set flag and 0 for a clear one.
    EXPECT_EQ(EncoderBaseSent(m), "M5\n4\nM5\n0\n");

    EncoderBaseReceive(m, "M6\n0\nM7\n7\nM8\n\n\n\n");
    DIOValue back;
    // Starts true so that the first record's 0 has to clear it.
    Flag flag(true);
    TObject::ReadResetIOPair(&m, back, flag);
    EXPECT_EQ(std::string(back.GetAddress()), "M6");
    EXPECT_EQ(flag.GetValue(), 0);
    TObject::ReadResetIOPair(&m, back, flag);
    EXPECT_EQ(std::string(back.GetAddress()), "M7");
    // Reading is wider than writing: 7 counts as set too, though the writer sends 4.
    EXPECT_EQ(flag.GetValue(), 1);
    TObject::ReadResetIOPair(&m, back, flag); // empty code: flag kept
    EXPECT_EQ(std::string(back.GetAddress()), "M8");
    EXPECT_EQ(flag.GetValue(), 1);
    TObject::ReadResetIOPair(&m, back, flag); // both empty: both kept
    EXPECT_EQ(std::string(back.GetAddress()), "M8");
    EXPECT_EQ(flag.GetValue(), 1);

    // Full form: the one-field form, then 0; read back with the "R" taken
    // off only from texts longer than one character.
    ProjectTestTerminal::ownIOForm = 1;
    m.BeginMessage(TC_SU);
    ASSERT_EQ(TObject::WriteResetIOPair(&m, io, set), 1);
    // The flag now travels in the "R", so the second field is 0 even though the flag is set.
    EXPECT_EQ(EncoderBaseSent(m), "M5R\n0\n");
    EncoderBaseReceive(m, "M6R\n0\nM7\n4\nR\n0\n");
    flag.SetValue(0);
    TObject::ReadResetIOPair(&m, back, flag);
    EXPECT_EQ(std::string(back.GetAddress()), "M6");
    EXPECT_EQ(flag.GetValue(), 1);
    TObject::ReadResetIOPair(&m, back, flag); // the second field is ignored
    EXPECT_EQ(std::string(back.GetAddress()), "M7");
    EXPECT_EQ(flag.GetValue(), 0);
    TObject::ReadResetIOPair(&m, back, flag);
    // Taking the "R" off here would leave no address at all, so a lone "R" is read as the address
    // and the flag ends up clear.
    EXPECT_EQ(std::string(back.GetAddress()), "R");
    EXPECT_EQ(flag.GetValue(), 0);
}

TEST_F(EncoderBase, ResetWriteIntoAFullMessage)
{
    Open(true);
    DIOValue io = Address("M5");
    Flag set(true);
    for (int room : {3, 2}) { // room for the address only; for nothing
        for (int fullForm : {0, 1}) {
            ProjectTestTerminal::ownIOForm = fullForm;
            TransferMessage m;
            m.BeginMessage(TC_SU);
            // Leaves just the wanted space. For room 3 the device form needs 3 bytes for "M5" and
            // its line feed; the full form needs 4 for "M5R" and its line feed, hence the extra
            // byte. Neither leaves space for the second field.
            const int fill = m.GetAvailable() - room - fullForm; // the full form adds "R"
            ASSERT_TRUE(m.AppendField(std::string(size_t(fill), 'x').c_str(), false));
            EXPECT_EQ(TObject::WriteResetIOPair(&m, io, set), 0) << room << fullForm;
            const std::string sent = EncoderBaseSent(m).substr(size_t(fill));
            // A field goes in whole or not at all, but the pair does not: when the second field
            // fails, the address already written stays in the record. A caller that gets 0
            // therefore cannot take the record as unchanged.
            EXPECT_EQ(sent, room == 3 ? (fullForm ? "M5R\n" : "M5\n") : "") << room << fullForm;
        }
    }
}

TEST(EncoderRoutines, RangeChecks)
{
    struct {
        // The limits apply to the absolute value and lie near the range of a float. Zero is exempt
        // from the lower one, so 0.0 passes where 1e-38 fails.
        double x;
        int code;
    } reals[] = {
        {3.4e38, 0},
        {-3.4e38, 0},
        {3.5e38, kErrAbsoluteTooLarge},
        {-3.5e38, kErrAbsoluteTooLarge},
        {1e-38, kErrAbsoluteTooSmall},
        {-1e-38, kErrAbsoluteTooSmall},
        {1e-37, 0},
        {0.0, 0},
        {1.5, 0},
    };
    for (auto& c : reals)
        EXPECT_EQ(CheckDoubleRange(c.x), c.code) << c.x;
    // NaN counts as in range; it compares false with any number, so a test for too large or too
    // small does not catch it.
    EXPECT_EQ(CheckDoubleRange(std::nan("")), 0);

    struct {
        // The scale spans 100 in each row. A division of 200 is wider than that, and 0.001 would
        // make 100000 divisions against a limit of 320. A tic of 20 is too wide for a division of
        // 10. Zero means none and passes, and a falling scale from 100 to 0 is measured like a
        // rising one.
        double division, tic, first, second;
        int maxCount;
        int code;
        int offending; // 0 none, 1 division, 2 tic
    } scales[] = {
        {10, 20, 0, 100, 320, kErrTicksAboveDivision, 2},
        {200, 0, 0, 100, 320, kErrScaleDivisionTooLarge, 1},
        {0.001, 0, 0, 100, 320, kErrTooManyScaleDivisions, 1},
        {0, 200, 0, 100, 320, kErrScaleTicTooLarge, 2},
        {0, 0.001, 0, 100, 320, kErrTooManyScaleTics, 2},
        {10, 0.001, 100, 0, 320, kErrTooManyScaleTics, 2},     // the tic's error stands when the division is fine
        {300, 200, 0, 100, 320, kErrScaleDivisionTooLarge, 1}, // the division's error replaces the tic's
        {20, 10, 100, 0, 320, 0, 0},
        {0, 0, 0, 100, 320, 0, 0},
    };
    for (auto& c : scales) {
        Real division(c.division), tic(c.tic), first(c.first), second(c.second), other;
        // Starts at a field that is not passed as an argument, so the comparison below also shows
        // that a good scale leaves the pointer untouched.
        const DDataField* offending = &other;
        EXPECT_EQ(TOGrObject::CheckScaleRange(division, tic, first, second, offending, c.maxCount), c.code)
            << c.division << " " << c.tic;
        const DDataField* expected = c.offending == 1 ? &division : c.offending == 2 ? &tic : &other;
        EXPECT_EQ(offending, expected) << c.division << " " << c.tic;
    }

    TFSecurityLevel levels(nullptr);
    // 0 and 8 are the ends of the accepted range; 9 and -1 are the nearest values outside it.
    for (int level : {0, 8})
        EXPECT_EQ(levels.Check(DFSecurityLevel(level)), 0) << level;
    for (int level : {9, -1})
        EXPECT_EQ(levels.Check(DFSecurityLevel(level)), kErrIllegalSecurityLevel) << level;
}

TEST(EncoderRoutines, CodesOfEnumerations)
{
    struct {
        // With leftFirst the codes run left 0, center 1, right 2; without it they are mirrored and
        // center stays 1. The unknown value 7 is coded like Left, so its code follows the
        // direction: 0 or 2.
        int adjust, leftFirst, code;
    } adjusts[] = {
        {DFTextAdjust::Left, 1, 0},
        {DFTextAdjust::Center, 1, 1},
        {DFTextAdjust::Right, 1, 2},
        {DFTextAdjust::Left, 0, 2},
        {DFTextAdjust::Center, 0, 1},
        {DFTextAdjust::Right, 0, 0},
        {7, 1, 0},
        {7, 0, 2},
    };
    for (auto& c : adjusts) {
        EXPECT_EQ(AdjustToCode(c.adjust, c.leftFirst), c.code) << c.adjust << c.leftFirst;
        // 7 has no way back, because its code reads as Left.
        if (c.adjust != 7) {
            DFTextAdjust back;
            // A value that is no adjustment, so the check below proves that the field is written
            // and not just returned.
            back.SetValue(99);
            EXPECT_EQ(CodeToAdjust(c.code, back, c.leftFirst), c.adjust);
            EXPECT_EQ(back.GetValue(), c.adjust);
        }
    }
    DFTextAdjust unknown;
    // An unknown code is read like code 0, which is Left in one direction and Right in the other.
    EXPECT_EQ(CodeToAdjust(5, unknown, 1), int(DFTextAdjust::Left));
    EXPECT_EQ(CodeToAdjust(5, unknown, 0), int(DFTextAdjust::Right));

    DFPattern pattern;
    EXPECT_EQ(PatternToCode(DFPattern::Dashed), 1);
    EXPECT_EQ(PatternToCode(DFPattern::Solid), 0);
    EXPECT_EQ(PatternToCode(0), 0);
    EXPECT_EQ(CodeToPattern(1, pattern), int(DFPattern::Dashed));
    // Only 1 means dashed; other codes, such as 3, fall back to solid.
    EXPECT_EQ(CodeToPattern(3, pattern), int(DFPattern::Solid));
    EXPECT_EQ(pattern.GetValue(), int(DFPattern::Solid));

    EXPECT_STREQ(YesNoText(Flag(true)), "Y");
    EXPECT_STREQ(YesNoText(Flag(false)), "N");
    // Nonzero counts as yes, negative numbers included.
    EXPECT_STREQ(YesNoTextOf(-3), "Y");
    EXPECT_STREQ(YesNoTextOf(0), "N");
    // The first character decides, in either case: "yN" is yes, while " Y" is no because leading
    // blanks are not skipped.
    for (const char* yes : {"Y", "y", "Yes", "yN"})
        EXPECT_EQ(IsYesText(yes), 1) << yes;
    for (const char* no : {"N", "", " Y", "1"})
        EXPECT_EQ(IsYesText(no), 0) << no;
    EXPECT_EQ(IsYesText(nullptr), 0);
}

TEST(EncoderRoutines, ControllerDriverCodes)
{
    struct {
        // The title alone decides, without regard to case; "p" and "m" match no real protocol or
        // model. Some titles share a code, and an unknown or empty title gives 0.
        const char* title;
        int code;
    } kinds[] = {
        {"cpulink", 1}, {"CPULINK", 1}, {"DRVAA", 2}, {"drvab", 2}, {"DRVAC", 3},   {"DRVAG", 4}, {"DRVAF", 4},
        {"DRVAI", 5},   {"DRVAK", 6},   {"DRVAL", 8}, {"DRVAH", 0}, {"testdrv", 0}, {"", 0},
    };
    for (auto& c : kinds)
        EXPECT_EQ(DriverKind(DriverSelection(c.title, "p", "m")), c.code) << c.title;

    struct {
        int code;
        const char* title;
        const char* protocol;
        const char* model;
    } names[] = {
        {1, "cpulink", "Melsec FX CPU", "MelsecFXn"},
        {3, "DRVAC", "Melsec A C24", "MelsecA"},
        {4, "DRVAF", "SIS5PG", "S5PG_GER"},
        {5, "DRVAI", "SIS7DP", "S7_SIMATIC"},
        {6, "DRVAK", "Allen Bradley DF1", "MicroLogix"},
        {8, "DRVAL", "Melsec Q CPU", "Melsec_QnA"},
        {0, "DRVAA", "Melsec A CPU", "MelsecA"},
        {2, "DRVAA", "Melsec A CPU", "MelsecA"},
        {7, "DRVAA", "Melsec A CPU", "MelsecA"},
    };
    for (auto& c : names) {
        DriverSelection s;
        // Returns 0 for unknown codes as well, so the result does not tell a caller that the
        // default selection was filled in. A driver of kind 0 therefore comes back as kind 2.
        EXPECT_EQ(DriverNames(c.code, s), 0);
        EXPECT_EQ(s, DriverSelection(c.title, c.protocol, c.model)) << c.code;
        // The code of the selection read back is the code sent (2 for the
        // codes that have no selection of their own).
        EXPECT_EQ(DriverKind(s), c.code == 0 || c.code == 7 ? 2 : c.code);
    }
}

TEST(EncoderFactories, ModelsGetTheBaseEncodersByName)
{
    TestTerminal terminal;
    // No class is registered yet. The null result is not remembered, since the same call succeeds
    // once the class name is set.
    EXPECT_EQ(terminal.GetEncoder(28), nullptr);
    terminal.SetEncoderClass(Terminal::ENC_GrDynFontFreeSize, "TOGrDynFontFreeSize");
    TObject* encoder = terminal.GetEncoder(28);
    ASSERT_NE(encoder, nullptr);
    EXPECT_EQ(encoder, terminal.GetEncoder(28)); // kept
    EXPECT_EQ(encoder->GetTerminal(), &terminal);
    auto* font = dynamic_cast<TOGrDynFontFreeSize*>(encoder);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->IsFontApplicable(nullptr), 0);
    EXPECT_EQ(font->CheckFont(DFFont()), kErrAccepted);
    EXPECT_STREQ(encoder->GetRecordCode(), "??");
    TransferMessage m;
    m.BeginMessage(TC_SU);
    // The base encoder reports success and writes nothing, even for a null object, so a 1 from
    // Write does not prove that the record has content.
    EXPECT_EQ(encoder->Write(&m, nullptr), 1);
    EXPECT_EQ(m.GetDataLength(), 0u);

    // The factory returns a raw pointer that the caller owns. terminal is declared earlier and so
    // outlives the checker that was given its address.
    std::unique_ptr<TField> checker(CreateFieldByClassName("TFSecurityLevel", &terminal));
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->Check(DFSecurityLevel(9)), kErrIllegalSecurityLevel);
    EXPECT_EQ(checker->Check(DFSecurityLevel(8)), 0);
}

TEST(EncoderFactories, SecurityLevelsAreCheckedByTheModelsChecker)
{
    // A model with security levels checks them through its checker.
    TestTerminal terminal;
    terminal.SetEncoderClass(EncoderTable::SECURITY_LEVEL_FIELD, "TFSecurityLevel");
    EXPECT_EQ(terminal.ValidateSecurityLevel(DFSecurityLevel(9)), kErrIllegalSecurityLevel);
    EXPECT_EQ(terminal.ValidateSecurityLevel(DFSecurityLevel(0)), 0);
    TestTerminal plain;
    // Without a checker the level is accepted unexamined, even 9.
    EXPECT_EQ(plain.ValidateSecurityLevel(DFSecurityLevel(9)), kErrAccepted);
}

// A text-object encoder that writes its cell and reads a scripted cell.
struct CellEncoder : TOTxObject {
    using TOTxObject::TOTxObject;
    int WriteFields(TransferMessage* m, DBase*, unsigned row, unsigned column) override
    {
        // The column is tried only after the row has fitted, so a failure leaves the fields in
        // order.
        return m->WriteUInt(row) && m->WriteUInt(column) ? 1 : 0;
    }
    int ReadFields(TransferMessage*, DBase*, unsigned& row, unsigned& column) override
    {
        // The cell is filled in even when answer is 0, so a Read that used it in spite of the
        // failure would be noticed.
        row = 7;
        column = 9;
        return answer;
    }
    int answer = 1;
};

TEST(TextObjectEncoder, MovesTheCellInAndOutOfTheRecord)
{
    CellEncoder encoder(nullptr);
    DTxStaticChar object;
    object.SetRow(2);
    object.SetCol(5);
    TransferMessage m;
    m.BeginMessage(TC_SU);
    EXPECT_EQ(encoder.Write(&m, &object), 1);
    // Row 2 and column 5 come from the object: Write takes them out and hands them to WriteFields.
    EXPECT_EQ(EncoderBaseSent(m), "2\n5\n");

    // A record that was not read leaves the object where it stands.
    encoder.answer = 0;
    // The message was never parsed as received; that does no harm, as the scripted ReadFields does
    // not look at it.
    EXPECT_EQ(encoder.Read(&m, &object), 0);
    EXPECT_EQ(object.GetRow(), 2u);
    EXPECT_EQ(object.GetCol(), 5u);
    encoder.answer = 1;
    EXPECT_EQ(encoder.Read(&m, &object), 1);
    EXPECT_EQ(object.GetRow(), 7u);
    EXPECT_EQ(object.GetCol(), 9u);
}

} // namespace
