/*
 * Draws an operator panel from a picture, hit-tests its keys, LEDs and label strips, prints the
 * strips and routes double clicks and tool tips to the panel model. A painter's object lists are
 * filled first, in panel coordinates with label sizes in millimetres; painting, hit testing and
 * printing then read those same lists. Pictures are loaded on first need and kept per scale level.
 * Strip texts are asked from the global panel model at each drawing, so they are not stored here.
 * Painters are shared by name through a counted cache that owns them.
 */
#include "render/TerminalPainter.h"

#include "docmodel/CPrintFormatter.h"
#include "platform/base/MessageBox.h"
#include "platform/base/ProcessState.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Gdi.h"
#include "render/DibUtilities.h"
#include "render/PanelLayouts.h"
#include "render/PanelPictures.h"
#include "render/RenderModel.h"
#include "strings/docmodel.h"
#include "strings/documentation.h"
#include "strings/panels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Not owned: the state reset below sets the pointer to null without deleting the model. Null is a
// legal value, and the users in this code check for it or put a default model in its place.
PanelModel* g_panelModel = nullptr;

struct CachedTerminalPainter {
    // The lookup key; GetTerminalPainter stores a null name as an empty one.
    std::string name;
    std::unique_ptr<TerminalPainter> painter;
    // Counts the users of the painter. Zero does not remove the entry, so the next request for the
    // name gets the same painter with its loaded pictures.
    int useCount;
};

// A function-local static is built on first use, so the cache exists whenever a caller reaches it,
// even during the start-up of other statics. Growth of the vector moves the owning pointers but
// not the painters, which keeps the addresses handed out valid.
std::vector<CachedTerminalPainter>& painterCache()
{
    static std::vector<CachedTerminalPainter> cache;
    return cache;
}

// The reset drops the painters whatever their use counts are, so painter pointers obtained earlier
// must not be used after it.
REGISTER_STATE_RESET("render.painters", [] {
    g_panelModel = nullptr;
    EmptyTerminalPainterCache();
});

// One divided by 25.4. Multiplied by the dots per inch it gives dots per millimetre: 300 dpi makes
// about 11.81.
constexpr double kTerminalPainterInchPerMm = 0.03937007874015748;
const COLORREF kTerminalPainterLightGrey = RGB(192, 192, 192);

// Cuts towards zero, not downwards: 354.9 becomes 354 and -0.5 becomes 0. Window and print
// rectangles both go through here, so equal inputs give equal edges.
int terminalPainterTrunc(double v) { return int(std::trunc(v)); }

// Where objects overlap, the one added first wins, so the order of the Add calls decides hits.
TermObject* terminalPainterFirstHit(const TerminalPainter::ObjectList& list, int x, int y)
{
    for (const auto& o : list)
        if (o->m_rect.Contains(x, y))
            return o.get();
    return nullptr;
}

// The device context a print-out draws on when the page is due, with the
// device's vertical offset applied; null otherwise.
CDC* terminalPainterPrintDC(CPrintFormatter* formatter)
{
    // Null during the counting pass and on pages that were not asked for. The print methods still
    // run their layout then, and the drawing helpers accept the null.
    if (!formatter || formatter->IsCountingPages() || formatter->GetPageNo() != formatter->GetRequestedPage())
        return nullptr;
    CPrintDevice* device = formatter->GetDevice();
    int offsetY = 0;
    CDC* dc = device ? device->GetDrawingDC(offsetY) : nullptr;
    if (dc && offsetY) {
        const CPoint org = dc->GetViewportOrg();
        dc->SetViewportOrg(org.x, org.y + offsetY);
    }
    return dc;
}

// Falls back to 300 when there is no device or it reports no resolution, so the layout never works
// with a scale of zero.
int terminalPainterPixelsPerInchY(CPrintFormatter* formatter)
{
    CPrintDevice* device = formatter ? formatter->GetDevice() : nullptr;
    const int dpi = device ? device->GetPixelsPerInchY() : 0;
    return dpi > 0 ? dpi : 300;
}

// A frame's outline in the selected pen (no fill); nothing without a device.
void terminalPainterOutline(CDC* dc, const CRect& r)
{
    if (!dc)
        return;
    // Four lines that end where they began. Unlike Rectangle, which leaves out the right and
    // bottom coordinates, the lines run on r.right and r.bottom themselves and leave the inside
    // untouched.
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.right, r.top);
    dc->LineTo(r.right, r.bottom);
    dc->LineTo(r.left, r.bottom);
    dc->LineTo(r.left, r.top);
}

} // namespace

void SetPanelModel(PanelModel* model) { g_panelModel = model; }
PanelModel* GetPanelModel() { return g_panelModel; }

// ----- PanelRect

void PanelRect::Set(double l, double t, double r, double b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
}

void PanelRect::Set(const CRect& rect) { Set(rect.left, rect.top, rect.right, rect.bottom); }

