/*
 * Ties one project field to one dialog member and its control. The field is held by its base class
 * and the member as an untyped pointer, each with a kind that picks the cast, so pointer and kind
 * must be set together through the setters. LoadFromField copies the field into the member,
 * Validate tests the member against the field, and StoreToField writes it back without a range
 * check of its own, so Validate belongs before it. UpdateEnable applies the terminal's support,
 * character filters and text limits to the controls. In the transfer functions 0 also covers pairs
 * of kinds that don't fit together.
 */
#include "ui/framework/DiaCtrlBinding.h"

#include "docmodel/DDataField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFFont.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "platform/base/CodePage.h"
#include "platform/ui/Controls.h"
#include "ui/framework/CharFilters.h"
#include "ui/framework/OemText.h"

#include <cmath>
#include <cstdint>

namespace {

// A real truncated towards zero, when it fits the integer range the
// fields use; false for anything else (infinity, NaN, huge values).
bool truncated(double value, long long& out)
{
    // The bounds lie just inside the range of long long (about 9.22e18), since casting a larger
    // double is undefined. 2.9 gives 2 and -2.9 gives -2.
    if (!std::isfinite(value) || value <= -9.2e18 || value >= 9.2e18)
        return false;
    out = static_cast<long long>(std::trunc(value));
    return true;
}

bool fitsInt(long long v) { return v >= INT32_MIN && v <= INT32_MAX; }

} // namespace

void DiaCtrlBinding::Init()
{
    m_fieldKind = 0;
    m_memberKind = 0;
    m_page = nullptr;
    m_field = nullptr;
    m_member = nullptr;
    m_control = nullptr;
    m_indexToValue = nullptr;
    m_valueToIndex = nullptr;
    m_charFilter = nullptr;
    m_textLimit = 0;
    // An empty slot ends these lists: the Add functions fill the first one and UpdateEnable stops
    // there.
    for (int i = 0; i < kMaxDependents; ++i) {
        m_dependentWindows[i] = nullptr;
        m_dependentIds[i] = 0;
    }
}

// ---- setters ----

void DiaCtrlBinding::SetIOField(DIOValue* field) { setField(field, kIOField); }
void DiaCtrlBinding::SetEnumField(DEnumerated* field) { setField(field, kEnumField); }
void DiaCtrlBinding::SetFieldKind2(DInteger* field)
{
    setField(field, kIntegerField);
    // Counted in characters; it takes effect when UpdateEnable sends it to the control.
    m_textLimit = 6;
}
void DiaCtrlBinding::SetUnsignedField(DUnsigned* field)
{
    setField(field, kUnsignedField);
    m_textLimit = 5;
}
void DiaCtrlBinding::SetFieldKind4(DBoolean* field) { setField(field, kBooleanField); }
void DiaCtrlBinding::SetUnsignedLongField(DUnsignedLong* field)
{
    setField(field, kUnsignedLongField);
    m_textLimit = 11;
}
void DiaCtrlBinding::SetStringField(DString* field) { setField(field, kStringField); }
void DiaCtrlBinding::SetFieldKind7(DFFont* field) { setField(field, kFontField); }
void DiaCtrlBinding::SetDoubleField(DDouble* field)
{
    setField(field, kDoubleField);
    m_textLimit = 25;
}
void DiaCtrlBinding::SetColorField(DFColor* field) { setField(field, kColorField); }
void DiaCtrlBinding::SetWideTextField(DWString* field) { setField(field, kWideTextField); }
void DiaCtrlBinding::SetMultiLangField(DMultiLangString* field) { setField(field, kMultiLangField); }

void DiaCtrlBinding::SetMemberString(CString* member) { setMember(member, kMemberString); }
void DiaCtrlBinding::SetMemberWideString(CStringW* member) { setMember(member, kMemberWideString); }
void DiaCtrlBinding::SetMemberShort(int* member) { setMember(member, kMemberShort); }
void DiaCtrlBinding::SetMemberUShort(unsigned* member) { setMember(member, kMemberUShort); }
void DiaCtrlBinding::SetMemberLong(int* member) { setMember(member, kMemberLong); }
void DiaCtrlBinding::SetMemberULong(unsigned* member) { setMember(member, kMemberULong); }
void DiaCtrlBinding::SetMemberFloat(float* member) { setMember(member, kMemberFloat); }
void DiaCtrlBinding::SetMemberDouble(double* member) { setMember(member, kMemberDouble); }
void DiaCtrlBinding::SetMemberColor(DFColor* member) { setMember(member, kMemberColor); }

