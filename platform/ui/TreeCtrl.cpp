/*
 * Runs a tree control on Qt's tree widget, with the item pointers themselves serving as HTREEITEM
 * handles. User input enters through TreeCtrlWidget, which sends notifications to the control
 * first and to its parent if the control does not take them; while the control holds the mouse
 * capture, the mouse goes straight to its WindowProc. The control's methods act on the widget,
 * which also holds the image list, the drop target and the quiet flag. Label editing runs from
 * EditLabel to EndEditLabelNow, with m_labelItem telling whether an edit is in progress.
 * CTreeDragImage is a separate floating picture that the drag's owner moves.
 */
#include "platform/ui/TreeCtrl.h"

#include "platform/ui/Gdi.h"
#include "platform/ui/QtWindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

// Each item carries its data word and its two image indexes in these roles of column 0.
constexpr int kTreeDataRole = Qt::UserRole;
constexpr int kTreeImageRole = Qt::UserRole + 1;
constexpr int kTreeSelectedImageRole = Qt::UserRole + 2;
constexpr UINT kTreeVkEscape = 0x1B;

// A handle is the item's address, so it is good only while the item exists. Nothing here can tell
// a stale one, and TVI_ROOT must be sorted out before the cast.
QTreeWidgetItem* treeItemOf(HTREEITEM item) { return reinterpret_cast<QTreeWidgetItem*>(item); }
HTREEITEM treeHandleOf(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }

