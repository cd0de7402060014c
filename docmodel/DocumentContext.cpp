/*
 * Holds the process-wide current project, terminal and context, and the driver and terminal of a
 * running conversion, as plain pointers that nothing here deletes. Slot lookups go through the
 * current project, so they follow each change of it. A state reset clears all of these but keeps
 * the terminal maker.
 */
#include "docmodel/DocumentContext.h"

#include "docmodel/DocDriver.h"
#include "docmodel/DocTerminal.h"
#include "platform/base/ProcessState.h"

namespace {

DocProject* g_project = nullptr;
DocDriver* g_conversionDriver = nullptr;
DocTerminal* g_terminal = nullptr;
DocTerminal* g_conversionTerminal = nullptr;
DocumentContext* g_context = nullptr;
// Installed once from a static initializer; never reset.
DocTerminalMaker g_maker = nullptr;

// Leaves g_maker alone: its static initializer does not run twice, so CreateDocTerminal would
// answer null from then on.
void resetCurrent()
{
    g_project = nullptr;
    g_conversionDriver = nullptr;
    g_terminal = nullptr;
    g_conversionTerminal = nullptr;
    g_context = nullptr;
}

REGISTER_STATE_RESET("docmodel.Current", resetCurrent);

// Answers the previous pointer so that a caller can switch temporarily and put it back afterwards.
template <class T>
T* exchange(T*& current, T* value)
{
    T* previous = current;
    current = value;
    return previous;
}

} // namespace

DocProject* GetCurrentDocProject() { return g_project; }

DocProject* SetCurrentDocProject(DocProject* project) { return exchange(g_project, project); }

// Null without a current project; otherwise the project decides about the slot number.
DocDriver* GetCurrentDriver(int slot) { return g_project ? g_project->GetSlotDriver(slot) : nullptr; }

IONaming* GetCurrentIONaming(int slot) { return g_project ? g_project->GetSlotNaming(slot) : nullptr; }

DocDriver* GetConversionDocDriver() { return g_conversionDriver; }

// Answers the new driver, not the previous one as SetCurrentDocProject does.
DocDriver* SetConversionDocDriver(DocDriver* driver) { return g_conversionDriver = driver; }

DocumentContext* GetDocumentContext() { return g_context; }

DocumentContext* SetDocumentContext(DocumentContext* context) { return exchange(g_context, context); }

DocTerminal* GetCurrentDocTerminal() { return g_terminal; }

DocTerminal* SetCurrentDocTerminal(DocTerminal* terminal) { return exchange(g_terminal, terminal); }

DocTerminal* GetConversionDocTerminal() { return g_conversionTerminal; }

DocTerminal* SetConversionDocTerminal(DocTerminal* terminal) { return g_conversionTerminal = terminal; }

std::unique_ptr<DocTerminal> CreateDocTerminal(int modelId) { return g_maker ? g_maker(modelId) : nullptr; }

void SetDocTerminalMaker(DocTerminalMaker maker) { g_maker = maker; }
