/*
 * Reads pixel colours out of packed bitmaps and reduces a bitmap to a palette of at most 256
 * colours. ImagingColorResolution checks its input, builds the output bitmap with its colour
 * table, then walks the rows from the top: a source pixel is decoded, NearestColor picks a palette
 * index and PutIndex packs it. An indexed source without diffusion goes through a table worked out
 * beforehand. With diffusion the pixel order matters, since a pixel's colour depends on errors
 * left by earlier ones. The caller's result is filled only after everything has succeeded.
 */
#include "platform/base/Imaging.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The colour-table index of pixel x of a stored row of 1, 4 or 8 bits.
int RowIndex(int bits, const uint8_t* row, int x)
{
    switch (bits) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        return x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
    default:
        return row[x];
    }
}

// The colour of pixel x of a stored row.
RGBQUAD RowPixel(const Dib& dib, const uint8_t* row, int x)
{
    switch (dib.GetBitCount()) {
    case 1:
    case 4:
    case 8:
        return dib.GetColor(uint32_t(RowIndex(dib.GetBitCount(), row, x)));
    case 16: {
        // Five bits of each colour, red highest.
        const unsigned v = unsigned(row[2 * x]) | (unsigned(row[2 * x + 1]) << 8);
        // Repeating the top bits in the low ones stretches 0..31 over the full 0..255: 31 gives
        // 248 | 7 = 255, 16 gives 128 | 4 = 132.
        auto scale = [](unsigned c) { return BYTE((c << 3) | (c >> 2)); };
        RGBQUAD q;
        q.rgbRed = scale((v >> 10) & 31);
        q.rgbGreen = scale((v >> 5) & 31);
        q.rgbBlue = scale(v & 31);
        return q;
    }
    case 24:
    case 32: {
        const int step = dib.GetBitCount() / 8;
        RGBQUAD q;
        q.rgbBlue = row[step * x];
        q.rgbGreen = row[step * x + 1];
        q.rgbRed = row[step * x + 2];
        return q;
    }
    default:
        return RGBQUAD();
    }
}

// Rows are stored bottom up, so the top row comes last: with height 3, y = 0 is stored row 2. The
// caller must keep y within the height.
const uint8_t* StoredRow(const Dib& dib, int y)
{
    const uint8_t* bits = dib.GetBits();
    return bits + dib.GetStride() * uint64_t(dib.GetHeight() - 1 - y);
}

// Scans the palette for the closest entry and remembers the answer per colour, so a repeated
// colour costs one lookup. Components must be 0..255, or their bits would overlap in the cache
// key.
class NearestColor {
public:
    NearestColor(const RGBQUAD* palette, int count) : m_palette(palette, palette + count) {}

    int operator()(int r, int g, int b)
    {
        const uint32_t key = (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
        auto it = m_cache.find(key);
        if (it != m_cache.end())
            return it->second;
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < int(m_palette.size()); ++i) {
            const long dr = r - m_palette[i].rgbRed;
            const long dg = g - m_palette[i].rgbGreen;
            const long db = b - m_palette[i].rgbBlue;
            const long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        m_cache.emplace(key, best);
        return best;
    }

    const RGBQUAD& operator[](int i) const { return m_palette[i]; }

private:
    std::vector<RGBQUAD> m_palette;
    std::unordered_map<uint32_t, int> m_cache;
};

// At 1 and 4 bits the index is ORed in, so the row must start zeroed and take each pixel once. At
// 4 bits, x = 3 with index 5 sets the low half of byte 1.
void PutIndex(uint8_t* row, int bits, int x, int index)
{
    switch (bits) {
    case 1:
        if (index)
            row[x / 8] |= uint8_t(0x80 >> (x % 8));
        break;
    case 4:
        row[x / 2] |= uint8_t(x % 2 ? index & 0x0F : (index & 0x0F) << 4);
        break;
    default:
        row[x] = uint8_t(index);
        break;
    }
}

int Clamp(int v) { return std::clamp(v, 0, 255); }

} // namespace

RGBQUAD ImagingPixelColor(const Dib& dib, int x, int y)
{
    // Run-length pixels or a header that claims more than the block holds
    // would have the row read past the block's end.
    if (x < 0 || y < 0 || x >= dib.GetWidth() || y >= dib.GetHeight() || !dib.IsWellFormed() ||
        dib.GetCompression() != BI_RGB)
        return RGBQUAD();
    return RowPixel(dib, StoredRow(dib, y), x);
}

