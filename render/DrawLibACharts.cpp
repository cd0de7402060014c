// Drawing library A: bar graphs, sliders, trends and diagrams.

#include "render/DrawLibACharts.h"

#include "render/DrawLibA.h"
#include "render/DrawLibB.h"
#include "render/RasterGeometry.h"
#include "render/ScreenFacade.h"
#include "render/TerminalFonts.h"
#include "render/TerminalText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The labels of a scale: the widest label in characters and the number of
// major divisions; `has` when the major step divides the range.
struct ChartsLabels {
    // Stays 0 unless `has` is set, so the layouts can use c * cw as a margin without testing
    // `has`.
    int c = 0;
    // May be fractional: a range of 0 to 100 with a major step of 30 gives 3.33 divisions.
    float n = 0;
    bool has = false;
};

// Works out the labels once per layout, before a font is tried, because neither the character
// count nor the divisions depend on the font. For 0 to 100 with a major step of 25, n is 4.
ChartsLabels ChartsLabelsOf(float min, float max, float major)
{
    ChartsLabels l;
    // A step of 0 returns the defaults, which the fitting functions take as "nothing to fit".
    if (major == 0)
        return l;
    l.n = (max - min) / major;
    // An empty range gives 0, a step that points against the range gives a negative n, and
    // overflow gives infinity or NaN. None of these set `has`, so the later division by n is on a
    // finite positive number.
    l.has = std::isfinite(l.n) && l.n > 0;
    l.c = l.has ? GetScaleLabelChars(min, max, major) : 0;
    return l;
}

// Whether labels c characters wide fit each of n divisions of a length
// along a horizontal scale, or a line high along a vertical one.
bool ChartsFitsAcross(const ChartsLabels& l, int cw, int length) { return !l.has || float(l.c * cw) <= length / l.n; }
// Dividing the length by n gives the pixels per division: 100 pixels and n = 4 leave 25, enough
// for a cell 8 high. A length of 0 or less does not fit a positive cell size, which drives the
// font down to 0.
bool ChartsFitsAlong(const ChartsLabels& l, int ch, int length) { return !l.has || float(ch) <= length / l.n; }

// The fitting loop of every layout: from the first font down while the
// labels do not fit; without labels the first font stays.
template <class Layout>
ChartRectA ChartsFit(int& font, bool labels, Layout layout)
{
    // `font` is both input and result: it comes in as the first font to try and goes out as the
    // one the returned rectangle was laid out for. The two belong together, since the margins
    // depend on that font's cell size.
    for (;;) {
        int cw = 8, ch = 8;
        GetFontCellSizeA(font, cw, ch);
        // Starts as true so that a layout which has no labels to check can leave it alone and end
        // the loop in the first round.
        bool fits = true;
        const ChartRectA r = layout(cw, ch, fits);
        // Font 0 is the last try. Its rectangle is returned even if the labels still do not fit,
        // which is what ends the loop for very small objects.
        if (fits || !labels || font <= 0)
            return r;
        --font;
    }
}

// The lines and scales of either half: the pattern half's ink, or a colour.
struct ChartsPen {
    // Selects the routines for both Line and Scale. With false, `color` has no effect on lines, so
    // a default ChartsPen{} is the pattern half's pen.
    bool colour = false;
    int color = 15;

    void Line(int x1, int y1, int x2, int y2) const
    {
        if (colour)
            DrawLine(x1, y1, x2, y2, color);
        else
            DrawLineA(x1, y1, x2, y2, 0);
    }
    // Fills one record for both halves, so a scale gets the same geometry in each. Direction, side
    // and font are narrowed to 8 bits and must lie in 0 to 255.
    void Scale(int x1, int y1, int x2, int y2, float min, float max, float minor, float major, int direction,
               int rightSide, int font) const
    {
        ScaleRecord s;
        s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
        s.min = min, s.max = max, s.minorStep = minor, s.majorStep = major;
        s.direction = uint8_t(direction);
        s.rightSide = uint8_t(rightSide);
        s.font = uint8_t(font);
        s.color = color;
        if (colour)
            DrawScale(s);
        else
            DrawScaleA(s);
    }
};

// ----- bar graph

