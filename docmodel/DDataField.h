#pragma once
// Typed fields: every persistent property of a document object is a field
// member derived from DDataField. A field knows its key, its text form (what
// dialogs show and accept), its key line in the project file, its binary
// form, its checks, and whether the current terminal supports it.
//
// A document class declares one nested field class per property, derived
// from one of the types here, overriding the key and whatever is particular
// to the property (limits, old key, terminal support).

#include "platform/base/CString.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CArchive;
class TextArchive;

// Field kind codes: IsKind answers yes for a type's own code and for the
// codes of all its base types.
namespace FieldKind {
enum : int {
    String = 1,
    WString = 2,
    Unsigned = 4,
    UnsignedLong = 5,
    Enumerated = 6,
    Boolean = 7,
    Double = 8,
    Integer = 9,
    FixedFont = 10,
    Font = 11,
    IOValue = 12,
    Baudrate = 13,
    BgColor = 14,
    BlockNo = 15,
    Color = 16,
    Date = 17,
    Decimal = 18,
    Direction = 19,
    FgColor = 20,
    Frame = 21,
    Gain = 22,
    Grid = 23,
    GridColor = 24,
    GroupName = 25,
    IOActive = 26,
    IODisplay = 27,
    IOPrinter = 28,
    IOUnAck = 29,
    LineWidth = 30,
    Man = 31,
    MaxValue = 32,
    MinValue = 33,
    Name = 34,
    NeedleColor = 35,
    No = 36,
    Offset = 37,
    Parity = 38,
    Password = 39,
    Pattern = 40,
    Position = 41, // also the placement fields
    Reverse = 42,
    ScaleColor = 43,
    ScaleDiv = 44,
    ScaleTic = 45,
    SecurityLevel = 46,
    Size = 47,
    Station = 48,
    Symbol = 49,
    SymbolOff = 50,
    SymbolOn = 51,
    Text = 52,
    TextW = 53,
    TextAdjust = 54,
    TextColor = 55,
    Time = 58,
    Type = 59,
    ValueForm = 60,
    Weekday = 61,
    ScreenSize = 62,
    Rgb = 63,
    LogFont = 64,
    MultiLangString = 65,
    MultiTextOn = 66,
    MultiTextOff = 67,
};
}

class DDataField {
public:
    DDataField() = default;
    DDataField(const DDataField&) = default;
    DDataField& operator=(const DDataField&) = default;
    virtual ~DDataField() = default;

    // A key that older project files used for the same field; read, never
    // written. Null when there is none.
    virtual const char* GetOldKeyword() const { return nullptr; }
    virtual const char* GetKeyword() const = 0;
    virtual int IsEqual(const DDataField& other) const
    {
        (void)other;
        return 1;
    }
    virtual void CopyFrom(const DDataField& other) { (void)other; }
    virtual int IsSupportedByTerminal() const { return 1; }
    virtual void ToString(CString& text) const = 0;
    virtual void FromString(const char* text) = 0;
    virtual void Serialize(CArchive& ar) = 0;
    virtual int IsValidText(const char* text) const
    {
        (void)text;
        return 1;
    }
    virtual int IsValid() const { return 1; }
    virtual int WriteText(TextArchive& ar, int arrayIndex) const = 0;
    // 1 when the current line was taken.
    virtual int ReadText(TextArchive& ar, int arrayIndex) = 0;
    // The keys of the lines ReadText takes, without an index suffix: the
    // key and the old key. A field that also takes lines of other keys
    // lists them too (the reader offers a line only to the fields that
    // list its key).
    virtual void ListReadKeys(std::vector<std::string>& keys) const;
    virtual const char* GetItemText(int index) const
    {
        (void)index;
        return nullptr;
    }
    virtual int GetItemCount() const { return 0; }
    virtual int IsKind(int kind) const
    {
        (void)kind;
        return 0;
    }
    virtual DDataField* Clone() const { return nullptr; }
    // A field that holds a secret (a password): a file that carries one
    // set is readable by its owner alone, and a print-out shows a mask.
    virtual int IsSecret() const { return IsKind(FieldKind::Password); }