int ImagingColorResolution(const Dib& source, int bitCount, const RGBQUAD* palette, int paletteCount, unsigned flags,
                           Dib& result)
{
    // The result is emptied before the source is read, so the two must be different objects.
    result.Free();
    if (!source.IsWellFormed() || source.GetCompression() != BI_RGB)
        return IMAGING_ERR_BAD_BITMAP;
    if ((bitCount != 1 && bitCount != 4 && bitCount != 8) || !palette || paletteCount <= 0 ||
        !(flags & IMAGING_USE_PALETTE))
        return IMAGING_ERR_BAD_PARAMETER;
    const int colors = std::min(paletteCount, 1 << bitCount);
    const int width = source.GetWidth();
    const int height = source.GetHeight();

    Dib out = Dib::Create(width, height, bitCount);
    if (out.IsNull())
        return IMAGING_ERR_NO_MEMORY;
    if (colors < (1 << bitCount)) {
        // The table holds the palette's colours only.
        BITMAPINFOHEADER header = out.GetInfoHeader();
        header.biClrUsed = DWORD(colors);
        // Room for the short table plus the same pixel bytes: 20 colours at 8 bits take 80 bytes
        // of table instead of 1024.
        Dib shorter = Dib::Allocate(size_t(Dib::kInfoHeaderSize + uint64_t(colors) * 4 + out.GetPixelBytes()));
        if (shorter.IsNull())
            return IMAGING_ERR_NO_MEMORY;
        shorter.SetInfoHeader(header);
        out = std::move(shorter);
    }
    for (int i = 0; i < colors; ++i)
        out.SetColor(uint32_t(i), palette[i]);

    try {
        NearestColor nearest(palette, colors);
        const bool diffuse = (flags & IMAGING_ERROR_DIFFUSION) != 0;
        // An indexed source maps each of its table entries once; an entry
        // that already holds the palette's colour at its own index keeps
        // its index, so a bitmap in the palette comes back unchanged even
        // where the palette repeats a colour.
        const int sourceBits = source.GetBitCount();
        // Diffusion rules the table out, because equal source pixels may then end up as different
        // palette colours.
        const bool indexed = !diffuse && sourceBits <= 8;
        std::vector<int> mapped;
        if (indexed) {
            mapped.resize(size_t(1) << sourceBits);
            for (int i = 0; i < int(mapped.size()); ++i) {
                const RGBQUAD c = source.GetColor(uint32_t(i));
                const bool same = i < colors && c.rgbRed == palette[i].rgbRed && c.rgbGreen == palette[i].rgbGreen &&
                                  c.rgbBlue == palette[i].rgbBlue;
                mapped[size_t(i)] = same ? i : nearest(c.rgbRed, c.rgbGreen, c.rgbBlue);
            }
        }
        // Errors carried into this row and the next, with a column of margin
        // on both sides.
        std::vector<Rgb> errors(diffuse ? size_t(width) + 2 : 0), next(diffuse ? size_t(width) + 2 : 0);
        const uint64_t stride = out.GetStride();
        for (int y = 0; y < height; ++y) {
            const uint8_t* in = StoredRow(source, y);
            uint8_t* row = out.GetBits() + stride * uint64_t(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                if (indexed) {
                    PutIndex(row, bitCount, x, mapped[size_t(RowIndex(sourceBits, in, x))]);
                    continue;
                }
                const RGBQUAD c = RowPixel(source, in, x);
                int r = c.rgbRed, g = c.rgbGreen, b = c.rgbBlue;
                if (diffuse) {
                    // Errors are held in sixteenths and divided only here. With a black and white
                    // palette, a grey of 100 becomes black and passes 700 to its right; a second
                    // grey of 100 is then taken as 100 + 43 = 143 and becomes white.
                    r = Clamp(r + errors[x + 1].r / 16);
                    g = Clamp(g + errors[x + 1].g / 16);
                    b = Clamp(b + errors[x + 1].b / 16);
                }
                const int index = nearest(r, g, b);
                PutIndex(row, bitCount, x, index);
                if (diffuse) {
                    const Rgb e{r - nearest[index].rgbRed, g - nearest[index].rgbGreen, b - nearest[index].rgbBlue};
                    auto spread = [](Rgb& target, const Rgb& error, int weight) {
                        target.r += error.r * weight;
                        target.g += error.g * weight;
                        target.b += error.b * weight;
                    };
                    // The four weights add up to the 16 divided by above. Slot x + 1 belongs to
                    // pixel x, so the last pixel's x + 2 lands in the right margin, which no pixel
                    // reads.
                    spread(errors[x + 2], e, 7);
                    spread(next[x], e, 3);
                    spread(next[x + 1], e, 5);
                    spread(next[x + 2], e, 1);
                }
            }
            if (diffuse) {
                // The errors gathered for the row below become the current ones; the other buffer
                // is zeroed because spread adds to what is there.
                errors.swap(next);
                std::fill(next.begin(), next.end(), Rgb());
            }
        }
    } catch (const std::bad_alloc&) {
        return IMAGING_ERR_NO_MEMORY;
    }
    result = std::move(out);
    return IMAGING_SUCCESS;
}
