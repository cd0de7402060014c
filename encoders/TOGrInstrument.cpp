/*
 * Supplies the default field checks for instrument encoders by handing values to shared range,
 * frame and address checks; being virtual, they can be replaced per instrument.
 */
#include "encoders/TOGrInstrument.h"

#include "docmodel/DDataField.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ErrorCodes.h"

int TOGrInstrument::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }
int TOGrInstrument::CheckMaxValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrInstrument::CheckMinValue(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }
int TOGrInstrument::CheckOffset(const DDouble& value) { return CheckDoubleRange(value.GetValue()); }

int TOGrInstrument::CheckGain(const DDouble& value)
{
    // Negative zero equals 0.0 and is refused too; other gains, negative ones included, go on to
    // the range check.
    return value.GetValue() == 0.0 ? kErrValueTooSmall : CheckDoubleRange(value.GetValue());
}

int TOGrInstrument::CheckIO(const DIOValue& io) { return ValidateWordIO(io); }
