// Drawing library A: the texts of numeric values, times and clocks.

#include "render/DrawLibA.h"

#include "platform/base/CLocale.h"
#include "render/DrawLibB.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>

// Picks the number out of the raw bits by type, then leaves sign, scale, offset and padding to
// FormatConvertedValueB; only the time types 19 and 20 are scaled here.
CString FormatValueA(const ValueFormatA& f)
{
    if (f.type == 19 || f.type == 20) {
        // The raw value counts as signed here whatever f.analog says; for type 19, 5400 with scale
        // 1, offset 0 and no decimals gives "01:30:00".
        const double seconds = double(int32_t(f.value)) * double(f.scale) + double(f.offset);
        const CString text = FormatTimeValueA(seconds, f.width, f.decimals, f.type == 20, f.cutKeepsFirst);
        std::string padded = text.c_str();
        // A cut that keeps the end can leave the blank after the day count in front: "1 02:03:04"
        // at width 9 becomes " 02:03:04", and such leading blanks take the fill character.
        for (size_t i = 0; i < padded.size() && padded[i] == ' '; ++i)
            padded[i] = f.fill;
        return CString(padded.c_str());
    }
    double v = 0;
    int decimals = f.decimals;
    switch (f.type) {
    case 0:
        // 0xFFFF reads as -1 in the 16-bit form and as 65535 in the analog one, which takes all 32
        // bits.
        v = f.analog ? double(int32_t(f.value)) : double(int16_t(f.value));
        break;
    case 1:
        v = f.analog ? double(int32_t(f.value)) : double(uint16_t(f.value));
        break;
    case 3:
        v = f.analog ? double(int32_t(f.value)) : double(f.value);
        break;
    case 7:
        // The fraction counts ten-thousandths, so converted parts of 12 and 2500 give 12.25; the
        // analog form shows no more than those four places.
        v = BcdToBinaryB(f.value) + BcdToBinaryB(f.fraction) * 0.0001;
        if (f.analog)
            decimals = std::min(decimals, 4);
        break;
    case 8:
        v = FloatFromBitsB(f.value);
        break;
    case 13: {
        const double real = double(std::bit_cast<float>(f.value));
        // Infinity and NaN show as 0 rather than reaching the formatter.
        v = std::isfinite(real) ? real : 0.0;
        break;
    }
    default: // 2 (and 5 and 6 of the analog form) signed 32-bit
        v = double(int32_t(f.value));
        break;
    }
    return FormatConvertedValueB(v, f.value, f.width, decimals, f.type == 8, true, f.offset, f.scale, f.flags, f.fill);
}

CString ZeroFillA(const CString& text)
{
    std::string s = text.c_str();
    size_t i = 0;
    for (; i < s.size() && s[i] == ' '; ++i)
        s[i] = '0';
    // The minus has to stand before the zeros: "  -5" becomes "00-5" and then "-005". A text that
    // starts with the minus has i at 0 and stays as it is.
    if (i > 0 && i < s.size() && s[i] == '-') {
        s[i] = '0';
        s[0] = '-';
    }
    return CString(s.c_str());
}

CString FormatTimeValueA(double seconds, int width, int decimals, bool threeDigitDays, bool cutKeepsFirst)
{
    // Beyond what a day count of 32 bits holds, and below zero, nothing is
    // left to split.
    if (!(seconds >= 0))
        seconds = 0;
    // The cap also catches infinity, so the cast to long long stays in range.
    seconds = std::min(seconds, 86400.0 * 2147483647.0);
    decimals = std::clamp(decimals, 0, 9);
    const auto whole = static_cast<long long>(seconds);
    const long long days = whole / 86400;
    const int hours = int(whole % 86400 / 3600), minutes = int(whole % 3600 / 60), secs = int(whole % 60);
    char text[96] = "";
    if (decimals > 0) {
        const double fraction = seconds - double(days) * 86400.0 - hours * 3600.0 - minutes * 60.0;
        char format[48];
        // This call writes the format for the next one: %% leaves a single %, and with decimals 2
        // the seconds part becomes %05.2f, five places for two digits, the point and two decimals.
        std::snprintf(format, sizeof format,
                      threeDigitDays ? "%%03lld %%02d:%%02d:%%0%d.%df" : "%%lld %%02d:%%02d:%%0%d.%df", decimals + 3,
                      decimals);
        std::snprintf(text, sizeof text, format, days, hours, minutes, fraction);
    } else if (threeDigitDays) {
        std::snprintf(text, sizeof text, "%03lld %02d:%02d:%02d", days, hours, minutes, secs);
    } else if (days && (hours || minutes || secs)) {
        // 90061 seconds show as "1 01:01:01", while 172800, two full days, fall through to the
        // plain day count "2".
        std::snprintf(text, sizeof text, "%lld %02d:%02d:%02d", days, hours, minutes, secs);
    } else if (hours || minutes || secs) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, secs);
    } else if (days) {
        std::snprintf(text, sizeof text, "%lld", days);
    }
    std::string s = text;
    if (width > 0 && int(s.size()) > width)
        s = cutKeepsFirst ? s.substr(0, size_t(width)) : s.substr(s.size() - size_t(width));
    return CString(s.c_str());
}

CString FormatClockTextA(int weekday, int date, int time, int twelveHours, const DateTimeB* when)
{
    DateTimeB now = when ? *when : LocalNowB();
    // Read before the hour changes: 13 becomes 1 and 0 becomes 12, after which the half of the day
    // can no longer be told.
    const bool afternoon = now.hour >= 12;
    if (twelveHours) {
        if (now.hour > 12)
            now.hour -= 12;
        else if (now.hour == 0)
            now.hour = 12;
    }
    std::string text = FormatClockTextB(weekday, date, time, &now).c_str();
    if (twelveHours && time)
        text += afternoon ? 'p' : 'a';
    return CString(text.c_str());
}

CString FormatTimeOfDayA(long seconds, int noSeconds) { return FormatTimeOfDayB(seconds, noSeconds); }

CString FormatHoursAC(long seconds, int noSeconds, int addDays)
{
    if (seconds < 0)
        seconds = 0;
    CString date, pattern, text;
    GetDateTimePatternsB(date, pattern);
    // 90000 seconds give 25 hours with addDays and 1 without.
    const long hours = addDays ? seconds / 3600 : seconds % 86400 / 3600;
    FormatDateTimeB(text, unsigned(hours), unsigned(seconds / 60 % 60), unsigned(seconds % 60), noSeconds, pattern);
    return text;
}
