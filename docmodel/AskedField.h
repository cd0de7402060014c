#pragma once
// Fields that ask the terminal. Most fields of a screen object answer two
// questions through the object's encoder on the current model: whether the
// model has the field at all, and whether a value is valid for it. Each
// such field names its own row of questions, a static member of its kind
// named Ask<Name>, declared with the field in one line and stated once in
// the kind's source beside the encoder's checks:
//
//   // in the class (the header):
//   ASKED_MEMBER(MinValue, DFMinValue);      // row AskMinValue, MinValueField, m_MinValue
//   ASKED_MEMBER(Angle, DUnsigned, "Angle"); // the same with the keyword "Angle"
//   ASKED_TYPE(IO, DisplayedAddress<DIOValue, true>); // row AskIO and IOField
//
//   // in the source, with the encoder's header:
//   using meterAsk = EncoderAsks<&GetCurrentAnaSMeterEncoder>;
//   const FieldAsk DGrAnaSMeter::AskMinValue = meterAsk::Listed<&TOGrAnaSMeter::CheckMinValue>();
//   const FieldAsk DGrAnaSMeter::AskAngle =
//       meterAsk::Row<&TOGrAnaSMeter::IsAngleSupported, &TOGrAnaSMeter::CheckAngle>();
//
// A field type of its own names its row directly: a row declared as
// `static const FieldAsk AskMask;` and a field of Asked<AskMask, DString, "Mask">.
//
// Listed fields are those the model has when its encoder's field table
// lists them; Row names the encoder's own question.
//
// A value is checked on a candidate: a copy of the field that holds the
// value, handed to the encoder's check as the field's own type. A row's
// null question leaves the field's own answer.

#include "docmodel/DDataField.h"
#include "docmodel/DIOValue.h"
#include "docmodel/DMultiLangString.h"
#include "docmodel/ErrorRecord.h"
#include "docmodel/KeywordField.h"
#include "docmodel/TextLiteral.h"

#include <concepts>
#include <cstddef>
#include <type_traits>

// One row of an object kind's questions.
struct FieldAsk {
    // Whether the current model has the field.
    int (*supported)(const DDataField* field) = nullptr;
    // Whether the candidate (the field holding the value asked about) is
    // valid; sets the error code of the answer.
    int (*valid)(const DDataField& candidate) = nullptr;
    // Whether the field's own value is valid (a check of the whole field
    // rather than of a value asked about).
    int (*whole)(const DDataField& field) = nullptr;
    // The check takes the value alone: a 16-bit candidate then holds the
    // value as asked, not brought within the 16 bits it stores.
    bool byValue = false;
    // The field's own answers stand too: the model has the field when the
    // field says so as well, and a value the field refuses is not asked
    // about (with the error code refused, where one is named).
    bool ownToo = false;
    int refused = 0;
    // The longest text the model takes (a text field); null for the
    // field's own limit.
    int (*maxLength)() = nullptr;
    // Whether the model takes a datatype for the address (an address
    // field); null for the address's own answer.
    int (*datatype)(uint32_t datatype) = nullptr;

    constexpr FieldAsk AndOwn(int refusedCode = 0) const
    {
        FieldAsk row = *this;
        row.ownToo = true;
        row.refused = refusedCode;
        return row;
    }
    constexpr FieldAsk Datatypes(int (*takes)(uint32_t)) const
    {
        FieldAsk row = *this;
        row.datatype = takes;
        return row;
    }
    // The answer to a value the field itself refuses.
    int Refused() const { return refused ? SetErrorCode(refused) : 0; }
    constexpr FieldAsk Longest(int (*longest)()) const
    {
        FieldAsk row = *this;
        row.maxLength = longest;
        return row;
    }
};

// A field whose whole value is valid when its text is.
inline int ValidAsText(const DDataField& field) { return field.IsValidText(field.GetText()); }

// Asks about a value on a candidate: a new field of the base type with the
// value where the base type takes one, else a copy of the field (Self, the
// final type) set to it.
template <class Base, class Self, class V, class Valid, class Set>
int AskedCandidate(const Base& self, V value, Valid valid, Set set)
{
    if constexpr (std::is_constructible_v<Base, V>) {
        const Base candidate(value);
        return valid(candidate);
    } else {
        Self candidate(static_cast<const Self&>(self));
        set(candidate);
        return valid(candidate);
    }
}

