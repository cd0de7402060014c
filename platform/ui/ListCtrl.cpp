/*
 * Implements a report-style list in two layers: a Qt scroll area that holds the columns, rows and
 * scroll positions, and a window class that callers and message handlers use. Most calls on the
 * window class become LVM_ messages to itself, which DefWindowProc turns into calls on the widget.
 * Selection and focus changes made by messages, mouse or keys go through changeState, which asks
 * permission with a notification, stores the new state and then reports it. Handlers of these
 * notifications may delete rows or destroy the window, so the code checks again after sending
 * them. Whatever alters rows, columns or row height has to end in layoutChanged, which keeps the
 * scroll ranges in step.
 */
#include "platform/ui/ListCtrl.h"

#include "platform/ui/Gdi.h"
#include "platform/ui/ListWidget.h"
#include "platform/ui/QtWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

// ---- the widget ----

ReportListWidget::ReportListWidget(DWORD style, QWidget* parent) : QAbstractScrollArea(parent), m_style(style)
{
    setFocusPolicy(Qt::StrongFocus);
    m_headerModel = new QStandardItemModel(0, 0, this);
    m_header = new QHeaderView(Qt::Horizontal, this);
    m_header->setModel(m_headerModel);
    m_header->setSectionsClickable(true);
    // A header click can come before any object is bound to the list, so this lookup may ask the
    // parent window for a wrapper.
    QObject::connect(m_header, &QHeaderView::sectionClicked, this, [this](int column) {
        if (CListCtrl* list = ListCtrlOf(this, true))
            list->OnColumnClick(column);
    });
    m_header->setStretchLastSection(false);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Dragging a section and resizing it from code both arrive here, so setColumnWidth needs no
    // layout call of its own.
    QObject::connect(m_header, &QHeaderView::sectionResized, this, [this] { layoutChanged(); });
    // The header sits outside the viewport and does not scroll with it. Its offset must follow the
    // bar, or the headings drift away from their cells.
    QObject::connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        m_header->setOffset(v);
        viewport()->update();
    });
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { viewport()->update(); });
    // layoutChanged works out the page size from the row height, so the height has to be set
    // first.
    m_rowHeight = defaultRowHeight();
    layoutChanged();
}

// The text height of the current font plus four pixels of room, so a font 16 pixels high gives
// rows of 20.
int ReportListWidget::defaultRowHeight() const { return QFontMetrics(font()).height() + 4; }

int ReportListWidget::totalWidth() const
{
    int w = 0;
    for (int i = 0; i < columnCount(); ++i)
        w += m_header->sectionSize(i);
    return w;
}

// Counts only rows that fit completely, but never less than one: a viewport of 110 pixels with
// rows of 20 gives 5, and one of 10 pixels still gives 1. Paging and scroll ranges depend on the
// result being positive.
int ReportListWidget::countPerPage() const
{
    int h = std::max(1, m_rowHeight);
    return std::max(1, viewport()->height() / h);
}

// The vertical bar counts rows, not pixels, so its value is the index of the first row shown. The
// horizontal bar counts pixels.
int ReportListWidget::topIndex() const { return verticalScrollBar()->value(); }

