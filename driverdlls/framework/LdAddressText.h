#pragma once
// Helpers the drivers' address syntaxes share: the data-type suffixes of
// address texts, number reading, the conventional "SimplIO" notation and the
// validation error.

#include <cstdint>
#include <string>

// The suffix text of a type code (1 "+" ... 20 "LM"); "" for 0 and unknown
// codes.
const char* LdTypeSuffix(uint8_t code);

// The first suffix, tried from code 20 down to code 1, whose text occurs in
// text at a position at or after from; 0 when none does.
uint8_t LdFindTypeSuffix(const std::string& text, size_t from);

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
