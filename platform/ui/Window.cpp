#include "platform/ui/Window.h"

#include "platform/base/CodePage.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/WinApp.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <map>
#include <utility>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

QString ToQString(const char* text) { return QString::fromStdString(AnsiToUtf8(text ? text : "")); }

CString FromQString(const QString& text) { return Utf8ToAnsi(text.toStdString()); }

QString ToQString(const CStringW& text) { return QString::fromUtf16(text.c_str(), qsizetype(text.GetLength())); }

CStringW WideFromQString(const QString& text)
{
    return CStringW(reinterpret_cast<const char16_t*>(text.utf16()), int(text.size()));
}

CString FileNameFromQString(const QString& text) { return FileNameFromUtf8(text.toStdString()); }

QString ControlObjectName(int id) { return QString::number(id); }

namespace {

// The top left corner that keeps a window of the size inside the area, its
// top left corner first when it cannot be whole.
QPoint keepInside(QPoint at, QSize size, const QRect& area)
{
    if (area.isEmpty())
        return at;
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height())));
    return at;
}

// The room a window's own area has on its screen: the free area less the
// frame the window manager puts around it (invalid without a screen).
QSize windowRoom(const QWidget* w)
{
    const QRect free = ScreenFreeArea(w);
    if (free.isEmpty())
        return {};
    // The frame is known once the window shows (and the window manager
    // told it); before, a title bar and a border are the least it gets.
    QSize frame = w->frameGeometry().size() - w->size();
    if (!w->isVisible() || frame.height() <= 0) {
        const int border = 4;
        frame = frame.expandedTo(QSize(2 * border, w->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border));
    }
    return free.size() - frame.expandedTo(QSize(0, 0));
}

// Gives a window the size, as far as its screen's free area allows, with its
// centre at the point (a null point: where it stands) and inside that area.
void placeWindow(QWidget* w, QSize wanted, QPoint centre)
{
    const QSize room = windowRoom(w);
    const QSize size = room.isValid() ? wanted.boundedTo(room) : wanted;
    if (size != w->size())
        w->resize(size);
    if (centre.isNull())
        return;
    const QRect free = ScreenFreeArea(w);
    // The frame, title bar and all, inside the free area.
    const QSize outer = size + (free.size() - room);
    w->move(keepInside(centre - QPoint(outer.width() / 2, outer.height() / 2), outer, free));
}

// The layout of a window runs before the program sizes it: controls shown
// or hidden since it last ran free or take their room. The size the program
// asks for stands, even below what the controls would like; the window grows
// to that again when it shows.
void prepareWindowSize(QWidget* w, QSize asked)
{
    QLayout* layout = w->isWindow() ? w->layout() : nullptr;
    if (!layout)
        return;
    layout->activate();
    if (asked.width() < w->minimumWidth() || asked.height() < w->minimumHeight()) {
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        w->setMinimumSize(w->minimumSize().boundedTo(asked.expandedTo(QSize(0, 0))));
    }
}

} // namespace

void SetStaticControlText(QLabel* label, const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    label->setText(shown);
    label->setProperty("pnfText", text);
}

// ---- CCmdUI ----

void CCmdUI::Enable(BOOL on)
{
    m_enableChanged = true;
    m_enabled = on != 0;
}

void CCmdUI::SetCheck(int check)
{
    m_checkChanged = true;
    m_check = check;
}

void CCmdUI::SetText(const char* text)
{
    m_textChanged = true;
    m_text = text ? text : "";
}

bool CCmdUI::DoUpdate(CCmdTarget* target, bool disableIfNoHandler)
{
    if (!target)
        return false;
    m_enableChanged = false;
    if (target->OnCmdMsg(m_nID, this))
        return true;
    if (disableIfNoHandler) {
        // No update handler: enabled exactly when some handler on the same
        // route would take the command.
        CCmdUI probe;
        probe.m_nID = m_nID;
        probe.m_probe = true;
        Enable(target->OnCmdMsg(m_nID, &probe));
    }
    return false;
}

// ---- CCmdTarget ----

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

void CCmdTarget::OnCommand(UINT id, std::function<void()> handler)
{
    m_entries.push_back({id, id,
                         [h = std::move(handler)](UINT) {
                             h();
                             return true;
                         },
                         nullptr});
}

void CCmdTarget::OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    m_entries.push_back({first, last,
                         [h = std::move(handler)](UINT id) {
                             h(id);
                             return true;
                         },
                         nullptr});
}

void CCmdTarget::OnCommandEx(UINT id, std::function<bool()> handler)
{
    m_entries.push_back({id, id, [h = std::move(handler)](UINT) { return h(); }, nullptr});
}

void CCmdTarget::OnUpdateCommand(UINT id, std::function<void(CCmdUI&)> handler)
{
    m_entries.push_back({id, id, nullptr, std::move(handler)});
}

void CCmdTarget::OnUpdateCommandRange(UINT first, UINT last, std::function<void(CCmdUI&)> handler)
{
    m_entries.push_back({first, last, nullptr, std::move(handler)});
}

void CCmdTarget::OnNotify(UINT id, UINT code, std::function<void()> handler)
{
    m_notifies.push_back({id, code, std::move(handler)});
}

bool CCmdTarget::DispatchNotify(UINT id, UINT code)
{
    for (const Notify& n : m_notifies)
        if (n.id == id && n.code == code) {
            n.run();
            return true;
        }
    return false;
}

bool CCmdTarget::HasCommandHandler(UINT id) const
{
    for (const Entry& e : m_entries)
        if (e.run && id >= e.first && id <= e.last)
            return true;
    return false;
}

bool CCmdTarget::DispatchOwnCommand(UINT id, CCmdUI* pUI)
{
    for (const Entry& e : m_entries) {
        if (id < e.first || id > e.last)
            continue;
        if (pUI && pUI->m_probe) {
            if (e.run)
                return true;
            continue;
        }
        if (pUI && e.update) {
            e.update(*pUI);
            return true;
        }
        if (!pUI && e.run && e.run(id))
            return true;
    }
    return false;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, CCmdUI* pUI) { return DispatchOwnCommand(id, pUI) ? TRUE : FALSE; }

// ---- the window registry ----

