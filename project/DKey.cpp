/*
 * Implements a terminal's function key: its tables of actions and types, its field rules, and its
 * transfer, naming, printing and reading from an older text form. Defaults, checks, download and
 * upload go through the current key encoder, which is fetched again at each use, so a change of
 * encoder takes effect at the next call. Without an encoder the key counts as unsupported, yet
 * transfers report success. A key's place in the project comes from its parent chain, the list and
 * then the list's owner. Formatting of block targets, parsing of numbers and collecting of block
 * references are free functions, so that macro steps can share them.
 */
#include "project/DKey.h"

#include "docmodel/BlockReferences.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextLineStream.h"
#include "encoders/TOKey.h"
#include "encoders/TOTxObject.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DKeyContainer.h"
#include "project/DMacro.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/Globals.h"
#include "terminals/Terminal.h"

#include <cctype>

IMPLEMENT_SERIAL(DKey, DBase, 0)
REGISTER_OBJECT_FACTORY(DKey, kKindKey);

// ===== the key actions and key types

namespace {

// Each row pairs an action with a descriptive text and a shorter name without spaces. The row
// count below is taken from the array's size, so a new row needs no other change here.
EnumEntry g_actions[] = {
    {KeyAction::IO, "I/O", "I/O", 0, 0},
    {KeyAction::RecRead, "Load recipe", "RecRead", 0, 0},
    {KeyAction::RecWrite, "Save recipe", "RecWrite", 0, 0},
    {KeyAction::RecDelete, "Delete recipe", "RecDelete", 0, 0},
    {KeyAction::RecAppend, "Append recipe", "RecAppend", 0, 0},
    {KeyAction::Login, "Login to specified security level", "Login", 0, 0},
    {KeyAction::Logout, "Logout", "Logout", 0, 0},
    {KeyAction::LogSet, "Change login password", "LogSet", 0, 0},
    {KeyAction::PageUp, "Scroll one page up", "PageUp", 0, 0},
    {KeyAction::PageDown, "Scroll one page down", "PageDown", 0, 0},
    {KeyAction::ZoomUp, "Zoom up text size", "ZoomUp", 0, 0},
    {KeyAction::ZoomDown, "Zoom down text size", "ZoomDown", 0, 0},
    {KeyAction::RecToCard, "Save recipe on memory card", "RecToCard", 0, 0},
    {KeyAction::RecFromCard, "Load recipe from memory card", "RecFromCard", 0, 0},
    {KeyAction::RecDeleteCard, "Erase recipe on memory card", "RecDeleteCard", 0, 0},
    {KeyAction::ProjToCard, "Save project on memory card", "ProjToCard", 0, 0},
    {KeyAction::ProjFromCard, "Load project from memory card", "ProjFromCard", 0, 0},
    {KeyAction::ProjDeleteCard, "Erase project on memory card", "ProjDeleteCard", 0, 0},
    {KeyAction::AlarmAck, "Acknowledge alarm", "AlarmAck", 0, 0},
    {KeyAction::AlarmList, "Show alarm list", "AlarmList", 0, 0},
    {KeyAction::AlarmInfo, "Jump to info block connected to the alarm", "AlarmInfo", 0, 0},
    {KeyAction::List, "List alarm groups", "List", 0, 0},
    {KeyAction::Return, "Return to previous block", "Return", 0, 0},
    {KeyAction::Main, "Jump to main block (block 0)", "Main", 0, 0},
    {KeyAction::BlockJump, "Jump to specified block", "BlockJump", 0, 0},
    {KeyAction::Increment, "Set digital obj/Increment analog obj", "Increment", 0, 0},
    {KeyAction::Decrement, "Reset digital obj/Decrement analog obj", "Decrement", 0, 0},
    {KeyAction::Momentary, "Set digital object momentarily to 1", "Momentary", 0, 0},
    {KeyAction::Set, "Set analog object to value", "Set", 0, 0},
    {KeyAction::Info, "Show object info", "Info", 0, 0},
    {KeyAction::Enter, "Enter", "Enter", 0, 0},
    {KeyAction::Diag, "Show diagnostics page", "Diag", 0, 0},
    {KeyAction::Connect, "TCP/IP Connect", "Connect", 0, 0},
    {KeyAction::Disconnect, "TCP/IP Disconnect", "Disconnect", 0, 0},
    {KeyAction::Macro, "Run macro", "Macro", 0, 0},
    {KeyAction::RecCD, "Change recipe directory", "RecCD", 0, 0},
    {KeyAction::RecMD, "Make recipe directory", "RecMD", 0, 0},
    {KeyAction::RecDD, "Delete recipe directory", "RecDD", 0, 0},
};
const EnumArray g_actionArray(g_actions, int(sizeof g_actions / sizeof g_actions[0]));

EnumEntry g_types[] = {
    {KeyType::Momentary, "Momentary", "Momentary", 0, 0},
    {KeyType::Toggle, "Toggle", "Toggle", 0, 0},
    {KeyType::Set, "Set", "Set", 0, 0},
    {KeyType::Reset, "Reset", "Reset", 0, 0},
    {KeyType::Grouped, "Grouped", "Grouped", 0, 0},
    {KeyType::SetAnalog, "Set Analog", "SetAnalog", 0, 0},
    {KeyType::IncAnalog, "Inc Analog", "IncAnalog", 0, 0},
    {KeyType::DecAnalog, "Dec Analog", "DecAnalog", 0, 0},
};
const EnumArray g_typeArray(g_types, int(sizeof g_types / sizeof g_types[0]));

// A key lists Value for the actions that carry one and for Macro (the
// macro's number).
bool keyListsValue(int action) { return KeyAction::TakesValue(action) || action == KeyAction::Macro; }

} // namespace

