#pragma once
// The speedometer encoder's base: what a new speedometer starts with and
// its default size, the fields a model has, their checks, the check of the
// whole object, the fitting of the rectangle to the dial (a width that
// follows a pure height change, an odd width, room for the scale labels,
// the dial's centre and radius and a dial that fits the display), the "SM"
// record and the preview. The terminal gets the dial's centre and radius
// and the rectangle dial and labels cover, not the object's rectangle.

#include "encoders/TOGrInstrument.h"

class DDataField;
class DDouble;
class DEnumerated;
class DFColor;
class DGrAnaSMeter;
class DIOValue;
class KeepingReader;
struct DPoint;
struct DRect;

class TOGrAnaSMeter : public TOGrInstrument {
public:
    using TOGrInstrument::TOGrInstrument;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 39; }
    const char* GetRecordCode() override { return "SM"; }
    // 64 x 64.
    void SetDefaultSize(DBase* object) override;

    // ----- fields the model has: the bar's where HasBarFields, no
    // colours in the base
    virtual int IsIndicatorSupported(const DDataField*) { return HasBarFields(); }
    virtual int IsBarValue2Supported(const DDataField*) { return HasBarFields(); }
    virtual int IsBarValue1Supported(const DDataField*) { return HasBarFields(); }
    virtual int IsBarColor3Supported(const DDataField*) { return HasBarFields(); }
    virtual int IsBarColor2Supported(const DDataField*) { return HasBarFields(); }
    virtual int IsBarColor1Supported(const DDataField*) { return HasBarFields(); }
    virtual int IsShowBarSupported(const DDataField*) { return HasBarFields(); }
    virtual int IsNeedleColorSupported(const DDataField*) { return 0; }
    virtual int IsScaleColorSupported(const DDataField*) { return 0; }
    virtual int IsBgColorSupported(const DDataField*) { return 0; }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // IO, Offset, Gain, MinValue, MaxValue, Frame and the three colours,
    // the first failure with its field; then the range (kErrMinNotBelowMax, kErrMinEqualsMax on
    // MinValue) and the scale steps. Angle, the band and the indicator are
    // checked as the user enters them only.
    virtual int Verify(DGrAnaSMeter* object, const DDataField*& offending);
    virtual int CheckBarValue2(const DDouble& value);
    virtual int CheckBarValue1(const DDouble& value);
    virtual int CheckBarColor3(const DFColor& color);
    virtual int CheckBarColor2(const DFColor& color);
    virtual int CheckBarColor1(const DFColor& color);
    virtual int CheckNeedleColor(const DFColor& color);
    virtual int CheckScaleColor(const DFColor& color);
    virtual int CheckBgColor(const DFColor& color);
    // 1 to 360 degrees: 0 gives kErrEntryNotValid, above 360 kErrValueTooLarge.
    virtual int CheckAngle(int degrees);
    // The indicator's code taken as a real.
    virtual int CheckIndicator(const DEnumerated& indicator);

    virtual void SetDefaults(DGrAnaSMeter* object);

    // ----- record and preview
    // Centre, occupied rectangle, address and type code, the six reals in
    // "%g" form, Angle, radius and Frame. A dial that cannot be laid out
    // goes out with centre and radius 0, one outside the terminal's dial
    // area with an occupied rectangle of 0.
    virtual int Encode(TransferMessage* message, DGrAnaSMeter* object);
    // The same fields back; the object takes the box of the received dial.
    virtual int Decode(TransferMessage* message, DGrAnaSMeter* object);
    virtual void Draw(DGrAnaSMeter* object);
    // The rectangle the dial and its labels cover on the terminal; false
    // when the dial cannot be laid out or leaves the 240 x 128 pixels the
    // terminal draws dials in.
    virtual bool ComputeOccupiedRect(const DGrAnaSMeter* object, int& left, int& top, int& right, int& bottom);

    // ----- geometry
    // Fits a requested rectangle and lets the object take the dial's box.
    virtual void FitRect(DGrAnaSMeter* object, const DRect& r);
    // The dial's centre and radius for a rectangle; false when the dial
    // cannot be laid out.
    virtual bool ComputeCentre(const DGrAnaSMeter* object, const DRect& r, DPoint& centre, int& radius);
    // The box of a dial of that centre and radius, from the rendering
    // library's dial layout; false when there is none.
    virtual bool LayoutMeter(const DGrAnaSMeter* object, DRect& out, const DPoint& centre, int radius);
    // The smallest side: room for the scale labels on both sides.
    virtual int GetMinimumSide(const DGrAnaSMeter* object);
    // The K-series models keep the dial's scale font in the object.
    void StoreScaleFont(const DGrAnaSMeter* object, int font);

