/*
 * Implements macros as three nested levels: a list of macros, a macro of steps, and a step with
 * the fields of a key. Which fields exist and which values they take is asked of the encoders of
 * the current model, so the same step can pass on one terminal and fail on another. Adding to a
 * list goes through a fresh copy that the list then owns. Download writes macro by macro into the
 * transfer message, and Upload reads one macro into a scratch object before appending it. Printing
 * runs from the list through its macros, and each macro formats its own steps.
 */
#include "project/DMacro.h"

#include "docmodel/CPrintFormatter.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectTypeTable.h"
#include "encoders/TOMacro.h"
#include "encoders/TOTxObject.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "transfer/TransferMessage.h"

#include "strings/content.h"

#include <cstring>
#include <memory>

IMPLEMENT_SERIAL(DMacroKey, DBase, 0)
IMPLEMENT_SERIAL(DMacroEventContainer, DContainer, 0)
IMPLEMENT_SERIAL(DMacrosContainer, DContainer, 0)
REGISTER_OBJECT_FACTORY(DMacroKey, kKindMacroKey);
REGISTER_OBJECT_FACTORY(DMacroEventContainer, kKindMacroEventContainer);
REGISTER_OBJECT_FACTORY(DMacrosContainer, kKindMacrosContainer);

namespace {

constexpr int kCommandMC = 42;
constexpr int kStateMacros = 27;
const char* const kMissingBlock = "*** MISSING BLOCK ***";

// A step lists Value only to name a macro.
bool stepListsValue(int action) { return action == KeyAction::Macro; }

// Gives null alike for no project, no block list and no block of that number. Callers then show
// the kMissingBlock text, so a jump to a deleted block still prints.
DBlock* findBlock(unsigned no)
{
    DProject* project = GetProject();
    DBlockContainer* blocks = project ? project->GetBlockContainer() : nullptr;
    return blocks ? blocks->FindBlock(no) : nullptr;
}

// Converts from the OEM code page for printing. GetStepText returns text whose block and I/O names
// have already been through here, so its result must not be converted a second time.
CString ansi(const CString& oem) { return CString(OemToAnsi(oem.view()).c_str()); }

} // namespace

// ===== field rules

int MacroKeyFieldRules::Applies(KeyFieldId field) { return EncoderHasKeyField(DMacroKey::GetMacroKeyEncoder(), field); }

// Dispatches to the encoder's validator for the field. A field without a case of its own ends in
// the default branch and is judged as a block number, so a new field that holds something else
// needs its own case.
int MacroKeyFieldRules::Check(KeyFieldId field, int value)
{
    return AcceptedBy(DMacroKey::GetMacroKeyEncoder(), [&](TOMacroKey* e) {
        switch (field) {
        case KeyFieldId::No:
            return e->ValidateStepNo(value);
        case KeyFieldId::Type:
            return e->ValidateType(value);
        case KeyFieldId::IOEventType:
            return e->ValidateIOEventType(value);
        case KeyFieldId::Value:
            return e->ValidateValue(value);
        default: {
            // CheckField takes a field object rather than a number, so the candidate value is
            // wrapped in a temporary one.
            DFBlockNo number(value);
            return e->CheckField(number);
        }
        }
    });
}

int MacroKeyFieldRules::CheckIO(const DIOValue& io)
{
    return AcceptedBy(DMacroKey::GetMacroKeyEncoder(), [&](TOMacroKey* e) { return e->ValidateStepIO(io); });
}

// ===== a step

TOMacroKey* DMacroKey::GetMacroKeyEncoder() { return GetCurrentMacroKeyEncoder(); }

// The call has to stand in this constructor: while a base class is being constructed, a virtual
// call does not reach this class's ApplyDefaults.
DMacroKey::DMacroKey() { ApplyDefaults(); }

// Without a macro-step encoder the fields keep the values their own constructors gave them.
void DMacroKey::ApplyDefaults()
{
    if (TOMacroKey* e = GetMacroKeyEncoder())
        e->SetDefaultsFor(0, this);
}

