#pragma once
// A screen of a pixel-graphics terminal: a block whose objects are graphic
// objects placed by display pixels. The head of the list lies on top in
// every picture of the block (editor, print-out): the list is drawn from
// the tail to the head, new objects and Move to front go to the head, and a
// conversion to a terminal that draws in one pass puts the dynamic objects
// there, where a terminal that draws its static parts first draws them
// last. The list itself is stored and sent in its own order.
// Besides the block's own behaviour it finds objects for the editor,
// compares itself with the block read back from the terminal, checks its
// size, follows a change of terminal model and prints itself.

#include "docmodel/ObjectKinds.h"
#include "platform/base/Dib.h"
#include "project/DBlock.h"
#include "screenobjects/DGeometry.h"

class DGrGroup;
class DGrObject;

// Draws a block's picture as the terminal shows it: the block editors'
// display context, which the application installs at start-up.
using BlockPictureRenderer = Dib (*)(DBlock* block);
void SetBlockPictureRenderer(BlockPictureRenderer renderer);

class DGraphicBlock : public DBlock {
    DECLARE_SERIAL(DGraphicBlock)
public:
    DGraphicBlock();
    explicit DGraphicBlock(unsigned no);

    void CopyFrom(const DBase* source) override { DBlock::CopyFrom(source); }
    int IsSupportedByTerminal() const override;
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindGraphicBlock; }
    int IsEqual(const DBase* other) override;
    int ReadText(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DGraphicBlock; }
    int RemoveUnsupported(int remove) override;
    int CanDelete() const override;
    int CanEdit() const override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int AcceptsType(int kind) const override;
    void CollectChildren(std::vector<DBase*>& list) override;
    int IsGraphicBlock() const override { return 1; }

    // Searches from the head of the list towards the tail: of overlapping
    // objects the one drawn on top is found first, and each next search
    // goes one further down. The position is in and out; with skipGrouped,
    // objects that belong to a group are passed over.
    DGrObject* FindFirstAt(const DPoint& p, POSITION& position, bool skipGrouped);
    DGrObject* FindNextAt(const DPoint& p, POSITION& position, bool skipGrouped);
    DGrObject* FindFirstTouching(const DRect& r, POSITION& position, bool skipGrouped);
    DGrObject* FindNextTouching(const DRect& r, POSITION& position, bool skipGrouped);
    DGrObject* FindFirstInside(const DRect& r, POSITION& position, bool skipGrouped);
    DGrObject* FindNextInside(const DRect& r, POSITION& position, bool skipGrouped);

    int CountTrends() const;
    int RecalcObjectLengths();
    // Sets every object's font again, so that each fits its text again.
    void ReapplyFonts();
    // The same for a group's members; the group then remembers its members'
    // corners and its own rectangle as they are.
    void ReapplyGroupFonts(DGrGroup* group);
    // Every group of the block, nested ones too, remembers its members'
    // corners and its own rectangle as they are now.
    void RememberGroupLayouts();

    // The block as the terminal shows it, for the documentation: a bitmap
    // of the display's size, or null when no picture can be made (or no
    // renderer is installed).
    Dib RenderBitmap();
    // The picture in the print-out: in the flow, or over the terminal's
    // front with "DrawTerminal"; 0 when the print-out must end.
    int PrintPicture(CPrintFormatter* formatter, const DocPrintOptions* options);

protected:
    TOBlock* GetHeaderEncoder() const override;

private:
    // Key boxes on a terminal with touch keys only, and touch keys on one
    // with key boxes only, turn into each other, in groups too; 1 when one
    // did.
    int ConvertKeyObjects();
    static int ConvertKeyObjectsIn(DGrGroup* group);

    template <class Test>
    DGrObject* FindDownwards(POSITION& position, bool skipGrouped, Test test);
};
