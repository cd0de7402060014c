#include "platform/base/CodePage.h"

#include "platform/base/ProcessState.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// One single-byte code page as two tables built once through iconv.
struct PageTable {
    std::array<char16_t, 256> toUnicode{};
    std::unordered_map<char16_t, unsigned char> fromUnicode;
    // Every byte below 0x80 stands for the character of its own number.
    bool asciiSame = false;
};

const int kPages[] = {437, 850, 852, 866, 869, 1250, 1251, 1252, 1253};

std::unique_ptr<PageTable> buildTable(int cp)
{
    std::string name = "CP" + std::to_string(cp);
    iconv_t cd = iconv_open("UTF-16LE", name.c_str());
    if (cd == iconv_t(-1))
        return nullptr;
    auto t = std::make_unique<PageTable>();
    for (int b = 0; b < 256; ++b) {
        char in[1] = {char(b)};
        char out[8];
        char* ip = in;
        char* op = out;
        size_t il = 1, ol = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char16_t u;
        if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || ol != sizeof out - 2) {
            // Undefined positions (0x81 in 1252 and the like) map to the code
            // point of the same number, as the platform's conversion does.
            u = char16_t(b);
        } else {
            u = char16_t(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
        }
        t->toUnicode[b] = u;
    }
    iconv_close(cd);
    // First byte wins, so that a page mapping two bytes to one character
    // converts back to the first of them.
    for (int b = 255; b >= 0; --b)
        t->fromUnicode[t->toUnicode[b]] = static_cast<unsigned char>(b);
    t->asciiSame = true;
    for (int b = 0; b < 0x80; ++b)
        t->asciiSame = t->asciiSame && t->toUnicode[b] == char16_t(b);
    return t;
}

const PageTable* lookUpPageTable(int cp)
{
    static std::mutex lock;
    static std::map<int, std::unique_ptr<PageTable>> tables;
    std::lock_guard<std::mutex> g(lock);
    auto it = tables.find(cp);
    if (it != tables.end())
        return it->second.get();
    bool known = false;
    for (int p : kPages)
        known = known || p == cp;
    auto t = known ? buildTable(cp) : nullptr;
    const PageTable* raw = t.get();
    tables.emplace(cp, std::move(t));
    return raw;
}

// A table, once made (or found missing), stays for the program's life: each
// thread remembers the pages it asked for last, without the lock, as a load
// converts the case of every symbol name through two of them.
const PageTable* pageTableOf(int cp)
{
    struct Seen {
        int cp = 0;
        const PageTable* table = nullptr;
        bool valid = false;
    };
    thread_local std::array<Seen, 2> seen;
    for (const Seen& s : seen)
        if (s.valid && s.cp == cp)
            return s.table;
    const PageTable* table = lookUpPageTable(cp);
    seen[1] = seen[0];
    seen[0] = {cp, table, true};
    return table;
}

// The pages in use; 0 until the first question or a reset takes the
// system's.
std::atomic<int> g_ansi{0};
std::atomic<int> g_oem{0};

void takeSystemCodePages()
{
    const SystemCodePages pages = SystemCodePagesOf(std::getenv("PNF_CODE_PAGES"), std::getenv("LC_ALL"),
                                                    std::getenv("LC_CTYPE"), std::getenv("LANG"));
    g_ansi = pages.ansi;
    g_oem = pages.oem;
}

REGISTER_STATE_RESET("platform.codePages", takeSystemCodePages);

// The OEM page that goes with an ANSI page.
int oemPageOf(int ansi)
{
    switch (ansi) {
    case 1250:
        return 852;
    case 1251:
        return 866;
    case 1253:
        return 869;
    default:
        return 850;
    }
}

// A page number of a text; 0 for none.
int pageNumberOf(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty() || text.size() > 5)
        return 0;
    int cp = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        cp = cp * 10 + (c - '0');
    }
    return cp;
}

} // namespace

