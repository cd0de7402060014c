/*
 * Keeps function keys sorted by number and carries them between the project, the terminal and the
 * printer. Storing goes through SetKey, which inserts at the sorted place, and the lookup in
 * FindKey depends on that order. Downloads walk the terminal's number ranges instead of the list
 * and fill gaps with default keys, while uploads read key after key into a scratch object and hand
 * it to SetKey. One class serves the project, blocks and key panels, so the type of the parent
 * object decides the name, the headings and which received messages are taken.
 */
#include "project/DKeyContainer.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOKey.h"
#include "encoders/TOKkey.h"
#include "platform/base/Archive.h"
#include "project/DBlockContainer.h"
#include "project/DKey.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <memory>

IMPLEMENT_SERIAL(DKeyContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DKeyContainer, kKindKeyContainer);

namespace {

constexpr int kCommandFK = 17;
constexpr int kCommandEK = 18;
constexpr int kCommandKE = 49;
constexpr int kStateFunctionKeys = 10;
constexpr int kStateExtendedKeys = TOKey::kExtendedKeysState;
// A range of 40 extended keys therefore travels as messages of 16, 16 and 8 keys.
constexpr int kKeysPerExtendedMessage = 16;
constexpr int kMaxGroupedKeys = 8;

DKey* keyAt(const DContainer* list, POSITION position) { return static_cast<DKey*>(list->GetAt(position)); }

// The action has to be tested too: the event type field keeps its value when the action changes,
// so a block jump can still hold Grouped.
bool isGrouped(const DKey* key)
{
    return key->m_Type.GetValue() == KeyAction::IO && key->m_IOEventType.GetValue() == KeyType::Grouped;
}

} // namespace

// ===== keys by number

DKey* DKeyContainer::FindKey(int no) const
{
    // The scan ends at the first number that is not smaller. With keys 1, 3 and 7 stored, a search
    // for 4 stops at 7 and gives null, so a list out of order would hide keys.
    POSITION p;
    for (DBase* k = GetFirst(p); k; k = GetNext(p)) {
        auto* key = static_cast<DKey*>(k);
        if (key->GetNo() >= no)
            return key->GetNo() == no ? key : nullptr;
    }
    return nullptr;
}

int DKeyContainer::RemoveByNumber(int no)
{
    // Unlike FindKey this scan does not rely on the order. The position is saved in `here` because
    // GetNext has already moved `p` on when the match is known.
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        POSITION here = p;
        if (static_cast<DKey*>(m_list.GetNext(p))->GetNo() == no)
            return DeleteAt(here);
    }
    return 0;
}

DKey* DKeyContainer::FindOrCreate(int no)
{
    // After the loop `p` stands on the first key with a larger number, or is null when there is
    // none. With 1, 3 and 7 stored, number 4 goes in before 7 and number 9 goes to the tail.
    POSITION p = m_list.GetHeadPosition();
    while (p) {
        DKey* key = keyAt(this, p);
        if (key->GetNo() == no)
            return key;
        if (key->GetNo() > no)
            break;
        m_list.GetNext(p);
    }
    // The unique_ptr owns the new key until the list has accepted it; on a refused insertion the
    // key is deleted here, and on success release() leaves it to the list.
    auto key = std::make_unique<DKey>(no);
    if (!(p ? InsertBefore(p, key.get()) : AddTail(key.get())))
        return nullptr;
    return key.release();
}

// The caller works on a copy, so changes reach the list only when they are handed back through
// SetKey.
void DKeyContainer::GetKeyCopy(int no, DKey& key) const
{
    if (DKey* stored = FindKey(no)) {
        key.CopyFrom(stored);
        return;
    }
    // Copying a default key over the caller's key wipes what it held before, so no fields of a
    // previously shown key remain.
    DKey fresh(no);
    key.CopyFrom(&fresh);
}

int DKeyContainer::SetKey(int no, const DKey& key)
{
    DKey* stored = FindKey(no);
    // Clearing a number that has no key is a success and must not create one first.
    if (!stored && key.IsEmpty())
        return 1;
    if (!stored && !(stored = FindOrCreate(no)))
        return 0;
    // An empty key clears the number it is stored under.
    if (key.IsEmpty())
        return RemoveByNumber(no);
    // CopyFrom brings along the number of the source key, so SetNo has to follow. Storing key 5
    // under 9 would otherwise leave a key numbered 5 in the place of 9 and break the ascending
    // order.
    stored->CopyFrom(&key);
    stored->SetNo(no);
    return 1;
}

// A panel's list and a list without an owner both count as not local; PrintContents tells the
// panel case apart with IsPanelList.
int DKeyContainer::IsLocal() const
{
    const DBase* owner = GetParent();
    const int kind = owner ? owner->GetTypeId() : 0;
    return kind == kKindTextBlock || kind == kKindGraphicBlock || kind == kKindSystemBlock ? 1 : 0;
}

int DKeyContainer::IsPanelList() const { return GetParent() && GetParent()->GetTypeId() == kKindKkey ? 1 : 0; }

