#include "platform/ui/MessageLoop.h"

#include "platform/base/Clock.h"
#include "platform/base/ProcessState.h"
#include "platform/ui/QtWindow.h"
#include "platform/ui/WinApp.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

namespace {

struct Timer {
    HWND hwnd;
    UINT id;
    UINT period;
    uint64_t due;
    bool running = false; // its handler runs (and may pump): not again
};

struct LoopState {
    std::deque<MSG> posted;
    std::vector<Timer> timers;
    bool quit = false;
    int exitCode = 0;
    int depth = 0;
};

LoopState& state()
{
    static LoopState s;
    return s;
}

REGISTER_STATE_RESET("platform.ui.MessageLoop", [] {
    state().posted.clear();
    state().timers.clear();
    state().quit = false;
    state().exitCode = 0;
});

void wake()
{
    if (QCoreApplication::instance())
        if (auto* d = QAbstractEventDispatcher::instance())
            d->wakeUp();
}

void deliver(const MSG& msg)
{
    MSG m = msg;
    CWinApp* app = AfxGetApp();
    if (!m.hwnd) {
        if (app && !app->PreTranslateMessage(&m))
            app->OnThreadMessage(m.message, m.wParam, m.lParam);
        return;
    }
    CWnd* wnd = CWnd::FromHandle(m.hwnd);
    if (!wnd)
        return;
    if (app && app->PreTranslateMessage(&m))
        return;
    wnd->WindowProc(m.message, m.wParam, m.lParam);
}

// Fires the due timers, at most max of them, each once: a timer set or
// killed by a handler takes effect from the next pass. Answers how many
// fired.
size_t fireDueTimers(size_t max)
{
    LoopState& s = state();
    uint64_t now = GetClock().TickCount();
    std::vector<Timer> due;
    for (Timer& t : s.timers)
        if (due.size() < max && t.due <= now && !t.running) {
            due.push_back(t);
            t.due = now + (t.period ? t.period : 1);
        }
    auto find = [&s](const Timer& t) -> Timer* {
        for (Timer& u : s.timers)
            if (u.hwnd == t.hwnd && u.id == t.id)
                return &u;
        return nullptr;
    };
    for (const Timer& t : due) {
        Timer* live = find(t);
        CWnd* wnd = CWnd::FromHandle(t.hwnd);
        if (!live || !wnd)
            continue;
        live->running = true;
        wnd->WindowProc(WM_TIMER, t.id, 0);
        if (Timer* after = find(t))
            after->running = false;
    }
    return due.size();
}

// One pass that delivers at most max of the messages and timers waiting
// when it began; answers how many it delivered.
size_t pumpPass(size_t max)
{
    // A paint waits for nothing: what waits is served after it.
    if (IsPaintActive())
        return 0;
    LoopState& s = state();
    ++s.depth;
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (s.depth == 1)
            FlushDeferredDeletes();
    }
    // The rest of the queue stays in it, ahead of what handlers post.
    const size_t take = std::min(max, s.posted.size());
    std::deque<MSG> batch(s.posted.begin(), s.posted.begin() + std::ptrdiff_t(take));
    s.posted.erase(s.posted.begin(), s.posted.begin() + std::ptrdiff_t(take));
    for (const MSG& m : batch)
        deliver(m);
    size_t delivered = take;
    if (delivered < max)
        delivered += fireDueTimers(max - delivered);
    --s.depth;
    return delivered;
}

} // namespace

// ---- timers (used by CWnd) ----

void AddWindowTimer(HWND hwnd, UINT id, UINT period)
{
    LoopState& s = state();
    uint64_t due = GetClock().TickCount() + period;
    for (Timer& t : s.timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.period = period;
            t.due = due;
            return;
        }
    s.timers.push_back({hwnd, id, period, due, false});
    wake();
}

bool RemoveWindowTimer(HWND hwnd, UINT id)
{
    auto& v = state().timers;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->hwnd == hwnd && it->id == id) {
            v.erase(it);
            return true;
        }
    return false;
}

