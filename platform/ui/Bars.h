#pragma once
// Control bars of a frame: tool bars (rows of image buttons with embedded
// controls, docked at a side of the frame or floating in a small window of
// their own) and the status bar (panes of text along the bottom).
//
// A button or pane shows a command: its command-update handler sets its
// state at every idle pass of the frame; a click on a button sends the
// command to the frame. The tool tip of a button is the text after the
// line break of the command's string; the text before it is the prompt
// the status bar shows while the pointer rests on the button.

#include "platform/ui/Gdi.h"
#include "platform/ui/Window.h"

#include <memory>
#include <vector>

class CFrameWnd;
struct BarImpl;

// Bar styles.
enum : DWORD {
    CBRS_FLOATING = 0x0001,
    CBRS_SIZE_FIXED = 0x0002,
    CBRS_SIZE_DYNAMIC = 0x0004,
    CBRS_TOOLTIPS = 0x0010,
    CBRS_FLYBY = 0x0020,
    CBRS_BORDER_LEFT = 0x0100,
    CBRS_BORDER_TOP = 0x0200,
    CBRS_BORDER_RIGHT = 0x0400,
    CBRS_BORDER_BOTTOM = 0x0800,
    CBRS_ALIGN_LEFT = 0x1000,
    CBRS_ALIGN_TOP = 0x2000,
    CBRS_ALIGN_RIGHT = 0x4000,
    CBRS_ALIGN_BOTTOM = 0x8000,
    CBRS_ALIGN_ANY = 0xF000,
    CBRS_GRIPPER = 0x00400000,
    CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM,
    CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP,
    TBSTYLE_FLAT = 0x0800,
};

// Button styles of a tool bar.
enum : UINT {
    TBBS_BUTTON = 0x0000,
    TBBS_SEPARATOR = 0x0001,
    TBBS_CHECKBOX = 0x0002,
    TBBS_CHECKED = 0x0100,
    TBBS_PRESSED = 0x0200,
    TBBS_DISABLED = 0x0400,
    TBBS_HIDDEN = 0x0800,
    TBBS_INDETERMINATE = 0x1000,
    TBBS_WRAPPED = 0x2000,
};

// Pane styles of a status bar.
enum : UINT {
    SBPS_NORMAL = 0x0000,
    SBPS_NOBORDERS = 0x0100,
    SBPS_POPOUT = 0x0200,
    SBPS_OWNERDRAW = 0x1000,
    SBPS_DISABLED = 0x04000000,
    SBPS_STRETCH = 0x08000000,
};

// The sides a bar docks at, and the floating state.
enum : UINT {
    AFX_IDW_DOCKBAR_TOP = 0xE81B,
    AFX_IDW_DOCKBAR_LEFT = 0xE81C,
    AFX_IDW_DOCKBAR_RIGHT = 0xE81D,
    AFX_IDW_DOCKBAR_BOTTOM = 0xE81E,
    AFX_IDW_DOCKBAR_FLOAT = 0xE81F,
    AFX_IDW_TOOLBAR = 0xE800,
};

// Command ids of the platform's status panes and its idle prompt.
enum : UINT {
    ID_SEPARATOR = 0,
    ID_INDICATOR_EXT = 0xE700,
    ID_INDICATOR_CAPS = 0xE701,
    ID_INDICATOR_NUM = 0xE702,
    ID_INDICATOR_SCRL = 0xE703,
    ID_INDICATOR_OVR = 0xE704,
    AFX_IDS_IDLEMESSAGE = 0xE001,
};

// The base of tool bars and status bars.
class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style);
    // The sides the bar may dock at (CBRS_ALIGN_*); 0 keeps it floating.
    void EnableDocking(DWORD dockStyle);
    DWORD GetEnabledDocking() const { return m_dwDockStyle; }
    void SetBorders(int left, int top, int right, int bottom);
    CRect GetBorders() const { return m_borders; }
    // Whether it stands in a floating window of its own.
    BOOL IsFloating() const;
    // Whether that floating window is the active window and holds the focus.
    BOOL FloatingWindowHasFocus() const;
    // Shown: the bar and the window that holds it.
    BOOL IsVisible() const;
    // The frame the bar belongs to.
    CFrameWnd* GetDockingFrame() const;

    // Runs the command-update handlers of the bar's elements.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;
    // The size the bar takes with its current contents and borders.
    virtual CSize CalcFixedLayout() const = 0;

    BOOL DestroyWindow() override;
    // The idle command update sent to a floating bar runs its elements'
    // update handlers against its frame.
    void OnIdleUpdateCmdUI() override;
    // Commands of the bar's buttons and embedded controls go to its frame.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BarImpl* Bar() const { return m_bar.get(); }

protected:
    // Makes the bar's window inside a frame (docked at the top, or the
    // frame's status line) or inside another window.
    enum class Kind { Tool, Status };
    BOOL CreateBar(Kind kind, CWnd* parent, DWORD style, UINT id);
    // The bar's size changed: its holder follows.
    void LayoutChanged();
    // Leaves the frame's list of bars and drops the widget side.
    void forget();

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CRect m_borders;
    std::unique_ptr<BarImpl> m_bar;
    friend class CFrameWnd;
    friend struct BarImpl;
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  const CRect& borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);

    // The button images: one strip, an image per button (the size set by
    // SetSizes). The standard button colours map to the current system
    // colours (the light grey face becomes the button's own). False when
    // the bitmap is missing.
    BOOL LoadBitmap(UINT resourceId);
    // A tool-bar resource: its buttons and the bitmap of the same id.
    BOOL LoadToolBar(UINT resourceId);
    // The button list: a command id per place, 0 for a separator; the
    // buttons take the images in order.
    virtual BOOL SetButtons(const UINT* ids, int count);
    void SetSizes(CSize button, CSize image);
    CSize GetButtonSize() const { return m_sizeButton; }

    int GetCount() const;
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    // The place of a button in the bar's client area.
    void GetItemRect(int index, CRect* rect) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    // For a separator the image is its width.
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    void SetButtonInfo(int index, UINT id, UINT style, int image);

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    CSize CalcFixedLayout() const override;

    // Presses a button as the user would (tests).
    void PressButton(int index);

protected:
    struct Button {
        UINT id = 0;
        UINT style = TBBS_BUTTON;
        int image = 0;
    };
    std::vector<Button> m_buttons;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    void Relayout();
};

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = 0xE801);
    // One pane per id; ID_SEPARATOR is the message pane.
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const { return int(m_panes.size()); }
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, CRect* rect) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    void SetTipText(int index, const char* text);
    CString GetTipText(int index) const;

    // Draws an owner-drawn pane.
    virtual void DrawItem(CDC* dc, int index, const CRect& rect) { (void)dc, (void)index, (void)rect; }

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    CSize CalcFixedLayout() const override;
    void OnPaint() override;

protected:
    struct Pane {
        UINT id = 0;
        UINT style = SBPS_NORMAL;
        int width = 0;
        CString text;
        CString tip;
    };
    std::vector<Pane> m_panes;
};
