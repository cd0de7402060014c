// Drawing library A: speedometers, VU meters and analog clocks.

#include "render/DrawLibADials.h"

#include "render/DrawLibA.h"
#include "render/RasterGeometry.h"
#include "render/RenderModel.h"
#include "render/ScreenFacade.h"
#include "render/TerminalFonts.h"
#include "render/TerminalText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Draws speedometers, VU meters and analog clocks in two forms, a pattern form and a colour form,
// through one set of helpers. Each public drawing pair builds a DialsPen for its form and passes
// it down, so the geometry is written once. Positions come from table angles, turned into screen
// points by DialsPoint. The layout functions work out the rectangle and font that the matching
// draw functions take as arguments, so they run first. Dials and meters can be drawn with the
// needle resting at the start of the scale, while clock hands are erased and redrawn from a
// ClockStateA held by the caller.
int DialsTurn(int angle) { return ((angle % 1080) + 1080) % 1080; }

// What both halves draw with: the pattern half's pixel mode and lines, or a
// colour.
struct DialsPen {
    bool colour = false;
    int color = 15;

    // The pattern branch passes no colour, so what it leaves on screen depends on the pixel mode
    // in force; DialsClockHands sets that through DialsMode.
    void Pixel(int x, int y) const
    {
        if (colour)
            ScrPutPixel(x, y, color);
        else
            ScrPlotPixel(x, y);
    }
    void Line(int x1, int y1, int x2, int y2) const
    {
        if (colour)
            DrawLine(x1, y1, x2, y2, color);
        else
            DrawLineA(x1, y1, x2, y2, 0);
    }
    // The two halves keep separate line widths. Reading and setting must go to the same half, or
    // DialsWidth would restore the wrong one.
    int Width() const { return colour ? GetLineWidth() : GetLineWidthA(); }
    void SetWidth(int w) const
    {
        if (colour)
            SetLineWidth(w);
        else
            SetLineWidthA(w);
    }
    void Box(int x1, int y1, int x2, int y2) const
    {
        if (colour)
            ScrFillBox(x1, y1, x2, y2, color);
        else
            FillBoxA(x1, y1, x2, y2, 0);
    }
    // A label centred on (x, y) both ways.
    void Centred(int x, int y, const char* text, int font) const
    {
        uint16_t wide[kTextToWideMax + 1];
        TextToWide(wide, text);
        if (colour)
            DrawTextCentred(x, y, wide, font, 254, color);
        else
            DrawTextCentredA(x, y, wide, font);
    }
};

// Sets a half's line width for a scope.
class DialsWidth {
public:
    // The old width is read in the initialiser list, before the body sets the new one. The pen is
    // kept by reference and must outlive this object.
    DialsWidth(const DialsPen& pen, int width) : m_pen(pen), m_previous(pen.Width()) { pen.SetWidth(width); }
    ~DialsWidth() { m_pen.SetWidth(m_previous); }
    // A copy would restore the width a second time, so copying is ruled out.
    DialsWidth(const DialsWidth&) = delete;
    DialsWidth& operator=(const DialsWidth&) = delete;

private:
    const DialsPen& m_pen;
    int m_previous;
};

// Screen y grows downwards, so angle 810 gives (cx, cy - r) and angle 270 gives (cx, cy + r).
void DialsPoint(int cx, int cy, int r, int angle, int& x, int& y)
{
    x = cx + ScaleByCos(r, angle);
    y = cy + ScaleBySin(r, angle);
}

// A count of 8 bits, as the terminals keep it: a range of 256 steps or
// more wraps (and 0 draws nothing).
int DialsCount8(float min, float max, float step)
{
    if (step == 0)
        return 0;
    // The quotient is cut, not rounded: 0 to 10 in steps of 3 gives 3. A step whose sign runs
    // against the range gives a negative quotient and counts as 0.
    const float n = (max - min) / step;
    // NaN, infinity and large values must be stopped before the cast, since converting them to int
    // is undefined. A count of 300 passes this test and then wraps to 44.
    if (!std::isfinite(n) || n < 0 || n > 65535)
        return 0;
    return int(uint8_t(int(n)));
}

// "%g" of a label value, 0 for an exact zero.
void DialsLabel(char* text, size_t size, double value)
{
    if (value == 0)
        std::snprintf(text, size, "0");
    else
        std::snprintf(text, size, "%g", value);
}

