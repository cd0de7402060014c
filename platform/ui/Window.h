#pragma once
// Windows of the widget layer: command targets, command-update objects and
// the window class every frame, view, dialog and control derives from.
//
// A CWnd is a C++ object bound to one widget ("its window"). Messages reach
// it through WindowProc, which calls the On... handlers; commands (menu
// items, tool-bar buttons, accelerators) reach command targets through
// OnCmdMsg, routed from the frame to the active view, its document, the
// frame and the application. Handlers are registered in the constructor:
//
//     CMyFrame::CMyFrame()
//     {
//         OnCommand(30149, [this] { ToggleBlockList(); });
//         OnUpdateCommand(30149, [this](CCmdUI& ui) { ui.SetCheck(m_blockList); });
//     }
//
// No widget type shows through this header: the layer's Qt classes stay
// inside platform/ui.

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/Object.h"
#include "platform/base/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

struct HWND__;
// A window's handle: stays unique for the run, so a message posted to a
// window that is gone is dropped rather than delivered to another.
using HWND = HWND__*;

struct CPoint {
    int x = 0;
    int y = 0;
    CPoint() = default;
    CPoint(int ax, int ay) : x(ax), y(ay) {}
    bool operator==(const CPoint&) const = default;
};

struct CSize {
    int cx = 0;
    int cy = 0;
    CSize() = default;
    CSize(int w, int h) : cx(w), cy(h) {}
    bool operator==(const CSize&) const = default;
};

// The window messages: those the layer sends and those the program's
// windows send and handle.
enum : UINT {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    // The window moved (a layout places the controls of a dialog after
    // they were made); lParam: its new position in its parent.
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    // The window was enabled (wParam 1) or disabled (0), itself or with
    // its parent.
    WM_ENABLE = 0x000A,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_SHOWWINDOW = 0x0018,
    WM_CANCELMODE = 0x001F,
    WM_MEASUREITEM = 0x002C,
    WM_NOTIFY = 0x004E,
    WM_NCDESTROY = 0x0082,
    // Asked of a window that has the keyboard focus in a dialog: which
    // keys it takes itself (DLGC_*) rather than leaving them to the
    // dialog's navigation.
    WM_GETDLGCODE = 0x0087,
    WM_NCLBUTTONDOWN = 0x00A1,
    WM_NCRBUTTONDOWN = 0x00A4,
    WM_NCMBUTTONDOWN = 0x00A7,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    // Scroll bar actions: the SB_* code in the low word of wParam, the
    // thumb position in the high word.
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    // The wheel turned over the window: the turn in the high word of
    // wParam (120 a notch, positive away from the user), the point in
    // screen coordinates in lParam. A window that scrolled answers 1;
    // otherwise the turn goes on to its parent.
    WM_MOUSEWHEEL = 0x020A,
    WM_MDIACTIVATE = 0x0222,
    WM_MOUSELEAVE = 0x02A3,
    // A frame's status-bar message: a string id in wParam, or with wParam
    // 0 the text that lParam points to.
    WM_SETMESSAGESTRING = 0x0362,
    WM_IDLEUPDATECMDUI = 0x0363,
    // Help asked for a window (a sheet's Help button); the window answers
    // non-zero when it showed help.
    WM_COMMANDHELP = 0x0365,
    WM_USER = 0x0400,
    // A control's own notification, sent back to the control itself
    // before its parent sees it (the reflected WM_NOTIFY and
    // WM_MEASUREITEM).
    OCM_NOTIFY = 0x2000 + WM_NOTIFY,
    OCM_MEASUREITEM = 0x2000 + WM_MEASUREITEM,
};

// The header of a WM_NOTIFY: the control's window and id and the code
// (negative codes are the controls' own).
struct NMHDR {
    HWND hwndFrom = nullptr;
    std::uintptr_t idFrom = 0;
    int code = 0;
};

// WM_SIZE kinds and ShowWindow commands.
enum : int { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_RESTORE = 9
};
// WM_ACTIVATE: the window became active, or another one did.
enum : UINT { WA_INACTIVE = 0, WA_ACTIVE = 1 };
// The kinds of control a WM_CTLCOLOR asks for.
enum : UINT { CTLCOLOR_EDIT = 1 };
// SetWindowPos: what the call leaves as it is.
enum : UINT { SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOACTIVATE = 0x0010 };
// The scroll bars of a window and the actions of WM_HSCROLL / WM_VSCROLL.
enum : int { SB_HORZ = 0, SB_VERT = 1 };
enum : UINT {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8
};
// Window styles the layer reads.
enum : DWORD {
    WS_OVERLAPPED = 0x00000000,
    WS_MAXIMIZEBOX = 0x00010000,
    WS_MINIMIZEBOX = 0x00020000,
    WS_THICKFRAME = 0x00040000,
    WS_SYSMENU = 0x00080000,
    WS_CAPTION = 0x00C00000,
    WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000,
    WS_BORDER = 0x00800000,
    WS_CHILD = 0x40000000,
    WS_POPUP = 0x80000000,
    FWS_ADDTOTITLE = 0x00008000,
    WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
};
// Extended styles: a tool window is a pop-up that never takes the
// activation from the program's windows.
enum : DWORD { WS_EX_TOOLWINDOW = 0x00000080 };