namespace {

std::map<HWND, CWnd*>& liveWindows()
{
    static std::map<HWND, CWnd*> m;
    return m;
}

std::map<const QWidget*, CWnd*>& widgetOwners()
{
    static std::map<const QWidget*, CWnd*> m;
    return m;
}

std::uintptr_t g_nextHandle = 0x100;
int g_eventDepth = 0;
// Set by DiscardCurrentKey while a key press is being handled.
bool g_keyDiscarded = false;
QWidget* g_paintWidget = nullptr;
// The area the paint event asks for, in the painted widget's pixels.
QRect g_paintRect;

// The MK_* flags of a mouse event: the buttons held and the modifiers.
WPARAM MouseFlagsOf(const QMouseEvent* m)
{
    WPARAM flags = 0;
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

CWnd* g_captureWindow = nullptr;

// An edit asks its parent for its colours before it paints (WM_CTLCOLOR):
// with a brush answered it shows the DC's text colour on the brush's
// colour; without one it goes back to the colours it had.
void applyControlColors(CWnd* wnd, QWidget* widget)
{
    CWnd* parent = wnd->GetParent();
    if (!parent)
        return;
    CDC dc;
    const QPalette& own = widget->palette();
    dc.SetTextColor(RGB(BYTE(own.color(QPalette::Text).red()), BYTE(own.color(QPalette::Text).green()),
                        BYTE(own.color(QPalette::Text).blue())));
    CBrush* brush = parent->OnCtlColor(&dc, wnd, CTLCOLOR_EDIT);
    const QVariant kept = widget->property("pnfOwnPalette");
    if (!brush) {
        if (kept.isValid()) {
            widget->setPalette(kept.value<QPalette>());
            widget->setProperty("pnfOwnPalette", QVariant());
        }
        return;
    }
    if (!kept.isValid())
        widget->setProperty("pnfOwnPalette", QVariant::fromValue(own));
    auto qcolor = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
    QPalette palette = own;
    palette.setColor(QPalette::Base, qcolor(brush->m_color));
    palette.setColor(QPalette::Window, qcolor(brush->m_color));
    palette.setColor(QPalette::Text, qcolor(dc.GetTextColor()));
    if (palette != own)
        widget->setPalette(palette);
}

// Whether the key event is one that the toolkit passes on to the parents
// of the widget it went to first (which did not take it). A second event
// to the same widget (one event object may be used again) is a new one.
bool passedOnKey(QWidget* widget, const QKeyEvent* key)
{
    static const QKeyEvent* last = nullptr;
    static quint64 lastStamp = 0;
    static QPointer<QWidget> firstReceiver;
    const bool passedOn = key == last && key->timestamp() == lastStamp && firstReceiver && widget != firstReceiver &&
                          widget->isAncestorOf(firstReceiver);
    if (!passedOn) {
        last = key;
        lastStamp = key->timestamp();
        firstReceiver = widget;
    }
    return passedOn;
}

// Turns the events of a bound widget into messages of its window object.
class WindowEventFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(obj);
        CWnd* wnd = widget ? WindowFromWidget(widget) : nullptr;
        if (!wnd)
            return false;
        ++g_eventDepth;
        bool eaten = handle(wnd, widget, event);
        --g_eventDepth;
        return eaten;
    }

private:
    static bool handle(CWnd* wnd, QWidget* widget, QEvent* event)
    {
        switch (event->type()) {
        case QEvent::Close:
            // The window object decides: its close handler destroys it.
            event->ignore();
            wnd->WindowProc(WM_CLOSE, 0, 0);
            return true;
        case QEvent::Resize: {
            auto* r = static_cast<QResizeEvent*>(event);
            PlaceWindowScrollBars(wnd);
            UINT kind = widget->isMaximized() ? SIZE_MAXIMIZED : widget->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED;
            wnd->WindowProc(WM_SIZE, kind, LPARAM((r->size().height() << 16) | (r->size().width() & 0xFFFF)));
            return false;
        }
        case QEvent::Move: {
            const QPoint at = static_cast<QMoveEvent*>(event)->pos();
            wnd->WindowProc(WM_MOVE, 0, LPARAM((at.y() << 16) | (at.x() & 0xFFFF)));
            return false;
        }
        case QEvent::Show:
            wnd->WindowProc(WM_SHOWWINDOW, 1, 0);
            return false;
        case QEvent::Paint:
            if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget))
                applyControlColors(wnd, widget);
            if (wnd->Impl() && wnd->Impl()->ownPaint && !dynamic_cast<HostWidget*>(widget)) {
                DispatchPaint(widget, static_cast<QPaintEvent*>(event));
                return true;
            }
            return false;
        case QEvent::EnabledChange:
            wnd->WindowProc(WM_ENABLE, widget->isEnabled() ? 1 : 0, 0);
            return false;
        case QEvent::Hide:
            wnd->WindowProc(WM_SHOWWINDOW, 0, 0);
            return false;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            SetInputModifiers(int(k->modifiers()));
            const KeyMessages messages = KeyMessagesOf(*k);
            const UINT key = messages.key;
            const bool own = dynamic_cast<HostWidget*>(widget) != nullptr;
            // A window that paints itself says which keys it keeps from
            // the dialog around it.
            const LRESULT wants = own ? wnd->WindowProc(WM_GETDLGCODE, key, 0) : 0;
            HWND handle = wnd->GetSafeHwnd();
            g_keyDiscarded = false;
            wnd->WindowProc(WM_KEYDOWN, key, 1);
            if (std::exchange(g_keyDiscarded, false) && !own)
                return true;
            // The characters the key types follow it to the window that
            // paints itself (controls take their characters as the toolkit
            // types them): once, not again to the windows around it as the
            // toolkit passes the key on to them.
            if (own && CWnd::FromHandle(handle) == wnd && !passedOnKey(widget, k))
                SendCharacterMessages(wnd, messages.characters);
            const bool printable = std::any_of(messages.characters.begin(), messages.characters.end(),
                                               [](char16_t c) { return c >= 0x20; });
            const bool arrow = key >= 0x25 && key <= 0x28;
            return (arrow && (wants & DLGC_WANTARROWS)) || (printable && (wants & DLGC_WANTCHARS));
        }
        case QEvent::FocusIn:
            if (dynamic_cast<HostWidget*>(widget))
                wnd->WindowProc(WM_SETFOCUS, 0, 0);
            return false;
        case QEvent::FocusOut:
            // Edits too hear that they lost the focus (an edit laid over a
            // list's cell ends there).
            if (dynamic_cast<HostWidget*>(widget) || qobject_cast<QLineEdit*>(widget))
                wnd->WindowProc(WM_KILLFOCUS, 0, 0);
            return false;
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(event);
            SetInputModifiers(int(k->modifiers()));
            wnd->WindowProc(WM_KEYUP, VirtualKeyOf(*k), 1);
            return false;
        }
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(event);
            SetInputModifiers(int(m->modifiers()));
            SetInputButtons(int(m->buttons()));
            const QPoint p = m->position().toPoint();
            const LPARAM at = LPARAM(((p.y() & 0xFFFF) << 16) | (p.x() & 0xFFFF));
            const WPARAM flags = MouseFlagsOf(m);
            if (event->type() == QEvent::MouseMove)
                wnd->WindowProc(WM_MOUSEMOVE, flags, at);
            else if (m->button() == Qt::RightButton && event->type() == QEvent::MouseButtonPress)
                wnd->WindowProc(WM_RBUTTONDOWN, flags, at);
            else if (m->button() == Qt::RightButton && event->type() == QEvent::MouseButtonRelease)
                wnd->WindowProc(WM_RBUTTONUP, flags, at);
            else if (m->button() != Qt::LeftButton)
                return false;
            else if (event->type() == QEvent::MouseButtonPress)
                wnd->WindowProc(WM_LBUTTONDOWN, flags, at);
            else if (event->type() == QEvent::MouseButtonRelease)
                wnd->WindowProc(WM_LBUTTONUP, flags, at);
            else
                wnd->WindowProc(WM_LBUTTONDBLCLK, flags, at);
            return false;
        }
        case QEvent::Wheel: {
            if (!dynamic_cast<HostWidget*>(widget))
                return false;
            auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint turn = wheel->angleDelta();
            const int delta = turn.y() ? turn.y() : turn.x();
            const QPoint p = wheel->globalPosition().toPoint();
            const LPARAM at = LPARAM(((p.y() & 0xFFFF) << 16) | (p.x() & 0xFFFF));
            return wnd->WindowProc(WM_MOUSEWHEEL, WPARAM((UINT(delta) & 0xFFFF) << 16), at) != 0;
        }
        case QEvent::Leave:
            wnd->WindowProc(WM_MOUSELEAVE, 0, 0);
            return false;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            // A top-level window hears when it becomes the active one.
            if (widget->isWindow())
                wnd->WindowProc(WM_ACTIVATE, event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0);
            return false;
        default:
            return false;
        }
    }
};

