/*
 * Keeps one process-wide help handler, which SetHelpHandler swaps and ShowHelpTopic calls; a null
 * path reaches the handler as an empty string.
 */
#include "platform/base/Help.h"

#include "platform/base/ProcessState.h"

#include <utility>

namespace {

HelpHandler& helpHandler()
{
    static HelpHandler h;
    return h;
}

REGISTER_STATE_RESET("platform.base.Help", [] { helpHandler() = nullptr; });

} // namespace

HelpHandler SetHelpHandler(HelpHandler h)
{
    HelpHandler old = std::move(helpHandler());
    helpHandler() = std::move(h);
    return old;
}

bool ShowHelpTopic(const char* path, uint32_t context)
{
    const HelpHandler& h = helpHandler();
    return h && h(path ? path : "", context);
}
