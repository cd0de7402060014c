#pragma once
// Frame windows: the top-level frame with a menu bar, accelerators and a
// client area that holds a view; the MDI frame whose client area holds MDI
// child frames; the MDI child frame.

#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <functional>
#include <vector>

class CDocument;
class CDocTemplate;
class CControlBar;
class CView;
class CMDIChildWnd;
class CDC;

// What a frame needs to create its view (given by a document template).
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    class CFrameWnd* m_pCurrentFrame = nullptr;
};

// The id of a frame's first view.
enum : UINT { AFX_IDW_PANE_FIRST = 0xE900, AFX_IDW_STATUS_BAR = 0xE801 };

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the frame: menu and accelerators of the resource id (a frame
    // of an MDI child takes its template's shared menu instead), the title
    // from string resourceId (its text up to the first line break), then
    // OnCreate and the view of the context.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);
    virtual BOOL OnCreateClient(CCreateContext* context);
    CView* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

    virtual CView* GetActiveView() const;
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // Shows the frame (with nCmdShow, or the default -1) and activates it.
    virtual void ActivateFrame(int nCmdShow = -1);
    // The first view's initial update and the frame shown (or not).
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    // Sets the window title from the frame title and, with FWS_ADDTOTITLE,
    // the active document's title.
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    void SetTitle(const char* title) { m_strTitle = title ? title : ""; }
    const CString& GetTitle() const { return m_strTitle; }
    DWORD GetStyle() const { return m_dwStyle; }

    // ---- menu ----
    CMenu* GetMenu() const;
    // Makes a menu the frame's menu (the frame does not own it).
    BOOL SetMenu(CMenu* menu);
    void DrawMenuBar();
    HMENU m_hMenuDefault = nullptr; // the frame's own menu (owned)

    // The frame that owns a window (the nearest frame above it).
    static CFrameWnd* GetParentFrameOf(const CWnd* wnd);
    CFrameWnd* GetParentFrame() const { return GetParentFrameOf(this); }

    BOOL OnCmdMsg(UINT id, CCmdUI* pUI) override;
    // Translates the frame's accelerators for a key pressed in the frame or
    // in a window of its bars, not in a dialog.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Sends the command of the accelerator that a key press (WM_KEYDOWN or
    // WM_SYSKEYDOWN, with the modifiers held now) matches in the frame's
    // table, when the command is enabled; TRUE when it did.
    BOOL TranslateAccelerator(const MSG* msg);
    void OnClose() override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    void OnIdleUpdateCmdUI() override;

    // Runs the update handlers of a menu's items (before it shows).
    void UpdateMenuCmdUI(CMenu* menu);
    // Tracks whether the next resizing comes from the layer.
    virtual void RecalcLayout() {}

    // ---- control bars (Bars.h) ----
    // The sides at which bars may dock (CBRS_ALIGN_*).
    void EnableDocking(DWORD dockStyle);
    // Docks a bar at a side (a dock-bar id; 0: the first side both allow);
    // with a rectangle (screen coordinates), after the bars of that side
    // that stand before it.
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, const CRect* rect = nullptr);
    // Puts a bar in a floating window at a screen point.
    void FloatControlBar(CControlBar* bar, CPoint point, DWORD style = 0x2000);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    CControlBar* GetControlBar(UINT id) const;
    const std::vector<CControlBar*>& GetControlBars() const { return m_bars; }
    // The places, sides and visibility of the bars, kept in the profile
    // section of that name.
    void SaveBarState(const char* profileName) const;
    BOOL LoadBarState(const char* profileName);
    // The message pane of the frame's status bar.
    void SetMessageText(const char* text);
    void SetMessageText(UINT id);
    // The message pane shows a command's prompt (its string up to the line
    // break), or the idle prompt for 0.
    void ShowCommandPrompt(UINT id);
    // Takes WM_SETMESSAGESTRING (a string id, or a text) into the message
    // pane.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The command-update pass of the visible bars.
    void UpdateControlBars();
    // The client area where the view (or the MDI client) stands.
    CWnd* GetClientArea() const { return m_client; }
    // Makes a command show and hide the bar of that id: the command shows
    // a hidden bar and hides a shown one, its item is checked while the bar
    // is visible. A frame without that bar leaves it to its parent frame;
    // the item is greyed when no frame has it. Every frame does this for
    // the status bar (ID_VIEW_STATUS_BAR).
    void OnBarCommand(UINT commandId, UINT barId);

    CString m_strTitle;

