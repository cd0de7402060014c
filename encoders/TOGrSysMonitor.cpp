#include "encoders/TOGrSysMonitor.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "screenobjects/DGrSysMonitor.h"
#include "terminals/Terminal.h"

TOGrSysMonitor* GetCurrentSysMonitorEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrSysMonitor*>(t->GetGrSysMonitorEncoder()) : nullptr;
}

int TOGrSysMonitor::Verify(DGrSysMonitor* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_BgColor, 1, [&] { return CheckBgColor(o->m_BgColor); }).Step(o->m_TextColor, 1, [&] {
        return CheckTextColor(o->m_TextColor);
    });
    return check.Code();
}

void TOGrSysMonitor::SetDefaults(DGrSysMonitor* o)
{
    Terminal* t = GetTerminal();
    if (!t)
        return;
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    o->m_TextColor.SetValue(t->GetDefaultColor2());
    o->SetX(0);
    o->SetY(0);
    o->m_xSize.SetValue(GetDefaultWidth(ModelDisplayWidth(t)));
    o->m_ySize.SetValue(GetDefaultHeight(ModelDisplayHeight(t)));
}
