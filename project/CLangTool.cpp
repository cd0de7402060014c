#include "project/CLangTool.h"

#include "docmodel/DFFont.h"
#include "docmodel/ErrorRecord.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DBlockContainer.h"
#include "project/DProject.h"
#include "project/DSetup.h"
#include "project/DSetupCountry.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/LanguageDialogs.h"
#include "project/ShellServices.h"
#include "strings/content.h"
#include "strings/languages.h"
#include "strings/messagelibrary.h"
#include "strings/project.h"
#include "strings/services.h"
#include "strings/setupsettings.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The project whose tool rebuilt the language menu last (compared only).
const DProject* g_langToolMenuProject = nullptr;

constexpr int kLangToolSlots = 10;

int langToolTerminalTakesLanguages(const DProject* project)
{
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    return terminal && terminal->GetSetupMultiLanguageEncoder() ? 1 : 0;
}

CString langToolScriptName(int script) { return LoadResString(unsigned(IDS_UNICODE_ARABIC + script)); }

CString langToolPrefixedScriptName(int script)
{
    return LoadResString(IDS_CHARSET_UNICODE) + " " + langToolScriptName(script);
}

CString langToolUnicodeText() { return LoadResString(IDS_CHARSET_UNICODE); }

// The display texts of an enumerated setting that the terminal accepts, in
// enumeration order.
void langToolAcceptedTexts(const DEnumerated& field, std::vector<CString>& texts)
{
    texts.clear();
    for (int i = 0; i < field.GetItemCount(); ++i) {
        // A copy: the check loads the display texts again.
        const char* item = field.GetItemText(i);
        const CString text = item ? item : "";
        if (!text.IsEmpty() && field.IsValidText(text.c_str()))
            texts.push_back(text);
    }
}

CString langToolFieldText(const DEnumerated& field)
{
    CString text;
    field.ToString(text);
    return text;
}

} // namespace

CLangTool::~CLangTool()
{
    if (g_langToolMenuProject == m_project)
        g_langToolMenuProject = nullptr;
}

LangCopyModeScope::LangCopyModeScope(DProject* project, int mode) : m_tool(project ? project->GetLangTool() : nullptr)
{
    if (!m_tool)
        return;
    m_previous = m_tool->GetCopyMode();
    m_tool->SetCopyMode(mode);
}

LangCopyModeScope::~LangCopyModeScope()
{
    if (m_tool)
        m_tool->SetCopyMode(m_previous);
}

// ===== state

int CLangTool::ShouldReuseIndex() const
{
    return (m_project && m_project->m_ReUseIndex.GetValue()) || GetShellServices().IsLanguageIndexShown() ? 1 : 0;
}

void CLangTool::ToggleReuseIndex()
{
    if (!m_project)
        return;
    m_project->m_ReUseIndex.SetValue(m_project->m_ReUseIndex.GetValue() ? 0 : 1);
    SetDocModified(1);
}

int CLangTool::IsMultiLanguageActive() const
{
    return m_project && !m_project->IsConvertingTexts() && langToolTerminalTakesLanguages(m_project) &&
                   m_project->IsMultiLanguageEnabled()
               ? 1
               : 0;
}

int CLangTool::IsLanguageEditingOn() const
{
    return m_project && langToolTerminalTakesLanguages(m_project) && GetShellServices().IsLanguageIndexShown() &&
                   m_project->IsMultiLanguageEnabled()
               ? 1
               : 0;
}

int CLangTool::IsUnicodeInUse()
{
    if (!m_project || m_project->GetLanguageCount() == 0)
        return 0;
    if (m_unicodeState == UNICODE_UNKNOWN) {
        // Only finding out: a project opened with a Unicode language keeps
        // its text blocks and mail recipients until the user agrees to
        // remove them (the project check names them).
        m_unicodeState = UNICODE_NOT_USED;
        for (int slot = 0; slot < kLangToolSlots; ++slot) {
            DTextLibraryTable* table = m_project->GetUserLanguageTable(slot);
            if (table && table->IsUnicode()) {
                m_unicodeState = UNICODE_USED;
                break;
            }
        }
    }
    return m_unicodeState == UNICODE_USED ? 1 : 0;
}

