/*
 * Converts numbers to digits and back, and narrows wide text, in buffers the caller owns. The
 * terminated decimal forms first count the digits, then FormatDigits fills exactly that many
 * places from the right, so the buffer needs the count plus one byte. The fixed-width parsers
 * report no bad characters.
 */
#include "docmodel/NumberText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Digit count of the short form used by FormatUnsigned.
int ShortWidth(uint32_t value)
{
    if (value <= 9)
        return 1;
    if (value < 100)
        return 2;
    if (value < 1000)
        return 3;
    if (value <= 9999)
        return 4;
    // Larger values answer 5 as well, which makes FormatUnsigned write 123456 as "23456".
    return 5;
}

int FullWidth(uint32_t value)
{
    int n = 1;
    while (value > 9) {
        value /= 10;
        ++n;
    }
    return n;
}

int HexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

} // namespace

void FormatDigits(char* buffer, uint32_t value, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        buffer[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

int FormatUnsigned(char* buffer, uint32_t value)
{
    int n = ShortWidth(value);
    FormatDigits(buffer, value, n);
    buffer[n] = 0;
    return n;
}

int FormatUnsignedFull(char* buffer, uint32_t value)
{
    int n = FullWidth(value);
    FormatDigits(buffer, value, n);
    buffer[n] = 0;
    return n;
}

int FormatULong(char* buffer, uint32_t value) { return FormatUnsignedFull(buffer, value); }

void FormatHexDigits(char* buffer, uint32_t value, int n)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int i = n - 1; i >= 0; --i) {
        buffer[i] = digits[value & 0xF];
        value >>= 4;
    }
}

uint32_t ParseDecimalN(const char* text, int n)
{
    // Only the low byte of n counts: 256 reads nothing, and -1 reads up to 255 characters.
    n &= 0xFF;
    uint32_t result = 0;
    // The arithmetic is unsigned and wraps modulo 2^32: a blank contributes 32 - 48 = -16, so " 5"
    // ends as -155 modulo 2^32.
    for (int i = 0; i < n && text && text[i]; ++i)
        result = result * 10 + static_cast<uint32_t>(static_cast<unsigned char>(text[i]) - '0');
    return result;
}

int32_t ParseLong(const char* text)
{
    if (!text)
        return 0;
    errno = 0;
    // strtoll holds longer texts at the 64-bit limits, so the two tests below catch those as well.
    long long v = std::strtoll(text, nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

uint32_t ParseHexN(const char* text, int n)
{
    n &= 0xFF;
    uint32_t result = 0;
    for (int i = 0; i < n && text && text[i]; ++i)
        result = result * 16 + static_cast<uint32_t>(HexValue(static_cast<unsigned char>(text[i])));
    return result;
}

char* WideToMultiByte(const char16_t* source, char* destination, int max)
{
    if (!destination || max <= 0)
        return destination;
    int i = 0;
    if (source) {
        // Stopping at max - 1 keeps a byte for the NUL written after the loop; with max = 1 only
        // the NUL is written.
        for (; i < max - 1 && source[i]; ++i) {
            if (source[i] > 0xFF)
                break;
            destination[i] = static_cast<char>(source[i]);
        }
    }
    destination[i] = 0;
    return destination;
}

void WideToCString(const char16_t* source, CString& out)
{
    char buffer[256];
    out = WideToMultiByte(source, buffer, sizeof buffer);
}
