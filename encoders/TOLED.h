#pragma once
// The LED encoder: the defaults and checks of an LED definition (the
// number of a lamp of the terminal's front panel and the address that
// lights it). The download record is the model family's business.

#include "docmodel/ObjectKinds.h"
#include "encoders/TObject.h"

class DDataField;
class DIOValue;
class DLED;

class TOLED : public TObject {
public:
    static constexpr int kKind = kKindLED;
    using TObject::TObject;

    // The address first, then the number; names the offending field.
    virtual int Validate(DLED* led, DDataField*& out);
    // 1003 for 0, 1004 above the model's LED count.
    virtual int ValidateNo(int number);
    // The address check of the LED: the driver's check, then 1012 for a
    // set address that is no word.
    virtual int ValidateAddress(const DIOValue& io) { return ValidateWordIO(io); }
    // Number 0, no address.
    virtual void InitDefaults(DLED* led);

protected:
    // The lamps of the panel the encoder serves: the model's LEDs.
    virtual int GetLEDCount();
};

// The encoder that LEDs of the current terminal use: the model's own, else
// the one its external key-panel encoder keeps; null when neither exists.
TOLED* GetCurrentLEDEncoder();
