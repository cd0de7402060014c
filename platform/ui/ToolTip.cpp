/*
 * Shows a label near the mouse after it has rested on a registered tool. RelayEvent finds the tool
 * under the mouse and starts the show timer; OnTimer then calls ShowTip, which gets the text,
 * places the label and starts the hide timer. m_current is the index of the tool last entered, and
 * m_tools is searched in the order of the AddTool calls. Pop stops both timers and hides the label
 * but leaves m_current alone, so callers that want a fresh start reset it themselves.
 */
#include "platform/ui/ToolTip.h"

#include "platform/ui/MessageLoop.h"
#include "platform/ui/QtWindow.h"

#include <QCursor>
#include <QLabel>
#include <QPalette>
#include <QToolTip>

namespace {
// The control's two timers: the wait before a tip shows, and its time on
// the screen.
constexpr UINT kToolTipShowTimer = 1;
constexpr UINT kToolTipHideTimer = 2;
// The mark is known by its address, not by its contents, so a caller must pass LPSTR_TEXTCALLBACK
// itself.
const char kToolTipCallbackMark[] = "";
} // namespace

const char* const LPSTR_TEXTCALLBACK = kToolTipCallbackMark;

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

CToolTipCtrl::CToolTipCtrl() = default;

CToolTipCtrl::~CToolTipCtrl() = default;

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD)
{
    if (IsWindow() || !InitWidgetLayer())
        return FALSE;
    auto* label = new QLabel(WidgetOf(parent), Qt::ToolTip | Qt::FramelessWindowHint);
    // Without this, showing the tip could take the activation from the window being worked in.
    label->setAttribute(Qt::WA_ShowWithoutActivating);
    label->setFont(QToolTip::font());
    label->setPalette(QToolTip::palette());
    label->setAutoFillBackground(true);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setMargin(2);
    label->hide();
    Attach(MakeWindowImpl(this, label, true));
    return TRUE;
}

// Nothing here looks for an earlier tool of the same window. Where areas overlap, the tool added
// first wins in ToolAt.
BOOL CToolTipCtrl::AddTool(CWnd* wnd, const char* text, const CRect* rect, UINT id)
{
    if (!IsWindow() || !wnd || !wnd->IsWindow())
        return FALSE;
    Tool tool;
    tool.wnd = wnd->GetSafeHwnd();
    tool.callback = text == LPSTR_TEXTCALLBACK;
    tool.text = tool.callback ? CString() : CString(text ? text : "");
    tool.whole = rect == nullptr;
    if (rect)
        tool.rect = *rect;
    tool.id = id;
    m_tools.push_back(tool);
    return TRUE;
}

// Returns the former width. A width of 0 or less turns wrapping off and lifts the limit.
int CToolTipCtrl::SetMaxTipWidth(int width)
{
    int was = m_maxWidth;
    m_maxWidth = width;
    if (auto* label = qobject_cast<QLabel*>(WidgetOf(this))) {
        label->setWordWrap(width > 0);
        label->setMaximumWidth(width > 0 ? width : QWIDGETSIZE_MAX);
    }
    return was;
}

void CToolTipCtrl::SetDelayTime(DWORD which, int ms)
{
    ms = ms < 0 ? 0 : ms;
    if (which == TTDT_INITIAL)
        m_initial = ms;
    else if (which == TTDT_RESHOW)
        m_reshow = ms;
    else if (which == TTDT_AUTOPOP)
        m_autoPop = ms;
}

int CToolTipCtrl::GetDelayTime(DWORD which) const
{
    if (which == TTDT_INITIAL)
        return m_initial;
    if (which == TTDT_RESHOW)
        return m_reshow;
    if (which == TTDT_AUTOPOP)
        return m_autoPop;
    return 0;
}

void CToolTipCtrl::Activate(BOOL activate)
{
    m_active = activate != FALSE;
    if (!m_active) {
        Pop();
        m_current = -1;
    }
}

const CToolTipCtrl::Tool* CToolTipCtrl::ToolAt(const MSG& msg) const
{
    // The halves are signed, because a window holding the capture gets negative coordinates left
    // of or above its client area.
    CPoint at(int(short(msg.lParam & 0xFFFF)), int(short((msg.lParam >> 16) & 0xFFFF)));
    for (const Tool& tool : m_tools) {
        if (tool.wnd != msg.hwnd)
            continue;
        // The right and bottom edges lie outside: a rectangle from 10 to 20 takes x = 19 but not
        // 20, so adjoining tools do not share a pixel.
        if (tool.whole ||
            (at.x >= tool.rect.left && at.x < tool.rect.right && at.y >= tool.rect.top && at.y < tool.rect.bottom))
            return &tool;
    }
    return nullptr;
}

