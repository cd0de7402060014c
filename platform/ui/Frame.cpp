#include "platform/ui/Frame.h"

#include "platform/base/ResourceStrings.h"
#include "platform/ui/Bars.h"
#include "platform/ui/DocView.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MenuData.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WinApp.h"

#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <utility>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

namespace {

// The Ctrl, Shift and Alt keys of an accelerator, as bits.
enum : UINT { kAccelControl = 1, kAccelShift = 2, kAccelAlt = 4 };

UINT heldModifiers()
{
    return (GetKeyState(VK_CONTROL) < 0 ? kAccelControl : 0) | (GetKeyState(VK_SHIFT) < 0 ? kAccelShift : 0) |
           (GetKeyState(VK_MENU) < 0 ? kAccelAlt : 0);
}

AcceleratorHandler& acceleratorHandler()
{
    static AcceleratorHandler handler;
    return handler;
}

// A new top-level frame stands in the middle of the desktop, at four fifths
// of its size, until it is placed.
void placeByDefault(QWidget* w)
{
    CRect desktop = GetDesktopRect();
    int width = desktop.Width() * 4 / 5;
    int height = desktop.Height() * 4 / 5;
    w->setGeometry((desktop.Width() - width) / 2, (desktop.Height() - height) / 2, width, height);
}

// A child window of the workspace. It keeps the rectangle it had before it
// was maximised or minimised, which is the one it comes back to. (The
// toolkit's own notes of the state before a change are not kept to: the
// workspace repeats them as it activates its windows.)
class ChildSubWindow : public QMdiSubWindow {
public:
    QRect restored;

protected:
    void changeEvent(QEvent* event) override
    {
        // The state is new, the rectangle not yet.
        if (event->type() == QEvent::WindowStateChange) {
            const bool apart = windowState() & (Qt::WindowMaximized | Qt::WindowMinimized);
            if (apart && !m_apart)
                restored = geometry();
            m_apart = apart;
        }
        QMdiSubWindow::changeEvent(event);
    }

private:
    bool m_apart = false;
};

// The client area of a frame: the view (or the MDI area) fills it.
QWidget* makeClient(QWidget* parent)
{
    auto* client = new HostWidget(parent);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return client;
}

class MdiArea : public QMdiArea {
public:
    explicit MdiArea(CMDIFrameWnd* frame) : m_frame(frame)
    {
        connect(this, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            CWnd* wnd = sub ? WindowFromWidget(sub) : nullptr;
            m_frame->HandleChildActivated(dynamic_cast<CMDIChildWnd*>(wnd));
        });
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QMdiArea::paintEvent(event);
        CDC dc;
        if (dc.BeginPaint(viewport())) {
            m_frame->OnPaintMDIClient(&dc, CRect(0, 0, viewport()->width(), viewport()->height()));
            dc.EndPaint();
        }
    }

private:
    CMDIFrameWnd* m_frame;
};

// As the MDI frame's window becomes active, a frame that holds no focus of
// its own (disabling it took the focus, as does a control that went away)
// gives it to its active child window. Left to itself the toolkit gives it
// to the first control that takes one, a tool-bar box or another project's
// window, and that project's window becomes the active one.
class ActiveChildFocus : public QObject {
public:
    ActiveChildFocus(QWidget* window, CMDIFrameWnd* frame) : QObject(window), m_frame(frame) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowActivate || watched != parent())
            return false;
        QWidget* focus = static_cast<QWidget*>(watched)->focusWidget();
        if (focus && focus->isVisible() && focus->isEnabled())
            return false;
        QWidget* child = WidgetOf(m_frame->MDIGetActive());
        if (child && child->isVisible() && child->isEnabled())
            child->setFocus(Qt::ActiveWindowFocusReason);
        return false;
    }

private:
    CMDIFrameWnd* m_frame;
};

// Fills a Qt menu from a menu handle, after the update handlers ran.
void fillMenu(QMenu* qmenu, HMENU handle, CFrameWnd* frame);