    // Sets the field from a text and answers the resulting text.
    CString Assign(const char* text)
    {
        FromString(text);
        return GetText();
    }
    CString GetText() const
    {
        CString t;
        ToString(t);
        return t;
    }

protected:
    // The current line is this field's line (its key, or its old key, with
    // the array suffix).
    int IsMyLine(TextArchive& ar, int arrayIndex) const;
};

// A field that holds one value: equal to, and copied from, a field of its
// own type (Self) by that value, never equal to and copying nothing from a
// field of another type; its kind code is Kind.
template <class Self, class Value, int Kind>
class DValueField : public DDataField {
public:
    int IsEqual(const DDataField& other) const override;
    void CopyFrom(const DDataField& other) override;
    int IsKind(int kind) const override { return kind == Kind; }

protected:
    DValueField() = default;
    explicit DValueField(const Value& value) : m_value(value) {}
    explicit DValueField(Value&& value) : m_value(std::move(value)) {}

    Value m_value{};
};

// 16-bit unsigned value (held in an int); stored as a 16-bit word.
class DUnsigned : public DValueField<DUnsigned, int, FieldKind::Unsigned> {
public:
    DUnsigned() = default;
    explicit DUnsigned(int value) : DValueField(value) {}

    virtual int IsInRange(int value) const
    {
        return unsigned(value) >= unsigned(GetMin()) && unsigned(value) <= unsigned(GetMax());
    }
    virtual int GetMin() const { return 0; }
    virtual int GetMax() const { return 65535; }

    void ToString(CString& text) const override;
    // A value outside the field's limits is brought to the nearest limit,
    // so the text, key-line and binary forms always store the same value.
    void FromString(const char* text) override;
    void Serialize(CArchive& ar) override;
    int IsValidText(const char* text) const override;
    int IsValid() const override { return IsInRange(m_value); }
    int WriteText(TextArchive& ar, int arrayIndex) const override;
    int ReadText(TextArchive& ar, int arrayIndex) override;

    int GetValue() const { return m_value; }
    // Keeps the value within the 16 bits the field stores.
    void SetValue(int value);
};
extern template class DValueField<DUnsigned, int, FieldKind::Unsigned>;

// 32-bit unsigned value.
class DUnsignedLong : public DValueField<DUnsignedLong, uint32_t, FieldKind::UnsignedLong> {
public:
    DUnsignedLong() = default;
    explicit DUnsignedLong(unsigned long value) : DValueField(uint32_t(value)) {}

    virtual int IsInRange(unsigned long value) const { return value >= GetMin() && value <= GetMax(); }
    virtual unsigned long GetMin() const { return 0; }
    virtual unsigned long GetMax() const { return 0xFFFFFFFFul; }

    void ToString(CString& text) const override;
    void FromString(const char* text) override;
    void Serialize(CArchive& ar) override;
    int IsValidText(const char* text) const override;
    int IsValid() const override { return IsInRange(m_value); }
    int WriteText(TextArchive& ar, int arrayIndex) const override;
    int ReadText(TextArchive& ar, int arrayIndex) override;

    unsigned long GetValue() const { return m_value; }
    void SetValue(unsigned long value) { m_value = uint32_t(value); }
};
extern template class DValueField<DUnsignedLong, uint32_t, FieldKind::UnsignedLong>;

// Signed value, limits -32768 .. 32767; stored as 32 bits.
class DInteger : public DValueField<DInteger, int, FieldKind::Integer> {
public:
    DInteger() = default;
    explicit DInteger(int value) : DValueField(value) {}

    virtual int IsInRange(int value) const { return value >= GetMin() && value <= GetMax(); }
    virtual int GetMin() const { return -32768; }
    virtual int GetMax() const { return 32767; }

    void ToString(CString& text) const override;
    void FromString(const char* text) override;
    void Serialize(CArchive& ar) override;
    int IsValidText(const char* text) const override;
    int IsValid() const override { return IsInRange(m_value); }
    int WriteText(TextArchive& ar, int arrayIndex) const override;
    int ReadText(TextArchive& ar, int arrayIndex) override;

    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }
};
extern template class DValueField<DInteger, int, FieldKind::Integer>;

