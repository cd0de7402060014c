// The library-A gauges, charts and dials of the installed drawing: the
// entries' arguments onto drawing library A's layouts and draw routines.

#include "render/DrawLibACharts.h"
#include "render/DrawLibADials.h"
#include "render/ScreenDrawing.h"

namespace {

// Spreads a layout's rectangle over the four separate references the entries hand out, always in
// the order left, top, right, bottom. Callers whose own parameters run top, left, bottom, right
// must reorder them in the call. The layout result is usually a temporary passed straight in; it
// lives until the call ends, so the reference to it stays valid while the values are copied.
void ScreenDrawingAOut(const ChartRectA& r, int& x1, int& y1, int& x2, int& y2)
{
    x1 = r.x1;
    y1 = r.y1;
    x2 = r.x2;
    y2 = r.y2;
}

} // namespace

// ----- bar graphs

int ScreenDrawing::LayoutBarGraphAC(int x, int y, int right, int bottom, int scale, int frame, float min, float max,
                                    float division, int direction, int indicator, int& barLeft, int& barTop,
                                    int& barRight, int& barBottom, int& font)
{
    // The layout runs first, as an argument, and the four bar outputs are written only after it
    // has returned. The font reference goes straight to the library; nothing in this method
    // assigns it.
    ScreenDrawingAOut(
        ::LayoutBarGraphAC({x, y, right, bottom}, scale, frame, min, max, division, direction, indicator, font),
        barLeft, barTop, barRight, barBottom);
    // The result is 1 on every path, so it tells the caller nothing about whether the graph fits.
    // The speedometer layouts, in contrast, can return 0.
    return 1;
}

// Takes the same arguments as LayoutBarGraphAC but asks the grey routine for the rectangle, so the
// two results need not be equal. Pair each layout with the draw method of its own kind.
int ScreenDrawing::LayoutBarGraphA(int x, int y, int right, int bottom, int scale, int frame, float min, float max,
                                   float division, int direction, int indicator, int& barLeft, int& barTop,
                                   int& barRight, int& barBottom, int& font)
{
    ScreenDrawingAOut(
        ::LayoutBarGraphA({x, y, right, bottom}, scale, frame, min, max, division, direction, indicator, font), barLeft,
        barTop, barRight, barBottom);
    return 1;
}

// Draws from the bar rectangle and font that LayoutBarGraphAC hands out, so the layout has to run
// first and with the same outer box, scale, frame, range, division and direction. The outer box
// and the inner bar travel as two rectangles, outer first; both have the same type, so swapping
// them would compile.
void ScreenDrawing::DrawBarGraphAC(int x, int y, int right, int bottom, int box, int scale, int frame, float min,
                                   float max, float tic, float division, int direction, int barLeft, int barTop,
                                   int barRight, int barBottom, int font, int bgColor, int scaleColor)
{
    ::DrawBarGraphAC({x, y, right, bottom}, {barLeft, barTop, barRight, barBottom}, box, scale, frame, min, max, tic,
                     division, direction, font, bgColor, scaleColor);
}

// Same path as DrawBarGraphAC without the two colours. The direction code is passed on as it is,
// unlike the sliders, which reduce theirs to a yes or no.
void ScreenDrawing::DrawBarGraphA(int x, int y, int right, int bottom, int box, int scale, int frame, float min,
                                  float max, float tic, float division, int direction, int barLeft, int barTop,
                                  int barRight, int barBottom, int font)
{
    ::DrawBarGraphA({x, y, right, bottom}, {barLeft, barTop, barRight, barBottom}, box, scale, frame, min, max, tic,
                    division, direction, font);
}

// ----- sliders (direction code 1 to the right)