// The status bar of the target's frame shows a menu item's prompt; 0 for
// the idle prompt once the menu is gone.
void showMenuPrompt(HWND target, UINT id)
{
    CWnd* wnd = CWnd::FromHandle(target);
    auto* frame = dynamic_cast<CFrameWnd*>(wnd);
    if (!frame)
        frame = CFrameWnd::GetParentFrameOf(wnd);
    if (frame)
        frame->ShowCommandPrompt(id);
}

// Leaving a menu brings the idle prompt back.
void endPromptsWith(QMenu* menu, HWND target)
{
    QObject::connect(menu, &QMenu::aboutToHide, menu, [target] { showMenuPrompt(target, 0); });
}

// An item of a menu: its command goes to the target window as a posted
// WM_COMMAND.
QAction* makeAction(QObject* parent, const MenuItemData& item, HWND target)
{
    auto* action = new QAction(ToQString(item.text), parent);
    action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    if (item.flags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    if (item.flags & MF_DEFAULT) {
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
    }
    UINT id = item.id;
    action->setData(QVariant(id));
    QObject::connect(action, &QAction::triggered, action, [id, target] {
        if (CWnd* f = CWnd::FromHandle(target))
            f->PostMessage(WM_COMMAND, id, 0);
    });
    // The highlighted item's prompt shows in the status bar.
    QObject::connect(action, &QAction::hovered, action, [id, target] { showMenuPrompt(target, id); });
    return action;
}

QAction* makeAction(QObject* parent, const MenuItemData& item, CFrameWnd* frame)
{
    return makeAction(parent, item, frame->GetSafeHwnd());
}

// The items of a menu handle; a frame's update handlers set a popup's
// items again each time it opens. Without a frame the commands go to the
// target as they stand.
void addItems(QMenu* qmenu, HMENU__* m, CFrameWnd* frame, HWND target)
{
    for (const MenuItemData& item : m->items) {
        if (item.flags & MF_SEPARATOR) {
            qmenu->addSeparator();
        } else if (item.popup) {
            QMenu* sub = qmenu->addMenu(ToQString(item.text));
            sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
            if (frame) {
                HMENU handle = item.popup;
                HWND hwnd = frame->GetSafeHwnd();
                QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, handle, hwnd] {
                    if (auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(hwnd)))
                        fillMenu(sub, handle, f);
                });
            }
            // Filled now as well, so the structure can be walked at once.
            addItems(sub, item.popup, frame, target);
        } else {
            qmenu->addAction(makeAction(qmenu, item, target));
        }
    }
}

void addItems(QMenu* qmenu, HMENU__* m, CFrameWnd* frame) { addItems(qmenu, m, frame, frame->GetSafeHwnd()); }

void fillMenu(QMenu* qmenu, HMENU handle, CFrameWnd* frame)
{
    if (!IsMenu(handle))
        return;
    frame->UpdateMenuCmdUI(CMenu::FromHandle(handle));
    qmenu->clear();
    addItems(qmenu, handle, frame);
}

// The window menu is the popup that holds a window command ("New Window",
// "Cascade" ...).
bool isWindowMenu(HMENU handle)
{
    if (!IsMenu(handle))
        return false;
    return std::any_of(handle->items.begin(), handle->items.end(), [](const MenuItemData& item) {
        return !item.popup && item.id >= ID_WINDOW_NEW && item.id <= ID_WINDOW_NEW + 15;
    });
}

