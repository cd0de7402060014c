/*
 * Sends a graphic block as a message with one record per object, and rebuilds objects from
 * received records. Write leads to WriteBlock, which begins the message, writes the objects in two
 * passes and ends it; Read leads to ReadObjects, which expects the header to be consumed already
 * and hands the objects it can make to the block. The variant classes derive from one another and
 * change headers, sizes, defaults and status options, while both object loops stay shared.
 */
#include "encoders/TOGraphicBlock.h"

#include "docmodel/DFuncContainer.h"
#include "docmodel/ErrorCodes.h"
#include "docmodel/ObjectKinds.h"
#include "platform/base/CLocale.h"
#include "project/DAlarmGroup.h"
#include "project/DBlock.h"
#include "project/DGraphicBlock.h"
#include "project/DProject.h"
#include "screenobjects/DGrAlarmBanner.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <memory>
#include <vector>

namespace {

// A received banner names the group its record numbered (1 the project's
// first group) when the project holds it already; the groups may come
// after the blocks, so any other number waits for the end of the receive.
void nameReceivedGroup(TransferMessage* message, DBase* object)
{
    auto* banner = dynamic_cast<DGrAlarmBanner*>(object);
    DProject* project = message->m_project;
    DAlarmGroupContainer* groups = project ? project->GetAlarmGroupContainer() : GetAlarmGroupContainer();
    if (banner && groups && banner->m_receivedGroupNumber <= uint32_t(groups->GetCount()))
        banner->TakeReceivedGroup(groups);
}

bool isFill(const DBase* object)
{
    return object->GetTypeId() == kKindGrAnaFill || object->GetTypeId() == kKindGrDigFill;
}

std::vector<DBase*> objectsOf(DBlock* block)
{
    std::vector<DBase*> list;
    if (auto* graphic = dynamic_cast<DGraphicBlock*>(block))
        graphic->CollectChildren(list);
    else if (block)
        block->CollectChildren(list);
    return list;
}

bool graphicBlockHasTouchKeys(Terminal* t) { return t && t->GetGrTouchKeyEncoder(); }

} // namespace

// ----- TOGraphicBlock

int TOGraphicBlock::Write(TransferMessage* message, DBase* object)
{
    return WriteBlock(message, dynamic_cast<DBlock*>(object));
}

int TOGraphicBlock::Read(TransferMessage* message, DBase* object)
{
    return ReadObjects(message, dynamic_cast<DBlock*>(object));
}

// Filters ahead of TOBlock: the listed options get the block encoder's answer, any other is
// refused without asking. A variant that allows more must catch its option before calling down to
// here.
int TOGraphicBlock::IsSharedOptionAllowed(int option, unsigned blockNo)
{
    switch (option) {
    case 0:
    case 3:
    case 4:
    case 9:
        return TOBlock::IsStatusOptionAllowed(option, blockNo);
    default:
        return 0;
    }
}

int TOGraphicBlock::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    return IsSharedOptionAllowed(option, blockNo);
}

int TOGraphicBlock::ValidateNo(const DDataField& number) { return TOBlock::ValidateNo(number); }

void TOGraphicBlock::ResetGraphicDefaults(DBlock* block)
{
    if (!block)
        return;
    // The qualified call is essential: a plain SetDefaults would dispatch to this class's
    // override, which calls ResetGraphicDefaults again without end. The colours follow so that
    // they win over the general defaults.
    TOBlock::SetDefaults(block);
    block->m_BgColor.SetValue(15);
    block->m_FgColor.SetValue(0);
}

int TOGraphicBlock::EncodeHeader(TransferMessage* message, DBlock* block)
{
    if (!message || !block)
        return 0;
    const CString status(CFormat("%u", unsigned(block->m_StatusWord.GetValue())).c_str());
    int first = 0, last = -1;
    GetBlockKeyRange(first, last);
    // The chain is the field order of the record, and && stops at the first field that fails. The
    // status word travels as decimal text, so a word with bits 0 and 2 set goes out as "5".
    return message->WriteInt(block->m_No.GetValue()) && WriteIO(message, block->m_IODisplay) &&
           WriteIO(message, block->m_IOPrinter) && message->WriteString("EOL") &&
           WriteIO(message, block->m_IOPrCompl) && message->WriteString(YesNoText(block->m_PrComplIOReset)) &&
           message->WriteString(status.c_str()) && WriteText(message, block->m_Password) &&
           WriteKeys(message, block, first, last) && message->WriteInt(1) && message->WriteInt(1);
}

