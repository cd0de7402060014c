// Drawing library B: numbers, dates and times as texts.

#include "platform/base/CLocale.h"
#include "platform/base/Clock.h"
#include "render/DrawLibB.h"
#include "render/RasterPrimitives.h"
#include "render/RenderModel.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The "%<width><conversion>" format of a width, in a fixed buffer.
std::string drawLibBTextFormat(const char* pattern, int width, int decimals)
{
    char format[32];
    // The pattern is itself a printf format whose %c receives the percent sign: "%c%d.%df" with
    // width 8 and decimals 2 becomes "%8.2f". Patterns without a second %d leave decimals unread.
    // The clamps keep the longest result far below the 32 bytes.
    std::snprintf(format, sizeof format, pattern, '%', std::clamp(width, 0, 64), std::clamp(decimals, 0, 20));
    return format;
}

// Fills the pattern's letters from the end backwards with the digits of
// each letter's text (a blank once a text is used up).
std::string drawLibBFillPattern(const std::string& pattern, const char* letters, const std::string* texts, int count)
{
    // Counts, for each text, the characters not yet placed.
    std::vector<size_t> left(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        left[size_t(i)] = texts[i].size();
    std::string out(pattern.size(), ' ');
    // Going backwards right-aligns each text in its letters: "2024" fills YY as "24". Testing
    // before decrementing lets the unsigned index stop at zero without wrapping.
    for (size_t i = pattern.size(); i-- > 0;) {
        const char* at = std::char_traits<char>::find(letters, size_t(count), pattern[i]);
        // Characters outside the letter set, such as separators, are copied unchanged.
        if (!at) {
            out[i] = pattern[i];
            continue;
        }
        const size_t k = size_t(at - letters);
        out[i] = left[k] > 0 ? texts[k][--left[k]] : ' ';
    }
    return out;
}

} // namespace

CString FormatUnsignedB(int value)
{
    char text[8];
    FormatUnsigned(value, text);
    return CString(text);
}

CString FormatNumberFieldB(int value, int width, int unsignedDigits, char fill)
{
    // A negative width would turn into a huge size below, so it is clamped first. The buffer
    // starts zeroed with eight spare bytes, so the text still ends if only the field itself is
    // written.
    width = std::clamp(width, 0, 256);
    std::string text(size_t(width) + 8, '\0');
    FormatNumberField(value, text.data(), width, unsignedDigits, fill);
    return CString(text.c_str());
}

int BcdToBinaryB(uint32_t value)
{
    // Each of the low four nibbles is one decimal digit, so 0x1234 gives 1234. The upper 16 bits
    // are ignored.
    return int((value >> 12 & 15) * 1000 + (value >> 8 & 15) * 100 + (value >> 4 & 15) * 10 + (value & 15));
}

CString FormatConvertedValueB(double v, uint32_t raw, int width, int decimals, bool general, bool signedWide,
                              float offset, float scale, unsigned flags, char fill)
{
    width = std::clamp(width, 0, 64);
    std::string text;
    // Flag 4 skips scale and offset. Together with one of the bits in 0x33 it also prints the raw
    // integer instead of v, where 2 wins over 1 and 1 over 0x20. Flag 4 alone prints v unscaled.
    const bool rawForm = flags & 4;
    if (rawForm && (flags & 0x33)) {
        if (flags & 2) {
            text = FormatNumberFieldB(int(raw), width, 1, ' ').c_str();
        } else if (flags & 1) {
            if (signedWide) {
                const std::string digits = std::to_string(int32_t(raw));
                // Short numbers are right-aligned with blanks; long ones keep their leading
                // characters, so -12345 in width 4 becomes "-123".
                text = digits.size() < size_t(width) ? std::string(size_t(width) - digits.size(), ' ') + digits
                                                     : digits.substr(0, size_t(width));
            } else {
                text = FormatNumberFieldB(int(raw), width, 0, ' ').c_str();
            }
        } else if (flags & 0x20) {
            text = CFormat(drawLibBTextFormat("%c%dlu", width, 0).c_str(), static_cast<unsigned long>(raw));
        } else {
            // Going through int32_t restores the sign before widening: 0xFFFFFFFF prints as -1,
            // not 4294967295.
            text = CFormat(drawLibBTextFormat("%c%dld", width, 0).c_str(), static_cast<long>(int32_t(raw)));
        }
    } else {
        // Scale comes before offset: 100 with scale 0.5 and offset 5 gives 55.
        if (!rawForm)
            v = v * double(scale) + double(offset);
        text = general ? CFormat(drawLibBTextFormat("%c%dg", width, 0).c_str(), v)
                       : CFormat(drawLibBTextFormat("%c%d.%df", width, decimals).c_str(), v);
    }
    // Only the leading blanks take the fill character, so 42 in width 4 with fill '0' becomes
    // "0042".
    for (size_t i = 0; i < text.size() && int(i) < width && text[i] == ' '; ++i)
        text[i] = fill;
    // A printf width is only a minimum, so longer texts are cut on the right: "12345.67" in width
    // 5 leaves "12345". Width 0 skips this cut.
    if (width > 0 && int(text.size()) > width)
        text.resize(size_t(width));
    return CString(text.c_str());
}

