#pragma once
// The language commands' dialogs as the program shows them (the shell
// installs them at start; a run without windows keeps the defaults, which
// cancel every choice and answer every question No).

#include "project/LanguageDialogs.h"

class ShellLanguageDialogs : public LanguageDialogs {
public:
    // The yes / all / no box over the main window; closed otherwise it
    // answers IDCANCEL, which the import takes as No.
    int AskYesAllNo(const CString& text, const CString& title) override;
    // "Choose for", captioned "Export" or "Import"; a click sets the
    // current project's choice at once.
    bool ChooseTextGroup(bool importing, bool systemOffered, int& userTexts) override;
    // The file dialog with the encoding list.
    bool ChooseFileAndEncoding(bool saving, const CString& title, const char* defaultExt, const CString& filter,
                               CString& path, int& encoding) override;
    // The name files' separator dialog, showing the separator only.
    bool ChooseSeparator(char& separator) override;
};

// Installs the program's language dialogs for the rest of the run.
void InstallShellLanguageDialogs();
