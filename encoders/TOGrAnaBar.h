#pragma once
// The bar graph encoders: the graphic bar of one analog value in the VOX90
// form, its K700 form with colours and the K300 form without them. They
// give a new bar graph its defaults and default size, say which fields the
// model has, check them, write and read the "BG" record, size it in
// terminal memory, fit its rectangle to the bar's layout and the
// indicator's free pixel at the display's edge, and draw the preview.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrInstrument.h"

class DDataField;
class DDouble;
class DEnumerated;
class DFColor;
class DGrAnaBar;
class DIOValue;
struct DRect;

class TOGrAnaBar : public TOGrInstrument {
public:
    using TOGrInstrument::TOGrInstrument;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    int GetSize(const DBase*) override { return 43; }
    const char* GetRecordCode() override { return "BG"; }
    // 120 x 35 for a horizontal bar, 45 x 100 for a vertical one.
    void SetDefaultSize(DBase* object) override;

    // ----- fields the model has
    virtual int IsPatternApplicable(const DDataField*) { return 1; }
    virtual int IsFillColorApplicable(const DDataField*) { return 0; }
    virtual int IsScaleColorApplicable(const DDataField*) { return 0; }
    virtual int IsBgColorApplicable(const DDataField*) { return 0; }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // The whole object: the first failing field check, then the range
    // (kErrMinNotBelowMax, kErrMinEqualsMax on MinValue), then the scale divisions and tics.
    virtual int Validate(DGrAnaBar* object, const DDataField*& offending);
    virtual int CheckPattern(const DEnumerated&) { return 0; }
    int CheckFrame(const DEnumerated& frame) override;
    virtual int CheckFillColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckScaleColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckBgColor(const DFColor&) { return kErrAccepted; }
    // kErrEntryNotValid outside 1..4.
    virtual int CheckIndicator(const DEnumerated& indicator);
    virtual int CheckDirection(const DEnumerated& direction);

    // ----- defaults and record
    virtual void SetDefaults(DGrAnaBar* object);
    virtual int WriteRecord(TransferMessage* message, DGrAnaBar* object);
    virtual int ReadRecord(TransferMessage* message, DGrAnaBar* object);
    // Up 0, Down 1, Right 2, Left 3; None 0, MinMax 1, Max 2, Min 3; an
    // unknown value gives 0 and an unknown code the first entry.
    virtual int IndicatorToCode(int indicator);
    virtual int DirectionToCode(int direction);
    virtual int CodeToIndicator(int code);
    virtual int CodeToDirection(int code);
    // Where the bar itself lies inside the object in the VOX90 record.
    virtual void GetBarRect(const DGrAnaBar* object, int& left, int& top, int& right, int& bottom);

    // ----- geometry and preview
    // Frame, box, scale and the indicator's room; only the outline when
    // neither a scale nor a frame is shown.
    virtual void Draw(DGrAnaBar* object);
    // With an indicator, one pixel stays free at both display edges along
    // the bar axis; then the object's own rule stores the rectangle.
    virtual void SetRect(DGrAnaBar* object, const DRect& r);
    // The object's rectangle, one pixel longer at both ends of the bar
    // axis when an indicator is shown.
    virtual void GetDrawRect(const DGrAnaBar* object, DRect& out);

protected:
    // The fields the VOX90 and K-series records share, from the address on.
    int WriteValues(TransferMessage* message, DGrAnaBar* object);
};

// The colour family of the K series.
class TOGrAnaBar_K700 : public TOGrAnaBar {
public:
    using TOGrAnaBar::TOGrAnaBar;

    // Only what differs from a new bar graph takes room in the terminal.
    int GetSize(const DBase* object) override;
    int IsPatternApplicable(const DDataField*) override { return 0; }
    int IsFillColorApplicable(const DDataField*) override;
    int IsScaleColorApplicable(const DDataField*) override;
    int IsBgColorApplicable(const DDataField*) override;
    int CheckPattern(const DEnumerated&) override { return kErrAccepted; }
    int CheckFillColor(const DFColor& color) override;
    int CheckScaleColor(const DFColor& color) override;
    int CheckBgColor(const DFColor& color) override;
    void SetDefaults(DGrAnaBar* object) override;
    int WriteRecord(TransferMessage* message, DGrAnaBar* object) override;
    int ReadRecord(TransferMessage* message, DGrAnaBar* object) override;
    // The colour layout chooses the bar and the scale font (kept in the
    // object's font); the outline alone without frame, box and scale.
    void Draw(DGrAnaBar* object) override;
    // Grows the rectangle, pass by pass (at most 10), until the layout
    // leaves the bar some room, and keeps the indicator's free pixel.
    // Without a drawing library to lay it out, only the indicator's rule.
    void SetRect(DGrAnaBar* object, const DRect& r) override;
};

// The monochrome family of the K series: a pattern, no colours in the
// record, growing to the right.
class TOGrAnaBar_K300 : public TOGrAnaBar_K700 {
public:
    using TOGrAnaBar_K700::TOGrAnaBar_K700;

    int IsPatternApplicable(const DDataField*) override { return 1; }
    int CheckPattern(const DEnumerated&) override { return 0; }
    void SetDefaults(DGrAnaBar* object) override;
    int WriteRecord(TransferMessage* message, DGrAnaBar* object) override;
    int ReadRecord(TransferMessage* message, DGrAnaBar* object) override;
    // As the colour family with the monochrome layout, without colours.
    void Draw(DGrAnaBar* object) override;
};

// The bar graph encoder of the current terminal; null without one.
TOGrAnaBar* GetCurrentAnaBarEncoder();
