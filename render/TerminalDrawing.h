#pragma once
// The drawing routines of the terminal's raster libraries that the object
// encoders draw their previews with, as one interface: drawing library B
// (the older monochrome look, with a dash pattern), drawing library A (its
// pattern half with grey patterns and its colour half, routines ending in
// AC) and the colour raster primitives. Each library keeps a current line
// width (and library B a current dash pattern) that a caller sets before
// drawing and puts back afterwards.
//
// The rendering installs its implementation; without one the previews draw
// nothing. Coordinates are terminal pixels; r is a vertical radius and
// aspect (ratio) the vertical radius divided by the horizontal one.

class TerminalDrawing {
public:
    virtual ~TerminalDrawing() = default;

    // ----- drawing library B
    virtual int GetLinePatternB() = 0;
    virtual void SetLinePatternB(int pattern) = 0;
    virtual int GetLineWidthB() = 0;
    virtual void SetLineWidthB(int width) = 0;
    virtual void DrawLineB(int x1, int y1, int x2, int y2) = 0;
    virtual void DrawRectangleB(int x1, int y1, int x2, int y2) = 0;
    // Filled line by line in the current dash pattern (pattern 1 checkers).
    virtual void FillBoxB(int x1, int y1, int x2, int y2) = 0;
    virtual void DrawEllipseB(int cx, int cy, int r, float aspect) = 0;
    virtual void FillEllipseB(int cx, int cy, int r, float aspect) = 0;
    virtual void DrawArcB(int cx, int cy, int r, int startDegrees, int endDegrees, float aspect) = 0;

    // ----- text objects of drawing library B, and the message of library A
    // Font numbers are the model's; centre 1 centres a text in its
    // positions, 0 starts it at x; frame is the object's frame style.
    virtual void DrawFontTextB(int x, int y, const char* text, int font) = 0;
    virtual void DrawDigTextB(int x, int y, const char* offText, const char* onText, int font, int centre,
                              int frame) = 0;
    virtual void DrawJumpB(int x, int y, int font, int positions, int centre, const char* text, int frame) = 0;
    // The eight choice texts (an empty text for an unused choice); adjust
    // is the record's adjust code.
    virtual void DrawMultipleChoiceB(int x, int y, const char* const texts[8], int font, int adjust, int frame) = 0;
    virtual void DrawAsciiB(int x, int y, int font, int positions, int centre, int frame) = 0;
    // A text of message-library table `table`; positions 0 takes the
    // table's longest text. adjust is the record's adjust code, right and
    // bottom the object's edges.
    virtual void DrawLibTextA(int x, int y, int table, int positions, int font, const char* fontText, int frame,
                              int adjust, int right, int bottom) = 0;
    // The same in colour, in its box with the background colour; style is
    // the font's style byte.
    virtual void DrawLibTextAC(int x, int y, int table, int positions, int font, int frame, int adjust, int bgColor,
                               int textColor, int right, int bottom, int style) = 0;
    // An alarm banner: a blanked field of `length` letters "A".
    virtual void DrawAlarmBannerB(int x, int y, int font, int length) = 0;
    // The K-series banner: `length` letters in its frame, with the
    // background colour in the colour library; right and bottom are the
    // edges of a resizable font, style its style byte.
    virtual void DrawAlarmBannerAC(int x, int y, int font, int length, int frame, int bgColor, int right, int bottom,
                                   int style) = 0;
    virtual void DrawAlarmBannerA(int x, int y, int font, int length, int frame, int right, int bottom, int style) = 0;

