/*
 * Draws lines, frames, shaded edges and scales through the screen's pixel, line and box calls, and
 * formats numbers for fields. The line width is shared state that DrawLine and DrawRectOutline
 * read, so a caller's setting lasts until it is changed or reset. Draw3DButton nests two
 * Draw3DFrame calls, which take their edge colours from GetShadeColors. DrawScale wraps its record
 * in a painter and passes both to DrawScaleWith, which does the layout for whatever painter it is
 * given.
 */
#include "render/RasterPrimitives.h"

#include "platform/base/ProcessState.h"
#include "render/RenderModel.h"
#include "render/ScreenFacade.h"
#include "render/TerminalFonts.h"
#include "render/TerminalText.h"
#include "render/TextBoxGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

uint8_t g_lineWidth = 1;

REGISTER_STATE_RESET("render.RasterPrimitives", [] { g_lineWidth = 1; });

// Any colour index to one of the 16 terminal colours.
const uint8_t kRasterPrimitivesReduction[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, // 0
    0x07, 0x07, 0x0f, 0x07, 0x08, 0x08, 0x08, 0x07, 0x0f, 0x06, 0x08, 0x08, 0x07, 0x07, 0x06, 0x06, // 16
    0x08, 0x08, 0x07, 0x04, 0x06, 0x06, 0x06, 0x0e, 0x04, 0x06, 0x06, 0x06, 0x0e, 0x08, 0x08, 0x08, // 32
    0x07, 0x0f, 0x06, 0x08, 0x08, 0x07, 0x07, 0x06, 0x06, 0x08, 0x08, 0x07, 0x02, 0x06, 0x06, 0x06, // 48
    0x0e, 0x02, 0x06, 0x06, 0x06, 0x0e, 0x08, 0x08, 0x08, 0x07, 0x07, 0x02, 0x08, 0x08, 0x08, 0x07, // 64
    0x02, 0x02, 0x08, 0x08, 0x08, 0x02, 0x02, 0x02, 0x0a, 0x0a, 0x02, 0x02, 0x02, 0x0a, 0x08, 0x08, // 80
    0x08, 0x07, 0x0f, 0x03, 0x08, 0x08, 0x07, 0x07, 0x03, 0x03, 0x08, 0x08, 0x07, 0x02, 0x03, 0x03, // 96
    0x03, 0x0b, 0x02, 0x03, 0x03, 0x03, 0x0b, 0x08, 0x08, 0x08, 0x07, 0x0f, 0x03, 0x08, 0x08, 0x07, // 112
    0x07, 0x03, 0x03, 0x08, 0x08, 0x07, 0x01, 0x03, 0x03, 0x03, 0x0b, 0x01, 0x03, 0x03, 0x03, 0x0b, // 128
    0x08, 0x08, 0x08, 0x07, 0x07, 0x01, 0x08, 0x08, 0x08, 0x07, 0x01, 0x01, 0x08, 0x08, 0x08, 0x01, // 144
    0x01, 0x01, 0x09, 0x09, 0x01, 0x01, 0x01, 0x09, 0x08, 0x08, 0x08, 0x07, 0x0f, 0x05, 0x08, 0x08, // 160
    0x07, 0x07, 0x05, 0x05, 0x08, 0x08, 0x07, 0x01, 0x05, 0x05, 0x05, 0x0d, 0x01, 0x05, 0x05, 0x05, // 176
    0x0d, 0x08, 0x08, 0x08, 0x07, 0x0f, 0x05, 0x08, 0x08, 0x07, 0x07, 0x05, 0x05, 0x08, 0x08, 0x07, // 192
    0x04, 0x05, 0x05, 0x05, 0x0d, 0x04, 0x05, 0x05, 0x05, 0x0d, 0x08, 0x08, 0x08, 0x07, 0x07, 0x04, // 208
    0x08, 0x08, 0x08, 0x07, 0x04, 0x04, 0x08, 0x08, 0x08, 0x04, 0x04, 0x04, 0x0c, 0x0c, 0x04, 0x04, // 224
    0x04, 0x0c, 0x00, 0x00, 0x08, 0x08, 0x08, 0x08, 0x07, 0x07, 0x0f, 0x0f, 0x00, 0x00, 0x00, 0x00, // 240
};

