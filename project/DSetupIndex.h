#pragma once
// The index registers of the terminal setup: up to eight controller
// registers whose contents offset indexed addresses. A model offers its
// first n registers (its index encoder's count); the others keep their
// addresses but are neither written, printed nor checked.

#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

class DSetupIndex : public DSetupObject {
    DECLARE_SERIAL(DSetupIndex)
    DECLARE_FIELD_LEVEL(DSetupIndex, DSetupObject)
public:
    static constexpr int KIND = kKindSetupIndex;
    static constexpr int kRegisters = 8;

    // One register; it knows its number (0 to 7), which the encoder is
    // asked about.
    struct IOField : DSetupField<IOField, DIOValueSystem, KIND, SETUP_SUPPORT | SETUP_VALUE> {
        int m_register = 0;
    };

    DSetupIndex();
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupIndex; }
    // "INDEX REGISTERS" and a line per register the model has.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    IOField m_IO[kRegisters];
};
