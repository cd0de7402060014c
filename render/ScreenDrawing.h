#pragma once
// The drawing that the program installs at start-up: the terminal
// drawing routines of the object previews, drawn through the screen facade
// onto the current display context's screen. Without an open drawing pass
// (no current screen) every routine draws nothing.
//
// The pixels, lines, boxes, the colour clip, the symbols, the raster
// lines, frames, scales and texts draw here. The routines of the two
// drawing libraries draw nothing yet (and lay nothing out): they are
// filled in as those parts of the rendering arrive.

#include "render/TerminalDrawing.h"

class ScreenDrawing : public TerminalDrawing {
public:
    void ScrFillBox(int x1, int y1, int x2, int y2, int color) override;
    void ScrPutPixel(int x, int y, int color) override;
    void ScrHLine(int x1, int y, int x2, int color) override;
    void ScrVLine(int x, int y, int length, int color) override;
    int ScrGetPixel(int x, int y) override;
    void ScrSetColorClip(int left, int top, int right, int bottom) override;
    void ScrClearColorClip() override;
    void DrawSymbol(const char* name, int x, int y, int right, int bottom) override;
    int GetLineWidth() override;
    void SetLineWidth(int width) override;
    void DrawLine(int x1, int y1, int x2, int y2, int color) override;
    void DrawRectOutline(int x1, int y1, int x2, int y2, int color) override;
    void Draw3DFrame(int x1, int y1, int x2, int y2, int color, int fill, int depth, int raised) override;
    void DrawScale(int left, int top, int right, int bottom, float min, float max, float tic, float division,
                   int orientation, int side, int skipFirst, int font, int color) override;
    // The 8-bit texts of the previews, widened in a Unicode project.
    void DrawColorTextC(int x, int y, const char* text, int font, int bgColor, int textColor) override;
    // In the current style's font, without a background.
    void DrawScreenText(int x, int y, const char* text, int color) override;

