// The driver for FX controllers on their programming port: the FX device
// syntax with octal inputs and outputs, bit numbers and counts, the range
// check of each controller model, and the preset data types of timers and
// counters.

#include "driverdlls/cpulink/FxDeviceEntry.h"
#include "driverdlls/framework/LdAddressDriver.h"
#include "driverdlls/framework/LdAddressText.h"
#include "driverdlls/framework/LdCatalogue.h"
#include "driverdlls/framework/LdConfigSheet.h"
#include "driverdlls/framework/LdStationDriver.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Each name except MelsecFXn has a row in kModelRanges, matched by this text. A name changed in
// one table alone turns off the range check for that model.
const LdModelRecord kModels[] = {
    {"MelsecFXn", "FX Series"}, {"MelsecFX0", "FX0"}, {"Melsec_FX0n", "FX0N"}, {"FX0s", "FX0S"}, {"FX1n", "FX1N"},
    {"FX1s", "FX1S"},           {"MelsecFX2", "FX"},  {"Melsec_FX2C", "FX2C"}, {"FX2n", "FX2N"}, {"FXu", "FXU"},
};
const LdProtocolRecord kProtocols[] = {
    {"Melsec FX CPU", "FX CPU Protocol", kModels, 10, "FX-SERIES (CPU)", "FX", 0x01000102, {1, 1, 1, 1}},
};

// ---- Model ranges ---------------------------------------------------------

struct Range {
    // Both ends belong to the range.
    int low, high;
};
// The valid numbers of one device letter. Slots left out of an initializer become {0, 0}, which
// would read as a range holding number 0, so a list shorter than four needs kEnd after its last
// range. A full list, such as D of Melsec_FX2C, goes without.
struct DeviceRanges {
    char device;
    Range ranges[4]; // {0, -1} ends the list
};
struct ModelRanges {
    const char* model;
    DeviceRanges devices[7];
};

// Recognized by high being below low, not by these exact values.
constexpr Range kEnd = {0, -1};
constexpr Range kSystemM = {8000, 8255};

