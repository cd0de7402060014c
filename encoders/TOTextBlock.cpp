/*
 * Turns text blocks into transfer messages and back, and holds the header layouts, limits and
 * defaults of the terminal models. A body travels either as a character stream with embedded
 * records, where an object's cell follows from what came before it, or as one record per object or
 * character. Both ways track a row and column through Advance, which must count alike when writing
 * and reading. Model classes build on one another: an override usually calls its parent first and
 * then adds header fields or replaces single defaults and options.
 */
#include "encoders/TOTextBlock.h"

#include "docmodel/DFScreenSize.h"
#include "docmodel/ErrorCodes.h"
#include "encoders/TOSetup.h"
#include "encoders/TOTxObject.h"
#include "platform/base/Collections.h"
#include "project/DBlock.h"
#include "project/DTextBlock.h"
#include "screenobjects/DTxStatic.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// kErrAccepted is not 0 but still counts as passed, so results are tested with this and not
// against 0.
bool textBlockFailed(int code) { return code != 0 && code != kErrAccepted; }

bool textBlockIs(const DDataField* field, const char* key)
{
    return field && std::strcmp(field->GetKeyword(), key) == 0;
}

// The text objects of a block in block order, up to the end-of-block
// marker.
std::vector<DTxObject*> textObjectsOf(DBlock* block)
{
    std::vector<DTxObject*> list;
    if (!block)
        return list;
    POSITION p;
    for (DBase* child = block->GetFirst(p); child; child = block->GetNext(p)) {
        auto* o = dynamic_cast<DTxObject*>(child);
        if (!o)
            continue;
        if (o->IsEndOfBlock())
            break;
        list.push_back(o);
    }
    return list;
}

unsigned widthOf(const DBlock* block)
{
    // A block that is not a text block gets 0, the same value as a text block whose rows end with
    // a line break.
    auto* text = dynamic_cast<const DTextBlock*>(block);
    return text ? text->GetBlockWidth() : 0;
}

TDisplay* textBlockDisplayOf(Terminal* t) { return t ? t->GetDisplay() : nullptr; }

bool textBlockHasTouchKeys(Terminal* t) { return t && t->GetGrTouchKeyEncoder(); }

void textBlockSetColors(DBlock* block, int background, int foreground)
{
    block->m_BgColor.SetValue(background);
    block->m_FgColor.SetValue(foreground);
}

void setScreenSize(DBlock* block, int entry)
{
    if (auto* text = dynamic_cast<DTextBlock*>(block))
        text->m_ScreenSize.SetValue(entry);
}

} // namespace

// ----- TOTextBlock

int TOTextBlock::Write(TransferMessage* message, DBase* object)
{
    return WriteBody(message, dynamic_cast<DBlock*>(object));
}

int TOTextBlock::Read(TransferMessage* message, DBase* object)
{
    return ReadBody(message, dynamic_cast<DBlock*>(object));
}

int TOTextBlock::IsFieldApplicable(const DDataField* field)
{
    if (textBlockIs(field, "Blockwidth"))
        return SupportsBlockWidth();
    if (textBlockIs(field, "ScreenSize"))
        return SupportsScreenSize();
    return TOBlock::IsFieldApplicable(field);
}

// Both limits are themselves allowed: with a range of 1 to 99, 0 is too small and 100 too large.
// Without a terminal there is no range and the number passes. The field must be a DUnsigned, since
// the cast is not checked.
int TOTextBlock::ValidateNo(const DDataField& number)
{
    Terminal* t = GetTerminal();
    const int no = static_cast<const DUnsigned&>(number).GetValue();
    if (!t)
        return 0;
    if (no > t->GetMaxUserBlockNo())
        return kErrValueTooLarge;
    return no < t->GetMinUserBlockNo() ? kErrValueTooSmall : 0;
}

int TOTextBlock::SupportsScreenSize()
{
    TDisplay* display = textBlockDisplayOf(GetTerminal());
    return display && display->HasAltScreenSize() ? 1 : 0;
}

int TOTextBlock::VerifyTextBlock(DBlock* block, DDataField*& out)
{
    // The general check comes first, and its failure is returned with the field it put into out.
    // The width is looked at only if the model supports one; out is then pointed at the width
    // field.
    const int code = Verify(block, out);
    if (textBlockFailed(code))
        return code;
    auto* text = dynamic_cast<DTextBlock*>(block);
    if (text && SupportsBlockWidth()) {
        const int width = ValidateBlockWidth(text->m_BlockWidth);
        if (textBlockFailed(width)) {
            out = &text->m_BlockWidth;
            return width;
        }
    }
    return code;
}

int TOTextBlock::ValidateScreenSize(const DDataField& candidate)
{
    TDisplay* display = textBlockDisplayOf(GetTerminal());
    // With no second screen size there is nothing to choose, so the candidate is accepted without
    // being looked at.
    if (!display || !display->HasAltScreenSize())
        return kErrAccepted;
    const auto* size = dynamic_cast<const DFScreenSize*>(&candidate);
    if (!size)
        return kErrValueOutOfRange;
    if (size->GetValue() == DFScreenSize::Report)
        return 0;
    // Rows and columns must match the same screen. With 8x40 as the standard and 4x20 as the
    // alternative size, 4x20 passes, but 4x40 mixes the two and is out of range.
    const int rows = size->GetRows(), columns = size->GetColumns();
    if (rows == display->GetRows() && columns == display->GetColumns())
        return 0;
    if (rows == display->GetAltScreenRows() && columns == display->GetAltScreenColumns())
        return 0;
    return kErrValueOutOfRange;
}

