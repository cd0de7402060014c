/*
 * Holds the clock settings of a terminal setup: the date and time formats, the choice of clock,
 * two groups for copying the clock to a controller, and the start and end rules of daylight
 * saving. The enumerated fields take their texts from the weekday, order and month tables here.
 * The constructor sets fixed values before the defaults of the kind are applied. One field also
 * depends on the project's controller driver, through AdjustToDriver, while printing depends on
 * which fields the terminal supports.
 */
#include "project/DSetupClock.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "drivers/PLCDriver.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "strings/setupsettings.h"

IMPLEMENT_SERIAL(DSetupClock, DSetupObject, 0)
IMPLEMENT_FIELD_LEVEL(DSetupClock, DSetupObject)
REGISTER_OBJECT_FACTORY(DSetupClock, kKindSetupClock);

namespace {

// The table's length is deduced from its type, so entries can be added without a count to maintain
// here.
template <size_t N>
EnumArray setupClockMakeArray(EnumEntry (&entries)[N])
{
    return EnumArray(entries, int(N));
}

EnumEntry g_weekdays[] = {
    {DFWDay::Sunday, "Sunday", IDS_SUNDAY},       {DFWDay::Monday, "Monday", IDS_MONDAY},
    {DFWDay::Tuesday, "Tuesday", IDS_TUESDAY},    {DFWDay::Wednesday, "Wednesday", IDS_WEDNESDAY},
    {DFWDay::Thursday, "Thursday", IDS_THURSDAY}, {DFWDay::Friday, "Friday", IDS_FRIDAY},
    {DFWDay::Saturday, "Saturday", IDS_SATURDAY},
};

EnumEntry g_orders[] = {
    {DFOrderWDay::First, "First", IDS_ORDER_FIRST}, {DFOrderWDay::Second, "Second", IDS_ORDER_SECOND},
    {DFOrderWDay::Third, "Third", IDS_ORDER_THIRD}, {DFOrderWDay::Fourth, "Fourth", IDS_ORDER_FOURTH},
    {DFOrderWDay::Last, "Last", IDS_ORDER_LAST},
};

// Number 0 is an entry of its own for no month, so the table has 13 entries and a month's number
// equals its index: 3 is March at index 3.
EnumEntry g_months[] = {
    {0, "", IDS_NO_MONTH},           {1, "January", IDS_JANUARY},  {2, "February", IDS_FEBRUARY},
    {3, "March", IDS_MARCH},         {4, "April", IDS_APRIL},      {5, "May", IDS_MAY},
    {6, "June", IDS_JUNE},           {7, "July", IDS_JULY},        {8, "August", IDS_AUGUST},
    {9, "September", IDS_SEPTEMBER}, {10, "October", IDS_OCTOBER}, {11, "November", IDS_NOVEMBER},
    {12, "December", IDS_DECEMBER},
};

// The controller driver function that reads the controller's clock.
constexpr uint16_t kReadClockFunction = 4;

} // namespace

const EnumArray& DFWDay::GetEnumArray() const
{
    // Built once on the first call and then shared; PrepareEnumArray runs again on every call.
    static const EnumArray a = setupClockMakeArray(g_weekdays);
    return PrepareEnumArray(a);
}

const EnumArray& DFOrderWDay::GetEnumArray() const
{
    static const EnumArray a = setupClockMakeArray(g_orders);
    return PrepareEnumArray(a);
}

const EnumArray& DFMonth::GetEnumArray() const
{
    static const EnumArray a = setupClockMakeArray(g_months);
    return PrepareEnumArray(a);
}

int DSetupClock::UseTermClockField::AdjustToDriver()
{
    DProject* project = GetProject();
    // Only the driver of controller 1 is asked. Without a project or a driver the pointer is null
    // and the value stays as it is.
    PLCDriver* driver = project ? project->GetDriver(1) : nullptr;
    // Value 0 cannot stand when the driver has no function to read the controller's clock, so it
    // becomes 1. The change goes one way: a later driver that has the function does not bring 0
    // back here.
    if (GetValue() == 0 && driver && !driver->IsFunctionSupported(kReadClockFunction))
        SetValue(1);
    return 1;
}

