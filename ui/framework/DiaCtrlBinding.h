#pragma once
// The binding of one dialog control to one field of a document object:
// which field (and its kind), which member variable of the dialog the data
// exchange moves to and from the control (and its kind), the control and
// the windows and items enabled with it. A dialog declares its bindings in
// GetBinding, which fills one descriptor per index; the dialog bases load,
// check, enable and store through it. The descriptor owns nothing it
// points to and never touches the control's text: the dialog's data
// exchange moves member and control, the binding moves member and field.

#include "docmodel/CharacterChecks.h"
#include "platform/base/CString.h"

class CWnd;
class DDataField;
class DIOValue;
class DEnumerated;
class DInteger;
class DUnsigned;
class DBoolean;
class DUnsignedLong;
class DString;
class DFFont;
class DDouble;
class DFColor;
class DWString;
class DMultiLangString;

// Maps a member value (a combo box or radio button index) to the field's
// value, or back.
using BindingValueMap = int (*)(unsigned value);

class DiaCtrlBinding {
public:
    // Field kinds.
    enum : int {
        kIOField = 0,
        kEnumField = 1,
        kIntegerField = 2,
        kUnsignedField = 3,
        kBooleanField = 4,
        kUnsignedLongField = 5,
        kStringField = 6,
        kFontField = 7,
        kDoubleField = 8,
        kColorField = 9,
        kWideTextField = 10,
        kMultiLangField = 11,
    };
    // Member kinds (0: not set).
    enum : int {
        kNoMember = 0,
        kMemberString = 1,
        kMemberWideString = 2,
        kMemberShort = 3,
        kMemberUShort = 4,
        kMemberLong = 5,
        kMemberULong = 6,
        kMemberFloat = 7,
        kMemberDouble = 8,
        kMemberColor = 9,
    };
    static constexpr int kMaxDependents = 10;

    DiaCtrlBinding() { Init(); }
    // Everything zero: kinds 0, no pointers, no limit, no dependents.
    void Init();

    // ---- the field (each setter sets the kind; 2, 3, 5, 8 the limit too)
    void SetIOField(DIOValue* field);
    void SetEnumField(DEnumerated* field);
    void SetFieldKind2(DInteger* field);
    void SetUnsignedField(DUnsigned* field);
    void SetFieldKind4(DBoolean* field);
    void SetUnsignedLongField(DUnsignedLong* field);
    void SetStringField(DString* field);
    void SetFieldKind7(DFFont* field);
    void SetDoubleField(DDouble* field);
    void SetColorField(DFColor* field);
    void SetWideTextField(DWString* field);
    void SetMultiLangField(DMultiLangString* field);

    // ---- the member
    void SetMemberString(CString* member);
    void SetMemberWideString(CStringW* member);
    void SetMemberShort(int* member);
    void SetMemberUShort(unsigned* member);
    void SetMemberLong(int* member);
    void SetMemberULong(unsigned* member);
    void SetMemberFloat(float* member);
    void SetMemberDouble(double* member);
    void SetMemberColor(DFColor* member);

    void SetPage(CWnd* page) { m_page = page; }
    CWnd* GetPage() const { return m_page; }
    bool IsOnPage(const CWnd* page) const { return m_page == page; }
    void SetControl(CWnd* control) { m_control = control; }
    CWnd* GetControl() const { return m_control; }
    DDataField* GetField() const { return m_field; }
    void* GetMember() const { return m_member; }
    int GetFieldKind() const { return m_fieldKind; }
    int GetMemberKind() const { return m_memberKind; }
    void SetIndexToValue(BindingValueMap map) { m_indexToValue = map; }
    void SetValueToIndex(BindingValueMap map) { m_valueToIndex = map; }
    BindingValueMap GetIndexToValue() const { return m_indexToValue; }
    BindingValueMap GetValueToIndex() const { return m_valueToIndex; }
    void SetCharFilter(CharacterCheck check) { m_charFilter = check; }
    CharacterCheck GetCharFilter() const { return m_charFilter; }
    void SetTextLimit(int limit) { m_textLimit = limit; }
    int GetTextLimit() const { return m_textLimit; }
    // An eleventh dependent is ignored.
    void AddDependentWindow(CWnd* window);
    void AddDependentId(int id);
    CWnd* GetDependentWindow(int i) const { return i >= 0 && i < kMaxDependents ? m_dependentWindows[i] : nullptr; }
    int GetDependentId(int i) const { return i >= 0 && i < kMaxDependents ? m_dependentIds[i] : 0; }

    // ---- what the dialog bases call
    // Enables the control, its dependent windows and items by the field's
    // terminal support (items of an enumeration one by one); attaches the
    // character filter and applies the text limit.
    void UpdateEnable();
    // 1 when the member's value is acceptable to the field; 1 for a field
    // the terminal does not support; 0 for a kind combination without a
    // meaning.
    int Validate();
    // Writes the member into the field (integers unchecked: validate
    // first); 0 for a kind combination without a meaning.
    int StoreToField(int updateInPlace);
    // 1 when member and field differ; with compareOnly 0 the member then
    // takes the field's value.
    int LoadFromField(int compareOnly);

    // The default text limit of a member kind's edit (0: none).
    static int GetTextLimitShort() { return 6; }
    static int GetTextLimitUShort() { return 5; }
    // "-2147483648" and "4294967295".
    static int GetTextLimitLong() { return 11; }
    static int GetTextLimitULong() { return 10; }
    static int GetTextLimitFloat() { return 20; }
    static int GetTextLimitDouble() { return 25; }
    static int GetMemberTextLimit(int memberKind);

private:
    void setField(DDataField* field, int kind)
    {
        m_field = field;
        m_fieldKind = kind;
    }
    void setMember(void* member, int kind)
    {
        m_member = member;
        m_memberKind = kind;
    }
    // Whether texts between this binding's control and the field convert
    // between the ANSI and the OEM code page.
    bool convertsOem() const;
    CString toOem(const CString& text) const;
    CString fromOem(const CString& text) const;
    // The field's text as a member string takes it (the OEM page's for
    // texts); false for a kind without one.
    bool fieldText(CString& text) const;
    int validateInteger(long long value) const;
    int storeInteger(long long value);
    int mapIndex(long long value) const;

    int m_fieldKind = 0;
    int m_memberKind = 0;
    CWnd* m_page = nullptr;
    DDataField* m_field = nullptr;
    void* m_member = nullptr;
    CWnd* m_control = nullptr;
    BindingValueMap m_indexToValue = nullptr;
    BindingValueMap m_valueToIndex = nullptr;
    CharacterCheck m_charFilter = nullptr;
    int m_textLimit = 0;
    CWnd* m_dependentWindows[kMaxDependents] = {};
    int m_dependentIds[kMaxDependents] = {};
};
