#pragma once
// The fill encoders: a fill object marks the pixel from which the terminal
// fills the enclosed area at run time. The digital fill is bound to a bit
// address and fills with its on or off colour (pattern on the monochrome
// models); its "FI" record comes in three generations like the primitive
// shapes'. The analog fill is bound to a word address; its "AF" record
// carries only the point and the address. Both preview as four short
// diagonal strokes round the point.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrObject.h"

class DDataField;
class DEnumerated;
class DFColor;
class DGrAnaFill;
class DGrDigFill;
class DIOValue;
struct DRect;

class TOGrDigFill : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 9; }
    const char* GetRecordCode() override { return "FI"; }

    virtual int IsPatternSupported(const DDataField*) { return 1; }
    virtual int IsOnColorSupported(const DDataField*) { return 0; }
    virtual int IsOffColorSupported(const DDataField*) { return 0; }
    // The address, the off and on colours where the model has them, and
    // the security level where the model checks one. The pattern checks
    // itself.
    virtual int Validate(DGrDigFill* object, const DDataField*& offending);
    virtual int ValidatePattern(const DEnumerated&) { return 0; }
    virtual int ValidateOnColor(const DFColor&) { return kErrAccepted; }
    virtual int ValidateOffColor(const DFColor&) { return kErrAccepted; }
    // The driver's check, then kErrIONotBit for a set address that is not a bit.
    int ValidateIO(const DIOValue& io) override;
    // An empty address, solid, not maneuverable, 1 x 1.
    virtual void InitDefaults(DGrDigFill* object);
    virtual int WriteRecord(TransferMessage* message, DGrDigFill* object);
    virtual int ReadRecord(TransferMessage* message, DGrDigFill* object);
    virtual void Draw(const DGrDigFill* object);
    // The 5 x 5 pixel square around the point.
    virtual void GetDrawRect(const DGrDigFill* object, DRect& out);
};

class TOGrDigFill_K700 : public TOGrDigFill {
public:
    using TOGrDigFill::TOGrDigFill;

    // What differs from a new digital fill, and the per-object sizes.
    int GetSize(const DBase* object) override;
    int IsPatternSupported(const DDataField*) override { return 0; }
    int IsOnColorSupported(const DDataField*) override { return ModelHasColor(); }
    int IsOffColorSupported(const DDataField*) override { return ModelHasColor(); }
    int ValidatePattern(const DEnumerated&) override { return kErrAccepted; }
    int ValidateOnColor(const DFColor& color) override { return ModelCheckColor(color); }
    int ValidateOffColor(const DFColor& color) override { return ModelCheckColor(color); }
    // At 0, an empty address, not maneuverable, 1 x 1, the model's on and
    // off colours, security level 0.
    void InitDefaults(DGrDigFill* object) override;
    int WriteRecord(TransferMessage* message, DGrDigFill* object) override;
    int ReadRecord(TransferMessage* message, DGrDigFill* object) override;
    // The colour marker, or library A's where the record sends the pattern.
    void Draw(const DGrDigFill* object) override;
    // The monochrome models send the pattern code instead of the colours.
    virtual bool SendsPattern() const { return false; }
};

class TOGrDigFill_K300 : public TOGrDigFill_K700 {
public:
    using TOGrDigFill_K700::TOGrDigFill_K700;

    int IsPatternSupported(const DDataField*) override { return 1; }
    int ValidatePattern(const DEnumerated&) override { return 0; }
    bool SendsPattern() const override { return true; }
};

class TOGrAnaFill : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // The point and the address, and room for dynamics where the model
    // has property encoders.
    int GetSize(const DBase* object) override;
    const char* GetRecordCode() override { return "AF"; }
    // The driver's check, then kErrIONotWord for a set address that is not analog.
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
    virtual void Draw(const DGrAnaFill* object);
};

// The fill encoders of the current terminal; null without one.
TOGrDigFill* GetCurrentDigFillEncoder();
TOGrAnaFill* GetCurrentAnaFillEncoder();