bool RasterPrimitivesMonochrome()
{
    // Without a current render model the display counts as a colour one.
    RenderModel* model = GetCurrentRenderModel();
    return model && model->IsMonochromeDisplay();
}

int RasterPrimitivesSign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Sets the line width for a scope and puts the previous one back.
class RasterPrimitivesLineWidth {
public:
    explicit RasterPrimitivesLineWidth(int width) : m_previous(GetLineWidth()) { SetLineWidth(width); }
    ~RasterPrimitivesLineWidth() { SetLineWidth(m_previous); }
    RasterPrimitivesLineWidth(const RasterPrimitivesLineWidth&) = delete;
    RasterPrimitivesLineWidth& operator=(const RasterPrimitivesLineWidth&) = delete;

private:
    int m_previous;
};

} // namespace

int GetLineWidth() { return g_lineWidth; }

// Only the low 8 bits are kept, so widths run from 0 to 255.
void SetLineWidth(int width) { g_lineWidth = uint8_t(width); }

void DrawLine(int x1, int y1, int x2, int y2, int color)
{
    const int w = g_lineWidth;
    // The pixels lo to hi lie across the line. An odd width is centred, 3 giving -1 to 1; an even
    // one has its extra pixel on the left or top, 4 giving -2 to 1.
    const int lo = -(w / 2);
    const int hi = w % 2 ? w / 2 : w / 2 - 1;
    const int dx = x2 - x1, dy = y2 - y1;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const int sx = RasterPrimitivesSign(dx), sy = RasterPrimitivesSign(dy);
    if (adx < ady) {
        // An upright line of three or more pixels goes out as one call. Both ends are included,
        // hence the length ady + 1.
        if (dx == 0 && ady >= 2) {
            if (w == 1)
                ScrVLine(x1, std::min(y1, y2), ady + 1, color);
            else
                ScrFillBox(x1 + lo, std::min(y1, y2), x1 + hi, std::max(y1, y2), color);
            return;
        }
        // Steep lines advance one row per step and move sideways whenever the running sum passes
        // ady. From (0,0) to (1,3) the sums are 1, 2, 3 and 4, so x moves only on the last row and
        // the line ends exactly on its end point.
        int x = x1, y = y1, sum = 0;
        for (int step = 0; step <= ady; ++step) {
            sum += adx;
            if (sum > ady)
                x += sx;
            for (int i = lo; i <= hi; ++i)
                ScrPutPixel(x + i, y, color);
            if (sum > ady)
                sum -= ady;
            y += sy;
        }
        return;
    }
    if (dy == 0 && adx >= 2) {
        if (w == 1)
            ScrHLine(x1, y1, x2, color);
        else
            ScrFillBox(std::min(x1, x2), y1 + lo, std::max(x1, x2), y1 + hi, color);
        return;
    }
    // Flat and diagonal lines advance along x instead, with their thickness laid out vertically. A
    // line whose ends coincide also comes here and runs the loop once, for a single column of the
    // line's width.
    int x = x1, y = y1, sum = 0;
    for (int step = 0; step <= adx; ++step) {
        sum += ady;
        if (sum > adx)
            y += sy;
        for (int i = lo; i <= hi; ++i)
            ScrPutPixel(x, y + i, color);
        if (sum > adx)
            sum -= adx;
        x += sx;
    }
}

void DrawRectOutline(int x1, int y1, int x2, int y2, int color)
{
    const int w = g_lineWidth;
    if (w == 1) {
        ScrFrame(x1, y1, x2, y2, color);
        return;
    }
    // The horizontal sides are lengthened to fill the corners of a thick outline: at width 4 they
    // run from x1 - 2 to x2 + 1, the span the vertical sides cover. The vertical sides start and
    // stop g rows inside.
    const int g = w / 2;
    const int h = x2 + (w - 1) / 2;
    DrawLine(x1 - g, y1, h, y1, color);
    DrawLine(x1 - g, y2, h, y2, color);
    DrawLine(x1, y1 + g, x1, y2 - g, color);
    DrawLine(x2, y1 + g, x2, y2 - g, color);
}