int TOGraphicBlock::CountRecords(DBlock* block)
{
    int count = 0;
    // Three objects, one of them with two functions, count 3 + 2 = 5.
    for (DBase* object : objectsOf(block)) {
        ++count;
        if (DFuncContainer* functions = object->GetDynamics())
            count += functions->GetCount();
    }
    return count;
}

int TOGraphicBlock::WriteObject(TransferMessage* message, DBase* object)
{
    if (!WriteObjectRecord(message, object))
        return 0;
    message->m_bytesSent += uint32_t(GetEncoderSize(object));
    return 1;
}

int TOGraphicBlock::WriteBlock(TransferMessage* message, DBlock* block)
{
    if (!message || !block)
        return 0;
    if (!BeginBlockMessage(message, block))
        return 0;
    // One list serves both passes, so each object is sent in exactly one of them, and fills and
    // other objects each keep their own relative order.
    const std::vector<DBase*> objects = objectsOf(block);
    bool fills = false;
    for (DBase* object : objects) {
        if (isFill(object)) {
            fills = true;
            continue;
        }
        if (!WriteObject(message, object))
            return 0;
    }
    // Fill objects go last, so that the terminal draws them over the rest.
    if (fills)
        for (DBase* object : objects)
            if (isFill(object) && !WriteObject(message, object))
                return 0;
    return EndBlockMessage(message, block);
}

int TOGraphicBlock::ReadObjects(TransferMessage* message, DBlock* block)
{
    if (!message || !block)
        return 0;
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    for (;;) {
        // A mark, a zero byte or an exhausted buffer ends the loop as a success. The mark is only
        // peeked at, so it is still there for the code that reads on.
        const uint8_t next = message->PeekByte();
        if (next == message->GetStartMarkChar() || next == message->GetEndMarkChar() || next == 0 ||
            message->GetReadRemaining() <= 0)
            return 1;
        char code[81] = {};
        if (!message->ReadField(code, sizeof code))
            return 1;
        std::unique_ptr<DBase> object = t->CreateObjectForRecordCode(code);
        // An object that can be created but is not supported is dropped here, so its record takes
        // the same path as one with an unknown code.
        if (object && IsKSeriesEncoder() && !object->IsSupportedByTerminal())
            object.reset();
        if (!object) {
            // Once the loop runs, this is the only failure that ends the receive with 0; a failed
            // Upload merely drops its object and the next record follows.
            if (!PassUnmadeRecord(message, code))
                return 0;
        } else if (object->Upload(message)) {
            DBase* added = object.get();
            if (IsKSeriesEncoder())
                nameReceivedGroup(message, added);
            // Ownership moves only when the block accepts the object; without release() the
            // unique_ptr would delete an object the block still holds. A refused object is deleted
            // at the end of this turn and counted as skipped.
            if (block->AddHeadNoSize(added)) {
                object.release();
                added->SetParent(block);
                if (TObject* encoder = t->GetEncoder(added->GetTypeId()))
                    message->m_bytesSent += uint32_t(encoder->GetSize(added));
            } else {
                ++message->m_skippedRecords;
            }
        }
        // Reached for kept, dropped and unmade records alike, so that leftover fields are not
        // taken for the next record code.
        message->SkipToRecordEnd();
    }
}

// ----- the variants

int TOGraphicBlock_90_11::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    return option == 6 ? 1 : TOGraphicBlock::IsStatusOptionAllowed(option, blockNo);
}

int TOGraphicBlock_K700::GetSize(const DBase* object)
{
    const auto* block = dynamic_cast<const DBlock*>(object);
    DGraphicBlock defaults;
    return ComputeHeaderSize(block, defaults);
}

int TOGraphicBlock_K700::SupportsBgColor()
{
    Terminal* t = GetTerminal();
    return t ? t->IsColor() : 0;
}

int TOGraphicBlock_K700::ValidateBgColor(const DDataField& color) { return ValidateCursorColor(color); }

int TOGraphicBlock_K700::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    // Narrows the unconditional yes of TOGraphicBlock_90_11: touch keys rule option 6 out. That
    // class can be skipped in the call below, because option 6 is all it adds.
    if (option == 6)
        return graphicBlockHasTouchKeys(GetTerminal()) ? 0 : 1;
    return TOGraphicBlock::IsStatusOptionAllowed(option, blockNo);
}

