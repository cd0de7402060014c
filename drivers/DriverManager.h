#pragma once
// Finding and opening the installed controller drivers. The machine-wide
// settings key "Software\<company>\Shared Files\HMI Drivers" names the driver
// folder (value "Dir") and, in every other value, the path of one further
// driver library; both must be absolute paths (a relative one is refused).
// A scan tests every candidate with a full load and keeps
// those that fit the edition and the terminal.

#include "drivers/DriverSelection.h"
#include "platform/base/CString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class PLCDriver;
class DocTerminal;

// The file name extension of driver libraries.
inline constexpr const char* kDriverLibraryExtension = ".so";

// The company word of the machine-wide driver key ("Ostrels" in the main
// edition); the application sets its edition's word at start-up.
void SetDriverKeyCompany(const char* company);
// "Software\<company>\Shared Files\HMI Drivers".
CString GetDriverKeyPath();

// The current project's terminal, asked when a scan names no model; the
// project installs it (none: no terminal, no terminal filter).
void SetCurrentTerminalLookup(std::function<DocTerminal*()> lookup);

// Fills the list with the full paths of the usable drivers for the terminal
// model (0: the current project's terminal, if any) and answers their number.
// The libraries come from the driver key's folder ("Dir") and its further
// values; where the settings name no folder, from the "drivers" folder
// beside the program, where the build puts the drivers that come with it.
int ScanDrivers(std::vector<CString>& list, int terminalId);
// Empties the program-wide driver list and marks the first scan as done, so
// that later scans show no messages.
void InvalidateDriverCache();
// The "Dir" value of the driver key; "" when it is missing.
CString GetDriverDirectory();
// The folder the scan reads its libraries from: "Dir", else the "drivers"
// folder beside the program; "" when neither is known.
CString GetDriverScanFolder();

// The folder of the published driver list and cabinets (an https://
// address ending in "/"): the value "Folder" of the machine-wide key
// "Software\<company>\Shared Files\HMI Driver Download", beside the
// driver key; the edition's own address when it is not set.
CString GetDriverDownloadKeyPath();
CString GetDriverDownloadFolder();

// The built-in driver of slot 8: "DRVAP" with the library extension, in the
// program's own folder (tests name another folder, which then also holds
// the "drivers" folder; null restores it).
void SetInternalDriverFolder(const char* folder);
CString GetInternalDriverPath();

// Every driver returned is valid; null when none.
std::unique_ptr<PLCDriver> OpenSelectedDriver(const DriverSelection& selection, int terminalId);
std::unique_ptr<PLCDriver> OpenInternalDriver();
std::unique_ptr<PLCDriver> OpenFirstDriver(int terminalId);
std::unique_ptr<PLCDriver> FindDriverByInfoId(uint32_t driverId);

std::unique_ptr<PLCDriver> OpenLegacyDriverById(int modelId, uint16_t variant, int c24, int dp, int terminalId);
std::unique_ptr<PLCDriver> OpenLegacyDriverByName(const char* modelName, uint16_t variant, int c24, int dp,
                                                  int terminalId);
std::unique_ptr<PLCDriver> OpenLegacyDriverByIdAndText(int modelId, const char* variantText, int c24, int dp,
                                                       int terminalId);
std::unique_ptr<PLCDriver> OpenLegacyDriverByNameAndText(const char* modelName, const char* variantText, int c24,
                                                         int dp, int terminalId);
