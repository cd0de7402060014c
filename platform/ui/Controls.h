#pragma once
// Controls: buttons, edits, combo and list boxes, static texts and
// progress bars. A control of a dialog template is reached with
// GetDlgItem (its wrapper is of the class that fits its kind) or attached
// with SubclassDlgItem; a control made by code is made with Create.

#include "platform/base/GdiTypes.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>

enum : DWORD {
    BS_PUSHBUTTON = 0x0,
    BS_DEFPUSHBUTTON = 0x1,
    BS_CHECKBOX = 0x2,
    BS_AUTOCHECKBOX = 0x3,
    BS_RADIOBUTTON = 0x4,
    BS_3STATE = 0x5,
    BS_AUTO3STATE = 0x6,
    BS_GROUPBOX = 0x7,
    BS_AUTORADIOBUTTON = 0x9,
    BS_OWNERDRAW = 0xB,
    BS_TYPEMASK = 0xF,
    CBS_DROPDOWN = 0x2,
    CBS_DROPDOWNLIST = 0x3,
    CBS_OWNERDRAWFIXED = 0x10,
    CBS_OWNERDRAWVARIABLE = 0x20,
    CBS_SORT = 0x100,
    LBS_SORT = 0x2,
    CBS_HASSTRINGS = 0x200,
    WS_TABSTOP = 0x00010000,
    WS_VSCROLL = 0x00200000,
    // An edit's alignment (the low two bits of its style).
    ES_LEFT = 0x0,
    ES_CENTER = 0x1,
    ES_RIGHT = 0x2,
    ES_ALIGNMASK = 0x3,
    ES_READONLY = 0x800,
    ES_PASSWORD = 0x20,
    ES_MULTILINE = 0x4,
    ES_AUTOHSCROLL = 0x80,
};
enum : UINT { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2, BST_PUSHED = 0x4, BST_FOCUS = 0x8 };

// Control messages that the layer's controls answer (through
// CWnd::DefWindowProc, so any window object bound to a control takes them).
enum : UINT {
    // The selection of an edit: start in the low word, end in the high.
    EM_GETSEL = 0x00B0,
    EM_SETSEL = 0x00B1,
    EM_SCROLLCARET = 0x00B7,
    EM_LIMITTEXT = 0x00C5,
    // lParam: the text (const char*) an empty edit shows in grey; it is
    // never the edit's own text.
    EM_SETCUEBANNER = 0x1501,
    BM_GETCHECK = 0x00F0,
    BM_SETCHECK = 0x00F1,
    BM_GETSTATE = 0x00F2,
    CB_LIMITTEXT = 0x0141,
    CB_SETEDITSEL = 0x0142,
    CB_SETCURSEL = 0x014E,
    // lParam: a CRect that receives the screen rectangle of the box with
    // its list opened.
    CB_GETDROPPEDCONTROLRECT = 0x0152,
    CB_FINDSTRINGEXACT = 0x0158,
    // A list box's tab stops: wParam the count, lParam the stops (int*).
    LB_SETTABSTOPS = 0x0192,
    WM_CUT = 0x0300,
    WM_COPY = 0x0301,
    // A typed character (WM_CHAR, wParam a byte of the ANSI code page; 8
    // deletes backwards, 3, 22 and 24 copy, paste and cut) and the paste
    // of the clipboard's text (WM_PASTE), into an edit or the edit field
    // of a combo box.
    WM_PASTE = 0x0302,
    UDM_SETRANGE32 = WM_USER + 111,
    UDM_GETRANGE32 = WM_USER + 112, // wParam, lParam: int* lower, upper
    UDM_SETPOS32 = WM_USER + 113,
    UDM_GETPOS32 = WM_USER + 114,
};

// The system's default sound for a refused input. Counted, so that tests
// see it.
void MessageBeep(UINT type = 0);
unsigned long GetMessageBeepCount();
// Refuses a typed or pasted character that the code page of the text it
// would go into lacks: the beep, and a tool tip at the window (at an
// edit's caret) says which character the page lacks.
void RefuseCharacter(CWnd* wnd, char16_t character, int codePage);

