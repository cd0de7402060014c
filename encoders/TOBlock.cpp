/*
 * Checks, sizes, writes and reads blocks for the current terminal, and supplies the parts from
 * which model encoders put their headers together. The general encoder passes headers, sizes and
 * record counts on to the encoder of the block's kind, comparing with this so that it cannot call
 * itself; kind encoders turn back to the general one for defaults and mail fields. A block message
 * is opened by BeginBlockMessage, filled by WriteObjectRecord and closed by EndBlockMessage.
 * Header fields have no tags, so writer and reader must visit the same fields in the same order
 * under the same conditions.
 */
#include "encoders/TOBlock.h"

#include "docmodel/CachedCast.h"
#include "encoders/CurrentEncoder.h"
#include "project/DSetupNetServices.h"

#include "docmodel/DFScreenSize.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/ObjectKinds.h"
#include "encoders/TOKeyField.h"
#include "platform/base/CLocale.h"
#include "project/DBlock.h"
#include "project/DBlockContainer.h"
#include "project/DKey.h"
#include "project/DKeyContainer.h"
#include "project/DMain.h"
#include "project/DSetupRecipeSignals.h"
#include "project/DTextBlock.h"
#include "project/Globals.h"
#include "screenobjects/DKeyField.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// kErrAccepted is a pass although it is not 0, so Verify has to judge codes through this test.
bool failed(int code) { return code != 0 && code != kErrAccepted; }

// The cast is not checked at run time: the field handed in must really be a DUnsigned.
int unsignedOf(const DDataField& field) { return static_cast<const DUnsigned&>(field).GetValue(); }

// The kind encoder of a block: graphic, system or text; null for others.
TOBlock* kindEncoderOf(const DBase* block)
{
    if (!block)
        return nullptr;
    // The result may be null, and the callers then take their own fallback instead of delegating.
    switch (block->GetTypeId()) {
    case kKindGraphicBlock:
        return GetCurrentGraphicBlockEncoder();
    case kKindSystemBlock:
        return GetCurrentSystemBlockEncoder();
    case kKindTextBlock:
        return GetCurrentTextBlockEncoder();
    default:
        return nullptr;
    }
}

} // namespace

TOBlock* GetCurrentBlockEncoder() { return CurrentEncoder<TOBlock>(&Terminal::GetBlockEncoder); }

TOBlock* GetCurrentGraphicBlockEncoder() { return CurrentEncoder<TOBlock>(&Terminal::GetGraphicBlockEncoder); }

TOBlock* GetCurrentTextBlockEncoder() { return CurrentEncoder<TOBlock>(&Terminal::GetTextBlockEncoder); }

TOBlock* GetCurrentSystemBlockEncoder() { return CurrentEncoder<TOBlock>(&Terminal::GetSystemBlockEncoder); }

// ----- TOBlock

int TOBlock::Write(TransferMessage* message, DBase* object)
{
    // An object that is not a DBlock arrives in WriteBody as null, just as a null object does.
    return WriteBody(message, dynamic_cast<DBlock*>(object));
}

int TOBlock::Read(TransferMessage* message, DBase* object) { return ReadBody(message, dynamic_cast<DBlock*>(object)); }

int TOBlock::GetSize(const DBase* object)
{
    TOBlock* kind = kindEncoderOf(object);
    // Without the comparison with this, a kind encoder that inherits this method would call itself
    // without end. In that case, and for kinds without an encoder, the size is 0.
    return kind && kind != this ? kind->GetSize(object) : 0;
}

int TOBlock::SupportsRecipeDirectory()
{
    // A block has a recipe directory where the project's recipe settings
    // have directories; a project without them has none.
    DSetupRecipeSignals* recipes = GetSetupRecipeSignals();
    return recipes && recipes->m_Directory[0].IsSupportedByTerminal() ? 1 : 0;
}

namespace {

// The block header fields by their keys: whether the model has the field
// (null: every block has it) and its check (null: it passes).
struct BlockHeaderField {
    const char* key;
    int (TOBlock::*supports)();
    int (TOBlock::*validate)(const DDataField&);
};
// IsFieldApplicable and ValidateField both work from this table, so a new header field needs one
// row here. A key that has no row is not applicable and passes validation unchecked.
const BlockHeaderField kBlockHeaderFields[] = {
    {"No", nullptr, &TOBlock::ValidateNo},
    {"Name", &TOBlock::SupportsBlockName, &TOBlock::ValidateBlockName},
    {"IODisplay", &TOBlock::SupportsIODisplay, &TOBlock::ValidateIODisplay},
    {"IOPrinter", &TOBlock::SupportsIOPrinter, &TOBlock::ValidateIOPrinter},
    {"IOPrCompl", &TOBlock::SupportsIOPrCompl, &TOBlock::ValidateIOPrCompl},
    {"PrComplIOReset", &TOBlock::SupportsPrComplIOReset, &TOBlock::ValidatePrComplIOReset},
    {"StatusWord", &TOBlock::SupportsStatusWord, &TOBlock::ValidateStatusWord},
    {"Password", &TOBlock::SupportsPassword, &TOBlock::ValidatePassword},
    {"BgColor", &TOBlock::SupportsBgColor, &TOBlock::ValidateBgColor},
    {"FgColor", &TOBlock::SupportsFgColor, &TOBlock::ValidateFgColor},
    {"PreloadBlockNo", &TOBlock::SupportsPreloadBlockNo, &TOBlock::ValidatePreloadBlockNo},
    {"PreloadBlock", &TOBlock::SupportsPreloadBlock, nullptr},
    {"CursorColor", &TOBlock::SupportsCursorColor, &TOBlock::ValidateCursorColor},
    {"CursorThickness", &TOBlock::SupportsCursorThickness, &TOBlock::ValidateCursorThickness},
    {"MailToSignal", &TOBlock::SupportsMailToSignal, &TOBlock::ValidateMailToSignal},
    {"IOMailCompl", &TOBlock::SupportsIOMailCompl, &TOBlock::ValidateIOMailCompl},
    {"MailComplIOReset", &TOBlock::SupportsMailComplIOReset, nullptr},
    {"MailTo", &TOBlock::SupportsMailTo, &TOBlock::ValidateMailTo},
    // Its check is that of a text on the wire.
    {"MailAttach", &TOBlock::SupportsMailAttach, nullptr},
    {"RecipeDirectory", &TOBlock::SupportsRecipeDirectory, &TOBlock::ValidateRecipeDirectory},
};

// The pointer leads into the constant table and stays valid; null means that no row has the
// field's key.
const BlockHeaderField* blockHeaderFieldOf(const DDataField* field)
{
    for (const BlockHeaderField& f : kBlockHeaderFields)
        if (IsFieldKeyword(field, f.key))
            return &f;
    return nullptr;
}

} // namespace

