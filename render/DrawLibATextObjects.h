#pragma once
// Drawing library A's text-like screen objects as the terminal shows them,
// with the editors' placeholders for live data: "A" characters for ASCII
// inputs and alarm banners, "L" for message-library texts, 0 for numeric
// values and the PC's local time for clocks. Pattern-half routines end in
// A (attr: library A's font attribute, framed: the double frame), colour
// ones in AC (font: a built-in font, 127 scaled; frameStyle 0 none, 1 and 2
// the two 3-D buttons; colour the box, fg the text). x2 and y2 are the
// object's right and bottom edges, used by scaled fonts; flags are the
// scaled text's style flags. The objects' own texts (jump, digital text,
// choices, key fields, touch-key lines) are in the text mode's form: 8-bit,
// or 16-bit where the project's texts are Unicode (TextIsUnicode); the
// texts made here go through TextToWide.
//
// Texts are cut to the text box's room (48 characters in the pattern half,
// 101 in the colour half); nothing here fails.

#include "render/DrawLibA.h"

// ----- text-box objects
// A text of the object's length: given, else the default (the text's own).
void DrawJumpA(int x1, int y1, int x2, int y2, int attr, int length, int align, const char* text, int framed,
               int flags);
void DrawJumpAC(int x1, int y1, int x2, int y2, int font, int length, int align, const char* text, int frameStyle,
                int color, int fg, int flags);
// The off text, or the on text when the off text is empty; length given,
// else the longer of the two.
void DrawDigTextA(int x1, int y1, int x2, int y2, int attr, int length, int align, const char* offText,
                  const char* onText, int framed, int flags);
void DrawDigTextAC(int x1, int y1, int x2, int y2, int font, int length, int align, const char* offText,
                   const char* onText, int frameStyle, int color, int fg, int flags);
// The first of the eight texts that is there (null or empty: missing);
// length given, else the longest.
void DrawMultipleChoiceA(int x1, int y1, int x2, int y2, int attr, int length, int align, const char* const texts[8],
                         int framed, int flags);
void DrawMultipleChoiceAC(int x1, int y1, int x2, int y2, int font, int length, int align, const char* const texts[8],
                          int frameStyle, int color, int fg, int flags);
// "A" length times in a cleared text area: align 2 right, 1 centred and
// fitted, 0 left.
void DrawAsciiA(int x1, int y1, int x2, int y2, int attr, int length, int align, int framed, int flags);
void DrawAsciiAC(int x1, int y1, int x2, int y2, int font, int length, int align, int frameStyle, int color, int fg,
                 int flags);
// "L" length times; length 0 takes the length of the message-library
// text of that number.
void DrawLibTextA(int x1, int y1, int x2, int y2, int attr, int length, int align, int textNumber, int framed,
                  int flags);
void DrawLibTextAC(int x1, int y1, int x2, int y2, int font, int length, int align, int textNumber, int frameStyle,
                   int color, int fg, int flags);
// "A" length times, left-aligned; the colour half's text is 0 on a
// coloured box, else 15.
void DrawAlarmBannerA(int x1, int y1, int x2, int y2, int attr, int length, int framed, int flags);
void DrawAlarmBannerAC(int x1, int y1, int x2, int y2, int font, int length, int frameStyle, int color, int flags);
// The value 0 in the object's format (width, decimals, type, scale,
// offset; types 19 and 20 the time format), filled with "-", or with
// zeros when zeroFill is set.
void DrawAnaNumericA(int x1, int y1, int x2, int y2, int attr, const ValueFormatA& format, int zeroFill, int align,
                     int framed, int flags);
void DrawAnaNumericAC(int x1, int y1, int x2, int y2, int font, const ValueFormatA& format, int zeroFill, int align,
                      int frameStyle, int color, int fg, int flags);
// The clock text of the local time (or of `when`), as long as it is.
void DrawDigitalClockA(int x1, int y1, int x2, int y2, int attr, int weekday, int date, int time, int twelveHours,
                       int align, int framed, int flags, const DateTimeB* when = nullptr);
