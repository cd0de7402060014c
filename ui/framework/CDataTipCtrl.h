#pragma once
// A tool tip bound to one view: the whole view is its one tool, the view
// supplies the text when asked (TTN_GETDISPINFO), and the tip shows only
// while the view wants it and the user's tool-tip option is on.

#include "platform/ui/ToolTip.h"

class CDataTipCtrl : public CToolTipCtrl {
    DECLARE_DYNAMIC(CDataTipCtrl)
public:
    CDataTipCtrl();
    ~CDataTipCtrl() override;

    // The control for the tool window; 0 on failure.
    BOOL Create(CWnd* toolWindow, DWORD style = 0) override;
    // A message of the tool window: the keyboard and cancel-mode make the
    // tip unwanted, the mouse goes on to the control. Messages of other
    // windows are left alone.
    void RelayEvent(MSG* msg);
    // The user's tool-tip option.
    void Activate(int enabled);
    // Whether the view wants its tip shown now.
    void SetTipWanted(int wanted);

    CWnd* GetToolWindow() const { return CWnd::FromHandle(m_toolWindow); }
    int IsEnabled() const { return m_enabled; }
    int IsTipWanted() const { return m_wanted; }

private:
    HWND m_toolWindow = nullptr;
    int m_enabled = 0;
    int m_wanted = 0;
};