int TOBlock::IsFieldApplicable(const DDataField* field)
{
    if (!field)
        return 0;
    const BlockHeaderField* f = blockHeaderFieldOf(field);
    if (!f)
        return 0;
    // The call goes through this, so a model's override of a virtual Supports method is the one
    // that answers. "No" is the row without such a method.
    return f->supports ? (this->*f->supports)() : 1;
}

int TOBlock::ValidateField(const DDataField& candidate)
{
    // Has to come before the table lookup: the MailAttach row carries no check and would let the
    // text pass.
    if (IsFieldKeyword(&candidate, "MailAttach"))
        return ValidateWireText(candidate);
    const BlockHeaderField* f = blockHeaderFieldOf(&candidate);
    // Whether the model has the field is not asked here; use IsFieldApplicable for that.
    return f && f->validate ? (this->*f->validate)(candidate) : 0;
}

int TOBlock::ValidateWireText(const DDataField& text)
{
    // A line feed ends a field, "#" and 0x01 end a record, 0x05 and 0x07
    // mark the start and the end of a block: any of them in a text would
    // cut the record on the wire.
    const CString value = text.GetText();
    for (const char* p = value.c_str(); *p; ++p)
        if (*p == '\n' || *p == '#' || *p == 0x01 || *p == 0x05 || *p == 0x07)
            return kErrInvalidCharacter;
    return 0;
}

int TOBlock::ValidateBitAddress(const DDataField& candidate)
{
    const auto& io = static_cast<const DIOValue&>(candidate);
    // An empty address passes, so a signal may be left out.
    if (io.IsEmpty())
        return 0;
    // The address check of the I/O field itself: the header field's own
    // IsValid asks this very check and must not be asked again.
    if (!io.DIOValue::IsValid())
        return kErrInvalidIO;
    // The bit test applies where the slot has a driver. Without one, a valid address passes even
    // if it is not digital.
    if (GetDriver(io.GetDriverSlot()) && !io.IsDigital())
        return kErrIONotBit;
    return 0;
}

int TOBlock::ValidateNo(const DDataField& candidate)
{
    Terminal* t = GetTerminal();
    const int no = unsignedOf(candidate);
    // System block numbers are let through before the limits are looked at, because those limits
    // are for user blocks. Without a terminal there are no limits to compare with, and the number
    // passes.
    if (!t || t->IsSystemBlockNo(no))
        return 0;
    if (no > t->GetMaxUserBlockNo())
        return kErrValueTooLarge;
    if (no < t->GetMinUserBlockNo())
        return kErrValueTooSmall;
    return 0;
}

int TOBlock::ValidateBlockName(const DDataField& name)
{
    // The limit itself is allowed: with a maximum of 20, a name of 20 characters passes and one of
    // 21 is too long.
    if (name.GetText().GetLength() > GetMaxNameLength())
        return kErrStringTooLong;
    return ValidateWireText(name);
}

int TOBlock::ValidatePassword(const DDataField& password)
{
    // Up to six characters pass, and so does an empty password.
    if (password.GetText().GetLength() >= 7)
        return kErrStringTooLong;
    return ValidateWireText(password);
}

int TOBlock::ValidateCursorThickness(const DDataField& thickness)
{
    const int v = unsignedOf(thickness);
    // The range is 1 to 3: 0 is too small and 4 too large.
    return v < 1 ? kErrValueTooSmall : v > 3 ? kErrValueTooLarge : 0;
}

int TOBlock::ValidateCursorColor(const DDataField& color)
{
    Terminal* t = GetTerminal();
    // The field must be a DFColor, as the cast is unchecked. Without a terminal the colour passes
    // with 0.
    return t ? t->ValidateColor(static_cast<const DFColor&>(color)) : 0;
}

int TOBlock::ValidatePreloadBlockNo(const DDataField& number)
{
    Terminal* t = GetTerminal();
    const int no = unsignedOf(number);
    // Unlike ValidateNo, this refuses system blocks, and reports them as too large whatever their
    // number.
    if (t && (no > t->GetMaxUserBlockNo() || t->IsSystemBlockNo(no)))
        return kErrValueTooLarge;
    // 0 stands for no background block and is refused even without a terminal. Verify therefore
    // comes here only when m_PreloadBlock is set, so that a block without a background does not
    // fail.
    if (no == 0 || (t && no < t->GetMinUserBlockNo()))
        return kErrValueTooSmall;
    // The background block must be a graphic block of the project.
    DBlockContainer* blocks = GetBlockContainer();
    DBlock* background = blocks ? blocks->FindBlock(unsigned(no)) : nullptr;
    // A number that no block has and the number of a block that is not graphic give the same code.
    if (!background || !background->IsGraphicBlock())
        return kErrBackgroundNotGraphic;
    return 0;
}