ChartRectA ChartsBarLayout(const ChartRectA& r, int scale, bool framed, float min, float max, float major,
                           int direction, int indicator, int& font)
{
    // The bar is the whole rectangle here, and `font` is left as the caller set it.
    if (direction >= 4)
        return r;
    const int k = framed ? 6 : 1, b = indicator ? 1 : 0;
    const ChartsLabels labels = ChartsLabelsOf(min, max, major);
    const bool withLabels = scale && labels.has;
    if (direction >= 2) {
        // A horizontal bar takes its first font from the width, a vertical one from the height:
        // the length along which the labels have to share the space.
        font = GetSizeClass(r.x2 - r.x1);
        return ChartsFit(font, withLabels, [&](int cw, int ch, bool& fits) {
            // The indicator takes 3 pixels at each end of the bar and 8 below it, on top of the
            // frame margin k.
            ChartRectA bar{r.x1 + k + 3 * b, r.y1 + k, r.x2 - k - 3 * b, r.y2 - k - 8 * b};
            if (withLabels) {
                // Labels stand above the bar, and half a label is kept free at each end. Framed,
                // from x 0 to 200, with 3 characters of 8 pixels: the bar runs from 6 + 12 = 18 to
                // 200 - 6 - 12 = 182. With n = 4 each division has 41 pixels for a 24 pixel label,
                // so the font fits.
                bar.y1 += ch + 5;
                bar.x1 += labels.c * cw / 2;
                bar.x2 -= labels.c * cw / 2;
                fits = ChartsFitsAcross(labels, cw, bar.x2 - bar.x1);
            }
            return bar;
        });
    }
    font = GetSizeClass(r.y2 - r.y1);
    return ChartsFit(font, withLabels, [&](int cw, int ch, bool& fits) {
        ChartRectA bar = framed ? ChartRectA{r.x1 + 8, r.y1 + ch / 2 + 7, r.x2 - 8, r.y2 - ch / 2 - 7}
                                : ChartRectA{r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1};
        // For a vertical bar the indicator's room is on the right, opposite the labels, with 3
        // pixels at the top and bottom.
        if (b) {
            bar.y1 += 3;
            bar.y2 -= 3;
            bar.x2 -= 9;
        }
        if (scale) {
            // Half a cell is kept free above and below for the end labels, with the odd pixel of
            // an odd cell height taken at the bottom. This depends on `scale` alone, while the
            // left margin below also needs labels.
            bar.y1 += ch / 2;
            bar.y2 -= ch / 2 + ch % 2;
            if (labels.has) {
                bar.x1 += labels.c * cw + 4;
                fits = ChartsFitsAlong(labels, ch, bar.y2 - bar.y1);
            }
        }
        return bar;
    });
}

// The axes and scale of a bar graph around its bar (l, t, r, b).
void ChartsBarScale(const ChartsPen& pen, const ChartRectA& bar, int barFrame, float min, float max, float minor,
                    float major, int direction, int font)
{
    // The axes and the scale lie one pixel outside the bar, on L, T and B, so that they do not
    // take pixels from its area. The base line of a horizontal bar is the exception: it is drawn
    // on the bar's own first or last column.
    const int l = bar.x1, t = bar.y1, r = bar.x2, b = bar.y2;
    const int L = l - 1, T = t - 1, B = b + 1;
    const bool horizontal = direction == 2 || direction == 3;
    // With a bar frame these lines are left out, because the callers then draw a frame on the same
    // one-pixel ring after this function returns.
    if (!barFrame) {
        if (horizontal) {
            pen.Line(L, T, r + 1, T);
            // The second line marks the end the bar grows from: the right edge for direction 3,
            // the left for 2. The vertical case does the same with the bottom for 0 and the top
            // for 1.
            const int end = direction == 3 ? r : l;
            pen.Line(end, t, end, b);
        } else {
            pen.Line(L, T, L, B);
            const int base = direction == 0 ? B : T;
            pen.Line(l, base, r, base);
        }
    }
    if (horizontal)
        pen.Scale(L, T, r + 1, b, min, max, minor, major, direction, 0, font);
    else
        pen.Scale(L, T, r, B, min, max, minor, major, direction == 1 ? 1 : 0, 0, font);
}

// ----- slider

ChartRectA ChartsSliderLayout(const ChartRectA& r, float min, float max, float major, int horizontal, bool framed,
                              bool colour, int& font)
{
    // Without a frame the 6 pixel margins below shrink by 5 to 1 pixel.
    const int e = framed ? 0 : 5;
    const ChartsLabels labels = ChartsLabelsOf(min, max, major);
    if (horizontal) {
        font = GetSizeClass(r.x2 - r.x1);
        return ChartsFit(font, labels.has, [&](int cw, int ch, bool& fits) {
            // The knob reaches 7 pixels to each side of its centre, so at least that much is kept
            // free at the track's ends, or half a label if that is more. With 3 characters of 8
            // pixels, half is 12 and a framed track starts at r.x1 + 18.
            const int half = labels.has ? std::max(labels.c * cw / 2, 7) : 7;
            ChartRectA track;
            track.x1 = r.x1 - e + half + 6;
            track.x2 = r.x2 + e - half - 6;
            track.y1 = r.y1 + (labels.has ? ch + 5 : 0) - e + 6;
            // Both halves arrive at the same lower edge: 6 pixels inside the object with a frame,
            // 1 pixel without.
            track.y2 = colour ? (framed ? r.y2 - 6 : r.y2 - 1) : r.y2 + e - 6;
            fits = ChartsFitsAcross(labels, cw, track.x2 - track.x1);
            return track;
        });
    }
    font = GetSizeClass(r.y2 - r.y1);
    return ChartsFit(font, labels.has, [&](int cw, int ch, bool& fits) {
        // The same rule as for the horizontal slider, with the cell height: 7 for the knob up to a
        // height of 15, then half the cell, so 8 for a height of 16.
        const int half = ch > 13 ? ch / 2 : 7;
        const int m = labels.has ? labels.c * cw + 5 : 0;
        ChartRectA track;
        track.y1 = r.y1 - e + half + 6;
        track.y2 = r.y2 + e - half - 6;
        // The labels stand to the left of the track. Without them 7 pixels remain, and a frame
        // adds 5 more.
        track.x1 = r.x1 + std::max(m, 7) + 1 + (framed ? 5 : 0);
        track.x2 = colour ? (framed ? r.x2 - 6 : r.x2 - 1) : r.x2 + e - 6;
        fits = ChartsFitsAlong(labels, ch, track.y2 - track.y1);
        return track;
    });
}

