// The printed documentation of a project: the sections in their order, the
// cover page, the contents and the project's own sections (cross reference
// and project test).

#include "project/DProject.h"

#include "docmodel/CPageData.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/IORefRange.h"
#include "drivers/DIONamingContainer.h"
#include "drivers/IONamingDrvInt.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Gdi.h"
#include "project/BlockDiagramPrinting.h"
#include "project/CLangTool.h"
#include "project/DAlarmContainer.h"
#include "project/DAlarmGroup.h"
#include "project/DBlockContainer.h"
#include "project/DDriverDataExchange.h"
#include "project/DGraphicBlock.h"
#include "project/DKeyContainer.h"
#include "project/DLED.h"
#include "project/DLogger.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DPassword.h"
#include "project/DSetup.h"
#include "project/DSymbolContainer.h"
#include "project/DTextBlock.h"
#include "project/DTextLibrary.h"
#include "project/DTextStripContainer.h"
#include "project/DTimeChannel.h"
#include "project/ShellServices.h"
#include "render/DibUtilities.h"
#include "render/FontCaches.h"
#include "render/TerminalPainter.h"
#include "strings/content.h"
#include "strings/docmodel.h"
#include "strings/documentation.h"
#include "strings/project.h"
#include "strings/services.h"
#include "strings/transfer.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// One section that the print-out will hold: its contents title (none for
// the cover and the contents) and how it prints.
struct DProject::DocSection {
    CString title;
    // A result of 0 ends the printing in PrintContents, and any other value lets the next section
    // follow. The function may hold bare pointers to the options and to a part of the project, so
    // it must not outlive the PrintContents call that planned it.
    std::function<int(CPrintFormatter*, CPageData*)> print;
};

// Called by PrintContents in the counting pass only. The reference range and the test list stay in
// members, so a later output pass plans its sections from the same data without collecting it
// again.
void DProject::PrepareDocSections(const DocPrintOptions& o)
{
    // When the options name a view's own range, nothing is collected here. PrintXRef chooses its
    // range by the same condition, so the two must change together.
    if (o.PrintXRef && !(o.PrintXRefAsView && o.viewXRef)) {
        m_pRefRange.reset();
        m_pRefRange = std::make_unique<IORefRange>();
        AddIOReferences(m_pRefRange.get());
    }
    if (o.PrintTestList) {
        // The check runs on a list of its own; the user's list and switch
        // stay as they are.
        m_printTests = std::make_unique<CTestPointArray>();
        // Verify reports into the current test list, so the private list has to be in place before
        // it runs. The verifying switch and the list are put back in reverse order afterwards.
        CTestPointArray* previous = SetTestList(m_printTests.get());
        const int wasVerifying = IsVerifying();
        SetVerifying(1, 1);
        Verify(nullptr);
        SetVerifying(wasVerifying, 1);
        SetTestList(previous);
    }
}

