/*
 * Encodes, decodes, checks, sizes, places and previews curve diagrams for several terminal
 * families. Records are built in layers: geometry and curve 1 come first, then a tail from the
 * virtual EncodeLook, and in the K900 form the operator fields after that; decoding follows the
 * same order and has to change together with it. Placement and preview both depend on a layout
 * call that works out the plot area inside the diagram's rectangle. FitRect enlarges a rectangle
 * until that area has room, and leaves the diagram as it was when this fails.
 */
#include "encoders/TOGrDiagram.h"

#include "docmodel/ErrorCodes.h"
#include "encoders/AnalogKRecord.h"
#include "encoders/CurrentEncoder.h"
#include "encoders/DifferenceSize.h"
#include "encoders/InstrumentChecks.h"
#include "project/Globals.h"
#include "render/TerminalDrawing.h"
#include "screenobjects/DGrDiagram.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Passes the terminal's getter as a member pointer, so CurrentEncoder does the lookup for
// whichever terminal is current.
TOGrDiagram* GetCurrentDiagramEncoder() { return CurrentEncoder<TOGrDiagram>(&Terminal::GetGrDiagramEncoder); }

namespace {

// The whole part of an axis value, within the int range.
int diagramWholePart(double v)
{
    // A value that is not a number is the one value unequal to itself. It must be caught first,
    // because it would pass both range tests and converting it to int is undefined.
    if (!(v == v))
        return 0;
    const double t = std::trunc(v);
    // The limits are tested on the double, before the cast, since casting a value outside the int
    // range is undefined. So 3e9 becomes 2147483647, while -2.9 is cut to -2.
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(t);
}

} // namespace

// Maps form 2 to code 1 and everything else to 0. Forms 1 and 2 survive the trip through
// FormFromCode; a form of 0 comes back as 1. The K900 record uses the same pair for the curve
// thickness.
int TOGrDiagram::FormToCode(int form) { return form == 2 ? 1 : 0; }

int TOGrDiagram::FormFromCode(int code) { return code == 1 ? 2 : 1; }

namespace {

// Curve 1: its number of points, its Y address and axis, its X address and
// axis, and its form.
void diagramReadFirstCurve(KeepingReader& r, DGrDiagram* o)
{
    // Shared by the base and the K700 decoders, each of which must first have consumed its own
    // leading fields. The order is the one in which both Encode methods write curve 1, with the Y
    // axis before the X axis.
    int v = 0;
    ReadNumberInto(r, o->m_RegCount[0]);
    ReadAddressInto(r, o->m_YIO[0]);
    ReadRealsInto(r, o->m_YMinValue, o->m_YMaxValue, o->m_YScaleDiv, o->m_YScaleTic);
    ReadAddressInto(r, o->m_XIO[0]);
    ReadRealsInto(r, o->m_XMinValue, o->m_XMaxValue, o->m_XScaleDiv, o->m_XScaleTic);
    if (r.Number(v))
        o->m_ValueForm[0].SetValue(TOGrDiagram::FormFromCode(v));
}

} // namespace

IMPLEMENT_RECORD_IO(TOGrDiagram, DGrDiagram, Encode, Decode)

bool TOGrDiagram::LayoutPlotArea(const DGrDiagram* o, const DRect& r, DRect& area)
{
    // Gives false without a drawing or when the layout call fails, and callers must not rely on
    // the area then. The axis limits are passed as whole numbers, so a range from 0.2 to 0.9 is
    // laid out as 0 to 0.
    TerminalDrawing* d = GetTerminalDrawing();
    return d &&
           d->LayoutDiagramB(r.left, r.top, r.right, r.bottom, diagramWholePart(o->m_YMinValue.GetValue()),
                             diagramWholePart(o->m_YMaxValue.GetValue()), diagramWholePart(o->m_XMinValue.GetValue()),
                             diagramWholePart(o->m_XMaxValue.GetValue()), area.left, area.top, area.right, area.bottom);
}

