#pragma once
// The modem settings of the terminal setup: the control block register,
// the init string, the time-out, ten phone numbers and the dial mode. The
// dialog edits a copy and writes it back on OK.

#include "platform/base/CString.h"
#include "project/DSetupSerialServices.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"

class CDlgSetupModem : public CDiaGeneral {
    DECLARE_DYNAMIC(CDlgSetupModem)
public:
    enum : UINT {
        IDD = 401,
        IDC_CONTROL_LABEL = 972,
        IDC_CONTROL = 973,
        IDC_CONTROL_BUTTON = 907,
        IDC_CONTROL_NAME = 974,
        IDC_INIT_LABEL = 912,
        IDC_INIT = 913,
        IDC_TIMEOUT_LABEL = 202,
        IDC_TIMEOUT = 526,
        IDC_PHONE_LABEL_FIRST = 915,
        IDC_PHONE_FIRST = 925,
        IDC_DIAL_FRAME = 909,
        IDC_PULSE = 910,
        IDC_TONE = 911,
    };

    explicit CDlgSetupModem(CWnd* parent = nullptr);

    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;

private:
    DSetupModem* m_live;
    DSetupModem m_copy;
    CIOEdit m_controlEdit;
    CIOButton m_controlButton;
    CIOControls m_control;
    CString m_init;
    unsigned m_timeOut = 30;
    int m_dialMode = 0;
    CString m_phone[DSetupModem::PHONE_NUMBERS];
};

// The launcher: true after OK; false without a project.
bool RunModemSettingsDialog();
