// Drawing library B: scales and the graphic objects' pictures.

#include "platform/base/CLocale.h"
#include "render/DrawLibB.h"
#include "render/ScreenFacade.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Steps of more ticks than this (or than the axis has pixels) are not drawn.
constexpr long kDrawLibBMaxTicks = 2000;
// The right edge of the time axis's label band: the last column of the
// older terminals' 240-pixel display.
constexpr int kDrawLibBBandRight = 239;

// Integer labels are cut towards zero. The nudge of 1e-9 away from zero keeps a sum such as
// 2.9999999999 from being written as 2.
std::string drawLibBLabel(double value, int real)
{
    return real ? CFormat("%g", value) : CFormat("%ld", long(std::trunc(value + (value < 0 ? -1e-9 : 1e-9))));
}

// The number of steps of a range, or -1 when the step cannot be drawn:
// an empty or inverted range, a step of 0 (or not a number), or more ticks
// than the axis has pixels.
long drawLibBStepCount(double range, double step, int length)
{
    // The comparisons are negated so that a NaN range or step fails them too. The last test
    // catches a quotient that overflows because the step is tiny.
    if (!(range > 0) || !(step > 0) || !std::isfinite(range / step))
        return -1;
    // The 1e-9 makes up for binary fractions: 0.3 / 0.1 comes out just below 3 and would otherwise
    // lose its last tick.
    const double count = std::floor(range / step + 1e-9);
    // A step larger than the range passes with a count of 0, which still means one tick at the
    // start of the axis. Callers that divide by the count must therefore rule out 0 themselves.
    if (count > kDrawLibBMaxTicks || count > double(std::max(length, 0)))
        return -1;
    return long(count);
}

// The offset along an axis of length `length` of the i-th step.
int drawLibBOffset(long i, double step, double range, int length, int real, long count)
{
    // On a real scale whose last step meets the end of the range, the tick is put exactly on the
    // axis end, so rounding cannot leave it a pixel short.
    if (real && i == count && std::fabs(double(count) * step - range) < 1e-9 * std::max(1.0, range))
        return length;
    // With length 100, range 10 and step 3, the second step lies at 100 x 6 / 10 = 60.
    return int(std::floor(double(length) * (double(i) * step) / range + 1e-9));
}

// Ticks of one step: `length` pixels away from the axis.
void drawLibBTicks(const ScaleB& s, double step, int length, int axis, bool label, int& widest)
{
    const double range = s.max - s.min;
    const long count = drawLibBStepCount(range, step, axis);
    if (count < 0)
        return;
    int cw = 0, ch = 0, gx = 0, gy = 0;
    GetFontCellSizeB(s.font, cw, ch);
    GetFontGapB(s.font, gx, gy);
    // Skipping the first step applies to the labelled pass alone; the minor pass still puts its
    // short tick at the start of the axis.
    for (long i = label && s.skipFirst ? 1 : 0; i <= count; ++i) {
        const int offset = drawLibBOffset(i, step, range, axis, s.real, count);
        const std::string text = drawLibBLabel(s.min + double(i) * step, s.real);
        if (s.direction >= 2 && s.direction <= 4) {
            const int x = s.direction == 3 ? s.x2 - offset : s.x1 + offset;
            // Direction 4 puts ticks and labels below the row, directions 2 and 3 above it.
            const int sign = s.direction == 4 ? 1 : -1;
            for (int k = 1; k <= length; ++k)
                ScrSetPixel(x, s.y1 + sign * k);
            if (label) {
                // The label's centre clears the 3-pixel ticks: with font 0 it is 5 + 5 / 2 = 7
                // rows from the axis. LayoutBarGraphB, LayoutSliderB and LayoutDiagramB reserve
                // their rows to match.
                const int cy = s.y1 + sign * (5 + (ch - gy) / 2);
                DrawTextCentredB(x, cy, text.c_str(), s.font);
            }
        } else {
            const int y = s.direction == 1 ? s.y1 + offset : s.y2 - offset;
            for (int k = 1; k <= length; ++k)
                ScrSetPixel(s.rightSide ? s.x2 + k : s.x1 - k, y);
            if (label) {
                // Left labels are right-aligned to end at column x1 - 4, just beyond the ticks.
                // Three characters of font 0 are 15 pixels wide and start at x1 - 18.
                const int x = s.rightSide ? s.x2 + 5 : s.x1 - 4 - TextWidthB(int(text.size()), s.font) + 1;
                // Starting two rows up puts the middle row of a 5-pixel glyph level with its tick.
                DrawFontTextB(x, y - 2, text.c_str(), s.font);
            }
        }
        if (label)
            widest = std::max(widest, int(text.size()));
    }
}

