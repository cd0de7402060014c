/*
 * Holds the alarm groups and keeps the names that tie alarms and banners to them consistent. The
 * fields of a group ask the current terminal's encoder whether they apply and which values are
 * valid, and one field table drives saving, copying, comparing and text input and output. The list
 * adds groups as copies after a test for duplicate names, and changing a group's name first
 * renames the alarms and banners that refer to it. A default group is created when a list is
 * constructed, when an alarm needs a group, or when a project is converted from a terminal without
 * groups. Receiving a group also leaves its name in the message.
 */
#include "project/DAlarmGroup.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/DocumentContext.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOAlarmGroup.h"
#include "encoders/TOGrAlarmBanner.h"
#include "encoders/TOTxObject.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "project/DAlarm.h"
#include "project/DAlarmContainer.h"
#include "project/DBlockContainer.h"
#include "project/DGraphicBlock.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "strings/alarmlists.h"
#include "strings/documentation.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <memory>
#include <vector>

IMPLEMENT_SERIAL(DAlarmGroup, DBase, 0)
IMPLEMENT_SERIAL(DAlarmGroupContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DAlarmGroup, kKindAlarmGroup);
REGISTER_OBJECT_FACTORY(DAlarmGroupContainer, kKindAlarmGroupContainer);

namespace {

constexpr int kAlarmGroupState = 16;
const char* const kDefaultName = "DEFAULT";

// Shared by the name and the three signals. Without an alarm group encoder none of them applies.
int alarmGroupApplies(const DDataField* field)
{
    TOAlarmGroup* e = GetCurrentAlarmGroupEncoder();
    return e && e->IsFieldApplicable(field) ? 1 : 0;
}

// Without a document context the names are treated as 8-bit texts.
bool unicodeTexts()
{
    DocumentContext* c = GetDocumentContext();
    return c && c->UseUnicodeTexts();
}

// A new group named "DEFAULT" (as 16-bit text in a Unicode project). In
// a project with languages the name is the library's "DEFAULT" text: every
// list made (each load makes one) must not add another.
std::unique_ptr<DAlarmGroup> newDefaultGroup()
{
    auto group = std::make_unique<DAlarmGroup>();
    group->m_GroupName.SetDefaultText(kDefaultName);
    return group;
}

} // namespace

// ===== the group

int DAlarmGroup::GroupNameField::IsSupportedByTerminal() const { return alarmGroupApplies(this); }
int DAlarmGroup::GroupNameField::GetMaxLength() const
{
    TOAlarmGroup* e = GetCurrentAlarmGroupEncoder();
    return e ? e->GetMaxNameLength() : 0;
}
// The text is parsed into a separate candidate, so a rejected input leaves the field's own name
// unchanged.
int DAlarmGroup::GroupNameField::IsValidText(const char* text) const
{
    DFGroupName candidate;
    candidate.ParseIndexText(text);
    return EncoderAccepts<TOAlarmGroup, DMultiLangString>(&TOAlarmGroup::ValidateGroupName, candidate);
}
int DAlarmGroup::IOActiveField::IsSupportedByTerminal() const { return alarmGroupApplies(this); }
int DAlarmGroup::IOActiveField::IsValidAddressText(const DIOValue& candidate) const
{
    return EncoderAccepts<TOAlarmGroup, DIOValue>(&TOAlarmGroup::ValidateIOActive, candidate);
}
int DAlarmGroup::IOUnAckField::IsSupportedByTerminal() const { return alarmGroupApplies(this); }
int DAlarmGroup::IOUnAckField::IsValidAddressText(const DIOValue& candidate) const
{
    return EncoderAccepts<TOAlarmGroup, DIOValue>(&TOAlarmGroup::ValidateIOUnAck, candidate);
}
int DAlarmGroup::IOGrpAckField::IsSupportedByTerminal() const { return alarmGroupApplies(this); }
int DAlarmGroup::IOGrpAckField::IsValidAddressText(const DIOValue& candidate) const
{
    return EncoderAccepts<TOAlarmGroup, DIOValue>(&TOAlarmGroup::ValidateIOGrpAck, candidate);
}
// Colours depend on one answer for the whole terminal, not on a test of each field.
int DAlarmGroup::ColorField::IsSupportedByTerminal() const { return EncoderApplies(&TOAlarmGroup::HasColors); }
int DAlarmGroup::ColorField::IsInRange(int value) const
{
    return EncoderAccepts<TOAlarmGroup, DFColor>(&TOAlarmGroup::ValidateColor, DFColor(value));
}