// The cast is unchecked, so the object must be a DMacroKey. The predicate makes the listing of
// Value depend on the step's action: it is listed for Macro only.
int DMacroKey::EnumFields(DBase* object, int index, FieldRef& ref)
{
    return PickKeyField(static_cast<DMacroKey*>(object), index, ref, &stepListsValue);
}

// Level 0 is the step's own field list, and higher levels continue in DBase one lower, so level 2
// here is level 1 there. A negative level has no enumerator.
FieldEnumerator DMacroKey::GetFieldEnumerator(short level) const
{
    return level == 0 ? &DMacroKey::EnumFields : level > 0 ? DBase::GetFieldEnumerator(short(level - 1)) : nullptr;
}

int DMacroKey::IsSupportedByTerminal() const { return GetMacroKeyEncoder() ? 1 : 0; }

// Both outcomes are stored with SetErrorCode and reported through LogCheckResult. The encoder also
// names the refused field, but that answer is dropped here.
int DMacroKey::Verify(void*)
{
    TOMacroKey* e = GetMacroKeyEncoder();
    if (!e) {
        // The check names the reason: the model runs no macros.
        LoadErrorText(IDS_MACROS_NOT_SUPPORTED);
        // kErrOwnText goes with the text loaded just before, so the two calls belong together.
        return LogCheckResult(SetErrorCode(kErrOwnText));
    }
    DDataField* offending = nullptr;
    return LogCheckResult(SetErrorCode(e->Verify(this, offending)));
}

// A step that is not inside a macro gets the type name and colon with nothing after them.
void DMacroKey::GetTypeName(CString& text) const
{
    auto* macro = dynamic_cast<const DMacroEventContainer*>(GetParent());
    CString name;
    GetTypeDisplayName(kKindMacroEventContainer, name);
    text = name + ": " + (macro ? macro->GetName() : CString());
}

// An empty step counts as printed, even without a formatter, because that test comes first. Any
// other step needs a formatter and answers 0 without one.
int DMacroKey::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (IsEmpty())
        return 1;
    if (!formatter)
        return 0;
    const int action = m_Type.GetValue();
    CString line(CFormat("\tF%i\t", GetNo()).c_str());
    line += m_Type.GetText();
    if (m_Value.IsSupportedByTerminal() && KeyAction::TakesValue(action))
        line += CFormat(": %u", unsigned(m_Value.GetValue())).c_str();
    // The colon is used for a step that has no parent and whose action is IO or BlockJump. A step
    // inside a macro gets two spaces instead.
    line += !GetParent() && (action == KeyAction::IO || action == KeyAction::BlockJump) ? ": " : "  ";
    if (action == KeyAction::IO)
        line += ansi(FormatIOPrintText(formatter, m_IO, "", 0));
    else if (action == KeyAction::BlockJump)
        line += FormatBlockTarget(unsigned(m_BlockNo.GetValue()), nullptr);
    return formatter->PrintLine(line);
}

// Builds the text from left to right: action, event type with its value, block target, plain
// value, then address and name. A jump to block 12 named START adds "12 START" after the action,
// and with no such block it adds "12 *** MISSING BLOCK ***".
CString DMacroKey::GetStepText() const
{
    const int action = m_Type.GetValue();
    CString text = m_Type.GetText();
    if (action == KeyAction::IO && m_IOEventType.IsSupportedByTerminal()) {
        text += CString(" ") + m_IOEventType.GetText();
        if (KeyType::TakesEventValue(m_IOEventType.GetValue()))
            text += CString(": ") + m_EventValue.GetString();
    }
    text += " ";
    if (action == KeyAction::BlockJump) {
        DBlock* block = findBlock(unsigned(m_BlockNo.GetValue()));
        text += CString(CFormat("%u ", unsigned(m_BlockNo.GetValue())).c_str()) +
                (block ? ansi(block->m_Name.GetString()) : CString(kMissingBlock));
    }
    if (KeyAction::TakesValue(action) && m_Value.IsSupportedByTerminal())
        text += CFormat("%u", unsigned(m_Value.GetValue())).c_str();
    if (action == KeyAction::IO && !m_IO.IsEmpty()) {
        CString part, name;
        // When the address cannot be split, the whole address is shown and the name is emptied, so
        // nothing left from the attempt is appended.
        if (!m_IO.SplitAddress(&part, nullptr, nullptr, &name)) {
            part = m_IO.GetAddress();
            name.Empty();
        }
        text += ansi(part) + ansi(name);
    }
    return text;
}

