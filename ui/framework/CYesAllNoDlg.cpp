/*
 * Ends the dialog with a distinct code for each of its three buttons, through handlers the
 * constructor registers, and shows the stored caption and message when OnInitDialog runs, once the
 * controls exist.
 */
#include "ui/framework/CYesAllNoDlg.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Icons.h"

CYesAllNoDlg::CYesAllNoDlg(const char* caption, const char* message, CWnd* parent)
    : CDialog(IDD, parent), m_caption(caption), m_message(message)
{
    CCmdTarget::OnCommand(IDYES, [this] { EndDialog(IDYES); });
    CCmdTarget::OnCommand(IDC_ALL, [this] { EndDialog(IDALL); });
    CCmdTarget::OnCommand(IDC_NO, [this] { EndDialog(IDNO); });
}

BOOL CYesAllNoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* icon = dynamic_cast<CStatic*>(GetDlgItem(IDC_ICON)))
        icon->SetIcon(LoadStandardIcon(IDI_QUESTION));
    SetWindowText(m_caption);
    SetDlgItemText(IDC_MESSAGE, m_message);
    return TRUE;
}
