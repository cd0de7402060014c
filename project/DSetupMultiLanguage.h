#pragma once
// The terminal settings of the project's multi-language texts, a member of
// the terminal setup. "Enable" tells whether the project's texts come in
// several languages; the project keeps it set exactly while user languages
// exist. The per-language settings (character set, system language, Unicode
// script and font size of each language slot, and the language register)
// are not held as fields yet: their lines are kept as they were read and
// written back after "Enable", so a project file loses none of them.

#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

#include <string>
#include <utility>
#include <vector>

class DSetupMultiLanguage : public DSetupObject {
    DECLARE_SERIAL(DSetupMultiLanguage)
public:
    static constexpr int KIND = kKindSetupMultiLanguage;

    struct EnableField : DSetupField<EnableField, DBoolean, KIND> {
        const char* GetKeyword() const override { return "Enable"; }
    };

    DSetupMultiLanguage();

    static int EnumFields(DBase* object, int index, FieldRef& ref);
    FieldEnumerator GetFieldEnumerator(short level) const override;
    // The kept lines go with a copy; they take no part in a comparison.
    void CopyFrom(const DBase* source) override;
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadText(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    void Serialize(CArchive& ar) override;
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupMultiLanguage; }
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    int IsEnabled() const { return m_Enable.GetValue(); }
    void SetEnabled(int on) { m_Enable.SetValue(on ? 1 : 0); }

    EnableField m_Enable;

private:
    // Key lines of the section that no field read: key and value as read.
    std::vector<std::pair<std::string, std::string>> m_keptLines;
};