// Recomputes the header position and both scroll ranges from the current rows, columns and sizes.
// The margin is set first because it takes the header's height away from the viewport, and the
// page size is measured on what remains.
void ReportListWidget::layoutChanged()
{
    // Without columns the header gets no height, and the rows start at the top of the frame.
    int headerHeight = columnCount() > 0 ? m_header->sizeHint().height() : 0;
    setViewportMargins(0, headerHeight, 0, 0);
    m_header->setGeometry(frameWidth(), frameWidth(), viewport()->width(), headerHeight);
    int perPage = countPerPage();
    // The last allowed top row is the one that fills the final page: 100 rows at 8 per page give a
    // range of 0 to 92. When the range shrinks, the bar pulls its value back into it.
    verticalScrollBar()->setRange(0, std::max(0, rowCount() - perPage));
    verticalScrollBar()->setPageStep(perPage);
    horizontalScrollBar()->setRange(0, std::max(0, totalWidth() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    viewport()->update();
}

// Gives a rectangle in viewport coordinates, with scrolling taken into account. The row is not
// checked, and ClickRow relies on that to get the place just after the last row. With top row 10
// and rows of 20 pixels, row 12 starts at y 40.
CRect ReportListWidget::itemRect(int row, int code) const
{
    int x0 = -horizontalScrollBar()->value();
    int y = (row - topIndex()) * m_rowHeight;
    int col0 = columnCount() > 0 ? m_header->sectionSize(0) : 0;
    // With an image list the icon area is a square as wide as the row is high, cut down below when
    // the first column is narrower. Without one the label starts at the left edge.
    int icon = m_smallImages ? m_rowHeight : 0;
    if (m_smallImages) {
        // The image's own width where the list knows it.
        icon = std::min(icon, col0);
    }
    switch (code) {
    case LVIR_ICON:
        return CRect(x0, y, x0 + icon, y + m_rowHeight);
    case LVIR_LABEL:
        return CRect(x0 + icon, y, x0 + col0, y + m_rowHeight);
    // Every other code, LVIR_BOUNDS among them, gets the full width of all columns.
    default:
        return CRect(x0, y, x0 + totalWidth(), y + m_rowHeight);
    }
}

// Finds the row under a viewport point, or -1. With top row 10 and rows of 20 pixels, y 45 is row
// 12. A point to the right of the last column counts as a miss even at the height of a row.
int ReportListWidget::hitTest(CPoint p, UINT* flags) const
{
    // The test for a negative y is needed because integer division rounds toward zero: -5 / 20 is
    // 0 and would report the top row.
    int row = p.y >= 0 && m_rowHeight > 0 ? topIndex() + p.y / m_rowHeight : -1;
    int x = p.x + horizontalScrollBar()->value();
    bool hit = row >= 0 && row < rowCount() && x >= 0 && x < totalWidth();
    if (flags)
        *flags = hit ? UINT(LVHT_ONITEM) : UINT(LVHT_NOWHERE);
    return hit ? row : -1;
}

CRect ReportListWidget::subItemRect(int row, int column) const
{
    // An unknown cell gives an empty rectangle, unlike itemRect, which computes a place for any
    // row.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return CRect();
    int left = -horizontalScrollBar()->value();
    for (int i = 0; i < column; ++i)
        left += m_header->sectionSize(i);
    int top = (row - topIndex()) * m_rowHeight;
    return CRect(left, top, left + m_header->sectionSize(column), top + m_rowHeight);
}

// Walks the columns from the scrolled left edge. A column owns its left edge but not its right
// one: with widths 50 and 80, x 50 belongs to column 1 and x 130 to none. A column of width zero
// is never found.
int ReportListWidget::columnAt(int x) const
{
    int left = -horizontalScrollBar()->value();
    for (int i = 0; i < columnCount(); ++i) {
        int right = left + m_header->sectionSize(i);
        if (x >= left && x < right)
            return i;
        left = right;
    }
    return -1;
}

// Both distances are in pixels, but the vertical one is turned into whole rows and the rest is
// dropped: 50 pixels at 20 per row move two rows, and 15 pixels move none. The bars limit the
// result to their ranges.
void ReportListWidget::scrollBy(int dx, int dy)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    if (m_rowHeight > 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + dy / m_rowHeight);
}

void ReportListWidget::showScrollBars(bool show)
{
    // A hidden bar keeps its range and value, so scrollBy and ensureVisible go on working with the
    // bars switched off.
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

// Scrolls no further than needed. A row above the view becomes the top row and one below becomes
// the last full row: with top 0 and 8 rows per page, row 10 moves the top to 3, which shows rows 3
// to 10.
void ReportListWidget::ensureVisible(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    int top = topIndex();
    int perPage = countPerPage();
    if (row < top)
        verticalScrollBar()->setValue(row);
    else if (row >= top + perPage)
        verticalScrollBar()->setValue(row - perPage + 1);
}

void ReportListWidget::setRowHeight(int height)
{
    // The height is later used as a divisor, so it is kept at one or more.
    height = std::max(1, height);
    if (height == m_rowHeight)
        return;
    m_rowHeight = height;
    layoutChanged();
}

// Inserts a column and returns the index it really got, or -1 for a negative one. An index past
// the end appends: 9 in a list of 3 columns becomes 3.
int ReportListWidget::insertColumn(int column, const LVCOLUMN& c)
{
    if (column < 0)
        return -1;
    column = std::min(column, columnCount());
    m_headerModel->insertColumn(column);
    auto* item = new QStandardItem(ToQString(c.pszText));
    item->setTextAlignment((c.fmt == LVCFMT_RIGHT    ? Qt::AlignRight
                            : c.fmt == LVCFMT_CENTER ? Qt::AlignHCenter
                                                     : Qt::AlignLeft) |
                           Qt::AlignVCenter);
    m_headerModel->setHorizontalHeaderItem(column, item);
    // The formats run parallel to the header's columns, so each insertion or removal has to be
    // made in both.
    m_formats.insert(m_formats.begin() + column, c.fmt);
    // A negative width leaves the new section at the header's default size.
    if (c.cx >= 0)
        m_header->resizeSection(column, c.cx);
    // A row stores texts only as far as its last one that was set. Inserting at 1 turns "a", "b"
    // into "a", "", "b", while inserting at 2 leaves that row alone, because a missing text
    // already reads as empty.
    for (Row& r : m_rows)
        if (int(r.texts.size()) > column)
            r.texts.insert(r.texts.begin() + column, CString());
    layoutChanged();
    return column;
}

bool ReportListWidget::deleteColumn(int column)
{
    if (column < 0 || column >= columnCount())
        return false;
    m_headerModel->removeColumn(column);
    m_formats.erase(m_formats.begin() + column);
    // Texts to the right move one place left with their columns. Rows too short to reach the
    // column have nothing to remove.
    for (Row& r : m_rows)
        if (int(r.texts.size()) > column)
            r.texts.erase(r.texts.begin() + column);
    layoutChanged();
    return true;
}

CString ReportListWidget::columnHeading(int column) const
{
    const QStandardItem* item =
        column >= 0 && column < columnCount() ? m_headerModel->horizontalHeaderItem(column) : nullptr;
    return item ? FromQString(item->text()) : CString();
}

int ReportListWidget::columnCount() const { return m_headerModel->columnCount(); }

int ReportListWidget::columnWidth(int column) const
{
    return column >= 0 && column < columnCount() ? m_header->sectionSize(column) : 0;
}

bool ReportListWidget::setColumnWidth(int column, int width)
{
    if (column < 0 || column >= columnCount())
        return false;
    // A negative width becomes zero. The scroll range follows through the sectionResized handler
    // connected in the constructor.
    m_header->resizeSection(column, std::max(0, width));
    return true;
}

int ReportListWidget::columnFormat(int column) const
{
    return column >= 0 && column < int(m_formats.size()) ? m_formats[size_t(column)] : LVCFMT_LEFT;
}

// Builds a row from the fields named in the mask and returns the index where it landed. Past the
// end means append, so 99 in a list of 5 rows gives 5, and a negative index gives -1.
int ReportListWidget::insertRow(int row, const LVITEM& item)
{
    if (row < 0)
        return -1;
    row = std::min(row, rowCount());
    Row r;
    // The text goes to the first column whatever subitem the item names. The other columns are
    // filled later by setText.
    if (item.mask & LVIF_TEXT)
        r.texts.push_back(item.pszText ? CString(item.pszText) : CString());
    if (item.mask & LVIF_IMAGE)
        r.image = item.iImage;
    if (item.mask & LVIF_PARAM)
        r.data = item.lParam;
    // The starting state is stored directly, so a new row that begins selected sends no change
    // notifications.
    if (item.mask & LVIF_STATE)
        r.state = item.state & item.stateMask;
    m_rows.insert(m_rows.begin() + row, std::move(r));
    // The anchor is an index and has to follow its row: with the anchor at 3, an insertion at 3
    // moves it to 4. An unset anchor of -1 is below every valid row and stays as it is.
    if (m_anchor >= row)
        ++m_anchor;
    layoutChanged();
    return row;
}

bool ReportListWidget::deleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    m_rows.erase(m_rows.begin() + row);
    // Removing the anchor row leaves no anchor, so the next Shift click starts afresh. Removing a
    // row above it moves it up: anchor 5 becomes 4 when row 2 goes.
    if (m_anchor == row)
        m_anchor = -1;
    else if (m_anchor > row)
        --m_anchor;
    layoutChanged();
    return true;
}

void ReportListWidget::deleteAllRows()
{
    m_rows.clear();
    m_anchor = -1;
    verticalScrollBar()->setValue(0);
    layoutChanged();
}

// A column for which the row stores no text reads as empty, and so does a row out of range.
// Callers cannot tell these cases apart from a text that is really empty.
CString ReportListWidget::text(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0)
        return CString();
    const Row& r = m_rows[size_t(row)];
    return column < int(r.texts.size()) ? r.texts[size_t(column)] : CString();
}

