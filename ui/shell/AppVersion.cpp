#include "ui/shell/AppVersion.h"

#include <cstring>

namespace {

constexpr FileVersion kProgramVersion{1, 0, 0, 0};

struct VersionText {
    const char* key;
    const char* text;
};

const VersionText kTexts[] = {
    {"CompanyName", "Ostrel"},
    {"FileDescription", "Panelforge"},
    {"InternalName", "pnf"},
    {"OriginalFileName", "pnf"},
    {"LegalCopyright", "Copyright (C) 2026 Ostrel"},
    {"ProductName", "Panelforge"},
    {"ProductVersion", "1.0"},
    {"DistrCompany", "Ostrel"},
};

} // namespace

FileVersion GetProgramVersion() { return kProgramVersion; }

CString GetProgramVersionText(const char* key)
{
    if (!key)
        return CString();
    if (std::strcmp(key, "FileVersion") == 0)
        return FormatString("%u.%u.%u.%u", kProgramVersion.major, kProgramVersion.minor, kProgramVersion.build,
                            kProgramVersion.revision);
    for (const VersionText& t : kTexts)
        if (std::strcmp(t.key, key) == 0)
            return t.text;
    return CString();
}
