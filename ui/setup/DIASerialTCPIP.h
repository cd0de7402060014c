#pragma once
// The further settings of a serial TCP/IP connection, each opened by a
// button of the serial connection's dialog on that dialog's copy of the
// connection: the addressing, the modem, the logon script and the PPP
// options. The addressing and PPP dialogs work on a copy of their own and
// hand it over on OK, so a refused or cancelled entry leaves nothing
// behind; the modem and script dialogs write on OK.

#include "project/DSetupNetConnections.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/setup/CIPEdit.h"

class DIASerialTCPIP : public CDiaGeneral {
    DECLARE_DYNAMIC(DIASerialTCPIP)
public:
    enum : UINT {
        IDD = 440,
        IDC_HOST = 1106,
        IDC_ADDRESS = 1098,
        IDC_SUBNET = 1099,
        IDC_GATEWAY = 1100,
        IDC_DNS1 = 1101,
        IDC_DNS2 = 1102,
    };

    DIASerialTCPIP(DSetupNetConn* connection, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    void StoreBindings() override {}
    void LoadBindings() override {}
    void InitControls() override;
    // Takes the addresses into the own copy and tests them.
    int ValidateAndApply() override;
    void Apply() override;

private:
    DSetupNetConn* m_connection;
    DSetupNetConn m_own;
    CIPEdit m_edits[5];
};

class DIASerialTCPIPModem : public CDiaGeneral {
    DECLARE_DYNAMIC(DIASerialTCPIPModem)
public:
    enum : UINT {
        IDD = 441,
        IDC_ENABLE = 1109,
        IDC_IDLE = 1110,
        IDC_PHONE = 1111,
        IDC_SETUP_STRING = 909,
    };

    DIASerialTCPIPModem(DSetupNetConn* connection, CWnd* parent = nullptr);

    void InitControls() override;
    void Apply() override;

private:
    void enableEdits();

    DSetupNetConn* m_connection;
};

class DIASerialTCPIPLogonScript : public CDiaGeneral {
    DECLARE_DYNAMIC(DIASerialTCPIPLogonScript)
public:
    enum : UINT {
        IDD = 442,
        IDC_SCRIPT = 1112,
    };
    // The characters a script line keeps at most.
    static constexpr int kLineLength = 256;

    DIASerialTCPIPLogonScript(DSetupNetConn* connection, CWnd* parent = nullptr);

    void InitControls() override;
    // The terminal's check of the script: too long a script or line is
    // refused with its text.
    int Validate() override;
    void Apply() override;

private:
    // The first ten lines of the edit into the rows of a connection.
    void storeLines(DSetupNetConn& connection);

    DSetupNetConn* m_connection;
};

class CDiaSetupPPPAdvanced : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupPPPAdvanced)
public:
    enum : UINT {
        IDD = 500,
        IDC_VJ = 1095,
        IDC_REQUEST_REMOTE = 1096,
        IDC_REMOTE = 1092,
        IDC_REMOTE_GATEWAY = 1084,
        IDC_REQUEST_LOCAL = 1097,
        IDC_LOCAL = 1093,
    };

    CDiaSetupPPPAdvanced(DSetupNetConn* connection, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    void StoreBindings() override {}
    void LoadBindings() override {}
    void InitControls() override;
    // Takes the settings into the own copy and tests the requested
    // addresses.
    int ValidateAndApply() override;
    void Apply() override;

private:
    void enableEdits();

    DSetupNetConn* m_connection;
    DSetupNetConn m_own;
    CIPEdit m_remote, m_local;
};
