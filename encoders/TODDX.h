#pragma once
// The base of the data-exchange encoders: the defaults of a new exchange and
// the checks of its triggers and areas. The exchange's download record
// belongs to the model variants.

#include "encoders/TObject.h"

class DDataField;
class DDriverDataExchange;

class TODDX : public TObject {
public:
    static constexpr int kKind = 11;
    using TObject::TObject;

    // Channel 0, registers, no triggers, intervals 0, no areas, size 1.
    virtual void SetDefaults(DDriverDataExchange* exchange);
    // The triggers, the areas, then the areas' type against DigitalChannel
    // (Area1 first): the first error code with its field, 0 when all pass.
    virtual int Verify(DDriverDataExchange* exchange, const DDataField*& offending);
    // The driver's check, then 1010 for a set address that is not a bit.
    virtual int CheckTrigger(const DIOValue& io);
    // The driver's check, then 1013 for an empty address.
    virtual int CheckArea(const DIOValue& io);
};
