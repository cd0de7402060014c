#include "project/SetupLookups.h"

#include "docmodel/DBase.h"
#include "docmodel/DIOValue.h"
#include "project/DMain.h"
#include "project/DSetup.h"
#include "project/DSetupClock.h"

#include <cstdlib>
#include <typeinfo>

namespace {

// The member of the current project's setup of a kind; null while the
// project has no setup holding it.
DBase* setupLookupsSetupMember(int kind)
{
    DSetup* setup = GetSetup();
    return setup ? setup->GetMemberOfKind(kind) : nullptr;
}

int textLength(DBase* owner, const char* key)
{
    DDataField* field = owner->FindField(key);
    return field ? field->GetText().GetLength() : 0;
}

} // namespace

bool GetClockFormatLengths(int& dateLength, int& timeLength)
{
    // Read by keyword: a project may hold any class of the kind. The
    // clock settings' own class answers from its members: every date and
    // time object asks while it is sized.
    DBase* clock = setupLookupsSetupMember(kKindSetupClock);
    if (!clock)
        return false;
    if (typeid(*clock) == typeid(DSetupClock)) {
        const auto* settings = static_cast<const DSetupClock*>(clock);
        dateLength = settings->m_DateFormat.GetText().GetLength();
        timeLength = settings->m_TimeFormat.GetText().GetLength();
        return true;
    }
    dateLength = textLength(clock, "DateFormat");
    timeLength = textLength(clock, "TimeFormat");
    return true;
}

bool GetDateTimeFormats(CString& dateFormat, CString& timeFormat)
{
    DBase* clock = setupLookupsSetupMember(kKindSetupClock);
    if (!clock)
        return false;
    DDataField* date = clock->FindField("DateFormat");
    DDataField* time = clock->FindField("TimeFormat");
    dateFormat = date ? date->GetText() : CString();
    timeFormat = time ? time->GetText() : CString();
    return true;
}

bool GetAlarmListLengthSetting(unsigned& length)
{
    DBase* alarm = setupLookupsSetupMember(kKindSetupAlarm);
    DDataField* field = alarm ? alarm->FindField("ListLength") : nullptr;
    if (!field)
        return false;
    const long value = std::strtol(field->GetText().c_str(), nullptr, 10);
    length = value > 0 ? unsigned(value) : 0u;
    return true;
}

const DIOValue* GetLibraryIndexSignal()
{
    DBase* signals = setupLookupsSetupMember(kKindSetupSystemSignals);
    return signals ? dynamic_cast<const DIOValue*>(signals->FindField("IOLibraryIndex")) : nullptr;
}
