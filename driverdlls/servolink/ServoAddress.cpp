/*
 * Turns the text of a servo amplifier address into a ServoAddress and back, with one device table
 * steering both directions. Parsing works left to right: station, device name, number, then
 * sub-address, type and index register. It stores the matching table row in the entry field, which
 * formatting and the kind queries use to find the device again. Several out-of-range values are
 * replaced rather than refused, so formatting a parsed address can give a different text from the
 * one read.
 */
#include "driverdlls/servolink/ServoAddress.h"

#include "driverdlls/framework/LdAddressText.h"

#include <cstdio>

namespace {

enum Number { kNone, kIndexed, kPlain, kFourDigits };
// Bit flags, so one device can be of several kinds. kBitWithSub makes a device digital only while
// its address has a sub-address.
enum Kind { kDigital = 1, kAnalog = 2, kBitWithSub = 4 };

// A row with sort code 0 can be parsed, but FormatServoAddress refuses it.
struct Device {
    const char* name;
    char sortCode; // 0: none
    Number number;
    int low, high; // valid numbers
    int kinds;
};

// In the order the names are tried: a longer name before the shorter one it
// starts with.
const Device kDevices[] = {
    {"PTR", 'Q', kNone, 0, 0, kDigital},
    {"PTW", 'N', kNone, 0, 0, kDigital},
    {"PT", 'U', kPlain, 1, 32, kAnalog | kBitWithSub},
    {"SINSTR", 'F', kPlain, 0, 2040, kAnalog},
    {"SVALUE", 'G', kPlain, 0, 2040, kAnalog},
    {"SALARMTIME", 'O', kPlain, 0, 600, kAnalog},
    {"SALARM", 'H', kPlain, 0, 600, kAnalog | kBitWithSub},
    {"SREAD", 'B', kNone, 0, 0, kDigital},
    {"SWRITE", 'C', kNone, 0, 0, kDigital},
    {"K200USE", 'K', kFourDigits, 0, 600, kAnalog},
    {"TRIGG", 'X', kNone, 0, 0, kDigital},
    {"INTERN", 'Y', kIndexed, 1, 8, kDigital},
    {"PRGNBR", 'Z', kIndexed, 1, 8, kAnalog},
    {"STYPE", 'L', kPlain, 0, 2040, kAnalog},
    {"COMMERR", 'c', kNone, 0, 0, kDigital},
    {"AREADOFF", 'd', kNone, 0, 0, kDigital},
    {"STATION", 'e', kNone, 0, 0, kAnalog},
    {"I", 'I', kIndexed, 1, 8, kAnalog},
    {"P", 'P', kFourDigits, 0, 600, kAnalog},
    {"S", 'S', kFourDigits, 0, 600, kAnalog},
    {"V", 'V', kFourDigits, 0, 600, kAnalog},
    {"D", 'D', kFourDigits, 0, 600, kAnalog},
    {"R", 'R', kFourDigits, 0, 600, kAnalog},
    {"E", 'E', kFourDigits, 0, 600, kAnalog},
    {"M", 'M', kFourDigits, 0, 600, kDigital},
    {"A", 0, kPlain, 0, 600, kAnalog},
    {"J", 0, kPlain, 0, 600, kAnalog},
};

// Compares the whole name, so "PT" does not match the "PTR" row.
bool is(const Device& d, const char* name) { return std::string(d.name) == name; }

} // namespace

