#pragma once
// The tab control of an object's dynamics page: each tab shows one page
// window, a child of the tab control placed below the tabs; only the
// selected tab's page is visible. The pages belong to their creator.

#include "platform/ui/TabCtrl.h"

class CTabCtrlGeneral : public CTabCtrl {
    DECLARE_DYNAMIC(CTabCtrlGeneral)
public:
    // Where every page stands in the tab control, below the tabs.
    enum : int { PAGE_X = 4, PAGE_Y = 28 };

    // Adds a tab at the end with the text of the string, moves the page
    // to the page origin (its size kept) and shows it only when it is the
    // first tab; the new tab's index, -1 when the tab cannot be added.
    int AddTab(CWnd* page, UINT textId);
    // Hides the selected tab's page, selects the tab and shows its page;
    // FALSE (and nothing changes) for an index without a tab.
    BOOL SelectTab(int index);
    // Removes every tab; the pages are left as they are.
    void DeleteAllTabs();

    int GetTabCount() const { return m_tabCount; }
    // The page window of a tab (null for none).
    CWnd* GetTabPage(int index) const;

    // Tab on the tab control goes to the first control of the selected
    // page; with Alt held, the focus goes into the page so that its
    // mnemonics work.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The user picked a tab: its page replaces the previous one and the
    // tab control takes the focus.
    BOOL OnChildNotify(UINT code) override;

private:
    void showPage(int index, BOOL show) const;
    // Focuses the first tab stop of the selected page; false when there
    // is none.
    bool focusIntoPage() const;

    int m_tabCount = 0;
    int m_previousSel = -1;
};
