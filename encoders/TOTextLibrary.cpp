/*
 * Sends text library tables and their texts to a terminal, reads them back, and checks and sizes
 * them beforehand. A table goes out as a header (name, longest text, description, on some models a
 * Unicode flag), then its texts, then an end mark, with a new frame begun wherever a piece no
 * longer fits. Reading takes the same order and leaves the texts to the terminal's text encoder,
 * which needs the Unicode flag set on a language text before it decodes one. Whether the terminal
 * has a multi-language setup encoder decides both the form of the table name and the length
 * limits, so the writing, reading and checking sides must ask the same question.
 */
#include "encoders/TOTextLibrary.h"

#include "docmodel/CachedCast.h"
#include "docmodel/CVerifyPoint.h"
#include "docmodel/ErrorCodes.h"
#include "docmodel/ObjectTypeTable.h"
#include "platform/base/CLocale.h"
#include "platform/base/CodePage.h"
#include "platform/base/ResourceStrings.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/DTextLibrary.h"
#include "project/DUnicodeCharacters.h"
#include "strings/messagelibrary.h"
#include "strings/project.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Both limits serve table descriptions and texts alike: the long one where the terminal has
// multi-language texts, the short one elsewhere. The K200 encoders put the display's column count
// in place of the short one.
constexpr int kLongLimit = 150;
constexpr int kShortLimit = 40;

// Falls back to the short limit when there is no terminal or no display, so callers get a usable
// length in either case.
int displayColumns(Terminal* terminal)
{
    TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    return display ? display->GetColumns() : kShortLimit;
}

// kErrInvalidCharacter for a control character, kErrStringTooLong when longer than the limit.
int checkText(const CString& text, int limit)
{
    // The cast matters where char is signed: a byte such as 0xE4 would otherwise compare as
    // negative and be refused as a control character. Since this loop runs first, a text that is
    // both too long and holds a control character is reported for the character.
    for (int i = 0; i < text.GetLength(); ++i)
        if (static_cast<unsigned char>(text[i]) < 32)
            return kErrInvalidCharacter;
    return text.GetLength() > limit ? kErrStringTooLong : 0;
}

// Takes both letter cases, although WriteLang sends capitals. The result -1 marks a character that
// is no hex digit.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The UTF-16 units of a received Unicode text; false for any text that is
// not made of groups of four hex digits.
bool decodeUnits(const CString& text, CStringW& units)
{
    // This check also keeps the inner loop inside the text, as it reads four characters at a time.
    // An empty text passes and gives no units.
    if (text.GetLength() % 4 != 0)
        return false;
    std::u16string decoded;
    for (int at = 0; at < text.GetLength(); at += 4) {
        unsigned unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(text[at + i]);
            if (digit < 0)
                return false;
            // Digits arrive highest first: "0041" runs through 0, 0, 4 and 4 * 16 + 1 = 65, the
            // unit for "A".
            unit = unit * 16 + unsigned(digit);
        }
        decoded += char16_t(unit);
    }
    // The caller's units are assigned only once the whole text has decoded, so a failure leaves
    // them as they were.
    units = CStringW(decoded.c_str());
    return true;
}

// Where a language text stands, for the check list: in the OEM page of the
// table's name, as an object's description.
CString placeOf(const DTextLibraryTable* table, uint32_t index)
{
    // A text without a parent table gets an empty place, and its message then goes without one.
    if (!table)
        return "";
    auto oem = [](unsigned id) { return AnsiToOem(LoadResString(id).view()); };
    const uint32_t number = table->GetNumber();
    const CString descr = table->m_Descr.GetString();
    const CString indexWord = oem(IDS_TEXT_INDEX);
    // Numbers pick the wording from the top down: 1200 and above is a user-defined system
    // language, 1100 to 1199 a built-in one, 1000 to 1099 a user language. The tests must stay in
    // this order, as 1250 would pass the later one too.
    if (number >= 1100) {
        const CString kind = oem(number >= 1200 ? IDS_USER_DEFINED : IDS_BUILT_IN);
        // The strings returned by oem() live only until the end of the full expression, so
        // formatting and the conversion to the result have to stay in this one statement.
        return CFormat("%s %s \"%s\", %s @%u", kind.c_str(), oem(IDS_SYSTEM_LANGUAGE).c_str(), descr.c_str(),
                       indexWord.c_str(), unsigned(index))
            .c_str();
    }
    if (number >= 1000)
        return CFormat("%s \"%s\", %s @%u", oem(IDS_USER_LANGUAGE).c_str(), descr.c_str(), indexWord.c_str(),
                       unsigned(index))
            .c_str();
    // A table below 1000 is told by type name and number alone; the index is left out.
    CString typeName;
    GetTypeDisplayName(kKindTextLibraryTable, typeName);
    return CFormat("%s %u", typeName.c_str(), unsigned(number)).c_str();
}

} // namespace

