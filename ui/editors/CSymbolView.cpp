/*
 * Runs the bitmap editor for one project symbol: the picture is shown magnified, drawn on with the
 * mouse or the keyboard and stored back in the symbol library. The constructor takes the pending
 * symbol into a private copy, OnInitialUpdate turns its bitmap into an 8-bit working picture, and
 * edits change that picture until UpdateSymbol stores it. Mouse and keyboard input meet in
 * pressAt, moveTo, releaseAt and endPolyline, which share the tool, the drag flags and the press,
 * previous and current points. A floating selection lives outside the picture until DropSelection
 * pastes it, so commands that need the whole picture drop it first.
 */
#include "ui/editors/CSymbolView.h"

#include "docmodel/ErrorRecord.h"
#include "platform/base/CodePage.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Gdi.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DSymbolContainer.h"
#include "project/Globals.h"
#include "render/DibUtilities.h"
#include "strings/shell.h"
#include "strings/symbols.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "ui/editors/SymbolEditorDialogs.h"
#include "ui/editors/SymbolPixels.h"
#include "ui/editors/Toolboxes.h"
#include "ui/shell/Accessors.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/CZPMdiChildWnd.h"

#include <algorithm>
#include <cstdlib>

// Creation by run-time class uses the constructor without arguments, so the symbol to edit cannot
// be passed in; the constructor fetches it with TakePendingSymbol.
IMPLEMENT_DYNCREATE(CSymbolView, CScrollView)

namespace {

// The values are the Windows virtual-key codes, so OnKeyDown and OnKeyUp compare them directly
// with the key they receive.
enum : UINT {
    kSymbolKeyBack = 0x08,
    kSymbolKeyReturn = 0x0D,
    kSymbolKeyEscape = 0x1B,
    kSymbolKeySpace = 0x20,
    kSymbolKeyLeft = 0x25,
    kSymbolKeyUp = 0x26,
    kSymbolKeyRight = 0x27,
    kSymbolKeyDown = 0x28,
    kSymbolKeyDelete = 0x2E,
};

// The tool of each tool command.
struct SymbolViewToolCommand {
    UINT command;
    int tool;
};
// installCommands registers the handler and the check mark of each row. A row only makes a tool
// selectable; what the tool does is decided in pressAt, moveTo, releaseAt and drawShape.
constexpr SymbolViewToolCommand kSymbolViewTools[] = {
    {CSymbolView::ID_DROPPER, CSymbolView::TOOL_DROPPER},
    {CSymbolView::ID_POINTER, CSymbolView::TOOL_POINTER},
    {CSymbolView::ID_PEN, CSymbolView::TOOL_PEN},
    {CSymbolView::ID_BRUSH, CSymbolView::TOOL_BRUSH},
    {CSymbolView::ID_SELECT, CSymbolView::TOOL_SELECT},
    {CSymbolView::ID_LINE, CSymbolView::TOOL_LINE},
    {CSymbolView::ID_POLYLINE, CSymbolView::TOOL_POLYLINE},
    {CSymbolView::ID_RECTANGLE, CSymbolView::TOOL_RECTANGLE},
    {CSymbolView::ID_FILLED_RECTANGLE, CSymbolView::TOOL_FILLED_RECTANGLE},
    {CSymbolView::ID_ELLIPSE, CSymbolView::TOOL_ELLIPSE},
    {CSymbolView::ID_FILLED_ELLIPSE, CSymbolView::TOOL_FILLED_ELLIPSE},
    {CSymbolView::ID_ARC, CSymbolView::TOOL_ARC},
    {CSymbolView::ID_FILL, CSymbolView::TOOL_FILL},
    {CSymbolView::ID_TEXT, CSymbolView::TOOL_TEXT},
};

// True for the tools whose shape is settled only on release: OnDraw previews them on a copy and
// releaseAt draws them into the picture. Pen and brush draw while moving, and a polyline grows
// press by press, so they are not among them.
bool symbolViewDragTool(int tool)
{
    switch (tool) {
    case CSymbolView::TOOL_LINE:
    case CSymbolView::TOOL_RECTANGLE:
    case CSymbolView::TOOL_FILLED_RECTANGLE:
    case CSymbolView::TOOL_ELLIPSE:
    case CSymbolView::TOOL_FILLED_ELLIPSE:
    case CSymbolView::TOOL_ARC:
        return true;
    default:
        return false;
    }
}

// Orders two corners so that left <= right and top <= bottom whichever way the drag went: from (9,
// 2) to (4, 7) gives (4, 2, 9, 7).
CRect symbolViewNormal(CPoint a, CPoint b)
{
    return CRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// The cursors over the picture, drawn once: a cross for the tools, a pen
// and a dropper.
void symbolViewCross(CDC& dc)
{
    // The white bars are one pixel thicker than the black lines and reach one pixel further at
    // both ends, so the cross shows on dark pixels as well as on light ones. The black lines meet
    // at (16, 16), the point registered with this cursor.
    dc.FillSolidRect(CRect(15, 4, 17, 28), RGB(255, 255, 255));
    dc.FillSolidRect(CRect(4, 15, 28, 17), RGB(255, 255, 255));
    dc.FillSolidRect(CRect(16, 5, 17, 27), RGB(0, 0, 0));
    dc.FillSolidRect(CRect(5, 16, 27, 17), RGB(0, 0, 0));
}

// Each pass moves one pixel right and one up, giving a diagonal stroke. The first pass covers (2,
// 30), the point registered with this cursor, so the tip of the pen marks the pixel.
void symbolViewPenCursor(CDC& dc, int, int)
{
    for (int i = 0; i < 12; ++i) {
        dc.FillSolidRect(CRect(2 + i, 29 - i, 6 + i, 31 - i), RGB(255, 255, 255));
        dc.FillSolidRect(CRect(3 + i, 29 - i, 5 + i, 30 - i), RGB(0, 0, 0));
    }
}

void symbolViewDropperCursor(CDC& dc, int, int)
{
    // The shaft starts at (1, 30), the point registered with this cursor, and climbs until it
    // meets the first of the two blocks of the head.
    for (int i = 0; i < 10; ++i)
        dc.FillSolidRect(CRect(1 + i, 30 - i, 3 + i, 31 - i), RGB(0, 0, 0));
    dc.FillSolidRect(CRect(10, 14, 18, 22), RGB(0, 0, 0));
    dc.FillSolidRect(CRect(16, 8, 24, 16), RGB(80, 80, 80));
}

void symbolViewRegisterCursors()
{
    // Each editor window calls this from OnInitialUpdate, but the ids are registered once per run.
    // It has to happen before WindowProc first loads the cursors, because the handles loaded there
    // are kept for good.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterCursorResource(CSymbolView::IDC_SYMBOL_DEFAULT, 32, 32, 16, 16,
                           [](CDC& dc, int, int) { symbolViewCross(dc); });
    RegisterCursorResource(CSymbolView::IDC_SYMBOL_PEN, 32, 32, 2, 30, symbolViewPenCursor);
    RegisterCursorResource(CSymbolView::IDC_SYMBOL_DROPPER, 32, 32, 1, 30, symbolViewDropperCursor);
}

} // namespace

