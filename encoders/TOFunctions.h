#pragma once
// The encoders of object functions. Their records follow the record of
// the object that owns them and carry that object's number, by which the
// terminal ties them to it: "EV" an input event, "DP" a digital property,
// "AP" an analog property, "SZ" a size and "MA" a move function. The container encoder writes an object's
// functions one after the other.

#include "encoders/TObject.h"

class DAnaProp;
class DDigProp;
class DEvent;
class DMoveFunc;
class DSizeFunc;

// Kind 139.
class TOFuncContainer : public TObject {
public:
    using TObject::TObject;

    // Gives every function the owner's number and writes it through the
    // encoder of its kind; functions the model has no encoder for are not
    // sent. 1 when every record fitted.
    int Write(TransferMessage* message, DBase* container) override;
    int Read(TransferMessage*, DBase*) override { return 1; }
};

// The shape the three function encoders share: the record end of the
// record before, the code, then the function's own fields.
class TOFunction : public TObject {
public:
    using TObject::TObject;

    int Write(TransferMessage* message, DBase* function) override;
    int Read(TransferMessage* message, DBase* function) override;

    virtual int WriteFields(TransferMessage* message, DBase* function) = 0;
    virtual int ReadFields(TransferMessage* message, DBase* function) = 0;
};

// Kind 136.
class TOEvent : public TOFunction {
public:
    using TOFunction::TOFunction;

    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "EV"; }
    // A macro action travels as "MACRO" with the macro's number.
    int WriteFields(TransferMessage* message, DBase* function) override;
    int ReadFields(TransferMessage* message, DBase* function) override;
};

// Kind 137.
class TODigitalProperty : public TOFunction {
public:
    using TOFunction::TOFunction;

    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "DP"; }
    int WriteFields(TransferMessage* message, DBase* function) override;
    int ReadFields(TransferMessage* message, DBase* function) override;
};

// Kind 138.
class TOAnalogProperty : public TOFunction {
public:
    using TOFunction::TOFunction;

    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "AP"; }
    int WriteFields(TransferMessage* message, DBase* function) override;
    int ReadFields(TransferMessage* message, DBase* function) override;
};

// The two register-driven geometry functions share their record: the two
// addresses, the owner's number and the four pixel limits and four value
// limits ("SZ" adds the origin).
class TOGeometryFunction : public TOFunction {
public:
    using TOFunction::TOFunction;

    // Compared with a new function of the kind: what differs from it costs
    // room.
    int GetSize(const DBase* object) override;
};

// Kind 140.
class TOSizeFunc : public TOGeometryFunction {
public:
    using TOGeometryFunction::TOGeometryFunction;

    const char* GetRecordCode() override { return "SZ"; }
    int WriteFields(TransferMessage* message, DBase* function) override;
    int ReadFields(TransferMessage* message, DBase* function) override;
    // Lower left 0, upper left 1, upper right 2, lower right 3; a code the
    // terminal does not know reads as lower left.
    virtual int GetOriginCode(int origin);
    virtual void SetOriginFromCode(int code, DEnumerated& origin);
};

// Kind 141.
class TOMoveFunc : public TOGeometryFunction {
public:
    using TOGeometryFunction::TOGeometryFunction;

    const char* GetRecordCode() override { return "MA"; }
    int WriteFields(TransferMessage* message, DBase* function) override;
    int ReadFields(TransferMessage* message, DBase* function) override;
};
