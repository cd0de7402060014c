#pragma once
// What the driver update reads and decides, apart from its dialog: the
// driver list ("drivers.zpd"), the versions offered and installed, where
// each file of a driver cabinet goes, and the digest a cabinet must match.
//
// The list is an 8-bit text, one driver a line (CR LF or LF), with up to
// four fields separated by TAB: name (the library's file name without
// extension), description, version ("major.minor.build") and the location
// of its cabinet. A fifth field "sha256:" with 64 hexadecimal digits gives
// the SHA-256 digest of the cabinet; a location holds no TAB, so lists
// without it read as before.

#include "platform/base/CString.h"
#include "platform/base/VersionRecord.h"

#include <vector>

struct DriverListRow {
    CString name;
    CString description;
    CString version;
    CString location;
    // 64 lower-case hexadecimal digits, or empty when the line gives none
    // (or a malformed one).
    CString digest;
};

// Every line makes a row, in file order; false when the file cannot be
// read.
bool ReadDriverList(const char* path, std::vector<DriverListRow>& rows);
DriverListRow ParseDriverListLine(const CString& line);

// "major.minor.build": the numbers that cannot be read count as 0 (so
// "Not installed" is 0.0.0). Whether the offered version is newer than the
// installed one, comparing major, minor and build in that order.
bool IsNewerDriverVersion(const char* offered, const char* installed);

// The installed version as the list shows it: "%d.%02d.%02d %s" of major,
// minor and build, and "Beta" when the revision is 0.
CString FormatInstalledDriverVersion(const FileVersion& version);

// The folder a file of a driver cabinet goes to, by its extension (in any
// case): ".pdf" to "manual" below the program's folder, ".zpa", ".zip" and
// ".txt" to "demo" below it, every other file to the driver folder that
// the scan reads. Empty when that folder is not known.
CString DriverUpdateTargetFolder(const CString& fileName, const CString& programFolder);

// The SHA-256 digest of a file in lower-case hexadecimal; empty when the
// file cannot be read.
CString DriverCabinetDigest(const char* path);
