#pragma once
// "TCP/IP Transfer": asked before a transfer over TCP/IP. The terminal's
// host address, its terminal control port and transfer port and the login;
// the answers are stored in the project (the password only when the user
// asks for it) and the typed password is handed to the caller.

#include "platform/base/CString.h"
#include "platform/ui/Dialog.h"

class DProject;

// The host address with the leading zeros of its second to fourth group
// taken out ("192.168.001.010" gives "192.168.1.10").
CString CleanHostAddress(const CString& text);

class CDiaTCPIPTransfer : public CDialog {
    DECLARE_DYNAMIC(CDiaTCPIPTransfer)
public:
    enum : UINT {
        IDD = 433,
        IDC_HOST = 1066,
        IDC_CONTROL_PORT = 1071,
        IDC_TRANSFER_PORT = 1069,
        IDC_USER = 1067,
        IDC_PASSWORD = 1068,
        IDC_SAVE_PASSWORD = 1070,
    };

    // project may be null; password receives the typed password after OK;
    // permission is the transfer dialog's RUN/TRANSFER switching choice.
    CDiaTCPIPTransfer(DProject* project, const char* caption, CString* password, int permission,
                      CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    // The address of TCP/IP connection 1 when it is on a port, else of
    // connection 2 when that is; else empty.
    CString GetPanelAddress() const;
    // Connection 2's address when it is on a port; else empty.
    CString GetSecondConnectionAddress() const;
    // A TCP/IP connection on an Ethernet port set up by hand.
    bool HasManualEthernetConnection() const;

private:
    DProject* m_project;
    CString m_caption;
    CString* m_passwordOut;
    int m_permission;
    CString m_host, m_user, m_password;
    unsigned m_controlPort = 0, m_transferPort = 0;
    int m_savePassword = 0;
};
