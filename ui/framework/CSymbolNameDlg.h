#pragma once
// A symbol name, asked with the caller's caption and prompt. The edit takes
// only name characters (upper-cased on a terminal whose symbol names ignore
// case, unless it uses long names) and no more than the terminal's longest
// symbol name. OK refuses an empty name, the name of one of the terminal's
// predefined symbols and a name the project's symbol library already holds;
// a refusal is told in a message box and the dialog stays open. The name is
// held in the project's OEM code page.

#include "platform/ui/Dialog.h"
#include "ui/framework/CVOXEdit.h"

class CSymbolNameDlg : public CDialog {
    DECLARE_DYNAMIC(CSymbolNameDlg)
public:
    enum : UINT { IDD = 670 };
    enum : int { IDC_PROMPT = 1552, IDC_NAME = 1452 };

    CSymbolNameDlg(const char* caption, const char* prompt, const char* name, CWnd* parent = nullptr);

    // The entered name (OEM code page).
    CString GetName() const { return m_name; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    // The string number of the refusal of a name (OEM code page); 0 for a
    // name the dialog takes.
    static UINT CheckName(const CString& name);

private:
    void SelectName();

    CString m_caption;
    CString m_prompt;
    CString m_name;
    CVOXEditOem m_edit;
};
