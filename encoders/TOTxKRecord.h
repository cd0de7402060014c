#pragma once
// The K-series record of a text object, described once as a table of its
// fields and written, read and sized from that table.
//
// The record starts with the object's row and column; the fields follow in
// the table's order. Read back, the object first takes the encoder's
// defaults and a field that arrives empty keeps its default. The object's
// size in terminal memory is counted against an object of those defaults:
// the position, what each counted field costs where it differs, the
// model's two per-object sizes and 1.

#include "encoders/TOTxObject.h"

#include <vector>

class DBoolean;
class DDouble;
class DEnumerated;
class DMultiLangString;
class DTxObject;
class DUnsigned;

class TxKRecord {
public:
    explicit TxKRecord(TOTxObject& encoder) : m_encoder(encoder) {}

    // Whether a field travels in the record and whether it counts in the
    // size; most do both.
    enum Use { SentAndCounted, SentOnly, CountedOnly };

    // The address text and its type code; counted whenever it is set, at
    // the model's I/O reference size + 1.
    TxKRecord& Address(DIOValue& io, Use use = SentAndCounted);
    // A whole number, signed as it travels; cost where it differs.
    TxKRecord& Int(DUnsigned& number, int cost = 2, Use use = SentAndCounted);
    // A whole number sent unsigned (a security level, an index).
    TxKRecord& UInt(DUnsigned& number, int cost = 2, Use use = SentAndCounted);
    // The security level where it applies: sent unsigned, 2 where it
    // differs.
    TxKRecord& SecurityLevel(DUnsigned& level, int applies);
    // A flag as 1 or 0; 2 where it differs.
    TxKRecord& Flag(DBoolean& flag);
    // A real; 5 where it differs.
    TxKRecord& Real(DDouble& real);
    // A text as the record sends it (its index text); where it differs
    // it costs its length + 2.
    TxKRecord& Text(DMultiLangString& text);
    // The text of a choice: sent as a text, and where it differs it costs
    // its shown length + 3.
    TxKRecord& ChoiceText(DMultiLangString& text);
    // An enumeration that travels as a code; 2 where it differs.
    TxKRecord& Code(DEnumerated& value, int (*toCode)(int), int (*fromCode)(int, DEnumerated&));

    // The size is 0 where the model counts no object sizes.
    TxKRecord& CountedWhereSized()
    {
        m_onlyWhereSized = true;
        return *this;
    }

    // A record with an address needs the encoder's terminal.
    bool NeedsTerminal() const { return m_needsTerminal; }

    // Row, column, then the fields sent; false when one did not fit.
    bool Write(TransferMessage* message, unsigned row, unsigned col) const;
    // Row and column (see TOTxObject::ReadKPosition), then the fields sent;
    // true when both position fields were there.
    bool Read(TransferMessage* message, unsigned& row, unsigned& col) const;
    // The size of object, whose fields this table holds, against fresh,
    // the same table over an object of the defaults.
    int Size(const DTxObject& object, const TxKRecord& fresh) const;

private:
    enum Travel { AddressField, IntField, UIntField, FlagField, RealField, TextField, ChoiceField, CodeField };
    struct Field {
        Travel travel;
        DDataField* field;
        int cost;
        Use use;
        int (*toCode)(int) = nullptr;
        int (*fromCode)(int, DEnumerated&) = nullptr;
    };
    TxKRecord& Add(Field field);
    bool WriteField(TransferMessage* message, const Field& field) const;
    void ReadField(KeepingReader& read, const Field& field) const;
    int Cost(const Field& mine, const Field& fresh) const;

    TOTxObject& m_encoder;
    std::vector<Field> m_fields;
    bool m_needsTerminal = false;
    bool m_onlyWhereSized = false;
};

// The K-series form of a text-object family: WriteFields, ReadFields and
// GetSize from the table KFields gives for an object of the kind. Defaults
// is the family's member that gives an object the values a received record
// starts from (or null, and the family overrides SetKDefaults).
template <class Base, class Object, auto Defaults = nullptr>
class TOTxKForm : public Base {
public:
    using Base::Base;

    int WriteFields(TransferMessage* message, DBase* object, unsigned row, unsigned col) override
    {
        auto* o = dynamic_cast<Object*>(object);
        if (!o)
            return 0;
        const TxKRecord record = KFields(*o);
        return (!record.NeedsTerminal() || this->GetTerminal()) && record.Write(message, row, col) ? 1 : 0;
    }
    int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) override
    {
        auto* o = dynamic_cast<Object*>(object);
        if (!o)
            return 0;
        const TxKRecord record = KFields(*o);
        if (record.NeedsTerminal() && !this->GetTerminal())
            return 0;
        SetKDefaults(o);
        const bool position = record.Read(message, row, col);
        return position || !ReadNeedsPosition() ? 1 : 0;
    }
    int GetSize(const DBase* object) override
    {
        Object fresh;
        SetKDefaults(&fresh);
        auto* o = dynamic_cast<const Object*>(object);
        // The table only reads the object's fields here.
        Object& mine = o ? const_cast<Object&>(*o) : fresh;
        return KFields(mine).Size(mine, KFields(fresh));
    }

protected:
    // The record's fields after the position.
    virtual TxKRecord KFields(Object& object) = 0;
    // A received record without both position fields is not read.
    virtual bool ReadNeedsPosition() { return false; }
    // The values a received record starts from and the size is counted
    // against.
    virtual void SetKDefaults(Object* object)
    {
        if constexpr (Defaults != nullptr)
            (this->*Defaults)(object);
    }
};