void TOGraphicBlock_K700::ResetGraphicDefaults(DBlock* block)
{
    if (!block)
        return;
    SetGeneralDefaults(block);
    block->m_BgColor.SetValue(15);
    block->m_FgColor.SetValue(0);
    block->m_SecurityLevel.SetValue(0);
}

int TOGraphicBlock_K700::GetBlockTypeCode(DBlock*)
{
    Terminal* t = GetTerminal();
    TDisplay* display = t ? t->GetDisplay() : nullptr;
    return display && display->HasAltScreenSize() ? 0 : 1;
}

int TOGraphicBlock_K700::EncodeHeader(TransferMessage* message, DBlock* block)
{
    return WriteKHeaderAndKeys(message, block, true);
}

void TOGraphicBlock_K700_110::ResetGraphicDefaults(DBlock* block)
{
    TOGraphicBlock_K700::ResetGraphicDefaults(block);
    if (!block)
        return;
    block->m_BgColor.SetValue(1);
    block->m_FgColor.SetValue(15);
}

int TOGraphicBlock_K700_120::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    if (option == 8)
        return graphicBlockHasTouchKeys(GetTerminal()) ? 0 : 1;
    return TOGraphicBlock_K700_110::IsStatusOptionAllowed(option, blockNo);
}

int TOGraphicBlock_K700_200::SupportsCursorThickness() { return graphicBlockHasTouchKeys(GetTerminal()) ? 0 : 1; }

int TOGraphicBlock_K700_200::SupportsCursorColor() { return graphicBlockHasTouchKeys(GetTerminal()) ? 0 : 1; }

int TOGraphicBlock_K700_200::ValidatePreloadBlockNo(const DDataField& number)
{
    Terminal* t = GetTerminal();
    const int no = static_cast<const DUnsigned&>(number).GetValue();
    // A system block number is reported as too large even when it lies within the user limits.
    // Without a terminal there are no limits and the number passes. The cast above is unchecked,
    // so callers must pass a DUnsigned.
    if (t && (no > t->GetMaxUserBlockNo() || t->IsSystemBlockNo(no)))
        return kErrValueTooLarge;
    if (t && no < t->GetMinUserBlockNo())
        return kErrValueTooSmall;
    return 0;
}

int TOGraphicBlock_K700_200::GetSize(const DBase* object)
{
    const auto* block = dynamic_cast<const DBlock*>(object);
    const int size = TOGraphicBlock_K700_120::GetSize(object);
    // Number 0 adds nothing; with a base size of 60, any other preload number gives 63.
    return block && block->m_PreloadBlockNo.GetValue() != 0 ? size + 3 : size;
}

int TOGraphicBlock_K700_200::EncodeHeader(TransferMessage* message, DBlock* block)
{
    // The K700 header must come first and the tail second; the recipe directory is the last field,
    // and a model without one succeeds here.
    if (!(TOGraphicBlock_K700_120::EncodeHeader(message, block) && WriteCursorKeysAndMailTail(message, block)))
        return 0;
    return !SupportsRecipeDirectory() || message->WriteInt(block->m_RecipeDirectory.GetValue());
}

int TOGraphicBlock_K300::EncodeHeader(TransferMessage* message, DBlock* block)
{
    if (!(WriteKHeaderAndKeys(message, block, false) && WriteKeyFieldAndMailTail(message, block)))
        return 0;
    return !SupportsRecipeDirectory() || message->WriteInt(block->m_RecipeDirectory.GetValue());
}

void TOGraphicBlock_K300::ResetGraphicDefaults(DBlock* block)
{
    TOGraphicBlock_K700_120::ResetGraphicDefaults(block);
    if (!block)
        return;
    // Replaces the 1 and 15 that TOGraphicBlock_K700_110 sets further up the chain.
    block->m_BgColor.SetValue(15);
    block->m_FgColor.SetValue(0);
}

int TOGraphicBlock_K900::EncodeHeader(TransferMessage* message, DBlock* block)
{
    TOBlock* general = GetGeneralEncoder();
    return general ? general->EncodeHeader(message, block) : 0;
}

int TOGraphicBlock_K900::DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic)
{
    // Cleared first, so that the caller's flag is defined even when there is no general encoder.
    isGraphic = 0;
    TOBlock* general = GetGeneralEncoder();
    return general ? general->DecodeHeader(message, block, isGraphic) : 0;
}