// Callers get the table through PrepareEnumArray on every call, so code elsewhere should use
// GetArray and not g_actionArray directly.
const EnumArray& KeyAction::GetArray() { return PrepareEnumArray(g_actionArray); }
const EnumArray& KeyType::GetArray() { return PrepareEnumArray(g_typeArray); }

// ===== field rules

int KeyFieldRules::Applies(KeyFieldId field) { return EncoderHasKeyField(DKey::GetKeyEncoder(), field); }

int KeyFieldRules::Check(KeyFieldId field, int value)
{
    // The value goes to the encoder's validator for that one field. A field without a case yields
    // 0 and no validator is called. The signal address has its own method, CheckIO, because it is
    // not an int.
    return AcceptedBy(DKey::GetKeyEncoder(), [&](TOKey* e) {
        switch (field) {
        case KeyFieldId::No:
            return e->ValidateNumber(value);
        case KeyFieldId::Type:
            return e->ValidateType(value);
        case KeyFieldId::IOEventType:
            return e->ValidateIOEventType(value);
        case KeyFieldId::Value:
            return e->ValidateValue(value);
        case KeyFieldId::BlockNo:
            return e->ValidateBlockNo(unsigned(value));
        default:
            return 0;
        }
    });
}

int KeyFieldRules::CheckIO(const DIOValue& io)
{
    return AcceptedBy(DKey::GetKeyEncoder(), [&](TOKey* e) { return e->ValidateAddress(io); });
}

// ===== shared by keys and macro steps

CString FormatBlockTarget(unsigned blockNo, const char* missing)
{
    // The number is printed in every case. A found block adds its name, converted from the OEM to
    // the ANSI code page; otherwise the missing text is added, if the caller gave one. Having no
    // project or no block container counts as a missing block, so block 7 then gives "7 - " and
    // the missing text.
    DProject* project = GetProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    DBlock* block = blocks ? blocks->FindBlock(blockNo) : nullptr;
    CString text(CFormat("%u", blockNo).c_str());
    if (block)
        text += CString(" - ") + OemToAnsi(block->m_Name.GetString().view()).c_str();
    else if (missing)
        text += CString(" - ") + missing;
    return text;
}

// Takes the first run of digits and ignores what stands before and after it: "F12" gives 12 and
// "K3x" gives 3. On null, on text without digits or on a number above 65535 it returns false and
// leaves number untouched.
bool ParseLegacyNumber(const char* text, int& number)
{
    if (!text)
        return false;
    // The cast is needed because isdigit is undefined for negative values, which a plain char
    // above 127 can have.
    while (*text && !std::isdigit(static_cast<unsigned char>(*text)))
        ++text;
    if (!*text)
        return false;
    long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        // Checking after each digit also keeps value from overflowing, however long the run is: it
        // is at most 65535 before a step and so at most 655359 after it. Leading zeros do no harm.
        value = value * 10 + (*text - '0');
        // A longer run would not fit the number field.
        if (value > 65535)
            return false;
    }
    number = int(value);
    return true;
}

// ===== the key

TOKey* DKey::GetKeyEncoder() { return GetCurrentKeyEncoder(); }

DKey::DKey() { ApplyDefaults(); }

DKey::DKey(int no)
{
    ApplyDefaults();
    SetNo(no);
}

DKey::DKey(const DKey& other) : KeyDefinition()
{
    // Defaults come first, so that a field which CopyFrom does not set still has a defined value.
    ApplyDefaults();
    CopyFrom(&other);
}

void DKey::ApplyDefaults()
{
    // With no encoder the fields stay as their own constructors left them.
    if (TOKey* e = GetKeyEncoder())
        e->SetDefaultsFor(0, this);
}