// The groove along the track and its centre line.
void ChartsGroove(const ChartsPen& pen, const ChartRectA& track, int horizontal)
{
    // Draws a bar three pixels thick around the middle of the track, then a line through it that
    // stops one pixel short of each end to leave the outline closed.
    const int l = track.x1, t = track.y1, r = track.x2, b = track.y2;
    if (horizontal) {
        const int m = (t + b) / 2;
        if (pen.colour) {
            DrawRectOutline(l, m - 1, r, m + 1, pen.color);
        } else {
            DrawRectangleA(l, m - 1, r, m + 1, 0);
        }
        pen.Line(l + 1, m, r - 1, m);
    } else {
        const int m = (l + r) / 2;
        if (pen.colour)
            DrawRectOutline(m - 1, t, m + 1, b, pen.color);
        else
            DrawRectangleA(m - 1, t, m + 1, b, 0);
        pen.Line(m, t + 1, m, b - 1);
    }
}

// ----- trend

ChartRectA ChartsTrendLayout(const ChartRectA& r, float min, float max, int side, int noSeconds, bool framed,
                             float major, bool colour, int alarmStrip, int& font)
{
    const ChartsLabels labels = ChartsLabelsOf(min, max, major);
    font = GetSizeClass(r.y2 - r.y1);
    return ChartsFit(font, labels.has, [&](int cw, int ch, bool& fits) {
        // Time labels are centred on their ticks, so one at the edge of the curve area reaches out
        // by half its width. With 8 pixel cells that is 20 pixels for 5 characters and 32 for 8
        // characters with seconds.
        const int half = (noSeconds ? 5 * cw : 8 * cw) / 2;
        // The colour half keeps two text rows below the area, since its time axis can add a date
        // under the time; the pattern half keeps one.
        ChartRectA a{r.x1 + half, r.y1 + 3, r.x2 - half, colour ? r.y2 - 2 * ch - 9 : r.y2 - ch - 7};
        if (colour && alarmStrip)
            a.y2 -= 31;
        // The value labels and the time labels share the side margin, so the wider need counts,
        // not the sum. With 5 characters of 8 pixels the value labels need 45, which outweighs the
        // 32 of a time label with seconds.
        if (side == 1 || side == 3)
            a.x1 = std::max(a.x1, r.x1 + labels.c * cw + 5);
        if (side == 2 || side == 3)
            a.x2 = std::min(a.x2, r.x2 - labels.c * cw - 5);
        if (framed) {
            a.x1 += 5;
            a.y1 += 5;
            a.x2 -= 5;
            a.y2 -= 5;
        }
        // The value labels alone decide the font; the number of time labels along the axis is not
        // checked.
        fits = ChartsFitsAlong(labels, ch, a.y2 - a.y1);
        return a;
    });
}

// The value scales beside the curve area and their lines.
void ChartsTrendScales(const ChartsPen& pen, const ChartRectA& a, float min, float max, float minor, float major,
                       int side, int font)
{
    // The line runs one pixel past the area at both ends to meet the corners, while the scale gets
    // the exact rows a.y1 to a.y2 so that its values line up with the area.
    if (side == 1 || side == 3) {
        pen.Line(a.x1 - 1, a.y1 - 1, a.x1 - 1, a.y2 + 1);
        pen.Scale(a.x1 - 1, a.y1, a.x1 - 1, a.y2, min, max, minor, major, 0, 0, font);
    }
    if (side == 2 || side == 3) {
        pen.Line(a.x2 + 1, a.y1 - 1, a.x2 + 1, a.y2 + 1);
        pen.Scale(a.x2 + 1, a.y1, a.x2 + 1, a.y2, min, max, minor, major, 0, 1, font);
    }
}

// How a time axis reaches the screen: its tick and label rows cleared,
// ticks, and the labels of their moments.
struct ChartsAxisPainter {
    virtual ~ChartsAxisPainter() = default;
    virtual void Clear(int x1, int y1, int x2, int y2) = 0;
    // ChartsTimeAxis calls this twice before a single Unclip, so a new clip has to replace the one
    // before it.
    virtual void Clip(int x1, int y1, int x2, int y2) = 0;
    virtual void Unclip() = 0;
    // `length` counts pixels including the one at y.
    virtual void Tick(int x, int y, int length) = 0;
    // Answers the label's text.
    virtual std::string Label(int x, int y, long moment, long previous, bool first) = 0;
};