WindowEventFilter& eventFilter()
{
    static auto* f = new WindowEventFilter; // lives with the process
    return *f;
}

} // namespace

int EventDispatchDepth() { return g_eventDepth; }

EventDispatchScope::EventDispatchScope() { ++g_eventDepth; }

EventDispatchScope::~EventDispatchScope() { --g_eventDepth; }

void DiscardCurrentKey() { g_keyDiscarded = true; }

QWidget* CurrentPaintWidget() { return g_paintWidget; }

QRect CurrentPaintRect() { return g_paintRect; }

void DispatchPaint(QWidget* widget, QPaintEvent* event)
{
    CWnd* wnd = WindowFromWidget(widget);
    // The viewport of a scrolling control paints for the control.
    if (!wnd && widget->parentWidget())
        wnd = WindowFromWidget(widget->parentWidget());
    if (!wnd)
        return;
    QWidget* saved = g_paintWidget;
    const QRect savedRect = g_paintRect;
    g_paintWidget = widget;
    g_paintRect = event ? event->rect() : widget->rect();
    ++g_eventDepth;
    wnd->WindowProc(WM_PAINT, 0, 0);
    --g_eventDepth;
    g_paintWidget = saved;
    g_paintRect = savedRect;
}

CWnd* WindowFromWidget(const QWidget* widget)
{
    auto it = widgetOwners().find(widget);
    return it == widgetOwners().end() ? nullptr : it->second;
}

QWidget* WidgetOf(const CWnd* wnd) { return wnd && wnd->Impl() ? wnd->Impl()->widget.data() : nullptr; }

WindowImpl::~WindowImpl()
{
    QObject::disconnect(destroyedConnection);
    wrappers.clear();
}

std::unique_ptr<WindowImpl> MakeWindowImpl(CWnd* owner, QWidget* widget, bool ownsWidget)
{
    auto impl = std::make_unique<WindowImpl>();
    impl->owner = owner;
    impl->widget = widget;
    impl->ownsWidget = ownsWidget;
    impl->handle = reinterpret_cast<HWND>(g_nextHandle++);
    liveWindows()[impl->handle] = owner;
    widgetOwners()[widget] = owner;
    widget->installEventFilter(&eventFilter());
    // A widget that Qt deletes with its parent takes its window along. The
    // widget is already being destroyed: the window lets go of it first, so
    // that destroying the window does not delete it a second time.
    WindowImpl* raw = impl.get();
    impl->destroyedConnection = QObject::connect(widget, &QObject::destroyed, [owner, widget, raw](QObject*) {
        auto it = widgetOwners().find(widget);
        if (it == widgetOwners().end() || it->second != owner)
            return;
        widgetOwners().erase(it);
        raw->widget.clear();
        raw->ownsWidget = false;
        owner->DestroyWindow();
    });
    return impl;
}

// ---- CWnd ----

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (m_impl) {
        // A window object deleted while its window still exists takes the
        // window with it (without the destroy handlers of a derived class,
        // which is already gone).
        liveWindows().erase(m_impl->handle);
        RemoveWindowTimers(m_impl->handle);
        QWidget* w = m_impl->widget.data();
        if (w)
            widgetOwners().erase(w);
        std::unique_ptr<WindowImpl> impl = std::move(m_impl);
        if (w && impl->ownsWidget) {
            QObject::disconnect(impl->destroyedConnection);
            if (g_eventDepth > 0)
                w->deleteLater();
            else
                delete w;
        }
    }
}

HWND CWnd::GetSafeHwnd() const { return m_impl && m_impl->widget ? m_impl->handle : nullptr; }

CWnd* CWnd::FromHandle(HWND hwnd)
{
    auto it = liveWindows().find(hwnd);
    return it == liveWindows().end() ? nullptr : it->second;
}

void CWnd::Attach(std::unique_ptr<WindowImpl> impl) { m_impl = std::move(impl); }

