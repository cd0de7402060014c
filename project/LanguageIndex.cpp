// The project's index of the message library's language tables, the texts
// by index that multi-language values read and write, the adding and
// deleting of languages, and the passes that move the project's texts into
// its languages and back.

#include "project/DProject.h"

#include "docmodel/DMultiLangString.h"
#include "docmodel/ErrorRecord.h"
#include "encoders/TOTextLibrary.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "project/CLangTool.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DSetup.h"
#include "project/DSetupMultiLanguage.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/DTimeChannel.h"
#include "project/ShellServices.h"
#include "screenobjects/DKeyField.h"
#include "screenobjects/DTxStatic.h"
#include "strings/languages.h"
#include "strings/project.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <utility>

namespace {

// The object kinds whose multi-language texts the project's passes visit:
// alarm banner, graphic digital text, graphic jump, graphic multiple
// choice, graphic static text, touch key, text-block digital text,
// text-block multiple choice, static character and static string.
constexpr int kTextKinds[] = {29, 43, 46, 51, 57, 58, 65, 68, 69, 70};

bool hasTexts(int kind)
{
    return std::find(std::begin(kTextKinds), std::end(kTextKinds), kind) != std::end(kTextKinds);
}

// Every multi-language field of an object, level by level. The static
// character and string keep their text outside their field levels.
void collectObjectFields(DBase* object, std::vector<DMultiLangString*>& fields, std::vector<DBase*>* owners)
{
    DMultiLangString* own = nullptr;
    if (auto* string = dynamic_cast<DTxStaticString*>(object))
        own = &string->m_Text;
    else if (auto* character = dynamic_cast<DTxStaticChar*>(object))
        own = &character->m_Text;
    // The text outside the field levels goes in first. Here and below an owner is added for each
    // field added, so owners[i] is the object that holds fields[i].
    if (own) {
        fields.push_back(own);
        if (owners)
            owners->push_back(object);
    }
    // Levels are asked for from 0 upward until the object has no enumerator for one; within a
    // level the index rises until the enumerator answers 0.
    for (short level = 0;; ++level) {
        FieldEnumerator e = object->GetFieldEnumerator(level);
        if (!e)
            break;
        FieldRef ref;
        for (int i = 0; e(object, i, ref); ++i) {
            if (!ref.field->IsKind(FieldKind::MultiLangString))
                continue;
            fields.push_back(static_cast<DMultiLangString*>(ref.field));
            if (owners)
                owners->push_back(object);
        }
    }
}

// Null without a table, without an entry of that index, or when the entry is of another type, so
// callers need a single test. It never brings back a retired entry; HeldUserText does that.
DTextLibraryTextLang* langText(DTextLibraryTable* table, uint32_t index)
{
    return table ? dynamic_cast<DTextLibraryTextLang*>(table->FindText(index)) : nullptr;
}

// A language text of the index holding the text in the table's encoding.
void prepare(DTextLibraryTextLang& text, uint32_t index, const DTextLibraryTable& table, const CString& oem,
             const CStringW& wide)
{
    // Both forms of the text are filled whatever the table's encoding, and the flag tells which of
    // them counts. Callers therefore have to convert before they come here.
    text.SetIndex(index);
    text.m_UniCode.SetValue(table.IsUnicode());
    text.m_Text.SetText(oem);
    text.m_TextW.SetValue(wide);
}

// The text indexes that kept sections (those the project keeps without
// reading them) refer to: the values "@n" of their key lines.
void collectKeptReferences(const KeptSections& kept, std::set<uint32_t>& used)
{
    for (int i = 0; i < kept.GetCount(); ++i) {
        const std::string text = kept.GetText(i);
        size_t start = 0;
        // A last line without a line feed ends at the text's size; start then becomes size + 1 and
        // the loop stops.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            const size_t eq = line.find('=');
            // "Text=@12" followed by a carriage return gives 12: the equals sign is at 4, the @ at
            // 5, and the digits run from 6 to the carriage return. A value that is just "@" at the
            // end of the text, or one with another character among the digits, is no reference.
            if (eq != std::string::npos && eq + 2 <= line.size() && line[eq + 1] == '@') {
                uint64_t n = 0;
                bool digits = eq + 2 < line.size();
                for (size_t k = eq + 2; k < line.size() && digits; ++k) {
                    const unsigned char c = static_cast<unsigned char>(line[k]);
                    if (c == '\r')
                        break;
                    digits = std::isdigit(c) != 0;
                    n = n * 10 + uint64_t(c - '0');
                    // Checked after each digit, so the loop ends at the first value above 32 bits
                    // and the 64-bit sum cannot overflow.
                    digits = digits && n <= 0xFFFFFFFFull;
                }
                if (digits)
                    used.insert(uint32_t(n));
            }
            start = end + 1;
        }
    }
}

// Goes down through list containers, while a map container gives just its own kept sections. A
// null object fails both casts and adds nothing, so the project's containers are passed in without
// a test.
void collectKeptReferencesBelow(DBase* object, std::set<uint32_t>& used)
{
    if (auto* list = dynamic_cast<DContainer*>(object)) {
        collectKeptReferences(list->GetKeptSections(), used);
        POSITION p;
        for (DBase* child = list->GetFirst(p); child; child = list->GetNext(p))
            collectKeptReferencesBelow(child, used);
    } else if (auto* map = dynamic_cast<DMapContainer*>(object)) {
        collectKeptReferences(map->GetKeptSections(), used);
    }
}

} // namespace

// ===== the index

DSetupMultiLanguage* DProject::GetMultiLanguageSetup() const
{
    return m_pSetup ? m_pSetup->GetMemberAs<DSetupMultiLanguage>(DSetup::MULTI_LANGUAGE) : nullptr;
}

// Does nothing without a multi-language setup, so the switch cannot be relied on to have changed;
// IsMultiLanguageEnabled answers 0 in that case.
void DProject::SetMultiLanguageEnabled(int on)
{
    if (DSetupMultiLanguage* setup = GetMultiLanguageSetup())
        setup->SetEnabled(on);
}

bool DProject::LanguageMapsValid() const
{
    // IsLiveObject is asked before the parent is read: a table deleted elsewhere leaves a pointer
    // in the maps that must not be followed. The test covers the tables the maps hold; it does not
    // notice a table that was added to the library without being put into a map.
    auto inLibrary = [this](const DTextLibraryTable* table) {
        return table && IsLiveObject(table) && table->GetParent() == m_pTextLibrary.get();
    };
    for (const auto* map : {&m_userLanguages, &m_builtInLanguages, &m_systemLanguages})
        for (const auto& entry : *map)
            if (!inLibrary(entry.second))
                return false;
    return (!m_currentUser || inLibrary(m_currentUser)) && (!m_currentSystem || inLibrary(m_currentSystem));
}

// The methods that read the maps call this first. A rebuild makes the first user table of the
// library current again, so a caller that must keep the shown language has to remember its slot
// beforehand, as ConvertToPlainTexts does.
void DProject::EnsureLanguageMaps()
{
    if (!m_mapsBuilt || !LanguageMapsValid())
        BuildLanguageMaps();
}

void DProject::BuildLanguageMaps()
{
    // No table is held past this point: the maps follow the library.
    m_currentUser = nullptr;
    m_currentSlot = 0;
    m_userLanguages.clear();
    m_builtInLanguages.clear();
    m_systemLanguages.clear();
    if (!m_pTextLibrary) {
        m_currentSystem = nullptr;
        return;
    }
    for (int i = 0; DTextLibraryTable* table = m_pTextLibrary->GetTableAt(i); ++i) {
        if (!table->IsLanguage())
            continue;
        const int n = int(table->GetNumber());
        // The number decides group and slot. It is compared with the group bases from low to high,
        // so a table numbered kUserLanguageBase + 3 lands in slot 3 of the user languages, and one
        // numbered kSystemLanguageBase + 3 in slot 3 of the system languages.
        std::map<int, DTextLibraryTable*>* map = &m_systemLanguages;
        int base = kSystemLanguageBase;
        if (n < kBuiltInLanguageBase) {
            map = &m_userLanguages;
            base = kUserLanguageBase;
        } else if (n < kSystemLanguageBase) {
            map = &m_builtInLanguages;
            base = kBuiltInLanguageBase;
        }
        // A number outside the ten slots of its group has no slot.
        const int slot = n - base;
        // Of two tables with the same number the first in library order keeps the slot; the later
        // one stays in the library but is in no map.
        if (slot < 0 || slot >= kLanguageSlots || map->count(slot))
            continue;
        (*map)[slot] = table;
        // The first user table in library order becomes current, which need not be the lowest
        // slot: with the tables of slots 4 and 1 in that order, slot 4 is current.
        if (map == &m_userLanguages && !m_currentUser) {
            m_currentUser = table;
            m_currentSlot = slot;
        }
    }
    // The current system language outlives the rebuild if its table is in the new map. The
    // pointers are compared and not followed, since the old table may be gone.
    if (m_currentSystem && std::none_of(m_systemLanguages.begin(), m_systemLanguages.end(),
                                        [this](const auto& entry) { return entry.second == m_currentSystem; }))
        m_currentSystem = nullptr;
    // The switch in the setup follows the library: on as soon as there is one user language, off
    // when there is none.
    SetMultiLanguageEnabled(m_userLanguages.empty() ? 0 : 1);
    // Set before the shell is called: should the refilled combo box ask the project for its
    // languages, it finds the maps built and starts no second build.
    m_mapsBuilt = 1;
    GetShellServices().ResetLanguageCombo();
}

