// The inverter driver: inverter parameters and monitor values addressed with
// the inverter's instruction codes, five configuration parameters, and the
// small terminal's S-record image.

#include "driverdlls/framework/LdAddressDriver.h"
#include "driverdlls/framework/LdAddressText.h"
#include "driverdlls/framework/LdCatalogue.h"
#include "driverdlls/framework/LdConfigSheet.h"
#include "driverdlls/framework/LdParameterTable.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Turns address text into a small record and back, and builds the driver object on that record.
// parse splits off an optional station, matches the device name, reads the number and then lets
// assignAccess derive the instruction code, page and width; format writes the text again from the
// record. InverterDriver offers both as static members and also uses them in Move to test a
// shifted address. The parameter table and the configuration sheet are tied together by the Row
// numbers. One flag, g_smallTerminal, is shared by all driver objects of the library:
// GetDriverSupportsTerminal sets it and a later GetDriverInfo reads it.
const LdModelRecord kModels[] = {
    {"FR-A", "FR-A"},
    {"FR-E", "FR-E"},
    {"FR-S", "FR-S"},
};
const LdProtocolRecord kProtocols[] = {
    {"FR-A", "FR-A", kModels, 3, "FR-A", "DRIVER", 0x02000108, {1, 1, 1, 1}},
};

// These are positions in kParameters, and kSettings and kSheet refer to parameters by them, so
// both lists must keep the same order.
enum Row { kDefaultStation, kPollInterval, kTimeout, kRetries, kLowPoll };
const LdParameter kParameters[] = {
    {LD_PARAM_BYTE, "DefaultStation=", 0, nullptr, 0, 0}, {LD_PARAM_WORD, "PollInterval=", 0, nullptr, 0, 0},
    {LD_PARAM_WORD, "Timeout=", 2000, nullptr, 0, 0},     {LD_PARAM_WORD, "Retries=", 3, nullptr, 0, 0},
    {LD_PARAM_WORD, "LowPoll=", 5, nullptr, 0, 0},
};

// The settings page has the default station alone, without a range check;
// the poll interval is on no page. The About page tells the version of the
// inverter software the driver speaks to.
const LdSettingsControl kSettings[] = {{1004, kDefaultStation, LdControlKind::Number, 1005}};
const LdSheetLayout kSheet = {kSettings, 1, {-1, kLowPoll, kTimeout, kRetries}, "3.10.4", false};

// Set while the program last asked about the small terminal: the driver then
// reports that terminal's driver version.
bool g_smallTerminal = false;
constexpr uint32_t kSmallTerminalVersion = 0x030A04; // 3.10.4

// The values index kDeviceNames and give the device order in Compare. kXP must stay the highest,
// because format refuses anything above it.
enum Device : uint8_t { kNoDevice, kSP, kP, kS, kA, kR, kB, kXP };
const char* const kDeviceNames[] = {"", "SP", "P", "S", "A", "R", "B", "XP"};
// In the order the names are tried.
const Device kDeviceOrder[] = {kXP, kSP, kP, kS, kA, kR, kB};

// 255 stands for an absent station, extension or sub-index, since 0 is a real value of each. The
// two index registers use 0 for none.
struct InverterAddress {
    uint8_t valueClass = 0; // 0 bit, 1 word, 2 word written with a trailing '+'
    uint8_t typeCode = 0;
    uint8_t indexRegister = 0;
    uint8_t station = 255; // 255 none
    uint8_t stationIndexRegister = 0;
    uint16_t number = 0;
    uint8_t device = kNoDevice;
    uint8_t accessCode = 0;
    uint8_t extension = 0;
    uint8_t width = 0;
    uint8_t subIndex = 255;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return LdHexDigit(c) >= 0; }