void CLangTool::SetUnicodeInUse(int flag)
{
    if (flag) {
        if (m_unicodeState == UNICODE_UNKNOWN)
            IsUnicodeInUse();
        if (m_unicodeState != UNICODE_USED) {
            m_unicodeState = UNICODE_USED;
            RemoveUnicodeIncompatible();
        }
    } else if (m_unicodeState == UNICODE_USED) {
        m_unicodeState = UNICODE_UNKNOWN;
    }
}

int CLangTool::RemoveUnicodeIncompatible()
{
    if (DBlockContainer* blocks = m_project ? m_project->GetBlockContainer() : nullptr) {
        std::vector<unsigned> textBlocks;
        POSITION p;
        for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p))
            if (auto* block = dynamic_cast<DTextBlock*>(b))
                textBlocks.push_back(block->GetNo());
        for (unsigned no : textBlocks)
            blocks->RemoveBlock(no);
    }
    if (DAlarmContainer* alarms = m_project ? m_project->GetAlarmContainer() : nullptr) {
        for (int i = 0; i < alarms->GetCount(); ++i) {
            DAlarm* alarm = alarms->GetAlarmAt(i);
            if (alarm && !alarm->m_MailTo.GetString().IsEmpty()) {
                alarm->m_MailTo.SetText("");
                alarm->SetModified(1);
            }
        }
    }
    GetShellServices().UpdateActiveDocViews(4);
    return 1;
}

// ===== helpers

DSetupCountry* CLangTool::GetCountrySetup() const
{
    DSetup* setup = m_project ? m_project->GetSetup() : nullptr;
    return setup ? setup->GetMemberAs<DSetupCountry>(DSetup::COUNTRY) : nullptr;
}

DSetupMultiLanguage* CLangTool::GetMultiLanguage() const
{
    return m_project ? m_project->GetMultiLanguageSetup() : nullptr;
}

DTextLibraryTable* CLangTool::TableOr(const DTextLibraryTable* table) const
{
    if (table)
        return const_cast<DTextLibraryTable*>(table);
    return m_project ? m_project->GetFirstLanguageTable() : nullptr;
}

DTextLibraryTable* CLangTool::SameSlotSystemTable(const DTextLibraryTable* table) const
{
    DSetupMultiLanguage* ml = GetMultiLanguage();
    if (!ml || !table || !m_project)
        return nullptr;
    int builtIn = 1;
    const int value = ml->GetSystemLanguage(table, builtIn);
    if (value < 0 || builtIn || value != DSetupMultiLanguage::GetLanguageSlot(table))
        return nullptr;
    return m_project->GetSystemLanguageTable(value);
}

void CLangTool::ConvertLanguage(DTextLibraryTable* table, bool unicode) const
{
    table->SetUnicode(unicode ? 1 : 0);
    table->SetModified(1);
    if (DTextLibraryTable* system = SameSlotSystemTable(table))
        system->SetUnicode(unicode ? 1 : 0);
}

void CLangTool::RebuildMenu() { GetShellServices().RebuildLanguageMenu(); }

void CLangTool::AfterLanguageChange()
{
    SetDocModified(1);
    RebuildMenu();
    GetShellServices().UpdateActiveDocViews(30);
}

bool CLangTool::AskUnicodeSwitch(bool toUnicode)
{
    const CString text = toUnicode
                             ? LoadResString(IDS_CONVERT_TO_UNICODE) + "\n" + LoadResString(IDS_UNICODE_TEXT_BLOCKS)
                             : LoadResString(IDS_CONVERT_FROM_UNICODE);
    return AfxMessageBox(text.c_str(), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) == IDOK;
}

void CLangTool::FillCharacterSetList()
{
    m_characterSets.clear();
    if (DSetupCountry* country = GetCountrySetup())
        langToolAcceptedTexts(country->m_CharacterSet, m_characterSets);
}

void CLangTool::FillSystemLanguageList()
{
    m_systemLanguages.clear();
    if (DSetupCountry* country = GetCountrySetup())
        langToolAcceptedTexts(country->m_Language, m_systemLanguages);
}

// ===== queries