// A filter on the characters that reach an edit or the edit field of a
// combo box (what replacing the control's window procedure does). Each
// character typed without Ctrl reaches OnChar as a byte of the ANSI code
// page (backspace and the other control characters pass unasked); after a
// paste (the paste keys, the context menu, a drop) the whole text goes
// through Clean. Keys typed with Ctrl pass unfiltered.
class CharFilter {
public:
    virtual ~CharFilter() = default;
    // The character to type (the one given or another), -1 to drop it
    // with a beep, or kDropSilently to drop it without a word.
    static constexpr int kDropSilently = -2;
    virtual int OnChar(unsigned char c) = 0;
    virtual CString Clean(const CString& text) = 0;
};
// Installs a filter on the control, replacing any; null removes it. False
// when the window is neither an edit nor a combo box with an edit field.
bool SetCharFilter(CWnd* control, std::shared_ptr<CharFilter> filter);
CharFilter* GetCharFilter(const CWnd* control);
// The edit (or the edit field of a combo box) holds 8-bit text of the ANSI
// code page, with oem text kept in the OEM page: a character typed, pasted
// (the paste keys, the context menu, the middle button), dropped or given
// by an input method that the page lacks is refused (RefuseCharacter) and
// nothing else changes, before any character filter sees it. Off lets
// every character in again. False when the window is neither an edit nor a
// combo box with an edit field.
bool SetEightBitText(CWnd* control, bool on, bool oem);

// Paints the control on a solid background of that colour (what answering
// the control-colour message with a brush of it does).
void SetControlBackground(CWnd* control, COLORREF color);
// The background colour the control is painted on.
COLORREF GetControlBackground(const CWnd* control);

class CDC;

// What an owner-drawn item is to draw: the item (-1 for none), why (one of
// ODA_*) and its state (ODS_*), into the rectangle of the DC.
enum : UINT { ODT_LISTBOX = 2, ODT_COMBOBOX = 3, ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : UINT { ODS_SELECTED = 0x0001, ODS_DISABLED = 0x0004, ODS_FOCUS = 0x0010, ODS_COMBOBOXEDIT = 0x1000 };
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    int itemID = -1;
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    CDC* pDC = nullptr;
    CRect rcItem;
    std::uintptr_t itemData = 0;
};
// An item an owner-drawn list box removes.
struct DELETEITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    int itemID = -1;
    std::uintptr_t itemData = 0;
};
struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    int itemID = -1;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    std::uintptr_t itemData = 0;
};
// Two items of a sorted list box: the one being placed (itemID1 -1) and
// one already in the list.
struct COMPAREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    int itemID1 = -1;
    const char* itemText1 = "";
    int itemID2 = -1;
    const char* itemText2 = "";
};
enum : int { CB_ERR = -1, LB_ERR = -1 };

struct HICON__;
using HICON = HICON__*;

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(const char* text, DWORD style, const CRect& rect, CWnd* parent, UINT id);
    // Shows an icon (Icons.h) at the system's icon size in place of the
    // text (null: no icon); answers the previous one.
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(const char* text, DWORD style, const CRect& rect, CWnd* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    // The check state with BST_PUSHED while pressed and BST_FOCUS with the
    // keyboard focus.
    UINT GetState() const;
    // Clicks it as the user would (its command goes to the parent).
    void Click();
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void LimitText(int maxChars);
    void SetSel(int start, int end);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(const char* text);
    void SetReadOnly(BOOL readOnly = TRUE);
};

// A 16-bit edit: the edit whose text is UTF-16 text, for the texts of
// projects with Unicode tables.
class CUniEdit : public CEdit {
    DECLARE_DYNAMIC(CUniEdit)
public:
    void SetData(const CStringW& text);
    void GetData(CStringW& text) const;
    void DeleteSelection();
};

