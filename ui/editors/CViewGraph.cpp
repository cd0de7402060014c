/*
 * Implements the graphic block editor window around a GraphBlockEditor engine: window messages,
 * menu commands and toolbar choices become engine calls, and the engine calls back for painting,
 * scroll bars, caret and drag feedback. Both sides share m_context, which holds zoom, margins and
 * scroll position and converts between window and terminal pixels. A drag goes from
 * PrepareDragImages through DrawDragImage to FreeDragImages; these keep state and invalidate, and
 * OnDraw puts the result on the window. GraphProjectScope makes the view's project current around
 * handlers, because helpers such as GetTerminal read the current project, which need not be this
 * view's.
 */
#include "ui/editors/CViewGraph.h"

#include "docmodel/ObjectKinds.h"
#include "encoders/TOGrTrend.h"
#include "platform/base/CodePage.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"
#include "platform/ui/WaitCursor.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSymbol.h"
#include "project/Globals.h"
#include "render/DibUtilities.h"
#include "render/ScreenFacade.h"
#include "render/TerminalPainter.h"
#include "render/TerminalScreen.h"
#include "screenobjects/DGrGroup.h"
#include "screenobjects/DGrObject.h"
#include "strings/editors.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/dialogs/CDlgGrGroupTemplates.h"
#include "ui/dialogs/DiaGridSettings.h"
#include "ui/editors/ClipboardPayload.h"
#include "ui/editors/EditorGridSettings.h"
#include "ui/editors/GraphCommands.h"
#include "ui/editors/Toolboxes.h"
#include "ui/framework/ObjectClipboard.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"
#include "ui/shell/ViewManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

IMPLEMENT_DYNCREATE(CViewGraph, CViewBlockEditor)

namespace {

constexpr UINT kGraphHelpContext = 5;
// OnUpdate uses these in one switch together with HINT_ names, so the values used there must all
// differ or the switch does not compile.
constexpr int kGraphHintBlockCreated = 1;
constexpr int kGraphHintBlockDeleting = 3;
constexpr int kGraphHintTerminalChanged = 10;
constexpr int kGraphHintShowObject = 12;
constexpr int kGraphHintProjectSettings = 14;
constexpr int kGraphHintDisplay = 21;
constexpr int kGraphHintObjectsChanged = 22;
constexpr int kGraphHintClearSelection = 29;
constexpr int kGraphHintFonts = 30;
// Virtual keys the view reads.
enum : UINT {
    kGraphKeyBack = 0x08,
    kGraphKeyReturn = 0x0D,
    kGraphKeyEscape = 0x1B,
    kGraphKeySpace = 0x20,
    kGraphKeyEnd = 0x23,
    kGraphKeyHome = 0x24,
    kGraphKeyLeft = 0x25,
    kGraphKeyUp = 0x26,
    kGraphKeyRight = 0x27,
    kGraphKeyDown = 0x28,
    kGraphKeyInsert = 0x2D,
    kGraphKeyDelete = 0x2E,
};
// The keyboard moves the cursor by this many terminal pixels (1 with
// Shift).
constexpr int kGraphKeyStep = 10;
constexpr COLORREF kGraphGrey = RGB(128, 128, 128);
constexpr COLORREF kGraphMarginColour = RGB(192, 192, 192);

// Makes the view's project current for a handler and puts the previous
// one back.
class GraphProjectScope {
public:
    explicit GraphProjectScope(DProject* project) : m_previous(GetProject())
    {
        // A null project, or one that is already current, changes nothing, so scopes can be nested
        // freely: only the outermost one that switched puts the previous project back.
        if (project && project != m_previous)
            SetCurrentProject(project);
        m_changed = project && project != m_previous;
    }
    ~GraphProjectScope()
    {
        if (m_changed)
            SetCurrentProject(m_previous);
    }
    // A copy would put the previous project back a second time, possibly after another scope had
    // switched.
    GraphProjectScope(const GraphProjectScope&) = delete;
    GraphProjectScope& operator=(const GraphProjectScope&) = delete;

private:
    DProject* m_previous;
    bool m_changed = false;
};

// Nonzero picks grey ink in drawFeedback and other frame cursors in onMouseMove.
int GraphFurtherFlag() { return GetDisplayGrayFlag(); }

} // namespace

// The engine has to exist before OpenBlock runs, because SetBlock passes the block on to it. It
// starts without a block.
CViewGraph::CViewGraph() : m_engine(std::make_unique<GraphBlockEditor>(this, &m_context, nullptr))
{
    // The zoom comes before the margins, since panel margins are scaled by it.
    m_context.SetZoom(kInitialZoom, kInitialZoom);
    setMargins();
    // The view manager has left the number in the pending target. The virtual SetBlock called from
    // here reaches this class's version, as its constructor is already running; a class derived
    // from this one would not be reached.
    OpenBlock(unsigned(GetPendingViewTarget()), 1);
    registerCommands();
}

CViewGraph::~CViewGraph()
{
    // The engine goes first: it lets go of the selection and snapshots.
    m_engine.reset();
    // The window keeps its own copy of the cursor it shows.
    for (const auto& [which, cursor] : m_cursors)
        DestroyCursor(cursor);
}

HCURSOR CViewGraph::standardCursor(int which)
{
    // The lookup inserts a null entry for a new number, and the reference fills it in place. Later
    // calls reuse the handle, and a failed load is tried again at the next call. The destructor
    // destroys the handles.
    HCURSOR& c = m_cursors[which];
    if (!c)
        c = LoadStandardCursor(which);
    return c;
}

// ----- the block

CString CViewGraph::GetTitleText() const
{
    if (!m_block)
        return LoadResString(IDS_GRAPHIC_REFRESH_TITLE);
    // A longer title is cut to 511 characters by snprintf. The block name is kept in the OEM code
    // page and has to be converted for the window title.
    char text[512];
    std::snprintf(text, sizeof text, LoadResString(IDS_GRAPHIC_BLOCK_TITLE).c_str(), int(m_block->GetNo()),
                  OemToAnsi(m_block->m_Name.GetString().c_str()).c_str());
    return text;
}

void CViewGraph::SetBlock(DBlock* block)
{
    // A text block or null turns into null here, so GetBlock answers null and the next CheckBlock
    // closes the window.
    m_block = dynamic_cast<DGraphicBlock*>(block);
    // The view's pointer, the engine and the context must change together; one left behind would
    // go on using a block that may be gone.
    m_engine->SetBlock(m_block);
    m_context.Attach(this, GetViewProject(), m_block, m_engine.get());
}

DBlock* CViewGraph::GetBlock() const { return m_block; }

int CViewGraph::AddSelectionIOReferences(IORefRange* range) { return m_engine->CollectSelectionIO(range); }

int CViewGraph::GetToolTipText(CPoint point, CRect& tool, CString& text, int& objectId)
{
    if (!m_block)
        return 0;
    // The panel is asked before the objects. It works in panel pixels, hence the separate
    // conversion of the point.
    if (TerminalPainter* painter = panelPainter()) {
        const CPoint at = panelPoint(point);
        uintptr_t item = 0;
        if (painter->GetToolTipText(m_block, at.x, at.y, text, nullptr, item)) {
            // The panel is not asked for a rectangle, so the one pixel under the mouse stands in
            // for it. The id below runs from -1 down to -0x7FFFFFFF: item 0 gives -1 and item 5
            // gives -6, so it is never 0, which the base class keeps for no object.
            tool = CRect(point.x, point.y, point.x + 1, point.y + 1);
            // Panel items are told apart from objects by their sign.
            objectId = -1 - int(item % 0x7FFFFFFF);
            return 1;
        }
    }
    const DPoint p(m_context.WindowToTerminalX(point.x), m_context.WindowToTerminalY(point.y));
    POSITION pos;
    // Primitives and objects without a tip text are passed over, so another object at the same
    // point can still give its tip.
    for (DGrObject* object = m_block->FindFirstAt(p, pos, true); object; object = m_block->FindNextAt(p, pos, true)) {
        if (object->IsPrimitive())
            continue;
        text = object->GetToolTipText();
        if (text.IsEmpty())
            continue;
        DRect r;
        object->GetRect(r);
        tool = m_context.TerminalToWindowRect(CRect(r.left, r.top, r.right, r.bottom));
        objectId = int(object->m_ObjectId.GetValue());
        return 1;
    }
    return 0;
}

// ----- zoom, margins and the frame

TerminalPainter* CViewGraph::panelPainter() const
{
    // Null means that no panel is shown, and callers use it as that switch. The painter is looked
    // up at each call, so a changed terminal or setting takes effect without any notice to this
    // view.
    DProject* project = GetViewProject();
    Terminal* terminal = project ? project->GetTerminal() : nullptr;
    if (!terminal || !project->m_ShowTerminalAround.GetValue())
        return nullptr;
    return terminal->GetPainter();
}

CPoint CViewGraph::panelPoint(CPoint point) const
{
    // Plain division rounds towards zero and would map points just left of or above the display
    // onto pixel 0. With margin 40 and zoom 4, x = 39 gives -1 / 4, which floors to -1; x = 35
    // gives -5 and floors to -2. Panel items left of the display thus get negative coordinates.
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    return CPoint(floorDiv(point.x - m_context.GetMarginLeft(), m_context.GetZoomX()) + m_context.GetScrollX(),
                  floorDiv(point.y - m_context.GetMarginTop(), m_context.GetZoomY()) + m_context.GetScrollY());
}

int CViewGraph::hitsPanel(CPoint point) const
{
    TerminalPainter* painter = panelPainter();
    if (!painter)
        return 0;
    // The rest of the panel and the display itself do not count as hits, so clicks there go on to
    // the engine.
    const CPoint p = panelPoint(point);
    return painter->HitTestKey(p.x, p.y) || painter->HitTestLed(p.x, p.y) || painter->HitTestStrip(p.x, p.y) ? 1 : 0;
}

