#include "platform/base/Help.h"

#include "platform/base/ProcessState.h"

#include <utility>

namespace {

HelpHandler& handler()
{
    static HelpHandler h;
    return h;
}

[[maybe_unused]] const bool g_registered = RegisterStateReset("platform.base.Help", [] { handler() = nullptr; });

} // namespace

HelpHandler SetHelpHandler(HelpHandler h)
{
    HelpHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

bool ShowHelpTopic(const char* path, uint32_t context)
{
    const HelpHandler& h = handler();
    return h && h(path ? path : "", context);
}
