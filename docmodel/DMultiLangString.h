#pragma once
// Texts that a terminal shows in several languages (static texts, key
// labels, digital texts, alarm group names, message-library texts ...).
// The value is either a text of its own (8-bit in the terminal's OEM code
// page, or UTF-16) or a reference by number to an entry of the project's
// text index, which holds the text in every language. Whether references
// are used is the project's decision at run time (its text-library mode,
// asked through the document context), so one field switches between its
// own text and a library entry.

#include "docmodel/DDataField.h"

#include <cstdint>
#include <memory>
#include <string_view>

class DocumentContext;

// A number not handed out before in this program run, never 0: the
// identity of a project or language table that a pasted value compares.
uint32_t NewRunIdentity();

// The value itself; the field below does the work.
class DMultiLangValue {
public:
    DMultiLangValue() = default;
    DMultiLangValue(const DMultiLangValue& other) { *this = other; }
    DMultiLangValue(DMultiLangValue&&) noexcept = default;
    DMultiLangValue& operator=(const DMultiLangValue& other);
    DMultiLangValue& operator=(DMultiLangValue&&) noexcept = default;

    // 0: the own texts are the text; n > 0: the text is library entry n.
    uint32_t GetLibIndex() const { return m_libIndex; }
    const CString& GetOwnText() const { return m_text; }
    const CStringW& GetOwnWideText() const;
    // The last library look-up found a Unicode entry.
    int WasUnicodeLookup() const { return m_unicodeLookup; }

private:
    friend class DMultiLangString;

    // What only 16-bit texts, shown indexes and missing library entries
    // use, made when first needed: every screen object carries texts of
    // this kind, and most of them never need it.
    struct Extra {
        CStringW wideText;
        CString cache; // what the text getters answer when it is no own text
    };
    Extra& extra();
    // Sets the own 16-bit text; an empty one makes no extra part.
    void setWide(CStringW text);

    int m_unicodeLookup = 0;
    uint32_t m_libIndex = 0;
    CString m_text;
    std::unique_ptr<Extra> m_extra;
};

class DMultiLangString : public DDataField {
public:
    // ----- field operations
    int IsEqual(const DDataField& other) const override;
    void CopyFrom(const DDataField& other) override;
    void ToString(CString& text) const override { text = GetText(); }
    void FromString(const char* text) override { SetText(text, 1); }
    void Serialize(CArchive& ar) override;
    // kErrStringTooLong and 0 when the field has a maximum length and the text is longer.
    int IsValidText(const char* text) const override;
    int IsValid() const override;
    // One key line with the file form (GetFileText). An own text that
    // would read back as a reference ("@12", "@0")
    // gets a backslash in front, which the read takes away again: the text
    // comes back as it was, with no library entry. An unmarked "@12" still
    // reads as entry 12.
    int WriteText(TextArchive& ar, int arrayIndex) const override;
    int ReadText(TextArchive& ar, int arrayIndex) override;
    int IsKind(int kind) const override { return kind == FieldKind::MultiLangString; }

