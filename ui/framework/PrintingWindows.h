#pragma once
// The print commands of the views with the program's own print dialog: the
// print information that installs it, the dialog shown while pages are
// printed with its Cancel button, the abort procedure the printer DC asks,
// and the print preview.

#include "platform/base/Exceptions.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Print.h"

#include <functional>

class CDC;
class CView;

// The dialog shown while pages are printed: Cancel stops the job at the
// next call of PrintAbortProc.
class CZPPrintingDialog : public CDialog {
    DECLARE_DYNAMIC(CZPPrintingDialog)
public:
    // Shown modeless over the parent; the user has not cancelled.
    explicit CZPPrintingDialog(CWnd* parent);
    BOOL OnInitDialog() override;
    void OnCancel() override;
};

// Whether the user cancelled the job in the printing dialog.
int IsPrintUserAbort();
// The printer DC's abort procedure: pumps the waiting messages while the
// user has not cancelled (so Cancel works while pages go out); 1 to go on,
// 0 after Cancel or when the application ends.
BOOL PrintAbortProc(CDC* dc, int error);

// Makes the print information of a print command with the program's print
// dialog installed, offering pages 1 to 65535. The PDF file offered is the
// active document's file with the extension ".pdf".
void InitPrintInfo(CPrintInfo& info);

// The print preview with the program's print information.
class CZPPreviewView : public CPreviewView {
    DECLARE_DYNAMIC(CZPPreviewView)
public:
    CZPPreviewView();
    ~CZPPreviewView() override;
    // The window deletes its object when it is destroyed.
    bool m_bAutoDelete = false;
    // Runs once when the preview's window is gone.
    std::function<void()> m_onClosed;

protected:
    void PostNcDestroy() override;
    void CreatePreviewInfo() override;
};

// The print command of a view: the print dialog, then the pages chosen on
// the printer or the PDF file with the printing dialog shown; nothing when
// the dialog closed with "Preview". Answers whether pages were printed.
BOOL RunPrintCommand(CView* view);
// Why a print-out was not made: its PDF file could not be made or written
// (file), or the print command would not write it there (refusal: the
// reason, in words that follow a colon after the file's name, which file
// carries then too).
struct PrintFailure {
    CFileException file;
    CString refusal;
    // The reason; empty when there is none.
    CString GetReason() const;
};
// Prints without asking (the shell's print and print-to command lines): on
// the PDF file given, else on the printer print-to names (a name ending in
// ".pdf", or a path, which no printer's name is, is a PDF file), else on
// the default printer, or beside the project as a PDF file when the system
// has no printer. A PDF file that cannot be made or written is said so,
// with the reason; failure, when given, takes the reason instead.
//
// A print-out never replaces the file of the document it prints, by
// whatever name; nor, in a print batch, a file that is not a PDF (the
// program asks the user first). pdfInstead, when given, takes the PDF file
// that the print-out went to because there was no printer (empty when it
// went where it was sent).
BOOL RunDirectPrintCommand(CView* view, const char* pdfPath = nullptr, PrintFailure* failure = nullptr,
                           CString* pdfInstead = nullptr);
// Says why a PDF file could not be made or written, or was not written
// (a print batch writes it to standard error); nothing without a reason.
void ReportPdfFailure(const PrintFailure& failure);
// Opens the print preview of the view's print job; null when the view
// refuses.
CZPPreviewView* RunPreviewCommand(CView* view);
// Whether a print preview is open; the previews of one view.
bool IsPrintPreviewOpen();
bool IsPrintPreviewOpenFor(const CView* view);
// Closes the previews of a view (the view is going away).
void ClosePrintPreviewsOf(const CView* view);
