/*
 * Draws and transforms pictures whose pixels are indexes into a 256-entry colour table. Drawing
 * works in place and ends in Set, which drops points outside the picture, or in loops that were
 * clipped beforehand. Cutting, mirroring, flipping, turning and scaling leave the source alone and
 * fill a new picture from Blank, which copies the colour table so that the indexes keep their
 * meaning. A null picture has width and height 0, so the pixel loops simply do not run on it.
 */
#include "ui/editors/SymbolPixels.h"

#include "render/DibUtilities.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Orders the corners so that a drag in any direction works: from (30, 10) to (5, 2) becomes left
// 5, top 2, right 30, bottom 10.
CRect symbolPixelsNormal(const CRect& rect)
{
    return CRect(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                 std::max(rect.top, rect.bottom));
}

// Which pixels of the rectangle lie inside its ellipse shrunk by inset
// pixels on every side: the pixel's middle is tested.
bool symbolPixelsInEllipse(const CRect& r, int inset, int x, int y)
{
    const double a = r.Width() / 2.0 - inset;
    const double b = r.Height() / 2.0 - inset;
    // A pen as thick as the half axis leaves no inner ellipse. Every pixel then counts as outline
    // and the shape comes out solid.
    if (a <= 0 || b <= 0)
        return false;
    // Distance of the pixel's middle from the centre, in units of the half axis. In a rectangle
    // from 0 to 4, pixel 0 has its middle at 0.5, and (0.5 - 2) / 2 gives -0.75.
    const double dx = (x + 0.5 - (r.left + r.right) / 2.0) / a;
    const double dy = (y + 0.5 - (r.top + r.bottom) / 2.0) / b;
    return dx * dx + dy * dy <= 1.0;
}

enum class SymbolPixelsShape { Ellipse, Arc };

// The outline is what lies in the full ellipse but not in the one shrunk by the pen's width, so it
// grows inwards and stays within the rectangle.
void symbolPixelsEllipse(Dib& dib, const CRect& rect, int penWidth, int color, int fill, SymbolPixelsShape shape)
{
    const CRect r = symbolPixelsNormal(rect);
    const int width = std::max(1, penWidth);
    const double middle = (r.top + r.bottom) / 2.0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            if (!symbolPixelsInEllipse(r, 0, x, y))
                continue;
            const bool inside = symbolPixelsInEllipse(r, width, x, y);
            if (shape == SymbolPixelsShape::Arc) {
                // Only rows above the middle belong to the arc: a rectangle from 0 to 5 has its
                // middle at 2.5 and draws rows 0 to 2.
                if (!inside && y < middle)
                    SymbolPixels::Set(dib, x, y, color);
            } else if (!inside) {
                SymbolPixels::Set(dib, x, y, color);
            } else if (fill >= 0) {
                SymbolPixels::Set(dib, x, y, fill);
            }
        }
}

} // namespace

int SymbolPixels::Width(const Dib& dib) { return dib.IsNull() ? 0 : dib.GetWidth(); }

// A bitmap's height may be negative, which marks rows stored top to bottom; callers need the plain
// count.
int SymbolPixels::Height(const Dib& dib) { return dib.IsNull() ? 0 : std::abs(dib.GetHeight()); }

int SymbolPixels::Get(const Dib& dib, int x, int y) { return GetDibPixel(dib, x, y); }

// Dot, Paste and the ellipses rely on this test, as they may pass points beyond the edges.
void SymbolPixels::Set(Dib& dib, int x, int y, int color)
{
    if (x >= 0 && y >= 0 && x < Width(dib) && y < Height(dib))
        SetDibPixel(dib, x, y, color);
}

Dib SymbolPixels::Blank(const Dib& paletteOf, int width, int height, int color)
{
    Dib dib = Dib::Create(width, height, 8);
    if (dib.IsNull())
        return dib;
    for (uint32_t i = 0; i < 256; ++i)
        dib.SetColor(i, paletteOf.GetColor(i));
    FillDib(dib, color);
    return dib;
}