// An MDI frame's window menu lists its open child windows after a
// separator: "&1 " and the title for the first nine, the active one
// checked; choosing one brings it forward, restored when minimised.
void addWindowList(QMenu* qmenu, HMENU handle, CFrameWnd* frame)
{
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(frame);
    if (!mdi || !isWindowMenu(handle))
        return;
    std::vector<CMDIChildWnd*> children = mdi->GetMDIChildren();
    children.erase(
        std::remove_if(children.begin(), children.end(), [](CMDIChildWnd* child) { return !child->IsWindowVisible(); }),
        children.end());
    if (children.empty())
        return;
    qmenu->addSeparator();
    const CMDIChildWnd* active = mdi->MDIGetActive();
    const HWND frameHandle = mdi->GetSafeHwnd();
    int number = 0;
    for (CMDIChildWnd* child : children) {
        ++number;
        const QString title = ToQString(child->GetWindowText());
        QAction* action = qmenu->addAction(number <= 9 ? QString("&%1 %2").arg(number).arg(title)
                                                       : QString("%1 %2").arg(number).arg(title));
        action->setCheckable(true);
        action->setChecked(child == active);
        const HWND childHandle = child->GetSafeHwnd();
        QObject::connect(action, &QAction::triggered, action, [frameHandle, childHandle] {
            auto* f = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(frameHandle));
            auto* c = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(childHandle));
            if (!f || !c)
                return;
            if (c->IsIconic())
                c->MDIRestore();
            f->MDIActivate(c);
        });
    }
}

void renderMenuBar(QMenuBar* bar, HMENU handle, CFrameWnd* frame)
{
    bar->clear();
    if (!IsMenu(handle))
        return;
    for (const MenuItemData& item : handle->items) {
        if (item.flags & MF_SEPARATOR)
            continue;
        if (item.popup) {
            QMenu* sub = bar->addMenu(ToQString(item.text));
            sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
            HMENU popup = item.popup;
            HWND hwnd = frame->GetSafeHwnd();
            endPromptsWith(sub, hwnd);
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, popup, hwnd] {
                if (auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(hwnd))) {
                    fillMenu(sub, popup, f);
                    addWindowList(sub, popup, f);
                }
            });
            addItems(sub, item.popup, frame);
        } else {
            bar->addAction(makeAction(bar, item, frame));
        }
    }
}

PopupMenuHandler& popupMenuHandler()
{
    static PopupMenuHandler handler;
    return handler;
}

CString firstLine(const CString& text)
{
    int nl = text.Find('\n');
    return nl < 0 ? text : text.Left(nl);
}

} // namespace

// ---- CFrameWnd ----

CFrameWnd::CFrameWnd() { OnBarCommand(ID_VIEW_STATUS_BAR, AFX_IDW_STATUS_BAR); }

void CFrameWnd::OnBarCommand(UINT commandId, UINT barId)
{
    // The bar of this frame or of the nearest frame above it.
    auto find = [this, barId]() -> std::pair<CFrameWnd*, CControlBar*> {
        for (CFrameWnd* f = this; f; f = f->GetParentFrame())
            if (CControlBar* bar = f->GetControlBar(barId))
                return {f, bar};
        return {nullptr, nullptr};
    };
    OnCommandEx(commandId, [find] {
        auto [frame, bar] = find();
        if (!bar)
            return false;
        frame->ShowControlBar(bar, !bar->IsVisible(), FALSE);
        return true;
    });
    OnUpdateCommand(commandId, [find](CCmdUI& ui) {
        CControlBar* bar = find().second;
        ui.Enable(bar != nullptr);
        ui.SetCheck(bar && bar->IsVisible() ? 1 : 0);
    });
}

CFrameWnd::~CFrameWnd()
{
    if (IsMenu(m_hMenuDefault)) {
        CMenu m;
        m.Attach(m_hMenuDefault);
    }
}

BOOL CFrameWnd::CreateFrameWindow(UINT, DWORD style, CWnd* parent)
{
    auto* w = new QMainWindow(WidgetOf(parent), Qt::Window);
    w->setObjectName(ControlObjectName(0));
    (void)style;
    placeByDefault(w);
    Attach(MakeWindowImpl(this, w, true));
    m_client = new CWnd;
    QWidget* client = makeClient(w);
    w->setCentralWidget(client);
    AttachWindowImpl(m_client, MakeWindowImpl(m_client, client, false));
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (IsWindow())
        return FALSE;
    if (!InitWidgetLayer())
        return FALSE;
    m_dwStyle = style;
    m_strTitle = firstLine(LoadResString(resourceId));
    if (!CreateFrameWindow(resourceId, style, parent))
        return FALSE;
    if (!dynamic_cast<CMDIChildWnd*>(this)) {
        CMenu menu;
        if (menu.LoadMenu(resourceId)) {
            m_hMenuDefault = menu.Detach();
            m_shownMenu = m_hMenuDefault;
        }
    }
    InstallAccelerators(resourceId);
    if (OnCreate() == -1 || !OnCreateClient(context)) {
        DestroyWindow();
        return FALSE;
    }
    WidgetOf(this)->setWindowTitle(ToQString(m_strTitle));
    DrawMenuBar();
    return TRUE;
}

