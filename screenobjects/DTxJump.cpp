/*
 * Implements a jump to another block and a message text taken from a numbered table of the
 * project's text library. Both store numbers rather than pointers and look up the block or table
 * when it is needed, so a missing target yields an empty name or description. The message object
 * also caches its length, which UpdateSize derives from the positions or from the table; the
 * loading and editing paths call it after changing fields. Defaults, applicability and value
 * checks come from the current model's encoder.
 */
#include "screenobjects/DTxJump.h"

#include "docmodel/BlockReferences.h"
#include "docmodel/CPrintFormatter.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/KeywordTable.h"
#include "docmodel/ObjectKinds.h"
#include "docmodel/ObjectTypeTable.h"
#include "docmodel/TextLineStream.h"
#include "encoders/TOTxAnaNumeric.h"
#include "encoders/TOTxDateTime.h"
#include "platform/base/Archive.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DMain.h"
#include "project/DTextLibrary.h"
#include "screenobjects/EncoderCheck.h"
#include "strings/textobjects.h"

// The message object isn't given IMPLEMENT_OBJECT_KIND_LEVEL; its copy and read methods are
// written out below because they also have to keep m_length up to date.
IMPLEMENT_SERIAL(DTxJump, DTxDynamic, 0)
IMPLEMENT_SERIAL(DTxLibText, DTxDynamic, 0)
IMPLEMENT_OBJECT_KIND_LEVEL(DTxJump, DTxDynamic)
REGISTER_OBJECT_FACTORY(DTxJump, kKindTxJump);
REGISTER_OBJECT_FACTORY(DTxLibText, kKindTxLibText);

namespace {

// The current project's message-library table of that number; null
// without one.
DTextLibraryTable* findTable(int number)
{
    // A table's number is not its position, so it is first turned into an index. Callers must test
    // the result for null, as UpdateSize and GetTableDescription do.
    DTextLibrary* library = GetTextLibrary();
    return library ? library->GetTableAt(library->IndexOfTable(uint32_t(number))) : nullptr;
}

using txJumpAsk = EncoderAsks<&GetCurrentTxJumpEncoder>;

using txLibTextAsk = EncoderAsks<&GetCurrentTxLibTextEncoder>;

} // namespace

// ===== jump

int DTxJump::EnumFields(DBase* object, int index, FieldRef& ref)
{
    return PickField(ref, index, {&static_cast<DTxJump*>(object)->m_BlockNo});
}

const FieldAsk DTxJump::AskBlockNo = txJumpAsk::Row<&TOTxJump::IsBlockNoApplicable, &TOTxJump::CheckBlockNo>();

DTxJump::DTxJump() { ApplyDefaults(); }

void DTxJump::ApplyDefaults() { ByEncoder<&GetCurrentTxJumpEncoder, &TOTxJump::SetDefaults>(this); }

void DTxJump::Reset()
{
    DBase::Reset();
    ApplyDefaults();
}

// A jump has no address field, so the encoder's result is logged without the address check that
// the message object makes.
int DTxJump::Verify(void*) { return LogCheckResult(EncoderVerifies<TOTxJump>(this)); }

int DTxJump::RemoveUnsupported(int remove)
{
    // Stored first so that the own reset below runs even when the base has already reported a
    // change.
    const int changed = DTxDynamic::RemoveUnsupported(remove);
    return ResetUnsupportedFields(remove, this, &DTxJump::EnumFields) || changed ? 1 : 0;
}

int DTxJump::CollectBlockRefs(BlockDiagram* diagram)
{
    // The reference runs from the block that holds this jump to the block number it names. A jump
    // whose parent isn't a DBlock adds nothing, and whether the target exists isn't tested here.
    if (auto* block = dynamic_cast<DBlock*>(GetParent()))
        AddBlockReference(diagram, block->GetNo(), unsigned(m_BlockNo.GetValue()), 1, this);
    return 0;
}

