/*
 * Reads numbers from text with fixed rules for blanks, signs and overflow. The decimal integer
 * readers share parseDecimal, which gives sign and magnitude apart, and each then fits them to its
 * own range. The RtScan functions answer false and leave value untouched when there is no number;
 * the RtAto functions answer 0 instead.
 */
#include "docmodel/RuntimeNumbers.h"

#include "platform/base/CLocale.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Parses [blanks][sign]digits; the magnitude saturates at 2^63-1.
// Answers false when there is no digit.
bool parseDecimal(const char* s, bool& negative, uint64_t& magnitude)
{
    negative = false;
    magnitude = 0;
    if (!s)
        return false;
    while (isBlank(*s))
        ++s;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*s)))
        return false;
    const uint64_t cap = uint64_t(std::numeric_limits<int64_t>::max());
    for (; std::isdigit(static_cast<unsigned char>(*s)); ++s) {
        unsigned d = unsigned(*s - '0');
        // Tests before multiplying, so nothing wraps. With 922337203685477580 read so far, a 7
        // gives exactly 2^63-1, while an 8 saturates; once at the cap, the magnitude stays there.
        magnitude = magnitude > (cap - d) / 10 ? cap : magnitude * 10 + d;
    }
    return true;
}

} // namespace

int32_t RtAtol(const char* text)
{
    bool neg;
    uint64_t mag;
    if (!parseDecimal(text, neg, mag))
        return 0;
    // 2^31 has no positive int32_t to negate, so it goes straight to the minimum.
    if (neg)
        return mag >= uint64_t(1) << 31 ? std::numeric_limits<int32_t>::min() : -int32_t(mag);
    return mag > uint64_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max() : int32_t(mag);
}

int64_t RtAtolWide(const char* text)
{
    bool neg;
    uint64_t mag;
    if (!parseDecimal(text, neg, mag))
        return 0;
    // The range is lopsided: negatives stop at the signed 32-bit minimum, positives at the
    // unsigned maximum, so "4294967295" is kept.
    if (neg)
        return mag >= uint64_t(1) << 31 ? int64_t(std::numeric_limits<int32_t>::min()) : -int64_t(mag);
    return mag > 0xFFFFFFFFull ? int64_t(0xFFFFFFFFll) : int64_t(mag);
}

bool RtScanULong(const char* text, uint32_t& value)
{
    bool neg;
    uint64_t mag;
    if (!parseDecimal(text, neg, mag))
        return false;
    if (mag > 0xFFFFFFFFull)
        mag = 0xFFFFFFFFull;
    // The sign is applied modulo 2^32 after the limit: "-1" gives 4294967295 and "-5000000000"
    // gives 1.
    value = neg ? uint32_t(0u - uint32_t(mag)) : uint32_t(mag);
    return true;
}

bool RtScanHex(const char* text, uint32_t& value)
{
    if (!text)
        return false;
    const char* s = text;
    while (isBlank(*s))
        ++s;
    bool neg = false;
    if (*s == '+' || *s == '-')
        neg = *s++ == '-';
    // The prefix is skipped only when a digit follows; a bare "0x" reads as 0 and succeeds.
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && std::isxdigit(static_cast<unsigned char>(s[2])))
        s += 2;
    if (!std::isxdigit(static_cast<unsigned char>(*s)))
        return false;
    uint32_t v = 0;
    for (; std::isxdigit(static_cast<unsigned char>(*s)); ++s) {
        char c = *s;
        unsigned d = c <= '9' ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
        // Older digits are shifted out at the top: "123456789" gives 0x23456789.
        v = (v << 4) | d;
    }
    value = neg ? 0u - v : v;
    return true;
}

bool RtScanDouble(const char* text, double& value)
{
    if (!text)
        return false;
    // The numbers a project file holds ("12.5", "-3", "1e-05") go through
    // std::from_chars, which rounds as strtod does but without its locale
    // and set-up; a text it does not take whole (blanks or a plus sign
    // before it, a hexadecimal number, a number out of range) goes to
    // strtod as before.
    if ((*text >= '0' && *text <= '9') || *text == '-' || *text == '.') {
        const char* last = text + std::strlen(text);
        double v = 0;
        const auto [stop, error] = std::from_chars(text, last, v);
        // from_chars reads "0x1A" as 0 and stops at the x, so such texts are left to CStrToD.
        // Other trailing characters are ignored: "12.5mm" gives 12.5.
        if (error == std::errc() && *stop != 'x' && *stop != 'X') {
            value = v;
            return true;
        }
    }
    char* end = nullptr;
    double v = CStrToD(text, &end);
    if (end == text)
        return false;
    value = v;
    return true;
}

double RtAtof(const char* text)
{
    double v = 0.0;
    return RtScanDouble(text, v) ? v : 0.0;
}