// These are the buttons held after the event: on a release, the released button is no longer among
// them.
UINT treeMouseFlags(const QMouseEvent* m)
{
    UINT flags = 0;
    if (m->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (m->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (m->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (m->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// Packs x into the low and y into the high 16 bits. The point (-1, 5) becomes 0x0005FFFF, and
// WindowProc gets -1 back by its cast to short.
LPARAM treePointParam(QPoint p) { return LPARAM(((p.y() & 0xFFFF) << 16) | (p.x() & 0xFFFF)); }

// The tree's widget: Qt's tree with one column and no header. It tells
// the control's object what the user does; while the object holds the
// mouse capture, the mouse is the object's alone.
class TreeCtrlWidget : public QTreeWidget {
public:
    explicit TreeCtrlWidget(QWidget* parent) : QTreeWidget(parent)
    {
        setColumnCount(1);
        header()->hide();
        setSelectionMode(QAbstractItemView::SingleSelection);
        // Qt's own dragging is off because mouseMoveEvent finds the start of a drag itself.
        setDragEnabled(false);
        // A double click is reported as NM_DBLCLK, and opening the item is left to whoever handles
        // it.
        setExpandsOnDoubleClick(false);
        // Without tracking, moves would arrive only while a button is held, and the control could
        // not follow the mouse over its items.
        viewport()->setMouseTracking(true);
        connect(this, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem* now, QTreeWidgetItem* before) { notifySelection(now, before); });
    }

    // Null while no CTreeCtrl is bound to the widget, so the callers test it.
    CTreeCtrl* control() const { return dynamic_cast<CTreeCtrl*>(WindowFromWidget(this)); }
    // The item painted as drop target. It must be cleared before that item is deleted, see forget.
    QTreeWidgetItem* dropTarget = nullptr;
    // A borrowed pointer: the tree does not delete the list, so the list must outlive its use
    // here.
    CImageList* images = nullptr;
    // While set, a change of the current item still swaps the icons but sends no TVN_SELCHANGED.
    bool quiet = false;

    // Fills in the header and offers the message to the control itself; the parent hears of it
    // only if the control declines. The answer is that of whichever handled it, or 0 with no
    // control or parent.
    LRESULT notify(NMTREEVIEW& nm, int code)
    {
        CTreeCtrl* tree = control();
        if (!tree)
            return 0;
        nm.hdr.hwndFrom = tree->GetSafeHwnd();
        nm.hdr.idFrom = std::uintptr_t(tree->GetDlgCtrlID());
        nm.hdr.code = code;
        LRESULT result = 0;
        if (tree->OnNotifyReflect(&nm.hdr, &result))
            return result;
        CWnd* parent = tree->GetParent();
        return parent ? parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)) : 0;
    }

    QIcon iconOf(int image) const
    {
        // A missing list or an index outside it gives an empty icon, which other methods read as
        // "no picture".
        if (!images || image < 0 || image >= images->GetImageCount())
            return QIcon();
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        const int size = 16;
        bitmap.CreateCompatibleBitmap(&dc, size, size);
        dc.SelectObject(&bitmap);
        // The picture is drawn on white, so the transparent parts of an image come out white in
        // the icon.
        dc.FillSolidRect(CRect(0, 0, size, size), RGB(255, 255, 255));
        images->Draw(&dc, image, CPoint(0, 0), ILD_TRANSPARENT);
        // The bitmap is taken out of the context before its image is read.
        dc.SelectObject(static_cast<CBitmap*>(nullptr));
        return QIcon(QPixmap::fromImage(bitmap.Impl()->image));
    }

    // The current item shows its selected image, the others their normal one. It must therefore
    // run again whenever the current item or an image index changes.
    void showIcon(QTreeWidgetItem* item)
    {
        const bool selected = item == currentItem();
        const int image = item->data(0, selected ? kTreeSelectedImageRole : kTreeImageRole).toInt();
        item->setIcon(0, iconOf(image));
    }

    void showIcons(QTreeWidgetItem* under)
    {
        for (int i = 0; i < under->childCount(); ++i) {
            showIcon(under->child(i));
            showIcons(under->child(i));
        }
    }

    // An item that goes forgets its place as target.
    void forget(QTreeWidgetItem* item)
    {
        // Walks up from the drop target, so the target is also dropped when the item going is one
        // of its ancestors, whose deletion takes the target along. This has to run before the
        // deletion, while the parent links are intact.
        for (QTreeWidgetItem* p = dropTarget; p; p = p->parent())
            if (p == item)
                dropTarget = nullptr;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        CTreeCtrl* tree = control();
        const QPoint p = event->position().toPoint();
        // Under capture the press ends here, so a click during a drag cannot change the selection.
        if (tree && CWnd::GetCapture() == tree) {
            if (event->button() == Qt::RightButton)
                tree->WindowProc(WM_RBUTTONDOWN, treeMouseFlags(event), treePointParam(p));
            return;
        }
        // A right click is reported without reaching Qt's handler, so it leaves the current item
        // as it is. The receiver can find the item from ptDrag.
        if (event->button() == Qt::RightButton) {
            NMTREEVIEW nm;
            nm.ptDrag = CPoint(p.x(), p.y());
            notify(nm, NM_RCLICK);
            return;
        }
        // Remembers where and on what the button went down, for mouseMoveEvent to judge whether a
        // drag begins.
        if (event->button() == Qt::LeftButton) {
            m_pressAt = p;
            m_pressed = itemAt(p);
            m_dragBegun = false;
        }
        QTreeWidget::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        CTreeCtrl* tree = control();
        const QPoint p = event->position().toPoint();
        if (tree && CWnd::GetCapture() == tree) {
            tree->WindowProc(WM_MOUSEMOVE, treeMouseFlags(event), treePointParam(p));
            return;
        }
        // The control hears every move (tips over its items), then the
        // tree does its own.
        if (tree)
            tree->WindowProc(WM_MOUSEMOVE, treeMouseFlags(event), treePointParam(p));
        // A drag begins once the mouse is far enough from the press, adding both directions: with
        // a start distance of 10, 6 across and 3 down is 9 and not enough, 6 and 4 is. m_dragBegun
        // limits this to one notice a press.
        if ((event->buttons() & Qt::LeftButton) && m_pressed && !m_dragBegun &&
            (p - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragBegun = true;
            NMTREEVIEW nm;
            nm.itemNew.hItem = treeHandleOf(m_pressed);
            nm.itemNew.lParam = LPARAM(m_pressed->data(0, kTreeDataRole).toULongLong());
            // The point given is that of the press, not the present one, so it lies on the dragged
            // item.
            nm.ptDrag = CPoint(m_pressAt.x(), m_pressAt.y());
            notify(nm, TVN_BEGINDRAG);
            return;
        }
        // Once a drag has begun, Qt's handler gets no more moves, which would otherwise move the
        // selection along with the mouse.
        if (!m_dragBegun)
            QTreeWidget::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        CTreeCtrl* tree = control();
        // Cleared ahead of the capture test, so a release that ends a drag also forgets the
        // pressed item.
        m_pressed = nullptr;
        if (tree && CWnd::GetCapture() == tree) {
            if (event->button() == Qt::LeftButton)
                tree->WindowProc(WM_LBUTTONUP, treeMouseFlags(event), treePointParam(event->position().toPoint()));
            return;
        }
        QTreeWidget::mouseReleaseEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Qt handles the double click first, so the receiver of NM_DBLCLK finds the selection
        // already updated.
        QTreeWidget::mouseDoubleClickEvent(event);
        if (event->button() != Qt::LeftButton)
            return;
        NMTREEVIEW nm;
        const QPoint p = event->position().toPoint();
        nm.ptDrag = CPoint(p.x(), p.y());
        notify(nm, NM_DBLCLK);
    }

private:
    void notifySelection(QTreeWidgetItem* now, QTreeWidgetItem* before)
    {
        // Qt has already changed the current item when it signals, so the item left gets its
        // normal image here and the new one its selected image.
        if (before)
            showIcon(before);
        if (now)
            showIcon(now);
        if (quiet)
            return;
        NMTREEVIEW nm;
        nm.itemOld.hItem = treeHandleOf(before);
        nm.itemNew.hItem = treeHandleOf(now);
        notify(nm, TVN_SELCHANGED);
    }

    QPoint m_pressAt;
    QTreeWidgetItem* m_pressed = nullptr;
    bool m_dragBegun = false;
};

// Null when the control has no window, which is how the methods below notice that they were called
// too early or too late.
TreeCtrlWidget* treeCtrlWidgetOf(const CTreeCtrl* tree) { return dynamic_cast<TreeCtrlWidget*>(WidgetOf(tree)); }

// The edit laid over an item while its text is edited: Enter and Escape
// end it (the dialog around never sees them), and so does the focus
// leaving it.
class TreeLabelEdit : public CEdit {
public:
    explicit TreeLabelEdit(CTreeCtrl* tree) : m_tree(tree) {}

    void OnKeyDown(UINT key, UINT repeat, UINT flags) override
    {
        if (key == VK_RETURN || key == kTreeVkEscape) {
            // Keeps the key from going on to the dialog, where Enter would press the default
            // button and Escape would close it.
            DiscardCurrentKey();
            m_tree->EndEditLabelNow(key == kTreeVkEscape);
            return;
        }
        CEdit::OnKeyDown(key, repeat, flags);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // GetEditControl gives null once the edit is being ended, so the focus lost through its
        // own destruction does not end it twice. Losing the focus otherwise offers the text for
        // keeping, as Enter does.
        if (message == WM_KILLFOCUS && m_tree->GetEditControl() == this) {
            m_tree->EndEditLabelNow(FALSE);
            return 0;
        }
        return CEdit::WindowProc(message, wParam, lParam);
    }

private:
    CTreeCtrl* m_tree;
};

// An item counts as being under itself.
bool treeItemIsUnder(QTreeWidgetItem* item, QTreeWidgetItem* above)
{
    for (QTreeWidgetItem* p = item; p; p = p->parent())
        if (p == above)
            return true;
    return false;
}

// Top-level items hang from Qt's invisible root item, so null and TVI_ROOT both lead to it and
// callers can treat every level alike.
QTreeWidgetItem* treeParentOf(TreeCtrlWidget* w, HTREEITEM parent)
{
    return !parent || parent == TVI_ROOT ? w->invisibleRootItem() : treeItemOf(parent);
}

} // namespace

QWidget* MakeTreeWidget(QWidget* parent) { return new TreeCtrlWidget(parent); }

// ---- the drag image ----

struct TreeDragImageImpl {
    QPixmap picture;
    std::unique_ptr<QLabel> window;
    QPoint hotSpot;
    // The picture's top left corner on the screen, which is the mouse position less the hot spot.
    QPoint at;
    // True between DragEnter and DragLeave; DragShowNolock has no effect outside that time.
    bool entered = false;
};

CTreeDragImage::CTreeDragImage(std::unique_ptr<TreeDragImageImpl> impl) : m_impl(std::move(impl)) {}

CTreeDragImage::~CTreeDragImage() = default;

void CTreeDragImage::BeginDrag(CPoint hotSpot) { m_impl->hotSpot = QPoint(hotSpot.x, hotSpot.y); }

void CTreeDragImage::DragEnter(CPoint screen)
{
    // The window is made on the first entry and kept for later ones; DragLeave just hides it.
    if (!m_impl->window) {
        m_impl->window = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        // The picture lies under the mouse, so without this it would take the mouse events meant
        // for the tree.
        m_impl->window->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_impl->window->setPixmap(m_impl->picture);
        m_impl->window->resize(m_impl->picture.size());
    }
    m_impl->entered = true;
    // Moved before it is shown, so it does not appear for a moment at its former place.
    DragMove(screen);
    m_impl->window->show();
}

void CTreeDragImage::DragMove(CPoint screen)
{
    // With the mouse at (300, 200) and a hot spot of (10, 8), the picture stands at (290, 192).
    // The place is kept even while there is no window yet.
    m_impl->at = QPoint(screen.x, screen.y) - m_impl->hotSpot;
    if (m_impl->window)
        m_impl->window->move(m_impl->at);
}

void CTreeDragImage::DragShowNolock(BOOL show)
{
    if (m_impl->window && m_impl->entered)
        m_impl->window->setVisible(show != FALSE);
}

void CTreeDragImage::DragLeave()
{
    m_impl->entered = false;
    if (m_impl->window)
        m_impl->window->hide();
}

bool CTreeDragImage::IsShown() const { return m_impl->window && m_impl->window->isVisible(); }

// ---- the control ----

CTreeCtrl::CTreeCtrl() = default;

CTreeCtrl::~CTreeCtrl()
{
    if (m_labelEdit && m_labelEdit->IsWindow())
        m_labelEdit->DestroyWindow();
}

namespace {

// Shared by both InsertItem forms. A null after means the end, like TVI_LAST; an after that is not
// a child of the parent makes the call fail with nothing inserted.
HTREEITEM treeInsert(CTreeCtrl* tree, const QString& text, int image, int selectedImage, HTREEITEM parent,
                     HTREEITEM after)
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(tree);
    if (!w)
        return nullptr;
    QTreeWidgetItem* under = treeParentOf(w, parent);
    int index = under->childCount();
    if (after == TVI_FIRST)
        index = 0;
    else if (after && after != TVI_LAST) {
        const int at = under->indexOfChild(treeItemOf(after));
        if (at < 0)
            return nullptr;
        // The new item goes right behind after: with children A, B, C and after = A, the index is
        // 1.
        index = at + 1;
    }
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, kTreeDataRole, qulonglong(0));
    item->setData(0, kTreeImageRole, image);
    item->setData(0, kTreeSelectedImageRole, selectedImage);
    // Qt may make a newly inserted item current; that is not reported as a choice of the user.
    w->quiet = true;
    under->insertChild(index, item);
    w->quiet = false;
    // Runs once the item is in the tree, since the choice of image depends on whether it is the
    // current item.
    w->showIcon(item);
    return treeHandleOf(item);
}

} // namespace

