/*
 * Lays out and draws the preview of a trend: frames, value scales, time axis, grid and two sample
 * curves. LayoutTrendC turns the outer rectangle into the plot area and font that DrawTrendC
 * takes, so both need the same scale, frame and touch values. DrawTrendC gives the time axis and
 * the grid the same end time and range, which makes their tics and lines coincide. Nothing is kept
 * between calls.
 */
#include "encoders/TrendPreview.h"

#include "project/SetupLookups.h"
#include "render/DrawLibBGeometry.h"
#include "render/RasterGeometry.h"
#include "render/TerminalDrawing.h"

#include <algorithm>
#include <cmath>

void LayoutTrendC(float yMin, float yMax, int scale, int top, int left, int bottom, int right, int& areaTop,
                  int& areaLeft, int& areaBottom, int& areaRight, int shortTime, int frame, float step, int& font,
                  int touch)
{
    const int n = GetScaleLabelChars(yMin, yMax, step);
    // The number of value divisions: a range of 0 to 100 with step 25 gives 4. A step of 0 gives
    // 0, which switches off the height test below.
    const float divisions = step != 0.0f ? (yMax - yMin) / step : 0.0f;
    font = GetSizeClass(bottom - top);
    // Each pass computes the area afresh from the outer rectangle, since all margins depend on the
    // font's cell. The font only goes down and 0 is accepted as it is, so the loop ends even where
    // labels still do not fit.
    for (;;) {
        int w = 0, h = 0;
        GetFontCellSize(font, w, h);
        areaTop = top + 3;
        // Half the width of a time label, 5 or 8 characters, stays free on both sides, because
        // labels are centred on their tics and may reach past the area.
        const int m = (shortTime ? 5 * w : 8 * w) / 2;
        areaLeft = left + m;
        areaBottom = bottom - h - 7;
        areaRight = right - m;
        if (scale == 1 || scale == 3)
            areaLeft = std::max(areaLeft, left + w * n + 5);
        if (scale == 2 || scale == 3)
            areaRight = std::min(areaRight, right - w * n - 5);
        if (frame != 0) {
            areaLeft += 5;
            areaTop += 5;
            areaRight -= 5;
            areaBottom -= 5;
        }
        if (touch == 1)
            areaBottom -= 31;
        // A division lower than a label takes the next smaller font; no
        // step or no range leaves nothing to compare.
        if (font != 0 && divisions > 0.0f && float(areaBottom - areaTop) / divisions < float(h)) {
            --font;
            continue;
        }
        return;
    }
}

void DrawTrendC(TerminalDrawing& d, int x, int y, int right, int bottom, int areaLeft, int areaTop, int areaRight,
                int areaBottom, float yMin, float yMax, float yTic, float yDivision, int scale, unsigned long timeRange,
                unsigned long timeDivision, unsigned long timeTic, int timeAxis, int frame, int grid, int font,
                int bgColor, int scaleColor, int gridColor, int plotColor1, int plotColor2, int touch)
{
    // With touch 1 the frame ends 31 rows higher, the same amount LayoutTrendC takes off the area.
    if (frame != 0)
        d.Draw3DFrame(x, y, right, touch == 1 ? bottom - 31 : bottom, bgColor, 1, 2, frame == 1 ? 1 : 0);
    d.Draw3DFrame(areaLeft - 1, areaTop - 1, areaRight + 1, areaBottom + 1, bgColor, frame == 0 ? 1 : 0, 1,
                  frame == 2 ? 1 : 0);
    if (scale == 1 || scale == 3)
        d.DrawScale(areaLeft - 1, areaTop, areaRight, areaBottom, yMin, yMax, yTic, yDivision, 0, 0, 0, font,
                    scaleColor);
    if (scale == 2 || scale == 3)
        d.DrawScale(areaLeft, areaTop, areaRight + 1, areaBottom, yMin, yMax, yTic, yDivision, 0, 1, 0, font,
                    scaleColor);
    if (timeAxis)
        DrawTrendTimeAxisC(d, x, right, areaLeft, areaTop, areaRight, areaBottom + 2, timeRange, timeDivision, timeTic,
                           kTrendPreviewEndTime, timeDivision >= 60 ? 1 : 0, frame, font, bgColor, scaleColor);
    if (grid)
        DrawTrendGridC(d, areaLeft, areaTop, areaRight, areaBottom, yMax, yMin, timeRange, timeTic, yTic, yDivision,
                       kTrendPreviewEndTime, gridColor);
    // The curves are fixed samples: on an area 100 high, q is 25, so the first falls from row 25
    // to row 75 and the second rises from row 75 to row 50.
    const int q = (areaBottom - areaTop) / 4;
    d.DrawLine(areaLeft + 1, areaTop + q, areaRight - 1, areaBottom - q, plotColor1);
    d.DrawLine(areaLeft + 1, areaBottom - q, areaRight - 1, areaTop + 2 * q, plotColor2);
}

