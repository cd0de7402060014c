#pragma once
// The XY diagram encoders: how many curves the model draws, which fields
// it has, what a new diagram starts with, the check of every field and of
// the whole diagram, the "DG" record, the fitting of a placed diagram and
// its preview. The base serves one curve without the operator-side fields;
// the K700 and K300 classes add the look (colours, frame, grid) and the
// size by difference; the K900 class serves two curves with the operator
// fields.

#include "docmodel/ErrorCodes.h"
#include "encoders/TOGrObject.h"

class DDataField;
class DDouble;
class DEnumerated;
class DFColor;
class DGrDiagram;
class DIOValue;
class DString;
class DUnsigned;
struct DRect;

// The optional fields of a diagram form, one row per model family; the
// colours follow from the model's display.
struct DiagramFields {
    bool grid = false;
    bool frame = false;
    bool graphName = false;
    bool curveThickness = false;
    // The operator's edit steps (X and Y), cursor and curve registers and
    // Man flags.
    bool operatorFields = false;
};

class TOGrDiagram : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    int Write(TransferMessage* message, DBase* object) override;
    int Read(TransferMessage* message, DBase* object) override;
    // Every diagram takes the same room.
    int GetSize(const DBase*) override { return 50; }
    const char* GetRecordCode() override { return "DG"; }
    // A new diagram is 100 x 50.
    void SetDefaultSize(DBase* object) override;

    // ----- fields the model has: those of its row of Fields, and no
    // colours in the base
    virtual int IsGraphNameSupported() { return Fields().graphName; }
    virtual int IsYEditStepSupported() { return Fields().operatorFields; }
    virtual int IsXEditStepSupported() { return Fields().operatorFields; }
    virtual int IsCurrentCurveIOSupported() { return Fields().operatorFields; }
    virtual int IsCurrentCursorIOSupported() { return Fields().operatorFields; }
    virtual int IsCurveThicknessSupported() { return Fields().curveThickness; }
    virtual int IsManSupported() { return Fields().operatorFields; }
    virtual int IsGridColorSupported() { return 0; }
    virtual int IsGridSupported() { return Fields().grid; }
    virtual int IsFrameSupported() { return Fields().frame; }
    virtual int IsCurveColorSupported() { return 0; }
    virtual int IsScaleColorSupported() { return 0; }
    virtual int IsBgColorSupported() { return 0; }

    // ----- checks: 0 (or kErrAccepted) when valid, else the error code
    // The axis values, the fields the model has, each curve's addresses,
    // colour, form and register count, then each axis's range (kErrMinNotBelowMax for a
    // maximum below the minimum, kErrMinEqualsMax for equal ones, on the minimum) and
    // scale steps.
    virtual int Verify(DGrDiagram* object, const DDataField*& offending);
    virtual int CheckGraphName(const DString&) { return kErrAccepted; }
    // Both edit steps are checked here.
    virtual int CheckXEditStep(const DUnsigned&) { return kErrAccepted; }
    virtual int CheckCurrentCurveIO(const DIOValue&) { return kErrAccepted; }
    virtual int CheckCurrentCursorIO(const DIOValue&) { return kErrAccepted; }
    virtual int CheckCurveThickness(const DEnumerated&) { return kErrAccepted; }
    virtual int CheckGridColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckGrid(const DDataField&) { return kErrAccepted; }
    virtual int CheckFrame(const DEnumerated&) { return kErrAccepted; }
    virtual int CheckCurveColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckScaleColor(const DFColor&) { return kErrAccepted; }
    virtual int CheckBgColor(const DFColor&) { return kErrAccepted; }
    // Line (1) or bar (2); kErrEntryNotValid otherwise.
    virtual int CheckValueForm(const DEnumerated& form);
    virtual int CheckXScaleTic(const DDouble&) { return 0; }
    virtual int CheckXScaleDiv(const DDouble&) { return 0; }
    virtual int CheckXMaxValue(const DDouble&) { return 0; }
    virtual int CheckXMinValue(const DDouble&) { return 0; }
    // The driver's check; then kErrDoubleWordUnsupported for a double-word datatype, kErrIONotWord for
    // an address that is neither a 16-bit word nor BCD.
    virtual int CheckXIO(const DIOValue& io);
    virtual int CheckYScaleTic(const DDouble&) { return 0; }
    virtual int CheckYScaleDiv(const DDouble&) { return 0; }
    virtual int CheckYMaxValue(const DDouble&) { return 0; }
    virtual int CheckYMinValue(const DDouble&) { return 0; }
    virtual int CheckYIO(const DIOValue& io);
    // kErrValueTooSmall for 0.
    virtual int CheckRegCount(const DUnsigned& count);

    // Ten register pairs of curve 1 drawn as a line over 0 to 100 on both
    // axes, divisions of 20 and ticks of 10.
    virtual void SetDefaults(DGrDiagram* object);

    // ----- record
    // The rectangle, its plot area, curve 1's points, Y address and axis,
    // its X address and axis, and its value form.
    virtual int Encode(TransferMessage* message, DGrDiagram* object);
    // Sets the rectangle and the fields of curve 1; the plot area is read
    // and dropped. A field that arrives empty keeps the object's value.
    virtual int Decode(TransferMessage* message, DGrDiagram* object);
    virtual void Draw(DGrDiagram* object);
    // Places the diagram in the rectangle, moved inside the display and
    // grown a pixel at a time until its plot area has a width and a height;
    // when the display cannot give it one, the diagram keeps its place.
    virtual void FitRect(DGrDiagram* object, const DRect& rectangle);

    // The curves the model draws; the longest curve name (0: none).
    virtual int GetCurveCount() { return 1; }
    virtual int GetGraphNameLength() { return 0; }

    // The form codes of the record: 1 for bars (thick), else 0; back, 1
    // gives bars (thick) and any other code a line (thin).
    static int FormToCode(int form);
    static int FormFromCode(int code);

