#pragma once
// The properties of one external key panel: whether its LEDs are
// acknowledged and the controller signals that enable and dim it. The
// dialog edits a copy of the panel (its keys, LEDs and text strips travel
// in the copy unchanged) and writes the whole copy over the panel on OK.

#include "project/DKkey.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CIOControls.h"

class DiaKkeyProperties : public CDiaGeneral {
    DECLARE_DYNAMIC(DiaKkeyProperties)
public:
    enum : UINT {
        IDD = 652,
        IDC_LED_ACK = 1000,
        IDC_ENABLE_LABEL = 1001,
        IDC_ENABLE = 1002,
        IDC_ENABLE_BUTTON = 1003,
        IDC_ENABLE_NAME = 1004,
        IDC_DIM_LABEL = 1005,
        IDC_DIM = 1006,
        IDC_DIM_BUTTON = 1007,
        IDC_DIM_NAME = 1008,
    };

    // The panel is not owned.
    explicit DiaKkeyProperties(DKkey* panel, CWnd* parent = nullptr);

    int GetBinding(int index, DiaCtrlBinding& binding) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;
    void UpdateViews() override;

private:
    DKkey m_copy;
    DKkey* m_live;
    int m_ledAck = 0;
    CIOEdit m_edits[2];
    CIOButton m_buttons[2];
    CIOControls m_groups[2];
};

// Runs the dialog on the panel; true after OK.
bool RunKeyPanelPropertiesDialog(DKkey* panel);
