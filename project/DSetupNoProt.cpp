/*
 * Registers the no-protocol settings object under its kind, hands its two address fields to the
 * generic field code and prints them under a heading.
 */
#include "project/DSetupNoProt.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "strings/project.h"

IMPLEMENT_SERIAL(DSetupNoProt, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupNoProt, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupNoProt, kKindSetupNoProt);

int DSetupNoProt::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupNoProt*>(object);
    return PickField(ref, index, {&o->m_NoProtCtrl, &o->m_NoProtOn});
}

int DSetupNoProt::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // The chain stops at the first step that fails, so 1 means separator, heading and both lines
    // were printed.
    return formatter->PrintSeparator() && formatter->PrintHeadingById(IDS_NO_PROTOCOL_MODE) &&
           PrintIOFieldById(formatter, IDS_NO_PROT_CTRL_REG, m_NoProtCtrl, "") &&
           PrintIOFieldById(formatter, IDS_NO_PROT_ON_REG, m_NoProtOn, "");
}