void ScreenDrawing::LayoutSliderAC(int x, int y, int right, int bottom, int& left, int& top, int& grooveRight,
                                   int& grooveBottom, int& font, float min, float max, int direction, float division,
                                   int frame)
{
    // The library wants a flag instead of the direction code: 1 gives true, and every other value,
    // such as 0 or 2, gives false. The division also moves ahead of the direction here; int and
    // float convert silently, so the compiler would not catch the two being mixed up.
    ScreenDrawingAOut(::LayoutSliderAC({x, y, right, bottom}, min, max, division, direction == 1, frame, font), left,
                      top, grooveRight, grooveBottom);
}

// Grey counterpart of LayoutSliderAC, with the same reduction of the direction code, so a given
// code means the same orientation in both.
void ScreenDrawing::LayoutSliderA(int x, int y, int right, int bottom, int& left, int& top, int& grooveRight,
                                  int& grooveBottom, int& font, float min, float max, int direction, float division,
                                  int frame)
{
    ScreenDrawingAOut(::LayoutSliderA({x, y, right, bottom}, min, max, division, direction == 1, frame, font), left,
                      top, grooveRight, grooveBottom);
}

// The groove rectangle and font are those handed out by LayoutSliderAC. The direction test must
// stay the same as in the layout, or the groove would be laid out for one orientation and drawn
// for the other.
void ScreenDrawing::DrawSliderAC(int x, int y, int right, int bottom, int left, int top, int grooveRight,
                                 int grooveBottom, int font, float min, float max, float tic, float division,
                                 int direction, int frame, int knob, int bgColor, int scaleColor, int buttonColor)
{
    ::DrawSliderAC({x, y, right, bottom}, {left, top, grooveRight, grooveBottom}, font, min, max, tic, division,
                   direction == 1, frame, knob, bgColor, scaleColor, buttonColor);
}

// Follows DrawSliderAC with the groove from LayoutSliderA; the knob is still passed on, but the
// three colours have no place in the grey call.
void ScreenDrawing::DrawSliderA(int x, int y, int right, int bottom, int left, int top, int grooveRight,
                                int grooveBottom, int font, float min, float max, float tic, float division,
                                int direction, int frame, int knob)
{
    ::DrawSliderA({x, y, right, bottom}, {left, top, grooveRight, grooveBottom}, font, min, max, tic, division,
                  direction == 1, frame, knob);
}

// ----- trends

void ScreenDrawing::LayoutTrendAC(float yMin, float yMax, int scale, int top, int left, int bottom, int right,
                                  int& areaTop, int& areaLeft, int& areaBottom, int& areaRight, int shortTime,
                                  int frame, float step, int& font, int touch, long)
{
    // The entry lists its edges as top, left, bottom, right, while the rectangle wants left, top,
    // right, bottom. With top 10, left 20, bottom 110 and right 220 the library gets {20, 10, 220,
    // 110}. The area outputs are reordered in the same way, so the rectangle's x1 lands in
    // areaLeft although areaTop comes first in the parameter list. The unnamed long is not used.
    ScreenDrawingAOut(
        ::LayoutTrendAC({left, top, right, bottom}, yMin, yMax, scale, shortTime, frame, step, touch, font), areaLeft,
        areaTop, areaRight, areaBottom);
}

// Needs the same reordering of edges as LayoutTrendAC, on the way in and on the way out, but has
// no touch argument to pass on.
void ScreenDrawing::LayoutTrendA(float yMin, float yMax, int scale, int top, int left, int bottom, int right,
                                 int& areaTop, int& areaLeft, int& areaBottom, int& areaRight, int shortTime, int frame,
                                 float step, int& font)
{
    ScreenDrawingAOut(::LayoutTrendA({left, top, right, bottom}, yMin, yMax, scale, shortTime, frame, step, font),
                      areaLeft, areaTop, areaRight, areaBottom);
}