void DrawDigitalClockAC(int x1, int y1, int x2, int y2, int font, int weekday, int date, int time, int twelveHours,
                        int align, int frameStyle, int color, int fg, int flags, const DateTimeB* when = nullptr);

// ----- numeric tables
struct NumericTableA {
    // The cells' value format (width, decimals, type, scale, offset, flags).
    ValueFormatA format;
    int zeroFill = 0;
    int align = 0;
    int columns = 1;
    int rows = 1;
    // 0 runs over the columns of a row first.
    int orientation = 0;
};
// The text box of a cell: the grid inside the frame's 4 pixels (framed)
// or the rectangle itself, cw = width / columns and ch = height / rows,
// the box 2 pixels in from the cell's corner and cw - 4 by ch - 4. False
// for a table without columns or rows.
bool GetTableCellBoxA(int x1, int y1, int x2, int y2, bool framed, int columns, int rows, int row, int column,
                      int& left, int& top, int& right, int& bottom);
// A table without columns or rows draws nothing.
void DrawNumericTableA(int x1, int y1, int x2, int y2, int attr, const NumericTableA& table, int framed, int flags);
void DrawNumericTableAC(int x1, int y1, int x2, int y2, int font, const NumericTableA& table, int frameStyle, int color,
                        int fg, int flags);

// ----- command prompt
// A console of columns x rows characters at (x1, y1) showing scrollLines
// lines of the text above its empty input line; the colour half adds the
// five soft keys "1" to "4" and "R" below it when softKeys is set.
void DrawCmdPromptA(int x1, int y1, const char* text, int attr, int rows, int columns, int scrollLines, int framed);
void DrawCmdPromptAC(int x1, int y1, const char* text, int font, int rows, int columns, int scrollLines, int frameStyle,
                     int color, int fg, int softKeys);

// ----- keys
// Key field `index` (0 to 5) of row `row` (0 the bottom one): the text
// inverse, centred in the field's ink box.
void DrawKeyFieldA(int index, int row, const char* text);
// min(count, 4) double frames a quarter of the display high; the colour
// half min(count, rows) raised buttons of the display height / rows
// (GetKeyBoxRows).
void DrawKeyBoxA(int x1, int y1, int x2, int count);
void DrawKeyBoxAC(int x1, int y1, int x2, int count, int color);
// The rows of the current terminal's colour key box: 4 on a 240-pixel
// display, 6 on a 480-pixel one, 3 otherwise.
int GetKeyBoxRows();

// A block of width x height placed in the key (x1, y1)-(x2, y2) by the
// alignment (0-8 a 3 x 3 grid from the top-left, 9 fills): x1 and y1 take
// the block's corner; a round key (shape 2) pulls the corners onto its
// inscribed circle, and alignment 9 narrows x2 and y2 to the inscribed
// rectangle.
void PlaceInKeyAC(int& x1, int& y1, int& x2, int& y2, int width, int height, int align, int shape);
// A touch key: shape 0 a plain frame, 1 a 3-D button, 2 round; its symbol
// (empty: none) placed by symbolAlign and up to 5 text lines placed by
// align, each drawn with textAlign. length 0 takes the longest line.
struct TouchKeyAC {
    int color = 0;
    int shape = 1;
    const char* symbol = nullptr;
    int symbolAlign = 4;
    const char* texts[5] = {};
    int fg = 15;
    int font = 2;
    int align = 4;
    int textAlign = 1;
    int flags = 0;
    int length = 0;
};
void DrawTouchKeyAC(int x1, int y1, int x2, int y2, const TouchKeyAC& key);

// ----- system monitor
// The window of 51 characters by one row (framed), as high as `rows` rows
// of it, or to the display's right edge less rightMargin and its bottom
// when fullScreen is set; "SYSTEM MONITOR" at (x1 + 7, y1 + 7).
void DrawSystemMonitorFrame(int x1, int y1, int font, int color, int fg, int rows, int fullScreen, int rightMargin);
