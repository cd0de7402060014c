#pragma once
// Address syntax of the servo amplifier: parameters, status values and
// internal flags of the amplifier, with an optional station ("nn:"), a
// sub-address (".n"), an index register ("In") and a data-type suffix.

#include <cstdint>
#include <string>

struct ServoAddress {
    uint8_t typeCode = 0;
    uint8_t indexRegister = 0; // 1-8, 0 none
    uint8_t station = 255;     // 255 none
    uint8_t device = 0;        // sort code, 0 none
    uint16_t number = 0;
    uint8_t subAddress = 255; // 255 none
    int entry = -1;           // the device's row of the device table, -1 none
};

// Parses an address text; false when it is not an address.
bool ParseServoAddress(const char* text, ServoAddress& address);
// Formats a parsed address; false when it names no device.
bool FormatServoAddress(const ServoAddress& address, std::string& text);

bool ServoIsDigital(const ServoAddress& address);
bool ServoIsAnalog(const ServoAddress& address);
bool ServoIsPT(const ServoAddress& address);
bool ServoIsAlarm(const ServoAddress& address);