HTREEITEM CTreeCtrl::InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    return treeInsert(this, ToQString(text), image, selectedImage, parent, after);
}

HTREEITEM CTreeCtrl::InsertItemW(const CStringW& text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    return treeInsert(this, ToQString(text), image, selectedImage, parent, after);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item)
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w || !item)
        return FALSE;
    if (item == TVI_ROOT)
        return DeleteAllItems();
    QTreeWidgetItem* it = treeItemOf(item);
    // An edit on the item or anywhere below it ends silently, without TVN_ENDLABELEDIT.
    // m_labelItem is cleared first, so the edit's loss of focus does not start EndEditLabelNow on
    // an item about to go.
    if (m_labelItem && treeItemIsUnder(treeItemOf(m_labelItem), it)) {
        m_labelItem = nullptr;
        m_labelEdit->DestroyWindow();
    }
    w->forget(it);
    // Qt takes a deleted item out of its tree and deletes its children with it, so handles to the
    // whole branch end here. The quiet flag is not set, so a resulting change of the current item
    // is reported.
    delete it;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w)
        return FALSE;
    if (m_labelItem) {
        m_labelItem = nullptr;
        m_labelEdit->DestroyWindow();
    }
    // The target would otherwise point at a deleted item after clear.
    w->dropTarget = nullptr;
    // Unlike DeleteItem, emptying the tree tells nobody about the lost selection.
    w->quiet = true;
    w->clear();
    w->quiet = false;
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    // Null and TVI_ROOT name no real item and have no text; the same test guards the other item
    // methods.
    return item && item != TVI_ROOT ? FromQString(treeItemOf(item)->text(0)) : CString();
}