void DialsScale(const DialsPen& pen, int cx, int cy, int r, int s, const DialScaleA& sc, int font, bool exact)
{
    // The span is rebuilt from s alone, without the one-degree pull-back of DialSpanOfA, so on a
    // full circle the last position falls on the first.
    const DialSpanA span{DialsTurn(810 - s / 2), DialsTurn(810 + s / 2), s};
    const bool full = s >= 1080;
    const int n = DialsCount8(sc.min, sc.max, sc.minor);
    if (n > 0) {
        // The step is 16.16 fixed point, so the division's remainder does not pile up along the
        // dial. With s = 810 and n = 4 the step is 202.5 angles, and i = 2 gives 405 + 405 = 810,
        // straight up. The product with i can pass 32 bits, hence long long.
        const long long step = static_cast<long long>(s) * 65536 / n;
        for (int i = 0; i <= n; ++i) {
            const int a = DialsTurn(span.start + int((step * i) >> 16));
            int x = 0, y = 0;
            DialsPoint(cx, cy, r - 3, a, x, y);
            // In the upper right quarter, angles 811 to 1079, the two-pixel-wide dot reaches left
            // from its point instead of right.
            const int x0 = a > 810 ? x - 1 : x;
            pen.Box(x0, y, x0 + 1, y + 1);
        }
    }
    const int count = DialsCount8(sc.min, sc.max, sc.major);
    if (count <= 0)
        return;
    int cw = 8, ch = 8;
    GetFontCellSizeA(font, cw, ch);
    // The colour half keeps the labels at their exact values when the
    // count was cut to whole divisions.
    const double divisions = double(sc.max - sc.min) / double(sc.major);
    // With 0 to 10, major 3 and s = 810, count is 3 but divisions is 3.33. The exact step is 243,
    // which puts label 9 at 729, nine tenths along. The other step is 270, which puts label 9 at
    // the very end of the arc.
    const double step = exact ? double(s) * 65536.0 / divisions : double(static_cast<long long>(s) * 65536 / count);
    for (int i = 0; i <= count; ++i) {
        // On a full circle the last label would be printed over the first, so it is left out.
        if (full && i == count)
            break;
        const int a = DialsTurn(span.start + int(static_cast<long long>(step * i) >> 16));
        char label[32];
        DialsLabel(label, sizeof label, double(sc.min + float(i) * sc.major));
        // Each axis has its own radius, because labels are wider than they are high. For "100" in
        // an 8 by 8 cell, x uses r - 26 and y uses r - 14.
        const int len = int(std::strlen(label));
        int lx = 0, ly = 0, dummy = 0;
        DialsPoint(cx, cy, r - len * cw - 2, a, lx, dummy);
        DialsPoint(cx, cy, r - ch * 9 / 5, a, dummy, ly);
        pen.Centred(a < 810 ? lx + 1 : lx, ly, label, font);
        int x = 0, y = 0;
        DialsPoint(cx, cy, r - 3, a, x, y);
        if (pen.colour)
            Draw3DFrame(x - 1, y - 1, x + 1, y + 1, pen.color, 1, 1, 1);
        else
            FillBoxA(x - 1, y - 1, x + 1, y + 1, 0);
    }
}

void DialsNeedle(const DialsPen& pen, int cx, int cy, int len, int angle, int wide, int hub)
{
    // Saves the caller's line width. The code below may widen the pen for single strokes but sets
    // it back to 1, and the old width returns on every way out.
    DialsWidth width(pen, 1);
    // The angle has to lie within one turn before it is compared with the axis directions below.
    angle = DialsTurn(angle);
    int tx = 0, ty = 0;
    DialsPoint(cx, cy, len, angle, tx, ty);
    // m sets the half thickness: a length of 100 gives 5 for a narrow needle and 10 for a wide
    // one. Narrow needles shorter than 20 and wide ones shorter than 10 give 0 and become a single
    // line.
    const int m = wide ? len / 10 : len / 20, count = m + 1;
    const bool cardinal = angle % 270 == 0;
    // Small needles are one thick stroke. The width is m, except that m of 0 or 1 gives 1 or 2, so
    // it never falls to zero.
    if (count == 1 || (cardinal && m < 4)) {
        pen.SetWidth(m < 2 ? count : m);
        pen.Line(cx, cy, tx, ty);
        pen.SetWidth(1);
    } else {
        pen.Line(cx, cy, tx, ty);
        int hx = 0, hy = 0;
        DialsPoint(cx, cy, len / 2, angle, hx, hy);
        // The body is a fan of lines from base points to the tip. The base points lie 135 degrees
        // (405) to either side of the pointing direction, slightly behind the centre, and move
        // outwards with i.
        for (int i = 1; i <= count; ++i)
            for (int back : {405, 675}) {
                int bx = 0, by = 0;
                DialsPoint(cx, cy, i, angle + back, bx, by);
                pen.Line(bx, by, tx, ty);
                // The fan is most open near its base, so the inner base points also get thick
                // strokes to the half-length point. Needles along an axis do without them.
                if (i < count / 2 && !cardinal) {
                    pen.SetWidth(count / 2);
                    pen.Line(bx, by, hx, hy);
                    pen.SetWidth(1);
                }
            }
    }
    if (!hub)
        return;
    // The hub is drawn last, over the base of the needle. Its radius is at least 1, and 7 for a
    // length of 100.
    const int hr = len / 16 + 1;
    if (pen.colour) {
        FillEllipseAC(cx, cy, hr, pen.color, 1.0f);
        DrawShadedArcAC(cx, cy, hr, 0, 360, pen.color, 1.0f, 1);
    } else {
        FillEllipseA(cx, cy, hr, 1.0f, 0);
    }
}

