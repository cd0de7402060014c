/*
 * Tests single bytes against fixed code ranges and short letter sets, and keeps no state. The date
 * and time format tests share one helper and differ only in the letters they pass to it. The OEM
 * tests convert the byte to ANSI and then ask the matching ANSI test. ValidateString applies one
 * such predicate to a whole text.
 */
#include "docmodel/CharacterChecks.h"

#include "platform/base/CodePage.h"

#include <cstring>

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
unsigned char ToUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

// letters must be upper case, because c is upper-cased before the lookup: with "YMD", 'y' becomes
// 'Y' and passes, 'H' fails, '5' fails and '/' passes.
int IsFormatChar(unsigned char c, const char* letters)
{
    c = ToUpper(c);
    if (IsAsciiLetter(c))
        return std::strchr(letters, c) != nullptr;
    return !IsDigit(c);
}

unsigned char OemToAnsiChar(unsigned char c)
{
    char in = static_cast<char>(c);
    char out = 0;
    OemToCharBuff(&in, &out, 1);
    return static_cast<unsigned char>(out);
}

} // namespace

int IsPrintable(unsigned char c) { return c >= 32; }
int IsPrintableNoBlank(unsigned char c) { return c > 32; }
int IsPrintable7Bit(unsigned char c) { return c >= 32 && c < 128; }
int IsDigitOrBlank(unsigned char c) { return IsDigit(c) || c == ' '; }
int IsDigitBlankOrMinus(unsigned char c) { return IsDigit(c) || c == ' ' || c == '-'; }

// strchr also finds the terminating NUL of its text, so without the test for 0 a NUL character
// would pass.
int IsFloatChar(unsigned char c) { return IsDigit(c) || (c != 0 && std::strchr(" -+.Ee", c) != nullptr); }

int IsHexDigit(unsigned char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }
int IsTimeChar(unsigned char c) { return IsDigit(c) || c == ' ' || c == ':'; }
int IsDateFormatChar(unsigned char c) { return IsFormatChar(c, "YMD"); }
int IsTimeFormatChar(unsigned char c) { return IsFormatChar(c, "HMS"); }

int IsNameChar(unsigned char c)
{
    return c == '_' || IsAsciiLetter(c) || IsDigit(c) || c == 196 || c == 197 || c == 214 || c == 228 || c == 229 ||
           c == 246;
}

int IsOemNameChar(unsigned char c) { return IsNameChar(OemToAnsiChar(c)); }

int IsUpperNameChar(unsigned char c) { return IsNameChar(c) && c != 228 && c != 229 && c != 246; }

int IsOemUpperNameChar(unsigned char c) { return IsUpperNameChar(OemToAnsiChar(c)); }

int ValidateString(const char* text, CharacterCheck check)
{
    if (!text)
        return 1;
    // The terminating NUL is never handed to check.
    for (; *text; ++text)
        if (!check(static_cast<unsigned char>(*text)))
            return 0;
    return 1;
}