void SymbolPixels::Dot(Dib& dib, int x, int y, int penWidth, int color)
{
    const int width = std::max(1, penWidth);
    // An odd pen is centred on the point, an even one reaches one pixel further right and down: at
    // x = 10 a width of 3 covers 9 to 11 and a width of 4 covers 9 to 12.
    const int left = x - (width - 1) / 2;
    const int top = y - (width - 1) / 2;
    for (int dy = 0; dy < width; ++dy)
        for (int dx = 0; dx < width; ++dx)
            Set(dib, left + dx, top + dy, color);
}

// Bresenham's algorithm in whole numbers, with the pen set at each step. From (0, 0) to (4, 2)
// error starts at 4 - 2 = 2 and the points are (0,0), (1,1), (2,1), (3,2) and (4,2).
void SymbolPixels::Line(Dib& dib, int x1, int y1, int x2, int y2, int penWidth, int color)
{
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        Dot(dib, x1, y1, penWidth, color);
        // Tested after drawing, so a line of no length still leaves one dot.
        if (x1 == x2 && y1 == y2)
            break;
        // Taken once for both tests: the first one changes error, and the second must judge the
        // value from before that.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

void SymbolPixels::FillRect(Dib& dib, const CRect& rect, int color)
{
    const CRect r = symbolPixelsNormal(rect);
    // The loop bounds are already clipped to the picture, so the pixels are written without the
    // test in Set.
    for (int y = std::max(0, r.top); y < std::min(r.bottom, Height(dib)); ++y)
        for (int x = std::max(0, r.left); x < std::min(r.right, Width(dib)); ++x)
            SetDibPixel(dib, x, y, color);
}

void SymbolPixels::Rectangle(Dib& dib, const CRect& rect, int penWidth, int color, int fill)
{
    const CRect r = symbolPixelsNormal(rect);
    if (r.IsRectEmpty())
        return;
    const int width = std::max(1, penWidth);
    const CRect inside(r.left + width, r.top + width, r.right - width, r.bottom - width);
    // A pen that meets itself leaves no inside: 6 pixels wide with a pen of 3 gives left 3 and
    // right 3, and the whole rectangle takes the pen colour.
    if (inside.IsRectEmpty()) {
        FillRect(dib, r, color);
        return;
    }
    // Four bands that do not overlap: top and bottom take the full width with the corners, the
    // sides only the rows between them.
    FillRect(dib, CRect(r.left, r.top, r.right, inside.top), color);
    FillRect(dib, CRect(r.left, inside.bottom, r.right, r.bottom), color);
    FillRect(dib, CRect(r.left, inside.top, inside.left, inside.bottom), color);
    FillRect(dib, CRect(inside.right, inside.top, r.right, inside.bottom), color);
    if (fill >= 0)
        FillRect(dib, inside, fill);
}

void SymbolPixels::Ellipse(Dib& dib, const CRect& rect, int penWidth, int color, int fill)
{
    symbolPixelsEllipse(dib, rect, penWidth, color, fill, SymbolPixelsShape::Ellipse);
}

void SymbolPixels::Arc(Dib& dib, const CRect& rect, int penWidth, int color)
{
    symbolPixelsEllipse(dib, rect, penWidth, color, -1, SymbolPixelsShape::Arc);
}

int SymbolPixels::FloodFill(Dib& dib, int x, int y, int color)
{
    const int width = Width(dib);
    const int height = Height(dib);
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const int old = Get(dib, x, y);
    // Needed for the loop to end: painted pixels would still match the old colour and be pushed
    // again and again.
    if (old == color)
        return 0;
    int changed = 0;
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        // A point can be on the stack several times. It is tested when taken off, so a pixel
        // already painted is neither painted nor counted twice.
        if (px < 0 || py < 0 || px >= width || py >= height || Get(dib, px, py) != old)
            continue;
        SetDibPixel(dib, px, py, color);
        ++changed;
        stack.push_back({px + 1, py});
        stack.push_back({px - 1, py});
        stack.push_back({px, py + 1});
        stack.push_back({px, py - 1});
    }
    return changed;
}