bool ParseServoAddress(const char* text, ServoAddress& a)
{
    // Clears what an earlier parse left behind. Later failures can leave the address partly
    // filled, so its fields count only when the result is true.
    a = ServoAddress{};
    std::string s = LdUpper(text);
    // An empty text is accepted but names no device: entry stays -1, so formatting it fails and
    // every kind query answers false.
    if (s.empty()) {
        a.station = 0;
        a.subAddress = 0;
        return true;
    }
    size_t pos = s.find_first_not_of(' ');
    if (pos == std::string::npos)
        return false;
    size_t colon = s.find(':', pos);
    if (colon != std::string::npos) {
        // A station that cannot be read counts as 0. Parsing resumes behind the colon wherever the
        // number ended, so text between the two is ignored.
        size_t p = pos;
        int64_t station = 0;
        if (!LdReadNumber(s, p, 10, true, station))
            station = 0;
        // The station field takes 0 to 254 (255 is no station).
        if (station < 0 || station > 254)
            return false;
        a.station = static_cast<uint8_t>(station);
        pos = colon + 1;
    }

    const Device* found = LdMatchDevice(s, pos, kDevices);
    if (!found)
        return false;
    const Device& d = *found;
    // The row index is valid only for this table.
    a.entry = static_cast<int>(found - kDevices);
    a.device = static_cast<uint8_t>(d.sortCode);

    if (d.number == kNone) {
        a.typeCode = is(d, "STATION") ? 1 : 0;
        return true;
    }

    int64_t n = 0;
    if (d.number == kIndexed) {
        // The digit must follow the name directly. Text behind the number is not looked at, and
        // these devices get no sub-address, type or index register.
        if (pos >= s.size() || s[pos] < '0' || s[pos] > '9' || !LdReadNumber(s, pos, 10, false, n))
            return false;
        if (n < d.low || n > d.high)
            return false;
        a.number = static_cast<uint16_t>(n);
        return true;
    }

    // A numbered device needs its number.
    const size_t numberStart = pos;
    if (!LdReadNumber(s, pos, 10, true, n))
        return false;
    // A "PT" number outside 1 to 32 becomes 1, so "PT40" reads as PT1.
    if (is(d, "PT")) {
        if (n < 1 || n > 32)
            n = 1;
    } else if (n < d.low || n > d.high) {
        return false;
    } else if ((is(d, "SALARM") || is(d, "SALARMTIME")) && n > 6) {
        // Alarm numbers 7 to 600 all become 6, while 601 has already been refused by the table's
        // range.
        n = 6;
    }
    a.number = static_cast<uint16_t>(n);
    std::string rest = s.substr(pos);

    // Sub-address behind the first '.'.
    if (is(d, "PT") || is(d, "SALARM")) {
        // A '.' always yields a sub-address, with 1 replacing anything invalid. Alarms read a
        // hexadecimal number up to 36, so ".1F" gives 31 and ".25" (37) gives 1. "PT" reads a
        // single digit, 1 to 6.
        size_t dot = rest.find('.');
        if (dot != std::string::npos) {
            if (is(d, "SALARM")) {
                size_t p = dot + 1;
                int64_t sub = 0;
                bool read = LdReadNumber(rest, p, 16, false, sub);
                a.subAddress = read && sub >= 1 && sub <= 36 ? static_cast<uint8_t>(sub) : 1;
            } else {
                int digit = dot + 1 < rest.size() ? LdHexDigit(rest[dot + 1]) : -1;
                a.subAddress = digit >= 1 && digit <= 6 ? static_cast<uint8_t>(digit) : 1;
            }
        }
    }

    // Type.
    if (is(d, "PT")) {
        a.typeCode = a.subAddress == 1 ? 13 : 3;
    } else if (is(d, "SALARMTIME")) {
        a.typeCode = 3;
    } else {
        // The suffix is looked for behind the device name, after the
        // number's first character.
        a.typeCode = LdFindTypeSuffix(s, numberStart + 1);
        if (a.typeCode == 5 || a.typeCode == 6)
            return false;
    }

    // Index register: the first 'I' of the rest, when a digit 1-8 follows.
    size_t i = rest.find('I');
    // Only the first 'I' is tried: "D0005I3" gives index register 3.
    if (i != std::string::npos && i + 1 < rest.size() && rest[i + 1] >= '1' && rest[i + 1] <= '8')
        a.indexRegister = static_cast<uint8_t>(rest[i + 1] - '0');
    return true;
}

// Writes the normalised form: station 3 with D number 16 starts "03:D0016". On refusal the text is
// left as it was.
bool FormatServoAddress(const ServoAddress& a, std::string& text)
{
    if (a.entry < 0 || a.device == 0)
        return false;
    const Device& d = kDevices[a.entry];
    char buffer[32];
    text.clear();
    if (a.station != 255) {
        std::snprintf(buffer, sizeof buffer, "%02d:", a.station);
        text += buffer;
    }
    text += d.name;
    switch (d.number) {
    case kNone:
        break;
    case kIndexed:
        // Returns at once, because parsing sets no sub-address, type or index register for these
        // devices.
        return text += std::to_string(a.number), true;
    case kPlain:
        text += std::to_string(a.number);
        break;
    case kFourDigits:
        std::snprintf(buffer, sizeof buffer, "%04d", a.number);
        text += buffer;
        break;
    }
    if (a.subAddress != 255) {
        // Hexadecimal, to match how alarm sub-addresses are read: 36 is written ".24".
        std::snprintf(buffer, sizeof buffer, ".%X", a.subAddress);
        text += buffer;
    }
    LdAppendIndexAndType(text, a.indexRegister, a.typeCode);
    return true;
}

bool ServoIsDigital(const ServoAddress& a)
{
    if (a.entry < 0)
        return false;
    int kinds = kDevices[a.entry].kinds;
    // "PT5.2" is digital, "PT5" is not.
    return (kinds & kDigital) || ((kinds & kBitWithSub) && a.subAddress != 255);
}

// The sub-address plays no part here, so "PT5.2" is analog as well as digital.
bool ServoIsAnalog(const ServoAddress& a) { return a.entry >= 0 && (kDevices[a.entry].kinds & kAnalog); }

bool ServoIsPT(const ServoAddress& a) { return a.entry >= 0 && is(kDevices[a.entry], "PT"); }

bool ServoIsAlarm(const ServoAddress& a) { return a.entry >= 0 && is(kDevices[a.entry], "SALARM"); }
