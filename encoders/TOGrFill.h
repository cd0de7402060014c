#pragma once
// The fill encoders: a fill object marks the pixel from which the terminal
// fills the enclosed area at run time. The analog fill is bound to a word
// address; its "AF" record carries only the point and the address.

#include "encoders/TOGrObject.h"

class DDataField;
class DGrAnaFill;
class DIOValue;
struct DRect;

class TOGrAnaFill : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // The point and the address, and room for dynamics where the model
    // has property encoders.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "AF"; }
    // The driver's check, then 1012 for a set address that is not analog.
    int ValidateIO(const DIOValue& io) override;

    // The address check; IO is the offending field on a failure.
    virtual int Validate(DGrAnaFill* object, const DDataField*& offending);
    // An empty address, a 1 x 1 point at the origin.
    virtual void InitDefaults(DGrAnaFill* object);
    virtual int WriteRecord(TransferMessage* message, DGrAnaFill* object);
    // The defaults first; an empty field keeps them.
    virtual int ReadRecord(TransferMessage* message, DGrAnaFill* object);
    // The 5 x 5 pixel square around the point.
    virtual void GetDrawRect(const DGrAnaFill* object, DRect& out);
};

// The analog fill encoder of the current terminal; null without one.
TOGrAnaFill* GetCurrentAnaFillEncoder();