// Shared by both halves: it decides which rows to clear, where ticks fall and which moments they
// stand for, and leaves the drawing to the painter. The order is clear, ticks, labels, and each
// kind of drawing runs under its own clip.
std::string ChartsTimeAxis(ChartsAxisPainter& p, int objLeft, int objRight, const ChartRectA& a, int y,
                           const TrendTimeA& time, long endTime, int framed, int font, int labelRows)
{
    int cw = 8, ch = 8;
    GetFontCellSizeA(font, cw, ch);
    const long span = time.span, h = time.labelInterval, g = time.gridInterval;
    // The label rows may use the object's full width, less 3 pixels at each side for a frame.
    const int left = framed ? objLeft + 3 : objLeft, right = framed ? objRight - 3 : objRight;
    const int W = a.x2 - a.x1;
    // Leaves before any clip is set, and keeps the divisions by span below from dividing by 0.
    if (span <= 0 || W <= 0)
        return std::string();
    if (g > 0 || h != g) {
        p.Clear(a.x1, y, a.x2, y + 4);
        if (h > 0)
            p.Clear(left, y + 5, right, y + 5 + labelRows * ch - 1);
    }
    // Tick positions count from the end time's place in the interval; an
    // interval above the span or one that gives more ticks than pixels
    // draws nothing.
    auto ticks = [&](long interval, auto draw) {
        // The upper limit also bounds the loop: an interval of one second over a long span would
        // otherwise draw several ticks on each column.
        const long n = interval > 0 ? span / interval : 0;
        if (n <= 0 || n > 4L * (W + 1))
            return;
        // The last tick lies as far left of the area's end as the end time lies past a full
        // interval. With a span of 3600, an interval of 600, W = 300 and an end time 300 seconds
        // into its interval, the offset is 25 and the ticks fall at -25, 25, 75 up to 275 and 325
        // from a.x1. The two extra rounds produce such positions beyond the edges, and the clip
        // cuts them off.
        const long offset = (endTime % interval) * W / span;
        for (long i = 0; i < n + 2; ++i)
            draw(i, int(i * W / n + a.x1 - offset), n);
    };
    p.Clip(a.x1, a.y1, a.x2, y + 4);
    ticks(g, [&](long, int x, long) { p.Tick(x, y, 2); });
    std::string last;
    if (h > 0) {
        // Label ticks are one pixel longer than the grid ticks and come after them, so they stay
        // visible where both share a column.
        ticks(h, [&](long, int x, long) { p.Tick(x, y, 3); });
        // The clip changes from the curve area to the object's width, because labels near the ends
        // stick out past the area.
        p.Clip(left, y + 5, right, y + 5 + labelRows * ch - 1);
        // The moment of tick 0, chosen so that tick span / h is the last full interval at or
        // before the end time. With an end of 10000, h = 600 and a span of 3600: 10000 - 400 -
        // 3600 = 6000, and tick 6 is 9600.
        const long first = endTime - endTime % h - h * (span / h);
        ticks(h, [&](long i, int x, long) {
            // Labels are passed on for ticks outside the area too, since part of their text may
            // still be visible. The returned text, however, comes from the last tick inside the
            // area.
            const std::string text = p.Label(x, y + 5, first + i * h, first + (i - 1) * h, i == 0);
            if (x >= a.x1 && x <= a.x2)
                last = text;
        });
    }
    p.Unclip();
    return last;
}

// ----- diagram

ChartRectA ChartsDiagramLayout(const ChartRectA& r, const DiagramAxesA& ax, bool framed, int& font)
{
    const ChartsLabels yl = ChartsLabelsOf(ax.yMin, ax.yMax, ax.yMajor);
    const ChartsLabels xl = ChartsLabelsOf(ax.xMin, ax.xMax, ax.xMajor);
    font = GetSizeClass(r.y2 - r.y1);
    return ChartsFit(font, xl.has || yl.has, [&](int cw, int ch, bool& fits) {
        // The left margin is one character wider than the widest y label. Half a cell at the top
        // and half an x label at the right leave room for the end labels, and the bottom keeps one
        // text row plus 5 pixels.
        ChartRectA a{r.x1 + (yl.c + 1) * cw, r.y1 + ch / 2, r.x2 - xl.c * cw / 2, r.y2 - ch - 5};
        if (framed) {
            a.x1 += 5;
            a.y1 += 5;
            a.x2 -= 5;
            a.y2 -= 5;
        }
        // Both axes share one font, so it shrinks until the labels of both fit. An axis without
        // labels counts as fitting.
        fits = ChartsFitsAcross(xl, cw, a.x2 - a.x1) && ChartsFitsAlong(yl, ch, a.y2 - a.y1);
        return a;
    });
}

void ChartsDiagramScales(const ChartsPen& pen, const ChartRectA& a, const DiagramAxesA& ax, int font)
{
    if (ax.xMajor != 0 || ax.xMinor != 0) {
        // The colour half has a frame around the plot area on these same pixels, drawn by
        // DrawDiagramAC, so it needs no axis lines.
        if (!pen.colour)
            pen.Line(a.x1 - 1, a.y2 + 1, a.x2 + 1, a.y2 + 1);
        pen.Scale(a.x1, a.y2 + 1, a.x2, a.y2 + 1, ax.xMin, ax.xMax, ax.xMinor, ax.xMajor, 4, 0, font);
    }
    if (ax.yMajor != 0 || ax.yMinor != 0) {
        if (!pen.colour)
            pen.Line(a.x1 - 1, a.y1 - 1, a.x1 - 1, a.y2 + 1);
        pen.Scale(a.x1 - 1, a.y1, a.x1 - 1, a.y2, ax.yMin, ax.yMax, ax.yMinor, ax.yMajor, 0, 0, font);
    }
}

