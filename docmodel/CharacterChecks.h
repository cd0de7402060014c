#pragma once
// Character predicates with which edit controls and validators decide which
// characters a text may hold. Each takes one character as an unsigned byte
// and answers 1 or 0; letters and digits are those of the "C" locale.

using CharacterCheck = int (*)(unsigned char c);

int IsPrintable(unsigned char c);        // code 32 or above
int IsPrintableNoBlank(unsigned char c); // printable, not a blank
int IsPrintable7Bit(unsigned char c);    // printable and below 128
int IsDigitOrBlank(unsigned char c);
int IsDigitBlankOrMinus(unsigned char c);
int IsFloatChar(unsigned char c); // digit, blank, - + . E e
int IsHexDigit(unsigned char c);  // 0-9 and upper-case A-F only
int IsTimeChar(unsigned char c);  // digit, blank or ':'
// Date and time format letters: the character is upper-cased; a letter must
// be one of Y M D (date) or H M S (time), a digit is refused, any other
// character (a separator) is accepted.
int IsDateFormatChar(unsigned char c);
int IsTimeFormatChar(unsigned char c);
// '_', a letter, a digit, or one of the ANSI letters 196, 197, 214, 228, 229
// and 246 (upper and lower A-diaeresis, A-ring and O-diaeresis).
int IsNameChar(unsigned char c);
int IsOemNameChar(unsigned char c); // OEM character, checked as ANSI
// IsNameChar without the lower-case letters 228, 229 and 246.
int IsUpperNameChar(unsigned char c);
int IsOemUpperNameChar(unsigned char c);

// 1 when every character of the NUL-terminated text passes (an empty or null
// text passes), 0 at the first that does not.
int ValidateString(const char* text, CharacterCheck check);