// A field that older files wrote under another keyword.
template <class Base, TextLiteral Old>
class OldKeyword : public Base {
public:
    using Base::Base;
    const char* GetOldKeyword() const override { return Old.chars; }
};

// The value check of each kind of field.
template <class Base, TextLiteral Key, class Self>
class AskedChecks : public KeywordField<Base, Key> {
};

template <class Base, TextLiteral Key, class Self>
requires std::derived_from<Base, DUnsigned> || std::derived_from<Base, DInteger>
class AskedChecks<Base, Key, Self> : public KeywordField<Base, Key> {
public:
    int IsInRange(int value) const override
    {
        auto valid = Self::Ask().valid;
        if (!valid)
            return Base::IsInRange(value);
        if (Self::Ask().ownToo && !Base::IsInRange(value))
            return Self::Ask().Refused();
        return AskedCandidate<Base, Self>(*this, value, valid, [&](Self& c) {
            if (Self::Ask().byValue)
                c.m_value = value;
            else
                c.SetValue(value);
        });
    }
};

template <class Base, TextLiteral Key, class Self>
requires std::derived_from<Base, DUnsignedLong>
class AskedChecks<Base, Key, Self> : public KeywordField<Base, Key> {
public:
    int IsInRange(unsigned long value) const override
    {
        auto valid = Self::Ask().valid;
        if (!valid)
            return Base::IsInRange(value);
        if (Self::Ask().ownToo && !Base::IsInRange(value))
            return Self::Ask().Refused();
        return AskedCandidate<Base, Self>(*this, value, valid, [&](Self& c) { c.SetValue(value); });
    }
};

template <class Base, TextLiteral Key, class Self>
requires std::derived_from<Base, DDouble>
class AskedChecks<Base, Key, Self> : public KeywordField<Base, Key> {
public:
    int IsInRange(double value) const override
    {
        auto valid = Self::Ask().valid;
        if (!valid)
            return Base::IsInRange(value);
        if (Self::Ask().ownToo && !Base::IsInRange(value))
            return Self::Ask().Refused();
        return AskedCandidate<Base, Self>(*this, value, valid, [&](Self& c) { c.SetValue(value); });
    }
};

template <class Base, TextLiteral Key, class Self>
requires std::derived_from<Base, DEnumerated>
class AskedChecks<Base, Key, Self> : public KeywordField<Base, Key> {
public:
    int IsAllowed(int value) const override
    {
        auto valid = Self::Ask().valid;
        if (!valid)
            return Base::IsAllowed(value);
        if (Self::Ask().ownToo && !Base::IsAllowed(value))
            return Self::Ask().Refused();
        return AskedCandidate<Base, Self>(*this, value, valid, [&](Self& c) { c.Base::SetValue(value); });
    }
};

// An address is its own candidate.
template <class Base, TextLiteral Key, class Self>
requires std::derived_from<Base, DIOValue>
class AskedChecks<Base, Key, Self> : public KeywordField<Base, Key> {
public:
    int IsValidAddressText(const DIOValue& candidate) const override
    {
        auto valid = Self::Ask().valid;
        return valid ? valid(candidate) : Base::IsValidAddressText(candidate);
    }
    // The address's own datatypes that the model takes as well.
    int IsDatatypeSupported(uint32_t datatype) const override
    {
        auto takes = Self::Ask().datatype;
        if (!takes)
            return Base::IsDatatypeSupported(datatype);
        return takes(datatype) && Base::IsDatatypeSupported(datatype) ? 1 : 0;
    }
};

// A text is asked about on a new field of the base type holding it; a
// text of several languages is taken as the file form takes it, so that
// asking makes no library entry.
template <class Base, TextLiteral Key, class Self>
requires std::derived_from<Base, DString> || std::derived_from<Base, DMultiLangString>
class AskedChecks<Base, Key, Self> : public KeywordField<Base, Key> {
public:
    int GetMaxLength() const override
    {
        auto longest = Self::Ask().maxLength;
        return longest ? longest() : Base::GetMaxLength();
    }
    int IsValidText(const char* text) const override
    {
        auto valid = Self::Ask().valid;
        if (!valid)
            return Base::IsValidText(text);
        if (Self::Ask().ownToo && !Base::IsValidText(text))
            return Self::Ask().Refused();
        if constexpr (std::derived_from<Base, DMultiLangString>) {
            Base candidate;
            candidate.ParseIndexText(text);
            return valid(candidate);
        } else if constexpr (std::is_abstract_v<Base>) {
            // A base that names no keyword of its own is asked through a copy.
            Self candidate(static_cast<const Self&>(*this));
            candidate.SetText(text);
            return valid(candidate);
        } else {
            Base candidate;
            candidate.SetText(text);
            return valid(candidate);
        }
    }
};