void AttachWindowImpl(CWnd* wnd, std::unique_ptr<WindowImpl> impl) { wnd->m_impl = std::move(impl); }

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, className, windowName, style, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char*, const char* windowName, DWORD style, const CRect& rect, CWnd* parent,
                    UINT id)
{
    if (IsWindow())
        return FALSE;
    InitWidgetLayer();
    QWidget* parentWidget = WidgetOf(parent);
    Qt::WindowFlags flags = parentWidget && !(style & WS_CHILD) ? Qt::Window : Qt::Widget;
    const bool toolPopup = (style & WS_POPUP) && (exStyle & WS_EX_TOOLWINDOW);
    if (toolPopup)
        flags = Qt::ToolTip | Qt::FramelessWindowHint;
    auto* w = new HostWidget(parentWidget, flags);
    if (toolPopup)
        w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setObjectName(ControlObjectName(int(id)));
    w->setWindowTitle(ToQString(windowName));
    // A child with a tab stop takes the focus by tab and click.
    if ((style & WS_CHILD) && (style & WS_TABSTOP))
        w->setFocusPolicy(Qt::StrongFocus);
    if (rect.Width() > 0 && rect.Height() > 0)
        w->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    Attach(MakeWindowImpl(this, w, true));
    if (OnCreate() == -1) {
        DestroyWindow();
        return FALSE;
    }
    if (style & WS_VISIBLE)
        w->show();
    return TRUE;
}

void CWnd::HandleDestroyed()
{
    if (!m_impl)
        return;
    liveWindows().erase(m_impl->handle);
    RemoveWindowTimers(m_impl->handle);
    if (g_captureWindow == this)
        g_captureWindow = nullptr;
    if (QWidget* w = m_impl->widget.data())
        widgetOwners().erase(w);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_impl || m_impl->destroying)
        return FALSE;
    m_impl->destroying = true;
    WindowProc(WM_DESTROY, 0, 0);
    // Children go before their parent, each with its own handlers. A
    // child's handlers may destroy (and free) another child: each is looked
    // up by its handle again, never through a pointer that may be gone.
    std::vector<std::pair<HWND, CWnd*>> children;
    for (auto& [h, wnd] : liveWindows())
        if (wnd != this && wnd->GetParent() == this)
            children.emplace_back(h, wnd);
    for (const auto& [h, child] : children)
        if (CWnd::FromHandle(h) == child)
            child->DestroyWindow();
    HandleDestroyed();
    std::unique_ptr<WindowImpl> impl = std::move(m_impl);
    QWidget* w = impl->widget.data();
    QObject::disconnect(impl->destroyedConnection);
    if (w && impl->ownsWidget) {
        w->hide();
        if (g_eventDepth > 0) {
            w->setParent(nullptr);
            w->deleteLater();
        } else {
            delete w;
        }
    }
    impl.reset();
    WindowProc(WM_NCDESTROY, 0, 0);
    PostNcDestroy();
    return TRUE;
}

void CWnd::SetRedraw(BOOL redraw)
{
    if (QWidget* w = WidgetOf(this))
        w->setUpdatesEnabled(redraw != FALSE);
}

CWnd* CWnd::GetParent() const
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return nullptr;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (CWnd* wnd = WindowFromWidget(p))
            return wnd;
    return nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return nullptr;
    for (QWidget* p = w->window(); p; p = p->parentWidget() ? p->parentWidget()->window() : nullptr) {
        if (CWnd* wnd = WindowFromWidget(p))
            return wnd;
        if (!p->parentWidget())
            break;
    }
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return nullptr;
    QWidget* control = w->findChild<QWidget*>(ControlObjectName(id));
    if (!control)
        return nullptr;
    if (CWnd* bound = WindowFromWidget(control))
        return bound;
    std::unique_ptr<CWnd> wrapper(MakeControlWrapper(control));
    wrapper->Attach(MakeWindowImpl(wrapper.get(), control, false));
    CWnd* result = wrapper.get();
    m_impl->wrappers.push_back(std::move(wrapper));
    return result;
}

int CWnd::GetDlgCtrlID() const
{
    QWidget* w = WidgetOf(this);
    return w ? w->objectName().toInt() : 0;
}

void CWnd::SetDlgCtrlID(int id)
{
    if (QWidget* w = WidgetOf(this))
        w->setObjectName(ControlObjectName(id));
}

void CWnd::SetWindowText(const char* text)
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return;
    QString t = ToQString(text);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w))
        SetStaticControlText(l, t);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        // CR CR LF is a multi-line edit's soft line break: one break.
        p->setPlainText(QString(t).replace(QStringLiteral("\r\r\n"), QStringLiteral("\n")));
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(t);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable())
            c->setEditText(t);
    } else
        w->setWindowTitle(t);
}

CString CWnd::GetWindowText() const
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return CString();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return FromQString(b->text());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        QVariant original = l->property("pnfText");
        return FromQString(original.isValid() ? original.toString() : l->text());
    }
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return FromQString(e->text());
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return FromQString(p->toPlainText());
    if (auto* c = qobject_cast<QComboBox*>(w))
        return FromQString(c->currentText());
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return FromQString(g->title());
    return FromQString(w->windowTitle());
}

BOOL CWnd::ShowWindow(int command)
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return FALSE;
    BOOL was = w->isVisible();
    switch (command) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_SHOWMAXIMIZED:
        w->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
        w->showMinimized();
        break;
    case SW_SHOWNOACTIVATE:
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        if (w->isWindow())
            w->showNormal();
        else
            w->show();
        break;
    default:
        w->show();
        break;
    }
    // A window of its own that shows and takes the activation comes to the
    // top, as one shown again after others came up would not by itself.
    if (w->isWindow() && command != SW_HIDE && command != SW_SHOWMINIMIZED && command != SW_SHOWNOACTIVATE)
        RaiseWindow(w);
    return was;
}

BOOL CWnd::IsWindowVisible() const
{
    QWidget* w = WidgetOf(this);
    return w && w->isVisible();
}

BOOL CWnd::IsIconic() const
{
    QWidget* w = WidgetOf(this);
    return w && w->isMinimized();
}

BOOL CWnd::IsZoomed() const
{
    QWidget* w = WidgetOf(this);
    return w && w->isMaximized();
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return FALSE;
    BOOL wasDisabled = !w->isEnabled();
    w->setEnabled(enable != 0);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    QWidget* w = WidgetOf(this);
    return w && w->isEnabled();
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL)
{
    // A top-level window's rectangle is what the window manager frames: its
    // decoration is the desktop's business, not the program's.
    QWidget* w = WidgetOf(this);
    if (!w)
        return;
    // A combo box is placed by its rectangle with the list opened: the box
    // keeps its own height and the rest is the list's.
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        int own = combo->height() > 0 ? combo->height() : combo->sizeHint().height();
        combo->setProperty("pnfDroppedHeight", std::max(0, height - own));
        height = own;
    }
    prepareWindowSize(w, QSize(width, height));
    w->setGeometry(x, y, width, height);
}