int DTxJump::GetBlockNoDigits() const
{
    return AnsweredByEncoder<&GetCurrentTxJumpEncoder, &TOTxJump::GetBlockNoDigits>(0);
}

bool DTxJump::ReadBlockImport(TextLineStream& in, int& handle)
{
    enum { HANDLE, BLOCK_NO };
    KeywordTable keys{{"Handle", HANDLE}, {"BlockNo", BLOCK_NO}};
    // The block number is stored without looking for the block, so a jump can be read before its
    // target.
    return ReadImportKeys(in, keys, [&](int id) {
        if (id == HANDLE)
            handle = in.GetValueBool();
        else if (id == BLOCK_NO)
            m_BlockNo.SetValue(in.GetValueBool());
    });
}

CString DTxJump::GetTargetName() const
{
    // Looked up on each call, so a renamed block shows its present name; without a container or a
    // matching block the name is empty.
    DBlockContainer* blocks = GetBlockContainer();
    DBlock* target = blocks ? blocks->FindBlock(unsigned(m_BlockNo.GetValue())) : nullptr;
    return target ? target->m_Name.GetText() : CString();
}

int DTxJump::PrintContents(CPrintFormatter* f, CPageData*, const DocPrintOptions*)
{
    const CString number = m_BlockNo.GetText();
    // For number 12 and a target named Pumps the compact row holds "Pumps" and "->12", the full
    // form "12 Pumps".
    if (f->IsCompact())
        return PrintTableRowById(f, IDS_TEXT_JUMP, "", GetTargetName(), "->" + number);
    return PrintHeadingById(f, IDS_TEXT_JUMP) && f->PrintFieldById(IDS_TEXT_JUMP_TO, number + " " + GetTargetName())
               ? 1
               : 0;
}

// ===== message object

int DTxLibText::EnumFields(DBase* object, int index, FieldRef& ref)
{
    // m_length is not in this list: it is neither stored nor compared, but worked out again after
    // loading.
    auto* o = static_cast<DTxLibText*>(object);
    return PickField(ref, index,
                     {&o->m_IO, &o->m_No, &o->m_Positions, &o->m_SecurityLevel, &o->m_StartIndex, &o->m_EndIndex});
}

// Row takes the applicability question and then the value check; the security level has only the
// question.
const FieldAsk DTxLibText::AskIO = txLibTextAsk::Row<&TOTxLibText::SupportsIO, &TOTxLibText::ValidateWordIO>();
const FieldAsk DTxLibText::AskNo = txLibTextAsk::Row<&TOTxLibText::SupportsNo, &TOTxLibText::ValidateNo>();
const FieldAsk DTxLibText::AskPosition =
    txLibTextAsk::Row<&TOTxLibText::SupportsPositions, &TOTxLibText::ValidatePositions>();
const FieldAsk DTxLibText::AskSecurityLevel = txLibTextAsk::Row<&TOTxLibText::SupportsSecurityLevel>();
const FieldAsk DTxLibText::AskStartIndex =
    txLibTextAsk::Row<&TOTxLibText::SupportsStartIndex, &TOTxLibText::ValidateStartIndex>();
const FieldAsk DTxLibText::AskEndIndex =
    txLibTextAsk::Row<&TOTxLibText::SupportsEndIndex, &TOTxLibText::ValidateEndIndex>();

DTxLibText::DTxLibText()
{
    ApplyDefaults();
    // Must follow the defaults, since they can set the positions and the table number the length
    // is taken from.
    UpdateSize();
}

void DTxLibText::ApplyDefaults() { ByEncoder<&GetCurrentTxLibTextEncoder, &TOTxLibText::ResetDefaults>(this); }

void DTxLibText::Reset()
{
    DBase::Reset();
    ApplyDefaults();
    UpdateSize();
}