// The undo step needs a full copy: the tools go on drawing into the view's picture in place, and a
// shared one would change along with it.
CUndoInfo::CUndoInfo(const Dib& picture)
    : m_picture(picture.Copy()), m_width(SymbolPixels::Width(picture)), m_height(SymbolPixels::Height(picture))
{
}

// ===== making

CSymbolView::CSymbolView() : m_textFont(CDiaSymbEdText::DefaultFont())
{
    BOOL modified = FALSE;
    // The call also reports through modified whether the editor starts with unsaved changes, in
    // which case closing asks even if nothing was drawn.
    m_symbolRef = TakePendingSymbol(modified);
    // Edits work on a copy, so the library's symbol keeps its bitmap until UpdateSymbol.
    // m_symbolRef serves to recognise that symbol when OnUpdate is told of a change. Without a
    // pending symbol the copy stays as constructed.
    if (m_symbolRef)
        m_symbolCopy.CopyFrom(m_symbolRef);
    m_modified = modified != FALSE;
    // May be null; the display helpers then ask the global terminal, and UpdateSymbol asks for the
    // project again.
    m_project = GetProject();
    installCommands();
}

CSymbolView::~CSymbolView() = default;

void CSymbolView::installCommands()
{
    for (const SymbolViewToolCommand& entry : kSymbolViewTools) {
        // The lambdas outlive this loop, so they capture the number by value.
        const int tool = entry.tool;
        OnCommand(entry.command, [this, tool] { SetTool(tool); });
        OnUpdateCommand(entry.command, [this, tool](CCmdUI& ui) {
            ui.Enable(TRUE);
            ui.SetCheck(m_tool == tool ? 1 : 0);
        });
    }
    OnCommand(ID_UNDO, [this] { Undo(); });
    OnUpdateCommand(ID_UNDO, [this](CCmdUI& ui) { ui.Enable(!m_undo.empty()); });
    OnCommand(ID_COPY, [this] { OnCopy(); });
    OnUpdateCommand(ID_COPY, [this](CCmdUI& ui) { ui.Enable(m_selectionPresent); });
    OnCommand(ID_CUT, [this] { OnCut(); });
    OnUpdateCommand(ID_CUT, [this](CCmdUI& ui) { ui.Enable(m_selectionPresent); });
    OnCommand(ID_PASTE, [this] { OnPaste(); });
    OnUpdateCommand(ID_PASTE, [](CCmdUI& ui) {
        ui.Enable(IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP));
    });
    OnCommand(ID_MIRROR, [this] { OnMirror(); });
    OnCommand(ID_FLIP, [this] { OnFlip(); });
    OnCommand(ID_ROTATE_RIGHT, [this] { OnRotateRight(); });
    OnCommand(ID_INVERT, [this] { OnInvert(); });
    // Invert is offered only while the symbol has at most two colours.
    OnUpdateCommand(ID_INVERT, [this](CCmdUI& ui) { ui.Enable(m_symbolCopy.GetColorCount() < 3); });
    OnCommand(ID_RESIZE, [this] { OnResize(); });
    OnCommand(ID_ZOOM_IN, [this] { OnZoomIn(); });
    OnUpdateCommand(ID_ZOOM_IN, [this](CCmdUI& ui) { ui.Enable(m_width > 0 && m_height > 0 && m_zoom < kMaxZoom); });
    OnCommand(ID_ZOOM_OUT, [this] { OnZoomOut(); });
    OnUpdateCommand(ID_ZOOM_OUT, [this](CCmdUI& ui) { ui.Enable(m_width > 0 && m_height > 0 && m_zoom > 1); });
    // Works as a switch: a visible palette is hidden with 0, a hidden one shown with 1. The state
    // is read from the window itself, so it stays right when the palette was closed some other
    // way.
    OnCommand(ID_TOOLBOX, [] {
        if (CMainFrame* main = GetMainFrame())
            ShowSymbolToolbox(main->GetSymbolPalette().IsWindowVisible() ? 0 : 1);
    });
    OnUpdateCommand(ID_TOOLBOX, [](CCmdUI& ui) {
        CMainFrame* main = GetMainFrame();
        ui.Enable(TRUE);
        ui.SetCheck(main && main->GetSymbolPalette().IsWindowVisible() ? 1 : 0);
    });
}

// Finds the largest whole factor at which both sides still fit the display: 100 by 50 on a display
// of 320 by 240 gives min(3, 4) = 3. An empty picture, or one that reaches the display's size in
// either direction, starts at 1; this also covers a display size of 0.
int CSymbolView::StartZoom(int width, int height, int displayWidth, int displayHeight)
{
    if (width <= 0 || height <= 0 || width >= displayWidth || height >= displayHeight)
        return 1;
    return std::max(1, std::min(displayWidth / width, displayHeight / height));
}

// The project's terminal decides, and the global one only when there is no project. The result is
// 0 without a terminal or display, so callers that use it as a limit raise it to at least 1.
int CSymbolView::displayWidth() const
{
    Terminal* terminal = m_project ? m_project->GetTerminal() : GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display ? display->GetWidth() : 0;
}

int CSymbolView::displayHeight() const
{
    Terminal* terminal = m_project ? m_project->GetTerminal() : GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display ? display->GetHeight() : 0;
}

// Returns 0 without a display; dropperColor clamps the count before it searches the palette.
int CSymbolView::displayColors() const
{
    Terminal* terminal = m_project ? m_project->GetTerminal() : GetTerminal();
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display ? display->GetColorCount() : 0;
}

// Besides the starting pens, this decides what the right button draws with: the background pen on
// a colour terminal, colour 15 otherwise. Without a terminal the answer is false.
bool CSymbolView::colorCurves() const
{
    Terminal* terminal = m_project ? m_project->GetTerminal() : GetTerminal();
    return terminal && terminal->IsColor();
}

CString CSymbolView::GetTitleText() const
{
    // The long name is used only where the terminal supports it. Names are kept in OEM, so the
    // resource text is converted to match and the whole title is OEM; SaveModified converts it
    // back for its message box.
    const bool longName = m_symbolCopy.m_LongName.IsSupportedByTerminal() != 0;
    return AnsiToOem(LoadResString(IDS_SYMBOL_EDITOR_TITLE).view()) + ": " +
           (longName ? m_symbolCopy.m_LongName.GetString() : m_symbolCopy.m_Name.GetString());
}

// Makes the 8-bit working picture from a symbol's bitmap. A null or empty bitmap gives a null
// picture with both sides 0, which OnDraw and ClientToPixel cope with.
void CSymbolView::loadPicture(const Dib& bitmap)
{
    // The working picture: 8 bits a pixel, the display's palette.
    Dib picture;
    const int width = bitmap.IsNull() ? 0 : bitmap.GetWidth();
    // A DIB stored top-down has a negative height, so the sign is dropped before it is used as a
    // size.
    const int height = bitmap.IsNull() ? 0 : std::abs(bitmap.GetHeight());
    if (width > 0 && height > 0) {
        picture = Dib::Create(width, height, 8);
        if (Terminal* terminal = m_project ? m_project->GetTerminal() : GetTerminal())
            if (TDisplay* display = terminal->GetDisplay())
                for (int i = 0; i < display->GetColorCount() && i < 256; ++i) {
                    // Only the palette entries the display has are set, and at most 256 of them,
                    // the limit of an 8-bit picture.
                    const TColorRGB c = display->GetPaletteColor(i);
                    picture.SetColor(uint32_t(i), RGBQUAD{c.blue, c.green, c.red, 0});
                }
        // Pixel values are carried over as they are, without matching colours, so an index now
        // shows in the display's colour of that number.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                SetDibPixel(picture, x, y, GetDibPixel(bitmap, x, y));
    }
    setPicture(std::move(picture));
}

