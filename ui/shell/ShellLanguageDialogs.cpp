/*
 * Shows the questions of the language commands as modal dialogs over the main window. The choosing
 * methods start a dialog from the caller's values and copy the answers back only after OK; a false
 * result means there is no choice to use. InstallShellLanguageDialogs makes this the set the
 * commands ask.
 */
#include "ui/shell/ShellLanguageDialogs.h"

#include "drivers/ui/CDiaNamefileSeparator.h"
#include "platform/ui/Window.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "strings/textfiles.h"
#include "ui/framework/CYesAllNoDlg.h"
#include "ui/views/LanguageDialogs.h"

int ShellLanguageDialogs::AskYesAllNo(const CString& text, const CString& title)
{
    CYesAllNoDlg box(title, text);
    return box.DoModal();
}

bool ShellLanguageDialogs::ChooseTextGroup(bool importing, bool systemOffered, int& userTexts)
{
    DProject* project = ::GetProject();
    // Without an open project the dialog gets a null language tool.
    CUserSystem dialog(project ? project->GetLangTool() : nullptr, userTexts, systemOffered,
                       importing ? IDS_IMPORT : IDS_EXPORT, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return false;
    userTexts = dialog.IsUserTexts();
    return true;
}

bool ShellLanguageDialogs::ChooseFileAndEncoding(bool saving, const CString& title, const char* defaultExt,
                                                 const CString& filter, CString& path, int& encoding)
{
    // TRUE makes an open dialog, which insists on an existing file; FALSE a save dialog, which
    // asks before overwriting.
    CFileDialogEncoding dialog(saving ? FALSE : TRUE, defaultExt, nullptr,
                               saving ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT : OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                               filter.c_str(), AfxGetMainWnd());
    dialog.m_ofn.lpstrTitle = title;
    dialog.SetEncoding(encoding);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    encoding = dialog.GetEncoding();
    return true;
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
    // Static, because the pointer handed over must stay valid after this function returns.
    static ShellLanguageDialogs dialogs;
    SetLanguageDialogs(&dialogs);
}
