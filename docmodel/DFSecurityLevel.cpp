/*
 * Leaves the judgement of password levels to the current terminal.
 */
#include "docmodel/DFSecurityLevel.h"

#include "docmodel/DocTerminal.h"
#include "docmodel/ErrorRecord.h"

int DFSecurityLevel::IsSupportedByTerminal() const
{
    DocTerminal* terminal = GetCurrentDocTerminal();
    return terminal && terminal->SupportsSecurityLevels() ? 1 : 0;
}

int DFSecurityLevel::IsInRange(int value) const
{
    DocTerminal* terminal = GetCurrentDocTerminal();
    // A terminal that is present but has no security levels is treated like a missing one: the
    // plain number limits apply.
    if (!terminal || !terminal->SupportsSecurityLevels())
        return DUnsigned::IsInRange(value);
    DFSecurityLevel probe(value);
    return SetErrorCode(terminal->ValidateSecurityLevel(probe));
}
