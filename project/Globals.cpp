#include "project/Globals.h"

#include "docmodel/DocTerminal.h"
#include "terminals/Terminal.h"

// The values are held by the document layer as the interface it sees; every
// terminal there is a Terminal, set through these accessors.

Terminal* GetTerminal() { return static_cast<Terminal*>(GetCurrentDocTerminal()); }

Terminal* SetCurrentTerminal(Terminal* terminal) { return static_cast<Terminal*>(SetCurrentDocTerminal(terminal)); }

Terminal* GetConversionTerminal() { return static_cast<Terminal*>(GetConversionDocTerminal()); }

Terminal* SetConversionTerminal(Terminal* terminal)
{
    return static_cast<Terminal*>(SetConversionDocTerminal(terminal));
}
