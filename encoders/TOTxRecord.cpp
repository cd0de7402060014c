/*
 * Keeps an ordered list of an object's fields and uses that one list to write, read and size its
 * record. The builder calls append entries, each saying how a field travels, what it costs and
 * whether it is sent, counted or both. Write and Read walk the entries in that order, while Size
 * compares them pair by pair with a second list built over a default object. Entries point into
 * the object rather than copy it, so the object must outlive the record. The form, First or K,
 * decides how a field looks in the message and what an empty one does.
 */
#include "encoders/TOTxRecord.h"

#include "docmodel/DDataField.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "screenobjects/DTxObject.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <cstdint>

// The first kOwnRoom entries lie in the record itself and later ones go to m_more. The count runs
// across both, so entry number kOwnRoom is the first element of m_more.
TxRecord& TxRecord::Add(Field field)
{
    if (m_count < kOwnRoom)
        m_own[m_count] = field;
    else
        m_more.push_back(field);
    ++m_count;
    return *this;
}

TxRecord& TxRecord::Address(DIOValue& io, Use use)
{
    // An address that is only counted does not touch the message, and IOCost copes without a
    // terminal, so it does not make one necessary.
    m_needsTerminal = m_needsTerminal || use != CountedOnly;
    return Add({AddressField, &io, 0, use});
}

TxRecord& TxRecord::TypeCode(DIOValue& io)
{
    // WriteField and ReadField use the terminal for this entry without testing it; this flag is
    // what makes Write and Read stop beforehand.
    m_needsTerminal = true;
    return Add({TypeField, &io, 0, SentOnly});
}

// Differs from TypeCode in reading only: when the field cannot be read, the address keeps its
// type.
TxRecord& TxRecord::TypeCodeWhenThere(DIOValue& io)
{
    m_needsTerminal = true;
    return Add({TypeWhenThereField, &io, 0, SentOnly});
}

TxRecord& TxRecord::Int(DUnsigned& number, int cost, Use use) { return Add({IntField, &number, cost, use}); }

TxRecord& TxRecord::UInt(DUnsigned& number, int cost, Use use) { return Add({UIntField, &number, cost, use}); }

// Where it does not apply no entry is added and later fields move up by one, so both lists given
// to Size must be built with the same answer.
TxRecord& TxRecord::SecurityLevel(DUnsigned& level, int applies) { return applies ? UInt(level) : *this; }

TxRecord& TxRecord::Flag(DBoolean& flag) { return Add({FlagField, &flag, 2, SentAndCounted}); }

TxRecord& TxRecord::Real(DDouble& real) { return Add({RealField, &real, 5, SentAndCounted}); }

TxRecord& TxRecord::Scale(DDouble& minValue, DDouble& maxValue, DDouble& offset, DDouble& gain)
{
    return Real(minValue).Real(maxValue).Real(offset).Real(gain);
}

TxRecord& TxRecord::Text(DMultiLangString& text) { return Add({TextField, &text, 2, SentAndCounted}); }

TxRecord& TxRecord::ChoiceText(DMultiLangString& text) { return Add({ChoiceField, &text, 3, SentAndCounted}); }

// The two functions convert on writing and reading; the size compares the stored values, not the
// codes.
TxRecord& TxRecord::Code(DEnumerated& value, int (*toCode)(int), int (*fromCode)(int, DEnumerated&))
{
    return Add({CodeField, &value, 2, SentAndCounted, toCode, fromCode});
}

TxRecord& TxRecord::Ignored() { return Add({IgnoredField, nullptr, 0, SentOnly}); }

TxRecord& TxRecord::CountedWhereSized()
{
    m_onlyWhereSized = true;
    return *this;
}

// Without this call a K record that lacks its position still counts as read. In the first form it
// has no effect, since no position is expected there.
TxRecord& TxRecord::NeedsPosition()
{
    m_needsPosition = true;
    return *this;
}