// One queued or sent message.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    uint32_t time = 0;
};

class CCmdTarget;
class CMenu;
class CFont;
class CBrush;

// Where a top-level window stands when it is not maximised or minimised,
// and how it is shown.
struct WINDOWPLACEMENT {
    UINT showCmd = 1; // SW_SHOWNORMAL, SW_SHOWMAXIMIZED or SW_SHOWMINIMIZED
    CRect rcNormalPosition;
};

// What a command-update handler sets on the user-interface element of one
// command: a menu item, a tool-bar button or a status-bar pane.
class CCmdUI {
public:
    UINT m_nID = 0;
    // Position of a menu item in its menu, or of a pane / button in its bar.
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    // Set when the update is asked for a popup of m_pMenu (at m_nIndex) on
    // behalf of its first command: enabling then enables the popup.
    CMenu* m_pSubMenu = nullptr;
    CCmdTarget* m_pOther = nullptr; // the bar of a button or pane

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
    virtual void SetText(const char* text);

    // Runs the update handler of the command on the target's route; true
    // when a handler ran. An element whose command has neither an update
    // handler nor a command handler is disabled (with disableIfNoHandler).
    bool DoUpdate(CCmdTarget* target, bool disableIfNoHandler);

    // The state the handler left (for elements that apply it afterwards).
    bool m_enableChanged = false;
    bool m_enabled = true;
    bool m_checkChanged = false;
    int m_check = 0;
    bool m_textChanged = false;
    CString m_text;
    // Asks only whether a command handler exists on the route.
    bool m_probe = false;
};

// An object that receives commands.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Routes one command: with pUI null the command runs, with pUI its
    // update handler runs. True when a handler of the route took it.
    virtual BOOL OnCmdMsg(UINT id, CCmdUI* pUI);
    // Whether a command handler of this object (not its route) exists.
    bool HasCommandHandler(UINT id) const;

protected:
    void OnCommand(UINT id, std::function<void()> handler);
    void OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler);
    // A command handler that reports whether it took the command (false
    // lets the route go on).
    void OnCommandEx(UINT id, std::function<bool()> handler);
    void OnUpdateCommand(UINT id, std::function<void(CCmdUI&)> handler);
    void OnUpdateCommandRange(UINT first, UINT last, std::function<void(CCmdUI&)> handler);
    // A notification of a control (WM_COMMAND with a code other than 0:
    // CBN_SELCHANGE, EN_CHANGE ...).
    void OnNotify(UINT id, UINT code, std::function<void()> handler);
    bool DispatchNotify(UINT id, UINT code);

    // This object's own handlers only.
    bool DispatchOwnCommand(UINT id, CCmdUI* pUI);

private:
    struct Entry {
        UINT first;
        UINT last;
        std::function<bool(UINT)> run;
        std::function<void(CCmdUI&)> update;
    };
    std::vector<Entry> m_entries;
    struct Notify {
        UINT id;
        UINT code;
        std::function<void()> run;
    };
    std::vector<Notify> m_notifies;
};

