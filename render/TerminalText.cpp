/*
 * Measures, copies, joins, compares and converts zero-terminated texts whose characters are 8 or
 * 16 bits wide, as TextIsUnicode says at run time. Apart from TextToWide and the output of
 * TextFromWide, texts are accessed through two small helpers that ask for the mode at each
 * character, so one loop serves both widths. A text must therefore be read in the mode it was
 * written in. Room in dst is the caller's duty.
 */
#include "render/TerminalText.h"

#include "render/TerminalFonts.h"

#include <cstring>
#include <iterator>

namespace {

const uint16_t kTerminalTextPairs[11][2] = {
    {0x81, 0xFC}, {0x84, 0xE4}, {0x86, 0xE5}, {0x8E, 0xC4}, {0x8F, 0xC5},   {0x94, 0xF6},
    {0x99, 0xD6}, {0x9A, 0xDC}, {0xAE, 0xAB}, {0xAF, 0xBB}, {0xD9, 0x2518},
};

// The character at i of a text of the mode.
unsigned TerminalTextAt(const void* text, int i)
{
    return TextIsUnicode() ? static_cast<const uint16_t*>(text)[i] : static_cast<const uint8_t*>(text)[i];
}

void TerminalTextPut(void* text, int i, unsigned ch)
{
    if (TextIsUnicode())
        static_cast<uint16_t*>(text)[i] = uint16_t(ch);
    else
        static_cast<uint8_t*>(text)[i] = uint8_t(ch);
}

} // namespace

int TextLength(const void* text)
{
    if (!text)
        return 0;
    int n = 0;
    while (TerminalTextAt(text, n))
        ++n;
    return n;
}

void TextCopy(void* dst, const void* src)
{
    int i = 0;
    for (unsigned ch; (ch = TerminalTextAt(src, i)) != 0; ++i)
        TerminalTextPut(dst, i, ch);
    TerminalTextPut(dst, i, 0);
}

void TextCopyN(void* dst, const void* src, int n)
{
    int i = 0;
    // The terminator is copied inside the loop and counts towards n: "abc" with n = 3 leaves dst
    // without an end, with n = 4 it gets one.
    for (; i < n; ++i) {
        const unsigned ch = TerminalTextAt(src, i);
        TerminalTextPut(dst, i, ch);
        if (!ch)
            return;
    }
}

void TextCopyCut(void* dst, const void* src, int n)
{
    // A negative n gives the empty text, and 500 is cut to 160.
    n = n < 0 ? 0 : n > kTextToWideMax ? kTextToWideMax : n;
    int i = 0;
    for (; src && i < n; ++i) {
        const unsigned ch = TerminalTextAt(src, i);
        if (!ch)
            break;
        TerminalTextPut(dst, i, ch);
    }
    TerminalTextPut(dst, i, 0);
}

void TextAppend(void* dst, const void* src)
{
    // dst must already be terminated. The first character appended overwrites that end, so src
    // must not be dst itself: its end would be gone before the loop reached it.
    const int start = TextLength(dst);
    int i = 0;
    for (unsigned ch; (ch = TerminalTextAt(src, i)) != 0; ++i)
        TerminalTextPut(dst, start + i, ch);
    TerminalTextPut(dst, start + i, 0);
}

void TextAppendN(void* dst, const void* src, int n)
{
    const int start = TextLength(dst);
    int i = 0;
    // i < n is tested before the read, so src needs no terminator within its first n characters.
    for (unsigned ch; i < n && (ch = TerminalTextAt(src, i)) != 0; ++i)
        TerminalTextPut(dst, start + i, ch);
    TerminalTextPut(dst, start + i, 0);
}

int TextCompare(const void* a, const void* b)
{
    for (int i = 0;; ++i) {
        const unsigned ca = TerminalTextAt(a, i), cb = TerminalTextAt(b, i);
        // Codes compare unsigned, so 0x81 sorts after 'z'. A text that is the beginning of the
        // other meets its 0 first and is the smaller.
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            return 0;
    }
}

void TextFill(void* text, unsigned ch, int n)
{
    for (int i = 0; i < n; ++i)
        TerminalTextPut(text, i, ch);
}

void TextTrimRight(void* dst, const void* src)
{
    int end = TextLength(src);
    // Stopping at 0 turns a text of blanks only into the empty text. dst may be src, as each
    // character is written back to its own place.
    while (end > 0 && TerminalTextAt(src, end - 1) == ' ')
        --end;
    for (int i = 0; i < end; ++i)
        TerminalTextPut(dst, i, TerminalTextAt(src, i));
    TerminalTextPut(dst, end, 0);
}

void TextToWide(void* dst, const char* src)
{
    const bool wide = TextIsUnicode();
    int i = 0;
    for (; i < kTextToWideMax && src[i]; ++i) {
        // Without the cast a signed char such as 0x81 would become a huge value and miss the
        // table.
        const unsigned ch = uint8_t(src[i]);
        if (wide)
            static_cast<uint16_t*>(dst)[i] = uint16_t(OemCharToUnicode(ch));
        else
            static_cast<char*>(dst)[i] = char(ch);
    }
    if (wide)
        static_cast<uint16_t*>(dst)[i] = 0;
    else
        static_cast<char*>(dst)[i] = 0;
}

void TextFromWide(void* dst, const void* src)
{
    char* out = static_cast<char*>(dst);
    int i = 0;
    for (unsigned ch; i < kTextFromWideMax && (ch = TerminalTextAt(src, i)) != 0; ++i)
        out[i] = char(TextIsUnicode() ? UnicodeCharToOem(ch) : ch);
    out[i] = 0;
}

unsigned OemCharToUnicode(unsigned ch)
{
    for (const auto& pair : kTerminalTextPairs)
        if (pair[0] == ch)
            return pair[1];
    return ch;
}

unsigned UnicodeCharToOem(unsigned code)
{
    for (const auto& pair : kTerminalTextPairs)
        if (pair[1] == code)
            return pair[0];
    // For example 0x0141 gives 0x41.
    return code & 0xFF;
}
