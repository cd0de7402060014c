#pragma once
// Drawing library A's round instruments: the speedometer, the VU meter and
// the analog clock, with the needles, dial scales and colour zones they are
// built from. Angles are table angles (1080 to the turn, 0 along +x,
// growing clockwise on the screen; 810 points up, 270 down). A dial of S
// degrees runs from 810 - 3S/2 to 810 + 3S/2, taken round the turn; a full
// circle ends one degree (3) before its start.

#include "render/DrawLibACharts.h"

struct DialSpanA {
    int start = 0, end = 0, s = 0; // s: the span in table angles
};
DialSpanA DialSpanOfA(int degrees);

// ----- speedometer
// The bounding box and scale font of a dial whose square starts at (x, y);
// 0 when its centre or box leaves the display. The colour half checks the
// display only when checkDisplay is set.
int LayoutSpeedometerA(int x, int y, int r, int degrees, ChartRectA& box, int& font);
int LayoutSpeedometerAC(int x, int y, int r, int degrees, ChartRectA& box, int& font, int checkDisplay);
struct DialScaleA {
    float min = 0, max = 0, minor = 0, major = 0;
};
void DrawSpeedometerA(int cx, int cy, const ChartRectA& frame, int r, int degrees, const DialScaleA& scale, int framed,
                      int needle, int font);
struct SpeedometerColorsA {
    int frame = 0, scale = 15, needle = 15;
    int zones[3] = {0, 0, 0};
    float limits[2] = {0, 0};
};
void DrawSpeedometerAC(int cx, int cy, const ChartRectA& frame, int r, int degrees, const DialScaleA& scale,
                       int frameStyle, int needle, int font, const SpeedometerColorsA& colors, int dialStyle);
// Minor dots and major marks with "%g" labels along the dial from its
// start over s table angles.
void DrawDialScaleA(int cx, int cy, int r, int s, const DialScaleA& scale, int font);
void DrawDialScaleAC(int cx, int cy, int r, int s, const DialScaleA& scale, int font, int color);
// Radial lines from r to r + 10 over the span, each in the colour of its
// zone (up to limit1, up to limit2, the rest; table angles).
void DrawDialZonesAC(int cx, int cy, int r, int start, int s, int limit1, int limit2, const int colors[3]);
// A needle from the centre to radius len, wide or narrow, with a hub.
void DrawNeedleA(int cx, int cy, int len, int angle, int wide, int hub);
void DrawNeedleAC(int cx, int cy, int len, int angle, int color, int wide, int hub);

// ----- VU meter
ChartRectA LayoutVUMeterA(const ChartRectA& r, float min, float max, float major, int framed, int& font);
ChartRectA LayoutVUMeterAC(const ChartRectA& r, float min, float max, float major, int frameStyle, int& font);
void DrawVUMeterA(const ChartRectA& r, const ChartRectA& scaleRect, int framed, const DialScaleA& scale, int needle,
                  int floatLabels, int font);
void DrawVUMeterAC(const ChartRectA& r, const ChartRectA& scaleRect, int frameStyle, const DialScaleA& scale,
                   int needle, int floatLabels, int font, int frameColor, int scaleColor, int needleColor);
// The arc from 236 to 304 degrees and its ticks; answers the number of
// ticks drawn.
int DrawVUScaleA(int left, int right, const ChartRectA& scaleRect, const DialScaleA& scale, int floatLabels, int font);
int DrawVUScaleAC(int left, int right, const ChartRectA& scaleRect, const DialScaleA& scale, int floatLabels, int font,
                  int color);
// A tick of size pixels stepping away from the centre, and its label
// (null for none) centred above it.
void DrawVUTickA(int x, int y, int size, int angle, const char* label, int font);
void DrawVUTickAC(int x, int y, int size, int angle, const char* label, int color, int font);
void DrawVUNeedleA(int cx, int cy, int r, int angle, int baseY);
void DrawVUNeedleAC(int cx, int cy, int r, int angle, int baseY, int color);

// ----- analog clock
// The time last drawn, so that a redraw erases the old hands first.
struct ClockStateA {
    int hour = -1, minute = -1, second = -1;
};
void DrawClockDialA(int cx, int cy, int r, int secondsShown, int framed);
void DrawAnalogClockAC(int cx, int cy, int r, int secondsShown, int frameStyle, int color, int handColor);
// The hands of a clock whose square starts at (x, y); force draws the
// given time without erasing and leaves the state.
void DrawClockHandsA(int x, int y, int r, int secondsShown, int hour, int minute, int second, ClockStateA& state,
                     int force);
void DrawClockHandsAC(int x, int y, int r, int secondsShown, int background, int handColor, int hour, int minute,
                      int second, ClockStateA& state, int force);