void CFrameWnd::InstallAccelerators(UINT resourceId)
{
    m_accelerators.clear();
    const AcceleratorTemplate* table = FindAcceleratorTemplate(resourceId);
    if (!table)
        return;
    for (const auto& [keys, id] : table->keys) {
        const QKeySequence sequence = QKeySequence::fromString(ToQString(keys), QKeySequence::PortableText);
        if (sequence.isEmpty())
            continue;
        const QKeyCombination combination = sequence[0];
        const Qt::KeyboardModifiers held = combination.keyboardModifiers();
        const UINT modifiers = (held & Qt::ControlModifier ? kAccelControl : 0) |
                               (held & Qt::ShiftModifier ? kAccelShift : 0) | (held & Qt::AltModifier ? kAccelAlt : 0);
        m_accelerators.push_back({VirtualKeyOf(combination.key()), modifiers, id});
    }
}

BOOL CFrameWnd::TranslateAccelerator(const MSG* msg)
{
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    const UINT held = heldModifiers();
    for (const AcceleratorKey& a : m_accelerators) {
        if (a.key != UINT(msg->wParam) || a.modifiers != held)
            continue;
        // The command goes where the menu's would: to the top frame, which
        // routes it to the active view. A disabled command's key is no
        // accelerator at that moment and goes on to the focused window
        // (Ctrl+Left moves a text caret where nothing can be aligned).
        auto* top = dynamic_cast<CFrameWnd*>(GetTopLevelParent());
        CFrameWnd* target = top ? top : this;
        CCmdUI ui;
        ui.m_nID = a.command;
        ui.DoUpdate(target, true);
        if (!ui.m_enabled)
            return FALSE;
        if (!acceleratorHandler() || !acceleratorHandler()(a.command))
            target->SendMessage(WM_COMMAND, a.command, 0);
        return TRUE;
    }
    return FALSE;
}

AcceleratorHandler SetAcceleratorHandler(AcceleratorHandler handler)
{
    AcceleratorHandler previous = std::move(acceleratorHandler());
    acceleratorHandler() = std::move(handler);
    return previous;
}

BOOL CFrameWnd::OnCreateClient(CCreateContext* context)
{
    if (context && context->m_pNewViewClass)
        return CreateView(context) != nullptr;
    return TRUE;
}

CView* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    CObject* obj = context->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CView*>(obj);
    if (!view) {
        delete obj;
        return nullptr;
    }
    if (!view->CreateView(this, id, context)) {
        // A view that failed deletes itself when its window went.
        return nullptr;
    }
    return view;
}

CView* CFrameWnd::GetActiveView() const { return m_pViewActive; }

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* old = m_pViewActive;
    if (view == old)
        return;
    m_pViewActive = view;
    if (notify) {
        if (old && CWnd::FromHandle(old->GetSafeHwnd()) == old)
            old->OnActivateView(FALSE, view, old);
        if (view)
            view->OnActivateView(TRUE, view, old);
    }
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1)
        nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    if (nCmdShow != SW_HIDE)
        SetActiveWindow();
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    if (!GetActiveView()) {
        for (CView* view : doc ? doc->GetViews() : std::vector<CView*>())
            if (view->GetParentFrame() == this) {
                SetActiveView(view, FALSE);
                break;
            }
    }
    if (doc) {
        std::vector<CView*> views = doc->GetViews();
        for (CView* view : views)
            if (view->GetParentFrame() == this)
                view->OnInitialUpdate();
    }
    if (makeVisible) {
        if (CView* view = GetActiveView())
            view->OnActivateView(TRUE, view, view);
        ActivateFrame();
    }
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return;
    CString title = m_strTitle;
    CDocument* doc = GetActiveDocument();
    if (addToTitle && (m_dwStyle & FWS_ADDTOTITLE) && doc) {
        if (title.IsEmpty())
            title = doc->GetTitle();
        else
            title = doc->GetTitle() + " - " + title;
    }
    w->setWindowTitle(ToQString(title));
}

