/*
 * Offers the conversion methods as a radio group whose zero-based position is m_method, and closes
 * on OK only if the exchange succeeds.
 */
#include "ui/framework/CDiaColorRes.h"

#include "platform/ui/DataExchange.h"

IMPLEMENT_DYNAMIC(CDiaColorRes, CDialog)

CDiaColorRes::CDiaColorRes(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CDiaColorRes::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CDiaColorRes::DoDataExchange(CDataExchange* dx) { DDX_Radio(dx, IDC_ERROR_DIFFUSION, m_method); }

void CDiaColorRes::OnOK()
{
    if (UpdateData(TRUE))
        CDialog::OnOK();
}
