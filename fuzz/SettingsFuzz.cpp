// The private-profile reader and the settings store reading a file of any
// bytes; a change written to either keeps every other value as it was.

#include "fuzz/FuzzSupport.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Profile.h"
#include "platform/base/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The section and key names a private-profile file seems to hold, read the
// simple way: "[name]" lines and the text before "=" on other lines.
std::vector<std::pair<std::string, std::string>> namesIn(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> names;
    std::string section;
    size_t start = 0;
    while (start < text.size() && names.size() < 64) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.find('\0') != std::string::npos)
            continue;
        size_t open = line.find('['), close = line.find(']');
        if (open != std::string::npos && close != std::string::npos && open < close) {
            section = line.substr(open + 1, close - open - 1);
            continue;
        }
        size_t eq = line.find('=');
        if (eq != std::string::npos)
            names.emplace_back(section, line.substr(0, eq));
    }
    return names;
}

void privateProfile(const std::string& content, const std::string& key, const std::string& value)
{
    const std::string path =
        FuzzWriteFile("profile.ini", reinterpret_cast<const uint8_t*>(content.data()), content.size());
    const auto names = namesIn(content);
    std::map<std::pair<std::string, std::string>, std::string> before;
    for (const auto& [section, name] : names) {
        const CString read = GetPrivateProfileString(section.c_str(), name.c_str(), "\x01", path.c_str());
        before[{section, name}] = std::string(read.c_str(), size_t(read.GetLength()));
        GetPrivateProfileInt(section.c_str(), name.c_str(), 7, path.c_str());
    }
    // A new key in a section of its own touches nothing else.
    if (!WritePrivateProfileString("FuzzSection", key.c_str(), value.c_str(), path.c_str()))
        return;
    for (const auto& [where, text] : before) {
        if (CString(where.first.c_str()).CompareNoCase("FuzzSection") == 0)
            continue;
        const CString now = GetPrivateProfileString(where.first.c_str(), where.second.c_str(), "\x01", path.c_str());
        if (std::string(now.c_str(), size_t(now.GetLength())) != text) {
            std::fprintf(stderr, "[%s] %s was \"%s\", is \"%s\"\n", where.first.c_str(), where.second.c_str(),
                         text.c_str(), now.c_str());
            std::abort(); // a value changed or was lost
        }
    }
}

// Every value below a key, with the key's path, at most a few levels deep.
void collect(const CRegKey& key, int depth, std::map<std::string, std::string>& values)
{
    for (const CString& name : key.EnumValues()) {
        CString text;
        DWORD number = 0;
        std::vector<BYTE> bytes;
        std::string seen = std::to_string(key.QueryValueType(name));
        if (key.QueryStringValue(name, text))
            seen += text.c_str();
        if (key.QueryDWORDValue(name, number))
            seen += std::to_string(number);
        if (key.QueryBinaryValue(name, bytes))
            seen += std::string(bytes.begin(), bytes.end());
        values[std::string(key.GetPath().c_str()) + "\\" + name.c_str()] = seen;
    }
    if (depth >= 4)
        return;
    for (const CString& name : key.EnumKeys()) {
        CRegKey sub;
        if (sub.Open(key, name))
            collect(sub, depth + 1, values);
    }
}

void settingsStore(const std::string& content, const std::string& key, const std::string& value)
{
    ResetProcessState();
    FuzzWriteFile("settings/registry.ini", reinterpret_cast<const uint8_t*>(content.data()), content.size());
    CRegKey root;
    if (!root.Open(HKEY_CURRENT_USER, ""))
        return;
    std::map<std::string, std::string> before;
    collect(root, 0, before);
    GetProfileString("General", key.c_str());
    GetProfileInt("General", key.c_str(), 3);

    CRegKey own;
    if (!own.Create(HKEY_CURRENT_USER, "Software\\FuzzOwn") || !own.SetStringValue(key.c_str(), value.c_str()))
        return;
    ResetProcessState(); // read back from the file
    CRegKey again;
    if (!again.Open(HKEY_CURRENT_USER, ""))
        std::abort();
    std::map<std::string, std::string> after;
    collect(again, 0, after);
    // The value written may have been in the file already: it is the one
    // path that changes (names are the same without regard to case).
    const CString written = CString("Software\\FuzzOwn\\") + key.c_str();
    for (const auto& [path, seen] : before) {
        if (written.CompareNoCase(path.c_str()) == 0)
            continue;
        auto it = after.find(path);
        if (it == after.end() || it->second != seen) {
            std::fprintf(stderr, "%s was \"%s\", is \"%s\"\n", path.c_str(), seen.c_str(),
                         it == after.end() ? "(gone)" : it->second.c_str());
            std::abort(); // a value changed or was lost
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSetUp();
    FuzzInput in(data, size);
    const std::string key = in.Text();
    const std::string value = in.Text();
    const std::string content = in.Rest();
    if (key.empty())
        return 0;
    privateProfile(content, key, value);
    settingsStore(content, key, value);
    return 0;
}