void DrawRadius(int x, int y, int r, int angle, int color)
{
    DrawLine(x, y, x + ScaleByCos(r, angle), y + ScaleBySin(r, angle), color);
}

void DrawRadiusEx(int x, int y, int r, int angle, int& outX, int& outY, int draw, int color)
{
    // The end point is set even when draw is 0, so a caller can ask for the position alone.
    outX = x + ScaleByCos(r, angle);
    outY = y + ScaleBySin(r, angle);
    if (draw)
        DrawLine(x, y, outX, outY, color);
}

// The cast keeps the index inside the 256 entries, whatever the colour's upper bits hold.
int ReduceColor(int color) { return kRasterPrimitivesReduction[uint8_t(color)]; }

void GetShadeColors(int color, int& light, int& dark)
{
    // After this the colour is 0 to 15, which the branches below rely on: colour 1 gives light 9
    // and dark 0, colour 12 gives light 15 and dark 4.
    color = ReduceColor(color);
    if (RasterPrimitivesMonochrome()) {
        if (color == 0) {
            light = 7;
            dark = 0;
        } else {
            light = 15;
            dark = color == 15 ? 7 : 0;
        }
        return;
    }
    if (color <= 6) {
        light = color + 8;
        dark = 0;
    } else if (color == 7) {
        light = 15;
        dark = 8;
    } else if (color == 8) {
        light = 7;
        dark = 0;
    } else {
        light = 15;
        dark = color - 8;
    }
}

void Draw3DFrame(int x1, int y1, int x2, int y2, int color, int fill, int depth, int raised)
{
    // DrawRectOutline and DrawLine follow the shared width, so it is held at 1 here and put back
    // on every return.
    RasterPrimitivesLineWidth width(1);
    if (RasterPrimitivesMonochrome()) {
        // The outline takes the complement of the colour's low four bits, 0 giving 15 and 7 giving
        // 8. Edges are not shaded here, so raised has no effect.
        const int contrast = 15 - (color & 15);
        if (fill)
            ScrFillBox(x1, y1, x2, y2, color);
        DrawRectOutline(x1, y1, x2, y2, contrast);
        // Depth 3 adds an inner outline and fills the gap on the right and bottom, making those
        // two edges three pixels thick.
        if (depth == 3) {
            DrawRectOutline(x1 + 2, y1 + 2, x2 - 2, y2 - 2, contrast);
            DrawLine(x2 - 1, y1 + 1, x2 - 1, y2 - 1, contrast);
            DrawLine(x1 + 1, y2 - 1, x2 - 1, y2 - 1, contrast);
        }
        return;
    }
    // The rings below are inset by adding to the first corner and subtracting from the second,
    // which needs the corners in order.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    int light = 0, dark = 0;
    GetShadeColors(color, light, dark);
    const int topLeft = raised ? light : dark;
    const int bottomRight = raised ? dark : light;
    for (int i = 0; i < depth; ++i) {
        const int l = x1 + i, r = x2 - i, t = y1 + i, b = y2 - i;
        // One less than the ring's height, so the vertical lines stop above the bottom row. With
        // the top line drawn after the right one, the bottom-left corner keeps the bottom-right
        // colour and the top-right corner takes the top-left colour.
        const int length = y2 - y1 - 2 * i;
        ScrHLine(l, b, r, bottomRight);
        ScrVLine(r, t, length, bottomRight);
        ScrHLine(l, t, r, topLeft);
        ScrVLine(l, t, length, topLeft);
    }
    if (fill)
        ScrFillBox(x1 + depth, y1 + depth, x2 - depth, y2 - depth, color);
}

void Draw3DButton(int x1, int y1, int x2, int y2, int color, int style)
{
    // The outer frame must come first, as its fill covers the inner one's area. It is two pixels
    // deep and the inner starts three in, leaving a one-pixel ring of the face colour. Style 1
    // raises the outer frame, style 2 the inner; other styles raise neither.
    Draw3DFrame(x1, y1, x2, y2, color, 1, 2, style == 1);
    Draw3DFrame(x1 + 3, y1 + 3, x2 - 3, y2 - 3, color, 1, 1, style == 2);
}

