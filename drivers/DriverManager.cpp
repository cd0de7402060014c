/*
 * Finds the PLC driver libraries installed on the machine and opens the one that a selection, a
 * driver id or a legacy model asks for. Candidate paths come from the driver folder and the
 * registry; a scan loads each in turn, keeps those that are valid, fit the edition and serve the
 * terminal family, then thins out equal file titles. Except for the internal driver, which has a
 * fixed path, opening goes through a fresh scan and loads the chosen path again, because the
 * scan's own driver objects last one loop pass. Company, folder override and terminal lookup are
 * shared state that must be set before the scan meant to use them.
 */
#include "drivers/DriverManager.h"

#include "docmodel/DocTerminal.h"
#include "drivers/PLCDriver.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"
#include "platform/base/Registry.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/VersionRecord.h"
#include "strings/drivers.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include <strings.h>

namespace {

const char* const kDefaultCompany = "Ostrels";
// The main edition's driver download folder.
const char* const kDefaultDownloadFolder = "https://www.ostrels.com/drivers/";

// Part of both registry key paths, so changing it moves the driver settings and the download
// settings together.
CString g_company = kDefaultCompany;
std::vector<CString> g_driverList;
// 0 until the first scan or cache invalidation. Messages about missing or unloadable drivers
// appear only in a scan that starts with 0, so later scans stay silent.
int g_scanMark = 0;
std::function<DocTerminal*()> g_currentTerminal;
CString g_internalDriverFolder; // empty: the program's own folder

// Puts back the same values as the initializers above; a new static variable needs its line here
// too, or its value outlives a reset.
REGISTER_STATE_RESET("drivers.DriverManager", [] {
    g_company = kDefaultCompany;
    g_driverList.clear();
    g_scanMark = 0;
    g_currentTerminal = nullptr;
    g_internalDriverFolder.Empty();
});

bool openDriverKey(CRegKey& key) { return key.Open(HKEY_LOCAL_MACHINE, GetDriverKeyPath()); }

bool sameTitle(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Only the last extension is cut off: "/opt/a/abc.1.so" gives "abc.1". Folder and extension
// therefore play no part when two libraries are compared by title.
CString fileTitle(const CString& path)
{
    std::filesystem::path p(path.c_str());
    return CString(p.stem().string().c_str());
}

bool hasLibraryExtension(const std::filesystem::path& p) { return p.extension() == kDriverLibraryExtension; }

bool isAbsolute(const CString& path) { return !path.IsEmpty() && std::filesystem::path(path.c_str()).is_absolute(); }

CString programFolder()
{
    std::error_code ec;
    // The link names the running executable whatever the current folder is. If it cannot be read
    // the result is empty, which the callers test before appending to it.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? CString() : CString(self.parent_path().string().c_str());
}

// The folder of the drivers that come with the program.
CString ownFolder() { return g_internalDriverFolder.IsEmpty() ? programFolder() : g_internalDriverFolder; }

// The candidates: the libraries in the driver folder (by name, so that a
// scan always meets them in the same order), then the further registered
// paths in the key's order.
std::vector<CString> collectCandidates(bool firstScan)
{
    std::vector<CString> candidates;
    CRegKey key;
    const bool registered = openDriverKey(key);
    // Paths of the settings are taken only when absolute: a relative one
    // would name a library in whatever folder the program was started from.
    const CString dir = GetDriverScanFolder();
    if (isAbsolute(dir)) {
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        // The error_code overloads keep a missing or unreadable folder from throwing; the loop
        // then ends and the registered paths are still collected.
        for (std::filesystem::directory_iterator it(dir.c_str(), ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec) && hasLibraryExtension(it->path()))
                files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files)
            candidates.push_back(CString(f.string().c_str()));
    }
    if (!registered)
        return candidates;
    for (const CString& name : key.EnumValues()) {
        // This value holds the driver folder itself, not the path of a library.
        if (name.CompareNoCase("Dir") == 0)
            continue;
        CString path;
        if (!key.QueryStringValue(name, path))
            continue;
        std::error_code ec;
        // A relative path is treated like a missing file: left out, and reported in the first scan
        // only.
        if (isAbsolute(path) && std::filesystem::is_regular_file(path.c_str(), ec)) {
            candidates.push_back(path);
        } else if (firstScan) {
            AfxMessageBox(LoadResString(IDS_DRIVER_NOT_FOUND) + " " + path, MB_OK);
        }
    }
    return candidates;
}

// Whether a driver is kept for the terminal family (none: no filter).
bool servesFamily(PLCDriver& driver, const DocTerminal* terminal)
{
    if (!terminal)
        return true;
    CString family = terminal->GetDriverFamily();
    // Only the low 16 bits carry the answer. 0 refuses the family, 0xFFFC accepts "K-series"
    // alone, and any other value accepts whatever family was asked about.
    int answer = driver.SupportsTerminal(family) & 0xFFFF;
    if (answer == 0)
        return false;
    if (answer == 0xFFFC && family != "K-series")
        return false;
    return true;
}

// A file without a readable version counts as a default FileVersion, so of two such files neither
// is lower and the one found first stays.
FileVersion versionOf(const CString& path)
{
    FileVersion v;
    if (!ReadFileVersion(path, v))
        v = FileVersion{};
    return v;
}

// Of two libraries with one file title the one with the higher version
// stays (versions compare as ordered tuples); with equal versions the one
// found first.
void removeDuplicates(std::vector<CString>& list)
{
    // When entry i loses, its successor slides into place i, so i must not advance. With x
    // (version 1), y, x (version 2), the first x is erased at i = 0 and the next pass starts with
    // y, again at 0.
    for (size_t i = 0; i < list.size();) {
        bool removedEarlier = false;
        for (size_t j = i + 1; j < list.size();) {
            if (!sameTitle(fileTitle(list[i]), fileTitle(list[j]))) {
                ++j;
                continue;
            }
            if (versionOf(list[i]) < versionOf(list[j])) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                removedEarlier = true;
                break;
            }
            // The following entry moves into place j, so j stays where it is.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
        }
        if (!removedEarlier)
            ++i;
    }
}

