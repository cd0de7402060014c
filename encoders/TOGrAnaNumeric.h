#pragma once
// The analog numeric encoder's base: what a new analog numeric starts with,
// the limits and checks of its fields and the check of the whole object.
// The record, the terminal size, the drawing and the K-series forms are
// added with the encoder's model classes; until then no model creates it.

#include "encoders/TOGrObject.h"

class DDataField;
class DDouble;
class DEnumerated;
class DFColor;
class DGrAnaNumeric;
class DIOValue;
class DUnsigned;

class TOGrAnaNumeric : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    const char* GetRecordCode() override { return "NU"; }

    // ----- fields the model has
    virtual int IsBgColorApplicable(const DDataField*) { return 0; }
    virtual int IsTextColorApplicable(const DDataField*) { return 0; }

    // ----- checks: 0 (or 1001) when valid, else the error code
    // IO, Offset, Gain, MinValue, MaxValue, Frame, TextColor, BgColor and
    // the security level, the first failure with its field; then a maximum
    // below the minimum (1006 on MinValue).
    virtual int Validate(DGrAnaNumeric* object, const DDataField*& offending);
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckBgColor(const DFColor&) { return 1001; }
    virtual int CheckTextColor(const DFColor&) { return 1001; }
    virtual int CheckMaxValue(const DDouble& value);
    virtual int CheckMinValue(const DDouble& value);
    // 1003 for 0.
    virtual int CheckGain(const DDouble& value);
    virtual int CheckOffset(const DDouble& value);
    // Up to the display's character columns, at most 20 (1004 above).
    virtual int CheckDecimals(const DUnsigned& decimals);
    // 1 up to the same limit (1003 below, 1004 above).
    virtual int CheckPositions(const DUnsigned& positions);
    // The driver's check, then 1012 for a set address that is not analog.
    virtual int CheckIO(const DIOValue& io);
    // The alignment takes every value.
    int CheckAdjust(const DEnumerated&) { return DefaultFalseQuery(nullptr); }

    virtual void SetDefaults(DGrAnaNumeric* object);

    // The most positions and decimals: the display's character columns,
    // at most 20.
    int GetPositionLimit() const;
};

// The analog numeric encoder of the current terminal; null without one.
TOGrAnaNumeric* GetCurrentAnaNumericEncoder();