// The one table of the group's fields: index 0 is the name, index 4 the active background colour.
// A new field must be listed here, or it is not saved, copied, compared, written as text or reset
// when unsupported. The order matters too, since Serialize goes through the same table.
int DAlarmGroup::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* g = static_cast<DAlarmGroup*>(object);
    return PickField(ref, index,
                     {&g->m_GroupName, &g->m_IOActive, &g->m_IOUnAck, &g->m_IOGrpAck, &g->m_ActiveBgColor,
                      &g->m_ActiveFgColor, &g->m_AckBgColor, &g->m_AckFgColor, &g->m_InactiveBgColor,
                      &g->m_InactiveFgColor, &g->m_NormalBgColor, &g->m_NormalFgColor});
}

// Level 0 gives the group's own fields, level 1 those of the base class, and null marks the end of
// the levels.
FieldEnumerator DAlarmGroup::GetFieldEnumerator(short level) const
{
    return level == 0 ? &DAlarmGroup::EnumFields : level == 1 ? &DBase::EnumFields : nullptr;
}

DAlarmGroup::DAlarmGroup() { ApplyDefaults(); }

// The base part starts out default-constructed; its contents arrive through DBase::CopyFrom inside
// CopyFromGroup.
DAlarmGroup::DAlarmGroup(const DAlarmGroup& other) : DBase()
{
    ApplyDefaults();
    CopyFromGroup(&other);
}

void DAlarmGroup::ApplyDefaults()
{
    // Without an encoder the fields stay as they are.
    if (TOAlarmGroup* e = GetCurrentAlarmGroupEncoder())
        e->SetDefaults(this);
}

void DAlarmGroup::Reset()
{
    DBase::Reset();
    ApplyDefaults();
}

int DAlarmGroup::IsSupportedByTerminal() const { return GetCurrentAlarmGroupEncoder() ? 1 : 0; }

int DAlarmGroup::Verify(void*) { return LogCheckResult(EncoderVerifies<TOAlarmGroup>(this)); }

void DAlarmGroup::GetTypeName(CString& text) const
{
    // "Alarm Group TANKS": the name stands apart from the kind.
    GetTypeDisplayName(GetTypeId(), text);
    text += " " + m_GroupName.GetText();
}

void DAlarmGroup::GetTypeNameW(CStringW& text) const
{
    CString type;
    GetTypeDisplayName(GetTypeId(), type);
    // The type name is converted from the ANSI code page, but the group name is appended as 16-bit
    // text, so characters outside that page are kept.
    text = MultiByteToWide(GetAnsiCodePage(), (type + " ").view()) + m_GroupName.GetWText();
}

void DAlarmGroup::Serialize(CArchive& ar)
{
    DBase::Serialize(ar);
    SerializeFieldsWith(ar, this, &DAlarmGroup::EnumFields);
}

// A null source or the group itself changes nothing. The size is computed last, when the fields
// hold their new values.
void DAlarmGroup::CopyFromGroup(const DAlarmGroup* source)
{
    if (!source || source == this)
        return;
    DBase::CopyFrom(source);
    CopyFieldsWith(this, source, &DAlarmGroup::EnumFields);
    ComputeSize();
}

int DAlarmGroup::Equals(const DAlarmGroup* other)
{
    // The null test comes first, as the two calls after it need an object.
    const int result = other && IsSameType(other) && CompareFieldsWith(this, other, &DAlarmGroup::EnumFields);
    return ReportVerifyFailure(result ? 1 : 0);
}

int DAlarmGroup::WriteFields(TextArchive& ar)
{
    return DBase::WriteFields(ar) && WriteFieldsWith(ar, this, &DAlarmGroup::EnumFields);
}

int DAlarmGroup::ReadField(TextArchive& ar)
{
    // The group's own fields get the first try; the base class sees the entry only if none of them
    // took it.
    const int taken = ReadFieldWith(ar, this, &DAlarmGroup::EnumFields) || DBase::ReadField(ar);
    // Runs after any accepted entry, not just the name. That does no harm, since upper-casing a
    // name twice gives the same text.
    if (taken)
        KeepGroupNameInCapitals(m_GroupName);
    return taken;
}

int DAlarmGroup::RemoveUnsupported(int remove)
{
    return ResetUnsupportedFields(remove, this, &DAlarmGroup::EnumFields);
}

