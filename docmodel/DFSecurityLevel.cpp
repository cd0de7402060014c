#include "docmodel/DFSecurityLevel.h"

#include "docmodel/ErrorRecord.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

int DFSecurityLevel::IsSupportedByTerminal() const
{
    Terminal* terminal = GetTerminal();
    return terminal && terminal->GetSecurityLevelField() ? 1 : 0;
}

int DFSecurityLevel::IsInRange(int value) const
{
    Terminal* terminal = GetTerminal();
    if (!terminal || !terminal->GetSecurityLevelField())
        return DUnsigned::IsInRange(value);
    DFSecurityLevel probe(value);
    return SetErrorCode(terminal->ValidateSecurityLevel(probe));
}