    // ----- charts and dials of drawing library B
    // The plot area of a trend in the rectangle (x1, y1)-(x2, y2), with
    // value labels of the whole-number range minValue..maxValue beside the
    // value scale (axes 0 none, 1 left, 2 right, 3 both) and time labels
    // without seconds when shortLabels is set; 0 when no area is laid out.
    virtual int LayoutTrendB(int minValue, int maxValue, int axes, int x1, int y1, int x2, int y2, int shortLabels,
                             int& left, int& top, int& right, int& bottom) = 0;
    // The trend's scales and time axis around its plot area; times in
    // seconds.
    virtual void DrawTrendB(int minValue, int maxValue, int axes, int x1, int y1, int x2, int y2, int plotLeft,
                            int plotTop, int plotRight, int plotBottom, long timeRange, long timeDivision, long timeTic,
                            int scaleDivision, int scaleTic, int shortLabels) = 0;
    // The box a speedometer dial of that centre and radius, sweep in degrees
    // and frame occupies; 0 when no dial is laid out.
    virtual int LayoutSpeedometerB(int cx, int cy, int r, int sweep, int frame, int& left, int& top, int& right,
                                   int& bottom) = 0;
    // The point at radius r and angle a (table steps) from the centre; with
    // draw set the radius is drawn too.
    virtual void PolarPointB(int cx, int cy, int r, int a, int& x, int& y, int draw) = 0;
    // The dial laid out in the box (left, top)-(right, bottom).
    virtual void DrawSpeedometerB(int cx, int cy, int r, int left, int top, int right, int bottom, int sweep,
                                  double minValue, double maxValue, double scaleDivision, double scaleTic,
                                  int frame) = 0;

    // ----- text objects of the K series: drawing library A (AC: its colour
    // half) and library C's colour text line. adjust is the record's
    // alignment code, right and bottom the object's edges, style the font's
    // style byte, cells the text width in cells sent to the terminal (0:
    // the text's own); colour 254 draws no background. The texts are 8-bit,
    // or UTF-16 (char16_t) where the project shows Unicode texts
    // (TextIsUnicode), passed through the char pointer.
    virtual void DrawColorTextC(int x, int y, const char* text, int font, int bgColor, int textColor) = 0;
    virtual void DrawFontTextA(int x, int y, const char* text, int font) = 0;
    // The text in a box of length cells; framePass 1 draws the frame too.
    virtual void DrawTextBoxAC(int x, int y, int font, int length, int adjust, const char* text, int frame, int bgColor,
                               int textColor, int right, int bottom, int style, int framePass) = 0;
    virtual void DrawTextBoxA(int x, int y, int font, int length, int adjust, const char* text, int frame, int right,
                              int bottom, int style, int framePass) = 0;
    virtual void DrawDigTextAC(int x, int y, const char* offText, const char* onText, int font, int adjust, int frame,
                               int bgColor, int textColor, int right, int bottom, int style, int cells) = 0;
    virtual void DrawDigTextA(int x, int y, const char* offText, const char* onText, int font, int adjust, int frame,
                              int right, int bottom, int style, int cells) = 0;
    virtual void DrawJumpAC(int x, int y, int font, int positions, int adjust, const char* text, int frame, int bgColor,
                            int textColor, int right, int bottom, int style, int cells) = 0;
    virtual void DrawJumpA(int x, int y, int font, int positions, int adjust, const char* text, int frame, int right,
                           int bottom, int style, int cells) = 0;
    // A choice without a text passes null.
    virtual void DrawMultipleChoiceAC(int x, int y, const char* const texts[8], int font, int adjust, int frame,
                                      int bgColor, int textColor, int right, int bottom, int style, int cells) = 0;
    virtual void DrawMultipleChoiceA(int x, int y, const char* const texts[8], int font, int adjust, int frame,
                                     int right, int bottom, int style, int cells) = 0;
    // The field of positions placeholder characters.
    virtual void DrawAsciiAC(int x, int y, int font, int positions, int adjust, int frame, int bgColor, int textColor,
                             int right, int bottom, int style) = 0;
    virtual void DrawAsciiA(int x, int y, int font, int positions, int adjust, int frame, int right, int bottom,
                            int style) = 0;

