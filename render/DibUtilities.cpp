/*
 * Reads, writes, converts, compares, crops and paints bitmaps held as one block: info header,
 * colour table, then pixel rows stored bottom-up. Callers count y from the top, and the pixel
 * functions share one offset calculation that turns rows over and refuses positions outside the
 * picture. A format change first decodes run-length data, then either keeps the colour indexes or
 * goes through a device bitmap, and encodes again last. Screen and window captures become device
 * bitmaps before they are read back as blocks. Failures come back as a null bitmap, a null pointer
 * or a numeric code. Filling and blitting at 8 bits also depend on whether the current render
 * model reports a monochrome display.
 */
#include "render/DibUtilities.h"

#include "render/RenderModel.h"

#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WaitCursor.h"
#include "strings/render.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Gate for direct pixel access: run-length data has no fixed place for a pixel, so the offset
// arithmetic holds for uncompressed blocks alone.
bool HasPixels(const Dib& dib) { return dib.IsWellFormed() && dib.GetCompression() == BI_RGB; }

// Offset of the byte holding pixel (x, y) within the block; -1 outside.
int64_t PixelOffset(const Dib& dib, int x, int y)
{
    if (!HasPixels(dib) || x < 0 || y < 0 || x >= dib.GetWidth() || y >= dib.GetHeight())
        return -1;
    // The last row of the picture comes first in memory: in a bitmap 10 high, y = 0 is stored row
    // 9 and y = 9 is stored row 0.
    const uint64_t row = uint64_t(dib.GetHeight() - 1 - y);
    // The division rounds down to the byte shared by several pixels at low depths: x = 5 at 4 bits
    // gives 20 / 8 = 2, and the caller then picks the half within that byte.
    return int64_t(dib.GetBitsOffset() + row * dib.GetStride() + uint64_t(x) * uint64_t(dib.GetBitCount()) / 8);
}

// Rounds a depth up to 1, 4, 8 or 24, so 2 becomes 4 and 16 becomes 24. Anything above 24 gives 4,
// which is why BitmapToDib settles depths over 8 itself before asking here.
int RoundBitCount(int bits)
{
    if (bits <= 1)
        return 1;
    if (bits <= 4)
        return 4;
    if (bits <= 8)
        return 8;
    if (bits <= 24)
        return 24;
    return 4;
}

// Low byte first, as bitmap files store numbers, whatever the byte order of the machine.
void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

} // namespace

// Without a current render model the display counts as a colour one.
int IsMonochromeDisplay()
{
    RenderModel* model = GetCurrentRenderModel();
    return model && model->IsMonochromeDisplay() ? 1 : 0;
}

Dib CreateDib(int width, int height, int bits) { return Dib::Create(width, height, RoundBitCount(bits)); }

void DestroyDib(Dib& dib) { dib.Free(); }

Dib CopyGlobalHandle(const Dib& dib) { return dib.Copy(); }

int GetDibWidth(const Dib& dib) { return dib.GetWidth(); }
int GetDibHeight(const Dib& dib) { return dib.GetHeight(); }
uint32_t GetDibColorCount(const Dib& dib) { return dib.GetColorCount(); }
uint64_t GetDibPaletteSize(const Dib& dib) { return dib.GetPaletteSize(); }
uint8_t* GetDibBits(Dib& dib) { return dib.GetBits(); }
const uint8_t* GetDibBits(const Dib& dib) { return dib.GetBits(); }

// Bytes that hold pixels in one row, without the padding to a multiple of four that the stride
// includes. A 4-bit row of 5 pixels uses (20 + 7) / 8 = 3 bytes, while its stride is 4.
uint64_t GetDibRowBytes(const Dib& dib)
{
    const int32_t width = dib.GetWidth();
    return width <= 0 ? 0 : (uint64_t(dib.GetBitCount()) * uint64_t(width) + 7) / 8;
}

// Below 8 bits the byte returned also holds neighbouring pixels, so a caller that writes through
// it must keep their bits. Null for a position outside, or when the block is malformed or
// compressed.
uint8_t* GetDibPixelAddress(Dib& dib, int x, int y)
{
    const int64_t offset = PixelOffset(dib, x, y);
    return offset < 0 ? nullptr : dib.GetData() + offset;
}

const uint8_t* GetDibPixelAddress(const Dib& dib, int x, int y)
{
    const int64_t offset = PixelOffset(dib, x, y);
    return offset < 0 ? nullptr : dib.GetData() + offset;
}

// Returns a colour index, so it serves depths up to 8. A position outside and a deeper bitmap both
// give 0, which cannot be told from a real index 0.
int GetDibPixel(const Dib& dib, int x, int y)
{
    const uint8_t* p = GetDibPixelAddress(dib, x, y);
    if (!p)
        return 0;
    switch (dib.GetBitCount()) {
    case 8:
        return *p;
    case 4:
        // The left pixel of a pair sits in the high half: with the byte 0x3A, even x gives 3 and
        // odd x gives 10.
        return x % 2 ? *p & 0x0F : *p >> 4;
    case 1:
        // The leftmost pixel is the highest bit: x = 10 lies in the second byte and is shifted
        // down by 7 - 2 = 5.
        return (*p >> (7 - x % 8)) & 1;
    default:
        return 0;
    }
}

