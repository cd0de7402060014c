/*
 * Checks conversions between numbers and text, the narrowing of wide text, and the character
 * predicates together with the string check that applies them. Formatters and predicates run
 * through tables, and a failing row reports its name or value. Output buffers are first filled
 * with a marker character, so a missing terminator or a byte written too far shows up. Doubles
 * have no literal expectation: CStrToD supplies it from the same text.
 */
#include "docmodel/NumberText.h"
#include "docmodel/CharacterChecks.h"
#include "docmodel/RuntimeNumbers.h"

#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Formatters that write a NUL: the text and the count they answer.
struct TerminatedCase {
    const char* name;
    // One signature shared by three formatters lets a single loop run them all.
    int (*format)(char*, uint32_t);
    uint32_t value;
    const char* text;
};

TEST(NumberText, TerminatedFormatters)
{
    // The short form keeps the value modulo 100000. Once digits are dropped, the zeros in front
    // stay: 100000 gives 00000, while 0 itself gives a single 0.
    const TerminatedCase cases[] = {
        {"short 0", FormatUnsigned, 0, "0"},
        {"short 9", FormatUnsigned, 9, "9"},
        {"short 10", FormatUnsigned, 10, "10"},
        {"short 999", FormatUnsigned, 999, "999"},
        {"short 9999", FormatUnsigned, 9999, "9999"},
        {"short 10000", FormatUnsigned, 10000, "10000"},
        {"short 65535", FormatUnsigned, 65535, "65535"},
        {"short keeps five lowest", FormatUnsigned, 123456, "23456"},
        {"short of 100000", FormatUnsigned, 100000, "00000"},
        {"full 0", FormatUnsignedFull, 0, "0"},
        {"full max", FormatUnsignedFull, 4294967295u, "4294967295"},
        {"full 100000", FormatUnsignedFull, 100000, "100000"},
        {"ulong max", FormatULong, 4294967295u, "4294967295"},
        {"ulong 42", FormatULong, 42, "42"},
    };
    for (const auto& c : cases) {
        // Room for the longest text, the ten digits of 4294967295 and the NUL.
        char buffer[16];
        // Without this fill, a zero byte already in the buffer could stand in for a terminator the
        // formatter failed to write.
        std::memset(buffer, 'x', sizeof buffer);
        int n = c.format(buffer, c.value);
        EXPECT_STREQ(buffer, c.text) << c.name;
        EXPECT_EQ(n, int(std::strlen(c.text))) << c.name;
    }
}

TEST(NumberText, FixedWidthFormattersWriteNoTerminator)
{
    struct Case {
        bool hex;
        uint32_t value;
        // Both the width to write and the index of the first byte that must stay untouched, so it
        // has to be below the buffer size.
        int n;
        const char* text;
    } cases[] = {
        {false, 7, 3, "007"},     {false, 123456, 5, "23456"},       {false, 0, 1, "0"},
        {true, 0x1AB, 4, "01AB"}, {true, 0xDEADBEEF, 8, "DEADBEEF"}, {true, 0x12345, 2, "45"},
        {true, 0xF, 1, "F"},
    };
    for (const auto& c : cases) {
        char buffer[12];
        std::memset(buffer, '#', sizeof buffer);
        if (c.hex)
            FormatHexDigits(buffer, c.value, c.n);
        else
            FormatDigits(buffer, c.value, c.n);
        // Built from pointer and length, because no NUL ends the digits.
        EXPECT_EQ(std::string(buffer, size_t(c.n)), c.text) << c.value;
        EXPECT_EQ(buffer[c.n], '#') << "wrote past the width for " << c.value;
    }
}