// The speedometer's box from its square's corner; 0 when it leaves the
// display (a check the colour half may skip).
int DialsSpeedometerBox(int x, int y, int r, int degrees, ChartRectA& box, int& font, bool colour, bool check)
{
    // The font is set before any test, so the caller receives it even when the answer is 0; box is
    // written only on success.
    font = GetSizeClass(2 * r);
    const DialSpanA span = DialSpanOfA(degrees);
    const int cx = x + r, cy = y + r;
    RenderModel* model = GetCurrentRenderModel();
    const int W = model ? model->GetDisplayWidth() : 0, H = model ? model->GetDisplayHeight() : 0;
    // Without a current render model there is no display size to test against, so the bounds
    // checks are skipped.
    if (check && model && (cx < 0 || cy < 0 || cx >= W || cy >= H))
        return 0;
    int sx = 0, sy = 0, ex = 0, ey = 0;
    DialsPoint(cx, cy, r, span.start, sx, sy);
    DialsPoint(cx, cy, r, span.end, ex, ey);
    ChartRectA b;
    b.x1 = sx;
    b.x2 = ex;
    // From 180 degrees up the arc reaches the sides of the square, so its end points no longer
    // give the full width.
    if (degrees >= 180) {
        b.x1 = x;
        b.x2 = x + 2 * r;
    }
    b.y1 = y;
    // The bottom lies below whichever is lower, the arc's start or the hub area at cy + 3.
    b.y2 = std::max(sy, cy + 3) + 7;
    // A narrow colour dial does not reach down to its centre. With the arc's start 70 above cy,
    // the bottom becomes sy + 35 + 7, or cy - 28, in place of cy + 10.
    if (colour && degrees < 160 && sy < cy)
        b.y2 = sy + std::min((cy - sy) / 2, 70) + 7;
    if (check && model) {
        // Too low a bottom edge is clipped to the display, whereas leaving by the top, left or
        // right makes the layout fail.
        b.y2 = std::min(b.y2, H - 1);
        if (b.x1 < 0 || b.y1 < 0 || b.x2 >= W)
            return 0;
    }
    box = b;
    return 1;
}

// ----- VU meter

ChartRectA DialsVULayout(const ChartRectA& r, float min, float max, float major, bool framed, int& font)
{
    const ChartRectA in = framed ? ChartRectA{r.x1 + 5, r.y1 + 5, r.x2 - 5, r.y2 - 5} : r;
    int c = 0;
    float n = 0;
    bool labels = false;
    // Labels count only when the range holds a positive, finite number of major steps. The same
    // test protects the division by n in the loop.
    if (major != 0) {
        n = (max - min) / major;
        labels = std::isfinite(n) && n > 0;
        c = labels ? GetScaleLabelChars(min, max, major) : 0;
    }
    font = GetSizeClass(r.x2 - r.x1);
    // Tries smaller fonts until the widest label fits the width of one major division. The loop
    // stops at font 0 even if nothing fits. Half a label is kept free at each side: on an unframed
    // width of 0 to 200 with three 8-pixel characters the scale runs from 17 to 183. With ten
    // divisions each has 16.6 pixels for a 24-pixel label, so a smaller font is tried.
    for (;;) {
        int cw = 8, ch = 8;
        GetFontCellSizeA(font, cw, ch);
        ChartRectA s;
        s.x1 = in.x1 + c * cw / 2 + 5;
        s.x2 = in.x2 - c * cw / 2 - 5;
        s.y1 = in.y1 + ch * 3 / 2 + 4;
        // The lowest fifth of the area stays clear of the scale: for 0 to 100 the scale ends at
        // 80.
        s.y2 = in.y2 + (in.y1 - in.y2) * 20 / 100;
        const bool fits = !labels || float(c * cw) <= (s.x2 - s.x1) / n;
        if (fits || font <= 0)
            return s;
        --font;
    }
}