// X and Y limits are the parsed values, not the octal digits the user types: 15 stands for X17, 13
// for Y15 and 127 for X177. The other devices are decimal in both forms.
const ModelRanges kModelRanges[] = {
    {"MelsecFX0",
     {{'X', {{0, 15}, kEnd}},
      {'Y', {{0, 13}, kEnd}},
      {'M', {{0, 511}, kSystemM, kEnd}},
      {'S', {{0, 63}, kEnd}},
      {'T', {{0, 55}, kEnd}},
      {'C', {{0, 15}, {235, 254}, kEnd}},
      {'D', {{0, 31}, {8000, 8255}, kEnd}}}},
    {"FX0s",
     {{'X', {{0, 15}, kEnd}},
      {'Y', {{0, 13}, kEnd}},
      {'M', {{0, 511}, kSystemM, kEnd}},
      {'S', {{0, 63}, kEnd}},
      {'T', {{0, 55}, kEnd}},
      {'C', {{0, 15}, {235, 254}, kEnd}},
      {'D', {{0, 31}, {8000, 8255}, kEnd}}}},
    {"Melsec_FX0n",
     {{'X', {{0, 127}, kEnd}},
      {'Y', {{0, 127}, kEnd}},
      {'M', {{0, 511}, kSystemM, kEnd}},
      {'S', {{0, 127}, kEnd}},
      {'T', {{0, 63}, kEnd}},
      {'C', {{0, 31}, {235, 254}, kEnd}},
      {'D', {{0, 255}, {1000, 2499}, {8000, 8255}, kEnd}}}},
    {"MelsecFX2",
     {{'X', {{0, 127}, kEnd}},
      {'Y', {{0, 127}, kEnd}},
      {'M', {{0, 1023}, kSystemM, kEnd}},
      {'S', {{0, 999}, kEnd}},
      {'T', {{0, 255}, kEnd}},
      {'C', {{0, 255}, kEnd}},
      {'D', {{0, 511}, {1000, 2999}, {8000, 8255}, kEnd}}}},
    {"Melsec_FX2C",
     {{'X', {{0, 223}, kEnd}},
      {'Y', {{0, 223}, kEnd}},
      {'M', {{0, 1535}, kSystemM, kEnd}},
      {'S', {{0, 999}, kEnd}},
      {'T', {{0, 255}, kEnd}},
      {'C', {{0, 255}, kEnd}},
      {'D', {{0, 999}, {1000, 2999}, {6000, 7999}, {8000, 8255}}}}},
    {"FX2n",
     {{'X', {{0, 255}, kEnd}},
      {'Y', {{0, 255}, kEnd}},
      {'M', {{0, 3071}, kSystemM, kEnd}},
      {'S', {{0, 999}, kEnd}},
      {'T', {{0, 255}, kEnd}},
      {'C', {{0, 255}, kEnd}},
      {'D', {{0, 8255}, kEnd}}}},
    {"FXu",
     {{'X', {{0, 255}, kEnd}},
      {'Y', {{0, 255}, kEnd}},
      {'M', {{0, 1535}, kSystemM, kEnd}},
      {'S', {{0, 999}, kEnd}},
      {'T', {{0, 255}, kEnd}},
      {'C', {{0, 255}, kEnd}},
      {'D', {{0, 2999}, {6000, 7999}, {8000, 8255}, kEnd}}}},
    {"FX1s",
     {{'X', {{0, 15}, kEnd}},
      {'Y', {{0, 13}, kEnd}},
      {'M', {{0, 511}, kSystemM, kEnd}},
      {'S', {{0, 127}, kEnd}},
      {'T', {{0, 63}, kEnd}},
      {'C', {{0, 31}, {235, 255}, kEnd}},
      {'D', {{0, 255}, {1000, 2499}, {8000, 8255}, kEnd}}}},
    {"FX1n",
     {{'X', {{0, 127}, kEnd}},
      {'Y', {{0, 127}, kEnd}},
      {'M', {{0, 1535}, kSystemM, kEnd}},
      {'S', {{0, 999}, kEnd}},
      {'T', {{0, 255}, kEnd}},
      {'C', {{0, 255}, kEnd}},
      {'D', {{0, 8255}, kEnd}}}},
};

// Null: the model checks no ranges.
const ModelRanges* rangesOf(const std::string& model)
{
    // The comparison ignores case. MelsecFXn has no row, so it ends at the null below and
    // CheckAddress then accepts each number that parse does.
    for (const ModelRanges& m : kModelRanges)
        if (strcasecmp(m.model, model.c_str()) == 0)
            return &m;
    return nullptr;
}

// Tells whether one of the device's ranges holds the number. With MelsecFX0, C240 passes through
// the second range, while C100 falls between the two and fails. A device without a row fails as
// well.
bool inRanges(const ModelRanges& m, char device, int number)
{
    for (const DeviceRanges& d : m.devices) {
        if (d.device != device)
            continue;
        for (const Range& r : d.ranges) {
            // Stops at the end mark, before the zero-filled slots behind it are tested.
            if (r.high < r.low)
                break;
            if (number >= r.low && number <= r.high)
                return true;
        }
    }
    return false;
}

// ---- Address syntax -------------------------------------------------------

constexpr uint8_t kBitFlag = 0x80;

// A parsed FX address. A bit and a count share one byte and exclude each other: D10.F stores 0x80
// | 16 = 0x90, and M0-16 stores 16. Counts stop at 32, so they cannot reach the flag bit.
struct FxAddress {
    uint8_t typeCode = 0;
    uint8_t indexRegister = 0;
    char device = 0;        // 0 none (the empty text)
    uint8_t bitOrCount = 0; // kBitFlag | bit + 1, or a count 1-32; 0 none
    uint16_t number = 0;

