#pragma once
// A field of fixed choices that asks its object's encoder like every asked
// field (docmodel/AskedField.h) and holds its own value. Choices is the
// table: an array of entries, or a function that answers one. Initial is
// the value a new field holds; Excluded the value never allowed (by
// default the base's own). A kind declares one with its row in one line:
//
//   ASKED_CHOICE(Direction, DFDirection, "", kDirectionChoices, Up);
//
// declares the row AskDirection and the type DirectionField.

#include "docmodel/AskedField.h"
#include "docmodel/DDataField.h"
#include "docmodel/TextLiteral.h"

#include <iterator>
#include <limits>
#include <type_traits>

inline constexpr int kAskedChoiceOwnExclusion = std::numeric_limits<int>::min();

template <class Base, class Rows, TextLiteral Key, auto& Choices, int Initial, int Excluded = kAskedChoiceOwnExclusion>
class ChoiceField : public AskingField<Base, Rows, Key, ChoiceField<Base, Rows, Key, Choices, Initial, Excluded>> {
public:
    int* GetValuePtr() const override { return &m_value; }
    const EnumArray& GetEnumArray() const override
    {
        // A function answers its table ready for display.
        if constexpr (std::is_invocable_v<decltype(Choices)>)
            return Choices();
        else
            return PrepareEnumArray(Table());
    }
    int GetCount() const override { return Table().GetCount(); }
    int GetExcludedValue() const override
    {
        if constexpr (Excluded == kAskedChoiceOwnExclusion)
            return Base::GetExcludedValue();
        else
            return Excluded;
    }

    static const EnumArray& Table()
    {
        if constexpr (std::is_invocable_v<decltype(Choices)>)
            return Choices();
        else {
            static const EnumArray table(Choices, int(std::size(Choices)));
            return table;
        }
    }

    mutable int m_value = Initial;
};

// The row Ask<Name> of the kind and the field type <Name>Field of
// choices asking through it; the arguments after the name are the base,
// the keyword, the choices, the initial value and the excluded one.
#define ASKED_CHOICE(Name, Base, ...)                                                                                  \
    static const FieldAsk Ask##Name;                                                                                   \
    using Name##Field = ChoiceField<Base, NamedAsk<Ask##Name>, __VA_ARGS__>
