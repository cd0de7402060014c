#pragma once
// Plain functions over device-independent bitmaps (platform/base/Dib.h):
// creating, measuring, addressing single pixels, filling, cropping,
// comparing and writing a bitmap file. Every bitmap of the program that is
// not a window passes through them: terminal screens, symbol bitmaps, the
// pictures of the printed documentation, the editors.
//
// A function that answers a Dib hands a new block to the caller (null on
// failure); functions that take a Dib never free it. Pixel positions count
// x from the left and y from the top row; rows are stored bottom-up. The
// pixel functions work on well-formed, uncompressed bitmaps and do nothing
// (or answer 0) for any other.

#include "platform/base/CString.h"
#include "platform/base/Dib.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDC;
class CFile;
class CRect;

// A zero-filled bitmap with an information header; the bit count is
// rounded up to 1, 4, 8 or 24 (1 or less gives 1, 2 to 4 give 4, 5 to 8
// give 8, 9 to 24 give 24, above 24 gives 4). Null when memory is short or
// the size is not positive.
Dib CreateDib(int width, int height, int bits);
void DestroyDib(Dib& dib);
// A new block with the same bytes; null for a null bitmap or when memory is
// short.
Dib CopyGlobalHandle(const Dib& dib);

int GetDibWidth(const Dib& dib);
int GetDibHeight(const Dib& dib);
uint32_t GetDibColorCount(const Dib& dib);
uint64_t GetDibPaletteSize(const Dib& dib);
uint8_t* GetDibBits(Dib& dib);
const uint8_t* GetDibBits(const Dib& dib);
// (bit count x width + 7) / 8: the pixel bytes of a row without the
// padding at its end.
uint64_t GetDibRowBytes(const Dib& dib);

// The byte holding pixel (x, y); null outside the bitmap.
uint8_t* GetDibPixelAddress(Dib& dib, int x, int y);
const uint8_t* GetDibPixelAddress(const Dib& dib, int x, int y);
// 8 bits: the byte; 4 bits: the high nibble for even x, the low nibble for
// odd x; 1 bit: 1 when the bit is set. 0 outside.
int GetDibPixel(const Dib& dib, int x, int y);
// Sets a pixel of a 1-, 4- or 8-bit bitmap (the other nibble kept; any
// non-zero value sets a bit); nothing outside or at another bit count.
void SetDibPixel(Dib& dib, int x, int y, int value);
// Fills every pixel: 0xFF or 0x00 for 1 bit (any non-zero colour sets),
// the colour in both nibbles for 4 bits, the colour for 8 bits.
void FillDib(Dib& dib, int color);

// A new bitmap holding the inclusive rectangle (x1, y1)-(x2, y2) of the
// source, x2 and y2 clamped to the last column and row (coordinates taken
// as unsigned 16-bit values): the region's size, the source's bit count,
// its colour table (red, green and blue; reserved 0) and pixels. Null when
// x2 < x1 or y2 < y1, for a compressed or malformed source, a source below
// 24 bits without a colour table, or when memory is short.
Dib CropDib(const Dib& source, int x1, int y1, int x2, int y2);

// 1 when both bitmaps have the same width, height, bit count and
// compression and equal pixel rows (the padding at a row's end is never
// compared; only the used high bits of a last partial byte are); 1 for an
// empty size; 0 when either is null or malformed.
int CompareDibs(const Dib& a, const Dib& b);

// Writes a bitmap file: a 14-byte file header ("BM", the file size, two
// reserved words, the offset of the pixels) followed by the information
// header, the colour table and the pixels. Answers 0 when written, 20 for a
// null bitmap, 21 for one that is not a well-formed bitmap with an
// information header, 4 when the file cannot be written.
int SaveDibFile(const Dib& dib, const char* path);

// A logical palette made from a bitmap's colour table: one entry per table
// entry, in table order.
struct DibPalette {
    uint16_t version = 0x300;
    std::vector<RGBQUAD> entries;
};
// Null when the bitmap has no colour table.
std::unique_ptr<DibPalette> CreateDibPalette(const Dib& dib);

// Stretches the inclusive source rectangle of the bitmap (from its top-left
// corner) over the inclusive destination rectangle of the DC, with the
// bitmap's own colour table (the palette, when given, is the one the DC
// realises: a true-colour device needs none). Answers the result of the
// stretch; 0 for a null bitmap.
int PaintDib(CDC* dc, const CRect& dest, const Dib& dib, const CRect& source, const DibPalette* palette, uint32_t rop);

// Reads a bitmap file from the file's current position: the 14-byte file
// header ("BM"), an information header (a core header is refused), the
// colour table and the pixels (from the file's pixel offset when it gives
// one). The header is checked against the file before anything is
// allocated: a bit count of 1, 4, 8 or 24 (16 and 32 uncompressed too), at
// most 2^bits colours, a positive size, run-length data only at its own
// depth, every size without overflow and the pixels inside the file. Null
// for anything else or a short read.
Dib ReadDibFile(CFile& file);
// Opens and reads a bitmap file; a file that cannot be opened shows
// "File Not Found!".
Dib LoadDibFile(const char* path);
// The text of a DIB error code ("Undefined Error!" outside 0 to 21), and
// the message box that shows it.
CString GetDibErrorText(int code);
void ShowDibError(int code);

// Copies the source's pixels over the destination's when both hold the
// same number of pixel bytes; nothing otherwise.
void CopyDibBits(Dib& dest, const Dib& source);
// A bitmap of the same size and depth whose colour table is the given
// colours; the pixels of an 8-bit source become the index of the nearest
// given colour (least sum of squared differences, the first of equals).
// Null for a malformed source, no colours or more than the depth holds.
Dib MapDibToColors(const Dib& source, const RGBQUAD* colors, int count);
// Copies the width x height region at (sx, sy) of the source to (dx, dy)
// of the destination (both from the top-left corner), leaving out the
// source pixels whose value is the transparent value. The region is
// clipped to both bitmaps. Nothing when the depths differ or either is not
// a well-formed uncompressed 1-, 4- or 8-bit bitmap. Answers 0.
int BlitDibTransparent(Dib& dest, int dx, int dy, int width, int height, const Dib& source, int sx, int sy,
                       int transparent);
