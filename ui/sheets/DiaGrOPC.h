#pragma once
// The command button's sheet and its two pages. "General" holds the
// signal, the signal mask and the OFF and ON symbols chosen from the
// project's and the model's symbols, with a preview and the size;
// "Access" holds operator input, the command signal, the codes sent
// and the security level. The sheet owns the signal's and the command
// signal's address groups; after the write-back the button's mask is
// always four upper-case hexadecimal digits.

#include "platform/ui/Controls.h"
#include "ui/framework/CIOControls.h"
#include "ui/framework/CVOXComboBox.h"
#include "ui/sheets/DiaGrSymbolSheets.h"
#include "ui/sheets/DiaInputPages.h"
#include "ui/sheets/ObjectSheet.h"

class DGrOPC;

class DiaGrOBCGeneral : public DiaGrSymbolSizePage {
    DECLARE_DYNAMIC(DiaGrOBCGeneral)
public:
    enum : UINT { IDD = 321 };
    enum : int {
        IDC_SIGNAL_LABEL = 337,
        IDC_ADDRESS = 338,
        IDC_IO_BUTTON = 339,
        IDC_IO_NAME = 340,
        IDC_MASK_LABEL = 649,
        IDC_MASK = 638,
        IDC_OFF_LABEL = 648,
        IDC_OFF = 639,
        IDC_ON_LABEL = 647,
        IDC_ON = 640,
    };
    DiaGrOBCGeneral();

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    // A mask whose first four characters are not all hexadecimal digits
    // keeps the page, with the mask edit focused.
    BOOL OnKillActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The members the sheet binds.
    CString m_offText;
    CString m_onText;
    CString m_mask;
    // The name last previewed (window code page).
    CString m_previewed;

    CVOXComboBox& GetOffCombo() { return m_off; }
    CVOXComboBox& GetOnCombo() { return m_on; }
    CEdit& GetMaskEdit() { return m_maskEdit; }

protected:
    std::unique_ptr<DGrObject> makeSizedObject() const override;

private:
    DGrOPC* button() const;
    // The combo's symbol: its selected entry when that was just chosen,
    // else its text; in the terminal code page.
    CString comboSymbol(const CVOXComboBox& combo) const;
    void onComboNotification(int id, UINT code);

    CIOEdit m_address;
    CIOButton m_ioButton;
    CWnd m_ioName;
    CEdit m_maskEdit;
    CVOXComboBox m_off;
    CVOXComboBox m_on;
    // The combo whose selection was just chosen (its selected entry
    // counts), or null.
    const CVOXComboBox* m_choosing = nullptr;
};

class DiaGrOBCInput : public DiaInputMini {
    DECLARE_DYNAMIC(DiaGrOBCInput)
public:
    enum : UINT { IDD = 612 };
    enum : int {
        IDC_OPTIONS = 646,
        IDC_COMMAND_LABEL = 643,
        IDC_COMMAND = 651,
        IDC_COMMAND_BUTTON = 652,
        IDC_COMMAND_NAME = 653,
        IDC_CODE_OFF_LABEL = 644,
        IDC_CODE_OFF = 654,
        IDC_CODE_ON_LABEL = 645,
        IDC_CODE_ON = 655,
    };
    // The sheet's group of the command signal.
    explicit DiaGrOBCInput(CIOControls* command);

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    // The command signal, also when the page was never shown.
    int Validate(CPropertySheetGeneral* sheet, PageValidationResult& result) override;
    // The address edit, also when the check brought the page up.
    void FocusResultControl(PageValidationResult& result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The members the sheet binds.
    CString m_codeOff;
    CString m_codeOn;

    CWnd& GetCodeOffEdit() { return m_codeOffEdit; }
    CWnd& GetCodeOnEdit() { return m_codeOnEdit; }

private:
    DGrOPC* button() const;

    CIOControls* m_command;
    bool m_failed = false;
    CIOEdit m_commandEdit;
    CIOButton m_commandButton;
    CWnd m_commandName;
    CEdit m_codeOffEdit;
    CEdit m_codeOnEdit;
};

// "OBC": General, Access, Dynamics.
class DiaGrOPC : public ObjectSheet {
    DECLARE_DYNAMIC(DiaGrOPC)
public:
    explicit DiaGrOPC(DBase* object);
    ~DiaGrOPC() override;

    // The write-back, then the document object's mask as four upper-case
    // hexadecimal digits.
    void BeforeApply() override;

    CIOControls* GetCommandGroup() { return &m_command; }

    DiaGrOBCGeneral* general;
    DiaGrOBCInput* access;

protected:
    void WriteBackFirst() override;
    void WriteBackExtra() override;

private:
    CIOControls m_command;
};