void RemoveWindowTimers(HWND hwnd)
{
    auto& v = state().timers;
    std::erase_if(v, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

void PostWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    state().posted.push_back({hwnd, message, wParam, lParam, GetTickCount()});
    wake();
}

// ---- the pump ----

bool WidgetDisplayAvailable()
{
    if (QCoreApplication::instance())
        return true;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

namespace {

QtMessageHandler g_toolkitMessages = nullptr;

// How many paint handlers run, nested or of different windows.
int g_paintDepth = 0;

// A top-level window whose widgets are being painted, and what the toolkit
// asked of it meanwhile.
struct PaintingWindow {
    QPointer<QWidget> window;
    int depth = 0;
    bool updateOwed = false;
    bool exposeOwed = false;
};

std::vector<PaintingWindow>& paintingWindows()
{
    static std::vector<PaintingWindow> windows;
    return windows;
}

PaintingWindow* paintingWindowOf(const QWidget* window)
{
    for (PaintingWindow& p : paintingWindows())
        if (p.window == window)
            return &p;
    return nullptr;
}

// The top-level widget an update or expose event is for: a window widget
// itself, or the widget of a toolkit window.
QWidget* windowWidgetOf(QObject* receiver)
{
    if (receiver->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(receiver);
        return widget->isWindow() ? widget : nullptr;
    }
    if (receiver->isWindowType())
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == receiver)
                return top;
    return nullptr;
}

// The window's paint is over: what waited during it is painted now.
void paintEnded(QWidget* window)
{
    auto& windows = paintingWindows();
    auto it =
        std::find_if(windows.begin(), windows.end(), [window](const PaintingWindow& p) { return p.window == window; });
    if (it == windows.end() || --it->depth > 0)
        return;
    const PaintingWindow ended = *it;
    windows.erase(it);
    std::erase_if(windows, [](const PaintingWindow& p) { return p.window.isNull(); });
    if (!ended.window)
        return;
    if (ended.exposeOwed)
        ended.window->update();
    if (ended.updateOwed || ended.exposeOwed)
        QCoreApplication::postEvent(ended.window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

// The application object of the layer. It knows when a paint runs: then
// the pump delivers nothing and no dialog runs (IsPaintActive). A paint
// handler may still have its window asked to paint (it has another of its
// widgets painted at once, it hides or shows a window): the toolkit would
// then paint the same top-level window again from inside its own paint,
// on the drawing surface the handler still paints on, and that surface
// goes from under the handler. So while any widget of a top-level window
// paints, the window's update and expose requests wait until the paint is
// over; other windows paint as usual.
class LayerApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
            if (receiver->isWidgetType()) {
                QPointer<QWidget> window = static_cast<QWidget*>(receiver)->window();
                if (PaintingWindow* p = paintingWindowOf(window))
                    ++p->depth;
                else
                    paintingWindows().push_back({window, 1, false, false});
                ++g_paintDepth;
                struct Ending {
                    QPointer<QWidget> window;
                    ~Ending()
                    {
                        --g_paintDepth;
                        paintEnded(window);
                    }
                } ending{window};
                return QApplication::notify(receiver, event);
            }
            break;
        case QEvent::UpdateRequest:
        case QEvent::Expose:
            if (paintingWindows().empty())
                break;
            if (PaintingWindow* p = paintingWindowOf(windowWidgetOf(receiver))) {
                (event->type() == QEvent::Expose ? p->exposeOwed : p->updateOwed) = true;
                return true;
            }
            break;
        default:
            break;
        }
        return QApplication::notify(receiver, event);
    }
};

bool isWindowNotice(QtMsgType type, const QString& text)
{
    if (type != QtWarningMsg && type != QtInfoMsg && type != QtDebugMsg)
        return false;
    return text.startsWith(QLatin1String("This plugin does not support ")) ||
           text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void quietMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (isWindowNotice(type, text))
        return;
    if (g_toolkitMessages)
        g_toolkitMessages(type, context, text);
}

} // namespace

void QuietWindowNotices()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_toolkitMessages = qInstallMessageHandler(quietMessage);
}

bool InitWidgetLayer(int argc, char** argv)
{
    // Long waits ask the layer's queue whether messages wait.
    SetMessageQueueQueries([] { return HasPendingMessages(); }, [] { return IsQuitPosted(); });
    if (QCoreApplication::instance())
        return true;
    if (!WidgetDisplayAvailable())
        return false;
    static int s_argc = 1;
    static char s_name[] = "pnf";
    static char* s_argv[] = {s_name, nullptr};
    if (argc > 0 && argv) {
        s_argc = argc;
        // Qt keeps the references for the application's lifetime.
        static std::vector<char*> kept(argv, argv + argc);
        kept.push_back(nullptr);
        new LayerApplication(s_argc, kept.data());
    } else {
        new LayerApplication(s_argc, s_argv);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    InstallApplicationInputFilter();
    return true;
}

void FlushDeferredDeletes()
{
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool IsPaintActive() { return g_paintDepth > 0; }

bool PumpWindowMessages() { return pumpPass(SIZE_MAX) > 0; }

size_t PumpWaitingMessages(size_t count)
{
    if (count == 0)
        return pumpPass(SIZE_MAX);
    size_t delivered = 0;
    while (delivered < count) {
        const size_t n = pumpPass(count - delivered);
        delivered += n;
        if (n == 0 || !HasPendingMessages() || IsQuitPosted())
            break;
    }
    return delivered;
}

bool HasPendingMessages()
{
    if (!state().posted.empty())
        return true;
    return NextTimerDueIn() == 0;
}

long long NextTimerDueIn()
{
    const LoopState& s = state();
    if (s.timers.empty())
        return -1;
    uint64_t now = GetClock().TickCount();
    uint64_t next = UINT64_MAX;
    for (const Timer& t : s.timers)
        next = std::min(next, t.due);
    return next <= now ? 0 : static_cast<long long>(next - now);
}

BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostWindowMessage(nullptr, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    state().quit = true;
    state().exitCode = exitCode;
    wake();
}

bool IsQuitPosted(int* exitCode)
{
    if (exitCode)
        *exitCode = state().exitCode;
    return state().quit;
}
