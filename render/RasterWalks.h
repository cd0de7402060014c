#pragma once
// The walks that both drawing libraries draw with: the slanted line of the
// firmware's 8-bit arithmetic and the midpoint walk of an ellipse outline.

#include <cmath>
#include <cstdint>
#include <cstdlib>

// A slanted line walked along its longer axis as the terminals walk it:
// the point wraps at 256 and a delta is its low byte. plot(x, y, k,
// alongX) gets every step's point with the step count and whether the
// walk runs along x.
template <class Plot>
void WalkLine8Bit(int x1, int y1, int x2, int y2, Plot plot)
{
    uint8_t x = uint8_t(x1), y = uint8_t(y1);
    const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
    const uint8_t dx = uint8_t(std::abs(x2 - x1)), dy = uint8_t(std::abs(y2 - y1));
    const bool alongX = dx >= dy;
    const int major = alongX ? dx : dy, minor = alongX ? dy : dx;
    int error = major / 2;
    for (int k = 0; k <= major; ++k) {
        plot(int(x), int(y), k, alongX);
        error += minor;
        const bool step = error > major;
        if (step)
            error -= major;
        if (alongX) {
            x = uint8_t(x + sx);
            if (step)
                y = uint8_t(y + sy);
        } else {
            y = uint8_t(y + sy);
            if (step)
                x = uint8_t(x + sx);
        }
    }
}

// The midpoint walk of an ellipse outline: one quarter of the outline, its
// offsets from the centre, in two regions. The region near the top and
// bottom (region 0) steps along x, the one near the sides (region 1) along
// y; the caller mirrors each offset into the four quadrants.

// Radii beyond this draw nothing: no display is that large, and the walk's
// products stay far inside 64 bits.
constexpr int kEllipseWalkMaxRadius = 4096;

// Walks the outline of vertical radius r and ratio q (vertical over
// horizontal radius; the horizontal radius squared is r * r / (q * q));
// plot(x, y, k, region) gets the offsets of every step with the step count.
// A negative or huge radius or a ratio that is no positive number walks
// nothing.
template <class Plot>
void WalkEllipse(int r, float q, Plot plot)
{
    if (r < 0 || r > kEllipseWalkMaxRadius || !(q > 0.0f) || !std::isfinite(q))
        return;
    const int64_t g = int64_t(r) * r;
    const float qq = q * q;
    const double horizontal = double(g) / double(qq);
    if (!(horizontal <= double(kEllipseWalkMaxRadius) * kEllipseWalkMaxRadius))
        return;
    const int64_t a = int64_t(float(g) / qq);
    int64_t x = 0, y = r;
    int64_t d = 2 * g + a * (1 - 2 * int64_t(r));
    int k = 0;
    while (g * x < a * y) {
        plot(int(x), int(y), k++, 0);
        if (d >= 0) {
            --y;
            d -= 4 * a * y;
        }
        d += 2 * g * (2 * x + 3);
        ++x;
    }
    d = 2 * a * (y - 1) * (y - 1) + 2 * g * x * (x + 1) + g * (1 - 2 * a);
    while (y >= 0) {
        plot(int(x), int(y), k++, 1);
        if (d <= 0) {
            ++x;
            d += 4 * g * x;
        }
        --y;
        d += 2 * a * (3 - 2 * y);
    }
}
