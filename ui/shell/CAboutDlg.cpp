#include "ui/shell/CAboutDlg.h"

#include "platform/base/ResourceStrings.h"
#include "strings/shell.h"
#include "ui/shell/CLicense.h"
#include "ui/shell/CZPWinApp.h"

namespace {

enum : int {
    IDD_ABOUTBOX = 100,
    IDC_ABOUT_DESCRIPTION = 749,
    IDC_ABOUT_VERSION = 750,
    IDC_ABOUT_COPYRIGHT = 748,
    IDC_ABOUT_LICENCE = 1521,
};

} // namespace

CString EscapeAmpersands(const char* text)
{
    CString out;
    if (!text)
        return out;
    constexpr int kLimit = 255;
    for (const char* p = text; *p; ++p) {
        bool doubled = *p == '&' && p[1] != '&';
        // Both characters of a pair are counted before either is added, so a cut cannot split it:
        // at 254 characters a doubled '&' would make 256, and the text ends at 254.
        if (out.GetLength() + (doubled ? 2 : 1) > kLimit)
            break;
        out += *p;
        if (doubled)
            out += '&';
    }
    return out;
}

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX)
{
    CCmdTarget::OnCommand(IDC_ABOUT_LICENCE, [this] {
        CLicense licence(this);
        licence.DoModal();
    });
}

BOOL CAboutDlg::OnInitDialog()
{
    CZPWinApp* app = GetApp();
    CDialog::OnInitDialog();
    if (app) {
        SetDlgItemText(IDC_ABOUT_DESCRIPTION, EscapeAmpersands(app->GetFileDescription()));
        SetDlgItemText(IDC_ABOUT_VERSION, EscapeAmpersands(app->GetVersionText()));
        SetDlgItemText(IDC_ABOUT_COPYRIGHT, EscapeAmpersands(app->GetLegalCopyright()));
        // The title takes the description unescaped, since a window caption shows '&' as it is.
        SetWindowText(LoadResString(IDS_ABOUT) + " " + app->GetFileDescription());
    }
    if (CWnd* licence = GetDlgItem(IDC_ABOUT_LICENCE))
        licence->ShowWindow(CZPWinApp::IsPlantPanelStudioEdition() ? SW_SHOW : SW_HIDE);
    return TRUE;
}