void CWnd::ScreenToClient(CRect& rect) const
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return;
    QPoint origin = w->mapToGlobal(QPoint(0, 0));
    rect.SetRect(rect.left - origin.x(), rect.top - origin.y(), rect.right - origin.x(), rect.bottom - origin.y());
}

void CWnd::ClientToScreen(CRect& rect) const
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return;
    QPoint origin = w->mapToGlobal(QPoint(0, 0));
    rect.SetRect(rect.left + origin.x(), rect.top + origin.y(), rect.right + origin.x(), rect.bottom + origin.y());
}

void CWnd::ScreenToClient(CPoint& point) const
{
    if (QWidget* w = WidgetOf(this)) {
        const QPoint p = w->mapFromGlobal(QPoint(point.x, point.y));
        point = CPoint(p.x(), p.y());
    }
}

void CWnd::ClientToScreen(CPoint& point) const
{
    if (QWidget* w = WidgetOf(this)) {
        const QPoint p = w->mapToGlobal(QPoint(point.x, point.y));
        point = CPoint(p.x(), p.y());
    }
}

void CWnd::GetWindowRect(CRect& rect) const
{
    QWidget* w = WidgetOf(this);
    if (!w) {
        rect.SetRectEmpty();
        return;
    }
    QRect g = w->geometry();
    QPoint tl = w->isWindow() ? g.topLeft() : w->mapToGlobal(QPoint(0, 0));
    rect.SetRect(tl.x(), tl.y(), tl.x() + g.width(), tl.y() + g.height());
}

void CWnd::GetClientRect(CRect& rect) const
{
    QWidget* w = WidgetOf(this);
    if (!w) {
        rect.SetRectEmpty();
        return;
    }
    rect.SetRect(0, 0, w->width(), w->height());
}

void CWnd::CenterWindow()
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return;
    if (QWidget* p = w->parentWidget(); p && !w->isWindow()) {
        w->move(p->rect().center() - QPoint(w->width() / 2, w->height() / 2));
        return;
    }
    // A window centred before it is first shown (from its initialisation)
    // takes the size its controls need first: centred at the size it had
    // before they were laid out, it would hang off to the right and below.
    if (!w->isVisible()) {
        if (QLayout* layout = w->layout())
            layout->activate();
        if (!w->testAttribute(Qt::WA_Resized))
            w->adjustSize();
    }
    // Over the window it belongs to while that one shows, else on the
    // screen; either way inside the screen's free area, its title bar first.
    QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    const QRect free = ScreenFreeArea(w);
    const QRect area = owner && owner->isVisible() && !owner->isMinimized() ? owner->frameGeometry() : free;
    w->move(keepInside(area.center() - QPoint(w->width() / 2, w->height() / 2), w->size(), free));
}

QRect ScreenFreeArea(const QWidget* window)
{
    QWidget* owner = window && window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QScreen* screen = owner ? owner->screen() : window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {
// Where an owned window goes when its owner comes up: the modal ones above
// the others, the active one above the rest.
int raiseRank(const QWidget* w)
{
    if (w->isModal())
        return 2;
    return w->isActiveWindow() ? 1 : 0;
}
} // namespace

void RaiseWindow(QWidget* window)
{
    if (!window)
        return;
    window = window->window();
    window->raise();
    std::vector<QWidget*> owned;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && top->parentWidget() && top->parentWidget()->window() == window)
            owned.push_back(top);
    std::stable_sort(owned.begin(), owned.end(),
                     [](const QWidget* a, const QWidget* b) { return raiseRank(a) < raiseRank(b); });
    for (QWidget* w : owned)
        RaiseWindow(w);
}

namespace {
// A window of its own comes up with the windows it owns (RaiseWindow); a
// control only among its siblings.
void raiseWidget(QWidget* w)
{
    if (w->isWindow())
        RaiseWindow(w);
    else
        w->raise();
}
} // namespace

QWidget* CurrentOwnerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active && active->windowType() == Qt::Dialog)
        return active;
    CWnd* main = AfxGetMainWnd();
    return main ? WidgetOf(main) : nullptr;
}

namespace {

// The MDI frame whose window that is, or null.
CMDIFrameWnd* mdiFrameOf(const QWidget* window)
{
    return window ? dynamic_cast<CMDIFrameWnd*>(WindowFromWidget(window)) : nullptr;
}

// Whether a control stands in another MDI child window than that one (its
// focus would make that window the active one).
bool inOtherChildWindow(const QWidget* control, const QWidget* child)
{
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(w))
            return w != child;
    return false;
}

} // namespace

void ActivationReturn::Take(const QWidget* coming)
{
    QWidget* window = QApplication::activeWindow();
    if (window == coming || !window) {
        QWidget* owner = coming ? coming->parentWidget() : nullptr;
        window = owner ? owner->window() : WidgetOf(AfxGetMainWnd());
    }
    // A tool box is a palette of the window it belongs to.
    if (window && window->windowType() == Qt::Tool && window->parentWidget())
        window = window->parentWidget()->window();
    if (!window)
        return;
    m_window = window;
    QWidget* focus = QApplication::focusWidget();
    m_focus = focus && window->isAncestorOf(focus) ? focus : window->focusWidget();
    // While a modal window is up only the program moves the activation
    // among project windows on purpose; a modeless one leaves the user
    // free to pick another.
    CMDIFrameWnd* frame = mdiFrameOf(window);
    CMDIChildWnd* child = frame && coming && coming->windowModality() != Qt::NonModal ? frame->MDIGetActive() : nullptr;
    m_child = child ? child->GetSafeHwnd() : nullptr;
    m_activations = frame ? frame->GetActivationCount() : 0;
}