DTextLibraryTable* DProject::GetUserLanguageTable(int slot)
{
    EnsureLanguageMaps();
    auto found = m_userLanguages.find(slot);
    if (found == m_userLanguages.end())
        return nullptr;
    // With no current language the one asked for becomes current, so this getter can change state.
    if (!m_currentUser) {
        m_currentUser = found->second;
        m_currentSlot = slot;
    }
    return found->second;
}

DTextLibraryTable* DProject::GetUserLanguageName(int slot, CString& name)
{
    DTextLibraryTable* table = GetUserLanguageTable(slot);
    // User language names are stored in the OEM code page and converted for display. For an empty
    // slot the caller's name stays as it was.
    if (table)
        name = OemToAnsi(table->m_Descr.GetString().view());
    return table;
}

DTextLibraryTable* DProject::GetSystemLanguageTable(int slot)
{
    EnsureLanguageMaps();
    auto found = m_systemLanguages.find(slot);
    if (found == m_systemLanguages.end())
        return nullptr;
    // Asking for a system language also makes it the current one, so reading or writing a system
    // text by slot moves the current system language. An empty slot leaves it alone, unlike in
    // GetSystemLanguageName.
    m_currentSystem = found->second;
    return found->second;
}

DTextLibraryTable* DProject::GetSystemLanguageName(int slot, CString& name)
{
    EnsureLanguageMaps();
    auto found = m_systemLanguages.find(slot);
    // An empty slot clears the current system language here. GetCurrentSystemLanguageTable then
    // falls back to the lowest slot in use.
    m_currentSystem = found == m_systemLanguages.end() ? nullptr : found->second;
    if (m_currentSystem)
        name = m_currentSystem->m_Descr.GetString();
    return m_currentSystem;
}

DTextLibraryTable* DProject::GetBuiltInSystemLanguageName(int slot, CString& name)
{
    EnsureLanguageMaps();
    auto found = m_builtInLanguages.find(slot);
    if (found == m_builtInLanguages.end())
        return nullptr;
    name = found->second->m_Descr.GetString();
    return found->second;
}

DTextLibraryTable* DProject::GetFirstLanguageTable()
{
    EnsureLanguageMaps();
    return m_currentUser;
}

DTextLibraryTable* DProject::GetCurrentUserLanguageName(CString& name)
{
    DTextLibraryTable* table = GetFirstLanguageTable();
    if (table)
        name = OemToAnsi(table->m_Descr.GetString().view());
    return table;
}

DTextLibraryTable* DProject::GetCurrentSystemLanguageTable()
{
    EnsureLanguageMaps();
    // The map is ordered by slot, so its first entry is the lowest slot. The choice is stored and
    // holds for later calls.
    if (!m_currentSystem && !m_systemLanguages.empty())
        m_currentSystem = m_systemLanguages.begin()->second;
    return m_currentSystem;
}

DTextLibraryTable* DProject::GetCurrentSystemLanguageName(CString& name)
{
    DTextLibraryTable* table = GetCurrentSystemLanguageTable();
    if (table)
        name = table->m_Descr.GetString();
    return table;
}

// A slot without a language changes nothing. The answer is the slot that is current afterwards, so
// a caller sees a refusal by comparing it with the slot it asked for.
int DProject::SetCurrentUserLanguage(int slot, int adjust)
{
    EnsureLanguageMaps();
    auto found = m_userLanguages.find(slot);
    if (found != m_userLanguages.end()) {
        const bool changed = found->second != m_currentUser;
        m_currentUser = found->second;
        m_currentSlot = slot;
        // What is typed from now on is typed in this language only.
        if (changed)
            m_freshTexts.clear();
        if (adjust) {
            // Another language shows other texts: they are laid out anew,
            // and the views draw them meanwhile.
            if (changed) {
                GetShellServices().PrepareUnicodeGlyphs(this);
                if (m_pLangChange)
                    m_pLangChange->Set(CLangChange::TEXTS);
            }
            // Runs whenever adjust is set, even when the language was current already, so a caller
            // can use it to lay the texts out again.
            AdjustMultiLanguageTexts();
        }
    }
    return m_currentSlot;
}

int DProject::SelectUserLanguageTable(const DTextLibraryTable* table, int adjust)
{
    // The slot is worked out from the table's number: kUserLanguageBase + 2 gives slot 2. A null
    // table selects nothing and just answers the current slot.
    return table ? SetCurrentUserLanguage(int(table->GetNumber()) - kUserLanguageBase, adjust)
                 : GetCurrentUserLanguageSlot();
}

int DProject::GetCurrentUserLanguageSlot()
{
    EnsureLanguageMaps();
    return m_currentSlot;
}

int DProject::IsMultiLanguageEnabled()
{
    EnsureLanguageMaps();
    DSetupMultiLanguage* setup = GetMultiLanguageSetup();
    // Needs both a current user language and the switch in the setup. The maps are brought up to
    // date first because building them sets that switch.
    return m_currentUser && setup && setup->IsEnabled() ? 1 : 0;
}

int DProject::UseUnicodeTexts()
{
    // Answers held by HoldTextAnswers come first and skip the lookups below, so a change of
    // language or table encoding made during a hold is not seen.
    if (m_heldTextAnswers.holds)
        return m_heldTextAnswers.unicode;
    DSetupMultiLanguage* setup = GetMultiLanguageSetup();
    if (!setup || !setup->IsEnabled())
        return 0;
    DTextLibraryTable* table = GetFirstLanguageTable();
    // While the shell shows the indexes, the answer is 0 even for a Unicode table.
    return table && table->IsUnicode() && !GetShellServices().IsLanguageIndexShown() ? 1 : 0;
}

int DProject::GetLanguageCount()
{
    EnsureLanguageMaps();
    return int(m_userLanguages.size());
}

int DProject::GetUserDefinedSystemLanguageCount()
{
    EnsureLanguageMaps();
    return int(m_systemLanguages.size());
}

bool DProject::HasUnicodeLanguage(bool userTexts)
{
    EnsureLanguageMaps();
    for (const auto& entry : userTexts ? m_userLanguages : m_systemLanguages)
        if (entry.second->IsUnicode())
            return true;
    return false;
}

// The tables come in slot order, whichever is current. The list is a copy, so a rebuild of the
// maps does not disturb a loop over it, but its pointers last only as long as the tables do.
std::vector<DTextLibraryTable*> DProject::UserLanguageTables()
{
    EnsureLanguageMaps();
    std::vector<DTextLibraryTable*> tables;
    for (const auto& entry : m_userLanguages)
        tables.push_back(entry.second);
    return tables;
}

DTextLibraryTable* DProject::UserTableOf(int slot)
{
    EnsureLanguageMaps();
    // Slot -1 stands for the current language in the user text methods.
    if (slot == -1)
        return m_currentUser;
    auto found = m_userLanguages.find(slot);
    return found == m_userLanguages.end() ? nullptr : found->second;
}

// Answers 0 without a user language. If FindUnusedKey gives 7, entry 7 is retired and 8 is missing
// from the file, the answer is 9, provided the table does not hold it. The number is not reserved:
// the entry must be added before the next call. Looking in one table is enough because new entries
// go into all user languages under the same index.
uint32_t DProject::NextFreeTextIndex()
{
    DTextLibraryTable* table = GetFirstLanguageTable();
    if (!table)
        return 0;
    // Index 0 is the empty text of every language, never a new one.
    int key = table->FindUnusedKey();
    if (key <= 0)
        key = 1;
    // Nor a number that something may still refer to: a retired entry's,
    // or one that the file refers to without holding it.
    while (table->Lookup(key) || m_retiredTexts.count(uint32_t(key)) || m_missingTextEntries.count(uint32_t(key)))
        ++key;
    return uint32_t(key);
}

void DProject::NoteTextReference(uint32_t index)
{
    // References are noted only during a file read; at other times the call has no effect.
    if (m_readingFile)
        m_textReferencesRead.push_back(index);
}

