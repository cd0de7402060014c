#pragma once
// The settings store: a registry of keys and named values kept in INI
// files, one per scope.
//
//   per-user scope      $PNF_CONFIG_HOME, else $XDG_CONFIG_HOME/pnf,
//                       else ~/.config/pnf ($HOME, else the account's home
//                       in the password database; without either the
//                       per-user scope stores nothing)
//   machine-wide scope  $PNF_SYSTEM_CONFIG_DIR, else /etc/xdg/pnf
//
// Each scope is one file "registry.ini" in its folder. Key paths are
// backslash-separated ("Software\Ostrels\Shared Files\HMI Drivers"); key
// and value names are compared without regard to case and keep the case
// they were created with; any text round-trips, backslashes in value names
// included. The class root is the machine-wide key "Software\Classes".
// Every change is written to its file at once (through a temporary file
// and rename), unless writes are held (SettingsWritesHeld) or the value is
// already there; a change never loses the other values of the file: it
// is refused when the file cannot be read whole, and reported as a failure
// (the file and the store left as they were) when the new file cannot be
// made durable. The per-user file may hold passwords: it is readable by its
// owner alone.
// Texts are 8-bit in the ANSI code page; the files hold UTF-8.

#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <cstddef>
#include <string>
#include <vector>

enum RegRoot { HKEY_CLASSES_ROOT = 1, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };
enum RegValueType { REG_NONE = 0, REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };

// While one lives, the changes of the store are held in memory, where
// every read sees them, and each file that changed is written once when
// the last one ends: over the file as it is then, so a change another
// program made meanwhile is kept. (Holds nest. A write that fails at the
// end is not reported: a batch of many changes holds them, not a change
// whose caller must know it was made durable.)
class SettingsWritesHeld {
public:
    SettingsWritesHeld();
    ~SettingsWritesHeld();
    SettingsWritesHeld(const SettingsWritesHeld&) = delete;
    SettingsWritesHeld& operator=(const SettingsWritesHeld&) = delete;
};

// The message that a change of the per-user settings could not be written
// (its folder read-only or full ...), with the file and the reason; the
// last such failure is kept until it is taken. Empty when every change was
// written. (The machine-wide scope is the installation's: a user may not
// write it.)
CString TakeSettingsWriteFailure();

// The folders of the two scopes, as the environment gives them now.
CString GetUserSettingsDir();
CString GetMachineSettingsDir();
// Whether the store takes two key or value names for the same name.
bool IsSameRegistryName(const char* a, const char* b);

// An open key of the store. It names a place in the store; it holds no
// file open and needs no closing.
class CRegKey {
public:
    CRegKey() = default;

    // Opens an existing key; false (and the key closed) when a level is
    // missing. An empty path opens the root or the parent itself.
    bool Open(RegRoot root, const char* path);
    bool Open(const CRegKey& parent, const char* path);
    // Opens a key, creating the missing levels; false when the store
    // cannot be written.
    bool Create(RegRoot root, const char* path);
    bool Create(const CRegKey& parent, const char* path);
    void Close()
    {
        open_ = false;
        names_.clear();
    }
    bool IsOpen() const { return open_; }
    // The key's path as stored (the case of its creation).
    CString GetPath() const;

    // A missing value, or one of another type, answers false and leaves the
    // out-argument unchanged. A null or empty name is the key's unnamed value.
    bool QueryStringValue(const char* name, CString& value) const;
    bool QueryDWORDValue(const char* name, DWORD& value) const;
    bool QueryBinaryValue(const char* name, std::vector<BYTE>& value) const;
    RegValueType QueryValueType(const char* name) const;

    bool SetStringValue(const char* name, const char* value);
    bool SetDWORDValue(const char* name, DWORD value);
    bool SetBinaryValue(const char* name, const void* data, size_t size);
    // False when there was no such value.
    bool DeleteValue(const char* name);
    // Deletes a subkey (a path below this key) with everything below it;
    // false when there was none.
    bool RecurseDeleteKey(const char* path);

    // The names of the direct subkeys and of the values, in the store's order.
    std::vector<CString> EnumKeys() const;
    std::vector<CString> EnumValues() const;
    // One subkey or value name by index; false past the last.
    bool EnumKey(int index, CString& name) const;
    bool EnumValue(int index, CString& name) const;

private:
    bool openOrCreate(RegRoot root, std::vector<std::string> base, const char* path, bool create);

    bool open_ = false;
    RegRoot root_ = HKEY_CURRENT_USER;
    std::vector<std::string> names_; // UTF-8 names of the levels, as stored
};
