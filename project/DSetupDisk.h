#pragma once
// The terminal's disk: its size, and the file-name extension and value
// separator of the data files the terminal writes to it. The model's disk
// encoder answers which settings exist, checks them and gives the
// defaults.

#include "docmodel/DFKeywordTypes.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

class DSetupDisk : public DSetupObject {
    DECLARE_SERIAL(DSetupDisk)
    DECLARE_FIELD_LEVEL(DSetupDisk, DSetupObject)
public:
    static constexpr int KIND = kKindSetupDisk;
    static constexpr unsigned kHooks = SETUP_SUPPORT | SETUP_VALUE;

    struct SizeField : DSetupField<SizeField, DFSize, KIND, kHooks> {};
    struct ExtensionField : DSetupField<ExtensionField, DString, KIND, kHooks> {
        const char* GetKeyword() const override { return "Extension"; }
    };
    // The separator as its character code.
    struct SeparatorField : DSetupField<SeparatorField, DUnsigned, KIND, kHooks> {
        const char* GetKeyword() const override { return "Separator"; }
    };

    DSetupDisk() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupDisk; }
    // "SETUP DISK" with the size, the extension and the separator.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    SizeField m_Size;
    ExtensionField m_Extension;
    SeparatorField m_Separator;
};
