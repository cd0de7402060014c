#pragma once
// The block manager: the window that shows every block of the project and
// the ways between them as a BlockDiagram, kept in step with the project
// through the view hints. The user zooms, expands and collapses boxes,
// selects with a click or a rubber band, and drags a connection from one
// box to another, which makes the project object behind that jump (a jump
// object, a function key or a touch key). Blocks are added, opened,
// deleted, copied and pasted here as in the block list.
//
// Coordinates: 36 logical units are 1 cm on the screen at 100 %.

#include "platform/base/CString.h"
#include "platform/ui/WinApp.h"
#include "ui/framework/CAnisotropicScrollView.h"
#include "ui/framework/CDataTipCtrl.h"
#include "ui/shell/ViewManager.h"

#include <memory>

class BlockDiagram;
class BlockNode;
class BlockReference;
class DBase;
class DBlock;
class DGrObject;
class DGraphicBlock;
class DProject;

class CViewBlockDiagram : public CAnisotropicScrollView, public ProjectView {
    DECLARE_DYNCREATE(CViewBlockDiagram)
public:
    enum ToolMode : int {
        ModePointer = 0,
        ModeBlockJump = 2,
        ModeFunctionKeyJump = 3,
        ModeTouchKeyJump = 4,
        ModeGlobalFunctionKey = 5,
    };
    enum DragState : int { DragNone = 0, DragConnect = 1, DragRubberBand = 2 };
    enum : int { kMinZoom = 20, kMaxZoom = 200, kUnitsPerCm = 36, kHelpId = 334, kPreviewHelpId = 114 };
    // The context menu: sub-menus over empty space, a box and a line.
    enum : UINT { IDR_CONTEXT_MENU = 333 };
    // The commands the editing shares with the view.
    enum : UINT {
        ID_ADD_BLOCK = 30108,
        ID_DELETE = 30118,
        ID_FUNCTION_KEYS = 30162,
        ID_KEY_FIELDS = 30163,
    };
    enum ContextSubMenu : int { MenuGlobal = 0, MenuBlock = 1, MenuReference = 2 };

    CViewBlockDiagram();
    ~CViewBlockDiagram() override;

    BlockDiagram* GetDiagram() const { return m_diagram.get(); }
    DProject* GetViewProject() const { return m_project; }
    int GetToolMode() const { return m_toolMode; }
    void SetToolMode(int mode) { m_toolMode = mode; }
    int GetDragState() const { return m_dragState; }

    // The scroll sizes from the diagram's extent.
    void UpdateScrollSizes();
    // A zoom step of 20 up or down, kept within 20 and 200; the zoom goes
    // into the project's settings either way.
    void ZoomIn();
    void ZoomOut();
    // The one selected node when it has a block; null otherwise.
    BlockNode* GetSingleSelectedNode() const;
    void ClearSelection();
    void SelectAll();
    // Between client pixels and logical units.
    CPoint ClientToLogical(CPoint client);
    CPoint LogicalToClient(CPoint logical);
    // The tool tip of a logical point; empty for none. item is the node or
    // reference the text belongs to.
    CString GetTipText(CPoint logical, CObject*& item) const;
    static CString GetNodeText(const BlockNode* node);
    static CString GetReferenceText(const BlockReference* reference);
    int CanCloseFrame() const { return 1; }

    // Open: the editors of the selected blocks, or the object of the
    // selected line.
    bool CanOpen() const;
    void OpenSelection();
    // The settings sheet; on OK the diagram takes the new settings.
    void EditSettings();

    // ----- editing (CViewBlockDiagramEdit.cpp)
    // The local function keys or the key field of the one selected block,
    // in their dialogs.
    bool CanEditBlockKeys(bool keyField) const;
    void EditBlockKeys(bool keyField);
    // The block-creation dialog after the memory and block-count checks;
    // the new block's number, or -1.
    int AddBlockInteractive();
    bool ConnectByPointer(BlockNode* source, BlockNode* target);
    bool AddJumpObject(BlockNode* source, BlockNode* target);
    bool AddFunctionKeyJump(BlockNode* source, BlockNode* target);
    bool AddTouchKeyJump(BlockNode* source, BlockNode* target);
    void InsertKeyField(BlockNode* source, BlockNode* target, int key, const CString& text, const CStringW& wide);
    // Moves the rectangle to the first place in the block where it covers
    // no object (on a grid of 2); it keeps its place when there is none.
    static void FindFreePlace(DGraphicBlock* block, CRect& rect);
    bool CanDelete() const;
    // ask: the question first (Cut deletes without it).
    void DeleteSelection(bool ask);
    bool CanCopy() const;
    void CopySelection();
    void PasteBlocks();
    // The connection of a drag from source to target by the tool mode; a
    // missing target is first made with the block-creation dialog.
    void Connect(BlockNode* source, BlockNode* target);

    // ProjectView
    CString GetViewTitle() const override;
    BOOL QueryCloseView() override { return CanCloseFrame(); }

    // ----- the view
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnDestroy() override;

    // ----- printing through the documentation printer
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    void OnEndPrintPreview();
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;

private:
    void installCommands();
    void installEditCommands();
    // A fresh diagram of the project, measured.
    void rebuild();
    void measure();
    // After a change of the layout: measured, redrawn, the scroll sizes.
    void relayout();
    void storeZoom();
    void clearFeedback();
    void applyPlacement();
    // The frame's help id while the preview shows.
    void setHelpId(UINT id);
    // What deleting a local key's line takes with the key: its key-field
    // texts and the label groups made for it in the block.
    void removeKeyLabels(DBlock* block, int key);
    // An object of a group in a graphic block: out of its group, and the
    // group out of the block when only a label is left; false when the
    // object is in no group.
    bool removeGroupMember(DBlock* block, DBase* object);

    DProject* m_project = nullptr;
    std::unique_ptr<BlockDiagram> m_diagram;
    int m_toolMode = ModePointer;
    int m_dragState = DragNone;
    CPoint m_downPoint;
    CPoint m_lastPoint;
    bool m_buttonDown = false;
    CDataTipCtrl m_tip;
    CObject* m_lastTipItem = nullptr;
    CPoint m_tipPoint;
    // The hint this view sends itself; it is ignored when it comes back.
    bool m_sendingRefresh = false;
    std::shared_ptr<void> m_previewHide;
    UINT m_savedHelpId = 0;
};

// The view class the view manager opens for the block manager.
BOOL OpenBlockDiagramView();
