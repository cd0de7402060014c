/*
 * Holds one alarm import project as four fields that a single enumerator lists, so copying walks
 * the same list as other users of it; construction and reset both end in the same defaults.
 */
#include "project/DAlarmImportProject.h"

#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(DAlarmImportProject, DBase, 0)
IMPLEMENT_SERIAL(DAlarmImportProjectContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DAlarmImportProject, kKindAlarmImportProject);
REGISTER_OBJECT_FACTORY(DAlarmImportProjectContainer, kKindAlarmImportProjectContainer);
IMPLEMENT_FIELD_LEVEL_EXCEPT_COPY(DAlarmImportProject, DBase)

int DAlarmImportProject::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // The position in this list is the index by which a field is asked for.
    auto* o = static_cast<DAlarmImportProject*>(object);
    return PickField(ref, index, {&o->m_ProjectName, &o->m_AutoImport, &o->m_StationNo, &o->m_TSNPServer});
}

void DAlarmImportProject::CopyFrom(const DBase* source)
{
    if (!source || source == this)
        return;
    DBase::CopyFrom(source);
    DBase::CopyFieldsWith(this, source, &DAlarmImportProject::EnumFields);
    // Counted last, so that the size reflects the copied values.
    ComputeSize();
}

void DAlarmImportProject::Reset()
{
    DBase::Reset();
    SetDefaults();
}

void DAlarmImportProject::SetDefaults()
{
    m_ProjectName.SetText("");
    m_AutoImport.SetValue(0);
    m_StationNo.SetValue(-2);
    m_TSNPServer.SetValue(0);
}

void DAlarmImportProject::GetTypeName(CString& text) const
{
    GetTypeDisplayName(KIND, text);
    text += m_ProjectName.GetString();
}