int drawLibBHalf(int value) { return value / 2; }

} // namespace

// The two ends are enough, since no integer between them has a longer text: -100 and 50 give 4.
int IntLabelCharsB(int a, int b) { return int(std::max(CFormat("%d", a).size(), CFormat("%d", b).size())); }

int DrawScaleB(const ScaleB& s)
{
    if (s.direction < 0 || s.direction > 4)
        return 0;
    // The axis length is the distance between the end pixels, so an offset equal to it falls on
    // the last pixel of the inclusive area.
    const int axis = s.direction >= 2 ? s.x2 - s.x1 : s.y2 - s.y1;
    int widest = 0;
    // The minor ticks go first and the longer labelled ones over them. The two passes are
    // independent: a step that cannot be drawn drops its own ticks and leaves the other pass
    // alone.
    drawLibBTicks(s, s.minorStep, 2, axis, false, widest);
    drawLibBTicks(s, s.labelStep, 3, axis, true, widest);
    return widest;
}

// ----- text objects

namespace {

// The frame of a framed text of n characters; moves (x, y) onto its text.
void drawLibBTextFrame(int& x, int& y, int n, int font, int frame)
{
    if (!frame)
        return;
    int cw = 0, ch = 0, gx = 0, gy = 0;
    GetFontCellSizeB(font, cw, ch);
    GetFontGapB(font, gx, gy);
    // The 11 extra pixels are 6 before the text and 5 after it. Four characters of font 1 take 4 x
    // 8 - 1 = 31, so the frame ends at x + 42 and the text box, moved by 6, at x + 37.
    DrawFrame3DB(x, y, x + n * cw - gx + 11, y + ch - gy + 11);
    x += 6;
    y += 6;
}

// Blanks the box of n characters and writes the text in it, left or
// centred.
void drawLibBTextField(int x, int y, int n, const std::string& text, int font, int centre)
{
    int cw = 0, ch = 0, gx = 0, gy = 0;
    GetFontCellSizeB(font, cw, ch);
    GetFontGapB(font, gx, gy);
    // The whole field is blanked before writing, so a shorter text leaves nothing of a longer one
    // behind. Callers draw the frame first, because that step moves x and y to where this box
    // starts.
    ScrEraseBox(x, y, x + n * cw - gx, y + ch - gy);
    const std::string shown = text.substr(0, size_t(std::max(n, 0)));
    if (centre)
        DrawTextCentredXB(x + ((n * cw - gx) >> 1), y, shown.c_str(), font);
    else
        DrawFontTextB(x, y, shown.c_str(), font);
}

std::string drawLibBSkipLeadingBlanks(const char* text)
{
    std::string s = text ? text : "";
    // A text of blanks alone makes the search answer npos; the minimum turns that into the text's
    // size, which gives an empty string where substr would otherwise throw.
    return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}

} // namespace

void DrawDigTextB(int x, int y, const char* offText, const char* onText, int font, int centre, int frame)
{
    // The field is as wide as the longer text, so both states fit the same box. The limit of 256
    // matches the number of characters DrawFontTextB writes.
    const int n = std::min(MaxLengthB(offText, onText), 256);
    // The off text is the one shown; the on text stands in when the off text is null or empty.
    const std::string text = offText && *offText ? offText : onText ? onText : "";
    drawLibBTextFrame(x, y, n, font, frame);
    drawLibBTextField(x, y, n, text, font, centre);
}

void DrawJumpB(int x, int y, int font, int positions, int centre, const char* text, int frame)
{
    // Leading blanks are dropped before the length is taken, so they neither widen the field nor
    // push a centred text to the right.
    const std::string shown = centre ? drawLibBSkipLeadingBlanks(text) : std::string(text ? text : "");
    const int n = std::clamp(positions > 0 ? positions : int(shown.size()), 0, 256);
    drawLibBTextFrame(x, y, n, font, frame);
    drawLibBTextField(x, y, n, shown, font, centre);
}