// Writes outside the picture are dropped silently, and so are writes to depths above 8. An index
// too large for the depth loses its upper bits: 18 is stored as 2 at 4 bits, while at 1 bit any
// value but 0 sets the pixel.
void SetDibPixel(Dib& dib, int x, int y, int value)
{
    uint8_t* p = GetDibPixelAddress(dib, x, y);
    if (!p)
        return;
    switch (dib.GetBitCount()) {
    case 8:
        *p = uint8_t(value);
        break;
    case 4:
        *p = x % 2 ? uint8_t((*p & 0xF0) | (value & 0x0F)) : uint8_t((*p & 0x0F) | ((value & 0x0F) << 4));
        break;
    case 1: {
        // The mask touches one bit, so the seven pixels sharing the byte keep their values.
        const uint8_t bit = uint8_t(0x80 >> (x % 8));
        *p = value ? uint8_t(*p | bit) : uint8_t(*p & ~bit);
        break;
    }
    default:
        break;
    }
}

// Fills by whole bytes, with the colour repeated for as many pixels as a byte holds. Depths above
// 8 leave the bitmap unchanged, since one index byte cannot describe their pixels.
void FillDib(Dib& dib, int color)
{
    if (!HasPixels(dib))
        return;
    uint8_t fill;
    switch (dib.GetBitCount()) {
    case 1:
        fill = color ? 0xFF : 0x00;
        break;
    case 4:
        // Both halves carry the index, so colour 7 fills with 0x77.
        fill = uint8_t(((color & 0x0F) << 4) | (color & 0x0F));
        break;
    case 8:
        fill = uint8_t(color);
        break;
    default:
        return;
    }
    if (dib.GetBitCount() == 8 && color == 7 && IsMonochromeDisplay()) {
        // Grey on a monochrome display: black and white alternate.
        const uint64_t stride = dib.GetStride();
        for (int row = 0; row < dib.GetHeight(); ++row) {
            uint8_t* line = dib.GetBits() + uint64_t(row) * stride;
            for (int x = 0; x < dib.GetWidth(); ++x)
                line[x] = (row ^ x) & 1 ? 15 : 0;
        }
        return;
    }
    std::memset(dib.GetBits(), fill, size_t(dib.GetPixelBytes()));
}

// Both corners belong to the result: x1 = 2 and x2 = 5 give a width of 4. The depth and colour
// table are kept. An area that is empty after clamping gives a null bitmap.
Dib CropDib(const Dib& source, int x1, int y1, int x2, int y2)
{
    if (!HasPixels(source))
        return Dib();
    const int bits = source.GetBitCount();
    if (bits < 24 && source.GetColorCount() == 0)
        return Dib();
    // Corners are taken as 16-bit values, so -1 becomes 65535. As x2 or y2 it is then clamped to
    // the last column or row, while as x1 or y1 it lies beyond the clamped end of a smaller
    // picture and the result is null.
    const int left = uint16_t(x1), top = uint16_t(y1);
    int right = uint16_t(x2), bottom = uint16_t(y2);
    if (right > source.GetWidth() - 1)
        right = source.GetWidth() - 1;
    if (bottom > source.GetHeight() - 1)
        bottom = source.GetHeight() - 1;
    if (right < left || bottom < top)
        return Dib();
    const int width = right - left + 1;
    const int height = bottom - top + 1;

    const uint32_t colors = source.GetColorCount();
    // Rows are padded to whole groups of 32 bits: 5 pixels at 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 groups, so 16 bytes.
    const uint64_t stride = ((uint64_t(bits) * uint64_t(width) + 31) / 32) * 4;
    Dib result = Dib::Allocate(size_t(Dib::kInfoHeaderSize + uint64_t(colors) * 4 + stride * uint64_t(height)));
    if (result.IsNull())
        return result;
    BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = WORD(bits);
    // A count of 0 stands for the full table of the depth, so the real number is written just for
    // a shorter table or a deeper bitmap. The header has to be set before pixels are copied,
    // because the address calculation reads the size and depth from it.
    header.biClrUsed = bits <= 8 && colors == (1u << bits) ? 0 : colors;
    result.SetInfoHeader(header);
    for (uint32_t i = 0; i < colors; ++i)
        result.SetColor(i, source.GetColor(i));

    // From 8 bits up each pixel starts on a byte boundary and a row moves in one copy. At 1 and 4
    // bits the left edge may fall inside a byte, so those pixels are shifted into place one at a
    // time.
    if (bits >= 8) {
        const size_t bytes = size_t(width) * size_t(bits / 8);
        for (int y = 0; y < height; ++y)
            std::memcpy(GetDibPixelAddress(result, 0, y), GetDibPixelAddress(source, left, top + y), bytes);
    } else {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                SetDibPixel(result, x, y, GetDibPixel(source, left + x, top + y));
    }
    return result;
}

