/*
 * Computes sines and lengths in integers for the drawing code. The degree and scaling functions
 * all end in TableSine, which folds an angle into one quarter wave built on first use; the label
 * and size helpers stand apart from it.
 */
#include "render/RasterGeometry.h"

#include "platform/base/CLocale.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// Entry i is floor(32768 x sin(i x 90 / 271 degrees)), i from 0 to 270: a
// quarter wave in thirds of a degree.
const std::array<int, 271>& RasterGeometrySineTable()
{
    static const std::array<int, 271> table = [] {
        std::array<int, 271> t{};
        const long double pi = 3.14159265358979323846264338327950288L;
        // Dividing by 271 keeps the last entry just short of the full quarter turn, so it is 32767
        // and not 32768. Scaling by a quarter turn therefore returns r itself.
        for (int i = 0; i < 271; ++i)
            t[size_t(i)] = int(std::floor(32768.0L * std::sin(pi * (i * 90.0L / 271.0L) / 180.0L)));
        return t;
    }();
    return table;
}

} // namespace

int TableSine(int a)
{
    // Negative angles land in 0 to 1079: -90 becomes 990. The long long constant keeps the
    // subtraction from overflowing at the lowest int.
    if (a < 0)
        a = int(1079 - ((1079LL - a) % 1080));
    if (a > 1080)
        a = ((a - 1) % 1080) + 1;
    // The second half turn mirrors the first with its sign changed: 990 gives 450, folds to entry
    // 90 and returns its negative.
    int c = a <= 540 ? a : a - 540;
    if (c > 270)
        c = 540 - c;
    const int value = RasterGeometrySineTable()[size_t(c)];
    return a > 540 ? -value : value;
}

int SinDeg(int degrees) { return TableSine(3 * degrees); }

int CosDeg(int degrees) { return TableSine(3 * degrees + 270); }

int ScaleBySinDeg(int r, int degrees) { return ScaleBySin(r, 3 * degrees); }

int ScaleByCosDeg(int r, int degrees) { return ScaleByCos(r, 3 * degrees); }

// The product is formed in 64 bits, since an r above 65535 can overflow an int.
int ScaleBySin(int r, int angle) { return int(static_cast<long long>(r) * TableSine(angle) / 32767); }

int ScaleByCos(int r, int angle) { return int(static_cast<long long>(r) * TableSine(angle + 270) / 32767); }

int GetSizeClass(int extent) { return extent < 70 ? 0 : extent < 130 ? 1 : extent < 210 ? 2 : 3; }

int GetScaleLabelChars(float minimum, float maximum, float step)
{
    // The length of the "%g" text, without printf (std::to_chars writes
    // what printf writes for the same precision, in any locale).
    auto length = [](float v) {
        char text[64];
        return int(std::to_chars(text, text + sizeof text, double(v), std::chars_format::general, 6).ptr - text);
    };
    const int minLength = length(minimum);
    int stepLength = length(step);
    if (minimum < 0 && stepLength >= minLength)
        ++stepLength;
    return std::max({length(maximum), minLength, stepLength, length(maximum - step), length(minimum + step)});
}

int VUMeterSpan(int a, int b) { return int(float(a - b) * (15.0f / 17.0f)); }
