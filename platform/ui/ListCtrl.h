#pragma once
// The list control in report view: rows of cells under a header of
// columns, each row with a state (focused, selected and bits of the
// program's own), a text per column, an image and a data word.
//
// Every operation is a list-view message (LVM_*) sent through the
// control's WindowProc, so a derived control sees each one; the default
// handling works on the control's own rows. The user's clicks and keys
// arrive as WM_LBUTTONDOWN and WM_KEYDOWN. Every change of a row's state,
// by the program or the user, is first offered as LVN_ITEMCHANGING (a
// non-zero answer refuses it) and then told as LVN_ITEMCHANGED; both go
// to the control itself first (OCM_NOTIFY, OnNotifyReflect) and to the
// parent as WM_NOTIFY when the control does not take them.
//
// With LVS_OWNERDRAWFIXED the control paints no row itself: DrawItem
// paints each row, and the row height is asked with OCM_MEASUREITEM
// whenever the window's size or font changes.

#include "platform/ui/Controls.h"

#include <cstdint>

class CImageList;

enum : DWORD {
    LVS_REPORT = 0x0001,
    LVS_SINGLESEL = 0x0004,
    LVS_SHOWSELALWAYS = 0x0008,
    LVS_OWNERDRAWFIXED = 0x0400,
};

// Row states.
enum : UINT { LVIS_FOCUSED = 0x0001, LVIS_SELECTED = 0x0002, LVIS_STATEMASK = 0xFFFF };
// What an LVITEM carries.
enum : UINT { LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8 };
// GetNextItem flags.
enum : UINT { LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2 };
// GetItemRect parts.
enum : int { LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2 };
// HitTest answers.
enum : UINT { LVHT_NOWHERE = 0x1, LVHT_ONITEMICON = 0x2, LVHT_ONITEMLABEL = 0x4, LVHT_ONITEM = 0x6 };
enum : int { LVSIL_NORMAL = 0, LVSIL_SMALL = 1 };
enum : int { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2 };
// Owner-drawn items of a list view.
enum : UINT { ODT_LISTVIEW = 102 };

// The list-view messages (the 8-bit text variants).
enum : UINT {
    LVM_FIRST = 0x1000,
    LVM_GETIMAGELIST = 0x1002,
    LVM_SETIMAGELIST = 0x1003,
    LVM_GETITEMCOUNT = 0x1004,
    LVM_GETITEMA = 0x1005,
    LVM_SETITEMA = 0x1006,
    LVM_INSERTITEMA = 0x1007,
    LVM_DELETEITEM = 0x1008,
    LVM_DELETEALLITEMS = 0x1009,
    LVM_GETNEXTITEM = 0x100C,
    LVM_GETITEMRECT = 0x100E,
    LVM_HITTEST = 0x1012,
    LVM_ENSUREVISIBLE = 0x1013,
    LVM_SCROLL = 0x1014,
    LVM_GETCOLUMNA = 0x1019,
    LVM_INSERTCOLUMNA = 0x101B,
    LVM_DELETECOLUMN = 0x101C,
    LVM_GETCOLUMNWIDTH = 0x101D,
    LVM_SETCOLUMNWIDTH = 0x101E,
    LVM_GETTOPINDEX = 0x1027,
    LVM_GETCOUNTPERPAGE = 0x1028,
    LVM_SETITEMSTATE = 0x102B,
    LVM_GETITEMSTATE = 0x102C,
    LVM_GETITEMTEXTA = 0x102D,
    LVM_SETITEMTEXTA = 0x102E,
    LVM_GETSELECTEDCOUNT = 0x1032,
    LVM_GETSUBITEMRECT = 0x1038,
    LVM_SUBITEMHITTEST = 0x1039,
    LVM_LAST = 0x10FF,
};

// List-view notifications.
// LVN_COLUMNCLICK: the user clicked a column's header (NMLISTVIEW with
// the column in iSubItem).
enum : int {
    LVN_ITEMCHANGING = -100,
    LVN_ITEMCHANGED = -101,
    LVN_ENDLABELEDITA = -106,
    LVN_COLUMNCLICK = -108,
    LVN_KEYDOWN = -155,
    NM_DBLCLK = -3,
    NM_RCLICK = -5
};

// The extended styles of a report list: lines between the rows and the
// columns, and the selection shown across the whole row (the only way
// this list shows it).
enum : DWORD { LVS_EX_GRIDLINES = 0x1, LVS_EX_FULLROWSELECT = 0x20 };

