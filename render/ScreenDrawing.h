/*
 * Declares the TerminalDrawing implementation through which the previews reach the raster routines
 * and two drawing libraries. Methods ending in B belong to library B, those ending in A or AC to
 * library A, where the AC drawing forms take their colours as arguments. Larger objects take two
 * steps: a Layout method writes an inner rectangle, and in library A also a font, through
 * references, and the caller hands these by value to the matching Draw method. Layout therefore
 * runs first, with the same outer corners and limits. Line widths and the line pattern are set
 * ahead of the drawing that uses them.
 */
#pragma once
// The drawing that the program installs at start-up: the terminal
// drawing routines of the object previews, drawn through the screen facade
// onto the current display context's screen. Without an open drawing pass
// (no current screen) every routine draws nothing.
//
// The pixels, lines, boxes, the colour clip, the symbols, the raster
// lines, frames, scales and texts draw here, drawing library B, and
// drawing library A's shared machinery, gauges, charts, dials, clocks and
// text-like objects.

#include "render/TerminalDrawing.h"

// Every method here overrides one of the base, so a changed parameter list in TerminalDrawing has
// to be changed here too or the class no longer compiles. The class declares no data, and the
// plain line width it passes on is process-wide, so two instances share it.
class ScreenDrawing : public TerminalDrawing {
public:
    // Takes two corners, x before y. The layouts of library A's trends and diagrams take top
    // before left instead, so a rectangle cannot be passed between them in one fixed order.
    void ScrFillBox(int x1, int y1, int x2, int y2, int color) override;
    void ScrPutPixel(int x, int y, int color) override;
    // The row stands between the two columns: a line on row 5 from column 10 to 20 is passed as
    // 10, 5, 20.
    void ScrHLine(int x1, int y, int x2, int color) override;
    // Takes a length where ScrHLine takes an end column, so a caller that holds two rows has to
    // work out the length first.
    void ScrVLine(int x, int y, int length, int color) override;
    int ScrGetPixel(int x, int y) override;
    // The clip is handed to the screen facade and no copy stays in this class, so an earlier clip
    // cannot be read back here and restored; ScrClearColorClip removes the clip altogether.
    void ScrSetColorClip(int left, int top, int right, int bottom) override;
    void ScrClearColorClip() override;
    void DrawSymbol(const char* name, int x, int y, int right, int bottom) override;
    int GetLineWidth() override;
    // DrawLine and DrawRectOutline have no width argument and depend on this setting, while
    // Draw3DFrame works at width 1 whatever is set.
    void SetLineWidth(int width) override;
    void DrawLine(int x1, int y1, int x2, int y2, int color) override;
    void DrawRectOutline(int x1, int y1, int x2, int y2, int color) override;
    void Draw3DFrame(int x1, int y1, int x2, int y2, int color, int fill, int depth, int raised) override;
    // Here tic becomes the minor step and division the major one: with limits 0 to 100, tic 5 and
    // division 25, the major steps fall on 0, 25, 50, 75 and 100. The length of the longest label,
    // which the free DrawScale answers, is dropped, so room for labels cannot be measured through
    // this method.
    void DrawScale(int left, int top, int right, int bottom, float min, float max, float tic, float division,
                   int orientation, int side, int skipFirst, int font, int color) override;
    // The 8-bit texts of the previews, widened in a Unicode project.
    void DrawColorTextC(int x, int y, const char* text, int font, int bgColor, int textColor) override;
    // In the current style's font, without a background.
    void DrawScreenText(int x, int y, const char* text, int color) override;

