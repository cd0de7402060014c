/*
 * Keeps the one program-wide rendering pointer, which is borrowed, never deleted here, and set to
 * null by the state reset.
 */
#include "terminals/TerminalRendering.h"

#include "platform/base/ProcessState.h"

namespace {

TerminalRendering* g_rendering = nullptr;

REGISTER_STATE_RESET("terminals.rendering", [] { g_rendering = nullptr; });

} // namespace

void SetTerminalRendering(TerminalRendering* rendering) { g_rendering = rendering; }

TerminalRendering* GetTerminalRendering() { return g_rendering; }
