/*
 * Gives the country settings their tables of languages and character sets, and lists and prints
 * the two fields. Each GetEnumArray wraps its table once and passes it through PrepareEnumArray at
 * every call. The tables pair the enumerators declared with the fields with a keyword and a string
 * resource, so a new enumerator needs an entry here and a higher GetCount there.
 */
#include "project/DSetupCountry.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "strings/setupsettings.h"
#include "strings/shell.h"

IMPLEMENT_SERIAL(DSetupCountry, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupCountry, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupCountry, kKindSetupCountry);

namespace {

// Taking the table by reference lets the compiler deduce N, so the length cannot drift from the
// table: 7 for the languages, 13 for the character sets.
template <size_t N>
EnumArray setupCountryMakeArray(EnumEntry (&entries)[N])
{
    return EnumArray(entries, int(N));
}

using Lang = DSetupCountry::LanguageField;
EnumEntry g_languages[] = {
    {Lang::English, "English", IDS_LANGUAGE_BRITISH_ENGLISH},
    {Lang::German, "German", IDS_LANGUAGE_GERMAN},
    {Lang::Swedish, "Swedish", IDS_LANGUAGE_SWEDISH},
    {Lang::RAM, "RAM", IDS_LANGUAGE_RAM},
    {Lang::AmericanEnglish, "AmericanEnglish", IDS_LANGUAGE_AMERICAN_ENGLISH},
    {Lang::Spanish, "Spanish", IDS_LANGUAGE_SPANISH},
    {Lang::French, "French", IDS_LANGUAGE_FRENCH},
};

// The extra value of each character set is its menu command.
using Set = DSetupCountry::CharacterSetField;
// The commands run in step with the values, 30212 plus the value: Greek is 12 and has 30224.
EnumEntry g_characterSets[] = {
    {Set::Swedish, "Swedish", IDS_CHARSET_SWEDISH, 30213},
    {Set::German, "German", IDS_CHARSET_GERMAN, 30214},
    {Set::French, "French", IDS_CHARSET_FRENCH, 30215},
    {Set::Spanish, "Spanish", IDS_CHARSET_SPANISH, 30216},
    {Set::Italian, "Italian", IDS_CHARSET_ITALIAN, 30217},
    {Set::NorwegianDanish, "NorwegianDanish", IDS_CHARSET_NORWEGIAN_DANISH, 30218},
    {Set::Cyrillic, "Cyrillic", IDS_CHARSET_CYRILLIC, 30219},
    {Set::Katakana, "Katakana", IDS_CHARSET_KATAKANA, 30220},
    {Set::Russian, "Russian", IDS_CHARSET_RUSSIAN, 30221},
    {Set::Slavic, "Slavic", IDS_CHARSET_SLAVIC, 30222},
    {Set::Hebrew, "Hebrew", IDS_CHARSET_HEBREW, 30223},
    {Set::Greek, "Greek", IDS_CHARSET_GREEK, 30224},
    {Set::Unicode, "Unicode", IDS_CHARSET_UNICODE, 30225},
};

} // namespace

const EnumArray& DSetupCountry::LanguageField::GetEnumArray() const
{
    // Built on the first call and then shared by all fields of this type.
    static const EnumArray a = setupCountryMakeArray(g_languages);
    return PrepareEnumArray(a);
}

const EnumArray& DSetupCountry::CharacterSetField::GetEnumArray() const
{
    static const EnumArray a = setupCountryMakeArray(g_characterSets);
    return PrepareEnumArray(a);
}

int DSetupCountry::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupCountry*>(object);
    return PickField(ref, index, {&o->m_Language, &o->m_CharacterSet});
}

int DSetupCountry::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // Each call's result gates the next, so printing stops at the first one that fails and the
    // answer is then 0.
    return formatter->PrintSeparator() && formatter->PrintHeadingById(IDS_COUNTRY_SETTINGS) &&
           formatter->PrintDataFieldById(IDS_LANGUAGE_BAR, &m_Language) &&
           formatter->PrintDataFieldById(IDS_CHARACTER_SET, &m_CharacterSet);
}