CMenu* CFrameWnd::GetMenu() const { return CMenu::FromHandle(m_shownMenu); }

BOOL CFrameWnd::SetMenu(CMenu* menu)
{
    m_shownMenu = menu ? menu->m_hMenu : nullptr;
    m_drawnMenuChanges = ~0u;
    DrawMenuBar();
    return TRUE;
}

void CFrameWnd::DrawMenuBar()
{
    auto* w = qobject_cast<QMainWindow*>(WidgetOf(this));
    if (!w)
        return;
    renderMenuBar(w->menuBar(), m_shownMenu, this);
    m_drawnMenuChanges = CMenu::ChangeCount();
}

void CFrameWnd::UpdateMenuCmdUI(CMenu* menu)
{
    if (!menu)
        return;
    int n = menu->GetMenuItemCount();
    for (int i = 0; i < n; ++i) {
        UINT id = menu->GetMenuItemID(i);
        if (id == UINT(-1)) {
            // A popup: the update of its first command may enable or
            // disable the popup itself; without such a handler it stays.
            CMenu* sub = menu->GetSubMenu(i);
            UINT first = sub && sub->GetMenuItemCount() > 0 ? sub->GetMenuItemID(0) : 0;
            if (first == 0 || first == UINT(-1))
                continue;
            CCmdUI popup;
            popup.m_nID = first;
            popup.m_nIndex = UINT(i);
            popup.m_pMenu = menu;
            popup.m_pSubMenu = sub;
            popup.DoUpdate(this, false);
            if (popup.m_enableChanged)
                menu->EnableMenuItem(UINT(i), MF_BYPOSITION | (popup.m_enabled ? MF_ENABLED : MF_GRAYED));
            continue;
        }
        if (id == 0)
            continue;
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_nIndex = UINT(i);
        ui.m_pMenu = menu;
        ui.DoUpdate(this, true);
        if (ui.m_enableChanged)
            menu->EnableMenuItem(UINT(i), MF_BYPOSITION | (ui.m_enabled ? MF_ENABLED : MF_GRAYED));
        if (ui.m_checkChanged)
            menu->CheckMenuItem(UINT(i), MF_BYPOSITION | (ui.m_check ? MF_CHECKED : MF_UNCHECKED));
        if (ui.m_textChanged)
            menu->SetMenuItemText(UINT(i), MF_BYPOSITION, ui.m_text);
    }
}

CFrameWnd* CFrameWnd::GetParentFrameOf(const CWnd* wnd)
{
    for (CWnd* p = wnd ? wnd->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* f = dynamic_cast<CFrameWnd*>(p))
            return f;
    return nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, CCmdUI* pUI)
{
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(id, pUI))
        return TRUE;
    if (CWnd::OnCmdMsg(id, pUI))
        return TRUE;
    if (!GetParentFrame())
        if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(id, pUI))
            return TRUE;
    return FALSE;
}

bool CFrameWnd::TakesKeysOf(HWND hwnd) const
{
    QWidget* own = WidgetOf(this);
    CWnd* wnd = CWnd::FromHandle(hwnd);
    QWidget* pressed = wnd ? WidgetOf(wnd) : nullptr;
    if (!own || !pressed)
        return false;
    // A modal window over the frame keeps the keys, and so does any
    // dialog: its keys are its own. The windows of the frame's bars pass
    // theirs on.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != own->window() && !modal->isAncestorOf(own))
        return false;
    QWidget* top = pressed->window();
    return top == own->window() || top->windowType() != Qt::Dialog;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) { return TakesKeysOf(msg->hwnd) && TranslateAccelerator(msg); }