protected:
    // Whether the model's form has the bar: its two values, three colours,
    // indicator and the flag that shows it.
    virtual bool HasBarFields() const { return false; }
    // ComputeCentre for the object's own rectangle.
    bool ComputeDial(const DGrAnaSMeter* object, DPoint& centre, int& radius);
    // A preview's dial: the object takes its rectangle again (fitted, or
    // only kept within the display), then ComputeDial.
    bool PreviewDial(DGrAnaSMeter* object, bool fitted, DPoint& centre, int& radius);
    // The margin of the frame inside the rectangle.
    virtual int GetFrameMargin(const DGrAnaSMeter* object);
    // The dial's radius for a rectangle, and the margin above the dial.
    virtual int GetRadius(const DGrAnaSMeter* object, const DRect& r, int& margin);
};

// The dial box of a K-series speedometer on a model that cannot scale
// symbols: the arc of `angle` degrees symmetric about the upward direction
// with its lowest start point, the whole circle's width from half a turn
// on, 4 more on every side framed (7 at the bottom); the scale font from
// the diameter. Angles in the colour library's third-degree units.
void SpeedometerDialBox(int cx, int cy, int r, int angle, int frame, int& left, int& top, int& right, int& bottom,
                        int& font);

// The K-series colour models: the dial from the rectangle in the colour
// library's geometry (or the library's layout where the model scales
// symbols), a scale font, colours, and the size by difference.
class TOGrAnaSMeter_K700 : public TOGrAnaSMeter {
public:
    using TOGrAnaSMeter::TOGrAnaSMeter;

    int GetSize(const DBase* object) override;
    int IsNeedleColorSupported(const DDataField*) override;
    int IsScaleColorSupported(const DDataField*) override;
    int IsBgColorSupported(const DDataField*) override;
    void SetDefaults(DGrAnaSMeter* object) override;
    // The dial's centre (its top-left corner where the model scales
    // symbols), scale font, values, radius, frame and colours; the bar
    // fields where the model has them.
    int Encode(TransferMessage* message, DGrAnaSMeter* object) override;
    // From the defaults, a radius of 30 until one is read (an empty radius
    // is 0); the object takes the received dial's box.
    int Decode(TransferMessage* message, DGrAnaSMeter* object) override;
    void Draw(DGrAnaSMeter* object) override;
    // Also keeps the layout's scale font in the object.
    bool LayoutMeter(const DGrAnaSMeter* object, DRect& out, const DPoint& centre, int radius) override;
    // Room for the colour library's labels, and 24 more for a bar.
    int GetMinimumSide(const DGrAnaSMeter* object) override;

protected:
    // Without scaled symbols, the frame's margin; the radius also leaves
    // room for a frame under a half dial, or 10 pixels with scaled ones.
    int GetRadius(const DGrAnaSMeter* object, const DRect& r, int& margin) override;
    // The bar colours and indicator the terminal gets: the object's when
    // the bar is shown, else the background three times and the needle.
    void GetBarValues(const DGrAnaSMeter* object, int colors[3], int& indicator);
    // The fields from the address to the frame, with the radius.
    int WriteDialValues(TransferMessage* message, DGrAnaSMeter* object, int radius);
    // Reads the same fields; the radius stays as it is until a field comes.
    void ReadDialValues(KeepingReader& read, TransferMessage* message, DGrAnaSMeter* object, DPoint& centre,
                        int& radius);
    // The record's colour fields: the background, scale and needle colours.
    virtual bool SendsColors() const { return true; }
    // The object takes the box of a received dial (the record's position is
    // the dial square's corner where the model scales symbols).
    virtual void PlaceReceivedDial(DGrAnaSMeter* object, DPoint centre, int radius);
};

// The firmware 6 models: the bar fields.
class TOGrAnaSMeter_K700_600 : public TOGrAnaSMeter_K700 {
public:
    using TOGrAnaSMeter_K700::TOGrAnaSMeter_K700;

protected:
    bool HasBarFields() const override { return true; }
};

// Black and grey bands.
class TOGrAnaSMeter_TALVEN41_420 : public TOGrAnaSMeter_K700_600 {
public:
    using TOGrAnaSMeter_K700_600::TOGrAnaSMeter_K700_600;

    void SetDefaults(DGrAnaSMeter* object) override;
};

// The monochrome models: no frame by default, no colours in the record,
// the monochrome preview.
class TOGrAnaSMeter_K300 : public TOGrAnaSMeter_K700 {
public:
    using TOGrAnaSMeter_K700::TOGrAnaSMeter_K700;

    void SetDefaults(DGrAnaSMeter* object) override;
    void Draw(DGrAnaSMeter* object) override;

protected:
    bool SendsColors() const override { return false; }
    void PlaceReceivedDial(DGrAnaSMeter* object, DPoint centre, int radius) override;
};

// The speedometer encoder of the current terminal; null without one.
TOGrAnaSMeter* GetCurrentAnaSMeterEncoder();
