/*
 * Shows a question and ends with one of three answers. The constructor binds each button to its
 * own EndDialog value, and a null question becomes an empty text.
 */
#include "ui/framework/CSymbolAlreadyExistDlg.h"

#include "platform/ui/DataExchange.h"

IMPLEMENT_DYNAMIC(CSymbolAlreadyExistDlg, CDialog)

CSymbolAlreadyExistDlg::CSymbolAlreadyExistDlg(const char* question, CWnd* parent)
    : CDialog(IDD, parent), m_question(question ? question : "")
{
    CCmdTarget::OnCommand(IDC_OVERWRITE, [this] { EndDialog(ANSWER_OVERWRITE); });
    CCmdTarget::OnCommand(IDC_SKIP, [this] { EndDialog(ANSWER_SKIP); });
    CCmdTarget::OnCommand(IDC_RENAME, [this] { EndDialog(ANSWER_RENAME); });
}

void CSymbolAlreadyExistDlg::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_QUESTION, m_question); }