int DKey::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // The object must be a DKey, since the cast is unchecked. The predicate makes Value a listed
    // field only for actions that carry one and for Macro.
    return PickKeyField(static_cast<DKey*>(object), index, ref, &keyListsValue);
}

FieldEnumerator DKey::GetFieldEnumerator(short level) const
{
    // Level 0 is this class's own fields; each higher level is passed to the base class, one
    // lower, so level 1 here is level 0 of DBase. A negative level gives null.
    return level == 0 ? &DKey::EnumFields : level > 0 ? DBase::GetFieldEnumerator(short(level - 1)) : nullptr;
}

int DKey::IsSupportedByTerminal() const { return GetKeyEncoder() ? 1 : 0; }

int DKey::Verify(void*)
{
    TOKey* e = GetKeyEncoder();
    DDataField* offending = nullptr;
    // Without an encoder there is nothing to check against, and 0 is logged as the result.
    return LogCheckResult(e ? SetErrorCode(e->Verify(this, offending)) : 0);
}

int DKey::Download(TransferMessage* message)
{
    // The object id is cleared in the key itself before the encoder writes it, and this happens
    // even when no encoder exists.
    m_ObjectId.SetValue(0);
    TOKey* e = GetKeyEncoder();
    // A missing encoder counts as success, so a terminal without keys does not stop the transfer;
    // only a failed write returns 0. Upload follows the same rule.
    return !e || e->Write(message, this) ? 1 : 0;
}

int DKey::Upload(TransferMessage* message)
{
    TOKey* e = GetKeyEncoder();
    return !e || e->Read(message, this) ? 1 : 0;
}

int DKey::IsEventValueUsed() const
{
    return m_Type.GetValue() == KeyAction::IO && KeyType::TakesEventValue(m_IOEventType.GetValue()) ? 1 : 0;
}

int DKey::IsLocal() const
{
    // The parent is the key list and its parent the owner. A key is local when that owner is
    // anything but the project; a key with no list, or in a list with no owner, is not local.
    DBase* list = GetParent();
    DBase* owner = list ? list->GetParent() : nullptr;
    return owner && owner->GetTypeId() != kKindProject ? 1 : 0;
}

unsigned DKey::GetOwnerNo() const
{
    // 0xFFFF stands for a key without an owning number. Once IsLocal has returned 1, both parents
    // are known to exist, so the chain below needs no null checks.
    if (!IsLocal())
        return 0xFFFF;
    DBase* owner = GetParent()->GetParent();
    if (auto* block = dynamic_cast<DBlock*>(owner))
        return block->GetNo();
    // An owner that is not a block is asked for its field named "No", which must be a DUnsigned
    // because the cast is unchecked.
    const DDataField* no = owner->FindField("No");
    return no ? unsigned(static_cast<const DUnsigned*>(no)->GetValue()) : 0xFFFF;
}

void DKey::GetTypeName(CString& text) const
{
    if (!GetParent()) {
        text = "Project corrupted!";
        return;
    }
    CString name;
    GetTypeDisplayName(GetTypeId(), name);
    // Key 3 reads "Global", the type name and "F3" in the project's list, but "Block 12: Local",
    // the type name and "F3" in block 12.
    if (!IsLocal())
        text = CString("Global") + CFormat(" %s F%d", name.c_str(), GetNo()).c_str();
    else
        text = CString("Block") + CFormat(" %d: ", int(GetOwnerNo())).c_str() + "Local" +
               CFormat(" %s F%d", name.c_str(), GetNo()).c_str();
}

int AddKeyBlockRefs(BlockDiagram* diagram, DBase* key, unsigned source, const KeyLead& lead, int jumpKind,
                    int signalKind, const std::function<bool(const DBlock&)>& showsAddress)
{
    Terminal* t = GetTerminal();
    DProject* project = GetProject();
    // Becomes 1 as soon as one reference is added, and is the return value. Leads that need a
    // terminal or a project add nothing when it is absent.
    int added = 0;
    auto add = [&](unsigned target, int kind) {
        AddBlockReference(diagram, source, target, kind, key);
        added = 1;
    };
    switch (lead.kind) {
    case KeyLead::Block:
        add(lead.block, jumpKind);
        break;
    case KeyLead::AlarmBlock:
        if (t)
            add(unsigned(t->GetAlarmBlockNo()), jumpKind);
        break;
    case KeyLead::MainBlock:
        if (t)
            add(unsigned(t->GetFirstBlockNo()), jumpKind);
        break;
    case KeyLead::MacroJumps: {
        DMacrosContainer* macros = project ? project->GetMacrosContainer() : nullptr;
        DMacroEventContainer* macro = macros ? macros->FindByNo(lead.macro) : nullptr;
        POSITION p;
        // With no macro found, s starts as null and the loop ends before macro is used.
        for (DBase* s = macro ? macro->GetFirst(p) : nullptr; s; s = macro->GetNext(p)) {
            auto* step = dynamic_cast<DMacroKey*>(s);
            // Each jump step adds its own reference, so two jumps to one block give two. The kind
            // is fixed at 2 here, whatever jumpKind is.
            if (step && step->m_Type.GetValue() == KeyAction::BlockJump)
                add(unsigned(step->m_BlockNo.GetValue()), 2);
        }
        break;
    }
    case KeyLead::SignalBlocks: {
        DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
        if (!blocks)
            break;
        POSITION p;
        for (DBase* b = blocks->GetFirst(p); b; b = blocks->GetNext(p)) {
            auto* block = dynamic_cast<DBlock*>(b);
            // The caller decides by showsAddress which blocks match; the source block is not left
            // out.
            if (block && showsAddress(*block))
                add(block->GetNo(), signalKind);
        }
        break;
    }
    case KeyLead::None:
        break;
    }
    return added;
}

