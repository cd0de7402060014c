#pragma once
// The language cross reference: for every text of the message library that
// objects of the project show, a node with the text's number and beneath it
// one node per object that shows it, named by the object's type (and the
// alarm's, group's or time channel's text, in a Unicode language as
// written). The user
// opens an object's editor from its node. The tree is built again whenever
// its view becomes active; the object that was selected stays selected.

#include "ui/framework/CObjectTreeCtrl.h"

class DBase;

class CLangXrefTreeCtrl : public CObjectTreeCtrl {
    DECLARE_DYNAMIC(CLangXrefTreeCtrl)
public:
    CLangXrefTreeCtrl();
    ~CLangXrefTreeCtrl() override;

    // Builds the tree again; only with flag 0.
    void Rebuild(int flag);
    // True when an object (not a text number) is selected.
    bool ReadSelection() override;
    void AppendMenuEntries(CMenu& menu) override;
    // Opens the selected object's editor with the object selected.
    void Edit() override;

    void OnViewInit();
    void OnViewActivate() { Rebuild(0); }
    void OnViewDestroy();

    DBase* GetSelectedObjectPtr() const { return reinterpret_cast<DBase*>(GetSelectedObject()); }
    int GetSelectedGroup() const { return m_selectedGroup; }
};
