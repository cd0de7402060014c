#pragma once
// The function keys of the terminal (view kind 1): one row for each
// function key of the model, first those of its function-key set, then
// those of its extended set, used or not. The controls above the list
// say what the key shown does; Update assigns it, Clear frees the key,
// Text strip edits the strip the panel shows beside it.

#include "platform/ui/COEListCtrl.h"
#include "project/DKey.h"
#include "ui/dialogs/FunctionKeyControls.h"
#include "ui/views/CFormViewGeneral.h"

class DKeyContainer;
class TermObject;

class CViewFKey : public CFormViewGeneral {
    DECLARE_DYNCREATE(CViewFKey)
public:
    enum : UINT { IDD = 423 };
    using Ids = FunctionKeyControls;
    enum : int { IDC_EXIT = 2 };

    CViewFKey();

    CString GetViewTitle() const override;
    COEListCtrl* GetListCtrl() override { return &m_list; }
    void OnInitialUpdate() override;
    void InitControls() override;
    void RegisterResizeControls() override;
    int Validate() override;
    void Apply() override;
    using CFormViewGeneral::OnCommand;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    int AddSelectionIOReferences(IORefRange* range) override;
    // The rows are written when the view is set up and by each button.
    int FillList() { return 1; }

    void ShowSelection();
    void OnUpdateKey();
    void OnClear();
    void OnTextStrip();
    void OnEditMacros();

    const DKey& GetWorkingKey() const { return m_key; }

private:
    DKeyContainer* keys();
    // The front panel's text strip beside the key, when it has one.
    TermObject* stripOf(int no);
    void updateControls();
    // Selects the row after this one (the first after the last).
    void selectNext(int row);

    DKey m_key;
    int m_lastRow = -1;
    bool m_showing = false;
    FunctionKeyControls m_controls;
    COEListCtrl m_list;
};
