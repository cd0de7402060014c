#pragma once
// Text helpers over the texts of the terminal-look drawing: 8-bit OEM
// strings, or 16-bit Unicode strings when the project's texts are Unicode
// (TextIsUnicode, render/TerminalFonts.h). Lengths count characters.

#include <cstdint>

int TextLength(const void* text);
void TextCopy(void* dst, const void* src);
// At most n characters; not terminated when the source is longer.
void TextCopyN(void* dst, const void* src, int n);
// At most n characters (0..kTextToWideMax), always terminated; null gives
// the empty text. dst needs room for n + 1 characters.
void TextCopyCut(void* dst, const void* src, int n);
void TextAppend(void* dst, const void* src);
void TextAppendN(void* dst, const void* src, int n);
// By character code: negative, 0 or positive.
int TextCompare(const void* a, const void* b);
// n copies of ch, not terminated.
void TextFill(void* text, unsigned ch, int n);
// dst := src without its trailing blanks.
void TextTrimRight(void* dst, const void* src);

// The most characters TextToWide and TextFromWide convert; dst needs room
// for one more (the end).
constexpr int kTextToWideMax = 160;
constexpr int kTextFromWideMax = 81;
// In Unicode mode an 8-bit OEM text to 16-bit codes by OemCharToUnicode,
// else a copy; at most kTextToWideMax characters.
void TextToWide(void* dst, const char* src);
// In Unicode mode a 16-bit text to 8 bits by UnicodeCharToOem, else a
// copy; at most kTextFromWideMax characters.
void TextFromWide(void* dst, const void* src);
// The eleven characters that scale labels carry (umlauts, guillemets, the
// corner 0xD9); every other character keeps its value. Elsewhere the code
// page's full table converts.
unsigned OemCharToUnicode(unsigned ch);
// The reverse of the eleven pairs; any other code gives its low 8 bits.
unsigned UnicodeCharToOem(unsigned code);