    // ----- drawing library B (render/DrawLibB.h)
    int GetLinePatternB() override;
    // Pattern and width are set beforehand because DrawLineB and DrawRectangleB have no argument
    // for either; a caller that changes the pattern for one object can read the old one first and
    // put it back.
    void SetLinePatternB(int pattern) override;
    int GetLineWidthB() override;
    // This library has its own getter and setter beside the plain pair and library A's pair. Save
    // and restore a width through the same pair, not across them.
    void SetLineWidthB(int width) override;
    void DrawLineB(int x1, int y1, int x2, int y2) override;
    void DrawRectangleB(int x1, int y1, int x2, int y2) override;
    void FillBoxB(int x1, int y1, int x2, int y2) override;
    // In the shared walk WalkEllipse, r is the vertical radius and the ratio is vertical over
    // horizontal: r 40 with ratio 0.5 gives a horizontal radius of 80.
    void DrawEllipseB(int cx, int cy, int r, float aspect) override;
    void FillEllipseB(int cx, int cy, int r, float aspect) override;
    // The two degree arguments stand between r and aspect. An aspect put in their place would be
    // cut to a whole number without an error, 0.5 becoming 0.
    void DrawArcB(int cx, int cy, int r, int startDegrees, int endDegrees, float aspect) override;
    void DrawFontTextB(int x, int y, const char* text, int font) override;
    void DrawDigTextB(int x, int y, const char* offText, const char* onText, int font, int centre, int frame) override;
    void DrawJumpB(int x, int y, int font, int positions, int centre, const char* text, int frame) override;
    // The compiler treats the array parameter as a plain pointer and does not check the 8, so a
    // shorter array compiles although eight entries are expected.
    void DrawMultipleChoiceB(int x, int y, const char* const texts[8], int font, int adjust, int frame) override;
    void DrawAsciiB(int x, int y, int font, int positions, int centre, int frame) override;
    void DrawAlarmBannerB(int x, int y, int font, int length) override;
    // The plot rectangle comes back in the last four arguments, and DrawTrendB takes it as
    // plotLeft to plotBottom. Its first seven arguments repeat those of this call; pass the same
    // values to both, or the plot area no longer belongs to the object drawn.
    int LayoutTrendB(int minValue, int maxValue, int axes, int x1, int y1, int x2, int y2, int shortLabels, int& left,
                     int& top, int& right, int& bottom) override;
    // Division comes before tic for the time axis and for the scale alike, the reverse of
    // DrawScaleB and DrawBarGraphB. Both are whole numbers of one type, so an exchanged pair
    // compiles.
    void DrawTrendB(int minValue, int maxValue, int axes, int x1, int y1, int x2, int y2, int plotLeft, int plotTop,
                    int plotRight, int plotBottom, long timeRange, long timeDivision, long timeTic, int scaleDivision,
                    int scaleTic, int shortLabels) override;
    // The box written here goes to DrawSpeedometerB directly after r, ahead of sweep, while this
    // call takes sweep and frame first.
    int LayoutSpeedometerB(int cx, int cy, int r, int sweep, int frame, int& left, int& top, int& right,
                           int& bottom) override;
    // The point comes back through x and y. The draw flag resembles that of DrawRadiusEx, which
    // writes its end point whether or not the line is drawn.
    void PolarPointB(int cx, int cy, int r, int a, int& x, int& y, int draw) override;
    // The limits and steps are doubles here, with division before tic; library A's speedometers
    // take floats in that same order.
    void DrawSpeedometerB(int cx, int cy, int r, int left, int top, int right, int bottom, int sweep, double minValue,
                          double maxValue, double scaleDivision, double scaleTic, int frame) override;
    void DrawAnalogClockB(int cx, int cy, int r, int frame) override;
    void DrawDigitalClockB(int x, int y, int weekday, int date, int time, int font, int frame) override;
    // Offset comes before gain, as in library A's single numbers; only DrawNumericTableAC takes
    // gain first.
    void DrawAnaNumericB(int x, int y, int font, int positions, int decimals, int zeroFill, int centre, float offset,
                         float gain, int frame) override;
    // Library B has no layout step for bar graphs, so the indicator goes straight to the drawing;
    // library A gives it to the layout instead.
    void DrawBarGraphB(int x, int y, int right, int bottom, int box, int scale, int frame, float min, float max,
                       float tic, float division, int direction, int indicator, int realScale) override;
    // Orientation comes before the limits, while DrawScale takes it after division.
    void DrawScaleB(int left, int top, int right, int bottom, int orientation, int min, int max, int tic,
                    int division) override;
    // The fractional twin of DrawScaleB, needed because whole-number arguments lose small steps: a
    // tic of 0.5 would reach DrawScaleB as 0.
    void DrawScaleFloatB(int left, int top, int right, int bottom, int orientation, float min, float max, float tic,
                         float division) override;
    void DrawSliderKnobB(int left, int top, int right, int bottom, int vertical) override;
    void DrawFrame3DB(int left, int top, int right, int bottom) override;
    // The four results stand in the middle of the list, before frame and the limits, at the same
    // places where DrawVUMeterB takes them by value.
    void LayoutVUMeterB(int x, int y, int right, int bottom, int& dialLeft, int& dialTop, int& dialRight,
                        int& dialBottom, int frame, float min, float max) override;
    // The logarithmic flag exists for this meter only; library A's meters have needle and
    // realScale but no such argument.
    void DrawVUMeterB(int x, int y, int right, int bottom, int dialLeft, int dialTop, int dialRight, int dialBottom,
                      int frame, float min, float max, float tic, float division, int logarithmic, int needle,
                      int realScale) override;
    // The results left, top, grooveRight and grooveBottom form one rectangle in spite of their
    // mixed names. They come last here, but DrawSliderB expects them directly after the outer
    // corners.
    void LayoutSliderB(int x, int y, int right, int bottom, int frame, int direction, float min, float max,
                       float division, int& left, int& top, int& grooveRight, int& grooveBottom) override;
    void DrawSliderB(int x, int y, int right, int bottom, int left, int top, int grooveRight, int grooveBottom,
                     float min, float max, float tic, float division, int direction, int frame, int knob,
                     int realScale) override;
    // The corners go x before y, but the limits go y before x, and all eight are ints, so a
    // mixed-up order is not caught by the compiler.
    bool LayoutDiagramB(int x1, int y1, int x2, int y2, int yMin, int yMax, int xMin, int xMax, int& left, int& top,
                        int& right, int& bottom) override;
    // Takes the limits as doubles although LayoutDiagramB takes ints, so a y limit of 2.5 is drawn
    // as 2.5 but laid out as 2. Division precedes tic on both axes.
    void DrawDiagramB(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, int points, double yMin,
                      double yMax, double yDivision, double yTic, double xMin, double xMax, double xDivision,
                      double xTic) override;

