/*
 * Keeps the language settings in four parallel arrays of ten slots and translates between text
 * tables, slots and stored values. The per-language methods turn a table's number into a slot
 * first and then work on the array element of that slot. Copying, comparing, text output and input
 * and the binary form go through EnumFields for the own fields, so its index order holds for them
 * all. User-defined system languages themselves live in the project; this object stores just their
 * numbers, so deleting such a language also means resetting the slots that name it.
 */
#include "project/DSetupMultiLanguage.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DFFont.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOSetupMultiLanguage.h"
#include "platform/base/Archive.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/Globals.h"
#include "project/ShellServices.h"
#include "strings/setupsettings.h"
#include "terminals/Terminal.h"

#include <strings.h>

IMPLEMENT_SERIAL(DSetupMultiLanguage, DSetupObject, 0)
REGISTER_OBJECT_FACTORY(DSetupMultiLanguage, kKindSetupMultiLanguage);

namespace {

// First table numbers of the three ranges. A slot is the table number minus its base, so table
// 1203 is slot 3 of the user-defined system languages.
constexpr int kUserLanguageBase = 1000;
constexpr int kBuiltInSystemBase = 1100;
constexpr int kUserSystemBase = 1200;
// "SysLang" values from here on name user-defined system languages.
constexpr int kUserSystemValue = 10;
// Exclusive limit: the values 10 to 19 cover the ten user-defined slots.
constexpr int kSysLangLimit = 20;

const struct {
    int command;
    const char* text;
} kFontCommands[] = {{30276, "8x8"}, {30277, "8x16"}, {30278, "12x16"}, {30279, "16x8"}, {30280, "16x16"}};
constexpr int kDefaultFontCommand = 30277;

// The position in this list is the stored "UnicodeLang" value, so reordering it would change the
// meaning of saved projects. Its length has to match the 13 used by GetItemText and GetItemCount.
const unsigned kUnicodeScripts[] = {
    IDS_UNICODE_ARABIC,  IDS_UNICODE_BALTIC,     IDS_UNICODE_CHINESE, IDS_UNICODE_CYRILLIC, IDS_UNICODE_GREEK,
    IDS_UNICODE_HEBREW,  IDS_UNICODE_JAPANESE,   IDS_UNICODE_KOREAN,  IDS_UNICODE_WESTERN,  IDS_UNICODE_TAIWANESE,
    IDS_UNICODE_TURKISH, IDS_UNICODE_VIETNAMESE, IDS_UNICODE_OTHERS,
};

TOSetupMultiLanguage* setupMultiLanguageEncoder()
{
    // Null when there is no encoder or it is of another class, so callers have to test the result.
    return dynamic_cast<TOSetupMultiLanguage*>(GetSetupEncoderOfKind(kKindSetupMultiLanguage));
}

// The user-language slot of a table: 0 to 9, -1 outside, -2 without one.
int userSlotOf(const DTextLibraryTable* table)
{
    if (!table)
        return -2;
    const uint32_t number = table->GetNumber();
    // The comparison is unsigned, so a number too large for an int is rejected before the cast.
    // Table 1003 gives slot 3; 999 and 1010 give -1.
    return number >= uint32_t(kUserLanguageBase) && number < uint32_t(kUserLanguageBase + DSetupMultiLanguage::kSlots)
               ? int(number) - kUserLanguageBase
               : -1;
}

} // namespace

// ----- fields

int DSetupMultiLanguage::CharSetField::IsSupportedByTerminal() const
{
    // An encoder decides if there is one; without it the field counts as supported only while the
    // kind is unjudged.
    if (TOSetupObject* e = GetSetupEncoderOfKind(KIND))
        return e->IsFieldApplicable(this) ? 1 : 0;
    return IsSetupKindUnjudged(KIND) ? 1 : 0;
}

const char* DSetupMultiLanguage::UnicodeLangField::GetItemText(int index) const
{
    // Loaded at every call, kept in place while the text stays the same:
    // an item text handed out before stays valid.
    static CString texts[13];
    if (index < 0 || index >= 13)
        return nullptr;
    if (const CString text = LoadResString(kUnicodeScripts[index]); texts[index] != text)
        texts[index] = text;
    return texts[index].c_str();
}

int DSetupMultiLanguage::FontField::IsValidText(const char* text) const
{
    return DString::IsValidText(text) && IsValidFontText(text);
}

int DSetupMultiLanguage::FontField::IsValidFontText(const char* text) const
{
    TOSetupMultiLanguage* e = setupMultiLanguageEncoder();
    if (!e)
        return IsSetupKindUnjudged(KIND) ? 1 : 0;
    // The encoder checks a whole field, so the text goes into a temporary one and the field being
    // edited keeps its value.
    FontField candidate;
    candidate.SetText(text);
    return SetErrorCode(e->CheckFont(candidate));
}

void DSetupMultiLanguage::FontField::SetFromCommand(int command)
{
    for (const auto& entry : kFontCommands)
        if (entry.command == command) {
            SetText(entry.text);
            return;
        }
    SetText("8x16");
}

