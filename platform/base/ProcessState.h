#pragma once
// Process-wide state (the current project, the error record, verification
// switches, caches ...) registers one reset function here. Tests call
// ResetProcessState before every test so that no test sees another's state.

using StateResetFn = void (*)();

// Registers fn under a name; registering the same name again replaces it.
// Typically called from a static initializer of the state's own file.
bool RegisterStateReset(const char* name, StateResetFn fn);
void ResetProcessState();

// REGISTER_STATE_RESET("folder.State", fn); at namespace scope registers fn
// from a static initializer. The flag it keeps gets a name of its own on
// every use, so that files compiled together (unity builds) do not clash.
#define REGISTER_STATE_RESET(name, ...) PNF_STATE_RESET_FLAG(__COUNTER__) = RegisterStateReset(name, __VA_ARGS__)
#define PNF_STATE_RESET_FLAG(n) PNF_STATE_RESET_FLAG_(n)
#define PNF_STATE_RESET_FLAG_(n) [[maybe_unused]] static const bool pnfStateReset##n