void CViewGraph::setMargins()
{
    // Around the panel when it is shown, else a narrow grey border.
    if (TerminalPainter* painter = panelPainter()) {
        // Panel margins grow with the zoom, so this method must run after each zoom change;
        // otherwise the display would be drawn off its place in the panel.
        const double zoom = GetZoom();
        m_context.SetMargins(int(painter->GetMarginLeft() * zoom), int(painter->GetMarginTop() * zoom),
                             int(painter->GetMarginRight() * zoom), int(painter->GetMarginBottom() * zoom));
        return;
    }
    m_context.SetMargins(kMargin, kMargin, kMargin, kMargin);
}

void CViewGraph::ApplyZoom(int zoom)
{
    // Clamped here, so callers can pass the present zoom plus or minus one without checking.
    zoom = std::clamp(zoom, int(kMinZoom), int(kMaxZoom));
    m_context.SetZoom(zoom, zoom);
    setMargins();
    CRect client;
    GetClientRect(client);
    // The engine counts in terminal pixels: a client 640 wide at zoom 4 shows 160 of them. A
    // window without width is left alone.
    if (client.Width() > 0)
        m_engine->SetVisibleSize(client.Width() / zoom, client.Height() / zoom);
    // Zero keeps the chosen zoom even if the frame cannot show the whole display. Moving the frame
    // can resize the view and run OnSize, so the visible size is read only after this call.
    fitFrame(0);
    // The selection, or else the old centre, in the middle.
    const int width = GetDisplayWidth(), height = GetDisplayHeight();
    const int visibleWidth = m_engine->GetVisibleWidth(), visibleHeight = m_engine->GetVisibleHeight();
    int cx = m_engine->GetScrollX() + visibleWidth / 2, cy = m_engine->GetScrollY() + visibleHeight / 2;
    DRect bounds;
    if (m_engine->GetSelectionBounds(bounds)) {
        cx = (bounds.left + bounds.right) / 2;
        cy = (bounds.top + bounds.bottom) / 2;
    }
    // For a display 240 wide with 100 visible and a centre of 200, the start would be 150 but is
    // held at 140, the last position that shows no empty space. When the whole display fits, the
    // scroll position is 0.
    const int x = width > visibleWidth ? std::clamp(cx - visibleWidth / 2, 0, width - visibleWidth) : 0;
    const int y = height > visibleHeight ? std::clamp(cy - visibleHeight / 2, 0, height - visibleHeight) : 0;
    // Scroll first, then the bars, so that they are set from the new position.
    m_engine->ScrollTo(x, y);
    m_engine->UpdateScrollBars();
    Invalidate(FALSE);
}

void CViewGraph::fitFrame(int shrink)
{
    CFrameWnd* frame = GetParentFrame();
    CMainFrame* main = GetMainFrame();
    // Maximized and minimized frames keep their size; the zoom is not reduced for them either.
    if (!frame || !main || frame->IsZoomed() || frame->IsIconic())
        return;
    CRect frameRect, clientRect;
    frame->GetWindowRect(frameRect);
    GetClientRect(clientRect);
    // MoveWindow takes a child's position relative to its parent, so the screen rectangle is
    // converted before it is compared or used.
    main->ScreenToClient(frameRect);
    const CRect area = main->GetMDIClientRect();
    CSize bars;
    GetScrollBarSizes(bars);
    // What the frame adds around the view.
    const int extraWidth = frameRect.Width() - clientRect.Width();
    const int extraHeight = frameRect.Height() - clientRect.Height();
    // With shrink set the zoom drops one step at a time until the frame fits or kMinZoom is
    // reached. If margins, bars and frame add 60, a display 240 wide needs 1020 at zoom 4 and 780
    // at zoom 3, so an area 800 wide ends at 3.
    for (;;) {
        const int zoom = GetZoom();
        int width =
            GetDisplayWidth() * zoom + m_context.GetMarginLeft() + m_context.GetMarginRight() + bars.cx + extraWidth;
        int height =
            GetDisplayHeight() * zoom + m_context.GetMarginTop() + m_context.GetMarginBottom() + bars.cy + extraHeight;
        const bool fits = width <= area.Width() && height <= area.Height();
        if (!fits && shrink && zoom > kMinZoom) {
            m_context.SetZoom(zoom - 1, zoom - 1);
            // The sizes are computed anew in the next round, and they include margins that depend
            // on the zoom just changed.
            setMargins();
            continue;
        }
        // What still does not fit is cut to the area, and the view scrolls.
        width = std::min(width, area.Width());
        height = std::min(height, area.Height());
        // Shifted left only as far as needed: a frame 780 wide at 500 in an area of 800 moves to
        // 20. The outer max keeps the position from going negative.
        int left = std::max(0, std::min(frameRect.left, area.Width() - width));
        int top = std::max(0, std::min(frameRect.top, area.Height() - height));
        // An unchanged frame is not moved, which saves a round of size messages and repaints.
        if (left != frameRect.left || top != frameRect.top || width != frameRect.Width() ||
            height != frameRect.Height())
            frame->MoveWindow(left, top, width, height);
        break;
    }
}

void CViewGraph::OnInitialUpdate()
{
    // The starting zoom is set again, since fitFrame(1) below only ever lowers it.
    m_context.SetZoom(kInitialZoom, kInitialZoom);
    setMargins();
    CViewBlockEditor::OnInitialUpdate();
    // A new view starts with the background choice last made in any graphic view, which the main
    // frame remembers.
    if (CMainFrame* main = GetMainFrame())
        m_showBackground = main->m_ShowBackgroundBlock ? 1 : 0;
    // The only call that may lower the zoom. It precedes the client size query because it can
    // change both the zoom and the window size.
    fitFrame(1);
    CRect client;
    GetClientRect(client);
    if (client.Width() > 0)
        m_engine->SetVisibleSize(client.Width() / GetZoom(), client.Height() / GetZoom());
    m_engine->UpdateScrollBars();
    if (auto* child = dynamic_cast<CZPMdiChildWnd*>(GetParentFrame()))
        child->SetHelpId(kGraphHelpContext);
    TrackMouseMoves(TRUE);
    // The keyboard cursor starts on terminal pixel (0, 0). This needs the final zoom and margins,
    // so it comes last.
    m_cursor = CPoint(m_context.TerminalToWindowX(0), m_context.TerminalToWindowY(0));
}

void CViewGraph::OnSize(UINT type, int cx, int cy)
{
    CViewBlockEditor::OnSize(type, cx, cy);
    // Showing or hiding a scroll bar changes the client size and enters this handler again from
    // inside SetVisibleSize. Four levels are let through and a fifth is dropped, so bars that keep
    // switching each other cannot recurse without end.
    if (type == SIZE_MINIMIZED || m_sizeNesting > 3)
        return;
    ++m_sizeNesting;
    m_engine->SetVisibleSize(cx / GetZoom(), cy / GetZoom());
    --m_sizeNesting;
}

// ----- painting

void CViewGraph::drawFrame(CDC* dc)
{
    CRect client;
    GetClientRect(client);
    const int width = GetDisplayWidth(), height = GetDisplayHeight();
    // Right and bottom of this rectangle are the last display pixels themselves. FrameRect leaves
    // out its own right and bottom edge, so right + 2 below puts the black line at right + 1,
    // directly outside the display. The four fills end where that line begins.
    const CRect display = m_context.TerminalToWindowRect(CRect(0, 0, width - 1, height - 1));
    // The margins around the display, then a black line one pixel outside
    // it.
    dc->FillSolidRect(CRect(client.left, client.top, client.right, display.top - 1), kGraphMarginColour);
    dc->FillSolidRect(CRect(client.left, display.bottom + 2, client.right, client.bottom), kGraphMarginColour);
    dc->FillSolidRect(CRect(client.left, display.top - 1, display.left - 1, display.bottom + 2), kGraphMarginColour);
    dc->FillSolidRect(CRect(display.right + 2, display.top - 1, client.right, display.bottom + 2), kGraphMarginColour);
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(CRect(display.left - 1, display.top - 1, display.right + 2, display.bottom + 2), &black);
    // Marks beside the display where the terminal's soft keys are.
    const int zoom = GetZoom();
    auto mark = [&](int x1, int y1, int x2, int y2) { dc->FillSolidRect(CRect(x1, y1, x2, y2), RGB(0, 0, 0)); };
    const int drawnHeight = display.Height(), drawnWidth = display.Width();
    // The marks depend on the display height alone; heights other than 128, 240 and 64 get none.
    // Row positions are scaled to the drawn size, multiplying before dividing to keep precision:
    // row 21 with a drawn height of 512 lands 21 * 512 / 128 = 84 pixels below the top.
    if (height == 128) {
        for (int row : {21, 49, 77, 105}) {
            const int y = display.top + row * drawnHeight / 128;
            mark(display.right + 2, y, display.right + 2 + kMargin, y + 1);
        }
    } else if (height == 240) {
        for (int row : {60, 120, 180}) {
            const int y = display.top + row * drawnHeight / 240;
            mark(display.left - 1 - kMargin, y, display.left - 1, y + 1);
            mark(display.right + 2, y, display.right + 2 + kMargin, y + 1);
        }
    } else if (height == 64) {
        // The columns are given for a display 240 wide and scaled to the drawn width.
        for (int column : {40, 80, 120, 160, 200}) {
            const int x = display.left + column * drawnWidth / 240;
            mark(x, display.bottom + 2, x + 1, display.bottom + 2 + kMargin);
        }
    }
    (void)zoom;
}