// ===== document object

void DKeyContainer::CopyFrom(const DBase* source) { DContainer::CopyFrom(source); }

int DKeyContainer::IsEqual(const DBase* other)
{
    return ReportVerifyFailure(CompareWith(dynamic_cast<const DContainer*>(other)));
}

void DKeyContainer::GetTypeName(CString& text) const
{
    CString name;
    GetTypeDisplayName(GetTypeId(), name);
    // This test is wider than IsLocal: a panel's list is named "Local" here although IsLocal
    // answers 0 for it.
    const DBase* owner = GetParent();
    if (!owner || owner->GetTypeId() == kKindProject) {
        text = name;
        return;
    }
    text = CString("Local") + " " + name + ", " + owner->GetTypeName();
}

int DKeyContainer::Verify(void* context)
{
    // While a verification run is collecting errors, a failure does not end the base check or the
    // jump check, so further undefined targets are still recorded. Outside such a run the first
    // failure ends the work.
    const bool all = IsVerifying() != 0;
    int result = DContainer::Verify(context);
    if (!result && !all)
        return 0;

    // Block jumps need their block; 994 and 995 are the terminal's own.
    DProject* project = GetProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    POSITION p;
    for (DBase* k = GetFirst(p); k && (result || all); k = GetNext(p)) {
        auto* key = static_cast<DKey*>(k);
        // Without a project there is no block list to search, so a jump to a target other than 994
        // and 995 then fails.
        const int target = key->m_BlockNo.GetValue();
        if (key->m_Type.GetValue() != KeyAction::BlockJump || target == 994 || target == 995 ||
            (blocks && blocks->FindBlock(unsigned(target))))
            continue;
        result = 0;
        if (all) {
            SetErrorCode(kErrUndefinedBlock);
            AddVerifyError(GetTypeName(), key);
        }
    }
    if (!result && !all)
        return 0;

    // At most eight keys of one group.
    for (POSITION first = m_list.GetHeadPosition(); first;) {
        // `first` moves on before the inner scan, which therefore starts behind `key`. The keys of
        // a group need not be neighbours, since members are matched by equal EventValue text.
        DKey* key = keyAt(this, first);
        m_list.GetNext(first);
        if (!isGrouped(key))
            continue;
        // The count starts with the key itself. With nine keys of one EventValue, the scan from
        // the first reaches 9 at the last one, and that key is reported.
        int count = 1;
        for (POSITION q = first; q;) {
            DKey* later = keyAt(this, q);
            m_list.GetNext(q);
            if (!isGrouped(later) || later->m_EventValue.GetString() != key->m_EventValue.GetString())
                continue;
            if (++count > kMaxGroupedKeys) {
                SetErrorCode(kErrTooManyGroupedKeys);
                AddVerifyError(GetTypeName(), later);
                return 0;
            }
        }
    }
    return result;
}

// With `remove` zero this is a trial: it answers 1 at the first key that would go and leaves the
// list as it is. Otherwise such keys are deleted and the answer is 0.
int DKeyContainer::RemoveUnsupported(int remove)
{
    Terminal* t = GetTerminal();
    auto* own = dynamic_cast<TOKey*>(t ? t->GetEncoder(TOKey::kKind) : nullptr);
    for (POSITION p = m_list.GetHeadPosition(); p;) {
        POSITION here = p;
        DKey* key = keyAt(this, p);
        m_list.GetNext(p);
        bool stays = false;
        if (own && !key->IsEmpty()) {
            DDataField* offending = nullptr;
            // The encoder's Verify answers 0 for a key it accepts. A block jump that it rejects
            // still stays if the action itself is valid on this terminal.
            stays = own->Verify(key, offending) == 0 || (key->m_Type.GetValue() == KeyAction::BlockJump &&
                                                         !IsCheckError(own->ValidateType(KeyAction::BlockJump)));
        }
        if (stays)
            continue;
        if (!remove)
            return 1;
        DeleteAt(here);
    }
    return 0;
}

// ===== transfer

int DKeyContainer::DownloadNumber(TransferMessage* message, int no)
{
    if (DKey* key = FindKey(no))
        return key->Download(message);
    // A number without a stored key is sent as a default key. With 1 and 3 stored, 2 still goes
    // out, so the range has no gaps.
    DKey fresh(no);
    return fresh.Download(message);
}

