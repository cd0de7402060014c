#include "ui/framework/PrintingWindows.h"

#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DocView.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/WinApp.h"
#include "project/DMain.h"
#include "strings/commands.h"
#include "strings/framework.h"
#include "ui/shell/CDiaPrint.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

IMPLEMENT_DYNAMIC(CZPPrintingDialog, CDialog)
IMPLEMENT_DYNAMIC(CZPPreviewView, CPreviewView)

namespace {

int g_userAbort = 0;

// The active document's file as a PDF file name; for an untitled document
// its title in the project folder (the working folder before there is
// one).
CString DefaultPdfPath(CView* view)
{
    CDocument* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return {};
    if (!doc->GetPathName().IsEmpty()) {
        std::filesystem::path path(doc->GetPathName().c_str());
        path.replace_extension(".pdf");
        return path.string().c_str();
    }
    const CString title = doc->GetTitle();
    if (title.IsEmpty() || title.FindOneOf("/\\") >= 0)
        return {};
    std::filesystem::path folder;
    if (DMain* main = GetMain(); main && !main->GetProjectFolder().IsEmpty())
        folder = main->GetProjectFolder().c_str();
    else {
        std::error_code error;
        folder = std::filesystem::current_path(error);
        if (error)
            return {};
    }
    return (folder / (title + ".pdf").c_str()).string().c_str();
}

void DeleteDialog(CPrintDialog* dialog) { delete dialog; }

// Whether the file of the name holds a PDF, or nothing that a print-out
// would lose: it is empty, or there is none (a name that is no file is the
// PDF DC's to judge). A file that cannot be read is not known to be one:
// unreadable then says why.
bool holdsNoMoreThanAPdf(const CString& name, CFileException& unreadable)
{
    CFile file;
    CFileException error;
    if (!file.Open(name, CFile::modeRead | CFile::shareDenyNone, &error)) {
        if (error.m_cause != CFileException::accessDenied)
            return true;
        unreadable = error;
        return false;
    }
    char head[5] = {};
    unsigned got = 0;
    try {
        got = file.Read(head, sizeof head);
    } catch (const CFileException& e) {
        unreadable = e;
        return false;
    }
    return got == 0 || (got == sizeof head && std::memcmp(head, "%PDF-", sizeof head) == 0);
}

// Makes dc print into the PDF file of the name, unless that would replace
// the file of the view's document (by whatever name), or a file that is no
// PDF without the user's word (batch: nobody to ask, refused). False with
// the failure, or with none when the user said no.
bool createPdfOutput(CDC& dc, CView* view, const CString& pdf, bool batch, PrintFailure& failure)
{
    failure.file.m_strFileName = pdf;
    CDocument* doc = view ? view->GetDocument() : nullptr;
    if (doc && !doc->GetPathName().IsEmpty() && IsSameFile(doc->GetPathName(), pdf)) {
        failure.refusal = LoadResString(IDS_PRINT_OUTPUT_IS_DOCUMENT);
        return false;
    }
    CFileException unreadable;
    if (!holdsNoMoreThanAPdf(pdf, unreadable)) {
        // A file that cannot be read is said so, not called something else.
        if (unreadable.m_cause != CFileException::none) {
            failure.file = unreadable;
            failure.file.m_strFileName = pdf;
            return false;
        }
        if (batch) {
            failure.refusal = LoadResString(IDS_PRINT_OUTPUT_NOT_PDF);
            return false;
        }
        CString question;
        question.Format(LoadResString(IDS_REPLACE_WITH_PRINT_OUT).c_str(), pdf.c_str());
        if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
            return false;
    }
    return dc.CreatePdfDC(pdf, &failure.file);
}

} // namespace

CString PrintFailure::GetReason() const
{
    if (!refusal.IsEmpty())
        return refusal;
    return file.m_cause != CFileException::none ? file.GetReason() : CString();
}