void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return;
    if (app && app->m_pMainWnd == this) {
        for (auto& t : app->GetDocTemplates())
            if (!t->SaveAllModified())
                return;
        for (auto& t : app->GetDocTemplates())
            t->CloseAllDocuments(FALSE);
        DestroyWindow();
        return;
    }
    if (doc) {
        // The last frame of a document closes the document.
        bool other = false;
        for (CView* view : doc->GetViews())
            if (view->GetParentFrame() != this)
                other = true;
        if (!other) {
            doc->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    m_pViewActive = nullptr;
    if (m_client) {
        m_client->DestroyWindow();
        delete m_client;
        m_client = nullptr;
    }
}

void CFrameWnd::PostNcDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    delete this;
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    if (m_drawnMenuChanges != CMenu::ChangeCount())
        DrawMenuBar();
    UpdateControlBars();
}

// ---- CMDIFrameWnd ----

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::CreateFrameWindow(UINT, DWORD, CWnd* parent)
{
    auto* w = new QMainWindow(WidgetOf(parent), Qt::Window);
    placeByDefault(w);
    Attach(MakeWindowImpl(this, w, true));
    auto* area = new MdiArea(this);
    area->setObjectName(QStringLiteral("MDIClient"));
    // The client area scrolls to a child window that reaches past it.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    w->setCentralWidget(area);
    w->installEventFilter(new ActiveChildFocus(w, this));
    return TRUE;
}

namespace {

QMdiArea* mdiArea(const CMDIFrameWnd* frame)
{
    auto* w = qobject_cast<QMainWindow*>(WidgetOf(frame));
    return w ? qobject_cast<QMdiArea*>(w->centralWidget()) : nullptr;
}

} // namespace

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(m_activeChild));
    if (maximized)
        *maximized = child && child->IsZoomed();
    return child;
}

void CMDIFrameWnd::MDIActivate(CWnd* child)
{
    ++m_programActivations;
    activate(child);
}

void CMDIFrameWnd::MDIReturnTo(CMDIChildWnd* child) { activate(child); }

void CMDIFrameWnd::activate(CWnd* child)
{
    QMdiArea* area = mdiArea(this);
    auto* sub = qobject_cast<QMdiSubWindow*>(WidgetOf(child));
    if (area && sub)
        area->setActiveSubWindow(sub);
    // Without a visible window Qt activates nothing: take it ourselves.
    if (auto* c = dynamic_cast<CMDIChildWnd*>(child); c && MDIGetActive() != c)
        HandleChildActivated(c);
}

void CMDIFrameWnd::MDICascade()
{
    if (QMdiArea* area = mdiArea(this))
        area->cascadeSubWindows();
}

void CMDIFrameWnd::MDITile()
{
    if (QMdiArea* area = mdiArea(this))
        area->tileSubWindows();
}

