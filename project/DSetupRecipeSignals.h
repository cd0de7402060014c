#pragma once
// The recipe directories of the terminal: whether recipes are kept in
// directories, and the names of up to 32 directories (the first is the
// default one). The project owns one. The model's recipe encoder answers
// whether the terminal has directories and how many, checks the names and
// gives the defaults; the settings travel in an "RS" record of their own.

#include "docmodel/DDataField.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

class DSetupRecipeSignals : public DSetupObject {
    DECLARE_SERIAL(DSetupRecipeSignals)
    DECLARE_FIELD_LEVEL(DSetupRecipeSignals, DSetupObject)
public:
    static constexpr int KIND = kKindSetupRecipeSignals;
    static constexpr int kDirectories = 32;
    static constexpr unsigned kHooks = SETUP_SUPPORT | SETUP_VALUE;

    struct EnableDirectoriesField : DSetupField<EnableDirectoriesField, DBoolean, KIND, kHooks> {
        const char* GetKeyword() const override { return "EnableDirectories"; }
    };
    // Every directory is a plain "Directory" line of the file, in order.
    struct DirectoryField : DSetupField<DirectoryField, DString, KIND, kHooks> {
        const char* GetKeyword() const override { return "Directory"; }
    };

    DSetupRecipeSignals() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupRecipeSignals; }

    // The directories the terminal uses; 0 on a model without them.
    int GetMaxDirectories() const;
    // Directories in use: the model has them and the flag is set.
    int AreDirectoriesEnabled() const;

    // The project's recipe registers of the system signals, the flag and
    // the first directory, each where the model has it; a failure is
    // error kErrEntryNotValid on its field.
    int Verify(void* context) override;
    // The "RS" record (state 28): 0 without an encoder, when the record
    // does not fit its frame (nothing is sent) or when the send fails.
    int Download(TransferMessage* message) override;
    // A received "RS" record; nothing without an encoder.
    int Upload(TransferMessage* message) override;
    // The directories are not printed.
    int PrintContents(CPrintFormatter*, CPageData*, const DocPrintOptions*) override { return 1; }

    EnableDirectoriesField m_EnableDirectories;
    DirectoryField m_Directory[kDirectories];
};

// The current project's recipe settings; null without them.
DSetupRecipeSignals* GetSetupRecipeSignals();