// The order of the push_back calls is both the print order and the index of the section's page
// node in PrintContents. The plan is made anew for each pass, so a condition used here must give
// the same answer while counting and while printing. Otherwise a section would meet the page data
// of another.
void DProject::PlanDocSections(const DocPrintOptions* o, std::vector<DocSection>& sections)
{
    // A part prints itself when the terminal supports it and the options
    // select it.
    auto prints = [o](DBase* p) { return p && p->IsSupportedByTerminal() && p->IsSelectedForPrint(nullptr, o); };
    // The part and the options are captured as pointers by value. The lambda itself goes out of
    // scope when planning ends, but the copies in the sections remain usable.
    auto part = [o](DBase* p) { return [p, o](CPrintFormatter* f, CPageData* node) { return p->Print(f, node, o); }; };
    if (o->PrintFlyLeaf)
        sections.push_back({"", [this, o](CPrintFormatter* f, CPageData* n) { return PrintCover(f, n, o); }});
    if (o->PrintContents)
        sections.push_back({"", [this, o](CPrintFormatter* f, CPageData* n) { return PrintContentsList(f, n, o); }});
    // The I/O name lists of controller 1, controller 2 and the internal
    // driver come first.
    for (int slot : {1, 2, 8}) {
        DIONamingContainer* list = GetNameListOf(GetIONaming(slot));
        // prints() comes first because it rejects a null list, and only then may GetCount be
        // called. Slots 1 and 2 get their number in the title, while slot 8 gets the text for
        // internal variables.
        if (prints(list) && list->GetCount() > 0)
            sections.push_back({LoadResString(IDS_IO_NAME_LIST) + " " +
                                    (slot == 8 ? LoadResString(IDS_INTERNAL_VARIABLES) : FormatString("%d", slot)),
                                part(list)});
    }
    if (o->PrintAll != 0 && prints(m_pBlockContainer.get()) && m_pBlockContainer->GetCount() > 0)
        sections.push_back({LoadResString(IDS_BLOCKS), part(m_pBlockContainer.get())});
    if (o->PrintFunctionKeys && prints(m_pKeyContainer.get()) && m_pKeyContainer->GetCount() > 0)
        sections.push_back({LoadResString(IDS_GLOBAL_FUNCTION_KEYS), part(m_pKeyContainer.get())});
    if (o->PrintLeds && prints(m_pLEDContainer.get()) && m_pLEDContainer->GetCount() > 0)
        sections.push_back({LoadResString(IDS_LED), part(m_pLEDContainer.get())});
    // No option flag and no count is tested here: the password object's own answers inside
    // prints() decide alone.
    if (prints(m_pPassword.get()))
        sections.push_back({LoadResString(IDS_PASSWORDS), part(m_pPassword.get())});
    if (o->PrintAlarms && prints(m_pAlarmGroupContainer.get()) && m_pAlarmGroupContainer->GetCount() > 0)
        sections.push_back({LoadResString(IDS_ALARM_GROUPS), part(m_pAlarmGroupContainer.get())});
    if (o->PrintAlarms && prints(m_pAlarmContainer.get()) && m_pAlarmContainer->GetCount() > 0)
        sections.push_back({LoadResString(IDS_ALARMS), part(m_pAlarmContainer.get())});
    if (o->PrintTimeChannels && prints(m_pTimeChContainer.get()) && m_pTimeChContainer->GetCount() > 0)
        sections.push_back({LoadResString(IDS_SYSBLOCK_TIME_CHANNELS), part(m_pTimeChContainer.get())});
    if (o->Macros && prints(m_pMacrosContainer.get()) && m_pMacrosContainer->GetCount() > 0)
        sections.push_back({LoadResString(IDS_MACROS), part(m_pMacrosContainer.get())});
    // Neither this part nor the loggers below are tested for being empty, so a container without
    // entries still gets its section and contents line if prints() accepts it.
    if (o->DDX && prints(m_pDDXContainer.get()))
        sections.push_back({LoadResString(IDS_DDX_CONTAINER), part(m_pDDXContainer.get())});
    if (o->Loggers && prints(m_pLoggerContainer.get()))
        sections.push_back({LoadResString(IDS_DATA_LOGGING), part(m_pLoggerContainer.get())});
    if (o->PrintSymbol && prints(m_pSymbolContainer.get()) && m_pSymbolContainer->GetCount() > 0)
        sections.push_back({LoadResString(IDS_SYMBOLS), part(m_pSymbolContainer.get())});
    if (o->PrintTextLibrary && prints(m_pTextLibrary.get()) && m_pTextLibrary->GetCount() > 0)
        sections.push_back({LoadResString(IDS_MESSAGE_LIBRARY), part(m_pTextLibrary.get())});
    if (o->PrintSetup && prints(m_pSetup.get()))
        sections.push_back({LoadResString(IDS_SETUP), part(m_pSetup.get())});
    // The recipe settings, which come next with the setup option, print
    // nothing of their own and so get no section and no contents line.
    const bool viewRange = o->PrintXRefAsView && o->viewXRef;
    // A view's range is taken without looking at its entries. The project's own range counts only
    // if PrepareDocSections found references, so an empty cross reference gets no contents line.
    if (o->PrintXRef && (viewRange || (m_pRefRange && m_pRefRange->GetEntryCount() > 0)))
        sections.push_back({LoadResString(IDS_IO_CROSS_REFERENCE),
                            [this, o](CPrintFormatter* f, CPageData* n) { return PrintXRef(f, n, o); }});
    const BlockDiagramPrinting& diagrams = GetBlockDiagramPrinting();
    // A diagram can come from the make routine or from the view, so one of the two is enough. If
    // the view option is set but there is no view diagram, PrintBlockDiagram falls back to making
    // one.
    if (o->PrintBlockDiagram && diagrams.print && (diagrams.make || (o->PrintBDiaAsView && o->viewDiagram)))
        sections.push_back({LoadResString(IDS_BLOCK_MANAGER),
                            [this, o](CPrintFormatter* f, CPageData* n) { return PrintBlockDiagram(f, n, o); }});
    // A project test that found nothing leaves the list empty and gets no section.
    if (o->PrintTestList && m_printTests && GetTestPointCount(m_printTests.get()) > 0)
        sections.push_back({LoadResString(IDS_PROJECT_TEST),
                            [this, o](CPrintFormatter* f, CPageData* n) { return PrintTestList(f, n, o); }});
    if (prints(m_pTextStripContainer.get()) && m_pTextStripContainer->GetCount() > 0)
        sections.push_back({LoadResString(IDS_TEXT_STRIPS), part(m_pTextStripContainer.get())});
}

