/*
 * Edits the program-wide editor grid through spacing in pixels or divisions of the display, each
 * pair derived from the other. PreInitDialog loads the members from the grid, InitControls fills
 * the controls, and leaving an edit updates its counterpart on the same axis. m_activeMode decides
 * which pair leads. The grid itself is set by spacing, so Validate converts divisions first; Apply
 * then also stores the mode and saves the settings.
 */
#include "ui/dialogs/DiaGridSettings.h"

#include "docmodel/ErrorRecord.h"
#include "platform/ui/DataExchange.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/editors/EditorGridSettings.h"
#include "ui/shell/ViewManager.h"

#include <initializer_list>

IMPLEMENT_DYNAMIC(DiaGridSettings, CDiaGeneral)

namespace {

struct GridSettingsSize {
    unsigned width = 0, height = 0;
};

// Without a terminal or display the size is 0 by 0, and the quotients computed from it are 0 too.
GridSettingsSize GridSettingsDisplay()
{
    Terminal* terminal = GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    if (!display)
        return {};
    return {unsigned(display->GetWidth()), unsigned(display->GetHeight())};
}

void GridSettingsEnable(CWnd* dialog, std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (CWnd* control = dialog->GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
}

} // namespace

DiaGridSettings::DiaGridSettings(CWnd* parent) : CDiaGeneral(IDD, parent)
{
    for (UINT id : {IDC_SPACING_X, IDC_SPACING_Y, IDC_DIVISIONS_X, IDC_DIVISIONS_Y})
        OnNotify(id, EN_KILLFOCUS, [this, id] { onLeft(id); });
    CCmdTarget::OnCommand(IDC_GRID, [this] { updateControls(); });
    CCmdTarget::OnCommand(IDC_SPACING_MODE, [this] {
        // The mode is recorded before updateControls, which picks the edits to enable and focus
        // from m_activeMode, not from m_mode.
        m_activeMode = 0;
        updateControls();
    });
    CCmdTarget::OnCommand(IDC_DIVISIONS_MODE, [this] {
        m_activeMode = 1;
        updateControls();
    });
}

void DiaGridSettings::DoDataExchange(CDataExchange* dx)
{
    DDX_Radio(dx, IDC_SPACING_MODE, m_mode);
    DDX_Text(dx, IDC_SPACING_X, m_spacingX);
    DDX_Text(dx, IDC_SPACING_Y, m_spacingY);
    DDX_Text(dx, IDC_DIVISIONS_X, m_divisionsX);
    DDX_Text(dx, IDC_DIVISIONS_Y, m_divisionsY);
    DDX_Check(dx, IDC_GRID, m_snap);
    DDX_Check(dx, IDC_INVISIBLE, m_invisible);
}

void DiaGridSettings::PreInitDialog()
{
    CDiaGeneral::PreInitDialog();
    const EditorGridSettings& grid = GetEditorGrid();
    m_snap = grid.IsOn();
    m_spacingX = unsigned(grid.GetStepX());
    m_spacingY = unsigned(grid.GetStepY());
    m_divisionsX = unsigned(grid.GetDivisionsX());
    m_divisionsY = unsigned(grid.GetDivisionsY());
    m_invisible = grid.IsInvisible();
    // Any stored mode other than 1 counts as spacing.
    m_mode = m_activeMode = grid.GetMode() == 1 ? 1 : 0;
}

void DiaGridSettings::InitControls()
{
    CDiaGeneral::InitControls();
    // The order matters: recompute completes the second pair, UpdateData(FALSE) shows both, and
    // only then may updateControls read the controls back. SetDirty(0) comes last so that the
    // dialog starts out unchanged.
    recompute();
    UpdateData(FALSE);
    updateControls();
    SetDirty(0);
}

// Division drops the remainder: on a display 320 wide, a spacing of 10 gives 32 divisions, and 30
// divisions give a spacing of 10. Zero divisions leave the spacing as it was, while zero spacing
// gives zero divisions.
void DiaGridSettings::recompute()
{
    const GridSettingsSize size = GridSettingsDisplay();
    if (m_activeMode == 1) {
        if (m_divisionsX != 0)
            m_spacingX = size.width / m_divisionsX;
        if (m_divisionsY != 0)
            m_spacingY = size.height / m_divisionsY;
    } else {
        m_divisionsX = m_spacingX != 0 ? size.width / m_spacingX : 0;
        m_divisionsY = m_spacingY != 0 ? size.height / m_spacingY : 0;
    }
}

void DiaGridSettings::updateControls()
{
    UpdateData(TRUE);
    const bool on = m_snap != 0;
    const bool divisions = m_activeMode == 1;
    GridSettingsEnable(this, {IDC_SPACING_X, IDC_SPACING_Y}, on && !divisions);
    GridSettingsEnable(this, {IDC_DIVISIONS_X, IDC_DIVISIONS_Y}, on && divisions);
    GridSettingsEnable(this, {IDC_INVISIBLE, IDC_SPACING_MODE, IDC_DIVISIONS_MODE}, on);
    // The focus goes to the vertical edit of the active mode, which has just been enabled.
    if (on)
        if (CWnd* edit = GetDlgItem(divisions ? IDC_DIVISIONS_Y : IDC_SPACING_Y))
            edit->SetFocus();
}

void DiaGridSettings::onLeft(UINT id)
{
    // If the text cannot be read, the controls are left alone, so the user's entry is not
    // overwritten.
    if (!UpdateData(TRUE))
        return;
    const GridSettingsSize size = GridSettingsDisplay();
    // Only the counterpart changes, not the value entered: with a width of 320, entering 30
    // divisions sets the spacing to 10 and keeps the 30, although 320 / 10 is 32.
    switch (id) {
    case IDC_DIVISIONS_X:
        if (m_divisionsX != 0)
            m_spacingX = size.width / m_divisionsX;
        break;
    case IDC_DIVISIONS_Y:
        if (m_divisionsY != 0)
            m_spacingY = size.height / m_divisionsY;
        break;
    case IDC_SPACING_X:
        m_divisionsX = m_spacingX != 0 ? size.width / m_spacingX : 0;
        break;
    case IDC_SPACING_Y:
        m_divisionsY = m_spacingY != 0 ? size.height / m_spacingY : 0;
        break;
    default:
        break;
    }
    UpdateData(FALSE);
}

int DiaGridSettings::Validate()
{
    if (!CDiaGeneral::Validate())
        return 0;
    // The edit that still has the focus may not have reported being left, as when Enter is
    // pressed, so the dependent pair is computed again here.
    recompute();
    // This already sets the grid. A result of 0 means the spacing was refused, and returning 0
    // then reports the failure to the caller.
    const int taken = GetEditorGrid().SetBySpacing(m_snap, int(m_spacingX), int(m_spacingY), m_invisible);
    if (!taken)
        SetErrorCode(kErrValueOutOfRange);
    // Open editors redraw their grid either way.
    UpdateActiveDocViews(nullptr, HINT_REFRESH, nullptr);
    return taken ? 1 : 0;
}

void DiaGridSettings::Apply()
{
    CDiaGeneral::Apply();
    EditorGridSettings& grid = GetEditorGrid();
    // Takes the spacing that Validate has just recomputed, so Apply relies on Validate having run.
    grid.SetBySpacing(m_snap, int(m_spacingX), int(m_spacingY), m_invisible);
    grid.SetMode(m_activeMode);
    SaveEditorGrid();
}

bool RunGridSettingsDialog()
{
    DiaGridSettings dialog;
    return dialog.DoModal() == IDOK;
}
