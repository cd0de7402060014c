#pragma once
// The transfer-port encoder family (kind 97): what the design program's
// own transfer-port settings (DZPPort) ask of the current terminal model:
// the COM port, the rate and the data bits it takes. Each check answers an
// error code (0 or kErrAccepted: no error) for a candidate value. The settings
// travel in no record.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOSetupObject.h"

// VOX50, VOX10 and K100 from 400 on: rates 600 to 38400.
class TOZPPort : public TOPortObject {
public:
    using TOPortObject::CheckBaudrate;
    using TOPortObject::CheckField;
    using TOPortObject::TOPortObject;

    int Write(TransferMessage* message, DBase* object) override { return WriteRecord(message, object); }
    int Read(TransferMessage* message, DBase* object) override { return ReadRecord(message, object); }
    // "ZPPort" (COM port), "Baudrate", "DataBits"; the first error with
    // its field.
    int Verify(DBase* object, DDataField*& offending) override;
    // 8 data bits only (kErrEntryNotValid otherwise).
    virtual int CheckDataBits8(int dataBits);
    virtual int CheckBaudrate(unsigned long baudrate);
    // COM1 to COM9 (kErrEntryNotValid otherwise).
    virtual int CheckComPort(int port);
    // The retries and the time-out: any value.
    virtual int CheckField(int) { return 0; }
    // COM1, 9600 bit/s, no parity, 1 stop bit, 8 data bits.
    void SetDefaults(DBase* object) override;
    virtual int WriteRecord(TransferMessage*, DBase*) { return 1; }
    virtual int ReadRecord(TransferMessage*, DBase*) { return 1; }

    // A rate field by the family's rate check.
    int CheckBaudrate(const DUnsignedLong& baudrate) override;
};

// VOX90: rates up to 19200 and 57600.
class TOZPPort_90 : public TOZPPort {
public:
    using TOZPPort::CheckBaudrate;
    using TOZPPort::TOZPPort;
    int CheckBaudrate(unsigned long baudrate) override;
};

// VOX12: 9600 only.
class TOZPPort_12 : public TOZPPort {
public:
    using TOZPPort::CheckBaudrate;
    using TOZPPort::TOZPPort;
    int CheckBaudrate(unsigned long baudrate) override { return baudrate == 9600ul ? 0 : kErrEntryNotValid; }
};

// K700: rates 600 to 57600.
class TOZPPort_K700 : public TOZPPort_90 {
public:
    using TOZPPort_90::CheckBaudrate;
    using TOZPPort_90::TOZPPort_90;
    int CheckBaudrate(unsigned long baudrate) override;
};

// K700 from 110 on: 115200 too.
class TOZPPort_K700_110 : public TOZPPort_K700 {
public:
    using TOZPPort_K700::CheckBaudrate;
    using TOZPPort_K700::TOZPPort_K700;
    int CheckBaudrate(unsigned long baudrate) override;
};

// K50: 9600, 19200 and 38400.
class TOZPPort_K50 : public TOZPPort {
public:
    using TOZPPort::CheckBaudrate;
    using TOZPPort::TOZPPort;
    int CheckBaudrate(unsigned long baudrate) override;
};
