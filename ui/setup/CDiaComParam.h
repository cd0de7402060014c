#pragma once
// "Communication Parameters": how the program reaches the terminal for a
// transfer. Edits the program's transfer-port settings (the PC's serial
// port and line, retries, time-out, and whether transfers go over a serial
// line, TCP/IP or a modem) and "Speed set manually", which lives for the
// program run only.

#include "platform/base/CString.h"
#include "ui/framework/CDiaGeneral.h"

#include <vector>

class DZPPort;
class Terminal;

// "Speed set manually": off when the program starts, never saved.
int IsTransferSpeedSetManually();
void SetTransferSpeedSetManually(int on);

class CDiaComParam : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaComParam)
public:
    enum : UINT {
        IDD = 164,
        IDC_PORT = 188,
        IDC_PORT_LABEL = 194,
        IDC_BAUD = 189,
        IDC_BAUD_LABEL = 201,
        IDC_TIMEOUT = 526,
        IDC_TIMEOUT_LABEL = 202,
        IDC_RETRIES = 453,
        IDC_RETRIES_LABEL = 445,
        IDC_PARITY_FRAME = 203,
        IDC_PARITY_NONE = 196,
        IDC_PARITY_EVEN = 193,
        IDC_PARITY_ODD = 195,
        IDC_DATABITS_FRAME = 205,
        IDC_DATABITS_8 = 198,
        IDC_STOPBITS_FRAME = 204,
        IDC_STOPBITS_1 = 199,
        IDC_STOPBITS_2 = 200,
        IDC_MANUAL_SPEED = 752,
        IDC_USE_TCPIP = 1064,
        IDC_USE_SERIAL = 1065,
        IDC_USE_MODEM = 1066,
        IDC_PROTOCOL_GROUP = 1073,
    };

    // On the program's settings (DMain's transfer port).
    explicit CDiaComParam(CWnd* parent = nullptr);
    CDiaComParam(DZPPort& port, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    void PreInitDialog() override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;

    // Enables the controls for the chosen protocol and "Speed set manually".
    void UpdateEnabling();

private:
    // The radio of the protocol as the dialog shows it.
    enum { kTcp = 0, kSerial = 1, kModem = 2 };
    int ProtocolChoice() const;
    void SelectProtocol(int choice);
    void OnManualSpeed();
    void OnModem();
    Terminal* Model() const;
    // A port name with the device it reaches (empty when none was found).
    struct Port {
        int value;
        CString device;
    };
    void FindPorts();
    static CString PortText(const Port& port);

    DZPPort* m_port;
    CString m_portText, m_baudText;
    unsigned m_timeout = 0, m_retries = 0;
    int m_parity = 0;   // radio: 0 none, 1 even, 2 odd
    int m_dataBits = 0; // radio: 0 "8"
    int m_stopBits = 0; // radio: 0 one, 1 two
    int m_manual = 0;
    int m_protocol = kSerial;
    std::vector<Port> m_ports;
};

// Runs the communication settings on the program's settings; true after OK.
bool RunCommParametersDialog();
