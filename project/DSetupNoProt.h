#pragma once
// The no-protocol mode of the terminal setup: a terminal port runs without
// a protocol, governed by a control register and an on signal of the
// controller. The model's no-protocol encoder answers which of the two it
// has and checks them (a word address and a bit address).

#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

class DSetupNoProt : public DSetupObject {
    DECLARE_SERIAL(DSetupNoProt)
    DECLARE_FIELD_LEVEL(DSetupNoProt, DSetupObject)
public:
    static constexpr int KIND = kKindSetupNoProt;

    struct NoProtCtrlField : DSetupField<NoProtCtrlField, DIOValue, KIND, SETUP_SUPPORT | SETUP_VALUE> {
        const char* GetKeyword() const override { return "NoProtCtrl"; }
    };
    struct NoProtOnField : DSetupField<NoProtOnField, DIOValue, KIND, SETUP_SUPPORT | SETUP_VALUE> {
        const char* GetKeyword() const override { return "NoProtOn"; }
    };

    DSetupNoProt() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupNoProt; }
    // "No protocol mode" and the two addresses.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    NoProtCtrlField m_NoProtCtrl;
    NoProtOnField m_NoProtOn;
};
