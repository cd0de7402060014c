#pragma once
// The terminal's own communication and operation settings:
// "Controller Communications" (the serial settings of the controller port,
// the network port or the printer/transparent/no-protocol port), "Online
// Settings" and "Terminal Options".

#include "docmodel/DFColor.h"
#include "platform/base/CString.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/CDiaGeneral.h"

class DCommPort;
class DNetPort;
class DPLCPort;
class DPTNPort;
class DSetupOnline;
class DSetupUI;

class CDiaSetupPort : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupPort)
public:
    enum Variant : int { kController = 0, kNetwork = 1, kPrinter = 2 };
    enum : UINT {
        IDD = 112,
        IDC_PORT = 188,
        IDC_PORT_LABEL = 194,
        IDC_BAUD = 189,
        IDC_BAUD_LABEL = 201,
        IDC_STATION_COMBO = 190,
        IDC_STATION = 191,
        IDC_STATION_LABEL = 202,
        IDC_USE_C24 = 206,
        IDC_THIS_NODE = 209,
        IDC_THIS_NODE_LABEL = 208,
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
    // The serial expansion card whose network port leaves the port alone.
    static constexpr int kCardType3 = 3;

    // The port of the current project's setup that the variant edits.
    explicit CDiaSetupPort(int variant, CWnd* parent = nullptr);
    CDiaSetupPort(int variant, int cardType, CWnd* parent);

    void DoDataExchange(CDataExchange* dx) override;
    void PreInitDialog() override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;

private:
    // Whether the variant edits the port field (not for the network port
    // of a type-3 card).
    bool EditsPort() const;
    void OnUseC24();
    void LoadLine(const DCommPort& port);

    int m_variant;
    int m_cardType = 0;
    DCommPort* m_port = nullptr;
    DPLCPort* m_plc = nullptr;
    DNetPort* m_net = nullptr;
    DPTNPort* m_ptn = nullptr;
    CString m_portText, m_baudText, m_stationText, m_station, m_thisNode;
    int m_useC24 = 0;
    int m_parity = -1, m_dataBits = -1, m_stopBits = -1;
};

class CDiaSetupOnline : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupOnline)
public:
    enum : UINT { IDD = 102, IDC_TIME_CHANNELS = 101 };

    explicit CDiaSetupOnline(CWnd* parent = nullptr);

    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    DSetupOnline* m_online;
    int m_timeChannels = 0;
};

class CDiaSetupTerminal : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupTerminal)
public:
    enum : UINT {
        IDD = 105,
        IDC_SCREEN_SAVE = 117,
        IDC_SCREEN_SAVE_LABEL = 116,
        IDC_BEEP = 112,
        IDC_REPEAT = 113,
        IDC_WINDOW_COLOR = 572,
        IDC_FG_COLOR = 567,
        IDC_BG_COLOR = 570,
        IDC_KEY_DELAY = 528,
        IDC_KEY_DELAY_LABEL = 677,
        IDC_TREND_FRAME = 1386,
        IDC_TREND_CHANGED = 1384,
        IDC_TREND_ALL = 1387,
        IDC_DELIMITER_FRAME = 1507,
        IDC_DELIMITER_TAB = 1385,
        IDC_DELIMITER_SEMICOLON = 1389,
        IDC_DELIMITER_COMMA = 1388,
    };

    explicit CDiaSetupTerminal(CWnd* parent = nullptr);

    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    void PreInitDialog() override;
    void InitControls() override;

private:
    DSetupUI* m_ui;
    unsigned m_screenSave = 0, m_keyDelay = 0;
    int m_beep = 0, m_repeat = 0, m_trend = 0, m_delimiter = 0;
    DFColor m_windowColor, m_fgColor, m_bgColor;
    CColorSelectButton m_windowButton, m_fgButton, m_bgButton;
};

// The launchers: true after OK. The network port's does nothing on a
// terminal without a network-port encoder or with loadable drivers.
bool RunControllerPortDialog();
bool RunPrinterPortDialog();
bool RunNetworkPortDialog();
bool RunOnlineSettingsDialog();
bool RunTerminalOptionsDialog();