// A combo box. One made sorted (CBS_SORT, or the template flag "sort")
// places each added text in case-insensitive order and answers its index.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    int AddString(const char* text);
    int InsertString(int index, const char* text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    // -1 clears the selection; CB_ERR for an index out of range.
    int SetCurSel(int index);
    void GetLBText(int index, CString& text) const;
    CString GetLBText(int index) const;
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    int FindStringExact(int startAfter, const char* text) const;
    // The edit field's length limit (0: none); a list without an edit field
    // has none.
    void LimitText(int maxChars);
    // Selects characters of the edit field (start -1: none; end -1: to the end).
    void SetEditSel(int start, int end);
    int SelectString(int startAfter, const char* text);
    // Height of the opened list in pixels.
    void SetDroppedHeight(int pixels);
    // The least width of the opened list (never less than the box's own).
    int SetDroppedWidth(int pixels);
    int GetDroppedWidth() const;
    // Opens the list as the user would: CBN_DROPDOWN comes first (to the
    // box itself through OnChildNotify, then to the parent).
    void ShowDropDown(BOOL show = TRUE);
    // Whether the list is open.
    BOOL GetDroppedState() const;
    // Selects an item as the user would: CBN_SELCHANGE and CBN_SELENDOK
    // go to the parent.
    void SelectAsUser(int index);

    // Owner-drawn items (CBS_OWNERDRAWFIXED or CBS_OWNERDRAWVARIABLE).
    virtual void DrawItem(DRAWITEMSTRUCT* item) { (void)item; }
    virtual void MeasureItem(MEASUREITEMSTRUCT* item) { (void)item; }
    // Runs DrawItem for an item into a bitmap of the item's measured size
    // (tests look at the pixels).
    void DrawItemInto(class CBitmap& bitmap, int index, UINT state);
};

// A list box. One made owner-drawn (the template flag "ownerdraw") keeps
// its strings, has items of one fixed height and lets its object draw
// every item (DrawItem); removing items (DeleteString, ResetContent)
// tells the object of each (DeleteItem). The flag "extendedsel" lets the
// user select several items; the flag "sort" (LBS_SORT) places each added
// text in the order of CompareItem (case-insensitive unless the object
// compares otherwise).
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    virtual void DrawItem(DRAWITEMSTRUCT* item) { (void)item; }
    virtual void DeleteItem(DELETEITEMSTRUCT* item) { (void)item; }
    // The order of a sorted list box: -1, 0 or 1 as the first item comes
    // before, with or after the second.
    virtual int CompareItem(COMPAREITEMSTRUCT* item);

    // The tab stops of the items' texts in dialog units, ascending (sent
    // as LB_SETTABSTOPS, so that the object's window procedure sees them).
    BOOL SetTabStops(int count, const int* stops);

    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;
    // The width the list scrolls over horizontally (0: none).
    void SetHorizontalExtent(int extent);
    int GetHorizontalExtent() const;
    // Selection of several items: whether an item is selected, selecting
    // one (index -1: all), the count and the indexes of the selected ones.
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    int GetSelItems(int maxItems, int* items) const;

    int AddString(const char* text);
    int InsertString(int index, const char* text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    void GetText(int index, CString& text) const;
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
};

// An up-down control ("SPIN" in a template). Its buddy is the control
// before it in the template; its arrows (and the arrow keys in the buddy)
// step the number that the buddy shows within the range, and the buddy
// tells its parent of the change.
//
// Before each step the control tells its parent (WM_NOTIFY UDN_DELTAPOS
// with a NMUPDOWN: the number shown and the step, +1 or -1 toward the
// range's upper end). A non-zero answer cancels the step; a parent that
// wrote the buddy's text itself keeps that text (the control then moves
// no further).
enum : int { UDN_DELTAPOS = -722 };
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};
class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    void SetRange32(int lower, int upper);
    void GetRange32(int& lower, int& upper) const;
    // Shows a number in the buddy; answers the one shown before.
    int SetPos32(int pos);
    // The buddy's number held in the range.
    int GetPos32() const;
    CWnd* GetBuddy() const;
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    void SetRange32(int lower, int upper);
    int SetPos(int pos);
    int GetPos() const;
};