bool ReportListWidget::setText(int row, int column, const char* text)
{
    if (row < 0 || row >= rowCount() || column < 0)
        return false;
    Row& r = m_rows[size_t(row)];
    // The row's texts grow as needed, and any columns skipped on the way become empty strings.
    if (int(r.texts.size()) <= column)
        r.texts.resize(size_t(column) + 1);
    // A null text clears the cell.
    r.texts[size_t(column)] = text ? text : "";
    viewport()->update();
    return true;
}

// Turns a Qt press into the window message for a left press, so that OnLButtonDown makes the
// selection. A right press goes straight to OnRightClick, which decides for itself whether a left
// press must come first.
void ReportListWidget::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::RightButton) {
        if (CListCtrl* list = ListCtrlOf(this)) {
            const QPoint p = event->position().toPoint();
            list->OnRightClick(CPoint(p.x(), p.y()));
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    CListCtrl* list = ListCtrlOf(this);
    if (!list)
        return;
    // Qt hands on mouse events of a scroll area's viewport with positions relative to that
    // viewport, which is the coordinate system hitTest expects.
    QPoint p = event->position().toPoint();
    UINT keys = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        keys |= MK_CONTROL;
    // The row position travels in the high 16 bits and x in the low 16, so x 5 and y 40 become (40
    // << 16) | 5. Without the mask a negative x would overwrite y.
    list->SendMessage(WM_LBUTTONDOWN, keys, LPARAM((p.y() << 16) | (p.x() & 0xFFFF)));
}

void ReportListWidget::keyPressEvent(QKeyEvent* event)
{
    // The control's window handled the key as WM_KEYDOWN; the rest goes
    // to the dialog (Enter, Escape, Tab).
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Accepting the key stops Qt from offering it to the parent widget, which could otherwise
        // act on the same arrow key.
        event->accept();
        return;
    default:
        // The characters the key types go to the list after its key (the
        // dialog around it still sees the key).
        if (CListCtrl* list = ListCtrlOf(this, false))
            SendCharacterMessages(list, KeyMessagesOf(*event).characters);
        // An ignored key goes on to the parent widget.
        event->ignore();
    }
}

// The owner is asked for the row height before the layout runs, so the page size is computed with
// the new height. A resize does not create a wrapper; with none bound, only the layout is
// refreshed.
void ReportListWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (CListCtrl* list = ListCtrlOf(this, false))
        list->RemeasureItems();
    layoutChanged();
}

// Nothing is drawn until a window object is bound to the widget.
void ReportListWidget::paintEvent(QPaintEvent* event)
{
    if (WindowFromWidget(this))
        DispatchPaint(viewport(), event);
}

bool ReportListWidget::viewportEvent(QEvent* event)
{
    // Paint events of the viewport are taken here and reported as handled, so the base class does
    // no work on them.
    if (event->type() == QEvent::Paint) {
        paintEvent(static_cast<QPaintEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Finds the window object for a widget. A bound one is used first. Failing that, and only if the
// caller allows it, the search climbs to the nearest ancestor with a window and asks it for the
// control whose id is the widget's object name read as a number.
CListCtrl* ListCtrlOf(ReportListWidget* widget, bool makeWrapper)
{
    if (!widget)
        return nullptr;
    // A bound window of some other class gives null, and no wrapper is sought then.
    if (CWnd* bound = WindowFromWidget(widget))
        return dynamic_cast<CListCtrl*>(bound);
    if (!makeWrapper)
        return nullptr;
    // A list of a template that no object owns yet: its wrapper.
    for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget())
        if (CWnd* parent = WindowFromWidget(p))
            return dynamic_cast<CListCtrl*>(parent->GetDlgItem(widget->objectName().toInt()));
    return nullptr;
}

// ---- CListCtrl ----

namespace {

// Null when the window has no widget or the widget is of another kind, so callers test the result
// before using it.
ReportListWidget* listOf(const CWnd* wnd) { return dynamic_cast<ReportListWidget*>(WidgetOf(wnd)); }

} // namespace

BOOL CListCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    QWidget* p = WidgetOf(parent);
    // Fails without a parent widget, and also on an object that already has a window, so one
    // object never takes a second widget.
    if (!p || IsWindow())
        return FALSE;
    auto* w = new ReportListWidget(style, p);
    w->setObjectName(ControlObjectName(int(id)));
    // An empty rectangle leaves the widget at its default geometry.
    if (rect.Width() > 0 && rect.Height() > 0)
        w->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    // The widget has to be attached before the rows are measured, because RemeasureItems finds it
    // through this object and sends a message to it.
    Attach(MakeWindowImpl(this, w, true));
    RemeasureItems();
    // Qt keeps a child hidden when it is added to a parent already on screen, so a visible list
    // needs this call.
    if (style & WS_VISIBLE)
        w->show();
    return TRUE;
}

// Packs the arguments into a structure on the stack and sends its address. This works because
// SendMessage returns only after the message has been handled, and the other wrappers here rely on
// the same thing.
int CListCtrl::InsertColumn(int column, const char* heading, int format, int width)
{
    LVCOLUMN c;
    c.fmt = format;
    c.cx = width;
    c.pszText = heading;
    return int(SendMessage(LVM_INSERTCOLUMNA, WPARAM(column), reinterpret_cast<LPARAM>(&c)));
}

BOOL CListCtrl::DeleteColumn(int column) { return BOOL(SendMessage(LVM_DELETECOLUMN, WPARAM(column))); }

int CListCtrl::GetColumnWidth(int column) const
{
    return int(const_cast<CListCtrl*>(this)->SendMessage(LVM_GETCOLUMNWIDTH, WPARAM(column)));
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    return BOOL(SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(column), LPARAM(width)));
}