void ActivationReturn::GiveBack()
{
    QWidget* window = m_window;
    if (!window || !window->isVisible())
        return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window && !window->isAncestorOf(modal))
        return;
    // The project window first: the one the user worked in, unless the
    // program made another the active one meanwhile.
    QWidget* child = nullptr;
    if (CMDIFrameWnd* frame = mdiFrameOf(window)) {
        auto* was = m_child ? dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(m_child)) : nullptr;
        if (was && was->IsWindowVisible() && frame->GetActivationCount() == m_activations &&
            frame->MDIGetActive() != was)
            frame->MDIReturnTo(was);
        child = WidgetOf(frame->MDIGetActive());
    }
    // Then the focus: the toolkit gives the window its focus back when it
    // becomes active, and activation may come later, from the window
    // manager. A focus in another project window than the active one
    // would make that one active: the active one takes it instead.
    QWidget* focus = m_focus;
    if (!focus || !focus->isVisible() || !focus->isEnabled() || (focus != window && !window->isAncestorOf(focus)) ||
        (child && inOtherChildWindow(focus, child))) {
        focus = nullptr;
        if (child && child->isVisible() && child->isEnabled() && !child->isAncestorOf(QApplication::focusWidget())) {
            QWidget* inside = child->focusWidget();
            focus = inside && inside->isVisible() && inside->isEnabled() ? inside : child;
        }
    }
    if (focus)
        focus->setFocus(Qt::ActiveWindowFocusReason);
    if (QApplication::activeWindow() != window) {
        RaiseWindow(window);
        window->activateWindow();
    }
}

QWidget* DialogOwnerWidget(CWnd* owner, bool modal)
{
    return owner ? WidgetOf(owner) : modal ? CurrentOwnerWindow() : WidgetOf(AfxGetMainWnd());
}

int TitleBarWidth(const QWidget* w, const QString& title)
{
    if (title.isEmpty())
        return 0;
    // Beside the title stand the window manager's icon and buttons; its
    // title font may be bold.
    QFont font = w->font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 5 * w->style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

void FitWindowOnScreen(QWidget* w)
{
    if (!w || !w->isWindow())
        return;
    // A combo box measures its items when it first shows: it measures those
    // the program gave it now.
    for (QComboBox* combo : w->findChildren<QComboBox*>()) {
        const QComboBox::SizeAdjustPolicy policy = combo->sizeAdjustPolicy();
        if (policy != QComboBox::AdjustToContentsOnFirstShow)
            continue;
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->setSizeAdjustPolicy(policy);
    }
    QLayout* layout = w->layout();
    if (layout)
        layout->activate();
    QSize wanted = layout ? w->size().expandedTo(w->sizeHint()) : w->size();
    // Its title bar shows the whole title.
    if (!(w->windowFlags() & Qt::FramelessWindowHint))
        wanted.setWidth(std::max(wanted.width(), TitleBarWidth(w, w->windowTitle())));
    const QSize room = windowRoom(w);
    if (layout && room.isValid() && (w->minimumWidth() > room.width() || w->minimumHeight() > room.height())) {
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        w->setMinimumSize(w->minimumSize().boundedTo(room));
    }
    // A window placed by the program keeps its centre where that put it;
    // one the toolkit places is placed when it shows.
    placeWindow(w, wanted, w->testAttribute(Qt::WA_Moved) ? w->geometry().center() : QPoint());
}

void PlaceWindowOnScreen(QWidget* w, QSize wanted)
{
    if (!w || !w->isWindow())
        return;
    placeWindow(w, wanted, ScreenFreeArea(w).center());
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const
{
    QWidget* w = WidgetOf(this);
    if (!w || !placement)
        return FALSE;
    placement->showCmd = w->isMaximized() ? SW_SHOWMAXIMIZED : w->isMinimized() ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    QRect g = w->isWindow() && !w->normalGeometry().isEmpty() ? w->normalGeometry() : w->geometry();
    placement->rcNormalPosition.SetRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement)
{
    QWidget* w = WidgetOf(this);
    if (!w || !placement)
        return FALSE;
    const CRect& r = placement->rcNormalPosition;
    if (w->isMaximized() || w->isMinimized())
        w->showNormal();
    w->setGeometry(r.left, r.top, r.Width(), r.Height());
    ShowWindow(int(placement->showCmd));
    return TRUE;
}

CFont* CWnd::GetFont() const
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return nullptr;
    if (!m_impl->font)
        m_impl->font = std::make_unique<CFont>();
    LOGFONT lf = LogFontFromQFont(w->font());
    // The toolkit's fonts know no character set: the window keeps the one
    // it was given.
    lf.lfCharSet = BYTE(w->property("pnfCharSet").toInt());
    m_impl->font->CreateFontIndirect(&lf);
    return m_impl->font.get();
}

void CWnd::SetFont(CFont* font, BOOL)
{
    QWidget* w = WidgetOf(this);
    LOGFONT lf;
    if (w && font && font->GetLogFont(&lf)) {
        w->setFont(QFontFromLogFont(lf));
        w->setProperty("pnfCharSet", int(lf.lfCharSet));
    }
}

void CWnd::EnableOwnPaint()
{
    if (m_impl)
        m_impl->ownPaint = true;
}

void CWnd::SetFocus()
{
    if (QWidget* w = WidgetOf(this))
        w->setFocus(Qt::OtherFocusReason);
}

// The part of a window that its client area stands for: the viewport of a
// scrolling control (a list box's rows), else the window itself.
static QWidget* clientWidgetOf(QWidget* w)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        return area->viewport();
    return w;
}

void CWnd::Invalidate(BOOL)
{
    if (QWidget* w = WidgetOf(this))
        clientWidgetOf(w)->update();
}

void CWnd::InvalidateRect(const CRect* rect, BOOL)
{
    QWidget* w = WidgetOf(this) ? clientWidgetOf(WidgetOf(this)) : nullptr;
    if (!w)
        return;
    if (rect)
        w->update(rect->left, rect->top, rect->Width(), rect->Height());
    else
        w->update();
}

void CWnd::UpdateWindow()
{
    if (QWidget* w = WidgetOf(this))
        w->repaint();
}

void CWnd::SetActiveWindow()
{
    if (QWidget* w = WidgetOf(this)) {
        raiseWidget(w);
        w->activateWindow();
    }
}

void CWnd::SetOwner(CWnd* owner)
{
    if (m_impl)
        m_impl->ownerWindow = owner ? owner->GetSafeHwnd() : nullptr;
}

CWnd* CWnd::GetOwner() const { return m_impl ? FromHandle(m_impl->ownerWindow) : nullptr; }

namespace {
bool layoutHolds(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || layoutHolds(item->layout(), widget))
            return true;
    }
    return false;
}