// ===== texts on the clipboard

void DProject::NoteTextWritten(uint32_t index)
{
    // Collects only while a caller has set m_writtenTexts to a set of its own; otherwise the
    // pointer is null and nothing is noted.
    if (m_writtenTexts)
        m_writtenTexts->insert(index);
}

CarriedTexts DProject::CarryTexts(const std::set<uint32_t>& indexes)
{
    CarriedTexts carried;
    const std::vector<DTextLibraryTable*> tables = UserLanguageTables();
    if (tables.empty())
        return carried;
    // The languages are listed in the order in which each entry's texts are added below, so
    // position i means the same language in both lists. TakePastedText relies on this.
    for (DTextLibraryTable* table : tables)
        carried.languages.push_back({table->GetNumber(), table->m_Descr.GetString(), table->IsUnicode()});
    carried.current = GetFirstLanguageTable()->GetNumber();
    for (uint32_t index : indexes) {
        std::vector<CarriedTexts::Text> texts;
        for (DTextLibraryTable* table : tables) {
            const DTextLibraryTextLang* held = HeldUserText(table, index);
            if (!held)
                break;
            texts.push_back({held->m_Text.GetString(), held->m_TextW.GetValue()});
        }
        // An index that one of the languages lacks is left out altogether, since a shorter list
        // would no longer match the languages by position.
        if (texts.size() == tables.size())
            carried.entries[index] = std::move(texts);
    }
    return carried;
}

// Turns an index from the pasted data into one of this project. The answer 0 means that the data
// cannot supply the text: there is no payload, no user language or no such entry, or the index
// belongs to another project or table and the payload is not from the same file.
uint32_t DProject::TakePastedText(uint32_t index, uint32_t project, uint32_t table)
{
    const CarriedTexts* carried = m_pastedTexts;
    if (!carried || index == 0 || !GetFirstLanguageTable())
        return 0;
    const bool sameRun = project == m_runIdentity && table == GetFirstLanguageTableIdentity();
    auto found = carried->entries.find(index);
    if ((!sameRun && !carried->sameFile) || found == carried->entries.end())
        return 0;
    // Each language's text, in both forms: the payload's language of the
    // same table and name, or the one current at the copy.
    struct Wanted {
        DTextLibraryTable* table;
        CString oem;
        CStringW wide;
    };
    std::vector<Wanted> wanted;
    for (DTextLibraryTable* own : UserLanguageTables()) {
        // The size of the list stands for "none yet". A language with the same number and name
        // wins wherever it stands, even over a fallback already chosen. For example, with
        // languages A and B copied while B was current, an own language C takes B's text, and an
        // own A takes A's.
        size_t from = carried->languages.size();
        for (size_t i = 0; i < carried->languages.size(); ++i) {
            const CarriedTexts::Language& language = carried->languages[i];
            if (language.table == own->GetNumber() && language.name == own->m_Descr.GetString())
                from = i;
            else if (from == carried->languages.size() && language.table == carried->current)
                from = i;
        }
        // With neither a match nor the copy's current language, the first text is taken.
        // CarryTexts gives each entry one text for each language, so position 0 exists.
        if (from >= found->second.size())
            from = 0;
        // The form that the payload's language really used is the source, and the other is
        // converted from it. The own table may have the other encoding, so both are needed.
        const CarriedTexts::Text& text = found->second[from];
        if (carried->languages[from].unicode)
            wanted.push_back({own, WideToOemText(text.wide.view()), text.wide});
        else
            wanted.push_back({own, text.text, OemToWide(text.text.view())});
    }
    // With "Reuse index", the entry itself while it holds what was copied.
    if (ShouldReuseIndex()) {
        const bool holds = std::all_of(wanted.begin(), wanted.end(), [&](const Wanted& w) {
            const DTextLibraryTextLang* held = HeldUserText(w.table, index);
            return held &&
                   (w.table->IsUnicode() ? held->m_TextW.GetValue() == w.wide : held->m_Text.GetString() == w.oem);
        });
        if (holds)
            return index;
    }
    const uint32_t made = NextFreeTextIndex();
    m_lastIndex = made;
    // Noted as made in this run, so PurgeUnusedNewTexts can retire the entry if nothing comes to
    // refer to it. It is not put into m_freshTexts, because its languages may already hold
    // different translations.
    m_textsMade.insert(made);
    for (const Wanted& w : wanted) {
        DTextLibraryTextLang text;
        prepare(text, made, *w.table, w.oem, w.wide);
        w.table->FindOrAddLangText(&text);
    }
    if (m_pLangChange)
        m_pLangChange->Set(CLangChange::BOTH);
    return made;
}

// ===== texts by index

int DProject::GetUserText(uint32_t index, CString& text, CStringW& wideText, int& unicode, int slot)
{
    DTextLibraryTable* table = UserTableOf(slot);
    // This lookup can change the tables: an entry that was deleted comes back in the languages
    // when it is read again.
    DTextLibraryTextLang* held = HeldUserText(table, index);
    if (!held)
        return 0;
    // Just the form that matches the table's encoding is filled; the other argument keeps what the
    // caller had in it. Look at unicode before using either, and at neither when the answer is 0.
    unicode = table->IsUnicode();
    if (unicode)
        wideText = held->m_TextW.GetValue();
    else
        text = held->m_Text.GetString();
    return 1;
}

int DProject::GetSystemText(uint32_t index, CString& text, CStringW& wideText, int& unicode, int slot)
{
    // A named slot also becomes the current system language, through GetSystemLanguageTable. The
    // text is then looked up with langText, as only user texts are retired and restored.
    DTextLibraryTable* table = slot == -1 ? GetCurrentSystemLanguageTable() : GetSystemLanguageTable(slot);
    DTextLibraryTextLang* held = langText(table, index);
    if (!held)
        return 0;
    unicode = table->IsUnicode();
    if (unicode)
        wideText = held->m_TextW.GetValue();
    else
        text = held->m_Text.GetString();
    return 1;
}

int DProject::GetMaxUserTextLength(uint32_t index)
{
    const std::vector<DTextLibraryTable*> tables = UserLanguageTables();
    int longest = 0;
    for (DTextLibraryTable* table : tables) {
        DTextLibraryTextLang* held = HeldUserText(table, index);
        // One language without the entry makes the whole answer 0, not the maximum of the others:
        // lengths 5 and 9 give 9, but 5, 9 and a missing entry give 0.
        if (!held)
            return 0;
        const int length =
            table->IsUnicode() ? held->m_TextW.GetValue().GetLength() : held->m_Text.GetString().GetLength();
        longest = std::max(longest, length);
    }
    return longest;
}

namespace {

// The text of an existing index takes the text, held in the table's own
// encoding (so that every text of a table keeps the table's encoding).
int updateText(DTextLibraryTable* table, uint32_t index, const CString& oem, const CStringW& wide)
{
    // An index the table does not hold is refused, not added, so this cannot create an entry in a
    // single language.
    if (!langText(table, index))
        return 0;
    DTextLibraryTextLang text;
    prepare(text, index, *table, oem, wide);
    return table->UpdateLangText(&text) ? 1 : 0;
}

} // namespace

// The first miss tries to restore the index from the retired texts. RestoreUserText puts it back
// into each user language that lacks it, and the second lookup finds it there. Code that must
// leave retired entries alone uses langText instead.
DTextLibraryTextLang* DProject::HeldUserText(DTextLibraryTable* table, uint32_t index)
{
    if (!table)
        return nullptr;
    DTextLibraryTextLang* held = langText(table, index);
    if (!held && RestoreUserText(index))
        held = langText(table, index);
    return held;
}

int DProject::SetUserText(uint32_t index, const CString& text, int slot)
{
    // The text is passed on in both forms because the user languages may differ in encoding, and
    // one call can write to several of them.
    return SetUserTextForms(index, text, OemToWide(text.view()), slot);
}

int DProject::SetUserTextW(uint32_t index, const CStringW& text, int slot)
{
    return SetUserTextForms(index, WideToOemText(text.view()), text, slot);
}

namespace {

// A language text as UTF-16, whatever its table's encoding.
CStringW wideFormOf(const DTextLibraryTable& table, const DTextLibraryTextLang& text)
{
    return table.IsUnicode() ? text.m_TextW.GetValue() : OemToWide(text.m_Text.GetString().view());
}

} // namespace