// 64-bit real, written "%G".
class DDouble : public DValueField<DDouble, double, FieldKind::Double> {
public:
    DDouble() = default;
    explicit DDouble(double value) : DValueField(value) {}

    virtual int IsInRange(double value) const { return value >= GetMin() && value <= GetMax(); }
    virtual double GetMin() const { return -1.7E+300; }
    virtual double GetMax() const { return 1.7E+300; }

    void ToString(CString& text) const override;
    void FromString(const char* text) override;
    void Serialize(CArchive& ar) override;
    int IsValidText(const char* text) const override;
    int IsValid() const override { return IsInRange(m_value); }
    int WriteText(TextArchive& ar, int arrayIndex) const override;
    int ReadText(TextArchive& ar, int arrayIndex) override;

    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }
};
extern template class DValueField<DDouble, double, FieldKind::Double>;

class DBoolean : public DValueField<DBoolean, unsigned char, FieldKind::Boolean> {
public:
    DBoolean() = default;
    explicit DBoolean(bool value) : DValueField(value ? 1 : 0) {}

    virtual const char* GetTrueText() const { return "TRUE"; }
    virtual const char* GetFalseText() const { return "FALSE"; }
    virtual int IsValidValue(int value) const
    {
        (void)value;
        return 1;
    }

    void ToString(CString& text) const override;
    void FromString(const char* text) override;
    void Serialize(CArchive& ar) override;
    int WriteText(TextArchive& ar, int arrayIndex) const override;
    int ReadText(TextArchive& ar, int arrayIndex) override;

    void SetValue(int value) { m_value = value != 0 ? 1 : 0; }
    int GetValue() const { return m_value; }
};
extern template class DValueField<DBoolean, unsigned char, FieldKind::Boolean>;

// 8-bit text.
class DString : public DValueField<DString, CString, FieldKind::String> {
public:
    DString() = default;
    explicit DString(const char* text) : DValueField(CString(text)) {}
    explicit DString(const CString& text) : DValueField(text) {}

    // The text converted from the Windows to the OEM code page, and back.
    virtual CString GetOemText() const;
    virtual CString GetAnsiText() const;
    // 0: no limit.
    virtual int GetMaxLength() const { return 0; }

    void ToString(CString& text) const override { text = m_value; }
    void FromString(const char* text) override { m_value = text ? text : ""; }
    void Serialize(CArchive& ar) override;
    // A text longer than GetMaxLength sets error kErrStringTooLong and is refused; so is
    // a text with a line break (error kErrInvalidCharacter): a key line holds one line.
    // Every way in for outside text (keyboard, name files, terminal
    // replies, clipboard) asks this before it sets the field.
    int IsValidText(const char* text) const override;
    int IsValid() const override { return IsValidText(m_value); }
    int WriteText(TextArchive& ar, int arrayIndex) const override;
    int ReadText(TextArchive& ar, int arrayIndex) override;

    const CString& GetString() const { return m_value; }
    void SetText(const char* text) { m_value = text ? text : ""; }
    // The text is taken from OEM, changed in case and turned back to OEM.
    void MakeUpperOem();
    void MakeLowerOem();
    // Stores a number text normalised for an I/O datatype code.
    void SetDatatypeValue(const char* text, unsigned datatype);

protected:
    // The length check of IsValidText (error kErrStringTooLong).
    int IsShortEnough(const char* text) const;
};
extern template class DValueField<DString, CString, FieldKind::String>;

// UTF-16 text; written as "%04X " per code unit.
class DWString : public DValueField<DWString, CStringW, FieldKind::WString> {
public:
    DWString() = default;
    explicit DWString(const CStringW& text) : DValueField(text) {}

    virtual CStringW* GetValuePtr() { return &m_value; }
    virtual void SetValue(const CStringW& text) { m_value = text; }
    virtual int IsValidWideText(const CStringW& text) const;
    virtual int GetMaxLength() const { return 0; }

    // Converted to and from the ANSI code page.
    void ToString(CString& text) const override;
    void FromString(const char* text) override;
    void Serialize(CArchive& ar) override;
    int IsValid() const override { return IsValidWideText(m_value); }
    int WriteText(TextArchive& ar, int arrayIndex) const override;
    int ReadText(TextArchive& ar, int arrayIndex) override;