bool inParentLayout(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return parent && layoutHolds(parent->layout(), widget);
}
} // namespace

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags)
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return FALSE;
    if (!(flags & SWP_NOMOVE))
        w->move(x, y);
    if (!(flags & SWP_NOSIZE)) {
        prepareWindowSize(w, QSize(cx, cy));
        // A control laid out by its dialog that keeps its place takes the
        // size in its layout cell, so that the layout does not undo it.
        if ((flags & SWP_NOMOVE) && !w->isWindow() && inParentLayout(w))
            w->setFixedSize(std::max(cx, 0), std::max(cy, 0));
        else
            w->resize(std::max(cx, 0), std::max(cy, 0));
    }
    if (!(flags & SWP_NOZORDER))
        raiseWidget(w);
    return TRUE;
}

void PlaceWindowScrollBars(CWnd* wnd)
{
    WindowImpl* impl = wnd->Impl();
    QWidget* host = WidgetOf(wnd);
    if (!impl || !host)
        return;
    const WindowImpl::ScrollBar& h = impl->scroll[SB_HORZ];
    const WindowImpl::ScrollBar& v = impl->scroll[SB_VERT];
    const int e = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int width = host->width();
    const int height = host->height();
    if (v.widget)
        v.widget->setGeometry(width - e, 0, e, height - (h.shown ? e : 0));
    if (h.widget)
        h.widget->setGeometry(0, height - e, width - (v.shown ? e : 0), e);
}

namespace {
WindowImpl::ScrollBar* windowScrollBar(const CWnd* wnd, int bar)
{
    WindowImpl* impl = wnd->Impl();
    if (!impl || (bar != SB_HORZ && bar != SB_VERT))
        return nullptr;
    return &impl->scroll[bar];
}
} // namespace

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL)
{
    if (WindowImpl::ScrollBar* b = windowScrollBar(this, bar)) {
        b->min = minPos;
        b->max = std::max(minPos, maxPos);
        b->pos = std::clamp(b->pos, b->min, b->max);
        if (b->widget) {
            QSignalBlocker quiet(b->widget);
            b->widget->setRange(b->min, b->max);
            b->widget->setValue(b->pos);
        }
    }
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const
{
    const WindowImpl::ScrollBar* b = windowScrollBar(this, bar);
    if (minPos)
        *minPos = b ? b->min : 0;
    if (maxPos)
        *maxPos = b ? b->max : 0;
}

int CWnd::SetScrollPos(int bar, int pos, BOOL)
{
    WindowImpl::ScrollBar* b = windowScrollBar(this, bar);
    if (!b)
        return 0;
    int was = b->pos;
    b->pos = std::clamp(pos, b->min, b->max);
    if (b->widget) {
        QSignalBlocker quiet(b->widget);
        b->widget->setValue(b->pos);
    }
    return was;
}

int CWnd::GetScrollPos(int bar) const
{
    const WindowImpl::ScrollBar* b = windowScrollBar(this, bar);
    return b ? b->pos : 0;
}

namespace {
// The scroll code of a user's action on a bar (-1 for none).
int windowScrollCode(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
        return SB_THUMBTRACK;
    default:
        return -1;
    }
}
} // namespace

void CWnd::EnableScrollBarCtrl(int bar, BOOL enable)
{
    WindowImpl::ScrollBar* b = windowScrollBar(this, bar);
    QWidget* host = WidgetOf(this);
    if (!b || !host)
        return;
    b->shown = enable != FALSE;
    if (b->shown && !b->widget) {
        auto* widget = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, host);
        widget->setRange(b->min, b->max);
        widget->setValue(b->pos);
        HWND hwnd = GetSafeHwnd();
        // The user's action becomes a scroll message; the window then
        // decides where the bar stands.
        QObject::connect(widget, &QAbstractSlider::actionTriggered, widget, [hwnd, bar, widget](int action) {
            CWnd* wnd = CWnd::FromHandle(hwnd);
            int code = windowScrollCode(action);
            if (!wnd || code < 0)
                return;
            UINT thumb = UINT(widget->sliderPosition()) & 0xFFFF;
            wnd->SendMessage(bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, WPARAM(UINT(code) | (thumb << 16)), 0);
            if (CWnd::FromHandle(hwnd) == wnd)
                widget->setSliderPosition(wnd->GetScrollPos(bar));
        });
        b->widget = widget;
    }
    if (b->widget)
        b->widget->setVisible(b->shown);
    PlaceWindowScrollBars(this);
}

bool CWnd::IsScrollBarShown(int bar) const
{
    const WindowImpl::ScrollBar* b = windowScrollBar(this, bar);
    return b && b->shown;
}

void CWnd::ScrollWindow(int dx, int dy)
{
    if (QWidget* w = WidgetOf(this))
        w->scroll(dx, dy, w->rect()); // the scroll bars stay
}

void CWnd::BringWindowToTop()
{
    if (QWidget* w = WidgetOf(this))
        raiseWidget(w);
}

BOOL CWnd::IsChild(const CWnd* other) const
{
    QWidget* w = WidgetOf(this);
    QWidget* o = WidgetOf(other);
    return w && o && w != o && w->isAncestorOf(o);
}

UINT CWnd::SetTimer(UINT id, UINT elapseMs)
{
    if (!IsWindow())
        return 0;
    AddWindowTimer(GetSafeHwnd(), id, elapseMs);
    return id ? id : 1;
}