int CLangTool::GetCharacterSet() const
{
    DTextLibraryTable* current = m_project ? m_project->GetFirstLanguageTable() : nullptr;
    if (current) {
        DSetupMultiLanguage* ml = GetMultiLanguage();
        return ml ? ml->GetCharacterSet(current) : -1;
    }
    DSetupCountry* country = GetCountrySetup();
    return country ? country->m_CharacterSet.GetValue() : -1;
}

CString CLangTool::GetCharacterSetDisplayText(const DTextLibraryTable* table) const
{
    DSetupMultiLanguage* ml = GetMultiLanguage();
    if (!ml)
        return CString();
    CString text;
    ml->GetCharacterSetText(text, table);
    if (text == langToolUnicodeText()) {
        const int slot = DSetupMultiLanguage::GetLanguageSlot(table);
        const int script = slot >= 0 ? int(ml->m_UnicodeLang[slot].GetValue()) : 0;
        if (script >= 0 && script < kScriptCount)
            text = langToolPrefixedScriptName(script);
    }
    return text;
}

unsigned CLangTool::GetUnicodeScriptCommand(const CString& prefixedName)
{
    for (int script = 0; script < kScriptCount; ++script)
        if (prefixedName == langToolPrefixedScriptName(script))
            return CMD_UNICODE_SCRIPT + unsigned(script);
    return CMD_UNICODE_SCRIPT;
}

unsigned CLangTool::GetSystemLanguageCommand(const DTextLibraryTable* table, int& builtIn) const
{
    builtIn = 0;
    DSetupMultiLanguage* ml = GetMultiLanguage();
    const int value = ml ? ml->GetSystemLanguage(table, builtIn) : -1;
    if (value < 0)
        return 0;
    return builtIn ? CMD_SYSTEM_LANGUAGE + unsigned(value) : unsigned(CMD_USER_DEFINED);
}

DTextLibraryTable* CLangTool::GetUserDefinedSystemTable(const DTextLibraryTable* table) const
{
    DSetupMultiLanguage* ml = GetMultiLanguage();
    int builtIn = 1;
    const int value = ml ? ml->GetSystemLanguage(table, builtIn) : -1;
    return value < 0 || builtIn || !m_project ? nullptr : m_project->GetSystemLanguageTable(value);
}

DSetupMultiLanguage::FontField* CLangTool::GetFontField(const DTextLibraryTable* table) const
{
    DSetupMultiLanguage* ml = GetMultiLanguage();
    return ml ? ml->GetFontField(table) : nullptr;
}

// ===== menu builders

void CLangTool::BuildCharacterSetMenu(const DTextLibraryTable* table, LanguageMenu& menu)
{
    DSetupMultiLanguage* ml = GetMultiLanguage();
    DTextLibraryTable* current = TableOr(table);
    CString currentText;
    if (m_project && m_project->GetLanguageCount() > 0) {
        if (ml)
            ml->GetCharacterSetText(currentText, current);
    } else if (DSetupCountry* country = GetCountrySetup()) {
        currentText = langToolFieldText(country->m_CharacterSet);
    }
    FillCharacterSetList();
    const CString unicode = langToolUnicodeText();
    for (size_t n = 0; n < m_characterSets.size(); ++n) {
        const CString& entry = m_characterSets[n];
        const bool checked = entry == currentText;
        if (entry != unicode) {
            menu.AppendItem(CMD_CHARACTER_SET + unsigned(n), entry, checked, false);
            continue;
        }
        // Unicode takes a script: a popup, and only where languages can be.
        if (!ml)
            continue;
        LanguageMenu* popup = menu.AppendPopup(unicode, checked);
        if (!popup)
            continue;
        const int slot = current ? std::max(0, DSetupMultiLanguage::GetLanguageSlot(current)) : 0;
        const int script = int(ml->m_UnicodeLang[slot].GetValue());
        for (int s = 0; s < kScriptCount; ++s)
            popup->AppendItem(CMD_UNICODE_SCRIPT + unsigned(s), langToolScriptName(s), checked && script == s, false);
    }
}

