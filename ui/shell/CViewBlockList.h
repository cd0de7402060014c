#pragma once
// The block list of a project window (view kind 0).

#include "platform/ui/DocView.h"
#include "ui/shell/ViewManager.h"

class CViewBlockList : public CView, public ProjectView {
    DECLARE_DYNCREATE(CViewBlockList)
public:
    CViewBlockList();
    void OnDraw(CDC* dc) override;
    CString GetViewTitle() const override;
};
