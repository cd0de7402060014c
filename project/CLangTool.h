#pragma once
// The language state of an open project that lives in memory only, not in
// the project file: how multi-language values are copied, whether the
// project's texts are Unicode texts, and which language group the export
// and import of language texts work on. Every project owns one. It carries
// out the commands of the language menu (character set, Unicode script,
// system language and font size of the current or a given user language,
// "Reuse index"), builds that menu and fills the language views' lists.
//
// A command given no table works on the current user language, and while
// the project has no user language on the country settings.

#include "platform/base/CString.h"
#include "project/DSetupMultiLanguage.h"

#include <cstdint>
#include <vector>

class DelimitedTextFile;
class DProject;
class DSetupCountry;
class DTextLibraryTable;
class LanguageCombo;
class LanguageMenu;

class CLangTool {
public:
    // Command identifiers of the language menu and of the lists' item data.
    enum : unsigned {
        CMD_EXPORT_TEXTS = 30212,
        CMD_CHARACTER_SET = 30213,         // + position in the character-set list
        CMD_SYSTEM_LANGUAGE = 30228,       // + position in the system-language list
        CMD_SHOWN_SYSTEM_LANGUAGE = 30238, // + slot of a user-defined one
        CMD_USER_DEFINED = 30248,
        CMD_IMPORT_TEXTS = 30249,
        CMD_UNICODE_SCRIPT = 30256, // + script, up to 30275
        CMD_UNICODE_SCRIPT_LAST = 30275,
        CMD_REUSE_INDEX = 30284,
    };
    static constexpr int kScriptCount = 13;

    explicit CLangTool(DProject* project) : m_project(project) {}
    virtual ~CLangTool();
    CLangTool(const CLangTool&) = delete;
    CLangTool& operator=(const CLangTool&) = delete;

    DProject* GetProject() const { return m_project; }

    // ----- state
    // 1: the export and import work on the user languages; 0: on the
    // user-defined system languages.
    int IsUserTexts() const { return m_userTexts; }
    void SetUserTexts(int value) { m_userTexts = value; }

    // How a multi-language value is copied: 0 keeps the library index, 1
    // copies the text only, 2 keeps the index when ShouldReuseIndex says so.
    enum : int { COPY_KEEP_INDEX = 0, COPY_TEXT_ONLY = 1, COPY_BY_REUSE_OPTION = 2 };
    int GetCopyMode() const { return m_copyMode; }
    void SetCopyMode(int mode) { m_copyMode = mode; }
    // The project's "ReUseIndex" is set or the main frame shows language
    // indexes.
    int ShouldReuseIndex() const;
    // The "Reuse index" command: the project's "ReUseIndex" turns over.
    void ToggleReuseIndex();

    // Multi-language values refer to the message library: the project is
    // not converting its texts, the terminal takes several languages and
    // the project's multi-language texts are enabled.
    int IsMultiLanguageActive() const;
    // Texts are edited by their indexes: the terminal takes several
    // languages, the main frame shows indexes and the project's
    // multi-language texts are enabled.
    int IsLanguageEditingOn() const;

    // Whether a user language of the project is a Unicode language. The
    // first question after the state was forgotten looks at the languages;
    // it only finds out: what Unicode texts do not allow stays in the
    // project (the project check reports it) until the user agrees to a
    // switch to Unicode.
    int IsUnicodeInUse();
    // With the flag set the texts use Unicode from now on; when they were
    // 8-bit texts before, what Unicode does not allow is removed
    // (RemoveUnicodeIncompatible). The callers set it only after the user
    // agreed to the switch. With the flag clear the state is forgotten
    // unless the texts were known to be 8-bit.
    void SetUnicodeInUse(int flag);
    // Deletes every text block of the project's block list and clears the
    // e-mail recipients of every alarm; the views are updated. Answers 1.
    int RemoveUnicodeIncompatible();

    // ----- queries (table null: the current user-language table)
    // The table's "CharSet" when there is a user language, else the country
    // settings' "CharacterSet" (-1 when there is neither).
    int GetCharacterSet() const;
    // The slot's character-set display text; for "Unicode" the prefixed
    // name of the slot's script ("Unicode Japanese").
    CString GetCharacterSetDisplayText(const DTextLibraryTable* table) const;
    // 30256 plus the position of a prefixed script name; 30256 for any
    // other text.
    static unsigned GetUnicodeScriptCommand(const CString& prefixedName);
    // 30228 + the built-in system language, or 30248 for a user-defined
    // one (0 without a table).
    unsigned GetSystemLanguageCommand(const DTextLibraryTable* table, int& builtIn) const;
    // The user-defined system language the table's "SysLang" names; null
    // for a built-in one.
    DTextLibraryTable* GetUserDefinedSystemTable(const DTextLibraryTable* table) const;
    // The slot's font size of its system texts; null without a table.
    DSetupMultiLanguage::FontField* GetFontField(const DTextLibraryTable* table) const;