// Use this instead of assigning m_picture whenever the size may change: m_width and m_height steer
// hit testing, drawing and scrolling, and must agree with the picture.
void CSymbolView::setPicture(Dib picture)
{
    m_picture = std::move(picture);
    m_width = SymbolPixels::Width(m_picture);
    m_height = SymbolPixels::Height(m_picture);
    updateScrollSizes();
    Invalidate();
}

void CSymbolView::updateScrollSizes()
{
    // The total is the picture at this zoom plus 20 pixels: 64 pixels at zoom 4 give 276. The
    // second size grows with the zoom, so it stays worth five picture pixels.
    SetScrollSizes(CSize(m_zoom * m_width + 20, m_zoom * m_height + 20), CSize(5 * m_zoom, 5 * m_zoom));
}

void CSymbolView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    symbolViewRegisterCursors();
    // A provisional size; the real one follows at the end, when picture and zoom are known.
    SetScrollSizes(CSize(100, 100), CSize(5, 5));
    if (auto* frame = dynamic_cast<CZPMdiChildWnd*>(GetParentFrame())) {
        frame->SetHelpId(kHelpId);
        // A minimised or maximised window keeps its size; otherwise the frame is made to hold the
        // display's extent at zoom 1 with some room around it.
        if (!frame->IsIconic() && !frame->IsZoomed())
            frame->SetWindowPos(nullptr, 0, 0, displayWidth() + 20 + 40, displayHeight() + 20 + 60,
                                SWP_NOMOVE | SWP_NOZORDER);
    }
    // The project's default object colour goes to the foreground on a colour terminal, with 15
    // behind it. On other terminals the foreground is 1 and the default colour becomes the
    // background.
    if (colorCurves()) {
        m_foreground.SetValue(m_project ? m_project->m_DefaultObjectFgColor.GetValue() : 1);
        m_background.SetValue(15);
    } else {
        m_foreground.SetValue(1);
        m_background.SetValue(m_project ? m_project->m_DefaultObjectFgColor.GetValue() : 0);
    }
    if (CMainFrame* main = GetMainFrame()) {
        // Selecting an entry from code sends no change notification, so the width is read
        // explicitly afterwards.
        main->GetSymbolLineWidthCombo().SetCurSel(0);
        ReadLineWidth();
    }
    showPenColors();
    // The picture has to be loaded before StartZoom, which needs its size. loadPicture has already
    // set the scroll sizes, but for the old zoom, hence the second updateScrollSizes.
    loadPicture(m_symbolCopy.GetBitmap());
    m_zoom = StartZoom(m_width, m_height, displayWidth(), displayHeight());
    updateScrollSizes();
}

// Passes the view's pens to the buttons of the main frame. The other direction is taken by
// TakeForegroundColor and TakeBackgroundColor.
void CSymbolView::showPenColors()
{
    CMainFrame* main = GetMainFrame();
    if (!main)
        return;
    main->GetSymbolFgButton().SetColor(m_foreground);
    main->GetSymbolBgButton().SetColor(m_background);
}

void CSymbolView::OnSize(UINT type, int cx, int cy)
{
    CScrollView::OnSize(type, cx, cy);
    // Windows sends a size message while the window is being created, before any picture is
    // loaded; the scroll sizes are then left alone.
    if (m_width > 0)
        updateScrollSizes();
}

// ===== drawing

void CSymbolView::OnDraw(CDC* dc)
{
    if (dc->IsPrinting())
        return;
    const CSize total = GetTotalSize();
    CRect client;
    GetClientRect(client);
    const CPoint scroll = GetScrollPosition();
    // Covers the larger of the scroll extent and the visible part, so no strip stays unpainted
    // when the window is bigger than the picture.
    const CRect all(0, 0, std::max(int(total.cx), client.Width() + scroll.x),
                    std::max(int(total.cy), client.Height() + scroll.y));
    dc->FillSolidRect(all, RGB(192, 192, 192));
    // The display's extent at this zoom.
    CPen dotted(PS_DOT, 1, RGB(128, 128, 128));
    CPen* oldPen = dc->SelectObject(&dotted);
    const int right = kMargin + m_zoom * displayWidth();
    const int bottom = kMargin + m_zoom * displayHeight();
    dc->MoveTo(kMargin - 1, kMargin - 1);
    dc->LineTo(right, kMargin - 1);
    dc->LineTo(right, bottom);
    dc->LineTo(kMargin - 1, bottom);
    dc->LineTo(kMargin - 1, kMargin - 1);
    // The pen must be out of the device context before its object is destroyed; the grid pen below
    // is handled the same way.
    dc->SelectObject(oldPen);
    if (m_picture.IsNull())
        return;
    std::unique_ptr<DibPalette> palette = CreateDibPalette(m_picture);
    auto paint = [&](const Dib& picture, int x, int y) {
        const int w = SymbolPixels::Width(picture);
        const int h = SymbolPixels::Height(picture);
        // The source rectangle ends at w - 1 and h - 1. At zoom 1 the destination gives up one
        // pixel too, so both have the same size and nothing is stretched: a picture 10 pixels wide
        // runs from 0 to 9 in both. At zoom 3 it fills the full 30.
        const CRect dest(kMargin + x * m_zoom, kMargin + y * m_zoom, kMargin + (x + w) * m_zoom - (m_zoom == 1),
                         kMargin + (y + h) * m_zoom - (m_zoom == 1));
        PaintDib(dc, dest, picture, CRect(0, 0, w - 1, h - 1), palette.get(), SRCCOPY);
    };
    // A shape being dragged shows as it will be drawn.
    if (m_dragging && symbolViewDragTool(m_tool) && m_moved) {
        // The shape goes into a copy because it changes with each move; drawn into m_picture, the
        // earlier positions would stay behind. m_moved keeps a mere press from showing a shape.
        Dib preview = m_picture.Copy();
        drawShape(preview, m_tool, m_pressPoint, m_currentPoint);
        paint(preview, 0, 0);
    } else if (m_polylineActive && m_moved) {
        // The fixed segments are already in the picture; only the one from the last corner to the
        // pointer is still open.
        Dib preview = m_picture.Copy();
        SymbolPixels::Line(preview, m_previousPoint.x, m_previousPoint.y, m_currentPoint.x, m_currentPoint.y,
                           m_lineWidth, GetForeground());
        paint(preview, 0, 0);
    } else {
        paint(m_picture, 0, 0);
    }
    if (m_selectionFloating && !m_selectionPicture.IsNull())
        paint(m_selectionPicture, m_selection.left, m_selection.top);
    const CRect image(kMargin, kMargin, kMargin + m_zoom * m_width, kMargin + m_zoom * m_height);
    // The grid needs room: at zoom 4 its lines would take a quarter of each pixel's width. It
    // starts at 1 because the outer edge gets the black frame below.
    if (m_zoom > 4) {
        CPen grid(PS_SOLID, 1, RGB(0, 0, 0));
        oldPen = dc->SelectObject(&grid);
        for (int x = 1; x < m_width; ++x) {
            dc->MoveTo(kMargin + x * m_zoom, image.top);
            dc->LineTo(kMargin + x * m_zoom, image.bottom);
        }
        for (int y = 1; y < m_height; ++y) {
            dc->MoveTo(image.left, kMargin + y * m_zoom);
            dc->LineTo(image.right, kMargin + y * m_zoom);
        }
        dc->SelectObject(oldPen);
    }
    if (m_selectionPresent || (m_dragging && m_tool == TOOL_SELECT && !m_selectionFloating)) {
        // A finished selection shows its own rectangle, one still being drawn the span from the
        // press to the pointer.
        const CRect r = m_selectionPresent ? m_selection : symbolViewNormal(m_pressPoint, m_currentPoint);
        dc->DrawFocusRect(CRect(kMargin + r.left * m_zoom, kMargin + r.top * m_zoom, kMargin + r.right * m_zoom,
                                kMargin + r.bottom * m_zoom));
    }
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(CRect(image.left - 1, image.top - 1, image.right + 1, image.bottom + 1), &black);
}

