/*
 * Keeps the project's alarms: it checks them, edits them by index, compares two lists, takes
 * alarms in from a terminal and prints them. What goes into the list is an alarm made here, either
 * a copy or one just received, held by a unique_ptr until the list has accepted it. Checking,
 * comparing and receiving take another course when the current terminal has an alarm group
 * encoder. During a transfer the message remembers the alarm received last, so a later frame can
 * be passed on to it.
 */
#include "project/DAlarmContainer.h"

#include "docmodel/ChildSections.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/ErrorCodes.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOAlarmGroup.h"
#include "platform/base/Archive.h"
#include "project/DAlarm.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "strings/alarmlists.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

IMPLEMENT_SERIAL(DAlarmContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DAlarmContainer, kKindAlarmContainer);

namespace {

constexpr int kAlarmsState = 8;

// An unchecked cast: it relies on the list holding nothing but alarms.
DAlarm* asAlarm(DBase* object) { return static_cast<DAlarm*>(object); }

} // namespace

DAlarmContainer* GetAlarmContainer()
{
    DProject* project = GetProject();
    return project ? project->GetAlarmContainer() : nullptr;
}

int DAlarmContainer::Verify(void* context)
{
    // While this mode is on, every alarm without a group is logged; otherwise the check ends at
    // the first failure, including one found by the base class.
    const bool all = IsVerifying() != 0;
    int result = DContainer::Verify(context);
    Terminal* t = GetTerminal();
    if ((!result && !all) || !t || !t->GetEncoder(TOAlarmGroup::kKind))
        return result;
    DocumentContext* c = GetDocumentContext();
    const bool unicode = c && c->UseUnicodeTexts();
    POSITION p = nullptr;
    for (DBase* child = GetFirst(p); child; child = GetNext(p)) {
        const auto& name = asAlarm(child)->m_GroupName;
        // A group name the terminal does not support is no finding, even when it is empty.
        if (!name.IsSupportedByTerminal() || !(unicode ? name.GetWText().IsEmpty() : name.GetText().IsEmpty()))
            continue;
        SetErrorCode(kErrUndefinedAlarmGroup);
        child->LogCheckResult(0);
        result = 0;
        if (!all)
            break;
    }
    return result;
}

// ----- the list by index

DAlarm* DAlarmContainer::GetAlarmAt(int index) const
{
    POSITION position = nullptr;
    return index >= 0 ? static_cast<DAlarm*>(GetAtIndex(index, position)) : nullptr;
}

DAlarm* DAlarmContainer::AddAlarmCopy(const DAlarm* alarm) { return InsertAlarmCopyAt(-1, alarm); }

// A null position means append. A negative index leaves it null, so -1 puts the copy at the end,
// while index 1 in a list of three puts it before the second alarm.
DAlarm* DAlarmContainer::InsertAlarmCopyAt(int index, const DAlarm* alarm)
{
    if (!alarm)
        return nullptr;
    POSITION before = nullptr;
    if (index >= 0)
        GetAtIndex(index, before);
    auto copy = std::make_unique<DAlarm>(*alarm);
    // If the list refuses the copy, the unique_ptr still owns it and frees it on return.
    const int placed = before ? InsertBefore(before, copy.get()) : AddTail(copy.get());
    return placed ? copy.release() : nullptr;
}

DAlarm* DAlarmContainer::SetAlarmAt(int index, const DAlarm* alarm)
{
    DAlarm* target = GetAlarmAt(index);
    if (target)
        target->AssignKeepingObjects(alarm);
    return target;
}

int DAlarmContainer::DeleteAlarmAt(int index)
{
    POSITION position = nullptr;
    if (index < 0 || !GetAtIndex(index, position))
        return 0;
    return DeleteAt(position);
}

// ----- comparison

int DAlarmContainer::CompareAlarms(const void* a, const void* b)
{
    // qsort passes the addresses of the array elements, and these are themselves pointers, hence
    // the double indirection.
    DAlarm* first = *static_cast<DAlarm* const*>(a);
    DAlarm* second = *static_cast<DAlarm* const*>(b);
    if (first->IsLess(*second))
        return -1;
    return first->Equals(second) ? 0 : 1;
}

