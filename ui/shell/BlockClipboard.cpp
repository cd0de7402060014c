#include "ui/shell/BlockClipboard.h"

#include "docmodel/CommonServices.h"
#include "project/CLangTool.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/CDiaBlockChange.h"
#include "ui/editors/ClipboardPayload.h"
#include "ui/framework/ObjectClipboard.h"
#include "ui/shell/ViewManager.h"

#include <memory>

int CopyBlocksToClipboard(CView* owner, DProject* project, const std::vector<DBlock*>& blocks)
{
    // Only the copied blocks travel: the system blocks a new list makes for
    // itself would overwrite the target project's own on paste.
    auto copy = std::make_unique<DBlockContainer>(1);
    copy->DeleteAll();
    // The copies go out of the program with their texts and refer to the
    // blocks' library entries: they make no entries of their own.
    LangCopyModeScope share(project, CLangTool::COPY_KEEP_INDEX);
    for (DBlock* block : blocks) {
        if (!block || block->IsSystemBlock())
            continue;
        DBlock* twin = copy->GetOrCreateBlock(block->GetNo(), block->IsGraphicBlock());
        if (!twin)
            continue;
        twin->CopyFrom(block);
        if (block->IsGraphicBlock())
            AddReferencedSymbols(twin);
    }
    return CopyContainerToClipboard(owner, copy.get(), 1);
}

int PlacePastedBlocks(CView* owner, DProject* project, DContainer& pasted, BlockPasteHints hints)
{
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    if (!blocks)
        return 0;
    Terminal* terminal = project->GetTerminal();
    // What this model cannot show does not come in, whatever model the
    // blocks were copied on.
    pasted.RemoveUnsupported(1);
    pasted.ComputeSize();
    if (!CheckProjectMemoryForObject(project, &pasted))
        return -1;
    std::vector<DBase*> children;
    pasted.CollectChildren(children);
    // Each block takes over the library entries of the block it copies,
    // which goes with the container: the entries that reading the payload
    // gave it, its own or those it shares as "Reuse index" says.
    LangCopyModeScope takeOver(project, CLangTool::COPY_KEEP_INDEX);
    int placed = 0;
    bool announcedRemoval = false;
    for (DBase* child : children) {
        auto* source = dynamic_cast<DBlock*>(child);
        if (!source)
            continue;
        const bool graphic = source->IsGraphicBlock() != 0;
        unsigned target = source->GetNo();
        // A taken number: the system and table blocks keep theirs, the
        // others are given another one or overwrite the block there.
        if (blocks->FindBlock(target) && !source->IsSystemBlock() &&
            !(terminal && terminal->IsSystemBlockNo(int(target)))) {
            CDiaBlockChange change(target, owner);
            if (change.DoModal() != IDOK)
                continue;
            target = change.GetNewNo();
        }
        DBlock* block = blocks->FindBlock(target);
        if (block && (block->IsGraphicBlock() != 0) != graphic) {
            if (hints == BlockPasteHints::EachBlock ? !announcedRemoval : placed == 0) {
                announcedRemoval = true;
                BlockNumberHint hint(target);
                UpdateActiveDocViews(owner, HINT_BLOCK_DELETING, &hint);
            }
            if (ReferenceViewsOpen())
                UpdateActiveDocViews(owner, HINT_OBJECT_DELETING, block);
            blocks->RemoveBlock(target);
            block = nullptr;
        }
        const bool created = block == nullptr;
        if (created) {
            if (!CheckBlockCount(project, 1))
                continue;
            block = blocks->GetOrCreateBlock(target, graphic ? 1 : 0);
            if (!block)
                continue;
        }
        if (graphic)
            MergePastedSymbols(source);
        source->SetNo(target);
        block->CopyFrom(source);
        block->ComputeSize();
        if (hints == BlockPasteHints::EachBlock || placed == 0) {
            BlockNumberHint hint(target);
            UpdateActiveDocViews(nullptr, created ? HINT_BLOCK_CREATED : HINT_BLOCK_REPLACED, &hint);
        }
        if (ReferenceViewsOpen())
            UpdateActiveDocViews(nullptr, HINT_BLOCK_OBJECTS_CHANGED, block);
        ++placed;
        blocks->ComputeSize();
    }
    if (placed > 1)
        UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
    return placed;
}
