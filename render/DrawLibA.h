#pragma once
// Drawing library A: the screen objects of the newer terminal families as
// their firmware draws them, in two halves. The pattern half (names ending
// in A) draws the monochrome look with two inks, grey dash patterns and an
// inverting pixel mode (render/DrawLibAState.h) through the pattern
// operations of the screen facade; the colour half (names ending in AC)
// draws in terminal colours with the raster primitives. This is what both
// halves share: lines, boxes, frames, ellipses and arcs, library A's eight
// fonts and its text routines, its scale, the text box with alignment and
// the value, time and clock texts.
//
// Plain functions over process-wide state (user-interface thread only);
// every routine that changes the pixel mode, the pattern or the line width
// puts it back. Drawing never fails: no screen, the transparent colour and
// out-of-range input draw nothing. Angles in degrees run clockwise on the
// screen from +x; r is a vertical radius and ratio the vertical radius
// divided by the horizontal one.
//
// Fonts (attribute byte: bits 0-4 the font, bit 5 scaled text, bit 6
// opaque background, bit 7 inverse): 0 5x5, 1 6x8, 2 8x8, 3 8x16, 4 16x8
// (8x8 glyphs two wide), 5 12x16 (6x8 glyphs two by two), 6 16x16 (8x16
// glyphs two wide), 7 32x32 (8x16 glyphs four wide, two high). Library A's
// digit 0 carries a dot in its middle in the 6x8, 8x8 and 8x16 glyphs.

#include "platform/base/CString.h"
#include "render/DrawLibAState.h"
#include "render/RasterPrimitives.h"

#include <cstdint>

// ----- lines, boxes and frames of the pattern half (grey: a pattern number)
// Straight lines fill the line's box of the current width; a slanted line
// walks with 8-bit coordinates and deltas (they wrap at 256) and draws the
// steps the step flags allow, 2 (w / 2) + 1 pixels across.
void DrawLineA(int x1, int y1, int x2, int y2, int grey);
void DrawRectangleA(int x1, int y1, int x2, int y2, int grey);
// Column by column when the box is narrower than half its height, else row
// by row; grey alternates patterns 1 and 2 from line to line.
void FillBoxA(int x1, int y1, int x2, int y2, int grey);
// The double frame with its shadow lines inside.
void Frame3DA(int x1, int y1, int x2, int y2);
// Depth 3 the double frame, any other a plain rectangle; erase clears the
// box first. The line width is 1 for the call.
void Draw3DFrameA(int x1, int y1, int x2, int y2, int erase, int depth);
// The line from (x, y) to the point at radius r and table angle a.
void DrawRadiusA(int x, int y, int r, int angle);
void DrawRadiusExA(int x, int y, int r, int angle, int& outX, int& outY, int draw);

// ----- ellipses and arcs
// The outline in rings of the line width, its points in the pixel mode
// under the step flags; the filled form draws vertical spans.
void DrawEllipseA(int cx, int cy, int r, float ratio, int grey);
void FillEllipseA(int cx, int cy, int r, float ratio, int grey);
// The part from startDeg to endDeg; answers the largest y it plotted (cy
// when it plotted nothing). A range of 360 degrees or more is the whole
// outline.
int DrawArcA(int cx, int cy, int r, int startDeg, int endDeg, float ratio, int grey);
// The same walks in a colour with the raster line width and no steps.
void DrawEllipseAC(int cx, int cy, int r, int color, float ratio);
void FillEllipseAC(int cx, int cy, int r, int color, float ratio);
int DrawArcAC(int cx, int cy, int r, int startDeg, int endDeg, int color, float ratio);
// The arc in the colour's two shades: with raised, 135 to 315 degrees (the
// upper left) light and the rest dark, reversed when not raised; a plain
// arc on a monochrome display. Answers the largest y drawn.
int DrawShadedArcAC(int cx, int cy, int r, int startDeg, int endDeg, int color, float ratio, int raised);

// ----- fonts and texts of the pattern half
// 437, 850, 852, 866 or 869 (the code page of the built-in fonts).
void SelectCodePageA(int codePage);
// The cell of a font; other numbers leave the outputs (size) or give 0, 0
// (gap).
void GetFontCellSizeA(int font, int& width, int& height);
void GetFontCellGapA(int font, int& gapX, int& gapY);
// Library A's stored glyph of an 8-bit character in a family
// (render/TerminalFonts.h), or null.
const uint8_t* GetGlyphA(int family, int ch);
void DrawCharA(int x, int y, unsigned ch, int attr);
// The 16 x 16 glyph reduced to the font; its top row is y - 1.
void DrawUnicodeCharA(int x, int y, unsigned code, int attr);
// Clears count cells of the font.
void EraseCellsA(int x, int y, int attr, int count);
// void* texts are 8-bit or 16-bit by the text mode (TextIsUnicode).
void DrawFontTextA(int x, int y, const void* text, int attr);
void DrawOemTextA(int x, int y, const char* text, int attr);
// Centred on (x, y) both ways; between x1 and x2 (never left of x1);
// across x only.
void DrawTextCentredA(int x, int y, const void* text, int attr);
void DrawOemTextCentredA(int x, int y, const char* text, int attr);
void DrawTextBetweenA(int x1, int x2, int y, const void* text, int attr);
void DrawOemTextBetweenA(int x1, int x2, int y, const char* text, int attr);
void DrawTextCentredXA(int x, int y, const void* text, int attr);
// In a frame of depth (3 the double frame, else a rectangle).
void DrawFramedTextA(int x, int y, const void* text, int attr, int depth);
void DrawFramedTextCentredA(int x, int y, const void* text, int attr, int depth);