SystemCodePages CodePagesOfLocale(std::string_view locale)
{
    // The language is what comes before the territory, the character set
    // and the modifier: "ru" of "ru_RU.UTF-8", "sr" of "sr_RS@latin".
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    const bool latinScript = locale.find("@latin") != std::string_view::npos;
    auto among = [language](std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), language) != names.end();
    };
    if (among({"ru", "uk", "bg", "sr"}) && !latinScript)
        return {1251, 866};
    if (among({"el"}))
        return {1253, 869};
    if (among({"pl", "cs", "sk", "hu", "sl", "hr", "ro"}) || (language == "sr" && latinScript))
        return {1250, 852};
    return {1252, 850};
}

SystemCodePages SystemCodePagesOf(const char* named, const char* lcAll, const char* lcCtype, const char* lang)
{
    if (named && *named) {
        // "1251,866", or the ANSI page alone with the OEM page of its
        // family; a page that is not supported leaves the locale's.
        const std::string_view both(named);
        const size_t comma = both.find(',');
        const int ansi = pageNumberOf(both.substr(0, comma));
        const int oem = comma == std::string_view::npos ? oemPageOf(ansi) : pageNumberOf(both.substr(comma + 1));
        if (ansi >= 1250 && IsCodePageSupported(ansi) && oem > 0 && oem < 1000 && IsCodePageSupported(oem))
            return {ansi, oem};
    }
    for (const char* locale : {lcAll, lcCtype, lang})
        if (locale && *locale)
            return CodePagesOfLocale(locale);
    return {1252, 850};
}

bool IsCodePageSupported(int cp) { return pageTableOf(cp) != nullptr; }

int GetAnsiCodePage()
{
    if (g_ansi == 0)
        takeSystemCodePages();
    return g_ansi;
}

int GetOemCodePage()
{
    if (g_oem == 0)
        takeSystemCodePages();
    return g_oem;
}

bool SetAnsiCodePage(int cp)
{
    if (!IsCodePageSupported(cp))
        return false;
    if (g_oem == 0)
        takeSystemCodePages();
    g_ansi = cp;
    return true;
}

bool SetOemCodePage(int cp)
{
    if (!IsCodePageSupported(cp))
        return false;
    if (g_ansi == 0)
        takeSystemCodePages();
    g_oem = cp;
    return true;
}

bool CodePageHasCharacter(int cp, char16_t character)
{
    if (character < 0x80)
        return true;
    const PageTable* t = pageTableOf(cp);
    return t && t->fromUnicode.count(character) != 0;
}

bool IsOemTextCharacter(char16_t character)
{
    return CodePageHasCharacter(GetAnsiCodePage(), character) && CodePageHasCharacter(GetOemCodePage(), character);
}

bool CodePageHasText(int cp, std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [cp](char16_t c) { return CodePageHasCharacter(cp, c); });
}

bool IsOemText(std::u16string_view text) { return std::all_of(text.begin(), text.end(), IsOemTextCharacter); }

CString WideToOemText(std::u16string_view text)
{
    std::u16string kept(text);
    for (char16_t& c : kept)
        if (!IsOemTextCharacter(c))
            c = u'?';
    return WideToMultiByte(GetOemCodePage(), kept);
}

char16_t CodePageToUnicode(int cp, unsigned char byte)
{
    const PageTable* t = pageTableOf(cp);
    return t ? t->toUnicode[byte] : char16_t(0xFFFD);
}

CStringW MultiByteToWide(int cp, std::string_view text)
{
    const PageTable* t = pageTableOf(cp);
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out += t ? t->toUnicode[static_cast<unsigned char>(c)] : char16_t(0xFFFD);
    return CStringW(out);
}

CString WideToMultiByte(int cp, std::u16string_view text, char replacement)
{
    const PageTable* t = pageTableOf(cp);
    std::string out;
    out.reserve(text.size());
    for (char16_t u : text) {
        if (!t) {
            out += u < 0x80 ? char(u) : replacement;
            continue;
        }
        auto it = t->fromUnicode.find(u);
        out += it == t->fromUnicode.end() ? replacement : char(it->second);
    }
    return CString(out);
}

CString ConvertCodePage(std::string_view text, int fromCp, int toCp)
{
    if (fromCp == toCp)
        return CString(std::string(text));
    // Plain ASCII between two pages that both keep it as it is: the text
    // itself, without the round through Unicode.
    const PageTable* from = pageTableOf(fromCp);
    const PageTable* to = pageTableOf(toCp);
    if (from && to && from->asciiSame && to->asciiSame) {
        bool ascii = true;
        for (char c : text)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii)
            return CString(std::string(text));
    }
    return WideToMultiByte(toCp, MultiByteToWide(fromCp, text).view());
}

