#pragma once
// Printed pages looked at as pictures: the box of the areas of one colour
// on a page picture.

#include <QColor>
#include <QImage>

#include <functional>

struct ColorBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    // The other box lies wholly inside this one's edges.
    bool Surrounds(const ColorBox& other) const
    {
        return other.left > left && other.top > top && other.right < right && other.bottom < bottom;
    }
};

// The box around the pixels whose square of square x square pixels is all
// of the colour (the blended edges of text and lines are left out).
ColorBox FindColorBox(const QImage& page, const std::function<bool(const QColor&)>& match, int square = 4);