    bool HasBit() const { return bitOrCount & kBitFlag; }
    bool HasCount() const { return bitOrCount && !HasBit(); }
};

bool isOctal(char device) { return device == 'X' || device == 'Y'; }

// Reads device letter, number, then a bit or a count, and last the type and index register. Empty
// text succeeds with device 0, so callers must allow for an address without a device; text of
// blanks alone fails. On false, the address may be partly filled.
bool parse(const char* text, FxAddress& a)
{
    a = FxAddress{};
    std::string s = LdUpper(text);
    if (s.empty() || s[0] == '\n')
        return true;
    size_t start = s.find_first_not_of(' ');
    // This syntax has no station prefix, so a ':' anywhere makes the text invalid.
    if (start == std::string::npos || s.find(':') != std::string::npos)
        return false;
    s = s.substr(start);
    // The digit must follow the letter directly: "D10" passes, "D 10" and "D" do not. The size
    // test comes before s[1] is looked at.
    if (std::strchr("XYMSTCD", s[0]) == nullptr || s.size() < 2 || s[1] < '0' || s[1] > '9')
        return false;
    a.device = s[0];
    size_t pos = 1;
    int64_t number = 0;
    if (isOctal(a.device)) {
        // Refuses a text such as X18 outright, so the result does not depend on what the octal
        // reader does with an 8. X10 is read as 8.
        if (s.find_first_of("89") != std::string::npos)
            return false;
        LdReadNumber(s, pos, 8, false, number);
    } else {
        LdReadNumber(s, pos, 10, false, number);
    }
    if (number > 0xFFFF)
        return false; // beyond the 16-bit device number
    a.number = static_cast<uint16_t>(number);

    // The size test guards the look at the digit after the '.'. One hex digit is taken, so bits
    // run from 0 to F. When a bit is found, the count branch is skipped: D10.3-4 keeps bit 3 and
    // no count.
    if (pos < s.size() && s[pos] == '.' && (a.device == 'T' || a.device == 'C' || a.device == 'D') &&
        pos + 1 < s.size() && LdHexDigit(s[pos + 1]) >= 0) {
        a.bitOrCount = uint8_t(kBitFlag | (LdHexDigit(s[pos + 1]) + 1));
    } else {
        size_t dash = s.find('-', pos);
        // Without a dash this wraps round to 0, which does no harm because the npos test below
        // comes before the read.
        size_t p = dash + 1;
        int64_t count = 0;
        // A count of 0 is treated as no count, and larger ones are cut to 32: M0-40 becomes M0-32.
        if (dash != std::string::npos && LdReadNumber(s, p, 10, false, count) && count > 0)
            a.bitOrCount = uint8_t(count > 32 ? 32 : count);
    }

    a.typeCode = LdFindTypeSuffix(s, 2);
    a.indexRegister = LdFindIndexRegister(s, 1);
    return true;
}

// Writes X and Y numbers in octal again, so AddIO on X7 with offset 1 gives X10. The empty address
// that parse accepts has no text form here, so AddIO, SplitIO and BuildIO report it as invalid.
bool format(const FxAddress& a, std::string& text)
{
    if (!a.device)
        return false;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, isOctal(a.device) ? "%c%o" : "%c%d", a.device, a.number);
    text = buffer;
    if (a.HasBit()) {
        // Undoes the packing of parse: 0x90 without the flag is 16, less 1 is 15, printed as F.
        std::snprintf(buffer, sizeof buffer, ".%X", (a.bitOrCount & ~kBitFlag) - 1);
        text += buffer;
    } else if (a.HasCount()) {
        text += "-" + std::to_string(a.bitOrCount);
    }
    LdAppendIndexAndType(text, a.indexRegister, a.typeCode);
    return true;
}

