#pragma once
// "Question": what becomes of an imported symbol whose name the library
// already has. Only the three buttons end the dialog; Enter and Escape do
// nothing.

#include "platform/ui/Dialog.h"

class CSymbolAlreadyExistDlg : public CDialog {
    DECLARE_DYNAMIC(CSymbolAlreadyExistDlg)
public:
    enum : UINT { IDD = 666 };
    enum : int { IDC_QUESTION = 1552, IDC_OVERWRITE = 1553, IDC_SKIP = 1554, IDC_RENAME = 758 };
    // The results of DoModal.
    enum Answer : int { ANSWER_OVERWRITE = 1, ANSWER_SKIP = 2, ANSWER_RENAME = 4 };

    explicit CSymbolAlreadyExistDlg(const char* question, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}

    CString m_question;
};