int TOTextBlock::GetBlockTypeCode(DBlock* block)
{
    auto* text = dynamic_cast<DTextBlock*>(block);
    // A block that is not a text block is encoded with a default screen size and the flag 1. What
    // number this gives is up to the model's EncodeBlockType: 1 in the general version, 0 for the
    // K300.
    const DFScreenSize size = text ? DFScreenSize(text->m_ScreenSize) : DFScreenSize();
    return EncodeBlockType(size, text ? 0 : 1);
}

void TOTextBlock::ResetTextDefaults(DBlock* block)
{
    // If the general defaults cannot be set, the text fields stay untouched too.
    if (!SetGeneralDefaults(block))
        return;
    auto* text = dynamic_cast<DTextBlock*>(block);
    if (!text)
        return;
    text->m_BlockWidth.SetValue(0);
    if (TDisplay* display = textBlockDisplayOf(GetTerminal()))
        text->m_ScreenSize.SetFromRowsColumns(display->GetRows(), display->GetColumns());
}

int TOTextBlock::EncodeBlockType(const DFScreenSize&, int graphicOrSystem) { return graphicOrSystem ? 1 : 0; }

// In this general form any value but 0 means graphic, and the screen size falls back to Report
// because the code carries none. The K300 reads the value the other way round.
void TOTextBlock::DecodeBlockType(int value, DFScreenSize& size, int& isGraphic)
{
    size.SetValue(DFScreenSize::Report);
    isGraphic = value != 0 ? 1 : 0;
}

// ----- headers

int TOTextBlock::WriteBasicHeader(TransferMessage* message, DBlock* block)
{
    if (!message || !block)
        return 0;
    // A width of 0 travels as the word EOL and not as a number; DecodeHeader turns that word back
    // into 0.
    const unsigned width = widthOf(block);
    const auto writeWidth = [&] {
        return width == 0 ? message->WriteString("EOL") : message->WriteInt(int32_t(width));
    };
    // The order is the format: DecodeHeader takes the fields by position. The chain stops at the
    // first write that fails, so nothing is sent after a gap.
    return message->WriteInt(block->m_No.GetValue()) && WriteIO(message, block->m_IODisplay) &&
           WriteIO(message, block->m_IOPrinter) && writeWidth() && WriteIO(message, block->m_IOPrCompl) &&
           message->WriteString(YesNoText(block->m_PrComplIOReset)) && WriteStatus(message, block);
}

int TOTextBlock::WritePasswordAndKeys(TransferMessage* message, DBlock* block)
{
    if (SupportsPassword() && !WriteText(message, block->m_Password))
        return 0;
    // The range starts out empty. A model without block keys makes GetBlockKeyRange return false,
    // which counts as success with no keys written; ReadAllKeys does the same on the way back.
    int first = 0, last = -1;
    return !GetBlockKeyRange(first, last) || WriteKeys(message, block, first, last);
}

int TOTextBlock::ReadAllKeys(TransferMessage* message, DBlock* block)
{
    int first = 0, last = -1;
    return !GetBlockKeyRange(first, last) || ReadKeys(message, block, first, last);
}

int TOTextBlock::EncodeHeader(TransferMessage* message, DBlock* block) { return WriteBasicHeader(message, block); }

int TOTextBlock::DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic)
{
    isGraphic = 0;
    if (!message || !block)
        return 0;
    // The number is taken even when it arrives empty; without it there is
    // no header.
    uint32_t no = 0;
    if (!message->ReadUInt(no))
        return 0;
    block->m_No.SetValue(int(no));
    CString text;
    // From here on a field that cannot be read leaves the block's present value as it is, and
    // decoding goes on to the next one. Only the missing number above makes the header fail.
    if (message->ReadString(text))
        block->m_IODisplay.FromString(text.c_str());
    if (message->ReadString(text))
        block->m_IOPrinter.FromString(text.c_str());
    if (message->ReadString(text)) {
        // EOL, text that is not a number and a negative number all end up as width 0, that is,
        // rows ended by line breaks. The clamp has to come before the cast, or -1 would become a
        // huge unsigned width.
        const int width = text == "EOL" ? 0 : std::atoi(text.c_str());
        if (auto* textBlock = dynamic_cast<DTextBlock*>(block))
            textBlock->SetBlockWidth(unsigned(std::max(width, 0)));
    }
    if (message->ReadString(text))
        block->m_IOPrCompl.FromString(text.c_str());
    if (message->ReadString(text))
        block->m_PrComplIOReset.SetValue(IsYesText(text.c_str()));
    if (message->ReadString(text))
        block->m_StatusWord.SetValue(int(std::strtoul(text.c_str(), nullptr, 10) & 0xFFFF));
    if (message->ReadString(text))
        block->m_Password.FromString(text.c_str());
    return 1;
}

