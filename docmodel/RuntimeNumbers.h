#pragma once
// The C runtime's number conversions as the project file and the dialogs
// use them, with a 32-bit long and independent of the process locale:
// leading blanks and a sign are allowed and the conversion stops at the
// first other character.

#include <cstdint>

// atol/atoi: saturated to the signed 32-bit range; 0 when there is no digit.
int32_t RtAtol(const char* text);
inline int32_t RtAtoi(const char* text) { return RtAtol(text); }
// Like RtAtol but saturated to [INT32_MIN, UINT32_MAX], for unsigned fields
// whose values reach above the signed range.
int64_t RtAtolWide(const char* text);
// "%lu" scan of a 32-bit value: false (value untouched) when no number
// starts the text; a minus sign wraps as the C runtime does.
bool RtScanULong(const char* text, uint32_t& value);
// "%X" scan: false when no hex digit starts the text; the lowest 32 bits.
bool RtScanHex(const char* text, uint32_t& value);
// "%lf" scan in the C locale: false when no number starts the text.
bool RtScanDouble(const char* text, double& value);
// atof in the C locale: 0.0 when the text holds no number.
double RtAtof(const char* text);
