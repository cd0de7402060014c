#pragma once
// The test driver library (driverdlls/testdriver) for tests that need a
// controller driver: a real driver library loaded through PLCDriver.
//
// Its catalogue: protocol "Test Serial" (models "TS-1", "TS-2", "TS-3") and
// "Test Net" ("TN-1"). Addresses: an optional type prefix ("+", "L", "L+",
// "RF"; registers; "R" the reset bit), then D (16-bit register) or M (bit)
// and 1 to 4 digits; "D9000" is its clock address. With protocol "Test Net"
// its address base is 16 and its reset datatype has no prefix. Names: "Speed" D100, "Start" M0,
// "Stop" M1 (protocol "Test Serial" only: "Test Net" keeps no names). Configuration strings "Station" (0-31) and
// "Variant" (0/1). Its compound validation refuses every use of the bit "M9999" (the error's first text is the address
// as received). Its ld_GetAppFlags answers the word it was given by ld_SetAppFlags.

#include "drivers/PLCDriver.h"

#include <memory>

// The complete test driver; the older build of it (same file title, version
// 1.5 against 2.0); one without ld_GetDefaultClockIO; one without any of
// the optional exports.
const char* TestDriverPath();
const char* OldTestDriverPath();
const char* TestDriverWithoutMandatoryExportPath();
const char* TestDriverWithoutOptionalExportsPath();
// The driver with small images for the download tests (600 bytes, "DRIVER 2"
// 300 bytes, version 1.02.4).
const char* DownloadTestDriverPath();

// A valid wrapper of the complete test driver (protocol "Test Serial",
// model "TS-1" selected).
std::unique_ptr<PLCDriver> OpenTestDriver();