// Sends the outer rectangle and then the plot area, which is worked out afresh for each record and
// not stored in the diagram.
int TOGrDiagram::Encode(TransferMessage* m, DGrDiagram* o)
{
    const DRect r(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom());
    // Without the rendering's layout the whole rectangle stands for the
    // plot area.
    DRect area = r;
    // The area is set again because a failed layout may already have changed some of its edges.
    if (!LayoutPlotArea(o, r, area))
        area = r;
    return m->WriteInt(r.left) && m->WriteInt(r.top) && m->WriteInt(r.right) && m->WriteInt(r.bottom) &&
                   m->WriteInt(area.left) && m->WriteInt(area.top) && m->WriteInt(area.right) &&
                   m->WriteInt(area.bottom) && m->WriteUInt(uint32_t(o->m_RegCount[0].GetValue())) &&
                   m->WriteString(IOAddressToText(o->m_YIO[0])) && m->WriteDouble(o->m_YMinValue.GetValue()) &&
                   m->WriteDouble(o->m_YMaxValue.GetValue()) && m->WriteDouble(o->m_YScaleDiv.GetValue()) &&
                   m->WriteDouble(o->m_YScaleTic.GetValue()) && m->WriteString(IOAddressToText(o->m_XIO[0])) &&
                   m->WriteDouble(o->m_XMinValue.GetValue()) && m->WriteDouble(o->m_XMaxValue.GetValue()) &&
                   m->WriteDouble(o->m_XScaleDiv.GetValue()) && m->WriteDouble(o->m_XScaleTic.GetValue()) &&
                   m->WriteInt(FormToCode(o->m_ValueForm[0].GetValue()))
               ? 1
               : 0;
}

int TOGrDiagram::Decode(TransferMessage* m, DGrDiagram* o)
{
    KeepingReader r(m);
    // The locals start with the present edges, so an edge missing from the record keeps its value.
    int left = o->GetX(), top = o->GetY(), right = o->GetRight(), bottom = o->GetBottom();
    r.Number(left);
    r.Number(top);
    r.Number(right);
    r.Number(bottom);
    // The edges are judged together after all four are read. If the right lies left of the left
    // edge, or the bottom above the top, the diagram keeps its whole old rectangle; equal edges
    // are accepted.
    if (right >= left && bottom >= top)
        o->DGrDynFontFreeSize::SetRect(DRect(left, top, right, bottom));
    int v = 0;
    // These are the four plot area edges that Encode sends. They are dropped because the layout
    // yields them again, but they must be consumed, or the point count of curve 1 would be read
    // from the area's left edge.
    for (int i = 0; i < 4; ++i)
        r.Number(v);
    diagramReadFirstCurve(r, o);
    return 1;
}

void TOGrDiagram::Draw(DGrDiagram* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return;
    // The line pattern belongs to the drawing and outlives this call, so it is saved here and put
    // back at the end, also when the layout fails and nothing is drawn.
    const int pattern = d->GetLinePatternB();
    const DRect r(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom());
    DRect area;
    if (LayoutPlotArea(o, r, area))
        d->DrawDiagramB(r.left, r.top, r.right, r.bottom, area.left, area.top, area.right, area.bottom,
                        o->m_RegCount[0].GetValue(), o->m_YMinValue.GetValue(), o->m_YMaxValue.GetValue(),
                        o->m_YScaleDiv.GetValue(), o->m_YScaleTic.GetValue(), o->m_XMinValue.GetValue(),
                        o->m_XMaxValue.GetValue(), o->m_XScaleDiv.GetValue(), o->m_XScaleTic.GetValue());
    d->SetLinePatternB(pattern);
}

// Shrinks first and moves second. Once the width is at most W, a single shift is enough, because
// moving one edge inside cannot push the other one out. With W = 240, edges 200 and 259 give dx =
// 239 - 259 = -20 and become 180 and 239; a left edge of -5 gives dx = 5.
DRect TOGrDiagram::MovedIntoDisplay(const DRect& requested, int W, int H)
{
    DRect r = requested;
    r.Normalize();
    if (W > 0 && r.Width() > W)
        r.SetWidth(W);
    if (H > 0 && r.Height() > H)
        r.SetHeight(H);
    const int dx = r.left < 0 ? -r.left : r.right >= W ? W - 1 - r.right : 0;
    const int dy = r.top < 0 ? -r.top : r.bottom >= H ? H - 1 - r.bottom : 0;
    return DRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
}