bool TxRecord::WriteField(TransferMessage* m, const Field& f) const
{
    switch (f.travel) {
    case AddressField:
        // In the first form the address is a text alone and its type code, if sent, is an entry of
        // its own. ReadField expects a K address as a text followed by the code.
        if (m_form == First)
            return m->WriteString(IOAddressToText(*static_cast<DIOValue*>(f.field)));
        return m_encoder.WriteAddress(m, *static_cast<DIOValue*>(f.field)) != 0;
    case TypeField:
    case TypeWhenThereField:
        return m->WriteInt(m_encoder.GetTerminal()->GetIOType(*static_cast<DIOValue*>(f.field)));
    case IgnoredField:
        return true;
    case IntField:
        return m->WriteInt(static_cast<DUnsigned*>(f.field)->GetValue());
    case UIntField:
        // The conversion matters for negative values: -1 goes out as 4294967295 here but as -1 for
        // an IntField.
        return m->WriteUInt(uint32_t(static_cast<DUnsigned*>(f.field)->GetValue()));
    case FlagField:
        if (m_form == First)
            return m->WriteString(YesNoText(*static_cast<DBoolean*>(f.field)));
        return m->WriteInt(static_cast<DBoolean*>(f.field)->GetValue() ? 1 : 0);
    case RealField:
        return m->WriteDouble(static_cast<DDouble*>(f.field)->GetValue());
    case TextField:
    case ChoiceField:
        // Both kinds of text travel alike; they differ only in what Cost counts for them.
        return m->WriteString(m_encoder.RecordText(static_cast<DMultiLangString*>(f.field)->GetIndexText()));
    case CodeField:
        return m->WriteInt(f.toCode(static_cast<DEnumerated*>(f.field)->GetValue()));
    }
    return false;
}

void TxRecord::ReadField(TransferMessage* m, const Field& f) const
{
    // The K form keeps the value of a field that arrives empty; the first
    // form takes every field as it comes.
    KeepingReader keeping(m);
    FieldsAsReceived asReceived(m);
    const bool k = m_form == K;
    int value = 0;
    double real = 0.0;
    CString text;
    // This and the next two lambdas answer whether the value just read is to be stored. In the
    // first form that is always so, and a missing number is stored as 0; in the K form the reader
    // decides, and a false leaves the default in place.
    const auto number = [&] {
        if (k)
            return keeping.Number(value);
        value = asReceived.Number();
        return true;
    };
    const auto readReal = [&] {
        if (k)
            return keeping.Real(real);
        real = asReceived.Real();
        return true;
    };
    const auto readText = [&] {
        if (k)
            return keeping.Text(text);
        text = asReceived.Text();
        return true;
    };
    Terminal* t = m_encoder.GetTerminal();
    switch (f.travel) {
    case AddressField:
        if (readText())
            TOTxObject::AssignReceivedAddress(*static_cast<DIOValue*>(f.field), text);
        // The order of the tests matters because number() consumes a field. The first form must
        // not reach it, as its next field belongs to another entry, while a K record must have its
        // code consumed even when there is no terminal to take it.
        if (k && number() && t)
            t->SetIOType(*static_cast<DIOValue*>(f.field), value);
        break;
    case TypeField:
        if (number())
            t->SetIOType(*static_cast<DIOValue*>(f.field), value);
        break;
    case TypeWhenThereField: {
        // Read directly because number() in the first form reports success even for a missing
        // field, which would set the type to 0.
        uint32_t code = 0;
        if (m->ReadUInt(code))
            t->SetIOType(*static_cast<DIOValue*>(f.field), int(code));
        break;
    }
    case IntField:
    case UIntField:
        if (number())
            static_cast<DUnsigned*>(f.field)->SetValue(value);
        break;
    case FlagField:
        // The first form sends a flag as a text, so it cannot go through number().
        if (!k)
            static_cast<DBoolean*>(f.field)->SetValue(asReceived.YesNo());
        else if (number())
            static_cast<DBoolean*>(f.field)->SetValue(value != 0 ? 1 : 0);
        break;
    case RealField:
        if (readReal())
            static_cast<DDouble*>(f.field)->SetValue(real);
        break;
    case TextField:
    case ChoiceField:
        if (readText())
            static_cast<DMultiLangString*>(f.field)->ParseIndexText(text);
        break;
    case CodeField:
        if (number())
            f.fromCode(value, *static_cast<DEnumerated*>(f.field));
        break;
    case IgnoredField:
        // The value is dropped; the read only moves the message on so that the next entry meets
        // its own field.
        number();
        break;
    }
}