// The inverter's instruction code, page and width of an item; false for a
// number the device does not have.
bool assignAccess(InverterAddress& a)
{
    const int n = a.number;
    // No page unless a P or SP branch sets one. This also wipes the page that parse read for an XP
    // item, so parse saves it before the call and puts it back afterwards.
    a.extension = 255;
    a.subIndex = a.device == kXP ? a.subIndex : 255;
    switch (a.device) {
    // The ranges are cut so that no two parameters share a code and page. Page 1 takes P100 to
    // P159 as codes 0 to 59, P200 to P231 as 60 to 91 and P900 to P915 as 92 to 107; page 2 takes
    // P160 to P199 as 0 to 39 and P232 to P299 as 40 to 107. The others split into hundreds and
    // rest: P345 is page 3, code 45. The test for 900 to 915 must come before the one for 999,
    // which would also accept them.
    case kP:
        a.width = 4;
        if (n <= 99) {
            a.accessCode = uint8_t(n);
            a.extension = 0;
        } else if (n <= 159) {
            a.accessCode = uint8_t(n - 100);
            a.extension = 1;
        } else if (n <= 199) {
            a.accessCode = uint8_t(n - 160);
            a.extension = 2;
        } else if (n <= 231) {
            a.accessCode = uint8_t(n - 140);
            a.extension = 1;
        } else if (n <= 299) {
            a.accessCode = uint8_t(n - 192);
            a.extension = 2;
        } else if (n >= 900 && n <= 915) {
            a.accessCode = uint8_t(n - 808);
            a.extension = 1;
        } else if (n <= 999) {
            a.accessCode = uint8_t(n % 100);
            a.extension = uint8_t(n / 100);
        } else
            return false;
        return true;
    case kSP:
        if (n >= 109 && n <= 126) {
            // The number is the code itself, except that 124 and 125 get the top bit set: SP124
            // (0x7C) becomes 0xFC.
            a.accessCode = uint8_t(n + (n == 124 || n == 125 ? 0x80 : 0));
            a.width = n == 115 || n == 122 ? 2 : 4;
            return true;
        }
        // Four groups of three numbers, starting at 130, 133, 140 and 143, share one code per
        // group, and the sub-index tells the three apart. SP141 falls in group 2, which gives code
        // 0x60 and sub-index 1. Numbers between the groups, such as 136, are refused.
        for (int group = 0; group < 4; ++group) {
            const int first = group < 2 ? 130 + 3 * group : 140 + 3 * (group - 2);
            if (n >= first && n < first + 3) {
                a.accessCode = uint8_t(0x5E + group);
                a.subIndex = uint8_t(n - first);
                a.extension = 1;
                a.width = 4;
                return true;
            }
        }
        return false;
    case kS:
        if (n > 7)
            return false;
        a.accessCode = 0x7A;
        a.width = 2;
        return true;
    case kA:
        if (n > 7)
            return false;
        // Two neighbouring numbers share a code: A4 and A5 both give 0x76.
        a.accessCode = uint8_t(0x74 + n / 2);
        a.width = 2;
        return true;
    case kR:
    case kB:
        if (n > 63)
            return false;
        a.accessCode = 0;
        a.width = 0;
        return true;
    case kXP:
        if (n > 0xFE)
            return false;
        a.accessCode = uint8_t(n);
        a.width = 4;
        return true;
    default:
        return false;
    }
}