// Takes the first free slot; once the slots are used up, a further window is ignored.
void DiaCtrlBinding::AddDependentWindow(CWnd* window)
{
    for (CWnd*& w : m_dependentWindows)
        if (!w) {
            w = window;
            return;
        }
}

// The order of calls matters: UpdateEnable passes an id's position to m_indexToValue. An id of 0
// marks a free slot and so can't be used.
void DiaCtrlBinding::AddDependentId(int id)
{
    for (int& i : m_dependentIds)
        if (!i) {
            i = id;
            return;
        }
}

int DiaCtrlBinding::GetMemberTextLimit(int memberKind)
{
    switch (memberKind) {
    case kMemberShort:
        return GetTextLimitShort();
    case kMemberUShort:
        return GetTextLimitUShort();
    case kMemberLong:
        return GetTextLimitLong();
    case kMemberULong:
        return GetTextLimitULong();
    case kMemberFloat:
        return GetTextLimitFloat();
    case kMemberDouble:
        return GetTextLimitDouble();
    // Text, colour and unknown kinds have no limit; 0 stands for none, as in m_textLimit.
    default:
        return 0;
    }
}

// ---- code pages ----

bool DiaCtrlBinding::convertsOem() const { return m_control && NeedsOemConversion(m_control); }

// Must run before the field is overwritten, because it reads the field's old text for comparison.
CString DiaCtrlBinding::toOem(const CString& text) const
{
    if (!convertsOem())
        return text;
    // The field still holds what the control was filled from: the letters
    // the user left keep their bytes.
    CString original;
    // Boolean and colour fields give no text to compare with and take the plain conversion.
    return fieldText(original) ? OemTextFromControl(text, m_control, original) : AnsiToOem(text.view());
}

CString DiaCtrlBinding::fromOem(const CString& text) const { return convertsOem() ? OemToAnsi(text.view()) : text; }

// ---- enabling ----

void DiaCtrlBinding::UpdateEnable()
{
    if (!m_field)
        return;
    // A field the terminal doesn't support greys out the control and its dependents alike.
    BOOL enabled = m_field->IsSupportedByTerminal() ? TRUE : FALSE;
    if (m_control)
        m_control->EnableWindow(enabled);
    for (CWnd* w : m_dependentWindows) {
        if (!w)
            break;
        w->EnableWindow(enabled);
    }
    if (m_page)
        for (int j = 0; j < kMaxDependents && m_dependentIds[j]; ++j) {
            CWnd* item = m_page->GetDlgItem(m_dependentIds[j]);
            // An id that isn't on this page is skipped, and the later ones are still handled.
            if (!item)
                continue;
            // Without an index map, or with the whole field off, the dependent simply follows the
            // field.
            if (!m_indexToValue || !enabled) {
                item->EnableWindow(enabled);
                continue;
            }
            // The third id added has j = 2 and is enabled if the value m_indexToValue(2) is
            // permitted. Kinds other than enumeration and boolean leave the item's state alone.
            int v = m_indexToValue(unsigned(j));
            if (m_fieldKind == kEnumField)
                item->EnableWindow(static_cast<DEnumerated*>(m_field)->IsAllowed(v) ? TRUE : FALSE);
            else if (m_fieldKind == kBooleanField)
                item->EnableWindow(static_cast<DBoolean*>(m_field)->IsValidValue(v) ? TRUE : FALSE);
        }
    if (!m_control)
        return;
    // A text of the project is kept in the OEM code page.
    if (m_memberKind == kMemberString &&
        (m_fieldKind == kStringField || m_fieldKind == kMultiLangField || m_fieldKind == kIOField))
        SetEightBitText(m_control, true, true);
    CString cls = GetWindowClassName(m_control);
    if (cls.CompareNoCase("edit") == 0) {
        // A filter set by the caller wins; otherwise the member's number type chooses one, and
        // text members get none.
        CharacterCheck check = m_charFilter;
        if (!check)
            switch (m_memberKind) {
            case kMemberShort:
            case kMemberLong:
                check = IsDigitBlankOrMinus;
                break;
            case kMemberUShort:
            case kMemberULong:
                check = IsDigitOrBlank;
                break;
            case kMemberFloat:
            case kMemberDouble:
                check = IsFloatChar;
                break;
            default:
                break;
            }
        if (check)
            SubclassEditFilter(m_control, check);
        if (m_textLimit)
            m_control->SendMessage(EM_LIMITTEXT, WPARAM(m_textLimit));
    } else if (cls.CompareNoCase("combobox") == 0) {
        // There is no default by member kind here, because SubclassComboFilter refuses the numeric
        // checks.
        if (m_charFilter)
            SubclassComboFilter(m_control, m_charFilter);
        if (m_textLimit)
            m_control->SendMessage(CB_LIMITTEXT, WPARAM(m_textLimit));
    }
}

