/*
 * Draws text, lines, boxes, ellipses and arcs on the terminal screen from one shared state: line
 * width, line pattern, its eight dash flags and the code page. Callers set that state first, since
 * the drawing routines read it at the moment they run. Text goes from the field and centring
 * routines through DrawFontTextB, which steps cell by cell, to DrawCharB, which fetches a glyph
 * and sets its pixels. Rectangles, frames, box fills and radii are built from DrawLineB and so
 * take on the current width and pattern, while outlined ellipses and arcs read the width and dash
 * flags themselves.
 */
#include "render/DrawLibB.h"

#include "platform/base/ProcessState.h"
#include "render/FontTables.h"
#include "render/RasterPrimitives.h"
#include "render/RasterWalks.h"
#include "render/ScreenFacade.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

struct DrawLibBState {
    uint8_t lineWidth = 1;
    uint8_t pattern = 0;
    // Entry 3 is a working slot: SetLinePatternB overwrites it with the byte last selected.
    uint8_t patterns[4] = {0xFF, 0xAA, 0x55, 0xFF};
    bool dash[8] = {true, true, true, true, true, true, true, true};
    // 0 for code page 437, 1 for 850 (their places in the generated tables).
    int page = 0;
};

DrawLibBState g_drawLibB;

REGISTER_STATE_RESET("render.DrawLibB", [] { g_drawLibB = DrawLibBState{}; });

// The rings of an outline of the line width: r - w / 2 outwards.
template <class Plot>
void drawLibBRings(int r, float q, Plot plot)
{
    const int w = g_drawLibB.lineWidth;
    // Width 3 at radius 10 gives rings 9, 10 and 11; width 2 gives 9 and 10, so an even width has
    // its extra ring on the inside.
    for (int i = 0; i < w; ++i)
        WalkEllipse(r - w / 2 + i, q, [&](int x, int y, int k, int) { plot(x, y, k); });
}

// The clockwise screen angle of an offset from the centre, 0 to 360.
double drawLibBAngleOf(int x, int y)
{
    // Screen y grows downwards, which makes the positive direction clockwise. An offset of (0, -5)
    // comes out as -90 and is returned as 270.
    double a = std::atan2(double(y), double(x)) * 180.0 / 3.14159265358979323846;
    return a < 0 ? a + 360.0 : a;
}

// Whether an angle lies on the clockwise arc from start to end degrees.
bool drawLibBOnArc(double angle, int start, int end)
{
    // Full turns must be caught before the reduction below, where 0 and 360 would both become 0
    // and leave a single angle.
    if (end - start >= 360 || start - end >= 360)
        return true;
    // fmod keeps the sign of its argument, so the second round brings negative angles into range:
    // -30 becomes 330.
    const double s = std::fmod(std::fmod(double(start), 360.0) + 360.0, 360.0);
    double e = std::fmod(std::fmod(double(end), 360.0) + 360.0, 360.0);
    if (e < s)
        e += 360.0;
    // For an arc from 350 to 10 the end is now 370: angle 5 becomes 365 and lies on it, angle 340
    // becomes 700 and does not.
    if (angle < s)
        angle += 360.0;
    return angle <= e + 1e-9;
}

void drawLibBFontCell(int font, int& w, int& h, int& gx, int& gy)
{
    GetFontCellSizeB(font, w, h);
    GetFontGapB(font, gx, gy);
}

} // namespace

// ----- state

int GetLineWidthB() { return g_drawLibB.lineWidth; }

void SetLineWidthB(int width) { g_drawLibB.lineWidth = uint8_t(width); }

