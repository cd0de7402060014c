/*
 * Answers requests from project and controller-naming code by passing them on to the running
 * program's main frame, active document, views and dialogs. A missing main frame or active
 * document makes a call do nothing or return an empty or zero answer, so callers need not check
 * for windows first. Dialogs that report a result return 1 only for IDOK.
 */
#include "ui/shell/CShellServices.h"

#include "docmodel/DBase.h"
#include "drivers/ui/IONamingDialogs.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WinApp.h"
#include "ui/framework/CDiaProgressText.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CDiaProgress.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/CZPWinApp.h"
#include "ui/shell/CZPWinDoc.h"
#include "ui/shell/ViewManager.h"
#include "ui/views/AlarmSync.h"
#include "ui/views/LanguageDialogs.h"

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The progress window with the status text as the link sees it.
class CShellServicesProgressText : public ProgressTextWindow {
public:
    explicit CShellServicesProgressText(const char* title) : m_window(title) {}
    void ShowText(const char* text) override
    {
        m_window.SetPendingText(text);
        m_window.Pump();
    }
    void Show(bool shown) override { m_window.ShowWindow(shown ? SW_SHOW : SW_HIDE); }

private:
    CDiaProgressText m_window;
};

} // namespace

// Takes the folder from the path of the started program and ends it with a slash: "/opt/tool/run"
// gives "/opt/tool/", and "/run" gives "/" without doubling it. With no application, or a bare
// file name that has no folder part, the base class decides.
CString CShellServices::GetProgramFolder()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return ShellServices::GetProgramFolder();
    const std::filesystem::path folder = std::filesystem::path(app->GetProgramPath().c_str()).parent_path();
    if (folder.empty())
        return ShellServices::GetProgramFolder();
    std::string text = folder.string();
    if (text.back() != '/')
        text += '/';
    return CString(text.c_str());
}

int CShellServices::IsLanguageIndexShown()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->IsLanguageIndexShown() : 0;
}

void CShellServices::RebuildLanguageMenu()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->RebuildLanguageMenu();
}

void CShellServices::ResetLanguageCombo()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->ResetLanguageCombo();
}

CString CShellServices::GetActiveDocumentPath()
{
    CZPWinDoc* doc = GetActiveChildDocument();
    return doc ? doc->GetPathName() : CString();
}

void CShellServices::UpdateActiveDocViews(int hint) { ::UpdateActiveDocViews(nullptr, hint, nullptr); }

// The leading :: is needed: without it the name would find this method again, and the call would
// recurse without end.
void CShellServices::ShowGraphicBlockViews(int show) { ::ShowGraphicBlockViews(show ? TRUE : FALSE); }

void CShellServices::PrepareUnicodeGlyphs(DProject* project) { ::PrepareUnicodeGlyphs(project); }

// The object goes along as the third argument, which UpdateActiveDocViews above leaves null. With
// neither view open, no update is sent at all.
void CShellServices::AnnounceToReferenceViews(int hint, DBase* object)
{
    // Only the cross-reference and test views keep references to objects.
    if (FindView(VIEW_IO_XREF, 0) || FindView(VIEW_TEST_RESULTS, 0))
        ::UpdateActiveDocViews(nullptr, hint, object);
}

int CShellServices::CreateSystemLanguage(const DTextLibraryTable* userLanguage)
{
    CNewSystemLanguage dialog(::GetProject(), userLanguage, AfxGetMainWnd());
    return dialog.DoModal() == IDOK ? 1 : 0;
}

void CShellServices::ReportFailedLoad(const char* path, const char* reason)
{
    // The file's path, the standard text of a failed open, the reason.
    CString text = CString(path ? path : "") + "\n" + LoadResString(AFX_IDP_FAILED_TO_OPEN_DOC);
    // A null or empty reason adds no third line; a null path leaves the first line blank.
    if (reason && *reason)
        text += CString("\n") + reason;
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

// The caller owns the reporter and must accept null, which it gets while a paint is active. A null
// title leaves the dialog's caption alone.
std::unique_ptr<ProgressReporter> CShellServices::OpenProgress(const char* title, uint64_t range, bool cancellable)
{
    // A paint waits for nothing: its work reports no progress.
    if (IsPaintActive())
        return nullptr;
    auto progress = std::make_unique<CDiaProgress>(FALSE);
    if (title)
        progress->SetWindowText(title);
    progress->SetRange(range);
    progress->EnableCancel(cancellable ? TRUE : FALSE);
    return progress;
}

int CShellNamingServices::IsAlarmSyncManual()
{
    CZPWinApp* app = GetApp();
    return app ? app->IsAlarmSyncManual() : 0;
}

void CShellNamingServices::ImportAlarmsFromController() { ::ImportAlarmsFromController(0, 0); }

// Runs the dialog that matches the kind on the caller's naming object. An unknown kind returns 0,
// the same answer as a cancelled dialog.
int CShellNamingServices::RunNamingDialog(IONamingDrvInt& naming, int kind)
{
    if (kind == NAMING_DIALOG_MELSEC) {
        CDiaMelsecIONaming dialog(naming, AfxGetMainWnd());
        return dialog.DoModal() == IDOK ? 1 : 0;
    }
    if (kind == NAMING_DIALOG_KEW) {
        CDiaKewIONaming dialog(naming, AfxGetMainWnd());
        return dialog.Run() == IDOK ? 1 : 0;
    }
    return 0;
}

void CShellNamingServices::ShowMXChangeErrors(IZPMXChange* link)
{
    CDiaMXChangeErrors dialog(link, AfxGetMainWnd());
    dialog.DoModal();
}

// Unlike OpenProgress, this does not look for an active paint, so the caller gets a window object
// every time.
std::unique_ptr<ProgressTextWindow> CShellNamingServices::OpenProgressText(const char* title)
{
    return std::make_unique<CShellServicesProgressText>(title);
}