int TxRecord::Write(TransferMessage* m, unsigned row, unsigned col) const
{
    // Tested before the first field, so a refusal leaves the message untouched. A field that does
    // not fit later on ends the writing with the earlier ones already in the message.
    if (m_needsTerminal && !m_encoder.GetTerminal())
        return 0;
    if (m_form == K && !TOTxObject::WritePosition(m, row, col))
        return 0;
    for (size_t i = 0; i < FieldCount(); ++i)
        if (FieldAt(i).use != CountedOnly && !WriteField(m, FieldAt(i)))
            return 0;
    return 1;
}

int TxRecord::Read(TransferMessage* m, unsigned& row, unsigned& col, const std::function<void()>& defaults) const
{
    // Must come before the defaults, so that a refused read leaves the object's values alone.
    if (m_needsTerminal && !m_encoder.GetTerminal())
        return 0;
    // Has to run before the fields are read: a K field that arrives empty keeps whatever the
    // object holds at that moment.
    defaults();
    // The first form leaves row and col as the caller passed them. A missing K position does not
    // stop the reading; it only affects the answer at the end.
    const bool position = m_form == First || TOTxObject::ReadKPosition(m, row, col);
    for (size_t i = 0; i < FieldCount(); ++i)
        if (FieldAt(i).use != CountedOnly)
            ReadField(m, FieldAt(i));
    // Called even when the answer is 0 for want of a position, since the fields have been read by
    // then.
    m_encoder.Received(&m_object);
    return position || !m_needsPosition ? 1 : 0;
}

namespace {

// Whether the values of two fields of the type F differ.
template <class F>
bool txRecordValuesDiffer(const DDataField* mine, const DDataField* fresh)
{
    // The casts are unchecked, so F must be the type that the entry's travel kind stands for.
    return static_cast<const F*>(mine)->GetValue() != static_cast<const F*>(fresh)->GetValue();
}

} // namespace

int TxRecord::Cost(const Field& mine, const Field& fresh) const
{
    bool differs = false;
    switch (mine.travel) {
    case AddressField:
        // An address is not compared with the default object: it costs the same whenever it is
        // set.
        return m_encoder.IOCost(*static_cast<const DIOValue*>(mine.field));
    case TypeField:
    case TypeWhenThereField:
    case IgnoredField:
        return 0;
    case IntField:
    case UIntField:
        differs = txRecordValuesDiffer<DUnsigned>(mine.field, fresh.field);
        break;
    case FlagField:
        differs = txRecordValuesDiffer<DBoolean>(mine.field, fresh.field);
        break;
    case RealField:
        differs = txRecordValuesDiffer<DDouble>(mine.field, fresh.field);
        break;
    case CodeField:
        differs = txRecordValuesDiffer<DEnumerated>(mine.field, fresh.field);
        break;
    case TextField:
    case ChoiceField: {
        const auto* text = static_cast<const DMultiLangString*>(mine.field);
        if (text->GetIndexText() == static_cast<const DMultiLangString*>(fresh.field)->GetIndexText())
            return 0;
        // For a text that differs, an index text of 3 characters costs 3 + 2 = 5 as a TextField; a
        // ChoiceField counts the shown length instead, so 3 shown characters cost 3 + 3 = 6.
        return (mine.travel == TextField ? text->GetIndexText().GetLength() : text->GetTextLength()) + mine.cost;
    }
    }
    return differs ? mine.cost : 0;
}

// For example, row 2, column 0, one differing flag and per-object sizes of 10 together give 4 + 2
// + 10 + 1 = 17.
int TxRecord::Size(const TxRecord& fresh) const
{
    Terminal* t = m_encoder.GetTerminal();
    if (m_onlyWhereSized && !(t && t->HasObjectMemorySizes()))
        return 0;
    int size = TOTxObject::PositionCost(m_object);
    // Entries are paired by index alone, so both lists must come from the same sequence of builder
    // calls; the double bound only keeps the loop inside the shorter one.
    for (size_t i = 0; i < FieldCount() && i < fresh.FieldCount(); ++i)
        if (FieldAt(i).use != SentOnly)
            size += Cost(FieldAt(i), fresh.FieldAt(i));
    return size + m_encoder.GetObjectSizes() + 1;
}