bool parse(const char* text, InverterAddress& a)
{
    a = InverterAddress{};
    std::string s = LdUpper(text);
    size_t pos = s.find_first_not_of(' ');
    // Empty text, or text whose first character after blanks is a line end, is accepted as an
    // address without a device, with station and sub-index 0. format refuses such a record.
    if (pos == std::string::npos || s[pos] == '\n') {
        if (!s.empty() && pos == std::string::npos)
            return false; // blanks only
        a.station = 0;
        a.subIndex = 0;
        return true;
    }

    size_t colon = s.find(':', pos);
    if (colon != std::string::npos) {
        std::string station = s.substr(pos, colon - pos);
        // I1 to I8 before the colon name an index register that supplies the station; the station
        // field then stays 255. Anything else must be a plain decimal number from 0 to 31, or 99.
        if (station.size() == 2 && station[0] == 'I' && station[1] >= '1' && station[1] <= '8') {
            a.stationIndexRegister = uint8_t(station[1] - '0');
        } else {
            if (station.empty() || station.find_first_not_of("0123456789") != std::string::npos)
                return false;
            size_t p = 0;
            int64_t n = 0;
            LdReadNumber(station, p, 10, false, n);
            if (!(n <= 31 || n == 99))
                return false;
            a.station = uint8_t(n);
        }
        pos = colon + 1;
    }

    // SP has to be tried before S: SP109 also begins with S, and the digit test behind the name
    // would then fail on the P.
    for (Device d : kDeviceOrder) {
        const char* name = kDeviceNames[d];
        if (s.compare(pos, std::strlen(name), name) == 0) {
            a.device = d;
            pos += std::strlen(name);
            break;
        }
    }
    if (a.device == kNoDevice)
        return false;
    const size_t behindName = pos;

    int64_t n = 0;
    if (a.device == kXP) {
        if (pos >= s.size() || !isHexDigit(s[pos]) || !LdReadNumber(s, pos, 16, false, n))
            return false;
        // Up to two hexadecimal parts may follow, the page first and then the sub-index: XP7F.1.2
        // gives number 0x7F, page 1 and sub-index 2. A missing part ends the loop and stays 255.
        uint8_t subs[2] = {255, 255};
        for (uint8_t& sub : subs) {
            size_t p = pos + 1;
            int64_t v = 0;
            if (pos >= s.size() || s[pos] != '.' || !LdReadNumber(s, p, 16, false, v))
                break;
            if (v > 0xFF)
                return false; // would not fit its field
            sub = uint8_t(v);
            pos = p;
        }
        a.extension = subs[0];
        a.subIndex = subs[1];
    } else {
        if (pos >= s.size() || !isDigit(s[pos]) || !LdReadNumber(s, pos, 10, false, n))
            return false;
    }
    // Tested before the narrowing, which would otherwise turn P65541 into the valid P5.
    if (n > 0xFFFF)
        return false; // beyond the 16-bit device number
    a.number = uint16_t(n);

    if ((a.device == kR || a.device == kB) && n >= 64)
        return false;
    if (a.device == kS || a.device == kB)
        a.valueClass = 0;
    else
        a.valueClass = s.back() == '+' ? 2 : 1;

    a.typeCode = LdFindTypeSuffix(s, behindName);
    size_t i = s.find('I', behindName);
    if (i != std::string::npos && i + 1 < s.size())
        a.indexRegister = uint8_t(s[i + 1] - '0');

    const uint8_t extension = a.extension, subIndex = a.subIndex;
    if (!assignAccess(a))
        return false;
    if (a.device == kXP) {
        a.extension = extension;
        a.subIndex = subIndex;
    }
    return true;
}

bool format(const InverterAddress& a, std::string& text)
{
    if (a.device == kNoDevice || a.device > kXP)
        return false;
    char buffer[64];
    text.clear();
    if (a.stationIndexRegister >= 1 && a.stationIndexRegister <= 8) {
        std::snprintf(buffer, sizeof buffer, "%c%u:", 'I', unsigned(a.stationIndexRegister));
        text += buffer;
    } else if (a.station != 255) {
        std::snprintf(buffer, sizeof buffer, "%u:", unsigned(a.station));
        text += buffer;
    }
    text += kDeviceNames[a.device];
    if (a.device == kXP) {
        std::snprintf(buffer, sizeof buffer, "%hX", a.number);
        text += buffer;
        // A sub-index without a page still needs the page's place, or it would be read back as the
        // page. The absent page is written as FF, as in XP10.FF.2, and parse turns that into 255
        // again.
        if (a.extension != 255 || a.subIndex != 255) {
            std::snprintf(buffer, sizeof buffer, ".%hX", uint16_t(a.extension));
            text += buffer;
        }
        if (a.subIndex != 255) {
            std::snprintf(buffer, sizeof buffer, ".%hX", uint16_t(a.subIndex));
            text += buffer;
        }
    } else {
        text += std::to_string(a.number);
    }
    LdAppendIndexAndType(text, a.indexRegister, a.typeCode);
    return true;
}