int TOBlock::ValidateMailTo(const DDataField& mailTo)
{
    // On a model without the field, its content is accepted unread, whatever it holds.
    if (!SupportsMailTo())
        return kErrAccepted;
    if (const int code = ValidateWireText(mailTo))
        return code;
    std::vector<std::string> entries;
    const std::string text = mailTo.GetText().c_str();
    // Running while at equals the size takes in the piece after the last comma; min turns the "not
    // found" result into the end of the text. "1,,3" gives "1" and "3": the empty piece between
    // the commas is dropped, and at ends at 5, past the size of 4.
    for (size_t at = 0; at <= text.size();) {
        const size_t comma = std::min(text.find(',', at), text.size());
        if (comma > at)
            entries.push_back(text.substr(at, comma - at));
        at = comma + 1;
    }
    // Each e-mail address of the project's SMTP client takes away the
    // entries that name its number; an entry left over names no address.
    DSetupNetServices* services = entries.empty() ? nullptr : GetSetupNetServices();
    // With no entries, services is null and nothing is looked up. With entries but no SMTP client,
    // none can be removed and the text is refused.
    if (auto* smtp = services ? dynamic_cast<DSetupNetServiceSMTPClient*>(
                                    services->FindService(DSetupNetServiceSMTPClient::KIND))
                              : nullptr) {
        DSetupNetServiceSMTPClient::EmailAddressField* entry = nullptr;
        int number = 0;
        // The comparison is by text: address 2 removes "2" but not "02" or " 2". remove takes out
        // equal entries together, so "2,2" is settled by one address.
        for (bool more = smtp->GetFirstAddress(entry, number); more; more = smtp->GetNextAddress(entry, number))
            entries.erase(std::remove(entries.begin(), entries.end(), std::to_string(number)), entries.end());
    }
    return entries.empty() ? 0 : kErrUndefinedEmail;
}

int TOBlock::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    Terminal* t = GetTerminal();
    // A touch key encoder marks the model as a touch model, which rules out options 3 and 4 below.
    const bool touch = t && t->GetGrTouchKeyEncoder();
    // Options 7 and 8 have no case and are refused here; TOBlock_10 admits 7 and TOBlock_K700_120
    // admits 8.
    switch (option) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
        return 1;
    case 3:
        return touch ? 0 : 1;
    case 4:
        if (touch)
            return 0;
        // Option 4 is closed for three system blocks. Without a terminal they cannot be told apart
        // from others, and the option is allowed.
        return !t || (int(blockNo) != t->GetSystemBlockNo3() && int(blockNo) != t->GetSystemBlockNo5() &&
                      int(blockNo) != t->GetSystemBlockNo2())
                   ? 1
                   : 0;
    case 9:
        // Option 9 needs a model with a multi-language setup. User blocks then have it, while
        // among system blocks the graphic one alone does.
        if (!t || !t->GetSetupMultiLanguageEncoder())
            return 0;
        return !t->IsSystemBlockNo(int(blockNo)) || int(blockNo) == t->GetGraphicSystemBlockNo() ? 1 : 0;
    default:
        return 0;
    }
}

int TOBlock::GetStatusOptionBit(int index, unsigned blockNo, int& option)
{
    // option is left untouched here, and 0 cannot be mistaken for a bit, since valid indices give
    // at least 1.
    if (index < 1 || index > 9)
        return 0;
    option = index;
    // Index 7 serves two options: it becomes 8 when the model refuses 7 for this block but allows
    // 8. The caller learns through option which one is meant.
    if (index == 7 && !IsStatusOptionAllowed(7, blockNo) && IsStatusOptionAllowed(8, blockNo))
        option = 8;
    // Options 7 and 8 share bit 0x40; option 9 uses 0x80.
    const int bit = option > 7 ? option - 2 : option - 1;
    // Options up to 7 use bit option - 1, so 1 gives 0x01 and 6 gives 0x20; from 8 on it is option
    // - 2, which puts 8 on the same bit as 7.
    return 1 << bit;
}

// Leaves colours and cursor to SetDefaults, and does not touch the security level, the mail fields
// or the recipe directory.
void TOBlock::ResetBlockFields(DBlock& block)
{
    block.m_No.SetValue(0);
    block.m_Name.FromString("");
    block.m_IODisplay.FromString("");
    block.m_IOPrinter.FromString("");
    block.m_IOPrCompl.FromString("");
    block.m_PrComplIOReset.SetValue(0);
    block.m_StatusWord.SetValue(0);
    block.m_Password.FromString("");
    block.m_PreloadBlock.SetValue(0);
    block.m_PreloadBlockNo.SetValue(0);
}

// Model classes call their base version first and then set their own colours over the 15 and 0
// given here.
void TOBlock::SetDefaults(DBlock* block)
{
    if (!block)
        return;
    ResetBlockFields(*block);
    block->m_BgColor.SetValue(15);
    block->m_FgColor.SetValue(0);
    block->m_CursorColor.SetValue(15);
    block->m_CursorThickness.SetValue(1);
}

int TOBlock::Verify(DBlock* block, DDataField*& out)
{
    // Cleared first, so a null out after the call means that no field failed.
    out = nullptr;
    if (!block)
        return 0;
    using Check = int (TOBlock::*)(const DDataField&);
    // Turns kErrAccepted into 0 and sets out for a real failure alone, so the code returned and
    // the field in out belong together.
    auto run = [&](DDataField& field, Check check) {
        const int code = (this->*check)(field);
        if (failed(code))
            out = &field;
        return failed(code) ? code : 0;
    };
    // Checked without asking whether the model has the field. The order of the rows decides which
    // failure is reported when several fields are wrong.
    const std::pair<DDataField*, Check> always[] = {
        {&block->m_No, &TOBlock::ValidateNo},
        {&block->m_Name, &TOBlock::ValidateBlockName},
        {&block->m_IODisplay, &TOBlock::ValidateIODisplay},
        {&block->m_IOPrinter, &TOBlock::ValidateIOPrinter},
        {&block->m_IOPrCompl, &TOBlock::ValidateIOPrCompl},
        {&block->m_PrComplIOReset, &TOBlock::ValidatePrComplIOReset},
        {&block->m_StatusWord, &TOBlock::ValidateStatusWord},
    };
    for (const auto& [field, check] : always)
        if (const int code = run(*field, check))
            return code;
    // From here on a field is checked only if it is supported, so leftovers in a field the model
    // lacks do not block the transfer.
    if (SupportsPassword())
        if (const int code = run(block->m_Password, &TOBlock::ValidatePassword))
            return code;
    // The background-block fields are the kind encoder's to answer.
    if (block->m_PreloadBlockNo.IsSupportedByTerminal() && block->m_PreloadBlock.GetValue())
        if (const int code = run(block->m_PreloadBlockNo, &TOBlock::ValidatePreloadBlockNo))
            return code;
    if (SupportsMailToSignal())
        if (const int code = run(block->m_MailToSignal, &TOBlock::ValidateMailToSignal))
            return code;
    if (SupportsIOMailCompl())
        if (const int code = run(block->m_IOMailCompl, &TOBlock::ValidateIOMailCompl))
            return code;
    if (SupportsMailTo())
        if (const int code = run(block->m_MailTo, &TOBlock::ValidateMailTo))
            return code;
    return 0;
}