// Whole divisions of a range by a step, 0 when there are none or more than
// a display could show.
long ChartsDivisions(float min, float max, float step)
{
    // Float division by 0 would give infinity or NaN. Both are also caught below, but a step of 0
    // is the ordinary way to switch a grid off.
    if (step == 0)
        return 0;
    const float n = (max - min) / step;
    // The range is tested before the cast, because converting a float that does not fit a long is
    // undefined. The cast rounds down: 0 to 100 by 30 gives 3.
    return std::isfinite(n) && n >= 1 && n <= 4096 ? long(n) : 0;
}

} // namespace

// ----- bar graph

ChartRectA LayoutBarGraphA(const ChartRectA& r, int scale, int framed, float min, float max, float major, int direction,
                           int indicator, int& font)
{
    return ChartsBarLayout(r, scale, framed != 0, min, max, major, direction, indicator, font);
}

ChartRectA LayoutBarGraphAC(const ChartRectA& r, int scale, int frameStyle, float min, float max, float major,
                            int direction, int indicator, int& font)
{
    // Any style other than 0 takes the same margins, so changing between frame styles does not
    // move the bar.
    return ChartsBarLayout(r, scale, frameStyle != 0, min, max, major, direction, indicator, font);
}

void DrawBarGraphA(const ChartRectA& r, const ChartRectA& bar, int barFrame, int scale, int framed, float min,
                   float max, float minor, float major, int direction, int font)
{
    if (framed)
        Draw3DFrameA(r.x1, r.y1, r.x2, r.y2, 0, 3);
    if (direction >= 4)
        return;
    if (scale)
        ChartsBarScale(ChartsPen{}, bar, barFrame, min, max, minor, major, direction, font);
    // Drawn after the scale, on the pixel ring that ChartsBarScale left without axis lines.
    if (barFrame)
        Draw3DFrameA(bar.x1 - 1, bar.y1 - 1, bar.x2 + 1, bar.y2 + 1, 0, 1);
}

void DrawBarGraphAC(const ChartRectA& r, const ChartRectA& bar, int barFrame, int scale, int frameStyle, float min,
                    float max, float minor, float major, int direction, int font, int frameColor, int scaleColor)
{
    if (frameStyle)
        Draw3DFrame(r.x1, r.y1, r.x2, r.y2, frameColor, 1, 2, frameStyle == 1);
    if (direction >= 4)
        return;
    if (scale)
        ChartsBarScale(ChartsPen{true, scaleColor}, bar, barFrame, min, max, minor, major, direction, font);
    // The style of the outer frame also selects the look of the bar's frame, even when style 0
    // draws no outer frame.
    if (barFrame)
        Draw3DFrame(bar.x1 - 1, bar.y1 - 1, bar.x2 + 1, bar.y2 + 1, frameColor, frameStyle == 0, 1, frameStyle == 2);
}

// ----- slider

ChartRectA LayoutSliderA(const ChartRectA& r, float min, float max, float major, int horizontal, int framed, int& font)
{
    return ChartsSliderLayout(r, min, max, major, horizontal, framed != 0, false, font);
}

ChartRectA LayoutSliderAC(const ChartRectA& r, float min, float max, float major, int horizontal, int frameStyle,
                          int& font)
{
    return ChartsSliderLayout(r, min, max, major, horizontal, frameStyle != 0, true, font);
}

void DrawSliderA(const ChartRectA& r, const ChartRectA& track, int font, float min, float max, float minor, float major,
                 int horizontal, int framed, int knob)
{
    if (framed)
        Draw3DFrameA(r.x1, r.y1, r.x2, r.y2, 0, 3);
    const int l = track.x1, t = track.y1, rt = track.x2, b = track.y2;
    if (minor != 0 || major != 0) {
        // The box reaches 8 pixels past the track's ends: the knob centred on an end covers 7 of
        // them, and the last is the box's own frame.
        const ChartRectA box = horizontal ? ChartRectA{l - 8, t, rt + 8, b} : ChartRectA{l, t - 8, rt, b + 8};
        // The fill covers the whole box including its border, so the frame has to follow it.
        FillBoxA(box.x1, box.y1, box.x2, box.y2, 1);
        Draw3DFrameA(box.x1, box.y1, box.x2, box.y2, 0, 1);
    }
    ChartsPen{}.Scale(l, t, rt, b, min, max, minor, major, horizontal ? 2 : 0, 0, font);
    if (!knob)
        return;
    // The groove comes first so that the knob lies on top of it. The knob is centred on the left
    // end of a horizontal track or the bottom of a vertical one.
    ChartsGroove(ChartsPen{}, track, horizontal);
    if (horizontal)
        DrawSliderKnobHA(l - 7, t, l + 7, b);
    else
        DrawSliderKnobVA(l, b - 7, rt, b + 7);
}