std::unique_ptr<PLCDriver> openValid(const char* path)
{
    auto driver = std::make_unique<PLCDriver>(path);
    if (!driver->IsValid())
        driver.reset();
    return driver;
}

} // namespace

void SetDriverKeyCompany(const char* company) { g_company = company ? company : ""; }

CString GetDriverKeyPath() { return "Software\\" + g_company + "\\Shared Files\\HMI Drivers"; }

void SetCurrentTerminalLookup(std::function<DocTerminal*()> lookup) { g_currentTerminal = std::move(lookup); }

// The registered folder alone, empty when none is set; unlike GetDriverScanFolder it has no
// fallback.
CString GetDriverDirectory()
{
    CRegKey key;
    CString dir;
    if (openDriverKey(key))
        key.QueryStringValue("Dir", dir);
    return dir;
}

CString GetDriverScanFolder()
{
    CRegKey key;
    CString dir;
    // The fallback applies only when the value cannot be read. A Dir value read as empty is
    // returned as it is, and the scan then skips the folder because it is not absolute.
    if (!openDriverKey(key) || !key.QueryStringValue("Dir", dir)) {
        const CString program = ownFolder();
        if (!program.IsEmpty())
            dir = program + "/drivers";
    }
    return dir;
}

CString GetDriverDownloadKeyPath() { return "Software\\" + g_company + "\\Shared Files\\HMI Driver Download"; }

CString GetDriverDownloadFolder()
{
    CRegKey key;
    CString folder;
    if (!key.Open(HKEY_LOCAL_MACHINE, GetDriverDownloadKeyPath()) || !key.QueryStringValue("Folder", folder) ||
        folder.IsEmpty())
        folder = kDefaultDownloadFolder;
    // Callers can append a file name directly, since the result always ends in a slash: "abc"
    // becomes "abc/".
    if (folder.Right(1) != "/")
        folder += "/";
    return folder;
}

// Also sets the scan mark, so a scan after this call shows no messages even if it is the first
// one.
void InvalidateDriverCache()
{
    g_driverList.clear();
    g_scanMark = 1;
}

// The terminal made from the id decides the family filter; without one the registered lookup is
// asked, and if that gives none either, drivers of all families stay. Returns the number of paths
// in the list.
int ScanDrivers(std::vector<CString>& list, int terminalId)
{
    list.clear();
    std::unique_ptr<DocTerminal> temporary = CreateDocTerminal(terminalId);
    const DocTerminal* terminal = temporary.get();
    if (!terminal && g_currentTerminal)
        terminal = g_currentTerminal();

    // Must be read before the mark is set in the next line, or no scan would ever count as the
    // first.
    const bool firstScan = g_scanMark == 0;
    g_scanMark = 1;
    g_driverList.clear();

    for (const CString& path : collectCandidates(firstScan)) {
        PLCDriver driver(path);
        if (!driver.IsValid()) {
            if (firstScan)
                AfxMessageBox(LoadResString(IDS_DRIVER_LOAD_FAILED) + " " + path + ". " +
                                  LoadResString(IDS_DRIVER_CHECK_INSTALLATION),
                              MB_OK);
            continue;
        }
        if (!driver.FitsEdition())
            continue;
        if (servesFamily(driver, terminal))
            g_driverList.push_back(path);
    }
    // Runs after the filters, so a higher version that does not serve the terminal cannot push out
    // a lower one that does.
    removeDuplicates(g_driverList);
    list = g_driverList;
    return static_cast<int>(list.size());
}

