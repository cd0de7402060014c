#pragma once
// A list of function key definitions: the project's global keys, a block's
// local keys, the keys of an external key panel. It takes key objects only.

#include "docmodel/DContainer.h"
#include "docmodel/ObjectKinds.h"

class DKeyContainer : public DContainer {
    DECLARE_SERIAL(DKeyContainer)
public:
    DKeyContainer() = default;

    int AcceptsType(int kind) const override { return kind == kKindKey; }
    int GetTypeId() const override { return kKindKeyContainer; }
    DBase* CreateSameType() const override { return new DKeyContainer; }
};
