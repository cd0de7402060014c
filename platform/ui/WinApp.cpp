#include "platform/ui/WinApp.h"

#include "platform/base/Clock.h"
#include "platform/base/File.h"
#include "platform/base/Help.h"
#include "platform/base/Profile.h"
#include "platform/base/ResourceStrings.h"
#include "platform/ui/DocView.h"
#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <utility>

#include <strings.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

CWinApp* g_app = nullptr;

// In help mode Esc leaves the mode and a click anywhere but on a command
// (a tool-bar button or a menu, whose command then shows its topic) shows
// the contents; both are taken from the windows.
bool helpModeTakes(QWidget* widget, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        g_app->ExitHelpMode();
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    // A grey tool-bar button gets no click of its own, yet its command
    // still has its topic.
    if (auto* button = qobject_cast<QToolButton*>(widget); button && !button->isEnabled()) {
        const UINT id = button->property(kCommandIdProperty).toUInt();
        if (id != 0) {
            g_app->ExitHelpMode();
            g_app->WinHelp(HID_BASE_COMMAND + id);
            return true;
        }
    }
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<QToolButton*>(w) || qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w))
            return false;
    g_app->ExitHelpMode();
    g_app->WinHelp(0);
    return true;
}

// The user's keys and clicks pass the application's PreTranslateMessage
// before any window sees them, as in a message loop.
class InputFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (!obj->isWidgetType())
            return false;
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
            event->type() == QEvent::MouseButtonPress)
            SetInputModifiers(int(static_cast<QInputEvent*>(event)->modifiers()));
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            SetInputButtons(int(static_cast<QMouseEvent*>(event)->buttons()));
        if (!g_app)
            return false;
        if (g_app->IsInHelpMode() && helpModeTakes(static_cast<QWidget*>(obj), event))
            return true;
        MSG msg;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            msg.message = (k->modifiers() & Qt::AltModifier) ? WM_SYSKEYDOWN : WM_KEYDOWN;
            msg.wParam = VirtualKeyOf(*k);
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(event);
            msg.message = m->button() == Qt::RightButton    ? WM_RBUTTONDOWN
                          : m->button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                            : WM_LBUTTONDOWN;
            break;
        }
        case QEvent::NonClientAreaMouseButtonPress:
            msg.message = WM_NCLBUTTONDOWN;
            break;
        default:
            return false;
        }
        // The message is for the program's window that holds the receiver,
        // within the receiver's own window: a box, a file dialog or a
        // popup of the toolkit keeps its keys and clicks from the window
        // that owns it (Enter on a message box over a sheet is the box's,
        // not the sheet's OK).
        for (QWidget* w = static_cast<QWidget*>(obj); w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (CWnd* wnd = WindowFromWidget(w)) {
                msg.hwnd = wnd->GetSafeHwnd();
                break;
            }
        msg.time = GetTickCount();
        // Qt passes an unhandled event on to the parents of its receiver:
        // only the first receiver asks. A second event to the same widget
        // (one event object may be used again) is a new one.
        auto* receiver = static_cast<QWidget*>(obj);
        auto stamp = static_cast<QInputEvent*>(event)->timestamp();
        bool propagated = event == m_last && stamp == m_lastStamp && m_lastReceiver && receiver != m_lastReceiver &&
                          receiver->isAncestorOf(m_lastReceiver);
        m_last = event;
        m_lastStamp = stamp;
        m_lastReceiver = receiver;
        if (propagated)
            return false;
        // The program may destroy the receiver's window here (a key closes
        // the splash window): its widget goes after the event's delivery.
        EventDispatchScope dispatching;
        // A key with Alt types nothing into a field: its press goes on
        // without its text (a menu keeps it, to find its item by it).
        if (event->type() == QEvent::KeyPress && event != m_plain && !qobject_cast<QMenu*>(obj) &&
            !qobject_cast<QMenuBar*>(obj))
            if (auto plain = AltChordWithoutText(*static_cast<QKeyEvent*>(event))) {
                QEvent* outer = std::exchange(m_plain, plain.get());
                QCoreApplication::sendEvent(obj, plain.get());
                m_plain = outer;
                return true;
            }
        return g_app->PreTranslateMessage(&msg) != 0;
    }

private:
    // The press without its text on its way (a command it runs may show a
    // dialog, whose keys are the user's again).
    QEvent* m_plain = nullptr;
    QEvent* m_last = nullptr;
    quint64 m_lastStamp = 0;
    QPointer<QWidget> m_lastReceiver;
};

InputFilter* g_inputFilter = nullptr;

} // namespace

