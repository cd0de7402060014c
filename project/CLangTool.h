#pragma once
// The language state of an open project that lives in memory only, not in
// the project file: how multi-language values are copied, whether the
// project's texts are Unicode texts, and which language group the export
// and import of language texts work on. Every project owns one. The
// language menu's commands, the character sets and the export and import
// of language texts join it with the language views.

class DProject;

class CLangTool {
public:
    explicit CLangTool(DProject* project) : m_project(project) {}
    virtual ~CLangTool() = default;
    CLangTool(const CLangTool&) = delete;
    CLangTool& operator=(const CLangTool&) = delete;

    DProject* GetProject() const { return m_project; }

    // 1: the export and import work on the user languages; 0: on the
    // user-defined system languages.
    int IsUserTexts() const { return m_userTexts; }
    void SetUserTexts(int value) { m_userTexts = value; }

    // How a multi-language value is copied: 0 keeps the library index, 1
    // copies the text only, 2 keeps the index when ShouldReuseIndex says so.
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
    // finding a Unicode language then removes what Unicode texts do not
    // allow (RemoveUnicodeIncompatible).
    int IsUnicodeInUse();
    // With the flag set the texts use Unicode from now on (removing what
    // they do not allow when that was not known yet); with it clear the
    // state is forgotten unless the texts were known to be 8-bit.
    void SetUnicodeInUse(int flag);
    // Deletes every text block of the project and clears the e-mail
    // recipients of its alarms; the views are updated. Answers 1.
    int RemoveUnicodeIncompatible();

private:
    enum { UNICODE_USED = 0, UNICODE_NOT_USED = 1, UNICODE_UNKNOWN = 2 };

    DProject* m_project;
    int m_userTexts = 1;
    int m_copyMode = 2;
    int m_unicodeState = UNICODE_UNKNOWN;
};
