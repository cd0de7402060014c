#pragma once
// The file of one scope of the settings store (Registry.h): keys of
// '/'-separated levels with text values, kept as an INI file in the form
// the store has always written (Qt's INI form: the first level names the
// section, the further levels are joined by backslashes; characters outside
// letters, digits, '_', '-' and '.' of a key are written %XX or %UXXXX;
// values are escaped like C strings and quoted when they hold ',', ';' or
// '=' or begin or end with a space; a value beginning with '@' is written
// behind one more '@').
//
// The values are read once and kept. A change reads the file again, whole,
// under a lock that other writers of this program respect, applies itself
// to what it read and replaces the file through a temporary file; a file
// that cannot be read whole is never replaced, and a change that cannot be
// made durable (a failed write, sync, close or change of mode) is reported
// and leaves the file and the kept values as they were.

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class SettingsFile {
public:
    // path: the file; ownerOnly: the file is written readable by its owner
    // alone (it may hold secrets).
    SettingsFile(std::string path, bool ownerOnly);

    using Values = std::map<QString, QString>; // key -> value

    // The kept values (read at the first use); empty when the file does not
    // exist or cannot be read.
    const Values& Read();
    // The direct children of a group ("" for the top) among values: the
    // groups below it, or the keys that hold values, sorted.
    static QStringList ChildGroups(const Values& values, const QString& group);
    static QStringList ChildKeys(const Values& values, const QString& group);
    // False when the key holds no value.
    bool Value(const QString& key, QString& value);

    // Reads the file again, lets edit change the values (it answers whether
    // there is anything to write) and writes them; values that come out as
    // they were are not written. False, with nothing written, when the file
    // cannot be read whole, the edit declines or the new file cannot be made
    // durable. While writes are held the edit changes the kept values only
    // and is kept itself: false when it declines.
    using Edit = std::function<bool(Values&)>;
    bool Change(const Edit& edit);
    // Holds the writes (every read still sees the changes), or ends the
    // hold: the edits kept are then made over the file as it is now, in
    // their order, and written once. False when that write failed.
    bool HoldWrites(bool hold);
    // The OS error that kept the last change from being written (the file
    // could not be read whole, the folder is read-only or full ...), kept
    // until it is taken; 0 when none failed.
    int TakeWriteError()
    {
        const int error = writeError_;
        writeError_ = 0;
        return error;
    }
    const std::string& GetPath() const { return path_; }

    // The values of a file's text, and the text of values.
    static Values Parse(std::string_view text, std::map<QString, int>* sectionOrder = nullptr);
    static std::string Format(const Values& values, const std::map<QString, int>& sectionOrder);

private:
    // Reads the file: its values and the places of its sections; false on
    // a read error (a missing file reads as empty), whose OS error goes to
    // error when given.
    bool load(Values& values, std::map<QString, int>& order, int* error = nullptr) const;

    // What tells one state of the file from another without reading it.
    struct Stamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long seconds = 0, nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stampNow() const;

    bool write(const Edit& edit);

    std::string path_;
    bool ownerOnly_;
    bool loaded_ = false;
    Stamp stamp_;
    Values values_;
    bool held_ = false;
    std::vector<Edit> pending_; // the edits held, in their order
    int writeError_ = 0;
};