// Runs once per pass over the document. Section i prints into child i of the page node, which is
// how the page numbers found while counting reach the contents list.
int DProject::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter || !page || !options)
        return 1;
    // The counting pass builds what the sections print, so that the
    // contents know which sections there are.
    if (formatter->IsCountingPages())
        PrepareDocSections(*options);
    std::vector<DocSection> sections;
    PlanDocSections(options, sections);
    // PrintContentsList runs as one of the sections below and reads the plan and the root node
    // through these two members, so they must be set before the loop.
    m_printRoot = page;
    m_printSections = &sections;
    int result = 1;
    for (size_t i = 0; i < sections.size() && result; ++i) {
        CPageData* child = page->GetChild(int(i));
        // A missing child node counts as a failed section and stops the loop, just as a section
        // that returns 0 does.
        result = child && sections[i].print(formatter, child);
    }
    // The plan is a local vector, so the members that point to it are cleared before it goes.
    m_printRoot = nullptr;
    m_printSections = nullptr;
    return result;
}

int DProject::PrintCover(CPrintFormatter* f, CPageData* node, const DocPrintOptions* o)
{
    if (!f || !node || !o || !o->PrintFlyLeaf)
        return 1;
    if (node->NeedsOutput(f)) {
        if (!f->IsAtPageTop())
            f->NewPage();
        // The mark comes after the page break, so the node starts on the cover's own page and not
        // on the one before.
        node->MarkStart(f);
        // The title: the document's file name without folder and extension.
        CString name = GetShellServices().GetActiveDocumentPath();
        // Either kind of slash may come last. With neither, both searches give -1 and the name
        // stays whole. For "C:\work/plant.v2.dat" the last slash is at 7, which leaves
        // "plant.v2.dat"; the last dot is then at 8, and the title becomes "PLANT.V2".
        const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
        if (slash >= 0)
            name = name.Mid(slash + 1);
        const int dot = name.ReverseFind('.');
        // Greater than 0, not 0 itself: a name such as ".dat" would otherwise become an empty
        // title.
        if (dot > 0)
            name = name.Left(dot);
        name.MakeUpper();
        f->PrintTitle("");
        f->PrintTitle(name);
        printStartScreen(f);
        node->MarkEnd(f);
    }
    return node->KeepPrinting(f) ? 1 : 0;
}

