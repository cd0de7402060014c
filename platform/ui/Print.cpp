/*
 * Chooses a print target, sends a view's pages to it and shows the same pages in a preview window.
 * An empty printer name stands for PDF output, and the dialog, the stored setup choice and the
 * creation of the device all turn on it. Printing and preview drive the view through the same
 * callbacks: OnBeginPrinting, then OnPrepareDC and OnPrint page by page, then OnEndPrinting.
 * CPrintInfo is the state shared with the view, which can clear m_bContinuePrinting to end the run
 * early. The preview repeats that sequence whenever its widget asks for its pages again.
 */
#include "platform/ui/Print.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DocView.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/WinApp.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPrintPreviewWidget>
#include <QPushButton>

#include <algorithm>
#include <map>

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)
IMPLEMENT_DYNAMIC(CPreviewView, CWnd)

namespace {

// The printer box's entry of the PDF output.
constexpr const char* kPdfEntry = "PDF file";

} // namespace

// The default printer comes first and is skipped in the second pass, so it is not listed twice.
// CPrintDialog's constructor relies on this order when it takes the front entry.
std::vector<CString> GetPrinterNames()
{
    InitWidgetLayer();
    std::vector<CString> names;
    const QString standard = QPrinterInfo::defaultPrinterName();
    if (!standard.isEmpty())
        names.push_back(FromQString(standard));
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        if (name != standard)
            names.push_back(FromQString(name));
    return names;
}

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) : CDialog(IDD_PRINT_PLATFORM, parent)
{
    m_pd.Flags = flags | (printSetupOnly ? DWORD(PD_PRINTSETUP) : DWORD(0));
    const std::vector<CString> printers = GetPrinterNames();
    // A stored setup choice wins even when its name is empty, since that means the PDF entry.
    // Testing the name instead of the flag would put the default printer back.
    if (CWinApp* app = AfxGetApp(); app && app->HasPrintSetupChoice())
        m_printerName = app->GetPrintSetupPrinter();
    else if (!printers.empty())
        m_printerName = printers.front();
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog setup(TRUE);
    if (setup.DoModal() != IDOK)
        return;
    // Set only after OK, so a cancelled setup leaves the earlier choice standing.
    m_printSetupChosen = true;
    m_printSetupPrinter = setup.GetDeviceName();
}

BOOL CPrintDialog::HasDevice() const
{
    return !m_printerName.IsEmpty() || !m_pdfPath.IsEmpty() || !GetPrinterNames().empty();
}

int CPrintDialog::DoModal()
{
    m_templateId =
        (m_pd.Flags & PD_ENABLEPRINTTEMPLATE) && m_pd.printTemplate ? m_pd.printTemplate : UINT(IDD_PRINT_PLATFORM);
    // Any result other than IDOK, a failure to open included, reaches the caller as IDCANCEL.
    return CDialog::DoModal() == IDOK ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::OnInitDialog()
{
    // A caller's own template may lack some of these controls, so each is filled only if it
    // exists. OnOK tests them the same way and leaves the matching value alone when a control is
    // absent.
    if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PRINT_PRINTER))) {
        box->ResetContent();
        for (const CString& name : GetPrinterNames())
            box->AddString(name);
        box->AddString(kPdfEntry);
        const int at =
            m_printerName.IsEmpty() ? box->FindStringExact(-1, kPdfEntry) : box->FindStringExact(-1, m_printerName);
        // A printer that is no longer listed is not found, and max turns the resulting -1 into
        // entry 0. The box therefore opens with its first entry selected rather than with none.
        box->SetCurSel(std::max(0, at));
    }
    if (GetDlgItem(IDC_PRINT_FILE))
        SetDlgItemText(IDC_PRINT_FILE, m_pdfPath);
    if (GetDlgItem(IDC_PRINT_COPIES))
        SetDlgItemInt(IDC_PRINT_COPIES, int(m_pd.nCopies));
    return CDialog::OnInitDialog();
}

void CPrintDialog::OnOK()
{
    if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PRINT_PRINTER))) {
        const int at = box->GetCurSel();
        const CString chosen = at >= 0 ? box->GetLBText(at) : CString();
        m_printerName = chosen == kPdfEntry ? CString() : chosen;
    }
    if (GetDlgItem(IDC_PRINT_FILE))
        m_pdfPath = GetDlgItemText(IDC_PRINT_FILE);
    if (GetDlgItem(IDC_PRINT_COPIES)) {
        // Text that is no number reads as 0 and becomes 1 copy; 5000 becomes 999.
        const int copies = std::atoi(GetDlgItemText(IDC_PRINT_COPIES).c_str());
        m_pd.nCopies = UINT(std::clamp(copies, 1, 999));
    }
    CDialog::OnOK();
}

