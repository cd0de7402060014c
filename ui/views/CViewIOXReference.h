#pragma once
// The I/O cross reference (view kind 14): the addresses of a range in
// address order, each with the objects that use it beneath. The range is
// asked for before the view shows (Cancel closes it); while the view is
// open its range is the one the documentation prints as the view's cross
// reference. The tree keeps up with the project through the view hints.

#include "docmodel/DocPrintOptions.h"
#include "docmodel/IORefRange.h"
#include "platform/ui/TreeCtrl.h"
#include "ui/views/CFormViewGeneral.h"

#include <vector>

class DBase;

class CViewIOXReference : public CFormViewGeneral {
    DECLARE_DYNCREATE(CViewIOXReference)
public:
    enum : UINT { IDD = 357 };
    enum : int {
        IDC_TREE = 1062,
        IDC_EDIT = 737,
        IDC_EXPAND_ALL = 738,
        IDC_CONTRACT_ALL = 739,
        IDC_PRINT_VIEW = 740,
        IDC_EXIT = 2,
    };

    CViewIOXReference();
    ~CViewIOXReference() override;

    CString GetViewTitle() const override;
    void DoDataExchange(CDataExchange* dx) override;
    void InitControls() override;
    void RegisterResizeControls() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    int AddSelectionIOReferences(IORefRange* range) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnEditCopy() override;
    void OnUpdateEditCopy(CCmdUI& ui) override;

    void OnEdit();
    void OnExpandAll() { expandAll(TVE_EXPAND); }
    void OnContractAll() { expandAll(TVE_COLLAPSE); }
    // Prints the cross reference alone, as this view shows it; the
    // documentation options are as they were afterwards, however the
    // print ends.
    void OnPrintView();

    CTreeCtrl& GetTree() { return m_tree; }
    IORefRange& GetRange() { return m_range; }

private:
    // Collects the references of the whole project into the range.
    void collect();
    void buildTree();
    void expandAll(UINT code);
    std::vector<CString> expandedTexts();
    void expandTexts(const std::vector<CString>& texts);
    HTREEITEM findTop(const CString& text);
    // The references of the object, of what it holds and of its functions
    // leave the range.
    void removeObject(const DBase* object);
    CString entryText(IORefEntry* entry);

    IORefRange m_range;
    CTreeCtrl m_tree;
    DocPrintOptions m_savedOptions;
    bool m_optionsReplaced = false;
};