void InstallApplicationInputFilter()
{
    if (g_inputFilter || !QCoreApplication::instance())
        return;
    g_inputFilter = new InputFilter;
    QCoreApplication::instance()->installEventFilter(g_inputFilter);
}

CWinApp* AfxGetApp() { return g_app; }

BOOL CCommandLineInfo::IsSwitchName(const char* name) const
{
    for (const char* known : {"p", "pt", "dde", "Embedding", "Automation"})
        if (strcasecmp(name, known) == 0)
            return TRUE;
    return FALSE;
}

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL)
{
    if (flag) {
        if (strcasecmp(param, "p") == 0)
            m_nShellCommand = FilePrint;
        else if (strcasecmp(param, "pt") == 0) {
            m_nShellCommand = FilePrintTo;
            m_printToArgs = 3;
        } else if (strcasecmp(param, "dde") == 0)
            m_nShellCommand = FileDDE;
        else if (strcasecmp(param, "Embedding") == 0) {
            m_bRunEmbedded = true;
            m_bShowSplash = false;
        } else if (strcasecmp(param, "Automation") == 0) {
            m_bRunAutomated = true;
            m_bShowSplash = false;
        }
        return;
    }
    if (m_strFileName.IsEmpty()) {
        m_strFileName = param;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    } else if (m_nShellCommand == FilePrintTo && m_printToArgs == 3) {
        m_strPrinterName = param;
        --m_printToArgs;
    }
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName ? appName : "")
{
    g_app = this;
    // Long waits of the program pump the windows' messages.
    SetMessagePumpHook([] { PumpWindowMessages(); });
    InstallApplicationInputFilter();
}

CWinApp::~CWinApp()
{
    ExitHelpMode();
    SetMessagePumpHook(nullptr);
    if (g_app == this)
        g_app = nullptr;
    m_templates.clear();
}

int CWinApp::ExitInstance() { return 0; }

BOOL CWinApp::OnIdle(long count)
{
    if (count <= 0) {
        // The main window and its bars show the commands' current state.
        if (m_pMainWnd && m_pMainWnd->IsWindow())
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, 1, 0);
        return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    // The window the message is for, and its parents up to its own
    // top-level window, may take it first. The window that owns a dialog
    // does not: the dialog's keys are the dialog's.
    for (CWnd* wnd = CWnd::FromHandle(msg->hwnd); wnd; wnd = wnd->GetParent()) {
        if (wnd->PreTranslateMessage(msg))
            return TRUE;
        if (QWidget* w = WidgetOf(wnd); w && w->isWindow())
            break;
    }
    return FALSE;
}

void CWinApp::OnThreadMessage(UINT, WPARAM, LPARAM) {}