// ----- the block message

int TOBlock::EncodeHeader(TransferMessage* message, DBlock* block)
{
    TOBlock* kind = kindEncoderOf(block);
    // A system block travels with the header of a text block, so its own kind encoder is replaced
    // here.
    if (block && block->GetTypeId() == kKindSystemBlock)
        kind = GetCurrentTextBlockEncoder();
    // With nobody else to ask, the result is 1 although no field was written, and
    // BeginBlockMessage goes on to the start mark.
    return kind && kind != this ? kind->EncodeHeader(message, block) : 1;
}

int TOBlock::DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic)
{
    isGraphic = 0;
    // Which kind of block is arriving is known from its header at the earliest, so the text block
    // encoder decodes headers of both kinds and reports the kind in isGraphic.
    TOBlock* text = GetCurrentTextBlockEncoder();
    if (!text || text == this)
        return 0;
    const int result = text->DecodeHeader(message, block, isGraphic);
    // The size is taken after decoding because it depends on the fields just received. It is added
    // whatever the result.
    if (message)
        message->m_bytesSent += uint32_t(text->GetSize(block));
    return result;
}

int TOBlock::GetRecordCount(DBlock* block)
{
    if (!block)
        return 0;
    // System blocks get no delegate here; their count comes from the block itself.
    TOBlock* kind = block->GetTypeId() == kKindGraphicBlock ? GetCurrentGraphicBlockEncoder()
                    : block->GetTypeId() == kKindTextBlock  ? GetCurrentTextBlockEncoder()
                                                            : nullptr;
    if (kind && kind != this)
        return kind->GetRecordCount(block);
    return block->GetCount();
}

int TOBlock::BeginBlockMessage(TransferMessage* message, DBlock* block)
{
    if (!message || !block)
        return 0;
    // The message must be open before the header goes in, and the start mark must follow the
    // header, as it separates the header from the records.
    message->BeginMessage(14); // "TX"
    const int written = EncodeHeader(message, block) && message->WriteStartMark();
    // Added even if writing failed, so a caller has to go by the return value and not by the
    // count.
    message->m_bytesSent += uint32_t(GetSize(block));
    return written ? 1 : 0;
}

int TOBlock::EndBlockMessage(TransferMessage* message, DBlock*)
{
    if (!message)
        return 0;
    Terminal* t = GetTerminal();
    bool marked = false;
    // Models with extended transfer skip this step and get their mark in the loop below. If the
    // mark does not fit here, marked stays false and the loop tries again.
    if (t && !t->SupportsExtendedTransfer()) {
        TDisplay* display = t->GetDisplay();
        // A graphic display of the first generation takes no end mark.
        marked = (display && display->GetType() == 2) || message->WriteEndMark();
    }
    while (!marked) {
        if (message->WriteEndMark())
            break;
        // The end mark goes on in the next frame of the same message; a
        // frame that holds nothing yet and still cannot take it never will.
        if (message->GetDataLength() == 0 || !message->Flush(0, true))
            return 0;
    }
    // Closes the message with its last frame, also where the display takes no mark.
    return message->Flush(0, false) ? 1 : 0;
}

int TOBlock::WriteText(TransferMessage* message, const DDataField& field)
{
    // The text is checked again right before sending, so one that was not validated earlier still
    // cannot break up the record; the write fails instead.
    if (ValidateWireText(field))
        return 0;
    return message->WriteString(field.GetText().c_str()) ? 1 : 0;
}

int TOBlock::WriteIO(TransferMessage* message, const DDataField& io)
{
    return message->WriteString(IOAddressToText(static_cast<const DIOValue&>(io)).c_str()) ? 1 : 0;
}

int TOBlock::GetBlockKeyRange(int& first, int& last)
{
    Terminal* t = GetTerminal();
    TFKey* keys = t ? t->GetFunctionKeys2() : nullptr;
    // first and last keep their values on this path. Callers preset them to 0 and -1, an empty
    // range.
    if (!keys || !keys->HasKeys())
        return 0;
    first = keys->GetFirst();
    last = keys->GetLast();
    return 1;
}

int TOBlock::WriteStatus(TransferMessage* message, const DBlock* block)
{
    // Sent as unsigned decimal text: a status word of 0x81 goes out as "129".
    const CString status(CFormat("%u", unsigned(block->m_StatusWord.GetValue())).c_str());
    return message->WriteString(status.c_str()) ? 1 : 0;
}

int TOBlock::WriteKHeaderStart(TransferMessage* message, DBlock* block)
{
    Terminal* t = GetTerminal();
    if (!message || !block || !t)
        return 0;
    if (!message->WriteInt(block->m_No.GetValue()) || !WriteText(message, block->m_Name))
        return 0;
    // Colours are in the header on colour models only. ReadKHeaderStart asks the same question; if
    // the two differed, the fields after the colours would be read two places off.
    if (t->IsColor() && !(message->WriteUInt(uint32_t(block->m_BgColor.GetValue())) &&
                          message->WriteUInt(uint32_t(block->m_FgColor.GetValue()))))
        return 0;
    return WriteIO(message, block->m_IODisplay) && WriteIO(message, block->m_IOPrinter) &&
           WriteResetIOPair(message, block->m_IOPrCompl, block->m_PrComplIOReset) && WriteStatus(message, block) &&
           message->WriteUInt(uint32_t(block->m_SecurityLevel.GetValue()));
}

