#pragma once
// The whole-object check of a graphic object by its encoder.

#include "docmodel/DDataField.h"
#include "docmodel/ErrorRecord.h"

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