// A field of Base whose questions are those of Rows::Ask(); Final is the
// type that derives from it, if any (copies are of that type).
template <class Base, class Rows, TextLiteral Key = "", class Final = void>
class AskingField
    : public AskedChecks<Base, Key,
                         std::conditional_t<std::is_void_v<Final>, AskingField<Base, Rows, Key, Final>, Final>> {
public:
    static const FieldAsk& Ask() { return Rows::Ask(); }

    int IsSupportedByTerminal() const override
    {
        auto supported = Ask().supported;
        if (!supported)
            return Base::IsSupportedByTerminal();
        if (Ask().ownToo)
            return supported(this) && Base::IsSupportedByTerminal() ? 1 : 0;
        return supported(this);
    }
    int IsValid() const override
    {
        auto whole = Ask().whole;
        if (!whole)
            return Base::IsValid();
        if (Ask().ownToo)
            return Base::IsValid() && whole(*this) ? 1 : 0;
        return whole(*this);
    }
    DDataField* Clone() const override
    {
        if constexpr (std::is_void_v<Final>) {
            // A base of fields that add their keyword (a family of flags)
            // is not copied alone.
            if constexpr (std::is_abstract_v<AskingField>)
                return nullptr;
            else
                return new AskingField(*this);
        } else
            return new Final(static_cast<const Final&>(*this));
    }
};

// The row a field names.
template <const FieldAsk& Row>
struct NamedAsk {
    static const FieldAsk& Ask() { return Row; }
};

// A field that asks through the row Row (a static member of its kind).
template <const FieldAsk& Row, class Base, TextLiteral Key = "", class Final = void>
using Asked = AskingField<Base, NamedAsk<Row>, Key, Final>;

// The questions to the encoder that Current answers (null on a model
// without one), as rows of a kind's table.
template <auto Current>
struct EncoderAsks {
    using Encoder = std::remove_pointer_t<decltype(Current())>;

    // The model has the field when its encoder's field table lists it.
    static int Applicable(const DDataField* field)
    {
        Encoder* e = Current();
        return e && e->IsFieldApplicable(field) ? 1 : 0;
    }
    // The model has the field when the encoder's own question says so
    // (a question of the field or of nothing).
    template <auto Query>
    static int Has(const DDataField* field)
    {
        Encoder* e = Current();
        if constexpr (std::is_invocable_v<decltype(Query), Encoder*, const DDataField*>)
            return e && (e->*Query)(field) ? 1 : 0;
        else
            return e && (e->*Query)() ? 1 : 0;
    }
    // A check's answer as the validity of a value: 0 and kErrAccepted pass;
    // without an encoder nothing does.
    template <auto Check>
    static int Checked(const DDataField& candidate)
    {
        Encoder* e = Current();
        return e ? SetErrorCode(call<Check>(e, candidate)) : 0;
    }

    // The model has the field wherever it has the encoder.
    static int HasEncoder(const DDataField*) { return Current() ? 1 : 0; }
    // Every value is valid wherever the model has the encoder.
    static int AnyValue(const DDataField&) { return Current() ? 1 : 0; }
    // The encoder's answer to a question of a number (a text's longest
    // length); 0 without the encoder.
    template <auto Query>
    static int Number()
    {
        Encoder* e = Current();
        return e ? (e->*Query)() : 0;
    }

    // The encoder's answer to a question of a datatype.
    template <auto Query>
    static int Takes(uint32_t datatype)
    {
        Encoder* e = Current();
        return e && (e->*Query)(datatype) ? 1 : 0;
    }

    // The encoder's answer to a value it has no check of its own for.
    static int Unchecked(const DDataField&)
    {
        Encoder* e = Current();
        return e ? SetErrorCode(e->DefaultFalseQuery(nullptr)) : 0;
    }