void TOBlock::ReadKHeaderStart(TransferMessage* message, DBlock* block)
{
    Terminal* t = GetTerminal();
    if (!message || !block || !t)
        return;
    // A field the reader yields nothing for leaves the block's value alone, so the defaults should
    // be in the block before this runs.
    KeepingReader read(message);
    int value = 0;
    CString text;
    if (read.Number(value))
        block->m_No.SetValue(value);
    if (read.Text(text))
        block->m_Name.FromString(text.c_str());
    if (t->IsColor()) {
        if (read.Number(value))
            block->m_BgColor.SetValue(value);
        if (read.Number(value))
            block->m_FgColor.SetValue(value);
    }
    // The signals are stored as they arrive.
    if (read.Text(text))
        block->m_IODisplay.FromString(text.c_str());
    if (read.Text(text))
        block->m_IOPrinter.FromString(text.c_str());
    // Must stand where WriteKHeaderStart calls WriteResetIOPair, between the printer signal and
    // the status word.
    ReadResetIOPair(message, block->m_IOPrCompl, block->m_PrComplIOReset);
    if (read.Number(value))
        block->m_StatusWord.SetValue(value);
    if (read.Number(value))
        block->m_SecurityLevel.SetValue(value);
}

int TOBlock::WriteObjectRecord(TransferMessage* message, DBase* object, int leadingEnd)
{
    if (!message || !object)
        return 0;
    // An object the model has no record for fails here, before any frame
    // of it goes out.
    Terminal* terminal = GetTerminal();
    const char* code = terminal ? terminal->GetObjectRecordCode(object) : nullptr;
    if (!code || !*code) {
        message->m_state = TS_ERROR;
        message->m_infoText = CString(CFormat("The terminal model has no record for the object %s (kind %d)",
                                              object->GetTypeName().c_str(), object->GetTypeId())
                                          .c_str());
        return 0;
    }
    for (;;) {
        // The point to go back to: a record must lie whole in one frame, so a half-written one is
        // cut off down to this length.
        const uint32_t mark = message->GetDataLength();
        // leadingEnd puts one more record end in front of the record code. Any part that fails
        // sends the whole record to the rollback below.
        if ((!leadingEnd || message->WriteRecordEnd()) && message->WriteRecordCode(object) &&
            object->Download(message) && message->WriteRecordEnd())
            return 1;
        message->TruncateData(mark);
        // The frame was empty before this record, so a new one would offer no more room; giving up
        // here keeps the loop from running for ever.
        if (mark == 0) {
            message->m_state = TS_ERROR;
            message->m_infoText =
                CString(CFormat("An object record does not fit into one frame (record %s)", code).c_str());
            return 0;
        }
        // Sends the records already in the frame, then tries this one again in the next frame of
        // the same message.
        if (!message->Flush(0, true))
            return 0;
    }
}

int TOBlock::GetEncoderSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    // The encoder is chosen by the object's kind; an object for which the terminal has none counts
    // as 0.
    TObject* encoder = t && object ? t->GetEncoder(object->GetTypeId()) : nullptr;
    return encoder ? encoder->GetSize(object) : 0;
}

TOBlock* TOBlock::GetGeneralEncoder()
{
    Terminal* t = GetTerminal();
    auto* general = t ? CachedCast<TOBlock>(t->GetBlockEncoder()) : nullptr;
    // Null also when this is the general encoder itself, so callers cannot end up calling
    // themselves and have to handle null.
    return general != this ? general : nullptr;
}

bool TOBlock::SetGeneralDefaults(DBlock* block)
{
    if (!block)
        return false;
    // The fallback names the class so that TOBlock's own version runs. An unqualified call could
    // pick an override, and if that one led here it would not end.
    if (TOBlock* general = GetGeneralEncoder())
        general->SetDefaults(block);
    else
        TOBlock::SetDefaults(block);
    return true;
}

int TOBlock::WriteTypeAndCount(TransferMessage* message, DBlock* block)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    // The type code depends on the model, while the record count is written for any terminal.
    if (t->SendsBlockTypeAndCount() && !message->WriteInt(GetBlockTypeCode(block)))
        return 0;
    return message->WriteUInt(uint32_t(GetRecordCount(block))) ? 1 : 0;
}

int TOBlock::WriteKHeaderAndKeys(TransferMessage* message, DBlock* block, bool firstEight)
{
    // Preset because GetBlockKeyRange leaves both untouched on a model without block keys.
    int first = 0, last = -1;
    GetBlockKeyRange(first, last);
    // firstEight limits the keys to eight: with a range of 1 to 14, keys 1 to 8 go here and
    // WriteCursorKeysAndMailTail sends 9 to 14 later in the header. On a model with fewer keys
    // MoveKeys cuts the range down.
    return WriteKHeaderStart(message, block) && WriteKeys(message, block, first, firstEight ? first + 7 : last) &&
           WriteTypeAndCount(message, block);
}

int TOBlock::WriteCursorKeysAndMailTail(TransferMessage* message, DBlock* block)
{
    int first = 0, last = -1;
    GetBlockKeyRange(first, last);
    if (!(message->WriteUInt(uint32_t(block->m_CursorColor.GetValue())) &&
          message->WriteUInt(uint32_t(block->m_CursorThickness.GetValue())) &&
          message->WriteInt(block->m_PreloadBlockNo.GetValue()) && WriteKeys(message, block, first + 8, last)))
        return 0;
    // The general encoder's own Supports answers decide which mail fields go out. If there is none
    // apart from this one, the header counts as failed.
    TOBlock* general = GetGeneralEncoder();
    return general && general->EncodeMailTail(message, block);
}

