#pragma once
// A string literal given as a template argument, as in a field's keyword or
// a model's version text written where the class is declared.

#include <cstddef>

template <size_t N>
struct TextLiteral {
    constexpr TextLiteral(const char (&text)[N])
    {
        for (size_t i = 0; i < N; ++i)
            chars[i] = text[i];
    }
    char chars[N];
};