// Returns 1 for equal size, depth, compression and pixels, and 0 otherwise, also when either
// bitmap is null or malformed. Colour tables are not compared, so two pictures with the same
// indexes but other colours count as equal.
int CompareDibs(const Dib& a, const Dib& b)
{
    if (a.IsNull() || b.IsNull() || !a.IsWellFormed() || !b.IsWellFormed())
        return 0;
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetBitCount() != b.GetBitCount() ||
        a.GetCompression() != b.GetCompression())
        return 0;
    // Compressed bitmaps are compared by their encoded bytes: the same picture encoded in two ways
    // counts as different.
    if (a.GetCompression() != BI_RGB) {
        const uint32_t n = a.GetImageSizeField();
        return n == b.GetImageSizeField() && std::memcmp(a.GetBits(), b.GetBits(), n) == 0 ? 1 : 0;
    }
    // Padding at the row end may hold anything and must not decide the result. A 1-bit row of 10
    // pixels compares 1 whole byte, then the top 2 bits of the next under the mask 0xC0.
    const uint64_t usedBits = uint64_t(a.GetBitCount()) * uint64_t(a.GetWidth());
    const size_t whole = size_t(usedBits / 8);
    const int rest = int(usedBits % 8);
    const uint8_t mask = uint8_t(0xFF << (8 - rest));
    for (int y = 0; y < a.GetHeight(); ++y) {
        const uint8_t* ra = a.GetBits() + a.GetStride() * uint64_t(y);
        const uint8_t* rb = b.GetBits() + b.GetStride() * uint64_t(y);
        if (std::memcmp(ra, rb, whole) != 0)
            return 0;
        // With no remaining bits the next byte is not read at all; at the last row it could lie
        // past the end of the block.
        if (rest && ((ra[whole] ^ rb[whole]) & mask))
            return 0;
    }
    return 1;
}

// Returns 0 when written, 20 for a null bitmap, 21 for a malformed one or one without an info
// header, and 4 for a missing path, a failed write or lack of memory. GetDibErrorText accepts
// these codes.
int SaveDibFile(const Dib& dib, const char* path)
{
    if (dib.IsNull())
        return 20;
    if (!dib.IsWellFormed() || !dib.IsInfoHeader())
        return 21;
    if (!path || !*path)
        return 4;
    BITMAPINFOHEADER header = dib.GetInfoHeader();
    // The size field of an uncompressed bitmap may be 0, so the size is computed from the rows and
    // put into the header that is written. For run-length data the field is the one source of the
    // size.
    const uint32_t image = dib.GetCompression() == BI_RGB ? uint32_t(dib.GetPixelBytes()) : header.biSizeImage;
    if (dib.GetCompression() == BI_RGB)
        header.biSizeImage = image;
    // The pixels start after the 14-byte file header, the info header and the colour table: 14 +
    // 40 + 1024 = 1078 for 8 bits with 256 colours.
    const uint32_t offset = uint32_t(14 + dib.GetBitsOffset());
    try {
        std::vector<uint8_t> out;
        out.reserve(size_t(offset) + image);
        Put16(out, 0x4D42);
        Put32(out, offset + image);
        Put16(out, 0);
        Put16(out, 0);
        Put32(out, offset);
        // A block of just the header turns the changed fields back into bytes, so the caller's
        // bitmap stays untouched.
        Dib copy = Dib::FromBytes(std::vector<uint8_t>(dib.GetData(), dib.GetData() + Dib::kInfoHeaderSize));
        copy.SetInfoHeader(header);
        out.insert(out.end(), copy.GetData(), copy.GetData() + Dib::kInfoHeaderSize);
        // The table and the pixels lie next to each other in the block and go out as one piece.
        // Taking 14 off the file offset gives the place of the pixels within the block.
        out.insert(out.end(), dib.GetData() + Dib::kInfoHeaderSize, dib.GetData() + offset - 14 + image);
        CFile::WriteAll(path, out.data(), out.size());
    } catch (const CFileException&) {
        return 4;
    } catch (const std::bad_alloc&) {
        return 4;
    }
    return 0;
}

// Null for a malformed bitmap and for one without a colour table, as is usual at 24 bits.
std::unique_ptr<DibPalette> CreateDibPalette(const Dib& dib)
{
    const uint32_t colors = dib.IsWellFormed() ? dib.GetColorCount() : 0;
    if (colors == 0)
        return nullptr;
    auto palette = std::make_unique<DibPalette>();
    palette->entries.reserve(colors);
    for (uint32_t i = 0; i < colors; ++i) {
        RGBQUAD c = dib.GetColor(i);
        c.rgbReserved = 0;
        palette->entries.push_back(c);
    }
    return palette;
}

// Both rectangles include their right and bottom edges, hence the + 1: left 0 and right 9 cover 10
// pixels. The capture functions below treat those edges as lying outside, so a rectangle cannot
// pass between them unchanged.
int PaintDib(CDC* dc, const CRect& dest, const Dib& dib, const CRect& source, const DibPalette*, uint32_t rop)
{
    if (!dc || dib.IsNull())
        return 0;
    return dc->StretchDIBits(dest.left, dest.top, dest.right - dest.left + 1, dest.bottom - dest.top + 1, source.left,
                             source.top, source.right - source.left + 1, source.bottom - source.top + 1, dib, rop);
}

// ----- bitmap files

