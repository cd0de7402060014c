/*
 * Reads and writes settings in two places: the registry, below a key made of the company and
 * product words, and INI files at a path the caller gives. The registry functions go through
 * openSection, which builds the key path from words shared by the whole process and guarded by a
 * mutex. The INI functions keep nothing between calls: a read splits the file into lines and scans
 * them, and a write edits that list of lines and stores the whole file again. Both sides share
 * leadingNumber for numbers kept as text.
 */
#include "platform/base/Profile.h"

#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/ProcessState.h"
#include "platform/base/Registry.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct ProfileKey {
    std::mutex mutex;
    std::string company;
    std::string product = "pnf";
};

ProfileKey& profileKey()
{
    static ProfileKey k;
    return k;
}

void resetProfileKey()
{
    std::lock_guard lock(profileKey().mutex);
    profileKey().company.clear();
    profileKey().product = "pnf";
}

REGISTER_STATE_RESET("platform.profileKey", resetProfileKey);

// With the starting words, section "View" is the key "Software\pnf\View". Readers and deleters
// pass false for create, so that asking for a section does not bring it into being. The lock on
// the words is released again before the registry is used.
bool openSection(const char* section, CRegKey& key, bool create)
{
    if (!section)
        return false;
    CString path = GetProfileKeyPath() + "\\" + section;
    return create ? key.Create(HKEY_CURRENT_USER, path) : key.Open(HKEY_CURRENT_USER, path);
}

// The leading decimal number of a text (blanks, then an optional sign and
// digits); false when there are no digits.
bool leadingNumber(const char* text, int& value)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    long long v = 0;
    // Digits past the limit are still stepped over but no longer added, so v stays below about ten
    // times UINT_MAX and a long row of digits cannot overflow it. "5000000000" grows to that value
    // and is then cut to 4294967295.
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        if (v <= UINT_MAX)
            v = v * 10 + (*p - '0');
    if (v > UINT_MAX)
        v = UINT_MAX;
    // Going through unsigned keeps the low 32 bits, as for a stored DWORD: "3000000000" gives
    // -1294967296, and "-5" gives -5.
    value = static_cast<int>(static_cast<unsigned>(negative ? -v : v));
    return true;
}

} // namespace

void SetProfileKey(const char* company, const char* product)
{
    std::lock_guard lock(profileKey().mutex);
    profileKey().company = company ? company : "";
    profileKey().product = product ? product : "";
}

CString GetProfileCompany()
{
    std::lock_guard lock(profileKey().mutex);
    return CString(profileKey().company.c_str());
}

CString GetProfileKeyPath()
{
    std::lock_guard lock(profileKey().mutex);
    CString path("Software");
    if (!profileKey().company.empty())
        path += ("\\" + profileKey().company).c_str();
    if (!profileKey().product.empty())
        path += ("\\" + profileKey().product).c_str();
    return path;
}

CString GetProfileString(const char* section, const char* entry, const char* defaultValue)
{
    CRegKey key;
    CString value;
    // An entry stored as a number or as bytes is not a text, so it gives the default as well.
    if (entry && openSection(section, key, false) && key.QueryStringValue(entry, value))
        return value;
    return CString(defaultValue ? defaultValue : "");
}

ProfileSection::ProfileSection(const char* section)
{
    CRegKey key;
    if (!openSection(section, key, false))
        return;
    // Entries that are not text fail the query and are left out, so GetString answers with the
    // default for them. A section that cannot be opened leaves the list empty, with the same
    // effect.
    for (const CString& entry : key.EnumValues())
        if (CString value; key.QueryStringValue(entry, value))
            entries_.emplace_back(entry, value);
}

CString ProfileSection::GetString(const char* entry, const char* defaultValue) const
{
    if (entry)
        for (const auto& [name, value] : entries_)
            if (IsSameRegistryName(name, entry))
                return value;
    return CString(defaultValue ? defaultValue : "");
}

int GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    CRegKey key;
    if (!entry || !openSection(section, key, false))
        return defaultValue;
    DWORD number;
    // The number form is tried first and the text form second. The cast undoes the one in
    // WriteProfileInt: -1 is stored as 0xFFFFFFFF and comes back as -1.
    if (key.QueryDWORDValue(entry, number))
        return static_cast<int>(number);
    CString text;
    int value;
    if (key.QueryStringValue(entry, text) && leadingNumber(text, value))
        return value;
    return defaultValue;
}

