/*
 * Prints by walking the whole documentation again for each pass, through one formatter kept at
 * file level. BeginDocumentPrinting builds the device and formatter, runs PrintDocumentPass in
 * counting mode and derives the page range; later passes draw. EndDocumentPrinting drops both
 * objects, after which a pass returns without doing anything.
 */
#include "ui/dialogs/DocumentPrinting.h"

#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocPrintOptions.h"
#include "platform/base/PrintInfo.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/WaitCursor.h"
#include "project/DDocHeader.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DZPPrinterSetup.h"
#include "ui/shell/CPrintDeviceDC.h"

#include <algorithm>
#include <memory>

namespace {

// One documentation job at a time: its device and formatter.
std::unique_ptr<CPrintDeviceDC> g_device;
// Built on the raw pointer of g_device, so it is reset before the device is replaced or dropped.
std::unique_ptr<CPrintFormatter> g_formatter;

DocPrintOptions CurrentOptions()
{
    DocPrintOptions options;
    options.Clear();
    if (DMain* main = GetMain())
        options.CopyFrom(main->GetPrintOptions());
    return options;
}

// The header goes to the bottom when there is no project or no printer setup.
int HeaderLocation(DProject* project)
{
    DZPPrinterSetup* setup = project ? project->GetPrinterSetup() : nullptr;
    return setup ? setup->m_HeaderLocation.GetValue() : DZPPrinterSetup::LocationBottom;
}

} // namespace

CPrintFormatter* GetDocumentPrintFormatter() { return g_formatter.get(); }

void PrepareDocumentPrintInfo(CPrintInfo*) {}

void BeginDocumentPrinting(CDC* dc, CPrintInfo* info)
{
    if (!dc || !info)
        return;
    // The counting walk lays out the whole documentation.
    CWaitCursor wait;
    const DocPrintOptions options = CurrentOptions();
    info->m_rectDraw = CRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    g_formatter.reset();
    g_device = std::make_unique<CPrintDeviceDC>(dc);
    g_formatter = std::make_unique<CPrintFormatter>(g_device.get(), info, options.PrintCompact, GetDisplayWidth(),
                                                    GetDisplayHeight());
    PrepareDocumentPrintDC(dc, info);

    // Counting must be off again after the walk, since a pass that counts draws no header.
    g_formatter->SetCountingPages(1);
    PrintDocumentPass(dc, info);
    g_formatter->SetCountingPages(0);

    // The page range: the pages the documentation took; a last page that
    // the walk only opened holds nothing and is left out.
    const CPageData& root = g_formatter->GetRootPage();
    const int first = std::max(1, root.GetStartPage());
    // With pages 1 to 8 and the formatter still at the top of page 8, last becomes 7. A single
    // page stays, so the range never gets empty.
    int last = std::max(first, root.GetEndPage());
    if (g_formatter->IsAtPageTop() && g_formatter->GetPageNo() == last && last > first)
        --last;
    info->SetMinPage(UINT(first));
    info->SetMaxPage(UINT(last));
}

void PrepareDocumentPrintDC(CDC*, CPrintInfo* info)
{
    if (g_formatter)
        g_formatter->PrepareDC(g_device.get(), info);
}

void PrintDocumentPass(CDC*, CPrintInfo* info)
{
    CPrintFormatter* f = g_formatter.get();
    DProject* project = GetProject();
    if (!f || !info || !project)
        return;
    DocPrintOptions options = CurrentOptions();
    // Eleven widths in characters, 80 in all.
    int widths[] = {9, 26, 13, 2, 2, 1, 2, 5, 5, 5, 10};
    CColumnSpec columns(widths, int(std::size(widths)));
    f->Restart();
    // The new columns are a local object, so the previous ones must be put back before returning.
    CColumnSpec* previous = f->SetColumnsInChars(&columns);

    const int counting = f->IsCountingPages();
    const int page = f->GetRequestedPage();
    const int location = HeaderLocation(project);
    const int L = f->GetLineHeight();
    // The header above the body: the body moves down by the room kept for
    // the header on this page.
    if (!counting && location == DZPPrinterSetup::LocationTop)
        g_device->SetOffsetY((page == 1 ? 10 : 4) * L);
    // With the header on top and a line height of 20, the body starts 200 lower on page 1 and 80
    // lower on other pages.
    project->Print(f, &f->GetRootPage(), &options);

    if (!counting && location != DZPPrinterSetup::LocationNone && project->GetDocHeader()) {
        // The header belongs to the page drawn, wherever the walk stopped.
        CPrintPosition& position = f->GetPageState();
        position.page = page;
        position.rect = f->GetBodyRect();
        if (location == DZPPrinterSetup::LocationTop) {
            // The offset is negative and lifts the header by the drawing height less a few lines:
            // with top 0, bottom 3000 and a line height of 20, page 1 gives -3000 + 160 = -2840.
            const CPrintRect d = f->GetDrawRect();
            g_device->SetOffsetY(d.top - d.bottom + (page == 1 ? 8 : 2) * L);
        }
        project->GetDocHeader()->DrawHeader(f);
    }
    // The device lasts for the whole job, so a shift left here would carry over into the next
    // pass.
    g_device->SetOffsetY(0);
    f->SetColumns(previous);
}

void EndDocumentPrinting()
{
    g_formatter.reset();
    g_device.reset();
}