namespace {

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Assembled byte by byte, low byte first, so the pointer needs no alignment and the machine's byte
// order does not matter.
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Reads exactly n bytes in pieces of at most 32767.
bool ReadExactly(CFile& file, uint8_t* to, uint64_t n)
{
    // Asking for 0 bytes succeeds without reading, which a picture without a colour table relies
    // on.
    while (n > 0) {
        const unsigned piece = unsigned(std::min<uint64_t>(n, 0x7FFF));
        if (file.Read(to, piece) != piece)
            return false;
        to += piece;
        n -= piece;
    }
    return true;
}

} // namespace

// Reads one picture from the file's current position, so it may be embedded in a larger file.
// Anything unsupported, cut short or inconsistent gives a null bitmap and no message. After
// success the file stands just behind the pixels.
Dib ReadDibFile(CFile& file)
{
    try {
        // Offsets in the file header count from the beginning of the picture, not of the file, so
        // each use adds this position.
        const uint64_t start = file.GetPosition();
        const uint64_t length = file.GetLength();
        uint8_t fileHeader[14];
        uint8_t info[Dib::kInfoHeaderSize];
        if (!ReadExactly(file, fileHeader, sizeof fileHeader) || Get16(fileHeader) != 0x4D42)
            return Dib();
        // The size field is read alone first, because a shorter header kind would otherwise have
        // its colours or pixels taken for header fields.
        if (!ReadExactly(file, info, 4) || Get32(info) != Dib::kInfoHeaderSize)
            return Dib(); // a core header, or no header at all
        if (!ReadExactly(file, info + 4, Dib::kInfoHeaderSize - 4))
            return Dib();
        const int32_t width = int32_t(Get32(info + 4));
        const int32_t height = int32_t(Get32(info + 8));
        const uint16_t planes = Get16(info + 12);
        const uint16_t bits = Get16(info + 14);
        const uint32_t compression = Get32(info + 16);
        uint32_t imageSize = Get32(info + 20);
        uint32_t colors = Get32(info + 32);
        const uint32_t pixelOffset = Get32(fileHeader + 10);

        const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        // Each run-length kind goes with one depth, as the decoder tells bytes from half bytes by
        // the depth.
        const bool knownCompression =
            compression == BI_RGB || (compression == BI_RLE8 && bits == 8) || (compression == BI_RLE4 && bits == 4);
        // A negative height marks rows stored top-down, which the bottom-up pixel arithmetic here
        // could not address, so such files are refused.
        if (planes != 1 || !knownDepth || !knownCompression || width <= 0 || height <= 0)
            return Dib();
        const uint32_t tableMax = bits <= 8 ? (1u << bits) : 256u;
        // A count of 0 means the full table up to 8 bits, 256 entries at 8, and no table above
        // that.
        if (colors == 0)
            colors = bits <= 8 ? (1u << bits) : 0;
        if (colors > tableMax)
            return Dib();
        const uint64_t stride = ((uint64_t(bits) * uint64_t(width) + 31) / 32) * 4;
        const uint64_t pixels = stride * uint64_t(height);
        // For uncompressed pixels the size field of the file is ignored. A size too large for 32
        // bits becomes 0, which the check below refuses together with run-length data that gives
        // no size.
        if (compression == BI_RGB)
            imageSize = pixels > 0xFFFFFFFFu ? 0 : uint32_t(pixels);
        const uint64_t table = uint64_t(colors) * 4;
        // An offset of 0 places the pixels straight after the colour table. A given offset may
        // leave a gap there but must not reach back into the table.
        const uint64_t offset = pixelOffset ? pixelOffset : 14 + Dib::kInfoHeaderSize + table;
        // Everything must lie inside the file.
        if (imageSize == 0 || offset < 14 + Dib::kInfoHeaderSize + table || start + offset + imageSize > length)
            return Dib();

        Dib dib = Dib::Allocate(size_t(Dib::kInfoHeaderSize + table + imageSize));
        if (dib.IsNull())
            return dib;
        std::memcpy(dib.GetData(), info, Dib::kInfoHeaderSize);
        BITMAPINFOHEADER header = dib.GetInfoHeader();
        // The block is laid out without the gap a file may have, and the header gets the checked
        // count and size in place of the file's own, so that both match what was allocated.
        header.biClrUsed = colors;
        header.biSizeImage = imageSize;
        dib.SetInfoHeader(header);
        if (!ReadExactly(file, dib.GetData() + Dib::kInfoHeaderSize, table))
            return Dib();
        if (pixelOffset)
            file.Seek(int64_t(start + pixelOffset), CFile::begin);
        if (!ReadExactly(file, dib.GetData() + Dib::kInfoHeaderSize + table, imageSize))
            return Dib();
        // The move is written out because a conditional expression does not get the automatic move
        // of a returned local.
        return dib.IsWellFormed() ? std::move(dib) : Dib();
    } catch (const CFileException&) {
        return Dib();
    } catch (const std::bad_alloc&) {
        return Dib();
    }
}

// A file that cannot be opened is reported to the user with message 19. One that opens but holds
// no usable picture gives a null bitmap without a message, so the caller must check the result.
Dib LoadDibFile(const char* path)
{
    CWaitCursor wait;
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::typeBinary)) {
        wait.Restore();
        ShowDibError(19);
        return Dib();
    }
    return ReadDibFile(file);
}