int TOTextBlock_50_3::EncodeHeader(TransferMessage* message, DBlock* block)
{
    return WriteBasicHeader(message, block) && WritePasswordAndKeys(message, block);
}

int TOTextBlock_50_3::DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic)
{
    // The general header has already taken the password, so only the keys are left to read.
    return TOTextBlock::DecodeHeader(message, block, isGraphic) && ReadAllKeys(message, block);
}

int TOTextBlock_90::EncodeHeader(TransferMessage* message, DBlock* block)
{
    if (!TOTextBlock_50_3::EncodeHeader(message, block))
        return 0;
    // The type code follows the keys, where DecodeHeader looks for it.
    return message->WriteInt(GetBlockTypeCode(block)) && message->WriteInt(1);
}

int TOTextBlock_90::DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic)
{
    if (!TOTextBlock_50_3::DecodeHeader(message, block, isGraphic))
        return 0;
    uint32_t graphic = 0;
    // If no type can be read, isGraphic stays 0 as the general header set it, and the block counts
    // as a text block.
    if (message->ReadUInt(graphic))
        isGraphic = graphic != 0 ? 1 : 0;
    return 1;
}

// ----- the character stream

void TOTextBlock::Advance(unsigned width, char c, unsigned& row, unsigned& col)
{
    if (width == 0) {
        if (c == '\x0D') {
            ++row;
            col = 0;
        } else {
            ++col;
        }
        return;
    }
    if (++col >= width) {
        ++row;
        col = 0;
    }
}

char TOTextBlock::StreamChar(const TransferMessage* message, char c)
{
    // The line break goes as it is; a byte that would start a record or end
    // the data goes as a blank (the project check reports it).
    return c == '\x0D' || IsRecordChar(c, message->GetRecordEndChar()) ? c : ' ';
}

int TOTextBlock::WriteStreamChar(TransferMessage* message, char c)
{
    for (;;) {
        // If the character does not fit, the full message is flushed and the same character is
        // tried again, so none is lost at a frame boundary. If it does not fit into an empty
        // message either, flushing cannot help, and the state is set to error instead of looping
        // on.
        if (message->AppendChar(uint8_t(c), false)) {
            ++message->m_bytesSent;
            return 1;
        }
        if (message->GetDataLength() == 0) {
            message->m_state = TS_ERROR;
            return 0;
        }
        if (!message->Flush(0, true))
            return 0;
    }
}

int TOTextBlock::WriteBody(TransferMessage* message, DBlock* block)
{
    if (!message || !block || !BeginBlockMessage(message, block))
        return 0;
    const unsigned width = widthOf(block);
    unsigned row = 0, col = 0;
    for (DTxObject* o : textObjectsOf(block)) {
        // Fills the gap up to the object, as the stream holds no positions. At width 20, going
        // from row 0, column 18 to row 1, column 3 takes 2 + 3 = 5 blanks; with width 0 it takes
        // one line break and 3 blanks. An object that starts before the current position gets no
        // filling and follows at once.
        while (row < o->GetRow() || (row == o->GetRow() && col < o->GetCol())) {
            // Blanks reach the object's cell; in an unwrapped block they
            // never reach a later row, a line break does.
            const char c = width == 0 && row < o->GetRow() ? '\x0D' : ' ';
            if (!WriteStreamChar(message, c))
                return 0;
            Advance(width, c, row, col);
        }
        if (o->IsStaticChar()) {
            if (!WriteStreamChar(message, StreamChar(message, static_cast<DTxStaticChar*>(o)->GetChar())))
                return 0;
        } else if (o->IsStaticString()) {
            // Characters are counted in m_bytesSent by WriteStreamChar; only the record branch
            // below adds its size by hand.
            const CString& text = static_cast<DTxStaticString*>(o)->GetText();
            for (int i = 0; i < text.GetLength(); ++i)
                if (!WriteStreamChar(message, StreamChar(message, text[i])))
                    return 0;
        } else if (!o->IsStaticText()) {
            // A dynamic object: its record between two record ends.
            if (!WriteObjectRecord(message, o, 1))
                return 0;
            message->m_bytesSent += uint32_t(GetEncoderSize(o));
        }
        // The end is asked of the object and not counted through Advance, since a dynamic object
        // takes up cells that were not written as characters.
        row = o->GetEndRowFor(width);
        col = o->GetEndColFor(width);
    }
    return EndBlockMessage(message, block);
}

int TOTextBlock::AddReceived(TransferMessage* message, DBlock* block, DBase* object)
{
    // Takes over the object at once, so it is deleted whenever it is refused. The pointer must not
    // be null. Ownership goes to the block only after AddTailNoSize has succeeded, which is why
    // that call stands last in the condition and release comes after it.
    std::unique_ptr<DBase> owned(object);
    auto* c = dynamic_cast<DTxStaticChar*>(object);
    // Blanks are not kept as objects; the gap between positions stands for them.
    if ((c && c->GetChar() == ' ') || !block->AcceptsType(object->GetTypeId()) || !block->AddTailNoSize(object)) {
        ++message->m_skippedRecords;
        return 0;
    }
    owned.release();
    message->m_bytesSent += uint32_t(GetEncoderSize(object));
    return 1;
}

