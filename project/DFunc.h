#pragma once
// Object functions ("dynamics"): small objects in an object's dynamics
// container that make a property, the size or the position of the object
// follow controller I/O, or let an operator input trigger an action.
// DFunc is their common base; DEvent the input event.

#include "docmodel/DBase.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"

// Whether the current terminal has an encoder for a function kind (136
// event, 137 digital property, 138 analog property, 140 size, 141 move):
// the answer of every object kind that may carry that function.
int TerminalSupportsFunctionKind(int kind);

class DFunc : public DBase {
    DECLARE_DYNAMIC(DFunc)
public:
    DFunc() = default;

    int IsSupportedByTerminal() const override { return 0; }
    int Verify(void*) override { return 0; }
    // The container verifies its functions one by one.
    int VerifyWithOwner() override { return 0; }
    // Functions are edited on their owner's dynamics page.
    int EditProperties(int) override { return 1; }
    // "Dynamics; <kind>; <owner's description>".
    void GetTypeName(CString& text) const override;

    int PrintHeadingById(CPrintFormatter* formatter, unsigned titleId);
    int PrintHeading(CPrintFormatter* formatter, const char* title);
    int PrintRowById(CPrintFormatter* formatter, unsigned labelId, const char* a, const char* b, const char* c);
    int PrintRow(CPrintFormatter* formatter, const char* label, const char* a, const char* b, const char* c);
};

class DEvent : public DFunc {
    DECLARE_SERIAL(DEvent)
public:
    struct EventNameField : DString {
        const char* GetKeyword() const override { return "EventName"; }
    };
    struct ConditionValueField : DString {
        const char* GetKeyword() const override { return "ConditionValue"; }
    };
    struct ActionField : DString {
        const char* GetKeyword() const override { return "Action"; }
    };
    struct IOField : DIOValueAnaProp {
        const char* GetKeyword() const override { return "IO"; }
    };
    struct ParameterField : DString {
        const char* GetKeyword() const override { return "Parameter"; }
    };
    struct Parameter2Field : DString {
        const char* GetKeyword() const override { return "Parameter2"; }
    };

    DEvent() = default;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const DBase* source) override;
    int IsSupportedByTerminal() const override { return TerminalSupportsFunctionKind(136); }
    int Verify(void* context) override;
    int GetTypeId() const override { return kKindEvent; }
    int IsEqual(const DBase* other) override;
    int WriteFields(TextArchive& ar) override;
    int ReadField(TextArchive& ar) override;
    DBase* CreateSameType() const override { return new DEvent; }
    int RemoveUnsupported(int remove) override;
    FieldEnumerator GetFieldEnumerator(short level) const override;
    int AddIOReferences(IORefRange* range) override;
    int PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options) override;

    // The check with the offending field: kErrIONotBit / kErrIONotWord for an I/O action
    // whose address is not a bit (word) address, with the Parameter field.
    int VerifyEvent(DDataField*& offending);

    bool IsIOAction() const;
    bool IsMacroAction() const;
    void SetMacroAction() { m_Action.SetText("RUNMACRO"); }

    // Display texts of the tables' entries by index; false past the end.
    static bool GetEventNameTitle(CString& text, int index);
    static bool GetActionTitle(CString& text, int index);
    static bool GetConditionTitle(CString& text, int index);
    // The display text of a keyword; the keyword itself and false when the
    // table has none.
    static bool EventNameTitleOf(CString& title, const char* keyword);
    static bool ActionTitleOf(CString& title, const char* keyword);
    // The keyword of a display text; false and nothing assigned when none.
    static bool EventNameOfTitle(const char* title, CString& keyword);
    static bool ActionOfTitle(const char* title, CString& keyword);
    static bool ConditionOfTitle(const char* title, CString& keyword);
    // "=5" gives "Equal to" and "5"; an unknown first character gives an
    // empty title, the whole text as value, and false.
    static bool SplitCondition(CString& conditionTitle, CString& value, const char* condition);

    static int EnumFields(DBase* object, int index, FieldRef& ref);

    EventNameField m_EventName;
    ConditionValueField m_ConditionValue;
    ActionField m_Action;
    IOField m_IO;
    ParameterField m_Parameter;
    Parameter2Field m_Parameter2;
};

// The operations that a function kind does the same way over its own field
// list (EnumFields): the field enumerator, the binary form, copy (then the
// terminal size), comparison, the project file and adaptation. Declared by
// the kind, defined in its source file with this.
#define IMPLEMENT_FUNCTION_FIELDS(cls)                                                                                 \
    FieldEnumerator cls::GetFieldEnumerator(short level) const                                                         \
    {                                                                                                                  \
        return level == 0 ? &cls::EnumFields : level > 0 ? DFunc::GetFieldEnumerator(short(level - 1)) : nullptr;      \
    }                                                                                                                  \
    void cls::Serialize(CArchive& ar)                                                                                  \
    {                                                                                                                  \
        DBase::Serialize(ar);                                                                                          \
        SerializeFieldsWith(ar, this, &cls::EnumFields);                                                               \
    }                                                                                                                  \
    void cls::CopyFrom(const DBase* source)                                                                            \
    {                                                                                                                  \
        if (!source || source == this)                                                                                 \
            return;                                                                                                    \
        DBase::CopyFrom(source);                                                                                       \
        CopyFieldsWith(this, source, &cls::EnumFields);                                                                \
        ComputeSize();                                                                                                 \
    }                                                                                                                  \
    int cls::IsEqual(const DBase* other)                                                                               \
    {                                                                                                                  \
        int result = IsSameType(other);                                                                                \
        if (result || (IsVerifyDiffReportOn() && other))                                                               \
            result = result && CompareFieldsWith(this, other, &cls::EnumFields);                                       \
        return ReportVerifyFailure(result);                                                                            \
    }                                                                                                                  \
    int cls::WriteFields(TextArchive& ar)                                                                              \
    {                                                                                                                  \
        return DBase::WriteFields(ar) && WriteFieldsWith(ar, this, &cls::EnumFields);                                  \
    }                                                                                                                  \
    int cls::ReadField(TextArchive& ar) { return ReadFieldWith(ar, this, &cls::EnumFields) || DBase::ReadField(ar); }  \
    int cls::RemoveUnsupported(int remove) { return ResetUnsupportedFields(remove, this, &cls::EnumFields); }
