#pragma once
// What a screen object leaves to its encoder on the current model: the
// encoder's operations on it, the whole-object check of a graphic object,
// and the checks of a kind that asks nothing but its encoder.

#include "docmodel/DDataField.h"
#include "docmodel/ErrorRecord.h"

#include <utility>

// The encoder Current answers (null on a model without one) does Op to the
// object: its member Op called with the arguments. False without the
// encoder, so that the object can do without it.
template <auto Current, auto Op, class... Args>
bool ByEncoder(Args&&... args)
{
    auto* e = Current();
    if (!e)
        return false;
    (e->*Op)(std::forward<Args>(args)...);
    return true;
}

// The answer of the encoder Current answers (null on a model without one)
// to its question Query asked with the arguments; fallback without the
// encoder.
template <auto Current, auto Query, class Fallback, class... Args>
auto AnsweredByEncoder(Fallback fallback, Args&&... args)
{
    auto* e = Current();
    return e ? (e->*Query)(std::forward<Args>(args)...) : fallback;
}

// The check Check of the encoder Current answers (null on a model without
// one), which takes the object and names the offending field: its code goes
// to the error record; 0 without the encoder.
template <auto Current, auto Check, class Object>
int CheckedByEncoder(Object* object)
{
    auto* e = Current();
    if (!e)
        return 0;
    const DDataField* offending = nullptr;
    return SetErrorCode((e->*Check)(object, offending));
}

// The checks of a kind whose encoder on the current model (Current, null
// without one) answers for it: the model has the kind when it has the
// encoder, and the fields the model lacks are set back after the base's own.
#define DEFINE_ENCODED_KIND_CHECKS(Class, Base, Current)                                                               \
    int Class::IsSupportedByTerminal() const { return Current() ? 1 : 0; }                                             \
    int Class::RemoveUnsupported(int apply)                                                                            \
    {                                                                                                                  \
        const int changed = Base::RemoveUnsupported(apply);                                                            \
        return ResetUnsupportedFields(apply, this, &Class::EnumFields) || changed ? 1 : 0;                             \
    }

// The same, and the object's check: the encoder's Check and its result.
#define DEFINE_CHECKED_KIND_CHECKS(Class, Base, Current, Check)                                                        \
    DEFINE_ENCODED_KIND_CHECKS(Class, Base, Current)                                                                   \
    int Class::Verify(void*) { return LogCheckResult(CheckedByEncoder<&Current, &Check>(this)); }

// The same, and the object's check: the encoder's Check and its result,
// then the unconnected address m_IO.
#define DEFINE_ADDRESSED_KIND_CHECKS(Class, Base, Current, Check)                                                      \
    DEFINE_ENCODED_KIND_CHECKS(Class, Base, Current)                                                                   \
    int Class::Verify(void*) { return VerifyWithAddress(CheckedByEncoder<&Current, &Check>(this), m_IO); }
