#pragma once
// The block manager's diagram in the printed documentation. The diagram
// belongs to the block editors, above the project; the program installs
// the two routines that make a diagram of a project laid out on the print
// device and print it as the documentation's section. Without them the
// documentation has no block manager section.

#include <memory>

class BlockDiagram;
class CPageData;
class CPrintFormatter;
class DocPrintOptions;
class DProject;

struct BlockDiagramPrinting {
    // A new diagram of the project measured on the formatter's device.
    std::shared_ptr<BlockDiagram> (*make)(DProject* project, CPrintFormatter* formatter) = nullptr;
    // The section: the title and the diagram on as many pages as it takes.
    int (*print)(BlockDiagram* diagram, CPrintFormatter* formatter, CPageData* page,
                 const DocPrintOptions* options) = nullptr;
};

// Installs the routines (both null: none); answers the previous ones.
BlockDiagramPrinting SetBlockDiagramPrinting(const BlockDiagramPrinting& routines);
const BlockDiagramPrinting& GetBlockDiagramPrinting();