    // A row: Supported is a function of the field or an encoder question,
    // Check an encoder check or a function of the candidate, Whole the
    // check of the field's own value; null for the field's own answer.
    template <auto Supported, auto Check = nullptr, auto Whole = nullptr>
    static constexpr FieldAsk Row()
    {
        FieldAsk row;
        if constexpr (std::is_invocable_r_v<int, decltype(Whole), const DDataField&>)
            row.whole = Whole;
        else if constexpr (!std::is_null_pointer_v<decltype(Whole)>)
            row.whole = &Checked<Whole>;
        if constexpr (!std::is_null_pointer_v<decltype(Supported)>)
            row.supported = supported<Supported>;
        if constexpr (std::is_invocable_r_v<int, decltype(Check), const DDataField&>)
            row.valid = Check;
        else if constexpr (!std::is_null_pointer_v<decltype(Check)>) {
            row.valid = &Checked<Check>;
            row.byValue = takesValue<Check>();
        }
        return row;
    }

    // A row of a field the model has when its encoder's field table lists it.
    template <auto Check = nullptr, auto Whole = nullptr>
    static constexpr FieldAsk Listed()
    {
        return Row<Applicable, Check, Whole>();
    }

private:
    // A function of the field, or an encoder question.
    template <auto Supported>
    static int supported(const DDataField* field)
    {
        if constexpr (std::is_invocable_r_v<int, decltype(Supported), const DDataField*>)
            return Supported(field);
        else
            return Has<Supported>(field);
    }

    template <auto Check>
    static constexpr bool takesValue()
    {
        if constexpr (std::is_member_function_pointer_v<decltype(Check)>)
            return std::is_arithmetic_v<std::remove_cvref_t<typename Parameter<decltype(Check)>::type>>;
        else
            return false;
    }

    template <class M>
    struct Parameter;
    template <class E, class P>
    struct Parameter<int (E::*)(P)> {
        using type = P;
    };

    // The check takes the candidate as its own field type, or its value.
    template <auto Check>
    static int call(Encoder* e, const DDataField& candidate)
    {
        using P = typename Parameter<decltype(Check)>::type;
        using Plain = std::remove_cvref_t<P>;
        if constexpr (std::is_integral_v<Plain>)
            return (e->*Check)(Plain(integerOf(candidate)));
        else if constexpr (std::is_floating_point_v<Plain>)
            return (e->*Check)(Plain(realOf(candidate)));
        else if constexpr (std::is_same_v<Plain, const char*>)
            return (e->*Check)(textOf(candidate).c_str());
        else if constexpr (std::is_pointer_v<Plain>)
            return (e->*Check)(&candidate);
        else
            return (e->*Check)(const_cast<Plain&>(static_cast<const Plain&>(candidate)));
    }

    // The value of a candidate, for checks that take the value alone.
    static long long integerOf(const DDataField& f)
    {
        if (auto* u = dynamic_cast<const DUnsigned*>(&f))
            return u->GetValue();
        if (auto* i = dynamic_cast<const DInteger*>(&f))
            return i->GetValue();
        if (auto* l = dynamic_cast<const DUnsignedLong*>(&f))
            return static_cast<long long>(l->GetValue());
        if (auto* n = dynamic_cast<const DEnumerated*>(&f))
            return n->GetValue();
        return 0;
    }
    static CString textOf(const DDataField& f)
    {
        auto* s = dynamic_cast<const DString*>(&f);
        return s ? s->GetString() : CString();
    }
    static double realOf(const DDataField& f)
    {
        if (auto* d = dynamic_cast<const DDouble*>(&f))
            return d->GetValue();
        return double(integerOf(f));
    }
};

// The row Ask<Name> of the kind and the field type <Name>Field asking
// through it; the arguments after the name are those of Asked after the
// row (the base, then the keyword and the final type where given).
#define ASKED_TYPE(Name, ...)                                                                                          \
    static const FieldAsk Ask##Name;                                                                                   \
    using Name##Field = Asked<Ask##Name, __VA_ARGS__>

// The same, and the member m_<Name> of that type (see the top of this file).
#define ASKED_MEMBER(Name, ...)                                                                                        \
    ASKED_TYPE(Name, __VA_ARGS__);                                                                                     \
    Name##Field m_##Name