// The tick's pixels beyond its first, by angle band, stepping outwards.
const int (&DialsTickSteps(int angle))[3][2]
{
    static const int kSteps[9][3][2] = {
        {{-1, 0}, {-2, -1}, {-3, -1}}, {{-1, -1}, {-2, -2}, {-3, -3}}, {{0, -1}, {-1, -2}, {-1, -3}},
        {{0, -1}, {0, -2}, {-1, -3}},  {{0, -1}, {0, -2}, {0, -3}},    {{0, -1}, {0, -2}, {1, -3}},
        {{0, -1}, {1, -2}, {1, -3}},   {{1, -1}, {2, -2}, {3, -3}},    {{1, 0}, {2, -1}, {3, -1}},
    };
    // The limits must stay in ascending order, as the loop counts how many the angle has reached.
    // Angle 810 has reached four, giving row 4, whose pixels go straight up.
    static const int kBands[] = {675, 720, 765, 795, 825, 855, 900, 945};
    int band = 0;
    while (band < 8 && angle >= kBands[band])
        ++band;
    return kSteps[band];
}

void DialsVUTick(const DialsPen& pen, int x, int y, int size, int angle, const char* label, int font)
{
    pen.Pixel(x, y);
    // Counts the pixels after the first: size 2 draws two in all, size 5 or more draws four. It
    // must not exceed the three steps stored per band.
    const int more = size < 3 ? 1 : size < 5 ? 2 : 3;
    const auto& steps = DialsTickSteps(angle);
    for (int i = 0; i < more; ++i)
        pen.Pixel(x + steps[i][0], y + steps[i][1]);
    if (!label)
        return;
    int cw = 8, ch = 8;
    GetFontCellSizeA(font, cw, ch);
    const int len = int(std::strlen(label));
    // The label is raised by one cell plus a pixel for every two characters, so "100" in an
    // 8-pixel font is centred 9 above the tick.
    pen.Centred(x, y - (len / 2 + ch), label, font);
}

int DialsVUScale(const DialsPen& pen, int left, int right, const ChartRectA& sr, const DialScaleA& sc, int floatLabels,
                 int font)
{
    const int cx = (left + right) / 2;
    const int t = VUMeterSpan(sr.x2, sr.x1);
    // Putting the centre t + 1 below sr.y1 places the top of the arc just inside the scale
    // rectangle.
    const int cy = sr.y1 + t + 1;
    if (pen.colour)
        DrawArcAC(cx, cy, t, 236, 304, pen.color, 1.0f);
    else
        DrawArcA(cx, cy, t, 236, 304, 1.0f, 0);
    if (sc.minor == 0)
        return 0;
    // A step above the range, or more ticks than the arc's table angles,
    // draws no ticks.
    const float divisions = (sc.max - sc.min) / sc.minor;
    // Rounding absorbs float error in the division, so a quotient of 9.9999 still gives ten
    // divisions.
    const float ticks = std::round(divisions);
    if (!std::isfinite(ticks) || divisions < 1 || ticks > 204)
        return 0;
    const int w = int(ticks);
    // Counts the minor ticks from one long tick to the next. A major step of 0, or one that rounds
    // to no minor ticks, leaves every tick short and unlabelled.
    const float every = sc.major != 0 ? std::round(sc.major / sc.minor) : 0;
    const int longEvery = std::isfinite(every) && every >= 1 && every <= 204 ? int(every) : 0;
    // 0xCC0000 is 204 in 16.16 fixed point, the table angles between 236 degrees (708) and 304
    // degrees (912). With w = 4 each step is 51, so tick 2 lands on 810, straight up.
    const long step = 0xCC0000L / w;
    int drawn = 0;
    for (int i = 0; i <= w; ++i) {
        const int a = std::min(708 + int((step * i) >> 16), 912);
        int x = 0, y = 0;
        DialsPoint(cx, cy, t, a, x, y);
        const bool isLong = longEvery && i % longEvery == 0;
        char label[32] = "";
        if (isLong) {
            // The value is worked out from the label's number rather than added up tick by tick,
            // so errors do not gather. Whole-number labels are rounded, 2.5 becoming 3.
            const double value = double(sc.min) + double(i / longEvery) * double(sc.major);
            if (floatLabels)
                DialsLabel(label, sizeof label, value);
            else
                std::snprintf(label, sizeof label, "%d", int(std::lround(value)));
        }
        DialsVUTick(pen, x, y, isLong ? 5 : 2, a, isLong ? label : nullptr, font);
        ++drawn;
    }
    return drawn;
}

void DialsVUNeedle(const DialsPen& pen, int cx, int cy, int r, int angle, int baseY)
{
    int tx = 0, ty = 0, fx = 0, fy = 0;
    DialsPoint(cx, cy, r, angle, tx, ty);
    // Keeps the tip from dropping below the base line on low angles.
    ty = std::min(ty, baseY);
    // The foot takes its x from a third of the way out but its y from baseY, so the needle starts
    // on the base line rather than at the arc's centre, which may lie below the meter.
    DialsPoint(cx, cy, r / 3, angle, fx, fy);
    fy = baseY;
    pen.Line(fx, fy, tx, ty);
    // An exactly vertical needle is doubled only along its upper half; others get a second full
    // stroke one pixel to the left.
    if (fx == tx)
        pen.Line(fx - 1, (fy + ty) / 2, tx - 1, ty);
    else
        pen.Line(fx - 1, fy, tx - 1, ty);
    // Needles more than 10 degrees away from upright get a third stroke to the right.
    if (angle < 780 || angle > 840)
        pen.Line(fx + 1, fy, tx + 1, ty);
}

