// The library-A routines of the installed drawing: drawing library A on
// the screen facade.

#include "render/DrawLibA.h"
#include "render/ScreenDrawing.h"
#include "render/TerminalText.h"

// The leading ::, here and in the methods below, picks the library's free function of the same
// name. Without it the name would find this member first, and the call would recurse without end.
int ScreenDrawing::GetLineWidthA() { return ::GetLineWidthA(); }

void ScreenDrawing::SetLineWidthA(int width) { ::SetLineWidthA(width); }

void ScreenDrawing::DrawLineA(int x1, int y1, int x2, int y2, int grey) { ::DrawLineA(x1, y1, x2, y2, grey); }

void ScreenDrawing::DrawRectangleA(int x1, int y1, int x2, int y2, int grey) { ::DrawRectangleA(x1, y1, x2, y2, grey); }

void ScreenDrawing::FillBoxA(int x1, int y1, int x2, int y2, int grey) { ::FillBoxA(x1, y1, x2, y2, grey); }

void ScreenDrawing::DrawEllipseA(int cx, int cy, int r, float ratio, int grey)
{
    ::DrawEllipseA(cx, cy, r, ratio, grey);
}

void ScreenDrawing::FillEllipseA(int cx, int cy, int r, float ratio, int grey)
{
    ::FillEllipseA(cx, cy, r, ratio, grey);
}

void ScreenDrawing::DrawArcA(int cx, int cy, int r, int startDegrees, int endDegrees, float ratio, int grey)
{
    ::DrawArcA(cx, cy, r, startDegrees, endDegrees, ratio, grey);
}

// Colour comes before ratio here, while DrawEllipseA takes the ratio before the grey. Swapped
// arguments still compile, because int and float convert to each other silently.
void ScreenDrawing::DrawEllipseAC(int cx, int cy, int r, int color, float ratio)
{
    ::DrawEllipseAC(cx, cy, r, color, ratio);
}

void ScreenDrawing::FillEllipseAC(int cx, int cy, int r, int color, float ratio)
{
    ::FillEllipseAC(cx, cy, r, color, ratio);
}

void ScreenDrawing::DrawArcAC(int cx, int cy, int r, int startDegrees, int endDegrees, int color, float ratio)
{
    ::DrawArcAC(cx, cy, r, startDegrees, endDegrees, color, ratio);
}

void ScreenDrawing::DrawFontTextA(int x, int y, const char* text, int font)
{
    // Null text draws nothing, and the check has to come before the copy that reads it.
    if (!text)
        return;
    // The extra element leaves room for a terminator after kTextToWideMax characters; longer text
    // is cut.
    uint16_t shown[kTextToWideMax + 1];
    TextCopyCut(shown, text, kTextToWideMax);
    ::DrawFontTextA(x, y, shown, font);
}
