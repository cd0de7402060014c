#pragma once
// A writer of raster font files in the ".fnt" layout (version 2: a 118-byte
// header, a table of character widths and offsets, the glyph bitmaps and
// the face name) for fixed-cell fonts of at most 8 pixels' width: each
// glyph is `height` bytes, one a row from the top, a set bit ink, the
// leftmost pixel in bit 7.

#include <cstdint>
#include <string>
#include <vector>

struct FntFont {
    std::string face;
    std::string copyright;
    int width = 6;
    int height = 8;
    int ascent = 7;
    int charset = 255;
    int first = 0;
    int last = 255;
    int defaultChar = '?';
    // (last - first + 1) glyphs of `height` bytes each.
    std::vector<uint8_t> glyphs;
};

// The file's bytes; empty when the font does not fit the layout (a cell
// wider than 8 pixels or of no size, no characters, glyphs missing, a face
// name empty or longer than 31 characters).
inline std::vector<uint8_t> WriteFnt(const FntFont& f)
{
    const int count = f.last - f.first + 1;
    if (f.width < 1 || f.width > 8 || f.height < 1 || f.height > 64 || f.first < 0 || f.last > 255 || count < 1 ||
        f.glyphs.size() != size_t(count) * size_t(f.height) || f.face.empty() || f.face.size() > 31)
        return {};
    const size_t header = 118;
    // One more entry than characters: the sentinel of the table.
    const size_t table = size_t(count + 1) * 4;
    const size_t bits = header + table;
    const size_t face = bits + f.glyphs.size() + size_t(f.height);
    const size_t size = face + f.face.size() + 1;
    // The table's offsets are 16-bit.
    if (face > 0xFFFF)
        return {};
    std::vector<uint8_t> out(size, 0);
    auto put16 = [&](size_t at, unsigned v) {
        out[at] = uint8_t(v);
        out[at + 1] = uint8_t(v >> 8);
    };
    auto put32 = [&](size_t at, unsigned long v) {
        put16(at, unsigned(v & 0xFFFF));
        put16(at + 2, unsigned(v >> 16));
    };
    put16(0, 0x0200);
    put32(2, size);
    for (size_t i = 0; i < f.copyright.size() && i < 59; ++i)
        out[6 + i] = uint8_t(f.copyright[i]);
    put16(66, 0);                          // raster
    put16(68, unsigned(f.height * 3 / 4)); // points at 96 dots per inch
    put16(70, 96);
    put16(72, 96);
    put16(74, unsigned(f.ascent));
    put16(76, 0); // internal leading
    put16(78, 0); // external leading
    out[80] = out[81] = out[82] = 0;
    put16(83, 400);
    out[85] = uint8_t(f.charset);
    put16(86, unsigned(f.width)); // fixed pitch
    put16(88, unsigned(f.height));
    out[90] = 0x30; // modern family, fixed pitch
    put16(91, unsigned(f.width));
    put16(93, unsigned(f.width));
    out[95] = uint8_t(f.first);
    out[96] = uint8_t(f.last);
    out[97] = uint8_t(f.defaultChar >= f.first && f.defaultChar <= f.last ? f.defaultChar - f.first : 0);
    out[98] = uint8_t(' ' >= f.first && ' ' <= f.last ? ' ' - f.first : 0);
    put16(99, unsigned((f.width + 15) / 16 * 2 * count));
    put32(101, 0);
    put32(105, face);
    put32(109, 0);
    put32(113, bits); // the bitmaps follow the table
    out[117] = 0;
    for (int c = 0; c <= count; ++c) {
        // The sentinel repeats the last glyph's offset past the data.
        const size_t offset = bits + size_t(c) * size_t(f.height);
        put16(header + size_t(c) * 4, unsigned(f.width));
        put16(header + size_t(c) * 4 + 2, unsigned(offset));
    }
    for (size_t i = 0; i < f.glyphs.size(); ++i)
        out[bits + i] = f.glyphs[i];
    for (size_t i = 0; i < f.face.size(); ++i)
        out[face + i] = uint8_t(f.face[i]);
    return out;
}
