#pragma once
// The configuration of the drivers with one setting only, the default
// station: key "DefaultStation" in the configuration strings, one line
// "Station=" in the transaction string.

#include "driverdlls/framework/LdDriver.h"

#include <cstdint>
#include <string>

class LdStationDriver : public LdDriverImpl {
public:
    int16_t SetDefaultConfiguration() override;
    int16_t GetNoOfConfigurationStrings() override { return 1; }
    int16_t GetConfigurationString(uint16_t index, char* key, uint16_t keyLength, char* value,
                                   uint16_t valueLength) override;
    int16_t EndConfigurationStrings() override;
    int16_t GetConfigurationTransactionStringLen() override;
    int16_t GetConfigurationTransactionString(char* buffer, uint16_t length) override;
    int16_t SetConfigurationTransactionString(const char* text) override;

protected:
    uint16_t DefaultStation() const { return station_; }

private:
    std::string TransactionString() const;

    uint16_t station_ = 0;
};
