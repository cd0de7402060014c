/*
 * Routes pixel, line, box and bitmap drawing to the screens made current in one process-wide
 * state. Single pixels, ScrHLine and ScrVLine write to the colour screen, while fills, erasures,
 * pattern lines and wide lines go to the screen of the current context. The two targets are set
 * separately, so a drawing pass must set both before it draws and clear both before either object
 * goes away, since only raw pointers are held. Without the target it needs, a routine draws
 * nothing.
 */
#include "render/ScreenFacade.h"

#include "platform/base/ProcessState.h"
#include "render/DibUtilities.h"
#include "render/DrawLibAState.h"
#include "render/TerminalScreen.h"

namespace {

constexpr int kScreenFacadeTransparent = 254;

struct ScreenFacadeClip {
    bool on = false;
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;

    // Both corners belong to the clip: with xmin 10 and xmax 20, x 20 is kept and 21 is excluded.
    // While on is false no point is excluded.
    bool Excludes(int x, int y) const { return on && (x < xmin || x > xmax || y < ymin || y > ymax); }
};

struct ScreenFacadeState {
    ColorScreen* colorScreen = nullptr;
    ScreenContext* context = nullptr;
    unsigned drawMode = 0;
    ScreenFacadeClip colorClip;
    ScreenFacadeClip patternClip;
};

ScreenFacadeState g_screenFacade;

// Assigning a fresh state drops both pointers without deleting them, zeroes the draw mode and
// turns both clips off.
REGISTER_STATE_RESET("render.ScreenFacade", [] { g_screenFacade = ScreenFacadeState{}; });

ColorScreen* ScreenFacadeContextScreen()
{
    return g_screenFacade.context ? g_screenFacade.context->GetScreen() : nullptr;
}

} // namespace

void ScreenContext::DrawDib(int x, int y, int w, int h, const Dib& dib, int transparent)
{
    ColorScreen* screen = GetScreen();
    // With w and h at least 1, the edge test below can subtract them from the screen size without
    // overflow, where x + w could overflow. On a 320-pixel-wide screen a 20-pixel symbol fits up
    // to x 300.
    if (!screen || !dib || w <= 0 || h <= 0)
        return;
    // A symbol is drawn whole or not at all: past any edge of the screen,
    // the left and top ones included, it is left out.
    if (x < 0 || y < 0 || x > screen->GetWidth() - w || y > screen->GetHeight() - h)
        return;
    BlitDibTransparent(screen->GetBitmap(), x, y, w, h, dib, 0, 0, transparent);
    // Touching two opposite corners is enough to grow the dirty rectangle over the area; x 10 with
    // w 5 touches columns 10 and 14.
    screen->Touch(x, y);
    screen->Touch(x + w - 1, y + h - 1);
}

void ScrSetColorScreen(ColorScreen* screen) { g_screenFacade.colorScreen = screen; }

ColorScreen* ScrGetColorScreen() { return g_screenFacade.colorScreen; }

void ScrSetContext(ScreenContext* context) { g_screenFacade.context = context; }

ScreenContext* ScrGetContext() { return g_screenFacade.context; }

unsigned ScrSetDrawMode(unsigned mode)
{
    const unsigned previous = g_screenFacade.drawMode;
    g_screenFacade.drawMode = mode;
    return previous;
}

unsigned ScrGetDrawMode() { return g_screenFacade.drawMode; }

void ScrBeginObject() {}

void ScrEndObject() {}

void ScrSetColorClip(int xmin, int ymin, int xmax, int ymax)
{
    g_screenFacade.colorClip = {true, xmin, ymin, xmax, ymax};
}

// Only the flag is cleared; the old corners stay but are not consulted until a new clip replaces
// them.
void ScrClearColorClip() { g_screenFacade.colorClip.on = false; }

void ScrSetPatternClip(int xmin, int ymin, int xmax, int ymax)
{
    g_screenFacade.patternClip = {true, xmin, ymin, xmax, ymax};
}

void ScrClearPatternClip() { g_screenFacade.patternClip.on = false; }

void ScrSetPixel(int x, int y)
{
    if (g_screenFacade.colorScreen)
        g_screenFacade.colorScreen->SetPixelColor(x, y, 1);
}

void ScrPutPixel(int x, int y, int color)
{
    if (g_screenFacade.colorClip.Excludes(x, y))
        return;
    if (g_screenFacade.colorScreen && color != kScreenFacadeTransparent)
        g_screenFacade.colorScreen->SetPixelColor(x, y, color);
}