DKeyField* TOBlock::KeyFieldOnModel(DBlock* block)
{
    Terminal* t = GetTerminal();
    TKey* keys = t ? t->GetKeys() : nullptr;
    // Null if the model has no such keys or the block has no key field. The block itself must not
    // be null.
    return keys && keys->HasKeys() ? block->GetKeyField() : nullptr;
}

int TOBlock::WriteKeyFieldAndMailTail(TransferMessage* message, DBlock* block)
{
    // A missing key field is no failure, and nothing is written in its place.
    if (DKeyField* field = KeyFieldOnModel(block))
        if (!field->Download(message))
            return 0;
    TOBlock* general = GetGeneralEncoder();
    return general && general->EncodeMailTail(message, block);
}

void TOBlock::ReadKeyFieldAndMailTail(TransferMessage* message, DBlock* block)
{
    // Has to take its fields before the mail fields, in the order of WriteKeyFieldAndMailTail.
    if (DKeyField* field = KeyFieldOnModel(block))
        field->Upload(message);
    ReadGeneralMailTail(message, block);
}

void TOBlock::ReadGeneralMailTail(TransferMessage* message, DBlock* block)
{
    if (TOBlock* general = GetGeneralEncoder())
        general->DecodeMailTail(message, block);
}

// Calls move for the key numbers that first to last shares with the model's range, in rising
// order, and stops with 0 at the first failure. Nothing to do is a success: asked for 9 to 16, a
// model with keys 1 to 12 handles 9 to 12, and one with 1 to 8 returns 1 without a call.
template <class Move>
int TOBlock::MoveKeys(int first, int last, Move move)
{
    int from = 0, to = 0;
    if (!GetBlockKeyRange(from, to))
        return 1;
    first = std::max(first, from);
    last = std::min(last, to);
    if (first > last)
        return 1;
    Terminal* t = GetTerminal();
    auto* keys = dynamic_cast<TOKeyRecords*>(t ? t->GetKeyEncoder() : nullptr);
    // A header without its key records would leave the terminal with keys
    // of another block.
    if (!keys)
        return 0;
    for (int number = first; number <= last; ++number)
        if (!move(*keys, number))
            return 0;
    return 1;
}

int TOBlock::WriteKeys(TransferMessage* message, DBlock* block, int first, int last)
{
    return MoveKeys(first, last,
                    [&](TOKeyRecords& keys, int number) { return keys.WriteBlockKey(message, block, number); });
}

int TOBlock::ReadKeys(TransferMessage* message, DBlock* block, int first, int last)
{
    // The number is not passed on when reading, so here the range fixes how many records are taken
    // from the message.
    return MoveKeys(first, last, [&](TOKeyRecords& keys, int) { return keys.ReadBlockKey(message, block); });
}

int TOBlock::EncodeMailTail(TransferMessage* message, DBlock* block)
{
    if (!message || !block)
        return 0;
    // A field the model lacks leaves no gap in the message, so DecodeMailTail must ask the same
    // questions in the same order.
    if (SupportsMailAttach() && !WriteText(message, block->m_MailAttach))
        return 0;
    if (SupportsMailToSignal() && !WriteIO(message, block->m_MailToSignal))
        return 0;
    if (SupportsIOMailCompl() && !WriteResetIO(message, block->m_IOMailCompl, block->m_MailComplIOReset))
        return 0;
    if (SupportsMailTo() && !WriteText(message, block->m_MailTo))
        return 0;
    if (SupportsRecipeDirectory() && !message->WriteInt(block->m_RecipeDirectory.GetValue()))
        return 0;
    return 1;
}

int TOBlock::DecodeMailTail(TransferMessage* message, DBlock* block)
{
    // The result is 1 here as well as at the end: nothing about this tail makes decoding fail, and
    // fields that did not arrive keep their values.
    if (!message || !block)
        return 1;
    KeepingReader read(message);
    CString text;
    // Support has to be asked before the read. Reading takes a field out of the message, and on a
    // model without this one it would take the field that belongs to the next.
    if (SupportsMailAttach() && read.Text(text))
        block->m_MailAttach.FromString(text.c_str());
    // Turns the text WriteIO made with IOAddressToText back into an address.
    if (SupportsMailToSignal() && read.Text(text))
        block->m_MailToSignal.FromString(TextToIOAddress(text.c_str()).c_str());
    if (SupportsIOMailCompl())
        ReadResetIO(message, block->m_IOMailCompl, block->m_MailComplIOReset);
    if (SupportsMailTo() && read.Text(text))
        block->m_MailTo.FromString(text.c_str());
    int value = 0;
    if (SupportsRecipeDirectory() && read.Number(value))
        block->m_RecipeDirectory.SetValue(value);
    return 1;
}

int TOBlock::HasOwnBlockKeys(const DBlock* block, bool securityLevels)
{
    DKeyContainer* keys = block ? block->GetLocalKeys() : nullptr;
    POSITION p;
    for (DBase* k = keys ? keys->GetFirst(p) : nullptr; k; k = keys->GetNext(p)) {
        auto* key = static_cast<DKey*>(k);
        // A new key with the same number supplies the defaults to compare with, as they may differ
        // from one number to another.
        const DKey fresh(key->GetNo());
        const int action = key->m_Type.GetValue();
        // The signal is looked at when both keys have the action IO; with other actions a leftover
        // signal does not make the key the block's own.
        if (action != fresh.m_Type.GetValue() || (action == KeyAction::IO && key->m_IO.Compare(fresh.m_IO) != 0) ||
            (securityLevels && key->m_SecurityLevel.GetValue() != fresh.m_SecurityLevel.GetValue()))
            return 1;
    }
    return 0;
}

