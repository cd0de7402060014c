/*
 * Holds what the text-object encoders share: carrying row and column between object and record,
 * checking and cleaning texts against the model's record end, and the partial costs of a
 * difference size. Write and Read go through the virtual WriteAt and ReadAt to the family's
 * WriteFields and ReadFields, which get the position as arguments. Answers that depend on the
 * model are asked of the terminal, and each has a fallback for when there is none.
 */
#include "encoders/TOTxObject.h"

#include "docmodel/DDataField.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ErrorCodes.h"
#include "project/Globals.h"
#include "screenobjects/DTxObject.h"
#include "terminals/Hardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TObject* GetCurrentEncoder(int kind)
{
    Terminal* t = ::GetTerminal();
    return t ? t->GetEncoder(kind) : nullptr;
}

int TOTxObject::Write(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DTxObject*>(object);
    return o ? WriteAt(message, object, o->GetRow(), o->GetCol()) : 0;
}

int TOTxObject::Read(TransferMessage* message, DBase* object)
{
    auto* o = dynamic_cast<DTxObject*>(object);
    if (!o)
        return 0;
    // The position travels in locals that are copied back only after success, so a failed read
    // leaves the object's row and column as they were.
    unsigned row = o->GetRow(), col = o->GetCol();
    if (!ReadAt(message, object, row, col))
        return 0;
    o->SetRow(row);
    o->SetCol(col);
    return 1;
}

int TOTxObject::HasTouchKeys() const
{
    Terminal* t = GetTerminal();
    return t && t->HasTouchScreen() ? 1 : 0;
}

int TOTxObject::GetTextColumns() const
{
    Terminal* t = GetTerminal();
    TDisplay* display = t ? t->GetDisplay() : nullptr;
    return display ? display->GetColumns() : 0;
}

int TOTxObject::GetTextRows() const
{
    Terminal* t = GetTerminal();
    TDisplay* display = t ? t->GetDisplay() : nullptr;
    return display ? display->GetRows() : 0;
}

int TOTxObject::CheckShownText(const DMultiLangString& text, int maxLength) const
{
    // The length is tested first, so a text that is both too long and holds a bad character gives
    // kErrStringTooLong.
    if (text.GetTextLength() > maxLength)
        return kErrStringTooLong;
    const CString& current = text.GetText();
    const uint8_t recordEnd = RecordEndCharOf(GetTerminal());
    for (int i = 0; i < current.GetLength(); ++i) {
        // Without the cast a character from 128 up would be negative where char is signed (0xE4
        // becomes -28) and would fail the test for below 32.
        const auto c = static_cast<unsigned char>(current[i]);
        if (c < 32 || c == recordEnd)
            return kErrInvalidCharacter;
    }
    return 0;
}

// Creates a message only to ask for its end character and drops it on return. Callers that test a
// whole text therefore ask once, before their loop.
uint8_t RecordEndCharOf(Terminal* terminal)
{
    std::unique_ptr<TransferMessage> message = terminal ? terminal->CreateTransferMessage() : nullptr;
    return message ? message->GetRecordEndChar() : uint8_t('#');
}

// Less strict than CheckShownText: with '#' as the record end a tab (0x09) passes here but is
// refused there.
int IsRecordChar(char c, uint8_t recordEnd)
{
    const auto byte = static_cast<uint8_t>(c);
    return byte != 0 && byte != 0x0A && byte != 0x05 && byte != 0x07 && byte != recordEnd ? 1 : 0;
}

int IsRecordChar(Terminal* terminal, char c) { return IsRecordChar(c, RecordEndCharOf(terminal)); }

// Each bad character is replaced by exactly one blank, so the length stays the same: with '#' as
// the record end, "A#1" goes out as "A 1".
CString RecordTextOf(Terminal* terminal, const CString& text)
{
    CString sent = text;
    const uint8_t recordEnd = RecordEndCharOf(terminal);
    for (int i = 0; i < sent.GetLength(); ++i)
        if (!IsRecordChar(sent[i], recordEnd))
            sent.SetAt(i, ' ');
    return sent;
}

