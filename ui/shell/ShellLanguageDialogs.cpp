#include "ui/shell/ShellLanguageDialogs.h"

#include "drivers/ui/CDiaNamefileSeparator.h"
#include "ui/framework/CYesAllNoDlg.h"

int ShellLanguageDialogs::AskYesAllNo(const CString& text, const CString& title)
{
    CYesAllNoDlg box(title, text);
    return box.DoModal();
}

bool ShellLanguageDialogs::ChooseSeparator(char& separator)
{
    CDiaNamefileSeparator dialog(CDiaNamefileSeparator::kSeparatorOnly);
    dialog.SetSeparator(separator);
    if (dialog.DoModal() != IDOK)
        return false;
    separator = dialog.GetSeparator();
    return true;
}

void InstallShellLanguageDialogs()
{
    static ShellLanguageDialogs dialogs;
    SetLanguageDialogs(&dialogs);
}