CStringW CTreeCtrl::GetItemTextW(HTREEITEM item) const
{
    return item && item != TVI_ROOT ? WideFromQString(treeItemOf(item)->text(0)) : CStringW();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char* text)
{
    if (!item || item == TVI_ROOT)
        return FALSE;
    treeItemOf(item)->setText(0, ToQString(text));
    return TRUE;
}

std::uintptr_t CTreeCtrl::GetItemData(HTREEITEM item) const
{
    return item && item != TVI_ROOT ? std::uintptr_t(treeItemOf(item)->data(0, kTreeDataRole).toULongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, std::uintptr_t data)
{
    if (!item || item == TVI_ROOT)
        return FALSE;
    treeItemOf(item)->setData(0, kTreeDataRole, qulonglong(data));
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    if (!item || item == TVI_ROOT)
        return FALSE;
    image = treeItemOf(item)->data(0, kTreeImageRole).toInt();
    selectedImage = treeItemOf(item)->data(0, kTreeSelectedImageRole).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w || !item || item == TVI_ROOT)
        return FALSE;
    QTreeWidgetItem* it = treeItemOf(item);
    it->setData(0, kTreeImageRole, image);
    it->setData(0, kTreeSelectedImageRole, selectedImage);
    w->showIcon(it);
    return TRUE;
}