// Places the picture of the terminal and tells the caller where the display lies in it: the origin
// is the picture's corner plus the scaled margins. With centre set, the picture may use the full
// body height and is centred vertically; otherwise it gets half the drawing height and starts at
// the cursor. It returns 0, with the cursor and the three results untouched, when there is no
// picture size to work with.
int DProject::DrawTerminalPicture(CPrintFormatter* f, int& originX, int& originY, int& scale, int centre)
{
    Terminal* terminal = GetTerminal();
    TerminalPainter* painter = terminal ? terminal->GetPainter() : nullptr;
    int width = 0, height = 0;
    if (!f || !painter || !painter->GetBitmapSize(width, height) || width <= 0 || height <= 0)
        return 0;
    const CPrintRect& body = f->GetBodyRect();
    const CPrintRect draw = f->GetDrawRect();
    const int available = centre ? body.bottom - body.top : (draw.bottom - draw.top) / 2;
    // The scale is a whole number that fits both directions. A body 1000 wide with 900 available
    // and a picture of 320 by 240 gives min(3, 3) = 3. A picture larger than the space divides to
    // 0 and is raised to 1.
    scale = std::max(1, std::min((body.right - body.left) / width, available / height));
    if (f->GetCursorRect().top + height * scale > f->GetCursorRect().bottom)
        f->NewPage();
    // The cursor is read again here because the page break above may have moved it.
    const CPrintRect& cursor = f->GetCursorRect();
    const int left = body.left + (body.right - body.left - width * scale) / 2;
    const int top = centre ? cursor.top + std::max(0, (cursor.bottom - cursor.top - height * scale) / 2) : cursor.top;
    originX = left + int(painter->GetMarginLeft() * scale);
    originY = top + int(painter->GetMarginTop() * scale);
    int level = 0;
    const Dib* picture = painter->ChooseBitmap(scale, level);
    // Only the bitmap depends on the pass and the page. The page break above and the advance below
    // happen in any case, so counting and printing break the pages at the same places.
    if (picture && !f->IsCountingPages() && f->GetPageNo() == f->GetRequestedPage())
        f->PutPicture(*picture, CPrintRect{left, top, left + width * scale - 1, top + height * scale - 1});
    // The advance covers the gap above a centred picture as well. With the cursor from 100 to 1000
    // and a scaled height of 720, top is 190 and the advance is 90 + 720 = 810.
    f->Advance(top - cursor.top + height * scale);
    return 1;
}