// ---- checking ----

int DiaCtrlBinding::mapIndex(long long value) const
{
    // For list controls the member holds a position, not the field's value. With a map, position 2
    // becomes m_indexToValue(2); without one the number is already the value.
    return m_indexToValue ? m_indexToValue(unsigned(value)) : int(value);
}

int DiaCtrlBinding::validateInteger(long long v) const
{
    switch (m_fieldKind) {
    case kEnumField:
        return static_cast<DEnumerated*>(m_field)->IsAllowed(mapIndex(v)) ? 1 : 0;
    case kIntegerField:
        // The test for int comes before the cast: 4294967301 could otherwise narrow to 5 and pass
        // as in range.
        return fitsInt(v) && static_cast<DInteger*>(m_field)->IsInRange(int(v)) ? 1 : 0;
    case kUnsignedField:
        return fitsInt(v) && static_cast<DUnsigned*>(m_field)->IsInRange(int(v)) ? 1 : 0;
    case kUnsignedLongField:
        // A negative number is refused first, since -1 would turn into the largest unsigned long.
        return v >= 0 && static_cast<DUnsignedLong*>(m_field)->IsInRange(static_cast<unsigned long>(v)) ? 1 : 0;
    case kBooleanField:
        // Any number will do, as storeInteger reduces it to zero or not zero.
        return 1;
    case kDoubleField:
        return static_cast<DDouble*>(m_field)->IsInRange(double(v)) ? 1 : 0;
    default:
        return 0;
    }
}

int DiaCtrlBinding::Validate()
{
    if (!m_field || !m_member || m_memberKind == kNoMember)
        return 0;
    // An unsupported field accepts whatever the member holds: its control is disabled, so the user
    // couldn't correct an error.
    if (!m_field->IsSupportedByTerminal())
        return 1;
    switch (m_memberKind) {
    case kMemberString: {
        // Works on a copy, so the member keeps the control's code page.
        CString text = *static_cast<CString*>(m_member);
        if (m_fieldKind == kStringField || m_fieldKind == kMultiLangField)
            text = toOem(text);
        switch (m_fieldKind) {
        case kWideTextField:
            // Accepted without a look at the text, as StoreToField doesn't write it either.
            return 1;
        case kBooleanField:
        case kColorField:
            return 0;
        default:
            return m_field->IsValidText(text) ? 1 : 0;
        }
    }
    case kMemberWideString:
        return m_fieldKind == kWideTextField || m_fieldKind == kMultiLangField ? 1 : 0;
    case kMemberShort:
    case kMemberLong:
        return validateInteger(*static_cast<int*>(m_member));
    case kMemberUShort:
    case kMemberULong:
        // Widening from unsigned keeps 3000000000 positive, where an int would make it negative.
        return validateInteger(*static_cast<unsigned*>(m_member));
    case kMemberFloat:
    case kMemberDouble: {
        double d =
            m_memberKind == kMemberFloat ? double(*static_cast<float*>(m_member)) : *static_cast<double*>(m_member);
        if (m_fieldKind == kBooleanField)
            return 1;
        if (m_fieldKind == kDoubleField)
            return static_cast<DDouble*>(m_field)->IsInRange(d) ? 1 : 0;
        long long v = 0;
        // Kinds that have no integer value are turned away before the real is truncated.
        if (m_fieldKind != kEnumField && m_fieldKind != kIntegerField && m_fieldKind != kUnsignedField &&
            m_fieldKind != kUnsignedLongField)
            return 0;
        // Tests the truncated value, the same one StoreToField writes: 2.9 is judged as 2. A real
        // that can't be truncated is refused.
        return truncated(d, v) ? validateInteger(v) : 0;
    }
    case kMemberColor:
        return m_fieldKind == kColorField &&
                       static_cast<DFColor*>(m_field)->IsInRange(static_cast<DFColor*>(m_member)->GetValue())
                   ? 1
                   : 0;
    default:
        return 0;
    }
}