// ----- clock

// The hour and minute positions of a dial: boxes and minute dots from a
// radius of 40, single pixels below.
void DialsClockMarks(const DialsPen& pen, int cx, int cy, int r, int o, bool boxes)
{
    // Steps of 6 degrees give the 60 minute positions, and every fifth one is an hour. Multiplying
    // by 3 turns degrees into table angles.
    for (int deg = 0; deg < 360; deg += 6) {
        int x = 0, y = 0;
        DialsPoint(cx, cy, o, deg * 3, x, y);
        if (deg % 30 != 0) {
            if (boxes)
                pen.Pixel(x, y);
            continue;
        }
        if (!boxes)
            pen.Pixel(x, y);
        else if (pen.colour)
            Draw3DFrame(x - 1, y - 1, x + 1, y + 1, pen.color, 1, 1, 1);
        else
            Draw3DFrameA(x - 1, y - 1, x + 1, y + 1, 1, 1);
    }
    (void)r;
}

int DialsHourAngle(int hour, int minute)
{
    // An hour is 90 table angles and a minute one and a half. 3:00 gives 270 and so angle 0, to
    // the right; 11:10 gives 990 + 15 = 1005 and so 735. The remainder by 12 lets 24-hour times
    // through.
    const int a = (hour % 12) * 90 + minute * 3 / 2;
    return a >= 270 ? a - 270 : a + 810;
}

// Each minute is 18 table angles, shifted so that 0 points up: minute 0 gives 810, 15 gives 0 and
// 20 gives 90. DialsHands uses it for seconds as well. The result stays within the turn for 0 to
// 59.
int DialsMinuteAngle(int minute) { return minute < 15 ? minute * 18 - 270 + 1080 : minute * 18 - 270; }

// One pass of the hands: the numerals, the hour and minute hands and the
// second mark.
void DialsHands(const DialsPen& pen, int cx, int cy, int r, int secondsShown, int hour, int minute, int second,
                bool hands)
{
    // Radius of the second mark, from which the numerals are also measured: r = 50 gives 37 - 1 =
    // 36.
    const int o = (r - 8) * 90 / 100 - 1;
    if (hands) {
        const int font = GetSizeClass(2 * r);
        int cw = 8, ch = 8;
        GetFontCellSizeA(font, cw, ch);
        static const struct {
            const char* text;
            int angle;
        } kNumerals[] = {{"3", 0}, {"6", 270}, {"9", 540}, {"12", 810}};
        for (const auto& n : kNumerals) {
            const int width = int(std::strlen(n.text)) * cw;
            int x = 0, y = 0, dummy = 0;
            DialsPoint(cx, cy, o - width / 2 - cw + 7, n.angle, x, dummy);
            DialsPoint(cx, cy, o - ch + 5, n.angle, dummy, y);
            pen.Centred(n.angle < 810 ? x + 1 : x, y, n.text, font);
        }
        // The hour hand is short and wide and carries the hub; the longer, narrow minute hand is
        // drawn over it.
        DialsNeedle(pen, cx, cy, (r - 8) * 53 / 100, DialsHourAngle(hour, minute), 1, 1);
        DialsNeedle(pen, cx, cy, (r - 8) * 80 / 100, DialsMinuteAngle(minute), 0, 0);
    }
    if (!secondsShown)
        return;
    int x = 0, y = 0;
    DialsPoint(cx, cy, o, DialsMinuteAngle(second), x, y);
    // The mark shrinks to one pixel when the minute hand's tip comes too near. With r = 50 the
    // radii are 36 and 33, a gap of 3, so a pixel is drawn; with r = 60 they are 45 and 41, so the
    // box is used.
    if (o - (r - 8) * 80 / 100 < 4)
        pen.Pixel(x, y);
    else
        pen.Box(x - 1, y - 1, x + 1, y + 1);
}

// Runs the pattern half in a pixel mode for a scope.
class DialsMode {
public:
    // m_pattern is false for a colour pen, and then neither the constructor nor the destructor
    // touches the pixel mode.
    explicit DialsMode(bool pattern, int mode) : m_pattern(pattern), m_previous(pattern ? SetPixelModeA(mode) : 0) {}
    ~DialsMode()
    {
        if (m_pattern)
            SetPixelModeA(m_previous);
    }
    DialsMode(const DialsMode&) = delete;
    DialsMode& operator=(const DialsMode&) = delete;

private:
    bool m_pattern;
    int m_previous;
};