int DAlarmGroup::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    // Printed numbers count from 1, so the group at index 0 is number 1. A group outside a list is
    // printed as number 1 as well.
    int number = 1;
    if (auto* list = dynamic_cast<DContainer*>(GetParent())) {
        POSITION ignored = nullptr;
        const int index = list->IndexOf(this, ignored);
        if (index >= 0)
            number = index + 1;
    }
    const CString numberText(CFormat("%4d", number));
    if (formatter->IsCompact()) {
        // The signals' texts are the project's (OEM page): the printer gets
        // them as the screen shows them.
        const CString signals = "\t" + FormatIOPrintText(formatter, m_IOActive, "", 0) + "\t" +
                                FormatIOPrintText(formatter, m_IOUnAck, "", 0) + "\t" +
                                FormatIOPrintText(formatter, m_IOGrpAck, "", 0) + "\t";
        return formatter->PrintTextLine(OemToWide((numberText + " ").view()) +
                                            CPrintFormatter::PrintedText(m_GroupName) + OemToWide(signals.view()),
                                        2);
    }
    // The lines are chained, so the first one that fails stops the rest and gives the result.
    return formatter->PrintSeparator(0) &&
           formatter->PrintDataField(LoadResString(IDS_ALARM_GROUP_NAME) + numberText, &m_GroupName) &&
           formatter->PrintDataFieldById(IDS_ALARM_GROUP_ACTIVE_SIGNAL, &m_IOActive) &&
           formatter->PrintDataFieldById(IDS_ALARM_GROUP_UNACKED_SIGNAL, &m_IOUnAck) &&
           formatter->PrintDataFieldById(IDS_ALARM_GROUP_ACK_SIGNAL, &m_IOGrpAck);
}

// ===== names

void KeepGroupNameInCapitals(DMultiLangString& name)
{
    // 16-bit names keep their case, which FindGroupW and IsSameGroupName then take into account.
    if (!unicodeTexts())
        name.MakeUpper();
}

// Case counts here: "Tanks" and "TANKS" are different names, although GroupNameTextsMatch takes
// them for the same.
bool IsSameGroupName(const DMultiLangString& a, const DMultiLangString& b)
{
    return unicodeTexts() ? a.GetWText() == b.GetWText() : a.GetText() == b.GetText();
}

bool GroupNameTextsMatch(const CString& a, const CString& b)
{
    // The plain comparison comes first and spares the two conversions when the texts are already
    // equal.
    return a == b || OemTextToUpper(a.view()) == OemTextToUpper(b.view());
}

// ===== the list

DAlarmGroupContainer* GetAlarmGroupContainer()
{
    DProject* project = GetProject();
    return project ? project->GetAlarmGroupContainer() : nullptr;
}

// On a terminal with alarm groups a new list therefore starts with one group, not empty.
DAlarmGroupContainer::DAlarmGroupContainer() { AddDefaultGroup(); }

DAlarmGroup* DAlarmGroupContainer::GetGroupAt(int index) const
{
    POSITION position = nullptr;
    return index >= 0 ? static_cast<DAlarmGroup*>(GetAtIndex(index, position)) : nullptr;
}

DAlarmGroup* DAlarmGroupContainer::FindGroup(const char* name) const
{
    // A null name is looked up as an empty text, so it can match a group whose name is empty.
    const CString wanted(name ? name : "");
    for (DBase* child : directChildren()) {
        auto* group = static_cast<DAlarmGroup*>(child);
        if (GroupNameTextsMatch(group->m_GroupName.GetText(), wanted))
            return group;
    }
    return nullptr;
}

DAlarmGroup* DAlarmGroupContainer::FindGroupW(const CStringW& name) const
{
    for (DBase* child : directChildren()) {
        auto* group = static_cast<DAlarmGroup*>(child);
        if (group->m_GroupName.GetWText() == name)
            return group;
    }
    return nullptr;
}

// Adding and inserting both come through here, so the duplicate test cannot be bypassed by either:
// with "TANKS" in the list, a group named "Tanks" is refused. A copy the list does not accept is
// freed on return.
DAlarmGroup* DAlarmGroupContainer::PlaceCopy(POSITION before, const DAlarmGroup* group)
{
    if (!group || FindGroup(group->m_GroupName.GetText()))
        return nullptr;
    auto copy = std::make_unique<DAlarmGroup>(*group);
    const int placed = before ? InsertBefore(before, copy.get()) : AddTail(copy.get());
    return placed ? copy.release() : nullptr;
}