void DrawSliderAC(const ChartRectA& r, const ChartRectA& track, int font, float min, float max, float minor,
                  float major, int horizontal, int frameStyle, int knob, int frameColor, int scaleColor, int knobColor)
{
    if (frameStyle)
        Draw3DFrame(r.x1, r.y1, r.x2, r.y2, frameColor, 1, 2, frameStyle == 1);
    const int l = track.x1, t = track.y1, rt = track.x2, b = track.y2;
    if (minor != 0 || major != 0) {
        const ChartRectA box = horizontal ? ChartRectA{l - 8, t, rt + 8, b} : ChartRectA{l, t - 8, rt, b + 8};
        Draw3DFrame(box.x1, box.y1, box.x2, box.y2, frameColor, 1, 1, 0);
    }
    ChartsPen{true, scaleColor}.Scale(l, t, rt, b, min, max, minor, major, horizontal ? 2 : 0, 0, font);
    if (!knob)
        return;
    // Fills exactly the inside of the box above, which ends at t - 8 and b + 8. This happens with
    // or without scale steps, as long as there is a knob.
    if (!horizontal)
        ScrFillBox(l + 1, t - 7, rt - 1, b + 7, frameColor);
    // Color 0 is used for the groove unless the frame colour is 0 itself; then 8 keeps the two
    // different.
    ChartsGroove(ChartsPen{true, frameColor == 0 ? 8 : 0}, track, horizontal);
    if (horizontal)
        DrawSliderKnobHAC(l - 7, t, l + 7, b, knobColor);
    else
        DrawSliderKnobVAC(l, b - 7, rt, b + 7, knobColor);
}

void DrawSliderKnobHA(int x1, int y1, int x2, int y2)
{
    Draw3DFrameA(x1, y1 + 2, x2, y2 - 2, 1, 3);
    // The mark runs from near the top to the middle, on the side where the layout puts the scale.
    DrawLineA((x1 + x2) / 2, y1 + 3, (x1 + x2) / 2, (y1 + y2) / 2, 0);
}

void DrawSliderKnobVA(int x1, int y1, int x2, int y2)
{
    Draw3DFrameA(x1 + 2, y1, x2 - 2, y2, 1, 3);
    // The horizontal knob's mark turned by 90 degrees: it covers the left half, towards the scale.
    DrawLineA(x1 + 3, (y1 + y2) / 2, (x1 + x2) / 2, (y1 + y2) / 2, 0);
}

void DrawSliderKnobHAC(int x1, int y1, int x2, int y2, int knobColor)
{
    Draw3DFrame(x1, y1 + 1, x2, y2 - 1, knobColor, 1, 2, 1);
    // As with the groove, 8 replaces 0 when the knob itself has color 0, so that the mark differs
    // from it.
    DrawLine((x1 + x2) / 2, y1 + 3, (x1 + x2) / 2, (y1 + y2) / 2, knobColor == 0 ? 8 : 0);
}

void DrawSliderKnobVAC(int x1, int y1, int x2, int y2, int knobColor)
{
    Draw3DFrame(x1 + 1, y1, x2 - 1, y2, knobColor, 1, 2, 1);
    DrawLine(x1 + 3, (y1 + y2) / 2, (x1 + x2) / 2, (y1 + y2) / 2, knobColor == 0 ? 8 : 0);
}

// ----- trend

ChartRectA LayoutTrendA(const ChartRectA& r, float min, float max, int side, int noSeconds, int framed, float major,
                        int& font)
{
    return ChartsTrendLayout(r, min, max, side, noSeconds, framed != 0, major, false, 0, font);
}

ChartRectA LayoutTrendAC(const ChartRectA& r, float min, float max, int side, int noSeconds, int frameStyle,
                         float major, int alarmStrip, int& font)
{
    return ChartsTrendLayout(r, min, max, side, noSeconds, frameStyle != 0, major, true, alarmStrip, font);
}

void DrawTrendA(const ChartRectA& r, const ChartRectA& a, float min, float max, float minor, float major, int side,
                const TrendTimeA& time, int timeAxis, int framed, int font)
{
    if (framed)
        Draw3DFrameA(r.x1, r.y1, r.x2, r.y2, 0, 3);
    // The curve area is cleared before the lines and scales, which lie one pixel outside it.
    ScrEraseRect(a.x1, a.y1, a.x2, a.y2);
    const ChartsPen pen;
    pen.Line(a.x1 - 1, a.y2 + 1, a.x2 + 1, a.y2 + 1);
    ChartsTrendScales(pen, a, min, max, minor, major, side, font);
    if (timeAxis)
        DrawTrendTimeAxisA(r.x1, r.x2, a, a.y2 + 2, time, kTrendSampleEndA, time.labelInterval >= 60, framed, font);
}

