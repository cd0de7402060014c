#include "platform/base/SettingsFile.h"

#include "platform/base/File.h"
#include "platform/base/HexDigit.h"

#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// ---- keys: letters, digits, '_', '-', '.' as they are, '/' as '\',
// everything else %XX (up to 0xFF) or %UXXXX (a UTF-16 unit).

bool settingsKeyChar(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

void escapeSettingsKey(const QString& key, std::string& out)
{
    static const char hex[] = "0123456789ABCDEF";
    for (QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            out += '\\';
        } else if (settingsKeyChar(c)) {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(c >> shift) & 0xF];
        }
    }
}

QString unescapeSettingsKey(std::string_view raw)
{
    const QString text = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        if (c == '\\') {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c == '%') {
            const bool wide = i + 1 < text.size() && text[i + 1] == QLatin1Char('U');
            const qsizetype first = i + (wide ? 2 : 1);
            const int digits = wide ? 4 : 2;
            unsigned value = 0;
            bool ok = first + digits <= text.size();
            for (int d = 0; ok && d < digits; ++d) {
                const int h = HexDigitValue(text[first + d].unicode());
                ok = h >= 0;
                value = value * 16 + unsigned(h);
            }
            if (ok) {
                out += QChar(char16_t(value));
                i = first + digits;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

// ---- values

void escapeSettingsValue(const QString& value, std::string& out)
{
    const size_t start = out.size();
    bool quote = false;
    bool escapeNextDigit = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (c == ';' || c == ',' || c == '=')
            quote = true;
        if (escapeNextDigit && HexDigitValue(c) >= 0) {
            out += "\\x" + QByteArray::number(unsigned(c), 16).toStdString();
            continue;
        }
        escapeNextDigit = false;
        switch (c) {
        case 0:
            out += "\\0";
            escapeNextDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1F) {
                out += "\\x" + QByteArray::number(unsigned(c), 16).toStdString();
                escapeNextDigit = true;
            } else if (c < 0x7F) {
                out += char(c);
            } else if (QChar::isHighSurrogate(c) && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
                out += value.mid(i, 2).toStdString();
                ++i;
            } else if (QChar::isSurrogate(c)) {
                // Half a pair has no UTF-8 form: it keeps its number.
                out += "\\x" + QByteArray::number(unsigned(c), 16).toStdString();
                escapeNextDigit = true;
            } else {
                out += QString(QChar(c)).toStdString();
            }
        }
    }
    if (quote || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, 1, '"');
        out += '"';
    }
}

// What the forms of typed values beginning with '@' give as text, for the
// item of `length` units at `item`, changed in place (it never grows): its
// new length.
qsizetype settingsTypedForm(QChar* item, qsizetype length)
{
    const QStringView text(item, length);
    if (!text.startsWith(u'@'))
        return length;
    if (text.startsWith(u"@@")) {
        std::copy(item + 1, item + length, item);
        return length - 1;
    }
    if (text == u"@Invalid()")
        return 0;
    if (text.startsWith(u"@ByteArray(") && text.endsWith(u')')) {
        const QString bytes = QString::fromUtf8(text.sliced(11).chopped(1).toLatin1());
        std::copy(bytes.cbegin(), bytes.cend(), item);
        return bytes.size();
    }
    if (text.startsWith(u"@String(") && text.endsWith(u')')) {
        std::copy(item + 8, item + length - 1, item);
        return length - 9;
    }
    return length;
}

