#pragma once
// The record of a text object, described once as a table of its fields and
// written, read and sized from that table, in the form of its model:
//
// - First: the records of the first models. No position; an address goes
//   as its text (its type code is a field of its own), a flag as "Y"/"N".
//   Read back, every field is taken as it comes: a missing one reads as an
//   empty text or 0. The size is the family's fixed one.
// - K: the K-series records. The object's row and column first; an address
//   goes as its text and its type code, a flag as 1 or 0. Read back, the
//   object first takes the encoder's defaults and a field that arrives
//   empty keeps its default. The object's size in terminal memory is
//   counted against an object of those defaults: the position, what each
//   counted field costs where it differs, the model's two per-object sizes
//   and 1.

#include "encoders/FreshObjects.h"
#include "encoders/TOTxObject.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

class DBoolean;
class DDouble;
class DEnumerated;
class DMultiLangString;
class DTxObject;
class DUnsigned;

class TxRecord {
public:
    enum Form { First, K };
    TxRecord(TOTxObject& encoder, DTxObject& object, Form form) : m_encoder(encoder), m_object(object), m_form(form) {}

    // Whether a field travels in the record and whether it counts in the
    // size; most do both.
    enum Use { SentAndCounted, SentOnly, CountedOnly };

    // An address; counted whenever it is set, at the model's I/O reference
    // size + 1.
    TxRecord& Address(DIOValue& io, Use use = SentAndCounted);
    // The type code of an address, a field of its own in the first form.
    TxRecord& TypeCode(DIOValue& io);
    // The same where a missing field leaves the address's type alone.
    TxRecord& TypeCodeWhenThere(DIOValue& io);
    // A whole number, signed as it travels; cost where it differs.
    TxRecord& Int(DUnsigned& number, int cost = 2, Use use = SentAndCounted);
    // A whole number sent unsigned (a security level, an index).
    TxRecord& UInt(DUnsigned& number, int cost = 2, Use use = SentAndCounted);
    // The security level where it applies: sent unsigned, 2 where it
    // differs.
    TxRecord& SecurityLevel(DUnsigned& level, int applies);
    // A flag; 2 where it differs.
    TxRecord& Flag(DBoolean& flag);
    // A real; 5 where it differs.
    TxRecord& Real(DDouble& real);
    // The four reals of a scale, in this order.
    TxRecord& Scale(DDouble& minValue, DDouble& maxValue, DDouble& offset, DDouble& gain);
    // A text as the record sends it (its index text); where it differs
    // it costs its length + 2.
    TxRecord& Text(DMultiLangString& text);
    // The text of a choice: sent as a text, and where it differs it costs
    // its shown length + 3.
    TxRecord& ChoiceText(DMultiLangString& text);
    // An enumeration that travels as a code; 2 where it differs.
    TxRecord& Code(DEnumerated& value, int (*toCode)(int), int (*fromCode)(int, DEnumerated&));
    // A number the terminal sends that the object does not keep.
    TxRecord& Ignored();

    // The size is 0 where the model counts no object sizes.
    TxRecord& CountedWhereSized();
    // A received record without both position fields is not read.
    TxRecord& NeedsPosition();

    // 0 without the terminal the record's addresses need, or when a field
    // did not fit.
    int Write(TransferMessage* message, unsigned row, unsigned col) const;
    // 0 without the terminal the record's addresses need; else defaults
    // gives the object its starting values, the fields are read and the
    // encoder hears of the object received.
    int Read(TransferMessage* message, unsigned& row, unsigned& col, const std::function<void()>& defaults) const;
    // The size of the object against fresh, the same table over an object
    // of the defaults.
    int Size(const TxRecord& fresh) const;

private:
    enum Travel {
        AddressField,
        TypeField,
        TypeWhenThereField,
        IntField,
        UIntField,
        FlagField,
        RealField,
        TextField,
        ChoiceField,
        CodeField,
        IgnoredField
    };
    struct Field {
        Travel travel;
        DDataField* field;
        int cost;
        Use use;
        int (*toCode)(int) = nullptr;
        int (*fromCode)(int, DEnumerated&) = nullptr;
    };
    TxRecord& Add(Field field);
    size_t FieldCount() const { return m_count; }
    const Field& FieldAt(size_t i) const { return i < kOwnRoom ? m_own[i] : m_more[i - kOwnRoom]; }
    bool WriteField(TransferMessage* message, const Field& field) const;
    void ReadField(TransferMessage* message, const Field& field) const;
    int Cost(const Field& mine, const Field& fresh) const;

    TOTxObject& m_encoder;
    DTxObject& m_object;
    Form m_form;
    // Two records are built for every object sized: the fields stand in
    // the record's own room, which holds the longest record (a multiple
    // choice's 22); a longer one would go on in the list.
    static constexpr size_t kOwnRoom = 24;
    std::array<Field, kOwnRoom> m_own;
    std::vector<Field> m_more;
    size_t m_count = 0;
    bool m_needsTerminal = false;
    bool m_onlyWhereSized = false;
    bool m_needsPosition = false;
};

// Where a family's records are described: the table of an object's
// fields, and the values a received record starts from (its own values
// unless a form or the family says otherwise).
template <class Base, class Object>
class TOTxDescribed : public Base {
public:
    using Base::Base;

protected:
    virtual void AddFields(TxRecord& record, Object& object) = 0;
    virtual void SetFormDefaults(Object*) {}
};

// A text-object family's record in the form F: WriteFields, ReadFields
// and, for the K form, GetSize from the table AddFields gives for an
// object of the kind (each form lists its own fields). Defaults is the
// family's member that gives an object the values a received record starts
// from. Base is a TOTxDescribed of the object; TOTxRootForm starts one.
template <class Base, class Object, TxRecord::Form F, auto Defaults = nullptr>
class TOTxForm : public Base {
public:
    using Base::Base;

    int WriteFields(TransferMessage* message, DBase* object, unsigned row, unsigned col) override
    {
        auto* o = dynamic_cast<Object*>(object);
        return o ? Record(*o).Write(message, row, col) : 0;
    }
    int ReadFields(TransferMessage* message, DBase* object, unsigned& row, unsigned& col) override
    {
        auto* o = dynamic_cast<Object*>(object);
        return o ? Record(*o).Read(message, row, col, [this, o] { this->SetFormDefaults(o); }) : 0;
    }
    int GetSize(const DBase* object) override
    {
        if constexpr (F == TxRecord::First) {
            return Base::GetSize(object);
        } else {
            std::optional<Object> own;
            auto make = [this](Object& made) { this->SetFormDefaults(&made); };
            // Made once for a sizing walk that holds new objects; the
            // table only reads the fields of either object here.
            auto& fresh = const_cast<Object&>(FreshObject<Object>(this->GetTerminal(), make, own));
            auto* o = dynamic_cast<const Object*>(object);
            return Record(o ? const_cast<Object&>(*o) : fresh).Size(Record(fresh));
        }
    }

protected:
    void AddFields(TxRecord& record, Object& object) override = 0;
    void SetFormDefaults(Object* object) override
    {
        if constexpr (Defaults != nullptr)
            (this->*Defaults)(object);
        else
            Base::SetFormDefaults(object);
    }

private:
    TxRecord Record(Object& object)
    {
        TxRecord record(*this, object, F);
        this->AddFields(record, object);
        return record;
    }
};

template <class Base, class Object, TxRecord::Form F>
using TOTxRootForm = TOTxForm<TOTxDescribed<Base, Object>, Object, F>;