    // ----- menu builders (items appended to an empty popup)
    void BuildCharacterSetMenu(const DTextLibraryTable* table, LanguageMenu& menu);
    // unicode: the table's UniCode flag when there is a user language (the
    // main frame then adds the font-size popup), else 0.
    void BuildSystemLanguageMenu(const DTextLibraryTable* table, LanguageMenu& menu, int& unicode);
    void BuildFontMenu(LanguageMenu& menu, const DTextLibraryTable* table);

    // ----- commands
    int OnLanguageCommand(unsigned command, DTextLibraryTable* table);
    int OnUserDefinedSystemLanguage(DTextLibraryTable* table);
    int OnCharacterSetCommand(unsigned command, DTextLibraryTable* table);
    int SetCharacterSetByText(const CString& text, DTextLibraryTable* table);
    int OnUnicodeScriptCommand(unsigned command, DTextLibraryTable* table);
    // Without a given table: Unicode on makes the current (or a first new)
    // user language a Unicode language after the user's OK; off deletes the
    // only language, also after the user's OK.
    int SwitchUnicode(int on);
    int SetUnicodeScript(unsigned command, DTextLibraryTable* table);
    int OnFontCommand(unsigned command, DTextLibraryTable* table);
    // Rebuilds the language menu when another project's tool, or none, did
    // last.
    void RefreshLanguageMenu();

    // ----- lists for dialogs (each empties the box first; 0 when the box
    // refused an entry)
    int FillUserLanguageCombo(LanguageCombo& combo);
    int FillCharacterSetCombo(LanguageCombo& combo, const CString& select);
    int FillCountryLanguageCombo(LanguageCombo& combo, unsigned select);
    int FillSystemLanguageCombo(LanguageCombo& combo, const DTextLibraryTable* select);
    static void FillUnicodeScriptList(std::vector<CString>& list, int prefixed);

    // The lists as last filled.
    const std::vector<CString>& GetCharacterSetList() const { return m_characterSets; }
    const std::vector<CString>& GetSystemLanguageList() const { return m_systemLanguages; }

    // ----- export and import of language texts
    // 0 when the user cancelled the choice of group, else 1. A file that
    // cannot be written whole is reported and replaces nothing.
    int ExportTexts();
    // 0 when the user cancelled the choice of group or the file's encoding
    // is not the chosen one, else 1.
    int ImportTexts();
    // The text of an index in the chosen group (slot -1: the group's
    // current language); false when there is no such table or text.
    int GetText(uint32_t index, CString& text, CStringW& wideText, int& unicode, int slot) const;

private:
    enum { UNICODE_USED = 0, UNICODE_NOT_USED = 1, UNICODE_UNKNOWN = 2 };

    DSetupCountry* GetCountrySetup() const;
    DSetupMultiLanguage* GetMultiLanguage() const;
    // The given table, else the current user-language table.
    DTextLibraryTable* TableOr(const DTextLibraryTable* table) const;
    // Marks modified, rebuilds the language menu, updates the views (hint 30).
    void AfterLanguageChange();
    void RebuildMenu();
    void FillCharacterSetList();
    void FillSystemLanguageList();
    // The user-defined system language of the same slot as the table.
    DTextLibraryTable* SameSlotSystemTable(const DTextLibraryTable* table) const;
    // The table, and the user-defined system language of its slot when the
    // table's language uses it, move to UTF-16 or back to 8-bit texts.
    void ConvertLanguage(DTextLibraryTable* table, bool unicode) const;
    // The user's OK to a switch to Unicode (or back); false: Cancel.
    static bool AskUnicodeSwitch(bool toUnicode);
    // The export's and import's common first steps; false when cancelled.
    bool PrepareExchange(bool importing);
    // Reads the file's columns into the languages they name.
    void ImportColumns(DelimitedTextFile& file, char separator, int encoding);

    DProject* m_project;
    int m_userTexts = 1;
    int m_copyMode = 2;
    std::vector<CString> m_characterSets;
    std::vector<CString> m_systemLanguages;
    int m_unicodeState = UNICODE_UNKNOWN;
    int m_menuBuilt = 0;
};

// The copies made while it lives copy multi-language values in the given
// mode; the mode before it comes back when it ends. Without a project (or
// its language tool) it changes nothing.
class LangCopyModeScope {
public:
    LangCopyModeScope(DProject* project, int mode);
    ~LangCopyModeScope();
    LangCopyModeScope(const LangCopyModeScope&) = delete;
    LangCopyModeScope& operator=(const LangCopyModeScope&) = delete;

private:
    CLangTool* m_tool;
    int m_previous = 0;
};
