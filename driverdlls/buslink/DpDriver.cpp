// The driver for QnA and Q controllers over PROFIBUS DP: the controller's
// device syntax without bit numbers, an optional station, and the default
// station as its only setting.

#include "driverdlls/framework/LdAddressText.h"
#include "driverdlls/framework/LdCatalogue.h"
#include "driverdlls/framework/LdStationDriver.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const LdModelRecord kModels[] = {
    {"MelsecQ", "QnA Series"},
};
const LdProtocolRecord kProtocols[] = {
    {"Melsec Q DP", "QnA Profibus DP", kModels, 1, "QnA Profibus DP", "Qdp", 0x0100010D, {1, 1, 1, 1}},
};

struct Device {
    const char* name;
    char sortCode;
    int base;
    bool digital;
};
// Two-letter names are tried before one-letter ones.
const Device kDevices[] = {
    {"SM", 'm', 10, true}, {"SB", 'b', 16, true}, {"SD", 'd', 10, false}, {"SW", 'w', 16, false}, {"X", 'X', 16, true},
    {"Y", 'Y', 16, true},  {"M", 'M', 10, true},  {"B", 'B', 16, true},   {"D", 'D', 10, false},  {"W", 'W', 16, false},
    {"R", 'R', 10, false}, {"T", 'T', 10, false}, {"C", 'C', 10, false},  {"L", 'L', 10, true},
};

constexpr uint8_t kNoStation = 255;

struct DpAddress {
    uint8_t typeCode = 0;
    uint8_t indexRegister = 0;
    const Device* device = nullptr;
    uint16_t number = 0;
    uint8_t station = kNoStation;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool parse(const char* text, DpAddress& a)
{
    a = DpAddress{};
    std::string s = LdUpper(text);
    size_t pos = s.find_first_not_of(' ');
    if (pos == std::string::npos)
        return false;
    // A station: decimal digits and ':'.
    size_t digits = pos;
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
    for (const Device& d : kDevices) {
        size_t n = std::strlen(d.name);
        if (s.compare(pos, n, d.name) == 0) {
            a.device = &d;
            pos += n;
            break;
        }
    }
    if (!a.device)
        return false;
    int64_t number = 0;
    if (!LdReadNumber(s, pos, a.device->base, false, number) || number > 0xFFFF)
        return false;
    a.number = uint16_t(number);
    // No bit numbers: a '.' and what follows are ignored.
    std::string rest =
        s.substr(pos, s.find('.', pos) == std::string::npos ? std::string::npos : s.find('.', pos) - pos);
    a.typeCode = LdFindTypeSuffix(rest, 0);
    for (size_t i = rest.find('I'); i != std::string::npos; i = rest.find('I', i + 1)) {
        if (i + 1 < rest.size() && rest[i + 1] >= '1' && rest[i + 1] <= '8') {
            a.indexRegister = uint8_t(rest[i + 1] - '0');
            break;
        }
    }
    return true;
}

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
    if (a.indexRegister >= 1 && a.indexRegister <= 8)
        text += "I" + std::to_string(a.indexRegister);
    if (a.typeCode != 0) {
        text += ",";
        text += LdTypeSuffix(a.typeCode);
    }
    return true;
}