void PanelRect::Offset(double dx, double dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

// Moves the top left corner to (x, y) and keeps width and height, because both edges of each axis
// get the same offset.
void PanelRect::MoveTo(double x, double y) { Offset(x - left, y - top); }

// Compares exactly, without a tolerance; two rectangles reached by different arithmetic may differ
// in the last digits.
bool PanelRect::operator==(const PanelRect& o) const
{
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
}

// The whole-number edges are compared as doubles, so a rectangle with a fractional edge is never
// equal here even if ToRect would give the same result.
bool PanelRect::operator==(const CRect& r) const
{
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
}

CRect PanelRect::ToRect() const
{
    return CRect(terminalPainterTrunc(left), terminalPainterTrunc(top), terminalPainterTrunc(right),
                 terminalPainterTrunc(bottom));
}

// Turns panel coordinates into window pixels: add the margin, subtract the scroll offset, multiply
// by the zoom, then add the origin. The scroll offset is therefore in unzoomed units. With margin
// 20, left 50, dx 10, zoom 2 and origin 5 the left edge is (20 + 40) * 2 + 5 = 125. The cut to
// whole pixels comes last, so a half unit still counts at zoom 2.
CRect PanelRect::ToWindow(const TerminalPainter& painter, int dx, int dy, int zoom) const
{
    auto& p = const_cast<TerminalPainter&>(painter);
    int ox = 0, oy = 0;
    p.GetOrigin(ox, oy);
    const double ml = p.GetMarginLeft(), mt = p.GetMarginTop();
    return CRect(
        terminalPainterTrunc((ml + (left - dx)) * zoom + ox), terminalPainterTrunc((mt + (top - dy)) * zoom + oy),
        terminalPainterTrunc((ml + (right - dx)) * zoom + ox), terminalPainterTrunc((mt + (bottom - dy)) * zoom + oy));
}

// ----- line breaking

std::vector<CString> BreakStripLine(const CString& line, int width, const std::function<int(const CString&)>& extent)
{
    std::vector<CString> pieces;
    // Breaks by characters, not at words. With 10 pixels a character and width 35, "ABCDEF" (60)
    // is shortened to "ABC" (30), and the rest "DEF" also fits, giving two pieces. The width is
    // measured through the caller's function, so the result depends on the font selected at that
    // moment.
    if (extent(line) < width) {
        pieces.push_back(line);
        return pieces;
    }
    CString rest = line;
    int n = 0;
    do {
        CString piece = rest;
        n = rest.GetLength() - 1;
        while (extent(piece) >= width && n > 0) {
            --n;
            piece = rest.Left(n);
        }
        // At this point n is the number of characters taken from rest, so the cut below continues
        // exactly behind the piece. When n has reached 0 nothing was taken and rest stays the
        // same; the test for n >= 1 in the loop condition then ends the loop, which would
        // otherwise go on for ever.
        pieces.push_back(piece);
        rest = rest.Right(rest.GetLength() - n);
        if (extent(rest) <= width)
            pieces.push_back(rest);
    } while (extent(rest) > width && n >= 1);
    return pieces;
}

// ----- the painter

TerminalPainter::TerminalPainter() = default;

TerminalPainter::~TerminalPainter() = default;

// The list owns the object; the pointer returned is for filling in further fields and stays good
// while the list grows, since only the owning pointer moves.
TermObject* TerminalPainter::AddObject(int id, const PanelRect& rect, ObjectList& list)
{
    auto object = std::make_unique<TermObject>();
    object->m_id = id;
    object->m_rect = rect;
    list.push_back(std::move(object));
    return list.back().get();
}

TermObject* TerminalPainter::AddKey(int id, const PanelRect& rect) { return AddObject(id, rect, m_keys); }

TermObject* TerminalPainter::AddLed(int id, const PanelRect& rect) { return AddObject(id, rect, m_leds); }

// The LED and key numbers tie the strip to its neighbours, so that FindStripByLed and
// FindStripByKey can find it.
TermObject* TerminalPainter::AddStrip(int id, const PanelRect& rect, int ledNo, int keyNo)
{
    TermObject* strip = AddObject(id, rect, m_strips);
    strip->m_ledNo = ledNo;
    strip->m_keyNo = keyNo;
    return strip;
}

// A frame gets id 0 and no panel position: it is not hit-tested or painted on screen, and only its
// label rectangle is used, as an outline in print.
TermObject* TerminalPainter::AddStripFrame(const PanelRect& labelRect)
{
    TermObject* frame = AddObject(0, PanelRect(), m_frames);
    frame->m_labelRect = labelRect;
    return frame;
}

// Adds to the lists without emptying them, so a second call for the same design would double its
// objects. A strip carries two rectangles: its place on the panel, for painting and hits, and its
// label rectangle in millimetres, for printing and for the scale of its text.
void TerminalPainter::AddDesignRegions(int designId)
{
    for (const PanelRegion& r : GetPanelRegions(designId)) {
        const PanelRect rect(r.left, r.top, r.right, r.bottom);
        switch (r.kind) {
        case PanelRegion::Key:
            AddKey(r.id, rect);
            break;
        case PanelRegion::Led:
            AddLed(r.id, rect);
            break;
        case PanelRegion::Strip:
            AddStrip(r.id, rect, r.led, r.key)->m_labelRect.Set(r.labelLeft, r.labelTop, r.labelRight, r.labelBottom);
            break;
        case PanelRegion::Frame:
            AddStripFrame(PanelRect(r.labelLeft, r.labelTop, r.labelRight, r.labelBottom));
            break;
        }
    }
}

// Answers the first strip with the id, as do the two searches below with their numbers; null when
// there is none.
TermObject* TerminalPainter::FindStrip(int id)
{
    for (const auto& s : m_strips)
        if (s->m_id == id)
            return s.get();
    return nullptr;
}

TermObject* TerminalPainter::FindStripByLed(int n)
{
    for (const auto& s : m_strips)
        if (s->m_ledNo == n)
            return s.get();
    return nullptr;
}

TermObject* TerminalPainter::FindStripByKey(int n)
{
    for (const auto& s : m_strips)
        if (s->m_keyNo == n)
            return s.get();
    return nullptr;
}

// Zero means no hit, so ids have to start at 1. OnDoubleClick relies on this when it passes the
// number less one to dialogs and views.
int TerminalPainter::HitTestLed(int x, int y)
{
    TermObject* o = terminalPainterFirstHit(m_leds, x, y);
    return o ? o->m_id : 0;
}

int TerminalPainter::HitTestKey(int x, int y)
{
    TermObject* o = terminalPainterFirstHit(m_keys, x, y);
    return o ? o->m_id : 0;
}

int TerminalPainter::HitTestStrip(int x, int y)
{
    TermObject* o = terminalPainterFirstHit(m_strips, x, y);
    return o ? o->m_id : 0;
}

// ----- pictures

const Dib& TerminalPainter::GetBitmap(int level) const
{
    return level == 4 ? m_bitmap4 : level == 2 ? m_bitmap2 : m_bitmap1;
}

// Width and height are those of the picture itself, already enlarged by the level; the users
// divide by the level to get panel units. A level other than 4 or 2 is stored as 1, the same rule
// as in GetBitmap.
void TerminalPainter::SetBitmap(int level, Dib dib, int width, int height)
{
    if (level == 4) {
        m_bitmap4 = std::move(dib);
        m_width4 = width;
        m_height4 = height;
    } else if (level == 2) {
        m_bitmap2 = std::move(dib);
        m_width2 = width;
        m_height2 = height;
    } else {
        m_bitmap1 = std::move(dib);
        m_width1 = width;
        m_height1 = height;
    }
}

const Dib* TerminalPainter::ChooseBitmap(int zoom, int& level) const
{
    // Starts from the smallest picture loaded and changes to the largest one from zoom 3 on. With
    // levels 1 and 4 loaded, zoom 2 stretches level 1 and zoom 3 shrinks level 4. Level 0 goes
    // with a null result when nothing is loaded.
    level = !m_bitmap1.IsNull() ? 1 : !m_bitmap2.IsNull() ? 2 : !m_bitmap4.IsNull() ? 4 : 0;
    if (!level)
        return nullptr;
    if (zoom != level && zoom >= 3) {
        if (!m_bitmap4.IsNull())
            level = 4;
        else if (!m_bitmap2.IsNull())
            level = 2;
    }
    return &GetBitmap(level);
}

// The size in panel units, from the first picture present: a level 2 picture 801 pixels wide gives
// 400, as the division drops the remainder. Loads the pictures if none is there yet. On a 0 result
// width and height are left as they were.
int TerminalPainter::GetBitmapSize(int& width, int& height)
{
    if (m_bitmap1.IsNull() && m_bitmap2.IsNull() && m_bitmap4.IsNull())
        LoadBitmaps();
    if (!m_bitmap1.IsNull()) {
        width = m_width1;
        height = m_height1;
    } else if (!m_bitmap2.IsNull()) {
        width = m_width2 / 2;
        height = m_height2 / 2;
    } else if (!m_bitmap4.IsNull()) {
        width = m_width4 / 4;
        height = m_height4 / 4;
    } else {
        return 0;
    }
    return 1;
}

// Unpacks a stored picture of byte pairs, a count followed by a colour index. The size and colour
// count are checked before anything is created, and on failure the caller gets a null picture with
// width, height and the palette unchanged.
Dib TerminalPainter::LoadPanelBitmap(int resource, int& width, int& height)
{
    const PanelPictureData* data = FindPanelPicture(resource);
    if (!data || data->width <= 0 || data->height <= 0 || data->colorCount <= 0 || data->colorCount > 256)
        return Dib();
    Dib dib = CreateDib(data->width, data->height, 8);
    if (dib.IsNull())
        return dib;
    for (int i = 0; i < 256; ++i) {
        RGBQUAD q;
        if (i < data->colorCount) {
            q.rgbRed = data->colors[3 * i];
            q.rgbGreen = data->colors[3 * i + 1];
            q.rgbBlue = data->colors[3 * i + 2];
        }
        dib.SetColor(uint32_t(i), q);
    }
    // The runs fill the rows from the top; a run never writes past the
    // picture, whatever the data says.
    const long long total = static_cast<long long>(data->width) * data->height;
    long long pixel = 0;
    // Testing i + 1 means that a single byte left at the end is ignored rather than read as half a
    // pair.
    for (size_t i = 0; i + 1 < data->runBytes && pixel < total; i += 2) {
        long long count = std::min<long long>(data->runs[i], total - pixel);
        while (count > 0) {
            // The part of the run on the current row.
            const int x = int(pixel % data->width), y = int(pixel / data->width);
            // A run may cross rows, but the rows of a DIB need not follow one another in memory,
            // so each row's part gets its own address. With width 10 and a run of 7 at pixel 6, 4
            // pixels go to row 0 and 3 to row 1.
            const int n = int(std::min<long long>(count, data->width - x));
            std::memset(GetDibPixelAddress(dib, x, y), data->runs[i + 1], size_t(n));
            pixel += n;
            count -= n;
        }
    }
    // Each load replaces the palette, so after several pictures the one loaded last has set it.
    m_palette = CreateDibPalette(dib);
    width = data->width;
    height = data->height;
    return dib;
}

// ----- painting

void TerminalPainter::SelectBackgroundBrush(CDC* dc)
{
    // Static because the device context goes on using the brush after this function has returned;
    // a local one would be destroyed while still selected.
    static CBrush lightGrey(kTerminalPainterLightGrey);
    dc->SelectObject(&lightGrey);
}

// Paints the picture and the grey area to its right and below it. The order matters: the display
// and the strips are cut out of the clip region before the picture is drawn, and restoring the
// context at the end lifts those cuts again, so that Paint can draw the labels afterwards.
void TerminalPainter::PaintPanel(CDC* dc, const CRect& clip, int zoom, int dx, int dy)
{
    if (!dc)
        return;
    // The early return below must restore this state too, or the saved contexts would pile up.
    const int saved = dc->SaveDC();
    if (m_bitmap1.IsNull() && m_bitmap2.IsNull() && m_bitmap4.IsNull())
        LoadBitmaps();
    int level = 0;
    const Dib* bitmap = ChooseBitmap(zoom, level);
    if (!bitmap) {
        dc->RestoreDC(saved);
        return;
    }
    const int w = level == 4 ? m_width4 : level == 2 ? m_width2 : m_width1;
    const int h = level == 4 ? m_height4 : level == 2 ? m_height2 : m_height1;
    // The picture's pixel (0, 0) lands on the origin when nothing is
    // scrolled, as the regions' window rectangles count it.
    const CRect dest(m_originX - zoom * dx, m_originY - zoom * dy, (w / level - dx) * zoom + m_originX - 1,
                     (h / level - dy) * zoom + m_originY - 1);
    std::unique_ptr<DibPalette> displayPalette;
    RenderModel* model = GetCurrentRenderModel();
    // With a current render model its display colours go to PaintDib as the palette; without one a
    // null palette is passed.
    if (model) {
        displayPalette = std::make_unique<DibPalette>();
        displayPalette->entries = model->GetDisplayColors();
    }
    // The display and the strip windows are left to their own drawing.
    if (!m_keyPanel && model) {
        const double ml = GetMarginLeft(), mt = GetMarginTop();
        dc->ExcludeClipRect(terminalPainterTrunc((ml - dx) * zoom + m_originX),
                            terminalPainterTrunc((mt - dy) * zoom + m_originY),
                            terminalPainterTrunc((ml + model->GetDisplayWidth() - dx) * zoom + m_originX),
                            terminalPainterTrunc((mt + model->GetDisplayHeight() - dy) * zoom + m_originY));
    }
    for (const auto& strip : m_strips) {
        const CRect window = strip->m_rect.ToWindow(*this, dx, dy, zoom);
        // The strip window counts its last row and column as its own, while ExcludeClipRect leaves
        // out the right and bottom edges given to it, so one is added to both.
        dc->ExcludeClipRect(window.left, window.top, window.right + 1, window.bottom + 1);
    }
    PaintDib(dc, dest, *bitmap, CRect(0, 0, w - 1, h - 1), displayPalette.get(), SRCCOPY);

    CPen nullPen(PS_NULL, 0, 0);
    dc->SelectObject(&nullPen);
    SelectBackgroundBrush(dc);
    if (dest.right < clip.right)
        dc->Rectangle(dest.right, clip.top - 1, clip.right + 1, clip.bottom + 1);
    if (dest.bottom < clip.bottom)
        dc->Rectangle(clip.left, dest.bottom, dest.right + 1, clip.bottom + 1);
    // Puts the old pen back before nullPen is destroyed at the end of the function; a GDI object
    // must not be deleted while selected.
    dc->RestoreDC(saved);
}

// Draws the panel first and then the labels into the windows PaintPanel left free. The labels are
// drawn at the size they have on the printed strip, scaled to the strip's window.
void TerminalPainter::Paint(CDC* dc, const CRect& clip, int dx, int dy, int zoom)
{
    if (!dc)
        return;
    PaintPanel(dc, clip, zoom, dx, dy);
    const int saved = dc->SaveDC();
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush whiteBrush(RGB(255, 255, 255));
    // White pen and brush are what drawLabel fills a strip with when the model has no label for
    // it.
    dc->SelectObject(&white);
    dc->SelectObject(&whiteBrush);
    const int dpi = std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
    for (const auto& strip : m_strips) {
        const CRect w = strip->m_rect.ToWindow(*this, dx, dy, zoom);
        const double mm = strip->m_labelRect.bottom - strip->m_labelRect.top;
        // An empty label rectangle gives no scale; this also keeps the division below from
        // dividing by zero.
        if (mm <= 0)
            continue;
        // The window's height in millimetres over the label's. A window 48 pixels high at 96 dpi
        // is 12.7 mm; for a label of 25.4 mm the scale is 0.5, so a 12 point text is drawn as 6
        // points.
        const double scale = (w.bottom - w.top) * 25.4 / dpi / mm;
        const CRect cut(std::max(w.left, clip.left), std::max(w.top, clip.top), std::min(w.right, clip.right),
                        std::min(w.bottom, clip.bottom));
        // The edges are compared inclusively. When the clip lies wholly inside a larger strip
        // window the cut equals the clip and the label is left out; a clip equal to the window
        // draws it.
        const bool intersects = cut.left <= cut.right && cut.top <= cut.bottom;
        if (intersects && (!(cut == clip) || w == clip))
            DrawStripLabel(dc, w, strip.get(), scale, 0, 0);
    }
    dc->RestoreDC(saved);
}

// The upright form with long lines broken, looking the label up for the painter's key panel. Both
// Paint and the print methods draw through it: Paint passes a scale and no border, the print
// methods scale 1 and a border.
void TerminalPainter::DrawStripLabel(CDC* dc, const CRect& rect, TermObject* strip, double scale, int border, int)
{
    drawLabel(dc, rect, strip, scale, border, false, false, true);
}

// Fills the strip with the label's background and writes its lines, upright or turned. Nothing
// happens for a null context or strip, which lets the print methods call it during the counting
// pass.
void TerminalPainter::drawLabel(CDC* dc, const CRect& rect, TermObject* strip, double scale, int border,
                                bool projectOnly, bool rotated, bool breakLines)
{
    if (!dc || !strip)
        return;
    PanelModel::StripLabel label;
    PanelModel* model = GetPanelModel();
    if (!model || !model->GetStripLabel(projectOnly ? nullptr : m_keyPanel, strip->m_id, label)) {
        // Without a model or label the strip is filled with the pen and brush the caller has
        // selected, which is why the callers select white ones first.
        dc->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
        return;
    }
    const int dpi = std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
    // Pen and brush share the background colour, so the rectangle below shows no outline.
    CPen pen(PS_SOLID, 0, label.bgColor);
    CBrush brush(label.bgColor);
    LOGFONT lf;
    // A negative height asks GDI for the character height without the internal leading. 12 points
    // at 300 dpi and scale 1 give -50.
    lf.lfHeight = LONG((dpi * label.pointSize / -72) * scale);
    lf.lfWeight = label.weight;
    lf.lfItalic = BYTE(label.italic ? 1 : 0);
    // Angles are in tenths of a degree counted anticlockwise, so 2700 makes the text run
    // downwards.
    if (rotated)
        lf.lfEscapement = lf.lfOrientation = 2700;
    std::strncpy(lf.lfFaceName, label.face, LF_FACESIZE - 1);
    CFont font;
    font.CreateFontIndirect(&lf);
    const int saved = dc->SaveDC();
    dc->SelectObject(&pen);
    dc->SelectObject(&brush);
    dc->SelectObject(&font);
    dc->SetTextColor(label.textColor);
    dc->SetBkColor(label.bgColor);
    dc->SetBkMode(TRANSPARENT);
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    // The leading inside the cell: what the cell holds above the font's
    // character height.
    const int internalLeading = lf.lfHeight < 0 ? std::max(0, int(tm.tmHeight + lf.lfHeight)) : 0;
    const int lineHeight = int(tm.tmHeight + tm.tmExternalLeading);
    const int lines = int(label.lines.size());
    const int gap = internalLeading == 0 ? int(tm.tmExternalLeading) : 0;
    const int textHeight = gap + lines * lineHeight;

    if (border) {
        // One millimetre in device units, 11 at 300 dpi and scale 1. The coloured area reaches
        // this far beyond the strip on each side, while the text stays clipped to the strip
        // itself.
        const int e = terminalPainterTrunc(dpi * scale * kTerminalPainterInchPerMm);
        dc->Rectangle(rect.left - e, rect.top - e, rect.right + e, rect.bottom + e);
    } else {
        dc->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    }

    if (rotated) {
        // Text running downwards: the layout turns with it.
        UINT align = TA_LEFT;
        int y = rect.top;
        if (label.adjust == 1) {
            align = TA_RIGHT;
            y = rect.bottom;
        } else if (label.adjust == 3) {
            align = TA_CENTER;
            y = (rect.top + rect.bottom) / 2;
        }
        // The top of the turned text faces right, so lines start at the right edge and step left.
        // In a rectangle from 100 to 200 with two lines of 20 and no extra leading, centring
        // starts at 200 - 30 = 170 and the second line is at 150; setting at the bottom starts at
        // 140.
        int x = rect.right;
        if (label.vertAdjust == 2)
            x = rect.right - (rect.Width() - textHeight) / 2;
        else if (label.vertAdjust == 3)
            x = rect.left + textHeight;
        if (internalLeading == 0)
            x -= int(tm.tmExternalLeading);
        dc->SetTextAlign(align | TA_TOP);
        for (const CString& line : label.lines) {
            dc->ExtTextOut(x, y, ETO_CLIPPED, rect, line.c_str());
            x -= lineHeight;
        }
        // The restore has to come on this exit as well, before the local font, pen and brush are
        // destroyed.
        dc->RestoreDC(saved);
        return;
    }

    // The alignment decides what x means: the left edge, the right edge for 1 or the middle for 3.
    // GDI places each line around it, so pieces of different lengths need no measuring of their
    // own.
    UINT align = TA_LEFT;
    int x = rect.left;
    if (label.adjust == 1) {
        align = TA_RIGHT;
        x = rect.right;
    } else if (label.adjust == 3) {
        align = TA_CENTER;
        x = (rect.left + rect.right) / 2;
    }
    // Text taller than the strip gets a start above it when centred or set at the bottom, and the
    // clipping below cuts off what sticks out.
    int y = rect.top;
    if (label.vertAdjust == 2)
        y += (rect.bottom - rect.top - textHeight) / 2;
    else if (label.vertAdjust == 3)
        y = rect.bottom - textHeight;
    if (internalLeading == 0)
        y += int(tm.tmExternalLeading);
    dc->SetTextAlign(align | TA_TOP);
    const int width = rect.Width();
    // Measures with the font selected above; called before that selection it would break the lines
    // for another font.
    auto extent = [dc](const CString& text) { return int(dc->GetTextExtent(text.c_str()).cx); };
    for (const CString& line : label.lines) {
        const std::vector<CString> pieces = breakLines ? BreakStripLine(line, width, extent) : std::vector{line};
        for (const CString& piece : pieces) {
            dc->ExtTextOut(x, y, ETO_CLIPPED, rect, piece.c_str());
            y += lineHeight;
        }
    }
    dc->RestoreDC(saved);
}

// ----- printing

int TerminalPainter::PrintStrips(CPrintFormatter* formatter, int repeat)
{
    // A page wider than high, or a painter with the layout flag, gets the strips as laid out with
    // copies going down the page. Otherwise the sheet is turned and the copies go across.
    if (!formatter)
        return 0;
    const CPrintRect& cursor = formatter->GetCursorRect();
    const bool landscape = cursor.bottom < cursor.right;
    if (m_layoutFlag || landscape)
        return PrintStripsScaled(formatter, repeat, landscape ? 1 : 0);
    return PrintStripsFixed(formatter, repeat);
}

// Places strips and frames by their millimetre rectangles, 20 mm down from the top, and repeats
// the whole set down the page while there is room. The layout is worked out even without a drawing
// context; the answer is the formatter's KeepPrinting.
int TerminalPainter::PrintStripsScaled(CPrintFormatter* formatter, int repeat, int landscape)
{
    if (!formatter)
        return 0;
    // Device units per millimetre from the vertical resolution, used for both axes. At 300 dpi a
    // top of 10 mm becomes (10 + 20) * 11.81 = 354.
    const double u = terminalPainterPixelsPerInchY(formatter) * kTerminalPainterInchPerMm;
    auto toDevice = [u](const PanelRect& mm) {
        return CRect(terminalPainterTrunc(mm.left * u), terminalPainterTrunc((mm.top + 20) * u),
                     terminalPainterTrunc(mm.right * u), terminalPainterTrunc((mm.bottom + 20) * u));
    };
    CDC* dc = terminalPainterPrintDC(formatter);
    const int saved = dc ? dc->SaveDC() : 0;
    CPen white(PS_SOLID, 1, RGB(255, 255, 255)), black(PS_SOLID, 1, RGB(0, 0, 0)), none(PS_NULL, 0, 0);
    CBrush whiteBrush(RGB(255, 255, 255));
    // Start values that any real rectangle replaces. If they remain because there are no strips or
    // frames, maxBottom stays below minTop and the loop stops after one round; without that test
    // it would not end.
    int minTop = 1000000, maxBottom = 0;
    for (int i = 0;; ++i) {
        // The first round measures the set and leaves it in place; later ones move it down by its
        // height plus 40 for each copy. A set from 236 to 436 has a step of 240. The bounds must
        // be complete before round 1, so frames have to pass through here in round 0 too.
        auto place = [&](CRect r) {
            if (i == 0) {
                maxBottom = std::max(maxBottom, r.bottom);
                minTop = std::min(minTop, r.top);
            } else {
                const int down = (maxBottom - minTop + 40) * i;
                r.top += down;
                r.bottom += down;
            }
            return r;
        };
        if (dc) {
            // Selected again in every round because the frames leave the black pen behind.
            dc->SelectObject(&white);
            dc->SelectObject(&whiteBrush);
        }
        for (const auto& strip : m_strips) {
            DrawStripLabel(dc, place(toDevice(strip->m_labelRect)), strip.get(), 1.0, 1, landscape);
        }
        if (dc)
            dc->SelectObject(&black);
        for (const auto& frame : m_frames) {
            terminalPainterOutline(dc, place(toDevice(frame->m_labelRect)));
        }
        // Tests the end of the next copy before starting it. With the set above and a cursor
        // bottom of 900, round 0 gives 236 + 480 = 716 and goes on; round 1 gives 236 + 720 = 956
        // and stops, making two copies.
        if (!repeat || maxBottom < minTop ||
            minTop + (maxBottom - minTop + 40) * (i + 2) >= formatter->GetCursorRect().bottom)
            break;
    }
    if (dc)
        dc->RestoreDC(saved);
    return formatter->KeepPrinting();
}

// The same scheme with the axes exchanged: the strips' length runs down the page and the copies
// follow to the right, their step being the set's width plus 40.
int TerminalPainter::PrintStripsFixed(CPrintFormatter* formatter, int repeat)
{
    if (!formatter)
        return 0;
    const double u = terminalPainterPixelsPerInchY(formatter) * kTerminalPainterInchPerMm;
    // The sheet is turned: millimetres (l, t, r, b) become (t, l, b, r).
    auto turned = [u](double l, double t, double r, double b) {
        // At 300 dpi a strip with left 0 and top 5 mm is shifted to 37 and 25 and lands at device
        // left 295, top 437.
        return CRect(terminalPainterTrunc(t * u), terminalPainterTrunc(l * u), terminalPainterTrunc(b * u),
                     terminalPainterTrunc(r * u));
    };
    CDC* dc = terminalPainterPrintDC(formatter);
    const int saved = dc ? dc->SaveDC() : 0;
    CPen white(PS_SOLID, 1, RGB(255, 255, 255)), black(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush whiteBrush(RGB(255, 255, 255));
    int minLeft = 1000000, maxRight = 0;
    bool warned = false;
    for (int i = 0;; ++i) {
        auto place = [&](CRect r) {
            if (i == 0) {
                maxRight = std::max(maxRight, r.right);
                minLeft = std::min(minLeft, r.left);
            } else {
                const int across = (maxRight - minLeft + 40) * i;
                r.left += across;
                r.right += across;
            }
            return r;
        };
        if (dc) {
            dc->SelectObject(&white);
            dc->SelectObject(&whiteBrush);
        }
        for (const auto& strip : m_strips) {
            const PanelRect& m = strip->m_labelRect;
            const CRect r = place(turned(m.left + 37, m.top + 20, m.right + 37, m.bottom + 20));
            // The check runs in the counting pass and shows its message at most once per call, so
            // neither the drawing nor a second long strip repeats it.
            if (formatter->IsCountingPages() && !warned && r.bottom > formatter->GetBodyRect().bottom) {
                warned = true;
                AfxMessageBox(LoadResString(IDS_PANEL_STRIP_TOO_LONG).c_str());
            }
            DrawStripLabel(dc, r, strip.get(), 1.0, 1, 0);
        }
        if (dc)
            dc->SelectObject(&black);
        for (const auto& frame : m_frames) {
            const PanelRect& m = frame->m_labelRect;
            // A frame spans a fixed 257 mm along the sheet from its own left edge; its stored
            // right edge plays no part.
            const CRect r = place(turned(m.left, m.top + 20, m.left + 257, m.bottom + 20));
            terminalPainterOutline(dc, r);
            // Pushes the top of the page's remaining rectangle down to the lowest frame edge and
            // never back up. It does not depend on the context, so counting and drawing move it
            // alike.
            if (formatter->GetPageState().rect.top < r.bottom)
                formatter->GetPageState().rect.top = r.bottom;
        }
        if (!repeat || maxRight < minLeft ||
            minLeft + (maxRight - minLeft + 40) * (i + 2) >= formatter->GetCursorRect().right)
            break;
    }
    if (dc)
        dc->RestoreDC(saved);
    return formatter->KeepPrinting();
}

// ----- the editors and tips

int TerminalPainter::OnDoubleClick(DBlock* block, int x, int y)
{
    // Answers 1 when the click was dealt with, also when the user chose nothing, and 0 when it hit
    // nothing or the strip dialog of a key panel declined. An LED goes before a key, and a key of
    // a key panel before a strip.
    const int key = HitTestKey(x, y), led = HitTestLed(x, y), strip = HitTestStrip(x, y);
    if (!key && !led && !strip)
        return 0;
    // A default model takes the place of a missing one, so the calls below need no null tests.
    PanelModel fallback;
    PanelModel& m = GetPanelModel() ? *GetPanelModel() : fallback;
    if (led) {
        if (m_keyPanel)
            m.RunLedDialog(m_keyPanel, led - 1);
        else
            m.OpenLedView(led - 1);
        return 1;
    }
    if (m_keyPanel && key) {
        m.RunFunctionKeyDialog(block, m_keyPanel, key - 1);
        return 1;
    }
    int first = 0, count = 0;
    m.GetFunctionKeySet(first, count);
    // The range includes its first key: first 1 and count 12 cover keys 1 to 12.
    const bool inGlobalRange = key && key >= first && key <= first + count - 1;
    void* localKey = key ? m.FindLocalKey(block, key) : nullptr;
    void* globalKey = key ? m.FindGlobalKey(key) : nullptr;

    int choice = PanelModel::kTextStrip;
    // A key clear of any strip that has a local assignment is opened at once. One without, outside
    // the global range, goes to the global key with no question; the other keys ask the user. A
    // strip alone keeps the text strip choice.
    if (key && !strip && localKey) {
        m.OpenKeyEditor(localKey);
        return 1;
    }
    if (key && !strip && !inGlobalRange) {
        choice = PanelModel::kGlobalKey;
    } else if (key) {
        choice = m.AskStripOrKey(true, inGlobalRange, strip != 0);
        // An answer that was not on offer, such as a strip where none was hit, ends the click with
        // nothing opened.
        const bool offered = choice == PanelModel::kLocalKey || (choice == PanelModel::kGlobalKey && inGlobalRange) ||
                             (choice == PanelModel::kTextStrip && strip);
        if (!offered)
            return 1;
    }
    switch (choice) {
    case PanelModel::kLocalKey:
        if (localKey)
            m.OpenKeyEditor(localKey);
        else
            m.RunFunctionKeyDialog(block, nullptr, key - 1);
        return 1;
    case PanelModel::kGlobalKey:
        if (globalKey)
            m.OpenKeyEditor(globalKey);
        else
            m.OpenFunctionKeyView(key - 1);
        return 1;
    default:
        // Reached with a key panel only for a strip hit without a key, as its keys were handled
        // above.
        if (!m.RunTextStripDialog(strip, m_keyPanel) && m_keyPanel)
            return 0;
        return 1;
    }
}

// Looks for an LED, then a key, then a strip, the order of OnDoubleClick. The model's lookups take
// the number as hit, counted from 1, not less one as the dialogs do. On a 0 result text and item
// have already been cleared.
int TerminalPainter::GetToolTipText(DBlock* block, int x, int y, CString& text, void*, uintptr_t& item)
{
    text.Empty();
    item = 0;
    const int key = HitTestKey(x, y), led = HitTestLed(x, y), strip = HitTestStrip(x, y);
    PanelModel fallback;
    PanelModel& m = GetPanelModel() ? *GetPanelModel() : fallback;
    if (led) {
        CString io;
        void* object = m.FindLed(m_keyPanel, led, io);
        text = LoadResString(IDS_LED);
        text.AppendFormat(" %d: ", led);
        text += object ? io : LoadResString(IDS_PANEL_NOT_IN_USE);
        text += LoadResString(IDS_PANEL_DOUBLECLICK);
        item = reinterpret_cast<uintptr_t>(object);
        return 1;
    }
    if (key) {
        // The first assignment found names the key: the key panel's, then the block's local one,
        // then the global one. The kind is set together with the object, so it is valid whenever
        // the object is not null.
        void* object = nullptr;
        unsigned kind = 0;
        if (m_keyPanel && (object = m.FindPanelKey(m_keyPanel, key)))
            kind = IDS_FUNCTION_KEY;
        else if (block && (object = m.FindLocalKey(block, key)))
            kind = IDS_PANEL_LOCAL_KEY;
        else if ((object = m.FindGlobalKey(key)))
            kind = IDS_PANEL_GLOBAL_KEY;
        if (object)
            text = LoadResString(kind) + " ";
        text.AppendFormat("F%d ", key);
        if (object) {
            PanelModel::KeyText d;
            m.DescribeKey(object, d);
            text += d.typeText;
            if (d.type == 1) {
                text += " " + d.ioText;
            } else if (d.type == 11) {
                text += " " + LoadResString(IDS_PANEL_TO);
                // Kind 0 means there is no such block, and just its number is shown. Kinds above 4
                // are clamped to 4, the unknown block, so the array index stays between 0 and 3.
                if (d.blockKind) {
                    const unsigned kinds[] = {IDS_PANEL_SYSTEM_BLOCK, IDS_PANEL_GRAPHIC_BLOCK, IDS_PANEL_TEXT_BLOCK,
                                              IDS_PANEL_UNKNOWN_BLOCK};
                    const CString kindText = " " + LoadResString(kinds[std::clamp(d.blockKind, 1, 4) - 1]);
                    text.AppendFormat("%s %u - %s", kindText.c_str(), d.blockNo, d.blockName.c_str());
                } else {
                    text += " " + LoadResString(IDS_PANEL_NONEXISTING_BLOCK);
                    text.AppendFormat(" %u", d.blockNo);
                }
            }
        } else {
            text += LoadResString(IDS_PANEL_NOT_IN_USE);
        }
        text += LoadResString(IDS_PANEL_DOUBLECLICK);
        // Identifies what the tip is for: the assignment's address or, for an unused key, its
        // number.
        item = object ? reinterpret_cast<uintptr_t>(object) : uintptr_t(key);
        return 1;
    }
    if (strip) {
        text = LoadResString(IDS_PANEL_STRIP_TIP);
        // Raised by 100 to keep strips apart from unused keys with small numbers: key 3 gives 3,
        // strip 3 gives 103.
        item = uintptr_t(strip + 100);
        return 1;
    }
    return 0;
}

// ----- the cache

TerminalPainter* GetTerminalPainter(const char* name, TerminalPainter* (*factory)(Terminal*), Terminal* terminal)
{
    // A name already cached gets the existing painter; factory and terminal are then ignored, so
    // the users of one name share the painter made for the first. The cache keeps ownership, and
    // each successful call should be matched by a ReleaseTerminalPainter.
    const std::string key = name ? name : "";
    for (CachedTerminalPainter& e : painterCache())
        if (e.name == key) {
            ++e.useCount;
            return e.painter.get();
        }
    // A missing factory or a null result stores nothing, so a later call with the same name tries
    // again.
    std::unique_ptr<TerminalPainter> painter(factory ? factory(terminal) : nullptr);
    if (!painter)
        return nullptr;
    return painterCache().emplace_back(CachedTerminalPainter{key, std::move(painter), 1}).painter.get();
}

// Lowers the count but keeps the painter, which EmptyTerminalPainterCache destroys. The count
// stops at 0, and the answer is 1 for any cached painter; 0 means null or not in the cache.
int ReleaseTerminalPainter(TerminalPainter* painter)
{
    if (!painter)
        return 0;
    for (CachedTerminalPainter& e : painterCache())
        if (e.painter.get() == painter) {
            if (e.useCount > 0)
                --e.useCount;
            return 1;
        }
    return 0;
}

// -1 tells a painter that is not cached from one that is cached but unused, which gives 0.
int GetTerminalPainterUseCount(TerminalPainter* painter)
{
    for (const CachedTerminalPainter& e : painterCache())
        if (e.painter.get() == painter)
            return e.useCount;
    return -1;
}

void EmptyTerminalPainterCache()
{
    // The cache is empty before the painters go.
    std::vector<CachedTerminalPainter> entries;
    // After the swap a painter's destructor that looks into the cache finds an empty, valid vector
    // rather than one being cleared. The painters are destroyed when entries goes out of scope,
    // even those with users left.
    entries.swap(painterCache());
}
