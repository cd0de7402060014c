/*
 * Asks for two I/O addresses and writes them as the bounds of a range object that belongs to the
 * caller. InitControls ties each side's label, edit, button and name field to a DIOValue, so it
 * has to run before the groups are used. OnCommand feeds both groups, Validate checks them and
 * their order, and Apply stores the result.
 */
#include "drivers/ui/CDiaIOXReference.h"

#include "docmodel/ErrorRecord.h"
#include "docmodel/IORefRange.h"
#include "platform/ui/DataExchange.h"
#include "project/DMain.h"
#include "project/DProject.h"

IMPLEMENT_DYNAMIC(CDiaIOXReference, CDiaGeneral)

CDiaIOXReference::CDiaIOXReference(IORefRange* range, CWnd* parent) : CDiaGeneral(IDD, parent), m_range(range)
{
    // Both sides start empty, on the project's default controller.
    const DProject* project = GetProject();
    // Slot 1 stands in when there is no project, so both values have a slot before the groups use
    // them.
    const int slot = project ? project->GetCurrentController() : 1;
    m_start.SetDriverSlot(slot);
    m_end.SetDriverSlot(slot);
}

void CDiaIOXReference::InitControls()
{
    m_startEdit.SubclassDlgItem(IDC_START, this);
    m_endEdit.SubclassDlgItem(IDC_END, this);
    m_startButton.SubclassDlgItem(IDC_START_BUTTON, this);
    m_endButton.SubclassDlgItem(IDC_END_BUTTON, this);
    // A name is what the user types, not one of the name list.
    m_startGroup.SetNameLookup(0);
    m_endGroup.SetNameLookup(0);
    m_startGroup.Init(GetDlgItem(IDC_START_LABEL), &m_startEdit, &m_startButton, nullptr, nullptr,
                      GetDlgItem(IDC_START_NAME), &m_start);
    m_endGroup.Init(GetDlgItem(IDC_END_LABEL), &m_endEdit, &m_endButton, nullptr, nullptr, GetDlgItem(IDC_END_NAME),
                    &m_end);
    CDiaGeneral::InitControls();
}

BOOL CDiaIOXReference::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_startGroup.OnCommand(wParam, lParam);
    m_endGroup.OnCommand(wParam, lParam);
    return CDiaGeneral::OnCommand(wParam, lParam);
}

int CDiaIOXReference::Validate()
{
    if (!CDiaGeneral::Validate() || !m_startGroup.ValidateWithFocus() || !m_endGroup.ValidateWithFocus())
        return 0;
    // An end before the start is refused by the range; the message is the
    // framework's own.
    if (!m_range || m_start.IsEmpty() || m_end.IsEmpty() || m_start <= m_end)
        return 1;
    // Reached only when both sides are filled and the start lies after the end.
    ClearError();
    m_endEdit.SetFocus();
    return 0;
}

void CDiaIOXReference::Apply()
{
    CDiaGeneral::Apply();
    // Both groups are brought up to date before SetRange reads m_start and m_end.
    m_startGroup.UpdateData(1);
    m_endGroup.UpdateData(1);
    if (m_range)
        m_range->SetRange(m_start, m_end);
}

int CDiaIOXReference::ValidateAndApply()
{
    // A failure here or in Validate returns 0 before Apply is called.
    if (!UpdateData(TRUE))
        return 0;
    if (!Validate()) {
        ShowPendingValidationError();
        return 0;
    }
    Apply();
    return 1;
}
