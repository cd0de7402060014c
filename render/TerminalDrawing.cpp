/*
 * Holds the installed drawing as a plain pointer, null until set and again after a state reset.
 */
#include "render/TerminalDrawing.h"

#include "platform/base/ProcessState.h"

namespace {

TerminalDrawing* g_drawing = nullptr;

REGISTER_STATE_RESET("render.terminalDrawing", [] { g_drawing = nullptr; });

} // namespace

void SetTerminalDrawing(TerminalDrawing* drawing) { g_drawing = drawing; }

TerminalDrawing* GetTerminalDrawing() { return g_drawing; }
