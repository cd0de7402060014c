// The library-B routines of the installed drawing: drawing library B on
// the screen facade.

#include "render/DrawLibB.h"
#include "render/ScreenDrawing.h"

// The leading :: is needed here and in the forwards below: inside a member function the bare name
// finds the member first, so this call would recurse without end instead of reaching the library.
int ScreenDrawing::GetLinePatternB() { return ::GetLinePatternB(); }

// Nothing is kept here; the value goes straight to the library, so a caller that changes it reads
// the old one with GetLinePatternB first and puts it back afterwards.
void ScreenDrawing::SetLinePatternB(int pattern) { ::SetLinePatternB(pattern); }

int ScreenDrawing::GetLineWidthB() { return ::GetLineWidthB(); }

void ScreenDrawing::SetLineWidthB(int width) { ::SetLineWidthB(width); }

void ScreenDrawing::DrawLineB(int x1, int y1, int x2, int y2) { ::DrawLineB(x1, y1, x2, y2); }

void ScreenDrawing::DrawRectangleB(int x1, int y1, int x2, int y2) { ::DrawRectangleB(x1, y1, x2, y2); }

void ScreenDrawing::FillBoxB(int x1, int y1, int x2, int y2) { ::FillBoxB(x1, y1, x2, y2); }

// r is the vertical radius and aspect is vertical over horizontal, so r 40 with aspect 0.5 reaches
// 80 pixels to each side of cx.
void ScreenDrawing::DrawEllipseB(int cx, int cy, int r, float aspect) { ::DrawEllipseB(cx, cy, r, aspect); }

void ScreenDrawing::FillEllipseB(int cx, int cy, int r, float aspect) { ::FillEllipseB(cx, cy, r, aspect); }

void ScreenDrawing::DrawArcB(int cx, int cy, int r, int startDegrees, int endDegrees, float aspect)
{
    ::DrawArcB(cx, cy, r, startDegrees, endDegrees, aspect);
}

void ScreenDrawing::DrawFontTextB(int x, int y, const char* text, int font) { ::DrawFontTextB(x, y, text, font); }

void ScreenDrawing::DrawDigTextB(int x, int y, const char* offText, const char* onText, int font, int centre, int frame)
{
    ::DrawDigTextB(x, y, offText, onText, font, centre, frame);
}

void ScreenDrawing::DrawJumpB(int x, int y, int font, int positions, int centre, const char* text, int frame)
{
    ::DrawJumpB(x, y, font, positions, centre, text, frame);
}

// The 8 is not enforced by the language, since an array parameter is a pointer: the caller must
// supply eight entries, with an empty text for an unused choice.
void ScreenDrawing::DrawMultipleChoiceB(int x, int y, const char* const texts[8], int font, int adjust, int frame)
{
    ::DrawMultipleChoiceB(x, y, texts, font, adjust, frame);
}

void ScreenDrawing::DrawAsciiB(int x, int y, int font, int positions, int centre, int frame)
{
    ::DrawAsciiB(x, y, font, positions, centre, frame);
}

void ScreenDrawing::DrawAlarmBannerB(int x, int y, int font, int length) { ::DrawAlarmBannerB(x, y, font, length); }

// The four references are passed through to the library, and the caller hands the results to
// DrawTrendB as the plot rectangle. A result of 0 means no area was laid out, so test it before
// drawing.
int ScreenDrawing::LayoutTrendB(int minValue, int maxValue, int axes, int x1, int y1, int x2, int y2, int shortLabels,
                                int& left, int& top, int& right, int& bottom)
{
    return ::LayoutTrendB(minValue, maxValue, axes, x1, y1, x2, y2, shortLabels, left, top, right, bottom);
}

// The unnamed ints are the interface's outer rectangle. The library call takes the plot rectangle
// alone, so LayoutTrendB has to run first.
void ScreenDrawing::DrawTrendB(int minValue, int maxValue, int axes, int, int, int, int, int plotLeft, int plotTop,
                               int plotRight, int plotBottom, long timeRange, long timeDivision, long timeTic,
                               int scaleDivision, int scaleTic, int shortLabels)
{
    ::DrawTrendB(minValue, maxValue, axes, plotLeft, plotTop, plotRight, plotBottom, timeRange, timeDivision, timeTic,
                 scaleDivision, scaleTic, shortLabels);
}

// Yields the box that DrawSpeedometerB takes as left, top, right and bottom; centre, radius, sweep
// and frame should be the same in both calls, or the box belongs to another dial.
int ScreenDrawing::LayoutSpeedometerB(int cx, int cy, int r, int sweep, int frame, int& left, int& top, int& right,
                                      int& bottom)
{
    return ::LayoutSpeedometerB(cx, cy, r, sweep, frame, left, top, right, bottom);
}

void ScreenDrawing::PolarPointB(int cx, int cy, int r, int a, int& x, int& y, int draw)
{
    ::PolarPointB(cx, cy, r, a, x, y, draw);
}

void ScreenDrawing::DrawSpeedometerB(int cx, int cy, int r, int left, int top, int right, int bottom, int sweep,
                                     double minValue, double maxValue, double scaleDivision, double scaleTic, int frame)
{
    ::DrawSpeedometerB(cx, cy, r, left, top, right, bottom, sweep, minValue, maxValue, scaleDivision, scaleTic, frame);
}

void ScreenDrawing::DrawAnalogClockB(int cx, int cy, int r, int frame) { ::DrawAnalogClockB(cx, cy, r, frame); }

