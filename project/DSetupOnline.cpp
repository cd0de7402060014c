#include "project/DSetupOnline.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(DSetupOnline, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupOnline, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupOnline, 82);

int DSetupOnline::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupOnline*>(object);
    return PickField(ref, index, {&o->m_OnlineTimeCh, &o->m_OnlineFKeys, &o->m_OnlineObjects, &o->m_OnlineLEDs});
}

int DSetupOnline::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter->PrintSeparator() || !formatter->PrintHeadingById(15020))
        return 0;
    const struct {
        unsigned label;
        const DBoolean& flag;
    } lines[] = {
        {15021, m_OnlineTimeCh},
        {15022, m_OnlineFKeys},
        {15023, m_OnlineObjects},
        {15024, m_OnlineLEDs},
    };
    for (const auto& line : lines)
        if (line.flag.IsSupportedByTerminal() && !PrintYesNoLineById(formatter, line.label, line.flag.GetValue()))
            return 0;
    return 1;
}