void CViewGraph::drawGrid(CDC* dc)
{
    // The grid is shared by the graphic views. Both steps must be above zero, or the loops below
    // would not end.
    const EditorGridSettings& grid = GetEditorGrid();
    if (!grid.IsOn() || grid.IsInvisible())
        return;
    // Each grid point inverts one whole terminal pixel, so it shows on any colour. Inverting twice
    // would erase it, so it relies on the block having just been drawn again underneath. The first
    // point lies one step in, not at 0.
    const int zoom = GetZoom();
    for (int y = grid.GetStepY(); y < GetDisplayHeight(); y += grid.GetStepY())
        for (int x = grid.GetStepX(); x < GetDisplayWidth(); x += grid.GetStepX())
            dc->PatBlt(m_context.TerminalToWindowX(x), m_context.TerminalToWindowY(y), zoom, zoom, DSTINVERT);
}

void CViewGraph::drawFeedback(CDC* dc)
{
    const bool grey = GraphFurtherFlag() != 0;
    const COLORREF ink = grey ? kGraphGrey : RGB(0, 0, 0);
    CBrush inkBrush(ink), white(RGB(255, 255, 255));
    // Handles are left out while the button is down, when they would mark the old place of an
    // object in motion. The reference object's handles are filled with ink, the others with white.
    if (m_engine->AreHandlesShown() && !m_engine->IsButtonDown())
        for (const GraphHandleSquare& s : m_engine->GetHandleSquares()) {
            dc->FillRect(s.rect, s.reference ? &inkBrush : &white);
            dc->FrameRect(s.rect, &inkBrush);
        }
    CRect band;
    if (m_engine->GetBandRect(band))
        dc->FrameRect(band, &inkBrush);
    const int state = m_engine->GetState();
    if (m_dragShown && (state == GraphBlockEditor::STATE_RESIZING || state == GraphBlockEditor::STATE_CREATING)) {
        DGrObject* work = m_engine->GetWorkObject();
        DPoint a = m_dragPress, b = m_dragCurrent;
        // Resizing starts from the object's present rectangle and moves only the edges that belong
        // to the grabbed handle.
        if (work && state == GraphBlockEditor::STATE_RESIZING) {
            DRect r;
            work->GetRect(r);
            r.Normalize();
            const int kind = m_engine->GetHandleKind();
            const int dx = m_dragCurrent.x - m_dragPress.x, dy = m_dragCurrent.y - m_dragPress.y;
            // Kinds 3 and 4 are top and bottom, 5 and 6 right and left, and 7 to 10 the corners
            // top-left, top-right, bottom-left and bottom-right. Kind 7 dragged by (-6, -4) thus
            // moves left and top and leaves the opposite corner alone. GetCursorKindAt relies on
            // the same numbering.
            const bool movesLeft = kind == 6 || kind == 7 || kind == 9;
            const bool movesRight = kind == 5 || kind == 8 || kind == 10;
            const bool movesTop = kind == 3 || kind == 7 || kind == 8;
            const bool movesBottom = kind == 4 || kind == 9 || kind == 10;
            if (movesLeft)
                r.left = m_engine->SnapX(r.left + dx);
            if (movesRight)
                r.right = m_engine->SnapX(r.right + dx);
            if (movesTop)
                r.top = m_engine->SnapY(r.top + dy);
            if (movesBottom)
                r.bottom = m_engine->SnapY(r.bottom + dy);
            a = r.TopLeft();
            b = r.BottomRight();
        } else if (state == GraphBlockEditor::STATE_CREATING) {
            // Only the moving end is snapped here; the other end stays the press point given to
            // DrawDragImage.
            b = m_engine->SnapPoint(m_dragCurrent);
        }
        CPen pen(PS_SOLID, 1, ink);
        CPen* old = dc->SelectObject(&pen);
        const int zoom = GetZoom();
        // Half a zoom step puts the line ends in the middle of their enlarged pixels. The corners
        // are not put in order, because that could turn the slant of a new line around.
        if (work && work->GetTypeId() == kKindGrLine) {
            dc->MoveTo(m_context.TerminalToWindowX(a.x) + zoom / 2, m_context.TerminalToWindowY(a.y) + zoom / 2);
            dc->LineTo(m_context.TerminalToWindowX(b.x) + zoom / 2, m_context.TerminalToWindowY(b.y) + zoom / 2);
        } else {
            // A drag up or to the left gives swapped corners, which have to be put in order before
            // drawing.
            DRect r(a, b);
            r.Normalize();
            const CRect w = m_context.TerminalToWindowRect(CRect(r.left, r.top, r.right, r.bottom));
            dc->FrameRect(CRect(w.left, w.top, w.right + 1, w.bottom + 1), &inkBrush);
        }
        // The old pen must be back in the DC before the local one is destroyed.
        dc->SelectObject(old);
    }
    // The caret comes last and by inversion, so it stays visible over whatever was drawn before.
    if (m_caretShown)
        dc->PatBlt(m_caret.left, m_caret.top, m_caret.Width(), m_caret.Height(), DSTINVERT);
}

void CViewGraph::OnDraw(CDC* dc)
{
    GraphProjectScope scope(GetViewProject());
    if (!m_block)
        return;
    // The context may use the DC only during this paint, so each way out from here on sets it back
    // to null.
    m_context.SetDC(dc);
    void* token = nullptr;
    if (!m_context.Begin(token, 1)) {
        m_context.SetDC(nullptr);
        return;
    }
    if (TerminalPainter* painter = panelPainter()) {
        // The panel draws the whole surround, the display's place
        // included.
        CRect client;
        GetClientRect(client);
        painter->SetOrigin(0, 0);
        painter->Paint(dc, client, m_context.GetScrollX(), m_context.GetScrollY(), GetZoom());
    } else {
        drawFrame(dc);
    }
    // Only the terminal pixels the paint asks for are drawn again (a move
    // repaints what it damaged, not the block), one pixel more up and left
    // for the objects' edges there.
    CRect update;
    // Right and bottom below left and top mean that nothing was redrawn; this stays when the paint
    // touches only the margins.
    m_lastRedrawn = CRect(0, 0, -1, -1);
    if (dc->GetClipBox(&update) != NULLREGION) {
        // The clip box excludes its right and bottom edge, hence the minus one before converting
        // to inclusive terminal pixels.
        CRect r(m_context.WindowToTerminalX(update.left), m_context.WindowToTerminalY(update.top),
                m_context.WindowToTerminalX(update.right - 1), m_context.WindowToTerminalY(update.bottom - 1));
        if (r.left > 0)
            --r.left;
        if (r.top > 0)
            --r.top;
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, GetDisplayWidth() - 1);
        r.bottom = std::min(r.bottom, GetDisplayHeight() - 1);
        if (r.left <= r.right && r.top <= r.bottom) {
            m_context.RedrawRect(r, 0);
            m_context.Flush(&r);
            m_lastRedrawn = r;
        }
    }
    // The objects' picture is laid over the redrawn block, shifted by the distance dragged. The
    // objects themselves are not changed by this.
    if (m_dragShown && m_engine->GetState() == GraphBlockEditor::STATE_MOVING && !m_movingImage.IsNull()) {
        const int dx = m_dragCurrent.x - m_dragPress.x, dy = m_dragCurrent.y - m_dragPress.y;
        m_context.DrawBitmapTransparent(m_movingBounds.left + dx, m_movingBounds.top + dy, m_movingBounds.Width(),
                                        m_movingBounds.Height(), m_movingImage, m_movingTransparent);
    }
    m_context.End(token, 1);
    m_context.SetDC(nullptr);
    // Grid and feedback use window coordinates and go straight to the DC after the context has
    // ended, so they lie over the display contents.
    drawGrid(dc);
    drawFeedback(dc);
}

// ----- what the engine asks of the window

void CViewGraph::InvalidateWindowRect(const CRect* rect) { InvalidateRect(rect, FALSE); }

void CViewGraph::UpdateWindowNow() { UpdateWindow(); }

void CViewGraph::ScrollWindowBy(int dx, int dy)
{
    (void)dx, (void)dy;
    // The window is painted whole: the new origin shows at the next paint.
    Invalidate(FALSE);
}

void CViewGraph::SetScrollBar(int bar, int show, int max, int pos)
{
    // The constructor already binds the engine to a block, before there is a window to carry
    // scroll bars.
    if (!IsWindow())
        return;
    if (show) {
        // The range is set without a redraw, so the bar is painted once, with the position.
        SetScrollRange(bar, 0, max, FALSE);
        SetScrollPos(bar, pos, TRUE);
    }
    // Switched only on a real change, since showing or hiding a bar alters the client size and
    // brings another OnSize.
    if (IsScrollBarShown(bar) != (show != 0))
        EnableScrollBarCtrl(bar, show ? TRUE : FALSE);
}

void CViewGraph::ShowCaretAt(const CRect& rect)
{
    // The caret is only an inversion made by drawFeedback, so its old place is erased by painting
    // that area again. It has to be invalidated before m_caret is overwritten.
    if (m_caretShown)
        InvalidateRect(&m_caret, FALSE);
    m_caret = rect;
    m_caretShown = 1;
    InvalidateRect(&m_caret, FALSE);
}

void CViewGraph::HideCaret()
{
    // m_caret is kept; the flag alone decides whether it is drawn.
    if (m_caretShown)
        InvalidateRect(&m_caret, FALSE);
    m_caretShown = 0;
}