// Edges come in here as left, top, right, bottom, for the outer box and the plot area alike, which
// is not the order LayoutTrendAC uses. Since all of them are int, code that copies an argument
// list from one to the other would compile and draw a transposed trend.
void ScreenDrawing::DrawTrendAC(int x, int y, int right, int bottom, int areaLeft, int areaTop, int areaRight,
                                int areaBottom, float yMin, float yMax, float yTic, float yDivision, int scale,
                                long timeRange, long timeDivision, long timeTic, int timeAxis, int frame, int grid,
                                int font, int bgColor, int scaleColor, int gridColor, const unsigned char plotColors[6],
                                int touch)
{
    // The library takes its trend colours as one struct, so the separate colour arguments are
    // gathered here before the call.
    TrendColorsA colors;
    // The entry has no frame colour of its own; its background colour fills that slot.
    colors.frame = bgColor;
    // One colour serves both the scale and its text, because the entry receives no separate text
    // colour.
    colors.scale = colors.text = scaleColor;
    colors.grid = gridColor;
    // A null plotColors ends the loop before the first read. Otherwise exactly six entries, 0 to
    // 5, are copied, so a caller's array must hold at least six even when fewer curves are in use.
    for (int i = 0; plotColors && i < 6; ++i)
        colors.curves[i] = plotColors[i];
    ::DrawTrendAC({x, y, right, bottom}, {areaLeft, areaTop, areaRight, areaBottom}, yMin, yMax, yTic, yDivision, scale,
                  TrendTimeA{timeRange, timeDivision, timeTic}, timeAxis, frame, grid, font, colors, touch);
}

// The three time values are packed as range, division, tic, while the y values are passed on as
// tic, then division. Keep the two orders apart when changing either.
void ScreenDrawing::DrawTrendA(int x, int y, int right, int bottom, int areaLeft, int areaTop, int areaRight,
                               int areaBottom, float yMin, float yMax, float yTic, float yDivision, int scale,
                               long timeRange, long timeDivision, long timeTic, int timeAxis, int frame, int font)
{
    ::DrawTrendA({x, y, right, bottom}, {areaLeft, areaTop, areaRight, areaBottom}, yMin, yMax, yTic, yDivision, scale,
                 TrendTimeA{timeRange, timeDivision, timeTic}, timeAxis, frame, font);
}

// ----- diagrams

namespace {

// Packs the eight axis values in the order minimum, maximum, tic, division, first for y and then
// for x. All are float, so an exchanged pair raises no compiler error; the draw methods, which
// receive the division before the tic, must turn them round when calling.
DiagramAxesA ScreenDrawingAAxes(float yMin, float yMax, float yTic, float yDivision, float xMin, float xMax, float xTic,
                                float xDivision)
{
    return DiagramAxesA{yMin, yMax, yTic, yDivision, xMin, xMax, xTic, xDivision};
}

} // namespace

bool ScreenDrawing::LayoutDiagramAC(float yMin, float yMax, float yDivision, float xMin, float xMax, float xDivision,
                                    int top, int left, int bottom, int right, int& areaTop, int& areaLeft,
                                    int& areaBottom, int& areaRight, int frame, int& font)
{
    // The tics go in as 0 because this entry receives none. Both layout entries, AC and A, call
    // the library's LayoutDiagramA, so equal arguments give both the same plot area request. The
    // edges are turned from top, left, bottom, right into the rectangle's order.
    ScreenDrawingAOut(::LayoutDiagramA({left, top, right, bottom},
                                       ScreenDrawingAAxes(yMin, yMax, 0, yDivision, xMin, xMax, 0, xDivision), frame,
                                       font),
                      areaLeft, areaTop, areaRight, areaBottom);
    // True on every path; the library's layout result is a rectangle, with no failure to report.
    return true;
}

bool ScreenDrawing::LayoutDiagramA(float yMin, float yMax, float yDivision, float xMin, float xMax, float xDivision,
                                   int top, int left, int bottom, int right, int& areaTop, int& areaLeft,
                                   int& areaBottom, int& areaRight, int frame, int& font)
{
    ScreenDrawingAOut(::LayoutDiagramA({left, top, right, bottom},
                                       ScreenDrawingAAxes(yMin, yMax, 0, yDivision, xMin, xMax, 0, xDivision), frame,
                                       font),
                      areaLeft, areaTop, areaRight, areaBottom);
    return true;
}

