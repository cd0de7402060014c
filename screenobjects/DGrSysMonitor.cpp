/*
 * Connects the system monitor object to the current terminal's encoder, which supplies its
 * defaults, checks and drawing. The object itself contributes two colour fields, which the
 * enumeration lists and the ask rows tie to their checks, and its printed entry.
 */
#include "screenobjects/DGrSysMonitor.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrSysMonitor.h"
#include "platform/base/Archive.h"
#include "screenobjects/EncoderCheck.h"

IMPLEMENT_SERIAL(DGrSysMonitor, DGrDynFixSize, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrSysMonitor, DGrDynFixSize)
REGISTER_OBJECT_FACTORY(DGrSysMonitor, kKindGrSysMonitor);

namespace {

using grSysMonitorAsk = EncoderAsks<&GetCurrentSysMonitorEncoder>;

} // namespace

int DGrSysMonitor::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrSysMonitor*>(object);
    return PickField(ref, index, {&o->m_BgColor, &o->m_TextColor});
}

const FieldAsk DGrSysMonitor::AskBgColor = grSysMonitorAsk::Listed<&TOGrSysMonitor::CheckBgColor>();
const FieldAsk DGrSysMonitor::AskTextColor = grSysMonitorAsk::Listed<&TOGrSysMonitor::CheckTextColor>();

DGrSysMonitor::DGrSysMonitor() { ByEncoder<&GetCurrentSysMonitorEncoder, &TOGrSysMonitor::SetDefaults>(this); }

// Names the base class, the encoder getter and the encoder's check from which the macro builds
// this kind's checks.
DEFINE_CHECKED_KIND_CHECKS(DGrSysMonitor, DGrObject, GetCurrentSysMonitorEncoder, TOGrSysMonitor::Verify)

int DGrSysMonitor::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    // The compact layout passes empty texts, as there is no address or symbol to show; the full
    // layout is just the heading.
    if (formatter->IsCompact())
        return PrintRow(formatter, IDS_SYSTEM_MONITOR, "", "", "");
    return PrintHeading(formatter, IDS_SYSTEM_MONITOR);
}

void DGrSysMonitor::Draw() { ByEncoder<&GetCurrentSysMonitorEncoder, &TOGrSysMonitor::Draw>(this); }
