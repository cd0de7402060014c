#pragma once
// The menu language: the program's own language and every language pack
// beside the program that fits the program's version, each by its name.
// OK makes the chosen one the string table in force and remembers it under
// "General"/"Language_DLL" ("EXE" for the program's own).

#include "platform/ui/Dialog.h"

#include <map>

class CChooseLanguage : public CDialog {
public:
    enum : UINT { IDD = 546 };
    enum : int { IDC_LANGUAGES = 1391 };

    explicit CChooseLanguage(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // Pack file name ("EXE" for the program's own) to shown name, and back.
    std::map<CString, CString> m_fileToName;
    std::map<CString, CString> m_nameToFile;
};