// Division and tic change places on the way to ScreenDrawingAAxes: with yDivision 10 and yTic 2
// the helper is given 2, then 10. The font also moves ahead of the colours, and the grid flag and
// its colour go last.
void ScreenDrawing::DrawDiagramAC(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, float yMin,
                                  float yMax, float yDivision, float yTic, float xMin, float xMax, float xDivision,
                                  float xTic, int frame, int bgColor, int scaleColor, int font, int grid, int gridColor)
{
    ::DrawDiagramAC({x1, y1, x2, y2}, {left, top, right, bottom},
                    ScreenDrawingAAxes(yMin, yMax, yTic, yDivision, xMin, xMax, xTic, xDivision), frame, font, bgColor,
                    scaleColor, grid, gridColor);
}

// Turns division and tic round as DrawDiagramAC does; the colours and the grid are left out of the
// grey call.
void ScreenDrawing::DrawDiagramA(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, float yMin,
                                 float yMax, float yDivision, float yTic, float xMin, float xMax, float xDivision,
                                 float xTic, int frame, int font)
{
    ::DrawDiagramA({x1, y1, x2, y2}, {left, top, right, bottom},
                   ScreenDrawingAAxes(yMin, yMax, yTic, yDivision, xMin, xMax, xTic, xDivision), frame, font);
}

// ----- speedometers

int ScreenDrawing::LayoutSpeedometerAC(int left, int top, int r, int angle, int, int& boxLeft, int& boxTop,
                                       int& boxRight, int& boxBottom, int& font, int needle)
{
    ChartRectA box;
    // A zero result leaves at once, so the four box outputs keep whatever the caller had in them.
    // Callers must check for 0 before using the box.
    if (!::LayoutSpeedometerAC(left, top, r, angle, box, font, needle))
        return 0;
    ScreenDrawingAOut(box, boxLeft, boxTop, boxRight, boxBottom);
    return 1;
}

// Fails in the same way as LayoutSpeedometerAC, with 0 and the box outputs untouched. The needle
// is not part of the grey layout, and the unnamed int is ignored.
int ScreenDrawing::LayoutSpeedometerA(int left, int top, int r, int angle, int, int& boxLeft, int& boxTop,
                                      int& boxRight, int& boxBottom, int& font)
{
    ChartRectA box;
    if (!::LayoutSpeedometerA(left, top, r, angle, box, font))
        return 0;
    ScreenDrawingAOut(box, boxLeft, boxTop, boxRight, boxBottom);
    return 1;
}

// The scale struct is filled as minimum, maximum, tic, division, while this entry receives the
// division before the tic. Both are float, so passing them in the order received would compile and
// exchange the two spacings.
void ScreenDrawing::DrawSpeedometerAC(int cx, int cy, int boxLeft, int boxTop, int boxRight, int boxBottom, int r,
                                      int angle, float min, float max, float division, float tic, int frame, int needle,
                                      int, int font, int bgColor, int scaleColor, int needleColor, int barColor1,
                                      int barColor2, int barColor3, float barValue1, float barValue2, int indicator)
{
    SpeedometerColorsA colors;
    colors.frame = bgColor;
    colors.scale = scaleColor;
    colors.needle = needleColor;
    // The three bar colours keep their order, and only two limits go with them, since two
    // boundaries are enough to split a scale into three zones.
    colors.zones[0] = barColor1;
    colors.zones[1] = barColor2;
    colors.zones[2] = barColor3;
    colors.limits[0] = barValue1;
    colors.limits[1] = barValue2;
    ::DrawSpeedometerAC(cx, cy, {boxLeft, boxTop, boxRight, boxBottom}, r, angle, DialScaleA{min, max, tic, division},
                        frame, needle, font, colors, indicator);
}

