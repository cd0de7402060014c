/*
 * Reads the list of offered drivers, compares version texts, and decides where a cabinet's files
 * go and what digest a cabinet has. ReadDriverList cuts the file into lines and
 * ParseDriverListLine turns each into a row. Digests are put into lower case on both the list side
 * and the file side, so the two can be compared as plain text.
 */
#include "drivers/DriverUpdate.h"

#include "drivers/DriverManager.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <tuple>

#include <sha2.h>

namespace {

constexpr const char* kDriverUpdateDigestPrefix = "sha256:";
constexpr int kDriverUpdateDigestLength = 64;

bool driverUpdateIsDigest(const CString& text)
{
    if (text.GetLength() != kDriverUpdateDigestLength)
        return false;
    for (char c : text.str())
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// "%d.%d.%d" as far as it reads; the rest stays 0.
std::tuple<long, long, long> driverUpdateVersionKey(const char* text)
{
    // Base 10 makes "2.05.01 Beta" read as 2, 5, 1, so the text of FormatInstalledDriverVersion
    // can be compared too. "3.x" gives 3, 0, 0.
    long numbers[3] = {0, 0, 0};
    const char* p = text ? text : "";
    for (int i = 0; i < 3; ++i) {
        while (*p == ' ' || *p == '\t')
            ++p;
        char* end = nullptr;
        long v = std::strtol(p, &end, 10);
        if (end == p)
            break;
        numbers[i] = v;
        p = end;
        if (*p != '.')
            break;
        ++p;
    }
    return {numbers[0], numbers[1], numbers[2]};
}

CString driverUpdateExtension(const CString& name)
{
    // The result includes the dot; a name without one gives "".
    int dot = name.ReverseFind('.');
    CString ext = dot < 0 ? CString() : name.Mid(dot);
    ext.MakeLower();
    return ext;
}

} // namespace

DriverListRow ParseDriverListLine(const CString& line)
{
    DriverListRow row;
    CString* fields[] = {&row.name, &row.description, &row.version};
    int at = 0;
    for (CString* field : fields) {
        int tab = line.Find('\t', at);
        // A short line is no error: the rest goes into the current field and the later ones stay
        // empty.
        if (tab < 0) {
            *field = line.Mid(at);
            return row;
        }
        *field = line.Mid(at, tab - at);
        at = tab + 1;
    }
    int tab = line.Find('\t', at);
    row.location = tab < 0 ? line.Mid(at) : line.Mid(at, tab - at);
    if (tab >= 0) {
        // All that follows the fourth TAB must be the prefix and 64 digits, 71 characters once
        // trimmed; a further field after the digest makes it malformed.
        CString extra = line.Mid(tab + 1);
        extra.TrimRight();
        const int prefix = int(std::char_traits<char>::length(kDriverUpdateDigestPrefix));
        if (extra.Left(prefix).CompareNoCase(kDriverUpdateDigestPrefix) == 0 &&
            driverUpdateIsDigest(extra.Mid(prefix))) {
            row.digest = extra.Mid(prefix);
            row.digest.MakeLower();
        }
    }
    return row;
}

bool ReadDriverList(const char* path, std::vector<DriverListRow>& rows)
{
    // Cleared before the open, so a failure leaves no rows of an earlier list.
    rows.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // The field runs up to a CR.
        size_t cr = line.find('\r');
        if (cr != std::string::npos)
            line.erase(cr);
        rows.push_back(ParseDriverListLine(CString(line)));
    }
    return true;
}

bool IsNewerDriverVersion(const char* offered, const char* installed)
{
    // Tuples compare number by number: 2.10.0 is newer than 2.9.5, and equal versions are not
    // newer.
    return driverUpdateVersionKey(installed) < driverUpdateVersionKey(offered);
}

CString FormatInstalledDriverVersion(const FileVersion& version)
{
    char text[64];
    // With a revision other than 0 the text ends in the space, as in "2.05.01 ".
    std::snprintf(text, sizeof text, "%d.%02d.%02d %s", int(version.major), int(version.minor), int(version.build),
                  version.revision == 0 ? "Beta" : "");
    return text;
}

CString DriverUpdateTargetFolder(const CString& fileName, const CString& programFolder)
{
    const CString ext = driverUpdateExtension(fileName);
    if (ext == ".pdf" || ext == ".zpa" || ext == ".zip" || ext == ".txt") {
        // Without this, an unknown program folder would give "/manual" or "/demo" at the file
        // system's root.
        if (programFolder.IsEmpty())
            return CString();
        return programFolder + (ext == ".pdf" ? "/manual" : "/demo");
    }
    return GetDriverScanFolder();
}

CString DriverCabinetDigest(const char* path)
{
    // The length includes the closing zero. SHA256File answers null when it cannot read the file.
    char hex[SHA256_DIGEST_STRING_LENGTH];
    if (!SHA256File(path, hex))
        return CString();
    CString digest(hex);
    digest.MakeLower();
    return digest;
}
