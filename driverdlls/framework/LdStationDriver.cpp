/*
 * Holds a single 16-bit station number and converts it to and from two text forms. Pending pairs
 * and the transaction string both read the number with LdReadDecimal and keep its low 16 bits, so
 * "65537" gives station 1. The two forms use different keys, and a change to one does not carry
 * over to the other.
 */
#include "driverdlls/framework/LdStationDriver.h"

#include "driverdlls/framework/LdParameterTable.h"

int16_t LdStationDriver::SetDefaultConfiguration()
{
    station_ = 0;
    return 1;
}

int16_t LdStationDriver::GetConfigurationString(uint16_t index, char* key, uint16_t keyLength, char* value,
                                                uint16_t valueLength)
{
    if (index != 0)
        return LdSetError(LD_ERR_INDEX_OUT_OF_RANGE);
    if (!LdCopyToBuffer(key, keyLength, "DefaultStation"))
        return 0;
    return LdCopyToBuffer(value, valueLength, std::to_string(station_));
}

int16_t LdStationDriver::EndConfigurationStrings()
{
    // Pairs with other keys are ignored, and the station keeps its value when no pair names it.
    for (const auto& [key, value] : pendingConfig_)
        if (key == "DefaultStation")
            station_ = static_cast<uint16_t>(LdReadDecimal(value.c_str()));
    pendingConfig_.clear();
    return 1;
}

std::string LdStationDriver::TransactionString() const { return "Station=" + std::to_string(station_) + "\n"; }

int16_t LdStationDriver::GetConfigurationTransactionStringLen()
{
    return static_cast<int16_t>(TransactionString().size());
}

int16_t LdStationDriver::GetConfigurationTransactionString(char* buffer, uint16_t length)
{
    return LdCopyToBuffer(buffer, length, TransactionString());
}

int16_t LdStationDriver::SetConfigurationTransactionString(const char* text)
{
    std::string s = text ? text : "";
    size_t at = s.find("Station=");
    // The 8 is the length of "Station=". Reading stops at the line feed by itself, as it is no
    // digit. A text without the key sets station 0 instead of keeping the old one.
    station_ = at == std::string::npos ? 0 : static_cast<uint16_t>(LdReadDecimal(s.c_str() + at + 8));
    return 1;
}
