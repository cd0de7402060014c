#pragma once
// Macros: named, numbered sequences of steps that the terminal runs one
// after another when a key or touch key with the action Macro names the
// macro's number. The project owns one macro list (DMacrosContainer); a
// macro (DMacroEventContainer) holds its steps (DMacroKey) in execution
// order. A step has the fields of a function key; the macro-step encoder
// answers for them.

#include "docmodel/DContainer.h"
#include "project/DKey.h"

class TOMacroKey;

// The macro-step encoder's answers for a step's fields.
struct MacroKeyFieldRules {
    static int Applies(KeyFieldId field);
    static int Check(KeyFieldId field, int value);
    static int CheckIO(const DIOValue& io);
};

class DMacroKey : public KeyDefinition<MacroKeyFieldRules> {
    DECLARE_SERIAL(DMacroKey)
public:
    DMacroKey();

    // ----- document object operations
    int IsSupportedByTerminal() const override;
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindMacroKey; }
    int EditProperties(int) override { return 1; }
    DBase* CreateSameType() const override { return new DMacroKey; }
    // "Macro: START".
    void GetTypeName(CString& text) const override;
    using DBase::GetTypeName;
    FieldEnumerator GetFieldEnumerator(short level) const override;
    // The key that runs the macro adds its steps' references.
    int CollectBlockRefs(BlockDiagram*) override { return 1; }
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) override { return 1; }

    // The step as the macro list shows it: action (and key type), block
    // target, value or address and I/O name.
    CString GetStepText() const;

    static TOMacroKey* GetMacroKeyEncoder();
    static int EnumFields(DBase* object, int index, FieldRef& ref);

private:
    void ApplyDefaults() override;
};

class DMacroEventContainer : public DContainer {
    DECLARE_SERIAL(DMacroEventContainer)
public:
    struct NameField : DFName {
        int GetMaxLength() const override { return 8; }
        int IsSupportedByTerminal() const override;
        int IsValid() const override;
    };
    struct NoField : DUnsigned {
        const char* GetKeyword() const override { return "No"; }
        int IsSupportedByTerminal() const override;
        int IsValid() const override;
    };

    DMacroEventContainer() = default;
    DMacroEventContainer(const DMacroEventContainer& other);

    // ----- document object operations
    void Serialize(CArchive& ar) override;
    // The steps one by one, then name and number.
    void CopyFrom(const DBase* source) override;
    int GetTypeId() const override { return kKindMacroEventContainer; }
    // The steps, pair by pair in order; name and number do not count.
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    // The macro list sends whole macros through the macro encoder.
    int Download(TransferMessage*) override { return 1; }
    int Upload(TransferMessage*) override { return 0; }
    DBase* CreateSameType() const override { return new DMacroEventContainer; }
    FieldEnumerator GetFieldEnumerator(short level) const override;
    // The name and the steps; in the list mode of the print-out one field
    // line per step. Answers 1 for the heading and 1 for each step printed.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter*, const DocPrintOptions*) override { return 0; }
    int IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) override { return 1; }
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int AcceptsType(int kind) const override { return kind == kKindMacroKey; }

    // Appends a copy of the step; null when it cannot be added.
    DMacroKey* AddStepCopy(const DMacroKey& step);
    const CString& GetName() const { return m_Name.GetString(); }
    int GetNo() const { return m_No.GetValue(); }

    static int EnumFields(DBase* object, int index, FieldRef& ref);

    NameField m_Name;
    NoField m_No;
};

class DMacrosContainer : public DContainer {
    DECLARE_SERIAL(DMacrosContainer)
public:
    DMacrosContainer() = default;

    void CopyFrom(const DBase* source) override { DContainer::CopyFrom(source); }
    int GetTypeId() const override { return kKindMacrosContainer; }
    int IsEqual(const DBase* other) override;
    // Every macro in an "MC" message of its own, through the macro encoder.
    int Download(TransferMessage* message) override;
    // One received macro; one whose name is still empty is dropped.
    int Upload(TransferMessage* message) override;
    DBase* CreateSameType() const override { return new DMacrosContainer; }
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsSelectedForPrint(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int AcceptsType(int kind) const override { return kind == kKindMacroEventContainer; }

    // The first macro of exactly that name (letter case counts).
    DMacroEventContainer* FindMacro(const char* name) const;
    DMacroEventContainer* FindByNo(int no) const;
    // The name of the macro of the number; empty when there is none.
    CString GetNameByNo(int no) const;
    // The number of the macro of the name; -1 when there is none.
    int GetNoByName(const char* name) const;
    // Appends a copy of the macro; null when it cannot be added.
    DMacroEventContainer* AddCopy(const DMacroEventContainer& macro);
    // By name without regard to letter case.
    void SortByName();
};