void ScreenDrawing::DrawDigitalClockB(int x, int y, int weekday, int date, int time, int font, int frame)
{
    ::DrawDigitalClockB(x, y, weekday, date, time, font, frame);
}

void ScreenDrawing::DrawAnaNumericB(int x, int y, int font, int positions, int decimals, int zeroFill, int centre,
                                    float offset, float gain, int frame)
{
    ::DrawAnaNumericB(x, y, font, positions, decimals, zeroFill, centre, offset, gain, frame);
}

void ScreenDrawing::DrawBarGraphB(int x, int y, int right, int bottom, int box, int scale, int frame, float min,
                                  float max, float tic, float division, int direction, int indicator, int realScale)
{
    ::DrawBarGraphB(x, y, right, bottom, box, scale, frame, min, max, tic, division, direction, indicator, realScale);
}

// Packs its arguments into a ScaleB, the one form the library's scale routine takes. The real
// field is not assigned here; that is what separates this method from DrawScaleFloatB.
void ScreenDrawing::DrawScaleB(int left, int top, int right, int bottom, int orientation, int min, int max, int tic,
                               int division)
{
    ScaleB s;
    s.x1 = left, s.y1 = top, s.x2 = right, s.y2 = bottom;
    s.direction = orientation;
    // The names change here: tic becomes minorStep and division becomes labelStep. With tic 5 and
    // division 20 the scale gets minorStep 5 and labelStep 20; exchanging them would still
    // compile.
    s.min = min, s.max = max, s.minorStep = tic, s.labelStep = division;
    ::DrawScaleB(s);
}

// Fills the same ScaleB fields from floats, so a change to the field mapping has to be made in
// both methods.
void ScreenDrawing::DrawScaleFloatB(int left, int top, int right, int bottom, int orientation, float min, float max,
                                    float tic, float division)
{
    ScaleB s;
    s.x1 = left, s.y1 = top, s.x2 = right, s.y2 = bottom;
    s.direction = orientation;
    s.min = min, s.max = max, s.minorStep = tic, s.labelStep = division;
    // Marks the values as real numbers; the library routine is the same one, so this flag is how
    // it is told to use real labels.
    s.real = 1;
    ::DrawScaleB(s);
}

void ScreenDrawing::DrawSliderKnobB(int left, int top, int right, int bottom, int vertical)
{
    ::DrawSliderKnobB(left, top, right, bottom, vertical);
}

void ScreenDrawing::DrawFrame3DB(int left, int top, int right, int bottom) { ::DrawFrame3DB(left, top, right, bottom); }

// The argument order differs between the two sides: the interface has the four dial references
// before frame, min and max, the library has them last.
void ScreenDrawing::LayoutVUMeterB(int x, int y, int right, int bottom, int& dialLeft, int& dialTop, int& dialRight,
                                   int& dialBottom, int frame, float min, float max)
{
    ::LayoutVUMeterB(x, y, right, bottom, frame, min, max, dialLeft, dialTop, dialRight, dialBottom);
}

// The unnamed int after division is the interface's logarithmic flag, which is not passed on. The
// dial rectangle is the one LayoutVUMeterB gave.
void ScreenDrawing::DrawVUMeterB(int x, int y, int right, int bottom, int dialLeft, int dialTop, int dialRight,
                                 int dialBottom, int frame, float min, float max, float tic, float division, int,
                                 int needle, int realScale)
{
    ::DrawVUMeterB(x, y, right, bottom, dialLeft, dialTop, dialRight, dialBottom, frame, min, max, tic, division,
                   needle, realScale);
}

// The unnamed float is the interface's division, which the library's layout does not take. Frame
// comes before direction here but after it in DrawSliderB; both are ints, so a mix-up compiles
// silently.
void ScreenDrawing::LayoutSliderB(int x, int y, int right, int bottom, int frame, int direction, float min, float max,
                                  float, int& left, int& top, int& grooveRight, int& grooveBottom)
{
    ::LayoutSliderB(x, y, right, bottom, frame, direction, min, max, left, top, grooveRight, grooveBottom);
}

// Takes the groove that LayoutSliderB gave for the same rectangle, range, frame and direction.
// knob fills the place the interface calls one.
void ScreenDrawing::DrawSliderB(int x, int y, int right, int bottom, int left, int top, int grooveRight,
                                int grooveBottom, float min, float max, float tic, float division, int direction,
                                int frame, int knob, int realScale)
{
    ::DrawSliderB(x, y, right, bottom, left, top, grooveRight, grooveBottom, min, max, tic, division, direction, frame,
                  knob, realScale);
}

bool ScreenDrawing::LayoutDiagramB(int x1, int y1, int x2, int y2, int yMin, int yMax, int xMin, int xMax, int& left,
                                   int& top, int& right, int& bottom)
{
    // The library answers an int and the interface a bool, so any value other than 0 counts as
    // laid out.
    return ::LayoutDiagramB(x1, y1, x2, y2, yMin, yMax, xMin, xMax, left, top, right, bottom) != 0;
}

// The outer rectangle and the point count are unnamed because the library call does not take them;
// it draws around the plot area from LayoutDiagramB. The y values come before the x values, as in
// that layout call.
void ScreenDrawing::DrawDiagramB(int, int, int, int, int left, int top, int right, int bottom, int, double yMin,
                                 double yMax, double yDivision, double yTic, double xMin, double xMax, double xDivision,
                                 double xTic)
{
    ::DrawDiagramB(left, top, right, bottom, yMin, yMax, yDivision, yTic, xMin, xMax, xDivision, xTic);
}