int TOTextBlock::ReadBody(TransferMessage* message, DBlock* block)
{
    Terminal* t = GetTerminal();
    if (!message || !block || !t)
        return 0;
    const unsigned width = widthOf(block);
    // A block that goes on in a further frame goes on after its last object.
    unsigned row = 0, col = 0;
    if (message->GetFrameNumber() != 0) {
        POSITION p;
        if (auto* last = dynamic_cast<DTxObject*>(block->GetLast(p))) {
            row = last->GetEndRowFor(width);
            col = last->GetEndColFor(width);
        }
    }
    const uint8_t recordEnd = message->GetRecordEndChar();
    for (;;) {
        const uint8_t next = message->PeekByte();
        // The byte is only peeked at, so an end mark is still in the message when the loop ends.
        // Running out of data also counts as a proper end and returns 1.
        if (message->GetReadRemaining() <= 0 || next == 0 || next == message->GetEndMarkChar())
            return 1;
        uint8_t byte = 0;
        message->ReadRawByte(byte);
        if (byte != recordEnd) {
            // A blank makes no object but still moves the position below; otherwise everything
            // after it would land too far left.
            if (byte != ' ') {
                auto* c = new (std::nothrow) DTxStaticChar(char(byte), row, col);
                if (!c || !block->AddTailNoSize(c)) {
                    delete c;
                    message->m_state = TS_MEMORY_FAILED;
                    return 0;
                }
            }
            Advance(width, char(byte), row, col);
            ++message->m_bytesSent;
            continue;
        }
        char code[81] = {};
        if (message->ReadField(code, sizeof code)) {
            // A record end byte opens a record here: its code picks the object, and Upload fills
            // it. A code that yields no object goes to PassUnmadeRecord, which decides whether
            // reading may go on.
            std::unique_ptr<DBase> object = t->CreateObjectForRecordCode(code);
            if (!object) {
                if (!PassUnmadeRecord(message, code))
                    return 0;
            } else if (object->Upload(message)) {
                object->ComputeSize();
                if (auto* o = dynamic_cast<DTxObject*>(object.get())) {
                    // The object is placed where the stream stands, whatever row and column it
                    // held after Upload. The position moves on before AddReceived, so an object
                    // that gets refused still takes up its cells and later text stays in place.
                    o->SetRow(row);
                    o->SetCol(col);
                    row = o->GetEndRowFor(width);
                    col = o->GetEndColFor(width);
                }
                AddReceived(message, block, object.release());
            } else {
                ++message->m_skippedRecords; // a damaged record
            }
        }
        // Done whatever became of the record, so that the next round starts behind it and does not
        // take its rest for text.
        message->SkipToRecordEnd();
    }
}

// ----- records

int TOTextBlock::ReadRecords(TransferMessage* message, DBlock* block)
{
    Terminal* t = GetTerminal();
    if (!message || !block || !t)
        return 0;
    char code[81] = {};
    while (ReadNextRecordCode(message, code, true)) {
        std::unique_ptr<DBase> object = t->CreateObjectForRecordCode(code);
        // An object whose type has no encoder on this terminal is passed over before Upload is
        // tried.
        if (!object || !t->GetEncoder(object->GetTypeId())) {
            ++message->m_skippedRecords;
        } else if (object->Upload(message)) {
            object->ComputeSize();
            AddReceived(message, block, object.release());
        } else {
            ++message->m_skippedRecords; // a damaged record
        }
        message->SkipToRecordEnd();
    }
    // The VOX90 models send the static text after the dynamic objects.
    if (auto* text = dynamic_cast<DTextBlock*>(block))
        text->SortByPosition();
    return 1;
}

int TOTextBlock::SendsLineBreaks()
{
    Terminal* t = GetTerminal();
    auto* setup = dynamic_cast<TOSetup*>(t ? t->GetSetupEncoder() : nullptr);
    // Line breaks are held back only if the terminal has a TOSetup encoder that sends once. With
    // no terminal, or with another setup encoder, they are sent.
    return setup && setup->SendsOnce() ? 0 : 1;
}

// Blanks get no record: when each character carries its own position, a gap needs nothing to fill
// it.
int TOTextBlock::IsSentChar(char c)
{
    if (c == ' ')
        return 0;
    return c != '\x0D' || SendsLineBreaks() ? 1 : 0;
}

int TOTextBlock_90::Write(TransferMessage* message, DBase* object)
{
    return WriteRecords(message, dynamic_cast<DBlock*>(object));
}

