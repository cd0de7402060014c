#pragma once
// The data-exchange encoder: the defaults of a new exchange, the checks of
// its triggers and areas, and its fields in the list's "DX" message (the
// list writes the message around the exchanges and numbers them).

#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"

class DDataField;
class DDriverDataExchange;

class TODDX : public TObject {
public:
    static constexpr int kKind = kKindDriverDataExchange;
    using TObject::TObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;

    // The triggers, the areas, then the areas' type against DigitalChannel
    // (Area1 first): the first error code with its field, 0 when all pass.
    virtual int Verify(DDriverDataExchange* exchange, const DDataField*& offending);
    virtual int ValidateArea2(const DDriverDataExchange& exchange);
    virtual int ValidateArea1(const DDriverDataExchange& exchange);
    virtual int ValidateTrigg2_1(const DDriverDataExchange& exchange);
    virtual int ValidateTrigg1_2(const DDriverDataExchange& exchange);
    // Channel 0, registers, no triggers, intervals 0, no areas, size 1.
    virtual void SetDefaults(DDriverDataExchange* exchange);
    // The nine fields; 0 at the first one that does not fit.
    virtual int WriteFields(TransferMessage* message, DDriverDataExchange& exchange);
    // The defaults, then the nine fields; a field that arrives empty keeps
    // its default. 0 when the record holds nothing.
    virtual int ReadFields(TransferMessage* message, DDriverDataExchange& exchange);
    // The driver's check, then kErrDeviceNeeded for an empty address.
    virtual int ValidateArea(const DIOValue& io);
    // The driver's check, then kErrIONotBit for a set address that is not a bit.
    virtual int ValidateTrigger(const DIOValue& io);
};
