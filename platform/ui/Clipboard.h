#pragma once
// The clipboard's private formats: a name registered once answers the same
// number for the whole run (0xC000 and up); 0 for an empty name. Data of a
// private format is a block of bytes; putting it replaces what the
// clipboard held of that format and keeps its other formats (the caller
// empties the clipboard first when it wants only its own). Pictures travel
// as device-independent bitmaps that carry their colour table.

#include "platform/base/CString.h"
#include "platform/base/Dib.h"
#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The system's text and picture formats.
enum : UINT { CF_TEXT = 1, CF_BITMAP = 2, CF_DIB = 8 };

UINT RegisterClipboardFormat(const char* name);
BOOL IsClipboardFormatAvailable(UINT format);
// CF_TEXT data is 8-bit text up to its first NUL (code page converted);
// reading it back gives the text with one NUL at its end.
BOOL SetClipboardBytes(UINT format, const std::vector<uint8_t>& data);
// Empties the clipboard (EmptyClipboard); false when there is none.
BOOL ClearClipboard();
// Puts 8-bit text on the clipboard (the text format, code page converted).
BOOL SetClipboardText(const char* text);
// Puts a 16-bit text on the clipboard as written.
BOOL SetClipboardTextW(const CStringW& text);
// Empty when the clipboard holds no data of the format; at most limit
// bytes from the start.
std::vector<uint8_t> GetClipboardBytes(UINT format, size_t limit = SIZE_MAX);
// Puts a picture on the clipboard (CF_DIB), keeping its other formats;
// false for a malformed bitmap or without a clipboard.
BOOL SetClipboardDib(const Dib& dib);
// The picture on the clipboard: a bitmap this program put there as it
// stands, any other picture (CF_BITMAP, another program's) as a 24-bit
// bitmap; null when it holds none.
Dib GetClipboardDib();
