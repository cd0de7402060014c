// The driver for QnA and Q controllers over PROFIBUS DP: the controller's
// device syntax without bit numbers, an optional station, and the default
// station as its only setting.

#include "driverdlls/framework/LdAddressDriver.h"
#include "driverdlls/framework/LdAddressText.h"
#include "driverdlls/framework/LdCatalogue.h"
#include "driverdlls/framework/LdConfigSheet.h"
#include "driverdlls/framework/LdStationDriver.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

const LdModelRecord kModels[] = {
    {"MelsecQ", "QnA Series"},
};
// The 1 after kModels is its entry count, written by hand, so it must grow with that table.
const LdProtocolRecord kProtocols[] = {
    {"Melsec Q DP", "QnA Profibus DP", kModels, 1, "QnA Profibus DP", "Qdp", 0x0100010D, {1, 1, 1, 1}},
};

struct Device {
    const char* name;
    // Compare orders devices by this one character, so each row needs its own. The S devices take
    // lower-case letters, which keeps SM10 and M10 from comparing equal.
    char sortCode;
    // The radix for reading and for printing the number: W1F is stored as 31 and printed as 1F
    // again, and AddressBase reports 16 for it.
    int base;
    bool digital;
};
// Two-letter names are tried before one-letter ones.
const Device kDevices[] = {
    {"SM", 'm', 10, true}, {"SB", 'b', 16, true}, {"SD", 'd', 10, false}, {"SW", 'w', 16, false}, {"X", 'X', 16, true},
    {"Y", 'Y', 16, true},  {"M", 'M', 10, true},  {"B", 'B', 16, true},   {"D", 'D', 10, false},  {"W", 'W', 16, false},
    {"R", 'R', 10, false}, {"T", 'T', 10, false}, {"C", 'C', 10, false},  {"L", 'L', 10, true},
};

// Marks an address without a station. It takes one value of the byte, which is why parse accepts
// explicit stations up to 254.
constexpr uint8_t kNoStation = 255;

// The default hooks of LdAddressDriver read number, typeCode and indexRegister by name, so these
// names must stay. The width of number also bounds AddIO: D65535 plus 1 fails. device points into
// the static kDevices table, so copies share it and nothing frees it.
struct DpAddress {
    uint8_t typeCode = 0;
    uint8_t indexRegister = 0;
    const Device* device = nullptr;
    uint16_t number = 0;
    uint8_t station = kNoStation;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads station, device and number from left to right, with pos marking how far it has got.
// "5:W1F" gives station 5, device W and number 31. On false, the address may be partly filled and
// must not be used.
bool parse(const char* text, DpAddress& a)
{
    a = DpAddress{};
    std::string s = LdUpper(text);
    size_t pos = s.find_first_not_of(' ');
    if (pos == std::string::npos)
        return false;
    // A station: decimal digits and ':'.
    size_t digits = pos;
    // Looks ahead without moving pos, because digits count as a station only when a ':' follows
    // them.
    while (digits < s.size() && isDigit(s[digits]))
        ++digits;
    if (digits > pos && digits < s.size() && s[digits] == ':') {
        int64_t station = 0;
        LdReadNumber(s, pos, 10, false, station);
        if (station >= kNoStation)
            return false; // the station field takes 0 to 254
        a.station = uint8_t(station);
        pos = digits + 1;
    }
    a.device = LdMatchDevice(s, pos, kDevices);
    if (!a.device)
        return false;
    int64_t number = 0;
    if (!LdReadNumber(s, pos, a.device->base, false, number) || number > 0xFFFF)
        return false;
    a.number = uint16_t(number);
    // No bit numbers: a '.' and what follows are ignored.
    std::string rest =
        s.substr(pos, s.find('.', pos) == std::string::npos ? std::string::npos : s.find('.', pos) - pos);
    // rest stops before the first '.', so a type suffix or index register written after it is not
    // found.
    a.typeCode = LdFindTypeSuffix(rest, 0);
    a.indexRegister = LdFindIndexRegister(rest, 0);
    return true;
}

// The inverse of parse, in a uniform spelling: "5:w1f" comes back as "05:W1F". An address without
// a station gets no prefix.
bool format(const DpAddress& a, std::string& text)
{
    if (!a.device)
        return false;
    char buffer[64];
    text.clear();
    if (a.station != kNoStation) {
        std::snprintf(buffer, sizeof buffer, "%02d:", a.station);
        text += buffer;
    }
    text += a.device->name;
    std::snprintf(buffer, sizeof buffer, a.device->base == 16 ? "%X" : "%d", a.number);
    text += buffer;
    LdAppendIndexAndType(text, a.indexRegister, a.typeCode, ",");
    return true;
}

class DpDriver : public LdAddressDriver<DpDriver, DpAddress, LdStationDriver> {
public:
    static bool Parse(const char* text, DpAddress& a) { return parse(text, a); }
    static bool Format(const DpAddress& a, std::string& text) { return format(a, text); }
    // This method, IsAnalogAddress and Compare use a.device without a null check, so they need an
    // address that parse has accepted. The base class calls them after a successful Parse.
    static bool IsDigitalAddress(const DpAddress& a) { return a.device->digital; }
    static bool IsAnalogAddress(const DpAddress& a) { return !a.device->digital; }
    static int Compare(const DpAddress& a, const DpAddress& b)
    {
        int r = LdCompare(a.station, b.station);
        if (!r)
            r = LdCompare(a.device->sortCode, b.device->sortCode);
        if (!r)
            r = LdCompare(a.number, b.number);
        return r;
    }

    int16_t Init() override { return InitDefaultSelection(); }

    int16_t IsFunctionSupported(uint16_t function) override { return function == 1 || function == 3 ? 1 : 0; }

    int16_t IsFunctionValidOnPort(uint16_t function, uint16_t portKind) override
    {
        return function == 5 && portKind == 9 ? 1 : 0;
    }

    int16_t CanRunWithResources(uint16_t count, const uint16_t* portKinds) override
    {
        // Port kind 9 also stands in IsFunctionValidOnPort and GetDefaultSerialCommPar; the three
        // must change together.
        return RunsOnPortKind(9, count, portKinds);
    }

    int16_t GetDefaultSerialCommPar(uint16_t* portKind, uint32_t* baudRate, uint16_t* dataBits, uint16_t* stopBits,
                                    char* parity) override
    {
        return WriteSerialCommPar(9, 9600, 8, 1, 'N', portKind, baudRate, dataBits, stopBits, parity);
    }

    int16_t GetDefaultDatatype(const char*, uint32_t*) override { return 0; }

    // Replaces the base version and does not call CheckAddress, so a CheckAddress hook added to
    // this class would need a call here too.
    int16_t ValidateIO(const char* address) override
    {
        DpAddress a;
        return parse(address, a) ? 1 : LdInvalidIO();
    }

    int16_t AddressBase(const char* address) override
    {
        DpAddress a;
        // Text that does not parse, the empty text included, answers 10 instead of an error.
        return parse(address, a) ? int16_t(a.device->base) : 10;
    }

    int16_t MaxLenAddress() override { return 16; }

    // The sheet shows the About page alone.
    int16_t Configure(uint16_t, const uint16_t*, const char* const*) override { return LdRunAboutSheet(); }
};

} // namespace

const LdCatalogue g_ldCatalogue = {"MITSUBISHI", "MELSEC", kProtocols, 1, false, nullptr};

std::unique_ptr<LdDriver> LdCreateDriver() { return std::make_unique<DpDriver>(); }