namespace {

// A text block as the terminal shows it: a display-sized picture in the
// display's colours (black on white on a two-colour display, reversed with
// the project's "Reverse"), one character per cell of the block's screen
// size, or of the display's own grid when the model has no second size.
Dib projectPrintTextScreen(DProject* project, DTextBlock& block, int width, int height)
{
    // Each early exit returns a null Dib, which printStartScreen tests for before it puts the
    // picture.
    Terminal* terminal = project->GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    if (!display)
        return Dib();
    int rows = display->GetRows(), columns = display->GetColumns();
    if (display->HasAltScreenSize() && block.m_ScreenSize.GetRows() > 0 && block.m_ScreenSize.GetColumns() > 0) {
        rows = block.m_ScreenSize.GetRows();
        columns = block.m_ScreenSize.GetColumns();
    }
    if (rows <= 0 || columns <= 0)
        return Dib();
    COLORREF ink = RGB(0, 0, 0), paper = RGB(255, 255, 255);
    if (display->GetColorCount() <= 2) {
        if (project->m_Reverse.GetValue())
            std::swap(ink, paper);
    } else {
        const TColorRGB fg = display->GetColorOf(block.m_FgColor), bg = display->GetColorOf(block.m_BgColor);
        ink = RGB(fg.red, fg.green, fg.blue);
        paper = RGB(bg.red, bg.green, bg.blue);
    }
    CLangTool* languages = project->GetLangTool();
    // A negative character set is passed to the font lookup as 0.
    const int charset = languages ? languages->GetCharacterSet() : 0;
    CTextFont* font = terminal->GetSystemFont(0, 0, charset < 0 ? 0 : charset);

    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(nullptr, width, height))
        return Dib();
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(CRect(0, 0, width, height), paper);
        // The division drops the remainder: a height of 240 with 7 rows gives cells of 34, and the
        // last 2 pixel lines keep the paper colour.
        const int cellWidth = width / columns, cellHeight = height / rows;
        const int glyphWidth = font ? (font->m_width + font->m_spacingX) * font->m_zoom : 0;
        const int glyphHeight = font ? (font->m_height + font->m_spacingY) * font->m_zoom : 0;
        // The largest whole factor at which a glyph still fits its cell: a cell of 16 by 20 and a
        // glyph of 8 by 10 give 2. The test for positive sizes also prevents a division by zero
        // when there is no font.
        const int scale = glyphWidth > 0 && glyphHeight > 0
                              ? std::max(1, std::min(cellWidth / glyphWidth, cellHeight / glyphHeight))
                              : 1;
        char line[256];
        for (int row = 0; font && row < rows; ++row) {
            // The first row the block does not deliver ends the text, and the rows below it stay
            // blank paper. Without a font the loop does not run at all, and the result is an empty
            // screen.
            if (!block.GetRowText(unsigned(row), 0, unsigned(columns - 1), line, int(sizeof line)))
                break;
            // Characters are placed by cell, not by glyph width, so the columns line up even when
            // the glyph is narrower than its cell. The cast keeps codes above 127 from turning
            // negative where char is signed.
            for (int col = 0; col < columns && line[col]; ++col)
                font->DrawChar(&dc, col * cellWidth, row * cellHeight, static_cast<unsigned char>(line[col]), ink,
                               paper, scale);
        }
        // The bitmap must be out of the device context before BitmapToDib reads it, since GDI does
        // not read the bits of a bitmap that is still selected.
        dc.SelectObject(static_cast<CBitmap*>(nullptr));
    }
    return BitmapToDib(bitmap, nullptr);
}

} // namespace

// Draws the terminal first, then lays the start screen over its display area at the same scale.
// Without a terminal picture, the screen alone is centred on the page.
void DProject::printStartScreen(CPrintFormatter* f)
{
    const int width = GetDisplayWidth(), height = GetDisplayHeight();
    if (width <= 0 || height <= 0)
        return;
    int x = 0, y = 0, scale = 1;
    if (!DrawTerminalPicture(f, x, y, scale, 1)) {
        const CPrintRect& body = f->GetBodyRect();
        // The screen alone takes up to half the body width. A body 2000 wide and a display of 320
        // give 1000 / 320 = 3, so the screen is 960 wide and starts 520 from the left edge.
        scale = std::max(1, (body.right - body.left) / 2 / width);
        const CPrintRect& cursor = f->GetCursorRect();
        x = body.left + (body.right - body.left - width * scale) / 2;
        y = cursor.top + std::max(0, (cursor.bottom - cursor.top - height * scale) / 2);
        f->Advance(height * scale);
    }
    // The space has been taken by now, so leaving here changes no page count; it only saves
    // rendering a picture that this pass would not show.
    if (f->IsCountingPages() || f->GetPageNo() != f->GetRequestedPage())
        return;
    // The start screen: block 0, a graphic block as its picture, a text
    // block cell by cell in the terminal's text font.
    DBlockContainer* blocks = GetBlockContainer();
    // A missing block 0 fails both casts below, so the picture stays null and nothing is drawn
    // over the terminal.
    DBlock* start = blocks ? blocks->FindBlock(0) : nullptr;
    Dib picture;
    if (auto* graphic = dynamic_cast<DGraphicBlock*>(start))
        picture = graphic->RenderBitmap();
    else if (auto* text = dynamic_cast<DTextBlock*>(start))
        picture = projectPrintTextScreen(this, *text, width, height);
    if (!picture.IsNull())
        f->PutPicture(picture, CPrintRect{x, y, x + width * scale, y + height * scale});
}