protected:
    // The optional fields of the model's form: none here.
    virtual DiagramFields Fields() const { return {}; }
    // The check of the X and Y addresses.
    int CheckCurveIO(const DIOValue& io);
    // The plot area of library B for the rectangle; false when the
    // rendering cannot lay it out.
    bool LayoutPlotArea(const DGrDiagram* object, const DRect& rectangle, DRect& area);
    // The rectangle moved (not resized) back inside the display; a side
    // longer than the display's is cut to it.
    static DRect MovedIntoDisplay(const DRect& rectangle, int displayWidth, int displayHeight);
};

// The diagram of the K700 models, the root of the K-series diagrams: a
// colour preview through library A, the fitting loop over its layout, and
// the size in terminal memory counted against a new diagram.
class TOGrDiagram_K700 : public TOGrDiagram {
public:
    using TOGrDiagram::TOGrDiagram;

    // 1, the cost of each field that differs from a new diagram of the
    // model, both object overheads and 1.
    int GetSize(const DBase* object) override;

    int IsGridColorSupported() override { return ModelHasColor(); }
    int IsCurveColorSupported() override { return ModelHasColor(); }
    int IsScaleColorSupported() override { return ModelHasColor(); }
    int IsBgColorSupported() override { return ModelHasColor(); }

    int CheckGridColor(const DFColor& color) override { return ModelCheckColor(color); }
    int CheckGrid(const DDataField&) override { return 0; }
    int CheckFrame(const DEnumerated& frame) override;
    int CheckCurveColor(const DFColor& color) override { return ModelCheckColor(color); }
    int CheckScaleColor(const DFColor& color) override { return ModelCheckColor(color); }
    int CheckBgColor(const DFColor& color) override { return ModelCheckColor(color); }

