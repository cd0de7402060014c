#pragma once
// The tab control: a row of tabs, each with a text and a data word (the
// window a tab shows, by convention), and the current tab. A tab the user
// picks is told to the parent as WM_NOTIFY TCN_SELCHANGE; the program's
// SetCurSel tells nobody. In templates its kind is TABCONTROL.
//
// Also here: the order in which Tab walks the controls of a dialog.

#include "platform/ui/Window.h"

enum : int { TCN_SELCHANGE = -551 };

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    // The new tab's index, -1 on failure.
    int InsertItem(int index, const char* text, LPARAM data = 0);
    int GetItemCount() const;
    int GetCurSel() const;
    // The previous current tab; -1 for an index out of range.
    int SetCurSel(int index);
    LPARAM GetItemData(int index) const;
    BOOL DeleteAllItems();
};

// The control after (or with previous, before) control in the Tab order
// of a dialog's enabled, visible tab stops, wrapping around; with control
// null the first (or the last). Null when the dialog has none.
CWnd* GetNextDlgTabItem(const CWnd* dialog, const CWnd* control, BOOL previous = FALSE);