DAlarmGroup* DAlarmGroupContainer::AddGroupCopy(const DAlarmGroup* group) { return PlaceCopy(nullptr, group); }

DAlarmGroup* DAlarmGroupContainer::InsertGroupCopyAt(int index, const DAlarmGroup* group)
{
    // A negative index leaves the position null, and PlaceCopy then appends.
    POSITION before = nullptr;
    if (index >= 0)
        GetAtIndex(index, before);
    return PlaceCopy(before, group);
}

DAlarmGroup* DAlarmGroupContainer::SetGroupAt(int index, const DAlarmGroup* source)
{
    DAlarmGroup* group = GetGroupAt(index);
    if (!group || !source)
        return nullptr;
    // With an unchanged name the alarms and banners need no visit, and just the group's fields are
    // copied.
    if (!IsSameGroupName(group->m_GroupName, source->m_GroupName)) {
        // Every reference is tested before any is renamed, and the group's
        // own field changes only afterwards.
        const DMultiLangString& before = group->m_GroupName;
        // The test reads the old name through a reference to the group's own field, not from a
        // saved copy. Copying the source first would overwrite it, and no alarm or banner holding
        // the old name would be found.
        RenameReferences([&](const DMultiLangString& name) { return IsSameGroupName(name, before); },
                         source->m_GroupName);
    }
    group->CopyFromGroup(source);
    return group;
}

// Works in two passes: the first collects pointers to the matching names, the second assigns the
// target to them. The pointers stay valid because no alarm, block or banner is added or removed in
// between.
void DAlarmGroupContainer::RenameReferences(const std::function<bool(const DMultiLangString&)>& named,
                                            const DMultiLangString& target, bool everyBanner)
{
    // Each reference is tested before any is renamed: a test that reads
    // an entry the target shares stays true to the names as they were.
    std::vector<DMultiLangString*> renamed;
    if (DAlarmContainer* alarms = GetAlarmContainer()) {
        POSITION p = nullptr;
        for (DBase* child = alarms->GetFirst(p); child; child = alarms->GetNext(p)) {
            auto* alarm = static_cast<DAlarm*>(child);
            if (named(alarm->m_GroupName))
                renamed.push_back(&alarm->m_GroupName);
        }
    }
    // A temporary banner, made only to ask whether the current terminal's banners name a group.
    DGrAlarmBanner probe;
    DBlockContainer* blocks = GetBlockContainer();
    if (blocks && (everyBanner || probe.m_GroupName.IsSupportedByTerminal())) {
        POSITION p = nullptr;
        for (DBase* child = blocks->GetFirst(p); child; child = blocks->GetNext(p)) {
            // Blocks of other kinds are passed over, as banners are looked for in graphic blocks.
            auto* block = dynamic_cast<DGraphicBlock*>(child);
            if (!block)
                continue;
            std::vector<DBase*> objects;
            block->CollectChildren(objects); // the members of groups too
            for (DBase* object : objects)
                if (auto* banner = dynamic_cast<DGrAlarmBanner*>(object); banner && named(banner->m_GroupName))
                    renamed.push_back(&banner->m_GroupName);
        }
    }
    // The test is not called any more, so changing names can no longer affect it. When A becomes B
    // among references A, B, A, two pointers were collected and all three now read B.
    for (DMultiLangString* name : renamed)
        name->AssignFromField(target, 1);
}

DAlarmGroup* DAlarmGroupContainer::GetGroupForUngrouped()
{
    Terminal* t = GetTerminal();
    if (!t || !t->GetEncoder(TOAlarmGroup::kKind))
        return nullptr;
    // Does nothing if the list already has a group. A list holding just "PUMPS" therefore has no
    // default group afterwards, and the first group is returned instead.
    AddDefaultGroup();
    DAlarmGroup* group = FindGroup(kDefaultName);
    return group ? group : GetGroupAt(0);
}

// The names held by alarms and banners are not changed here; a caller that wants them moved to
// another group has to use RenameReferences.
int DAlarmGroupContainer::DeleteGroupAt(int index)
{
    POSITION position = nullptr;
    if (index < 0 || !GetAtIndex(index, position))
        return 0;
    return DeleteAt(position);
}