void SetLinePatternB(int pattern)
{
    // The number is kept in 8 bits; from 3 upwards it picks slot 3, so the dashes of the previous
    // selection stay in force.
    g_drawLibB.pattern = uint8_t(pattern);
    const uint8_t bits = g_drawLibB.patterns[std::min<int>(g_drawLibB.pattern, 3)];
    g_drawLibB.patterns[3] = bits;
    // The highest bit becomes flag 0: 0xAA gives on, off, on, off, and 0x55 the reverse.
    for (int k = 0; k < 8; ++k)
        g_drawLibB.dash[k] = (bits >> (7 - k)) & 1;
}

int GetLinePatternB() { return g_drawLibB.pattern; }

int GetLinePatternByteB(int index) { return index >= 0 && index < 4 ? g_drawLibB.patterns[index] : 0; }

bool GetDashFlagB(int k) { return k >= 0 && k < 8 && g_drawLibB.dash[k]; }

void SelectCodePageB(int codePage) { g_drawLibB.page = codePage == 850 ? 1 : 0; }

// ----- glyphs and texts

const uint8_t* GetGlyph8x8B(unsigned code)
{
    // Besides the two arrows, codes below 32 have no glyph, nor does 255; callers must accept
    // null.
    if (code == 30 || code == 31)
        return kFontTable8x8Arrows[code - 30];
    if (code >= 32 && code < 128)
        return kFontTable8x8Base[code - 32];
    if (code >= 128 && code <= 254)
        return kFontTable8x8Pages[g_drawLibB.page][code - 128];
    return nullptr;
}

const uint8_t* GetGlyph5x5B(unsigned code)
{
    if (code >= 32 && code < 128)
        return kFontTable5x5Base[code - 32];
    if (code >= 128 && code <= 254)
        return kFontTable5x5Pages[g_drawLibB.page][code - 128];
    return nullptr;
}

void DrawCharB(int x, int y, unsigned code, int font)
{
    // The small font keeps its four columns in the low bits, 0x08 leftmost. Only set bits are
    // painted, so the background shows through.
    if (font == 0) {
        const uint8_t* glyph = GetGlyph5x5B(code);
        for (int row = 0; glyph && row < 5; ++row)
            for (int col = 0; col < 4; ++col)
                if (glyph[row] & (0x08 >> col))
                    ScrSetPixel(x + col, y + row);
        return;
    }
    if (font < 1 || font > 5)
        return;
    const uint8_t* glyph = GetGlyph8x8B(code);
    if (!glyph)
        return;
    // Fonts 1 to 5 share the 8x8 glyphs, enlarged: 2 doubles the height, 3 the width, 4 both, and
    // 5 makes each dot 4 by 4 pixels.
    const int sx = font == 3 || font == 4 ? 2 : font == 5 ? 4 : 1;
    const int sy = font == 2 || font == 4 ? 2 : font == 5 ? 4 : 1;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            if (glyph[row] & (0x80 >> col))
                for (int dy = 0; dy < sy; ++dy)
                    for (int dx = 0; dx < sx; ++dx)
                        ScrSetPixel(x + sx * col + dx, y + sy * row + dy);
}

void DrawFontTextB(int x, int y, const char* text, int font)
{
    if (!text)
        return;
    int w = 0, h = 0;
    GetFontCellSizeB(font, w, h);
    // Without the cast, codes above 127 would turn into huge numbers where char is signed and find
    // no glyph. A character without a glyph still takes up its cell.
    for (int i = 0; i < 256 && text[i]; ++i)
        DrawCharB(x + i * w, y, static_cast<unsigned char>(text[i]), font);
}

int TextWidthB(int characters, int font)
{
    int w = 0, h = 0, gx = 0, gy = 0;
    drawLibBFontCell(font, w, h, gx, gy);
    // The gap after the last character doesn't count: three cells of 9 with a gap of 1 measure 26.
    return characters * w - gx;
}