// With groups, the lists A, B and B, A both sort to A, B and compare equal; without groups, or
// with a null other, CompareWith decides.
int DAlarmContainer::Equals(const DAlarmContainer* other)
{
    if (!other || !GetCurrentAlarmGroupEncoder())
        return CompareWith(other);
    // Sorted views of both lists: the alarms stay in their lists.
    std::vector<DAlarm*> mine, theirs;
    for (DBase* child : directChildren())
        mine.push_back(asAlarm(child));
    for (DBase* child : other->directChildren())
        theirs.push_back(asAlarm(child));
    // Sorting compares alarms that differ as a matter of course. Reporting is therefore off during
    // the sort and gets its former setting back before the real comparison.
    const int report = SetVerifyDiffReport(0);
    // An empty list has no array to sort.
    for (std::vector<DAlarm*>* list : {&mine, &theirs})
        if (!list->empty())
            std::qsort(list->data(), list->size(), sizeof(DAlarm*), &DAlarmContainer::CompareAlarms);
    SetVerifyDiffReport(report);
    std::vector<std::pair<DBase*, const DBase*>> pairs;
    // Pairs reach as far as the shorter list: 3 and 2 alarms give two pairs. Both counts are
    // passed along, so the difference in length is not lost.
    for (size_t i = 0; i < std::min(mine.size(), theirs.size()); ++i)
        pairs.emplace_back(mine[i], theirs[i]);
    return CompareChildren(this, other, mine.size(), theirs.size(), pairs);
}

// ----- transfer

int DAlarmContainer::Upload(TransferMessage* message)
{
    if (!message)
        return 0;
    message->m_state = kAlarmsState;
    if (message->GetFrameNumber() != 0 && GetCurrentAlarmGroupEncoder()) {
        DBase* last = message->m_lastAlarm;
        // The remembered pointer may be out of date, so it must prove to be a live object in this
        // list before the cast looks into it. If it fails the test, the frame is passed over and
        // still counts as handled.
        auto* alarm = IsLiveObject(last) && Find(last) ? dynamic_cast<DAlarm*>(last) : nullptr;
        if (alarm)
            alarm->Upload(message);
        return 1;
    }
    auto alarm = std::make_unique<DAlarm>();
    // Set before the record is read, so both failure paths below must clear it: the alarm is freed
    // when they return.
    message->m_lastAlarm = alarm.get();
    if (!alarm->Upload(message)) {
        message->m_lastAlarm = nullptr;
        return 0;
    }
    if (!AddTail(alarm.get())) {
        message->m_lastAlarm = nullptr;
        return 0;
    }
    alarm.release();
    return 1;
}

// ----- documentation

int DAlarmContainer::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && !formatter->IsCompact();
}

int DAlarmContainer::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && !formatter->IsCompact();
}

int DAlarmContainer::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    // Without options the alarms are printed.
    return options ? options->PrintAlarms : 1;
}

int DAlarmContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter)
        return 0;
    // An empty list counts as success.
    if (GetCount() == 0)
        return 1;
    static const int kFull[] = {9, 26, 26, 2, 2, 1, 2, 5};
    static const int kCompact[] = {8, 25, 20, 15, 12, 6, 6, 6, 20};
    CColumnSpec columns = formatter->IsCompact() ? CColumnSpec(kCompact, int(std::size(kCompact)))
                                                 : CColumnSpec(kFull, int(std::size(kFull)));
    // The column set is a local object, so the previous one must be put back before returning.
    // This is why failures are carried in result instead of returning early.
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    int result = formatter->PrintDoubleSeparator() && formatter->PrintHeadingById(IDS_ALARMS_HEADING);
    if (result && formatter->IsCompact())
        result = formatter->PrintBoldFieldById(IDS_ALARM_LIST_COLUMNS, "", 2) && formatter->PrintSeparator(0);
    result = result && DContainer::PrintContents(formatter, page, options);
    formatter->SetColumns(previous);
    return result;
}