    // ----- not drawn yet
    int GetLinePatternB() override { return 0; }
    void SetLinePatternB(int) override {}
    int GetLineWidthB() override { return 0; }
    void SetLineWidthB(int) override {}
    void DrawLineB(int, int, int, int) override {}
    void DrawRectangleB(int, int, int, int) override {}
    void FillBoxB(int, int, int, int) override {}
    void DrawEllipseB(int, int, int, float) override {}
    void FillEllipseB(int, int, int, float) override {}
    void DrawArcB(int, int, int, int, int, float) override {}
    void DrawFontTextB(int, int, const char*, int) override {}
    void DrawDigTextB(int, int, const char*, const char*, int, int, int) override {}
    void DrawJumpB(int, int, int, int, int, const char*, int) override {}
    void DrawMultipleChoiceB(int, int, const char* const[], int, int, int) override {}
    void DrawAsciiB(int, int, int, int, int, int) override {}
    void DrawLibTextA(int, int, int, int, int, const char*, int, int, int, int) override {}
    void DrawLibTextAC(int, int, int, int, int, int, int, int, int, int, int, int) override {}
    void DrawAlarmBannerB(int, int, int, int) override {}
    void DrawAlarmBannerAC(int, int, int, int, int, int, int, int, int) override {}
    void DrawAlarmBannerA(int, int, int, int, int, int, int, int) override {}
    int LayoutTrendB(int, int, int, int, int, int, int, int, int&, int&, int&, int&) override { return 0; }
    void DrawTrendB(int, int, int, int, int, int, int, int, int, int, int, long, long, long, int, int, int) override {}
    int LayoutSpeedometerB(int, int, int, int, int, int&, int&, int&, int&) override { return 0; }
    void PolarPointB(int, int, int, int, int&, int&, int) override {}
    void DrawSpeedometerB(int, int, int, int, int, int, int, int, double, double, double, double, int) override {}
    void DrawFontTextA(int, int, const char*, int) override {}
    void DrawTextBoxAC(int, int, int, int, int, const char*, int, int, int, int, int, int, int) override {}
    void DrawTextBoxA(int, int, int, int, int, const char*, int, int, int, int, int) override {}
    void DrawDigTextAC(int, int, const char*, const char*, int, int, int, int, int, int, int, int, int) override {}
    void DrawDigTextA(int, int, const char*, const char*, int, int, int, int, int, int, int) override {}
    void DrawJumpAC(int, int, int, int, int, const char*, int, int, int, int, int, int, int) override {}
    void DrawJumpA(int, int, int, int, int, const char*, int, int, int, int, int) override {}
    void DrawMultipleChoiceAC(int, int, const char* const[], int, int, int, int, int, int, int, int, int) override {}
    void DrawMultipleChoiceA(int, int, const char* const[], int, int, int, int, int, int, int) override {}
    void DrawAsciiAC(int, int, int, int, int, int, int, int, int, int, int) override {}
    void DrawAsciiA(int, int, int, int, int, int, int, int, int) override {}
    void DrawAnalogClockB(int, int, int, int) override {}
    void DrawAnalogClockAC(int, int, int, int, int, int, int, int, int) override {}
    void DrawClockDialA(int, int, int, int, int, int) override {}
    void DrawClockHandsA(int, int, int, int, int, int, int, int, int, int) override {}
    void DrawDigitalClockB(int, int, int, int, int, int, int) override {}
    void DrawDigitalClockAC(int, int, int, int, int, int, int, int, int, int, int, int, int) override {}
    void DrawDigitalClockA(int, int, int, int, int, int, int, int, int, int, int) override {}
    void DrawAnaNumericB(int, int, int, int, int, int, int, float, float, int) override {}
    void DrawAnaNumericAC(int, int, int, int, int, int, int, float, float, int, int, int, int, int, int, int) override
    {
    }
    void DrawAnaNumericA(int, int, int, int, int, int, int, float, float, int, int, int, int, int) override {}
    void DrawBarGraphB(int, int, int, int, int, int, int, float, float, float, float, int, int, int) override {}
    int LayoutBarGraphAC(int, int, int, int, int, int, float, float, float, int, int, int&, int&, int&, int&,
                         int&) override
    {
        return 0;
    }
    int LayoutBarGraphA(int, int, int, int, int, int, float, float, float, int, int, int&, int&, int&, int&,
                        int&) override
    {
        return 0;
    }
    void DrawBarGraphAC(int, int, int, int, int, int, int, float, float, float, float, int, int, int, int, int, int,
                        int, int) override
    {
    }
    void DrawBarGraphA(int, int, int, int, int, int, int, float, float, float, float, int, int, int, int, int,
                       int) override
    {
    }
    void DrawScaleB(int, int, int, int, int, int, int, int, int) override {}
    void DrawScaleFloatB(int, int, int, int, int, float, float, float, float) override {}
    void DrawSliderKnobB(int, int, int, int, int) override {}
    void DrawFrame3DB(int, int, int, int) override {}
    void LayoutVUMeterB(int, int, int, int, int&, int&, int&, int&, int, float, float) override {}
    void DrawVUMeterB(int, int, int, int, int, int, int, int, int, float, float, float, float, int, int, int) override
    {
    }
    void LayoutVUMeterAC(int, int, int, int, int&, int&, int&, int&, int, float, float, float, int&) override {}
    void LayoutVUMeterA(int, int, int, int, int&, int&, int&, int&, int, float, float, float, int&) override {}
    void DrawVUMeterAC(int, int, int, int, int, int, int, int, int, float, float, float, float, int, int, int, int, int,
                       int) override
    {
    }
    void DrawVUMeterA(int, int, int, int, int, int, int, int, int, float, float, float, float, int, int, int) override
    {
    }
    void LayoutSliderB(int, int, int, int, int, int, float, float, float, int&, int&, int&, int&) override {}
    void DrawSliderB(int, int, int, int, int, int, int, int, float, float, float, float, int, int, int, int) override {}
    void LayoutSliderAC(int, int, int, int, int&, int&, int&, int&, int&, float, float, int, float, int) override {}
    void LayoutSliderA(int, int, int, int, int&, int&, int&, int&, int&, float, float, int, float, int) override {}
    void DrawSliderAC(int, int, int, int, int, int, int, int, int, float, float, float, float, int, int, int, int, int,
                      int) override
    {
    }
    void DrawSliderA(int, int, int, int, int, int, int, int, int, float, float, float, float, int, int, int) override {}
    int LayoutSpeedometerAC(int, int, int, int, int, int&, int&, int&, int&, int&, int) override { return 0; }
    int LayoutSpeedometerA(int, int, int, int, int, int&, int&, int&, int&, int&) override { return 0; }
    void DrawSpeedometerAC(int, int, int, int, int, int, int, int, float, float, float, float, int, int, int, int, int,
                           int, int, int, int, int, float, float, int) override
    {
    }
    void DrawSpeedometerA(int, int, int, int, int, int, int, int, float, float, float, float, int, int, int,
                          int) override
    {
    }
    void LayoutTrendAC(float, float, int, int, int, int, int, int&, int&, int&, int&, int, int, float, int&, int,
                       long) override
    {
    }
    void LayoutTrendA(float, float, int, int, int, int, int, int&, int&, int&, int&, int, int, float, int&) override {}
    void DrawTrendAC(int, int, int, int, int, int, int, int, float, float, float, float, int, long, long, long, int,
                     int, int, int, int, int, int, const unsigned char[], int) override
    {
    }
    void DrawTrendA(int, int, int, int, int, int, int, int, float, float, float, float, int, long, long, long, int, int,
                    int) override
    {
    }
    bool LayoutDiagramB(int, int, int, int, int, int, int, int, int&, int&, int&, int&) override { return false; }
    void DrawDiagramB(int, int, int, int, int, int, int, int, int, double, double, double, double, double, double,
                      double, double) override
    {
    }
    bool LayoutDiagramAC(float, float, float, float, float, float, int, int, int, int, int&, int&, int&, int&, int,
                         int&) override
    {
        return false;
    }
    void DrawDiagramAC(int, int, int, int, int, int, int, int, float, float, float, float, float, float, float, float,
                       int, int, int, int, int, int) override
    {
    }
    bool LayoutDiagramA(float, float, float, float, float, float, int, int, int, int, int&, int&, int&, int&, int,
                        int&) override
    {
        return false;
    }
    void DrawDiagramA(int, int, int, int, int, int, int, int, float, float, float, float, float, float, float, float,
                      int, int) override
    {
    }
    void DrawNumericTableAC(int, int, int, const char*, int, int, int, int, int, int, float, float, double, double, int,
                            int, int, int, int, int, int) override
    {
    }
    void DrawNumericTableA(int, int, int, int, int, int, int, float, float, int, int, int, int, int, int, int,
                           int) override
    {
    }
    void DrawCmdPromptAC(int, int, const char*, int, int, int, int, int, int, int, int, int) override {}
    void DrawCmdPromptA(int, int, const char*, int, int, int, int, int) override {}
    void DrawSystemMonitorFrame(int, int, int, int, int, int, const char*, int, int) override {}
    void DrawKeyBoxA(int, int, int, int, int) override {}
    void DrawTouchKeyAC(int, int, int, int, int, int, int, const char*, const char* const[], int, int, int,
                        int) override
    {
    }
    void DrawKeyFieldA(int, int, const char*, int) override {}
    int GetLineWidthA() override { return 0; }
    void SetLineWidthA(int) override {}
    void DrawLineA(int, int, int, int, int) override {}
    void DrawRectangleA(int, int, int, int, int) override {}
    void FillBoxA(int, int, int, int, int) override {}
    void DrawEllipseA(int, int, int, float, int) override {}
    void FillEllipseA(int, int, int, float, int) override {}
    void DrawArcA(int, int, int, int, int, float, int) override {}
    void DrawEllipseAC(int, int, int, int, float) override {}
    void FillEllipseAC(int, int, int, int, float) override {}
    void DrawArcAC(int, int, int, int, int, int, float) override {}
};
