#pragma once
// The VU meter encoders: what a new VU meter starts with and its default
// size, the fields a model has, their checks, the check of the whole
// object, the "VU" record, the terminal size, the dial and the fitting of
// the rectangle around it, and the preview. The VOX90 models send the dial
// rectangle and the value form; the K-series models a scale font and
// colours.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrInstrument.h"

class DDataField;
class DDouble;
class DEnumerated;
class DFColor;
class DGrAnaVU;
class DIOValue;
struct DRect;

class TOGrAnaVU : public TOGrInstrument {
public:
    using TOGrInstrument::TOGrInstrument;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 39; }

    const char* GetRecordCode() override { return "VU"; }
    // 93 x 49.
    void SetDefaultSize(DBase* object) override;

    // ----- fields the model has
    virtual int IsNeedleColorApplicable(const DDataField*) { return 0; }
    virtual int IsScaleColorApplicable(const DDataField*) { return 0; }
    virtual int IsBgColorApplicable(const DDataField*) { return 0; }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // IO, ValueForm, Offset, Gain, MinValue, MaxValue, Frame and the
    // colours, the first failure with its field; then the range (kErrMinNotBelowMax,
    // kErrMinEqualsMax on MinValue) and the scale steps.
    virtual int Validate(DGrAnaVU* object, const DDataField*& offending);
    virtual int CheckNeedleColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckScaleColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckBgColor(const DFColor&) { return kErrAccepted; }
    // Linear 0, Logaritm kErrAccepted (valid, nothing to check), else kErrEntryNotValid.
    virtual int CheckValueForm(const DEnumerated& form);

    virtual void SetDefaults(DGrAnaVU* object);

    // At least 6 pixels per character of the maximum's label plus 12, and
    // 4 more framed; then, with a drawing library, grown a pixel a pass
    // until the dial is wide and the needle's swing fits below its top;
    // then the object places the rectangle.
    virtual void SetRect(DGrAnaVU* object, const DRect& r);

    // ----- record and preview
    // Logaritm 1, anything else 0; back: 1 Logaritm, else Linear.
    virtual int ValueFormToCode(int form);
    virtual int CodeToValueForm(int code);
    virtual int WriteRecord(TransferMessage* message, DGrAnaVU* object);
    virtual int ReadRecord(TransferMessage* message, DGrAnaVU* object);
    // The dial inside the object rectangle as the VOX90 record sends it:
    // room for half the longest limit label on both sides, 11 pixels above
    // and a fifth of the height below, inside the frame.
    virtual void GetDialRect(const DGrAnaVU* object, int& left, int& top, int& right, int& bottom);
    virtual void Draw(DGrAnaVU* object);

protected:
    // Real labels unless the value is a plain 16-bit integer.
    int HasRealScale(const DGrAnaVU* object) const;
};

// The K-series colour models: a scale font chosen by the layout, colours.
class TOGrAnaVU_K700 : public TOGrAnaVU {
public:
    using TOGrAnaVU::TOGrAnaVU;

    // Only what differs from a new VU meter takes room.
    int GetSize(const DBase* object) override;
    int IsNeedleColorApplicable(const DDataField*) override;
    int IsScaleColorApplicable(const DDataField*) override;
    int IsBgColorApplicable(const DDataField*) override;
    int CheckNeedleColor(const DFColor& color) override;
    int CheckScaleColor(const DFColor& color) override;
    int CheckBgColor(const DFColor& color) override;
    void SetDefaults(DGrAnaVU* object) override;
    int WriteRecord(TransferMessage* message, DGrAnaVU* object) override;
    // Starts from the defaults; an empty field keeps its default.
    int ReadRecord(TransferMessage* message, DGrAnaVU* object) override;
    void Draw(DGrAnaVU* object) override;
    // The label width rule (10 more framed), then the bottom grows (or the
    // top moves up at the display's edge) until the needle's swing fits;
    // the layout's scale font is kept in the object.
    void SetRect(DGrAnaVU* object, const DRect& r) override;

protected:
    // The colour layout of the dial and its scale font; false without a
    // drawing library.
    virtual bool LayOutDial(DGrAnaVU* object, const DRect& r, DRect& dial, int& font);
    // The colour form of the record and the preview; the monochrome models
    // send and draw none.
    virtual bool SendsColors() const { return true; }
};

// The monochrome K-series models: no colours in the record or the preview.
class TOGrAnaVU_K300 : public TOGrAnaVU_K700 {
public:
    using TOGrAnaVU_K700::TOGrAnaVU_K700;

    bool SendsColors() const override { return false; }
};

// The VU meter encoder of the current terminal; null without one.
TOGrAnaVU* GetCurrentAnaVUEncoder();
