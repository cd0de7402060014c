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

    // "OnlineLEDs", "OnlineObjects", "OnlineFKeys", "OnlineTimeCh" by the
    // four queries below; 1 for any other field.
    int IsFieldApplicable(const DDataField* field) override;

    virtual int IsLEDsApplicable() { return 0; }
    virtual int IsObjectsApplicable() { return 1; }
    virtual int IsFKeysApplicable() { return 1; }
    virtual int IsTimeChApplicable() { return 1; }
    // Time channels on, the rest off.
    void SetObjectDefaults(DSetupOnline& online) override;
};

// VOX90: the LEDs too.
class TOSetupOnline_90 : public TOSetupOnline {
public:
    using TOSetupOnline::TOSetupOnline;
    int IsLEDsApplicable() override { return 1; }
};

// VOX10: time channels only.
class TOSetupOnline_10 : public TOSetupOnline {
public:
    using TOSetupOnline::TOSetupOnline;
    int IsObjectsApplicable() override { return 0; }
    int IsFKeysApplicable() override { return 0; }
};

// The K700 family: time channels only.
class TOSetupOnline_K700 : public TOSetupOnline_90 {
public:
    using TOSetupOnline_90::TOSetupOnline_90;
    int IsLEDsApplicable() override { return 0; }
    int IsObjectsApplicable() override { return 0; }
    int IsFKeysApplicable() override { return 0; }
};

// The K710 models: none of the four, all off.
class TOSetupOnline_K710 : public TOSetupOnline_K700 {
public:
    using TOSetupOnline_K700::TOSetupOnline_K700;
    int IsTimeChApplicable() override { return 0; }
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
    // address (1010).
    virtual int CheckOn(const DIOValue& io) { return ValidateBitIO(io); }
    // Empty passes; else the driver must accept it and it must be a word
    // address (1012).
    virtual int CheckCtrl(const DIOValue& io) { return ValidateWordIO(io); }
    // Both addresses empty.
    void SetObjectDefaults(DSetupNoProt& noProt) override;
};

// The slave mode (VOX90): nothing to write, read or check.
class TOSetupSlave : public WithoutRecord<TOSetupObject> {
public:
    using WithoutRecord::WithoutRecord;
};