int TOTextBlock_90::WriteRecords(TransferMessage* message, DBlock* block)
{
    if (!message || !block || !BeginBlockMessage(message, block))
        return 0;
    const std::vector<DTxObject*> objects = textObjectsOf(block);
    // Two passes over the same list: dynamic objects first, then static text. ReadRecords relies
    // on sorting to bring the two groups together again.
    for (DTxObject* o : objects) {
        if (o->IsStaticText())
            continue;
        if (!WriteObjectRecord(message, o))
            return 0;
        message->m_bytesSent += uint32_t(GetEncoderSize(o));
    }
    const unsigned width = widthOf(block);
    for (DTxObject* o : objects) {
        if (o->IsStaticChar()) {
            if (!IsSentChar(static_cast<DTxStaticChar*>(o)->GetChar()))
                continue;
            if (!WriteObjectRecord(message, o))
                return 0;
            message->m_bytesSent += uint32_t(o->GetSize());
        } else if (o->IsStaticString()) {
            // One static character per character that travels.
            const CString& text = static_cast<DTxStaticString*>(o)->GetText();
            // The position is counted for characters that are not sent as well. AB C starting in
            // column 0 gives records for columns 0, 1 and 3; the blank only moves the column.
            unsigned row = o->GetRow(), col = o->GetCol();
            for (int i = 0; i < text.GetLength(); ++i) {
                const char c = text[i];
                if (IsSentChar(c)) {
                    DTxStaticChar single(c, row, col);
                    if (!WriteObjectRecord(message, &single))
                        return 0;
                    message->m_bytesSent += uint32_t(o->GetSize());
                }
                Advance(width, c, row, col);
            }
        }
    }
    return EndBlockMessage(message, block);
}

int TOTextBlock_90::GetMaxEolRowLength(DBlock* block) { return widthOf(block) == 0 ? 150 : 0; }

// ----- the first models' options and widths

int TOTextBlock_10::IsStatusOptionAllowed(int option, unsigned)
{
    return option == 0 || option == 1 || option == 2 || option == 6 || option == 7 ? 1 : 0;
}

// Width 0 would mean rows ended by line breaks, which this model's check refuses; a fixed width is
// needed.
int TOTextBlock_10::ValidateBlockWidth(const DDataField& width)
{
    return static_cast<const DUnsigned&>(width).GetValue() == 0 ? kErrEntryNotValid : 0;
}

// Adds option 5 to those of the model it falls back on.
int TOTextBlock_12::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    return option == 5 ? 1 : TOTextBlock_10::IsStatusOptionAllowed(option, blockNo);
}

int TOTextBlock_40::IsStatusOptionAllowed(int option, unsigned)
{
    // A list of its own that does not ask a parent: 4 and 7 are refused, 5 is allowed.
    return (option >= 0 && option <= 3) || option == 5 || option == 6 ? 1 : 0;
}

int TOTextBlock_40::ValidateBlockWidth(const DDataField& width)
{
    return static_cast<const DUnsigned&>(width).GetValue() == 0 ? kErrEntryNotValid : 0;
}

// ----- the K series

int TOTextBlock_K700::GetSize(const DBase* object)
{
    Terminal* t = GetTerminal();
    // Only a terminal that reports no object sizes gets the flat value. Otherwise, and also
    // without a terminal, the header is sized against a new text block, whose values serve as the
    // defaults.
    if (t && !t->HasObjectMemorySizes())
        return 300;
    DTextBlock defaults;
    return ComputeHeaderSize(dynamic_cast<const DBlock*>(object), defaults);
}

int TOTextBlock_K700::SupportsBgColor()
{
    Terminal* t = GetTerminal();
    return t ? t->IsColor() : 0;
}

int TOTextBlock_K700::SupportsFgColor() { return SupportsBgColor(); }

int TOTextBlock_K700::ValidateBgColor(const DDataField& color) { return ValidateCursorColor(color); }

int TOTextBlock_K700::ValidateFgColor(const DDataField& color) { return ValidateCursorColor(color); }

int TOTextBlock_K700::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    if (option == 6)
        return textBlockHasTouchKeys(GetTerminal()) ? 0 : 1;
    return TOTextBlock_90_11::IsStatusOptionAllowed(option, blockNo);
}

int TOTextBlock_K700::VerifyTextBlock(DBlock* block, DDataField*& out)
{
    const int code = TOTextBlock_90_11::VerifyTextBlock(block, out);
    if (textBlockFailed(code) || !block)
        return code;
    // Reduces an accepted result to 0, so that the conditions below fire on real failures only,
    // and points out at the field at fault. The first failing field ends the check.
    auto check = [&](int result, DDataField& field) {
        if (textBlockFailed(result))
            out = &field;
        return textBlockFailed(result) ? result : 0;
    };
    if (const int bg = check(ValidateBgColor(block->m_BgColor), block->m_BgColor))
        return bg;
    if (const int fg = check(ValidateFgColor(block->m_FgColor), block->m_FgColor))
        return fg;
    Terminal* t = GetTerminal();
    if (TField* level = t ? t->GetSecurityLevelField() : nullptr)
        if (const int result = check(level->Check(block->m_SecurityLevel), block->m_SecurityLevel))
            return result;
    return 0;
}

void TOTextBlock_K700::ResetTextDefaults(DBlock* block)
{
    if (!SetGeneralDefaults(block))
        return;
    // Subclasses call this first and then set their own colours over these, so the last call in
    // the chain decides.
    textBlockSetColors(block, 15, 0);
    block->m_SecurityLevel.SetValue(0);
    if (auto* text = dynamic_cast<DTextBlock*>(block))
        text->m_BlockWidth.SetValue(0);
}

