/*
 * Builds and reads bitmaps kept as one byte block, with header, colour table and pixels found by
 * offsets worked out anew at each call. The field accessors go through read32 and read16, which
 * give 0 past the end of the block, and the size and offset methods build on those accessors.
 * Nothing is cached, so a change to the header bytes changes what later calls report. Bytes taken
 * in through FromBytes are unchecked, so IsWellFormed has to pass before a caller walks the rows
 * behind GetBits.
 */
#include "platform/base/Dib.h"

#include <new>
#include <utility>

namespace {

// The largest block a bitmap may take: far beyond any terminal display,
// small enough that no size computed from it overflows.
constexpr uint64_t kMaxBlock = uint64_t(1) << 31;

bool IsKnownBitCount(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

} // namespace

// A refused size and a failed allocation both end in a null Dib, so callers test IsNull and need
// not catch bad_alloc.
Dib Dib::Allocate(size_t n)
{
    Dib dib;
    if (n == 0 || n > kMaxBlock)
        return dib;
    try {
        dib.m_bytes.assign(n, 0);
    } catch (const std::bad_alloc&) {
        dib.m_bytes.clear();
    }
    return dib;
}

Dib Dib::FromBytes(std::vector<uint8_t> bytes)
{
    Dib dib;
    dib.m_bytes = std::move(bytes);
    return dib;
}

Dib Dib::Create(int width, int height, int bitCount)
{
    if (width <= 0 || height <= 0 || !IsKnownBitCount(bitCount))
        return Dib();
    const uint64_t colors = bitCount <= 8 ? uint64_t(1) << bitCount : 0;
    // An 8-bit bitmap of 10 x 3 has rows of (80 + 31) / 32 = 3 four-byte units, so 12 bytes; the
    // block then takes 40 + 256 x 4 + 36 = 1100 bytes.
    const uint64_t stride = ((uint64_t(bitCount) * uint64_t(width) + 31) / 32) * 4;
    const uint64_t pixels = stride * uint64_t(height);
    const uint64_t total = kInfoHeaderSize + colors * 4 + pixels;
    // The largest int sides at 32 bits give (2^33 - 4) x (2^31 - 1), just below 2^64, so the
    // product cannot wrap before this test.
    if (pixels > kMaxBlock || total > kMaxBlock)
        return Dib();
    Dib dib = Allocate(size_t(total));
    if (dib.IsNull())
        return dib;
    BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = WORD(bitCount);
    // The members left at their defaults mean one plane, no compression and a colours-used field
    // of 0, so GetColorCount arrives at the same table size that was allocated above.
    dib.SetInfoHeader(header);
    return dib;
}

// A block above kMaxBlock, which FromBytes can hold, also copies to null, because Allocate refuses
// it.
Dib Dib::Copy() const
{
    Dib copy = Allocate(m_bytes.size());
    if (!copy.IsNull())
        copy.m_bytes = m_bytes;
    return copy;
}

// Swapping with a temporary releases the memory itself; clear() would keep the capacity.
void Dib::Free() { std::vector<uint8_t>().swap(m_bytes); }

uint32_t Dib::read32(size_t offset) const
{
    if (offset + 4 > m_bytes.size())
        return 0;
    // Joining single bytes works at any alignment and on any host byte order: 28 00 00 00 in hex
    // reads as 40.
    const uint8_t* p = m_bytes.data() + offset;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint16_t Dib::read16(size_t offset) const
{
    if (offset + 2 > m_bytes.size())
        return 0;
    const uint8_t* p = m_bytes.data() + offset;
    return uint16_t(p[0] | (p[1] << 8));
}

void Dib::write32(size_t offset, uint32_t value)
{
    if (offset + 4 > m_bytes.size())
        return;
    for (int i = 0; i < 4; ++i)
        m_bytes[offset + i] = uint8_t(value >> (8 * i));
}

void Dib::write16(size_t offset, uint16_t value)
{
    if (offset + 2 > m_bytes.size())
        return;
    m_bytes[offset] = uint8_t(value);
    m_bytes[offset + 1] = uint8_t(value >> 8);
}

uint32_t Dib::GetHeaderSize() const { return read32(0); }

// The core header keeps width, height, planes and bit count as two-byte fields at 4, 6, 8 and 10;
// the information header has four-byte sides at 4 and 8, then planes at 12 and bit count at 14.
int32_t Dib::GetWidth() const { return IsInfoHeader() ? int32_t(read32(4)) : int32_t(int16_t(read16(4))); }

int32_t Dib::GetHeight() const { return IsInfoHeader() ? int32_t(read32(8)) : int32_t(int16_t(read16(6))); }

int Dib::GetBitCount() const { return IsInfoHeader() ? read16(14) : read16(10); }

uint32_t Dib::GetCompression() const { return IsInfoHeader() ? read32(16) : BI_RGB; }

uint32_t Dib::GetImageSizeField() const { return IsInfoHeader() ? read32(20) : 0; }

BITMAPINFOHEADER Dib::GetInfoHeader() const
{
    BITMAPINFOHEADER h;
    // The size field may say 40 in a block of only a few bytes, so the real length is tested too.
    if (!IsInfoHeader() || m_bytes.size() < kInfoHeaderSize)
        return h;
    h.biSize = read32(0);
    h.biWidth = int32_t(read32(4));
    h.biHeight = int32_t(read32(8));
    h.biPlanes = read16(12);
    h.biBitCount = read16(14);
    h.biCompression = read32(16);
    h.biSizeImage = read32(20);
    h.biXPelsPerMeter = int32_t(read32(24));
    h.biYPelsPerMeter = int32_t(read32(28));
    h.biClrUsed = read32(32);
    h.biClrImportant = read32(36);
    return h;
}

void Dib::SetInfoHeader(const BITMAPINFOHEADER& h)
{
    write32(0, h.biSize);
    write32(4, uint32_t(h.biWidth));
    write32(8, uint32_t(h.biHeight));
    write16(12, h.biPlanes);
    write16(14, h.biBitCount);
    write32(16, h.biCompression);
    write32(20, h.biSizeImage);
    write32(24, uint32_t(h.biXPelsPerMeter));
    write32(28, uint32_t(h.biYPelsPerMeter));
    write32(32, h.biClrUsed);
    write32(36, h.biClrImportant);
}

uint32_t Dib::GetColorCount() const
{
    if (IsInfoHeader()) {
        uint32_t used = read32(32);
        // Taken as it stands for any bit count, so a damaged header can claim up to 2^32 - 1
        // entries; the sizes derived from it are therefore computed in 64 bits.
        if (used != 0)
            return used;
    }
    switch (GetBitCount()) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

uint64_t Dib::GetPaletteSize() const { return uint64_t(GetColorCount()) * (IsInfoHeader() ? 4 : 3); }

RGBQUAD Dib::GetColor(uint32_t index) const
{
    RGBQUAD c;
    if (index >= GetColorCount())
        return c;
    const uint64_t entry = IsInfoHeader() ? 4 : 3;
    // Entry 5 of a core header's table starts at 12 + 5 x 3 = 27.
    const uint64_t offset = uint64_t(GetHeaderSize()) + uint64_t(index) * entry;
    if (offset + entry > m_bytes.size())
        return c;
    c.rgbBlue = m_bytes[offset];
    c.rgbGreen = m_bytes[offset + 1];
    c.rgbRed = m_bytes[offset + 2];
    return c;
}

void Dib::SetColor(uint32_t index, RGBQUAD color)
{
    if (index >= GetColorCount())
        return;
    const uint64_t entry = IsInfoHeader() ? 4 : 3;
    const uint64_t offset = uint64_t(GetHeaderSize()) + uint64_t(index) * entry;
    if (offset + entry > m_bytes.size())
        return;
    m_bytes[offset] = color.rgbBlue;
    m_bytes[offset + 1] = color.rgbGreen;
    m_bytes[offset + 2] = color.rgbRed;
    // Only four-byte entries have a reserved byte; in a three-byte table this position is the blue
    // of the next entry.
    if (entry == 4)
        m_bytes[offset + 3] = 0;
}

uint64_t Dib::GetStride() const
{
    const int32_t width = GetWidth();
    // A negative width cast to unsigned would turn into a huge row size.
    if (width <= 0)
        return 0;
    return ((uint64_t(GetBitCount()) * uint64_t(width) + 31) / 32) * 4;
}

uint64_t Dib::GetBitsOffset() const { return uint64_t(GetHeaderSize()) + GetPaletteSize(); }

uint64_t Dib::GetPixelBytes() const
{
    const int32_t height = GetHeight();
    const uint64_t stride = GetStride();
    if (height <= 0)
        return 0;
    // Saturates instead of wrapping (a damaged header may ask for anything).
    return stride > UINT64_MAX / uint64_t(height) ? UINT64_MAX : stride * uint64_t(height);
}

uint8_t* Dib::GetBits()
{
    const uint64_t offset = GetBitsOffset();
    // A non-null result promises one byte at the offset, not that all rows are present.
    return offset < m_bytes.size() ? m_bytes.data() + offset : nullptr;
}

const uint8_t* Dib::GetBits() const
{
    const uint64_t offset = GetBitsOffset();
    return offset < m_bytes.size() ? m_bytes.data() + offset : nullptr;
}

bool Dib::IsWellFormed() const
{
    const uint32_t headerSize = GetHeaderSize();
    if ((headerSize != kInfoHeaderSize && headerSize != kCoreHeaderSize) || m_bytes.size() < headerSize)
        return false;
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    const int bits = GetBitCount();
    const uint16_t planes = IsInfoHeader() ? read16(12) : read16(8);
    if (width <= 0 || height <= 0 || planes != 1 || !IsKnownBitCount(bits))
        return false;
    if (GetColorCount() > 256)
        return false;
    const uint64_t offset = GetBitsOffset();
    uint64_t pixels = 0;
    switch (GetCompression()) {
    case BI_RGB:
        pixels = GetPixelBytes();
        break;
    case BI_RLE8:
    case BI_RLE4:
        if ((GetCompression() == BI_RLE8 && bits != 8) || (GetCompression() == BI_RLE4 && bits != 4))
            return false;
        // The length of run-length data does not follow from width and height, so the header's own
        // size field is used.
        pixels = GetImageSizeField();
        break;
    default:
        return false;
    }
    // Both parts are held to kMaxBlock before they are added, so the saturated UINT64_MAX from
    // GetPixelBytes cannot wrap the sum.
    return pixels <= kMaxBlock && offset <= kMaxBlock && offset + pixels <= m_bytes.size();
}
