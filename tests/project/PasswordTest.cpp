// The terminal's password protection: the fields a model has, their checks,
// the confirmation texts of older files, comparison and the print-out.

#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOPassword.h"
#include "project/DPassword.h"
#include "project/Globals.h"
#include "terminals/EncoderFactory.h"
#include "tests/support/DocumentText.h"
#include "tests/support/LinePrinter.h"
#include "tests/support/SectionText.h"
#include "tests/support/TestTerminal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A later family: confirmation texts, the current-level register and the
// RUN->PROG password.
struct ConfirmingPasswords : TOPassword {
    using TOPassword::TOPassword;
    // Makes the indexed ConfirmText fields part of the written section; with plain TOPassword they
    // are absent.
    int HasConfirmText() const override { return 1; }
    int HasIOCurrentLevel() const override { return 1; }
    int HasPasswordRunProg() const override { return 1; }
};

// Makes itself the current terminal for as long as it lives and then puts the former one back.
// Objects must be nested in scope order, and a DPassword declared after it is destroyed while this
// terminal is still current.
struct PasswordTerminal : TestTerminal {
    // The base is complete before previous is initialised, so this can already be handed out. The
    // call returns the terminal it replaces.
    explicit PasswordTerminal(const char* encoder) : previous(SetCurrentTerminal(this))
    {
        // Runs for every instance, before SetEncoderClass can refer to the name. A null encoder
        // leaves the password encoder unset, which one test relies on.
        RegisterEncoderFactory("TestConfirmingPasswords",
                               [](Terminal* t) -> TObject* { return new ConfirmingPasswords(t); });
        if (encoder)
            SetEncoderClass(Terminal::ENC_Password, encoder);
    }
    ~PasswordTerminal() override { SetCurrentTerminal(previous); }
    Terminal* previous;
};

// Prints the object with default options and returns the lines as one string. Each line ends in a
// newline, so a searched text ending in one also proves that nothing follows it on that line.
std::string PasswordPrinted(DPassword& password, int compact = 0)
{
    LinePrinter printer(compact);
    DocPrintOptions options;
    // A failure is recorded but does not stop the helper, so the caller still gets the text that
    // was printed.
    EXPECT_TRUE(password.PrintContents(&printer, nullptr, &options));
    std::string all;
    for (const std::string& line : printer.lines)
        all += line + "\n";
    return all;
}

} // namespace

TEST(PasswordTest, TheModelDecidesWhichFieldsAreWritten)
{
    {
        // The inner block ends this terminal's life, and so restores the former one, before the
        // second model is set up.
        PasswordTerminal t("TOPassword");
        DPassword password;
        // Eight levels are indexed 0 to 7, so finding a field with _7 shows that the last level is
        // written.
        EXPECT_EQ(password.GetLevelCount(), 8);
        const std::string base = WrittenFields(password);
        // Empty fields are written too. The equals sign keeps this from matching IOLoginLevel.
        EXPECT_TRUE(Contains(base, "IOLogin=\n"));
        EXPECT_TRUE(Contains(base, "Password_7=\n"));
        EXPECT_TRUE(Contains(base, "Name_7=\n"));
        EXPECT_TRUE(Contains(base, "TimeoutLimit=0\n"));
        // Searched without index or equals sign, so a confirmation text of any level would be
        // found.
        EXPECT_FALSE(Contains(base, "ConfirmText"));
        EXPECT_FALSE(Contains(base, "PasswordRunProg"));
        EXPECT_FALSE(Contains(base, "AutoLogin"));
    }
    {
        PasswordTerminal t("TestConfirmingPasswords");
        DPassword password;
        const std::string later = WrittenFields(password);
        EXPECT_TRUE(Contains(later, "ConfirmText_7=\n"));
        EXPECT_TRUE(Contains(later, "IOCurrentLevel=\n"));
        EXPECT_TRUE(Contains(later, "PasswordRunProg=\n"));
        // The test encoder does not switch this one on, so having one of the later fields must not
        // bring in the others.
        EXPECT_FALSE(Contains(later, "IOLoginLevel"));
    }
}

