/*
 * Draws a terminal's palette as a grid of cells and writes the picked colour straight into the
 * caller's colour field. The constructor fixes the cell count, the shape and the index table from
 * the field and the display; drawing, hit testing and selection then translate between cell
 * positions and colours through that table. The focused cell and the field's current colour are
 * separate: arrow keys move only the focus, while a click or Space stores a colour. Only a mouse
 * release notifies the parent. A timer runs while the pointer is inside, so that the tip goes away
 * after it leaves.
 */
#include "ui/sheets/CColorSelect.h"

#include "docmodel/DFColor.h"
#include "platform/base/Dib.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/Gdi.h"
#include "project/Globals.h"
#include "strings/sheets.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CColorSelect, CWnd)

namespace {

// Both display flags: black, grey and white.
constexpr int kColorSelectTable3[3] = {0, 7, 15};

// The palette variant: the recommended colours on top, the rest below;
// -1 is a spacer, shown in colour 7.
constexpr int kColorSelectTable30[30] = {
    0,  11, 7,  14, 15, // recommended
    -1, -1, -1, -1, -1, //
    -1, -1, -1, -1, -1, //
    1,  9,  4,  5,  2,  //
    12, 3,  13, 6,  8,  //
    10, -1, -1, -1, -1,
};

// 256 colours: hues in blocks of five, greys in the last column; the
// first row is the palette's first sixteen, so 2 and 16 colours show in
// index order.
constexpr int kColorSelectTable256[256] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  //
    20,  21,  22,  23,  24,  45,  46,  47,  48,  49,  70,  71,  72,  73,  74,  251, //
    25,  26,  27,  28,  29,  50,  51,  52,  53,  54,  75,  76,  77,  78,  79,  18,  //
    30,  31,  32,  33,  34,  55,  56,  57,  58,  59,  80,  81,  82,  83,  84,  250, //
    35,  36,  37,  38,  39,  60,  61,  62,  63,  64,  85,  86,  87,  88,  89,  249, //
    40,  41,  42,  43,  44,  65,  66,  67,  68,  69,  90,  91,  92,  93,  10,  248, //
    144, 145, 146, 147, 148, 119, 120, 121, 122, 123, 94,  95,  96,  97,  98,  247, //
    149, 150, 151, 152, 153, 124, 125, 126, 127, 128, 99,  100, 101, 102, 103, 19,  //
    154, 155, 156, 157, 158, 129, 130, 131, 132, 133, 104, 105, 106, 107, 108, 246, //
    159, 160, 161, 162, 163, 134, 135, 136, 137, 138, 109, 110, 111, 112, 113, 245, //
    164, 165, 166, 167, 9,   139, 140, 141, 142, 143, 114, 115, 116, 117, 118, 244, //
    168, 169, 170, 171, 172, 193, 194, 195, 196, 197, 218, 219, 220, 221, 222, 243, //
    173, 174, 175, 176, 177, 198, 199, 200, 201, 202, 223, 224, 225, 226, 227, 242, //
    178, 179, 180, 181, 182, 203, 204, 205, 206, 207, 228, 229, 230, 231, 232, 0,   //
    183, 184, 185, 186, 187, 208, 209, 210, 211, 212, 233, 234, 235, 236, 237, 0,   //
    188, 189, 190, 191, 192, 213, 214, 215, 216, 217, 238, 239, 240, 241, 12,  0,
};

constexpr int kColorSelectSpacerColor = 7;

// Looked up again at each use rather than kept; null without a terminal, which the callers check.
TDisplay* colorSelectDisplay()
{
    Terminal* terminal = GetTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

} // namespace

// The order matters: the count gives the shape, the flags pick the table, and only then can
// CellOfColor find the starting cell.
CColorSelect::CColorSelect(DFColor* color) : m_color(color)
{
    TDisplay* display = colorSelectDisplay();
    const bool second = display && display->GetSecondFlag();
    m_paletteVariant = display && display->HasGreyPalette();

    if (second) {
        m_cells = 3;
    } else {
        m_cells = color ? color->GetMaxColor() + 1 : 0;
        // A 256-colour field gets 255 cells. The grid's last position is still painted from the
        // table, but it cannot be hit or chosen.
        if (m_cells == 256)
            m_cells = 255;
        // The count sizes m_choosable and bounds direct reads of m_table, so it must stay within 0
        // to 256.
        m_cells = std::max(0, std::min(m_cells, 256));
    }
    m_columns = m_cells == 2 ? 2 : m_cells == 3 ? 3 : m_cells == 16 ? 8 : 16;
    // Rounds up so that a part-filled last row counts: 255 cells in 16 columns give (255 + 15) /
    // 16 = 16 rows.
    m_rows = (m_cells + m_columns - 1) / m_columns;
    // This layout is fixed at 6 rows of 5 whatever the field's colour count; the second flag takes
    // precedence with its three cells.
    if (m_paletteVariant && !second) {
        m_cells = 30;
        m_columns = 5;
        m_rows = 6;
    }

    m_choosable.assign(size_t(m_cells), 1);
    if (second && m_paletteVariant) {
        m_table = kColorSelectTable3;
    } else if (m_paletteVariant) {
        m_table = kColorSelectTable30;
        for (int i = 0; i < m_cells; ++i)
            m_choosable[size_t(i)] = kColorSelectTable30[i] >= 0 ? 1 : 0;
    } else {
        m_table = kColorSelectTable256;
        // With 2 or 16 cells m_choosable is shorter than these positions, hence the bound check
        // before the write.
        for (int cell : {239, 255})
            if (cell < m_cells)
                m_choosable[size_t(cell)] = 0;
    }

    m_initial = m_focused = CellOfColor(CurrentColor());
    m_tip.Create();
}