void DrawPlainTextFieldB(int x, int y, int font, int length, const char* text)
{
    int w = 0, h = 0, gx = 0, gy = 0;
    drawLibBFontCell(font, w, h, gx, gy);
    length = std::clamp(length, 0, 256);
    // Erasing comes before the null check, so a null text leaves a blank field.
    ScrEraseBox(x, y, x + length * w - gx, y + h - gy);
    if (!text)
        return;
    // Reads at most length characters; the copy supplies the terminator DrawFontTextB stops at.
    const std::string cut(text, strnlen(text, size_t(length)));
    DrawFontTextB(x, y, cut.c_str(), font);
}

void DrawAlarmBannerB(int x, int y, int font, int length)
{
    // Clamped here already, because a negative length would become an enormous string size.
    length = std::clamp(length, 0, 256);
    DrawPlainTextFieldB(x, y, font, length, std::string(size_t(length), 'A').c_str());
}

void DrawTextCentredB(int x, int y, const char* text, int font)
{
    if (!text)
        return;
    int w = 0, h = 0, gx = 0, gy = 0;
    drawLibBFontCell(font, w, h, gx, gy);
    const int n = int(strnlen(text, 256));
    DrawFontTextB(x - ((n * w - gx) >> 1), y - ((h - gy) >> 1), text, font);
}

void DrawTextCentredXB(int x, int y, const char* text, int font)
{
    if (!text)
        return;
    const int n = int(strnlen(text, 256));
    DrawFontTextB(x - (TextWidthB(n, font) >> 1), y, text, font);
}

void TrimRightB(char* text)
{
    if (!text)
        return;
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\n'))
        text[--n] = '\0';
}

int MaxLengthB(const char* a, const char* b) { return int(std::max(a ? std::strlen(a) : 0, b ? std::strlen(b) : 0)); }

int MaxLength8B(const char* const texts[8])
{
    size_t longest = 0;
    // Each text counts for at most 8 characters, so a full 8-character entry needs no terminator.
    // A null array gives 0.
    for (int i = 0; texts && i < 8; ++i)
        if (texts[i])
            longest = std::max(longest, strnlen(texts[i], 8));
    return int(longest);
}

// ----- lines and areas

void DrawLineB(int x1, int y1, int x2, int y2)
{
    // The screen's own line routine goes first; when it returns false, only slanted lines are
    // walked here.
    if (ScrLineOfWidth(x1, y1, x2, y2, g_drawLibB.lineWidth, g_drawLibB.pattern))
        return;
    if (x1 == x2 || y1 == y2)
        return; // no screen to draw on
    const int w = g_drawLibB.lineWidth;
    // The stroke spreads evenly to both sides across the main direction, so widths 2 and 3 both
    // paint three pixels per step.
    const int half = w < 2 ? 0 : w / 2;
    WalkLine8Bit(x1, y1, x2, y2, [half](int x, int y, int k, bool alongX) {
        if (!g_drawLibB.dash[k % 8])
            return;
        for (int o = -half; o <= half; ++o) {
            if (alongX)
                ScrSetPixel(x, y + o);
            else
                ScrSetPixel(x + o, y);
        }
    });
}

void DrawRectangleB(int x1, int y1, int x2, int y2)
{
    // The horizontal sides reach out by half the width to fill the corners, and the vertical ones
    // start inside them. Width 3 gives e = 1 and f = 1, width 2 gives 1 and 0.
    const int w = g_drawLibB.lineWidth, e = w / 2, f = (w - 1) / 2;
    DrawLineB(x1 - e, y1, x2 + f, y1);
    DrawLineB(x1 - e, y2, x2 + f, y2);
    DrawLineB(x1, y1 + e, x1, y2 - e);
    DrawLineB(x2, y1 + e, x2, y2 - e);
}

