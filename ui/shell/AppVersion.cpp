/*
 * Answers with the program's version as numbers and as texts looked up by key, all from constants.
 */
#include "ui/shell/AppVersion.h"

#include "ProgramVersion.h"

#include <cstring>

namespace {

constexpr FileVersion kProgramVersion{PNF_VERSION_MAJOR, PNF_VERSION_MINOR, PNF_VERSION_PATCH, 0};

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
    {"ProductVersion", PNF_VERSION_TEXT},
    {"DistrCompany", "Ostrel"},
};

} // namespace

FileVersion GetProgramVersion() { return kProgramVersion; }

CString GetProgramVersionText(const char* key)
{
    if (!key)
        return CString();
    // Answered apart from kTexts, with the same text as "ProductVersion".
    if (std::strcmp(key, "FileVersion") == 0)
        return PNF_VERSION_TEXT;
    for (const VersionText& t : kTexts)
        if (std::strcmp(t.key, key) == 0)
            return t.text;
    return CString();
}
