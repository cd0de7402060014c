/*
 * Sends and receives system blocks and reckons the memory they take. Write and Read narrow the
 * object to a DBlock and pass it to WriteBlock and ReadBlock; a written block is just its begin
 * and end message, with no objects in between. The general size is either zero or the fixed size,
 * while the K700 variant adds up bytes for the settings that differ from a newly built
 * DSystemBlock.
 */
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOBlock.h"
#include "encoders/TOKeyField.h"
#include "project/DBlock.h"
#include "project/DKeyContainer.h"
#include "screenobjects/DKeyField.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <memory>

namespace {

int hasOwnSettings(const DBlock* block)
{
    // The container can be null, so it is tested before its count is asked for.
    DKeyContainer* keys = block->GetLocalKeys();
    return !block->m_IODisplay.IsEmpty() || !block->m_IOPrinter.IsEmpty() || !block->m_Password.GetText().IsEmpty() ||
           (keys && keys->GetCount() > 0);
}

} // namespace

int TOSystemBlock::Write(TransferMessage* message, DBase* object)
{
    auto* block = dynamic_cast<DBlock*>(object);
    return message && block ? WriteBlock(message, block) : 0;
}

int TOSystemBlock::Read(TransferMessage* message, DBase* object)
{
    return ReadBlock(message, dynamic_cast<DBlock*>(object));
}

int TOSystemBlock::WriteBlock(TransferMessage* message, DBlock* block)
{
    return BeginBlockMessage(message, block) && EndBlockMessage(message, block) ? 1 : 0;
}

int TOSystemBlock::GetSize(const DBase* object)
{
    const auto* block = dynamic_cast<const DBlock*>(object);
    // Only a real block without settings of its own costs nothing. A null object or one of another
    // type fails the cast and gets the fixed size.
    return block && !hasOwnSettings(block) ? 0 : GetFixedSize();
}

int TOSystemBlock::ValidateNo(const DDataField& number)
{
    return CheckBlockNumber(static_cast<const DUnsigned&>(number).GetValue());
}

int TOSystemBlock::CheckBlockNumber(int number)
{
    Terminal* t = GetTerminal();
    // Without a terminal there is nothing to test against, and the number passes with 0.
    return t && !t->IsSystemBlockNo(number) ? kErrInvalidBlockNumber : 0;
}

void TOSystemBlock::ResetFields(DBlock* block)
{
    if (block)
        ResetBlockFields(*block);
}

int TOSystemBlock_K700::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    int size = 2 * (t->GetFixedSizeA() + t->GetFixedSizeB() + t->GetFixedSizeC()) + 1;
    if (const auto* block = dynamic_cast<const DBlock*>(object)) {
        auto* b = const_cast<DBlock*>(block);
        // What a new system block of the model holds.
        const auto fresh = std::make_unique<DSystemBlock>();
        const int io = t->GetIORefSize() + 1, color = t->GetColorValueSize() + 1;
        auto differs = [](const DDataField& mine, const DDataField& theirs) {
            return mine.GetText() != theirs.GetText();
        };
        if (b->m_No.GetValue() != fresh->m_No.GetValue())
            size += 3;
        // A changed name costs its length and 3 bytes more: PUMP adds 4 + 3 = 7.
        if (differs(b->m_Name, fresh->m_Name))
            size += b->m_Name.GetText().GetLength() + 3;
        if (SupportsIODisplay() && differs(b->m_IODisplay, fresh->m_IODisplay))
            size += io;
        if (SupportsIOPrinter() && differs(b->m_IOPrinter, fresh->m_IOPrinter))
            size += io;
        if (SupportsIOPrCompl() && differs(b->m_IOPrCompl, fresh->m_IOPrCompl))
            size += io;
        if (SupportsPrComplIOReset() && b->m_PrComplIOReset.GetValue() != fresh->m_PrComplIOReset.GetValue())
            size += 2;
        if (SupportsStatusWord() && b->m_StatusWord.GetValue() != fresh->m_StatusWord.GetValue())
            size += 3;
        if (SupportsPassword() && differs(b->m_Password, fresh->m_Password))
            size += 3;
        // The colours are the model's block colours.
        if (b->m_BgColor.IsSupportedByTerminal() && b->m_BgColor.GetValue() != fresh->m_BgColor.GetValue())
            size += color;
        if (b->m_FgColor.IsSupportedByTerminal() && b->m_FgColor.GetValue() != fresh->m_FgColor.GetValue())
            size += color;
        if (t->GetSecurityLevelField() && b->m_SecurityLevel.GetValue() != fresh->m_SecurityLevel.GetValue())
            size += 2;
        // The key field counts only if the block has one and there is a current encoder to size
        // it.
        if (DKeyField* field = b->GetKeyField())
            if (TOKeyField* keyField = GetCurrentKeyFieldEncoder())
                size += keyField->GetSize(field);
        TFKey* keySet = t->GetFunctionKeys2();
        // Once HasOwnBlockKeys says yes, the whole key set is charged, not just the keys in use:
        // with a reference size of 4 and 8 keys that is (4 + 2) * 8 = 48 bytes.
        if (keySet && keySet->HasKeys() && HasOwnBlockKeys(b, t->GetSecurityLevelField() != nullptr))
            size += (t->GetIORefSize() + 2) * keySet->GetCount();
    }
    return size + t->GetObjectOverheadA() + t->GetObjectOverheadB() + 1;
}