namespace {

// The ticks of one step of a scale: how many steps the range holds. A
// degenerate step (none, more steps than a count of 8 bits holds, less
// than one step, a range that is no number) draws nothing.
bool RasterPrimitivesSteps(const ScaleRecord& s, float step, float& n)
{
    if (step == 0)
        return false;
    n = (s.max - s.min) / step;
    // The count need not be whole: a range of 100 with step 30 gives about 3.33, so the callers'
    // loops stop after tick 3. A step pointing away from max gives a negative count and is
    // refused.
    return std::isfinite(n) && n >= 1 && n < 256;
}

// A tick's place on the axis, `offset` pixels from the end it counts from.
int RasterPrimitivesTickAt(const ScaleRecord& s, int offset)
{
    const bool vertical = s.direction <= 1;
    // Directions 0 and 3 count back from y2 or x2, the others forward from y1 or x1. With y1 = 10
    // and y2 = 110, offset 20 lies at 90 for direction 0 and at 30 for direction 1.
    const bool fromFarEnd = s.direction == 0 || s.direction == 3;
    const int start = vertical ? s.y1 : s.x1, end = vertical ? s.y2 : s.x2;
    return fromFarEnd ? end - offset : start + offset;
}

// `count` pixels of a tick next to the axis at position p.
void RasterPrimitivesTick(const ScaleRecord& s, ScalePainter& painter, int p, int count)
{
    // Counting from 1 leaves the axis pixel itself untouched.
    for (int k = 1; k <= count; ++k) {
        switch (s.direction) {
        case 2:
        case 3:
            painter.Tick(p, s.y1 - k);
            break;
        case 4:
            painter.Tick(p, s.y1 + k);
            break;
        default:
            if (s.rightSide)
                painter.Tick(s.x2 + k, p);
            else
                painter.Tick(s.x1 - k, p);
            break;
        }
    }
}

// The colour primitives' ticks and the built-in fonts' labels.
class RasterPrimitivesScalePainter : public ScalePainter {
public:
    // The record is held by reference and must outlive the painter.
    explicit RasterPrimitivesScalePainter(const ScaleRecord& s) : m_s(s) {}
    void Tick(int x, int y) override { ScrPutPixel(x, y, m_s.color); }
    // The larger fonts write scale labels in Unicode in a Unicode project.
    void LabelCentred(int x, int y, const char* label) override
    {
        if (m_s.font > 1)
            DrawTextCentred(x, y, Wide(label), m_s.font, 254, m_s.color);
        else
            DrawOemTextCentred(x, y, label, m_s.font, 254, m_s.color);
    }
    void Label(int x, int y, const char* label) override
    {
        if (m_s.font > 1)
            DrawText(x, y, Wide(label), m_s.font, 254, m_s.color);
        else
            DrawOemText(x, y, label, m_s.font, 254, m_s.color);
    }
    void CellSize(int& width, int& height) override { GetFontCellSize(m_s.font, width, height); }

private:
    const uint16_t* Wide(const char* label)
    {
        // Each call overwrites the one buffer, so the returned text lasts only until the next
        // label.
        TextToWide(m_wide, label);
        return m_wide;
    }
    const ScaleRecord& m_s;
    uint16_t m_wide[kTextToWideMax + 1] = {};
};

} // namespace

int DrawScale(const ScaleRecord& s)
{
    RasterPrimitivesScalePainter painter(s);
    return DrawScaleWith(s, painter);
}

