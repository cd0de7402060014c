/*
 * Keeps a list of an object's fields and uses it for three things: writing the record, reading it
 * and counting the object's size. The builder calls fill m_fields, and their order is the order in
 * which the fields travel. Each entry carries its kind, a pointer to the field, a cost and a use,
 * and the use decides whether the field is sent, counted or both. The pointers refer to the
 * caller's own fields, so these have to outlive the record.
 */
#include "encoders/TOTxKRecord.h"

#include "docmodel/DDataField.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "screenobjects/DTxObject.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

TxKRecord& TxKRecord::Add(Field field)
{
    m_fields.push_back(field);
    return *this;
}

TxKRecord& TxKRecord::Address(DIOValue& io, Use use)
{
    // Once set the flag stays set; an address that is only counted does not set it.
    m_needsTerminal = m_needsTerminal || use != CountedOnly;
    // The cost is left at 0 because Cost asks the encoder's IOCost for addresses.
    return Add({AddressField, &io, 0, use});
}

TxKRecord& TxKRecord::Int(DUnsigned& number, int cost, Use use) { return Add({IntField, &number, cost, use}); }

TxKRecord& TxKRecord::UInt(DUnsigned& number, int cost, Use use) { return Add({UIntField, &number, cost, use}); }

// A level that does not apply gets no entry, so writing, reading and counting all pass over it.
TxKRecord& TxKRecord::SecurityLevel(DUnsigned& level, int applies) { return applies ? UInt(level) : *this; }

TxKRecord& TxKRecord::Flag(DBoolean& flag) { return Add({FlagField, &flag, 2, SentAndCounted}); }

TxKRecord& TxKRecord::Real(DDouble& real) { return Add({RealField, &real, 5, SentAndCounted}); }

TxKRecord& TxKRecord::Text(DMultiLangString& text) { return Add({TextField, &text, 2, SentAndCounted}); }

TxKRecord& TxKRecord::ChoiceText(DMultiLangString& text) { return Add({ChoiceField, &text, 3, SentAndCounted}); }

TxKRecord& TxKRecord::Code(DEnumerated& value, int (*toCode)(int), int (*fromCode)(int, DEnumerated&))
{
    return Add({CodeField, &value, 2, SentAndCounted, toCode, fromCode});
}

bool TxKRecord::WriteField(TransferMessage* m, const Field& f) const
{
    // The kind alone tells which class stands behind the pointer, so a builder method has to pair
    // the two correctly for the casts here, in ReadField and in Cost.
    switch (f.travel) {
    case AddressField:
        return m_encoder.WriteAddress(m, *static_cast<DIOValue*>(f.field)) != 0;
    case IntField:
        return m->WriteInt(static_cast<DUnsigned*>(f.field)->GetValue());
    case UIntField:
        return m->WriteUInt(uint32_t(static_cast<DUnsigned*>(f.field)->GetValue()));
    case FlagField:
        return m->WriteInt(static_cast<DBoolean*>(f.field)->GetValue() ? 1 : 0);
    case RealField:
        return m->WriteDouble(static_cast<DDouble*>(f.field)->GetValue());
    case TextField:
    case ChoiceField:
        return m->WriteString(m_encoder.RecordText(static_cast<DMultiLangString*>(f.field)->GetIndexText()));
    case CodeField:
        return m->WriteInt(f.toCode(static_cast<DEnumerated*>(f.field)->GetValue()));
    }
    return false;
}

void TxKRecord::ReadField(KeepingReader& read, const Field& f) const
{
    int value = 0;
    double real = 0.0;
    CString text;
    switch (f.travel) {
    case AddressField:
        m_encoder.ReadAddress(read, *static_cast<DIOValue*>(f.field));
        break;
    case IntField:
    case UIntField:
        // When the reader gives no value, the field is left alone and keeps what it held.
        if (read.Number(value))
            static_cast<DUnsigned*>(f.field)->SetValue(value);
        break;
    case FlagField:
        if (read.Number(value))
            static_cast<DBoolean*>(f.field)->SetValue(value != 0 ? 1 : 0);
        break;
    case RealField:
        if (read.Real(real))
            static_cast<DDouble*>(f.field)->SetValue(real);
        break;
    case TextField:
    case ChoiceField:
        if (read.Text(text))
            static_cast<DMultiLangString*>(f.field)->ParseIndexText(text);
        break;
    case CodeField:
        if (read.Number(value))
            f.fromCode(value, *static_cast<DEnumerated*>(f.field));
        break;
    }
}

bool TxKRecord::Write(TransferMessage* m, unsigned row, unsigned col) const
{
    if (!TOTxObject::WritePosition(m, row, col))
        return false;
    for (const Field& f : m_fields)
        if (f.use != CountedOnly && !WriteField(m, f))
            return false;
    return true;
}

bool TxKRecord::Read(TransferMessage* m, unsigned& row, unsigned& col) const
{
    // The result rests on the position alone; the fields are read even when it is missing.
    const bool position = TOTxObject::ReadKPosition(m, row, col);
    KeepingReader read(m);
    for (const Field& f : m_fields)
        if (f.use != CountedOnly)
            ReadField(read, f);
    return position;
}

namespace {

// Whether the values of two fields of the type F differ.
template <class F>
bool kValuesDiffer(const DDataField* mine, const DDataField* fresh)
{
    return static_cast<const F*>(mine)->GetValue() != static_cast<const F*>(fresh)->GetValue();
}

} // namespace

int TxKRecord::Cost(const Field& mine, const Field& fresh) const
{
    bool differs = false;
    switch (mine.travel) {
    case AddressField:
        return m_encoder.IOCost(*static_cast<const DIOValue*>(mine.field));
    case IntField:
    case UIntField:
        differs = kValuesDiffer<DUnsigned>(mine.field, fresh.field);
        break;
    case FlagField:
        differs = kValuesDiffer<DBoolean>(mine.field, fresh.field);
        break;
    case RealField:
        differs = kValuesDiffer<DDouble>(mine.field, fresh.field);
        break;
    case CodeField:
        differs = kValuesDiffer<DEnumerated>(mine.field, fresh.field);
        break;
    case TextField:
    case ChoiceField: {
        const auto* text = static_cast<const DMultiLangString*>(mine.field);
        if (text->GetIndexText() == static_cast<const DMultiLangString*>(fresh.field)->GetIndexText())
            return 0;
        // A changed text costs its length plus the entry's cost: at length 5 a Text comes to 5 + 2
        // = 7 and a ChoiceText to 5 + 3 = 8. The first measures the index text, the second uses
        // GetTextLength.
        return (mine.travel == TextField ? text->GetIndexText().GetLength() : text->GetTextLength()) + mine.cost;
    }
    }
    return differs ? mine.cost : 0;
}

int TxKRecord::Size(const DTxObject& object, const TxKRecord& fresh) const
{
    Terminal* t = m_encoder.GetTerminal();
    if (m_onlyWhereSized && !(t && t->HasObjectMemorySizes()))
        return 0;
    int size = TOTxObject::PositionCost(object);
    // Entries are paired by their place in the list, so fresh has to be built by the same calls in
    // the same order. A flag that differs from its partner adds 2, an equal one adds nothing.
    for (size_t i = 0; i < m_fields.size() && i < fresh.m_fields.size(); ++i)
        if (m_fields[i].use != SentOnly)
            size += Cost(m_fields[i], fresh.m_fields[i]);
    return size + m_encoder.GetObjectSizes() + 1;
}
