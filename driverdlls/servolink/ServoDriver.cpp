// The servo amplifier driver: one protocol with three amplifier models, the
// amplifier's address syntax, six configuration parameters, and the choice
// of terminal driver image by model.

#include "driverdlls/framework/LdAddressDriver.h"
#include "driverdlls/framework/LdAddressText.h"
#include "driverdlls/framework/LdCatalogue.h"
#include "driverdlls/framework/LdConfigSheet.h"
#include "driverdlls/framework/LdParameterTable.h"
#include "driverdlls/servolink/ServoAddress.h"

#include <cstdlib>
#include <memory>

namespace {

// The order counts: IsCpModel takes model number 1, counted from 0, as the CP row.
const LdModelRecord kModels[] = {
    {"MR-J2-C-S100", "MR-J2-C-S100"},
    {"MR-J2-CP-S100", "MR-J2-CP"},
    {"MR-J2-CL-S100", "MR-J2-CL"},
};
const LdProtocolRecord kProtocols[] = {
    {"MR-J2-C-S100", "MR-J2-C-S100", kModels, 3, "MRJ2", "DRIVER", 0x01000116, {1, 1, 1, 1}},
};

// Indexes into kParameters, so both must keep the same order. The settings page and IsCpModel find
// their parameters through these values.
enum Row { kDefaultStation, kAlarmUpdateTime, kLowPoll, kTimeout, kRetries, kModel };
const LdParameter kParameters[] = {
    {LD_PARAM_BYTE, "DefaultStation=", 0, nullptr, 0, 0}, {LD_PARAM_WORD, "AlarmUpdateTime=", 5000, nullptr, 0, 0},
    {LD_PARAM_WORD, "LowPoll=", 10, nullptr, 0, 0},       {LD_PARAM_WORD, "Timeout=", 2000, nullptr, 0, 0},
    {LD_PARAM_BYTE, "Retries=", 3, nullptr, 0, 0},        {LD_PARAM_MODEL, "Model=", 0, nullptr, 0, 0},
};

// The settings page: the default station and the alarm poll time, each an
// edit with its up-down control.
const LdSettingsControl kSettings[] = {
    {1004, kDefaultStation, LdControlKind::Number, 1005, 0, 63},
    {1008, kAlarmUpdateTime, LdControlKind::Number, 1009, 100, 10000},
};
// The 2 is the number of rows in kSettings and has to follow it.
const LdSheetLayout kSheet = {kSettings, 2, {-1, kLowPoll, kTimeout, kRetries}, nullptr, true};

// The last distances between two "PT" addresses, in numbers and in
// sub-addresses: they tell AddIO which part of a "PT" address to move.
int32_t g_ptNumberDistance = 0;
// Both distances are shared by all driver objects in the process. Distance writes them and Move
// reads them, so a "PT" address moves by the pair measured last, and stays put while both are 0.
int32_t g_ptSubDistance = 0;

// Passes itself to LdAddressDriver as a template argument, which lets the framework reach Parse,
// Format, Compare, Distance and Move without virtual calls.
class ServoDriverBase : public LdAddressDriver<ServoDriverBase, ServoAddress, LdTableDriver> {
public:
    ServoDriverBase() : LdAddressDriver(kParameters, sizeof(kParameters) / sizeof(kParameters[0])) {}

    static bool Parse(const char* text, ServoAddress& a) { return ParseServoAddress(text, a); }
    static bool Format(const ServoAddress& a, std::string& text) { return FormatServoAddress(a, text); }
    static bool IsDigitalAddress(const ServoAddress& a) { return ServoIsDigital(a); }
    static bool IsAnalogAddress(const ServoAddress& a) { return ServoIsAnalog(a); }
    // Orders by station, device sort code, number and sub-address; type and index register are
    // ignored. The sub-address counts only when both sides have one, so "PT5" compares equal to
    // "PT5.2".
    static int Compare(const ServoAddress& a, const ServoAddress& b)
    {
        int r = LdCompare(a.station, b.station);
        if (!r)
            r = LdCompare(a.device, b.device);
        if (!r)
            r = LdCompare(a.number, b.number);
        if (!r && a.subAddress != 255 && b.subAddress != 255)
            r = LdCompare(a.subAddress, b.subAddress);
        return r;
    }

    int16_t Distance(const ServoAddress& a, const ServoAddress& b, int32_t& difference)
    {
        int32_t numbers = int32_t(a.number) - int32_t(b.number);
        difference = numbers;
        if (ServoIsPT(a)) {
            // A missing sub-address counts as 0 here. PT5.3 against PT5.1 gives number distance 0
            // and sub-address distance 2, so the result is 2.
            int32_t subs =
                int32_t(a.subAddress == 255 ? 0 : a.subAddress) - int32_t(b.subAddress == 255 ? 0 : b.subAddress);
            g_ptNumberDistance = numbers;
            g_ptSubDistance = subs;
            difference = numbers != 0 ? numbers : subs;
        } else if (ServoIsAlarm(a) && a.subAddress != 255 && b.subAddress != 255) {
            // 36 alarm bits per alarm word.
            difference = numbers * 36 + (int32_t(a.subAddress) - int32_t(b.subAddress));
        }
        return 1;
    }

