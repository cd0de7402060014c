/*
 * Registers the online settings object, lists its four flags for the generic field code and prints
 * a yes/no line for the flags the model has.
 */
#include "project/DSetupOnline.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/Archive.h"
#include "strings/project.h"

IMPLEMENT_SERIAL(DSetupOnline, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupOnline, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupOnline, kKindSetupOnline);

int DSetupOnline::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupOnline*>(object);
    return PickField(ref, index, {&o->m_OnlineTimeCh, &o->m_OnlineFKeys, &o->m_OnlineObjects, &o->m_OnlineLEDs});
}

int DSetupOnline::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter->PrintSeparator() || !formatter->PrintHeadingById(IDS_ONLINE_SETTINGS))
        return 0;
    // The flags are held by reference so that the support question below still reaches each
    // field's own override; a DBoolean copied from a field would lose it.
    const struct {
        unsigned label;
        const DBoolean& flag;
    } lines[] = {
        {IDS_ONLINE_TIME_CHANNELS, m_OnlineTimeCh},
        {IDS_ONLINE_FUNCTION_KEYS, m_OnlineFKeys},
        {IDS_ONLINE_OBJECTS, m_OnlineObjects},
        {IDS_ONLINE_LEDS, m_OnlineLEDs},
    };
    // A flag the model lacks is skipped and does not count as a failure.
    for (const auto& line : lines)
        if (line.flag.IsSupportedByTerminal() && !PrintYesNoLineById(formatter, line.label, line.flag.GetValue()))
            return 0;
    return 1;
}