// ---- storing ----

int DiaCtrlBinding::storeInteger(long long v)
{
    // Narrows without a range check, so the value should have passed validateInteger first.
    switch (m_fieldKind) {
    case kEnumField:
        static_cast<DEnumerated*>(m_field)->SetValue(mapIndex(v));
        return 1;
    case kIntegerField:
        static_cast<DInteger*>(m_field)->SetValue(int(v));
        return 1;
    case kUnsignedField:
        static_cast<DUnsigned*>(m_field)->SetValue(int(v));
        return 1;
    case kUnsignedLongField:
        static_cast<DUnsignedLong*>(m_field)->SetValue(static_cast<unsigned long>(v));
        return 1;
    case kBooleanField:
        // Any number other than zero becomes true, so 5 and 1 store the same.
        static_cast<DBoolean*>(m_field)->SetValue(v != 0);
        return 1;
    case kDoubleField:
        static_cast<DDouble*>(m_field)->SetValue(double(v));
        return 1;
    default:
        return 0;
    }
}

int DiaCtrlBinding::StoreToField(int updateInPlace)
{
    if (!m_field || !m_member)
        return 0;
    switch (m_memberKind) {
    case kMemberString: {
        CString text = *static_cast<CString*>(m_member);
        // Enumeration texts are compared and stored as they are; LoadFromField makes the same
        // exception, and the two must stay alike.
        if (m_fieldKind != kEnumField)
            text = toOem(text);
        switch (m_fieldKind) {
        case kIOField:
            static_cast<DIOValue*>(m_field)->SetAddress(text);
            return 1;
        case kEnumField:
        case kIntegerField:
        case kUnsignedField:
        case kUnsignedLongField:
        case kStringField:
        case kFontField:
        case kDoubleField:
            // The field parses the text itself, whatever its own type.
            m_field->FromString(text);
            return 1;
        case kWideTextField:
            // An 8-bit text can't replace a wide one: the field stays as it was, yet the answer is
            // 1.
            return 1;
        case kMultiLangField:
            static_cast<DMultiLangString*>(m_field)->SetText(text, updateInPlace);
            return 1;
        default:
            return 0;
        }
    }
    case kMemberWideString: {
        const CStringW& text = *static_cast<CStringW*>(m_member);
        if (m_fieldKind == kWideTextField) {
            static_cast<DWString*>(m_field)->SetValue(text);
            return 1;
        }
        if (m_fieldKind == kMultiLangField) {
            static_cast<DMultiLangString*>(m_field)->SetWText(text, updateInPlace);
            return 1;
        }
        return 0;
    }
    case kMemberShort:
    case kMemberLong:
        return storeInteger(*static_cast<int*>(m_member));
    case kMemberUShort:
    case kMemberULong:
        return storeInteger(*static_cast<unsigned*>(m_member));
    case kMemberFloat:
    case kMemberDouble: {
        double d =
            m_memberKind == kMemberFloat ? double(*static_cast<float*>(m_member)) : *static_cast<double*>(m_member);
        if (m_fieldKind == kDoubleField) {
            static_cast<DDouble*>(m_field)->SetValue(d);
            return 1;
        }
        // Relies on the numeric order of the kind constants: the enumeration and integer kinds
        // have to lie between these two. A new kind placed among them also needs a case in
        // storeInteger.
        if (m_fieldKind > kUnsignedLongField || m_fieldKind < kEnumField)
            return 0;
        long long v = 0;
        // Infinity, NaN or a huge value is stored as 0. For a boolean field 0.5 is truncated to 0
        // and so stores false.
        if (!truncated(d, v))
            v = 0;
        return storeInteger(v);
    }
    case kMemberColor:
        if (m_fieldKind != kColorField)
            return 0;
        static_cast<DFColor*>(m_field)->SetValue(static_cast<DFColor*>(m_member)->GetValue());
        return 1;
    default:
        return 0;
    }
}

// ---- loading ----