int DrawScaleWith(const ScaleRecord& s, ScalePainter& painter)
{
    if (s.direction > 4)
        return 0;
    const bool vertical = s.direction <= 1;
    const int length = vertical ? s.y2 - s.y1 : s.x2 - s.x1;
    // Stays 0 when the minor step is unusable, which also switches off the alignment of major
    // ticks below.
    float minorSpacing = 0;
    float n = 0;
    if (RasterPrimitivesSteps(s, s.minorStep, n)) {
        minorSpacing = float(length) / n;
        for (int i = 0; float(i) <= n; ++i) {
            // Offsets are rounded to the nearest pixel, and a tick at the very end takes the full
            // length so that rounding cannot move it. For length 205 and 10 steps the spacing is
            // 20.5: tick 1 lies at 21, tick 10 at 205.
            const int offset = float(i) == n ? length : int(float(i) * minorSpacing + 0.5f);
            RasterPrimitivesTick(s, painter, RasterPrimitivesTickAt(s, offset), 2);
        }
    }
    int widest = 0;
    // Minor ticks may already be drawn at this point; without a usable major step there are no
    // labels and the result is 0.
    if (!RasterPrimitivesSteps(s, s.majorStep, n))
        return widest;
    int k = 0;
    bool aligned = false;
    // When the major step is a whole multiple of the minor one, major ticks are placed by the
    // minor spacing, so both round to the same pixel. Steps 25 and 5 give k = 5 and align; 25 and
    // 10 give k = 2, and 20 differs from 25.
    if (s.minorStep != 0 && minorSpacing != 0) {
        k = int(s.majorStep / s.minorStep);
        aligned = float(k) * s.minorStep == s.majorStep;
    }
    const float spacing = float(length) / n;
    int width = 1, height = 1;
    painter.CellSize(width, height);
    for (int i = s.skipFirst ? 1 : 0; float(i) <= n; ++i) {
        int offset = length;
        if (float(i) != n)
            offset = aligned ? int(float(i * k) * minorSpacing + 0.5f) : int(float(i) * spacing + 0.5f);
        const int p = RasterPrimitivesTickAt(s, offset);
        RasterPrimitivesTick(s, painter, p, 3);

        char label[32];
        if (vertical && float(i) * s.majorStep == -s.min)
            std::snprintf(label, sizeof label, "0");
        else
            std::snprintf(label, sizeof label, "%g", double(s.min + float(i) * s.majorStep));
        const int len = int(std::strlen(label));
        // The result counts characters, not pixels.
        widest = std::max(widest, len);
        if (!vertical) {
            painter.LabelCentred(p, s.direction == 4 ? s.y1 + height / 2 + 5 : s.y1 - height / 2 - 5, label);
            continue;
        }
        // The gaps keep labels clear of the three-pixel ticks. On the left the text is set back by
        // its own width: three characters in 8-pixel cells start at x1 - 28.
        painter.Label(s.rightSide ? s.x2 + 5 : s.x1 - len * width - 4, p - height / 2 + 1, label);
    }
    return widest;
}

// The value is taken as 16 bits, so -1 is written as 65535. Five digits and the terminator fill
// the 6 bytes that text must hold.
void FormatUnsigned(int value, char* text) { std::snprintf(text, 6, "%u", unsigned(uint16_t(value))); }

void FormatNumberField(int value, char* text, int width, int unsignedDigits, char fill)
{
    if (width < 0)
        width = 0;
    char digits[8];
    if (unsignedDigits)
        FormatUnsigned(value, digits);
    else
        std::snprintf(digits, sizeof digits, "%d", int(int16_t(value)));
    // The field is filled first and the digits are laid over its right end: 42 in width 5 with
    // fill '0' gives 00042. A number too long keeps its leading characters, 12345 in width 3
    // giving 123. The buffer needs width + 1 bytes.
    std::memset(text, fill, size_t(width));
    const int length = int(std::strlen(digits));
    if (length < width)
        std::memcpy(text + width - length, digits, size_t(length));
    else
        std::memcpy(text, digits, size_t(width));
    text[width] = '\0';
}

void ClipRectToDisplay(int& x1, int& y1, int& x2, int& y2)
{
    RenderModel* model = GetCurrentRenderModel();
    // Without a model the display counts as one pixel.
    const int width = model ? model->GetDisplayWidth() : 1;
    const int height = model ? model->GetDisplayHeight() : 1;
    // Both corners are inclusive. A rectangle wholly outside comes out reversed: on a 320-pixel
    // width, 400 to 450 becomes 400 to 319, so callers must take x1 > x2 or y1 > y2 as empty.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width - 1);
    y2 = std::min(y2, height - 1);
}