int DProject::PrintContentsList(CPrintFormatter* f, CPageData* node, const DocPrintOptions* o)
{
    if (!f || !node || !o || !o->PrintContents)
        return 1;
    if (node->NeedsOutput(f)) {
        if (!f->IsCompact() && !f->IsAtPageTop())
            f->NewPage();
        // The columns set below are a local object whose address goes to the formatter, so the
        // previous ones are put back before this block ends.
        CColumnSpec* previous = f->GetColumns();
        node->MarkStart(f);
        f->PrintHeadingById(IDS_CONTENTS);
        f->PrintSeparator();
        // The two stops serve the two tabs of each line: the title begins at character 4 and the
        // page number at 60.
        int stops[] = {4, 60};
        CColumnSpec columns(stops, 2);
        f->SetColumnsInChars(&columns);
        if (m_printRoot && m_printSections) {
            for (size_t i = 0; i < m_printSections->size(); ++i) {
                const DocSection& s = (*m_printSections)[i];
                if (s.title.IsEmpty())
                    continue;
                // The section's first page, once the counting pass found it.
                const int index = int(i);
                // The index is the section's place in the plan, untitled sections included: with
                // cover and contents both printed, the first titled section is number 2. While
                // counting, the later sections have not run yet and their nodes may not exist,
                // hence the check against the child count. The number of lines does not depend on
                // the page numbers.
                const int start =
                    index < m_printRoot->GetChildCount() ? m_printRoot->GetChild(index)->GetStartPage() : 0;
                CString line;
                line.Format("\t%s\t%d", s.title.c_str(), start);
                // A refused line ends the list by a break and not a return, so the end mark and
                // the old columns are still set.
                if (!f->PrintBold(line, 1))
                    break;
            }
        }
        node->MarkEnd(f);
        f->SetColumns(previous);
    }
    return node->KeepPrinting(f) ? 1 : 0;
}

int DProject::PrintXRef(CPrintFormatter* f, CPageData* node, const DocPrintOptions* o)
{
    if (!f || !node || !o)
        return 1;
    IORefRange* range = o->PrintXRefAsView && o->viewXRef ? o->viewXRef : m_pRefRange.get();
    return range ? range->PrintSection(f, node, o) : 1;
}

int DProject::PrintBlockDiagram(CPrintFormatter* f, CPageData* node, const DocPrintOptions* o)
{
    const BlockDiagramPrinting& routines = GetBlockDiagramPrinting();
    if (!f || !node || !o || !o->PrintBlockDiagram || !routines.print)
        return 1;
    if (!node->NeedsOutput(f))
        return node->KeepPrinting(f) ? 1 : 0;
    BlockDiagram* diagram = o->PrintBDiaAsView ? o->viewDiagram : nullptr;
    if (!diagram) {
        // The diagram is made once, while counting, and kept in the member for the output passes.
        // Making it again there could give a layout that differs from the counted pages.
        if (f->IsCountingPages() && routines.make)
            m_printDiagram = routines.make(this, f);
        diagram = m_printDiagram.get();
    }
    // Having no diagram is not a failure: the result 1 lets the sections after it print.
    return diagram ? routines.print(diagram, f, node, o) : 1;
}

int DProject::PrintTestList(CPrintFormatter* f, CPageData* node, const DocPrintOptions*)
{
    if (!f || !node || !m_printTests)
        return 1;
    // The free function is given no list, so the private one is made current for the call and the
    // user's list is put back afterwards.
    CTestPointArray* previous = SetTestList(m_printTests.get());
    const int result = ::PrintTestList(f, node);
    SetTestList(previous);
    return result;
}