int DSetupMultiLanguage::FontField::GetCommand(const char* text)
{
    // A null text is treated as an empty one and, like an unknown size, ends at the default
    // command.
    const CString size = text ? text : "";
    for (const auto& entry : kFontCommands)
        if (size == entry.text)
            return entry.command;
    return kDefaultFontCommand;
}

int DSetupMultiLanguage::FontField::GetFontCode() const
{
    Terminal* terminal = GetTerminal();
    if (!terminal)
        return 0;
    // The terminal looks codes up by font, so the size text is carried over in a temporary DFFont.
    DFFont font;
    font.SetSize(GetString());
    return terminal->GetFontCode(font);
}

void DSetupMultiLanguage::FontField::SetFromFontCode(int code)
{
    CString size;
    if (Terminal* terminal = GetTerminal(); terminal && terminal->GetFontSizeText(code, size) && !size.IsEmpty())
        SetText(size);
}

// ----- object

DSetupMultiLanguage::DSetupMultiLanguage()
{
    // Without an encoder this stays empty, and all ten slots start with an empty font size.
    CString font;
    if (TOSetupMultiLanguage* e = setupMultiLanguageEncoder())
        e->GetDefaultFont(font);
    for (FontField& field : m_SystenLangFont)
        field.SetText(font);
    ApplyDefaultsOfKind(KIND);
}

int DSetupMultiLanguage::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* s = static_cast<DSetupMultiLanguage*>(object);
    // Indexes 0 and 1 are the single fields; 2 to 41 run through the four arrays one after
    // another. Index 25 gives array (25 - 2) / 10 = 2 and element 3, which is m_UnicodeLang[3]. A
    // new array has to be added to the list below and to the factor 4.
    if (index >= 2 && index < 2 + 4 * kSlots) {
        const int array = (index - 2) / kSlots;
        const int element = (index - 2) % kSlots;
        DDataField* fields[] = {&s->m_CharSet[element], &s->m_SysLang[element], &s->m_UnicodeLang[element],
                                &s->m_SystenLangFont[element]};
        ref.Reset();
        ref.field = fields[array];
        ref.arrayIndex = element;
        return 1;
    }
    return PickField(ref, index, {&s->m_Enable, &s->m_IO});
}

FieldEnumerator DSetupMultiLanguage::GetFieldEnumerator(short level) const
{
    // Level 0 is this class's own enumeration; a higher level is passed to the base class reduced
    // by one, and a negative level has none.
    return level == 0  ? &DSetupMultiLanguage::EnumFields
           : level > 0 ? DSetupObject::GetFieldEnumerator(short(level - 1))
                       : nullptr;
}

void DSetupMultiLanguage::CopyFrom(const DBase* source)
{
    DSetupObject::CopyFrom(source);
    CopyFieldsWith(this, source, &DSetupMultiLanguage::EnumFields);
}

int DSetupMultiLanguage::IsEqual(const DBase* other)
{
    int result = DSetupObject::IsEqual(other);
    // With difference reporting on, the own fields are compared even after the base part differed,
    // so their differences are reported too. The comparison stands before "&& result" so that it
    // runs in that case, while the answer remains 0. The type test matters because EnumFields
    // casts without checking.
    if (result || (IsVerifyDiffReportOn() && IsSameType(other)))
        result = CompareFieldsWith(this, other, &DSetupMultiLanguage::EnumFields) && result;
    return ReportVerifyFailure(result);
}

int DSetupMultiLanguage::WriteFields(TextArchive& ar)
{
    return DSetupObject::WriteFields(ar) && WriteFieldsWith(ar, this, &DSetupMultiLanguage::EnumFields);
}

int DSetupMultiLanguage::ReadField(TextArchive& ar)
{
    // The own keywords are tried first; a line that matches none of them goes to the base part.
    return ReadFieldWith(ar, this, &DSetupMultiLanguage::EnumFields) || DSetupObject::ReadField(ar);
}

void DSetupMultiLanguage::Serialize(CArchive& ar)
{
    DSetupObject::Serialize(ar);
    SerializeFieldsWith(ar, this, &DSetupMultiLanguage::EnumFields);
}

int DSetupMultiLanguage::RemoveUnsupported(int remove)
{
    Terminal* target = GetConversionTerminal();
    Terminal* current = GetTerminal();
    DProject* project = GetProject();
    if (target && current && project && target->GetVersionText() != current->GetVersionText() &&
        project->GetUserDefinedSystemLanguageCount() > 0) {
        // The refusal returns before anything is changed and before the base class's adaptation
        // runs.
        if (!remove) {
            AfxMessageBox(LoadResString(IDS_USER_SYSTEM_LANGUAGES_GO), MB_OK | MB_ICONINFORMATION);
            return 0;
        }
        for (int slot = 0; slot < kSlots; ++slot)
            if (project->GetSystemLanguageTable(slot)) {
                project->DeleteSystemLanguage(slot);
                m_SysLang[slot].SetValue(0);
            }
        // A slot that named any user-defined system language would name
        // one that is gone.
        for (SysLangField& sysLang : m_SysLang)
            if (sysLang.GetValue() >= kUserSystemValue)
                sysLang.SetValue(0);
        SetDocModified(1);
    }
    return DSetupObject::RemoveUnsupported(remove);
}