    // ----- clocks, analog numerics and bar graphs
    // The analog clock face around (cx, cy) with radius r; the K300 face
    // is the dial, its hands drawn at a given time around (x + r, y + r)
    // (state is the routine's scratch value, force redraws every hand).
    virtual void DrawAnalogClockB(int cx, int cy, int r, int frame) = 0;
    virtual void DrawAnalogClockAC(int cx, int cy, int r, int seconds, int frame, int bgColor, int scaleColor,
                                   int handColor, int force) = 0;
    virtual void DrawClockDialA(int cx, int cy, int r, int seconds, int frame, int mode) = 0;
    virtual void DrawClockHandsA(int x, int y, int r, int seconds, int hour, int minute, int second, int state,
                                 int force, int frame) = 0;
    // The digital clock's sample text at (x, y); right and bottom are the
    // edges of a resizable font, style its style byte.
    virtual void DrawDigitalClockB(int x, int y, int weekday, int date, int time, int font, int frame) = 0;
    virtual void DrawDigitalClockAC(int x, int y, int weekday, int date, int time, int ampm, int font, int frame,
                                    int bgColor, int textColor, int right, int bottom, int style) = 0;
    virtual void DrawDigitalClockA(int x, int y, int weekday, int date, int time, int ampm, int font, int frame,
                                   int right, int bottom, int style) = 0;
    // A sample number of the analog numeric; centre 1 centres it.
    virtual void DrawAnaNumericB(int x, int y, int font, int positions, int decimals, int zeroFill, int centre,
                                 float offset, float gain, int frame) = 0;
    virtual void DrawAnaNumericAC(int x, int y, int font, int positions, int decimals, int zeroFill, int centre,
                                  float offset, float gain, int frame, int bgColor, int textColor, int right,
                                  int bottom, int style, int mode) = 0;
    virtual void DrawAnaNumericA(int x, int y, int font, int positions, int decimals, int zeroFill, int centre,
                                 float offset, float gain, int frame, int right, int bottom, int style, int mode) = 0;
    // The bar graph of library B: frame, box, scale (real labels when
    // realScale is set) and the indicator's room.
    virtual void DrawBarGraphB(int x, int y, int right, int bottom, int box, int scale, int frame, float min, float max,
                               float tic, float division, int direction, int indicator, int realScale) = 0;
    // The bar's own rectangle inside a K-series bar graph and the largest
    // scale font whose labels fit; answers 0 when the library cannot lay
    // it out (then the outputs are left as they were).
    virtual int LayoutBarGraphAC(int x, int y, int right, int bottom, int scale, int frame, float min, float max,
                                 float division, int direction, int indicator, int& barLeft, int& barTop, int& barRight,
                                 int& barBottom, int& font) = 0;
    virtual int LayoutBarGraphA(int x, int y, int right, int bottom, int scale, int frame, float min, float max,
                                float division, int direction, int indicator, int& barLeft, int& barTop, int& barRight,
                                int& barBottom, int& font) = 0;
    virtual void DrawBarGraphAC(int x, int y, int right, int bottom, int box, int scale, int frame, float min,
                                float max, float tic, float division, int direction, int barLeft, int barTop,
                                int barRight, int barBottom, int font, int bgColor, int scaleColor) = 0;
    virtual void DrawBarGraphA(int x, int y, int right, int bottom, int box, int scale, int frame, float min, float max,
                               float tic, float division, int direction, int barLeft, int barTop, int barRight,
                               int barBottom, int font) = 0;

