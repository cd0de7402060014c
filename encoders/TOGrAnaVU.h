#pragma once
// The VU meter encoder's base: what a new VU meter starts with and its
// default size, the fields a model has, their checks, the check of the
// whole object and the smallest width that leaves room for the maximum's
// label. The record, the terminal size, the dial layout and drawing and the
// K-series forms are added with the encoder's model classes; until then no
// model creates it.

#include "encoders/TOGrObject.h"

class DDataField;
class DDouble;
class DEnumerated;
class DFColor;
class DGrAnaVU;
class DIOValue;
struct DRect;

class TOGrAnaVU : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    const char* GetRecordCode() override { return "VU"; }
    // 93 x 49.
    void SetDefaultSize(DBase* object) override;

    // ----- fields the model has
    virtual int IsNeedleColorApplicable(const DDataField*) { return 0; }
    virtual int IsScaleColorApplicable(const DDataField*) { return 0; }
    virtual int IsBgColorApplicable(const DDataField*) { return 0; }

    // ----- checks: 0 (or 1001) when valid, else the error code
    // IO, ValueForm, Offset, Gain, MinValue, MaxValue, Frame and the
    // colours, the first failure with its field; then the range (1006,
    // 1049 on MinValue) and the scale steps.
    virtual int Validate(DGrAnaVU* object, const DDataField*& offending);
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckNeedleColor(const DFColor&) { return 1001; }
    virtual int CheckScaleColor(const DFColor&) { return 1001; }
    virtual int CheckBgColor(const DFColor&) { return 1001; }
    virtual int CheckMaxValue(const DDouble& value);
    virtual int CheckMinValue(const DDouble& value);
    // 1003 for 0.
    virtual int CheckGain(const DDouble& value);
    virtual int CheckOffset(const DDouble& value);
    // Linear 0, Logaritm 1001 (valid, nothing to check), else 1005.
    virtual int CheckValueForm(const DEnumerated& form);
    // The driver's check, then 1012 for a set address that is not analog.
    virtual int CheckIO(const DIOValue& io);

    virtual void SetDefaults(DGrAnaVU* object);

    // At least 6 pixels per character of the maximum's label plus 12, and
    // 4 more framed; then the object places the rectangle.
    virtual void SetRect(DGrAnaVU* object, const DRect& r);
};

// The VU meter encoder of the current terminal; null without one.
TOGrAnaVU* GetCurrentAnaVUEncoder();