void DAlarmGroupContainer::AddDefaultGroup()
{
    // A default group is added only if the terminal has alarm groups and the list is empty, so
    // repeated calls do not add a second one.
    Terminal* t = GetTerminal();
    if (!t || !t->GetEncoder(TOAlarmGroup::kKind) || GetCount() > 0)
        return;
    std::unique_ptr<DAlarmGroup> group = newDefaultGroup();
    // If the list refuses the group, it is freed on return. Otherwise release gives it up to the
    // list, and its size is computed there.
    if (!AddTail(group.get()))
        return;
    group.release()->ComputeSize();
}

int DAlarmGroupContainer::RemoveDefaultGroup()
{
    // The 8-bit search ignores case, so "Default" is found too; the 16-bit search needs the exact
    // capitals.
    DAlarmGroup* group = unicodeTexts() ? FindGroupW(CStringW(u"DEFAULT")) : FindGroup(kDefaultName);
    if (!group)
        return -1;
    POSITION position = nullptr;
    // The index and position have to be taken before the deletion, while the group is still in the
    // list.
    const int index = IndexOf(group, position);
    DeleteAt(position);
    return index;
}

// The result tells whether something was or would be changed. With remove at zero, a needed
// default group is reported but not added.
int DAlarmGroupContainer::RemoveUnsupported(int remove)
{
    int result = DContainer::RemoveUnsupported(remove);
    Terminal* t = GetTerminal();
    auto* e = t ? dynamic_cast<TOAlarmGroup*>(t->GetEncoder(TOAlarmGroup::kKind)) : nullptr;
    if (e && remove) {
        // The first groups remain.
        while (GetCount() > e->GetMaxGroups() && DeleteGroupAt(GetCount() - 1))
            result = 1;
    }
    Terminal* before = GetConversionTerminal();
    // Applies just to a change from a terminal without alarm groups to one that has them. A list
    // that is empty for another reason stays empty.
    if (GetCount() == 0 && e && before && !before->GetEncoder(TOAlarmGroup::kKind)) {
        result = 1;
        if (remove) {
            std::unique_ptr<DAlarmGroup> group = newDefaultGroup();
            if (AddHead(group.get()))
                group.release()->ComputeSize();
        }
    }
    return result;
}

// ----- transfer

int DAlarmGroupContainer::Download(TransferMessage* message)
{
    if (!message)
        return 0;
    // The state is set before the base class sends the groups, so it is already in the message
    // when their records are written.
    message->m_state = kAlarmGroupState;
    return DContainer::Download(message);
}

int DAlarmGroupContainer::Upload(TransferMessage* message)
{
    if (!message)
        return 0;
    message->m_state = kAlarmGroupState;
    // The temporary group starts with the encoder's defaults, and the record is read over them.
    DAlarmGroup received;
    const int result = received.Upload(message);
    // A group whose name is already in the list keeps its own fields; the received ones are
    // dropped.
    if (result && !FindGroup(received.m_GroupName.GetText()))
        AddGroupCopy(&received);
    // The name is handed on whether the group was added, was already there or could not be read.
    message->m_currentGroupName.AssignFrom(received.m_GroupName);
    return result;
}

// ----- documentation

int DAlarmGroupContainer::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    // The full layout starts on a new page, while the compact one continues on the current page.
    return formatter && !formatter->IsCompact();
}

int DAlarmGroupContainer::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && !formatter->IsCompact();
}

int DAlarmGroupContainer::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    // Groups share the print option of the alarms, and without options they are printed.
    return options ? options->PrintAlarms : 1;
}

int DAlarmGroupContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (!formatter)
        return 0;
    // Returns success, so an empty list does not look like a failed print.
    if (GetCount() == 0)
        return 1;
    static const int kFull[] = {9, 26, 13, 2, 2, 1, 2};
    static const int kCompact[] = {25, 20, 20, 20};
    CColumnSpec columns = formatter->IsCompact() ? CColumnSpec(kCompact, int(std::size(kCompact)))
                                                 : CColumnSpec(kFull, int(std::size(kFull)));
    // The formatter is given the address of a local object, so each path from here on must reach
    // the SetColumns call that restores the previous columns.
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    int result = formatter->PrintDoubleSeparator() && formatter->PrintHeadingById(IDS_ALARM_GROUPS);
    if (result && formatter->IsCompact())
        result = formatter->PrintBoldFieldById(IDS_ALARM_GROUP_COLUMNS, "", 0) && formatter->PrintSeparator(0);
    // The base class prints the groups themselves, and it is reached only if the heading lines
    // succeeded.
    result = result && DContainer::PrintContents(formatter, page, options);
    formatter->SetColumns(previous);
    return result;
}