// The scaled text (attr bit 5) in the rectangle, plotted in the pixel mode
// (inverse and opaque from attr; flags bit 6 underlines, bit 7 italic);
// without bit 5 the text in its font at (x1, y1).
void DrawTextScaledA(int x1, int y1, const void* text, int attr, int x2, int y2, int spacing, int flags);
// Scaled into the rectangle (narrowed to `reserved` characters' room when
// not 0), or centred between x1 and x2 in its font.
void DrawTextFittedA(int x1, int y1, const void* text, int attr, int x2, int y2, int flags, int reserved);

// ----- text boxes
// A box of `length` characters: align 0 puts the text at its start, 2
// ends it at character length (a longer text keeps its first characters);
// out receives length characters and the end (the text mode's kind).
void AlignTextInBoxA(void* out, const void* text, int length, int align);
// The text in its box at (x1, y1): the frame when framePass is set (framed:
// the double frame; frameStyle: a 3-D button in colour), else the cleared
// text area and the text aligned (1 centred, 0 left, 2 right) in at most 48
// (pattern half) or 101 (colour half) characters. Attribute code 32 and
// font 127 scale into the rectangle to (x2, y2); other fonts take their
// box's size.
void DrawTextBoxA(int x1, int y1, int attr, int length, int align, const void* text, int framed, int x2, int y2,
                  int flags, int framePass);
void DrawTextBoxAC(int x1, int y1, int font, int length, int align, const void* text, int frameStyle, int color, int fg,
                   int x2, int y2, int flags, int framePass);

// ----- scale
// The raster primitives' scale (its record, directions and rules) with
// plotted ticks and library A's fonts for the labels.
int DrawScaleA(const ScaleRecord& scale);

// ----- value, time and clock texts
struct ValueFormatA {
    // The raw value; packed decimal (type 7) takes its four integer digits
    // from value and its four fraction digits from fraction.
    uint32_t value = 0;
    uint32_t fraction = 0;
    int width = 0;
    int decimals = 0;
    // 0 signed 16-bit, 1 unsigned 16-bit, 2 signed 32-bit, 3 unsigned
    // 32-bit, 7 packed decimal, 8 float by its bits ("%g"), 13 float by
    // its bits with decimals, 19 and 20 seconds (20: three-digit days).
    int type = 0;
    float scale = 1;
    float offset = 0;
    // Bit 2 a raw integer form: bit 1 unsigned field, else bit 0 signed
    // field, else bit 5 "lu", else bit 4 "ld".
    unsigned flags = 0;
    char fill = ' ';
    // The analog numeric object's form: types 0 to 3, 5 and 6 are signed
    // 32-bit and packed decimal shows at most 4 decimals.
    bool analog = false;
    // A time text longer than the width keeps its first characters (else
    // its last).
    bool cutKeepsFirst = false;
};
// The text of the value, leading blanks up to the width turned into the
// fill character and cut at the width (time types by FormatTimeValueA).
CString FormatValueA(const ValueFormatA& format);
// Zero fill: leading blanks become "0", a leading "-" moves to the front.
CString ZeroFillA(const CString& text);
// Seconds as "d hh:mm:ss" (days and time as present; with decimals the
// seconds keep their fraction; threeDigitDays always "ddd hh:mm:ss"), cut
// to width from the start (cutKeepsFirst) or the end.
CString FormatTimeValueA(double seconds, int width, int decimals, bool threeDigitDays, bool cutKeepsFirst);
// The clock text of the PC's local time now (or of `when`): the weekday,
// date and time as asked, blank-separated; in 12-hour mode the hour runs 1
// to 12 and "a" or "p" follows the time.
struct DateTimeB;
CString FormatClockTextA(int weekday, int date, int time, int twelveHours, const DateTimeB* when = nullptr);
// The time of day of a second count in the project's time pattern.
CString FormatTimeOfDayA(long seconds, int noSeconds);
// The same with the hours of whole days added (addDays) or taken round.
CString FormatHoursAC(long seconds, int noSeconds, int addDays);