void TOTextBlock_K700::ReadTypeAndCount(TransferMessage* message, DBlock* block, int& isGraphic)
{
    Terminal* t = GetTerminal();
    KeepingReader read(message);
    int value = 0;
    // The type is read only if the terminal sends it; reading it regardless would take the record
    // count for the type. If it is absent, isGraphic keeps what the caller set: 1 for the K700, 0
    // for the K300.
    if (t && t->SendsBlockTypeAndCount() && read.Number(value)) {
        auto* text = dynamic_cast<DTextBlock*>(block);
        // Takes the screen size for a block that is not a text block, so that isGraphic can still
        // be decoded.
        DFScreenSize scratch;
        DecodeBlockType(value, text ? static_cast<DFScreenSize&>(text->m_ScreenSize) : scratch, isGraphic);
    }
    read.Number(value); // the record count
}

int TOTextBlock_K700::EncodeHeader(TransferMessage* message, DBlock* block)
{
    return WriteKHeaderAndKeys(message, block, true);
}

int TOTextBlock_K700::DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic)
{
    isGraphic = 1;
    if (!ReadKHeaderAndKeys(message, block, true))
        return 0;
    ReadTypeAndCount(message, block, isGraphic);
    return 1;
}

int TOTextBlock_K700::ReadKHeaderAndKeys(TransferMessage* message, DBlock* block, bool firstEight)
{
    if (!message || !block)
        return 0;
    // The defaults must go in before anything is read: they fill the fields that the message
    // leaves out, and set later they would wipe out what had arrived.
    ResetTextDefaults(block);
    ReadKHeaderStart(message, block);
    int first = 0, last = -1;
    GetBlockKeyRange(first, last);
    // With firstEight only the first eight keys are read here: of a range from 1 to 12, keys 1 to
    // 8. TOTextBlock_K700_200 reads 9 to 12 after its cursor and preload fields.
    return ReadKeys(message, block, first, firstEight ? first + 7 : last);
}

int TOTextBlock_K700::WriteCounted(TransferMessage* message, DBase* object, int size)
{
    if (!WriteObjectRecord(message, object))
        return 0;
    message->m_bytesSent += uint32_t(size);
    return 1;
}

int TOTextBlock_K700::WriteStaticChar(TransferMessage* message, DTxStaticChar* c)
{
    // A character that is not sent counts as success, so that Write does not break off at it.
    return !IsSentChar(c->GetChar()) || WriteCounted(message, c, c->GetSize());
}

int TOTextBlock_K700::WriteStaticString(TransferMessage* message, DTxStaticString* s)
{
    const CString& text = s->GetText();
    // Rows wrap at the string's own line width, not at a width passed in from the block.
    const unsigned width = s->GetLineWidth();
    unsigned row = s->GetRow(), col = s->GetCol();
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (IsSentChar(c)) {
            DTxStaticChar single(c, row, col);
            if (!WriteCounted(message, &single, GetEncoderSize(&single)))
                return 0;
        }
        Advance(width, c, row, col);
    }
    return 1;
}

int TOTextBlock_K700::Write(TransferMessage* message, DBase* object)
{
    auto* block = dynamic_cast<DBlock*>(object);
    if (!message || !block || !BeginBlockMessage(message, block))
        return 0;
    // One pass in block order, unlike the two passes of the 90 model. Static text that is neither
    // a character nor a string writes nothing and leaves written at 1.
    for (DTxObject* o : textObjectsOf(block)) {
        int written = 1;
        if (o->IsStaticChar())
            written = WriteStaticChar(message, static_cast<DTxStaticChar*>(o));
        else if (o->IsStaticString())
            written = WriteStaticString(message, static_cast<DTxStaticString*>(o));
        else if (!o->IsStaticText())
            written = WriteCounted(message, o, GetEncoderSize(o));
        if (!written)
            return 0;
    }
    return EndBlockMessage(message, block);
}

int TOTextBlock_K700::CountTextRecords(DBlock* block)
{
    int count = 0;
    POSITION p;
    for (DBase* child = block ? block->GetFirst(p) : nullptr; child; child = block->GetNext(p)) {
        auto* o = dynamic_cast<DTxObject*>(child);
        if (o && o->IsStaticString()) {
            const CString& text = static_cast<DTxStaticString*>(o)->GetText();
            for (int i = 0; i < text.GetLength(); ++i)
                if (text[i] != ' ' && text[i] != '\x0D')
                    ++count;
        } else if (!(o && o->IsStaticChar() && o->IsLineBreak())) {
            ++count;
        }
    }
    return count;
}

namespace {

// The rows of a static string as strings of their own; they are deleted
// with the list.
struct Lines {
    explicit Lines(const DTxStaticString& s) { s.SplitIntoLines(list); }
    ~Lines()
    {
        // GetNext moves p on before the string is deleted. The list holds bare pointers and would
        // not free the strings itself.
        for (POSITION p = list.GetHeadPosition(); p;)
            delete static_cast<DTxStaticString*>(list.GetNext(p));
    }
    // A copy would hold the same pointers and delete the strings a second time.
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    CObList list;
};

} // namespace

