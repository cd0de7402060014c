#pragma once
// The property sheet the dynamics page is tried in until the object
// sheets exist: a "General" page and the "Dynamics" page (DiaDynamics),
// as an object sheet holds them. The sheet edits a copy of the object and
// writes it back into the object when it is applied.

#include "ui/framework/CPropertySheetGeneral.h"
#include "ui/sheets/CMoveFuncPage.h"
#include "ui/sheets/CSizeFuncPage.h"
#include "ui/sheets/DiaDynamics.h"

#include <memory>

class DynamicsTestSheet : public CPropertySheetGeneral {
public:
    enum : UINT { IDD_GENERAL = 9600 };
    // object: the document's object; the sheet edits a copy of it.
    explicit DynamicsTestSheet(DBase* object);
    ~DynamicsTestSheet() override;

    DBase* GetEditedObject() override { return m_copy.get(); }
    void BeforeApply() override;

    CPropertyPageGeneral* general;
    DiaDynamics* dynamics;

private:
    DBase* m_object;
    std::unique_ptr<DBase> m_copy;
};

// The general page's template.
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