    // ----- VU meters, sliders, speedometers and trends
    // Library B's scale in a rectangle (orientation 0 vertical, 2
    // horizontal) with whole-number or real labels, the knob of a slider
    // (vertical 1 for a slider upwards) and the bevelled object frame.
    virtual void DrawScaleB(int left, int top, int right, int bottom, int orientation, int min, int max, int tic,
                            int division) = 0;
    virtual void DrawScaleFloatB(int left, int top, int right, int bottom, int orientation, float min, float max,
                                 float tic, float division) = 0;
    virtual void DrawSliderKnobB(int left, int top, int right, int bottom, int vertical) = 0;
    virtual void DrawFrame3DB(int left, int top, int right, int bottom) = 0;
    // The dial of a VU meter in its rectangle; the K-series layouts also
    // choose the scale font.
    virtual void LayoutVUMeterB(int x, int y, int right, int bottom, int& dialLeft, int& dialTop, int& dialRight,
                                int& dialBottom, int frame, float min, float max) = 0;
    virtual void DrawVUMeterB(int x, int y, int right, int bottom, int dialLeft, int dialTop, int dialRight,
                              int dialBottom, int frame, float min, float max, float tic, float division,
                              int logarithmic, int one, int realScale) = 0;
    virtual void LayoutVUMeterAC(int x, int y, int right, int bottom, int& dialLeft, int& dialTop, int& dialRight,
                                 int& dialBottom, int frame, float min, float max, float division, int& font) = 0;
    virtual void LayoutVUMeterA(int x, int y, int right, int bottom, int& dialLeft, int& dialTop, int& dialRight,
                                int& dialBottom, int frame, float min, float max, float division, int& font) = 0;
    virtual void DrawVUMeterAC(int x, int y, int right, int bottom, int dialLeft, int dialTop, int dialRight,
                               int dialBottom, int frame, float min, float max, float tic, float division, int one,
                               int realScale, int font, int bgColor, int scaleColor, int needleColor) = 0;
    virtual void DrawVUMeterA(int x, int y, int right, int bottom, int dialLeft, int dialTop, int dialRight,
                              int dialBottom, int frame, float min, float max, float tic, float division, int one,
                              int realScale, int font) = 0;
    // The groove area of a slider (direction code 1 to the right, 0
    // upwards); the K-series layouts also choose the scale font.
    virtual void LayoutSliderB(int x, int y, int right, int bottom, int frame, int direction, float min, float max,
                               float division, int& left, int& top, int& grooveRight, int& grooveBottom) = 0;
    virtual void DrawSliderB(int x, int y, int right, int bottom, int left, int top, int grooveRight, int grooveBottom,
                             float min, float max, float tic, float division, int direction, int frame, int one,
                             int realScale) = 0;
    virtual void LayoutSliderAC(int x, int y, int right, int bottom, int& left, int& top, int& grooveRight,
                                int& grooveBottom, int& font, float min, float max, int direction, float division,
                                int frame) = 0;
    virtual void LayoutSliderA(int x, int y, int right, int bottom, int& left, int& top, int& grooveRight,
                               int& grooveBottom, int& font, float min, float max, int direction, float division,
                               int frame) = 0;
    virtual void DrawSliderAC(int x, int y, int right, int bottom, int left, int top, int grooveRight, int grooveBottom,
                              int font, float min, float max, float tic, float division, int direction, int frame,
                              int one, int bgColor, int scaleColor, int buttonColor) = 0;
    virtual void DrawSliderA(int x, int y, int right, int bottom, int left, int top, int grooveRight, int grooveBottom,
                             int font, float min, float max, float tic, float division, int direction, int frame,
                             int one) = 0;
    // The box and scale font of a K-series speedometer whose dial square
    // starts at (left, top); 0 when no dial is laid out.
    virtual int LayoutSpeedometerAC(int left, int top, int r, int angle, int frame, int& boxLeft, int& boxTop,
                                    int& boxRight, int& boxBottom, int& font, int needle) = 0;
    virtual int LayoutSpeedometerA(int left, int top, int r, int angle, int frame, int& boxLeft, int& boxTop,
                                   int& boxRight, int& boxBottom, int& font) = 0;
    virtual void DrawSpeedometerAC(int cx, int cy, int boxLeft, int boxTop, int boxRight, int boxBottom, int r,
                                   int angle, float min, float max, float division, float tic, int frame, int one,
                                   int one2, int font, int bgColor, int scaleColor, int needleColor, int barColor1,
                                   int barColor2, int barColor3, float barValue1, float barValue2, int indicator) = 0;
    virtual void DrawSpeedometerA(int cx, int cy, int boxLeft, int boxTop, int boxRight, int boxBottom, int r,
                                  int angle, float min, float max, float division, float tic, int frame, int one,
                                  int one2, int font) = 0;
    // The curve area and label font of a K-series trend (scale code 0
    // none, 1 left, 2 right, 3 both; times in seconds) and its preview.
    virtual void LayoutTrendAC(float yMin, float yMax, int scale, int top, int left, int bottom, int right,
                               int& areaTop, int& areaLeft, int& areaBottom, int& areaRight, int shortTime, int frame,
                               float step, int& font, int touch, long timeRange) = 0;
    virtual void LayoutTrendA(float yMin, float yMax, int scale, int top, int left, int bottom, int right, int& areaTop,
                              int& areaLeft, int& areaBottom, int& areaRight, int shortTime, int frame, float step,
                              int& font) = 0;
    virtual void DrawTrendAC(int x, int y, int right, int bottom, int areaLeft, int areaTop, int areaRight,
                             int areaBottom, float yMin, float yMax, float yTic, float yDivision, int scale,
                             long timeRange, long timeDivision, long timeTic, int timeAxis, int frame, int grid,
                             int font, int bgColor, int scaleColor, int gridColor, const unsigned char plotColors[6],
                             int touch) = 0;
    virtual void DrawTrendA(int x, int y, int right, int bottom, int areaLeft, int areaTop, int areaRight,
                            int areaBottom, float yMin, float yMax, float yTic, float yDivision, int scale,
                            long timeRange, long timeDivision, long timeTic, int timeAxis, int frame, int font) = 0;

