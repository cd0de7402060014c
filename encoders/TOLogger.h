#pragma once
// The data-logger encoder: the defaults of a new logger, the checks of its
// name, sample count, interval, control signals and channels, its download
// record and its size in terminal memory (its sample storage included).
// The logger list frames the records ("LG", one frame per logger).

#include "encoders/TObject.h"

class DDataField;
class DFTimeHMS;
class DLogger;
class DUnsigned;

class TOLogger : public TObject {
public:
    static constexpr int kKind = 145;
    using TObject::TObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // 1, 11 once named, what differs from a new logger, the two object
    // sizes and 1, then the sample storage of every channel: blocks of 200
    // samples (one more than the count needs) of 1255 bytes for a channel
    // of up to 16 bits, 1655 for a wider one.
    int GetSize(const DBase* object) override;

    // No name, 1000 samples every 30 seconds, no control signals, StoreAll
    // off, no full limit.
    virtual void SetDefaults(DLogger* logger);
    // Name, sample count, interval, the sample-now, erase and enable
    // signals, the full signal, then channels 0 to 15: the first error code
    // with its field, 0 when everything passes.
    virtual int Verify(DLogger* logger, const DDataField*& offending);
    // The name rule that loggers share with the trends of the models that
    // have loggers: "DATABUFF" is the terminal's own (kErrEntryNotValid), above 8
    // characters kErrStringTooLong, a character other than a letter, digit or '_' (a
    // full stop and a backslash included) kErrInvalidCharacter, empty kErrFieldBlank, and kErrNameNotUnique when a
    // trend of the project's blocks or another logger has the name.
    virtual int CheckName(const DLogger& logger);
    // kErrNotPositive for 0, kErrValueTooLarge from 65535.
    virtual int CheckSampleCount(const DUnsigned& count);
    // Cuts the time to 99:59:59 and stores it "hh:mm:ss" (kErrInvalidTime when it is
    // no time), then kErrInvalidTime for a zero interval.
    virtual int CheckInterval(DFTimeHMS& interval);
    // The driver's check, then kErrIONotBit for a set address that is not a bit.
    virtual int CheckControlIO(const DIOValue& io);
    // The driver's check, then kErrIONotWord for a set address that is not a word.
    virtual int CheckChannelIO(const DIOValue& io);
    // The limit travels in five digits: kErrValueTooLarge from 100000.
    virtual int CheckSampleFullLimit(const DUnsigned& limit);
    // Name, sample count, interval in seconds, the sample-now, erase and
    // enable signals, StoreAll "Y"/"N", the full limit and signal, then the
    // 16 channels; 1 when every field fitted.
    virtual int WriteFields(TransferMessage* message, DLogger* logger);
    // 0 when not even the name arrives; otherwise the defaults, then each
    // field that does not arrive empty.
    virtual int ReadFields(TransferMessage* message, DLogger* logger);
    virtual int GetMaxNameLength() { return 8; }
};
