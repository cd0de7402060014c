#include "screenobjects/ObjectSheets.h"

#include "platform/base/ProcessState.h"

namespace {

ObjectSheetRunner g_runner = nullptr;

REGISTER_STATE_RESET("screenobjects.objectSheets", [] { g_runner = nullptr; });

} // namespace

ObjectSheetRunner SetObjectSheetRunner(ObjectSheetRunner runner)
{
    ObjectSheetRunner previous = g_runner;
    g_runner = runner;
    return previous;
}

int RunObjectSheet(const char* sheet, DBase* object, int page)
{
    return g_runner && object ? (g_runner(sheet, object, page) ? 1 : 0) : 0;
}
