#pragma once
// The K-series trend preview drawn with the colour raster primitives: the
// layout of the curve area and label font, the frame, the scales, the time
// axis with clock-time labels, the grid and two sample curves, as the
// terminal shows an empty trend. The time axis ends at a fixed moment
// whose time of day is 23:00:00. Scale codes: 0 none, 1 left, 2 right,
// 3 both; times are whole seconds.

#include "platform/base/CString.h"

class TerminalDrawing;

// The end of every preview time axis.
constexpr unsigned long kTrendPreviewEndTime = 946767600UL;

// The curve area and the label font f for the rectangle: half a time label
// on each side, the Y labels' room beside a scale, the frame's margin and
// the 31 pixels a touch model keeps at the bottom; the font gets smaller
// while a division of step would be lower than a label. With a zero step
// or an empty Y range the font stays as its size class gives it.
void LayoutTrendC(float yMin, float yMax, int scale, int top, int left, int bottom, int right, int& areaTop,
                  int& areaLeft, int& areaBottom, int& areaRight, int shortTime, int frame, float step, int& font,
                  int touch);

// Frame, curve-area box, scales, time axis (timeAxis set), grid and the
// two sample curves.
void DrawTrendC(TerminalDrawing& d, int x, int y, int right, int bottom, int areaLeft, int areaTop, int areaRight,
                int areaBottom, float yMin, float yMax, float yTic, float yDivision, int scale, unsigned long timeRange,
                unsigned long timeDivision, unsigned long timeTic, int timeAxis, int frame, int grid, int font,
                int bgColor, int scaleColor, int gridColor, int plotColor1, int plotColor2, int touch);

// Tics every timeTic and labelled divisions every timeDivision below the
// curve area, the right edge standing for endTime. Nothing is drawn of
// tics or divisions that the time range cannot hold (a zero range, or a
// step longer than the range).
void DrawTrendTimeAxisC(TerminalDrawing& d, int x, int right, int areaLeft, int areaTop, int areaRight, int axisY,
                        unsigned long timeRange, unsigned long timeDivision, unsigned long timeTic,
                        unsigned long endTime, int shortTime, int frame, int font, int bgColor, int scaleColor);

// Vertical grid lines on the time tics and horizontal ones on the Y tics
// (or divisions).
void DrawTrendGridC(TerminalDrawing& d, int areaLeft, int areaTop, int areaRight, int areaBottom, float yMax,
                    float yMin, unsigned long timeRange, unsigned long timeTic, float yTic, float yDivision,
                    unsigned long endTime, int gridColor);

// The time of day of a time value, in the project's time format.
void FormatTrendClock(unsigned long time, CString& text, int shortTime);
// A time of day in the project's time format, without seconds when
// shortTime is set.
void FormatTrendTime(CString& text, unsigned hours, unsigned minutes, unsigned seconds, int shortTime);
