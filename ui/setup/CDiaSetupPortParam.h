#pragma once
// The port dialogs of the setup: the line settings of one built-in port
// ("Port parameters"), which port serves which function ("Port
// selections") and the two controller signals of the no-protocol mode
// ("No protocol mode").

#include "platform/base/CString.h"
#include "project/DPortSel.h"
#include "project/DSetupNoProt.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"

class CComboBox;
class DPortConfig;

// The parity radio index (none, even, odd) and the field's value (1 none,
// 3 even, 2 odd); no selection is value 0 and back.
int ParityIndexToValue(int index);
int ParityValueToIndex(int value);

class CDiaSetupPortParam : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupPortParam)
public:
    enum : UINT {
        IDD = 408,
        IDC_BAUD = 189,
        IDC_BAUD_LABEL = 201,
        IDC_CONNECTION = 190,
        IDC_CONNECTION_LABEL = 1371,
        IDC_PARITY_FRAME = 203,
        IDC_PARITY_NONE = 196,
        IDC_PARITY_EVEN = 193,
        IDC_PARITY_ODD = 195,
        IDC_DATABITS_FRAME = 205,
        IDC_DATABITS_7 = 197,
        IDC_DATABITS_8 = 198,
        IDC_STOPBITS_FRAME = 204,
        IDC_STOPBITS_1 = 199,
        IDC_STOPBITS_2 = 200,
    };

    // Built-in port 1 or 2 of the current project's setup.
    explicit CDiaSetupPortParam(int port, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* dx) override;
    void PreInitDialog() override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;

private:
    DPortConfig* m_config;
    DPortConfig* m_other;
    int m_port;
    CString m_baudText, m_connectionText;
    int m_parity = -1, m_dataBits = -1, m_stopBits = -1;
};

class CDiaSetupPortSelection : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupPortSelection)
public:
    enum : UINT {
        IDD = 409,
        IDC_PRINTER = 986,
        IDC_NOPROT = 988,
        IDC_TRANSP = 992,
        IDC_TOOLS = 994,
        IDC_TOOLS_LABEL = 993,
        IDC_NETWORK = 996,
        IDC_TCPIP1 = 998,
        IDC_TCPIP2 = 1000,
        IDC_MODEM = 1002,
        IDC_PLC2 = 1004,
        IDC_KEYLANE = 1006,
        IDC_KEYLANE_LABEL = 1005,
        IDC_PLC1 = 990,
    };

    explicit CDiaSetupPortSelection(CWnd* parent = nullptr);

    void InitControls() override;
    int Validate() override;
    void Apply() override;

private:
    struct Row {
        DPortSel::PortField* field;
        UINT combo;
        UINT label;
    };
    // The rows in the order of the checks.
    std::vector<Row> Rows();
    CComboBox* Combo(UINT id);
    void StoreTexts();
    void OnSelected(const Row& row);

    DPortSel m_copy;
};

class CDiaSetupNoProt : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupNoProt)
public:
    enum : UINT {
        IDD = 417,
        IDC_CTRL_LABEL = 155,
        IDC_CTRL = 139,
        IDC_CTRL_BUTTON = 163,
        IDC_CTRL_NAME = 146,
        IDC_ON_LABEL = 990,
        IDC_ON = 991,
        IDC_ON_BUTTON = 992,
        IDC_ON_NAME = 993,
    };

    explicit CDiaSetupNoProt(CWnd* parent = nullptr);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;
    void UpdateViews() override;

private:
    DSetupNoProt* m_live;
    // Validation parses into this copy, so that a refused pair (or Cancel)
    // leaves the project's fields alone.
    DSetupNoProt m_copy;
    CIOEdit m_edits[2];
    CIOButton m_buttons[2];
    CIOControls m_groups[2];
};

// The launchers: true after OK.
bool RunPortParameters1Dialog();
bool RunPortParameters2Dialog();
bool RunPortSelectionDialog();
bool RunNoProtocolModeDialog();