void CLangTool::BuildSystemLanguageMenu(const DTextLibraryTable* table, LanguageMenu& menu, int& unicode)
{
    unicode = 0;
    FillSystemLanguageList();
    DTextLibraryTable* current = TableOr(table);
    if (!m_project || m_project->GetLanguageCount() == 0 || !current) {
        DSetupCountry* country = GetCountrySetup();
        const CString chosen = country ? langToolFieldText(country->m_Language) : CString();
        for (size_t n = 0; n < m_systemLanguages.size(); ++n)
            menu.AppendItem(CMD_SYSTEM_LANGUAGE + unsigned(n), m_systemLanguages[n], m_systemLanguages[n] == chosen,
                            false);
        return;
    }
    unicode = current->IsUnicode();
    DSetupMultiLanguage* ml = GetMultiLanguage();
    int builtIn = 0;
    const int value = ml ? ml->GetSystemLanguage(current, builtIn) : -1;
    bool anyChecked = false;
    for (size_t n = 0; n < m_systemLanguages.size(); ++n) {
        const bool checked = builtIn && int(n) == value;
        anyChecked = anyChecked || checked;
        menu.AppendItem(CMD_SYSTEM_LANGUAGE + unsigned(n), m_systemLanguages[n], checked, false);
    }
    menu.AppendSeparator();
    const int ownSlot = DSetupMultiLanguage::GetLanguageSlot(current);
    const bool userDefinedChecked = !builtIn && value == ownSlot;
    anyChecked = anyChecked || userDefinedChecked;
    menu.AppendItem(CMD_USER_DEFINED, LoadResString(IDS_USER_DEFINED), userDefinedChecked, false);
    if (anyChecked)
        return;
    // The user-defined system language of another slot is shown, not
    // chosen here.
    for (int s = 0; s < kLangToolSlots; ++s) {
        CString name;
        if (!m_project->GetSystemLanguageName(s, name))
            continue;
        const bool checked = !builtIn && s == value;
        menu.AppendItem(CMD_SHOWN_SYSTEM_LANGUAGE + unsigned(s), name, checked, true);
        if (checked)
            break;
    }
}

void CLangTool::BuildFontMenu(LanguageMenu& menu, const DTextLibraryTable* table)
{
    DSetupMultiLanguage::FontField* field = GetFontField(TableOr(table));
    if (!field)
        return;
    const CString resizable = LoadResString(IDS_RESIZABLE);
    DFFont font;
    for (int n = 0;; ++n) {
        const CString name = font.GetSizeName(n);
        if (name.IsEmpty() || name == resizable)
            break;
        if (field->IsValidFontText(name.c_str()) && font.IsValidText(name.c_str()))
            menu.AppendItem(unsigned(DSetupMultiLanguage::FontField::GetCommand(name.c_str())), name,
                            name == field->GetString(), false);
    }
}

// ===== commands

int CLangTool::OnLanguageCommand(unsigned command, DTextLibraryTable* table)
{
    const int n = int(command) - int(CMD_SYSTEM_LANGUAGE);
    DTextLibraryTable* current = TableOr(table);
    if (current) {
        if (DSetupMultiLanguage* ml = GetMultiLanguage())
            ml->SetSystemLanguage(current, n);
    } else if (DSetupCountry* country = GetCountrySetup()) {
        if (n >= 0 && size_t(n) < m_systemLanguages.size())
            country->m_Language.FromString(m_systemLanguages[size_t(n)].c_str());
    }
    RebuildMenu();
    SetDocModified(1);
    return 1;
}

int CLangTool::OnUserDefinedSystemLanguage(DTextLibraryTable* table)
{
    DTextLibraryTable* current = TableOr(table);
    DSetupMultiLanguage* ml = GetMultiLanguage();
    const int slot = DSetupMultiLanguage::GetLanguageSlot(current);
    const int result = ml && slot >= 0 ? ml->SetSystemLanguage(current, slot + 10) : 0;
    SetDocModified(1);
    RebuildMenu();
    return result;
}

int CLangTool::OnCharacterSetCommand(unsigned command, DTextLibraryTable* table)
{
    if (command >= CMD_UNICODE_SCRIPT && command <= CMD_UNICODE_SCRIPT_LAST)
        return OnUnicodeScriptCommand(command, table);
    const int n = int(command) - int(CMD_CHARACTER_SET);
    if (n < 0 || size_t(n) >= m_characterSets.size())
        return 0;
    return SetCharacterSetByText(m_characterSets[size_t(n)], table);
}