template <typename T>
int cmp(T a, T b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

class DpDriver : public LdStationDriver {
public:
    int16_t Init() override { return InitDefaultSelection(); }

    int16_t IsFunctionSupported(uint16_t function) override { return function == 1 || function == 3 ? 1 : 0; }

    int16_t IsFunctionValidOnPort(uint16_t function, uint16_t portKind) override
    {
        return function == 5 && portKind == 9 ? 1 : 0;
    }

    int16_t CanRunWithResources(uint16_t count, const uint16_t* portKinds) override
    {
        for (uint16_t i = 0; portKinds && i < count; ++i)
            if (portKinds[i] == 9)
                return 1;
        return 0;
    }

    int16_t GetDefaultSerialCommPar(uint16_t* portKind, uint32_t* baudRate, uint16_t* dataBits, uint16_t* stopBits,
                                    char* parity) override
    {
        if (portKind)
            *portKind = 9;
        if (baudRate)
            *baudRate = 9600;
        if (dataBits)
            *dataBits = 8;
        if (stopBits)
            *stopBits = 1;
        if (parity)
            *parity = 'N';
        return 1;
    }

    int16_t GetDefaultDatatype(const char*, uint32_t*) override { return 0; }

    // An invalid text answers 0 without touching the last error.
    int16_t ValidateIO(const char* address) override
    {
        DpAddress a;
        return parse(address, a) ? 1 : 0;
    }

    int16_t IOToConvNotation(const char* address, char* buffer, uint16_t length) override
    {
        DpAddress a;
        if (!parse(address, a))
            return LdInvalidIO();
        return LdCopyToBuffer(buffer, length, LdToSimplIO(address));
    }

    int16_t IOFromConvNotation(const char* text, char* buffer, uint16_t length) override
    {
        return LdCopyToBuffer(buffer, length, LdFromSimplIO(text));
    }

    int16_t SubtractIO(const char* address1, const char* address2, int32_t* difference) override
    {
        DpAddress a, b;
        if (!parse(address1, a) || !parse(address2, b))
            return LdInvalidIO();
        if (difference)
            *difference = int32_t(a.number) - int32_t(b.number);
        return 1;
    }

    int16_t AddIO(const char* address, int32_t offset, char* buffer, uint16_t length) override
    {
        DpAddress a;
        if (!parse(address, a))
            return LdInvalidIO();
        int64_t number = int64_t(a.number) + offset;
        if (number < 0 || number > 0xFFFF)
            return LdSetError(LD_ERR_ARITHMETIC);
        a.number = uint16_t(number);
        std::string text;
        format(a, text);
        return LdCopyToBuffer(buffer, length, text);
    }

    int16_t CmpIO(const char* address1, const char* address2, int16_t* result) override
    {
        DpAddress a, b;
        if (!parse(address1, a) || !parse(address2, b))
            return LdInvalidIO();
        int r = cmp(a.station, b.station);
        if (!r)
            r = cmp(a.device->sortCode, b.device->sortCode);
        if (!r)
            r = cmp(a.number, b.number);
        if (result)
            *result = int16_t(r);
        return 1;
    }

    int16_t IsDigital(const char* address) override
    {
        DpAddress a;
        return parse(address, a) ? (a.device->digital ? 1 : 0) : LdInvalidIO();
    }

    int16_t IsAnalog(const char* address) override
    {
        DpAddress a;
        return parse(address, a) ? (a.device->digital ? 0 : 1) : LdInvalidIO();
    }

    int16_t AddressBase(const char* address) override
    {
        DpAddress a;
        return parse(address, a) ? int16_t(a.device->base) : 10;
    }

    int16_t MaxLenAddress() override { return 16; }

    int16_t SplitIO(const char* address, char* device, uint16_t length, uint32_t* datatype, int16_t* subIndex) override
    {
        DpAddress a;
        if (!parse(address, a))
            return LdInvalidIO();
        uint32_t type = !a.device->digital ? DatatypeFromTypeCode(a.typeCode)
                        : a.typeCode == 4  ? LD_DT_INVERTED_BIT
                                           : LD_DT_BIT;
        DpAddress plain = a;
        plain.typeCode = 0;
        plain.indexRegister = 0;
        std::string text;
        format(plain, text);
        if (datatype)
            *datatype = type;
        if (subIndex)
            *subIndex = a.indexRegister;
        return LdCopyToBuffer(device, length, text);
    }

    int16_t BuildIO(const char* device, uint32_t datatype, int16_t subIndex, char* buffer, uint16_t length) override
    {
        DpAddress a;
        if (!parse(device, a))
            return LdInvalidIO();
        a.typeCode = TypeCodeFromDatatype(datatype);
        a.indexRegister = uint8_t(subIndex);
        std::string text;
        format(a, text);
        return LdCopyToBuffer(buffer, length, text);
    }

    int16_t CompoundValidate() override { return 1; }
    int16_t IsResourceUsed(uint16_t) override { return 0; }
    int16_t GetDefaultClockIO(char* buffer, uint16_t length) override { return LdCopyToBuffer(buffer, length, ""); }
};

} // namespace

const LdCatalogue g_ldCatalogue = {"MITSUBISHI", "MELSEC", kProtocols, 1, false, nullptr};

LdDriver* LdCreateDriver() { return new DpDriver; }
