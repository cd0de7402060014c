/*
 * Reads the licence text from the program's folder once, in the constructor, and lets the data
 * exchange put it into the dialog's text field.
 */
#include "ui/shell/CLicense.h"

#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WinApp.h"

#include <filesystem>

CLicense::CLicense(CWnd* parent) : CDialog(IDD, parent)
{
    std::filesystem::path folder;
    if (CWinApp* app = AfxGetApp())
        folder = std::filesystem::path(app->GetProgramPath().c_str()).parent_path();
    const CString path((folder / "license.txt").string().c_str());
    CStdioFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText, &error)) {
        AfxMessageBox(error.GetErrorMessage());
        return;
    }
    CString line;
    // Lines A and B become "A\r\r\nB\r\r\n": the break is added after the last line too.
    while (file.ReadString(line))
        m_text += line + "\r\r\n";
    file.Close();
}

void CLicense::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_LICENCE_TEXT, m_text);
}
