// The driver for QnA and Q controllers reached through their Ethernet
// module: the controller's device syntax with hexadecimal and decimal
// devices and bits of word devices, eight configuration parameters (module
// address, UDP or TCP, ports, poll and time-out values), and the choice of
// terminal driver by UDP or TCP.

#include "driverdlls/framework/LdAddressDriver.h"
#include "driverdlls/framework/LdAddressText.h"
#include "driverdlls/framework/LdCatalogue.h"
#include "driverdlls/framework/LdConfigSheet.h"
#include "driverdlls/framework/LdParameterTable.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

// Reads and writes device addresses with up to two station prefixes and an optional bit, and
// sorts, measures and shifts them on the parsed record. parse leaves a pointer into kDevices in
// that record, and the later steps take number base, kinds and sort code from it, so the digital
// and analog tests and Compare need a record that parse has accepted. EthernetDriverBase holds
// this address work and the port rules. EthernetDriver adds what depends on UDP or TCP: name,
// driver id and binary variant all follow the kProtocol parameter through IsTcp, so they change
// together with the configuration.
const LdModelRecord kModels[] = {
    {"Melsec_QnA", "QnA Series"},
    {"MELSEC_Q", "Q Series"},
};
const LdProtocolRecord kProtocols[] = {
    {"Melsec QnA E71", "QnA/Q E71 Ethernet", kModels, 2, "QnA/Q-SERIES (E71)", "DRIVER", 0x0100010F, {1, 1, 1, 1}},
};

// Positions in kParameters, used by the sheet tables and by IsTcp. A parameter added to one list
// must go to the same place in the other.
enum Row { kIpAddress, kProtocol, kModulePort, kOwnPort, kUpdateTime, kLowPoll, kTimeout, kRetries };

// The settings page: the module's address and port, the terminal's own
// port (which TCP does not use: disabled while TCP is chosen) and UDP or
// TCP; no range checks. The telegram page edits the poll interval too.
constexpr uint16_t kUdpButton = 1016;
const LdSettingsControl kSettings[] = {
    {1012, kIpAddress, LdControlKind::Text},
    {1013, kModulePort, LdControlKind::Number},
    {1014, kOwnPort, LdControlKind::Number, 0, 1, 0, kUdpButton, 1},
    {kUdpButton, kProtocol, LdControlKind::RadioGroup},
};
const LdSheetLayout kSheet = {kSettings, 4, {kUpdateTime, kLowPoll, kTimeout, kRetries}, nullptr, true};

const LdParameter kParameters[] = {
    {LD_PARAM_TEXT, "IP_Addr=", 0, "192.168.0.10", 0, 15}, {LD_PARAM_BYTE, "Protocol=", 0, nullptr, 0, 0},
    {LD_PARAM_WORD, "E71_Port=", 5001, nullptr, 0, 0},     {LD_PARAM_WORD, "My_Port=", 6010, nullptr, 0, 0},
    {LD_PARAM_WORD, "UpdateTime=", 0, nullptr, 0, 0},      {LD_PARAM_WORD, "LowPoll=", 10, nullptr, 0, 0},
    {LD_PARAM_WORD, "Timeout=", 2000, nullptr, 0, 0},      {LD_PARAM_BYTE, "Retries=", 3, nullptr, 0, 0},
};