    // ----- diagrams, tables, consoles and the system monitor
    // The plot area of a diagram of library B in the rectangle (x1, y1) to
    // (x2, y2), with room for the labels of the whole-number ranges; false
    // when the library cannot lay it out.
    virtual bool LayoutDiagramB(int x1, int y1, int x2, int y2, int yMin, int yMax, int xMin, int xMax, int& left,
                                int& top, int& right, int& bottom) = 0;
    // The axes and scales of a diagram of library B around its plot area.
    virtual void DrawDiagramB(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, int points,
                              double yMin, double yMax, double yDivision, double yTic, double xMin, double xMax,
                              double xDivision, double xTic) = 0;
    // The plot area of a colour diagram of library A and the number of the
    // font its labels fit in; false when the library cannot lay it out.
    virtual bool LayoutDiagramAC(float yMin, float yMax, float yDivision, float xMin, float xMax, float xDivision,
                                 int top, int left, int bottom, int right, int& areaTop, int& areaLeft, int& areaBottom,
                                 int& areaRight, int frame, int& font) = 0;
    // The scales, frame and grid of a colour diagram of library A around
    // the plot area that LayoutDiagramAC gave; font is the label font.
    virtual void DrawDiagramAC(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, float yMin,
                               float yMax, float yDivision, float yTic, float xMin, float xMax, float xDivision,
                               float xTic, int frame, int bgColor, int scaleColor, int font, int grid,
                               int gridColor) = 0;
    // The monochrome half of library A: the same layout and the scales and
    // frame without colours or grid.
    virtual bool LayoutDiagramA(float yMin, float yMax, float yDivision, float xMin, float xMax, float xDivision,
                                int top, int left, int bottom, int right, int& areaTop, int& areaLeft, int& areaBottom,
                                int& areaRight, int frame, int& font) = 0;
    virtual void DrawDiagramA(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, float yMin,
                              float yMax, float yDivision, float yTic, float xMin, float xMax, float xDivision,
                              float xTic, int frame, int font) = 0;
    // A numeric table of rows x columns cells (each 0, formatted) at (x, y)
    // in a box of width x height; direction 1 fills the rows first.
    virtual void DrawNumericTableAC(int x, int y, int font, const char* fontText, int width, int height, int positions,
                                    int decimals, int zeroFill, int centre, float minimum, float maximum, double gain,
                                    double offset, int bgColor, int textColor, int columns, int rows, int direction,
                                    int itemFrame, int tableFrame) = 0;
    // The monochrome table of library A: centre 1 centres the values,
    // direction 1 fills the rows first, right and bottom are the table's
    // edges and style the font's style byte.
    virtual void DrawNumericTableA(int x, int y, int font, int positions, int decimals, int zeroFill, int centre,
                                   float offset, float gain, int itemFrame, int columns, int rows, int direction,
                                   int tableFrame, int right, int bottom, int style) = 0;
    // A console of rows x columns characters showing text, scrolled by
    // scrollLines; with the accelerator key row when keys and touch are set.
    virtual void DrawCmdPromptAC(int x, int y, const char* text, int font, int rows, int columns, int scrollLines,
                                 int frame, int bgColor, int textColor, int keys, int touch) = 0;
    // The monochrome console of library A, without the accelerator keys.
    virtual void DrawCmdPromptA(int x, int y, const char* text, int font, int rows, int columns, int scrollLines,
                                int frame) = 0;
    // The system monitor's frame and title at (x, y); fullScreen reaches to
    // the display's right edge less rightMargin and to its bottom.
    virtual void DrawSystemMonitorFrame(int x, int y, int style, int bgColor, int textColor, int rows, const char* text,
                                        int fullScreen, int rightMargin) = 0;

