#pragma once
// The terminal settings of the project's multi-language texts, a member of
// the terminal setup: whether the texts come in several languages (the
// project keeps "Enable" set exactly while user languages exist), the
// controller register through which the operator chooses the language, and
// per user-language slot 0 to 9 (table 1000 + slot) the character set, the
// system language, the Unicode script and the font size of the system
// texts.

#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "project/DSetupCountry.h"
#include "project/DSetupObject.h"

class DTextLibraryTable;

class DSetupMultiLanguage : public DSetupObject {
    DECLARE_SERIAL(DSetupMultiLanguage)
public:
    static constexpr int KIND = kKindSetupMultiLanguage;
    static constexpr int kSlots = 10;

    struct EnableField : DSetupField<EnableField, DBoolean, KIND> {
        const char* GetKeyword() const override { return "Enable"; }
    };
    // The language control register: its content selects the language the
    // terminal shows (0 the first).
    struct IOField : DSetupField<IOField, DIOValueSystem, KIND, SETUP_SUPPORT | SETUP_VALUE> {};
    // The character set of a language; its values are checked as the
    // country setting's.
    struct CharSetField : DSetupCountry::CharacterSetField {
        const char* GetKeyword() const override { return "CharSet"; }
        int IsSupportedByTerminal() const override;
    };
    // 0-9 the built-in system language of that slot (table 1100 + value),
    // 10-19 the user-defined one of slot value - 10 (table 1200 + value - 10).
    struct SysLangField : DSetupField<SysLangField, DUnsigned, KIND> {
        const char* GetKeyword() const override { return "SysLang"; }
    };
    // The Unicode script of a Unicode language, 0 ("Arabic") to 12
    // ("Others").
    struct UnicodeLangField : DUnsigned {
        const char* GetKeyword() const override { return "UnicodeLang"; }
        const char* GetItemText(int index) const override;
        int GetItemCount() const override { return 13; }
    };
    // The font size of the language's system texts; the keyword is spelled
    // so in every project file.
    struct FontField : DString {
        const char* GetKeyword() const override { return "SystenLangFont"; }
        int IsValidText(const char* text) const override;
        // One of "8x8", "8x16", "12x16", "16x8", "16x16" by the encoder's
        // check (the code through SetErrorCode); 0 without an encoder.
        int IsValidFontText(const char* text) const;
        // The menu commands of the sizes: 30276 "8x8", 30277 "8x16",
        // 30278 "12x16", 30279 "16x8", 30280 "16x16"; another command gives
        // "8x16", another text 30277.
        void SetFromCommand(int command);
        static int GetCommand(const char* text);
        // The terminal's code of the size, and back (a code the terminal
        // has no size for leaves the text).
        int GetFontCode() const;
        void SetFromFontCode(int code);
    };

    DSetupMultiLanguage();

    static int EnumFields(DBase* object, int index, FieldRef& ref);
    FieldEnumerator GetFieldEnumerator(short level) const override;
    void CopyFrom(const DBase* source) override;
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    void Serialize(CArchive& ar) override;
    int GetTypeId() const override { return KIND; }
    DBase* CreateSameType() const override { return new DSetupMultiLanguage; }
    // A change to a model with another version text takes every
    // user-defined system language away: without the remove flag the user
    // is told and the answer is 0; with it they are deleted and the slots
    // that used them go back to built-in language 0. Then the standard
    // adaptation.
    int RemoveUnsupported(int remove) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    int IsEnabled() const { return m_Enable.GetValue(); }
    void SetEnabled(int on) { m_Enable.SetValue(on ? 1 : 0); }

    // ----- per language: the table's number gives the slot (1000-1009;
    // other numbers are outside)
    // The slot's "CharSet"; 0 outside, -1 without a table.
    int GetCharacterSet(const DTextLibraryTable* table) const;
    // The slot's character-set display text; empty outside, the one
    // character 0xFF without a table.
    void GetCharacterSetText(CString& text, const DTextLibraryTable* table) const;
    // Sets the slot's "CharSet" from a display text (any letter case; a
    // text of no entry leaves it). Answers the slot, -1 outside, 0 without
    // a table.
    int SetCharacterSetText(const char* text, const DTextLibraryTable* table);
    // The character set and Unicode script of one language given to
    // another, whose table was made as a copy of the first; false (nothing
    // changed) unless both are user languages.
    bool CopyCharacterSet(const DTextLibraryTable* from, const DTextLibraryTable* to);
    // -1 without a table or outside; else the system language's slot, and
    // whether it is a built-in one.
    int GetSystemLanguage(const DTextLibraryTable* table, int& builtIn) const;
    // Stores a system language (0 to 19) for the slot. A user-defined one
    // that does not exist yet is asked for through the shell (nothing is
    // stored when the user does not create it); one that exists becomes
    // Unicode with a Unicode user language. Marks the document modified.
    int SetSystemLanguage(const DTextLibraryTable* table, int value);
    int SetUnicodeLanguage(const DTextLibraryTable* table, int value);
    // The slot of a user-language, built-in or user-defined system-language
    // table (its number minus 1200, 1100 or 1000, whichever base is the
    // highest not above it) when below 10; else -1.
    static int GetLanguageSlot(const DTextLibraryTable* table);
    // The slot's font size field; null outside.
    FontField* GetFontField(const DTextLibraryTable* table);

    EnableField m_Enable;
    IOField m_IO;
    CharSetField m_CharSet[kSlots];
    SysLangField m_SysLang[kSlots];
    UnicodeLangField m_UnicodeLang[kSlots];
    FontField m_SystenLangFont[kSlots];
};
