#pragma once
// The tool-tip control: a small window that shows a text for a tool (a
// window, or a rectangle of one) when the mouse rests over it. The owner
// relays the tool window's mouse messages to the control; after the
// initial delay the control asks for the text (or takes the one it was
// given), shows it beside the mouse and hides it again after the
// automatic-hiding time or at the next button press.

#include "platform/base/CString.h"
#include "platform/base/GdiTypes.h"
#include "platform/ui/Window.h"

#include <vector>

// A tool whose text the tool window supplies on request: it receives
// WM_NOTIFY with TTN_GETDISPINFO and a NMTTDISPINFO to fill.
extern const char* const LPSTR_TEXTCALLBACK;
// The tool is the whole window (its id is the window's handle).
enum : UINT { TTF_IDISHWND = 0x0001 };
// The delays of SetDelayTime.
enum : DWORD { TTDT_RESHOW = 1, TTDT_AUTOPOP = 2, TTDT_INITIAL = 3 };
enum : int { TTN_GETDISPINFO = -520 };

struct NMTTDISPINFO {
    NMHDR hdr;
    // Filled by the tool window.
    CString text;
};

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;

    // The control for tools of the parent; false when it cannot be made.
    virtual BOOL Create(CWnd* parent, DWORD style = 0);
    // A tool: the whole window (rect null) or a rectangle of its client
    // area, with a fixed text or LPSTR_TEXTCALLBACK.
    BOOL AddTool(CWnd* wnd, const char* text = LPSTR_TEXTCALLBACK, const CRect* rect = nullptr, UINT id = 0);
    int SetMaxTipWidth(int width);
    int GetMaxTipWidth() const { return m_maxWidth; }
    void SetDelayTime(DWORD which, int ms);
    int GetDelayTime(DWORD which) const;
    // An inactive control shows nothing (and hides a shown tip).
    void Activate(BOOL activate);
    bool IsActive() const { return m_active; }
    // A mouse message of a tool window: moves start the wait for the tip,
    // button presses and releases hide it.
    void RelayEvent(MSG* msg);
    // Whether a tip is shown and its text.
    bool IsTipShown() const;
    CString GetTipText() const;
    // Hides a shown tip.
    void Pop();
    // The tip's background colour.
    void SetTipBkColor(COLORREF color);
    COLORREF GetTipBkColor() const;

    void OnTimer(UINT id) override;

private:
    struct Tool {
        HWND wnd = nullptr;
        bool callback = false;
        CString text;
        bool whole = true;
        CRect rect;
        UINT id = 0;
    };
    const Tool* ToolAt(const MSG& msg) const;
    void ShowTip(const Tool& tool);

    std::vector<Tool> m_tools;
    int m_maxWidth = -1;
    int m_initial = 500;
    int m_reshow = 100;
    int m_autoPop = 5000;
    bool m_active = true;
    // The tool the mouse rests on (waiting or shown).
    int m_current = -1;
};