    // ----- drawing library A (render/DrawLibA.h)
    int GetLineWidthA() override;
    // Library A's own width setting; DrawLineA and DrawRectangleA take a grey value but no width.
    void SetLineWidthA(int width) override;
    void DrawLineA(int x1, int y1, int x2, int y2, int grey) override;
    void DrawRectangleA(int x1, int y1, int x2, int y2, int grey) override;
    void FillBoxA(int x1, int y1, int x2, int y2, int grey) override;
    // The ratio comes before the grey value, as it does for the filled ellipse and the arc of this
    // form.
    void DrawEllipseA(int cx, int cy, int r, float ratio, int grey) override;
    void FillEllipseA(int cx, int cy, int r, float ratio, int grey) override;
    void DrawArcA(int cx, int cy, int r, int startDegrees, int endDegrees, float ratio, int grey) override;
    // The colour comes before the ratio, the reverse of DrawEllipseA. Int and float convert
    // silently: colour 15 and ratio 0.5 in the wrong order arrive as colour 0 and ratio 15.
    void DrawEllipseAC(int cx, int cy, int r, int color, float ratio) override;
    void FillEllipseAC(int cx, int cy, int r, int color, float ratio) override;
    // Has the same colour-before-ratio order, so a call changed over from DrawArcA needs its last
    // two arguments exchanged.
    void DrawArcAC(int cx, int cy, int r, int startDegrees, int endDegrees, int color, float ratio) override;
    // The 8-bit text in library A's font, widened in a Unicode project.
    void DrawFontTextA(int x, int y, const char* text, int font) override;