namespace {

using TrendPreviewWide = unsigned long long;

// k x width / parts - offset + left, in the axis's unsigned arithmetic.
int trendPreviewStep(TrendPreviewWide k, TrendPreviewWide width, TrendPreviewWide parts, TrendPreviewWide offset,
                     int left)
{
    // The subtraction is signed because the first step may lie left of the area: with width 200, 4
    // parts, offset 10 and left 30, k 0 gives 20 and k 1 gives 70.
    return int(static_cast<long long>(k * width / parts) - static_cast<long long>(offset)) + left;
}

} // namespace

void DrawTrendTimeAxisC(TerminalDrawing& d, int x, int right, int areaLeft, int areaTop, int areaRight, int axisY,
                        unsigned long timeRange, unsigned long timeDivision, unsigned long timeTic,
                        unsigned long endTime, int shortTime, int frame, int font, int bgColor, int scaleColor)
{
    int w = 0, h = 0;
    GetFontCellSize(font, w, h);
    const int stripLeft = frame != 0 ? x + 2 : x, stripRight = frame != 0 ? right - 2 : right;
    const int stripTop = axisY + 5, stripBottom = axisY + 5 + h;
    // Without a frame the background is whatever colour the screen already shows there, so it is
    // read before the boxes are filled.
    const int background = frame != 0 ? bgColor : d.ScrGetPixel(x, axisY + 4);
    if (timeTic != 0 || timeDivision != 0) {
        d.ScrFillBox(areaLeft, axisY, areaRight, axisY + 4, background);
        if (timeDivision != 0)
            d.ScrFillBox(stripLeft, stripTop, stripRight, stripBottom, background);
    }
    if (areaRight < areaLeft)
        return;
    const TrendPreviewWide W = TrendPreviewWide(areaRight - areaLeft), R = timeRange, E = endTime;

    // Tics; none when the range holds no tic step.
    if (timeTic != 0 && R != 0 && R / timeTic != 0) {
        // k0 is how far the last tic lies before the end time, in pixels. With range 3600, tic
        // 600, width 300 and end time 900, n is 6 and k0 is 25, so tics stand at -25, 25, 75 and
        // so on; the clip cuts those outside.
        const TrendPreviewWide T = timeTic, n = R / T, k0 = ((E % T) * W) / R;
        d.ScrSetColorClip(areaLeft, areaTop, areaRight, axisY + 4);
        for (TrendPreviewWide k = 0; k <= n + 1; ++k)
            d.ScrVLine(trendPreviewStep(k, W, n, k0, areaLeft), axisY, 2, scaleColor);
        d.ScrClearColorClip();
    }

    // Labelled divisions; none when the range holds no division.
    if (timeDivision == 0 || R == 0 || R / timeDivision == 0)
        return;
    // B is the time since the last full division. With end time 5000, range 3600 and division 600,
    // A is 6, B is 200 and first is 1400; k 0 is labelled 1200 and k 6 is labelled 4800, the last
    // multiple of 600 before the end.
    const TrendPreviewWide D = timeDivision, A = R / D, B = E % D, k0 = (B * W) / R;
    const TrendPreviewWide first = E - A * D;
    for (TrendPreviewWide k = 0; k <= A + 1; ++k) {
        const int xk = trendPreviewStep(k, W, A, k0, areaLeft);
        d.ScrSetColorClip(areaLeft, areaTop, areaRight, axisY + 4);
        d.ScrVLine(xk, axisY, 3, scaleColor);
        // The tic is clipped to the area but its label to the wider strip, so a label at the
        // area's edge is not cut in half.
        d.ScrSetColorClip(stripLeft, stripTop, stripRight, stripBottom);
        CString label;
        FormatTrendClock(static_cast<unsigned long>(first + k * D - B), label, shortTime);
        d.DrawColorTextC(xk - (label.GetLength() * w) / 2, axisY + 5, label, font, 254, scaleColor);
        d.ScrClearColorClip();
    }
}