// OnDraw's preview and releaseAt both draw through this method, so the result matches what was
// shown while dragging. A line keeps its direction and the other shapes take the ordered
// rectangle. The outline tools pass -1 where the filled ones pass the background pen.
void CSymbolView::drawShape(Dib& dib, int tool, CPoint from, CPoint to)
{
    const int pen = GetForeground();
    const CRect r = symbolViewNormal(from, to);
    switch (tool) {
    case TOOL_LINE:
        SymbolPixels::Line(dib, from.x, from.y, to.x, to.y, m_lineWidth, pen);
        break;
    case TOOL_RECTANGLE:
        SymbolPixels::Rectangle(dib, r, m_lineWidth, pen, -1);
        break;
    case TOOL_FILLED_RECTANGLE:
        SymbolPixels::Rectangle(dib, r, m_lineWidth, pen, GetBackground());
        break;
    case TOOL_ELLIPSE:
        SymbolPixels::Ellipse(dib, r, m_lineWidth, pen, -1);
        break;
    case TOOL_FILLED_ELLIPSE:
        SymbolPixels::Ellipse(dib, r, m_lineWidth, pen, GetBackground());
        break;
    case TOOL_ARC:
        SymbolPixels::Arc(dib, r, m_lineWidth, pen);
        break;
    default:
        break;
    }
}

// Renders the text black on white into a mask and then sets each marked pixel in the foreground
// colour, with the top left corner of the text at the given pixel. The detour is needed because
// the picture holds colour indices, while GDI draws colours.
void CSymbolView::drawText(CPoint at, const CString& text)
{
    if (text.IsEmpty())
        return;
    LOGFONT font = m_textFont;
    // Pixels are set or not: no smoothing.
    font.lfQuality = NONANTIALIASED_QUALITY;
    CFont cfont;
    cfont.CreateFontIndirect(&font);
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    CFont* old = measure.SelectObject(&cfont);
    const CSize extent = measure.GetTextExtent(text.c_str());
    measure.SelectObject(old);
    // Kept at 1 or more so that the mask can be created even when the font measures nothing.
    const int width = std::max(1, int(extent.cx));
    const int height = std::max(1, int(extent.cy));
    CBitmap mask;
    if (!mask.CreateCompatibleBitmap(nullptr, width, height))
        return;
    {
        // The inner block ends the use of this device context before the mask is read; a bitmap
        // can be selected into only one context at a time.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* oldBitmap = dc.SelectObject(&mask);
        CFont* oldFont = dc.SelectObject(&cfont);
        dc.FillSolidRect(CRect(0, 0, width, height), RGB(255, 255, 255));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.TextOut(0, 0, text.c_str());
        dc.SelectObject(oldFont);
        dc.SelectObject(oldBitmap);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask.GetPixel(x, y) != RGB(255, 255, 255))
                SymbolPixels::Set(m_picture, at.x + x, at.y + y, GetForeground());
}

// ===== the mouse

CPoint CSymbolView::PixelToClient(int x, int y) const
{
    const CPoint scroll = GetScrollPosition();
    // Aims at the middle of the magnified pixel: at zoom 6, pixel 2 lies 2 * 6 + 3 = 15 beyond the
    // margin. ClientToPixel divides 15 by 6 and gets 2 again.
    return CPoint(kMargin + x * m_zoom + m_zoom / 2 - scroll.x, kMargin + y * m_zoom + m_zoom / 2 - scroll.y);
}

// Accepts only points on the visible picture. On the margin or outside the window it returns
// false, and then pressAt ignores the press and WindowProc takes the tool's cursor away.
bool CSymbolView::ClientToPixel(CPoint client, CPoint& pixel) const
{
    CRect area;
    GetClientRect(area);
    if (client.x < 0 || client.y < 0 || client.x >= area.Width() || client.y >= area.Height())
        return false;
    const CPoint scroll = GetScrollPosition();
    const int x = client.x + scroll.x;
    const int y = client.y + scroll.y;
    if (x < kMargin || y < kMargin || x >= kMargin + m_zoom * m_width || y >= kMargin + m_zoom * m_height)
        return false;
    pixel = CPoint(std::clamp((x - kMargin) / m_zoom, 0, m_width), std::clamp((y - kMargin) / m_zoom, 0, m_height));
    return true;
}

namespace {

// The pixel under a client point anywhere (clamped to the picture).
CPoint symbolViewPixelAnywhere(const CSymbolView& view, CPoint client, int zoom, CPoint scroll)
{
    // Serves moves and releases, which may lie outside the picture. The upper limit is the width
    // itself, not the last column, because the right and bottom sides of a selection are
    // exclusive: in a picture 16 wide, dragging to the edge gives right = 16 and includes column
    // 15.
    const int x = (client.x + scroll.x - CSymbolView::kMargin) / zoom;
    const int y = (client.y + scroll.y - CSymbolView::kMargin) / zoom;
    return CPoint(std::clamp(x, 0, view.GetImageWidth()), std::clamp(y, 0, view.GetImageHeight()));
}

} // namespace

// Once set, SaveModified asks before the editor closes; a successful UpdateSymbol clears it.
void CSymbolView::markModified() { m_modified = true; }

// Goes by the colour that is seen, not by the stored index: the pixel's RGB value is matched
// against the display's colours, so the pen gets an index the display can show. The clamp keeps at
// least one entry to search when the display is unknown.
int CSymbolView::dropperColor(CPoint pixel) const
{
    const RGBQUAD shown = m_picture.GetColor(uint32_t(SymbolPixels::Get(m_picture, pixel.x, pixel.y)));
    return SymbolPixels::NearestColor(m_picture, std::clamp(displayColors(), 1, 256), shown.rgbRed, shown.rgbGreen,
                                      shown.rgbBlue);
}