    const CStringW& GetValue() const { return m_value; }
};
extern template class DValueField<DWString, CStringW, FieldKind::WString>;

// One choice of an enumeration.
struct EnumEntry {
    // Display text loaded from the string table.
    EnumEntry(int v, const char* key, int text, int more = 0) : value(v), keyword(key), textId(text), extra(more) {}
    EnumEntry(int v, const char* display, const char* key, int text, int more)
        : value(v), displayText(display), keyword(key), textId(text), extra(more)
    {
    }

    int value;
    CString displayText;
    const char* keyword;
    int textId;
    int extra;
};

// The table of one enumeration type, in the order dialogs show it.
class EnumArray {
public:
    EnumArray(EnumEntry* first, int count) : m_first(first), m_count(count) {}
    EnumEntry& GetItem(int i) const { return m_first[i]; }
    int GetCount() const { return m_count; }
    // Loads the display text of every entry that has a text id, unless
    // they were loaded from the string table in force, in the same code
    // page.
    void LoadTexts() const;

private:
    EnumEntry* m_first;
    int m_count;
    mutable unsigned m_textsVersion = 0;
    mutable int m_textsPage = 0;
};

// Every GetEnumArray returns its table through this, so that display texts
// follow the current language.
const EnumArray& PrepareEnumArray(const EnumArray& array);

class DEnumerated : public DDataField {
public:
    virtual int* GetValuePtr() const = 0;
    virtual const EnumArray& GetEnumArray() const = 0;
    virtual int GetCount() const = 0;
    // Stores without a check.
    virtual int SetValue(int value)
    {
        *GetValuePtr() = value;
        return value;
    }
    virtual CString GetKeywordOfValue() const;
    virtual CString GetOemText() const;
    // Entry whose keyword equals the text exactly; 0 when there is none.
    virtual int SetFromKeyword(const char* text);
    virtual int GetValue() const { return *GetValuePtr(); }
    virtual int IsAllowed(int value) const { return value != GetExcludedValue(); }
    virtual int GetExcludedValue() const { return 0; }

    int IsEqual(const DDataField& other) const override;
    void CopyFrom(const DDataField& other) override;
    void ToString(CString& text) const override;
    void FromString(const char* text) override;
    void Serialize(CArchive& ar) override;
    int IsValidText(const char* text) const override;
    int IsValid() const override { return IsAllowed(GetValue()); }
    int WriteText(TextArchive& ar, int arrayIndex) const override;
    int ReadText(TextArchive& ar, int arrayIndex) override;
    const char* GetItemText(int index) const override;
    int GetItemCount() const override { return GetCount(); }
    int IsKind(int kind) const override { return kind == FieldKind::Enumerated; }

    CString AssignText(const char* text)
    {
        FromString(text);
        return GetText();
    }
    int IsItemSelected(int index) const;
    int GetItemExtra(int index) const;
    void PrepareTexts() const { GetEnumArray().LoadTexts(); }

protected:
    // Index of the first entry with the value, -1 when none.
    int FindValue(int value) const;
};

// A text that may hold line breaks; written with backslash escapes.
class DFMultiString : public DString {
public:
    using DString::DString;
    // Line breaks are welcome here: they are escaped in the project file.
    int IsValidText(const char* text) const override { return IsShortEnough(text); }
    int WriteText(TextArchive& ar, int arrayIndex) const override;
    int ReadText(TextArchive& ar, int arrayIndex) override;

    int GetLineCount() const;
    CString GetLine(int n) const;

    static CString Escape(const CString& text);
    static CString Unescape(const char* text);
};

// A date text "%04d%02d%02d" (UTC), stamped when constructed.
class DFTimeStamp : public DString {
public:
    DFTimeStamp() : DString(Today()) {}
    // Stamped with a day's text the caller took from Today().
    explicit DFTimeStamp(const CString& today) : DString(today) {}
    void Touch();
    // Today's UTC date in the stamp form.
    static const CString& Today();
};