void CViewGraph::PrepareDragImages(int state)
{
    m_dragging = 1;
    m_dragShown = 0;
    m_movingImage = Dib();
    // Other states show outlines made by drawFeedback and need no picture.
    if (state != GraphBlockEditor::STATE_MOVING)
        return;
    // The moving objects drawn alone on a screen of the transparent
    // colour, cut to the rectangle they cover.
    // They lie on each other as in the block: back to front.
    const std::vector<DGrObject*> chosen = m_engine->GetMovingObjects();
    std::vector<DGrObject*> moving;
    POSITION p;
    for (DBase* child = m_block ? m_block->GetLast(p) : nullptr; child; child = m_block->GetPrev(p)) {
        auto* o = dynamic_cast<DGrObject*>(child);
        if (o && o->IsEditable() && std::find(chosen.begin(), chosen.end(), o) != chosen.end())
            moving.push_back(o);
    }
    // Appended after the block's own children, so these are drawn on top of them. The search in
    // moving keeps an object from being drawn twice.
    for (DGrObject* o : chosen) // not the block's own child: over them
        if (o->IsEditable() && std::find(moving.begin(), moving.end(), o) == moving.end())
            moving.push_back(o);
    if (moving.empty())
        return;
    DRect bounds;
    // Starts from a real object's rectangle rather than an empty one, which would pull the union
    // towards the origin.
    moving.front()->GetDrawRect(bounds);
    bounds.Normalize();
    for (DGrObject* o : moving) {
        DRect r;
        o->GetDrawRect(r);
        r.Normalize();
        bounds = DRect(std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                       std::max(bounds.bottom, r.bottom));
    }
    const int width = GetDisplayWidth(), height = GetDisplayHeight();
    // Cut to the display, with right and bottom inclusive. Objects wholly outside leave an empty
    // rectangle and so no picture; the drag then repaints the whole window instead.
    bounds.left = std::max(0, bounds.left);
    bounds.top = std::max(0, bounds.top);
    bounds.right = std::min(width - 1, bounds.right);
    bounds.bottom = std::min(height - 1, bounds.bottom);
    if (bounds.right < bounds.left || bounds.bottom < bounds.top)
        return;
    GraphProjectScope scope(GetViewProject());
    Terminal* terminal = GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    const int colours = display ? display->GetColorCount() : 2;
    // The last colour index on a colour display, for example 15 of 16, and 0 on a two-colour one.
    const int background = colours > 2 ? colours - 1 : 0;
    ColorScreen screen(width, height, background);
    if (screen.GetBitmap().IsNull())
        return;
    // The drawing code works on one global colour screen, so it is swapped for the temporary one
    // and must be put back before that goes out of scope.
    ColorScreen* previous = ScrGetColorScreen();
    ScrSetColorScreen(&screen);
    // Read before anything is drawn, while the pixel still holds the pure background. Later an
    // object could cover the corner and its colour would be taken as transparent.
    m_movingTransparent = screen.GetPixel(0, 0);
    CScreenContext::DrawLayered({}, moving);
    ScrSetColorScreen(previous);
    m_movingImage = CropDib(screen.GetBitmap(), bounds.left, bounds.top, bounds.right, bounds.bottom);
    m_movingBounds = bounds;
}

void CViewGraph::invalidateMovingImage()
{
    // Before the first step the offset is zero, which marks the place where the objects stand in
    // the block.
    const int dx = m_dragShown ? m_dragCurrent.x - m_dragPress.x : 0;
    const int dy = m_dragShown ? m_dragCurrent.y - m_dragPress.y : 0;
    const CRect w = m_context.TerminalToWindowRect(CRect(m_movingBounds.left + dx, m_movingBounds.top + dy,
                                                         m_movingBounds.right + dx, m_movingBounds.bottom + dy));
    // One window pixel is added on each side. On the right and bottom this takes + 2, because the
    // converted edges are inclusive and the rectangle to invalidate is not.
    const CRect area(w.left - 1, w.top - 1, w.right + 2, w.bottom + 2);
    InvalidateRect(&area, FALSE);
}

void CViewGraph::FreeDragImages()
{
    // The moving image's last place is drawn again; the engine asks for
    // the objects' old and new places itself.
    if (m_dragShown) {
        if (m_movingImage.IsNull())
            Invalidate(FALSE);
        else
            invalidateMovingImage();
    }
    // Cleared only after the invalidation above, which reads the image, the shown flag and the
    // last offset.
    m_movingImage = Dib();
    m_dragging = 0;
    m_dragShown = 0;
}

void CViewGraph::DrawDragImage(DPoint press, DPoint current)
{
    // A moving image changes only where it was (at the first step, where
    // the objects stood) and where it is now.
    const bool image = m_engine->GetState() == GraphBlockEditor::STATE_MOVING && !m_movingImage.IsNull();
    // Must run before the new points are stored, because it marks the place computed from the old
    // ones. With an object at 20 and a press at 50, a move from 50 to 58 marks 20 here and 28 in
    // the second call.
    if (image)
        invalidateMovingImage();
    m_dragPress = press;
    m_dragCurrent = current;
    m_dragShown = 1;
    if (image)
        invalidateMovingImage();
    else
        Invalidate(FALSE);
}

void CViewGraph::ReleaseMouseCapture() { ReleaseCapture(); }

// m_mouseFlags is nonzero only while a mouse message is handled. Outside of that, for example for
// a key, the keyboard state decides; GetKeyState is negative while the key is held.
int CViewGraph::IsShiftDown() { return (m_mouseFlags & MK_SHIFT) || GetKeyState(VK_SHIFT) < 0 ? 1 : 0; }

int CViewGraph::IsCtrlDown() { return (m_mouseFlags & MK_CONTROL) || GetKeyState(VK_CONTROL) < 0 ? 1 : 0; }

void CViewGraph::RefreshStyleBar()
{
    // Done for inactive views too; the checks below only guard the shared style controls.
    UpdateToolboxes();
    // The controls show the style of the active view's selection.
    CMainFrame* main = GetMainFrame();
    // The main frame has one set of style controls, so only the active view may write to them. A
    // background view that gets a hint would otherwise show its own selection there.
    auto* child = dynamic_cast<CZPMdiChildWnd*>(GetActiveChildFrame());
    if (!main || AreToolboxesHidden() || !child || child->GetActiveView() != this)
        return;
    GraphProjectScope scope(GetViewProject());
    const GraphSelectionStyle style = m_engine->GetSelectionStyle();
    CComboBox& fonts = main->GetFontCombo();
    // Line -1 leaves the box blank when the selected objects differ. SetCurSel sends no change
    // notice, so filling the controls does not come back as a style command.
    fonts.SetCurSel(style.fontMixed ? -1 : fonts.FindStringExact(-1, style.font.GetSizeText().c_str()));
    main->GetPatternCombo().SetCurSel(style.patternMixed ? -1 : int(style.pattern.GetValue()) - 1);
    main->GetLineWidthCombo().SetCurSel(style.lineWidthMixed ? -1 : int(style.lineWidth.GetValue()) - 1);
    // 0xFFFF marks differing colours; OnStyleCommand ignores a button that still holds it, so a
    // mixed selection is not painted over by accident.
    main->GetFgButton().SetColor(style.fgColorMixed ? DFColor(0xFFFF) : style.fgColor);
    main->GetBgButton().SetColor(style.bgColorMixed ? DFColor(0xFFFF) : style.bgColor);
    if (m_block)
        main->GetBlockColorButton().SetColor(m_block->m_BgColor);
    const BOOL colours = displayColors() > 2 ? TRUE : FALSE;
    for (CButton* button : {static_cast<CButton*>(&main->GetFgButton()), static_cast<CButton*>(&main->GetBgButton()),
                            static_cast<CButton*>(&main->GetBlockColorButton())})
        button->EnableWindow(colours);
}

void CViewGraph::OnStyleCommand(UINT id)
{
    CMainFrame* main = GetMainFrame();
    if (!main)
        return;
    GraphProjectScope scope(GetViewProject());
    auto selected = [](CComboBox& combo, CString& text) {
        // No line is selected when the selection was mixed, and then nothing is applied.
        const int line = combo.GetCurSel();
        if (line < 0)
            return false;
        text = combo.GetLBText(line);
        return true;
    };
    CString text;
    switch (id) {
    case ID_PATTERN_COMBO:
        if (main->GetPatternCombo().GetCurSel() >= 0) {
            // The items stand in the order of the pattern values.
            DFPattern pattern;
            pattern.SetValue(main->GetPatternCombo().GetCurSel() + 1);
            m_engine->SetPattern(pattern);
        }
        break;
    case ID_LINEWIDTH_COMBO:
        if (selected(main->GetLineWidthCombo(), text)) {
            DFLineWidth width;
            // The width is read from the item's text, not from its position.
            width.SetValue(std::atoi(text.c_str()));
            m_engine->SetLineWidth(width);
        }
        break;
    case ID_FONT_COMBO:
        if (DProject* project = GetProject(); project && selected(main->GetFontCombo(), text)) {
            // The size goes into the project's font first, and the selection then gets a copy of
            // that font. The project's font therefore changes even when nothing is selected.
            project->m_Font.SetSize(text.c_str());
            DFFont font;
            font.CopyFrom(project->m_Font);
            m_engine->SetFont(font);
        }
        break;
    case ID_FG_COLOR:
        if (main->GetFgButton().GetColor().GetValue() != 0xFFFF)
            m_engine->SetFgColor(main->GetFgButton().GetColor());
        break;
    case ID_BG_COLOR:
        if (main->GetBgButton().GetColor().GetValue() != 0xFFFF)
            m_engine->SetBgColor(main->GetBgButton().GetColor());
        break;
    case ID_BLOCK_COLOR:
        if (m_block) {
            m_block->m_BgColor.SetValue(main->GetBlockColorButton().GetColor().GetValue());
            // The colour is part of the block's data, so the size is computed again; OnIdleCheck
            // tells the other views if it changed.
            m_block->ComputeSize();
            // The colour is saved with the block.
            m_engine->MarkModified(nullptr);
            Invalidate(FALSE);
        }
        break;
    default:
        break;
    }
}

// ----- the mouse

