#pragma once
// The multi-language cross reference (view kind 17): one tree filling the
// window with the library texts that objects show and those objects. The
// tree is built again each time the view becomes active; Enter and a
// double click open the selected object's editor.

#include "ui/framework/CLangXrefTreeCtrl.h"
#include "ui/views/CFormViewGeneral.h"

class CLangXref : public CFormViewGeneral {
    DECLARE_DYNCREATE(CLangXref)
public:
    enum : UINT { IDD = 660 };
    enum : int { IDC_TREE = 987 };

    CLangXref();
    ~CLangXref() override;

    CString GetViewTitle() const override;
    void DoDataExchange(CDataExchange* dx) override;
    void RegisterResizeControls() override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
    // The tree keeps up with the project by being built on activation.
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // Enter: the selected object's editor, the view stays.
    void OnOK() override;
    void OnDestroy() override;

    CLangXrefTreeCtrl& GetTree() { return m_tree; }

private:
    CLangXrefTreeCtrl m_tree;
    int m_lastActive = -1;
};
