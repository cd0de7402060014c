#pragma once
// What the trees of project objects that a view hosts have in common (the
// language cross reference, the data loggers): the selection they keep
// over a rebuild, the tip "Right-click to edit." over their items, the
// context menu, Alt+Enter and the double click that edit the selected
// item, and expanding or collapsing the whole tree. A tree fills itself
// with redrawing off under the wait cursor.

#include "platform/ui/TreeCtrl.h"
#include "platform/ui/WaitCursor.h"
#include "ui/framework/CBubble.h"

#include <cstdint>

class CMenu;
class DBase;

// Inserts, last under the parent, an item that names a project object as
// lists and messages name it (its type name), with a Unicode language
// shown with the language's texts as written; no object: an empty item.
HTREEITEM InsertObjectItem(CTreeCtrl& tree, const DBase* object, HTREEITEM parent);

class CObjectTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CObjectTreeCtrl)
public:
    // The commands of the context menu.
    enum : UINT {
        ID_ADD = 30207,
        ID_DELETE = 30208,
        ID_EDIT = 30209,
        ID_EXPAND_ALL = 30252,
        ID_COLLAPSE = 30253,
    };

    CObjectTreeCtrl();
    ~CObjectTreeCtrl() override;

    // Remembers the selected item and what it stands for; true when the
    // selection is an object the tree can edit.
    virtual bool ReadSelection() = 0;
    // The menu entries for the current selection, in their order.
    virtual void AppendMenuEntries(CMenu& menu) = 0;
    // Command 30209: edits the selected item.
    virtual void Edit() = 0;

    // Makes the tip's bubble; the owning view calls it once it exists.
    void CreateBubble();
    void DestroyBubble();
    // The context menu of the selected item, below its label.
    void OpenContextMenu();
    // Every item open (the expanded state 1) or closed (0); the selection,
    // or the selection's parent when closing, is scrolled into view.
    void ExpandAll();
    void CollapseAll();
    // The tip for the mouse at a point of the tree.
    void UpdateToolTip(CPoint point);

    std::uintptr_t GetSelectedObject() const { return m_selectedObject; }
    int GetExpanded() const { return m_expanded; }
    CBubble& GetBubble() { return m_bubble; }
    const CString& GetTipText() const { return m_tipText; }
    HTREEITEM GetTipItem() const { return m_tipItem; }

    BOOL OnNotifyReflect(NMHDR* header, LRESULT* result) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // Redrawing and the vertical scroll bar are off, and the wait cursor
    // shows, while the object lives.
    class RedrawOff {
    public:
        explicit RedrawOff(CObjectTreeCtrl& tree);
        ~RedrawOff();
        RedrawOff(const RedrawOff&) = delete;
        RedrawOff& operator=(const RedrawOff&) = delete;

    private:
        CWaitCursor m_wait;
        CObjectTreeCtrl& m_tree;
    };

    // The commands a tree adds to Edit, Expand All and Collapse.
    virtual bool OnTreeCommand(UINT id)
    {
        (void)id;
        return false;
    }
    // Every item open or closed, under the item (TVI_ROOT: all).
    void ExpandBelow(HTREEITEM item, UINT code);
    void HideTip();

    CBubble m_bubble;
    CString m_tipText;
    HTREEITEM m_tipItem = nullptr;
    int m_tipShown = 0;
    std::uintptr_t m_selectedObject = 0;
    int m_selectedGroup = -1;
    int m_expanded = 1;
    HTREEITEM m_selectedItem = nullptr;
};
