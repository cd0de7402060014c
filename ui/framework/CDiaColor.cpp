/*
 * Runs the colour grid as a modal dialog sized around it. The constructor picks margins from the
 * terminal's display, and OnInitDialog creates the grid on the address of m_color, so a pick lands
 * directly in the dialog's copy. Each way of closing shown here first turns the grid's change
 * state into the dirty flag, which Choose reads after DoModal.
 */
#include "ui/framework/CDiaColor.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "project/Globals.h"
#include "strings/framework.h"
#include "strings/sheets.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/sheets/CColorSelect.h"

IMPLEMENT_DYNAMIC(CDiaColor, CDiaGeneral)

namespace {

// The label lines below and above the grid.
constexpr int kDiaColorLabelHeight = 13;

} // namespace

CDiaColor::CDiaColor(const DFColor& color, CWnd* parent) : CDiaGeneral(IDD, parent), m_color(int(color.GetValue()))
{
    Terminal* terminal = GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    const bool variant = display && display->HasGreyPalette();
    const bool second = display && display->GetSecondFlag();
    if (variant && second) {
        m_marginX = 35;
        m_marginTop = 11;
    } else if (variant) {
        m_marginX = 11;
        m_marginTop = 26;
        m_recommended = true;
    }
    // A picked cell closes the dialog at once, through the same two steps as OnOK.
    CCmdTarget::OnCommand(CColorSelect::ID_SELECTED_NEW_COLOR, [this] {
        MarkGridChange();
        CDiaGeneral::OnOK();
    });
}

CDiaColor::~CDiaColor() = default;

BOOL CDiaColor::OnInitDialog()
{
    CDiaGeneral::OnInitDialog();

    m_grid = std::make_unique<CColorSelect>(&m_color);
    const CSize grid = m_grid->GetGridSize();
    // The extra 20 make room for the index line: with a top margin of 5 and a grid 100 high, the
    // label runs from 112 to 125 in a height of 130.
    SetWindowPos(nullptr, 0, 0, grid.cx + 2 * m_marginX, grid.cy + m_marginTop + m_marginBottom + 20,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_grid->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                   CRect(m_marginX, m_marginTop, m_marginX + grid.cx, m_marginTop + grid.cy), this, IDC_GRID);
    m_grid->SetFocus();

    const int width = std::max(int(grid.cx), 100);
    if (CWnd* label = GetDlgItem(IDC_PALETTE_INDEX)) {
        label->MoveWindow(m_marginX, m_marginTop + grid.cy + 7, width, kDiaColorLabelHeight);
        label->SetWindowText(LoadResString(IDS_PALETTE_INDEX) + " " + m_color.GetText());
    }
    if (CWnd* label = GetDlgItem(IDC_RECOMMENDED)) {
        label->ShowWindow(m_recommended ? SW_SHOW : SW_HIDE);
        if (m_recommended) {
            // With the top margin of 26 this line starts at 8 and ends at 21, above the grid.
            label->MoveWindow(m_marginX, m_marginTop - 18, width, kDiaColorLabelHeight);
            label->SetWindowText(LoadResString(IDS_COLOR_RECOMMENDED));
        }
    }
    UpdateData(FALSE);
    // FALSE keeps the dialog manager from moving the focus away from the grid.
    return FALSE;
}

void CDiaColor::MarkGridChange()
{
    // The grid exists only once OnInitDialog has run.
    if (m_grid && m_grid->IsChanged())
        SetDirty(1);
}

void CDiaColor::OnOK()
{
    MarkGridChange();
    CDiaGeneral::OnOK();
}

void CDiaColor::OnCancel()
{
    MarkGridChange();
    CDiaGeneral::OnCancel();
}

bool CDiaColor::Choose(DFColor& color, CWnd* parent, bool& dirty)
{
    CDiaColor dialog(color, parent);
    const bool ok = dialog.DoModal() == IDOK;
    // The dirty flag is reported after a cancel too, but the caller's colour is written only on
    // OK.
    dirty = dialog.IsDirty() != 0;
    if (ok)
        color.SetValue(dialog.GetColor().GetValue());
    return ok;
}