// Fills in the format, width and subitem index only. The heading text is left untouched and comes
// from GetColumnHeading.
BOOL CListCtrl::GetColumn(int column, LVCOLUMN* info) const
{
    return BOOL(const_cast<CListCtrl*>(this)->SendMessage(LVM_GETCOLUMNA, WPARAM(column),
                                                          LPARAM(reinterpret_cast<std::intptr_t>(info))));
}

int CListCtrl::InsertItem(int row, const char* text, int image)
{
    LVITEM item;
    // A negative image number leaves the image out of the mask, so the row keeps its default one.
    item.mask = LVIF_TEXT | (image >= 0 ? UINT(LVIF_IMAGE) : 0u);
    item.iItem = row;
    // The const is cast away only to fit the structure; insertion just reads the text.
    item.pszText = const_cast<char*>(text);
    item.iImage = image;
    return int(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::DeleteItem(int row) { return BOOL(SendMessage(LVM_DELETEITEM, WPARAM(row))); }

BOOL CListCtrl::DeleteAllItems() { return BOOL(SendMessage(LVM_DELETEALLITEMS)); }

int CListCtrl::GetItemCount() const { return int(const_cast<CListCtrl*>(this)->SendMessage(LVM_GETITEMCOUNT)); }

BOOL CListCtrl::SetItemText(int row, int column, const char* text)
{
    LVITEM item;
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text);
    return BOOL(SendMessage(LVM_SETITEMTEXTA, WPARAM(row), reinterpret_cast<LPARAM>(&item)));
}

// Repeats the request with a buffer twice as large until the text surely fits. A text of 300
// characters first returns 255, a full buffer, and then 300 from one of 512.
CString CListCtrl::GetItemText(int row, int column) const
{
    std::vector<char> buffer(256);
    for (;;) {
        LVITEM item;
        item.iSubItem = column;
        item.pszText = buffer.data();
        item.cchTextMax = int(buffer.size());
        int n = int(
            const_cast<CListCtrl*>(this)->SendMessage(LVM_GETITEMTEXTA, WPARAM(row), reinterpret_cast<LPARAM>(&item)));
        // A full buffer may mean a cut text, so a text of exactly 255 characters also takes a
        // second round.
        if (n < int(buffer.size()) - 1)
            return CString(buffer.data());
        buffer.resize(buffer.size() * 2);
    }
}

BOOL CListCtrl::SetItemData(int row, std::uintptr_t data)
{
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = row;
    item.lParam = LPARAM(data);
    return BOOL(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

// Zero is returned both for a failed lookup and for a row whose stored value is zero.
std::uintptr_t CListCtrl::GetItemData(int row) const
{
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!const_cast<CListCtrl*>(this)->SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return 0;
    return std::uintptr_t(item.lParam);
}

// Only the bits in the mask change; the others keep their value. Row -1 applies the change to all
// rows.
BOOL CListCtrl::SetItemState(int row, UINT state, UINT mask)
{
    LVITEM item;
    item.state = state;
    item.stateMask = mask;
    return BOOL(SendMessage(LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item)));
}

UINT CListCtrl::GetItemState(int row, UINT mask) const
{
    return UINT(const_cast<CListCtrl*>(this)->SendMessage(LVM_GETITEMSTATE, WPARAM(row), LPARAM(mask)));
}

int CListCtrl::GetNextItem(int start, UINT flags) const
{
    return int(const_cast<CListCtrl*>(this)->SendMessage(LVM_GETNEXTITEM, WPARAM(start), LPARAM(flags)));
}

UINT CListCtrl::GetSelectedCount() const
{
    return UINT(const_cast<CListCtrl*>(this)->SendMessage(LVM_GETSELECTEDCOUNT));
}

BOOL CListCtrl::GetItemRect(int row, CRect* rect, int code) const
{
    if (!rect)
        return FALSE;
    // The message has no spare argument for the code, so it travels in the left field, which the
    // answer then overwrites.
    rect->left = code;
    return BOOL(
        const_cast<CListCtrl*>(this)->SendMessage(LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(rect)));
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    LVHITTESTINFO info;
    info.pt = point;
    int row = int(const_cast<CListCtrl*>(this)->SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (flags)
        *flags = info.flags;
    return row;
}

CString CListCtrl::GetColumnHeading(int column) const
{
    ReportListWidget* w = listOf(this);
    return w ? w->columnHeading(column) : CString();
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const
{
    return info ? int(const_cast<CListCtrl*>(this)->SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)))
                : -1;
}

BOOL CListCtrl::GetSubItemRect(int row, int subItem, int code, CRect& rect) const
{
    // The code goes in as left and the column as top. When the call fails the rectangle still
    // holds these two inputs, so its contents count only after a TRUE result.
    rect = CRect(code, subItem, 0, 0);
    return BOOL(
        const_cast<CListCtrl*>(this)->SendMessage(LVM_GETSUBITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&rect)));
}

BOOL CListCtrl::Scroll(CSize size) { return BOOL(SendMessage(LVM_SCROLL, WPARAM(size.cx), LPARAM(size.cy))); }

void CListCtrl::ShowScrollBars(BOOL show)
{
    if (ReportListWidget* w = listOf(this))
        w->showScrollBars(show != FALSE);
}

// The position of the viewport inside the widget, below the header. Item rectangles are relative
// to this point, so a caller placing something in widget coordinates has to add it.
CPoint CListCtrl::GetRowsOrigin() const
{
    ReportListWidget* w = listOf(this);
    if (!w)
        return CPoint(0, 0);
    const QPoint at = w->viewport()->pos();
    return CPoint(at.x(), at.y());
}

int CListCtrl::GetTopIndex() const { return int(const_cast<CListCtrl*>(this)->SendMessage(LVM_GETTOPINDEX)); }

int CListCtrl::GetCountPerPage() const { return int(const_cast<CListCtrl*>(this)->SendMessage(LVM_GETCOUNTPERPAGE)); }

BOOL CListCtrl::EnsureVisible(int row, BOOL partialOk)
{
    return BOOL(SendMessage(LVM_ENSUREVISIBLE, WPARAM(row), LPARAM(partialOk)));
}

CImageList* CListCtrl::SetImageList(CImageList* images, int which)
{
    return reinterpret_cast<CImageList*>(
        SendMessage(LVM_SETIMAGELIST, WPARAM(which), reinterpret_cast<LPARAM>(images)));
}

CImageList* CListCtrl::GetImageList(int which) const
{
    return reinterpret_cast<CImageList*>(const_cast<CListCtrl*>(this)->SendMessage(LVM_GETIMAGELIST, WPARAM(which)));
}

int CListCtrl::GetRowHeight() const
{
    ReportListWidget* w = listOf(this);
    return w ? w->rowHeight() : 0;
}

// Lets the control's class choose the row height. It runs after creation and on each resize while
// a window is bound.
void CListCtrl::RemeasureItems()
{
    ReportListWidget* w = listOf(this);
    if (!w)
        return;
    MEASUREITEMSTRUCT m;
    m.CtlType = ODT_LISTVIEW;
    m.CtlID = UINT(GetDlgCtrlID());
    // The default height goes in first and stands if the handler leaves it alone.
    m.itemHeight = UINT(w->defaultRowHeight());
    SendMessage(OCM_MEASUREITEM, WPARAM(m.CtlID), reinterpret_cast<LPARAM>(&m));
    w->setRowHeight(int(m.itemHeight));
}

// Imitates a left press on a row by computing a point just inside it and sending the same message
// a real press sends, so the selection rules in OnLButtonDown apply unchanged.
void CListCtrl::ClickRow(int row, UINT keys)
{
    ReportListWidget* w = listOf(this);
    if (!w)
        return;
    // A row out of range is replaced by the place just after the last row, which hitTest reports
    // as a miss: in a list of 5 rows, 9 becomes 5. The press then acts like a click beside the
    // rows.
    CRect r = w->itemRect(row < 0 || row >= w->rowCount() ? w->rowCount() : row, LVIR_BOUNDS);
    // When the list is scrolled sideways the row's left edge is negative, so the point is moved
    // back to the visible part.
    int x = std::max(0, r.left) + 2;
    SendMessage(WM_LBUTTONDOWN, keys, LPARAM(((r.top + 1) << 16) | (x & 0xFFFF)));
}

void CListCtrl::RightClickRow(int row)
{
    ReportListWidget* w = listOf(this);
    if (!w)
        return;
    CRect r = w->itemRect(row < 0 || row >= w->rowCount() ? w->rowCount() : row, LVIR_BOUNDS);
    OnRightClick(CPoint(std::max(0, r.left) + 2, r.top + 1));
}

// Sends NM_RCLICK after bringing the selection up to date. The notification carries the row under
// the point, or -1 for a miss.
void CListCtrl::OnRightClick(CPoint point)
{
    ReportListWidget* w = listOf(this);
    if (!w)
        return;
    const int row = w->hitTest(point, nullptr);
    // A row that is not selected is first treated as if it had been pressed with the left button.
    // A press on a selected row leaves the selection alone, so a menu can act on several rows.
    if (row < 0 || !(w->row(row).state & LVIS_SELECTED))
        SendMessage(WM_LBUTTONDOWN, 0, LPARAM(((point.y & 0xFFFF) << 16) | (point.x & 0xFFFF)));
    // A handler told of the selection change may have destroyed the window.
    if (!IsWindow())
        return;
    NMLISTVIEW click;
    click.hdr.hwndFrom = GetSafeHwnd();
    click.hdr.idFrom = std::uintptr_t(GetDlgCtrlID());
    click.hdr.code = NM_RCLICK;
    click.iItem = row;
    click.ptAction = point;
    SendMessage(OCM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
}

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    ReportListWidget* w = listOf(this);
    if (!w)
        return 0;
    const DWORD previous = w->extendedStyle();
    w->setExtendedStyle(style);
    return previous;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    ReportListWidget* w = listOf(this);
    return w ? w->extendedStyle() : 0;
}

// Routes notifications that the control sends to itself. The control's own class may answer first
// through OnNotifyReflect; otherwise the parent gets the same structure as WM_NOTIFY and its
// answer is returned. That answer is how a parent can refuse a state change.
LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case OCM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT result = 0;
        if (OnNotifyReflect(header, &result))
            return result;
        CWnd* parent = GetParent();
        return parent ? parent->SendMessage(WM_NOTIFY, header->idFrom, lParam) : 0;
    }
    case OCM_MEASUREITEM:
        OnMeasureItemReflect(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return 1;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// ---- the default handling of the list-view messages ----

namespace {

// Offers a change of a row's state and makes it when nobody refuses.
bool changeState(CListCtrl* list, ReportListWidget* w, int row, UINT state, UINT mask);

// Sends one state notification through the control's own window procedure. For LVN_ITEMCHANGING a
// result other than zero means refusal; for LVN_ITEMCHANGED changeState ignores the result.
LRESULT notifyChange(CListCtrl* list, int code, int row, UINT oldState, UINT newState, LPARAM data)
{
    NMLISTVIEW nm;
    nm.hdr.hwndFrom = list->GetSafeHwnd();
    nm.hdr.idFrom = std::uintptr_t(list->GetDlgCtrlID());
    nm.hdr.code = code;
    nm.iItem = row;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.uChanged = LVIF_STATE;
    nm.lParam = data;
    return list->SendMessage(OCM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Returns false when the row is out of range, when a handler refuses, or when the row vanishes on
// the way. A refusal by another row that would have to give up focus or selection also stops the
// change, though rows changed earlier stay changed.
bool changeState(CListCtrl* list, ReportListWidget* w, int row, UINT state, UINT mask)
{
    if (row < 0 || row >= w->rowCount())
        return false;
    UINT old = w->row(row).state;
    // Bits outside the mask keep their old value: a row with only the focus (1), given state 2
    // with mask 2, ends up with 3.
    UINT now = (old & ~mask) | (state & mask);
    // Nothing to do counts as success and sends no notifications, so callers can run this over all
    // rows cheaply.
    if (now == old)
        return true;
    // One row has the focus; in a single-selection list one is selected.
    if ((now & LVIS_FOCUSED) && !(old & LVIS_FOCUSED))
        for (int i = 0; i < w->rowCount(); ++i)
            if (i != row && (w->row(i).state & LVIS_FOCUSED) && !changeState(list, w, i, 0, LVIS_FOCUSED))
                return false;
    // The other selected row is cleared first, so two rows are never selected at once. The inner
    // call only removes a bit and therefore cannot start this loop again.
    if ((w->style() & LVS_SINGLESEL) && (now & LVIS_SELECTED) && !(old & LVIS_SELECTED))
        for (int i = 0; i < w->rowCount(); ++i)
            if (i != row && (w->row(i).state & LVIS_SELECTED) && !changeState(list, w, i, 0, LVIS_SELECTED))
                return false;
    // Clearing other rows ran handlers, which may have deleted this one.
    if (row >= w->rowCount())
        return false;
    // Those handlers may also have changed this row's state, so the old and new values are
    // computed afresh before they are announced.
    old = w->row(row).state;
    now = (old & ~mask) | (state & mask);
    if (notifyChange(list, LVN_ITEMCHANGING, row, old, now, w->row(row).data) != 0)
        return false;
    // The parent may have changed the rows while it was asked.
    if (!list->IsWindow() || row >= w->rowCount())
        return false;
    // The state is stored before LVN_ITEMCHANGED goes out, so a handler that reads the row back
    // sees the new value.
    w->row(row).state = now;
    w->viewport()->update();
    notifyChange(list, LVN_ITEMCHANGED, row, old, now, w->row(row).data);
    return true;
}

// The messages on a row that need more than a line.
LRESULT listSetItem(CListCtrl* list, ReportListWidget* w, const LVITEM& item)
{
    if (item.iItem < 0 || item.iItem >= w->rowCount())
        return FALSE;
    ReportListWidget::Row& r = w->row(item.iItem);
    if (item.mask & LVIF_TEXT)
        w->setText(item.iItem, item.iSubItem, item.pszText);
    if (item.mask & LVIF_IMAGE)
        r.image = item.iImage;
    if (item.mask & LVIF_PARAM)
        r.data = item.lParam;
    // The state comes last because changeState runs handlers that may add or delete rows, after
    // which the reference r may no longer be valid.
    if (item.mask & LVIF_STATE)
        return changeState(list, w, item.iItem, item.state, item.stateMask);
    w->viewport()->update();
    return TRUE;
}

LRESULT listGetItem(ReportListWidget* w, LVITEM& item)
{
    if (item.iItem < 0 || item.iItem >= w->rowCount())
        return FALSE;
    const ReportListWidget::Row& r = w->row(item.iItem);
    if (item.mask & LVIF_PARAM)
        item.lParam = r.data;
    if (item.mask & LVIF_IMAGE)
        item.iImage = r.image;
    // The caller gets only the state bits it asked for in stateMask.
    if (item.mask & LVIF_STATE)
        item.state = r.state & item.stateMask;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        CString t = w->text(item.iItem, item.iSubItem);
        std::strncpy(item.pszText, t.c_str(), size_t(item.cchTextMax) - 1);
        // strncpy adds no terminator when the text fills the space, so the last byte is set here.
        // A buffer of 4 turns "hello" into "hel".
        item.pszText[item.cchTextMax - 1] = '\0';
    }
    return TRUE;
}

// Copies as much as fits and returns the number of characters without the terminator. GetItemText
// depends on this count to notice a cut text. An unknown row gives an empty string and 0.
LRESULT listGetItemText(ReportListWidget* w, int row, LVITEM& item)
{
    if (!item.pszText || item.cchTextMax <= 0)
        return 0;
    CString t = w->text(row, item.iSubItem);
    int n = std::min(t.GetLength(), item.cchTextMax - 1);
    std::memcpy(item.pszText, t.c_str(), size_t(n));
    item.pszText[n] = '\0';
    return n;
}

// Row -1: every row.
LRESULT listSetItemState(CListCtrl* list, ReportListWidget* w, int row, const LVITEM& item)
{
    if (row == -1) {
        bool all = true;
        // changeState stands before the && so that a refusal by one row does not keep the later
        // ones from being tried. The row count is read anew each time because handlers may change
        // it.
        for (int i = 0; i < w->rowCount(); ++i)
            all = changeState(list, w, i, item.state, item.stateMask) && all;
        return all;
    }
    return changeState(list, w, row, item.state, item.stateMask);
}

LRESULT listGetSubItemRect(ReportListWidget* w, int row, CRect& rect)
{
    // The inputs share storage with the result, so both are read before the rectangle is
    // overwritten.
    const int code = rect.left;
    const int column = rect.top;
    if (row < 0 || row >= w->rowCount() || column < 0 || column >= w->columnCount())
        return FALSE;
    // For column 0, LVIR_BOUNDS means the whole row and any other code means the label without the
    // icon area. Other columns ignore the code and return their full cell.
    if (column == 0)
        rect = w->itemRect(row, code == LVIR_BOUNDS ? LVIR_BOUNDS : LVIR_LABEL);
    else
        rect = w->subItemRect(row, column);
    return TRUE;
}

} // namespace

// Carries out the LVM_ messages on the widget. Everything outside that range, or sent while no
// list widget exists, goes to the base class. A subclass that handles a message in its own window
// procedure can step in before this point.
LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    ReportListWidget* w = listOf(this);
    if (!w || message < LVM_FIRST || message > LVM_LAST)
        return CWnd::DefWindowProc(message, wParam, lParam);
    // For the column messages this value is the column index, despite its name. The cast also
    // brings back -1, which stands for all rows in one message and for the start of a search in
    // another.
    int row = int(wParam);
    bool inRange = row >= 0 && row < w->rowCount();
    switch (message) {
    case LVM_GETITEMCOUNT:
        return w->rowCount();
    case LVM_INSERTITEMA:
        return w->insertRow(reinterpret_cast<LVITEM*>(lParam)->iItem, *reinterpret_cast<LVITEM*>(lParam));
    case LVM_DELETEITEM:
        return w->deleteRow(row);
    case LVM_DELETEALLITEMS:
        w->deleteAllRows();
        return TRUE;
    case LVM_SETITEMA:
        return listSetItem(this, w, *reinterpret_cast<LVITEM*>(lParam));
    case LVM_GETITEMA:
        return listGetItem(w, *reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMTEXTA: {
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        return w->setText(row, item->iSubItem, item->pszText);
    }
    case LVM_GETITEMTEXTA:
        return listGetItemText(w, row, *reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMSTATE:
        return listSetItemState(this, w, row, *reinterpret_cast<LVITEM*>(lParam));
    case LVM_GETITEMSTATE:
        return inRange ? LRESULT(w->row(row).state & UINT(lParam)) : 0;
    // The search begins after the given row, so -1 starts at row 0. With rows 1 and 4 selected,
    // the starts -1, 1 and 4 return 1, 4 and -1. A row matches only if it has all the requested
    // state bits.
    case LVM_GETNEXTITEM: {
        UINT flags = UINT(lParam);
        for (int i = std::max(0, row + 1); i < w->rowCount(); ++i)
            if ((w->row(i).state & flags) == flags)
                return i;
        return -1;
    }
    case LVM_GETSELECTEDCOUNT: {
        int n = 0;
        for (int i = 0; i < w->rowCount(); ++i)
            if (w->row(i).state & LVIS_SELECTED)
                ++n;
        return n;
    }
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<CRect*>(lParam);
        if (!inRange)
            return FALSE;
        *rect = w->itemRect(row, rect->left);
        return TRUE;
    }
    case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        info->iItem = w->hitTest(info->pt, &info->flags);
        return info->iItem;
    }
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        info->iItem = w->hitTest(info->pt, &info->flags);
        // The column is looked up only when a row was hit, so both indexes are -1 on a miss.
        info->iSubItem = info->iItem >= 0 ? w->columnAt(info->pt.x) : -1;
        return info->iItem;
    }
    case LVM_GETSUBITEMRECT:
        return listGetSubItemRect(w, row, *reinterpret_cast<CRect*>(lParam));
    case LVM_SCROLL:
        w->scrollBy(int(wParam), int(lParam));
        return TRUE;
    case LVM_ENSUREVISIBLE:
        w->ensureVisible(row);
        // Scrolling ignores an unknown row, and the result tells the caller whether the row
        // existed.
        return inRange;
    case LVM_GETTOPINDEX:
        return w->topIndex();
    case LVM_GETCOUNTPERPAGE:
        return w->countPerPage();
    case LVM_INSERTCOLUMNA:
        return w->insertColumn(row, *reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN:
        return w->deleteColumn(row);
    case LVM_GETCOLUMNA: {
        if (row < 0 || row >= w->columnCount() || !lParam)
            return FALSE;
        auto* info = reinterpret_cast<LVCOLUMN*>(lParam);
        info->fmt = w->columnFormat(row);
        info->cx = w->columnWidth(row);
        info->iSubItem = row;
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        return w->columnWidth(row);
    case LVM_SETCOLUMNWIDTH:
        return w->setColumnWidth(row, int(lParam));
    // Only the small image list is kept. The caller gets the previous one back, or null for any
    // other kind.
    case LVM_SETIMAGELIST: {
        if (row != LVSIL_SMALL)
            return 0;
        CImageList* old = w->smallImages();
        w->setSmallImages(reinterpret_cast<CImageList*>(lParam));
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
        return row == LVSIL_SMALL ? reinterpret_cast<LRESULT>(w->smallImages()) : 0;
    default:
        return 0;
    }
}

// ---- the user ----

void CListCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    ReportListWidget* w = listOf(this);
    if (!w)
        return;
    w->setFocus(Qt::MouseFocusReason);
    int row = w->hitTest(point, nullptr);
    bool single = (w->style() & LVS_SINGLESEL) != 0;
    if (row < 0) {
        // A click beside the rows drops the selection.
        if (!(flags & MK_CONTROL))
            for (int i = 0; i < w->rowCount(); ++i)
                changeState(this, w, i, 0, LVIS_SELECTED);
        return;
    }
    if ((flags & MK_CONTROL) && !single) {
        // The XOR flips the selected bit: a selected row gives 0 and is cleared, any other gives
        // LVIS_SELECTED. The row takes the focus either way, and the other rows keep their
        // selection.
        UINT selected = w->row(row).state & LVIS_SELECTED;
        if (changeState(this, w, row, LVIS_FOCUSED | (selected ^ LVIS_SELECTED), LVIS_FOCUSED | LVIS_SELECTED))
            w->setAnchor(row);
        return;
    }
    int first = row;
    int last = row;
    // The anchor stays put during Shift clicks, so the range can be changed again: with anchor 3,
    // a click on 7 selects 3 to 7 and a following one on 1 selects 1 to 3. Without a valid anchor
    // the click counts as a plain one.
    if ((flags & MK_SHIFT) && !single && w->anchor() >= 0 && w->anchor() < w->rowCount()) {
        first = std::min(row, w->anchor());
        last = std::max(row, w->anchor());
    } else {
        w->setAnchor(row);
    }
    // Rows outside the range are cleared before the new ones are selected. A refusal ends the
    // whole action, and what has changed so far remains.
    for (int i = 0; i < w->rowCount(); ++i)
        if ((i < first || i > last) && !changeState(this, w, i, 0, LVIS_SELECTED))
            return;
    // Only the clicked row takes the focus, while the others in the range get just the selection.
    // The row count is checked each time because handlers may have removed rows.
    for (int i = first; i <= last && i < w->rowCount(); ++i)
        if (!changeState(this, w, i, i == row ? LVIS_SELECTED | LVIS_FOCUSED : LVIS_SELECTED,
                         i == row ? LVIS_SELECTED | LVIS_FOCUSED : LVIS_SELECTED))
            return;
}

// Sends a bare header without a row, so a receiver has to find the row from the state or the mouse
// position.
void CListCtrl::OnLButtonDblClk(UINT, CPoint)
{
    NMHDR header;
    header.hwndFrom = GetSafeHwnd();
    header.idFrom = std::uintptr_t(GetDlgCtrlID());
    header.code = NM_DBLCLK;
    SendMessage(OCM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void CListCtrl::OnColumnClick(int column)
{
    NMLISTVIEW click;
    click.hdr.hwndFrom = GetSafeHwnd();
    click.hdr.idFrom = std::uintptr_t(GetDlgCtrlID());
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = column;
    SendMessage(OCM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
}

// Tells the parent of each key first and then moves the selection for the navigation keys. The
// answer to LVN_KEYDOWN is not used, so the parent cannot stop the movement this way.
void CListCtrl::OnKeyDown(UINT key, UINT, UINT)
{
    {
        NMLVKEYDOWN down;
        down.hdr.hwndFrom = GetSafeHwnd();
        down.hdr.idFrom = std::uintptr_t(GetDlgCtrlID());
        down.hdr.code = LVN_KEYDOWN;
        down.wVKey = WORD(key);
        SendMessage(OCM_NOTIFY, down.hdr.idFrom, reinterpret_cast<LPARAM>(&down));
        if (!IsWindow())
            return;
    }
    ReportListWidget* w = listOf(this);
    // An empty list ends here, which also guarantees that the clamp below has a valid upper limit.
    if (!w || w->rowCount() == 0)
        return;
    int focus = -1;
    for (int i = 0; i < w->rowCount() && focus < 0; ++i)
        if (w->row(i).state & LVIS_FOCUSED)
            focus = i;
    int target;
    switch (key) {
    case 0x26: // up
        // Without a focused row both arrow keys start at the first row.
        target = focus < 0 ? 0 : focus - 1;
        break;
    case 0x28: // down
        target = focus < 0 ? 0 : focus + 1;
        break;
    case 0x21: // page up
        // With no focus the start is -1, so page up ends at the first row after clamping and page
        // down with 8 rows per page lands on row 7.
        target = focus - w->countPerPage();
        break;
    case 0x22: // page down
        target = focus + w->countPerPage();
        break;
    case 0x24: // home
        target = 0;
        break;
    case 0x23: // end
        target = w->rowCount() - 1;
        break;
    default:
        return;
    }
    // Targets beyond either end stop there: in a list of 10 rows, page down from row 7 with 8 per
    // page gives 15 and becomes 9.
    target = std::clamp(target, 0, w->rowCount() - 1);
    // The old selection is removed before the target is selected, and a refusal leaves the focus
    // where it was.
    for (int i = 0; i < w->rowCount(); ++i)
        if (i != target && !changeState(this, w, i, 0, LVIS_SELECTED))
            return;
    if (changeState(this, w, target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED)) {
        // The anchor and the scroll position follow only when the change was accepted, so a later
        // Shift click extends from a row that was really selected.
        w->setAnchor(target);
        w->ensureVisible(target);
    }
}

// ---- painting ----

namespace {

// The lines below each shown row and right of each column.
void drawGridLines(CDC& dc, ReportListWidget* w, int top, int last, const CRect& client)
{
    const COLORREF line = GetSysColor(COLOR_3DLIGHT);
    // Follows the bottom edge of the last row drawn, so the vertical lines end there and do not
    // run into the empty area.
    int bottom = client.top;
    for (int row = top; row < last; ++row) {
        const CRect bounds = w->itemRect(row, LVIR_BOUNDS);
        // The line takes the last pixel inside the row and runs across the whole viewport, past
        // the last column.
        dc.FillSolidRect(CRect(client.left, bounds.bottom - 1, client.right, bounds.bottom), line);
        bottom = bounds.bottom;
    }
    if (top >= last)
        return;
    // The left edge already includes horizontal scrolling, so the lines move with the cells.
    // Widths of 50 and 80 in an unscrolled list put them at x 49 and 129.
    int x = w->itemRect(top, LVIR_BOUNDS).left;
    for (int c = 0; c < w->columnCount(); ++c) {
        x += w->columnWidth(c);
        dc.FillSolidRect(CRect(x - 1, client.top, x, bottom), line);
    }
}

} // namespace

// Draws the rows in view from the widget's stored data, or leaves each of them to DrawItem in an
// owner-drawn list.
void CListCtrl::OnPaint()
{
    ReportListWidget* w = listOf(this);
    CPaintDC dc(this);
    if (!w || !dc.IsDrawing())
        return;
    CRect client(0, 0, w->viewport()->width(), w->viewport()->height());
    dc.FillSolidRect(client, GetSysColor(COLOR_WINDOW));
    int top = w->topIndex();
    // One row more than a full page is drawn to cover a partly visible one at the bottom: 110
    // pixels with rows of 20 hold 5 full rows and half of a sixth.
    int last = std::min(w->rowCount(), top + w->countPerPage() + 1);
    bool ownerDraw = (w->style() & LVS_OWNERDRAWFIXED) != 0;
    for (int row = top; row < last; ++row) {
        const ReportListWidget::Row& r = w->row(row);
        CRect bounds = w->itemRect(row, LVIR_BOUNDS);
        if (ownerDraw) {
            DRAWITEMSTRUCT d;
            d.CtlType = ODT_LISTVIEW;
            d.CtlID = UINT(GetDlgCtrlID());
            d.itemID = row;
            d.itemAction = ODA_DRAWENTIRE;
            // The focus is reported only while the widget has the keyboard, so a list in the
            // background shows its selection without a focus mark.
            d.itemState = ((r.state & LVIS_SELECTED) ? UINT(ODS_SELECTED) : 0u) |
                          ((r.state & LVIS_FOCUSED) && w->hasFocus() ? UINT(ODS_FOCUS) : 0u);
            d.pDC = &dc;
            d.rcItem = bounds;
            d.itemData = std::uintptr_t(r.data);
            DrawItem(&d);
            continue;
        }
        bool selected = (r.state & LVIS_SELECTED) != 0;
        CRect line = bounds;
        // The fill runs to the right edge of the viewport even if the columns end earlier, so the
        // highlight spans the whole width.
        line.right = std::max(line.right, client.right);
        dc.FillSolidRect(line, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        dc.SetBkMode(TRANSPARENT);
        int x = bounds.left;
        for (int c = 0; c < w->columnCount(); ++c) {
            // Two pixels are left free on each side, which keeps text of neighbouring cells apart.
            CRect cell(x + 2, bounds.top, x + w->columnWidth(c) - 2, bounds.bottom);
            CString t = w->text(row, c);
            UINT align = w->columnFormat(c) == LVCFMT_RIGHT    ? UINT(DT_RIGHT)
                         : w->columnFormat(c) == LVCFMT_CENTER ? UINT(DT_CENTER)
                                                               : UINT(DT_LEFT);
            // DT_NOPREFIX draws an ampersand as it is; without it the character would vanish and
            // underline the next one.
            dc.DrawText(t.c_str(), cell, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            x += w->columnWidth(c);
        }
        if ((r.state & LVIS_FOCUSED) && w->hasFocus())
            dc.DrawFocusRect(bounds);
    }
    // The grid is drawn last because the row fills would cover it. It also lies over owner-drawn
    // rows.
    if (w->extendedStyle() & LVS_EX_GRIDLINES)
        drawGridLines(dc, w, top, last, client);
}
