#pragma once
// Language packs: translated string tables kept as data files beside the
// program and named by the setting "General"/"Language_DLL". A pack is a
// string table in the form of resources/strings/*.str whose first line
// carries its version:
//
//     #version 1.0.0.0
//
// A pack is only ever read as data; nothing in it runs.

#include "platform/base/CString.h"
#include "platform/base/VersionRecord.h"

// The version of a pack; false when the file cannot be read or has no
// version line.
bool ReadLanguagePackVersion(const char* path, FileVersion& version);

// Whether a file of that name beside the program is a language pack: its
// name begins with "lang" and it is no text file (a pack's tips file is the
// pack's name with ".txt").
bool IsLanguagePackName(const char* fileName);

// String id of the pack, read from the file without putting the pack in
// force; false when the file cannot be read or lacks the string.
bool ReadLanguagePackString(const char* path, unsigned id, CString& text);

enum class LanguagePackLoad {
    Loaded,   // every line read
    Damaged,  // in use, but some lines could not be read
    Unusable, // the file could not be read; the program's own table stays
};
// Makes the pack the current string table.
LanguagePackLoad LoadLanguagePack(const char* path);
