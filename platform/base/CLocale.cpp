/*
 * Formats and parses text under the "C" locale, so the decimal point stays '.' whatever the
 * process uses. Formatting and scanning switch the calling thread's locale through a guard for the
 * length of the call, while the number parsers pass the shared locale object directly and switch
 * nothing.
 */
#include "platform/base/CLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t cLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

// Switches this thread to the "C" locale for the lifetime of the guard.
class CLocaleGuard {
public:
    CLocaleGuard() : old_(uselocale(cLocale())) {}
    // Runs on every return path, so the caller's thread gets its own locale back.
    ~CLocaleGuard() { uselocale(old_); }
    CLocaleGuard(const CLocaleGuard&) = delete;
    CLocaleGuard& operator=(const CLocaleGuard&) = delete;

private:
    locale_t old_;
};

} // namespace

std::string CFormatV(const char* fmt, va_list args)
{
    CLocaleGuard guard;
    char small[256];
    va_list copy;
    // The first pass consumes its argument list, so it works on a copy and leaves args for a
    // second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0)
        return std::string();
    // n excludes the terminator: 255 characters still fit here, 256 take the second pass.
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string CFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = CFormatV(fmt, args);
    va_end(args);
    return s;
}

double CStrToD(const char* s, char** end) { return strtod_l(s, end, cLocale()); }

double CAtoF(const char* s) { return s ? strtod_l(s, nullptr, cLocale()) : 0.0; }

int CSScanF(const char* s, const char* fmt, ...)
{
    CLocaleGuard guard;
    va_list args;
    va_start(args, fmt);
    int n = std::vsscanf(s, fmt, args);
    va_end(args);
    return n;
}