int CWinApp::Run()
{
    InstallApplicationInputFilter();
    int exitCode = 0;
    long idleCount = 0;
    bool idle = true;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    QTimer waker;
    waker.setSingleShot(true);
    while (!IsQuitPosted(&exitCode)) {
        if (idle && !HasPendingMessages()) {
            if (!OnIdle(idleCount++))
                idle = false;
            else if (idleCount > 2) {
                // Idle work that asks for more time gets it in small steps.
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                PumpWindowMessages();
                continue;
            }
            continue;
        }
        if (!HasPendingMessages() && dispatcher) {
            long long due = NextTimerDueIn();
            if (due > 0)
                waker.start(int(std::min<long long>(due, 1000)));
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        if (PumpWindowMessages()) {
            idle = true;
            idleCount = 0;
        }
    }
    return ExitInstance();
}

void CWinApp::WinHelp(DWORD data) { ShowHelpTopic(m_pszHelpFilePath.c_str(), uint32_t(data)); }

void CWinApp::OnContextHelp()
{
    if (m_helpMode)
        return;
    m_helpMode = true;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void CWinApp::ExitHelpMode()
{
    if (!m_helpMode)
        return;
    m_helpMode = false;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
}

BOOL CWinApp::OnCmdMsg(UINT id, CCmdUI* pUI)
{
    if (CCmdTarget::OnCmdMsg(id, pUI))
        return TRUE;
    // The standard commands of the application.
    if (id == ID_CONTEXT_HELP && !HasCommandHandler(id)) {
        if (pUI && pUI->m_probe)
            return TRUE;
        if (!pUI) {
            OnContextHelp();
            return TRUE;
        }
    }
    if (id == ID_FILE_NEW && !HasCommandHandler(id)) {
        if (pUI && pUI->m_probe)
            return !m_templates.empty();
        if (!pUI) {
            OnFileNew();
            return TRUE;
        }
    }
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE4 && !HasCommandHandler(id)) {
        size_t n = id - ID_FILE_MRU_FILE1;
        if (pUI && pUI->m_probe)
            return n < m_recent.size();
        if (!pUI) {
            OpenRecentFile(int(n));
            return TRUE;
        }
    }
    if (id == ID_APP_EXIT && !pUI) {
        if (m_pMainWnd)
            m_pMainWnd->SendMessage(WM_CLOSE);
        return TRUE;
    }
    if (id == ID_APP_EXIT && pUI && pUI->m_probe)
        return TRUE;
    return FALSE;
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) { m_templates.emplace_back(docTemplate); }

CDocTemplate* CWinApp::GetFirstDocTemplate() const { return m_templates.empty() ? nullptr : m_templates[0].get(); }

CDocument* CWinApp::OpenDocumentFile(const char* path)
{
    CDocTemplate* t = GetFirstDocTemplate();
    if (!t || !path || !*path)
        return nullptr;
    // A file that is open already is activated instead.
    std::error_code ec;
    std::filesystem::path wanted = std::filesystem::weakly_canonical(FileSystemName(path), ec);
    for (CDocument* doc : t->GetDocuments()) {
        std::filesystem::path have = std::filesystem::weakly_canonical(FileSystemName(doc->GetPathName()), ec);
        if (!doc->GetPathName().IsEmpty() && have == wanted) {
            if (CView* view = doc->GetFirstView())
                if (CFrameWnd* frame = view->GetParentFrame())
                    frame->ActivateFrame();
            return doc;
        }
    }
    return t->OpenDocumentFile(path, TRUE);
}

void CWinApp::OnFileNew()
{
    if (CDocTemplate* t = GetFirstDocTemplate())
        t->OpenDocumentFile(nullptr, TRUE);
}

void CWinApp::LoadStdProfileSettings(int maxRecent)
{
    m_maxRecent = maxRecent;
    m_recent.clear();
    for (int i = 1; i <= maxRecent; ++i) {
        CString entry;
        entry.Format("File%d", i);
        CString path = GetProfileString("Recent File List", entry);
        if (!path.IsEmpty())
            m_recent.push_back(path);
    }
}

void CWinApp::AddToRecentFileList(const char* path)
{
    if (!path || !*path || m_maxRecent <= 0)
        return;
    CString p = path;
    std::erase_if(m_recent, [&](const CString& s) { return s == p; });
    m_recent.insert(m_recent.begin(), p);
    if (int(m_recent.size()) > m_maxRecent)
        m_recent.resize(size_t(m_maxRecent));
    for (int i = 0; i < m_maxRecent; ++i) {
        CString entry;
        entry.Format("File%d", i + 1);
        WriteProfileString("Recent File List", entry, i < int(m_recent.size()) ? m_recent[size_t(i)].c_str() : nullptr);
    }
}

BOOL CWinApp::OpenRecentFile(int index)
{
    if (index < 0 || index >= int(m_recent.size()))
        return FALSE;
    CString path = m_recent[size_t(index)];
    if (OpenDocumentFile(path))
        return TRUE;
    m_recent.erase(m_recent.begin() + index);
    return FALSE;
}

void CWinApp::SetRegistryKey(const char* company)
{
    if (m_pszAppName.IsEmpty())
        m_pszAppName = LoadResString(AFX_IDS_APP_TITLE);
    SetProfileKey(company, m_pszAppName);
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue)
{
    return ::GetProfileString(section, entry, defaultValue);
}

int CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    return ::GetProfileInt(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value)
{
    return ::WriteProfileString(section, entry, value) ? TRUE : FALSE;
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value)
{
    return ::WriteProfileInt(section, entry, value) ? TRUE : FALSE;
}

void CWinApp::SetCommandLine(std::vector<CString> args) { m_args = std::move(args); }

CString CWinApp::GetRawCommandLine() const
{
    CString raw;
    for (size_t i = 0; i < m_args.size(); ++i) {
        if (i)
            raw += ' ';
        raw += m_args[i];
    }
    return raw;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (size_t i = 0; i < m_args.size(); ++i) {
        const CString& a = m_args[i];
        // "/p" is a switch, "/plant.zpa" and "/home/me/plant.zpa" are files:
        // a slash starts a switch only before a name of one.
        const char* name = a.c_str() + 1;
        const bool flag =
            a.GetLength() > 1 && (a[0] == '-' || (a[0] == '/' && (info.IsSwitchName(name) || IsProgramSwitch(name))));
        info.ParseParam(flag ? a.c_str() + 1 : a.c_str(), flag, i + 1 == m_args.size());
    }
}

CString CWinApp::GetProgramPath() const
{
    if (!m_programPath.IsEmpty())
        return m_programPath;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? CString() : CString(self.string().c_str());
}