// Pass 0 erases the stored time (the pattern half in pixel mode 0), pass 1
// draws the given one (mode 1).
void DialsClockHands(const DialsPen& erase, const DialsPen& draw, int x, int y, int r, int secondsShown, int hour,
                     int minute, int second, ClockStateA& state, int force)
{
    const int cx = x + r, cy = y + r;
    // When the time to the minute is unchanged, a redraw with seconds moves just the mark. The
    // hands and numerals then join in at seconds 0 to 2, 15 to 17, 30 to 32 and 45 to 47, where
    // the mark passes the numerals.
    const bool handsMoved = force || hour != state.hour || minute != state.minute;
    if (!handsMoved && !secondsShown)
        return;
    // Only the second mark moves: the hands are redrawn where the mark may
    // have crossed them.
    const bool hands = handsMoved || second % 15 <= 2;
    // An hour of -1 means that nothing is stored yet, so there is nothing to erase. The erase pass
    // takes the same hands flag as the draw pass, so whatever it wipes is drawn again. Its pixel
    // mode is restored at the end of the block, before the next mode is set.
    if (!force && state.hour >= 0) {
        DialsMode mode(!erase.colour, 0);
        DialsHands(erase, cx, cy, r, secondsShown, state.hour, state.minute, state.second, hands);
    }
    DialsMode mode(!draw.colour, 1);
    DialsHands(draw, cx, cy, r, secondsShown, hour, minute, second, hands);
    if (!force)
        state = ClockStateA{hour, minute, second};
}

} // namespace

DialSpanA DialSpanOfA(int degrees)
{
    DialSpanA d;
    d.s = 3 * degrees;
    d.start = DialsTurn(810 - d.s / 2);
    d.end = DialsTurn(810 + d.s / 2);
    // Start and end meet for a full circle, and for 0 degrees too. 360 degrees gives start 270 and
    // end 267, while s keeps the full 1080 for the scale.
    if (d.start == d.end)
        d.end = DialsTurn(d.end - 3);
    return d;
}

// ----- speedometer

int LayoutSpeedometerA(int x, int y, int r, int degrees, ChartRectA& box, int& font)
{
    return DialsSpeedometerBox(x, y, r, degrees, box, font, false, true);
}

int LayoutSpeedometerAC(int x, int y, int r, int degrees, ChartRectA& box, int& font, int checkDisplay)
{
    return DialsSpeedometerBox(x, y, r, degrees, box, font, true, checkDisplay != 0);
}

void DrawSpeedometerA(int cx, int cy, const ChartRectA& frame, int r, int degrees, const DialScaleA& scale, int framed,
                      int needle, int font)
{
    // Shrinks the radius to keep the arc inside the border; everything drawn below uses this
    // smaller r.
    r -= framed ? 4 : 1;
    if (framed)
        Draw3DFrameA(frame.x1, frame.y1, frame.x2, frame.y2, 0, 3);
    const DialSpanA span = DialSpanOfA(degrees);
    // The arc functions take degrees, hence the division by 3. The answer is used as the y of the
    // line that closes dials of 195 degrees or more.
    const int lowest = DrawArcA(cx, cy, r, span.start / 3, span.end / 3, 1.0f, 0);
    if (degrees >= 195)
        DrawLineA(cx + ScaleByCos(r, span.start), lowest, cx + ScaleByCos(r, span.end), lowest, 0);
    DrawDialScaleA(cx, cy, r, span.s, scale, font);
    // The needle rests at the start of the scale, its tip 6 pixels short of the arc.
    if (needle)
        DrawNeedleA(cx, cy, r - 6, span.start, 0, 1);
}

void DrawSpeedometerAC(int cx, int cy, const ChartRectA& frame, int r, int degrees, const DialScaleA& scale,
                       int frameStyle, int needle, int font, const SpeedometerColorsA& c, int dialStyle)
{
    if (!frameStyle)
        r -= 1;
    if (frameStyle)
        Draw3DFrame(frame.x1, frame.y1, frame.x2, frame.y2, c.frame, 1, 2, frameStyle == 1);
    else
        ScrFillBox(frame.x1, frame.y1, frame.x2, frame.y2, c.frame);
    // Zones count as present when a dial style is set or when some zone colour would show against
    // the frame colour.
    const bool zones = dialStyle || c.zones[0] != c.frame || c.zones[1] != c.frame || c.zones[2] != c.frame;
    // The zone lines later run from r + 5 to r + 15, so 17 pixels are given up to keep them inside
    // the original radius.
    r -= zones ? 17 : 4;
    const DialSpanA span = DialSpanOfA(degrees);
    if (degrees > 194) {
        const int lowest = DrawShadedArcAC(cx, cy, r, span.start / 3, span.end / 3, c.frame, 1.0f, frameStyle == 2);
        int light = 0, dark = 0;
        GetShadeColors(c.frame, light, dark);
        DrawLine(cx + ScaleByCos(r, span.start), lowest, cx + ScaleByCos(r, span.end), lowest,
                 frameStyle == 2 ? dark : light);
    } else {
        DrawArcAC(cx, cy, r, span.start / 3, span.end / 3, c.scale, 1.0f);
    }
    DrawDialScaleAC(cx, cy, r, span.s, scale, font, c.scale);
    // A styled dial drawn without its needle gets no zones. An empty range is excluded because the
    // next step divides by it.
    if (zones && !(dialStyle && !needle) && scale.max != scale.min) {
        // q is table angles per unit of value. For 270 degrees and 0 to 100 it is 8.1, so a limit
        // of 60 lies 486 past the start of 405, at 891. The limits are not wrapped at 1080,
        // because DrawDialZonesAC compares them with unwrapped angles.
        const float q = float(span.s) / (scale.max - scale.min);
        const float a1 = q * (c.limits[0] - scale.min), a2 = q * (c.limits[1] - scale.min);
        if (std::isfinite(a1) && std::isfinite(a2))
            DrawDialZonesAC(cx, cy, r + 5, span.start, span.s, span.start + int(a1), span.start + int(a2), c.zones);
    }
    if (needle && (dialStyle == 0 || dialStyle == 2))
        DrawNeedleAC(cx, cy, r - 6, span.start, c.needle, 0, 1);
}

