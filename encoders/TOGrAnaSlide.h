#pragma once
// The slider encoder's base: what a new slider starts with and its default
// size, the fields a model has, their checks, the check of the whole object
// and the smallest rectangle a slider may have. The record, the terminal
// size, the drawing and the later forms are added with the encoder's model
// classes; until then no model creates it.

#include "encoders/TOGrObject.h"

class DDataField;
class DDouble;
class DEnumerated;
class DFColor;
class DGrAnaSlide;
class DIOValue;
struct DRect;

class TOGrAnaSlide : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    const char* GetRecordCode() override { return "SL"; }
    // 120 x 35 for a slider to the right, 40 x 100 for one upwards.
    void SetDefaultSize(DBase* object) override;

    // ----- fields the model has
    virtual int IsButtonColorApplicable(const DDataField*) { return 0; }
    virtual int IsScaleColorApplicable(const DDataField*) { return 0; }
    virtual int IsBgColorApplicable(const DDataField*) { return 0; }

    // ----- checks: 0 (or 1001) when valid, else the error code
    // IO, Direction, Offset, Gain, MinValue, MaxValue, Frame, the colours
    // and the security level, the first failure with its field; then the
    // range (1006, 1049 on MinValue) and the scale steps.
    virtual int Validate(DGrAnaSlide* object, const DDataField*& offending);
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckButtonColor(const DFColor&) { return 1001; }
    virtual int CheckScaleColor(const DFColor&) { return 1001; }
    virtual int CheckBgColor(const DFColor&) { return 1001; }
    virtual int CheckMaxValue(const DDouble& value);
    virtual int CheckMinValue(const DDouble& value);
    // 1003 for 0.
    virtual int CheckGain(const DDouble& value);
    virtual int CheckOffset(const DDouble& value);
    // Up and Right only (1005 otherwise).
    virtual int CheckDirection(const DEnumerated& direction);
    // The driver's check, then 1012 for a set address that is not analog.
    virtual int CheckIO(const DIOValue& io);

    virtual void SetDefaults(DGrAnaSlide* object);

    // Raises a width or height below the slider's minimum to it, then lets
    // the object place the rectangle: to the right at least 24 wide and 5
    // high (11 with a scale, 10 more framed); upwards at least 24 high and
    // wide enough for the maximum's label and the button (6 more framed).
    virtual void SetRect(DGrAnaSlide* object, const DRect& r);
};

// The slider encoder of the current terminal; null without one.
TOGrAnaSlide* GetCurrentAnaSlideEncoder();