void CSymbolView::OnLButtonDown(UINT flags, CPoint point) { pressAt(flags, point, false); }

// The common start for both mouse buttons and the space bar. The left side prepares what moveTo
// and releaseAt continue; a tool that finishes on the press itself gives the mouse capture back
// here.
void CSymbolView::pressAt(UINT flags, CPoint point, bool right)
{
    CPoint pixel;
    if (!ClientToPixel(point, pixel))
        return;
    // Remembered so that the keys can go on from where the mouse last was.
    m_pointer = point;
    if (right) {
        // A right press during a left drag is ignored, or both would draw with the same shared
        // points.
        if (m_dragging)
            return;
        if (m_tool == TOOL_DROPPER) {
            m_background.SetValue(dropperColor(pixel));
            showPenColors();
            // The dropper picks one colour and then gives way to the pointer.
            m_tool = TOOL_POINTER;
        } else if (m_tool == TOOL_PEN || m_tool == TOOL_BRUSH) {
            // Pushed once on the press, so the whole stroke that follows is taken back in one
            // step.
            PushUndo();
            markModified();
            const int color = colorCurves() ? GetBackground() : 15;
            SymbolPixels::Dot(m_picture, pixel.x, pixel.y, m_tool == TOOL_PEN ? 1 : m_lineWidth, color);
            m_rightDragging = true;
            m_previousPoint = pixel;
            SetCapture();
            Invalidate();
        }
        return;
    }
    // Keeps the moves and the release coming to this window after the pointer has left it.
    SetCapture();
    markModified();
    m_moved = false;
    // During a polyline m_previousPoint still holds the last corner, which the next segment starts
    // from, so only the current point may change.
    if (m_polylineActive)
        m_currentPoint = pixel;
    else
        m_pressPoint = m_currentPoint = m_previousPoint = pixel;
    switch (m_tool) {
    case TOOL_DROPPER:
        m_foreground.SetValue(dropperColor(pixel));
        showPenColors();
        m_tool = TOOL_POINTER;
        // releaseAt does nothing when no drag is running, so the capture has to be released here.
        ReleaseCapture();
        break;
    case TOOL_PEN:
    case TOOL_BRUSH:
        PushUndo();
        // The dot makes a click without movement leave a mark; moveTo joins the rest of the stroke
        // to it.
        SymbolPixels::Dot(m_picture, pixel.x, pixel.y, m_tool == TOOL_PEN ? 1 : m_lineWidth, GetForeground());
        m_dragging = true;
        break;
    case TOOL_SELECT:
        if (m_selectionPresent && m_selection.left <= pixel.x && pixel.x < m_selection.right &&
            m_selection.top <= pixel.y && pixel.y < m_selection.bottom) {
            // Keeps the grabbed spot under the pointer: with the left side at 10 and a press at 13
            // the offset is 3, and moving to 20 puts the left side at 17.
            m_grabOffset = CPoint(pixel.x - m_selection.left, pixel.y - m_selection.top);
            // The first grab lifts the selection out of the picture and fills its place with
            // colour 15. With Ctrl the place is left as it is, which makes a copy. Later grabs
            // find the piece already floating and must not fill anything.
            if (!m_selectionFloating) {
                PushUndo();
                if (!(flags & MK_CONTROL))
                    SymbolPixels::FillRect(m_picture, m_selection, 15);
            }
            m_selectionFloating = true;
            m_selectionDragging = true;
        } else {
            // A press outside puts a floating piece down where it is and begins a new selection.
            DropSelection();
            m_selectionDragging = false;
        }
        m_dragging = true;
        break;
    case TOOL_LINE:
    case TOOL_RECTANGLE:
    case TOOL_FILLED_RECTANGLE:
    case TOOL_ELLIPSE:
    case TOOL_FILLED_ELLIPSE:
    case TOOL_ARC:
        // The undo step is taken on the press, while the picture is untouched; the shape itself is
        // drawn on release.
        PushUndo();
        m_dragging = true;
        break;
    case TOOL_POLYLINE:
        // The first press only fixes the start. Each further press draws a segment and makes its
        // end the next start, until endPolyline. One undo step covers the whole polyline, and
        // since m_dragging stays false, releasing the button ends nothing.
        if (!m_polylineActive) {
            PushUndo();
            m_polylineActive = true;
        } else {
            SymbolPixels::Line(m_picture, m_previousPoint.x, m_previousPoint.y, pixel.x, pixel.y, m_lineWidth,
                               GetForeground());
            m_previousPoint = pixel;
        }
        break;
    case TOOL_FILL:
        PushUndo();
        // Our fill works on the colour index and cannot fail.
        SymbolPixels::FloodFill(m_picture, pixel.x, pixel.y, GetForeground());
        ReleaseCapture();
        break;
    case TOOL_TEXT: {
        PushUndo();
        // The capture must go before the dialog opens, or mouse input would still be sent to this
        // view.
        ReleaseCapture();
        ToolboxHideGuard hidden;
        CDiaSymbEdText dialog(this);
        dialog.SetFont(m_textFont);
        if (dialog.DoModal() == IDOK) {
            // The chosen font is kept as the starting font of the next text.
            m_textFont = dialog.GetFont();
            drawText(pixel, dialog.GetText());
        }
        break;
    }
    default:
        ReleaseCapture();
        break;
    }
    Invalidate();
}

void CSymbolView::OnMouseMove(UINT flags, CPoint point) { moveTo(flags, point); }

void CSymbolView::moveTo(UINT flags, CPoint point)
{
    (void)flags;
    // Stored before the early return and before clamping, so it follows the pointer even when no
    // tool is active.
    m_pointer = point;
    if (!m_dragging && !m_rightDragging && !m_polylineActive)
        return;
    CRect client;
    GetClientRect(client);
    if (m_dragging || m_rightDragging) {
        // Outside the window the view scrolls toward the pointer.
        CPoint scroll = GetScrollPosition();
        // Each move outside scrolls by one picture pixel in that direction. The point is then
        // brought back to the window's edge, so the drag continues with the pixel that just came
        // into view.
        if (point.x < 0 || point.x >= client.Width() || point.y < 0 || point.y >= client.Height()) {
            if (point.x < 0)
                scroll.x -= m_zoom;
            else if (point.x >= client.Width())
                scroll.x += m_zoom;
            if (point.y < 0)
                scroll.y -= m_zoom;
            else if (point.y >= client.Height())
                scroll.y += m_zoom;
            ScrollToPosition(scroll);
            point.x = std::clamp(int(point.x), 0, std::max(0, client.Width() - 1));
            point.y = std::clamp(int(point.y), 0, std::max(0, client.Height() - 1));
        }
    }
    const CPoint pixel = symbolViewPixelAnywhere(*this, point, m_zoom, GetScrollPosition());
    // Set once the pointer reaches another pixel and kept until the next press, so returning to
    // the start still counts as a move.
    if (pixel != m_currentPoint)
        m_moved = true;
    m_currentPoint = pixel;
    if (m_rightDragging) {
        const int color = colorCurves() ? GetBackground() : 15;
        // A line from the previous point is drawn instead of a dot, because quick movements skip
        // pixels and would leave gaps.
        SymbolPixels::Line(m_picture, m_previousPoint.x, m_previousPoint.y, pixel.x, pixel.y,
                           m_tool == TOOL_PEN ? 1 : m_lineWidth, color);
        m_previousPoint = pixel;
    } else if (m_tool == TOOL_PEN || m_tool == TOOL_BRUSH) {
        SymbolPixels::Line(m_picture, m_previousPoint.x, m_previousPoint.y, pixel.x, pixel.y,
                           m_tool == TOOL_PEN ? 1 : m_lineWidth, GetForeground());
        m_previousPoint = pixel;
    } else if (m_tool == TOOL_SELECT && m_selectionFloating && m_selectionDragging) {
        const int w = m_selection.Width();
        const int h = m_selection.Height();
        int left = pixel.x - m_grabOffset.x;
        int top = pixel.y - m_grabOffset.y;
        // The piece is kept inside the picture: 10 wide in a picture of 32, a left side of 28
        // becomes 22. The limit at 0 comes last, so the top left corner has priority.
        if (left + w > m_width)
            left = m_width - w;
        if (top + h > m_height)
            top = m_height - h;
        left = std::max(0, left);
        top = std::max(0, top);
        m_selection = CRect(left, top, left + w, top + h);
    }
    Invalidate();
}

