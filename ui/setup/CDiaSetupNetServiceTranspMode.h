#pragma once
// The transparent mode of the terminal setup: which controller a
// programming tool reaches, transparent or passthrough, the time-out and,
// where the terminal runs transparent mode as a network service, that
// service's port and protocol. The older models that run it on a serial
// port only set the port's station number instead.

#include "platform/base/CString.h"
#include "project/DSetupNetServices.h"
#include "project/DSetupSerialServices.h"
#include "ui/framework/CDiaGeneral.h"

#include <memory>

class CDiaSetupNetServiceTranspMode : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaSetupNetServiceTranspMode)
public:
    enum : UINT {
        IDD = 533,
        IDC_PORT = 1375,
        IDC_UDP = 1373,
        IDC_TCP = 1374,
        IDC_CONTROLLER1 = 1455,
        IDC_CONTROLLER2 = 1456,
        IDC_TRANSPARENT = 1458,
        IDC_PASSTHROUGH = 1459,
        IDC_TIMEOUT = 526,
    };

    // The service may be null (the terminal has none); ipMode enables its
    // port and protocol.
    CDiaSetupNetServiceTranspMode(DSetupNetServiceTranspMode* service, DSetupTranspCfg* config, int ipMode,
                                  CWnd* parent = nullptr);

    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;

private:
    void updateControls();
    void onController();

    DSetupNetServiceTranspMode* m_service;
    DSetupTranspCfg* m_config;
    std::unique_ptr<DSetupNetServiceTranspMode> m_serviceCopy;
    DSetupTranspCfg m_configCopy;
    int m_ipMode;
    bool m_ethernet;
    unsigned m_port = 0;
    int m_protocol = 1;
    unsigned m_timeOut = 0;
    int m_controller = 0;
    int m_mode = 0;
};

// The station number of the port the transparent mode runs on.
class CDiaTranspMode : public CDialog {
    DECLARE_DYNAMIC(CDiaTranspMode)
public:
    enum : UINT {
        IDD = 514,
        IDC_STATION = 191,
        IDC_SPIN = 1328,
    };
    static constexpr int kLastStation = 32;

    explicit CDiaTranspMode(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    unsigned m_station = 0;
};

// Opens the transparent mode's dialog of the current model: the network
// one where transparent mode runs over a TCP/IP connection or as a network
// service, the station dialog on models "50" and "90", else none (false).
// True after OK.
bool RunTransparentModeDialog();
