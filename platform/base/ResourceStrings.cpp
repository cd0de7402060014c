/*
 * Holds numbered user texts in two tables, the program's own and the one in force, and hands them
 * out in the ANSI code page. One parser fills both from lines of number, tab and escaped text. A
 * lookup by id reads the table in force and converts the text on first use. A translation is
 * merged over a copy of the program's own texts, then replaces the table in force in one step and
 * raises the version number.
 */
#include "platform/base/ResourceStrings.h"

#include "platform/base/CodePage.h"
#include "platform/base/File.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

// The program's own table, generated from resources/strings/ at build time.
extern const char* const kBuiltinStringTable;

namespace {

struct Table {
    std::unordered_map<unsigned, std::string> utf8;     // as written in the source
    mutable std::unordered_map<unsigned, CString> ansi; // converted on first use
    // The code page that ansi was converted to; a new table has 0 and an empty ansi, so replacing
    // a table also drops its old conversions.
    int ansiPage = 0;
};

Table buildBuiltin()
{
    Table t;
    // emplace keeps the first text of an id that is given twice.
    for (auto& [id, text] : ParseStringTable(kBuiltinStringTable))
        t.utf8.emplace(id, std::move(text));
    return t;
}

Table& builtin()
{
    static Table t = buildBuiltin();
    return t;
}

// Starts as a separate copy, so putting a translation in force leaves builtin() intact as the
// reference for later loads.
Table& current()
{
    static Table t = buildBuiltin();
    return t;
}

// Counts the tables put in force (GetStringTableVersion).
unsigned resourceStringsVersion = 1;

// [A-Z][A-Z0-9_]*
bool isStringName(std::string_view name)
{
    if (name.empty() || name[0] < 'A' || name[0] > 'Z')
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// The arguments a text used as a format string takes: for each conversion
// its '*' widths, length modifier and conversion letter, in order ("%%"
// takes none). False for a '%' that begins no conversion.
bool stringConversions(std::string_view text, std::string& out)
{
    out.clear();
    // "%-*.2lf" gives "*lf;": flags and literal digits take no argument and are dropped, while '*'
    // takes one. "%5d" and "%d" both give "d;" and match; "%s %d" and "%d %s" differ, because
    // arguments go by position.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (++i < text.size() && text[i] == '%')
            continue;
        while (i < text.size() && std::strchr("-+ #0", text[i]))
            ++i;
        for (int part = 0; part < 2; ++part) { // width, then precision
            if (part == 1) {
                if (i >= text.size() || text[i] != '.')
                    break;
                ++i;
            }
            if (i < text.size() && text[i] == '*') {
                out += '*';
                ++i;
            } else {
                while (i < text.size() && text[i] >= '0' && text[i] <= '9')
                    ++i;
            }
        }
        while (i < text.size() && std::strchr("hlLqjzt", text[i]))
            out += text[i++];
        // A positional form such as "%1$s" also ends here: after the digit comes '$', which is no
        // conversion letter.
        if (i >= text.size() || !std::strchr("diouxXeEfFgGaAcspn", text[i]))
            return false;
        out += text[i];
        out += ';';
    }
    return true;
}

// A translated text is taken only when it takes the arguments the program's
// own text takes: the program passes its arguments to the text as to a
// format string.
bool sameConversions(std::string_view own, std::string_view translated)
{
    std::string a, b;
    return stringConversions(own, a) && stringConversions(translated, b) && a == b;
}

} // namespace

