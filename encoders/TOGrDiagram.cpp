#include "encoders/TOGrDiagram.h"

#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "screenobjects/DGrDiagram.h"
#include "terminals/Terminal.h"

#include <algorithm>

TOGrDiagram* GetCurrentDiagramEncoder()
{
    Terminal* t = GetTerminal();
    return t ? dynamic_cast<TOGrDiagram*>(t->GetGrDiagramEncoder()) : nullptr;
}

void TOGrDiagram::SetDefaultSize(DBase* object)
{
    if (auto* o = dynamic_cast<DGrDiagram*>(object)) {
        o->SetWidth(100);
        o->SetHeight(50);
    }
}

int TOGrDiagram::Verify(DGrDiagram* o, const DDataField*& offending)
{
    InstrumentCheck check(GetTerminal(), offending);
    check.Step(o->m_XMinValue, 1, [&] { return CheckXMinValue(o->m_XMinValue); })
        .Step(o->m_XMaxValue, 1, [&] { return CheckXMaxValue(o->m_XMaxValue); })
        .Step(o->m_XScaleDiv, 1, [&] { return CheckXScaleDiv(o->m_XScaleDiv); })
        .Step(o->m_XScaleTic, 1, [&] { return CheckXScaleTic(o->m_XScaleTic); })
        .Step(o->m_YMinValue, 1, [&] { return CheckYMinValue(o->m_YMinValue); })
        .Step(o->m_YMaxValue, 1, [&] { return CheckYMaxValue(o->m_YMaxValue); })
        .Step(o->m_YScaleDiv, 1, [&] { return CheckYScaleDiv(o->m_YScaleDiv); })
        .Step(o->m_YScaleTic, 1, [&] { return CheckYScaleTic(o->m_YScaleTic); })
        .Step(o->m_BgColor, IsBgColorSupported(), [&] { return CheckBgColor(o->m_BgColor); })
        .Step(o->m_ScaleColor, IsScaleColorSupported(), [&] { return CheckScaleColor(o->m_ScaleColor); })
        .Step(o->m_Frame, IsFrameSupported(), [&] { return CheckFrame(o->m_Frame); })
        .Step(o->m_Grid, IsGridSupported(), [&] { return CheckGrid(o->m_Grid); })
        .Step(o->m_GridColor, IsGridColorSupported(), [&] { return CheckGridColor(o->m_GridColor); })
        .Step(o->m_CurveThickness, IsCurveThicknessSupported(),
              [&] { return CheckCurveThickness(o->m_CurveThickness); })
        .Step(o->m_CurrentCursorIO, IsCurrentCursorIOSupported(),
              [&] { return CheckCurrentCursorIO(o->m_CurrentCursorIO); })
        .Step(o->m_CurrentCurveIO, IsCurrentCurveIOSupported(),
              [&] { return CheckCurrentCurveIO(o->m_CurrentCurveIO); })
        .Step(o->m_XEditStep, IsXEditStepSupported(), [&] { return CheckXEditStep(o->m_XEditStep); });
    const int curves = std::clamp(GetCurveCount(), 0, DGrDiagram::kCurves);
    for (int i = 0; i < curves; ++i)
        check.Step(o->m_XIO[i], IsFieldApplicable(&o->m_XIO[i]), [&] { return CheckXIO(o->m_XIO[i]); })
            .Step(o->m_YIO[i], IsFieldApplicable(&o->m_YIO[i]), [&] { return CheckYIO(o->m_YIO[i]); })
            .Step(o->m_CurveColor[i], IsCurveColorSupported(), [&] { return CheckCurveColor(o->m_CurveColor[i]); })
            .Step(o->m_ValueForm[i], IsFieldApplicable(&o->m_ValueForm[i]),
                  [&] { return CheckValueForm(o->m_ValueForm[i]); })
            .Step(o->m_RegCount[i], IsFieldApplicable(&o->m_RegCount[i]),
                  [&] { return CheckRegCount(o->m_RegCount[i]); });
    check.Range(o->m_XMinValue, o->m_XMaxValue, true)
        .Range(o->m_YMinValue, o->m_YMaxValue, true)
        .Scale(o->m_XScaleDiv, o->m_XScaleTic, o->m_XMinValue, o->m_XMaxValue)
        .Scale(o->m_YScaleDiv, o->m_YScaleTic, o->m_YMinValue, o->m_YMaxValue);
    return check.Code();
}

int TOGrDiagram::CheckValueForm(const DEnumerated& form)
{
    return form.GetValue() == DGrDiagram::Line || form.GetValue() == DGrDiagram::Bar ? 0 : 1005;
}

int TOGrDiagram::CheckCurveIO(const DIOValue& io)
{
    if (const int code = ValidateIO(io))
        return code;
    if (io.IsEmpty())
        return 0;
    const uint32_t datatype = io.GetDatatype();
    if (datatype & (IODatatype::Signed32 | IODatatype::Preset32 | IODatatype::Unsigned32))
        return 1054;
    if (!io.HasWordDatatype() && !(datatype & IODatatype::Bcd16))
        return 1012;
    return 0;
}

int TOGrDiagram::CheckXIO(const DIOValue& io) { return CheckCurveIO(io); }

int TOGrDiagram::CheckYIO(const DIOValue& io) { return CheckCurveIO(io); }

int TOGrDiagram::CheckRegCount(const DUnsigned& count) { return count.GetValue() == 0 ? 1003 : 0; }

void TOGrDiagram::SetDefaults(DGrDiagram* o)
{
    CString ignored;
    o->m_RegCount[0].SetValue(10);
    for (int i = 0; i < DGrDiagram::kCurves; ++i) {
        o->m_YIO[i].AssignText(ignored, "");
        o->m_XIO[i].AssignText(ignored, "");
    }
    o->m_YMinValue.SetValue(0);
    o->m_YMaxValue.SetValue(100.0);
    o->m_YScaleDiv.SetValue(20.0);
    o->m_YScaleTic.SetValue(10.0);
    o->m_XMinValue.SetValue(0);
    o->m_XMaxValue.SetValue(100.0);
    o->m_XScaleDiv.SetValue(20.0);
    o->m_XScaleTic.SetValue(10.0);
    o->m_ValueForm[0].SetValue(DGrDiagram::Line);
}