void CViewGraph::OnLButtonDown(UINT flags, CPoint point)
{
    GraphProjectScope scope(GetViewProject());
    // Taken even when the click then goes to the panel, so that keys reach this view afterwards.
    SetFocus();
    // The panel's keys, LEDs and strips are the panel's own.
    if (hitsPanel(point))
        return;
    // Set only for the length of the engine call, in which IsShiftDown and IsCtrlDown read it.
    m_mouseFlags = flags;
    m_cursor = point;
    // Captured so that moves and the release arrive even when the mouse leaves the window.
    SetCapture();
    m_dragging = 1;
    m_engine->OnLButtonDown(point);
    m_mouseFlags = 0;
}

void CViewGraph::OnLButtonUp(UINT flags, CPoint point)
{
    // A poly-line runs over several clicks. Its button releases are skipped and the capture is
    // kept, so the next segment follows the mouse between clicks.
    if (m_engine->IsPolylineRunning())
        return;
    GraphProjectScope scope(GetViewProject());
    m_mouseFlags = flags;
    m_cursor = point;
    ReleaseCapture();
    m_dragging = 0;
    m_engine->OnLButtonUp(point);
    m_mouseFlags = 0;
}

void CViewGraph::OnLButtonDblClk(UINT flags, CPoint point)
{
    GraphProjectScope scope(GetViewProject());
    // The panel gets the double click first; a nonzero answer means it dealt with it and the
    // engine must not see it.
    if (TerminalPainter* painter = panelPainter()) {
        const CPoint p = panelPoint(point);
        if (painter->OnDoubleClick(m_block, p.x, p.y)) {
            Invalidate(FALSE);
            return;
        }
    }
    m_mouseFlags = flags;
    m_engine->OnLButtonDblClk(point);
    m_mouseFlags = 0;
}

CString CViewGraph::GetCoordinatesText(CPoint point) const
{
    int x = m_context.WindowToTerminalX(point.x), y = m_context.WindowToTerminalY(point.y);
    const int width = GetDisplayWidth(), height = GetDisplayHeight();
    DRect bounds;
    // During a move the status line shows the target of the selection, not the mouse: with the
    // selection at 20, the press at 50 and the mouse at 58 it says 28.
    if (m_engine->IsButtonDown() && m_engine->GetState() == GraphBlockEditor::STATE_MOVING &&
        m_engine->GetSelectionBounds(bounds)) {
        // Where the selection's top-left corner would go.
        const DPoint press = m_engine->GetPressPoint();
        x = bounds.left + x - press.x;
        y = bounds.top + y - press.y;
        // The shown target stops where the selection would leave the display: 30 wide on 240 gives
        // at most 210.
        if (x + bounds.Width() > width)
            x = width - bounds.Width();
        if (y + bounds.Height() > height)
            y = height - bounds.Height();
    }
    // A captured mouse or the keyboard cursor can be outside the display. std::clamp needs a lower
    // bound not above the upper one, so the display must have at least one pixel each way.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    char text[32];
    std::snprintf(text, sizeof text, "%d, %d", x, y);
    return text;
}

int CViewGraph::GetCursorKindAt(CPoint point)
{
    const DPoint p(m_context.WindowToTerminalX(point.x), m_context.WindowToTerminalY(point.y));
    // Outside the display, or without a block, nothing can be edited and the plain arrow shows.
    if (p.x < 0 || p.y < 0 || p.x >= GetDisplayWidth() || p.y >= GetDisplayHeight() || !m_block)
        return IDC_ARROW;
    // Results 1 and 2 are this view's own kinds, which onMouseMove turns into frame or standard
    // cursors; other results are system cursor numbers, which lie far above 2.
    if (m_engine->GetTool() == GraphBlockEditor::TOOL_CREATE)
        return m_engine->GetKind() == kKindGrStaticText ? 2 : 1;
    int kind = 0;
    // Handles are tested before the objects, because they lie on the objects' edges and would
    // otherwise be hidden behind the move cursor.
    if (DGrObject* object = m_engine->HitTestHandles(point, kind)) {
        if (object->IsFixedSize())
            return 1;
        switch (kind) {
        case 3:
        case 4:
            return IDC_SIZENS;
        case 5:
        case 6:
            return IDC_SIZEWE;
        case 7:
        case 10:
            return IDC_SIZENWSE;
        default:
            // In this branch kinds 1, 2, 8 and 9 get the other diagonal, and any kind outside 1 to
            // 10 gets the move cursor.
            return kind >= 1 && kind <= 10 ? int(IDC_SIZENESW) : int(IDC_SIZEALL);
        }
    }
    POSITION pos;
    // A selected object can be moved with any tool that gets this far, an unselected one only with
    // the pointer.
    if (m_engine->FindSelectedAt(p) ||
        (m_engine->GetTool() == GraphBlockEditor::TOOL_POINTER && m_block->FindFirstAt(p, pos, true)))
        return IDC_SIZEALL;
    return 1;
}

void CViewGraph::onMouseMove(UINT flags, CPoint point)
{
    GraphProjectScope scope(GetViewProject());
    m_mouseFlags = flags;
    m_cursor = point;
    // The engine moves first, so that the coordinates and the cursor below reflect the new state
    // of the drag.
    m_engine->OnMouseMove(point);
    m_mouseFlags = 0;
    if (CMainFrame* main = GetMainFrame())
        main->SetMessageText(GetCoordinatesText(point));
    const int cursor = GetCursorKindAt(point);
    // Set only when the kind changes, which avoids loading and setting a cursor on each move.
    if (cursor != m_lastCursor) {
        m_lastCursor = cursor;
        HCURSOR handle = nullptr;
        CMainFrame* main = GetMainFrame();
        const int further = GraphFurtherFlag();
        if (cursor == 1)
            handle = main ? main->GetCursor(further ? 0 : 1) : nullptr;
        else if (cursor == 2)
            handle = further && main ? main->GetCursor(2) : standardCursor(IDC_IBEAM);
        // Used when there is no main frame or it has no such cursor. Kinds 1 and 2 are no system
        // numbers and become the cross.
        if (!handle)
            handle = standardCursor(cursor <= 2 ? int(IDC_CROSS) : cursor);
        SetWindowCursor(handle);
    }
}

BOOL CViewGraph::OnCmdMsg(UINT id, CCmdUI* pUI)
{
    // The texts changed by a command are this editor's (its undo puts
    // them back).
    TextAuthorScope author(GetViewProject(), m_engine.get());
    return CViewBlockEditor::OnCmdMsg(id, pUI);
}

LRESULT CViewGraph::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    TextAuthorScope author(GetViewProject(), m_engine.get());
    if (message == WM_MOUSELEAVE) {
        if (CMainFrame* main = GetMainFrame())
            main->SetMessageText(AFX_IDS_IDLEMESSAGE);
        return 0;
    }
    // The base runs first and handles the tips in its own OnMouseMove; the onMouseMove below is a
    // separate method that does the editing. Both get the same signed coordinates.
    const LRESULT result = CViewBlockEditor::WindowProc(message, wParam, lParam);
    if (message == WM_MOUSEMOVE)
        onMouseMove(UINT(wParam), CPoint(int(short(lParam & 0xFFFF)), int(short((lParam >> 16) & 0xFFFF))));
    return result;
}

// ----- keys

void CViewGraph::moveKeyboardCursor(int dx, int dy)
{
    // Moves only the stored point, not the system's mouse pointer, and then runs the normal move
    // handling. Reporting the left button while the engine has it down lets the arrow keys drag
    // and resize.
    m_cursor.x += dx;
    m_cursor.y += dy;
    onMouseMove(m_engine->IsButtonDown() ? MK_LBUTTON : 0, m_cursor);
}

void CViewGraph::OnKeyDown(UINT key, UINT, UINT)
{
    GraphProjectScope scope(GetViewProject());
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    const bool typing = m_engine->GetState() == GraphBlockEditor::STATE_TYPING;
    const int zoom = GetZoom();
    switch (key) {
    case kGraphKeyBack:
        m_engine->Backspace();
        break;
    case kGraphKeyReturn:
        m_engine->EditFirstSelected();
        break;
    case kGraphKeySpace:
        // Space acts as the left mouse button, and OnKeyUp releases it. The button test swallows
        // the key's automatic repeat; a running poly-line lets further presses through, each as a
        // new click. While typing, the space is text and comes through OnChar.
        if (!typing && (!m_engine->IsButtonDown() || (!ctrl && m_engine->IsPolylineRunning()))) {
            SetCapture();
            m_engine->OnLButtonDown(m_cursor);
        }
        break;
    case kGraphKeyHome:
    case kGraphKeyEnd:
        if (typing && !ctrl) {
            key == kGraphKeyHome ? m_engine->CaretHome() : m_engine->CaretEnd();
        } else {
            // Home and End go to the first or last column of the same row; with Ctrl they go to
            // the top-left or bottom-right corner of the display.
            const int x = key == kGraphKeyHome ? 0 : GetDisplayWidth() - 1;
            int y = m_context.WindowToTerminalY(m_cursor.y);
            if (ctrl)
                y = key == kGraphKeyHome ? 0 : GetDisplayHeight() - 1;
            y = std::clamp(y, 0, GetDisplayHeight() - 1);
            m_cursor = CPoint(m_context.TerminalToWindowX(x), m_context.TerminalToWindowY(y));
            // A move by nothing, so that the engine, the status line and the cursor follow the
            // jump.
            moveKeyboardCursor(0, 0);
        }
        break;
    case kGraphKeyLeft:
    case kGraphKeyRight:
    case kGraphKeyUp:
    case kGraphKeyDown: {
        // While typing, Left and Right move the caret, and Up and Down do nothing. With Ctrl the
        // arrows move the cursor even then.
        if (typing && !ctrl) {
            if (key == kGraphKeyLeft)
                m_engine->CaretLeft();
            else if (key == kGraphKeyRight)
                m_engine->CaretRight();
            break;
        }
        // Steps are terminal pixels turned into window pixels: at zoom 4 an arrow moves 40, with
        // Shift 4. Ctrl cancels the effect of Shift.
        const int step = (shift && !ctrl ? 1 : kGraphKeyStep) * zoom;
        const int dx = key == kGraphKeyLeft ? -step : key == kGraphKeyRight ? step : 0;
        const int dy = key == kGraphKeyUp ? -step : key == kGraphKeyDown ? step : 0;
        moveKeyboardCursor(dx, dy);
        break;
    }
    case kGraphKeyInsert:
        m_engine->ToggleOverwrite();
        break;
    case kGraphKeyDelete:
        if (canEdit())
            m_engine->DeleteSelection();
        break;
    case kGraphKeyEscape:
    default:
        break;
    }
}

