/*
 * Drives the pages that edit operator input, the security level and the input range of one screen
 * object. A parts mask given to the constructor tells the shared base which optional controls the
 * dialog template holds, so one exchange routine serves several templates. Initialisation prepares
 * the sheet's bindings first and then fills the two level combos and selects the object's level;
 * from then on command notifications keep both combos on one index. The level field found during
 * that filling also decides whether EnableInput does anything.
 */
#include "ui/sheets/DiaInputPages.h"

#include "docmodel/DDataField.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "ui/framework/ComboFill.h"
#include "ui/sheets/PageFields.h"

#include "strings/sheets.h"

IMPLEMENT_DYNAMIC(DiaInputMini, CPropertyPageGeneral)
IMPLEMENT_DYNAMIC(DiaGrAnaNumericInput, DiaInputMini)
IMPLEMENT_DYNAMIC(DiaInputSecurity, DiaInputMini)
IMPLEMENT_DYNAMIC(DiaGrDiagramInput, DiaInputMini)

DiaInputMini::DiaInputMini(UINT captionId) : DiaInputMini(IDD, captionId, kCheckBox) {}

// The parts must match the template, because DoDataExchange attaches the check box and the range
// controls by this mask alone.
DiaInputMini::DiaInputMini(UINT templateId, UINT captionId, unsigned parts)
    : CPropertyPageGeneral(templateId, captionId), m_parts(parts)
{
}

DiaGrAnaNumericInput::DiaGrAnaNumericInput(UINT captionId) : DiaInputMini(IDD, captionId, kCheckBox | kRange) {}

DiaInputSecurity::DiaInputSecurity(UINT captionId) : DiaInputMini(IDD, captionId, kRange) {}

DiaGrDiagramInput::DiaGrDiagramInput(UINT captionId) : DiaInputMini(IDD, captionId, kCheckBox | kRange) {}

DBase* DiaInputMini::editedObject() const
{
    CPropertySheetGeneral* sheet = GetSheetGeneral();
    return sheet ? sheet->GetEditedObject() : nullptr;
}

void DiaInputMini::DoDataExchange(CDataExchange* dx)
{
    CPropertyPageGeneral::DoDataExchange(dx);
    DDX_Control(dx, IDC_LEVEL_LABEL, m_levelLabel);
    DDX_Control(dx, IDC_LEVEL, m_levelCombo);
    DDX_Control(dx, IDC_NAME, m_nameCombo);
    if (m_parts & kCheckBox) {
        DDX_Control(dx, IDC_INPUT, m_inputCheck);
        DDX_Check(dx, IDC_INPUT, m_input);
    }
    // Has to run before the name: on loading it selects the level whose index is then copied to
    // the name combo.
    DDX_CBString(dx, IDC_LEVEL, m_levelText);
    // The name follows the level by index: names need not differ.
    if (dx->m_bSaveAndValidate)
        DDX_CBString(dx, IDC_NAME, m_nameText);
    else if (m_levelCombo.GetCurSel() >= 0)
        m_nameCombo.SetCurSel(m_levelCombo.GetCurSel());
    if (m_parts & kRange) {
        DDX_Control(dx, IDC_MIN_LABEL, m_minLabel);
        DDX_Control(dx, IDC_MAX_LABEL, m_maxLabel);
        DDX_Control(dx, IDC_MIN, m_minEdit);
        DDX_Control(dx, IDC_MAX, m_maxEdit);
        DDX_Text(dx, IDC_MAX, m_max);
        DDX_Text(dx, IDC_MIN, m_min);
    }
}

