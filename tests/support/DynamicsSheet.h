#pragma once
// The property sheet the dynamics tab pages are tried in until the object
// sheets exist: a "General" page and a "Dynamics" page whose tab control
// (1485) holds the size and move pages the object can have, driven as the
// object sheets' dynamics page drives them: a working copy of the
// object's function container while the sheet is open, the size and then
// the move page checked on OK and Apply (the failing tab selected), the
// pages committed, Apply reloading them from the new working copy, Cancel
// giving the object its saved container back. The sheet edits a copy of
// the object and writes it back into the object when it is applied.

#include "ui/framework/CPropertySheetGeneral.h"
#include "ui/sheets/CMoveFuncPage.h"
#include "ui/sheets/CSizeFuncPage.h"
#include "ui/sheets/CTabCtrlGeneral.h"

#include <memory>

class DFuncContainer;

class DynamicsTestPage : public CPropertyPageGeneral {
public:
    enum : UINT { IDD = 9601 };
    explicit DynamicsTestPage(DBase* edited);
    ~DynamicsTestPage() override;

    void InitControls() override;
    int Validate(CPropertySheetGeneral* sheet, PageValidationResult& result) override;
    void FocusResultControl(PageValidationResult& result) override;
    void OnCancel() override;
    void OnDestroy() override;

    // The pages' commit, the saved container let go.
    void CommitPages();
    // After Apply: the committed container is the saved one, a fresh
    // working copy is installed and the pages reload.
    void ReloadPages();

    CTabCtrlGeneral tabs;
    std::unique_ptr<CSizeFuncPage> size;
    std::unique_ptr<CMoveFuncPage> move;
    int sizeTab = -1;
    int moveTab = -1;

private:
    void installWorkingCopy();

    DBase* m_edited;
    DFuncContainer* m_saved = nullptr;
};

class DynamicsTestSheet : public CPropertySheetGeneral {
public:
    enum : UINT { IDD_GENERAL = 9600 };
    // object: the document's object; the sheet edits a copy of it.
    explicit DynamicsTestSheet(DBase* object);
    ~DynamicsTestSheet() override;

    DBase* GetEditedObject() override { return m_copy.get(); }
    void BeforeApply() override;
    void OnApplyNow() override;

    CPropertyPageGeneral* general;
    DynamicsTestPage* dynamics;

private:
    DBase* m_object;
    std::unique_ptr<DBase> m_copy;
    bool m_applied = false;
};

// The two pages' templates (IDD_GENERAL, DynamicsTestPage::IDD).
void AddDynamicsSheetTemplates();
// Makes the sheet the one every object opens (EditProperties) until the
// returned guard ends.
struct DynamicsSheetRunner {
    DynamicsSheetRunner();
    ~DynamicsSheetRunner();
    DynamicsSheetRunner(const DynamicsSheetRunner&) = delete;
    DynamicsSheetRunner& operator=(const DynamicsSheetRunner&) = delete;
    int (*previous)(const char*, DBase*, int);
};
