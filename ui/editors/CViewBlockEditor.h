#pragma once
// The common base of the two block editor views (the text block editor and
// the graphic block editor). A view shows one block of the project, named
// by its number and by whether it wants a graphic or a text block; it keeps
// that identity valid while the project changes (it follows the block that
// now carries the number, or closes its window), gives the colours the
// block is drawn in, the tool tips over objects, printing and the preview,
// and writes its frame's placement when it is destroyed.

#include "platform/base/CString.h"
#include "platform/ui/DocView.h"
#include "ui/framework/CDataTipCtrl.h"
#include "ui/shell/ViewManager.h"

#include <memory>

class DBlock;
class DProject;
class IORefRange;

class CViewBlockEditor : public CView, public ProjectView {
    DECLARE_DYNAMIC(CViewBlockEditor)
public:
    CViewBlockEditor();
    ~CViewBlockEditor() override;

    // ----- what the derived views give
    // "Undefined block title"; the derived views give their block's title.
    virtual CString GetTitleText() const;
    // The derived views store the block (or none) and rebind their editing.
    virtual void SetBlock(DBlock* block);
    virtual DBlock* GetBlock() const;
    // Adds the I/O references of the selected objects; 1 when all were
    // added, 0 here.
    virtual int AddSelectionIOReferences(IORefRange* range);
    // The tip over a window point: the tool rectangle, the text and the
    // object's id; 0 for no tip.
    virtual int GetToolTipText(CPoint point, CRect& tool, CString& text, int& objectId);
    // The view's show-background-block switch (the graphic view's own).
    virtual int ShowsBackgroundBlock() const { return 1; }

    // Looks the number up (creating the block of that kind when it is
    // missing), stores number and kind and hands the block to SetBlock;
    // whether a block exists.
    int OpenBlock(unsigned number, int graphic);
    // 1 when the shown number still names a block of the wanted kind (a
    // replaced block is taken over); otherwise the view lets go of its
    // block, asks its frame to close and answers 0.
    int CheckBlock();
    // The window colours of the block: white on black or black on white on
    // a two-colour display (by the project's Reverse), else the block's
    // colours through the display's palette, palette-relative.
    COLORREF GetForegroundColor() const;
    COLORREF GetBackgroundColor() const;
    // The client size with the room of shown scroll bars added, and those
    // bars' sizes; whether both extents exceed the bars' sizes.
    int GetTrueClientSize(CSize& size, CSize& scrollBars);
    void GetScrollBarSizes(CSize& sizes) const;
    int CanCloseFrame() const { return 1; }

    unsigned GetBlockNumber() const { return m_blockNo; }
    int IsGraphic() const { return m_graphic; }
    DProject* GetViewProject() const { return m_project; }
    CDataTipCtrl& GetTipCtrl() { return m_tip; }

    // ProjectView
    CString GetViewTitle() const override { return GetTitleText(); }
    int GetViewTarget() const override { return int(m_blockNo); }

    // The idle check: the block check, then a changed terminal size is
    // told to the document's views (hint 26) once.
    void OnIdleCheck();
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    void OnEndPrintPreview();
    void OnMouseMove(UINT flags, CPoint point);

    BOOL OnCmdMsg(UINT id, CCmdUI* pUI) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    void OnIdleUpdateCmdUI() override { OnIdleCheck(); }
    void OnDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    // Lets go of the block and asks the frame to close.
    void CloseView();

private:
    unsigned m_blockNo = 0;
    CDataTipCtrl m_tip;
    int m_lastBlockSize = 0;
    DProject* m_project = nullptr;
    int m_graphic = 0;
    UINT m_savedHelpId = 0;
    int m_tipObject = 0;
    CPoint m_tipPoint;
    // The toolboxes hidden for an open preview, restored when it ends.
    std::shared_ptr<void> m_previewHide;
};

// The block number the next text or graphic block view opens; the view
// manager sets it just before it creates the view.
void SetPendingTextBlockNumber(unsigned number);
void SetPendingGraphicBlockNumber(unsigned number);
