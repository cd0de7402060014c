#include "render/DrawLibBGeometry.h"

#include "platform/base/CLocale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace {

// Entry i is floor(32768 x sin(i x 90 / 271 degrees)), i from 0 to 270.
const std::array<int, 271>& sineTable()
{
    static const std::array<int, 271> table = [] {
        std::array<int, 271> t{};
        const long double pi = 3.14159265358979323846264338327950288L;
        for (int i = 0; i < 271; ++i)
            t[size_t(i)] = int(std::floor(32768.0L * std::sin(pi * (i * 90.0L / 271.0L) / 180.0L)));
        return t;
    }();
    return table;
}

} // namespace

int SinB(int a)
{
    if (a < 0)
        a += 1080 * ((1079 - a) / 1080);
    if (a > 1080)
        a = ((a - 1) % 1080) + 1;
    int s = a <= 540 ? a : a - 540;
    if (s > 270)
        s = 540 - s;
    const int value = sineTable()[size_t(s)];
    return a > 540 ? -value : value;
}

int SinDegB(int degrees) { return SinB(3 * degrees); }

int CosDegB(int degrees) { return SinB(3 * degrees + 270); }

int MulSinB(int r, int steps)
{
    const int s = SinB(steps);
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