// The presence of a setup encoder for multi-language texts is the sign; without a terminal the
// answer is 0, which leads to the short limits and the "LIB." names.
int HasMultiLanguageTexts(Terminal* terminal)
{
    return terminal && terminal->GetEncoder(kKindSetupMultiLanguage) ? 1 : 0;
}

// ===== tables

int TOTextLibraryTable::Write(TransferMessage* message, DBase* object)
{
    return WriteTable(message, dynamic_cast<DTextLibraryTable*>(object));
}

int TOTextLibraryTable::Read(TransferMessage* message, DBase* object)
{
    return ReadTable(message, dynamic_cast<DTextLibraryTable*>(object));
}

int TOTextLibraryTable::GetSize(const DBase* object)
{
    auto* table = dynamic_cast<const DTextLibraryTable*>(object);
    Terminal* t = GetTerminal();
    if (!table || !t)
        return 0;
    // Covers the table's own header, so it grows with the description by one per character; the
    // texts are sized by their own encoder.
    return t->GetFixedSizeA() + t->GetFixedSizeB() + t->GetFixedSizeC() + 6 + table->m_Descr.GetString().GetLength() +
           t->GetObjectOverheadA() + t->GetObjectOverheadB() + 1;
}

int TOTextLibraryTable::IsFieldApplicable(const DDataField* field)
{
    if (dynamic_cast<const DTextLibraryTable::UniCodeField*>(field))
        return HasUnicodeFlag();
    return 1;
}

// Checks run in the order number, description, Unicode, size, and the first finding ends them. The
// number is checked only for tables that are not languages, because language numbers lie above 999
// and ValidateNo would refuse them.
int TOTextLibraryTable::Verify(DTextLibraryTable* table, DDataField*& offending)
{
    FirstFinding found(offending);
    if (!table)
        return 0;
    if (!table->IsLanguage() && found(ValidateNo(*table), table->m_No))
        return found.Code();
    if (found(ValidateDescr(*table), table->m_Descr))
        return found.Code();
    if (!TakesTable(*table)) {
        // The message text has to be set as well, since kErrOwnText names no fixed message of its
        // own.
        SetErrorText(LoadResString(IDS_UNICODE_TABLE_NOT_TAKEN));
        found(kErrOwnText, table->m_UniCode);
        return found.Code();
    }
    if (table->IsLanguage()) {
        long size = table->GetSize();
        // A Unicode table is charged with the project's Unicode characters on top of its own size,
        // so it can exceed the limit although its texts alone would fit. A size equal to the limit
        // passes.
        if (table->IsUnicode())
            if (DProject* project = GetProject(); project && project->GetUnicodeCharacters())
                size += long(project->GetUnicodeCharacters()->GetSize());
        if (size > GetMaxLanguageTableSize() && found(kErrLanguageTableTooLarge, table->m_Descr))
            return found.Code();
    }
    return 0;
}

int TOTextLibraryTable::TakesTable(const DTextLibraryTable& table)
{
    // Only one combination is refused: a Unicode language table on a model without Unicode. Verify
    // and WriteTable both ask here, so a table that was never verified is still stopped before
    // sending.
    return !table.IsLanguage() || !table.IsUnicode() || SupportsUnicode() ? 1 : 0;
}

