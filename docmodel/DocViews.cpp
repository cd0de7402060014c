/*
 * Passes update hints to one process-wide callback, which a state reset removes.
 */
#include "docmodel/DocViews.h"

#include "platform/base/ProcessState.h"

#include <utility>

namespace {

std::function<void(int)>& updater()
{
    // Constructed on first use, so static initializers elsewhere can already call it.
    static std::function<void(int)> fn;
    return fn;
}

void resetUpdater() { updater() = nullptr; }

REGISTER_STATE_RESET("docmodel.DocViews", resetUpdater);

} // namespace

void UpdateActiveDocViews(int hint)
{
    if (updater())
        updater()(hint);
}

void SetDocViewsUpdater(std::function<void(int)> fn) { updater() = std::move(fn); }