// A named printer wins over a PDF path, so a path left in the file field counts only while the PDF
// entry is chosen. Only the PDF branch fills error. With neither name nor path the answer is
// FALSE.
BOOL CPrintDialog::CreatePrinterDC(CDC& dc, CFileException* error) const
{
    if (!m_printerName.IsEmpty())
        return dc.CreatePrinterDC(m_printerName);
    return !m_pdfPath.IsEmpty() && dc.CreatePdfDC(m_pdfPath, error);
}

// Answers whether printing may go on. The dialog gets the page limits before it opens, and its
// page range is copied back only when PD_PAGENUMS is set; otherwise info keeps the range it came
// with.
BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    if (!info)
        return FALSE;
    if (info->m_bPreview || info->m_bDirect || !info->m_pPD)
        return TRUE;
    CPrintDialog* dialog = info->m_pPD;
    dialog->m_pd.nMinPage = info->GetMinPage();
    dialog->m_pd.nMaxPage = info->GetMaxPage();
    if (dialog->DoModal() != IDOK)
        return FALSE;
    if (dialog->m_pd.Flags & PD_PAGENUMS) {
        info->m_nFromPage = dialog->m_pd.nFromPage;
        info->m_nToPage = dialog->m_pd.nToPage;
    }
    return TRUE;
}

void CView::OnPrepareDC(CDC*, CPrintInfo* info)
{
    // With the maximum still at 0xFFFF, page 1 passes and page 2 clears the flag, so a view that
    // does not override this gets a single page.
    if (info && info->m_nCurPage > 1 && info->GetMaxPage() == 0xFFFF)
        info->m_bContinuePrinting = FALSE;
}

// Once OnBeginPrinting has run, OnEndPrinting follows on every path, so a view can release there
// what it set up. If StartDoc fails, the loop is skipped and the document is aborted. info must
// arrive with m_bContinuePrinting set, or no page is printed.
BOOL PrintViewPages(CView* view, CDC* dc, CPrintInfo* info, const char* docName)
{
    if (!view || !dc || !info)
        return FALSE;
    view->OnBeginPrinting(dc, info);
    BOOL ok = dc->StartDoc(docName) > 0;
    for (UINT page = info->GetFromPage(); ok && page <= info->GetToPage() && info->m_bContinuePrinting; ++page) {
        info->m_nCurPage = page;
        view->OnPrepareDC(dc, info);
        // Tested before StartPage, so that a page the view declines does not come out blank.
        // Stopping this way is no failure: ok stays TRUE and the document is completed.
        if (!info->m_bContinuePrinting)
            break;
        if (dc->StartPage() <= 0) {
            ok = FALSE;
            break;
        }
        view->OnPrint(dc, info);
        if (dc->EndPage() <= 0)
            ok = FALSE;
    }
    if (ok)
        ok = dc->EndDoc() > 0;
    else
        dc->AbortDoc();
    view->OnEndPrinting(dc, info);
    return ok;
}

// ---- the preview ----

struct CPreviewView::Impl {
    QPrintPreviewWidget* widget = nullptr;
    // The preview widget works on this printer through a pointer and does not own it, so it has to
    // live as long as the widget.
    QPrinter printer{QPrinter::HighResolution};
    // Pages drawn by the latest paint run, counted by the paintRequested handler.
    int pages = 0;
    // Steps above the fitted view: 0 is fitted, 2 the closest.
    int zoom = 0;
    std::map<UINT, QPushButton*> buttons;