int TOTextBlock_K700_110::CountTextRecords(DBlock* block)
{
    int count = 0;
    POSITION p;
    for (DBase* child = block ? block->GetFirst(p) : nullptr; child; child = block->GetNext(p)) {
        auto* o = dynamic_cast<DTxObject*>(child);
        if (o && o->IsStaticString())
            count += Lines(*static_cast<DTxStaticString*>(o)).list.GetCount();
        else if (!(o && o->IsStaticChar() && o->IsLineBreak()))
            ++count;
    }
    return count;
}

int TOTextBlock_K700_110::WriteStaticChar(TransferMessage* message, DTxStaticChar* c)
{
    if (!IsSentChar(c->GetChar()))
        return 1;
    // A one-character static string in the character's cell, with the
    // character's own library entry.
    DTxStaticString single;
    single.m_Text.AssignFromField(c->m_Text, 1);
    single.SetRow(c->GetRow());
    single.SetCol(c->GetCol());
    // The size has to be computed after the text is set, as WriteCounted adds it to the bytes
    // sent.
    single.ComputeSize();
    return WriteCounted(message, &single, single.GetSize());
}

int TOTextBlock_K700_110::WriteStaticString(TransferMessage* message, DTxStaticString* s)
{
    // A string in a multi-language project goes out whole as one record; otherwise there is one
    // record per row.
    if (DTextBlock::IsMultiLanguage())
        return WriteCounted(message, s, s->GetSize());
    Lines lines(*s);
    for (POSITION p = lines.list.GetHeadPosition(); p;) {
        auto* line = static_cast<DTxStaticString*>(lines.list.GetNext(p));
        line->ComputeSize();
        if (!WriteCounted(message, line, line->GetSize()))
            return 0;
    }
    return 1;
}

void TOTextBlock_K700_110::ResetTextDefaults(DBlock* block)
{
    TOTextBlock_K700::ResetTextDefaults(block);
    if (block)
        textBlockSetColors(block, 1, 15);
}

int TOTextBlock_K700_120::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    // Option 8 is tied to touch keys in the same way as option 6 in the K700 class.
    if (option == 8)
        return textBlockHasTouchKeys(GetTerminal()) ? 0 : 1;
    return TOTextBlock_K700_110::IsStatusOptionAllowed(option, blockNo);
}

int TOTextBlock_K700_200::GetSize(const DBase* object)
{
    const int size = TOTextBlock_K700_120::GetSize(object);
    const auto* block = dynamic_cast<const DBlock*>(object);
    // A preload block number other than 0 takes 3 more bytes; a null object gets the inherited
    // size alone.
    return block && block->m_PreloadBlockNo.GetValue() != 0 ? size + 3 : size;
}

int TOTextBlock_K700_200::EncodeHeader(TransferMessage* message, DBlock* block)
{
    return TOTextBlock_K700_120::EncodeHeader(message, block) && WriteCursorKeysAndMailTail(message, block);
}

int TOTextBlock_K700_200::DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic)
{
    if (!TOTextBlock_K700_120::DecodeHeader(message, block, isGraphic))
        return 0;
    KeepingReader read(message);
    int value = 0;
    // The numbers come in a fixed order: cursor colour, cursor thickness, preload block. One that
    // cannot be read leaves its field at the default set earlier.
    if (read.Number(value))
        block->m_CursorColor.SetValue(value);
    if (read.Number(value))
        block->m_CursorThickness.SetValue(value);
    if (read.Number(value)) {
        block->m_PreloadBlockNo.SetValue(value);
        // The flag is not sent but derived from the number: 12 turns preloading on, 0 turns it
        // off.
        block->m_PreloadBlock.SetValue(value > 0 ? 1 : 0);
    }
    int first = 0, last = -1;
    GetBlockKeyRange(first, last);
    // The parent header has read the first eight keys, so this goes on with the ninth.
    if (!ReadKeys(message, block, first + 8, last))
        return 0;
    ReadGeneralMailTail(message, block);
    return 1;
}

void TOTextBlock_K610_600::ResetTextDefaults(DBlock* block)
{
    TOTextBlock_K700_200::ResetTextDefaults(block);
    if (block)
        textBlockSetColors(block, 0, 15);
}

void TOTextBlock_TALVEN41_420::ResetTextDefaults(DBlock* block)
{
    TOTextBlock_K610_600::ResetTextDefaults(block);
    if (block)
        textBlockSetColors(block, 15, 0);
}

namespace {

// The K900 general block encoder writes and reads the whole header; any
// other would hand the call back to the text block encoder.
TOBlock_K900* k900Encoder(TOBlock* self) { return dynamic_cast<TOBlock_K900*>(self->GetGeneralEncoder()); }

} // namespace

int TOTextBlock_K900::EncodeHeader(TransferMessage* message, DBlock* block)
{
    TOBlock_K900* general = k900Encoder(this);
    // With any other general encoder the header fails with 0, which keeps the two encoders from
    // calling each other without end.
    return general ? general->EncodeHeader(message, block) : 0;
}