int DProject::SetUserTextForms(uint32_t index, const CString& oem, const CStringW& wide, int slot)
{
    if (m_pLangChange)
        m_pLangChange->Set(CLangChange::BOTH);
    DTextLibraryTable* table = UserTableOf(slot);
    const DTextLibraryTextLang* held = HeldUserText(table, index);
    if (!held)
        return 0;
    // A text made in the current language and not yet translated is typed
    // into every language: the others hold the whole text, as they would
    // had it been made in one step, never its first characters. The
    // languages that hold another text by now keep it.
    if (slot == -1 && m_freshTexts.count(index)) {
        // Copied before the updates, as the comparison needs the text as it was before this step.
        // When "Mo" becomes "Mot", another language that still holds "Mo" follows, while one that
        // was translated to something else differs and is left alone. Comparing as UTF-16 lets
        // tables of different encodings be matched.
        const CStringW before = wideFormOf(*table, *held);
        for (DTextLibraryTable* other : UserLanguageTables()) {
            const DTextLibraryTextLang* theirs = other == table ? nullptr : langText(other, index);
            if (theirs && wideFormOf(*other, *theirs) == before && updateText(other, index, oem, wide))
                NoteTextChange(other, index);
        }
    } else {
        // A write to a named slot counts as translating: from then on the index is no longer
        // shared and later typing changes the current language alone. For an index that was not
        // fresh the erase does nothing.
        m_freshTexts.erase(index);
    }
    const int updated = updateText(table, index, oem, wide);
    // Only a change that took place is noted. PutBackTexts works from these notes, so a write that
    // bypassed them could not be undone.
    if (updated)
        NoteTextChange(table, index);
    return updated;
}

int DProject::SetSystemText(uint32_t index, const CString& text, int slot)
{
    if (m_pLangChange)
        m_pLangChange->Set(CLangChange::LANGUAGES);
    DTextLibraryTable* table = slot == -1 ? GetCurrentSystemLanguageTable() : GetSystemLanguageTable(slot);
    // A system text is just replaced: it takes part neither in the typing into several languages
    // nor in the change notes used for putting texts back. An unknown index answers 0.
    return updateText(table, index, text, OemToWide(text.view()));
}

int DProject::SetSystemTextW(uint32_t index, const CStringW& text, int slot)
{
    if (m_pLangChange)
        m_pLangChange->Set(CLangChange::LANGUAGES);
    DTextLibraryTable* table = slot == -1 ? GetCurrentSystemLanguageTable() : GetSystemLanguageTable(slot);
    return updateText(table, index, WideToOemText(text.view()), text);
}

uint32_t DProject::AddUserText(const CString& text, int reuse)
{
    return AddUserTextForms(text, OemToWide(text.view()), false, text.IsEmpty(), reuse);
}

uint32_t DProject::AddUserTextW(const CStringW& text, int reuse)
{
    return AddUserTextForms(WideToOemText(text.view()), text, true, text.IsEmpty(), reuse);
}

uint32_t DProject::AddUserTextForms(const CString& oem, const CStringW& wide, bool byWide, bool empty, int reuse)
{
    // What a file read brings replaces the default texts of the objects
    // made to read into: they change nothing and lay nothing out anew.
    if (!empty && m_pLangChange && !m_readingFile)
        m_pLangChange->Set(CLangChange::TEXTS);
    DTextLibraryTable* current = GetFirstLanguageTable();
    if (!current)
        return 0;
    // The text is compared in the form the caller gave, as the converted form may have lost
    // characters and could match a different text. The first equal entry answers, so equal texts
    // share an index.
    if (reuse) {
        for (int key : current->GetKeys()) {
            DTextLibraryTextLang* held = langText(current, uint32_t(key));
            if (held && (byWide ? held->m_TextW.GetValue() == wide : held->m_Text.GetString() == oem))
                return held->GetIndex();
        }
    }
    // During a file read an existing entry can still be the answer, but none is made; the caller
    // gets 0.
    if (m_readingFile)
        return 0;
    const uint32_t index = NextFreeTextIndex();
    m_lastIndex = index;
    m_textsMade.insert(index);
    // Each language starts with the same text. Being fresh is what lets SetUserTextForms carry
    // further typing into the other languages.
    m_freshTexts.insert(index);
    for (DTextLibraryTable* table : UserLanguageTables()) {
        DTextLibraryTextLang prepared;
        prepare(prepared, index, *table, oem, wide);
        table->FindOrAddLangText(&prepared);
    }
    if (m_pLangChange)
        m_pLangChange->Set(CLangChange::LANGUAGES);
    return index;
}

uint32_t DProject::DuplicateUserText(uint32_t index)
{
    if (index == 0)
        return 0;
    if (m_pLangChange)
        m_pLangChange->Set(CLangChange::BOTH);
    if (!GetFirstLanguageTable())
        return 0;
    // A deleted entry has to be back before it is copied, since the loop below looks with langText
    // and would find nothing.
    RestoreUserText(index);
    const uint32_t copy = NextFreeTextIndex();
    m_lastIndex = copy;
    m_textsMade.insert(copy);
    // A copy of a text not yet translated is one too.
    if (m_freshTexts.count(index))
        m_freshTexts.insert(copy);
    for (DTextLibraryTable* table : UserLanguageTables()) {
        // A language without the original gets no copy either, so the copy has the same gaps as
        // its source.
        DTextLibraryTextLang* held = langText(table, index);
        if (!held)
            continue;
        DTextLibraryTextLang text;
        text.CopyFrom(held);
        // Set after the copying, so that the entry ends with its new number whatever CopyFrom
        // brought along.
        text.SetIndex(copy);
        table->FindOrAddLangText(&text);
    }
    return copy;
}

void DProject::DeleteUserText(uint32_t index, int adjust)
{
    if (m_pLangChange)
        m_pLangChange->Set(CLangChange::LANGUAGES);
    // The texts leave the tables, but copies stay in m_retiredTexts. A value that still refers to
    // the index, for instance after an undo, gets them back through HeldUserText.
    RetireUserText(index);
    if (adjust)
        AdjustMultiLanguageTexts();
}

void DProject::RetireUserText(uint32_t index)
{
    UserTextCopies retired;
    for (DTextLibraryTable* table : UserLanguageTables()) {
        DTextLibraryTextLang* held = langText(table, index);
        if (!held)
            continue;
        // The copy is made before the deletion, which ends the life of held. It is filed under the
        // table's run identity rather than its number, because a number can be given to another
        // language later.
        retired.Keep(table->GetRunIdentity(), *held);
        table->DeleteText(index);
    }
    // Retiring an index a second time finds nothing in the tables. The copies from the first time
    // must then stay, so an empty result does not replace them.
    if (!retired.m_entries.empty())
        m_retiredTexts[index] = std::move(retired);
}

bool DProject::RestoreUserText(uint32_t index)
{
    auto found = m_retiredTexts.find(index);
    if (found == m_retiredTexts.end())
        return false;
    // The copies are moved out before the erase, which destroys the map entry they were in.
    const UserTextCopies retired = std::move(found->second);
    m_retiredTexts.erase(found);
    if (retired.m_entries.empty())
        return false;
    for (DTextLibraryTable* table : UserLanguageTables()) {
        // A language that holds the index already keeps its text; only gaps are filled.
        if (langText(table, index))
            continue;
        // A language added since the entry was retired takes the text of
        // the first language, as the languages added take the texts of
        // one that exists.
        const DTextLibraryTextLang* source = retired.m_entries.front().text.get();
        // With copies "Stop" of language A and "Halt" of language B, each gets its own text again,
        // and a language C added since then gets "Stop", the first copy.
        for (const UserTextCopies::Entry& entry : retired.m_entries)
            if (entry.table == table->GetRunIdentity())
                source = entry.text.get();
        DTextLibraryTextLang text;
        // The copy's own encoding tells which of its forms is the source. The table may have
        // changed its encoding in the meantime, and prepare flags the entry by what the table uses
        // now.
        if (source->IsUnicode()) {
            const CStringW wide = source->m_TextW.GetValue();
            prepare(text, index, *table, WideToOemText(wide.view()), wide);
        } else {
            const CString oem = source->m_Text.GetString();
            prepare(text, index, *table, oem, OemToWide(oem.view()));
        }
        table->PutBackLangText(&text);
    }
    // Back for whatever refers to it: the file holds it again only when
    // the project does.
    m_textsMade.insert(index);
    return true;
}

bool DProject::AnyLanguageHoldsText(uint32_t index)
{
    // Spaces alone count as no text: two spaces in each language give false, and a single other
    // character in one language gives true.
    for (DTextLibraryTable* table : UserLanguageTables()) {
        const DTextLibraryTextLang* held = HeldUserText(table, index);
        if (!held)
            continue;
        if (table->IsUnicode()) {
            const CStringW wide = held->m_TextW.GetValue();
            if (wide.str().find_first_not_of(u' ') != std::u16string::npos)
                return true;
        } else if (std::string_view(held->m_Text.GetString().view()).find_first_not_of(' ') != std::string::npos) {
            return true;
        }
    }
    return false;
}