double FloatFromBitsB(uint32_t value)
{
    // Denormals, zero and negative infinity or beyond show as 0.
    return value < 0x800000u || value > 0xFF7FFFFFu ? 0.0 : double(std::bit_cast<float>(value));
}

CString FormatAnalogValueB(int width, int decimals, int type, float offset, float scale, uint32_t value, unsigned flags,
                           char fill)
{
    // The type decides how the 32 bits become a number, and the raw bits are passed on as well
    // because the raw forms print those instead. Type 8 uses the general format, which ignores
    // decimals.
    double v = 0;
    switch (type) {
    case 1:
        v = uint16_t(value);
        break;
    case 3:
        v = value;
        break;
    case 7:
        v = BcdToBinaryB(value);
        break;
    case 8:
        v = FloatFromBitsB(value);
        break;
    default: // 0 and 2 (and anything else) signed 32-bit
        v = int32_t(value);
        break;
    }
    return FormatConvertedValueB(v, value, width, decimals, type == 8, false, offset, scale, flags, fill);
}

DateTimeB SecondsToDateB(int64_t seconds)
{
    int64_t days = seconds / 86400, rest = seconds % 86400;
    // Division truncates towards zero, so times before 1970 need a borrowed day: -1 becomes day -1
    // with 86399 seconds, 23:59:59 on the last day of 1969.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    DateTimeB t;
    // From the Julian day number to the Gregorian date.
    const int64_t jdn = days + 2440588;
    // The steps depend on truncating division and on their order, since l is reused with a new
    // meaning. Day 0 gives n = 68, i = 69 and j = 11, hence 1 January 1970.
    int64_t l = jdn + 68569;
    const int64_t n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    const int64_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const int64_t j = 80 * l / 2447;
    t.day = unsigned(l - 2447 * j / 80);
    // Here j counts months from March as 1, so 11 and 12 are January and February and carry one
    // into the year.
    l = j / 11;
    t.month = unsigned(j + 2 - 12 * l);
    t.year = unsigned(100 * (n - 49) + i + l);
    t.hour = unsigned(rest / 3600);
    t.minute = unsigned(rest / 60 % 60);
    t.second = unsigned(rest % 60);
    // Sunday is 0. The second modulo keeps the result non-negative for days before the Julian
    // epoch.
    t.weekday = unsigned(((jdn + 1) % 7 + 7) % 7);
    return t;
}

void GetDateTimePatternsB(CString& date, CString& time)
{
    RenderModel* model = GetCurrentRenderModel();
    // Both patterns are replaced together, so a failed call cannot leave a mixed pair.
    if (!model || !model->GetDateTimeFormats(date, time)) {
        date = "YYYY-MM-DD";
        time = "HH:MM:SS";
    }
}

CString FormatTimeOfDayB(long seconds, int withoutSeconds)
{
    CString date, pattern;
    GetDateTimePatternsB(date, pattern);
    // Wraps into one day: 90000 seconds is 01:00:00 and -1 is 23:59:59.
    long s = seconds % 86400;
    if (s < 0)
        s += 86400;
    CString text;
    FormatDateTimeB(text, unsigned(s / 3600), unsigned(s / 60 % 60), unsigned(s % 60), withoutSeconds, pattern);
    return text;
}

void FillDateTimePatternsB(const DateTimeB& when, const CString& datePattern, const CString& timePattern, CString& date,
                           CString& time)
{
    // The order of the parts must match the letters "DMY" below. The modulos keep day and month to
    // two digits and the year to four.
    const std::string parts[3] = {CFormat("%02u", when.day % 100u), CFormat("%02u", when.month % 100u),
                                  CFormat("%04u", when.year % 10000u)};
    date = drawLibBFillPattern(datePattern.c_str(), "DMY", parts, 3).c_str();
    FormatDateTimeB(time, when.hour, when.minute, when.second, 0, timePattern);
}

DateTimeB LocalNowB()
{
    // The program's clock, as every time it keeps: a clock object shows the
    // same time in each picture drawn at one moment of it.
    const std::time_t clock = GetClock().Now();
    std::tm local{};
    localtime_r(&clock, &local);
    DateTimeB now;
    // The tm structure counts years from 1900 and months from 0.
    now.year = unsigned(local.tm_year + 1900);
    now.month = unsigned(local.tm_mon + 1);
    now.day = unsigned(local.tm_mday);
    now.hour = unsigned(local.tm_hour);
    now.minute = unsigned(local.tm_min);
    now.second = unsigned(local.tm_sec);
    now.weekday = unsigned(local.tm_wday);
    return now;
}

CString FormatClockTextB(int weekday, int date, int time, const DateTimeB* when)
{
    const DateTimeB now = when ? *when : LocalNowB();
    static const char* const kDays[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    CString datePattern, timePattern, dateText, timeText;
    GetDateTimePatternsB(datePattern, timePattern);
    FillDateTimePatternsB(now, datePattern, timePattern, dateText, timeText);
    std::string text;
    // The space goes in only between parts, so leaving one out gives no stray blank.
    auto add = [&text](const char* part) {
        if (!text.empty())
            text += ' ';
        text += part;
    };
    if (weekday)
        add(kDays[now.weekday % 7]);
    if (date)
        add(dateText.c_str());
    if (time)
        add(timeText.c_str());
    return CString(text.c_str());
}
