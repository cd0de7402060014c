/*
 * Finds a colour field's upper limit by asking the current terminal at each call.
 */
#include "docmodel/DFColor.h"

#include "docmodel/DocTerminal.h"

int DFColor::GetMaxColor() const
{
    DocTerminal* terminal = GetCurrentDocTerminal();
    return terminal ? terminal->GetMaxColorIndex() : -1;
}