int TOBlock::ComputeHeaderSize(const DBlock* block, const DBlock& defaults)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    const int io = t->GetIORefSize(), color = t->GetColorValueSize();
    // The fixed sizes count twice, unlike in an alarm group. Together with the overheads this is
    // the whole size for a null block.
    int size = (t->GetFixedSizeC() + t->GetFixedSizeB() + t->GetFixedSizeA()) * 2 + 1;
    if (block) {
        // The casts serve the accessors, which are reached here through non-const references; the
        // code below only reads from both blocks.
        auto* b = const_cast<DBlock*>(block);
        auto* d = const_cast<DBlock*>(&defaults);
        // A field costs memory only if the model has it and its text differs from that of the
        // default block.
        auto differs = [&](DDataField& mine, DDataField& theirs) {
            return mine.IsSupportedByTerminal() && mine.GetText() != theirs.GetText();
        };
        if (differs(b->m_No, d->m_No))
            size += 3;
        // The cost follows the length: a name of four characters takes 7.
        if (differs(b->m_Name, d->m_Name))
            size += b->m_Name.GetText().GetLength() + 3;
        for (auto [mine, theirs] : {std::pair<DDataField*, DDataField*>{&b->m_IODisplay, &d->m_IODisplay},
                                    {&b->m_IOPrinter, &d->m_IOPrinter},
                                    {&b->m_IOPrCompl, &d->m_IOPrCompl}})
            if (differs(*mine, *theirs))
                size += io;
        if (differs(b->m_PrComplIOReset, d->m_PrComplIOReset))
            size += 2;
        if (differs(b->m_StatusWord, d->m_StatusWord))
            size += 3;
        // A password costs 3 whatever its length.
        if (differs(b->m_Password, d->m_Password))
            size += 3;
        if (differs(b->m_BgColor, d->m_BgColor))
            size += color;
        if (differs(b->m_FgColor, d->m_FgColor))
            size += color;
        // Compared by value, with the terminal's security level field deciding on support, not the
        // field itself as in differs.
        if (t->GetSecurityLevelField() && b->m_SecurityLevel.GetValue() != d->m_SecurityLevel.GetValue())
            size += 3;
        if (DKeyField* field = b->GetKeyField())
            if (TOKeyField* keyField = GetCurrentKeyFieldEncoder())
                size += keyField->GetSize(field);
        if (t->GetGraphicBlockEncoder())
            size += 2;
        if (b->GetCount() > 0)
            size += 3;
        // A graphic block pays for a directory other than 0 only, while a text block pays wherever
        // directories are supported.
        if (b->IsGraphicBlock() && SupportsRecipeDirectory() && b->m_RecipeDirectory.GetValue() != 0)
            size += 3;
        if (b->IsTextBlock() && SupportsRecipeDirectory())
            size += 3;
        if (differs(b->m_CursorColor, d->m_CursorColor))
            size += color;
        if (differs(b->m_CursorThickness, d->m_CursorThickness))
            size += 4;
        // Support of m_MailTo stands for all three mail fields here. The attachment costs its
        // length and 3, the recipients a flat 9.
        if (b->m_MailTo.IsSupportedByTerminal()) {
            if (b->m_MailAttach.GetText() != d->m_MailAttach.GetText())
                size += b->m_MailAttach.GetText().GetLength() + 3;
            if (b->m_MailTo.GetText() != d->m_MailTo.GetText())
                size += 9;
            if (b->m_MailToSignal.GetText() != d->m_MailToSignal.GetText())
                size += io;
        }
        // The block's keys: the whole key set once any key is not the
        // default of its number.
        TFKey* keySet = t->GetFunctionKeys2();
        // One changed key is enough to charge for the full set: with 12 keys and a signal size of
        // 4 that is 12 * (4 + 8) = 144.
        if (keySet && keySet->HasKeys() && HasOwnBlockKeys(b, t->GetSecurityLevelField() != nullptr))
            size += keySet->GetCount() * (io + 8);
    }
    return size + t->GetObjectOverheadB() + t->GetObjectOverheadA() + 1;
}

// ----- the models' general block encoders

int TOBlock_10::IsStatusOptionAllowed(int option, unsigned)
{
    // The block's number plays no part. 7 is allowed and 8 is not, so GetStatusOptionBit keeps
    // index 7 as it is.
    return option == 0 || option == 1 || option == 2 || option == 6 || option == 7 ? 1 : 0;
}

int TOBlock_12::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    // Adds option 5 to the set of TOBlock_10 and leaves the rest to it.
    return option == 5 ? 1 : TOBlock_10::IsStatusOptionAllowed(option, blockNo);
}

int TOBlock_40::IsStatusOptionAllowed(int option, unsigned)
{
    // Allows 3 without asking about touch keys, and refuses 4 for all blocks.
    return (option >= 0 && option <= 3) || option == 5 || option == 6 ? 1 : 0;
}

int TOBlock_K700::SupportsFgColor()
{
    Terminal* t = GetTerminal();
    // Without a terminal the colour counts as not supported.
    return t ? t->IsColor() : 0;
}

// Asks the foreground's method so that both colours get the same answer.
int TOBlock_K700::SupportsBgColor() { return SupportsFgColor(); }

namespace {

void setColors(DBlock* block, int background, int foreground)
{
    if (!block)
        return;
    block->m_BgColor.SetValue(background);
    block->m_FgColor.SetValue(foreground);
}

} // namespace

void TOBlock_K700_110::SetDefaults(DBlock* block)
{
    // Has to come first: the base version sets colours of its own, which would overwrite the pair
    // below.
    TOBlock_K700::SetDefaults(block);
    setColors(block, 1, 15);
}

int TOBlock_K700_120::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    // Needs a terminal without touch keys. Where 8 is allowed and 7 is not, GetStatusOptionBit
    // turns index 7 into 8.
    if (option == 8) {
        Terminal* t = GetTerminal();
        return t && !t->GetGrTouchKeyEncoder() ? 1 : 0;
    }
    return TOBlock_K700_110::IsStatusOptionAllowed(option, blockNo);
}

void TOBlock_K300::SetDefaults(DBlock* block)
{
    TOBlock_K700_120::SetDefaults(block);
    // Puts back the pair TOBlock starts with, white-on-model differences aside: background 15 and
    // foreground 0 replace whatever the base version set.
    setColors(block, 15, 0);
}