void DProject::RestoreReferencedTexts()
{
    if (m_retiredTexts.empty() || !GetFirstLanguageTable())
        return;
    // References from block copies that editors keep are left out here; their texts come back when
    // HeldUserText reads them.
    for (uint32_t index : UsedTextIndexes(false))
        if (m_retiredTexts.count(index))
            RestoreUserText(index);
}

// ===== languages

namespace {

// The longest language name: the longest text of a language text.
int longestLanguageName()
{
    DTextLibraryTextLang::TextField field;
    return field.GetMaxLength();
}

// The checks both groups share: -6 too long, -5 empty, -2 ten exist.
int checkNewName(CString& name, int existing)
{
    // Trimming comes first and changes the caller's name, so a name of spaces only is reported as
    // empty and outer spaces do not count towards the length. A longest length of 0 means no
    // limit. Nine existing languages still pass, ten do not.
    name.Trim();
    const int longest = longestLanguageName();
    if (longest > 0 && name.GetLength() > longest) {
        AfxMessageBox(LoadResString(IDS_NAME_TOO_LONG), MB_OK | MB_ICONEXCLAMATION);
        return -6;
    }
    if (name.IsEmpty()) {
        AfxMessageBox(LoadResString(IDS_NAME_CANNOT_BE_EMPTY), MB_OK | MB_ICONEXCLAMATION);
        return -5;
    }
    if (existing >= 10) {
        AfxMessageBox(LoadResString(IDS_MAXIMUM_LANGUAGES_REACHED), MB_OK | MB_ICONEXCLAMATION);
        return -2;
    }
    return 0;
}

} // namespace

int DProject::CheckUserLanguageName(CString& name)
{
    EnsureLanguageMaps();
    if (int result = checkNewName(name, int(m_userLanguages.size())))
        return result;
    // Stored names are in the OEM code page, so the new name is converted before it is compared. A
    // duplicate answers -1 without a message here; the other refusals have shown theirs in
    // checkNewName.
    const CString stored = AnsiToOem(name.view());
    for (const auto& entry : m_userLanguages)
        if (entry.second->m_Descr.GetString() == stored)
            return -1;
    return 0;
}

int DProject::AddUserLanguage(const DTextLibraryTable* source, CString name)
{
    EnsureLanguageMaps();
    const int check = CheckUserLanguageName(name);
    if (check < 0)
        return check;
    if (!m_pTextLibrary)
        return -4;
    int slot = 0;
    // Takes the lowest free slot: with 0, 1 and 3 in use the new language gets 2. The name check
    // has refused an eleventh language, so a slot is free.
    while (slot < kLanguageSlots && m_userLanguages.count(slot))
        ++slot;
    const bool first = m_userLanguages.empty();
    auto* table = new DTextLibraryTable(1);
    // Without a source the current language is copied. For the very first language there is
    // neither, and the table starts empty.
    const DTextLibraryTable* copied = source ? source : m_currentUser;
    if (copied)
        table->CopyFrom(copied);
    table->m_Lang.SetValue(1);
    // Mark, number and name are set after the copying, so that those of the source do not remain.
    table->m_No.SetValue(kUserLanguageBase + slot);
    table->m_Descr.SetText(AnsiToOem(name.view()));
    // The library takes the table over when AddTail succeeds; on failure it still belongs to this
    // method and is deleted.
    if (!m_pTextLibrary->AddTail(table)) {
        delete table;
        return -4;
    }
    // A copy of a language's texts is in its character set and script,
    // whatever the slot held before.
    if (DSetupMultiLanguage* setup = GetMultiLanguageSetup())
        setup->CopyCharacterSet(copied, table);
    // The maps are extended by hand. A rebuild would make the first table of the library current
    // instead of the new one.
    m_userLanguages[slot] = table;
    m_currentUser = table;
    m_currentSlot = slot;
    m_pTextLibrary->SetModified(1);
    SetModified(1);
    SetDocModified(1);
    if (m_pLangChange)
        m_pLangChange->Set(CLangChange::LANGUAGES);
    GetShellServices().ResetLanguageCombo();
    // Comes last because the conversion writes into the current language, which has to be set and
    // in the maps by then. The flag was taken before the insertion, when the map was still empty.
    if (first)
        ConvertToFirstLanguage();
    return slot;
}

int DProject::DeleteUserLanguage(int slot)
{
    if (m_pLangChange)
        m_pLangChange->Set(CLangChange::LANGUAGES);
    EnsureLanguageMaps();
    auto found = m_userLanguages.find(slot);
    if (found == m_userLanguages.end() || !m_pTextLibrary)
        return 0;
    // Before the last language goes, the values must take its texts as their own; once the table
    // is deleted there is nothing left to read them from.
    if (m_userLanguages.size() == 1) {
        ConvertToPlainTexts();
        // The conversion rebuilds the maps, which makes the iterator invalid, so the slot is
        // looked up again.
        found = m_userLanguages.find(slot);
        if (found == m_userLanguages.end())
            return 0;
    }
    DTextLibraryTable* table = found->second;
    const bool wasCurrent = table == m_currentUser;
    // The table leaves the map and the current pointer before it is deleted, so neither refers to
    // a deleted table.
    m_userLanguages.erase(found);
    if (wasCurrent)
        m_currentUser = nullptr;
    const int position = m_pTextLibrary->IndexOfTable(table->GetNumber());
    const int deleted = m_pTextLibrary->DeleteTableAt(position);
    if (m_userLanguages.empty()) {
        SetMultiLanguageEnabled(0);
        m_currentUser = nullptr;
        m_currentSlot = 0;
    } else if (wasCurrent) {
        // The lowest remaining slot takes over. The current pointer is null at this point, so this
        // counts as a change of language and the texts are laid out anew.
        SetCurrentUserLanguage(m_userLanguages.begin()->first, 1);
    }
    if (m_pLangTool)
        m_pLangTool->SetUnicodeInUse(0);
    SetModified(1);
    SetDocModified(1);
    GetShellServices().ResetLanguageCombo();
    return deleted;
}

// Answers a slot and not just success: a system language belongs to the user language of the same
// name and takes its slot. With the user language "English" in slot 2 the answer is 2. Negative
// values are refusals, each reported by a message.
int DProject::CheckSystemLanguageName(CString& name)
{
    EnsureLanguageMaps();
    if (int result = checkNewName(name, int(m_systemLanguages.size())))
        return result;
    for (const auto* map : {&m_systemLanguages, &m_builtInLanguages}) {
        for (const auto& entry : *map) {
            if (entry.second->m_Descr.GetString() == name) {
                AfxMessageBox(LoadResString(IDS_NAME_ALREADY_USED), MB_OK | MB_ICONEXCLAMATION);
                return -1;
            }
        }
    }
    // System names are compared as given, but user names are stored in the OEM code page, hence
    // the conversion for this comparison only.
    const CString stored = AnsiToOem(name.view());
    for (const auto& entry : m_userLanguages)
        if (entry.second->m_Descr.GetString() == stored)
            return entry.first;
    // The name goes into the text's "%s" as it stands (the text is the
    // string table's, and may come from a translation).
    std::string message = LoadResString(IDS_NO_USER_LANGUAGE_FOR_SYSTEM).c_str();
    if (const size_t at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, name.c_str());
    AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return -3;
}

int DProject::AddSystemLanguage(const DTextLibraryTable* source, CString name)
{
    if (!source) {
        AfxMessageBox(LoadResString(IDS_NO_LANGUAGE_TO_COPY_FROM), MB_OK | MB_ICONEXCLAMATION);
        return -4;
    }
    EnsureLanguageMaps();
    const int slot = CheckSystemLanguageName(name);
    if (slot < 0)
        return slot;
    if (!m_pTextLibrary)
        return -4;
    if (m_pLangChange)
        m_pLangChange->Set(CLangChange::LANGUAGES);
    auto* table = new DTextLibraryTable(1);
    table->CopyFrom(source);
    table->m_Lang.SetValue(1);
    // The same slot as the user language of that name, in the number range of the system
    // languages.
    table->m_No.SetValue(kSystemLanguageBase + slot);
    table->m_Descr.SetText(name);
    if (!m_pTextLibrary->AddTail(table)) {
        delete table;
        return -4;
    }
    m_pTextLibrary->SetModified(1);
    SetModified(1);
    SetDocModified(1);
    m_systemLanguages[slot] = table;
    auto user = m_userLanguages.find(slot);
    // The system table follows the encoding of the user language in its slot, whatever the source
    // had.
    if (user != m_userLanguages.end() && user->second->IsUnicode() != table->IsUnicode())
        table->SetUnicode(user->second->IsUnicode());
    m_currentSystem = table;
    return slot;
}