int TOTextBlock_K900::DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic)
{
    isGraphic = 0;
    TOBlock_K900* general = k900Encoder(this);
    return general ? general->DecodeHeader(message, block, isGraphic) : 0;
}

// ----- the K300 family

int TOTextBlock_K300::EncodeBlockType(const DFScreenSize& size, int graphicOrSystem)
{
    // Codes are 0 for a graphic or system block, 1 for the standard screen and 2 for the
    // alternative one. Report and sizes that fit neither screen go out as 1, so they come back as
    // the standard size.
    if (graphicOrSystem)
        return 0;
    TDisplay* display = textBlockDisplayOf(GetTerminal());
    const bool alternative = display && display->HasAltScreenSize() && size.GetValue() != DFScreenSize::Report &&
                             size.GetRows() == display->GetAltScreenRows() &&
                             size.GetColumns() == display->GetAltScreenColumns();
    return alternative ? 2 : 1;
}

void TOTextBlock_K300::DecodeBlockType(int value, DFScreenSize& size, int& isGraphic)
{
    isGraphic = value == 0 ? 1 : 0;
    // A graphic block leaves the screen size as it was.
    if (isGraphic)
        return;
    if (TDisplay* display = textBlockDisplayOf(GetTerminal())) {
        if (value == 2)
            size.SetFromRowsColumns(display->GetAltScreenRows(), display->GetAltScreenColumns());
        else
            size.SetFromRowsColumns(display->GetRows(), display->GetColumns());
    }
}

int TOTextBlock_K300::EncodeHeader(TransferMessage* message, DBlock* block)
{
    // Unlike the K700, the keys are not split at eight: false makes the header take the whole
    // range, and the key field and mail tail follow.
    return WriteKHeaderAndKeys(message, block, false) && WriteKeyFieldAndMailTail(message, block);
}

int TOTextBlock_K300::DecodeHeader(TransferMessage* message, DBlock* block, int& isGraphic)
{
    isGraphic = 0;
    if (!ReadKHeaderAndKeys(message, block, false))
        return 0;
    ReadTypeAndCount(message, block, isGraphic);
    ReadKeyFieldAndMailTail(message, block);
    return 1;
}

void TOTextBlock_K300::ResetTextDefaults(DBlock* block)
{
    TOTextBlock_K700_120::ResetTextDefaults(block);
    auto* text = dynamic_cast<DTextBlock*>(block);
    TDisplay* display = textBlockDisplayOf(GetTerminal());
    // The K700 defaults set no screen size, so the display's own is added here; without a display
    // it stays as it was.
    if (text && display)
        text->m_ScreenSize.SetFromRowsColumns(display->GetRows(), display->GetColumns());
}

int TOTextBlock_K200::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    return option == 8 ? 0 : TOTextBlock_K300::IsStatusOptionAllowed(option, blockNo);
}

void TOTextBlock_K200::ResetTextDefaults(DBlock* block)
{
    TOTextBlock_K300::ResetTextDefaults(block);
    // Has to follow the parent call, which sets the display's size; the fixed 4x20 then replaces
    // it. The K100 and K50 replace it again in the same way.
    setScreenSize(block, DFScreenSize::Size4x20);
}

int TOTextBlock_K100::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    // Options 3 and 4 are refused here and 8 by the K200, so all three are closed.
    return option == 3 || option == 4 ? 0 : TOTextBlock_K200::IsStatusOptionAllowed(option, blockNo);
}

void TOTextBlock_K100::ResetTextDefaults(DBlock* block)
{
    TOTextBlock_K200::ResetTextDefaults(block);
    setScreenSize(block, DFScreenSize::Size2x20);
}

int TOTextBlock_K50::ValidateBlockWidth(const DDataField& width)
{
    return static_cast<const DUnsigned&>(width).GetValue() == 0 ? kErrEntryNotValid : 0;
}

int TOTextBlock_K50::EncodeHeader(TransferMessage* message, DBlock* block)
{
    if (!message || !block)
        return 0;
    int first = 0, last = -1;
    // A short header: number, keys, type and count, with no I/O references, width or status. A
    // model without block keys goes straight from the number to the type.
    return message->WriteInt(block->m_No.GetValue()) &&
           (!GetBlockKeyRange(first, last) || WriteKeys(message, block, first, last)) &&
           WriteTypeAndCount(message, block);
}

void TOTextBlock_K50::ResetTextDefaults(DBlock* block)
{
    TOTextBlock_K100::ResetTextDefaults(block);
    setScreenSize(block, DFScreenSize::Size2x16);
}

int TOTextBlock_TALVEN10::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    // Opens 3 and 8 again before the K100 can refuse them; 4 stays closed.
    return option == 3 || option == 8 ? 1 : TOTextBlock_K100::IsStatusOptionAllowed(option, blockNo);
}

int TOTextBlock_TALVEN20::IsStatusOptionAllowed(int option, unsigned blockNo)
{
    // Falls back on the K200 and not the K100, so option 4 is not closed by that class; 8 is
    // opened again here.
    return option == 3 || option == 8 ? 1 : TOTextBlock_K200::IsStatusOptionAllowed(option, blockNo);
}
