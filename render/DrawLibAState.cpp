#include "render/DrawLibAState.h"

#include "platform/base/ProcessState.h"

namespace {

int g_pixelModeA = 1;
int g_linePatternA = 0;

REGISTER_STATE_RESET("render.DrawLibAState", [] {
    g_pixelModeA = 1;
    g_linePatternA = 0;
});

} // namespace

int SetPixelModeA(int mode)
{
    const int previous = g_pixelModeA;
    g_pixelModeA = mode & 0xFF;
    return previous;
}

int GetPixelModeA() { return g_pixelModeA; }

void SetLinePatternA(int pattern) { g_linePatternA = pattern >= 0 && pattern <= 2 ? pattern : 0; }

int GetLinePatternA() { return g_linePatternA; }