bool WriteProfileString(const char* section, const char* entry, const char* value)
{
    if (!section)
        return false;
    if (!entry) {
        CRegKey app;
        if (!app.Open(HKEY_CURRENT_USER, GetProfileKeyPath()))
            return true; // nothing to delete
        // The section is deleted from its parent key, which is why the product key is opened here
        // and not the section. RecurseDeleteKey refuses a path without any level, so an empty
        // section name does not remove the product key itself.
        app.RecurseDeleteKey(section);
        return true;
    }
    CRegKey key;
    if (!value) {
        if (openSection(section, key, false))
            key.DeleteValue(entry);
        return true;
    }
    return openSection(section, key, true) && key.SetStringValue(entry, value);
}

bool WriteProfileInt(const char* section, const char* entry, int value)
{
    CRegKey key;
    return entry && openSection(section, key, true) && key.SetDWORDValue(entry, static_cast<DWORD>(value));
}

bool GetProfileYes(const char* section, const char* entry, bool defaultYes)
{
    // The default passes through the same comparison as a stored text. It counts only when the
    // entry is missing: an entry holding "yes" or "1" reads as false even if the default is true.
    return IsYes(GetProfileString(section, entry, YesNo(defaultYes)));
}

bool WriteProfileYesNo(const char* section, const char* entry, bool yes)
{
    return WriteProfileString(section, entry, YesNo(yes));
}

// ---- private-profile files ----

namespace {

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool equalNoCase(const std::string& a, const char* b)
{
    CString x(a.c_str());
    return x.CompareNoCase(b) == 0;
}

// The section name of a "[name]" line; false for other lines.
bool sectionOf(const std::string& line, std::string& name)
{
    // The name ends at the first "]" and what follows is ignored: " [ View ] x" gives "View".
    std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    size_t close = t.find(']');
    if (close == std::string::npos)
        return false;
    name = trim(t.substr(1, close - 1));
    return true;
}

// The key of a "key=value" line; false for other lines.
bool keyOf(const std::string& line, std::string& key, std::string* value = nullptr)
{
    // The first "=" divides the line, so "a = b=c" gives the key "a" and the value "b=c". A line
    // that begins with ";" is a comment and never matches a key.
    std::string t = trim(line);
    if (t.empty() || t[0] == ';')
        return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    key = trim(t.substr(0, eq));
    if (value)
        *value = trim(t.substr(eq + 1));
    return true;
}

// Readers answer with the default for both missing and failed. WritePrivateProfileString has to
// tell them apart: it starts from no lines when the file is missing and gives up when the read
// failed.
enum class FileRead { read, missing, failed };

// The lines of a file without their line ends. A file that is there but
// cannot be read (refused, locked, a read error) is told apart from a
// missing one: writing over it would lose what it holds.
FileRead readLines(const char* path, std::vector<std::string>& lines, bool& endsWithCrLf)
{
    endsWithCrLf = true;
    if (!path)
        return FileRead::failed;
    std::vector<unsigned char> data;
    try {
        data = CFile::ReadAll(path);
    } catch (const CFileException& e) {
        return e.m_cause == CFileException::fileNotFound ? FileRead::missing : FileRead::failed;
    }
    std::string all(data.begin(), data.end());
    size_t start = 0;
    bool sawLf = false, sawCrLf = false;
    while (start < all.size()) {
        // The last line may lack its line feed. A file that ends with one gives no extra empty
        // line, because the loop stops when start reaches the size.
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(start, end - start);
        // A carriage return ends the line, the last one's too (a file cut
        // after it): a write puts a line end after the last line, and its
        // value must read the same then.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            sawCrLf = sawCrLf || end < all.size();
        }
        if (end < all.size())
            sawLf = true;
        lines.push_back(std::move(line));
        start = end + 1;
    }
    // Plain line feeds are kept only when no line ended in "\r\n". A mixed file such as "a\nb\r\n"
    // is therefore written back with "\r\n" throughout, and so is a file without any line feed.
    endsWithCrLf = sawCrLf || !sawLf;
    return FileRead::read;
}

