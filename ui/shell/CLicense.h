#pragma once
// The licence text: "license.txt" beside the program, shown read-only. The
// About box opens it in the edition that ships a licence text.

#include "platform/ui/Dialog.h"

class CLicense : public CDialog {
public:
    enum : UINT { IDD = 646 };
    enum : int { IDC_LICENCE_TEXT = 1520 };

    // Reads the file; one that cannot be read is reported and leaves the
    // text empty.
    explicit CLicense(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;

    // The file's lines, each ended by the soft line break "\r\r\n".
    CString m_text;
};
