#include "render/ScreenDrawing.h"

#include "render/BuiltinSymbol.h"
#include "render/ScreenFacade.h"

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
