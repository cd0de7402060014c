#pragma once
// The project's message library: numbered tables of numbered texts. Tables
// 0-999 are message tables whose texts (multi-language values) the library
// text objects show by number; tables 1000 and up are language tables that
// hold every multi-language text of the project once per language under
// one text index: user languages 1000 + slot, built-in system languages
// 1100 + slot (the terminal's own, not counted in the project's size) and
// user-defined system languages 1200 + slot. Whatever depends on the
// terminal is asked of its message-library encoders.

#include "docmodel/DContainer.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DMapContainer.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ObjectKinds.h"

#include <cstdint>

class TransferMessage;

// Tells the views and the project's text adjustment that languages or
// texts changed. Both flags are set when it is made.
class CLangChange {
public:
    enum { LANGUAGES = 0, TEXTS = 1, BOTH = 2 };

    virtual ~CLangChange() = default;
    // 0 the language-list flag, 1 the texts flag, 2 both.
    void Set(int which);
    // The flag (0 or 1), cleared.
    int TestAndClear(int which);

private:
    int m_languages = 1;
    int m_texts = 1;
};

// The common base of the two text classes: the text index, which is also
// the text's key in its table.
class DTextLibraryTextBase : public DBase {
    DECLARE_DYNAMIC(DTextLibraryTextBase)
public:
    using DBase::GetTypeName;
    struct NoField : DFNo {
        int IsSupportedByTerminal() const override;
        int IsValidText(const char* text) const override;
        int IsValid() const override;
    };

    uint32_t GetIndex() const { return uint32_t(m_No.GetValue()); }
    void SetIndex(uint32_t index) { m_No.SetValue(int(index)); }
    // Over the fields of the class's enumeration.
    void CopyFrom(const DBase* source) override;
    int IsEqual(const DBase* other) override;
    void Serialize(CArchive& ar) override;
    void GetTypeName(CString& text) const override;
    int IsSupportedByTerminal() const override;
    int Verify(void* context) override;
    int RemoveUnsupported(int remove) override;
    int IsKeptOnOnePage(CPrintFormatter*, const DocPrintOptions*) override { return 1; }

    NoField m_No;

protected:
    // The text as one "Text" line per piece of 49 characters (none for an
    // empty text), escaped; and a read piece appended to what was read.
    static int WritePieces(TextArchive& ar, const CString& text);
    static int ReadPiece(TextArchive& ar, CString& text);
    int PrintTextLine(CPrintFormatter* formatter, const CString& text);
    // The label of the text's printed line: "Text" and the index.
    CString TextLineLabel() const;
};

// A text of a message table.
class DTextLibraryText : public DTextLibraryTextBase {
    DECLARE_SERIAL(DTextLibraryText)
public:
    struct TextField : DFMultiLangText {
        int IsSupportedByTerminal() const override;
        int IsValidText(const char* text) const override;
    };

    DTextLibraryText() = default;

    static int EnumFields(DBase* object, int index, FieldRef& ref);
    FieldEnumerator GetFieldEnumerator(short level) const override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    int GetTypeId() const override { return kKindTextLibraryText; }
    DBase* CreateSameType() const override { return new DTextLibraryText; }
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    TextField m_Text;
};

// A text of a language table: 8-bit in the terminal's OEM code page, or
// UTF-16 when its UniCode flag is set. Only the field of the current
// encoding is copied, compared, archived and written.
class DTextLibraryTextLang : public DTextLibraryTextBase {
    DECLARE_SERIAL(DTextLibraryTextLang)
public:
    struct UniCodeField : DBoolean {
        const char* GetKeyword() const override { return "UniCode"; }
        int IsSupportedByTerminal() const override;
        int IsValid() const override;
    };
    struct TextField : DFText {
        int IsSupportedByTerminal() const override;
        int IsValidText(const char* text) const override;
    };
    struct TextWField : DFTextW {
        int IsSupportedByTerminal() const override;
        int IsValidWideText(const CStringW& text) const override;
    };

    DTextLibraryTextLang() = default;

    static int EnumFields(DBase* object, int index, FieldRef& ref);
    FieldEnumerator GetFieldEnumerator(short level) const override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    int GetTypeId() const override { return kKindTextLanguageLibraryText; }
    DBase* CreateSameType() const override { return new DTextLibraryTextLang; }
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    int IsUnicode() const { return m_UniCode.GetValue(); }

    UniCodeField m_UniCode;
    TextField m_Text;
    TextWField m_TextW;
};

class DTextLibraryTable : public DMapContainer {
    DECLARE_SERIAL(DTextLibraryTable)
public:
    using DBase::GetTypeName;
    struct NoField : DFNo {
        int IsSupportedByTerminal() const override;
        int IsValidText(const char* text) const override;
        int IsValid() const override;
    };
    struct DescrField : DFText {
        const char* GetKeyword() const override { return "Descr"; }
        int IsSupportedByTerminal() const override;
        int IsValidText(const char* text) const override;
        int IsValid() const override { return IsValidText(GetString()); }
    };
    struct LangField : DBoolean {
        const char* GetKeyword() const override { return "Lang"; }
    };
    struct UniCodeField : DBoolean {
        const char* GetKeyword() const override { return "UniCode"; }
        int IsSupportedByTerminal() const override;
    };

