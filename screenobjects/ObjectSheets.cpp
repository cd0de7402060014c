/*
 * Passes requests for an object's property sheet to one installed routine, and chains the live
 * size reports so that a reported size reaches the innermost one.
 */
#include "screenobjects/ObjectSheets.h"

#include "platform/base/ProcessState.h"

namespace {

ObjectSheetRunner g_runner = nullptr;
SheetSizeReport* g_sizeReport = nullptr;

REGISTER_STATE_RESET("screenobjects.objectSheets", [] {
    g_runner = nullptr;
    g_sizeReport = nullptr;
});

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

SheetSizeReport::SheetSizeReport(int sizeBefore) : m_reported(sizeBefore), m_outer(g_sizeReport)
{
    g_sizeReport = this;
}

// Puts the enclosing report back, so reports must be destroyed in the reverse order of their
// construction.
SheetSizeReport::~SheetSizeReport() { g_sizeReport = m_outer; }

void NoteSheetSizeReported(int size)
{
    if (g_sizeReport)
        g_sizeReport->m_reported = size;
}