    // The buttons as the preview stands: the pages before and after, the
    // zoom steps left, the page count's text.
    void updateButtons()
    {
        if (!widget)
            return;
        const int current = widget->currentPage();
        const int count = widget->pageCount();
        const bool two = widget->viewMode() == QPrintPreviewWidget::FacingPagesView;
        // Indexing the map with an id that has no button yields a null pointer, so each id used
        // here must also stand in addToolBar's list.
        buttons[AFX_ID_PREVIEW_PREV]->setEnabled(current > 1);
        buttons[AFX_ID_PREVIEW_NEXT]->setEnabled(current < count);
        buttons[AFX_ID_PREVIEW_ZOOMIN]->setEnabled(zoom < 2);
        buttons[AFX_ID_PREVIEW_ZOOMOUT]->setEnabled(zoom > 0);
        // The label names the mode a click leads to, not the present one.
        buttons[AFX_ID_PREVIEW_NUMPAGE]->setText(ToQString(LoadResString(two ? AFX_IDS_ONEPAGE : AFX_IDS_TWOPAGE)));
    }
};

CPreviewView::CPreviewView() : m_impl(std::make_unique<Impl>()) {}

CPreviewView::~CPreviewView()
{
    // This runs before m_impl is released, while the printer and the buttons that the window's
    // handlers use still exist.
    if (IsWindow())
        DestroyWindow();
}

void CPreviewView::CreatePreviewInfo()
{
    m_pPreviewInfo = std::make_unique<CPrintInfo>();
    // This flag lets DoPreparePrinting succeed without opening the print dialog.
    m_pPreviewInfo->m_bPreview = TRUE;
}

