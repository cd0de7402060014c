#pragma once
// The application profile: the program's per-user settings by section and
// entry, kept in the settings store under the key
// "Software\<company>\<product>\<section>" of the per-user scope; and
// private-profile files: INI files of sections in square brackets and
// "key=value" lines, read and written at a given path.

#include "platform/base/CString.h"

#include <utility>
#include <vector>

// The company and product words of the profile key; set once at start-up.
// Until then (and after a process-state reset) they are "" and "pnf"; an
// empty company word leaves its level out.
void SetProfileKey(const char* company, const char* product);
// "Software\<company>\<product>".
CString GetProfileKeyPath();
// The company word alone (the application's registry key).
CString GetProfileCompany();

// A missing entry gives the default (the empty text for a null default).
CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr);
// A number entry as stored; a text entry is read as a decimal number (the
// default when it holds none).
int GetProfileInt(const char* section, const char* entry, int defaultValue);
// A null value deletes the entry; a null entry deletes the whole section.
// False when the store cannot be written.
bool WriteProfileString(const char* section, const char* entry, const char* value);
bool WriteProfileInt(const char* section, const char* entry, int value);

// The text entries of one section, read from the store once: a reader of
// many entries asks it instead of the store. It answers as
// GetProfileString did when it was made.
class ProfileSection {
public:
    explicit ProfileSection(const char* section);
    CString GetString(const char* entry, const char* defaultValue = nullptr) const;

private:
    std::vector<std::pair<CString, CString>> entries_;
};

// The "Yes"/"No" convention of the settings: only the exact text "Yes"
// (case counts) is yes.
inline bool IsYes(const CString& text) { return text == "Yes"; }
inline const char* YesNo(bool yes) { return yes ? "Yes" : "No"; }
// The entry read as "Yes"/"No"; a missing entry reads as the default.
bool GetProfileYes(const char* section, const char* entry, bool defaultYes = false);
bool WriteProfileYesNo(const char* section, const char* entry, bool yes);

// Private-profile files. Sections and keys are compared without regard to
// case; a value is the text after the first "=", without surrounding blanks
// and without one pair of enclosing double quotes. A missing file, section
// or key gives the default.
CString GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, const char* path);
// The leading decimal number of the value (with an optional sign); the
// default when the key is missing or its value does not begin with a digit.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path);
// Changes the one line of the key (or adds it at the end of its section,
// adding the section at the end of the file when missing), keeping every
// other line as it is; a null value deletes the key, a null key the whole
// section. The file is replaced through a temporary file; a missing file is
// created. False, with the file left alone, when it cannot be read or
// written, or when the texts would not stay one line each (a line break, a
// "=" in the key, a "]" in the section).
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path);
