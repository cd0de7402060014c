#pragma once
// "Project Settings": the terminal model, the controller drivers of
// controller 1 and 2 and the colour scheme of a project. It edits the
// current project (mode 0, "Project settings...") or, as the first step of
// File New, a fresh project (mode 1) that OK replaces by one of the chosen
// model and driver; that project is then the current one. A change of model
// converts the project: what the new model cannot show goes after a
// question, and views of kinds the model cannot edit close.

#include "drivers/DriverSelection.h"
#include "platform/base/CString.h"
#include "platform/ui/Controls.h"
#include "ui/framework/CColorButton.h"
#include "ui/framework/CDiaGeneral.h"

#include <memory>

class DProject;
class Terminal;

class CDiaProjSet : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaProjSet)
public:
    enum : UINT { IDD = 184 };
    enum : int {
        IDC_TERMINAL_GROUP = 1040,
        IDC_CONTROLLER1_GROUP = 1041,
        IDC_CONTROLLER2_GROUP = 1043,
        IDC_SCHEME_GROUP = 1042,
        IDC_TERMINAL_TEXT = 1004,
        IDC_CONTROLLER1_TEXT = 1005,
        IDC_CONTROLLER2_TEXT = 1008,
        IDC_SCHEME_TEXT = 1006,
        IDC_CHANGE_TERMINAL = 1007,
        IDC_CHANGE_CONTROLLER1 = 978,
        IDC_CHANGE_CONTROLLER2 = 979,
        IDC_CHANGE_SCHEME = 483,
        IDC_TERMINAL = 480,
        IDC_SCHEME = 865,
        IDC_CONTROLLER1_EDIT = 520,
    };
    enum Mode : int { MODE_CURRENT = 0, MODE_NEW = 1 };

    explicit CDiaProjSet(CWnd* parent = nullptr);
    CDiaProjSet(int mode, CWnd* parent = nullptr);
    // A new-project run that did not end with OK takes its fresh project
    // away and makes the previous project current again.
    ~CDiaProjSet() override;

    int GetMode() const { return m_mode; }
    // The project edited: the current one, or in mode 1 the fresh one
    // (after OK the one made for the chosen model).
    DProject* GetEditedProject() const { return m_project; }
    int GetTerminalId() const { return m_terminalId; }
    const CString& GetModelName() const { return m_modelName; }
    const DriverSelection& GetSelection1() const { return m_selection1; }
    const DriverSelection& GetSelection2() const { return m_selection2; }
    const CString& GetSchemeName() const { return m_schemeName; }
    // Whether OK changed the project.
    int IsApplied() const { return m_applied; }
    CColorButton& GetController2Button() { return m_controller2Button; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    int Validate() override;
    void Apply() override;
    void OnOK() override;

protected:
    void PreInitDialog() override;

private:
    void Construct();
    // The terminal static, the controller texts and the scheme static.
    void ShowValues();
    void OnChangeTerminal();
    void OnTerminalSelected();
    void OnChangeController(int controller);
    void OnChangeScheme();
    void OnSchemeChosen();
    // Fills or empties and enables or disables the colour-scheme controls
    // for the temporary terminal.
    void UpdateSchemeControls();
    // Selects the name in the scheme list (entry 0 when it is not there)
    // and shows it.
    void SelectScheme(const CString& ansiName);
    void UpdateController2State();
    bool HasColorSchemes(Terminal* terminal) const;
    // Closes every view of the active document that the new model cannot
    // edit.
    void CloseUnsupportedViews();
    // Setup parts that the model adds get their defaults.
    void ResetAddedSetupParts(Terminal* oldTerminal);
    // A new project for the chosen model and first driver takes the place
    // of the fresh one; false (the fresh one kept) when it cannot be made.
    bool ReplaceWithNewProject();
    // The chosen colour scheme is remembered for the model and loaded; a
    // new project's default alarm group and blocks take it. A model without
    // schemes loads none.
    void ApplyChosenScheme(DProject* project);

    int m_mode = MODE_CURRENT;
    int m_terminalId = 0;
    CString m_modelName;
    DriverSelection m_selection1;
    DriverSelection m_selection2;
    CString m_terminalText;
    CString m_controller1Text;
    CString m_controller2Text;
    CString m_schemeText;
    CString m_schemeName;
    int m_applied = 0;
    // Validate ended with the user's refusal: the dialog closes as Cancel.
    bool m_declined = false;
    DProject* m_project = nullptr;
    DProject* m_previousProject = nullptr;
    std::unique_ptr<Terminal> m_terminal;

    CComboBox m_terminalCombo;
    CComboBox m_schemeCombo;
    CColorButton m_controller2Button;
};

// "Project settings..." on the current project; FALSE without one or when
// the user cancelled.
BOOL RunProjectSettingsDialog();
