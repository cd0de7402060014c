#pragma once
// The setup records of the K-series models.
//
// From the K700 on the record has a field order of its own, is sent once,
// and follows two rules: the first field that does not fit ends the record
// (which then is not sent at all: the terminal would take a record cut
// short as the whole setup), and on reading a field that arrives empty
// keeps its setting. Each later "SU" variant appends its own fields to its
// base's record.

#include "encoders/TOSetup.h"

class TOSetup_K700 : public TOSetup_90_110 {
public:
    using TOSetup_90_110::TOSetup_90_110;

    int SendsOnce() override { return 1; }
    int KeepsEmptyFields() override { return 1; }

    // The card type of a slot in the record, and back: the types this
    // variant knows (PROFIBUS-DP 1, the serial card 2 ...); 0 for any
    // other type, "Not used" for any other code.
    virtual int CardTypeCode(int type);
    virtual int CardTypeFromCode(int code);
    // The card's sub-type: always 0, read back as PROFIBUS-DP.
    int CardSubCode(int) { return 0; }
    int CardSubTypeFromCode(int);
    // The alarm backlight: 2 gives 1, 3 gives 2, else 0; and back (1 for
    // an unknown code).
    int AlarmBacklightCode(int backlight);
    int AlarmBacklightFromCode(int code);

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
    // The index registers the record carries.
    virtual int RecordIndexRegisters() { return 8; }
    // The clock source may be "2" where the model has a second controller.
    virtual int HasThreeWayClockSource();
    // Position 58: the printer's graphics size where the model has it.
    virtual void GraphicsSizeField(SetupRecordFields& fields, DSetup* setup);
};

// The first expansion card settings, the recipe control register and the
// key delay.
class TOSetup_K700_110 : public TOSetup_K700 {
public:
    using TOSetup_K700::TOSetup_K700;
    int CardTypeCode(int type) override;
    int CardTypeFromCode(int code) override;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// The 128-key card's settings, appended by its own encoder.
class TOSetup_K700_120 : public TOSetup_K700_110 {
public:
    using TOSetup_K700_110::TOSetup_K700_110;
    int CardTypeCode(int type) override;
    int CardTypeFromCode(int code) override;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// The controller's own node number.
class TOSetup_K300 : public TOSetup_K700_120 {
public:
    using TOSetup_K700_120::TOSetup_K700_120;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// The current recipe register.
class TOSetup_K200 : public TOSetup_K300 {
public:
    using TOSetup_K300::TOSetup_K300;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// The alarm backlight, the current recipe register and the memory card.
class TOSetup_K700_200 : public TOSetup_K300 {
public:
    using TOSetup_K300::TOSetup_K300;
    int CardTypeCode(int type) override;
    int CardTypeFromCode(int code) override;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};

// The K700_200 record with the addresses as stored, the two-way clock
// source, the model's index registers, no graphics size, and five printer
// codes at the end.
class TOSetup_K900 : public TOSetup_K700_200 {
public:
    using TOSetup_K700_200::TOSetup_K700_200;
    int SendsStoredAddressTexts() override { return 1; }
    int CardTypeCode(int type) override;
    int CardTypeFromCode(int code) override;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
    int RecordIndexRegisters() override;
    int HasThreeWayClockSource() override { return 0; }
    void GraphicsSizeField(SetupRecordFields& fields, DSetup* setup) override;
};

// The short record of the K50: country, three signals, both connectors,
// the port selection and the commands text; read back in the same layout.
class TOSetup_K50_100 : public TOSetup_K200 {
public:
    using TOSetup_K200::TOSetup_K200;

protected:
    void Fields(SetupRecordFields& fields, DSetup* setup) override;
};
