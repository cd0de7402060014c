/*
 * Turns angles into whole-pixel offsets, gives the cell sizes and gaps of the built-in fonts,
 * measures scale labels and writes a time of day into a pattern. Sines and cosines all end in
 * SinB: degrees are first multiplied by 3, and a cosine is the sine 270 steps, a quarter turn,
 * further on. The functions here keep no state of their own, so they can be called in any order.
 */
#include "render/DrawLibBGeometry.h"

#include "platform/base/CLocale.h"
#include "render/RasterGeometry.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

int SinB(int a) { return TableSine(a); }

int SinDegB(int degrees) { return SinB(3 * degrees); }

int CosDegB(int degrees) { return SinB(3 * degrees + 270); }

int MulSinB(int r, int steps)
{
    const int s = SinB(steps);
    // The shift rounds towards minus infinity, so the added 1 brings negative products back
    // towards zero: r 100 gives 99 for a sine of 32767 and -99 for -32767, which keeps both sides
    // of a dial equal.
    return int(static_cast<long long>(r) * s >> 15) + (s < 0 ? 1 : 0);
}

int MulCosB(int r, int steps) { return MulSinB(r, steps + 270); }

int MulSinDegB(int r, int degrees) { return MulSinB(r, 3 * degrees); }

int MulCosDegB(int r, int degrees) { return MulCosB(r, 3 * degrees); }

int RoundHighWordB(long value)
{
    const int high = int(value >> 16);
    return (value & 0xFFFF) > 0xFF00 ? high + 1 : high;
}

namespace {

struct DrawLibBGeometryFontCell {
    int width, height, gapX, gapY;
};

const DrawLibBGeometryFontCell kFontCells[] = {
    {5, 5, 0, 0}, {8, 8, 1, 1}, {8, 16, 1, 2}, {16, 8, 2, 1}, {16, 16, 2, 2}, {32, 32, 4, 2},
};

DrawLibBGeometryFontCell fontCell(int font)
{
    return font >= 0 && font < int(std::size(kFontCells)) ? kFontCells[font] : DrawLibBGeometryFontCell{0, 0, 0, 0};
}

} // namespace

void GetFontCellSizeB(int font, int& width, int& height)
{
    const DrawLibBGeometryFontCell c = fontCell(font);
    width = c.width;
    height = c.height;
}

void GetFontGapB(int font, int& gapX, int& gapY)
{
    const DrawLibBGeometryFontCell c = fontCell(font);
    gapX = c.gapX;
    gapY = c.gapY;
}

int GetScaleLabelWidthB(double minimum, double maximum, double step)
{
    int widest = 0;
    for (double v : {minimum, maximum, step})
        widest = std::max(widest, int(CFormat("%g", v).size()));
    return widest;
}

void FormatDateTimeB(CString& text, unsigned hours, unsigned minutes, unsigned seconds, int withoutSeconds,
                     const CString& pattern)
{
    std::string layout(pattern.c_str());
    if (withoutSeconds) {
        const size_t s = layout.find('S');
        if (s != std::string::npos) {
            size_t cut = s;
            // "HH:MM:SS" has its first "S" at index 6 and is cut at 5, giving "HH:MM". In
            // "HH:MMSS" the character before it is an "M", which stays.
            if (cut > 0 && layout[cut - 1] != 'H' && layout[cut - 1] != 'M')
                --cut;
            layout.erase(cut);
        }
    }
    std::string h = CFormat("%u", hours % 100000u);
    if (h.size() == 1)
        h = " " + h;
    std::string parts[3] = {h, CFormat("%02u", minutes % 100000u), CFormat("%02u", seconds % 100000u)};
    size_t left[3] = {parts[0].size(), parts[1].size(), parts[2].size()};
    std::string out(layout.size(), ' ');
    for (size_t i = layout.size(); i-- > 0;) {
        const char c = layout[i];
        const int k = c == 'H' ? 0 : c == 'M' ? 1 : c == 'S' ? 2 : -1;
        if (k < 0)
            out[i] = c;
        else
            out[i] = left[k] > 0 ? parts[k][--left[k]] : ' ';
    }
    text = out.c_str();
}
