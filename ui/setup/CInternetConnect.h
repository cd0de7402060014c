#pragma once
// "Connect to Internet": whether the driver download connects directly or
// through the system's proxy configuration. The answer is kept in the
// profile ("Settings", "UseDirectInternetConnection": "Yes" or "No") and
// proposed the next time; closing the dialog without OK writes nothing.

#include "platform/ui/Dialog.h"

class CInternetConnect : public CDialog {
    DECLARE_DYNAMIC(CInternetConnect)
public:
    enum : UINT { IDD = 547 };
    enum : int { IDC_DIRECT = 1392 };

    explicit CInternetConnect(CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // 1 for a direct connection, 0 for the system's proxy configuration;
    // read after the dialog.
    int m_direct = 0;
};