    // The base defaults, then the model's colours, a frame and the grid;
    // curve 2 (where a model draws it) ten points as a line; a thin curve
    // and edit steps of 10.
    void SetDefaults(DGrDiagram* object) override;
    // The rectangle, the font number, curve 1's points, Y address and
    // axis, its X address and axis, its form, the frame, then the
    // background, scale and curve colours, the grid flag and its colour.
    int Encode(TransferMessage* message, DGrDiagram* object) override;
    // Starts from the defaults; a field that arrives empty keeps them.
    int Decode(TransferMessage* message, DGrDiagram* object) override;
    // The scales in colour; no curve. A diagram whose ranges or steps make
    // no scale is not drawn.
    void Draw(DGrDiagram* object) override;
    // At least 30 x 30, moved onto the display, then grown by what the
    // layout lacks until the plot area is not inverted; when the display
    // cannot give it that, the diagram keeps its place.
    void FitRect(DGrDiagram* object, const DRect& rectangle) override;

protected:
    DiagramFields Fields() const override { return {.grid = true, .frame = true}; }
    // The fields after the form code.
    virtual int EncodeLook(TransferMessage* message, DGrDiagram* object);
    virtual void DecodeLook(KeepingReader& read, DGrDiagram* object);
    // The plot area and label font of the rectangle, from the half of
    // library A the model draws with; false when there is none.
    bool Layout(const DGrDiagram* object, const DRect& rectangle, DRect& area, int& font);
    // Whether the model draws with the monochrome half of library A.
    virtual bool Monochrome() const { return false; }
    // Whether the ranges and steps make a scale the library can lay out
    // (it divides by them): both ranges not empty, every step not 0, and
    // at most a division and a tic per display pixel on each axis.
    bool HasDrawableScales(const DGrDiagram* object) const;
};

// The diagram of the monochrome K300 and K600 models: no colours and no
// grid, unframed when new; the object number follows the frame.
class TOGrDiagram_K300 : public TOGrDiagram_K700 {
public:
    using TOGrDiagram_K700::TOGrDiagram_K700;

    void SetDefaults(DGrDiagram* object) override;

protected:
    DiagramFields Fields() const override { return {.frame = true}; }
    int EncodeLook(TransferMessage* message, DGrDiagram* object) override;
    void DecodeLook(KeepingReader& read, DGrDiagram* object) override;
    bool Monochrome() const override { return true; }
};

// The diagram of the K900 models: two curves, the curve names, the
// operator's edit steps, cursor and curve registers, the curve thickness
// and the Man flags. Its record is the K700 record followed by the fifteen
// fields of WriteOperatorFields.
class TOGrDiagram_K900 : public TOGrDiagram_K700 {
public:
    using TOGrDiagram_K700::TOGrDiagram_K700;

    // The checks of the whole diagram, then each curve name's length (kErrStringTooLong).
    int Verify(DGrDiagram* object, const DDataField*& offending) override;
    // kErrStringTooLong for a name longer than GetGraphNameLength.
    int CheckGraphName(const DString& name) override;
    // kErrValueTooSmall for 0 (both edit steps).
    int CheckXEditStep(const DUnsigned& step) override;
    // The driver's check, then kErrIONotWord for an address that is not a word.
    int CheckCurrentCurveIO(const DIOValue& io) override;
    int CheckCurrentCursorIO(const DIOValue& io) override;
    // Thin and thick are valid; any other value does not apply (kErrAccepted).
    int CheckCurveThickness(const DEnumerated& thickness) override;
    int Encode(TransferMessage* message, DGrDiagram* object) override;
    int Decode(TransferMessage* message, DGrDiagram* object) override;
    int GetCurveCount() override { return 2; }
    int GetGraphNameLength() override { return 40; }

    // The fields that follow the K-series record: curve 2 (points,
    // addresses, form, colour), the thickness, the edit steps, the cursor
    // and curve registers, both Man flags, both names and the object
    // number. The reader keeps the object's value for a field that arrives
    // empty.
    int WriteOperatorFields(TransferMessage* message, DGrDiagram* object);
    int ReadOperatorFields(TransferMessage* message, DGrDiagram* object);

protected:
    DiagramFields Fields() const override
    {
        return {.grid = true, .frame = true, .graphName = true, .curveThickness = true, .operatorFields = true};
    }
};

// The two-curve diagram of the K700, K710, K610, K615 and K410 models of
// the 400 line on: the K900 record and checks, without the operator's edit
// steps, cursor and curve registers and Man flags.
class TOGrDiagram_K700_400 : public TOGrDiagram_K900 {
public:
    using TOGrDiagram_K900::TOGrDiagram_K900;

protected:
    DiagramFields Fields() const override
    {
        return {.grid = true, .frame = true, .graphName = true, .curveThickness = true};
    }
};

// The diagram of the K910 models of the 400 line on: as the K700 one.
class TOGrDiagram_K910_400 : public TOGrDiagram_K700_400 {
public:
    using TOGrDiagram_K700_400::TOGrDiagram_K700_400;
};

// The diagram encoder of the current terminal; null without one.
TOGrDiagram* GetCurrentDiagramEncoder();
