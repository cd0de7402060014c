/*
 * Moves a radio group to and from m_choice; OK closes only when that exchange succeeds.
 */
#include "ui/framework/CRebind.h"

#include "platform/ui/DataExchange.h"

IMPLEMENT_DYNAMIC(CRebind, CDialog)

CRebind::CRebind(CWnd* parent) : CDialog(IDD, parent) {}

void CRebind::DoDataExchange(CDataExchange* dx) { DDX_Radio(dx, IDC_UPDATE_ADDRESS, m_choice); }

void CRebind::OnOK()
{
    if (UpdateData(TRUE))
        CDialog::OnOK();
}
