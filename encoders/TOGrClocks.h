#pragma once
// The clock encoders' bases: the analog clock face and the digital clock
// text. They give a new clock its defaults, say which fields the model has,
// check them, keep the analog face square, odd-sided and on the display,
// and tell the digital clock's width in character cells. The records, the
// terminal sizes, the drawing and the K-series forms are added with the
// encoders' model classes; until then no model creates them.

#include "encoders/TOGrObject.h"

class DDataField;
class DEnumerated;
class DFColor;
class DGrClockAnalog;
class DGrClockDigital;
struct DRect;

class TOGrClockAnalog : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    const char* GetRecordCode() override { return "AC"; }
    // 64 x 64.
    void SetDefaultSize(DBase* object) override;

    virtual int IsHandColorSupported(const DDataField*) { return 0; }
    virtual int IsScaleColorSupported(const DDataField*) { return 0; }
    virtual int IsBgColorSupported(const DDataField*) { return 0; }

    // Frame, then BgColor, ScaleColor and HandColor where the model has
    // them; the first failure with its field.
    virtual int Validate(DGrClockAnalog* object, const DDataField*& offending);
    virtual int ValidateFrame(const DEnumerated& frame);
    virtual int ValidateHandColor(const DFColor&) { return 1001; }
    virtual int ValidateScaleColor(const DFColor&) { return 1001; }
    virtual int ValidateBgColor(const DFColor&) { return 1001; }

    // Seconds shown, no frame.
    virtual void InitDefaults(DGrClockAnalog* object);

    // Places the face for a requested rectangle: at least the minimum side,
    // at most the display's smaller side, the half size following the edge
    // the user moved, an odd side of twice the half size plus one, inside
    // the display.
    virtual void FitSquare(DGrClockAnalog* object, const DRect& r);

protected:
    // The smallest side a request may have.
    virtual int GetMinimumSide() const { return 16; }
    // The pixels the face keeps free at the display's right and bottom.
    virtual int GetEdgeGap() const { return 2; }
};

class TOGrClockDigital : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    const char* GetRecordCode() override { return "DC"; }

    virtual int IsAMPMSupported(const DDataField*) { return 0; }
    virtual int IsTextColorSupported(const DDataField*) { return 0; }
    virtual int IsBgColorSupported(const DDataField*) { return 0; }

    // Frame, then BgColor and TextColor where the model has them, then the
    // security level where the model has a checker; the first failure with
    // its field.
    virtual int Validate(DGrClockDigital* object, const DDataField*& offending);
    virtual int ValidateFrame(const DEnumerated& frame);
    virtual int ValidateTextColor(const DFColor&) { return 1001; }
    virtual int ValidateBgColor(const DFColor&) { return 1001; }

    // The time alone, framed, no input and a 24-hour clock.
    virtual void InitDefaults(DGrClockDigital* object);

    // The width of the clock text in character cells, at least 1: the
    // weekday's two letters, the date and the time in the clock settings'
    // formats, one blank between the parts shown.
    virtual int GetTextCells(const DGrClockDigital* object);
};

// The encoders of the current terminal; null without one.
TOGrClockAnalog* GetCurrentClockAnalogEncoder();
TOGrClockDigital* GetCurrentClockDigitalEncoder();

// The length of a clock text in the clock settings' formats: 2 for the
// weekday, the date and time format lengths, one blank between the parts
// shown; 0 when the project has no clock settings.
int ClockTextLength(int weekday, int date, int time);
