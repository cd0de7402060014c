/*
 * Carries a block's header fields, its two owned parts (local keys and key field) and its
 * contained objects through copying, comparison, checking, storage, terminal change and printing.
 * One field enumerator feeds the text form, the binary form, copies and comparisons. Defaults and
 * header checks are asked of an encoder, and system blocks replace that encoder by overriding
 * GetHeaderEncoder. The owned parts are held by pointers beside the container's objects, so the
 * operations here visit them explicitly. Init has to run before defaults are applied, because it
 * creates those parts and binds the fields that ask their block for an encoder.
 */
#include "project/DBlock.h"

#include "docmodel/CommonServices.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/DocPrintOptions.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextArchive.h"
#include "encoders/TOBlock.h"
#include "platform/base/Archive.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "platform/base/ScopeGuard.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DPassword.h"
#include "project/Globals.h"
#include "screenobjects/DKeyField.h"
#include "strings/content.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"

#include <vector>

IMPLEMENT_SERIAL(DBlock, DContainer, 0)
IMPLEMENT_SERIAL(DSystemBlock, DBlock, 0)
REGISTER_OBJECT_FACTORY(DSystemBlock, kKindSystemBlock);

namespace {

// Two codes count as a pass: plain 0 and kErrAccepted. Any other code makes the field invalid.
int accepted(int code) { return code == 0 || code == kErrAccepted; }

// Status word lines of the documentation, by bit.
const unsigned kStatusTexts[8][2] = {
    {IDS_STATUS_CURSOR_OFF, 0},
    {IDS_STATUS_CURSOR_AT_FIRST_MAN, 0},
    {IDS_STATUS_DISABLE_MAIN_MENU_KEY, 0},
    {IDS_STATUS_DISABLE_ALARM_KEY, 0},
    {IDS_STATUS_MORE_INDICATION, 0},
    {IDS_STATUS_AUTO_DATA_ENTRY, 0},
    {IDS_STATUS_REMOVE_UNUSED_SIGNALS, IDS_STATUS_DISABLE_PREV_KEY},
    {IDS_STATUS_DISABLE_ENTER_KEY, 0},
};

} // namespace

// ----- header fields

template <class Base>
int DBlock::HeaderField<Base>::IsSupportedByTerminal() const
{
    // With no encoder the field counts as unsupported, while IsValid below raises no objection in
    // the same situation.
    TOBlock* e = GetCurrentBlockEncoder();
    return e && e->IsFieldApplicable(this);
}

template <class Base>
int DBlock::HeaderField<Base>::IsValid() const
{
    // The base type's own check comes first; the encoder is asked only about values that have
    // passed it.
    if (!Base::IsValid())
        return 0;
    TOBlock* e = GetCurrentBlockEncoder();
    return e ? accepted(e->ValidateField(*this)) : 1;
}

template <class Base>
int DBlock::OwnedField<Base>::IsSupportedByTerminal() const
{
    // The owner is set by DBlock::Init. A field that no block has bound reports itself as
    // unsupported.
    DBlock* block = m_block;
    if (!block)
        return 0;
    TOBlock* e = nullptr;
    // Here the kind of the owning block picks the encoder, not the general block encoder. A block
    // that is neither text nor graphic, or a graphic one that is also a system block, leaves e
    // null, and the field is unsupported.
    if (block->IsTextBlock())
        e = GetCurrentTextBlockEncoder();
    else if (block->IsGraphicBlock() && !block->IsSystemBlock())
        e = GetCurrentGraphicBlockEncoder();
    return e && e->IsFieldApplicable(this);
}

// Made here for every base the header gives them: the tests call these
// members directly, and an optimised link of the shared library keeps only
// the members made explicitly.
template struct DBlock::HeaderField<DFNo>;
template struct DBlock::HeaderField<DFName>;
template struct DBlock::HeaderField<DFIODisplay>;
template struct DBlock::HeaderField<DIOValue>;
template struct DBlock::HeaderField<DBoolean>;
template struct DBlock::HeaderField<DUnsigned>;
template struct DBlock::HeaderField<DFPassword>;
template struct DBlock::HeaderField<DFBgColor>;
template struct DBlock::HeaderField<DFFgColor>;
template struct DBlock::HeaderField<DFColor>;
template struct DBlock::HeaderField<DString>;
template struct DBlock::OwnedField<DBoolean>;
template struct DBlock::OwnedField<DFNo>;
template struct DBlock::OwnedField<DFColor>;
template struct DBlock::OwnedField<DUnsigned>;