int TOTextLibraryTable::ValidateDescr(const DTextLibraryTable& table)
{
    return checkText(table.m_Descr.GetString(), GetMaxDescrLength());
}

int TOTextLibraryTable::ValidateNo(const DTextLibraryTable& table)
{
    const int number = table.m_No.GetValue();
    return number < 0 || number > 999 ? kErrValueOutOfRange : 0;
}

void TOTextLibraryTable::ResetNo(DTextLibraryTable* table)
{
    if (table)
        table->m_No.SetValue(0);
}

int TOTextLibraryTable::GetMaxDescrLength() { return HasMultiLanguageTexts(GetTerminal()) ? kLongLimit : kShortLimit; }

// The digits are a minimum width with leading zeros: table 7 is "LIB0007" with multi-language
// texts and "LIB.007" without. ParseTableName must accept whatever is built here.
CString TOTextLibraryTable::GetTableName(uint32_t number)
{
    return CFormat(HasMultiLanguageTexts(GetTerminal()) ? "LIB%04u" : "LIB.%03u", unsigned(number)).c_str();
}

int TOTextLibraryTable::ParseTableName(const char* name)
{
    int number = -1;
    const char* format = HasMultiLanguageTexts(GetTerminal()) ? "LIB%d" : "LIB.%d";
    // %d reads decimal, so leading zeros do no harm: "LIB0012" gives 12. A null name, a name of
    // the other form or a negative number gives -1, which ReadTable takes as a failure.
    if (!name || std::sscanf(name, format, &number) != 1 || number < 0)
        return -1;
    return number;
}

// Writes one piece whole or not at all into the current frame; if it does not fit, the frame is
// sent and the piece tried again in a fresh one. The callback may therefore run twice and must do
// nothing but write to the message. On failure the message state is already set, so callers just
// return.
int TOTextLibraryTable::WriteFitting(TransferMessage* message, const std::function<bool()>& write)
{
    const uint32_t mark = message->GetDataLength();
    if (write())
        return 1;
    // A failed write may have left part of the piece behind, such as an index without its text;
    // cutting back to the mark keeps it out of the frame about to be sent.
    message->TruncateData(mark);
    // A piece that does not fit an empty frame never will.
    if (mark > 0) {
        message->BuildFrame();
        if (message->SendAndWait() == TR_ACK && message->ReceivedFrame().GetCommand() == TC_ACK) {
            // The number is taken from the frame just sent, before BeginMessage starts the next
            // one, so that the frames of a table count on from 0.
            const int next = message->SendFrame().frameNumber + 1;
            message->BeginMessage(TC_TL);
            message->SetFrameNumber(next);
            if (write())
                return 1;
            message->TruncateData(0);
        }
    }
    // Reached for a piece too large for an empty frame, for a frame that was not acknowledged and
    // for a stop; the state tells a requested stop from the other two.
    message->m_state = message->m_stopRequested ? TS_ABORTED : TS_ERROR;
    return 0;
}

