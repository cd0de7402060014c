#pragma once
// Helpers the drivers' address syntaxes share: the data-type suffixes of
// address texts, number reading, the conventional "SimplIO" notation and the
// validation error.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The suffix text of a type code (1 "+" ... 20 "LM"); "" for 0 and unknown
// codes.
const char* LdTypeSuffix(uint8_t code);

// Appends an index register ("I1" to "I8"; other values write nothing) and,
// for a type code other than 0, the separator and the code's suffix.
void LdAppendIndexAndType(std::string& text, uint8_t indexRegister, uint8_t typeCode, const char* separator = "");

// The first suffix, tried from code 20 down to code 1, whose text occurs in
// text at a position at or after from; 0 when none does.
uint8_t LdFindTypeSuffix(const std::string& text, size_t from);

// The first index register ("I1" to "I8") in text at or after from; 0 when
// there is none.
uint8_t LdFindIndexRegister(const std::string& text, size_t from);

// The value of a hexadecimal digit (0-9, A-F); -1 for any other character.
int LdHexDigit(char c);

// The first row of a device table whose name stands in text at pos (rows
// are tried in table order); pos moves behind the name. Null when none does.
template <typename Row, size_t N>
const Row* LdMatchDevice(const std::string& text, size_t& pos, const Row (&table)[N])
{
    for (const Row& row : table) {
        const std::string_view name = row.name;
        if (text.compare(pos, name.size(), name) == 0) {
            pos += name.size();
            return &row;
        }
    }
    return nullptr;
}

// -1, 0 or 1 as a is less than, equal to or greater than b.
template <typename T>
int LdCompare(T a, T b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// The text made upper case (ASCII letters).
std::string LdUpper(const char* text);

// Reads digits of the base at pos (an optional sign first when allowed);
// false when no digit follows. pos moves behind the digits; values beyond
// the 32-bit range are held just above it, so that range checks still fail.
bool LdReadNumber(const std::string& text, size_t& pos, int base, bool allowSign, int64_t& value);

// Last error -6 "Invalid I/O"; answers 0.
int16_t LdInvalidIO();

// "SimplIO=" + address + ";".
std::string LdToSimplIO(const char* address);
// The text behind the first "SimplIO=" up to the next ';' or the end; "" when
// there is none.
std::string LdFromSimplIO(const char* text);