// Tries the layout on a local copy and stores the rectangle only when the plot area has room, so
// the early returns in the loop leave the diagram at its old place and size.
void TOGrDiagram::FitRect(DGrDiagram* o, const DRect& requested)
{
    Terminal* t = GetTerminal();
    const int W = ModelDisplayWidth(t), H = ModelDisplayHeight(t);
    DRect r = MovedIntoDisplay(requested, W, H);
    if (!GetTerminalDrawing()) {
        // Nothing to lay the plot area out with: the rectangle as moved.
        o->DGrDynFontFreeSize::SetRect(r);
        return;
    }
    // Each round grows the rectangle by a pixel in a direction that lacks
    // room, so the loop ends at the latest when the rectangle covers the
    // display.
    for (;;) {
        DRect area;
        if (!LayoutPlotArea(o, r, area))
            return;
        // An area whose opposite edges coincide counts as having no room here. The K700 version is
        // less strict and accepts equal edges.
        const bool noHeight = area.bottom <= area.top, noWidth = area.right <= area.left;
        if (!noHeight && !noWidth) {
            // The class name selects the DGrDynFontFreeSize version directly, so no override in a
            // more derived class runs in the middle of the fitting.
            o->DGrDynFontFreeSize::SetRect(r);
            return;
        }
        // The two flags tell which direction lacks room, so a diagram that is merely too low is
        // not asked to widen. A false result means no further growth, and the request is dropped.
        if (!GrowTowardsRoom(r, noHeight, noWidth, W, H))
            return;
    }
}

void TOGrDiagram::SetDefaultSize(DBase* object)
{
    // An object of another type is left alone, since the cast then gives null.
    if (auto* o = dynamic_cast<DGrDiagram*>(object)) {
        o->SetWidth(100);
        o->SetHeight(50);
    }
}

// Checks go from single fields through the curves to relations between fields, so a bad limit is
// looked at before the range it belongs to. The calls are virtual, and the support queries let one
// list serve models with different fields.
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
    // The count comes from the model but is used as an index into arrays of kCurves elements, so
    // it is held between 0 and that size.
    const int curves = std::clamp(GetCurveCount(), 0, DGrDiagram::kCurves);
    for (int i = 0; i < curves; ++i)
        check.Step(o->m_XIO[i], IsFieldApplicable(&o->m_XIO[i]), [&] { return CheckXIO(o->m_XIO[i]); })
            .Step(o->m_YIO[i], IsFieldApplicable(&o->m_YIO[i]), [&] { return CheckYIO(o->m_YIO[i]); })
            .Step(o->m_CurveColor[i], IsCurveColorSupported(), [&] { return CheckCurveColor(o->m_CurveColor[i]); })
            .Step(o->m_ValueForm[i], IsFieldApplicable(&o->m_ValueForm[i]),
                  [&] { return CheckValueForm(o->m_ValueForm[i]); })
            .Step(o->m_RegCount[i], IsFieldApplicable(&o->m_RegCount[i]),
                  [&] { return CheckRegCount(o->m_RegCount[i]); });
    // These compare several fields with one another: the minimum with the maximum, then the
    // division and tic steps with the range they divide.
    check.Range(o->m_XMinValue, o->m_XMaxValue, true)
        .Range(o->m_YMinValue, o->m_YMaxValue, true)
        .Scale(o->m_XScaleDiv, o->m_XScaleTic, o->m_XMinValue, o->m_XMaxValue)
        .Scale(o->m_YScaleDiv, o->m_YScaleTic, o->m_YMinValue, o->m_YMaxValue);
    return check.Code();
}

int TOGrDiagram::CheckValueForm(const DEnumerated& form)
{
    return form.GetValue() == DGrDiagram::Line || form.GetValue() == DGrDiagram::Bar ? 0 : kErrEntryNotValid;
}

// The order of the tests decides which error the user sees: general address errors come first,
// then the specific message for 32-bit types, and last the one for types that are not words. Both
// the X and the Y address of a curve are checked this way.
int TOGrDiagram::CheckCurveIO(const DIOValue& io)
{
    if (const int code = ValidateIO(io))
        return code;
    // A curve may go without an address. The test must precede the datatype tests, which make
    // sense only for an address that is present.
    if (io.IsEmpty())
        return 0;
    const uint32_t datatype = io.GetDatatype();
    if (datatype & (IODatatype::Signed32 | IODatatype::Preset32 | IODatatype::Unsigned32))
        return kErrDoubleWordUnsupported;
    // BCD16 is named separately, so it passes even where HasWordDatatype does not count it as a
    // word.
    if (!io.HasWordDatatype() && !(datatype & IODatatype::Bcd16))
        return kErrIONotWord;
    return 0;
}

int TOGrDiagram::CheckXIO(const DIOValue& io) { return CheckCurveIO(io); }

int TOGrDiagram::CheckYIO(const DIOValue& io) { return CheckCurveIO(io); }