CString DrawTrendTimeAxisA(int objLeft, int objRight, const ChartRectA& area, int y, const TrendTimeA& time,
                           long endTime, int noSeconds, int framed, int font)
{
    struct Painter : ChartsAxisPainter {
        int font = 0, noSeconds = 0;
        void Clear(int x1, int y1, int x2, int y2) override { ScrEraseRect(x1, y1, x2, y2); }
        void Clip(int x1, int y1, int x2, int y2) override { ScrSetPatternClip(x1, y1, x2, y2); }
        void Unclip() override { ScrClearPatternClip(); }
        // ScrVLinePattern takes the last row, not a length, hence the - 1.
        void Tick(int x, int y, int length) override { ScrVLinePattern(x, y, y + length - 1); }
        std::string Label(int x, int y, long moment, long, bool) override
        {
            const CString text = FormatTimeOfDayA(moment, noSeconds);
            int cw = 8, ch = 8;
            GetFontCellSizeA(font, cw, ch);
            // Moves left by half the text width so that the label is centred on its tick.
            DrawOemTextA(x - int(text.GetLength()) * cw / 2, y, text.c_str(), font);
            return text.c_str();
        }
    } painter;
    painter.font = font;
    painter.noSeconds = noSeconds;
    return CString(ChartsTimeAxis(painter, objLeft, objRight, area, y, time, endTime, framed, font, 1).c_str());
}

CString DrawTrendTimeAxisAC(int objLeft, int objRight, const ChartRectA& area, int y, const TrendTimeA& time,
                            long endTime, int noSeconds, int framed, int font, int textColor, int background)
{
    struct Painter : ChartsAxisPainter {
        int font = 0, noSeconds = 0, color = 15, background = 0;
        void Clear(int x1, int y1, int x2, int y2) override { ScrFillBox(x1, y1, x2, y2, background); }
        void Clip(int x1, int y1, int x2, int y2) override { ScrSetColorClip(x1, y1, x2, y2); }
        void Unclip() override { ScrClearColorClip(); }
        void Tick(int x, int y, int length) override { ScrVLine(x, y, length, color); }
        std::string Label(int x, int y, long moment, long previous, bool first) override
        {
            const CString text = FormatHoursAC(moment, noSeconds, 0);
            int cw = 8, ch = 8;
            GetFontCellSizeA(font, cw, ch);
            DrawLabel(x, y, text.c_str(), cw);
            // A new day: the date on a second line.
            if (!first && moment / 86400 != previous / 86400) {
                // Days are compared as whole multiples of 86400 seconds: a step from 86100 to
                // 86700 goes from day 0 to day 1 and gets a date. The first label gets none, as
                // its previous moment is not on the axis.
                CString datePattern, timePattern, date, timeOfDay;
                GetDateTimePatternsB(datePattern, timePattern);
                FillDateTimePatternsB(SecondsToDateB(moment), datePattern, timePattern, date, timeOfDay);
                DrawLabel(x, y + std::max(7, ch + 1), date.c_str(), cw);
            }
            // The time alone is returned, even when a date was drawn below it.
            return text.c_str();
        }
        void DrawLabel(int x, int y, const char* text, int cw)
        {
            uint16_t wide[kTextToWideMax + 1];
            TextToWide(wide, text);
            // The width is counted on the converted text, the one that is drawn.
            DrawText(x - TextLength(wide) * cw / 2, y, wide, font, 254, color);
        }
    } painter;
    painter.font = font;
    painter.noSeconds = noSeconds;
    painter.color = textColor;
    painter.background = background;
    return CString(ChartsTimeAxis(painter, objLeft, objRight, area, y, time, endTime, framed, font, 2).c_str());
}

