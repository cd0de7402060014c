#include "docmodel/DFColor.h"

#include "project/Globals.h"
#include "terminals/Terminal.h"

int DFColor::GetMaxColor() const
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->GetMaxColorIndex() : -1;
}
