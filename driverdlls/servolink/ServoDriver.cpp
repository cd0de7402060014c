// The servo amplifier driver: one protocol with three amplifier models, the
// amplifier's address syntax, six configuration parameters, and the choice
// of terminal driver image by model.

#include "driverdlls/framework/LdAddressText.h"
#include "driverdlls/framework/LdCatalogue.h"
#include "driverdlls/framework/LdParameterTable.h"
#include "driverdlls/servolink/ServoAddress.h"

#include <cstdlib>

namespace {

const LdModelRecord kModels[] = {
    {"MR-J2-C-S100", "MR-J2-C-S100"},
    {"MR-J2-CP-S100", "MR-J2-CP"},
    {"MR-J2-CL-S100", "MR-J2-CL"},
};
const LdProtocolRecord kProtocols[] = {
    {"MR-J2-C-S100", "MR-J2-C-S100", kModels, 3, "MRJ2", "DRIVER", 0x01000116, {1, 1, 1, 1}},
};

enum Row { kDefaultStation, kAlarmUpdateTime, kLowPoll, kTimeout, kRetries, kModel };
const LdParameter kParameters[] = {
    {LD_PARAM_BYTE, "DefaultStation=", 0, nullptr, 0, 0}, {LD_PARAM_WORD, "AlarmUpdateTime=", 5000, nullptr, 0, 0},
    {LD_PARAM_WORD, "LowPoll=", 10, nullptr, 0, 0},       {LD_PARAM_WORD, "Timeout=", 2000, nullptr, 0, 0},
    {LD_PARAM_BYTE, "Retries=", 3, nullptr, 0, 0},        {LD_PARAM_MODEL, "Model=", 0, nullptr, 0, 0},
};

// The last distances between two "PT" addresses, in numbers and in
// sub-addresses: they tell AddIO which part of a "PT" address to move.
int32_t g_ptNumberDistance = 0;
int32_t g_ptSubDistance = 0;

// Formats an address that arithmetic produced; it must read back as the same
// place, else the arithmetic left the device's range.
int16_t giveMoved(const ServoAddress& a, char* buffer, uint16_t length)
{
    std::string text;
    ServoAddress check;
    if (!FormatServoAddress(a, text) || !ParseServoAddress(text.c_str(), check) || check.number != a.number ||
        check.subAddress != a.subAddress)
        return LdSetError(LD_ERR_ARITHMETIC);
    return LdCopyToBuffer(buffer, length, text);
}

class ServoDriverBase : public LdTableDriver {
public:
    ServoDriverBase() : LdTableDriver(kParameters, sizeof(kParameters) / sizeof(kParameters[0])) {}

    int16_t Init() override { return InitDefaultSelection(); }
    int32_t GetAppFlags() override { return 0; }

    int16_t IsFunctionValidOnPort(uint16_t function, uint16_t portKind) override
    {
        if (function == 2)
            return LdDriverImpl::IsFunctionValidOnPort(function, portKind);
        if (function == 5)
            return portKind == 1 || portKind == 2 ? 1 : 0;
        return 0;
    }

    int16_t ValidateIO(const char* address) override
    {
        ServoAddress a;
        return ParseServoAddress(address, a) ? 1 : LdInvalidIO();
    }

    int16_t IOToConvNotation(const char* address, char* buffer, uint16_t length) override
    {
        if (!ValidateIO(address))
            return 0;
        return LdCopyToBuffer(buffer, length, LdToSimplIO(address));
    }

    int16_t IOFromConvNotation(const char* text, char* buffer, uint16_t length) override
    {
        return LdCopyToBuffer(buffer, length, LdFromSimplIO(text));
    }

    int16_t SubtractIO(const char* address1, const char* address2, int32_t* difference) override
    {
        ServoAddress a, b;
        if (!ParseServoAddress(address1, a) || !ParseServoAddress(address2, b))
            return LdInvalidIO();
        int32_t numbers = int32_t(a.number) - int32_t(b.number);
        int32_t result = numbers;
        if (ServoIsPT(a)) {
            int32_t subs =
                int32_t(a.subAddress == 255 ? 0 : a.subAddress) - int32_t(b.subAddress == 255 ? 0 : b.subAddress);
            g_ptNumberDistance = numbers;
            g_ptSubDistance = subs;
            result = numbers != 0 ? numbers : subs;
        } else if (ServoIsAlarm(a) && a.subAddress != 255 && b.subAddress != 255) {
            // 36 alarm bits per alarm word.
            result = numbers * 36 + (int32_t(a.subAddress) - int32_t(b.subAddress));
        }
        if (difference)
            *difference = result;
        return 1;
    }

