#pragma once
// Process-wide state (the current project, the error record, verification
// switches, caches ...) registers one reset function here. Tests call
// ResetProcessState before every test so that no test sees another's state.

using StateResetFn = void (*)();

// Registers fn under a name; registering the same name again replaces it.
// Typically called from a static initializer of the state's own file.
bool RegisterStateReset(const char* name, StateResetFn fn);
void ResetProcessState();
