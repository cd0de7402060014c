/*
 * Reads language packs at three depths: the version from the first line, one string by id, or the
 * whole table, which replaces the current one. The file is opened anew for each of these, and
 * output parameters are written only on success.
 */
#include "ui/shell/LanguagePack.h"

#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

bool ReadLanguagePackVersion(const char* path, FileVersion& version)
{
    std::ifstream in(path ? path : "", std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
        return false;
    unsigned a = 0, b = 0, c = 0, d = 0;
    char tail = 0;
    // A count of 5 also passes, since %c picks up a carriage return left by the binary read.
    if (std::sscanf(line.c_str(), "#version %u.%u.%u.%u%c", &a, &b, &c, &d, &tail) < 4)
        return false;
    // Checked before narrowing: 65536 would become 0 in 16 bits.
    if (a > 0xFFFF || b > 0xFFFF || c > 0xFFFF || d > 0xFFFF)
        return false;
    version = FileVersion{uint16_t(a), uint16_t(b), uint16_t(c), uint16_t(d)};
    return true;
}

LanguagePackLoad LoadLanguagePack(const char* path)
{
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in)
        return LanguagePackLoad::Unusable;
    std::stringstream text;
    text << in.rdbuf();
    std::vector<int> bad;
    // Parsed here just to collect unreadable lines; the load below takes the path.
    ParseStringTable(text.str(), &bad);
    if (!LoadTranslatedStringTable(path))
        return LanguagePackLoad::Unusable;
    return bad.empty() ? LanguagePackLoad::Loaded : LanguagePackLoad::Damaged;
}

bool IsLanguagePackName(const char* fileName)
{
    if (!fileName || std::strncmp(fileName, "lang", 4) != 0)
        return false;
    const char* dot = std::strrchr(fileName, '.');
    if (!dot)
        return true;
    // Lowered so that "lang1.TXT" is excluded too; the "lang" prefix stays case-sensitive.
    std::string extension(dot);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension != ".txt";
}

bool ReadLanguagePackString(const char* path, unsigned id, CString& text)
{
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in)
        return false;
    std::stringstream data;
    data << in.rdbuf();
    for (auto& [number, value] : ParseStringTable(data.str()))
        if (number == id) {
            text = Utf8ToAnsi(value);
            return true;
        }
    return false;
}
