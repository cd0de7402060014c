#pragma once
// The modem settings: the controller's control block register, the
// modem's initialisation text, the dial mode, ten telephone numbers and,
// on later firmware, a time-out. The encoder says which fields the model
// uses, checks them, gives a new object its defaults and sends the
// settings as the one-frame "MO" message, and reads them back.

#include "encoders/TOSetupObject.h"

class DIOValue;
class DSetupModem;
class DString;

class TOSetupModem : public RecordOf<DSetupModem, TOSetupOf<DSetupModem>> {
public:
    using RecordOf::RecordOf;

    const char* GetRecordCode() override { return "MO"; }
    // The record in one frame: 1 when the terminal acknowledged it. A
    // record that does not fit the frame is not sent (transfer state 38).
    int WriteObject(TransferMessage* message, DSetupModem& modem) override;
    int ReadObject(TransferMessage* message, DSetupModem& modem) override;

    // The time-out on the 600 firmware and later.
    virtual int IsTimeOutApplicable(const DDataField* field);
    virtual int IsPhoneNoApplicable(const DDataField*) { return 1; }
    virtual int IsDialModeApplicable(const DDataField*) { return 1; }
    virtual int IsControlBlockRegApplicable(const DDataField*) { return 1; }

    // kErrStringTooLong for a text longer than 40 bytes.
    virtual int CheckInit(const DString& init);
    virtual int CheckPhoneNo(const DString& number);
    // 0, 1 and 2 pass; kErrValueOutOfRange otherwise.
    virtual int CheckDialMode(const DEnumerated& dialMode);
    // Empty, or a word address whose next register the controller has
    // too: kErrInvalidIO for an address the driver refuses, kErrIONotWord for a bit, kErrEndIOOutOfBounds
    // when the block would end past the controller's last register.
    virtual int CheckControlBlockReg(const DIOValue& io);

    // The fields of the record, in order; 1 when all fitted.
    virtual int WriteRecord(TransferMessage* message, DSetupModem& modem);
    // Fields that are missing or empty keep their values; answers 1.
    virtual int ReadRecord(TransferMessage* message, DSetupModem& modem);

    // Tone 0, every other mode 1; back, 0 stores Tone and any other code
    // Pulse (answers 1).
    virtual int DialModeCode(const DEnumerated& dialMode);
    virtual int DialModeFromCode(int code, DEnumerated& dialMode);

    int IsFieldApplicable(const DDataField* field) override;
    int CheckField(const DDataField* candidate) override;
    int GetMaxLength(const DDataField* field) override;
    // The control block register, the init text, the dial mode, then
    // numbers 1 to 10: the first error with its field.
    int Verify(DBase* modem, DDataField*& offending) override;
    // Tone, no init text, time-out 30; the register and numbers stay.
    void SetObjectDefaults(DSetupModem& modem) override;
};

// The 500 firmware: the time-out on every model.
class TOSetupModem_K700_500 : public TOSetupModem {
public:
    using TOSetupModem::TOSetupModem;
    int IsTimeOutApplicable(const DDataField*) override { return 1; }
};
