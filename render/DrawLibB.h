#pragma once
// Drawing library B: the graphic objects as the older monochrome terminals
// draw them. 8-bit fonts magnified by pixel doubling, lines of a width with
// an 8-step dash pattern, double frames, ellipses and arcs, integer and real
// scales, meters, bars, clocks, trend and diagram axes, and the date and
// time texts that drawing library A shares.
//
// Plain functions over process-wide state (user-interface thread only): the
// caller sets the line width and the dash pattern before drawing and puts
// them back afterwards. Coordinates are terminal pixels, x right and y
// down, ends inclusive; every pixel goes through the screen facade.
//
// Fonts: 0 5x5, 1 8x8, 2 8x16 (rows doubled), 3 16x8 (columns doubled), 4
// 16x16, 5 32x32 (every pixel 4 x 4); any other number draws nothing.

#include "platform/base/CString.h"
#include "render/DrawLibBGeometry.h"

#include <cstdint>

// ----- state
// The line width (8 bits, 1 at start) of lines, boxes, arcs and ellipses.
int GetLineWidthB();
void SetLineWidthB(int width);
// The dash pattern: 0 solid, 1 0xAA, 2 0x55; the table's entry 3 takes the
// byte of the last selected pattern, and the dash flags its bits, the most
// significant first.
void SetLinePatternB(int pattern);
int GetLinePatternB();
// Entry i (0 to 3) of the pattern table; whether dash flag k (0 to 7) is on.
int GetLinePatternByteB(int index);
bool GetDashFlagB(int k);
// 850 selects the 850 glyph tables, anything else the 437 ones.
void SelectCodePageB(int codePage);

// ----- glyphs and texts
// The 8 rows of an 8x8 glyph (codes 30 to 254) and the 5 rows of a 5x5
// glyph (codes 32 to 254, bit 3 leftmost) of the selected code page; null
// outside those ranges.
const uint8_t* GetGlyph8x8B(unsigned code);
const uint8_t* GetGlyph5x5B(unsigned code);
// The glyph's set pixels with its top-left corner at (x, y).
void DrawCharB(int x, int y, unsigned code, int font);
// Characters left to right, at most the first 256.
void DrawFontTextB(int x, int y, const char* text, int font);
// Blanks the box of length characters and writes the text cut to length.
void DrawPlainTextFieldB(int x, int y, int font, int length, const char* text);
// A blanked field of length letters "A".
void DrawAlarmBannerB(int x, int y, int font, int length);
// Centred on (x, y) both ways, or across x only.
void DrawTextCentredB(int x, int y, const char* text, int font);
void DrawTextCentredXB(int x, int y, const char* text, int font);
// The width of n characters of the font, less the trailing gap.
int TextWidthB(int characters, int font);
// Removes trailing blanks, tabs and line feeds in place.
void TrimRightB(char* text);
// The length of the longer of two texts; of the longest of 8 texts of at
// most 8 characters each.
int MaxLengthB(const char* a, const char* b);
int MaxLength8B(const char* const texts[8]);

// ----- lines and areas (current width and pattern)
void DrawLineB(int x1, int y1, int x2, int y2);
void DrawRectangleB(int x1, int y1, int x2, int y2);
// The double frame of the older look, with a shadow line inside.
void DrawFrame3DB(int x1, int y1, int x2, int y2);
// Filled with lines of the current pattern; pattern 1 checkers. The pattern
// number is kept.
void FillBoxB(int x1, int y1, int x2, int y2);
// With checker set, pattern 1 or 2 by the parity of (x1, y1); then the line.
void FillLineCheckerB(int x1, int y1, int x2, int y2, int checker);
// An ellipse of vertical radius r and horizontal radius r / aspect; the
// outline in rings of the line width with the dash flags, or filled.
void DrawEllipseB(int cx, int cy, int r, float aspect);
void FillEllipseB(int cx, int cy, int r, float aspect);
// The arc from start to end degrees, clockwise on the screen.
void DrawArcB(int cx, int cy, int r, int startDegrees, int endDegrees, float aspect);
// The line from the centre to the point at radius r and table angle a.
void DrawRadiusB(int cx, int cy, int r, int a);
void PolarPointB(int cx, int cy, int r, int a, int& x, int& y, int draw);
// A short radial mark of `length` pixels outwards from radius r at table
// angle a.
void DrawArcTickB(int cx, int cy, int r, int a, int length);

// ----- numbers, dates and times
// The decimal digits of the unsigned 16-bit value, at least "0".
CString FormatUnsignedB(int value);
// The number right-aligned in width characters over fill, cut to width.
CString FormatNumberFieldB(int value, int width, int unsignedDigits, char fill);
// The four BCD digits of the low 16 bits as a number.
int BcdToBinaryB(uint32_t value);
// The text of an analog value of a type (0 and 2 signed 32-bit, 1 unsigned
// 16-bit, 3 unsigned 32-bit, 7 BCD, 8 a single-precision real by its bits):
// scaled and offset unless flags bit 2 is set, written with width and
// decimals; leading blanks become fill, and the text is cut at width.
CString FormatAnalogValueB(int width, int decimals, int type, float offset, float scale, uint32_t value, unsigned flags,
                           char fill);

// The value text of FormatAnalogValueB from a value already converted from
// its type (raw is the value's bits for the raw integer forms, whose
// signed field takes the full 32 bits when signedWide is set); general
// writes "%g".
CString FormatConvertedValueB(double v, uint32_t raw, int width, int decimals, bool general, bool signedWide,
                              float offset, float scale, unsigned flags, char fill);