// Flags that may be combined: T, ST and C are digital and analog and also take a bit number. A
// kInvalid device is known by name, but parse refuses it.
enum Kinds { kDigital = 1, kAnalog = 2, kTakesBit = 4, kInvalid = 8 };
struct Device {
    const char* name;
    // Ranks the devices in Compare and differs from the name for some of them: T has A and so
    // sorts before B. Each row needs a code of its own, or Compare could call items of two devices
    // equal.
    char sortCode;
    int base;
    int kinds;
};
// In the order the names are tried.
const Device kDevices[] = {
    {"X", 'X', 16, kDigital},
    {"Y", 'Y', 16, kDigital},
    {"M", 'M', 10, kDigital},
    {"L", 'L', 10, kDigital},
    {"V", 'V', 10, kDigital},
    {"B", 'B', 16, kDigital},
    {"W", 'W', 16, kAnalog | kTakesBit},
    {"T", 'A', 10, kDigital | kAnalog | kTakesBit},
    {"ST", 'G', 10, kDigital | kAnalog | kTakesBit},
    {"C", 'J', 10, kDigital | kAnalog | kTakesBit},
    {"FX", 'O', 10, kInvalid},
    {"FY", 'P', 10, kInvalid},
    {"FD", 'Q', 10, kInvalid},
    {"SM", 'S', 10, kDigital},
    {"SD", 'T', 10, kAnalog | kTakesBit},
    {"SB", 'U', 16, kDigital},
    {"SW", 'Z', 16, kAnalog | kTakesBit},
    {"DX", ']', 16, kInvalid},
    {"DY", '^', 16, kInvalid},
    {"R", 'R', 10, kAnalog | kTakesBit},
    {"ZR", '`', 10, kAnalog | kTakesBit},
    {"S", '[', 10, kDigital},
    {"Z", '_', 10, kAnalog | kTakesBit},
    {"D", 'D', 10, kAnalog | kTakesBit},
    {"F", 'F', 10, kDigital},
};

// The marks for none differ: 0 for the first prefix, 255 for the second, where 0 is therefore a
// real value. The bit is kept one higher, so that bit 0 of a word (stored as 1) differs from no
// bit at all.
struct EthernetAddress {
    uint8_t typeCode = 0;
    uint8_t indexRegister = 0;
    const Device* device = nullptr;
    uint8_t firstPrefix = 0;    // 0 none
    uint8_t secondPrefix = 255; // 255 none
    int32_t number = 0;
    uint8_t bit = 0; // bit number + 1; 0 none
};

// The decimal digits at the start of text as a station prefix; false when
// the number does not fit the 8-bit prefix field, which would otherwise
// name another station.
bool prefixValue(const std::string& text, uint8_t& prefix)
{
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + unsigned(c - '0');
        // Testing inside the loop stops at the first excess, so a long row of digits cannot
        // overflow value. Text without a leading digit gives 0.
        if (value > 255)
            return false;
    }
    prefix = uint8_t(value);
    return true;
}

bool parse(const char* text, EthernetAddress& a)
{
    a = EthernetAddress{};
    std::string s = LdUpper(text);
    size_t pos = s.find_first_not_of(' ');
    if (pos == std::string::npos)
        return false;
    size_t colon = s.find(':', pos);
    if (colon != std::string::npos) {
        if (!prefixValue(s.substr(pos, colon - pos), a.firstPrefix))
            return false;
        pos = colon + 1;
        // With one colon the number is the first prefix; only a second colon fills the second one.
        // 2:3:D10 gives 2 and 3, while 2:D10 leaves the second at 255.
        size_t second = s.find(':', pos);
        if (second != std::string::npos) {
            if (!prefixValue(s.substr(pos, second - pos), a.secondPrefix))
                return false;
            pos = second + 1;
        }
    }

    a.device = LdMatchDevice(s, pos, kDevices);
    // The refused devices stay in the table so that their names are recognised as a whole and
    // turned down here.
    if (!a.device || (a.device->kinds & kInvalid))
        return false;

    int64_t number = 0;
    if (!LdReadNumber(s, pos, a.device->base, true, number))
        return false;
    // Hexadecimal devices take the full 32-bit pattern; decimal ones the
    // signed range.
    const int64_t low = std::numeric_limits<int32_t>::min();
    const int64_t high = a.device->base == 16 ? int64_t(0xFFFFFFFF) : std::numeric_limits<int32_t>::max();
    if (number < low || number > high)
        return false;
    // Going through unsigned keeps the bit pattern: XFFFFFFFF is stored as -1, and format prints
    // it as FFFFFFFF again.
    a.number = static_cast<int32_t>(static_cast<uint32_t>(number));

    // D100.F gives bit 15, stored as 16. Both characters are then skipped, so that the searches
    // for type and index register start behind the bit digit. A point without a hexadecimal digit
    // sets no bit and is left to those searches.
    if ((a.device->kinds & kTakesBit) && pos < s.size() && s[pos] == '.') {
        int bit = pos + 1 < s.size() ? LdHexDigit(s[pos + 1]) : -1;
        if (bit >= 0) {
            a.bit = uint8_t(bit + 1);
            pos += 2;
        }
    }

    a.typeCode = LdFindTypeSuffix(s, pos);
    a.indexRegister = LdFindIndexRegister(s, pos);
    return true;
}

