#pragma once
// "New name": a short name that becomes a file name (a new colour scheme's
// name). OK takes only a name of 1 to 8 characters from the letters A-Z and
// a-z, the digits, "!", "#", "-", "_" and the window characters 196, 197,
// 214, 228, 229 and 246; a refused name is told in a message box and the
// dialog stays open. Cancel puts the name shown at start back into m_name.

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CDiaNewFilename : public CDialog {
    DECLARE_DYNAMIC(CDiaNewFilename)
public:
    enum : UINT { IDD = 378 };
    enum : int { IDC_NAME = 528, IDC_LABEL = 868 };

    explicit CDiaNewFilename(CWnd* parent = nullptr);

    // The name shown at start.
    void SetName(const char* name) { m_name = name; }
    // The dialog's caption and the label of the group box around the edit.
    void SetTexts(const char* caption, const char* label);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;

    // The string number of the refusal of a name; 0 for a valid name.
    static UINT CheckName(const CString& name);

    CString m_name;

private:
    void SelectName();

    CString m_initialName;
    CString m_errorText;
    CString m_errorCaption;
    CString m_caption;
    CString m_label;
    CEdit m_edit;
};
