#pragma once
// The terminal's colour raster primitives: lines and outlines of the
// current line width, the radii of dials, bevelled 3-D frames and buttons,
// linear scales with "%g" labels, and the number helpers that the
// encoders' previews and both drawing libraries share. Everything reaches
// the screen through the screen facade (render/ScreenFacade.h); colours are
// terminal palette indexes, 254 draws nothing. User-interface thread only.

#include "render/RasterGeometry.h"

#include <cstdint>

// ----- lines and outlines
// The line width: an 8-bit process-wide value, 1 at start. Callers set it
// before drawing and put the previous value back afterwards.
int GetLineWidth();
void SetLineWidth(int width);

// A straight line of the current line width: the width's pixels run from
// -(w / 2) to w / 2 (one fewer below for an even width) across the line.
void DrawLine(int x1, int y1, int x2, int y2, int color);
void DrawRectOutline(int x1, int y1, int x2, int y2, int color);
// The line from (x, y) to the point at radius r and table angle `angle`.
void DrawRadius(int x, int y, int r, int angle, int color);
// The same end point into outX and outY; the line only when draw is set.
void DrawRadiusEx(int x, int y, int r, int angle, int& outX, int& outY, int draw, int color);

// ----- colours and 3-D frames
// One of the 16 terminal colours for any colour index.
int ReduceColor(int color);
// The light and dark shades of a 3-D frame of the colour.
void GetShadeColors(int color, int& light, int& dark);
// A bevelled frame of `depth` rings, the top and left edges light when
// raised; filled inside with the colour when fill is set. The line width
// is 1 for the call.
void Draw3DFrame(int x1, int y1, int x2, int y2, int color, int fill, int depth, int raised);
// A double bevel: style 1 raised with a sunken face, 2 sunken with a
// raised face, any other sunken twice.
void Draw3DButton(int x1, int y1, int x2, int y2, int color, int style);

// ----- scales and numbers
struct ScaleRecord {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float min = 0, max = 0, minorStep = 0, majorStep = 0;
    // 0 and 1 vertical (0 counting from the bottom), 2 to 4 horizontal (3
    // from the right; 4 below the axis); any other draws nothing.
    uint8_t direction = 0;
    // A vertical scale's ticks and labels on the right of x2.
    uint8_t rightSide = 0;
    // No major tick or label at the start.
    uint8_t skipFirst = 0;
    // A built-in font (render/TerminalFonts.h).
    uint8_t font = 0;
    int color = 0;
};

// Draws the scale; answers the length in characters of its longest label.
// A degenerate scale (max = min, a step of more ticks than fit a number or
// none at all) draws nothing of that step.
int DrawScale(const ScaleRecord& scale);

// How a scale reaches the screen: its tick pixels, its labels (centred on
// a point both ways, or from their top-left corner) and the cell of its
// font. DrawScale paints with the colour primitives and the built-in fonts.
class ScalePainter {
public:
    virtual ~ScalePainter() = default;
    virtual void Tick(int x, int y) = 0;
    virtual void LabelCentred(int x, int y, const char* label) = 0;
    virtual void Label(int x, int y, const char* label) = 0;
    virtual void CellSize(int& width, int& height) = 0;
};
// The scale of DrawScale's rules through another painter.
int DrawScaleWith(const ScaleRecord& scale, ScalePainter& painter);

// The decimal digits of value read as an unsigned 16-bit number, no
// leading zeros; text needs room for 6 characters.
void FormatUnsigned(int value, char* text);
// width copies of fill with the number right-aligned in them (cut to its
// first width characters when longer); unsignedDigits reads the value as
// unsigned 16 bits, else as the signed low 16 bits. text needs width + 1
// characters.
void FormatNumberField(int value, char* text, int width, int unsignedDigits, char fill);

// ----- geometry
// Raises x1 and y1 to 0 and lowers x2 and y2 to the display's last column
// and row (a 1 x 1 display without a terminal model).
void ClipRectToDisplay(int& x1, int& y1, int& x2, int& y2);