CString TOTxObject::RecordText(const CString& text) const { return RecordTextOf(GetTerminal(), text); }

// Row 2 and column 0 cost 1 + 3 + 0 = 4; with both set the cost is 7.
int TOTxObject::PositionCost(const DTxObject& o) { return 1 + (o.GetRow() != 0 ? 3 : 0) + (o.GetCol() != 0 ? 3 : 0); }

int TOTxObject::GetObjectSizes() const
{
    Terminal* t = GetTerminal();
    return t ? t->GetObjectOverheadA() + t->GetObjectOverheadB() : 0;
}

int TOTxObject::IOCost(const DIOValue& io) const
{
    Terminal* t = GetTerminal();
    return t && !io.IsEmpty() ? t->GetIORefSize() + 1 : 0;
}

// An empty field still counts as there: two empty fields give 0, 0 and true. When the row is
// missing, the column is not tried.
bool TOTxObject::ReadKPosition(TransferMessage* m, unsigned& row, unsigned& col)
{
    row = col = 0;
    uint32_t r = 0, c = 0;
    const bool hasRow = m->ReadUInt(r);
    if (hasRow && !m->LastFieldEmpty())
        row = r;
    const bool hasCol = hasRow && m->ReadUInt(c);
    if (hasCol && !m->LastFieldEmpty())
        col = c;
    return hasRow && hasCol;
}

void TOTxObject::ReadKText(TransferMessage* m, DBase& object, DMultiLangString& text, unsigned& row, unsigned& col)
{
    // The answer is not used: the text is read even when the position was incomplete.
    ReadKPosition(m, row, col);
    CString received;
    if (KeepingReader(m).Text(received)) {
        text.ParseIndexText(received);
        // The size has to be computed after the new text is in place; when no text was taken, both
        // stay as they are.
        object.ComputeSize();
    }
}

bool TOTxObject::WritePosition(TransferMessage* m, unsigned row, unsigned col)
{
    return m->WriteUInt(row) && m->WriteUInt(col);
}

bool TOTxObject::ReadPosition(TransferMessage* m, unsigned& row, unsigned& col)
{
    // Both fields go into locals first, so a record that breaks off after the row changes neither
    // of the caller's values.
    uint32_t r = 0, c = 0;
    if (!m->ReadUInt(r) || !m->ReadUInt(c))
        return false;
    row = r;
    col = c;
    return true;
}

void TOTxObject::ClearAddress(DIOValue& io)
{
    CString ignored;
    io.AssignText(ignored, "");
}

void TOTxObject::AssignReceivedAddress(DIOValue& io, const CString& text)
{
    CString ignored;
    io.AssignText(ignored, TextToIOAddress(text));
}

int TOTxObject::CheckGainValue(const DDouble& gain)
{
    // Only an exact zero is too small here; a tiny or negative gain goes on to the range check.
    return gain.GetValue() == 0.0 ? kErrValueTooSmall : CheckDoubleRange(gain.GetValue());
}

int TOTxObject::CheckScaleValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }

CString FieldsAsReceived::Text()
{
    CString text;
    m_message->ReadString(text);
    return text;
}

int FieldsAsReceived::Number()
{
    uint32_t number = 0;
    m_message->ReadUInt(number);
    return int(number);
}

double FieldsAsReceived::Real()
{
    double real = 0.0;
    m_message->ReadDouble(real);
    return real;
}

int TOTxObject::CheckCellCount(const DUnsigned& cells, int most)
{
    if (cells.GetValue() == 0)
        return kErrValueTooSmall;
    // With a most of 20, counts 1 to 20 pass and 21 is too large.
    return cells.GetValue() > most ? kErrValueTooLarge : 0;
}