TEST(NumberText, Parsing)
{
    EXPECT_EQ(ParseHexN("ff", 2), 255u);
    EXPECT_EQ(ParseHexN("01AB", 4), 0x1ABu);
    EXPECT_EQ(ParseHexN("aBcD", 4), 0xABCDu);
    // The G still takes up a place: 1 moves up four bits and G adds nothing, giving 0x10 rather
    // than 1.
    EXPECT_EQ(ParseHexN("1G", 2), 0x10u) << "a non-digit counts as 0";
    // Nine digits make 36 bits, so the leading 1 is shifted out.
    EXPECT_EQ(ParseHexN("123456789", 9), 0x23456789u) << "keeps the lowest 32 bits";
    // 257 modulo 256 is 1, so just the first F is read; 256 becomes 0 and reads nothing.
    EXPECT_EQ(ParseHexN("FF", 256 + 1), 0xFu) << "n counts modulo 256";
    EXPECT_EQ(ParseHexN("FF", 256), 0u);

    EXPECT_EQ(ParseDecimalN("12345", 3), 123u);
    EXPECT_EQ(ParseDecimalN("12345", 0), 0u);
    EXPECT_EQ(ParseDecimalN("07", 2), 7u);
    EXPECT_EQ(ParseDecimalN("12", 258), 12u) << "n counts modulo 256";
    // The colon lies 10 above '0', so the result is 1 * 10 + 10 = 20.
    EXPECT_EQ(ParseDecimalN("1:", 2), 10u + (':' - '0')) << "characters are not checked";
    EXPECT_EQ(ParseDecimalN("12", 5), 12u) << "a short text ends at its terminator";
    // The digits read decide the value, not the width asked for: this is 1, not 0x1000.
    EXPECT_EQ(ParseHexN("1", 4), 1u);

    // Leading blanks are skipped and the first character after the digits ends the number.
    EXPECT_EQ(ParseLong("  -42xyz"), -42);
    EXPECT_EQ(ParseLong("+17"), 17);
    EXPECT_EQ(ParseLong("abc"), 0);
    EXPECT_EQ(ParseLong("2147483647"), 2147483647);
    // Values out of range stop at the nearest limit instead of wrapping round.
    EXPECT_EQ(ParseLong("99999999999"), 2147483647);
    EXPECT_EQ(ParseLong("-99999999999"), -2147483647 - 1);
}

TEST(NumberText, WideToMultiByteStaysInsideTheBuffer)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(WideToMultiByte(u"Motor\u00C4", buffer, 8), buffer);
    EXPECT_STREQ(buffer, "Motor\xC4");

    std::memset(buffer, 'x', sizeof buffer);
    // The limit of 4 counts the NUL, which leaves three characters; index 4 is the first byte
    // outside.
    WideToMultiByte(u"0123456789", buffer, 4);
    EXPECT_STREQ(buffer, "012") << "cut and terminated inside max";
    EXPECT_EQ(buffer[4], 'x');

    // Nothing after the unconvertible unit is written, neither a substitute nor the "cd" behind
    // it.
    WideToMultiByte(u"ab\u4E2Dcd", buffer, 8);
    EXPECT_STREQ(buffer, "ab") << "ends before a unit without a byte";

    CString s;
    std::u16string longText(300, u'A');
    WideToCString(longText.c_str(), s);
    // The 300 characters are cut to 255 without an error.
    EXPECT_EQ(s.GetLength(), 255);
    // Reusing the string shows that its old content is replaced, not appended to.
    WideToCString(u"Pump1", s);
    EXPECT_EQ(s, CString("Pump1"));
}

TEST(CharacterChecks, Predicates)
{
    // Each predicate with the characters it must accept and refuse.
    struct Case {
        const char* name;
        CharacterCheck check;
        const char* accepted;
        const char* refused;
    } cases[] = {
        {"IsPrintable", IsPrintable, " a~\x7F\xE4", "\t\x1F"},
        {"IsPrintableNoBlank", IsPrintableNoBlank, "a~\xE4", " \t"},
        {"IsPrintable7Bit", IsPrintable7Bit, " a~", "\x80\xE4\t"},
        {"IsDigitOrBlank", IsDigitOrBlank, "09 ", "-a+"},
        {"IsDigitBlankOrMinus", IsDigitBlankOrMinus, "09 -", "+.a"},
        {"IsFloatChar", IsFloatChar, "09 -+.Ee", "dx,"},
        {"IsHexDigit", IsHexDigit, "09AF", "afGg "},
        {"IsTimeChar", IsTimeChar, "09 :", ".-a"},
        {"IsDateFormatChar", IsDateFormatChar, "YyMmDd -/.", "X5hHs"},
        {"IsTimeFormatChar", IsTimeFormatChar, "HhMmSs :.", "Y0d"},
        {"IsNameChar", IsNameChar, "_aZ09\xC4\xC5\xD6\xE4\xE5\xF6", " -.\xDC\xFC"},
        {"IsUpperNameChar", IsUpperNameChar, "_aZ09\xC4\xC5\xD6", "\xE4\xE5\xF6 "},
    };
    for (const auto& c : cases) {
        // The loop ends at the NUL, so the code 0 is not tested. The cast keeps bytes such as 0xE4
        // at 228 where plain char is signed.
        for (const char* p = c.accepted; *p; ++p)
            EXPECT_EQ(c.check(static_cast<unsigned char>(*p)), 1)
                << c.name << " refused " << int(static_cast<unsigned char>(*p));
        for (const char* p = c.refused; *p; ++p)
            EXPECT_EQ(c.check(static_cast<unsigned char>(*p)), 0)
                << c.name << " accepted " << int(static_cast<unsigned char>(*p));
    }
}