void CMDIFrameWnd::MDINext()
{
    if (QMdiArea* area = mdiArea(this))
        area->activateNextSubWindow();
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetMDIChildren() const
{
    std::vector<CMDIChildWnd*> out;
    if (QMdiArea* area = mdiArea(this))
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            if (auto* c = dynamic_cast<CMDIChildWnd*>(WindowFromWidget(sub)))
                out.push_back(c);
    return out;
}

void CMDIFrameWnd::HandleChildActivated(CMDIChildWnd* child)
{
    if (!child) {
        // Qt reports no active child while its windows are hidden or the
        // application is inactive; a child that still exists stays active.
        if (MDIGetActive())
            return;
    }
    setActiveChild(child);
}

void CMDIFrameWnd::setActiveChild(CMDIChildWnd* child)
{
    // By handle: a child that was destroyed while active is no longer
    // found, yet it still has to give way (to none, the frame's own menu).
    HWND handle = child ? child->GetSafeHwnd() : nullptr;
    if (handle == m_activeChild)
        return;
    CMDIChildWnd* old = MDIGetActive();
    m_activeChild = handle;
    if (handle) {
        std::erase(m_activationOrder, handle);
        m_activationOrder.insert(m_activationOrder.begin(), handle);
    }
    if (old)
        old->OnMDIActivate(FALSE, child, old);
    if (child)
        child->OnMDIActivate(TRUE, child, old);
    OnUpdateFrameMenu(nullptr);
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::HandleChildClosing(CMDIChildWnd* closing)
{
    const HWND handle = closing ? closing->GetSafeHwnd() : nullptr;
    if (!handle)
        return;
    std::erase(m_activationOrder, handle);
    if (handle != m_activeChild)
        return;
    // The window used before: the most recently active child that
    // remains, then those never active, the newest first; a visible one
    // before a hidden one.
    const std::vector<CMDIChildWnd*> children = GetMDIChildren();
    std::vector<CMDIChildWnd*> candidates;
    for (HWND h : m_activationOrder)
        if (auto* c = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(h));
            c && std::find(children.begin(), children.end(), c) != children.end())
            candidates.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (*it != closing && std::find(candidates.begin(), candidates.end(), *it) == candidates.end())
            candidates.push_back(*it);
    auto next =
        std::find_if(candidates.begin(), candidates.end(), [](CMDIChildWnd* c) { return c->IsWindowVisible(); });
    if (next == candidates.end())
        next = candidates.begin();
    if (next != candidates.end())
        activate(*next);
    else
        setActiveChild(nullptr);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CView* CMDIFrameWnd::GetActiveView() const
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, CCmdUI* pUI)
{
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, pUI))
        return TRUE;
    if (CWnd::OnCmdMsg(id, pUI))
        return TRUE;
    if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(id, pUI))
        return TRUE;
    return FALSE;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg)
{
    // Wherever the key was pressed in the frame (a view, a tool bar's
    // control, a floating palette), the active child's keys come first,
    // then the frame's own.
    if (!TakesKeysOf(msg->hwnd))
        return FALSE;
    CMDIChildWnd* child = MDIGetActive();
    return (child && child->TranslateAccelerator(msg)) || TranslateAccelerator(msg);
}

void CMDIFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app) {
        for (auto& t : app->GetDocTemplates())
            if (!t->SaveAllModified())
                return;
        for (auto& t : app->GetDocTemplates())
            t->CloseAllDocuments(FALSE);
    }
    DestroyWindow();
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU menuAlt)
{
    HMENU menu = menuAlt;
    if (!menu) {
        CMDIChildWnd* child = MDIGetActive();
        menu = child && IsMenu(child->m_hMenuShared) ? child->m_hMenuShared : m_hMenuDefault;
    }
    if (menu != m_shownMenu)
        SetMenu(CMenu::FromHandle(menu));
}

void CMDIFrameWnd::InvalidateMDIClient()
{
    if (QMdiArea* area = mdiArea(this))
        area->viewport()->update();
}

CRect CMDIFrameWnd::GetMDIClientRect() const
{
    QMdiArea* area = mdiArea(this);
    return area ? CRect(0, 0, area->viewport()->width(), area->viewport()->height()) : CRect();
}

// ---- CMDIChildWnd ----

namespace {

// The height of a child window's title bar.
int subWindowTitleHeight(QWidget* sub)
{
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.titleBarFlags = Qt::SubWindow | Qt::WindowTitleHint;
    return sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
}

} // namespace

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::CreateFrameWindow(UINT, DWORD, CWnd* parent)
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(parent ? parent : AfxGetMainWnd());
    QMdiArea* area = frame ? mdiArea(frame) : nullptr;
    if (!area)
        return FALSE;
    auto* sub = new ChildSubWindow;
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    QWidget* client = makeClient(nullptr);
    sub->setWidget(client);
    // A new child window goes to the next cascade position, one title bar
    // below and right of the one before, starting again at the top left
    // once a quarter of the client area would be passed.
    const int opened = int(area->subWindowList().size());
    area->addSubWindow(sub);
    sub->hide();
    const int step = std::max(1, subWindowTitleHeight(sub));
    const QSize room = area->viewport()->size();
    const int places = std::max(1, std::min(room.width(), room.height()) / 4 / step);
    sub->move(opened % places * step, opened % places * step);
    Attach(MakeWindowImpl(this, sub, true));
    m_client = new CWnd;
    AttachWindowImpl(m_client, MakeWindowImpl(m_client, client, false));
    return TRUE;
}