int DBlock::BlockNameField::GetMaxLength() const
{
    // 30 is the limit only while there is no encoder to ask.
    TOBlock* e = GetCurrentBlockEncoder();
    return e ? e->GetMaxNameLength() : 30;
}

// ----- life

DBlock::DBlock()
{
    Init();
    ApplyDefaults(GetCurrentBlockEncoder());
}

DBlock::DBlock(unsigned no)
{
    Init();
    ApplyDefaults(GetCurrentBlockEncoder());
    // Set after the defaults, so that the encoder's defaults cannot replace the requested number.
    SetNo(no);
}

DBlock::DBlock(NoDefaults) { Init(); }

DBlock::~DBlock()
{
    delete m_localKeys;
    delete m_keyField;
}

void DBlock::Init()
{
    // These four fields choose their encoder through the owning block; until the pointer is set
    // they answer 0 to IsSupportedByTerminal.
    m_PreloadBlock.m_block = this;
    m_PreloadBlockNo.m_block = this;
    m_CursorColor.m_block = this;
    m_CursorThickness.m_block = this;
    // Both parts exist from here until the destructor and are exchanged only as a pair in
    // Serialize, so copying and comparing use them without a null check.
    m_localKeys = new DKeyContainer;
    m_localKeys->SetParent(this);
    m_keyField = new DKeyField;
    m_keyField->SetParent(this);
    m_Name.SetText("");
}

void DBlock::ApplyDefaults(TOBlock* encoder)
{
    // Without an encoder the fields keep the values that their construction and Init gave them.
    if (encoder)
        encoder->SetDefaults(this);
}

TOBlock* DBlock::GetHeaderEncoder() const { return GetCurrentBlockEncoder(); }

// ----- fields

int DBlock::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // This one list serves text, binary form, copies and comparison. An added or moved entry
    // therefore reaches all four, stored data included.
    auto* b = static_cast<DBlock*>(object);
    return PickField(ref, index,
                     {&b->m_No,
                      &b->m_Name,
                      &b->m_IODisplay,
                      &b->m_IOPrinter,
                      &b->m_IOPrCompl,
                      &b->m_PrComplIOReset,
                      &b->m_StatusWord,
                      &b->m_Password,
                      &b->m_BgColor,
                      &b->m_FgColor,
                      &b->m_SecurityLevel,
                      &b->m_PreloadBlock,
                      &b->m_PreloadBlockNo,
                      &b->m_CursorColor,
                      &b->m_CursorThickness,
                      &b->m_MailToSignal,
                      &b->m_IOMailCompl,
                      &b->m_MailComplIOReset,
                      &b->m_MailTo,
                      &b->m_MailAttach,
                      &b->m_RecipeDirectory});
}

FieldEnumerator DBlock::GetFieldEnumerator(short level) const
{
    // Level 0 is this class's list and higher levels go on to DBase with the level lowered by one:
    // level 1 here is DBase's level 0. A negative level gives no enumerator.
    return level == 0 ? &DBlock::EnumFields : level > 0 ? DBase::GetFieldEnumerator(short(level - 1)) : nullptr;
}

int DBlock::WriteFields(TextArchive& ar)
{
    // The base fields are written first, and a failure there leaves the block's own fields
    // unwritten.
    return DBase::WriteFields(ar) && WriteFieldsWith(ar, this, &DBlock::EnumFields);
}

// The block's own list is tried first; DBase gets the field only if nothing here took it.
int DBlock::ReadField(TextArchive& ar) { return ReadFieldWith(ar, this, &DBlock::EnumFields) || DBase::ReadField(ar); }

void DBlock::GetTypeName(CString& text) const
{
    CString name;
    GetTypeDisplayName(GetTypeId(), name);
    text = CFormat("%s %u", name.c_str(), GetNo()).c_str();
}

// ----- copies

void DBlock::AddSize(int delta)
{
    // With accounting on and more than one object left, the block's own record cannot have changed
    // its cost, so passing on the delta is enough.
    if (!IsSizeAccounting() || GetCount() > 1) {
        DContainer::AddSize(delta);
        return;
    }
    const int before = GetSize();
    DBase::ComputeSize();
    // The container is handed only delta, so the change of the block's own part goes to the parent
    // separately. If the size moves from 100 to 112 in the recount, the parent gets 12 more
    // besides the delta.
    const int ownChange = GetSize() - before;
    DContainer::AddSize(delta);
    if (DBase* parent = GetParent(); parent && ownChange != 0)
        parent->AddSize(ownChange);
}

