#pragma once
// A field named by the keyword given where it is declared:
//   using FilledField = KeywordField<DBoolean, "Filled">;
// An empty keyword keeps the base's.

#include "docmodel/TextLiteral.h"

template <class Base, TextLiteral Key>
class KeywordField : public Base {
public:
    using Base::Base;
};

template <class Base, TextLiteral Key>
requires(Key.chars[0] != 0) class KeywordField<Base, Key> : public Base {
public:
    using Base::Base;
    const char* GetKeyword() const override { return Key.chars; }
};