void DrawMultipleChoiceB(int x, int y, const char* const texts[8], int font, int adjust, int frame)
{
    const int n = MaxLength8B(texts);
    std::string shown;
    // The first non-empty text is shown, while the width comes from the longest of them. strnlen
    // stops at 8, so a text that fills its 8 characters needs no terminator.
    for (int i = 0; texts && i < 8 && shown.empty(); ++i)
        if (texts[i])
            shown.assign(texts[i], strnlen(texts[i], 8));
    drawLibBTextFrame(x, y, n, font, frame);
    drawLibBTextField(x, y, n, shown, font, adjust == 1);
}

void DrawAsciiB(int x, int y, int font, int positions, int centre, int frame)
{
    // The lower limit matters for the conversion to size_t below, where a negative count would
    // become a huge string length.
    const int n = std::clamp(positions, 0, 256);
    drawLibBTextFrame(x, y, n, font, frame);
    drawLibBTextField(x, y, n, std::string(size_t(n), 'A'), font, centre);
}

void DrawAnaNumericB(int x, int y, int font, int positions, int decimals, int zeroFill, int centre, float offset,
                     float gain, int frame)
{
    const int n = std::clamp(positions, 0, 64);
    // The picture formats a raw value of 0 as type 1 with flags 0, so offset and gain still take
    // part. With zero fill the padding is asked for as blanks, which the code below can find;
    // otherwise it shows as underscores.
    std::string text = FormatAnalogValueB(n, decimals, 1, offset, gain, 0, 0, zeroFill ? ' ' : '_').c_str();
    if (zeroFill) {
        // Leading zeros in place of the blanks, a minus sign kept first.
        const size_t digits = text.find_first_not_of(' ');
        if (digits != std::string::npos && digits > 0) {
            const bool minus = text[digits] == '-';
            std::string body = text.substr(digits + (minus ? 1 : 0));
            // The length stays the same: "   -5" has its first non-blank at 3 and a body of "5",
            // so 5 - 1 - 1 = 3 zeros give "-0005".
            text = (minus ? "-" : "") + std::string(text.size() - body.size() - (minus ? 1 : 0), '0') + body;
        }
    }
    drawLibBTextFrame(x, y, n, font, frame);
    drawLibBTextField(x, y, n, text, font, centre);
}

void DrawDigitalClockB(int x, int y, int weekday, int date, int time, int font, int frame)
{
    const std::string text = FormatClockTextB(weekday, date, time).c_str();
    // The field takes its width from the text itself, so it changes with the parts asked for and
    // with the project's patterns.
    const int n = int(text.size());
    drawLibBTextFrame(x, y, n, font, frame);
    int cw = 0, ch = 0;
    GetFontCellSizeB(font, cw, ch);
    ScrEraseBox(x, y, x + TextWidthB(n, font), y + ch);
    DrawFontTextB(x, y, text.c_str(), font);
}

void DrawAnalogClockB(int cx, int cy, int r, int frame)
{
    if (r <= 0)
        return;
    const int width = GetLineWidthB();
    SetLineWidthB(1);
    if (frame)
        DrawEllipseB(cx, cy, r, 1.0f);
    const int d = frame ? r - 2 : r;
    // The marks sit 3 pixels inside the edge, so a smaller dial would give them a radius of 0 or
    // less and gets none.
    if (d > 3) {
        // Steps of 6 degrees are the minutes, and multiples of 30 the hours. From d 20 on, an hour
        // is a 3 x 3 block and a minute one pixel; below that the hours shrink to one pixel and
        // the minutes are left out so they do not run together.
        for (int degrees = 0; degrees < 360; degrees += 6) {
            const int x = cx + MulCosDegB(d - 3, degrees), y = cy + MulSinDegB(d - 3, degrees);
            if (degrees % 30 == 0) {
                if (d >= 20) {
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            ScrSetPixel(x + dx, y + dy);
                } else {
                    ScrSetPixel(x, y);
                }
            } else if (d >= 20) {
                ScrSetPixel(x, y);
            }
        }
    }
    // The hub grows with the dial, 3 pixels of radius for a d of 45, and stays at 1 for small
    // ones.
    FillEllipseB(cx, cy, std::max(1, d / 15), 1.0f);
    SetLineWidthB(width);
}

// ----- bar graphs