// ===== a macro

int DMacroEventContainer::NameField::IsSupportedByTerminal() const
{
    // With no encoder the field counts as supported, unlike the step itself, whose
    // IsSupportedByTerminal answers 0 in that case.
    TOMacroKey* e = DMacroKey::GetMacroKeyEncoder();
    return !e || e->IsFieldApplicable(this) ? 1 : 0;
}

int DMacroEventContainer::NameField::IsValid() const
{
    // The field's own rules come first, and the encoder is asked only about a name that passed
    // them.
    return DFName::IsValid() &&
           AcceptedBy(DMacroKey::GetMacroKeyEncoder(), [&](TOMacroKey* e) { return e->CheckField(*this); });
}

int DMacroEventContainer::NoField::IsSupportedByTerminal() const
{
    TOMacroKey* e = DMacroKey::GetMacroKeyEncoder();
    return !e || e->IsFieldApplicable(this) ? 1 : 0;
}

int DMacroEventContainer::NoField::IsValid() const
{
    return DUnsigned::IsValid() &&
           AcceptedBy(DMacroKey::GetMacroKeyEncoder(), [&](TOMacroKey* e) { return e->CheckField(*this); });
}

// The base is default-constructed on purpose: CopyFrom then fills in both the steps and the
// fields, so the base's copy constructor must not add anything beforehand.
DMacroEventContainer::DMacroEventContainer(const DMacroEventContainer& other) : DContainer() { CopyFrom(&other); }

// This one list of name and number serves serializing, copying and the text archive. A field added
// here joins all three, and the binary archive's content changes with it.
int DMacroEventContainer::EnumFields(DBase* object, int index, FieldRef& ref)
{
    auto* m = static_cast<DMacroEventContainer*>(object);
    return PickField(ref, index, {&m->m_Name, &m->m_No});
}

FieldEnumerator DMacroEventContainer::GetFieldEnumerator(short level) const
{
    return level == 0  ? &DMacroEventContainer::EnumFields
           : level > 0 ? DContainer::GetFieldEnumerator(short(level - 1))
                       : nullptr;
}

// Steps come before name and number. Loading and storing share this order, so changing it would
// make stored documents unreadable.
void DMacroEventContainer::Serialize(CArchive& ar)
{
    DContainer::Serialize(ar);
    SerializeFieldsWith(ar, this, &DMacroEventContainer::EnumFields);
}

// A null source or the macro itself leaves everything as it is. The source must be a macro, since
// EnumFields casts it without a check.
void DMacroEventContainer::CopyFrom(const DBase* source)
{
    if (!source || source == this)
        return;
    DContainer::CopyFrom(source);
    CopyFieldsWith(this, source, &DMacroEventContainer::EnumFields);
}

int DMacroEventContainer::IsEqual(const DBase* other)
{
    return ReportVerifyFailure(CompareWith(dynamic_cast<const DContainer*>(other)));
}

// The base part is written by DBase directly, so DContainer's version, if it has one, is not
// consulted. ReadField falls back to DBase in the same way.
int DMacroEventContainer::WriteFields(TextArchive& ar)
{
    return DBase::WriteFields(ar) && WriteFieldsWith(ar, this, &DMacroEventContainer::EnumFields);
}

int DMacroEventContainer::ReadField(TextArchive& ar)
{
    return ReadFieldWith(ar, this, &DMacroEventContainer::EnumFields) || DBase::ReadField(ar);
}

