#pragma once
// Numbered strings. Every text the user sees is an entry of the string table,
// loaded by number. The program's own table is compiled in from the files of
// resources/strings/ (lines "number<TAB>text", UTF-8, with the escapes
// backslash-n, -r, -t and a doubled backslash; '#' starts a comment line); a
// translated table in the same form can replace it at start-up (the role of a
// language library). Texts come out in the ANSI code page.
//
// A string the code asks for by number carries a name after its number
// ("14400 IDS_BLOCK<TAB>Block"); the build turns the names of each file into
// constants in a generated header, included as "strings/<file>.h", so the
// code writes LoadResString(IDS_BLOCK).

#include "platform/base/CString.h"

#include <string_view>
#include <vector>

// Entry id of the current table; the empty text when there is none.
CString LoadResString(unsigned id);
// Entry id of the program's own table, whatever table is in force.
CString LoadBuiltinResString(unsigned id);
// The same, cut to size - 1 characters and always terminated.
void LoadResStringBuf(char* buffer, unsigned id, int size);
bool HasResString(unsigned id);

// Replaces the current table with the translated table in the given file;
// ids that the translation lacks keep the program's own text, and so does an
// id whose translation has other '%' conversions than the program's own text
// (the texts serve as format strings). Answers false
// (and keeps the current table) when the file cannot be read.
bool LoadTranslatedStringTable(const char* path);
// Back to the program's own table.
void ResetStringTable();
// Changes whenever the table in force is replaced (a translation loaded,
// the program's own table back), so that a holder of loaded texts knows
// when to load them again. Never 0.
unsigned GetStringTableVersion();

// Parses text in the table form into (id, text) pairs in order; lines that
// do not parse are reported through badLines (1-based line numbers).
std::vector<std::pair<unsigned, std::string>> ParseStringTable(std::string_view text,
                                                               std::vector<int>* badLines = nullptr);
// Ids that the program's own table defines more than once.
std::vector<unsigned> DuplicateBuiltinStringIds();