// One value as written: escapes, quotes, and items divided by unquoted
// commas (read as one text, the items joined by commas). One pass writes
// into one buffer: a value of many items costs what its bytes cost.
QString unescapeSettingsValue(std::string_view raw)
{
    QString out(qsizetype(raw.size()) + 1, Qt::Uninitialized);
    QChar* buffer = out.data();
    qsizetype size = 0;      // units written
    qsizetype itemStart = 0; // where the item being read begins
    qsizetype kept = 0;      // the item's end blanks from here on are trimmed
    bool inQuotes = false, quoted = false;
    auto room = [&](qsizetype units) {
        if (size + units > out.size()) {
            out.resize(std::max(size + units, 2 * out.size()));
            buffer = out.data();
        }
    };
    // The item's end: blanks after its last escape or quote go (unless a
    // quote protects them), then its typed form applies.
    auto endItem = [&] {
        if (!quoted)
            while (size > kept && (buffer[size - 1] == QLatin1Char(' ') || buffer[size - 1] == QLatin1Char('\t')))
                --size;
        size = itemStart + settingsTypedForm(buffer + itemStart, size - itemStart);
    };
    // Each run of text is decoded on its own: bytes that are not UTF-8 read
    // as U+FFFD and take nothing after them along. A value may begin with
    // U+FEFF: it is text, not a byte order mark.
    QStringDecoder fromUtf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
    };
    skipSpaces();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= raw.size())
                break;
            const char e = raw[i++];
            static const char plain[] = "abfnrtv\"?'\\";
            static const char meant[] = "\a\b\f\n\r\t\v\"?'\\";
            room(1);
            if (const char* p = std::strchr(plain, e); p && e) {
                buffer[size++] = QLatin1Char(meant[p - plain]);
            } else if (e == 'x' || (e >= '0' && e <= '7')) {
                const int base = e == 'x' ? 16 : 8;
                char16_t unit = e == 'x' ? 0 : char16_t(e - '0');
                bool any = e != 'x';
                for (; i < raw.size(); ++i) {
                    const int d = HexDigitValue(char16_t(static_cast<unsigned char>(raw[i])));
                    if (d < 0 || d >= base)
                        break;
                    unit = char16_t(unit * base + d);
                    any = true;
                }
                if (any)
                    buffer[size++] = QChar(unit);
            } else if (e == '\n' || e == '\r') {
                if (i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e)
                    ++i;
            }
            kept = size;
            continue;
        }
        if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipSpaces();
                kept = size;
            }
            continue;
        }
        if (c == ',' && !inQuotes) {
            endItem();
            room(1);
            buffer[size++] = QLatin1Char(',');
            itemStart = kept = size;
            quoted = false;
            ++i;
            skipSpaces();
            continue;
        }
        // A run up to the next character of meaning (a comma inside quotes
        // opens it).
        size_t j = i + 1;
        unsigned char high = static_cast<unsigned char>(c) & 0x80; // any byte beyond ASCII
        while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
            high |= static_cast<unsigned char>(raw[j++]) & 0x80;
        if (!high) {
            // ASCII is its own text (the usual item).
            room(qsizetype(j - i));
            for (; i < j; ++i)
                buffer[size++] = QLatin1Char(raw[i]);
            continue;
        }
        const QByteArrayView bytes(raw.data() + i, qsizetype(j - i));
        room(fromUtf8.requiredSpace(bytes.size()));
        size = fromUtf8.appendToBuffer(buffer + size, bytes) - buffer;
        i = j;
    }
    endItem();
    out.resize(size);
    out.squeeze();
    return out;
}

