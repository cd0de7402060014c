#pragma once
// The reduction of a 16 x 16 Unicode glyph into the cell of a smaller
// terminal font: each drawn row or column ORs a group of source rows or
// columns, given as a 16-bit mask. Shared by the screen text fonts and
// drawing library A, whose fonts 0 to 4 reduce alike.

#include <cstdint>
#include <initializer_list>

struct GlyphReduction {
    int count;
    uint16_t masks[16];
};

// Source bits from..to.
inline uint16_t GlyphSpan(int from, int to)
{
    uint16_t mask = 0;
    for (int i = from; i <= to; ++i)
        mask = uint16_t(mask | 1u << i);
    return mask;
}

// Groups given by their first members; the last runs to 15.
inline GlyphReduction GlyphGroupsFrom(std::initializer_list<int> firsts)
{
    GlyphReduction r{int(firsts.size()), {}};
    const int* f = firsts.begin();
    for (int i = 0; i < r.count; ++i)
        r.masks[i] = GlyphSpan(f[i], i + 1 < r.count ? f[i + 1] - 1 : 15);
    return r;
}

// Groups of step members each.
inline GlyphReduction GlyphEvery(int step)
{
    GlyphReduction r{16 / step, {}};
    for (int i = 0; i < r.count; ++i)
        r.masks[i] = GlyphSpan(i * step, i * step + step - 1);
    return r;
}

// The rows and columns of fonts 0 (5 x 5) to 4; false for other fonts.
inline bool ReduceGlyphForFont(int font, GlyphReduction& rows, GlyphReduction& columns)
{
    switch (font) {
    case 0:
        rows = columns = GlyphGroupsFrom({0, 3, 6, 9, 12});
        // Column 7 is not used: the third column ORs 6 and 8.
        columns.masks[2] = uint16_t(1u << 6 | 1u << 8);
        return true;
    case 1:
        rows = GlyphEvery(2);
        columns = GlyphGroupsFrom({0, 3, 5, 8, 10, 13});
        return true;
    case 2:
        rows = columns = GlyphEvery(2);
        return true;
    case 3:
        rows = GlyphEvery(1);
        columns = GlyphEvery(2);
        return true;
    case 4:
        rows = GlyphEvery(2);
        columns = GlyphEvery(1);
        return true;
    default:
        return false;
    }
}
