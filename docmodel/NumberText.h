#pragma once
// Conversions between numbers and their texts, as the download records, the
// cross reference and the I/O naming use them, and between wide and 8-bit
// strings.
//
// The formatters write into the caller's buffer and allocate nothing; their
// widths are fixed by the callers' record formats. Digits are written from the
// right, most significant first in the buffer. Nothing here depends on the
// process locale.

#include "platform/base/CString.h"

#include <cstdint>

// Exactly n decimal digits of value (its lowest n digits, leading zeros), no
// terminator. n <= 0 writes nothing.
void FormatDigits(char* buffer, uint32_t value, int n);

// value with 1 to 5 digits and a NUL: 1 digit up to 9, 2 below 100, 3 below
// 1000, 4 up to 9999, 5 above; from 100000 on only the five lowest digits are
// kept (the five-digit form of the 16-bit numbers of the download frames).
// Answers the digit count.
int FormatUnsigned(char* buffer, uint32_t value);

// All digits of value (1 to 10) and a NUL; answers the digit count.
int FormatUnsignedFull(char* buffer, uint32_t value);

// The unsigned 32-bit value in decimal and a NUL; answers the length.
int FormatULong(char* buffer, uint32_t value);

// Exactly n upper-case hexadecimal digits of value (its lowest n nibbles), no
// terminator.
void FormatHexDigits(char* buffer, uint32_t value, int n);

// The first n characters (n counts modulo 256) read as decimal digits without
// checking them: each contributes its code minus the code of '0'. n = 0 gives 0.
// A text shorter than n ends at its terminating NUL.
uint32_t ParseDecimalN(const char* text, int n);

// Decimal text to a signed 32-bit value: leading blanks and a sign allowed,
// the conversion stops at the first other character; out-of-range values are
// held at the 32-bit limits. A null text gives 0.
int32_t ParseLong(const char* text);

// The first n characters (n counts modulo 256) read as hexadecimal digits,
// upper or lower case; a character that is no hexadecimal digit counts as 0;
// wider values keep their lowest 32 bits. A text shorter than n ends at its
// terminating NUL.
uint32_t ParseHexN(const char* text, int n);

// Wide text to 8-bit text in the caller's buffer of max bytes, always
// terminated (at most max - 1 bytes). Code units below 256 are taken as the
// byte of the same value; the conversion ends before the first unit that has
// no such byte. Answers the buffer.
char* WideToMultiByte(const char16_t* source, char* destination, int max);

// The same into a string of at most 255 bytes.
void WideToCString(const char16_t* source, CString& out);
