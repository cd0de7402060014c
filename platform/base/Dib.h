#pragma once
// A device-independent bitmap (DIB) in one block of memory: the form in
// which bitmaps travel between the imaging kit, bitmap files, printing, the
// clipboard and the documents. The block holds a bitmap header, its colour
// table, then the pixel rows, the bottom row first, each row padded to a
// multiple of four bytes.
//
// Two header forms are understood: the 40-byte information header (colour
// entries of four bytes: blue, green, red, reserved) and the 12-byte core
// header (entries of three bytes: blue, green, red). A header is an
// information header when its size field is 40, otherwise a core header.
// All numbers are little-endian.
//
// A Dib owns its block and is moved, never copied behind the caller's back:
// Copy makes a second block. The default Dib is null (no bitmap). Reading a
// header field never reads past the block; IsWellFormed says whether the
// header describes a bitmap that the block holds.

#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The 40-byte information header.
struct BITMAPINFOHEADER {
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0;
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

// One colour table entry of an information header.
struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;

class Dib {
public:
    static constexpr uint32_t kInfoHeaderSize = 40;
    static constexpr uint32_t kCoreHeaderSize = 12;

    Dib() = default;
    Dib(Dib&&) noexcept = default;
    Dib& operator=(Dib&&) noexcept = default;
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    // A zero-filled block of n bytes (n > 0); null when memory is short.
    static Dib Allocate(size_t n);
    // A block of the given bytes as they stand (not checked).
    static Dib FromBytes(std::vector<uint8_t> bytes);
    // A new information-header bitmap of width x height pixels at a bit
    // count of 1, 4, 8, 16, 24 or 32, its colour table (2, 16 or 256 entries
    // below 16 bits) and pixels zero; null for another bit count, a size
    // that is not positive or too large, or when memory is short.
    static Dib Create(int width, int height, int bitCount);

    // A second block with the same bytes; null when this one is null or
    // memory is short.
    Dib Copy() const;

    bool IsNull() const { return m_bytes.empty(); }
    explicit operator bool() const { return !IsNull(); }
    // Frees the block; the Dib becomes null.
    void Free();

    size_t GetSize() const { return m_bytes.size(); }
    uint8_t* GetData() { return m_bytes.data(); }
    const uint8_t* GetData() const { return m_bytes.data(); }
    const std::vector<uint8_t>& GetBytes() const { return m_bytes; }

    // ----- the header (0 for a field the block is too short to hold)
    uint32_t GetHeaderSize() const;
    bool IsInfoHeader() const { return GetHeaderSize() == kInfoHeaderSize; }
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    int GetBitCount() const;
    uint32_t GetCompression() const;
    // The image-size field of an information header (0 for a core header).
    uint32_t GetImageSizeField() const;
    // The whole information header; a default header for a core header or
    // a block too short.
    BITMAPINFOHEADER GetInfoHeader() const;
    // Writes the information header at the start of the block (which must
    // hold 40 bytes).
    void SetInfoHeader(const BITMAPINFOHEADER& header);

    // Colours of the table: for an information header with a non-zero
    // colours-used field that field, otherwise 2, 16 or 256 for 1, 4 or 8
    // bits per pixel and 0 for any other bit count.
    uint32_t GetColorCount() const;
    // Bytes of the colour table: entries x 4 (information header) or x 3.
    uint64_t GetPaletteSize() const;
    // A table entry; black for an index outside the table or the block.
    RGBQUAD GetColor(uint32_t index) const;
    // Sets a table entry; nothing outside the table or the block.
    void SetColor(uint32_t index, RGBQUAD color);

    // Bytes of one stored row: ((bit count x width + 31) / 32) x 4.
    uint64_t GetStride() const;
    // Offset of the pixels: header size + colour table size.
    uint64_t GetBitsOffset() const;
    // stride x height (uncompressed pixel bytes); UINT64_MAX when it does
    // not fit 64 bits.
    uint64_t GetPixelBytes() const;
    // The pixels; null when the offset lies outside the block.
    uint8_t* GetBits();
    const uint8_t* GetBits() const;

    // Whether the header describes a bitmap the block holds: a known header
    // size, a positive width and height, one plane, a bit count of 1, 4, 8,
    // 16, 24 or 32, a colour table of at most 256 entries, and the colour
    // table and the pixels (stride x height uncompressed, the image-size
    // field for run-length data) inside the block; every size computed
    // without overflow.
    bool IsWellFormed() const;

private:
    uint32_t read32(size_t offset) const;
    uint16_t read16(size_t offset) const;
    void write32(size_t offset, uint32_t value);
    void write16(size_t offset, uint16_t value);

    std::vector<uint8_t> m_bytes;
};