struct WindowImpl;
class CDC;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;

    // ---- the window ----
    HWND GetSafeHwnd() const;
    // The live window of a handle; null when it is gone.
    static CWnd* FromHandle(HWND hwnd);
    // A plain child window (a view, a client area ...). With parent null
    // the window is top-level.
    virtual BOOL Create(const char* className, const char* windowName, DWORD style, const CRect& rect, CWnd* parent,
                        UINT id);
    // With extended styles: a WS_POPUP with WS_EX_TOOLWINDOW is a window of
    // its own without caption that shows without taking the activation.
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const CRect& rect,
                  CWnd* parent, UINT id);
    virtual BOOL DestroyWindow();
    bool IsWindow() const { return GetSafeHwnd() != nullptr; }

    CWnd* GetParent() const;
    // The top-level window this window belongs to (itself when top-level).
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int id) const;
    // The window that receives what this one passes on (a pop-up's
    // messages to its frame); null when none is set or it is gone.
    void SetOwner(CWnd* owner);
    CWnd* GetOwner() const;
    // Attaches this object to a control of a parent's template; false when
    // the parent has no control of that id or this object has a window.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    // Runs when SubclassDlgItem has attached this object to its control.
    virtual void PreSubclassWindow() {}
    int GetDlgCtrlID() const;
    void SetDlgCtrlID(int id);

    void SetWindowText(const char* text);
    CString GetWindowText() const;
    void GetWindowText(CString& text) const { text = GetWindowText(); }
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    // Redrawing switched off while many changes are made, then on again
    // (which repaints once).
    void SetRedraw(BOOL redraw = TRUE);
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const CRect& rect, BOOL repaint = TRUE)
    {
        MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
    }
    // Screen coordinates, right and bottom exclusive.
    void GetWindowRect(CRect& rect) const;
    // (0, 0, width, height) of the client area.
    void GetClientRect(CRect& rect) const;
    // Between screen coordinates and this window's client coordinates.
    void ScreenToClient(CRect& rect) const;
    void ClientToScreen(CRect& rect) const;
    void ScreenToClient(CPoint& point) const;
    void ClientToScreen(CPoint& point) const;
    void CenterWindow();
    virtual BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
    // The window's font (the object belongs to the window).
    CFont* GetFont() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    void SetFocus();
    void Invalidate(BOOL erase = TRUE);
    // Repaints a part of the client area (null: all of it).
    void InvalidateRect(const CRect* rect, BOOL erase = TRUE);
    void UpdateWindow();
    void SetActiveWindow();
    // Puts a top-level window in front of the others.
    void BringWindowToTop();
    // Moves (x, y: screen coordinates for a top-level window), sizes and
    // raises the window as the SWP_* flags allow; insertAfter is ignored
    // (the window goes to the top).
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);

    // ---- scroll bars: ranges and positions kept per bar ----
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
    void GetScrollRange(int bar, int* minPos, int* maxPos) const;
    // Answers the previous position.
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    int GetScrollPos(int bar) const;
    // Shows the bar (enable) or takes it away.
    void EnableScrollBarCtrl(int bar, BOOL enable = TRUE);
    bool IsScrollBarShown(int bar) const;
    // Moves the painted content by (dx, dy) pixels; what is uncovered is
    // painted again.
    void ScrollWindow(int dx, int dy);
    BOOL IsChild(const CWnd* other) const;

    // ---- the mouse ----
    // Moves without a button held reach WM_MOUSEMOVE too, and leaving the
    // window sends WM_MOUSELEAVE.
    void TrackMouseMoves(BOOL on = TRUE);
    // The window that holds the mouse while a button is down (the toolkit
    // keeps sending the moves to the window pressed on); bookkeeping for
    // GetCapture.
    CWnd* SetCapture();
    static BOOL ReleaseCapture();
    static CWnd* GetCapture();
    // The cursor shown over the window (null: the default arrow).
    void SetWindowCursor(struct HCURSOR__* cursor);
    // The window's styles as the layer knows them: WS_VISIBLE, WS_DISABLED,
    // WS_TABSTOP and, for controls, their kind (BS_*, ES_READONLY, CBS_*).
    DWORD GetStyle() const;
    // Takes styles off and puts others on; the layer changes WS_TABSTOP
    // and an edit's alignment (ES_LEFT, ES_CENTER, ES_RIGHT), which here
    // changes without re-creating the edit.
    BOOL ModifyStyle(DWORD remove, DWORD add);

    // ---- dialog data exchange (DataExchange.h) ----
    // Moves the members to the controls (save false) or back (true);
    // false when a control's text could not be taken (the user was told).
    BOOL UpdateData(BOOL save = TRUE);
    virtual void DoDataExchange(class CDataExchange* dx) { (void)dx; }

    // ---- timers: fired by the message pump on the process clock ----
    UINT SetTimer(UINT id, UINT elapseMs);
    BOOL KillTimer(UINT id);

    // ---- messages ----
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends a message to every child window, and to theirs with deep.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);

    // The window procedure: dispatches to the handlers below; messages it
    // does not know go to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Runs before a message from the user is dispatched; true eats it.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // After the window is gone; frames and views delete themselves here.
    virtual void PostNcDestroy() {}

    // ---- handlers ----
    virtual int OnCreate();
    virtual void OnDestroy() {}
    virtual void OnClose();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnTimer(UINT id) { (void)id; }
    // A command from a child control or a menu: id in the low word of
    // wParam, notification code in the high word.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnSysCommand(UINT id, LPARAM lParam) { (void)id, (void)lParam; }
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags) { (void)key, (void)repeat, (void)flags; }
    virtual void OnLButtonDown(UINT flags, CPoint point) { (void)flags, (void)point; }
    virtual void OnLButtonDblClk(UINT flags, CPoint point) { (void)flags, (void)point; }
    // These three pass the message on to DefWindowProc unless overridden.
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
    // A typed character in the ANSI code page.
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    virtual void OnHScroll(UINT code, UINT pos, CWnd* scrollBar) { (void)code, (void)pos, (void)scrollBar; }
    virtual void OnVScroll(UINT code, UINT pos, CWnd* scrollBar) { (void)code, (void)pos, (void)scrollBar; }
    virtual void OnShowWindow(BOOL show, UINT status) { (void)show, (void)status; }
    // WM_CTLCOLOR: asked of the parent before an edit child paints. The
    // parent may set the text colour on the DC and answer the brush of the
    // background; null leaves the control its own colours.
    virtual CBrush* OnCtlColor(CDC* dc, CWnd* control, UINT kind)
    {
        (void)dc, (void)control, (void)kind;
        return nullptr;
    }
    // A WM_NOTIFY from a child control (wParam its id, lParam its NMHDR);
    // true when handled, with the answer in result.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
    {
        (void)wParam, (void)lParam, (void)result;
        return FALSE;
    }

    // A notification of this control to its parent comes here first; true
    // keeps it from the parent.
    virtual BOOL OnChildNotify(UINT code)
    {
        (void)code;
        return FALSE;
    }

    // The command-update pass of this window's bars (WM_IDLEUPDATECMDUI).
    virtual void OnIdleUpdateCmdUI() {}

    WindowImpl* Impl() const { return m_impl.get(); }