    explicit DTextLibraryTable(int language = 0);

    // ----- document object
    static int EnumFields(DBase* object, int index, FieldRef& ref);
    FieldEnumerator GetFieldEnumerator(short level) const override;
    void CopyFrom(const DBase* source) override;
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    void Serialize(CArchive& ar) override;
    int GetTypeId() const override { return kKindTextLibraryTable; }
    int AcceptsType(int kind) const override
    {
        return kind == kKindTextLibraryText || kind == kKindTextLanguageLibraryText;
    }
    int GetKey(const DBase* child) const override { return GetKeyOf(child); }
    DBase* CreateSameType() const override { return new DTextLibraryTable; }
    int RemoveUnsupported(int) override { return 0; }
    void GetTypeName(CString& text) const override;
    int Verify(void* context) override;
    int Download(TransferMessage* message) override;
    int Upload(TransferMessage* message) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;

    // ----- texts
    // The "No" of a text, -1 for any other object.
    int GetKeyOf(const DBase* child) const;
    DTextLibraryTextBase* FindText(uint32_t index) const;
    // The table's text with the given text's index; a copy is added (and
    // the table marked modified) when there is none. Null when no text
    // could be made.
    DTextLibraryText* FindOrAddText(const DTextLibraryText* text);
    DTextLibraryTextLang* FindOrAddLangText(const DTextLibraryTextLang* text);
    // As FindOrAddLangText, for a text the project took out and puts back
    // (what the user sees does not change: the document stays as marked).
    DTextLibraryTextLang* PutBackLangText(const DTextLibraryTextLang* text);
    // The table's text with that index takes the given one; nothing is
    // added (null when there is none).
    DTextLibraryText* UpdateText(const DTextLibraryText* text);
    DTextLibraryTextLang* UpdateLangText(const DTextLibraryTextLang* text);
    int DeleteText(uint32_t index);
    // The longest text (the 8-bit "Text" or the UTF-16 units of a language
    // text, the current text of a message text); 0 when empty.
    int GetMaxTextLength();
    // The terminal's limits of a table (0 without its encoder).
    int GetMaxTextCount() const;
    int GetMaxLanguageSize() const;

    // ----- the table
    uint32_t GetNumber() const { return uint32_t(m_No.GetValue()); }
    int IsLanguage() const { return m_Lang.GetValue(); }
    int IsUnicode() const { return m_UniCode.GetValue(); }
    // Moves every language text to UTF-16 or back to 8-bit (characters
    // without an ANSI form become the default character); the table is not
    // marked modified.
    void SetUnicode(int unicode);
    // A number unique within the program run (the identity a pasted
    // multi-language value compares).
    uint32_t GetRunIdentity() const { return m_runIdentity; }

    NoField m_No;
    DescrField m_Descr;
    LangField m_Lang;
    UniCodeField m_UniCode;

private:
    uint32_t m_runIdentity;
};

class DTextLibrary : public DContainer {
    DECLARE_SERIAL(DTextLibrary)
public:
    DTextLibrary() = default;

    // ----- document object
    void CopyFrom(const DBase* source) override;
    int GetTypeId() const override { return kKindTextLibrary; }
    // Compares the tables by number, leaving out the built-in system
    // languages, and reports each difference.
    int IsEqual(const DBase* other) override;
    DBase* CreateSameType() const override { return new DTextLibrary; }
    int AcceptsType(int kind) const override { return kind == kKindTextLibraryTable; }
    // A built-in system language leaves without changing the size.
    DBase* RemoveAt(POSITION position) override;
    // The built-in system languages (1100-1199) are neither recomputed nor
    // counted.
    void ComputeSize() override;
    int Download(TransferMessage* message) override;
    int Upload(TransferMessage* message) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;
    int NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions* options) override;
    int IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions* options) override;

    // ----- tables
    DTextLibraryTable* GetTableAt(int position) const;
    // The position of the table with that number, -1 when none.
    int IndexOfTable(uint32_t number) const;
    // The table with the given table's number; otherwise a copy inserted
    // before the first table with a higher number. Null when it cannot be
    // stored.
    DTextLibraryTable* FindOrInsertTable(const DTextLibraryTable* table);
    DTextLibraryTable* SetTableAt(int position, const DTextLibraryTable* table);
    int DeleteTableAt(int position);
    void RemoveBuiltInSystemLanguages();

    static bool IsBuiltInSystemLanguage(uint32_t number) { return number >= 1100 && number <= 1199; }
};