CColorSelect::~CColorSelect()
{
    // Covers a grid deleted without a DestroyWindow call; after one, the check finds no tip window
    // left.
    if (m_tip.IsWindow())
        m_tip.DestroyWindow();
}

BOOL CColorSelect::DestroyWindow()
{
    if (m_tip.IsWindow())
        m_tip.DestroyWindow();
    return CWnd::DestroyWindow();
}

CSize CColorSelect::GetGridSize() const
{
    return CSize(m_gap * (m_columns - 1) + m_columns * m_cellWidth, m_rows * m_cellHeight + m_gap * (m_rows - 1));
}

int CColorSelect::GetCellColor(int cell) const
{
    // The small tables hold exactly the grid's positions.
    const int size = m_table == kColorSelectTable3 ? 3 : m_table == kColorSelectTable30 ? 30 : 256;
    // The limit is the table's size, not m_cells, because OnPaint fills whole rows and may ask for
    // positions past the last cell.
    if (!m_table || cell < 0 || cell >= size)
        return 0;
    return m_table[cell] < 0 ? kColorSelectSpacerColor : m_table[cell];
}

bool CColorSelect::CanChoose(int cell) const { return cell >= 0 && cell < m_cells && m_choosable[size_t(cell)] != 0; }

int CColorSelect::CellOfColor(int color) const
{
    // A missing field reads as colour -1, which would otherwise match the first spacer entry of
    // the 30-cell table.
    if (color < 0)
        return -1;
    for (int i = 0; i < m_cells; ++i)
        if (m_table[i] == color)
            return i;
    return -1;
}

CRect CColorSelect::GetCellRect(int cell) const
{
    const int c = cell % m_columns;
    const int r = cell / m_columns;
    const int left = c * (m_gap + m_cellWidth);
    const int top = r * (m_cellHeight + m_gap);
    return CRect(left, top, left + m_cellWidth, top + m_cellHeight);
}

int CColorSelect::CellAt(CPoint point) const
{
    // Right and bottom edges are exclusive, so a pixel on a shared border belongs to one cell
    // only: with 20-pixel cells, x = 20 is already in the second column.
    for (int i = 0; i < m_cells; ++i) {
        const CRect r = GetCellRect(i);
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return i;
    }
    return -1;
}

int CColorSelect::CurrentColor() const { return m_color ? int(m_color->GetValue()) : -1; }

void CColorSelect::SetCurrentColor(int color)
{
    if (!m_color)
        return;
    // The flag is never cleared here: picking another colour and then the first one again still
    // counts as changed.
    if (int(m_color->GetValue()) != color)
        m_changed = 1;
    m_color->SetValue(unsigned(color));
}

void CColorSelect::InvalidateCell(int cell, int grow)
{
    if (cell < 0 || cell >= m_cells || !IsWindow())
        return;
    // Callers pass a grow of 3 for the focus rectangle, which OnPaint draws 3 pixels outside the
    // cell; a smaller area would leave traces of it.
    CRect r = GetCellRect(cell);
    r.InflateRect(grow, grow);
    InvalidateRect(&r);
}

LRESULT CColorSelect::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        // Without this answer a dialog would use the arrow keys to move between its controls and
        // OnKeyDown would not see them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_hasFocus = message == WM_SETFOCUS;
        InvalidateCell(m_focused, 3);
        InvalidateCell(CellOfColor(CurrentColor()));
        return 0;
    case WM_MOUSEMOVE:
        // The casts through short keep the sign: x = -5 arrives as 0xFFFB and becomes -5 again.
        // OnTimer relies on this when it reports a pointer left of or above the grid.
        OnMouseMove(CPoint(int(short(lParam & 0xFFFF)), int(short((lParam >> 16) & 0xFFFF))));
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

