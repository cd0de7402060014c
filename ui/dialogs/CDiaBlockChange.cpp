/*
 * Lets the user give a block another number. InitControls proposes a free one, OnOK asks before
 * accepting a number in use, and Validate refuses one above the terminal's highest user block
 * number.
 */
#include "ui/dialogs/CDiaBlockChange.h"

#include "docmodel/ErrorRecord.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

IMPLEMENT_DYNAMIC(CDiaBlockChange, CDiaGeneral)

namespace {

DBlockContainer* blockChangeProjectBlocks()
{
    DProject* project = GetProject();
    return project ? project->GetBlockContainer() : nullptr;
}

} // namespace

unsigned FirstFreeBlockNo()
{
    DBlockContainer* blocks = blockChangeProjectBlocks();
    unsigned no = 0;
    // With blocks 0, 1 and 3 in the project the search stops at 2. Without a project it yields 0.
    while (blocks && blocks->FindBlock(no))
        ++no;
    return no;
}

CDiaBlockChange::CDiaBlockChange(unsigned currentNo, CWnd* parent) : CDiaGeneral(IDD, parent), m_currentNo(currentNo) {}

void CDiaBlockChange::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_CURRENT_NO, m_currentNo);
    DDX_Text(dx, IDC_NEW_NO, m_newNo);
}

void CDiaBlockChange::InitControls()
{
    // The proposal has to be in m_newNo before UpdateData(FALSE) copies the members into the
    // fields.
    m_newNo = FirstFreeBlockNo();
    UpdateData(FALSE);
    if (CWnd* edit = GetDlgItem(IDC_NEW_NO))
        edit->SendMessage(EM_LIMITTEXT, 3);
}

int CDiaBlockChange::Validate()
{
    Terminal* terminal = GetTerminal();
    // The upper limit comes from the terminal, so without one no limit is checked.
    if (terminal && int(m_newNo) > terminal->GetMaxUserBlockNo()) {
        SetErrorCode(kErrInvalidBlockNumber);
        if (CWnd* edit = GetDlgItem(IDC_NEW_NO))
            edit->SetFocus();
        return 0;
    }
    return 1;
}

void CDiaBlockChange::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    DBlockContainer* blocks = blockChangeProjectBlocks();
    // Any answer but Yes keeps the dialog open, and No is the default button.
    if (blocks && blocks->FindBlock(m_newNo) &&
        MessageBoxWithCaption("Selected block will be overwritten. Proceed?", "Warning",
                              MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
        if (CWnd* edit = GetDlgItem(IDC_NEW_NO))
            edit->SetFocus();
        return;
    }
    CDiaGeneral::OnOK();
}