void CViewGraph::OnKeyUp(UINT key, UINT, UINT)
{
    // The counterpart of Space in OnKeyDown; without a press in progress, or while typing, there
    // is nothing to release.
    if (key != kGraphKeySpace || !m_engine->IsButtonDown() || m_engine->GetState() == GraphBlockEditor::STATE_TYPING)
        return;
    GraphProjectScope scope(GetViewProject());
    ReleaseCapture();
    m_engine->OnLButtonUp(m_cursor);
}

void CViewGraph::OnChar(UINT ch, UINT, UINT)
{
    // Backspace, line feed, Escape and the other control characters (Tab,
    // Return, Ctrl with a letter) come from keys and are no text.
    if (ch < 0x20 || ch == 0x7F || ch > 0xFF)
        return;
    GraphProjectScope scope(GetViewProject());
    // A character that the terminal's code page lacks is refused, not
    // typed as another.
    char c = char(ch);
    // The character arrives in the ANSI code page and is taken to Unicode to test whether the OEM
    // page has it.
    const char16_t typed = CodePageToUnicode(GetAnsiCodePage(), static_cast<unsigned char>(c));
    if (!IsOemTextCharacter(typed)) {
        // The user is told only while a text is being typed; at other times the character is
        // dropped silently.
        if (m_engine->GetState() == GraphBlockEditor::STATE_TYPING)
            RefuseCharacter(this, typed, GetOemCodePage());
        return;
    }
    // The conversion is done in place on the single byte; the engine takes OEM characters.
    CharToOemBuff(&c, &c, 1);
    m_engine->TypeChar(c);
}

// ----- scrolling

void CViewGraph::OnHScroll(UINT code, UINT pos, CWnd*)
{
    // The calls before and after Scroll bracket the handling of one scroll message and must stay
    // paired, with the same bar number: 0 here, 1 for the vertical bar.
    m_engine->EnterScrollMessage(0);
    m_engine->Scroll(0, int(code), int(pos));
    m_engine->LeaveScrollMessage(0);
}

void CViewGraph::OnVScroll(UINT code, UINT pos, CWnd*)
{
    m_engine->EnterScrollMessage(1);
    m_engine->Scroll(1, int(code), int(pos));
    m_engine->LeaveScrollMessage(1);
}

// ----- commands

int CViewGraph::canEdit() const { return m_block && m_block->CanEdit() ? 1 : 0; }

int CViewGraph::terminalHasKind(int kind) const
{
    // Reads the current project's terminal, so callers need a GraphProjectScope. A kind without an
    // encoder is one the terminal cannot show.
    Terminal* terminal = GetTerminal();
    if (!terminal || !terminal->GetEncoder(kind))
        return 0;
    if (kind != kKindGrTrend)
        return 1;
    // A model may limit the trends of a whole project.
    auto* trends = dynamic_cast<TOGrTrend*>(terminal->GetEncoder(kind));
    DProject* project = GetProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    const int limit = trends ? trends->GetMaxTrendCount() : 0;
    // A limit of zero or less means that the number of trends is not restricted.
    if (limit <= 0 || !blocks)
        return 1;
    int count = 0;
    POSITION p;
    // Counts over the graphic blocks of the whole project; other blocks fail the cast and are
    // passed over. With a limit of 4, three existing trends still allow one more and four do not.
    for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p))
        if (auto* block = dynamic_cast<DGraphicBlock*>(b))
            count += block->CountTrends();
    return count < limit ? 1 : 0;
}

int CViewGraph::displayColors() const
{
    Terminal* terminal = GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // Without a terminal or display, two colours are assumed, which greys the tools and buttons
    // that need colour.
    return display ? display->GetColorCount() : 2;
}

void CViewGraph::addTool(UINT id, int tool, int kind, int filled, int frame, int needsKind, int needsColors)
{
    OnCommand(id, [this, tool, kind, filled, frame] {
        // A value of -1 for filled or frame leaves the engine's present setting alone. The lambdas
        // copy the arguments, since they run long after this call has returned.
        m_engine->SetTool(tool, kind);
        if (filled >= 0)
            m_engine->SetFilled(filled);
        if (frame >= 0)
            m_engine->SetFrameStyle(frame);
    });
    OnUpdateCommand(id, [this, tool, kind, filled, frame, needsKind, needsColors](CCmdUI& ui) {
        GraphProjectScope scope(GetViewProject());
        // The pointer changes nothing and stays available in a block that cannot be edited.
        bool enable = tool == GraphBlockEditor::TOOL_POINTER || canEdit();
        if (needsKind && !terminalHasKind(kind))
            enable = false;
        if (needsColors && displayColors() < 3)
            enable = false;
        ui.Enable(enable ? TRUE : FALSE);
        // Several entries share one kind, so the kind alone does not decide the tick: a rectangle
        // with filled 1 and frame 2 ticks only the inset filled entry.
        bool ticked =
            m_engine->GetTool() == tool && (tool != GraphBlockEditor::TOOL_CREATE || m_engine->GetKind() == kind);
        if (ticked && filled >= 0)
            ticked = m_engine->GetFilled() == filled;
        if (ticked && frame >= 0)
            ticked = m_engine->GetFrameStyle() == frame;
        ui.SetCheck(ticked ? 1 : 0);
    });
}