// A child's keys are translated by its MDI frame, which also sees the keys
// pressed outside the child.
BOOL CMDIChildWnd::PreTranslateMessage(MSG*) { return FALSE; }

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const { return dynamic_cast<CMDIFrameWnd*>(GetParentFrame()); }

void CMDIChildWnd::CalcWindowRect(CRect& rect) const
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return;
    // The sub-window's own margins: its frame on three sides, the title
    // bar on top.
    const int border = w->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, w);
    const int title = subWindowTitleHeight(w);
    rect.left -= border;
    rect.right += border;
    rect.top -= title;
    rect.bottom += border;
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* f = GetMDIFrame())
        f->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize()
{
    if (QWidget* w = WidgetOf(this))
        w->showMaximized();
}

void CMDIChildWnd::MDIRestore()
{
    if (QWidget* w = WidgetOf(this))
        w->showNormal();
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1)
        nCmdShow = SW_SHOW;
    ShowWindow(nCmdShow);
    if (nCmdShow != SW_HIDE)
        MDIActivate();
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_closing && IsWindow())
        m_closing = GetWindowPlacement(&m_closingPlacement) != FALSE;
    // The window used before this one takes over while this one still
    // exists, so that it hears its deactivation.
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->HandleChildClosing(this);
    return CFrameWnd::DestroyWindow();
}

BOOL CMDIChildWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const
{
    if (m_closing && placement) {
        *placement = m_closingPlacement;
        return TRUE;
    }
    if (!CFrameWnd::GetWindowPlacement(placement))
        return FALSE;
    auto* sub = dynamic_cast<ChildSubWindow*>(WidgetOf(this));
    if (sub && (sub->isMaximized() || sub->isMinimized()) && sub->restored.isValid()) {
        const QRect& r = sub->restored;
        placement->rcNormalPosition.SetRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }
    return TRUE;
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    QWidget* w = WidgetOf(this);
    CDocument* doc = GetActiveDocument();
    if (w && addToTitle && doc)
        w->setWindowTitle(ToQString(doc->GetTitle()));
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd*, CWnd*)
{
    if (CView* view = GetActiveView())
        view->OnActivateView(activate, activate ? view : nullptr, activate ? nullptr : view);
}

// ---- context menus

PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler)
{
    PopupMenuHandler previous = std::move(popupMenuHandler());
    popupMenuHandler() = std::move(handler);
    return previous;
}

UINT TrackPopupMenu(CMenu* menu, CPoint screenPoint, CFrameWnd* frame)
{
    if (!menu || !IsMenu(menu->GetSafeHmenu()) || !frame || !frame->IsWindow())
        return 0;
    frame->UpdateMenuCmdUI(menu);
    if (popupMenuHandler()) {
        const UINT chosen = popupMenuHandler()(*menu);
        if (chosen)
            frame->PostMessage(WM_COMMAND, chosen, 0);
        return chosen;
    }
    QMenu popup;
    addItems(&popup, menu->GetSafeHmenu(), frame);
    endPromptsWith(&popup, frame->GetSafeHwnd());
    // The chosen action posts its command itself.
    QAction* chosen = popup.exec(QPoint(screenPoint.x, screenPoint.y));
    return chosen ? chosen->data().toUInt() : 0;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd)
{
    (void)flags;
    if (!IsMenu(m_hMenu) || !wnd || !wnd->IsWindow())
        return FALSE;
    const HWND target = wnd->GetSafeHwnd();
    if (popupMenuHandler()) {
        const UINT chosen = popupMenuHandler()(*this);
        if (chosen)
            wnd->PostMessage(WM_COMMAND, chosen, 0);
        return chosen ? TRUE : FALSE;
    }
    QMenu popup;
    addItems(&popup, m_hMenu, nullptr, target);
    endPromptsWith(&popup, target);
    QAction* chosen = popup.exec(QPoint(x, y));
    return chosen ? TRUE : FALSE;
}