    // ----- multi-language operations
    // Outside text-library mode the own text and index are copied; inside
    // it, with keep the index is taken over, without keep the other's entry
    // is copied into a new entry.
    virtual void AssignFromField(const DMultiLangString& other, int keep);
    // The current text: the index text while indexes are shown or the
    // project uses Unicode texts; the library entry's text ("Text deleted"
    // when it is gone); otherwise the own text.
    virtual const CString& GetText() const;
    virtual const CStringW& GetWText() const;
    virtual const char16_t* GetWTextPtr() const { return GetWText().c_str(); }
    virtual CString GetOemText() const;
    virtual CString GetAnsiText() const;
    // The file form: "@n" (or the empty text for index 0) in text-library
    // mode, the own text otherwise.
    virtual CString GetIndexText() const;
    // What a project file holds: the file form, except that a text without
    // a library entry in text-library mode (read from a file written
    // outside that mode, not edited since) holds its own text, which the
    // empty text would lose. IsOwnFileText tells that the file holds an
    // own text, which the writer marks when it would read as a reference.
    CString GetFileText() const;
    bool IsOwnFileText() const;
    // Takes the text of any text field.
    virtual void AssignFromText(const DDataField& field, int keep);
    virtual void SetChar(char c, int keep);
    // With keep a referenced entry takes the text; without it the value
    // leaves its entry (in text-library mode it gets a new one).
    virtual void SetWText(const CStringW& text, int keep);
    // (C strings convert.)
    virtual void SetText(const CString& text, int keep);
    virtual void SetLibIndex(uint32_t index) { m_value.m_libIndex = index; }
    // A default text that objects start with ("DEFAULT"): in text-library
    // mode the value refers to the library's entry of an equal text in the
    // current language (16-bit in a project of Unicode texts), which is
    // added only when there is none, so that making objects leaves no
    // stray entries; otherwise the own text becomes the text.
    void SetDefaultText(const CString& text);
    // Reads the file form: the own text becomes the text; "" gives index
    // 0; "@" and digits alone refer to that entry ("@0": index 0, no text).
    virtual void ParseIndexText(const char* text);
    // A plain text read from a file where it was marked as such: the own
    // text, with no library entry, whatever it looks like.
    void SetPlainText(const CString& text);
    // Whether the first length characters of a text read as a library
    // reference: "@" and digits alone, within 32 bits.
    static bool ReadsAsReference(const char* text, int length);
    // 0: no limit.
    virtual int GetMaxLength() const { return 0; }
    // The empty own text (8-bit and 16-bit), leaving any library entry; the
    // library is not touched.
    void ClearText();

    void SetChar(char c) { SetChar(c, 1); }
    // By the project's copy mode (the field copy).
    void AssignFrom(const DMultiLangString& other);
    // The length the terminal must make room for: in text-library mode the
    // longest language of the entry (outside index display), otherwise the
    // current text's.
    int GetTextLength() const;
    int EqualsText(const char* text) const { return GetText() == (text ? text : ""); }
    uint32_t GetLibIndex() const { return m_value.m_libIndex; }
    const DMultiLangValue& GetValue() const { return m_value; }
    // The current text, as a plain text field names it.
    const CString& GetString() const { return GetText(); }

    // Conversions of the current text, stored back keeping the entry.
    // Case changes are OemTextToUpper and OemTextToLower.
    void MakeUpper();
    void MakeLower();
    void ConvertOemToAnsi();
    void ConvertAnsiToOem();

    // The escape of multi-language texts in the project file, where a text
    // may hold line breaks: CR as \r, LF as \n, a double quote as \" and a
    // backslash as \\. Unescaping undoes it; a backslash before any other
    // character gives that character and one at the end is dropped. With
    // quoted, the value must open with a double quote (else false) and the
    // text ends at the closing one.
    static CString EscapeText(const char* text, int length);
    static bool UnescapeText(const char* value, int length, bool quoted, CString& text);

private:
    // Looks entry n up, refreshing the own texts; 0 when it is gone.
    int LookUp(DocumentContext* context) const;
    void ChangeCase(bool upper);

    mutable DMultiLangValue m_value;
};

// A text of the terminal's (OEM) page in capitals, or in small letters:
// the case changes in the Windows (ANSI) page as the platform changes it,
// so that a letter beyond ASCII changes too. The one case change of the
// texts that are kept in capitals (alarm group names).
CString OemTextToUpper(std::string_view oemText);
CString OemTextToLower(std::string_view oemText);

#define PNF_MULTILANG_FIELD(cls, key, kind)                                                                            \
    class cls : public DMultiLangString {                                                                              \
    public:                                                                                                            \
        const char* GetKeyword() const override { return key; }                                                        \
        int IsKind(int k) const override { return k == (kind) || DMultiLangString::IsKind(k); }                        \
    }

PNF_MULTILANG_FIELD(DFGroupName, "GroupName", FieldKind::GroupName);
PNF_MULTILANG_FIELD(DFMultiLangText, "Text", FieldKind::MultiLangString);
PNF_MULTILANG_FIELD(DFMultiTextOn, "TextOn", FieldKind::MultiTextOn);
PNF_MULTILANG_FIELD(DFMultiTextOff, "TextOff", FieldKind::MultiTextOff);

#undef PNF_MULTILANG_FIELD