void ReportPdfFailure(const PrintFailure& failure)
{
    if (!failure.refusal.IsEmpty()) {
        CString message;
        message.Format(LoadResString(IDS_PRINT_OUTPUT_REFUSED).c_str(), failure.file.m_strFileName.c_str(),
                       failure.refusal.c_str());
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    } else if (failure.file.m_cause != CFileException::none) {
        AfxMessageBox(failure.file.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
    }
}

CZPPrintingDialog::CZPPrintingDialog(CWnd* parent)
{
    g_userAbort = 0;
    Create(IDD_PRINTING, parent);
}

BOOL CZPPrintingDialog::OnInitDialog()
{
    if (CWinApp* app = AfxGetApp())
        SetWindowText(app->m_pszAppName);
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CZPPrintingDialog::OnCancel()
{
    g_userAbort = 1;
    CDialog::OnCancel();
}

int IsPrintUserAbort() { return g_userAbort; }

BOOL PrintAbortProc(CDC*, int)
{
    while (!g_userAbort && HasPendingMessages()) {
        PumpWindowMessages();
        if (IsQuitPosted())
            return 0;
    }
    return g_userAbort ? 0 : 1;
}

void InitPrintInfo(CPrintInfo& info)
{
    auto* dialog = new CDiaPrint(AfxGetMainWnd());
    info.SetPrintDialog(dialog, &DeleteDialog);
    info.SetMinPage(1);
    info.SetMaxPage(0xFFFF);
}

namespace {

std::vector<CZPPreviewView*>& openPreviews()
{
    static std::vector<CZPPreviewView*> previews;
    return previews;
}

} // namespace

CZPPreviewView::CZPPreviewView() { openPreviews().push_back(this); }

CZPPreviewView::~CZPPreviewView()
{
    auto& open = openPreviews();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

void CZPPreviewView::PostNcDestroy()
{
    auto& open = openPreviews();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    if (auto closed = std::move(m_onClosed))
        closed();
    if (m_bAutoDelete)
        delete this;
}

bool IsPrintPreviewOpen()
{
    for (CZPPreviewView* preview : openPreviews())
        if (preview->IsWindow())
            return true;
    return false;
}

bool IsPrintPreviewOpenFor(const CView* view)
{
    for (CZPPreviewView* preview : openPreviews())
        if (preview->IsWindow() && preview->GetPrintView() == view)
            return true;
    return false;
}

void ClosePrintPreviewsOf(const CView* view)
{
    std::vector<CZPPreviewView*> closing;
    for (CZPPreviewView* preview : openPreviews())
        if (preview->IsWindow() && preview->GetPrintView() == view)
            closing.push_back(preview);
    for (CZPPreviewView* preview : closing)
        preview->DestroyWindow();
}

void CZPPreviewView::CreatePreviewInfo()
{
    m_pPreviewInfo = std::make_unique<CPrintInfo>();
    InitPrintInfo(*m_pPreviewInfo);
    m_pPreviewInfo->m_pPD->m_pd.Flags |= PD_PRINTSETUP;
    m_pPreviewInfo->m_pPD->m_pd.Flags &= ~DWORD(PD_RETURNDC);
    m_pPreviewInfo->m_bPreview = TRUE;
}

BOOL RunPrintCommand(CView* view)
{
    if (!view)
        return FALSE;
    CPrintInfo info;
    InitPrintInfo(info);
    auto* dialog = static_cast<CDiaPrint*>(info.m_pPD);
    dialog->SetPdfPath(DefaultPdfPath(view));
    if (!view->OnPreparePrinting(&info) || dialog->IsPreviewRequested())
        return FALSE;
    CDC dc;
    PrintFailure error;
    const bool pdf = dialog->GetDeviceName().IsEmpty();
    if (pdf ? !createPdfOutput(dc, view, dialog->GetPdfPath(), false, error)
            : !dialog->CreatePrinterDC(dc, &error.file)) {
        ReportPdfFailure(error);
        return FALSE;
    }
    CZPPrintingDialog printing(AfxGetMainWnd());
    printing.ShowWindow(SW_SHOW);
    dc.SetAbortProc(&PrintAbortProc);
    CString title = view->GetDocument() ? view->GetDocument()->GetTitle() : CString();
    const BOOL printed = PrintViewPages(view, &dc, &info, title);
    if (printing.IsWindow())
        printing.DestroyWindow();
    if (!printed && dc.GetOutputError(error.file))
        ReportPdfFailure(error);
    return printed;
}

BOOL RunDirectPrintCommand(CView* view, const char* pdfPath, PrintFailure* failure, CString* pdfInstead)
{
    if (pdfInstead)
        pdfInstead->Empty();
    if (!view)
        return FALSE;
    // The shell's print-to names the printer, or a PDF file by its
    // extension or by a path (the system's printers have no slash in their
    // names). A print batch has nobody to ask.
    CString printer;
    CString pdf = pdfPath ? CString(pdfPath) : CString();
    CWinApp* app = AfxGetApp();
    const bool batch = app && app->m_pCmdInfo;
    if (pdf.IsEmpty() && batch && app->m_pCmdInfo->m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        const CString target = app->m_pCmdInfo->m_strPrinterName;
        if (std::filesystem::path(target.c_str()).extension().string() == ".pdf" || target.Find('/') >= 0)
            pdf = target;
        else
            printer = target;
    }
    CPrintInfo info;
    info.m_bDirect = TRUE;
    if (!view->OnPreparePrinting(&info))
        return FALSE;
    CDC dc;
    PrintFailure error;
    bool ready = false;
    if (!pdf.IsEmpty())
        ready = createPdfOutput(dc, view, pdf, batch, error);
    else if (dc.CreatePrinterDC(printer))
        ready = true;
    else if (printer.IsEmpty()) {
        // No printer on this machine: the documentation goes beside the
        // project as a PDF file.
        pdf = DefaultPdfPath(view);
        ready = !pdf.IsEmpty() && createPdfOutput(dc, view, pdf, batch, error);
        if (ready && pdfInstead)
            *pdfInstead = pdf;
    }
    CString title = view->GetDocument() ? view->GetDocument()->GetTitle() : CString();
    const BOOL printed = ready && PrintViewPages(view, &dc, &info, title);
    if (ready && !printed)
        dc.GetOutputError(error.file);
    if (!printed && pdfInstead)
        pdfInstead->Empty();
    if (failure)
        *failure = error;
    else if (!printed)
        ReportPdfFailure(error);
    return printed;
}

CZPPreviewView* RunPreviewCommand(CView* view)
{
    auto preview = std::make_unique<CZPPreviewView>();
    if (!preview->SetPrintView(view))
        return nullptr;
    // The caption is the command's short name, after its prompt.
    const CString prompt = LoadResString(IDS_PRINT_PREVIEW_COMMAND);
    const int cut = prompt.Find('\n');
    preview->SetWindowText(cut >= 0 ? prompt.Mid(cut + 1).c_str() : prompt.c_str());
    preview->m_bAutoDelete = true;
    preview->ShowWindow(SW_SHOW);
    return preview.release();
}