int DProject::DeleteSystemLanguage(int slot)
{
    EnsureLanguageMaps();
    auto found = m_systemLanguages.find(slot);
    if (found == m_systemLanguages.end() || !m_pTextLibrary)
        return 0;
    DTextLibraryTable* table = found->second;
    // As with user languages, the map and the current pointer let go of the table before the
    // library deletes it. No other system language is chosen here; the next request for the
    // current one picks the lowest slot.
    m_systemLanguages.erase(found);
    if (m_currentSystem == table)
        m_currentSystem = nullptr;
    const int deleted = m_pTextLibrary->DeleteTableAt(m_pTextLibrary->IndexOfTable(table->GetNumber()));
    SetModified(1);
    SetDocModified(1);
    return deleted;
}

// ===== project-wide passes

void DProject::CollectBlockFields(DBase* blockBase, std::vector<DMultiLangString*>& fields, std::vector<DBase*>* owners)
{
    // A null pointer or an object that is no block fails the cast and adds nothing.
    auto* block = dynamic_cast<DBlock*>(blockBase);
    if (!block)
        return;
    std::vector<DBase*> objects;
    block->CollectChildren(objects);
    for (DBase* object : objects)
        if (hasTexts(object->GetTypeId()))
            collectObjectFields(object, fields, owners);
    DKeyField* keyField = block->GetKeyField();
    TKey* keys = m_pTerminal ? m_pTerminal->GetKeys() : nullptr;
    if (!keyField || !keys)
        return;
    // The key count of the terminal is limited to the size of the label arrays. With fewer keys
    // than labels, the remaining labels are not visited.
    const int count = std::min(keys->GetCount(), int(DKeyField::kLabels));
    for (int i = 0; i < count; ++i) {
        for (DMultiLangString* label : {static_cast<DMultiLangString*>(&keyField->m_Lower[i]),
                                        static_cast<DMultiLangString*>(&keyField->m_Upper[i])}) {
            fields.push_back(label);
            if (owners)
                owners->push_back(keyField);
        }
    }
}

void DProject::CollectObjectFields(DBase* object, std::vector<DMultiLangString*>& fields)
{
    if (!object)
        return;
    // Unlike the pass over a block's children, this does not filter by object kind and goes down
    // through nested containers.
    collectObjectFields(object, fields, nullptr);
    if (auto* list = dynamic_cast<DContainer*>(object)) {
        POSITION p;
        for (DBase* child = list->GetFirst(p); child; child = list->GetNext(p))
            CollectObjectFields(child, fields);
    }
}

void DProject::KeepUnchangedTextEntries(DBase* object, DBase* copy)
{
    std::vector<DMultiLangString*> own, copied;
    CollectObjectFields(object, own);
    CollectObjectFields(copy, copied);
    // The fields of object and copy are paired by position, so with different counts the pairing
    // would mean nothing and the copy is left as it is.
    if (own.size() != copied.size() || !IsTextLibraryMode())
        return;
    const std::vector<DTextLibraryTable*> tables = UserLanguageTables();
    auto sameTexts = [&](uint32_t a, uint32_t b) {
        return std::all_of(tables.begin(), tables.end(), [&](DTextLibraryTable* table) {
            const DTextLibraryTextLang* x = HeldUserText(table, a);
            const DTextLibraryTextLang* y = HeldUserText(table, b);
            // Both entries must exist and agree in each language, not just in the one shown;
            // otherwise a translation would be lost when the indexes are joined.
            return x && y &&
                   (table->IsUnicode() ? x->m_TextW.GetValue() == y->m_TextW.GetValue()
                                       : x->m_Text.GetString() == y->m_Text.GetString());
        });
    };
    for (size_t i = 0; i < own.size(); ++i) {
        const uint32_t kept = own[i]->GetLibIndex(), edited = copied[i]->GetLibIndex();
        // If the object refers to 5 and its copy to 12, and both hold the same texts, the copy
        // goes back to 5. Entry 12 is then left for the purges if nothing else uses it.
        if (kept != 0 && edited != 0 && kept != edited && sameTexts(kept, edited))
            copied[i]->SetLibIndex(kept);
    }
}

void DProject::CollectMultiLangFields(std::vector<DMultiLangString*>& fields, std::vector<DBase*>* owners)
{
    // Leaving owners out is also what includes the block copies kept by editors; a caller that
    // asks for owners does not get their fields.
    CollectFields(fields, owners, owners == nullptr);
}

void DProject::CollectFields(std::vector<DMultiLangString*>& fields, std::vector<DBase*>* owners, bool keptCopies)
{
    // 1. The blocks with their objects and key fields, then (not for the
    // views that list owners) the block copies that editors keep.
    if (m_pBlockContainer) {
        POSITION p;
        for (DBase* block = m_pBlockContainer->GetFirst(p); block; block = m_pBlockContainer->GetNext(p))
            CollectBlockFields(block, fields, owners);
    }
    if (keptCopies)
        for (DBase* copy : m_keptBlockCopies)
            CollectBlockFields(copy, fields, nullptr);
    // 2. The alarms: the group name, then the texts of the alarm text.
    if (m_pAlarmContainer) {
        POSITION p;
        for (DBase* child = m_pAlarmContainer->GetFirst(p); child; child = m_pAlarmContainer->GetNext(p)) {
            auto* alarm = dynamic_cast<DAlarm*>(child);
            if (!alarm)
                continue;
            fields.push_back(&alarm->m_GroupName);
            if (owners)
                owners->push_back(alarm);
            POSITION q;
            for (DBase* object = alarm->GetFirst(q); object; object = alarm->GetNext(q)) {
                const int kind = object->GetTypeId();
                if (kind == kKindTxDigText || kind == kKindTxStaticChar || kind == kKindTxStaticString)
                    collectObjectFields(object, fields, owners);
            }
        }
    }
    // 3. The texts of the message tables.
    if (m_pTextLibrary) {
        for (int i = 0; DTextLibraryTable* table = m_pTextLibrary->GetTableAt(i); ++i) {
            // Entries of the language tables are the texts themselves and refer to no index; only
            // message tables hold multi-language values.
            if (table->IsLanguage())
                continue;
            for (int key : table->GetKeys()) {
                auto* text = dynamic_cast<DTextLibraryText*>(table->Lookup(key));
                if (!text)
                    continue;
                fields.push_back(&text->m_Text);
                if (owners)
                    owners->push_back(text);
            }
        }
    }
    // 4. The alarm groups' names.
    if (m_pAlarmGroupContainer) {
        POSITION p;
        for (DBase* child = m_pAlarmGroupContainer->GetFirst(p); child; child = m_pAlarmGroupContainer->GetNext(p)) {
            if (auto* group = dynamic_cast<DAlarmGroup*>(child)) {
                fields.push_back(&group->m_GroupName);
                if (owners)
                    owners->push_back(group);
            }
        }
    }
    // 5. The time channels' texts.
    if (m_pTimeChContainer) {
        POSITION p;
        for (DBase* child = m_pTimeChContainer->GetFirst(p); child; child = m_pTimeChContainer->GetNext(p)) {
            auto* channel = static_cast<DTimeChannel*>(child);
            fields.push_back(&channel->m_Text);
            if (owners)
                owners->push_back(channel);
        }
    }
}

void DProject::ConvertToFirstLanguage()
{
    DTextLibraryTable* table = GetFirstLanguageTable();
    if (!table)
        return;
    DTextLibraryTextLang empty;
    // Gives the new table its entry 0, the empty text, before the values are moved.
    prepare(empty, 0, *table, CString(), CStringW());
    table->FindOrAddLangText(&empty);

    // The flag makes IsTextLibraryMode answer 0, so the blocks are laid out with the values' own
    // texts although RelayoutTextBlocks turns the switch on. It also asks for the second layout
    // pass there.
    m_converting = 1;
    RelayoutTextBlocks();
    m_converting = 0;

    // The values still hold their own texts: "Enable" is set only below.
    std::vector<DMultiLangString*> fields;
    CollectMultiLangFields(fields, nullptr);
    for (DMultiLangString* field : fields) {
        const CString text = field->GetText();
        // Reuse is on: two values with the text "Stop" get the same index, and an empty value
        // finds the empty entry made above instead of adding another.
        field->SetLibIndex(AddUserText(text, 1));
    }
    SetMultiLanguageEnabled(1);
    AdjustMultiLanguageTexts();
    SetModified(1);
    SetDocModified(1);
}