void DrawTrendGridC(TerminalDrawing& d, int areaLeft, int areaTop, int areaRight, int areaBottom, float yMax,
                    float yMin, unsigned long timeRange, unsigned long timeTic, float yTic, float yDivision,
                    unsigned long endTime, int gridColor)
{
    if (timeTic != 0 && timeRange != 0 && timeRange / timeTic != 0 && areaRight >= areaLeft) {
        const TrendPreviewWide R = timeRange, T = timeTic, n = R / T;
        const TrendPreviewWide W = TrendPreviewWide(areaRight - areaLeft), k0 = ((endTime % T) * W) / R;
        // On a narrow area every fourth line at most, and never a step of 0.
        TrendPreviewWide step = n + 2 > W / 2 ? (n + 2) / 4 : 1;
        // With 62 candidates on a width of 100 the step is 15. With 3 candidates on a width of 4
        // the division gives 0, which would loop forever without this minimum.
        step = std::max<TrendPreviewWide>(step, 1);
        for (TrendPreviewWide k = 0; k < n + 2; k += step) {
            const int x = trendPreviewStep(k, W, n, k0, areaLeft);
            if (areaLeft < x && x < areaRight)
                d.ScrVLine(x, areaTop, areaBottom - areaTop + 1, gridColor);
        }
    }
    if (yTic == 0.0f && yDivision == 0.0f)
        return;
    const float g = yTic != 0.0f ? yTic : yDivision;
    const float count = (yMax - yMin) / g;
    // Written as a negation so that a NaN count also leaves here; a count of 1 or less has no line
    // between the edges.
    if (!(count > 1.0f))
        return;
    const float p = float(areaBottom - areaTop) / count;
    if (p >= 1.0f) {
        // Each row is computed from j rather than by adding p, so rounding does not build up:
        // height 100 and count 4 give rows 25, 50 and 75 above the bottom.
        for (int j = 1; float(j) < count; ++j)
            d.ScrHLine(areaLeft, areaBottom - int(std::trunc(float(j) * p)), areaRight, gridColor);
        return;
    }
    // Lines closer than a row: every row from the first line's to the
    // last one's, each once.
    const int firstRow = int(std::trunc(p));
    // A count beyond the float's range (p is 0) is the limit of ever closer
    // lines: every row below the top edge.
    const int lastRow = std::isinf(count) ? areaBottom - areaTop - 1 : int(std::trunc((std::ceil(count) - 1.0f) * p));
    for (int row = firstRow; row <= lastRow; ++row)
        d.ScrHLine(areaLeft, areaBottom - row, areaRight, gridColor);
}

void FormatTrendClock(unsigned long time, CString& text, int shortTime)
{
    // Times wrap at a day's 86400 seconds: 90061 becomes 3661 and shows as 1 hour, 1 minute, 1
    // second.
    const unsigned long u = time % 86400UL;
    FormatTrendTime(text, unsigned(u / 3600), unsigned((u % 3600) / 60), unsigned(u % 60), shortTime);
}

void FormatTrendTime(CString& text, unsigned hours, unsigned minutes, unsigned seconds, int shortTime)
{
    CString date, time;
    // The fixed pattern stands in when the formats cannot be had; the date format is fetched along
    // with the time and not used.
    if (!GetDateTimeFormats(date, time))
        time = "HH:MM:SS";
    FormatDateTimeB(text, hours, minutes, seconds, shortTime, time);
}