void DTxLibText::UpdateSize()
{
    // A position count other than 0 fixes the length, and the table isn't consulted.
    if (m_Positions.GetValue() != 0) {
        m_length = unsigned(m_Positions.GetValue());
        return;
    }
    DTextLibraryTable* table = findTable(m_No.GetValue());
    const int longest = table ? table->GetMaxTextLength() : 0;
    // A longest text of 14 gives 14; a longest text of 1, an empty table or no table at all gives
    // 1. The value is a snapshot: a later change to the table shows only after the next
    // UpdateSize.
    m_length = longest < 2 ? 1 : unsigned(longest);
}

void DTxLibText::CopyFrom(const DBase* source)
{
    if (!source || source == this)
        return;
    DTxDynamic::CopyFrom(source);
    CopyFieldsWith(this, source, &DTxLibText::EnumFields);
    // The cached length is taken over from the source rather than derived again, and before
    // ComputeSize, so that the size is worked out with the new length.
    if (auto* s = dynamic_cast<const DTxLibText*>(source))
        m_length = s->m_length;
    ComputeSize();
}

int DTxLibText::IsEqual(const DBase* other)
{
    int result = DTxDynamic::IsEqual(other);
    // Own fields are still compared after a base difference when a report is wanted, and the &&
    // keeps that difference in the result.
    if (result || (IsVerifyDiffReportOn() && IsSameType(other)))
        result = CompareFieldsWith(this, other, &DTxLibText::EnumFields) && result;
    return ReportVerifyFailure(result);
}

int DTxLibText::WriteFields(TextArchive& ar)
{
    return DTxDynamic::WriteFields(ar) && WriteFieldsWith(ar, this, &DTxLibText::EnumFields);
}

int DTxLibText::ReadField(TextArchive& ar)
{
    // An entry that neither level knows returns 0 and leaves the length alone. Otherwise the
    // length is refreshed after each field, so table number and positions may arrive in either
    // order.
    if (!ReadFieldWith(ar, this, &DTxLibText::EnumFields) && !DTxDynamic::ReadField(ar))
        return 0;
    UpdateSize();
    return 1;
}

void DTxLibText::Serialize(CArchive& ar)
{
    DTxDynamic::Serialize(ar);
    SerializeFieldsWith(ar, this, &DTxLibText::EnumFields);
    // Storing changes no field, so the length is refreshed only on loading.
    if (ar.IsLoading())
        UpdateSize();
}

int DTxLibText::Verify(void*) { return VerifyWithAddress(EncoderVerifies<TOTxLibText>(this), m_IO); }

int DTxLibText::EditProperties(int page)
{
    // If the sheet reports no accepted edit, the length stays as it was.
    if (!EditInSheet("DiaTxLibText", page))
        return 0;
    UpdateSize();
    return 1;
}

int DTxLibText::RemoveUnsupported(int remove)
{
    const int changed = DTxDynamic::RemoveUnsupported(remove);
    return ResetUnsupportedFields(remove, this, &DTxLibText::EnumFields) || changed ? 1 : 0;
}

CString DTxLibText::GetTableDescription() const
{
    DTextLibraryTable* table = findTable(m_No.GetValue());
    return table ? table->m_Descr.GetText() : CString();
}

int DTxLibText::PrintContents(CPrintFormatter* f, CPageData*, const DocPrintOptions*)
{
    const CString description = GetTableDescription();
    // The compact row shows address, description and table number; the full form adds the
    // positions. Start and end index are printed in neither.
    if (f->IsCompact())
        return PrintTableRowById(f, IDS_LIBRARY_TEXT, FormatIOPrintText(f, m_IO, "", 0), description, m_No.GetText());
    return PrintHeadingById(f, IDS_LIBRARY_TEXT) && PrintIOFieldById(f, IDS_LIBTEXT_ANALOG_SIGNAL, m_IO, "") &&
                   f->PrintFieldById(IDS_LIBTEXT_LIBRARY_NUMBER, m_No.GetText() + " " + description) &&
                   f->PrintDataFieldById(IDS_LIBTEXT_POSITIONS, &m_Positions)
               ? 1
               : 0;
}
