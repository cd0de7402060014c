#include "project/BlockDiagramPrinting.h"

#include <utility>

namespace {

BlockDiagramPrinting& blockDiagramPrintingRoutines()
{
    static BlockDiagramPrinting routines;
    return routines;
}

} // namespace

BlockDiagramPrinting SetBlockDiagramPrinting(const BlockDiagramPrinting& routines)
{
    return std::exchange(blockDiagramPrintingRoutines(), routines);
}

const BlockDiagramPrinting& GetBlockDiagramPrinting() { return blockDiagramPrintingRoutines(); }
