#pragma once
// The transfer-port encoder family (kind 97): the checks that the design
// program's own transfer-port settings (DZPPort) ask of the current
// terminal model. Each answers an error code (0 or 1001: no error) for a
// candidate value. The model families implement them.

#include "encoders/TObject.h"

class TOZPPort : public TObject {
public:
    using TObject::TObject;

    virtual int CheckComPort(int port) = 0;
    virtual int CheckBaudrate(unsigned long baudrate) = 0;
    virtual int CheckDataBits8(int dataBits) = 0;
    // The general field check of the retries and the time-out.
    virtual int CheckField(int value) = 0;
};