int DKey::CollectBlockRefs(BlockDiagram* diagram)
{
    KeyLead lead;
    switch (m_Type.GetValue()) {
    case KeyAction::BlockJump:
        lead = {KeyLead::Block, unsigned(m_BlockNo.GetValue())};
        break;
    case KeyAction::AlarmList:
        lead.kind = KeyLead::AlarmBlock;
        break;
    case KeyAction::Main:
        lead.kind = KeyLead::MainBlock;
        break;
    case KeyAction::Macro:
        // The middle 0 only fills the block member; for this lead the macro number is what counts.
        lead = {KeyLead::MacroJumps, 0, int(m_Value.GetValue())};
        break;
    case KeyAction::IO:
        // Without a signal there is nothing to look up, and the lead stays as it was initialised.
        if (!m_IO.IsEmpty())
            lead.kind = KeyLead::SignalBlocks;
        break;
    default:
        break;
    }
    // The text is taken once, before the walk over the blocks, and the lambda refers to it. Blocks
    // match by exact text of their display signal.
    const CString address = m_IO.GetText();
    return AddKeyBlockRefs(diagram, this, GetOwnerNo(), lead, 2, 3,
                           [&address](const DBlock& block) { return block.m_IODisplay.GetText() == address; });
}

int DKey::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    // An empty key prints nothing but returns 1, so the print-out goes on; this is tested before
    // the formatter.
    if (IsEmpty())
        return 1;
    if (!formatter)
        return 0;
    const int action = m_Type.GetValue();
    CString line(CFormat("\tF%i\t", GetNo()).c_str());
    line += m_Type.GetText();
    if (m_Value.IsSupportedByTerminal() && KeyAction::TakesValue(action))
        line += CFormat(": %u", unsigned(m_Value.GetValue())).c_str();
    auto* list = dynamic_cast<DKeyContainer*>(GetParent());
    // A key without a parent counts as local here, though IsLocal says otherwise. This only
    // chooses between ": " and two spaces before the target.
    const bool local = !GetParent() || (list && list->IsLocal());
    line += local && (action == KeyAction::IO || action == KeyAction::BlockJump) ? ": " : "  ";
    if (action == KeyAction::IO)
        line += FormatIOPrintText(formatter, m_IO, "", 0);
    else if (action == KeyAction::BlockJump)
        line += FormatBlockTarget(unsigned(m_BlockNo.GetValue()), "*** MISSING BLOCK ***");
    return formatter->PrintLine(line);
}

int DKey::ReadLegacy(TextLineStream& in)
{
    // Blank entries before the section are skipped; running out of input here returns 0.
    while (in.IsBlank())
        if (!in.ReadEntry())
            return 0;
    if (!in.IsSection() || in.GetSection().CompareNoCase("Key") != 0)
        return 0;
    // The loop stops with the next section's header as the current entry, so a following call can
    // start from it without reading on. Entries without a key are passed over.
    while (in.ReadEntry() && !in.IsSection()) {
        if (!in.HasKey())
            continue;
        const CString& value = in.GetValue();
        if (in.IsKey("KeyName")) {
            int number = 0;
            // A name without a usable number leaves the key's number as it was.
            if (ParseLegacyNumber(value, number))
                m_No.SetValue(number);
        } else if (in.IsKey("IO")) {
            // The entry holds either one of three command words, compared with exact case, or a
            // signal address. "PGUP" becomes PageUp with no signal set, while any other text makes
            // an I/O key and is assigned to m_IO.
            const int action = value == "PGUP"   ? KeyAction::PageUp
                               : value == "PGDN" ? KeyAction::PageDown
                               : value == "RET"  ? KeyAction::Return
                                                 : KeyAction::IO;
            m_Type.SetValue(action);
            if (action == KeyAction::IO) {
                CString ignored;
                m_IO.AssignText(ignored, value);
            }
        }
    }
    return 1;
}