void CViewGraph::registerCommands()
{
    using E = GraphBlockEditor;
    addTool(ID_GRAPH_POINTER, E::TOOL_POINTER, 0, -1, -1, 0, 0);
    addTool(ID_GRAPH_BLOCK_SELECT, E::TOOL_BLOCK_SELECT, 0, -1, -1, 0, 0);
    struct Tool {
        UINT id;
        int kind, filled, frame, needsKind, needsColors;
    };
    // A needsKind of 1 greys the tool when the terminal lacks the kind, and needsColors greys it
    // below three colours. Rectangles give both filled and frame, so choosing a plain one also
    // resets an earlier raised or inset frame.
    static constexpr Tool kTools[] = {
        {ID_GRAPH_ELLIPSE, kKindGrEllipse, 0, -1, 0, 0},
        {ID_GRAPH_FILLED_ELLIPSE, kKindGrEllipse, 1, -1, 0, 0},
        {ID_GRAPH_RECTANGLE, kKindGrRectangle, 0, 0, 0, 0},
        {ID_GRAPH_FILLED_RECTANGLE, kKindGrRectangle, 1, 0, 0, 0},
        {ID_GRAPH_RAISED_RECTANGLE, kKindGrRectangle, 0, 1, 0, 1},
        {ID_GRAPH_INSET_RECTANGLE, kKindGrRectangle, 0, 2, 0, 1},
        {ID_GRAPH_RAISED_FILLED_RECTANGLE, kKindGrRectangle, 1, 1, 0, 1},
        {ID_GRAPH_INSET_FILLED_RECTANGLE, kKindGrRectangle, 1, 2, 0, 1},
        {ID_GRAPH_ARC, kKindGrArc, -1, -1, 0, 0},
        {ID_GRAPH_STATIC_SYMBOL, kKindGrStaticSymbol, -1, -1, 0, 0},
        {ID_GRAPH_STATIC_TEXT, kKindGrStaticText, -1, -1, 0, 0},
        {ID_GRAPH_JUMP, kKindGrJump, -1, -1, 0, 0},
        {ID_GRAPH_KEY_BOX, kKindGrKeyBox, -1, -1, 1, 0},
        {ID_GRAPH_TOUCH_KEY, kKindGrTouchKey, -1, -1, 1, 0},
        {ID_GRAPH_DIG_TEXT, kKindGrDigText, -1, -1, 0, 0},
        {ID_GRAPH_DIG_SYMBOL, kKindGrDigSymbol, -1, -1, 0, 0},
        {ID_GRAPH_DIG_FILL, kKindGrDigFill, -1, -1, 0, 0},
        {ID_GRAPH_OPC, kKindGrOPC, -1, -1, 1, 0},
        {ID_GRAPH_ANA_NUMERIC, kKindGrAnaNumeric, -1, -1, 0, 0},
        {ID_GRAPH_ANA_BAR, kKindGrAnaBar, -1, -1, 0, 0},
        {ID_GRAPH_ANA_VU, kKindGrAnaVU, -1, -1, 0, 0},
        {ID_GRAPH_TREND, kKindGrTrend, -1, -1, 1, 0},
        {ID_GRAPH_ANA_SLIDE, kKindGrAnaSlide, -1, -1, 0, 0},
        {ID_GRAPH_ANA_SMETER, kKindGrAnaSMeter, -1, -1, 0, 0},
        {ID_GRAPH_MULTI_SYMBOL, kKindGrMultiSymbol, -1, -1, 0, 0},
        {ID_GRAPH_MULTIPLE_CHOICE, kKindGrMultipleChoice, -1, -1, 0, 0},
        {ID_GRAPH_ASCII, kKindGrAscii, -1, -1, 0, 0},
        {ID_GRAPH_DIAGRAM, kKindGrDiagram, -1, -1, 1, 0},
        {ID_GRAPH_ANA_FILL, kKindGrAnaFill, -1, -1, 1, 0},
        {ID_GRAPH_NUMERIC_TABLE, kKindGrNumericTable, -1, -1, 1, 0},
        {ID_GRAPH_CLOCK_ANALOG, kKindGrClockAnalog, -1, -1, 0, 0},
        {ID_GRAPH_CLOCK_DIGITAL, kKindGrClockDigital, -1, -1, 0, 0},
        {ID_GRAPH_ALARM_BANNER, kKindGrAlarmBanner, -1, -1, 1, 0},
        {ID_GRAPH_LIB_TEXT, kKindGrLibText, -1, -1, 1, 0},
        {ID_GRAPH_TCPIP_CMD_PROMPT, kKindGrTCPIPCmdPrompt, -1, -1, 1, 0},
    };
    for (const Tool& t : kTools)
        addTool(t.id, E::TOOL_CREATE, t.kind, t.filled, t.frame, t.needsKind, t.needsColors);

    // Lines: a single line is ticked unless a poly-line is asked for.
    OnCommand(ID_GRAPH_LINE, [this] { m_engine->SetTool(E::TOOL_CREATE, kKindGrLine); });
    OnUpdateCommand(ID_GRAPH_LINE, [this](CCmdUI& ui) {
        ui.Enable(canEdit());
        ui.SetCheck(m_engine->GetTool() == E::TOOL_CREATE && m_engine->GetKind() == kKindGrLine &&
                            !m_engine->IsPolylineRequested()
                        ? 1
                        : 0);
    });
    OnCommand(ID_GRAPH_POLYLINE, [this] { m_engine->StartPolyline(); });
    OnUpdateCommand(ID_GRAPH_POLYLINE, [this](CCmdUI& ui) {
        ui.Enable(canEdit());
        ui.SetCheck(m_engine->IsPolylineRequested() ? 1 : 0);
    });
    // The rectangle toolbox: a raised rectangle and the bar shown.
    OnCommand(ID_GRAPH_RECT_WIZARD, [this] {
        // The tool is chosen first and the fill and frame are set after it, in the same order as
        // in addTool.
        m_engine->SetTool(E::TOOL_CREATE, kKindGrRectangle);
        m_engine->SetFilled(0);
        m_engine->SetFrameStyle(1);
        ShowRectToolbox(1);
    });
    OnUpdateCommand(ID_GRAPH_RECT_WIZARD, [this](CCmdUI& ui) {
        ui.Enable(canEdit() && displayColors() >= 3);
        // Ticked for any raised or inset rectangle, also when it was chosen through one of the
        // single tools.
        ui.SetCheck(m_engine->GetKind() == kKindGrRectangle && m_engine->GetFrameStyle() != 0 ? 1 : 0);
    });
    OnCommand(ID_GRAPH_STYLES, [] {});

    OnCommand(ID_GRAPH_ZOOM_IN, [this] { ApplyZoom(GetZoom() + 1); });
    OnUpdateCommand(ID_GRAPH_ZOOM_IN, [this](CCmdUI& ui) { ui.Enable(GetZoom() < kMaxZoom); });
    OnCommand(ID_GRAPH_ZOOM_OUT, [this] { ApplyZoom(GetZoom() - 1); });
    OnUpdateCommand(ID_GRAPH_ZOOM_OUT, [this](CCmdUI& ui) { ui.Enable(GetZoom() > kMinZoom); });

    OnCommand(ID_GRAPH_GRID, [] {
        EditorGridSettings& grid = GetEditorGrid();
        // Only the on switch is flipped; spacing and visibility are passed back unchanged.
        grid.SetBySpacing(grid.IsOn() ? 0 : 1, grid.GetStepX(), grid.GetStepY(), grid.IsInvisible());
        WriteProfileInt("GridSettings", "SnapToGrid", grid.IsOn());
        // The grid is common to the graphic views. A null sender matches none of them, so each one
        // that gets the hint repaints, this one included.
        UpdateActiveDocViews(nullptr, kGraphHintObjectsChanged, nullptr);
    });
    OnCommand(ID_GRAPH_GRID_SETTINGS, [] {
        RunGridSettingsDialog();
        UpdateActiveDocViews(nullptr, kGraphHintObjectsChanged, nullptr);
    });
    OnUpdateCommand(ID_GRAPH_GRID, [](CCmdUI& ui) {
        ui.Enable(TRUE);
        ui.SetCheck(GetEditorGrid().IsOn() ? 1 : 0);
    });

    OnCommand(ID_GRAPH_SELECT_ALL, [this] {
        GraphProjectScope scope(GetViewProject());
        m_engine->SelectAll();
    });
    OnUpdateCommand(ID_GRAPH_SELECT_ALL, [](CCmdUI& ui) { ui.Enable(TRUE); });
    OnCommand(ID_GRAPH_UNDO, [this] {
        GraphProjectScope scope(GetViewProject());
        m_engine->Undo();
        // Undo can change the selected objects' styles, so the shared controls are filled again.
        RefreshStyleBar();
        Invalidate(TRUE);
    });
    OnUpdateCommand(ID_GRAPH_UNDO, [this](CCmdUI& ui) { ui.Enable(m_engine->CanUndo()); });
    registerClipboardCommands();
    OnCommand(ID_GRAPH_DELETE, [this] {
        GraphProjectScope scope(GetViewProject());
        m_engine->DeleteSelection();
    });
    OnUpdateCommand(ID_GRAPH_DELETE, [this](CCmdUI& ui) { ui.Enable(canEdit() && m_engine->GetSelectionCount() > 0); });

    OnCommand(ID_GRAPH_SHOW_BACKGROUND, [this] {
        m_showBackground = m_showBackground ? 0 : 1;
        // Remembered in the main frame, where OnInitialUpdate of the next graphic view picks it
        // up.
        if (CMainFrame* main = GetMainFrame())
            main->m_ShowBackgroundBlock = m_showBackground;
        Invalidate(FALSE);
    });
    OnUpdateCommand(ID_GRAPH_SHOW_BACKGROUND, [this](CCmdUI& ui) {
        // Needed because IsSupportedByTerminal depends on a terminal, and that has to be this
        // view's project's.
        GraphProjectScope scope(GetViewProject());
        ui.Enable(m_block && m_block->m_PreloadBlock.IsSupportedByTerminal() ? TRUE : FALSE);
        ui.SetCheck(m_showBackground);
    });

    registerLayoutCommands();

    OnCommand(ID_GRAPH_TOOLBOX, [this] { toggleToolbox(0); });
    OnUpdateCommand(ID_GRAPH_TOOLBOX, [](CCmdUI& ui) {
        CMainFrame* main = GetMainFrame();
        ui.Enable(TRUE);
        ui.SetCheck(main && main->GetGraphicPalette().IsVisible() ? 1 : 0);
    });
    OnCommand(ID_GRAPH_ALIGN_TOOLBOX, [this] { toggleToolbox(1); });
    OnUpdateCommand(ID_GRAPH_ALIGN_TOOLBOX, [](CCmdUI& ui) {
        CMainFrame* main = GetMainFrame();
        ui.Enable(TRUE);
        ui.SetCheck(main && main->GetAlignPalette().IsVisible() ? 1 : 0);
    });
}

void CViewGraph::registerLayoutCommands()
{
    using E = GraphBlockEditor;
    // The Layout menu and the align toolbox: each needs the block to be
    // editable and this many selected objects.
    struct Layout {
        // The command id, the engine method to run and the least number of selected objects.
        UINT id;
        void (E::*run)();
        int needs;
    };
    // Even spacing needs three objects, because two have only one gap between them. With 0 the
    // command is offered even without a selection.
    static constexpr Layout kLayout[] = {
        {ID_GRAPH_ALIGN_LEFT, &E::AlignLeft, 2},
        {ID_GRAPH_ALIGN_RIGHT, &E::AlignRight, 2},
        {ID_GRAPH_ALIGN_TOP, &E::AlignTop, 2},
        {ID_GRAPH_ALIGN_BOTTOM, &E::AlignBottom, 2},
        {ID_GRAPH_ALIGN_VERTICAL_CENTER, &E::AlignVerticalCenter, 2},
        {ID_GRAPH_ALIGN_HORIZONTAL_CENTER, &E::AlignHorizontalCenter, 2},
        {ID_GRAPH_SAME_WIDTH, &E::MakeSameWidth, 2},
        {ID_GRAPH_SAME_HEIGHT, &E::MakeSameHeight, 2},
        {ID_GRAPH_SAME_SIZE, &E::MakeSameSize, 2},
        {ID_GRAPH_SPACE_VERTICALLY, &E::SpaceEvenlyVertical, 3},
        {ID_GRAPH_SPACE_HORIZONTALLY, &E::SpaceEvenlyHorizontal, 3},
        {ID_GRAPH_TILE_VERTICALLY, &E::TileVertical, 2},
        {ID_GRAPH_TILE_HORIZONTALLY, &E::TileHorizontal, 2},
        {ID_GRAPH_MOVE_TO_FRONT, &E::MoveToFront, 0},
        {ID_GRAPH_MOVE_TO_BACK, &E::MoveToBack, 0},
        {ID_GRAPH_CREATE_SERIES, &E::CreateSeries, 2},
    };
    for (const Layout& command : kLayout) {
        OnCommand(command.id, [this, run = command.run] {
            // The scope lasts until the engine method has returned, so the method sees the right
            // project throughout.
            GraphProjectScope scope(GetViewProject());
            ((*m_engine).*run)();
        });
        OnUpdateCommand(command.id, [this, needs = command.needs](CCmdUI& ui) {
            GraphProjectScope scope(GetViewProject());
            ui.Enable(canEdit() && m_engine->GetSelectionCount() >= needs ? TRUE : FALSE);
        });
    }
    OnCommand(ID_GRAPH_GROUP, [this] {
        GraphProjectScope scope(GetViewProject());
        m_engine->Group();
        // A group has its own style, so the controls are filled again after the selection has
        // changed.
        RefreshStyleBar();
    });
    OnUpdateCommand(ID_GRAPH_GROUP, [this](CCmdUI& ui) {
        GraphProjectScope scope(GetViewProject());
        ui.Enable(canEdit() && m_engine->GetSelectionCount() >= 2 ? TRUE : FALSE);
    });
    OnCommand(ID_GRAPH_UNGROUP, [this] {
        GraphProjectScope scope(GetViewProject());
        m_engine->Ungroup();
        RefreshStyleBar();
    });
    OnUpdateCommand(ID_GRAPH_UNGROUP, [this](CCmdUI& ui) {
        GraphProjectScope scope(GetViewProject());
        const DGrObject* first = m_engine->GetFirstSelected();
        // The count is tested before first is dereferenced; with nothing selected the pointer may
        // not be used.
        ui.Enable(canEdit() && m_engine->GetSelectionCount() == 1 && first->IsGroup() ? TRUE : FALSE);
    });
}

