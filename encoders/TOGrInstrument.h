#pragma once
// What the instrument encoders (bar graph, analog numeric, speedometer,
// slider, VU meter) share: the checks of the scale fields and of the
// analog address, the walk over those fields in a whole-object check, and
// the scale a new instrument starts with.

#include "encoders/InstrumentChecks.h"
#include "encoders/TOGrObject.h"

class DDouble;
class DEnumerated;
class DIOValue;

class TOGrInstrument : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    virtual int CheckFrame(const DEnumerated& frame);
    virtual int CheckMaxValue(const DDouble& value);
    virtual int CheckMinValue(const DDouble& value);
    // kErrValueTooSmall for 0.
    virtual int CheckGain(const DDouble& value);
    virtual int CheckOffset(const DDouble& value);
    // The driver's check, then kErrIONotWord for a set address that is not analog.
    virtual int CheckIO(const DIOValue& io);

protected:
    // Offset, Gain, MinValue, MaxValue and Frame in that order, each where
    // the model has it.
    template <class Object>
    InstrumentCheck& StepScaleFields(InstrumentCheck& check, Object* o)
    {
        return check.Step(o->m_Offset, IsFieldApplicable(&o->m_Offset), [&] { return CheckOffset(o->m_Offset); })
            .Step(o->m_Gain, IsFieldApplicable(&o->m_Gain), [&] { return CheckGain(o->m_Gain); })
            .Step(o->m_MinValue, IsFieldApplicable(&o->m_MinValue), [&] { return CheckMinValue(o->m_MinValue); })
            .Step(o->m_MaxValue, IsFieldApplicable(&o->m_MaxValue), [&] { return CheckMaxValue(o->m_MaxValue); })
            .Step(o->m_Frame, IsFieldApplicable(&o->m_Frame), [&] { return CheckFrame(o->m_Frame); });
    }
    // No address, 0 to 100 unscaled, divisions of 20 and tics of 10.
    template <class Object>
    static void SetScaleDefaults(Object* o)
    {
        CString ignored;
        o->m_IO.AssignText(ignored, "");
        o->m_MinValue.SetValue(0);
        o->m_MaxValue.SetValue(100);
        o->m_Offset.SetValue(0);
        o->m_Gain.SetValue(1);
        o->m_ScaleDiv.SetValue(20);
        o->m_ScaleTic.SetValue(10);
    }
};
