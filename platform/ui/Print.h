#pragma once
// The print dialog: the printer (or a PDF file in its place), the copies
// and the pages of a print job. A program may give its own template that
// holds the same controls besides its own. Then the page loop of a job on a
// printer DC and the print preview window.

#include "platform/base/PrintInfo.h"
#include "platform/ui/Dialog.h"

class CFileException;
class CView;

// Flags of the print dialog data.
enum : DWORD {
    PD_ALLPAGES = 0x0,
    PD_PAGENUMS = 0x2,
    PD_NOSELECTION = 0x4,
    PD_PRINTSETUP = 0x40,
    PD_RETURNDC = 0x100,
    PD_ENABLEPRINTHOOK = 0x1000,
    PD_ENABLEPRINTTEMPLATE = 0x4000,
    PD_USEDEVMODECOPIESANDCOLLATE = 0x40000,
    PD_HIDEPRINTTOFILE = 0x100000,
};

// The controls of the print dialog's printer part, in every template that
// has them: the printer (the system's printers and the PDF file), the file
// of the PDF output and the copies.
enum : int { IDC_PRINT_PRINTER = 1139, IDC_PRINT_FILE = 1152, IDC_PRINT_COPIES = 1154 };

// The print dialog's own template and the printing dialog's (a text and
// Cancel).
enum : UINT { IDD_PRINT_PLATFORM = 0x7800, IDD_PRINTING = 0x7802 };

struct PRINTDLG {
    DWORD Flags = 0;
    UINT nFromPage = 0;
    UINT nToPage = 0;
    UINT nMinPage = 1;
    UINT nMaxPage = 0xFFFF;
    UINT nCopies = 1;
    // The template with PD_ENABLEPRINTTEMPLATE.
    UINT printTemplate = 0;
    UINT helpId = 0;
};

// The system's printers, the default first.
std::vector<CString> GetPrinterNames();

class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    CPrintDialog(BOOL printSetupOnly, DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION,
                 CWnd* parent = nullptr);

    // Runs the dialog on its template; IDOK or IDCANCEL.
    int DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Whether there is something to print on: a printer of the system or a
    // PDF file named.
    BOOL HasDevice() const;
    // The printer chosen; empty when the output goes to the PDF file.
    CString GetDeviceName() const { return m_printerName; }
    CString GetPdfPath() const { return m_pdfPath; }
    void SetPdfPath(const char* path) { m_pdfPath = path ? path : ""; }
    // Makes dc print on the chosen output; error, when given, says why a
    // PDF file cannot be made.
    BOOL CreatePrinterDC(CDC& dc, CFileException* error = nullptr) const;

    PRINTDLG m_pd;

protected:
    CString m_printerName;
    CString m_pdfPath;
};

// A job's pages on a DC that prints: the view's begin-printing step, then
// for each page of the range its prepare and print steps, each page
// started and ended on the DC (a refusal of the abort procedure stops the
// job), and the end-printing step. Answers TRUE when every page went out.
BOOL PrintViewPages(CView* view, CDC* dc, CPrintInfo* info, const char* docName);

// The buttons of the preview's tool bar, and the two texts of its page
// count button.
enum : UINT {
    AFX_ID_PREVIEW_CLOSE = 58112,
    AFX_ID_PREVIEW_NUMPAGE = 58113,
    AFX_ID_PREVIEW_NEXT = 58114,
    AFX_ID_PREVIEW_PREV = 58115,
    AFX_ID_PREVIEW_PRINT = 58116,
    AFX_ID_PREVIEW_ZOOMIN = 58117,
    AFX_ID_PREVIEW_ZOOMOUT = 58118,
    AFX_IDS_ONEPAGE = 61496,
    AFX_IDS_TWOPAGE = 61497,
};

// The print preview: the pages of a view's print job on the screen, under
// a tool bar: "Print..." (ends the preview and prints), the next and the
// previous page, one or two pages at a time, zoom in and out, and "Close".
// The pages are laid out again whenever the preview shows them.
class CPreviewView : public CWnd {
    DECLARE_DYNAMIC(CPreviewView)
public:
    CPreviewView();
    ~CPreviewView() override;

    // Shows the preview of the view's print job in its own window; FALSE
    // when the view refuses to prepare printing.
    virtual BOOL SetPrintView(CView* view);
    CView* GetPrintView() const { return m_pPrintView; }
    CPrintInfo* GetPrintInfo() const { return m_pPreviewInfo.get(); }
    // Pages shown at once, and whether the vertical scroll bar is shown.
    int GetPagesShown() const { return m_nPages; }
    BOOL HasVerticalScrollBar() const { return m_verticalBar; }
    // The number of pages the preview holds after its last layout.
    int GetPageCount() const;
    // Lays the pages out again.
    void UpdatePreview();
    // The page shown first (from 1) and the zoom step (0 the whole page,
    // up to 2).
    int GetCurrentPage() const;
    int GetZoomStep() const;

protected:
    // Makes the preview's print information.
    virtual void CreatePreviewInfo();
    void SetScrollRange(UINT minPage, UINT maxPage);
    // The tool bar above the pages, and what its buttons do.
    void addToolBar();
    void onToolBarButton(UINT id);

    CView* m_pPrintView = nullptr;
    std::unique_ptr<CPrintInfo> m_pPreviewInfo;
    int m_nPages = 1;
    BOOL m_verticalBar = TRUE;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
