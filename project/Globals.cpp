#include "project/Globals.h"

#include "platform/base/ProcessState.h"

namespace {

Terminal* g_terminal = nullptr;
Terminal* g_conversionTerminal = nullptr;

void resetGlobals()
{
    g_terminal = nullptr;
    g_conversionTerminal = nullptr;
}

const bool registered = RegisterStateReset("project.Globals", resetGlobals);

} // namespace

Terminal* GetTerminal()
{
    (void)registered;
    return g_terminal;
}

Terminal* SetCurrentTerminal(Terminal* terminal)
{
    Terminal* previous = g_terminal;
    g_terminal = terminal;
    return previous;
}

Terminal* GetConversionTerminal() { return g_conversionTerminal; }

Terminal* SetConversionTerminal(Terminal* terminal)
{
    g_conversionTerminal = terminal;
    return terminal;
}
