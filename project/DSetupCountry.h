#pragma once
// The country settings of the terminal setup: the terminal's system
// language and its national character set. Which values a model accepts,
// and its defaults, come from its country encoder.

#include "docmodel/DDataField.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupObject.h"

class DSetupCountry : public DSetupObject {
    DECLARE_SERIAL(DSetupCountry)
    DECLARE_FIELD_LEVEL(DSetupCountry, DSetupObject)
public:
    static constexpr int KIND = kKindSetupCountry;
    static constexpr unsigned kHooks = SETUP_SUPPORT | SETUP_VALUE;

    struct LanguageField : DSetupField<LanguageField, DEnumerated, KIND, kHooks> {
        enum { English = 1, German, Swedish, RAM, AmericanEnglish, Spanish, French };
        const char* GetKeyword() const override { return "Language"; }
        int* GetValuePtr() const override { return &m_value; }
        const EnumArray& GetEnumArray() const override;
        int GetCount() const override { return 7; }
        mutable int m_value = Swedish;
    };
    // A character set; the per-language character sets of the
    // multi-language setup are of this type too, and are checked the same
    // way.
    struct CharacterSetField : DSetupField<CharacterSetField, DEnumerated, KIND, kHooks> {
        enum {
            Swedish = 1,
            German,
            French,
            Spanish,
            Italian,
            NorwegianDanish,
            Cyrillic,
            Katakana,
            Russian,
            Slavic,
            Hebrew,
            Greek,
            Unicode
        };
        const char* GetKeyword() const override { return "CharacterSet"; }
        int* GetValuePtr() const override { return &m_value; }
        const EnumArray& GetEnumArray() const override;
        int GetCount() const override { return 13; }
        mutable int m_value = Swedish;
    };

    DSetupCountry() { ApplyDefaultsOfKind(KIND); }
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupCountry; }
    // "COUNTRY SETTINGS", the language and the character set.
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    LanguageField m_Language;
    CharacterSetField m_CharacterSet;
};