class InverterDriver : public LdAddressDriver<InverterDriver, InverterAddress, LdTableDriver> {
public:
    InverterDriver() : LdAddressDriver(kParameters, sizeof(kParameters) / sizeof(kParameters[0])) {}

    static bool Parse(const char* text, InverterAddress& a) { return parse(text, a); }
    static bool Format(const InverterAddress& a, std::string& text) { return format(a, text); }
    static bool IsDigitalAddress(const InverterAddress& a) { return a.valueClass == 0; }
    static bool IsAnalogAddress(const InverterAddress& a) { return a.valueClass != 0; }
    // The page counts before the device and number, so the order is not that of the parameter
    // numbers: P200 on page 1 sorts before P160 on page 2.
    static int Compare(const InverterAddress& a, const InverterAddress& b)
    {
        int r = LdCompare(a.station, b.station);
        if (!r)
            r = LdCompare(a.extension, b.extension);
        if (!r)
            r = LdCompare(a.subIndex, b.subIndex);
        if (!r)
            r = LdCompare(a.device, b.device);
        if (!r)
            r = LdCompare(a.number, b.number);
        return r;
    }

    // The moved address must still be one of the device's items.
    bool Move(InverterAddress& a, int32_t offset)
    {
        if (!LdAddressDriver::Move(a, offset))
            return false;
        // Writing the address out and parsing it again applies the range rules of assignAccess.
        // SP127, for example, can be formatted, but parse refuses it.
        std::string text;
        InverterAddress check;
        return format(a, text) && parse(text.c_str(), check) && check.number == a.number;
    }

    int16_t Init() override { return InitDefaultSelection(); }

    int16_t IsFunctionSupported(uint16_t function) override { return function == 1 || function == 3 ? 1 : 0; }

    int16_t IsFunctionValidOnPort(uint16_t function, uint16_t portKind) override
    {
        return SerialOnlyFunctionValidOnPort(function, portKind);
    }

    int16_t GetDriverSupportsTerminal(const char* family) override
    {
        // Another family name, or null, leaves the flag as the last matching question set it.
        if (family && std::strcmp(family, kLdFamilyDefault) == 0)
            g_smallTerminal = false;
        else if (family && std::strcmp(family, kLdFamilySmall) == 0)
            g_smallTerminal = true;
        return LdDriverImpl::GetDriverSupportsTerminal(family);
    }

    int16_t GetDriverInfo(char* name, uint16_t length, uint32_t* version, uint32_t* driverId) override
    {
        // The version goes into a local first, so the caller may pass null for it and the small
        // terminal's version can take its place.
        uint32_t v = 0;
        if (!LdGetBinaryInfo(GetProtocolIndex(), name, length, &v, driverId))
            return 0;
        if (version)
            *version = g_smallTerminal ? kSmallTerminalVersion : v;
        return 1;
    }

    int16_t AddressBase(const char*) override { return 10; }
    int16_t MaxLenAddress() override { return 18; }

    int16_t Configure(uint16_t, const uint16_t*, const char* const*) override
    {
        return LdRunConfigSheet(*this, kSheet);
    }

    int16_t GetDefaultSerialCommPar(uint16_t* portKind, uint32_t* baudRate, uint16_t* dataBits, uint16_t* stopBits,
                                    char* parity) override
    {
        return WriteDefaultSerialCommPar(1, 19200, 'E', 2, 8, portKind, baudRate, dataBits, stopBits, parity);
    }
};

} // namespace

const LdCatalogue g_ldCatalogue = {"MITSUBISHI", "FREQROL", kProtocols, 1, true, nullptr};

// Each call makes a new driver, owned by the caller; g_smallTerminal is still common to all of
// them.
std::unique_ptr<LdDriver> LdCreateDriver() { return std::make_unique<InverterDriver>(); }