// M0 and T5 are digital, D10 is not. A bit makes a data register digital (D10.3), and a count
// makes a group of bits a word (M0-16).
bool isDigital(const FxAddress& a)
{
    if (a.HasBit())
        return a.device == 'T' || a.device == 'C' || a.device == 'D';
    // The test of a.device is needed: strchr also finds the terminating zero, so device 0 would
    // otherwise count as digital.
    return !a.HasCount() && a.device && std::strchr("MSXYTC", a.device);
}

// T and C answer yes to both questions, as they have a contact and a current value. DatatypeOf
// asks for analog first, so a timer or counter gets a word type there, not a bit type.
bool isAnalog(const FxAddress& a) { return a.device && (!isDigital(a) || a.device == 'T' || a.device == 'C'); }

bool isTimerOrCounter(const FxAddress& a) { return a.device == 'T' || a.device == 'C'; }

class FxCpuDriver : public LdAddressDriver<FxCpuDriver, FxAddress, LdStationDriver> {
public:
    static bool Parse(const char* text, FxAddress& a) { return parse(text, a); }
    static bool Format(const FxAddress& a, std::string& text) { return format(a, text); }
    static bool IsDigitalAddress(const FxAddress& a) { return isDigital(a); }
    static bool IsAnalogAddress(const FxAddress& a) { return isAnalog(a); }
    // Orders by device letter, then number. Bit, count, type and index register are left out, so
    // D10.1 and D10.2 compare equal.
    static int Compare(const FxAddress& a, const FxAddress& b)
    {
        int r = LdCompare(a.device, b.device);
        return r ? r : LdCompare(a.number, b.number);
    }

    // The empty address is valid; a device number must lie in the ranges of
    // the selected model.
    int16_t CheckAddress(const FxAddress& a)
    {
        if (!a.device)
            return 1;
        // The model name is fetched on each call, so a newly selected model applies to the next
        // check.
        const ModelRanges* ranges = rangesOf(GetModelName());
        if (ranges && !inRanges(*ranges, a.device, a.number))
            return LdSetErrorText(LD_ERR_VALIDATION, "Invalid address");
        return 1;
    }

    // Timers and counters carry preset values.
    static uint32_t AnalogDatatype(const FxAddress& a)
    {
        // Codes 5 and 6 mean presets for T and C alone; on other devices they go to the general
        // conversion below. ApplyDatatype holds the reverse mapping, and the two must agree for
        // BuildIO to restore what SplitIO took apart.
        if (isTimerOrCounter(a) && a.typeCode == 5)
            return LD_DT_PRESET16;
        if (isTimerOrCounter(a) && a.typeCode == 6)
            return LD_DT_PRESET32;
        return LdDatatypeFromTypeCode(a.typeCode);
    }

    static bool ApplyDatatype(FxAddress& a, uint32_t datatype, int16_t subIndex)
    {
        if (isTimerOrCounter(a) && datatype == LD_DT_PRESET16)
            a.typeCode = 5;
        else if (isTimerOrCounter(a) && datatype == LD_DT_PRESET32)
            a.typeCode = 6;
        else
            a.typeCode = LdTypeCodeFromDatatype(datatype);
        a.indexRegister = uint8_t(subIndex);
        return true;
    }

    int16_t Init() override { return InitDefaultSelection(); }

    int16_t IsFunctionSupported(uint16_t function) override { return function >= 1 && function <= 4 ? 1 : 0; }

    int16_t SetDefaultConfiguration() override
    {
        preset_ = 1;
        return LdStationDriver::SetDefaultConfiguration();
    }

    // The device entry dialog; its reference text goes to the caller's
    // buffer by the buffer rule.
    int16_t IOEntry(const char* address, char* buffer, uint16_t length, int32_t) override
    {
        // The call returns when the dialog closes. After Cancel the given address is copied, so
        // the buffer is filled in that case too.
        return LdCopyToBuffer(buffer, length, FxRunDeviceEntry(address));
    }

    // The sheet shows the About page alone.
    int16_t Configure(uint16_t, const uint16_t*, const char* const*) override { return LdRunAboutSheet(); }