void DrawDialScaleA(int cx, int cy, int r, int s, const DialScaleA& scale, int font)
{
    DialsScale(DialsPen{}, cx, cy, r, s, scale, font, false);
}

void DrawDialScaleAC(int cx, int cy, int r, int s, const DialScaleA& scale, int font, int color)
{
    DialsScale(DialsPen{true, color}, cx, cy, r, s, scale, font, true);
}

void DrawDialZonesAC(int cx, int cy, int r, int start, int s, int limit1, int limit2, const int colors[3])
{
    const DialsPen pen{true, colors[0]};
    // The lines widen with the radius to close the gaps between them: 2 at r = 100, 5 at r = 200,
    // and never above 6.
    DialsWidth width(pen, std::clamp(r / 40, 2, 6));
    int last[4] = {0, 0, 0, 0};
    bool any = false;
    for (int i = 0; i <= s; ++i) {
        const int a = start + i;
        // A limit belongs to the zone after it: an angle equal to limit1 takes colors[1].
        const int color = a < limit1 ? colors[0] : a < limit2 ? colors[1] : colors[2];
        int line[4];
        DialsPoint(cx, cy, r, a, line[0], line[1]);
        DialsPoint(cx, cy, r + 10, a, line[2], line[3]);
        // Neighbouring angles can round to the same pixels. Such a line is skipped, so at a zone
        // border the colour drawn first stays.
        if (any && std::equal(line, line + 4, last))
            continue;
        std::copy(line, line + 4, last);
        any = true;
        DrawLine(line[0], line[1], line[2], line[3], color);
    }
}

void DrawNeedleA(int cx, int cy, int len, int angle, int wide, int hub)
{
    DialsNeedle(DialsPen{}, cx, cy, len, angle, wide, hub);
}

void DrawNeedleAC(int cx, int cy, int len, int angle, int color, int wide, int hub)
{
    DialsNeedle(DialsPen{true, color}, cx, cy, len, angle, wide, hub);
}

// ----- VU meter

ChartRectA LayoutVUMeterA(const ChartRectA& r, float min, float max, float major, int framed, int& font)
{
    return DialsVULayout(r, min, max, major, framed != 0, font);
}

ChartRectA LayoutVUMeterAC(const ChartRectA& r, float min, float max, float major, int frameStyle, int& font)
{
    return DialsVULayout(r, min, max, major, frameStyle != 0, font);
}

void DrawVUMeterA(const ChartRectA& r, const ChartRectA& sr, int framed, const DialScaleA& scale, int needle,
                  int floatLabels, int font)
{
    int left = r.x1, right = r.x2;
    if (framed) {
        Draw3DFrameA(r.x1, r.y1, r.x2, r.y2, 0, 3);
        // The strip below the scale is filled and ruled off before the scale and needle are drawn,
        // so they come out on top.
        FillBoxA(r.x1 + 3, sr.y2, r.x2 - 3, r.y2 - 3, 1);
        DrawLineA(r.x1 + 3, sr.y2, r.x2 - 3, sr.y2, 0);
        left = r.x1 + 5;
        right = r.x2 - 5;
    }
    DrawVUScaleA(left, right, sr, scale, floatLabels, font);
    if (needle) {
        const int t = VUMeterSpan(sr.x2, sr.x1);
        // 708 is the left end of the arc, so the needle rests at the minimum. Its base stays one
        // pixel above the ruled line.
        DrawVUNeedleA((r.x1 + r.x2) / 2, sr.y1 + t, t - 1, 708, sr.y2 - 1);
    }
}