int DSetupMultiLanguage::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    return formatter ? PrintFields(formatter) : 1;
}

// ----- per language

int DSetupMultiLanguage::GetCharacterSet(const DTextLibraryTable* table) const
{
    const int slot = userSlotOf(table);
    // The helper's -2 for a missing table becomes -1 here, and its -1 for another kind of table
    // becomes 0.
    return slot == -2 ? -1 : slot < 0 ? 0 : m_CharSet[slot].GetValue();
}

void DSetupMultiLanguage::GetCharacterSetText(CString& text, const DTextLibraryTable* table) const
{
    const int slot = userSlotOf(table);
    text = slot == -2 ? CString("\xFF") : slot < 0 ? CString() : m_CharSet[slot].GetText();
}

int DSetupMultiLanguage::SetCharacterSetText(const char* text, const DTextLibraryTable* table)
{
    const int slot = userSlotOf(table);
    if (slot < 0)
        return slot == -2 ? 0 : -1;
    CharSetField& field = m_CharSet[slot];
    const EnumArray& entries = field.GetEnumArray();
    // A null or unknown text matches no entry; the field then keeps its value and the slot is
    // still returned.
    for (int i = 0; i < entries.GetCount(); ++i)
        if (text && strcasecmp(entries.GetItem(i).displayText.c_str(), text) == 0) {
            field.SetValue(entries.GetItem(i).value);
            break;
        }
    return slot;
}

bool DSetupMultiLanguage::CopyCharacterSet(const DTextLibraryTable* from, const DTextLibraryTable* to)
{
    const int source = userSlotOf(from);
    const int slot = userSlotOf(to);
    if (source < 0 || slot < 0)
        return false;
    // Only these two settings are copied; the target keeps its own system language and font size.
    m_CharSet[slot].SetValue(m_CharSet[source].GetValue());
    m_UnicodeLang[slot].SetValue(m_UnicodeLang[source].GetValue());
    return true;
}

int DSetupMultiLanguage::GetSystemLanguage(const DTextLibraryTable* table, int& builtIn) const
{
    const int slot = userSlotOf(table);
    if (slot < 0)
        return -1;
    // A stored 4 gives 4 with builtIn 1, a stored 13 gives 3 with builtIn 0. When the answer is
    // -1, builtIn is left untouched.
    const int value = m_SysLang[slot].GetValue();
    builtIn = value < kUserSystemValue ? 1 : 0;
    return builtIn ? value : value - kUserSystemValue;
}

int DSetupMultiLanguage::SetSystemLanguage(const DTextLibraryTable* table, int value)
{
    const int slot = userSlotOf(table);
    if (slot < 0 || value < 0 || value >= kSysLangLimit)
        return 0;
    // A user-defined language needs its table in the project, so this is settled before the value
    // is stored; value 13 asks for system slot 3.
    if (value >= kUserSystemValue) {
        DProject* project = GetProject();
        if (!project)
            return 0;
        const int systemSlot = value - kUserSystemValue;
        DTextLibraryTable* system = project->GetSystemLanguageTable(systemSlot);
        if (!system) {
            if (!GetShellServices().CreateSystemLanguage(table))
                return 0;
        } else if (table->IsUnicode() && !system->IsUnicode()) {
            // Unicode is only switched on here: a user language without Unicode leaves a Unicode
            // system table as it is.
            system->SetUnicode(1);
        }
    }
    m_SysLang[slot].SetValue(value);
    SetDocModified(1);
    return 1;
}

int DSetupMultiLanguage::SetUnicodeLanguage(const DTextLibraryTable* table, int value)
{
    const int slot = userSlotOf(table);
    if (slot < 0)
        return 0;
    m_UnicodeLang[slot].SetValue(value);
    return 1;
}

int DSetupMultiLanguage::GetLanguageSlot(const DTextLibraryTable* table)
{
    if (!table)
        return -1;
    const int number = int(table->GetNumber());
    // The bases are tried from the highest down, and the first one not above the number decides.
    // Table 1105 gives slot 5; 1050 falls to base 1000, where 50 is no slot, and gives -1.
    for (int base : {kUserSystemBase, kBuiltInSystemBase, kUserLanguageBase})
        if (number >= base)
            return number - base < kSlots ? number - base : -1;
    return -1;
}

DSetupMultiLanguage::FontField* DSetupMultiLanguage::GetFontField(const DTextLibraryTable* table)
{
    const int slot = userSlotOf(table);
    // The pointer leads into this object's own array and is valid only as long as the object is.
    return slot < 0 ? nullptr : &m_SystenLangFont[slot];
}