void CSymbolView::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags;
    releaseAt(point);
}

void CSymbolView::releaseAt(CPoint point)
{
    // The right stroke is already in the picture, so only the drag ends.
    if (m_rightDragging) {
        m_rightDragging = false;
        ReleaseCapture();
        return;
    }
    // Tools that finished on the press, and a running polyline, have no drag to end.
    if (!m_dragging)
        return;
    m_dragging = false;
    ReleaseCapture();
    const CPoint pixel = symbolViewPixelAnywhere(*this, point, m_zoom, GetScrollPosition());
    if (m_tool != TOOL_SELECT || !m_selectionFloating)
        m_currentPoint = pixel;
    if (symbolViewDragTool(m_tool)) {
        drawShape(m_picture, m_tool, m_pressPoint, m_currentPoint);
    } else if (m_tool == TOOL_SELECT) {
        if (m_selectionFloating) {
            // The piece stays floating and can be grabbed again; it enters the picture only with
            // DropSelection.
            m_selectionDragging = false;
        } else if (m_currentPoint == m_pressPoint) {
            // A click without movement only removes the selection.
            m_selectionPresent = false;
        } else {
            m_selection = symbolViewNormal(m_pressPoint, m_currentPoint);
            // The piece is taken now, but its place in the picture is filled only when it is first
            // grabbed, cut or deleted.
            m_selectionPicture = SymbolPixels::Cut(m_picture, m_selection);
            // A drag along a single row or column has no area: from (3, 5) to (9, 5) the height is
            // 0, and nothing is selected.
            m_selectionPresent = !m_selectionPicture.IsNull() && !m_selection.IsRectEmpty();
        }
    }
    Invalidate();
}

void CSymbolView::OnLButtonDblClk(UINT flags, CPoint point)
{
    (void)flags;
    endPolyline(point);
}

void CSymbolView::endPolyline(CPoint point)
{
    // Reached by double click and by Return, with or without a polyline. The first press of a
    // double click has already added its corner through pressAt, so the last segment is then
    // usually just a point.
    if (!m_polylineActive)
        return;
    const CPoint pixel = symbolViewPixelAnywhere(*this, point, m_zoom, GetScrollPosition());
    SymbolPixels::Line(m_picture, m_previousPoint.x, m_previousPoint.y, pixel.x, pixel.y, m_lineWidth, GetForeground());
    m_polylineActive = false;
    ReleaseCapture();
    Invalidate();
}

void CSymbolView::OnRButtonDown(UINT flags, CPoint point) { pressAt(flags, point, true); }

LRESULT CSymbolView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The two halves are signed: with the capture set, a pointer left of or above the window gives
    // negative values, as 0xFFFE for -2. Without the cast to short, moveTo would scroll the wrong
    // way.
    const CPoint point(int(short(lParam & 0xFFFF)), int(short((lParam >> 16) & 0xFFFF)));
    switch (message) {
    case WM_MOUSEMOVE: {
        // The base class goes first, so a cursor set by its handling does not replace the one
        // chosen below.
        const LRESULT result = CScrollView::WindowProc(message, wParam, lParam);
        CPoint pixel;
        if (ClientToPixel(point, pixel)) {
            // Made once and kept for the run.
            static HCURSOR cursors[3] = {LoadCursorResource(IDC_SYMBOL_DEFAULT), LoadCursorResource(IDC_SYMBOL_PEN),
                                         LoadCursorResource(IDC_SYMBOL_DROPPER)};
            SetWindowCursor(cursors[m_tool == TOOL_DROPPER ? 2 : m_tool == TOOL_PEN ? 1 : 0]);
        } else
            SetWindowCursor(nullptr);
        OnMouseMove(UINT(wParam), point);
        return result;
    }
    case WM_RBUTTONDOWN:
        OnRButtonDown(UINT(wParam), point);
        return 0;
    case WM_RBUTTONUP:
        // Handled apart from releaseAt, which would also end a left drag when no right drag is
        // running.
        if (m_rightDragging) {
            m_rightDragging = false;
            ReleaseCapture();
        }
        return 0;
    default:
        return CScrollView::WindowProc(message, wParam, lParam);
    }
}

// ===== the keyboard

void CSymbolView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    (void)repeat, (void)flags;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // A modifier pressed alone does nothing; it only changes the meaning of another key.
    if (key == VK_SHIFT || key == VK_CONTROL)
        return;
    // Steps are in window pixels, so they scale with the zoom: at zoom 4 an arrow key moves 40,
    // ten picture pixels, and with Ctrl 4, a single one.
    const int step = ctrl ? m_zoom : 10 * m_zoom;
    switch (key) {
    case kSymbolKeySpace:
        // A held key repeats its key-down message; the flag lets only the first one act as a
        // press, and OnKeyUp clears it.
        if (!m_spaceDown) {
            m_spaceDown = true;
            pressAt(ctrl ? MK_CONTROL : 0, m_pointer, false);
        }
        return;
    case kSymbolKeyLeft:
    case kSymbolKeyRight:
    case kSymbolKeyUp:
    case kSymbolKeyDown: {
        CPoint next = m_pointer;
        next.x += key == kSymbolKeyLeft ? -step : key == kSymbolKeyRight ? step : 0;
        next.y += key == kSymbolKeyUp ? -step : key == kSymbolKeyDown ? step : 0;
        // The arrow keys pass through moveTo like the mouse, so with the space bar held they draw,
        // drag a selection and scroll at the edge.
        moveTo(m_dragging ? MK_LBUTTON : 0, next);
        return;
    }
    default:
        break;
    }
    if (ctrl)
        return;
    switch (key) {
    case kSymbolKeyBack:
    case kSymbolKeyEscape:
        // Undo also ends a drag or polyline in progress, so these keys cancel a shape that is not
        // finished.
        Undo();
        break;
    case kSymbolKeyReturn:
        endPolyline(m_pointer);
        break;
    case kSymbolKeyDelete:
        if (m_selectionPresent) {
            // A floating piece is no longer part of the picture, so dropping it is enough;
            // otherwise its area is filled with colour 15.
            if (!m_selectionFloating)
                SymbolPixels::FillRect(m_picture, m_selection, 15);
            m_selectionPresent = false;
            m_selectionFloating = false;
            m_selectionPicture.Free();
            markModified();
            Invalidate();
        }
        break;
    default:
        break;
    }
}

