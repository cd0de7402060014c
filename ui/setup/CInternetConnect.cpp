/*
 * Carries one yes/no answer from the profile through m_direct to a check box, and back to the
 * profile once the data exchange on OK has succeeded.
 */
#include "ui/setup/CInternetConnect.h"

#include "platform/base/Profile.h"
#include "platform/ui/DataExchange.h"

IMPLEMENT_DYNAMIC(CInternetConnect, CDialog)

namespace {

constexpr const char* kInternetSection = "Settings";
constexpr const char* kInternetEntry = "UseDirectInternetConnection";

} // namespace

CInternetConnect::CInternetConnect(CWnd* parent) : CDialog(IDD, parent) {}

void CInternetConnect::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, IDC_DIRECT, m_direct); }

BOOL CInternetConnect::OnInitDialog()
{
    // Only "Yes" as written (case included) is a direct connection.
    m_direct = GetProfileString(kInternetSection, kInternetEntry, "No") == "Yes" ? 1 : 0;
    // m_direct must be set before this call, which transfers it to the check box; a missing
    // profile entry counts as "No".
    return CDialog::OnInitDialog();
}

void CInternetConnect::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    WriteProfileString(kInternetSection, kInternetEntry, m_direct ? "Yes" : "No");
    CDialog::OnOK();
}