// Codes 0 to 21 are added to the first error's resource id, so those ids must stay consecutive and
// in order; other codes get the text for an undefined error.
CString GetDibErrorText(int code)
{
    if (code < 0 || code > 21)
        return LoadResString(IDS_DIB_ERROR_UNDEFINED);
    return LoadResString(UINT(IDS_DIB_ERROR_0 + code));
}

void ShowDibError(int code) { AfxMessageBox(GetDibErrorText(code), MB_ICONERROR); }

// ----- pixels between bitmaps

void CopyDibBits(Dib& dest, const Dib& source)
{
    // Equal byte counts are the whole condition: depth and size are not compared, and on a
    // mismatch the destination simply keeps its pixels.
    if (!HasPixels(dest) || !HasPixels(source) || dest.GetPixelBytes() != source.GetPixelBytes())
        return;
    std::memcpy(dest.GetBits(), source.GetBits(), size_t(source.GetPixelBytes()));
}

// Gives a copy of the bitmap with a new colour table. At 8 bits the pixels are matched to the
// nearest new colours; at 1 and 4 bits the indexes stay, so the new colours replace the old by
// position. Null if the colours do not fit the depth.
Dib MapDibToColors(const Dib& source, const RGBQUAD* colors, int count)
{
    const int bits = HasPixels(source) ? source.GetBitCount() : 0;
    if (!colors || count <= 0 || bits == 0 || bits > 8 || count > (1 << bits))
        return Dib();
    Dib result = CreateDib(source.GetWidth(), source.GetHeight(), bits);
    if (result.IsNull())
        return result;
    // The bitmap made above serves for its header and pixel size; the one returned is allocated
    // again below.
    BITMAPINFOHEADER header = result.GetInfoHeader();
    header.biClrUsed = uint32_t(count);
    // The table shrinks to the given colours: the block is made anew.
    Dib sized = Dib::Allocate(size_t(Dib::kInfoHeaderSize + uint64_t(count) * 4 + result.GetPixelBytes()));
    if (sized.IsNull())
        return sized;
    sized.SetInfoHeader(header);
    for (int i = 0; i < count; ++i)
        sized.SetColor(uint32_t(i), RGBQUAD{colors[i].rgbBlue, colors[i].rgbGreen, colors[i].rgbRed, 0});
    if (bits != 8) {
        CopyDibBits(sized, source);
        return sized;
    }
    // Each old colour maps to the nearest new one, once per colour.
    int map[256];
    for (uint32_t old = 0; old < 256; ++old) {
        const RGBQUAD c = source.GetColor(old);
        long best = -1;
        for (int i = 0; i < count; ++i) {
            const long r = long(c.rgbRed) - colors[i].rgbRed, g = long(c.rgbGreen) - colors[i].rgbGreen,
                       b = long(c.rgbBlue) - colors[i].rgbBlue;
            // Squared distance over the three components. Old red 100 against new reds 0 and 192
            // gives 10000 and 8464, so the second is chosen.
            const long d = r * r + g * g + b * b;
            // The strict comparison keeps the first of several equally near colours, so the order
            // of the given table decides ties.
            if (best < 0 || d < best) {
                best = d;
                map[old] = i;
            }
        }
    }
    for (int y = 0; y < source.GetHeight(); ++y)
        for (int x = 0; x < source.GetWidth(); ++x)
            SetDibPixel(sized, x, y, map[GetDibPixel(source, x, y)]);
    return sized;
}

// Copies indexes, not colours, so both bitmaps must have the same depth and should share a colour
// table. A transparent value that no pixel can have, such as -1, copies the whole region.
int BlitDibTransparent(Dib& dest, int dx, int dy, int width, int height, const Dib& source, int sx, int sy,
                       int transparent)
{
    const int bits = source.GetBitCount();
    if (!HasPixels(dest) || !HasPixels(source) || dest.GetBitCount() != bits || (bits != 1 && bits != 4 && bits != 8))
        return 0;
    // Clip the region to both bitmaps.
    auto clip = [](int& to, int& from, int& extent) {
        // Both starts move by the same amount so the pixels stay matched: a target of -3 and a
        // source of 2 with extent 10 become 0, 5 and 7. The larger shortfall counts when both are
        // negative.
        const int shift = std::max({0, -to, -from});
        to += shift;
        from += shift;
        extent -= shift;
    };
    clip(dx, sx, width);
    clip(dy, sy, height);
    // The extent may turn out zero or negative when nothing overlaps; the loops below then do not
    // run.
    width = std::min({width, dest.GetWidth() - dx, source.GetWidth() - sx});
    height = std::min({height, dest.GetHeight() - dy, source.GetHeight() - sy});
    // A monochrome display shows every colour but black and white as grey.
    const bool greyed = bits == 8 && IsMonochromeDisplay();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int value = GetDibPixel(source, sx + x, sy + y);
            if (value != transparent)
                SetDibPixel(dest, dx + x, dy + y, greyed && value != 0 && value != 15 ? 7 : value);
        }
    return 0;
}

// ----- run-length data

