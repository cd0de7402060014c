#include "docmodel/DFTimeHMS.h"

#include "docmodel/ErrorCodes.h"
#include "platform/base/CLocale.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace {

constexpr int kNumberCap = 999999;

void SkipBlanks(const char*& p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
}

// An unsigned number at p (which must start with a digit).
bool ReadNumber(const char*& p, int& out)
{
    if (*p < '0' || *p > '9')
        return false;
    int v = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        v = std::min(kNumberCap, v * 10 + (*p - '0'));
    out = v;
    return true;
}

} // namespace

int ParseTimeTriplet(const char* text, int& a, int& b, int& c, char separator)
{
    if (!text || *text < '0' || *text > '9')
        return 0;
    int* out[3] = {&a, &b, &c};
    const char* p = text;
    for (int i = 0; i < 3; ++i) {
        SkipBlanks(p);
        if (!ReadNumber(p, *out[i]))
            return 0;
        SkipBlanks(p);
        if (*p == 0)
            return 1;
        if (i == 2 || *p != separator)
            return 0;
        ++p;
    }
    return 0;
}

CString FormatTimeTriplet(int a, int b, int c, char separator)
{
    // Each part as "%02d" would write it, without printf: the sizes of
    // trend objects take this for every object a load reads.
    char text[3 * 12 + 3];
    char* p = text;
    char* const end = text + sizeof text - 1;
    auto part = [&](int v) {
        if (v >= 0 && v < 10)
            *p++ = '0';
        p = std::to_chars(p, end, v).ptr;
    };
    part(a);
    *p++ = separator;
    part(b);
    *p++ = separator;
    part(c);
    *p = '\0';
    return CString(text); // up to a zero separator, as the formatted text was taken
}

namespace {

// "h:m:s" of plain digits (up to 18 each), as the scanner reads it; any
// other text is left to the scanner.
bool ReadPlainSeconds(std::string_view text, long long& h, long long& m, long long& s)
{
    long long* parts[] = {&h, &m, &s};
    std::size_t i = 0;
    for (int n = 0; n < 3; ++n) {
        const std::size_t start = i;
        long long v = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (i - start == 18)
                return false;
            v = v * 10 + (text[i] - '0');
        }
        if (i == start)
            return false;
        *parts[n] = v;
        if (n < 2) {
            if (i == text.size() || text[i] != ':')
                return false;
            ++i;
        }
    }
    return i == text.size();
}

} // namespace

int DFTimeHMS::GetSeconds() const
{
    long long h = 0, m = 0, s = 0;
    // A trend lays itself out from its times several times an object.
    if (!ReadPlainSeconds(m_value.view(), h, m, s)) {
        h = m = s = 0;
        CSScanF(m_value, "%lld:%lld:%lld", &h, &m, &s);
    }
    // Held within int; a damaged text cannot overflow the sum.
    auto clamp = [](long long v) { return std::clamp(v, -1000000000LL, 1000000000LL); };
    long long total = clamp(h) * 3600 + clamp(m) * 60 + clamp(s);
    return int(std::clamp(total, -2147483647LL - 1, 2147483647LL));
}

void DFTimeHMS::SetSeconds(int s) { m_value = FormatTimeTriplet(s / 3600, s % 3600 / 60, s % 60, ':'); }

int DFTimeHMS::Normalize()
{
    int h = 0, m = 0, s = 0;
    if (!ParseTimeTriplet(m_value, h, m, s, ':'))
        return kErrInvalidTime;
    CString text = FormatTimeTriplet(std::min(h, 99), std::min(m, 59), std::min(s, 59), ':');
    if (text != m_value)
        m_value = text;
    return 0;
}