void LayoutBarGraphB(int x, int y, int right, int bottom, int scale, int frame, double min, double max, int direction,
                     int reserve, int realScale, int& left, int& top, int& barRight, int& barBottom)
{
    left = x;
    top = y;
    barRight = right;
    barBottom = bottom;
    const bool horizontal = direction == 2 || direction == 3;
    if (frame) {
        if (horizontal) {
            left += 3, barRight -= 3, top += 5, barBottom -= 5;
        } else {
            top += 6, barBottom -= 6, left += 5, barRight -= 5;
        }
    }
    // Keeps 7 pixels free beside the bar, below a horizontal one and to the right of a vertical
    // one.
    if (reserve) {
        if (horizontal)
            barBottom -= 7;
        else
            barRight -= 7;
    }
    if (!scale)
        return;
    // Labels are drawn in font 0, 5 pixels a character. The 0 passed as the step has a
    // one-character text and so cannot widen the result.
    const int labelWidth =
        5 * (realScale ? GetScaleLabelWidthB(min, max, 0) : IntLabelCharsB(int(std::trunc(min)), int(std::trunc(max))));
    if (horizontal) {
        // Labels above a horizontal bar are centred on their ticks, so half a label sticks out at
        // both ends, and ticks and labels together need 9 rows.
        top += 9;
        left += drawLibBHalf(labelWidth);
        barRight -= drawLibBHalf(labelWidth);
    } else {
        // Labels stand left of a vertical bar with 4 columns for the ticks and gap; a range of 0
        // to 100 moves the left side by 15 + 4 = 19. The two rows at top and bottom hold the
        // halves of the end labels.
        left += labelWidth + 4;
        top += 2;
        barBottom -= 2;
    }
}

void DrawBarGraphB(int x, int y, int right, int bottom, int box, int scale, int frame, double min, double max,
                   double tic, double division, int direction, int reserve, int realScale)
{
    const int width = GetLineWidthB(), pattern = GetLinePatternB();
    SetLineWidthB(1);
    SetLinePatternB(0);
    if (frame)
        DrawFrame3DB(x, y, right, bottom);
    int l = 0, t = 0, r = 0, b = 0;
    // The bar area is worked out again from the same arguments, so it agrees with what a caller
    // gets from LayoutBarGraphB. A change to the insets there moves the drawing as well.
    LayoutBarGraphB(x, y, right, bottom, scale, frame, min, max, direction, reserve, realScale, l, t, r, b);
    if (scale) {
        // The font stays at its default 0, which the layout's 5 pixels a character rely on.
        ScaleB s;
        s.x1 = l, s.y1 = t, s.x2 = r, s.y2 = b;
        s.min = min, s.max = max, s.minorStep = tic, s.labelStep = division, s.real = realScale;
        if (direction == 2 || direction == 3) {
            DrawLineB(l, t, r, t);
            // The zero line stands at the end the bar grows from: left for direction 2, right for
            // 3, and in the vertical case the top for 1 and the bottom otherwise.
            const int zero = direction == 2 ? l : r;
            DrawLineB(zero, t, zero, b);
            s.direction = direction;
        } else {
            DrawLineB(l, t, l, b);
            const int zero = direction == 1 ? t : b;
            DrawLineB(l, zero, r, zero);
            s.direction = direction == 1 ? 1 : 0;
        }
        DrawScaleB(s);
    }
    if (box)
        DrawRectangleB(l, t, r, b);
    SetLinePatternB(pattern);
    SetLineWidthB(width);
}

// ----- VU meters

void LayoutVUMeterB(int x, int y, int right, int bottom, int frame, double min, double max, int& left, int& top,
                    int& dialRight, int& dialBottom)
{
    const int half = 5 * IntLabelCharsB(int(std::trunc(min)), int(std::trunc(max))) / 2;
    // Half a label plus 4 pixels is kept free at both sides, because the labels at the ends of the
    // arc reach beyond it.
    const int inset = half + 4 + (frame ? 2 : 0);
    left = x + inset;
    dialRight = right - inset;
    top = y + 11 + (frame ? 2 : 0);
    // The lowest fifth lies below the dial: a meter from row 0 to 100 has its dial bottom at 80.
    dialBottom = bottom - (bottom - y) * 20 / 100;
}