// NM_RCLICK: a click with the right button (NMLISTVIEW with the row under
// the pointer in iItem, -1 for none, and the point in ptAction); a row
// not yet selected is selected first, as by the left button, and a click
// beside the rows drops the selection.
//
// LVN_KEYDOWN: the key pressed in the list (before the list moves its
// selection by it).
struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    char* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
};

// LVN_ENDLABELEDITA: an edit laid over a cell ended; pszText is null when
// it was cancelled.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

struct LVCOLUMN {
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    const char* pszText = nullptr;
    // The sub-item the column shows (what GetColumn reports).
    int iSubItem = 0;
};

struct LVHITTESTINFO {
    CPoint pt;
    UINT flags = 0;
    int iItem = -1;
    // The column under the point (LVM_SUBITEMHITTEST only).
    int iSubItem = -1;
};

// LVN_ITEMCHANGING and LVN_ITEMCHANGED: the row, what changed (LVIF_*)
// and its old and new state.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    CPoint ptAction;
    LPARAM lParam = 0;
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    // Answers the previous extended style (LVS_EX_*).
    DWORD SetExtendedStyle(DWORD style);
    DWORD GetExtendedStyle() const;

    // ---- columns
    int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1);
    BOOL DeleteColumn(int column);
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    // The column's heading; empty past the last column.
    CString GetColumnHeading(int column) const;
    // The column's format, width and sub-item; FALSE past the last column.
    BOOL GetColumn(int column, LVCOLUMN* info) const;

    // ---- rows (a list that keeps texts of its own beside the rows follows
    // the rows in its overrides, whoever adds or removes them)
    virtual int InsertItem(int row, const char* text, int image = -1);
    virtual BOOL DeleteItem(int row);
    virtual BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL SetItemText(int row, int column, const char* text);
    CString GetItemText(int row, int column) const;
    BOOL SetItemData(int row, std::uintptr_t data);
    std::uintptr_t GetItemData(int row) const;
    BOOL SetItemState(int row, UINT state, UINT mask);
    UINT GetItemState(int row, UINT mask) const;
    // The next row after start (-1: from the first) that has the flags.
    int GetNextItem(int start, UINT flags) const;
    UINT GetSelectedCount() const;
    BOOL GetItemRect(int row, CRect* rect, int code) const;
    // The cell of a row's sub-item, in the rows' coordinates like
    // GetItemRect (sub-item 0: the whole row with LVIR_BOUNDS, the first
    // column with LVIR_LABEL); FALSE for a row or column out of range.
    BOOL GetSubItemRect(int row, int subItem, int code, CRect& rect) const;
    // Scrolls the rows horizontally by pixels (cx) and vertically by rows
    // (cy / row height).
    BOOL Scroll(CSize size);
    // Hides or shows both scroll bars (while a child edit lies over a cell).
    void ShowScrollBars(BOOL show);
    // Where the rows' coordinates start in the control's own (a child
    // window of the control is placed in the control's coordinates).
    CPoint GetRowsOrigin() const;
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    // The row and the column under the point; the row (-1: none).
    int SubItemHitTest(LVHITTESTINFO* info) const;
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL EnsureVisible(int row, BOOL partialOk);
    CImageList* SetImageList(CImageList* images, int which);
    CImageList* GetImageList(int which) const;

    // The height of a row (what OCM_MEASUREITEM last answered).
    int GetRowHeight() const;

    // ---- owner drawing and reflected notifications
    virtual void DrawItem(DRAWITEMSTRUCT* item) { (void)item; }
    // A notification of this control, offered to it first; true when
    // taken (the parent then does not see it), with the answer in result.
    virtual BOOL OnNotifyReflect(NMHDR* header, LRESULT* result)
    {
        (void)header, (void)result;
        return FALSE;
    }
    // Measures a row: answers true with the height set when it did.
    virtual BOOL OnMeasureItemReflect(MEASUREITEMSTRUCT* item)
    {
        (void)item;
        return FALSE;
    }

    // ---- the user, as the toolkit hands it on
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // NM_DBLCLK to the control itself, then to its parent.
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

    // Asks the row height again (the window's size or font changed).
    void RemeasureItems();
    // Clicks a row as the user would (with MK_SHIFT / MK_CONTROL); a row
    // out of range clicks the empty space below the rows.
    void ClickRow(int row, UINT keys = 0);
    // Clicks a row with the right button as the user would (out of range:
    // the empty space below the rows).
    void RightClickRow(int row);
    // What the right button does at a point of the rows.
    void OnRightClick(CPoint point);
    // LVN_COLUMNCLICK to the control itself, then to its parent.
    void OnColumnClick(int column);
};
