#pragma once
// The character validators that the drivers export for edit controls and
// the edit fields of combo boxes: a window procedure per character class.
// A typed character that the class refuses is dropped with a beep; after a
// paste the control's text keeps only the characters of the class. All
// else goes on to the control's own handling.

#include "platform/ui/Window.h"

#include <string>

// The character classes (8-bit characters; digits and letters are those of
// ASCII).
bool LdIsValidChar(unsigned char c);                           // printable: 32 and above
bool LdIsValidTextChar(unsigned char c);                       // printable
bool LdIsValidAlarmTextChar(unsigned char c);                  // printable
bool LdIsValidTimeChannelTextChar(unsigned char c);            // printable
bool LdIsValidComboChar(unsigned char c);                      // printable
bool LdIsValidComboTextChar(unsigned char c);                  // printable
bool LdIsValidIntegerChar(unsigned char c);                    // digits, blank, '-'
bool LdIsValidUnsignedChar(unsigned char c);                   // digits, blank
bool LdIsValidFloatChar(unsigned char c);                      // digits, blank, - + . E e
bool LdIsValidSetupDateFormatChar(unsigned char c);            // no digit; of the letters Y, M, D only
bool LdIsValidSetupTimeFormatChar(unsigned char c);            // no digit; of the letters H, M, S only
bool LdIsValidSymbolNameChar(unsigned char c);                 // printable but blank
bool LdIsValidComboSymbolNameChar(unsigned char c);            // printable but blank
bool LdIsValidTimeFieldChar(unsigned char c);                  // digits, blank, ':'
bool LdIsValidSymbolNameCharInsensitive(unsigned char c);      // printable but blank and '.'
bool LdIsValidComboSymbolNameCharInsensitive(unsigned char c); // printable but blank and '.'

using LdCharClass = bool (*)(unsigned char);

// A pasted text cleaned: the characters of the class, in order; with
// upper casing, letters a to z are made capitals before they are tested.
std::string LdCleanText(const std::string& text, LdCharClass valid, bool upperCasing);

// The window procedure behind every validator export.
LRESULT LdValidatorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LdCharClass valid,
                        bool upperCasing) noexcept;
