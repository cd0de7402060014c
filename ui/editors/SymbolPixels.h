#pragma once
// The pixel work of the symbol bitmap editor on its working picture: an
// 8-bit bitmap whose colour table is the terminal display's palette and
// whose pixels are palette indexes. Pens are square and a whole number of
// pixels wide; shapes take the rectangle of a drag with its right and bottom
// edges excluded, as the drawing surface does. Positions count x from the
// left and y from the top; whatever falls outside the picture is dropped.

#include "platform/base/CRect.h"
#include "platform/base/Dib.h"

class SymbolPixels {
public:
    // A picture of width x height pixels, all of colour, with the palette
    // (colour table) of another; null for a size that is not positive.
    static Dib Blank(const Dib& paletteOf, int width, int height, int color);

    static int Width(const Dib& dib);
    static int Height(const Dib& dib);
    static int Get(const Dib& dib, int x, int y);
    static void Set(Dib& dib, int x, int y, int color);

    // A square of the pen's width whose middle is the point.
    static void Dot(Dib& dib, int x, int y, int penWidth, int color);
    static void Line(Dib& dib, int x1, int y1, int x2, int y2, int penWidth, int color);
    // The outline lies inside the rectangle; fill below 0 leaves the
    // inside as it is.
    static void Rectangle(Dib& dib, const CRect& rect, int penWidth, int color, int fill);
    static void Ellipse(Dib& dib, const CRect& rect, int penWidth, int color, int fill);
    // The upper half of the ellipse of the rectangle, from the right end of
    // its horizontal middle line to the left end.
    static void Arc(Dib& dib, const CRect& rect, int penWidth, int color);
    // Paints the area of the point's colour that is connected to it (left,
    // right, up and down) with the colour; answers the pixels changed.
    static int FloodFill(Dib& dib, int x, int y, int color);
    static void FillRect(Dib& dib, const CRect& rect, int color);

    // The rectangle's pixels as a picture of their own (the rectangle cut
    // to the picture); null when nothing is left.
    static Dib Cut(const Dib& dib, const CRect& rect);
    // Copies a picture into another with its top-left corner at (x, y).
    static void Paste(Dib& dib, const Dib& piece, int x, int y);

    static Dib Mirror(const Dib& dib);
    static Dib Flip(const Dib& dib);
    // Turned a quarter clockwise: the new width is the old height.
    static Dib RotateRight(const Dib& dib);
    // Every pixel's colour inverted and mapped to the nearest colour of
    // the table.
    static void Invert(Dib& dib);
    // Scaled to the size by nearest pixel.
    static Dib Scale(const Dib& dib, int width, int height);

    // The index of the table colour nearest to red, green and blue (least
    // sum of squared differences, the first of equals) among the first
    // count entries.
    static int NearestColor(const Dib& dib, int count, int red, int green, int blue);
};