void DBlock::ReportSizeChange(int oldSize)
{
    // The caller must take oldSize before it changes anything. A block that grows from 200 to 260
    // adds 60 to its parent, and one that shrinks adds a negative amount.
    ComputeSize();
    if (DBase* parent = GetParent())
        parent->AddSize(GetSize() - oldSize);
}

void DBlock::CopyFrom(const DBase* source)
{
    // A null source, an object that is not a block, or the block itself leaves everything
    // unchanged.
    auto* other = dynamic_cast<const DBlock*>(source);
    if (!other || other == this)
        return;
    const int oldSize = GetSize();
    DContainer::CopyFrom(source);
    CopyFieldsWith(this, other, &DBlock::EnumFields);
    // The contents go into the existing parts; the pointers are not shared, so each block still
    // deletes only its own.
    m_localKeys->CopyFrom(other->m_localKeys);
    m_keyField->CopyFrom(other->m_keyField);
    ReportSizeChange(oldSize);
}

void DBlock::CopyHeaderFrom(const DBlock* source)
{
    if (!source || source == this)
        return;
    const int oldSize = GetSize();
    // The number is part of the copied field list, so it is saved here and put back afterwards:
    // block 7 taking the header of block 12 stays block 7.
    const unsigned no = GetNo();
    // The two field lists are copied directly instead of through DContainer::CopyFrom, which is
    // how the block's objects stay out of the copy.
    CopyFieldsWith(this, source, &DBase::EnumFields);
    CopyFieldsWith(this, source, &DBlock::EnumFields);
    SetNo(no);
    m_localKeys->CopyFrom(source->m_localKeys);
    m_keyField->CopyFrom(source->m_keyField);
    ReportSizeChange(oldSize);
}

void DBlock::ClearStatusOptionsNotTaken()
{
    TOBlock* encoder = GetHeaderEncoder();
    if (!encoder)
        return;
    unsigned status = unsigned(m_StatusWord.GetValue());
    for (int option = 1; option <= 9; ++option) {
        int type = 0;
        // The encoder gives both the bit of an option and the type used to ask whether it is
        // allowed. An option whose bit is clear is not asked about. With status 0x43 and a refused
        // option of mask 0x40, 0x03 remains.
        const unsigned mask = unsigned(encoder->GetStatusOptionBit(option, GetNo(), type));
        if ((status & mask) && !encoder->IsStatusOptionAllowed(type, GetNo()))
            status &= ~mask;
    }
    // Only the low 16 bits are kept.
    m_StatusWord.SetValue(int(status & 0xFFFF));
}

// ----- comparison

int DBlock::CompareHeader(const DBlock* other, bool report)
{
    // With reporting on, the comparison goes on after the first difference so that later ones are
    // reported too; otherwise it stops there.
    const bool all = report && IsVerifyDiffReport();
    int result = CompareFieldsWith(this, other, &DBlock::EnumFields);
    // The call stands to the left of "&& result" so that it still runs when an earlier part has
    // already differed.
    if (result || all)
        result = m_localKeys->IsEqual(other->m_localKeys) && result;
    // A key field that the terminal does not support has no say in the result.
    if ((result || all) && m_keyField->IsSupportedByTerminal())
        result = m_keyField->IsEqual(other->m_keyField) && result;
    return result ? 1 : 0;
}

int DBlock::IsEqual(const DBase* other)
{
    auto* b = dynamic_cast<const DBlock*>(other);
    if (!IsSameType(other) || !b)
        return ReportVerifyFailure(0);
    // Covers fields, local keys and key field; the block's contained objects are not compared
    // here.
    return ReportVerifyFailure(CompareHeader(b, true));
}

int DBlock::IsHeaderEqualSilently(const DBlock* other)
{
    if (!IsSameType(other))
        return 0;
    // The switch is turned off for the nested comparisons as well, and the caller's setting is put
    // back whatever the result.
    const int wasReporting = IsVerifyDiffReport();
    SetVerifyDiffReport(0);
    const int result = CompareHeader(other, false);
    SetVerifyDiffReport(wasReporting);
    return result;
}

// ----- verification