// One line of the file: its start and length without the line end, and
// the place of the '=' outside quotes (npos when none). Comments (from
// ';' outside quotes) and empty lines are skipped; a backslash keeps the
// character after it, a line end too. False at the end.
bool nextSettingsLine(std::string_view data, size_t& pos, size_t& start, size_t& length, size_t& equals)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    equals = std::string_view::npos;
    bool inQuotes = false;
    start = pos;
    while (start < data.size() && space(data[start]))
        ++start;
    size_t i = start;
    while (i < data.size()) {
        const char c = data[i++];
        if (c == '=') {
            if (!inQuotes && equals == std::string_view::npos)
                equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < data.size()) {
                const char escaped = data[i++];
                if (i < data.size()) {
                    const char next = data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < data.size() && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < data.size() && space(data[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    length = i - start;
    return length > 0;
}

std::string_view trimSettingsText(std::string_view s)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

bool settingsSameLetters(std::string_view a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return true;
}

QString settingsFirstLevel(const QString& key)
{
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : key.left(slash);
}

// Holds the lock of a file's writers: an exclusive lock of its folder.
class SettingsFolderLock {
public:
    explicit SettingsFolderLock(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~SettingsFolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SettingsFolderLock(const SettingsFolderLock&) = delete;
    SettingsFolderLock& operator=(const SettingsFolderLock&) = delete;

private:
    int fd_;
};

} // namespace

SettingsFile::SettingsFile(std::string path, bool ownerOnly) : path_(std::move(path)), ownerOnly_(ownerOnly) {}

SettingsFile::Values SettingsFile::Parse(std::string_view text, std::map<QString, int>* order)
{
    Values values;
    std::string_view data = text;
    if (data.substr(0, 3) == "\xEF\xBB\xBF")
        data.remove_prefix(3);
    QString section; // with its trailing '/'; empty for the general one
    size_t pos = 0, start = 0, length = 0, equals = 0;
    int line = 0;
    while (nextSettingsLine(data, pos, start, length, equals)) {
        const std::string_view lineText = data.substr(start, length);
        ++line;
        if (lineText.front() == '[') {
            const size_t close = lineText.find(']');
            const std::string_view name = trimSettingsText(
                lineText.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            if (settingsSameLetters(name, "general"))
                section.clear();
            else if (settingsSameLetters(name, "%general"))
                section = QString::fromUtf8(name.data() + 1, qsizetype(name.size() - 1)) + QLatin1Char('/');
            else
                section = unescapeSettingsKey(name) + QLatin1Char('/');
            continue;
        }
        if (equals == std::string_view::npos)
            continue;
        const QString key = section + unescapeSettingsKey(trimSettingsText(lineText.substr(0, equals - start)));
        values[key] = unescapeSettingsValue(lineText.substr(equals - start + 1));
        if (order)
            order->emplace(settingsFirstLevel(key), line);
    }
    return values;
}

std::string SettingsFile::Format(const Values& values, const std::map<QString, int>& sectionOrder)
{
    // The sections in the order of the file they were read from; new ones
    // after them, by name.
    std::map<QString, std::vector<const Values::value_type*>> sections;
    for (const auto& entry : values)
        sections[settingsFirstLevel(entry.first)].push_back(&entry);
    std::vector<std::pair<int, QString>> order;
    for (const auto& [name, entries] : sections) {
        auto known = sectionOrder.find(name);
        order.emplace_back(known == sectionOrder.end() ? INT_MAX : known->second, name);
    }
    std::sort(order.begin(), order.end());

    // Room for the text as it is when nothing needs an escape, so that a
    // large value is not copied again at every growth.
    size_t estimate = 0;
    for (const auto& entry : values)
        estimate += size_t(entry.first.size() + entry.second.size()) + 8;
    std::string out;
    out.reserve(estimate + 16 * sections.size());
    for (const auto& [place, name] : order) {
        if (!out.empty())
            out += '\n';
        std::string header;
        escapeSettingsKey(name, header);
        if (header.empty())
            header = "General";
        else if (settingsSameLetters(header, "general"))
            header = '%' + header;
        out += '[' + header + "]\n";
        const qsizetype skip = name.isEmpty() ? 0 : name.size() + 1;
        for (const Values::value_type* entry : sections[name]) {
            escapeSettingsKey(entry->first.mid(skip), out);
            // A key whose last level is empty ends in a backslash, which
            // would escape the "=": a blank between them is read as before.
            if (!out.empty() && out.back() == '\\')
                out += ' ';
            out += '=';
            const QString& value = entry->second;
            escapeSettingsValue(value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value, out);
            out += '\n';
        }
    }
    return out;
}

bool SettingsFile::load(Values& values, std::map<QString, int>& order, int* error) const
{
    values.clear();
    order.clear();
    std::vector<unsigned char> bytes;
    try {
        bytes = CFile::ReadAll(path_.c_str());
    } catch (const CFileException& e) {
        if (e.m_lOsError == ENOENT)
            return true;
        if (error)
            *error = e.m_lOsError > 0 ? int(e.m_lOsError) : EIO;
        return false;
    }
    values = Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &order);
    return true;
}

SettingsFile::Stamp SettingsFile::stampNow() const
{
    Stamp stamp;
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<unsigned long long>(st.st_size);
    stamp.seconds = st.st_mtim.tv_sec;
    stamp.nanoseconds = st.st_mtim.tv_nsec;
    return stamp;
}

// The file is read once for each state it is in: another program's change
// is seen at the next read, and an unchanged file costs a stat.
const SettingsFile::Values& SettingsFile::Read()
{
    const Stamp now = stampNow();
    if (!loaded_ || now != stamp_) {
        loaded_ = true;
        stamp_ = now;
        std::map<QString, int> order;
        load(values_, order);
        // The changes held are this program's over whatever the file holds.
        for (const Edit& edit : pending_)
            edit(values_);
    }
    return values_;
}

QStringList SettingsFile::ChildGroups(const Values& values, const QString& group)
{
    const QString prefix = group.isEmpty() ? QString() : group + QLatin1Char('/');
    QStringList out;
    for (auto it = values.lower_bound(prefix); it != values.end() && it->first.startsWith(prefix); ++it) {
        const qsizetype slash = it->first.indexOf(QLatin1Char('/'), prefix.size());
        if (slash >= 0)
            out << it->first.mid(prefix.size(), slash - prefix.size());
    }
    out.sort();
    out.removeDuplicates();
    return out;
}

QStringList SettingsFile::ChildKeys(const Values& values, const QString& group)
{
    const QString prefix = group.isEmpty() ? QString() : group + QLatin1Char('/');
    QStringList out;
    for (auto it = values.lower_bound(prefix); it != values.end() && it->first.startsWith(prefix); ++it)
        if (it->first.indexOf(QLatin1Char('/'), prefix.size()) < 0)
            out << it->first.mid(prefix.size());
    return out;
}

bool SettingsFile::Value(const QString& key, QString& value)
{
    auto it = Read().find(key);
    if (it == values_.end())
        return false;
    value = it->second;
    return true;
}

bool SettingsFile::Change(const Edit& edit)
{
    if (!held_)
        return write(edit);
    Read();
    if (!edit(values_))
        return false;
    pending_.push_back(edit);
    return true;
}

bool SettingsFile::HoldWrites(bool hold)
{
    held_ = hold;
    if (hold || pending_.empty())
        return true;
    std::vector<Edit> edits = std::move(pending_);
    pending_.clear();
    return write([&edits](Values& values) {
        bool any = false;
        for (const Edit& edit : edits)
            any = edit(values) || any;
        return any;
    });
}

bool SettingsFile::write(const Edit& edit)
{
    const std::string folder = std::filesystem::path(path_).parent_path().string();
    std::error_code made;
    if (!std::filesystem::create_directories(folder, made) && made) {
        writeError_ = made.value();
        return false;
    }
    SettingsFolderLock lock(folder);
    // What the file holds now, whole: a change of anything less would lose
    // the rest.
    Values values;
    std::map<QString, int> order;
    if (!load(values, order, &writeError_))
        return false;
    loaded_ = true;
    values_ = values;
    if (!edit(values))
        return false;
    // What is there already is not written again: a large file costs its
    // write only when something in it changed.
    if (values == values_) {
        stamp_ = stampNow();
        return true;
    }
    const std::string text = Format(values, order);
    try {
        CFile file(path_.c_str(),
                   CFile::modeCreate | CFile::modeWrite | (ownerOnly_ ? unsigned(CFile::modeOwnerOnly) : 0u));
        file.Write(text.data(), unsigned(text.size()));
        file.Close();
    } catch (const CFileException& e) {
        writeError_ = e.m_lOsError > 0 ? int(e.m_lOsError) : EIO;
        stamp_ = Stamp(); // read again next time
        return false;
    }
    values_ = std::move(values);
    stamp_ = stampNow();
    return true;
}