int CLangTool::SetCharacterSetByText(const CString& text, DTextLibraryTable* table)
{
    const CString unicode = langToolUnicodeText();
    if (text.GetLength() > unicode.GetLength() &&
        strncmp(text.c_str(), unicode.c_str(), size_t(unicode.GetLength())) == 0)
        return OnCharacterSetCommand(GetUnicodeScriptCommand(text), table);
    if (text == LoadResString(IDS_CHARSET_HEBREW) &&
        AfxMessageBox(IDS_SPECIAL_HARDWARE, MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL)
        return 0;

    const bool wanted = text == unicode;
    int result = 0;
    bool stored = false;
    if (!table) {
        DTextLibraryTable* current = m_project ? m_project->GetFirstLanguageTable() : nullptr;
        const bool now = current && current->IsUnicode();
        // Switching Unicode off removes the language; with others beside it
        // the language is converted to 8-bit texts instead, as a given
        // language is, so no language's texts are lost.
        const bool onlyLanguage = m_project && m_project->GetLanguageCount() <= 1;
        if (now != wanted && (wanted || onlyLanguage)) {
            result = SwitchUnicode(wanted ? 1 : 0);
            stored = true;
        } else if (current) {
            table = current;
        } else {
            if (DSetupCountry* country = GetCountrySetup())
                country->m_CharacterSet.FromString(text.c_str());
            result = 1;
            stored = true;
        }
    }
    if (!stored) {
        bool agreed = true;
        if (wanted != (table->IsUnicode() != 0)) {
            agreed = AskUnicodeSwitch(wanted);
            if (agreed) {
                SetUnicodeInUse(wanted ? 1 : 0);
                ConvertLanguage(table, wanted);
            }
        }
        if (agreed) {
            if (CLangChange* change = m_project ? m_project->GetLangChange() : nullptr)
                change->Set(CLangChange::LANGUAGES);
            DSetupMultiLanguage* ml = GetMultiLanguage();
            result = ml && ml->SetCharacterSetText(text.c_str(), table) >= 0 ? 1 : 0;
        }
    }
    AfterLanguageChange();
    return result;
}

int CLangTool::SwitchUnicode(int on)
{
    if (!m_project)
        return 0;
    if (!on) {
        // Deleting the only language turns its texts back into plain
        // 8-bit texts: the user agrees first.
        if (!AskUnicodeSwitch(false))
            return 0;
        return m_project->DeleteUserLanguage(m_project->GetCurrentUserLanguageSlot());
    }
    if (!AskUnicodeSwitch(true))
        return 0;
    SetUnicodeInUse(1);
    if (m_project->GetLanguageCount() == 0) {
        CString name;
        name.Format(LoadResString(IDS_LANGUAGE_NUMBERED).c_str(), 1);
        if (m_project->AddUserLanguage(nullptr, name) < 0)
            return 0;
    }
    DTextLibraryTable* table = m_project->GetFirstLanguageTable();
    if (!table)
        return 0;
    ConvertLanguage(table, true);
    if (DSetupMultiLanguage* ml = GetMultiLanguage())
        ml->SetCharacterSetText(langToolUnicodeText().c_str(), table);
    if (CLangChange* change = m_project->GetLangChange())
        change->Set(CLangChange::LANGUAGES);
    return 1;
}

int CLangTool::OnUnicodeScriptCommand(unsigned command, DTextLibraryTable* table)
{
    if (!SetCharacterSetByText(langToolUnicodeText(), table))
        return 0;
    SetUnicodeInUse(1);
    const int result = SetUnicodeScript(command, table);
    AfterLanguageChange();
    return result;
}

int CLangTool::SetUnicodeScript(unsigned command, DTextLibraryTable* table)
{
    DSetupMultiLanguage* ml = GetMultiLanguage();
    DTextLibraryTable* current = TableOr(table);
    if (!ml || !current || command < CMD_UNICODE_SCRIPT || command > CMD_UNICODE_SCRIPT_LAST)
        return 0;
    return ml->SetUnicodeLanguage(current, int(command - CMD_UNICODE_SCRIPT));
}

int CLangTool::OnFontCommand(unsigned command, DTextLibraryTable* table)
{
    DSetupMultiLanguage::FontField* field = GetFontField(TableOr(table));
    if (!field)
        return 0;
    field->SetFromCommand(int(command));
    RebuildMenu();
    SetDocModified(1);
    return 1;
}

void CLangTool::RefreshLanguageMenu()
{
    if (m_menuBuilt && g_langToolMenuProject == m_project)
        return;
    RebuildMenu();
    m_menuBuilt = 1;
    g_langToolMenuProject = m_project;
}

// ===== lists

int CLangTool::FillUserLanguageCombo(LanguageCombo& combo)
{
    combo.ResetContent();
    for (int slot = 0; m_project && slot < kLangToolSlots; ++slot) {
        CString name;
        DTextLibraryTable* table = m_project->GetUserLanguageName(slot, name);
        if (!table)
            continue;
        const int position = combo.AddString(name);
        if (position < 0)
            return 0;
        combo.SetItemData(position, reinterpret_cast<uintptr_t>(table));
    }
    combo.SetCurSel(0);
    return 1;
}

int CLangTool::FillCharacterSetCombo(LanguageCombo& combo, const CString& select)
{
    combo.ResetContent();
    FillCharacterSetList();
    const CString unicode = langToolUnicodeText();
    bool hasUnicode = false;
    unsigned added = 0;
    int selected = -1;
    for (const CString& entry : m_characterSets) {
        if (entry == unicode) {
            hasUnicode = true;
            continue;
        }
        const int position = combo.AddString(entry);
        if (position < 0)
            return 0;
        combo.SetItemData(position, CMD_CHARACTER_SET + added++);
        if (selected < 0 && !select.IsEmpty() && entry == select)
            selected = position;
    }
    for (int s = 0; hasUnicode && s < kScriptCount; ++s) {
        const CString name = langToolPrefixedScriptName(s);
        const int position = combo.AddString(name);
        if (position < 0)
            return 0;
        combo.SetItemData(position, CMD_UNICODE_SCRIPT + unsigned(s));
        if (selected < 0 && !select.IsEmpty() && name == select)
            selected = position;
    }
    combo.SetCurSel(selected < 0 ? 0 : selected);
    return 1;
}

int CLangTool::FillCountryLanguageCombo(LanguageCombo& combo, unsigned select)
{
    combo.ResetContent();
    FillSystemLanguageList();
    int selected = -1;
    bool added = false;
    for (size_t n = 0; n < m_systemLanguages.size(); ++n) {
        const int position = combo.AddString(m_systemLanguages[n]);
        if (position < 0)
            return 0;
        added = true;
        combo.SetItemData(position, CMD_SYSTEM_LANGUAGE + unsigned(n));
        if (selected < 0 && select != 0 && CMD_SYSTEM_LANGUAGE + n == select)
            selected = position;
    }
    combo.SetCurSel(selected < 0 ? 0 : selected);
    combo.EnableWindow(combo.GetCount() > 0);
    return added ? 1 : 0;
}

int CLangTool::FillSystemLanguageCombo(LanguageCombo& combo, const DTextLibraryTable* select)
{
    combo.ResetContent();
    const CString builtIn = LoadResString(IDS_BUILT_IN);
    const CString userDefined = LoadResString(IDS_USER_DEFINED);
    int selected = -1;
    int count = 0;
    auto add = [&](const CString& text, DTextLibraryTable* table) {
        const int position = combo.AddString(text);
        if (position < 0)
            return false;
        ++count;
        combo.SetItemData(position, reinterpret_cast<uintptr_t>(table));
        if (selected < 0 && table == select)
            selected = position;
        return true;
    };
    for (int slot = 0; m_project && slot < kLangToolSlots; ++slot) {
        CString name;
        if (DTextLibraryTable* table = m_project->GetBuiltInSystemLanguageName(slot, name))
            if (!add(builtIn + " " + name, table))
                return 0;
        if (DTextLibraryTable* table = m_project->GetSystemLanguageName(slot, name))
            if (!add(userDefined + " " + name, table))
                return 0;
    }
    combo.SetCurSel(selected < 0 ? 0 : selected);
    combo.EnableWindow(count > 0);
    return count;
}

void CLangTool::FillUnicodeScriptList(std::vector<CString>& list, int prefixed)
{
    for (int s = 0; s < kScriptCount; ++s)
        list.push_back(prefixed ? langToolPrefixedScriptName(s) : langToolScriptName(s));
}
