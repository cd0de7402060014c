#pragma once
// The XY diagram encoder's base: how many curves the model draws, which
// fields it has, what a new diagram starts with, the check of every field
// and of the whole diagram. The base serves one curve without the
// operator-side fields. The record, the terminal size, the fitting and
// drawing and the model variants come with the encoder's model classes;
// until then no model creates it.

#include "encoders/TOGrObject.h"

class DDataField;
class DDouble;
class DEnumerated;
class DFColor;
class DGrDiagram;
class DIOValue;
class DString;
class DUnsigned;

class TOGrDiagram : public TOGrObject {
public:
    using TOGrObject::TOGrObject;

    const char* GetRecordCode() override { return "DG"; }
    // A new diagram is 100 x 50.
    void SetDefaultSize(DBase* object) override;

    // ----- fields the model has (none of these in the base)
    virtual int IsGraphNameSupported() { return 0; }
    virtual int IsYEditStepSupported() { return 0; }
    virtual int IsXEditStepSupported() { return 0; }
    virtual int IsCurrentCurveIOSupported() { return 0; }
    virtual int IsCurrentCursorIOSupported() { return 0; }
    virtual int IsCurveThicknessSupported() { return 0; }
    virtual int IsManSupported() { return 0; }
    virtual int IsGridColorSupported() { return 0; }
    virtual int IsGridSupported() { return 0; }
    virtual int IsFrameSupported() { return 0; }
    virtual int IsCurveColorSupported() { return 0; }
    virtual int IsScaleColorSupported() { return 0; }
    virtual int IsBgColorSupported() { return 0; }

    // ----- checks: 0 (or 1001) when valid, else the error code
    // The axis values, the fields the model has, each curve's addresses,
    // colour, form and register count, then each axis's range (1006 for a
    // maximum below the minimum, 1049 for equal ones, on the minimum) and
    // scale steps.
    virtual int Verify(DGrDiagram* object, const DDataField*& offending);
    virtual int CheckGraphName(const DString&) { return 1001; }
    // Both edit steps are checked here.
    virtual int CheckXEditStep(const DUnsigned&) { return 1001; }
    virtual int CheckCurrentCurveIO(const DIOValue&) { return 1001; }
    virtual int CheckCurrentCursorIO(const DIOValue&) { return 1001; }
    virtual int CheckCurveThickness(const DEnumerated&) { return 1001; }
    virtual int CheckGridColor(const DFColor&) { return 1001; }
    virtual int CheckGrid(const DDataField&) { return 1001; }
    virtual int CheckFrame(const DEnumerated&) { return 1001; }
    virtual int CheckCurveColor(const DFColor&) { return 1001; }
    virtual int CheckScaleColor(const DFColor&) { return 1001; }
    virtual int CheckBgColor(const DFColor&) { return 1001; }
    // Line (1) or bar (2); 1005 otherwise.
    virtual int CheckValueForm(const DEnumerated& form);
    virtual int CheckXScaleTic(const DDouble&) { return 0; }
    virtual int CheckXScaleDiv(const DDouble&) { return 0; }
    virtual int CheckXMaxValue(const DDouble&) { return 0; }
    virtual int CheckXMinValue(const DDouble&) { return 0; }
    // The driver's check; then 1054 for a double-word datatype, 1012 for
    // an address that is neither a 16-bit word nor BCD.
    virtual int CheckXIO(const DIOValue& io);
    virtual int CheckYScaleTic(const DDouble&) { return 0; }
    virtual int CheckYScaleDiv(const DDouble&) { return 0; }
    virtual int CheckYMaxValue(const DDouble&) { return 0; }
    virtual int CheckYMinValue(const DDouble&) { return 0; }
    virtual int CheckYIO(const DIOValue& io);
    // 1003 for 0.
    virtual int CheckRegCount(const DUnsigned& count);

    // Ten register pairs of curve 1 drawn as a line over 0 to 100 on both
    // axes, divisions of 20 and ticks of 10.
    virtual void SetDefaults(DGrDiagram* object);

    // The curves the model draws; the longest curve name (0: none).
    virtual int GetCurveCount() { return 1; }
    virtual int GetGraphNameLength() { return 0; }

protected:
    // The check of the X and Y addresses.
    int CheckCurveIO(const DIOValue& io);
};

// The diagram encoder of the current terminal; null without one.
TOGrDiagram* GetCurrentDiagramEncoder();