void DrawFrame3DB(int x1, int y1, int x2, int y2)
{
    DrawRectangleB(x1, y1, x2, y2);
    DrawRectangleB(x1 + 2, y1 + 2, x2 - 2, y2 - 2);
    // Fills the gap between the two rectangles on the right and bottom only, which makes those
    // sides look heavier.
    DrawLineB(x2 - 1, y1 + 1, x2 - 1, y2 - 1);
    DrawLineB(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
}

void FillBoxB(int x1, int y1, int x2, int y2)
{
    const int pattern = g_drawLibB.pattern;
    // Narrow boxes are filled by columns: 10 wide and 40 high gives 10 < 20, while 30 wide goes by
    // rows.
    const bool vertical = x2 - x1 < (y2 - y1) / 2;
    const int from = vertical ? x1 : y1, to = vertical ? x2 : y2;
    for (int i = from; i <= to; ++i) {
        // Swapping patterns 1 and 2 line by line makes a checkerboard whose phase follows the
        // corner's position. The test uses the saved number because the call changes the current
        // one.
        if (pattern == 1)
            SetLinePatternB(((x1 + y1 + (i - from)) & 1) == 0 ? 1 : 2);
        if (vertical)
            DrawLineB(i, y1, i, y2);
        else
            DrawLineB(x1, i, x2, i);
    }
    // Brings back the caller's pattern and dash flags after the alternation.
    SetLinePatternB(pattern);
}

void FillLineCheckerB(int x1, int y1, int x2, int y2, int checker)
{
    // The chosen pattern stays selected after the call.
    if (checker)
        SetLinePatternB(((x1 + y1) & 1) == 0 ? 1 : 2);
    DrawLineB(x1, y1, x2, y2);
}

void DrawEllipseB(int cx, int cy, int r, float aspect)
{
    // Each walked point is mirrored into four quadrants, so one dash test decides all four pixels.
    drawLibBRings(r, aspect, [&](int x, int y, int k) {
        if (!g_drawLibB.dash[k % 8])
            return;
        ScrSetPixel(cx + x, cy + y);
        ScrSetPixel(cx + x, cy - y);
        ScrSetPixel(cx - x, cy + y);
        ScrSetPixel(cx - x, cy - y);
    });
}

void FillEllipseB(int cx, int cy, int r, float aspect)
{
    // Any pattern but 0 fills grey; the columns are one pixel wide whatever the line width.
    const int grey = g_drawLibB.pattern != 0 ? 1 : 0;
    WalkEllipse(r, aspect, [&](int x, int y, int, int) {
        ScrLineOfWidth(cx + x, cy - y, cx + x, cy + y, 1, grey);
        ScrLineOfWidth(cx - x, cy - y, cx - x, cy + y, 1, grey);
    });
}

void DrawArcB(int cx, int cy, int r, int startDegrees, int endDegrees, float aspect)
{
    drawLibBRings(r, aspect, [&](int x, int y, int k) {
        if (!g_drawLibB.dash[k % 8])
            return;
        // Each mirrored point needs its own angle test, as an arc may cover just some quadrants: 0
        // to 90 keeps the lower right one.
        for (const auto& [px, py] : {std::pair{x, y}, std::pair{x, -y}, std::pair{-x, y}, std::pair{-x, -y}})
            if (drawLibBOnArc(drawLibBAngleOf(px, py), startDegrees, endDegrees))
                ScrSetPixel(cx + px, cy + py);
    });
}

void DrawRadiusB(int cx, int cy, int r, int a) { DrawLineB(cx, cy, cx + MulCosB(r, a), cy + MulSinB(r, a)); }

void PolarPointB(int cx, int cy, int r, int a, int& x, int& y, int draw)
{
    // The point is handed back whether or not the radius is drawn.
    x = cx + MulCosB(r, a);
    y = cy + MulSinB(r, a);
    if (draw)
        DrawLineB(cx, cy, x, y);
}

void DrawArcTickB(int cx, int cy, int r, int a, int length)
{
    // Runs outwards from radius r, computing every pixel afresh from the centre; line width and
    // pattern have no effect.
    for (int i = 0; i < length; ++i)
        ScrSetPixel(cx + MulCosB(r + i, a), cy + MulSinB(r + i, a));
}