void DrawVUMeterAC(const ChartRectA& r, const ChartRectA& sr, int frameStyle, const DialScaleA& scale, int needle,
                   int floatLabels, int font, int frameColor, int scaleColor, int needleColor)
{
    if (frameStyle)
        Draw3DFrame(r.x1, r.y1, r.x2, r.y2, frameColor, 1, 2, frameStyle == 1);
    else
        ScrFillBox(r.x1, r.y1, r.x2, r.y2, frameColor);
    Draw3DFrame(r.x1 + 5, r.y1 + 5, r.x2 - 5, sr.y2, frameColor, frameStyle == 0, 1, frameStyle == 2);
    DrawVUScaleAC(r.x1 + 5, r.x2 - 5, sr, scale, floatLabels, font, scaleColor);
    if (needle) {
        const int t = VUMeterSpan(sr.x2, sr.x1);
        DrawVUNeedleAC((r.x1 + r.x2) / 2, sr.y1 + t, t - 1, 708, sr.y2 - 1, needleColor);
    }
}

int DrawVUScaleA(int left, int right, const ChartRectA& sr, const DialScaleA& scale, int floatLabels, int font)
{
    return DialsVUScale(DialsPen{}, left, right, sr, scale, floatLabels, font);
}

int DrawVUScaleAC(int left, int right, const ChartRectA& sr, const DialScaleA& scale, int floatLabels, int font,
                  int color)
{
    return DialsVUScale(DialsPen{true, color}, left, right, sr, scale, floatLabels, font);
}

void DrawVUTickA(int x, int y, int size, int angle, const char* label, int font)
{
    DialsVUTick(DialsPen{}, x, y, size, angle, label, font);
}

void DrawVUTickAC(int x, int y, int size, int angle, const char* label, int color, int font)
{
    DialsVUTick(DialsPen{true, color}, x, y, size, angle, label, font);
}

void DrawVUNeedleA(int cx, int cy, int r, int angle, int baseY) { DialsVUNeedle(DialsPen{}, cx, cy, r, angle, baseY); }

void DrawVUNeedleAC(int cx, int cy, int r, int angle, int baseY, int color)
{
    DialsVUNeedle(DialsPen{true, color}, cx, cy, r, angle, baseY);
}

// ----- analog clock

void DrawClockDialA(int cx, int cy, int r, int secondsShown, int framed)
{
    int ring = r;
    if (framed) {
        Draw3DFrameA(cx - r, cy - r, cx + r, cy + r, 0, 3);
        ring -= 2;
        DrawArcA(cx, cy, ring - 4, 0, 360, 1.0f, 0);
    } else {
        ScrEraseRect(cx - r, cy - r, cx + r, cy + r);
    }
    DialsClockMarks(DialsPen{}, cx, cy, r, framed ? ring - 8 : ring, r >= 40);
    // The fresh dial shows a sample time of 11:10:20. Because the draw is forced, nothing is
    // erased and this local state is never filled in.
    ClockStateA state;
    DrawClockHandsA(cx - r, cy - r, r, secondsShown, 11, 10, 20, state, 1);
}

void DrawAnalogClockAC(int cx, int cy, int r, int secondsShown, int frameStyle, int color, int handColor)
{
    int ring = r;
    if (frameStyle) {
        Draw3DFrame(cx - r, cy - r, cx + r, cy + r, color, 1, 2, frameStyle == 1);
        ring -= 2;
    } else {
        ScrFillBox(cx - r, cy - r, cx + r, cy + r, color);
    }
    // The shaded ring is drawn with or without a frame, unlike in DrawClockDialA, and the marks
    // sit 4 pixels inside it.
    DrawShadedArcAC(cx, cy, ring - 4, 0, 360, color, 1.0f, frameStyle == 2);
    DialsClockMarks(DialsPen{true, handColor}, cx, cy, r, ring - 8, r >= 40);
    ClockStateA state;
    DrawClockHandsAC(cx - r, cy - r, r, secondsShown, color, handColor, 11, 10, 20, state, 1);
}

void DrawClockHandsA(int x, int y, int r, int secondsShown, int hour, int minute, int second, ClockStateA& state,
                     int force)
{
    // Both pens are the same here; erasing and drawing differ only in the pixel mode set for each
    // pass.
    DialsClockHands(DialsPen{}, DialsPen{}, x, y, r, secondsShown, hour, minute, second, state, force);
}

void DrawClockHandsAC(int x, int y, int r, int secondsShown, int background, int handColor, int hour, int minute,
                      int second, ClockStateA& state, int force)
{
    // Erasing means drawing the old hands again in the background colour, so it must match the
    // colour the dial was filled with.
    DialsClockHands(DialsPen{true, background}, DialsPen{true, handColor}, x, y, r, secondsShown, hour, minute, second,
                    state, force);
}