void DrawVUMeterB(int x, int y, int right, int bottom, int left, int top, int dialRight, int dialBottom, int frame,
                  double min, double max, double tic, double division, int needle, int realScale)
{
    const int width = GetLineWidthB(), pattern = GetLinePatternB();
    SetLineWidthB(1);
    SetLinePatternB(0);
    if (frame) {
        DrawFrame3DB(x, y, right, bottom);
        SetLinePatternB(1);
        // The checkered panel below the dial goes in before the arc and needle. The pattern is set
        // back to solid at once, since the lines that follow use it.
        FillBoxB(x + 3, dialBottom, right - 3, bottom - 3);
        SetLinePatternB(0);
        DrawLineB(x + 3, dialBottom, right - 3, dialBottom);
    }
    // The factor fits an arc of 68 degrees, whose chord is about 1.118 r, into the dial's width:
    // 100 pixels give r 88 and a chord of about 98.
    const int r = int(float(dialRight - left) * 0.88235295f);
    if (r > 0) {
        const int cx = (x + right) / 2, cy = top + r + 1;
        DrawArcB(cx, cy, r, 236, 304, 1.0f);
        const double range = max - min;
        // The arc runs from 236 to 304 degrees, which is 68 x 3 = 204 table steps. Used as the
        // axis length, it allows at most one tick per table step.
        const long count = drawLibBStepCount(range, tic, 204);
        // A count of 0 is left out too, as the fixed-point step divides by it.
        if (count > 0) {
            // The number of ticks from one label to the next: division 20 and tic 5 give 4. The
            // minimum of 1 keeps the remainder below from dividing by 0.
            const long every = std::max(1L, long(std::lround(division / tic)));
            const long stepFixed = (204L << 16) / count;
            for (long i = 0; i <= count; ++i) {
                // The step was cut to 16.16, so the sum falls slightly short: 10 ticks reach 204
                // less 4 / 65536. RoundHighWordB lifts that to 204, and the last tick lands on 708
                // + 204 = 912, the end of the arc.
                const int a = std::min(RoundHighWordB((708L << 16) + i * stepFixed), 912);
                const bool major = division > 0 && i % every == 0;
                DrawArcTickB(cx, cy, r, a, major ? 4 : 2);
                if (major) {
                    int px = 0, py = 0;
                    PolarPointB(cx, cy, r + 6, a, px, py, 0);
                    DrawTextCentredB(px, py - 3, drawLibBLabel(min + double(i) * tic, realScale).c_str(), 0);
                }
            }
        }
        if (needle) {
            int px = 0, py = 0;
            PolarPointB(cx, cy, r, 708, px, py, 0);
            const int dy = py - cy;
            // The needle runs from the arc towards the centre, down to the
            // dial's bottom.
            SetLineWidthB(2);
            // Similar triangles find where the line to the centre crosses the dial's bottom. With
            // the arc point 55 left of and 82 above the centre, and the bottom 41 above it, the
            // needle ends 27 left of the centre. A dy of 0 would divide by zero, so the needle
            // then goes straight down.
            const int bx = dy != 0 ? cx + (px - cx) * (dialBottom - cy) / dy : px;
            DrawLineB(px, py, bx, dialBottom);
        }
    }
    SetLinePatternB(pattern);
    SetLineWidthB(width);
}

// ----- speedometers

int LayoutSpeedometerB(int cx, int cy, int r, int sweep, int frame, int& left, int& top, int& right, int& bottom)
{
    const int f = int(int16_t(3 * sweep));
    const int g = f / 2;
    // The end of the arc, half the sweep past 810 (straight up) and less a full turn once beyond
    // it: 240 degrees give g 360, a start of 450 and an end of 90.
    int h = f < 542 ? g + 810 : g - 270;
    int startX = 0, startY = 0, downX = 0, downY = 0;
    PolarPointB(cx, cy, r, 810 - g, startX, startY, 0);
    PolarPointB(cx, cy, r, 270, downX, downY, 0);
    // The point straight down shows how much rounding loses against cy + r, and that is added to
    // the row of the arc's start. At least 3 rows below the centre are kept, which leaves room for
    // the hub of radius 2.
    bottom = std::max(r + startY + cy - downY + 1, cy + 3);
    // From 180 degrees on the arc reaches its full width, so the radius sets the sides; a smaller
    // sweep ends at its two end points.
    if (f >= 540) {
        left = cx - r;
        right = cx + r;
    } else {
        if (h == 810 - g)
            h -= 3;
        int endX = 0, endY = 0;
        PolarPointB(cx, cy, r, h, endX, endY, 0);
        left = startX;
        right = endX;
    }
    top = cy - r;
    if (frame) {
        left -= 4;
        top -= 4;
        right += 4;
        bottom += 4;
    }
    return 1;
}

