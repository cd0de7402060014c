/*
 * Turns a Paintbrush picture held in memory into rows of blue, green and red bytes. ReadPcxPicture
 * clears the result, tells the two file kinds apart and, for a page list, cuts out the first page;
 * decodePage then checks the header, gathers the colours, expands the rows into one buffer and
 * turns that buffer into pixels. The sizes the header claims are checked against the data and the
 * caller's limit before memory is taken for them, and the result is filled in only at the very
 * end.
 */
#include "platform/base/PcxFile.h"

#include <algorithm>

namespace {

constexpr size_t kHeaderSize = 128;
constexpr uint32_t kDcxMagic = 987654321;
constexpr size_t kVgaPaletteSize = 769; // the marker 12 and 256 × red, green, blue

uint32_t word16(const uint8_t* at) { return uint32_t(at[0] | at[1] << 8); }
uint32_t word32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

bool isPcxHeader(const uint8_t* data, size_t size)
{
    return size >= kHeaderSize && data[0] == 0x0A && data[1] <= 5 && data[2] <= 1;
}

bool isDcx(const uint8_t* data, size_t size) { return size >= 8 && word32(data) == kDcxMagic; }

struct Rgb {
    uint8_t r, g, b;
};

PcxResult decodePage(const uint8_t* data, size_t size, uint64_t maxPixels, PcxPicture& out)
{
    if (!isPcxHeader(data, size))
        return PCX_DAMAGED;
    const unsigned bits = data[3], planes = data[65];
    const uint32_t xMin = word16(data + 4), yMin = word16(data + 6), xMax = word16(data + 8), yMax = word16(data + 10);
    const uint32_t bytesPerLine = word16(data + 66);
    if (xMax < xMin || yMax < yMin)
        return PCX_DAMAGED;
    const uint64_t width = uint64_t(xMax - xMin) + 1, height = uint64_t(yMax - yMin) + 1;
    // Each side is at most 65536, so the product is at most 2^32 and cannot overflow 64 bits.
    if (width * height > maxPixels)
        return PCX_TOO_LARGE;
    const bool indexed = (bits == 1 && planes >= 1 && planes <= 4) || ((bits == 2 || bits == 4) && planes == 1);
    const bool byteIndexed = bits == 8 && planes == 1;
    const bool direct = bits == 8 && (planes == 3 || planes == 4);
    if (!indexed && !byteIndexed && !direct)
        return PCX_UNSUPPORTED;
    // A plane's line must hold the full width, or the pixel loop would read into the next plane or
    // past the buffer: 100 pixels of 1 bit need 13 bytes, since 12 × 8 = 96 is too few.
    if (uint64_t(bytesPerLine) * 8 < width * bits)
        return PCX_DAMAGED;

    // The colours of the indexes.
    std::vector<Rgb> palette(256);
    if (indexed) {
        for (unsigned i = 0; i < 16; ++i)
            palette[i] = {data[16 + 3 * i], data[17 + 3 * i], data[18 + 3 * i]};
        // The index is only 0 or 1 here, and the header's colours give way to plain black and
        // white.
        if (bits == 1 && planes == 1) {
            palette[0] = {0, 0, 0};
            palette[1] = {255, 255, 255};
        }
    } else if (byteIndexed) {
        // The palette is found from the end of the data, so size has to be that of this page
        // alone.
        const bool hasPalette = size >= kHeaderSize + kVgaPaletteSize && data[size - kVgaPaletteSize] == 12;
        for (unsigned i = 0; i < 256; ++i)
            palette[i] = hasPalette ? Rgb{data[size - 768 + 3 * i], data[size - 767 + 3 * i], data[size - 766 + 3 * i]}
                                    : Rgb{uint8_t(i), uint8_t(i), uint8_t(i)};
    }

    // The rows: every plane of a row, then the next row; a run may go on
    // into the next line.
    const uint64_t lineBytes = uint64_t(bytesPerLine) * planes;
    const uint64_t total = lineBytes * height;
    // A run gives at most 63 bytes: rows the data cannot fill are damage,
    // found before any memory is set aside for them.
    if (total > uint64_t(63) * (size - kHeaderSize))
        return PCX_DAMAGED;
    std::vector<uint8_t> raw;
    raw.reserve(size_t(total));
    size_t at = kHeaderSize;
    const bool encoded = data[2] == 1;
    while (raw.size() < total) {
        if (at >= size)
            return PCX_DAMAGED;
        const uint8_t c = data[at++];
        if (encoded && (c & 0xC0) == 0xC0) {
            if (at >= size)
                return PCX_DAMAGED;
            // The bytes 0xC5 0x07 give five bytes of 7. The count is cut to what is still wanted,
            // so raw never outgrows total; a count of 0 uses up its value byte and adds nothing.
            const size_t count = std::min<uint64_t>(c & 0x3F, total - raw.size());
            raw.insert(raw.end(), count, data[at++]);
        } else {
            raw.push_back(c);
        }
    }

    PcxPicture picture;
    picture.width = int(width);
    picture.height = int(height);
    picture.bgr.resize(size_t(width * height * 3));
    for (uint64_t y = 0; y < height; ++y) {
        const uint8_t* line = raw.data() + y * lineBytes;
        uint8_t* row = picture.bgr.data() + y * width * 3;
        for (uint64_t x = 0; x < width; ++x) {
            Rgb colour;
            if (direct) {
                colour = {line[x], line[bytesPerLine + x], line[2 * bytesPerLine + x]};
            } else {
                unsigned index = 0;
                for (unsigned p = 0; p < planes; ++p) {
                    const uint64_t bit = x * bits;
                    const uint8_t byte = line[p * bytesPerLine + bit / 8];
                    // The leftmost pixel sits in the highest bits: with 2 bits and x = 5, bit is
                    // 10, so byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
                    const unsigned value = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                    // The first plane gives the lowest bit: 1, 0, 1, 1 from four planes make 1 + 4
                    // + 8 = 13.
                    index |= value << (p * bits);
                }
                colour = palette[index];
            }
            row[x * 3] = colour.b;
            row[x * 3 + 1] = colour.g;
            row[x * 3 + 2] = colour.r;
        }
    }
    out = std::move(picture);
    return PCX_OK;
}

} // namespace

bool IsPcxOrDcx(const uint8_t* data, size_t size) { return data && (isPcxHeader(data, size) || isDcx(data, size)); }

PcxResult ReadPcxPicture(const uint8_t* data, size_t size, uint64_t maxPixels, PcxPicture& out)
{
    out = PcxPicture();
    if (!IsPcxOrDcx(data, size))
        return PCX_NOT_PCX;
    if (!isDcx(data, size))
        return decodePage(data, size, maxPixels, out);
    // The page list: offsets after the magic number, ended by 0; the first
    // page ends where the second begins, else at the end of the file.
    const uint32_t first = word32(data + 4);
    if (first == 0 || first >= size)
        return PCX_DAMAGED;
    size_t end = size;
    if (size >= 12) {
        // A list of one page has its ending 0 here, which fails the test below and leaves end at
        // the file's size.
        const uint32_t second = word32(data + 8);
        if (second > first && second <= size)
            end = second;
    }
    return decodePage(data + first, end - first, maxPixels, out);
}
