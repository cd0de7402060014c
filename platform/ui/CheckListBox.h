#pragma once
// A list box with a check box in front of every row. Rows keep their
// item data like any list box row; a list made with the template flag
// "sort" places each added text in case-insensitive order. The user
// toggles a row's check with the mouse or the space bar; the parent hears
// of it as CLBN_CHKCHANGE.

#include "platform/ui/Controls.h"

enum : UINT { CLBN_CHKCHANGE = 40 };

class CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)
public:
    // The new row is unchecked; the answer is its index.
    int AddString(const char* text);
    int InsertString(int index, const char* text);
    // 0 unchecked, 1 checked, 2 indeterminate; -1 for no such row.
    int GetCheck(int index) const;
    void SetCheck(int index, int check);

    void PreSubclassWindow() override;

private:
    bool m_settingCheck = false;
};
