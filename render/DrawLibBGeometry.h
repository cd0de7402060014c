#pragma once
// Drawing library B, its geometry: the quarter-wave sine table and the
// angle arithmetic that its ellipse, arc and dial drawing build on, and
// that the shape encoders use to find how far a drawing reaches.
//
// Angles in table steps go 1080 to the turn (three to the degree); angle
// 0 points along +x and angles grow clockwise on the screen (y down), so
// 270 degrees points up. Values are Q15 (32767 is 1).

// The sine of an angle in table steps, any angle (negative ones and those
// beyond the turn are taken round).
int SinB(int steps);
// The sine and cosine of an angle in degrees.
int SinDegB(int degrees);
int CosDegB(int degrees);
#include "platform/base/CString.h"

// r times the sine (cosine) of an angle in table steps, in whole pixels:
// (r x value) >> 15, plus 1 for a negative value.
int MulSinB(int r, int steps);
int MulCosB(int r, int steps);
int MulSinDegB(int r, int degrees);
int MulCosDegB(int r, int degrees);
// The high 16 bits of a 16.16 fixed-point angle, plus 1 when its low 16
// bits are above 0xFF00.
int RoundHighWordB(long value);

// The cell and the blank columns and rows at its right and bottom of the
// built-in fonts: 0 5x5, 1 8x8, 2 8x16, 3 16x8, 4 16x16, 5 32x32. Any
// other font number has size 0.
void GetFontCellSizeB(int font, int& width, int& height);
void GetFontGapB(int font, int& gapX, int& gapY);

// The characters of the longest of the "%g" texts of a scale's minimum,
// maximum and step: the width of the widest scale label.
int GetScaleLabelWidthB(double minimum, double maximum, double step);

// The time of day in a time pattern: walking the pattern from its end,
// each "H", "M" and "S" takes the next character from the end of the
// hour, minute or second text (minutes and seconds two digits, the hour
// without a leading zero and a single-digit hour after a blank; a blank
// once a text is used up); other characters are copied. Without seconds
// the pattern ends before its first "S", and before the separator in
// front of it.
void FormatDateTimeB(CString& text, unsigned hours, unsigned minutes, unsigned seconds, int withoutSeconds,
                     const CString& pattern);