void CToolTipCtrl::RelayEvent(MSG* msg)
{
    if (!msg || !IsWindow())
        return;
    switch (msg->message) {
    case WM_MOUSEMOVE: {
        const Tool* tool = m_active ? ToolAt(*msg) : nullptr;
        // The tool's index is its distance from the start of the vector; an index stays usable
        // when AddTool makes the vector grow, a pointer would not.
        int index = tool ? int(tool - m_tools.data()) : -1;
        // Moves within one tool do not restart the wait. A tip that has timed out also stays away
        // until the mouse leaves the tool or a button is used.
        if (index == m_current)
            return;
        // Another tool, or none: the tip that was shown goes, and the next
        // one waits the re-show delay when one was up, else the initial.
        bool wasShown = IsTipShown();
        Pop();
        m_current = index;
        if (index >= 0)
            SetTimer(kToolTipShowTimer, UINT(wasShown ? m_reshow : m_initial));
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        Pop();
        // Forgetting the tool lets the next move over it start the wait again, with the initial
        // delay since no tip is up.
        m_current = -1;
        return;
    default:
        return;
    }
}

void CToolTipCtrl::OnTimer(UINT id)
{
    // Timers repeat; stopping it at once makes each a single shot.
    KillTimer(id);
    if (id == kToolTipHideTimer) {
        Pop();
        return;
    }
    // The tool is checked again because the control may have changed during the wait.
    if (id == kToolTipShowTimer && m_active && m_current >= 0 && m_current < int(m_tools.size()))
        ShowTip(m_tools[size_t(m_current)]);
}

void CToolTipCtrl::ShowTip(const Tool& tool)
{
    CString text = tool.text;
    if (tool.callback) {
        CWnd* wnd = CWnd::FromHandle(tool.wnd);
        if (!wnd)
            return;
        NMTTDISPINFO info;
        info.hdr.hwndFrom = GetSafeHwnd();
        // A tool without an id is named by its window handle in the request.
        info.hdr.idFrom = tool.id ? tool.id : reinterpret_cast<std::uintptr_t>(tool.wnd);
        info.hdr.code = TTN_GETDISPINFO;
        wnd->SendMessage(WM_NOTIFY, WPARAM(info.hdr.idFrom), reinterpret_cast<LPARAM>(&info));
        text = info.text;
    }
    auto* label = qobject_cast<QLabel*>(WidgetOf(this));
    // A tool window that leaves the text empty gets no tip, and no hide timer is started.
    if (!label || text.IsEmpty())
        return;
    label->setText(ToQString(text.c_str()));
    label->adjustSize();
    // The offset keeps the label clear of the pointer.
    label->move(QCursor::pos() + QPoint(2, 20));
    label->show();
    label->raise();
    SetTimer(kToolTipHideTimer, UINT(m_autoPop));
}

void CToolTipCtrl::SetTipBkColor(COLORREF color)
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return;
    QPalette palette = w->palette();
    // A COLORREF holds red in its low byte: 0x00FF8040 is red 0x40, green 0x80, blue 0xFF.
    const QColor c(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    palette.setColor(QPalette::Window, c);
    palette.setColor(QPalette::ToolTipBase, c);
    w->setPalette(palette);
}

COLORREF CToolTipCtrl::GetTipBkColor() const
{
    QWidget* w = WidgetOf(this);
    if (!w)
        return 0;
    const QColor c = w->palette().color(QPalette::Window);
    return RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue()));
}

bool CToolTipCtrl::IsTipShown() const
{
    QWidget* w = WidgetOf(this);
    return w && w->isVisible();
}

CString CToolTipCtrl::GetTipText() const
{
    auto* label = qobject_cast<QLabel*>(WidgetOf(this));
    return label && label->isVisible() ? FromQString(label->text()) : CString();
}

void CToolTipCtrl::Pop()
{
    KillTimer(kToolTipShowTimer);
    KillTimer(kToolTipHideTimer);
    if (QWidget* w = WidgetOf(this))
        w->hide();
}
