#pragma once
// Code pages. 8-bit texts are held as bytes of a code page: user texts in the
// ANSI page, terminal texts in an OEM page (the page of the conversion
// calls; terminal drawing names its own page). Both are the system's: those
// of the user's locale, or those that PNF_CODE_PAGES names (see
// SystemCodePagesOf). Supported pages: 437, 850, 852, 866, 869 and
// 1250-1253.

#include "platform/base/CString.h"

#include <string>
#include <string_view>
#include <vector>

int GetAnsiCodePage();
int GetOemCodePage();
// Both answer false (and change nothing) for a page that is not supported.
// A reset of the process state gives the system's pages back.
bool SetAnsiCodePage(int cp);
bool SetOemCodePage(int cp);
bool IsCodePageSupported(int cp);

// The ANSI and OEM pages of a system.
struct SystemCodePages {
    int ansi = 1252;
    int oem = 850;
};
// The pages of a locale, by its language ("ru" of "ru_RU.UTF-8"): 1251 and
// 866 for Russian, Ukrainian, Bulgarian and Serbian (1250 and 852 for
// Serbian in the Latin script, "@latin"); 1253 and 869 for Greek; 1250 and
// 852 for Polish, Czech, Slovak, Hungarian, Slovenian, Croatian and
// Romanian; 1252 and 850 for every other.
SystemCodePages CodePagesOfLocale(std::string_view locale);
// The system's pages: those that the text "named" gives ("1251,866", or
// an ANSI page alone, which takes the OEM page of its family), when both
// are supported; else those of the first locale set of LC_ALL, LC_CTYPE and
// LANG; else 1252 and 850. The program takes them from the environment
// variables PNF_CODE_PAGES, LC_ALL, LC_CTYPE and LANG.
SystemCodePages SystemCodePagesOf(const char* named, const char* lcAll, const char* lcCtype, const char* lang);

// Whether a text of the page can hold the character: the page has it
// (ASCII always).
bool CodePageHasCharacter(int cp, char16_t character);
// Whether an 8-bit text of the OEM page (the terminal's texts, held in the
// OEM page and shown in the ANSI page) can hold the character: both pages
// have it.
bool IsOemTextCharacter(char16_t character);
// Whether a text of the page (cp), or the program's 8-bit text of the OEM
// page (IsOemText), can hold every character of the text.
bool CodePageHasText(int cp, std::u16string_view text);
bool IsOemText(std::u16string_view text);
// The text as the program's 8-bit text (OEM page): a character it cannot
// hold (IsOemTextCharacter) becomes '?'.
CString WideToOemText(std::u16string_view text);

// Byte-by-byte conversion between two 8-bit pages; characters that the
// target page lacks become '?'.
CString ConvertCodePage(std::string_view text, int fromCp, int toCp);

// The conversion calls of the platform: ANSI page <-> OEM page.
CString AnsiToOem(std::string_view text);
CString OemToAnsi(std::string_view text);
// An OEM text as it shows in 16 bits: OemToAnsi, then the ANSI page's
// characters.
CStringW OemToWide(std::string_view text);
// An edit of an OEM text shown in the ANSI page, back in the OEM page:
// the characters of the edited text that stand as they stood in the shown
// text (OemToAnsi of the original, compared as the longest common
// subsequence) keep their original bytes, and the others are converted.
// A letter that the ANSI page lacks (shown as '?'), or a byte of a page
// other than this system's, so survives an edit of the letters around it.
CString AnsiToOemKeeping(std::string_view edited, std::string_view original);
void CharToOem(const char* src, char* dst); // dst may equal src
void OemToChar(const char* src, char* dst); // dst may equal src
void CharToOemBuff(const char* src, char* dst, unsigned length);
void OemToCharBuff(const char* src, char* dst, unsigned length);

// 8-bit page <-> UTF-16.
CStringW MultiByteToWide(int cp, std::string_view text);
CString WideToMultiByte(int cp, std::u16string_view text, char replacement = '?');
// The Unicode code unit of one byte of a page (0xFFFD for an unknown page).
char16_t CodePageToUnicode(int cp, unsigned char byte);

// A text of the ANSI page in capitals (the platform's CharUpper): a letter
// whose capital the page lacks stays as it is.
CString AnsiUpper(std::string_view text);
// The same in small letters (the platform's CharLower).
CString AnsiLower(std::string_view text);

// ANSI-page text <-> UTF-8, where texts meet Qt, file names and the console.
// AnsiToUtf8 turns the escapes of file names (below) back into what they
// stand for.
std::string AnsiToUtf8(std::string_view text);
CString Utf8ToAnsi(std::string_view text);

// File names. The program holds a file name as it holds any text, in the
// ANSI page, but the file system holds names the page cannot spell (a
// Cyrillic or CJK folder under page 1252, a byte that is no UTF-8). Such a
// character stays in the name as an escape: SUB (0x1A) and four hex digits
// of its UTF-16 unit, a byte b that is no UTF-8 as the unit 0xDC00 + b. The
// escapes are ASCII without '/', '\' or '.', so that cutting a name into
// folder, title and extension keeps them whole, and AnsiToUtf8 turns them
// back: the name reaches the same file and shows as it is on the screen, in
// print and in messages. A name the page can spell has no escape and is the
// page's own text.
//
// A file name from the file system, the toolkit or the command line
// (UTF-8, or any bytes).
CString FileNameFromUtf8(std::string_view utf8);
// A text made of a file name (a symbol named after its picture file): the
// characters the page lacks become '?'.
CString FileNameAsText(std::string_view name);
// The offsets at which the characters of a name start: every byte, except
// that an escape (two for a pair of surrogates) is one character.
std::vector<int> FileNameCharacterStarts(std::string_view name);