void DProject::RelayoutTextBlocks()
{
    DSetupMultiLanguage* setup = GetMultiLanguageSetup();
    // The switch is turned on for the layout and put back at the end, so the caller's mode
    // survives. An early return added between the two would leave it on.
    const int wasEnabled = setup ? setup->IsEnabled() : 0;
    SetMultiLanguageEnabled(1);
    const int count = m_pBlockContainer ? m_pBlockContainer->GetCount() : 0;
    {
        ShellProgress progress((LoadResString(IDS_READING) + "...").c_str(), uint64_t(count));
        if (m_pBlockContainer) {
            POSITION p;
            for (DBase* b = m_pBlockContainer->GetFirst(p); b; b = m_pBlockContainer->GetNext(p)) {
                if (auto* block = dynamic_cast<DTextBlock*>(b)) {
                    block->ClearObjectRef();
                    block->AdjustAllText(0);
                    block->ClearObjectRef();
                    block->SortByPosition();
                    if (m_converting)
                        block->AdjustAllText(1);
                    block->ClearObjectRef();
                }
                progress.Advance(1);
            }
        }
    }
    SetMultiLanguageEnabled(wasEnabled);
}

void DProject::ConvertToPlainTexts()
{
    // The maps are built anew; the language shown stays the current one.
    const int shown = m_currentUser ? m_currentSlot : -1;
    BuildLanguageMaps();
    if (auto kept = m_userLanguages.find(shown); kept != m_userLanguages.end()) {
        m_currentUser = kept->second;
        m_currentSlot = shown;
    }
    DTextLibraryTable* table = m_currentUser;
    if (!table)
        return;
    std::vector<DMultiLangString*> fields;
    CollectMultiLangFields(fields, nullptr);
    struct Plain {
        DMultiLangString* field;
        CString text;
        CStringW wide;
        bool found;
    };
    std::vector<Plain> plain;
    plain.reserve(fields.size());
    // All texts are read before a value is written, so no write can affect what a later value
    // reads. A value with index 0 or without an entry is marked as not found.
    for (DMultiLangString* field : fields) {
        DTextLibraryTextLang* held = field->GetLibIndex() ? HeldUserText(table, field->GetLibIndex()) : nullptr;
        Plain p{field, CString(), CStringW(), held != nullptr};
        if (held && table->IsUnicode()) {
            p.wide = held->m_TextW.GetValue();
            p.text = WideToOemText(p.wide.view());
        } else if (held) {
            p.text = held->m_Text.GetString();
            p.wide = OemToWide(p.text.view());
        }
        plain.push_back(std::move(p));
    }
    // Outside text-library mode the values take their own texts.
    m_converting = 1;
    for (Plain& p : plain) {
        // A value that was not found loses its index but keeps its own text. One with index 5 and
        // the entry "Stop" ends with index 0 and "Stop" as its own text, in both forms.
        p.field->SetLibIndex(0);
        if (!p.found)
            continue;
        p.field->SetText(p.text, 1);
        p.field->SetWText(p.wide, 1);
    }
    m_converting = 0;
    SetModified(1);
    SetDocModified(1);
}

std::vector<DTextLibraryTable*> DProject::UnicodeLanguagesNotTaken()
{
    std::vector<DTextLibraryTable*> tables;
    auto* encoder =
        m_pTerminal ? dynamic_cast<TOTextLibraryTable*>(m_pTerminal->GetEncoder(kKindTextLibraryTable)) : nullptr;
    // Without an encoder for the tables there is nothing to compare with, and the empty list means
    // that no language is refused.
    if (!encoder || !m_pTextLibrary)
        return tables;
    for (int i = 0; DTextLibraryTable* table = m_pTextLibrary->GetTableAt(i); ++i)
        if (!DTextLibrary::IsBuiltInSystemLanguage(table->GetNumber()) && !encoder->TakesTable(*table))
            tables.push_back(table);
    return tables;
}

CString DProject::LanguageNames(const std::vector<DTextLibraryTable*>& tables)
{
    std::vector<CString> names;
    for (const DTextLibraryTable* table : tables) {
        // User languages keep their names in the OEM code page, system
        // languages as given.
        const CString& descr = table->m_Descr.GetString();
        const CString name = table->GetNumber() < 1100 ? OemToAnsi(descr.view()) : descr;
        // A user and a system language often share a name, as a system language is added under the
        // name of a user language. Each name is listed once, in the order of first appearance.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    CString joined;
    for (const CString& name : names) {
        if (!joined.IsEmpty())
            joined += ", ";
        joined += name;
    }
    return joined;
}

int DProject::TakesLanguages() const { return HasMultiLanguageTexts(m_pTerminal.get()); }

void DProject::AdaptTextsToTerminal(int libraryModeBefore)
{
    if (!m_pTerminal || TakesLanguages())
        return;
    // The caller passes the mode from before the change because IsTextLibraryMode asks the present
    // terminal. The plain texts are taken before the tables give up Unicode below, while the full
    // UTF-16 texts are still there.
    if (libraryModeBefore)
        ConvertToPlainTexts();
    const std::vector<DTextLibraryTable*> unicode = UnicodeLanguagesNotTaken();
    for (DTextLibraryTable* table : unicode) {
        table->SetUnicode(0);
        table->SetModified(1);
    }
    if (!unicode.empty()) {
        if (m_pLangTool)
            m_pLangTool->SetUnicodeInUse(0);
        SetModified(1);
    }
}

std::set<uint32_t> DProject::UsedTextIndexes(bool keptCopies)
{
    std::vector<DMultiLangString*> fields;
    CollectFields(fields, nullptr, keptCopies);
    std::set<uint32_t> used;
    // Values without an entry put 0 into the set, so a caller must not take each member for an
    // existing text.
    for (DMultiLangString* field : fields)
        used.insert(field->GetLibIndex());
    // The sections the project keeps without reading them keep their
    // references: their texts stay.
    collectKeptReferences(m_kept, used);
    if (m_pSetup)
        collectKeptReferences(m_pSetup->GetKeptSections(), used);
    collectKeptReferencesBelow(m_pBlockContainer.get(), used);
    collectKeptReferencesBelow(m_pTextLibrary.get(), used);
    return used;
}

void DProject::PurgeUnusedLineBreakTexts(const std::set<uint32_t>& indexes)
{
    if (!GetFirstLanguageTable() || indexes.empty())
        return;
    const std::vector<DTextLibraryTable*> tables = UserLanguageTables();
    // A lone line break (or nothing) in every language that has the index.
    auto lineBreakOnly = [&](uint32_t index) {
        bool any = false;
        for (DTextLibraryTable* table : tables) {
            const DTextLibraryTextLang* held = langText(table, index);
            if (!held)
                continue;
            any = true;
            if (table->IsUnicode()) {
                const CStringW wide = held->m_TextW.GetValue();
                if (wide.GetLength() > 1 || (wide.GetLength() == 1 && wide[0] != u'\r' && wide[0] != u'\n'))
                    return false;
            } else {
                const CString text = held->m_Text.GetString();
                if (text.GetLength() > 1 || (text.GetLength() == 1 && text[0] != '\r' && text[0] != '\n'))
                    return false;
            }
        }
        return any;
    };
    std::vector<uint32_t> lineBreaks;
    for (uint32_t index : indexes)
        if (index != 0 && lineBreakOnly(index))
            lineBreaks.push_back(index);
    // Collecting the used indexes walks the whole project, so it is done only when there is
    // something to delete.
    if (lineBreaks.empty())
        return;
    const std::set<uint32_t> used = UsedTextIndexes();
    for (uint32_t index : lineBreaks)
        if (!used.count(index))
            DeleteUserText(index, 0);
}

void DProject::PurgeUnusedTexts()
{
    DTextLibraryTable* table = GetFirstLanguageTable();
    if (!table)
        return;
    const std::set<uint32_t> used = UsedTextIndexes();
    // Used entries that were retired come back first, before the keys are listed and the unused
    // ones deleted.
    for (uint32_t index : used)
        if (m_retiredTexts.count(index))
            RestoreUserText(index);
    std::vector<int> keys = table->GetKeys();
    bool deleted = false;
    // The walk starts at the second key, so the first one stays even when unused; in a table whose
    // first key is 0 that is the empty text. The keys were copied beforehand, so deleting does not
    // disturb the loop.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (used.count(uint32_t(keys[i])))
            continue;
        // No new layout for each deletion: nothing refers to these texts, so nothing shown depends
        // on them.
        DeleteUserText(uint32_t(keys[i]), 0);
        deleted = true;
    }
    if (deleted)
        SetModified(1);
}