// A curve needs at least one point; no upper limit is tested here.
int TOGrDiagram::CheckRegCount(const DUnsigned& count) { return count.GetValue() == 0 ? kErrValueTooSmall : 0; }

// Sets addresses for both curves but the point count and the form only for curve 1; the K700
// version adds those of curve 2. The axes run from 0 to 100 with steps of 20 and 10, which makes 5
// divisions and 10 tics.
void TOGrDiagram::SetDefaults(DGrDiagram* o)
{
    // AssignText wants a string to work with; its content is not looked at here.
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

// ----- TOGrDiagram_K700

int TOGrDiagram_K700::CheckFrame(const DEnumerated& frame) { return CheckModelFrame(GetTerminal(), frame); }

void TOGrDiagram_K700::SetDefaults(DGrDiagram* o)
{
    // The base comes first, so the lines below extend or replace its values.
    TOGrDiagram::SetDefaults(o);
    // Without a terminal the colours stay as they are, while the remaining defaults are still set.
    if (Terminal* t = GetTerminal()) {
        o->m_BgColor.SetValue(t->GetDefaultColor1());
        o->m_ScaleColor.SetValue(t->GetDefaultColor2());
        o->m_CurveColor[0].SetValue(t->GetDefaultColor3());
        o->m_CurveColor[1].SetValue(t->GetDefaultColor4());
        o->m_GridColor.SetValue(t->GetDefaultColor5());
    }
    o->m_Frame.SetValue(1);
    o->m_Grid.SetValue(1);
    o->m_RegCount[1].SetValue(10);
    o->m_CurveThickness.SetValue(DGrDiagram::Thin);
    o->m_XEditStep.SetValue(10);
    o->m_YEditStep.SetValue(10);
    o->m_ValueForm[1].SetValue(DGrDiagram::Line);
}

// Unlike the base record this one has the font after the rectangle and no plot area. The tail is
// left to the virtual EncodeLook, so a derived model changes the end of the record without
// repeating the fields before it.
int TOGrDiagram_K700::Encode(TransferMessage* m, DGrDiagram* o)
{
    return m->WriteInt(o->GetX()) && m->WriteInt(o->GetY()) && m->WriteInt(o->GetRight()) &&
                   m->WriteInt(o->GetBottom()) && WriteFont(m, o->m_Font) &&
                   m->WriteUInt(uint32_t(o->m_RegCount[0].GetValue())) &&
                   m->WriteString(IOAddressToText(o->m_YIO[0])) && m->WriteDouble(o->m_YMinValue.GetValue()) &&
                   m->WriteDouble(o->m_YMaxValue.GetValue()) && m->WriteDouble(o->m_YScaleDiv.GetValue()) &&
                   m->WriteDouble(o->m_YScaleTic.GetValue()) && m->WriteString(IOAddressToText(o->m_XIO[0])) &&
                   m->WriteDouble(o->m_XMinValue.GetValue()) && m->WriteDouble(o->m_XMaxValue.GetValue()) &&
                   m->WriteDouble(o->m_XScaleDiv.GetValue()) && m->WriteDouble(o->m_XScaleTic.GetValue()) &&
                   m->WriteInt(FormToCode(o->m_ValueForm[0].GetValue())) && m->WriteInt(o->m_Frame.GetValue()) &&
                   EncodeLook(m, o)
               ? 1
               : 0;
}

// Must stay in step with DecodeLook: three colours, the grid flag as 0 or 1, then the grid colour.
// The second curve's colour is not part of it; the K900 form sends that with its operator fields.
int TOGrDiagram_K700::EncodeLook(TransferMessage* m, DGrDiagram* o)
{
    return WriteUnsignedFields(m, o->m_BgColor, o->m_ScaleColor, o->m_CurveColor[0]) &&
                   m->WriteInt(o->m_Grid.GetValue() ? 1 : 0) && m->WriteUInt(uint32_t(o->m_GridColor.GetValue()))
               ? 1
               : 0;
}

int TOGrDiagram_K700::Decode(TransferMessage* m, DGrDiagram* o)
{
    // Runs before any field is read, so fields that are missing keep the defaults. The call is
    // virtual, which gives a K300 diagram its own frame default.
    SetDefaults(o);
    KeepingReader r(m);
    // The position moves the diagram; an edge that would enclose nothing
    // leaves its size.
    ReadPosition(r, *o);
    int v = 0;
    // The record has edges but the object is given sizes, and both edges belong to the diagram,
    // hence the + 1: with x = 10, a right edge of 109 gives a width of 100. The position must have
    // been read already, because the width is counted from it.
    if (r.Number(v) && v >= o->GetX())
        o->SetWidth(v - o->GetX() + 1);
    if (r.Number(v) && v >= o->GetY())
        o->SetHeight(v - o->GetY() + 1);
    ReadFont(r, o->m_Font);
    diagramReadFirstCurve(r, o);
    ReadNumberInto(r, o->m_Frame);
    // Virtual like EncodeLook, so a class that overrides one of the two has to override the other
    // to match.
    DecodeLook(r, o);
    return 1;
}

// Reads in the order of EncodeLook; a field without a number leaves the default set at the start
// of Decode.
void TOGrDiagram_K700::DecodeLook(KeepingReader& r, DGrDiagram* o)
{
    int v = 0;
    ReadNumbersInto(r, o->m_BgColor, o->m_ScaleColor, o->m_CurveColor[0]);
    if (r.Number(v))
        o->m_Grid.SetValue(v != 0);
    ReadNumberInto(r, o->m_GridColor);
}

int TOGrDiagram_K700::GetSize(const DBase* object)
{
    // Compared with a diagram as this model makes a new one.
    return SizeByDifference<DGrDiagram>(
        GetTerminal(), object, [this](DifferenceSize& size, const DGrDiagram& o, const DGrDiagram& fresh) {
            size.Edges(o, fresh)
                .Font(o.m_Font, fresh.m_Font)
                .Differs(o.m_RegCount[0], fresh.m_RegCount[0], 3)
                .Address(o.m_YIO[0], fresh.m_YIO[0])
                .Address(o.m_XIO[0], fresh.m_XIO[0])
                .Reals(o, fresh, &DGrDiagram::m_YMinValue, &DGrDiagram::m_YMaxValue, &DGrDiagram::m_YScaleDiv,
                       &DGrDiagram::m_YScaleTic, &DGrDiagram::m_XMinValue, &DGrDiagram::m_XMaxValue,
                       &DGrDiagram::m_XScaleDiv, &DGrDiagram::m_XScaleTic)
                .Value(o.m_ValueForm[0].GetValue(), fresh.m_ValueForm[0].GetValue())
                .Value(o.m_Frame.GetValue(), fresh.m_Frame.GetValue())
                .Color(IsBgColorSupported(), o.m_BgColor.GetValue(), fresh.m_BgColor.GetValue())
                .Color(IsScaleColorSupported(), o.m_ScaleColor.GetValue(), fresh.m_ScaleColor.GetValue())
                .Color(IsCurveColorSupported(), o.m_CurveColor[0].GetValue(), fresh.m_CurveColor[0].GetValue())
                .Color(IsGridColorSupported(), o.m_GridColor.GetValue(), fresh.m_GridColor.GetValue())
                .Differs(o.m_Grid, fresh.m_Grid, 2, IsGridSupported());
            // On a model with one curve the fields of curve 2 exist in the object but must not add
            // to the size. Inside the branch the colour is counted with a plain 1 instead of the
            // support query.
            if (GetCurveCount() > 1)
                size.Differs(o.m_RegCount[1], fresh.m_RegCount[1], 3)
                    .Address(o.m_YIO[1], fresh.m_YIO[1])
                    .Address(o.m_XIO[1], fresh.m_XIO[1])
                    .Value(o.m_ValueForm[1].GetValue(), fresh.m_ValueForm[1].GetValue())
                    .Color(1, o.m_CurveColor[1].GetValue(), fresh.m_CurveColor[1].GetValue());
            size.Differs(o.m_CurveThickness, fresh.m_CurveThickness, 2, IsCurveThicknessSupported())
                .Differs(o.m_YEditStep, fresh.m_YEditStep, 3, IsYEditStepSupported())
                .Differs(o.m_XEditStep, fresh.m_XEditStep, 3, IsXEditStepSupported());
            // Address takes no support flag in these calls, so the condition has to stand around
            // it.
            if (IsCurrentCursorIOSupported())
                size.Address(o.m_CurrentCursorIO, fresh.m_CurrentCursorIO);
            if (IsCurrentCurveIOSupported())
                size.Address(o.m_CurrentCurveIO, fresh.m_CurrentCurveIO);
            for (int i = 0; i < DGrDiagram::kCurves; ++i) {
                size.Differs(o.m_Man[i], fresh.m_Man[i], 2, IsManSupported());
                const CString& name = o.m_GraphName[i].GetString();
                // A changed name costs its length plus 3, so "Pump" adds 7. A name equal to the
                // fresh one adds nothing, whatever its length.
                size.Add(name != fresh.m_GraphName[i].GetString(), name.GetLength() + 3);
            }
            size.Dynamics(o);
        });
}

// Guards Layout and Draw against scales that cannot be shown sensibly. All four steps must pass,
// each with at most as many steps as the display is wide in pixels, for the vertical axis too. On
// a width of 320, a range of 100 with a step of 20 gives 5 and passes, while a step of 0.1 gives
// 1000 and fails.
bool TOGrDiagram_K700::HasDrawableScales(const DGrDiagram* o) const
{
    // The lower limit of 1 still admits a single step when the display width is reported as 0.
    const int most = std::max(ModelDisplayWidth(GetTerminal()), 1);
    // The number of steps over the range; a step of 0 or a range that is
    // not a number gives none.
    auto fits = [most](double min, double max, double step) {
        const double range = max - min;
        // Two finite limits can lie so far apart that their difference overflows to infinity, so
        // the range is tested and not just the limits.
        if (!std::isfinite(range) || range == 0 || !std::isfinite(step) || step == 0)
            return false;
        // The absolute value lets a reversed range or a negative step through; only the number of
        // steps matters.
        return std::fabs(range / step) <= most;
    };
    return fits(o->m_YMinValue.GetValue(), o->m_YMaxValue.GetValue(), o->m_YScaleDiv.GetValue()) &&
           fits(o->m_YMinValue.GetValue(), o->m_YMaxValue.GetValue(), o->m_YScaleTic.GetValue()) &&
           fits(o->m_XMinValue.GetValue(), o->m_XMaxValue.GetValue(), o->m_XScaleDiv.GetValue()) &&
           fits(o->m_XMinValue.GetValue(), o->m_XMaxValue.GetValue(), o->m_XScaleTic.GetValue());
}

// Fills the plot area and the font number the layout settles on, both of which Draw passes on. The
// result must be tested before either is used.
bool TOGrDiagram_K700::Layout(const DGrDiagram* o, const DRect& r, DRect& area, int& font)
{
    TerminalDrawing* d = GetTerminalDrawing();
    if (!d)
        return false;
    // Choosing by member pointer keeps one argument list for both families, so the two layout
    // methods must keep the same signature.
    const auto layout = Monochrome() ? &TerminalDrawing::LayoutDiagramA : &TerminalDrawing::LayoutDiagramAC;
    // Here the edges go vertical first, as top, left, bottom, right, for the rectangle and the
    // area alike. LayoutDiagramB and the drawing calls take left before top, so arguments must not
    // be copied from one to the other.
    return (d->*layout)(float(o->m_YMinValue.GetValue()), float(o->m_YMaxValue.GetValue()),
                        float(o->m_YScaleDiv.GetValue()), float(o->m_XMinValue.GetValue()),
                        float(o->m_XMaxValue.GetValue()), float(o->m_XScaleDiv.GetValue()), r.top, r.left, r.bottom,
                        r.right, area.top, area.left, area.bottom, area.right, o->m_Frame.GetValue(), font);
}

void TOGrDiagram_K700::Draw(DGrDiagram* o)
{
    TerminalDrawing* d = GetTerminalDrawing();
    const DRect r(o->GetX(), o->GetY(), o->GetRight(), o->GetBottom());
    DRect a;
    int font = 0;
    // The scales are tested before the layout, because Layout itself hands the limits and steps on
    // without looking at them.
    if (!d || !HasDrawableScales(o) || !Layout(o, r, a, font))
        return;
    // Drawing changes the object: the font chosen by the layout is stored in the diagram, so it is
    // also what a later Encode sends.
    SetFontNumber(o->m_Font, font);
    // Both arrays hold minimum, maximum, division and tic in that order, which the index arguments
    // below rely on.
    const float y[] = {float(o->m_YMinValue.GetValue()), float(o->m_YMaxValue.GetValue()),
                       float(o->m_YScaleDiv.GetValue()), float(o->m_YScaleTic.GetValue())};
    const float x[] = {float(o->m_XMinValue.GetValue()), float(o->m_XMaxValue.GetValue()),
                       float(o->m_XScaleDiv.GetValue()), float(o->m_XScaleTic.GetValue())};
    if (Monochrome())
        d->DrawDiagramA(r.left, r.top, r.right, r.bottom, a.left, a.top, a.right, a.bottom, y[0], y[1], y[2], y[3],
                        x[0], x[1], x[2], x[3], o->m_Frame.GetValue(), font);
    else
        d->DrawDiagramAC(r.left, r.top, r.right, r.bottom, a.left, a.top, a.right, a.bottom, y[0], y[1], y[2], y[3],
                         x[0], x[1], x[2], x[3], o->m_Frame.GetValue(), PreviewColor(o->m_BgColor),
                         PreviewColor(o->m_ScaleColor), font, o->m_Grid.GetValue() ? 1 : 0,
                         PreviewColor(o->m_GridColor));
}
// Raises each side to at least 30 pixels, moves the rectangle and then lets it grow only to the
// right and downwards, so the top left corner stays fixed during the layout rounds.
void TOGrDiagram_K700::FitRect(DGrDiagram* o, const DRect& requested)
{
    Terminal* t = GetTerminal();
    const int W = ModelDisplayWidth(t), H = ModelDisplayHeight(t);
    DRect r = requested;
    r.Normalize();
    if (r.Width() < 30)
        r.SetWidth(30);
    if (r.Height() < 30)
        r.SetHeight(30);
    // The right and bottom edges are pulled in first and the left and top edges last, so the top
    // left corner wins if the rectangle is larger than the display. With W = 240, edges 220 and
    // 259 move by -20 to 200 and 239.
    r.Offset(DPoint(r.right >= W ? W - 1 - r.right : 0, r.bottom >= H ? H - 1 - r.bottom : 0));
    r.Offset(DPoint(r.left < 0 ? -r.left : 0, r.top < 0 ? -r.top : 0));
    if (!GetTerminalDrawing() || !HasDrawableScales(o)) {
        // Nothing to lay the plot area out with: the rectangle as moved.
        o->DGrDynFontFreeSize::SetRect(r);
        return;
    }
    // The edges only grow, and past the display the diagram keeps its
    // place, so the loop ends.
    for (;;) {
        DRect a;
        int font = 0;
        if (!Layout(o, r, a, font))
            return;
        // Equal edges are enough here; only an area turned inside out makes the rectangle grow.
        if (a.bottom >= a.top && a.right >= a.left) {
            o->DGrDynFontFreeSize::SetRect(r);
            return;
        }
        // Grows by the whole shortfall at once: an area from top 60 to bottom 52 lowers the edge
        // by 8. At least one edge moves by a pixel or more each round, and the layout is then
        // asked again, since the area may shift with the rectangle.
        if (a.bottom < a.top)
            r.bottom += a.top - a.bottom;
        if (a.right < a.left)
            r.right += a.left - a.right;
        if (r.bottom > H - 1 || r.right > W - 1)
            return;
    }
}

// ----- TOGrDiagram_K300

void TOGrDiagram_K300::SetDefaults(DGrDiagram* o)
{
    // Takes over the K700 defaults, including the colours that this family's record does not
    // carry, and only removes the frame.
    TOGrDiagram_K700::SetDefaults(o);
    o->m_Frame.SetValue(0);
}

// Replaces the colours and the grid by the object id, so on this family the id follows the frame
// directly.
int TOGrDiagram_K300::EncodeLook(TransferMessage* m, DGrDiagram* o)
{
    return m->WriteUInt(uint32_t(o->m_ObjectId.GetValue()));
}

void TOGrDiagram_K300::DecodeLook(KeepingReader& r, DGrDiagram* o) { ReadNumberInto(r, o->m_ObjectId); }

// ----- TOGrDiagram_K900

int TOGrDiagram_K900::Verify(DGrDiagram* o, const DDataField*& offending)
{
    // The common checks have the first word, and names are looked at only if those pass. The class
    // name skips virtual dispatch, which would otherwise lead straight back here.
    if (const int code = TOGrDiagram::Verify(o, offending))
        return code;
    InstrumentCheck check(GetTerminal(), offending);
    // Only the names of curves the model has are checked, with the same limit on the index as in
    // the base.
    const int curves = std::clamp(GetCurveCount(), 0, DGrDiagram::kCurves);
    for (int i = 0; i < curves; ++i)
        check.Step(o->m_GraphName[i], 1, [&] { return CheckGraphName(o->m_GraphName[i]); });
    return check.Code();
}

int TOGrDiagram_K900::CheckGraphName(const DString& name)
{
    // A name of exactly the permitted length passes; an empty one does too as long as the limit is
    // not negative.
    return int(name.GetString().GetLength()) > GetGraphNameLength() ? kErrStringTooLong : 0;
}

int TOGrDiagram_K900::CheckXEditStep(const DUnsigned& step) { return step.GetValue() == 0 ? kErrValueTooSmall : 0; }

int TOGrDiagram_K900::CheckCurrentCurveIO(const DIOValue& io) { return ValidateWordIO(io); }

int TOGrDiagram_K900::CheckCurrentCursorIO(const DIOValue& io) { return ValidateWordIO(io); }

int TOGrDiagram_K900::CheckCurveThickness(const DEnumerated& thickness)
{
    return thickness.GetValue() == DGrDiagram::Thin || thickness.GetValue() == DGrDiagram::Thick ? 0 : kErrAccepted;
}

int TOGrDiagram_K900::Encode(TransferMessage* m, DGrDiagram* o)
{
    // The operator fields continue the same message and are not attempted once the first part has
    // failed.
    return TOGrDiagram_K700::Encode(m, o) && WriteOperatorFields(m, o) ? 1 : 0;
}

int TOGrDiagram_K900::Decode(TransferMessage* m, DGrDiagram* o)
{
    // Must come first, because it resets the whole diagram to defaults and would wipe out operator
    // fields already read. Its result can be ignored, since it returns 1 in every case.
    TOGrDiagram_K700::Decode(m, o);
    return ReadOperatorFields(m, o);
}

// Curve 2 sends no axis limits of its own, as both curves share the scales sent with curve 1. The
// Y edit step precedes the X edit step, and the object id closes the record.
int TOGrDiagram_K900::WriteOperatorFields(TransferMessage* m, DGrDiagram* o)
{
    return m->WriteUInt(uint32_t(o->m_RegCount[1].GetValue())) && m->WriteString(IOAddressToText(o->m_YIO[1])) &&
                   m->WriteString(IOAddressToText(o->m_XIO[1])) &&
                   m->WriteInt(FormToCode(o->m_ValueForm[1].GetValue())) &&
                   m->WriteUInt(uint32_t(o->m_CurveColor[1].GetValue())) &&
                   m->WriteInt(FormToCode(o->m_CurveThickness.GetValue())) &&
                   WriteUnsignedFields(m, o->m_YEditStep, o->m_XEditStep) &&
                   m->WriteString(IOAddressToText(o->m_CurrentCursorIO)) &&
                   m->WriteString(IOAddressToText(o->m_CurrentCurveIO)) &&
                   m->WriteUInt(o->m_Man[0].GetValue() ? 1 : 0) && m->WriteUInt(o->m_Man[1].GetValue() ? 1 : 0) &&
                   m->WriteString(o->m_GraphName[0].GetString()) && m->WriteString(o->m_GraphName[1].GetString()) &&
                   m->WriteUInt(uint32_t(o->m_ObjectId.GetValue()))
               ? 1
               : 0;
}

// Mirrors WriteOperatorFields field by field and returns 1 even when fields are missing; those
// keep what K700 decoding left in the object.
int TOGrDiagram_K900::ReadOperatorFields(TransferMessage* m, DGrDiagram* o)
{
    KeepingReader r(m);
    int v = 0;
    ReadNumberInto(r, o->m_RegCount[1]);
    ReadAddressInto(r, o->m_YIO[1]);
    ReadAddressInto(r, o->m_XIO[1]);
    if (r.Number(v))
        o->m_ValueForm[1].SetValue(FormFromCode(v));
    ReadNumberInto(r, o->m_CurveColor[1]);
    // The thickness travels in the same coding as the curve form: code 1 becomes 2, and other
    // codes become 1.
    if (r.Number(v))
        o->m_CurveThickness.SetValue(FormFromCode(v));
    ReadNumbersInto(r, o->m_YEditStep, o->m_XEditStep);
    ReadAddressInto(r, o->m_CurrentCursorIO);
    ReadAddressInto(r, o->m_CurrentCurveIO);
    if (r.Number(v))
        o->m_Man[0].SetValue(v != 0);
    if (r.Number(v))
        o->m_Man[1].SetValue(v != 0);
    // Walks the array in index order, matching the writer, which sends name 0 and then name 1. A
    // field without text leaves the name as it is.
    for (auto& name : o->m_GraphName) {
        CString text;
        if (r.Text(text))
            name.SetText(text);
    }
    ReadNumberInto(r, o->m_ObjectId);
    return 1;
}
