#pragma once
// The tree control ("TREECONTROL" in a template): items under one another,
// each with a text, a data word and two images (normal and selected) from
// an image list. The control tells its parent (WM_NOTIFY; the control
// itself first through OnNotifyReflect) of a selection change
// (TVN_SELCHANGED), of a drag begun with the left button on an item
// (TVN_BEGINDRAG, ptDrag where the button went down), of a double click
// (NM_DBLCLK) and of a click with the right button (NM_RCLICK, ptDrag the
// point clicked). Every move of the mouse over the tree reaches
// OnMouseMove. While the control holds the mouse capture, the mouse's
// moves, the left button's release and the right button's press reach the
// control's object (OnMouseMove, OnLButtonUp, OnRButtonDown) instead of
// the tree's own handling. Keys reach OnKeyDown. WM_VSCROLL with SB_LINEUP
// or SB_LINEDOWN scrolls one line.
//
// An item's text is edited in place with EditLabel: the control asks first
// (TVN_BEGINLABELEDIT, a non-zero answer refuses) and tells the end
// (TVN_ENDLABELEDIT; pszText is null when the edit was cancelled with
// Escape, else the edited text, which becomes the item's text when the
// answer is non-zero). Enter, or the focus leaving the edit, ends it with
// the text; Escape without.

#include "platform/ui/Controls.h"
#include "platform/ui/ListCtrl.h"

#include <cstdint>
#include <memory>

struct TreeItemHandle;
using HTREEITEM = TreeItemHandle*;

inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(~std::uintptr_t(0xFFFF));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(~std::uintptr_t(0xFFFE));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(~std::uintptr_t(0xFFFD));

enum : UINT { TVE_COLLAPSE = 1, TVE_EXPAND = 2 };
enum : UINT { TVIS_SELECTED = 0x2, TVIS_DROPHILITED = 0x8, TVIS_EXPANDED = 0x20 };
enum : UINT { TVHT_NOWHERE = 0x1, TVHT_ONITEM = 0x46 };
enum : int { TVSIL_NORMAL = 0 };
enum : int {
    TVN_SELCHANGED = -402,
    TVN_BEGINDRAG = -407,
    TVN_BEGINLABELEDIT = -410,
    TVN_ENDLABELEDIT = -411,
};

struct TVITEM {
    HTREEITEM hItem = nullptr;
    LPARAM lParam = 0;
    char* pszText = nullptr;
};

struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    CPoint ptDrag;
};

class CImageList;
struct TreeDragImageImpl;

// The picture that follows the cursor while an item is dragged: the
// item's image and text in a small window of their own.
class CTreeDragImage {
public:
    explicit CTreeDragImage(std::unique_ptr<TreeDragImageImpl> impl);
    ~CTreeDragImage();
    CTreeDragImage(const CTreeDragImage&) = delete;
    CTreeDragImage& operator=(const CTreeDragImage&) = delete;

    // Points in screen coordinates; hotSpot is where in the picture the
    // cursor holds it.
    void BeginDrag(CPoint hotSpot);
    void DragEnter(CPoint screen);
    void DragMove(CPoint screen);
    // Hides the picture for a while (the tree paints meanwhile) or shows
    // it again.
    void DragShowNolock(BOOL show);
    void DragLeave();
    bool IsShown() const;

private:
    std::unique_ptr<TreeDragImageImpl> m_impl;
};

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    // parent TVI_ROOT: a top item; after TVI_FIRST, TVI_LAST or an item of
    // the same parent. Null when parent or after is no item of the tree.
    HTREEITEM InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    // The same with a 16-bit text (a text of a Unicode language), shown as
    // written; GetItemText answers it in the ANSI code page.
    HTREEITEM InsertItemW(const CStringW& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                          HTREEITEM after = TVI_LAST);
    // The item and everything under it (TVI_ROOT: all).
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    CString GetItemText(HTREEITEM item) const;
    CStringW GetItemTextW(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const char* text);
    std::uintptr_t GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, std::uintptr_t data);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    UINT GetCount() const;

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetDropHilightItem() const;
    HTREEITEM GetFirstVisibleItem() const;
    BOOL ItemHasChildren(HTREEITEM item) const;

    // Selects the item (null: none); TVN_SELCHANGED follows a change.
    BOOL SelectItem(HTREEITEM item);
    // Shows the item as the target of a drop (null: none).
    BOOL SelectDropTarget(HTREEITEM item);
    BOOL Expand(HTREEITEM item, UINT code);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    // The children of the item (TVI_ROOT: the top items) by their text.
    BOOL SortChildren(HTREEITEM item);
    BOOL EnsureVisible(HTREEITEM item);
    // The item at a point of the client area (flags TVHT_ONITEM), or null
    // (TVHT_NOWHERE).
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
    // textOnly: the item's label alone (past its picture, as wide as the
    // text); else the item's whole row from its indentation.
    BOOL GetItemRect(HTREEITEM item, CRect* rect, BOOL textOnly) const;
    // The tree's own scroll bars (SB_HORZ, SB_VERT): a disabled one takes
    // no clicks while the tree is filled.
    void EnableScrollBarCtrl(int bar, BOOL enable = TRUE);
    BOOL IsScrollBarEnabled(int bar) const;

    CImageList* SetImageList(CImageList* images, int which);
    CImageList* GetImageList(int which) const;
    std::unique_ptr<CTreeDragImage> CreateDragImage(HTREEITEM item);

    // Starts editing the item's text in place; the edit, or null when the
    // parent refused or there is no such item. A running edit ends first,
    // with its text.
    CEdit* EditLabel(HTREEITEM item);
    // The running label edit; null when none runs.
    CEdit* GetEditControl() const;
    // Ends the running edit, with its text or (cancel) without; FALSE when
    // none ran.
    BOOL EndEditLabelNow(BOOL cancel);

    // A notification of the control, offered to itself first; true keeps
    // it from the parent.
    virtual BOOL OnNotifyReflect(NMHDR* header, LRESULT* result)
    {
        (void)header, (void)result;
        return FALSE;
    }
    virtual void OnMouseMove(UINT flags, CPoint point) { (void)flags, (void)point; }
    virtual void OnRButtonDown(UINT flags, CPoint point) { (void)flags, (void)point; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The edit outlives its window until the next edit begins: it may end
    // itself from its own key or focus handler.
    std::unique_ptr<CEdit> m_labelEdit;
    HTREEITEM m_labelItem = nullptr;
};