void CSymbolView::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    // Lifting the space bar stands for releasing the button, at the point the arrow keys have
    // reached.
    if (key == kSymbolKeySpace && m_spaceDown) {
        m_spaceDown = false;
        releaseAt(m_pointer);
        return;
    }
    CScrollView::OnKeyUp(key, repeat, flags);
}

// ===== commands

void CSymbolView::SetTool(int tool)
{
    // The other tools draw on the picture itself, so a floating piece has to be pasted before the
    // tool changes.
    DropSelection();
    m_tool = tool;
}

void CSymbolView::PushUndo()
{
    // The newest step is at the front, and the oldest go first. Room is made before adding, so the
    // list never holds more than kMaxUndo pictures. Callers push before they change the picture.
    while (m_undo.size() > size_t(kMaxUndo - 1))
        m_undo.pop_back();
    m_undo.push_front(std::make_unique<CUndoInfo>(m_picture));
}

void CSymbolView::Undo()
{
    if (m_undo.empty())
        return;
    // The step leaves the list before its picture is moved out; the current picture is not kept,
    // so an undo cannot itself be undone.
    std::unique_ptr<CUndoInfo> step = std::move(m_undo.front());
    m_undo.pop_front();
    // Selection, drag and polyline refer to the picture being given up and may lie outside the one
    // restored, so they end without being drawn.
    m_selectionPresent = m_selectionFloating = m_selectionDragging = false;
    m_selectionPicture.Free();
    m_dragging = m_rightDragging = m_polylineActive = false;
    ReleaseCapture();
    m_tool = TOOL_NONE;
    // The picture taken back is a change too (after an Update, one the
    // symbol does not hold).
    markModified();
    // The restored picture can have another size, after a rotation or a resize for example, so it
    // goes through setPicture.
    setPicture(std::move(step->m_picture));
}

void CSymbolView::DropSelection()
{
    // Only a floating piece needs pasting; one never grabbed is still in the picture. No undo step
    // is needed here, because one was pushed when the piece was lifted or pasted from the
    // clipboard.
    if (m_selectionFloating && !m_selectionPicture.IsNull())
        SymbolPixels::Paste(m_picture, m_selectionPicture, m_selection.left, m_selection.top);
    m_selectionPresent = m_selectionFloating = m_selectionDragging = false;
    m_selectionPicture.Free();
    Invalidate();
}

void CSymbolView::OnMirror()
{
    // Dropped first so that the piece is mirrored with the rest; the undo step then holds the
    // picture with the piece in place. The other whole-picture commands keep the same order.
    DropSelection();
    PushUndo();
    markModified();
    setPicture(SymbolPixels::Mirror(m_picture));
}

void CSymbolView::OnFlip()
{
    DropSelection();
    PushUndo();
    markModified();
    setPicture(SymbolPixels::Flip(m_picture));
}

void CSymbolView::OnRotateRight()
{
    DropSelection();
    PushUndo();
    markModified();
    Dib turned = SymbolPixels::RotateRight(m_picture);
    // A side beyond the display is cut to it, and the picture scaled.
    const int width = std::clamp(SymbolPixels::Width(turned), 1, std::max(1, displayWidth()));
    const int height = std::clamp(SymbolPixels::Height(turned), 1, std::max(1, displayHeight()));
    // On a display of 320 by 240, a picture of 300 by 100 turns into 100 by 300 and is scaled to
    // 100 by 240. The sides are limited separately, so the proportions may change.
    if (width != SymbolPixels::Width(turned) || height != SymbolPixels::Height(turned))
        turned = SymbolPixels::Scale(turned, width, height);
    setPicture(std::move(turned));
}

void CSymbolView::OnInvert()
{
    DropSelection();
    PushUndo();
    markModified();
    // Works in place and keeps the size, so a repaint is enough and setPicture is not needed.
    SymbolPixels::Invert(m_picture);
    Invalidate();
}

void CSymbolView::scaleTo(int width, int height)
{
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow.
    width = std::clamp(width, 1, std::max(1, displayWidth()));
    height = std::clamp(height, 1, std::max(1, displayHeight()));
    setPicture(SymbolPixels::Scale(m_picture, width, height));
}

void CSymbolView::OnResize()
{
    // Done before the dialog opens, so a floating piece is scaled along with the picture.
    DropSelection();
    CDiaSymbEdResize dialog(this);
    dialog.m_width = unsigned(m_width);
    dialog.m_height = unsigned(m_height);
    {
        // The guard lives only in this block, so it ends before the picture is scaled. Cancelling
        // returns before PushUndo and leaves no empty step.
        ToolboxHideGuard hidden;
        if (dialog.DoModal() != IDOK)
            return;
    }
    PushUndo();
    markModified();
    scaleTo(int(dialog.m_width), int(dialog.m_height));
}

void CSymbolView::OnZoomIn()
{
    // The command is disabled at the limit already; the clamp also holds for a direct call.
    m_zoom = std::clamp(m_zoom + 1, 1, int(kMaxZoom));
    updateScrollSizes();
}

void CSymbolView::OnZoomOut()
{
    m_zoom = std::clamp(m_zoom - 1, 1, int(kMaxZoom));
    updateScrollSizes();
}

// ===== the clipboard

void CSymbolView::OnCopy()
{
    if (!m_selectionPresent || m_selectionPicture.IsNull())
        return;
    // The clipboard is emptied before the new picture is set; if that fails, nothing is copied.
    if (!ClearClipboard())
        return;
    SetClipboardDib(m_selectionPicture);
}

void CSymbolView::OnCut()
{
    if (!m_selectionPresent)
        return;
    PushUndo();
    // Copying has to come before the piece is freed below, because OnCopy reads
    // m_selectionPicture.
    OnCopy();
    // A floating piece has left the picture already, and filling its rectangle would wipe out what
    // lies beneath it.
    if (!m_selectionFloating)
        SymbolPixels::FillRect(m_picture, m_selection, 15);
    m_selectionPresent = m_selectionFloating = m_selectionDragging = false;
    m_selectionPicture.Free();
    markModified();
    Invalidate();
}

