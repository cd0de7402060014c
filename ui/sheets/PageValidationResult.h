#pragma once
// What a property page's own validation reports besides its answer: the
// control to focus, and for a page that hosts tabs the tab control and
// the index of the tab that holds it. The sheet initialises it before it
// asks each page.

class CWnd;

class PageValidationResult {
public:
    PageValidationResult() { Init(); }

    void Init()
    {
        m_control = nullptr;
        m_tabControl = nullptr;
        m_tabIndex = -1;
    }

    void SetControl(CWnd* control) { m_control = control; }
    CWnd* GetControl() const { return m_control; }
    void SetTabControl(CWnd* tabControl) { m_tabControl = tabControl; }
    CWnd* GetTabControl() const { return m_tabControl; }
    void SetTabIndex(int index) { m_tabIndex = index; }
    int GetTabIndex() const { return m_tabIndex; }

private:
    CWnd* m_control;
    CWnd* m_tabControl;
    int m_tabIndex;
};