// Reorders tic and division just as DrawSpeedometerAC does, and needs no colour struct. The box
// has to come from a LayoutSpeedometerA call that returned 1.
void ScreenDrawing::DrawSpeedometerA(int cx, int cy, int boxLeft, int boxTop, int boxRight, int boxBottom, int r,
                                     int angle, float min, float max, float division, float tic, int frame, int needle,
                                     int, int font)
{
    ::DrawSpeedometerA(cx, cy, {boxLeft, boxTop, boxRight, boxBottom}, r, angle, DialScaleA{min, max, tic, division},
                       frame, needle, font);
}

// ----- VU meters

void ScreenDrawing::LayoutVUMeterAC(int x, int y, int right, int bottom, int& dialLeft, int& dialTop, int& dialRight,
                                    int& dialBottom, int frame, float min, float max, float division, int& font)
{
    // The outputs here already run left, top, right, bottom, so they line up with the unpacking
    // helper without reordering. There is no result to check, unlike the speedometer layout.
    ScreenDrawingAOut(::LayoutVUMeterAC({x, y, right, bottom}, min, max, division, frame, font), dialLeft, dialTop,
                      dialRight, dialBottom);
}

void ScreenDrawing::LayoutVUMeterA(int x, int y, int right, int bottom, int& dialLeft, int& dialTop, int& dialRight,
                                   int& dialBottom, int frame, float min, float max, float division, int& font)
{
    ScreenDrawingAOut(::LayoutVUMeterA({x, y, right, bottom}, min, max, division, frame, font), dialLeft, dialTop,
                      dialRight, dialBottom);
}

// Tic and division arrive in the order DialScaleA takes them, so nothing is exchanged here, in
// contrast to the speedometers. The dial rectangle and font are the ones LayoutVUMeterAC hands
// out.
void ScreenDrawing::DrawVUMeterAC(int x, int y, int right, int bottom, int dialLeft, int dialTop, int dialRight,
                                  int dialBottom, int frame, float min, float max, float tic, float division,
                                  int needle, int realScale, int font, int bgColor, int scaleColor, int needleColor)
{
    ::DrawVUMeterAC({x, y, right, bottom}, {dialLeft, dialTop, dialRight, dialBottom}, frame,
                    DialScaleA{min, max, tic, division}, needle, realScale, font, bgColor, scaleColor, needleColor);
}

void ScreenDrawing::DrawVUMeterA(int x, int y, int right, int bottom, int dialLeft, int dialTop, int dialRight,
                                 int dialBottom, int frame, float min, float max, float tic, float division, int needle,
                                 int realScale, int font)
{
    ::DrawVUMeterA({x, y, right, bottom}, {dialLeft, dialTop, dialRight, dialBottom}, frame,
                   DialScaleA{min, max, tic, division}, needle, realScale, font);
}

// ----- analog clocks

void ScreenDrawing::DrawAnalogClockAC(int cx, int cy, int r, int seconds, int frame, int bgColor, int, int handColor,
                                      int)
{
    ::DrawAnalogClockAC(cx, cy, r, seconds, frame, bgColor, handColor);
}

void ScreenDrawing::DrawClockDialA(int cx, int cy, int r, int seconds, int frame, int)
{
    ::DrawClockDialA(cx, cy, r, seconds, frame);
}

void ScreenDrawing::DrawClockHandsA(int x, int y, int r, int seconds, int hour, int minute, int second, int, int force,
                                    int)
{
    // The state object is new for every call, so nothing the library records in it carries over to
    // the next one. The force argument is passed on behind it, and the two unnamed ints are
    // ignored.
    ClockStateA state;
    ::DrawClockHandsA(x, y, r, seconds, hour, minute, second, state, force);
}
