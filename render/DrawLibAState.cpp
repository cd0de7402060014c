/*
 * Keeps one shared struct of drawing settings behind setters and getters; it starts from the
 * member defaults, and the registered reset assigns those defaults again.
 */
#include "render/DrawLibAState.h"

#include "platform/base/ProcessState.h"

#include <cstdint>

namespace {

struct DrawLibAStateValues {
    int pixelMode = 1;
    int pattern = 0;
    uint8_t patternByte = 0xFF;
    uint8_t lineWidth = 1;
};

DrawLibAStateValues g_drawLibAState;

REGISTER_STATE_RESET("render.DrawLibAState", [] { g_drawLibAState = DrawLibAStateValues{}; });

} // namespace

int SetPixelModeA(int mode)
{
    const int previous = g_drawLibAState.pixelMode;
    g_drawLibAState.pixelMode = mode & 0xFF;
    return previous;
}

int GetPixelModeA() { return g_drawLibAState.pixelMode; }

void SetLinePatternA(int pattern)
{
    static const uint8_t kBytes[] = {0xFF, 0xAA, 0x55};
    g_drawLibAState.pattern = pattern >= 0 && pattern <= 2 ? pattern : 0;
    g_drawLibAState.patternByte = kBytes[g_drawLibAState.pattern];
}

int GetLinePatternA() { return g_drawLibAState.pattern; }

// With 0xAA steps 0, 2, 4 and 6 are drawn and the odd ones skipped; k & 7 makes step 8 the same as
// step 0.
bool GetStepFlagA(int k) { return (g_drawLibAState.patternByte >> (7 - (k & 7))) & 1; }

int GetLineWidthA() { return g_drawLibAState.lineWidth; }

void SetLineWidthA(int width) { g_drawLibAState.lineWidth = uint8_t(width); }