    int16_t BWC_TerminalSupportsPreset(uint16_t flag) override
    {
        preset_ = flag;
        return 1;
    }

    // Names a default type for C200 to C255 alone, the 32-bit counters of the FX series. Other
    // valid addresses, the empty one included, answer 0 and leave datatype untouched.
    int16_t GetDefaultDatatype(const char* address, uint32_t* datatype) override
    {
        FxAddress a;
        if (!parse(address, a))
            return LdInvalidIO();
        if (a.device != 'C' || a.number < 200 || a.number > 255)
            return 0;
        if (datatype)
            *datatype = LD_DT_UNSIGNED32;
        return 1;
    }

    int16_t AddressBase(const char* address) override
    {
        FxAddress a;
        // The empty address parses but has no device, so it needs its own test to answer 0 instead
        // of 10.
        if (!parse(address, a) || !a.device)
            return 0;
        return isOctal(a.device) ? 8 : 10;
    }

    int16_t MaxLenAddress() override { return 10; }

    int16_t GetDefaultSerialCommPar(uint16_t* portKind, uint32_t* baudRate, uint16_t* dataBits, uint16_t* stopBits,
                                    char* parity) override
    {
        // The arguments before the pointers run parity, stop bits, data bits, unlike the pointers
        // after them: 9600 baud, 7 data bits, even parity, 1 stop bit.
        return WriteDefaultSerialCommPar(1, 9600, 'E', 1, 7, portKind, baudRate, dataBits, stopBits, parity);
    }

protected:
    // The framework's presentation table, with "Float with exponent" five
    // characters wide.
    const LdValueInfo* ValueInfoTable(size_t& count) const override
    {
        // Built once, on the first call, and shared by all instances. The vector is not changed
        // afterwards and lives until the program ends, so the returned pointer stays valid.
        static const auto table = [this] {
            size_t n = 0;
            // The qualified name is needed: a plain call would come back to this override while
            // its table is still being built.
            const LdValueInfo* base = LdDriverImpl::ValueInfoTable(n);
            std::vector<LdValueInfo> t(base, base + n);
            for (LdValueInfo& v : t)
                if (v.bit == LD_DT_FLOAT_EXP)
                    v.width = 5;
            return t;
        }();
        count = table.size();
        return table.data();
    }

private:
    uint16_t preset_ = 1;
};

} // namespace

const LdCatalogue g_ldCatalogue = {"MITSUBISHI", "MELSEC", kProtocols, 1, true, nullptr};

std::unique_ptr<LdDriver> LdCreateDriver() { return std::make_unique<FxCpuDriver>(); }

// Writes the low 16 bits of value as a signed number in the base (2 to 16;
// any other base counts as 10); returns the buffer.
extern "C" __attribute__((visibility("default"))) char* itoa(int32_t value, char* buffer, int32_t base)
{
    if (!buffer)
        return buffer;
    if (base < 2 || base > 16)
        base = 10;
    // Reduces the value to 16 bits with sign: 40000 becomes 40000 - 65536 = -25536, and 65536
    // becomes 0.
    int32_t v = static_cast<int16_t>(value & 0xFFFF);
    char digits[24];
    int n = 0;
    // v is 32 bits wide, so negating -32768 gives 32768 without overflow. In base 2 that takes 16
    // digits, so with sign and terminator the caller's buffer may need 18 bytes.
    uint32_t magnitude = v < 0 ? uint32_t(-v) : uint32_t(v);
    // Runs at least once, so 0 yields the digit "0". Digits come out lowest first, and the loop
    // below writes them in reverse.
    do {
        digits[n++] = "0123456789ABCDEF"[magnitude % uint32_t(base)];
        magnitude /= uint32_t(base);
    } while (magnitude);
    char* out = buffer;
    if (v < 0)
        *out++ = '-';
    while (n)
        *out++ = digits[--n];
    *out = 0;
    return buffer;
}