void DrawSpeedometerB(int cx, int cy, int r, int left, int top, int right, int bottom, int sweep, double min,
                      double max, double division, double tic, int frame)
{
    if (r <= 0)
        return;
    const int width = GetLineWidthB(), pattern = GetLinePatternB();
    SetLineWidthB(1);
    SetLinePatternB(0);
    if (frame)
        DrawFrame3DB(left, top, right, bottom);
    const int span = std::clamp(3 * sweep, 0, 1080);
    const int s = span / 2;
    int start = 810 - s, end = 810 + s;
    // Both ends move back by a turn so that start stays below end: 240 degrees give 450 and 1170,
    // which become -630 and 90. The tick angles count upwards from start and rely on this.
    if (end > 1080)
        end -= 1080, start -= 1080;
    if (start == end)
        end += 3;
    DrawArcB(cx, cy, r, start / 3, end / 3 + (end - start >= 1080 ? 0 : 0), 1.0f);
    const double range = max - min;
    // One fractional value among the two ends and the labelled step switches the labels to "%g".
    // The tic has no labels and does not count.
    const int real = std::floor(min) != min || std::floor(max) != max || std::floor(division) != division;
    // The small marks come first, so the 3 x 3 blocks of the labelled steps cover the 2 x 2 ones
    // at the same angle.
    for (const auto& [step, major] : {std::pair{tic, false}, std::pair{division, true}}) {
        const long count = drawLibBStepCount(range, step, span);
        if (count <= 0)
            continue;
        const long stepFixed = (long(span) << 16) / count;
        for (long i = 0; i <= count; ++i) {
            const int a = start + RoundHighWordB(i * stepFixed);
            int px = 0, py = 0;
            PolarPointB(cx, cy, r - 3, a, px, py, 0);
            const int size = major ? 3 : 2;
            for (int dy = 0; dy < size; ++dy)
                for (int dx = 0; dx < size; ++dx)
                    ScrSetPixel(px - size / 2 + dx, py - size / 2 + dy);
            if (major) {
                PolarPointB(cx, cy, r - 9, a, px, py, 0);
                DrawTextCentredB(px, py, drawLibBLabel(min + double(i) * step, real).c_str(), 0);
            }
        }
    }
    FillEllipseB(cx, cy, 2, 1.0f);
    SetLineWidthB(r < 26 ? 1 : 2);
    // The needle points at the start of the arc, where the minimum is, and stops 6 pixels inside
    // it.
    DrawRadiusB(cx, cy, r - 6, start);
    SetLinePatternB(pattern);
    SetLineWidthB(width);
}

// ----- slides

void LayoutSliderB(int x, int y, int right, int bottom, int frame, int direction, double min, double max, int& left,
                   int& top, int& slideRight, int& slideBottom)
{
    const int labelWidth = 5 * IntLabelCharsB(int(std::trunc(min)), int(std::trunc(max)));
    const bool labels = labelWidth > 0;
    if (direction == 1) {
        // The knob reaches 7 pixels to either side of its position, so at least that much is kept
        // free at both ends, or half a label if that is wider. A framed slider from 0 to 100 has
        // an inset of 7 + 5 = 12.
        const int inset = std::max(labelWidth / 2, 7) + (frame ? 5 : 0);
        left = x + inset;
        slideRight = right - inset;
        top = y + (frame ? (labels ? 14 : 9) : (labels ? 9 : 2));
        slideBottom = bottom - (frame ? 5 : 0);
    } else {
        left = x + (labels ? labelWidth + 3 : 2) + (frame ? 5 : 0);
        // The 7 rows are half the knob's height at the ends of its travel; with a frame, the
        // housing's 8 rows and 5 more for the frame are kept.
        top = y + (frame ? 13 : 7);
        slideBottom = bottom - (frame ? 13 : 7);
        slideRight = right - (frame ? 6 : 0);
    }
}

