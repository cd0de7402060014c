#pragma once
// The two dialogs of one TCP/IP connection of the terminal: over an
// Ethernet port ("TCP/IP Network Connection": name and addressing) and
// over a serial port with PPP ("Serial TCP/IP Connection": role, login,
// controller signals and the buttons of the further settings). Each edits
// a copy of the project's connection of its number and writes it back on
// OK.

#include "platform/base/CString.h"
#include "project/DSetupNetConnections.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"
#include "ui/setup/CIPEdit.h"

#include <memory>

// The controls of the addressing of a connection: the host configuration
// list and the five address edits.
struct TCPIPAddressControls {
    int host, address, subnet, gateway, dns1, dns2;
};
// Fills the list with the configuration types and selects the
// connection's; shows its addresses.
void LoadTCPIPAddresses(CDialog* dialog, const TCPIPAddressControls& ids, const DSetupNetConn& connection);
// "Manual" enables the five edits, "RARP" all but the address, any other
// type none.
void EnableTCPIPAddresses(CDialog* dialog, const TCPIPAddressControls& ids);
void StoreTCPIPAddresses(CDialog* dialog, const TCPIPAddressControls& ids, DSetupNetConn& connection);
// Tests the gateway, the address, both name servers and the subnet mask
// in that order, enabled or not; the first refused says "Bad IP address"
// and takes the focus. 1 when all pass.
int CheckTCPIPAddresses(CDialog* dialog, const TCPIPAddressControls& ids, const DSetupNetConn& connection);
// "Bad IP address", with the focus on the control.
void ReportBadIPAddress(CDialog* dialog, int id);

class DIASetupTCPIPEthConn : public CDiaGeneral {
    DECLARE_DYNAMIC(DIASetupTCPIPEthConn)
public:
    enum : UINT {
        IDD = 439,
        IDC_NAME = 1092,
        IDC_HOST = 1093,
        IDC_ADDRESS = 1088,
        IDC_SUBNET = 1094,
        IDC_GATEWAY = 1089,
        IDC_DNS1 = 1090,
        IDC_DNS2 = 1091,
    };

    // Connection 1 or 2 of the current project.
    explicit DIASetupTCPIPEthConn(int number, CWnd* parent = nullptr);
    ~DIASetupTCPIPEthConn() override;

    void DoDataExchange(CDataExchange* dx) override;
    void StoreBindings() override {}
    void LoadBindings() override {}
    int ValidateAndApply() override;
    void InitControls() override;

private:
    static const TCPIPAddressControls kIds;
    std::unique_ptr<DSetupNetConn> m_copy;
    CIPEdit m_address, m_subnet, m_dns1, m_dns2;
};

class DIASetupTCPIPSerConn : public CDiaGeneral {
    DECLARE_DYNAMIC(DIASetupTCPIPSerConn)
public:
    enum : UINT {
        IDD = 437,
        IDC_NAME = 1073,
        IDC_PROTOCOL = 1074,
        IDC_CLIENT = 1086,
        IDC_SERVER = 1087,
        IDC_BOTH = 1089,
        IDC_MODEM = 1083,
        IDC_TCPIP = 1077,
        IDC_USER_LABEL = 1084,
        IDC_USER = 1082,
        IDC_PASSWORD_LABEL = 1085,
        IDC_PASSWORD = 1068,
        IDC_CONNECT_LABEL = 1377,
        IDC_CONNECT = 1378,
        IDC_CONNECT_BUTTON = 1379,
        IDC_CONNECT_NAME = 1380,
        IDC_CONNECTED_LABEL = 304,
        IDC_CONNECTED = 305,
        IDC_CONNECTED_BUTTON = 318,
        IDC_CONNECTED_NAME = 319,
        IDC_USE_SCRIPT = 1079,
        IDC_CONNECT_AT_BOOT = 1081,
        IDC_EDIT_SCRIPT = 1080,
        IDC_PPP_FRAME = 1102,
        IDC_NONE = 1103,
        IDC_PAP = 1104,
        IDC_CHAP = 1105,
        IDC_ACCOUNTS = 1308,
        IDC_ADVANCED = 1307,
    };

    explicit DIASetupTCPIPSerConn(int number, CWnd* parent = nullptr);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void StoreBindings() override;
    void LoadBindings() override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;
    void UpdateViews() override;

    const DSetupNetConn& GetCopy() const { return m_copy; }

private:
    enum Role { kClient = 0, kServer = 1, kBoth = 2 };
    int role() const;
    // Stores the controls, then enables them by the copy.
    void refresh();
    void onRole(int role);
    void onAdvanced();
    template <class SubDialog>
    bool runSubDialog(bool storeFirst);

    DSetupNetConn m_copy;
    int m_number;
    bool m_loaded = false;
    CIOEdit m_signalEdits[2];
    CIOButton m_signalButtons[2];
    CIOControls m_signals[2];
};

// Opens the dialog of connection 1 or 2 of the current project: the serial
// one when the port selection puts the connection on a built-in serial
// port, else the Ethernet one; nothing (false) when the model has no such
// port-selection entry. True after OK.
bool RunTCPIPConnectionDialog(int number);
// Whether the model has the port-selection entry of connection 1 or 2.
bool TCPIPConnectionAvailable(int number);