int CColorSelect::OnCreate()
{
    // The tip follows the mouse without a button held.
    TrackMouseMoves(TRUE);
    return CWnd::OnCreate();
}

BOOL CColorSelect::OnEraseBkgnd(CDC* dc)
{
    CRect rect;
    GetClientRect(rect);
    dc->FillSolidRect(rect, GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CColorSelect::DrawCellFrame(CDC& dc, int cell, bool pressed) const
{
    // Two-pixel bevel: white above and left with black below and right looks raised, and the
    // pressed cell swaps the pens to look sunken. LineTo leaves out its end point, so the lengths
    // differ by one where the edges meet.
    const CRect r = GetCellRect(cell);
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(pressed ? &black : &white);
    // Top and left edges.
    dc.MoveTo(r.left, r.top);
    dc.LineTo(r.right - 1, r.top);
    dc.MoveTo(r.left, r.top + 1);
    dc.LineTo(r.right - 2, r.top + 1);
    dc.MoveTo(r.left, r.top);
    dc.LineTo(r.left, r.bottom - 1);
    dc.MoveTo(r.left + 1, r.top);
    dc.LineTo(r.left + 1, r.bottom - 2);
    // Bottom and right edges.
    dc.SelectObject(pressed ? &white : &black);
    dc.MoveTo(r.left, r.bottom - 1);
    dc.LineTo(r.right, r.bottom - 1);
    dc.MoveTo(r.left + 1, r.bottom - 2);
    dc.LineTo(r.right, r.bottom - 2);
    dc.MoveTo(r.right - 1, r.top);
    dc.LineTo(r.right - 1, r.bottom);
    dc.MoveTo(r.right - 2, r.top + 1);
    dc.LineTo(r.right - 2, r.bottom);
    // The pens are local, so the earlier pen must be back in the DC before they are destroyed.
    dc.SelectObject(old);
}

void CColorSelect::OnPaint()
{
    // Created before the early return because it validates the update region; without that Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(this);
    OnEraseBkgnd(&dc);
    TDisplay* display = colorSelectDisplay();
    if (!display || m_cells <= 0)
        return;

    // One pixel per position in the display's colours, stretched over the
    // cells.
    Dib cells = Dib::Create(m_columns, m_rows, 8);
    if (cells) {
        for (uint32_t i = 0; i < 256; ++i) {
            const TColorRGB c = display->GetPaletteColor(int(i));
            cells.SetColor(i, RGBQUAD{c.blue, c.green, c.red, 0});
        }
        const uint64_t stride = cells.GetStride();
        uint8_t* bits = cells.GetBits();
        // The rows are written bottom-up: grid row 0 goes to the last bitmap row. Each byte is a
        // palette index that the colour table set above turns into RGB.
        for (int row = 0; row < m_rows; ++row)
            for (int column = 0; column < m_columns; ++column)
                bits[uint64_t(m_rows - 1 - row) * stride + uint64_t(column)] =
                    uint8_t(GetCellColor(row * m_columns + column));
        // The stretched image has no room for gaps, so it lines up with GetCellRect only while
        // m_gap is 0.
        dc.StretchDIBits(0, 0, m_columns * m_cellWidth, m_rows * m_cellHeight, 0, 0, m_columns, m_rows, cells);
    }

    const int current = CellOfColor(CurrentColor());
    // Spacers and other cells that cannot be chosen get no frame and stay flat.
    for (int i = 0; i < m_cells; ++i)
        if (CanChoose(i))
            DrawCellFrame(dc, i, i == current);

    if (m_hasFocus && m_focused >= 0) {
        CRect focus = GetCellRect(m_focused);
        focus.InflateRect(3, 3);
        dc.DrawFocusRect(focus);
    }

    if (m_paletteVariant) {
        CFont font;
        font.CreatePointFont(80, "MS Sans Serif");
        CFont* old = dc.SelectObject(&font);
        dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        // With 20-pixel cells y is 3 * 20 - 18 = 42, inside the two spacer rows (20 to 59) and
        // just above the remaining colours, which start at 60.
        dc.TextOut(0, 3 * m_cellHeight - 18, LoadResString(IDS_COLOR_GRID_OTHER));
        dc.SelectObject(old);
    }
}

void CColorSelect::MoveFocus(int step)
{
    if (m_cells <= 0)
        return;
    const int old = m_focused;
    // Up and down step by a row and wrap over the whole grid.
    int cell = ((m_focused + step) % m_cells + m_cells) % m_cells;
    // Repeats the same step past cells that cannot be chosen, at most m_cells - 1 times so that it
    // ends even if none can. In the 30-cell grid, Down from cell 0 passes 5 and 10 and stops at
    // 15; Up from cell 1 wraps to 26, a spacer, and goes on to 21.
    for (int i = 0; i < m_cells - 1 && !CanChoose(cell); ++i)
        cell = ((cell + step) % m_cells + m_cells) % m_cells;
    m_focused = cell;
    InvalidateCell(old, 3);
    InvalidateCell(m_focused, 3);
}

void CColorSelect::OnKeyDown(UINT key, UINT, UINT)
{
    switch (key) {
    case 0x27: // right
        MoveFocus(1);
        break;
    case 0x25: // left
        MoveFocus(-1);
        break;
    case 0x28: // down
        MoveFocus(m_columns);
        break;
    case 0x26: // up
        MoveFocus(-m_columns);
        break;
    case 0x20: // space
        if (CanChoose(m_focused)) {
            // The cell of the old colour must be invalidated before the field changes, since
            // CellOfColor could not find it afterwards. Space stores the colour without sending
            // the parent a command.
            InvalidateCell(CellOfColor(CurrentColor()));
            SetCurrentColor(GetCellColor(m_focused));
            InvalidateCell(m_focused);
        }
        break;
    default:
        break;
    }
}

void CColorSelect::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    // Cleared first, so that a press on a spacer or outside the cells does not lead to a
    // notification on release.
    m_pressed = false;
    const int cell = CellAt(point);
    if (!CanChoose(cell))
        return;
    // Both the old and the new cell need repainting, and the old ones are known only until the
    // colour and m_focused are replaced below.
    InvalidateCell(CellOfColor(CurrentColor()));
    InvalidateCell(cell);
    InvalidateCell(m_focused, 3);
    InvalidateCell(cell, 3);
    SetCurrentColor(GetCellColor(cell));
    m_focused = cell;
    m_pressed = true;
}

void CColorSelect::OnLButtonUp(UINT, CPoint)
{
    if (!m_pressed)
        return;
    // Reset before the message goes out, so one press gives one command. The release position is
    // not tested, because the colour was already stored on the press.
    m_pressed = false;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, ID_SELECTED_NEW_COLOR, 0);
}

