#pragma once
// The clock encoders: the analog clock face ("AC") and the digital clock
// text ("DC") in the VOX90 form, the K700 form with colours and the K300
// form without them. They give a new clock its defaults, say which fields
// the model has, check them, write and read the records, size them in
// terminal memory, keep the analog face square, odd-sided and on the
// display, tell the digital clock's width in character cells and draw the
// previews.

#include "docmodel/ErrorCodes.h"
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

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 6; }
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
    virtual int ValidateHandColor(const DFColor&) { return kErrAccepted; }
    virtual int ValidateScaleColor(const DFColor&) { return kErrAccepted; }
    virtual int ValidateBgColor(const DFColor&) { return kErrAccepted; }

    // Seconds shown, no frame.
    virtual void InitDefaults(DGrClockAnalog* object);

    // x, y, the radius (half the width), Seconds and Frame; the reader
    // makes the side twice the radius plus one.
    virtual int WriteRecord(TransferMessage* message, DGrClockAnalog* object);
    virtual int ReadRecord(TransferMessage* message, DGrClockAnalog* object);
    // The face around the centre of the largest circle the rectangle holds.
    virtual void Draw(DGrClockAnalog* object);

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

// The colour family of the K series: colours, a smallest side of 24, a
// face that may reach the display's last pixel, and sizes by difference
// from a new clock.
class TOGrClockAnalog_K700 : public TOGrClockAnalog {
public:
    using TOGrClockAnalog::TOGrClockAnalog;

    int GetSize(const DBase* object) override;
    int IsHandColorSupported(const DDataField*) override { return ModelHasColor(); }
    int IsScaleColorSupported(const DDataField*) override { return ModelHasColor(); }
    int IsBgColorSupported(const DDataField*) override { return ModelHasColor(); }
    int ValidateHandColor(const DFColor& color) override { return ModelCheckColor(color); }
    int ValidateScaleColor(const DFColor& color) override { return ModelCheckColor(color); }
    int ValidateBgColor(const DFColor& color) override { return ModelCheckColor(color); }
    // No second hand, framed, the model's colours, 81 x 81.
    void InitDefaults(DGrClockAnalog* object) override;
    // The fields of the VOX90 form, then the three colours and the object id.
    int WriteRecord(TransferMessage* message, DGrClockAnalog* object) override;
    // From a new clock's defaults; an empty field keeps the default.
    int ReadRecord(TransferMessage* message, DGrClockAnalog* object) override;
    void Draw(DGrClockAnalog* object) override;

protected:
    int GetMinimumSide() const override { return 24; }
    int GetEdgeGap() const override { return 1; }
    // The record after the VOX90 fields: the colours where carried, then
    // the object id.
    int WriteK(TransferMessage* message, DGrClockAnalog* object, bool colors);
    int ReadK(TransferMessage* message, DGrClockAnalog* object, bool colors);
    // The colours in the record and the preview; the monochrome models
    // have none.
    virtual bool HasColorFields() const { return true; }
};

// The monochrome family: no colours in the record, the dial and the hands
// at the computer's current time.
class TOGrClockAnalog_K300 : public TOGrClockAnalog_K700 {
public:
    using TOGrClockAnalog_K700::TOGrClockAnalog_K700;

    // No second hand, no frame, 61 x 61.
    void InitDefaults(DGrClockAnalog* object) override;

protected:
    bool HasColorFields() const override { return false; }
};

class TOGrClockDigital : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 9; }
    const char* GetRecordCode() override { return "DC"; }

    virtual int IsAMPMSupported(const DDataField*) { return 0; }
    virtual int IsTextColorSupported(const DDataField*) { return 0; }
    virtual int IsBgColorSupported(const DDataField*) { return 0; }

    // Frame, then BgColor and TextColor where the model has them, then the
    // security level where the model has a checker; the first failure with
    // its field.
    virtual int Validate(DGrClockDigital* object, const DDataField*& offending);
    virtual int ValidateFrame(const DEnumerated& frame);
    virtual int ValidateTextColor(const DFColor&) { return kErrAccepted; }
    virtual int ValidateBgColor(const DFColor&) { return kErrAccepted; }

    // The time alone, framed, no input and a 24-hour clock.
    virtual void InitDefaults(DGrClockDigital* object);

    // The width of the clock text in character cells, at least 1: the
    // weekday's two letters, the date and the time in the clock settings'
    // formats, one blank between the parts shown.
    virtual int GetTextCells(const DGrClockDigital* object);

    // x, y, Weekday, Date, Time, the font, Man and Frame.
    virtual int WriteRecord(TransferMessage* message, DGrClockDigital* object);
    virtual int ReadRecord(TransferMessage* message, DGrClockDigital* object);
    virtual void Draw(DGrClockDigital* object);
};

// The colour family of the K series: colours, a 12-hour clock, the
// security level and, on models with resizable fonts, the text's box.
class TOGrClockDigital_K700 : public TOGrClockDigital {
public:
    using TOGrClockDigital::TOGrClockDigital;

    int GetSize(const DBase* object) override;
    int IsAMPMSupported(const DDataField*) override { return 1; }
    int IsTextColorSupported(const DDataField*) override { return ModelHasColor(); }
    int IsBgColorSupported(const DDataField*) override { return ModelHasColor(); }
    int ValidateTextColor(const DFColor& color) override { return ModelCheckColor(color); }
    int ValidateBgColor(const DFColor& color) override { return ModelCheckColor(color); }
    // The VOX90 defaults, the model's colours and font 1.
    void InitDefaults(DGrClockDigital* object) override;
    // The time with "a" or "p" on a 12-hour clock.
    int GetTextCells(const DGrClockDigital* object) override;
    // Man before the font, then the colours, the security level, AMPM, the
    // box of a resizable font and the object id.
    int WriteRecord(TransferMessage* message, DGrClockDigital* object) override;
    // From a new clock's defaults; an empty field keeps the default.
    int ReadRecord(TransferMessage* message, DGrClockDigital* object) override;
    void Draw(DGrClockDigital* object) override;

protected:
    int WriteK(TransferMessage* message, DGrClockDigital* object, bool colors);
    int ReadK(TransferMessage* message, DGrClockDigital* object, bool colors);
    // The colours in the record and the preview; the monochrome models
    // have none.
    virtual bool HasColorFields() const { return true; }
};

// The monochrome family: the K700 record without the colours.
class TOGrClockDigital_K300 : public TOGrClockDigital_K700 {
public:
    using TOGrClockDigital_K700::TOGrClockDigital_K700;

protected:
    bool HasColorFields() const override { return false; }
};

// The encoders of the current terminal; null without one.
TOGrClockAnalog* GetCurrentClockAnalogEncoder();
TOGrClockDigital* GetCurrentClockDigitalEncoder();

// The length of a clock text in the clock settings' formats: 2 for the
// weekday, the date and time format lengths, one blank between the parts
// shown, and the "a" or "p" after the time of a 12-hour clock; 0 when the
// project has no clock settings.
int ClockTextLength(int weekday, int date, int time, int ampm = 0);
