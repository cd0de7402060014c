#pragma once
// The block list of a project window (view kind 0): every block of the
// project with its number, type, size and name, and the commands that
// create, open, edit the header of, delete, cut, copy and paste blocks.
// Pasting keeps block numbers unique: a taken number is replaced by one
// the user gives, or the block of that number is overwritten.

#include "platform/ui/COEListCtrl.h"
#include "platform/ui/Controls.h"
#include "ui/views/CFormViewGeneral.h"

class DBlock;

class CViewBlockList : public CFormViewGeneral {
    DECLARE_DYNCREATE(CViewBlockList)
public:
    enum : UINT { IDD = 117 };
    enum : int {
        IDC_BLOCKS = 984,
        IDC_NEW = 5,
        IDC_OPEN = 4,
        IDC_HEADER = 26,
        IDC_DELETE = 223,
        IDC_EXIT = 1,
    };
    // Refill without excluding a block.
    static constexpr unsigned kNoBlock = 0xFFFF;

    CViewBlockList();

    // Rebuilds the rows from the project's blocks, leaving out the block of
    // that number.
    void Refill(unsigned excluded = kNoBlock);
    void UpdateButtons();

    // The commands.
    void OnNew();
    void OnOpen();
    void OnHeader();
    // ask: the question before deleting (Cut deletes without it).
    void OnDelete(bool ask = true);
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnEditCut() override;
    void OnEditCopy() override;
    void OnEditPaste() override;
    void OnUpdateEditCut(CCmdUI& ui) override;
    void OnUpdateEditCopy(CCmdUI& ui) override;
    void OnUpdateEditPaste(CCmdUI& ui) override;

    COEListCtrl* GetListCtrl() override { return &m_list; }
    CString GetViewTitle() const override;
    int AddSelectionIOReferences(IORefRange* range) override;
    void RegisterResizeControls() override;
    void InitControls() override;
    void OnOK() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnInitialUpdate() override;

private:
    // The selected rows' block numbers, first to last.
    std::vector<unsigned> selectedNumbers();
    DBlock* blockOfRow(int row);
    void writeRow(int row, DBlock* block, bool insert);
    // Makes this list's window the active one and its project current.
    void actInOwnWindow();

    COEListCtrl m_list;
    CButton m_newButton;
    CButton m_openButton;
    CButton m_headerButton;
    CButton m_deleteButton;
    CButton m_exitButton;
    // The one selected block may not be deleted: Cut is off.
    bool m_noDeletableSelection = false;
};
