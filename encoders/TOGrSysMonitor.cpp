/*
 * Gives a system monitor its starting values, checks its colours, moves it through a record and
 * draws a preview. SetDefaults is the common baseline: GetSize and Encode compare against an
 * object it has filled, and Decode begins by applying it, so an empty colour field means the same
 * to writer and reader. Model differences enter through small virtual methods for size, frame
 * style and margin.
 */
#include "encoders/TOGrSysMonitor.h"

#include "encoders/CurrentEncoder.h"
#include "encoders/DifferenceSize.h"
#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrSysMonitor.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdint>

TOGrSysMonitor* GetCurrentSysMonitorEncoder()
{
    return CurrentEncoder<TOGrSysMonitor>(&Terminal::GetGrSysMonitorEncoder);
}

IMPLEMENT_RECORD_IO(TOGrSysMonitor, DGrSysMonitor, Encode, Decode)

int TOGrSysMonitor::GetSize(const DBase* object)
{
    return SizeByDifference<DGrSysMonitor>(
        GetTerminal(), object, [this](DGrSysMonitor& fresh) { SetDefaults(&fresh); },
        [](DifferenceSize& size, const DGrSysMonitor& o, const DGrSysMonitor& fresh) {
            size.Differs(o.m_BgColor, fresh.m_BgColor).Differs(o.m_TextColor, fresh.m_TextColor);
        });
}

int TOGrSysMonitor::Verify(DGrSysMonitor* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_BgColor, 1, [&] { return CheckBgColor(o->m_BgColor); }).Step(o->m_TextColor, 1, [&] {
        return CheckTextColor(o->m_TextColor);
    });
    return check.Code();
}

// Without a terminal the object is left untouched.
void TOGrSysMonitor::SetDefaults(DGrSysMonitor* o)
{
    Terminal* t = GetTerminal();
    if (!t)
        return;
    o->m_BgColor.SetValue(t->GetDefaultColor1());
    o->m_TextColor.SetValue(t->GetDefaultColor2());
    o->SetX(0);
    o->SetY(0);
    // The base class turns a 320 by 240 display into 320 - 28 = 292 by 240 - 1 = 239.
    o->m_xSize.SetValue(GetDefaultWidth(ModelDisplayWidth(t)));
    o->m_ySize.SetValue(GetDefaultHeight(ModelDisplayHeight(t)));
}

int TOGrSysMonitor::Encode(TransferMessage* m, DGrSysMonitor* o)
{
    DGrSysMonitor fresh;
    SetDefaults(&fresh);
    auto empties = [m](int count) {
        for (int i = 0; i < count; ++i)
            if (!m->WriteSeparator())
                return false;
        return true;
    };
    auto color = [m](int value, int standard) {
        return value == standard ? m->WriteSeparator() : m->WriteUInt(uint32_t(value));
    };
    auto number = [m](int value, int standard) { return value == standard ? m->WriteSeparator() : m->WriteInt(value); };
    const int bg = o->m_BgColor.GetValue(), freshBg = fresh.m_BgColor.GetValue();
    // The colours land in fields 6 and 7, after five empty ones, and the geometry in 11 to 14.
    // Decode relies on those two colour positions.
    return empties(5) && color(bg, freshBg) && color(o->m_TextColor.GetValue(), fresh.m_TextColor.GetValue()) &&
                   empties(3) && number(o->GetX(), fresh.GetX()) && number(o->GetY(), fresh.GetY()) &&
                   number(o->GetRight(), fresh.GetRight()) && number(o->GetBottom(), fresh.GetBottom()) &&
                   color(bg, freshBg)
               ? 1
               : 0;
}

int TOGrSysMonitor::Decode(TransferMessage* m, DGrSysMonitor* o)
{
    SetDefaults(o);
    // Reading stops after field 10, so position and size stay at the defaults whatever the record
    // holds.
    for (int field = 1; field <= 10; ++field) {
        uint32_t value = 0;
        // A short record returns 0, but the defaults and any colour already read remain in the
        // object.
        if (!m->ReadUInt(value))
            return 0;
        if (m->LastFieldEmpty())
            continue;
        if (field == 6)
            o->m_BgColor.SetValue(int(value));
        else if (field == 7)
            o->m_TextColor.SetValue(int(value));
    }
    return 1;
}

void TOGrSysMonitor::Draw(DGrSysMonitor* o)
{
    if (TerminalDrawing* d = GetTerminalDrawing())
        d->DrawSystemMonitorFrame(o->GetX(), o->GetY(), GetFrameStyle(), o->m_BgColor.GetValue(),
                                  o->m_TextColor.GetValue(), 33, "Hello", 1, GetRightMargin());
}
