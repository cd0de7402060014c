#include "screenobjects/DGrSysMonitor.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOGrSysMonitor.h"
#include "platform/base/Archive.h"

IMPLEMENT_SERIAL(DGrSysMonitor, DGrDynFixSize, 0)
IMPLEMENT_GRAPHIC_KIND_LEVEL(DGrSysMonitor, DGrDynFixSize)
REGISTER_OBJECT_FACTORY(DGrSysMonitor, kKindGrSysMonitor);

namespace {

// A check's answer as the validity of a value: 0 and 1001 pass; without
// an encoder nothing does.
template <class Check>
int sysMonitorChecked(Check check)
{
    TOGrSysMonitor* e = GetCurrentSysMonitorEncoder();
    return e ? SetErrorCode(check(e)) : 0;
}

int sysMonitorApplies(const DDataField* field)
{
    TOGrSysMonitor* e = GetCurrentSysMonitorEncoder();
    return e && e->IsFieldApplicable(field) ? 1 : 0;
}

} // namespace

int DGrSysMonitor::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DGrSysMonitor*>(object);
    return PickField(ref, index, {&o->m_BgColor, &o->m_TextColor});
}

int DGrSysMonitor::BgColorField::IsSupportedByTerminal() const { return sysMonitorApplies(this); }

int DGrSysMonitor::BgColorField::IsInRange(int value) const
{
    return sysMonitorChecked([&](TOGrSysMonitor* e) { return e->CheckBgColor(DFBgColor(value)); });
}

int DGrSysMonitor::TextColorField::IsSupportedByTerminal() const { return sysMonitorApplies(this); }

int DGrSysMonitor::TextColorField::IsInRange(int value) const
{
    return sysMonitorChecked([&](TOGrSysMonitor* e) { return e->CheckTextColor(DFTextColor(value)); });
}

DGrSysMonitor::DGrSysMonitor()
{
    if (TOGrSysMonitor* e = GetCurrentSysMonitorEncoder())
        e->SetDefaults(this);
}

int DGrSysMonitor::IsSupportedByTerminal() const { return GetCurrentSysMonitorEncoder() ? 1 : 0; }

int DGrSysMonitor::Verify(void*)
{
    int result = 0;
    if (TOGrSysMonitor* e = GetCurrentSysMonitorEncoder()) {
        const DDataField* offending = nullptr;
        result = SetErrorCode(e->Verify(this, offending));
    }
    return LogCheckResult(result);
}

int DGrSysMonitor::RemoveUnsupported(int apply)
{
    const int changed = DGrObject::RemoveUnsupported(apply);
    return ResetUnsupportedFields(apply, this, &DGrSysMonitor::EnumFields) || changed ? 1 : 0;
}

int DGrSysMonitor::GetBgColor(DFColor& out) const
{
    out.SetValue(m_BgColor.GetValue());
    return 1;
}

int DGrSysMonitor::GetFgColor(DFColor& out) const
{
    out.SetValue(m_TextColor.GetValue());
    return 1;
}

int DGrSysMonitor::SetBgColor(const DFColor& color)
{
    m_BgColor.SetValue(color.GetValue());
    return 1;
}

int DGrSysMonitor::SetFgColor(const DFColor& color)
{
    m_TextColor.SetValue(color.GetValue());
    return 1;
}

int DGrSysMonitor::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    if (formatter->IsCompact())
        return PrintRow(formatter, IDS_SYSTEM_MONITOR, "", "", "");
    return PrintHeading(formatter, IDS_SYSTEM_MONITOR);
}