int DBlock::Verify(void* context)
{
    // Keys, key field, objects and header are each checked even if an earlier one failed, and the
    // results are joined only at the end. Returning early would hide the later errors.
    int keys = 1;
    if (m_localKeys)
        keys = m_localKeys->Verify(context);
    if (m_keyField && m_keyField->IsSupportedByTerminal())
        keys = m_keyField->Verify(context) && keys;
    const int children = DContainer::Verify(context);
    int header = 0;
    if (TOBlock* e = GetHeaderEncoder()) {
        DDataField* offending = nullptr;
        header = SetErrorCode(e->Verify(this, offending));
    }
    // Runs without an encoder too, then with the code 0. Its return value, not the raw code,
    // enters the final result.
    header = LogCheckResult(header);
    return keys && children && header ? 1 : 0;
}

int DBlock::ValidateIOFields()
{
    // Both calls are made before the results are joined, so a failure among the objects does not
    // skip the local keys.
    const int own = DContainer::ValidateIOFields();
    const int keys = m_localKeys ? m_localKeys->ValidateIOFields() : 1;
    return own && keys ? 1 : 0;
}

int DBlock::CollectBlockRefs(BlockDiagram* diagram)
{
    const int children = DContainer::CollectBlockRefs(diagram);
    const int keys = m_localKeys ? m_localKeys->CollectBlockRefs(diagram) : 0;
    // One hit in either place is enough for 1, but both are visited so that the diagram receives
    // the references of both.
    return children || keys ? 1 : 0;
}

int DBlock::AddIOReferences(IORefRange* range)
{
    // Unlike the checks above, this stops at the first part that returns 0.
    if (!DBase::AddIOReferences(range))
        return 0;
    if (!DContainer::AddIOReferences(range))
        return 0;
    return m_localKeys ? m_localKeys->AddIOReferences(range) : 1;
}

// ----- the project file

int DBlock::WriteText(TextArchive& ar)
{
    // This helper has to be told of the start, of each section written and of the end, in step
    // with the order of the output.
    KeptSections::Writer kept(m_kept, ar);
    int result = DBase::WriteText(ar) && kept.Begin();
    // The local keys and the key field follow the header directly.
    DBase* owned[] = {m_localKeys, m_keyField && m_keyField->IsSupportedByTerminal() ? m_keyField : nullptr};
    for (DBase* part : owned) {
        // A null entry stands for a key field that the terminal does not support; no section is
        // written for it.
        if (!part)
            continue;
        ar.WriteEmptyLine();
        ar.EnterLevel();
        // The part is written even after an earlier failure, and the level is left in either case,
        // so the nesting stays balanced.
        result = part->WriteText(ar) && result;
        ar.LeaveLevel();
        result = kept.After(part->GetKeyword()) && result;
    }
    // The objects are written even when the block's own part failed.
    int children = 1;
    // Objects with type id 0 are left out. After the first failed object the remaining ones are
    // skipped.
    for (DBase* child : directChildren())
        if (children && child->GetTypeId() != 0)
            children = WriteChildSection(ar, child, kept);
    children = children && kept.End();
    return result && children ? 1 : 0;
}

int DBlock::ReadText(TextArchive& ar)
{
    // Reading replaces the contents: objects and kept sections from before are dropped first. The
    // two owned parts stay and are filled through GetChildTarget.
    DeleteAll();
    m_kept.Clear();
    if (!DBase::ReadText(ar))
        return 0;
    return ReadChildren(ar);
}

ChildTarget DBlock::GetChildTarget(int kind)
{
    // The sections of the two owned parts are directed to the existing objects instead of becoming
    // new members of the container.
    if (kind == kKindKeyContainer)
        return ChildTarget{m_localKeys, nullptr};
    if (kind == kKindKeyField)
        return ChildTarget{m_keyField, nullptr};
    return DContainer::GetChildTarget(kind);
}

// ----- binary form