int TOTextLibraryTable::WriteTable(TransferMessage* message, DTextLibraryTable* table)
{
    if (!message || !table)
        return 0;
    // Tables 1101 to 1199 are passed over and count as success, so a transfer of several tables is
    // not broken off by them. Table 1100 is still sent.
    if (table->GetNumber() >= 1101 && table->GetNumber() <= 1199)
        return 1;
    if (!TakesTable(*table)) {
        message->m_state = TS_ERROR;
        return 0;
    }
    message->BeginMessage(TC_TL);
    message->SetFrameNumber(0);
    // The chain stops at the first field that fails, and its order is the one ReadTable expects.
    // The header is not written through WriteFitting: it opens the first frame, so there is
    // nothing to send ahead to make room.
    const bool header = message->WriteString(GetTableName(table->GetNumber()).c_str()) && message->WriteStartMark() &&
                        message->WriteUInt(uint32_t(table->GetMaxTextLength())) &&
                        message->WriteString(table->m_Descr.GetString().c_str()) &&
                        (!SupportsUnicode() || message->WriteString(YesNoText(table->m_UniCode)));
    if (!header) {
        message->m_state = TS_ERROR;
        return 0;
    }
    // A key whose lookup finds nothing is skipped and does not end the transfer.
    for (int key : table->GetKeys()) {
        DBase* text = table->Lookup(key);
        if (!text)
            continue;
        if (!WriteFitting(message, [&] { return text->Download(message) != 0; }))
            return 0;
        text->ComputeSize();
        // The counter is unsigned, so a negative size is taken as 0; added as it is, it would wrap
        // to a huge value.
        message->m_bytesSent += uint32_t(std::max(0, text->GetSize()));
        if (!message->KeepGoing())
            return 0;
    }
    // The end mark can also find the frame full, and then travels in a frame of its own.
    if (!WriteFitting(message, [&] { return message->WriteEndMark(); }))
        return 0;
    const bool sent = message->Flush(0, false);
    message->m_currentName = "";
    return sent ? 1 : 0;
}

int TOTextLibraryTable::ReadTable(TransferMessage* message, DTextLibraryTable* table)
{
    if (!message || !table)
        return 0;
    // With a current object already set, the message is read from the texts on, and the table's
    // number, language and Unicode flag are used as they stand. Otherwise the header comes first.
    if (!message->m_currentObject) {
        CString name;
        if (!message->ReadString(name))
            return 0;
        const int number = ParseTableName(name.c_str());
        if (number < 0)
            return 0;
        table->m_No.SetValue(number);
        // The language flag is derived from the number: 999 is a plain table, 1000 a language. It
        // has to be set before the loop below, which chooses the kind of text by it.
        table->m_Lang.SetValue(number > 999 ? 1 : 0);
        uint32_t longest = 0;
        CString descr;
        // The longest text length is read only to move past it; the value is not kept.
        if (!message->SkipToStartMark() || !message->ReadUInt(longest) || !message->ReadString(descr))
            return 0;
        table->m_Descr.SetText(descr.c_str());
        if (SupportsUnicode()) {
            CString flag;
            if (!message->ReadString(flag))
                return 0;
            table->m_UniCode.SetValue(IsYesText(flag.c_str()) ? 1 : 0);
        }
    }
    Terminal* terminal = GetTerminal();
    auto* texts = terminal ? CachedCast<TOTextLibraryText>(terminal->GetTextLibraryTextEncoder()) : nullptr;
    if (!texts)
        return 0;
    const uint8_t endMark = message->GetEndMarkChar();
    // Ends at the end mark, at a zero byte or when the data runs out, so a table without texts is
    // read successfully.
    while (message->GetReadRemaining() > 0 && message->PeekByte() != 0 && message->PeekByte() != endMark) {
        if (table->IsLanguage()) {
            DTextLibraryTextLang text;
            // ReadLang decides by this flag whether the received string is hex units or
            // characters, so it must be set before the call.
            text.m_UniCode.SetValue(table->IsUnicode());
            // Two failures are told apart by the message state: a Unicode text that cannot be
            // decoded fails the table, while a missing index or string just ends the reading and
            // keeps the texts already added.
            if (!texts->ReadLang(message, text))
                return message->m_state == TS_MEMORY_FAILED ? 0 : 1;
            // If an index arrives twice, the first text stays and the later one is dropped.
            if (!table->FindText(text.GetIndex()))
                table->FindOrAddLangText(&text);
        } else {
            DTextLibraryText text;
            if (!texts->ReadPlain(message, text))
                return 1;
            if (!table->FindText(text.GetIndex()))
                table->FindOrAddText(&text);
        }
    }
    return 1;
}

int TOTextLibraryTable_K200::GetMaxDescrLength()
{
    return HasMultiLanguageTexts(GetTerminal()) ? kLongLimit : displayColumns(GetTerminal());
}

// ===== texts

int TOTextLibraryText::Write(TransferMessage* message, DBase* object) { return Transfer(message, object, true); }