bool format(const EthernetAddress& a, std::string& text)
{
    if (!a.device)
        return false;
    char buffer[64];
    text.clear();
    // Prefixes are written with three digits, so 2:3:D10 comes back as 002:003:D10; one that
    // equals its mark for none is left out.
    if (a.firstPrefix != 0) {
        std::snprintf(buffer, sizeof buffer, "%03d:", a.firstPrefix);
        text += buffer;
    }
    if (a.secondPrefix != 255) {
        std::snprintf(buffer, sizeof buffer, "%03d:", a.secondPrefix);
        text += buffer;
    }
    text += a.device->name;
    if (a.device->base == 16)
        std::snprintf(buffer, sizeof buffer, "%X", static_cast<uint32_t>(a.number));
    else
        std::snprintf(buffer, sizeof buffer, "%d", a.number);
    text += buffer;
    if (a.bit) {
        std::snprintf(buffer, sizeof buffer, ".%X", a.bit - 1);
        text += buffer;
    }
    LdAppendIndexAndType(text, a.indexRegister, a.typeCode, ",");
    return true;
}

class EthernetDriverBase : public LdAddressDriver<EthernetDriverBase, EthernetAddress, LdTableDriver> {
public:
    EthernetDriverBase() : LdAddressDriver(kParameters, sizeof(kParameters) / sizeof(kParameters[0])) {}

    static bool Parse(const char* text, EthernetAddress& a) { return parse(text, a); }
    static bool Format(const EthernetAddress& a, std::string& text) { return format(a, text); }
    static bool IsDigitalAddress(const EthernetAddress& a)
    {
        // A word device becomes digital only through a bit number: D100 is not, D100.3 is. T5 is
        // digital without one and passes the analog test too.
        return (a.device->kinds & kDigital) || ((a.device->kinds & kTakesBit) && a.bit);
    }
    static bool IsAnalogAddress(const EthernetAddress& a) { return a.device->kinds & kAnalog; }
    static int Compare(const EthernetAddress& a, const EthernetAddress& b)
    {
        // Addresses without a bit come before those with one, whatever their device, so the final
        // comparison of bits only ever meets two of the same sort.
        int r = LdCompare(a.bit != 0, b.bit != 0);
        if (!r)
            r = LdCompare(a.secondPrefix, b.secondPrefix);
        if (!r)
            r = LdCompare(a.firstPrefix, b.firstPrefix);
        if (!r)
            r = LdCompare(a.device->sortCode, b.device->sortCode);
        // Compared unsigned so that hexadecimal numbers with the top bit set, which are stored as
        // negative, sort after the smaller ones: X80000000 follows X7FFFFFFF.
        if (!r)
            r = LdCompare(static_cast<uint32_t>(a.number), static_cast<uint32_t>(b.number));
        if (!r && a.bit && b.bit)
            r = LdCompare(a.bit, b.bit);
        return r;
    }

    // Bits of a word device count 16 to the word.
    static int16_t Distance(const EthernetAddress& a, const EthernetAddress& b, int32_t& difference)
    {
        // Worked in 64 bits, so neither the subtraction nor the factor 16 can overflow before the
        // range test. From D10.F to D11.2 it is 1 * 16 + (3 - 16) = 3. Only the bit of a is looked
        // at, so both addresses must have a bit or neither.
        int64_t d = int64_t(a.number) - int64_t(b.number);
        if (a.bit)
            d = d * 16 + (int64_t(a.bit) - int64_t(b.bit));
        if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
            return LdSetError(LD_ERR_ARITHMETIC);
        difference = static_cast<int32_t>(d);
        return 1;
    }

    static bool Move(EthernetAddress& a, int32_t offset)
    {
        int64_t number = a.number;
        if (a.bit) {
            // Word and bit become one running bit position, which is split again after the offset
            // is added: D10.F moved by 3 is 160 + 15 + 3 = 178, which is D11.2.
            int64_t place = number * 16 + (a.bit - 1) + offset;
            // Plain division rounds towards zero, which would give a negative bit number below
            // word 0. Rounding down keeps the bit within 0 to 15: position -1 becomes word -1, bit
            // 15.
            number = place >= 0 ? place / 16 : -((-place + 15) / 16);
            a.bit = uint8_t(place - number * 16 + 1);
        } else {
            number += offset;
        }
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            return false;
        a.number = static_cast<int32_t>(number);
        return true;
    }