void DBlock::Serialize(CArchive& ar)
{
    // Loading follows the order of storing: container, block fields, local keys, key field. A
    // change on one side needs the same change on the other.
    DContainer::Serialize(ar);
    SerializeFieldsWith(ar, this, &DBlock::EnumFields);
    if (ar.IsStoring()) {
        DBase* owned[] = {m_localKeys, m_keyField};
        for (DBase* o : owned)
            o->SetParent(nullptr);
        // Puts the parent links back on leaving the scope, even if writing one of the parts
        // throws.
        ScopeExit reattach([this, &owned] {
            for (DBase* o : owned)
                o->SetParent(this);
        });
        ar.WriteObject(m_localKeys);
        ar.WriteObject(m_keyField);
        return;
    }
    // Taken before the first read, so that the handler can tell objects created by these reads
    // from ones the archive merely refers back to.
    const size_t mark = ar.GetLoadMark();
    // Declared outside the try block so that the handler still sees the keys when reading the key
    // field throws.
    CObject* keys = nullptr;
    CObject* field = nullptr;
    DKeyContainer* newKeys = nullptr;
    DKeyField* newField = nullptr;
    try {
        keys = ar.ReadObject(RUNTIME_CLASS(DKeyContainer));
        field = ar.ReadObject(RUNTIME_CLASS(DKeyField));
        newKeys = dynamic_cast<DKeyContainer*>(keys);
        newField = dynamic_cast<DKeyField*>(field);
        // A damaged archive must not leave the block without its two parts,
        // nor hand it an object that something else already owns.
        if (!newKeys || !newField || newKeys->GetParent() || newField->GetParent() || newKeys == m_localKeys ||
            newField == m_keyField || !ar.MayTakeOver(newKeys) || !ar.MayTakeOver(newField))
            AfxThrowArchiveException(CArchiveException::badIndex);
    } catch (const CException&) {
        // What was read here for the block and nothing took over goes with
        // the archive (the field may be missing after the keys).
        for (CObject* read : {keys, field}) {
            // Only an object that this read created, that has no parent and that may be taken over
            // is disposed of. Anything else belongs to another owner, and releasing it here would
            // leave that owner with a dangling pointer.
            auto* object = dynamic_cast<DBase*>(read);
            if (object && !object->GetParent() && object != m_localKeys && object != m_keyField &&
                ar.WasCreatedSince(object, mark) && ar.MayTakeOver(object))
                ar.DisposeAfterLoading(object);
        }
        // The block still has its previous keys and key field at this point, though its container
        // part and fields have already been loaded.
        throw;
    }
    // The old parts go only after both replacements have passed the checks, so there is never just
    // one of the two.
    delete m_localKeys;
    delete m_keyField;
    m_localKeys = newKeys;
    m_keyField = newField;
    m_localKeys->SetParent(this);
    m_keyField->SetParent(this);
}

// ----- terminal change

int DBlock::RemoveUnsupported(int remove)
{
    // With remove 0 this is a question, answered with 1 at the first unsupported item. With remove
    // set, the container's answer is ignored, the work goes on and the result is 0.
    if (DContainer::RemoveUnsupported(remove) && !remove)
        return 1;
    // Local keys: only numbers of the terminal's block-local key set.
    if (m_localKeys) {
        Terminal* t = GetTerminal();
        TFKey* set = t ? t->GetFunctionKeys2() : nullptr;
        // Collected first and deleted after the loop, because deleting during the walk would
        // disturb the position it depends on.
        std::vector<DKey*> unsupported;
        POSITION p;
        for (DBase* k = m_localKeys->GetFirst(p); k; k = m_localKeys->GetNext(p)) {
            auto* key = static_cast<DKey*>(k);
            // With no terminal, or a key set without keys, every local key counts as unsupported.
            if (!set || !set->HasKeys() || !set->Contains(key->GetNo()))
                unsupported.push_back(key);
        }
        if (!unsupported.empty() && !remove)
            return 1;
        for (DKey* key : unsupported)
            m_localKeys->DeleteAt(m_localKeys->Find(key));
    }

    Terminal* conversion = GetConversionTerminal();
    Terminal* current = GetTerminal();
    TDisplay* from = conversion ? conversion->GetDisplay() : nullptr;
    TDisplay* to = current ? current->GetDisplay() : nullptr;
    // Colours are reset only when going from a two-colour display to one with more: 2 to 16 resets
    // them, 16 to 256 or 2 to 2 keeps them. System blocks are left out.
    if (remove && from && to && from->GetColorCount() == 2 && to->GetColorCount() > 2 &&
        (IsGraphicBlock() || IsTextBlock()) && !IsSystemBlock()) {
        // A temporary block of the same type supplies the current encoder's default colours; only
        // background and foreground are taken from it before it is deleted.
        if (DBase* freshBase = CreateSameType()) {
            if (auto* fresh = dynamic_cast<DBlock*>(freshBase)) {
                if (TOBlock* e = fresh->GetHeaderEncoder())
                    e->SetDefaults(fresh);
                m_BgColor.CopyFrom(fresh->m_BgColor);
                m_FgColor.CopyFrom(fresh->m_FgColor);
            }
            delete freshBase;
        }
    }
    return 0;
}

