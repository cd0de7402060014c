/*
 * Slides a square over the page and grows one box around each position where all its pixels match.
 */
#include "tests/support/PagePictures.h"

#include <algorithm>

ColorBox FindColorBox(const QImage& page, const std::function<bool(const QColor&)>& match, int square)
{
    auto area = [&](int x, int y) {
        for (int dy = 0; dy < square; ++dy)
            for (int dx = 0; dx < square; ++dx)
                if (!match(page.pixelColor(x + dx, y + dy)))
                    return false;
        return true;
    };
    // Starts inside out (right is -1), so the first match sets all four edges and no match leaves
    // it empty().
    ColorBox box;
    for (int y = 0; y + square - 1 < page.height(); ++y)
        for (int x = 0; x + square - 1 < page.width(); ++x)
            if (area(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + square - 1);
                box.bottom = std::max(box.bottom, y + square - 1);
            }
    return box;
}