namespace {

// The stock colours: black and white for 1 bit, the sixteen standard
// colours for 4 bits, and those with four more for 8 bits.
std::vector<RGBQUAD> DibStockColors(int bits)
{
    static const uint8_t standard[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0},
        {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},
        {255, 255, 255}, {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
    };
    std::vector<RGBQUAD> colors;
    if (bits == 1)
        return {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    const int n = bits == 4 ? 16 : 20;
    // The table lists red, green, blue, while RGBQUAD starts with blue, so the components are
    // taken in reverse.
    for (int i = 0; i < n; ++i)
        colors.push_back(RGBQUAD{standard[i][2], standard[i][1], standard[i][0], 0});
    return colors;
}

// Encodes the rows of an uncompressed 4- or 8-bit bitmap as run-length
// data: repeated pixels as runs, at 8 bits stretches of three or more
// differing pixels as literal groups; an end-of-line mark after every row
// but the last, then the end-of-bitmap mark.
std::vector<uint8_t> DibRleEncode(const Dib& dib)
{
    const int bits = dib.GetBitCount();
    const int width = dib.GetWidth();
    std::vector<uint8_t> out;
    std::vector<int> row(size_t(width), 0);
    for (int r = 0; r < dib.GetHeight(); ++r) {
        const int y = dib.GetHeight() - 1 - r; // stored bottom-up
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = GetDibPixel(dib, x, y);
        int x = 0;
        while (x < width) {
            int run = 1;
            // The count is stored in one byte, so a run ends at 255 pixels and a longer stretch
            // continues as another run.
            while (x + run < width && run < 255 && row[size_t(x + run)] == row[size_t(x)])
                ++run;
            if (run == 1 && bits == 8) {
                int literal = 0;
                // The literal group stops before a pixel that equals its right neighbour, leaving
                // that pair to a run. The row 1 2 3 4 4 4 becomes 0 3 1 2 3 and a padding 0, then
                // the run 3 4.
                while (x + literal < width && literal < 255 &&
                       (x + literal + 1 >= width || row[size_t(x + literal)] != row[size_t(x + literal + 1)]))
                    ++literal;
                // After a 0 byte the values 0, 1 and 2 are the end-of-line, end-of-bitmap and
                // delta marks, so a group needs at least 3 pixels. Shorter ones go out as runs of
                // one.
                if (literal >= 3) {
                    out.push_back(0);
                    out.push_back(uint8_t(literal));
                    for (int i = 0; i < literal; ++i)
                        out.push_back(uint8_t(row[size_t(x + i)]));
                    // Literal groups are padded to an even number of bytes; the decoder skips the
                    // same byte.
                    if (literal % 2)
                        out.push_back(0);
                    x += literal;
                    continue;
                }
            }
            out.push_back(uint8_t(run));
            const int v = row[size_t(x)];
            // At 4 bits the byte holds two pixels that a run alternates, so the index fills both
            // halves.
            out.push_back(bits == 8 ? uint8_t(v) : uint8_t((v << 4) | v));
            x += run;
        }
        out.push_back(0);
        out.push_back(r + 1 < dib.GetHeight() ? 0 : 1);
    }
    return out;
}

// Decodes run-length pixels into an uncompressed bitmap of the same size
// and depth (pixels stay 0 where the data leaves them out). Data that runs
// past the image or the row is cut there, never written outside.
bool DibRleDecode(const Dib& source, Dib& dest)
{
    const int bits = source.GetBitCount();
    const uint8_t* data = source.GetBits();
    const uint64_t size = source.GetImageSizeField();
    // The size comes from the header, so it is checked against the block before any data is read.
    if (!data || source.GetBitsOffset() + size > source.GetSize())
        return false;
    const int width = source.GetWidth(), height = source.GetHeight();
    int x = 0, row = 0; // row counts from the bottom
    // The position advances even past the right edge, so excess pixels of a row are dropped and do
    // not wrap into the next.
    auto put = [&](int value) {
        if (x < width && row < height)
            SetDibPixel(dest, x, height - 1 - row, value);
        ++x;
    };
    uint64_t i = 0;
    while (i + 1 < size && row < height) {
        const int count = data[i], value = data[i + 1];
        i += 2;
        if (count > 0) {
            for (int n = 0; n < count; ++n)
                put(bits == 8 ? value : (n % 2 ? value & 0x0F : value >> 4));
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // delta
            if (i + 1 >= size)
                return false;
            // A delta moves right and up from the current position; the pixels jumped over keep
            // the 0 they had.
            x += data[i];
            row += data[i + 1];
            i += 2;
        } else { // literal pixels, padded to a word
            // At 4 bits two pixels share a byte: 5 pixels take 3 bytes, and one padding byte is
            // skipped after them.
            const uint64_t bytes = bits == 8 ? uint64_t(value) : (uint64_t(value) + 1) / 2;
            if (i + bytes > size)
                return false;
            for (int n = 0; n < value; ++n)
                put(bits == 8 ? data[i + uint64_t(n)]
                              : (n % 2 ? data[i + uint64_t(n / 2)] & 0x0F : data[i + uint64_t(n / 2)] >> 4));
            i += bytes + (bytes % 2);
        }
    }
    // Data that ends without an end-of-bitmap mark still counts as decoded; just a cut-off delta
    // or literal group fails.
    return true;
}

// An uncompressed copy of a well-formed bitmap (its run-length data
// decoded); null when it cannot be read.
Dib DibUncompressed(const Dib& source)
{
    if (!source.IsWellFormed())
        return Dib();
    if (source.GetCompression() == BI_RGB)
        return source.Copy();
    const int bits = source.GetBitCount();
    Dib dest = Dib::Create(source.GetWidth(), source.GetHeight(), bits);
    if (dest.IsNull())
        return dest;
    // The two tables may differ in length, since the source may carry fewer colours than its depth
    // allows.
    for (uint32_t c = 0; c < std::min<uint32_t>(source.GetColorCount(), dest.GetColorCount()); ++c)
        dest.SetColor(c, source.GetColor(c));
    return DibRleDecode(source, dest) ? std::move(dest) : Dib();
}

// A bitmap whose colour table holds the given colours and whose pixels are
// the source's indexes (the source being of the same or fewer bits).
Dib DibWithIndexes(const Dib& source, int bits, const std::vector<RGBQUAD>& colors)
{
    Dib dest = Dib::Create(source.GetWidth(), source.GetHeight(), bits);
    if (dest.IsNull())
        return dest;
    for (size_t c = 0; c < colors.size(); ++c)
        dest.SetColor(uint32_t(c), colors[c]);
    for (int y = 0; y < source.GetHeight(); ++y)
        for (int x = 0; x < source.GetWidth(); ++x)
            SetDibPixel(dest, x, y, GetDibPixel(source, x, y));
    return dest;
}

// Run-length encodes an uncompressed 4- or 8-bit bitmap in a new block.
Dib DibCompressed(const Dib& plain, uint32_t compression)
{
    const std::vector<uint8_t> data = DibRleEncode(plain);
    const uint64_t table = plain.GetPaletteSize();
    Dib dest = Dib::Allocate(size_t(Dib::kInfoHeaderSize + table + data.size()));
    if (dest.IsNull())
        return dest;
    // Header and table are copied together, then the header is replaced, as its compression and
    // size must describe the encoded data. That data can be longer than the plain pixels when few
    // of them repeat.
    std::memcpy(dest.GetData(), plain.GetData(), size_t(Dib::kInfoHeaderSize + table));
    BITMAPINFOHEADER header = plain.GetInfoHeader();
    header.biCompression = compression;
    header.biSizeImage = uint32_t(data.size());
    dest.SetInfoHeader(header);
    std::memcpy(dest.GetBits(), data.data(), data.size());
    return dest;
}

// A depth of 0 means keeping the source's own, so run-length output then depends on that depth.
// Depths of 16 and 32 are refused as targets but may be kept this way.
bool DibFormatAllowed(int sourceBits, int bits, uint32_t compression)
{
    switch (bits) {
    case 0:
        return compression == BI_RGB || (compression == BI_RLE4 && sourceBits == 4) ||
               (compression == BI_RLE8 && sourceBits == 8);
    case 1:
    case 24:
        return compression == BI_RGB;
    case 4:
        return compression == BI_RGB || compression == BI_RLE4;
    case 8:
        return compression == BI_RGB || compression == BI_RLE8;
    default:
        return false;
    }
}

// The source's colours as a table, when it has one.
std::vector<RGBQUAD> DibColorsOf(const Dib& dib)
{
    std::vector<RGBQUAD> colors;
    for (uint32_t c = 0; c < dib.GetColorCount(); ++c) {
        RGBQUAD q = dib.GetColor(c);
        q.rgbReserved = 0;
        colors.push_back(q);
    }
    return colors;
}

// A device bitmap read back at a bit count with a colour table, then
// compressed when asked.
Dib DibFromDevice(const CBitmap& bitmap, int bits, uint32_t compression, std::vector<RGBQUAD> colors)
{
    // A table that is missing or too long for the depth gives way to the stock colours: 256
    // colours asked for at 4 bits end up as the standard sixteen.
    if (bits < 24 && (colors.empty() || colors.size() > (size_t(1) << bits)))
        colors = DibStockColors(bits);
    Dib plain = GetDIBits(bitmap, bits, colors.data(), int(colors.size()));
    if (plain.IsNull() || compression == BI_RGB)
        return plain;
    return DibCompressed(plain, compression);
}

} // namespace

// Returns a new bitmap and leaves the source as it is; null for a combination DibFormatAllowed
// refuses or when a step fails. Raising the depth up to 8 bits keeps indexes exact, while other
// changes of depth have the pixels converted through a device bitmap.
Dib ChangeDibFormat(const Dib& dib, int bits, uint32_t compression)
{
    if (!dib.IsWellFormed() || !dib.IsInfoHeader())
        return Dib();
    const int sourceBits = dib.GetBitCount();
    if (!DibFormatAllowed(sourceBits, bits, compression))
        return Dib();
    if (bits == 0)
        bits = sourceBits;
    // Nothing to convert, so a copy is enough. This also serves 16- and 32-bit bitmaps kept at
    // their own depth.
    if (bits == sourceBits && compression == BI_RGB && dib.GetCompression() == BI_RGB)
        return dib.Copy();
    try {
        Dib plain = DibUncompressed(dib);
        if (plain.IsNull())
            return plain;
        const std::vector<RGBQUAD> own = DibColorsOf(plain);
        Dib result;
        if (sourceBits <= 8 && bits <= 8 && bits >= sourceBits && own.size() <= (size_t(1) << bits)) {
            // The source's own table fits: every pixel keeps its index.
            result = DibWithIndexes(plain, bits, own);
        } else {
            std::unique_ptr<CBitmap> device = DibToBitmap(plain, nullptr);
            if (!device)
                return Dib();
            // The source's own colours are offered as the target table, so going from 8 to 4 bits
            // keeps them if there are at most 16. From 24 bits up the stock colours are used.
            return DibFromDevice(*device, bits, compression, sourceBits < 24 ? own : std::vector<RGBQUAD>{});
        }
        if (result.IsNull() || compression == BI_RGB)
            return result;
        return DibCompressed(result, compression);
    } catch (const std::bad_alloc&) {
        return Dib();
    }
}

// A device bitmap counts as a 24-bit source: depth 0 gives 24 bits, and run-length output needs 4
// or 8 asked for explicitly.
Dib ChangeBitmapFormat(const CBitmap& bitmap, int bits, uint32_t compression, const DibPalette* palette)
{
    if (!bitmap.Impl() || !DibFormatAllowed(24, bits, compression))
        return Dib();
    return DibFromDevice(bitmap, bits == 0 ? 24 : bits, compression,
                         palette ? palette->entries : std::vector<RGBQUAD>{});
}

// ----- device bitmaps

std::unique_ptr<CBitmap> DibToBitmap(const Dib& dib, const DibPalette*)
{
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->CreateFromDib(dib))
        return nullptr;
    return bitmap;
}