TEST(PasswordTest, WithoutAnEncoderNothingIsWrittenAndEverythingPasses)
{
    PasswordTerminal t(nullptr);
    DPassword password;
    // 23 characters, far above the 8 that the field check allows with an encoder.
    password.m_Password[0].SetText("far too long a password");
    EXPECT_EQ(password.GetLevelCount(), 0);
    EXPECT_TRUE(password.Verify(nullptr));
    EXPECT_FALSE(Contains(WrittenFields(password), "Password"));
    // The single field behaves the opposite way to Verify: without an encoder it refuses even one
    // character.
    EXPECT_FALSE(password.m_Password[0].IsValidText("1"));
    // No level lines in the print-out.
    EXPECT_FALSE(Contains(PasswordPrinted(password), "sec. level"));
}

TEST(PasswordTest, TheChecksOfTheFields)
{
    PasswordTerminal t("TestConfirmingPasswords");
    DPassword password;
    struct Case {
        const char* what;
        // A reference into password, which must therefore outlive the table of cases.
        const DDataField& field;
        std::string text;
        bool accepted;
        // The error code expected after the check: 0 for none, and a negative value where only the
        // refusal is tested and not its code.
        int code;
    };
    const Case cases[] = {
        {"8-character password", password.m_Password[2], "12345678", true, 0},
        {"9-character password", password.m_Password[2], "123456789", false, kErrStringTooLong},
        {"9-character RUN->PROG password", password.m_PasswordRunProg, "123456789", false, kErrStringTooLong},
        {"40-character name", password.m_Name[0], std::string(40, 'n'), true, 0},
        {"41-character name", password.m_Name[0], std::string(41, 'n'), false, kErrStringTooLong},
        {"time-out 99", password.m_TimeoutLimit, "99", true, 0},
        {"time-out 100", password.m_TimeoutLimit, "100", false, -1},
        {"20-character confirmation", password.m_ConfirmText[7], std::string(20, 'c'), true, 0},
        {"21-character confirmation", password.m_ConfirmText[7], std::string(21, 'c'), false, kErrStringTooLong},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left behind. Otherwise the 40-character name, accepted
        // right after a refused password, would still show kErrStringTooLong.
        SetErrorCode(0);
        EXPECT_EQ(c.field.IsValidText(c.text.c_str()) != 0, c.accepted) << c.what;
        if (c.code >= 0) {
            EXPECT_EQ(GetErrorCode(), c.code) << c.what;
        }
    }
}

TEST(PasswordTest, TheCheckOfTheWholeObjectNamesTheFirstFault)
{
    PasswordTerminal t("TestConfirmingPasswords");
    DPassword password;
    EXPECT_TRUE(password.Verify(nullptr));
    password.m_ConfirmText[1].SetText(std::string(21, 'c').c_str());
    password.m_Password[5].SetText("123456789");
    EXPECT_FALSE(password.Verify(nullptr));
    EXPECT_EQ(GetErrorCode(), kErrStringTooLong);
    // The password is reported although the confirmation text belongs to a lower level and was set
    // first: passwords are checked before confirmation texts, not level by level.
    EXPECT_EQ(password.GetOffendingField(), &password.m_Password[5]);
    password.m_Password[5].SetText("1234");
    EXPECT_FALSE(password.Verify(nullptr));
    // With the password corrected, the fault that was hidden behind it comes to light.
    EXPECT_EQ(password.GetOffendingField(), &password.m_ConfirmText[1]);
}

