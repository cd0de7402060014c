#include "render/DibUtilities.h"

#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/ui/Gdi.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

bool HasPixels(const Dib& dib) { return dib.IsWellFormed() && dib.GetCompression() == BI_RGB; }

// Offset of the byte holding pixel (x, y) within the block; -1 outside.
int64_t PixelOffset(const Dib& dib, int x, int y)
{
    if (!HasPixels(dib) || x < 0 || y < 0 || x >= dib.GetWidth() || y >= dib.GetHeight())
        return -1;
    const uint64_t row = uint64_t(dib.GetHeight() - 1 - y);
    return int64_t(dib.GetBitsOffset() + row * dib.GetStride() + uint64_t(x) * uint64_t(dib.GetBitCount()) / 8);
}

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

Dib CreateDib(int width, int height, int bits) { return Dib::Create(width, height, RoundBitCount(bits)); }

void DestroyDib(Dib& dib) { dib.Free(); }

Dib CopyGlobalHandle(const Dib& dib) { return dib.Copy(); }

int GetDibWidth(const Dib& dib) { return dib.GetWidth(); }
int GetDibHeight(const Dib& dib) { return dib.GetHeight(); }
uint32_t GetDibColorCount(const Dib& dib) { return dib.GetColorCount(); }
uint64_t GetDibPaletteSize(const Dib& dib) { return dib.GetPaletteSize(); }
uint8_t* GetDibBits(Dib& dib) { return dib.GetBits(); }
const uint8_t* GetDibBits(const Dib& dib) { return dib.GetBits(); }

uint64_t GetDibRowBytes(const Dib& dib)
{
    const int32_t width = dib.GetWidth();
    return width <= 0 ? 0 : (uint64_t(dib.GetBitCount()) * uint64_t(width) + 7) / 8;
}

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

int GetDibPixel(const Dib& dib, int x, int y)
{
    const uint8_t* p = GetDibPixelAddress(dib, x, y);
    if (!p)
        return 0;
    switch (dib.GetBitCount()) {
    case 8:
        return *p;
    case 4:
        return x % 2 ? *p & 0x0F : *p >> 4;
    case 1:
        return (*p >> (7 - x % 8)) & 1;
    default:
        return 0;
    }
}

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
        const uint8_t bit = uint8_t(0x80 >> (x % 8));
        *p = value ? uint8_t(*p | bit) : uint8_t(*p & ~bit);
        break;
    }
    default:
        break;
    }
}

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
        fill = uint8_t(((color & 0x0F) << 4) | (color & 0x0F));
        break;
    case 8:
        fill = uint8_t(color);
        break;
    default:
        return;
    }
    std::memset(dib.GetBits(), fill, size_t(dib.GetPixelBytes()));
}

Dib CropDib(const Dib& source, int x1, int y1, int x2, int y2)
{
    if (!HasPixels(source))
        return Dib();
    const int bits = source.GetBitCount();
    if (bits < 24 && source.GetColorCount() == 0)
        return Dib();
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
    const uint64_t stride = ((uint64_t(bits) * uint64_t(width) + 31) / 32) * 4;
    Dib result = Dib::Allocate(size_t(Dib::kInfoHeaderSize + uint64_t(colors) * 4 + stride * uint64_t(height)));
    if (result.IsNull())
        return result;
    BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = WORD(bits);
    header.biClrUsed = bits <= 8 && colors == (1u << bits) ? 0 : colors;
    result.SetInfoHeader(header);
    for (uint32_t i = 0; i < colors; ++i)
        result.SetColor(i, source.GetColor(i));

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

int CompareDibs(const Dib& a, const Dib& b)
{
    if (a.IsNull() || b.IsNull() || !a.IsWellFormed() || !b.IsWellFormed())
        return 0;
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetBitCount() != b.GetBitCount() ||
        a.GetCompression() != b.GetCompression())
        return 0;
    if (a.GetCompression() != BI_RGB) {
        const uint32_t n = a.GetImageSizeField();
        return n == b.GetImageSizeField() && std::memcmp(a.GetBits(), b.GetBits(), n) == 0 ? 1 : 0;
    }
    const uint64_t usedBits = uint64_t(a.GetBitCount()) * uint64_t(a.GetWidth());
    const size_t whole = size_t(usedBits / 8);
    const int rest = int(usedBits % 8);
    const uint8_t mask = uint8_t(0xFF << (8 - rest));
    for (int y = 0; y < a.GetHeight(); ++y) {
        const uint8_t* ra = a.GetBits() + a.GetStride() * uint64_t(y);
        const uint8_t* rb = b.GetBits() + b.GetStride() * uint64_t(y);
        if (std::memcmp(ra, rb, whole) != 0)
            return 0;
        if (rest && ((ra[whole] ^ rb[whole]) & mask))
            return 0;
    }
    return 1;
}

int SaveDibFile(const Dib& dib, const char* path)
{
    if (dib.IsNull())
        return 20;
    if (!dib.IsWellFormed() || !dib.IsInfoHeader())
        return 21;
    if (!path || !*path)
        return 4;
    BITMAPINFOHEADER header = dib.GetInfoHeader();
    const uint32_t image = dib.GetCompression() == BI_RGB ? uint32_t(dib.GetPixelBytes()) : header.biSizeImage;
    if (dib.GetCompression() == BI_RGB)
        header.biSizeImage = image;
    const uint32_t offset = uint32_t(14 + dib.GetBitsOffset());
    try {
        std::vector<uint8_t> out;
        out.reserve(size_t(offset) + image);
        Put16(out, 0x4D42);
        Put32(out, offset + image);
        Put16(out, 0);
        Put16(out, 0);
        Put32(out, offset);
        Dib copy = Dib::FromBytes(std::vector<uint8_t>(dib.GetData(), dib.GetData() + Dib::kInfoHeaderSize));
        copy.SetInfoHeader(header);
        out.insert(out.end(), copy.GetData(), copy.GetData() + Dib::kInfoHeaderSize);
        out.insert(out.end(), dib.GetData() + Dib::kInfoHeaderSize, dib.GetData() + offset - 14 + image);
        CFile::WriteAll(path, out.data(), out.size());
    } catch (const CFileException&) {
        return 4;
    } catch (const std::bad_alloc&) {
        return 4;
    }
    return 0;
}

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

int PaintDib(CDC* dc, const CRect& dest, const Dib& dib, const CRect& source, const DibPalette*, uint32_t rop)
{
    if (!dc || dib.IsNull())
        return 0;
    return dc->StretchDIBits(dest.left, dest.top, dest.right - dest.left + 1, dest.bottom - dest.top + 1, source.left,
                             source.top, source.right - source.left + 1, source.bottom - source.top + 1, dib, rop);
}