    int16_t AddIO(const char* address, int32_t offset, char* buffer, uint16_t length) override
    {
        ServoAddress a;
        if (!ParseServoAddress(address, a))
            return LdInvalidIO();
        int64_t number = a.number;
        int64_t sub = a.subAddress;
        if (ServoIsPT(a)) {
            if (g_ptNumberDistance != 0)
                number += offset;
            if (g_ptSubDistance != 0)
                sub += offset;
        } else if (ServoIsAlarm(a) && a.subAddress != 255) {
            int64_t place = number * 36 + (sub - 1) + offset;
            if (place < 0)
                return LdSetError(LD_ERR_ARITHMETIC);
            number = place / 36;
            sub = place % 36 + 1;
        } else {
            number += offset;
        }
        if (number < 0 || number > 0xFFFF || sub < 0 || sub > 255)
            return LdSetError(LD_ERR_ARITHMETIC);
        a.number = static_cast<uint16_t>(number);
        a.subAddress = static_cast<uint8_t>(sub);
        if (ServoIsPT(a))
            a.typeCode = a.subAddress == 1 ? 13 : 3;
        return giveMoved(a, buffer, length);
    }

    int16_t CmpIO(const char* address1, const char* address2, int16_t* result) override
    {
        ServoAddress a, b;
        if (!ParseServoAddress(address1, a) || !ParseServoAddress(address2, b))
            return LdInvalidIO();
        int r = 0;
        if (a.station != b.station)
            r = a.station < b.station ? -1 : 1;
        else if (a.device != b.device)
            r = a.device < b.device ? -1 : 1;
        else if (a.number != b.number)
            r = a.number < b.number ? -1 : 1;
        else if (a.subAddress != 255 && b.subAddress != 255 && a.subAddress != b.subAddress)
            r = a.subAddress < b.subAddress ? -1 : 1;
        if (result)
            *result = static_cast<int16_t>(r);
        return 1;
    }

    int16_t IsDigital(const char* address) override
    {
        ServoAddress a;
        return ParseServoAddress(address, a) ? (ServoIsDigital(a) ? 1 : 0) : LdInvalidIO();
    }

    int16_t IsAnalog(const char* address) override
    {
        ServoAddress a;
        return ParseServoAddress(address, a) ? (ServoIsAnalog(a) ? 1 : 0) : LdInvalidIO();
    }

    int16_t AddressBase(const char*) override { return 10; }
    int16_t MaxLenAddress() override { return 10; }

    int16_t SplitIO(const char* address, char* device, uint16_t length, uint32_t* datatype, int16_t* subIndex) override
    {
        ServoAddress a;
        if (!ParseServoAddress(address, a))
            return LdInvalidIO();
        uint32_t type = 0;
        if (ServoIsAnalog(a))
            type = DatatypeFromTypeCode(a.typeCode);
        else if (ServoIsDigital(a))
            type = a.typeCode == 4 ? LD_DT_INVERTED_BIT : LD_DT_BIT;
        ServoAddress plain = a;
        plain.typeCode = 0;
        plain.indexRegister = 0;
        std::string text;
        if (!FormatServoAddress(plain, text))
            return LdInvalidIO();
        if (datatype)
            *datatype = type;
        if (subIndex)
            *subIndex = a.indexRegister;
        return LdCopyToBuffer(device, length, text);
    }

    int16_t BuildIO(const char* device, uint32_t datatype, int16_t subIndex, char* buffer, uint16_t length) override
    {
        ServoAddress a;
        if (!ParseServoAddress(device, a))
            return LdInvalidIO();
        a.typeCode = TypeCodeFromDatatype(datatype);
        a.indexRegister = static_cast<uint8_t>(subIndex);
        std::string text;
        if (!FormatServoAddress(a, text))
            return LdInvalidIO();
        return LdCopyToBuffer(buffer, length, text);
    }

    int16_t CompoundValidate() override { return 1; }
    int16_t IsResourceUsed(uint16_t) override { return 0; }
    int16_t GetDefaultClockIO(char* buffer, uint16_t length) override { return LdCopyToBuffer(buffer, length, ""); }

    int16_t GetDefaultSerialCommPar(uint16_t* portKind, uint32_t* baudRate, uint16_t* dataBits, uint16_t* stopBits,
                                    char* parity) override
    {
        return WriteDefaultSerialCommPar(1, 19200, 'E', 1, 8, portKind, baudRate, dataBits, stopBits, parity);
    }

protected:
    bool IsCpModel() const { return ConfigNumber(kModel) == 1; }
};

class ServoDriver : public ServoDriverBase {
public:
    int16_t GetDriverInfo(char* name, uint16_t length, uint32_t* version, uint32_t* driverId) override
    {
        uint32_t v = 0;
        if (!LdGetDefaultBinaryVersion(GetProtocolIndex(), &v))
            return 0;
        if (!LdCopyToBuffer(name, length, IsCpModel() ? "MRJ2 CP" : "MRJ2 C & CL"))
            return 0;
        if (version)
            *version = v;
        if (driverId)
            *driverId = IsCpModel() ? 0x01000117u : 0x01000116u;
        return 1;
    }

protected:
    uint16_t BinaryVariant() const override { return IsCpModel() ? 0 : 1; }
};

} // namespace

const LdCatalogue g_ldCatalogue = {"MITSUBISHI", "MELSERVO", kProtocols, 1, false, "_BetaFlag_0"};

LdDriver* LdCreateDriver() { return new ServoDriver; }