BOOL CWnd::KillTimer(UINT id) { return IsWindow() && RemoveWindowTimer(GetSafeHwnd(), id) ? TRUE : FALSE; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return IsWindow() ? WindowProc(message, wParam, lParam) : 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow())
        return FALSE;
    PostWindowMessage(GetSafeHwnd(), message, wParam, lParam);
    return TRUE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep)
{
    std::vector<HWND> children;
    for (auto& [h, wnd] : liveWindows())
        if (wnd != this && wnd->GetParent() == this)
            children.push_back(h);
    for (HWND h : children)
        if (CWnd* child = FromHandle(h)) {
            child->SendMessage(message, wParam, lParam);
            if (deep && FromHandle(h) == child)
                child->SendMessageToDescendants(message, wParam, lParam, TRUE);
        }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(UINT(wParam), CPoint(int(short(lParam & 0xFFFF)), int(short((lParam >> 16) & 0xFFFF))));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(UINT(wParam), CPoint(int(short(lParam & 0xFFFF)), int(short((lParam >> 16) & 0xFFFF))));
        return 0;
    case WM_KEYUP:
        OnKeyUp(UINT(wParam), UINT(lParam & 0xFFFF), UINT(lParam >> 16));
        return 0;
    case WM_CHAR:
        OnChar(UINT(wParam), UINT(lParam & 0xFFFF), UINT(lParam >> 16));
        return 0;
    case WM_SIZE:
        OnSize(UINT(wParam), int(lParam & 0xFFFF), int((lParam >> 16) & 0xFFFF));
        return 0;
    case WM_TIMER:
        OnTimer(UINT(wParam));
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        CWnd* bar = FromHandle(reinterpret_cast<HWND>(lParam));
        if (message == WM_HSCROLL)
            OnHScroll(UINT(wParam & 0xFFFF), UINT((wParam >> 16) & 0xFFFF), bar);
        else
            OnVScroll(UINT(wParam & 0xFFFF), UINT((wParam >> 16) & 0xFFFF), bar);
        return 0;
    }
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_SYSCOMMAND:
        OnSysCommand(UINT(wParam), lParam);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(UINT(wParam), UINT(lParam & 0xFFFF), UINT(lParam >> 16));
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(UINT(wParam), CPoint(int(short(lParam & 0xFFFF)), int(short((lParam >> 16) & 0xFFFF))));
        return 0;
    case WM_SHOWWINDOW:
        OnShowWindow(BOOL(wParam), UINT(lParam));
        return 0;
    case WM_IDLEUPDATECMDUI:
        OnIdleUpdateCmdUI();
        return 0;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result))
            return result;
        return DefWindowProc(message, wParam, lParam);
    }
    default:
        return DefWindowProc(message, wParam, lParam);
    }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ControlDefWindowProc(this, message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

int CWnd::OnCreate() { return 0; }

void CWnd::OnClose() { DestroyWindow(); }

void CWnd::OnPaint()
{
    // Validates the window without drawing anything.
    CPaintDC dc(this);
}

BOOL CWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CWnd::OnSize(UINT, int, int) {}

void CWnd::OnLButtonUp(UINT flags, CPoint point)
{
    DefWindowProc(WM_LBUTTONUP, flags, LPARAM(((point.y & 0xFFFF) << 16) | (point.x & 0xFFFF)));
}

void CWnd::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    DefWindowProc(WM_KEYUP, key, LPARAM((LPARAM(flags) << 16) | (repeat & 0xFFFF)));
}

void CWnd::OnChar(UINT ch, UINT repeat, UINT flags)
{
    DefWindowProc(WM_CHAR, ch, LPARAM((LPARAM(flags) << 16) | (repeat & 0xFFFF)));
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    UINT id = UINT(wParam & 0xFFFF);
    UINT code = UINT((wParam >> 16) & 0xFFFF);
    if (code != 0)
        return DispatchNotify(id, code);
    // In help mode a command that reaches a frame shows its topic instead.
    if (CWinApp* app = AfxGetApp(); app && app->IsInHelpMode() && dynamic_cast<CFrameWnd*>(this)) {
        app->ExitHelpMode();
        app->WinHelp(HID_BASE_COMMAND + id);
        return TRUE;
    }
    // The frame routes commands on to its views, documents and the
    // application; a plain window handles its own.
    return OnCmdMsg(id, nullptr);
}

// ---- globals ----

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

BOOL GetCursorPos(CPoint* point)
{
    if (!point)
        return FALSE;
    const QPoint p = QCursor::pos();
    *point = CPoint(p.x(), p.y());
    return TRUE;
}

bool SendLeftMouse(CWnd* wnd, UINT message, CPoint point)
{
    QWidget* widget = wnd ? WidgetOf(wnd) : nullptr;
    if (!widget)
        return false;
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons held = Qt::LeftButton;
    if (message == WM_LBUTTONDOWN) {
        type = QEvent::MouseButtonPress;
        button = Qt::LeftButton;
    } else if (message == WM_LBUTTONUP) {
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        held = Qt::NoButton;
    } else if (message != WM_MOUSEMOVE) {
        return false;
    }
    const QPointF at(point.x, point.y);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    return true;
}

int ShowCursor(BOOL show)
{
    static int count = 0;
    const bool wasHidden = count < 0;
    count += show ? 1 : -1;
    const bool hidden = count < 0;
    if (hidden != wasHidden && QApplication::instance()) {
        if (hidden)
            QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        else
            QApplication::restoreOverrideCursor();
    }
    return count;
}

CWnd* GetFocusWindow()
{
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (CWnd* wnd = WindowFromWidget(w)) {
            // A control of a template that no object owns yet: its
            // wrapper, made by the window it is in.
            if (w != focus && focus->parentWidget() == w) {
                bool numbered = false;
                int id = focus->objectName().toInt(&numbered);
                CWnd* wrapper = numbered ? wnd->GetDlgItem(id) : nullptr;
                if (wrapper && WidgetOf(wrapper) == focus)
                    return wrapper;
            }
            return wnd;
        }
    return nullptr;
}

namespace {
int g_inputModifiers = 0;
int g_inputButtons = 0;
} // namespace

void CWnd::TrackMouseMoves(BOOL on)
{
    if (QWidget* widget = WidgetOf(this))
        widget->setMouseTracking(on != FALSE);
}

CWnd* CWnd::SetCapture()
{
    CWnd* previous = g_captureWindow;
    g_captureWindow = this;
    return previous;
}

BOOL CWnd::ReleaseCapture()
{
    g_captureWindow = nullptr;
    return TRUE;
}

CWnd* CWnd::GetCapture() { return g_captureWindow; }

void SetInputModifiers(int modifiers) { g_inputModifiers = modifiers; }

void SetInputButtons(int buttons) { g_inputButtons = buttons; }

short GetKeyState(int key)
{
    if (key == VK_LBUTTON)
        return (g_inputButtons & int(Qt::LeftButton)) ? short(-128) : short(0);
    int mask = key == VK_SHIFT     ? int(Qt::ShiftModifier)
               : key == VK_CONTROL ? int(Qt::ControlModifier)
               : key == VK_MENU    ? int(Qt::AltModifier)
                                   : 0;
    return (g_inputModifiers & mask) ? short(-128) : short(0);
}

CWnd* GetActiveWindow()
{
    QWidget* w = QApplication::activeWindow();
    return w ? WindowFromWidget(w) : nullptr;
}

CRect GetDesktopRect()
{
    InitWidgetLayer();
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return CRect(0, 0, 800, 600);
    QRect g = s->geometry();
    return CRect(0, 0, g.width(), g.height());
}