int TOTextLibraryText::Read(TransferMessage* message, DBase* object) { return Transfer(message, object, false); }

// Shared by Write and Read: the object's type chooses the language or the plain form, and an
// object of neither kind gives 0.
int TOTextLibraryText::Transfer(TransferMessage* message, DBase* object, bool write)
{
    if (!message || !object)
        return 0;
    if (auto* lang = dynamic_cast<DTextLibraryTextLang*>(object))
        return write ? WriteLang(message, *lang) : ReadLang(message, *lang);
    if (auto* plain = dynamic_cast<DTextLibraryText*>(object))
        return write ? WritePlain(message, *plain) : ReadPlain(message, *plain);
    return 0;
}

int TOTextLibraryText::GetSize(const DBase* object)
{
    if (auto* lang = dynamic_cast<const DTextLibraryTextLang*>(object))
        return GetSizeLang(*lang);
    if (auto* plain = dynamic_cast<const DTextLibraryText*>(object))
        return GetSizePlain(*plain);
    return 0;
}

int TOTextLibraryText::Verify(DTextLibraryTextLang* text, DDataField*& offending)
{
    FirstFinding found(offending);
    if (!text)
        return 0;
    // Only the text that will travel is checked, the wide one for a Unicode text and the narrow
    // one otherwise, and a finding is reported on that same field.
    if (text->IsUnicode() ? found(ValidateTextW(*text), text->m_TextW)
                          : found(ValidateText(text->m_Text.GetString()), text->m_Text))
        return found.Code();
    if (found(ValidateIndex(text->GetIndex()), text->m_No))
        return found.Code();
    return 0;
}

int TOTextLibraryText::VerifyPlain(DTextLibraryText* text, DDataField*& offending)
{
    FirstFinding found(offending);
    if (!text)
        return 0;
    if (found(DefaultFalseQuery(text), text->m_Text) || found(DefaultFalseQuery(text), text->m_No))
        return found.Code();
    return 0;
}

// An index must fit 16 bits: 65535 passes, 65536 does not.
int TOTextLibraryText::ValidateIndex(uint32_t index) { return index >= 0x10000 ? kErrValueOutOfRange : 0; }

int TOTextLibraryText::ValidateTextW(const DTextLibraryTextLang& text)
{
    const CStringW& units = text.m_TextW.GetValue();
    // A text that is too long is refused at once, without looking at its characters.
    if (units.GetLength() > GetMaxTextLength())
        return kErrStringTooLong;
    int result = 0;
    CString place;
    // Every character without a glyph is reported separately, so the user sees them all in one
    // run; the return value only says that there was at least one. Positions are told from 1.
    for (int i = 0; i < units.GetLength(); ++i) {
        const char16_t unit = units[i];
        if (DUnicodeCharacters::HasGlyph(uint16_t(unit)))
            continue;
        // The place is the same for the whole text, so it is built once, at the first missing
        // glyph.
        if (!result)
            place = placeOf(dynamic_cast<const DTextLibraryTable*>(text.GetParent()), text.GetIndex());
        // Told as an object's description is, in the OEM page of the
        // table's name.
        const CString entry = AnsiToOem(
            CFormat(LoadResString(IDS_CHARACTER_NOT_IN_FONT).c_str(), unsigned(i + 1), unsigned(unit)).c_str());
        AddVerifyError((entry + " " + place).c_str(), const_cast<DTextLibraryTextLang*>(&text));
        result = kErrInvalidCharacter;
    }
    return result;
}

int TOTextLibraryText::ValidateText(const CString& text) { return checkText(text, GetMaxTextLength()); }

int TOTextLibraryText::ValidateMultiLangText(const DMultiLangString& text)
{
    return checkText(text.GetText(), GetMaxTextLength());
}