bool DiaCtrlBinding::fieldText(CString& text) const
{
    // Gives the text in the field's own code page. LoadFromField and toOem share it, so the text
    // toOem compares with is the one the control was filled from.
    switch (m_fieldKind) {
    case kIOField:
        text = static_cast<DIOValue*>(m_field)->GetAddress();
        return true;
    case kEnumField:
    case kIntegerField:
    case kUnsignedField:
    case kUnsignedLongField:
    case kFontField:
    case kDoubleField:
        m_field->ToString(text);
        return true;
    case kStringField:
        text = static_cast<DString*>(m_field)->GetString();
        return true;
    case kWideTextField:
        // A wide text has no 8-bit form here, so an 8-bit member is loaded as empty.
        text.Empty();
        return true;
    case kMultiLangField:
        text = static_cast<DMultiLangString*>(m_field)->GetText();
        return true;
    default:
        return false;
    }
}

// Answers 1 when the member differed from the field. With compareOnly nonzero the member stays
// untouched, which makes the call a test for changes.
int DiaCtrlBinding::LoadFromField(int compareOnly)
{
    if (!m_field || !m_member)
        return 0;
    // Compares and, unless only comparing, copies.
    auto take = [compareOnly](auto& member, const auto& value) {
        // Equal values answer 0 and aren't copied. A NaN never equals itself, so it counts as a
        // change on each call.
        if (member == value)
            return 0;
        if (!compareOnly)
            member = value;
        return 1;
    };
    switch (m_memberKind) {
    case kMemberString: {
        CString text;
        if (!fieldText(text))
            return 0;
        // Converted before the comparison, because the member holds text in the control's code
        // page.
        if (m_fieldKind != kEnumField)
            text = fromOem(text);
        return take(*static_cast<CString*>(m_member), text);
    }
    case kMemberWideString: {
        CStringW text;
        if (m_fieldKind == kWideTextField)
            text = static_cast<DWString*>(m_field)->GetValue();
        else if (m_fieldKind == kMultiLangField)
            text = static_cast<DMultiLangString*>(m_field)->GetWText();
        else
            return 0;
        return take(*static_cast<CStringW*>(m_member), text);
    }
    default:
        break;
    }
    // Numbers: the field's value as an integer or a real.
    long long iv = 0;
    // Both forms are filled for the numeric kinds, so the member's type can choose either below.
    double dv = 0;
    switch (m_fieldKind) {
    case kEnumField: {
        int v = static_cast<DEnumerated*>(m_field)->GetValue();
        // The reverse of mapIndex: the two maps must be inverses, or loading and storing without
        // an edit would change the field.
        iv = m_valueToIndex ? m_valueToIndex(unsigned(v)) : v;
        dv = double(iv);
        break;
    }
    case kIntegerField:
        iv = static_cast<DInteger*>(m_field)->GetValue();
        dv = double(iv);
        break;
    case kUnsignedField:
        iv = static_cast<DUnsigned*>(m_field)->GetValue();
        dv = double(iv);
        break;
    case kUnsignedLongField:
        iv = static_cast<long long>(static_cast<DUnsignedLong*>(m_field)->GetValue());
        dv = double(iv);
        break;
    case kBooleanField:
        iv = static_cast<DBoolean*>(m_field)->GetValue() ? 1 : 0;
        dv = double(iv);
        break;
    case kDoubleField:
        dv = static_cast<DDouble*>(m_field)->GetValue();
        // An integer member shows a real field's 2.9 as 2, and a value out of range as 0.
        if (!truncated(dv, iv))
            iv = 0;
        break;
    case kColorField:
        // A colour goes to a colour member alone, and is compared by its value rather than as an
        // object.
        if (m_memberKind != kMemberColor)
            return 0;
        {
            auto* member = static_cast<DFColor*>(m_member);
            int v = static_cast<DFColor*>(m_field)->GetValue();
            if (member->GetValue() == v)
                return 0;
            if (!compareOnly)
                member->SetValue(v);
            return 1;
        }
    default:
        return 0;
    }
    switch (m_memberKind) {
    case kMemberShort:
    case kMemberLong:
        return take(*static_cast<int*>(m_member), int(iv));
    case kMemberUShort:
    case kMemberULong:
        return take(*static_cast<unsigned*>(m_member), unsigned(iv));
    case kMemberFloat:
        // Rounded to float before the comparison: 0.1 as a float differs from 0.1 as a double, so
        // comparing with dv itself would report a change every time.
        return take(*static_cast<float*>(m_member), float(dv));
    case kMemberDouble:
        return take(*static_cast<double*>(m_member), dv);
    // A colour member paired with a numeric field ends here, unchanged.
    default:
        return 0;
    }
}
