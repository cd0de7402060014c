#pragma once
// Drawing library A's linear gauges and charts: bar graph, slider, trend
// (with its time axis) and diagram, each with a layout that fits the scale
// font and finds the inner rectangle (the bar, the slider track, the curve
// or plot area) and a draw routine for the frame, the axes, the scales and
// the fixed parts. Both halves share the geometry: the pattern half (A)
// draws monochrome, the colour half (AC) in the object's colours. The value
// of a bar or slider and live curves are not drawn here.
//
// Rectangles are (x1, y1)-(x2, y2), ends inclusive. Steps are 32-bit
// floats; a step of 0 draws no ticks or labels of its kind and stops the
// font fitting. Degenerate settings (max = min, a step above the range, a
// span or interval of 0) draw nothing of that scale or grid.

#include "platform/base/CString.h"

struct ChartRectA {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// ----- bar graph (direction 0 up, 1 down, 2 right, 3 left, 4 and above:
// the bar is the rectangle itself)
// indicator: room for the min/max indicator beside the bar.
ChartRectA LayoutBarGraphA(const ChartRectA& r, int scale, int framed, float min, float max, float major, int direction,
                           int indicator, int& font);
// The colour half's layout is the same geometry.
ChartRectA LayoutBarGraphAC(const ChartRectA& r, int scale, int frameStyle, float min, float max, float major,
                            int direction, int indicator, int& font);
void DrawBarGraphA(const ChartRectA& r, const ChartRectA& bar, int barFrame, int scale, int framed, float min,
                   float max, float minor, float major, int direction, int font);
void DrawBarGraphAC(const ChartRectA& r, const ChartRectA& bar, int barFrame, int scale, int frameStyle, float min,
                    float max, float minor, float major, int direction, int font, int frameColor, int scaleColor);

// ----- slider (horizontal, else upwards)
ChartRectA LayoutSliderA(const ChartRectA& r, float min, float max, float major, int horizontal, int framed, int& font);
ChartRectA LayoutSliderAC(const ChartRectA& r, float min, float max, float major, int horizontal, int frameStyle,
                          int& font);
void DrawSliderA(const ChartRectA& r, const ChartRectA& track, int font, float min, float max, float minor, float major,
                 int horizontal, int framed, int knob);
void DrawSliderAC(const ChartRectA& r, const ChartRectA& track, int font, float min, float max, float minor,
                  float major, int horizontal, int frameStyle, int knob, int frameColor, int scaleColor, int knobColor);
void DrawSliderKnobHA(int x1, int y1, int x2, int y2);
void DrawSliderKnobVA(int x1, int y1, int x2, int y2);
void DrawSliderKnobHAC(int x1, int y1, int x2, int y2, int knobColor);
void DrawSliderKnobVAC(int x1, int y1, int x2, int y2, int knobColor);

// ----- trend (scale side 0 none, 1 left, 2 right, 3 both; times in
// seconds)
// The fixed sample moment that the editor's time axes end at.
constexpr long kTrendSampleEndA = 946767600;
// alarmStrip: the colour half's alarm strip below the trend.
ChartRectA LayoutTrendA(const ChartRectA& r, float min, float max, int side, int noSeconds, int framed, float major,
                        int& font);
ChartRectA LayoutTrendAC(const ChartRectA& r, float min, float max, int side, int noSeconds, int frameStyle,
                         float major, int alarmStrip, int& font);
struct TrendTimeA {
    long span = 0, labelInterval = 0, gridInterval = 0;
};
void DrawTrendA(const ChartRectA& r, const ChartRectA& area, float min, float max, float minor, float major, int side,
                const TrendTimeA& time, int timeAxis, int framed, int font);
struct TrendColorsA {
    int frame = 0, scale = 15, text = 15, grid = 7;
    unsigned char curves[6] = {254, 254, 254, 254, 254, 254};
};
void DrawTrendAC(const ChartRectA& r, const ChartRectA& area, float min, float max, float minor, float major, int side,
                 const TrendTimeA& time, int timeAxis, int frameStyle, int grid, int font, const TrendColorsA& colors,
                 int alarmStrip);
// The time axis below a curve area (l, t, r) at row y between the object's
// edges; answers the text of its last label (empty without labels).
CString DrawTrendTimeAxisA(int objLeft, int objRight, const ChartRectA& area, int y, const TrendTimeA& time,
                           long endTime, int noSeconds, int framed, int font);
CString DrawTrendTimeAxisAC(int objLeft, int objRight, const ChartRectA& area, int y, const TrendTimeA& time,
                            long endTime, int noSeconds, int framed, int font, int textColor, int background);

// ----- diagram
struct DiagramAxesA {
    float yMin = 0, yMax = 0, yMinor = 0, yMajor = 0, xMin = 0, xMax = 0, xMinor = 0, xMajor = 0;
};
ChartRectA LayoutDiagramA(const ChartRectA& r, const DiagramAxesA& axes, int framed, int& font);
void DrawDiagramA(const ChartRectA& r, const ChartRectA& area, const DiagramAxesA& axes, int framed, int font);
void DrawDiagramAC(const ChartRectA& r, const ChartRectA& area, const DiagramAxesA& axes, int frameStyle, int font,
                   int frameColor, int scaleColor, int grid, int gridColor);
void DrawDiagramGridAC(const ChartRectA& area, const DiagramAxesA& axes, int gridColor);