void DrawSliderKnobB(int left, int top, int right, int bottom, int vertical)
{
    const int width = GetLineWidthB(), pattern = GetLinePatternB();
    SetLineWidthB(1);
    SetLinePatternB(0);
    // The knob lies over the rail, so its area is blanked before the outlines are drawn.
    ScrEraseBox(left, top, right, bottom);
    DrawRectangleB(left, top, right, bottom);
    DrawRectangleB(left + 2, top + 2, right - 2, bottom - 2);
    // On a vertical slider the mark across the knob is horizontal, and the other way round.
    if (vertical) {
        const int m = (top + bottom) / 2;
        DrawLineB(left + 3, m, right - 3, m);
    } else {
        const int m = (left + right) / 2;
        DrawLineB(m, top + 3, m, bottom - 3);
    }
    SetLinePatternB(pattern);
    SetLineWidthB(width);
}

void DrawSliderB(int x, int y, int right, int bottom, int l, int t, int r, int b, double min, double max, double tic,
                 double division, int direction, int frame, int knob, int realScale)
{
    const int width = GetLineWidthB(), pattern = GetLinePatternB();
    SetLineWidthB(1);
    SetLinePatternB(0);
    const bool horizontal = direction == 1;
    ScaleB s;
    s.x1 = l, s.y1 = t, s.x2 = r, s.y2 = b;
    s.min = min, s.max = max, s.minorStep = tic, s.labelStep = division, s.real = realScale;
    s.direction = horizontal ? 2 : 0;
    DrawScaleB(s);
    if (horizontal) {
        if (frame) {
            // The housing extends 8 pixels past both ends of the travel, one more than the knob,
            // so the knob stays inside it at minimum and maximum. The fill leaves out the outline,
            // and rail and knob are drawn over it afterwards.
            DrawRectangleB(l - 8, t, r + 8, b);
            SetLinePatternB(1);
            FillBoxB(l - 7, t + 1, r + 7, b - 1);
            SetLinePatternB(0);
            DrawFrame3DB(x, y, right, bottom);
        }
        if (knob) {
            const int m = (t + b) / 2;
            DrawRectangleB(l, m - 1, r, m + 1);
            // The knob is drawn at the minimum, the left end here and the bottom end on a vertical
            // slider.
            DrawSliderKnobB(l - 7, t, l + 7, b, 0);
        }
    } else {
        if (frame) {
            DrawRectangleB(l, t - 8, r, b + 8);
            SetLinePatternB(1);
            FillBoxB(l + 1, t - 7, r - 1, b + 7);
            SetLinePatternB(0);
            DrawFrame3DB(x, y, right, bottom);
        }
        if (knob) {
            const int m = (l + r) / 2;
            DrawRectangleB(m - 1, t, m + 1, b);
            DrawSliderKnobB(l, b - 7, r, b + 7, 1);
        }
    }
    SetLinePatternB(pattern);
    SetLineWidthB(width);
}

// ----- trends

int LayoutTrendB(int minValue, int maxValue, int axes, int x1, int y1, int x2, int y2, int shortLabels, int& left,
                 int& top, int& right, int& bottom)
{
    // Half the width of a time label in font 0, which is centred on its tick and sticks out at
    // both ends: 8 characters take 40 pixels, 5 take 25.
    const int half = shortLabels ? 12 : 20;
    const int labelWidth = 5 * IntLabelCharsB(minValue, maxValue);
    top = y1 + 3;
    bottom = y2 - 8;
    left = x1 + half;
    right = x2 - half;
    // A value scale widens the margin only if its labels need more than the time labels do: -1000
    // to 1000 takes 5 characters, so 25 + 4 = 29 replaces 20.
    if (axes & 1)
        left = std::max(left, x1 + labelWidth + 4);
    if (axes & 2)
        right = std::min(right, x2 - labelWidth - 3);
    return 1;
}