TEST(CharacterChecks, OemNameCharsAreCheckedAsAnsi)
{
    // In OEM page 850, 0x84 is a-diaeresis and 0x8E A-diaeresis; 0x81 is
    // u-diaeresis, which is no name character.
    ASSERT_EQ(GetOemCodePage(), 850);
    EXPECT_EQ(IsOemNameChar(0x84), 1);
    EXPECT_EQ(IsOemNameChar(0x8E), 1);
    EXPECT_EQ(IsOemNameChar(0x81), 0);
    // The same code without the conversion from OEM is refused.
    EXPECT_EQ(IsNameChar(0x84), 0);
    EXPECT_EQ(IsOemUpperNameChar(0x8E), 1);
    EXPECT_EQ(IsOemUpperNameChar(0x84), 0);
    EXPECT_EQ(IsOemUpperNameChar('B'), 1);
}

TEST(CharacterChecks, ValidateString)
{
    const CharacterCheck all[] = {IsPrintable,         IsPrintableNoBlank, IsPrintable7Bit, IsDigitOrBlank,
                                  IsDigitBlankOrMinus, IsFloatChar,        IsHexDigit,      IsTimeChar,
                                  IsDateFormatChar,    IsTimeFormatChar,   IsNameChar,      IsOemNameChar,
                                  IsUpperNameChar,     IsOemUpperNameChar};
    // An empty string holds no character to refuse, so it passes under each predicate.
    for (CharacterCheck check : all)
        EXPECT_EQ(ValidateString("", check), 1);
    EXPECT_EQ(ValidateString("12:30:00", IsTimeChar), 1);
    // The fourth character from the left before the second colon is a letter O, and one refused
    // character fails the whole string.
    EXPECT_EQ(ValidateString("12:3O:00", IsTimeChar), 0);
    EXPECT_EQ(ValidateString("Alarm 1\x01", IsPrintable), 0);
    EXPECT_EQ(ValidateString("0A1F", IsHexDigit), 1);
}

// A number read from a project file takes the value and the answer strtod
// gives in the C locale, on the quick path and on the texts it leaves to
// strtod alike.
TEST(NumberText, DoublesReadAsStrtodReadsThem)
{
    // The texts include limits of the type: 9007199254740993 is 2^53 + 1, which no double holds
    // exactly, 1e400 overflows to infinity and 1e-400 underflows to zero. Others end early: "1e"
    // reads as 1 because no exponent digits follow.
    const char* const texts[] = {
        "0",
        "-0",
        "12.5",
        "-3",
        "1e-05",
        "2.5E+3",
        ".5",
        "5.",
        "0.1",
        "0.30000000000000004",
        "123456789012345678901234567890",
        "9007199254740993",
        "4.9406564584124654e-324",
        "1e-400",
        "1e400",
        "-1e400",
        "0x1A",
        "0X1p3",
        "-0x10",
        " 7",
        "\t-7.25",
        "+8",
        "1e",
        "1e+",
        "3.5abc",
        "inf",
        "-Infinity",
        "nan",
        "",
        "-",
        ".",
        "abc",
        "1.7976931348623157e308",
    };
    for (const char* text : texts) {
        char* end = nullptr;
        // An end pointer still at the start of the text means no number was found, which a result
        // of 0 alone could not tell.
        const double expected = CStrToD(text, &end);
        // No text in the table has this value, so it reveals whether a failed scan wrote to its
        // output.
        double value = -123;
        const bool found = RtScanDouble(text, value);
        EXPECT_EQ(found, end != text) << '"' << text << '"';
        if (!found) {
            EXPECT_EQ(value, -123) << '"' << text << '"';
            EXPECT_EQ(RtAtof(text), 0.0) << '"' << text << '"';
            continue;
        }
        // NaN is settled before the byte comparison, since two NaNs may differ in their bits.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(value)) << '"' << text << '"';
            continue;
        }
        // Comparing bytes tells -0 from 0, which == would treat as equal.
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0)
            << '"' << text << "\": " << value << " against " << expected;
        EXPECT_EQ(std::signbit(RtAtof(text)), std::signbit(expected)) << '"' << text << '"';
    }
}

} // namespace