TEST(PasswordTest, AnOldSingleConfirmationTextFillsTheFirstLevel)
{
    PasswordTerminal t("TestConfirmingPasswords");
    DPassword password;
    // ConfirmText has no index here, while Password_1 has one and, counting from 0, belongs to the
    // second level.
    ASSERT_TRUE(ReadSection(password, "[Password]\nTimeoutLimit=5\nConfirmText=Really?\nPassword_1=abc\n"));
    EXPECT_EQ(password.m_ConfirmText[0].GetString(), CString("Really?"));
    EXPECT_EQ(password.m_TimeoutLimit.GetValue(), 5);
    EXPECT_EQ(password.m_Password[1].GetString(), CString("abc"));
    for (int i = 1; i < DPassword::kLevels; ++i)
        EXPECT_TRUE(password.m_ConfirmText[i].GetString().IsEmpty()) << i;
    // Written back with its index, and read back the same.
    const std::string written = WrittenSection(password);
    EXPECT_TRUE(Contains(written, "ConfirmText_0=Really?\n")) << written;
    DPassword again;
    ASSERT_TRUE(ReadSection(again, written));
    // Compares everything but the user names, which IsEqual leaves out.
    EXPECT_TRUE(again.IsEqual(&password));
}

TEST(PasswordTest, UserNamesNeverMakeADifference)
{
    PasswordTerminal t("TOPassword");
    DPassword a, b;
    a.m_Name[0].SetText("Operator");
    b.m_Name[3].SetText("Engineer");
    // Asked both ways round, since a name present on only one side must not matter whichever
    // object does the comparing.
    EXPECT_TRUE(a.IsEqual(&b));
    EXPECT_TRUE(b.IsEqual(&a));
    // Shows that the equality above was not empty: a password on the same level does count.
    b.m_Password[3].SetText("4711");
    EXPECT_FALSE(a.IsEqual(&b));
    // The comparison leaves the names alone.
    EXPECT_EQ(a.m_Name[0].GetString(), CString("Operator"));
}

TEST(PasswordTest, ThePrintOutMasksEveryPassword)
{
    PasswordTerminal t("TestConfirmingPasswords");
    DPassword password;
    password.m_Password[0].SetText("1");
    password.m_Password[2].SetText("secret12");
    password.m_PasswordRunProg.SetText("runprog");
    password.m_TimeoutLimit.SetValue(15);
    const std::string printed = PasswordPrinted(password);
    EXPECT_TRUE(Contains(printed, "Passwords")) << printed;
    // Index 0 prints as level 1 and index 2 as level 3. One character and eight both give eight
    // asterisks, so the mask does not reveal the length.
    EXPECT_TRUE(Contains(printed, "Password sec. level   1\t:********\n")) << printed;
    EXPECT_TRUE(Contains(printed, "Password sec. level   3\t:********\n")) << printed;
    // Index 1 was left empty, and a level without a password gets no line at all.
    EXPECT_FALSE(Contains(printed, "level   2")) << printed;
    EXPECT_TRUE(Contains(printed, "Password RUN->PROG\t:********\n")) << printed;
    EXPECT_TRUE(Contains(printed, "Timout limit\t:15 minutes\n")) << printed;
    EXPECT_FALSE(Contains(printed, "secret")) << printed;
    EXPECT_FALSE(Contains(printed, "runprog")) << printed;
}

TEST(PasswordTest, TheCompactPrintOutKeepsThePasswordsOnTheSamePage)
{
    PasswordTerminal t("TOPassword");
    DPassword password;
    DocPrintOptions options;
    // Default options: the section starts a new page and is kept together on it. Setting
    // PrintCompact turns both off.
    EXPECT_TRUE(password.NeedsNewPage(nullptr, &options));
    EXPECT_TRUE(password.IsKeptOnOnePage(nullptr, &options));
    options.PrintCompact = 1;
    EXPECT_FALSE(password.NeedsNewPage(nullptr, &options));
    EXPECT_FALSE(password.IsKeptOnOnePage(nullptr, &options));
    // Deselects the section altogether; PrintCompact is still set at this point.
    options.PrintPasswords = 0;
    EXPECT_FALSE(password.IsSelectedForPrint(nullptr, &options));
}