UINT CTreeCtrl::GetCount() const
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w)
        return 0;
    UINT count = 0;
    // Walks the tree with a list of items still to open instead of recursion, so depth costs no
    // call stack. Children are counted as they are found and the invisible root is not: A with two
    // children, beside B, gives 2 + 2 = 4.
    std::vector<QTreeWidgetItem*> open{w->invisibleRootItem()};
    while (!open.empty()) {
        QTreeWidgetItem* it = open.back();
        open.pop_back();
        for (int i = 0; i < it->childCount(); ++i) {
            ++count;
            open.push_back(it->child(i));
        }
    }
    return count;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    return w && w->topLevelItemCount() > 0 ? treeHandleOf(w->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    // Null is turned away here because treeParentOf would take it for the root; TVI_ROOT passes
    // and gives the first top-level item.
    if (!w || !item)
        return nullptr;
    QTreeWidgetItem* under = treeParentOf(w, item);
    return under->childCount() > 0 ? treeHandleOf(under->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w || !item || item == TVI_ROOT)
        return nullptr;
    QTreeWidgetItem* it = treeItemOf(item);
    // A top-level item has no parent() in Qt, so its siblings are looked up under the invisible
    // root.
    QTreeWidgetItem* under = it->parent() ? it->parent() : w->invisibleRootItem();
    const int index = under->indexOfChild(it);
    return index >= 0 && index + 1 < under->childCount() ? treeHandleOf(under->child(index + 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w || !item || item == TVI_ROOT)
        return nullptr;
    QTreeWidgetItem* it = treeItemOf(item);
    QTreeWidgetItem* under = it->parent() ? it->parent() : w->invisibleRootItem();
    const int index = under->indexOfChild(it);
    return index > 0 ? treeHandleOf(under->child(index - 1)) : nullptr;
}

// Null for a top-level item as well; the invisible root is not handed out.
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    return item && item != TVI_ROOT ? treeHandleOf(treeItemOf(item)->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    // Selection here means Qt's current item, the same one that showIcon and GetItemState go by.
    return w ? treeHandleOf(w->currentItem()) : nullptr;
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    return w ? treeHandleOf(w->dropTarget) : nullptr;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    // Takes the item just inside the top left corner of the visible area; null when the tree has
    // nothing there.
    return w ? treeHandleOf(w->itemAt(QPoint(1, 1))) : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    return w && item && treeParentOf(w, item)->childCount() > 0;
}

// The quiet flag is not set, so a change made by the program is reported with TVN_SELCHANGED just
// like one made by the user. Null or TVI_ROOT selects nothing.
BOOL CTreeCtrl::SelectItem(HTREEITEM item)
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w)
        return FALSE;
    QTreeWidgetItem* it = item && item != TVI_ROOT ? treeItemOf(item) : nullptr;
    if (it)
        w->setCurrentItem(it);
    else {
        // Qt keeps the current item and the selection apart, so both are cleared.
        w->setCurrentItem(nullptr);
        w->clearSelection();
    }
    return TRUE;
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM item)
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w)
        return FALSE;
    // The old target gets an empty brush, which returns it to the normal background. Passing null
    // thus just removes the mark.
    if (w->dropTarget)
        w->dropTarget->setBackground(0, QBrush());
    w->dropTarget = item && item != TVI_ROOT ? treeItemOf(item) : nullptr;
    if (w->dropTarget)
        w->dropTarget->setBackground(0, w->palette().brush(QPalette::Highlight));
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    if (!item || item == TVI_ROOT)
        return FALSE;
    // Any code other than TVE_EXPAND closes the item.
    treeItemOf(item)->setExpanded(code == TVE_EXPAND);
    return TRUE;
}