void DiaInputMini::initLevelCombos()
{
    m_level = FindSupportedFieldOfKind(editedObject(), FieldKind::SecurityLevel);
    if (!m_level)
        return;
    DProject* project = GetProject();
    // Both lists are emptied first, so that filling them again does not double the entries.
    m_levelCombo.ResetContent();
    m_nameCombo.ResetContent();
    FillSecurityLevelCombos(project ? project->GetPassword() : nullptr, &m_levelCombo, &m_nameCombo);
    SelectComboByFieldText(&m_levelCombo, *m_level);
    m_nameCombo.SetCurSel(m_levelCombo.GetCurSel());
    // Brings the member into line with the selection, so that a later load of the controls selects
    // the same level.
    if (m_levelCombo.GetCurSel() >= 0)
        m_levelCombo.GetLBText(m_levelCombo.GetCurSel(), m_levelText);
}

void DiaInputMini::InitControls()
{
    InitBindings(this);
    initLevelCombos();
    if (AcknowledgeMode && (m_parts & kCheckBox))
        m_inputCheck.SetWindowText(LoadResString(IDS_ENABLE_ACKNOWLEDGE));
    // Comes last because it needs m_level and, when switching off, looks for "0" in the filled
    // list.
    EnableInput(m_input);
}

void DiaInputMini::EnableInput(int on)
{
    if (!m_level)
        return;
    m_nameCombo.EnableWindow(on ? TRUE : FALSE);
    m_levelCombo.EnableWindow(on ? TRUE : FALSE);
    // Switching off discards the chosen level: a "5" becomes "0", and switching on again leaves
    // "0" selected.
    if (!on) {
        m_levelText = "0";
        m_levelCombo.SetCurSel(m_levelCombo.FindStringExact(-1, "0"));
        // SetCurSel sends no CBN_SELCHANGE, so the name combo has to be moved along here.
        m_nameCombo.SetCurSel(m_levelCombo.GetCurSel());
    }
    m_levelLabel.EnableWindow(on ? TRUE : FALSE);
}

void DiaInputMini::OnNameSelChange() { m_levelCombo.SetCurSel(m_nameCombo.GetCurSel()); }

void DiaInputMini::OnLevelSelChange() { m_nameCombo.SetCurSel(m_levelCombo.GetCurSel()); }

// Only the checked state, 1, enables the level; cleared and indeterminate both disable it.
void DiaInputMini::OnInputCheck() { EnableInput(m_inputCheck.GetCheck() == 1 ? 1 : 0); }

BOOL DiaInputMini::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = int(wParam & 0xFFFF);
    const UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (code == CBN_SELCHANGE && id == IDC_NAME)
        OnNameSelChange();
    else if (code == CBN_SELCHANGE && id == IDC_LEVEL)
        OnLevelSelChange();
    else if (code == BN_CLICKED && id == IDC_INPUT && (m_parts & kCheckBox))
        OnInputCheck();
    return CPropertyPageGeneral::OnCommand(wParam, lParam);
}

// Leaves out the base version's EnableInput: with no check box to set it, m_input keeps its
// initial 0, and the level would be reset to "0" and disabled.
void DiaInputSecurity::InitControls()
{
    InitBindings(this);
    initLevelCombos();
}

BOOL DiaInputSecurity::OnSetActive()
{
    DBase* edited = editedObject();
    const BOOL min = FindSupportedFieldOfKind(edited, FieldKind::MinValue) ? TRUE : FALSE;
    const BOOL max = FindSupportedFieldOfKind(edited, FieldKind::MaxValue) ? TRUE : FALSE;
    // Skips the enabling while the range controls have no window yet.
    if (m_minEdit.IsWindow()) {
        m_minEdit.EnableWindow(min);
        m_minLabel.EnableWindow(min);
        m_maxEdit.EnableWindow(max);
        m_maxLabel.EnableWindow(max);
    }
    return DiaInputMini::OnSetActive();
}

void DiaGrDiagramInput::DoDataExchange(CDataExchange* dx)
{
    DiaInputMini::DoDataExchange(dx);
    DDX_Control(dx, IDC_DIRECTION_GROUP, m_directionGroup);
    DDX_Radio(dx, IDC_VERTICAL, m_direction);
}
