/*
 * Passes each block reference on to one process-wide routine held in g_adder; a reference is
 * dropped while no routine is set or the diagram is null.
 */
#include "docmodel/BlockReferences.h"

#include "platform/base/ProcessState.h"

namespace {

BlockReferenceAdder g_adder = nullptr;

REGISTER_STATE_RESET("docmodel.blockReferences", [] { g_adder = nullptr; });

} // namespace

BlockReferenceAdder SetBlockReferenceAdder(BlockReferenceAdder adder)
{
    BlockReferenceAdder previous = g_adder;
    g_adder = adder;
    return previous;
}

void AddBlockReference(BlockDiagram* diagram, unsigned source, unsigned target, int kind, DBase* object)
{
    if (g_adder && diagram)
        g_adder(diagram, source, target, kind, object);
}
