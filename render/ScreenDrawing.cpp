/*
 * Passes the preview drawing calls on to free functions, with the arguments in the same order
 * wherever the two names match. Nothing is kept in the object: line width and colour clip live
 * behind those functions, so a setting made here also holds for code that calls them directly.
 * Only the scale and the two text routines do work first, packing a record or turning away null
 * text.
 */
#include "render/ScreenDrawing.h"

#include "render/BuiltinSymbol.h"
#include "render/RasterPrimitives.h"
#include "render/ScreenFacade.h"
#include "render/TerminalFonts.h"
#include "render/TerminalText.h"

#include <cstdint>

// The leading :: picks the free function; without it the name would find this member and the call
// would recurse without end.
void ScreenDrawing::ScrFillBox(int x1, int y1, int x2, int y2, int color) { ::ScrFillBox(x1, y1, x2, y2, color); }

void ScreenDrawing::ScrPutPixel(int x, int y, int color) { ::ScrPutPixel(x, y, color); }

void ScreenDrawing::ScrHLine(int x1, int y, int x2, int color) { ::ScrHLine(x1, y, x2, color); }

void ScreenDrawing::ScrVLine(int x, int y, int length, int color) { ::ScrVLine(x, y, length, color); }

int ScreenDrawing::ScrGetPixel(int x, int y) { return ::ScrGetPixel(x, y); }

void ScreenDrawing::ScrSetColorClip(int left, int top, int right, int bottom)
{
    ::ScrSetColorClip(left, top, right, bottom);
}

void ScreenDrawing::ScrClearColorClip() { ::ScrClearColorClip(); }

void ScreenDrawing::DrawSymbol(const char* name, int x, int y, int right, int bottom)
{
    ::DrawSymbol(name, x, y, right, bottom);
}

int ScreenDrawing::GetLineWidth() { return ::GetLineWidth(); }

void ScreenDrawing::SetLineWidth(int width) { ::SetLineWidth(width); }

void ScreenDrawing::DrawLine(int x1, int y1, int x2, int y2, int color) { ::DrawLine(x1, y1, x2, y2, color); }

void ScreenDrawing::DrawRectOutline(int x1, int y1, int x2, int y2, int color)
{
    ::DrawRectOutline(x1, y1, x2, y2, color);
}

void ScreenDrawing::Draw3DFrame(int x1, int y1, int x2, int y2, int color, int fill, int depth, int raised)
{
    ::Draw3DFrame(x1, y1, x2, y2, color, fill, depth, raised);
}

void ScreenDrawing::DrawScale(int left, int top, int right, int bottom, float min, float max, float tic, float division,
                              int orientation, int side, int skipFirst, int font, int color)
{
    ScaleRecord scale;
    scale.x1 = left;
    scale.y1 = top;
    scale.x2 = right;
    scale.y2 = bottom;
    scale.min = min;
    scale.max = max;
    scale.minorStep = tic;
    scale.majorStep = division;
    // The record keeps direction and flags in 8 bits, so only the low byte survives: an
    // orientation of 256 arrives as 0, a vertical scale counting from the bottom.
    scale.direction = uint8_t(orientation);
    scale.rightSide = uint8_t(side);
    scale.skipFirst = uint8_t(skipFirst);
    scale.font = uint8_t(font);
    scale.color = color;
    ::DrawScale(scale);
}

void ScreenDrawing::DrawColorTextC(int x, int y, const char* text, int font, int bgColor, int textColor)
{
    if (!text)
        return;
    // One element more than the copy limit, as room for the ending zero.
    uint16_t shown[kTextToWideMax + 1];
    TextCopyCut(shown, text, kTextToWideMax);
    ::DrawText(x, y, shown, font, bgColor, textColor);
}

void ScreenDrawing::DrawScreenText(int x, int y, const char* text, int color)
{
    // Null is turned away before the style is read; background 254 draws nothing, so what lies
    // behind the text stays visible.
    if (text)
        DrawOemText(x, y, text, GetCurrentTextStyle().style.font, 254, color);
}
