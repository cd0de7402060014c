#pragma once
// Three small setup encoders whose settings travel inside the setup record
// or nowhere: the online options (which parts of the terminal stay operable
// online), the no-protocol mode signals and the slave mode. They tell the
// setup objects which fields the model has, check them and give the
// defaults; their own records are empty.

#include "encoders/TOSetupObject.h"

class DIOValue;
class DSetupNoProt;
class DSetupOnline;

// The online options; the base is the VOX50 family's.
class TOSetupOnline : public WithoutRecord<TOSetupOf<DSetupOnline>> {
public:
    using WithoutRecord::WithoutRecord;

    // The parts of the terminal a model can keep operable online.
    enum Part { LEDs = 1, Objects = 2, FKeys = 4, TimeCh = 8 };

    // "OnlineLEDs", "OnlineObjects", "OnlineFKeys", "OnlineTimeCh" by the
    // four queries below; 1 for any other field.
    int IsFieldApplicable(const DDataField* field) override;

    // Each by the model's parts.
    virtual int IsLEDsApplicable() { return HasPart(LEDs); }
    virtual int IsObjectsApplicable() { return HasPart(Objects); }
    virtual int IsFKeysApplicable() { return HasPart(FKeys); }
    virtual int IsTimeChApplicable() { return HasPart(TimeCh); }
    // The model's parts: here all but the LEDs.
    virtual int GetParts() { return Objects | FKeys | TimeCh; }
    // Time channels on, the rest off.
    void SetObjectDefaults(DSetupOnline& online) override;

private:
    int HasPart(Part part) { return (GetParts() & part) ? 1 : 0; }
};

// VOX90: the LEDs too.
class TOSetupOnline_90 : public TOSetupOnline {
public:
    using TOSetupOnline::TOSetupOnline;
    int GetParts() override { return LEDs | Objects | FKeys | TimeCh; }
};

// VOX10: time channels only.
class TOSetupOnline_10 : public TOSetupOnline {
public:
    using TOSetupOnline::TOSetupOnline;
    int GetParts() override { return TimeCh; }
};

// The K700 family: time channels only.
class TOSetupOnline_K700 : public TOSetupOnline_90 {
public:
    using TOSetupOnline_90::TOSetupOnline_90;
    int GetParts() override { return TimeCh; }
};

// The K710 models: none of the four, all off.
class TOSetupOnline_K710 : public TOSetupOnline_K700 {
public:
    using TOSetupOnline_K700::TOSetupOnline_K700;
    int GetParts() override { return 0; }
    void SetObjectDefaults(DSetupOnline& online) override;
};

// The no-protocol mode: a word control register and a bit on signal.
class TOSetupNoProt : public WithoutRecord<TOSetupOf<DSetupNoProt>> {
public:
    using WithoutRecord::WithoutRecord;

    // "NoProtOn" and "NoProtCtrl" by the queries below.
    int IsFieldApplicable(const DDataField* field) override;
    // The two addresses by CheckOn and CheckCtrl.
    int CheckField(const DDataField* candidate) override;

    virtual int IsOnApplicable() { return 1; }
    virtual int IsCtrlApplicable() { return 1; }
    // "NoProtCtrl", then "NoProtOn", each where the model has it.
    int VerifyObject(DSetupNoProt& noProt, DDataField*& offending) override;
    // Empty passes; else the driver must accept it and it must be a bit
    // address (kErrIONotBit).
    virtual int CheckOn(const DIOValue& io) { return ValidateBitIO(io); }
    // Empty passes; else the driver must accept it and it must be a word
    // address (kErrIONotWord).
    virtual int CheckCtrl(const DIOValue& io) { return ValidateWordIO(io); }
    // Both addresses empty.
    void SetObjectDefaults(DSetupNoProt& noProt) override;
};

// The slave mode (VOX90): nothing to write, read or check.
class TOSetupSlave : public WithoutRecord<TOSetupObject> {
public:
    using WithoutRecord::WithoutRecord;
};