Dib BitmapToDib(const CBitmap& bitmap, const DibPalette* palette)
{
    BITMAP info;
    if (!bitmap.GetBitmap(&info))
        return Dib();
    // Planes count towards the depth: 4 planes of 1 bit make a 4-bit bitmap. A 16- or 32-bit one
    // is read back at 24 bits.
    const int depth = int(info.bmPlanes) * int(info.bmBitsPixel);
    const int bits = depth > 8 ? 24 : RoundBitCount(depth);
    try {
        return DibFromDevice(bitmap, bits, BI_RGB, palette ? palette->entries : DibStockColors(bits));
    } catch (const std::bad_alloc&) {
        return Dib();
    }
}

int PaintBitmap(CDC* dc, const CRect& dest, const CBitmap& bitmap, const CRect& source, const DibPalette*)
{
    if (!dc || !bitmap.Impl())
        return 0;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return 0;
    // The cast is needed because selecting takes a non-const bitmap; the bitmap serves just as the
    // source of the drawing.
    CBitmap* old = memory.SelectObject(const_cast<CBitmap*>(&bitmap));
    const int w = dest.right - dest.left + 1, h = dest.bottom - dest.top + 1;
    const int sw = source.right - source.left + 1, sh = source.bottom - source.top + 1;
    // Equal sizes are copied pixel for pixel; stretching is kept for sizes that differ.
    const BOOL drawn = w == sw && h == sh
                           ? dc->BitBlt(dest.left, dest.top, w, h, &memory, source.left, source.top)
                           : dc->StretchBlt(dest.left, dest.top, w, h, &memory, source.left, source.top, sw, sh);
    // The previous bitmap goes back before the memory context is destroyed, so that the caller's
    // bitmap is not left selected in it.
    memory.SelectObject(old);
    return drawn;
}