void DrawTrendAC(const ChartRectA& r, const ChartRectA& a, float min, float max, float minor, float major, int side,
                 const TrendTimeA& time, int timeAxis, int frameStyle, int grid, int font, const TrendColorsA& colors,
                 int alarmStrip)
{
    // With an alarm strip the frame ends 29 pixels higher, leaving the strip's rows outside it.
    if (frameStyle)
        Draw3DFrame(r.x1, r.y1, r.x2, r.y2 - (alarmStrip ? 29 : 0), colors.frame, 1, 2, frameStyle == 1);
    Draw3DFrame(a.x1 - 1, a.y1 - 1, a.x2 + 1, a.y2 + 1, colors.frame, frameStyle == 0, 1, frameStyle == 2);
    // The margins beside the curve area take the colour found at their
    // top-left corner, then the scales.
    const int bottom = r.y2 - 2 - (alarmStrip ? 31 : 0);
    // A margin narrower than its borders is skipped, which avoids a box with its corners swapped.
    // The pixel is read before the fill starts, since it is an argument of the call.
    if (a.x1 - 2 >= r.x1 + 2)
        ScrFillBox(r.x1 + 2, r.y1 + 2, a.x1 - 2, bottom, ScrReadPixel(r.x1 + 2, r.y1 + 2));
    if (r.x2 - 2 >= a.x2 + 2)
        ScrFillBox(a.x2 + 2, r.y1 + 2, r.x2 - 2, bottom, ScrReadPixel(a.x2 + 2, r.y1 + 2));
    ChartsTrendScales(ChartsPen{true, colors.scale}, a, min, max, minor, major, side, font);
    if (timeAxis) {
        // The axis clears its rows with this colour, so it is read from just below the area's
        // frame before the axis draws there.
        const int under = frameStyle ? ScrReadPixel(a.x1, a.y2 + 3) : colors.frame;
        DrawTrendTimeAxisAC(r.x1, r.x2, a, a.y2 + 2, time, kTrendSampleEndA, time.labelInterval >= 60, frameStyle, font,
                            colors.text, under);
    }
    const int l = a.x1, t = a.y1, rt = a.x2, b = a.y2;
    if (grid) {
        const long g = time.gridInterval;
        const long n = g > 0 && time.span > 0 ? time.span / g : 0;
        if (n > 0 && n <= 4L * (rt - l + 1)) {
            // The same offset and spacing as in ChartsTimeAxis, so the grid lines continue the
            // ticks below. Both have to change together.
            const long offset = (kTrendSampleEndA % g) * (rt - l) / time.span;
            // Thins out a grid whose lines would be about two pixels apart or closer. With a width
            // of 100 and n = 60, 50 is less than 62, so every 15th line is drawn.
            const long every = (rt - l) / 2 < n + 2 ? std::max((n + 2) / 4, 1L) : 1;
            for (long k = 0; k < n + 2; k += every) {
                const int x = int(l + k * (rt - l) / n - offset);
                // Lines on the area's edge columns are left out; the frame is right beside them.
                if (x > l && x < rt)
                    ScrVLine(x, t, b - t + 1, colors.grid);
            }
        }
        // The minor step sets the horizontal lines if there is one, otherwise the major. Counting
        // from 1 to d - 1 leaves out both edges, and d = 0 draws nothing.
        const long d = ChartsDivisions(min, max, minor != 0 ? minor : major);
        for (long i = 1; i < d; ++i)
            ScrHLine(l, int(b - i * (b - t) / d), rt, colors.grid);
    }
    // Six sample curves across the area.
    const int H = (b - t) / 6;
    // Each pair holds the rows at the left and right end of a line. With t = 0 and b = 60, H is
    // 10: the first falls from row 10 to 20, the second runs from 50 to 59.
    const int ends[6][2] = {{t + H, t + 2 * H}, {b - H, b - 1},         {b + 1, t + 1},
                            {b - 2 * H, t + H}, {t + 2 * H, t + 3 * H}, {t + 1, b - 2 * H}};
    for (int i = 0; i < 6; ++i)
        DrawLine(l + 1, ends[i][0], rt - 1, ends[i][1], colors.curves[i]);
}

// ----- diagram

ChartRectA LayoutDiagramA(const ChartRectA& r, const DiagramAxesA& axes, int framed, int& font)
{
    return ChartsDiagramLayout(r, axes, framed != 0, font);
}

void DrawDiagramA(const ChartRectA& r, const ChartRectA& a, const DiagramAxesA& axes, int framed, int font)
{
    if (framed)
        Draw3DFrameA(r.x1, r.y1, r.x2, r.y2, 0, 3);
    ScrEraseRect(a.x1, a.y1, a.x2, a.y2);
    ChartsDiagramScales(ChartsPen{}, a, axes, font);
}

void DrawDiagramAC(const ChartRectA& r, const ChartRectA& a, const DiagramAxesA& axes, int frameStyle, int font,
                   int frameColor, int scaleColor, int grid, int gridColor)
{
    if (frameStyle)
        Draw3DFrame(r.x1, r.y1, r.x2, r.y2, frameColor, 1, 2, frameStyle == 1);
    // Uses the same steps that decide whether ChartsDiagramScales draws anything, so a diagram
    // without scales has no plot frame either.
    if (axes.xMajor != 0 || axes.xMinor != 0 || axes.yMajor != 0 || axes.yMinor != 0)
        Draw3DFrame(a.x1 - 1, a.y1 - 1, a.x2 + 1, a.y2 + 1, frameColor, frameStyle == 0, 1, frameStyle == 2);
    ChartsDiagramScales(ChartsPen{true, scaleColor}, a, axes, font);
    if (grid)
        DrawDiagramGridAC(a, axes, gridColor);
}

void DrawDiagramGridAC(const ChartRectA& a, const DiagramAxesA& axes, int gridColor)
{
    // Lines follow the minor step, but an axis needs both steps set to get a grid; the y axis
    // below has the same rule.
    if (axes.xMajor != 0 && axes.xMinor != 0) {
        const long n = ChartsDivisions(axes.xMin, axes.xMax, axes.xMinor);
        // The test of n stands before the division by it. Rounds 0 and n and the extra one give
        // columns on or past the edges, which the check on x drops.
        for (long i = 0; n > 0 && i <= n + 1; ++i) {
            const int x = int(a.x1 + i * (a.x2 - a.x1) / n);
            if (x > a.x1 && x < a.x2)
                ScrVLine(x, a.y1, a.y2 - a.y1 + 1, gridColor);
        }
    }
    if (axes.yMajor != 0 && axes.yMinor != 0) {
        const long d = ChartsDivisions(axes.yMin, axes.yMax, axes.yMinor);
        for (long i = 1; i < d; ++i)
            ScrHLine(a.x1, int(a.y2 - i * (a.y2 - a.y1) / d), a.x2, gridColor);
    }
}
