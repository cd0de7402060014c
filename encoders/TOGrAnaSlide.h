#pragma once
// The slider encoders: what a new slider starts with and its default size,
// the fields a model has, their checks, the check of the whole object, the
// "SL" record, the terminal size, the groove area, the fitting of the
// rectangle and the preview. The VOX90 models send the groove area; the
// K-series models a scale font, colours and the security level.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrInstrument.h"

class DDataField;
class DDouble;
class DEnumerated;
class DFColor;
class DGrAnaSlide;
class DIOValue;
struct DRect;
class TerminalDrawing;

class TOGrAnaSlide : public TOGrInstrument {
public:
    using TOGrInstrument::TOGrInstrument;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 40; }

    const char* GetRecordCode() override { return "SL"; }
    // 120 x 35 for a slider to the right, 40 x 100 for one upwards.
    void SetDefaultSize(DBase* object) override;

    // ----- fields the model has
    virtual int IsButtonColorApplicable(const DDataField*) { return 0; }
    virtual int IsScaleColorApplicable(const DDataField*) { return 0; }
    virtual int IsBgColorApplicable(const DDataField*) { return 0; }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // IO, Direction, Offset, Gain, MinValue, MaxValue, Frame, the colours
    // and the security level, the first failure with its field; then the
    // range (kErrMinNotBelowMax, kErrMinEqualsMax on MinValue) and the scale steps.
    virtual int Validate(DGrAnaSlide* object, const DDataField*& offending);
    virtual int CheckButtonColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckScaleColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckBgColor(const DFColor&) { return kErrAccepted; }
    // Up and Right only (kErrEntryNotValid otherwise).
    virtual int CheckDirection(const DEnumerated& direction);

    virtual void SetDefaults(DGrAnaSlide* object);

    // Raises a width or height below the slider's minimum to it, then lets
    // the object place the rectangle: to the right at least 24 wide and 5
    // high (11 with a scale, 10 more framed); upwards at least 24 high and
    // wide enough for the maximum's label and the button (6 more framed).
    virtual void SetRect(DGrAnaSlide* object, const DRect& r);

    // ----- record and preview
    virtual int WriteRecord(TransferMessage* message, DGrAnaSlide* object);
    virtual int ReadRecord(TransferMessage* message, DGrAnaSlide* object);
    // The groove and scale area inside the object rectangle: room for the
    // limit labels (font 0 of the VOX90 drawing) and the frame.
    virtual void GetSliderRect(const DGrAnaSlide* object, int& left, int& top, int& right, int& bottom);
    // Scale, frame, groove and the knob at the minimum end.
    virtual void Draw(DGrAnaSlide* object);
    // The record's direction code: 1 to the right, else 0.
    static int DirectionToCode(int direction);
    static int CodeToDirection(int code);

protected:
    int HasRealScale(const DGrAnaSlide* object) const;
    // The drawing and the groove a preview draws in; null without a
    // drawing.
    TerminalDrawing* PreviewGroove(const DGrAnaSlide* object, int& l, int& t, int& r, int& b);
};

// The VOX90_110: groove area and preview from the drawing library.
class TOGrAnaSlide_110 : public TOGrAnaSlide {
public:
    using TOGrAnaSlide::TOGrAnaSlide;

    // The library's layout, which also measures the division's label
    // upwards; the own rule without a drawing library.
    void GetSliderRect(const DGrAnaSlide* object, int& left, int& top, int& right, int& bottom) override;
    void Draw(DGrAnaSlide* object) override;
};

// The K-series colour models.
class TOGrAnaSlide_K700 : public TOGrAnaSlide_110 {
public:
    using TOGrAnaSlide_110::TOGrAnaSlide_110;

    // Only what differs from a new slider takes room.
    int GetSize(const DBase* object) override;
    int IsButtonColorApplicable(const DDataField*) override;
    int IsScaleColorApplicable(const DDataField*) override;
    int IsBgColorApplicable(const DDataField*) override;
    int CheckButtonColor(const DFColor& color) override;
    int CheckScaleColor(const DFColor& color) override;
    int CheckBgColor(const DFColor& color) override;
    void SetDefaults(DGrAnaSlide* object) override;
    int WriteRecord(TransferMessage* message, DGrAnaSlide* object) override;
    // Starts from the defaults; an empty field keeps its default.
    int ReadRecord(TransferMessage* message, DGrAnaSlide* object) override;
    void Draw(DGrAnaSlide* object) override;
    // Widens, then heightens the rectangle until the library's groove area
    // has room (without a drawing library the rectangle is taken as is).
    void SetRect(DGrAnaSlide* object, const DRect& r) override;

protected:
    // The colour form of the record and the preview; the monochrome models
    // send and draw none.
    virtual bool SendsColors() const { return true; }
};

// The monochrome K-series models: sliders to the right, no colours.
class TOGrAnaSlide_K300 : public TOGrAnaSlide_K700 {
public:
    using TOGrAnaSlide_K700::TOGrAnaSlide_K700;

    void SetDefaults(DGrAnaSlide* object) override;
    bool SendsColors() const override { return false; }
};

// The slider encoder of the current terminal; null without one.
TOGrAnaSlide* GetCurrentAnaSlideEncoder();
