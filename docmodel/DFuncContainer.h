#pragma once
// The container of an object's object functions ("dynamics"): events,
// digital and analog properties, size and move functions. The object owns
// it through its dynamics pointer; it never holds another container.

#include "docmodel/DContainer.h"
#include "docmodel/ObjectKinds.h"

class DFuncContainer : public DContainer {
    DECLARE_SERIAL(DFuncContainer)
public:
    DFuncContainer() = default;

    int AcceptsType(int kind) const override;
    int VerifyWithOwner() override;
    int GetTypeId() const override { return kKindFuncContainer; }
    DBase* CreateSameType() const override { return new DFuncContainer; }
    // Written by the owner's encoder for this kind, not here.
    int Download(TransferMessage*) override { return 1; }
    int Upload(TransferMessage*) override { return 1; }
    void ComputeSize() override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
};