    // ----- drawing library A's gauges, charts and dials (render/ScreenDrawingACharts.cpp)
    int LayoutBarGraphAC(int x, int y, int right, int bottom, int scale, int frame, float min, float max,
                         float division, int direction, int indicator, int& barLeft, int& barTop, int& barRight,
                         int& barBottom, int& font) override;
    // The parameter list equals that of the colour layout, so the compiler does not notice when
    // the layout of one form is paired with the drawing of the other. The font is a result too and
    // has to travel with the bar rectangle.
    int LayoutBarGraphA(int x, int y, int right, int bottom, int scale, int frame, float min, float max, float division,
                        int direction, int indicator, int& barLeft, int& barTop, int& barRight, int& barBottom,
                        int& font) override;
    // There is no indicator argument, so whatever the indicator changes here has to come through
    // the layout's results. The box flag, in turn, is known to the drawing only.
    void DrawBarGraphAC(int x, int y, int right, int bottom, int box, int scale, int frame, float min, float max,
                        float tic, float division, int direction, int barLeft, int barTop, int barRight, int barBottom,
                        int font, int bgColor, int scaleColor) override;
    void DrawBarGraphA(int x, int y, int right, int bottom, int box, int scale, int frame, float min, float max,
                       float tic, float division, int direction, int barLeft, int barTop, int barRight, int barBottom,
                       int font) override;
    // Unlike LayoutSliderB, the results come directly after the outer corners and the value limits
    // follow, with frame at the very end.
    void LayoutSliderAC(int x, int y, int right, int bottom, int& left, int& top, int& grooveRight, int& grooveBottom,
                        int& font, float min, float max, int direction, float division, int frame) override;
    void LayoutSliderA(int x, int y, int right, int bottom, int& left, int& top, int& grooveRight, int& grooveBottom,
                       int& font, float min, float max, int direction, float division, int frame) override;
    // The groove rectangle and font are plain inputs here, in the order in which the layout wrote
    // them, so the five can be copied over unchanged.
    void DrawSliderAC(int x, int y, int right, int bottom, int left, int top, int grooveRight, int grooveBottom,
                      int font, float min, float max, float tic, float division, int direction, int frame, int knob,
                      int bgColor, int scaleColor, int buttonColor) override;
    void DrawSliderA(int x, int y, int right, int bottom, int left, int top, int grooveRight, int grooveBottom,
                     int font, float min, float max, float tic, float division, int direction, int frame,
                     int knob) override;
    // The touch flag of the colour trend is its alarm strip.
    void LayoutTrendAC(float yMin, float yMax, int scale, int top, int left, int bottom, int right, int& areaTop,
                       int& areaLeft, int& areaBottom, int& areaRight, int shortTime, int frame, float step, int& font,
                       int touch, long timeRange) override;
    // Rectangles go top, left, bottom, right, both in and out, while DrawTrendA wants left, top,
    // right, bottom. An object from column 10 to 110 and row 20 to 80 is passed here as 20, 10,
    // 80, 110 and there as 10, 20, 110, 80.
    void LayoutTrendA(float yMin, float yMax, int scale, int top, int left, int bottom, int right, int& areaTop,
                      int& areaLeft, int& areaBottom, int& areaRight, int shortTime, int frame, float step,
                      int& font) override;
    // The two axes differ in order: yTic comes before yDivision, but timeDivision before timeTic.
    // The 6 of plotColors is not checked by the compiler; an array of six bytes is expected.
    void DrawTrendAC(int x, int y, int right, int bottom, int areaLeft, int areaTop, int areaRight, int areaBottom,
                     float yMin, float yMax, float yTic, float yDivision, int scale, long timeRange, long timeDivision,
                     long timeTic, int timeAxis, int frame, int grid, int font, int bgColor, int scaleColor,
                     int gridColor, const unsigned char plotColors[6], int touch) override;
    // Keeps the argument order of the colour form up to font and ends there, without grid, colours
    // or touch flag.
    void DrawTrendA(int x, int y, int right, int bottom, int areaLeft, int areaTop, int areaRight, int areaBottom,
                    float yMin, float yMax, float yTic, float yDivision, int scale, long timeRange, long timeDivision,
                    long timeTic, int timeAxis, int frame, int font) override;
    // Here too the rectangles go top before left, and the y limits come before the x limits. Each
    // axis passes its division but no tic, so tics cannot influence the room that is set aside.
    bool LayoutDiagramAC(float yMin, float yMax, float yDivision, float xMin, float xMax, float xDivision, int top,
                         int left, int bottom, int right, int& areaTop, int& areaLeft, int& areaBottom, int& areaRight,
                         int frame, int& font) override;
    bool LayoutDiagramA(float yMin, float yMax, float yDivision, float xMin, float xMax, float xDivision, int top,
                        int left, int bottom, int right, int& areaTop, int& areaLeft, int& areaBottom, int& areaRight,
                        int frame, int& font) override;
    // Unlike in the trends, division comes before tic on both axes. The grid flag stands after
    // font, next to its colour.
    void DrawDiagramAC(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, float yMin, float yMax,
                       float yDivision, float yTic, float xMin, float xMax, float xDivision, float xTic, int frame,
                       int bgColor, int scaleColor, int font, int grid, int gridColor) override;
    void DrawDiagramA(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, float yMin, float yMax,
                      float yDivision, float yTic, float xMin, float xMax, float xDivision, float xTic, int frame,
                      int font) override;
    // The needle flag asks the colour layout for the display check.
    int LayoutSpeedometerAC(int left, int top, int r, int angle, int frame, int& boxLeft, int& boxTop, int& boxRight,
                            int& boxBottom, int& font, int needle) override;
    // The first pair is called left and top here but cx and cy in DrawSpeedometerA; check what a
    // caller passes before using one pair for both.
    int LayoutSpeedometerA(int left, int top, int r, int angle, int frame, int& boxLeft, int& boxTop, int& boxRight,
                           int& boxBottom, int& font) override;
    // Division comes before tic, while DrawVUMeterAC takes tic first. The two bar values are
    // floats that follow the int colours, so a value slipped in among the colours would lose its
    // fraction.
    void DrawSpeedometerAC(int cx, int cy, int boxLeft, int boxTop, int boxRight, int boxBottom, int r, int angle,
                           float min, float max, float division, float tic, int frame, int needle, int one2, int font,
                           int bgColor, int scaleColor, int needleColor, int barColor1, int barColor2, int barColor3,
                           float barValue1, float barValue2, int indicator) override;
    void DrawSpeedometerA(int cx, int cy, int boxLeft, int boxTop, int boxRight, int boxBottom, int r, int angle,
                          float min, float max, float division, float tic, int frame, int needle, int one2,
                          int font) override;
    // Takes a division and returns a font, neither of which LayoutVUMeterB has, so the two layouts
    // are not interchangeable.
    void LayoutVUMeterAC(int x, int y, int right, int bottom, int& dialLeft, int& dialTop, int& dialRight,
                         int& dialBottom, int frame, float min, float max, float division, int& font) override;
    void LayoutVUMeterA(int x, int y, int right, int bottom, int& dialLeft, int& dialTop, int& dialRight,
                        int& dialBottom, int frame, float min, float max, float division, int& font) override;
    void DrawVUMeterAC(int x, int y, int right, int bottom, int dialLeft, int dialTop, int dialRight, int dialBottom,
                       int frame, float min, float max, float tic, float division, int needle, int realScale, int font,
                       int bgColor, int scaleColor, int needleColor) override;
    void DrawVUMeterA(int x, int y, int right, int bottom, int dialLeft, int dialTop, int dialRight, int dialBottom,
                      int frame, float min, float max, float tic, float division, int needle, int realScale,
                      int font) override;
    void DrawAnalogClockAC(int cx, int cy, int r, int seconds, int frame, int bgColor, int scaleColor, int handColor,
                           int force) override;
    void DrawClockDialA(int cx, int cy, int r, int seconds, int frame, int mode) override;
    // The time comes in as hour, minute and second, while DrawAnalogClockAC, a single call for
    // dial and hands, takes none. Draw the dial with DrawClockDialA first, since whatever is drawn
    // later covers what is there.
    void DrawClockHandsA(int x, int y, int r, int seconds, int hour, int minute, int second, int state, int force,
                         int frame) override;

