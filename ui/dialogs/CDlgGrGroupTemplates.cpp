/*
 * Reuses the block template dialog for a group by wrapping a private copy of it in a graphic
 * block, the holder. InitNames puts the copy into the holder, Save writes the holder as a block,
 * and Load leaves the block read in m_loadedBlock for the caller.
 */
#include "ui/dialogs/CDlgGrGroupTemplates.h"

#include "project/DGraphicBlock.h"
#include "screenobjects/DGrGroup.h"

namespace {

bool groupTemplatesHasMembers(DGrGroup** group) { return group && *group && (*group)->CountLeaves() > 0; }

} // namespace

CDlgGrGroupTemplates::CDlgGrGroupTemplates(DGrGroup** group, CWnd* parent)
    : CDlgBlockTemplates(&m_holderPointer, groupTemplatesHasMembers(group), true, parent),
      m_holder(std::make_unique<DGraphicBlock>())
{
    // The base constructor stored this member's address before it had a value; from here on
    // m_block leads to the holder.
    m_holderPointer = m_holder.get();
    m_group = new DGrGroup;
    if (group && *group)
        m_group->CopyFrom(*group);
    m_hasMembers = m_group->CountLeaves() > 0;
}

CDlgGrGroupTemplates::~CDlgGrGroupTemplates()
{
    // The holder gives its objects back before it goes: the group copy is
    // deleted on its own.
    POSITION p = m_holder->Find(m_group);
    if (p)
        m_holder->RemoveAt(p);
    delete m_group;
}

CString CDlgGrGroupTemplates::GetTemplateName() { return m_group ? m_group->m_Name.GetText() : CString(); }

void CDlgGrGroupTemplates::InitNames()
{
    // The check keeps a second DoModal from adding the same group twice.
    if (!m_holder->Find(m_group))
        m_holder->AddTail(m_group);
    // A library proposes no file name.
    m_proposedName.Empty();
    m_save = m_hasMembers;
}

int CDlgGrGroupTemplates::Save(const char* path)
{
    POSITION p;
    auto* first = dynamic_cast<DGrGroup*>(m_holder->GetFirst(p));
    // Save depends on InitNames having filled the holder.
    if (!first || first->CountLeaves() == 0)
        return 0;
    if (!SaveBlock(m_holder.get(), path))
        return 0;
    GroupFolder() = FolderOfPath(path);
    return 1;
}

int CDlgGrGroupTemplates::Load(const char* path)
{
    // This must be a copy, not a reference, because a successful base Load overwrites BlockFolder.
    const CString folder = BlockFolder();
    const int loaded = CDlgBlockTemplates::Load(path);
    // The block templates' folder is not this dialog's.
    BlockFolder() = folder;
    POSITION p;
    // A block without objects counts as not loaded and is dropped, so TakeLoadedBlock then returns
    // null.
    if (!loaded || !GetLoadedBlock() || !GetLoadedBlock()->GetFirst(p)) {
        m_loadedBlock.reset();
        return 0;
    }
    GroupFolder() = FolderOfPath(path);
    return 1;
}
