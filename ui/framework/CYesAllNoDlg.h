#pragma once
// A question with the answers Yes, All and No, for a bulk operation that
// asks about each item until the user answers All.

#include "platform/ui/Dialog.h"

class CYesAllNoDlg : public CDialog {
public:
    enum : UINT { IDD = 644, IDC_ICON = 1517, IDC_MESSAGE = 1518, IDC_ALL = 1519, IDC_NO = 1516 };
    // The answer of All (Yes is IDYES, No IDNO; closed otherwise IDCANCEL).
    enum : int { IDALL = 30 };

    CYesAllNoDlg(const char* caption, const char* message, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // The box has no OK: Enter answers through its default button only.
    void OnOK() override {}

    CString m_caption;
    CString m_message;
};
