#include "project/DSetupNoProt.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(DSetupNoProt, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupNoProt, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupNoProt, 95);

int DSetupNoProt::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupNoProt*>(object);
    return PickField(ref, index, {&o->m_NoProtCtrl, &o->m_NoProtOn});
}

int DSetupNoProt::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    return formatter->PrintSeparator() && formatter->PrintHeadingById(12007) &&
           PrintIOFieldById(formatter, 12008, m_NoProtCtrl, "") && PrintIOFieldById(formatter, 12009, m_NoProtOn, "");
}