int DKeyContainer::Download(TransferMessage* message)
{
    if (!message)
        return 0;
    Terminal* t = GetTerminal();
    // The state is set before the set is looked at, so it already names this step if a download
    // fails.
    message->m_state = kStateFunctionKeys;
    if (TFKey* keys = t ? t->GetFunctionKeys() : nullptr; keys && keys->HasKeys()) {
        message->BeginMessage(kCommandFK);
        for (int no = keys->GetFirst(); no <= keys->GetLast(); ++no)
            if (!DownloadNumber(message, no))
                return 0;
        if (!message->Flush(0, false))
            return 0;
    }
    message->m_state = kStateExtendedKeys;
    TFKey* extended = t ? t->GetFunctionKeys3() : nullptr;
    if (!extended || !extended->HasKeys())
        return 1;
    // Nothing to tell the terminal about its extended keys: nothing is
    // sent, and that is no failure.
    bool anyKey = false;
    POSITION p;
    for (DBase* k = GetFirst(p); k && !anyKey; k = GetNext(p)) {
        auto* key = static_cast<DKey*>(k);
        // Stored keys outside the extended range do not count, nor do empty ones. The first key
        // set has no such test and is sent even when its keys are all defaults.
        anyKey = !key->IsEmpty() && extended->Contains(key->GetNo());
    }
    if (!anyKey)
        return 1;
    message->BeginMessage(kCommandEK);
    int inMessage = 0;
    for (int no = extended->GetFirst(); no <= extended->GetLast(); ++no) {
        if (!DownloadNumber(message, no))
            return 0;
        // A message goes out when it holds 16 keys or the range ends, whichever comes first; a
        // range that ends on a full message is flushed once, not twice.
        if ((++inMessage == kKeysPerExtendedMessage || no == extended->GetLast()) && !message->Flush(0, true))
            return 0;
        inMessage %= kKeysPerExtendedMessage;
    }
    return 1;
}

// No message is begun here, so the caller must have one open for the key records.
int DKeyContainer::DownloadPanelKeys(TransferMessage* message)
{
    TOKkey* panel = GetCurrentKkeyEncoder();
    if (!panel || !message)
        return 0;
    for (int no = panel->GetFirstKey(); no <= panel->GetLastKey(); ++no)
        if (!DownloadNumber(message, no))
            return 0;
    return message->Flush(0, true) ? 1 : 0;
}

int DKeyContainer::Upload(TransferMessage* message)
{
    if (!message)
        return 0;
    const int command = message->ReceivedFrame().GetCommand();
    Terminal* t = GetTerminal();
    TFKey* extended = t ? t->GetFunctionKeys3() : nullptr;
    // The "KE" command is taken only by a list that a panel owns. A message meant for another list
    // is left unread and counts as success.
    if (command == kCommandFK || (command == kCommandKE && IsPanelList()))
        message->m_state = kStateFunctionKeys;
    else if (command == kCommandEK && extended && extended->HasKeys())
        message->m_state = kStateExtendedKeys;
    else
        return 1;
    return ReadKeys(message);
}

int DKeyContainer::ReadKeys(TransferMessage* message)
{
    TOKey* e = DKey::GetKeyEncoder();
    if (!e || !message)
        return 1;
    // One scratch key serves the whole message, which works because SetKey stores a copy of it.
    DKey scratch;
    // A message holds at most a few hundred keys; the bound keeps a reader
    // that never runs dry from looping.
    for (int n = 0; n < 0x10000 && e->Read(message, &scratch); ++n) {
        // Empty keys are held back from SetKey, which would take them as an order to delete. A
        // received empty key thus leaves a stored key of that number unchanged.
        if (!scratch.IsEmpty() && !SetKey(scratch.GetNo(), scratch)) {
            message->m_state = TS_MEMORY_FAILED;
            return 0;
        }
        if (message->GetReadRemaining() <= 0)
            break;
    }
    return 1;
}

// ===== print-out

int DKeyContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (GetMagic() == MAGIC_DESTROYED)
        return 1;
    if (!formatter)
        return 0;
    static const int kTabs[] = {9, 7};
    CColumnSpec columns(kTabs, int(sizeof kTabs / sizeof kTabs[0]));
    // `columns` lives on this function's stack, so the previous columns must be back in place
    // before returning. That is why failures below are gathered in `result` instead of returning
    // early.
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    int result = 1;
    // A block's local keys print without a heading of their own. A panel's list gets a plain bold
    // title, the project's list a separated heading.
    if (!IsLocal()) {
        const char* heading = "FUNCTION KEYS";
        result = IsPanelList() ? formatter->PrintBoldField(heading, "")
                               : formatter->PrintDoubleSeparator() && formatter->PrintHeading(heading);
        result = result && formatter->PrintSeparator() &&
                 formatter->PrintBold(CString("\t") + "KEY" + "\t" + "TYPE" + "\t  " + "USE") &&
                 formatter->PrintSeparator();
    }
    result = result && DContainer::PrintContents(formatter, page, options);
    formatter->SetColumns(previous);
    return result;
}

int DKeyContainer::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    // Without a formatter the print-out counts as not compact, so a non-local list asks for a new
    // page.
    return !IsLocal() && !(formatter && formatter->IsCompact()) ? 1 : 0;
}

// Printed again from the top of a new page when it broke across one.
int DKeyContainer::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DKeyContainer::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    // The print option governs the lists that are not local; a block's keys are printed whatever
    // it says, and so is a list when no options are given.
    return IsLocal() || !options || options->PrintFunctionKeys ? 1 : 0;
}