std::vector<std::pair<unsigned, std::string>> ParseStringTable(std::string_view text, std::vector<int>* badLines)
{
    std::vector<std::pair<unsigned, std::string>> out;
    int lineNo = 0;
    size_t p = 0;
    while (p <= text.size()) {
        size_t e = text.find('\n', p);
        if (e == std::string_view::npos)
            e = text.size();
        std::string_view line = text.substr(p, e - p);
        p = e + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        // NUMBER[ NAME]<tab>TEXT; the name is the constant the build
        // generates for the code and means nothing here.
        size_t tab = line.find('\t');
        size_t digits = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
            ++digits;
        // Nine digits at most keep the number within a 32-bit unsigned. Once a tab is found it
        // lies at or after the end of the digits, so line[digits] exists and the length of the
        // name cannot fall below zero.
        bool ok = tab != std::string_view::npos && digits > 0 && digits <= 9 &&
                  (tab == digits || (line[digits] == ' ' && isStringName(line.substr(digits + 1, tab - digits - 1))));
        unsigned id = 0;
        for (size_t i = 0; ok && i < digits; ++i)
            id = id * 10 + unsigned(line[i] - '0');
        if (!ok) {
            if (badLines)
                badLines->push_back(lineNo);
            continue;
        }
        std::string s;
        for (size_t i = tab + 1; i < line.size(); ++i) {
            char c = line[i];
            // An unknown escape yields the character after the backslash, which is also how a
            // doubled backslash becomes one; a lone backslash ending the line stays.
            if (c == '\\' && i + 1 < line.size()) {
                char n = line[++i];
                c = n == 'n' ? '\n' : n == 'r' ? '\r' : n == 't' ? '\t' : n;
            }
            s += c;
        }
        out.emplace_back(id, std::move(s));
    }
    return out;
}

std::vector<unsigned> DuplicateBuiltinStringIds()
{
    std::vector<unsigned> ids;
    // Works on the parser's list because a Table has already dropped the repeats. Sorted ids 7 7 7
    // 9 report a single 7.
    for (auto& e : ParseStringTable(kBuiltinStringTable))
        ids.push_back(e.first);
    std::sort(ids.begin(), ids.end());
    std::vector<unsigned> dups;
    for (size_t i = 1; i < ids.size(); ++i)
        if (ids[i] == ids[i - 1] && (dups.empty() || dups.back() != ids[i]))
            dups.push_back(ids[i]);
    return dups;
}

CString LoadResString(unsigned id)
{
    Table& t = current();
    if (t.ansiPage != GetAnsiCodePage()) {
        t.ansi.clear();
        t.ansiPage = GetAnsiCodePage();
    }
    auto hit = t.ansi.find(id);
    if (hit != t.ansi.end())
        return hit->second;
    auto it = t.utf8.find(id);
    if (it == t.utf8.end())
        return CString();
    CString s = Utf8ToAnsi(it->second);
    t.ansi.emplace(id, s);
    return s;
}

CString LoadBuiltinResString(unsigned id)
{
    const Table& t = builtin();
    auto it = t.utf8.find(id);
    return it == t.utf8.end() ? CString() : Utf8ToAnsi(it->second);
}

void LoadResStringBuf(char* buffer, unsigned id, int size)
{
    if (!buffer || size <= 0)
        return;
    CString s = LoadResString(id);
    // One byte is kept for the terminator: with size 8, a 12-character text gives 7 bytes and
    // buffer[7] is 0.
    size_t n = std::min<size_t>(size_t(s.GetLength()), size_t(size - 1));
    std::memcpy(buffer, s.c_str(), n);
    buffer[n] = 0;
}

bool HasResString(unsigned id) { return current().utf8.count(id) != 0; }

bool LoadTranslatedStringTable(const char* path)
{
    std::vector<unsigned char> data;
    try {
        data = CFile::ReadAll(path);
    } catch (const CFileException&) {
        return false;
    }
    Table t;
    t.utf8 = builtin().utf8;
    for (auto& [id, text] :
         ParseStringTable(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()))) {
        auto own = t.utf8.find(id);
        // An id unknown to the program comes in only with a text that takes no arguments. Of two
        // accepted texts for one id the last wins, the opposite of buildBuiltin.
        if (own == t.utf8.end() ? sameConversions("", text) : sameConversions(own->second, text))
            t.utf8[id] = std::move(text);
    }
    // Reached only when the whole translation is merged into t, so a failed read leaves the table
    // in force and its version unchanged.
    current() = std::move(t);
    ++resourceStringsVersion;
    return true;
}

void ResetStringTable()
{
    current() = buildBuiltin();
    ++resourceStringsVersion;
}

unsigned GetStringTableVersion() { return resourceStringsVersion; }