int TOTextLibraryText::GetSizeLang(const DTextLibraryTextLang& text)
{
    Terminal* t = GetTerminal();
    if (!t)
        return 0;
    const int overheads = t->GetObjectOverheadA() + t->GetObjectOverheadB();
    if (text.IsUnicode()) {
        const int units = text.m_TextW.GetValue().GetLength();
        // A unit travels as four hex digits, hence the factor: three units give 4 * 3 + 5 = 17
        // plus the overheads. An empty text counts 3.
        return overheads + (units ? 4 * units + 5 : 3);
    }
    const int length = text.m_Text.GetString().GetLength();
    return overheads + (length ? length + 4 : 3);
}

int TOTextLibraryText::GetSizePlain(const DTextLibraryText& text) { return text.m_Text.GetText().GetLength() + 21; }

void TOTextLibraryText::SetDefaultsPlain(DTextLibraryText* text)
{
    if (!text)
        return;
    text->m_No.SetValue(0);
    text->m_Text.SetText("", 1);
}

// Clears index and both texts but leaves the Unicode flag alone, as the flag belongs to the table
// and is set by the caller.
void TOTextLibraryText::SetDefaultsLang(DTextLibraryTextLang* text)
{
    if (!text)
        return;
    text->m_No.SetValue(0);
    text->m_Text.SetText("");
    text->m_TextW.SetValue(CStringW());
}

int TOTextLibraryText::WriteLang(TransferMessage* message, DTextLibraryTextLang& text)
{
    if (!message->WriteUInt(text.GetIndex()))
        return 0;
    if (!text.IsUnicode())
        return message->WriteString(text.m_Text.GetString().c_str()) ? 1 : 0;
    std::string hex;
    const CStringW& units = text.m_TextW.GetValue();
    // The precision pads each unit to exactly four digits, so "AB" is sent as "00410042";
    // decodeUnits relies on this fixed width, as there is no separator.
    for (int i = 0; i < units.GetLength(); ++i)
        hex += CFormat("%4.4X", unsigned(units[i]));
    return message->WriteString(hex.c_str()) ? 1 : 0;
}

int TOTextLibraryText::WritePlain(TransferMessage* message, DTextLibraryText& text)
{
    return message->WriteUInt(text.GetIndex()) && message->WriteString(text.m_Text.GetText().c_str()) ? 1 : 0;
}

namespace {

// A text's index and its text as they travel; the text takes the index.
// False when one of them is missing.
template <class Text>
bool textLibraryReadIndexed(TransferMessage* message, Text& text, CString& received)
{
    uint32_t index = 0;
    if (!message->ReadUInt(index) || !message->ReadString(received))
        return false;
    // Both fields are read before the index is set, so a text cut off halfway does not take a new
    // index.
    text.SetIndex(index);
    return true;
}

} // namespace

int TOTextLibraryText::ReadLang(TransferMessage* message, DTextLibraryTextLang& text)
{
    const int unicode = text.IsUnicode();
    SetDefaultsLang(&text);
    CString received;
    if (!textLibraryReadIndexed(message, text, received))
        return 0;
    if (!unicode) {
        text.m_Text.SetText(received.c_str());
        return 1;
    }
    CStringW units;
    if (!decodeUnits(received, units)) {
        // This state is how ReadTable recognises an undecodable text, as the return value is 0 for
        // missing fields too. The text has its new index by now but an empty wide text.
        message->m_state = TS_MEMORY_FAILED;
        return 0;
    }
    text.m_TextW.SetValue(units);
    return 1;
}

int TOTextLibraryText::ReadPlain(TransferMessage* message, DTextLibraryText& text)
{
    SetDefaultsPlain(&text);
    CString received;
    if (!textLibraryReadIndexed(message, text, received))
        return 0;
    text.m_Text.SetText(received, 1);
    return 1;
}

// Also the limit for the wide text, where it counts units, not the hex digits they travel as.
int TOTextLibraryText::GetMaxTextLength() { return HasMultiLanguageTexts(GetTerminal()) ? kLongLimit : kShortLimit; }

int TOTextLibraryText_K200::GetMaxTextLength()
{
    // Without multi-language texts a text may be as long as one display row, or 40 characters if
    // no display is known.
    return HasMultiLanguageTexts(GetTerminal()) ? kLongLimit : displayColumns(GetTerminal());
}
