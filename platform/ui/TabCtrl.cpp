/*
 * Puts the tab control's calls onto a Qt tab bar and turns a change of the current tab into a
 * notification. The object holds no tab state of its own: each method finds its widget again and
 * returns a failure value when there is none. Changes made by the program are wrapped in setQuiet,
 * which keeps the currentChanged handler silent. GetNextDlgTabItem stands apart from this and
 * walks Qt's focus chain for a dialog.
 */
#include "platform/ui/TabCtrl.h"

#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/TabWidget.h"

#include <QTabBar>

#include <vector>

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

TabBarWidget::TabBarWidget(QWidget* parent) : QTabBar(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    QObject::connect(this, &QTabBar::currentChanged, this, [this] {
        if (m_quiet)
            return;
        // The tab control may handle its own change (and keep it from its
        // parent).
        CWnd* self = WindowFromWidget(this);
        // A nonzero answer means the control has dealt with the change, and the parent is not
        // told.
        if (self && self->OnChildNotify(UINT(TCN_SELCHANGE)))
            return;
        // The direct parent widget may have no window object, so the nearest ancestor that has one
        // receives the message.
        CWnd* parentWindow = nullptr;
        for (QWidget* p = parentWidget(); p && !parentWindow; p = p->parentWidget())
            parentWindow = WindowFromWidget(p);
        if (!parentWindow)
            return;
        NMHDR header;
        header.hwndFrom = self ? self->GetSafeHwnd() : nullptr;
        // The control's id is read back from the widget's object name, which Create sets.
        header.idFrom = std::uintptr_t(objectName().toInt());
        header.code = TCN_SELCHANGE;
        parentWindow->SendMessage(WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
    });
}

namespace {

TabBarWidget* tabCtrlTabsOf(const CWnd* wnd) { return dynamic_cast<TabBarWidget*>(WidgetOf(wnd)); }

} // namespace

BOOL CTabCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    QWidget* p = WidgetOf(parent);
    if (!p || IsWindow())
        return FALSE;
    auto* w = new TabBarWidget(p);
    w->setObjectName(ControlObjectName(int(id)));
    // An empty rectangle leaves the widget's geometry as Qt made it.
    if (rect.Width() > 0 && rect.Height() > 0)
        w->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    Attach(MakeWindowImpl(this, w, true));
    if (style & WS_VISIBLE)
        w->show();
    return TRUE;
}

int CTabCtrl::InsertItem(int index, const char* text, LPARAM data)
{
    TabBarWidget* w = tabCtrlTabsOf(this);
    if (!w || index < 0)
        return -1;
    // Qt makes the first tab inserted into an empty bar current and signals it; that is not the
    // user's choice.
    w->setQuiet(true);
    // An index past the end appends: 9 in a bar of 3 tabs becomes 3.
    int at = w->insertTab(std::min(index, w->count()), ToQString(text));
    w->setTabData(at, QVariant::fromValue<qlonglong>(qlonglong(data)));
    w->setQuiet(false);
    return at;
}

int CTabCtrl::GetItemCount() const
{
    TabBarWidget* w = tabCtrlTabsOf(this);
    return w ? w->count() : 0;
}

int CTabCtrl::GetCurSel() const
{
    TabBarWidget* w = tabCtrlTabsOf(this);
    return w ? w->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int index)
{
    TabBarWidget* w = tabCtrlTabsOf(this);
    if (!w || index < 0 || index >= w->count())
        return -1;
    int previous = w->currentIndex();
    w->setQuiet(true);
    w->setCurrentIndex(index);
    w->setQuiet(false);
    return previous;
}

LPARAM CTabCtrl::GetItemData(int index) const
{
    TabBarWidget* w = tabCtrlTabsOf(this);
    if (!w || index < 0 || index >= w->count())
        return 0;
    return LPARAM(w->tabData(index).toLongLong());
}

BOOL CTabCtrl::DeleteAllItems()
{
    TabBarWidget* w = tabCtrlTabsOf(this);
    if (!w)
        return FALSE;
    w->setQuiet(true);
    while (w->count() > 0)
        w->removeTab(0);
    w->setQuiet(false);
    return TRUE;
}

CWnd* GetNextDlgTabItem(const CWnd* dialog, const CWnd* control, BOOL previous)
{
    QWidget* host = WidgetOf(dialog);
    if (!host)
        return nullptr;
    // The tab stops in chain order. A widget with a focus proxy is left out, since its focus goes
    // to another widget.
    std::vector<QWidget*> stops;
    for (QWidget* w = host->nextInFocusChain(); w && w != host; w = w->nextInFocusChain())
        if (host->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(host) &&
            !w->focusProxy())
            stops.push_back(w);
    if (stops.empty())
        return nullptr;
    QWidget* from = WidgetOf(control);
    // The list's size stands for "not found", which covers a null control and one that is no tab
    // stop.
    size_t at = stops.size();
    for (size_t i = 0; i < stops.size(); ++i)
        if (stops[i] == from)
            at = i;
    QWidget* target;
    if (at == stops.size())
        target = previous ? stops.back() : stops.front();
    else
        target = stops[previous ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size()];
    if (CWnd* bound = WindowFromWidget(target))
        return bound;
    // A control no object owns: its wrapper, made by the window it is in.
    for (QWidget* p = target->parentWidget(); p; p = p->parentWidget())
        if (CWnd* owner = WindowFromWidget(p)) {
            CWnd* wrapper = owner->GetDlgItem(target->objectName().toInt());
            // Ids may repeat, so the wrapper counts only if it stands for the very widget that was
            // found.
            return wrapper && WidgetOf(wrapper) == target ? wrapper : nullptr;
        }
    return nullptr;
}