    // A moved address must read back as the same place, else the arithmetic
    // left the device's range.
    bool Move(ServoAddress& a, int32_t offset)
    {
        int64_t number = a.number;
        int64_t sub = a.subAddress;
        // Each part moves only if it differed in the last Distance call. After PT5.3 against
        // PT5.1, an offset of 2 changes the sub-address alone; if both parts differed, both move
        // by the full offset.
        if (ServoIsPT(a)) {
            if (g_ptNumberDistance != 0)
                number += offset;
            if (g_ptSubDistance != 0)
                sub += offset;
        } else if (ServoIsAlarm(a) && a.subAddress != 255) {
            // Sub-addresses start at 1, hence the -1 here and the +1 below. Alarm 2, bit 35 moved
            // by 3 gives place 72 + 34 + 3 = 109, which is alarm 3, bit 2.
            int64_t place = number * 36 + (sub - 1) + offset;
            // Must come before the division, which rounds toward zero: place -1 would turn into
            // alarm 0, sub-address 0.
            if (place < 0)
                return false;
            number = place / 36;
            sub = place % 36 + 1;
        } else {
            number += offset;
        }
        // Checked in 64 bits before the casts below, which would otherwise wrap 65536 to 0.
        if (number < 0 || number > 0xFFFF || sub < 0 || sub > 255)
            return false;
        a.number = static_cast<uint16_t>(number);
        a.subAddress = static_cast<uint8_t>(sub);
        // Repeats the parser's rule, since moving to or from sub-address 1 changes the type.
        if (ServoIsPT(a))
            a.typeCode = a.subAddress == 1 ? 13 : 3;
        // Parsing replaces some out-of-range numbers instead of refusing them, so success alone is
        // not enough: PT32 moved by 1 is written "PT33", reads back as 1 and is rejected by the
        // comparison. The address has already been changed by then, so a caller must drop it when
        // the result is false.
        std::string text;
        ServoAddress check;
        return FormatServoAddress(a, text) && ParseServoAddress(text.c_str(), check) && check.number == a.number &&
               check.subAddress == a.subAddress;
    }

    int16_t Init() override { return InitDefaultSelection(); }
    int32_t GetAppFlags() override { return 0; }

    int16_t IsFunctionValidOnPort(uint16_t function, uint16_t portKind) override
    {
        return SerialOnlyFunctionValidOnPort(function, portKind);
    }

    int16_t AddressBase(const char*) override { return 10; }
    int16_t MaxLenAddress() override { return 10; }

    int16_t Configure(uint16_t, const uint16_t*, const char* const*) override
    {
        return LdRunConfigSheet(*this, kSheet);
    }

    int16_t GetDefaultSerialCommPar(uint16_t* portKind, uint32_t* baudRate, uint16_t* dataBits, uint16_t* stopBits,
                                    char* parity) override
    {
        // The literals run parity, stop bits, data bits: 19200 baud, even parity, 1 stop bit, 8
        // data bits.
        return WriteDefaultSerialCommPar(1, 19200, 'E', 1, 8, portKind, baudRate, dataBits, stopBits, parity);
    }

protected:
    // Reads the setting on each call, so the driver's name, id and binary variant follow a change
    // of model.
    bool IsCpModel() const { return ConfigNumber(kModel) == 1; }
};

class ServoDriver : public ServoDriverBase {
public:
    // Nothing is written until the version has been obtained, and version and id are written only
    // after the name was copied. Either of those two pointers may be null.
    int16_t GetDriverInfo(char* name, uint16_t length, uint32_t* version, uint32_t* driverId) override
    {
        uint32_t v = 0;
        if (!LdGetDefaultBinaryVersion(GetProtocolIndex(), &v))
            return 0;
        if (!LdCopyToBuffer(name, length, IsCpModel() ? "MRJ2 CP" : "MRJ2 C & CL"))
            return 0;
        if (version)
            *version = v;
        // The CP model reports an id of its own; the other two models share the one in kProtocols.
        if (driverId)
            *driverId = IsCpModel() ? 0x01000117u : 0x01000116u;
        return 1;
    }

protected:
    uint16_t BinaryVariant() const override { return IsCpModel() ? 0 : 1; }
};

} // namespace

// The 1 is the number of rows in kProtocols.
const LdCatalogue g_ldCatalogue = {"MITSUBISHI", "MELSERVO", kProtocols, 1, false, "_BetaFlag_0"};

// The caller owns the new driver. Its configuration belongs to the object, but the "PT" distances
// are shared with any other driver created here.
std::unique_ptr<LdDriver> LdCreateDriver() { return std::make_unique<ServoDriver>(); }