// Null for an empty selection, when no scanned title matches in any case, or when the driver
// refuses the protocol and model. Titles are unique after a scan, so at most one path gets as far
// as being opened.
std::unique_ptr<PLCDriver> OpenSelectedDriver(const DriverSelection& selection, int terminalId)
{
    if (selection.GetDriver().IsEmpty())
        return nullptr;
    std::vector<CString> paths;
    ScanDrivers(paths, terminalId);
    for (const CString& path : paths) {
        if (!sameTitle(fileTitle(path), selection.GetDriver()))
            continue;
        std::unique_ptr<PLCDriver> driver = openValid(path);
        if (!driver)
            continue;
        // Terminal ids 1 to 3 pass 1; all others, such as 0 or 4, pass 0.
        driver->BWC_TerminalSupportsPreset(terminalId >= 1 && terminalId <= 3 ? 1 : 0);
        if (driver->SelectPLCModel(selection.GetProtocol(), selection.GetModel()) & 0xFFFF)
            return driver;
    }
    return nullptr;
}

void SetInternalDriverFolder(const char* folder) { g_internalDriverFolder = folder ? folder : ""; }

// Only builds the path and does not check that the file exists; empty when the program's folder is
// unknown.
CString GetInternalDriverPath()
{
    CString folder = ownFolder();
    if (folder.IsEmpty())
        return CString();
    return folder + "/DRVAP" + kDriverLibraryExtension;
}

std::unique_ptr<PLCDriver> OpenInternalDriver()
{
    // By its full path: a bare name would go through the library search
    // path, where an empty entry means the current folder.
    CString path = GetInternalDriverPath();
    return isAbsolute(path) ? openValid(path) : nullptr;
}

std::unique_ptr<PLCDriver> OpenFirstDriver(int terminalId)
{
    std::vector<CString> paths;
    if (ScanDrivers(paths, terminalId) == 0)
        return nullptr;
    // Only the first path is tried: if it no longer opens, the result is null although others may
    // follow.
    return openValid(paths.front());
}

// Tries each protocol of each driver with its first model, because the id is asked for after a
// selection. The driver returned still has the matching protocol and model selected.
std::unique_ptr<PLCDriver> FindDriverByInfoId(uint32_t driverId)
{
    std::vector<CString> paths;
    ScanDrivers(paths, 0);
    for (const CString& path : paths) {
        std::unique_ptr<PLCDriver> driver = openValid(path);
        if (!driver)
            continue;
        int protocols = driver->GetNoOfProtocols();
        for (int i = 0; i < protocols; ++i) {
            CString display, protocol, modelDisplay, model;
            if (!(driver->GetProtocol(static_cast<uint16_t>(i), display, protocol) & 0xFFFF) ||
                !(driver->GetPLCModel(static_cast<uint16_t>(i), 0, modelDisplay, model) & 0xFFFF))
                continue;
            driver->SelectPLCModel(protocol, model);
            CString name;
            uint32_t version = 0, id = 0;
            if ((driver->GetDriverInfo(name, version, id) & 0xFFFF) && id == driverId)
                return driver;
        }
    }
    return nullptr;
}

// The legacy variants all end in OpenSelectedDriver: a name is first turned into a model id, then
// the id and variant into a selection. A selection without a driver name therefore gives null.
std::unique_ptr<PLCDriver> OpenLegacyDriverById(int modelId, uint16_t variant, int c24, int dp, int terminalId)
{
    return OpenSelectedDriver(FindLegacySelection(modelId, variant, c24, dp), terminalId);
}

std::unique_ptr<PLCDriver> OpenLegacyDriverByName(const char* modelName, uint16_t variant, int c24, int dp,
                                                  int terminalId)
{
    return OpenLegacyDriverById(FindLegacyModelId(modelName), variant, c24, dp, terminalId);
}

std::unique_ptr<PLCDriver> OpenLegacyDriverByIdAndText(int modelId, const char* variantText, int c24, int dp,
                                                       int terminalId)
{
    return OpenSelectedDriver(FindLegacySelectionByText(modelId, variantText, c24, dp), terminalId);
}

std::unique_ptr<PLCDriver> OpenLegacyDriverByNameAndText(const char* modelName, const char* variantText, int c24,
                                                         int dp, int terminalId)
{
    return OpenLegacyDriverByIdAndText(FindLegacyModelId(modelName), variantText, c24, dp, terminalId);
}

// ---- The default selection -----------------------------------------------------

void DriverSelection::ReadDefault()
{
    driver_ = GetProfileString("General", "DefaultPLCDriverName");
    protocol_ = GetProfileString("General", "DefaultPLCProtocol");
    model_ = GetProfileString("General", "DefaultPLCModel");
    // Comes last because the mapping needs all three stored values in place.
    MapLegacyDriver();
}

// Writes the same three profile entries that ReadDefault reads; the key names must stay equal in
// both.
void DriverSelection::WriteDefault() const
{
    WriteProfileString("General", "DefaultPLCDriverName", driver_);
    WriteProfileString("General", "DefaultPLCProtocol", protocol_);
    WriteProfileString("General", "DefaultPLCModel", model_);
}
