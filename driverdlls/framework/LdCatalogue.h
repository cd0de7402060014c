#pragma once
// The constant catalogue of a driver library: vendor and brand, the protocols
// and for each its controller models, and the driver images the library
// carries for the terminal families. The catalogue functions take no handle;
// the exports check the handle first.

#include <cstdint>

struct LdModelRecord {
    const char* name;        // internal name, stored in project configurations
    const char* displayName; // shown to the user
};

struct LdProtocolRecord {
    const char* name;
    const char* displayName;
    const LdModelRecord* models;
    uint32_t modelCount;
    const char* driverName;         // name of the terminal driver (ld_GetDriverInfo)
    const char* binaryResourceName; // name of the driver images
    uint32_t driverId;
    uint16_t interfaceVersions[4];
};

struct LdCatalogue {
    const char* vendor;
    const char* brand;
    const LdProtocolRecord* protocols;
    uint32_t protocolCount;
    // The library also serves the small terminal family "K50 v1.0" (an
    // S-record image of type 1112).
    bool servesSmallTerminal;
    // Build marker: when it ends in '1' the first model search of the
    // library's lifetime warns that this is a test build. Null: no marker.
    const char* buildMarker = nullptr;
};

// Image types.
enum : uint32_t {
    LD_IMAGE_DEFAULT = 1111, // the default image (the "K-series" terminals)
    LD_IMAGE_SRECORD = 1112, // "K50 v1.0": S-record text
    LD_IMAGE_DRIVER1 = 1113, // "DRIVER 1"; +2 per variant
    LD_IMAGE_DRIVER2 = 1114, // "DRIVER 2"; +2 per variant
};

// Family names.
inline constexpr const char* kLdFamilyDefault = "K-series";
inline constexpr const char* kLdFamilySmall = "K50 v1.0";
inline constexpr const char* kLdFamilyDriver1 = "DRIVER 1";
inline constexpr const char* kLdFamilyDriver2 = "DRIVER 2";

// Each driver library defines its catalogue.
extern const LdCatalogue g_ldCatalogue;

int16_t LdGetVendorName(char* buffer, uint16_t length);
int16_t LdGetBrandName(char* buffer, uint16_t length);
int16_t LdGetNoOfProtocols();
int16_t LdGetProtocolNames(uint16_t protocol, char* display, uint16_t displayLength, char* name, uint16_t nameLength);
int16_t LdFindProtocol(const char* name, uint16_t* index);
int16_t LdFindProtocolUI(const char* display, uint16_t* index);
int16_t LdGetNoOfPLCModels(uint16_t protocol);
int16_t LdGetPLCModelNames(uint16_t protocol, uint16_t model, char* display, uint16_t displayLength, char* name,
                           uint16_t nameLength);
int16_t LdFindPLCModel(uint16_t protocol, const char* name, uint16_t* index);
int16_t LdFindPLCModelUI(uint16_t protocol, const char* display, uint16_t* index);
int16_t LdGetProtocolVersions(uint16_t protocol, uint16_t model, uint16_t* first, uint16_t* second, uint16_t* third,
                              uint16_t* fourth);

// Identification of the terminal driver: name and id from the protocol
// record, version major * 65536 + minor * 256 + build from the first three
// bytes of the default image.
int16_t LdGetBinaryInfo(uint16_t protocol, char* name, uint16_t length, uint32_t* version, uint32_t* driverId);
// The version bytes of the default image; 0 and -5 when they cannot be read.
int16_t LdGetDefaultBinaryVersion(uint16_t protocol, uint32_t* version);

int16_t LdSupportsTerminal(const char* family);
int32_t LdGetDefaultBinarySize(uint16_t protocol);
int16_t LdGetDefaultBinary(uint16_t protocol, unsigned char* buffer, uint32_t offset, uint32_t length);
// A null family means the default image. The model index is passed along
// and not used for the choice.
int32_t LdGetTerminalBinarySize(const char* family, uint16_t protocol, uint16_t model, uint16_t variant);
int16_t LdGetTerminalBinary(const char* family, uint16_t protocol, uint16_t model, unsigned char* buffer,
                            uint32_t offset, uint32_t length, uint16_t variant);