// ----- screen capture

std::unique_ptr<CBitmap> ScreenRectToBitmap(const CRect& rect)
{
    // The rectangle is in screen coordinates, its right and bottom edges not included. It is cut
    // to the screen: left -10 and right 50 give a bitmap 50 wide. Null if nothing remains.
    if (rect.IsRectEmpty())
        return nullptr;
    const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const int right = std::min(rect.right, GetSystemMetrics(SM_CXSCREEN));
    const int bottom = std::min(rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    auto bitmap = std::make_unique<CBitmap>();
    if (right <= left || bottom <= top || !bitmap->CaptureScreen(left, top, right - left, bottom - top))
        return nullptr;
    return bitmap;
}

Dib ScreenRectToDib(const CRect& rect)
{
    std::unique_ptr<CBitmap> bitmap = ScreenRectToBitmap(rect);
    return bitmap ? BitmapToDib(*bitmap, nullptr) : Dib();
}

namespace {

// Finds the screen area to capture. False for a null window or an unknown kind, and the area is
// then left alone.
bool DibWindowArea(CWnd* window, int kind, CRect& area)
{
    if (!window)
        return false;
    if (kind == PW_WINDOW) {
        window->GetWindowRect(area);
        return true;
    }
    if (kind == PW_CLIENT) {
        window->GetClientRect(area);
        // A client rectangle starts at 0, 0 of its own window, so it must be moved to screen
        // coordinates; the window rectangle is in them already.
        window->ClientToScreen(area);
        return true;
    }
    return false;
}

} // namespace

std::unique_ptr<CBitmap> WindowToBitmap(CWnd* window, int kind)
{
    CRect area;
    return DibWindowArea(window, kind, area) ? ScreenRectToBitmap(area) : nullptr;
}

// The window is captured as an area of the screen, so parts of it beyond the screen edges are
// missing and the result may be smaller than the window.
Dib WindowToDib(CWnd* window, int kind)
{
    CRect area;
    return DibWindowArea(window, kind, area) ? ScreenRectToDib(area) : Dib();
}