Dib SymbolPixels::Cut(const Dib& dib, const CRect& rect)
{
    CRect r = symbolPixelsNormal(rect);
    // Clips before the piece is made, so the piece may be smaller than the rectangle asked for.
    r.left = std::max(0, r.left);
    r.top = std::max(0, r.top);
    r.right = std::min(r.right, Width(dib));
    r.bottom = std::min(r.bottom, Height(dib));
    if (r.IsRectEmpty())
        return Dib();
    Dib piece = Blank(dib, r.Width(), r.Height(), 0);
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            SetDibPixel(piece, x, y, Get(dib, r.left + x, r.top + y));
    return piece;
}

// Copies indexes without matching colours, so both pictures need the same colour table. The corner
// may be negative; the part outside is dropped.
void SymbolPixels::Paste(Dib& dib, const Dib& piece, int x, int y)
{
    for (int py = 0; py < Height(piece); ++py)
        for (int px = 0; px < Width(piece); ++px)
            Set(dib, x + px, y + py, Get(piece, px, py));
}

Dib SymbolPixels::Mirror(const Dib& dib)
{
    const int width = Width(dib);
    Dib result = Blank(dib, width, Height(dib), 0);
    for (int y = 0; y < Height(result); ++y)
        for (int x = 0; x < width; ++x)
            SetDibPixel(result, x, y, Get(dib, width - 1 - x, y));
    return result;
}

Dib SymbolPixels::Flip(const Dib& dib)
{
    const int height = Height(dib);
    Dib result = Blank(dib, Width(dib), height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < Width(result); ++x)
            SetDibPixel(result, x, y, Get(dib, x, height - 1 - y));
    return result;
}

Dib SymbolPixels::RotateRight(const Dib& dib)
{
    const int width = Width(dib);
    const int height = Height(dib);
    Dib result = Blank(dib, height, width, 0);
    // The old left column becomes the new top row, read bottom to top.
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < height; ++x)
            SetDibPixel(result, x, y, Get(dib, y, height - 1 - x));
    return result;
}

int SymbolPixels::NearestColor(const Dib& dib, int count, int red, int green, int blue)
{
    int best = 0;
    // Below 0 means nothing compared yet, so the first entry is always taken. With a count of 0
    // the answer is index 0.
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        const RGBQUAD c = dib.GetColor(uint32_t(i));
        const long dr = long(c.rgbRed) - red;
        const long dg = long(c.rgbGreen) - green;
        const long db = long(c.rgbBlue) - blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void SymbolPixels::Invert(Dib& dib)
{
    const int count = int(std::min<uint32_t>(256, dib.GetColorCount()));
    // The nearest inverse is searched once per table entry instead of once per pixel. Two entries
    // may map to the same one, so inverting twice need not bring the picture back.
    int inverse[256];
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD c = dib.GetColor(uint32_t(i));
        inverse[i] = NearestColor(dib, count, 255 - c.rgbRed, 255 - c.rgbGreen, 255 - c.rgbBlue);
    }
    for (int y = 0; y < Height(dib); ++y)
        for (int x = 0; x < Width(dib); ++x)
            SetDibPixel(dib, x, y, inverse[Get(dib, x, y) & 0xFF]);
}

Dib SymbolPixels::Scale(const Dib& dib, int width, int height)
{
    const int oldWidth = Width(dib);
    const int oldHeight = Height(dib);
    Dib result = Blank(dib, width, height, 0);
    if (result.IsNull() || oldWidth <= 0 || oldHeight <= 0)
        return result;
    // Each target position maps back to a source pixel, rounded down: from 4 to 8 pixels, x = 5
    // reads 5 * 4 / 8 = 2. The product is formed in 64 bits so that large sizes do not overflow.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetDibPixel(result, x, y,
                        Get(dib, int(int64_t(x) * oldWidth / width), int(int64_t(y) * oldHeight / height)));
    return result;
}