    // ----- the key objects of drawing library A
    // A key box: its left, top and right edges, the number of key
    // positions shown below one another and the background colour.
    virtual void DrawKeyBoxA(int left, int top, int right, int positions, int bgColor) = 0;
    // A touch key: its corners, background and text colours, button type
    // (1 circular, 2 rectangular, 3 invisible), symbol name (empty for
    // none), five text lines (8-bit, or UTF-16 as the text objects' above),
    // the model's font number, the adjust code and the symbol's and texts'
    // position codes (0 to 9, -1 for none).
    virtual void DrawTouchKeyAC(int left, int top, int right, int bottom, int bgColor, int textColor, int buttonType,
                                const char* symbol, const char* const texts[5], int font, int adjust,
                                int symbolPosition, int textPosition) = 0;
    // A key-field label: the key's place in the model's key-field set, the
    // row (0 the first, 1 the second) and the text; wide 1 when the project
    // keeps its texts in Unicode, the text then being UTF-16 (char16_t).
    virtual void DrawKeyFieldA(int key, int row, const char* text, int wide) = 0;

    // ----- drawing library A, pattern half (grey: a dash pattern number, 0 solid)
    virtual int GetLineWidthA() = 0;
    virtual void SetLineWidthA(int width) = 0;
    virtual void DrawLineA(int x1, int y1, int x2, int y2, int grey) = 0;
    virtual void DrawRectangleA(int x1, int y1, int x2, int y2, int grey) = 0;
    virtual void FillBoxA(int x1, int y1, int x2, int y2, int grey) = 0;
    virtual void DrawEllipseA(int cx, int cy, int r, float ratio, int grey) = 0;
    virtual void FillEllipseA(int cx, int cy, int r, float ratio, int grey) = 0;
    virtual void DrawArcA(int cx, int cy, int r, int startDegrees, int endDegrees, float ratio, int grey) = 0;

    // ----- drawing library A, colour half (with the raster line width)
    virtual void DrawEllipseAC(int cx, int cy, int r, int color, float ratio) = 0;
    virtual void FillEllipseAC(int cx, int cy, int r, int color, float ratio) = 0;
    virtual void DrawArcAC(int cx, int cy, int r, int startDegrees, int endDegrees, int color, float ratio) = 0;

    // ----- colour raster primitives (colour 254 draws nothing)
    virtual int GetLineWidth() = 0;
    virtual void SetLineWidth(int width) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2, int color) = 0;
    virtual void DrawRectOutline(int x1, int y1, int x2, int y2, int color) = 0;
    virtual void ScrFillBox(int x1, int y1, int x2, int y2, int color) = 0;
    virtual void ScrPutPixel(int x, int y, int color) = 0;
    // A box with a bevelled frame in light and dark shades of the colour,
    // the top and left edges light when raised.
    virtual void Draw3DFrame(int x1, int y1, int x2, int y2, int color, int fill, int depth, int raised) = 0;

    // Horizontal and vertical lines, the colour index of a pixel (0
    // without a screen), and the clip rectangle outside of which a vertical
    // line starting there is not drawn.
    virtual void ScrHLine(int x1, int y, int x2, int color) = 0;
    virtual void ScrVLine(int x, int y, int length, int color) = 0;
    virtual int ScrGetPixel(int x, int y) = 0;
    virtual void ScrSetColorClip(int left, int top, int right, int bottom) = 0;
    virtual void ScrClearColorClip() = 0;
    // A linear scale along the box's edge (orientation 0 vertical, side 0
    // left or 1 right): tics every tic step, "%g" labels every division.
    virtual void DrawScale(int left, int top, int right, int bottom, float min, float max, float tic, float division,
                           int orientation, int side, int skipFirst, int font, int color) = 0;

    // ----- the terminal screen's symbols and texts
    // The named symbol (the model's built-in one, else the library's) with
    // its top-left corner at (x, y), stretched to (right, bottom) when both
    // are not 0, else at its own size; nothing for a name that denotes no
    // symbol or a symbol that would pass the display's edge.
    virtual void DrawSymbol(const char* name, int x, int y, int right, int bottom) = 0;
    // A text of the terminal's font with its top-left corner at (x, y).
    virtual void DrawScreenText(int x, int y, const char* text, int color) = 0;
};

// The installed drawing, or null. The caller keeps ownership.
void SetTerminalDrawing(TerminalDrawing* drawing);
TerminalDrawing* GetTerminalDrawing();