// Gathers the whole state and then cuts it to the mask: an open, current item asked with
// TVIS_EXPANDED alone returns just that bit.
UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w || !item || item == TVI_ROOT)
        return 0;
    QTreeWidgetItem* it = treeItemOf(item);
    UINT state = 0;
    if (it->isExpanded())
        state |= TVIS_EXPANDED;
    if (it == w->currentItem())
        state |= TVIS_SELECTED;
    if (it == w->dropTarget)
        state |= TVIS_DROPHILITED;
    return state & mask;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM item)
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w || !item)
        return FALSE;
    // Keeps any change of the current item during the reordering from being reported.
    w->quiet = true;
    treeParentOf(w, item)->sortChildren(0, Qt::AscendingOrder);
    w->quiet = false;
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w || !item || item == TVI_ROOT)
        return FALSE;
    w->scrollToItem(treeItemOf(item));
    return TRUE;
}

// The point is in the coordinates of the tree's visible area. Flags may be null.
HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    QTreeWidgetItem* it = w ? w->itemAt(QPoint(point.x, point.y)) : nullptr;
    if (flags)
        *flags = it ? TVHT_ONITEM : TVHT_NOWHERE;
    return treeHandleOf(it);
}

// Gives the item's rectangle in the visible area, or FALSE when Qt has none for it. QRect's right
// and bottom are the last pixels inside, so 1 is added to them: left 10 and width 5 give right 15.
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, CRect* rect, BOOL textOnly) const
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w || !rect || !item || item == TVI_ROOT)
        return FALSE;
    QTreeWidgetItem* it = treeItemOf(item);
    QRect r = w->visualItemRect(it);
    if (!r.isValid())
        return FALSE;
    if (textOnly) {
        // The label alone: past the picture and the margins around it, as
        // wide as its text.
        const int margin = w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        QSize icon = w->iconSize();
        // With no icon size set on the tree, the style's small icon width is used.
        if (!icon.isValid())
            icon = QSize(w->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, w), 0);
        if (!it->icon(0).isNull())
            r.setLeft(r.left() + margin + icon.width());
        // The width is set after the left edge has moved, so it counts from the text's start. With
        // a margin of 3, an icon 16 wide and a text of 50, a left edge of 20 becomes 39 and the
        // width 56.
        r.setWidth(QFontMetrics(w->font()).horizontalAdvance(it->text(0)) + 2 * margin);
    }
    *rect = CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    return TRUE;
}

