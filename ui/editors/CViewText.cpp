/*
 * Shows one text block as a grid of character cells and turns mouse, key, scroll and menu input
 * into calls on the text editing engine in m_editor. Window points become rows and columns in
 * PointToCell; the engine works in cells only and answers through the window functions here, which
 * mostly ask for a repaint. OnDraw then has the engine draw its visible cells, which come back one
 * string at a time to DrawCellString. Zoom, cell font and the optional terminal panel decide every
 * conversion, so after one of them changes OnSize must run again to give the engine its new count
 * of rows and columns.
 */
#include "ui/editors/CViewText.h"

#include "docmodel/CVerifyPoint.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"
#include "platform/ui/WaitCursor.h"
#include "project/CLangTool.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextBlock.h"
#include "project/Globals.h"
#include "render/FontCaches.h"
#include "render/TerminalPainter.h"
#include "screenobjects/DTxObject.h"
#include "strings/editors.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/editors/ClipboardPayload.h"
#include "ui/editors/Toolboxes.h"
#include "ui/framework/CColorSelectButton.h"
#include "ui/framework/ObjectClipboard.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CViewText, CViewBlockEditor)

namespace {

enum : UINT {
    ID_TEXT_ZOOM_IN = 30061,
    ID_TEXT_ZOOM_OUT = 30062,
    ID_TEXT_TOOLBOX = 30068,
    ID_TEXT_COPY = 57634,
    ID_TEXT_CUT = 57635,
    ID_TEXT_PASTE = 57637,
    ID_TEXT_ERASE = 57632,
    ID_TEXT_OVERWRITE = 59140,
};

constexpr UINT kTextHelpContext = 4;
constexpr int kTextHintShowObject = 12;
// The hint numbers OnUpdate acts on. Senders pass the same numbers, so a value can change only
// together with theirs.
constexpr int kTextHintProjectSettings = 14;
constexpr int kTextHintDisplay = 21;
constexpr int kTextHintFonts = 30;
constexpr int kTextHintTerminal = 4;
constexpr int kTextHintToolboxes = 10;
// The longest row of a copy given as plain text.
constexpr int kTextLongestCopiedRow = 399;
// A pasted text goes in as static strings of at most this many characters.
constexpr int kTextPastedStringLength = 199;

// These are the Win32 virtual key codes that OnKeyDown receives, not characters; characters arrive
// separately in OnChar.
enum : UINT {
    kTextKeyReturn = 0x0D,
    kTextKeyPrior = 0x21,
    kTextKeyNext = 0x22,
    kTextKeyEnd = 0x23,
    kTextKeyHome = 0x24,
    kTextKeyLeft = 0x25,
    kTextKeyUp = 0x26,
    kTextKeyRight = 0x27,
    kTextKeyDown = 0x28,
    kTextKeyInsert = 0x2D,
    kTextKeyDelete = 0x2E,
    kTextKeyF4 = 0x73,
    kTextKeyF11 = 0x7A,
    kTextKeyF12 = 0x7B,
};

// Keeps red, green and blue and clears the top byte, which GDI would otherwise read as a palette
// flag.
COLORREF textViewPlain(COLORREF c) { return c & 0x00FFFFFF; }

// Right and bottom edges are outside, so neighbouring rectangles do not both claim a point: with
// left 0 and right 16, x = 15 is inside and x = 16 is not.
bool textViewContains(const CRect& r, CPoint p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

// The engine is made in the initializer because SetBlock passes the block on to it. The font comes
// after OpenBlock, since its choice reads the block's screen size and width.
CViewText::CViewText() : m_editor(std::make_unique<TextBlockEditor>(this, nullptr))
{
    OpenBlock(unsigned(GetPendingViewTarget()), 0);
    loadCellFont();
    registerCommands();
}

// Both cursors are loaded on first use by onMouseMove, so either may still be null here.
CViewText::~CViewText()
{
    for (HCURSOR cursor : {m_ibeam, m_arrow})
        if (cursor)
            DestroyCursor(cursor);
}

// ----- the block

Terminal* CViewText::GetViewTerminal() const
{
    // The view's own project, also while another project's window is
    // active.
    DProject* project = GetViewProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    return terminal ? terminal : GetTerminal();
}

TDisplay* CViewText::GetDisplay() const
{
    Terminal* terminal = GetViewTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

CString CViewText::GetTitleText() const
{
    if (!m_block)
        return GetBlockNumber() ? LoadResString(IDS_TEXT_REFRESH_TITLE) : CString();
    char text[512];
    // The format from the resources must take an integer and then a string, in this order. The
    // block's name is held in the OEM code page and is converted for the window title; a longer
    // title is cut at 511 characters.
    std::snprintf(text, sizeof text, LoadResString(IDS_TEXT_BLOCK_TITLE).c_str(), int(m_block->GetNo()),
                  OemToAnsi(m_block->m_Name.GetString().c_str()).c_str());
    return text;
}

void CViewText::SetBlock(DBlock* block)
{
    // A block of another kind, or null, leaves both the view and the engine without a block; the
    // two get the same pointer.
    m_block = dynamic_cast<DTextBlock*>(block);
    m_editor->SetBlock(m_block);
}

DBlock* CViewText::GetBlock() const { return m_block; }

// Collects the references of the selected objects into the range. Returns 0 as soon as one object
// fails to add its own, and 1 otherwise, also when there is no block or selection. An object
// counts as selected by its first cell.
int CViewText::AddSelectionIOReferences(IORefRange* range)
{
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!m_block || !m_editor->GetSelectionWhole(r1, c1, r2, c2))
        return 1;
    POSITION p = nullptr;
    for (DBase* child = m_block->GetFirst(p); child; child = m_block->GetNext(p)) {
        auto* o = dynamic_cast<DTxObject*>(child);
        if (o && m_editor->IsSelectedCell(int(o->GetRow()), int(o->GetCol())) && !o->AddIOReferences(range))
            return 0;
    }
    return 1;
}

int CViewText::GetToolTipText(CPoint point, CRect& tool, CString& text, int& objectId)
{
    if (!m_block)
        return 0;
    // Outside the display area the panel answers, in unzoomed terminal pixels. The tool is a
    // single pixel, so the tip holds for this point only. Panel ids are negative (item 0 gives -1,
    // item 5 gives -6) and so cannot meet the positive ids of text objects below.
    if (TerminalPainter* panel = GetPanel(); panel && !textViewContains(textArea(), point)) {
        uintptr_t item = 0;
        if (!panel->GetToolTipText(m_block, point.x / m_zoom, point.y / m_zoom, text, nullptr, item))
            return 0;
        tool = CRect(point.x, point.y, point.x + 1, point.y + 1);
        objectId = -int(item & 0xFFFF) - 1;
        return 1;
    }
    int row = 0, col = 0;
    PointToCell(point, row, col);
    DTxObject* o = m_block->FindFrom(unsigned(row), unsigned(col));
    // The object found must cover the cell itself; static text and the end-of-block mark give no
    // tip.
    if (!o || o->IsStaticText() || o->IsEndOfBlock() || !o->Contains(unsigned(row), unsigned(col)))
        return 0;
    text = o->GetToolTipText();
    if (text.IsEmpty())
        return 0;
    const CPoint at = CellToPoint(row, col);
    tool = CRect(at.x, at.y, at.x + GetCellWidth() * m_zoom, at.y + GetCellHeight() * m_zoom);
    // Row and column packed into one positive id: row 2, column 3 gives 2 * 4096 + 3 + 1 = 8196.
    // Ids stay distinct while columns are below 4096, and the 1 keeps the first cell from giving
    // 0.
    objectId = int(o->GetRow()) * 4096 + int(o->GetCol()) + 1;
    return 1;
}

// ----- cells and pixels

void CViewText::loadCellFont()
{
    // Picks the system font for the block's screen size, for whether the block lacks a row width,
    // and for the project's character set, with a negative set taken as 0. Cell sizes depend on
    // the result, so callers that change the font must also have the window measured or painted
    // again.
    Terminal* terminal = GetViewTerminal();
    DProject* project = GetViewProject() ? GetViewProject() : GetProject();
    CLangTool* languages = project ? project->GetLangTool() : nullptr;
    const int charset = languages ? std::max(0, languages->GetCharacterSet()) : 0;
    const int screenSize = m_block ? int(m_block->m_ScreenSize.GetValue()) : 0;
    m_cellFont =
        terminal ? terminal->GetSystemFont(screenSize, m_block && m_block->GetBlockWidth() == 0, charset) : nullptr;
}

int CViewText::GetCellWidth() const
{
    // Glyph plus spacing, times the font's own zoom and without the view's: width 5, spacing 1 and
    // font zoom 2 give 12. The result is at least 1 because OnSize and PointToCell divide by it;
    // without a font a cell is 8 pixels wide.
    return m_cellFont ? std::max(1, (m_cellFont->m_width + m_cellFont->m_spacingX) * m_cellFont->m_zoom) : 8;
}

int CViewText::GetCellHeight() const
{
    return m_cellFont ? std::max(1, (m_cellFont->m_height + m_cellFont->m_spacingY) * m_cellFont->m_zoom) : 8;
}

// Null or not, this result selects between the two layouts of the view: the display inside the
// terminal's panel, or plain text beside a left margin. Report blocks get the plain layout even
// when the project shows the terminal.
TerminalPainter* CViewText::GetPanel() const
{
    DProject* project = GetViewProject();
    Terminal* terminal = GetViewTerminal();
    if (!project || !terminal || !m_block || !project->m_ShowTerminalAround.GetValue() ||
        m_block->m_ScreenSize.GetValue() == DFScreenSize::Report)
        return nullptr;
    return terminal->GetPainter();
}

int CViewText::panelLeft() const
{
    // In unzoomed pixels, as is panelTop; callers multiply by m_zoom. Zero without a panel.
    TerminalPainter* panel = GetPanel();
    return panel ? int(panel->GetMarginLeft()) : 0;
}

int CViewText::panelTop() const
{
    TerminalPainter* panel = GetPanel();
    return panel ? int(panel->GetMarginTop()) : 0;
}

void CViewText::GetScreenSize(int& rows, int& cols) const
{
    TDisplay* display = GetDisplay();
    rows = display ? display->GetRows() : 8;
    cols = display ? display->GetColumns() : 40;
    // The block's own screen size replaces the display's only where the display offers alternative
    // sizes and both numbers are set, so rows and columns come from the same source. Without a
    // display the size is 8 by 40.
    if (display && display->HasAltScreenSize() && m_block && m_block->m_ScreenSize.GetRows() > 0 &&
        m_block->m_ScreenSize.GetColumns() > 0) {
        rows = m_block->m_ScreenSize.GetRows();
        cols = m_block->m_ScreenSize.GetColumns();
    }
}

// Without a panel it returns 0 and leaves rows and cols untouched, so callers must test the result
// before using them.
int CViewText::LimitsToScreen(int& rows, int& cols)
{
    if (!GetPanel())
        return 0;
    GetScreenSize(rows, cols);
    return 1;
}

CRect CViewText::textArea() const
{
    CRect client;
    GetClientRect(client);
    if (GetPanel()) {
        TDisplay* display = GetDisplay();
        const int width = display ? display->GetWidth() : 0, height = display ? display->GetHeight() : 0;
        return CRect(panelLeft() * m_zoom, panelTop() * m_zoom, (panelLeft() + width) * m_zoom,
                     (panelTop() + height) * m_zoom);
    }
    // The margin strip is left out only while the first column is in view. Once the text is
    // scrolled right, the strip counts as text, and PointToCell turns a point there into the
    // column before the first visible one.
    if (m_editor->GetFirstCol() == 0)
        client.left = kLeftMargin;
    return client;
}

// Gives the top left window pixel of a cell, also for cells that are scrolled out, whose
// coordinates then lie outside the window. With cells 8 wide, zoom 2 and first column 3, column 5
// begins 8 * 2 * 2 = 32 pixels right of the margin.
CPoint CViewText::CellToPoint(int row, int col) const
{
    const int x = GetCellWidth() * (col - m_editor->GetFirstCol()) * m_zoom;
    const int y = GetCellHeight() * (row - m_editor->GetFirstRow()) * m_zoom;
    if (GetPanel())
        return CPoint(panelLeft() * m_zoom + x, panelTop() * m_zoom + y);
    return CPoint(kLeftMargin + x, y);
}

void CViewText::PointToCell(CPoint point, int& row, int& col) const
{
    // The inverse of CellToPoint and must use the same origin. Results are held at 0 or above but
    // have no upper limit, so a captured mouse beyond the window gives cells past the visible
    // ones.
    const int left = GetPanel() ? panelLeft() * m_zoom : int(kLeftMargin);
    const int x = point.x - left;
    // Left of the margin: the column before.
    col = std::max(0, (x < 0 ? -1 : x / (GetCellWidth() * m_zoom)) + m_editor->GetFirstCol());
    row = std::max(0, (point.y - panelTop() * m_zoom) / (GetCellHeight() * m_zoom) + m_editor->GetFirstRow());
}

CString CViewText::GetCaretPositionText() const
{
    char text[48];
    // Cells count from 0 inside the editor and from 1 for the user.
    std::snprintf(text, sizeof text, "%d, %d", m_editor->GetCaretRow() + 1, m_editor->GetCaretCol() + 1);
    return text;
}

void CViewText::ShowCaretPosition()
{
    if (CMainFrame* main = GetMainFrame())
        main->SetMessageText(GetCaretPositionText());
}

// ----- zoom and the frame

void CViewText::SetZoom(int zoom)
{
    zoom = std::clamp(zoom, int(kMinZoom), int(kMaxZoom));
    if (zoom == m_zoom)
        return;
    // The zoom must be stored first, as the frame is fitted with it. OnSize is then called
    // directly because the frame may keep its size, for instance when maximized, while the number
    // of cells that fit has changed.
    m_zoom = zoom;
    sizeFrameToBlock();
    CRect client;
    GetClientRect(client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    Invalidate(FALSE);
    PlaceCaret();
}

void CViewText::RebuildScreen()
{
    // The font goes first: OnSize divides the window by the cell size, and the scroll bars follow
    // from the rows and columns it reports.
    loadCellFont();
    CRect client;
    GetClientRect(client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    m_editor->UpdateScrollBars();
    Invalidate(FALSE);
    PlaceCaret();
}

void CViewText::sizeFrameToBlock()
{
    CFrameWnd* frame = GetParentFrame();
    CMainFrame* main = GetMainFrame();
    // A maximized or minimized frame keeps its size, since resizing it would undo that state.
    if (!frame || !main || !m_block || frame->IsZoomed() || frame->IsIconic())
        return;
    CRect frameRect, clientRect;
    frame->GetWindowRect(frameRect);
    GetClientRect(clientRect);
    main->ScreenToClient(frameRect);
    const CRect area = main->GetMDIClientRect();
    CSize bars;
    GetScrollBarSizes(bars);
    // Columns to make room for: the block's row width, unless its screen size is supported, is not
    // value 1 and has columns of its own. If neither gives a number, the display's columns count,
    // or 40.
    int columns = int(m_block->GetBlockWidth());
    if (m_block->m_ScreenSize.IsSupportedByTerminal() && m_block->m_ScreenSize.GetValue() != 1 &&
        m_block->m_ScreenSize.GetColumns() > 0)
        columns = m_block->m_ScreenSize.GetColumns();
    if (columns <= 0) {
        TDisplay* display = GetDisplay();
        columns = display ? display->GetColumns() : 40;
    }
    // What the frame takes around the client area, borders and title included. It is added back
    // below because MoveWindow sets the outer size.
    const int extraWidth = frameRect.Width() - clientRect.Width();
    const int extraHeight = frameRect.Height() - clientRect.Height();
    int width = columns * GetCellWidth() * m_zoom + 2 * kLeftMargin + bars.cx + extraWidth;
    // Without a panel only the width follows the block, and the height stays as the user left it.
    // For 20 columns of 8 pixels at zoom 2 the text takes 320 pixels, plus margins, scroll bar and
    // borders.
    int height = frameRect.Height();
    if (TerminalPainter* panel = GetPanel()) {
        // The panel and the display at the zoom.
        TDisplay* display = GetDisplay();
        const int displayWidth = display ? display->GetWidth() : 0, displayHeight = display ? display->GetHeight() : 0;
        width = int((panel->GetMarginLeft() + displayWidth + panel->GetMarginRight()) * m_zoom) + bars.cx + extraWidth;
        height =
            int((panel->GetMarginTop() + displayHeight + panel->GetMarginBottom()) * m_zoom) + bars.cy + extraHeight;
    }
    width = std::min(width, area.Width());
    height = std::min(height, area.Height());
    // Moves the frame back inside the main window's area. Width and height were limited to that
    // area just before, so the space left over is not negative.
    const int left = std::max(0, std::min(frameRect.left, area.Width() - width));
    const int top = std::max(0, std::min(frameRect.top, area.Height() - height));
    // MoveWindow is left out when nothing changes, which avoids needless size messages and
    // repaints.
    if (width != frameRect.Width() || height != frameRect.Height() || left != frameRect.left || top != frameRect.top)
        frame->MoveWindow(left, top, width, height);
}

void CViewText::OnInitialUpdate()
{
    TDisplay* display = GetDisplay();
    // A display of 320 pixels or more in either direction starts at zoom 1, a smaller one at 2:
    // 320 by 240 gives 1, 240 by 128 gives 2. It is set before the first sizing, which measures
    // with it.
    m_zoom = display && (display->GetWidth() >= 320 || display->GetHeight() >= 320) ? 1 : 2;
    CViewBlockEditor::OnInitialUpdate();
    SetFocus();
    sizeFrameToBlock();
    CRect client;
    GetClientRect(client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    m_editor->UpdateScrollBars();
    if (auto* child = dynamic_cast<CZPMdiChildWnd*>(GetParentFrame()))
        child->SetHelpId(kTextHelpContext);
    TrackMouseMoves(TRUE);
    SetColorButtons();
}

void CViewText::OnSize(UINT type, int cx, int cy)
{
    CViewBlockEditor::OnSize(type, cx, cy);
    // The engine may show or hide scroll bars in its OnSize, which changes the client area and
    // brings a nested call here. Up to three levels run; a deeper one is dropped so that two sizes
    // cannot alternate without end.
    if (type == SIZE_MINIMIZED || m_sizeNesting > 2)
        return;
    ++m_sizeNesting;
    const int left = GetPanel() ? panelLeft() * m_zoom : int(kLeftMargin);
    // Only whole cells count: 200 pixels with cells 8 high at zoom 2 give 200 / 16 = 12 rows. A
    // window smaller than the panel's margin gives 0, not a negative count.
    int rows = std::max(0, cy - panelTop() * m_zoom) / (GetCellHeight() * m_zoom);
    int cols = std::max(0, cx - left) / (GetCellWidth() * m_zoom);
    int screenRows = 0, screenCols = 0;
    // Inside the panel the text stops at the edge of the display, however large the window is.
    if (LimitsToScreen(screenRows, screenCols)) {
        rows = std::min(rows, screenRows);
        cols = std::min(cols, screenCols);
    }
    m_editor->OnSize(rows, cols);
    --m_sizeNesting;
}

// ----- painting

int CViewText::displayColors() const
{
    TDisplay* display = GetDisplay();
    // No display counts as two colours, which also disables the colour commands.
    return display ? display->GetColorCount() : 2;
}

// Used by the layout without a panel, and only after OnDraw has made sure of a block. Paints the
// left margin with its line, greys the area right of the block's last column, and ticks each full
// screen height.
void CViewText::drawMargins(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    const COLORREF back = textViewPlain(GetBackgroundColor());
    if (m_editor->GetFirstCol() == 0) {
        dc->FillSolidRect(CRect(0, 0, kLeftMargin, client.bottom), back);
        dc->FillSolidRect(CRect(kLeftMargin - 2, 0, kLeftMargin - 1, client.bottom), RGB(0, 0, 0));
    }
    // A width of 0 means the block has no row width, so there is no right edge to draw;
    // drawPageLines marks the screen's edge for such blocks.
    const int width = int(m_block->GetBlockWidth());
    if (width <= 0)
        return;
    const int x = CellToPoint(0, width).x;
    if (x >= client.right)
        return;
    dc->FillSolidRect(CRect(x + 1, 0, client.right, client.bottom), RGB(192, 192, 192));
    dc->FillSolidRect(CRect(x, 0, x + 1, client.bottom), RGB(0, 0, 0));
    TDisplay* display = GetDisplay();
    const int screenRows = display ? display->GetRows() : 0;
    // One tick per screen: with 8 rows at rows 8, 16, 24 and on, until one falls below the window.
    // The test for more than 0 rows also keeps the step from being 0, which would loop for ever.
    for (int row = screenRows; screenRows > 0; row += screenRows) {
        const int y = CellToPoint(row, 0).y;
        if (y >= client.bottom)
            break;
        // Ticks scrolled off above are skipped, not the end of the loop, since later ones may be
        // in view.
        if (y < 0)
            continue;
        dc->FillSolidRect(CRect(x + 1, y, std::min(client.right, x + 9), y + 1), RGB(0, 0, 0));
        if (m_editor->GetFirstCol() == 0)
            dc->FillSolidRect(CRect(0, y, kLeftMargin - 2, y + 1), RGB(0, 0, 0));
    }
}

// Marks screen borders in blocks without a row width, reports excepted. The lines invert what is
// there, so they show on any colour but must be drawn after the cells, which would paint over
// them.
void CViewText::drawPageLines(CDC* dc)
{
    if (!m_block || m_block->GetBlockWidth() != 0 || m_block->m_ScreenSize.GetValue() == DFScreenSize::Report)
        return;
    int rows = 0, cols = 0;
    GetScreenSize(rows, cols);
    CRect client;
    GetClientRect(client);
    const CRect area = textArea();
    if (!GetPanel() && cols > 0) {
        const int x = CellToPoint(0, cols).x;
        if (x >= area.left && x < client.right)
            dc->PatBlt(x, client.top, 1, client.Height(), DSTINVERT);
    }
    if (rows <= 0)
        return;
    // The first page border below the top visible row: with 8 rows per page and first row 10 it is
    // (10 / 8 + 1) * 8 = 16. With first row 8 it is also 16, as a border at the very top is not
    // drawn.
    const int first = ((m_editor->GetFirstRow() / rows) + 1) * rows;
    for (int row = first; row <= m_editor->GetFirstRow() + m_editor->GetVisibleRows(); row += rows) {
        const int y = CellToPoint(row, 0).y;
        if (y > area.top && y < area.bottom)
            dc->PatBlt(area.left, y, area.Width(), 1, DSTINVERT);
    }
}

CRect CViewText::caretRect() const
{
    const int row = m_editor->GetCaretRow(), col = m_editor->GetCaretCol();
    if (row < m_editor->GetFirstRow() || row >= m_editor->GetFirstRow() + m_editor->GetVisibleRows() ||
        col < m_editor->GetFirstCol() || col >= m_editor->GetFirstCol() + m_editor->GetVisibleCols())
        return CRect(-1000, -1000, -1000, -1000);
    const CPoint at = CellToPoint(row, col);
    // In overwrite mode the caret covers the whole cell; in insert mode it is a bar 2 pixels wide
    // times the zoom.
    const int width = m_editor->IsOverwrite() ? GetCellWidth() * m_zoom : 2 * m_zoom;
    return CRect(at.x, at.y, at.x + width, at.y + GetCellHeight() * m_zoom);
}

void CViewText::OnDraw(CDC* dc)
{
    if (!CheckBlock() || !m_block)
        return;
    // While the left button is down, scroll bar changes wait, because they alter the client area
    // under the drag. OnLButtonUp clears the flags and asks for a repaint, and that paint applies
    // them.
    if (!(m_mouseFlags & MK_LBUTTON))
        m_editor->ApplyPendingScrollBars();
    CRect client;
    GetClientRect(client);
    if (TerminalPainter* panel = GetPanel()) {
        panel->Paint(dc, client, 0, 0, m_zoom);
        dc->FillSolidRect(textArea(), textViewPlain(GetBackgroundColor()));
    } else {
        dc->FillSolidRect(client, textViewPlain(GetBackgroundColor()));
        drawMargins(dc);
    }
    // Set only while the engine draws. DrawCellString has no other way to the device context and
    // does nothing when it is null, so it must be cleared again before this paint ends.
    m_drawDC = dc;
    const int first = m_editor->GetFirstRow(), firstCol = m_editor->GetFirstCol();
    m_editor->DrawCells(first, firstCol, first + m_editor->GetVisibleRows(), firstCol + m_editor->GetVisibleCols());
    m_drawDC = nullptr;
    drawPageLines(dc);
    // The caret is painted here by inverting, last of all, over the finished text. Moving or
    // hiding it therefore needs a repaint, which also removes the old one.
    if (m_caretHideCount == 0) {
        const CRect caret = caretRect();
        dc->PatBlt(caret.left, caret.top, caret.Width(), caret.Height(), DSTINVERT);
    }
}

void CViewText::DrawCellString(int row, int col, const char* text, int count, int inverted)
{
    if (!m_drawDC || count <= 0)
        return;
    COLORREF fore = textViewPlain(GetForegroundColor()), back = textViewPlain(GetBackgroundColor());
    if (inverted)
        std::swap(fore, back);
    // A copy of exactly count bytes, because the text may hold zero bytes and characters are
    // replaced below.
    std::string cells(text, size_t(count));
    // A line break shows as a blank where the model has no row width.
    const bool blankBreaks = m_block && m_block->GetBlockWidth() == 0 && !m_block->m_BlockWidth.IsSupportedByTerminal();
    for (char& c : cells)
        if (c == 0 || (blankBreaks && c == '\x0D'))
            c = ' ';
    const CPoint at = CellToPoint(row, col);
    // The background is filled separately, so the cells get their colour, and a selection shows,
    // even without a font.
    m_drawDC->FillSolidRect(CRect(at.x, at.y, at.x + count * GetCellWidth() * m_zoom, at.y + GetCellHeight() * m_zoom),
                            back);
    if (m_cellFont)
        m_cellFont->DrawString(m_drawDC, at.x, at.y, cells.data(), count, fore, back, m_zoom);
}

// ----- what the engine asks of the window

void CViewText::InvalidateCells(int, int, int, int) { Invalidate(FALSE); }

// FALSE, here as elsewhere, skips erasing: OnDraw fills the whole client area itself, and erasing
// first would flicker.
void CViewText::InvalidateAll() { Invalidate(FALSE); }

void CViewText::UpdateWindowNow() { UpdateWindow(); }

void CViewText::SetScrollBar(int bar, int show, int max, int pos)
{
    // The engine exists before the window does, so it may call while there is no scroll bar to
    // set.
    if (!IsWindow())
        return;
    if (show) {
        SetScrollRange(bar, 0, max, FALSE);
        SetScrollPos(bar, pos, TRUE);
    }
    // Switched only on a real change, since showing or hiding a bar resizes the client area and
    // leads back into OnSize.
    if (IsScrollBarShown(bar) != (show != 0))
        EnableScrollBarCtrl(bar, show ? TRUE : FALSE);
}

void CViewText::PlaceCaret() { Invalidate(FALSE); }

// Hiding is counted: after two calls it takes two of ShowCaret before the caret returns. A surplus
// ShowCaret is ignored, so the count does not fall below 0.
void CViewText::HideCaret() { ++m_caretHideCount; }

void CViewText::ShowCaret()
{
    if (m_caretHideCount > 0 && --m_caretHideCount == 0)
        Invalidate(FALSE);
}

// Shift counts if the current mouse message carried it or the key is down now. The flags let the
// engine see the state at the time of the click.
int CViewText::IsShiftDown() { return (m_mouseFlags & MK_SHIFT) || GetKeyState(VK_SHIFT) < 0 ? 1 : 0; }

// ----- the mouse

void CViewText::OnLButtonDown(UINT flags, CPoint point)
{
    if (GetPanel() && !textViewContains(textArea(), point))
        return;
    // The flags must be set before the engine is called, as it asks IsShiftDown while handling the
    // press. The capture keeps moves and the release coming when the mouse leaves the window.
    m_mouseFlags = flags | MK_LBUTTON;
    SetFocus();
    SetCapture();
    int row = 0, col = 0;
    PointToCell(point, row, col);
    m_editor->OnLButtonDown(row, col);
    // Shift belonged to this press only. Left set, it would make IsShiftDown report 1 after the
    // key was released.
    m_mouseFlags &= ~UINT(MK_SHIFT);
}

void CViewText::OnLButtonUp(UINT flags, CPoint point)
{
    m_mouseFlags = flags;
    ReleaseCapture();
    int row = 0, col = 0;
    PointToCell(point, row, col);
    m_editor->OnLButtonUp(row, col);
    // Ends the drag for OnDraw, so this comes before the repaint that brings in the waiting scroll
    // bars.
    m_mouseFlags = 0;
    Invalidate(FALSE);
}

void CViewText::OnLButtonDblClk(UINT, CPoint point)
{
    if (TerminalPainter* panel = GetPanel(); panel && !textViewContains(textArea(), point)) {
        if (panel->OnDoubleClick(m_block, point.x / m_zoom, point.y / m_zoom))
            Invalidate(FALSE);
        return;
    }
    int row = 0, col = 0;
    PointToCell(point, row, col);
    m_editor->EditObjectAt(row, col);
}

void CViewText::onMouseMove(UINT flags, CPoint point)
{
    // Moves reach the engine only during a drag. Afterwards just the button flag is kept, so Shift
    // from this move does not last while OnDraw still sees the button down.
    if (m_editor->IsDragging() && (flags & MK_LBUTTON)) {
        m_mouseFlags = flags;
        int row = 0, col = 0;
        PointToCell(point, row, col);
        m_editor->OnMouseMove(row, col);
        m_mouseFlags = MK_LBUTTON;
    }
    ShowCaretPosition();
    const bool inText = textViewContains(textArea(), point) != 0;
    // A reference to the member, so the cursor loaded below is kept for later moves and freed in
    // the destructor.
    HCURSOR& cursor = inText ? m_ibeam : m_arrow;
    if (!cursor)
        cursor = LoadStandardCursor(inText ? IDC_IBEAM : IDC_ARROW);
    SetWindowCursor(cursor);
}

LRESULT CViewText::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSELEAVE) {
        if (CMainFrame* main = GetMainFrame())
            main->SetMessageText(AFX_IDS_IDLEMESSAGE);
        return 0;
    }
    const LRESULT result = CViewBlockEditor::WindowProc(message, wParam, lParam);
    // The casts through short keep the sign: with the mouse captured, a point left of the window
    // arrives as 0xFFFB and must become -5, not 65531. This runs after the base class, so the
    // cursor set here is the one that stays.
    if (message == WM_MOUSEMOVE)
        onMouseMove(UINT(wParam), CPoint(int(short(lParam & 0xFFFF)), int(short((lParam >> 16) & 0xFFFF))));
    return result;
}

// ----- keys

void CViewText::OnKeyDown(UINT key, UINT, UINT)
{
    if (!m_block)
        return;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    TextBlockEditor& e = *m_editor;
    switch (key) {
    case kTextKeyReturn: {
        const int row = e.GetCaretRow();
        // The line break is typed here because OnChar ignores Return. With Ctrl the caret stays
        // where typing left it.
        e.TypeChar('\x0D');
        // The caret goes to the start of the next row, unless the line
        // break took it there (in a multi-language project the rest of the
        // row moves down and the caret with it).
        if (!ctrl && (m_block->GetBlockWidth() != 0 || DTextBlock::IsMultiLanguage()) && e.GetCaretRow() == row) {
            e.CaretDown();
            e.CaretHome();
        }
        break;
    }
    case kTextKeyHome:
        ctrl ? e.CaretTop() : e.CaretHome();
        break;
    case kTextKeyEnd:
        ctrl ? e.CaretBottom() : e.CaretEnd();
        break;
    case kTextKeyPrior:
        if (!ctrl)
            e.PageUp();
        break;
    case kTextKeyNext:
        if (!ctrl)
            e.PageDown();
        break;
    case kTextKeyLeft:
        e.CaretLeft();
        break;
    case kTextKeyRight:
        e.CaretRight();
        break;
    case kTextKeyUp:
        e.CaretUp();
        break;
    case kTextKeyDown:
        e.CaretDown();
        break;
    case kTextKeyInsert:
        e.ToggleOverwrite();
        break;
    case kTextKeyDelete:
        e.Delete();
        break;
    case kTextKeyF4:
        e.EditObjectAt(e.GetCaretRow(), e.GetCaretCol());
        break;
    case kTextKeyF11:
        if (ctrl) {
            m_block->AdjustAllText(1);
            Invalidate(FALSE);
        }
        break;
    case kTextKeyF12:
        if (ctrl)
            CompareWithOtherProjects();
        break;
    default:
        break;
    }
}

void CViewText::OnChar(UINT ch, UINT, UINT)
{
    // Only Backspace is handled as a character; Delete comes through OnKeyDown.
    if (ch == 0x08) {
        m_editor->Backspace();
        return;
    }
    // The other control characters (Tab, Return, Escape, Ctrl with a
    // letter, Ctrl+Backspace) come from keys and are no text.
    if (ch < 0x20 || ch == 0x7F)
        return;
    TDisplay* display = GetDisplay();
    // '#' is accepted only on a display of type 2 and is otherwise ignored without a message.
    // CutPastedText applies the same rule to pasted text, with '?' in its place.
    if (ch == '#' && !(display && display->GetType() == 2))
        return;
    if (ch > 0xFF)
        return;
    // A character that the terminal's code page lacks is refused, not
    // typed as another.
    char c = char(ch);
    const char16_t typed = CodePageToUnicode(GetAnsiCodePage(), static_cast<unsigned char>(c));
    if (!IsOemTextCharacter(typed)) {
        RefuseCharacter(this, typed, GetOemCodePage());
        return;
    }
    // The block holds OEM text, while the character arrived in the ANSI code page. The conversion
    // is in place and for one byte.
    CharToOemBuff(&c, &c, 1);
    InsertTableChar(c);
}

void CViewText::InsertTableChar(char c)
{
    // Goes through unsigned char so that codes from 0x80 up stay positive: 0x84 is 132, not -124.
    // Line breaks are refused here; the Return key types them directly.
    const int code = int(static_cast<unsigned char>(c));
    if (!DTextBlock::IsTypeableChar(code) || c == '\n' || c == '\r')
        return;
    m_editor->TypeChar(c);
}

// ----- scrolling

void CViewText::OnHScroll(UINT code, UINT pos, CWnd*) { m_editor->OnScroll(SB_HORZ, int(code), int(pos)); }

void CViewText::OnVScroll(UINT code, UINT pos, CWnd*) { m_editor->OnScroll(SB_VERT, int(code), int(pos)); }

// ----- commands

int CViewText::terminalHasKind(int kind) const
{
    Terminal* terminal = GetViewTerminal();
    // A kind is available when the terminal has an encoder for it.
    return terminal && terminal->GetEncoder(kind) ? 1 : 0;
}

void CViewText::registerCommands()
{
    struct ObjectCommand {
        UINT id;
        int kind;
        int needsKind;
    };
    // The last number tells whether the terminal must support the kind. The first two commands
    // have 0 and need only a block and a place to insert, whatever the terminal.
    static constexpr ObjectCommand kObjects[] = {
        {30021, kKindTxAnaNumeric, 0}, {30067, kKindTxDigText, 0},        {30022, kKindTxAnaBar, 1},
        {30023, kKindTxJump, 1},       {30024, kKindTxMultipleChoice, 1}, {30025, kKindTxDateTime, 1},
        {30026, kKindTxText, 1},       {30111, kKindTxLibText, 1},
    };
    for (const ObjectCommand& command : kObjects) {
        // The kind is copied into the handler, which runs long after the loop variable is gone.
        OnCommand(command.id, [this, kind = command.kind] { m_editor->CreateObject(kind); });
        OnUpdateCommand(command.id, [this, command](CCmdUI& ui) {
            ui.Enable(m_block && (!command.needsKind || terminalHasKind(command.kind)) && m_editor->CanInsertHere()
                          ? TRUE
                          : FALSE);
        });
    }
    auto hasSelection = [this] {
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        // Equal corners mean a selection without cells, which leaves nothing to copy or cut.
        return m_editor->GetSelection(r1, c1, r2, c2) && (r1 != r2 || c1 != c2);
    };
    // The text goes first: putting text replaces the clipboard's formats,
    // the program's payload keeps the others.
    OnCommand(ID_TEXT_COPY, [this] {
        ClearClipboard();
        copyAsText();
        m_editor->Copy();
    });
    OnUpdateCommand(ID_TEXT_COPY, [hasSelection](CCmdUI& ui) { ui.Enable(hasSelection() ? TRUE : FALSE); });
    OnCommand(ID_TEXT_CUT, [this] {
        ClearClipboard();
        copyAsText();
        m_editor->Cut();
    });
    OnUpdateCommand(ID_TEXT_CUT, [hasSelection](CCmdUI& ui) { ui.Enable(hasSelection() ? TRUE : FALSE); });
    OnCommand(ID_TEXT_PASTE, [this] { pasteClipboard(); });
    OnUpdateCommand(ID_TEXT_PASTE, [this](CCmdUI& ui) {
        // A selection is room enough even where nothing can be inserted, because pasting replaces
        // it. Either the program's own text block or plain text will do as content.
        const bool room = m_editor->CanInsertHere() || m_editor->HasSelection();
        ui.Enable(room && (ClipboardHasObject(this, kKindTextBlock) || IsClipboardFormatAvailable(CF_TEXT)) ? TRUE
                                                                                                            : FALSE);
    });
    OnCommand(ID_TEXT_ERASE, [this] { m_editor->Delete(); });
    OnUpdateCommand(ID_TEXT_ERASE, [this](CCmdUI& ui) { ui.Enable(m_editor->HasSelection()); });
    // The status pane shows "OVR" in overwrite mode.
    OnUpdateCommand(ID_TEXT_OVERWRITE, [this](CCmdUI& ui) {
        ui.Enable(m_editor->IsOverwrite());
        ui.SetCheck(m_editor->IsOverwrite());
    });
    OnCommand(ID_TEXT_ZOOM_IN, [this] { SetZoom(m_zoom + 1); });
    OnUpdateCommand(ID_TEXT_ZOOM_IN, [this](CCmdUI& ui) { ui.Enable(m_zoom < kMaxZoom); });
    OnCommand(ID_TEXT_ZOOM_OUT, [this] { SetZoom(m_zoom - 1); });
    OnUpdateCommand(ID_TEXT_ZOOM_OUT, [this](CCmdUI& ui) { ui.Enable(m_zoom > kMinZoom); });
    OnCommand(ID_TEXT_TOOLBOX, [] {
        CMainFrame* main = GetMainFrame();
        if (!main)
            return;
        // Read before the switch, since the boxes are restored only when the palette goes from
        // hidden to shown.
        const bool wasVisible = main->GetTextPalette().IsVisible();
        main->ShowControlBar(&main->GetTextPalette(), wasVisible ? FALSE : TRUE, FALSE);
        if (!wasVisible)
            for (int i = 0; i < 10; ++i)
                RestoreToolboxes();
    });
    OnUpdateCommand(ID_TEXT_TOOLBOX, [](CCmdUI& ui) {
        CMainFrame* main = GetMainFrame();
        ui.Enable(TRUE);
        ui.SetCheck(main && main->GetTextPalette().IsVisible() ? 1 : 0);
    });
    OnCommand(ID_TEXT_FG_COLOR, [this] { SetForegroundFromButton(); });
    OnCommand(ID_TEXT_BG_COLOR, [this] { SetBackgroundFromButton(); });
    for (UINT id : {UINT(ID_TEXT_FG_COLOR), UINT(ID_TEXT_BG_COLOR)})
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(displayColors() > 2 ? TRUE : FALSE); });
}

void CViewText::SetForegroundFromButton()
{
    CMainFrame* main = GetMainFrame();
    if (!main || !m_block)
        return;
    // Copies the button's colour into the block, the opposite direction to SetColorButtons, then
    // recomputes the size and marks the block as modified.
    m_block->m_FgColor.SetValue(main->GetTextFgButton().GetColor().GetValue());
    m_block->ComputeSize();
    m_block->SetModified(1);
    Invalidate(FALSE);
}

void CViewText::SetBackgroundFromButton()
{
    CMainFrame* main = GetMainFrame();
    if (!main || !m_block)
        return;
    m_block->m_BgColor.SetValue(main->GetTextBgButton().GetColor().GetValue());
    m_block->ComputeSize();
    m_block->SetModified(1);
    Invalidate(FALSE);
}

void CViewText::SetColorButtons()
{
    CMainFrame* main = GetMainFrame();
    if (!main || !m_block)
        return;
    main->GetTextBgButton().SetColor(m_block->m_BgColor);
    main->GetTextFgButton().SetColor(m_block->m_FgColor);
}

// ----- plain text on the clipboard

CString CViewText::GetContainerText(DTextBlock* container)
{
    CString text;
    if (!container)
        return text;
    char row[kTextLongestCopiedRow + 1];
    // GetRowText ends the loop by returning false. Rows "AB" and "CD" give "AB\r\nCD\r\n". The
    // text stays in the OEM code page, and copyAsText converts it.
    for (unsigned r = 0; container->GetRowText(r, 0, kTextLongestCopiedRow - 1, row, int(sizeof row)); ++r) {
        // The end-of-block mark alone on a row holds no text.
        if (row[0] == 0 && r == container->GetLastRow() && r > 0)
            break;
        text += row;
        text += "\r\n";
    }
    return text;
}

void CViewText::copyAsText()
{
    std::unique_ptr<DTextBlock> copy = m_editor->CopySelectionContainer();
    // Without a selection to copy nothing is put on the clipboard, which the copy and cut commands
    // have already emptied.
    if (copy)
        SetClipboardText(OemToAnsi(GetContainerText(copy.get()).c_str()).c_str());
}

void CViewText::pasteClipboard()
{
    CWaitCursor wait;
    // The program's own format is preferred, as plain text would turn the objects in it into
    // static characters.
    if (ClipboardHasObject(this, kKindTextBlock)) {
        m_editor->Paste();
        return;
    }
    if (!IsClipboardFormatAvailable(CF_TEXT))
        return;
    std::vector<uint8_t> bytes = GetClipboardBytes(CF_TEXT);
    std::string text(bytes.begin(), bytes.end());
    // Clipboard memory can be larger than the text, so everything from the first zero byte is
    // dropped. Without one the whole text is kept.
    text = text.substr(0, text.find('\0'));
    PasteText(AnsiToOem(text).c_str());
}

std::vector<std::string> CViewText::CutPastedText(const char* oemText, bool graphicDisplay)
{
    std::string text;
    for (const char* p = oemText; p && *p; ++p) {
        char c = *p;
        // Of the pair only the '\r' is kept, which is the block's line break. Looking at p[1] is
        // allowed because the terminating zero follows at the latest. "A#\r\nB" for a display not
        // of type 2 becomes 'A', '?', '\r', 'B'.
        if (c == '\r' && p[1] == '\n') {
            ++p;
        } else if ((c == '#' && !graphicDisplay) || !DTextBlock::IsTypeableChar(int(static_cast<unsigned char>(c)))) {
            c = '?';
        }
        text += c;
    }
    std::vector<std::string> strings;
    // 450 characters give strings of 199, 199 and 52; an empty text gives none, and PasteText then
    // returns 0.
    for (size_t at = 0; at < text.size(); at += kTextPastedStringLength)
        strings.push_back(text.substr(at, kTextPastedStringLength));
    return strings;
}

int CViewText::PasteText(const char* oemText)
{
    if (!m_block || !oemText)
        return 0;
    TDisplay* display = GetDisplay();
    const std::vector<std::string> strings = CutPastedText(oemText, display && display->GetType() == 2);
    if (strings.empty())
        return 0;
    // One string after the other; the block keeps its static text tidy
    // (near strings merged up to its longest string).
    auto insertInto = [&strings](DTextBlock& block, unsigned row, unsigned col) {
        for (const std::string& part : strings)
            if (!block.InsertStaticString(row, col, part.c_str()))
                return false;
        return true;
    };
    // The size the text adds, measured in a scratch block.
    DTextBlock scratch;
    // The scratch block takes the header and row width of the real one, so that the text is laid
    // out and measured under the same conditions.
    scratch.CopyHeaderFrom(m_block);
    scratch.m_BlockWidth.SetValue(int(m_block->GetBlockWidth()));
    const int emptySize = scratch.GetSize();
    // A text that cannot be inserted is noticed here, before the selection is deleted or the block
    // touched.
    if (!insertInto(scratch, 0, 0))
        return 0;
    if (m_editor->HasSelection())
        m_editor->DeleteSelection();
    // Only the growth is asked for: an empty scratch block of 40 and a filled one of 65 need 25.
    // This follows the deletion, so the space of the replaced selection is already free.
    if (!m_editor->CheckBlockMemory(scratch.GetSize() - emptySize))
        return 0;
    // The caret is read only now, because deleting the selection may have moved it. The block is
    // marked as modified even on failure, since some of the strings may already be in it.
    const int ok = insertInto(*m_block, unsigned(m_editor->GetCaretRow()), unsigned(m_editor->GetCaretCol())) ? 1 : 0;
    m_block->SetModified(1);
    Invalidate(FALSE);
    m_editor->UpdateScrollBars();
    return ok;
}

// ----- the other projects

void CViewText::CompareWithOtherProjects()
{
    DMain* root = GetMain();
    DProject* current = GetViewProject() ? GetViewProject() : GetProject();
    if (!root || !current)
        return;
    POSITION p = nullptr;
    for (DBase* child = root->GetFirst(p); child; child = root->GetNext(p)) {
        auto* other = dynamic_cast<DProject*>(child);
        if (!other || other == current)
            continue;
        StartVerifyList();
        // Reporting is on only during the comparison, so other uses of IsEqual stay silent. Each
        // project gets its own list, which must be shown before it is ended.
        SetVerifyDiffReport(1);
        const int equal = current->IsEqual(other);
        SetVerifyDiffReport(0);
        if (!equal) {
            ShowVerifyResult(1);
            EndVerifyList();
            return;
        }
        EndVerifyList();
    }
}

// ----- update hints

void CViewText::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    if (!CheckBlock())
        return;
    // Cases that break go on to refresh the frame title and call the base class; those that return
    // are finished here.
    switch (int(hint)) {
    case kTextHintDisplay:
    case kTextHintProjectSettings: {
        sizeFrameToBlock();
        CRect client;
        GetClientRect(client);
        OnSize(SIZE_RESTORED, client.Width(), client.Height());
        Invalidate(FALSE);
        break;
    }
    case kTextHintToolboxes:
        UpdateToolboxes();
        break;
    case kTextHintFonts:
        loadCellFont();
        Invalidate(FALSE);
        return;
    case kTextHintShowObject: {
        auto* object = dynamic_cast<DTxObject*>(hintObject);
        // The hint may concern an object of another block, so only the view whose block holds it
        // moves the caret there and opens it.
        if (object && m_block && m_block->Find(object)) {
            m_editor->MoveCaret(int(object->GetRow()), int(object->GetCol()), 0);
            m_editor->EditObjectAt(int(object->GetRow()), int(object->GetCol()));
        }
        return;
    }
    case kTextHintTerminal:
        loadCellFont();
        Invalidate(FALSE);
        break;
    default:
        break;
    }
    if (CFrameWnd* frame = GetParentFrame())
        frame->OnUpdateFrameTitle(TRUE);
    CViewBlockEditor::OnUpdate(sender, hint, hintObject);
}

void CViewText::OnDestroy()
{
    // Takes the block from the engine before the base class tears the view down, so the engine no
    // longer works on it during that time.
    m_editor->SetBlock(nullptr);
    CViewBlockEditor::OnDestroy();
}