void CViewGraph::toggleToolbox(int align)
{
    CMainFrame* main = GetMainFrame();
    if (!main)
        return;
    if (align) {
        // Only the wish is stored here. The call of UpdateToolboxes at the start of
        // RefreshStyleBar applies it, even when this view is not the active one.
        main->m_ShowAlignPalette = main->GetAlignPalette().IsVisible() ? 0 : 1;
    } else {
        const bool wasVisible = main->GetGraphicPalette().IsVisible();
        main->m_ShowGraphicBlockPalette = wasVisible ? 0 : 1;
        // Clears hides left pending; every hide of this view goes through
        // a guard, so none of its own can be lost here.
        if (!wasVisible)
            for (int i = 0; i < 10; ++i)
                RestoreToolboxes();
    }
    RefreshStyleBar();
}

// ----- the clipboard

void CViewGraph::registerClipboardCommands()
{
    addTool(ID_GRAPH_CREATE_SYMBOL, GraphBlockEditor::TOOL_SYMBOL, 0, -1, -1, 0, 0);
    OnCommand(ID_GRAPH_COPY, [this] {
        GraphProjectScope scope(GetViewProject());
        // Cleared before the copy, so that the objects and the picture added after them lie on the
        // clipboard together. Clearing later would throw the objects away.
        ClearClipboard();
        if (m_engine->CopySelection())
            putSelectionPicture();
    });
    OnUpdateCommand(ID_GRAPH_COPY, [this](CCmdUI& ui) { ui.Enable(m_engine->GetSelectionCount() > 0); });
    OnCommand(ID_GRAPH_CUT, [this] {
        GraphProjectScope scope(GetViewProject());
        ClearClipboard();
        if (m_engine->CutSelection())
            putSelectionPicture();
    });
    OnUpdateCommand(ID_GRAPH_CUT, [this](CCmdUI& ui) {
        GraphProjectScope scope(GetViewProject());
        ui.Enable(canEdit() && m_engine->GetSelectionCount() > 0);
    });
    OnCommand(ID_GRAPH_PASTE, [this] {
        GraphProjectScope scope(GetViewProject());
        CWaitCursor wait;
        // Objects of this editor are preferred, as they stay editable; a bitmap is taken only when
        // there are none.
        if (ClipboardHasObject(this, kKindGraphicBlock)) {
            // Pasted objects can bring symbols with them, which the other views have to hear of.
            if (m_engine->Paste())
                UpdateActiveDocViews(this, HINT_SYMBOLS_ADDED, nullptr);
        } else if (IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_DIB)) {
            const Dib picture = GetClipboardDib();
            wait.Restore();
            m_engine->InsertPicture(picture);
        }
        RefreshStyleBar();
    });
    OnUpdateCommand(ID_GRAPH_PASTE, [this](CCmdUI& ui) {
        GraphProjectScope scope(GetViewProject());
        const UINT format = GetObjectClipboardFormat();
        // A format of zero is no registered format and is not asked for. The tests mirror the two
        // sources the paste command reads.
        ui.Enable(canEdit() && ((format && IsClipboardFormatAvailable(format)) ||
                                IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_DIB)));
    });
    // The library: one selected group is saved, anything else opens a
    // library whose objects come into the block.
    OnCommand(ID_GRAPH_LIBRARY, [this] {
        GraphProjectScope scope(GetViewProject());
        // Stands for nothing to save. The dialog gets the address of the group pointer, so both
        // objects must outlive it.
        DGrGroup empty;
        DGrGroup* group = &empty;
        DGrObject* first = m_engine->GetFirstSelected();
        if (m_engine->GetSelectionCount() == 1 && first && first->IsGroup())
            group = static_cast<DGrGroup*>(first);
        CDlgGrGroupTemplates library(&group, this);
        // Cancelling, closing without loading a library, and a block that cannot be edited all end
        // here with the block untouched.
        if (library.DoModal() != IDOK || !library.IsLoaded() || !canEdit())
            return;
        // The handler owns the loaded block from here on and frees it on return.
        std::unique_ptr<DBlock> loaded = library.TakeLoadedBlock();
        // The snapshot must be taken before the insertion. If nothing was inserted it is dropped
        // again, so that Undo does not offer a step that changes nothing.
        m_engine->PushUndo();
        m_engine->ClearSelection();
        if (m_engine->InsertObjects(loaded.get()))
            UpdateActiveDocViews(this, HINT_SYMBOLS_ADDED, nullptr);
        else
            m_engine->DropLastUndo();
        m_engine->InvalidateAll();
        RefreshStyleBar();
    });
    OnUpdateCommand(ID_GRAPH_LIBRARY, [this](CCmdUI& ui) { ui.Enable(m_block ? TRUE : FALSE); });
}

void CViewGraph::putSelectionPicture()
{
    DRect bounds;
    // No selection, no picture; the objects already put on the clipboard stay there.
    if (!m_engine->GetSelectionBounds(bounds))
        return;
    bounds.Normalize();
    void* token = nullptr;
    // The token and the flag 0 must be handed back unchanged to End; OnDraw uses the same pair of
    // calls with 1.
    if (!m_context.Begin(token, 0))
        return;
    const Dib picture = m_context.RenderToDib(bounds.left, bounds.top, bounds.Width(), bounds.Height(), 0);
    m_context.End(token, 0);
    if (!picture.IsNull())
        SetClipboardDib(picture);
}

// ----- update hints

void CViewGraph::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    GraphProjectScope scope(GetViewProject());
    // Another view may have changed what the objects draw.
    m_engine->ForgetDrawnRects();
    // Cases that return without calling the base are dealt with completely here; the others let
    // CViewBlockEditor::OnUpdate do its part as well.
    switch (int(hint)) {
    case kGraphHintBlockCreated:
    case 2:
    case kGraphHintBlockDeleting:
        // The sender is not told to repaint again. The title is refreshed in any case, since it
        // contains the block's number and name.
        if (sender != this)
            Invalidate(FALSE);
        if (CFrameWnd* frame = GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
        CViewBlockEditor::OnUpdate(sender, hint, hintObject);
        return;
    case kGraphHintTerminalChanged:
        // After a change of terminal there is no way back through Undo to states made for the
        // previous one.
        m_engine->ClearUndo();
        m_engine->ClearSelection();
        Invalidate(FALSE);
        return;
    case kGraphHintClearSelection:
        m_engine->ClearSelection();
        return;
    case kGraphHintShowObject: {
        auto* object = dynamic_cast<DGrObject*>(hintObject);
        // The hint reaches the views of other blocks too; only the one whose block contains the
        // object selects it and opens it for editing.
        if (object && m_block && m_block->Find(object)) {
            m_engine->ClearSelection();
            m_engine->AddToSelection(object);
            m_engine->EditFirstSelected();
        }
        return;
    }
    case kGraphHintProjectSettings:
    case kGraphHintDisplay:
        // The same zoom is applied again on purpose: the panel or the display size may have
        // changed, and this computes margins, frame, scroll position and bars anew.
        ApplyZoom(GetZoom());
        CViewBlockEditor::OnUpdate(sender, hint, hintObject);
        return;
    case kGraphHintObjectsChanged:
        // The view that made the change does its own repainting. The grid commands pass a null
        // sender and so reach each view.
        if (sender != this)
            Invalidate(FALSE);
        return;
    case kGraphHintFonts:
        Invalidate(FALSE);
        return;
    case HINT_SYMBOL_ADDED:
    case HINT_SYMBOL_BITMAP_REPLACED:
    case HINT_SYMBOL_REPLACING:
    case HINT_SYMBOL_RENAMING:
        // Drawn again only where the block shows that symbol.
        if (auto* symbol = dynamic_cast<DSymbol*>(hintObject); symbol && m_block) {
            // Collected from the block at each such hint, so no list of used symbols has to be
            // kept up to date.
            const std::vector<CString> names = CollectSymbolNames(m_block);
            if (std::find(names.begin(), names.end(), symbol->m_Name.GetString()) != names.end())
                Invalidate(TRUE);
        }
        RefreshStyleBar();
        return;
    default:
        // Other hints may have changed the selection's style or the toolboxes, so the controls are
        // brought up to date before the base reacts.
        RefreshStyleBar();
        CViewBlockEditor::OnUpdate(sender, hint, hintObject);
        return;
    }
}

void CViewGraph::OnDestroy()
{
    // The selection and the undo snapshots are released while the block and the window still
    // exist; the base call then destroys the view's window side.
    m_engine->ClearSelection();
    m_engine->ClearUndo();
    CViewBlockEditor::OnDestroy();
}