void CTreeCtrl::EnableScrollBarCtrl(int bar, BOOL enable)
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w)
        return;
    QScrollBar* b = bar == SB_HORZ ? w->horizontalScrollBar() : w->verticalScrollBar();
    b->setEnabled(enable != FALSE);
}

BOOL CTreeCtrl::IsScrollBarEnabled(int bar) const
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w)
        return FALSE;
    return (bar == SB_HORZ ? w->horizontalScrollBar() : w->verticalScrollBar())->isEnabled() ? TRUE : FALSE;
}

// Returns the list used before, so the caller can put it back or dispose of it. Lists other than
// TVSIL_NORMAL are not kept.
CImageList* CTreeCtrl::SetImageList(CImageList* images, int which)
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w || which != TVSIL_NORMAL)
        return nullptr;
    CImageList* before = w->images;
    w->images = images;
    // Icons are rendered into the items, so each has to be made again from the new list.
    w->showIcons(w->invisibleRootItem());
    return before;
}

CImageList* CTreeCtrl::GetImageList(int which) const
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    return w && which == TVSIL_NORMAL ? w->images : nullptr;
}

std::unique_ptr<CTreeDragImage> CTreeCtrl::CreateDragImage(HTREEITEM item)
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w || !item || item == TVI_ROOT)
        return nullptr;
    QTreeWidgetItem* it = treeItemOf(item);
    auto impl = std::make_unique<TreeDragImageImpl>();
    const QFontMetrics metrics(w->font());
    const QString text = it->text(0);
    // Room for a 16 pixel icon, a gap of 4, the text and 2 to spare: a text 50 wide gives 72, with
    // the text starting at 20.
    QPixmap picture(16 + 4 + metrics.horizontalAdvance(text) + 2, std::max(16, metrics.height()));
    picture.fill(w->palette().color(QPalette::Base));
    {
        // The inner block ends the painter before the picture is copied into the drag image.
        QPainter painter(&picture);
        it->icon(0).paint(&painter, QRect(0, 0, 16, 16));
        painter.setPen(w->palette().color(QPalette::Text));
        painter.drawText(QRect(20, 0, picture.width() - 20, picture.height()), Qt::AlignVCenter, text);
    }
    impl->picture = picture;
    return std::make_unique<CTreeDragImage>(std::move(impl));
}

// Returns the edit in use, or null when it could not be made, was refused, or was ended by the
// handler that was asked.
CEdit* CTreeCtrl::EditLabel(HTREEITEM item)
{
    TreeCtrlWidget* w = treeCtrlWidgetOf(this);
    if (!w || !item || item == TVI_ROOT)
        return nullptr;
    // An edit still open on some item is finished first, with its text offered for keeping,
    // because there is one edit for the whole tree.
    EndEditLabelNow(FALSE);
    QTreeWidgetItem* it = treeItemOf(item);
    w->scrollToItem(it);
    // The edit covers the item's text from its left end to the tree's
    // right edge. It exists (hidden, with the item's text) while the
    // parent is asked, which may give it another text.
    const QRect r = w->visualItemRect(it);
    // The item's rectangle counts from the viewport, but the edit is a child of the tree itself,
    // so the corner is converted.
    const QPoint at = w->viewport()->mapTo(w, r.topLeft());
    const int indent = it->icon(0).isNull() ? 0 : w->iconSize().width() + 4;
    const CRect place(at.x() + indent, at.y() - 2, w->viewport()->mapTo(w, QPoint(w->viewport()->width(), 0)).x(),
                      at.y() + r.height() + 2);
    m_labelEdit = std::make_unique<TreeLabelEdit>(this);
    if (!m_labelEdit->Create(DWORD(WS_CHILD) | DWORD(ES_AUTOHSCROLL), place, this, 1)) {
        m_labelEdit.reset();
        return nullptr;
    }
    // Set before the parent is asked, so that GetEditControl already gives the edit to the
    // TVN_BEGINLABELEDIT handler.
    m_labelItem = item;
    m_labelEdit->SetWindowText(GetItemText(item));
    NMTVDISPINFO info;
    info.item.hItem = item;
    info.item.lParam = LPARAM(it->data(0, kTreeDataRole).toULongLong());
    info.hdr.hwndFrom = GetSafeHwnd();
    info.hdr.idFrom = std::uintptr_t(GetDlgCtrlID());
    info.hdr.code = TVN_BEGINLABELEDIT;
    LRESULT refused = 0;
    if (!OnNotifyReflect(&info.hdr, &refused) && GetParent())
        refused = GetParent()->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    // A nonzero answer refuses the edit. The handler may also have ended it or deleted the item,
    // which shows as a changed m_labelItem; then there is nothing left to destroy here.
    if (refused || m_labelItem != item) {
        if (m_labelItem == item) {
            m_labelItem = nullptr;
            m_labelEdit->DestroyWindow();
        }
        return nullptr;
    }
    m_labelEdit->ShowWindow(SW_SHOW);
    // The whole text is selected, so typing replaces it.
    m_labelEdit->SetSel(0, -1);
    m_labelEdit->SetFocus();
    return m_labelEdit.get();
}

