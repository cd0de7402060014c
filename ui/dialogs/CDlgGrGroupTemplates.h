#pragma once
// Group templates ("libraries"): a group of graphic objects saved as a
// template of a graphic block holding only that group, and read back as
// objects for the block being edited. A group with members is saved; an
// empty one opens a library.

#include "ui/dialogs/CDlgBlockTemplates.h"

class DGrGroup;
class DGraphicBlock;

class CDlgGrGroupTemplates : public CDlgBlockTemplates {
public:
    // group: the selected group (a copy is saved), or an empty one to load.
    explicit CDlgGrGroupTemplates(DGrGroup** group, CWnd* parent = nullptr);
    ~CDlgGrGroupTemplates() override;

    void InitNames() override;
    CString GetTemplateName() override;
    int Save(const char* path) override;
    int Load(const char* path) override;

private:
    std::unique_ptr<DGraphicBlock> m_holder;
    DBlock* m_holderPointer = nullptr;
    DGrGroup* m_group = nullptr;
    bool m_hasMembers = false;
};