    int16_t Init() override { return InitDefaultSelection(); }
    int32_t GetAppFlags() override { return 0; }

    int16_t GetSelectedPLCModel(char* protocol, uint16_t protocolLength, char* model, uint16_t modelLength) override
    {
        // Takes the half of each name pair that the caller does not ask for. Both calls may use
        // it, as its contents are never read.
        char display[256];
        if (!LdGetProtocolNames(GetProtocolIndex(), display, sizeof display, protocol, protocolLength))
            return 0;
        return LdGetPLCModelNames(GetProtocolIndex(), GetModelIndex(), display, sizeof display, model, modelLength);
    }

    int16_t IsFunctionSupported(uint16_t function) override
    {
        return function == 1 || function == 3 || function == 4 ? 1 : 0;
    }

    int16_t IsFunctionValidOnPort(uint16_t function, uint16_t portKind) override
    {
        if (function == 2)
            return LdDriverImpl::IsFunctionValidOnPort(function, portKind);
        // Function 5 is tied to the network port kind; function 2 is left to the general rule, and
        // other functions get 0 on each port.
        if (function == 5)
            return portKind == 11 ? 1 : 0;
        return 0;
    }

    int16_t CanRunWithResources(uint16_t count, const uint16_t* portKinds) override
    {
        return RunsOnPortKind(11, count, portKinds);
    }

    int16_t AddressBase(const char* address) override
    {
        // The base depends on the device, so the address has to be parsed: X10 answers 16 and D10
        // answers 10. Text that parse refuses counts as decimal.
        EthernetAddress a;
        return parse(address, a) ? int16_t(a.device->base) : 10;
    }

    int16_t MaxLenAddress() override { return 17; }

    int16_t Configure(uint16_t, const uint16_t*, const char* const*) override
    {
        return LdRunConfigSheet(*this, kSheet);
    }

    // The module is reached over the network (port kind 11): there are no
    // serial settings, so they come back as zeros.
    int16_t GetDefaultSerialCommPar(uint16_t* portKind, uint32_t* baudRate, uint16_t* dataBits, uint16_t* stopBits,
                                    char* parity) override
    {
        return WriteSerialCommPar(11, 0, 0, 0, 0, portKind, baudRate, dataBits, stopBits, parity);
    }

protected:
    // Reads the parameter afresh at each call. Its default is 0, so an unconfigured driver is a
    // UDP one.
    bool IsTcp() const { return ConfigNumber(kProtocol) == 1; }
};

class EthernetDriver : public EthernetDriverBase {
public:
    int16_t GetDriverInfo(char* name, uint16_t length, uint32_t* version, uint32_t* driverId) override
    {
        // The outputs for version and driver id may be null, and they are written only after the
        // version lookup and the copying of the name have both succeeded.
        uint32_t v = 0;
        if (!LdGetDefaultBinaryVersion(GetProtocolIndex(), &v))
            return 0;
        if (!LdCopyToBuffer(name, length, IsTcp() ? "QnA/Q-SERIES (E71) TCP" : "QnA/Q-SERIES (E71) UDP"))
            return 0;
        if (version)
            *version = v;
        // The UDP id repeats the one in kProtocols; the TCP id stands only here.
        if (driverId)
            *driverId = IsTcp() ? 0x01000114u : 0x0100010Fu;
        return 1;
    }

protected:
    // Must follow the same choice as the name and id in GetDriverInfo, so that all three describe
    // one terminal driver.
    uint16_t BinaryVariant() const override { return IsTcp() ? 1 : 0; }
};

} // namespace

const LdCatalogue g_ldCatalogue = {"MITSUBISHI", "MELSEC", kProtocols, 1, false, "_BetaFlag_0"};

// The caller owns the new driver. It has to be the derived class, because the base does not tell
// UDP from TCP in its driver information.
std::unique_ptr<LdDriver> LdCreateDriver() { return std::make_unique<EthernetDriver>(); }
