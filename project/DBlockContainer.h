#pragma once
// The project's list of blocks: it owns every block, keeps them in
// ascending order of number (one block per number), creates blocks of the
// kind a number calls for, keeps the system blocks the terminal model
// requires, drops and re-creates blocks when the project moves to another
// model, sends the chosen blocks, gathers received frames into blocks and
// prints the block list of the documentation.

#include "docmodel/DContainer.h"
#include "docmodel/ObjectKinds.h"

#include <functional>

class DBlock;
class DProject;
class TransferMessage;

class DBlockContainer : public DContainer {
    DECLARE_SERIAL(DBlockContainer)
public:
    // Makes the model's system blocks and, unless noMainBlock is set, block
    // 0 "Main" (a graphic block on a graphic display, else a text block).
    explicit DBlockContainer(int noMainBlock = 0);
    ~DBlockContainer() override;

    // ----- document object operations
    void CopyFrom(const DBase* source) override;
    // The list's own size and every block's, summed afresh.
    int GetSize() const override;
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindBlockContainer; }
    // Blocks are compared by number; a number that only one list holds is a
    // difference.
    int IsEqual(const DBase* other) override;
    // One received block record: the first frame of a block message holds
    // the block's header, the following ones go into that same block.
    int Upload(TransferMessage* message) override;
    DBase* CreateSameType() const override { return new DBlockContainer; }
    int RemoveUnsupported(int remove) override;
    // RemoveUnsupported(1), one block after the other: each block is checked
    // with its objects and judged as a block, and `kept` meets it right
    // after when it stays, while the block is still in the cache. When
    // blocks went and system blocks took their places, `kept` meets every
    // block once more: it must leave a block it met as it is.
    int RemoveUnsupportedThen(const std::function<void(DBlock*)>& kept);
    // ComputeSize for blocks that were sized already: the list's own size
    // and its blocks' sizes as they stand.
    void SumBlockSizes();
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int AcceptsType(int kind) const override
    {
        return kind == kKindGraphicBlock || kind == kKindSystemBlock || kind == kKindTextBlock ? 1 : 0;
    }
    // Blocks read from a file take their place by number.
    int ReadChildren(TextArchive& ar) override;
    DBase* RemoveAt(POSITION position) override;

    // Sends the chosen blocks {mode, from, to}: mode 1 every block, 2 the
    // blocks from..to, 0 none. False at the first block that fails.
    virtual int DownloadSelected(TransferMessage* message, int mode, int from, int to);

    DBlock* FindBlock(unsigned no) const;
    // Zero-based position in the list; -1 when absent.
    int IndexOfBlock(unsigned no) const;
    // The block of that number, created when missing; null when the number
    // is held by a block of the other kind, when the user refuses a text
    // block in a Unicode project, or when it cannot be inserted.
    DBlock* GetOrCreateBlock(unsigned no, int graphic);
    // The same, then the header of source is copied into it.
    DBlock* GetOrCreateBlockFrom(unsigned no, int graphic, const DBlock* source);
    // Deletes the block of that number; false when there is none.
    int RemoveBlock(unsigned no);
    // Creates every system block the model requires that is missing.
    void EnsureSystemBlocks();
    // Puts objects of graphic blocks that stick out of the display back in.
    void MoveObjectsIntoScreen();
    void ApplyColorSchemeToBlocks();

private:
    // RemoveUnsupported, with `kept` (when given) as RemoveUnsupportedThen.
    int CheckBlocks(int remove, const std::function<void(DBlock*)>* kept);
    // Inserts a block before the first block with a higher number.
    int InsertSorted(DBlock* block);
    // The block that received the last header; the frames after it go in.
    DBlock* m_uploadBlock = nullptr;
    // While the list makes its first blocks, the document does not change.
    bool m_constructing = false;
};

// Whether n more blocks may be added to the project's blocks within the
// terminal's block limit: with n = 0 it only compares; otherwise the user
// is asked when the limit would be passed (1 = go on).
int CheckBlockCount(DProject* project, int n);
