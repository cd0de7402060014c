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

    // The view prints the project documentation.
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
};