DSetupClock::DSetupClock()
{
    // The rule of a model whose encoder sets none.
    m_Interval.SetValue(60);
    m_Interval2.SetValue(60);
    m_DateFormat.SetText("YY-MM-DD");
    m_TimeFormat.SetText("HH:MM:SS");
    // Comes after the fixed values so that a default applied here replaces them and not the other
    // way round.
    ApplyDefaultsOfKind(KIND);
}

int DSetupClock::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* o = static_cast<DSetupClock*>(object);
    // The index is a position in this list. The second copy group (m_DumpToDevice2, m_IODump2,
    // m_Interval2) takes the last three of the 19 places, away from the first group, though the
    // two are printed together.
    return PickField(ref, index,
                     {&o->m_UseTermClock, &o->m_DumpToDevice, &o->m_IODump, &o->m_Interval, &o->m_DateFormat,
                      &o->m_TimeFormat, &o->m_StartWDay, &o->m_StartOrderWDay, &o->m_StartMonth, &o->m_StartHour,
                      &o->m_StartAdjust, &o->m_EndWDay, &o->m_EndOrderWDay, &o->m_EndMonth, &o->m_EndHour,
                      &o->m_EndAdjust, &o->m_DumpToDevice2, &o->m_IODump2, &o->m_Interval2});
}

int DSetupClock::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // The first call that returns 0 ends the printing, and the method returns 0.
    if (!formatter->PrintSeparator() || !formatter->PrintHeadingById(IDS_DATE_TIME_FORMAT) ||
        !formatter->PrintDataFieldById(IDS_DATE_FORMAT, &m_DateFormat) ||
        !formatter->PrintDataFieldById(IDS_TIME_FORMAT, &m_TimeFormat) ||
        !formatter->PrintDataFieldById(IDS_CLOCK_USED, &m_UseTermClock))
        return 0;
    // Prints one copy group. A dump field the terminal lacks skips its yes/no line and counts as
    // success, so the register and interval calls are still made.
    auto copy = [&](const DBoolean& dump, const DIOValue& io, const DInteger& interval) {
        return (!dump.IsSupportedByTerminal() ||
                PrintYesNoLineById(formatter, IDS_CLOCK_TO_CONTROLLER, dump.GetValue())) &&
               PrintIOFieldById(formatter, IDS_CONTROLLER_REGISTER, io, "") &&
               formatter->PrintDataFieldById(IDS_UPDATE_INTERVAL, &interval);
    };
    // Both groups use the same labels, so only their order tells them apart on paper.
    if (!copy(m_DumpToDevice, m_IODump, m_Interval) || !copy(m_DumpToDevice2, m_IODump2, m_Interval2))
        return 0;
    // The heading depends on the start weekday alone. When the terminal lacks that field the
    // heading is left out, but the rule lines below are still reached.
    if (m_StartWDay.IsSupportedByTerminal() && !formatter->PrintHeadingById(IDS_DAYLIGHT_SAVINGS))
        return 0;
    // The weekday, order and month lines are printed whether or not the
    // model has the fields; the hour and the adjustment only where it has.
    auto rule = [&](unsigned day, const DEnumerated& wday, unsigned order, const DEnumerated& orderWDay, unsigned month,
                    const DEnumerated& monthField, unsigned hour, const DDataField& hourField, unsigned adjust,
                    const DDataField& adjustField) {
        // One body serves both the start and the end rule, so each label comes in as a parameter.
        // The labels are all plain unsigned numbers, and two swapped in a call would still
        // compile.
        return formatter->PrintFieldById(day, wday.GetText()) &&
               formatter->PrintFieldById(order, orderWDay.GetText()) &&
               formatter->PrintFieldById(month, monthField.GetText()) &&
               formatter->PrintDataFieldById(hour, &hourField) && formatter->PrintDataFieldById(adjust, &adjustField);
    };
    // The end rule is printed only after the whole start rule has succeeded; the result is 1 when
    // both have.
    return rule(IDS_START_WEEKDAY, m_StartWDay, IDS_START_ORDER_OF_WEEK, m_StartOrderWDay, IDS_START_MONTH,
                m_StartMonth, IDS_START_HOUR, m_StartHour, IDS_START_ADJUST, m_StartAdjust) &&
           rule(IDS_END_WEEKDAY, m_EndWDay, IDS_END_ORDER_OF_WEEK, m_EndOrderWDay, IDS_END_MONTH, m_EndMonth,
                IDS_END_HOUR, m_EndHour, IDS_END_ADJUST, m_EndAdjust);
}
