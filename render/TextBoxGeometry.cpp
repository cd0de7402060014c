#include "render/TextBoxGeometry.h"

#include <iterator>

namespace {

struct FontCell {
    int width;
    int lineHeight;
    int gapX;
    int gapY;
};

// By font number.
const FontCell kCells[] = {
    {5, 5, 0, 0}, {6, 8, 1, 1}, {8, 8, 1, 1}, {8, 16, 1, 2}, {16, 8, 2, 1}, {16, 16, 2, 2}, {32, 32, 4, 2},
};

FontCell cellOf(int font) { return font >= 0 && font < int(std::size(kCells)) ? kCells[font] : FontCell{1, 1, 0, 0}; }

// The fonts whose last cell row is blank: an unframed box ends one row
// higher.
bool hasBlankLastRow(int font) { return font == 1 || font == 2 || font == 4; }

} // namespace

void GetFontCellSize(int font, int& width, int& lineHeight)
{
    const FontCell c = cellOf(font);
    width = c.width;
    lineHeight = c.lineHeight;
}

void GetFontCellGap(int font, int& gapX, int& gapY)
{
    const FontCell c = cellOf(font);
    gapX = c.gapX;
    gapY = c.gapY;
}

void GetTextBoxRectInner(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed)
{
    const FontCell c = cellOf(font);
    if (framed) {
        x1 += 5;
        y1 += font != 0 ? 6 : 5;
    }
    x2 = c.width * columns + x1 - c.gapX + 1;
    y2 = c.lineHeight * rows + y1 - c.gapY + 1;
    if (font == 0) {
        x2 -= 3;
        y2 -= 2;
    } else if (font == 6) {
        x2 += 2;
    }
    if (!framed && hasBlankLastRow(font))
        y2 -= 1;
}

void GetTextBoxRect(int& x1, int& y1, int& x2, int& y2, int font, int columns, int rows, int framed)
{
    GetTextBoxRectInner(x1, y1, x2, y2, font, columns, rows, 0);
    if (!framed)
        return;
    if (hasBlankLastRow(font))
        y2 += 1;
    x2 += 10;
    y2 += 10;
}
