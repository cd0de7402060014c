/*
 * Edits a copy taken at construction and writes it back in BeforeApply, so the object must outlive
 * the sheet.
 */
#include "tests/support/PageSheet.h"

PageTestSheet::PageTestSheet(DBase* object) : CPropertySheetGeneral("Object", nullptr), m_object(object)
{
    m_copy.reset(object->CreateSameType());
    m_copy->CopyFrom(object);
}

PageTestSheet::~PageTestSheet()
{
    // Done here, while the copy and the overrides still exist for the window's last messages.
    if (IsWindow())
        DestroyWindow();
}

int PageTestSheet::GetBinding(int index, DiaCtrlBinding& binding)
{
    if (index < 0 || index >= int(m_binders.size()))
        return 0;
    binding.Init();
    m_binders[size_t(index)](binding);
    return 1;
}

void PageTestSheet::BeforeApply()
{
    m_io.UpdateData(1);
    m_object->CopyFrom(m_copy.get());
}