int TOBlock_K200::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    // Takes back the option 8 that TOBlock_K700_120 may allow; other options are answered by the
    // base class.
    return option == 8 ? 0 : TOBlock_K300::IsStatusOptionAllowed(option, blockNo);
}

int TOBlock_K200::GetMaxNameLength()
{
    Terminal* t = GetTerminal();
    TDisplay* display = t ? t->GetDisplay() : nullptr;
    // A name may be as long as a display line has columns; without a display the inherited limit
    // holds.
    return display ? display->GetColumns() : TOBlock_K300::GetMaxNameLength();
}

int TOBlock_K100::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    // Refuses 3 and 4 for all blocks, with or without touch keys, on top of what TOBlock_K200
    // refuses.
    return option == 3 || option == 4 ? 0 : TOBlock_K200::IsStatusOptionAllowed(option, blockNo);
}

void TOBlock_K610_600::SetDefaults(DBlock* block)
{
    TOBlock_K700_500::SetDefaults(block);
    setColors(block, 0, 0);
}

void TOBlock_TALVEN41_420::SetDefaults(DBlock* block)
{
    TOBlock_K610_600::SetDefaults(block);
    // Needed after the base call, which leaves both colours at 0.
    setColors(block, 15, 0);
}

// ----- the K900 header (layout 8)

int TOBlock_K900::EncodeHeader(TransferMessage* message, DBlock* block)
{
    if (!message || !block)
        return 0;
    const CString status(CFormat("%u", unsigned(block->m_StatusWord.GetValue())).c_str());
    // 0 marks a text block; any other kind, system blocks included, is sent as 1.
    const int graphic = block->GetTypeId() == kKindTextBlock ? 0 : 1;
    // The && chain is the layout: fields go out from left to right, and the first one that fails
    // ends the header. Colours are written without asking for a colour model, unlike in
    // WriteKHeaderStart, and DecodeHeader reads them in the same way.
    return message->WriteInt(block->m_No.GetValue()) && WriteText(message, block->m_Name) &&
           message->WriteUInt(uint32_t(block->m_BgColor.GetValue())) &&
           message->WriteUInt(uint32_t(block->m_FgColor.GetValue())) && WriteIO(message, block->m_IODisplay) &&
           WriteIO(message, block->m_IOPrinter) &&
           WriteResetIOPair(message, block->m_IOPrCompl, block->m_PrComplIOReset) &&
           message->WriteString(status.c_str()) && message->WriteUInt(uint32_t(block->m_SecurityLevel.GetValue())) &&
           message->WriteInt(graphic) && message->WriteUInt(uint32_t(GetRecordCount(block))) &&
           message->WriteUInt(uint32_t(block->m_CursorColor.GetValue())) &&
           message->WriteUInt(uint32_t(block->m_CursorThickness.GetValue())) &&
           message->WriteUInt(uint32_t(block->m_PreloadBlockNo.GetValue())) && EncodeBlockKeys(message, block) &&
           EncodeMailTail(message, block);
}

int TOBlock_K900::DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic)
{
    isGraphic = 0;
    if (!message || !block)
        return 0;
    KeepingReader read(message);
    int value = 0;
    CString text;
    // Stores a number if one arrived and otherwise leaves the field as it is. The field must be a
    // DUnsigned, since the cast is unchecked.
    auto number = [&](DDataField& field) {
        if (read.Number(value))
            static_cast<DUnsigned&>(field).SetValue(value);
    };
    number(block->m_No);
    if (read.Text(text))
        block->m_Name.FromString(text.c_str());
    number(block->m_BgColor);
    number(block->m_FgColor);
    for (DDataField* io :
         {static_cast<DDataField*>(&block->m_IODisplay), static_cast<DDataField*>(&block->m_IOPrinter)})
        if (read.Text(text))
            io->FromString(TextToIOAddress(text.c_str()).c_str());
    ReadResetIOPair(message, block->m_IOPrCompl, block->m_PrComplIOReset);
    number(block->m_StatusWord);
    if (read.Number(value))
        block->m_SecurityLevel.SetValue(value);
    int32_t type = 1;
    // Read directly because a missing or empty type has a meaning of its own: it counts as
    // graphic, and an explicit 0 alone makes a text block.
    const bool typeRead = message->ReadInt(type) && !message->LastFieldEmpty();
    isGraphic = typeRead && type == 0 ? 0 : 1;
    if (!isGraphic)
        if (auto* textBlock = dynamic_cast<DTextBlock*>(block))
            textBlock->m_ScreenSize.SetValue(DFScreenSize::Report);
    // Read to step over the field; without this the cursor colour would receive the count.
    read.Number(value); // the record count
    number(block->m_CursorColor);
    number(block->m_CursorThickness);
    // The message has no field for m_PreloadBlock, so it is derived from the number: 7 switches
    // the background block on, 0 switches it off.
    if (read.Number(value)) {
        block->m_PreloadBlockNo.SetValue(value);
        block->m_PreloadBlock.SetValue(value > 0 ? 1 : 0);
    }
    // Failed key records end the decoding before the mail fields, whose place in the message is
    // then no longer certain, and before the size is counted.
    if (!DecodeBlockKeys(message, block))
        return 0;
    DecodeMailTail(message, block);
    message->m_bytesSent += uint32_t(GetSize(block));
    return 1;
}

int TOBlock_K900::EncodeBlockKeys(TransferMessage* message, DBlock* block)
{
    int first = 0, last = -1;
    // A model without block keys succeeds with nothing written; otherwise the whole range goes out
    // in one run, not split after eight keys.
    return !GetBlockKeyRange(first, last) || WriteKeys(message, block, first, last);
}

int TOBlock_K900::DecodeBlockKeys(TransferMessage* message, DBlock* block)
{
    int first = 0, last = -1;
    // Must give the same answer as EncodeBlockKeys for the same model, or the mail fields would be
    // read from the wrong place.
    return !GetBlockKeyRange(first, last) || ReadKeys(message, block, first, last);
}