void CColorSelect::OnMouseMove(CPoint point)
{
    CPoint screen = point;
    ClientToScreen(screen);
    CRect window;
    GetWindowRect(window);
    const bool inside =
        screen.x >= window.left && screen.x < window.right && screen.y >= window.top && screen.y < window.bottom;
    // A repeated message at the same position must not hide the tip and show it again.
    if (inside == m_mouseInside && screen == m_lastMouse)
        return;
    // The timer starts on entry and stops on leaving, so it runs only while there is an exit to
    // notice.
    if (inside && !m_mouseInside)
        SetTimer(TIP_TIMER, TIP_TIMER_PERIOD);
    else if (!inside && m_mouseInside)
        KillTimer(TIP_TIMER);
    m_mouseInside = inside;
    m_lastMouse = screen;
    UpdateTip(point);
}

void CColorSelect::UpdateTip(CPoint point)
{
    // Hidden and emptied first, so each early return below leaves no tip and no text behind.
    m_tip.Hide();
    m_tipText.Empty();
    if (!m_mouseInside)
        return;
    const int cell = CellAt(point);
    if (!CanChoose(cell))
        return;
    char number[16];
    std::snprintf(number, sizeof number, "%d", GetCellColor(cell));
    m_tipText = LoadResString(IDS_PALETTE_INDEX) + " " + number;
    // Climbs two levels, taking the owner before the parent at each, to find the window that is to
    // own the tip.
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    m_tip.SetOwner(owner ? (owner->GetOwner() ? owner->GetOwner() : owner->GetParent()) : nullptr);
    m_tip.Show(m_lastMouse.x, m_lastMouse.y + GetSystemMetrics(SM_CYCURSOR) / 2, m_tipText, IDS_PALETTE_INDEX);
}

void CColorSelect::OnTimer(UINT id)
{
    if (id != TIP_TIMER)
        return;
    // Mouse moves may stop reaching the grid once the pointer is outside, so the position is
    // polled.
    CPoint cursor;
    GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(window);
    if (cursor.x >= window.left && cursor.x < window.right && cursor.y >= window.top && cursor.y < window.bottom)
        return;
    ScreenToClient(cursor);
    // Sent as an ordinary move with client coordinates outside the grid, so that OnMouseMove stops
    // the timer and hides the tip in one place.
    SendMessage(WM_MOUSEMOVE, 0, LPARAM(((cursor.y & 0xFFFF) << 16) | (cursor.x & 0xFFFF)));
}
