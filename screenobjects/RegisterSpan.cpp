#include "screenobjects/RegisterSpan.h"

#include "docmodel/DIOValue.h"
#include "docmodel/IORefRange.h"

int AddRegisterSpan(IORefRange* range, DBase* object, DIOValue* field, const DIOValue& first, long count)
{
    if (!range || first.IsEmpty())
        return 1;
    DIOValue step(first);
    for (long i = 1; i < count; ++i) {
        const DIOValue previous = step++;
        // A driver that cannot advance leaves the address where it was:
        // there is no further register to enter.
        if (step.GetAddress() == previous.GetAddress() || !step.IsValid())
            return 1;
        if (!range->AddReference(step, object, field))
            return 0;
    }
    return 1;
}
