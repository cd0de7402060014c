#include "ui/shell/ShellLanguageDialogs.h"

#include "ui/framework/CYesAllNoDlg.h"

int ShellLanguageDialogs::AskYesAllNo(const CString& text, const CString& title)
{
    CYesAllNoDlg box(title, text);
    return box.DoModal();
}

void InstallShellLanguageDialogs()
{
    static ShellLanguageDialogs dialogs;
    SetLanguageDialogs(&dialogs);
}
