#pragma once
// The data loggers (view kind 18): one tree filling the window with the
// project's loggers and their channels. Enter edits the selected channel's
// address or the selected logger.

#include "ui/framework/CLoggersTree.h"
#include "ui/views/CFormViewGeneral.h"

class CLoggersView : public CFormViewGeneral {
    DECLARE_DYNCREATE(CLoggersView)
public:
    enum : UINT { IDD = 671 };
    enum : int { IDC_TREE = 987 };

    CLoggersView();
    ~CLoggersView() override;

    CString GetViewTitle() const override;
    void DoDataExchange(CDataExchange* dx) override;
    void RegisterResizeControls() override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // Enter: the selected channel's or logger's dialog, the view stays.
    void OnOK() override;
    void OnDestroy() override;

    CLoggersTree& GetTree() { return m_tree; }

private:
    CLoggersTree m_tree;
};