void DrawTimeAxisB(int x1, int x2, int y, long timeRange, long major, long minor, int shortLabels)
{
    const int half = shortLabels ? 12 : 20;
    // The old labels are blanked first, from the row below the axis so that the axis line itself
    // stays. The 8 rows match the space LayoutTrendB leaves under the plot.
    ScrEraseBox(std::max(x1 - half, 0), y + 1, std::min(x2 + half, kDrawLibBBandRight), y + 8);
    const int axis = x2 - x1;
    for (const auto& [step, isMajor] : {std::pair{minor, false}, std::pair{major, true}}) {
        const long count = drawLibBStepCount(double(timeRange), double(step), axis);
        if (count < 0)
            continue;
        for (long i = 0; i <= count; ++i) {
            const int x = x2 - drawLibBOffset(i, double(step), double(timeRange), axis, 0, count);
            for (int k = 1; k <= (isMajor ? 3 : 2); ++k)
                ScrSetPixel(x, y + k);
            if (isMajor) {
                // 82800 is 23:00:00, and the outer remainders carry the count back over midnight:
                // 47 steps of 1800 seconds are 84600, which gives -1800 and then 84600, or
                // 23:30:00.
                const long seconds = ((82800L - (i * step) % 86400L) % 86400L + 86400L) % 86400L;
                // The step decides whether seconds are written; shortLabels affects the blanked
                // margin alone.
                const CString text = FormatTimeOfDayB(seconds, step >= 60 ? 1 : 0);
                DrawTextCentredXB(x, y + 4, text.c_str(), 0);
            }
        }
    }
}

void DrawTrendB(int minValue, int maxValue, int axes, int left, int top, int right, int bottom, long timeRange,
                long timeDivision, long timeTic, int scaleDivision, int scaleTic, int shortLabels)
{
    const int width = GetLineWidthB(), pattern = GetLinePatternB();
    SetLineWidthB(1);
    SetLinePatternB(0);
    ScaleB s;
    s.x1 = left, s.y1 = top, s.x2 = right, s.y2 = bottom;
    s.min = minValue, s.max = maxValue, s.minorStep = scaleTic, s.labelStep = scaleDivision;
    s.direction = 0;
    // The lowest value label is left out at the corner where the time axis meets the scale; its
    // minor tick is still drawn.
    s.skipFirst = 1;
    if (axes & 1) {
        DrawLineB(left, top, left, bottom);
        DrawLineB(left, bottom, right, bottom);
        DrawScaleB(s);
    }
    if (axes & 2) {
        DrawLineB(right, top, right, bottom);
        DrawLineB(left, bottom, right, bottom);
        // The same scale is used again with just the side changed, so both axes show the same
        // range and steps.
        s.rightSide = 1;
        DrawScaleB(s);
    }
    // The time axis follows the scales because it blanks its band under the plot before drawing
    // there.
    DrawTimeAxisB(left, right, bottom, timeRange, timeDivision, timeTic, shortLabels);
    SetLinePatternB(pattern);
    SetLineWidthB(width);
}

// ----- diagrams

int LayoutDiagramB(int x1, int y1, int x2, int y2, int yMin, int yMax, int xMin, int xMax, int& left, int& top,
                   int& right, int& bottom)
{
    top = y1 + 3;
    // Ticks and labels below the x axis take 9 rows: the label's centre is 7 rows down and font 0
    // reaches 2 further.
    bottom = y2 - 9;
    left = x1 + 5 * IntLabelCharsB(yMin, yMax) + 4;
    // The last x label is centred on the right end, so half its width is kept free there.
    right = x2 - 5 * IntLabelCharsB(xMin, xMax) / 2;
    return 1;
}

void DrawDiagramB(int left, int top, int right, int bottom, double yMin, double yMax, double yDivision, double yTic,
                  double xMin, double xMax, double xDivision, double xTic)
{
    const int width = GetLineWidthB(), pattern = GetLinePatternB();
    SetLineWidthB(1);
    SetLinePatternB(0);
    DrawLineB(left, top, left, bottom);
    DrawLineB(left, bottom, right, bottom);
    ScaleB y;
    y.x1 = left, y.y1 = top, y.x2 = right, y.y2 = bottom;
    y.min = yMin, y.max = yMax, y.minorStep = yTic, y.labelStep = yDivision;
    y.direction = 0;
    y.skipFirst = 1;
    DrawScaleB(y);
    // The copy keeps skipFirst, so neither axis labels the shared corner. The row must be moved to
    // bottom, because rightward scales run along y1.
    ScaleB x = y;
    x.min = xMin, x.max = xMax, x.minorStep = xTic, x.labelStep = xDivision;
    x.direction = 4;
    x.y1 = bottom;
    DrawScaleB(x);
    SetLinePatternB(pattern);
    SetLineWidthB(width);
}