// The pointer guards the copy until the list has accepted it: a refusal frees the copy, while
// success hands ownership to the list and returns a borrowed pointer.
DMacroKey* DMacroEventContainer::AddStepCopy(const DMacroKey& step)
{
    auto copy = std::make_unique<DMacroKey>();
    copy->CopyFrom(&step);
    if (!AddTail(copy.get()))
        return nullptr;
    return copy.release();
}

int DMacroEventContainer::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    return !options || options->Macros ? 1 : 0;
}

// Counts the heading as one and each printed step as one, stopping at the first failure. A macro
// with three steps answers 4, and if its second step fails the answer is 2.
int DMacroEventContainer::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    const bool list = formatter->IsCompact() != 0;
    static const int kListTabs[] = {9, 12, 150};
    static const int kTableTabs[] = {9, 12, 30, 25, 15, 50};
    CColumnSpec columns = list ? CColumnSpec(kListTabs, 3) : CColumnSpec(kTableTabs, 6);
    // The formatter is handed the address of a local column set, so the previous one must be put
    // back before this method returns, also after a failed line.
    CColumnSpec* previous = formatter->SetColumnsInChars(&columns);
    const CString name = ansi(m_Name.GetString());
    int printed = 0;
    bool ok = formatter->PrintSeparator() != 0;
    if (list)
        ok = ok && formatter->PrintBoldField(name, "");
    else
        ok = ok && formatter->PrintBold(CString("Macro") + ":   " + name) &&
             formatter->PrintBold(CString("\t") + "Event" + "\t" + "Function" + "\t" + "I/O" + "\t" + "Value" + "\t" +
                                  "Name");
    if (ok)
        printed = 1;
    POSITION p;
    for (DBase* s = GetFirst(p); s && ok; s = GetNext(p)) {
        auto* step = static_cast<DMacroKey*>(s);
        if (list) {
            ok = formatter->PrintField(CString("Event") + " " + CFormat("%d", step->GetNo()).c_str(),
                                       step->GetStepText()) != 0;
        } else {
            const int action = step->m_Type.GetValue();
            CString actionText = step->m_Type.GetText(), address, value, ioName;
            if (action == KeyAction::IO && step->m_IOEventType.IsSupportedByTerminal()) {
                actionText += CString(" ") + step->m_IOEventType.GetText();
                if (KeyType::TakesEventValue(step->m_IOEventType.GetValue()))
                    value = step->m_EventValue.GetString();
            }
            // A jump uses the Value column for the block number and the Name column for the
            // block's name. Block 12 named START prints "12" and "START", with the I/O column left
            // empty.
            if (action == KeyAction::BlockJump) {
                const unsigned target = unsigned(step->m_BlockNo.GetValue());
                DBlock* block = findBlock(target);
                value = CFormat("%u", target).c_str();
                ioName = block ? ansi(block->m_Name.GetString()) : CString(kMissingBlock);
            } else if (step->m_Value.IsSupportedByTerminal() && KeyAction::TakesValue(action)) {
                value = CFormat("%u", unsigned(step->m_Value.GetValue())).c_str();
            } else if (action == KeyAction::IO && !step->m_IO.IsEmpty()) {
                CString part, label;
                step->m_IO.SplitAddress(&part, nullptr, nullptr, &label);
                address = ansi(part);
                ioName = ansi(label);
            }
            ok = formatter->PrintLine(CString("\t") + CFormat("%d", step->GetNo()).c_str() + "\t:" + actionText + "\t" +
                                      address + "\t" + value + "\t" + ioName) != 0;
        }
        if (ok)
            ++printed;
    }
    formatter->SetColumns(previous);
    return printed;
}

// ===== the macro list

int DMacrosContainer::IsEqual(const DBase* other)
{
    return ReportVerifyFailure(CompareWith(dynamic_cast<const DContainer*>(other)));
}

DMacroEventContainer* DMacrosContainer::FindMacro(const char* name) const
{
    POSITION p;
    for (DBase* m = GetFirst(p); m; m = GetNext(p)) {
        auto* macro = static_cast<DMacroEventContainer*>(m);
        // A null name matches no macro, because it is tested before strcmp sees it.
        if (name && std::strcmp(macro->GetName(), name) == 0)
            return macro;
    }
    return nullptr;
}

