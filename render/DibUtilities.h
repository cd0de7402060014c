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

class CBitmap;
class CDC;
class CFile;
class CRect;
class CWnd;

// Whether the current terminal's display is monochrome: grey (colour 7)
// shows as a checkerboard of black and white, and drawn colours other than
// black and white become grey. Asked of the installed RenderModel; false
// without one or while no model is current.
int IsMonochromeDisplay();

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
// the colour in both nibbles for 4 bits, the colour for 8 bits. Grey
// (colour 7) on an 8-bit bitmap of a monochrome display is a checkerboard
// of 15 and 0 (15 where the stored row index XOR x is odd).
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
// source pixels whose value is the transparent value (a value no pixel can
// hold copies all). On a monochrome display an 8-bit colour other than 0
// and 15 is written as 7. The region is
// clipped to both bitmaps. Nothing when the depths differ or either is not
// a well-formed uncompressed 1-, 4- or 8-bit bitmap. Answers 0.
int BlitDibTransparent(Dib& dest, int dx, int dy, int width, int height, const Dib& source, int sx, int sy,
                       int transparent);

// ----- device bitmaps

// A device bitmap holding the bitmap's pixels in its own colours (the
// palette, when given, is the one the screen realises: a true-colour
// screen needs none). Null for a malformed or run-length encoded bitmap.
std::unique_ptr<CBitmap> DibToBitmap(const Dib& dib, const DibPalette* palette);
// The pixels of a device bitmap as a new DIB: 24 bits for a device of more
// than 8 bits per pixel (this program's screens), else 1, 4 or 8 with the
// palette's colours (the stock colours without one). Null on failure.
Dib BitmapToDib(const CBitmap& bitmap, const DibPalette* palette);
// Copies the inclusive source rectangle of a device bitmap to the inclusive
// destination rectangle of the DC: unscaled when both have the same size,
// stretched otherwise. Answers nonzero when drawn.
int PaintBitmap(CDC* dc, const CRect& dest, const CBitmap& bitmap, const CRect& source, const DibPalette* palette);

// A copy in another bit count and compression. bits 0 keeps the source's;
// 1 and 24 bits are uncompressed only, 4 bits uncompressed or BI_RLE4, 8
// bits uncompressed or BI_RLE8. Null for any other combination, a
// malformed source or when memory is short. The pixels keep their indexes
// when the new table is the source's own; otherwise they go through a
// device bitmap and take the nearest colour of the new table (the source's
// colours when they fit, else the stock colours of the depth).
Dib ChangeDibFormat(const Dib& dib, int bits, uint32_t compression);
// The same for a device bitmap (bits 0 keeps its 24 bits); the palette,
// when given, is the colour table below 24 bits.
Dib ChangeBitmapFormat(const CBitmap& bitmap, int bits, uint32_t compression, const DibPalette* palette);

// ----- screen capture

// The screen area of a rectangle (right and bottom outside it), clamped to
// the screen; null for an empty rectangle or when the screen cannot be
// read.
std::unique_ptr<CBitmap> ScreenRectToBitmap(const CRect& rect);
Dib ScreenRectToDib(const CRect& rect);
// What a window shows on the screen: kind 1 the whole window, kind 2 its
// client area. Null for another kind or no window.
enum : int { PW_WINDOW = 1, PW_CLIENT = 2 };
std::unique_ptr<CBitmap> WindowToBitmap(CWnd* window, int kind);
Dib WindowToDib(CWnd* window, int kind);