// A single-precision real by its bits; denormals, zero and patterns from
// negative infinity on give 0.
double FloatFromBitsB(uint32_t value);

struct DateTimeB {
    unsigned year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, weekday = 4; // 0 Sunday
};
// A count of seconds since 1970-01-01 00:00:00 split into its date and
// time of day.
DateTimeB SecondsToDateB(int64_t seconds);
// The PC's local time now, by the program's clock.
DateTimeB LocalNowB();
// The project's date and time patterns; defaults when there is no project.
void GetDateTimePatternsB(CString& date, CString& time);
// The time of day of a seconds count in the project's time pattern.
CString FormatTimeOfDayB(long seconds, int withoutSeconds);
// "D", "M" and "Y" of the date pattern take the day, month ("%02u") and
// year ("%04u") digits from the end backwards; the time as FormatDateTimeB.
void FillDateTimePatternsB(const DateTimeB& when, const CString& datePattern, const CString& timePattern, CString& date,
                           CString& time);
// The weekday ("Su" .. "Sa"), date and time as asked, blank-separated, of
// `when` (the PC's local time now when null).
CString FormatClockTextB(int weekday, int date, int time, const DateTimeB* when = nullptr);

// ----- scales
struct ScaleB {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double min = 0, max = 0, minorStep = 0, labelStep = 0;
    // 0 upwards on a column, 1 downwards; 2 and 4 rightwards on row y1 (4
    // with ticks and labels below), 3 leftwards.
    int direction = 0;
    // Ticks and labels right of x2 (directions 0 and 1).
    int rightSide = 0;
    int skipFirst = 0;
    int font = 0;
    // "%g" labels, the last tick on the axis end.
    int real = 0;
};
// Draws the ticks and labels; answers the widest label in characters. A
// degenerate step (an empty range, a step of 0 or more ticks than pixels)
// draws nothing.
int DrawScaleB(const ScaleB& scale);
// The widest of the integer texts of the two range ends.
int IntLabelCharsB(int a, int b);

// ----- objects
void DrawDigTextB(int x, int y, const char* offText, const char* onText, int font, int centre, int frame);
void DrawJumpB(int x, int y, int font, int positions, int centre, const char* text, int frame);
// adjust 1 centres.
void DrawMultipleChoiceB(int x, int y, const char* const texts[8], int font, int adjust, int frame);
void DrawAsciiB(int x, int y, int font, int positions, int centre, int frame);
void DrawAnaNumericB(int x, int y, int font, int positions, int decimals, int zeroFill, int centre, float offset,
                     float gain, int frame);
void DrawDigitalClockB(int x, int y, int weekday, int date, int time, int font, int frame);
void DrawAnalogClockB(int cx, int cy, int r, int frame);

// The bar's area inside a bar graph (directions 0 up, 1 down, 2 right, 3
// left); drawn, with its frame, axis, zero line, scale and outline.
void LayoutBarGraphB(int x, int y, int right, int bottom, int scale, int frame, double min, double max, int direction,
                     int reserve, int realScale, int& left, int& top, int& barRight, int& barBottom);
void DrawBarGraphB(int x, int y, int right, int bottom, int box, int scale, int frame, double min, double max,
                   double tic, double division, int direction, int reserve, int realScale);

void LayoutVUMeterB(int x, int y, int right, int bottom, int frame, double min, double max, int& left, int& top,
                    int& dialRight, int& dialBottom);
void DrawVUMeterB(int x, int y, int right, int bottom, int left, int top, int dialRight, int dialBottom, int frame,
                  double min, double max, double tic, double division, int needle, int realScale);

// The box of a speedometer dial of sweep degrees; 1.
int LayoutSpeedometerB(int cx, int cy, int r, int sweep, int frame, int& left, int& top, int& right, int& bottom);
void DrawSpeedometerB(int cx, int cy, int r, int left, int top, int right, int bottom, int sweep, double min,
                      double max, double division, double tic, int frame);

// direction 1 to the right, else upwards.
void LayoutSliderB(int x, int y, int right, int bottom, int frame, int direction, double min, double max, int& left,
                   int& top, int& slideRight, int& slideBottom);
void DrawSliderB(int x, int y, int right, int bottom, int left, int top, int slideRight, int slideBottom, double min,
                 double max, double tic, double division, int direction, int frame, int knob, int realScale);
void DrawSliderKnobB(int left, int top, int right, int bottom, int vertical);

// The trend's plot area (axes 1 left scale, 2 right, 3 both); 1.
int LayoutTrendB(int minValue, int maxValue, int axes, int x1, int y1, int x2, int y2, int shortLabels, int& left,
                 int& top, int& right, int& bottom);
void DrawTrendB(int minValue, int maxValue, int axes, int left, int top, int right, int bottom, long timeRange,
                long timeDivision, long timeTic, int scaleDivision, int scaleTic, int shortLabels);
// The time axis along row y from x1 to x2: ticks from the right end
// leftwards, the major ones labelled with the time of day counting back
// from 23:00:00.
void DrawTimeAxisB(int x1, int x2, int y, long timeRange, long major, long minor, int shortLabels);

// The diagram's plot area; 1.
int LayoutDiagramB(int x1, int y1, int x2, int y2, int yMin, int yMax, int xMin, int xMax, int& left, int& top,
                   int& right, int& bottom);
void DrawDiagramB(int left, int top, int right, int bottom, double yMin, double yMax, double yDivision, double yTic,
                  double xMin, double xMax, double xDivision, double xTic);
