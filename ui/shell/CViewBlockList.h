#pragma once
// The block list of a project window (view kind 0).

#include "platform/ui/DocView.h"

class CViewBlockList : public CView {
    DECLARE_DYNCREATE(CViewBlockList)
public:
    CViewBlockList();
    void OnDraw(CDC* dc) override;
};