CString AnsiToOem(std::string_view text) { return ConvertCodePage(text, GetAnsiCodePage(), GetOemCodePage()); }
CString OemToAnsi(std::string_view text) { return ConvertCodePage(text, GetOemCodePage(), GetAnsiCodePage()); }

CStringW OemToWide(std::string_view text) { return MultiByteToWide(GetAnsiCodePage(), OemToAnsi(text).view()); }

CString AnsiToOemKeeping(std::string_view edited, std::string_view original)
{
    CString out = AnsiToOem(edited);
    const CString shown = OemToAnsi(original);
    const std::string_view was = shown.view();
    if (was.size() != original.size() || out.GetLength() != int(edited.size()))
        return out;
    // What stands unchanged at the start and at the end.
    size_t head = 0;
    while (head < was.size() && head < edited.size() && was[head] == edited[head])
        ++head;
    size_t tail = 0;
    while (tail < was.size() - head && tail < edited.size() - head &&
           was[was.size() - 1 - tail] == edited[edited.size() - 1 - tail])
        ++tail;
    std::string bytes = out.str();
    for (size_t i = 0; i < head; ++i)
        bytes[i] = original[i];
    for (size_t i = 1; i <= tail; ++i)
        bytes[bytes.size() - i] = original[original.size() - i];
    // Between them, the longest common subsequence of what was shown and
    // what stands now (edits in several places of a field's text); a middle
    // too long for the table keeps only the ends.
    const size_t n = was.size() - head - tail, m = edited.size() - head - tail;
    constexpr size_t kMostCells = size_t(1) << 20;
    if (n == 0 || m == 0 || (n + 1) * (m + 1) > kMostCells)
        return CString(bytes);
    std::vector<int> lengths((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> int& { return lengths[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) = was[head + i] == edited[head + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    for (size_t i = 0, j = 0; i < n && j < m;) {
        if (was[head + i] == edited[head + j]) {
            bytes[head + j] = original[head + i];
            ++i, ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    return CString(bytes);
}

void CharToOemBuff(const char* src, char* dst, unsigned length)
{
    CString s = AnsiToOem(std::string_view(src, length));
    std::memcpy(dst, s.c_str(), length);
}

void OemToCharBuff(const char* src, char* dst, unsigned length)
{
    CString s = OemToAnsi(std::string_view(src, length));
    std::memcpy(dst, s.c_str(), length);
}

void CharToOem(const char* src, char* dst)
{
    size_t n = std::strlen(src);
    CharToOemBuff(src, dst, static_cast<unsigned>(n));
    dst[n] = 0;
}

void OemToChar(const char* src, char* dst)
{
    size_t n = std::strlen(src);
    OemToCharBuff(src, dst, static_cast<unsigned>(n));
    dst[n] = 0;
}

namespace {

// The case change of the platform's CharUpper and CharLower: each byte of
// the ANSI page whose letter has a counterpart in the page becomes it.
CString ansiChangeCase(std::string_view text, bool upper)
{
    int cp = GetAnsiCodePage();
    CString out(text);
    for (int i = 0; i < out.GetLength(); ++i) {
        auto byte = static_cast<unsigned char>(out[i]);
        if (byte < 0x80) {
            if (upper && byte >= 'a' && byte <= 'z')
                out.SetAt(i, char(byte - 'a' + 'A'));
            else if (!upper && byte >= 'A' && byte <= 'Z')
                out.SetAt(i, char(byte - 'A' + 'a'));
            continue;
        }
        char16_t unit = CodePageToUnicode(cp, byte);
        char32_t changed = upper ? QChar::toUpper(char32_t(unit)) : QChar::toLower(char32_t(unit));
        if (changed == unit || changed > 0xFFFF)
            continue;
        char16_t u = char16_t(changed);
        CString back = WideToMultiByte(cp, std::u16string_view(&u, 1), 0);
        if (back.GetLength() == 1 && back[0] != 0)
            out.SetAt(i, back[0]);
    }
    return out;
}

} // namespace

CString AnsiUpper(std::string_view text) { return ansiChangeCase(text, true); }

CString AnsiLower(std::string_view text) { return ansiChangeCase(text, false); }

namespace {

constexpr char kNameEscape = '\x1A';
constexpr size_t kEscapeLength = 5;

bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The UTF-16 unit of the escape at text[at]; -1 when none starts there.
// Hex digits of either case: a name made upper or lower case keeps them.
int escapeAt(std::string_view text, size_t at)
{
    if (at + kEscapeLength > text.size() || text[at] != kNameEscape)
        return -1;
    int unit = 0;
    for (size_t i = at + 1; i < at + kEscapeLength; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

void appendEscape(std::string& out, char32_t unit)
{
    static const char hex[] = "0123456789ABCDEF";
    out += kNameEscape;
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hex[(unit >> shift) & 0xF];
}

// The code point of the well-formed UTF-8 sequence at text[at] and its
// length; length 0 when the bytes there are no UTF-8.
char32_t utf8At(std::string_view text, size_t at, size_t& length)
{
    length = 0;
    const auto b = static_cast<unsigned char>(text[at]);
    size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || at + n > text.size())
        return 0;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        const auto cb = static_cast<unsigned char>(text[at + k]);
        if ((cb & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (cb & 0x3F);
    }
    // Overlong forms, surrogates and what lies beyond Unicode are no UTF-8.
    static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    length = n;
    return c;
}

} // namespace

std::string AnsiToUtf8(std::string_view text)
{
    bool plain = true;
    for (char c : text)
        plain = plain && static_cast<unsigned char>(c) < 0x80 && c != kNameEscape;
    if (plain)
        return std::string(text);
    const PageTable* t = pageTableOf(GetAnsiCodePage());
    std::string out;
    std::u16string units;
    auto flush = [&] {
        out += Utf16ToUtf8(units);
        units.clear();
    };
    for (size_t i = 0; i < text.size();) {
        const int unit = escapeAt(text, i);
        if (unit < 0) {
            units += t ? t->toUnicode[static_cast<unsigned char>(text[i])] : char16_t(0xFFFD);
            ++i;
            continue;
        }
        // A low surrogate that no high one comes before stands for a byte
        // that was no UTF-8: the byte itself goes back.
        const bool paired = !units.empty() && isHighSurrogate(units.back());
        if (unit >= 0xDC80 && unit <= 0xDCFF && !paired) {
            flush();
            out += char(unit - 0xDC00);
        } else {
            units += char16_t(unit);
        }
        i += kEscapeLength;
    }
    flush();
    return out;
}

CString Utf8ToAnsi(std::string_view text) { return WideToMultiByte(GetAnsiCodePage(), Utf8ToUtf16(text)); }

CString FileNameFromUtf8(std::string_view utf8)
{
    const PageTable* t = pageTableOf(GetAnsiCodePage());
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        size_t length = 0;
        const char32_t c = utf8At(utf8, i, length);
        if (length == 0) {
            appendEscape(out, 0xDC00 + static_cast<unsigned char>(utf8[i]));
            ++i;
            continue;
        }
        i += length;
        if (c >= 0x10000) {
            appendEscape(out, 0xD800 + ((c - 0x10000) >> 10));
            appendEscape(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
            continue;
        }
        // A SUB of the name itself is escaped too, so that every escape in
        // a name is one.
        const auto unit = char16_t(c);
        bool spelled = false;
        if (t && c != char32_t(kNameEscape))
            if (auto it = t->fromUnicode.find(unit); it != t->fromUnicode.end()) {
                out += char(it->second);
                spelled = true;
            }
        if (!spelled)
            appendEscape(out, unit);
    }
    return CString(out);
}

CString FileNameAsText(std::string_view name) { return Utf8ToAnsi(AnsiToUtf8(name)); }

std::vector<int> FileNameCharacterStarts(std::string_view name)
{
    std::vector<int> starts;
    starts.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        starts.push_back(int(i));
        const int unit = escapeAt(name, i);
        if (unit < 0) {
            ++i;
            continue;
        }
        i += kEscapeLength;
        if (isHighSurrogate(char32_t(unit)) && isLowSurrogate(char32_t(std::max(escapeAt(name, i), 0))))
            i += kEscapeLength;
    }
    return starts;
}