// ----- documentation

int DBlock::IsInPrintSelection(int mode, int from, int to) const
{
    if (mode == 1)
        return 1;
    const int no = int(GetNo());
    // Both ends are included: 5 to 9 prints block 5 and block 9. A reversed range such as 9 to 5
    // selects nothing.
    return mode != 0 && from <= no && no <= to ? 1 : 0;
}

int DBlock::IsSelectedForPrint(CPrintFormatter*, const DocPrintOptions* options)
{
    return options ? IsInPrintSelection(options->PrintAll, options->PrintFrom, options->PrintTo) : 1;
}

int DBlock::PrintContents(CPrintFormatter* formatter, CPageData*, const DocPrintOptions*)
{
    if (!formatter)
        return 0;
    // A block that is neither graphic nor text is labelled as a system block.
    const unsigned labelId = IsGraphicBlock() ? IDS_GRAPHBLOCK : IsTextBlock() ? IDS_TEXTBLOCK : IDS_SYSTEMBLOCK;
    const CString heading(
        CFormat("%s %d: %s", LoadResString(labelId).c_str(), int(GetNo()), OemToAnsi(m_Name.GetString().view()).c_str())
            .c_str());
    CString printCompletion = m_IOPrCompl.GetText();
    // The suffix marks that the reset option is set: a signal shown as X becomes "X R".
    if (m_PrComplIOReset.GetValue())
        printCompletion += " R";
    CString mailCompletion = m_IOMailCompl.GetText();
    if (m_MailComplIOReset.GetValue())
        mailCompletion += " R";

    if (!formatter->PrintDoubleSeparator() || !formatter->PrintBold(heading) || !formatter->PrintSeparator())
        return 0;
    // The field decides whether a line appears, while value is what gets printed. They differ for
    // the completion signals and the password.
    struct Line {
        unsigned label;
        const DDataField* field;
        CString value;
    };
    const Line lines[] = {
        {IDS_DISPLAY_SIGNAL, &m_IODisplay, m_IODisplay.GetText()},
        {IDS_PRINT_SIGNAL, &m_IOPrinter, m_IOPrinter.GetText()},
        {IDS_COMPLETION_SIGNAL, &m_IOPrCompl, printCompletion},
        {IDS_MAIL_SIGNAL, &m_MailToSignal, m_MailToSignal.GetText()},
        {IDS_COMPLETION_SIGNAL, &m_IOMailCompl, mailCompletion},
        {IDS_MAIL_TO, &m_MailTo, m_MailTo.GetText()},
        {IDS_MAIL_ATTACH, &m_MailAttach, m_MailAttach.GetText()},
        {IDS_PASSWORD, &m_Password, DPassword::kPrintedMask},
    };
    for (const Line& l : lines) {
        // Tests the field's own text, not the prepared value. An empty completion signal thus
        // prints no lone " R", and an empty password prints no mask.
        if (!l.field->IsSupportedByTerminal() || l.field->GetText().IsEmpty())
            continue;
        if (!formatter->PrintField(LoadResString(l.label), l.value))
            return 0;
    }
    const unsigned status = unsigned(m_StatusWord.GetValue());
    if (status != 0) {
        if (!formatter->PrintSeparator())
            return 0;
        for (int bit = 0; bit < 8; ++bit) {
            // Each set bit prints its one or two texts: status 0x41 gives one line for bit 0 and
            // two for bit 6.
            if (!(status & (1u << bit)))
                continue;
            for (unsigned id : kStatusTexts[bit])
                if (id && !formatter->PrintLine(CString("\t") + LoadResString(id)))
                    return 0;
        }
    }
    // The number is printed only while the option itself is switched on.
    if (m_PreloadBlock.IsSupportedByTerminal() && m_PreloadBlock.GetValue() &&
        !formatter->PrintField(LoadResString(IDS_BACKGROUND_BLOCK), m_PreloadBlockNo.GetText()))
        return 0;
    if (m_CursorThickness.IsSupportedByTerminal() &&
        !formatter->PrintField(LoadResString(IDS_CURSOR_THICKNESS), m_CursorThickness.GetText()))
        return 0;
    if (IsTextBlock()) {
        // Looked up by keyword because DBlock has no such member; a block type without the field
        // gets null, and the line is left out.
        const DDataField* screenSize = FindField("ScreenSize");
        if (screenSize && screenSize->IsSupportedByTerminal() &&
            !formatter->PrintField(LoadResString(IDS_SCREEN_SIZE), screenSize->GetText()))
            return 0;
    }
    Terminal* t = GetTerminal();
    TFKey* localKeys = t ? t->GetFunctionKeys2() : nullptr;
    // Local keys and the key field are documented only if the terminal has a local key set that is
    // not empty.
    if (localKeys && localKeys->GetCount() > 0) {
        if (!formatter->PrintSeparator())
            return 0;
        if (m_localKeys && !m_localKeys->PrintContents(formatter, nullptr, nullptr))
            return 0;
        if (m_keyField && !m_keyField->PrintContents(formatter, nullptr, nullptr))
            return 0;
    }
    return 1;
}