// If several macros share a number, the first in list order wins.
DMacroEventContainer* DMacrosContainer::FindByNo(int no) const
{
    POSITION p;
    for (DBase* m = GetFirst(p); m; m = GetNext(p))
        if (static_cast<DMacroEventContainer*>(m)->GetNo() == no)
            return static_cast<DMacroEventContainer*>(m);
    return nullptr;
}

CString DMacrosContainer::GetNameByNo(int no) const
{
    DMacroEventContainer* macro = FindByNo(no);
    return macro ? macro->GetName() : CString();
}

int DMacrosContainer::GetNoByName(const char* name) const
{
    DMacroEventContainer* macro = FindMacro(name);
    return macro ? macro->GetNo() : -1;
}

// The copy constructor brings the steps along, so later edits to the given macro do not reach the
// list. Ownership passes as in AddStepCopy.
DMacroEventContainer* DMacrosContainer::AddCopy(const DMacroEventContainer& macro)
{
    auto copy = std::make_unique<DMacroEventContainer>(macro);
    if (!AddTail(copy.get()))
        return nullptr;
    return copy.release();
}

void DMacrosContainer::SortByName()
{
    // The comparator receives addresses of list entries that are themselves pointers, hence the
    // double indirection. It upper-cases local copies, so stored names keep their case, and
    // "Start" and "START" compare as equal.
    Sort([](const void* a, const void* b) {
        CString left = (*static_cast<DMacroEventContainer* const*>(a))->GetName();
        CString right = (*static_cast<DMacroEventContainer* const*>(b))->GetName();
        left.MakeUpper();
        right.MakeUpper();
        return std::strcmp(left, right);
    });
}

// Stops with 0 at the first macro that cannot be written or flushed; those before it have already
// been flushed. An empty list answers 1 with nothing sent, provided the model has a macro encoder.
int DMacrosContainer::Download(TransferMessage* message)
{
    if (!message)
        return 0;
    message->m_state = kStateMacros;
    TOMacroEventContainer* e = GetCurrentMacroEncoder();
    if (!e)
        return 0;
    POSITION p;
    for (DBase* m = GetFirst(p); m; m = GetNext(p)) {
        message->BeginMessage(kCommandMC);
        if (!e->Write(message, m) || !message->Flush(0, false))
            return 0;
    }
    return 1;
}

// Answers 1 on each path, also without a message or an encoder, where Download answers 0. The
// result therefore does not tell whether a macro was added.
int DMacrosContainer::Upload(TransferMessage* message)
{
    if (!message)
        return 1;
    message->m_state = kStateMacros;
    TOMacroEventContainer* e = GetCurrentMacroEncoder();
    if (!e)
        return 1;
    DMacroEventContainer scratch;
    e->Read(message, &scratch);
    // The scratch macro ends with this call, so the list receives a copy.
    if (!scratch.GetName().IsEmpty())
        AddCopy(scratch);
    return 1;
}

int DMacrosContainer::PrintContents(CPrintFormatter* formatter, CPageData* page, const DocPrintOptions* options)
{
    if (GetMagic() == MAGIC_DESTROYED)
        return 1;
    if (!formatter)
        return 0;
    CString heading;
    GetTypeDisplayName(GetTypeId(), heading);
    // The chain stops at the first part that fails, and whatever nonzero result the macros give is
    // reduced to 1.
    return formatter->PrintDoubleSeparator() && formatter->PrintHeading(ansi(heading)) &&
                   DContainer::PrintContents(formatter, page, options)
               ? 1
               : 0;
}

// The full layout starts on a new page, and the compact one runs on. No formatter counts as the
// full layout.
int DMacrosContainer::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

// Printed again from the top of a new page when it broke across one.
int DMacrosContainer::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DMacrosContainer::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    return !options || options->Macros ? 1 : 0;
}
