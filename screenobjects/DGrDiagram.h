#pragma once
// The XY diagram of graphic blocks: one or two curves, each read from a
// block of register pairs (the X values from consecutive registers at its
// X address, the Y values from consecutive registers at its Y address)
// and drawn as a line or as bars within X and Y ranges and scales. Where
// the terminal offers it the operator moves a cursor along a curve and
// edits points, through the cursor and curve registers. How many curves
// the model draws, the fields it has, the defaults and every check come
// from the current terminal's diagram encoder; the second curve's fields
// exist in the file only on models with two curves.

#include "docmodel/AskedField.h"
#include "docmodel/DFColor.h"
#include "docmodel/DFEnumTypes.h"
#include "docmodel/DFKeywordTypes.h"
#include "docmodel/DIOValue.h"
#include "docmodel/ObjectKinds.h"
#include "screenobjects/AskedChoice.h"
#include "screenobjects/DGrBases.h"
#include "strings/diagramtables.h"

class DGrDiagram : public DGrDynFontFreeSize {
    DECLARE_SERIAL(DGrDiagram)
    DECLARE_FIELD_LEVEL(DGrDiagram, DGrDynFontFreeSize)
public:
    static constexpr int kCurves = 2;
    enum : int { Line = 1, Bar = 2 };
    enum : int { Thin = 1, Thick = 2 };

    // The fields that ask the model's encoder; their rows are in DGrDiagram.cpp.

    // ----- one element per curve ("Key_n" in the file, a plain key is
    // curve 1)
    // The number of register pairs.
    ASKED_TYPE(RegCount, DUnsigned, "RegCount");
    // The first register of the Y values.
    ASKED_TYPE(YIO, DIOValue, "YIO");
    // The first register of the X values.
    ASKED_TYPE(XIO, DIOValue, "XIO");
    // Line or bar, the diagram's own choices.
    static const FieldAsk AskValueForm;
    struct ValueFormField : Asked<AskValueForm, DFValueForm, "", ValueFormField> {
        const EnumArray& GetTable() const override;
    };
    ASKED_TYPE(CurveColor, DFColor, "CurveColor");
    // The operator may edit the curve.
    ASKED_TYPE(Man, DFMan);
    ASKED_TYPE(GraphName, DString, "GraphName");

    // ----- the axes; older files wrote them without the axis letter
    ASKED_TYPE(YMinValue, OldKeyword<DFMinValue, "MinValue">, "YMinValue");
    ASKED_TYPE(YMaxValue, OldKeyword<DFMaxValue, "MaxValue">, "YMaxValue");
    ASKED_TYPE(YScaleDiv, OldKeyword<DFScaleDiv, "ScaleDiv">, "YScaleDiv");
    ASKED_TYPE(YScaleTic, OldKeyword<DFScaleTic, "ScaleTic">, "YScaleTic");
    ASKED_TYPE(XMinValue, OldKeyword<DFMinValue, "MinValue">, "XMinValue");
    ASKED_TYPE(XMaxValue, OldKeyword<DFMaxValue, "MaxValue">, "XMaxValue");
    ASKED_TYPE(XScaleDiv, OldKeyword<DFScaleDiv, "ScaleDiv">, "XScaleDiv");
    ASKED_TYPE(XScaleTic, OldKeyword<DFScaleTic, "ScaleTic">, "XScaleTic");

    // ----- the look and the operator side
    ASKED_MEMBER(BgColor, DFBgColor);
    // Also the object's foreground colour.
    ASKED_MEMBER(ScaleColor, DFScaleColor);
    ASKED_MEMBER(Frame, DFFrame);
    ASKED_MEMBER(Grid, DFGrid);
    ASKED_MEMBER(GridColor, DFGridColor);
    static EnumEntry kCurveThicknessChoices[2];
    ASKED_CHOICE(CurveThickness, DEnumerated, "CurveThickness", kCurveThicknessChoices, Thin);
    // The register of the cursor position.
    ASKED_MEMBER(CurrentCursorIO, DIOValue, "CurrentCursorIO");
    // The register of the current curve.
    ASKED_MEMBER(CurrentCurveIO, DIOValue, "CurrentCurveIO");
    ASKED_MEMBER(XEditStep, DUnsigned, "XEditStep");
    ASKED_MEMBER(YEditStep, DUnsigned, "YEditStep");

    DGrDiagram();

    // ----- document object operations
    unsigned GetDynFunctions() const override { return TakesDigital | TakesAnalog | TakesSize | TakesMove; }
    // Verify: the encoder's check and the check result; then the connection: a
    // curve is connected when each of its addresses is set or not used on
    // the model. Without a connected curve a verification run reports the
    // empty addresses of curve 1.
    DECLARE_ENCODED_KIND(DGrDiagram, kKindGrDiagram, "DiaGrDiagram")
    // Every address once, then the further registers of each curve: its
    // RegCount registers from the X address and from the Y address.
    int AddIOReferences(IORefRange* range) override;

    // ----- graphic object operations
    // Placed through the model's encoder, which keeps room for the plot
    // area.
    void SetRect(const DRect& r) override;
    void Draw() override;
    const DFColor* GetBgColorField() const override { return &m_BgColor; }
    const DFColor* GetFgColorField() const override { return &m_ScaleColor; }
    int GetNameId() const override { return IDS_DIAGRAM; }

    // The curves of the current model; 0 without a diagram encoder.
    static int GetCurveCount();

    RegCountField m_RegCount[kCurves];
    YIOField m_YIO[kCurves];
    YMinValueField m_YMinValue;
    YMaxValueField m_YMaxValue;
    YScaleDivField m_YScaleDiv;
    YScaleTicField m_YScaleTic;
    XIOField m_XIO[kCurves];
    XMinValueField m_XMinValue;
    XMaxValueField m_XMaxValue;
    XScaleDivField m_XScaleDiv;
    XScaleTicField m_XScaleTic;
    ValueFormField m_ValueForm[kCurves];
    CurveColorField m_CurveColor[kCurves];
    ManField m_Man[kCurves];
    CurveThicknessField m_CurveThickness;
    GraphNameField m_GraphName[kCurves];
};
