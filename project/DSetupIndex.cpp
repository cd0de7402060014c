/*
 * Numbers, enumerates and prints the index registers, which sit in one array. The constructor
 * gives each register its number, field enumeration hands the registers out under that same
 * number, and printing walks them in array order.
 */
#include "project/DSetupIndex.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/ResourceStrings.h"
#include "strings/setupsettings.h"

IMPLEMENT_SERIAL(DSetupIndex, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupIndex, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupIndex, kKindSetupIndex);

DSetupIndex::DSetupIndex()
{
    // The numbers come before the defaults, because the encoder is asked about a register by its
    // number.
    for (int i = 0; i < kRegisters; ++i)
        m_IO[i].m_register = i;
    ApplyDefaultsOfKind(KIND);
}

int DSetupIndex::EnumFields(DBase* object, int index, FieldRef& ref)
{
    if (index < 0 || index >= kRegisters)
        return 0;
    ref.Reset();
    ref.field = &static_cast<DSetupIndex*>(object)->m_IO[index];
    ref.arrayIndex = index;
    return 1;
}

int DSetupIndex::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter->PrintSeparator() || !formatter->PrintHeadingById(IDS_INDEX_REGISTERS))
        return 0;
    const CString label = LoadResString(IDS_INDEX_REGISTER);
    // The label counts from 1, so m_IO[0] is printed with the number 1 and m_IO[7] with 8.
    for (int i = 0; i < kRegisters; ++i)
        if (!PrintIOField(formatter, CFormat("%s %d", label.c_str(), i + 1).c_str(), m_IO[i], ""))
            return 0;
    return 1;
}
