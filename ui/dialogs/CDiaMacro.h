#pragma once
// "Macros": the project's macros in a tree, each with its events (at most
// eight, numbered 1..n, at most one jump to a block, placed last) under
// it. Macros are added, renamed and deleted, events inserted, appended,
// edited, deleted, moved or copied by drag and drop and by the clipboard
// keys. The dialog works on copies; OK replaces the project's macros with
// the tree's in tree order, Cancel leaves the project as it was.

#include "platform/ui/Gdi.h"
#include "platform/ui/TreeCtrl.h"
#include "project/DMacro.h"
#include "ui/framework/CDiaGeneral.h"
#include "ui/framework/CVOXEdit.h"

#include <memory>
#include <vector>

class CDiaMacro;

// The macro tree: events move (or, with Ctrl or Shift held, are copied)
// by drag and drop, the tree scrolls near its top and bottom edges and
// opens a collapsed macro held under the cursor; Delete and Ctrl+C, X, V
// go to the dialog.
class CDragDropTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CDragDropTreeCtrl)
public:
    static constexpr UINT kScrollTimer = 1;
    static constexpr UINT kFirstScrollDelay = 300;
    static constexpr UINT kScrollRepeatDelay = 150;
    static constexpr int kScrollZone = 20;

    CDragDropTreeCtrl() = default;
    ~CDragDropTreeCtrl() override;

    void SetOwnerDialog(CDiaMacro* owner) { m_owner = owner; }
    bool IsDragging() const { return m_dragging; }
    HTREEITEM GetDropTarget() const { return m_dropTarget; }

    BOOL OnNotifyReflect(NMHDR* header, LRESULT* result) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnTimer(UINT id) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // The clipboard keys and Delete are the tree's before any accelerator.
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    // Delete and Ctrl+C, X, V: whether the key did something.
    bool handleKey(UINT key);
    void beginDrag(HTREEITEM item, CPoint point);
    void endDrag();
    void findTarget(CPoint point);
    bool inScrollZone(CPoint point) const;

    CDiaMacro* m_owner = nullptr;
    std::unique_ptr<CTreeDragImage> m_dragImage;
    HTREEITEM m_dragItem = nullptr;
    HTREEITEM m_dropTarget = nullptr;
    bool m_dragging = false;
    HCURSOR m_noCursor = nullptr;
};

// "Macro name": the name of a new or renamed macro, in the OEM code page.
class CDiaNewMacro : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaNewMacro)
public:
    enum : UINT { IDD = 578 };
    enum : int { IDC_NAME = 328 };
    static constexpr int kMaxName = 30;

    explicit CDiaNewMacro(CWnd* parent = nullptr) : CDiaGeneral(IDD, parent) {}

    void SetName(const CString& name) { m_name = name; }
    const CString& GetName() const { return m_name; }

    void InitControls() override;
    void Apply() override;

private:
    CString m_name;
    CVOXEditOem m_edit;
};

class CDiaMacro : public CDiaGeneral {
    DECLARE_DYNAMIC(CDiaMacro)
public:
    enum : UINT { IDD = 577 };
    enum : int {
        IDC_TREE = 987,
        IDC_ADD_MACRO = 1451,
        IDC_EDIT = 1452,
        IDC_DELETE = 1453,
        IDC_INSERT_EVENT = 1454,
        IDC_APPEND_EVENT = 1455,
    };
    // The images: the macro's and the event's.
    enum : UINT { IDB_MACRO_IMAGES = 581 };
    static constexpr int kMacroImage = 0;
    static constexpr int kEventImage = 6;
    static constexpr int kMaxEvents = 8;

    explicit CDiaMacro(CWnd* parent = nullptr);
    ~CDiaMacro() override;

    void InitControls() override;
    void Apply() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void FillTree();
    void UpdateButtons();
    void EditItem(HTREEITEM item);
    void DeleteItem(HTREEITEM item);
    void InsertEventCopy(const DMacroKey& event, HTREEITEM target);
    bool CanDrop(HTREEITEM source, HTREEITEM target);
    void DropItem(HTREEITEM source, HTREEITEM target, bool copy);
    void CopyItem(HTREEITEM item);
    void PasteItem(HTREEITEM selected);

    int CountEvents(HTREEITEM item);
    bool HasJumpEvent(HTREEITEM item);
    bool IsJumpEvent(HTREEITEM item);
    HTREEITEM GetMacroItem(HTREEITEM item);
    int GetEventNumber(HTREEITEM item);
    void SetEventNumber(HTREEITEM item, int number);
    // The event an event item stands for (null for a macro item).
    DMacroKey* GetEvent(HTREEITEM item);
    CDragDropTreeCtrl& GetTree() { return m_tree; }
    // "%3d   " and the event's description.
    static CString EventLabel(const DMacroKey& event);

private:
    void onAddMacro();
    void onInsertEvent(bool append);
    // The smallest macro number, from 0, that no macro item carries.
    int freeMacroNumber();
    // Renumbers the events of a macro from number `from` on by delta.
    void renumber(HTREEITEM macro, int from, int delta);
    HTREEITEM addEventItem(HTREEITEM macro, std::unique_ptr<DMacroKey> event);
    void freeItems();

    CDragDropTreeCtrl m_tree;
    CImageList m_images;
    std::vector<std::unique_ptr<DMacroKey>> m_events;
};

// Functions > "Macr&os...": the macro editor on the active project; true
// when it ended with OK.
bool RunMacroEditor(CWnd* parent = nullptr);
