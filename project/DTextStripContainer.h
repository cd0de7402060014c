#pragma once
// The text strips of one owner: the project's front panel, or one external
// key panel. The strips stand in ascending order of their number, at most
// one per number; a strip stored through SetStrip that is empty (no text on
// a white background) is not kept, so a region without a strip is drawn and
// printed as an empty label.

#include "docmodel/DContainer.h"
#include "docmodel/ObjectKinds.h"

#include <functional>

class DTextStrip;
class TerminalPainter;

class DTextStripContainer : public DContainer {
    DECLARE_SERIAL(DTextStripContainer)
public:
    static constexpr int KIND = kKindTextStripContainer;

    // What lays the strips of a painter out on paper: the front-panel and
    // key-panel painters install it; the answer is the print-out's result.
    using StripPrinter =
        std::function<int(TerminalPainter* painter, DTextStripContainer& strips, CPrintFormatter* formatter, int fill)>;
    static void SetStripPrinter(StripPrinter printer);

    DTextStripContainer() = default;

    int GetTypeId() const override { return KIND; }
    int AcceptsType(int kind) const override { return kind == kKindTextStrip; }
    DBase* CreateSameType() const override { return new DTextStripContainer; }
    // The container's walk, then each strip's own; 1 when one answered 1.
    int RemoveUnsupported(int remove) override;

    // ----- strips by number
    // The strip of the number; null when there is none.
    DTextStrip* FindStrip(int number) const;
    // The strip of the number, or a new default strip of that number
    // inserted at its place; null when it cannot be inserted.
    DTextStrip* FindOrCreateStrip(int number);
    // Deletes the strip of the number; 0 when there is none.
    int RemoveStrip(int number);
    // Stores a copy of the strip under the number (whatever number the
    // strip carries); an empty strip removes the stored one. 0 when the
    // strip cannot be stored.
    int SetStrip(int number, const DTextStrip& strip);

    // ----- print-out
    // The project's strips under a double separator and "Text strips"; a
    // key panel's on a new page under "<panel> - Text strips"; then the
    // painter lays them out.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter*, const DocPrintOptions*) override { return 1; }
    // "PrintTextStrips".
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
};
