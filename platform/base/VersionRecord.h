#pragma once
// The version record of a library: four numbers (major, minor, build,
// revision) and a description of the file that a library carries in its
// data behind a fixed mark, so that the program can read a library file's
// version without loading it.
//
// A library declares its record once, in one source file:
//     PNF_VERSION_RECORD(3, 10, 13, 0, "Servo amplifier driver")

#include <compare>
#include <cstdint>
#include <string>

struct PnfVersionRecord {
    char mark[16];
    uint16_t numbers[4];
    char description[64]; // zero-terminated
};

// "PNF-VERSION-REC" and its zero.
#define PNF_VERSION_RECORD_MARK                                                                                        \
    {                                                                                                                  \
        'P', 'N', 'F', '-', 'V', 'E', 'R', 'S', 'I', 'O', 'N', '-', 'R', 'E', 'C', 0                                   \
    }

#define PNF_VERSION_RECORD(major, minor, build, revision, description)                                                 \
    extern "C" __attribute__((used)) const PnfVersionRecord pnf_version_record = {                                     \
        PNF_VERSION_RECORD_MARK, {major, minor, build, revision}, description};

// A file version. Versions compare as the ordered tuple of their numbers.
struct FileVersion {
    uint16_t major = 0, minor = 0, build = 0, revision = 0;

    // The two 32-bit halves: major and minor, build and revision.
    uint32_t High() const { return (uint32_t(major) << 16) | minor; }
    uint32_t Low() const { return (uint32_t(build) << 16) | revision; }

    auto operator<=>(const FileVersion&) const = default;
};

// Reads the version record of a library file; false when the file cannot be
// read or carries no record.
bool ReadFileVersion(const char* path, FileVersion& version);
// Reads the description of a library file's version record (the
// "FileDescription" of the file); false as ReadFileVersion.
bool ReadFileDescription(const char* path, std::string& description);