void DProject::PurgeUnusedNewTexts()
{
    if (m_textsMade.empty() && m_retiredTexts.empty())
        return;
    if (!GetFirstLanguageTable()) {
        m_textsMade.clear();
        return;
    }
    // Block copies kept by editors do not count as users here. Their texts may be retired, and
    // HeldUserText restores them when the copy is used again.
    const std::set<uint32_t> used = UsedTextIndexes(false);
    for (uint32_t index : used)
        if (m_retiredTexts.count(index))
            RestoreUserText(index);
    // Nothing else changes: the texts that are used are as they were. An
    // entry retired here stays made in this run: should something bring
    // it back, the file holds it only when the project refers to it.
    DTextLibraryTable* current = GetFirstLanguageTable();
    for (uint32_t made : m_textsMade)
        if (made != 0 && !used.count(made) && langText(current, made))
            RetireUserText(made);
}

// ===== block copies that editors keep

UserTextCopies::UserTextCopies() = default;
// Defined here because destroying or moving the entries needs the complete type of the texts they
// own.
UserTextCopies::~UserTextCopies() = default;
UserTextCopies::UserTextCopies(UserTextCopies&&) noexcept = default;
UserTextCopies& UserTextCopies::operator=(UserTextCopies&&) noexcept = default;

void UserTextCopies::Keep(uint32_t table, const DTextLibraryTextLang& text)
{
    auto copy = std::make_unique<DTextLibraryTextLang>();
    // The entry owns a copy of the text, so it stays valid when the table's own entry is changed
    // or deleted.
    copy->CopyFrom(&text);
    m_entries.push_back({table, std::move(copy)});
}

void DProject::KeepBlockCopy(DBase* copy)
{
    // Null and a copy already kept are ignored. The two lists run in step, and the mark is the
    // number of text changes so far: changes made later have higher marks.
    if (copy && std::find(m_keptBlockCopies.begin(), m_keptBlockCopies.end(), copy) == m_keptBlockCopies.end()) {
        m_keptBlockCopies.push_back(copy);
        m_keptCopyMarks.push_back(m_textChanges);
    }
}

void DProject::ForgetBlockCopy(DBase* copy)
{
    auto found = std::find(m_keptBlockCopies.begin(), m_keptBlockCopies.end(), copy);
    if (found == m_keptBlockCopies.end())
        return;
    m_keptCopyMarks.erase(m_keptCopyMarks.begin() + (found - m_keptBlockCopies.begin()));
    m_keptBlockCopies.erase(found);
    // The changes before the oldest copy kept matter no more.
    const uint64_t oldest =
        m_keptCopyMarks.empty() ? m_textChanges : *std::min_element(m_keptCopyMarks.begin(), m_keptCopyMarks.end());
    m_textChangeLog.erase(std::remove_if(m_textChangeLog.begin(), m_textChangeLog.end(),
                                         [oldest](const TextChange& change) { return change.mark <= oldest; }),
                          m_textChangeLog.end());
}

// Answers the previous author, so a scope can put it back and scopes can be nested.
const void* DProject::SetTextAuthor(const void* author) { return std::exchange(m_textAuthor, author); }

TextAuthorScope::TextAuthorScope(DProject* project, const void* author) : m_project(project), m_object(project)
{
    if (m_project)
        m_previous = m_project->SetTextAuthor(author);
}

TextAuthorScope::~TextAuthorScope()
{
    // The command that ran in the scope may have closed the project.
    if (m_project && IsLiveObject(m_object))
        m_project->SetTextAuthor(m_previous);
}

void DProject::NoteTextChange(DTextLibraryTable* table, uint32_t index)
{
    // Counted even when no copy is kept, so that marks taken later still lie in the right order.
    // Call this after the update, as the log stores the text that the change left in the table.
    ++m_textChanges;
    if (m_keptBlockCopies.empty())
        return;
    const DTextLibraryTextLang* held = langText(table, index);
    if (!held)
        return;
    TextChange change;
    change.mark = m_textChanges;
    change.table = table->GetRunIdentity();
    change.index = index;
    change.author = m_textAuthor;
    change.text = std::make_unique<DTextLibraryTextLang>();
    change.text->CopyFrom(held);
    m_textChangeLog.push_back(std::move(change));
}

UserTextCopies DProject::CopyBlockTexts(DBase* block)
{
    UserTextCopies copies;
    if (!GetFirstLanguageTable())
        return copies;
    std::vector<DMultiLangString*> fields;
    CollectBlockFields(block, fields, nullptr);
    // A set, so an index used by several fields is copied once for each language. Index 0 means no
    // entry and is skipped.
    std::set<uint32_t> indexes;
    for (DMultiLangString* field : fields)
        if (field->GetLibIndex() != 0)
            indexes.insert(field->GetLibIndex());
    for (DTextLibraryTable* table : UserLanguageTables()) {
        for (uint32_t index : indexes) {
            if (DTextLibraryTextLang* held = HeldUserText(table, index))
                copies.Keep(table->GetRunIdentity(), *held);
        }
    }
    return copies;
}

void DProject::PutBackTexts(const UserTextCopies& copies, uint64_t since)
{
    bool changed = false;
    for (const UserTextCopies::Entry& entry : copies.m_entries) {
        const uint32_t index = entry.text->GetIndex();
        // An entry deleted since comes back in every language first.
        RestoreUserText(index);
        DTextLibraryTable* table = nullptr;
        for (DTextLibraryTable* t : UserLanguageTables())
            if (t->GetRunIdentity() == entry.table)
                table = t;
        // The table is found by its run identity. A language deleted since the copy has no match,
        // and its texts are passed over.
        DTextLibraryTextLang* held = table ? langText(table, index) : nullptr;
        if (!held)
            continue;
        // What the changes since the mark left: the copy, unless another
        // author's change came after the current author's last one.
        const DTextLibraryTextLang* wanted = entry.text.get();
        bool own = false;
        bool ownLast = false;
        for (const TextChange& change : m_textChangeLog) {
            // Changes up to the mark were already in the copy, and those of other languages or
            // indexes do not matter for this entry.
            if (change.mark <= since || change.table != entry.table || change.index != index)
                continue;
            ownLast = change.author == m_textAuthor;
            own = own || ownLast;
            // Suppose the copy holds "Stop" and the log shows "Halt" by this author, "End" by
            // another and "Quit" by this one. Then wanted is "End", which is put back. Without the
            // other author it stays "Stop".
            if (!ownLast)
                wanted = change.text.get();
        }
        // Nothing is put back when this author changed nothing, when another author's change is
        // the latest, or when the table already holds the wanted text.
        if (!own || !ownLast || held->IsEqual(wanted))
            continue;
        table->UpdateLangText(wanted);
        // Putting back is itself a change and is noted under the current author.
        NoteTextChange(table, index);
        changed = true;
    }
    if (changed && m_pLangChange)
        m_pLangChange->Set(CLangChange::BOTH);
}

// ===== what multi-language values ask of the project

void DProject::HoldTextAnswers()
{
    // Holds nest: an inner one just raises the count and keeps the answers of the outermost. Each
    // hold needs its own release.
    if (m_heldTextAnswers.holds++ > 0)
        return;
    // Taken while not held yet: each answer asks the project.
    m_heldTextAnswers.holds = 0;
    const int library = IsTextLibraryMode(), index = IsIndexDisplayMode(), unicode = UseUnicodeTexts();
    m_heldTextAnswers = {1, library, index, unicode};
}

void DProject::ReleaseTextAnswers()
{
    // The answers stay in force until the count is back at 0. A release without a hold is ignored,
    // so the count cannot go negative.
    if (m_heldTextAnswers.holds > 0)
        --m_heldTextAnswers.holds;
}

int DProject::IsTextLibraryMode()
{
    if (m_heldTextAnswers.holds)
        return m_heldTextAnswers.library;
    // Besides the languages, the terminal must have an encoder for the multi-language setup.
    // During a conversion the answer is 0, which makes the values work with their own texts.
    return !m_converting && m_pTerminal && m_pTerminal->GetSetupMultiLanguageEncoder() && IsMultiLanguageEnabled() ? 1
                                                                                                                   : 0;
}

int DProject::IsIndexDisplayMode()
{
    if (m_heldTextAnswers.holds)
        return m_heldTextAnswers.index;
    // The conversion flag plays no part here, unlike in IsTextLibraryMode.
    return m_pTerminal && m_pTerminal->GetSetupMultiLanguageEncoder() && GetShellServices().IsLanguageIndexShown() &&
                   IsMultiLanguageEnabled()
               ? 1
               : 0;
}

int DProject::GetLangCopyMode() { return m_pLangTool ? m_pLangTool->GetCopyMode() : 0; }

int DProject::ShouldReuseIndex() { return m_pLangTool ? m_pLangTool->ShouldReuseIndex() : 0; }

uint32_t DProject::GetFirstLanguageTableIdentity()
{
    // 0 stands for no user language. TakePastedText compares this identity to tell whether a
    // copied index was taken from the table that is current now.
    DTextLibraryTable* table = GetFirstLanguageTable();
    return table ? table->GetRunIdentity() : 0;
}
