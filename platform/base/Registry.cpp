#include "platform/base/Registry.h"

#include "platform/base/CodePage.h"
#include "platform/base/Exceptions.h"
#include "platform/base/HomeFolder.h"
#include "platform/base/ProcessState.h"
#include "platform/base/SettingsFile.h"

#include <QString>
#include <QStringList>

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

std::string UserHomeFolder()
{
    if (const char* v = std::getenv("HOME"); v && *v)
        return v;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    struct passwd entry;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

namespace {

// ---- files of the scopes ----

struct Store {
    std::recursive_mutex mutex;
    std::map<std::string, std::unique_ptr<SettingsFile>> files; // by file path
    int holds = 0;                                              // SettingsWritesHeld alive
};

Store& store()
{
    static Store s;
    return s;
}

void resetStore()
{
    std::lock_guard lock(store().mutex);
    store().files.clear();
}

REGISTER_STATE_RESET("platform.settingsStore", resetStore);

std::string envOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}

// Empty when the account has no home: the per-user settings are then not
// stored at all (never in a folder others can reach).
std::string userDir()
{
    if (const char* v = std::getenv("PNF_CONFIG_HOME"); v && *v)
        return v;
    if (const char* v = std::getenv("XDG_CONFIG_HOME"); v && *v)
        return std::string(v) + "/pnf";
    const std::string home = UserHomeFolder();
    return home.empty() ? std::string() : home + "/.config/pnf";
}

std::string machineDir() { return envOr("PNF_SYSTEM_CONFIG_DIR", "/etc/xdg/pnf"); }

// The file of a scope; null when the scope has no place. The per-user file
// may hold passwords: it is written for its owner's eyes only.
SettingsFile* fileOf(RegRoot root)
{
    const bool user = root == HKEY_CURRENT_USER;
    const std::string dir = user ? userDir() : machineDir();
    if (dir.empty())
        return nullptr;
    const std::string path = dir + "/registry.ini";
    auto& files = store().files;
    auto it = files.find(path);
    if (it == files.end()) {
        it = files.emplace(path, std::make_unique<SettingsFile>(path, user)).first;
        it->second->HoldWrites(store().holds > 0);
    }
    return it->second.get();
}

// ---- names ----
//
// A key level or value name is kept as one key level of the file: its
// UTF-8 text with '%', '/', '\' and '@' written as %XX. The unnamed value is
// "@", and "@key" marks a key that exists without values or subkeys;
// neither can be the form of a real name.

const QString kUnnamed = QStringLiteral("@");
const QString kKeyMark = QStringLiteral("@key");

QString encode(const std::string& utf8)
{
    if (utf8.empty())
        return kUnnamed;
    std::string out;
    for (char c : utf8) {
        if (c == '%' || c == '/' || c == '\\' || c == '@') {
            static const char hex[] = "0123456789ABCDEF";
            out += '%';
            out += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            out += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

std::string decode(const QString& stored)
{
    if (stored == kUnnamed)
        return std::string();
    QByteArray in = stored.toUtf8();
    std::string out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size() && std::isxdigit(static_cast<unsigned char>(in[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(in[i + 2]))) {
            out += static_cast<char>(QByteArray(in.constData() + i + 1, 2).toInt(nullptr, 16));
            i += 2;
            continue;
        }
        out += in[i];
    }
    return out;
}

std::string toUtf8(const char* ansi) { return ansi ? AnsiToUtf8(ansi) : std::string(); }

// What the store gives back is what was put in: a text the page cannot
// spell (a file name in a Cyrillic folder) keeps its escapes.
CString toAnsi(const std::string& utf8) { return FileNameFromUtf8(utf8); }

bool sameName(const std::string& a, const std::string& b)
{
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

QString groupOf(const std::vector<std::string>& names)
{
    QStringList parts;
    for (const std::string& n : names)
        parts << encode(n);
    return parts.join(QLatin1Char('/'));
}

std::vector<std::string> splitPath(const char* path)
{
    std::vector<std::string> out;
    std::string all = toUtf8(path);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find('\\', start);
        if (end == std::string::npos)
            end = all.size();
        if (end > start)
            out.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

using Values = SettingsFile::Values;

// The stored name of a child group or value of a group that equals the
// name without regard to case; empty when there is none.
QString findChild(const Values& values, const QString& group, const std::string& name, bool groups)
{
    const QStringList children =
        groups ? SettingsFile::ChildGroups(values, group) : SettingsFile::ChildKeys(values, group);
    for (const QString& c : children) {
        if (!groups && c == kKeyMark)
            continue;
        if (sameName(decode(c), name))
            return c;
    }
    return QString();
}

bool groupExists(const Values& values, const QString& group)
{
    if (group.isEmpty())
        return true;
    const QString prefix = group + QLatin1Char('/');
    auto it = values.lower_bound(prefix);
    return it != values.end() && it->first.startsWith(prefix);
}

// The levels as stored (the case of their creation) into stored, a missing
// level as it is asked for; whether a level is missing.
bool resolveLevels(const Values& values, const std::vector<std::string>& levels, std::vector<std::string>& stored)
{
    stored.clear();
    bool missing = false;
    for (const std::string& level : levels) {
        const QString found = findChild(values, groupOf(stored), level, true);
        missing = missing || found.isEmpty();
        stored.push_back(found.isEmpty() ? level : decode(found));
    }
    return missing;
}

// Removes a key and everything below it.
void removeTree(Values& values, const QString& key)
{
    values.erase(key);
    const QString prefix = key + QLatin1Char('/');
    for (auto it = values.lower_bound(prefix); it != values.end() && it->first.startsWith(prefix);)
        it = values.erase(it);
}

// ---- typed values ----
//
// A text value is stored as it is, a number as "dword:" and eight hex
// digits, bytes as "hex:" and pairs of hex digits; a text that begins with
// one of these tags (or with "str:") is stored behind "str:".

struct Value {
    RegValueType type = REG_NONE;
    std::string text; // REG_SZ, UTF-8
    DWORD number = 0;
    std::vector<BYTE> bytes;
};

bool startsWith(const std::string& s, const char* tag) { return s.rfind(tag, 0) == 0; }

Value parseStored(const QString& stored)
{
    std::string s = stored.toStdString();
    Value v;
    if (startsWith(s, "str:")) {
        v.type = REG_SZ;
        v.text = s.substr(4);
    } else if (startsWith(s, "dword:")) {
        char* end = nullptr;
        unsigned long n = std::strtoul(s.c_str() + 6, &end, 16);
        v.type = REG_DWORD;
        v.number = static_cast<DWORD>(n);
    } else if (startsWith(s, "hex:")) {
        v.type = REG_BINARY;
        QByteArray raw = QByteArray::fromHex(QByteArray::fromStdString(s.substr(4)));
        v.bytes.assign(raw.begin(), raw.end());
    } else {
        v.type = REG_SZ;
        v.text = s;
    }
    return v;
}

QString storedText(const std::string& utf8)
{
    std::string s =
        (startsWith(utf8, "str:") || startsWith(utf8, "dword:") || startsWith(utf8, "hex:")) ? "str:" + utf8 : utf8;
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Root levels of a scope.
std::vector<std::string> rootNames(RegRoot root)
{
    if (root == HKEY_CLASSES_ROOT)
        return {"Software", "Classes"};
    return {};
}

} // namespace

SettingsWritesHeld::SettingsWritesHeld()
{
    std::lock_guard lock(store().mutex);
    if (store().holds++ == 0)
        for (auto& [path, file] : store().files)
            file->HoldWrites(true);
}

SettingsWritesHeld::~SettingsWritesHeld()
{
    std::lock_guard lock(store().mutex);
    if (--store().holds == 0)
        for (auto& [path, file] : store().files)
            file->HoldWrites(false);
}

CString TakeSettingsWriteFailure()
{
    std::lock_guard lock(store().mutex);
    SettingsFile* file = fileOf(HKEY_CURRENT_USER);
    const int error = file ? file->TakeWriteError() : 0;
    if (!error)
        return CString();
    return "The settings could not be saved in " + toAnsi(file->GetPath()) + ": " + DescribeOsError(error) + ".";
}

CString GetUserSettingsDir() { return CString(userDir()); }

CString GetMachineSettingsDir() { return CString(machineDir()); }

bool IsSameRegistryName(const char* a, const char* b) { return sameName(toUtf8(a), toUtf8(b)); }

bool CRegKey::openOrCreate(RegRoot root, std::vector<std::string> base, const char* path, bool create)
{
    std::lock_guard lock(store().mutex);
    open_ = false;
    SettingsFile* file = fileOf(root);
    if (!file)
        return false;
    std::vector<std::string> levels = std::move(base);
    for (std::string& n : splitPath(path))
        levels.push_back(std::move(n));

    // Each level as stored; a missing level is made only by a create.
    std::vector<std::string> stored;
    bool missing = resolveLevels(file->Read(), levels, stored);
    if ((missing && !create) || (!create && !groupExists(file->Read(), groupOf(stored))))
        return false;
    if (create && (missing || !groupExists(file->Read(), groupOf(stored)))) {
        // A key without values or subkeys is kept by its mark. (The edit
        // keeps its own copies: a held write runs it again later.)
        const bool written = file->Change([levels](Values& values) {
            std::vector<std::string> made;
            if (!resolveLevels(values, levels, made) && groupExists(values, groupOf(made)))
                return false; // made meanwhile: nothing to write
            values[groupOf(made) + QLatin1Char('/') + kKeyMark] = QString();
            return true;
        });
        missing = resolveLevels(file->Read(), levels, stored);
        if (!written && (missing || !groupExists(file->Read(), groupOf(stored))))
            return false;
    }
    root_ = root;
    names_ = std::move(stored);
    open_ = true;
    return true;
}

bool CRegKey::Open(RegRoot root, const char* path) { return openOrCreate(root, rootNames(root), path, false); }

bool CRegKey::Open(const CRegKey& parent, const char* path)
{
    if (!parent.open_) {
        Close();
        return false;
    }
    return openOrCreate(parent.root_, parent.names_, path, false);
}

bool CRegKey::Create(RegRoot root, const char* path) { return openOrCreate(root, rootNames(root), path, true); }

bool CRegKey::Create(const CRegKey& parent, const char* path)
{
    if (!parent.open_) {
        Close();
        return false;
    }
    return openOrCreate(parent.root_, parent.names_, path, true);
}

CString CRegKey::GetPath() const
{
    std::string p;
    for (const std::string& n : names_) {
        if (!p.empty())
            p += '\\';
        p += n;
    }
    return toAnsi(p);
}

namespace {

bool readValue(bool open, RegRoot root, const std::vector<std::string>& names, const char* name, Value& out)
{
    if (!open)
        return false;
    std::lock_guard lock(store().mutex);
    SettingsFile* file = fileOf(root);
    if (!file)
        return false;
    const QString group = groupOf(names);
    const QString key = findChild(file->Read(), group, toUtf8(name), false);
    QString stored;
    if (key.isEmpty() || !file->Value(group + QLatin1Char('/') + key, stored))
        return false;
    out = parseStored(stored);
    return true;
}

bool writeValue(bool open, RegRoot root, const std::vector<std::string>& names, const char* name, const QString& stored)
{
    if (!open)
        return false;
    std::lock_guard lock(store().mutex);
    SettingsFile* file = fileOf(root);
    if (!file)
        return false;
    const QString group = groupOf(names);
    const std::string utf8 = toUtf8(name);
    // A value that holds the text already is not written again.
    const Values& now = file->Read();
    if (const QString key = findChild(now, group, utf8, false); !key.isEmpty())
        if (auto it = now.find(group + QLatin1Char('/') + key); it != now.end() && it->second == stored)
            return true;
    return file->Change([group, utf8, stored](Values& values) {
        QString key = findChild(values, group, utf8, false);
        if (key.isEmpty())
            key = encode(utf8);
        values[group + QLatin1Char('/') + key] = stored;
        values.erase(group + QLatin1Char('/') + kKeyMark); // the key has a value now
        return true;
    });
}

} // namespace

bool CRegKey::QueryStringValue(const char* name, CString& value) const
{
    Value v;
    if (!readValue(open_, root_, names_, name, v) || v.type != REG_SZ)
        return false;
    value = toAnsi(v.text);
    return true;
}

bool CRegKey::QueryDWORDValue(const char* name, DWORD& value) const
{
    Value v;
    if (!readValue(open_, root_, names_, name, v) || v.type != REG_DWORD)
        return false;
    value = v.number;
    return true;
}

bool CRegKey::QueryBinaryValue(const char* name, std::vector<BYTE>& value) const
{
    Value v;
    if (!readValue(open_, root_, names_, name, v) || v.type != REG_BINARY)
        return false;
    value = std::move(v.bytes);
    return true;
}

RegValueType CRegKey::QueryValueType(const char* name) const
{
    Value v;
    return readValue(open_, root_, names_, name, v) ? v.type : REG_NONE;
}

bool CRegKey::SetStringValue(const char* name, const char* value)
{
    return writeValue(open_, root_, names_, name, storedText(toUtf8(value)));
}

bool CRegKey::SetDWORDValue(const char* name, DWORD value)
{
    return writeValue(open_, root_, names_, name, QStringLiteral("dword:%1").arg(value, 8, 16, QLatin1Char('0')));
}

bool CRegKey::SetBinaryValue(const char* name, const void* data, size_t size)
{
    QByteArray raw(static_cast<const char*>(data), static_cast<qsizetype>(size));
    return writeValue(open_, root_, names_, name, QStringLiteral("hex:") + QString::fromLatin1(raw.toHex()));
}

bool CRegKey::DeleteValue(const char* name)
{
    if (!open_)
        return false;
    std::lock_guard lock(store().mutex);
    SettingsFile* file = fileOf(root_);
    if (!file)
        return false;
    const QString group = groupOf(names_);
    const std::string utf8 = toUtf8(name);
    return file->Change([group, utf8](Values& values) {
        const QString key = findChild(values, group, utf8, false);
        if (key.isEmpty())
            return false;
        values.erase(group + QLatin1Char('/') + key);
        // The key itself stays, even when this was its last value.
        if (!groupExists(values, group))
            values[group + QLatin1Char('/') + kKeyMark] = QString();
        return true;
    });
}

bool CRegKey::RecurseDeleteKey(const char* path)
{
    CRegKey sub;
    if (!open_ || !sub.Open(*this, path) || sub.names_.size() == names_.size())
        return false;
    std::lock_guard lock(store().mutex);
    SettingsFile* file = fileOf(root_);
    if (!file)
        return false;
    return file->Change([names = sub.names_](Values& values) {
        removeTree(values, groupOf(names));
        // The parent keeps existing without the subkey.
        std::vector<std::string> parent(names.begin(), names.end() - 1);
        if (!parent.empty() && !groupExists(values, groupOf(parent)))
            values[groupOf(parent) + QLatin1Char('/') + kKeyMark] = QString();
        return true;
    });
}

std::vector<CString> CRegKey::EnumKeys() const
{
    std::vector<CString> out;
    if (!open_)
        return out;
    std::lock_guard lock(store().mutex);
    SettingsFile* file = fileOf(root_);
    if (!file)
        return out;
    for (const QString& g : SettingsFile::ChildGroups(file->Read(), groupOf(names_)))
        out.push_back(toAnsi(decode(g)));
    return out;
}

std::vector<CString> CRegKey::EnumValues() const
{
    std::vector<CString> out;
    if (!open_)
        return out;
    std::lock_guard lock(store().mutex);
    SettingsFile* file = fileOf(root_);
    if (!file)
        return out;
    for (const QString& k : SettingsFile::ChildKeys(file->Read(), groupOf(names_)))
        if (k != kKeyMark)
            out.push_back(toAnsi(decode(k)));
    return out;
}

bool CRegKey::EnumKey(int index, CString& name) const
{
    std::vector<CString> all = EnumKeys();
    if (index < 0 || static_cast<size_t>(index) >= all.size())
        return false;
    name = all[static_cast<size_t>(index)];
    return true;
}

bool CRegKey::EnumValue(int index, CString& name) const
{
    std::vector<CString> all = EnumValues();
    if (index < 0 || static_cast<size_t>(index) >= all.size())
        return false;
    name = all[static_cast<size_t>(index)];
    return true;
}