bool hasLineBreak(const char* text) { return text && std::strpbrk(text, "\r\n"); }

// A section, key and value that write exactly one line each and read back
// as themselves: no line breaks, no "=" in a key, no "]" in a section.
bool writable(const char* section, const char* key, const char* value)
{
    // The section must not be null here, since strchr reads it; the caller tests that first. Key
    // and value may be null, which stands for a deletion.
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) || std::strchr(section, ']'))
        return false;
    return !key || !std::strchr(key, '=');
}

} // namespace

CString GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, const char* path)
{
    CString fallback(defaultValue ? defaultValue : "");
    std::vector<std::string> lines;
    bool crlf;
    if (!section || !key || readLines(path, lines, crlf) != FileRead::read)
        return fallback;
    bool inSection = false;
    for (const std::string& line : lines) {
        std::string name, value;
        if (sectionOf(line, name)) {
            // Set afresh at each header, so a section that appears again further down is searched
            // too. The first matching key wins.
            inSection = equalNoCase(name, section);
        } else if (inSection && keyOf(line, name, &value) && equalNoCase(name, key)) {
            // The value is already trimmed, so quotes are what preserves blanks at its ends. The
            // size test leaves a single quote character as it is.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return CString(std::move(value)); // every byte, a zero byte too
        }
    }
    return fallback;
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path)
{
    CString text = GetPrivateProfileString(section, key, "", path);
    // Set only when leadingNumber succeeds; a missing key comes back as the empty text, which has
    // no digits and so leads to the default.
    int value;
    if (!leadingNumber(text, value))
        return defaultValue;
    return value;
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path)
{
    if (!section || !path || !writable(section, key, value))
        return false;
    std::vector<std::string> lines;
    bool crlf;
    if (readLines(path, lines, crlf) == FileRead::failed)
        return false;

    // Find the section's lines: [begin, end) after its header; end is the
    // line after its last key line (blank lines before the next section
    // stay where they are).
    size_t header = lines.size(), end = lines.size();
    // header equal to lines.size() means the section was not found. For the lines "[A]", "x=1",
    // "", "[B]" and section A, header becomes 0 and end 2, so a new key goes in before the blank
    // line. Comment lines count as content and move end too.
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        if (header == lines.size()) {
            if (sectionOf(lines[i], name) && equalNoCase(name, section)) {
                header = i;
                end = i + 1;
            }
        } else if (sectionOf(lines[i], name)) {
            break;
        } else if (!trim(lines[i]).empty()) {
            end = i + 1;
        }
    }

    if (!key) {
        if (header == lines.size())
            return true;
        // Unlike end, stop runs up to the next header, so the blank lines after the section go
        // with it: in the example above it is 3.
        size_t stop = header + 1;
        while (stop < lines.size()) {
            std::string name;
            if (sectionOf(lines[stop], name))
                break;
            ++stop;
        }
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                    lines.begin() + static_cast<std::ptrdiff_t>(stop));
    } else {
        std::string newLine = std::string(key) + "=" + (value ? value : "");
        size_t found = lines.size();
        // Without the section, header + 1 lies past the last line; the test on header keeps the
        // loop from running.
        for (size_t i = header + 1; header < lines.size() && i < end; ++i) {
            std::string name;
            if (keyOf(lines[i], name) && equalNoCase(name, key)) {
                found = i;
                break;
            }
        }
        if (found < lines.size()) {
            if (value)
                lines[found] = newLine;
            else
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found));
        } else if (!value) {
            // The key is not there to delete, so the call succeeds without rewriting the file.
            return true;
        } else if (header < lines.size()) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), newLine);
        } else {
            // Blank lines at the end of the file are dropped and one is put back, so the new
            // section is set off by exactly one empty line. In an empty file it starts at the top.
            while (!lines.empty() && trim(lines.back()).empty())
                lines.pop_back();
            if (!lines.empty())
                lines.emplace_back();
            lines.push_back("[" + std::string(section) + "]");
            lines.push_back(newLine);
        }
    }

    const char* eol = crlf ? "\r\n" : "\n";
    std::string out;
    for (const std::string& line : lines)
        out += line + eol;
    try {
        CFile::WriteAll(path, out.data(), out.size());
    } catch (const CFileException&) {
        return false;
    }
    return true;
}