// The edit object can outlast its edit, so m_labelItem decides whether it is handed out.
CEdit* CTreeCtrl::GetEditControl() const { return m_labelItem ? m_labelEdit.get() : nullptr; }

// TRUE means that an edit was in progress and is now over, whether or not its text was kept.
BOOL CTreeCtrl::EndEditLabelNow(BOOL cancel)
{
    if (!m_labelItem)
        return FALSE;
    // The edit is over before anyone hears of it: a message box of the
    // handler takes the focus from the edit, which must not end it again.
    HTREEITEM item = std::exchange(m_labelItem, nullptr);
    // The text and the focus are read while the edit's window still exists.
    CString text = m_labelEdit->GetWindowText();
    const bool hadFocus = WidgetOf(m_labelEdit.get()) && WidgetOf(m_labelEdit.get())->hasFocus();
    m_labelEdit->DestroyWindow();
    // The focus returns to the tree only if the edit still had it; if the user moved to another
    // control, it stays there.
    if (hadFocus)
        SetFocus();
    NMTVDISPINFO info;
    info.item.hItem = item;
    info.item.lParam = LPARAM(GetItemData(item));
    // A null text tells the handler that the edit was cancelled.
    info.item.pszText = cancel ? nullptr : text.GetBuffer();
    info.hdr.hwndFrom = GetSafeHwnd();
    info.hdr.idFrom = std::uintptr_t(GetDlgCtrlID());
    info.hdr.code = TVN_ENDLABELEDIT;
    LRESULT keep = 0;
    if (!OnNotifyReflect(&info.hdr, &keep) && GetParent())
        keep = GetParent()->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    // The new text goes into the item only if the handler answers nonzero. The widget is looked up
    // again because the handler may have closed the window.
    if (keep && !cancel && treeCtrlWidgetOf(this))
        SetItemText(item, text);
    return TRUE;
}

LRESULT CTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Undoes treePointParam, with the sign kept for points outside the tree during a capture.
    const CPoint point(int(short(lParam & 0xFFFF)), int(short((lParam >> 16) & 0xFFFF)));
    switch (message) {
    case WM_MOUSEMOVE:
        OnMouseMove(UINT(wParam), point);
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(UINT(wParam), point);
        return 0;
    // Only the two line steps are carried out; other scroll codes are swallowed. A drag's owner
    // can use this to scroll the tree while it holds the mouse.
    case WM_VSCROLL:
        if (TreeCtrlWidget* w = treeCtrlWidgetOf(this)) {
            const UINT code = UINT(wParam & 0xFFFF);
            if (code == SB_LINEUP)
                w->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            else if (code == SB_LINEDOWN)
                w->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        }
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