protected:
    using CCmdTarget::OnCommand;
    using CCmdTarget::OnNotify;
    // The window paints itself: the toolkit's painting of a control that
    // was attached to this object gives way to OnPaint.
    void EnableOwnPaint();
    // Binds this object to a window the layer made (frames, dialogs and
    // controls create their own kind of widget).
    void Attach(std::unique_ptr<WindowImpl> impl);
    // The window is being destroyed by the layer: handlers run, the object
    // is unbound.
    void HandleDestroyed();

private:
    friend struct WindowImpl;
    friend void AttachWindowImpl(CWnd* wnd, std::unique_ptr<WindowImpl> impl);
    std::unique_ptr<WindowImpl> m_impl;
};

// Answers of WM_GETDLGCODE: the arrow keys, and the typed characters.
enum : LRESULT { DLGC_WANTARROWS = 0x0001, DLGC_WANTCHARS = 0x0080 };

// The keys and buttons held during a mouse message (its wParam).
enum : UINT { MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008 };

// Virtual keys of GetKeyState (and of key messages).
enum : int {
    VK_LBUTTON = 0x01,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_F1 = 0x70
};
// The state of a modifier key (or of the left mouse button) as the input
// message being handled saw it: negative while held.
short GetKeyState(int key);
// Called by a control's WM_KEYDOWN handler that did the key's work itself:
// the control's own editing (caret moves, deletion, typing) then leaves the
// key alone.
void DiscardCurrentKey();
// The window takes its typed characters as UTF-16 units (WM_CHAR with the
// unit), as a window of the Unicode kind; others take them as bytes of the
// ANSI code page, which refuses a character it lacks.
void SetUnicodeCharacters(CWnd* wnd, bool on);

// The windows whose messages the pump dispatches to.
CWnd* AfxGetMainWnd();
// The window class name of a window: "Edit", "ComboBox", "Button",
// "ListBox", "Static" for the controls, "#32770" for a dialog.
CString GetWindowClassName(const CWnd* wnd);
// The window that has the keyboard focus (a template control no object
// owns: its wrapper), or null.
CWnd* GetFocusWindow();
// The active top-level window, or null.
CWnd* GetActiveWindow();
// Where the mouse cursor is, in screen coordinates.
BOOL GetCursorPos(CPoint* point);
// Hides (show false) or shows the mouse cursor again, counted: the cursor
// is hidden while the count is below zero. Answers the new count.
int ShowCursor(BOOL show);
// The desktop's rectangle (0, 0, width, height) of the primary screen.
CRect GetDesktopRect();
// Hands a window the left button's press (WM_LBUTTONDOWN), a move with it
// held (WM_MOUSEMOVE) or its release (WM_LBUTTONUP) at a point of its
// client area as the mouse gives them, through the same input path: for
// programs that drive a window as a user would (benchmarks, scripted runs).
// False for another message or a window without its widget.
bool SendLeftMouse(CWnd* wnd, UINT message, CPoint point);
