/*
 * Keeps reset functions in a map built on first use, so static initializers can register; they run
 * in name order.
 */
#include "platform/base/ProcessState.h"

#include <map>
#include <string>

namespace {
std::map<std::string, StateResetFn>& resets()
{
    static std::map<std::string, StateResetFn> m;
    return m;
}
} // namespace

bool RegisterStateReset(const char* name, StateResetFn fn)
{
    resets()[name] = fn;
    return true;
}

void ResetProcessState()
{
    for (auto& [name, fn] : resets())
        fn();
}
