#pragma once
// Whole blocks on the clipboard, as the block list and the block manager
// cut, copy and paste them: the copied blocks travel with the symbols they
// show, and a paste keeps the project's block numbers unique.

#include <vector>

class CView;
class DBlock;
class DContainer;
class DProject;

// Copies of the project's blocks (system blocks left out) go to the
// clipboard in the program's format, emptying it first; the symbols that
// the graphic ones show go along. 1 when the clipboard took them.
int CopyBlocksToClipboard(CView* owner, DProject* project, const std::vector<DBlock*>& blocks);

// Which of the placed blocks the open views hear of one by one.
enum class BlockPasteHints {
    // Each placed block; a block removed for one of the other kind only
    // the first time.
    EachBlock,
    // Only the first block placed and the removals before it: the refresh
    // after a paste of several blocks tells the rest.
    FirstBlock,
};

// Places the blocks of a container read from the clipboard in the project.
// What the project's model cannot show is dropped first, and nothing is
// placed unless the project has room for the whole container. A block
// whose number is taken asks owner's user for another (system and table
// blocks overwrite theirs); a block of the other kind (graphic or not) at
// the number is removed and made again. When more than one block was
// placed the views are refreshed. The number of blocks placed; -1 when the
// project had no room.
int PlacePastedBlocks(CView* owner, DProject* project, DContainer& pasted, BlockPasteHints hints);