    // ----- drawing library A's text-like objects (render/ScreenDrawingAText.cpp)
    void DrawLibTextA(int x, int y, int table, int positions, int font, const char* fontText, int frame, int adjust,
                      int right, int bottom) override;
    // Has no fontText argument, unlike DrawLibTextA, and adds the colours ahead of right and
    // bottom and a style after them.
    void DrawLibTextAC(int x, int y, int table, int positions, int font, int frame, int adjust, int bgColor,
                       int textColor, int right, int bottom, int style) override;
    // Takes a background colour but no text colour, unlike the other coloured text objects of this
    // group.
    void DrawAlarmBannerAC(int x, int y, int font, int length, int frame, int bgColor, int right, int bottom,
                           int style) override;
    void DrawAlarmBannerA(int x, int y, int font, int length, int frame, int right, int bottom, int style) override;
    void DrawTextBoxAC(int x, int y, int font, int length, int adjust, const char* text, int frame, int bgColor,
                       int textColor, int right, int bottom, int style, int framePass) override;
    // The argument list is that of the colour form with bgColor and textColor taken out after
    // frame.
    void DrawTextBoxA(int x, int y, int font, int length, int adjust, const char* text, int frame, int right,
                      int bottom, int style, int framePass) override;
    void DrawDigTextAC(int x, int y, const char* offText, const char* onText, int font, int adjust, int frame,
                       int bgColor, int textColor, int right, int bottom, int style, int cells) override;
    void DrawDigTextA(int x, int y, const char* offText, const char* onText, int font, int adjust, int frame, int right,
                      int bottom, int style, int cells) override;
    void DrawJumpAC(int x, int y, int font, int positions, int adjust, const char* text, int frame, int bgColor,
                    int textColor, int right, int bottom, int style, int cells) override;
    void DrawJumpA(int x, int y, int font, int positions, int adjust, const char* text, int frame, int right,
                   int bottom, int style, int cells) override;
    // Eight text pointers are expected, as in library B, and again the compiler does not check the
    // number.
    void DrawMultipleChoiceAC(int x, int y, const char* const texts[8], int font, int adjust, int frame, int bgColor,
                              int textColor, int right, int bottom, int style, int cells) override;
    void DrawMultipleChoiceA(int x, int y, const char* const texts[8], int font, int adjust, int frame, int right,
                             int bottom, int style, int cells) override;
    // No text comes in; the field is described by its font and its number of positions alone.
    void DrawAsciiAC(int x, int y, int font, int positions, int adjust, int frame, int bgColor, int textColor,
                     int right, int bottom, int style) override;
    void DrawAsciiA(int x, int y, int font, int positions, int adjust, int frame, int right, int bottom,
                    int style) override;
    // The ampm argument stands between time and font; DrawDigitalClockB has none, so its font
    // comes directly after time.
    void DrawDigitalClockAC(int x, int y, int weekday, int date, int time, int ampm, int font, int frame, int bgColor,
                            int textColor, int right, int bottom, int style) override;
    void DrawDigitalClockA(int x, int y, int weekday, int date, int time, int ampm, int font, int frame, int right,
                           int bottom, int style) override;
    // mode is the value's type code.
    void DrawAnaNumericAC(int x, int y, int font, int positions, int decimals, int zeroFill, int centre, float offset,
                          float gain, int frame, int bgColor, int textColor, int right, int bottom, int style,
                          int mode) override;
    void DrawAnaNumericA(int x, int y, int font, int positions, int decimals, int zeroFill, int centre, float offset,
                         float gain, int frame, int right, int bottom, int style, int mode) override;
    // Gain comes before offset and both are doubles, while DrawNumericTableA takes offset first
    // and both as floats. An exchanged pair compiles and shows wrong numbers: gain 2 and offset 0
    // would turn into gain 0 and offset 2.
    void DrawNumericTableAC(int x, int y, int font, const char* fontText, int width, int height, int positions,
                            int decimals, int zeroFill, int centre, float minimum, float maximum, double gain,
                            double offset, int bgColor, int textColor, int columns, int rows, int direction,
                            int itemFrame, int tableFrame) override;
    // The itemFrame argument comes before columns here but after direction in the colour form, so
    // the tail of one call cannot be copied to the other.
    void DrawNumericTableA(int x, int y, int font, int positions, int decimals, int zeroFill, int centre, float offset,
                           float gain, int itemFrame, int columns, int rows, int direction, int tableFrame, int right,
                           int bottom, int style) override;
    // The soft keys show when both keys and touch are set.
    void DrawCmdPromptAC(int x, int y, const char* text, int font, int rows, int columns, int scrollLines, int frame,
                         int bgColor, int textColor, int keys, int touch) override;
    // Rows come before columns, the opposite of the numeric tables: 4 rows of 20 columns are
    // passed as 4, 20.
    void DrawCmdPromptA(int x, int y, const char* text, int font, int rows, int columns, int scrollLines,
                        int frame) override;
    // style is the font of the window; its title is the system's own.
    void DrawSystemMonitorFrame(int x, int y, int style, int bgColor, int textColor, int rows, const char* text,
                                int fullScreen, int rightMargin) override;
    // The pattern half on a display of two colours, else the colour half.
    void DrawKeyBoxA(int left, int top, int right, int positions, int bgColor) override;
    // Five text pointers are expected, unlike the eight of the multiple choice objects. The symbol
    // is given by name and comes before the texts, as symbolPosition comes before textPosition.
    void DrawTouchKeyAC(int left, int top, int right, int bottom, int bgColor, int textColor, int buttonType,
                        const char* symbol, const char* const texts[5], int font, int adjust, int symbolPosition,
                        int textPosition) override;
    void DrawKeyFieldA(int key, int row, const char* text, int wide) override;
};