int DBlock::GetMaxObjects() const
{
    Terminal* t = GetTerminal();
    return t ? t->GetMaxObjectsPerBlock() : 0;
}

// ----- system blocks

namespace {

// Returns 0 when there is no terminal or the number matches none of its reserved blocks; the
// caller then uses an empty name.
unsigned systemBlockNameId(unsigned no)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    const int n = int(no);
    // The first match wins, so the order matters if a terminal gives two of these roles the same
    // number.
    if (n == t->GetAlarmBlockNo())
        return IDS_ALARMS;
    if (n == t->GetSystemBlockNo2())
        return IDS_SYSBLOCK_TIME_CHANNELS;
    if (n == t->GetSystemBlockNo5())
        return IDS_SYSBLOCK_MAIL;
    if (n == t->GetSystemBlockNo3())
        return IDS_SYSBLOCK_CONTRAST;
    if (n == t->GetSystemBlockNo6())
        return IDS_SYSBLOCK_LED_INDICATORS;
    if (n == t->GetSystemBlockNo7())
        return IDS_SYSBLOCK_FUNCTION_KEYS;
    return 0;
}

} // namespace

// The system encoder is named directly: during construction of the DBlock part, a virtual
// GetHeaderEncoder would still give the general one.
DSystemBlock::DSystemBlock() : DBlock(NoDefaults{}) { ApplyDefaults(GetCurrentSystemBlockEncoder()); }

DSystemBlock::DSystemBlock(unsigned no) : DBlock(NoDefaults{})
{
    ApplyDefaults(GetCurrentSystemBlockEncoder());
    // Number and name follow the defaults so that these cannot overwrite them. The name is
    // converted to the OEM code page, the form PrintContents converts back from.
    SetNo(no);
    const unsigned id = systemBlockNameId(no);
    m_Name.SetText(id ? AnsiToOem(LoadResString(id).view()).c_str() : "");
}

TOBlock* DSystemBlock::GetHeaderEncoder() const { return GetCurrentSystemBlockEncoder(); }

int DSystemBlock::Verify(void*)
{
    int header = 0;
    if (TOBlock* e = GetHeaderEncoder()) {
        DDataField* offending = nullptr;
        header = SetErrorCode(e->Verify(this, offending));
    }
    return LogCheckResult(header);
}

int DSystemBlock::IsEqual(const DBase* other)
{
    // Single differences are kept silent, and one verify point for the whole header is added
    // instead, provided the caller had reporting on.
    const int wasReporting = IsVerifyDiffReport();
    SetVerifyDiffReport(0);
    auto* b = dynamic_cast<const DBlock*>(other);
    const int result = IsSameType(other) && b && CompareHeader(b, false);
    SetVerifyDiffReport(wasReporting);
    if (!result && wasReporting)
        AddVerifyPoint(LoadResString(IDS_SYSTEM_BLOCK_HEADER) + CFormat(" %d", int(GetNo())).c_str(),
                       DBase::GetTypeName(), this);
    return result;
}

int DSystemBlock::NeedsNewPage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    // Only a compact formatter drops the page break; without a formatter the answer is 1.
    return formatter && formatter->IsCompact() ? 0 : 1;
}

int DSystemBlock::IsKeptOnOnePage(CPrintFormatter* formatter, const DocPrintOptions*)
{
    // Follows the same rule as NeedsNewPage.
    return formatter && formatter->IsCompact() ? 0 : 1;
}
