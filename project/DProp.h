#pragma once
// Property functions: a digital property switches one named property of
// its graphic object (a colour, a text, the visibility ...) between an off
// and an on value by a bit; an analog property takes the value from a
// register. Both hold the same five fields; each kind writes, archives,
// copies and compares only its own four. The table of property names that
// each graphic kind offers is shared by both.

#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "project/DFunc.h"

class DProp : public DFunc {
    DECLARE_DYNAMIC(DProp)
public:
    struct PropertyNameField : DString {
        const char* GetKeyword() const override { return "PropertyName"; }
    };
    struct IOField : DIOValueAnaProp {
        const char* GetKeyword() const override { return "IO"; }
    };
    struct LengthField : DUnsigned {
        const char* GetKeyword() const override { return "Length"; }
    };
    struct OffValueField : DString {
        const char* GetKeyword() const override { return "OffValue"; }
    };
    struct OnValueField : DString {
        const char* GetKeyword() const override { return "OnValue"; }
    };

    // Rows of the property table.
    static constexpr int kPropertyCount = 370;

    DProp() = default;

    // ----- the pattern every function kind follows, over the kind's fields
    void Serialize(CArchive& ar) override;
    void CopyFrom(const DBase* source) override;
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    int RemoveUnsupported(int remove) override;
    FieldEnumerator GetFieldEnumerator(short level) const override;

    // ----- the property table
    // The title of row index when the row belongs to the kind and its
    // condition holds, else an empty title; the answer is the row's string
    // id, or 0 (title untouched) past the last row. A property page lists
    // a kind's properties by asking 0, 1, 2 ... until the answer is 0.
    static unsigned GetPropertyTitle(CString& title, int kind, int index);
    // The title of the first available row of the kind with the keyword;
    // the keyword itself and false when there is none.
    static bool TitleOfKeyword(CString& title, const char* keyword, int kind);
    // The keyword of the first available row of the kind whose title equals
    // the given one (compared up to its first line feed); false and the
    // keyword untouched when there is none.
    static bool KeywordOfTitle(const char* title, CString& keyword, int kind);
    // Whether a row's condition holds on the current terminal: always; the
    // trend encoder draws 6 curves or more; a display without colours; a
    // new diagram offers its operator input.
    static bool IsPropertyAvailable(int row);
    // A string cut before its first line feed.
    static void LoadPropertyTitle(CString& title, unsigned id);

    PropertyNameField m_PropertyName;
    IOField m_IO;
    LengthField m_Length;
    OffValueField m_OffValue;
    OnValueField m_OnValue;

protected:
    // The kind's own field list.
    virtual FieldEnumerator GetOwnFields() const = 0;
    // The kind's check: 0 when IO is a set address of the right type, else
    // the error code; IO is the offending field then.
    int VerifyIOKind(bool digital, DDataField*& offending);
};

// Kind 137.
class DDigProp : public DProp {
    DECLARE_SERIAL(DDigProp)
public:
    DDigProp() = default;

    int IsSupportedByTerminal() const override { return TerminalSupportsFunctionKind(137); }
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindDigitalProperty; }
    DBase* CreateSameType() const override { return new DDigProp; }
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // kErrIONotBit unless IO is set and digital.
    int VerifyProperty(DDataField*& offending) { return VerifyIOKind(true, offending); }

    static int EnumFields(DBase* object, int index, FieldRef& ref);

protected:
    FieldEnumerator GetOwnFields() const override { return &DDigProp::EnumFields; }
};

// Kind 138.
class DAnaProp : public DProp {
    DECLARE_SERIAL(DAnaProp)
public:
    DAnaProp() = default;

    int IsSupportedByTerminal() const override { return TerminalSupportsFunctionKind(138); }
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindAnalogProperty; }
    DBase* CreateSameType() const override { return new DAnaProp; }
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // kErrIONotWord unless IO is set and analog.
    int VerifyProperty(DDataField*& offending) { return VerifyIOKind(false, offending); }

    static int EnumFields(DBase* object, int index, FieldRef& ref);

protected:
    FieldEnumerator GetOwnFields() const override { return &DAnaProp::EnumFields; }
};
