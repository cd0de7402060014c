/*
 * Makes the disk setup creatable by its kind, lists its three fields by index and prints them
 * under a heading.
 */
#include "project/DSetupDisk.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "strings/setupsettings.h"

IMPLEMENT_SERIAL(DSetupDisk, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupDisk, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupDisk, kKindSetupDisk);

int DSetupDisk::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupDisk*>(object);
    return PickField(ref, index, {&o->m_Size, &o->m_Extension, &o->m_Separator});
}

int DSetupDisk::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // The calls run left to right and stop at the first that answers 0, which is then the answer
    // of the whole.
    return formatter->PrintSeparator() && formatter->PrintHeadingById(IDS_SETUP_DISK) &&
           formatter->PrintDataFieldById(IDS_DISK_SIZE, &m_Size) &&
           formatter->PrintDataFieldById(IDS_DISK_EXTENSION, &m_Extension) &&
           formatter->PrintDataFieldById(IDS_DISK_SEPARATOR, &m_Separator);
}