int ScrGetPixel(int x, int y) { return g_screenFacade.colorScreen ? g_screenFacade.colorScreen->GetPixel(x, y) : 0; }

int ScrReadPixel(int x, int y) { return ScrGetPixel(x, y); }

int ScrNoPixel() { return 0; }

void ScrPlotPixel(int x, int y)
{
    if (g_screenFacade.patternClip.Excludes(x, y))
        return;
    int color = 0;
    switch (GetPixelModeA()) {
    case 1:
        color = 1;
        break;
    case 2:
        // Inversion knows only 0 and 1: a pixel of index 7 becomes 0, and a second pass makes it
        // 1, not 7 again.
        color = ScrGetPixel(x, y) == 0 ? 1 : 0;
        break;
    default:
        break;
    }
    if (g_screenFacade.colorScreen)
        g_screenFacade.colorScreen->SetPixelColor(x, y, color);
}

// Takes no account of the colour clip, unlike ScrVLine. It needs a context to be set although it
// draws on the colour screen.
void ScrHLine(int x1, int y, int x2, int color)
{
    if (!g_screenFacade.context || !g_screenFacade.colorScreen || color == kScreenFacadeTransparent)
        return;
    g_screenFacade.colorScreen->HLine(x1, x2, y, 1, color);
}

void ScrVLine(int x, int y, int length, int color)
{
    if (g_screenFacade.colorClip.Excludes(x, y))
        return;
    if (!g_screenFacade.context || !g_screenFacade.colorScreen || color == kScreenFacadeTransparent)
        return;
    // The last row is inclusive, so y 10 with length 5 ends at row 14.
    g_screenFacade.colorScreen->VLine(x, y, y + length - 1, 1, color);
}

void ScrFrame(int x1, int y1, int x2, int y2, int color)
{
    if (color == 253)
        color = 255;
    const int h = y2 - y1 + 1;
    ScrVLine(x1, y1, h, color);
    ScrVLine(x2, y1, h, color);
    // The sides already cover the corners, so the horizontals run one pixel in: x1 10 and x2 20
    // give 11 to 19.
    if (h > 2) {
        ScrHLine(x1 + 1, y1, x2 - 1, color);
        ScrHLine(x1 + 1, y2, x2 - 1, color);
    }
}

void ScrFillBox(int x1, int y1, int x2, int y2, int color)
{
    ColorScreen* screen = ScreenFacadeContextScreen();
    if (!screen || color == kScreenFacadeTransparent || y1 > y2)
        return;
    for (int y = y1; y <= y2; ++y)
        screen->HLine(x1, x2, y, 1, color);
}

void ScrEraseRect(int x1, int y1, int x2, int y2)
{
    if (ColorScreen* screen = ScreenFacadeContextScreen())
        screen->EraseRect(x1, y1, x2, y2);
}

void ScrEraseBox(int x1, int y1, int x2, int y2) { ScrEraseRect(x1, y1, x2, y2); }

void ScrHLinePattern(int x1, int y, int x2)
{
    if (g_screenFacade.patternClip.Excludes(x1, y))
        return;
    if (ColorScreen* screen = ScreenFacadeContextScreen())
        screen->HLineColor(x1, x2, y, 1, 1, GetLinePatternA());
}

void ScrVLinePattern(int x, int y1, int y2)
{
    if (g_screenFacade.patternClip.Excludes(x, y1))
        return;
    if (ColorScreen* screen = ScreenFacadeContextScreen())
        screen->VLineColor(x, y1, y2, 1, 1, GetLinePatternA());
}

// Each line is clipped by its own start point. With a clip of 0 to 100 both ways, a frame from
// (50, 50) to (150, 80) loses only its right side; the top and bottom still run to 150.
void ScrFramePattern(int x1, int y1, int x2, int y2)
{
    ScrHLinePattern(x1, y1, x2);
    ScrHLinePattern(x1, y2, x2);
    ScrVLinePattern(x1, y1, y2);
    ScrVLinePattern(x2, y1, y2);
}

int ScrLineOfWidth(int x1, int y1, int x2, int y2, int width, int grey)
{
    ColorScreen* screen = ScreenFacadeContextScreen();
    if (!screen)
        return 0;
    // A single point, with both ends equal, is taken here as a vertical line and answers 1.
    if (x1 == x2) {
        screen->VLineColor(x1, y1, y2, width, 1, grey);
        return 1;
    }
    if (y1 == y2) {
        screen->HLineColor(x1, x2, y1, width, 1, grey);
        return 1;
    }
    return 0;
}
