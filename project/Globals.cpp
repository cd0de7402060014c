/*
 * Hands out the current terminal, the terminal of a running conversion and the parts of the
 * terminal setup. The terminal accessors keep nothing themselves: they pass on the document
 * layer's pointer, cast to Terminal without a run-time check, so that layer must be given Terminal
 * objects. The setup getters share one template that asks for the project's setup anew on each
 * call.
 */
#include "project/Globals.h"

#include "docmodel/DocTerminal.h"
#include "project/DMain.h"
#include "project/DSetup.h"
#include "project/DSetupAlarm.h"
#include "project/DSetupClock.h"
#include "project/DSetupCountry.h"
#include "project/DSetupIndex.h"
#include "project/DSetupOnline.h"
#include "project/DSetupSystemSignals.h"
#include "project/DSetupUI.h"
#include "terminals/Terminal.h"

// The values are held by the document layer as the interface it sees; every
// terminal there is a Terminal, set through these accessors.

Terminal* GetTerminal() { return static_cast<Terminal*>(GetCurrentDocTerminal()); }

Terminal* SetCurrentTerminal(Terminal* terminal) { return static_cast<Terminal*>(SetCurrentDocTerminal(terminal)); }

Terminal* GetConversionTerminal() { return static_cast<Terminal*>(GetConversionDocTerminal()); }

Terminal* SetConversionTerminal(Terminal* terminal)
{
    return static_cast<Terminal*>(SetConversionDocTerminal(terminal));
}

// ----- the parts of the terminal setup

namespace {

// Part and member have to name the same part of the setup; the getters below pair them.
template <class Part>
Part* setupPart(DSetup::Member member)
{
    DSetup* setup = GetSetup();
    return setup ? setup->GetMemberAs<Part>(member) : nullptr;
}

} // namespace

DSetupSystemSignals* GetSetupSystemSignals() { return setupPart<DSetupSystemSignals>(DSetup::SYSTEM_SIGNALS); }
DSetupIndex* GetSetupIndex() { return setupPart<DSetupIndex>(DSetup::INDEX_REGISTERS); }
DSetupClock* GetSetupClock() { return setupPart<DSetupClock>(DSetup::CLOCK); }
DSetupCountry* GetSetupCountry() { return setupPart<DSetupCountry>(DSetup::COUNTRY); }
DSetupOnline* GetSetupOnline() { return setupPart<DSetupOnline>(DSetup::ONLINE); }
DSetupAlarm* GetSetupAlarm() { return setupPart<DSetupAlarm>(DSetup::ALARM); }
DSetupUI* GetSetupUI() { return setupPart<DSetupUI>(DSetup::TERMINAL_OPTIONS); }