protected:
    // Makes the window (a main window, or an MDI child for an MDI parent).
    virtual BOOL CreateFrameWindow(UINT resourceId, DWORD style, CWnd* parent);
    void InstallAccelerators(UINT resourceId);
    // Whether a key pressed in that window may be one of the frame's
    // accelerators.
    bool TakesKeysOf(HWND hwnd) const;

    // A key of the accelerator table: virtual key, Ctrl (1), Shift (2) and
    // Alt (4), and the command it sends.
    struct AcceleratorKey {
        UINT key;
        UINT modifiers;
        UINT command;
    };
    std::vector<AcceleratorKey> m_accelerators;

    DWORD m_dwStyle = 0;
    CView* m_pViewActive = nullptr;
    CWnd* m_client = nullptr; // owned: the client area window
    HMENU m_shownMenu = nullptr;
    unsigned m_drawnMenuChanges = 0;
    std::vector<CControlBar*> m_bars; // not owned
    DWORD m_dockStyle = 0;
    friend struct FrameImplAccess;
    friend class CControlBar;
};

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // The active child (and whether it is maximised); null when none.
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    // Activates a child on the program's behalf (counted, below).
    void MDIActivate(CWnd* child);
    // How many times the program activated a child. A window that comes up
    // over the frame (a dialog, a box) and goes gives the activation back
    // to the child that was active when it came, unless the program
    // activated one meanwhile (a dialog that opened an editor leaves the
    // editor active).
    unsigned GetActivationCount() const { return m_programActivations; }
    // Activates a child again as such a window goes (not counted).
    void MDIReturnTo(CMDIChildWnd* child);
    void MDICascade();
    void MDITile();
    void MDINext();
    // Every child, in creation order.
    std::vector<CMDIChildWnd*> GetMDIChildren() const;

    CFrameWnd* GetActiveFrame() override;
    CView* GetActiveView() const override;
    CDocument* GetActiveDocument() override;
    BOOL OnCmdMsg(UINT id, CCmdUI* pUI) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnClose() override;
    // The menu bar shows the active child's shared menu, else the frame's.
    void OnUpdateFrameMenu(HMENU menuAlt);

    // Paints over the empty MDI client area (after its background); the
    // client's size in rect.
    virtual void OnPaintMDIClient(CDC* dc, const CRect& rect) { (void)dc, (void)rect; }
    // Invalidates the MDI client area.
    void InvalidateMDIClient();
    // The client rectangle of the MDI client area.
    CRect GetMDIClientRect() const;

    // Called by the layer when the active child changes.
    void HandleChildActivated(CMDIChildWnd* child);
    // Called by a child before it is destroyed: when it is the active one,
    // the child that was active before it (the most recently active one
    // that remains, a visible one first) becomes active, or none.
    void HandleChildClosing(CMDIChildWnd* child);

protected:
    BOOL CreateFrameWindow(UINT resourceId, DWORD style, CWnd* parent) override;
    friend struct FrameImplAccess;

private:
    // Makes a child (or none) the active one and tells both.
    void setActiveChild(CMDIChildWnd* child);
    void activate(CWnd* child);

    HWND m_activeChild = nullptr;
    // The children that were active, the most recent first.
    std::vector<HWND> m_activationOrder;
    unsigned m_programActivations = 0;
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    CMDIFrameWnd* GetMDIFrame() const;
    // The frame's window rectangle around a client rectangle (the frame's
    // border and title bar added), whether or not it was laid out yet.
    void CalcWindowRect(CRect& rect) const;
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();
    void MDIDestroy() { DestroyWindow(); }
    BOOL PreTranslateMessage(MSG* msg) override;
    void ActivateFrame(int nCmdShow = -1) override;
    BOOL DestroyWindow() override;
    // The rectangle is the window's restored one, also while it is
    // maximised or minimised; while it closes, the placement it had when the
    // closing began (the window that takes over may restore it).
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    // Activation change: activate is TRUE for the child that becomes active.
    virtual void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);

    HMENU m_hMenuShared = nullptr; // the template's menu (not owned)

protected:
    BOOL CreateFrameWindow(UINT resourceId, DWORD style, CWnd* parent) override;

private:
    bool m_closing = false;
    WINDOWPLACEMENT m_closingPlacement{};
};

// Where tests watch the keys: a handler hears the command of each
// accelerator that is about to run and answers true to keep it from
// running. Answers the handler it replaces.
using AcceleratorHandler = std::function<bool(UINT command)>;
AcceleratorHandler SetAcceleratorHandler(AcceleratorHandler handler);

// A context menu at a screen point: the frame's update handlers set its
// items first, and the command chosen goes to the frame as a posted
// WM_COMMAND. Answers the command, 0 when the menu was dismissed.
UINT TrackPopupMenu(CMenu* menu, CPoint screenPoint, CFrameWnd* frame);
// Where no user can pick (the tests), a handler answers for the user: it
// gets the updated menu and answers the command chosen, or 0. Answers the
// handler it replaces.
using PopupMenuHandler = std::function<UINT(CMenu& menu)>;
PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler);
