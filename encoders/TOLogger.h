#pragma once
// The base of the data-logger encoders: the defaults of a new logger and the
// checks of its name, sample count, interval, control signals and channels.
// The logger's download record belongs to the model variants.

#include "encoders/TObject.h"

class DDataField;
class DFTimeHMS;
class DLogger;
class DUnsigned;

class TOLogger : public TObject {
public:
    static constexpr int kKind = 145;
    using TObject::TObject;

    // No name, 1000 samples every 30 seconds, no control signals, StoreAll
    // off, no full limit.
    virtual void SetDefaults(DLogger* logger);
    // Name, sample count, interval, the sample-now, erase and enable
    // signals, the full signal, then channels 0 to 15: the first error code
    // with its field, 0 when everything passes.
    virtual int Verify(DLogger* logger, const DDataField*& offending);
    // The name rule that loggers share with the trends of the models that
    // have loggers: "DATABUFF" is the terminal's own (1005), above 8
    // characters 1015, a character other than a letter, digit or '_' (a
    // full stop and a backslash included) 1043, empty 1040, and 1058 when a
    // trend of the project's blocks or another logger has the name.
    virtual int CheckName(const DLogger& logger);
    // 1021 for 0, 1004 from 65535.
    virtual int CheckSampleCount(const DUnsigned& count);
    // Cuts the time to 99:59:59 and stores it "hh:mm:ss" (1046 when it is
    // no time), then 1046 for a zero interval.
    virtual int CheckInterval(DFTimeHMS& interval);
    // The driver's check, then 1010 for a set address that is not a bit.
    virtual int CheckControlIO(const DIOValue& io);
    // The driver's check, then 1012 for a set address that is not a word.
    virtual int CheckChannelIO(const DIOValue& io);
    virtual int GetMaxNameLength() { return 8; }
};