void CPreviewView::SetScrollRange(UINT minPage, UINT maxPage)
{
    // Page numbers this high, or a range this long, are no range to
    // scroll through.
    m_verticalBar = maxPage < 0x8000 && maxPage >= minPage && maxPage - minPage <= 0x7FFF;
    // SetPrintView first calls this before it makes the widget, when only the flag is kept. The
    // paint handler calls it again after each run, which applies the policy to the widget's scroll
    // areas.
    if (m_impl->widget)
        for (QAbstractScrollArea* area : m_impl->widget->findChildren<QAbstractScrollArea*>())
            area->setVerticalScrollBarPolicy(m_verticalBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

BOOL CPreviewView::SetPrintView(CView* view)
{
    InitWidgetLayer();
    m_pPrintView = view;
    CreatePreviewInfo();
    // A view that refuses ends the call here, before any window is made.
    if (!view || !view->OnPreparePrinting(m_pPreviewInfo.get()))
        return FALSE;
    const UINT previewPages = std::max(1u, m_pPreviewInfo->m_nNumPreviewPages);
    // One or two pages side by side: 0 gives 1, and 5 gives 2.
    m_nPages = int(std::min(previewPages, 2u));
    SetScrollRange(m_pPreviewInfo->GetMinPage(), m_pPreviewInfo->GetMaxPage());

    // A window of its own that belongs over the main window.
    CWnd* main = AfxGetMainWnd();
    auto* widget = new QPrintPreviewWidget(&m_impl->printer, main ? WidgetOf(main) : nullptr, Qt::Window);
    widget->setObjectName(ControlObjectName(0));
    m_impl->widget = widget;
    Attach(MakeWindowImpl(this, widget, true));
    // Must be connected before updatePreview below, which is what makes the widget ask for its
    // pages.
    QObject::connect(widget, &QPrintPreviewWidget::paintRequested, widget, [this](QPrinter* printer) {
        CDC dc;
        AttachPrinterDC(dc, printer);
        CPrintInfo* info = m_pPreviewInfo.get();
        // The previous run may have ended with this flag cleared; without the reset the next one
        // would stop at its first page.
        info->m_bContinuePrinting = TRUE;
        m_pPrintView->OnBeginPrinting(&dc, info);
        dc.StartDoc("");
        m_impl->pages = 0;
        // The limits are read anew for each page, so a view that learns its page count while
        // drawing can still shorten the run.
        for (UINT page = info->GetFromPage(); page <= info->GetToPage() && page <= info->GetMaxPage(); ++page) {
            info->m_nCurPage = page;
            m_pPrintView->OnPrepareDC(&dc, info);
            if (!info->m_bContinuePrinting)
                break;
            dc.StartPage();
            m_pPrintView->OnPrint(&dc, info);
            dc.EndPage();
            ++m_impl->pages;
        }
        dc.EndDoc();
        m_pPrintView->OnEndPrinting(&dc, info);
        SetScrollRange(info->GetMinPage(), info->GetMaxPage());
    });
    widget->setViewMode(m_nPages > 1 ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView);
    addToolBar();
    // As tall as a page wants it, as far as the screen's free area allows.
    PlaceWindowOnScreen(widget, QSize(900, 1000));
    // The page the information asks for, before the layout runs through
    // the pages.
    const int current = int(std::max(1u, m_pPreviewInfo->m_nCurPage));
    // The handler leaves m_nCurPage at the last page it reached, say 10 when page 3 was asked for,
    // hence the copy taken above. The page is set after the update because the widget ignores a
    // number it has no page for yet.
    widget->updatePreview();
    widget->setCurrentPage(current);
    return TRUE;
}

int CPreviewView::GetPageCount() const { return m_impl->pages; }

int CPreviewView::GetCurrentPage() const { return m_impl->widget ? m_impl->widget->currentPage() : 0; }

int CPreviewView::GetZoomStep() const { return m_impl->zoom; }

void CPreviewView::addToolBar()
{
    QPrintPreviewWidget* widget = m_impl->widget;
    auto* layout = qobject_cast<QBoxLayout*>(widget->layout());
    if (!layout)
        return;
    auto* bar = new QWidget(widget);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    const UINT order[] = {AFX_ID_PREVIEW_PRINT,  AFX_ID_PREVIEW_NEXT,    AFX_ID_PREVIEW_PREV, AFX_ID_PREVIEW_NUMPAGE,
                          AFX_ID_PREVIEW_ZOOMIN, AFX_ID_PREVIEW_ZOOMOUT, AFX_ID_PREVIEW_CLOSE};
    for (UINT id : order) {
        auto* button = new QPushButton(ToQString(LoadResString(id)), bar);
        button->setObjectName(ControlObjectName(int(id)));
        button->setAutoDefault(false);
        row->addWidget(button);
        m_impl->buttons[id] = button;
        QObject::connect(button, &QPushButton::clicked, button, [this, id] { onToolBarButton(id); });
    }
    row->addStretch(1);
    layout->insertWidget(0, bar);
    // Connected only once the buttons exist. It keeps them right when the widget changes by
    // itself, for example when a new run alters the page count.
    QObject::connect(widget, &QPrintPreviewWidget::previewChanged, widget, [this] { m_impl->updateButtons(); });
    m_impl->updateButtons();
}

void CPreviewView::onToolBarButton(UINT id)
{
    QPrintPreviewWidget* widget = m_impl->widget;
    if (!widget)
        return;
    switch (id) {
    case AFX_ID_PREVIEW_PRINT: {
        // The preview ends and the view prints, as its Print command does.
        CView* view = m_pPrintView;
        // Closing may destroy this preview and the view as well, so the handle is taken first and
        // looked up again afterwards. No member may be used after SendMessage.
        const HWND handle = view ? view->GetSafeHwnd() : nullptr;
        SendMessage(WM_CLOSE);
        if (CWnd* target = handle ? CWnd::FromHandle(handle) : nullptr)
            target->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
        return;
    }
    case AFX_ID_PREVIEW_CLOSE:
        // Returns instead of breaking, because updateButtons at the end would use m_impl after the
        // close.
        SendMessage(WM_CLOSE);
        return;
    case AFX_ID_PREVIEW_NEXT:
        widget->setCurrentPage(widget->currentPage() + 1);
        break;
    case AFX_ID_PREVIEW_PREV:
        widget->setCurrentPage(widget->currentPage() - 1);
        break;
    case AFX_ID_PREVIEW_NUMPAGE:
        widget->setViewMode(widget->viewMode() == QPrintPreviewWidget::FacingPagesView
                                ? QPrintPreviewWidget::SinglePageView
                                : QPrintPreviewWidget::FacingPagesView);
        m_nPages = widget->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1;
        break;
    case AFX_ID_PREVIEW_ZOOMIN:
        if (m_impl->zoom < 2) {
            ++m_impl->zoom;
            widget->zoomIn(1.5);
        }
        break;
    case AFX_ID_PREVIEW_ZOOMOUT:
        // The test itself takes the step down. From 2 it reaches 1 and the second branch zooms out
        // by 1.5; from 1 it reaches 0 and the page is fitted to the window as it is now; at 0
        // neither branch runs.
        if (m_impl->zoom > 0 && --m_impl->zoom == 0)
            widget->fitInView();
        else if (m_impl->zoom > 0)
            widget->zoomOut(1.5);
        break;
    default:
        break;
    }
    m_impl->updateButtons();
}

void CPreviewView::UpdatePreview()
{
    if (m_impl->widget)
        m_impl->widget->updatePreview();
}
