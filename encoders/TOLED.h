#pragma once
// The LED encoder: the defaults, checks, download record and terminal size
// of an LED definition (the number of a lamp of the terminal's front panel
// and the address that lights it). The record is the number and the address
// text; it carries no record code.

#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"

class DDataField;
class DIOValue;
class DLED;

class TOLED : public TObject {
public:
    static constexpr int kKind = kKindLED;
    using TObject::TObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // The model's I/O size.
    int GetSize(const DBase* object) override;

    // The address first, then the number; names the offending field.
    virtual int Validate(DLED* led, DDataField*& out);
    // kErrValueTooSmall for 0, kErrValueTooLarge above the model's LED count.
    virtual int ValidateNo(int number);
    // The address check of the LED: the driver's check, then kErrIONotWord for a
    // set address that is no word.
    virtual int ValidateAddress(const DIOValue& io) { return ValidateWordIO(io); }
    // Number 0, no address.
    virtual void InitDefaults(DLED* led);
    // No, then the address text; 1 when both fitted.
    virtual int WriteRecord(TransferMessage* message, DLED* led);
    // 0 when the number cannot be read (the record has ended); otherwise
    // No and IO take what arrives, empty fields included.
    virtual int ReadRecord(TransferMessage* message, DLED* led);

protected:
    // The lamps of the panel the encoder serves: the model's LEDs.
    virtual int GetLEDCount();
};

// The same encoder with lamps lit by a bit.
class TOLED_40 : public TOLED {
public:
    using TOLED::TOLED;
    int ValidateAddress(const DIOValue& io) override { return ValidateBitIO(io); }
};

// The encoder that LEDs of the current terminal use: the model's own, else
// the one its external key-panel encoder keeps; null when neither exists.
TOLED* GetCurrentLEDEncoder();