void CSymbolView::OnPaste()
{
    Dib picture = GetClipboardDib();
    if (picture.IsNull())
        return;
    // An earlier floating piece goes into the picture first, since the pasted one takes over the
    // same members.
    DropSelection();
    PushUndo();
    // The picture adapted to the display as a symbol of its own.
    DSymbol pasted;
    if (!pasted.SetBitmap(picture))
        return;
    // With 256 display colours, a picture that is not 4-bit is reduced to 16 colours when the
    // edited symbol is a 16-colour one.
    if (displayColors() == 256 && picture.GetBitCount() != 4 &&
        m_symbolCopy.m_NbrOfColors.GetValue() == DSymbol::COLORS_16)
        pasted.ChangeColorCount(DSymbol::COLORS_16);
    Dib adapted = pasted.GetBitmap().Copy();
    // The piece is limited to the picture's size and keeps the top left part: 40 by 40 pasted into
    // 32 by 24 leaves 32 by 24.
    Dib piece = SymbolPixels::Blank(m_picture, std::min(SymbolPixels::Width(adapted), m_width),
                                    std::min(SymbolPixels::Height(adapted), m_height), 0);
    if (piece.IsNull())
        return;
    for (int y = 0; y < SymbolPixels::Height(piece); ++y)
        for (int x = 0; x < SymbolPixels::Width(piece); ++x)
            SetDibPixel(piece, x, y, GetDibPixel(adapted, x, y));
    m_selectionPicture = std::move(piece);
    m_selection = CRect(0, 0, SymbolPixels::Width(m_selectionPicture), SymbolPixels::Height(m_selectionPicture));
    // Marked as floating from the start, so the first grab fills nothing beneath it. The select
    // tool is set so that the next press inside moves the piece.
    m_selectionPresent = m_selectionFloating = true;
    m_tool = TOOL_SELECT;
    markModified();
    Invalidate();
}

// ===== the pens of the main frame's symbol bar

void CSymbolView::TakeForegroundColor()
{
    CMainFrame* main = GetMainFrame();
    // A button value of 0xFFFF leaves the pen as it is.
    if (main && main->GetSymbolFgButton().GetColor().GetValue() != 0xFFFF)
        m_foreground.SetValue(main->GetSymbolFgButton().GetColor().GetValue());
}

void CSymbolView::TakeBackgroundColor()
{
    CMainFrame* main = GetMainFrame();
    if (main && main->GetSymbolBgButton().GetColor().GetValue() != 0xFFFF)
        m_background.SetValue(main->GetSymbolBgButton().GetColor().GetValue());
}

void CSymbolView::ReadLineWidth()
{
    CMainFrame* main = GetMainFrame();
    if (!main)
        return;
    CComboBox& combo = main->GetSymbolLineWidthCombo();
    const int selected = combo.GetCurSel();
    if (selected < 0)
        return;
    CString text;
    combo.GetLBText(selected, text);
    // atoi reads the number at the start of the entry and returns 0 when there is none; the
    // previous width then stays.
    if (const int width = std::atoi(text.c_str()); width != 0)
        m_lineWidth = width;
}

// ===== storing

int CSymbolView::UpdateSymbol()
{
    // A floating piece has to be in the picture before it is stored.
    DropSelection();
    DProject* project = m_project ? m_project : GetProject();
    DSymbolContainer* symbols = project ? project->GetSymbolContainer() : nullptr;
    if (!symbols || m_picture.IsNull()) {
        AfxMessageBox(LoadResString(IDS_SYMBOL_NOT_STORED).c_str(), MB_ICONEXCLAMATION);
        return 0;
    }
    // The private copy is brought up to date first, because AddSymbol is given this copy when the
    // library has no symbol of that name.
    m_symbolCopy.SetBitmap(m_picture);
    // The name decides, not m_symbolRef: a library symbol of that name gets the new bitmap, and
    // without one the copy is added.
    if (DSymbol* existing = symbols->FindSymbol(m_symbolCopy.m_Name.GetString().c_str())) {
        if (!existing->SetBitmap(m_picture)) {
            AfxMessageBox(LoadResString(IDS_SYMBOL_NOT_STORED).c_str(), MB_ICONEXCLAMATION);
            return 0;
        }
        m_symbolRef = existing;
        UpdateActiveDocViews(this, HINT_SYMBOL_BITMAP_REPLACED, existing);
    } else {
        DSymbol* added = symbols->AddSymbol(&m_symbolCopy);
        if (!added) {
            // Nothing was stored: the changes stay marked.
            AfxMessageBox(LoadResString(IDS_SYMBOL_NOT_STORED).c_str(), MB_ICONEXCLAMATION);
            return 0;
        }
        // From here on the view follows the library's object, so later notifications about it are
        // recognised in OnUpdate.
        m_symbolRef = added;
        UpdateActiveDocViews(this, HINT_SYMBOL_ADDED, added);
    }
    // Done after the bitmap is stored, since the symbol may now have another size.
    if (DBlockContainer* blocks = project->GetBlockContainer())
        blocks->MoveObjectsIntoScreen();
    SetDocModified(1);
    // Reached only on success. The failing paths return 0 earlier and keep the mark, so the
    // question on closing still comes.
    m_modified = false;
    return 1;
}

BOOL CSymbolView::SaveModified()
{
    if (!m_modified)
        return TRUE;
    const bool longName = m_symbolCopy.m_LongName.IsSupportedByTerminal() != 0;
    const CString name = longName ? m_symbolCopy.m_LongName.GetString() : m_symbolCopy.m_Name.GetString();
    // The name is OEM and the message box takes ANSI, hence the conversion of name and title.
    const CString question = LoadResString(IDS_SAVE_SYMBOL_CHANGES) + " " + OemToAnsi(name.view()) + "?";
    switch (MessageBoxWithCaption(question, OemToAnsi(GetTitleText().view()), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // When storing fails the answer is FALSE, so the editor stays open with its changes.
        return UpdateSymbol() ? TRUE : FALSE;
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

void CSymbolView::closeFrame()
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->PostMessage(WM_CLOSE);
}

void CSymbolView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    (void)sender;
    // Null when the hint carries no object or one of another type; the symbol cases then do
    // nothing.
    auto* symbol = dynamic_cast<DSymbol*>(hintObject);
    switch (hint) {
    case HINT_SYMBOL_ADDED:
    case HINT_SYMBOL_BITMAP_REPLACED:
    case HINT_SYMBOLS_ADDED:
        // Only a change to this view's own symbol matters. The picture is loaded anew from it, so
        // what was drawn but not stored is replaced, and the selection, which belonged to the old
        // picture, goes.
        if (symbol && symbol == m_symbolRef) {
            m_selectionPresent = m_selectionFloating = m_selectionDragging = false;
            m_selectionPicture.Free();
            m_symbolCopy.CopyFrom(symbol);
            loadPicture(m_symbolCopy.GetBitmap());
        }
        break;
    case HINT_SYMBOL_REPLACING:
        if (symbol && symbol == m_symbolRef) {
            // Cleared before closing so that no question comes up, and the reference is dropped
            // because the symbol is about to be replaced.
            m_modified = false;
            m_symbolRef = nullptr;
            closeFrame();
        }
        break;
    case HINT_SYMBOL_RENAMING:
        // The manager sets the new name after this; the title follows it.
        break;
    case HINT_PROJECT_SETTINGS:
        // Concerns each open editor, whatever its symbol: it closes without asking, and changes
        // not stored are given up.
        m_modified = false;
        closeFrame();
        break;
    default:
        break;
    }
}
