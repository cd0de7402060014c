#pragma once
// The "Access" pages of the object sheets: operator input and the
// security level. The level combo ("0" to "8") and the user-name combo
// (an empty entry, then the eight user names) always show the same index;
// the level is stored through the sheet's binding of the level combo.
//   DiaInputMini          the input check box and the level;
//   DiaGrAnaNumericInput  the same with the input range (analog numeric);
//   DiaInputSecurity      the input range and the level, no check box;
//   DiaGrDiagramInput     the analog numeric's with the input direction
//                         (the numeric table).
// Clearing the input check box sets the level to "0" and disables the
// level controls.

#include "platform/ui/Controls.h"
#include "ui/framework/CPropertySheetGeneral.h"
#include "ui/framework/CVOXComboBox.h"

class DDataField;

class DiaInputMini : public CPropertyPageGeneral {
    DECLARE_DYNAMIC(DiaInputMini)
public:
    enum : UINT { IDD = 602 };
    enum : int {
        IDC_INPUT = 336,
        IDC_LEVEL_LABEL = 573,
        IDC_LEVEL = 608,
        IDC_NAME = 609,
        IDC_MIN_LABEL = 153,
        IDC_MAX_LABEL = 154,
        IDC_MIN = 224,
        IDC_MAX = 225,
    };

    explicit DiaInputMini(UINT captionId);

    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnNameSelChange();
    void OnLevelSelChange();
    void OnInputCheck();
    // Enables or disables the level controls; disabling sets level "0".
    // Nothing without a supported security level field.
    void EnableInput(int on);

    // Set by the alarm banner sheet: the check box edits acknowledgement.
    int AcknowledgeMode = 0;

    // The members the sheet binds.
    int m_input = 0;
    CString m_levelText;
    CString m_nameText;
    double m_min = 0.0;
    double m_max = 0.0;

    CButton& GetInputCheck() { return m_inputCheck; }
    CComboBox& GetLevelCombo() { return m_levelCombo; }
    CVOXComboBox& GetNameCombo() { return m_nameCombo; }
    CEdit& GetMinEdit() { return m_minEdit; }
    CEdit& GetMaxEdit() { return m_maxEdit; }
    CWnd& GetLevelLabel() { return m_levelLabel; }
    CWnd& GetMinLabel() { return m_minLabel; }
    CWnd& GetMaxLabel() { return m_maxLabel; }

protected:
    enum : unsigned { kCheckBox = 1, kRange = 2 };
    DiaInputMini(UINT templateId, UINT captionId, unsigned parts);
    DBase* editedObject() const;
    // Fills the two combos and selects the field's level.
    void initLevelCombos();

    unsigned m_parts;
    CButton m_inputCheck;
    CWnd m_levelLabel;
    CComboBox m_levelCombo;
    CVOXComboBox m_nameCombo;
    CWnd m_minLabel;
    CWnd m_maxLabel;
    CEdit m_minEdit;
    CEdit m_maxEdit;
    DDataField* m_level = nullptr;
};

class DiaGrAnaNumericInput : public DiaInputMini {
    DECLARE_DYNAMIC(DiaGrAnaNumericInput)
public:
    enum : UINT { IDD = 600 };
    explicit DiaGrAnaNumericInput(UINT captionId);
};

class DiaInputSecurity : public DiaInputMini {
    DECLARE_DYNAMIC(DiaInputSecurity)
public:
    enum : UINT { IDD = 607 };
    explicit DiaInputSecurity(UINT captionId);

    void InitControls() override;
    // The range edits follow the object's supported minimum and maximum.
    BOOL OnSetActive() override;
};

class DiaGrDiagramInput : public DiaInputMini {
    DECLARE_DYNAMIC(DiaGrDiagramInput)
public:
    enum : UINT { IDD = 616 };
    enum : int { IDC_DIRECTION_GROUP = 348, IDC_VERTICAL = 567, IDC_HORIZONTAL = 413 };
    explicit DiaGrDiagramInput(UINT captionId);

    void DoDataExchange(CDataExchange* dx) override;

    // The checked direction radio (0 vertical, 1 horizontal, -1 none).
    int m_direction = -1;
    CWnd& GetDirectionGroup() { return m_directionGroup; }

private:
    CWnd m_directionGroup;
};
