#include "platform/base/Registry.h"

#include "platform/base/CodePage.h"
#include "platform/base/ProcessState.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace {

// ---- files of the scopes ----

struct Store {
    std::recursive_mutex mutex;
    std::map<std::string, std::unique_ptr<QSettings>> files; // by file path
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

std::string userDir()
{
    if (const char* v = std::getenv("PNF_CONFIG_HOME"); v && *v)
        return v;
    std::string home = envOr("HOME", "/tmp");
    return envOr("XDG_CONFIG_HOME", home + "/.config") + "/pnf";
}

std::string machineDir() { return envOr("PNF_SYSTEM_CONFIG_DIR", "/etc/xdg/pnf"); }

QSettings& fileOf(RegRoot root)
{
    std::string path = (root == HKEY_CURRENT_USER ? userDir() : machineDir()) + "/registry.ini";
    auto& files = store().files;
    auto it = files.find(path);
    if (it == files.end())
        it = files.emplace(path, std::make_unique<QSettings>(QString::fromStdString(path), QSettings::IniFormat)).first;
    return *it->second;
}

// ---- names ----
//
// A key level or value name is kept as one QSettings key component: its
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

CString toAnsi(const std::string& utf8) { return Utf8ToAnsi(utf8); }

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

// The stored name of a child group or value of a group that equals the
// name without regard to case; empty when there is none.
QString findChild(QSettings& s, const QString& group, const std::string& name, bool groups)
{
    s.beginGroup(group);
    const QStringList children = groups ? s.childGroups() : s.childKeys();
    s.endGroup();
    for (const QString& c : children) {
        if (!groups && c == kKeyMark)
            continue;
        if (sameName(decode(c), name))
            return c;
    }
    return QString();
}

bool groupExists(QSettings& s, const QString& group)
{
    if (group.isEmpty())
        return true;
    s.beginGroup(group);
    bool any = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
    s.endGroup();
    return any;
}

// Writes the changes to the file. When that fails, the file's settings are
// dropped from memory, so that the store goes on showing what the file holds.
bool syncOk(QSettings& s)
{
    s.sync();
    if (s.status() == QSettings::NoError)
        return true;
    auto& files = store().files;
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (it->second.get() == &s) {
            files.erase(it);
            break;
        }
    }
    return false;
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

CString GetUserSettingsDir() { return CString(userDir()); }

CString GetMachineSettingsDir() { return CString(machineDir()); }

bool CRegKey::openOrCreate(RegRoot root, std::vector<std::string> base, const char* path, bool create)
{
    std::lock_guard lock(store().mutex);
    open_ = false;
    QSettings& s = fileOf(root);
    // Resolve the base levels as stored, then each level of the path.
    std::vector<std::string> levels = std::move(base);
    for (std::string& n : splitPath(path))
        levels.push_back(std::move(n));

    std::vector<std::string> stored;
    bool created = false;
    for (const std::string& level : levels) {
        QString found = findChild(s, groupOf(stored), level, true);
        if (found.isEmpty()) {
            if (!create)
                return false;
            stored.push_back(level);
            created = true;
        } else {
            stored.push_back(decode(found));
        }
    }
    if (!create && !groupExists(s, groupOf(stored)))
        return false;
    if (create && (created || !groupExists(s, groupOf(stored)))) {
        s.setValue(groupOf(stored) + QLatin1Char('/') + kKeyMark, QString());
        if (!syncOk(s))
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
    QSettings& s = fileOf(root);
    QString group = groupOf(names);
    QString key = findChild(s, group, toUtf8(name), false);
    if (key.isEmpty())
        return false;
    QVariant raw = s.value(group + QLatin1Char('/') + key);
    // A value edited by hand with unquoted commas reads as a list.
    out = parseStored(raw.typeId() == QMetaType::QStringList ? raw.toStringList().join(QLatin1Char(','))
                                                             : raw.toString());
    return true;
}

bool writeValue(bool open, RegRoot root, const std::vector<std::string>& names, const char* name, const QString& stored)
{
    if (!open)
        return false;
    std::lock_guard lock(store().mutex);
    QSettings& s = fileOf(root);
    QString group = groupOf(names);
    std::string utf8 = toUtf8(name);
    QString key = findChild(s, group, utf8, false);
    if (key.isEmpty())
        key = encode(utf8);
    s.setValue(group + QLatin1Char('/') + key, stored);
    s.remove(group + QLatin1Char('/') + kKeyMark); // the key has a value now
    return syncOk(s);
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
    QSettings& s = fileOf(root_);
    QString group = groupOf(names_);
    QString key = findChild(s, group, toUtf8(name), false);
    if (key.isEmpty())
        return false;
    s.remove(group + QLatin1Char('/') + key);
    // The key itself stays, even when this was its last value.
    if (!groupExists(s, group))
        s.setValue(group + QLatin1Char('/') + kKeyMark, QString());
    return syncOk(s);
}

bool CRegKey::RecurseDeleteKey(const char* path)
{
    CRegKey sub;
    if (!open_ || !sub.Open(*this, path) || sub.names_.size() == names_.size())
        return false;
    std::lock_guard lock(store().mutex);
    QSettings& s = fileOf(root_);
    s.remove(groupOf(sub.names_));
    // The parent keeps existing without the subkey.
    std::vector<std::string> parent(sub.names_.begin(), sub.names_.end() - 1);
    if (!groupExists(s, groupOf(parent)) && !parent.empty())
        s.setValue(groupOf(parent) + QLatin1Char('/') + kKeyMark, QString());
    return syncOk(s);
}

std::vector<CString> CRegKey::EnumKeys() const
{
    std::vector<CString> out;
    if (!open_)
        return out;
    std::lock_guard lock(store().mutex);
    QSettings& s = fileOf(root_);
    s.beginGroup(groupOf(names_));
    const QStringList groups = s.childGroups();
    s.endGroup();
    for (const QString& g : groups)
        out.push_back(toAnsi(decode(g)));
    return out;
}

std::vector<CString> CRegKey::EnumValues() const
{
    std::vector<CString> out;
    if (!open_)
        return out;
    std::lock_guard lock(store().mutex);
    QSettings& s = fileOf(root_);
    s.beginGroup(groupOf(names_));
    const QStringList keys = s.childKeys();
    s.endGroup();
    for (const QString& k : keys)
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
