#pragma once
// What the language commands show to the user and ask of the user, beyond
// the plain questions of the message-box layer: the language menu and the
// combo boxes they fill, and the choices of the language text export and
// import (text group, file and encoding, separator, the yes / yes to all /
// no question). The shell installs the real dialogs; until then (and in a
// run without windows) every choice is cancelled and every question
// answered No, so a command started there changes nothing.

#include "platform/base/CString.h"

#include <cstdint>

// A popup menu being built.
class LanguageMenu {
public:
    virtual ~LanguageMenu() = default;
    virtual void AppendItem(unsigned command, const CString& text, bool checked, bool grayed) = 0;
    virtual void AppendSeparator() = 0;
    // A popup appended with the text; answers the popup to fill (owned by
    // this menu).
    virtual LanguageMenu* AppendPopup(const CString& text, bool checked) = 0;
};

// A combo box being filled.
class LanguageCombo {
public:
    virtual ~LanguageCombo() = default;
    virtual void ResetContent() = 0;
    // The position of the new entry; negative when the box refused it.
    virtual int AddString(const CString& text) = 0;
    virtual void SetItemData(int position, uintptr_t data) = 0;
    virtual uintptr_t GetItemData(int position) const = 0;
    virtual int GetCount() const = 0;
    virtual void SetCurSel(int position) = 0;
    virtual void EnableWindow(bool enable) = 0;
};

class LanguageDialogs {
public:
    // The encodings of the file dialog, in the order it offers them.
    enum Encoding { ENCODING_OEM = 0, ENCODING_ANSI = 1, ENCODING_UNICODE = 2 };
    // The answers of the yes / yes to all / no question (a question closed
    // otherwise counts as No).
    enum { ANSWER_YES = 6, ANSWER_NO = 7, ANSWER_YES_TO_ALL = 30 };

    virtual ~LanguageDialogs() = default;

    // "User texts" or "System texts"; the dialog's title ends in "Export" or
    // "Import" (importing). systemOffered: the second choice is enabled
    // (else the first is chosen for the user). userTexts comes in with the
    // choice to preselect and goes out with the chosen one. false: cancelled.
    virtual bool ChooseTextGroup(bool importing, bool systemOffered, int& userTexts)
    {
        (void)importing, (void)systemOffered, (void)userTexts;
        return false;
    }
    // The file dialog with its encoding list ("OEM", "ANSI", "Unicode"):
    // saving or opening, its title, default extension and filter
    // ("description|pattern|...||"); encoding comes in preselected.
    virtual bool ChooseFileAndEncoding(bool saving, const CString& title, const char* defaultExt, const CString& filter,
                                       CString& path, int& encoding)
    {
        (void)saving, (void)title, (void)defaultExt, (void)filter, (void)path, (void)encoding;
        return false;
    }
    // "Tab", "Semicolon", "Comma" or "Space" (no column fields); separator
    // comes in preselected.
    virtual bool ChooseSeparator(char& separator)
    {
        (void)separator;
        return false;
    }
    // The question with Yes, Yes to all and No, under the title.
    virtual int AskYesAllNo(const CString& text, const CString& title)
    {
        (void)text, (void)title;
        return ANSWER_NO;
    }
};

// The installed dialogs; the defaults above when none are installed.
LanguageDialogs& GetLanguageDialogs();
// Installs the dialogs (null: the defaults again); answers the previous
// ones (null for the defaults).
LanguageDialogs* SetLanguageDialogs(LanguageDialogs* dialogs);
